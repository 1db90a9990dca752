// Good-till-cancelled and validity tests of commands, tasks and investment advice against the maximum trade day;
// limit-price bands of order legs; the command-mode bits of the operation-setting word; inter-bank report order.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "record/AccountKeys.h"
#include "record/DataValidHelper.h"
#include "record/InterBankDataHelper.h"
#include "record/LimitPriceHelper.h"
#include "record/OperationSettingHelper.h"
#include "records/CommandRecords.h"
#include "records/MarketRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/IDataCenter.h"

namespace qnservice {
namespace {

const int kBuy = 0;   // a buy operation of the standard lists
const int kSell = 1;  // a sell operation of the standard lists
// Bit of m_nFlags that setOrdinaryLimitPrice raises and eraseOrdinaryLimitPrice clears. The tests
// mask with it, so other flags in the word do not disturb the checks.
const int kOrdinaryLimitPriceSet = 0x80000;

// Answers one fixed maximum trade day, which makes the date checks independent of the calendar.
// Tests change the day by installing a new instance rather than by altering this one.
class CTradeDayDataCenter : public IDataCenter {
public:
    // No account can be found here, so the broker types under test have to come from the legs or
    // from the account keys themselves.
    boost::shared_ptr<CAccountData> getAccount(const std::string&) override { return boost::shared_ptr<CAccountData>(); }
    explicit CTradeDayDataCenter(const std::string& maxTradeDay) : m_maxTradeDay(maxTradeDay) {}
    std::string getMaxTradeDay() override { return m_maxTradeDay; }

private:
    std::string m_maxTradeDay;
};

// Opens the protected trader-type test.
struct CTraderTypeValidity : CDataValidHelper {
    using CDataValidHelper::isValid;
};

// The default account id is enough where one account is looked at. The tests with several legs in
// a task pass distinct ids, so that the accounts differ in more than broker type.
boost::shared_ptr<CAccountInfo> account(int brokerType, const std::string& accountId = "A1")
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = brokerType;
    info->m_nPlatformId = 1;
    info->m_strAccountID = accountId;
    return info;
}

// A null owner is allowed and gives a leg without an account. The instrument SH.600000 must stay
// the same as in LimitPrice::addInstrument and in the expected log line of the sideless-operation
// test, or those tests lose their match.
CCodeOrderParam leg(const boost::shared_ptr<CAccountInfo>& owner)
{
    CCodeOrderParam param;
    param.m_accountInfo = owner;
    param.m_nOperationType = kBuy;
    param.m_instrument.m_strExchangeID = "SH";
    param.m_instrument.m_strInstrumentID = "600000";
    return param;
}

// Sets just the trader type, trade date and legs. The rest keeps its defaults, so a test that
// needs another reason for validity, such as m_nValidKind, has to set it afterwards.
boost::shared_ptr<COrderCommand> command(int traderType, const std::string& tradeDate,
                                         const std::vector<CCodeOrderParam>& legs = {})
{
    const boost::shared_ptr<COrderCommand> cmd = boost::make_shared<COrderCommand>();
    cmd->m_nTraderType = traderType;
    cmd->m_strTradeDate = tradeDate;
    cmd->m_vecOrderParams = legs;
    return cmd;
}

// A single-leg task (its "m_param" document is the leg) or, for task type 4096, a task listing its legs.
boost::shared_ptr<CTaskDetail> task(int traderType, const std::string& tradeDate,
                                    const std::vector<CCodeOrderParam>& legs, int taskType = 0)
{
    const boost::shared_ptr<CTaskDetail> t = boost::make_shared<CTaskDetail>();
    t->m_taskInfo = boost::make_shared<CTaskInfo>();
    t->m_taskInfo->m_nTraderType = traderType;
    t->m_taskInfo->m_strTradeDate = tradeDate;
    t->m_taskInfo->m_nTaskType = taskType;
    bson::BSONObjBuilder param;
    // The task type decides where the legs are read from. For 4096 they form an array "m_params"
    // nested inside "m_param"; otherwise the fields of a single leg lie directly in "m_param".
    if (taskType == 4096) {
        bson::BSONArrayBuilder list;
        for (const CCodeOrderParam& l : legs) {
            list.append(l.toBson());
        }
        param.append("m_params", list.arr());
    } else if (!legs.empty()) {
        // Just the first leg is written in this form and further ones would be dropped. With no
        // legs "m_param" still exists, as an empty document.
        legs.front().appendElements(param);
    }
    bson::BSONObjBuilder params;
    params.append("m_param", param.obj());
    t->m_params = params.obj();
    return t;
}

// Builds one advice item per broker type, in the given order. An empty list gives an advice
// without items, which has no account to be valid for.
boost::shared_ptr<CInvestAdvice> advice(const std::string& tradeDate, const std::vector<int>& brokerTypes)
{
    const boost::shared_ptr<CInvestAdvice> a = boost::make_shared<CInvestAdvice>();
    a->m_strTradeDate = tradeDate;
    for (int brokerType : brokerTypes) {
        CInvestAdviceItem item;
        // An item carries its account as a key string, not as an object, so the broker type has to
        // survive the trip through genAccountKey for the GTC check to see it.
        item.m_strAccountKey = genAccountKey(account(brokerType));
        a->m_vecItems.push_back(item);
    }
    return a;
}

// Runs validity checks against a maximum trade day of 20240105. A date of 20240104 is thus one day
// too early, 20240106 one day too late, and 20230101 is old enough to pass just where age does not
// matter.
class Validity : public ::testing::Test {
protected:
    void SetUp() override { setMaxTradeDay("20240105"); }

    // Replaces the data center of the TraderCenter singleton, so the new day holds for later
    // checks in the same test. An empty day stands for a maximum trade day that is not known.
    static void setMaxTradeDay(const std::string& day)
    {
        TraderCenter::instance()->setDataCenter(boost::make_shared<CTradeDayDataCenter>(day));
    }

    // As a member it is constructed before SetUp installs the data center, and destroyed after the
    // test body has ended.
    test::CTraderCenterScope m_traderCenter;
};

TEST_F(Validity, GtcTraderTypeCommandIsValidOnAnyDay)
{
    for (int traderType : {64, 2048}) {
        // The date lies a year before the maximum trade day, so the trader type is the one thing
        // that can make this command valid.
        const boost::shared_ptr<COrderCommand> cmd = command(traderType, "20230101");
        EXPECT_TRUE(CDataValidHelper::isGTCCommand(cmd)) << traderType;
        EXPECT_TRUE(CDataValidHelper::isValid(cmd)) << traderType;
    }
    // Equality, not a bit test.
    EXPECT_FALSE(CDataValidHelper::isGTCCommand(command(64 | 1, "20240105")));
}

TEST_F(Validity, GtcCommandByValidityKindOrLegAccount)
{
    // Trader type 0 and an old date would fail on their own, so the validity kind alone carries
    // these commands.
    for (int kind : {1, 2}) {
        const boost::shared_ptr<COrderCommand> cmd = command(0, "20230101");
        cmd->m_nValidKind = kind;
        EXPECT_TRUE(CDataValidHelper::isGTCCommand(cmd)) << kind;
        EXPECT_TRUE(CDataValidHelper::isValid(cmd)) << kind;
    }
    for (int brokerType : {14, 15, 16}) {
        // The GTC account comes last, behind an ordinary account and a leg with no account. The
        // scan has to step over the null account and must not settle the answer at the first leg.
        const boost::shared_ptr<COrderCommand> cmd =
            command(0, "20230101", {leg(account(2)), leg(boost::shared_ptr<CAccountInfo>()), leg(account(brokerType))});
        EXPECT_TRUE(CDataValidHelper::isGTCCommand(cmd)) << brokerType;
        EXPECT_TRUE(CDataValidHelper::isValid(cmd)) << brokerType;
    }
    // 13 and 17 sit right outside the GTC range 14 to 16 and catch a bound that is off by one.
    for (int brokerType : {1, 2, 13, 17}) {
        const boost::shared_ptr<COrderCommand> cmd = command(0, "20230101", {leg(account(brokerType))});
        EXPECT_FALSE(CDataValidHelper::isGTCCommand(cmd)) << brokerType;
        EXPECT_FALSE(CDataValidHelper::isValid(cmd)) << brokerType;
    }
    // A null command is answered with false by both tests instead of being dereferenced.
    EXPECT_FALSE(CDataValidHelper::isGTCCommand(boost::shared_ptr<COrderCommand>()));
    EXPECT_FALSE(CDataValidHelper::isValid(boost::shared_ptr<COrderCommand>()));
}

TEST_F(Validity, CommandAgainstTheMaximumTradeDay)
{
    struct Case {
        int traderType;
        const char* date;
        bool expected;
    };
    // Types 0 and 8 need the exact day, so both the day before and the day after fail for type 0.
    // Types 32768, 0x8000000 and 0x10000000 last over several days: an earlier date passes and
    // 20240106 fails, as it lies after the maximum. An empty date passes for type 0.
    const std::vector<Case> cases = {
        {0, "20240104", false},        {0, "20240105", true},         {0, "20240106", false},
        {8, "20240104", false},        {0, "", true},                 {512, "20230101", true},
        {32768, "20240104", true},     {32768, "20240105", true},     {32768, "20240106", false},
        {0x8000000, "20240101", true}, {0x8000000, "20240106", false}, {0x10000000, "20231231", true},
        {0x10000000, "20240106", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CDataValidHelper::isValid(command(c.traderType, c.date))) << c.traderType << " " << c.date;
    }
}

TEST_F(Validity, CommandIsValidWithoutMaximumTradeDay)
{
    // With no known maximum there is nothing to compare with, and the check lets the command
    // through: 20240104 fails under the fixture's day but passes here.
    setMaxTradeDay("");
    EXPECT_TRUE(CDataValidHelper::isValid(command(0, "20240104")));
    // A missing data center has to behave like an empty maximum trade day, so the helper cannot
    // assume that one is installed.
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    EXPECT_TRUE(CDataValidHelper::isValid(command(0, "20240104")));
}

TEST_F(Validity, CommandValidThroughALegOnTheTradeDay)
{
    // The trader type does not pass (8 is neither GTC nor multi-day), the leg's broker type compares the day.
    EXPECT_TRUE(CDataValidHelper::isValid(command(8, "20240105", {leg(account(2))})));
    // One day earlier the same leg fails too: broker type 2 needs the exact day and the trader
    // type gives no other way in.
    EXPECT_FALSE(CDataValidHelper::isValid(command(8, "20240104", {leg(account(2))})));
    // One passing leg is enough. The account of type 16 is GTC and carries the command although
    // the first leg fails on the date.
    EXPECT_TRUE(CDataValidHelper::isValid(command(8, "20240104", {leg(account(2)), leg(account(16))})));
}

// Calls the trader-type overload directly, without a command or legs, so a result here cannot come
// from a leg's account.
TEST_F(Validity, TraderTypeTest)
{
    struct Case {
        EKpTraderType traderType;
        const char* date;
        bool expected;
    };
    // GTC types pass for past and future dates alike. Inter-bank passes for 20240101 but not for
    // 20240201, which is after the maximum. The short date "2024" sorts before "20240105" as text
    // and so counts as an earlier day. Basket needs the exact day, and an empty date passes for
    // the algo type.
    const std::vector<Case> cases = {
        {TRADER_TYPE_GTC_64, "20200101", true},     {TRADER_TYPE_GTC_2048, "20990101", true},
        {TRADER_TYPE_OTC, "20200101", true},        {TRADER_TYPE_INTER_BANK, "20240101", true},
        {TRADER_TYPE_INTER_BANK, "20240201", false}, {TRADER_TYPE_BOND_TENDER, "20240105", true},
        {TRADER_TYPE_OFFLINE_IPO, "2024", true},    {TRADER_TYPE_BASKET, "20240105", true},
        {TRADER_TYPE_BASKET, "20240104", false},    {TRADER_TYPE_ALGO, "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CTraderTypeValidity::isValid(c.traderType, std::string(c.date)))
            << c.traderType << " " << c.date;
    }
}

TEST_F(Validity, BrokerTypeTests)
{
    struct Case {
        int brokerType;
        const char* date;
        bool expected;
    };
    // Types 14 to 16 pass whatever the date, even 20990101 or none. The others, including the
    // neighbours 13 and 17, pass on the exact day, while 20240104 and 20240106 both fail; type 2
    // also passes with an empty date.
    const std::vector<Case> cases = {
        {15, "20230101", true}, {14, "", true},         {16, "20990101", true}, {2, "", true},
        {2, "20240105", true},  {2, "20240104", false}, {13, "20240106", false}, {17, "20240104", false},
    };
    for (const Case& c : cases) {
        const EKPBrokerType brokerType = static_cast<EKPBrokerType>(c.brokerType);
        EXPECT_EQ(c.expected, CDataValidHelper::isValid(brokerType, std::string(c.date))) << c.brokerType << " " << c.date;
        // The two-date form with the maximum trade day first gives the same answers.
        EXPECT_EQ(c.expected, CDataValidHelper::isValid(brokerType, std::string("20240105"), std::string(c.date)))
            << c.brokerType << " " << c.date;
    }
    // In the two-date form an empty maximum passes any date tested against it, just as the
    // one-date form does when the data center has no day. The order of the two strings matters:
    // maximum first, tested date second.
    EXPECT_TRUE(CDataValidHelper::isValid(BROKER_TYPE_STOCK, std::string(), std::string("20240104")));
    EXPECT_FALSE(CDataValidHelper::isValid(BROKER_TYPE_STOCK, std::string("20240105"), std::string("20240106")));

    setMaxTradeDay("");
    EXPECT_TRUE(CDataValidHelper::isValid(BROKER_TYPE_STOCK, std::string("20240104")));
}

TEST_F(Validity, SingleLegTask)
{
    // Trader type 0 and a date in 2023 give no support, so the GTC result comes from the account
    // stored in the task's "m_param" document.
    const boost::shared_ptr<CTaskDetail> ficc = task(0, "20230101", {leg(account(15))});
    EXPECT_TRUE(CDataValidHelper::isGTCTask(ficc));
    EXPECT_TRUE(CDataValidHelper::isValid(ficc));

    const boost::shared_ptr<CTaskDetail> stock = task(0, "20240104", {leg(account(2))});
    EXPECT_FALSE(CDataValidHelper::isGTCTask(stock));
    EXPECT_FALSE(CDataValidHelper::isValid(stock));
    EXPECT_TRUE(CDataValidHelper::isValid(task(0, "20240105", {leg(account(2))})));
    // The command's trader type alone makes it valid.
    EXPECT_TRUE(CDataValidHelper::isValid(task(64, "20230101", {leg(account(2))})));
    // A task without legs can still pass on its trader type: 32768 accepts an earlier date, so the
    // account is not needed.
    EXPECT_TRUE(CDataValidHelper::isValid(task(32768, "20240101", {})));
    // No leg with an account: nothing else can pass.
    EXPECT_FALSE(CDataValidHelper::isValid(task(0, "20240104", {})));
}

TEST_F(Validity, MultiLegTaskLooksAtEveryLeg)
{
    // The GTC account is the third leg, which fails the test if the helper reads just the first
    // entry of the list. It also checks that task type 4096 leads to the "m_params" array.
    const boost::shared_ptr<CTaskDetail> hedge =
        task(0, "20240104", {leg(account(2, "A1")), leg(account(2, "A2")), leg(account(16, "A3"))}, 4096);
    EXPECT_TRUE(CDataValidHelper::isGTCTask(hedge));
    EXPECT_TRUE(CDataValidHelper::isValid(hedge));

    // The same shape without the GTC account turns both answers around, so the list form by itself
    // does not make a task valid.
    const boost::shared_ptr<CTaskDetail> stocks =
        task(0, "20240104", {leg(account(2, "A1")), leg(account(2, "A2"))}, 4096);
    EXPECT_FALSE(CDataValidHelper::isGTCTask(stocks));
    EXPECT_FALSE(CDataValidHelper::isValid(stocks));
}

TEST_F(Validity, TaskWithoutCommand)
{
    // Trader type 64, the current date and a GTC account would each be a reason to pass. Once the
    // command is removed none of them counts, because a task without m_taskInfo is rejected first.
    const boost::shared_ptr<CTaskDetail> orphan = task(64, "20240105", {leg(account(15))});
    orphan->m_taskInfo.reset();
    EXPECT_FALSE(CDataValidHelper::isGTCTask(orphan));
    EXPECT_FALSE(CDataValidHelper::isValid(orphan));
    EXPECT_FALSE(CDataValidHelper::isGTCTask(boost::shared_ptr<CTaskDetail>()));
    EXPECT_FALSE(CDataValidHelper::isValid(boost::shared_ptr<CTaskDetail>()));
}

TEST_F(Validity, InvestAdvice)
{
    // One GTC item makes the whole advice GTC, even behind an ordinary one, and its old date then
    // no longer matters.
    EXPECT_TRUE(CDataValidHelper::isGTCInvestAdvice(advice("20230101", {2, 15})));
    EXPECT_TRUE(CDataValidHelper::isValid(advice("20230101", {2, 15})));
    // The date equals the maximum trade day, yet the advice is not GTC: the GTC test looks at the
    // accounts and not at the date.
    EXPECT_FALSE(CDataValidHelper::isGTCInvestAdvice(advice("20240105", {2, 1})));
    EXPECT_FALSE(CDataValidHelper::isValid(advice("20240104", {2, 1})));
    EXPECT_TRUE(CDataValidHelper::isValid(advice("20240105", {2})));
    EXPECT_TRUE(CDataValidHelper::isValid(advice("", {2})));
    // No item, no account to be valid for.
    EXPECT_FALSE(CDataValidHelper::isValid(advice("20240105", {})));
    EXPECT_FALSE(CDataValidHelper::isGTCInvestAdvice(boost::shared_ptr<CInvestAdvice>()));
    EXPECT_FALSE(CDataValidHelper::isValid(boost::shared_ptr<CInvestAdvice>()));

    // An unreadable account key stands for a default account, which is not GTC.
    const boost::shared_ptr<CInvestAdvice> unreadable = advice("20240104", {});
    unreadable->m_vecItems.push_back(CInvestAdviceItem());
    EXPECT_FALSE(CDataValidHelper::isGTCInvestAdvice(unreadable));
    EXPECT_FALSE(CDataValidHelper::isValid(unreadable));
}

// ---- Limit prices ------------------------------------------------------------------------------------------

class LimitPrice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The legs below rely on the standard operation lists.
        ASSERT_TRUE(isBuyOpt(kBuy));
        ASSERT_FALSE(isBuyOpt(kSell));
    }

    // Makes a leg in spread mode (limit mode 0) with a specified price: a buy is bounded above by
    // price + spread, a sell below by price - spread. The two kept bounds stay at their default
    // DBL_MAX, which means unset.
    static CCodeOrderParam spreadLeg(int operation, double price, double spread)
    {
        CCodeOrderParam param = leg(account(2));
        param.m_nOperationType = operation;
        param.m_nPriceType = PRICE_TYPE_SPECIFIED;
        param.m_nLimitMode = 0;
        param.m_dPrice = price;
        param.m_dPriceSpread = spread;
        return param;
    }

    // Registers limits for the same SH.600000 that leg() uses. A second call in one test replaces
    // the first figures, which UnsetLimitPricesFixNothing relies on.
    static void addInstrument(double upStop, double downStop, double tick)
    {
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = "SH";
        instrument->InstrumentID = "600000";
        instrument->UpStopPrice = upStop;
        instrument->DownStopPrice = downStop;
        instrument->PriceTick = tick;
        test::CTraderCenterScope::instCenter()->updateInstruments({instrument});
    }

    test::CTraderCenterScope m_traderCenter;
};

TEST_F(LimitPrice, BuyBandBySpreadFixedToLimitUp)
{
    const CCodeOrderParam buy = spreadLeg(kBuy, 10.00, 0.05);
    // The band is returned through references. Starting at -1, which no band here contains, shows
    // that both values are really written.
    double lower = -1.0;
    double upper = -1.0;
    CLimitPriceHelper::calculateLimitPrice(buy, lower, upper, false);
    EXPECT_EQ(0.0, lower);
    EXPECT_DOUBLE_EQ(10.05, upper);

    // Without the instrument fixing changes nothing.
    CLimitPriceHelper::calculateLimitPrice(buy, lower, upper, true);
    EXPECT_DOUBLE_EQ(10.05, upper);

    // The spread bound 10.00 + 0.05 = 10.05 lies above limit-up 10.04 and is pulled down to it.
    // The lower bound stays 0 and is not raised to limit-down 9.00, since a buy is open below.
    addInstrument(10.04, 9.00, 0.01);
    CLimitPriceHelper::calculateLimitPrice(buy, lower, upper, true);
    EXPECT_DOUBLE_EQ(10.04, upper);
    EXPECT_EQ(0.0, lower);
}

TEST_F(LimitPrice, FixWithinATenthOfATick)
{
    struct Case {
        int operation;
        double lower;
        double upper;
        double expectedLower;
        double expectedUpper;
    };
    // Limit-up 10.50, limit-down 9.50, tick 0.01: a bound within 0.001 of the limit (or beyond it) is fixed.
    const std::vector<Case> cases = {
        {kBuy, 0.0, 10.40, 0.0, 10.40},        {kBuy, 0.0, 10.4991, 0.0, 10.50},   {kBuy, 0.0, 10.60, 0.0, 10.50},
        {kBuy, 0.0, DBL_MAX, 0.0, 10.50},      {kBuy, 9.5005, 10.40, 0.0, 10.40},  {kBuy, 9.60, 10.40, 9.60, 10.40},
        {kSell, 9.00, DBL_MAX, 9.50, DBL_MAX}, {kSell, 9.5009, 10.0, 9.50, 10.0},  {kSell, 9.51, 10.0, 9.51, 10.0},
        {kSell, 9.60, 10.4995, 9.60, DBL_MAX}, {kSell, 0.0, DBL_MAX, 9.50, DBL_MAX},
    };
    addInstrument(10.50, 9.50, 0.01);
    for (const Case& c : cases) {
        // fixLimitPrice changes its last two arguments in place, so each case works on copies and
        // keeps its inputs for the failure message.
        double lower = c.lower;
        double upper = c.upper;
        CLimitPriceHelper::fixLimitPrice("SH", "600000", static_cast<EOperationType>(c.operation), lower, upper);
        EXPECT_DOUBLE_EQ(c.expectedLower, lower) << c.operation << " " << c.lower << " " << c.upper;
        EXPECT_DOUBLE_EQ(c.expectedUpper, upper) << c.operation << " " << c.lower << " " << c.upper;
    }
}

TEST_F(LimitPrice, SellBandFixedToLimitDown)
{
    CCodeOrderParam sell = spreadLeg(kSell, 9.05, 0.05);
    // The sell bound is 9.05 - 0.05 = 9.00, just under this limit-down. Without fixing it stays
    // 9.00; with fixing it rises to 9.005. The upper side stays open at DBL_MAX in both calls.
    addInstrument(10.00, 9.005, 0.01);
    double lower = 0.0;
    double upper = 0.0;
    CLimitPriceHelper::calculateLimitPrice(sell, lower, upper, false);
    EXPECT_DOUBLE_EQ(9.00, lower);
    EXPECT_EQ(DBL_MAX, upper);
    CLimitPriceHelper::calculateLimitPrice(sell, lower, upper, true);
    EXPECT_DOUBLE_EQ(9.005, lower);
    EXPECT_EQ(DBL_MAX, upper);
}

TEST_F(LimitPrice, UnsetLimitPricesFixNothing)
{
    // An instrument without limit prices (0) must not close a buy band at 0.
    addInstrument(0.0, 0.0, 0.01);
    double lower = 0.0;
    double upper = 10.05;
    CLimitPriceHelper::fixLimitPrice("SH", "600000", static_cast<EOperationType>(kBuy), lower, upper);
    EXPECT_EQ(0.0, lower);
    EXPECT_DOUBLE_EQ(10.05, upper);

    // DBL_MAX is the other way in which a limit can be unset. Taken as a real limit-down it would
    // lift the sell bound from 9.0 to DBL_MAX and leave no price allowed.
    addInstrument(DBL_MAX, DBL_MAX, 0.01);
    lower = 9.0;
    upper = DBL_MAX;
    CLimitPriceHelper::fixLimitPrice("SH", "600000", static_cast<EOperationType>(kSell), lower, upper);
    EXPECT_DOUBLE_EQ(9.0, lower);
    EXPECT_EQ(DBL_MAX, upper);
}

TEST_F(LimitPrice, MarketPriceTypesHaveNoBand)
{
    addInstrument(10.04, 9.00, 0.01);
    // For these types the price type wins over side, spread and limits: the band is 0 to DBL_MAX
    // even though fixing is on and an instrument with limit-up 10.04 is registered.
    std::vector<int> marketTypes = {12, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29, 42, 43, 44, 45, 46, 47, 48};
    for (int priceType : marketTypes) {
        for (int operation : {kBuy, kSell}) {
            CCodeOrderParam param = spreadLeg(operation, 10.0, 0.05);
            param.m_nPriceType = priceType;
            double lower = -1.0;
            double upper = -1.0;
            CLimitPriceHelper::calculateLimitPrice(param, lower, upper, true);
            EXPECT_EQ(0.0, lower) << priceType;
            EXPECT_EQ(DBL_MAX, upper) << priceType;
        }
    }
    // Most of these codes border the market ranges, for example 11 and 17 around 12 and 18, or 26
    // and 30 around 27 to 29. They keep the ordinary spread band, 10.0 + 0.02 = 10.02.
    for (int priceType : {5, 11, 17, 25, 26, 30, 41, 49}) {
        CCodeOrderParam param = spreadLeg(kBuy, 10.0, 0.02);
        param.m_nPriceType = priceType;
        double lower = -1.0;
        double upper = -1.0;
        CLimitPriceHelper::calculateLimitPrice(param, lower, upper, false);
        EXPECT_DOUBLE_EQ(10.02, upper) << priceType;
    }
}

TEST_F(LimitPrice, BandByLimitMode)
{
    struct Case {
        int mode;
        int operation;
        double expectedLower;
        double expectedUpper;
    };
    // Price 10, spread 0.5, kept bounds 9.2 and 10.8.
    const std::vector<Case> cases = {
        {1, kBuy, 9.2, 10.8}, {2, kSell, 9.2, 10.8}, {0, kBuy, 0.0, 10.5},
        {0, kSell, 9.5, DBL_MAX}, {3, kBuy, 0.0, 10.0}, {-1, kSell, 10.0, DBL_MAX},
    };
    for (const Case& c : cases) {
        CCodeOrderParam param = spreadLeg(c.operation, 10.0, 0.5);
        param.m_nLimitMode = c.mode;
        param.m_dLowerLimitPrice = 9.2;
        param.m_dUpperLimitPrice = 10.8;
        double lower = -1.0;
        double upper = -1.0;
        CLimitPriceHelper::calculateLimitPrice(param, lower, upper, false);
        EXPECT_DOUBLE_EQ(c.expectedLower, lower) << c.mode << " " << c.operation;
        EXPECT_DOUBLE_EQ(c.expectedUpper, upper) << c.mode << " " << c.operation;
    }
}

// An operation that neither buys nor sells is banded as a sell; where the side decides the band, the line names the
// operation once, and not for a sell or in the bounds modes, where the side does not count.
TEST_F(LimitPrice, AnOperationOfNeitherSideIsBandedAsASellAndSaidOnce)
{
    // The capture is set to debug level before the first call, because the repeated line is
    // expected there and not at info level.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const int sideless = 1987003;  // a code of this test's own: keys last for the process
    ASSERT_FALSE(isBuyOpt(sideless));
    ASSERT_FALSE(isSellOpt(sideless));
    const std::string line = "CLimitPriceHelper::calculateLimitPrice : the leg of [SH.600000] has operation type "
                             "1987003 (m_nOperationType; -1 is unset), neither a buy nor a sell (isBuyOpt, "
                             "isSellOpt): its band is a sell's, bounded below";
    double lower = -1.0;
    double upper = -1.0;
    // Neither of the next two calls may log the line: mode 1 takes the kept bounds without asking
    // for a side, and a real sell has one. They run first so that the count of 0 is meaningful.
    CCodeOrderParam bounds = spreadLeg(sideless, 10.0, 0.05);
    bounds.m_nLimitMode = 1;
    bounds.m_dLowerLimitPrice = 9.2;
    bounds.m_dUpperLimitPrice = 10.8;
    CLimitPriceHelper::calculateLimitPrice(bounds, lower, upper, false);
    CLimitPriceHelper::calculateLimitPrice(spreadLeg(kSell, 10.0, 0.05), lower, upper, false);
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::INFO_INT, line));

    // The band is the same in both rounds, 10.0 - 0.05 = 9.95 and open above. Just the logging
    // differs: two calls leave one line at info and one at debug level, so a repeat is lowered in
    // level rather than lost.
    for (int round = 0; round < 2; ++round) {
        CLimitPriceHelper::calculateLimitPrice(spreadLeg(sideless, 10.0, 0.05), lower, upper, false);
        EXPECT_DOUBLE_EQ(9.95, lower);
        EXPECT_EQ(DBL_MAX, upper);
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

TEST_F(LimitPrice, OrdinaryBandIsKeptOnlyInSpreadMode)
{
    // A buy keeps its upper bound alone; the 9.0 passed as lower bound is ignored. The sell below
    // mirrors this and ignores 11.0.
    CCodeOrderParam buy = spreadLeg(kBuy, 10.0, 0.05);
    CLimitPriceHelper::setOrdinaryLimitPrice(buy, 9.0, 10.05);
    EXPECT_NE(0, buy.m_nFlags & kOrdinaryLimitPriceSet);
    EXPECT_DOUBLE_EQ(10.05, buy.m_dUpperLimitPrice);
    EXPECT_EQ(DBL_MAX, buy.m_dLowerLimitPrice);  // the other side is untouched

    CCodeOrderParam sell = spreadLeg(kSell, 10.0, 0.05);
    CLimitPriceHelper::setOrdinaryLimitPrice(sell, 9.95, 11.0);
    EXPECT_NE(0, sell.m_nFlags & kOrdinaryLimitPriceSet);
    EXPECT_DOUBLE_EQ(9.95, sell.m_dLowerLimitPrice);
    EXPECT_EQ(DBL_MAX, sell.m_dUpperLimitPrice);

    // In mode 1 the bounds are given explicitly and must not be overwritten by a computed band, so
    // both forms of setOrdinaryLimitPrice leave flags and bounds as they were.
    CCodeOrderParam explicitBounds = spreadLeg(kBuy, 10.0, 0.05);
    explicitBounds.m_nLimitMode = 1;
    CLimitPriceHelper::setOrdinaryLimitPrice(explicitBounds, 9.0, 10.05);
    CLimitPriceHelper::setOrdinaryLimitPrice(explicitBounds, spreadLeg(kBuy, 10.0, 0.05));
    EXPECT_EQ(0, explicitBounds.m_nFlags);
    EXPECT_EQ(DBL_MAX, explicitBounds.m_dUpperLimitPrice);
    CLimitPriceHelper::eraseOrdinaryLimitPrice(explicitBounds);
    // A real value is needed here: with the bound still at DBL_MAX, an erase that wrongly reset it
    // could not be told from one that did nothing.
    explicitBounds.m_dUpperLimitPrice = 10.3;
    CLimitPriceHelper::eraseOrdinaryLimitPrice(explicitBounds);
    EXPECT_DOUBLE_EQ(10.3, explicitBounds.m_dUpperLimitPrice);
}

TEST_F(LimitPrice, OrdinaryBandFromAnotherLeg)
{
    // The target's own price and spread would give a bound of 1.0. Getting 20.0 + 0.1 = 20.1 shows
    // that the band is computed from the source leg and stored in the target.
    CCodeOrderParam target = spreadLeg(kBuy, 1.0, 0.0);
    CLimitPriceHelper::setOrdinaryLimitPrice(target, spreadLeg(kBuy, 20.0, 0.1));
    EXPECT_DOUBLE_EQ(20.1, target.m_dUpperLimitPrice);
    EXPECT_NE(0, target.m_nFlags & kOrdinaryLimitPriceSet);

    // A market-price source gives the open band; no fixing against the instrument.
    addInstrument(20.05, 19.0, 0.01);
    // An open band replaces the earlier one: the target's 20.1 goes back to DBL_MAX instead of
    // being left behind as an outdated bound.
    CCodeOrderParam marketSource = spreadLeg(kBuy, 20.0, 0.1);
    marketSource.m_nPriceType = PRICE_TYPE_MARKET_FAK;
    CLimitPriceHelper::setOrdinaryLimitPrice(target, marketSource);
    EXPECT_EQ(DBL_MAX, target.m_dUpperLimitPrice);
    // 20.1 is above the registered limit-up 20.05 and still is kept as it is, so the limits do not
    // enter at this point.
    CLimitPriceHelper::setOrdinaryLimitPrice(target, spreadLeg(kBuy, 20.0, 0.1));
    EXPECT_DOUBLE_EQ(20.1, target.m_dUpperLimitPrice);
}

TEST_F(LimitPrice, EraseDropsTheSideBound)
{
    CCodeOrderParam buy = spreadLeg(kBuy, 10.0, 0.05);
    buy.m_nFlags = 0x1000;
    CLimitPriceHelper::setOrdinaryLimitPrice(buy, 9.0, 10.05);
    // Set by hand to check that erasing a buy's band resets its upper bound and leaves the lower
    // one alone.
    buy.m_dLowerLimitPrice = 9.0;
    CLimitPriceHelper::eraseOrdinaryLimitPrice(buy);
    EXPECT_EQ(0x1000, buy.m_nFlags);  // other flags stay
    EXPECT_EQ(DBL_MAX, buy.m_dUpperLimitPrice);
    EXPECT_DOUBLE_EQ(9.0, buy.m_dLowerLimitPrice);

    CCodeOrderParam sell = spreadLeg(kSell, 10.0, 0.05);
    // For a sell the upper argument is ignored, so the 0.0 does no harm; erasing then resets the
    // lower bound.
    CLimitPriceHelper::setOrdinaryLimitPrice(sell, 9.95, 0.0);
    CLimitPriceHelper::eraseOrdinaryLimitPrice(sell);
    EXPECT_EQ(0, sell.m_nFlags);
    EXPECT_EQ(DBL_MAX, sell.m_dLowerLimitPrice);
}

TEST_F(LimitPrice, AdjustHoldsThePriceInsideTheKeptBand)
{
    CCodeOrderParam buy = spreadLeg(kBuy, 10.0, 0.05);
    EXPECT_DOUBLE_EQ(10.10, CLimitPriceHelper::adjustLimitPrice(buy, 10.10));  // no band kept yet
    CLimitPriceHelper::setOrdinaryLimitPrice(buy, 0.0, 10.05);
    // 10.10 is over the kept bound and is cut to 10.05. An excess of 0.00000001 is within the
    // tolerance and comes back unchanged, and a price below the bound is not touched.
    EXPECT_DOUBLE_EQ(10.05, CLimitPriceHelper::adjustLimitPrice(buy, 10.10));
    EXPECT_EQ(10.05000001, CLimitPriceHelper::adjustLimitPrice(buy, 10.05000001));
    EXPECT_DOUBLE_EQ(9.0, CLimitPriceHelper::adjustLimitPrice(buy, 9.0));

    CCodeOrderParam sell = spreadLeg(kSell, 10.0, 0.05);
    CLimitPriceHelper::setOrdinaryLimitPrice(sell, 9.95, DBL_MAX);
    // The mirror for a sell: 9.90 is raised to 9.95, a shortfall of 0.00000001 is tolerated, and
    // higher prices pass.
    EXPECT_DOUBLE_EQ(9.95, CLimitPriceHelper::adjustLimitPrice(sell, 9.90));
    EXPECT_EQ(9.94999999, CLimitPriceHelper::adjustLimitPrice(sell, 9.94999999));
    EXPECT_DOUBLE_EQ(11.0, CLimitPriceHelper::adjustLimitPrice(sell, 11.0));

    // A market-price leg, and a kept band whose side is open, leave the price alone.
    CCodeOrderParam market = buy;
    market.m_nPriceType = PRICE_TYPE_BEST5_FAK;
    EXPECT_DOUBLE_EQ(10.10, CLimitPriceHelper::adjustLimitPrice(market, 10.10));
    CCodeOrderParam open = buy;
    open.m_dUpperLimitPrice = DBL_MAX;
    EXPECT_DOUBLE_EQ(10.10, CLimitPriceHelper::adjustLimitPrice(open, 10.10));
}

TEST_F(LimitPrice, CommandParamBits)
{
    struct Case {
        int word;
        bool limited;
        bool allowFix;
    };
    // Bit 0 gives the first answer and bit 1 the second. 0x3FC has the eight bits above them set
    // and yields neither, so the rest of the word must not leak in.
    const std::vector<Case> cases = {
        {0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}, {0x3FC, false, false}, {0x3FD, true, false},
    };
    for (const Case& c : cases) {
        const boost::shared_ptr<COrderCommand> cmd = command(0, "");
        cmd->m_nOperationSetting = c.word;
        // Each output starts as the opposite of the expected value, so a result that is never
        // written fails the case.
        bool limited = !c.limited;
        bool allowFix = !c.allowFix;
        CLimitPriceHelper::parseCommandParam(cmd, limited, allowFix);
        EXPECT_EQ(c.limited, limited) << c.word;
        EXPECT_EQ(c.allowFix, allowFix) << c.word;
    }
    // A null command still has to write both outputs: they start as true and must come back false.
    bool limited = true;
    bool allowFix = true;
    CLimitPriceHelper::parseCommandParam(boost::shared_ptr<COrderCommand>(), limited, allowFix);
    EXPECT_FALSE(limited);
    EXPECT_FALSE(allowFix);
}

// ---- Command mode and inter-bank reports -------------------------------------------------------------------

TEST(CommandMode, ReadsBitsFiveAndSix)
{
    struct Case {
        int word;
        int mode;
    };
    // The mode is the two-bit number in mask 0x60: 0x40 gives 2 and 0x60 gives 3. 0x9F has bits
    // set on both sides of the field but none in it and gives 0. 0x7FFFFFBF lacks just bit 6 and
    // gives 1. A negative word works too: -1 has both bits set.
    const std::vector<Case> cases = {
        {0x00, 0}, {0x20, 1}, {0x40, 2}, {0x60, 3}, {0x1F, 0}, {0x9F, 0}, {0x3FF, 3}, {-1, 3}, {0x7FFFFFBF, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mode, COperationSettingHelper::getCommandMode(static_cast<EKpLimitedPriceType>(c.word))) << c.word;
    }
}

TEST(CommandMode, WritesTheLowTwoBitsOfTheMode)
{
    struct Case {
        int word;
        int mode;
        int expected;
    };
    // The field is cleared before the new mode goes in: 0x3FF becomes 0x39F, then 0x3DF with mode
    // 2. Without the clearing, mode 0 could not reset 0x60. A mode above 3 is cut to two bits, so
    // 5 is stored as 1 and 6 as 2, and does not spill into bit 7.
    const std::vector<Case> cases = {
        {0x00, 5, 0x20}, {0x00, 3, 0x60}, {0x60, 0, 0x00}, {0x3FF, 2, 0x3DF}, {0x19F, 1, 0x1BF}, {-1, 0, ~0x60},
        {0x80, 6, 0xC0},
    };
    for (const Case& c : cases) {
        EKpLimitedPriceType word = static_cast<EKpLimitedPriceType>(c.word);
        COperationSettingHelper::setCommandMode(word, static_cast<EKpCommandMode>(c.mode));
        EXPECT_EQ(c.expected, static_cast<int>(word)) << c.word << " " << c.mode;
        // Reading back gives the mode cut to two bits, which ties the getter and the setter to the
        // same field.
        EXPECT_EQ(c.mode & 3, COperationSettingHelper::getCommandMode(word)) << c.word << " " << c.mode;
    }
}

TEST(InterBankReports, NewerWheneverTheLatestHasAStatus)
{
    // Makes a report whose status alone is set. In the cases below 255 counts as having no status,
    // whereas 0 is a real one.
    const auto report = [](int status) {
        const boost::shared_ptr<CIBankOrderDetail> r = boost::make_shared<CIBankOrderDetail>();
        r->m_nOrderStatus = status;
        return r;
    };
    const boost::shared_ptr<CIBankOrderDetail> none;
    EXPECT_FALSE(InterBankDataHelper::isNewer(none, none));
    // Equal statuses still count as newer: the test asks whether a status is present, not whether
    // it has changed.
    EXPECT_TRUE(InterBankDataHelper::isNewer(report(55), report(55)));
    EXPECT_TRUE(InterBankDataHelper::isNewer(none, report(0)));
    // With no second report the first one is consulted: status 3 answers true and 255 answers
    // false. When a second report exists, it alone settles the result.
    EXPECT_TRUE(InterBankDataHelper::isNewer(report(3), none));
    EXPECT_FALSE(InterBankDataHelper::isNewer(report(255), none));
    EXPECT_FALSE(InterBankDataHelper::isNewer(report(55), report(255)));  // the report decides
    EXPECT_TRUE(InterBankDataHelper::isNewer(report(255), report(1)));
    EXPECT_FALSE(InterBankDataHelper::isNewer(none, boost::make_shared<CIBankOrderDetail>()));  // none reported yet
}

}  // namespace
}  // namespace qnservice
