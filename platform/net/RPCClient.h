#pragma once
// RPC client of one named server (the quote server is "verevava"), handed out by RPCEngine::createClient.
//
// Configuration, under the client's name: the setting "rpcServerAddress" ("host:port") and
// "rpcRequestTimeoutMs" (an integer; default 30000; 0 or below counts as 30000, and so does a decimal or a text,
// with a WARN line from RPCEngine::createClient). Without an address createClient gives an
// empty pointer.
//
// One TCP connection per client, opened by the connect request (CONNECT_FUNC) or by the first request that
// needs it. Requests may come from several threads at once: they go out one at a time, each waiting for its
// reply, on the caller's thread. The timeout counts from the call, the wait for the requests ahead of it
// included. A failed request throws an error document (bson::BSONObj, see RPCMessage.h) whose code and
// message name the cause; after a timeout on the wire, a lost connection or a malformed reply (one nested
// deeper than bson::kMaxDocumentDepth included) the connection is closed, and the next request opens a new one.
// The connection stays as it was when the server answers with an error document (except for the connect
// request), when a request larger than 16 MiB is refused before sending, and when the wait for the requests
// ahead runs out the timeout.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "bson/bson.h"
#include "net/RPCMessage.h"

namespace net {

// Method of the connect request: opens the connection; the reply is an empty document.
extern const char* const CONNECT_FUNC;

class RPCClient {
public:
    RPCClient(const std::string& name, const std::string& host, int port, std::chrono::milliseconds timeout);
    ~RPCClient();
    RPCClient(const RPCClient&) = delete;
    RPCClient& operator=(const RPCClient&) = delete;

    // Sends the request and blocks until its reply (the result document) or its failure (an error document
    // thrown). `flags` and `option` travel with the request for the server.
    bson::BSONObj request(const std::string& method, const bson::BSONObj& document, unsigned char flags,
                          unsigned int option);
    // True while the connection is up (as far as the last request saw); a connect request that the server
    // answers with an error closes it.
    bool isConnected() const { return m_connected.load(); }

    // The name of the server the client was created for (the quote server is "verevava").
    const std::string& name() const { return m_name; }
    // "host:port" as configured.
    std::string address() const;
    // The request timeout the client was created with.
    std::chrono::milliseconds timeout() const { return m_timeout; }

private:
    using Clock = std::chrono::steady_clock;

    // Waits until no other request holds the connection, or until the deadline (false).
    bool takeTurn(Clock::time_point deadline);
    void releaseTurn();

    // With the turn held:
    void connectLocked(Clock::time_point deadline);
    bson::BSONObj exchangeLocked(const bson::BSONObj& message, long long seq, Clock::time_point deadline);
    template <class Start>
    void runLocked(Start start, Clock::time_point deadline, const char* step);
    void closeLocked();
    [[noreturn]] void failLocked(int code, const std::string& message);
    // Logs the failure and throws its error document; the connection is left as it is.
    [[noreturn]] void fail(int code, const std::string& message) const;
    std::string timeoutText(const char* step) const;

    const std::string m_name;
    const std::string m_host;
    const int m_port;
    const std::chrono::milliseconds m_timeout;

    // One request on the wire at a time. A flag under a plain mutex rather than a timed mutex, so that a waiting
    // caller's deadline is a steady-clock wait every tool understands.
    std::mutex m_turnMutex;
    std::condition_variable m_turnFree;
    bool m_turnTaken = false;   // guarded by m_turnMutex
    boost::asio::io_context m_io;
    boost::asio::ip::tcp::socket m_socket;
    long long m_nextSeq = 1;
    std::atomic<bool> m_connected{false};
};

}  // namespace net
