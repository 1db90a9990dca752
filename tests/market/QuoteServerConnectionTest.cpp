// The connect step against the fake quote server: no address, a connected client, error documents before
// success, exceptions that leave the step, the retry limit, the stop flag, and the pauses of the retry rule.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "config/ConfigCollector.h"
#include "market/QuoteServerRequest.h"
#include "market/QuoteServerConnection.h"
#include "market/QuoteServerRetry.h"
#include "net/FakeQuoteServer.h"
#include "net/RPCClient.h"
#include "support/CapturingAppender.h"
#include "support/SleepRecorder.h"
#include "support/Watchdog.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using net::CFakeQuoteServer;

// Drives the connect step and the pause rule of its retries from outside, checking what they leave
// behind: return value, client pointer, requests the fake server received, recorded pauses and
// captured log lines. The fake server puts its address into the process-wide ConfigCollector when
// it is built, and the connect step finds it there, so a server must exist before connect() is
// called. Retry limit and stop flag travel through the same collector. The last two tests need
// none of this and call the pause calculation directly.
const char* const kErrorFormat = "init market ref data error: %s";
// Compared as a whole message, so a change to the engine's wording, or to the client name the step
// asks for, fails the no-address test.
const char* const kNoAddress = "RPCEngine: client verevava has no rpcServerAddress setting: no client made, an "
                               "empty pointer answered (set rpcServerAddress of the client name)";

// The collector is a singleton that outlives a test, so it is cleared on both sides: a leftover
// retry limit, stop flag or address would change how the next connect step ends. Members are built
// in declaration order and destroyed in reverse, which puts the log capture inside the lifetime of
// the log centre guard.
class QuoteServerConnectionTest : public ::testing::Test {
protected:
    QuoteServerConnectionTest() { ConfigCollector::instance()->clear(); }
    ~QuoteServerConnectionTest() override { ConfigCollector::instance()->clear(); }

    std::vector<std::string> errorLines() const
    {
        std::vector<std::string> lines;
        for (const test::CLogEntry& entry : m_log.entries()) {
            // Engine messages at INFO or DEBUG are left out, so the counts in the tests cover
            // error lines alone.
            if (entry.level == log4cxx::Level::ERROR_INT) {
                lines.push_back(entry.message);
            }
        }
        return lines;
    }

    test::CWatchdog m_watchdog{std::chrono::seconds(60)};
    test::CLogCenterGuard m_logCentre;
    test::CLogCapture m_log{g_QNStdLogger};
};

TEST_F(QuoteServerConnectionTest, NoAddressYieldsNothing)
{
    test::CSleepRecorder sleeps;
    CQuoteServerConnection connection;
    EXPECT_FALSE(connection.connect(kErrorFormat, "getIndustryInfosInit"));
    EXPECT_FALSE(connection.client);
    EXPECT_TRUE(connection.countRequest.empty());
    // The engine says why it gave no client (INFO the first time in the process, DEBUG after); the connect step
    // itself says nothing.
    EXPECT_EQ(std::vector<std::string>{kNoAddress}, m_log.messages());
    // A missing address is not treated as a failure to retry: the step returns at once, without a
    // pause.
    EXPECT_TRUE(sleeps.pauses().empty());
}

TEST_F(QuoteServerConnectionTest, ConnectsOnceAndBindsBothMethods)
{
    CFakeQuoteServer server;
    server.setTable(CQuoteServerRequest::kCountMethod, 2, "SH", BSON("C" << BSON_ARRAY(BSON("0" << 1LL))));
    // The stored table has no Z field; the check for Z further down therefore looks at what the
    // daily reply form adds around the table.
    server.setTable(CQuoteServerRequest::kDailyMethod, 2006, "SH", BSON("0" << BSON("0" << "110001")),
                    CFakeQuoteServer::FORM_DAILY);
    CQuoteServerConnection connection;
    ASSERT_TRUE(connection.connect(kErrorFormat, "getIndustryInfosInit"));
    ASSERT_TRUE(connection.client);
    EXPECT_TRUE(connection.client->isConnected());
    EXPECT_EQ(connection.countRequest(CQuoteServerRequest::calendarRequest("SH", 1))["C"].Array().size(), 1u);
    EXPECT_TRUE(connection.dailyRequest(CQuoteServerRequest::tableRequest("SH", 2006, 0)).hasField("Z"));

    // Connected already: no second connect request.
    CQuoteServerConnection again;
    ASSERT_TRUE(again.connect(kErrorFormat, "getIndustryInfosInit"));
    EXPECT_EQ(again.client, connection.client);
    std::vector<std::string> methods;
    for (const auto& request : server.requests()) {
        methods.push_back(request.method);
    }
    // The exact list proves the reuse: a second connect request from the other connection object
    // would appear as a fourth entry.
    EXPECT_EQ(methods, (std::vector<std::string>{net::CONNECT_FUNC, "requestByCount", "requestByDaily"}));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(QuoteServerConnectionTest, ErrorDocumentsCostAPauseAndALineEach)
{
    test::CSleepRecorder sleeps;
    CFakeQuoteServer server;
    // Two refusals and then success make three requests, two pauses and two error lines. Failures
    // one and two both lie in the flat part of the pause rule, hence 1.0 twice.
    server.failNext(2, 503, "starting");
    CQuoteServerConnection connection;
    ASSERT_TRUE(connection.connect(kErrorFormat, "getIndustryInfosInit"));
    EXPECT_TRUE(connection.client->isConnected());
    EXPECT_FALSE(connection.dailyRequest.empty());
    EXPECT_EQ(sleeps.pauses(), (std::vector<double>{1.0, 1.0}));
    const std::string line = std::string("init market ref data error: ") +
                             BSON("code" << 503 << "message" << "starting").jsonString();
    EXPECT_EQ(errorLines(), (std::vector<std::string>{line, line}));
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(QuoteServerConnectionTest, OtherExceptionsLeaveTheStep)
{
    // The pause is inside the step: an exception thrown there is not an error document and is not caught.
    test::CSleepRecorder sleeps([](double) { throw std::runtime_error("interrupted"); });
    CFakeQuoteServer server;
    server.failNext(1, 503, "starting");
    CQuoteServerConnection connection;
    EXPECT_THROW(connection.connect(kErrorFormat, "initComponentStockInfos"), std::runtime_error);
    EXPECT_FALSE(connection.client);
    // The pause is recorded before the callback throws, so the interrupted one still counts.
    EXPECT_EQ(sleeps.pauses().size(), 1u);
}

TEST_F(QuoteServerConnectionTest, RetryLimitEndsTheStepWithOneLine)
{
    test::CSleepRecorder sleeps;
    ConfigCollector::instance()->setSetting("quoteServerRetryLimit", 3);
    CFakeQuoteServer server;
    // Far more failures than the limit of 3, so the server cannot recover first and end the loop.
    server.failNext(100, 503, "down");
    CQuoteServerConnection connection;
    EXPECT_FALSE(connection.connect(kErrorFormat, "initComponentStockInfos"));
    EXPECT_FALSE(connection.client);
    EXPECT_EQ(server.requests().size(), 3u);
    // The limit counts attempts, and no pause follows the last one: three requests, two pauses.
    EXPECT_EQ(sleeps.pauses().size(), 2u);
    const std::vector<std::string> lines = errorLines();
    ASSERT_EQ(lines.size(), 3u);
    // The third failure is reported by the give-up line instead of its error document. Calling
    // rfind with position 0 tests for a prefix, leaving the rest of the line free.
    EXPECT_EQ(lines[2].rfind("initComponentStockInfos: quote server requests for market all given up after 3", 0),
              0u)
        << lines[2];
}

TEST_F(QuoteServerConnectionTest, StopFlagEndsTheStepBeforeOrDuringAPause)
{
    CFakeQuoteServer server;
    server.failNext(1000, 503, "down");
    {
        // Set before the step: not one attempt.
        ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
        CQuoteServerConnection connection;
        EXPECT_FALSE(connection.connect(kErrorFormat, "getIndustryInfosInit"));
        EXPECT_TRUE(server.requests().empty());
        ASSERT_EQ(errorLines().size(), 1u);
        // Without this reset the second half would stop before its first attempt, and the host
        // thread would wait in vain for three requests.
        ConfigCollector::instance()->setFlag("quoteServerStopRetry", false);
    }
    m_log.appender().clear();
    // Set by another thread while the step pauses for real.
    std::thread host([&] {
        // The first half sent nothing, so these three requests belong to the second connection.
        // The flag is set after the wait whatever its result, so a timeout still lets connect()
        // end.
        server.waitForRequests(3, std::chrono::seconds(60));
        ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    });
    CQuoteServerConnection connection;
    EXPECT_FALSE(connection.connect(kErrorFormat, "getIndustryInfosInit"));
    // Joined before the assertions, because a failing ASSERT returns from the test and destroying
    // a joinable std::thread terminates the process.
    host.join();
    const std::vector<std::string> lines = errorLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("stop requested"), std::string::npos) << lines.back();
}

// The stand-in server takes back only the address it set: other clients' addresses and the default stay as the
// host configured them.
TEST_F(QuoteServerConnectionTest, TheServerTakesBackOnlyItsOwnClientsAddress)
{
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    // ownAfter is what verevava reads once the server is gone: empty with nothing set, the default
    // 7002 when it has no entry of its own, or its earlier 7003 put back.
    const struct {
        bool withDefault;
        bool ownBefore;
        const char* ownAfter;
    } cases[] = {
        {false, false, ""}, {true, false, "127.0.0.1:7002"}, {false, true, "127.0.0.1:7003"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withDefault << c.ownBefore);
        config->clear();
        config->setSetting("rpcServerAddress", "orders", std::string("127.0.0.1:7001"));
        if (c.withDefault) {
            config->setSetting("rpcServerAddress", std::string("127.0.0.1:7002"));
        }
        if (c.ownBefore) {
            config->setSetting("rpcServerAddress", "verevava", std::string("127.0.0.1:7003"));
        }
        {
            // The inner scope destroys the server before the checks below; while it lives, its
            // address wins over both the default and an earlier own entry.
            CFakeQuoteServer server;
            EXPECT_EQ(server.address(), config->getText("rpcServerAddress", "verevava", std::string()));
        }
        EXPECT_EQ("127.0.0.1:7001", config->getText("rpcServerAddress", "orders", std::string()));
        EXPECT_EQ(c.withDefault ? "127.0.0.1:7002" : "", config->getText("rpcServerAddress", "other", std::string()));
        EXPECT_EQ(c.ownAfter, config->getText("rpcServerAddress", "verevava", std::string()));
    }
}

TEST(QuoteServerRetryTest, PausesDoubleAfterFiveUpToThirtySeconds)
{
    // Indexed by failures - 1. The sixth failure is the first to double; the tenth would give 32
    // and is cut to 30.
    const double expected[] = {1, 1, 1, 1, 1, 2, 4, 8, 16, 30, 30, 30};
    for (int failures = 1; failures <= 12; ++failures) {
        EXPECT_EQ(CQuoteServerRetry::pauseSeconds(failures), expected[failures - 1]) << failures;
    }
    // Doubling this often would exceed the range of a double, so the cap has to hold for huge
    // counts too.
    EXPECT_EQ(CQuoteServerRetry::pauseSeconds(1000000), 30.0);
}

TEST(QuoteServerRetryTest, ALoopsOwnFirstPauseDoublesTheSameWay)
{
    // Starting at 3, the eighth failure gives 3 * 8 = 24 and the ninth would give 48, so the cap
    // is reached one failure earlier than with the default start.
    const double expected[] = {3, 3, 3, 3, 3, 6, 12, 24, 30, 30};
    for (int failures = 1; failures <= 10; ++failures) {
        EXPECT_EQ(CQuoteServerRetry::pauseSeconds(failures, 3.0), expected[failures - 1]) << failures;
    }
}

}  // namespace
}  // namespace qnservice
