#pragma once
// Rules the position-detail valuations share: usable prices, prices on the tick, broker-type groups and the
// 32-bit volumes of the fee functions. Internal to the calculations; not exported.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <boost/shared_ptr.hpp>

#include "account/PortfolioHelper.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentDetailHelper.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/AccountRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "record/NumberHelper.h"
#include "record/TradeEnums.h"
#include "utils/MarketPredicates.h"
#include "utils/StockTypeCenter.h"
#include "utils/StringUtils.h"

namespace qnservice {
namespace valuation {

// Neither unset nor zero.
inline bool isUsable(double price)
{
    return price != DBL_MAX && !absWithin(price);
}

// The price on the instrument's tick. A tick that is not positive and finite, or a tick count beyond 64 bits,
// keeps the price as it is.
inline double onTick(double price, double tick)
{
    if (!(tick > 0.0) || !std::isfinite(tick)) {
        return price;
    }
    return roundToStep(price, tick);
}

// `listed`: the data center's instrument of (market, code) when the caller has it, which saves the look-up.
inline double onTick(const std::string& market, const std::string& code, double price,
                     const boost::shared_ptr<CInstrumentDetail>& listed)
{
    return onTick(price, DataHelper::getPriceTick(market, code, price, listed));
}

// The instrument a holding is valued with: the data center's (listed), else the fee record's. A refresh looks it
// up once and hands it to each of its steps, with the answers about the holding below, which its steps share:
// each is asked once (-1: not yet).
struct CValuedInstrument {
    boost::shared_ptr<CInstrumentDetail> instrument;
    bool fromDataCenter = false;  // false when the instrument came from the fee record (or there is none)
    // The data center's instrument; empty when it has none.
    const boost::shared_ptr<CInstrumentDetail>& listed() const { return fromDataCenter ? instrument : kNoInstrument; }
    static inline const boost::shared_ptr<CInstrumentDetail> kNoInstrument{};
    int ftOption = -1;    // CFtOptionDataHelper::isFtOptionInstrument (market, code)
    int marketOpen = -1;  // isFutureMarketOpen of a futures holding
    int connect = -1;     // isConnectMarket (market); every refresh asks it, so the look-up answers it at once
    int fixedFund = -1;   // isFixedValueFund
    bool stockTypeKnown = false;
    StockTypeCache stockType;
    // The futures-option test of a fee record's instrument that the margin steps make (feeFtOption), for the
    // record feeOptionOf.
    const CInstrumentFee* feeOptionOf = nullptr;
    bool feeOption = false;
    // The last margin the margin steps had the fee helper compute from the rates (not for futures options): the
    // steps of one refresh mostly ask it again with the same price and volume.
    struct CMarginAsked {
        const CInstrumentFee* fee = nullptr;  // none asked yet
        std::uint64_t priceBits = 0;          // the margin price, bit for bit
        int volume = 0;
        int direction = 0;
        int hedgeFlag = 0;
        bool result = false;
        double margin = 0.0;  // written when result is true
    } lastMargin;
};

inline bool isConnectMarket(const std::string& market)
{
    return isHGTMarket(market) || isSGTMarket(market);
}

inline CValuedInstrument findInstrument(const std::string& market, const std::string& code,
                                        const boost::shared_ptr<CInstrumentFee>& fee)
{
    CValuedInstrument found;
    // CInstrumentDetailHelper::getInstrument (market, code, fee), with one look-up.
    found.instrument = CInstrumentDetailHelper::getInstrument(market, code);
    found.fromDataCenter = static_cast<bool>(found.instrument);
    if (!found.fromDataCenter && fee) {
        found.instrument = fee->m_instrumentDetail;
    }
    found.connect = isConnectMarket(market) ? 1 : 0;
    return found;
}

inline bool isFutureGroup(int brokerType)
{
    return brokerType == BROKER_TYPE_FUTURE || brokerType == BROKER_TYPE_FUTURE_OPTION;
}
inline bool isStockGroup(int brokerType)
{
    return brokerType == BROKER_TYPE_STOCK || brokerType == BROKER_TYPE_CREDIT;
}
inline bool isConnectGroup(int brokerType)
{
    return brokerType == BROKER_TYPE_HGT || brokerType == BROKER_TYPE_SGT;
}
inline bool isOuterGroup(int brokerType)
{
    return brokerType == BROKER_TYPE_OUTER_FUTURE || brokerType == BROKER_TYPE_OUTER_STOCK;
}
// The answer `ask` gives, kept in `found` for the later steps of the refresh; asked every time without `found`.
template <class Ask>
bool askedOnce(CValuedInstrument* found, int CValuedInstrument::*answer, Ask ask)
{
    if (!found) {
        return ask();
    }
    int& known = found->*answer;
    if (known < 0) {
        known = ask() ? 1 : 0;
    }
    return known != 0;
}

// The questions about a holding (market, code) that several steps of a refresh ask; `found` is the refresh's
// look-up of it, or null.

// CFtOptionDataHelper::isFtOptionInstrument (market, code), answered from the look-up.
inline bool isFtOptionHolding(const std::string& market, const std::string& code, CValuedInstrument* found)
{
    if (!found) {
        return CFtOptionDataHelper::isFtOptionInstrument(market, code);
    }
    return askedOnce(found, &CValuedInstrument::ftOption,
                     [&] { return CFtOptionDataHelper::isFtOptionInstrument(market, code, found->listed()); });
}

inline bool isConnectHolding(const std::string& market, const CValuedInstrument* found)
{
    return found && found->connect >= 0 ? found->connect != 0 : isConnectMarket(market);
}

// A money-market fund that is not traded and that the platform values at 1 per unit.
inline bool isFixedValueFund(const std::string& market, const std::string& code, int platformId,
                             CValuedInstrument* found)
{
    return askedOnce(found, &CValuedInstrument::fixedFund, [&] {
        const ConfigCollector& config = *ConfigCollector::instance();
        return config.isNeedFixPriceByNonTradeMonetaryFund(market, code) &&
               config.isNeedFixMonetaryFundValue(platformId);
    });
}

inline StockTypeCache stockTypeOf(const std::string& market, const std::string& code, CValuedInstrument* found)
{
    if (!found) {
        return StockTypeCacheCenter::getTypeStockCache(market, code);
    }
    if (!found->stockTypeKnown) {
        found->stockType = StockTypeCacheCenter::getTypeStockCache(market, code);
        found->stockTypeKnown = true;
    }
    return found->stockType;
}

// A price of the holding's own (market, code) on the tick. Outside the connect markets DataHelper::getPriceTick
// gives the listed instrument's tick: the look-up's, when it found one.
inline double onHoldingTick(const std::string& market, const std::string& code, double price,
                            CValuedInstrument* found)
{
    if (found && found->fromDataCenter && !isConnectHolding(market, found)) {
        return onTick(price, found->instrument->PriceTick);
    }
    return onTick(market, code, price, found ? found->listed() : CValuedInstrument::kNoInstrument);
}

// Volumes reach the fee functions as ints; a larger holding saturates instead of wrapping.
inline int toFeeVolume(int64_t volume)
{
    return clampToInt(volume);
}

inline int64_t saturatingSub(int64_t a, int64_t b)
{
    int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result)) {
        return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return result;
}

inline int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    }
    return result;
}

// Profit rate: position profit over open cost, 0 without a cost; platform 10002 reports last / open - 1.
inline double profitRate(double positionProfit, double openCost, double lastPrice, double openPrice, int platformId)
{
    if (platformId == 10002 && std::fabs(openPrice) > kDoubleTolerance) {
        return lastPrice / openPrice - 1.0;
    }
    return std::fabs(openCost) > kDoubleTolerance ? positionProfit / openCost : 0.0;
}

// The broker types whose holdings take the data center's exchange rate: the three connect types (7 Shanghai, 8
// Hong Kong, 11 Shenzhen connect).
inline bool valuedAtAConnectRate(int brokerType)
{
    return brokerType == BROKER_TYPE_HGT || brokerType == BROKER_TYPE_HK_CONNECT || brokerType == BROKER_TYPE_SGT;
}

// The exchange-rate record of a connect account: the account's own, else its main account's; empty for other
// accounts or without a record.
inline boost::shared_ptr<CExchangeRateInfo> connectRateOf(const boost::shared_ptr<CAccountInfo>& account)
{
    if (!account) {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    if (!valuedAtAConnectRate(account->m_nBrokerType)) {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    boost::shared_ptr<CExchangeRateInfo> rate = dataCenter->getExchangeRateInfo(account->getKey());
    if (!rate) {
        rate = dataCenter->getExchangeRateInfo(CPortfolioHelper::getAccountMainKey(account));
    }
    return rate;
}

// The exchange rate of a connect holding into `rate` (the mean of both reference rates when the platform values
// profits at the middle rate, else the sell reference rate, times one plus its adjustment when `adjusted`). False,
// `rate` untouched, without a rate record (connectRateOf) or when a rate it needs is unset: an unset side would
// make the rate DBL_MAX or inf and every profit valued at it absurd. Says so once per account.
bool connectPositionRate(const boost::shared_ptr<CAccountInfo>& account, bool adjusted, double& rate);

// A Shenzhen stock on its first trading day (DayCountFromIPO 0) is not valued by price. 0 is also the record's
// default, so an instrument the host files itself lands here unless it sets the count: said once per instrument.
bool isShenzhenFirstDay(const std::string& market, const CInstrumentDetail& instrument, const char* caller);

// A holding valued with a contract multiple of 0 (the record default: an instrument filed without it) gets 0 for
// every figure the multiple enters.
// Said once per instrument; the caller tests the multiple, so a set one costs one comparison.
void noteZeroMultiple(const CInstrumentDetail& instrument, const char* caller);

// A futures or gold holding of an earlier day whose last settlement price is 0 (the record default, never set): its
// position cost and close profit count from price 0. Said once per account and instrument.
void noteZeroCostBase(const CPositionDetail& position);

// A holding of an earlier day without a last settlement price, valued at a quote without a pre-settlement price:
// fillLastSettlementPrice takes today's settlement price, so the position profit is 0 where the host expects the
// day's move (from the quote's previous close, when it has one; a futures margin is at today's price). Said once
// per account and instrument, with the ending of the case.
void noteLastSettlementFromToday(const CPositionDetail& position, const CPriceData& quote);

// An unset last settlement price of a holding: the quote's pre-settlement price, else the holding's settlement
// price, else its open price.
inline void fillLastSettlementPrice(CPositionDetail& position, const CPriceData& quote)
{
    if (position.m_dLastSettlementPrice != DBL_MAX) {
        return;
    }
    if (quote.m_dPreSettlementPrice != DBL_MAX) {
        position.m_dLastSettlementPrice = quote.m_dPreSettlementPrice;
    } else if (position.m_dSettlementPrice != DBL_MAX) {
        position.m_dLastSettlementPrice = position.m_dSettlementPrice;
    } else {
        position.m_dLastSettlementPrice = position.m_dOpenPrice;
    }
}

// What the margin of a holding is computed at (CPositionDetailHelper::calcMargin): the price, and which rule
// gave it.
enum class EMarginPrice {
    Gold,            // gold accounts: the gold fee rule, at the open price
    StockRate,       // products of class "STK": the rates alone, at price 0
    Open,            // the open price
    LastSettlement,  // the last settlement price
    Settlement,      // the settlement price, or the last price when that is not usable; under type '1' the
                     // settlement price as it is, in place of an unset last settlement price
    Last,            // today holdings without settings whose last settlement price is not usable: the last price
    CloseAverage,    // the average price of the holding's closes
};
struct CMarginPrice {
    double price;
    EMarginPrice from;
};

// Today holdings take the settings' margin price type: '1' the last settlement price, '2' the settlement price,
// '3' the average close price, any other the open price; earlier holdings the last settlement price. A futures
// option under option price type '5' takes the settlement price, unless the broker values its margin at the deal
// price. `found` is the refresh's look-up of the holding, or null.
inline CMarginPrice marginPriceOf(const CPositionDetail& position, const CInstrumentFee& fee,
                                  const CCalcInfo* settings, CValuedInstrument* found)
{
    const int brokerType = position.m_accountInfo ? position.m_accountInfo->m_nBrokerType : 0;
    if (brokerType == BROKER_TYPE_GOLD) {
        return CMarginPrice{position.m_dOpenPrice, EMarginPrice::Gold};
    }
    const boost::shared_ptr<CInstrumentDetail>& feeInstrument = fee.m_instrumentDetail;
    if (feeInstrument && utils::textIs(feeInstrument->ProductClass, "STK")) {
        return CMarginPrice{0.0, EMarginPrice::StockRate};
    }
    if (settings && settings->m_nOptionPriceType == '5' &&
        isFtOptionHolding(position.m_strExchangeID, position.m_strInstrumentID, found) &&
        !ConfigCollector::instance()->isFtOptionMarginUseDealPrice(
            position.m_accountInfo ? position.m_accountInfo->m_strBrokerID : std::string())) {
        return isUsable(position.m_dSettlementPrice) ? CMarginPrice{position.m_dSettlementPrice, EMarginPrice::Settlement}
                                                     : CMarginPrice{position.m_dLastPrice, EMarginPrice::Settlement};
    }
    if (!position.m_bIsToday) {
        return CMarginPrice{position.m_dLastSettlementPrice, EMarginPrice::LastSettlement};
    }
    if (!settings) {
        return isUsable(position.m_dLastSettlementPrice)
                   ? CMarginPrice{position.m_dLastSettlementPrice, EMarginPrice::LastSettlement}
                   : CMarginPrice{position.m_dLastPrice, EMarginPrice::Last};
    }
    switch (settings->m_nMarginPriceType) {
    case '1':
        return position.m_dLastSettlementPrice != DBL_MAX
                   ? CMarginPrice{position.m_dLastSettlementPrice, EMarginPrice::LastSettlement}
                   : CMarginPrice{position.m_dSettlementPrice, EMarginPrice::Settlement};
    case '2':
        return isUsable(position.m_dSettlementPrice) ? CMarginPrice{position.m_dSettlementPrice, EMarginPrice::Settlement}
                                                     : CMarginPrice{position.m_dLastPrice, EMarginPrice::Settlement};
    case '3': {
        // Without closes (or a multiple to divide by) the open price.
        const int multiple = feeInstrument ? feeInstrument->VolumeMultiple : 0;
        if (!absWithin(static_cast<double>(position.m_nCloseVolume)) && multiple != 0) {
            return CMarginPrice{position.m_dCloseAmount / position.m_nCloseVolume / multiple,
                                EMarginPrice::CloseAverage};
        }
        return CMarginPrice{position.m_dOpenPrice, EMarginPrice::Open};
    }
    default:
        return CMarginPrice{position.m_dOpenPrice, EMarginPrice::Open};
    }
}

// Futures trade now unless the night trading hours are on (the commodity exchanges have moved to the next
// trading day) and the instrument does not trade at night, or the account's store reports the exchange closed.
bool isFutureMarketOpen(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                        const std::string& code, const CInstrumentDetail& instrument,
                        const boost::shared_ptr<IDataCenter>& dataCenter);

// Premium value (royalty, signed by direction), its absolute value and the exercise value (intrinsic value at the
// underlying's last price, no floor) of a futures-option holding valued at `price`. During the night trading
// hours a CFFEX option takes its quote's settlement price. Nothing changes when the instrument is not found; the
// exercise value stays without a usable underlying price.
void valueFtOption(const boost::shared_ptr<CAccountInfo>& account, const std::string& market, const std::string& code,
                   const boost::shared_ptr<CInstrumentFee>& fee, int64_t volume, int direction, double price,
                   double& royalty, double& value, double& realHoldMargin);

}  // namespace valuation
}  // namespace qnservice
