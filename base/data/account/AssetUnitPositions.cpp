// Position details and statistics of the account view of a portfolio.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include <boost/make_shared.hpp>

#include "account/AssetUnitHelper.h"
#include "records/FeeRecords.h"
#include "records/InterBankRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {
namespace CAssetUnitHelper {
namespace {

// Values of the account's m_nBrokerType that updatePositionDetailByStatic tells apart. A type not
// listed here is handled by the stock builder, so a new broker type needs a constant and a case of
// its own only when that builder does not suit it.
const int kBrokerFuture = 1;
const int kBrokerGold = 4;
const int kBrokerFutureOption = 5;
const int kBrokerOuterA = 1001;
const int kBrokerOuterB = 1002;
const int kBrokerInterBank = 15002;
// Position costs no larger than this in size count as zero when the future builder forms its
// ratio.
const double kEpsilon = 1e-5;
// Pledged government-loan repos are valued at their face value per unit, whatever they trade at.
const double kRepurchaseValuationPrice = 100.0;

// Members that the statistics and the detail share by meaning, copied one to one. The first further text (the
// shareholder account) belongs to the identity and is copied with it.
const std::pair<std::string CPositionStatics::*, std::string CPositionDetail::*> kFurtherTexts[] = {
    {&CPositionStatics::m_strExpireDate, &CPositionDetail::m_strExpireDate},  // the second further text
    {&CPositionStatics::m_strRemark, &CPositionDetail::m_strRemark},
};
// A pair added to this or a neighbouring table reaches the stock, future and gold details through
// copyHolding. The outer-market and futures-option builders do not use the tables, so they would
// need their own assignment.
const std::pair<int CPositionStatics::*, int CPositionDetail::*> kFurtherInts[] = {
    {&CPositionStatics::m_nSideFlag, &CPositionDetail::m_nSideFlag},
    {&CPositionStatics::m_nCoveredVolume, &CPositionDetail::m_nCoveredVolume},
    {&CPositionStatics::m_nAttribute, &CPositionDetail::m_nAttribute},
};
// The numeric m_nSecuAccount travels here, while the text m_strSecuAccount goes with the identity;
// builders that skip the tables therefore carry over the text alone.
const std::pair<int64_t CPositionStatics::*, int64_t CPositionDetail::*> kFurtherLongs[] = {
    {&CPositionStatics::m_nSecuAccount, &CPositionDetail::m_nSecuAccount},
    {&CPositionStatics::m_nCloseVolume, &CPositionDetail::m_nCloseVolume},
    {&CPositionStatics::m_nTodayOpenVolume, &CPositionDetail::m_nTodayOpenVolume},
};
// None of these amounts is recalculated by a builder, so they reach the detail exactly as the
// statistics held them. Figures that a new quote or an instrument can change are assigned one by
// one in copyHolding instead.
const std::pair<double CPositionStatics::*, double CPositionDetail::*> kFurtherAmounts[] = {
    {&CPositionStatics::m_dProfitRate, &CPositionDetail::m_dProfitRate},
    {&CPositionStatics::m_dStockCost, &CPositionDetail::m_dStockCost},
    {&CPositionStatics::m_dExchangeRate, &CPositionDetail::m_dExchangeRate},
    {&CPositionStatics::m_dRealHoldMargin, &CPositionDetail::m_dRealHoldMargin},
    {&CPositionStatics::m_dRoyalty, &CPositionDetail::m_dRoyalty},
    {&CPositionStatics::m_dUnderlyingPrice, &CPositionDetail::m_dUnderlyingPrice},
    {&CPositionStatics::m_dOptionMargin, &CPositionDetail::m_dOptionMargin},
    {&CPositionStatics::m_dTotalCost, &CPositionDetail::m_dTotalCost},
    {&CPositionStatics::m_dSingleCost, &CPositionDetail::m_dSingleCost},
    {&CPositionStatics::m_dCommission, &CPositionDetail::m_dCommission},
    {&CPositionStatics::m_dFrozenMargin, &CPositionDetail::m_dFrozenMargin},
    {&CPositionStatics::m_dFrozenCommission, &CPositionDetail::m_dFrozenCommission},
    {&CPositionStatics::m_dInterest, &CPositionDetail::m_dInterest},
    {&CPositionStatics::m_dExchangeMargin, &CPositionDetail::m_dExchangeMargin},
    {&CPositionStatics::m_dCostPrice, &CPositionDetail::m_dCostPrice},
    {&CPositionStatics::m_dPledgeAmount, &CPositionDetail::m_dPledgeAmount},
    {&CPositionStatics::m_dPreMarketValue, &CPositionDetail::m_dPreMarketValue},
    {&CPositionStatics::m_dCloseProfit, &CPositionDetail::m_dCloseProfit},
};

// T and N are deduced from the table, so one function serves texts, ints, longs and doubles. Both
// members of a pair must have exactly the same type, which makes a mismatched pair a compile error
// rather than a silent conversion.
template <class T, std::size_t N>
void copyMembers(const std::pair<T CPositionStatics::*, T CPositionDetail::*> (&table)[N],
                 const CPositionStatics& from, CPositionDetail& to)
{
    for (const auto& member : table) {
        // The dot binds tighter than the member-pointer operator, so this reads as
        // to.*(member.second) = from.*(member.first).
        to.*member.second = from.*member.first;
    }
}

// The primitive's last price of the instrument for the view account; false without one.
bool findLastPrice(const CAccountData& store, const std::string& market, const std::string& code, double& price)
{
    // The price argument is written on success only. Callers rely on this to keep the statistics'
    // last price when there is no account, primitive or quote.
    const boost::shared_ptr<CAccountInfo> account = store.getAccountInfo();
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    if (!account || !primitive) {
        return false;
    }
    const boost::shared_ptr<CPriceData> quote = primitive->getPriceData(account->m_nPlatformId, market, code);
    // DBL_MAX marks a price that is not set; letting it through would turn every value derived
    // from it into a huge number. A last price of 0 does count as a price.
    if (!quote || quote->m_dLastPrice == DBL_MAX) {
        return false;
    }
    price = quote->m_dLastPrice;
    return true;
}

// The instrument of the view account's fee record, or empty; the formulas with the volume multiple need it.
boost::shared_ptr<CInstrumentDetail> findInstrument(const CAccountData& store, const std::string& market,
                                                    const std::string& code)
{
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    if (!feeCenter) {
        return boost::shared_ptr<CInstrumentDetail>();
    }
    const boost::shared_ptr<CInstrumentFee> fee = feeCenter->getInstrumentFee(store.getAccountInfo(), market, code);
    // A missing fee record and a fee record without an instrument both come back as an empty
    // pointer, so callers have one test to make before they use VolumeMultiple.
    return fee ? fee->m_instrumentDetail : boost::shared_ptr<CInstrumentDetail>();
}

// Turns the store's "no settlement price" mark, DBL_MAX, into 0 so that it never lands in a
// detail. For futures markets getLastSettlement looks in the store's own settlement map first and
// then in the fee record's instrument.
double settlementPriceOf(CAccountData& store, const std::string& market, const std::string& code)
{
    const double price = store.getLastSettlement(market, code);
    return price == DBL_MAX ? 0.0 : price;
}

// Whether the futures trade day ("IF") differs from the stock trade day ("SH"); false without a data center,
// since nothing then tells the days apart.
bool futuresTradeDayDiffers()
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter && dataCenter->getMarketTradeDay("IF") != dataCenter->getMarketTradeDay("SH");
}

// Market value of the held volume at the price, and the position profit against the cost.
void valueAt(CPositionDetail& detail, double price)
{
    // Needs m_nVolume and m_dPositionCost to be filled in already, and writes the market value
    // first because the profit is taken from it. 200 units at 10.5 against a cost of 2000 give a
    // value of 2100 and a profit of 100. Neither the volume multiple nor the direction enters
    // here.
    detail.m_dMarketValue = static_cast<double>(detail.m_nVolume) * price;
    detail.m_dPositionProfit = detail.m_dMarketValue - detail.m_dPositionCost;
}

const char* todayText(bool today)
{
    return today ? "1" : "0";
}

// The account pointer is shared with the statistics, not cloned. The stock and gold builders pass
// false for withProduct and so leave the product id as the detail was constructed.
void copyIdentity(const CPFPositionStatics& statics, CPositionDetail& detail, bool withProduct)
{
    detail.m_accountInfo = statics.m_accountInfo;
    detail.m_strExchangeID = statics.m_strExchangeID;
    detail.m_strExchangeName = statics.m_strExchangeName;
    detail.m_strInstrumentID = statics.m_strInstrumentID;
    detail.m_strInstrumentName = statics.m_strInstrumentName;
    detail.m_nDirection = statics.m_nDirection;
    detail.m_nHedgeFlag = statics.m_nHedgeFlag;
    detail.m_strSecuAccount = statics.m_strSecuAccount;
    if (withProduct) {
        detail.m_strProductID = statics.m_strProductID;
    }
}

// What the stock builder takes over from the statistics; the other builders start from it or from a part of it.
void copyHolding(const CPFPositionStatics& statics, CPositionDetail& detail)
{
    // Only a starting value: the future builder overwrites it afterwards with the flag of the
    // statistics, so that assignment has to stay behind the call to copyHolding.
    detail.m_bIsToday = true;
    detail.m_nVolume = statics.m_nVolume;
    copyMembers(kFurtherTexts, statics, detail);
    copyMembers(kFurtherInts, statics, detail);
    copyMembers(kFurtherLongs, statics, detail);
    copyMembers(kFurtherAmounts, statics, detail);
    detail.m_strTradeDate = statics.m_strTradeDay;
    detail.m_dPositionCost = statics.m_dPositionCost;
    // The open cost starts out as the position cost. The future and gold builders replace it once
    // they find an instrument whose volume multiple they can use.
    detail.m_dOpenCost = statics.m_dPositionCost;
    detail.m_dSettlementPrice = statics.m_dSettlementPrice;
    detail.m_dPositionProfit = statics.m_dPositionProfit;
    // Carried so that the statistics pushed beside the detail keep the open profit.
    detail.m_dFloatProfit = statics.m_dFloatProfit;
    // Both values start from the same market value but may part later: the future builder renews
    // only m_dInstrumentValue, while valueAt renews only m_dMarketValue.
    detail.m_dInstrumentValue = statics.m_dMarketValue;
    detail.m_dMarketValue = statics.m_dMarketValue;
    detail.m_nFrozenVolume = statics.m_nFrozenVolume;
    detail.m_nCanUseVolume = statics.m_nCanUseVolume;
    detail.m_nOnRoadVolume = statics.m_nOnRoadVolume;
    detail.m_nYesterdayVolume = statics.m_nYesterdayVolume;
    detail.m_dOpenPrice = statics.m_dOpenPrice;
    detail.m_dLastPrice = statics.m_dLastPrice;
    detail.m_dMargin = statics.m_dMargin;
}

// For the outer-market and futures-option builders, which take over little else: the cost their profit is
// reckoned against, and the figures the pushed statistics take back from the detail, so that without a quote
// those stay as the statistics had them.
void copyValuation(const CPFPositionStatics& statics, CPositionDetail& detail)
{
    // The cost has to be in place before a builder works out a profit, since valueAt and the
    // futures-option formula both subtract it.
    detail.m_dPositionCost = statics.m_dPositionCost;
    detail.m_dMarketValue = statics.m_dMarketValue;
    detail.m_dLastPrice = statics.m_dLastPrice;
    detail.m_dPositionProfit = statics.m_dPositionProfit;
    detail.m_dFloatProfit = statics.m_dFloatProfit;
}

}  // namespace

// Starts from the full copy of the statistics and lets a quote replace the last price, market
// value and position profit. Without a quote those three stay as the statistics had them.
boost::shared_ptr<CPositionDetail> updateStockPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                             const boost::shared_ptr<CPFPositionStatics>& statics)
{
    // The statistics are empty when the record given to updatePositionDetailByStatic was not a
    // CPFPositionStatics, so this is an expected case and not just a guard.
    if (!store || !statics) {
        return boost::shared_ptr<CPositionDetail>();
    }
    const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
    copyIdentity(*statics, *detail, false);
    copyHolding(*statics, *detail);

    double last = 0.0;
    if (findLastPrice(*store, detail->m_strExchangeID, detail->m_strInstrumentID, last)) {
        detail->m_dLastPrice = last;
        // The detail still shows the traded price; only the valuation departs from it. A pledged
        // repo of 10 units last traded at 2.5 shows 2.5 but is valued at 10 * 100 = 1000.
        const double valuation =
            isLoanRepurchaseImpawn(detail->m_strExchangeID, detail->m_strInstrumentID) ? kRepurchaseValuationPrice
                                                                                        : last;
        valueAt(*detail, valuation);
    }
    return detail;
}

// Copies the statistics, then refines them in steps that depend on what can be found: the
// settlement price, the open cost with an instrument, the last price with a quote, and the value
// and profits with an instrument and a usable price. A step that lacks its input leaves the copied
// figure standing, except that a missing settlement price becomes 0.
boost::shared_ptr<CPositionDetail> updateFuturePositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                              const boost::shared_ptr<CPFPositionStatics>& statics)
{
    if (!store || !statics) {
        return boost::shared_ptr<CPositionDetail>();
    }
    const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
    copyIdentity(*statics, *detail, true);
    copyHolding(*statics, *detail);
    detail->m_bIsToday = statics->m_bIsToday;
    detail->m_nPfFlag = statics->m_nPfFlag;
    // These are references into the detail, not copies, so its exchange and instrument ids must
    // not be changed while the function runs.
    const std::string& market = detail->m_strExchangeID;
    const std::string& code = detail->m_strInstrumentID;
    detail->m_dSettlementPrice = settlementPriceOf(*store, market, code);

    const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(*store, market, code);
    const double volume = static_cast<double>(detail->m_nVolume);
    if (instrument) {
        // Two lots opened at 3500 with a multiple of 10 give 2 * 3500 * 10 = 70000.
        detail->m_dOpenCost = volume * detail->m_dOpenPrice * instrument->VolumeMultiple;
    }

    double last = 0.0;
    if (findLastPrice(*store, market, code, last)) {
        detail->m_dLastPrice = last;
    }
    if (instrument) {
        // While the futures day and the stock day differ, an instrument that is not tradable shows
        // no profit at all. Its instrument value is left as copied, even if a new last price was
        // found.
        if (!instrument->IsTradable && futuresTradeDayDiffers()) {
            detail->m_dPositionProfit = 0.0;
            detail->m_dFloatProfit = 0.0;
        } else if (detail->m_dLastPrice != DBL_MAX) {
            // Read back from the detail because findLastPrice leaves the local at 0 when it fails;
            // the detail then still holds the statistics' price, and the profits are worked out
            // from that.
            last = detail->m_dLastPrice;
            const double multiple = instrument->VolumeMultiple;
            detail->m_dInstrumentValue = volume * last * multiple;
            // The direction holds a character code. With '0' the position gains when the price
            // rises, with any other value when it falls.
            const double sign = detail->m_nDirection == '0' ? 1.0 : -1.0;
            // The position profit is measured from the average price, the float profit from the
            // open price. With an average of 3500, an open price of 3480, a last price of 3510, 2
            // lots and a multiple of 10, direction '0' gives 200 and 600, and the other direction
            // -200 and -600.
            detail->m_dPositionProfit = sign * (last - statics->m_dAvgPrice) * volume * multiple;
            detail->m_dFloatProfit = sign * (last - statics->m_dOpenPrice) * volume * multiple;
        }
    }

    // Both figures come from the statistics. The size of the cost is tested, so a negative cost
    // still gives a ratio, while one next to zero gives 0 instead of a division by it: 500 on a
    // cost of 20000 is 0.025.
    detail->m_dRatio =
        std::fabs(statics->m_dPositionCost) > kEpsilon ? statics->m_dFloatProfit / statics->m_dPositionCost : 0.0;
    detail->m_strTodayText = todayText(statics->m_bIsToday);
    return detail;
}

// Follows the stock builder for the value and profit, but takes the settlement price from the
// store and the open cost from the instrument.
boost::shared_ptr<CPositionDetail> updateGoldPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                            const boost::shared_ptr<CPFPositionStatics>& statics)
{
    if (!store || !statics) {
        return boost::shared_ptr<CPositionDetail>();
    }
    const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
    copyIdentity(*statics, *detail, false);
    copyHolding(*statics, *detail);
    // Overrides the hedge flag that copyIdentity has just taken from the statistics, so it must
    // come after that call.
    detail->m_nHedgeFlag = '1';
    const std::string& market = detail->m_strExchangeID;
    const std::string& code = detail->m_strInstrumentID;
    detail->m_dSettlementPrice = settlementPriceOf(*store, market, code);
    const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(*store, market, code);
    if (instrument) {
        // Uses the open price set by copyHolding. Without an instrument the open cost remains the
        // position cost.
        detail->m_dOpenCost =
            static_cast<double>(detail->m_nVolume) * detail->m_dOpenPrice * instrument->VolumeMultiple;
    }

    double last = 0.0;
    if (findLastPrice(*store, market, code, last)) {
        detail->m_dLastPrice = last;
        valueAt(*detail, last);
    }
    return detail;
}

// Serves both outer-market broker types. It asks for no instrument, so a quote is all it needs to
// revalue the position.
boost::shared_ptr<CPositionDetail> updateSPPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                          const boost::shared_ptr<CPFPositionStatics>& statics)
{
    if (!store || !statics) {
        return boost::shared_ptr<CPositionDetail>();
    }
    const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
    copyIdentity(*statics, *detail, true);
    // The further texts, numbers and amounts are not taken over.
    detail->m_bIsToday = true;
    detail->m_nVolume = statics->m_nVolume;
    detail->m_dInstrumentValue = statics->m_dMarketValue;
    copyValuation(*statics, *detail);

    double last = 0.0;
    if (findLastPrice(*store, detail->m_strExchangeID, detail->m_strInstrumentID, last)) {
        detail->m_dLastPrice = last;
        // Renews the market value and position profit only. The instrument value and float profit
        // stay those of the statistics.
        valueAt(*detail, last);
    }
    return detail;
}

// Unlike the stock builder, this one needs both a quote and an instrument to revalue. With a quote
// alone the last price moves, while the value and profit stay as copied.
boost::shared_ptr<CPositionDetail> updateFutureOptionPositionDetail(
    const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<CPFPositionStatics>& statics)
{
    if (!store || !statics) {
        return boost::shared_ptr<CPositionDetail>();
    }
    const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
    copyIdentity(*statics, *detail, true);
    // The further texts, numbers and amounts are not taken over.
    detail->m_bIsToday = statics->m_bIsToday;
    // The volume is taken from m_nAltVolume here, and the revaluation below multiplies by it; the
    // other builders take m_nVolume.
    detail->m_nVolume = statics->m_nAltVolume;
    detail->m_dInstrumentValue = statics->m_dMarketValue;
    copyValuation(*statics, *detail);

    double last = 0.0;
    const std::string& market = detail->m_strExchangeID;
    const std::string& code = detail->m_strInstrumentID;
    if (findLastPrice(*store, market, code, last)) {
        detail->m_dLastPrice = last;
        const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(*store, market, code);
        if (instrument) {
            // Three lots at 20 with a multiple of 10 are worth 600; against a position cost of 450
            // the profit below becomes 150.
            detail->m_dInstrumentValue = static_cast<double>(detail->m_nVolume) * last * instrument->VolumeMultiple;
            // Valued at the new price before the profit is taken against the cost.
            detail->m_dMarketValue = detail->m_dInstrumentValue;
            detail->m_dPositionProfit = detail->m_dMarketValue - detail->m_dPositionCost;
        }
    }
    detail->m_strTodayText = todayText(statics->m_bIsToday);
    return detail;
}

// Picks the builder by the store account's broker type, files the resulting detail in the store,
// and then files plain statistics brought into line with it. The detail is also returned. An empty
// result does not mean that nothing was stored, as the inter-bank branch files statistics without
// building a detail.
boost::shared_ptr<CPositionDetail> updatePositionDetailByStatic(const boost::shared_ptr<CAccountData>& store,
                                                                const boost::shared_ptr<IData>& record)
{
    if (!store || !record) {
        return boost::shared_ptr<CPositionDetail>();
    }
    const boost::shared_ptr<CAccountInfo> account = store->getAccountInfo();
    if (!account) {
        return boost::shared_ptr<CPositionDetail>();
    }
    // Gives an empty pointer for a record of another class. The builders then return no detail,
    // and the later updateData calls receive empty pointers, which the store ignores.
    const boost::shared_ptr<CPFPositionStatics> statics = boost::dynamic_pointer_cast<CPFPositionStatics>(record);
    const int brokerType = account->m_nBrokerType;
    const bool futuresKind = brokerType == kBrokerFuture || brokerType == kBrokerFutureOption;

    boost::shared_ptr<CPositionDetail> detail;
    switch (brokerType) {
    case kBrokerFutureOption:
        detail = updateFutureOptionPositionDetail(store, statics);
        break;
    case kBrokerFuture:
        detail = updateFuturePositionDetail(store, statics);
        break;
    case kBrokerGold:
        detail = updateGoldPositionDetail(store, statics);
        break;
    case kBrokerOuterA:
    case kBrokerOuterB:
        detail = updateSPPositionDetail(store, statics);
        break;
    case kBrokerInterBank:
        // Inter-bank accounts get no position detail; their statistics are filed further down.
        break;
    default:
        detail = updateStockPositionDetail(store, statics);
        break;
    }

    if (detail) {
        // Passing false for batch lets the record raise its own signal, unless the store is
        // caching at that moment.
        store->updateData(detail, false);
    }
    boost::shared_ptr<CPositionStatics> plain;
    if (statics) {
        // Copies just the CPositionStatics part into a new object, so the figures written to it
        // below do not alter the record the caller passed in.
        plain = boost::make_shared<CPositionStatics>(*statics);
    }

    if (brokerType != kBrokerInterBank) {
        if (detail && plain) {
            plain->m_dLastPrice = detail->m_dLastPrice;
            // Futures and futures options publish the instrument value as their market value,
            // because the future builder does not renew m_dMarketValue when the price changes. The
            // other kinds are revalued through valueAt, which writes m_dMarketValue.
            plain->m_dMarketValue = futuresKind ? detail->m_dInstrumentValue : detail->m_dMarketValue;
            plain->m_dPositionProfit = detail->m_dPositionProfit;
            plain->m_dFloatProfit = detail->m_dFloatProfit;
        }
        store->updateData(plain, false);
    } else {
        store->updateData(plain, false);
        // The cast starts from the record itself, so inter-bank statistics are filed whether or
        // not the cast to CPFPositionStatics succeeded. They go in after the plain statistics.
        const boost::shared_ptr<CIBankPositionStatics> interBank =
            boost::dynamic_pointer_cast<CIBankPositionStatics>(record);
        if (interBank) {
            store->updateData(interBank, false);
        }
    }
    return detail;
}

// Rebuilds the view's details from the portfolio positions that belong to one underlying account.
// The accountKey names that account, whereas the store and everything filed in it belong to the
// view account.
void updateAssetUnitPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                   const boost::shared_ptr<CPortfolio>& portfolio, const std::string& accountKey)
{
    if (!store || !portfolio) {
        return;
    }
    const boost::shared_ptr<CAccountInfo> account = store->getAccountInfo();
    if (!account) {
        return;
    }
    for (const auto& entry : portfolio->m_positions) {
        const boost::shared_ptr<CPFPositionStatics> statics =
            boost::dynamic_pointer_cast<CPFPositionStatics>(entry.second);
        // The account pointer is tested before its key is read, and the key compared is that of
        // the position's own account, so this must happen before the view account is put in its
        // place. Positions of other accounts are passed over.
        if (!statics || !statics->m_accountInfo || statics->m_accountInfo->getKey() != accountKey) {
            continue;
        }
        // The portfolio's own record stays as it is; the view works on a copy that carries the view account.
        const boost::shared_ptr<CPFPositionStatics> copy = boost::make_shared<CPFPositionStatics>(*statics);
        // Has to precede the update, because copyIdentity hands this account on to the detail and
        // the plain statistics copy it too. Only the pointer in the copy changes; the account
        // object of the portfolio's record is untouched.
        copy->m_accountInfo = account;
        updatePositionDetailByStatic(store, copy);
    }
}

}  // namespace CAssetUnitHelper
}  // namespace qnservice
