// Algorithm parameters of an order setting (text form in fk_2029) and the int32 order-parameter fields.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "bson/bson.h"
#include "command/CAlgoPlus2Param.h"
#include "command/COrderParamExtra.h"
#include "command/COrderParamHelper2.h"
#include "command/OtherParamFields.h"

namespace qnservice {
namespace {

// Checks the algorithm parameters as text and as a document field, then the integer fields that
// static helpers read and write in the same kind of document. In the text, 'S' separates items and
// 'A' separates a name from its value, so toString, fromString, parseBson and fillBson all rest on
// one format. Parsing stores values as it goes, so a failed parse can leave the object partly
// changed, and the tables check the fields after failures too. Offsets that went through text are
// compared bit by bit, since == would take -0.0 for 0.0.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

TEST(AlgoPlus2ParamTest, DefaultsAndTheTwoValueConstructor)
{
    const CAlgoPlus2Param byDefault;
    EXPECT_EQ(5, byDefault.m_nPeriod);
    EXPECT_EQ(0.0, byDefault.m_dOffset);
    EXPECT_EQ(0, byDefault.m_nFlag);
    EXPECT_EQ("prdA5SoffA0.0SflagA0", byDefault.toString());

    // The two values are period and offset; the flag has no argument and stays 0.
    const CAlgoPlus2Param given(12, -0.25);
    EXPECT_EQ("prdA12SoffA-0.25SflagA0", given.toString());
    EXPECT_FALSE(given.isUseMA());
}

TEST(AlgoPlus2ParamTest, MovingAverageSwitchesOnlyBitZero)
{
    CAlgoPlus2Param param;
    // 0x7A is 0111 1010 in binary, with bit 0 clear, so switching on gives 0x7B and switching off
    // restores 0x7A.
    param.m_nFlag = 0x7A;  // bits above bit 0 are carried
    param.setUseMA(true);
    EXPECT_TRUE(param.isUseMA());
    EXPECT_EQ(0x7B, param.m_nFlag);
    param.setUseMA(false);
    EXPECT_FALSE(param.isUseMA());
    EXPECT_EQ(0x7A, param.m_nFlag);
    // With all bits set, clearing only bit 0 leaves -2, so the sign bit survives as well.
    param.m_nFlag = -1;
    param.setUseMA(false);
    EXPECT_EQ(-2, param.m_nFlag);
}

// Exponents are written without their "+": the order-setting text splits its tokens at "+".
TEST(AlgoPlus2ParamTest, OffsetTextIsShortestAndKeepsThePointOfWholeNumbers)
{
    // The rows 1e15 and 1e16 mark where the text changes form: the first is written out and needs
    // ".0" to keep its point, the second uses an exponent and gets none.
    const struct {
        double offset;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},          {-0.0, "-0.0"},       {5.0, "5.0"},     {-3.0, "-3.0"},
        {1.5, "1.5"},          {0.1, "0.1"},         {1e15, "1000000000000000.0"},
        {1e16, "1e16"},       {1e-7, "1e-07"},      {DBL_MAX, "1.7976931348623157e308"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        CAlgoPlus2Param param(5, c.offset);
        EXPECT_EQ(std::string("prdA5Soff") + "A" + c.text + "SflagA0", param.toString()) << c.text;

        // Starts from values that no row uses, so an offset that was not read back cannot pass by
        // accident.
        CAlgoPlus2Param back(1, 99.0);
        std::string error;
        ASSERT_TRUE(back.fromString(param.toString(), error)) << c.text << ": " << error;
        EXPECT_TRUE(sameBits(c.offset, back.m_dOffset)) << c.text;
    }
}

TEST(AlgoPlus2ParamTest, FromStringAppliesItemsInOrderAndStopsAtTheFirstBadOne)
{
    // Numbers are stored before the check that the whole value was used. "prdA1.5" therefore fails
    // but leaves period 1, and "prdA" leaves 0. An item of the wrong shape, such as "prdA1A2",
    // fails earlier and leaves the default 5.
    const struct {
        const char* text;
        bool ok;
        const char* error;
        int32_t period;
        double offset;
        int32_t flag;
    } cases[] = {
        {"prdA10SoffA1.5SflagA1", true, "", 10, 1.5, 1},
        {"flagA3SprdA7", true, "", 7, 0.0, 3},             // any order, missing items stay
        {"zzzA1", true, "", 5, 0.0, 0},                    // unknown names are skipped
        {"prdA10Sx", false, "format error", 10, 0.0, 0},   // the period was applied first
        {"", false, "format error", 5, 0.0, 0},
        {"prdA1A2", false, "format error", 5, 0.0, 0},
        {"prdA10S", false, "format error", 10, 0.0, 0},    // a trailing separator leaves an empty piece
        {"prdA1.5", false, "parse[prd] failed", 1, 0.0, 0},
        {"prdA", false, "parse[prd] failed", 0, 0.0, 0},
        {"prdA12x", false, "parse[prd] failed", 12, 0.0, 0},
        {"prdA99999999999", false, "parse[prd] failed", INT_MAX, 0.0, 0},           // saturates
        {"flagA-99999999999999999999", false, "parse[flag] failed", 5, 0.0, INT_MIN},
        {"offA2.5x", false, "parse[off] failed", 5, 2.5, 0},
        {"offA", false, "parse[off] failed", 5, 0.0, 0},
        {"offA-0.125SprdA-3", true, "", -3, -0.125, 0},
        {"offA1e999", true, "", 5, std::numeric_limits<double>::infinity(), 0},  // strtod's saturation
    };
    for (const auto& c : cases) {
        // A new object for each row makes 5, 0.0 and 0 the expected values wherever an item was
        // not reached.
        CAlgoPlus2Param param;
        std::string error;
        EXPECT_EQ(c.ok, param.fromString(c.text, error)) << c.text;
        // Checked for successful rows too, where the error text has to stay empty.
        EXPECT_EQ(c.error, error) << c.text;
        EXPECT_EQ(c.period, param.m_nPeriod) << c.text;
        EXPECT_EQ(c.offset, param.m_dOffset) << c.text;
        EXPECT_EQ(c.flag, param.m_nFlag) << c.text;
    }
}

TEST(AlgoPlus2ParamTest, AValueWithANulInsideDoesNotReadWhole)
{
    CAlgoPlus2Param param;
    std::string error;
    // The explicit length 7 keeps the NUL and the x in the string; built from the literal alone it
    // would end at the NUL and be the valid "prdA7". The number stops at the NUL with bytes left
    // over, so the parse fails although 7 is already stored.
    EXPECT_FALSE(param.fromString(std::string("prdA7\0x", 7), error));
    EXPECT_EQ("parse[prd] failed", error);
    EXPECT_EQ(7, param.m_nPeriod);
}

TEST(AlgoPlus2ParamTest, NumbersIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text behind the returned
    // pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    // A decimal-comma locale when the machine has one; the classic form must hold either way.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    CAlgoPlus2Param param(3, 2.5);
    const std::string text = param.toString();
    CAlgoPlus2Param back;
    std::string error;
    const bool parsed = back.fromString("offA0.75", error);
    // The locale is restored before the checks: a failing ASSERT leaves the test at once and would
    // otherwise pass the changed locale on to later tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ("prdA3SoffA2.5SflagA0", text) << (comma ? "decimal comma locale" : "");
    ASSERT_TRUE(parsed) << error;
    // A parser that followed a decimal-comma locale would stop at the point and read 0.
    EXPECT_EQ(0.75, back.m_dOffset);
}

bson::BSONObj documentWith(const char* key, const std::string& text)
{
    bson::BSONObjBuilder builder;
    // The leading extra field means the parameter is not the first one, so it has to be found by
    // name.
    builder.append("other", 1).append(key, text);
    return builder.obj();
}

TEST(AlgoPlus2ParamTest, ParseBsonTellsWhyItFailed)
{
    bson::BSONObjBuilder numberBuilder;
    numberBuilder.append("fk_2029", 3);
    // The out text has two roles: on success it receives the field's text, on failure the reason.
    // A missing field and an unreadable one give different reasons, and the latter carries the
    // message from fromString at its end.
    const struct {
        bson::BSONObj document;
        bool ok;
        const char* out;
        int32_t period;
    } cases[] = {
        {bson::BSONObj(), false, "parse plus2param fk_2029 failed", 5},
        {documentWith("fk_2028", "prdA9"), false, "parse plus2param fk_2029 failed", 5},
        {documentWith("fk_2029", "prdA9SoffA0.5SflagA1"), true, "prdA9SoffA0.5SflagA1", 9},
        {documentWith("fk_2029", "prdA9Sbad"), false, "parse plus2param failed format error", 9},
        {documentWith("fk_2029", "flagAx"), false, "parse plus2param failed parse[flag] failed", 5},
        // A field of another type reads as an empty text.
        {numberBuilder.obj(), false, "parse plus2param failed format error", 5},
    };
    for (const auto& c : cases) {
        CAlgoPlus2Param param;
        // No row expects this value, so every outcome has to write the out text.
        std::string out = "untouched";
        EXPECT_EQ(c.ok, param.parseBson(c.document, out)) << c.document.toString();
        EXPECT_EQ(c.out, out) << c.document.toString();
        // "prdA9Sbad" fails on its second piece, yet the period 9 from the first one remains.
        EXPECT_EQ(c.period, param.m_nPeriod) << c.document.toString();
    }
}

TEST(AlgoPlus2ParamTest, FillReplacesTheFieldAndEraseDropsIt)
{
    bson::BSONObjBuilder builder;
    // The field is put in twice on purpose. Filling must remove both copies and add one, which
    // takes the document from three fields to two; a leftover copy could be found in place of the
    // new value.
    builder.append("fk_2029", "old").append("keep", "x").append("fk_2029", "older");
    bson::BSONObj document = builder.obj();

    CAlgoPlus2Param param(8, 1.0);
    param.setUseMA(true);
    ASSERT_TRUE(param.fillBson(document));
    EXPECT_EQ(2, document.nFields());
    EXPECT_EQ("x", document["keep"].String());
    EXPECT_EQ(bson::kString, document["fk_2029"].type());
    EXPECT_EQ("prdA8SoffA1.0SflagA1", document["fk_2029"].String());

    CAlgoPlus2Param back;
    std::string out;
    ASSERT_TRUE(back.parseBson(document, out)) << out;
    EXPECT_EQ(8, back.m_nPeriod);
    EXPECT_EQ(1.0, back.m_dOffset);
    EXPECT_TRUE(back.isUseMA());

    EXPECT_TRUE(CAlgoPlus2Param::eraseBson(document));
    EXPECT_TRUE(document["fk_2029"].eoo());
    EXPECT_EQ("x", document["keep"].String());
    // The result tells whether a field was removed, so a false here is no error.
    EXPECT_FALSE(CAlgoPlus2Param::eraseBson(document));  // nothing left to drop
    EXPECT_EQ(1, document.nFields());
}

TEST(AlgoPlus2ParamTest, CopyAndMoveCarryAllThreeFields)
{
    CAlgoPlus2Param source(21, 0.5);
    // 6 sets bits 1 and 2 but not bit 0, so a copy that carried only the moving-average switch
    // would lose it.
    source.m_nFlag = 6;
    CAlgoPlus2Param copied;
    copied = source;
    EXPECT_EQ(source.toString(), copied.toString());
    CAlgoPlus2Param moved;
    moved = std::move(copied);
    // Only the target is checked after the move; nothing is assumed about what the source still
    // holds.
    EXPECT_EQ("prdA21SoffA0.5SflagA6", moved.toString());

    COrderParamExtra extra;
    EXPECT_EQ(0, extra.m_nValue1);
    EXPECT_EQ(0, extra.m_nValue2);
    extra.m_nValue1 = 4;
    extra.m_nValue2 = -9;
    COrderParamExtra other;
    other = extra;
    COrderParamExtra last;
    last = std::move(other);
    EXPECT_EQ(4, last.m_nValue1);
    EXPECT_EQ(-9, last.m_nValue2);
}

TEST(OrderParamHelper2Test, FieldsAreInt32AndReadZeroWhenAbsentOrUnreadable)
{
    const bson::BSONObj empty;
    // A missing field reads as 0, so a caller cannot tell it from a stored 0.
    EXPECT_EQ(0, COrderParamHelper2::parseMaxRunningOrderCount(empty));
    EXPECT_EQ(0, COrderParamHelper2::parseOverLimitOrderStrategy(empty));
    EXPECT_EQ(0, COrderParamHelper2::parseOrderParamSeq(empty));

    bson::BSONObj document;
    ASSERT_TRUE(COrderParamHelper2::fillMaxRunningOrderCount(document, 12));
    ASSERT_TRUE(COrderParamHelper2::fillOverLimitOrderStrategy(document, 2));
    // The stored type is checked as well as the value, because reading alone would not reveal a
    // double: the parser accepts those too.
    EXPECT_EQ(bson::kNumberInt, document["fk_2042"].type());
    EXPECT_EQ(bson::kNumberInt, document["fk_2046"].type());
    EXPECT_EQ(12, COrderParamHelper2::parseMaxRunningOrderCount(document));
    EXPECT_EQ(2, COrderParamHelper2::parseOverLimitOrderStrategy(document));

    bson::BSONObjBuilder builder;
    builder.append("fk_2042", 3.9).append("fk_2046", "7");
    const bson::BSONObj odd = builder.obj();
    EXPECT_EQ(3, COrderParamHelper2::parseMaxRunningOrderCount(odd));   // a double is truncated
    EXPECT_EQ(0, COrderParamHelper2::parseOverLimitOrderStrategy(odd));  // a text is not a number
}

TEST(OrderParamHelper2Test, TheSequenceNumberSharesTheRunningOrderField)
{
    bson::BSONObj document;
    ASSERT_TRUE(COrderParamHelper2::fillMaxRunningOrderCount(document, 12));
    // Both setters write fk_2042, so the 40 replaces the 12 and the running-order count is lost.
    // Code that needs both values cannot keep them in one document.
    ASSERT_TRUE(COrderParamHelper2::fillOrderParamSeq(document, 40));
    // One document holds one of the two values: the last one written.
    EXPECT_EQ(1, document.nFields());
    EXPECT_EQ(40, document["fk_2042"].Int());
    EXPECT_EQ(40, COrderParamHelper2::parseOrderParamSeq(document));
    EXPECT_EQ(40, COrderParamHelper2::parseMaxRunningOrderCount(document));

    // Overwriting works in the other direction too, and the lowest int32 value comes back
    // unchanged.
    ASSERT_TRUE(COrderParamHelper2::fillMaxRunningOrderCount(document, INT_MIN));
    EXPECT_EQ(INT_MIN, COrderParamHelper2::parseOrderParamSeq(document));
}

}  // namespace
}  // namespace qnservice
