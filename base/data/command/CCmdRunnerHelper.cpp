/*
 * Finds the first element of a parameter document whose name starts with the runner key and tells
 * whether that whole name is the given runner's.
 */
#include "command/CCmdRunnerHelper.h"

#include <cstring>

#include "calc/COrderCommandHelper.h"

namespace qnservice {

CCmdRunnerHelper::ECmdRunnerStatus CCmdRunnerHelper::getCmdRunnerStatus(const bson::BSONObj& params,
                                                                        const std::string& runner)
{
    static const std::string s_key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_CMD_RUNNER);
    bson::BSONObjIterator it(params);
    while (it.more()) {
        const bson::BSONElement element = it.next();
        const char* name = element.fieldName();
        // Comparing only the key's length lets the bare key and any longer name match; the return
        // below ends the search at the first hit.
        if (std::strncmp(name, s_key.c_str(), s_key.size()) == 0) {
            return runner == name ? CMD_RUNNER_THIS : CMD_RUNNER_OTHER;
        }
    }
    return CMD_RUNNER_NONE;
}

}  // namespace qnservice
