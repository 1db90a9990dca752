// Entry points of the global scope.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "RCConfigDataHelperTestPeer.h"
#include "riskcontrol/RCScopeTestLayout.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

// H reaches the static entry points a caller uses, Peer the inner steps behind them. The tests
// build a configuration or loose lists, pass them through an entry point and look the result up in
// two stages: scope object id first, then rule key. The small helpers below spell both kinds of
// key by hand, so a change in either format shows up as a failed lookup.
typedef RCConfigDataHelper H;
typedef RCConfigDataHelperTestPeer Peer;
const std::string& S = KEY_SPLITTER;

// Scope object id of the global scope: scope digit 0 directly followed by object id -1, then the
// splitter and the category. globalId(9) is "0-1", splitter, "9".
std::string globalId(int category) { return "0-1" + S + std::to_string(category); }

std::string ruleKey(int category, const std::string& objectKey, int ruleId)
{
    // A rule key has four parts and a splitter between scope and category, unlike the scope object
    // id above. ruleKey(9, "-1", -1) joins "0", "9", "-1" and "-1". The leading "0" is fixed, so
    // the helper serves the global scope alone.
    return "0" + S + std::to_string(category) + S + objectKey + S + std::to_string(ruleId);
}

// Every descriptor of a result, checked to be filed under its own rule key.
std::vector<boost::shared_ptr<CRCTypeKey>> allKeys(const RCTypeMap& map)
{
    std::vector<boost::shared_ptr<CRCTypeKey>> out;
    for (const auto& scope : map) {
        for (const auto& rule : scope.second) {
            // EXPECT rather than ASSERT, since a fatal assertion needs a void function and this
            // one returns the list. Each descriptor is dereferenced, so a null entry in the map
            // would crash here.
            EXPECT_EQ(rule.first, rule.second->getKey());
            out.push_back(rule.second);
        }
    }
    return out;
}

CStkRestrictList whiteCodes(const std::string& code)
{
    CStkRestrictList list;
    // The black codes stay empty, so a test that also needs those sets them on its own list.
    list.m_vecWhiteCodes = {code};
    return list;
}

// Equal shape and equal descriptors.
TEST(RCConfigDataHelperGlobal, ListsThatNameNothingGiveEmptyMaps)
{
    const CStkRestrictCategory noCategories;
    const CStkRestrictList noCodes;
    // With the no-sell flag false and no codes there is nothing to describe, so even the
    // placeholder is left out. The next test passes the flag as true and does get a rule.
    EXPECT_TRUE(H::genRCTypeFromGlobalBlackWhiteRC(noCategories, noCodes, {}, false, "证券").empty());
    EXPECT_TRUE(H::genRCTypeFromGlobalIBankBlackWhiteRC(noCategories, noCodes, noCodes, {}, false, 0, {}, noCodes, {})
                    .empty());
    EXPECT_TRUE(H::genRCTypeFromGlobalBankBlackWhiteRC(noCategories, noCodes, false, {}, {}).empty());
}

TEST(RCConfigDataHelperGlobal, GlobalBlackWhiteListsAsArguments)
{
    // Both cases leave the black and white codes empty and set the no-sell flag. That flag alone
    // is enough for the trade rule in category 9; the pledge code adds a second rule in category
    // 26.
    struct Case {
        bool noSellLimit;
        bool pledge;  // a pledge white code as well
        std::set<std::string> ids;
    } cases[] = {
        {true, false, {globalId(9)}},
        {true, true, {globalId(9), globalId(26)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pledge);
        CStkRestrictList list;
        if (c.pledge) list.m_mapPledgeWhiteCodes = {{"010107.SH", 1}};
        const RCTypeMap map = H::genRCTypeFromGlobalBlackWhiteRC(CStkRestrictCategory(), list, {}, c.noSellLimit, "证券");
        std::set<std::string> ids;
        // The scope ids are gathered and compared as a whole set, so an unexpected extra category
        // fails as well as a missing one.
        for (const auto& scope : map) ids.insert(scope.first);
        EXPECT_EQ(c.ids, ids);
        // Rule id -1 marks the trade list and -2 the pledge list. Since at() throws on a missing
        // key, a wrong id ends the test here instead of reading a null descriptor.
        const auto trade = map.at(globalId(9)).at(ruleKey(9, "-1", -1));
        EXPECT_EQ("全局", trade->m_strObjectName);
        EXPECT_EQ("证券-交易黑白名单", trade->m_strRuleName);
        // Comparing find() with 0 asks that the text begins with the phrase, not merely that it
        // contains it.
        EXPECT_EQ(0u, trade->m_strDescription.find("不限制卖出/平仓 "));
        if (c.pledge) {
            EXPECT_EQ("证券-质押券黑白名单", map.at(globalId(26)).at(ruleKey(26, "-1", -2))->m_strRuleName);
        }
    }

    // The bank list is filed like the trade list, category 9 under object "-1" with rule id -1,
    // but its rule name is the bare market name without the list suffix.
    const RCTypeMap bank = H::genRCTypeFromGlobalBankBlackWhiteRC(CStkRestrictCategory(), whiteCodes("w1"), true,
                                                                  {{"w1", "建设银行"}}, {});
    const auto keys = allKeys(bank);
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(ruleKey(9, "-1", -1), keys[0]->getKey());
    EXPECT_EQ("银行", keys[0]->m_strRuleName);
    EXPECT_EQ(0u, keys[0]->m_strDescription.find("不限制卖出/平仓 "));
    EXPECT_EQ(1u, bank.count(globalId(9)));
}

TEST(RCConfigDataHelperGlobal, InterBankNameTablesChangePlaces)
{
    // The second and third lists each hold one black code, and each code has its name in a
    // different table. If a table were matched with the wrong list, one of the two names would be
    // missing from the text.
    CStkRestrictList second;
    second.m_vecBlackCodes = {"c1"};
    CStkRestrictList third;
    third.m_vecBlackCodes = {"d1"};
    const Peer::NameByCode firstNames = {{"c1", "甲"}};
    const Peer::NameByCode secondNames = {{"d1", "丁"}};
    // The first name table comes before the third list here, and the second table after it. The
    // inner step called further down takes the third list, then the second table, then the first.
    const RCTypeMap map = H::genRCTypeFromGlobalIBankBlackWhiteRC(CStkRestrictCategory(), whiteCodes("1.BANK"),
                                                                  second, {}, true, 1, firstNames, third, secondNames);
    // Both rules share one scope object id, so the outer map has a single entry and the rule ids,
    // -1 for trade and -3 for counterparties, keep them apart.
    ASSERT_EQ(1u, map.size());
    const auto& rules = map.at(globalId(26));
    ASSERT_EQ(2u, rules.size());
    const auto trade = rules.at(ruleKey(26, "-1", -1));
    EXPECT_EQ("银行间-交易黑白名单", trade->m_strRuleName);
    EXPECT_EQ(0u, trade->m_strDescription.find("不限制卖出/平仓 不限制回售 "));
    // Both codes are named only when each table serves its own list.
    const auto counterparties = rules.at(ruleKey(26, "-1", -3));
    EXPECT_NE(std::string::npos, counterparties->m_strDescription.find("甲"));
    EXPECT_NE(std::string::npos, counterparties->m_strDescription.find("丁"));

    // The inner step adds its descriptors to the list it is given, trade first and counterparties
    // second, which is why index 1 is compared below. Equal descriptions show that the entry point
    // reordered the tables correctly.
    Peer::RCTypeKeyList direct;
    Peer::genRCTypeFromIBankBlackWhiteRC(CStkRestrictCategory(), whiteCodes("1.BANK"), second, direct,
                                         RC_SCOPE_GLOBAL, std::string("-1"), std::string("全局"),
                                         Peer::CategoryInfoMap(), true, 1, third, secondNames, firstNames);
    ASSERT_EQ(2u, direct.size());
    EXPECT_EQ(direct[1]->m_strDescription, counterparties->m_strDescription);
}

// A configuration whose every market list holds one white code named after the market.
boost::shared_ptr<CGlobalRCConfig> configWithMarketLists()
{
    // Each market gets a different white code, so a list read for the wrong market puts a wrong
    // code into the description. The tests that use this configuration count on the names given
    // here.
    auto c = boost::make_shared<CGlobalRCConfig>();
    c->m_ftList = whiteCodes("ft");
    c->m_stkList = whiteCodes("stk");
    c->m_neeqList = whiteCodes("neeq");
    c->m_shHkList = whiteCodes("shHk");
    c->m_szHkList = whiteCodes("szHk");
    c->m_ftOptionList = whiteCodes("ftOption");
    c->m_stkOptionList = whiteCodes("stkOption");
    c->m_outerFtList = whiteCodes("outerFt");
    c->m_otcList = whiteCodes("otc");
    c->m_bankList = whiteCodes("bank");
    c->m_offlineIpoList = whiteCodes("offlineIpo");
    c->m_ibankList = whiteCodes("1.BANK");
    // A black code in the second inter-bank list is what brings out the counterparty rule, so this
    // market yields two rules where the others yield one.
    c->m_ibankSecondList.m_vecBlackCodes = {"c1"};
    c->m_bOfflineIpoNoSellLimit = true;
    c->m_nStkListFlag = 1;  // kept as configured, changes no text
    return c;
}

TEST(RCConfigDataHelperGlobal, MarketListsUnderOneScopeObjectId)
{
    const RCTypeMap map = H::genRCTypeFromGlobalBwRC(configWithMarketLists(), {}, {}, {});
    // Through the whole configuration every market, inter-bank included, lands under category 9.
    // The object key in the rule key tells the markets apart, not the scope object id.
    ASSERT_EQ(1u, map.size());
    const auto& rules = map.at(globalId(9));

    // One row per expected rule: 12 market lists give 13 rows because object key "32768" appears
    // with rule ids -1 and -3. A null code means the description is not searched for one.
    const struct {
        const char* objectKey;
        int ruleId;
        const char* ruleName;
        const char* code;
    } expected[] = {
        {"2", -1, "期货", "ft"},          {"1", -1, "证券", "stk"},
        {"256", -1, "北证/股转", "neeq"}, {"128", -1, "沪港通", "shHk"},
        {"16384", -1, "深港通", "szHk"},  {"1024", -1, "期货期权", "ftOption"},
        {"32", -1, "股票期权", "stkOption"}, {"64", -1, "外盘期货", "outerFt"},
        {"32768", -1, "银行间-交易黑白名单", nullptr}, {"32768", -3, "银行间-交易对手黑白名单", nullptr},
        {"512", -1, "场外", "otc"},       {"262145", -1, "银行", "bank"},
        {"268435456", -1, "网下申购", "offlineIpo"},
    };
    // Equal counts together with a successful lookup of every row, all with different keys, prove
    // that the map holds exactly these rules.
    EXPECT_EQ(sizeof(expected) / sizeof(expected[0]), rules.size());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.ruleName);
        const auto it = rules.find(ruleKey(9, e.objectKey, e.ruleId));
        // Has to be fatal, because the next line dereferences the iterator.
        ASSERT_NE(rules.end(), it);
        const CRCTypeKey& key = *it->second;
        EXPECT_EQ(RC_SCOPE_GLOBAL, key.m_eScopeType);
        EXPECT_EQ(RC_STATUS_STK_BLACK_WHITE, key.m_eStatusType);
        EXPECT_EQ("全局", key.m_strObjectName);
        EXPECT_EQ(e.ruleName, key.m_strRuleName);
        if (e.code) {
            EXPECT_NE(std::string::npos, key.m_strDescription.find(e.code)) << key.m_strDescription;
        }
    }
    EXPECT_EQ(0u, rules.at(ruleKey(9, "268435456", -1))->m_strDescription.find("不限制卖出/平仓 "));

    // The same inter-bank lists as arguments: category 26 under object "-1".
    const auto config = configWithMarketLists();
    // The same lists give a different place depending on the way in: here they are category 26
    // under object "-1", while through the configuration they are category 9 under "32768". Code
    // that looks up an inter-bank rule must know which entry point filed it.
    const RCTypeMap direct = H::genRCTypeFromGlobalIBankBlackWhiteRC(
        config->m_ibankCategories, config->m_ibankList, config->m_ibankSecondList, {}, false, 0, {},
        config->m_ibankThirdList, {});
    ASSERT_EQ(1u, direct.count(globalId(26)));
    EXPECT_EQ(1u, direct.at(globalId(26)).count(ruleKey(26, "-1", -1)));
    EXPECT_EQ(1u, direct.at(globalId(26)).count(ruleKey(26, "-1", -3)));
    EXPECT_EQ(0u, direct.count(globalId(9)));

    // A configuration that exists but has no codes in any list gives an empty map, not a set of
    // placeholders.
    EXPECT_TRUE(H::genRCTypeFromGlobalBwRC(boost::make_shared<CGlobalRCConfig>(), {}, {}, {}).empty());
}

TEST(RCConfigDataHelperGlobal, WashTradeOnePerMarketOfTheFirstEight)
{
    // The stock setting alone is changed; the other markets keep what the constructor gives them,
    // and their descriptors carry the global object name.
    auto config = boost::make_shared<CGlobalRCConfig>();
    // Every check switched off: no description, so the descriptor is a placeholder.
    config->m_stkRatConfig.m_bNoReverseCheck = true;
    config->m_stkRatConfig.m_bAllowKnock = true;
    config->m_stkRatConfig.m_bReverseForbid = true;
    const RCTypeMap map = H::genRCTypeFromGlobalRatRC(config);
    ASSERT_EQ(1u, map.size());
    const auto& rules = map.at(globalId(10));
    // Pairs of object key and rule name, the same keys and names that the market lists use. Each
    // market has one wash-trade rule with id -1 in category 10.
    const std::pair<const char*, const char*> markets[] = {{"2", "期货"},    {"1", "证券"},      {"256", "北证/股转"},
                                                           {"128", "沪港通"}, {"16384", "深港通"}, {"1024", "期货期权"},
                                                           {"32", "股票期权"}, {"64", "外盘期货"}};
    ASSERT_EQ(8u, rules.size());
    for (const auto& m : markets) {
        SCOPED_TRACE(m.second);
        const auto it = rules.find(ruleKey(10, m.first, -1));
        ASSERT_NE(rules.end(), it);
        // Stock, key "1", is the switched-off market, so its object name is empty, which marks a
        // placeholder. The rule name is still filled in for it, as the next check shows.
        EXPECT_EQ(std::string("1") == m.first ? "" : "全局", it->second->m_strObjectName);
        EXPECT_EQ(m.second, it->second->m_strRuleName);
    }
}

TEST(RCConfigDataHelperGlobal, LimitsOfAnEmptyConfigurationArePlaceholders)
{
    const RCTypeMap map = H::genRCTypeFromGlobalRC(boost::make_shared<CGlobalRCConfig>(), {});
    // Price limits, asset rules and price-volume limits each leave a placeholder when nothing is
    // configured, so these categories are present even for an empty configuration.
    const int categories[] = {5, 12, 36};
    ASSERT_EQ(3u, map.size());
    for (int category : categories) {
        SCOPED_TRACE(category);
        // A map with just this category is built so that the helper checks and counts its
        // descriptors alone.
        const auto keys = allKeys(RCTypeMap{{globalId(category), map.at(globalId(category))}});
        ASSERT_EQ(1u, keys.size());
        EXPECT_EQ("-1", keys[0]->m_strObjectKey);
        EXPECT_EQ("", keys[0]->m_strObjectName);
    }
}

TEST(RCConfigDataHelperGlobal, LimitsAndPerProductRules)
{
    auto config = boost::make_shared<CGlobalRCConfig>();
    // Each of the three rule lists gets its own ids, 4, 5 and 6, so a rule filed under the wrong
    // category cannot be mistaken for a right one.
    config->m_vecOrderPriceLimits.resize(2);
    config->m_vecOrderPriceLimits[0].m_nRuleId = 4;
    config->m_vecOrderPriceLimits[0].m_strRuleName = "先";
    config->m_vecOrderPriceLimits[1].m_nRuleId = 4;  // equal keys: the later one stays
    config->m_vecOrderPriceLimits[1].m_strRuleName = "后";
    config->m_vecAssetsRules.resize(1);
    config->m_vecAssetsRules[0].m_nRuleId = 5;
    config->m_vecPriceVolumeLimits.resize(1);
    config->m_vecPriceVolumeLimits[0].m_nRuleId = 6;

    auto assets = boost::make_shared<CAssetsRC>();
    assets->m_nRuleId = 21;
    auto priceVolume = boost::make_shared<CTradePriceVolumnLimitInfo>();
    priceVolume->m_nRuleId = 31;
    // Every product entry carries both record classes and a null. The rule type must pick the
    // class it needs and pass over the rest: asset types take rule 21, type 309 takes rule 31.
    const CRCRecordList mixed = {priceVolume, boost::shared_ptr<IData>(), assets};
    // Ten rule types lead to asset rules. The loop gives them object ids 100 to 109, so each one
    // can be checked by its own key.
    const int assetTypes[] = {200, 202, 203, 204, 210, 213, 217, 221, 225, 229};
    int objectId = 100;
    for (int type : assetTypes) {
        CGlobalProductRC entry;
        entry.m_nObjectId = objectId++;
        entry.m_nRuleType = type;
        entry.m_vecRecords = mixed;
        config->m_vecProductRules.push_back(entry);
    }
    CGlobalProductRC other;
    other.m_nObjectId = 900;
    other.m_nRuleType = 201;
    other.m_vecRecords = mixed;
    // push_back copies the entry, so the same variable can be changed and added again without
    // touching what is already in the list.
    config->m_vecProductRules.push_back(other);
    other.m_nObjectId = 901;
    other.m_nRuleType = 309;
    config->m_vecProductRules.push_back(other);
    other.m_nObjectId = 902;
    other.m_vecRecords = {assets};  // no record of its class: the placeholder
    config->m_vecProductRules.push_back(other);

    const RCTypeMap map = H::genRCTypeFromGlobalRC(config, {});
    const auto& prices = map.at(globalId(5));
    // Two limits with id 4 were configured under the same object, so their rule keys are equal and
    // one entry remains.
    ASSERT_EQ(1u, prices.size());
    EXPECT_EQ("后", prices.at(ruleKey(5, "-1", 4))->m_strRuleName);
    EXPECT_EQ("全局", prices.at(ruleKey(5, "-1", 4))->m_strObjectName);

    const auto& assetRules = map.at(globalId(12));
    // One rule from the global list plus one for each of the ten product entries.
    EXPECT_EQ(1u + 10u, assetRules.size());
    EXPECT_EQ("全局联合产品", assetRules.at(ruleKey(12, "-1", 5))->m_strObjectName);
    for (int id = 100; id < 110; ++id) {
        const auto it = assetRules.find(ruleKey(12, std::to_string(id), 21));
        ASSERT_NE(assetRules.end(), it) << id;
        EXPECT_EQ("全局单个产品", it->second->m_strObjectName);
    }

    const auto& pvRules = map.at(globalId(36));
    // The three are the global rule 6, rule 31 of product 901, and the placeholder of product 902.
    ASSERT_EQ(3u, pvRules.size());
    // The name in this category has a space between its two characters, unlike the one checked for
    // price limits.
    EXPECT_EQ("全 局", pvRules.at(ruleKey(36, "-1", 6))->m_strObjectName);
    EXPECT_EQ("全局单个产品", pvRules.at(ruleKey(36, "901", 31))->m_strObjectName);
    // A placeholder is filed under rule id 0 and keeps the product's object id, so the product
    // stays visible although it has no usable record.
    const auto placeholder = pvRules.at(ruleKey(36, "902", 0));
    EXPECT_EQ("", placeholder->m_strObjectName);
    for (const auto& key : allKeys(map)) EXPECT_NE("900", key->m_strObjectKey) << "rule type 201 gives nothing";
}

// The flag is what makes a market count. The daily maximum is just a number that goes with it.
CStkNumericCompliance switchedOn(int dailyMax)
{
    CStkNumericCompliance c;
    c.m_bDailyLimit = true;
    c.m_nDailyMax = dailyMax;
    return c;
}

TEST(RCConfigDataHelperGlobal, ComplianceKeepsOnlyBrokerTypesSwitchedOn)
{
    auto none = boost::make_shared<CGlobalRCConfig>();
    none->m_nStkComplianceExtra = 5;  // an extra value alone switches nothing on
    EXPECT_TRUE(H::genRCTypeFromGlobalCompliance(none).empty());

    auto stock = boost::make_shared<CGlobalRCConfig>();
    stock->m_stkNumericCompliance = switchedOn(100);
    const auto stockKeys = allKeys(H::genRCTypeFromGlobalCompliance(stock));
    ASSERT_EQ(1u, stockKeys.size());
    // The rule id is the broker type here, 2 for stock, so one market can never replace another
    // under the shared object "-1".
    EXPECT_EQ(ruleKey(15, "-1", 2), stockKeys[0]->getKey());
    EXPECT_EQ("所有证券/信用账号日内委托次数限制", stockKeys[0]->m_strRuleName);
    EXPECT_EQ("全局", stockKeys[0]->m_strObjectName);
    // No extra value was configured for stock, and the descriptor then carries the largest int.
    EXPECT_EQ(2147483647, stockKeys[0]->m_nExtraValue);

    auto all = boost::make_shared<CGlobalRCConfig>();
    all->m_ftNumericCompliance = switchedOn(1);
    all->m_stkNumericCompliance = switchedOn(2);
    all->m_neeqNumericCompliance = switchedOn(3);
    all->m_shHkNumericCompliance = switchedOn(4);
    all->m_szHkNumericCompliance = switchedOn(5);
    all->m_stkOptionNumericCompliance = switchedOn(6);
    all->m_ftOptionNumericCompliance = switchedOn(7);
    all->m_outerFtNumericCompliance = switchedOn(8);
    // Foreign stock is switched on through a different flag than the eight markets above, so
    // either flag must be enough to keep a market.
    all->m_outerStkNumericCompliance.m_bStockLimit = true;
    all->m_nOuterStkComplianceExtra = 42;
    const RCTypeMap map = H::genRCTypeFromGlobalCompliance(all);
    ASSERT_EQ(1u, map.size());
    const auto& rules = map.at(globalId(15));
    // With the count of nine checked first, finding each of these nine different ids proves that
    // no other broker type is present.
    const int brokerTypes[] = {1, 2, 10, 7, 11, 6, 5, 1001, 1002};
    ASSERT_EQ(9u, rules.size());
    for (int type : brokerTypes) EXPECT_EQ(1u, rules.count(ruleKey(15, "-1", type))) << type;
    EXPECT_EQ("所有期货日内委托次数限制", rules.at(ruleKey(15, "-1", 1))->m_strRuleName);
    EXPECT_EQ(42, rules.at(ruleKey(15, "-1", 1002))->m_nExtraValue);
}

TEST(RCConfigDataHelperGlobal, CollectDropsPlaceholdersOnlyWhenAsked)
{
    Peer::RCTypeKeyList keys = {Peer::newPlaceholderRCTypeKey(RC_SCOPE_GLOBAL, RC_STATUS_ASSETS, std::string("-1")),
                                boost::shared_ptr<CRCTypeKey>()};
    // A constant id files everything under one scope, so the size of that scope shows what was
    // kept.
    const auto id = [](const boost::shared_ptr<CRCTypeKey>&) { return std::string("x"); };
    // The null is skipped and the placeholder stays, hence one entry. With the third argument true
    // the placeholder goes too, and no empty scope is left behind for it.
    EXPECT_EQ(1u, Peer::fileRCTypeKeys(keys, id).at("x").size());
    EXPECT_TRUE(Peer::fileRCTypeKeys(keys, id, true).empty());
}

TEST(RCConfigDataHelperGlobal, EmptyConfigurationGivesEmptyMaps)
{
    // A null configuration is not the same as an empty one: the limits entry point gives three
    // placeholders for an empty configuration but nothing at all for null.
    const boost::shared_ptr<CGlobalRCConfig> none;
    EXPECT_TRUE(H::genRCTypeFromGlobalBwRC(none, {}, {}, {}).empty());
    EXPECT_TRUE(H::genRCTypeFromGlobalRatRC(none).empty());
    EXPECT_TRUE(H::genRCTypeFromGlobalRC(none, {}).empty());
    EXPECT_TRUE(H::genRCTypeFromGlobalCompliance(none).empty());
}

TEST(RCConfigDataHelperGlobal, ThreadsOnSharedConfigurationsGetEqualMaps)
{
    auto config = configWithMarketLists();
    config->m_stkNumericCompliance = switchedOn(9);
    config->m_vecAssetsRules.resize(2);
    config->m_vecAssetsRules[1].m_nRuleId = 3;
    const Peer::NameByCode firstNames = {{"c1", "甲"}};
    // Captures by reference, so the configuration and the name table must outlive every run and
    // must not change once the threads start. Each run builds its own vector of maps, in a fixed
    // order so that they can be compared position by position.
    const auto runAll = [&] {
        std::vector<RCTypeMap> maps;
        maps.push_back(H::genRCTypeFromGlobalBwRC(config, {}, firstNames, {}));
        maps.push_back(H::genRCTypeFromGlobalRatRC(config));
        maps.push_back(H::genRCTypeFromGlobalRC(config, {}));
        maps.push_back(H::genRCTypeFromGlobalCompliance(config));
        maps.push_back(H::genRCTypeFromGlobalIBankBlackWhiteRC(config->m_ibankCategories, config->m_ibankList,
                                                               config->m_ibankSecondList, {}, true, 1, firstNames,
                                                               config->m_ibankThirdList, {}));
        return maps;
    };
    rctest::expectSameMapsOnThreads(runAll);
}

}  // namespace
}  // namespace qnservice
