#pragma once
// Instrument look-ups and multipliers shared by the deal statistics, order summaries and position sums.

#include <string>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CInstrumentDetail;

namespace statistics {

// The instrument of the instrument centre (instrumentFromCenter), respectively of the data center
// (instrumentFromDataCenter): neither falls back on the other; empty without that centre or the instrument. The
// library's DataCenter reads its instruments from the instrument centre, so both answer the same record unless no
// data center is installed or a host's own IDataCenter answers otherwise. The market is matched as the exact
// text the instrument was filed under: an instrument filed under "SF" is not found as ("SHFE", "rb2410"), and
// the answer is empty (the margin rules accept both spellings; this look-up does not): without a line from
// instrumentFromCenter; instrumentFromDataCenter's look-up says INFO once "DataCenter::getInstrument : no
// instrument [SHFE.rb2410], while [SF.rb2410] is filed: ..." when the data center is the library's own.
boost::shared_ptr<CInstrumentDetail> instrumentFromCenter(const std::string& market, const std::string& code);
// The data center's instrument of (market, code), no fall-back on the instrument centre; empty without a data
// center or the instrument.
boost::shared_ptr<CInstrumentDetail> instrumentFromDataCenter(const std::string& market, const std::string& code);

// The instrument's VolumeMultiple, or |v| x 0.01 for a negative v (foreign futures quote in hundredths); 1 without
// an instrument (also one looked up under another spelling of its market: "SHFE" for "SF") or when the multiple
// is unset (0 or 2147483647).
double volumeMultiple(const boost::shared_ptr<CInstrumentDetail>& instrument);

}  // namespace statistics
}  // namespace qnservice
