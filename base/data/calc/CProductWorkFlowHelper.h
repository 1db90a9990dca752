#pragma once
// Log text of a product's approval work flow.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/CommandParamRecords.h"

namespace qnservice {

class CProductWorkFlowHelper {
public:
    CProductWorkFlowHelper() = delete;

    // "[ m_nId: <id>, m_strFlowName: <name>, m_nodes: ", then "(<users joined by ", ">) " per node, then
    // ", , m_accounts: ", then "<display id> " per account, then "]": "[ m_nId: 0, m_strFlowName: approve,
    // m_nodes: (alice, bob) (carol) , , m_accounts: 8001 ]". The ", ," is part of the form. Empty for an empty
    // pointer.
    static std::string getLogString(const boost::shared_ptr<CProductWorkFlow>& flow);
};

}  // namespace qnservice
