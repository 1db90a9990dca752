/*
 * Keeps BSON documents, string sets, lists and hashes in SQLite behind a queue with one worker
 * thread. Write calls copy their input into a CTask; the worker takes the queue in batches and
 * runs neighbouring writes in one transaction, with a savepoint per write. Reads run on the
 * caller's thread, after waiting for the tasks queued so far, so a caller sees its earlier writes.
 * Opening and closing are control tasks in the same queue, which fixes their place among the
 * writes. One mutex covers the queue and worker state, another the connection.
 */
#include "persist/PersistService.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <sqlite3.h>

#include "bson/BsonBytes.h"
#include "utils/QNLog.h"

namespace persist {

namespace {

// Version of the table layout below; a file of another version is refused at open.
const char* const kFormatVersion = "1";

// Keys of the data tables are BLOBs, which SQLite compares byte by byte; the prefix range over set
// members relies on that order. IF NOT EXISTS lets the script run at each open and leaves an
// existing table of another shape as it is, which shows up when the statements are prepared.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS persist_meta(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS documents(coll BLOB NOT NULL, key BLOB NOT NULL, doc BLOB NOT NULL,"
    " PRIMARY KEY(coll, key)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS sets(coll BLOB NOT NULL, skey BLOB NOT NULL, member BLOB NOT NULL,"
    " PRIMARY KEY(coll, skey, member)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS lists(coll BLOB NOT NULL, lkey BLOB NOT NULL, idx INTEGER NOT NULL,"
    " doc BLOB NOT NULL, PRIMARY KEY(coll, lkey, idx)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS hashes(coll BLOB NOT NULL, hkey BLOB NOT NULL, field BLOB NOT NULL,"
    " doc BLOB NOT NULL, PRIMARY KEY(coll, hkey, field)) WITHOUT ROWID;";

// Index into kStatements and m_statements. The order must match that of the SQL texts, and
// eStatementCount stays last because it sizes both arrays.
enum EStatement {
    eDocPut,
    eDocGet,
    eDocDelete,
    eSetAdd,
    eSetRemove,
    eSetClear,
    eSetGet,
    eSetMatchBounded,
    eSetMatchOpen,
    eListClear,
    eListNext,
    eListInsert,
    eListCount,
    eListRange,
    eHashClear,
    eHashSet,
    eHashGet,
    eStatementCount,
};

// Every statement takes its keys as bound parameters; ?1 is always the collection.
const char* const kStatements[eStatementCount] = {
    "INSERT OR REPLACE INTO documents(coll, key, doc) VALUES(?1, ?2, ?3)",
    "SELECT doc FROM documents WHERE coll = ?1 AND key = ?2",
    "DELETE FROM documents WHERE coll = ?1 AND key = ?2",
    "INSERT OR IGNORE INTO sets(coll, skey, member) VALUES(?1, ?2, ?3)",
    "DELETE FROM sets WHERE coll = ?1 AND skey = ?2 AND member = ?3",
    "DELETE FROM sets WHERE coll = ?1 AND skey = ?2",
    "SELECT member FROM sets WHERE coll = ?1 AND skey = ?2 ORDER BY member",
    "SELECT s.member, d.doc FROM sets s JOIN documents d ON d.coll = s.coll AND d.key = s.member"
    " WHERE s.coll = ?1 AND s.skey = ?2 AND s.member >= ?3 AND s.member < ?4 ORDER BY s.member",
    "SELECT s.member, d.doc FROM sets s JOIN documents d ON d.coll = s.coll AND d.key = s.member"
    " WHERE s.coll = ?1 AND s.skey = ?2 AND s.member >= ?3 ORDER BY s.member",
    "DELETE FROM lists WHERE coll = ?1 AND lkey = ?2",
    "SELECT COALESCE(MAX(idx) + 1, 0) FROM lists WHERE coll = ?1 AND lkey = ?2",
    "INSERT INTO lists(coll, lkey, idx, doc) VALUES(?1, ?2, ?3, ?4)",
    "SELECT COUNT(*) FROM lists WHERE coll = ?1 AND lkey = ?2",
    "SELECT doc FROM lists WHERE coll = ?1 AND lkey = ?2 ORDER BY idx LIMIT ?3 OFFSET ?4",
    "DELETE FROM hashes WHERE coll = ?1 AND hkey = ?2",
    "INSERT OR REPLACE INTO hashes(coll, hkey, field, doc) VALUES(?1, ?2, ?3, ?4)",
    "SELECT field, doc FROM hashes WHERE coll = ?1 AND hkey = ?2",
};

std::string blobOf(const bson::BSONObj& document)
{
    return std::string(document.objdata(), static_cast<std::size_t>(document.objsize()));
}

// A stored document, when its bytes are a complete, valid BSON document.
bool documentOf(const void* data, int size, bson::BSONObj& out)
{
    return size >= 0 && bson::documentFromBytes(data, static_cast<std::size_t>(size), out);
}

// Smallest byte string greater than every string that begins with the prefix; false when there is none.
bool prefixUpperBound(const std::string& prefix, std::string& bound)
{
    // A trailing 0xFF byte cannot be raised, so it is dropped and the byte before it goes up: "ab"
    // gives "ac", and "a" followed by 0xFF gives "b". An empty prefix, or one of 0xFF bytes only,
    // has no upper bound.
    bound = prefix;
    while (!bound.empty() && static_cast<unsigned char>(bound.back()) == 0xFF) {
        bound.pop_back();
    }
    if (bound.empty()) {
        return false;
    }
    bound.back() = static_cast<char>(static_cast<unsigned char>(bound.back()) + 1);
    return true;
}

// A key pattern: literal parts separated by the wildcard ".*".
class CKeyPattern {
public:
    // Splits from left to right, so "a.*b.*" becomes "a", "b" and an empty part. The rest after
    // the last wildcard is added even when empty, so m_parts has at least one entry.
    explicit CKeyPattern(const std::string& pattern)
    {
        std::size_t start = 0;
        while (true) {
            const std::size_t wildcard = pattern.find(".*", start);
            if (wildcard == std::string::npos) {
                m_parts.push_back(pattern.substr(start));
                break;
            }
            m_parts.push_back(pattern.substr(start, wildcard - start));
            start = wildcard + 2;
        }
    }

    const std::string& prefix() const { return m_parts.front(); }

    // Fixes the first and last part to the ends of the key, then looks for the middle parts
    // between them. For "a.*b.*c" and the key "axbyc" the search covers positions 1 to 4, finds
    // "b" at 2 and moves on to 3: a match.
    bool matches(const std::string& key) const
    {
        if (m_parts.size() == 1) {
            return key == m_parts.front();
        }
        const std::string& first = m_parts.front();
        const std::string& last = m_parts.back();
        // The size check keeps the two ends from overlapping: "ab.*ba" needs four characters, so
        // "aba" fails. It also keeps the size subtractions from wrapping below zero.
        if (key.size() < first.size() + last.size() || key.compare(0, first.size(), first) != 0 ||
            key.compare(key.size() - last.size(), last.size(), last) != 0) {
            return false;
        }
        // Middle parts in order, each at its leftmost place: with only "any run" wildcards between them the
        // leftmost choice never loses a match.
        std::size_t position = first.size();
        const std::size_t end = key.size() - last.size();
        for (std::size_t i = 1; i + 1 < m_parts.size(); ++i) {
            const std::string& part = m_parts[i];
            const std::size_t found = key.find(part, position);
            if (found == std::string::npos || found + part.size() > end) {
                return false;
            }
            position = found + part.size();
        }
        return true;
    }

private:
    std::vector<std::string> m_parts;
};

}  // namespace

// One SQLite connection with its prepared statements. Every member throws std::runtime_error on failure.
class CPersistDatabase {
public:
    // An empty path opens a private in-memory database.
    CPersistDatabase(const std::string& path, int busyTimeoutMs) : m_path(path)
    {
        // A path that SQLite could read as a URI is made a plain relative file name.
        const std::string fileName =
            path.empty() ? std::string(":memory:") : (path.compare(0, 5, "file:") == 0 ? "./" + path : path);
        // SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so two threads
        // must not use it at once; the service holds m_dbMutex around its queries for this.
        const int rc = sqlite3_open_v2(fileName.c_str(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, and that handle must still be
            // closed. Its error text belongs to it, so the text is copied before closeHandle;
            // without a handle the text comes from the code alone.
            const std::string message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
            closeHandle();
            throw std::runtime_error(message);
        }
        try {
            sqlite3_extended_result_codes(m_db, 1);
            sqlite3_busy_timeout(m_db, busyTimeoutMs);
            // Taking the write lock at once reports a foreign, corrupt or locked file here, not at a later write.
            exec("BEGIN IMMEDIATE");
            try {
                exec(kSchema);
                // On a new file this writes the version; on an existing one the row stays as it
                // is, so the query below reads what the file itself holds and another version ends
                // in the exception.
                exec(std::string("INSERT OR IGNORE INTO persist_meta(name, value) VALUES('format', '") +
                     kFormatVersion + "')");
                const std::string format = queryText("SELECT value FROM persist_meta WHERE name = 'format'");
                if (format != kFormatVersion) {
                    throw std::runtime_error("not a database of this service (format " + format + ")");
                }
                exec("COMMIT");
            } catch (...) {
                // Called directly and not through exec, because a second exception here would
                // replace the one that says why opening failed.
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            if (!path.empty()) {
                const std::string check = queryText("PRAGMA quick_check(1)");
                if (check != "ok") {
                    throw std::runtime_error("database file is corrupt: " + check);
                }
            }
            // SQLite looks up tables and columns while preparing, so the schema must exist by now;
            // a missing column is reported here and not at the first read or write.
            for (int i = 0; i < eStatementCount; ++i) {
                if (sqlite3_prepare_v2(m_db, kStatements[i], -1, &m_statements[i], nullptr) != SQLITE_OK) {
                    throw std::runtime_error(std::string("unexpected table layout: ") + sqlite3_errmsg(m_db));
                }
            }
        } catch (...) {
            closeHandle();
            throw;
        }
    }

    ~CPersistDatabase() { closeHandle(); }
    CPersistDatabase(const CPersistDatabase&) = delete;
    CPersistDatabase& operator=(const CPersistDatabase&) = delete;

    const std::string& path() const { return m_path; }

    void exec(const std::string& sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error != nullptr ? error : sqlite3_errmsg(m_db);
            sqlite3_free(error);
            throw std::runtime_error(message);
        }
    }

    // A statement in use: bound on construction, reset on destruction.
    class CQuery {
    public:
        // Borrows a statement that the database owns. Two live queries for the same EStatement
        // would share one cursor, so the first must end before the second begins.
        CQuery(CPersistDatabase& db, EStatement which) : m_db(db), m_stmt(db.m_statements[which]) {}
        ~CQuery()
        {
            // Reset must come before the next use, since SQLite refuses to bind to a statement
            // that is still running. Its result is ignored because it only repeats the error of
            // the last step, which step has already thrown.
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
        CQuery(const CQuery&) = delete;
        CQuery& operator=(const CQuery&) = delete;

        CQuery& bind(int index, const std::string& bytes)
        {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may be gone by the
            // time step runs. data() is not null even for an empty string, so an empty key is
            // bound as a zero-length blob and not as NULL, which the NOT NULL key columns would
            // refuse.
            check(sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
            return *this;
        }
        CQuery& bind(int index, std::int64_t value)
        {
            check(sqlite3_bind_int64(m_stmt, index, value));
            return *this;
        }
        // True while a row is there.
        bool step()
        {
            const int rc = sqlite3_step(m_stmt);
            if (rc == SQLITE_ROW) {
                return true;
            }
            if (rc == SQLITE_DONE) {
                return false;
            }
            throw std::runtime_error(sqlite3_errmsg(m_db.m_db));
        }
        void run()
        {
            while (step()) {
            }
        }
        std::string bytes(int column) const
        {
            // SQLite gives a null pointer for a zero-length blob, so that case becomes an empty
            // string. The bytes last only until the next step or reset, hence the copy.
            const void* data = sqlite3_column_blob(m_stmt, column);
            const int size = sqlite3_column_bytes(m_stmt, column);
            return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                                   : std::string();
        }
        bool document(int column, bson::BSONObj& out) const
        {
            const void* data = sqlite3_column_blob(m_stmt, column);
            return documentOf(data, sqlite3_column_bytes(m_stmt, column), out);
        }
        std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }

    private:
        void check(int rc)
        {
            if (rc != SQLITE_OK) {
                throw std::runtime_error(sqlite3_errmsg(m_db.m_db));
            }
        }
        CPersistDatabase& m_db;
        sqlite3_stmt* m_stmt;
    };

private:
    // Gives the first column of the first row, or an empty string for no row or NULL. It prepares
    // its own statement because the constructor needs it before m_statements is filled.
    std::string queryText(const char* sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(m_db));
        }
        std::string text;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* value = sqlite3_column_text(stmt, 0);
            text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        } else if (rc != SQLITE_DONE) {
            const std::string message = sqlite3_errmsg(m_db);
            sqlite3_finalize(stmt);
            throw std::runtime_error(message);
        }
        sqlite3_finalize(stmt);
        return text;
    }

    // Statements go first, as sqlite3_close_v2 would otherwise keep the connection alive until the
    // last of them is finalized. Null pointers mark what is not there, so this also works on a
    // half-built object and on a second call.
    void closeHandle()
    {
        for (sqlite3_stmt*& stmt : m_statements) {
            if (stmt != nullptr) {
                sqlite3_finalize(stmt);
                stmt = nullptr;
            }
        }
        if (m_db != nullptr) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }

    std::string m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statements[eStatementCount] = {};
};

namespace {

using CQuery = CPersistDatabase::CQuery;

std::string describe(const char* operation, const std::string& collection, const std::string& key)
{
    return std::string(operation) + " collection \"" + collection + "\" key \"" + key + "\"";
}

// Checks documents before they are queued: a document that could not be read back is refused at the call.
bool validDocuments(const char* operation, const std::string& collection, const std::string& key,
                    const std::vector<bson::BSONObj>& documents)
{
    for (const bson::BSONObj& document : documents) {
        if (!document.isValid() || !document.valid()) {
            QN_LOG_FMT(QN_LOG_ERROR, "persist: {} refused: not a valid BSON document",
                       describe(operation, collection, key));
            return false;
        }
    }
    return true;
}

// A BSONObj may point into a buffer it does not own. The task runs later on the worker, perhaps
// after that buffer is gone, so it needs its own bytes.
std::vector<bson::BSONObj> ownedCopies(const std::vector<bson::BSONObj>& documents)
{
    std::vector<bson::BSONObj> owned;
    owned.reserve(documents.size());
    for (const bson::BSONObj& document : documents) {
        owned.push_back(document.getOwned());
    }
    return owned;
}

// The same key can name a document, a set, a list and a hash at once, each in its own table; all
// four go. Where the key is a member of another set, that entry stays.
void removeAll(CPersistDatabase& db, const std::string& collection, const std::string& key)
{
    CQuery(db, eDocDelete).bind(1, collection).bind(2, key).run();
    CQuery(db, eSetClear).bind(1, collection).bind(2, key).run();
    CQuery(db, eListClear).bind(1, collection).bind(2, key).run();
    CQuery(db, eHashClear).bind(1, collection).bind(2, key).run();
}

// Takes the first free index, 0 for an empty list, and counts up: after indexes 0 to 2 the new
// entries get 3, 4 and so on. The worker runs tasks one by one, so no other task takes an index in
// between.
void appendList(CPersistDatabase& db, const std::string& collection, const std::string& key,
                const std::vector<bson::BSONObj>& documents)
{
    std::int64_t next = 0;
    {
        CQuery query(db, eListNext);
        query.bind(1, collection).bind(2, key);
        if (query.step()) {
            next = query.integer(0);
        }
    }
    for (const bson::BSONObj& document : documents) {
        CQuery(db, eListInsert).bind(1, collection).bind(2, key).bind(3, next++).bind(4, blobOf(document)).run();
    }
}

}  // namespace

// Begins with an in-memory database, so reads and writes have somewhere to go before open; what
// they leave there is dropped when open replaces it.
CPersistService::CPersistService() : m_db(new CPersistDatabase(std::string(), 0)) {}

CPersistService::~CPersistService()
{
    stop();
    std::lock_guard<std::mutex> lock(m_dbMutex);
    delete m_db;
    m_db = nullptr;
}

namespace {

CPersistService& processService()
{
    static CPersistService* const s_service = new CPersistService();
    return *s_service;
}

void stopProcessService()
{
    processService().stop();
}

}  // namespace

// Hands out copies of one shared_ptr whose deleter does nothing, so dropping a copy has no effect
// on the service.
boost::shared_ptr<CPersistService> CPersistService::instance()
{
    // Neither the service nor its handle is ever destroyed, so users during shutdown stay safe; the queue is
    // flushed at exit (registered once the handle exists, so it runs before any static destructor of ours).
    static const boost::shared_ptr<CPersistService>* const s_handle =
        new boost::shared_ptr<CPersistService>(&processService(), [](CPersistService*) {});
    static const bool s_stopAtExit = (std::atexit(&stopProcessService) == 0);
    (void)s_stopAtExit;
    return *s_handle;
}

// ---- queue ------------------------------------------------------------------------------------------------

std::uint64_t CPersistService::enqueue(CTask task)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    // Numbers are given under the mutex in queue order, so m_lastDone >= seq means that this task
    // and the ones before it are finished.
    task.seq = ++m_lastQueued;
    const std::uint64_t seq = task.seq;
    m_queue.push_back(std::move(task));
    if (!m_workerRunning) {
        // The previous worker has left its loop (it clears the flag last, under this mutex); reap it.
        if (m_worker.joinable()) {
            m_worker.join();
        }
        m_stopRequested = false;
        m_workerRunning = true;
        // The new thread first locks m_queueMutex, which is held here, so it looks at the queue
        // only after this call has released it.
        m_worker = std::thread(&CPersistService::workerLoop, this);
    }
    m_queueCond.notify_one();
    return seq;
}

// The shared CResult brings the outcome back, as the task itself is moved into the queue and ends
// with its batch. The worker fills it before raising m_lastDone under the queue mutex, so it can
// be read without a lock after waitFor. Calling this from inside a task would make the worker wait
// for itself.
bool CPersistService::enqueueAndWait(CTask task)
{
    const std::shared_ptr<CResult> result = std::make_shared<CResult>();
    task.result = result;
    waitFor(enqueue(std::move(task)));
    return result->ok;
}

// Without wait, true only means that the task was queued; a failure shows later in lastError and
// in the result of flush or close.
bool CPersistService::submit(CTask task, bool wait)
{
    if (wait) {
        return enqueueAndWait(std::move(task));
    }
    enqueue(std::move(task));
    return true;
}

void CPersistService::waitFor(std::uint64_t seq)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    // m_lastDone moves by whole batches: it may go from 4 straight to 9, which must wake the
    // waiters for 5 to 9 alike, hence >= and not ==.
    m_doneCond.wait(lock, [this, seq] { return m_lastDone >= seq; });
}

void CPersistService::workerLoop()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    while (true) {
        m_queueCond.wait(lock, [this] { return !m_queue.empty() || m_stopRequested; });
        // After the wait, an empty queue means a stop was requested. While tasks are left the loop
        // goes on in spite of the request, so tasks added during a stop still run.
        if (m_queue.empty()) {
            m_workerRunning = false;
            return;
        }
        std::deque<CTask> batch;
        batch.swap(m_queue);
        lock.unlock();
        runBatch(batch);
        lock.lock();
        for (const CTask& task : batch) {
            // The flag belongs to the queue mutex, which is not held during runBatch, so it is set
            // here and not in finish. It is set before m_lastDone moves, so a flush that wakes up
            // finds it up to date.
            if (task.result && !task.result->ok) {
                m_failedSinceFlush = true;
            }
        }
        m_lastDone = batch.back().seq;
        m_doneCond.notify_all();
    }
}

// Stores the outcome and records a failure. A task nobody waits for has no result yet and gets one
// here, because workerLoop reads it afterwards.
void CPersistService::finish(CTask& task, bool ok, const std::string& error)
{
    if (!task.result) {
        task.result = std::make_shared<CResult>();
    }
    task.result->ok = ok;
    task.result->error = error;
    if (!ok) {
        ++m_failedWrites;
        setError(task.what + ": " + error);
        QN_LOG_FMT(QN_LOG_ERROR, "persist: {} failed: {}", task.what, error);
    }
}

// Holds the database mutex for the whole batch, so a read through this service does not run
// between two of its tasks. Queue order is kept: write, write, open, write becomes one transaction
// for the first two, the open alone, then a second transaction for the last.
void CPersistService::runBatch(std::deque<CTask>& batch)
{
    std::lock_guard<std::mutex> lock(m_dbMutex);
    std::size_t i = 0;
    while (i < batch.size()) {
        // Control tasks replace or delete the connection, so they run outside any transaction and
        // get m_db by reference to change it.
        if (batch[i].control) {
            try {
                batch[i].run(m_db);
                finish(batch[i], true, std::string());
            } catch (const std::exception& e) {
                finish(batch[i], false, e.what());
            }
            ++i;
            continue;
        }
        // A run of writes shares one transaction; each write is a savepoint of its own, so one failure undoes
        // that write only.
        std::size_t end = i;
        while (end < batch.size() && !batch[end].control) {
            ++end;
        }
        std::vector<std::string> errors(end - i);
        std::string commitError;
        try {
            // m_db is null after close; database() fills it here, so the direct uses of m_db in
            // the loop below have a connection.
            database().exec("BEGIN");
            for (std::size_t k = i; k < end; ++k) {
                m_db->exec("SAVEPOINT task");
                try {
                    batch[k].run(m_db);
                    m_db->exec("RELEASE task");
                } catch (const std::exception& e) {
                    errors[k - i] = e.what();
                    if (errors[k - i].empty()) {
                        errors[k - i] = "unknown error";
                    }
                    // ROLLBACK TO undoes the changes but leaves the savepoint itself open, so
                    // RELEASE must follow before the next task opens one of the same name.
                    m_db->exec("ROLLBACK TO task");
                    m_db->exec("RELEASE task");
                }
            }
            m_db->exec("COMMIT");
        } catch (const std::exception& e) {
            // Errors that arrive here concern the shared transaction, for example a failed COMMIT.
            // Writes that had already succeeded are lost with it, so the whole run is reported
            // with this one error.
            commitError = std::string("transaction failed: ") + e.what();
            try {
                if (m_db != nullptr) {
                    // After a failed COMMIT the transaction may still be open, and the next BEGIN
                    // would then fail.
                    m_db->exec("ROLLBACK");
                }
            } catch (const std::exception&) {
                // Nothing is open any more; the failure is reported below.
            }
        }
        for (std::size_t k = i; k < end; ++k) {
            const std::string& error = commitError.empty() ? errors[k - i] : commitError;
            finish(batch[k], error.empty(), error);
        }
        i = end;
    }
}

// Call with m_dbMutex held. After close it makes a new in-memory database, so reads and writes go
// on working, but their data is gone at the next open.
CPersistDatabase& CPersistService::database()
{
    if (m_db == nullptr) {
        m_db = new CPersistDatabase(std::string(), 0);
    }
    return *m_db;
}

void CPersistService::setError(const std::string& error)
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    m_lastError = error;
}

// Waits for the tasks queued up to now, then runs body on the caller's thread under m_dbMutex. An
// exception becomes false and lastError, and does not count as a failure for flush. Calling it
// from inside a task would block the worker on itself.
bool CPersistService::read(const char* what, const std::function<void(CPersistDatabase&)>& body)
{
    std::uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        seq = m_lastQueued;
    }
    waitFor(seq);
    std::lock_guard<std::mutex> lock(m_dbMutex);
    try {
        body(database());
        return true;
    } catch (const std::exception& e) {
        setError(std::string(what) + ": " + e.what());
        QN_LOG_FMT(QN_LOG_ERROR, "persist: {} failed: {}", what, e.what());
        return false;
    }
}

// ---- database ---------------------------------------------------------------------------------------------

bool CPersistService::open(const std::string& path)
{
    if (path.empty()) {
        setError("open: empty path");
        QN_LOG_FMT(QN_LOG_ERROR, "persist: cannot open a database without a path");
        return false;
    }
    CTask task;
    task.control = true;
    task.what = "open database \"" + path + "\"";
    const int busyTimeoutMs = m_busyTimeoutMs.load();
    task.run = [path, busyTimeoutMs](CPersistDatabase*& db) {
        // Built before the old one is deleted: if the constructor throws, db is unchanged and the
        // service stays on the old database.
        CPersistDatabase* opened = new CPersistDatabase(path, busyTimeoutMs);
        delete db;
        db = opened;
    };
    const bool ok = enqueueAndWait(std::move(task));
    if (ok) {
        QN_LOG_FMT(QN_LOG_INFO, "persist: database {} open", path);
    }
    return ok;
}

bool CPersistService::openInMemory()
{
    CTask task;
    task.control = true;
    task.what = "open in-memory database";
    task.run = [](CPersistDatabase*& db) {
        CPersistDatabase* opened = new CPersistDatabase(std::string(), 0);
        delete db;
        db = opened;
    };
    return enqueueAndWait(std::move(task));
}

std::string CPersistService::path() const
{
    std::lock_guard<std::mutex> lock(m_dbMutex);
    return m_db != nullptr ? m_db->path() : std::string();
}

// The latest failure; a later success does not clear it, so a text here does not mean that the
// last call failed.
std::string CPersistService::lastError() const
{
    std::lock_guard<std::mutex> lock(m_errorMutex);
    return m_lastError;
}

// Negative values count as 0, which makes SQLite report a locked file without waiting. The value
// is taken up by the next open; a database already open keeps its own.
void CPersistService::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs.store(milliseconds < 0 ? 0 : milliseconds);
}

// Waits for the tasks queued before the call, then tells whether a task has failed since the last
// flush or close. Reading resets the flag, so of several callers only one sees a given failure,
// including one already returned to a waiting caller.
bool CPersistService::flush()
{
    std::uint64_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        seq = m_lastQueued;
    }
    waitFor(seq);
    std::lock_guard<std::mutex> lock(m_queueMutex);
    const bool failed = m_failedSinceFlush;
    m_failedSinceFlush = false;
    return !failed;
}

// The thread is moved out under the queue mutex but joined without it, because the worker needs
// that mutex to finish. m_stopMutex makes a second stop wait until the first has joined. A later
// task starts a new worker.
void CPersistService::stop()
{
    std::lock_guard<std::mutex> stopLock(m_stopMutex);
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_stopRequested = true;
        m_queueCond.notify_all();
        worker = std::move(m_worker);
    }
    // The worker leaves only with an empty queue, so everything queued before has landed once it is joined.
    if (worker.joinable()) {
        worker.join();
    }
}

bool CPersistService::close()
{
    // Queued as a control task, so every write queued before lands in the database being closed and none after.
    const std::shared_ptr<std::string> closedPath = std::make_shared<std::string>();
    CTask task;
    task.control = true;
    task.what = "close database";
    task.run = [closedPath](CPersistDatabase*& db) {
        if (db != nullptr) {
            *closedPath = db->path();
        }
        delete db;
        db = nullptr;
    };
    enqueueAndWait(std::move(task));
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        failed = m_failedSinceFlush;
        m_failedSinceFlush = false;
    }
    stop();
    if (!closedPath->empty()) {
        QN_LOG_FMT(QN_LOG_INFO, "persist: database {} closed", *closedPath);
    }
    return !failed;
}

// ---- documents --------------------------------------------------------------------------------------------

bson::BSONObj CPersistService::readData(const std::string& collection, const std::string& key)
{
    // A missing key, an invalid document and a failed read all return an empty document; the last
    // two are logged.
    bson::BSONObj result;
    read("readData", [&](CPersistDatabase& db) {
        CQuery query(db, eDocGet);
        query.bind(1, collection).bind(2, key);
        if (query.step() && !query.document(0, result)) {
            QN_LOG_FMT(QN_LOG_ERROR, "persist: {} holds no valid BSON document",
                       describe("readData", collection, key));
            result = bson::BSONObj();
        }
    });
    return result;
}

std::map<std::string, bson::BSONObj> CPersistService::readAllData(const std::string& collection,
                                                                  const std::string& keyPattern,
                                                                  const std::string& setKey)
{
    // Candidates come from the set, not from the whole collection: the join gives the members of
    // setKey that also have a document, so a document not listed there is left out.
    std::map<std::string, bson::BSONObj> result;
    const CKeyPattern pattern(keyPattern);
    read("readAllData", [&](CPersistDatabase& db) {
        // The literal prefix narrows the set in SQL (as a bound range, so no character of it is special there);
        // the whole pattern is then matched on each key.
        std::string bound;
        // For the prefix "ab" the query runs from "ab" up to, but not including, "ac". Without an
        // upper bound, as with an empty prefix, the open statement is used, which has no ?4 to
        // bind.
        const bool bounded = prefixUpperBound(pattern.prefix(), bound);
        CQuery query(db, bounded ? eSetMatchBounded : eSetMatchOpen);
        query.bind(1, collection).bind(2, setKey).bind(3, pattern.prefix());
        if (bounded) {
            query.bind(4, bound);
        }
        while (query.step()) {
            std::string key = query.bytes(0);
            if (!pattern.matches(key)) {
                continue;
            }
            bson::BSONObj document;
            if (!query.document(1, document)) {
                QN_LOG_FMT(QN_LOG_ERROR, "persist: {} holds no valid BSON document",
                           describe("readAllData", collection, key));
                continue;
            }
            result.emplace(std::move(key), std::move(document));
        }
    });
    return result;
}

bool CPersistService::asyncWriteData(const std::string& collection, const std::string& key,
                                     const bson::BSONObj& document, bool bWait)
{
    if (!validDocuments("asyncWriteData", collection, key, {document})) {
        return false;
    }
    CTask task;
    task.what = describe("asyncWriteData", collection, key);
    task.run = [collection, key, blob = blobOf(document)](CPersistDatabase*& db) {
        CQuery(*db, eDocPut).bind(1, collection).bind(2, key).bind(3, blob).run();
    };
    return submit(std::move(task), bWait);
}

bool CPersistService::asyncWriteDatas(const std::string& collection, const std::vector<std::string>& keys,
                                      const std::vector<bson::BSONObj>& documents, bool bWait)
{
    const std::string firstKey = keys.empty() ? std::string() : keys.front();
    if (keys.size() != documents.size()) {
        QN_LOG_FMT(QN_LOG_ERROR, "persist: {} refused: {} keys but {} documents",
                   describe("asyncWriteDatas", collection, firstKey), keys.size(), documents.size());
        return false;
    }
    if (!validDocuments("asyncWriteDatas", collection, firstKey, documents)) {
        return false;
    }
    CTask task;
    task.what = describe("asyncWriteDatas", collection, firstKey) + " (" + std::to_string(keys.size()) + " entries)";
    // The entries form one task and so one savepoint: if one fails, none is stored. When a key
    // appears twice, the later document wins.
    task.run = [collection, keys, documents = ownedCopies(documents)](CPersistDatabase*& db) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            CQuery(*db, eDocPut).bind(1, collection).bind(2, keys[i]).bind(3, blobOf(documents[i])).run();
        }
    };
    return submit(std::move(task), bWait);
}

bool CPersistService::removeData(const std::string& collection, const std::string& key)
{
    CTask task;
    task.what = describe("removeData", collection, key);
    task.run = [collection, key](CPersistDatabase*& db) { removeAll(*db, collection, key); };
    return enqueueAndWait(std::move(task));
}

// ---- string sets ------------------------------------------------------------------------------------------

bool CPersistService::asyncWriteSetStrData(const std::string& setKey, const std::string& member,
                                           const std::string& collection)
{
    CTask task;
    task.what = describe("asyncWriteSetStrData", collection, setKey);
    task.run = [collection, setKey, member](CPersistDatabase*& db) {
        CQuery(*db, eSetAdd).bind(1, collection).bind(2, setKey).bind(3, member).run();
    };
    return submit(std::move(task), false);
}

bool CPersistService::asyncWriteSetStrDatas(const std::string& setKey, const std::set<std::string>& members,
                                            const std::string& collection)
{
    CTask task;
    task.what = describe("asyncWriteSetStrDatas", collection, setKey);
    // Replaces the set instead of adding to it. Both steps share one savepoint, so a failure keeps
    // the old members; an empty set leaves no rows.
    task.run = [collection, setKey, members](CPersistDatabase*& db) {
        CQuery(*db, eSetClear).bind(1, collection).bind(2, setKey).run();
        for (const std::string& member : members) {
            CQuery(*db, eSetAdd).bind(1, collection).bind(2, setKey).bind(3, member).run();
        }
    };
    return submit(std::move(task), false);
}

bool CPersistService::removeSetStrData(const std::string& setKey, const std::string& member,
                                       const std::string& collection)
{
    CTask task;
    task.what = describe("removeSetStrData", collection, setKey);
    task.run = [collection, setKey, member](CPersistDatabase*& db) {
        CQuery(*db, eSetRemove).bind(1, collection).bind(2, setKey).bind(3, member).run();
    };
    return enqueueAndWait(std::move(task));
}

bool CPersistService::readSetStrDatas(const std::string& setKey, std::set<std::string>& members,
                                      const std::string& collection)
{
    // Collected aside and merged only after a complete read, so a failure leaves members
    // untouched. What the caller already has there is kept.
    std::vector<std::string> found;
    const bool ok = read("readSetStrDatas", [&](CPersistDatabase& db) {
        CQuery query(db, eSetGet);
        query.bind(1, collection).bind(2, setKey);
        while (query.step()) {
            found.push_back(query.bytes(0));
        }
    });
    if (ok) {
        members.insert(found.begin(), found.end());
    }
    return ok;
}

// ---- lists ------------------------------------------------------------------------------------------------

bool CPersistService::asyncWriteListDatas(const std::string& listKey, const std::vector<bson::BSONObj>& documents,
                                          bool bWait, const std::string& collection)
{
    if (!validDocuments("asyncWriteListDatas", collection, listKey, documents)) {
        return false;
    }
    CTask task;
    task.what = describe("asyncWriteListDatas", collection, listKey);
    task.run = [collection, listKey, documents = ownedCopies(documents)](CPersistDatabase*& db) {
        // With the old rows gone, appendList numbers from 0 again. Both steps lie in the same
        // savepoint, so a failure brings the old list back.
        CQuery(*db, eListClear).bind(1, collection).bind(2, listKey).run();
        appendList(*db, collection, listKey, documents);
    };
    return submit(std::move(task), bWait);
}

bool CPersistService::asyncAppendListDatas(const std::string& listKey, const std::vector<bson::BSONObj>& documents,
                                           bool bWait, const std::string& collection)
{
    if (!validDocuments("asyncAppendListDatas", collection, listKey, documents)) {
        return false;
    }
    CTask task;
    task.what = describe("asyncAppendListDatas", collection, listKey);
    task.run = [collection, listKey, documents = ownedCopies(documents)](CPersistDatabase*& db) {
        appendList(*db, collection, listKey, documents);
    };
    return submit(std::move(task), bWait);
}

bool CPersistService::readListDatas(const std::string& listKey, std::vector<bson::BSONObj>& documents, int first,
                                    int last, const std::string& collection)
{
    std::vector<bson::BSONObj> found;
    const bool ok = read("readListDatas", [&](CPersistDatabase& db) {
        std::int64_t count = 0;
        {
            CQuery query(db, eListCount);
            query.bind(1, collection).bind(2, listKey);
            if (query.step()) {
                count = query.integer(0);
            }
        }
        // Both ends are included, and negative values count from the end: with 5 entries, -2 and
        // -1 become 3 and 4, so LIMIT is 2 and OFFSET is 3. Values beyond the list are cut: -9
        // becomes 0 and 20 becomes 4.
        std::int64_t from = first < 0 ? count + first : first;
        std::int64_t to = last < 0 ? count + last : last;
        if (from < 0) {
            from = 0;
        }
        if (to >= count) {
            to = count - 1;
        }
        // This also covers an empty list, where to is below 0. It must come before the query,
        // since SQLite takes a negative LIMIT as no limit.
        if (from > to) {
            return;
        }
        CQuery query(db, eListRange);
        query.bind(1, collection).bind(2, listKey).bind(3, to - from + 1).bind(4, from);
        while (query.step()) {
            bson::BSONObj document;
            if (query.document(0, document)) {
                found.push_back(std::move(document));
            } else {
                QN_LOG_FMT(QN_LOG_ERROR, "persist: {} holds an entry that is no valid BSON document",
                           describe("readListDatas", collection, listKey));
            }
        }
    });
    // Assigned even after a failed read: the caller's old content is replaced by the rows read
    // before the error, if any.
    documents = std::move(found);
    return ok;
}

// ---- hashes -----------------------------------------------------------------------------------------------

bool CPersistService::asyncWriteHashDatas(const std::string& key, const std::vector<std::string>& fields,
                                          const std::vector<bson::BSONObj>& values, bool bWait,
                                          const std::string& collection, bool bReplaceAll)
{
    if (fields.size() != values.size()) {
        QN_LOG_FMT(QN_LOG_ERROR, "persist: {} refused: {} fields but {} values",
                   describe("asyncWriteHashDatas", collection, key), fields.size(), values.size());
        return false;
    }
    if (!validDocuments("asyncWriteHashDatas", collection, key, values)) {
        return false;
    }
    CTask task;
    task.what = describe("asyncWriteHashDatas", collection, key);
    task.run = [collection, key, fields, values = ownedCopies(values), bReplaceAll](CPersistDatabase*& db) {
        // Without bReplaceAll, fields not named here keep their values. With it, empty fields and
        // values just remove the hash.
        if (bReplaceAll) {
            CQuery(*db, eHashClear).bind(1, collection).bind(2, key).run();
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            CQuery(*db, eHashSet).bind(1, collection).bind(2, key).bind(3, fields[i]).bind(4, blobOf(values[i])).run();
        }
    };
    return submit(std::move(task), bWait);
}

bool CPersistService::readHashDatas(const std::string& key, std::map<std::string, bson::BSONObj>& fields,
                                    const std::string& collection, bool bClear)
{
    std::vector<std::pair<std::string, bson::BSONObj>> found;
    const bool ok = read("readHashDatas", [&](CPersistDatabase& db) {
        CQuery query(db, eHashGet);
        query.bind(1, collection).bind(2, key);
        while (query.step()) {
            std::string field = query.bytes(0);
            bson::BSONObj document;
            if (query.document(1, document)) {
                found.emplace_back(std::move(field), std::move(document));
            } else {
                QN_LOG_FMT(QN_LOG_ERROR, "persist: {} field \"{}\" holds no valid BSON document",
                           describe("readHashDatas", collection, key), field);
            }
        }
    });
    // Also runs after a failed read, so with bClear the old fields are gone either way. Without
    // it, the fields found are merged in and replace those of the same name.
    if (bClear) {
        fields.clear();
    }
    for (auto& entry : found) {
        fields[entry.first] = std::move(entry.second);
    }
    return ok;
}

}  // namespace persist
