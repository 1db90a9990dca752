#include "helper/DataHelper.h"

#include "config/ConfigCollector.h"
#include "record/NumberHelper.h"
#include "records/MarketRecords.h"
#include "tradercenter/BaseLibrary.h"

namespace qnservice {

bool DataHelper::getCommonBrokerAuth(int platformId, int secondPlatformId, EKpConfigType type)
{
    if (type < KP_CONFIG_NOT_CALC_MARGIN || type > KP_CONFIG_SZ_ETF_REAL_TIME_SETTLEMENT) {
        return false;
    }
    // GT counters run several brokers: their flags are configured by the broker number of the account key.
    const int pt = isGtPt(platformId) ? secondPlatformId : platformId;
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    switch (type) {
    case KP_CONFIG_NOT_CALC_MARGIN:
        return config->notCalcMarginPts(pt);
    case KP_CONFIG_NEW_EXERCISE:
        return config->isNewExercise(pt);
    case KP_CONFIG_CALC_ENABLE_VOLUME_BY_ENABLE_MARGIN:
        return config->isNeedCalcEnbaleVolueByEnableMarginPts(pt);
    case KP_CONFIG_NOT_CALC_RISK_DEGREE:
        return config->notCalcRiskDegreePts(pt);
    case KP_CONFIG_RISK_DEGREE_BY_INVERSE_ALGO:
        return config->isPlatform_RiskDegreeCalculatedByInverseAlgo(pt);
    case KP_CONFIG_CTP_OPTION:
        return config->isCtpOptionPts(pt);
    case KP_CONFIG_SZ_OPTION_LOCK_POSITION:
        return config->isCtpOptionPts(pt) || config->isSomePt("szonolockposition", pt);
    case KP_CONFIG_NOT_CALC_STK_MARGIN:
        return config->notCalcStkMarginPt(pt);
    case KP_CONFIG_NEED_CALC_ASSET:
        return config->isNeedCalcAsset(pt);
    case KP_CONFIG_DIRECT_REPAY_REDUCE_POSITION:
        return config->isDirectRepayReducePositionPts(pt);
    case KP_CONFIG_COLLATERAL_TRANSFER_REDUCE_POSITION:
        return config->isCollateralTransferReducePosition(pt);
    case KP_CONFIG_PLEDGE_IN_REDUCE_POSITION:
        return config->isPledgeInReducePos(pt);
    case KP_CONFIG_AVAILABLE_NOT_INCLUDES_SLO_BALANCE:
        return config->isAvailableNotIncludesSloBalancePts(pt);
    case KP_CONFIG_NOT_ETF_REAL_TIME_SETTLEMENT:
        return config->isNotEtfRealTimeSettlement(pt);
    case KP_CONFIG_DIRECT_REPAY_REAL_TIME_SETTLEMENT:
        return config->isDirectRepayRealtimeSettlementPts(pt);
    case KP_CONFIG_COLLATERAL_TRANSFER_REAL_TIME_SETTLEMENT:
        return config->isCollateralTransferRealtimeSettlement(pt);
    case KP_CONFIG_SZ_ETF_REAL_TIME_SETTLEMENT:
        return config->isSzEtfRealTimeSettlement(pt);
    }
    return false;
}

bool DataHelper::isFullPriceBond(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return false;
    }
    const uint64_t secu = genSecu(instrument);
    const uint32_t subtype = secuKind(secu);
    const uint32_t category = secuClass(secu);
    // Type code 72: the exchange's bond list, whose first five subtypes trade at full price.
    if (instrument->ClassCode == 72) {
        return subtype >= 1 && subtype <= 5;
    }
    return category == 4 && subtype != 8 && subtype != 16 && subtype != 66 && subtype != 67;
}

}  // namespace qnservice
