/*
 * Finds which received commands form a hedge group with a given command, counts the rounds the
 * group runs, and keeps leg volumes per group. parseCondHedgeGroup takes one of two ways to
 * collect members, depending on whether the command's first leg carries group fields.
 * parseTotalRound builds on its result, applies the group's own settings and derives the rounds
 * from a single leg's volume. The statistics are separate: they are stored and looked up under a
 * key that reduces each operation to buy or sell.
 */
#include "command/CondHedgeGroups.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "record/NumberHelper.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace cond_hedge {

namespace {

const int kOperationBinaryBuy = 18;
const int kOperationBinarySell = 19;
// As divisor it gives one round for volumes 1 to 2147483647, since (volume - 1) / 2147483647 is
// then 0.
const int kOneRoundForAnyVolume = 2147483647;

// The group id and count of a leg, from its parameter document; true only when both are present.
bool readLegGroup(const CCodeOrderParam& leg, int& groupId, int& groupCount)
{
    return CCondHedgeHelper::getGroupIdAndCount(leg.m_extraParams, groupId, groupCount);
}

// Membership by the group fields of the legs: every received command with a leg in the group counts its legs
// there, and the group is whole once the group count of legs has arrived.
bool collectByGroupFields(const COrderCommand& command, const COrderCommandList& received, int groupId,
                          int groupCount, COrderCommandMap& members)
{
    // Counts legs, not commands: a command with two legs in the group adds 2.
    int seen = 0;
    for (const COrderCommandPtr& other : received) {
        if (!other) {
            continue;
        }
        bool member = false;
        for (const CCodeOrderParam& leg : other->m_vecOrderParams) {
            int legGroup = kNoHedgeGroup;
            int legCount = 0;
            // One leg without both fields ends the search, even in a command of another group.
            // members may already hold earlier finds, so a caller must go by the result.
            if (!readLegGroup(leg, legGroup, legCount)) {
                QN_LOG_FMT(QN_LOG_INFO, "[condhedge] [cmd|{}] [cmd|{}] group key error ", command.m_nCommandId,
                           other->m_nCommandId);
                return false;
            }
            if (legGroup == groupId) {
                ++seen;
                member = true;
            }
        }
        if (member) {
            members[other->m_nCommandId] = other;
        }
    }
    if (groupCount <= seen) {
        return true;
    }
    QN_LOG_BF(QN_LOG_INFO, "[condhedge] [cmd|%1%] hedgegroup[%2%] groupcount[%3%] nowcount[%4%] ",
              command.m_nCommandId, groupId, groupCount, seen);
    return false;
}

// Membership by the account keys the hedge parameters list per group: the group with the highest id whose list
// holds the command's own account key, whole once every listed account has brought a received command.
bool collectByMemberKeys(const COrderCommand& command, const CCondHedgeParam& param,
                         const COrderCommandList& received, COrderCommandMap& members, int& groupId)
{
    // The first command to bring an account key stands for that account.
    std::map<std::string, COrderCommandPtr> byAccount;
    std::string ownKey;
    for (const COrderCommandPtr& other : received) {
        if (!other) {
            continue;
        }
        for (const CCodeOrderParam& leg : other->m_vecOrderParams) {
            if (!leg.m_accountInfo) {
                continue;
            }
            const std::string key = leg.m_accountInfo->getKey();
            byAccount.emplace(key, other);
            // The own key comes from the command's entry in received, not from the argument. If
            // the command is not in the list, the key stays empty.
            if (ownKey.empty() && other->m_nCommandId == command.m_nCommandId) {
                ownKey = key;
            }
        }
    }

    // Clears whatever the leg read in parseCondHedgeGroup may have left in the shared output.
    groupId = kNoHedgeGroup;
    std::map<int, COrderCommandMap> groups;
    for (const auto& group : param.m_groupMemberKeys) {
        const std::vector<std::string>& keys = group.second;
        // Groups that do not list the own account are passed over, so their missing commands
        // cannot fail this one.
        if (std::find(keys.begin(), keys.end(), ownKey) == keys.end()) {
            continue;
        }
        COrderCommandMap& found = groups[group.first];
        for (const std::string& key : keys) {
            const auto account = byAccount.find(key);
            if (account == byAccount.end()) {
                QN_LOG_BF(QN_LOG_INFO, "[condhedge] [cmd|%1%] cmd for [%2%] not received ", command.m_nCommandId,
                          key);
                return false;
            }
            found[account->second->m_nCommandId] = account->second;
            // The id is set only when the command itself stands for a listed account; a later
            // matching group replaces an earlier one.
            if (account->second->m_nCommandId == command.m_nCommandId) {
                groupId = group.first;
            }
        }
    }

    // Finding no group is not a failure here: members stays empty and the result is still true.
    // parseTotalRound copes by returning 0 when there is no leg to count.
    const auto result = groups.find(groupId);
    if (groupId != kNoHedgeGroup && result != groups.end()) {
        members = result->second;
    }
    return true;
}

// The group's entries of the active leg key (fk_2012) and number per round (fk_2013), over the param's own.
void applyGroupSettings(const CCondHedgeParam& param, int groupId, std::string& activeKey, int& numPerRound)
{
    std::map<int, std::string> activeKeys;
    if (CCondHedgeHelper::getGroupActiveKeys(param.m_params, activeKeys)) {
        const auto entry = activeKeys.find(groupId);
        if (entry != activeKeys.end()) {
            activeKey = entry->second;
        }
    }
    std::map<int, int> numbers;
    if (CCondHedgeHelper::getGroupNumPerRound(param.m_params, numbers)) {
        const auto entry = numbers.find(groupId);
        if (entry != numbers.end()) {
            numPerRound = entry->second;
        }
    }
}

}  // namespace

bool parseCondHedgeGroup(const COrderCommandPtr& command, const COrderCommandList& received,
                         COrderCommandMap& members, int& groupId)
{
    // Outputs are reset before the first exit, so a failed call cannot leave the members of an
    // earlier one.
    groupId = kNoHedgeGroup;
    members.clear();
    if (!command) {
        QN_LOG_FMT(QN_LOG_INFO, "[condhedge] [cmd|?] parse param failed");
        return false;
    }
    CCondHedgeParam param;
    // The hedge parameters must parse even for a command with group fields, although that branch
    // does not use them.
    if (!CCondHedgeHelper::getCondHedgeParam(command->m_params, param)) {
        QN_LOG_FMT(QN_LOG_INFO, "[condhedge] [cmd|{}] parse param failed 0", command->m_nCommandId);
        return false;
    }
    int groupCount = 0;
    const bool hasGroupFields =
        !command->m_vecOrderParams.empty() && readLegGroup(command->m_vecOrderParams.front(), groupId, groupCount);
    if (hasGroupFields) {
        return collectByGroupFields(*command, received, groupId, groupCount, members);
    }
    return collectByMemberKeys(*command, param, received, members, groupId);
}

int parseTotalRound(const COrderCommandList& received, const COrderCommandPtr& command,
                    const CCondHedgeParam& param)
{
    if (!command || received.empty()) {
        return 0;
    }
    COrderCommandMap members;
    int groupId = kNoHedgeGroup;
    if (!parseCondHedgeGroup(command, received, members, groupId)) {
        QN_LOG_FMT(QN_LOG_INFO, "[condhedge] [cmd|{}] parse cond group failed", command->m_nCommandId);
        return 0;
    }

    // Works on copies, since the group's entries must not alter the caller's param.
    std::string activeKey = param.m_strActiveKey;
    int numPerRound = param.m_nNumPerRound;
    applyGroupSettings(param, groupId, activeKey, numPerRound);
    // Also keeps the divisor below from being 0 or negative.
    if (numPerRound < 1) {
        numPerRound = kOneRoundForAnyVolume;
    }

    // Both pointers refer to legs inside the commands that members keeps alive, so they stay valid
    // to the end of the function.
    const CCodeOrderParam* first = nullptr;
    const CCodeOrderParam* matched = nullptr;
    for (const auto& member : members) {
        for (const CCodeOrderParam& leg : member.second->m_vecOrderParams) {
            if (!first) {
                first = &leg;
            }
            // The last matching leg wins. getLegKey leaves out the account, so the active key can
            // match legs of different accounts.
            if (!activeKey.empty() && getLegKey(leg) == activeKey) {
                matched = &leg;
            }
        }
    }
    // An active key that is empty or matches no leg falls back to the first leg visited.
    const CCodeOrderParam* counting = matched ? matched : first;
    if (!counting) {
        return 0;
    }
    // (volume - 1) / n + 1 truncating toward zero, so a volume of 0 counts one round unless n is 1. The lowest
    // volume cannot overflow the subtraction in 64 bits when handled apart. A count beyond the int range
    // saturates instead of wrapping.
    const int64_t volume = counting->m_nVolume;
    // With 300 per round, volume 900 gives 899 / 300 + 1 = 3 and 901 gives 4, so a partial round
    // counts as a full one.
    const int64_t rounds = volume == std::numeric_limits<int64_t>::min()
                               ? volume / numPerRound + 1
                               : (volume - 1) / numPerRound + 1;
    return clampToInt(rounds);
}

// Writes the group's settings into param itself. The aliasing is harmless because
// applyGroupSettings reads only m_params. The result is true even when the group has no entries.
bool fixActiveKeyAndRoundNum(CCondHedgeParam& param, int groupId)
{
    applyGroupSettings(param, groupId, param.m_strActiveKey, param.m_nNumPerRound);
    return true;
}

// Status 3 counts as complete here whatever DataHelper answers for it.
bool isCommandComplete(EOrderCommandStatus status)
{
    return DataHelper::isCommandCompleted(status) || static_cast<int>(status) == 3;
}

// Complete in any way other than status 4; status 3 is therefore an exception.
bool isCommandException(EOrderCommandStatus status)
{
    return static_cast<int>(status) != 4 && isCommandComplete(status);
}

std::string getLegKey(const CCodeOrderParam& leg)
{
    return CCodeOrderParam::genKey(boost::shared_ptr<CAccountInfo>(), leg.m_nParamKey, leg.m_nOperationType,
                                   leg.m_instrument);
}

std::string getBinaryKey(const CCodeOrderParam& leg, bool reverse)
{
    // The inequality acts as an exclusive or: a buy leg gives 18, or 19 with reverse set. Any
    // operation isBuyOpt does not accept counts as a sell.
    const int side = isBuyOpt(leg.m_nOperationType) != reverse ? kOperationBinaryBuy : kOperationBinarySell;
    return CCodeOrderParam::genKey(leg.m_accountInfo, leg.m_nParamKey, side, leg.m_instrument);
}

COrderParamStat* CCondHedgeStat::addParamStat(int groupId, const CCodeOrderParam& leg)
{
    // Creates the group and the entry when absent. Legs of one group with the same binary key
    // share an entry, and the latest volume replaces the earlier one.
    COrderParamStat& stat = m_groupStats[groupId][getBinaryKey(leg, false)];
    stat.m_nVolume = leg.m_nVolume;
    return &stat;
}

const COrderParamStat* CCondHedgeStat::getParamStat(int groupId, const CCodeOrderParam& leg, bool /*flag*/) const
{
    const auto group = m_groupStats.find(groupId);
    if (group == m_groupStats.end()) {
        return nullptr;
    }
    // Must use the same unreversed key as addParamStat, or stored entries would not be found.
    // Unlike there, a lookup adds nothing.
    const auto entry = group->second.find(getBinaryKey(leg, false));
    return entry == group->second.end() ? nullptr : &entry->second;
}

COrderParamStat* CCondHedgeStat::getParamStat(int groupId, const CCodeOrderParam& leg, bool flag)
{
    // The cast to const selects the other overload; without it this method would call itself
    // endlessly. Casting the result back is allowed because this object is not const.
    return const_cast<COrderParamStat*>(static_cast<const CCondHedgeStat*>(this)->getParamStat(groupId, leg, flag));
}

}  // namespace cond_hedge
}  // namespace qnservice
