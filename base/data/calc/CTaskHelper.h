#pragma once
// Questions about a running task (its order requests, log tag, instruments, parameters) and its copy without
// orders.

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/CommandRecords.h"

namespace qnservice {

// "[cmd|<command id>] [task|<task id>-<task sequence>]", the tag task log lines start with.
std::string formatTaskLogTag(int commandId, int taskId, int taskSequence);

class CTaskHelper {
public:
    CTaskHelper() = delete;

    // Order requests of the task not yet completed; empty entries do not count.
    static int runningOrder(const CTaskDetail& task);
    // The volume traded by the task's order requests.
    static int businessNum(const CTaskDetail& task);
    // formatTaskLogTag of the task info and sequence; "[cmd|?] [task|?-?]" without task or task info.
    static std::string logTag(const boost::shared_ptr<CTaskDetail>& task);
    // Whether one of the task's order parameters trades an instrument of the map (keys utils::kpStockKey); true
    // for an empty map, false without task or task info. The parameters are read as parseParams reads them: only
    // a multi-leg task (task type 4096, type 4 with sub-type 1, or m_bParamList with trade mode 6) has every leg
    // of the "m_params" array seen; any other task only its one parameter, so a leg array there matches nothing.
    static bool isTaskHasStock(const boost::shared_ptr<CTaskDetail>& task,
                               std::map<std::string, boost::shared_ptr<IData> > stocks);
    // The task's order parameters (getOrderParams), read from m_params["m_param"]. A multi-leg task (task type
    // 4096, type 4 with sub-type 1, or m_bParamList with trade mode 6) keeps its legs as an array under
    // "m_params" (else "0") of that document and replaces `params` with them (a leg that is no document stays
    // an empty pointer; no list leaves `params` as it was); any other task has the one parameter's own document
    // there and appends it, a default one when the document is empty. True then; false, `params` untouched,
    // without task or task info. No helper builds a task: the host fills m_taskInfo and m_params itself.
    static bool parseParams(std::vector<boost::shared_ptr<CCodeOrderParam> >& params,
                            const boost::shared_ptr<CTaskDetail>& task);
    // A new task sharing every member of the source (records, documents, task info) but its order requests.
    static boost::shared_ptr<CTaskDetail> copyExceptOrders(const CTaskDetail& task);
};

}  // namespace qnservice
