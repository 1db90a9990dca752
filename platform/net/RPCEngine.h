#pragma once
// RPC engine of the client: owns the io contexts and their threads, and hands out named strands and named io
// contexts to the modules that run work on them. The process-wide engine is
// utils::CSingletonT<net::RPCEngine>::instance().
//
// Threads. The main io context runs on a pool of threads (threadCount(), default defaultThreadCount()); every
// named io context (getIO) runs on one thread of its own. The engine starts on the first use of getIOService,
// getStrand or getIO (or start()); it never starts by itself again once stop() was called.
//
// Strands. getStrand(name) hands out one strand per name, bound to the main io context: the same name always
// gives the same object, handlers posted to one strand run one at a time (on any pool thread), handlers of
// different strands run in parallel (asio keeps 193 strand slots per context; the engine hands them out in turn,
// so the first 193 names never share one).
//
// Stopping. stop() lets each thread finish the handler it is running, then ends and joins the threads;
// handlers still queued (posted work, pending timer waits) are not run. They stay queued: start() runs them,
// destroying the engine destroys them. stop() is idempotent. Called from a handler of the engine it stops the
// contexts without waiting (the threads leave on their own; the next start, stop or the destructor joins them). After stop(), getStrand, getIO and getIOService still hand out
// their objects; work posted to them waits for a start(). A handler that throws is logged at ERROR and the thread
// goes on with the next handler.
//
// Lifetime. Strands, timers and anything else bound to the engine's io contexts must not be used after the
// engine is destroyed; the process-wide engine is never destroyed (it is stopped at exit).

#include <atomic>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/io_service.hpp>
#include <boost/format.hpp>
#include <boost/optional.hpp>
#include <boost/shared_ptr.hpp>

namespace net {

class RPCClient;

// Levels of the engine's own log.
enum ELogLevel {
    LLV_TRACE = 0,
    LLV_DEBUG = 1,
    LLV_INFO = 2,
    LLV_WARN = 3,
    LLV_ERROR = 4,
    LLV_FATAL = 5,
};

class RPCEngine {
public:
    using Strand = boost::asio::io_service::strand;

    RPCEngine();
    explicit RPCEngine(std::size_t threadCount);
    ~RPCEngine();   // stops, then destroys what is still queued
    RPCEngine(const RPCEngine&) = delete;
    RPCEngine& operator=(const RPCEngine&) = delete;

    // Threads of the main io context when nothing else is set: std::thread::hardware_concurrency() (the machine's
    // threads, not the process's CPU affinity), at least 2 and at most 8.
    static std::size_t defaultThreadCount();
    // Sets the number of pool threads for the next start (0 is taken as 1); false, nothing changed, while the
    // engine runs (again true after stop()).
    bool setThreadCount(std::size_t count);
    // The number of pool threads the next start runs (at least 1; defaultThreadCount unless set).
    std::size_t threadCount() const { return m_threadCount.load(); }

    // Starts the threads; nothing happens when running. After stop() the queued handlers run. Called from a
    // thread of the stopped engine (a handler that stopped it) it does nothing but log a WARN line.
    void start();
    // See the header comment; idempotent.
    void stop();
    // Whether the engine runs: true from start() until stop().
    bool isRunning() const { return m_state.load() == eRunning; }

    // The main io context: the pool's context, which the strands and the account timers are bound to.
    boost::asio::io_service& getIOService();
    // The strand of the name, created on first use.
    boost::shared_ptr<Strand> getStrand(const std::string& name);
    // The io context of the name, created (with its thread) on first use.
    boost::asio::io_service& getIO(const std::string& name);

    // One line in the engine's own log: "[category] text", written to the standard logger at the matching
    // level and kept among the last lines (getLogLines).
    void writeLogFormat(const char* category, ELogLevel level, const boost::format& text);
    // The same with the level's number. TRACE writes at DEBUG, FATAL at ERROR, values outside the enum at INFO.
    void writeLogFormat(const char* category, int level, const boost::format& text);
    // The engine's last log lines (at most 256), oldest first.
    std::vector<std::string> getLogLines() const;

    // The client of the name (RPCClient.h): one per name while its configured address and timeout stay the
    // same; a changed one gives a new client (holders of the old one keep it). Empty when the name has no usable
    // "rpcServerAddress" setting. Does not start the engine. The engine keeps the client, and so its connection,
    // for the life of the process; to drop it, remove the name's "rpcServerAddress" setting, call createClient
    // once more (the engine lets go of its copy) and release your own pointers: the last one closes the
    // connection. The engine only makes clients: it serves no requests (a server is the peer's).
    boost::shared_ptr<RPCClient> createClient(const std::string& name);

private:
    enum EState { eIdle, eRunning, eStopped };
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    struct CNamedIO {
        boost::asio::io_context io;
        boost::optional<WorkGuard> work;
        std::thread thread;
    };

    void startIfIdle();
    // With m_mutex held:
    void startNamedLocked(const std::string& name, CNamedIO& named);
    bool isEngineThreadLocked() const;
    void stopContextsLocked();
    std::vector<std::thread> takeThreadsLocked();
    static void runContext(boost::asio::io_context& io, const std::string& threadName);

    boost::asio::io_context m_io;
    boost::optional<WorkGuard> m_work;
    std::vector<std::thread> m_threads;
    std::atomic<std::size_t> m_threadCount;
    std::atomic<int> m_state{eIdle};

    std::mutex m_lifeMutex;   // start and stop, one at a time
    mutable std::mutex m_mutex;   // the maps, the threads and the state changes
    std::map<std::string, boost::shared_ptr<Strand>> m_strands;
    std::map<std::string, std::unique_ptr<CNamedIO>> m_named;
    std::map<std::string, boost::shared_ptr<RPCClient>> m_clients;
    // Client names said at INFO without an address setting, at most kUnconfiguredNamesSaid of them.
    static constexpr std::size_t kUnconfiguredNamesSaid = 256;
    std::set<std::string> m_unconfiguredSaid;
    bool m_bUnconfiguredFullSaid = false;

    mutable std::mutex m_logMutex;
    std::deque<std::string> m_logLines;
};

}  // namespace net
