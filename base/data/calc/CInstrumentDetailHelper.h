#pragma once
// The instrument lookup of the position valuations.
//
// Every function is static and stateless and runs on the caller's thread.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/FeeRecords.h"
#include "records/MarketRecords.h"

namespace qnservice {

class CInstrumentDetailHelper {
public:
    CInstrumentDetailHelper() = delete;

    // The data center's instrument of (market, code), which it asks of the instrument centre; empty when it is
    // unknown or no data center or instrument centre is installed.
    static boost::shared_ptr<CInstrumentDetail> getInstrument(const std::string& market, const std::string& code);
    // The same, falling back to the fee record's instrument (empty for an empty fee record).
    static boost::shared_ptr<CInstrumentDetail> getInstrument(const std::string& market, const std::string& code,
                                                              boost::shared_ptr<CInstrumentFee> fee);
    // A set pointer with a non-empty InstrumentID.
    static bool isValid(const boost::shared_ptr<CInstrumentDetail>& instrument);
    // One line of the instrument's main fields, prices and share counts with two decimals; "[]" for an empty
    // pointer. The fields, in order: ExchangeID, ProductID, InstrumentID, InstrumentName, VolumeMultiple,
    // PriceTick, PreClose, UpStopPrice, DownStopPrice, IsRecent, FloatVolumn, TotalVolumn, ExpireDate,
    // DayCountFromIPO, OpenDate, SuspendedType, MainContract, PositionMainContract, GgUnderlyCode (no settlement
    // prices). The tick has two decimals too (0.001 shows "0.00", 0.005 "0.01"), and a price set to DBL_MAX prints
    // all its 309 digits: a log text, not a source of figures. The prices and limits default to 0, so an
    // instrument filed without limits shows "UpStopPrice=0.00, DownStopPrice=0.00": not set, not a limit of 0.
    static std::string getLogString(boost::shared_ptr<CInstrumentDetail> instrument);
};

}  // namespace qnservice
