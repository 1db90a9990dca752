// Numeric compliance descriptors and the compliance, frequency and speculation texts.
#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// Fills compliance settings by hand and compares the texts, and for the numeric limits whole
// descriptors, that the helper's inner functions return through Peer. Tables of cases drive most
// tests, with the expected string spelled out to the last space and separator, because those are
// part of the output. Unset levels, switched-off items and values without a registered name have
// their own rows. One test registers an enum name in the shared TypeManager, and it has to do so
// before the text that uses it is built.
typedef RCConfigDataHelperTestPeer Peer;
// A vector of pairs and not a map, so that the output order is checked and two items may carry the
// same name.
typedef std::vector<std::pair<std::string, std::string>> TextPairs;

TEST(RCConfigDataHelperCompliance, NumericComplianceByScopeAndBrokerType)
{
    struct Case {
        const char* what;
        bool daily;
        bool stock;
        EKPRCScopeType scope;
        int brokerType;
        int extraValue;
        std::string ruleName;
        std::string description;
        int expectedExtra;
    };
    // Product and account texts list the limits that are on and keep the 证券 wording even for
    // broker type 3. The global text shows the daily maximum alone, 1200, also in the row where
    // just the per-stock flag is set. Type 9 has no registered name, so its number is printed.
    const Case cases[] = {
        {"product, both limits", true, true, RC_SCOPE_PRODUCT, 2, 0, "证券最大委托次数限制",
         "日内最大委托次数 1200;个股日内最大委托次数 30;", INT_MAX},
        {"account, per-stock limit only", false, true, RC_SCOPE_ACCOUNT, 3, 5, "证券最大委托次数限制",
         "个股日内最大委托次数 30;", 5},
        {"global, broker type 2", false, true, RC_SCOPE_GLOBAL, 2, 0, "所有证券/信用账号日内委托次数限制",
         "所有证券/信用账号日内委托次数之和 1200;", INT_MAX},
        {"global, a named broker type", true, false, RC_SCOPE_GLOBAL, 1, 7, "所有期货日内委托次数限制",
         "所有期货日内委托次数之和 1200;", 7},
        {"global, a broker type the registry does not name", true, true, RC_SCOPE_GLOBAL, 9, 0,
         "所有9日内委托次数限制", "所有9日内委托次数之和 1200;", INT_MAX},
    };
    for (const auto& c : cases) {
        CStkNumericCompliance setting;
        setting.m_bDailyLimit = c.daily;
        setting.m_nDailyMax = 1200;
        setting.m_bStockLimit = c.stock;
        setting.m_nStockMax = 30;
        Peer::RCTypeKeyList out;
        Peer::genRCTypeFromNumericCompliance(setting, c.extraValue, out, c.scope, "K", "对象",
                                             static_cast<EKPBrokerType>(c.brokerType));
        ASSERT_EQ(1u, out.size()) << c.what;
        const CRCTypeKey& key = *out[0];
        EXPECT_EQ(RC_STATUS_COMPLIANCE_15, key.m_eStatusType) << c.what;
        EXPECT_EQ(c.scope, key.m_eScopeType) << c.what;
        EXPECT_EQ("对象", key.m_strObjectName) << c.what;
        EXPECT_EQ(c.brokerType, key.m_nRuleId) << c.what;
        EXPECT_EQ(c.ruleName, key.m_strRuleName) << c.what;
        EXPECT_EQ(c.description, key.m_strDescription) << c.what;
        // An extra value of 0 leaves the field at INT_MAX, while 5 and 7 are stored as given.
        EXPECT_EQ(c.expectedExtra, key.m_nExtraValue) << c.what;
        EXPECT_EQ(0, key.m_nLimitFlag) << c.what;
        EXPECT_EQ("", key.m_strCondition) << c.what;
    }

    // Both limits off: a placeholder and nothing else.
    CStkNumericCompliance off;
    // A maximum without its flag does not count: the flags alone decide whether there is something
    // to describe.
    off.m_nDailyMax = 5;
    Peer::RCTypeKeyList out;
    Peer::genRCTypeFromNumericCompliance(off, 9, out, RC_SCOPE_GLOBAL, "K", "对象", BROKER_TYPE_STOCK);
    // The placeholder still carries the status type and the object key, but not the object name or
    // the broker type, and the extra value 9 is not stored.
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(RC_STATUS_COMPLIANCE_15, out[0]->m_eStatusType);
    EXPECT_EQ("K", out[0]->m_strObjectKey);
    EXPECT_EQ("", out[0]->m_strObjectName);
    EXPECT_EQ("", out[0]->m_strRuleName);
    EXPECT_EQ("", out[0]->m_strDescription);
    EXPECT_EQ(0, out[0]->m_nRuleId);
    EXPECT_EQ(INT_MAX, out[0]->m_nExtraValue);  // untouched
}

TEST(RCConfigDataHelperCompliance, FuturesProductAndAmounts)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*set)(CFtProductCompliance&);
        std::string expected;
    };
    const Case cases[] = {
        {"nothing set", [](CFtProductCompliance&) {}, " "},
        {"only a forbidding open level",
         [](CFtProductCompliance& c) {
             // With one level set, the text is a space and the hedge name, then the section with
             // its closing comma: 投机, then 开仓: 5手禁止. Sections without a level are skipped.
             c.m_nHedgeFlags = RC_HEDGE_FLAG_SPECULATION;
             c.m_nOpenForbid = 5;
         },
         " 投机 开仓: 5手禁止,"},
        {"every section in order",
         [](CFtProductCompliance& c) {
             // Combined flags are joined by a plus sign. The position section ends the text with a
             // semicolon, the others end with a comma.
             c.m_nHedgeFlags = RC_HEDGE_FLAG_SPECULATION | RC_HEDGE_FLAG_ARBITRAGE;
             c.m_nOpenWarn = 1;
             c.m_nOpenForbid = 2;
             c.m_nContractOpenWarn = 3;
             c.m_nContractOpenForbid = 4;
             c.m_nCancelWarn = 5;
             c.m_nCancelForbid = 6;
             c.m_nPositionWarn = 7;
             c.m_nPositionForbid = 8;
         },
         " 投机+套利 开仓: 1手报警 2手禁止, 合约开仓: 3手报警 4手禁止, 撤单: 5次报警 6次禁止, 持仓: 7手报警 8手禁止;"},
        {"levels of 0 or less are unset",
         [](CFtProductCompliance& c) {
             // Without hedge flags nothing stands between the first space and the one that opens
             // the section, hence two spaces before 撤单. The open and position sections disappear,
             // as -3 and -1 count as unset.
             c.m_nOpenWarn = -3;
             c.m_nCancelWarn = 5;
             c.m_nCancelForbid = 0;
             c.m_nPositionForbid = -1;
         },
         "  撤单: 5次报警 ,"},
    };
    for (const auto& c : cases) {
        CFtProductCompliance compliance;
        c.set(compliance);
        EXPECT_EQ(c.expected, Peer::genFtCompliancesDesc(compliance)) << c.what;
    }

    // Direction 1 gets a name here and prints as 买开; direction 6 has none and prints as its
    // number. The registry is shared, so the name outlives this test.
    TypeManager::instance()->registerEnumItem("qnservice::EKPRcOrderDirection", 1, "买开", 1);
    CFtAmountsCompliance amounts;
    amounts.m_nHedgeFlags = RC_HEDGE_FLAG_HEDGE;
    amounts.m_vecOrderDirections = {1, 6};
    amounts.m_nTotalMode = 2;
    amounts.m_nCalcMode = 3;
    amounts.m_dMoneyWarn = 100.5;
    amounts.m_dMoneyForbid = 200;
    // Counts are printed with two decimals like the amounts, so 10 becomes 10.00手.
    amounts.m_nCountWarn = 10;
    amounts.m_nCountForbid = 20;
    EXPECT_EQ(" 套保 买开 6 2 3 100.50万元报警 200.00万元禁止 10.00手报警 20.00手禁止 ",
              Peer::getFtAmountsCompliance(amounts));
    // Without directions their words go together with their spaces, leaving no gap between 套保 and
    // 2.
    amounts.m_vecOrderDirections.clear();
    EXPECT_EQ(" 套保 2 3 100.50万元报警 200.00万元禁止 10.00手报警 20.00手禁止 ", Peer::getFtAmountsCompliance(amounts));
}

TEST(RCConfigDataHelperCompliance, StockProductTexts)
{
    struct Case {
        int minOrders;
        double cancelWarn, cancelForbid, invalidWarn, invalidForbid, dealWarn;
        std::string expected;
    };
    // A rate of 0.00001 is treated as unset, so that row stays empty, while 0.1 is printed. Rates
    // show at most six significant digits: 0.123456789 becomes 0.123457. A minimum order count of
    // 0 or -1 is omitted, and the deal ratio warns when it is at or below its level, unlike the
    // other two.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, ""},
        {10, 0, 0, 0, 0, 0, "委托数 >= 10"},
        {0, 0.3, 0.5, 0, 0, 0, " 撤单率 >=0.3提示告警>=0.5禁止下单;"},
        {0, 0.00001, 0, 0, 0, 0, ""},
        {0, 0.00001, 0.6, 0, 0, 0, " 撤单率 >=0.6禁止下单;"},
        {0, 0, 0, 0.2, 0, 0, " 废单率 >=0.2提示告警;"},
        {0, 0, 0, 0, 0, 0.1, " 成交比 <=0.1提示告警;"},
        {-1, 0.123456789, 0, 0, 0.25, 0.00001, " 撤单率 >=0.123457提示告警; 废单率 >=0.25禁止下单;"},
        {5, 0.3, 0.4, 0.1, 0.2, 0.9, "委托数 >= 5 撤单率 >=0.3提示告警>=0.4禁止下单; 废单率 >=0.1提示告警>=0.2禁止下单; 成交比 <=0.9提示告警;"},
    };
    for (const auto& c : cases) {
        CStkProductCompliance compliance;
        compliance.m_nMinOrderCount = c.minOrders;
        compliance.m_dCancelWarn = c.cancelWarn;
        compliance.m_dCancelForbid = c.cancelForbid;
        compliance.m_dInvalidWarn = c.invalidWarn;
        compliance.m_dInvalidForbid = c.invalidForbid;
        compliance.m_dDealWarn = c.dealWarn;
        EXPECT_EQ(c.expected, Peer::genStkCompliancesDesc(compliance)) << c.expected;
    }
}

// Keeps the item tables below to one line each. The map pairs a flag number with whether it is
// set, so a number can be present and still be off.
CAccountFreqItem freqItem(const char* key, bool on, int interval, int maxOrders, bool cancels, int category, int scope,
                          std::map<int, bool> flags)
{
    CAccountFreqItem item;
    item.m_strKey = key;
    item.m_bOn = on;
    item.m_nInterval = interval;
    item.m_nMaxOrders = maxOrders;
    item.m_bCountCancels = cancels;
    item.m_nCategoryId = category;
    item.m_nScope = scope;
    item.m_mapFlags = flags;
    return item;
}

TEST(RCConfigDataHelperCompliance, FrequencyTexts)
{
    Peer::CategoryInfoMap categories;
    auto board = boost::make_shared<CCategoryInfo>();
    board->m_strName = "主板";
    categories[1] = board;

    CAccountFreqCompliance compliance;
    // k2 is off and must not appear in any result. k1 occurs twice to show how the overloads
    // differ, and category 99 is absent from the map, so its name comes out empty.
    compliance.m_vecItems = {
        freqItem("k1", true, 1000, 10, true, 1, 0, {{3, true}, {1, true}, {2, false}}),
        freqItem("k2", false, 2000, 20, true, 1, 0, {{1, true}}),
        freqItem("k1", true, 500, 5, false, 99, 1, {{16, true}, {32, true}, {4, true}}),
    };

    std::map<std::string, std::string> keyed;
    // Keyed output holds one text per key, so the later k1 item, 5 per 500 ms, replaces the
    // earlier one of 10 per 1000 ms.
    Peer::genStkfreqCompliancesDesc(compliance, keyed);
    EXPECT_EQ((std::map<std::string, std::string>{{"k1", "最大报单 5笔/500毫秒;(不考虑撤单)"}}), keyed);

    TextPairs stock;
    // This overload keeps both k1 items. The text starts with the scope, then the set flags in
    // ascending order: scope 0 with flags 1 and 3 gives 0 1 3, while flag 2 is left out because it
    // is false.
    Peer::genStkfreqCompliancesDesc(compliance, categories, stock);
    EXPECT_EQ((TextPairs{{"主板", "0 1 3 最大报单 10笔/1000毫秒;(考虑撤单)"},
                         {"", "1 4 16 32 最大报单 5笔/500毫秒;(不考虑撤单)"}}),
              stock);

    // The vector starts with an entry to show that results are appended and earlier content is
    // kept.
    TextPairs increase{{"earlier", "kept"}};
    // Here the scope stands in brackets and flags print as order source names. Flags 3 and 32
    // match no single source and are dropped, so {1, 3} gives just 普通下单.
    Peer::genIncreaseFreqCompliancesDesc(compliance, categories, increase);
    EXPECT_EQ((TextPairs{{"earlier", "kept"},
                         {"主板", "[0] 普通下单 最大报单 10笔/1000毫秒;(考虑撤单)"},
                         {"", "[1] 信号单 预埋单 最大报单 5笔/500毫秒;(不考虑撤单)"}}),
              increase);

    // The five order sources by their bits.
    CAccountFreqCompliance sources;
    // Flags 1, 2, 4, 8 and 16 give 普通下单, 文件单, 信号单, API下单 and 预埋单 in that order.
    sources.m_vecItems = {freqItem("s", true, 1, 1, false, 1, 0, {{1, true}, {2, true}, {4, true}, {8, true}, {16, true}})};
    TextPairs all;
    Peer::genIncreaseFreqCompliancesDesc(sources, categories, all);
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ("[0] 普通下单 文件单 信号单 API下单 预埋单 最大报单 1笔/1毫秒;(不考虑撤单)", all[0].second);
}

TEST(RCConfigDataHelperCompliance, SpeculationLists)
{
    struct Case {
        CRCTextListByKey map;
        std::string expected;
    };
    // A key with an empty list stands for itself; otherwise its items are printed and the key is
    // not. Keys are visited in sorted order, so {B: x, y} and {A: none} give A, x, y.
    const Case cases[] = {
        {{}, ""},
        {{{"A", {}}}, "A"},
        {{{"B", {"x", "y"}}, {"A", {}}}, "A, x, y"},
        {{{"IF", {"IF2401"}}, {"AU", {"AU2402", "AU2406"}}}, "AU2402, AU2406, IF2401"},
    };
    for (const auto& c : cases) {
        CFtAccountCompliance compliance;
        compliance.m_mapSpeculation = c.map;
        EXPECT_EQ(c.expected, Peer::genFtSpeculationDesc(compliance));
    }
}

}  // namespace
}  // namespace qnservice
