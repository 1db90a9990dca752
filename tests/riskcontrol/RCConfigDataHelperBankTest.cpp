// Entry points of inter-bank accounts and institutions and of bank institutions.
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "record/AccountKeys.h"
#include "riskcontrol/RCConfigDataHelper.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

// Builds small account configurations in memory, passes them to the public generators of H and
// checks the returned maps down to the fields of the descriptors. A result is two maps deep: a
// scope object id leads to a rule map, whose keys join that id, the object key and the rule id.
// Tests that expect a single descriptor fetch it through onlyKey, which can return null, so they
// assert the pointer before reading it. No state is shared between tests, as interBankAccount
// makes a new account on every call.
typedef RCConfigDataHelper H;
const std::string& S = KEY_SPLITTER;

boost::shared_ptr<CAccountInfo> interBankAccount()
{
    auto a = boost::make_shared<CAccountInfo>();
    a->m_nBrokerType = 2;
    a->m_nPlatformId = 10001;
    a->m_strAccountID = "IB001";
    a->m_strSubAccount = "IB001-1";
    return a;
}

// The one descriptor of a result that holds exactly one.
boost::shared_ptr<CRCTypeKey> onlyKey(const RCTypeMap& map, const std::string& scopeObjectId)
{
    // The size test comes first because begin() of an empty map must not be dereferenced.
    // ADD_FAILURE does not leave the function, so a null pointer is returned and the caller has to
    // assert it.
    if (map.size() != 1 || map.begin()->first != scopeObjectId || map.begin()->second.size() != 1) {
        ADD_FAILURE() << "expected one descriptor under " << scopeObjectId;
        return boost::shared_ptr<CRCTypeKey>();
    }
    const auto& rule = *map.begin()->second.begin();
    // A rule is filed under the key that its descriptor computes; if the two differed, a lookup by
    // key such as rules.at() below would miss.
    EXPECT_EQ(rule.first, rule.second->getKey());
    return rule.second;
}

TEST(RCConfigDataHelperBank, InterBankAccountWithWhiteTradeCodes)
{
    auto config = boost::make_shared<CIBankRCConfigAccount>();
    config->m_accountInfo = interBankAccount();
    config->m_tradeList.m_vecWhiteCodes = {"190210.BANK"};
    const RCTypeMap map = H::genRCTypeFromIBankAccountRC(config, {}, {}, {});
    // The scope object id joins 3, the account key, the separator and 26. Institution results
    // start with 5 and the institution id instead.
    auto key = onlyKey(map, "3" + config->m_accountInfo->getKey() + S + "26");
    ASSERT_TRUE(key);
    EXPECT_EQ(RC_SCOPE_ACCOUNT, key->m_eScopeType);
    EXPECT_EQ(RC_STATUS_IBANK_BLACK_WHITE, key->m_eStatusType);
    EXPECT_EQ(config->m_accountInfo->getKey(), key->m_strObjectKey);
    EXPECT_EQ(accountDisplayID(config->m_accountInfo), key->m_strObjectName);
    EXPECT_EQ(-1, key->m_nRuleId);
    EXPECT_EQ("银行间-交易黑白名单", key->m_strRuleName);
    EXPECT_EQ("白名单: [190210.INTERBANK] ", key->m_strDescription);
}

TEST(RCConfigDataHelperBank, InterBankAccountWithoutAccount)
{
    auto config = boost::make_shared<CIBankRCConfigAccount>();
    config->m_bNoSellLimit = true;
    // With this value 不限制回售 follows the sell phrase in the text of rule -1.
    config->m_nOptions = 1;
    config->m_counterpartyList.m_vecBlackCodes = {"c1"};
    const RCTypeMap map = H::genRCTypeFromIBankAccountRC(config, {}, {{"c1", "甲"}}, {});
    ASSERT_EQ(1u, map.size());
    // Without an account the object key is empty: the id shrinks to 3, separator, 26, and the rule
    // keys below have two separators in a row around the empty key.
    const auto& rules = map.at("3" + S + "26");
    ASSERT_EQ(2u, rules.size());
    for (const auto& rule : rules) {
        EXPECT_EQ("", rule.second->m_strObjectKey);
        EXPECT_EQ("", rule.second->m_strObjectName);
    }
    EXPECT_EQ("不限制卖出/平仓 不限制回售 ", rules.at("3" + S + "26" + S + S + "-1")->m_strDescription);
    EXPECT_EQ("黑名单: [甲] ", rules.at("3" + S + "26" + S + S + "-3")->m_strDescription);
}

// Each name map names the codes of its own counterparty list only.
TEST(RCConfigDataHelperBank, CounterpartyNameMapsStayWithTheirLists)
{
    auto config = boost::make_shared<CIBankRCConfigAccount>();
    config->m_accountInfo = interBankAccount();
    // c2 has a name only in the second map, so it prints as an empty entry that sorts before 甲. If
    // the maps were merged, 乙 would appear instead.
    config->m_counterpartyList.m_vecBlackCodes = {"c1", "c2"};
    config->m_secondCounterpartyList.m_vecWhiteCodes = {"d1"};
    const RCConfigDataHelper::NameByCode first = {{"c1", "甲"}};
    const RCConfigDataHelper::NameByCode second = {{"c2", "乙"}, {"d1", "丁"}};

    const std::string institutionId = "INST9";
    const RCTypeMap byAccount = H::genRCTypeFromIBankAccountRC(config, {}, first, second);
    const RCTypeMap byInstitution = H::genRCTypeFromIBankInstitutionRC(institutionId, config, {}, first, second);
    auto accountKey = onlyKey(byAccount, "3" + config->m_accountInfo->getKey() + S + "26");
    // The institution id stands twice in this id, as scope object and as object key, although the
    // configuration holds an account.
    auto institutionKey = onlyKey(byInstitution, "5" + institutionId + S + institutionId + S + "26");
    ASSERT_TRUE(accountKey && institutionKey);
    EXPECT_EQ("黑名单: [,甲] 白名单: [丁] ", accountKey->m_strDescription);
    EXPECT_EQ(accountKey->m_strDescription, institutionKey->m_strDescription);
    EXPECT_EQ(-3, institutionKey->m_nRuleId);
    EXPECT_EQ(RC_SCOPE_INSTITUTION, institutionKey->m_eScopeType);
    EXPECT_EQ(institutionId, institutionKey->m_strObjectKey);
    EXPECT_EQ(institutionId, institutionKey->m_strObjectName);
}

TEST(RCConfigDataHelperBank, BankInstitution)
{
    auto config = boost::make_shared<CStkConfigAccount>();
    config->m_accountInfo = interBankAccount();
    config->m_bNoSellLimit = true;
    const RCTypeMap sellOnly = H::genRCTypeFromBankInstitutionRC("B1", config, {}, {});
    // Unlike the inter-bank institution, the object key here is the account's, and the institution
    // id becomes the object name.
    auto key = onlyKey(sellOnly, "5B1" + S + config->m_accountInfo->getKey() + S + "9");
    ASSERT_TRUE(key);
    EXPECT_EQ("不限制卖出/平仓 ", key->m_strDescription);
    EXPECT_EQ("银行", key->m_strRuleName);
    EXPECT_EQ(-1, key->m_nRuleId);
    EXPECT_EQ(RC_SCOPE_INSTITUTION, key->m_eScopeType);
    EXPECT_EQ(config->m_accountInfo->getKey(), key->m_strObjectKey);
    EXPECT_EQ("B1", key->m_strObjectName);

    // A code without a name is left out; nothing named and selling limited gives nothing.
    config->m_bNoSellLimit = false;
    config->m_codeList.m_vecBlackCodes = {"unnamed"};
    EXPECT_TRUE(H::genRCTypeFromBankInstitutionRC("B1", config, {}, {}).empty());
    // The list now holds both codes, which shows that a missing name drops its own code and not
    // the whole list.
    config->m_codeList.m_vecBlackCodes.push_back("named");
    key = onlyKey(H::genRCTypeFromBankInstitutionRC("B1", config, {{"named", "农商行"}}, {}),
                  "5B1" + S + config->m_accountInfo->getKey() + S + "9");
    ASSERT_TRUE(key);
    EXPECT_EQ("黑名单: [农商行] ", key->m_strDescription);
}

TEST(RCConfigDataHelperBank, NullOrEmptyConfigurationsGiveEmptyMaps)
{
    EXPECT_TRUE(H::genRCTypeFromIBankAccountRC(nullptr, {}, {}, {}).empty());
    EXPECT_TRUE(H::genRCTypeFromIBankInstitutionRC("I", nullptr, {}, {}, {}).empty());
    EXPECT_TRUE(H::genRCTypeFromBankInstitutionRC("I", nullptr, {}, {}).empty());
    // An existing configuration with nothing listed and selling limited gives the same empty map
    // as a null one. No account is set here either.
    EXPECT_TRUE(H::genRCTypeFromIBankAccountRC(boost::make_shared<CIBankRCConfigAccount>(), {}, {}, {}).empty());
    EXPECT_TRUE(H::genRCTypeFromBankInstitutionRC("I", boost::make_shared<CStkConfigAccount>(), {}, {}).empty());
}

}  // namespace
}  // namespace qnservice
