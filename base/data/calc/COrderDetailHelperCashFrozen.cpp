// Cash and fees that live orders of the cash markets hold back: stocks, funds, bonds and repos, the gold
// exchange, Hong Kong connect and stock options.
#include "calc/COrderDetailHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "calc/CGoldInstrumentFeeHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "record/NumberHelper.h"
#include "record/ValueSets.h"
#include "records/OrderRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// Prices what an order holds back as two separate figures: a margin part (principal, premium or
// deposit) and a commission part (fees). The methods here keep no state between calls; the result
// follows from the arguments, the fee records and the platform configuration. The class of the
// rate record picks the overload. Stock orders run through a chain of instrument, offset and
// price-type tests in which the first match answers, so the order of those tests is part of the
// result. The connects convert to the account's currency before applying rates, while gold and
// option orders take their figures from an instrument fee record.
const int kBuy = OFFSET_FLAG_OPEN;
const int kSell = OFFSET_FLAG_CLOSE;
// Allotment of shares is paid with this offset flag.
const int kAllotmentOffset = 'C';
// Repos are traded in lots of 100 money units per unit.
const double kRepoUnitAmount = 100.0;
// Commission minimums of the gold exchange and of split orders apply to groups of 100 units.
const int64_t kUnitsPerGroup = 100;
const double kGoldDelMidFactor = 1.05;
// Compared with the order's operation type. The 59 in the price-type lists above belongs to a
// different field.
const int kExerciseOperation = 59;
const char* const kSplitFrozenGroup = "splitfrozenpts";
const char* const kGoldExchange = "SHGE";

// True as soon as one of the types matches; an empty list gives false.
bool isTypedStockOf(std::initializer_list<int> types, const std::string& market, const std::string& code)
{
    for (const int type : types) {
        if (isTypedStock(type, market, code, std::string())) {
            return true;
        }
    }
    return false;
}

// A rate argument counts when it is neither 0 nor unset.
bool isSetRate(double rate)
{
    // DBL_MAX is the unset mark and is matched exactly. NaN fails the first comparison, so it
    // counts as unset too, while a negative rate counts as set.
    return std::fabs(rate) > kDoubleTolerance && rate != DBL_MAX;
}

// An exchange rate that converts: an unset (DBL_MAX) or non-finite one would make the frozen amount infinite.
bool isUsableExchangeRate(double rate)
{
    // DBL_MAX is itself finite, so isfinite alone would let it through. A rate of 0 passes: the
    // margin is then 0, but the connect commission still falls back to its minimum.
    return rate != DBL_MAX && std::isfinite(rate);
}

// Groups of 100 units that a commission minimum applies to: (v + 1) / 100, truncated.
int64_t unitGroups(int volume)
{
    // The added 1 lets 99 units count as a full group: 99 and 198 give 1, 199 gives 2, and 0 to 98
    // give 0. Widening first keeps the addition from overflowing at the largest int.
    return (static_cast<int64_t>(volume) + 1) / kUnitsPerGroup;
}

// Transfer fee of a gold sell, charged per batch of m_dMinTransFee units. A batch size of 0 or below is taken as
// 1 (every unit a batch), never a division by zero.
double goldSellFees(int volume, double price, const CStkExchangeRateLimit& rates)
{
    const int64_t v = volume;
    const int64_t batch = rates.m_dMinTransFee > 0 ? rates.m_dMinTransFee : 1;
    // The larger of the grouped minimum and the proportional commission applies, never their sum.
    const double commission = std::max(static_cast<double>(unitGroups(volume)) * rates.m_dMinCommission,
                                       static_cast<double>(v) * rates.m_dCommissionRate * price);
    // Rounds up to whole batches: with a batch of 100, 200 units give 199 / 100 + 1 = 2 and 201
    // units give 3.
    const double batches = static_cast<double>((v - 1) / batch + 1);
    return commission + batches * rates.m_dTransFee + static_cast<double>(v) * rates.m_dBidStampTax * price;
}

// The price plays no part, because a repo unit stands for a fixed amount. Ten units are 1000 of
// money; at a rate of 0.0001 that is 0.1, so a minimum of 1 would be charged instead.
double repoCommission(int volume, const CStkExchangeRateLimit& rates)
{
    return std::max(volume * kRepoUnitAmount * rates.m_dCommissionRate, rates.m_dMinCommission);
}

}  // namespace

// ---- Stocks ------------------------------------------------------------------------------------------------

double COrderDetailHelper::calcFrozenMargin(int volume, boost::shared_ptr<CStkExchangeRateLimit> rates,
                                            double price, EOffset_Flag_Type offsetFlag,
                                            EBrokerPriceType brokerPriceType, const std::string& market,
                                            const std::string& code, EEntrustTypes entrustType, double rate)
{
    // Rates may be null here: only price type 114 and the gold sell read them, and both test the
    // pointer first. Using a double keeps the products below out of int arithmetic.
    const double v = volume;
    bool classified = false;
    if (isLoanRepurchaseImpawn(market, code)) {
        // A repo seller lends the money.
        if (offsetFlag == kSell) {
            return v * kRepoUnitAmount;
        }
        if (offsetFlag == kBuy) {
            return 0.0;
        }
        // A repo with some other offset flag skips the subscription and allotment tests and is
        // decided by its price type.
        classified = true;
    }
    if (!classified) {
        if (isTypedStockOf({BASE_STOCK_SH_SUBSCRIPTION, BASE_STOCK_SZ_SUBSCRIPTION,
                            BASE_STOCK_TECH_BOARD_SUBSCRIPTION},
                           market, code)) {
            return 0.0;
        }
        // Both conditions are needed: the flag alone does not make an order an allotment, and an
        // allotment code with another flag goes on to the price-type rules.
        if (isAllotMentOfShares(market, code) && offsetFlag == kAllotmentOffset) {
            return v * price;
        }
    }

    // From here the price type decides. These tests must stay ahead of the plain buy rule near the
    // end, which would otherwise freeze volume times price for a buy of these types.
    const int type = brokerPriceType;
    if (type == 55) {
        return offsetFlag == kSell ? v * kRepoUnitAmount : 0.0;
    }
    // The list stops at 151 and the range starts at 153 because 152 is priced further down,
    // together with 145 to 147.
    if (isOneOf(type, {58, 59, 62, 63, 64, 65, 81, 90, 107, 118, 144, 149, 151}) || inRanges(type, {{153, 163}})) {
        return 0.0;
    }
    if (type == 61) {
        return v * kRepoUnitAmount;
    }
    if (type == 79) {
        return offsetFlag == kBuy ? v : 0.0;
    }
    // The price is not used: a buy of 250 units freezes 2.5.
    if (type == 112) {
        return offsetFlag == kBuy ? v / 100.0 : 0.0;
    }
    if (type == 114) {
        return offsetFlag == kBuy && rates ? static_cast<double>(rates->m_nUnitFactor) * v * price : 0.0;
    }
    // The rate scales the fixed unit amount only when it is set: 10 units freeze 1000 without a
    // rate and 500 at a rate of 0.5. Either side of the order freezes it.
    if (isOneOf(type, {145, 146, 147, 152})) {
        return isSetRate(rate) ? v * kRepoUnitAmount * rate : v * kRepoUnitAmount;
    }
    if (type == 183) {
        return v * price;
    }
    if (offsetFlag == kBuy) {
        return entrustType == ENTRUST_TYPE_FINANCING ? 0.0 : v * price;
    }
    // A gold sell brings in no principal to hold, so only its fees are frozen.
    if (offsetFlag == kSell && isGoldMarket(market) && rates) {
        return goldSellFees(volume, price, *rates);
    }
    return 0.0;
}

// Returns the fee part for the same order that calcFrozenMargin prices. The tests resemble those
// of the margin but are ordered differently, so a change to one chain does not carry over to the
// other.
double COrderDetailHelper::calcFrozenCommission(int volume, boost::shared_ptr<CStkExchangeRateLimit> rates,
                                                double price, EOffset_Flag_Type offsetFlag,
                                                EBrokerPriceType brokerPriceType, const std::string& market,
                                                const std::string& code, int platformId, EEntrustTypes entrustType)
{
    // Without this test a volume of 0 would still be charged the minimum commission.
    if (!rates || volume == 0) {
        return 0.0;
    }
    const int type = brokerPriceType;
    // Tested before the repo check, so these types pay nothing even on a repo code. The types
    // listed further down come after it, and a repo sell of one of those is charged.
    if (inRanges(type, {{61, 65}}) || type == 107 || type == 118 || inRanges(type, {{144, 163}})) {
        return 0.0;
    }
    bool classified = false;
    if (isLoanRepurchaseImpawn(market, code)) {
        if (offsetFlag == kSell) {
            return repoCommission(volume, *rates);
        }
        if (offsetFlag == kBuy) {
            return 0.0;
        }
        classified = true;
    }
    if (!classified
        && isTypedStockOf({BASE_STOCK_SH_SUBSCRIPTION, BASE_STOCK_REIT_SUBSCRIPTION, BASE_STOCK_SZ_SUBSCRIPTION,
                           BASE_STOCK_TECH_BOARD_SUBSCRIPTION},
                          market, code)) {
        return 0.0;
    }
    // Where the platform check answers false, a financing order goes on and is charged like any
    // other. Repo codes bought or sold have already returned above.
    if (DataHelper::isNeedCalculatorAvailablebyComssion(platformId) && entrustType == ENTRUST_TYPE_FINANCING) {
        return 0.0;
    }

    if (type == 55) {
        return offsetFlag == kSell ? repoCommission(volume, *rates) : 0.0;
    }
    if (isOneOf(type, {58, 59, 79, 81, 90, 112})) {
        return 0.0;
    }
    const double amount = static_cast<double>(volume) * price;
    if (offsetFlag == kBuy) {
        // Platforms that split orders charge the minimum once per group of 100 units.
        const double groups = ConfigCollector::instance()->isSomePt(kSplitFrozenGroup, platformId)
            ? static_cast<double>(unitGroups(volume))
            : 1.0;
        // Groups scale both minimums but not the proportional parts. For 300 units at 10, a
        // commission rate of 0.001 gives 3; with a minimum of 5 the commission is 15 on a
        // splitting platform (3 groups) and 5 elsewhere. The stamp tax has no minimum.
        return std::max(groups * rates->m_dMinCommission, amount * rates->m_dCommissionRate)
            + std::max(amount * rates->m_dTransFee, rates->m_dMinTransFee * groups) + amount * rates->m_dBidStampTax;
    }
    if (offsetFlag == kSell && market == kGoldExchange) {
        return goldSellFees(volume, price, *rates);
    }
    return 0.0;
}

// ---- Hong Kong connect -------------------------------------------------------------------------------------

double COrderDetailHelper::calcFrozenMargin(int volume, boost::shared_ptr<CCustomHGTExchangeRateLimit> rates,
                                            double price, EOffset_Flag_Type offsetFlag,
                                            EBrokerPriceType /*brokerPriceType*/, const std::string& /*market*/,
                                            const std::string& /*code*/, EEntrustTypes entrustType,
                                            double exchangeRate)
{
    // The rate record is only checked for presence; the amount needs nothing from it but the
    // exchange rate passed in.
    if (!rates || offsetFlag != kBuy || entrustType == ENTRUST_TYPE_FINANCING || !isUsableExchangeRate(exchangeRate)) {
        return 0.0;
    }
    return static_cast<double>(volume) * price * exchangeRate;
}

double COrderDetailHelper::calcFrozenCommission(int volume, boost::shared_ptr<CCustomHGTExchangeRateLimit> rates,
                                                double price, EOffset_Flag_Type offsetFlag,
                                                EBrokerPriceType /*brokerPriceType*/,
                                                const std::string& /*market*/, const std::string& /*code*/,
                                                double exchangeRate)
{
    if (!rates || volume == 0 || offsetFlag != kBuy || !isUsableExchangeRate(exchangeRate)) {
        return 0.0;
    }
    const double amount = static_cast<double>(volume) * price * exchangeRate;
    // The minimum is compared with the converted amount, so it has to be in the account's
    // currency. With 1000 units at 20 and an exchange rate of 0.9 the amount is 18000; at 0.001
    // the commission is 18, and a minimum of 20 would win.
    const double commission = std::max(amount * rates->m_dCommissionRate, rates->m_dMinCommission);
    return (rates->m_dBidStampTax + rates->m_dBidRate1 + rates->m_dBidRate2) * amount + commission
        + price * rates->m_dTransactionLevy * exchangeRate * volume;
}

// Shenzhen connect: a buy freezes its converted amount whatever the rates or the entrust type.
double COrderDetailHelper::calcFrozenMargin(int volume, boost::shared_ptr<CCustomSgtExchangeRateLimit> /*rates*/,
                                            double price, EOffset_Flag_Type offsetFlag,
                                            EBrokerPriceType /*brokerPriceType*/, const std::string& /*market*/,
                                            const std::string& /*code*/, EEntrustTypes /*entrustType*/,
                                            double exchangeRate)
{
    if (offsetFlag != kBuy || !isUsableExchangeRate(exchangeRate)) {
        return 0.0;
    }
    return static_cast<double>(volume) * price * exchangeRate;
}

// The Shenzhen connect freezes the same items as the Shanghai one.
double COrderDetailHelper::calcFrozenCommission(int volume, boost::shared_ptr<CCustomSgtExchangeRateLimit> rates,
                                                double price, EOffset_Flag_Type offsetFlag,
                                                EBrokerPriceType brokerPriceType, const std::string& market,
                                                const std::string& code, double exchangeRate)
{
    // The explicit conversion selects the other overload. Passing the pointer unchanged would
    // match this method again and recurse without end.
    return calcFrozenCommission(volume, boost::shared_ptr<CCustomHGTExchangeRateLimit>(rates), price, offsetFlag,
                                brokerPriceType, market, code, exchangeRate);
}

// ---- Gold --------------------------------------------------------------------------------------------------

double COrderDetailHelper::calcGoldFrozenMargin(int volume, double price, EOffset_Flag_Type offsetFlag,
                                                const std::string& /*market*/, boost::shared_ptr<CInstrumentFee> fee)
{
    if (offsetFlag != kBuy) {
        return 0.0;
    }
    // The speculation rate is used whatever the order's own hedge flag, which this method does not
    // receive.
    const boost::shared_ptr<CMarginRateDetail> rates =
        CGoldInstrumentFeeHelper::getMarginRate(fee, HEDGE_FLAG_SPECULATION);
    // An unset rate freezes nothing rather than an infinite amount.
    if (!rates || !fee->m_instrumentDetail || rates->m_dLongMarginRatioByMoney == DBL_MAX) {
        return 0.0;
    }
    // Two lots at 400 with a ratio of 0.1 and a multiplier of 1000 freeze 80000.
    return static_cast<double>(volume) * price * rates->m_dLongMarginRatioByMoney
        * fee->m_instrumentDetail->VolumeMultiple;
}

double COrderDetailHelper::calcGoldDelMidFrozenMargin(int volume, double price, EOffset_Flag_Type offsetFlag,
                                                      boost::shared_ptr<CInstrumentFee> fee,
                                                      EBrokerPriceType priceType, const EHedge_Flag_Type& hedgeFlag)
{
    const boost::shared_ptr<CMarginRateDetail> rates = CGoldInstrumentFeeHelper::getMarginRate(fee, hedgeFlag);
    // The fee record is read only once rates were found, so this relies on getMarginRate giving
    // null when there is no fee record.
    if (!rates || offsetFlag != kBuy || !fee->m_goldContractUnit) {
        return 0.0;
    }
    const double units = static_cast<double>(volume) * price * fee->m_goldContractUnit->m_nContractUnit;
    // The two types use different sides and formulas. With ratios of 0.1, type 113 freezes 1.05 -
    // 0.1 = 0.95 of the contract value and type 114 freezes 1.1 * 1.05 = 1.155 of it. An unset
    // ratio freezes 0.
    switch (static_cast<int>(priceType)) {
    case 113:
        return rates->m_dLongMarginRatioByMoney == DBL_MAX
            ? 0.0
            : units * (kGoldDelMidFactor - rates->m_dLongMarginRatioByMoney);
    case 114:
        return rates->m_dShortMarginRatioByMoney == DBL_MAX
            ? 0.0
            : units * (rates->m_dShortMarginRatioByMoney + 1.0) * kGoldDelMidFactor;
    default:
        return 0.0;
    }
}

// ---- Stock options -----------------------------------------------------------------------------------------

double COrderDetailHelper::calcFrozenMargin_StockOption(int volume, const boost::shared_ptr<COrderDetail>& order,
                                                        const boost::shared_ptr<CInstrumentFee>& fee)
{
    if (!order) {
        return 0.0;
    }
    const int operation = order->m_nOperationType;
    // Must come before the direction test, since an exercise is priced by calcExec and not as a
    // premium.
    if (operation == kExerciseOperation) {
        // Exercising a call pays for the underlying; a put delivers it.
        const std::string& name = order->m_strInstrumentName;
        // The search compares bytes, so this source and the instrument names must share an
        // encoding. A name with neither mark is handled as a put.
        const bool call = name.find("购") != std::string::npos || name.find('C') != std::string::npos;
        return call ? StockOptionFeeDataHelper::calcExec(volume, fee) : 0.0;
    }
    if (isOneOf(operation, {60, 61, 65})) {
        return 0.0;
    }
    // Only a buy that does not close a position pays a premium, taken at the limit price. Sells
    // and closing buys freeze 0 in this method.
    if (order->m_nDirection == ENTRUST_BUY && order->m_nOffsetFlag != OFFSET_FLAG_CLOSE) {
        return StockOptionFeeDataHelper::calcPremium(order->m_dLimitPrice, volume, fee);
    }
    return 0.0;
}

}  // namespace qnservice
