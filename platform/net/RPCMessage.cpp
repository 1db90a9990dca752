/*
 * Turns requests, results and errors into BSON messages and takes replies apart again. A reader
 * passes the first bytes to rpcFrameLength, reads the message to that total length and gives it
 * whole to rpcReadReply, which checks structure, sequence number, payload and nesting in that
 * order. Nothing is remembered between calls.
 */
#include "net/RPCMessage.h"

#include "bson/BsonBytes.h"
#include "bson/BsonText.h"

namespace net {

bson::BSONObj rpcErrorDocument(int code, const std::string& message)
{
    bson::BSONObjBuilder builder;
    builder.append("code", code);
    builder.append("message", message);
    return builder.obj();
}

bson::BSONObj rpcRequestMessage(long long seq, const std::string& method, const bson::BSONObj& params,
                                unsigned char flags, unsigned int option)
{
    bson::BSONObjBuilder builder;
    builder.append("seq", seq);
    builder.append("method", method);
    builder.append("flags", static_cast<int>(flags));
    // An unsigned option such as 3000000000 does not fit int32, whose maximum is 2147483647, so it
    // travels as int64.
    builder.append("option", static_cast<long long>(option));
    builder.append("params", params);
    return builder.obj();
}

bson::BSONObj rpcReplyMessage(long long seq, const bson::BSONObj& result)
{
    bson::BSONObjBuilder builder;
    builder.append("seq", seq);
    builder.append("result", result);
    return builder.obj();
}

bson::BSONObj rpcErrorReplyMessage(long long seq, const bson::BSONObj& error)
{
    bson::BSONObjBuilder builder;
    builder.append("seq", seq);
    builder.append("error", error);
    return builder.obj();
}

bool rpcFrameLength(const unsigned char* header, std::size_t& length)
{
    const std::uint32_t declared = bson::declaredDocumentSize(header);
    if (declared < 5 || declared > static_cast<std::uint32_t>(bson::kMaxDocumentSize)) {
        return false;
    }
    length = declared;
    return true;
}

ERPCReplyKind rpcReadReply(const unsigned char* message, std::size_t size, long long seq, bson::BSONObj& document,
                           std::string& problem)
{
    bson::BSONObj reply;
    if (!bson::documentFromBytes(message, size, reply)) {
        problem = "is no valid BSON document";
        return RPC_REPLY_MALFORMED;
    }
    const bson::BSONElement replySeq = reply.getField("seq");
    // The type must be int64 exactly: the right number stored as int32 or double is refused too.
    if (replySeq.type() != bson::kNumberLong || replySeq.Long() != seq) {
        problem = "answers another request";
        return RPC_REPLY_MALFORMED;
    }
    ERPCReplyKind kind = RPC_REPLY_ERROR;
    bson::BSONElement carried = reply.getField("error");
    // An object in "error" wins even when "result" is present; an "error" of another type is
    // ignored and "result" is tried.
    if (carried.type() != bson::kObject) {
        kind = RPC_REPLY_RESULT;
        carried = reply.getField("result");
        if (carried.type() != bson::kObject) {
            problem = "carries no result";
            return RPC_REPLY_MALFORMED;
        }
    }
    // Whoever takes the document on may render or read it recursively.
    if (!bson::documentDepthWithin(carried.embeddedObject(), bson::kMaxDocumentDepth)) {
        problem = "is nested deeper than " + std::to_string(bson::kMaxDocumentDepth) + " levels";
        return RPC_REPLY_MALFORMED;
    }
    // The object found lies inside reply, which ends with this call, hence the copy.
    document = carried.embeddedObject().getOwned();
    return kind;
}

}  // namespace net
