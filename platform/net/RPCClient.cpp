/*
 * Carries out one RPC call at a time over a TCP socket, making asynchronous asio steps look
 * blocking by running them on the caller's thread. A request fixes its deadline, waits for the
 * turn, connects if the socket is closed, then writes its message and reads a length-prefixed
 * reply. The turn protects the socket, the io context and the sequence counter, so functions
 * ending in Locked must run with it held. Failures leave as thrown BSON documents, and closing the
 * socket is what makes a later request reconnect.
 */
#include "net/RPCClient.h"

#include <cstring>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include "bson/BsonBytes.h"
#include "utils/QNLog.h"

namespace net {

const char* const CONNECT_FUNC = "connect";

namespace {

// A step's completion handler that keeps only the error of a read or write.
template <class Done>
auto errorOnly(Done done)
{
    // The byte count can be dropped because asio's composed reads and writes report success only
    // after the whole buffer has been transferred.
    return [done](const boost::system::error_code& error, std::size_t) mutable { done(error); };
}

}  // namespace

RPCClient::RPCClient(const std::string& name, const std::string& host, int port, std::chrono::milliseconds timeout)
    : m_name(name), m_host(host), m_port(port), m_timeout(timeout), m_socket(m_io)
{
}

RPCClient::~RPCClient()
{
    // A request still on the wire keeps the socket until it ends.
    std::unique_lock<std::mutex> lock(m_turnMutex);
    m_turnFree.wait(lock, [this] { return !m_turnTaken; });
    closeLocked();
}

bool RPCClient::takeTurn(Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_turnMutex);
    // The predicate is checked once more at the deadline, so a turn freed at the last moment is
    // still taken. The mutex guards just the flag and is not held during the request.
    if (!m_turnFree.wait_until(lock, deadline, [this] { return !m_turnTaken; })) {
        return false;
    }
    m_turnTaken = true;
    return true;
}

void RPCClient::releaseTurn()
{
    {
        std::lock_guard<std::mutex> lock(m_turnMutex);
        m_turnTaken = false;
    }
    m_turnFree.notify_one();
}

std::string RPCClient::address() const
{
    return m_host + ":" + std::to_string(m_port);
}

void RPCClient::closeLocked()
{
    // Errors are discarded because shutdown may fail on a connection the peer has already dropped,
    // and the close must still follow.
    boost::system::error_code ignored;
    if (m_socket.is_open()) {
        m_socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        m_socket.close(ignored);
    }
    m_connected.store(false);
}

void RPCClient::fail(int code, const std::string& message) const
{
    QN_LOG_FMT(QN_LOG_WARN, "RPCClient {}: {}", m_name, message);
    throw rpcErrorDocument(code, message);
}

void RPCClient::failLocked(int code, const std::string& message)
{
    // Closing comes before the throw, so the next request finds the socket closed and reconnects.
    closeLocked();
    fail(code, message);
}

std::string RPCClient::timeoutText(const char* step) const
{
    return std::string("no ") + step + " from " + address() + " within " + std::to_string(m_timeout.count()) + " ms";
}

// Runs one asynchronous step on the client's own context, on this thread, until it completes or the deadline
// passes; on the deadline the socket is closed so the step ends with operation_aborted.
template <class Start>
void RPCClient::runLocked(Start start, Clock::time_point deadline, const char* step)
{
    // would_block marks "not completed yet": the handler overwrites it, so finding it after the
    // run means the deadline passed first.
    boost::system::error_code result = boost::asio::error::would_block;
    start([&result](const boost::system::error_code& ec) { result = ec; });
    // The previous step left the context stopped when it ran out of work. Without a restart,
    // run_until would return at once and the step would look timed out.
    m_io.restart();
    m_io.run_until(deadline);
    if (result == boost::asio::error::would_block) {
        boost::system::error_code ignored;
        m_socket.close(ignored);
        m_io.restart();
        m_io.run();   // lets the aborted step finish before its buffers go
        failLocked(RPC_ERROR_TIMEOUT, timeoutText(step));
    }
    if (result) {
        // The step's text selects the error code: "connection" gives RPC_ERROR_CONNECT, while
        // "request" and "reply" give RPC_ERROR_CONNECTION_LOST. Rewording it in connectLocked
        // would change the code callers see.
        if (std::strcmp(step, "connection") == 0) {
            failLocked(RPC_ERROR_CONNECT, "connect to " + address() + " failed: " + result.message());
        }
        failLocked(RPC_ERROR_CONNECTION_LOST,
                   std::string("connection to ") + address() + " lost during the " + step + ": " + result.message());
    }
}

void RPCClient::connectLocked(Clock::time_point deadline)
{
    boost::system::error_code ec;
    boost::asio::ip::address ip = boost::asio::ip::make_address(m_host, ec);
    std::vector<boost::asio::ip::tcp::endpoint> endpoints;
    if (!ec) {
        endpoints.emplace_back(ip, static_cast<unsigned short>(m_port));
    } else {
        boost::asio::ip::tcp::resolver resolver(m_io);
        const auto results = resolver.resolve(m_host, std::to_string(m_port), ec);
        if (ec) {
            failLocked(RPC_ERROR_CONNECT, "connect to " + address() + " failed: " + ec.message());
        }
        for (const auto& entry : results) {
            endpoints.push_back(entry.endpoint());
        }
    }
    runLocked(
        [this, &endpoints](auto done) {
            // Endpoints are tried in order until one accepts, and the whole list shares the single
            // deadline.
            boost::asio::async_connect(m_socket, endpoints,
                                       [done](const boost::system::error_code& error,
                                              const boost::asio::ip::tcp::endpoint&) mutable { done(error); });
        },
        deadline, "connection");
    // Disables Nagle's algorithm so small writes are not held back. The result is not checked,
    // since the connection works without the option.
    m_socket.set_option(boost::asio::ip::tcp::no_delay(true), ec);
    m_connected.store(true);
}

bson::BSONObj RPCClient::exchangeLocked(const bson::BSONObj& message, long long seq, Clock::time_point deadline)
{
    runLocked(
        [this, &message](auto done) {
            const std::size_t size = static_cast<std::size_t>(message.objsize());
            boost::asio::async_write(m_socket, boost::asio::buffer(message.objdata(), size), errorOnly(done));
        },
        deadline, "request");

    unsigned char header[4];
    runLocked(
        [this, &header](auto done) {
            boost::asio::async_read(m_socket, boost::asio::buffer(header), errorOnly(done));
        },
        deadline, "reply");
    std::size_t length = 0;
    if (!rpcFrameLength(header, length)) {
        failLocked(RPC_ERROR_MALFORMED_REPLY, "reply from " + address() + " has an invalid length");
    }
    // The length includes the four header bytes already read: a length of 100 leaves 96 for the
    // next read. The subtraction relies on rpcFrameLength refusing anything below 4.
    std::vector<unsigned char> frame(length);
    std::memcpy(frame.data(), header, sizeof(header));
    runLocked(
        [this, &frame](auto done) {
            boost::asio::async_read(m_socket, boost::asio::buffer(frame.data() + 4, frame.size() - 4), errorOnly(done));
        },
        deadline, "reply");

    bson::BSONObj document;
    std::string problem;
    switch (rpcReadReply(frame.data(), frame.size(), seq, document, problem)) {
    case RPC_REPLY_RESULT: return document;
    case RPC_REPLY_ERROR: throw document;   // the server's own error: the connection stays usable
    case RPC_REPLY_MALFORMED: break;
    }
    failLocked(RPC_ERROR_MALFORMED_REPLY, "reply from " + address() + " " + problem);
}

bson::BSONObj RPCClient::request(const std::string& method, const bson::BSONObj& document, unsigned char flags,
                                 unsigned int option)
{
    // One deadline for the whole request: the wait for the requests ahead of it, connecting, sending and the reply.
    const Clock::time_point deadline = Clock::now() + m_timeout;
    if (!takeTurn(deadline)) {
        fail(RPC_ERROR_TIMEOUT, timeoutText("reply"));   // the connection belongs to the request on the wire
    }
    // Declared only after the turn is taken, so a timed-out wait cannot release another request's
    // turn; from here every return or throw releases it.
    struct CTurn {
        RPCClient& client;
        ~CTurn() { client.releaseTurn(); }
    } turn{*this};
    // is_open reflects the local socket only. A connection dropped by the peer shows up during the
    // exchange, and that request fails without being resent.
    if (!m_socket.is_open()) {
        connectLocked(deadline);
    }
    // Numbers keep rising across reconnects, and a request refused for its size still uses one up.
    const long long seq = m_nextSeq++;
    const bson::BSONObj message = rpcRequestMessage(seq, method, document, flags, option);
    if (message.objsize() > bson::kMaxDocumentSize) {
        throw rpcErrorDocument(RPC_ERROR_BAD_REQUEST, "request " + method + " is larger than 16 MiB");
    }
    if (method != CONNECT_FUNC) {
        return exchangeLocked(message, seq, deadline);
    }
    try {
        return exchangeLocked(message, seq, deadline);
    } catch (const bson::BSONObj&) {
        // A refused connect request leaves the client unconnected, so the next one is sent again.
        closeLocked();
        throw;
    }
}

}  // namespace net
