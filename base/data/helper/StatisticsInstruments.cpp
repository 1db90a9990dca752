/*
 * Looks up an instrument in the instrument centre or the data center and turns its raw multiple
 * into a usable factor. A missing centre gives an empty pointer, which volumeMultiple accepts, so
 * a look-up result can be passed straight on.
 */
#include "helper/StatisticsInstruments.h"

#include <climits>
#include <cstdlib>

#include "records/MarketRecords.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace statistics {

boost::shared_ptr<CInstrumentDetail> instrumentFromCenter(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    return center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

boost::shared_ptr<CInstrumentDetail> instrumentFromDataCenter(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter ? dataCenter->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

double volumeMultiple(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return 1.0;
    }
    // Positive values pass unchanged, so 10 gives 10, while -100 gives 100 x 0.01 = 1.
    const int raw = instrument->VolumeMultiple;
    if (raw == 0 || raw == INT_MAX) {
        return 1.0;
    }
    // |INT_MIN| does not fit an int: take the magnitude as a double.
    return raw < 0 ? -static_cast<double>(raw) * 0.01 : raw;
}

}  // namespace statistics
}  // namespace qnservice
