#pragma once
// Wire form of the RPC client and of the fake quote server.
//
// Every TCP message is exactly one BSON document; its own little-endian length field frames it, so a reader
// takes 4 bytes, checks the length (5 bytes to kMaxDocumentSize) and reads the rest.
//
//   request: { "seq": int64, "method": text, "flags": int32, "option": int64, "params": document }
//   reply:   { "seq": int64, "result": document }  or  { "seq": int64, "error": { "code": int32, "message": text } }
//
// Error documents (thrown by RPCClient::request and carried in "error") are { "code", "message" }.

#include <cstddef>
#include <cstdint>
#include <string>

#include "bson/bson.h"

namespace net {

// Error codes of failed requests.
enum ERPCErrorCode : int {
    RPC_ERROR_CONNECT = 900001,           // the server cannot be reached
    RPC_ERROR_TIMEOUT = 900002,           // no whole reply within the request timeout
    RPC_ERROR_CONNECTION_LOST = 900003,   // the connection closed or broke during the request
    RPC_ERROR_MALFORMED_REPLY = 900004,   // the reply is no well-formed message for the request
    RPC_ERROR_BAD_REQUEST = 900005,       // the request cannot be sent (too large)
    RPC_ERROR_UNKNOWN_METHOD = 900006,    // the server serves no method of that name
};

// The error document { "code": code, "message": message }, as RPCClient::request throws it.
bson::BSONObj rpcErrorDocument(int code, const std::string& message);

// The request message { "seq", "method", "flags" (as int32), "option" (as int64), "params" }.
bson::BSONObj rpcRequestMessage(long long seq, const std::string& method, const bson::BSONObj& params,
                                unsigned char flags, unsigned int option);
// The reply message { "seq", "result" } of a request that succeeded.
bson::BSONObj rpcReplyMessage(long long seq, const bson::BSONObj& result);
// The reply message { "seq", "error" } of a request that failed; `error` is its error document.
bson::BSONObj rpcErrorReplyMessage(long long seq, const bson::BSONObj& error);

// The whole length of a message from its first 4 bytes; false when it is out of bounds.
bool rpcFrameLength(const unsigned char* header, std::size_t& length);

// What a reply message says to the request it should answer.
enum ERPCReplyKind {
    RPC_REPLY_RESULT,      // `document` is the result
    RPC_REPLY_ERROR,       // `document` is the server's error document
    RPC_REPLY_MALFORMED,   // `problem` says what is wrong with the reply
};

// Reads one whole reply message of `size` bytes (its length as rpcFrameLength gave it) sent for the request
// `seq`. The result or error document handed out is owned and nested no deeper than bson::kMaxDocumentDepth:
// one nested deeper is a malformed reply. `document` is only set for a result or an error.
ERPCReplyKind rpcReadReply(const unsigned char* message, std::size_t size, long long seq, bson::BSONObj& document,
                           std::string& problem);

}  // namespace net
