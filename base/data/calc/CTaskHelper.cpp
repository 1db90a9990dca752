/*
 * Reads a task from two sides. Its order requests are walked by one filtering visitor that the
 * counting methods share, and its order parameters come from getOrderParams. The log tag needs the
 * task info, and so do the parameter methods, which check for it before they read. Only the copy
 * method makes a new task; the source is left as it was.
 */
#include "calc/CTaskHelper.h"

#include <fmt/format.h>

#include "record/BrokerMarketHelper.h"
#include "records/CreditRecords.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Above this completion amount an order request is completed.
constexpr double kCompletedAmount = 1e-5;

// The list holds records of the base type. An empty entry or a record of another type casts to
// null and is skipped, so visitors get a valid order request.
template <class Visit>
void forEachOrder(const CTaskDetail& task, Visit visit)
{
    for (const boost::shared_ptr<IData>& entry : task.m_vecOrderInfos) {
        const COrderInfo* order = dynamic_cast<const COrderInfo*>(entry.get());
        if (order) {
            visit(*order);
        }
    }
}

}  // namespace

std::string formatTaskLogTag(int commandId, int taskId, int taskSequence)
{
    return fmt::format("[cmd|{0}] [task|{1}-{2}]", commandId, taskId, taskSequence);
}

int CTaskHelper::runningOrder(const CTaskDetail& task)
{
    int running = 0;
    forEachOrder(task, [&running](const COrderInfo& order) {
        // The small tolerance keeps rounding noise from ending an order: a completed amount of 0
        // still counts as running, one of 1.0 does not.
        if (order.m_dCompletedAmount <= kCompletedAmount) {
            ++running;
        }
    });
    return running;
}

int CTaskHelper::businessNum(const CTaskDetail& task)
{
    int traded = 0;
    // Sums volume whether or not the order is completed, so a partly traded order counts with what
    // it has traded so far.
    forEachOrder(task, [&traded](const COrderInfo& order) { traded += order.m_nBizVolume; });
    return traded;
}

std::string CTaskHelper::logTag(const boost::shared_ptr<CTaskDetail>& task)
{
    if (!task || !task->m_taskInfo) {
        return "[cmd|?] [task|?-?]";
    }
    return formatTaskLogTag(task->m_taskInfo->m_nCommandId, task->m_taskInfo->m_nTaskId, task->m_nTaskSeq);
}

bool CTaskHelper::isTaskHasStock(const boost::shared_ptr<CTaskDetail>& task,
                                 std::map<std::string, boost::shared_ptr<IData> > stocks)
{
    // An empty map means no restriction. It is tested before the task, so even an empty task
    // passes.
    if (stocks.empty()) {
        return true;
    }
    if (!task || !task->m_taskInfo) {
        return false;
    }
    std::vector<boost::shared_ptr<CCodeOrderParam> > params;
    getOrderParams(task, params);
    for (const boost::shared_ptr<CCodeOrderParam>& param : params) {
        // A leg that could not be read is an empty pointer and matches nothing. The key must be
        // built by the same function that filled the map.
        if (param
            && stocks.count(utils::kpStockKey(param->m_instrument.m_strExchangeID,
                                              param->m_instrument.m_strInstrumentID))) {
            return true;
        }
    }
    return false;
}

bool CTaskHelper::parseParams(std::vector<boost::shared_ptr<CCodeOrderParam> >& params,
                              const boost::shared_ptr<CTaskDetail>& task)
{
    if (!task || !task->m_taskInfo) {
        return false;
    }
    // The result tells that the task could be read, not that any parameter was found.
    getOrderParams(task, params);
    return true;
}

boost::shared_ptr<CTaskDetail> CTaskHelper::copyExceptOrders(const CTaskDetail& task)
{
    // A member-wise copy shares the records, documents and task info; only the order requests are dropped.
    const boost::shared_ptr<CTaskDetail> copy(new CTaskDetail(task));
    // The copy has a vector of its own, so clearing it leaves the source's orders in place.
    copy->m_vecOrderInfos.clear();
    return copy;
}

}  // namespace qnservice
