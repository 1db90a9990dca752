// Configured accounts: replacing and editing the configuration, the display status text on the account detail
// and the login status, with the one case that is published to the whole client.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/SubAccount.h"
#include "persist/PersistService.h"
#include "records/AccountRecords.h"
#include "records/CreditRecords.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace test {
namespace {

// A switched-off account shows kDisabled whatever text came in. kEnabled replaces just one text, a
// kDisabled left over from before the account was switched on again.
const std::string kDisabled = "已停用";
const std::string kEnabled = "账号启用";

// The using declarations inherit the constructors and make getStatus callable from the tests.
// Nothing is overridden, so the behaviour checked is SubAccount's own.
class CTestSubAccount : public SubAccount {
public:
    using SubAccount::SubAccount;
    using SubAccount::getStatus;
};

CFtConfigAccount config(bool enable)
{
    CFtConfigAccount configuration;
    configuration.m_bEnable = enable;
    return configuration;
}

class SubAccountConfigTest : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE here makes GoogleTest skip the test body, so no test runs against a
    // service that did not open. The calculator is installed before any store is made, which lets
    // it record the recalculations that a SubAccount constructor already causes.
    void SetUp() override
    {
        ASSERT_TRUE(persist::CPersistService::instance()->openInMemory());
        m_center->setCalculator(m_calculator);
    }
    // The persistence service is shared by the whole process, so it is left open in memory for
    // whatever runs next.
    void TearDown() override { persist::CPersistService::instance()->openInMemory(); }

    // A store registered in the data center, so that its updates raise the record signal once initialised.
    boost::shared_ptr<CAccountData> store(int brokerType, bool withDetail, const std::string& status = "")
    {
        // The account is set before the store is registered, because the data center files the
        // store under the key it has at that moment. Broker type 4 gives account C4, so two calls
        // with one broker type describe the same account in two separate stores.
        const boost::shared_ptr<CAccountData> created = newStore();
        created->setAccountInfo(testAccount(brokerType, "C" + std::to_string(brokerType)));
        m_dataCenter->addAccount(created->getKey(), created);
        m_stores.push_back(created);
        // The detail shares the store's own account object and has its status text before it goes
        // in. Tests that need an initialised store set that flag after this helper returns, so
        // this insertion happens while the store is still uninitialised.
        if (withDetail) {
            const auto detail = boost::make_shared<CAccountDetail>();
            detail->m_accountInfo = created->getAccountInfo();
            detail->m_strStatus = status;
            created->setData(detail);
        }
        return created;
    }

    // The cast yields null for a record of another type, which leaves it uncounted. The total
    // covers the whole data center and not one store, so a test that goes through several stores
    // has to compare the count before and after a call.
    std::size_t detailSignals() const
    {
        std::size_t count = 0;
        for (const auto& single : m_dataCenter->singles()) {
            if (boost::dynamic_pointer_cast<CAccountDetail>(single.record)) ++count;
        }
        return count;
    }

    // Members are destroyed in reverse order, so m_stores gives up its references while the data
    // center and trader center scopes still exist. Moving it above them would turn that round.
    CTraderCenterScope m_center;
    CDataCenterScope m_dataCenter;
    // Every store lives to the end of the test, so that none is destroyed inside the calculator's lock when its
    // recorded calls are cleared.
    std::vector<boost::shared_ptr<CAccountData>> m_stores;
    boost::shared_ptr<CRecordingCalculator> m_calculator = boost::make_shared<CRecordingCalculator>();
};

TEST_F(SubAccountConfigTest, StatusText)
{
    CTestSubAccount sub(store(4, false), config(true));
    // The flag is looked at first: with false, even kEnabled becomes kDisabled. With true, the
    // text passes through unchanged, the empty one included, except that kDisabled turns into
    // kEnabled.
    struct Case {
        bool enabled;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {false, "正常", kDisabled}, {false, "", kDisabled},   {false, kEnabled, kDisabled},
        {true, kDisabled, kEnabled}, {true, "正常", "正常"}, {true, "", ""},
        {true, kEnabled, kEnabled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, sub.getStatus(c.enabled, c.text)) << c.enabled << " " << c.text;
    }
}

TEST_F(SubAccountConfigTest, UpdateConfigRecalculatesOnlyAnInitialisedStoreOutsideNewCalculationModeAndNotInMode6)
{
    struct Case {
        int brokerType;
        bool initialised;
        int mode;
        bool recalculates;
    };
    // Three things each suppress the recalculation by themselves: mode 6, a store that is not
    // initialised, and broker type 2. Each has a row in which the other two conditions are met, so
    // dropping one check from updateConfig fails exactly its own row. Types 4 and 13 both
    // recalculate in mode 0.
    const Case cases[] = {
        {4, true, 0, true},   {4, true, 1, true},   {4, true, 6, false},
        {4, false, 0, false}, {2, true, 0, false},  {13, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.brokerType << " initialised " << c.initialised << " mode " << c.mode);
        const auto account = store(c.brokerType, true, "正常");
        account->setCloseInitiaized(c.initialised);
        CTestSubAccount sub(account, config(true));
        // The constructor has already run updateConfig in mode 0, so for the row {4, true, 6} it
        // has recalculated once although the call under test must not. Clearing the calls and
        // taking the signal count after construction keeps that first run out of the result.
        m_calculator->clearCalls();
        const std::size_t signalsBefore = detailSignals();

        sub.updateConfig(config(true), c.mode);
        const auto recalcs = m_calculator->calls("recalcAccount");
        ASSERT_EQ(c.recalculates ? 1u : 0u, recalcs.size());
        if (c.recalculates) {
            EXPECT_EQ(account, recalcs[0].account);
            EXPECT_TRUE(recalcs[0].flag);
        }
        EXPECT_EQ(c.recalculates ? 1u : 0u, detailSignals() - signalsBefore) << "the detail goes the update path";
    }
}

TEST_F(SubAccountConfigTest, TheConstructorRunsUpdateConfigInMode0)
{
    // The store has to be initialised before the constructor runs, otherwise its mode 0 update
    // would leave no recalculation to count. The account is built switched off, so a rewritten
    // status would read kDisabled; the text that is still empty shows that no rewrite took place.
    const auto account = store(4, true);
    account->setCloseInitiaized(true);
    CTestSubAccount sub(account, config(false));
    EXPECT_EQ(1u, m_calculator->count("recalcAccount"));
    EXPECT_FALSE(sub.isEnable());
    EXPECT_EQ("", account->getAccountDetail()->m_strStatus) << "no switch of the flag, no status change";
}

TEST_F(SubAccountConfigTest, SwitchingTheEnableFlagRewritesTheStatusText)
{
    const auto account = store(2, true, "正常");
    CTestSubAccount sub(account, config(true));
    const auto detail = account->getAccountDetail();

    // Mode 6 and an uninitialised store keep recalculation out of this test, so a changed text can
    // come only from the switched flag.
    sub.updateConfig(config(true), 6);
    EXPECT_EQ("正常", detail->m_strStatus) << "unchanged flag";
    sub.updateConfig(config(false), 6);
    EXPECT_EQ(kDisabled, detail->m_strStatus);
    EXPECT_FALSE(sub.isEnable());
    // The earlier "正常" does not come back. The detail holds kDisabled by now, and getStatus turns
    // that text into kEnabled for an enabled account; the text from before the switch is not kept.
    sub.updateConfig(config(true), 6);
    EXPECT_EQ(kEnabled, detail->m_strStatus);
    EXPECT_TRUE(sub.isEnable());

    // Edits in place refresh nothing.
    sub.changeEnable(false);
    // changeEnable alters the configuration alone, so flag and shown text disagree from here on:
    // the account is off while the detail still says kEnabled. A caller that wants the text to
    // follow has to go through updateConfig.
    EXPECT_FALSE(sub.isEnable());
    EXPECT_EQ(kEnabled, detail->m_strStatus);
    sub.changePwdErrorStatus(KP_ACCOUNT_STATUS_PWD_ERROR);
    EXPECT_EQ(KP_ACCOUNT_STATUS_PWD_ERROR, sub.getConfig().m_nPwdErrorStatus);
    EXPECT_EQ(KP_ACCOUNT_STATUS_PWD_ERROR, sub.getConfigPtr()->m_nPwdErrorStatus);
    EXPECT_EQ(0u, m_calculator->count("recalcAccount"));

    // Without a detail nothing is there to rewrite.
    CTestSubAccount bare(store(4, false), config(true));
    // Mode 0 on a store with no account detail has to get through the switch of the flag without
    // touching a null detail.
    bare.updateConfig(config(false), 0);
    EXPECT_FALSE(bare.isEnable());
}

TEST_F(SubAccountConfigTest, UpdateConfigPutsTheStoresAccountOnItsRecordsOfFiveTypes)
{
    const auto account = store(4, false);
    const auto stale = testAccount(4, "stale");
    const auto detail = boost::make_shared<CAccountDetail>();
    const auto order = boost::make_shared<COrderDetail>();
    const auto dealRecord = boost::make_shared<CDealDetail>();
    const auto position = boost::make_shared<CPositionDetail>();
    const auto compact = boost::make_shared<CStkCompacts>();
    const auto statics = boost::make_shared<CPositionStatics>();
    const std::vector<boost::shared_ptr<IData>> records = {detail, order, dealRecord, position, compact, statics};
    for (const auto& record : records) {
        // The number differs by type, for instance 54401 for type 544, and the stale account is a
        // separate object from the store's. The records go into the store still carrying it, so a
        // later match can only come from SubAccount.
        record->setData(record->getTypeId() * 100 + 1, stale);
        account->setData(record);
    }
    CTestSubAccount sub(account, config(true));
    sub.updateConfig(config(true), 6);
    // These compare shared pointers, so a record must hold the store's very account object; an
    // equal copy would fail.
    EXPECT_EQ(account->getAccountInfo(), detail->m_accountInfo);
    EXPECT_EQ(account->getAccountInfo(), order->m_accountInfo);
    EXPECT_EQ(account->getAccountInfo(), dealRecord->m_accountInfo);
    EXPECT_EQ(account->getAccountInfo(), position->m_accountInfo);
    EXPECT_EQ(account->getAccountInfo(), compact->m_accountInfo);
    EXPECT_EQ(stale, statics->m_accountInfo) << "other types keep theirs";

    // A store without an account leaves the records' accounts alone.
    const auto anonymous = newStore();
    const auto orphan = boost::make_shared<COrderDetail>();
    orphan->m_accountInfo = stale;
    anonymous->setData(orphan);
    // The constructor's own update is enough to put this to the test. Without the check for a
    // missing account it would overwrite the order's account with null.
    CTestSubAccount anonymousSub(anonymous, config(true));
    EXPECT_EQ(stale, orphan->m_accountInfo);
    EXPECT_EQ("", anonymousSub.getTag());
}

TEST_F(SubAccountConfigTest, UpdateConfigLogsOnTheCallersThreadEvenWhenLoggingIsAsynchronous)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(true);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const auto account = store(4, false);
    CTestSubAccount sub(account, config(false));
    sub.updateConfig(config(true), 6);
    // The address is printed as a decimal number and taken through SubAccount*, because the line
    // is logged from the base class, where that is the type of this.
    const std::string prefix =
        "[" + std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<SubAccount*>(&sub))) +
        "] [qnservice::SubAccount::updateConfig] account config update " + account->getKey() + " bEnable";
    // Both lines (constructor and call) are written as they stand, without the asynchronous path's prefix; each
    // shows the flag before the update.
    std::vector<std::string> lines;
    for (const std::string& message : capture.messages()) {
        if (message.find("SubAccount::updateConfig") != std::string::npos) lines.push_back(message);
    }
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(prefix + "0", lines[0]);
    EXPECT_EQ(prefix + "0", lines[1]);

    // Reading the configuration is an ordinary debug statement.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The results are dropped because the log lines are what counts: both getters must write the
    // same text, hence two equal lines. Asynchronous logging is off by now since the message is
    // compared whole, and a prefix would break the match.
    sub.getConfig();
    sub.getConfigPtr();
    std::size_t reads = 0;
    for (const std::string& message : capture.messages()) {
        if (message == "account config get 1 : " + account->getKey() + " 1") ++reads;
    }
    EXPECT_EQ(2u, reads);
}

TEST_F(SubAccountConfigTest, SetLoginStatusPublishesANewTextOfStatus3Once)
{
    struct Step {
        int status;
        std::string text;
        bool published;
        std::string shown;
    };
    struct Case {
        const char* name;
        bool enabled;
        std::vector<Step> steps;
    };
    // A text is published when the status is 3 and the text passed in differs from the one shown
    // so far. In the enabled case the repeated "已登录" is held back, but the status 2 step changes
    // the shown text silently, so the next "已登录" is new again. The last step compares the raw
    // kDisabled with "已登录", publishes, and then shows kEnabled.
    const Case cases[] = {
        {"enabled", true,
         {{3, "已登录", true, "已登录"}, {3, "已登录", false, "已登录"}, {2, "登录中", false, "登录中"},
          {3, "已登录", true, "已登录"}, {3, kDisabled, true, kEnabled}}},
        // The shown text is then always "已停用", so every other text of status 3 counts as new.
        {"disabled", false,
         {{3, "已登录", true, kDisabled}, {3, "已登录", true, kDisabled}, {2, "登录中", false, kDisabled},
          {3, kDisabled, false, kDisabled}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto account = store(c.enabled ? 4 : 2, true, "");
        CTestSubAccount sub(account, config(c.enabled));
        const auto detail = account->getAccountDetail();
        int step = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(++step);
            const std::size_t before = m_dataCenter->singles().size();
            // A new account object for each step proves that the detail takes over the account
            // passed in and that the login status is written to that object, not to the one the
            // store was set up with.
            const auto login = testAccount(c.enabled ? 4 : 2, "C" + std::to_string(c.enabled ? 4 : 2));
            sub.setLoginStatus(s.status, s.text, login);
            EXPECT_EQ(s.shown, detail->m_strStatus);
            EXPECT_EQ(login, detail->m_accountInfo);
            EXPECT_EQ(s.status, login->m_nLoginStatus);
            const auto singles = m_dataCenter->singles();
            ASSERT_EQ(s.published ? before + 1 : before, singles.size());
            if (s.published) {
                EXPECT_EQ(login, singles.back().account);
                EXPECT_EQ(detail, singles.back().record);
                EXPECT_TRUE(singles.back().error.isSuccess());
            }
        }
    }
}

TEST_F(SubAccountConfigTest, SetLoginStatusLogsWhatItPublishes)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(true);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getInfo());
    const auto account = store(4, true);
    CTestSubAccount sub(account, config(true));
    // ASCII text: log4cxx turns other bytes into the process's character set.
    sub.setLoginStatus(3, "online", account->getAccountInfo());
    const std::string expected =
        "[" + std::to_string(reinterpret_cast<std::uintptr_t>(static_cast<SubAccount*>(&sub))) +
        "] [qnservice::SubAccount::setLoginStatus] [4-C4] updateAccountDetail nstatus 3 strStatus online";
    // No flush comes before this search although logging is asynchronous, so the line has to be
    // written on the calling thread. The second call finds "online" already shown and must leave
    // the count at one.
    const auto messages = capture.messages();
    EXPECT_NE(messages.end(), std::find(messages.begin(), messages.end(), expected));
    sub.setLoginStatus(3, "online", account->getAccountInfo());
    const auto after = capture.messages();
    EXPECT_EQ(1, std::count(after.begin(), after.end(), expected)) << "nothing new";
}

TEST_F(SubAccountConfigTest, SetLoginStatusCreatesTheMissingDetailWithoutPublishing)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        const auto account = store(4, false);
        CTestSubAccount sub(account, config(enabled));
        const auto login = account->getAccountInfo();
        // The same text and status would be published if a detail already existed. Here the call
        // has to create it, and the signal count stays zero over both passes, which share one data
        // center. The text still goes through the enable flag, so the disabled account starts with
        // kDisabled.
        sub.setLoginStatus(3, "已登录", login);
        const auto detail = account->getAccountDetail();
        ASSERT_TRUE(detail);
        EXPECT_EQ(login, detail->m_accountInfo);
        EXPECT_EQ(3, login->m_nLoginStatus);
        EXPECT_EQ(enabled ? "已登录" : kDisabled, detail->m_strStatus);
        EXPECT_EQ(0u, detailSignals());
    }
    // No account to put on the detail: nothing changes.
    const auto account = store(4, false);
    CTestSubAccount sub(account, config(true));
    sub.setLoginStatus(3, "已登录", boost::shared_ptr<CAccountInfo>());
    EXPECT_FALSE(account->getAccountDetail());
}

TEST_F(SubAccountConfigTest, CopiesShareTheStoreAndOwnTheirConfiguration)
{
    const auto account = store(4, true);
    CTestSubAccount original(account, config(true));
    CTestSubAccount copy(original);
    copy.changeEnable(false);
    EXPECT_TRUE(original.isEnable());
    EXPECT_FALSE(copy.isEnable());
    EXPECT_EQ(original.getData(), copy.getData());
    EXPECT_NE(original.getConfigPtr(), copy.getConfigPtr());

    // The target starts with a different store and an enabled configuration, so the checks show
    // that assignment replaces both: it ends up on the store of the copy and switched off like it.
    CTestSubAccount assigned(store(2, false), config(true));
    assigned = copy;
    EXPECT_EQ(account, assigned.getData());
    EXPECT_FALSE(assigned.isEnable());
    original.save();
}

}  // namespace
}  // namespace test
}  // namespace qnservice
