/*
 * Brings the costs, profits, values and margin of a holding up to date in place, from a quote,
 * from its own stored fields or from a change of volume. The public refresh entries check the
 * account, report an odd direction and look up the instrument, then hand over to shared workers; a
 * full refresh runs the base step before the price step on one look-up. Both workers finish in
 * valueDynamic, which may replace figures written earlier in the same pass. The volume route
 * scales the existing values instead and serves stock accounts only. The note functions only log
 * and alter no figure.
 */
#include "calc/CPositionDetailHelper.h"

#include <cstdlib>

#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentDetailHelper.h"
#include "calc/PositionValuationRules.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "helper/LogOnceKeys.h"
#include "record/AccountKeys.h"
#include "record/CPriceDataHelper.h"
#include "records/RecordKey.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

using namespace valuation;

namespace {

const char* const kRefreshByPrice = "qnservice::CPositionDetailHelper::refreshByPrice";

// A detail without its account is left as it was, every figure as pushed (0 on a new one), which reads like a
// holding worth nothing. Said once per call and instrument.
void noteNoAccount(const char* call, const CPositionDetail& position)
{
    // Never destroyed: a holding may be refreshed while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({call, position.m_strExchangeID, position.m_strInstrumentID}),
                               "CPositionDetailHelper : holding without an account", "calls and instruments"),
               "CPositionDetailHelper::{0} : holding {1}.{2} has no account (m_accountInfo empty): not valued, the "
               "detail is left as it was (set m_accountInfo; its broker type picks the rules)",
               call, position.m_strExchangeID, position.m_strInstrumentID);
}

// A direction given as a number (1 for '1') is neither side: each figure takes it for the side its own test leaves,
// so the holding may be valued half one way and half the other. Said once per call and value.
void noteDirectionNotFlag(const char* call, const CPositionDetail& position)
{
    const int direction = position.m_nDirection;
    if (direction == ENTRUST_BUY || direction == ENTRUST_SELL) {
        return;
    }
    // Never destroyed, as above.
    static CLogOnceKeys* const said = new CLogOnceKeys(256);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({call, std::to_string(direction)}), "CPositionDetailHelper :",
                               "directions"),
               "CPositionDetailHelper::{0} : holding {1}.{2} has direction {3}, neither '0' (48, long) nor '1' (49, "
               "short): each figure takes it for one side or the other (set the flag character)",
               call, position.m_strExchangeID, position.m_strInstrumentID, direction);
}

// A futures or outer holding is valued at its own m_dLastPrice, which a quote without a trade (last price 0 or
// unset) does not write: a new detail then counts its whole open value, a loss long and a gain short. Said once
// per account and instrument.
[[gnu::cold, gnu::noinline]] void noteNoHoldingPrice(const CPositionDetail& position, const CPriceData& quote)
{
    // Never destroyed, as above.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    // The account is read without a test: refreshByPriceWith, the caller, has already returned for
    // a holding that has none.
    const std::string account = position.m_accountInfo->getKey();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, position.m_strExchangeID, position.m_strInstrumentID}),
                               "CPositionDetailHelper::refresh :", "holdings without a price"),
               "CPositionDetailHelper::refresh : holding {0}.{1} of account {2} is valued at its m_dLastPrice {3}: the "
               "quote's last price is {4} (0 or unset: no trade yet) and the holding had no price of its own, so its "
               "float and position profits are taken against that price, the whole open value (a loss long, a gain "
               "short; set m_dLastPrice, the previous settlement price say, before the first trade)",
               position.m_strExchangeID, position.m_strInstrumentID, account, position.m_dLastPrice,
               quote.m_dLastPrice);
}

}  // namespace

// Does the base step and then the price step. With an empty quote the second returns at once, so
// only costs, close profit and the valuation at the holding's own prices are renewed.
void CPositionDetailHelper::refresh(CPositionDetail& position, boost::shared_ptr<CPriceData> price,
                                    boost::shared_ptr<CInstrumentFee> fee, boost::shared_ptr<CCalcInfo> settings,
                                    bool useSettlementPrice)
{
    if (!position.m_accountInfo) {
        noteNoAccount("refresh", position);
        return;
    }
    noteDirectionNotFlag("refresh", position);
    // One look-up serves both steps: the base step changes neither market nor code.
    CValuedInstrument found = findInstrument(position.m_strExchangeID, position.m_strInstrumentID, fee);
    if (found.instrument) {
        refreshBaseWith(position, fee, settings, found);
    }
    // Called even when no instrument was found, because the price step is where that gets logged.
    refreshByPriceWith(position, price, fee, settings, useSettlementPrice, &found);
}

// Recomputes a holding without any quote, from its own volume and prices, as splitPosition needs
// after changing a volume. An unknown instrument ends it without a log line.
void CPositionDetailHelper::refreshBase(CPositionDetail& position, boost::shared_ptr<CInstrumentFee> fee,
                                        boost::shared_ptr<CCalcInfo> settings)
{
    if (!position.m_accountInfo) {
        noteNoAccount("refreshBase", position);
        return;
    }
    noteDirectionNotFlag("refreshBase", position);
    CValuedInstrument found = findInstrument(position.m_strExchangeID, position.m_strInstrumentID, fee);
    if (found.instrument) {
        refreshBaseWith(position, fee, settings, found);
    }
}

// Expects an account and a found instrument; both callers test for them first. Close profit and
// costs are settled here, and everything that depends on the current price is left to
// valueDynamic.
void CPositionDetailHelper::refreshBaseWith(CPositionDetail& position, const boost::shared_ptr<CInstrumentFee>& fee,
                                            const boost::shared_ptr<CCalcInfo>& settings, CValuedInstrument& found)
{
    const boost::shared_ptr<CInstrumentDetail>& instrument = found.instrument;
    const int brokerType = position.m_accountInfo->m_nBrokerType;
    const bool futureOrGold = isFutureGroup(brokerType) || brokerType == BROKER_TYPE_GOLD;
    // A connect holding is counted per share, so its instrument's multiple is not applied.
    const double multiple = isConnectHolding(position.m_strExchangeID, &found) ? 1.0 : instrument->VolumeMultiple;

    // Only worth saying when there is open or closed volume; with neither, cost and close profit
    // are 0 at any price.
    if (futureOrGold && !position.m_bIsToday && absWithin(position.m_dLastSettlementPrice) &&
        (position.m_nVolume != 0 || position.m_nCloseVolume != 0)) {
        noteZeroCostBase(position);
    }
    // Closes are measured against the open price for a holding of today. With close amount 62000,
    // closed volume 2, open price 3000 and multiple 10 the profit is 62000 - 2 * 3000 * 10 = 2000.
    if (position.m_bIsToday && futureOrGold) {
        position.m_dCloseProfit =
            position.m_dCloseAmount - position.m_nCloseVolume * position.m_dOpenPrice * multiple;
    } else if (isStockGroup(brokerType) || brokerType == BROKER_TYPE_NEEQ || isConnectGroup(brokerType) ||
               brokerType == BROKER_TYPE_STOCK_OPTION) {
        // These account types carry no close profit on the detail, whatever was closed.
        position.m_dCloseProfit = 0.0;
    } else {
        // Reached by futures and gold holdings of an earlier day, and by any broker type not named
        // above whether or not the holding is of today. The base is the last settlement price, so
        // profit up to that settlement is not counted again.
        position.m_dCloseProfit =
            position.m_dCloseAmount - position.m_nCloseVolume * position.m_dLastSettlementPrice * multiple;
    }
    // Has to follow the branches above, which would otherwise leave a futures option with a
    // price-difference profit.
    if (isFutureGroup(brokerType) && isFtOptionHolding(position.m_strExchangeID, position.m_strInstrumentID, &found)) {
        position.m_dCloseProfit = 0.0;
    }
    // The amounts above are computed as for a long holding, so a short one is reversed: 2000
    // becomes -2000. Gold keeps its sign.
    if (position.m_nDirection == ENTRUST_SELL && brokerType != BROKER_TYPE_GOLD) {
        position.m_dCloseProfit = -position.m_dCloseProfit;
    }
    // Open cost stays at the opening price, while position cost moves to the last settlement price
    // after the first day. With open price 3000, last settlement price 3050, volume 2 and multiple
    // 10 they are 60000 and 61000; for a holding of today both are 60000.
    if (futureOrGold) {
        const double base = position.m_bIsToday ? position.m_dOpenPrice : position.m_dLastSettlementPrice;
        position.m_dOpenCost = multiple * position.m_dOpenPrice * position.m_nVolume;
        position.m_dPositionCost = multiple * base * position.m_nVolume;
    }
    // Comes last because the profit rate computed there reads m_dOpenCost.
    valueDynamic(position, fee, settings, instrument, &found);
}

// The price step alone: close profit and costs keep the figures of the last base step. Passing no
// look-up makes the worker do its own.
void CPositionDetailHelper::refreshByPrice(CPositionDetail& position, boost::shared_ptr<CPriceData> price,
                                           boost::shared_ptr<CInstrumentFee> fee,
                                           boost::shared_ptr<CCalcInfo> settings, bool useSettlementPrice)
{
    if (!position.m_accountInfo) {
        noteNoAccount("refreshByPrice", position);
        return;
    }
    noteDirectionNotFlag("refreshByPrice", position);
    refreshByPriceWith(position, price, fee, settings, useSettlementPrice, nullptr);
}

// The order matters: prices are taken from the quote first, gaps in the settlement prices filled
// next, fixed prices and interest applied after that, and only then are profits, margin and values
// computed. A step moved ahead of the prices would work on those of the previous quote.
void CPositionDetailHelper::refreshByPriceWith(CPositionDetail& position, const boost::shared_ptr<CPriceData>& price,
                                               const boost::shared_ptr<CInstrumentFee>& fee,
                                               const boost::shared_ptr<CCalcInfo>& settings, bool useSettlementPrice,
                                               CValuedInstrument* knownInstrument)
{
    QN_DBG_PF(QN_DBG_AREA_POSITION_PRICE, "%s", kRefreshByPrice);
    if (!price || !position.m_accountInfo) {
        return;
    }
    const CAccountInfo& account = *position.m_accountInfo;
    const int brokerType = account.m_nBrokerType;
    const int platformId = account.m_nPlatformId;
    const std::string& market = position.m_strExchangeID;
    const std::string& code = position.m_strInstrumentID;

    CValuedInstrument ownLookUp;
    if (!knownInstrument) {
        ownLookUp = findInstrument(market, code, fee);
    }
    // A reference to whichever look-up is in use, so answers stored in it by one step are there
    // for the later ones, including the caller's.
    CValuedInstrument& found = knownInstrument ? *knownInstrument : ownLookUp;
    if (!isValuedByPrice(position, found, "refreshByPrice")) {
        return;
    }
    const boost::shared_ptr<CInstrumentDetail>& instrument = found.instrument;
    const CPriceData& quote = *price;
    QN_DBG_PF(QN_DBG_AREA_POSITION_PRICE, "%s, %s, price date %s, last price %5.2f, settlement price %5.2f, price datetime %d",
              kRefreshByPrice, position.toString().c_str(), quote.m_strTradingDay.c_str(), quote.m_dLastPrice,
              quote.m_dSettlementPrice, quote.m_nUpdateTime);
    // Only logged: the refresh goes on with the price the holding already has.
    if (quote.m_dLastPrice == DBL_MAX) {
        QN_LOG_PF(QN_LOG_ERROR, "mak %s code %s lastPrice %5.2f", quote.m_strExchangeID.c_str(),
                  quote.m_strInstrumentID.c_str(), quote.m_dLastPrice);
    }

    const bool futures = isFutureGroup(brokerType);
    // The quote is normally the holding's own instrument: its tick is then the one already looked up.
    const bool ownQuote =
        utils::sameText(quote.m_strExchangeID, market) && utils::sameText(quote.m_strInstrumentID, code);
    const auto quoteTick = [&](double quoted) {
        return ownQuote ? onHoldingTick(market, code, quoted, &found)
                        : onTick(quote.m_strExchangeID, quote.m_strInstrumentID, quoted,
                                 boost::shared_ptr<CInstrumentDetail>());
    };
    const bool lastUsable = isUsable(quote.m_dLastPrice);
    // Stays 0 when the quote offers no usable price; the later read is guarded by lastUsable, so
    // that 0 never becomes a price.
    double value = 0.0;
    if (lastUsable) {
        value = quoteTick(quote.m_dLastPrice);
        position.m_dLastPrice = value;
        // These accounts are valued at m_dSettlementPrice, so it has to move with every usable
        // last price.
        if (isStockGroup(brokerType) || isConnectGroup(brokerType) || brokerType == BROKER_TYPE_NEEQ) {
            position.m_dSettlementPrice = value;
        }
    }
    // Replaces the last price just taken, since futures are valued at m_dLastPrice. With tick 1,
    // last price 3105 and settlement price 3098, the holding is valued at 3098 when the caller
    // asks for settlement.
    if (futures && useSettlementPrice && isUsable(quote.m_dSettlementPrice)) {
        value = quoteTick(quote.m_dSettlementPrice);
        position.m_dLastPrice = value;
    }
    // Tested after both price sources had their chance, and only for the account types valued at
    // m_dLastPrice. An empty holding has no open value to misstate.
    if (__builtin_expect((futures || isOuterGroup(brokerType)) && position.m_nVolume != 0 &&
                             !isUsable(position.m_dLastPrice),
                         0)) {
        noteNoHoldingPrice(position, quote);
    }

    if (futures || isOuterGroup(brokerType)) {
        // A usable settlement price is kept, so later quotes do not replace it. When it is missing
        // the order is the quote's settlement, last, then pre-settlement price: with the first
        // unset, a last price of 3105 wins over a pre-settlement price of 3090.
        if (!isUsable(position.m_dSettlementPrice)) {
            // Without any usable price the settlement price stays: an unset one would value the holding at DBL_MAX.
            if (isUsable(quote.m_dSettlementPrice)) {
                position.m_dSettlementPrice = quote.m_dSettlementPrice;
            } else if (lastUsable) {
                position.m_dSettlementPrice = quote.m_dLastPrice;
            } else if (isUsable(quote.m_dPreSettlementPrice)) {
                position.m_dSettlementPrice = quote.m_dPreSettlementPrice;
            }
        }
    } else if (brokerType != BROKER_TYPE_GOLD || isUsable(quote.m_dBidPrice[0]) || isUsable(quote.m_dAskPrice[0])) {
        // Reached by the remaining account types and by gold with a bid or ask. Without a usable
        // last price the holding's settlement price stays.
        if (lastUsable) {
            position.m_dSettlementPrice = value;
        }
    } else if (isUsable(quote.m_dPreSettlementPrice)) {
        // A gold quote without book prices values at the pre-settlement price, when the quote has one.
        position.m_dSettlementPrice = quote.m_dPreSettlementPrice;
    }

    double multiple = instrument->VolumeMultiple;
    if (isConnectHolding(market, &found)) {
        multiple = 1.0;
        // Renews m_dExchangeRate before the float profit of a connect account reads it below; if
        // no rate is found, the holding's own is kept.
        getPositionRate(position);
    }

    // Must come before the fill: it speaks only while m_dLastSettlementPrice is still DBL_MAX.
    noteLastSettlementFromToday(position, quote);
    // Needs the settlement price chosen above, which it can fall back on when the quote has no
    // previous price.
    fillLastSettlementPrice(position, quote);

    const StockTypeCache stockType = stockTypeOf(market, code, &found);
    // This type is worth a fixed 100, so the override follows each step that writes a quoted
    // price.
    if (stockType.isLoanRepurchaseImpawn()) {
        position.m_dSettlementPrice = 100.0;
        position.m_dLastPrice = 100.0;
    }
    // Bonds quoted without their interest are valued with it. Only a price just taken from the quote gets it:
    // a kept price has it already.
    if (lastUsable && DataHelper::isLoanNoInterest(market, code, 0)) {
        // With a quote of 99.50 and interest of 1.20 the price becomes 100.70. The next usable
        // quote starts from its own price again; adding to the kept 100.70 would give 101.90.
        position.m_dLastPrice += instrument->AmountInterest;
        position.m_dSettlementPrice += instrument->AmountInterest;
        position.m_dInstrumentValue =
            position.m_nVolume * position.m_dSettlementPrice * instrument->VolumeMultiple;
    }

    // The quoted price is converted at the exchange rate before the open price, already in account
    // currency, is subtracted. Price 50, rate 0.9, open price 44 and volume 100 give (45 - 44) *
    // 100 = 100. Without a last settlement price the profit is set to 0.
    if (isConnectGroup(brokerType)) {
        position.m_dFloatProfit =
            position.m_dLastSettlementPrice == DBL_MAX
                ? 0.0
                : (position.m_dExchangeRate * position.m_dSettlementPrice - position.m_dOpenPrice) *
                      position.m_nVolume * multiple;
    } else {
        // valueDynamic computes the float profit again, except for a futures holding out of its
        // trading session, which keeps the one from here.
        position.m_dFloatProfit = (position.m_dSettlementPrice - position.m_dOpenPrice) * position.m_nVolume *
                                  instrument->VolumeMultiple;
    }
    if (stockType.isStandardBond()) {
        position.m_dPositionProfit = 0.0;
        position.m_dInstrumentValue = 0.0;
    }
    // Only the float profit is reversed, as it alone was computed afresh above; the position
    // profit already has its sign from the last valuation.
    if (position.m_nDirection == ENTRUST_SELL) {
        position.m_dFloatProfit = -position.m_dFloatProfit;
    }
    QN_LOG_PF(QN_LOG_DEBUG, "%s, %s, %s, %f", kRefreshByPrice, accountDisplayID(account).c_str(), code.c_str(),
              position.m_dLastPrice);

    // Asked for here although valueDynamic may ask again: for a futures holding out of its session
    // that method computes a margin only when there is none, so this call is what renews it.
    refreshHoldingMargin(position, instrument, fee, settings, &found);
    position.m_dProfitRate = profitRate(position.m_dPositionProfit, position.m_dOpenCost, position.m_dLastPrice,
                                        position.m_dOpenPrice, platformId);
    // Last, because it reads the final prices, interest and exchange rate.
    valueDynamic(position, fee, settings, instrument, &found);
}

// The common gate of both price refreshes; false means the holding must be left unvalued. The
// caller must have checked the account, which is dereferenced here.
bool CPositionDetailHelper::isValuedByPrice(const CPositionDetail& position, CValuedInstrument& found,
                                            const char* caller)
{
    const std::string& market = position.m_strExchangeID;
    const std::string& code = position.m_strInstrumentID;
    // Has to be the first test, since the next one reads the instrument.
    if (!found.instrument) {
        QN_LOG_PF(QN_LOG_WARN, "instrument detail of [%s-%s] not found in [%s]", market.c_str(), code.c_str(), caller);
        return false;
    }
    // The helper logs this refusal itself, hence no line here.
    if (isShenzhenFirstDay(market, *found.instrument, "CPositionDetailHelper::refresh :")) {
        return false;
    }
    const CAccountInfo& account = *position.m_accountInfo;
    // A quote does not move such a fund, so this is a normal outcome logged at debug level.
    if (isFixedValueFund(market, code, account.m_nPlatformId, &found)) {
        QN_LOG_PF(QN_LOG_DEBUG, "%s, %s, %d Do not need updata position by price", accountDisplayID(account).c_str(),
                  code.c_str(), account.m_nPlatformId);
        return false;
    }
    return true;
}

// Adjusts a stock holding for a signed change of volume without a quote, by assuming its unit
// value is unchanged. m_dOpenCost is read but not altered, so the new open price is that cost
// spread over the new volume.
void CPositionDetailHelper::refreshByVolChange(CPositionDetail& position, int change, bool usableNow)
{
    if (change == 0 || !position.m_accountInfo || !isStockGroup(position.m_accountInfo->m_nBrokerType)) {
        return;
    }
    const int64_t oldVolume = position.m_nVolume;
    const int64_t volume = saturatingAdd(oldVolume, change);
    position.m_nVolume = volume;
    // Guards the division once the holding is emptied.
    position.m_dOpenPrice = volume == 0 ? 0.0 : position.m_dOpenCost / volume;
    position.m_dPositionCost = position.m_dOpenCost;
    if (oldVolume != 0) {
        // Needs the volume from before the change. Going from 100 to 150 with open cost 1500 and
        // market value 1100, the scale is 1.5, the market value 1650, the open price 10 and the
        // profit 150.
        const double scale = static_cast<double>(volume) / static_cast<double>(oldVolume);
        position.m_dInstrumentValue *= scale;
        position.m_dMarketValue *= scale;
    } else {
        // An empty holding has no unit value to scale, so the values stay 0 until a price refresh,
        // and the profit below is minus the open cost.
        position.m_dInstrumentValue = 0.0;
        position.m_dMarketValue = 0.0;
    }
    position.m_dPositionProfit = position.m_dMarketValue - position.m_dOpenCost;
    if (usableNow) {
        position.m_nCanUseVolume = saturatingAdd(position.m_nCanUseVolume, change);
    } else {
        position.m_nOnRoadVolume = saturatingAdd(position.m_nOnRoadVolume, change);
    }
    // An open cost near zero cannot be divided by; the rate is then given as -1.
    position.m_dProfitRate =
        std::fabs(position.m_dOpenCost) > kDoubleTolerance ? position.m_dPositionProfit / position.m_dOpenCost : -1.0;
}

}  // namespace qnservice
