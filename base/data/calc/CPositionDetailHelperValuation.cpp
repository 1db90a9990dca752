#include "calc/CPositionDetailHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "account/CAccountData.h"
#include "account/PortfolioHelper.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentDetailHelper.h"
#include "calc/CGoldInstrumentFeeHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/PositionValuationRules.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "record/AccountKeys.h"
#include "record/CPriceDataHelper.h"
#include "records/RecordKey.h"
#include "tradercenter/TraderCenter.h"
#include "helper/LogOnceKeys.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

bool valuation::connectPositionRate(const boost::shared_ptr<CAccountInfo>& account, bool adjusted, double& rate)
{
    const boost::shared_ptr<CExchangeRateInfo> info = connectRateOf(account);
    if (!info) {
        // A connect account without a rate record keeps the holding's own rate, 1 unless the host set it: its
        // HKD price would then be read as CNY.
        const int brokerType = account ? account->m_nBrokerType : 0;
        if (valuedAtAConnectRate(brokerType)) {
            // Never destroyed: a position may be valued from a static destructor at exit.
            static CLogOnceKeys* const missing = new CLogOnceKeys(4096);
            QN_LOG_FMT(missing->onceLevel(account->getKey(), "getPositionRate :", "accounts"),
                       "getPositionRate : connect account {0} (broker type {1}) has no exchange rate in the data "
                       "center (IDataCenter::setExchangeRateInfo of key {2} or of its main account): the holding's "
                       "rate is left as it was (m_dExchangeRate, 1 unless set), so its HKD price counts as CNY",
                       account->m_strAccountID, brokerType, account->getKey());
        }
        return false;
    }
    const bool middle = isUseMidRateCalcProfit(account->m_nPlatformId);
    const bool unset = info->m_dSellRate == DBL_MAX || (middle && info->m_dBuyRate == DBL_MAX) ||
                       (adjusted && !middle && info->m_dSellRateAdjust == DBL_MAX);
    const double value = unset ? 0.0
                         : middle
                             ? (info->m_dSellRate + info->m_dBuyRate) * 0.5
                             : info->m_dSellRate * (adjusted ? 1.0 + info->m_dSellRateAdjust : 1.0);
    if (unset || !std::isfinite(value)) {
        // Never destroyed: a position may be valued from a static destructor at exit.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);
        QN_LOG_FMT(said->onceLevel(account->getKey(), "getPositionRate :", "accounts"),
                   "getPositionRate : exchange rate of account {0} leaves {1} unset: the holding's rate is left as it "
                   "was",
                   account->m_strAccountID,
                   middle     ? "the sell or buy reference rate"
                   : adjusted ? "the sell reference rate or its adjustment"
                              : "the sell reference rate");
        return false;
    }
    rate = value;
    return true;
}

bool valuation::isShenzhenFirstDay(const std::string& market, const CInstrumentDetail& instrument, const char* caller)
{
    if (instrument.DayCountFromIPO != 0 || !utils::textIs(market, "SZ")) {
        return false;
    }
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({market, instrument.InstrumentID}), caller, "instruments"),
               "{0} instrument {1}.{2} has DayCountFromIPO 0 (its first trading day, or never set on an instrument "
               "filed by hand): not valued by price",
               caller, market, instrument.InstrumentID);
    return true;
}

void valuation::noteZeroMultiple(const CInstrumentDetail& instrument, const char* caller)
{
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({caller, instrument.ExchangeID, instrument.InstrumentID}), caller,
                               "instruments"),
               "{0} instrument {1}.{2} has VolumeMultiple 0 (the record default): every figure it multiplies "
               "(value, profits) is 0 (set the contract multiple on the instrument, 1 for a stock)",
               caller, instrument.ExchangeID, instrument.InstrumentID);
}

using namespace valuation;

namespace {

const char* const kRefreshDynamic = "qnservice::CPositionDetailHelper::refreshDynamic";
constexpr int kUnderlyingQuotePlatform = 19999;
constexpr int kFutureQuotePlatform = 20001;
constexpr int kStockQuotePlatform = 10000;
constexpr int kExchangeClosed = '6';

// The level of a refresh's line said once per account and instrument of the holding; `account` gets its key.
int holdingOnceLevel(CLogOnceKeys& said, const CPositionDetail& position, std::string& account)
{
    account = position.m_accountInfo ? position.m_accountInfo->getKey() : std::string();
    return said.onceLevel(joinKeyParts({account, position.m_strExchangeID, position.m_strInstrumentID}),
                          "CPositionDetailHelper::refresh :", "instruments");
}

// A refresh that margined a holding at a last settlement price of 0 (the record's default, never set): the margin
// is the rates' volume part alone. Says so once per account and instrument; a set price costs one comparison.
void noteZeroLastSettlement(const CPositionDetail& position, const CInstrumentFee& fee,
                            const boost::shared_ptr<CCalcInfo>& settings, CValuedInstrument* found,
                            const char* caller = "CPositionDetailHelper::refresh")
{
    if (!absWithin(position.m_dLastSettlementPrice) ||
        marginPriceOf(position, fee, settings.get(), found).from != EMarginPrice::LastSettlement) {
        return;
    }
    // A futures option's margin comes from settlement prices of its own, not from this one.
    if (CFtOptionDataHelper::isFtOptionInstrument(position.m_strExchangeID, position.m_strInstrumentID)) {
        return;
    }
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    std::string account;
    const int level = holdingOnceLevel(*said, position, account);
    QN_LOG_FMT(level,
               "{4} : holding {0}.{1} of account {2} has last settlement price "
               "(m_dLastSettlementPrice) 0: margin computed at price 0 ({3}; set it on the holding, from "
               "CAccountData::getLastSettlement for a futures code)",
               position.m_strExchangeID, position.m_strInstrumentID, account,
               position.m_bIsToday ? "margin price type '1' reads it for a holding of today too"
                                   : "a holding of an earlier day is margined at it",
               caller);
}

// A futures holding counted out of its session is not revalued at the quote, so a holding of today can keep a
// position profit of 0 while its quote moves. Says so once per account and instrument.
void noteClosedSession(const CPositionDetail& position)
{
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    std::string account;
    const int level = holdingOnceLevel(*said, position, account);
    QN_LOG_FMT(level,
               "CPositionDetailHelper::refresh : holding {0}.{1} of account {2} counts as out of its trading session "
               "(the data center's trade days of \"SF\" and \"IF\" differ and the instrument has no NightTrading, or "
               "its exchange status is closed): its profits are kept, not revalued at the quote (file the exchange "
               "records of both with one trade day for the day session)",
               position.m_strExchangeID, position.m_strInstrumentID, account);
}

// The floating profit is taken from the open price alone: a holding whose cost was booked elsewhere (the cost
// store's m_dSingleCost) and whose open price stayed 0 shows its whole value as profit. Said once per account and
// instrument.
// Out of line: the valuation runs for every holding on each tick, and the note is almost never written.
[[gnu::cold, gnu::noinline]] void noteZeroOpenPrice(const CPositionDetail& position)
{
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    std::string account;
    const int level = holdingOnceLevel(*said, position, account);
    QN_LOG_FMT(level,
               "CPositionDetailHelper::refresh : holding {0}.{1} of account {2} has open price (m_dOpenPrice) 0: its "
               "floating profit is its whole value at the price (set m_dOpenPrice, or m_dOpenCost from which "
               "refreshBase derives it; the cost store's m_dSingleCost is not copied to it)",
               position.m_strExchangeID, position.m_strInstrumentID, account);
}

// A direct margin question whose settings choose a price the holding leaves unset (DBL_MAX) answers false with the
// margin untouched: says which price, once per account and instrument.
void noteUnsetMarginPrice(const CPositionDetail& position, const CInstrumentFee& fee,
                          const boost::shared_ptr<CCalcInfo>& settings)
{
    const CMarginPrice rule = marginPriceOf(position, fee, settings.get(), nullptr);
    if (rule.price != DBL_MAX && std::isfinite(rule.price)) {
        return;
    }
    const char* field = "the margin price";
    switch (rule.from) {
    case EMarginPrice::Open: field = "the open price (m_dOpenPrice)"; break;
    case EMarginPrice::LastSettlement: field = "the last settlement price (m_dLastSettlementPrice)"; break;
    case EMarginPrice::Settlement: field = "the settlement price (m_dSettlementPrice)"; break;
    case EMarginPrice::Last: field = "the last price (m_dLastPrice)"; break;
    case EMarginPrice::CloseAverage: field = "the average price of the closes"; break;
    default: break;
    }
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    std::string account;
    const int level = holdingOnceLevel(*said, position, account);
    QN_LOG_FMT(level,
               "CPositionDetailHelper::calcMargin : holding {0}.{1} of account {2} is margined at {3}, which is unset "
               "(DBL_MAX): false, the margin untouched (set it{4})",
               position.m_strExchangeID, position.m_strInstrumentID, account, field,
               settings ? ", or pass no settings: the last settlement price, else the last price" : "");
}

// A holding of an earlier day whose last settlement price is 0 (the record's default, never set): its position
// profit is its whole value. Says so once per account and instrument.
void noteZeroProfitBase(const CPositionDetail& position)
{
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    std::string account;
    const int level = holdingOnceLevel(*said, position, account);
    QN_LOG_FMT(level,
               "CPositionDetailHelper::refresh : holding {0}.{1} of account {2} is of an earlier day (m_bIsToday "
               "false) with last settlement price (m_dLastSettlementPrice) 0: position profit counted from price 0, "
               "the whole value (set the price on the holding, or m_bIsToday to count from the open price)",
               position.m_strExchangeID, position.m_strInstrumentID, account);
}

}  // namespace

void valuation::noteLastSettlementFromToday(const CPositionDetail& position, const CPriceData& quote)
{
    if (position.m_dLastSettlementPrice != DBL_MAX || quote.m_dPreSettlementPrice != DBL_MAX ||
        position.m_bIsToday || !isUsable(position.m_dSettlementPrice)) {
        return;
    }
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    std::string account;
    const int level = holdingOnceLevel(*said, position, account);
    if (!isUsable(quote.m_dPreClosePrice)) {
        // A futures quote often carries neither: the day's move is lost, and a futures margin is at today's price.
        QN_LOG_FMT(level,
                   "CPositionDetailHelper::refreshByPrice : holding {0}.{1} of account {2} is of an earlier day with "
                   "m_dLastSettlementPrice unset and a quote without m_dPreSettlementPrice or m_dPreClosePrice: the "
                   "last settlement price is taken from today's price {3}, so the position profit is 0 and a futures "
                   "margin is at that price (set m_dLastSettlementPrice first; a futures code's is "
                   "CAccountData::getLastSettlement)",
                   position.m_strExchangeID, position.m_strInstrumentID, account, position.m_dSettlementPrice);
        return;
    }
    QN_LOG_FMT(level,
               "CPositionDetailHelper::refreshByPrice : holding {0}.{1} of account {2} is of an earlier day with "
               "m_dLastSettlementPrice unset and a quote without m_dPreSettlementPrice: the last settlement price is "
               "taken from today's price {3}, so the position profit counts from it, not from the quote's previous "
               "close {4} (set m_dLastSettlementPrice to the previous close first)",
               position.m_strExchangeID, position.m_strInstrumentID, account, position.m_dSettlementPrice,
               quote.m_dPreClosePrice);
}

void valuation::noteZeroCostBase(const CPositionDetail& position)
{
    // Never destroyed: a holding may be valued from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    std::string account;
    const int level = holdingOnceLevel(*said, position, account);
    QN_LOG_FMT(level,
               "CPositionDetailHelper::refreshBase : holding {0}.{1} of account {2} is of an earlier day (m_bIsToday "
               "false) with last settlement price (m_dLastSettlementPrice) 0: position cost and close profit counted "
               "from price 0 (set the price on the holding, or m_bIsToday to count from the open price)",
               position.m_strExchangeID, position.m_strInstrumentID, account);
}

namespace {

// The futures-option test the fee helper makes of the fee record's instrument (for an account's record with an
// instrument): answered from the holding's look-up when the record is of the holding's market and code. The three
// margin steps of a refresh ask it of the same record: the first answer serves them all.
bool feeFtOption(const CPositionDetail& position, const CInstrumentFee& fee, CValuedInstrument& found)
{
    if (found.feeOptionOf == &fee) {
        return found.feeOption;
    }
    const CInstrumentDetail* const instrument = fee.m_instrumentDetail.get();
    bool answer = false;
    if (fee.m_accountInfo && instrument) {
        answer = utils::sameText(instrument->InstrumentID, position.m_strInstrumentID) &&
                         utils::sameText(instrument->ExchangeID, position.m_strExchangeID)
                     ? isFtOptionHolding(position.m_strExchangeID, position.m_strInstrumentID, &found)
                     : CFtOptionDataHelper::isFtOptionInstrument(instrument->ExchangeID, instrument->InstrumentID);
    }
    found.feeOptionOf = &fee;
    found.feeOption = answer;
    return answer;
}

// isFutureMarketOpen of a futures holding, asked once per look-up: the steps of one refresh share the answer.
bool holdingMarketOpen(const CPositionDetail& position, const CInstrumentDetail& instrument, CValuedInstrument* found)
{
    if (found && found->marketOpen >= 0) {
        return found->marketOpen != 0;
    }
    const bool open = isFutureMarketOpen(position.m_accountInfo, position.m_strExchangeID, position.m_strInstrumentID,
                                         instrument, TraderCenter::instance()->getDataCenter());
    if (found) {
        found->marketOpen = open ? 1 : 0;
    }
    return open;
}

// getSettlementPrice, inline for the dynamic valuation.
inline double settlementPriceOf(const CPositionDetail& position)
{
    const int brokerType = position.m_accountInfo ? position.m_accountInfo->m_nBrokerType : 0;
    if (isFutureGroup(brokerType) || isOuterGroup(brokerType)) {
        return position.m_dLastPrice;
    }
    return isUsable(position.m_dSettlementPrice) ? position.m_dSettlementPrice : position.m_dLastPrice;
}

}  // namespace

bool isUseMidRateCalcProfit(int platformId)
{
    return ConfigCollector::instance()->isNeedUseMidRateCalcProfit(platformId);
}

double CPositionDetailHelper::getSettlementPrice(const CPositionDetail& position)
{
    return settlementPriceOf(position);
}

void CPositionDetailHelper::refreshDynamic(CPositionDetail& position, boost::shared_ptr<CInstrumentFee> fee,
                                           boost::shared_ptr<CCalcInfo> settings,
                                           boost::shared_ptr<CInstrumentDetail> instrument)
{
    if (!position.m_accountInfo) {
        return;
    }
    if (instrument) {
        valueDynamic(position, fee, settings, instrument, nullptr);
        return;
    }
    CValuedInstrument found = findInstrument(position.m_strExchangeID, position.m_strInstrumentID, fee);
    if (found.instrument) {
        valueDynamic(position, fee, settings, found.instrument, &found);
    }
}

void CPositionDetailHelper::valueDynamic(CPositionDetail& position, const boost::shared_ptr<CInstrumentFee>& fee,
                                         const boost::shared_ptr<CCalcInfo>& settings,
                                         const boost::shared_ptr<CInstrumentDetail>& instrument,
                                         CValuedInstrument* found)
{
    const std::string& market = position.m_strExchangeID;
    const std::string& code = position.m_strInstrumentID;
    const CAccountInfo& account = *position.m_accountInfo;
    const int brokerType = account.m_nBrokerType;
    const int platformId = account.m_nPlatformId;

    const double price = onHoldingTick(market, code, settlementPriceOf(position), found);
    double multiple = instrument->VolumeMultiple;
    const int64_t volume = position.m_nVolume;
    if (instrument->VolumeMultiple == 0 && volume != 0 && !isConnectHolding(market, found)) {
        noteZeroMultiple(*instrument, "CPositionDetailHelper::refresh :");
    }

    if (isOuterGroup(brokerType)) {
        position.m_dInstrumentValue = multiple * volume * price;
        position.m_dFloatProfit = (position.m_nDirection == ENTRUST_BUY ? price - position.m_dOpenPrice
                                                                        : position.m_dOpenPrice - price) *
                                  volume * multiple;
        position.m_dPositionProfit = position.m_dFloatProfit;
        position.m_dProfitRate = std::fabs(position.m_dOpenCost) > kDoubleTolerance
                                     ? position.m_dFloatProfit / position.m_dOpenCost
                                     : 0.0;
        return;
    }

    const bool ftOption = isFutureGroup(brokerType) && isFtOptionHolding(market, code, found);
    if (isConnectHolding(market, found)) {
        multiple = 1.0;
        position.m_dInstrumentValue = volume * price;
        position.m_dMarketValue = position.m_dInstrumentValue;
        getPositionRate(position);
    } else if (!isFutureGroup(brokerType)) {
        position.m_dInstrumentValue = volume * price * multiple;
    } else {
        if (!holdingMarketOpen(position, *instrument, found)) {
            // A closed market keeps the day's profits; only what was never computed is filled in.
            noteClosedSession(position);
            if (position.m_dFloatProfit == DBL_MAX) position.m_dFloatProfit = 0.0;
            if (position.m_dPositionProfit == DBL_MAX) position.m_dPositionProfit = 0.0;
            if ((absWithin(position.m_dMargin) || position.m_dMargin == DBL_MAX) &&
                marginOf(position, position.m_dMargin, fee, settings, found)) {
                noteZeroLastSettlement(position, *fee, settings, found);
            }
            if (ftOption) {
                refreshFtOptionProfit(position, fee);
            } else {
                position.m_dInstrumentValue = volume * price * multiple;
            }
            return;
        }
        if (ftOption) {
            refreshFtOptionProfit(position, fee);
        } else {
            position.m_dInstrumentValue = volume * price * multiple;
        }
    }

    const bool standardBond = stockTypeOf(market, code, found).isStandardBond();
    const bool moneyFund = isFixedValueFund(market, code, platformId, found);
    const bool stockLike = isStockGroup(brokerType) || brokerType == BROKER_TYPE_NEEQ;
    if (stockLike) {
        if (standardBond) {
            position.m_dInstrumentValue = 0.0;
            position.m_dMarketValue = 0.0;
            position.m_dLastPrice = 0.0;
        } else if (moneyFund) {
            // A money-market fund that is not traded is worth 1 per unit.
            position.m_dInstrumentValue = static_cast<double>(volume);
            position.m_dMarketValue = static_cast<double>(volume);
            position.m_dLastPrice = 1.0;
        } else {
            position.m_dInstrumentValue = volume * position.m_dSettlementPrice * multiple;
            position.m_dMarketValue = volume * price;
        }
    }

    const bool connectAccount = isConnectGroup(brokerType);
    const double profitPrice = connectAccount ? price * position.m_dExchangeRate : price;
    if (__builtin_expect(position.m_dOpenPrice == 0.0, 0) && volume != 0 && price != 0.0 && !standardBond &&
        !moneyFund) {
        noteZeroOpenPrice(position);
    }
    position.m_dFloatProfit = (profitPrice - position.m_dOpenPrice) * volume * multiple;

    if (brokerType == BROKER_TYPE_STOCK_OPTION) {
        const double value = volume * price * multiple * (position.m_nDirection == ENTRUST_BUY ? 1.0 : -1.0);
        position.m_dInstrumentValue = value;
        position.m_dMarketValue = value;
        position.m_dPositionProfit = value - position.m_dOpenCost;
    } else {
        double profitMultiple = multiple;
        if (standardBond) {
            position.m_dInstrumentValue = 0.0;
            profitMultiple = 0.0;
        } else if (ftOption) {
            double marginPrice = price;
            if (ConfigCollector::instance()->isFtOptionMarginUseDealPrice(account.m_strBrokerID)) {
                marginPrice = position.m_bIsToday ? position.m_dOpenPrice : position.m_dLastSettlementPrice;
            }
            CInstrumentFeeHelper::calcExchFtOptionMargin(fee, position.m_nDirection, position.m_nHedgeFlag,
                                                         marginPrice, toFeeVolume(volume), position.m_dMargin,
                                                         false);
            refreshFtOptionProfit(position, fee);
        } else {
            position.m_dInstrumentValue = volume * price * multiple;
        }

        // A holding whose last settlement price was never set (a stock holding built from deals before any
        // quote) counts from its open price, as a today holding does: the unset price would make the profit -inf.
        const bool fromOpen = position.m_bIsToday || position.m_dLastSettlementPrice == DBL_MAX;
        const double base = fromOpen ? position.m_dOpenPrice : position.m_dLastSettlementPrice;
        if ((stockLike || brokerType == BROKER_TYPE_HGT) && volume == 0) {
            position.m_dPositionProfit = -position.m_dOpenCost;
        } else if (connectAccount && volume != 0) {
            position.m_dPositionProfit = position.m_dExchangeRate * position.m_dInstrumentValue - position.m_dOpenCost;
        } else if (moneyFund) {
            position.m_dInstrumentValue = static_cast<double>(volume);
            position.m_dPositionProfit = 0.0;
            position.m_dLastPrice = 1.0;
            position.m_dOpenPrice = 1.0;
        } else {
            position.m_dPositionProfit = (price - base) * volume * profitMultiple;
            if (!fromOpen && volume != 0 && absWithin(base)) {
                noteZeroProfitBase(position);
            }
        }
        if (position.m_nDirection == ENTRUST_SELL) {
            position.m_dPositionProfit = -position.m_dPositionProfit;
            position.m_dFloatProfit = -position.m_dFloatProfit;
        }
    }
    QN_LOG_PF(QN_LOG_DEBUG, "%s, %s, %s, %5.2f", kRefreshDynamic, accountDisplayID(account).c_str(), code.c_str(),
              position.m_dLastPrice);

    if (volume < 1) {
        position.m_dMargin = 0.0;
    } else {
        refreshHoldingMargin(position, instrument, fee, settings, found);
    }
    position.m_dProfitRate = profitRate(position.m_dPositionProfit, position.m_dOpenCost, position.m_dLastPrice,
                                        position.m_dOpenPrice, platformId);
}

void CPositionDetailHelper::refreshHoldingMargin(CPositionDetail& position,
                                                 const boost::shared_ptr<CInstrumentDetail>& instrument,
                                                 const boost::shared_ptr<CInstrumentFee>& fee,
                                                 const boost::shared_ptr<CCalcInfo>& settings,
                                                 CValuedInstrument* found)
{
    const CAccountInfo& account = *position.m_accountInfo;
    if (account.m_nBrokerType != BROKER_TYPE_STOCK_OPTION) {
        if (marginOf(position, position.m_dMargin, fee, settings, found)) {
            noteZeroLastSettlement(position, *fee, settings, found);
        }
        return;
    }
    position.m_dUnderlyingPrice =
        CPriceDataHelper::getLastPrice(kUnderlyingQuotePlatform, instrument->UnderlyingMarket, instrument->UnderlyingCode);
    refreshStockOptionMargins(position, instrument, fee);
}

void CPositionDetailHelper::refreshStockOptionMargins(CPositionDetail& position,
                                                      const boost::shared_ptr<CInstrumentDetail>& option,
                                                      const boost::shared_ptr<CInstrumentFee>& fee)
{
    const CAccountInfo& account = *position.m_accountInfo;
    if (position.m_nSideFlag != '1' ||
        DataHelper::getCommonBrokerAuth(account.m_nPlatformId, std::atoi(account.m_strBrokerID.c_str()),
                                        KP_CONFIG_NOT_CALC_MARGIN)) {
        return;
    }
    if (position.m_dOptionMargin == DBL_MAX) {
        position.m_dOptionMargin = StockOptionFeeDataHelper::calcMargin(
            toFeeVolume(saturatingSub(position.m_nVolume, position.m_nCoveredVolume)), fee);
    }
    const int method = ConfigCollector::instance()->getMarginCalcMethod(account.m_nPlatformId);
    if (method == 0 || method == 3) {
        StockOptionFeeDataHelper::calcPositionDetailRealMargin(position, option, fee);
    }
}

bool CPositionDetailHelper::calcMargin(const CPositionDetail& position, double& margin,
                                       boost::shared_ptr<CInstrumentFee> fee, boost::shared_ptr<CCalcInfo> settings)
{
    // Called directly the holding's own last settlement price is read, never the store's: 0 is said as in a refresh.
    const bool priced = marginOf(position, margin, fee, settings, nullptr);
    if (priced) {
        noteZeroLastSettlement(position, *fee, settings, nullptr, "CPositionDetailHelper::calcMargin");
    } else if (fee) {
        noteUnsetMarginPrice(position, *fee, settings);
    }
    return priced;
}

bool CPositionDetailHelper::marginOf(const CPositionDetail& position, double& margin,
                                     const boost::shared_ptr<CInstrumentFee>& fee,
                                     const boost::shared_ptr<CCalcInfo>& settings, CValuedInstrument* found)
{
    if (!fee) {
        return false;
    }
    const CMarginPrice rule = marginPriceOf(position, *fee, settings.get(), found);
    const double marginPrice = rule.price;
    const int volume = toFeeVolume(position.m_nVolume);
    if (rule.from == EMarginPrice::Gold) {
        return CGoldInstrumentFeeHelper::calcMargin(fee, position.m_nDirection, position.m_nHedgeFlag, marginPrice,
                                                    volume, margin);
    }
    if (rule.from == EMarginPrice::StockRate) {
        return CInstrumentFeeHelper::calcMargin(fee, position.m_nDirection, position.m_nHedgeFlag, marginPrice, volume,
                                                margin);
    }
    // An unset margin price would give a margin of DBL_MAX size or infinity.
    if (marginPrice == DBL_MAX || !std::isfinite(marginPrice)) {
        return false;
    }
    if (!found) {
        return CInstrumentFeeHelper::calcMargin(fee, position.m_nDirection, position.m_nHedgeFlag, marginPrice,
                                                volume, margin);
    }
    const bool ftOption = feeFtOption(position, *fee, *found);
    if (ftOption) {
        return CInstrumentFeeHelper::calcMargin(fee, position.m_nDirection, position.m_nHedgeFlag, marginPrice,
                                                volume, margin, true);
    }
    // From the rates, the margin is a function of these arguments and of the fee record, which the refresh does
    // not change: asked again with the same ones, it is the one already computed. Only while the fee helper's
    // DEBUG lines are off, so that every step still writes its line when they are on.
    CValuedInstrument::CMarginAsked& asked = found->lastMargin;
    std::uint64_t priceBits = 0;
    std::memcpy(&priceBits, &marginPrice, sizeof priceBits);
    if (asked.fee == fee.get() && asked.priceBits == priceBits && asked.volume == volume &&
        asked.direction == position.m_nDirection && asked.hedgeFlag == position.m_nHedgeFlag &&
        !qnlog::isStdLogOn(QN_LOG_DEBUG)) {
        if (asked.result) {
            margin = asked.margin;
        }
        return asked.result;
    }
    const bool result = CInstrumentFeeHelper::calcMargin(fee, position.m_nDirection, position.m_nHedgeFlag,
                                                         marginPrice, volume, margin, false);
    asked.fee = fee.get();
    asked.priceBits = priceBits;
    asked.volume = volume;
    asked.direction = position.m_nDirection;
    asked.hedgeFlag = position.m_nHedgeFlag;
    asked.result = result;
    asked.margin = result ? margin : 0.0;
    return result;
}

bool CPositionDetailHelper::calcCommission(const CPositionDetail& position, double& commission,
                                           boost::shared_ptr<CInstrumentFee> fee)
{
    if (!fee) {
        return false;
    }
    if (!position.m_bIsToday) {
        return true;
    }
    return CInstrumentFeeHelper::calcCommission(fee, position.m_nDirection, OFFSET_FLAG_OPEN, position.m_nHedgeFlag,
                                                position.m_dOpenPrice, toFeeVolume(position.m_nVolume), commission);
}

bool CPositionDetailHelper::calcExchMargin(const CPositionDetail& position, double& exchangeMargin,
                                           boost::shared_ptr<CInstrumentFee> fee)
{
    if (!fee) {
        return false;
    }
    return CInstrumentFeeHelper::calcExchMargin(fee, position.m_nDirection, position.m_nHedgeFlag,
                                                position.m_dOpenPrice, toFeeVolume(position.m_nVolume),
                                                exchangeMargin);
}

void CPositionDetailHelper::refreshFtOptionProfit(CPositionDetail& position,
                                                  const boost::shared_ptr<CInstrumentFee>& fee)
{
    valueFtOption(position.m_accountInfo, position.m_strExchangeID, position.m_strInstrumentID, fee,
                  position.m_nVolume, position.m_nDirection, position.m_dLastPrice, position.m_dRoyalty,
                  position.m_dInstrumentValue, position.m_dRealHoldMargin);
}

bool valuation::isFutureMarketOpen(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                   const std::string& code, const CInstrumentDetail& instrument,
                                   const boost::shared_ptr<IDataCenter>& dataCenter)
{
    if (!dataCenter) {
        return instrument.NightTrading;
    }
    const bool open = dataCenter->getMarketTradeDay("SF") == dataCenter->getMarketTradeDay("IF") ||
                      instrument.NightTrading;
    if (!open) {
        return false;
    }
    const boost::shared_ptr<CAccountData> store =
        account ? dataCenter->getAccount(account->getKey()) : boost::shared_ptr<CAccountData>();
    const boost::shared_ptr<CExchangeStatus> status =
        store ? store->getExchangeStatus(market, code) : boost::shared_ptr<CExchangeStatus>();
    return !(status && status->Status == kExchangeClosed);
}

void valuation::valueFtOption(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code, const boost::shared_ptr<CInstrumentFee>& fee, int64_t volume,
                              int direction, double price, double& royalty, double& value, double& realHoldMargin)
{
    const boost::shared_ptr<CInstrumentDetail> instrument = CInstrumentDetailHelper::getInstrument(market, code, fee);
    if (!instrument) {
        return;
    }
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const bool cffex = isZhongjinFuture(market);

    const boost::shared_ptr<CPriceData> quote =
        primitive ? primitive->getPriceData(kFutureQuotePlatform, market, code) : boost::shared_ptr<CPriceData>();
    // During the commodity exchanges' night trading hours a CFFEX option is still at its day's settlement.
    const bool useSettlement = quote && quote->m_dSettlementPrice != DBL_MAX && quote->m_dSettlementPrice > 1e-5 &&
                               cffex && dataCenter &&
                               dataCenter->getMarketTradeDay("IF") != dataCenter->getMarketTradeDay("SF");
    const double premiumPrice = useSettlement ? quote->m_dSettlementPrice : price;
    royalty = volume * premiumPrice * instrument->VolumeMultiple * (direction == ENTRUST_BUY ? 1.0 : -1.0);
    value = std::fabs(royalty);

    const std::string underlying = CFtOptionDataHelper::getFtObjInstrumentFromOption(code);
    if (underlying.empty()) {
        return;
    }
    double underlyingPrice = 0.0;
    double underlyingMultiple = 1.0;
    if (cffex) {
        const boost::shared_ptr<CPriceData> index =
            primitive ? primitive->getPriceData(kStockQuotePlatform, "SH", underlying) : boost::shared_ptr<CPriceData>();
        if (index && index->m_dLastPrice != DBL_MAX) {
            underlyingPrice = index->m_dLastPrice;
        }
        underlyingMultiple = instrument->VolumeMultiple;
    } else {
        underlyingPrice = CPriceDataHelper::getLastPrice(account ? account->m_nPlatformId : 0, market, underlying);
        const boost::shared_ptr<CInstrumentDetail> future =
            dataCenter ? dataCenter->getInstrument(market, underlying) : boost::shared_ptr<CInstrumentDetail>();
        underlyingMultiple = future ? future->VolumeMultiple : 1.0;
        if (!future && isUsable(underlyingPrice)) {
            // Never destroyed: a holding may be valued from a static destructor at exit.
            static CLogOnceKeys* const said = new CLogOnceKeys(4096);
            QN_LOG_FMT(said->onceLevel(joinKeyParts({market, underlying}), "refreshFtOptionProfit :", "instruments"),
                       "refreshFtOptionProfit : the underlying future {0}.{1} of option {2} is not in the data "
                       "center: the intrinsic value (m_dRealHoldMargin) counts multiple 1 (list the future under the "
                       "option's market)",
                       market, underlying, code);
        }
    }
    if (isUsable(underlyingPrice)) {
        const bool call = CFtOptionDataHelper::isCallOption(code);
        const double strike = CFtOptionDataHelper::getFtOptionExecPrice(code, call);
        realHoldMargin = (call ? underlyingPrice - strike : strike - underlyingPrice) * volume * underlyingMultiple;
    }
    QN_LOG_BF(QN_LOG_DEBUG, "account %1% instr %2% price %3% m_dRealHoldMargin %4% m_dRoyalty %5%",
              account ? account->m_strAccountID : std::string(), code, underlyingPrice, realHoldMargin, royalty);
}

void CPositionDetailHelper::getPositionRate(CPositionDetail& position)
{
    const boost::shared_ptr<CAccountInfo>& account = position.m_accountInfo;
    if (!account) {
        return;
    }
    connectPositionRate(account, false, position.m_dExchangeRate);
}

void CPositionDetailHelper::getPositionRate(boost::shared_ptr<CPositionDetail> position)
{
    if (position) {
        getPositionRate(*position);
    }
}

}  // namespace qnservice
