// Order commands in an approval work flow: whether a status change cancels the command, and the user
// parameters that apply to its roll-back, unlocking and running.
#include "calc/COrderCommandHelper.h"

#include "records/CommandParamRecords.h"
#include "records/CommandRecords.h"

namespace qnservice {

namespace {

// The user operation that marks a parameter as ending every search in a command of several users.
const int kSearchStop = -1;
// The user operation of the last unlock; the search for the last unlock starts behind its newest one.
const int kLastUnlock = 204;

bool isRollBackOperation(int operation)
{
    return operation == 0 || operation == 2;
}

bool isUnlockOperation(int operation)
{
    return operation == 2 || (operation >= 104 && operation <= 110);
}

bool isRunOperation(int operation)
{
    return operation == 2;
}

COrderUserParam defaultUserParam(int operation)
{
    COrderUserParam param;
    param.userOperation = operation;
    return param;
}

// The newest user parameter that matches, scanning from the newest to the oldest. With `afterLastUnlock`, the
// parameters from the newest one up to and including the newest last-unlock parameter are passed over (no such
// parameter: nothing matches).
COrderUserParam searchUserParam(const boost::shared_ptr<COrderCommand>& command, bool (*matches)(int),
                                bool afterLastUnlock, int defaultOperation)
{
    if (!command) {
        return defaultUserParam(defaultOperation);
    }
    const COrderUserParamVector& params = command->m_vecUserParams;
    const bool severalUsers = command->m_vecUsers.size() > 1;
    bool passing = afterLastUnlock;
    for (COrderUserParamVector::const_reverse_iterator it = params.rbegin(); it != params.rend(); ++it) {
        if (it->userOperation == kSearchStop && severalUsers) {
            return defaultUserParam(0);
        }
        if (passing) {
            passing = it->userOperation != kLastUnlock;
            continue;
        }
        if (matches(it->userOperation)) {
            return *it;
        }
    }
    return defaultUserParam(defaultOperation);
}

bool isFinalStatus(int status)
{
    return COrderCommandHelper::isEnd(static_cast<EOrderCommandStatus>(status));
}

bool isApprovingUser(int userType)
{
    return userType == 100 || userType == 101;
}

}  // namespace

bool COrderCommandHelper::shouldCancelCmdInFlow(const boost::shared_ptr<COrderCommand>& command,
                                                const EKpUserType& userType, const EOrderCommandStatus& newStatus,
                                                const boost::shared_ptr<CProductWorkFlow>& workFlow)
{
    if (!command || !workFlow || isFinalStatus(command->m_nStatus)) {
        return false;
    }
    const std::size_t steps = workFlow->m_nodes.size();
    if (steps != 2 || command->m_vecUsers.size() != steps) {
        return false;
    }
    const int next = static_cast<int>(newStatus);
    const bool approving = isApprovingUser(static_cast<int>(userType));
    const bool decides = (next == 5 && approving) || ((next == 8 || next == 9) && !approving) ||
                         command->m_nStatus == 8 || command->m_nStatus == 9;
    return decides && command->m_nFlowCancelBlock == 0;
}

COrderUserParam COrderCommandHelper::getCommandRollBackUserParam(const boost::shared_ptr<COrderCommand>& command)
{
    return searchUserParam(command, isRollBackOperation, false, 5);
}

COrderUserParam COrderCommandHelper::getOtcCommandUnlockRollBackParam(const boost::shared_ptr<COrderCommand>& command)
{
    return searchUserParam(command, isUnlockOperation, false, 5);
}

COrderUserParam COrderCommandHelper::getOtcCommandLastUnlockParam(const boost::shared_ptr<COrderCommand>& command)
{
    return searchUserParam(command, isUnlockOperation, true, 5);
}

COrderUserParam COrderCommandHelper::getOtcCommandRunParam(const boost::shared_ptr<COrderCommand>& command)
{
    return searchUserParam(command, isRunOperation, false, 0);
}

}  // namespace qnservice
