/*
 * Prices gold contracts with the same key layout and rate lookup as the general fee helper, to
 * which both are delegated, so a change there reaches gold as well. Only the margin formula is its
 * own.
 */
#include "calc/CGoldInstrumentFeeHelper.h"

#include <cfloat>

#include "calc/CInstrumentFeeHelper.h"

namespace qnservice {

std::string CGoldInstrumentFeeHelper::genKey(boost::shared_ptr<CAccountInfo> account, const std::string& market,
                                             const std::string& code)
{
    return CInstrumentFeeHelper::genKey(account, market, code);
}

boost::shared_ptr<CMarginRateDetail> CGoldInstrumentFeeHelper::getMarginRate(boost::shared_ptr<CInstrumentFee> fee,
                                                                             int hedgeFlag)
{
    return CInstrumentFeeHelper::getMarginRate(fee, hedgeFlag);
}

bool CGoldInstrumentFeeHelper::calcMargin(boost::shared_ptr<CInstrumentFee> fee, int /*direction*/, int hedgeFlag,
                                          double price, int volume, double& margin)
{
    // Rates that are set also prove that fee is set, since the lookup answers empty for an empty
    // record; the next test relies on this.
    const boost::shared_ptr<CMarginRateDetail> rates = getMarginRate(fee, hedgeFlag);
    if (!rates || !fee->m_instrumentDetail) {
        return false;
    }
    // The exchange charges the long rate on both sides.
    const double rate = rates->m_dLongMarginRatioByMoney;
    if (rate == DBL_MAX) {
        return false;
    }
    // 2 lots at 500 with a multiple of 1000 and a rate of 0.1 give 100000.
    margin = static_cast<double>(volume) * price * fee->m_instrumentDetail->VolumeMultiple * rate;
    return true;
}

}  // namespace qnservice
