#pragma once
// Log statements of the library. Every source file includes this header and writes through the macros below:
//
//   QN_LOG_FMT(QN_LOG_INFO, "[cmdoprec] command {0} saved", id);            fmt placeholders
//   QN_LOG_BF(QN_LOG_WARN, "loading %1% failed: %2%", market, error);        boost::format placeholders
//   QN_LOG_PF(QN_LOG_ERROR, "parserExtraParam type %d failure.", type);      printf, through qnStdLogNew
//   QN_LOG_STREAM(QN_LOG_DEBUG, "record " << *record);                       streamed parts
//   QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "entry %1%", key);                       debug area, boost::format
//   QN_DBG_PF(QN_DBG_AREA_POSITION_PRICE, "%s", __func__);                     debug area, printf
//
// A statement whose level (or debug area) is off costs the switch and the level test; it neither evaluates its
// arguments nor formats anything. A statement never throws, save what its own argument expressions (or a
// QN_LOG_STREAM part's operator<<) throw: a format that does not match its arguments writes what it can
// (boost::format) or the format text itself (fmt).

#include <exception>
#include <sstream>
#include <string>
#include <utility>

#include <boost/format.hpp>
#include <fmt/format.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>
#include <log4cxx/spi/location/locationinfo.h>
#include <log4cxx/spi/loggerrepository.h>

#include "utils/LogCenter.h"

// Debug areas of the library's debug-file lines.
constexpr int QN_DBG_AREA_REPURCHASE = 94;               // repurchase and pledge-debt bookkeeping
constexpr int QN_DBG_AREA_POSITION_PRICE = 103;          // price refresh of position details
constexpr int QN_DBG_AREA_AMOUNT_INTEREST = 105;         // instrument list: accrued interest read
constexpr int QN_DBG_AREA_AMOUNT_INTEREST_INVALID = 107; // instrument list: accrued interest missing or invalid

namespace qnlog {
// The level test of a logger after the quick one below: the repository's threshold and the logger's effective
// level. Defined once, in the logging centre.
bool isLevelEnabledBeyondThreshold(const log4cxx::LoggerPtr& logger, int level);
}  // namespace qnlog

// Level test of a logger. The quick part is inline in every unit: log4cxx keeps each logger's effective level as
// a number, which its static isXEnabledFor tests read before anything else, so a DEBUG or INFO statement below
// that number is off after this one read (the hot paths' disabled statements cost no call). Then the full test.
static inline bool isLogLevelEnabled(const log4cxx::LoggerPtr& logger, int level)
{
    if (!logger) {
        return false;
    }
    if (level == log4cxx::Level::DEBUG_INT && !log4cxx::Logger::isDebugEnabledFor(logger)) {
        return false;
    }
    if (level == log4cxx::Level::INFO_INT && !log4cxx::Logger::isInfoEnabledFor(logger)) {
        return false;
    }
    return qnlog::isLevelEnabledBeyondThreshold(logger, level);
}

namespace qnlog {

// The process's logging centre: its CSingletonT instance, created on first use.
inline utils::CLogCenter& center()
{
    return *utils::CSingletonT<utils::CLogCenter>::instance();
}

// The test every ordinary statement of `level` makes before it builds its text: the centre's switch and the
// standard logger's level.
inline bool isStdLogOn(int level)
{
    return center().logEnabled() && ::isLogLevelEnabled(::g_QNStdLogger, level);
}

// "[thread] [time] " in front of every asynchronous text.
std::string asyncPrefix();

// Write a finished message of an ordinary statement to the standard logger, synchronously or through the queue.
void writeStd(const log4cxx::LevelPtr& level, int levelNumber, const std::string& message,
              const log4cxx::spi::LocationInfo& location) noexcept;

// Write a finished message to the standard logger on the caller's thread, whatever the asynchronous switch.
void writeStdForced(const log4cxx::LevelPtr& level, const std::string& message,
                    const log4cxx::spi::LocationInfo& location) noexcept;

// Write a finished message of a debug statement of an area to the debug logger.
void writeDbg(const log4cxx::LoggerPtr& logger, int area, const std::string& message,
              const log4cxx::spi::LocationInfo& location) noexcept;

// The boost::format text of the arguments (%1% or printf placeholders). Missing or extra arguments write what
// they can; a format that fails with a std::exception (one thrown by an argument's operator<< included) gives
// the format text itself.
template <typename... Args>
std::string bformat(const std::string& format, const Args&... args)
{
    try {
        boost::format formatter;
        formatter.exceptions(boost::io::no_error_bits);
        formatter.parse(format);
        (void)(formatter % ... % args);
        return formatter.str();
    } catch (const std::exception&) {
        return format;
    }
}

// The fmt text of the arguments ({} placeholders, checked at compile time); the format text itself when
// formatting throws a std::exception.
template <typename... Args>
std::string fmtText(fmt::format_string<Args...> format, Args&&... args)
{
    try {
        return fmt::vformat(format, fmt::make_format_args(args...));
    } catch (const std::exception&) {
        const fmt::string_view text(format);
        return std::string(text.data(), text.size());
    }
}

}  // namespace qnlog

// Source location of the statement that expands it: file, short file name, function and line.
#define QN_LOG_LOCATION_                                                                                       \
    ::log4cxx::spi::LocationInfo(__FILE__, ::log4cxx::spi::LocationInfo::calcShortFileName(__FILE__),          \
                                 __PRETTY_FUNCTION__, __LINE__)

// Ordinary statement: the text expression is evaluated only after both tests pass.
#define QN_LOG_IMPL_(level, textExpr)                                                                          \
    do {                                                                                                       \
        const int qn_log_level_ = (level);                                                                     \
        if (::qnlog::isStdLogOn(qn_log_level_)) {                                                              \
            const ::log4cxx::LevelPtr qn_log_lvl_ = ::log4cxx::Level::toLevel(qn_log_level_);                  \
            if (qn_log_lvl_) {                                                                                 \
                ::qnlog::writeStd(qn_log_lvl_, qn_log_level_, (textExpr), QN_LOG_LOCATION_);                   \
            }                                                                                                  \
        }                                                                                                      \
    } while (0)

// Statement written on the caller's thread even when the logging centre queues the others: for lines that are
// read together with synchronous lines of the same object.
#define QN_LOG_FORCED(level, textExpr)                                                                         \
    do {                                                                                                       \
        const int qn_log_level_ = (level);                                                                     \
        if (::qnlog::isStdLogOn(qn_log_level_)) {                                                              \
            const ::log4cxx::LevelPtr qn_log_lvl_ = ::log4cxx::Level::toLevel(qn_log_level_);                  \
            if (qn_log_lvl_) {                                                                                 \
                ::qnlog::writeStdForced(qn_log_lvl_, (textExpr), QN_LOG_LOCATION_);                            \
            }                                                                                                  \
        }                                                                                                      \
    } while (0)

#define QN_LOG_FMT(level, ...) QN_LOG_IMPL_(level, ::qnlog::fmtText(__VA_ARGS__))
#define QN_LOG_BF(level, ...) QN_LOG_IMPL_(level, ::qnlog::bformat(__VA_ARGS__))
#define QN_LOG_STREAM(level, parts)                                                                            \
    QN_LOG_IMPL_(level, [&]() {                                                                                \
        std::ostringstream qn_log_stream_;                                                                     \
        qn_log_stream_ << parts;                                                                               \
        return qn_log_stream_.str();                                                                           \
    }())

#define QN_LOG_PF(level, ...)                                                                                  \
    do {                                                                                                       \
        const int qn_log_level_ = (level);                                                                     \
        if (::qnlog::isStdLogOn(qn_log_level_)) {                                                              \
            if (::log4cxx::Level::toLevel(qn_log_level_)) {                                                    \
                ::qnStdLogNewAt(QN_LOG_LOCATION_, ::g_QNStdLogger, qn_log_level_, __VA_ARGS__);                \
            }                                                                                                  \
        }                                                                                                      \
    } while (0)

// Debug statement of an area: only when the area is switched on and "QNDbgFile" has DEBUG.
#define QN_DBG_IMPL_(area, textExpr)                                                                           \
    do {                                                                                                       \
        const int qn_dbg_area_ = (area);                                                                       \
        if (::qnlog::center().fileLogEnabled(qn_dbg_area_)) {                                                  \
            const ::log4cxx::LoggerPtr qn_dbg_logger_ = ::log4cxx::Logger::getLogger(QN_DBG_LOGGER_NAME);      \
            if (qn_dbg_logger_ && qn_dbg_logger_->isDebugEnabled()) {                                          \
                ::qnlog::writeDbg(qn_dbg_logger_, qn_dbg_area_, (textExpr), QN_LOG_LOCATION_);                 \
            }                                                                                                  \
        }                                                                                                      \
    } while (0)

#define QN_DBG_BF(area, ...) QN_DBG_IMPL_(area, ::qnlog::bformat(__VA_ARGS__))

#define QN_DBG_PF(area, ...)                                                                                   \
    do {                                                                                                       \
        const int qn_dbg_area_ = (area);                                                                       \
        if (::qnlog::center().fileLogEnabled(qn_dbg_area_)) {                                                  \
            const ::log4cxx::LoggerPtr qn_dbg_logger_ = ::log4cxx::Logger::getLogger(QN_DBG_LOGGER_NAME);      \
            if (qn_dbg_logger_ && qn_dbg_logger_->isDebugEnabled()) {                                          \
                ::qnDbgLogNewAt(QN_LOG_LOCATION_, qn_dbg_logger_, qn_dbg_area_, __VA_ARGS__);                  \
            }                                                                                                  \
        }                                                                                                      \
    } while (0)
