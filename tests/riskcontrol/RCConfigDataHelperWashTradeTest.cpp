// Wash-trade descriptors: global switches, account-group settings with their exempt categories, and knock
// against reverse rules, texts compared whole.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "riskcontrol/RCRuleTestRecords.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

typedef RCConfigDataHelperTestPeer Peer;

// Each fragment carries its own leading and trailing blank, so two joined fragments show two
// blanks between them. Expected texts join them in a fixed order: reverse, warn only, skip
// cancelled, knock.
const std::string kReverse = " 反向单交易检查 ";
const std::string kKnock = " 禁止对敲交易 ";
const std::string kCancelled = " 不统计已撤(无成交)委托 ";
const std::string kWarn = " 反向单只警告不禁止 ";

// Ids 1 and 3 sharing a name lets the exempt set {2, 1, 3, 2} show that names, not ids, are made
// unique: four ids give two names.
Peer::CategoryInfoMap categoryInfos()
{
    // Categories 1 and 3 share a name.
    return rctest::categoryInfosOf({{1, "主板", 0}, {2, "创业板", 0}, {3, "主板", 0}, {4, "科创板", 0}});
}

// The switches differ in sense. A true noReverseCheck, allowKnock or reverseForbid removes its
// phrase from the text, while a true skipCancelled adds one, so (true, true, false, true) is the
// combination that describes nothing.
CRatTradingConfig tradingConfig(bool noReverseCheck, bool allowKnock, bool skipCancelled, bool reverseForbid)
{
    CRatTradingConfig c;
    c.m_bNoReverseCheck = noReverseCheck;
    c.m_bAllowKnock = allowKnock;
    c.m_bSkipCancelled = skipCancelled;
    c.m_bReverseForbid = reverseForbid;
    return c;
}

// Each configuration goes through the text builder alone and then through the descriptor maker,
// whose m_strDescription must be the very same text.
TEST(RCConfigDataHelperWashTrade, GlobalSwitchCombinations)
{
    struct Case {
        CRatTradingConfig config;
        std::string expected;
    };
    // The fifth case has reverse checking off and still expects the warn phrase: that phrase
    // follows m_bReverseForbid alone.
    const Case cases[] = {
        {tradingConfig(false, false, false, false), kReverse + kWarn + kKnock},
        {tradingConfig(true, true, false, true), ""},
        {tradingConfig(true, true, true, true), kCancelled},
        {tradingConfig(false, true, true, true), kReverse + kCancelled},
        {tradingConfig(true, false, true, false), kWarn + kCancelled + kKnock},
        {tradingConfig(false, false, true, false), kReverse + kWarn + kCancelled + kKnock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, Peer::genRatRcDesc(c.config));
        Peer::RCTypeKeyList out;
        Peer::genRCTypeFromRatRCForGlobal(c.config, RC_SCOPE_GLOBAL, std::string("1"), std::string("上海"), out);
        // One descriptor is due even for the case with no text, unlike the account-group maker,
        // which then adds none. The assertion is fatal because out[0] is read next.
        ASSERT_EQ(1u, out.size());
        const CRCTypeKey& key = *out[0];
        EXPECT_EQ(RC_SCOPE_GLOBAL, key.m_eScopeType);
        EXPECT_EQ(RC_STATUS_RAT_TRADING, key.m_eStatusType);
        EXPECT_EQ("1", key.m_strObjectKey);
        // The object name is the only other field that depends on the text: it is blank when there
        // is nothing to describe.
        EXPECT_EQ(c.expected.empty() ? "" : "全局", key.m_strObjectName);
        EXPECT_EQ(-1, key.m_nRuleId);
        EXPECT_EQ("上海", key.m_strRuleName);
        EXPECT_EQ(0, key.m_nLimitFlag);
        EXPECT_EQ("", key.m_strCondition);
        EXPECT_EQ(c.expected, key.m_strDescription);
    }
}

// Runs one setting at a time through the account-group text builder and descriptor maker. Each
// case names the few fields it changes, and everything else keeps its default.
TEST(RCConfigDataHelperWashTrade, AccountGroupSwitchesAndExemptSets)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*set)(CRatProofSetting&);
        std::string expected;
    };
    const Case cases[] = {
        {"nothing set", [](CRatProofSetting&) {}, ""},
        {"every switch",
         [](CRatProofSetting& s) { s.m_bCheckReverse = s.m_bWarnOnly = s.m_bSkipCancelled = s.m_bForbidKnock = true; },
         kReverse + kWarn + kCancelled + kKnock},
        {"knock ban alone", [](CRatProofSetting& s) { s.m_bForbidKnock = true; }, kKnock},
        // Names unique and in byte order: "主板" (E4 B8 BB) before "创业板" (E5 88 9B).
        {"reverse exempt set", [](CRatProofSetting& s) { s.m_vecReverseExemptCategories = {2, 1, 3, 2}; },
         " 反向豁免分类: [主板,创业板] "},
        {"knock exempt set", [](CRatProofSetting& s) { s.m_vecKnockExemptCategories = {4}; },
         " 对敲豁免分类: [科创板] "},
        {"both sets after a switch",
         [](CRatProofSetting& s) {
             // The knock set is filled before the reverse set, yet the reverse part is expected
             // first: the text order does not follow the order of assignment. The ids {4, 1} also
             // come out by name, 主板 before 科创板.
             s.m_bCheckReverse = true;
             s.m_vecKnockExemptCategories = {4, 1};
             s.m_vecReverseExemptCategories = {2};
         },
         kReverse + " 反向豁免分类: [创业板]  对敲豁免分类: [主板,科创板] "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new setting for each case, so that no switch or set carries over from the case before.
        CRatProofSetting s;
        c.set(s);
        EXPECT_EQ(c.expected, Peer::genRatRcDescForAccGroup(s, categoryInfos()));
        Peer::RCTypeKeyList out;
        Peer::genRCTypeFromRatRCForAccountGroup(s, out, RC_SCOPE_ACCOUNT_GROUP, std::string("7"),
                                                std::string("组一"), categoryInfos());
        // A setting without text must add no descriptor at all, and leaving here also keeps out[0]
        // from being read on an empty list.
        if (c.expected.empty()) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(RC_STATUS_RAT_TRADING, out[0]->m_eStatusType);
        EXPECT_EQ("7", out[0]->m_strObjectKey);
        // The object name is a fixed label here, and the group's own name, passed as the last
        // string, ends up in m_strRuleName.
        EXPECT_EQ("账号组", out[0]->m_strObjectName);
        EXPECT_EQ(-1, out[0]->m_nRuleId);
        EXPECT_EQ("组一", out[0]->m_strRuleName);
        EXPECT_EQ(c.expected, out[0]->m_strDescription);
    }
}

// All settings go in with one call, and each must give one descriptor at the same position. A
// second call with no settings checks the placeholder.
TEST(RCConfigDataHelperWashTrade, KnockAgainstReverse)
{
    struct Case {
        bool knock, intraday, warnOnly, skipCancelled;
        std::string expected;
    };
    // The text is put together from three choices: intraday picks 日内 or 挂单, knock picks 对敲 or 反向,
    // and warnOnly picks 预警 or 禁止. The skip-cancelled phrase follows for reverse rules only, so
    // (false, false, false, true) gives 挂单反向 禁止 and then that phrase.
    const Case cases[] = {
        {true, true, true, true, "日内对敲 预警 "},  // a knock rule ignores skip cancelled
        {true, false, false, false, "挂单对敲 禁止 "},
        {true, false, true, false, "挂单对敲 预警 "},
        {false, false, false, true, "挂单反向 禁止 不统计已撤(无成交)委托"},
        {false, true, true, false, "日内反向 预警 "},
        {false, true, false, true, "日内反向 禁止 不统计已撤(无成交)委托"},
    };
    std::vector<CRatProofSetting> settings;
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        CRatProofSetting s;
        // The knock list alone makes this a knock rule; m_bForbidKnock is not set here.
        if (cases[i].knock) s.m_vecKnockList = {1};
        s.m_bIntraday = cases[i].intraday;
        s.m_bWarnOnly = cases[i].warnOnly;
        s.m_bSkipCancelled = cases[i].skipCancelled;
        // Distinct ids, 100 to 105, tie each descriptor to the setting it came from and so prove
        // the order.
        s.m_nRuleId = 100 + static_cast<int>(i);
        settings.push_back(s);
    }
    Peer::RCTypeKeyList out;
    Peer::genRCTypeTradeKnockLimitPRC(settings, out, RC_SCOPE_PRODUCT, std::string("p1"), std::string("产品一"),
                                      Peer::CategoryInfoMap());
    // Fatal, since the loop below uses one index for both out and cases.
    ASSERT_EQ(settings.size(), out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(cases[i].expected);
        EXPECT_EQ(RC_SCOPE_PRODUCT, out[i]->m_eScopeType);
        EXPECT_EQ(RC_STATUS_RAT_TRADING, out[i]->m_eStatusType);
        EXPECT_EQ("p1", out[i]->m_strObjectKey);
        EXPECT_EQ("产品一", out[i]->m_strObjectName);
        EXPECT_EQ(100 + static_cast<int>(i), out[i]->m_nRuleId);
        EXPECT_EQ("反向对敲", out[i]->m_strRuleName);
        EXPECT_EQ(0, out[i]->m_nLimitFlag);
        EXPECT_EQ("", out[i]->m_strCondition);
        EXPECT_EQ(cases[i].expected, out[i]->m_strDescription);
    }

    // The six descriptors must go first, or the count of one below would include them.
    out.clear();
    Peer::genRCTypeTradeKnockLimitPRC(std::vector<CRatProofSetting>(), out, RC_SCOPE_PRODUCT, std::string("p1"),
                                      std::string("产品一"), categoryInfos());
    ASSERT_EQ(1u, out.size());
    // A default key supplies the expected values, so the placeholder is held to an untouched rule
    // id and rule name without writing those defaults down here.
    const CRCTypeKey fresh;
    EXPECT_EQ(RC_STATUS_RAT_TRADING, out[0]->m_eStatusType);
    EXPECT_EQ("p1", out[0]->m_strObjectKey);
    // The product name was passed in, but a placeholder leaves it out and keeps only the object
    // key.
    EXPECT_EQ("", out[0]->m_strObjectName);
    EXPECT_EQ(fresh.m_nRuleId, out[0]->m_nRuleId);
    EXPECT_EQ(fresh.m_strRuleName, out[0]->m_strRuleName);
}

// A listed setting reads neither check switch: one that asks to forbid knocks without a knock list, or has both
// checks off, reads as a reverse rule, and that is said once per object and rule; a setting whose switches agree
// with its text says nothing. The object keys are this test's own: what was said lasts for the process.
TEST(RCConfigDataHelperWashTrade, ListedSwitchesTheTextDoesNotReadAreSaidOnce)
{
    test::CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Captures from DEBUG upwards, because the repeated notices are expected at that level and
    // would be missed at INFO.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Settings 71 and 72 have switches that disagree with their text, 73 and 74 have switches that
    // agree with it. Only the first two may be logged.
    CRatProofSetting forbidKnock;
    forbidKnock.m_bForbidKnock = true;
    forbidKnock.m_bCheckReverse = true;
    forbidKnock.m_nRuleId = 71;
    CRatProofSetting allOff;
    allOff.m_nRuleId = 72;
    CRatProofSetting reverse;
    reverse.m_bCheckReverse = true;
    reverse.m_nRuleId = 73;
    CRatProofSetting knock;
    knock.m_bForbidKnock = true;
    knock.m_vecKnockList = {1};
    knock.m_nRuleId = 74;
    const std::vector<CRatProofSetting> settings = {forbidKnock, allOff, reverse, knock};
    // The second pass repeats the same object key and rule ids. The descriptors must not change,
    // while the notices must not appear at INFO again.
    for (int i = 0; i < 2; ++i) {
        Peer::RCTypeKeyList out;
        Peer::genRCTypeTradeKnockLimitPRC(settings, out, RC_SCOPE_ACCOUNT,
                                          std::string("wash-switch-acct"), std::string("A"), Peer::CategoryInfoMap());
        ASSERT_EQ(4u, out.size());
        EXPECT_EQ("挂单反向 禁止 ", out[0]->m_strDescription);
        EXPECT_EQ("挂单反向 禁止 ", out[1]->m_strDescription);
        EXPECT_EQ("挂单反向 禁止 ", out[2]->m_strDescription);
        EXPECT_EQ("挂单对敲 禁止 ", out[3]->m_strDescription);
    }
    // The log lines are compared whole, including the blank before the closing quote, which
    // belongs to the description text. A change to the wording in the helper has to be made here
    // too.
    const std::string head = "RCConfigDataHelper::genRCTypeTradeKnockLimitPRC : wash-trade setting ";
    const std::string tail = ": the two switches are not read, so it reads \"挂单反向 禁止 \"; leave a setting out of "
                             "the list to describe none";
    const std::string knockLine = head + "71 of [wash-switch-acct] sets m_bForbidKnock with an empty m_vecKnockList "
                                  "(a knock rule needs the list)" + tail;
    const std::string offLine = head + "72 of [wash-switch-acct] has m_bCheckReverse and m_bForbidKnock off (a "
                                "listed setting always describes a rule)" + tail;
    // Each line is expected twice in all, once at INFO and once at DEBUG, for two passes over the
    // same setting.
    for (const std::string& line : {knockLine, offLine}) {
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line)) << line;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line)) << line;
    }
    // Two settings times two passes make four messages, so settings 73 and 74 added none.
    EXPECT_EQ(4u, capture.messages().size());
}

}  // namespace
}  // namespace qnservice
