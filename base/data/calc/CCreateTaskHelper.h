#pragma once
// Task-creation requests: their log text and the deep copy handed to another thread.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/TaskRequestRecords.h"

namespace qnservice {

class CCreateTaskHelper {
public:
    CCreateTaskHelper() = delete;

    // The tag's record text, the server-run flag and up to ten order parameters (a count in their place for
    // more); "[ ]" for an empty request.
    static std::string getLogString(boost::shared_ptr<CCreateTaskReq> request);
    // A copy that shares neither its tag nor the accounts of its order parameters with the request; empty for
    // an empty request.
    static boost::shared_ptr<CCreateTaskReq> deepCopy(boost::shared_ptr<CCreateTaskReq> request);
};

}  // namespace qnservice
