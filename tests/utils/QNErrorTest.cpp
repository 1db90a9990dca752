/*
 * Checks the error value that pairs a number with a message, and its reading from and writing to
 * BSON documents. Tolerant reading is covered by a table, and a round trip ties toBson to
 * bsonValueFromObj.
 */
#include <gtest/gtest.h>

#include "utils/QNError.h"

namespace {

TEST(QNErrorTest, DefaultIsSuccessAndConstructorKeepsBoth)
{
    const utils::QNError ok;
    EXPECT_EQ(0, ok.errorID());
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_EQ("", ok.errorMsg());
    const utils::QNError notIniting(300000, "not initing");
    EXPECT_EQ(300000, notIniting.errorID());
    EXPECT_EQ("not initing", notIniting.errorMsg());
    EXPECT_FALSE(notIniting.isSuccess());
}

TEST(QNErrorTest, ReadsErrorDocuments)
{
    struct Case {
        bson::BSONObj document;
        bool found;
        int id;
        const char* msg;
    };
    // The id must be numeric but need not be an int: 9000000000 is clamped to 2147483647 and 12.9
    // is cut to 12, while the text "12" counts as not found.
    const Case cases[] = {
        {BSON("ErrorID" << 200003 << "ErrorMsg" << "busy"), true, 200003, "busy"},
        {BSON("errorID" << 7 << "errorMsg" << "lower"), true, 7, "lower"},
        {BSON("ErrorID" << 9000000000LL), true, 2147483647, ""},
        {BSON("ErrorID" << 12.9 << "ErrorMsg" << 5), true, 12, ""},  // a text of another type is ignored
        {BSON("ErrorID" << "12"), false, 0, ""},
        {BSON("other" << 1), false, 0, ""},
        {bson::BSONObj(), false, 0, ""},
    };
    for (const Case& c : cases) {
        // A new object for each row, so id 0 and the empty message in the unfound rows are the
        // default state left untouched.
        utils::QNError error;
        EXPECT_EQ(c.found, error.bsonValueFromObj(c.document)) << c.document.toString();
        EXPECT_EQ(c.id, error.errorID()) << c.document.toString();
        EXPECT_EQ(c.msg, error.errorMsg()) << c.document.toString();
    }
}

TEST(QNErrorTest, RoundTripsThroughItsDocument)
{
    const utils::QNError original(40001, "拒绝");
    utils::QNError read;
    ASSERT_TRUE(read.bsonValueFromObj(original.toBson()));
    EXPECT_EQ(original, read);
    EXPECT_EQ(40001, original.toBson().getIntField(utils::QNError::kIdField));
}

}  // namespace
