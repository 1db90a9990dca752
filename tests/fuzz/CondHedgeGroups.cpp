// Raw bytes as the parameters of a conditional-hedge command and of its received group: the document is the
// command's parameter document (hedge parameters, member keys, group settings), and each embedded document in it
// the parameter document of one leg (group id and count). The group search and the rounds never crash, and a
// found group holds received commands only, each under its own id.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "bson/bson.h"
#include "command/CondHedgeGroups.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj document;
    if (!fuzz::documentFromBytes(data, size, document)) {
        return 0;
    }
    static const int64_t kVolumes[] = {0, 1, 7, -3, std::numeric_limits<int64_t>::max(),
                                       std::numeric_limits<int64_t>::min()};
    cond_hedge::COrderCommandList received;
    cond_hedge::COrderCommandPtr own = boost::make_shared<COrderCommand>();
    own->m_nCommandId = 1;
    own->m_params = document;

    int index = 0;
    bson::BSONObjIterator it(document);
    while (it.more() && index < 12) {
        const bson::BSONElement element = it.next();
        if (element.type() != bson::kObject) {
            continue;
        }
        CCodeOrderParam leg;
        leg.m_extraParams = element.embeddedObject().getOwned();
        leg.m_nVolume = kVolumes[index % 6];
        if (index % 3 != 2) {
            leg.m_accountInfo = boost::make_shared<CAccountInfo>();
            leg.m_accountInfo->m_strAccountID = element.fieldName();
        }
        cond_hedge::COrderCommandPtr& target = index == 0 ? own : received.emplace_back();
        if (!target) {
            target = boost::make_shared<COrderCommand>();
            target->m_nCommandId = index % 4 + 1;
        }
        target->m_vecOrderParams.push_back(leg);
        ++index;
    }
    received.push_back(own);

    cond_hedge::COrderCommandMap members;
    int groupId = 0;
    if (cond_hedge::parseCondHedgeGroup(own, received, members, groupId)) {
        const std::set<cond_hedge::COrderCommandPtr> known(received.begin(), received.end());
        for (const auto& member : members) {
            fuzz::require(member.second && known.count(member.second) == 1, "members are received commands");
            fuzz::require(member.first == member.second->m_nCommandId, "members stand under their own ids");
        }
    }
    CCondHedgeParam param;
    CCondHedgeHelper::getCondHedgeParam(document, param);
    cond_hedge::parseTotalRound(received, own, param);
    cond_hedge::fixActiveKeyAndRoundNum(param, groupId);
    return 0;
}
