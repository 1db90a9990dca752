#pragma once
// Hedge groups of conditional-hedge commands: which received commands make up a command's group, into how many
// rounds the group's volume falls, the per-group settings of the hedge parameters, the status tests of a hedge
// command and the per-group leg statistics. Stateless apart from the statistics objects the caller owns; on the
// caller's thread, no locks. Failures are logged at INFO on the standard logger.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "command/CondHedgeHelper.h"
#include "record/TradeEnums.h"
#include "records/CommandRecords.h"

namespace qnservice {
namespace cond_hedge {

typedef boost::shared_ptr<COrderCommand> COrderCommandPtr;
typedef std::vector<COrderCommandPtr> COrderCommandList;
// Command id to command, ascending.
typedef std::map<int, COrderCommandPtr> COrderCommandMap;

// The group id of no group.
const int kNoHedgeGroup = 2147483647;

// The members of the command's hedge group among the received commands, by command id, and the group id.
// Membership comes from the group fields (fk_2014, fk_2015) of the command's first leg when both are present:
// every received command with a leg in that group, true once the group count of legs has been received (the
// command itself counts only when it is among the received ones); false, after an INFO line "group key error",
// as soon as a received command has a leg without both fields. False too, after an INFO line, for an empty
// command or one without readable hedge parameters (fk_2006). Else
// from the member keys of the command's hedge parameters: the group with the highest id whose key list holds the
// command's own account key, true once every listed account has a received command (true with the group
// kNoHedgeGroup and no members when no list holds the own key). The out values are reset first (no members,
// kNoHedgeGroup) and are not reset again on false: by group fields they then hold the commands found so far and
// the first leg's group id (one leg of a group of two received: one member, groupId 7); by member keys `members`
// stays empty and `groupId` may already hold a group id. Use them only on true. The commands'
// m_nGroupId (CCmdKey's group) is not read: the hedge group id is only fk_2014 of the legs' m_extraParams.
bool parseCondHedgeGroup(const COrderCommandPtr& command, const COrderCommandList& received,
                         COrderCommandMap& members, int& groupId);

// The number of rounds of the command's group: the volume of the counting leg (the one under the active leg key,
// else the first leg of the lowest command id; an active key that names no leg of the group counts that first
// leg too, without a line) over the number per round, rounded up ((volume - 1) / n + 1, so a
// volume of 0 still counts one round unless n is 1); a number per round below 1, or unset, makes one round. The
// group's entries of fk_2012 and fk_2013 take the place of the param's own values. 0 for no command, no received
// commands, a failed group search or a group without legs. Only the counting leg's volume is read: no call
// gives the other legs' volume per round (the host divides each leg's volume by the round count itself).
int parseTotalRound(const COrderCommandList& received, const COrderCommandPtr& command,
                    const CCondHedgeParam& param);

// Copies the group's entries of fk_2012 (active leg key) and fk_2013 (number per round) of the param's own
// parameter document into the param; missing fields or entries leave its values. Always true.
bool fixActiveKeyAndRoundNum(CCondHedgeParam& param, int groupId);

// A final command status (1, 4, 5, 7, 202, as DataHelper::isCommandCompleted) or 3. Status 6 is not complete
// here, though COrderCommandHelper::isEnd counts it as final.
bool isCommandComplete(EOrderCommandStatus status);
// A complete status other than 4: 1, 3, 5, 7, 202.
bool isCommandException(EOrderCommandStatus status);

// The key of a leg as the active leg key names it: CCodeOrderParam::genKey without an account, the parts joined
// by "____" after an empty account part: "____" key integer "____" operation type "____" market "____" code,
// e.g. "____1____0____SF____cu2405" (key integer 1, operation 0, SF cu2405). The key integer is the leg's
// m_nParamKey, the operation its m_nOperationType, market and code those of its m_instrument. A new leg's operation
// is -1 until set, so a leg given only its key and instrument reads "____1____-1____SF____cu2405".
std::string getLegKey(const CCodeOrderParam& leg);
// The key of a leg's side: the same parts with the leg's account key first (empty without an account) and 18
// for buying (19 for selling) as operation: "<account key>____1____18____SF____cu2405"; reverse swaps the sides.
// The key integer is again m_nParamKey; buying is isBuyOpt of m_nOperationType.
std::string getBinaryKey(const CCodeOrderParam& leg, bool reverse);

// Statistics of one leg in one group. Only the volume (the leg's ordered volume, set by addParamStat) is kept by
// the library; no call reads deals: the other fields stay 0 / empty until the host fills them (traded volume, lag,
// ...: their meaning is the host's).
class COrderParamStat {
public:
    int64_t m_nVolume = 0;
    int64_t m_nValue1 = 0;
    int64_t m_nValue2 = 0;
    int64_t m_nValue3 = 0;
    std::map<int64_t, int64_t> m_map1;
    std::map<int64_t, int64_t> m_map2;
};

// Leg statistics per hedge group id and leg binary key (without reversal). The two integers and the map are the
// host's; the library never reads or fills them.
class CCondHedgeStat {
public:
    // The entry of the leg in the group, created when missing; its volume becomes the leg's volume, also for an
    // existing entry, whose other fields stay.
    COrderParamStat* addParamStat(int groupId, const CCodeOrderParam& leg);
    // The entry of the leg in the group, or null; nothing is created. The flag takes no part in the lookup.
    COrderParamStat* getParamStat(int groupId, const CCodeOrderParam& leg, bool flag = false);
    const COrderParamStat* getParamStat(int groupId, const CCodeOrderParam& leg, bool flag = false) const;

    std::map<int, std::map<std::string, COrderParamStat>> m_groupStats;
    int m_nValue1 = 0;
    int m_nValue2 = 0;
    std::map<int64_t, int64_t> m_map;
};

}  // namespace cond_hedge
}  // namespace qnservice
