// Order summaries and position sums into a caller's map, and the dispatcher over lists of records: sides,
// multipliers by market, foreign trade prices, unset prices, the three sum kinds, quotes and full-price bonds,
// connect conversions, the account lists and records that do not belong.

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/DealRecords.h"
#include "records/DealStaticsRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/FakeDataCenter.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace test {
namespace {

// One map holds records of different classes behind IData, each under its own hash key. The
// functions under test find or add their record by key, and recordsOf picks out one class for
// checking.
typedef std::map<uint64_t, boost::shared_ptr<IData> > SumMap;

// Makes an order without account info. Direction and offset are character codes passed as int. A
// traded price that is left out stays at DBL_MAX, which stands for unset.
boost::shared_ptr<COrderDetail> order(const std::string& market, const std::string& code, int direction,
                                      int offset, int volume, double price, int traded = 0,
                                      double tradedPrice = DBL_MAX)
{
    const auto o = boost::make_shared<COrderDetail>();
    o->m_strExchangeID = market;
    o->m_strInstrumentID = code;
    o->m_strInstrumentName = code + " name";
    o->m_nDirection = direction;
    o->m_nOffsetFlag = offset;
    o->m_nVolumeTotal = volume;
    o->m_dLimitPrice = price;
    o->m_nVolumeTraded = traded;
    o->m_dTradedPrice = tradedPrice;
    return o;
}

// Installs a data center that the tests fill with instruments and, where needed, accounts. The
// multiples in it decide most of the expected amounts, so an instrument has to be listed before
// the order or statistic that uses it is summed.
class SummariesTest : public ::testing::Test {
protected:
    SummariesTest() : m_dataCenter(boost::make_shared<CInstrumentListDataCenter>())
    {
        m_scope->setDataCenter(m_dataCenter);
    }
    // Platform groups set by a test live in a shared collector and would reach later tests if they
    // were not cleared.
    ~SummariesTest() override { ConfigCollector::instance()->clear(); }

    // Returns the listed record itself, so a caller can go on to set fields such as PricingRule or
    // AmountInterest and the data center sees them.
    boost::shared_ptr<CInstrumentDetail> instrument(const std::string& market, const std::string& code,
                                                    int volumeMultiple)
    {
        const auto i = m_dataCenter->list(market, code);
        i->VolumeMultiple = volumeMultiple;
        return i;
    }

    boost::shared_ptr<CAccountInfo> account(int brokerType, const std::string& id, const std::string& name)
    {
        const auto a = testAccount(brokerType, id);
        a->m_strAccountName = name;
        return a;
    }

    // Makes a position statistic whose profit follows from its market value and cost. The
    // remaining figures are fixed, so their sums show how many statistics went in: three of them
    // give a floating profit of 3, and 9 and 12 for today's volumes. The usable volume is an
    // integer half, so a volume of 1 gives 0.
    static boost::shared_ptr<CPositionStatics> statics(const boost::shared_ptr<CAccountInfo>& account,
                                                       const std::string& market, const std::string& code,
                                                       int64_t volume, double cost, double marketValue)
    {
        const auto s = boost::make_shared<CPositionStatics>();
        s->m_accountInfo = account;
        s->m_strExchangeID = market;
        s->m_strInstrumentID = code;
        s->m_strInstrumentName = code + " name";
        s->m_nVolume = volume;
        s->m_dPositionCost = cost;
        s->m_dMarketValue = marketValue;
        s->m_dPositionProfit = marketValue - cost;
        s->m_dFloatProfit = 1.0;
        s->m_nCanUseVolume = volume / 2;
        s->m_dLastPrice = 9.5;
        s->m_nTodayLongVolume = 3;
        s->m_nTodayShortVolume = 4;
        return s;
    }

    // Publishes a quote for one platform; a sum finds it only for accounts of that platform. The
    // reference value is what later appears as the sum's quote value.
    void pushQuote(int platformId, const std::string& market, const std::string& code, double last,
                   double preClose, double reference)
    {
        const auto quote = boost::make_shared<CPriceData>();
        quote->m_nPlatformId = platformId;
        quote->m_strExchangeID = market;
        quote->m_strInstrumentID = code;
        quote->m_dLastPrice = last;
        quote->m_dPreClosePrice = preClose;
        quote->m_dReferenceValue = reference;
        CTraderCenterScope::primitive()->pushPrice(quote);
    }

    // Returns the records of class T in key order. The dynamic cast yields null for another class,
    // so foreign records are passed over, and the size of the result tells how many of the wanted
    // class there are.
    template <typename T>
    static std::vector<boost::shared_ptr<T> > recordsOf(const SumMap& map)
    {
        std::vector<boost::shared_ptr<T> > found;
        for (const auto& entry : map) {
            if (const auto record = boost::dynamic_pointer_cast<T>(entry.second)) {
                found.push_back(record);
            }
        }
        return found;
    }

    CTraderCenterScope m_scope;
    boost::shared_ptr<CInstrumentListDataCenter> m_dataCenter;
};

TEST_F(SummariesTest, OrderSummaries)
{
    instrument("SF", "cu2605", 10);
    instrument("SH", "600000", 100);      // stocks take no multiple
    instrument("SHO", "10005001", 10000);
    instrument("DF", "m2605", -250);      // hundredths: 2.5
    instrument("IF", "IF2606", 2147483647);  // unset: none
    // The trade price is multiple x price / ratio, so 10 becomes 2 x 10 / 4 = 5. The amount then
    // applies the multiple once more: 3 x 5 x 2 = 30.
    const auto foreign = instrument("WP", "CL2606", 2);
    foreign->PricingRule = 2;  // quoted at multiple x price / ratio
    foreign->PriceRatio = 4.0;

    struct Case {
        const char* name;
        std::vector<boost::shared_ptr<COrderDetail> > orders;
        // Buy-open and sell-close belong to side '0', sell-open and buy-close to side '1', so that
        // an opening and its closing meet in one summary. Offset '3' counts as a close just as '1'
        // does.
        int side;
        int count;
        int64_t volume;
        double orderAmount, averagePrice;
        int64_t tradedVolume;
        double tradedAmount, tradedAveragePrice;
    };
    // Amounts are price x volume x multiple, and averages divide the amount by volume x multiple.
    // In the first case 2 x 3500 x 10 + 1 x 3600 x 10 = 106000, and 106000 / 30 is the average
    // price; the traded side has only the first order, 2 x 3490 x 10 = 69800. In the fifth, -250
    // stands for 2.5, so 2 x 100 x 2.5 = 500.
    const Case cases[] = {
        {"a sell-close joins the buy-opens on side 0",
         {order("SF", "cu2605", '0', '0', 2, 3500.0, 2, 3490.0), order("SF", "cu2605", '1', '1', 1, 3600.0)},
         '0', 2, 3, 106000.0, 106000.0 / 30.0, 2, 69800.0, 3490.0},
        {"a sell-open and a buy-close make side 1",
         {order("SF", "cu2605", '1', '0', 1, 3500.0), order("SF", "cu2605", '0', '3', 1, 3300.0)},
         '1', 2, 2, 68000.0, 3400.0, 0, 0.0, 0.0},
        {"unset traded price: the order price", {order("SH", "600000", '0', '0', 100, 10.0, 100)},
         '0', 1, 100, 1000.0, 10.0, 100, 1000.0, 10.0},
        {"stock-option multiple", {order("SHO", "10005001", '0', '0', 1, 0.05, 1, 0.04)},
         '0', 1, 1, 500.0, 0.05, 1, 400.0, 0.04},
        {"negative multiple in hundredths", {order("DF", "m2605", '0', '0', 2, 100.0)},
         '0', 1, 2, 500.0, 100.0, 0, 0.0, 0.0},
        {"unset multiple counts as none", {order("IF", "IF2606", '0', '0', 1, 4000.0)},
         '0', 1, 1, 4000.0, 4000.0, 0, 0.0, 0.0},
        {"foreign futures through the trade price", {order("WP", "CL2606", '0', '0', 3, 10.0, 3, 12.0)},
         '0', 1, 3, 30.0, 5.0, 3, 36.0, 6.0},
        {"zero volume keeps the averages", {order("SF", "cu2605", '0', '0', 0, 3500.0)},
         '0', 1, 0, 0.0, 0.0, 0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new map per case, as an order adds to a summary already there.
        SumMap summaries;
        for (const auto& o : c.orders) {
            DataHelper::transOrderDetailtoOrderSummary(summaries, o);
        }
        const auto all = recordsOf<COrderSummary>(summaries);
        // Orders of one side must meet in one record; an ASSERT, because the next line takes the
        // first element.
        ASSERT_EQ(1u, all.size());
        const COrderSummary& s = *all[0];
        const auto& first = *c.orders[0];
        // The key is built with no account, so it depends on the market, the code and the side.
        EXPECT_EQ(COrderSummary::genHashKey(boost::shared_ptr<CAccountInfo>(), first.m_strExchangeID,
                                            first.m_strInstrumentID, c.side, 0),
                  summaries.begin()->first);
        EXPECT_EQ(first.m_strInstrumentName, s.m_strInstrumentName);
        EXPECT_EQ(c.side, s.m_nPositionSide);
        EXPECT_EQ(c.count, s.m_nOrderCount);
        EXPECT_EQ(c.volume, s.m_nVolume);
        EXPECT_NEAR(c.orderAmount, s.m_dOrderAmount, 1e-9);
        // The zero-volume case matters here: the average must stay at 0 instead of becoming 0 / 0.
        EXPECT_NEAR(c.averagePrice, s.m_dAveragePrice, 1e-9);
        EXPECT_EQ(c.tradedVolume, s.m_nTradedVolume);
        EXPECT_NEAR(c.tradedAmount, s.m_dTradedAmount, 1e-9);
        EXPECT_NEAR(c.tradedAveragePrice, s.m_dTradedAveragePrice, 1e-9);
    }
}

// The same three statistics are summed by each kind in turn, and the kind decides the group value
// in the key: -1 across accounts, the broker type, or a number taken from the account's hash.
// Volumes and amounts add up, while the profit rate and the average cost are worked out from the
// totals.
TEST_F(SummariesTest, ThreeSumKindsOverAccountsOfTwoBrokerTypes)
{
    const auto stock = account(2, "12", "alice");
    // "12" is the beginning of "123", so a plain text search of the account list would wrongly
    // take "12" as already present.
    const auto credit = account(3, "123", "bob");
    const auto first = statics(credit, "SH", "600000", 500, 5000.0, 4900.0);
    const auto second = statics(stock, "SH", "600000", 1000, 10500.0, 11000.0);
    const auto again = statics(stock, "SH", "600000", 100, 1000.0, 1100.0);

    // One sum across all accounts; the listed ids "123" then "12" keep both.
    SumMap all;
    // The credit account goes first, which fixes the order of the ids and names expected below.
    for (const auto& s : {first, second, again}) {
        DataHelper::transPositionStaticstoPositionSumStatics(all, s, POSITION_SUM_ALL_ACCOUNTS, false);
    }
    ASSERT_EQ(1u, all.size());
    const auto sum = recordsOf<CPositionSumStatics>(all).at(0);
    EXPECT_EQ(CPositionSumStatics::genHashKey("SH", "600000", '0', -1, -1, '1', 0), all.begin()->first);
    EXPECT_EQ(-1, sum->m_nGroupValue);
    EXPECT_EQ(-1, sum->m_nKeyValue);
    EXPECT_EQ(1600, sum->m_nVolume);
    EXPECT_EQ(3, sum->m_nStaticsCount);
    EXPECT_DOUBLE_EQ(16500.0, sum->m_dPositionCost);
    EXPECT_DOUBLE_EQ(17000.0, sum->m_dMarketValue);
    // The profits are -100, 500 and 100.
    EXPECT_DOUBLE_EQ(500.0, sum->m_dPositionProfit);
    EXPECT_DOUBLE_EQ(3.0, sum->m_dFloatProfit);
    EXPECT_EQ(250 + 500 + 50, sum->m_nCanUseVolume);
    EXPECT_EQ(9, sum->m_nTodayLongVolume);
    EXPECT_EQ(12, sum->m_nTodayShortVolume);
    // Total profit over total cost, about 0.0303; adding up the single rates would give another
    // number.
    EXPECT_DOUBLE_EQ(500.0 / 16500.0, sum->m_dProfitRate);
    // 16500 / 1600 = 10.3125. Stocks have no contract multiple in the divisor.
    EXPECT_DOUBLE_EQ(16500.0 / 1600.0, sum->m_dAvgCostPrice);
    EXPECT_EQ("123,12", sum->m_strAccountIDs);
    EXPECT_EQ("bob,alice", sum->m_strAccountNames);
    EXPECT_DOUBLE_EQ(9.5, sum->m_dPrice);  // without quotes: the statistic's last price
    EXPECT_EQ(DBL_MAX, sum->m_dQuoteValue);
    EXPECT_DOUBLE_EQ(0.0, sum->m_dConvertedMarketValue);  // not a connect account

    // Per broker type: two sums, grouped by 2 and 3.
    SumMap byType;
    for (const auto& s : {first, second, again}) {
        DataHelper::transPositionStaticstoPositionSumStatics(byType, s, POSITION_SUM_BY_BROKER_TYPE, false);
    }
    std::map<int, boost::shared_ptr<CPositionSumStatics> > byGroup;
    for (const auto& s : recordsOf<CPositionSumStatics>(byType)) {
        byGroup[s->m_nGroupValue] = s;
    }
    // The size is checked before byGroup[2] and byGroup[3] are read, because operator[] would add
    // a missing group as a null pointer.
    ASSERT_EQ(2u, byGroup.size());
    ASSERT_TRUE(byGroup[2] && byGroup[3]);
    EXPECT_EQ(1100, byGroup[2]->m_nVolume);
    EXPECT_EQ("12", byGroup[2]->m_strAccountIDs);  // the same account added twice is listed once
    EXPECT_EQ(500, byGroup[3]->m_nVolume);

    // Per account: the stock account's sum is the Part's worked numbers once its second statistic is left out.
    SumMap byAccount;
    DataHelper::transPositionStaticstoPositionSumStatics(byAccount, first, POSITION_SUM_BY_ACCOUNT, false);
    DataHelper::transPositionStaticstoPositionSumStatics(byAccount, second, POSITION_SUM_BY_ACCOUNT, false);
    ASSERT_EQ(2u, byAccount.size());
    // Rebuilds the account hash that the group value comes from, with the account's own platform,
    // broker, kind and ids.
    const uint64_t accountHash = CAccountInfo::genHashKey(-1, stock->m_nPlatformId, stock->m_strBrokerID,
                                                          stock->m_nAccountKind, stock->m_strAccountID,
                                                          stock->m_strSubAccount, 0);
    // The group field is a signed 32-bit number, so it keeps the low half of the 64-bit hash and
    // may be negative. The key has to be built from this cut value, not from the full hash.
    const int group = static_cast<int32_t>(static_cast<uint32_t>(accountHash));
    const auto own = byAccount.find(CPositionSumStatics::genHashKey("SH", "600000", '0', group, -1, '1', 0));
    ASSERT_NE(byAccount.end(), own);
    const auto stockSum = boost::dynamic_pointer_cast<CPositionSumStatics>(own->second);
    ASSERT_TRUE(stockSum);
    // 10500 / 1000, from the single statistic that went into this account's sum.
    EXPECT_DOUBLE_EQ(10.5, stockSum->m_dAvgCostPrice);
    EXPECT_NEAR(0.047619, stockSum->m_dProfitRate, 1e-6);

    // An unknown kind sums across all accounts.
    SumMap unknown;
    // 7 is used here as a value outside the known kinds.
    DataHelper::transPositionStaticstoPositionSumStatics(unknown, first, static_cast<EPositionSumStaticPlusType>(7),
                                                         false);
    EXPECT_EQ(-1, recordsOf<CPositionSumStatics>(unknown).at(0)->m_nGroupValue);
}

// An id joins the list unless an equal item is already in it. "12" after "123", and "2" after
// "12,123", are parts of the text but not items, so they are added; the second "12" is not.
TEST_F(SummariesTest, AccountListsCompareWholeItems)
{
    const struct {
        std::vector<const char*> ids;
        const char* listed;
    } cases[] = {
        {{"123", "12"}, "123,12"},
        {{"12", "123", "2", "12"}, "12,123,2"},
        {{"7", "", "7"}, "7"},
    };
    for (const auto& c : cases) {
        SumMap sums;
        for (const char* id : c.ids) {
            // The id also serves as the name, so one expected text covers both lists.
            DataHelper::transPositionStaticstoPositionSumStatics(
                sums, statics(account(2, id, id), "SH", "600000", 1, 1.0, 1.0), POSITION_SUM_ALL_ACCOUNTS, false);
        }
        const auto sum = recordsOf<CPositionSumStatics>(sums).at(0);
        EXPECT_EQ(c.listed, sum->m_strAccountIDs);
        EXPECT_EQ(c.listed, sum->m_strAccountNames);
    }
}

// When quotes are asked for, a sum takes the last price, or the previous close if the last price
// is unset or 0, or 0 if neither can be used. Without a quote the quote value stays DBL_MAX, which
// tells a missing quote from one without a usable price.
TEST_F(SummariesTest, QuotesOfNewSums)
{
    const auto bond = instrument("SH", "019547", 0);
    // Accrued interest turns the quoted 100 into a full price of 101.5.
    bond->AmountInterest = 1.5;
    const auto a = account(2, "q1", "q");
    const int platform = a->m_nPlatformId;
    const struct {
        const char* name;
        const char* code;
        bool quote;
        double last, preClose;
        double price, quoteValue, marketValue;
    } cases[] = {
        {"last price", "600000", true, 10.2, 9.9, 10.2, 7.0, 2000.0},
        {"unset last: previous close", "600000", true, DBL_MAX, 9.9, 9.9, 7.0, 2000.0},
        {"zero last: previous close", "600000", true, 0.0, 9.9, 9.9, 7.0, 2000.0},
        {"no usable price: none", "600000", true, DBL_MAX, DBL_MAX, 0.0, 7.0, 2000.0},
        {"missing quote", "600000", false, 0.0, 0.0, 0.0, DBL_MAX, 2000.0},
        // Full price: accrued interest added, the market value is volume x price.
        {"full-price bond", "019547", true, 100.0, 99.0, 101.5, 7.0, 200 * 101.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Quotes are kept outside the case, so one left from the previous case would satisfy the
        // "missing quote" case.
        CTraderCenterScope::primitive()->clearPrices();
        if (c.quote) {
            pushQuote(platform, "SH", c.code, c.last, c.preClose, 7.0);
        }
        SumMap sums;
        // Two statistics per sum: the market value normally adds up to 2 x 1000 = 2000, whereas
        // for the bond it is recomputed from the total volume, 200 x 101.5 = 20300.
        for (int i = 0; i < 2; ++i) {
            DataHelper::transPositionStaticstoPositionSumStatics(sums, statics(a, "SH", c.code, 100, 900.0, 1000.0),
                                                                 POSITION_SUM_ALL_ACCOUNTS, true);
        }
        const auto sum = recordsOf<CPositionSumStatics>(sums).at(0);
        EXPECT_DOUBLE_EQ(c.price, sum->m_dPrice);
        // Compared exactly, as one of the expected values is the unset DBL_MAX.
        EXPECT_EQ(c.quoteValue, sum->m_dQuoteValue);
        EXPECT_DOUBLE_EQ(c.marketValue, sum->m_dMarketValue);
    }

    // A quote of another platform is not the account's.
    CTraderCenterScope::primitive()->clearPrices();
    // Market and code match, so the platform alone must keep this quote away from the account.
    pushQuote(platform + 1, "SH", "600000", 10.2, 9.9, 7.0);
    SumMap other;
    DataHelper::transPositionStaticstoPositionSumStatics(other, statics(a, "SH", "600000", 1, 1.0, 1.0),
                                                         POSITION_SUM_ALL_ACCOUNTS, true);
    EXPECT_EQ(DBL_MAX, recordsOf<CPositionSumStatics>(other).at(0)->m_dQuoteValue);
}

// The average cost is cost / (volume x multiple) on the futures markets, and cost / volume where
// no multiple applies. Falling back on 1 for a futures code must be reported in the log, while a
// stock, or a true multiple of 1, must not be.
TEST_F(SummariesTest, AverageCostPriceByMarketMultiple)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Takes in both INFO and DEBUG, as the report is counted at either level.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    instrument("SF", "cu2605", 5);
    instrument("DF", "m2605", 2147483647);
    instrument("WP", "CL2606", -250);
    instrument("WP", "CL2607", -100);  // hundredths: a real multiple of 1
    instrument("SH", "600000", 100);
    const auto a = account(1, "f1", "f");
    // With a cost of 400000 and a volume of 2, a multiple of 5 gives 40000, the -250 that stands
    // for 2.5 gives 80000, and the rows without a usable multiple, or with 1, give 200000.
    const struct {
        const char* market;
        const char* code;
        double average;
    } cases[] = {
        {"SF", "cu2605", 400000.0 / (2 * 5)},
        {"DF", "m2605", 400000.0 / 2},       // unset multiple
        {"WP", "CL2606", 400000.0 / (2 * 2.5)},
        {"WP", "CL2607", 400000.0 / 2},
        {"SH", "600000", 400000.0 / 2},      // not a futures market
        {"SF", "al2605", 400000.0 / 2},      // no instrument
    };
    for (const auto& c : cases) {
        SumMap sums;
        DataHelper::transPositionStaticstoPositionSumStatics(sums, statics(a, c.market, c.code, 2, 400000.0, 1.0),
                                                             POSITION_SUM_ALL_ACCOUNTS, false);
        EXPECT_DOUBLE_EQ(c.average, recordsOf<CPositionSumStatics>(sums).at(0)->m_dAvgCostPrice) << c.code;
    }
    // A futures sum that fell back on multiple 1 says why; a stock sum and one with its multiple say nothing.
    const auto said = [&capture](const std::string& text) {
        // Adds the counts of both levels, so the check does not depend on which of the two the
        // report came out at.
        return capture.countAt(log4cxx::Level::INFO_INT, text) + capture.countAt(log4cxx::Level::DEBUG_INT, text);
    };
    // Both reports end alike; the part before it gives the reason, an unset multiple or no
    // instrument.
    const std::string tail = ", so m_dAvgCostPrice is the position cost over the volume alone (multiple 1): file the "
                             "instrument (IInstrumentCenter::updateInstruments) under that market";
    EXPECT_EQ(said("DataHelper::tryDataToSum : position sum of [DF.m2605]: the data center's instrument has "
                   "VolumeMultiple unset (0 or 2147483647)" + tail),
              1u);
    EXPECT_EQ(said("DataHelper::tryDataToSum : position sum of [SF.al2605]: the data center has no instrument of "
                   "that market and code" + tail),
              1u);
    // The total of 2 proves the silence of the other four rows, including -100, whose real
    // multiple is also 1.
    EXPECT_EQ(capture.messagesAt(log4cxx::Level::INFO_INT, "DataHelper::tryDataToSum").size() +
                  capture.messagesAt(log4cxx::Level::DEBUG_INT, "DataHelper::tryDataToSum").size(),
              2u);
}

// A connect account also gets its average cost and market value converted by dividing by the
// exchange rate. The rate is the buy rate, or the middle of buy and sell for platforms in the
// configured group.
TEST_F(SummariesTest, ConnectAccountsConvertAtTheBuyOrMidRate)
{
    const auto connect = account(7, "hk1", "hk");
    const auto store = newStore();
    store->setAccountInfo(connect);
    // The account is registered with the data center under its key before anything is summed.
    m_dataCenter->addAccount(connect->getKey(), store);
    const auto rate = boost::make_shared<CExchangeRateInfo>();
    rate->m_dBuyRate = 0.8;
    // Set apart from the buy rate so that the middle, (0.8 + 1.0) / 2 = 0.9, can be told from it.
    rate->m_dSellRate = 1.0;
    CTraderCenterScope::exchangeRateCenter()->addExchangeRate(rate, "HKD", "CNY");

    const struct {
        bool midRate;
        double rate;
    } cases[] = {{false, 0.8}, {true, 0.9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.midRate);
        // Writes the group in both cases; the empty set takes the platform out and leaves the buy
        // rate in force.
        ConfigCollector::instance()->setPlatformGroup("isNeedUseMidRateCalcProfit",
                                                      c.midRate ? std::set<int>{connect->m_nPlatformId}
                                                                : std::set<int>());
        SumMap sums;
        for (int i = 0; i < 2; ++i) {
            DataHelper::transPositionStaticstoPositionSumStatics(sums, statics(connect, "HGT", "00700", 50, 400.0, 450.0),
                                                                 POSITION_SUM_ALL_ACCOUNTS, false);
        }
        const auto sum = recordsOf<CPositionSumStatics>(sums).at(0);
        // 800 / 100 = 8 before conversion.
        EXPECT_DOUBLE_EQ(8.0, sum->m_dAvgCostPrice);
        EXPECT_NEAR(8.0 / c.rate, sum->m_dConvertedAvgCostPrice, 1e-9);
        // 900 / 0.8 = 1125 at the buy rate and 900 / 0.9 = 1000 at the middle rate.
        EXPECT_NEAR(2 * 450.0 / c.rate, sum->m_dConvertedMarketValue, 1e-9);
    }
}

TEST_F(SummariesTest, RecordsThatDoNotBelongAreLeftAlone)
{
    // A statistic without account info is skipped.
    SumMap sums;
    DataHelper::transPositionStaticstoPositionSumStatics(
        sums, statics(boost::shared_ptr<CAccountInfo>(), "SH", "600000", 1, 1.0, 1.0), POSITION_SUM_ALL_ACCOUNTS,
        false);
    DataHelper::transPositionStaticstoPositionSumStatics(sums, boost::shared_ptr<CPositionStatics>(),
                                                         POSITION_SUM_ALL_ACCOUNTS, false);
    DataHelper::transOrderDetailtoOrderSummary(sums, boost::shared_ptr<COrderDetail>());
    // Neither a missing account nor a null record may leave an entry behind, not even an empty
    // one.
    EXPECT_TRUE(sums.empty());

    // Another class stored under a summary's or a sum's key stays as it is.
    const auto foreign = boost::make_shared<CDealStatics>();
    // A marker to show that nothing was added into the foreign record.
    foreign->m_nVolume = 42;
    // The same object is stored under both keys. They must match the keys that the two calls below
    // work out, otherwise the calls would just add new entries and the clash would not be tested.
    sums[COrderSummary::genHashKey(boost::shared_ptr<CAccountInfo>(), "SH", "600000", '0', 0)] = foreign;
    sums[CPositionSumStatics::genHashKey("SH", "600000", '0', -1, -1, '1', 0)] = foreign;
    DataHelper::transOrderDetailtoOrderSummary(sums, order("SH", "600000", '0', '0', 100, 10.0));
    DataHelper::transPositionStaticstoPositionSumStatics(sums, statics(account(2, "x", "x"), "SH", "600000", 1, 1.0,
                                                                       1.0),
                                                         POSITION_SUM_ALL_ACCOUNTS, false);
    // Still two entries: the clash neither replaced the stored record nor put a sum under some
    // other key.
    EXPECT_EQ(2u, sums.size());
    EXPECT_EQ(42, foreign->m_nVolume);
    EXPECT_TRUE(recordsOf<COrderSummary>(sums).empty());
    EXPECT_TRUE(recordsOf<CPositionSumStatics>(sums).empty());
}

// The dispatcher gets one mixed list and must use the records that suit the requested target and
// pass over the rest. Position sums need a kind, so they come from the form that takes one; the
// form without a kind makes none, and the form with a kind makes nothing but position sums.
TEST_F(SummariesTest, DispatcherByTargetType)
{
    const auto a = account(2, "d1", "d");
    const auto deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = a;
    deal->m_strExchangeID = "SH";
    deal->m_strInstrumentID = "600000";
    deal->m_nVolume = 100;
    deal->m_dPrice = 10.0;
    deal->m_dTradeAmount = 1000.0;
    // One record of each source class, with a null in front and an account info that feeds no
    // target, so skipping is tested in each case.
    const std::vector<boost::shared_ptr<IData> > records = {
        boost::shared_ptr<IData>(), deal, order("SH", "600000", '0', '0', 100, 10.0),
        statics(a, "SH", "600000", 100, 1000.0, 1000.0), boost::make_shared<CAccountInfo>()};

    // A deal feeds two targets, the deal statistic and the stock deal statistic, but one call
    // makes just the requested one. 999 is used as a type id that no target has.
    const struct {
        int typeId;
        bool second;  // the position-sum form
        int dealStatics, orderSummaries, stockDealStatics, positionSums;
    } cases[] = {
        {RECORD_DEAL_STATICS, false, 1, 0, 0, 0},
        {RECORD_ORDER_SUMMARY, false, 0, 1, 0, 0},
        {RECORD_STOCK_DEAL_STATICS, false, 0, 0, 1, 0},
        {RECORD_POSITION_SUM_STATICS, false, 0, 0, 0, 0},
        {999, false, 0, 0, 0, 0},
        {RECORD_POSITION_SUM_STATICS, true, 0, 0, 0, 1},
        {RECORD_DEAL_STATICS, true, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typeId << (c.second ? " with kind" : ""));
        SumMap sums;
        if (c.second) {
            DataHelper::tryDataToSum(sums, records, c.typeId, POSITION_SUM_BY_BROKER_TYPE, false);
        } else {
            DataHelper::tryDataToSum(sums, records, c.typeId);
        }
        // The counts are cast because the sizes compared with them are unsigned.
        EXPECT_EQ(static_cast<std::size_t>(c.dealStatics), recordsOf<CDealStatics>(sums).size());
        EXPECT_EQ(static_cast<std::size_t>(c.orderSummaries), recordsOf<COrderSummary>(sums).size());
        EXPECT_EQ(static_cast<std::size_t>(c.stockDealStatics), recordsOf<CStockDealStatics>(sums).size());
        EXPECT_EQ(static_cast<std::size_t>(c.positionSums), recordsOf<CPositionSumStatics>(sums).size());
        // Compares the whole map, so a record of a class not counted above would be noticed.
        EXPECT_EQ(static_cast<std::size_t>(c.dealStatics + c.orderSummaries + c.stockDealStatics + c.positionSums),
                  sums.size());
    }
    // The deal statistic made without an account is the deal's.
    SumMap sums;
    DataHelper::tryDataToSum(sums, records, RECORD_DEAL_STATICS);
    EXPECT_EQ(100, recordsOf<CDealStatics>(sums).at(0)->m_nVolume);
}

}  // namespace
}  // namespace test
}  // namespace qnservice
