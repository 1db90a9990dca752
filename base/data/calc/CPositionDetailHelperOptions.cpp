/*
 * Applies one given quote to one holding in place, by three independent routes: the intrinsic
 * amount of a futures option, the underlying price and margins of a stock option, and the prices,
 * values and profits of a holding priced by its quote. A missing quote leaves the holding as it
 * was on each route. The last route shares its admission test with the general price refresh but
 * does not branch on the broker type itself.
 */
#include "calc/CPositionDetailHelper.h"

#include "calc/CFtOptionDataHelper.h"
#include "calc/PositionValuationRules.h"
#include "record/CPriceDataHelper.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

using namespace valuation;

namespace {

const char* const kRefreshByStockPrice = "qnservice::CPositionDetailHelper::refreshByStockPrice_StockOption";
const char* const kRefreshPfRevoving = "qnservice::CPositionDetailHelper::refreshPfRevovingByPrice";

}  // namespace

// Writes m_dRealHoldMargin and no other field; the instrument value and m_dMargin keep their
// figures. The quote must be the underlying's, since its last price is set against the strike read
// from the option code.
void CPositionDetailHelper::refreshFtOptionInstrumentValueAndMargin(
    CPositionDetail& position, const boost::shared_ptr<CPriceData>& underlyingPrice)
{
    if (!underlyingPrice || !isUsable(underlyingPrice->m_dLastPrice)) {
        return;
    }
    // Needed for the log lines alone: a holding without an account is still computed, under an
    // empty key.
    const std::string accountKey = position.m_accountInfo ? position.m_accountInfo->getKey() : std::string();
    const std::string& market = position.m_strExchangeID;
    const std::string& code = position.m_strInstrumentID;
    if (position.m_accountInfo) {
        QN_DBG_BF(QN_DBG_AREA_POSITION_PRICE,
                  "[refreshFtOptionInstrumentValueAndMargin][%1%], instrumentid: %2%, pos price %3.2f, new price %4.2f",
                  accountKey, code, position.m_dLastPrice, underlyingPrice->m_dLastPrice);
    }
    const std::string underlying = CFtOptionDataHelper::getFtObjInstrumentFromOption(code);
    if (underlying.empty()) {
        return;
    }
    // A CFFEX index option carries its own multiple; a commodity option takes that of its future.
    const std::string& multipleCode = isZhongjinFuture(market) ? code : underlying;
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        dataCenter ? dataCenter->getInstrument(market, multipleCode) : boost::shared_ptr<CInstrumentDetail>();
    double multiple = 1.0;
    if (instrument) {
        multiple = instrument->VolumeMultiple;
    } else {
        // The calculation goes on with multiple 1, so the result is then per unit of the
        // underlying.
        QN_LOG_BF(QN_LOG_ERROR, "account %1% instr [%2%-%3%] is NULL", accountKey, market, multipleCode);
    }
    const bool call = CFtOptionDataHelper::isCallOption(code);
    const double strike = CFtOptionDataHelper::getFtOptionExecPrice(code, call);
    const double last = underlyingPrice->m_dLastPrice;
    // Not floored at zero, so an option out of the money gives a negative amount. With strike
    // 3000, last price 3100, volume 2 and multiple 10, a call gives 100 * 2 * 10 = 2000 and a put
    // -2000.
    position.m_dRealHoldMargin = (call ? last - strike : strike - last) * position.m_nVolume * multiple;
}

// Here `price` is the quote of the underlying stock, not of the option. That stock's instrument
// must be found even though the option's own is preferred for the margins; without it nothing is
// written.
void CPositionDetailHelper::refreshByStockPrice_StockOption(CPositionDetail& position,
                                                            boost::shared_ptr<CPriceData> price,
                                                            boost::shared_ptr<CInstrumentFee> fee,
                                                            boost::shared_ptr<CCalcInfo> /*settings*/)
{
    QN_DBG_PF(QN_DBG_AREA_POSITION_PRICE, "%s", kRefreshByStockPrice);
    if (!price || !position.m_accountInfo) {
        return;
    }
    const CPriceData& quote = *price;
    const boost::shared_ptr<CInstrumentDetail> underlying =
        CInstrumentDetailHelper::getInstrument(quote.m_strExchangeID, quote.m_strInstrumentID, fee);
    if (!underlying) {
        return;
    }
    // The tick belongs to the quoted stock, because it is applied to the stock's price.
    const double tick = getPricePrecision(quote.m_strExchangeID, quote.m_strInstrumentID);
    if (quote.m_dLastPrice == DBL_MAX) {
        QN_LOG_PF(QN_LOG_ERROR, "price info %s", quote.toString().c_str());
        return;
    }
    position.m_dUnderlyingPrice = onTick(quote.m_dLastPrice, tick);
    // The real margin is the option's: it is computed with the option's instrument (its previous settlement
    // price and its underlying), the stock's instrument only when the option is not known.
    const boost::shared_ptr<CInstrumentDetail> option =
        CInstrumentDetailHelper::getInstrument(position.m_strExchangeID, position.m_strInstrumentID, fee);
    // Runs after m_dUnderlyingPrice is written, the same order as in refreshHoldingMargin. It may
    // still change nothing: a holding whose m_nSideFlag is not '1' is skipped, and m_dOptionMargin
    // is computed only while it is DBL_MAX.
    refreshStockOptionMargins(position, option ? option : underlying, fee);
}

// Works in a fixed order: prices from the quote, last settlement price, fixed price or interest,
// then value and profits from the finished price. The settlement price follows the last price
// here, whatever the broker type, and the margin is not touched.
void CPositionDetailHelper::refreshPfRevovingByPrice(CPositionDetail& position, boost::shared_ptr<CPriceData> price,
                                                     boost::shared_ptr<CInstrumentFee> fee,
                                                     boost::shared_ptr<CCalcInfo> /*settings*/)
{
    QN_DBG_PF(QN_DBG_AREA_POSITION_PRICE, "%s", kRefreshPfRevoving);
    if (!price || !position.m_accountInfo) {
        return;
    }
    const int platformId = position.m_accountInfo->m_nPlatformId;
    const std::string& market = position.m_strExchangeID;
    const std::string& code = position.m_strInstrumentID;
    CValuedInstrument found = findInstrument(market, code, fee);
    // Past this test the instrument is known to exist, so it can be dereferenced below.
    if (!isValuedByPrice(position, found, "refreshPfRevovingByPrice")) {
        return;
    }
    const CInstrumentDetail& instrument = *found.instrument;
    const CPriceData& quote = *price;
    QN_DBG_PF(QN_DBG_AREA_POSITION_PRICE,
              "%s, %s, price date %s, last price %5.2f, settlement price %5.2f, price datetime %d", kRefreshPfRevoving,
              position.toString().c_str(), quote.m_strTradingDay.c_str(), quote.m_dLastPrice,
              quote.m_dSettlementPrice, quote.m_nUpdateTime);
    // Logged without leaving: the holding is then valued again at the price it already had.
    if (quote.m_dLastPrice == DBL_MAX) {
        QN_LOG_PF(QN_LOG_ERROR, "price info %s", quote.toString().c_str());
    }
    const bool lastUsable = isUsable(quote.m_dLastPrice);
    if (lastUsable) {
        // The holding's listed instrument may supply the tick only when the quote is for that same
        // market and code; any other quote goes by its own.
        const boost::shared_ptr<CInstrumentDetail> quoteListed =
            quote.m_strExchangeID == market && quote.m_strInstrumentID == code ? found.listed()
                                                                              : boost::shared_ptr<CInstrumentDetail>();
        position.m_dLastPrice = onTick(quote.m_strExchangeID, quote.m_strInstrumentID, quote.m_dLastPrice, quoteListed);
        position.m_dSettlementPrice = position.m_dLastPrice;
    }
    // Must follow the price update, because the last settlement price can be taken from
    // m_dSettlementPrice when the quote has no previous one.
    fillLastSettlementPrice(position, quote);

    // This type counts at 100 whatever was quoted, so the override has to come after the quote's
    // prices are written.
    if (StockTypeCacheCenter::getTypeStockCache(market, code).isLoanRepurchaseImpawn()) {
        position.m_dSettlementPrice = 100.0;
        position.m_dLastPrice = 100.0;
    }
    // Bonds quoted without their interest are valued with it. Only a price just taken from the quote gets it:
    // a kept price has it already.
    if (lastUsable && DataHelper::isLoanNoInterest(market, code, 0)) {
        position.m_dLastPrice += instrument.AmountInterest;
        position.m_dSettlementPrice += instrument.AmountInterest;
    }

    // getSettlementPrice picks m_dLastPrice for futures and outer accounts, and otherwise the
    // settlement price if usable. Read after the interest is added, so the profits include it.
    const double valuePrice = onTick(market, code, getSettlementPrice(position), found.listed());
    const double multiple = instrument.VolumeMultiple;
    const int64_t volume = position.m_nVolume;
    if (isStandardBond(market, code)) {
        position.m_dInstrumentValue = 0.0;
        position.m_dMarketValue = 0.0;
        position.m_dLastPrice = 0.0;
    } else {
        position.m_dInstrumentValue = volume * position.m_dSettlementPrice * multiple;
        position.m_dMarketValue = volume * valuePrice;
    }
    // A holding of an earlier day with open price 18, last settlement price 20, price 21, volume
    // 10 and multiple 1 has position profit (21 - 20) * 10 = 10 and float profit (21 - 18) * 10 =
    // 30. If opened today, both would be 30.
    const double base = position.m_bIsToday ? position.m_dOpenPrice : position.m_dLastSettlementPrice;
    // With no volume left there is no price move to count, so the remaining open cost is booked as
    // the result.
    position.m_dPositionProfit = volume == 0 ? -position.m_dOpenCost : (valuePrice - base) * volume * multiple;
    position.m_dCloseProfit = 0.0;
    position.m_dFloatProfit = (valuePrice - position.m_dOpenPrice) * volume * multiple;
    if (position.m_nDirection == ENTRUST_SELL) {
        position.m_dPositionProfit = -position.m_dPositionProfit;
        position.m_dFloatProfit = -position.m_dFloatProfit;
    }
    // Taken after the sign change, so that the rate has the sign of a short holding's profit.
    position.m_dProfitRate = profitRate(position.m_dPositionProfit, position.m_dOpenCost, position.m_dLastPrice,
                                        position.m_dOpenPrice, platformId);
}

}  // namespace qnservice
