#pragma once
// Checks of the results of the scope entry points: their shape for whole comparisons (scope object id, then rule
// id, to object name, empty for a placeholder), equal maps, and equal maps from many threads at once.
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "riskcontrol/RCConfigDataHelper.h"
#include "support/Watchdog.h"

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

// Every descriptor of both maps under equal keys, field by field.
inline void expectSameMap(const RCTypeMap& expected, const RCTypeMap& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (auto e = expected.begin(), a = actual.begin(); e != expected.end(); ++e, ++a) {
        ASSERT_EQ(e->first, a->first);
        ASSERT_EQ(e->second.size(), a->second.size()) << e->first;
        for (auto er = e->second.begin(), ar = a->second.begin(); er != e->second.end(); ++er, ++ar) {
            ASSERT_EQ(er->first, ar->first);
            EXPECT_TRUE(er->second->isEqual(*ar->second)) << er->first;
        }
    }
}

// Runs the entry points of `runAll` (returning a vector of maps) on eight threads at once, fifty rounds each,
// and expects every thread's last maps to equal those of a run beforehand.
template <class RunAll>
void expectSameMapsOnThreads(const RunAll& runAll)
{
    const std::vector<RCTypeMap> expected = runAll();
    const int threadCount = 8;
    const int rounds = 50;
    std::vector<std::vector<RCTypeMap>> results(threadCount);
    std::vector<std::thread> threads;
    {
        test::CWatchdog watchdog(std::chrono::seconds(60));
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&, t] {
                for (int r = 0; r < rounds; ++r) results[t] = runAll();
            });
        }
        for (auto& thread : threads) thread.join();
    }
    for (const auto& maps : results) {
        ASSERT_EQ(expected.size(), maps.size());
        for (std::size_t i = 0; i < maps.size(); ++i) expectSameMap(expected[i], maps[i]);
    }
}

}  // namespace rctest
}  // namespace qnservice
