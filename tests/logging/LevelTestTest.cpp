// The level test every unit runs before it builds a log text.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <log4cxx/helpers/pool.h>
#include <log4cxx/logmanager.h>

#include "support/CapturingAppender.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogCenterGuard;

// Checks which log levels pass, first by asking isLogLevelEnabled directly, then by writing
// through the logging statements and comparing what a capturing appender received. The first two
// cases are tables whose rows set a logger level, a repository threshold or both, and the last
// swaps the global standard logger for an empty or a detached one. Level and threshold must both
// let a line through. The loggers and the threshold are process-wide state, so guards and explicit
// resets keep one row from deciding the next by accident.
const int kLevels[] = {QN_LOG_DEBUG, QN_LOG_INFO, QN_LOG_WARN, QN_LOG_ERROR};

// Restores the repository threshold a case lowers or raises.
struct CThresholdGuard {
    // Sets the threshold to ALL rather than to a remembered value, so ALL is taken as the normal
    // state. Running at the end of each loop pass, it keeps a row that set OFF from silencing the
    // row after it.
    ~CThresholdGuard() { log4cxx::LogManager::getLoggerRepository()->setThreshold(log4cxx::Level::getAll()); }
};

TEST(LevelTest, AnswersPerLoggerStateAndLevel)
{
    // Declared before the orphan logger built with it, so it is destroyed after that logger.
    log4cxx::helpers::Pool pool;
    // Built outside any hierarchy, so it has no repository.
    const log4cxx::LoggerPtr orphan = std::make_shared<log4cxx::Logger>(pool, LOG4CXX_STR("qn.test.orphan"));
    // With its own level at DEBUG, the missing repository is what must turn the answers to false,
    // not the level.
    orphan->setLevel(log4cxx::Level::getDebug());

    const log4cxx::LoggerPtr plain = log4cxx::Logger::getLogger("qn.test.level.plain");
    const log4cxx::LoggerPtr parent = log4cxx::Logger::getLogger("qn.test.level.parent");
    // The dotted name makes this logger a descendant of the parent above, which is what the
    // inheritance rows rely on.
    const log4cxx::LoggerPtr child = log4cxx::Logger::getLogger("qn.test.level.parent.child");

    struct Case {
        const char* name;
        log4cxx::LoggerPtr logger;
        std::function<void()> setup;
        // Same order as kLevels, because both are read with one index.
        std::vector<bool> expected;   // DEBUG, INFO, WARN, ERROR
    };
    // Row order matters: the loggers keep their levels from row to row. When the child's own level
    // is taken away, INFO is expected because an earlier row left the parent at INFO.
    const std::vector<Case> cases = {
        {"empty logger", log4cxx::LoggerPtr(), [] {}, {false, false, false, false}},
        {"logger without repository", orphan, [] {}, {false, false, false, false}},
        {"effective level WARN", plain, [&] { plain->setLevel(log4cxx::Level::getWarn()); },
         {false, false, true, true}},
        {"level WARN inherited from the parent", child,
         [&] {
             // An empty level pointer removes the child's own level, so its effective level comes
             // from the parent.
             child->setLevel(log4cxx::LevelPtr());
             parent->setLevel(log4cxx::Level::getWarn());
         },
         {false, false, true, true}},
        // The child was asked at WARN: the parent's later changes are its answers at once.
        {"parent lowered to DEBUG after the child was asked", child,
         [&] { parent->setLevel(log4cxx::Level::getDebug()); }, {true, true, true, true}},
        {"parent raised to ERROR", child, [&] { parent->setLevel(log4cxx::Level::getError()); },
         {false, false, false, true}},
        {"parent at INFO", child, [&] { parent->setLevel(log4cxx::Level::getInfo()); }, {false, true, true, true}},
        {"the child's own DEBUG over the parent's INFO", child, [&] { child->setLevel(log4cxx::Level::getDebug()); },
         {true, true, true, true}},
        {"the child's own level taken away again", child, [&] { child->setLevel(log4cxx::LevelPtr()); },
         {false, true, true, true}},
        {"effective level DEBUG", plain, [&] { plain->setLevel(log4cxx::Level::getDebug()); },
         {true, true, true, true}},
        {"repository disables below ERROR although the logger is at DEBUG", plain,
         [&] {
             plain->setLevel(log4cxx::Level::getDebug());
             log4cxx::LogManager::getLoggerRepository()->setThreshold(log4cxx::Level::getError());
         },
         {false, false, false, true}},
        {"repository disables everything", plain,
         [&] {
             plain->setLevel(log4cxx::Level::getDebug());
             log4cxx::LogManager::getLoggerRepository()->setThreshold(log4cxx::Level::getOff());
         },
         {false, false, false, false}},
        {"logger switched off", plain, [&] { plain->setLevel(log4cxx::Level::getOff()); },
         {false, false, false, false}},
    };

    for (const Case& c : cases) {
        CThresholdGuard threshold;
        c.setup();
        for (std::size_t i = 0; i < 4; ++i) {
            // For effective level WARN, indexes 0 and 1 (DEBUG, INFO) expect false, 2 and 3 (WARN,
            // ERROR) expect true.
            EXPECT_EQ(c.expected[i], isLogLevelEnabled(c.logger, kLevels[i])) << c.name << ", level " << kLevels[i];
        }
    }
}

// The same states seen through statements: written lines carry their level, nothing else is written.
TEST(LevelTest, StatementsWriteOnlyEnabledLevels)
{
    CLogCenterGuard centre;
    struct Case {
        const char* name;
        log4cxx::LevelPtr loggerLevel;
        log4cxx::LevelPtr threshold;
        std::vector<int> written;
    };
    const std::vector<Case> cases = {
        {"effective level WARN", log4cxx::Level::getWarn(), log4cxx::Level::getAll(), {30000, 40000}},
        {"effective level DEBUG", log4cxx::Level::getDebug(), log4cxx::Level::getAll(),
         {10000, 20000, 30000, 40000}},
        {"threshold INFO over a DEBUG logger", log4cxx::Level::getDebug(), log4cxx::Level::getInfo(),
         {20000, 30000, 40000}},
        {"threshold OFF", log4cxx::Level::getDebug(), log4cxx::Level::getOff(), {}},
    };
    for (const Case& c : cases) {
        CThresholdGuard threshold;
        // Constructed after the threshold guard, so it is destroyed first, while the row's
        // threshold is still set.
        CLogCapture capture(g_QNStdLogger, c.loggerLevel);
        log4cxx::LogManager::getLoggerRepository()->setThreshold(c.threshold);
        for (int level : kLevels) {
            QN_LOG_FMT(level, "fmt {}", level);
            QN_LOG_BF(level, "bf %1%", level);
            QN_LOG_PF(level, "pf %d", level);
            QN_LOG_STREAM(level, "stream " << level);
        }
        std::vector<int> levels;
        std::vector<std::string> expectedMessages;
        for (const test::CLogEntry& entry : capture.entries()) {
            levels.push_back(entry.level);
        }
        std::vector<int> expectedLevels;
        for (int level : c.written) {
            // Each enabled level yields four entries, one per statement shape. Level 30000 gives
            // "fmt 30000", "bf 30000", "pf 30000" and "stream 30000", in the order the statements
            // ran. The threshold OFF row leaves both expected lists empty.
            expectedLevels.insert(expectedLevels.end(), {level, level, level, level});
            for (const char* shape : {"fmt ", "bf ", "pf ", "stream "}) {
                expectedMessages.push_back(shape + std::to_string(level));
            }
        }
        EXPECT_EQ(expectedLevels, levels) << c.name;
        EXPECT_EQ(expectedMessages, capture.messages()) << c.name;
    }
}

TEST(LevelTest, EmptyOrDetachedStandardLoggerWritesNothing)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    // Keeps the real logger alive while the global points elsewhere, and is what the global is set
    // back to.
    const log4cxx::LoggerPtr saved = g_QNStdLogger;
    log4cxx::helpers::Pool pool;
    const log4cxx::LoggerPtr orphan = std::make_shared<log4cxx::Logger>(pool, LOG4CXX_STR("qn.test.orphan2"));
    orphan->setLevel(log4cxx::Level::getDebug());
    const auto orphanAppender = std::make_shared<test::CCapturingAppender>();
    // A line that got past the level test would land here, since the orphan has its own appender.
    orphan->addAppender(orphanAppender);

    for (const log4cxx::LoggerPtr& replacement : {log4cxx::LoggerPtr(), orphan}) {
        // Two replacements times two modes give four passes, each with a fresh counter.
        for (bool async : {false, true}) {
            utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(async);
            g_QNStdLogger = replacement;
            int evaluated = 0;
            // The increment sits in the argument, so the counter shows whether a disabled
            // statement still evaluates its arguments. If all three did, it would end at 3.
            QN_LOG_FMT(QN_LOG_ERROR, "{}", ++evaluated);
            QN_LOG_BF(QN_LOG_ERROR, "%1%", ++evaluated);
            QN_LOG_PF(QN_LOG_ERROR, "%d", ++evaluated);
            qnStdLogNew(replacement, QN_LOG_ERROR, "%d", 1);
            g_QNStdLogger = saved;
            EXPECT_EQ(0, evaluated);
        }
    }
    // Must come before the checks: a line queued in async mode could otherwise arrive after them
    // and go unnoticed.
    utils::CSingletonT<utils::CLogCenter>::instance()->flush();
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_TRUE(orphanAppender->messages().empty());
}

}  // namespace
}  // namespace qnservice
