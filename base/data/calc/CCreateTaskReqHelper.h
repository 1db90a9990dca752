#pragma once
// Log text of a task-creation request, with the texts of its order tag and order parameters.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/TaskRequestRecords.h"

namespace qnservice {

class CCreateTaskReqHelper {
public:
    CCreateTaskReqHelper() = delete;

    // Empty for an empty pointer; a request without tag shows an empty tag text.
    static std::string getLogString(const boost::shared_ptr<CCreateTaskReq>& request);
};

}  // namespace qnservice
