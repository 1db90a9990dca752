// Account view of a portfolio: position details and statistics, the account detail and the product net value.
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/AssetUnitHelper.h"
#include "records/AccountRecords.h"
#include "records/FeeRecords.h"
#include "records/InterBankRecords.h"
#include "records/MarketRecords.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace {

// viewStore, memberAccount and pushLastPrice all stamp this one id, so the accounts and the quotes
// of a test agree on the platform.
const int kPlatform = 21;

// Makes the store that the helper reads the view's account from and writes its records into. The
// account id differs from memberAccount's default, so the view and the member whose holdings it
// shows stay two accounts. The broker type decides how holdings are valued: the tests use 1 for
// futures, 2 for stock, 4 for gold, 5 for futures options, 1001 and 1002 for outer markets and
// 15002 for the inter-bank view.
boost::shared_ptr<CAccountData> viewStore(int brokerType = 2)
{
    boost::shared_ptr<CAccountData> store(new CAccountData());
    boost::shared_ptr<CAccountInfo> account(new CAccountInfo());
    account->m_nBrokerType = brokerType;
    account->m_nPlatformId = kPlatform;
    account->m_strAccountID = "unit";
    store->setAccountInfo(account);
    return store;
}

// The account whose positions and funds the portfolio holds.
boost::shared_ptr<CAccountInfo> memberAccount(int brokerType, const std::string& id = "member")
{
    // Each call makes a new object. A test that later compares account pointers or asks for the
    // account's key has to hold on to the one it got here.
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = brokerType;
    account->m_nPlatformId = kPlatform;
    account->m_strAccountID = id;
    return account;
}

// The market value is passed in rather than worked out from the volume, so a test can choose a
// figure that differs from volume times price and see which of the two the view reports. The
// direction keeps its default, which the views value as a long position.
boost::shared_ptr<CPFPositionStatics> holding(const boost::shared_ptr<CAccountInfo>& account,
                                              const std::string& market, const std::string& code,
                                              int64_t volume = 10, double marketValue = 0.0)
{
    const boost::shared_ptr<CPFPositionStatics> statics = boost::make_shared<CPFPositionStatics>();
    statics->m_accountInfo = account;
    statics->m_strExchangeID = market;
    statics->m_strInstrumentID = code;
    statics->m_nVolume = volume;
    statics->m_dMarketValue = marketValue;
    return statics;
}

// The record's own key is the map key, so a second record with an equal key would replace the
// first. The record must not be empty, because its key is read here; tests that need an empty
// entry or a key of their own write to m_positions directly.
void addToPortfolio(CPortfolio& portfolio, const boost::shared_ptr<IData>& record)
{
    portfolio.m_positions[record->getKey()] = record;
}

// The quote goes to the primitive reached through the scope class, not to a store, so a loop that
// opens its own scope has to do that before it pushes a price.
void pushLastPrice(const std::string& market, const std::string& code, double last)
{
    const boost::shared_ptr<CPriceData> price = boost::make_shared<CPriceData>();
    price->m_nPlatformId = kPlatform;
    price->m_strExchangeID = market;
    price->m_strInstrumentID = code;
    price->m_dLastPrice = last;
    test::CTraderCenterScope::primitive()->pushPrice(price);
}

// Registers the multiple and the tradable flag that the views look up by market and code. The
// detail must be created before its fields are set. ASSERT_TRUE only leaves this helper, not the
// calling test, so after a failed registration the test runs on and its value checks fail too.
void addInstrument(const std::string& market, const std::string& code, int multiple, bool tradable = true)
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = market;
    fee->m_instrumentDetail->InstrumentID = code;
    fee->m_instrumentDetail->VolumeMultiple = multiple;
    fee->m_instrumentDetail->IsTradable = tradable;
    ASSERT_TRUE(test::CTraderCenterScope::feeCenter()->addInstrumentFee(fee));
}

// A record of another class comes out as an empty pointer instead of being dropped. The size
// therefore counts everything stored under the type id, and callers check it before they
// dereference an element.
template <class T>
std::vector<boost::shared_ptr<T>> storedOf(const boost::shared_ptr<CAccountData>& store, int typeId)
{
    std::vector<boost::shared_ptr<T>> out;
    for (const boost::shared_ptr<IData>& record : store->getVector(typeId)) {
        out.push_back(boost::dynamic_pointer_cast<T>(record));
    }
    return out;
}

// Trade days by market and exchange rates by account key, on top of the fake registry.
class CViewDataCenter : public test::CFakeDataCenter {
public:
    using test::CFakeDataCenter::getExchangeRateInfo;

    // A market without an entry answers with an empty string, so a test has to enter a day for
    // both markets that are to be compared.
    std::string getMarketTradeDay(const std::string& market) override
    {
        const auto it = m_tradeDays.find(market);
        return it == m_tradeDays.end() ? std::string() : it->second;
    }
    // An account key without an entry answers with an empty pointer, meaning that no rate is
    // known.
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& accountKey) override
    {
        const auto it = m_rates.find(accountKey);
        return it == m_rates.end() ? boost::shared_ptr<CExchangeRateInfo>() : it->second;
    }

    std::map<std::string, std::string> m_tradeDays;
    std::map<std::string, boost::shared_ptr<CExchangeRateInfo>> m_rates;
};

// The scope member surrounds each test body, since gtest builds a new fixture object for every
// test. Tests that loop over cases open a further scope per case, so that quotes, instruments and
// the data center of one case do not carry over into the next.
class AssetUnitTest : public ::testing::Test {
protected:
    // Returns the installed object so that the test can fill the trade days and rates afterwards;
    // later lookups see those entries because the object is shared, not copied. Loops call it
    // after opening the scope of the case.
    boost::shared_ptr<CViewDataCenter> installDataCenter()
    {
        const boost::shared_ptr<CViewDataCenter> dataCenter = boost::make_shared<CViewDataCenter>();
        TraderCenter::instance()->setDataCenter(dataCenter);
        return dataCenter;
    }

    test::CTraderCenterScope m_scope;
};

// ---- position views -------------------------------------------------------------------------------------------

TEST_F(AssetUnitTest, FuturesViewValuesBothSidesAtTheLastPriceWithTheMultiple)
{
    // The full path for futures: the portfolio entry is picked by the member's key, valued, and
    // stored as both a detail and a statistics record under the view's account. Value is 110 * 2 *
    // 10 = 2200, position profit (110 - 100) * 20 = 200 and open profit (110 - 98) * 20 = 240. A
    // short flips the sign of both profits but leaves the value positive.
    struct Case {
        int direction;
        double positionProfit;
        double openProfit;
    };
    // 2 lots, multiple 10, position price 100, open price 98, last 110.
    const Case cases[] = {
        {'0', 200.0, 240.0},
        {'1', -200.0, -240.0},  // a short loses when the price rises above its position price
    };
    for (const Case& c : cases) {
        // The direction is an int, so a failure trace shows the character code, 48 for '0' and 49
        // for '1'.
        SCOPED_TRACE(c.direction);
        test::CTraderCenterScope scope;
        addInstrument("SF", "rb2410", 10);
        pushLastPrice("SF", "rb2410", 110.0);
        const boost::shared_ptr<CAccountData> store = viewStore(1);
        // Settlement prices are looked up by instrument code alone; the 104 expected in the detail
        // comes from here and not from the statistics.
        store->setLastSettlement({{"rb2410", 104.0}});
        const boost::shared_ptr<CAccountInfo> member = memberAccount(1);

        const boost::shared_ptr<CPFPositionStatics> statics = holding(member, "SF", "rb2410", 2, 2000.0);
        statics->m_nDirection = c.direction;
        statics->m_strProductID = "rb";
        statics->m_bIsToday = true;
        statics->m_dAvgPrice = 100.0;
        statics->m_dOpenPrice = 98.0;
        statics->m_dPositionCost = 2000.0;
        // This open profit and the last price below differ from what the quote gives (240 or -240,
        // and 110), so the checks can tell copied figures from computed ones.
        statics->m_dFloatProfit = 50.0;
        statics->m_dLastPrice = 105.0;
        statics->m_nPfFlag = 3;
        statics->m_strRemark = "note";
        statics->m_dCommission = 1.5;
        boost::shared_ptr<CPortfolio> portfolio = boost::make_shared<CPortfolio>();
        addToPortfolio(*portfolio, statics);

        // The key is the member's, while the records land in the view's store. Passing the view's
        // own key would select nothing from this portfolio.
        CAssetUnitHelper::updateAssetUnitPositionDetail(store, portfolio, member->getKey());

        const auto details = storedOf<CPositionDetail>(store, RECORD_POSITION_DETAIL);
        ASSERT_EQ(1u, details.size());
        const CPositionDetail& detail = *details[0];
        EXPECT_EQ(store->getAccountInfo(), detail.m_accountInfo) << "the view's account, not the member's";
        EXPECT_EQ("rb", detail.m_strProductID);
        EXPECT_EQ(c.direction, detail.m_nDirection);
        EXPECT_EQ(2, detail.m_nVolume);
        EXPECT_DOUBLE_EQ(110.0, detail.m_dLastPrice);
        EXPECT_DOUBLE_EQ(2200.0, detail.m_dInstrumentValue);
        EXPECT_DOUBLE_EQ(2000.0, detail.m_dMarketValue) << "kept from the statistics";
        EXPECT_DOUBLE_EQ(c.positionProfit, detail.m_dPositionProfit);
        EXPECT_DOUBLE_EQ(c.openProfit, detail.m_dFloatProfit);
        // Open price times volume times multiple: 98 * 2 * 10. Without a multiple the detail shows
        // the copied position cost instead.
        EXPECT_DOUBLE_EQ(1960.0, detail.m_dOpenCost);
        EXPECT_DOUBLE_EQ(2000.0, detail.m_dPositionCost);
        EXPECT_DOUBLE_EQ(104.0, detail.m_dSettlementPrice);
        // Uses the open profit that came with the statistics: 50 / 2000 = 0.025. The recomputed
        // 240 would give 0.12, so the ratio does not follow the new quote.
        EXPECT_DOUBLE_EQ(0.025, detail.m_dRatio);
        EXPECT_TRUE(detail.m_bIsToday);
        EXPECT_EQ("1", detail.m_strTodayText);
        EXPECT_EQ(3, detail.m_nPfFlag);
        EXPECT_EQ("note", detail.m_strRemark);
        EXPECT_DOUBLE_EQ(1.5, detail.m_dCommission);

        const auto pushed = storedOf<CPositionStatics>(store, RECORD_POSITION_STATICS);
        ASSERT_EQ(1u, pushed.size());
        EXPECT_EQ(store->getAccountInfo(), pushed[0]->m_accountInfo);
        EXPECT_DOUBLE_EQ(110.0, pushed[0]->m_dLastPrice);
        EXPECT_DOUBLE_EQ(2200.0, pushed[0]->m_dMarketValue) << "futures take the instrument value";
        EXPECT_DOUBLE_EQ(c.positionProfit, pushed[0]->m_dPositionProfit);
        EXPECT_DOUBLE_EQ(c.openProfit, pushed[0]->m_dFloatProfit);

        EXPECT_EQ(member, statics->m_accountInfo) << "the portfolio's own record is left alone";
        // Still the old price although the pushed statistics show 110, which proves that the
        // helper works on a copy and that the shared portfolio record keeps its figures.
        EXPECT_DOUBLE_EQ(105.0, statics->m_dLastPrice);
    }
}

TEST_F(AssetUnitTest, FuturesProfitsAreZeroWhileAnUntradableInstrumentWaitsForTheStockDay)
{
    // Profits are zeroed only when three things hold together: a data center is present, the
    // instrument is not tradable, and the trade day of the futures market differs from that of SH.
    // Each of the other cases breaks one of these conditions and gets normal valuation.
    struct Case {
        const char* name;
        bool tradable;
        bool dataCenter;
        const char* futuresDay;
        bool zeroProfits;
    };
    const Case cases[] = {
        {"flag clear, days differ", false, true, "20240103", true},
        {"flag clear, same day", false, true, "20240102", false},
        {"flag set, days differ", true, true, "20240103", false},
        {"no data center", false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::CTraderCenterScope scope;
        // Skipped for the last case, where no trade days can be compared; a clear tradable flag
        // alone must then leave the profits computed.
        if (c.dataCenter) {
            const boost::shared_ptr<CViewDataCenter> dataCenter = installDataCenter();
            dataCenter->m_tradeDays["IF"] = c.futuresDay;
            dataCenter->m_tradeDays["SH"] = "20240102";
        }
        addInstrument("IF", "IF2406", 300, c.tradable);
        pushLastPrice("IF", "IF2406", 3510.0);
        const boost::shared_ptr<CAccountData> store = viewStore(1);
        const boost::shared_ptr<CPFPositionStatics> statics =
            holding(store->getAccountInfo(), "IF", "IF2406", 1, 1050000.0);
        statics->m_dAvgPrice = 3500.0;
        statics->m_dOpenPrice = 3490.0;
        // Neither 111 nor 222 may appear in the result: the blocked case has to write zeros, not
        // keep the copied profits, and the other cases have to compute new ones.
        statics->m_dPositionProfit = 111.0;
        statics->m_dFloatProfit = 222.0;

        const boost::shared_ptr<CPositionDetail> detail =
            CAssetUnitHelper::updateFuturePositionDetail(store, statics);
        ASSERT_TRUE(detail);
        // With one lot and multiple 300, the position profit is (3510 - 3500) * 300 = 3000 and the
        // open profit (3510 - 3490) * 300 = 6000. In the zeroed case the instrument value also
        // stays at the statistics' 1050000 instead of moving to 3510 * 300 = 1053000.
        EXPECT_DOUBLE_EQ(c.zeroProfits ? 0.0 : 3000.0, detail->m_dPositionProfit);
        EXPECT_DOUBLE_EQ(c.zeroProfits ? 0.0 : 6000.0, detail->m_dFloatProfit);
        EXPECT_DOUBLE_EQ(c.zeroProfits ? 1050000.0 : 1053000.0, detail->m_dInstrumentValue);
    }
}

TEST_F(AssetUnitTest, FuturesWithoutFeeRecordOrPriceKeepTheStatisticsFigures)
{
    // No instrument is registered and the only quote is the unset marker, so neither a multiple
    // nor a price is available and each money figure has to fall back to the statistics.
    const boost::shared_ptr<CAccountData> store = viewStore(1);
    const boost::shared_ptr<CPFPositionStatics> statics = holding(store->getAccountInfo(), "SF", "cu2406", 3, 900.0);
    statics->m_dOpenPrice = 70.0;
    statics->m_dPositionCost = 880.0;
    statics->m_dPositionProfit = 20.0;
    statics->m_dFloatProfit = 30.0;
    statics->m_dLastPrice = 300.0;
    pushLastPrice("SF", "cu2406", DBL_MAX);  // counts as no price

    const boost::shared_ptr<CPositionDetail> detail = CAssetUnitHelper::updateFuturePositionDetail(store, statics);
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(300.0, detail->m_dLastPrice);
    EXPECT_DOUBLE_EQ(900.0, detail->m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(20.0, detail->m_dPositionProfit);
    EXPECT_DOUBLE_EQ(30.0, detail->m_dFloatProfit);
    EXPECT_DOUBLE_EQ(880.0, detail->m_dOpenCost) << "no multiple: the copied cost stays";
    EXPECT_DOUBLE_EQ(0.0, detail->m_dSettlementPrice) << "unknown settlement reads as 0";
    EXPECT_EQ("0", detail->m_strTodayText);

    statics->m_dPositionCost = 0.0;  // the ratio's division is guarded
    // The open profit is still 30 here, so an unguarded 30 / 0 would put infinity into the detail.
    EXPECT_DOUBLE_EQ(0.0, CAssetUnitHelper::updateFuturePositionDetail(store, statics)->m_dRatio);
}

TEST_F(AssetUnitTest, StockViewValuesPledgedRepurchasesAtOneHundred)
{
    // For the two repurchase codes the quote does not enter the value: 1000 units at 100 give
    // 100000. The ordinary share takes the quote, 1000 * 1.8 = 1800. Position profit is this value
    // less the position cost of 1500, that is 98500 or 300.
    struct Case {
        const char* market;
        const char* code;
        double marketValue;  // of 1000 units at the last price 1.8
    };
    const Case cases[] = {
        {"SH", "204001", 100000.0},
        {"SZ", "131810", 100000.0},
        {"SH", "600000", 1800.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        test::CTraderCenterScope scope;
        pushLastPrice(c.market, c.code, 1.8);
        const boost::shared_ptr<CAccountData> store = viewStore(2);
        const boost::shared_ptr<CPFPositionStatics> statics =
            holding(store->getAccountInfo(), c.market, c.code, 1000, 555.0);
        statics->m_dPositionCost = 1500.0;
        statics->m_dFloatProfit = 7.0;
        statics->m_nCanUseVolume = 600;
        statics->m_nFrozenVolume = 400;
        statics->m_strTradeDay = "20240102";
        statics->m_strProductID = "not copied";

        // Unlike the single builders, this call picks the builder, stores the detail and also
        // stores a statistics record refreshed from it.
        const boost::shared_ptr<CPositionDetail> detail = CAssetUnitHelper::updatePositionDetailByStatic(store, statics);
        ASSERT_TRUE(detail);
        EXPECT_DOUBLE_EQ(1.8, detail->m_dLastPrice);
        EXPECT_DOUBLE_EQ(c.marketValue, detail->m_dMarketValue);
        EXPECT_DOUBLE_EQ(c.marketValue - 1500.0, detail->m_dPositionProfit);
        EXPECT_DOUBLE_EQ(555.0, detail->m_dInstrumentValue) << "keeps the statistics' market value";
        EXPECT_DOUBLE_EQ(1500.0, detail->m_dOpenCost);
        // The stock view sets this flag itself. The statistics were left with the default, which
        // the futures view shows as not today.
        EXPECT_TRUE(detail->m_bIsToday);
        EXPECT_EQ(600, detail->m_nCanUseVolume);
        EXPECT_EQ(400, detail->m_nFrozenVolume);
        // The trade day changes its field name on the way, from m_strTradeDay to m_strTradeDate.
        EXPECT_EQ("20240102", detail->m_strTradeDate);
        EXPECT_EQ("", detail->m_strProductID);
        ASSERT_TRUE(store->getData(RECORD_POSITION_DETAIL, detail->getKey()));

        const auto pushed = storedOf<CPositionStatics>(store, RECORD_POSITION_STATICS);
        ASSERT_EQ(1u, pushed.size());
        EXPECT_DOUBLE_EQ(c.marketValue, pushed[0]->m_dMarketValue);
        EXPECT_DOUBLE_EQ(7.0, pushed[0]->m_dFloatProfit) << "the open profit survives the round trip";
    }
}

TEST_F(AssetUnitTest, StockViewWithoutQuoteKeepsTheCopiedValues)
{
    const boost::shared_ptr<CAccountData> store = viewStore(2);
    const boost::shared_ptr<CPFPositionStatics> statics = holding(store->getAccountInfo(), "SH", "600000", 100, 990.0);
    statics->m_dLastPrice = 9.9;
    statics->m_dPositionProfit = -10.0;
    // The builder is called directly, past the step that stores results, so the fallback without a
    // quote can be checked on the returned detail alone.
    const boost::shared_ptr<CPositionDetail> detail = CAssetUnitHelper::updateStockPositionDetail(store, statics);
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(9.9, detail->m_dLastPrice);
    EXPECT_DOUBLE_EQ(990.0, detail->m_dMarketValue);
    EXPECT_DOUBLE_EQ(-10.0, detail->m_dPositionProfit);
    EXPECT_TRUE(store->getVector(RECORD_POSITION_DETAIL).empty()) << "the builder alone pushes nothing";
}

TEST_F(AssetUnitTest, GoldViewValuesWithoutTheMultipleAndHedgesAsSpeculation)
{
    // The multiple of 1000 is registered to show where it is used and where not. Market value is 2
    // * 450 = 900 and profit 900 - 880 = 20, both without it, while the open cost is 440 * 2 *
    // 1000 = 880000.
    addInstrument("SHGE", "Au(T+D)", 1000);
    pushLastPrice("SHGE", "Au(T+D)", 450.0);
    const boost::shared_ptr<CAccountData> store = viewStore(4);
    const boost::shared_ptr<CPFPositionStatics> statics =
        holding(store->getAccountInfo(), "SHGE", "Au(T+D)", 2, 880.0);
    statics->m_nHedgeFlag = '3';
    statics->m_dOpenPrice = 440.0;
    statics->m_dPositionCost = 880.0;

    const boost::shared_ptr<CPositionDetail> detail = CAssetUnitHelper::updatePositionDetailByStatic(store, statics);
    ASSERT_TRUE(detail);
    // Hedge flag '3' went in; the gold view reports '1' whatever the statistics carry as '3'.
    EXPECT_EQ('1', detail->m_nHedgeFlag);
    EXPECT_DOUBLE_EQ(900.0, detail->m_dMarketValue);
    EXPECT_DOUBLE_EQ(20.0, detail->m_dPositionProfit);
    EXPECT_DOUBLE_EQ(880000.0, detail->m_dOpenCost);
    EXPECT_DOUBLE_EQ(880.0, detail->m_dInstrumentValue);
    const auto pushed = storedOf<CPositionStatics>(store, RECORD_POSITION_STATICS);
    ASSERT_EQ(1u, pushed.size());
    // The instrument value of the detail is 880, so 900 shows that the pushed record takes the
    // market value here, whereas for futures it takes the instrument value.
    EXPECT_DOUBLE_EQ(900.0, pushed[0]->m_dMarketValue) << "gold is not of the futures kind";
}

TEST_F(AssetUnitTest, FuturesOptionViewValuesTheAlternativeVolumeAgainstTheCost)
{
    // Runs through three stages whose order matters: no quote, then a quote without a multiple,
    // then both. Registering the instrument or the quote earlier would hide the fallbacks. The
    // ordinary volume of 99 must not show up anywhere; this view counts the alternative volume of
    // 3.
    const boost::shared_ptr<CAccountData> store = viewStore(5);
    const boost::shared_ptr<CPFPositionStatics> statics =
        holding(store->getAccountInfo(), "DFO", "m2409-C-3000", 99, 1200.0);
    statics->m_nAltVolume = 3;
    statics->m_bIsToday = true;
    statics->m_dPositionCost = 1000.0;
    statics->m_dPositionProfit = 200.0;
    statics->m_dFloatProfit = 150.0;
    statics->m_dLastPrice = 40.0;
    statics->m_strExpireDate = "20240807";

    // Without a quote the statistics' figures stay.
    boost::shared_ptr<CPositionDetail> detail = CAssetUnitHelper::updatePositionDetailByStatic(store, statics);
    ASSERT_TRUE(detail);
    EXPECT_EQ(3, detail->m_nVolume);
    EXPECT_DOUBLE_EQ(40.0, detail->m_dLastPrice);
    EXPECT_DOUBLE_EQ(1200.0, detail->m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(200.0, detail->m_dPositionProfit);
    EXPECT_DOUBLE_EQ(150.0, detail->m_dFloatProfit);
    // The expiry date is set on the statistics but is not carried into the detail.
    EXPECT_EQ("", detail->m_strExpireDate);
    EXPECT_EQ("1", detail->m_strTodayText);

    // A quote alone sets the last price; with the multiple it values the holding.
    pushLastPrice("DFO", "m2409-C-3000", 50.0);
    detail = CAssetUnitHelper::updateFutureOptionPositionDetail(store, statics);
    EXPECT_DOUBLE_EQ(50.0, detail->m_dLastPrice);
    // A price without a multiple cannot value the contracts, so the profit remains the copied 200
    // even though the last price has moved from 40 to 50.
    EXPECT_DOUBLE_EQ(200.0, detail->m_dPositionProfit);
    addInstrument("DFO", "m2409-C-3000", 10);
    detail = CAssetUnitHelper::updatePositionDetailByStatic(store, statics);
    // 3 lots * 50 * 10 = 1500, and the position profit is 1500 less the cost of 1000. The open
    // profit is not recomputed and remains 150.
    EXPECT_DOUBLE_EQ(1500.0, detail->m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(1500.0, detail->m_dMarketValue);
    EXPECT_DOUBLE_EQ(500.0, detail->m_dPositionProfit);
    EXPECT_DOUBLE_EQ(150.0, detail->m_dFloatProfit);
    const auto pushed = storedOf<CPositionStatics>(store, RECORD_POSITION_STATICS);
    // Two calls above stored statistics for this holding, yet there is one record: the second
    // replaced the first under the same key.
    ASSERT_EQ(1u, pushed.size());
    EXPECT_DOUBLE_EQ(1500.0, pushed[0]->m_dMarketValue);
    EXPECT_DOUBLE_EQ(500.0, pushed[0]->m_dPositionProfit);
}

TEST_F(AssetUnitTest, OuterMarketViewValuesAtTheLastPriceAgainstTheStatisticsCost)
{
    // Both broker types share one way of valuing. With the quote the holding is worth 10 * 120 =
    // 1200 and its profit is 1200 - 1000 = 200, measured against the position cost. No instrument
    // is registered, so this view works without a multiple.
    for (const int brokerType : {1001, 1002}) {
        SCOPED_TRACE(brokerType);
        test::CTraderCenterScope scope;
        const boost::shared_ptr<CAccountData> store = viewStore(brokerType);
        const boost::shared_ptr<CPFPositionStatics> statics =
            holding(store->getAccountInfo(), "NYSE", "IBM", 10, 1180.0);
        statics->m_strProductID = "STK";
        statics->m_dPositionCost = 1000.0;
        statics->m_dPositionProfit = 180.0;
        statics->m_dLastPrice = 118.0;
        statics->m_strRemark = "not copied";

        // Calls the builder directly and stores nothing, so the single statistics record expected
        // at the end comes from the second call.
        boost::shared_ptr<CPositionDetail> detail = CAssetUnitHelper::updateSPPositionDetail(store, statics);
        ASSERT_TRUE(detail);
        EXPECT_DOUBLE_EQ(1180.0, detail->m_dMarketValue) << "no quote: the statistics' figures stay";
        EXPECT_DOUBLE_EQ(180.0, detail->m_dPositionProfit);

        pushLastPrice("NYSE", "IBM", 120.0);
        detail = CAssetUnitHelper::updatePositionDetailByStatic(store, statics);
        ASSERT_TRUE(detail);
        EXPECT_EQ("STK", detail->m_strProductID);
        // Set by the view, as for stocks, since the statistics leave the flag at its default.
        EXPECT_TRUE(detail->m_bIsToday);
        EXPECT_EQ(10, detail->m_nVolume);
        EXPECT_EQ("", detail->m_strRemark);
        EXPECT_DOUBLE_EQ(120.0, detail->m_dLastPrice);
        EXPECT_DOUBLE_EQ(1200.0, detail->m_dMarketValue);
        EXPECT_DOUBLE_EQ(200.0, detail->m_dPositionProfit);
        // Remains the market value the statistics came with, so value and instrument value differ
        // once a quote arrives.
        EXPECT_DOUBLE_EQ(1180.0, detail->m_dInstrumentValue);
        const auto pushed = storedOf<CPositionStatics>(store, RECORD_POSITION_STATICS);
        ASSERT_EQ(1u, pushed.size());
        EXPECT_DOUBLE_EQ(1200.0, pushed[0]->m_dMarketValue);
        EXPECT_DOUBLE_EQ(200.0, pushed[0]->m_dPositionProfit);
    }
}

TEST_F(AssetUnitTest, InterBankViewGetsNoDetailAndItsStatisticsUnchanged)
{
    // A quote is available on purpose: the pushed statistics must still show 99 and 990, because
    // without a detail nothing is refreshed from the market.
    pushLastPrice("BANK", "240001", 101.0);
    const boost::shared_ptr<CAccountData> store = viewStore(15002);
    const boost::shared_ptr<CPFPositionStatics> statics =
        holding(store->getAccountInfo(), "BANK", "240001", 10, 990.0);
    statics->m_dLastPrice = 99.0;
    statics->m_dPositionProfit = -5.0;

    // An empty answer does not mean that nothing was stored. The detail is absent, but a copy of
    // the statistics is pushed all the same.
    EXPECT_FALSE(CAssetUnitHelper::updatePositionDetailByStatic(store, statics));
    EXPECT_TRUE(store->getVector(RECORD_POSITION_DETAIL).empty());
    const auto pushed = storedOf<CPositionStatics>(store, RECORD_POSITION_STATICS);
    ASSERT_EQ(1u, pushed.size());
    EXPECT_DOUBLE_EQ(99.0, pushed[0]->m_dLastPrice);
    EXPECT_DOUBLE_EQ(990.0, pushed[0]->m_dMarketValue);
    EXPECT_DOUBLE_EQ(-5.0, pushed[0]->m_dPositionProfit);

    // Inter-bank statistics take another route: the very object passed in is stored under its own
    // record type. Later changes to it would therefore be visible through the store, unlike with
    // the copied portfolio statistics.
    const boost::shared_ptr<CIBankPositionStatics> interBank = boost::make_shared<CIBankPositionStatics>();
    interBank->m_accountInfo = store->getAccountInfo();
    interBank->m_strExchangeID = "BANK";
    interBank->m_strInstrumentID = "240002";
    interBank->m_dFullPrice = 102.5;
    EXPECT_FALSE(CAssetUnitHelper::updatePositionDetailByStatic(store, interBank));
    EXPECT_EQ(interBank, store->getData(RECORD_IBANK_POSITION_STATICS, interBank->getKey())) << "the record itself";
    EXPECT_EQ(1u, store->getVector(RECORD_POSITION_STATICS).size()) << "not a portfolio statistics: no copy";
    EXPECT_TRUE(store->getVector(RECORD_POSITION_DETAIL).empty());
}

TEST_F(AssetUnitTest, OnlyTheAccountsPortfolioStatisticsMakeDetails)
{
    // An entry makes a detail only if it is present, has an account with the requested key and is
    // a portfolio statistics. Of the five entries just the first meets all of this; each of the
    // others fails on one point.
    const boost::shared_ptr<CAccountData> store = viewStore(2);
    const boost::shared_ptr<CAccountInfo> member = memberAccount(2);
    boost::shared_ptr<CPortfolio> portfolio = boost::make_shared<CPortfolio>();
    addToPortfolio(*portfolio, holding(member, "SH", "600000"));
    addToPortfolio(*portfolio, holding(memberAccount(2, "other"), "SH", "600036"));
    // Stored under a chosen key and not through addToPortfolio, because the record has no account.
    // The account pointer has to be tested before its key is compared.
    portfolio->m_positions["no account"] = holding(boost::shared_ptr<CAccountInfo>(), "SH", "601318");
    const boost::shared_ptr<CPositionStatics> plain = boost::make_shared<CPositionStatics>();
    // Carries the right account, so its class is the only reason for leaving it out.
    plain->m_accountInfo = member;
    plain->m_strExchangeID = "SZ";
    plain->m_strInstrumentID = "000001";
    addToPortfolio(*portfolio, plain);  // not a portfolio statistics
    portfolio->m_positions["empty"] = boost::shared_ptr<IData>();

    CAssetUnitHelper::updateAssetUnitPositionDetail(store, portfolio, member->getKey());
    const auto details = storedOf<CPositionDetail>(store, RECORD_POSITION_DETAIL);
    ASSERT_EQ(1u, details.size());
    EXPECT_EQ("600000", details[0]->m_strInstrumentID);

    // A key that no entry carries makes nothing; neither do empty inputs.
    const boost::shared_ptr<CAccountData> other = viewStore(2);
    CAssetUnitHelper::updateAssetUnitPositionDetail(other, portfolio, "nobody");
    CAssetUnitHelper::updateAssetUnitPositionDetail(other, boost::shared_ptr<CPortfolio>(), member->getKey());
    CAssetUnitHelper::updateAssetUnitPositionDetail(boost::shared_ptr<CAccountData>(), portfolio, member->getKey());
    // A store without account info has no view account to stamp on the records, so both the
    // portfolio call and the single-record call below must give up without storing.
    const boost::shared_ptr<CAccountData> noAccount(new CAccountData());
    CAssetUnitHelper::updateAssetUnitPositionDetail(noAccount, portfolio, member->getKey());
    EXPECT_TRUE(other->getVector(RECORD_POSITION_DETAIL).empty());
    EXPECT_TRUE(noAccount->getVector(RECORD_POSITION_DETAIL).empty());
    EXPECT_FALSE(CAssetUnitHelper::updatePositionDetailByStatic(noAccount, holding(member, "SH", "600000")));
    EXPECT_FALSE(CAssetUnitHelper::updatePositionDetailByStatic(store, boost::shared_ptr<IData>()));
}

TEST_F(AssetUnitTest, BuildersAnswerEmptyForEmptyInputs)
{
    // One pointer type lets a single loop cover the five builders. They have to keep exactly this
    // signature, or the array below no longer compiles.
    typedef boost::shared_ptr<CPositionDetail> (*Builder)(const boost::shared_ptr<CAccountData>&,
                                                          const boost::shared_ptr<CPFPositionStatics>&);
    const Builder builders[] = {
        &CAssetUnitHelper::updateFuturePositionDetail,       &CAssetUnitHelper::updateGoldPositionDetail,
        &CAssetUnitHelper::updateStockPositionDetail,        &CAssetUnitHelper::updateSPPositionDetail,
        &CAssetUnitHelper::updateFutureOptionPositionDetail,
    };
    const boost::shared_ptr<CAccountData> store = viewStore(2);
    const boost::shared_ptr<CPFPositionStatics> statics = holding(store->getAccountInfo(), "SH", "600000");
    for (const Builder build : builders) {
        EXPECT_FALSE(build(boost::shared_ptr<CAccountData>(), statics));
        EXPECT_FALSE(build(store, boost::shared_ptr<CPFPositionStatics>()));
        // The same stock holding is accepted by each builder, futures and gold included: they do
        // not check the broker type, so picking the fitting one is up to the caller.
        EXPECT_TRUE(build(store, statics));
    }
    // A record of another class gives the view nothing to build from and nothing to push.
    const boost::shared_ptr<CPositionStatics> plain = boost::make_shared<CPositionStatics>();
    // The account is filled in so that the refusal can only come from the record's class.
    plain->m_accountInfo = store->getAccountInfo();
    EXPECT_FALSE(CAssetUnitHelper::updatePositionDetailByStatic(store, plain));
    EXPECT_TRUE(store->getVector(RECORD_POSITION_STATICS).empty());
}

// ---- account detail -------------------------------------------------------------------------------------------

boost::shared_ptr<CAccountDetail> viewDetail(const boost::shared_ptr<CAccountData>& store)
{
    // Answers empty for no detail and also for more than one, so a check on the result covers both
    // that a detail exists and that repeated updates did not pile up.
    const auto details = storedOf<CAccountDetail>(store, RECORD_ACCOUNT_DETAIL);
    return details.size() == 1 ? details[0] : boost::shared_ptr<CAccountDetail>();
}

TEST_F(AssetUnitTest, AccountDetailSumsMarketValuesIntoBucketsByKind)
{
    // The values are powers of two, so each sum tells exactly which holdings went into it. The
    // stock account totals 1 + 2 + ... + 64 = 127. Its fund bucket is 4 + 8 = 12, its standard
    // bond bucket 16 + 32 = 48, and the index's 64 shows up in the total alone. The unset DBL_MAX
    // would swamp the sum if it were added.
    const boost::shared_ptr<CAccountData> store = viewStore(2);
    const boost::shared_ptr<CAccountInfo> stock = memberAccount(2);
    const boost::shared_ptr<CAccountInfo> futures = memberAccount(1, "futures");
    boost::shared_ptr<CPortfolio> portfolio = boost::make_shared<CPortfolio>();
    addToPortfolio(*portfolio, holding(stock, "SH", "600000", 10, 1.0));     // stock
    addToPortfolio(*portfolio, holding(stock, "SH", "113050", 10, 2.0));     // convertible bond
    addToPortfolio(*portfolio, holding(stock, "SH", "510300", 10, 4.0));     // ETF
    addToPortfolio(*portfolio, holding(stock, "SZ", "160105", 10, 8.0));     // fund
    addToPortfolio(*portfolio, holding(stock, "SH", "888880", 10, 16.0));    // standard bond
    addToPortfolio(*portfolio, holding(stock, "SH", "204001", 10, 32.0));    // pledged repo
    addToPortfolio(*portfolio, holding(stock, "SH", "000001", 10, 64.0));    // index: no bucket
    addToPortfolio(*portfolio, holding(stock, "SZ", "000002", 10, DBL_MAX));  // unset: adds nothing
    addToPortfolio(*portfolio, holding(futures, "SF", "rb2410", 1, 128.0));  // another account
    const boost::shared_ptr<CPFPositionStatics> longLeg = holding(futures, "IF", "IF2406", 1, 256.0);
    const boost::shared_ptr<CPFPositionStatics> shortLeg = holding(futures, "IF", "IF2409", 1, 512.0);
    // Direction '1' sends this leg to the short bucket. The other two futures keep the default
    // direction and count as long, 128 + 256 = 384.
    shortLeg->m_nDirection = '1';
    addToPortfolio(*portfolio, longLeg);
    addToPortfolio(*portfolio, shortLeg);

    CAssetUnitHelper::updateAssetUnitAccountDetail(store, portfolio, stock->getKey());
    boost::shared_ptr<CAccountDetail> detail = viewDetail(store);
    ASSERT_TRUE(detail);
    EXPECT_EQ(store->getAccountInfo(), detail->m_accountInfo);
    EXPECT_DOUBLE_EQ(127.0, detail->m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(1.0, detail->m_dStockValue);
    EXPECT_DOUBLE_EQ(2.0, detail->m_dBondValue);
    EXPECT_DOUBLE_EQ(12.0, detail->m_dFundValue);
    EXPECT_DOUBLE_EQ(48.0, detail->m_dStandardBondValue);
    EXPECT_DOUBLE_EQ(0.0, detail->m_dLongFutureValue);
    EXPECT_DOUBLE_EQ(0.0, detail->m_dInstrumentValueRMB);
    EXPECT_DOUBLE_EQ(DBL_MAX, detail->m_dBalance) << "no funds for the key: the money stays unset";

    // The same portfolio seen through the other account: the key alone separates the holdings,
    // giving 128 + 256 + 512 = 896 and an empty stock bucket.
    const boost::shared_ptr<CAccountData> futuresView = viewStore(1);
    CAssetUnitHelper::updateAssetUnitAccountDetail(futuresView, portfolio, futures->getKey());
    detail = viewDetail(futuresView);
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(896.0, detail->m_dInstrumentValue);
    EXPECT_DOUBLE_EQ(384.0, detail->m_dLongFutureValue);
    EXPECT_DOUBLE_EQ(512.0, detail->m_dShortFutureValue);
    EXPECT_DOUBLE_EQ(0.0, detail->m_dStockValue);
}

TEST_F(AssetUnitTest, AccountDetailTakesTheMoneyOfTheAccountsFunds)
{
    // Each amount is different so that the derived figures can be traced. Fetch balance is E - B -
    // C = 700 - 20 - 3 = 677, money waiting for buys is A - I = 90 - 15 = 75, and both risk
    // figures are D / F = 250 / 1000 = 0.25. The assure asset equals the balance.
    const boost::shared_ptr<CAccountData> store = viewStore(2);
    const boost::shared_ptr<CAccountInfo> member = memberAccount(2);
    boost::shared_ptr<CPortfolio> portfolio = boost::make_shared<CPortfolio>();
    const boost::shared_ptr<CAccountFunds> funds = boost::make_shared<CAccountFunds>();
    funds->m_accountInfo = member;
    funds->m_dFrozenCash = 90.0;         // A
    funds->m_dFrozenMargin = 20.0;       // B
    funds->m_dFrozenCommission = 3.0;    // C
    funds->m_dDebt = 250.0;              // D
    funds->m_dAvailable = 700.0;         // E
    funds->m_dBalance = 1000.0;          // F
    funds->m_dCloseProfit = 45.0;        // G
    funds->m_dCommission = 6.0;          // H
    funds->m_dOtherFrozen = 15.0;        // I
    portfolio->m_accountFunds[member->getKey()] = funds;
    // An empty entry next to the real one has to be passed over when the funds are looked up.
    portfolio->m_accountFunds["empty"] = boost::shared_ptr<CAccountFunds>();

    CAssetUnitHelper::updateAssetUnitAccountDetail(store, portfolio, member->getKey());
    const boost::shared_ptr<CAccountDetail> detail = viewDetail(store);
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(1000.0, detail->m_dBalance);
    EXPECT_DOUBLE_EQ(700.0, detail->m_dAvailable);
    EXPECT_DOUBLE_EQ(1000.0, detail->m_dAssureAsset);
    EXPECT_DOUBLE_EQ(677.0, detail->m_dFetchBalance);
    EXPECT_DOUBLE_EQ(90.0, detail->m_dFrozenCash);
    EXPECT_DOUBLE_EQ(75.0, detail->m_dBuyWaitMoney);
    EXPECT_DOUBLE_EQ(15.0, detail->m_dOtherFrozen);
    EXPECT_DOUBLE_EQ(6.0, detail->m_dCommission);
    EXPECT_DOUBLE_EQ(45.0, detail->m_dCloseProfit);
    EXPECT_DOUBLE_EQ(250.0, detail->m_dDebtAmount);
    EXPECT_DOUBLE_EQ(0.25, detail->m_dRiskRatio);
    EXPECT_DOUBLE_EQ(0.25, detail->m_dRealRiskDegree);
    // The portfolio holds no positions, so the sum is a plain 0 and not the unset marker.
    EXPECT_DOUBLE_EQ(0.0, detail->m_dInstrumentValue);

    // The ratio's division is guarded: no balance, or an unset debt, gives 0.
    struct Case {
        double balance;
        double debt;
    };
    // The portfolio shares this funds object, so editing it in place is enough for the next update
    // to see the new amounts. Unguarded, the first case would give infinity and the second a huge
    // ratio.
    for (const Case c : {Case{0.0, 250.0}, Case{1000.0, DBL_MAX}}) {
        funds->m_dBalance = c.balance;
        funds->m_dDebt = c.debt;
        CAssetUnitHelper::updateAssetUnitAccountDetail(store, portfolio, member->getKey());
        // Reading through viewDetail also relies on the update replacing the earlier detail; a
        // second one in the store would make it answer empty.
        EXPECT_DOUBLE_EQ(0.0, viewDetail(store)->m_dRiskRatio);
    }
    // Empty inputs push nothing.
    const boost::shared_ptr<CAccountData> other = viewStore(2);
    CAssetUnitHelper::updateAssetUnitAccountDetail(other, boost::shared_ptr<CPortfolio>(), member->getKey());
    CAssetUnitHelper::updateAssetUnitAccountDetail(boost::shared_ptr<CAccountData>(), portfolio, member->getKey());
    EXPECT_FALSE(viewDetail(other));
}

TEST_F(AssetUnitTest, ConnectAccountsValueTheirHoldingsInRmbAtTheExchangeRate)
{
    // Each broker type is paired with its connect market. The two connect holdings give a stock
    // value of 1000 + 500 = 1500, worth 1500 * 0.9 = 1350 in RMB. The local 200 only raises the
    // total to 1700.
    struct Case {
        int brokerType;
        const char* market;
    };
    for (const Case c : {Case{7, "HGT"}, Case{11, "SGT"}}) {
        SCOPED_TRACE(c.market);
        test::CTraderCenterScope scope;
        const boost::shared_ptr<CViewDataCenter> dataCenter = installDataCenter();
        const boost::shared_ptr<CAccountInfo> member = memberAccount(c.brokerType);
        const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
        rate->m_dSellRate = 0.9;
        // With an adjustment of 0 the sell rate of 0.9 applies as it is.
        rate->m_dSellRateAdjust = 0.0;
        // The rate is entered under the member's key, not the view's, since the holdings belong to
        // the member.
        dataCenter->m_rates[member->getKey()] = rate;

        const boost::shared_ptr<CAccountData> store = viewStore(c.brokerType);
        boost::shared_ptr<CPortfolio> portfolio = boost::make_shared<CPortfolio>();
        const boost::shared_ptr<CPFPositionStatics> first = holding(member, c.market, "00700", 100, 1000.0);
        addToPortfolio(*portfolio, first);
        addToPortfolio(*portfolio, holding(member, c.market, "00005", 100, 500.0));
        // Keyed to come first: on another market it joins the sum but neither the bucket nor the RMB value.
        const boost::shared_ptr<CPFPositionStatics> local = holding(member, "SH", "600000", 100, 200.0);
        portfolio->m_positions[""] = local;

        CAssetUnitHelper::updateAssetUnitAccountDetail(store, portfolio, member->getKey());
        const boost::shared_ptr<CAccountDetail> detail = viewDetail(store);
        ASSERT_TRUE(detail);
        EXPECT_DOUBLE_EQ(1700.0, detail->m_dInstrumentValue);
        EXPECT_DOUBLE_EQ(1500.0, detail->m_dStockValue);
        EXPECT_DOUBLE_EQ(1350.0, detail->m_dInstrumentValueRMB);
        // The record still shows 1.0 and not 0.9, so the rate is applied during the summing and
        // not written back.
        EXPECT_DOUBLE_EQ(1.0, first->m_dExchangeRate) << "the portfolio's record is only read";
    }
}

// ---- product net value ----------------------------------------------------------------------------------------

TEST(AssetUnitNetValueTest, ProductIdJoinsTheTwoNumbersAndAmountsAreCopied)
{
    // The id is the main number times 1000000 plus the sub number: 12 * 1000000 + 34 = 12000034.
    // Its decimal text is the key under which the record is stored. Net value needs neither quotes
    // nor instruments, so these tests run without the fixture.
    const boost::shared_ptr<CAccountData> store = viewStore();
    boost::shared_ptr<CPortfolio> portfolio(new CPortfolio());
    portfolio->m_nProductMainId = 12;
    portfolio->m_nProductSubId = 34;
    portfolio->m_dTotalAsset = 100.0;
    portfolio->m_dNetAsset = 90.0;
    portfolio->m_dNetValue = 1.05;
    CAssetUnitHelper::updateAssetUnitNetValue(store, portfolio);

    const boost::shared_ptr<CProductNetValue> value =
        boost::dynamic_pointer_cast<CProductNetValue>(store->getData(RECORD_PRODUCT_NET_VALUE, "12000034"));
    ASSERT_TRUE(value);
    EXPECT_EQ(12000034, value->m_nProductId);
    EXPECT_DOUBLE_EQ(100.0, value->m_dTotalAsset);
    EXPECT_DOUBLE_EQ(90.0, value->m_dNetAsset);
    EXPECT_DOUBLE_EQ(1.05, value->m_dNetValue);
}

TEST(AssetUnitNetValueTest, LargeNumbersWrapToThirtyTwoBitsAndEmptyInputsPushNothing)
{
    const boost::shared_ptr<CAccountData> store = viewStore();
    boost::shared_ptr<CPortfolio> portfolio(new CPortfolio());
    portfolio->m_nProductMainId = 5000;  // 5e9 does not fit 32 bits
    portfolio->m_nProductSubId = 7;
    CAssetUnitHelper::updateAssetUnitNetValue(store, portfolio);
    // The cast to uint32_t keeps the low 32 bits: 5000000007 - 4294967296 = 705032711, which fits
    // an int. Spelling the sum as a 64-bit literal avoids signed overflow in the test, which would
    // be undefined.
    const int expected = static_cast<int>(static_cast<uint32_t>(5000000007LL));
    EXPECT_TRUE(store->getData(RECORD_PRODUCT_NET_VALUE, std::to_string(expected)));

    CAssetUnitHelper::updateAssetUnitNetValue(boost::shared_ptr<CAccountData>(), portfolio);
    const boost::shared_ptr<CAccountData> other = viewStore();
    CAssetUnitHelper::updateAssetUnitNetValue(other, boost::shared_ptr<CPortfolio>());
    // Zero is the id that two zero product numbers would give, so this shows that an empty
    // portfolio is not treated as a blank product.
    EXPECT_FALSE(other->getData(RECORD_PRODUCT_NET_VALUE, "0"));
}

}  // namespace
}  // namespace qnservice
