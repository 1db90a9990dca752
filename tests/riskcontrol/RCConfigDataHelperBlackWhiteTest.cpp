// Black and white list texts and their descriptors.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

// Checks the list texts and the descriptors built from them, reaching the helper's inner functions
// through Peer. The first tests compare plain strings: entries are turned into display names,
// merged, sorted by bytes and printed per list, with a last argument that selects trade (0),
// pledged (1) or counterparty (2) entries. The later tests pass similar lists to the descriptor
// generators, which append to a caller's vector, and compare the outcome through expectKeys.
// Because of that appending, a vector used for several calls is cleared whenever the next check
// expects only new descriptors. One test also reads the log, where what was already said is
// remembered for the whole process.
typedef RCConfigDataHelperTestPeer Peer;

// Names the categories used across these tests. Category 3 is called A on purpose, so that it can
// collide with a security code of the same text.
Peer::CategoryInfoMap categoryInfos()
{
    Peer::CategoryInfoMap map;
    const std::pair<int, const char*> names[] = {{1, "主板"}, {2, "创业板"}, {3, "A"}, {4, "国债"}};
    for (const auto& n : names) {
        auto info = boost::make_shared<CCategoryInfo>();
        info->m_nCategoryId = n.first;
        info->m_strName = n.second;
        map[n.first] = info;
    }
    return map;
}

TEST(RCConfigDataHelperBlackWhite, TradeListTexts)
{
    struct Case {
        const char* what;
        CStkRestrictCategory category;
        CStkRestrictList list;
        std::string expected;
    };
    // Five value-initialised cases, filled field by field below, so a list that a case does not
    // mention stays empty.
    std::vector<Case> cases(5);
    cases[0].what = "nothing listed";
    cases[0].expected = "";
    cases[1].what = "duplicates once, ascending";
    cases[1].list.m_vecBlackCodes = {"B", "A", "B"};
    cases[1].expected = "黑名单: [A,B] ";
    cases[2].what = "a category name equal to a code prints once";
    // Category 3 prints as A and so does the code A; after merging, one A is left. 600000 comes
    // before it because digits sort below letters in byte order.
    cases[2].category.m_vecBlackCategories = {3};
    cases[2].list.m_vecBlackCodes = {"A", "600000"};
    cases[2].expected = "黑名单: [600000,A] ";
    cases[3].what = "the four lists in their order, byte order inside";
    // The ids are given as 2, 1 but print as 主板, 创业板: the order follows the bytes of the names,
    // not the ids or the input.
    cases[3].category.m_vecWhiteCategories = {2, 1};
    cases[3].category.m_vecLendingBlackCategories = {4};
    cases[3].category.m_vecLendingWhiteCategories = {1};
    cases[3].list.m_vecBlackCodes = {"000001"};
    cases[3].list.m_vecWhiteCodes = {"600000"};
    cases[3].list.m_vecLendingBlackCodes = {"110001"};
    cases[3].list.m_vecLendingWhiteCodes = {"010001"};
    cases[3].expected = "黑名单: [000001] 白名单: [600000,主板,创业板] 出借黑名单: [110001,国债] 出借白名单: [010001,主板] ";
    // Both pledge maps are filled here, yet the text for kind 0 stays empty, without even a
    // heading.
    cases[4].what = "pledge entries are not trade entries";
    cases[4].category.m_mapPledgeBlackCategories = {{1, 0}};
    cases[4].list.m_mapPledgeWhiteCodes = {{"019547", 1}};
    cases[4].expected = "";
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Peer::genBlackWhiteDesc(c.category, c.list, categoryInfos(), 0)) << c.what;
    // Kinds other than 1 read the trade lists.
    EXPECT_EQ(cases[1].expected, Peer::genBlackWhiteDesc(cases[1].category, cases[1].list, categoryInfos(), 7));
}

TEST(RCConfigDataHelperBlackWhite, PledgedBondTexts)
{
    CStkRestrictCategory category;
    // The value beside a category id is its repo type. In the exchange lists 0 gives 质押式_, 1 gives
    // 买断式_ and other values no prefix, so {1, 0} prints as 质押式_主板 and {4, 2} as plain 国债.
    category.m_mapPledgeBlackCategories = {{1, 0}, {2, 1}, {4, 2}};
    category.m_mapPledgeWhiteCategories = {{3, 3}};
    category.m_vecBlackCategories = {2};  // a trade entry: not printed here
    CStkRestrictList list;
    // The exchange text leaves BANK01.BANK as it is; the inter-bank text further down rewrites the
    // same code.
    list.m_mapPledgeBlackCodes = {{"019547.SH", 0}, {"BANK01.BANK", 2}};
    list.m_mapPledgeWhiteCodes = {{"1001", 1}};
    // Sorting happens after the prefix is added, so entries group by prefix: the bare BANK01.BANK
    // leads, then 买断式_创业板, the bare 国债, and the 质押式_ entries last.
    EXPECT_EQ("黑名单: [BANK01.BANK,买断式_创业板,国债,质押式_019547.SH,质押式_主板] 白名单: [A,买断式_1001] ",
              Peer::genBlackWhiteDesc(category, list, categoryInfos(), 1));

    // The inter-bank flavour: 1 pledge, 2 outright, 3 both, others bare; "BANK" shown as "INTERBANK".
    CStkRestrictCategory ibankCategory;
    // The same numbers read differently here: {1, 0} and {2, 5} print bare, while {4, 2} becomes
    // 买断式_国债. Mixing up the two numberings would give wrong prefixes without any error.
    ibankCategory.m_mapPledgeBlackCategories = {{1, 0}, {2, 5}, {4, 2}};
    ibankCategory.m_mapPledgeWhiteCategories = {{3, 3}};
    CStkRestrictList ibankList;
    ibankList.m_mapPledgeBlackCodes = {{"019547.SH", 1}, {"BANK01.BANK", 2}};
    // Type 3 yields two entries, one per prefix, so 1001 appears as 买断式_1001 and as 质押式_1001.
    ibankList.m_mapPledgeWhiteCodes = {{"1001", 3}};
    EXPECT_EQ("黑名单: [主板,买断式_INTERBANK01.INTERBANK,买断式_国债,创业板,质押式_019547.SH] "
              "白名单: [买断式_1001,买断式_A,质押式_1001,质押式_A] ",
              Peer::genIBankBlackWhiteDesc(ibankCategory, ibankList, CStkRestrictList(), categoryInfos(),
                                           Peer::NameByCode(), CStkRestrictList(), Peer::NameByCode(), 1));
}

// An inter-bank pledged entry of a repo type that names none there (the exchange lists' numbering, or any other)
// is shown bare: said once per value, DEBUG after; a type the inter-bank lists name says nothing. The values are
// this test's own: what was said lasts for the process.
TEST(RCConfigDataHelperBlackWhite, AnInterBankRepoTypeThatNamesNoneIsSaidOncePerValue)
{
    test::CLogCenterGuard logCenter;
    // Switched off before anything is logged, since the messages are counted right after the calls
    // that cause them.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture has to start at DEBUG, because the second mention of a value is logged at that
    // level and would be missed at INFO.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    CStkRestrictList list;
    // Types 7 and -1 name no repo type and are logged; 230014.BANK with type 1 is the control that
    // gets its prefix silently.
    list.m_mapPledgeWhiteCodes = {{"230012.BANK", 7}, {"230013.BANK", -1}, {"230014.BANK", 1}};
    // Two passes are needed: the first gives the INFO lines, the second the DEBUG lines. The text
    // has to be the same in both.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ("白名单: [230012.INTERBANK,230013.INTERBANK,质押式_230014.INTERBANK] ",
                  Peer::genIBankBlackWhiteDesc(CStkRestrictCategory(), list, CStkRestrictList(), categoryInfos(),
                                               Peer::NameByCode(), CStkRestrictList(), Peer::NameByCode(), 1));
    }
    for (const int type : {7, -1}) {
        const std::string line = "RCConfigDataHelper::genIBankBlackWhiteDesc : a pledged entry of repo type " +
                                 std::to_string(type) + " names no repo type in the inter-bank lists (1 pledge "
                                 "\"质押式_\", 2 outright \"买断式_\", 3 both; the exchange lists' 0 and 1 are pledge "
                                 "and outright): shown without a prefix";
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line)) << type;
        EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line)) << type;
    }
    // Two values times two passes make four messages, so type 1 added none.
    EXPECT_EQ(4u, capture.messages().size());
}

TEST(RCConfigDataHelperBlackWhite, InterBankTradeAndCounterpartyTexts)
{
    CStkRestrictCategory category;
    category.m_vecBlackCategories = {4};
    category.m_vecWhiteCategories = {1};
    category.m_vecLendingBlackCategories = {2};  // inter-bank texts have no lending lists
    CStkRestrictList trade;
    // BANKBANK shows that every occurrence of BANK is replaced, not just a suffix after a dot: it
    // becomes INTERBANKINTERBANK.
    trade.m_vecBlackCodes = {"190210.BANK", "BANKBANK"};
    trade.m_vecWhiteCodes = {"019547.SH"};
    CStkRestrictList first;
    first.m_vecBlackCodes = {"c1", "c2"};
    first.m_vecWhiteCodes = {"c3"};
    CStkRestrictList second;
    second.m_vecBlackCodes = {"d1"};
    second.m_vecWhiteCodes = {"c1"};
    // The entry for d1 is a decoy: d1 stands in the second list, so this name must not be used.
    // The c2 entry in the next map is the same trap the other way round.
    const Peer::NameByCode firstNames = {{"c1", "甲银行"}, {"c3", "丙银行"}, {"d1", "不该出现"}};
    // c1 is black in the first list and white in the second, and has a different name in each map.
    // It therefore prints as 甲银行 in the black text and as 乙银行 in the white one.
    const Peer::NameByCode secondNames = {{"d1", "丁银行"}, {"c2", "不该出现"}, {"c1", "乙银行"}};

    // Kind 0 prints the trade codes and categories and ignores both counterparty lists, although
    // they are filled.
    EXPECT_EQ("黑名单: [190210.INTERBANK,INTERBANKINTERBANK,国债] 白名单: [019547.SH,主板] ",
              Peer::genIBankBlackWhiteDesc(category, trade, first, categoryInfos(), firstNames, second, secondNames, 0));
    // c2 has a name only in the second map: an empty entry, which sorts first.
    EXPECT_EQ("黑名单: [,丁银行,甲银行] 白名单: [丙银行,乙银行] ",
              Peer::genIBankBlackWhiteDesc(category, trade, first, categoryInfos(), firstNames, second, secondNames, 2));
    // Names alone produce nothing: the maps are filled, but with no listed code the text is empty.
    EXPECT_EQ("", Peer::genIBankBlackWhiteDesc(CStkRestrictCategory(), CStkRestrictList(), CStkRestrictList(),
                                               categoryInfos(), firstNames, CStkRestrictList(), secondNames, 2));
}

// Unlike an inter-bank counterparty, a bank entry without a name leaves no empty slot. The code
// unnamed and category 8 vanish from the text, and when nothing at all is mapped the headings go
// too.
TEST(RCConfigDataHelperBlackWhite, BankTextsNameOnlyMappedEntries)
{
    CStkRestrictCategory category;
    category.m_vecBlackCategories = {7, 8};
    category.m_vecWhiteCategories = {9};
    CStkRestrictList list;
    list.m_vecBlackCodes = {"b1", "unnamed"};
    list.m_vecWhiteCodes = {"w1"};
    const Peer::NameByCode codeNames = {{"b1", "工商银行"}, {"w1", "建设银行"}};
    const Peer::NameByCategory categoryNames = {{7, "城商行"}, {9, "国有行"}};
    EXPECT_EQ("黑名单: [城商行,工商银行] 白名单: [国有行,建设银行] ",
              Peer::genBankBlackWhiteDesc(category, list, codeNames, categoryNames));
    EXPECT_EQ("", Peer::genBankBlackWhiteDesc(category, list, Peer::NameByCode(), Peer::NameByCategory()));
}

// Expected fields of one descriptor, where category is compared with m_eStatusType. The limit flag
// and the condition are not members, because expectKeys requires 0 and an empty string for every
// descriptor.
struct CExpectedKey {
    EKPRCScopeType scope;
    EKPRCStatusType category;
    std::string objectKey;
    std::string objectName;
    int ruleId;
    std::string ruleName;
    std::string description;
};

// Compares by position, so the order in which a generator appends is part of the check.
void expectKeys(const std::vector<CExpectedKey>& expected, const Peer::RCTypeKeyList& keys, const char* what)
{
    // A size mismatch ends this helper before expected[i] could run past its end. The calling test
    // still goes on, as a fatal assertion leaves just the function it stands in.
    ASSERT_EQ(expected.size(), keys.size()) << what;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& e = expected[i];
        const auto& k = keys[i];
        ASSERT_TRUE(k) << what;
        EXPECT_EQ(e.scope, k->m_eScopeType) << what << i;
        EXPECT_EQ(e.category, k->m_eStatusType) << what << i;
        EXPECT_EQ(e.objectKey, k->m_strObjectKey) << what << i;
        EXPECT_EQ(e.objectName, k->m_strObjectName) << what << i;
        EXPECT_EQ(e.ruleId, k->m_nRuleId) << what << i;
        EXPECT_EQ(e.ruleName, k->m_strRuleName) << what << i;
        EXPECT_EQ(e.description, k->m_strDescription) << what << i;
        EXPECT_EQ(0, k->m_nLimitFlag) << what << i;
        EXPECT_EQ("", k->m_strCondition) << what << i;
    }
}

TEST(RCConfigDataHelperBlackWhite, ExchangeListDescriptors)
{
    CStkRestrictCategory category;
    // The one pledged category and the one white code below feed different descriptors: the code
    // goes to rule -1, the category to rule -2.
    category.m_mapPledgeBlackCategories = {{1, 0}};
    CStkRestrictList list;
    list.m_vecWhiteCodes = {"600000"};
    const std::string sell = "不限制卖出/平仓 ";
    const auto infos = categoryInfos();

    Peer::RCTypeKeyList keys;
    Peer::genRCTypeFromBlackWhiteRC(category, list, keys, RC_SCOPE_PRODUCT, std::string("12"), std::string("产品一"),
                                    infos, true, std::string("股票"), EKpTraderType(1));
    // The sell phrase is put before the trade text only. The pledge descriptor also has the
    // inter-bank status type, although the lists are exchange lists.
    expectKeys({{RC_SCOPE_PRODUCT, RC_STATUS_STK_BLACK_WHITE, "12", "产品一", -1, "股票-交易黑白名单",
                 sell + "白名单: [600000] "},
                {RC_SCOPE_PRODUCT, RC_STATUS_IBANK_BLACK_WHITE, "12", "产品一", -2, "股票-质押券黑白名单",
                 "黑名单: [质押式_主板] "}},
               keys, "product");

    // Offline IPO lists keep the bare name on the trade list only.
    keys.clear();
    Peer::genRCTypeFromBlackWhiteRC(category, list, keys, RC_SCOPE_PRODUCT, std::string("12"), std::string("产品一"),
                                    infos, false, std::string("网下"), TRADER_TYPE_OFFLINE_IPO);
    expectKeys({{RC_SCOPE_PRODUCT, RC_STATUS_STK_BLACK_WHITE, "12", "产品一", -1, "网下", "白名单: [600000] "},
                {RC_SCOPE_PRODUCT, RC_STATUS_IBANK_BLACK_WHITE, "12", "产品一", -2, "网下-质押券黑白名单",
                 "黑名单: [质押式_主板] "}},
               keys, "offline ipo");

    // Nothing listed: no descriptor, unless selling is not limited.
    keys.clear();
    // This call and the next differ in the sell flag alone. The vector is known to be empty after
    // the first, so the second result needs no clear().
    Peer::genRCTypeFromBlackWhiteRC(CStkRestrictCategory(), CStkRestrictList(), keys, RC_SCOPE_PRODUCT,
                                    std::string("12"), std::string("产品一"), infos, false, std::string("股票"),
                                    EKpTraderType(1));
    EXPECT_TRUE(keys.empty());
    Peer::genRCTypeFromBlackWhiteRC(CStkRestrictCategory(), CStkRestrictList(), keys, RC_SCOPE_PRODUCT,
                                    std::string("12"), std::string("产品一"), infos, true, std::string("股票"),
                                    EKpTraderType(1));
    expectKeys({{RC_SCOPE_PRODUCT, RC_STATUS_STK_BLACK_WHITE, "12", "产品一", -1, "股票-交易黑白名单", sell}}, keys,
               "sell only");

    keys.clear();
    // The names change places here: 全市场, passed as the last string, becomes the rule name, while
    // the object name is 全局. The pledged category gives no descriptor in this scope.
    Peer::genRCTypeFromBlackWhiteRCForGlobal(category, list, true, std::string("-1"), std::string("全市场"), keys,
                                             infos);
    expectKeys({{RC_SCOPE_GLOBAL, RC_STATUS_STK_BLACK_WHITE, "-1", "全局", -1, "全市场", sell + "白名单: [600000] "}},
               keys, "global");

    keys.clear();
    // Futures lists take the rule name as passed, with no suffix, and the pledged category is
    // again left out.
    Peer::genRCTypeFromFtBlackWhiteRC(category, list, keys, RC_SCOPE_ACCOUNT, std::string("acc"), std::string("8001"),
                                      infos, false, std::string("期货名单"));
    expectKeys({{RC_SCOPE_ACCOUNT, RC_STATUS_FT_BLACK_WHITE, "acc", "8001", -1, "期货名单", "白名单: [600000] "}},
               keys, "futures");
    // The vector is deliberately not cleared: a size that stays at 1 shows that empty lists
    // appended nothing.
    Peer::genRCTypeFromFtBlackWhiteRC(CStkRestrictCategory(), CStkRestrictList(), keys, RC_SCOPE_ACCOUNT,
                                      std::string("acc"), std::string("8001"), infos, false, std::string("期货名单"));
    EXPECT_EQ(1u, keys.size());
}

TEST(RCConfigDataHelperBlackWhite, BankAndInterBankDescriptors)
{
    CStkRestrictCategory category;
    category.m_vecBlackCategories = {1};
    category.m_mapPledgeWhiteCategories = {{2, 1}};
    CStkRestrictList trade;
    trade.m_vecWhiteCodes = {"1.BANK"};
    CStkRestrictList counterparties;
    counterparties.m_vecBlackCodes = {"c1"};
    const Peer::NameByCode names = {{"c1", "甲"}};
    const auto infos = categoryInfos();

    // The low bit of options adds 不限制回售: 1 and 3 print it, 0 and 2 do not. The sell phrase comes
    // first when both apply, as in {true, 1}.
    struct Case {
        bool noSellLimit;
        int options;
        std::string prefix;
    } cases[] = {{false, 0, ""}, {true, 0, "不限制卖出/平仓 "}, {false, 3, "不限制回售 "}, {true, 1, "不限制卖出/平仓 不限制回售 "},
                 {false, 2, ""}};
    for (const auto& c : cases) {
        Peer::RCTypeKeyList keys;
        // The name map of the first counterparty list is the last argument here, after the second
        // list and its map, whereas genIBankBlackWhiteDesc takes it before the second list.
        // Swapped maps would still compile, and c1 would lose its name.
        Peer::genRCTypeFromIBankBlackWhiteRC(category, trade, counterparties, keys, RC_SCOPE_INSTITUTION,
                                             std::string("k"), std::string("n"), infos, c.noSellLimit, c.options,
                                             CStkRestrictList(), Peer::NameByCode(), names);
        // One call gives up to three descriptors in a fixed order: trade -1, pledge -2,
        // counterparty -3. The prefix stays with the first.
        expectKeys({{RC_SCOPE_INSTITUTION, RC_STATUS_IBANK_BLACK_WHITE, "k", "n", -1, "银行间-交易黑白名单",
                     c.prefix + "黑名单: [主板] 白名单: [1.INTERBANK] "},
                    {RC_SCOPE_INSTITUTION, RC_STATUS_IBANK_BLACK_WHITE, "k", "n", -2, "银行间-质押券黑白名单",
                     "白名单: [质押式_创业板] "},
                    {RC_SCOPE_INSTITUTION, RC_STATUS_IBANK_BLACK_WHITE, "k", "n", -3, "银行间-交易对手黑白名单",
                     "黑名单: [甲] "}},
                   keys, c.prefix.c_str());
    }

    Peer::RCTypeKeyList keys;
    // Options 2 adds no phrase, so with empty lists there is nothing to describe and no descriptor
    // is appended.
    Peer::genRCTypeFromIBankBlackWhiteRC(CStkRestrictCategory(), CStkRestrictList(), CStkRestrictList(), keys,
                                         RC_SCOPE_ACCOUNT, std::string("k"), std::string("n"), infos, false, 2,
                                         CStkRestrictList(), Peer::NameByCode(), Peer::NameByCode());
    EXPECT_TRUE(keys.empty());

    // Category 1 is named by the map passed here, 城商行, and not by categoryInfos, where it is 主板.
    // The pledged category does not show up.
    Peer::genRCTypeFromBankBlackWhiteRC(category, trade, keys, RC_SCOPE_INSTITUTION, std::string("k"),
                                        std::string("n"), true, Peer::NameByCode{{"1.BANK", "一号"}},
                                        Peer::NameByCategory{{1, "城商行"}});
    expectKeys({{RC_SCOPE_INSTITUTION, RC_STATUS_STK_BLACK_WHITE, "k", "n", -1, "银行",
                 "不限制卖出/平仓 黑名单: [城商行] 白名单: [一号] "}},
               keys, "bank");
}

}  // namespace
}  // namespace qnservice
