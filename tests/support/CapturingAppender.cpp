/*
 * Turns log events into plain entries held in memory and answers questions about them. log4cxx
 * calls append, possibly on the log worker's thread, while a test reads from its own, so the entry
 * list is reached only under the appender's mutex and readers get copies. A capture object
 * attaches such an appender to one logger, filters those copies by level or text, and undoes its
 * changes on destruction. A separate guard does the same saving and restoring for the switches of
 * the logging centre.
 */
#include "support/CapturingAppender.h"

#include <algorithm>

#include <log4cxx/spi/loggingevent.h>

#include "utils/LogCenter.h"

namespace qnservice {
namespace test {

// Returns a snapshot: entries appended later do not show up in it, and the caller can loop over it
// without holding the lock.
std::vector<CLogEntry> CCapturingAppender::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

std::vector<std::string> CCapturingAppender::messages() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> result;
    result.reserve(m_entries.size());
    for (const CLogEntry& entry : m_entries) {
        result.push_back(entry.message);
    }
    return result;
}

std::size_t CCapturingAppender::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

void CCapturingAppender::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

void CCapturingAppender::append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&)
{
    CLogEntry entry;
    // An event without a level is stored as level 0 instead of dereferencing a null pointer.
    entry.level = event->getLevel() ? event->getLevel()->toInt() : 0;
    entry.loggerName = event->getLoggerName();
    entry.message = event->getMessage();
    const log4cxx::spi::LocationInfo& location = event->getLocationInformation();
    // A negative line number marks a location that is not available. The three names then stay
    // empty, while the negative number itself is still stored below.
    if (location.getLineNumber() >= 0) {
        entry.fileName = location.getFileName();
        entry.className = location.getClassName();
        entry.methodName = location.getMethodName();
    }
    entry.line = location.getLineNumber();
    // The lock is taken only for the push, so readers do not wait while the event is being
    // unpacked.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(std::move(entry));
}

// The old level and additivity are read in the initializer list, before the body changes them. The
// saved level is null when the logger inherits its level; setting null again in the destructor
// brings the inheritance back.
CLogCapture::CLogCapture(const log4cxx::LoggerPtr& logger, const log4cxx::LevelPtr& level)
    : m_logger(logger),
      m_previousLevel(logger->getLevel()),
      m_previousAdditivity(logger->getAdditivity()),
      m_appender(std::make_shared<CCapturingAppender>())
{
    m_logger->setLevel(level);
    m_logger->setAdditivity(false);
    m_logger->addAppender(m_appender);
}

CLogCapture::CLogCapture(const std::string& loggerName, const log4cxx::LevelPtr& level)
    : CLogCapture(log4cxx::Logger::getLogger(loggerName), level)
{
}

CLogCapture::~CLogCapture()
{
    // Texts still queued for this logger must land here, not in the host's appenders.
    utils::CSingletonT<utils::CLogCenter>::instance()->flush();
    m_logger->removeAppender(m_appender);
    m_logger->setAdditivity(m_previousAdditivity);
    m_logger->setLevel(m_previousLevel);
}

std::vector<std::string> CLogCapture::messagesAt(int level) const
{
    std::vector<std::string> result;
    for (const CLogEntry& entry : entries()) {
        if (entry.level == level) {
            result.push_back(entry.message);
        }
    }
    return result;
}

// rfind with start position 0 can match only at the beginning: "ab" is found in "abc" at 0 but not
// in "xab". An empty prefix keeps every message of the level.
std::vector<std::string> CLogCapture::messagesAt(int level, const std::string& prefix) const
{
    std::vector<std::string> result;
    for (const std::string& message : messagesAt(level)) {
        if (message.rfind(prefix, 0) == 0) {
            result.push_back(message);
        }
    }
    return result;
}

std::size_t CLogCapture::countAt(int level, const std::string& line) const
{
    const std::vector<std::string> lines = messagesAt(level);
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

bool CLogCapture::contains(const std::string& text) const
{
    for (const std::string& message : messages()) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Only the listed areas are changed here. The enabled and asynchronous switches are merely saved,
// so a test may set them freely while the guard lives.
CLogCenterGuard::CLogCenterGuard(std::initializer_list<int> debugAreas)
{
    utils::CLogCenter* logCenter = utils::CSingletonT<utils::CLogCenter>::instance();
    m_logEnabled = logCenter->logEnabled();
    m_asyncLog = logCenter->isAsyncLog();
    for (int area : debugAreas) {
        m_areas.emplace_back(area, logCenter->fileLogEnabled(area));
        logCenter->setFileLogEnabled(area, true);
    }
}

CLogCenterGuard::~CLogCenterGuard()
{
    utils::CLogCenter* logCenter = utils::CSingletonT<utils::CLogCenter>::instance();
    logCenter->flush();
    for (const auto& area : m_areas) {
        logCenter->setFileLogEnabled(area.first, area.second);
    }
    logCenter->setAsyncLog(m_asyncLog);
    logCenter->setLogEnabled(m_logEnabled);
}

}  // namespace test
}  // namespace qnservice
