#pragma once
// Fees and margins of gold-exchange contracts (broker type 4): the fee-record key, the margin rates of a hedge
// flag and the margin of a position.
//
// Every function is static and stateless and runs on the caller's thread.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/FeeRecords.h"

namespace qnservice {

class CGoldInstrumentFeeHelper {
public:
    CGoldInstrumentFeeHelper() = delete;

    // Market, code, then the account's key text (nothing for an empty account), joined by KEY_SPLITTER.
    static std::string genKey(boost::shared_ptr<CAccountInfo> account, const std::string& market,
                              const std::string& code);
    // The margin rates of a hedge flag (element hedge flag - '1'); empty without a fee record or outside the list.
    static boost::shared_ptr<CMarginRateDetail> getMarginRate(boost::shared_ptr<CInstrumentFee> fee, int hedgeFlag);
    // volume x price x VolumeMultiple x the long rate by money, for buys and sells alike. False, margin untouched,
    // without the fee record, its instrument or the hedge flag's rates, or when that rate is unset (DBL_MAX).
    // m_goldContractUnit is not read: a VolumeMultiple of 0 answers true and 0.
    static bool calcMargin(boost::shared_ptr<CInstrumentFee> fee, int direction, int hedgeFlag, double price,
                           int volume, double& margin);
};

}  // namespace qnservice
