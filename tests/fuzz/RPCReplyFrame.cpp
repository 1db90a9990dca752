// Reply frames of the RPC client from outside bytes: the length check and the document reader never read out
// of bounds, and a frame they accept is one valid document of exactly its bytes.
#include <cstddef>
#include <cstdint>

#include "bson/BsonBytes.h"
#include "net/RPCMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4) {
        return 0;
    }
    std::size_t length = 0;
    if (!net::rpcFrameLength(data, length)) {
        return 0;
    }
    bson::BSONObj reply;
    if (length <= size && bson::documentFromBytes(data, length, reply)) {
        if (reply.objsize() != static_cast<int>(length) || !reply.valid()) {
            __builtin_trap();
        }
        reply.getField("seq");
        reply.getField("error");
        reply.getField("result");
    }
    return 0;
}
