// Trading state of the domestic futures exchanges from an account's statuses, and the price-step tables of
// instrument lists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "command/CommandConditionEnums.h"
#include "helper/DataHelper.h"
#include "records/MarketRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/DecimalCommaLocale.h"
#include "support/FakeDataCenter.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace {

// Decides from an account's exchange statuses whether domestic futures trading is open or closed,
// and turns a delimited text into a table of price steps. The status tests fill a store with one
// record per exchange and ask both questions of it, with and without the name of the matching
// market. The price-step tests put a recording data center into the TraderCenter singleton, since
// the parser returns nothing and hands its table to that center. The singleton outlives a test, so
// the fixture empties it again at the end.
boost::shared_ptr<CAccountData> storeWithStatuses(const std::vector<std::pair<std::string, int>>& statuses)
{
    const boost::shared_ptr<CAccountData> store = test::newStore();
    store->setAccountInfo(test::testAccount(1, "f1"));
    for (const auto& s : statuses) {
        const boost::shared_ptr<CExchangeStatus> record = boost::make_shared<CExchangeStatus>();
        record->ExchangeID = s.first;
        record->Status = s.second;
        store->setData(record);
    }
    return store;
}

TEST(FutureExchangeStatusTest, TradingAndClosedExchanges)
{
    // Status '2' counts as trading and '6' as closed. The two questions are independent: the first
    // row answers yes to both, through DCE and SHFE, and the auction row answers no to both.
    struct {
        const char* label;
        std::vector<std::pair<std::string, int>> statuses;
        bool trading;
        const char* tradingMarket;
        bool closed;
        const char* closedMarket;
    } const cases[] = {
        {"one trading, one closed", {{"SHFE", '6'}, {"DCE", '2'}}, true, "DCE", true, "SHFE"},
        {"a stock market does not count", {{"SH", '2'}, {"SZ", '6'}}, false, "untouched", false, "untouched"},
        {"lower case does not count", {{"ine", '2'}}, false, "untouched", false, "untouched"},
        {"no statuses", {}, false, "untouched", false, "untouched"},
        {"auction is neither", {{"CZCE", '3'}, {"GFEX", '0'}}, false, "untouched", false, "untouched"},
        {"the newer exchanges", {{"GFEX", '2'}, {"INE", '6'}}, true, "GFEX", true, "INE"},
        {"financial futures", {{"CFFEX", '2'}}, true, "CFFEX", false, "untouched"},
        {"market codes name the same exchanges", {{"SF", '2'}, {"ZF", '6'}}, true, "SF", true, "ZF"},
        {"an option market is not an exchange", {{"SFO", '2'}}, false, "untouched", false, "untouched"},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CAccountData> store = storeWithStatuses(c.statuses);
        // A marker that is no market name. It has to survive whenever the answer is false, because
        // the market is written just on a match.
        std::string market = "untouched";
        EXPECT_EQ(DataHelper::isFutureTrading(store, market), c.trading) << c.label;
        EXPECT_EQ(market, c.tradingMarket) << c.label;
        // Put back before the second question; otherwise the market found by the first would still
        // be there when the answer is no.
        market = "untouched";
        EXPECT_EQ(DataHelper::isFutureClosed(store, market), c.closed) << c.label;
        EXPECT_EQ(market, c.closedMarket) << c.label;
        // The forms without a market have to agree with the ones above for the same store.
        EXPECT_EQ(DataHelper::isFutureTrading(store), c.trading) << c.label;
        EXPECT_EQ(DataHelper::isFutureClosed(store), c.closed) << c.label;
    }
    // An empty store is neither trading nor closed, so a false from one question does not imply a
    // true from the other.
    EXPECT_FALSE(DataHelper::isFutureTrading(boost::shared_ptr<CAccountData>()));
    EXPECT_FALSE(DataHelper::isFutureClosed(boost::shared_ptr<CAccountData>()));
}

TEST(FutureExchangeStatusTest, CanFutureOrder)
{
    // Ordering is refused for '0', '1' and '6' and allowed for the rest tried, even for '?', which
    // is none of the usual codes. It is wider than the trading test above: '3' allows orders
    // although it does not count as trading.
    const std::map<int, bool> cases = {{'0', false}, {'1', false}, {'6', false}, {'2', true},
                                       {'3', true},  {'4', true},  {'?', true}};
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::canFutureOrder(static_cast<EExchangeStatus>(c.first)), c.second) << c.first;
    }
}

// Records every table it is handed.
class CPriceDiffDataCenter : public test::CFakeDataCenter {
public:
    // Holds the table by value, so a recorded call stays readable after the parser's own table is
    // gone.
    struct CCall {
        int type;
        PriceDiffTable table;
        bool overwrite;
    };
    void setPriceDiff(int type, const PriceDiffTable& table, bool overwrite) override
    {
        m_calls.push_back(CCall{type, table, overwrite});
    }
    std::vector<CCall> m_calls;
};

class PriceDiffTest : public ::testing::Test {
protected:
    void SetUp() override { TraderCenter::instance()->setDataCenter(m_dataCenter); }
    // Takes the recording center out of the singleton, so that later tests do not reach it.
    void TearDown() override { TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>()); }

    IDataCenter::PriceDiffTable parsed(const std::string& text)
    {
        // Forgets earlier calls, since one test parses many texts through the same center.
        m_dataCenter->m_calls.clear();
        DataHelper::ParseMinPriceDiff("ignored", text);
        // One call is expected for each text, even for one that yields no steps: the empty table
        // is handed over too.
        EXPECT_EQ(m_dataCenter->m_calls.size(), 1u) << text;
        // The check above does not stop the function when it fails, so this return keeps the index
        // below from reaching into an empty list.
        if (m_dataCenter->m_calls.empty()) return {};
        EXPECT_EQ(m_dataCenter->m_calls[0].type, 1);
        // The table is handed over without the right to overwrite.
        EXPECT_FALSE(m_dataCenter->m_calls[0].overwrite);
        return m_dataCenter->m_calls[0].table;
    }

    // The test framework builds a new fixture for each test, so each starts with its own center
    // and no recorded calls.
    boost::shared_ptr<CPriceDiffDataCenter> m_dataCenter = boost::make_shared<CPriceDiffDataCenter>();
};

TEST_F(PriceDiffTest, PriceStepTexts)
{
    typedef IDataCenter::PriceDiffTable T;
    struct {
        const char* text;
        T table;
    } const cases[] = {
        {"a|b|c|d|e|f|0|0.01|x|10|0.05|y", T{{0.0, 0.01}, {10.0, 0.05}}},
        {"a|b|c|d|e|f|0|0.01|x|10|0.05", T{{0.0, 0.01}}},
        {"a|b|c|d|e|f", T{}},
        {"a|b|c", T{}},
        {"", T{}},
        {"a|b|c|d|e|f|||", T{{0.0, 0.0}}},                               // empty fields kept, read as 0
        {"a|b|c|d|e|f|abc|0.02|x", T{{0.0, 0.02}}},                      // no number reads as 0
        {"a|b|c|d|e|f|5|0.01|x|5|0.02|y", T{{5.0, 0.01}}},               // the first step of a threshold stays
        {"a|b|c|d|e|f|nan|0.01|x|1|inf|y|2|0.5|z", T{{2.0, 0.5}}},      // unusable numbers are skipped
        {"a|b|c|d|e|f|-inf|0.01|x|3|0.1|y", T{{3.0, 0.1}}},
    };
    // Compared as whole tables, so a step too many fails as well as a missing one.
    for (const auto& c : cases) EXPECT_EQ(parsed(c.text), c.table) << c.text;
}

// The table is the client's own text: a host in a decimal-comma locale reads the same steps.
TEST_F(PriceDiffTest, PriceStepsAreReadInTheClassicLocale)
{
    // In such a locale a reader that follows the host would stop at the point and take 0.2 as 0
    // and 10.5 as 10.
    test::CDecimalCommaLocale comma;
    // Without the locale the comparison would pass without testing anything, so its absence is a
    // failure.
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    // The extra parentheses keep the macro from splitting the table at its commas.
    EXPECT_EQ(parsed("a|b|c|d|e|f|0|0.2|x|10.5|0.05|y"), (IDataCenter::PriceDiffTable{{0.0, 0.2}, {10.5, 0.05}}));
}

TEST_F(PriceDiffTest, NoDataCenterIsHarmless)
{
    // Removes the center that SetUp installed. The fixture still holds it, so its call list can
    // show that nothing arrived.
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    DataHelper::ParseMinPriceDiff("x", "a|b|c|d|e|f|0|0.01|x");
    EXPECT_TRUE(m_dataCenter->m_calls.empty());
}

}  // namespace
}  // namespace qnservice
