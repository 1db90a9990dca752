#pragma once
// Pricing helpers of stock options.
//
// Every function is static and stateless and runs on the caller's thread.

#include <boost/shared_ptr.hpp>

#include "records/MarketRecords.h"

namespace qnservice {

class StockOptionFeeDataHelper {
public:
    StockOptionFeeDataHelper() = delete;

    // Units of the underlying in one contract: the instrument's contract multiplier (MultipleValue) cut to an
    // integer, or 10000 when there is no instrument or the multiplier is zero within 1e-5.
    static int getContractUnit(const boost::shared_ptr<CInstrumentDetail>& instrument);
};

}  // namespace qnservice
