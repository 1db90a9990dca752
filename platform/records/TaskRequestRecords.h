#pragma once
// A user's request to create a task: the order tag the task's orders carry and the legs it is to trade.

#include "records/CommandRecords.h"
#include "records/OrderRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

class CCreateTaskReq : public IData {
    VARNEL_RECORD(CCreateTaskReq, RECORD_CREATE_TASK_REQ,
        (3348001, int, m_nBid, "bid", 0)  // the business id of the request
        (3348002, boost::shared_ptr<CKpOrderTag>, m_orderTag, "tag", {})
        (3348003, CCodeOrderParamVector, m_vecOrderParams, "orderParams", {})
        (3348004, bool, m_bServerRun, "srun", false)  // the task runs on the server
        (3348005, bool, m_bAuto, "auto", false))
};

}  // namespace qnservice
