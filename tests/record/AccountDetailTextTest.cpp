// Log texts of account details by broker type, HKD-to-CNY rates of connect accounts and the change logger.

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "record/AccountDetailText.h"
#include "record/AccountKeys.h"
#include "records/AccountRecords.h"
#include "records/MarketRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace test {
namespace {

// Opens the protected change test.
struct ChangeTest : CAccountDetailHelper {
    using CAccountDetailHelper::shouldLog;
};

// Builds the record shared by the text tests. The amounts all differ, so a text that prints the
// wrong field fails on its number: 300.00 can only come from m_dInstrumentValue and 270.00 only
// from m_dInstrumentValueRMB. When adding a field, give it a value not yet used here.
boost::shared_ptr<CAccountDetail> detailOf(int brokerType)
{
    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = testAccount(brokerType, "8001");
    detail->m_dBalance = 1000.0;
    detail->m_dPreBalance = 990.5;
    detail->m_dAvailable = 500.0;
    detail->m_dAssureAsset = 1200.0;
    // DBL_MAX marks an amount that was never set, and the long text must show it as "invalid"
    // instead of a number.
    detail->m_dEntrustAsset = DBL_MAX;
    detail->m_dAssetBalance = 1100.0;
    detail->m_dBuyWaitMoney = 1.0;
    detail->m_dEnableMargin = 2.0;
    detail->m_dInstrumentValue = 300.0;
    detail->m_dInstrumentValueRMB = 270.0;
    detail->m_dRealUsedMargin = 3.0;
    detail->m_dRealRiskDegree = 0.25;
    detail->m_dInitCloseMoney = 4.0;
    detail->m_dDaysProfit = -5.0;
    detail->m_dFrozenCash = 6.0;
    detail->m_dMargin = 7.0;
    detail->m_dUsedMargin = 8.0;
    detail->m_dRealHold = 9.0;
    return detail;
}

// Varies only the available money of a broker type 2 record, so the outcome of the change tests
// depends on that one amount.
boost::shared_ptr<CAccountDetail> availableOf(double available)
{
    const boost::shared_ptr<CAccountDetail> detail = detailOf(2);
    detail->m_dAvailable = available;
    return detail;
}

// The adjustments are fractions added on top of the rate, not rates themselves: buy 0.9 with
// buyAdjust 0.01 becomes 0.9 * 1.01 = 0.909.
boost::shared_ptr<CExchangeRateInfo> rateOf(double buy, double sell, double buyAdjust, double sellAdjust)
{
    const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
    rate->m_strCurrencyCode = "HKD";
    rate->m_dBuyRate = buy;
    rate->m_dSellRate = sell;
    rate->m_dBuyRateAdjust = buyAdjust;
    rate->m_dSellRateAdjust = sellAdjust;
    return rate;
}

// Start of the long text common to the tested broker types. The uneven spacing is part of the
// expected output: no space after the last two colons and one trailing space, so a tail that
// begins with a comma follows as "2.00 , ".
const char* const kHead =
    "account: %1%_11_8001, m_dBalance: 1000.00, m_dPreBalance: 990.50, m_dAvailable: 500.00, m_dAssureAsset: "
    "1200.00, m_dEntrustAsset: invalid, m_dAssetBalance: 1100.00, m_dBuyWaitMoney:1.00, m_dEnableMargin:2.00 ";

// Swaps the three characters of the placeholder for the broker type, which may have several
// digits, as in 1002. The placeholder must stay in kHead: without it find gives npos and replace
// throws.
std::string head(int brokerType)
{
    std::string text = kHead;
    return text.replace(text.find("%1%"), 3, std::to_string(brokerType));
}

// Members are built in the declared order and destroyed in reverse, so the capture goes away
// before the log center guard and the trader center.
class AccountDetailTextTest : public ::testing::Test {
protected:
    CTraderCenterScope m_traderCenter;
    CLogCenterGuard m_logCenter;
    CLogCapture m_capture{g_QNStdLogger};
};

TEST_F(AccountDetailTextTest, AmountsForLogLines)
{
    EXPECT_EQ("invalid", formatDoubleText(DBL_MAX));
    EXPECT_EQ("inf", formatDoubleText(std::numeric_limits<double>::infinity()));
    // The sign of an infinity is dropped, so both infinities read the same in the log.
    EXPECT_EQ("inf", formatDoubleText(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ("nan", formatDoubleText(std::nan("")));
    EXPECT_EQ("12.50", formatDoubleText(12.5));
    // The extra 0.000001 moves the value off the exact tie at -0.125, where the second decimal
    // would depend on the rounding mode.
    EXPECT_EQ("-0.13", formatDoubleText(-0.125001));
    EXPECT_EQ("0.00", formatDoubleText(0.0));
    // Only the positive DBL_MAX is the unset mark. Its negative is printed in full: a sign, 309
    // digits and ".00", 313 characters in all, so a short fixed buffer would not hold it.
    const std::string minusMax = formatDoubleText(-DBL_MAX);
    EXPECT_EQ('-', minusMax.front());
    EXPECT_EQ(".00", minusMax.substr(minusMax.size() - 3));
    EXPECT_GT(minusMax.size(), 300u);
}

TEST_F(AccountDetailTextTest, LongTextByBrokerType)
{
    // The tail is what the broker type adds after the common head. Types 7 and 11 print
    // m_dInstrumentValue under the label m_dInstrumentValueHKD, next to the RMB amount.
    struct Case {
        int brokerType;
        std::string tail;
    } cases[] = {
        {1, ", m_dDaysProfit: -5.00"},
        {1002, ", m_dDaysProfit: -5.00"},
        {2, ", m_dInitCloseMoney: 4.00"},
        {12, ", m_dInitCloseMoney: 4.00"},
        {7, ", m_dInstrumentValueHKD: 300.00, m_dInstrumentValueRMB: 270.00, m_dInitCloseMoney: 4.00"},
        {11, ", m_dInstrumentValueHKD: 300.00, m_dInstrumentValueRMB: 270.00, m_dInitCloseMoney: 4.00"},
        {6, ", m_dRealUsedMargin: 3.00, m_dRealRiskDegree: 0.25, m_dDaysProfit: -5.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ("[ " + head(c.brokerType) + c.tail + " ]", CAccountDetailHelper::getLogString(detailOf(c.brokerType)))
            << c.brokerType;
    }
    // A null detail and a detail without account info both give an empty text instead of a crash.
    EXPECT_EQ("", CAccountDetailHelper::getLogString(boost::shared_ptr<CAccountDetail>()));
    EXPECT_EQ("", CAccountDetailHelper::getLogString(boost::make_shared<CAccountDetail>()));
}

TEST_F(AccountDetailTextTest, LongTextShowsTheSubAccountAsDisplayId)
{
    const boost::shared_ptr<CAccountDetail> detail = detailOf(2);
    detail->m_accountInfo = testAccount(2, "8001", "sub7");
    // Finding the text at position 0 checks the prefix only. The sub account takes the place of
    // 8001 in the key, while the broker type and the 11 stay.
    EXPECT_EQ(0u, CAccountDetailHelper::getLogString(detail).find("[ account: 2_11_sub7, m_dBalance: 1000.00"));
}

TEST_F(AccountDetailTextTest, ShortTextByBrokerType)
{
    // The credit text reads fields that only CCreditAccountDetail has, so it depends on the real
    // type of the record as well as on broker type 3. The table below passes a plain detail of
    // type 3 and expects an empty text.
    const boost::shared_ptr<CCreditAccountDetail> credit = boost::make_shared<CCreditAccountDetail>();
    credit->m_accountInfo = testAccount(3, "8001");
    credit->m_dBalance = 10.0;
    credit->m_dAvailable = 20.0;
    credit->m_dAssureAsset = 30.0;
    credit->m_dEnableBailBalance = 40.0;
    credit->m_dFinDebt = 50.0;
    credit->m_dSloDebt = 60.0;
    EXPECT_EQ("[3-8001] update raw bal 10.00 avai 20.00 asset 30.00 enable 40.00 finDebt 50.00 slotDebt 60.00",
              CAccountDetailHelper::getLogStringFMT(credit));
    // This key has two parts, broker type and account id, and equals the bracketed prefix of the
    // short text. The long text uses the three-part form, as in 2_11_8001.
    EXPECT_EQ(genAccountLogKey(credit->m_accountInfo), "3-8001");

    struct Case {
        int brokerType;
        const char* text;
    } cases[] = {
        {1, "[1-8001] update raw bal 1000.00 avai 500.00 margin 7.00"},
        {3, ""},  // a credit account whose record is not a credit detail
        {6, "[6-8001] update raw bal 1000.00 avai 500.00 usedmargin 8.00 enablemargin 2.00 realhold 9.00 "
            "marketvalue 300.00"},
        {7, "[7-8001] update raw bal 1000.00 avai 500.00 marketvalue 300.00 marketvaluermb 270.00"},
        {11, "[11-8001] update raw bal 1000.00 avai 500.00 marketvalue 300.00 marketvaluermb 270.00"},
        {2, "[2-8001] update raw bal 1000.00 avai 500.00 asset 1200.00 frozencash 6.00"},
        {5, "[5-8001] update raw bal 1000.00 avai 500.00 asset 1200.00 frozencash 6.00"},
    };
    // The broker type is streamed so that a failure names the table row it came from.
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, CAccountDetailHelper::getLogStringFMT(detailOf(c.brokerType))) << c.brokerType;
    }
    EXPECT_EQ("", CAccountDetailHelper::getLogStringFMT(boost::make_shared<CAccountDetail>()));
}

TEST_F(AccountDetailTextTest, AccountRateOfAConnectAccountBySide)
{
    const boost::shared_ptr<CAccountInfo> account = testAccount(7, "hk1");
    m_traderCenter.exchangeRateCenter()->addExchangeRate(rateOf(0.9, 0.95, 0.01, 0.02), "HKD", "CNY");
    // Opening takes the buy rate and closing the sell rate; the last argument switches the
    // adjustment on. For the sell side that is 0.95 * 1.02 = 0.969, and closing today's position
    // counts as closing.
    EXPECT_NEAR(0.9, CAccountDetailHelper::getAccountRate(account, OFFSET_FLAG_OPEN, false), 1e-12);
    EXPECT_NEAR(0.909, CAccountDetailHelper::getAccountRate(account, OFFSET_FLAG_OPEN, true), 1e-12);
    EXPECT_NEAR(0.95, CAccountDetailHelper::getAccountRate(account, OFFSET_FLAG_CLOSE, false), 1e-12);
    EXPECT_NEAR(0.969, CAccountDetailHelper::getAccountRate(account, OFFSET_FLAG_CLOSE_TODAY, true), 1e-12);
    // A rate that was found leaves no log line, so the error text appears only when the lookup
    // fails.
    EXPECT_TRUE(m_capture.messages().empty());
}

TEST_F(AccountDetailTextTest, AccountRateFromTheDataCentreWithoutARateCentre)
{
    // Overriding one overload would hide the others of the same name, hence the using declaration.
    class RateDataCenter : public CFakeDataCenter {
    public:
        using IDataCenter::getExchangeRateInfo;
        boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& accountKey) override
        {
            // Answers for one key only, so a lookup with anything but the account's own getKey()
            // finds no rate and the test fails.
            return accountKey == key ? rate : boost::shared_ptr<CExchangeRateInfo>();
        }
        std::string key;
        boost::shared_ptr<CExchangeRateInfo> rate;
    };
    const boost::shared_ptr<RateDataCenter> dataCenter = boost::make_shared<RateDataCenter>();
    const boost::shared_ptr<CAccountInfo> account = testAccount(11, "sz1");
    dataCenter->key = account->getKey();
    dataCenter->rate = rateOf(0.8, 0.85, 0.0, 0.0);
    m_traderCenter->setDataCenter(dataCenter);
    // With no rate center set, the rate has to come from the data center.
    m_traderCenter->setExchangeRateCenter(boost::shared_ptr<IExchangeRateCenter>());
    // The adjusted rate is asked for, but the sell adjustment is 0.0, so 0.85 * (1 + 0) stays
    // 0.85.
    EXPECT_NEAR(0.85, CAccountDetailHelper::getAccountRate(account, OFFSET_FLAG_CLOSE, true), 1e-12);
}

TEST_F(AccountDetailTextTest, MissingRateLogsAnErrorAndGivesOne)
{
    // Three ways to have no rate: a type 2 account, a type 7 account without a stored rate, and a
    // null account. The caller gets 1.0 each time, so amounts pass through unconverted and only
    // the log tells of the failure.
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountRate(testAccount(2, "8001"), OFFSET_FLAG_OPEN, true));
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountRate(testAccount(7, "hk1"), OFFSET_FLAG_CLOSE, false));
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountRate(boost::shared_ptr<CAccountInfo>(), OFFSET_FLAG_OPEN,
                                                               false));
    const std::vector<CLogEntry> entries = m_capture.entries();
    // ASSERT stops the test here, because the lines below index the entries.
    ASSERT_EQ(3u, entries.size());
    // The offset flag is logged as a number, 48 for open and 49 for close. A null account leaves
    // the account part empty.
    EXPECT_EQ("return error exchangeRate 0.0, account:8001, type:48", entries[0].message);
    EXPECT_EQ("return error exchangeRate 0.0, account:hk1, type:49", entries[1].message);
    EXPECT_EQ("return error exchangeRate 0.0, account:, type:48", entries[2].message);
    EXPECT_EQ(log4cxx::Level::ERROR_INT, entries[0].level);

    m_capture.appender().clear();
    // Type 12 also gets 1.0, but as a regular result: neither function logs an error for it. The
    // capture is cleared first so that the empty check covers these two calls alone.
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountRate(testAccount(12, "u1"), OFFSET_FLAG_OPEN, true));
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountMidRate(testAccount(12, "u1")));
    EXPECT_TRUE(m_capture.messages().empty());
}

// A store of the account, registered in the data center of the scope.
boost::shared_ptr<CAccountData> registeredStore(CDataCenterScope& dataCenter,
                                                const boost::shared_ptr<CAccountInfo>& account)
{
    // The store is registered under the account's own key, the one the mid rate lookup has to use.
    // Callers keep the returned pointer to add records after registration.
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(account);
    dataCenter->addAccount(account->getKey(), store);
    return store;
}

TEST_F(AccountDetailTextTest, MidRateFromTheFirstRateRecordOfTheStore)
{
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountInfo> account = testAccount(7, "hk1");
    const boost::shared_ptr<CAccountData> store = registeredStore(dataCenter, account);

    // The store is registered but holds no rate record yet, which counts as a missing rate. The
    // message has no type part, since a mid rate has no side.
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountMidRate(account));
    ASSERT_EQ(1u, m_capture.messages().size());
    EXPECT_EQ("return error exchangeRate 0.0, account:hk1", m_capture.messages()[0]);

    store->setData(rateOf(0.9, 0.95, 0.5, 0.5));
    // The mean of the raw sides, (0.9 + 0.95) / 2 = 0.925. The adjustments of 0.5 are large on
    // purpose: applied, they would give 1.3875.
    EXPECT_NEAR(0.925, CAccountDetailHelper::getAccountMidRate(account), 1e-12);

    // Other broker types and unknown stores log the error too.
    m_capture.appender().clear();
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountMidRate(testAccount(2, "8001")));
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountMidRate(testAccount(11, "unregistered")));
    EXPECT_EQ((std::vector<std::string>{"return error exchangeRate 0.0, account:8001",
                                        "return error exchangeRate 0.0, account:unregistered"}),
              m_capture.messages());
}

// A record with one side never sent holds DBL_MAX there: the mean of it, or the unset side itself, is no rate.
TEST_F(AccountDetailTextTest, RateRecordWithAnUnsetSideCountsAsNoRate)
{
    CDataCenterScope dataCenter;
    const boost::shared_ptr<CAccountInfo> account = testAccount(7, "hk1");
    const boost::shared_ptr<CAccountData> store = registeredStore(dataCenter, account);
    // The same half-set record goes to both sources, as the mid rate reads the store and the rate
    // by side reads the rate center.
    store->setData(rateOf(0.92, DBL_MAX, 0.0, 0.0));
    m_traderCenter.exchangeRateCenter()->addExchangeRate(rateOf(0.92, DBL_MAX, 0.01, 0.02), "HKD", "CNY");

    // The mean of 0.92 and DBL_MAX is about 9e307, a finite number that no longer equals DBL_MAX,
    // so comparing only the mean with the mark would let it through.
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountMidRate(account));
    // Multiplying the unset side by 1.02 would overflow to infinity, so here too the raw side has
    // to be recognised as unset.
    EXPECT_DOUBLE_EQ(1.0, CAccountDetailHelper::getAccountRate(account, OFFSET_FLAG_CLOSE, true));
    // The side that was sent still converts.
    EXPECT_NEAR(0.9292, CAccountDetailHelper::getAccountRate(account, OFFSET_FLAG_OPEN, true), 1e-12);
    EXPECT_EQ((std::vector<std::string>{"return error exchangeRate 0.0, account:hk1",
                                        "return error exchangeRate 0.0, account:hk1, type:49"}),
              m_capture.messages());
}

TEST_F(AccountDetailTextTest, ChangeWorthALineIsAboutHalfTheAvailableMoney)
{
    // The change is measured against the old amount, and exactly half counts: 100 to 150 or to 50
    // logs, 149.99 and 50.01 do not. From zero a tiny amount stays silent while 1.0 logs. A
    // negative old amount gives no line even for a large rise. Going from unset to set or back
    // logs, unset to unset does not.
    struct Case {
        double before;
        double after;
        bool expected;
    } cases[] = {
        {100.0, 149.99, false}, {100.0, 150.0, true},  {100.0, 50.0, true},     {100.0, 50.01, false},
        {0.0, 0.000001, false}, {0.0, 1.0, true},      {-100.0, 1000.0, false}, {DBL_MAX, 5.0, true},
        {5.0, DBL_MAX, true},   {DBL_MAX, DBL_MAX, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ChangeTest::shouldLog(availableOf(c.before), availableOf(c.after)))
            << c.before << " -> " << c.after;
    }
    const boost::shared_ptr<CAccountDetail> none;
    const boost::shared_ptr<CAccountDetail> accountless = boost::make_shared<CAccountDetail>();
    // A missing old record is a first sighting and logs, provided the new one has an account. An
    // old record without account info is different: it suppresses the line even when the new
    // amount is 1000.
    EXPECT_TRUE(ChangeTest::shouldLog(none, availableOf(1.0)));
    EXPECT_FALSE(ChangeTest::shouldLog(none, accountless));
    EXPECT_FALSE(ChangeTest::shouldLog(none, none));
    EXPECT_FALSE(ChangeTest::shouldLog(accountless, availableOf(1000.0)));
    EXPECT_FALSE(ChangeTest::shouldLog(availableOf(1.0), accountless));
    EXPECT_FALSE(ChangeTest::shouldLog(availableOf(1.0), none));
}

TEST_F(AccountDetailTextTest, ChangeLoggerWritesBothLongTexts)
{
    const boost::shared_ptr<CAccountDetail> before = availableOf(100.0);
    const boost::shared_ptr<CAccountDetail> after = availableOf(300.0);
    CAccountDetailHelper::testLogAccountDetail("tag", before, after);
    // 100 to 120 is a change of one fifth, below the limit, so only the call before it leaves an
    // entry.
    CAccountDetailHelper::testLogAccountDetail("tag", before, availableOf(120.0));
    const std::vector<CLogEntry> entries = m_capture.entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("[tag] old : " + CAccountDetailHelper::getLogString(before) +
                  " new : " + CAccountDetailHelper::getLogString(after),
              entries[0].message);
    EXPECT_EQ(log4cxx::Level::INFO_INT, entries[0].level);

    // Nothing when INFO is off.
    m_capture.appender().clear();
    g_QNStdLogger->setLevel(log4cxx::Level::getWarn());
    // The same pair logged a line above, so the level is the only reason for the silence here.
    CAccountDetailHelper::testLogAccountDetail("tag", before, after);
    CAccountDetailHelper::testLogAccountDetailFMT("tag", before, after);
    EXPECT_TRUE(m_capture.messages().empty());
}

TEST_F(AccountDetailTextTest, ShortChangeLoggerWritesTheNewTextStraightAway)
{
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(true);
    const boost::shared_ptr<CAccountDetail> after = availableOf(300.0);
    CAccountDetailHelper::testLogAccountDetailFMT("tag", availableOf(100.0), after);
    // Written on this thread even with asynchronous logging: no flush needed.
    const std::vector<CLogEntry> entries = m_capture.entries();
    ASSERT_EQ(1u, entries.size());
    // Only the new record is written, without the old and new labels of the long form.
    EXPECT_EQ("[tag] [2-8001] update raw bal 1000.00 avai 300.00 asset 1200.00 frozencash 6.00", entries[0].message);
    EXPECT_EQ(log4cxx::Level::INFO_INT, entries[0].level);
    EXPECT_NE(std::string::npos, entries[0].fileName.find("AccountDetailText.cpp"));

    // 100 to 110 is too small a change, so the count stays at the one entry from before.
    CAccountDetailHelper::testLogAccountDetailFMT("tag", availableOf(100.0), availableOf(110.0));
    EXPECT_EQ(1u, m_capture.entries().size());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
