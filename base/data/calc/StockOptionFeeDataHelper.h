#pragma once
// Pricing helpers of stock options.
//
// Every function is static and stateless and runs on the caller's thread.

#include <boost/shared_ptr.hpp>

#include "records/FeeRecords.h"
#include "records/MarketRecords.h"

namespace qnservice {

class StockOptionFeeDataHelper {
public:
    StockOptionFeeDataHelper() = delete;

    // Units of the underlying in one contract: the instrument's contract multiplier (MultipleValue) cut to an
    // integer, or 10000 when there is no instrument or the multiplier is zero within 1e-5.
    static int getContractUnit(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // Cash needed to exercise a call: VolumeMultiple x exercise price (OptionPrice) x volume. 0, with a WARN line,
    // without the fee record or its instrument, or when the multiple or the exercise price is zero.
    static double calcExec(int volume, const boost::shared_ptr<CInstrumentFee>& fee);
    // Premium of a purchase: volume x price x VolumeMultiple; without the fee record or its instrument a
    // multiple of 10000, with a WARN line.
    static double calcPremium(const double& price, int volume, const boost::shared_ptr<CInstrumentFee>& fee);
};

}  // namespace qnservice
