#pragma once
// Captures what log4cxx is asked to write, so suites can check log lines, their levels and locations.

#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>

namespace qnservice {
namespace test {

struct CLogEntry {
    int level = 0;
    std::string loggerName;
    std::string message;
    std::string fileName;     // as the statement gave it; empty when the location is unavailable
    std::string className;
    std::string methodName;
    int line = -1;
};

class CCapturingAppender : public log4cxx::AppenderSkeleton {
public:
    std::vector<CLogEntry> entries() const;
    std::vector<std::string> messages() const;
    std::size_t size() const;
    void clear();

    void close() override {}
    bool requiresLayout() const override { return false; }

protected:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool& pool) override;

private:
    mutable std::mutex m_mutex;   // appends come from the log worker too
    std::vector<CLogEntry> m_entries;
};

// Attaches a capturing appender to a logger for the lifetime of the object: sets the logger's level, turns
// additivity off so nothing reaches the host's appenders, and restores level and additivity afterwards.
class CLogCapture {
public:
    explicit CLogCapture(const log4cxx::LoggerPtr& logger,
                         const log4cxx::LevelPtr& level = log4cxx::Level::getDebug());
    explicit CLogCapture(const std::string& loggerName,
                         const log4cxx::LevelPtr& level = log4cxx::Level::getDebug());
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    CCapturingAppender& appender() { return *m_appender; }
    std::vector<CLogEntry> entries() const { return m_appender->entries(); }
    std::vector<std::string> messages() const { return m_appender->messages(); }
    // The messages captured at one level (log4cxx::Level::ERROR_INT and the like), in order.
    std::vector<std::string> messagesAt(int level) const;
    // The messages at the level that begin with the prefix, in order.
    std::vector<std::string> messagesAt(int level, const std::string& prefix) const;
    // How many messages at the level are exactly the line.
    std::size_t countAt(int level, const std::string& line) const;
    // True when some captured message contains the text.
    bool contains(const std::string& text) const;

private:
    log4cxx::LoggerPtr m_logger;
    log4cxx::LevelPtr m_previousLevel;
    bool m_previousAdditivity;
    std::shared_ptr<CCapturingAppender> m_appender;
};

// Saves the logging centre's switches and restores them (after writing what is queued) on destruction;
// the listed debug areas are switched on meanwhile.
class CLogCenterGuard {
public:
    explicit CLogCenterGuard(std::initializer_list<int> debugAreas = {});
    ~CLogCenterGuard();
    CLogCenterGuard(const CLogCenterGuard&) = delete;
    CLogCenterGuard& operator=(const CLogCenterGuard&) = delete;

private:
    bool m_logEnabled;
    bool m_asyncLog;
    std::vector<std::pair<int, bool>> m_areas;   // area, switch before
};

}  // namespace test
}  // namespace qnservice
