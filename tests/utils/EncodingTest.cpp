#include <string>

#include <gtest/gtest.h>

#include "support/DecimalCommaLocale.h"
#include "utils/Encoding.h"

namespace {

const std::string kUtf8 = "上海交易所ABC";
// The literal is split before ABC because those letters are hex digits and would be taken into the
// \xF9 escape.
const std::string kGbk = "\xC9\xCF\xBA\xA3\xBD\xBB\xD2\xD7\xCB\xF9" "ABC";

// A record's text read back under a host's decimal-comma locale keeps its fractions instead of becoming empty.
TEST(EncodingTest, JsonTextIsReadInTheClassicLocale)
{
    qnservice::test::CDecimalCommaLocale comma;
    // Without the locale the test could not show anything, so it fails here and does not pass by
    // accident.
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    const bson::BSONObj document = utils::utf8StringToBsonEx(R"({"price": 10.25, "name": "上海"})");
    ASSERT_TRUE(document.hasField("price"));
    EXPECT_DOUBLE_EQ(10.25, document["price"].Double());
    EXPECT_EQ("上海", document["name"].String());
}

TEST(EncodingTest, GbkAndUtf8RoundTrip)
{
    // The converters rewrite their argument, so a copy is used; the same string then travels to
    // GBK and back.
    std::string text = kUtf8;
    EXPECT_EQ(0, utils::safeUtf82Gbk(text));
    EXPECT_EQ(kGbk, text);
    EXPECT_TRUE(utils::isGBKCode(text));
    EXPECT_EQ(0, utils::safeGbk2Utf8(text));
    EXPECT_EQ(kUtf8, text);
    EXPECT_FALSE(utils::isGBKCode(text));
    EXPECT_EQ(kGbk, utils::utf8ToGbk(kUtf8));
    EXPECT_EQ(kUtf8, utils::gbkToUtf8(kGbk));
    // Bytes that are plain ASCII do not count as GBK, although they are the same in both
    // encodings.
    EXPECT_FALSE(utils::isGBKCode("plain ascii"));
}

TEST(EncodingTest, TextsThatDoNotConvertStayUnchanged)
{
    std::string notUtf8 = kGbk;  // GBK bytes are no UTF-8
    EXPECT_EQ(-1, utils::safeUtf82Gbk(notUtf8));
    EXPECT_EQ(kGbk, notUtf8);
    std::string noGbkForm = "ok \xF0\x9F\x98\x80";  // an emoji has no GBK code
    EXPECT_EQ(-1, utils::safeUtf82Gbk(noGbkForm));
    EXPECT_EQ("ok \xF0\x9F\x98\x80", noGbkForm);
    std::string cutGbk = "\xC9\xCF\xBA";  // second character cut in half
    EXPECT_FALSE(utils::isGBKCode(cutGbk));
    EXPECT_EQ(-1, utils::safeGbk2Utf8(cutGbk));
    EXPECT_EQ("\xC9\xCF\xBA", cutGbk);
    std::string empty;
    EXPECT_EQ(0, utils::safeUtf82Gbk(empty));
    EXPECT_EQ("", empty);
}

TEST(EncodingTest, UnicodeEscapesBecomeGbk)
{
    // Hex digits may be in either case. A surrogate pair, a lone surrogate and escapes with fewer
    // than four digits are left as written.
    std::string text = "\\u4e0a\\u6D77-x\\u0041 \\uD83D\\uDE00 \\uDE00 \\u12 \\u";
    utils::safeUFormatToString(text);
    EXPECT_EQ("\xC9\xCF\xBA\xA3-xA \\uD83D\\uDE00 \\uDE00 \\u12 \\u", text);
}

TEST(EncodingTest, JsonToDocument)
{
    const bson::BSONObj document = utils::utf8StringToBsonEx(R"({"name": "上海", "n": 3})");
    EXPECT_EQ("上海", std::string(document.getStringField("name")));
    EXPECT_EQ(3, document.getIntField("n"));
    // Broken or empty JSON gives an empty document and no exception.
    EXPECT_TRUE(utils::utf8StringToBsonEx("{broken").isEmpty());
    EXPECT_TRUE(utils::utf8StringToBsonEx("").isEmpty());
}

}  // namespace
