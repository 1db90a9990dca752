#pragma once
// Log text of a task-creation request, with the texts of its order tag and order parameters.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/TaskRequestRecords.h"

namespace qnservice {

class CCreateTaskReqHelper {
public:
    CCreateTaskReqHelper() = delete;

    // "[bid|<m_nBid>] <order tag text> srun: T|F auto: T|F <order parameters>"; the tag text is
    // CKpOrderTagHelper's, so its task part shows the tag's m_nTaskNo1-m_nTaskNo2, not m_strTaskId. Empty for an
    // empty pointer; a request without tag shows an empty tag text.
    static std::string getLogString(const boost::shared_ptr<CCreateTaskReq>& request);
};

}  // namespace qnservice
