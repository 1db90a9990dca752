// The RPC client against the fake quote server on 127.0.0.1: configuration, replies, every transport failure
// and several threads on one client.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bson/BsonText.h"
#include "config/ConfigCollector.h"
#include "net/FakeQuoteServer.h"
#include "net/RPCClient.h"
#include "net/RPCEngine.h"
#include "support/CapturingAppender.h"
#include "support/DeepDocument.h"
#include "support/Watchdog.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace {

using net::CFakeQuoteServer;
using net::RPCClient;
using qnservice::test::CWatchdog;
using qnservice::test::nestedDocument;

class RPCClientTest : public ::testing::Test {
protected:
    RPCClientTest() { ConfigCollector::instance()->clear(); }
    ~RPCClientTest() override { ConfigCollector::instance()->clear(); }

    static boost::shared_ptr<RPCClient> client()
    {
        return utils::CSingletonT<net::RPCEngine>::instance()->createClient("verevava");
    }

    static bson::BSONObj table(int rows)
    {
        bson::BSONObjBuilder builder;
        for (int i = 0; i < rows; ++i) {
            builder.append(std::to_string(i), BSON("0" << i << "1" << ("code" + std::to_string(i))));
        }
        return builder.obj();
    }

    // The error document a failed request throws.
    static bson::BSONObj failureOf(const boost::shared_ptr<RPCClient>& client, const std::string& method)
    {
        try {
            client->request(method, BSON("metaId" << 7 << "market" << "SH"), 0, 0);
        } catch (const bson::BSONObj& error) {
            return error;
        }
        ADD_FAILURE() << "the request did not fail";
        return bson::BSONObj();
    }
};

TEST_F(RPCClientTest, ClientsComeFromTheConfiguredAddress)
{
    EXPECT_FALSE(client());   // no address
    ConfigCollector::instance()->setSetting("rpcServerAddress", "verevava", std::string("no port here"));
    EXPECT_FALSE(client());
    {
        CFakeQuoteServer server;
        EXPECT_EQ(ConfigCollector::instance()->getText("rpcServerAddress", "verevava", ""), server.address());
        const boost::shared_ptr<RPCClient> first = client();
        ASSERT_TRUE(first);
        EXPECT_EQ(first, client());   // one client per name
        EXPECT_EQ(first->timeout(), std::chrono::milliseconds(30000));
        ConfigCollector::instance()->setSetting("rpcRequestTimeoutMs", "verevava", 1500);
        const boost::shared_ptr<RPCClient> patient = client();   // another timeout: a new client
        ASSERT_TRUE(patient);
        EXPECT_EQ(patient->timeout(), std::chrono::milliseconds(1500));
        EXPECT_EQ(patient, client());
        {
            // A timeout set as a decimal or a text is none: the default, with a line that says why.
            const std::string line = "RPCEngine: client verevava has an rpcRequestTimeoutMs that is no whole number "
                                     "of milliseconds: 30000 used (set it as an integer)";
            qnservice::test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
            for (const auto& set : std::vector<std::function<void()>>{
                     [] { ConfigCollector::instance()->setSetting("rpcRequestTimeoutMs", "verevava", 1500.0); },
                     [] { ConfigCollector::instance()->setSetting("rpcRequestTimeoutMs", "verevava",
                                                                  std::string("1500")); }}) {
                set();
                const boost::shared_ptr<RPCClient> unset = client();
                ASSERT_TRUE(unset);
                EXPECT_EQ(unset->timeout(), std::chrono::milliseconds(30000));
            }
            const std::size_t said = capture.countAt(log4cxx::Level::WARN_INT, line) +
                                     capture.countAt(log4cxx::Level::DEBUG_INT, line);
            EXPECT_EQ(said, 2u);
        }
        ConfigCollector::instance()->removeSetting("rpcRequestTimeoutMs");
        const boost::shared_ptr<RPCClient> firstAgain = client();
        EXPECT_FALSE(firstAgain->isConnected());

        CFakeQuoteServer other;   // points the name elsewhere: a new client
        const boost::shared_ptr<RPCClient> second = client();
        ASSERT_TRUE(second);
        EXPECT_NE(firstAgain, second);
        EXPECT_EQ(second->address(), other.address());
    }
    // Both servers gone: the setting they replaced is back.
    EXPECT_EQ(ConfigCollector::instance()->getText("rpcServerAddress", "verevava", ""), "no port here");
}

TEST_F(RPCClientTest, RequestsReachTheServerAndRepliesComeBack)
{
    CWatchdog watchdog(std::chrono::seconds(60));
    CFakeQuoteServer server;
    server.setTable("requestByDaily", 7, "SH", table(3));
    const boost::shared_ptr<RPCClient> rpc = client();
    ASSERT_TRUE(rpc);

    EXPECT_TRUE(rpc->request(net::CONNECT_FUNC, bson::BSONObj(), 0, 0).isEmpty());
    EXPECT_TRUE(rpc->isConnected());
    const bson::BSONObj request = BSON("market" << "SH" << "metaId" << 7);
    EXPECT_EQ(rpc->request("requestByDaily", request, 0, 0).woCompare(table(3)), 0);
    // Another table key answers an empty document.
    EXPECT_TRUE(rpc->request("requestByCount", request, 0, 0).isEmpty());
    // A method the server does not serve is an error, not an empty table; the connection stays.
    const bson::BSONObj unknown = failureOf(rpc, "requestByDialy");
    EXPECT_EQ(unknown.getIntField("code"), net::RPC_ERROR_UNKNOWN_METHOD);
    EXPECT_EQ(unknown.getStringField("message"), std::string("unknown method requestByDialy"));
    EXPECT_TRUE(rpc->isConnected());

    const std::vector<CFakeQuoteServer::CRecordedRequest> recorded = server.requests();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0].method, net::CONNECT_FUNC);
    EXPECT_EQ(recorded[1].method, "requestByDaily");
    EXPECT_EQ(recorded[1].document.woCompare(request), 0);
    EXPECT_EQ(recorded[2].method, "requestByCount");
}

TEST_F(RPCClientTest, EachTransportFailureThrowsItsErrorDocument)
{
    CWatchdog watchdog(std::chrono::seconds(60));
    CFakeQuoteServer server;
    server.setTable("requestByDaily", 7, "SH", table(2));
    const boost::shared_ptr<RPCClient> rpc = client();
    ASSERT_TRUE(rpc);

    struct Case {
        const char* name;
        std::function<void()> arrange;
        int code;
    } cases[] = {
        {"server error", [&] { server.failNext(1, 4711, "table not ready"); }, 4711},
        {"dropped mid-reply", [&] { server.dropNextReply(); }, net::RPC_ERROR_CONNECTION_LOST},
        {"malformed frame", [&] { server.malformNextReply(); }, net::RPC_ERROR_MALFORMED_REPLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const bson::BSONObj error = failureOf(rpc, "requestByDaily");
        EXPECT_EQ(error.getIntField("code"), c.code);
        EXPECT_FALSE(std::string(error.getStringField("message")).empty());
        // The next request works again, on a new connection where the old one broke.
        EXPECT_EQ(rpc->request("requestByDaily", BSON("metaId" << 7 << "market" << "SH"), 0, 0).woCompare(table(2)),
                  0);
        EXPECT_TRUE(rpc->isConnected());
    }

    // No reply in time: a client of a short timeout against replies held back far longer.
    server.setReplyDelay(std::chrono::seconds(60));
    const boost::shared_ptr<RPCClient> impatient(
        new RPCClient("verevava", "127.0.0.1", server.port(), std::chrono::milliseconds(200)));
    const bson::BSONObj late = failureOf(impatient, "requestByDaily");
    EXPECT_EQ(late.getIntField("code"), net::RPC_ERROR_TIMEOUT);
    EXPECT_NE(std::string(late.getStringField("message")).find("200 ms"), std::string::npos);
    EXPECT_FALSE(impatient->isConnected());
}

TEST_F(RPCClientTest, TheLateReplyOfATimedOutRequestIsNotTakenForTheNext)
{
    CWatchdog watchdog(std::chrono::seconds(60));
    CFakeQuoteServer server;
    server.setTable("requestByDaily", 7, "SH", table(1));
    server.setTable("requestByDaily", 8, "SH", table(2));
    const boost::shared_ptr<RPCClient> rpc(
        new RPCClient("verevava", "127.0.0.1", server.port(), std::chrono::milliseconds(200)));

    server.setReplyDelay(std::chrono::seconds(60));
    EXPECT_EQ(failureOf(rpc, "requestByDaily").getIntField("code"), net::RPC_ERROR_TIMEOUT);   // asks for 7
    server.setReplyDelay(std::chrono::milliseconds(0));
    // The answer to the request given up on goes out now, before the next request is sent.
    server.sendDelayedReplies();
    EXPECT_EQ(rpc->request("requestByDaily", BSON("metaId" << 8 << "market" << "SH"), 0, 0).woCompare(table(2)), 0);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(RPCClientTest, AHeldBackReplyReachesTheClientStillWaitingForIt)
{
    CWatchdog watchdog(std::chrono::seconds(120));
    CFakeQuoteServer server;
    server.setTable("requestByDaily", 7, "SH", table(3));
    // Patient enough that only the release below can answer in time.
    const boost::shared_ptr<RPCClient> rpc(
        new RPCClient("verevava", "127.0.0.1", server.port(), std::chrono::seconds(60)));
    server.setReplyDelay(std::chrono::seconds(600));
    std::thread releaser([&server] {
        // The request is recorded on the server's thread before its reply is held back, and the release is
        // queued behind that, so the held reply is the one sent.
        server.waitForRequests(1, std::chrono::seconds(30));
        server.sendDelayedReplies();
    });
    bson::BSONObj reply;
    EXPECT_NO_THROW(reply = rpc->request("requestByDaily", BSON("metaId" << 7 << "market" << "SH"), 0, 0));
    releaser.join();
    EXPECT_EQ(reply.woCompare(table(3)), 0);
    EXPECT_TRUE(rpc->isConnected());
}

TEST_F(RPCClientTest, ServerDownIsAConnectError)
{
    CWatchdog watchdog(std::chrono::seconds(60));
    CFakeQuoteServer server;
    const boost::shared_ptr<RPCClient> rpc = client();
    ASSERT_TRUE(rpc);
    EXPECT_TRUE(rpc->request(net::CONNECT_FUNC, bson::BSONObj(), 0, 0).isEmpty());
    server.stop();
    // The open connection is closed by the server: lost; the next attempt cannot connect at all.
    const bson::BSONObj lost = failureOf(rpc, "requestByDaily");
    EXPECT_EQ(lost.getIntField("code"), net::RPC_ERROR_CONNECTION_LOST);
    EXPECT_FALSE(rpc->isConnected());
    const bson::BSONObj refused = failureOf(rpc, "requestByDaily");
    EXPECT_EQ(refused.getIntField("code"), net::RPC_ERROR_CONNECT);
    EXPECT_NE(std::string(refused.getStringField("message")).find(server.address()), std::string::npos);
}

TEST_F(RPCClientTest, SeveralThreadsShareOneClient)
{
    CWatchdog watchdog(std::chrono::seconds(60));
    CFakeQuoteServer server;
    constexpr int kThreads = 6;
    constexpr int kRequests = 40;
    for (int t = 0; t < kThreads; ++t) {
        server.setTable("requestByDaily", 100 + t, "SZ", table(t + 1));
    }
    const boost::shared_ptr<RPCClient> rpc = client();
    ASSERT_TRUE(rpc);
    std::atomic<int> wrong{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRequests; ++i) {
                try {
                    const bson::BSONObj reply =
                        rpc->request("requestByDaily", BSON("metaId" << (100 + t) << "market" << "SZ"), 0, 0);
                    if (reply.woCompare(table(t + 1)) != 0) {
                        ++wrong;
                    }
                } catch (...) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kThreads * kRequests));
}

TEST_F(RPCClientTest, RepliesNestedPastTheBoundAreMalformed)
{
    CWatchdog watchdog(std::chrono::seconds(60));
    CFakeQuoteServer server;
    const boost::shared_ptr<RPCClient> rpc = client();
    ASSERT_TRUE(rpc);
    const bson::BSONObj request = BSON("metaId" << 7 << "market" << "SH");
    const bson::BSONObj atTheBound = nestedDocument(bson::kMaxDocumentDepth);

    // Error documents and results up to the bound come through as they are.
    server.setTable("requestByDaily", 7, "SH", atTheBound);
    EXPECT_TRUE(rpc->request("requestByDaily", request, 0, 0).binaryEqual(atTheBound));
    server.failNext(1, atTheBound);
    EXPECT_TRUE(failureOf(rpc, "requestByDaily").binaryEqual(atTheBound));
    EXPECT_TRUE(rpc->isConnected());

    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"error one level past", [&] { server.failNext(1, nestedDocument(bson::kMaxDocumentDepth + 1)); }},
        {"error 100,000 levels", [&] { server.failNext(1, qnservice::test::deepErrorDocument(100000)); }},
        {"result one level past",
         [&] { server.setTable("requestByDaily", 7, "SH", nestedDocument(bson::kMaxDocumentDepth + 1)); }},
        {"result 100,000 levels", [&] { server.setTable("requestByDaily", 7, "SH", nestedDocument(100000)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const bson::BSONObj error = failureOf(rpc, "requestByDaily");
        EXPECT_EQ(error.getIntField("code"), net::RPC_ERROR_MALFORMED_REPLY);
        EXPECT_EQ(std::string(error.getStringField("message")),
                  "reply from " + server.address() + " is nested deeper than 64 levels");
        EXPECT_FALSE(rpc->isConnected());
        // The next request works again, on a new connection.
        server.setTable("requestByDaily", 7, "SH", table(1));
        EXPECT_EQ(rpc->request("requestByDaily", request, 0, 0).woCompare(table(1)), 0);
    }
}

TEST_F(RPCClientTest, QueuedCallersKeepTheirOwnDeadline)
{
    CWatchdog watchdog(std::chrono::seconds(60));
    CFakeQuoteServer server;
    server.setReplyDelay(std::chrono::seconds(60));   // silent for longer than the whole test
    constexpr int kCallers = 12;
    const std::chrono::milliseconds timeout(300);
    // Queued one behind the other, the last of them would wait kCallers * 300 ms; the slack is generous for a
    // loaded machine and still far below that.
    const std::chrono::milliseconds bound = timeout + std::chrono::milliseconds(2000);
    const boost::shared_ptr<RPCClient> rpc(new RPCClient("verevava", "127.0.0.1", server.port(), timeout));

    std::vector<std::chrono::milliseconds> elapsed(kCallers);
    std::vector<bson::BSONObj> errors(kCallers);
    std::vector<std::thread> callers;
    for (int i = 0; i < kCallers; ++i) {
        callers.emplace_back([&, i] {
            const auto start = std::chrono::steady_clock::now();
            errors[i] = failureOf(rpc, "requestByDaily");
            elapsed[i] = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    for (int i = 0; i < kCallers; ++i) {
        SCOPED_TRACE("caller " + std::to_string(i));
        EXPECT_LE(elapsed[i].count(), bound.count());
        EXPECT_GE(elapsed[i].count(), timeout.count() - 50);   // no caller gives up early
        EXPECT_EQ(errors[i].getIntField("code"), net::RPC_ERROR_TIMEOUT);
        EXPECT_NE(std::string(errors[i].getStringField("message")).find("within 300 ms"), std::string::npos);
    }
}

// A request under a market the host filed no table for, while tables of its metaId are filed under other markets,
// names them: "CFFEX" does not find a calendar filed under "IF".
TEST_F(RPCClientTest, AMissUnderAnotherMarketNamesTheFiledMarketsOncePerKey)
{
    CFakeQuoteServer server;
    server.setTable("requestByCount", 2, "IF", table(1));
    server.setTable("requestByCount", 2, "SH", table(1));
    server.setTable("requestByCount", 9, "CFFEX", table(1));   // another metaId: not named
    const std::string line = "[quote server] requestByCount metaId 2 market \"CFFEX\": no table is filed, an empty "
                             "document answered; tables of this metaId are filed under \"IF\", \"SH\" (a table is "
                             "found by the request's market text exactly)";
    qnservice::test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(server.answer("requestByCount", BSON("metaId" << 2 << "market" << "CFFEX")).isEmpty());
    }
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(capture.countAt(log4cxx::Level::DEBUG_INT, line), 1u);
    // A table found says nothing; a metaId (or method) with nothing filed under any market says so.
    EXPECT_FALSE(server.answer("requestByCount", BSON("metaId" << 2 << "market" << "IF")).isEmpty());
    EXPECT_EQ(capture.messagesAt(log4cxx::Level::INFO_INT, "[quote server]").size(), 1u);
    EXPECT_TRUE(server.answer("requestByCount", BSON("metaId" << 5 << "market" << "IF")).isEmpty());
    EXPECT_TRUE(server.answer("requestByDaily", BSON("metaId" << 2 << "market" << "IF")).isEmpty());
    const auto none = [](const char* method, int metaId) {
        return std::string("[quote server] ") + method + " metaId " + std::to_string(metaId) +
               " market \"IF\": no table is filed, an empty document answered; no table of this method and metaId "
               "is filed under any market (setTable files one)";
    };
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, none("requestByCount", 5)), 1u);
    EXPECT_EQ(capture.countAt(log4cxx::Level::INFO_INT, none("requestByDaily", 2)), 1u);
}

}  // namespace
