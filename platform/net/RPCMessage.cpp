#include "net/RPCMessage.h"

#include "bson/BsonBytes.h"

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

}  // namespace net
