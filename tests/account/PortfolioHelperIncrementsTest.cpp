// Portfolio helpers: increments, look-ups, conversions, portfolio types, fake ids and check answers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "account/PortfolioHelper.h"
#include "support/CapturingAppender.h"
#include "tradercenter/TraderCenter.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using namespace CPortfolioHelper;

// Broker type and platform are fixed, so two calls with the same id give separate objects with
// equal keys. The funds look-up further down relies on that.
boost::shared_ptr<CAccountInfo> account(const std::string& id)
{
    boost::shared_ptr<CAccountInfo> a(new CAccountInfo());
    a->m_nBrokerType = 2;
    a->m_nPlatformId = 1001;
    a->m_strAccountID = id;
    return a;
}

// Sets only identity and name; everything else keeps its default, so a test can tell which fields
// a helper wrote.
boost::shared_ptr<CPortfolio> portfolio(int id, const std::string& key, const std::string& name)
{
    boost::shared_ptr<CPortfolio> p(new CPortfolio());
    p->m_nPortfolioId = id;
    p->m_strPortfolioKey = key;
    p->m_strName = name;
    return p;
}

// The helper judges the record behind the base pointer. An empty pointer and a whole portfolio are
// both refused, although a portfolio carries the same identity fields as its increments.
TEST(PortfolioIncrementTest, RecognisesTheFiveIncrementsOnly)
{
    EXPECT_FALSE(isPortfolioIncrementData(boost::shared_ptr<IData>()));
    EXPECT_TRUE(isPortfolioIncrementData(boost::shared_ptr<IData>(new CPortfolioIncrement())));
    EXPECT_TRUE(isPortfolioIncrementData(boost::shared_ptr<IData>(new CPortfolioIncrementUnComplete())));
    EXPECT_TRUE(isPortfolioIncrementData(boost::shared_ptr<IData>(new CPortfolioIncrementPosition())));
    EXPECT_TRUE(isPortfolioIncrementData(boost::shared_ptr<IData>(new CPortfolioIncrementFunds())));
    EXPECT_TRUE(isPortfolioIncrementData(boost::shared_ptr<IData>(new CPortfolioIncreReserveStock())));
    EXPECT_FALSE(isPortfolioIncrementData(boost::shared_ptr<IData>(new CPortfolio())));
    EXPECT_FALSE(isPortfolioIncrementData(boost::shared_ptr<IData>(new CPositionStatics())));
}

TEST(PortfolioIncrementTest, InfoGivesIdAndTextOrMinusOne)
{
    boost::shared_ptr<CPortfolioIncrementFunds> funds(new CPortfolioIncrementFunds());
    funds->m_nPortfolioId = 17;
    funds->m_strPortfolioKey = "unit-17";
    int id = 0;
    std::string text = "before";
    // The same call serves different increment types: funds here and the portfolio's own fields
    // below each deliver their id and key through the two output arguments.
    getPortfolioIncrementInfo(funds, id, text);
    EXPECT_EQ(17, id);
    EXPECT_EQ("unit-17", text);

    boost::shared_ptr<CPortfolioIncrement> own(new CPortfolioIncrement());
    own->m_nPortfolioId = 3;
    own->m_strPortfolioKey = "own";
    getPortfolioIncrementInfo(own, id, text);
    EXPECT_EQ(3, id);
    EXPECT_EQ("own", text);

    // Another record: id -1, text untouched.
    getPortfolioIncrementInfo(boost::shared_ptr<IData>(new CPositionStatics()), id, text);
    EXPECT_EQ(-1, id);
    EXPECT_EQ("own", text);

    // Empty: nothing written.
    id = 5;
    // The id was set to 5 because the call before left -1, which would have hidden a write of -1.
    // A caller passing an empty record therefore keeps its old values and cannot use -1 to detect
    // that case.
    getPortfolioIncrementInfo(boost::shared_ptr<IData>(), id, text);
    EXPECT_EQ(5, id);
}

// An own-fields increment overwrites the portfolio's fields, identity included, with one
// exception: an empty remark means no change. A remark can therefore be replaced through an
// increment but not cleared.
TEST(PortfolioIncrementTest, OwnFieldsKeepRemarkWhenIncrementHasNone)
{
    boost::shared_ptr<CPortfolio> p = portfolio(1, "old", "old name");
    p->m_strRemark = "kept";
    boost::shared_ptr<CPortfolioIncrement> inc(new CPortfolioIncrement());
    inc->m_nPortfolioId = 9;
    inc->m_strPortfolioKey = "new";
    // Larger than 32 bits can hold, so a narrowing anywhere on the way to the portfolio would
    // change the number.
    inc->m_nSerial = 1234567890123LL;
    inc->m_nProductMainId = 12;
    inc->m_nProductSubId = 34;
    inc->m_nType = PORTFOLIO_TYPE_ASSET_UNIT;
    inc->m_strName = "new name";
    inc->m_nCreateDate = 20240101;
    setPortfolioIncrement(p, inc);
    EXPECT_EQ(9, p->m_nPortfolioId);
    EXPECT_EQ("new", p->m_strPortfolioKey);
    EXPECT_EQ(1234567890123LL, p->m_nSerial);
    EXPECT_EQ(12, p->m_nProductMainId);
    EXPECT_EQ(34, p->m_nProductSubId);
    EXPECT_EQ(PORTFOLIO_TYPE_ASSET_UNIT, p->m_nType);
    EXPECT_EQ("new name", p->m_strName);
    EXPECT_EQ(20240101, p->m_nCreateDate);
    EXPECT_EQ("kept", p->m_strRemark);

    inc->m_strRemark = "replaced";
    setPortfolioIncrement(p, inc);
    EXPECT_EQ("replaced", p->m_strRemark);
}

TEST(PortfolioIncrementTest, MapsAreMergedAndEmptyOrForeignElementsSkipped)
{
    boost::shared_ptr<CPortfolio> p = portfolio(1, "k", "n");
    p->m_unComplete["a"] = "1";
    p->m_unComplete["b"] = "2";
    boost::shared_ptr<CPortfolioIncrementUnComplete> items(new CPortfolioIncrementUnComplete());
    items->m_unComplete["b"] = "20";
    items->m_unComplete["c"] = "3";
    setPortfolioIncrement(p, items);
    // Entries are merged by key and nothing is removed: a stays 1, b goes from 2 to 20 and c is
    // added.
    EXPECT_EQ((CPortfolioTextMap{{"a", "1"}, {"b", "20"}, {"c", "3"}}), p->m_unComplete);

    boost::shared_ptr<CPFPositionStatics> first(new CPFPositionStatics());
    first->m_accountInfo = account("A1");
    first->m_strExchangeID = "SH";
    first->m_strInstrumentID = "600000";
    first->m_nVolume = 100;
    // A copy with another volume still has the same key, since the volume is not part of it. That
    // makes it a duplicate of the first position for the merge.
    boost::shared_ptr<CPFPositionStatics> again(new CPFPositionStatics(*first));
    again->m_nVolume = 300;
    boost::shared_ptr<CPortfolioIncrementPosition> positions(new CPortfolioIncrementPosition());
    // The empty element sits between the two positions to show that it is stepped over and does
    // not end the merge.
    positions->m_positions = {first, boost::shared_ptr<IData>(), again};
    setPortfolioIncrement(p, positions);
    ASSERT_EQ(1u, p->m_positions.size());
    EXPECT_EQ(first->getKey(), p->m_positions.begin()->first);
    // For equal keys the later element wins, so the stored position is the one with volume 300.
    EXPECT_EQ(again, p->m_positions.begin()->second);

    boost::shared_ptr<CAccountFunds> funds(new CAccountFunds());
    funds->m_accountInfo = account("A1");
    funds->m_dBalance = 1000.0;
    boost::shared_ptr<CAccountFunds> noAccount(new CAccountFunds());
    boost::shared_ptr<CPortfolioIncrementFunds> fundsInc(new CPortfolioIncrementFunds());
    // Only the first element can be filed. The second has no account to take a key from, the third
    // is another kind of record and the fourth is empty.
    fundsInc->m_funds = {funds, noAccount, boost::shared_ptr<IData>(new CPositionStatics()), boost::shared_ptr<IData>()};
    fundsInc->m_dTotalAsset = 1.5;
    fundsInc->m_dNetAsset = 2.5;
    fundsInc->m_dCash = 3.5;
    setPortfolioIncrement(p, fundsInc);
    ASSERT_EQ(1u, p->m_accountFunds.size());
    // Looks the funds up through a newly built account, which proves that they are filed under the
    // account's key text and not under the object.
    EXPECT_EQ(funds, p->m_accountFunds[account("A1")->getKey()]);
    // The three totals are plain values of the increment itself and replace the portfolio's,
    // unlike the funds list, which is merged element by element.
    EXPECT_DOUBLE_EQ(1.5, p->m_dTotalAsset);
    EXPECT_DOUBLE_EQ(2.5, p->m_dNetAsset);
    EXPECT_DOUBLE_EQ(3.5, p->m_dCash);

    boost::shared_ptr<CPFCreditSloEnableAmount> amount(new CPFCreditSloEnableAmount());
    amount->m_accountInfo = account("A1");
    amount->m_strInstrumentID = "600000";
    boost::shared_ptr<CPortfolioIncreReserveStock> reserve(new CPortfolioIncreReserveStock());
    // A funds record is valid in the funds increment above but foreign here; each increment type
    // accepts only its own kind of element.
    reserve->m_reserveStocks = {amount, boost::shared_ptr<IData>(new CAccountFunds())};
    setPortfolioIncrement(p, reserve);
    ASSERT_EQ(1u, p->m_reserveStocks.size());
    EXPECT_EQ(amount, p->m_reserveStocks[amount->getKey()]);
}

// Unknown or empty input is ignored without an error, so callers can pass on a record without
// checking its type first.
TEST(PortfolioIncrementTest, EmptyPointersAndOtherRecordsChangeNothing)
{
    boost::shared_ptr<CPortfolio> p = portfolio(1, "k", "n");
    setPortfolioIncrement(p, boost::shared_ptr<IData>());
    setPortfolioIncrement(p, boost::shared_ptr<IData>(new CPositionStatics()));
    EXPECT_EQ(1, p->m_nPortfolioId);
    EXPECT_TRUE(p->m_positions.empty());
    // An empty portfolio is refused instead of written through.
    setPortfolioIncrement(boost::shared_ptr<CPortfolio>(), boost::shared_ptr<IData>(new CPortfolioIncrement()));
}

// Sends a portfolio through an increment and back. The copy starts with default values, so what
// matches the source afterwards must have travelled in the increment.
TEST(PortfolioIncrementTest, AssignRoundTripsThroughSetPortfolioIncrement)
{
    boost::shared_ptr<CPortfolio> source = portfolio(7, "seven", "Seven");
    source->m_nSerial = 99;
    source->m_nProductMainId = 12;
    source->m_nOwnerId = 5;
    source->m_nType = PORTFOLIO_TYPE_STOCK_T0;
    source->m_nProductSubId = 34;
    source->m_nStatus = 2;
    source->m_strRemark = "r";
    source->m_nCreateDate = 1;
    source->m_nUpdateDate = 2;
    source->m_dTotalAsset = 10.0;
    source->m_dNetAsset = 20.0;
    source->m_dCash = 30.0;

    boost::shared_ptr<CPortfolioIncrement> own(new CPortfolioIncrement());
    // The target comes first and the source second, the same order as in setPortfolioIncrement.
    assign(own, source);
    boost::shared_ptr<CPortfolio> copy(new CPortfolio());
    setPortfolioIncrement(copy, own);
    EXPECT_EQ(source->getKey(), copy->getKey());
    EXPECT_EQ(99, copy->m_nSerial);
    EXPECT_EQ(5, copy->m_nOwnerId);
    EXPECT_EQ(34, copy->m_nProductSubId);
    EXPECT_EQ(2, copy->m_nStatus);
    EXPECT_EQ("r", copy->m_strRemark);
    EXPECT_EQ("Seven", copy->m_strName);
    EXPECT_EQ(2, copy->m_nUpdateDate);

    boost::shared_ptr<CPortfolioIncrementFunds> funds(new CPortfolioIncrementFunds());
    // The funds form carries the identity and the totals of the portfolio, so a receiver can match
    // it to its portfolio without the own-fields increment.
    assign(funds, source);
    EXPECT_EQ(7, funds->m_nPortfolioId);
    EXPECT_EQ("seven", funds->m_strPortfolioKey);
    EXPECT_EQ(12, funds->m_nProductMainId);
    EXPECT_DOUBLE_EQ(20.0, funds->m_dNetAsset);
    EXPECT_DOUBLE_EQ(30.0, funds->m_dCash);

    boost::shared_ptr<CPortfolioIncrementPosition> positions(new CPortfolioIncrementPosition());
    assign(positions, source);
    EXPECT_EQ(7, positions->m_nPortfolioId);
    EXPECT_EQ(PORTFOLIO_TYPE_STOCK_T0, positions->m_nType);

    boost::shared_ptr<CPortfolioIncreReserveStock> empty;
    assign(empty, source);  // nothing to fill
    // The helper does not create a missing target; the caller has to allocate the increment before
    // filling it.
    EXPECT_FALSE(empty);
}

// Both look-ups examine the stored portfolios and ignore the keys they are filed under. The maps
// also hold an empty pointer, and the first one a foreign record, which have to be passed over.
TEST(PortfolioLookupTest, ByRecordKeyAndByName)
{
    boost::shared_ptr<CPortfolio> a = portfolio(1, "a", "Alpha");
    boost::shared_ptr<CPortfolio> b = portfolio(2, "b", "Beta");
    std::map<std::string, boost::shared_ptr<IData>> byAnything = {
        {"0", boost::shared_ptr<IData>(new CPositionStatics())}, {"1", b}, {"2", a}, {"3", boost::shared_ptr<IData>()}};
    // Found under the map key "2", because the comparison uses the portfolio's own key.
    EXPECT_EQ(a, getPortfolioByKey(a->getKey(), byAnything));
    EXPECT_EQ(b, getPortfolioByKey(b->getKey(), byAnything));
    // "1" is a key of the map but not the own key of a portfolio in it, so nothing is found.
    EXPECT_FALSE(getPortfolioByKey("1", byAnything));

    // The empty pointer is filed under "x" so that an ordered walk meets it before reaching Beta
    // under "z".
    std::map<std::string, boost::shared_ptr<CPortfolio>> named = {{"x", boost::shared_ptr<CPortfolio>()}, {"y", a}, {"z", b}};
    EXPECT_EQ(b, getPortfolioByName("Beta", named));
    EXPECT_FALSE(getPortfolioByName("Gamma", named));
}

// Supplies a fixed trade day to the conversion test. Account look-ups return an empty pointer, as
// the conversion is checked without them.
class CTradeDayCenter : public IDataCenter {
public:
    boost::shared_ptr<CAccountData> getAccount(const std::string&) override { return {}; }
    std::string getMaxTradeDay() override { return "20240105"; }
};

TEST(PortfolioConversionTest, CopiesStatisticsAndAddsUsableCountsAndTradeDay)
{
    // The trade day is not part of the statistics being converted; the helper takes it from the
    // installed data center, so one has to be in place before the call.
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>(new CTradeDayCenter()));
    boost::shared_ptr<CPositionStatics> in(new CPositionStatics());
    in->m_accountInfo = account("A1");
    in->m_strInstrumentID = "600000";
    in->m_nVolume = 500;
    in->m_nCanUseVolume = 300;
    in->m_nOnRoadVolume = 120;
    in->m_dMarketValue = 4321.0;
    boost::shared_ptr<CPFPositionStatics> out(new CPFPositionStatics());
    // Set to a value other than 0 to show that the conversion resets the flag, so a reused output
    // record does not carry its old one.
    out->m_nPfFlag = 9;
    conversions(out, in);
    EXPECT_EQ(in->m_accountInfo, out->m_accountInfo);
    EXPECT_EQ("600000", out->m_strInstrumentID);
    EXPECT_EQ(500, out->m_nVolume);
    EXPECT_DOUBLE_EQ(4321.0, out->m_dMarketValue);
    EXPECT_EQ(300, out->m_nPfCanUseVolume);
    // The total is the usable volume plus the volume on the road: 300 + 120 = 420.
    EXPECT_EQ(420, out->m_nPfTotalCanUseVolume);
    EXPECT_EQ("20240105", out->m_strTradeDay);
    EXPECT_EQ(0, out->m_nPfFlag);
    EXPECT_EQ(in->getKey(), out->getKey());
    // The trader center is a singleton, so the data center is taken out again to keep its fixed
    // trade day away from other tests. The checks above are non-fatal, so a failure there still
    // reaches this line.
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());

    boost::shared_ptr<CPFPositionStatics> none;
    conversions(none, in);
    // An empty input leaves the output as it was instead of resetting it, so the volume is still
    // 500.
    conversions(out, boost::shared_ptr<CPositionStatics>());
    EXPECT_EQ(500, out->m_nVolume);
}

TEST(PortfolioTypeTest, TableOfTypes)
{
    struct Row {
        int type;
        bool userBind;
        bool derived;
        const char* name;
    };
    // Types 2 to 6 are bound to a user, but only 2, 3 and 6 are derived and have a name of their
    // own. Types 4 and 5 belong to the first group alone and share the general name with the rest.
    const Row rows[] = {
        {0, false, false, "投资组合"}, {1, false, false, "投资组合"},     {2, true, true, "资产单元"},
        {3, true, true, "股票日内回转"}, {4, true, false, "投资组合"},    {5, true, false, "投资组合"},
        {6, true, true, "信用日内回转"}, {7, false, false, "投资组合"},   {8, false, false, "投资组合"},
        {-1, false, false, "投资组合"},
    };
    for (const Row& row : rows) {
        // The cast lets the table cover numbers around the known types, such as -1 and 8, which
        // must fall back to the general answers.
        const EPortfolioType type = static_cast<EPortfolioType>(row.type);
        EXPECT_EQ(row.userBind, isUserBindPortfolioType(type)) << row.type;
        EXPECT_EQ(row.derived, isDerivePortfolio(type)) << row.type;
        EXPECT_EQ(row.name, getPortfolioTypeName(type)) << row.type;
    }
}

TEST(FakeIdTest, EncodesDayAndSequence)
{
    // 20180101 is day zero, so its id is the bare sequence number.
    EXPECT_EQ(5u, genFakeId("20180101", 5));
    const unsigned int nextDay = genFakeId("20180102", 5);
    // One day is worth 864000 ids, so the next day with sequence 5 gives 864005. Ids of two days
    // do not overlap while the sequence stays below 864000.
    EXPECT_EQ(10u * 86400u + 5u, nextDay);
    std::string date;
    int sequence = -1;
    genDateIdByFakeId(nextDay, date, sequence);
    EXPECT_EQ("20180102", date);
    EXPECT_EQ(5, sequence);

    // A large sequence comes back modulo 1000 on the same day.
    genDateIdByFakeId(genFakeId("20230615", 863999), date, sequence);
    EXPECT_EQ("20230615", date);
    // Decoding keeps only the last three digits: 863999 gives 999 and 1234 gives 234. A sequence
    // survives the round trip only when it is below 1000.
    EXPECT_EQ(999, sequence);
    genDateIdByFakeId(genFakeId("20230615", 1234), date, sequence);
    EXPECT_EQ("20230615", date);
    EXPECT_EQ(234, sequence);
}

TEST(FakeIdTest, OtherDateFormsGiveZeroAndOneErrorLine)
{
    // Logging has to be on for the capture to receive anything; otherwise the count below would
    // depend on the state other tests left behind.
    qnlog::center().setLogEnabled(true);
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    EXPECT_EQ(0u, genFakeId("2018-01-02", 5));
    EXPECT_EQ(0u, genFakeId("", 5));
    const std::vector<std::string> lines = capture.messages();
    // One line for each refused date. The check is fatal because the next line reads the first
    // element.
    ASSERT_EQ(2u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("unkown key format 2018-01-02 5"));
}

// Passing needs all three services, so the first two answers hold the result back and the third
// releases it. A failure is decisive by itself and is released at once.
TEST(CheckResultTest, CompletesWhenAllThreePassAndStopsAfterAFailure)
{
    boost::shared_ptr<CCheckResult> result(new CCheckResult());
    EXPECT_FALSE(shouldSendCheckResult(result, CHECK_SERVICE_RISK, true));
    EXPECT_FALSE(shouldSendCheckResult(result, CHECK_SERVICE_PORTFOLIO, true));
    EXPECT_TRUE(shouldSendCheckResult(result, CHECK_SERVICE_COMPLIANCE, true));
    EXPECT_TRUE(shouldSendCheckResult(result, CHECK_SERVICE_RISK, true));  // still complete

    boost::shared_ptr<CCheckResult> failed(new CCheckResult());
    EXPECT_FALSE(shouldSendCheckResult(failed, CHECK_SERVICE_RISK, true));
    // Returns true although compliance has not answered yet, since no later answer can turn a
    // failure into a pass.
    EXPECT_TRUE(shouldSendCheckResult(failed, CHECK_SERVICE_PORTFOLIO, false));
    // After a failure has been released, later answers give false, whether they pass or fail, so
    // it goes out once. A completed pass differs: repeating an answer there gives true again.
    EXPECT_FALSE(shouldSendCheckResult(failed, CHECK_SERVICE_COMPLIANCE, true));
    EXPECT_FALSE(shouldSendCheckResult(failed, CHECK_SERVICE_RISK, false));
    EXPECT_EQ(CCheckResult::kStateFailed, failed->m_nState);

    EXPECT_FALSE(shouldSendCheckResult(boost::shared_ptr<CCheckResult>(), CHECK_SERVICE_RISK, true));
}

TEST(CheckResultTest, AnswersOnSeveralThreadsCompleteExactlyOnce)
{
    // A race shows up only under some timings, so the test repeats with a new result and new
    // threads each round.
    for (int round = 0; round < 200; ++round) {
        boost::shared_ptr<CCheckResult> result(new CCheckResult());
        std::atomic<int> sent{0};
        std::vector<std::thread> threads;
        for (ECheckService service : {CHECK_SERVICE_RISK, CHECK_SERVICE_PORTFOLIO, CHECK_SERVICE_COMPLIANCE}) {
            // The service is captured by value because the loop variable changes while the threads
            // run. The result and the counter are captured by reference, which holds because the
            // threads are joined before either goes out of scope.
            threads.emplace_back([&, service] {
                if (shouldSendCheckResult(result, service, true)) {
                    ++sent;
                }
            });
        }
        // Joining first makes the counter final and lets the state be read below without a lock.
        for (std::thread& t : threads) {
            t.join();
        }
        // Whichever thread brings the third pass must be the only one told to send: 0 would mean a
        // lost answer, 2 a result sent twice. Leaving the test here is possible because the
        // threads are already joined.
        ASSERT_EQ(1, sent.load()) << round;
        EXPECT_EQ(CCheckResult::kStateAllPassed, result->m_nState);
    }
}

}  // namespace
}  // namespace qnservice
