#pragma once
// A quote server for tests and for trying the library out without one.
//
// Constructed, it listens on 127.0.0.1 on a free port, serves on a thread of its own and points the setting
// "rpcServerAddress" of the client "verevava" at itself; destroyed, it stops and puts back the address that
// client had (unless the setting was pointed elsewhere meanwhile). When that client had none, it removes that
// client's entry only: the addresses of other client names and the "*" default stay.
//
// It answers the methods "requestByCount" and "requestByDaily" from tables set per method, "metaId" and "market" of
// the request, each in a chosen form; an unknown table answers an empty document (and an INFO line, once per
// method, metaId and market, for the first 256 such keys, DEBUG after, naming the markets tables of the same method
// and "metaId" are filed under, or saying none is filed under any), the connect request (CONNECT_FUNC)
// an empty document, any other method the error document of RPC_ERROR_UNKNOWN_METHOD (message "unknown method
// <name>"), which RPCClient::request throws. A request without a "market" text (the k-line request of
// DataHelper::getKlineDataFromNet, whose markets are in "codeparam") matches only tables and errors of market "".
// Every request is recorded. On demand it fails requests with an error document, replies late, drops the connection
// in the middle of a reply, sends a malformed frame, or stops serving altogether. The same answers are available
// without a socket as plain request functions.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/function.hpp>

#include "bson/bson.h"

namespace net {

class CFakeQuoteServer {
public:
    using RequestFunction = boost::function<bson::BSONObj(bson::BSONObj)>;

    // How a table travels.
    enum EForm {
        FORM_PLAIN,   // the table document itself
        FORM_WHOLE,   // zentarCompress: "Z"
        FORM_DAILY,   // zentarDailyCompress with the table's market
        FORM_ZLIB,    // "Z" holding the zlib bytes of the table as binary data: the same reply as FORM_WHOLE
        FORM_KLINE,   // zentarCompress with the k-line marker "B"
    };

    struct CRecordedRequest {
        std::string method;
        bson::BSONObj document;
    };

    // The client name whose address the server sets.
    static constexpr const char* kClientName = "verevava";

    CFakeQuoteServer();
    ~CFakeQuoteServer();
    CFakeQuoteServer(const CFakeQuoteServer&) = delete;
    CFakeQuoteServer& operator=(const CFakeQuoteServer&) = delete;

    // The port it listens on at 127.0.0.1, chosen by the system at construction.
    int port() const { return m_port; }
    // "127.0.0.1:port": what the setting "rpcServerAddress" of the client "verevava" points at while it lives.
    std::string address() const;

    // ---- what it serves ------------------------------------------------------------------------------------
    // Requests of the method ("requestByCount" or "requestByDaily": a table of another method is never reached)
    // with this "metaId" and "market" get the table in the form given, replacing an earlier table or error of the
    // same three. A request whose "metaId" is no number asks for -1, one whose "market" is
    // no text or absent for "" (so the k-line table goes under ""). A k-line table is one reply: one "market"
    // and "stock" with their rows; for several instruments file one table each under a text of the host's and
    // let the transport ask once per table with that text as "market".
    // Nothing else of the request chooses the table: its date ("timeTag") is ignored, so getStockListByDatetime
    // for two dates gets the same rows unless the table is set again between the calls.
    void setTable(const std::string& method, int metaId, const std::string& market, const bson::BSONObj& table,
                  EForm form = FORM_PLAIN);
    // Requests of this table fail with the error document { code, message }, or with the document given (an
    // empty one answers an empty document instead).
    void setError(const std::string& method, int metaId, const std::string& market, int code,
                  const std::string& message);
    void setError(const std::string& method, int metaId, const std::string& market, const bson::BSONObj& error);
    // The next `count` requests of any method (the connect request too) fail with { code, message }, or with
    // the document given. Replaces a count still pending; 0 or below fails none.
    void failNext(int count, int code, const std::string& message);
    void failNext(int count, const bson::BSONObj& error);

    // ---- transport faults (sockets only) ---------------------------------------------------------------------
    // Every reply waits this long before it goes out.
    void setReplyDelay(std::chrono::milliseconds delay);
    // The replies waiting out the delay go out now, each on its own connection (one its client has given up on
    // included); returns once they are on their way.
    void sendDelayedReplies();
    // The next reply written, on whichever connection, is cut in the middle and the connection closed: with
    // several replies released at once (sendDelayedReplies), whichever is written first, in no set order.
    void dropNextReply();
    // The next reply written is a frame with an impossible length, and its connection is closed.
    void malformNextReply();
    // Closes the listener and every connection; later connects are refused. Idempotent.
    void stop();

    // ---- what it was asked ---------------------------------------------------------------------------------
    // Every request recorded since the start or the last clearRequests, in arrival order, with its method.
    std::vector<CRecordedRequest> requests() const;
    // The recorded requests of one method.
    std::vector<bson::BSONObj> requests(const std::string& method) const;
    // Forgets the requests recorded so far.
    void clearRequests();
    // Waits until at least `count` requests were recorded; false after `timeout`.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // ---- without a socket ----------------------------------------------------------------------------------
    // The reply to one request, recorded like a request over the network; a failure throws the error document.
    bson::BSONObj answer(const std::string& method, const bson::BSONObj& document);
    // A request function that answers one method through answer(); it must not outlive the server.
    RequestFunction requestFunction(const std::string& method);
    // The request function of "requestByCount".
    RequestFunction countRequestFunction() { return requestFunction("requestByCount"); }
    // The request function of "requestByDaily".
    RequestFunction dailyRequestFunction() { return requestFunction("requestByDaily"); }

private:
    class CImpl;
    struct CEntry {
        bson::BSONObj reply;
        bson::BSONObj error;   // empty when the entry answers
    };
    using Key = std::tuple<std::string, int, std::string>;

    std::unique_ptr<CImpl> m_impl;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_requested;
    std::map<Key, CEntry> m_tables;
    std::vector<CRecordedRequest> m_requests;
    static constexpr std::size_t kMissesSaidCapacity = 256;
    std::set<Key> m_missesSaid;   // requests that found no table, said at INFO once each
    int m_failCount = 0;
    bson::BSONObj m_failError;

    bool m_hadAddress = false;
    std::string m_previousAddress;

    friend class CImpl;
};

}  // namespace net
