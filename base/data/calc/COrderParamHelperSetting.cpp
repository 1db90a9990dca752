// An order setting applied to a leg, and a leg filled from one side of a futures hedge.
#include "calc/COrderParamHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <string>

#include "command/OtherParamFields.h"
#include "config/ConfigCollector.h"
#include "helper/BsonFieldHelpers.h"
#include "helper/DataHelper.h"
#include "record/AccountKeys.h"
#include "record/CPriceDataHelper.h"
#include "record/NumberHelper.h"
#include "records/Records.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

// An empty boost::function throws when called, so opSettingToParam tests the hook first. Until one
// is set, the limit from the setting stands.
boost::function<int(const std::string& market, const std::string& code)> COrderParamHelper::s_funcGetSingleOrderMax;

namespace {

// The largest 32-bit int, written where a leg has no bound: volume per order, reserved count and
// the end of validity of a triggered order.
constexpr int kNoLimit = 2147483647;
// Order types that the setting's timing treats apart.
constexpr int kOrderTypeNormal = 0;
constexpr int kOrderTypeTriggered = 1;
constexpr int kOrderTypePaced = 2;
constexpr int kOrderTypeSix = 6;
constexpr double kMinPacingValue = 5.0;
// After-hours fixed price: the leg keeps its own operation.
constexpr int kPriceTypeAfterHoursFixed = 49;
constexpr int kPriceTypeSpecified = 11;

bool inRange(int value, int low, int high)
{
    // Both ends belong to the range, so inRange(24, 18, 24) is true.
    return value >= low && value <= high;
}

// Price types whose price is given with the leg rather than taken from the quote.
bool keepsGivenPrice(int priceType)
{
    // The gaps matter: 25 lies between two ranges, so such a leg is priced from the quote whenever
    // there is one.
    return priceType == kPriceTypeSpecified || priceType == 15 || inRange(priceType, 18, 24) ||
           inRange(priceType, 26, 29) || inRange(priceType, 42, 49);
}

// Price types that carry no super price.
bool hasNoSuperPrice(int priceType)
{
    // This is the same set as in keepsGivenPrice except for 15, which has its price given and
    // still keeps a super price. A new price type has to be weighed for both lists.
    return inRange(priceType, 18, 24) || inRange(priceType, 27, 29) || inRange(priceType, 42, 48) ||
           priceType == kPriceTypeAfterHoursFixed || priceType == kPriceTypeSpecified || priceType == 26;
}

// The value on the nearest tick (halves away from zero). Unbounded values (±DBL_MAX) stay: dividing them by a
// tick overflows, and the bound must stay "no bound".
double roundOnTick(double value, double tick)
{
    if (value == DBL_MAX || value == -DBL_MAX) {
        return value;
    }
    // With a tick of 0.05, 10.26 gives 205.2 ticks, rounds to 205 and comes back as 10.25. A
    // quotient that is not finite leaves the value as it was. The caller has already ruled out a
    // tick of zero.
    const double ticks = value / tick;
    return std::isfinite(ticks) ? std::round(ticks) * tick : value;
}

int64_t serverSeconds()
{
    // The trader center's clock comes first, and the local clock steps in when there is no
    // primitive. Both are used as seconds, since fixValidity adds a duration to the result.
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    return primitive ? primitive->getCurrentTime() : static_cast<int64_t>(std::time(nullptr));
}

int volumePerOrder(const COrderSetting& setting, long long volume)
{
    // A mode other than 0 takes the count as it stands. Mode 0 takes a share of the volume, where
    // a ratio of DBL_MAX means that none was set. The added 0.5 rounds to the nearest whole: 15 at
    // a ratio of 0.25 is 3.75, then 4.25, which ends as 4.
    if (setting.m_nVolumePerOrderMode != 0) {
        return setting.m_nVolumePerOrderCount;
    }
    if (setting.m_dVolumePerOrderRatio == DBL_MAX) {
        return kNoLimit;
    }
    return truncToIntSaturated(static_cast<double>(volume) * setting.m_dVolumePerOrderRatio + 0.5);
}

void fixValidity(const COrderSetting& setting, CCodeOrderParam& param)
{
    const int orderType = setting.m_nOrderType;
    // A relative window starts now and lasts for the duration: at second 1000 with a duration of
    // 60 it runs from 1000 to 1060. Types 0 and 6, and settings marked as absolute, use the start
    // and end given in the setting instead.
    if (setting.m_nAbsoluteTime == 0 && orderType != kOrderTypeNormal && orderType != kOrderTypeSix) {
        const int64_t now = serverSeconds();
        param.m_nValidStart = clampToInt(now);
        param.m_nValidEnd = clampToInt(now + setting.m_nValidDuration);
        if (orderType == kOrderTypeTriggered && setting.m_nTriggerType != 0) {
            // A triggered order runs until it triggers; its window starts then and is kept with the leg.
            param.m_nValidEnd = kNoLimit;
            // The flag and the entry in the extra parameters belong together: the flag says that a
            // duration is present, the entry holds it.
            param.m_nExtraParamFlags |= KP_EXTRA_ORDER_PARAM_VALID_DURATION;
            fillOtherParam(param.m_extraParams, extraParamKey(KP_EXTRA_ORDER_PARAM_VALID_DURATION).c_str(),
                           setting.m_nValidDuration);
        }
        return;
    }
    param.m_nValidStart = setting.m_nValidStart;
    param.m_nValidEnd = setting.m_nValidEnd;
    // The flags were copied from the setting before this call, so a duration bit may have come
    // along. It is cleared because a window with fixed ends has no duration to apply.
    param.m_nExtraParamFlags &= ~static_cast<int>(KP_EXTRA_ORDER_PARAM_VALID_DURATION);
}

}  // namespace

void COrderParamHelper::opSettingToParam(const COrderSetting& setting, CCodeOrderParam& param,
                                         EOperationType operation, long long volume,
                                         const boost::shared_ptr<CPriceData>& price, double dPrice)
{
    // An operation of -1 means the caller names none, and the leg keeps the one it has. The
    // argument itself still goes into the price calculations below.
    if (operation != -1 && setting.m_nPriceType != kPriceTypeAfterHoursFixed) {
        param.m_nOperationType = operation;
    }
    // These copies replace whatever the leg held, so they must come before fixValidity, which
    // changes one flag bit and may add an entry.
    param.m_nExtraParamFlags = setting.m_nExtraParamFlags;
    param.m_extraParams = setting.m_params;
    param.m_nOrderType = setting.m_nOrderType;
    param.m_nPriceType = setting.m_nPriceType;

    // A quote whose last price is DBL_MAX counts as no quote: the price stays at dPrice, and the
    // tick of 0 further down turns rounding off.
    const bool hasQuote = price && price->m_dLastPrice != DBL_MAX;
    const EPriceType priceType = static_cast<EPriceType>(setting.m_nPriceType);
    const EOrderType orderType = static_cast<EOrderType>(setting.m_nOrderType);
    // Two prices are kept apart: calcPrice is the base for the price range and the super price,
    // while orderPrice is what the leg carries. Both start as dPrice and differ only if the quote
    // is used.
    double calcPrice = dPrice;
    double orderPrice = dPrice;
    if (hasQuote && !keepsGivenPrice(setting.m_nPriceType)) {
        calcPrice = CPriceDataHelper::getPriceForCalc(price, priceType, operation, orderType, 0,
                                                      boost::shared_ptr<CAutoPriceParam>(), 0.0);
        orderPrice = CPriceDataHelper::getPriceForOrder(price, priceType, operation, orderType, 0,
                                                        boost::shared_ptr<CAutoPriceParam>(), 0.0);
    }
    param.m_dPrice = orderPrice;

    param.m_dPacingValueA = setting.m_dPacingValueA;
    param.m_dPacingValueB = setting.m_dPacingValueB;
    param.m_nPacingCount = setting.m_nPacingCount;
    param.m_nReservedCount = kNoLimit;
    fixPriceRange(setting, param, calcPrice, operation, price);
    fixSuperPrice(setting, param, calcPrice, price);

    const double tick =
        hasQuote ? DataHelper::getPriceTick(price->m_strExchangeID, price->m_strInstrumentID,
                                            price->m_dReferenceValue)
                 : 0.0;
    const bool resale = price && isConvertableStockResale(price->m_strExchangeID, price->m_strInstrumentID,
                                                          ConfigCollector::instance()->useNewShangHaiLoanRules());
    // This must follow fixSuperPrice, whose result it overrides with zero for the price types,
    // paced orders and operations that take no super price.
    if (hasNoSuperPrice(setting.m_nPriceType) || setting.m_nOrderType == kOrderTypePaced || operation == 1090 ||
        (resale && (operation == 51 || operation == 52))) {
        param.m_dSuperPrice = 0.0;
    }
    // Only the super price and the two range bounds are put on the tick here; m_dPrice is left as
    // calculated.
    if (tick > kDoubleTolerance) {
        param.m_dSuperPrice = roundOnTick(param.m_dSuperPrice, tick);
        param.m_dLowestPrice = roundOnTick(param.m_dLowestPrice, tick);
        param.m_dHighestPrice = roundOnTick(param.m_dHighestPrice, tick);
    }

    param.m_nVolumePerOrder = volumePerOrder(setting, volume);
    param.m_nOptionValueC = setting.m_nOptionValueC;
    param.m_nOptionValueD = truncSaturated(setting.m_dOptionValueD);
    param.m_nSingleOrderValue = setting.m_nSingleOrderValue;
    param.m_nMaxSingleOrderVolume = setting.m_nMaxSingleOrderVolume;

    fixValidity(setting, param);

    param.m_nOptionValueE = setting.m_nOptionValueE;
    if (setting.m_nOrderType == kOrderTypePaced) {
        param.m_nSingleOrderValue = setting.m_nSingleOrderValue;
        param.m_nMaxSingleOrderVolume = setting.m_nMaxSingleOrderVolume;
        // Paced orders replace the two values copied earlier: A is raised to at least 5 and B
        // follows it. A setting with A 3 and B 8 gives 5 and 5, one with A 12 and B 8 gives 12 and
        // 12.
        param.m_dPacingValueA = std::max(setting.m_dPacingValueA, kMinPacingValue);
        param.m_dPacingValueB = param.m_dPacingValueA;
    }

    // The quote is needed only to name the instrument in the log; the trigger fields are copied
    // with or without it.
    if (setting.m_nTriggerType != 0 && price) {
        QN_LOG_BF(QN_LOG_INFO, "[%1%] trigger_price %2$.4f, trigger_type = %3%",
                  utils::kpStockKey(price->m_strExchangeID, price->m_strInstrumentID), setting.m_dTriggerPrice,
                  setting.m_nTriggerType);
    }
    param.m_nTriggerType = setting.m_nTriggerType;
    param.m_dTriggerPrice = setting.m_dTriggerPrice;
    param.m_nTriggerValueG = truncSaturated(setting.m_dTriggerValueG);
    param.m_nTriggerValueH = truncSaturated(setting.m_dTriggerValueH);
    param.m_nOptionValueF = truncSaturated(setting.m_dOptionValueF);

    // Bit 0 asks for the limit from the hook, which replaces the one copied from the setting. The
    // lookup uses the leg's own instrument, so that has to be filled in before this method is
    // called.
    if ((setting.m_nSingleOrderOptions & 1) != 0 && s_funcGetSingleOrderMax) {
        param.m_nMaxSingleOrderVolume =
            s_funcGetSingleOrderMax(param.m_instrument.m_strExchangeID, param.m_instrument.m_strInstrumentID);
    }
}

void COrderParamHelper::ftHedgeParamToFakeParam(const CFutureHedgeParam& hedge, CCodeOrderParam& param,
                                                bool firstLeg)
{
    // One flag picks the side for every paired field, so account, instrument, operation, price
    // type and volume come from the same leg of the hedge. The hedge flag is shared by both.
    const std::string& accountKey = firstLeg ? hedge.m_strAccountKey1 : hedge.m_strAccountKey2;
    const std::string& instrumentKey = firstLeg ? hedge.m_strInstrumentKey1 : hedge.m_strInstrumentKey2;
    param.m_accountInfo = keyToAccountInfo(accountKey);
    param.m_nHedgeFlag = hedge.m_nHedgeFlag;
    param.m_nOperationType = firstLeg ? hedge.m_nOperationType1 : hedge.m_nOperationType2;
    param.m_nOrderType = 1;
    param.m_nPriceType = firstLeg ? hedge.m_nPriceType1 : hedge.m_nPriceType2;
    param.m_dPrice = 0.0;
    param.m_nVolume = static_cast<int64_t>(firstLeg ? hedge.m_nVolume1 : hedge.m_nVolume2);

    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        center ? center->getInstrumentByKey(instrumentKey) : boost::shared_ptr<CInstrumentDetail>();
    // Without an instrument center or a match for the key, the leg keeps the instrument fields it
    // came with, although the rest has been filled. Callers that reuse a leg should clear them
    // first.
    if (instrument) {
        param.m_instrument.m_strExchangeID = instrument->ExchangeID;
        param.m_instrument.m_strInstrumentID = instrument->InstrumentID;
        param.m_instrument.m_strInstrumentName = instrument->InstrumentName;
        param.m_instrument.m_strProductID = instrument->ProductID;
    }
}

}  // namespace qnservice
