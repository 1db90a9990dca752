// Reading a reply message for the request it should answer.
#include <gtest/gtest.h>

#include <string>

#include "bson/bson.h"
#include "net/RPCMessage.h"

namespace {

net::ERPCReplyKind readReply(const bson::BSONObj& message, long long seq, bson::BSONObj& document,
                             std::string& problem)
{
    // Hands over the raw bytes with the size the object declares, so the reader has to parse them
    // as it would parse received data.
    return net::rpcReadReply(reinterpret_cast<const unsigned char*>(message.objdata()),
                             static_cast<std::size_t>(message.objsize()), seq, document, problem);
}

TEST(RPCMessageTest, AReplyAnswersOnlyTheRequestOfItsSequence)
{
    const bson::BSONObj result = BSON("rows" << 3);
    const bson::BSONObj error = net::rpcErrorDocument(4711, "table not ready");
    const struct {
        const char* name;
        bson::BSONObj message;
        net::ERPCReplyKind kind;
        bson::BSONObj document;
    } cases[] = {
        {"result", net::rpcReplyMessage(2, result), net::RPC_REPLY_RESULT, result},
        {"error", net::rpcErrorReplyMessage(2, error), net::RPC_REPLY_ERROR, error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A marked document shows that a refused reply leaves the caller's object alone, which an
        // empty one could not show.
        bson::BSONObj document = BSON("untouched" << 1);
        std::string problem;
        // Both messages carry sequence 2, so a reader waiting for 1 must refuse them, whether they
        // hold a result or an error.
        EXPECT_EQ(readReply(c.message, 1, document, problem), net::RPC_REPLY_MALFORMED);
        EXPECT_EQ(problem, "answers another request");
        EXPECT_EQ(document.woCompare(BSON("untouched" << 1)), 0);

        // Without this, the text of the refusal above would still be there and the check for an
        // empty problem would fail.
        problem.clear();
        EXPECT_EQ(readReply(c.message, 2, document, problem), c.kind);
        EXPECT_EQ(document.woCompare(c.document), 0);
        EXPECT_TRUE(problem.empty());
    }
}

TEST(RPCMessageTest, ASequenceOfAnotherTypeIsMalformed)
{
    const bson::BSONObj result = BSON("rows" << 3);
    bson::BSONObjBuilder asInt;
    // The int32 and the double hold the right number, 2, and are refused all the same: the type of
    // the field has to match as well as its value.
    asInt.append("seq", 2);
    bson::BSONObjBuilder asDouble;
    asDouble.append("seq", 2.0);
    bson::BSONObjBuilder asText;
    asText.append("seq", "2");
    bson::BSONObjBuilder missing;
    const struct {
        const char* name;
        bson::BSONObjBuilder& builder;
    } cases[] = {{"int32", asInt}, {"double", asDouble}, {"text", asText}, {"missing", missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is added to every message, so the sequence field is the only thing that can
        // cause the refusal.
        c.builder.append("result", result);
        const bson::BSONObj message = c.builder.obj();
        bson::BSONObj document;
        std::string problem;
        EXPECT_EQ(readReply(message, 2, document, problem), net::RPC_REPLY_MALFORMED);
        EXPECT_EQ(problem, "answers another request");
        EXPECT_TRUE(document.isEmpty());
    }
}

}  // namespace
