/*
 * Works out the price band of an order leg, fits it to the instrument's daily limits and keeps one
 * side of it on the leg. calculateLimitPrice derives the band from the leg's limit mode and hands
 * it to fixLimitPrice on request. setOrdinaryLimitPrice stores the bound of the leg's side and
 * raises a flag, adjustLimitPrice later holds prices to that bound, and eraseOrdinaryLimitPrice
 * undoes it. The bound fields have two uses: explicit input in limit modes 1 and 2, storage in
 * mode 0, which is why storing and erasing refuse other modes. The operation type must stay on the
 * same side between these calls, because it selects the field.
 */
#include "record/LimitPriceHelper.h"

#include <cfloat>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/NumberHelper.h"
#include "records/MarketRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Leg flag: the ordinary (spread) band is kept on the leg.
const int kOrdinaryLimitPriceSet = 0x80000;

const int kLimitModeSpread = 0;
const int kLimitModeBounds1 = 1;
const int kLimitModeBounds2 = 2;

// Price types that trade at the market: the band does not apply to them.
bool isMarketPriceType(int priceType)
{
    return isMarketPrice(static_cast<EPriceType>(priceType));
}

bool isBuyLeg(const CCodeOrderParam& param)
{
    return isBuyOpt(param.m_nOperationType);
}

// A leg whose operation neither buys nor sells (the unset -1 among them) is banded as a sell, which a host that
// never set the operation does not expect. Said once per operation type.
void noteSideless(const CCodeOrderParam& param, bool buy)
{
    if (buy || isSellOpt(param.m_nOperationType)) {
        return;
    }
    // Never destroyed: a band may be worked out from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(std::to_string(param.m_nOperationType), "CLimitPriceHelper::calculateLimitPrice :",
                               "operation types"),
               "CLimitPriceHelper::calculateLimitPrice : the leg of [{0}.{1}] has operation type {2} "
               "(m_nOperationType; -1 is unset), neither a buy nor a sell (isBuyOpt, isSellOpt): its band is a sell's, bounded below",
               param.m_instrument.m_strExchangeID, param.m_instrument.m_strInstrumentID, param.m_nOperationType);
}

bool isSetLimitPrice(double price)
{
    return price != 0.0 && price != DBL_MAX;
}

}  // namespace

void CLimitPriceHelper::parseCommandParam(const boost::shared_ptr<COrderCommand>& command, bool& limitedPrice,
                                          bool& allowFixParam)
{
    const int word = command ? command->m_nOperationSetting : 0;
    limitedPrice = (word & OPERATION_SETTING_LIMITED_PRICE) != 0;
    allowFixParam = (word & OPERATION_SETTING_ALLOW_FIX_PARAM) != 0;
}

void CLimitPriceHelper::calculateLimitPrice(const CCodeOrderParam& param, double& lower, double& upper, bool fix)
{
    // The open band is written first, so both outputs are set on every path, whatever the caller
    // passed in.
    lower = 0.0;
    upper = DBL_MAX;
    if (isMarketPriceType(param.m_nPriceType)) {
        return;
    }
    const bool buy = isBuyLeg(param);
    // This bound at the bare price stands only for modes outside 0 to 2; the cases below overwrite
    // it.
    if (buy) {
        upper = param.m_dPrice;
    } else {
        lower = param.m_dPrice;
    }
    switch (param.m_nLimitMode) {
    case kLimitModeBounds1:
    case kLimitModeBounds2:
        // Both ends are replaced whatever the side, so a leg that is neither buy nor sell needs no
        // note here.
        upper = param.m_dUpperLimitPrice;
        lower = param.m_dLowerLimitPrice;
        break;
    case kLimitModeSpread:
        noteSideless(param, buy);
        // With price 10.00 and spread 0.05 a buy gets [0, 10.05] and a sell [9.95, DBL_MAX].
        if (buy) {
            upper = param.m_dPrice + param.m_dPriceSpread;
        } else {
            lower = param.m_dPrice - param.m_dPriceSpread;
        }
        break;
    default:
        noteSideless(param, buy);
        break;
    }
    if (fix) {
        fixLimitPrice(param.m_instrument.m_strExchangeID, param.m_instrument.m_strInstrumentID,
                      static_cast<EOperationType>(param.m_nOperationType), lower, upper);
    }
}

void CLimitPriceHelper::fixLimitPrice(const std::string& market, const std::string& code, EOperationType operation,
                                      double& lower, double& upper)
{
    const boost::shared_ptr<IInstrumentCenter> instCenter = TraderCenter::instance()->getInstCenter();
    if (!instCenter) {
        return;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument = instCenter->getInstrument(market, code);
    if (!instrument) {
        return;
    }
    // A tenth of a tick absorbs rounding in the bounds. With tick 0.01 and limit-up 11.00, a buy's
    // upper bound of 10.9995 is 0.0005 short, within 0.001, and becomes 11.00; 10.99 stays.
    const double tolerance = instrument->PriceTick / 10.0;
    const double upStop = instrument->UpStopPrice;
    const double downStop = instrument->DownStopPrice;
    const bool buy = isBuyOpt(operation);
    // Without a limit-up price a buy band would close at 0.
    if (isSetLimitPrice(upStop) && upStop - upper <= tolerance) {
        // An open upper end, DBL_MAX, passes the test too, so a buy band without a bound is closed
        // at the limit-up.
        upper = buy ? upStop : DBL_MAX;
    }
    if (isSetLimitPrice(downStop) && lower - downStop <= tolerance) {
        // Likewise a sell's open lower end of 0 is raised to the limit-down.
        lower = buy ? 0.0 : downStop;
    }
}

double CLimitPriceHelper::adjustLimitPrice(const CCodeOrderParam& param, double price)
{
    if ((param.m_nFlags & kOrdinaryLimitPriceSet) == 0 || isMarketPriceType(param.m_nPriceType)) {
        return price;
    }
    if (isBuyLeg(param)) {
        const double upper = param.m_dUpperLimitPrice;
        // Only the leg's own side is held: with a kept upper bound of 10.05 a buy at 10.20 becomes
        // 10.05, while one at 9.00 is left as it is.
        if (upper != DBL_MAX && greaterBy(price, upper)) {
            return upper;
        }
        return price;
    }
    const double lower = param.m_dLowerLimitPrice;
    // DBL_MAX must be ruled out first: nearly every price lies below it, and the sell would be
    // given DBL_MAX as its price.
    if (lower != DBL_MAX && lessBy(price, lower)) {
        return lower;
    }
    return price;
}

void CLimitPriceHelper::setOrdinaryLimitPrice(CCodeOrderParam& param, double lower, double upper)
{
    if (param.m_nLimitMode != kLimitModeSpread) {
        return;
    }
    param.m_nFlags |= kOrdinaryLimitPriceSet;
    // The field of the other side keeps its former value, which adjustLimitPrice does not read for
    // this leg.
    if (isBuyLeg(param)) {
        param.m_dUpperLimitPrice = upper;
    } else {
        param.m_dLowerLimitPrice = lower;
    }
}

void CLimitPriceHelper::setOrdinaryLimitPrice(CCodeOrderParam& param, const CCodeOrderParam& source)
{
    if (param.m_nLimitMode != kLimitModeSpread) {
        return;
    }
    double lower = 0.0;
    double upper = DBL_MAX;
    // The source's side and mode shape the band, but the side of `param` picks the bound that is
    // kept. From a mode 0 buy source, a sell `param` would keep the open lower end, 0.
    calculateLimitPrice(source, lower, upper, false);
    setOrdinaryLimitPrice(param, lower, upper);
}

void CLimitPriceHelper::eraseOrdinaryLimitPrice(CCodeOrderParam& param)
{
    if (param.m_nLimitMode != kLimitModeSpread) {
        return;
    }
    param.m_nFlags &= ~kOrdinaryLimitPriceSet;
    if (isBuyLeg(param)) {
        param.m_dUpperLimitPrice = DBL_MAX;
    } else {
        // DBL_MAX, not 0, marks an erased bound on the sell side as well, matching the test in
        // adjustLimitPrice.
        param.m_dLowerLimitPrice = DBL_MAX;
    }
}

}  // namespace qnservice
