/*
 * Loads an account's records as a chain of queries: init() asks the first type, and each reply,
 * bound to the loader and to its load's number, drives the next step in onQueryData. m_nPosition
 * indexes the broker type's list and moves only on success, while m_mapResults gathers replies and
 * m_mapCache gathers pushes. One recursive mutex guards this state and stays held while the host's
 * query and completion functions run. Those may call back into the loader on the same thread, but
 * must not wait for another thread that needs it.
 */
#include "account/AccountDataInitializer.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/thread/lock_guard.hpp>

#include "record/AccountKeys.h"
#include "records/RecordIds.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Size of an empty BSON document: a reply document this small carries no error.
const int kEmptyDocumentSize = 5;

struct CInitQueryTypeLists {
    std::vector<int> m_credit;         // 3
    std::vector<int> m_shanghaiHK;     // 7
    std::vector<int> m_shenzhenHK;     // 11
    std::vector<int> m_type12;         // 12
    std::vector<int> m_futures;        // 1, 5
    std::vector<int> m_stockOption;    // 6
    std::vector<int> m_default;        // every other broker type
};

CInitQueryTypeLists buildInitQueryTypeLists()
{
    // Account details first, so the host knows the money before positions and orders arrive.
    const std::vector<int> common = {RECORD_ACCOUNT_DETAIL, RECORD_CALC_INFO,       RECORD_ORDER_DETAIL,
                                     RECORD_POSITION_DETAIL, RECORD_DEAL_DETAIL,    RECORD_EXCHANGE_STATUS};
    // Copies the six common types and appends the tail, so common itself stays unchanged for the
    // next list; m_default, for example, ends up with 6 + 3 = 9 types.
    const auto with = [&common](std::initializer_list<int> tail) {
        std::vector<int> list = common;
        list.insert(list.end(), tail);
        return list;
    };
    CInitQueryTypeLists lists;
    lists.m_credit = with({13901, 610, 13913, 13912, RECORD_POSITION_STATICS});
    lists.m_shanghaiHK = with({RECORD_EXCHANGE_RATE_INFO, 638, RECORD_POSITION_STATICS});
    lists.m_shenzhenHK = with({RECORD_EXCHANGE_RATE_INFO, 701, RECORD_POSITION_STATICS});
    lists.m_type12 = with({RECORD_INSTRUMENT_FEE, 610, 638, 701, 611, RECORD_POSITION_STATICS});
    lists.m_futures = with({RECORD_INSTRUMENT_FEE, 611, RECORD_POSITION_STATICS});
    lists.m_stockOption = with({610, RECORD_POSITION_STATICS, 632, 850});
    lists.m_default = with({610, RECORD_POSITION_STATICS, 723});
    return lists;
}

const CInitQueryTypeLists& initQueryTypeLists()
{
    // A function-local static is built once, on first use, so a caller running during another
    // file's static initialisation still gets complete lists.
    static const CInitQueryTypeLists lists = buildInitQueryTypeLists();
    return lists;
}

// Built while the library loads, so no loader ever builds them under its lock; read without a lock after.
const bool s_initQueryTypeListsBuilt = (initQueryTypeLists(), true);

// A second number of -1 means there is none, and the first is used: (543, -1) gives 543, while
// (543, 7) gives 7.
int typeIdOf(const IData& data)
{
    const std::pair<int, int> des = data.getStructDes();
    return des.second == -1 ? des.first : des.second;
}

}  // namespace

// The reference points into the static lists, so callers may hold it across calls without copying.
const std::vector<int>& AccountDataInitializer::getInitQueryTypes(int brokerType)
{
    (void)s_initQueryTypeListsBuilt;
    const CInitQueryTypeLists& lists = initQueryTypeLists();
    if (brokerType == 3) return lists.m_credit;
    if (brokerType == 7) return lists.m_shanghaiHK;
    if (brokerType == 11) return lists.m_shenzhenHK;
    if (brokerType == 12) return lists.m_type12;
    if (brokerType == 1 || brokerType == 5) return lists.m_futures;
    if (brokerType == 6) return lists.m_stockOption;
    return lists.m_default;
}

AccountDataInitializer::AccountDataInitializer(const boost::shared_ptr<CAccountInfo>& account,
                                               const QueryFunc& queryFunc, const CompleteFunc& completeFunc)
    : m_account(account), m_funcQuery(queryFunc), m_funcComplete(completeFunc)
{
}

AccountDataInitializer::~AccountDataInitializer()
{
    clear();
}

int AccountDataInitializer::brokerType() const
{
    // Read afresh for every reply, so the account's broker type must stay the same during a load:
    // position 6 is 13901 in the list for type 3 but 610 in the default list.
    return m_account ? m_account->m_nBrokerType : 0;
}

void AccountDataInitializer::init()
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    if (m_bIniting || !m_funcQuery) {
        return;
    }
    if (!m_account) {
        QN_LOG_FMT(QN_LOG_ERROR, "[AccountDataInitializer] init without an account, nothing is loaded");
        return;
    }
    if (weak_from_this().expired()) {
        // Every query holds the loader; without a shared owner there is nothing to hold.
        QN_LOG_FMT(QN_LOG_ERROR, "[AccountDataInitializer] init of a loader not held by a shared pointer, "
                                 "nothing is loaded");
        return;
    }
    m_bIniting = true;
    m_bStopSaid = false;
    // Replies carry the number of the load that asked them; raising it here makes onQueryData drop
    // those of earlier loads, which would otherwise be filed at the wrong position.
    ++m_nGeneration;
    m_nPosition = 0;
    // If the query function replies synchronously, the whole load, completion included, can finish
    // before this call returns.
    askQuery(m_nGeneration, getInitQueryTypes(brokerType()).front());
}

void AccountDataInitializer::clear()
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    clearLocked();
}

// Leaves m_nGeneration and m_nPosition alone: a late reply still matches its load and reaches the
// "not initing" branch, and init() resets the position.
void AccountDataInitializer::clearLocked()
{
    m_bIniting = false;
    m_mapCache.clear();
    m_mapResults.clear();
}

bool AccountDataInitializer::initing()
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    return m_bIniting;
}

void AccountDataInitializer::cacheData(const boost::shared_ptr<IData>& data)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    cacheLocked(data);
}

void AccountDataInitializer::cacheDatas(const DataVector& datas)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    for (const auto& data : datas) {
        cacheLocked(data);
    }
}

void AccountDataInitializer::cacheLocked(const boost::shared_ptr<IData>& data)
{
    if (!m_bIniting || !data) {
        return;
    }
    // A later push with the same type and hash key replaces the earlier one, so the order of calls
    // decides which record is kept.
    m_mapCache[typeIdOf(*data)][data->getHashKey(0)] = data;
}

bool AccountDataInitializer::isEssentialData(int /*typeId*/)
{
    return true;
}

void AccountDataInitializer::askQuery(int generation, int typeId)
{
    m_pendingQueries.push_back(CQuery{generation, typeId});
    // The lock is held here and a reply from another thread waits for it, so the flag can only be
    // set by a call further down this thread's own stack.
    if (m_bQuerying) {
        // We are inside a reply the query function gave on this thread; the call below us asks it on return.
        return;
    }
    // Bound into each reply function below, this pointer keeps the loader alive until the host has
    // released that function, even if its owner lets go earlier.
    const boost::shared_ptr<AccountDataInitializer> self = weak_from_this().lock();
    if (!self) {
        m_pendingQueries.clear();
        QN_LOG_FMT(QN_LOG_ERROR, "[AccountDataInitializer] query of type {0} dropped: the loader is not held "
                                 "by a shared pointer", typeId);
        return;
    }
    m_bQuerying = true;
    try {
        // With synchronous replies the chain runs here: the reply for 543 queues 567 and returns,
        // then the next turn asks 567. The loop ends once a query returns without having queued
        // another.
        while (!m_pendingQueries.empty()) {
            const CQuery query = m_pendingQueries.front();
            m_pendingQueries.pop_front();
            m_funcQuery(query.m_nTypeId,
                        ReplyFunc(boost::bind(&AccountDataInitializer::onQueryData, self, query.m_nGeneration,
                                              query.m_nTypeId, boost::placeholders::_1, boost::placeholders::_2,
                                              boost::placeholders::_3)));
        }
    } catch (...) {
        // The host's failure reaches its caller; queries queued behind it belong to the call that failed.
        m_pendingQueries.clear();
        // Must be reset before rethrowing, or later calls would queue their queries with no loop
        // left to ask them.
        m_bQuerying = false;
        throw;
    }
    m_bQuerying = false;
}

void AccountDataInitializer::completeStopped(const utils::QNError& error, int typeId)
{
    // The completion's error argument is the host's only other sign: say once per load where it stopped, what
    // it never asked and that init() waits for clear().
    const std::vector<int>& types = getInitQueryTypes(brokerType());
    std::string notAsked;
    // Starts one past the current position because the stopped type is logged separately: a
    // default list stopped at 547, position 7, leaves only "723".
    for (size_t i = static_cast<size_t>(m_nPosition) + 1; i < types.size(); ++i) {
        if (!notAsked.empty()) notAsked += ' ';
        notAsked += std::to_string(types[i]);
    }
    QN_LOG_FMT(m_bStopSaid ? QN_LOG_DEBUG : QN_LOG_INFO,
               "[AccountDataInitializer][account|{0}] load stopped at type {1}: error {2} \"{3}\"; types not asked: "
               "{4}; the load counts as running until clear()",
               genAccountKey(*m_account), typeId, error.errorID(), error.errorMsg(),
               notAsked.empty() ? std::string("none") : notAsked);
    // Set before the completion runs, because that function may call clear() and init(); a later
    // assignment would mark the new load as already logged.
    m_bStopSaid = true;
    if (m_funcComplete) {
        m_funcComplete(error, m_mapResults, m_mapCache);
    }
}

void AccountDataInitializer::onQueryData(int generation, int /*typeId*/, const utils::QNError& error,
                                         const DataVector& datas, const bson::BSONObj& reply)
{
    boost::lock_guard<boost::recursive_mutex> lock(m_mutex);
    if (generation != m_nGeneration) {
        return;   // a reply of an earlier load
    }
    if (!m_bIniting) {
        if (m_funcComplete) {
            // Both maps are empty here, since clearLocked() emptied them and nothing fills them
            // while no load runs.
            m_funcComplete(utils::QNError(kErrorNotIniting, "not initing"), m_mapResults, m_mapCache);
        }
        return;
    }

    const std::vector<int>& types = getInitQueryTypes(brokerType());
    if (m_nPosition < 0 || static_cast<size_t>(m_nPosition) >= types.size()) {
        return;   // cannot happen while loading: the last reply ends the load
    }
    const utils::QNError replyError = error;
    const bson::BSONObj replyDocument = reply;

    // Success needs both signs: error id 0 and an empty document. An id of 0 with a larger
    // document falls through to the document check below.
    if (replyError.errorID() == 0 && replyDocument.objsize() <= kEmptyDocumentSize) {
        // Filed under the type asked at this position, whatever type the reply names.
        m_mapResults[types[m_nPosition]] = datas;
        ++m_nPosition;
        // In the default list of 9 types, the reply at position 8 moves the position to 9 and ends
        // the load.
        if (static_cast<size_t>(m_nPosition) >= types.size()) {
            if (m_funcComplete) {
                // m_bIniting is still true during this call, so init() from the completion does
                // nothing. The maps are passed by reference and emptied right after, so the host
                // must copy what it wants to keep.
                m_funcComplete(utils::QNError(), m_mapResults, m_mapCache);
            }
            clearLocked();
        } else if (m_funcQuery) {
            askQuery(generation, types[m_nPosition]);
        }
        return;
    }

    // The position stays put, so the same type is asked again; there is no limit on the number of
    // retries and no delay between them.
    if (replyError.errorID() == kErrorRetry) {
        if (m_funcQuery) {
            askQuery(generation, types[m_nPosition]);
        }
        return;
    }

    // A non-empty document outranks the error argument here: its own error decides between asking
    // again and stopping, and is the one handed to the completion.
    if (replyDocument.objsize() > kEmptyDocumentSize) {
        utils::QNError documentError;
        documentError.bsonValueFromObj(replyDocument);
        if (documentError.errorID() == kErrorRetry) {
            if (m_funcQuery) {
                askQuery(generation, types[m_nPosition]);
            }
        } else {
            completeStopped(documentError, types[m_nPosition]);
        }
        return;
    }

    completeStopped(replyError, types[m_nPosition]);
}

}  // namespace qnservice
