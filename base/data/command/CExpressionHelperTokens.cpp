// Tokens, operators and the canonical text of one token.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>

#include <fmt/format.h>

#include "command/CCmdCondEnumsDataHelper.h"
#include "command/CEnumsDataHelper.h"
#include "command/CExpressionHelper.h"
#include "helper/DataHelper.h"
#include "utils/DateTime.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// One slot per operator value from 0 up to the right parenthesis. An operator added above it must
// raise this count and bring a row in the table, since a slot without a row would have a null name
// and priority 0.
const int kOperatorCount = CMD_COND_OP_RIGHT_PAREN + 1;

struct COperatorInfo {
    const char* chinese;
    int priority;
};

// Indexed by the operator's value, so the rows must keep the order of the enum. A smaller priority
// goes with tighter binding, as in C: multiply 200, add 300, greater 400, equal 500, and 600, or
// 700.
const COperatorInfo kOperators[kOperatorCount] = {
    {" ", INT_MAX}, {"等于", 500}, {"大于", 400}, {"大于等于", 400}, {"小于", 400},   {"小于等于", 400}, {"加", 300},
    {"减", 300},    {"乘以", 200}, {"除以", 200}, {"且", 600},       {"或", 700},     {" ", 10000},      {" ", 100},
};

// Built once, under the runtime's thread-safe initialisation of statics, and only read afterwards.
const std::map<int, boost::shared_ptr<CCommandConditionToken>>& operatorTokens()
{
    static const std::map<int, boost::shared_ptr<CCommandConditionToken>> s_tokens = [] {
        std::map<int, boost::shared_ptr<CCommandConditionToken>> tokens;
        // Starts at the equal operator, so values below it get no token and getOperatorToken
        // answers them with an empty pointer.
        for (int op = CMD_COND_OP_EQUAL; op < kOperatorCount; ++op) {
            boost::shared_ptr<CCommandConditionToken> token(new CCommandConditionToken);
            token->m_nTokenType = CMD_COND_TOKEN_OPERATOR;
            token->m_nOperator = op;
            tokens.emplace(op, token);
        }
        return tokens;
    }();
    return s_tokens;
}

const char* const kUnknownTokenText = "未知";

// Seconds of 0001-01-01 and of 10000-01-01, UTC.
const double kFirstSecond = -62135596800.0;
const double kEndSecond = 253402300800.0;

// Appends the form name[key] behind whatever `out` already holds, with the key built from the
// token's market and code.
void appendKeyed(std::string& out, const char* name, const CCommandConditionToken& token)
{
    out += name;
    out += '[';
    out += utils::kpStockKey(token.m_strMarket, token.m_strCode);
    out += ']';
}

}  // namespace

int CExpressionHelper::getOperatorPriority(ECommandConditionOperator op)
{
    // The range test keeps a value cast from an arbitrary int from indexing outside the table;
    // such a value gets the priority of row 0.
    return op >= 0 && op < kOperatorCount ? kOperators[op].priority : INT_MAX;
}

boost::shared_ptr<CCommandConditionToken> CExpressionHelper::genToken(ECommandConditionTokenType type,
                                                                      EPriceType priceType, const char* market,
                                                                      const char* code)
{
    boost::shared_ptr<CCommandConditionToken> token(new CCommandConditionToken);
    token->m_nTokenType = type;
    token->m_nPriceType = priceType;
    // A std::string must not be built from a null pointer, so a null market or code becomes empty
    // text.
    token->m_strMarket = market != nullptr ? market : "";
    token->m_strCode = code != nullptr ? code : "";
    return token;
}

// Leaves m_nFieldId as constructed. appendTokenText chooses the format of a constant by that
// field, so a time, plain number or exchange status constant needs it set afterwards.
boost::shared_ptr<CCommandConditionToken> CExpressionHelper::genConstToken(double value)
{
    boost::shared_ptr<CCommandConditionToken> token(new CCommandConditionToken);
    token->m_nTokenType = CMD_COND_TOKEN_CONST;
    token->m_dValue = value;
    return token;
}

std::string CExpressionHelper::toString(ECommandConditionOperator op)
{
    return CCmdCondEnumsDataHelper::operatorSymbol(op);
}

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* CExpressionHelper::toStringCN(ECommandConditionOperator op)
{
    return op >= 0 && op < kOperatorCount ? kOperators[op].chinese : " ";
}

// Hands out the shared token itself, not a copy: a change made through the pointer would show in
// every later use of that operator.
const boost::shared_ptr<CCommandConditionToken>& CExpressionHelper::getOperatorToken(int op)
{
    // Static, because the function returns a reference and needs an empty pointer that outlives
    // the call.
    static const boost::shared_ptr<CCommandConditionToken> s_none;
    const auto& tokens = operatorTokens();
    const auto it = tokens.find(op);
    return it == tokens.end() ? s_none : it->second;
}

// DBL_MAX marks a missing value. It is finite, so isfinite alone would let it through; infinities
// and NaN count as invalid too.
bool CExpressionHelper::isInvalidValue(double value) { return value == DBL_MAX || !std::isfinite(value); }

std::string CExpressionHelper::dateTimeText(double milliseconds)
{
    // NaN has to be caught here: both comparisons of the range test below are false for it, and
    // converting it to an integer is undefined.
    if (!std::isfinite(milliseconds)) {
        return std::string();
    }
    const double seconds = std::floor(milliseconds / 1000.0);
    // The upper bound is exclusive, which keeps the year at four digits. The test also keeps the
    // conversion to long long below within range.
    if (seconds < kFirstSecond || seconds >= kEndSecond) {
        return std::string();
    }
    const long long wholeMilliseconds = static_cast<long long>(std::trunc(milliseconds));
    long long wholeSeconds = wholeMilliseconds / 1000;
    long long rest = wholeMilliseconds % 1000;
    // Division truncates toward zero: -1500 gives second -1 and rest -500, which become second -2
    // and 500 milliseconds.
    if (rest < 0) {  // before 1970: the milliseconds count forward from the second before
        rest += 1000;
        --wholeSeconds;
    }
    int date = 0;
    int time = 0;
    utils::d8_secondToDateTime(wholeSeconds, date, time);
    char buffer[64];
    // The date is packed as yyyymmdd and the time as hhmmss: 20240315 and 93005 print as
    // 2024-03-15 09:30:05, followed by the milliseconds.
    const int written = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", date / 10000,
                                      date / 100 % 100, date % 100, time / 10000, time / 100 % 100, time % 100,
                                      static_cast<int>(rest));
    return std::string(buffer, written > 0 ? static_cast<std::size_t>(written) : 0);
}

// Appends without clearing `out`, so the texts of several tokens can be gathered in one string.
// The token type picks the form; for a constant, the field id picks the number format.
void CExpressionHelper::appendTokenText(const CCommandConditionToken& token, std::string& out)
{
    switch (token.m_nTokenType) {
    case CMD_COND_TOKEN_OPERATOR:
        out += CCmdCondEnumsDataHelper::operatorSymbol(token.m_nOperator);
        break;
    case CMD_COND_TOKEN_CONST:
        switch (token.m_nFieldId) {
        case CMD_COND_CONST_TIME:
            // The constant holds seconds while dateTimeText takes milliseconds. A time out of
            // range adds nothing.
            out += dateTimeText(token.m_dValue * 1000.0);
            break;
        case CMD_COND_CONST_NUMBER:
            out += utils::formatDoubleNumber(token.m_dValue, 0x10002);
            break;
        case CMD_COND_CONST_EXCHANGE_STATUS: {
            // The cast below cuts off the fraction, so the added half rounds a status of 0 or more
            // to the nearest one: 2.9999 becomes 3.4999 and then 3.
            const double rounded = token.m_dValue + 0.5;
            // A status outside the int range has no name; converting it would be undefined.
            if (std::isfinite(rounded) && rounded > static_cast<double>(INT_MIN) - 1.0 &&
                rounded < static_cast<double>(INT_MAX) + 1.0) {
                out += CCmdCondEnumsDataHelper::exchangeStatusToString(
                    static_cast<EExchangeStatus>(static_cast<int>(rounded)));
            }
            break;
        }
        default:
            DataHelper::appendPrice(token.m_dValue, 9, 0, out);
            break;
        }
        break;
    case CMD_COND_TOKEN_TIME:
        out += "时间";
        break;
    case CMD_COND_TOKEN_PRICE:
        appendKeyed(out, CEnumsDataHelper::priceTypeName(token.m_nPriceType), token);
        break;
    case CMD_COND_TOKEN_VOLUME:
        appendKeyed(out, CEnumsDataHelper::volumeName(token.m_nPriceType), token);
        break;
    case CMD_COND_TOKEN_FLOAT_SHARES:
        appendKeyed(out, "流通盘", token);
        break;
    case CMD_COND_TOKEN_FIELD:
        // The field id stands inside the brackets, so two fields of one instrument get different
        // texts.
        fmt::format_to(std::back_inserter(out), "fieldid[{} {}]", utils::kpStockKey(token.m_strMarket, token.m_strCode),
                       token.m_nFieldId);
        break;
    case CMD_COND_TOKEN_EXCHANGE_STATUS:
    // Both status types give the same text, so the type cannot be told back from it.
    case CMD_COND_TOKEN_PARAM_STATUS:
        appendKeyed(out, "市场状态", token);
        break;
    case CMD_COND_TOKEN_HIGHEST_PRICE:
        appendKeyed(out, "最高价", token);
        break;
    case CMD_COND_TOKEN_LOWEST_PRICE:
        appendKeyed(out, "最低价", token);
        break;
    case CMD_COND_TOKEN_ORDERABLE_VOLUME:
        // Market and code are written apart here instead of as one stock key, followed by the
        // field id and the extra parameter.
        fmt::format_to(std::back_inserter(out), "可下单量[{} {} {} {}]", token.m_strMarket, token.m_strCode,
                       token.m_nFieldId, token.m_strParam);
        break;
    case CMD_COND_TOKEN_TEXT:
        // A text token carries its text in m_strCode, which is copied as it stands, without name
        // or brackets.
        out += token.m_strCode;
        break;
    default:
        // An unlisted type still leaves a visible mark in the text.
        out += kUnknownTokenText;
        break;
    }
}

std::string CExpressionHelper::toString(const CCommandConditionToken& token)
{
    std::string text;
    appendTokenText(token, text);
    return text;
}

}  // namespace qnservice
