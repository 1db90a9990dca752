#include "calc/StockOptionFeeDataHelper.h"

#include <cmath>
#include <string>

#include "utils/QNLog.h"

namespace qnservice {

namespace {
constexpr int kDefaultContractUnit = 10000;
constexpr int kDefaultVolumeMultiple = 10000;
}  // namespace

int StockOptionFeeDataHelper::getContractUnit(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument || std::fabs(instrument->MultipleValue) <= 1e-5) {
        return kDefaultContractUnit;
    }
    const double unit = instrument->MultipleValue;
    // A multiplier beyond the int range (a broken record) would make the cast undefined.
    if (!(std::fabs(unit) < 2147483647.0)) {
        return kDefaultContractUnit;
    }
    return static_cast<int>(unit);
}

double StockOptionFeeDataHelper::calcExec(int volume, const boost::shared_ptr<CInstrumentFee>& fee)
{
    std::string problem;
    if (!fee || !fee->m_instrumentDetail) {
        problem = "contract info not found";
    } else {
        const CInstrumentDetail& instrument = *fee->m_instrumentDetail;
        if (instrument.VolumeMultiple == 0 || std::fabs(instrument.OptionPrice) <= 1e-5) {
            problem = qnlog::bformat("contract multiplier is zero, contract: %s-%s", instrument.ExchangeID,
                                     instrument.InstrumentID);
        } else {
            return static_cast<double>(instrument.VolumeMultiple) * instrument.OptionPrice * volume;
        }
    }
    QN_LOG_PF(QN_LOG_WARN, "calc amount of stock option execsize error, %s", problem.c_str());
    return 0.0;
}

double StockOptionFeeDataHelper::calcPremium(const double& price, int volume,
                                             const boost::shared_ptr<CInstrumentFee>& fee)
{
    double multiple = kDefaultVolumeMultiple;
    if (fee && fee->m_instrumentDetail) {
        multiple = fee->m_instrumentDetail->VolumeMultiple;
    } else {
        QN_LOG_PF(QN_LOG_WARN, "instrument fee is null in calc premium of stock option");
    }
    return static_cast<double>(volume) * price * multiple;
}

}  // namespace qnservice
