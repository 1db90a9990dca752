// Orderable volumes: how the store packs each question for the calculator or the calculator manager, converts
// the answer, and answers the broker's volume itself for accounts whose broker reports it.

#include <cfloat>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/CStructVolume.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/CreditRecords.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

// Runs a store against two recording services, so that each test sees both the answer and the
// parameter that was sent for it. A test picks the route by the broker type it gives the store,
// scripts the answer through the canOrderVolume callback, then checks which service recorded a
// call and which stayed empty. The platform configuration sits in a singleton shared by the whole
// process, so it is cleared before and after each test.
class OrderableVolumeTest : public ::testing::Test {
protected:
    OrderableVolumeTest()
        : m_calculator(boost::make_shared<CRecordingCalculator>()),
          m_manager(boost::make_shared<CRecordingCalculatorMgr>())
    {
        ConfigCollector::instance()->clear();
        // The fixture keeps the same pointers it installs, so a callback or message set later in a
        // test reaches the service the store asks.
        m_traderCenter->setCalculator(m_calculator);
        m_traderCenter->setCalculatorMgr(m_manager);
    }
    ~OrderableVolumeTest() override { ConfigCollector::instance()->clear(); }

    // Broker type 1001 computes the old way, broker type 2 in new-calculation mode.
    boost::shared_ptr<CAccountData> storeOf(int brokerType, const std::string& subAccount = std::string())
    {
        const boost::shared_ptr<CAccountData> store = newStore();
        // An empty sub-account makes this a main account. A non-empty one makes it a sub-account,
        // which is answered differently when the broker reports volumes.
        store->setAccountInfo(testAccount(brokerType, "8001", subAccount));
        return store;
    }

    // A registered credit account that takes its figures from the broker's counter, on a configured platform.
    boost::shared_ptr<CAccountData> brokerReportingStore(const std::string& subAccount = std::string())
    {
        const boost::shared_ptr<CAccountInfo> account = testAccount(3, "8001", subAccount);
        // One of the conditions for broker reporting. The others are the credit broker type given
        // above, the registration and the platform group below; losing one of them sends the
        // question to the calculation.
        account->m_bCounterData = true;
        const boost::shared_ptr<CAccountData> store = newStore();
        store->setAccountInfo(account);
        // Registration uses the account's own key because the broker check receives nothing but a
        // key and has to find the account through the data center.
        m_dataCenter->addAccount(account->getKey(), store);
        ConfigCollector::instance()->setPlatformGroup("isCanQueryOpVolumeByBrokerPts", {account->m_nPlatformId});
        return store;
    }

    // Members are built in declaration order, so both scopes exist before the constructor body
    // installs the calculators, and they are destroyed after the calculator pointers.
    CTraderCenterScope m_traderCenter;
    CDataCenterScope m_dataCenter;
    boost::shared_ptr<CRecordingCalculator> m_calculator;
    boost::shared_ptr<CRecordingCalculatorMgr> m_manager;
};

// Neighbouring arguments of the same type get different values, such as t1 and t2 or 42 and 7, so
// that two swapped fields in the packed parameter would fail the test.
TEST_F(OrderableVolumeTest, PlainQueryPacksItsArgumentsForTheCalculator)
{
    const boost::shared_ptr<CAccountData> store = storeOf(1001);
    m_calculator->canOrderVolume = [](CalcParameter&) { return int64_t(300); };

    EXPECT_DOUBLE_EQ(300.0, store->getCanOrderVolume("SF", "cu2405", 17, '3', 68000.5, "t1", "t2", 42, 7));

    ASSERT_EQ(1u, m_calculator->count("getCanOrderVolume"));
    const CalcParameter param = m_calculator->calls("getCanOrderVolume")[0].param;
    // The store puts itself into the parameter, which lets the calculator get back to the account
    // it is asked about.
    EXPECT_EQ(store, param.m_account);
    EXPECT_EQ("SF", param.m_strMarket);
    EXPECT_EQ("cu2405", param.m_strCode);
    EXPECT_EQ(17, param.m_nOperationType);
    EXPECT_EQ('3', param.m_nHedgeFlag);
    EXPECT_DOUBLE_EQ(68000.5, param.m_dPrice);
    EXPECT_EQ("t1", param.m_strText1);
    EXPECT_EQ("t2", param.m_strText2);
    EXPECT_EQ(42, param.m_nBrokerVolume);
    EXPECT_EQ(7, param.m_nLastValue);
    // This and the next two fields have no matching argument in the plain query. They must arrive
    // as 0, -1 and INT64_MAX, meaning no single operation, no price type given and no limit on the
    // volume.
    EXPECT_EQ(0, param.m_nSingleOp);
    EXPECT_EQ(-1, param.m_nPriceType);
    EXPECT_EQ(INT64_MAX, param.m_nVolume);
    EXPECT_TRUE(m_manager->params().empty());
}

// Only the exact value INT64_MAX means unlimited and becomes DBL_MAX. One less takes the ordinary
// cast, which rounds 9223372036854775806 to 9223372036854775808.0, and a negative answer such as
// -5 passes through without being raised to zero.
TEST_F(OrderableVolumeTest, AnswersAreConvertedWithUnlimitedAsDblMax)
{
    const boost::shared_ptr<CAccountData> store = storeOf(1001);
    const std::pair<int64_t, double> cases[] = {
        {INT64_MAX, DBL_MAX}, {0, 0.0}, {-5, -5.0}, {INT64_MAX - 1, static_cast<double>(INT64_MAX - 1)}};
    for (const auto& c : cases) {
        // The callback refers to the current case, so it is valid only inside this iteration; the
        // next pass replaces it before asking again.
        m_calculator->canOrderVolume = [&c](CalcParameter&) { return c.first; };
        // Exact comparison is intended here, since the expected value comes from the same
        // conversion and a tolerance could blur the limit. The three forms below must agree on
        // each case.
        EXPECT_EQ(c.second, store->getCanOrderVolume("SZ", "000001", 0, '1', 10.0, "", "", 0, 0)) << c.first;
        CalcParameter param;
        EXPECT_EQ(c.second, store->getCanOrderVolumeNew(param)) << c.first;
        EXPECT_EQ(c.second, store->getCanOrderVolumeWithReason("SZ", "000001", 0, '1', 10.0)->m_dVolume) << c.first;
    }
}

TEST_F(OrderableVolumeTest, NewCalculationModeAsksTheManagerWithTheParameterMessage)
{
    const boost::shared_ptr<CAccountData> store = storeOf(2);
    // Stops the test at once if broker type 2 no longer selects this mode, because the later
    // checks on who was asked would then mean nothing.
    ASSERT_TRUE(store->isNewCalcMode());
    m_manager->canOrderVolume = [](CalcParameter&) { return int64_t(900); };
    m_manager->message = "cash limited";

    EXPECT_DOUBLE_EQ(900.0, store->getCanOrderVolume("SH", "600000", 0, '1', 10.0, "", "", 0, 0));
    CalcParameter param;
    EXPECT_DOUBLE_EQ(900.0, store->getSingleOpVolume(param));
    const boost::shared_ptr<CStructVolume> reason = store->getCanOrderVolumeWithReason("SH", "600000", 0, '1', 10.0);
    EXPECT_DOUBLE_EQ(900.0, reason->m_dVolume);
    EXPECT_EQ("cash limited", reason->m_strReason);
    // Plain, single-operation and with-reason questions each leave one parameter with the manager.
    // The single-operation form has no separate route in this mode, and the calculator hears
    // nothing.
    EXPECT_EQ(3u, m_manager->params().size());
    EXPECT_TRUE(m_calculator->calls().empty());

    // The unlimited conversion has to hold on the manager's route too, here through the form that
    // takes pending orders.
    m_manager->canOrderVolume = [](CalcParameter&) { return INT64_MAX; };
    EXPECT_EQ(DBL_MAX, store->getCanOrderVolumeWithOrders("SH", "600000", 0, '1', 10.0, {}, "", "", 0,
                                                          EPriceType(PRICE_TYPE_LATEST)));
}

// These forms work on the caller's own object instead of a copy, so the caller finds the account
// filled in afterwards. Only the single-operation form raises the flag to 1; the plain one leaves
// it at 0.
TEST_F(OrderableVolumeTest, ParameterFormsLeaveTheStoreInTheCallersParameter)
{
    const boost::shared_ptr<CAccountData> store = storeOf(1001);
    CalcParameter single;
    single.m_strMarket = "SF";
    store->getSingleOpVolume(single);
    EXPECT_EQ(store, single.m_account);
    EXPECT_EQ(1, single.m_nSingleOp);
    ASSERT_EQ(1u, m_calculator->count("getSingleOpVolume"));
    // Fields the caller filled in before the call must reach the calculator unchanged; the store
    // adds to the parameter and does not rebuild it.
    EXPECT_EQ("SF", m_calculator->calls("getSingleOpVolume")[0].param.m_strMarket);

    CalcParameter plain;
    store->getCanOrderVolumeNew(plain);
    EXPECT_EQ(store, plain.m_account);
    EXPECT_EQ(0, plain.m_nSingleOp);

    CalcParameter withReason;
    store->getCanOrderVolumeWithReasonNew(withReason);
    EXPECT_EQ(store, withReason.m_account);
    // Three questions give three calls in total, so no form asks the calculator twice.
    EXPECT_EQ(3u, m_calculator->count("getCanOrderVolume") + m_calculator->count("getSingleOpVolume"));
}

TEST_F(OrderableVolumeTest, ReasonIsTheMessageLeftInTheParameter)
{
    const boost::shared_ptr<CAccountData> store = storeOf(1001);
    // The calculator receives the parameter by reference, and that is how the text travels back:
    // it writes the message there and the store copies it into the reason beside the volume.
    m_calculator->canOrderVolume = [](CalcParameter& param) {
        param.m_strMessage = "not enough margin";
        return int64_t(3);
    };
    const boost::shared_ptr<CStructVolume> volume = store->getCanOrderVolumeWithReason("SF", "cu2405", 1, '1', 5.0);
    ASSERT_TRUE(volume);
    EXPECT_DOUBLE_EQ(3.0, volume->m_dVolume);
    EXPECT_EQ("not enough margin", volume->m_strReason);
    const CalcParameter asked = m_calculator->calls("getCanOrderVolume")[0].param;
    EXPECT_TRUE(asked.m_mapPendingOrders.empty());
    EXPECT_EQ(1, asked.m_nOperationType);

    m_calculator->canOrderVolume = [](CalcParameter&) { return int64_t(4); };
    // Each question starts with an empty message. The callback now writes none, so a leftover "not
    // enough margin" here would mean that state is carried from one question to the next.
    EXPECT_EQ("", store->getCanOrderVolumeWithReason("SF", "cu2405", 1, '1', 5.0)->m_strReason);
}

// The form with orders reaches a calculator method of its own, recorded under its own name,
// although the same callback supplies the 12.
TEST_F(OrderableVolumeTest, WithOrdersPacksPendingOrdersAndPriceType)
{
    const boost::shared_ptr<CAccountData> store = storeOf(1001);
    std::map<std::string, boost::shared_ptr<COrderInfo>> pending;
    pending["a"] = boost::make_shared<COrderInfo>();
    m_calculator->canOrderVolume = [](CalcParameter&) { return int64_t(12); };

    EXPECT_DOUBLE_EQ(12.0, store->getCanOrderVolumeWithOrders("SF", "cu2405", 2, '1', 70000.0, pending, "x", "y",
                                                              500, EPriceType(PRICE_TYPE_COUNTER_BEST)));
    ASSERT_EQ(1u, m_calculator->count("getCanOrderVolumeWithOrders"));
    const CalcParameter param = m_calculator->calls("getCanOrderVolumeWithOrders")[0].param;
    EXPECT_EQ(store, param.m_account);
    ASSERT_EQ(1u, param.m_mapPendingOrders.size());
    // Compares pointers, not contents: the calculator must see the caller's order object itself,
    // which is why a default-built order is enough for this test.
    EXPECT_EQ(pending["a"], param.m_mapPendingOrders.at("a"));
    EXPECT_EQ(PRICE_TYPE_COUNTER_BEST, param.m_nPriceType);
    EXPECT_EQ(500, param.m_nBrokerVolume);
    EXPECT_EQ("x", param.m_strText1);
    EXPECT_EQ("y", param.m_strText2);
}

TEST_F(OrderableVolumeTest, BrokerReportedVolumeAnswersWithoutTheCalculator)
{
    const boost::shared_ptr<CAccountData> store = brokerReportingStore();
    // Without this precondition a failure below could come from the setup as well as from the way
    // the store chooses its source.
    ASSERT_TRUE(DataHelper::isEnabledRequestByBrokerAccount(store->getKey()));
    // 77 differs from the broker's 500, so the answer alone tells which source was used.
    m_manager->canOrderVolume = [](CalcParameter&) { return int64_t(77); };

    // The broker's figure arrives as the broker volume argument, 500 here, and comes straight back
    // as the answer.
    EXPECT_DOUBLE_EQ(500.0, store->getCanOrderVolumeWithOrders("SH", "600000", 0, '1', 10.0, {}, "", "", 500,
                                                               EPriceType(PRICE_TYPE_LATEST)));
    // The broker's own figure goes through the same conversion, so INT64_MAX from the broker also
    // means unlimited.
    EXPECT_EQ(DBL_MAX, store->getCanOrderVolumeWithOrders("SH", "600000", 0, '1', 10.0, {}, "", "", INT64_MAX,
                                                          EPriceType(PRICE_TYPE_LATEST)));
    EXPECT_TRUE(m_manager->params().empty());
    EXPECT_TRUE(m_calculator->calls().empty());

    // Operations the broker does not report are asked of the calculation.
    for (const int operation : {1024, 1021, 25, 1113}) {
        // The broker volume is still passed as 500, yet the answer must be the manager's 77: the
        // operation type decides the source, not the presence of a figure.
        EXPECT_DOUBLE_EQ(77.0, store->getCanOrderVolumeWithOrders("SH", "600000", operation, '1', 10.0, {}, "", "",
                                                                  500, EPriceType(PRICE_TYPE_LATEST)))
            << operation;
    }
    // Four operations, four questions. The two broker-answered calls above added none.
    EXPECT_EQ(4u, m_manager->params().size());
}

TEST_F(OrderableVolumeTest, SubAccountsAndUnconfiguredAccountsAskTheCalculation)
{
    // Everything that enables broker reporting is set, so the sub-account alone is what moves this
    // question to the calculation.
    const boost::shared_ptr<CAccountData> sub = brokerReportingStore("s1");
    m_manager->canOrderVolume = [](CalcParameter&) { return int64_t(77); };
    EXPECT_DOUBLE_EQ(77.0, sub->getCanOrderVolumeWithOrders("SH", "600000", 0, '1', 10.0, {}, "", "", 500,
                                                            EPriceType(PRICE_TYPE_LATEST)));

    const boost::shared_ptr<CAccountData> main = brokerReportingStore();
    // Cleared after the store is set up and registered, which shows that the platform group is
    // looked up when the question is asked and not fixed when the store is built.
    ConfigCollector::instance()->clear();
    EXPECT_FALSE(DataHelper::isEnabledRequestByBrokerAccount(main->getKey()));
    EXPECT_DOUBLE_EQ(77.0, main->getCanOrderVolumeWithOrders("SH", "600000", 0, '1', 10.0, {}, "", "", 500,
                                                             EPriceType(PRICE_TYPE_LATEST)));
    EXPECT_EQ(2u, m_manager->params().size());
}

// Takes the conditions away one at a time from an account that passes, so each refusal can be
// traced to a single cause.
TEST_F(OrderableVolumeTest, BrokerRequestNeedsARegisteredCreditAccountOnTheCounter)
{
    const boost::shared_ptr<CAccountData> store = brokerReportingStore();
    const std::string key = store->getKey();
    EXPECT_TRUE(DataHelper::isEnabledRequestByBrokerAccount(key));
    EXPECT_FALSE(DataHelper::isEnabledRequestByBrokerAccount("no such account"));

    // Changes the account object the registered store holds, so the lookup by key sees the new
    // value without registering again.
    store->getAccountInfo()->m_bCounterData = false;
    EXPECT_FALSE(DataHelper::isEnabledRequestByBrokerAccount(key));
    // The flag is restored before the broker type changes; otherwise the next refusal could still
    // be due to the flag.
    store->getAccountInfo()->m_bCounterData = true;
    store->getAccountInfo()->m_nBrokerType = 2;
    EXPECT_FALSE(DataHelper::isEnabledRequestByBrokerAccount(key));

    // Without a data center the key cannot be resolved to an account, and the answer has to be
    // false instead of a call through an empty pointer.
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    EXPECT_FALSE(DataHelper::isEnabledRequestByBrokerAccount(key));
}

TEST_F(OrderableVolumeTest, SuperAccountIsAMainAccount)
{
    EXPECT_TRUE(DataHelper::isSuperAccount(testAccount(2, "8001")));
    EXPECT_FALSE(DataHelper::isSuperAccount(testAccount(2, "8001", "s1")));
    // An empty account pointer counts as not super, so callers may ask before they have an
    // account.
    EXPECT_FALSE(DataHelper::isSuperAccount(boost::shared_ptr<CAccountInfo>()));
}

TEST_F(OrderableVolumeTest, OptionCombinationVolumePassesItsArgumentsThrough)
{
    const boost::shared_ptr<CAccountData> store = storeOf(1001);
    m_calculator->optionCombVolume = 8;
    m_calculator->optionCombMessage = "calc text";
    // Left empty on purpose of the check: the store hands the strategy on without requiring one,
    // and the call is still recorded.
    const boost::shared_ptr<COptionCombStrategyParam> strategy;
    std::string message;
    EXPECT_DOUBLE_EQ(8.0, store->getOptionCombStrategyCanOrderVolume(3, EPriceType(PRICE_TYPE_LATEST), strategy,
                                                                     "in", message));
    // The message is an output that takes the calculator's text, while "in" is the separate input
    // text checked on the recorded call below.
    EXPECT_EQ("calc text", message);
    ASSERT_EQ(1u, m_calculator->count("getOptionCombStrategyCanOrderVolume"));
    const CCalculatorCall call = m_calculator->calls("getOptionCombStrategyCanOrderVolume")[0];
    EXPECT_EQ(store, call.account);
    EXPECT_EQ(3, call.number);
    EXPECT_EQ(PRICE_TYPE_LATEST, call.number2);
    EXPECT_EQ("in", call.text);

    m_calculator->optionCombVolume = INT64_MAX;
    EXPECT_EQ(DBL_MAX, store->getOptionCombStrategyCanOrderVolume(3, EPriceType(PRICE_TYPE_LATEST), strategy, "in",
                                                                  message));
}

// In this mode the store answers unlimited by itself: the calculator is not asked and the caller's
// message is not touched. The message starts as "kept" so that clearing it would show as well as
// overwriting it.
TEST_F(OrderableVolumeTest, OptionCombinationInNewCalculationModeIsUnlimited)
{
    const boost::shared_ptr<CAccountData> store = storeOf(6);
    ASSERT_TRUE(store->isNewCalcMode());
    std::string message = "kept";
    EXPECT_EQ(DBL_MAX, store->getOptionCombStrategyCanOrderVolume(3, EPriceType(PRICE_TYPE_LATEST),
                                                                  boost::shared_ptr<COptionCombStrategyParam>(), "",
                                                                  message));
    EXPECT_EQ("kept", message);
    EXPECT_TRUE(m_calculator->calls().empty());
}

// A missing service has to give 0 in both modes, not DBL_MAX, so that an absent calculation is not
// taken for an unlimited volume.
TEST_F(OrderableVolumeTest, WithoutACalculatorNoVolumeAndNoCrash)
{
    m_traderCenter->setCalculator(boost::shared_ptr<ICalculator>());
    m_traderCenter->setCalculatorMgr(boost::shared_ptr<IAccountCalculatorMgr>());
    const boost::shared_ptr<CAccountData> oldWay = storeOf(1001);
    const boost::shared_ptr<CAccountData> newWay = storeOf(2);
    EXPECT_DOUBLE_EQ(0.0, oldWay->getCanOrderVolume("SF", "cu2405", 0, '1', 1.0, "", "", 0, 0));
    EXPECT_DOUBLE_EQ(0.0, newWay->getCanOrderVolume("SH", "600000", 0, '1', 1.0, "", "", 0, 0));
    std::string message;
    EXPECT_DOUBLE_EQ(0.0, oldWay->getOptionCombStrategyCanOrderVolume(1, EPriceType(PRICE_TYPE_LATEST),
                                                                      boost::shared_ptr<COptionCombStrategyParam>(),
                                                                      "", message));
}

// The service a store lacks is named: the manager in new-calculation mode, the calculator outside it. A host that
// asks in a loop gets one ERROR per store and service, the rest at DEBUG.
TEST_F(OrderableVolumeTest, AQuestionWithoutTheServiceOfItsModeNamesItAtErrorOnceThenAtDebug)
{
    CLogCenterGuard logCenter;
    // With asynchronous logging the lines could arrive after they are counted; writing them
    // synchronously makes the counts below exact.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture must start at DEBUG, because the repeated lines are logged there and a higher
    // threshold would drop them.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto countAt = [&capture](int level, const std::string& line) {
        const std::vector<std::string> lines = capture.messagesAt(level);
        return std::count(lines.begin(), lines.end(), line);
    };
    const boost::shared_ptr<CAccountData> oldWay = storeOf(1001);
    const boost::shared_ptr<CAccountData> newWay = storeOf(2);
    // The whole line is matched, store key included, so a line from another store or about the
    // other service is not counted.
    const std::string noManager = "[AccountData][account|" + newWay->getKey()
        + "] no IAccountCalculatorMgr installed (new-calculation mode): orderable volume answered 0";
    const std::string noCalculator =
        "[AccountData][account|" + oldWay->getKey() + "] no ICalculator installed: orderable volume answered 0";
    CalcParameter param;
    std::string message;

    // Only the manager is missing: the calculator installed does not answer a store in new-calculation mode.
    m_traderCenter->setCalculatorMgr(boost::shared_ptr<IAccountCalculatorMgr>());
    EXPECT_DOUBLE_EQ(0.0, newWay->getCanOrderVolume("SH", "600000", 0, '1', 1.0, "", "", 0, 0));
    EXPECT_DOUBLE_EQ(0.0, newWay->getSingleOpVolume(param));
    EXPECT_DOUBLE_EQ(0.0, newWay->getCanOrderVolumeWithReason("SH", "600000", 0, '1', 1.0)->m_dVolume);
    // A store outside new-calculation mode does not need the manager, so this question is answered
    // normally and accounts for the single calculator call checked below.
    oldWay->getCanOrderVolume("SF", "cu2405", 0, '1', 1.0, "", "", 0, 0);
    // Three questions in three different forms share one record of having been reported: the first
    // gives the ERROR, the other two give DEBUG lines.
    EXPECT_EQ(1, countAt(log4cxx::Level::ERROR_INT, noManager));
    EXPECT_EQ(2, countAt(log4cxx::Level::DEBUG_INT, noManager));
    EXPECT_FALSE(capture.contains("no ICalculator installed"));
    EXPECT_EQ(1u, m_calculator->calls("getCanOrderVolume").size());

    // Only the calculator is missing.
    m_traderCenter->setCalculatorMgr(m_manager);
    // The manager is back before the calculator goes, so only one service is missing at a time and
    // each line can be tied to its cause.
    m_traderCenter->setCalculator(boost::shared_ptr<ICalculator>());
    EXPECT_DOUBLE_EQ(0.0, oldWay->getCanOrderVolume("SF", "cu2405", 0, '1', 1.0, "", "", 0, 0));
    EXPECT_DOUBLE_EQ(0.0, oldWay->getCanOrderVolumeWithOrders("SF", "cu2405", 0, '1', 1.0, {}, "", "", 0,
                                                              EPriceType(PRICE_TYPE_LATEST)));
    // The option combination question counts towards the same limit as the volume questions,
    // making this the third one: one ERROR and two DEBUG lines again.
    EXPECT_DOUBLE_EQ(0.0, oldWay->getOptionCombStrategyCanOrderVolume(1, EPriceType(PRICE_TYPE_LATEST),
                                                                      boost::shared_ptr<COptionCombStrategyParam>(),
                                                                      "", message));
    newWay->getCanOrderVolume("SH", "600000", 0, '1', 1.0, "", "", 0, 0);
    EXPECT_EQ(1, countAt(log4cxx::Level::ERROR_INT, noCalculator));
    EXPECT_EQ(2, countAt(log4cxx::Level::DEBUG_INT, noCalculator));
    // Still one, because the question just asked found the manager installed again and had nothing
    // to report.
    EXPECT_EQ(1, countAt(log4cxx::Level::ERROR_INT, noManager));

    // Each store says it once of its own.
    const boost::shared_ptr<CAccountData> another = storeOf(1001, "sub");
    another->getCanOrderVolume("SF", "cu2405", 0, '1', 1.0, "", "", 0, 0);
    // One ERROR each from the new-mode store about the manager, the old-way store about the
    // calculator, and this further store about the calculator.
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::ERROR_INT).size());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
