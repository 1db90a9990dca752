#pragma once
// The connect step of the loaders that reach the quote server themselves: the client "verevava" of the RPC
// engine, connected, and its two request functions.

#include <string>

#include <boost/shared_ptr.hpp>

#include "market/QuoteServerRequest.h"

namespace net {
class RPCClient;
}

namespace qnservice {

struct CQuoteServerConnection {
    boost::shared_ptr<net::RPCClient> client;
    QuoteRequestFunction countRequest;   // "requestByCount": calendars
    QuoteRequestFunction dailyRequest;   // "requestByDaily": tables and lists

    // False when the engine gives no client, or when the retries gave up (the fields are then empty).
    // `errorFormat` is the caller's ERROR line for a failed attempt, with "%s" for the error document's JSON
    // text; `loop` names the caller in the give-up line. An exception other than an error document leaves the
    // step.
    bool connect(const std::string& errorFormat, const std::string& loop);
};

}  // namespace qnservice
