#pragma once
// Order requests (COrderInfo) as the client entered them: their key parts, whether they are completed and the
// cash a stock request freezes for its whole volume. Stateless; nothing throws.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/CreditRecords.h"
#include "records/FeeRecords.h"

namespace qnservice {

class COrderInfoHelper {
public:
    // With at least four KEY_SPLITTER parts: first and last read as atoi reads them (held to the int range),
    // prefix the first three parts joined again. With fewer parts the outputs are left as they are. Any key of
    // that form; the library calls it nowhere. On a COrderInfo's own getKey() (the six-part account key, market,
    // code, request id) first is the broker type, last the request id and prefix broker type, platform id and
    // broker id: the front of the account key, not the account key. A request without account has the key
    // "____SH____600000____3": first 0, last 3, prefix "____SH____600000" (market and code, no account part).
    static void getKeyInfos(const std::string& key, int& first, int& last, std::string& prefix);

    // Completed amount above 1e-5; false for an empty pointer.
    static bool completed(const boost::shared_ptr<COrderInfo>& info);

    // Frozen margin (rate 0) plus frozen commission of the request as a stock order, with the fee's
    // exchange-rate limits and the account's platform. 0.0 for a completed request or a missing request, fee
    // or account. Prices the whole m_nVolume, whatever m_nBizVolume has traded: for a partly traded request it
    // answers the whole order's money; price the open rest with a copy whose m_nVolume is m_nVolume -
    // m_nBizVolume, or call the COrderDetailHelper stock forms with that volume. No accrued interest is added,
    // whatever DataHelper::needInterest says: the host adds volume x DataHelper::getInterest(instrument).
    static double calcFrozenMoney(const boost::shared_ptr<COrderInfo>& info,
                                  const boost::shared_ptr<CInstrumentFee>& fee);
};

}  // namespace qnservice
