// Hedge groups of conditional-hedge commands: the group search on both membership paths, the rounds of a group,
// the per-group settings, the status tests and the per-group leg statistics.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "command/CondHedgeGroups.h"
#include "records/AccountInfo.h"
#include "records/CommandRecords.h"
#include "support/CapturingAppender.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using namespace cond_hedge;

const int kInfo = 20000;

CAccountInfoPtr account(const std::string& id)
{
    CAccountInfoPtr info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = 2;
    info->m_nPlatformId = 10;
    info->m_strAccountID = id;
    return info;
}

CCodeOrderParam leg(const CAccountInfoPtr& owner, const std::string& code, int64_t volume = 1, int operation = 0)
{
    CCodeOrderParam param;
    param.m_accountInfo = owner;
    param.m_nParamKey = 49;
    param.m_nOperationType = operation;
    param.m_instrument.m_strExchangeID = "SHFE";
    param.m_instrument.m_strInstrumentID = code;
    param.m_nVolume = volume;
    return param;
}

CCodeOrderParam groupLeg(const CAccountInfoPtr& owner, const std::string& code, int groupId, int groupCount,
                         int64_t volume = 1)
{
    CCodeOrderParam param = leg(owner, code, volume);
    EXPECT_TRUE(CCondHedgeHelper::setGroupIdAndCount(param.m_extraParams, groupId, groupCount));
    return param;
}

// A command with the given legs; with hedge parameters (fk_2006) when `param` is given.
COrderCommandPtr command(int id, const std::vector<CCodeOrderParam>& legs, const CCondHedgeParam* param = nullptr)
{
    COrderCommandPtr cmd = boost::make_shared<COrderCommand>();
    cmd->m_nCommandId = id;
    cmd->m_vecOrderParams = legs;
    if (param) {
        EXPECT_TRUE(CCondHedgeHelper::setCondHedgeParam(cmd->m_params, *param));
    }
    return cmd;
}

std::vector<int> idsOf(const COrderCommandMap& members)
{
    std::vector<int> ids;
    for (const auto& member : members) {
        EXPECT_EQ(member.first, member.second->m_nCommandId);
        ids.push_back(member.first);
    }
    return ids;
}

class CondHedgeGroupTest : public ::testing::Test {
protected:
    CondHedgeGroupTest() : capture(g_QNStdLogger) {}

    // Runs the search with out values that are not the reset ones, so the reset shows.
    bool search(const COrderCommandPtr& cmd, const COrderCommandList& received)
    {
        members = {{99, command(99, {})}};
        groupId = -5;
        return parseCondHedgeGroup(cmd, received, members, groupId);
    }

    std::vector<std::string> infoLines() const { return capture.messagesAt(kInfo); }

    const CAccountInfoPtr a = account("A");
    const CAccountInfoPtr b = account("B");
    const CAccountInfoPtr c = account("C");
    const CCondHedgeParam param;
    test::CLogCapture capture;
    COrderCommandMap members;
    int groupId = 0;
};

TEST_F(CondHedgeGroupTest, NoCommandOrNoHedgeParamsFails)
{
    EXPECT_FALSE(search(COrderCommandPtr(), {command(1, {}, &param)}));
    EXPECT_EQ(kNoHedgeGroup, groupId);
    EXPECT_TRUE(members.empty());

    EXPECT_FALSE(search(command(5, {groupLeg(a, "cu", 7, 1)}), {command(5, {groupLeg(a, "cu", 7, 1)})}));
    EXPECT_EQ(kNoHedgeGroup, groupId);
    EXPECT_TRUE(members.empty());

    EXPECT_EQ((std::vector<std::string>{"[condhedge] [cmd|?] parse param failed",
                                        "[condhedge] [cmd|5] parse param failed 0"}),
              infoLines());
}

TEST_F(CondHedgeGroupTest, GroupFieldsCountLegsOfTheGroupOverAllReceivedCommands)
{
    const COrderCommandPtr own = command(1, {groupLeg(a, "cu", 7, 3)}, &param);
    const COrderCommandPtr other = command(2, {groupLeg(b, "al", 7, 3)});
    const COrderCommandPtr outsider = command(3, {groupLeg(c, "zn", 8, 1)});  // a leg of another group only

    // Two of the three legs: short, with the members found so far left in the map.
    EXPECT_FALSE(search(own, {own, COrderCommandPtr(), outsider, other}));
    EXPECT_EQ(7, groupId);
    EXPECT_EQ((std::vector<int>{1, 2}), idsOf(members));
    EXPECT_EQ((std::vector<std::string>{"[condhedge] [cmd|1] hedgegroup[7] groupcount[3] nowcount[2] "}),
              infoLines());

    // The other command brings two legs of the group: reached. A command of the same id later in the list
    // takes the earlier one's place.
    capture.appender().clear();
    const COrderCommandPtr twoLegs = command(2, {groupLeg(b, "al", 7, 3), groupLeg(b, "ni", 7, 3)});
    EXPECT_TRUE(search(own, {own, other, outsider, twoLegs}));
    EXPECT_EQ(7, groupId);
    EXPECT_EQ((std::vector<int>{1, 2}), idsOf(members));
    EXPECT_EQ(twoLegs, members[2]);
    EXPECT_TRUE(infoLines().empty());

    // More legs than the count still succeed; the command itself need not be among the received ones.
    EXPECT_TRUE(search(own, {twoLegs, command(4, {groupLeg(c, "zn", 7, 3)})}));
    EXPECT_EQ((std::vector<int>{2, 4}), idsOf(members));
}

TEST_F(CondHedgeGroupTest, GroupFieldsFailOnAReceivedLegWithoutThem)
{
    const COrderCommandPtr own = command(1, {groupLeg(a, "cu", 7, 1)}, &param);
    CCodeOrderParam idOnly = leg(c, "zn");  // fk_2014 without fk_2015, and of no group of interest
    EXPECT_TRUE(CCondHedgeHelper::setGroupIdAndCount(idOnly.m_extraParams, 8, 1));
    idOnly.m_extraParams = idOnly.m_extraParams.removeField("fk_2015");

    for (const CCodeOrderParam& bad : {idOnly, leg(c, "zn")}) {
        capture.appender().clear();
        EXPECT_FALSE(search(own, {own, command(4, {groupLeg(c, "pb", 8, 1), bad})}));
        EXPECT_EQ(7, groupId);
        EXPECT_EQ((std::vector<int>{1}), idsOf(members));
        EXPECT_EQ((std::vector<std::string>{"[condhedge] [cmd|1] [cmd|4] group key error "}), infoLines());
    }
}

class CondHedgeMemberKeyTest : public CondHedgeGroupTest {
protected:
    // The command 1 of account A, with the member keys; its first leg has only a group id, so the keys count.
    COrderCommandPtr own(const CCondHedgeGroupKeys& keys)
    {
        CCondHedgeParam withKeys;
        withKeys.m_groupMemberKeys = keys;
        CCodeOrderParam first = leg(a, "cu");
        EXPECT_TRUE(CCondHedgeHelper::setGroupIdAndCount(first.m_extraParams, 7, 1));
        first.m_extraParams = first.m_extraParams.removeField("fk_2015");
        return command(1, {first}, &withKeys);
    }

    const std::string keyA = a->getKey();
    const std::string keyB = b->getKey();
    const std::string keyC = c->getKey();
    const std::string keyD = account("D")->getKey();
};

TEST_F(CondHedgeMemberKeyTest, TheLastGroupHoldingTheOwnKeyWins)
{
    // Group 9 does not hold the own key: its member D, never received, is not looked up.
    const COrderCommandPtr cmd = own({{2, {keyA, keyB}}, {5, {keyC, keyA}}, {9, {keyD}}});
    const COrderCommandList received = {
        COrderCommandPtr(), command(3, {leg(c, "zn")}), command(2, {leg(b, "al")}), cmd,
        command(4, {leg(CAccountInfoPtr(), "ni")}),  // a leg without account brings no key
    };
    EXPECT_TRUE(search(cmd, received));
    EXPECT_EQ(5, groupId);
    EXPECT_EQ((std::vector<int>{1, 3}), idsOf(members));
    EXPECT_TRUE(infoLines().empty());
}

TEST_F(CondHedgeMemberKeyTest, TheFirstCommandOfAnAccountStandsForIt)
{
    const COrderCommandPtr cmd = own({{2, {keyA, keyB}}});
    const COrderCommandPtr firstOfB = command(6, {leg(c, "zn"), leg(b, "al")});
    EXPECT_TRUE(search(cmd, {firstOfB, command(2, {leg(b, "al")}), cmd}));
    EXPECT_EQ(2, groupId);
    EXPECT_EQ((std::vector<int>{1, 6}), idsOf(members));
    EXPECT_EQ(firstOfB, members[6]);

    // The own key is that of the received command of the same id, not of the command given.
    const COrderCommandPtr receivedAsB = command(1, {leg(b, "al")});
    EXPECT_TRUE(search(cmd, {receivedAsB, command(3, {leg(a, "cu")})}));
    EXPECT_EQ(2, groupId);
    EXPECT_EQ((std::vector<int>{1, 3}), idsOf(members));
    EXPECT_EQ(receivedAsB, members[1]);
}

TEST_F(CondHedgeMemberKeyTest, AMemberNotReceivedFails)
{
    const COrderCommandPtr cmd = own({{2, {keyA, keyD}}});
    EXPECT_FALSE(search(cmd, {cmd, command(2, {leg(b, "al")})}));
    EXPECT_EQ(2, groupId);  // the command's own entry came first
    EXPECT_TRUE(members.empty());
    EXPECT_EQ((std::vector<std::string>{"[condhedge] [cmd|1] cmd for [" + keyD + "] not received "}), infoLines());
}

TEST_F(CondHedgeMemberKeyTest, TheCommandItselfNotReceivedFindsNoGroup)
{
    const COrderCommandPtr cmd = own({{2, {keyA, keyB}}, {5, {keyB}}});
    EXPECT_TRUE(search(cmd, {command(2, {leg(b, "al")})}));
    EXPECT_EQ(kNoHedgeGroup, groupId);
    EXPECT_TRUE(members.empty());

    // No legs at all: the member keys are used, and nothing holds an empty own key.
    CCondHedgeParam withKeys;
    withKeys.m_groupMemberKeys = {{2, {keyA}}};
    const COrderCommandPtr noLegs = command(1, {}, &withKeys);
    EXPECT_TRUE(search(noLegs, {noLegs, command(2, {leg(a, "al")})}));
    EXPECT_EQ(kNoHedgeGroup, groupId);
    EXPECT_TRUE(members.empty());
    EXPECT_TRUE(infoLines().empty());
}

// ---- Rounds --------------------------------------------------------------------------------------------------

TEST_F(CondHedgeGroupTest, RoundsAreTheCountingVolumeOverTheNumberPerRound)
{
    const int64_t kInt64Max = std::numeric_limits<int64_t>::max();
    const int64_t kInt64Min = std::numeric_limits<int64_t>::min();
    struct {
        int64_t volume;
        int numPerRound;
        int rounds;
    } cases[] = {
        {10, 3, 4}, {9, 3, 3}, {10, 0, 1}, {10, -4, 1}, {1, 3, 1}, {0, 3, 1}, {0, 1, 0}, {10, 1, 10},
        {10, 2147483647, 1}, {-5, 2, -2},
        // A count beyond the int range saturates.
        {INT_MAX, 1, INT_MAX}, {int64_t{INT_MAX} + 1, 1, INT_MAX}, {int64_t{1} << 32, 1, INT_MAX},
        {(int64_t{1} << 32) + 1, 1, INT_MAX}, {kInt64Max, 1, INT_MAX}, {kInt64Max, 2, INT_MAX},
        {kInt64Max, 0, INT_MAX},  // even the largest number per round leaves more rounds than an int holds
        {int64_t{INT_MAX} * 3, 3, INT_MAX}, {int64_t{INT_MAX} * 3 + 1, 3, INT_MAX}, {INT_MIN, 1, INT_MIN},
        {int64_t{INT_MIN} - 1, 1, INT_MIN}, {kInt64Min, 1, INT_MIN}, {kInt64Min, 2, INT_MIN},
    };
    for (const auto& c : cases) {
        CCondHedgeParam rounds;
        rounds.m_nNumPerRound = c.numPerRound;
        const COrderCommandPtr cmd = command(1, {groupLeg(a, "cu", 7, 1, c.volume)}, &rounds);
        EXPECT_EQ(c.rounds, parseTotalRound({cmd}, cmd, rounds)) << c.volume << " / " << c.numPerRound;
    }
}

TEST_F(CondHedgeGroupTest, TheActiveLegCountsTheRounds)
{
    CCondHedgeParam rounds;
    rounds.m_nNumPerRound = 4;
    const COrderCommandPtr cmd = command(5, {groupLeg(a, "cu", 7, 4, 8)}, &rounds);
    const COrderCommandPtr low = command(2, {groupLeg(b, "al", 7, 4, 40), groupLeg(b, "zn", 7, 4, 12)});
    const COrderCommandPtr high = command(9, {groupLeg(c, "zn", 7, 4, 20)});
    const COrderCommandList received = {cmd, high, low};

    // No key, or a key of no leg: the first leg of the lowest command id.
    EXPECT_EQ(10, parseTotalRound(received, cmd, rounds));
    rounds.m_strActiveKey = "nothing";
    EXPECT_EQ(10, parseTotalRound(received, cmd, rounds));

    // The key has no account: legs of several accounts match it, and the last one walked wins.
    rounds.m_strActiveKey = getLegKey(leg(CAccountInfoPtr(), "zn"));
    EXPECT_EQ(5, parseTotalRound(received, cmd, rounds));
    rounds.m_strActiveKey = getLegKey(leg(CAccountInfoPtr(), "cu"));
    EXPECT_EQ(2, parseTotalRound(received, cmd, rounds));

    // The group's entries of fk_2012 and fk_2013 take the place of the param's own values.
    ASSERT_TRUE(CCondHedgeHelper::setGroupActiveKeys(rounds.m_params, {{6, "x"}, {7, getLegKey(leg(a, "al"))}}));
    ASSERT_TRUE(CCondHedgeHelper::setGroupNumPerRound(rounds.m_params, {{7, 3}}));
    EXPECT_EQ(14, parseTotalRound(received, cmd, rounds));
    ASSERT_TRUE(CCondHedgeHelper::setGroupNumPerRound(rounds.m_params, {{7, 0}}));
    EXPECT_EQ(1, parseTotalRound(received, cmd, rounds));
    ASSERT_TRUE(CCondHedgeHelper::setGroupNumPerRound(rounds.m_params, {{8, 1}}));
    EXPECT_EQ(10, parseTotalRound(received, cmd, rounds));
    EXPECT_TRUE(infoLines().empty());
}

TEST_F(CondHedgeGroupTest, NoRoundsWithoutAGroup)
{
    const COrderCommandPtr cmd = command(3, {groupLeg(a, "cu", 7, 2, 10)}, &param);
    EXPECT_EQ(0, parseTotalRound({cmd}, COrderCommandPtr(), param));
    EXPECT_EQ(0, parseTotalRound({}, cmd, param));
    EXPECT_TRUE(infoLines().empty());

    EXPECT_EQ(0, parseTotalRound({cmd}, cmd, param));  // one of two legs received
    EXPECT_EQ((std::vector<std::string>{"[condhedge] [cmd|3] hedgegroup[7] groupcount[2] nowcount[1] ",
                                        "[condhedge] [cmd|3] parse cond group failed"}),
              infoLines());

    // Member keys that name no group of the command: a group without commands has no rounds.
    capture.appender().clear();
    const COrderCommandPtr ungrouped = command(4, {leg(a, "cu", 10)}, &param);
    EXPECT_EQ(0, parseTotalRound({ungrouped}, ungrouped, param));
    EXPECT_TRUE(infoLines().empty());
}

TEST(CondHedgeRoundSettingsTest, TheGroupsEntriesReplaceTheParamsValues)
{
    CCondHedgeParam param;
    param.m_strActiveKey = "own";
    param.m_nNumPerRound = 5;
    EXPECT_TRUE(fixActiveKeyAndRoundNum(param, 3));  // no fields
    EXPECT_EQ("own", param.m_strActiveKey);
    EXPECT_EQ(5, param.m_nNumPerRound);

    ASSERT_TRUE(CCondHedgeHelper::setGroupActiveKeys(param.m_params, {{3, "three"}, {4, "four"}}));
    ASSERT_TRUE(CCondHedgeHelper::setGroupNumPerRound(param.m_params, {{4, 40}}));
    EXPECT_TRUE(fixActiveKeyAndRoundNum(param, 3));  // a key entry only
    EXPECT_EQ("three", param.m_strActiveKey);
    EXPECT_EQ(5, param.m_nNumPerRound);
    EXPECT_TRUE(fixActiveKeyAndRoundNum(param, 4));
    EXPECT_EQ("four", param.m_strActiveKey);
    EXPECT_EQ(40, param.m_nNumPerRound);
    EXPECT_TRUE(fixActiveKeyAndRoundNum(param, 9));
    EXPECT_EQ("four", param.m_strActiveKey);
    EXPECT_EQ(40, param.m_nNumPerRound);
}

// ---- Status tests and leg statistics -------------------------------------------------------------------------

TEST(CondHedgeStatusTest, CompleteAndException)
{
    struct {
        int status;
        bool complete;
        bool exception;
    } cases[] = {
        {0, false, false}, {1, true, true},  {2, false, false},   {3, true, true},     {4, true, false},
        {5, true, true},   {6, false, false}, {7, true, true},    {8, false, false},   {202, true, true},
        {201, false, false}, {-1, false, false},
    };
    for (const auto& c : cases) {
        const auto status = static_cast<EOrderCommandStatus>(c.status);
        EXPECT_EQ(c.complete, isCommandComplete(status)) << c.status;
        EXPECT_EQ(c.exception, isCommandException(status)) << c.status;
    }
}

TEST(CondHedgeStatTest, BinaryKeysNameTheSide)
{
    const CAccountInfoPtr owner = account("A");
    const CCodeOrderParam buy = leg(owner, "cu", 1, 0);   // opening long buys
    const CCodeOrderParam sell = leg(owner, "cu", 1, 1);  // opening short sells
    const CStockInfo& instrument = buy.m_instrument;
    EXPECT_EQ(CCodeOrderParam::genKey(owner, 49, 18, instrument), getBinaryKey(buy, false));
    EXPECT_EQ(CCodeOrderParam::genKey(owner, 49, 19, instrument), getBinaryKey(buy, true));
    EXPECT_EQ(CCodeOrderParam::genKey(owner, 49, 19, instrument), getBinaryKey(sell, false));
    EXPECT_EQ(CCodeOrderParam::genKey(owner, 49, 18, instrument), getBinaryKey(sell, true));
    EXPECT_EQ(CCodeOrderParam::genKey(CAccountInfoPtr(), 49, 0, instrument), getLegKey(buy));
}

TEST(CondHedgeStatTest, AddedStatsAreFoundByGroupAndSide)
{
    const CAccountInfoPtr owner = account("A");
    CCodeOrderParam buy = leg(owner, "cu", 30, 0);
    const CCodeOrderParam sameSide = leg(owner, "cu", 99, 20);  // another buying operation
    const CCodeOrderParam sell = leg(owner, "cu", 30, 1);

    CCondHedgeStat stats;
    EXPECT_EQ(nullptr, stats.getParamStat(2, buy));
    COrderParamStat* added = stats.addParamStat(2, buy);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(30, added->m_nVolume);
    added->m_nValue1 = 7;  // the host's own figures stay when the volume is set again

    EXPECT_EQ(added, stats.getParamStat(2, buy, true));
    EXPECT_EQ(added, stats.getParamStat(2, sameSide));
    EXPECT_EQ(nullptr, stats.getParamStat(2, sell));
    EXPECT_EQ(nullptr, stats.getParamStat(3, buy));
    EXPECT_EQ(1u, stats.m_groupStats.size());  // lookups insert nothing
    EXPECT_EQ(1u, stats.m_groupStats[2].size());

    buy.m_nVolume = 45;
    EXPECT_EQ(added, stats.addParamStat(2, buy));
    EXPECT_EQ(45, added->m_nVolume);
    EXPECT_EQ(7, added->m_nValue1);

    const CCondHedgeStat copy = stats;
    const COrderParamStat* copied = copy.getParamStat(2, buy);
    ASSERT_NE(nullptr, copied);
    EXPECT_NE(added, copied);
    EXPECT_EQ(45, copied->m_nVolume);
    EXPECT_EQ(7, copied->m_nValue1);
}

}  // namespace
}  // namespace qnservice
