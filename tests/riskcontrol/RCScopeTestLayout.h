#pragma once
// The shape of a scope entry point's result, for whole comparisons: scope object id, then rule id, to object
// name (empty for a placeholder). Each descriptor is checked to sit under its own rule key.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelper.h"

namespace qnservice {
namespace rctest {

typedef std::map<std::string, std::map<int, std::string>> CRCLayout;

inline CRCLayout layoutOf(const RCTypeMap& map)
{
    CRCLayout layout;
    for (const auto& scope : map) {
        for (const auto& rule : scope.second) {
            EXPECT_TRUE(rule.second);
            if (!rule.second) continue;
            EXPECT_EQ(rule.first, rule.second->getKey());
            layout[scope.first][rule.second->m_nRuleId] = rule.second->m_strObjectName;
        }
    }
    return layout;
}

// The descriptor of a rule id under a scope object id; a test failure and null when there is none.
inline boost::shared_ptr<CRCTypeKey> ruleAt(const RCTypeMap& map, const std::string& scopeObjectId, int ruleId)
{
    const auto scope = map.find(scopeObjectId);
    if (scope != map.end())
        for (const auto& rule : scope->second)
            if (rule.second && rule.second->m_nRuleId == ruleId) return rule.second;
    ADD_FAILURE() << "no rule " << ruleId << " under " << scopeObjectId;
    return boost::shared_ptr<CRCTypeKey>();
}

}  // namespace rctest
}  // namespace qnservice
