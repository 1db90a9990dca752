#pragma once
// Log text of a product's approval work flow.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/CommandParamRecords.h"

namespace qnservice {

class CProductWorkFlowHelper {
public:
    CProductWorkFlowHelper() = delete;

    // Id, name, the approvers of each step and the accounts; empty for an empty pointer.
    static std::string getLogString(const boost::shared_ptr<CProductWorkFlow>& flow);
};

}  // namespace qnservice
