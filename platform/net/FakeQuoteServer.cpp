/*
 * Serves stored quote tables over a loopback socket, with faults on demand. One io thread accepts
 * connections and gives each a session that reads a length-prefixed BSON frame, passes its method
 * and params to answer(), and writes the result or the thrown error document back before it reads
 * the next request. Tables, pending failures and recorded requests sit behind m_mutex, so a caller
 * may change them while requests arrive. The delay and the drop and malform switches are atomics
 * the io thread reads. Other work on sessions is posted to the io thread and waited for.
 */
#include "net/FakeQuoteServer.h"

#include <algorithm>
#include <cstring>
#include <set>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include "bson/BsonBytes.h"
#include "config/ConfigCollector.h"
#include "net/RPCClient.h"
#include "net/RPCMessage.h"
#include "utils/Compression.h"
#include "utils/QNLog.h"
#include "zentar/Zentar.h"

namespace net {

namespace {

using boost::asio::ip::tcp;

// Runs once, when a table is set, so answer() only hands out a finished document. The market
// matters to the daily form alone.
bson::BSONObj packed(const bson::BSONObj& table, CFakeQuoteServer::EForm form, const std::string& market)
{
    switch (form) {
    case CFakeQuoteServer::FORM_WHOLE: return zentar::zentarCompress(table);
    case CFakeQuoteServer::FORM_KLINE: return zentar::zentarCompress(table, zentar::kKLineMarker);
    case CFakeQuoteServer::FORM_DAILY: return zentar::zentarDailyCompress(market, table);
    case CFakeQuoteServer::FORM_ZLIB: {
        // objdata() and objsize() span the whole BSON document, its own length field included, so
        // unpacking the bytes yields a complete document again.
        const unsigned char* begin = reinterpret_cast<const unsigned char*>(table.objdata());
        std::vector<unsigned char> bytes;
        utils::zlibCompress(std::vector<unsigned char>(begin, begin + table.objsize()), bytes);
        bson::BSONObjBuilder builder;
        builder.appendBinData(zentar::kTableMarker, static_cast<int>(bytes.size()), mongo::BinDataGeneral,
                              bytes.data());
        return builder.obj();
    }
    case CFakeQuoteServer::FORM_PLAIN: break;
    }
    // The plain form ends up here. getOwned() gives the entry its own buffer, so the stored reply
    // does not depend on memory the caller may free.
    return table.getOwned();
}

}  // namespace

// Holds the socket side. m_sessions and the sessions themselves belong to the io thread; other
// threads either set one of the atomics or post a handler, which is why the sessions need no lock.
class CFakeQuoteServer::CImpl {
public:
    explicit CImpl(CFakeQuoteServer& owner)
        : m_owner(owner), m_acceptor(m_io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0))
    {
        // The first accept must be queued before the thread starts: run() returns as soon as
        // nothing is pending, and no connection would then be served.
        accept();
        m_thread = std::thread([this] { m_io.run(); });
    }

    ~CImpl()
    {
        // stop() comes first because its posted handler needs the io thread still running.
        // m_io.stop() then makes run() return even if cancelled handlers are left, so the join
        // cannot hang on them.
        stop();
        m_io.stop();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // Asks the open acceptor, so it is called once at construction and the owner keeps the number
    // for use after the listener is closed.
    int port() const { return m_acceptor.local_endpoint().port(); }

    void stop()
    {
        // Only the first call does the work; a later one, such as the destructor's after an
        // explicit stop(), returns at once.
        if (m_stopped.exchange(true)) {
            return;
        }
        std::mutex done;
        std::condition_variable cond;
        bool finished = false;
        // The handler captures locals by reference, so this call must wait until it has run. It
        // must not be made on the io thread, which would then wait for itself.
        boost::asio::post(m_io, [&] {
            boost::system::error_code ignored;
            m_acceptor.close(ignored);
            for (const auto& session : m_sessions) {
                // close() rather than end(), because end() erases from the set this loop walks.
                // Cancelled reads and writes call end() later, and its erase then finds nothing.
                session->close();
            }
            m_sessions.clear();
            // The notification is made under the lock because the mutex and the condition live on
            // the waiter's stack: the waiter cannot return and destroy them until it is over.
            std::lock_guard<std::mutex> lock(done);
            finished = true;
            cond.notify_all();
        });
        std::unique_lock<std::mutex> lock(done);
        cond.wait(lock, [&] { return finished; });
    }

    // The replies held back by the delay go out now.
    void sendDelayedReplies()
    {
        std::mutex done;
        std::condition_variable cond;
        bool finished = false;
        // Posting also settles the order. A caller woken by waitForRequests() may get here while
        // handle() is still running for that request; the posted handler runs after handle() has
        // returned, so it finds m_delayed set.
        boost::asio::post(m_io, [&] {
            for (const auto& session : m_sessions) {
                session->sendDelayed();
            }
            std::lock_guard<std::mutex> lock(done);
            finished = true;
            cond.notify_all();
        });
        std::unique_lock<std::mutex> lock(done);
        cond.wait(lock, [&] { return finished; });
    }

    std::atomic<long long> m_delayMs{0};
    std::atomic<bool> m_dropNext{false};
    std::atomic<bool> m_malformNext{false};

private:
    // One connection, one request at a time: header, body, handle, write, then header again. The
    // buffers can therefore be reused from request to request. Each pending read, write or timer
    // wait holds a shared_ptr to the session, so it outlives its removal from m_sessions.
    class CSession : public std::enable_shared_from_this<CSession> {
    public:
        CSession(CImpl& server, tcp::socket socket)
            : m_server(server), m_socket(std::move(socket)), m_timer(m_socket.get_executor())
        {
        }

        void start() { readHeader(); }

        void sendDelayed()
        {
            if (m_delayed) {
                // Cleared before the cancel because a timer that has already expired may have its
                // handler queued with no error; the flag then keeps that handler from writing the
                // reply a second time.
                m_delayed = false;
                m_timer.cancel();
                write();
            }
        }

        void close()
        {
            // Errors are ignored because the peer may be gone already or the socket closed by an
            // earlier call.
            boost::system::error_code ignored;
            m_delayed = false;
            m_timer.cancel();
            m_socket.shutdown(tcp::socket::shutdown_both, ignored);
            m_socket.close(ignored);
        }

    private:
        void readHeader()
        {
            auto self = shared_from_this();
            boost::asio::async_read(m_socket, boost::asio::buffer(m_header),
                                    [this, self](const boost::system::error_code& ec, std::size_t) {
                                        std::size_t length = 0;
                                        if (ec || !rpcFrameLength(m_header, length)) {
                                            end();
                                            return;
                                        }
                                        // The length counts the four header bytes too. For a frame
                                        // of 100 bytes the buffer gets 100, the header fills the
                                        // first 4 and readBody() fetches the other 96. This relies
                                        // on rpcFrameLength() passing no length below 4.
                                        m_frame.assign(length, 0);
                                        std::memcpy(m_frame.data(), m_header, sizeof(m_header));
                                        readBody();
                                    });
        }

        void readBody()
        {
            auto self = shared_from_this();
            boost::asio::async_read(m_socket, boost::asio::buffer(m_frame.data() + 4, m_frame.size() - 4),
                                    [this, self](const boost::system::error_code& ec, std::size_t) {
                                        bson::BSONObj message;
                                        if (ec || !bson::documentFromBytes(m_frame.data(), m_frame.size(), message)) {
                                            end();
                                            return;
                                        }
                                        handle(message);
                                    });
        }

        void handle(const bson::BSONObj& message)
        {
            const bson::BSONElement seq = message.getField("seq");
            const bson::BSONElement method = message.getField("method");
            const bson::BSONElement params = message.getField("params");
            // Only a 64-bit integer is taken as the sequence number; a 32-bit one is answered with
            // 0.
            const long long seqValue = seq.type() == bson::kNumberLong ? seq.Long() : 0;
            bson::BSONObj reply;
            // A request refused here never reaches answer(), so it is not recorded and uses up
            // none of the failNext() count.
            if (method.type() != bson::kString || params.type() != bson::kObject) {
                reply = rpcErrorReplyMessage(seqValue, rpcErrorDocument(400, "malformed request"));
            } else {
                try {
                    reply = rpcReplyMessage(seqValue,
                                            m_server.m_owner.answer(method.String(), params.embeddedObject()));
                } catch (const bson::BSONObj& error) {
                    reply = rpcErrorReplyMessage(seqValue, error);
                }
            }
            // Kept in a member because async_write() reads the bytes after this method has
            // returned.
            m_out.assign(reply.objdata(), reply.objdata() + reply.objsize());
            // Read once per reply, so a changed delay leaves replies already waiting on their old
            // timer. The request is recorded by now, so waitForRequests() can return while its
            // reply is held.
            const long long delay = m_server.m_delayMs.load();
            if (delay > 0) {
                auto self = shared_from_this();
                m_delayed = true;
                m_timer.expires_after(std::chrono::milliseconds(delay));
                m_timer.async_wait([this, self](const boost::system::error_code& ec) {
                    if (!ec && m_delayed) {
                        m_delayed = false;
                        write();
                    }
                });
            } else {
                write();
            }
        }

        void write()
        {
            bool closeAfter = false;
            // The switches are consumed when a reply is written, not when its request arrives. If
            // both are set, this reply is malformed and the next one is cut.
            if (m_server.m_malformNext.exchange(false)) {
                // The first four bytes are a little-endian length of 2, less than the length field
                // itself takes.
                m_out.assign({'\x02', '\0', '\0', '\0', 'x', 'x', 'x', 'x'});
                closeAfter = true;
            } else if (m_server.m_dropNext.exchange(false)) {
                // The length at the front stays as it was: of a 120-byte reply 60 bytes go out,
                // still announcing 120, and then the connection closes.
                m_out.resize(m_out.size() / 2);
                closeAfter = true;
            }
            auto self = shared_from_this();
            boost::asio::async_write(m_socket, boost::asio::buffer(m_out),
                                     [this, self, closeAfter](const boost::system::error_code& ec, std::size_t) {
                                         if (ec || closeAfter) {
                                             end();
                                             return;
                                         }
                                         readHeader();
                                     });
        }

        void end()
        {
            close();
            // The calling handler still holds a shared_ptr, so the session lives until that
            // handler returns.
            m_server.m_sessions.erase(shared_from_this());
        }

        CImpl& m_server;
        tcp::socket m_socket;
        // Must stay declared after m_socket, whose executor it is built from.
        boost::asio::steady_timer m_timer;
        unsigned char m_header[4] = {0, 0, 0, 0};
        std::vector<unsigned char> m_frame;
        std::vector<char> m_out;
        bool m_delayed = false;   // m_out waits for the timer
    };

    void accept()
    {
        m_acceptor.async_accept([this](const boost::system::error_code& ec, tcp::socket socket) {
            if (ec) {
                return;   // closed by stop()
            }
            // The session must be owned by a shared_ptr before start(), which calls
            // shared_from_this(). Calling accept() again at the end keeps one accept pending.
            auto session = std::make_shared<CSession>(*this, std::move(socket));
            m_sessions.insert(session);
            session->start();
            accept();
        });
    }

    CFakeQuoteServer& m_owner;
    boost::asio::io_context m_io;
    tcp::acceptor m_acceptor;
    std::set<std::shared_ptr<CSession>> m_sessions;   // touched on the server's thread only
    std::atomic<bool> m_stopped{false};
    std::thread m_thread;
};

CFakeQuoteServer::CFakeQuoteServer() : m_impl(new CImpl(*this))
{
    // Needed before address() is used below.
    m_port = m_impl->port();
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    m_previousAddress = config->getText("rpcServerAddress", kClientName, std::string());
    m_hadAddress = !m_previousAddress.empty();
    config->setSetting("rpcServerAddress", kClientName, address());
}

CFakeQuoteServer::~CFakeQuoteServer()
{
    // Goes first so that the io thread is joined while the tables and the mutex answer() uses
    // still exist; m_impl is declared before them and would otherwise be destroyed after them.
    // address() still works afterwards, as it reads only m_port.
    m_impl.reset();
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    // Put back what was there, unless someone pointed the client elsewhere meanwhile.
    if (config->getText("rpcServerAddress", kClientName, std::string()) == address()) {
        if (m_hadAddress) {
            config->setSetting("rpcServerAddress", kClientName, m_previousAddress);
        } else {
            // Only this client's entry: the other clients' addresses and the "*" default are the host's.
            config->removeSetting("rpcServerAddress", kClientName);
        }
    }
}

std::string CFakeQuoteServer::address() const
{
    return "127.0.0.1:" + std::to_string(m_port);
}

void CFakeQuoteServer::setTable(const std::string& method, int metaId, const std::string& market,
                                const bson::BSONObj& table, EForm form)
{
    // Packed before the lock is taken, so compressing a large table does not hold up requests.
    const bson::BSONObj reply = packed(table, form, market);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tables[Key(method, metaId, market)] = CEntry{reply, bson::BSONObj()};
}

void CFakeQuoteServer::setError(const std::string& method, int metaId, const std::string& market, int code,
                                const std::string& message)
{
    setError(method, metaId, market, rpcErrorDocument(code, message));
}

void CFakeQuoteServer::setError(const std::string& method, int metaId, const std::string& market,
                                const bson::BSONObj& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tables[Key(method, metaId, market)] = CEntry{bson::BSONObj(), error.getOwned()};
}

void CFakeQuoteServer::failNext(int count, int code, const std::string& message)
{
    failNext(count, rpcErrorDocument(code, message));
}

void CFakeQuoteServer::failNext(int count, const bson::BSONObj& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failCount = count;
    m_failError = error.getOwned();
}

void CFakeQuoteServer::setReplyDelay(std::chrono::milliseconds delay)
{
    m_impl->m_delayMs.store(delay.count());
}

void CFakeQuoteServer::sendDelayedReplies()
{
    m_impl->sendDelayedReplies();
}

void CFakeQuoteServer::dropNextReply()
{
    m_impl->m_dropNext.store(true);
}

void CFakeQuoteServer::malformNextReply()
{
    m_impl->m_malformNext.store(true);
}

void CFakeQuoteServer::stop()
{
    m_impl->stop();
}

std::vector<CFakeQuoteServer::CRecordedRequest> CFakeQuoteServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<bson::BSONObj> CFakeQuoteServer::requests(const std::string& method) const
{
    std::vector<bson::BSONObj> documents;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const CRecordedRequest& request : m_requests) {
        if (request.method == method) {
            documents.push_back(request.document);
        }
    }
    return documents;
}

void CFakeQuoteServer::clearRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

bool CFakeQuoteServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts what is in the record now, so requests forgotten by clearRequests() do not count, and
    // enough earlier ones return true at once.
    return m_requested.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

bson::BSONObj CFakeQuoteServer::answer(const std::string& method, const bson::BSONObj& document)
{
    const bson::BSONElement metaId = document.getField("metaId");
    const bson::BSONElement market = document.getField("market");
    const Key key(method, metaId.isNumber() ? metaId.numberInt() : -1,
                  market.type() == bson::kString ? market.String() : std::string());
    std::vector<std::string> filedMarkets;
    bool firstSaying = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before anything can throw, so failed and unknown requests show up in requests()
        // too.
        m_requests.push_back(CRecordedRequest{method, document.getOwned()});
        m_requested.notify_all();
        // Checked ahead of the method and the tables, so a pending failure hits any request, the
        // connect request included.
        if (m_failCount > 0) {
            --m_failCount;
            throw m_failError;
        }
        if (method == CONNECT_FUNC) {
            return bson::BSONObj();
        }
        // A misspelt method must not pass for an empty table.
        if (method != "requestByCount" && method != "requestByDaily") {
            throw rpcErrorDocument(RPC_ERROR_UNKNOWN_METHOD, "unknown method " + method);
        }
        const auto found = m_tables.find(key);
        if (found != m_tables.end()) {
            if (!found->second.error.isEmpty()) {
                throw found->second.error;
            }
            return found->second.reply;
        }
        // Tables are keyed by the market text exactly; "CFFEX" does not find one filed under "IF".
        for (auto it = m_tables.lower_bound(Key(method, std::get<1>(key), std::string()));
             it != m_tables.end() && std::get<0>(it->first) == method && std::get<1>(it->first) == std::get<1>(key) &&
             filedMarkets.size() <= 8;
             ++it) {
            filedMarkets.push_back(std::get<2>(it->first));
        }
        // The markets come from the requests, so only a few keys are kept; past that every miss is said at DEBUG.
        if (m_missesSaid.size() < kMissesSaidCapacity) {
            firstSaying = m_missesSaid.insert(key).second;
        }
    }
    if (filedMarkets.empty()) {
        QN_LOG_FMT(firstSaying ? QN_LOG_INFO : QN_LOG_DEBUG,
                   "[quote server] {} metaId {} market \"{}\": no table is filed, an empty document answered; no "
                   "table of this method and metaId is filed under any market (setTable files one)",
                   method, std::get<1>(key), std::get<2>(key));
    } else {
        // The scan stops after nine names, and the ninth only tells that there are more. With 12
        // markets filed, nine are collected, eight are shown and ", ..." follows; with exactly
        // eight there is no ellipsis.
        const std::size_t shown = std::min<std::size_t>(filedMarkets.size(), 8);
        std::string names;
        for (std::size_t i = 0; i < shown; ++i) {
            names += (i ? ", \"" : "\"") + filedMarkets[i] + "\"";
        }
        if (shown < filedMarkets.size()) {
            names += ", ...";
        }
        QN_LOG_FMT(firstSaying ? QN_LOG_INFO : QN_LOG_DEBUG,
                   "[quote server] {} metaId {} market \"{}\": no table is filed, an empty document answered; tables "
                   "of this metaId are filed under {} (a table is found by the request's market text exactly)",
                   method, std::get<1>(key), std::get<2>(key), names);
    }
    return bson::BSONObj();
}

CFakeQuoteServer::RequestFunction CFakeQuoteServer::requestFunction(const std::string& method)
{
    return [this, method](bson::BSONObj document) { return answer(method, document); };
}

}  // namespace net
