#pragma once
// Start-up load of one account's records, one record type at a time.

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "bson/bson.h"
#include "records/AccountInfo.h"
#include "tessor/IData.h"
#include "utils/QNError.h"

namespace qnservice {

// Asks the host's query function for the record types of the account's broker type in a fixed order, moves on
// after each successful reply, asks again on error 200003, keeps what the server pushes meanwhile, and hands
// everything to the completion function. Must be owned by a boost::shared_ptr: every outstanding query holds
// the loader. It never touches a store, the data center or the network.
// Any other error (or a reply document that is not empty and does not say 200003) stops the asking: the completion
// function gets that error with the types answered so far and the pushes, the types after it are never asked, and
// the load counts as running (initing() true, init() does nothing) until clear(). INFO once per load:
// "[AccountDataInitializer][account|<key>] load stopped at type <t>: error <id> "<text>"; types not asked: <ids>;
// the load counts as running until clear()". The pushed records are newer than the replies: push the results
// first, then the cache, then setInitialized.
class AccountDataInitializer : public boost::enable_shared_from_this<AccountDataInitializer> {
public:
    typedef std::vector<boost::shared_ptr<IData>> DataVector;
    // Records of each answered type, as delivered.
    typedef std::map<int, DataVector> ResultMap;
    // Records pushed while loading, by type id, the latest per hash key.
    typedef std::map<int, std::map<uint64_t, boost::shared_ptr<IData>>> CacheMap;

    typedef boost::function<void(const utils::QNError&, const DataVector&, bson::BSONObj)> ReplyFunc;
    // Asks the server for every record of one type; must call the reply function once, now or later, on any
    // thread.
    typedef boost::function<void(int, const ReplyFunc&)> QueryFunc;
    typedef boost::function<void(const utils::QNError&, const ResultMap&, const CacheMap&)> CompleteFunc;

    // Server error that asks for the same query again.
    static constexpr int kErrorRetry = 200003;
    // Local error of a reply that arrives while no load runs.
    static constexpr int kErrorNotIniting = 300000;

    AccountDataInitializer(const boost::shared_ptr<CAccountInfo>& account, const QueryFunc& queryFunc,
                           const CompleteFunc& completeFunc);
    ~AccountDataInitializer();
    AccountDataInitializer(const AccountDataInitializer&) = delete;
    AccountDataInitializer& operator=(const AccountDataInitializer&) = delete;

    // Starts a load; does nothing while one runs (or failed and was not cleared), without a query function,
    // without an account, or when the loader is not owned by a shared pointer. After a load that succeeded it
    // asks every type again from the first.
    void init();
    // Ends any load and drops what it gathered. Replies still outstanding then report "not initing".
    void clear();
    // True from init() until the last type is answered, the load stops on an error, or clear().
    bool initing();
    // Keeps a record the server pushed while loading; does nothing otherwise or for an empty pointer.
    void cacheData(const boost::shared_ptr<IData>& data);
    // Keeps each record of the list as cacheData does, under one lock: only while loading, empty pointers skipped.
    void cacheDatas(const DataVector& datas);

    // The record types asked for an account of the broker type, in order. Fixed from library load on. Every list
    // begins 543, 567, 542, 545, 544, 570; then 3 (credit): 13901, 610, 13913, 13912, 547; 7: 636, 638, 547;
    // 11: 636, 701, 547; 12: 555, 610, 638, 701, 611, 547; 1 and 5: 555, 611, 547; 6: 610, 547, 632, 850; any
    // other: 610, 547, 723. 610, 611, 632, 638 and 701 have no constant or record class here: they are passed as
    // numbers and their records filed unread (answer with the server's records or an empty list). The credit
    // details (16842, 30006) are not asked.
    static const std::vector<int>& getInitQueryTypes(int brokerType);

protected:
    bool isEssentialData(int typeId);
    void onQueryData(int generation, int typeId, const utils::QNError& error, const DataVector& datas,
                     const bson::BSONObj& reply);

private:
    struct CQuery {
        int m_nGeneration;
        int m_nTypeId;
    };

    int brokerType() const;
    // Asks the type through the query function, lock held. A query asked from inside a reply that the query
    // function gives on the calling thread is queued and asked by the outer call once the inner one returns,
    // so a server that keeps answering 200003 synchronously costs a loop turn per answer instead of a stack
    // frame.
    void askQuery(int generation, int typeId);
    void cacheLocked(const boost::shared_ptr<IData>& data);
    // A failed reply: logs where the load stopped (INFO once per load) and hands over what was gathered.
    void completeStopped(const utils::QNError& error, int typeId);
    void clearLocked();

    boost::recursive_mutex m_mutex;
    boost::shared_ptr<CAccountInfo> m_account;
    QueryFunc m_funcQuery;
    CompleteFunc m_funcComplete;
    bool m_bIniting = false;
    int m_nGeneration = 0;
    int m_nPosition = 0;
    bool m_bStopSaid = false;           // this load's failure was logged at INFO
    ResultMap m_mapResults;
    CacheMap m_mapCache;

    bool m_bQuerying = false;           // the query function is running on the thread that holds the lock
    std::deque<CQuery> m_pendingQueries;
};

}  // namespace qnservice
