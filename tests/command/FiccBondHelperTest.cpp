// FICC bond quotes and cash-transaction parameters: identifier filling; FICC bond order validation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/CFiccBondHelper.h"

namespace qnservice {
namespace {

// The declare number leads when it is set: it overwrites the reference and fills an empty quote
// id, but a quote id already present survives. Without a declare number the quote id spreads to
// the other two, and only when both are empty does the reference supply all three.
TEST(FiccBondHelper, QuoteIdentifiersAreFilledFromTheOneSet)
{
    struct Case {
        const char* quoteId;
        const char* declareNo;
        const char* referenceId;
        const char* quoteAfter;
        const char* declareAfter;
        const char* referenceAfter;
    };
    // The row Q/D/R ends as Q, D, D: the quote id is kept while the reference R is lost. With Q
    // and R alone, R is lost as well and all three become Q.
    const std::vector<Case> cases = {
        {"", "D", "", "D", "D", "D"},
        {"Q", "D", "R", "Q", "D", "D"},
        {"", "D", "R", "D", "D", "D"},
        {"Q", "", "", "Q", "Q", "Q"},
        {"Q", "", "R", "Q", "Q", "Q"},
        {"", "", "R", "R", "R", "R"},
        {"", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quoteId) + "/" + c.declareNo + "/" + c.referenceId);
        CBondDeclareQuoteInfo quote;
        quote.m_strQuoteID = c.quoteId;
        quote.m_strDeclareNo = c.declareNo;
        quote.m_strReferenceID = c.referenceId;
        // An unrelated field is set so the check below can show that filling leaves it alone.
        quote.m_strInstrumentID = "190006";
        CFiccBondHelper::fixQuoteInfo(quote);
        EXPECT_EQ(c.quoteAfter, quote.m_strQuoteID);
        EXPECT_EQ(c.declareAfter, quote.m_strDeclareNo);
        EXPECT_EQ(c.referenceAfter, quote.m_strReferenceID);
        EXPECT_EQ("190006", quote.m_strInstrumentID);
    }
}

// Unlike the quote version, a set declare number here replaces the quote id even when that isn't
// empty, so Q/D becomes D/D. The quote id counts only when the declare number is empty.
TEST(FiccBondHelper, ExtraParamIdentifiersAreMadeEqual)
{
    struct Case {
        const char* quoteId;
        const char* declareNo;
        const char* quoteAfter;
        const char* declareAfter;
    };
    const std::vector<Case> cases = {
        {"Q", "D", "D", "D"},
        {"", "D", "D", "D"},
        {"Q", "", "Q", "Q"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quoteId) + "/" + c.declareNo);
        CTransactionInCashExtraParam param;
        param.m_strQuoteID = c.quoteId;
        param.m_strDeclareNo = c.declareNo;
        CFiccBondHelper::fixExtraParam(param);
        EXPECT_EQ(c.quoteAfter, param.m_strQuoteID);
        EXPECT_EQ(c.declareAfter, param.m_strDeclareNo);
    }
}

// Three things decide the result: the operation type, a volume above 0, and, for types 1134 to
// 1137, the market under strict checking.
TEST(FiccBondHelper, ValidationByOperationType)
{
    const char* const negotiated = "协商成交: 上海请使用协商申报买入/卖出";
    struct Case {
        int operationType;
        const char* market;
        int64_t volume;
        bool strict;
        bool valid;
        const char* message;  // nullptr: the error text stays as it was
    };
    // Several rows sit on the edges of the accepted types: 1126, 1153, 1163 and 1172 pass, while
    // 1125, 1154, 1162 and 1173 fail. Type 1134 in SH fails only when strict, and 1135 in SZ
    // passes even then. The market refusal is the one failure that writes a message.
    const std::vector<Case> cases = {
        {1126, "SH", 10, true, true, nullptr},
        {1133, "SZ", 1, false, true, nullptr},
        {1138, "SH", 10, true, true, nullptr},
        {1153, "SH", 10, false, true, nullptr},
        {1163, "SZ", 10, false, true, nullptr},
        {1172, "SZ", 10, true, true, nullptr},
        {1126, "SH", 0, false, false, nullptr},
        {1172, "SZ", -5, false, false, nullptr},
        {1134, "SH", 10, true, false, negotiated},
        {1137, "SHFI", 10, true, false, negotiated},
        {1134, "SH", 10, false, true, nullptr},
        {1135, "SZ", 10, true, true, nullptr},
        {1136, "SZ", 0, true, false, nullptr},
        {1154, "SZ", 10, false, false, nullptr},
        {1162, "SZ", 10, false, false, nullptr},
        {1125, "SZ", 10, false, false, nullptr},
        {1173, "SZ", 10, false, false, nullptr},
        {1045, "SH", 10, false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.operationType) + " " + c.market + (c.strict ? " strict" : ""));
        CCodeOrderParam param;
        param.m_nOperationType = c.operationType;
        param.m_instrument.m_strExchangeID = c.market;
        param.m_nVolume = c.volume;
        // The preset text shows whether the helper wrote to the error at all; a refusal for volume
        // or type must leave it as it is.
        std::string error = "before";
        EXPECT_EQ(c.valid, CFiccBondHelper::isValid(param, error, c.strict));
        EXPECT_EQ(c.message ? std::string(c.message) : std::string("before"), error);
    }
}

}  // namespace
}  // namespace qnservice
