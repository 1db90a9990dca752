/*
 * Streams a work flow into one bracketed line in three parts: its id and name, the users of each
 * approval node, and the display ids of its accounts. It only reads the flow.
 */
#include "calc/CProductWorkFlowHelper.h"

#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "record/AccountKeys.h"

namespace qnservice {

std::string CProductWorkFlowHelper::getLogString(const boost::shared_ptr<CProductWorkFlow>& flow)
{
    if (!flow) {
        return std::string();
    }
    std::ostringstream os;
    os << "[ m_nId: " << flow->m_nId << ", m_strFlowName: " << flow->m_strFlowName << ", m_nodes: ";
    // A node without users still prints "() ", so the brackets show how many nodes there are.
    for (const CProductWorkFlowNode& node : flow->m_nodes) {
        os << "(" << boost::algorithm::join(node.m_vecUsers, ", ") << ") ";
    }
    os << ", " << ", m_accounts: ";
    for (const boost::shared_ptr<CAccountInfo>& account : flow->m_accounts) {
        os << accountDisplayID(account) << " ";
    }
    os << "]";
    return os.str();
}

}  // namespace qnservice
