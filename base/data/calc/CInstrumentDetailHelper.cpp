/*
 * Finds an instrument through the data center, with an optional fallback to the copy held by a fee
 * record. Both lookups can answer empty, so a caller must test the result.
 */
#include "calc/CInstrumentDetailHelper.h"

#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

boost::shared_ptr<CInstrumentDetail> CInstrumentDetailHelper::getInstrument(const std::string& market,
                                                                            const std::string& code)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter ? dataCenter->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

boost::shared_ptr<CInstrumentDetail> CInstrumentDetailHelper::getInstrument(const std::string& market,
                                                                            const std::string& code,
                                                                            boost::shared_ptr<CInstrumentFee> fee)
{
    boost::shared_ptr<CInstrumentDetail> instrument = getInstrument(market, code);
    // The data center's record wins whenever it exists; the fee record's instrument is used only
    // when the lookup found nothing, and may itself be empty.
    if (!instrument && fee) {
        instrument = fee->m_instrumentDetail;
    }
    return instrument;
}

bool CInstrumentDetailHelper::isValid(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    // A record that exists but carries no code fails as well.
    return instrument && !instrument->InstrumentID.empty();
}

}  // namespace qnservice
