#pragma once
// Makers and look-ups shared by the tests of the account entry point.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "record/AccountKeys.h"
#include "records/SubAccountRecords.h"
#include "riskcontrol/RCConfigDataHelper.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace rcaccounttest {

typedef RCConfigDataHelper H;
const int kUnset = 2147483647;

inline boost::shared_ptr<CFtConfigAccount> accountConfig(int brokerType, const std::string& id = "8800123",
                                                         const std::string& subAccount = "")
{
    auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = brokerType;
    account->m_nPlatformId = 20001;
    account->m_strAccountID = id;
    account->m_strSubAccount = subAccount;
    auto config = boost::make_shared<CFtConfigAccount>();
    config->m_accountInfo = account;
    return config;
}

inline RCTypeMap rulesOf(const boost::shared_ptr<CFtConfigAccount>& config,
                         const H::CategoryInfoMap& categories = H::CategoryInfoMap(),
                         const H::NameByCode& names = H::NameByCode())
{
    return H::genRCTypeFromFtAccountRC(config, categories, names);
}

// "3" + account key + S + category.
inline std::string scopeIdOf(const boost::shared_ptr<CFtConfigAccount>& config, int category)
{
    return "3" + genAccountKey(config->m_accountInfo) + KEY_SPLITTER + std::to_string(category);
}

// The descriptors of one category, in rule-key order; each checked to sit under its own rule key.
inline std::vector<boost::shared_ptr<CRCTypeKey>> rulesAt(const RCTypeMap& map,
                                                          const boost::shared_ptr<CFtConfigAccount>& config,
                                                          int category)
{
    std::vector<boost::shared_ptr<CRCTypeKey>> out;
    auto scope = map.find(scopeIdOf(config, category));
    if (scope == map.end()) return out;
    for (const auto& rule : scope->second) {
        EXPECT_EQ(rule.first, rule.second->getKey());
        out.push_back(rule.second);
    }
    return out;
}

// The named descriptors of one category (placeholders left out).
inline std::vector<boost::shared_ptr<CRCTypeKey>> namedRulesAt(const RCTypeMap& map,
                                                               const boost::shared_ptr<CFtConfigAccount>& config,
                                                               int category)
{
    std::vector<boost::shared_ptr<CRCTypeKey>> out;
    for (const auto& key : rulesAt(map, config, category))
        if (!key->m_strObjectName.empty()) out.push_back(key);
    return out;
}

// The one descriptor of the category with that rule id; a failure when there is none.
inline boost::shared_ptr<CRCTypeKey> ruleAt(const RCTypeMap& map, const boost::shared_ptr<CFtConfigAccount>& config,
                                            int category, int ruleId)
{
    for (const auto& key : namedRulesAt(map, config, category))
        if (key->m_nRuleId == ruleId) return key;
    ADD_FAILURE() << "no rule " << ruleId << " of category " << category;
    return boost::make_shared<CRCTypeKey>();
}

// True when the category holds exactly one descriptor and that is the account's placeholder.
inline bool onlyPlaceholderAt(const RCTypeMap& map, const boost::shared_ptr<CFtConfigAccount>& config, int category)
{
    const auto keys = rulesAt(map, config, category);
    return keys.size() == 1 && keys[0]->m_strObjectName.empty() && keys[0]->m_eScopeType == RC_SCOPE_ACCOUNT &&
           keys[0]->m_strObjectKey == genAccountKey(config->m_accountInfo);
}

inline CAccountFreqItem freqItem(const std::string& key, int maxOrders, int interval, bool countCancels,
                                 int categoryId = 0)
{
    CAccountFreqItem item;
    item.m_strKey = key;
    item.m_bOn = true;
    item.m_nMaxOrders = maxOrders;
    item.m_nInterval = interval;
    item.m_bCountCancels = countCancels;
    item.m_nCategoryId = categoryId;
    return item;
}

}  // namespace rcaccounttest
}  // namespace qnservice
