#include "calc/CPositionStaticsHelper.h"

#include <cmath>

#include "account/PortfolioHelper.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "calc/PositionValuationRules.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "helper/LogOnceKeys.h"
#include "record/CPriceDataHelper.h"
#include "records/MarketRecords.h"
#include "records/RecordKey.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

using namespace valuation;

namespace {

constexpr int kUnderlyingQuotePlatform = 19999;

bool sameFuturesTradeDay(const boost::shared_ptr<IDataCenter>& dataCenter)
{
    return !dataCenter || dataCenter->getMarketTradeDay("SF") == dataCenter->getMarketTradeDay("IF");
}

// Why a today statistic's margin cannot follow the price.
enum class EMarginKept { NoSettings, NoPrice, FuturesReference };

// A today statistic holding a margin that cannot follow the price: no calculation settings were passed, no price
// it was computed at is known (m_dReferencePrice and m_dLastPrice unset or 0, the record defaults), or a futures
// statistic carries a reference price, which a futures refresh never moves. The margin is kept. Says so once per
// account, instrument and cause.
void noteMarginNotScaled(const CPositionStatics& statics, EMarginKept why)
{
    // Never destroyed: a statistic may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = statics.m_accountInfo->getKey();
    const char* const cause =
        why == EMarginKept::NoSettings ? "no calculation settings were passed (pass the store's getCalcInfo())"
        : why == EMarginKept::NoPrice  ? "no price it was computed at is known (m_dReferencePrice and m_dLastPrice "
                                         "unset or 0; push the statistic with its last price)"
                                       : "its m_dReferencePrice is set, which a futures refresh never moves "
                                         "(leave it 0: the margin then follows m_dLastPrice)";
    const char* const causeKey = why == EMarginKept::NoSettings ? "s" : why == EMarginKept::NoPrice ? "p" : "r";
    QN_LOG_FMT(said->onceLevel(joinKeyParts({causeKey, account, statics.m_strExchangeID,
                                             statics.m_strInstrumentID}),
                               "CPositionStaticsHelper::refreshByPrice :", "instruments"),
               "CPositionStaticsHelper::refreshByPrice : statistic {0}.{1} of account {2} holds margin {3}, but {4}: "
               "the margin is kept, not scaled to the new price",
               statics.m_strExchangeID, statics.m_strInstrumentID, account, statics.m_dMargin, cause);
}

// A connect statistic valued at the record's default rate 1.0: this refresh fetches no rate, so the profits count
// HKD as CNY until the host calls getPositionRate. Says so once per account and instrument.
void noteDefaultConnectRate(const CPositionStatics& statics)
{
    // Never destroyed: a statistic may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = statics.m_accountInfo->getKey();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, statics.m_strExchangeID, statics.m_strInstrumentID}),
                               "CPositionStaticsHelper::refreshByPrice :", "instruments"),
               "CPositionStaticsHelper::refreshByPrice : connect statistic {0}.{1} of account {2} has exchange rate "
               "(m_dExchangeRate) 1.0, the record default: its profits count HKD as CNY (call "
               "CPositionStaticsHelper::getPositionRate first)",
               statics.m_strExchangeID, statics.m_strInstrumentID, account);
}

}  // namespace

void CPositionStaticsHelper::refreshByPrice(CPositionStatics& statics, boost::shared_ptr<CPriceData> price,
                                            boost::shared_ptr<CInstrumentFee> fee,
                                            boost::shared_ptr<CCalcInfo> settings, const std::string& /*unused*/,
                                            bool useSettlementPrice)
{
    if (!price || !statics.m_accountInfo) {
        return;
    }
    const std::string& market = statics.m_strExchangeID;
    const std::string& code = statics.m_strInstrumentID;
    const CValuedInstrument found = findInstrument(market, code, fee);
    if (!found.instrument) {
        // Once per account and instrument: a store's refresh asks again at every price.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);  // never destroyed, as the other once-lines
        QN_LOG_FMT(said->onceLevel(joinKeyParts({statics.m_accountInfo->getKey(), market, code}),
                                   "CPositionStaticsHelper::refreshByPrice :", "instruments"),
                   "CPositionStaticsHelper::refreshByPrice : instrument {0}.{1} unknown to the data center and the "
                   "fee record, not refreshed",
                   market, code);
        return;
    }
    const CInstrumentDetail& instrument = *found.instrument;
    if (market == "SZ" && isShenzhenFirstDay(market, instrument, "CPositionStaticsHelper::refreshByPrice :")) {
        return;
    }
    const CAccountInfo& account = *statics.m_accountInfo;
    const int brokerType = account.m_nBrokerType;
    const CPriceData& quote = *price;
    const double previousReference = isUsable(statics.m_dReferencePrice) ? statics.m_dReferencePrice
                                                                         : statics.m_dLastPrice;
    const StockTypeCache stockType = StockTypeCacheCenter::getTypeStockCache(market, code);

    // The quote is normally the position's own instrument: its tick is then the one already looked up.
    const boost::shared_ptr<CInstrumentDetail> quoteListed =
        quote.m_strExchangeID == market && quote.m_strInstrumentID == code ? found.listed()
                                                                          : boost::shared_ptr<CInstrumentDetail>();
    const bool lastUsable = isUsable(quote.m_dLastPrice);
    bool lastFromQuote = false;
    double tick = 0.0;
    if (lastUsable) {
        tick = DataHelper::getPriceTick(quote.m_strExchangeID, quote.m_strInstrumentID, quote.m_dLastPrice,
                                        quoteListed);
        statics.m_dLastPrice = onTick(quote.m_dLastPrice, tick);
        lastFromQuote = true;
    } else {
        QN_LOG_PF(QN_LOG_ERROR, "price info %s", quote.toString().c_str());
    }
    if (brokerType != 0 && useSettlementPrice && isUsable(quote.m_dSettlementPrice)) {
        tick = DataHelper::getPriceTick(quote.m_strExchangeID, quote.m_strInstrumentID, quote.m_dSettlementPrice,
                                        quoteListed);
        statics.m_dLastPrice = onTick(quote.m_dSettlementPrice, tick);
        lastFromQuote = true;
    }
    if (!isFutureGroup(brokerType)) {
        if (lastUsable && std::fabs(quote.m_dLastPrice - statics.m_dReferencePrice) > kDoubleTolerance) {
            statics.m_dReferencePrice = onTick(quote.m_dLastPrice, tick);
        }
        // Bonds quoted without their interest are valued with it. Only a price this call took from the quote
        // gets it: a price kept from an earlier call has it already.
        if (DataHelper::isLoanNoInterest(market, code, 0)) {
            if (lastFromQuote) {
                statics.m_dLastPrice += instrument.AmountInterest;
            }
            if (lastUsable) {
                statics.m_dReferencePrice += instrument.AmountInterest;
            }
        }
    }

    double multiple = instrument.VolumeMultiple;
    // A connect holding counts shares, while its instrument's multiple is the board lot the connect lists load;
    // the position details value it at 1 too.
    if ((isOuterGroup(brokerType) && instrument.Region == "HK") || isConnectHolding(market, &found)) {
        multiple = 1.0;
    }
    const int64_t volume = statics.m_nVolume;
    if (multiple == 0.0 && volume != 0) {
        noteZeroMultiple(instrument, "CPositionStaticsHelper::refreshByPrice :");
    }
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const bool ftOption = isFutureGroup(brokerType) && CFtOptionDataHelper::isFtOptionInstrument(market, code);

    if (isFutureGroup(brokerType) &&
        !isFutureMarketOpen(statics.m_accountInfo, market, code, instrument, dataCenter)) {
        // A closed market keeps the day's profits; only what was never computed is filled in.
        if (statics.m_dFloatProfit == DBL_MAX) statics.m_dFloatProfit = 0.0;
        if (statics.m_dPositionProfit == DBL_MAX) statics.m_dPositionProfit = 0.0;
        if (absWithin(statics.m_dMargin) || statics.m_dMargin == DBL_MAX) {
            const double marginPrice =
                isUsable(quote.m_dSettlementPrice) ? quote.m_dSettlementPrice : instrument.PreSettlementPrice;
            if (!code.empty() && isFutureOptionInstrument(code)) {
                CInstrumentFeeHelper::calcExchFtOptionMargin(fee, statics.m_nDirection, statics.m_nHedgeFlag,
                                                             marginPrice, toFeeVolume(volume), statics.m_dMargin,
                                                             false);
            } else {
                CInstrumentFeeHelper::calcMargin(fee, statics.m_nDirection, statics.m_nHedgeFlag, marginPrice,
                                                 toFeeVolume(volume), statics.m_dMargin);
            }
        }
        const double closedPrice = isUsable(statics.m_dLastPrice) ? statics.m_dLastPrice : instrument.PreClose;
        if (ftOption) {
            refreshFtOptionProfit(statics, fee, closedPrice);
        } else {
            statics.m_dMarketValue = volume * closedPrice * instrument.VolumeMultiple;
        }
        return;
    }

    // The valuation price: the last price, 100 for a pledged repo, else the quote's earlier prices.
    double valuePrice = statics.m_dLastPrice;
    if (stockType.isLoanRepurchaseImpawn()) {
        valuePrice = 100.0;
    } else if (!isUsable(valuePrice)) {
        const double fallback = isUsable(quote.m_dPreSettlementPrice) ? quote.m_dPreSettlementPrice
                                : isUsable(quote.m_dPreClosePrice)    ? quote.m_dPreClosePrice
                                                                      : DBL_MAX;
        if (fallback == DBL_MAX) {
            return;
        }
        valuePrice = onTick(quote.m_strExchangeID, quote.m_strInstrumentID, fallback, quoteListed);
    }
    if (stockType.isStandardBond() || !isUsable(valuePrice)) {
        return;
    }

    if (brokerType == BROKER_TYPE_STOCK_OPTION) {
        statics.m_dMarketValue =
            volume * valuePrice * multiple * (statics.m_nDirection == ENTRUST_BUY ? 1.0 : -1.0);
    } else if (ftOption) {
        // During the night trading hours the option keeps the day's margin and values.
        if (sameFuturesTradeDay(dataCenter)) {
            const bool useDealPrice = ConfigCollector::instance()->isFtOptionMarginUseDealPrice(account.m_strBrokerID);
            CInstrumentFeeHelper::calcExchFtOptionMargin(fee, statics.m_nDirection, statics.m_nHedgeFlag,
                                                         useDealPrice ? statics.m_dOpenPrice : valuePrice,
                                                         toFeeVolume(volume), statics.m_dMargin, false);
            refreshFtOptionProfit(statics, fee, valuePrice);
        }
    } else {
        statics.m_dMarketValue = volume * valuePrice * multiple;
    }

    const double cost = statics.m_dPositionCost;
    const double average = statics.m_dAvgPrice;
    if (isStockGroup(brokerType) || brokerType == BROKER_TYPE_STOCK_OPTION) {
        statics.m_dPositionProfit = (volume > 0 ? statics.m_dMarketValue : 0.0) - cost;
        statics.m_dFloatProfit = (valuePrice - average) * volume * multiple;
    } else if (isConnectGroup(brokerType)) {
        const double rate = statics.m_dExchangeRate;
        if (rate == 1.0 && volume != 0) {
            noteDefaultConnectRate(statics);
        }
        statics.m_dFloatProfit = (rate * valuePrice - average) * volume * multiple;
        statics.m_dPositionProfit = (volume > 0 ? rate * statics.m_dMarketValue : 0.0) - cost;
    } else {
        statics.m_dFloatProfit = (valuePrice - average) * volume * multiple;
        statics.m_dPositionProfit = volume > 0 ? volume * valuePrice * multiple - cost : 0.0;
    }

    // Shorts gain when the price falls; the rate below is taken from the signed profit, as a position detail's.
    if (brokerType != BROKER_TYPE_STOCK_OPTION && statics.m_nDirection == ENTRUST_SELL) {
        statics.m_dPositionProfit = -statics.m_dPositionProfit;
        statics.m_dFloatProfit = -statics.m_dFloatProfit;
    }

    const bool hasCost = std::fabs(cost) > kDoubleTolerance;
    if (isStockGroup(brokerType) || brokerType == BROKER_TYPE_STOCK_OPTION || brokerType == BROKER_TYPE_HGT ||
        brokerType == BROKER_TYPE_NEEQ) {
        statics.m_dProfitRate = hasCost ? statics.m_dPositionProfit / cost : 0.0;
    } else if (hasCost) {
        statics.m_dProfitRate = statics.m_dFloatProfit / cost;
    }

    // The margin follows the price it was last computed at.
    const double newReference = isUsable(statics.m_dReferencePrice) ? statics.m_dReferencePrice
                                                                    : statics.m_dLastPrice;
    if (settings && isUsable(previousReference)) {
        if (brokerType == BROKER_TYPE_STOCK_OPTION) {
            if (statics.m_nSideFlag == '1') {
                const int marginVolume = toFeeVolume(saturatingSub(volume, statics.m_nCoveredVolume));
                if (statics.m_dOptionMargin == DBL_MAX) {
                    statics.m_dOptionMargin = StockOptionFeeDataHelper::calcMargin(marginVolume, fee);
                }
                statics.m_dUnderlyingPrice = CPriceDataHelper::getLastPrice(
                    kUnderlyingQuotePlatform, instrument.UnderlyingMarket, instrument.UnderlyingCode);
                statics.m_dRealHoldMargin = StockOptionFeeDataHelper::calcRealMargin(
                    fee, marginVolume, statics.m_dLastPrice, statics.m_dUnderlyingPrice);
            }
        } else if (statics.m_bIsToday) {
            statics.m_dMargin = newReference / previousReference * statics.m_dMargin;
            if (isFutureGroup(brokerType) && isUsable(statics.m_dReferencePrice) && isUsable(statics.m_dMargin)) {
                noteMarginNotScaled(statics, EMarginKept::FuturesReference);
            }
        }
    } else if (statics.m_bIsToday && brokerType != BROKER_TYPE_STOCK_OPTION && isUsable(statics.m_dMargin)) {
        noteMarginNotScaled(statics, settings ? EMarginKept::NoPrice : EMarginKept::NoSettings);
    }
}

void CPositionStaticsHelper::refreshFtOptionProfit(CPositionStatics& statics,
                                                   const boost::shared_ptr<CInstrumentFee>& fee, const double& price)
{
    valueFtOption(statics.m_accountInfo, statics.m_strExchangeID, statics.m_strInstrumentID, fee, statics.m_nVolume,
                  statics.m_nDirection, price, statics.m_dRoyalty, statics.m_dMarketValue,
                  statics.m_dRealHoldMargin);
}

void CPositionStaticsHelper::clear(CPositionStatics& statics)
{
    statics.m_nVolume = 0;
    statics.m_nAltVolume = 0;
    statics.m_dPositionCost = 0.0;
    statics.m_dOpenPrice = 0.0;
    statics.m_dPositionProfit = 0.0;
    statics.m_dFloatProfit = 0.0;
    statics.m_dAvgPrice = 0.0;
    statics.m_dMargin = 0.0;
    statics.m_nCloseVolume = 0;
    statics.m_nTradeCount = 0;
    statics.m_nTodayOpenVolume = 0;
    statics.m_nOrderCount = 0;
}

void CPositionStaticsHelper::getPositionRate(CPositionStatics& statics)
{
    valuation::connectPositionRate(statics.m_accountInfo, true, statics.m_dExchangeRate);
}

void CPositionStaticsHelper::getPositionRate(boost::shared_ptr<CPositionStatics> statics)
{
    if (statics) {
        getPositionRate(*statics);
    }
}

}  // namespace qnservice
