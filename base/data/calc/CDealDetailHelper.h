#pragma once
// Services over deal records (CDealDetail).
//
// Every function is static, takes no lock of its own and runs on the caller's thread.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/PositionRecords.h"

namespace qnservice {

class CAccountData;
class CCalcInfo;

class CDealDetailHelper {
public:
    CDealDetailHelper() = delete;

    // The exchange rate of a Hong Kong connect deal (accounts of broker type 7, 8 or 11) into m_dReferenceRate:
    // from the data center's exchange-rate record of the deal's account, the buy reference rate times one plus
    // its adjustment for an opening deal (offset flag '0'), the sell pair for any other. Without a data center,
    // an account or a record the deal is left as it is; other broker types are never changed.
    static void getDealRate(CDealDetail& deal);
    // The same; an empty pointer does nothing.
    static void getDealRate(boost::shared_ptr<CDealDetail> deal);

    // An ordinary trade: broker price type '1' or '2' and entrust (deal) type '0', '6', '7' or '9'. Defined in
    // CDealDetailHelperOperations.cpp. False for an empty pointer.
    static bool isOrdinaryOperation(const CDealDetail& deal);
    static bool isOrdinaryOperation(const boost::shared_ptr<CDealDetail>& deal);

    // The tag a repurchase deal is filed under: the four texts (trading day, market, code, deal id) joined by
    // KEY_SPLITTER.
    static std::string getRepurchaseDealTag(const std::string& a, const std::string& b, const std::string& c,
                                            const std::string& d);

    // Fills a new position detail from one stock-option deal: identity, dates, cost and cost price, the kind
    // (long, short, covered short), the underlying's last price and, for a short, its exchange and real
    // margins. False, nothing written, for a deal of volume 0 or without account info. The calc info is not
    // read. Defined in CDealDetailHelperStockOption.cpp.
    static bool toPositionDetail_StockOption(const CDealDetail& deal, CPositionDetail* position,
                                             const boost::shared_ptr<CInstrumentFee>& fee,
                                             const std::string& tradeDate,
                                             const boost::shared_ptr<CCalcInfo>& calcInfo,
                                             const boost::shared_ptr<CAccountData>& account);
};

}  // namespace qnservice
