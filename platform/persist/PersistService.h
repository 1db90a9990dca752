#pragma once
// Persistence service of the client: BSON documents, string sets, lists and hashes, addressed by collection and
// key, kept in SQLite.
//
// Storage. An in-memory database until the host calls open(path); then the file, so state survives a restart,
// until close() releases it (after which the service is as a new one).
// Every collection (the empty name included) holds four independent kinds of value per key: a document, a string
// set, a list of documents and a hash of field -> document. Keys, members and fields are byte strings, compared
// byte by byte; they are always passed to SQLite as bound parameters, never as SQL text.
//
// Ordering. Writes are queued and applied in call order by one worker thread; a write call returns at once
// (unless its wait flag is set). Every read first waits until all writes queued before it have been applied, so
// a read sees every earlier write of any thread. Removals are queued like writes and wait for their result.
// flush() waits for the queue; stop() flushes and ends the worker (a later write starts a new one); close()
// flushes, ends the worker and releases the database. The destructor stops and closes.
//
// Failures. A write that fails is logged at ERROR with its collection and key and counted; it is never
// reported as done: its wait flag (or a removal) answers false, and the next flush() answers false. Reads answer
// empty results on a database error (logged at ERROR) and skip stored values that are not valid BSON. open()
// checks the file at once (format, integrity, write lock) and answers false with lastError() on a corrupt,
// foreign or locked file; the service then keeps the database it had (the in-memory one when none was opened, so
// later writes land there and are lost at exit: path() stays empty), and the next flush() or close() answers
// false once for that failed open.
//
// Key patterns (readAllData). ".*" is the only wildcard and stands for any run of bytes (also none); every other
// character, "." "+" "(" "[" "%" "_" "'" included, is taken literally. A pattern matches a key as a whole:
// "pre.*" matches keys that begin with "pre", a pattern without ".*" matches that one key.
//
// Flags of the write calls: `bWait` true makes the call wait until the write is applied and answer its result;
// false (what the callers pass) queues it and answers true when it was queued.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"

namespace persist {

class CPersistDatabase;

class CPersistService {
public:
    CPersistService();   // in-memory database
    ~CPersistService();  // stops (flushes) and closes
    CPersistService(const CPersistService&) = delete;
    CPersistService& operator=(const CPersistService&) = delete;

    // The process-wide service; never empty and never destroyed (its queue is flushed at exit).
    static boost::shared_ptr<CPersistService> instance();

    // ---- database --------------------------------------------------------------------------------------------
    // Switches to the database file (created when missing) after every write queued before has landed in the
    // current one. False, with lastError(), when the file cannot be opened, is not a database of this service,
    // is corrupt, or is locked by another process for longer than the busy timeout; the service then keeps the
    // database it had (in-memory, path() empty, when none was opened) and the next flush() or close() answers false.
    // A failed open also writes ERROR "persist: open database \"<path>\" failed: <cause>" (the cause as
    // lastError() gives it: "file is not a database", ...).
    bool open(const std::string& path);
    // Switches to a new, empty in-memory database (after the queued writes landed in the current one).
    bool openInMemory();
    // Path of the open database file; empty for the in-memory database.
    std::string path() const;
    // Text of the last failure (open, write or read); empty when none happened yet.
    std::string lastError() const;
    // Number of queued calls that failed since the service was constructed: writes, removals and a failed open()
    // or openInMemory() alike (an empty path is refused before anything is queued and is not counted).
    std::uint64_t failedWriteCount() const { return m_failedWrites.load(); }
    // How long a statement waits for a lock held by another connection (default 2000 ms); for the next open().
    void setBusyTimeout(int milliseconds);

    // Waits until every write queued before the call has been applied; false when one of the writes, open() or
    // openInMemory() calls queued since the previous flush failed (once: a failed open of a non-empty path answers
    // false at the next flush, true after it).
    bool flush();
    // Flushes and ends the worker thread.
    void stop();
    // Lands every write queued before the call, ends the worker thread and releases the database (file or
    // in-memory), so that no SQLite connection of the service is left. False, with lastError(), when a write or
    // open() queued since the previous flush failed; a second close, or one with no database opened, answers true.
    // Afterwards the service is as a new one: open() and openInMemory() work as ever, and a call that needs a
    // database before them gets a new, empty in-memory one. A write queued by another thread while close runs
    // lands in the database being closed or in that new one.
    bool close();

    // ---- documents -------------------------------------------------------------------------------------------
    // The stored document, or an empty document when none.
    bson::BSONObj readData(const std::string& collection, const std::string& key);
    // Documents of the set's members that match the pattern, by key (ascending): a key is listed only while it is
    // a member of the string set `setKey` (same collection) and has a document. Writing a document does not add
    // its key to any set: add it with asyncWriteSetStrData(setKey, key, collection). removeData(collection, key)
    // drops the document (so the key is no longer listed) but leaves the key a member of the set
    // (readSetStrDatas still answers it; removeSetStrData takes it out), and a later write lists it again. The pattern is no regular
    // expression and no SQL LIKE: ".*" is its only wildcard (see Key patterns above), so "*" or "%" alone match
    // only a key of that very text and give an empty map. Every member: ".*"; one prefix: prefix + ".*".
    std::map<std::string, bson::BSONObj> readAllData(const std::string& collection, const std::string& keyPattern,
                                                     const std::string& setKey);
    // Replaces the document under the key.
    bool asyncWriteData(const std::string& collection, const std::string& key, const bson::BSONObj& document,
                        bool bWait = false);
    // One batch: documents[i] replaces the document under keys[i]; all or nothing. The lists must be parallel.
    bool asyncWriteDatas(const std::string& collection, const std::vector<std::string>& keys,
                         const std::vector<bson::BSONObj>& documents, bool bWait = false);
    // Removes every value under the key (document, set, list and hash); waits, true when applied. Membership of
    // the key in another set stays: removeSetStrData(setKey, key, collection) removes it.
    bool removeData(const std::string& collection, const std::string& key);

    // ---- string sets -----------------------------------------------------------------------------------------
    // Adds the member (once).
    bool asyncWriteSetStrData(const std::string& setKey, const std::string& member, const std::string& collection);
    // Replaces the whole set with the members.
    bool asyncWriteSetStrDatas(const std::string& setKey, const std::set<std::string>& members,
                               const std::string& collection);
    // Removes the member; waits, true when applied.
    bool removeSetStrData(const std::string& setKey, const std::string& member, const std::string& collection);
    // Adds the set's members to `members`; false on a database error.
    bool readSetStrDatas(const std::string& setKey, std::set<std::string>& members, const std::string& collection);

    // ---- lists -----------------------------------------------------------------------------------------------
    // Sets, lists and hashes take the key first and the collection last, unlike the documents above (collection
    // first): both are texts, so swapped arguments compile and read an empty value without a line.
    // Replaces the whole list with the documents, in order (an empty vector leaves an empty list).
    bool asyncWriteListDatas(const std::string& listKey, const std::vector<bson::BSONObj>& documents, bool bWait,
                             const std::string& collection);
    // Appends the documents, in order, after the list's last entry.
    bool asyncAppendListDatas(const std::string& listKey, const std::vector<bson::BSONObj>& documents, bool bWait,
                              const std::string& collection);
    // Replaces `documents` with the entries first..last, both included; negative indexes count from the end
    // (0, -1 is the whole list). False on a database error.
    bool readListDatas(const std::string& listKey, std::vector<bson::BSONObj>& documents, int first, int last,
                       const std::string& collection);

    // ---- hashes ----------------------------------------------------------------------------------------------
    // Sets values[i] under fields[i] of the hash; other fields keep their values unless bReplaceAll, which
    // empties the hash first. The lists must be parallel.
    bool asyncWriteHashDatas(const std::string& key, const std::vector<std::string>& fields,
                             const std::vector<bson::BSONObj>& values, bool bWait, const std::string& collection,
                             bool bReplaceAll);
    // Puts the hash's fields into `fields` (replacing same-named entries); bClear empties `fields` first.
    // False on a database error.
    bool readHashDatas(const std::string& key, std::map<std::string, bson::BSONObj>& fields,
                       const std::string& collection, bool bClear);

private:
    struct CResult {
        bool ok = false;
        std::string error;
    };
    struct CTask {
        std::uint64_t seq = 0;
        bool control = false;   // open/close: runs outside the write transaction
        std::string what;       // for the log: operation, collection and key
        std::function<void(CPersistDatabase*&)> run;   // throws std::runtime_error on failure
        std::shared_ptr<CResult> result;   // set for callers that wait
    };

    // Queues the task; answers its sequence number (0 when it could not be queued).
    std::uint64_t enqueue(CTask task);
    // Queues the task and waits for its result.
    bool enqueueAndWait(CTask task);
    bool submit(CTask task, bool wait);
    void waitFor(std::uint64_t seq);
    void workerLoop();
    void runBatch(std::deque<CTask>& batch);
    void finish(CTask& task, bool ok, const std::string& error);
    void setError(const std::string& error);
    // Runs a read on the current database after the queued writes; answers false on a database error.
    bool read(const char* what, const std::function<void(CPersistDatabase&)>& body);

    mutable std::mutex m_queueMutex;
    std::condition_variable m_queueCond;   // worker: work arrived or stop
    std::condition_variable m_doneCond;    // waiters: a task finished
    std::deque<CTask> m_queue;
    std::uint64_t m_lastQueued = 0;
    std::uint64_t m_lastDone = 0;
    bool m_stopRequested = false;
    bool m_workerRunning = false;
    bool m_failedSinceFlush = false;
    std::thread m_worker;
    std::mutex m_stopMutex;   // one stop at a time

    // The database, made on first use when none is open (after close). m_dbMutex held.
    CPersistDatabase& database();

    mutable std::mutex m_dbMutex;   // the connection: worker batches and caller reads
    CPersistDatabase* m_db = nullptr;   // null after close() until the next use
    std::atomic<int> m_busyTimeoutMs{2000};

    mutable std::mutex m_errorMutex;
    std::string m_lastError;
    std::atomic<std::uint64_t> m_failedWrites{0};
};

}  // namespace persist
