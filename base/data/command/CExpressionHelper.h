#pragma once
// Condition expressions of conditional commands: tokens and operators, parsing of infix texts into postfix
// token lists, evaluation against quotes and reference data, and the infix and Chinese texts of an expression.
//
// Tokens are shared, never copied: an expression built from a variable map holds the map's token objects, and
// every operator of every parsed expression is one of the shared operator tokens. An evaluation writes the
// value it obtained into each operand token's cached value, so expressions that share operand tokens are not
// evaluated on two threads at once.
//
// Every function works iteratively in time linear in its input, so deep nesting or long chains from a user's
// text cannot exhaust the stack.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "command/CommandConditionEnums.h"
#include "record/TradeEnums.h"
#include "records/CommandConditionRecords.h"
#include "records/MarketRecords.h"

namespace qnservice {

class CExpressionEvaluateParam;

// The letters of a condition text and the tokens they stand for.
typedef std::map<char, boost::shared_ptr<CCommandConditionToken>> CCommandConditionVarMap;

// Flags of an evaluation's result.
enum EExpressionEvaluateFlag : int {
    EXPR_RESULT_INVALID = 0x1,         // the final value is invalid
    EXPR_RESULT_INVALID_OPERAND = 0x2, // an operation met an invalid operand, or an "||" had a true side: also
                                       // on a valid result ("(A>10 || B>20) && C>5" false at A 11, C 4 gives
                                       // flags 2); test EXPR_RESULT_INVALID alone for validity, never flags == 0
    EXPR_RESULT_NOT_REDUCED = 0x4,     // the list did not reduce to one value (set with bit 0)
};

class CExpressionHelper {
public:
    // ---- Tokens and operators ----
    // Lower numbers bind tighter; 2147483647 for ids outside the operators.
    static int getOperatorPriority(ECommandConditionOperator op);
    // A null market or code counts as the empty text. The time and exchange-status tokens read no price type:
    // pass static_cast<EPriceType>(-1); the time token reads no market or code either. A price token reads the
    // quote fields of getPrice below only: of another type (60, the pre-settlement price, and 11 to 14 among them)
    // it is always invalid (INFO once per type "CExpressionHelper::getPrice : price type 60 reads no quote
    // field ..."); read such a field with a field token (CMD_COND_TOKEN_FIELD, m_nFieldId 54812
    // m_dPreSettlementPrice, 54810 m_dSettlementPrice).
    static boost::shared_ptr<CCommandConditionToken> genToken(ECommandConditionTokenType type, EPriceType priceType,
                                                              const char* market, const char* code);
    // A new constant token (CMD_COND_TOKEN_CONST) of the value, field id left at its default.
    static boost::shared_ptr<CCommandConditionToken> genConstToken(double value);
    // The symbol of an operator ("==", ">=", "&&", "(" ...); "invalid" for 0 and "unknown" outside 0 to 13.
    static std::string toString(ECommandConditionOperator op);
    // The Chinese word of an operator ("等于", "大于等于", "且" ...); " " for the parentheses, 0 and ids outside 0 to 13.
    static const char* toStringCN(ECommandConditionOperator op);
    // The canonical text of one token: an operator's symbol (">", "+"), a number as written ("100.5"), a time
    // constant as a date-time, "时间" for the time, a price or volume operand as its name and instrument
    // ("最新价[SF.cu2405]", "最新量[SH.600000]"), a field operand as "fieldid[<market.code> <id>]".
    static std::string toString(const CCommandConditionToken& token);
    // Appends the canonical text of one token (what toString of the token gives) to `out`.
    static void appendTokenText(const CCommandConditionToken& token, std::string& out);
    // The shared token of an operator id 1 to 13; empty for any other id.
    static const boost::shared_ptr<CCommandConditionToken>& getOperatorToken(int op);
    // DBL_MAX, NaN and infinities.
    static bool isInvalidValue(double value);
    // "yyyy-mm-dd hh:mm:ss.mmm" of milliseconds since 1970-01-01 UTC, shown in China time (UTC+8) whatever the
    // machine's zone; the empty text outside the years 1 to 9999. The time token is worth seconds (with a
    // fraction), so its value x 1000 goes here; so do the display texts of time constants (field id 1).
    static std::string dateTimeText(double milliseconds);

    // ---- Infix texts ----
    // Texts longer than the setting "conditionTextLengthLimit" (bytes; this default for a value not above 0) are
    // refused before they are read.
    static constexpr std::size_t kDefaultTextLengthLimit = 64 * 1024;
    // The tokens of an infix text, in infix order. Tokens appended before a failure stay in the list.
    // The text: a letter (A-Z, a-z, one character each) is the token the map holds for it; a number is digits and
    // dots ("70000", "0.5"; no sign, exponent or leading dot); "(" ")"; blanks and tabs are skipped. Operators
    // by level, tightest first, each level left-associative: "*" "/"; "+" "-"; "<" "<=" ">" ">="; "=="; "&&";
    // "||". So "A || B && C" is "A || (B && C)" and "A > B == C" is "(A > B) == C". A "-" at the start or after
    // "(" is unary, read as 0 - x at the level of "+" "-". There is no "!=" and no "!": "=", "&", "|" alone,
    // "!" and any other byte are errors. Only the characters are checked: an unbalanced parenthesis ("(A > 70000"),
    // an operator without operands or two operands in a row answer true with no error; infix2postfix (and so
    // CExpressionHelperEx::genExpr) rejects them ("error format", "error token after ...").
    // No call lists the instruments or fields a condition reads: walk these tokens (or an expression's postfix
    // m_tokens) and read each operand's m_nTokenType, m_strMarket, m_strCode, m_nPriceType, m_nFieldId.
    static bool parseInfix(const std::string& text, CCommandConditionTokenList& tokens,
                           const CCommandConditionVarMap& vars, std::string& error);
    // Shunting-yard reordering; an empty token pointer ends the input. Operands are token types 2 to 11; a token
    // of any other type (0, an orderable-volume 12 or text 13 token, an unknown type such as 99), like an
    // unbalanced parenthesis or an operator without operands, fails with "error format", which names no token,
    // and logs nothing: check the map's token types. Put 12 and 13 into an expression's postfix list by hand.
    static bool infix2postfix(const CCommandConditionTokenList& infix, CCommandConditionTokenList& postfix,
                              std::string& error);

    // ---- Evaluation ----
    // The value of the expression, or the parameters' failure value; `flags` (may be null) receives the
    // EExpressionEvaluateFlag bits and `description` every step. An expression without tokens (a default
    // CCommandConditionExpression, what a host holds when genExpr answered null, or genExpr's answer to an empty
    // text) answers the failure value with flags 5 (EXPR_RESULT_INVALID | EXPR_RESULT_NOT_REDUCED), an empty
    // description and no line. An operator met
    // with fewer than two operands stacked (a hand-built list out of postfix order) answers the failure value at
    // once, `description` as it was, with only the bits gathered so far (0 when it is the first operator), so
    // EXPR_RESULT_INVALID does not tell it; DEBUG "[cmdcond] [exps] stack size < 2".
    static double evaluateExpression(const CCommandConditionExpression& expression, std::string& description,
                                     const CExpressionEvaluateParam& param, int* flags);
    // The value of one operand token and its description; DBL_MAX when it cannot be obtained. A field token's
    // "nan" (no quote or record, an id outside 54800-54899 and 55000-55099, a field not a number or left unset) is
    // said at INFO once per instrument and field: "... field token 54810 of [SF.rb2610] is invalid (flags 3): ...";
    // a price token whose quote leaves its price unset or at 0, once per instrument and price type.
    static double getValue(const CCommandConditionToken& token, std::string& description, int64_t flags,
                           const CExpressionEvaluateParam& param);
    // The quote's field of a price type, no fallback: 0 to 4 m_dAskPrice[4] to [0] (ask 5 to ask 1), 5
    // m_dLastPrice, 6 to 10 m_dBidPrice[0] to [4], 16 m_dPreClosePrice, 40 m_dUpperLimitPrice, 41
    // m_dLowerLimitPrice, 64 m_dHighPrice, 65 m_dLowPrice. DBL_MAX for an empty quote, another type (11 to 14, 60,
    // ...: INFO once per type, then DEBUG) or an unset field (DBL_MAX), and for a price not above 0.00001 ("price
    // <= 0 use Nan" into a non-null `note`).
    static double getPrice(const boost::shared_ptr<CPriceData>& price, EPriceType priceType, std::string* note);
    // The quote's volume of a price type (CPriceDataHelper::getRawVolume: the latest price reads m_nVolume, the
    // book levels their m_nBidVolume / m_nAskVolume entries), in shares on SH, SZ and BJ (lots x 10 for bonds
    // and repos, x 100 else; other markets as filed);
    // DBL_MAX for an empty quote, another type (outside 0 to 10: INFO once per type, then DEBUG) or a volume not
    // above 0 ("volume <= 0 use nan" into a non-null `note`).
    static double getVolume(const boost::shared_ptr<CPriceData>& price, EPriceType priceType, std::string* note);

    // ---- Texts of an expression ----
    // Infix text, token by token: each operand is the same Chinese name as in toStringCN ("最新价[IF.IF2403]",
    // "时间", a number), never the letters given to genExpr; every operator, "&&" and "||" too, is its symbol and
    // each operation is parenthesised: "(最新价[IF.IF2403] - 最新价[IF.IF2404])". No phrases (pull-back, cross).
    static std::string toString(const CCommandConditionExpression& expression);
    // Chinese description; `brief` leaves last-price tokens out of the phrases, which reads well only where the
    // last price is compared itself ("> 10"): arithmetic on it loses the operand ("(( - 昨收价[SH.600000]) / ..."),
    // and a condition over two instruments loses both names ("> 10 且 < 20"): show the full text for those.
    // Only "&&" and "||" are put in words ("且", "或"); comparisons and arithmetic keep their symbols (">=", "+").
    // Cross phrase: a token tagged CMD_COND_TAG_CROSS_UP (7) or _DOWN (8) in m_nFieldId opens seven postfix
    // tokens t0..t6, written "<t3>上穿<value of t4>" ("下穿"; brief drops t3 when it is the last price); the
    // other five are not examined, so "A < 70000 && A >= 70000" and "A > 70000 || A > 70000" both read
    // "最新价[SF.cu2405]上穿70000". Fewer than seven tokens from the tagged one (a tagged "A > 70000") give ""
    // with INFO "[cmdcond] [exps] token size error". The phrase is text only: evaluateExpression reads no tag.
    // A highest- or lowest-price token (CMD_COND_TOKEN_HIGHEST_PRICE, _LOWEST_PRICE) without a tag opens the nine
    // tokens of a break-out phrase ("最新价[..]向上突破 X 回撤 Y"): a plain "H > 71000" has too few and gives ""
    // with the same INFO line; toString writes it.
    static std::string toStringCN(const CCommandConditionExpression& expression, bool brief);
};

}  // namespace qnservice
