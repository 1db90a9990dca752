// Single-side futures margin of an account: the larger side per product (SHFE, CFFEX, INE) and per instrument
// (CZCE), exempt instruments, product groups and excluded products, CZCE tags and arbitrage hedging, DCE pairing
// across the instrument centre's pair lists and within an instrument, combination legs, futures options, and the
// frozen margin of arbitrage orders computed once and kept in the store's orders.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/COrderDetailHelper.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "record/FutureMarketCode.h"
#include "records/AccountRecords.h"
#include "records/CombinePositionRecords.h"
#include "records/CreditRecords.h"
#include "records/FeeRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CTraderCenterScope;

// Stands for a broken amount in holdings and requests, which has to count as 0 and not spread
// through the sums.
const double kInf = std::numeric_limits<double>::infinity();

// A position as the tables give it.
struct P {
    // Either the exchange name or its market code, such as "SHFE" or "SF"; a spelling the rules do
    // not take means both sides are charged in full.
    std::string market;
    std::string product;
    std::string code;
    // A character code kept as an int: '0' is long and '1' is short.
    int direction = '0';
    // The margin of the whole holding, not of one unit. DBL_MAX means unset and counts as 0.
    double margin = 0.0;
    // A holding with volume 0 is skipped even if it carries a margin.
    int64_t volume = 1;
    // Matters on DCE, where a holding opened today is charged in full and takes no part in
    // pairing.
    bool today = false;
    // Holdings with different flags are not set against each other on SHFE; on CZCE, statistics
    // flagged '2' are charged in full.
    int hedge = '1';
};

// An order as the tables give it.
struct O {
    std::string market;
    std::string product;
    std::string code;
    int direction = '0';
    // DBL_MAX means not computed yet. For an arbitrage order the calculation then works the amount
    // out and stores it in the order; for an ordinary order it counts as 0.
    double frozen = 0.0;
    // '0' opens; the closing values used here are '1' and '3'. Closing orders freeze nothing under
    // the SHFE and CFFEX rules but do count on CZCE and on markets without a rule.
    int offset = '0';
    int hedge = '1';
};

// Gives each test an account, a store holding that account's detail, and the settings and fee
// records the rules look up. Tests describe holdings and orders as P and O, turn them into
// records, pass them through run and compare the returned pair, and often the margin left in
// m_detail as well.
class SingleMarginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = account(20001);
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
        m_detail = boost::make_shared<CAccountDetail>();
        m_detail->m_accountInfo = m_account;
        // A value no calculation here produces, so a margin that was never written back can be
        // told from a computed one.
        m_detail->m_dSingleSideMargin = 123.0;
        m_store->setData(m_detail);
        // The store has to hand out this very object, because the tests read the stored margin
        // through m_detail and do not ask the store again.
        ASSERT_EQ(m_detail, m_store->getAccountDetail());
        // IF and IH are compared as one product, and IM adds neither margin nor frozen margin
        // while the rules apply.
        ASSERT_TRUE(ConfigCollector::instance()->loadFromJson(
            R"({"settings": {"singleMarginProductGroups": [["IF", "IH"]], "singleMarginExcludedProducts": ["IM"]}})"));
        // Needs m_account, whose key the fee record is filed under, so it comes after the account
        // is created.
        exempt("SHFE", "ag2405");
        exempt("CZCE", "TA405");
    }
    // The collector is a singleton; without clearing it, the product group and the excluded
    // product would carry over into later tests.
    void TearDown() override { ConfigCollector::instance()->clear(); }

    // The platform id is the only part that varies. It belongs to the account and is separate from
    // the platform id handed to the calculation.
    static boost::shared_ptr<CAccountInfo> account(int platformId)
    {
        auto a = boost::make_shared<CAccountInfo>();
        a->m_nBrokerType = 1;
        a->m_nPlatformId = platformId;
        a->m_strBrokerID = "broker";
        a->m_strAccountID = "8800123";
        return a;
    }

    // Files the record and returns the same pointer. The callers fill in flags, prices and rates
    // only after filing, so they count on the fee centre working with this object and not with an
    // earlier copy.
    boost::shared_ptr<CInstrumentFee> fee(const std::string& market, const std::string& code)
    {
        auto f = boost::make_shared<CInstrumentFee>();
        f->m_accountInfo = m_account;
        f->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
        f->m_instrumentDetail->ExchangeID = market;
        f->m_instrumentDetail->InstrumentID = code;
        f->m_instrumentDetail->VolumeMultiple = 10;
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), market, code, f);
        return f;
    }

    void exempt(const std::string& market, const std::string& code)
    {
        // '0' switches the larger-side rule off for this instrument: on SHFE both of its sides are
        // then charged in full.
        fee(market, code)->m_instrumentDetail->SingleSideMarginFlag = '0';
    }

    // Fee records of the legs m2405 and m2409 of the arbitrage code "SP m2405&m2409": 10% of the value.
    void addLegFees(double firstPreSettlement, double secondPreSettlement)
    {
        for (const std::string code : {"m2405", "m2409"}) {
            auto f = fee("DCE", code);
            // With the multiplier of 10 set in fee, a price of 3000 makes one lot worth 30000, and
            // 10% of that is 3000.
            f->m_instrumentDetail->PreSettlementPrice = code == "m2405" ? firstPreSettlement : secondPreSettlement;
            auto rates = boost::make_shared<CMarginRateDetail>();
            rates->m_dLongMarginRatioByMoney = 0.1;
            rates->m_dLongMarginRatioByVolume = 0.0;
            rates->m_dShortMarginRatioByMoney = 0.1;
            rates->m_dShortMarginRatioByVolume = 0.0;
            f->m_vecMarginRates.push_back(rates);
        }
    }

    // One template serves details and statistics because both have these fields under the same
    // names. Each record shares m_account, so changing the account id in place also changes it for
    // records already made.
    template <typename R>
    boost::shared_ptr<R> make(const P& p) const
    {
        auto r = boost::make_shared<R>();
        r->m_accountInfo = m_account;
        r->m_strExchangeID = p.market;
        r->m_strProductID = p.product;
        r->m_strInstrumentID = p.code;
        r->m_nDirection = p.direction;
        r->m_dMargin = p.margin;
        r->m_nVolume = p.volume;
        r->m_bIsToday = p.today;
        r->m_nHedgeFlag = p.hedge;
        return r;
    }

    boost::shared_ptr<COrderDetail> order(const O& o) const
    {
        auto r = boost::make_shared<COrderDetail>();
        r->m_accountInfo = m_account;
        r->m_strExchangeID = o.market;
        r->m_strProductID = o.product;
        r->m_strInstrumentID = o.code;
        r->m_nDirection = o.direction;
        r->m_dFrozenMargin = o.frozen;
        r->m_nOffsetFlag = o.offset;
        r->m_nHedgeFlag = o.hedge;
        // Total and remaining volume are equal, so nothing of the order has been filled.
        r->m_nVolumeTotal = 2;
        r->m_nVolumeRemain = 2;
        return r;
    }

    // Keeps the order of the specs, so a test can find the record of a given spec by its index.
    template <typename R>
    std::vector<boost::shared_ptr<IData> > positions(const std::vector<P>& specs) const
    {
        std::vector<boost::shared_ptr<IData> > out;
        for (const P& p : specs) out.push_back(make<R>(p));
        return out;
    }

    std::vector<boost::shared_ptr<IData> > orders(const std::vector<O>& specs) const
    {
        std::vector<boost::shared_ptr<IData> > out;
        for (const O& o : specs) out.push_back(order(o));
        return out;
    }

    // margin and frozen of the details (calcSingleMargin) or the statistics (newCalcSingleMargin).
    template <typename R>
    std::pair<double, double> run(const std::vector<boost::shared_ptr<IData> >& positionRecords,
                                  const std::vector<boost::shared_ptr<IData> >& orderRecords, int platformId,
                                  const std::vector<boost::shared_ptr<IData> >& requests = {})
    {
        // Both outputs start at -1, which no valid result equals, so a call that leaves one of
        // them untouched is noticed.
        double frozen = -1.0;
        double margin = -1.0;
        // The record type selects the entry point. An ordinary if is enough, since neither call
        // depends on R and both branches compile for either type.
        if (std::is_same<R, CPositionDetail>::value) {
            DataHelper::calcSingleMargin(positionRecords, orderRecords, requests, frozen, margin, platformId, m_store);
        } else {
            DataHelper::newCalcSingleMargin(positionRecords, orderRecords, requests, frozen, margin, platformId,
                                            m_store);
        }
        // The pair is margin first, frozen second, the reverse of the argument order in the calls
        // above.
        return std::make_pair(margin, frozen);
    }

    // Defined below the class and run once per record type, which holds both calculations to the
    // same expected numbers.
    template <typename R>
    void runTable();

    // Declared first, so it exists before SetUp files fee records and is destroyed after the other
    // members.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
    // The same object the store holds. The calculation writes its result here, without the margin
    // of futures options.
    boost::shared_ptr<CAccountDetail> m_detail;
};

template <typename R>
void SingleMarginTest::runTable()
{
    // On SHFE, holdings and opening orders are added up per side before the sides are compared. In
    // the first case long is 100 + 10 and short is 80 + 40, so short wins and gives margin 80 and
    // frozen 40. On CZCE the margin is the larger held side and the frozen part is what orders add
    // to it: holdings of 50 and 30 with a short order of 30 make 60 on the short side, so 50 and
    // 10.
    const struct {
        const char* name;
        std::vector<P> positions;
        std::vector<O> orders;
        int platformId;
        double margin;
        double frozen;
    } cases[] = {
        {"SHFE larger short side",
         {{"SHFE", "cu", "cu2405", '0', 100.0}, {"SHFE", "cu", "cu2409", '1', 80.0}},
         {{"SHFE", "cu", "cu2405", '0', 10.0}, {"SHFE", "cu", "cu2409", '1', 40.0}}, 20001, 80.0, 40.0},
        {"tie charges the short side",
         {{"SHFE", "cu", "cu2405", '0', 50.0}, {"SHFE", "cu", "cu2409", '1', 40.0}},
         {{"SHFE", "cu", "cu2405", '0', 10.0}, {"SHFE", "cu", "cu2409", '1', 20.0}}, 20001, 40.0, 20.0},
        {"hedge flags apart",
         {{"SHFE", "cu", "cu2405", '0', 100.0}, {"SHFE", "cu", "cu2405", '1', 80.0, 1, false, '3'}}, {}, 20001,
         180.0, 0.0},
        {"exempt instrument in full, closing order nothing",
         {{"SHFE", "ag", "ag2405", '0', 100.0}, {"SHFE", "ag", "ag2409", '1', 30.0}},
         {{"SHFE", "ag", "ag2405", '0', 7.0}, {"SHFE", "ag", "ag2405", '0', 9.0, '1'},
          {"SHFE", "cu", "cu2405", '0', 11.0, '3'}},
         20001, 130.0, 7.0},
        {"INE and CFFEX", {{"INE", "sc", "sc2405", '0', 60.0}, {"INE", "sc", "sc2409", '1', 70.0},
                           {"CFFEX", "T", "T2406", '1', 5.0}}, {}, 20001, 75.0, 0.0},
        {"product group shares one larger side",
         {{"CFFEX", "IF", "IF2405", '0', 100.0}, {"CFFEX", "IH", "IH2405", '1', 120.0}},
         {{"CFFEX", "IF", "IF2405", '0', 30.0}}, 20001, 100.0, 30.0},
        {"excluded product adds nothing", {{"CFFEX", "IM", "IM2405", '0', 50.0}},
         {{"CFFEX", "IM", "IM2405", '0', 5.0}}, 20001, 0.0, 0.0},
        {"CZCE sides of an instrument, closing order counted",
         {{"CZCE", "SR", "SR405", '0', 50.0}, {"CZCE", "SR", "SR405", '1', 30.0}},
         {{"CZCE", "SR", "SR405", '1', 30.0, '1'}}, 20001, 50.0, 10.0},
        {"CZCE orders without positions", {}, {{"CZCE", "SR", "SR409", '0', 12.0}, {"CZCE", "SR", "SR409", '1', 8.0}},
         20001, 0.0, 12.0},
        {"CZCE arbitrage order and exempt instrument",
         {{"CZCE", "TA", "TA405", '0', 40.0}, {"CZCE", "TA", "TA405", '1', 30.0}},
         {{"CZCE", "SR", "SPD SR405&SR409", '0', 25.0}, {"CZCE", "TA", "TA405", '0', 5.0}}, 20001, 40.0, 30.0},
        {"other markets in full", {{"GFEX", "si", "si2405", '0', 10.0}, {"GFEX", "si", "si2405", '1', 20.0}},
         {{"GFEX", "si", "si2405", '0', 5.0, '1'}}, 20001, 30.0, 5.0},
        {"DCE today in full", {{"DCE", "m", "m2405", '0', 10.0, 1, true}, {"DCE", "m", "m2405", '1', 20.0, 1, true}},
         {}, 20001, 30.0, 0.0},
        {"unset and broken margins count 0",
         {{"SHFE", "cu", "cu2405", '0', DBL_MAX}, {"DCE", "m", "m2405", '0', kInf, 1, true},
          {"CZCE", "SR", "SR405", '0', std::nan("")}},
         {{"SHFE", "cu", "cu2405", '0', DBL_MAX}, {"DCE", "m", "m2405", '0', DBL_MAX}}, 20001, 0.0, 0.0},
        {"holdings without volume skipped", {{"SHFE", "cu", "cu2405", '0', 100.0, 0}}, {}, 20001, 0.0, 0.0},
        {"other platform charges everything",
         {{"SHFE", "cu", "cu2405", '0', 100.0}, {"SHFE", "cu", "cu2409", '1', 80.0},
          {"CFFEX", "IM", "IM2405", '0', 50.0}},
         {{"SHFE", "cu", "cu2405", '0', 10.0}, {"SHFE", "cu", "cu2409", '1', 40.0, '3'}}, 20002, 230.0, 50.0},
    };
    // The cases share one store, so each run must replace the result of the one before and not add
    // to it.
    for (const auto& c : cases) {
        const auto result = run<R>(positions<R>(c.positions), orders(c.orders), c.platformId);
        EXPECT_DOUBLE_EQ(c.margin, result.first) << c.name;
        EXPECT_DOUBLE_EQ(c.frozen, result.second) << c.name;
        // None of the cases holds a futures option, so the margin stored in the detail equals the
        // one returned.
        EXPECT_DOUBLE_EQ(c.margin, m_detail->m_dSingleSideMargin) << c.name;
    }
}

TEST_F(SingleMarginTest, ExchangeRulesOfPositionDetails)
{
    runTable<CPositionDetail>();
}

TEST_F(SingleMarginTest, ExchangeRulesOfPositionStatistics)
{
    // The same table with summed records; a difference between the two calculations shows up under
    // the name of the case.
    runTable<CPositionStatics>();
}

TEST_F(SingleMarginTest, AnotherPlatformSumsBothSidesAndIsSaidOncePerPlatform)
{
    // Captured down to debug level, because repeats of the message are logged there and would
    // otherwise go unseen.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // A long of 70 against a short of 35 on SHFE: the larger side alone on the rules' platform, both elsewhere.
    const auto holdings = positions<CPositionDetail>(
        {{"SHFE", "rb", "rb2501", '0', 70.0}, {"SHFE", "rb", "rb2501", '1', 35.0}});
    // On the rules' platform only the long side of 70 counts, and no message of this kind may be
    // logged.
    EXPECT_DOUBLE_EQ(70.0, run<CPositionDetail>(holdings, {}, 20001).first);
    EXPECT_FALSE(capture.contains("DataHelper::calcSingleMargin :"));
    // The id 29871 is used by no other test in this file, so the first message about it falls
    // inside this loop.
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(105.0, run<CPositionDetail>(holdings, {}, 29871).first);
        EXPECT_DOUBLE_EQ(105.0, run<CPositionStatics>(positions<CPositionStatics>(
                                    {{"SHFE", "rb", "rb2501", '0', 70.0}, {"SHFE", "rb", "rb2501", '1', 35.0}}),
                                {}, 29871).first);
    }
    const std::string line = "DataHelper::calcSingleMargin : platformId 29871 is not 20001, the platform of the "
                             "exchanges' single-side rules: every holding and order counts in full (both sides, no "
                             "pairing)";
    // Two rounds with one call for details and one for statistics give four messages: the first at
    // info level, the other three at debug level. Both calculations therefore share the record of
    // what has been said.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(3u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

// A holding without its product id is paired with the others without one, never with its product: both sides
// count in full, and the log names the instrument once, for holdings and opening orders alike.
TEST_F(SingleMarginTest, AHoldingWithoutItsProductIdIsSaidOncePerInstrument)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // With the product id missing on the second leg, 3600 long and 3650 short end up in separate
    // groups and both count, 7250 in all.
    const auto holdings = positions<CPositionDetail>(
        {{"SHFE", "rb", "rb2610", '0', 3600.0}, {"SHFE", "", "rb2701", '1', 3650.0}});
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(7250.0, run<CPositionDetail>(holdings, orders({{"SHFE", "", "rb2701", '1', 10.0}}), 20001)
                                     .first);
    }
    const std::string line = "DataHelper::calcSingleMargin : [SHFE.rb2701] has no m_strProductID: its side is summed "
                             "with the other records without one, not with its product's (set m_strProductID, \"rb\" "
                             "for rb2701)";
    // In each round the holding and the opening order both mention the instrument, so two rounds
    // give four messages, of which only the very first is at info level.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(3u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // With the product id both legs pair: the larger side alone, and nothing said.
    EXPECT_DOUBLE_EQ(3650.0, run<CPositionDetail>(positions<CPositionDetail>({{"SHFE", "rb", "rb2610", '0', 3600.0},
                                                                            {"SHFE", "rb", "rb2701", '1', 3650.0}}),
                                                  {}, 20001).first);
    // Still the four messages from before: the paired run added none at either level.
    EXPECT_EQ(4u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_FALSE(capture.contains("[SHFE.rb2610] has no m_strProductID"));
}

// A market no rule takes (GFEX, a spelling the rules do not know) is charged in full on both sides: said once per
// market with a margin to charge; the rules' markets, DCE orders included, say nothing.
TEST_F(SingleMarginTest, AMarketWithoutARuleIsSaidOncePerMarket)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // GF and the lower-case shfe have no rule, so their amounts are added up. XSGE has none
    // either, but its only margin is unset, so there is nothing to charge and nothing to report.
    // SF is a known code and counts only its larger side, 40.
    const auto holdings = positions<CPositionDetail>({{"GF", "si", "si2611", '0', 10.0},
                                                      {"GF", "si", "si2611", '1', 20.0},
                                                      {"shfe", "rb", "rb2610", '0', 7.0},
                                                      {"XSGE", "rb", "rb2610", '0', DBL_MAX},
                                                      {"SF", "rb", "rb2610", '0', 40.0},
                                                      {"SF", "rb", "rb2610", '1', 30.0}});
    // Orders are checked for their market too: GFO appears in no holding, and DF is a known DCE
    // code that must stay silent.
    const auto working = orders({{"DF", "m", "m2609", '0', 5.0}, {"GFO", "si", "si2611-C-15000", '1', 3.0}});
    for (int i = 0; i < 2; ++i) {
        const auto result = run<CPositionDetail>(holdings, working, 20001);
        // 10 and 20 from GF, 7 from shfe and the larger SF side of 40 make 77; XSGE adds 0.
        EXPECT_DOUBLE_EQ(10.0 + 20.0 + 7.0 + 40.0, result.first);
        EXPECT_DOUBLE_EQ(5.0 + 3.0, result.second);
    }
    const auto line = [](const std::string& market) {
        return "DataHelper::calcSingleMargin : market \"" + market + "\" has no single-side rule: its holdings and "
               "orders count in full on both sides (the rules take SHFE as \"SF\", \"SHFE\", \"SFO\"; CFFEX \"IF\", "
               "\"CFFEX\", \"IFO\"; INE \"INE\"; DCE \"DF\", \"DCE\", \"DFO\"; CZCE \"ZF\", \"CZCE\", \"ZFO\"; case "
               "matters)";
    };
    for (const char* market : {"GF", "shfe", "GFO"}) {
        // Two GF holdings still give a single message per call, at info level in the first round
        // and at debug level in the second.
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line(market))) << market;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line(market))) << market;
    }
    // Three markets in two rounds make six messages, so none can have come from XSGE, SF or DF.
    EXPECT_EQ(6u, capture.messagesAt(log4cxx::Level::INFO_INT, "DataHelper::calcSingleMargin : market").size() +
                      capture.messagesAt(log4cxx::Level::DEBUG_INT, "DataHelper::calcSingleMargin : market").size());
}

TEST_F(SingleMarginTest, EmptyListsAndSkippedElements)
{
    // One null pointer and one record that is neither a position, an order nor a request; both
    // must be passed over.
    const std::vector<boost::shared_ptr<IData> > junk = {boost::shared_ptr<IData>(),
                                                         boost::make_shared<CAccountDetail>()};
    EXPECT_EQ(std::make_pair(0.0, 0.0), run<CPositionDetail>({}, {}, 20001));
    // An empty account is still a result: the 123 from SetUp has to be replaced by 0.
    EXPECT_DOUBLE_EQ(0.0, m_detail->m_dSingleSideMargin);
    // The same elements go into all three lists, requests included, and through the statistics
    // calculation.
    EXPECT_EQ(std::make_pair(0.0, 0.0), run<CPositionStatics>(junk, junk, 20001, junk));

    // Without a store nothing is stored and nothing breaks.
    double frozen = 1.0;
    double margin = 1.0;
    // Called directly because run always passes m_store. Both outputs start at 1, so the 0 for
    // frozen shows that it was written.
    DataHelper::calcSingleMargin(positions<CPositionDetail>({{"SHFE", "cu", "cu2405", '0', 9.0}}), {}, {}, frozen,
                                 margin, 20001, boost::shared_ptr<CAccountData>());
    EXPECT_DOUBLE_EQ(9.0, margin);
    EXPECT_DOUBLE_EQ(0.0, frozen);
}

TEST_F(SingleMarginTest, OrderRequestsAndOrdersWithoutAccount)
{
    // A request carries no account. A completed amount above 0 takes it out of the sum, whatever
    // its frozen margin is.
    auto request = [](double frozen, double completed) {
        auto r = boost::make_shared<COrderInfo>();
        r->m_strExchangeID = "SHFE";
        r->m_strProductID = "cu";
        r->m_strInstrumentID = "cu2405";
        r->m_dFrozenMargin = frozen;
        r->m_dCompletedAmount = completed;
        r->m_nDirection = '1';
        return r;
    };
    // Only the first request counts, with 15. The next three have a frozen margin that is zero,
    // unset or infinite, and the last has already completed something.
    const std::vector<boost::shared_ptr<IData> > requests = {request(15.0, 0.0), request(0.0, 0.0),
                                                             request(DBL_MAX, 0.0), request(kInf, 0.0),
                                                             request(99.0, 1.0)};
    auto unowned = order({"GFEX", "si", "si2405", '0', 4.0});
    unowned->m_accountInfo.reset();  // counts as live
    auto done = order({"GFEX", "si", "si2405", '0', 6.0});
    // With this status the order no longer freezes margin, so its 6 is missing from the expected
    // sum.
    done->m_nOrderStatus = '5';
    const auto result = run<CPositionDetail>(positions<CPositionDetail>({{"SHFE", "cu", "cu2405", '1', 20.0}}),
                                             {unowned, done}, 20001, requests);
    EXPECT_DOUBLE_EQ(20.0, result.first);
    EXPECT_DOUBLE_EQ(15.0 + 4.0, result.second);  // the request adds to the short side, the larger one
}

TEST_F(SingleMarginTest, CzceTagsAndArbitrageHedging)
{
    // Details: holdings of one tag group and key count their largest margin once.
    auto tagged = [this](double margin, int kind, int group, const std::string& key) {
        auto r = make<CPositionDetail>({"CZCE", "SR", "SR405", '0', margin});
        r->m_orderTag = boost::make_shared<CKpOrderTag>();
        r->m_orderTag->m_nTagKind = kind;
        r->m_orderTag->m_nTagGroup = group;
        r->m_orderTag->m_strTagKey = key;
        return r;
    };
    // Group 1 with key k keeps the larger of 70 and 90; key j adds 20 and group 2 adds 25. The
    // last holding has the same group and key as the first but another kind, so its 5 counts on
    // its own. All are long, hence 140.
    const std::vector<boost::shared_ptr<IData> > details = {tagged(70.0, '2', 1, "k"), tagged(90.0, '2', 1, "k"),
                                                            tagged(20.0, '2', 1, "j"), tagged(25.0, '2', 2, "k"),
                                                            tagged(5.0, '0', 1, "k")};
    EXPECT_DOUBLE_EQ(90.0 + 20.0 + 25.0 + 5.0, run<CPositionDetail>(details, {}, 20001).first);

    // Statistics: arbitrage hedging ('2') is summed per instrument and direction and charged in full; the
    // others take the larger side.
    const auto statics = positions<CPositionStatics>({{"CZCE", "SR", "SR405", '0', 30.0, 1, false, '2'},
                                                      {"CZCE", "SR", "SR405", '0', 30.0, 1, false, '2'},
                                                      {"CZCE", "SR", "SR405", '1', 10.0, 1, false, '2'},
                                                      {"CZCE", "SR", "SR405", '0', 8.0},
                                                      {"CZCE", "SR", "SR405", '1', 6.0}});
    EXPECT_DOUBLE_EQ(70.0 + 8.0, run<CPositionStatics>(statics, {}, 20001).first);

    // Holdings of an account on platform 20026 are charged in full on CZCE.
    auto own = positions<CPositionDetail>({{"CZCE", "SR", "SR405", '0', 50.0}, {"CZCE", "SR", "SR405", '1', 30.0}});
    // Only the account on the records changes; the calculation is still called for platform 20001.
    // It is thus the holding's own account that turns the CZCE rule off, giving 50 + 30.
    for (auto& r : own) boost::dynamic_pointer_cast<CPositionDetail>(r)->m_accountInfo = account(20026);
    EXPECT_DOUBLE_EQ(80.0, run<CPositionDetail>(own, {}, 20001).first);
}

TEST_F(SingleMarginTest, DceCrossPairingByTable)
{
    struct H {
        std::string code;
        int direction;
        int64_t volume;
        double margin;
        // Puts an empty pointer into the list in place of a record.
        bool null = false;
    };
    const struct {
        const char* name;
        std::vector<H> holdings;
        DataHelper::InstrumentPairList pairs;
        // What the pairing adds to the running margin. Units left over are not included; they stay
        // in the records for whoever processes them next.
        double added;
        // In the first case A has 10 units at 100 each and B has 4 units at 75. Four units pair
        // and cost the larger of 400 and 300, leaving A with 6 units and 600 and B with nothing.
        std::vector<int64_t> volumes;  // left, in holding order
        std::vector<double> margins;
    } cases[] = {
        {"part of the larger", {{"A", '0', 10, 1000.0}, {"B", '1', 4, 300.0}}, {{"A", "B"}}, 400.0, {6, 0},
         {600.0, 0.0}},
        {"equal volumes", {{"A", '0', 5, 500.0}, {"B", '1', 5, 700.0}}, {{"A", "B"}}, 700.0, {0, 0}, {0.0, 0.0}},
        {"short against long", {{"A", '1', 3, 300.0}, {"B", '0', 6, 900.0}}, {{"A", "B"}}, 450.0, {0, 3},
         {0.0, 450.0}},
        {"no opposite direction", {{"A", '0', 5, 500.0}, {"B", '0', 5, 700.0}}, {{"A", "B"}}, 0.0, {5, 5},
         {500.0, 700.0}},
        {"pair not held", {{"A", '0', 5, 500.0}, {"B", '1', 5, 700.0}}, {{"A", "C"}, {"C", "B"}}, 0.0, {5, 5},
         {500.0, 700.0}},
        {"several holdings", {{"A", '0', 2, 200.0}, {"A", '0', 3, 300.0}, {"B", '1', 4, 800.0}}, {{"A", "B"}}, 800.0,
         {0, 1, 0}, {0.0, 100.0, 0.0}},
        {"empty pointers and empty holdings skipped",
         {{"A", '0', 0, 0.0, true}, {"A", '0', 0, 500.0}, {"A", '0', 4, 400.0}, {"B", '1', 4, 100.0}},
         {{"A", "B"}}, 400.0, {0, 0, 0, 0}, {0.0, 500.0, 0.0, 0.0}},
        {"unset margin counts 0", {{"A", '0', 4, DBL_MAX}, {"B", '1', 4, 100.0}}, {{"A", "B"}}, 100.0, {0, 0},
         {0.0, 0.0}},
        {"both directions of a pair", {{"A", '0', 2, 20.0}, {"A", '1', 3, 30.0}, {"B", '1', 2, 40.0},
                                       {"B", '0', 3, 10.0}},
         {{"A", "B"}}, 40.0 + 30.0, {0, 0, 0, 0}, {0.0, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        DataHelper::DceDetailLists lists;
        std::vector<boost::shared_ptr<CPositionDetail> > made;
        for (const H& h : c.holdings) {
            boost::shared_ptr<CPositionDetail> r;
            if (!h.null) r = make<CPositionDetail>({"DCE", "m", h.code, h.direction, h.margin, h.volume});
            // Empty pointers are kept here as well, so that the index still matches the expected
            // volumes and margins.
            made.push_back(r);
            // The lists hold the same objects as made, and the pairing reduces volume and margin
            // in place, so the leftovers can be read from made afterwards.
            lists[h.code][static_cast<EEntrustBS>(h.direction)].push_back(r);
        }
        // Starting at 5 shows that the pairing adds to the margin passed in and does not overwrite
        // it.
        double margin = 5.0;
        DataHelper::calcDceCrossMargin(c.pairs, lists, margin);
        EXPECT_DOUBLE_EQ(5.0 + c.added, margin) << c.name;
        for (std::size_t k = 0; k < made.size(); ++k) {
            if (!made[k]) continue;
            EXPECT_EQ(c.volumes[k], made[k]->m_nVolume) << c.name << " #" << k;
            EXPECT_DOUBLE_EQ(c.margins[k], made[k]->m_dMargin) << c.name << " #" << k;
        }
    }

    // The statistics form pairs the same way.
    DataHelper::DceStaticsLists statics;
    statics["A"][ENTRUST_BUY].push_back(make<CPositionStatics>({"DCE", "m", "A", '0', 1000.0, 10}));
    statics["B"][ENTRUST_SELL].push_back(make<CPositionStatics>({"DCE", "m", "B", '1', 300.0, 4}));
    double margin = 0.0;
    // Same numbers as the first case of the table, so the same 400 and the same 6 units left are
    // expected.
    DataHelper::newCalcDceCrossMargin({{"A", "B"}}, statics, margin);
    EXPECT_DOUBLE_EQ(400.0, margin);
    EXPECT_EQ(6, statics["A"][ENTRUST_BUY][0]->m_nVolume);
}

TEST_F(SingleMarginTest, DcePassesThroughTheInstrumentCentre)
{
    // The first list is worked through before the second, so m2405 meets y2405 only with what
    // m2409 left of it. p2405 is not held, so its pair has no effect.
    CTraderCenterScope::instCenter()->setDCEPairLists({{"m2405", "m2409"}}, {{"m2405", "y2405"}, {"m2409", "p2405"}});
    const std::vector<P> specs = {
        {"DCE", "m", "m2405", '0', 1000.0, 10},
        {"DCE", "m", "m2409", '1', 300.0, 4},   // first list: 400, m2405 keeps 6 units and 600
        {"DCE", "y", "y2405", '1', 500.0, 6},   // second list: max(600, 500)
        {"DCE", "c", "c2405", '0', 300.0, 3},   // same instrument: max(0.6 x 450, 300) + the 2 units left (180)
        {"DCE", "c", "c2405", '1', 450.0, 5},
        {"DCE", "a", "a2405", '0', 20.0, 2},    // one direction only: in full
        {"DCE", "m", "m2405", '1', 77.0, 1, true},  // opened today: in full
    };
    // Runs the same holdings as details and as statistics; both must arrive at the same total.
    for (int variant = 0; variant < 2; ++variant) {
        const auto records = variant == 0 ? positions<CPositionDetail>(specs) : positions<CPositionStatics>(specs);
        const auto result = variant == 0 ? run<CPositionDetail>(records, {}, 20001)
                                         : run<CPositionStatics>(records, {}, 20001);
        // First list 400, second list 600, c2405 against itself 480, a2405 alone 20 and today's
        // holding 77, together 1577.
        EXPECT_DOUBLE_EQ(400.0 + 600.0 + 480.0 + 20.0 + 77.0, result.first) << variant;
        // The pairing works on copies.
        if (variant == 0) {
            // Four units of this record were paired and the rest used up later, yet the caller's
            // record must still show its 10 units and 1000.
            EXPECT_EQ(10, boost::dynamic_pointer_cast<CPositionDetail>(records[0])->m_nVolume);
            EXPECT_DOUBLE_EQ(1000.0, boost::dynamic_pointer_cast<CPositionDetail>(records[0])->m_dMargin);
        } else {
            EXPECT_EQ(10, boost::dynamic_pointer_cast<CPositionStatics>(records[0])->m_nVolume);
        }
    }
}

// Without a pair list two DCE contracts on opposite sides are each margined in full: said once per account, and
// not once a list is filed (whether it pairs them is the exchange's).
TEST_F(SingleMarginTest, OppositeDceHoldingsWithoutPairListsAreSaidOncePerAccount)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Changed in place on the account the records share. The message is given once per account, so
    // each part of this test uses an id of its own.
    m_account->m_strAccountID = "dceNoPairs";
    const std::vector<P> specs = {{"DCE", "m", "m2609", '0', 300.0, 1}, {"DCE", "m", "m2701", '1', 200.0, 1}};
    const std::string line = "DataHelper::calcSingleMargin : account dceNoPairs holds DCE contracts on opposite sides "
                             "(m2609 long, m2701 short) and no DCE pair list is filed "
                             "(CMemoryInstrumentCenter::setDCEPairLists): no two contracts are paired, each is "
                             "margined in full";
    EXPECT_DOUBLE_EQ(500.0, run<CPositionDetail>(positions<CPositionDetail>(specs), {}, 20001).first);
    EXPECT_DOUBLE_EQ(500.0, run<CPositionStatics>(positions<CPositionStatics>(specs), {}, 20001).first);
    // The run with details logs at info level, and the following run with statistics repeats the
    // line at debug level, so the two share one memory per account.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // One side only, or the same contract on both: nothing to pair across, no line.
    m_account->m_strAccountID = "dceOneContract";
    run<CPositionDetail>(positions<CPositionDetail>({{"DCE", "m", "m2609", '0', 300.0, 1},
                                                     {"DCE", "m", "m2609", '1', 200.0, 1},
                                                     {"DCE", "y", "y2609", '0', 100.0, 1}}),
                         {}, 20001);
    EXPECT_TRUE(capture.messagesAt(log4cxx::Level::INFO_INT, "DataHelper::calcSingleMargin : account dceOneContract")
                    .empty());

    m_account->m_strAccountID = "dcePaired";
    // The single unit on each side now pairs, costing the larger of 300 and 200.
    CTraderCenterScope::instCenter()->setDCEPairLists({{"m2609", "m2701"}}, {});
    EXPECT_DOUBLE_EQ(300.0, run<CPositionDetail>(positions<CPositionDetail>(specs), {}, 20001).first);
    EXPECT_TRUE(
        capture.messagesAt(log4cxx::Level::INFO_INT, "DataHelper::calcSingleMargin : account dcePaired").empty());
}

TEST_F(SingleMarginTest, FuturesOptionsComeAfterTheAccountDetail)
{
    // The short option carries 55 and the future 100. The returned margin includes both, while the
    // account detail receives only the 100.
    const auto records = positions<CPositionDetail>({{"DCE", "m", "m2405-C-3000", '1', 55.0},
                                                     {"SHFE", "cu", "cu2405", '0', 100.0}});
    // The order of these steps is the same whether or not the platform uses the single-side rules.
    for (const int platformId : {20001, 20002}) {
        EXPECT_DOUBLE_EQ(155.0, run<CPositionDetail>(records, {}, platformId).first);
        EXPECT_DOUBLE_EQ(100.0, m_detail->m_dSingleSideMargin);
    }
}

// A record's market is the exchange name or its market code ("SHFE" or "SF"; an option order's also "SFO"):
// every rule gives one answer for each spelling.
TEST_F(SingleMarginTest, EachRuleAnswersAlikeForEverySpellingOfItsExchange)
{
    enum Spelling { kName, kCode, kOptionCode };
    // Turns SHFE into SHFE, SF or SFO. An exchange whose code is the same as its name gets no "O"
    // added, because it has no separate option code.
    const auto spell = [](const std::string& name, Spelling spelling) {
        const std::string code = toFutureMarketCode(name);
        return spelling == kName ? name : spelling == kCode || code == name ? code : code + "O";
    };
    // In the CFFEX case a held long of 5 meets an opening short order of 7. The short side wins
    // although nothing is held there, so CFFEX gives margin 0 and frozen 7, and the 70 comes from
    // INE alone.
    const struct {
        const char* name;
        std::vector<P> positions;  // markets by exchange name, respelled for each run
        std::vector<O> orders;
        // The option spelling is listed only for the cases with option orders and for the market
        // without a rule.
        std::vector<Spelling> spellings;
        double margin;
        double frozen;
    } cases[] = {
        {"SHFE larger side of a product",
         {{"SHFE", "cu", "cu2405", '0', 70000.0}, {"SHFE", "cu", "cu2409", '1', 35250.0}}, {}, {kName, kCode},
         70000.0, 0.0},
        {"CFFEX and INE larger side, only opening orders",
         {{"CFFEX", "T", "T2406", '0', 5.0}, {"INE", "sc", "sc2405", '0', 60.0}, {"INE", "sc", "sc2409", '1', 70.0}},
         {{"CFFEX", "T", "T2406", '1', 7.0}, {"CFFEX", "T", "T2406", '1', 3.0, '1'}}, {kName, kCode}, 70.0, 7.0},
        {"DCE older holdings paired, today's in full",
         {{"DCE", "c", "c2405", '0', 300.0, 3}, {"DCE", "c", "c2405", '1', 450.0, 5},
          {"DCE", "c", "c2405", '1', 77.0, 1, true}},
         {}, {kName, kCode}, 300.0 + 180.0 + 77.0, 0.0},
        {"CZCE larger side of an instrument, its orders on top",
         {{"CZCE", "SR", "SR405", '0', 50.0}, {"CZCE", "SR", "SR405", '1', 30.0}},
         {{"CZCE", "SR", "SR405", '1', 30.0, '1'}}, {kName, kCode}, 50.0, 10.0},
        {"option orders: closing ones add nothing on SHFE and CFFEX, CZCE takes the larger side", {},
         {{"SHFE", "cu", "cu2409C70000", '1', 9.0, '1'}, {"CFFEX", "IO", "IO2406-C-3500", '1', 4.0, '1'},
          {"CZCE", "SR", "SR409C5000", '0', 12.0}, {"CZCE", "SR", "SR409C5000", '1', 8.0}},
         {kName, kCode, kOptionCode}, 0.0, 12.0},
        {"other exchanges in full", {{"GFEX", "si", "si2405", '0', 10.0}, {"GFEX", "si", "si2405", '1', 20.0}},
         {{"GFEX", "si", "si2405", '0', 5.0, '1'}}, {kName, kCode, kOptionCode}, 30.0, 5.0},
    };
    for (const auto& c : cases) {
        for (const Spelling spelling : c.spellings) {
            // Copied for every spelling, since spell expects the exchange name and would otherwise
            // receive a market that is already converted.
            std::vector<P> held = c.positions;
            std::vector<O> working = c.orders;
            for (P& p : held) p.market = spell(p.market, spelling);
            for (O& o : working) o.market = spell(o.market, spelling);
            const std::string label = std::string(c.name) + ", spelling " + std::to_string(spelling);
            const auto details = run<CPositionDetail>(positions<CPositionDetail>(held), orders(working), 20001);
            EXPECT_DOUBLE_EQ(c.margin, details.first) << label;
            EXPECT_DOUBLE_EQ(c.frozen, details.second) << label;
            const auto statics = run<CPositionStatics>(positions<CPositionStatics>(held), orders(working), 20001);
            EXPECT_DOUBLE_EQ(c.margin, statics.first) << label;
            EXPECT_DOUBLE_EQ(c.frozen, statics.second) << label;
        }
    }

    // The two spellings of one exchange meet in one product.
    EXPECT_DOUBLE_EQ(70000.0, run<CPositionDetail>(positions<CPositionDetail>({{"SHFE", "cu", "cu2405", '0', 70000.0},
                                                                               {"SF", "cu", "cu2409", '1', 35250.0}}),
                                                   {}, 20001)
                                  .first);
}

TEST_F(SingleMarginTest, CombinationLegsOfUnequalVolume)
{
    // Leg 0: m2405 long 5 units (200 each); leg 1: m2409 short 3 units (300 each).
    auto first = make<CPositionDetail>({"DCE", "m", "m2405", '0', 1000.0, 5});
    auto second = make<CPositionDetail>({"DCE", "m", "m2409", '1', 900.0, 3});
    const std::vector<boost::shared_ptr<CPositionDetail> > legs = {first, second};
    for (int k = 0; k < 2; ++k) {
        const auto& leg = legs[k];
        leg->m_nPositionType = '4';
        // Both legs share this id and differ in leg id and trade id. The combination records below
        // repeat these values, together with the open date, so that holding and combination belong
        // to each other.
        leg->m_strComTradeID = "C1_0";
        leg->m_nLegId = k;
        leg->m_strOpenDate = "20240105";
        leg->m_strTradeID = "D" + std::to_string(k);
        // The legs go into the store as well as into the list passed to run, and the combination
        // records go only into the store, so the calculation has to find them there.
        m_store->updateData(leg, false);
        auto combination = boost::make_shared<CCombinePositionDetail>();
        combination->m_accountInfo = m_account;
        combination->m_strExchangeID = "DCE";
        combination->m_strComTradeID = "C1_0";
        combination->m_nLegId = k;
        combination->m_strInstrumentID = leg->m_strInstrumentID;
        combination->m_nDirection = leg->m_nDirection;
        combination->m_strOpenDate = "20240105";
        combination->m_strTradeID = leg->m_strTradeID;
        m_store->updateData(combination, false);
    }
    for (const int platformId : {20001, 20002}) {
        // A new capture for each platform, so the count of one error below starts from zero every
        // time.
        CLogCapture capture(g_QNStdLogger);
        // The pair on 3 units: max(3 x 200, 3 x 300); the 2 units left of the first leg are an ordinary holding.
        const auto result = run<CPositionDetail>({first, second}, {}, platformId);
        // The pair is charged even on platform 20002, where ordinary holdings are not set against
        // each other: 900 for three units plus 2 x 200 for the rest, not the full 1900.
        EXPECT_DOUBLE_EQ(900.0 + 400.0, result.first) << platformId;
        const auto errors = capture.messagesAt(log4cxx::Level::ERROR_INT);
        ASSERT_EQ(1u, errors.size()) << platformId;  // the second leg is not processed again
        EXPECT_EQ("[combine] position size not equal 8800123, C1_0, m2405(5), m2409(3)", errors[0]);
        if (platformId == 20001) {
            EXPECT_TRUE(capture.contains("8800123, common 0, arbitrage 900, instrument 0, product 0"));
        }
        // Splitting the leg into 3 paired units and 2 others must leave the caller's record as it
        // was.
        EXPECT_EQ(5, first->m_nVolume);
    }
}

TEST_F(SingleMarginTest, ArbitrageFrozenMarginIsComputedStoredAndReused)
{
    addLegFees(3000.0, 3100.0);
    // DBL_MAX marks the frozen margin as not computed, which makes the calculation derive it from
    // the fee records of both legs.
    const auto arbitrage = order({"DCE", "m", "SP m2405&m2409", '0', DBL_MAX});
    double expected = DBL_MAX;
    // The expected value is worked out on a copy, so the order itself is still unset when the
    // calculation first sees it.
    ASSERT_TRUE(COrderDetailHelper::calcFrozenMargin(*boost::dynamic_pointer_cast<COrderDetail>(arbitrage->copy()),
                                                     expected, m_store));
    ASSERT_GT(expected, 0.0);
    ASSERT_LT(expected, DBL_MAX);

    EXPECT_DOUBLE_EQ(expected, run<CPositionDetail>({}, {arbitrage}, 20001).second);
    // The result is written back into the order passed in, which is what lets the next call reuse
    // it.
    EXPECT_DOUBLE_EQ(expected, arbitrage->m_dFrozenMargin);
    // A second call takes the stored value, whatever the rates say now.
    CTraderCenterScope::feeCenter()->clear();
    EXPECT_DOUBLE_EQ(expected, run<CPositionDetail>({}, {arbitrage}, 20001).second);

    // Legs without fee records freeze nothing.
    const auto unpriced = order({"DCE", "m", "SP m2501&m2505", '0', DBL_MAX});
    EXPECT_DOUBLE_EQ(0.0, run<CPositionStatics>({}, {unpriced}, 20001).second);
}

TEST_F(SingleMarginTest, StoreReadersRunWhileTheMarginsAreWritten)
{
    addLegFees(3000.0, 3000.0);
    std::vector<boost::shared_ptr<IData> > storeOrders;
    for (int i = 0; i < 4; ++i) {
        auto o = order({"DCE", "m", "SP m2405&m2409", '0', DBL_MAX});
        o->m_strOrderSysID = "O" + std::to_string(i);
        // The store and storeOrders refer to the same four orders, so the margins the calculation
        // writes are the ones the readers look at.
        m_store->setData(o);
        storeOrders.push_back(o);
    }
    const auto records = positions<CPositionDetail>({{"SHFE", "cu", "cu2405", '0', 100.0}});

    // Set up before the threads start, so that a lock that is never released cannot leave the loop
    // or the joins waiting without limit.
    test::CWatchdog watchdog(std::chrono::seconds(60));
    std::atomic<bool> writing(true);
    std::atomic<long> reads(0);
    // Atomic because either reader may set it; it is never set back, so one bad value is enough to
    // fail the test.
    std::atomic<bool> torn(false);
    auto reader = [&]() {
        while (writing.load()) {
            // Held for the whole pass, as the loop walks the store's map by reference and reads
            // amounts the other thread is changing.
            CAccountData::Lock lock(m_store);
            for (const auto& entry : m_store->getMapDataRef(RECORD_ORDER_DETAIL)) {
                const double f = boost::dynamic_pointer_cast<COrderDetail>(entry.second)->m_dFrozenMargin;
                // A reader may see an order either before its margin is computed or after, so
                // DBL_MAX and positive amounts below it are accepted; 0, a negative amount or NaN
                // is not.
                if (!(f == DBL_MAX || (f > 0.0 && f < DBL_MAX))) torn = true;
            }
            const double single = m_store->getAccountDetail()->m_dSingleSideMargin;
            // 123 is the value from SetUp and can be seen only until the first calculation has
            // stored its 100.
            if (single != 123.0 && single != 100.0) torn = true;
            ++reads;
        }
    };
    std::thread first(reader);
    std::thread second(reader);
    // At least 200 rounds, and more until the readers have finished 100 passes, so that a slow
    // thread start cannot end the test before reads and writes overlap.
    for (int round = 0; round < 200 || reads.load() < 100; ++round) {
        {
            // Resets the orders under the lock so that every round computes and writes the margins
            // anew. The inner scope releases it before the calculation, during which the readers
            // must be able to run.
            CAccountData::Lock lock(m_store);
            for (const auto& o : storeOrders) boost::dynamic_pointer_cast<COrderDetail>(o)->m_dFrozenMargin = DBL_MAX;
        }
        double frozen = 0.0;
        double margin = 0.0;
        DataHelper::calcSingleMargin(records, storeOrders, {}, frozen, margin, 20001, m_store);
        ASSERT_DOUBLE_EQ(100.0, margin);
        ASSERT_GT(frozen, 0.0);
    }
    // The readers leave their loop only on this flag, and both must be joined before torn is
    // judged and before the local variables they refer to go away.
    writing = false;
    first.join();
    second.join();
    EXPECT_FALSE(torn.load());
}

}  // namespace
}  // namespace qnservice
