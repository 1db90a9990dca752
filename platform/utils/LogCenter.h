#pragma once
// Logging centre of the client: global switches, the asynchronous writer and the standard logger.
//
// Hosts configure log4cxx themselves (appenders, levels); this centre only decides whether statements are
// written, and whether they are written on the caller's thread or queued for a worker thread.
//
// The process's one centre is utils::CSingletonT<utils::CLogCenter>::instance(), a pointer (never null):
//   utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(true);

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>

#include <log4cxx/logger.h>
#include <log4cxx/spi/location/locationinfo.h>

#include "utils/Singleton.h"

// log4cxx level numbers; the only levels the library writes at. A host's own statements may use them and the
// QN_LOG_* macros of QNLog.h; another number is written at the log4cxx level of that number when log4cxx knows
// one (50000 FATAL, 5000 TRACE), and at DEBUG otherwise (12345).
constexpr int QN_LOG_DEBUG = 10000;
constexpr int QN_LOG_INFO = 20000;
constexpr int QN_LOG_WARN = 30000;
constexpr int QN_LOG_ERROR = 40000;

// Name of the logger that debug-area statements write to.
constexpr const char* QN_DBG_LOGGER_NAME = "QNDbgFile";

// The standard logger every ordinary statement writes to (a child of the root logger named "QNStdLogger").
// An empty pointer silences every ordinary statement.
extern log4cxx::LoggerPtr g_QNStdLogger;

namespace utils {

class CLogCenter {
public:
    CLogCenter();
    ~CLogCenter();   // writes what is still queued and joins the worker
    CLogCenter(const CLogCenter&) = delete;
    CLogCenter& operator=(const CLogCenter&) = delete;

    // Global switch of ordinary statements (default on).
    bool logEnabled() const { return m_logEnabled.load(std::memory_order_relaxed); }
    // Turns every ordinary statement on or off at once, for every thread; debug-area statements do not ask it.
    void setLogEnabled(bool enabled) { m_logEnabled.store(enabled, std::memory_order_relaxed); }

    // True: statements hand finished texts, prefixed "[thread] [local time] ", to asyncLog instead of writing on
    // the caller's thread (default off).
    bool isAsyncLog() const { return m_asyncLog.load(std::memory_order_relaxed); }
    // True queues the texts of later statements for the worker, false writes them on the caller's thread; texts
    // already queued are written either way.
    void setAsyncLog(bool async) { m_asyncLog.store(async, std::memory_order_relaxed); }

    // Switch of one debug area (all areas are off by default). Asked by every debug statement, so the areas
    // below kFastAreas answer from bits without the lock.
    bool fileLogEnabled(int area) const
    {
        if (area >= 0 && area < kFastAreas) {
            return (m_areaBits[area / 64].load(std::memory_order_relaxed) >> (area % 64) & 1u) != 0;
        }
        return fileLogEnabledLocked(area);
    }
    // Switches one debug area on or off; any int names an area, and an area never switched on is off.
    void setFileLogEnabled(int area, bool enabled);

    // Queue a finished text for the standard logger / for the given logger; the worker writes it as it stands.
    // It asks neither setLogEnabled nor the logger's level: the statements ask those before they get here.
    // Written on the caller's thread instead while a stop is under way or when no worker thread can be started;
    // dropped when the logger is empty.
    void asyncLog(int level, const std::string& text);
    void asyncLog(const log4cxx::LoggerPtr& logger, int level, const std::string& text);

    // Block until every text queued before the call has been written; returns at once on the worker itself.
    void flush();
    // Write what is queued and join the worker; a later asyncLog starts a new one. Does nothing on the worker
    // itself (from an appender), which cannot join itself.
    void stop();

private:
    struct CEntry {
        log4cxx::LoggerPtr logger;
        int level;
        std::string text;
    };

    static constexpr int kFastAreas = 256;

    bool fileLogEnabledLocked(int area) const;
    bool startWorkerLocked();   // m_queueMutex held
    void run();
    static void write(const CEntry& entry);

    std::atomic<bool> m_logEnabled{true};
    std::atomic<bool> m_asyncLog{false};

    mutable std::shared_mutex m_areaMutex;
    std::set<int> m_enabledAreas;
    // Areas 0 to kFastAreas - 1 of m_enabledAreas, one bit each; written under m_areaMutex.
    std::atomic<std::uint64_t> m_areaBits[kFastAreas / 64] = {};

    std::mutex m_stopMutex;          // one stop at a time
    std::mutex m_queueMutex;
    std::condition_variable m_queueCond;   // worker waits for work or stop
    std::condition_variable m_doneCond;    // flush waits for progress
    std::deque<CEntry> m_queue;
    std::uint64_t m_queuedCount = 0;
    std::uint64_t m_writtenCount = 0;
    bool m_stopping = false;
    std::thread m_worker;
    std::thread::id m_workerId;
};

// Name of the calling thread: the one set by setThreadName, otherwise the kernel thread id.
std::string getThreadName();
// Names the calling thread for getThreadName and the log lines; an empty name gives the kernel thread id back.
void setThreadName(const std::string& name);

// Current time in the machine's time zone (not the trading calendar's UTC+8) as "YYYY-MM-DD HH:MM:SS.mmm".
std::string getFormatedCurrentMilliseconds();

}  // namespace utils

// printf-style writers: level test, format, then the synchronous or asynchronous path.
// The *At forms carry the statement's source location for the synchronous path.
void qnStdLogNew(const log4cxx::LoggerPtr& logger, int level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// qnStdLogNew with the statement's source location, which the synchronous path hands to the logger.
void qnStdLogNewAt(const log4cxx::spi::LocationInfo& location, const log4cxx::LoggerPtr& logger, int level,
                   const char* format, ...) __attribute__((format(printf, 4, 5)));

// printf-style writers of a debug area: written only when the area is switched on and the logger has DEBUG,
// whatever logEnabled says.
void qnDbgLogNew(const log4cxx::LoggerPtr& logger, int area, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// qnDbgLogNew with the statement's source location, which the synchronous path hands to the logger.
void qnDbgLogNewAt(const log4cxx::spi::LocationInfo& location, const log4cxx::LoggerPtr& logger, int area,
                   const char* format, ...) __attribute__((format(printf, 4, 5)));
