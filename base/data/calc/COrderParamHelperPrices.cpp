// Prices of a leg built from an order setting: price range, super price, bid-ask spread and spread limit.
#include "calc/COrderParamHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "helper/BsonFieldHelpers.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/NumberHelper.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Super-price types of a setting; any other value is an absolute amount.
constexpr int kSuperPriceByRatio = 0;
// Also written as the type of the spread record, where getSpreadSuperPrice requires it before it
// applies the multiple.
constexpr int kSuperPriceBySpread = 2;
// The amount is a number of price steps, turned into money by superPriceTick.
constexpr int kSuperPriceByTicks = 3;
// Spread-limit types; any other value is a fixed limit.
constexpr int kSpreadLimitByRatio = 0;
// Has the same value as kSuperPriceBySpread, and both go into m_nType of the same record class.
// Which meaning holds depends on whether the record was made for a limit or for a super price.
constexpr int kSpreadLimitNone = 2;

// Empty when there is no instrument centre as well as when the centre gives no instrument, so
// callers need only one test.
boost::shared_ptr<CInstrumentDetail> listedInstrument(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    return center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

// A quote side is missing when unset or zero.
bool hasSide(double value)
{
    return value != DBL_MAX && !absWithin(value);
}

// The value up onto the tick of the quote's instrument; unchanged without a tick and for DBL_MAX. A quotient a
// hair above a whole number of ticks (floating noise of a difference or product) does not cost a whole tick.
double ceilOnQuoteTick(const boost::shared_ptr<CPriceData>& price, double value)
{
    if (!price || value == DBL_MAX) {
        return value;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument =
        listedInstrument(price->m_strExchangeID, price->m_strInstrumentID);
    const double tick = instrument ? instrument->PriceTick : 0.0;
    // Written as a negated comparison so that a NaN tick, like a zero or negative one, leaves the
    // value unrounded.
    if (!(tick > kDoubleTolerance)) {
        return value;
    }
    const double ticks = value / tick;
    // A huge value over a small tick can overflow to infinity; the unrounded value is returned
    // then.
    if (!std::isfinite(ticks)) {
        return value;
    }
    // With a tick of 0.1, a value of 0.30000000000000004 is 3.0000000000000004 ticks, and a plain
    // ceiling would give 4; the small deduction brings it to 3. Rounding goes upward for negative
    // values too: -1.5 ticks become -1.
    return std::ceil(ticks - 1e-9) * tick;
}

// The spread-limit record of the leg's extra parameters (type 16), or empty.
boost::shared_ptr<CSpreadLimitExtraParam> spreadRecordOf(const CCodeOrderParam& param)
{
    boost::shared_ptr<CSpreadLimitExtraParam> spread;
    // The pointer stays empty when the extra parameters hold no such record, and the callers take
    // that as the sign to answer 0.
    parserExtraParam(param.m_extraParams, spread);
    return spread;
}

// The tick price of one step of the leg's instrument for the ticks super-price type.
double superPriceTick(const CCodeOrderParam& param, double calcPrice)
{
    const std::string& market = param.m_instrument.m_strExchangeID;
    const std::string& code = param.m_instrument.m_strInstrumentID;
    // Connect markets step by a spread table that the data center knows.
    if (market == "SGT" || market == "HGT") {
        const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
        // The step depends on the price level, which is why the calculation price is passed along.
        return dataCenter ? dataCenter->getPriceDiff(market, code, calcPrice) : 0.0;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument = listedInstrument(market, code);
    if (!instrument) {
        // The leg's own instrument is read, not the quote's: an unset or unlisted one quietly gives no ticks.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);  // never destroyed, as for the other once-lines
        QN_LOG_FMT(said->onceLevel(market + KEY_SPLITTER + code, "COrderParamHelper::fixSuperPrice :", "instruments"),
                   "COrderParamHelper::fixSuperPrice : the leg's instrument [{0}.{1}] (m_instrument) is not in the "
                   "instrument centre: a super price in ticks is 0",
                   market, code);
        return 0.0;
    }
    // Goes by the exchange the listed instrument names, not by the market text in the leg.
    if (isFutureMarket(instrument->ExchangeID) || isForeignFuture(instrument->ExchangeID) ||
        isIBStockMarket(instrument->ExchangeID)) {
        return instrument->PriceTick;
    }
    // A listed stock (or any other such market) has no tick for this type, by rule: a host asking "2 ticks" on SH
    // reads a super price of 0 unless told.
    static CLogOnceKeys* const byRule = new CLogOnceKeys(4096);
    // Uses a key set of its own, so an instrument already reported as unlisted can still get this
    // line once it is listed.
    QN_LOG_FMT(byRule->onceLevel(market + KEY_SPLITTER + code, "COrderParamHelper::fixSuperPrice :", "instruments"),
               "COrderParamHelper::fixSuperPrice : a super price in ticks (type 3) of [{0}.{1}] is 0: ticks count "
               "only on the connect markets and for futures, foreign futures and inter-bank stock instruments; give "
               "the amount instead (type 1, ticks x DataHelper::getPriceTick)",
               market, code);
    return 0.0;
}

// Gives the super price as an amount. DBL_MAX in the ratio or value that the type reads means not
// set and is passed on as no super price, never used in arithmetic.
double superPriceByType(const COrderSetting& setting, const CCodeOrderParam& param, double calcPrice,
                        const boost::shared_ptr<CPriceData>& price)
{
    switch (setting.m_nSuperPriceType) {
    case kSuperPriceByRatio:
        // A ratio of 0.002 on a calculation price of 50 gives 0.1. Unlike the spread type, the
        // product is not rounded onto the tick.
        return setting.m_dSuperPriceRatio == DBL_MAX ? DBL_MAX : setting.m_dSuperPriceRatio * calcPrice;
    case kSuperPriceBySpread: {
        if (setting.m_dSuperPriceRatio == DBL_MAX) {
            return DBL_MAX;
        }
        // The setting's ratio serves as the spread multiple here. A temporary record carries it,
        // so the same method handles settings and stored records: bid 10.00, ask 10.02, multiple
        // 1.5 and tick 0.01 give 0.03.
        const boost::shared_ptr<CSpreadLimitExtraParam> multiple = boost::make_shared<CSpreadLimitExtraParam>();
        multiple->m_nType = kSuperPriceBySpread;
        multiple->m_dSpreadMultiple = setting.m_dSuperPriceRatio;
        return COrderParamHelper::getSpreadSuperPrice(price, param, multiple);
    }
    case kSuperPriceByTicks:
        // Must come before the product: DBL_MAX times a tick of 0.01 is no longer DBL_MAX, and the
        // mark for no super price would be lost.
        if (setting.m_dSuperPriceValue == DBL_MAX) {
            return DBL_MAX;
        }
        // Three ticks of 0.2 give 0.6; a tick of 0 makes the super price 0 whatever the count.
        return superPriceTick(param, calcPrice) * setting.m_dSuperPriceValue;
    default:
        return setting.m_dSuperPriceValue;
    }
}

}  // namespace

int getDirectionByOperation(int operation)
{
    return isBuyOpt(operation) ? DIRECTION_FLAG_BUY : DIRECTION_FLAG_SELL;
}

void COrderParamHelper::fixPriceRange(const COrderSetting& setting, CCodeOrderParam& param, double calcPrice,
                                      EOperationType operation, const boost::shared_ptr<CPriceData>& price)
{
    double up = DBL_MAX;
    double down = -DBL_MAX;
    // The limits are used as a pair. If one of them is unset, the other is ignored and both sides
    // start without a bound.
    if (price && price->m_dUpperLimitPrice != DBL_MAX && price->m_dLowerLimitPrice != DBL_MAX) {
        up = price->m_dUpperLimitPrice;
        down = price->m_dLowerLimitPrice;
    }
    param.m_dLowestPrice = down;
    param.m_dHighestPrice = up;
    if (setting.m_bPriceRangeEnabled) {
        // A bound of 0 stands for the instrument's own limit price.
        const double bound = setting.m_dPriceRangeBound;
        // Only the side that could hurt the order is replaced: for a buy with limits 9 and 11 and
        // a bound of 12, the range becomes 9 to 12. A sell with the same bound would get 12 as its
        // lowest price.
        if (isBuyOpt(operation)) {
            param.m_dHighestPrice = absWithin(bound) ? up : bound;
        } else {
            param.m_dLowestPrice = absWithin(bound) ? down : bound;
        }
    }
    // At a calculation price of zero or below, negative bounds are legitimate and stay. Above it,
    // the no-bound mark -DBL_MAX is raised to 0 as well.
    if (calcPrice > kDoubleTolerance) {
        param.m_dLowestPrice = std::max(param.m_dLowestPrice, 0.0);
        param.m_dHighestPrice = std::max(param.m_dHighestPrice, 0.0);
    }
}

void COrderParamHelper::fixSuperPrice(const COrderSetting& setting, CCodeOrderParam& param, double calcPrice,
                                      const boost::shared_ptr<CPriceData>& price)
{
    // A fresh copy of the three super-price fields is attached to the leg before anything is
    // computed, so it is there even when no super price results.
    const boost::shared_ptr<CSupperPriceSetting> superSetting = boost::make_shared<CSupperPriceSetting>();
    superSetting->m_nSuperPriceType = setting.m_nSuperPriceType;
    superSetting->m_dSuperPriceValue = setting.m_dSuperPriceValue;
    superSetting->m_dSuperPriceRatio = setting.m_dSuperPriceRatio;
    param.m_superPriceSetting = superSetting;

    if (calcPrice == DBL_MAX) {
        param.m_dSuperPrice = DBL_MAX;
    } else {
        param.m_dSuperPrice = superPriceByType(setting, param, calcPrice, price);
        param.m_nSuperPriceCompanion = setting.m_nSuperPriceCompanion;
    }

    // The spread limit is independent of the super price, so the record is also written when the
    // calculation price is DBL_MAX.
    if ((setting.m_nExtraParamFlags & KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT) == 0) {
        return;
    }
    const boost::shared_ptr<CSpreadLimitExtraParam> spread = boost::make_shared<CSpreadLimitExtraParam>();
    spread->m_nType = setting.m_nSpreadLimitType;
    if (spread->m_nType == kSpreadLimitNone) {
        // Both figures are set to DBL_MAX, so checkSpreadPriceLimit finds no bound and accepts the
        // spread.
        spread->m_dSpreadLimit = DBL_MAX;
        spread->m_dSpreadLimitRatio = DBL_MAX;
    } else if (spread->m_nType == kSpreadLimitByRatio) {
        if (setting.m_dSpreadLimitRatio == DBL_MAX) {
            spread->m_dSpreadLimit = DBL_MAX;
        } else {
            // The ratio has to be in the record before the next call, which reads it from there. A
            // ratio of 0.002 on a last price of 25.5 gives 0.051, stored as 0.06 with a tick of
            // 0.01; without a quote or last price the stored limit is 0.
            spread->m_dSpreadLimitRatio = setting.m_dSpreadLimitRatio;
            spread->m_dSpreadLimit = getSpreadPriceLimit(price, param, spread);
        }
    } else if (setting.m_dSpreadLimit == DBL_MAX) {
        spread->m_dSpreadLimit = DBL_MAX;
    } else {
        // The readers prefer a ratio whenever it is not DBL_MAX, so it is cleared to let the fixed
        // limit take effect.
        spread->m_dSpreadLimitRatio = DBL_MAX;
        spread->m_dSpreadLimit = setting.m_dSpreadLimit;
    }
    // Flag and record are written together, so code that tests the flag finds a record behind it.
    param.m_nExtraParamFlags |= KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT;
    DataHelper::fillExtraParam(param.m_extraParams, KP_EXTRA_ORDER_PARAM_SPREAD_LIMIT, spread);
}

double COrderParamHelper::getSpreadPrice(const boost::shared_ptr<CPriceData>& price)
{
    // A last price is required even when both sides are quoted; without it the spread is 0.
    if (!price || price->m_dLastPrice == DBL_MAX) {
        return 0.0;
    }
    const double bid = price->m_dBidPrice[0];
    const double ask = price->m_dAskPrice[0];
    const bool hasBid = hasSide(bid);
    const bool hasAsk = hasSide(ask);
    if (hasBid && hasAsk) {
        // Not forced to be positive: a bid above the ask gives a negative spread.
        return ask - bid;
    }
    if (hasBid) {
        // The last price stands in for the missing ask: last 10.05 and bid 10.00 give 0.05. A last
        // price below the bid gives a negative figure.
        return price->m_dLastPrice - bid;
    }
    if (hasAsk) {
        return ask - price->m_dLastPrice;
    }
    return 0.0;
}

double COrderParamHelper::getSpreadSuperPrice(const boost::shared_ptr<CPriceData>& price,
                                              const CCodeOrderParam& param)
{
    const boost::shared_ptr<CSpreadLimitExtraParam> spread = spreadRecordOf(param);
    return spread ? getSpreadSuperPrice(price, param, spread) : 0.0;
}

double COrderParamHelper::getSpreadSuperPrice(const boost::shared_ptr<CPriceData>& price,
                                              const CCodeOrderParam& /*param*/,
                                              const boost::shared_ptr<CSpreadLimitExtraParam>& spread)
{
    // The type is checked because the same record class also carries spread limits, whose multiple
    // is not meant for a super price.
    if (!spread || spread->m_nType != kSuperPriceBySpread || spread->m_dSpreadMultiple == DBL_MAX) {
        return 0.0;
    }
    return ceilOnQuoteTick(price, getSpreadPrice(price) * spread->m_dSpreadMultiple);
}

double COrderParamHelper::getSpreadPriceLimit(const boost::shared_ptr<CPriceData>& price,
                                              const CCodeOrderParam& param)
{
    const boost::shared_ptr<CSpreadLimitExtraParam> spread = spreadRecordOf(param);
    return spread ? getSpreadPriceLimit(price, param, spread) : 0.0;
}

double COrderParamHelper::getSpreadPriceLimit(const boost::shared_ptr<CPriceData>& price,
                                              const CCodeOrderParam& /*param*/,
                                              const boost::shared_ptr<CSpreadLimitExtraParam>& spread)
{
    // Answers 0 here, whereas checkSpreadPriceLimit reports DBL_MAX when a ratio has no last price
    // to work on. A caller must not read this 0 as no limit.
    if (!price || price->m_dLastPrice == DBL_MAX || !spread) {
        return 0.0;
    }
    // A fixed limit of DBL_MAX passes through the rounding unchanged, so no limit stays no limit.
    const double limit = spread->m_dSpreadLimitRatio == DBL_MAX ? spread->m_dSpreadLimit
                                                                : price->m_dLastPrice * spread->m_dSpreadLimitRatio;
    return ceilOnQuoteTick(price, limit);
}

bool COrderParamHelper::checkSpreadPriceLimit(const boost::shared_ptr<CPriceData>& price,
                                              const CCodeOrderParam& /*param*/,
                                              const boost::shared_ptr<CSpreadLimitExtraParam>& spread,
                                              double& spreadOut, double& limitOut)
{
    // Both outputs are written on every path, so the caller can log them whatever the answer.
    spreadOut = getSpreadPrice(price);
    limitOut = DBL_MAX;
    if (spread) {
        // The ratio again takes precedence over the fixed limit, and the record's type plays no
        // part.
        if (spread->m_dSpreadLimitRatio == DBL_MAX) {
            limitOut = spread->m_dSpreadLimit;
        } else if (price && price->m_dLastPrice != DBL_MAX) {
            limitOut = spread->m_dSpreadLimitRatio * price->m_dLastPrice;
        }
    }
    // A spread equal to the limit passes, and a limit of DBL_MAX lets any finite spread through. A
    // spread of 0.03 against a limit of 0.025 is over by 0.005 and fails.
    return !(spreadOut - limitOut > kDoubleTolerance);
}

}  // namespace qnservice
