// JSON text of documents of any depth: the driver's own text for ordinary documents, a bounded text with a
// marker for documents nested past the bound, and the depth test both rest on.
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bson/BsonText.h"
#include "support/DecimalCommaLocale.h"
#include "support/DeepDocument.h"

namespace {

using qnservice::test::nestedDocument;

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// An array nested `levels` levels deep inside the document: { "a" : [ [ ... [ 1 ] ... ] ] }.
bson::BSONObj nestedArray(int levels)
{
    bson::BSONArray inner = BSON_ARRAY(1);
    for (int level = 3; level <= levels; ++level) {
        inner = BSON_ARRAY(inner);
    }
    return BSON("a" << inner);
}

// Documents as the library meets them: every element type, the number forms, escapes in texts and names, and
// objects and arrays nested in each other, empty ones too.
std::vector<bson::BSONObj> ordinaryDocuments()
{
    std::vector<bson::BSONObj> documents;
    documents.push_back(bson::BSONObj());
    documents.push_back(BSON("code" << 500 << "message" << "down"));
    documents.push_back(bson::fromjson(
        "{ \"o\" : { \"$oid\" : \"5f1e2d3c4b5a697887766554\" }, \"d\" : { \"$date\" : 1704157200000 },"
        "  \"early\" : { \"$date\" : -1000 }, \"r\" : { \"$regex\" : \"a\\\\.b\", \"$options\" : \"i\" },"
        "  \"t\" : { \"$timestamp\" : { \"t\" : 1, \"i\" : 2 } }, \"b\" : { \"$binary\" : \"AQID\", \"$type\" : \"00\" },"
        "  \"mi\" : { \"$minKey\" : 1 }, \"ma\" : { \"$maxKey\" : 1 }, \"u\" : { \"$undefined\" : true },"
        "  \"l\" : { \"$numberLong\" : \"-9223372036854775808\" }, \"n\" : null, \"yes\" : true, \"no\" : false }"));
    {
        bson::BSONObjBuilder numbers;
        numbers.append("int", -2147483647 - 1);
        numbers.append("max", DBL_MAX);
        numbers.append("tiny", 4.9e-324);
        numbers.append("third", 1.0 / 3.0);
        numbers.append("negativeZero", -0.0);
        numbers.append("nan", std::numeric_limits<double>::quiet_NaN());
        numbers.append("inf", std::numeric_limits<double>::infinity());
        numbers.append("minusInf", -std::numeric_limits<double>::infinity());
        numbers.append("long", 1LL << 40);
        documents.push_back(numbers.obj());
    }
    {
        bson::BSONObjBuilder texts;
        texts.append("quote\"back\\slash/", "tab\tnew\nline\r\x01 \"q\" \\ / 汉字");
        texts.append("", "");
        texts.appendCode("code", "function () { return \"x\"; }");
        texts.appendSymbol("symbol", "sym");
        texts.appendCodeWScope("scoped", "f()", BSON("z" << BSON("q" << BSON_ARRAY(1 << 2))));
        texts.appendCodeWScope("unscoped", "g()", bson::BSONObj());
        texts.appendCodeWScope("numbers", "h(\"\\n\")", BSON("l" << 5LL << "in" << BSON("x" << 7LL)));
        documents.push_back(texts.obj());
    }
    documents.push_back(BSON("rows" << BSON_ARRAY(BSON("0" << "600000" << "1" << 10.5)
                                                  << BSON_ARRAY(1 << BSON_ARRAY(2 << 3) << bson::BSONArray())
                                                  << bson::BSONObj() << "x")
                                    << "inner" << BSON("a" << BSON("b" << BSON("c" << bson::BSONArray())))));
    documents.push_back(BSON("list" << BSON_ARRAY(bson::BSONObj() << bson::BSONArray() << 1)));
    documents.push_back(nestedDocument(bson::kMaxDocumentDepth));
    documents.push_back(nestedArray(bson::kMaxDocumentDepth));
    return documents;
}

// Risk-control templates and record texts are read with the driver's reader; a host's decimal-comma locale must
// neither change what it reads nor be changed by it.
TEST(BsonTextTest, JsonNumbersAreReadInTheClassicLocale)
{
    qnservice::test::CDecimalCommaLocale comma;
    ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
    const std::string text = R"({ "a" : 0.2, "b" : -1.5e-3, "c" : 1.7976931348623157e+308 })";
    const bson::BSONObj fromText = bson::fromjson(text);
    EXPECT_DOUBLE_EQ(0.2, fromText["a"].Double());
    EXPECT_DOUBLE_EQ(-1.5e-3, fromText["b"].Double());
    EXPECT_EQ(DBL_MAX, fromText["c"].Double());
    int length = 0;
    EXPECT_DOUBLE_EQ(0.2, bson::fromjson(text.c_str(), &length)["a"].Double());
    EXPECT_EQ(static_cast<int>(text.size()), length);
    EXPECT_STREQ(",", std::localeconv()->decimal_point) << "the thread's locale is back";
    EXPECT_ANY_THROW(bson::fromjson("{ \"a\" : 0.2, "));
    EXPECT_STREQ(",", std::localeconv()->decimal_point) << "also after a text the driver refuses";
}

TEST(BsonTextTest, OrdinaryDocumentsGiveTheDriversText)
{
    const bson::JsonStringFormat formats[] = {mongo::Strict, mongo::TenGen, mongo::JS};
    const std::vector<bson::BSONObj> documents = ordinaryDocuments();
    for (std::size_t i = 0; i < documents.size(); ++i) {
        for (const bson::JsonStringFormat format : formats) {
            SCOPED_TRACE("document " + std::to_string(i) + ", format " + std::to_string(format));
            ASSERT_TRUE(bson::documentDepthWithin(documents[i], bson::kMaxDocumentDepth));
            EXPECT_EQ(bson::jsonText(documents[i], format), documents[i].jsonString(format));
        }
    }
    EXPECT_EQ(bson::jsonText(BSON("a" << 1)), "{ \"a\" : 1 }");   // the default is the strict form
}

TEST(BsonTextTest, ValuesPastTheBoundAreMarked)
{
    const std::string marker = bson::kTruncatedJson;
    // One level past the bound and far past it: the same text, the levels within the bound written out.
    const std::string expected =
        repeated("{ \"a\" : ", bson::kMaxDocumentDepth) + marker + repeated(" }", bson::kMaxDocumentDepth);
    EXPECT_EQ(bson::jsonText(nestedDocument(bson::kMaxDocumentDepth + 1)), expected);
    EXPECT_EQ(bson::jsonText(nestedDocument(100000)), expected);

    // Only the deep value is marked: its siblings and the elements after it are written.
    const bson::BSONObj mixed = BSON("code" << 500 << "detail" << nestedDocument(100000) << "message" << "deep");
    const std::string text = bson::jsonText(mixed);
    EXPECT_EQ(text.rfind("{ \"code\" : 500, \"detail\" : { \"a\" : ", 0), 0u) << text.substr(0, 80);
    const std::string tail = "}, \"message\" : \"deep\" }";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find(marker), text.rfind(marker));

    // Arrays count as levels too; an array element past the bound has no name to write.
    const std::string arrays = bson::jsonText(nestedArray(bson::kMaxDocumentDepth + 1));
    EXPECT_EQ(arrays, "{ \"a\" : " + repeated("[ ", bson::kMaxDocumentDepth - 1) + marker +
                          repeated(" ]", bson::kMaxDocumentDepth - 1) + " }");

    // The scope of a code element is a level of its own; within the bound it is the driver's text.
    bson::BSONObjBuilder withinBuilder;
    withinBuilder.appendCodeWScope("f", "f()", nestedDocument(bson::kMaxDocumentDepth - 1));
    const bson::BSONObj within = withinBuilder.obj();
    EXPECT_EQ(bson::jsonText(within), within.jsonString());
    bson::BSONObjBuilder past;
    past.appendCodeWScope("f", "f()", nestedDocument(100000));
    EXPECT_EQ(bson::jsonText(past.obj()), "{ \"f\" : { \"$code\" : \"f()\" , \"$scope\" : { " +
                                              repeated("\"a\" : { ", bson::kMaxDocumentDepth - 2) + "\"a\" : " + marker +
                                              repeated(" }", bson::kMaxDocumentDepth - 2) + " } } }");
}

TEST(BsonTextTest, ArraysAreWrittenInOrderWhateverTheirElementNames)
{
    // The driver fills the indexes an array skips with "undefined": two billion of them for this one element.
    struct Case {
        std::vector<std::string> names;
        std::string text;
    } cases[] = {
        {{"2000000000"}, "{ \"a\" : [ 1 ] }"},
        {{"1", "0"}, "{ \"a\" : [ 1, 2 ] }"},
        {{"x", "-5", "7"}, "{ \"a\" : [ 1, 2, 3 ] }"},
    };
    for (const Case& c : cases) {
        bson::BSONObjBuilder document;
        bson::BSONObjBuilder array(document.subarrayStart("a"));
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            array.append(c.names[i], static_cast<int>(i + 1));
        }
        array.done();
        const bson::BSONObj arrayDocument = document.obj();
        EXPECT_EQ(bson::jsonText(arrayDocument), c.text);
        // The same in the scope of a code element.
        bson::BSONObjBuilder scoped;
        scoped.appendCodeWScope("f", "f()", arrayDocument);
        EXPECT_EQ(bson::jsonText(scoped.obj()), "{ \"f\" : { \"$code\" : \"f()\" , \"$scope\" : " + c.text + " } }");
    }
}

TEST(BsonTextTest, DepthCountsDocumentsArraysAndScopes)
{
    bson::BSONObjBuilder scoped;
    scoped.appendCodeWScope("f", "f()", nestedDocument(3));
    const bson::BSONObj withScope = scoped.obj();   // the document, the scope and two levels in it: 4
    struct Case {
        std::function<bson::BSONObj()> document;
        int maxDepth;
        bool within;
    } cases[] = {
        {[] { return bson::BSONObj(); }, 1, true},
        {[] { return BSON("a" << 1); }, 1, true},
        {[] { return BSON("a" << bson::BSONObj()); }, 1, false},
        {[] { return nestedDocument(64); }, 64, true},
        {[] { return nestedDocument(65); }, 64, false},
        {[] { return nestedDocument(100000); }, 64, false},
        {[] { return nestedArray(64); }, 64, true},
        {[] { return nestedArray(65); }, 64, false},
        {[=] { return withScope; }, 4, true},
        {[=] { return withScope; }, 3, false},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(bson::documentDepthWithin(cases[i].document(), cases[i].maxDepth), cases[i].within) << "case " << i;
    }
}

}  // namespace
