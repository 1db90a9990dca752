#include "utils/LogCenter.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <memory>
#include <system_error>
#include <vector>

#include <log4cxx/logmanager.h>
#include <log4cxx/spi/loggingevent.h>

#include "utils/QNLog.h"

namespace {

// log4cxx makes its levels, its logger repository, the unavailable location and the start time of its events as
// function-local statics on their first use. That is thread-safe, but ThreadSanitizer cannot see the guard inside
// the uninstrumented library and reports the two threads that meet at a first use (two pushes whose first line
// comes at once). So every one the library's statements reach is taken here, at library load, before any thread
// of the host can log; and the standard logger comes last, made under the same roof.
log4cxx::LoggerPtr primedStdLogger()
{
    for (const int level : {QN_LOG_DEBUG, QN_LOG_INFO, QN_LOG_WARN, QN_LOG_ERROR}) {
        log4cxx::Level::toLevel(level);
    }
    for (log4cxx::LevelPtr (*level)() :
         {&log4cxx::Level::getAll, &log4cxx::Level::getTrace, &log4cxx::Level::getDebug, &log4cxx::Level::getInfo,
          &log4cxx::Level::getWarn, &log4cxx::Level::getError, &log4cxx::Level::getFatal, &log4cxx::Level::getOff}) {
        level();
    }
    log4cxx::spi::LocationInfo::getLocationUnavailable();
    log4cxx::spi::LoggingEvent::getStartTime();
    log4cxx::LogManager::getLoggerRepository();
    const log4cxx::LoggerPtr debugLogger = log4cxx::Logger::getLogger(QN_DBG_LOGGER_NAME);
    const log4cxx::LoggerPtr stdLogger = log4cxx::Logger::getLogger("QNStdLogger");
    for (const log4cxx::LoggerPtr& logger : {debugLogger, stdLogger}) {
        if (logger) {
            logger->getEffectiveLevel();
            logger->getLoggerRepository();
        }
    }
    return stdLogger;
}

}  // namespace

log4cxx::LoggerPtr g_QNStdLogger = primedStdLogger();

bool qnlog::isLevelEnabledBeyondThreshold(const log4cxx::LoggerPtr& logger, int level)
{
    const log4cxx::spi::LoggerRepository* repository = logger->getLoggerRepository();
    if (repository == nullptr) {
        return false;
    }
    if (repository->isDisabled(level)) {
        return false;
    }
    const log4cxx::LevelPtr& effective = logger->getEffectiveLevel();
    return effective && effective->toInt() <= level;
}

namespace utils {

namespace {

// The name a thread was given, owned through a thread-specific key: the key's destructor runs after every
// thread_local destructor of an ending thread, so a line logged from one of those still carries the name. The
// main thread's name stays until the process ends, for lines logged at exit.
thread_local std::string* t_pThreadName = nullptr;

void freeThreadName(void* name)
{
    delete static_cast<std::string*>(name);
    t_pThreadName = nullptr;
}

// Made once, never deleted; false when the process has no key left.
bool threadNameKey(pthread_key_t& key)
{
    static pthread_key_t s_key;
    static const bool s_made = ::pthread_key_create(&s_key, &freeThreadName) == 0;
    key = s_key;
    return s_made;
}

// The shared centre is never destroyed; when the process ends, write what it still holds and join its worker
// before the standard logger and log4cxx go away.
struct CShutdownFlush {
    ~CShutdownFlush()
    {
        if (CLogCenter* logCenter = CSingletonT<CLogCenter>::s_pInstance.load(std::memory_order_acquire)) {
            logCenter->stop();
        }
    }
};
CShutdownFlush s_shutdownFlush;

}  // namespace

CLogCenter::CLogCenter() = default;

CLogCenter::~CLogCenter()
{
    stop();
}

bool CLogCenter::fileLogEnabledLocked(int area) const
{
    std::shared_lock<std::shared_mutex> lock(m_areaMutex);
    return m_enabledAreas.count(area) != 0;
}

void CLogCenter::setFileLogEnabled(int area, bool enabled)
{
    std::unique_lock<std::shared_mutex> lock(m_areaMutex);
    if (enabled) {
        m_enabledAreas.insert(area);
    } else {
        m_enabledAreas.erase(area);
    }
    if (area >= 0 && area < kFastAreas) {
        const std::uint64_t bit = std::uint64_t(1) << (area % 64);
        std::atomic<std::uint64_t>& word = m_areaBits[area / 64];
        if (enabled) {
            word.fetch_or(bit, std::memory_order_relaxed);
        } else {
            word.fetch_and(~bit, std::memory_order_relaxed);
        }
    }
}

void CLogCenter::asyncLog(int level, const std::string& text)
{
    asyncLog(g_QNStdLogger, level, text);
}

void CLogCenter::asyncLog(const log4cxx::LoggerPtr& logger, int level, const std::string& text)
{
    if (!logger) {
        return;
    }
    CEntry entry{logger, level, text};
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (!m_stopping && startWorkerLocked()) {
            m_queue.push_back(std::move(entry));
            ++m_queuedCount;
            m_queueCond.notify_one();
            return;
        }
    }
    // No worker takes the text (being stopped, or none could be started): write it on the caller's thread.
    write(entry);
}

bool CLogCenter::startWorkerLocked()
{
    if (m_worker.joinable()) {
        return true;
    }
    try {
        m_worker = std::thread(&CLogCenter::run, this);
    } catch (const std::system_error&) {
        return false;
    }
    m_workerId = m_worker.get_id();
    return true;
}

void CLogCenter::flush()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    if (std::this_thread::get_id() == m_workerId) {
        return;   // called from an appender on the worker itself
    }
    // Texts are queued only while a worker runs, and a worker drains the queue before it leaves.
    const std::uint64_t target = m_queuedCount;
    m_doneCond.wait(lock, [&] { return m_writtenCount >= target; });
}

void CLogCenter::stop()
{
    std::lock_guard<std::mutex> stopLock(m_stopMutex);
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (!m_worker.joinable() || std::this_thread::get_id() == m_workerId) {
            return;   // no worker, or the worker cannot join itself
        }
        m_stopping = true;
        worker = std::move(m_worker);
        m_queueCond.notify_one();
    }
    worker.join();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_workerId = std::thread::id();
    m_stopping = false;
}

void CLogCenter::run()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        m_queueCond.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        while (!m_queue.empty()) {
            CEntry entry = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            write(entry);
            entry = CEntry();   // release the logger outside the lock
            lock.lock();
            ++m_writtenCount;
            m_doneCond.notify_all();
        }
        if (m_stopping) {
            return;
        }
    }
}

void CLogCenter::write(const CEntry& entry)
{
    try {
        const log4cxx::LevelPtr level = log4cxx::Level::toLevel(entry.level);
        if (level && entry.logger) {
            entry.logger->forcedLogLS(level, entry.text, log4cxx::spi::LocationInfo::getLocationUnavailable());
        }
    } catch (...) {
        // An appender failure must not end the worker or reach the caller.
    }
}

std::string getThreadName()
{
    if (t_pThreadName != nullptr && !t_pThreadName->empty()) {
        return *t_pThreadName;
    }
    return std::to_string(static_cast<long>(::syscall(SYS_gettid)));
}

void setThreadName(const std::string& name)
{
    if (t_pThreadName != nullptr) {
        *t_pThreadName = name;
        return;
    }
    pthread_key_t key;
    if (!threadNameKey(key)) {
        return;
    }
    std::unique_ptr<std::string> owned(new std::string(name));
    if (::pthread_setspecific(key, owned.get()) == 0) {
        t_pThreadName = owned.release();
    }
}

std::string getFormatedCurrentMilliseconds()
{
    const auto now = std::chrono::system_clock::now();
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    const std::time_t seconds = static_cast<std::time_t>(sinceEpoch.count() / 1000);
    const int millis = static_cast<int>(sinceEpoch.count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    return buffer;
}

}  // namespace utils

namespace qnlog {

std::string asyncPrefix()
{
    return "[" + utils::getThreadName() + "] [" + utils::getFormatedCurrentMilliseconds() + "] ";
}

void writeStd(const log4cxx::LevelPtr& level, int levelNumber, const std::string& message,
              const log4cxx::spi::LocationInfo& location) noexcept
{
    try {
        utils::CLogCenter& logCenter = center();
        if (logCenter.isAsyncLog()) {
            logCenter.asyncLog(levelNumber, asyncPrefix() + message);
            return;
        }
        const log4cxx::LoggerPtr logger = g_QNStdLogger;
        if (logger) {
            logger->forcedLogLS(level, message, location);
        }
    } catch (...) {
        // Logging never reports a failure to its caller.
    }
}

void writeStdForced(const log4cxx::LevelPtr& level, const std::string& message,
                    const log4cxx::spi::LocationInfo& location) noexcept
{
    try {
        const log4cxx::LoggerPtr logger = g_QNStdLogger;
        if (logger) {
            logger->forcedLogLS(level, message, location);
        }
    } catch (...) {
        // Logging never reports a failure to its caller.
    }
}

void writeDbg(const log4cxx::LoggerPtr& logger, int area, const std::string& message,
              const log4cxx::spi::LocationInfo& location) noexcept
{
    if (!logger) {
        return;
    }
    try {
        utils::CLogCenter& logCenter = center();
        if (logCenter.isAsyncLog()) {
            logCenter.asyncLog(logger, QN_LOG_DEBUG,
                               bformat("[%1%] [%2%] [dbg_id=%3%] %4%", utils::getThreadName(),
                                       utils::getFormatedCurrentMilliseconds(), area, message));
            return;
        }
        logger->forcedLogLS(log4cxx::Level::getDebug(), bformat("[dbg_id=%1%] %2%", area, message), location);
    } catch (...) {
        // Logging never reports a failure to its caller.
    }
}

}  // namespace qnlog

namespace {

std::string vformatPrintf(const char* format, va_list args)
{
    if (format == nullptr) {
        return std::string();
    }
    char stackBuffer[512];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(stackBuffer, sizeof(stackBuffer), format, copy);
    va_end(copy);
    if (needed < 0) {
        return std::string(format);   // an encoding error: keep the statement readable
    }
    if (static_cast<std::size_t>(needed) < sizeof(stackBuffer)) {
        return std::string(stackBuffer, static_cast<std::size_t>(needed));
    }
    std::vector<char> heapBuffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(heapBuffer.data(), heapBuffer.size(), format, args);
    return std::string(heapBuffer.data(), static_cast<std::size_t>(needed));
}

void stdLogV(const log4cxx::spi::LocationInfo& location, const log4cxx::LoggerPtr& logger, int level,
             const char* format, va_list args) noexcept
{
    try {
        utils::CLogCenter& logCenter = qnlog::center();
        if (!logCenter.logEnabled() || !isLogLevelEnabled(logger, level)) {
            return;
        }
        const log4cxx::LevelPtr levelObject = log4cxx::Level::toLevel(level);
        if (!levelObject) {
            return;
        }
        const std::string message = vformatPrintf(format, args);
        if (logCenter.isAsyncLog()) {
            logCenter.asyncLog(logger, level, qnlog::asyncPrefix() + message);
            return;
        }
        logger->forcedLogLS(levelObject, message, location);
    } catch (...) {
        // Logging never reports a failure to its caller.
    }
}

void dbgLogV(const log4cxx::spi::LocationInfo& location, const log4cxx::LoggerPtr& logger, int area,
             const char* format, va_list args) noexcept
{
    try {
        if (!logger || !qnlog::center().fileLogEnabled(area) || !logger->isDebugEnabled()) {
            return;
        }
        qnlog::writeDbg(logger, area, vformatPrintf(format, args), location);
    } catch (...) {
        // Logging never reports a failure to its caller.
    }
}

}  // namespace

void qnStdLogNew(const log4cxx::LoggerPtr& logger, int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    stdLogV(log4cxx::spi::LocationInfo::getLocationUnavailable(), logger, level, format, args);
    va_end(args);
}

void qnStdLogNewAt(const log4cxx::spi::LocationInfo& location, const log4cxx::LoggerPtr& logger, int level,
                   const char* format, ...)
{
    va_list args;
    va_start(args, format);
    stdLogV(location, logger, level, format, args);
    va_end(args);
}

void qnDbgLogNew(const log4cxx::LoggerPtr& logger, int area, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    dbgLogV(log4cxx::spi::LocationInfo::getLocationUnavailable(), logger, area, format, args);
    va_end(args);
}

void qnDbgLogNewAt(const log4cxx::spi::LocationInfo& location, const log4cxx::LoggerPtr& logger, int area,
                   const char* format, ...)
{
    va_list args;
    va_start(args, format);
    dbgLogV(location, logger, area, format, args);
    va_end(args);
}
