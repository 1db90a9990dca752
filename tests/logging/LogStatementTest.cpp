// Shapes of log statements: texts, source locations, the asynchronous prefix and the debug areas.

#include <atomic>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/CapturingAppender.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogCenterGuard;
using test::CLogEntry;

// Runs the logging macros and plain writer functions against a capturing appender and checks what
// arrives: text, level, source location, prefix, and whether arguments were evaluated at all. The
// tests that log share the one process-wide centre returned here, so each declares a
// CLogCenterGuard before changing a switch. A statement passes the switch and the logger's level,
// is formatted, then goes straight to the appender or through the centre's queue. In asynchronous
// mode a test must call flush() before it reads the capture, except for forced lines. CCountedArg
// makes formatting visible by counting its conversions to text.
utils::CLogCenter& logCenter()
{
    return *utils::CSingletonT<utils::CLogCenter>::instance();
}

// Counts how often it is turned into text.
struct CCountedArg {
    // The counter lives in the test and is reached through a pointer, so a const argument, or a
    // copy of it, still adds to the same total.
    int* calls;
};
// Used by the statements that format through a stream, QN_LOG_STREAM and the %1% style. It sits in
// the namespace of CCountedArg so that argument-dependent lookup finds it from inside library
// templates.
std::ostream& operator<<(std::ostream& os, const CCountedArg& arg)
{
    ++*arg.calls;
    return os << "counted";
}

}  // namespace
}  // namespace qnservice

// The specialization has to stand outside qnservice, which is why the namespaces close and open
// again around it. It must also come before the first statement that formats a CCountedArg with
// fmt. Deriving from the string formatter supplies parse(), so "{}" needs no code here.
template <>
struct fmt::formatter<qnservice::CCountedArg> : fmt::formatter<std::string> {
    auto format(const qnservice::CCountedArg& arg, fmt::format_context& ctx) const
    {
        ++*arg.calls;
        // The base must be named in full: this format() hides the inherited one.
        return fmt::formatter<std::string>::format("counted", ctx);
    }
};

namespace qnservice {
namespace {

// Compared as the tail of a path, because the directory in front of it depends on how the build
// names its sources.
const char kThisFile[] = "tests/logging/LogStatementTest.cpp";

// The size test must come first. The sizes are unsigned, so with a text of 3 characters and a tail
// of 5 the subtraction would wrap round to a huge position and compare() would throw.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One statement of each format style, each at a different level, so a mixed-up level or text shows
// at its own index.
TEST(LogStatement, SynchronousLinesCarryTextLevelAndLocation)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    const std::string market = "SH";
    std::vector<int> lines;

    // Each __LINE__ + 1 names the line directly below it. Keep every pair adjacent and each
    // statement on one line; even a comment put between them shifts the expected number.
    lines.push_back(__LINE__ + 1);
    QN_LOG_FMT(QN_LOG_INFO, "[cmdoprec] market {0} size {1} again {0}", market, 3);
    lines.push_back(__LINE__ + 1);
    QN_LOG_BF(QN_LOG_WARN, "loading tradedate list of market %1%, size %2%", market, 250);
    lines.push_back(__LINE__ + 1);
    QN_LOG_PF(QN_LOG_ERROR, "parserExtraParam type %d failure. price %5.2f %s", 7, 3.14159, market.c_str());
    lines.push_back(__LINE__ + 1);
    QN_LOG_STREAM(QN_LOG_DEBUG, "stream " << market << ' ' << 1.5);

    const std::vector<CLogEntry> entries = capture.entries();
    ASSERT_EQ(4u, entries.size());
    // The third text has two spaces before 3.14 because %5.2f pads the four characters of "3.14"
    // to a width of five.
    const std::vector<std::string> messages = {
        "[cmdoprec] market SH size 3 again SH",
        "loading tradedate list of market SH, size 250",
        "parserExtraParam type 7 failure. price  3.14 SH",
        "stream SH 1.5",
    };
    const std::vector<int> levels = {QN_LOG_INFO, QN_LOG_WARN, QN_LOG_ERROR, QN_LOG_DEBUG};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(messages[i], entries[i].message);
        EXPECT_EQ(levels[i], entries[i].level);
        EXPECT_EQ("QNStdLogger", entries[i].loggerName);
        EXPECT_TRUE(endsWith(entries[i].fileName, kThisFile)) << entries[i].fileName;
        EXPECT_EQ(lines[i], entries[i].line);
        // The TEST macro turns the body into a method TestBody of a class named suite_test_Test,
        // hence this method name and the class name looked for below.
        EXPECT_EQ("TestBody", entries[i].methodName);
        EXPECT_NE(std::string::npos, entries[i].className.find("LogStatement_SynchronousLinesCarryTextLevelAndLocation_Test"))
            << entries[i].className;
    }
}

// The switch must act before the arguments are evaluated, not merely before writing. Every macro
// gets a ++sideEffects, and all but the printf style also get the counted argument, so work done
// too early leaves a number above 0.
TEST(LogStatement, SwitchedOffCentreWritesNothingAndFormatsNothing)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    for (bool async : {false, true}) {
        logCenter().setAsyncLog(async);
        logCenter().setLogEnabled(false);
        int calls = 0;
        int sideEffects = 0;
        const CCountedArg counted{&calls};
        for (int level : {QN_LOG_DEBUG, QN_LOG_INFO, QN_LOG_WARN, QN_LOG_ERROR}) {
            QN_LOG_FMT(level, "{} {}", counted, ++sideEffects);
            QN_LOG_BF(level, "%1% %2%", counted, ++sideEffects);
            QN_LOG_PF(level, "%d", ++sideEffects);
            QN_LOG_STREAM(level, counted << ++sideEffects);
            qnStdLogNew(g_QNStdLogger, level, "direct %d", level);
        }
        logCenter().setLogEnabled(true);
        // In the asynchronous pass a line queued by mistake would reach the capture only now, in
        // time for the empty check after the loop.
        logCenter().flush();
        EXPECT_EQ(0, calls);
        EXPECT_EQ(0, sideEffects);
    }
    EXPECT_TRUE(capture.messages().empty());
}

// Here the centre is on and the logger's own level, WARN, does the refusing. INFO and DEBUG
// statements must then cost as little as those behind the closed switch.
TEST(LogStatement, DisabledLevelEvaluatesNoArgument)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getWarn());
    int calls = 0;
    int sideEffects = 0;
    const CCountedArg counted{&calls};
    QN_LOG_FMT(QN_LOG_INFO, "{} {}", counted, ++sideEffects);
    QN_LOG_BF(QN_LOG_DEBUG, "%1% %2%", counted, ++sideEffects);
    QN_LOG_PF(QN_LOG_INFO, "%d", ++sideEffects);
    QN_LOG_STREAM(QN_LOG_DEBUG, counted << ++sideEffects);
    EXPECT_EQ(0, calls);
    EXPECT_EQ(0, sideEffects);
    EXPECT_TRUE(capture.messages().empty());

    // Enabled: each argument is formatted exactly once.
    QN_LOG_FMT(QN_LOG_WARN, "{}", counted);
    QN_LOG_BF(QN_LOG_WARN, "%1%", counted);
    QN_LOG_STREAM(QN_LOG_WARN, counted);
    // Three statements with one counted argument each give 3. A macro that expanded its argument
    // twice, or formatted once to measure and again to write, would give more.
    EXPECT_EQ(3, calls);
    EXPECT_EQ((std::vector<std::string>{"counted", "counted", "counted"}), capture.messages());
}

// A wrong format string must cost at most part of its own line and must not throw into the calling
// code. The cases are too few arguments, too many, a directive that cannot be parsed, and the fmt
// style with a literal and with a runtime format.
TEST(LogStatement, MismatchedFormatsDoNotThrow)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    const std::string brokenFmt = "{} and {}";
    EXPECT_NO_THROW(QN_LOG_BF(QN_LOG_INFO, "%1% and %2%", "one"));
    EXPECT_NO_THROW(QN_LOG_BF(QN_LOG_INFO, "%1%", "one", "two"));
    EXPECT_NO_THROW(QN_LOG_BF(QN_LOG_INFO, "broken %1", 5));
    EXPECT_NO_THROW(QN_LOG_FMT(QN_LOG_INFO, "{} and {}", 1));
    EXPECT_NO_THROW(QN_LOG_FMT(QN_LOG_INFO, fmt::runtime(brokenFmt), 1));

    const std::vector<std::string> messages = capture.messages();
    ASSERT_EQ(5u, messages.size());
    // The missing second argument leaves its place empty, and in the next text the surplus "two"
    // is dropped. The text of the broken directive, at index 2, is not pinned; only the count of
    // five covers it.
    EXPECT_EQ("one and ", messages[0]);
    EXPECT_EQ("one", messages[1]);
    EXPECT_EQ("{} and {}", messages[3]);   // fmt cannot write part of a text: the format itself is written
    EXPECT_EQ("{} and {}", messages[4]);
}

// Group 1 is the thread name and group 2 the text. The name stops at the first closing bracket, so
// in "[kline_data-1] [time] [condhedge] group 12" the text keeps its own bracketed tag. The dot
// matches no line break, so a text of several lines would not match.
const std::regex kAsyncLine(R"(^\[([^\]]*)\] \[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] (.*)$)");

TEST(LogStatement, AsynchronousLinesStartWithThreadAndTime)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    logCenter().setAsyncLog(true);

    // The statements run on a thread with a name of its own, so a prefix built later on the
    // writing thread would carry a different name and fail.
    std::thread builder([] {
        utils::setThreadName("kline_data-1");
        QN_LOG_FMT(QN_LOG_INFO, "[condhedge] group {}", 12);
        QN_LOG_BF(QN_LOG_WARN, "storage %1%", "full");
        QN_LOG_PF(QN_LOG_ERROR, "fillOtherParam type %s failure.", "otc");
        qnStdLogNew(g_QNStdLogger, QN_LOG_ERROR, "connect %d", 3);
    });
    builder.join();
    // The join comes first, so all four lines are queued before the flush waits for them.
    logCenter().flush();

    const std::vector<CLogEntry> entries = capture.entries();
    ASSERT_EQ(4u, entries.size());
    const std::vector<std::string> messages = {
        "[condhedge] group 12", "storage full", "fillOtherParam type otc failure.", "connect 3"};
    const std::vector<int> levels = {QN_LOG_INFO, QN_LOG_WARN, QN_LOG_ERROR, QN_LOG_ERROR};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(entries[i].message, match, kAsyncLine)) << entries[i].message;
        EXPECT_EQ("kline_data-1", match[1].str()) << "the building thread names the line, not the writer";
        EXPECT_EQ(messages[i], match[2].str());
        EXPECT_EQ(levels[i], entries[i].level);
        EXPECT_EQ("QNStdLogger", entries[i].loggerName);
    }
}

// The worker never sets a name, so it reports the default, made of digits only. The join before
// the read makes the shared string safe to use here.
TEST(LogStatement, UnnamedThreadIsNamedByItsId)
{
    std::string name;
    std::thread worker([&] { name = utils::getThreadName(); });
    worker.join();
    EXPECT_TRUE(std::regex_match(name, std::regex("[0-9]+"))) << name;
    EXPECT_NE(name, utils::getThreadName());
}

TEST(LogStatement, DebugAreaRoutes)
{
    CLogCenterGuard centre;
    CLogCapture stdCapture(g_QNStdLogger);
    struct Case {
        const char* name;
        bool areaOn;
        log4cxx::LevelPtr dbgLevel;
        bool async;
        bool written;
    };
    // Both conditions are needed for a line: the area switched on and the debug logger at DEBUG or
    // lower. The second case shows that even a logger at ALL does not open a closed area.
    const std::vector<Case> cases = {
        {"area off, logger at DEBUG", false, log4cxx::Level::getDebug(), false, false},
        {"area off, logger at ALL, asynchronous", false, log4cxx::Level::getAll(), true, false},
        {"area on, logger at INFO", true, log4cxx::Level::getInfo(), false, false},
        {"area on, logger at DEBUG", true, log4cxx::Level::getDebug(), false, true},
        {"area on, logger at DEBUG, asynchronous", true, log4cxx::Level::getDebug(), true, true},
    };
    const int area = QN_DBG_AREA_POSITION_PRICE;
    for (const Case& c : cases) {
        // A new capture for each case sets that case's level and starts without the lines of the
        // case before.
        CLogCapture dbgCapture(QN_DBG_LOGGER_NAME, c.dbgLevel);
        logCenter().setFileLogEnabled(area, c.areaOn);
        logCenter().setAsyncLog(c.async);
        utils::setThreadName("dbg-thread");
        int calls = 0;
        const CCountedArg counted{&calls};
        // One number serves both statements: the first is expected at line + 0 and the second at
        // line + 1. They must stay directly below and each on a single line.
        const int line = __LINE__ + 1;
        QN_DBG_BF(area, "%1% price %2%", counted, 10.5);
        QN_DBG_PF(area, "%s, last price %5.2f", "qnservice::CPositionDetailHelper::refreshByPrice", 10.5);
        logCenter().flush();
        logCenter().setFileLogEnabled(area, false);

        const std::vector<CLogEntry> entries = dbgCapture.entries();
        if (!c.written) {
            EXPECT_TRUE(entries.empty()) << c.name;
            // Zero calls show that a refused debug line is not formatted either.
            EXPECT_EQ(0, calls) << c.name;
            continue;
        }
        ASSERT_EQ(2u, entries.size()) << c.name;
        const std::vector<std::string> texts = {
            "[dbg_id=103] counted price 10.5",
            "[dbg_id=103] qnservice::CPositionDetailHelper::refreshByPrice, last price 10.50"};
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(QN_LOG_DEBUG, entries[i].level) << c.name;
            EXPECT_EQ(QN_DBG_LOGGER_NAME, entries[i].loggerName) << c.name;
            if (c.async) {
                std::smatch match;
                ASSERT_TRUE(std::regex_match(entries[i].message, match, kAsyncLine)) << entries[i].message;
                EXPECT_EQ("dbg-thread", match[1].str());
                EXPECT_EQ(texts[i], match[2].str()) << c.name;
            } else {
                EXPECT_EQ(texts[i], entries[i].message) << c.name;
                EXPECT_EQ(line + static_cast<int>(i), entries[i].line) << c.name;
                EXPECT_TRUE(endsWith(entries[i].fileName, kThisFile)) << entries[i].fileName;
            }
        }
    }
    utils::setThreadName("");   // back to the default name
    // Debug lines never reach the standard logger.
    EXPECT_TRUE(stdCapture.messages().empty());
}

// The ordinary switch is off throughout, yet area 94, handed to the guard, still writes, while
// area 103 stays silent. The macro and the plain function must agree on this and on the
// "[dbg_id=94] " prefix.
TEST(LogStatement, DebugAreasAreIndependentOfTheOrdinarySwitch)
{
    CLogCenterGuard centre({QN_DBG_AREA_REPURCHASE});
    CLogCapture dbgCapture(QN_DBG_LOGGER_NAME);
    logCenter().setLogEnabled(false);
    QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "repurchase-%1%", "k1");
    QN_DBG_BF(QN_DBG_AREA_POSITION_PRICE, "not this one");
    qnDbgLogNew(log4cxx::Logger::getLogger(QN_DBG_LOGGER_NAME), QN_DBG_AREA_REPURCHASE, "pledgedebt-%s", "k2");
    qnDbgLogNew(log4cxx::Logger::getLogger(QN_DBG_LOGGER_NAME), QN_DBG_AREA_POSITION_PRICE, "nor %s", "this");
    EXPECT_EQ((std::vector<std::string>{"[dbg_id=94] repurchase-k1", "[dbg_id=94] pledgedebt-k2"}),
              dbgCapture.messages());
}

// The two results are 3002 and 3003 characters long, so a formatter with a fixed buffer smaller
// than that would cut them. The ends of the texts, ">" and "|42", prove that nothing is lost after
// the long argument.
TEST(LogStatement, LongPrintfTextIsWrittenWhole)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    const std::string longText(3000, 'x');
    QN_LOG_PF(QN_LOG_INFO, "<%s>", longText.c_str());
    qnStdLogNew(g_QNStdLogger, QN_LOG_INFO, "%s|%d", longText.c_str(), 42);
    const std::vector<CLogEntry> entries = capture.entries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("<" + longText + ">", entries[0].message);
    EXPECT_EQ(longText + "|42", entries[1].message);
    EXPECT_EQ(-1, entries[1].line);   // the plain writer has no location of its caller
}

TEST(LogStatement, FormattedTimeHasMilliseconds)
{
    const std::string text = utils::getFormatedCurrentMilliseconds();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})"))) << text;
}


// The system's own texts are UTF-8; no path may re-encode them through the process locale.
TEST(LogStatement, Utf8TextsReachTheAppenderUnchanged)
{
    CLogCenterGuard centre;
    const std::string text = "\xE5\xB7\xB2\xE5\x81\x9C\xE7\x94\xA8";  // "已停用"
    // The capture is created inside the loop, so each mode is checked against its own three lines.
    for (bool async : {false, true}) {
        CLogCapture capture(g_QNStdLogger);
        logCenter().setAsyncLog(async);
        QN_LOG_FMT(QN_LOG_INFO, "status {0}", text);
        QN_LOG_PF(QN_LOG_INFO, "status %s", text.c_str());
        QN_LOG_FORCED(QN_LOG_INFO, "status " + text);
        logCenter().flush();
        const std::vector<std::string> messages = capture.messages();
        ASSERT_EQ(3u, messages.size()) << async;
        for (const std::string& message : messages) {
            // A search instead of an equality, because queued lines carry the thread and time in
            // front of the text.
            EXPECT_NE(std::string::npos, message.find("status " + text)) << message;
        }
    }
}

// Asynchronous mode is on, yet the line has to bypass the queue and still carry the location of
// its caller.
TEST(LogStatement, ForcedLinesAreWrittenOnTheCallersThread)
{
    CLogCenterGuard centre;
    CLogCapture capture(g_QNStdLogger);
    logCenter().setAsyncLog(true);
    QN_LOG_FORCED(QN_LOG_INFO, std::string("forced line"));
    // Present before any flush, without the queue's prefix.
    const std::vector<CLogEntry> entries = capture.entries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("forced line", entries[0].message);
    EXPECT_TRUE(endsWith(entries[0].fileName, kThisFile)) << entries[0].fileName;
}

}  // namespace
}  // namespace qnservice
