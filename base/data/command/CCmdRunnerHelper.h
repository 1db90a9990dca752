#pragma once
// Which runner runs a command, from the runner element (extension field 2028) of its parameter document.
// Stateless; nothing throws.

#include <string>

#include "bson/bson.h"

namespace qnservice {

class CCmdRunnerHelper {
public:
    enum ECmdRunnerStatus {
        CMD_RUNNER_NONE = -1,     // the document holds no runner element
        CMD_RUNNER_OTHER = 0,     // the runner element names another runner
        CMD_RUNNER_THIS = 1,      // the runner element names the given runner
    };

    // The runner element is the first whose name begins with the key of field 2028; the given runner text is
    // compared with that element's whole name, its value never read. A host names runner R with one element
    // named "k_cmd_runner" + R (any value, e.g. BSONObjBuilder::append("k_cmd_runnerR", 1)) and asks with that
    // whole name, "k_cmd_runnerR". A second runner element is never looked at (answers OTHER), and
    // COrderCommandHelper::appendBsonFieldData(params, ECFD_CMD_RUNNER, value) writes an element named
    // "k_cmd_runner" that only the runner text "k_cmd_runner" matches, whatever the value names.
    static ECmdRunnerStatus getCmdRunnerStatus(const bson::BSONObj& params, const std::string& runner);
};

}  // namespace qnservice
