#pragma once
// Log text of a task-creation request, with the texts of its order tag and order parameters.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/TaskRequestRecords.h"

namespace qnservice {

class CCreateTaskReqHelper {
public:
    CCreateTaskReqHelper() = delete;

    // "[bid|<m_nBid>] <order tag text> srun: T|F auto: T|F <order parameters>". The tag text is
    // CKpOrderTagHelper's, "[cmd|..] [task|<m_nTaskNo1>-<m_nTaskNo2>] [usr|..] ttype: <n> otype: <n> option <n>
    // hdg: <n>": the "ttype ... hdg" part is the tag's, not the request's, and the task part is not m_strTaskId.
    // The order parameters are COrderParamHelper::getLogString of m_vecOrderParams: "[" + "[<leg>]," per leg + "]",
    // a leg "[<broker type>-<display id>] [<market>-<code>] option: <operation> otype: <order type> ptype: <price
    // type> price: .. num: .. biz: .. frozen: .. exparam: .. secu: ..", or "params: <count>" for more than ten.
    // Empty for an empty pointer; a request without tag shows an empty tag text.
    static std::string getLogString(const boost::shared_ptr<CCreateTaskReq>& request);
};

}  // namespace qnservice
