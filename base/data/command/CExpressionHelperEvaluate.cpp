// Evaluation of postfix expressions with a description of every step.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <fmt/compile.h>
#include <fmt/format.h>

#include "command/CCmdCondEnumsDataHelper.h"
#include "command/CEnumsDataHelper.h"
#include "command/CExpressionEvaluateParam.h"
#include "command/CExpressionHelper.h"
#include "helper/DataHelper.h"
#include "record/CPriceDataHelper.h"
#include "record/ClassicNumberText.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

const int kQuoteFieldFirst = 54800;
const int kQuoteFieldLast = 54899;
const int kInstrumentFieldFirst = 55000;
const int kInstrumentFieldLast = 55099;

// Room reserved for the steps per token of the expression: most steps fit, so the text is seldom moved.
const std::size_t kStepBytesPerToken = 32;

std::string keyOf(const CCommandConditionToken& token) { return utils::kpStockKey(token.m_strMarket, token.m_strCode); }

// Descriptions are written on every evaluation: their formats are compiled, not parsed at each call.
#define APPENDF(out, format, ...) fmt::format_to(std::back_inserter(out), FMT_COMPILE(format), __VA_ARGS__)

// "name[market.code", the opening of a quote operand's text.
void appendNamedKey(std::string& out, const char* name, const CCommandConditionToken& token)
{
    out += name;
    out += '[';
    out += token.m_strMarket;
    out += '.';
    out += token.m_strCode;
}

// A numeric field of a record by field id; DBL_MAX for a missing or non-numeric field.
double fieldValue(const IData& record, int fieldId)
{
    const CFieldDes* des = record.getFieldDes(fieldId);
    if (des == nullptr) {
        return DBL_MAX;
    }
    switch (des->m_eType) {
    case FIELD_TYPE_BOOL: return record.getBool(fieldId) ? 1.0 : 0.0;
    case FIELD_TYPE_INT: return static_cast<double>(record.getInt(fieldId));
    case FIELD_TYPE_INT64: return static_cast<double>(record.getLong(fieldId));
    case FIELD_TYPE_DOUBLE: return record.getDouble(fieldId);
    default: return DBL_MAX;
    }
}

bool isTrue(double value, double tolerance) { return std::fabs(value) > tolerance; }

double operate(int op, double l, double r, double t, int& flags)
{
    const bool lValid = !CExpressionHelper::isInvalidValue(l);
    const bool rValid = !CExpressionHelper::isInvalidValue(r);
    if (op == CMD_COND_OP_OR && ((lValid && isTrue(l, t)) || (rValid && isTrue(r, t)))) {
        flags |= EXPR_RESULT_INVALID_OPERAND;
        return 1.0;
    }
    if (!lValid || !rValid) {
        flags |= EXPR_RESULT_INVALID_OPERAND;
        return DBL_MAX;
    }
    switch (op) {
    case CMD_COND_OP_EQUAL: return std::fabs(l - r) < t ? 1.0 : 0.0;
    case CMD_COND_OP_GREATER: return l - r > t ? 1.0 : 0.0;
    case CMD_COND_OP_GREATER_EQUAL: return r - l <= t ? 1.0 : 0.0;
    case CMD_COND_OP_LESS: return r - l > t ? 1.0 : 0.0;
    case CMD_COND_OP_LESS_EQUAL: return l - r <= t ? 1.0 : 0.0;
    case CMD_COND_OP_ADD: return l + r;
    case CMD_COND_OP_SUB: return l - r;
    case CMD_COND_OP_MUL: return l * r;
    case CMD_COND_OP_DIV: return l / r;  // a zero divisor gives a non-finite value, found invalid later
    case CMD_COND_OP_AND: return isTrue(l, t) && isTrue(r, t) ? 1.0 : 0.0;
    case CMD_COND_OP_OR: return isTrue(l, t) || isTrue(r, t) ? 1.0 : 0.0;
    default: return l;
    }
}

// The value of one operand, its description appended to `out`; `described` false when the token's kind has
// no value and so no description.
double appendValue(const CCommandConditionToken& token, std::string& out, int64_t flags,
                   const CExpressionEvaluateParam& param, bool& described)
{
    described = true;
    double hooked = DBL_MAX;
    if (param.getHookValue(token, &hooked)) {
        CExpressionHelper::appendTokenText(token, out);
        APPENDF(out, " [h|{}]", hooked);
        return hooked;
    }
    const int type = token.m_nTokenType;
    if (type == CMD_COND_TOKEN_PRICE && param.hasOption(EXPR_EVAL_CACHED_PRICE)) {
        CExpressionHelper::appendTokenText(token, out);
        APPENDF(out, " [s|{}]", token.m_dCachedValue);
        return token.m_dCachedValue;
    }
    const int64_t adaptorFlags = param.hasOption(EXPR_EVAL_PRICE_CHECK_FLAG) ? (flags | 8) : flags;
    IExpressionEvaluateAdaptor* adaptor = param.getAdaptor();
    if (adaptor == nullptr && type >= CMD_COND_TOKEN_PRICE && type <= CMD_COND_TOKEN_ORDERABLE_VOLUME) {
        CExpressionHelper::appendTokenText(token, out);
        out += " adaptor is null";
        return DBL_MAX;
    }
    switch (type) {
    case CMD_COND_TOKEN_CONST:
        CExpressionHelper::appendTokenText(token, out);
        return token.m_dValue;
    case CMD_COND_TOKEN_TIME: {
        const double now = utils::getTime();
        out += "时间[";
        out += CExpressionHelper::dateTimeText(std::trunc(now * 1000.0));
        out += ']';
        return now;
    }
    case CMD_COND_TOKEN_PRICE:
    case CMD_COND_TOKEN_VOLUME: {
        const bool price = type == CMD_COND_TOKEN_PRICE;
        const char* name = price ? CEnumsDataHelper::priceTypeName(token.m_nPriceType)
                                 : CEnumsDataHelper::volumeName(token.m_nPriceType);
        const boost::shared_ptr<CPriceData> record = param.getPrice(token.m_strMarket, token.m_strCode);
        std::string note;
        if (!record || !adaptor->checkPriceData(record, adaptorFlags, &note)) {
            appendNamedKey(out, name, token);
            out += " nan ";
            out += note;
            out += ']';
            return DBL_MAX;
        }
        std::string note2;
        const EPriceType priceType = static_cast<EPriceType>(token.m_nPriceType);
        const double value = price ? CExpressionHelper::getPrice(record, priceType, &note2)
                                   : CExpressionHelper::getVolume(record, priceType, &note2);
        appendNamedKey(out, name, token);
        out += ' ';
        appendClassicShortest(value, out);
        out += '(';
        out += note2;
        out += ")]";
        return value;
    }
    case CMD_COND_TOKEN_FLOAT_SHARES: {
        const boost::shared_ptr<IData> record = adaptor->getInstrumentData(token.m_strMarket, token.m_strCode);
        const CInstrumentDetail* instrument = dynamic_cast<const CInstrumentDetail*>(record.get());
        if (instrument == nullptr) {
            APPENDF(out, "流通盘[{} nan]", keyOf(token));
            return DBL_MAX;
        }
        APPENDF(out, "流通盘[{} {}]", keyOf(token), instrument->FloatVolumn);
        return instrument->FloatVolumn;
    }
    case CMD_COND_TOKEN_FIELD: {
        double value = DBL_MAX;
        const int fieldId = token.m_nFieldId;
        if (fieldId >= kQuoteFieldFirst && fieldId <= kQuoteFieldLast) {
            const boost::shared_ptr<CPriceData> record = param.getPrice(token.m_strMarket, token.m_strCode);
            std::string note;
            if (record && adaptor->checkPriceData(record, adaptorFlags, &note)) {
                value = fieldValue(*record, fieldId);
            }
        } else if (fieldId >= kInstrumentFieldFirst && fieldId <= kInstrumentFieldLast) {
            const boost::shared_ptr<IData> record = adaptor->getInstrumentData(token.m_strMarket, token.m_strCode);
            if (record) {
                value = fieldValue(*record, fieldId);
            }
        }
        if (value == DBL_MAX) {
            APPENDF(out, "fieldid[{} {} nan]", keyOf(token), fieldId);
        } else {
            APPENDF(out, "fieldid[{} {} {}]", keyOf(token), fieldId, value);
        }
        return value;
    }
    case CMD_COND_TOKEN_EXCHANGE_STATUS: {
        int status = -1;
        adaptor->queryExchangeStatus(token.m_strMarket, token.m_strCode, &status);
        APPENDF(out, "exs[{} {}]", keyOf(token), status);
        return status;
    }
    case CMD_COND_TOKEN_PARAM_STATUS: {
        const int status = adaptor->isExchangeStatusOf(token.m_strMarket, token.m_strCode, param.getKey())
                               ? static_cast<int>(param.getExchangeStatus())
                               : -1;
        APPENDF(out, "exstg[{} {} {}]", token.m_strMarket, token.m_strCode, status);
        return status;
    }
    case CMD_COND_TOKEN_HIGHEST_PRICE:
    case CMD_COND_TOKEN_LOWEST_PRICE: {
        const CExpressionEvaluateParam::HighLowFunc& func = param.getHighLowFunc();
        const double value = func.empty() ? DBL_MAX : func(token);
        APPENDF(out, "{}[{} {} {}]", type == CMD_COND_TOKEN_HIGHEST_PRICE ? "最高价" : "最低价", token.m_strMarket,
                token.m_strCode, value);
        return value;
    }
    case CMD_COND_TOKEN_ORDERABLE_VOLUME: {
        std::string note;
        const double value = adaptor->getOrderableVolume(token.m_strMarket, token.m_strCode, token.m_strParam,
                                                         token.m_nFieldId, token.m_nPriceType, &note);
        APPENDF(out, "可下单量[{} {} {} {} {} {}]", token.m_strMarket, token.m_strCode, token.m_nFieldId,
                token.m_strParam, value, note);
        return value;
    }
    default:
        described = false;
        return DBL_MAX;
    }
}

// An entry of the operand stack: an operand token of the expression, or the result of an operation. Results
// carry their value, and their text stays where the steps wrote it; they become token records only when a hook
// for constants must see them.
struct COperand {
    CCommandConditionToken* token = nullptr;
    double value = DBL_MAX;
    std::size_t textPos = 0;
    std::size_t textSize = 0;
};

// The steps grow only at their end, so a result's text is copied from its place without a temporary; the room
// is made first so that the copy never reads from a buffer being replaced.
void appendOwnText(std::string& steps, std::size_t pos, std::size_t size)
{
    if (steps.capacity() - steps.size() < size) {
        steps.reserve(std::max(steps.size() + size, 2 * steps.capacity()));
    }
    steps.append(steps.data() + pos, size);
}

}  // namespace

double CExpressionHelper::getValue(const CCommandConditionToken& token, std::string& description, int64_t flags,
                                   const CExpressionEvaluateParam& param)
{
    std::string text;
    bool described = false;
    const double value = appendValue(token, text, flags, param, described);
    if (described) {
        description.swap(text);
    }
    return value;
}

double CExpressionHelper::evaluateExpression(const CCommandConditionExpression& expression,
                                             std::string& description, const CExpressionEvaluateParam& param,
                                             int* flags)
{
    int result = 0;
    if (flags != nullptr) {
        *flags = 0;
    }
    // The copy keeps the tokens alive should a hook change the expression meanwhile.
    const CCommandConditionTokenList tokens = expression.m_tokens;
    const int64_t lookupFlags = expression.m_nFlags;
    const bool hookedConstants = param.hasHookFunc(CMD_COND_TOKEN_CONST);

    // Short expressions keep their operands on the stack of the thread.
    boost::container::small_vector<COperand, 16> stack;
    stack.reserve(tokens.size());
    std::vector<boost::shared_ptr<CCommandConditionToken>> results;  // result tokens a hook may see
    // Every step is "( left symbol right ) = result ,", the steps joined with blanks: one text written in place.
    std::string steps;
    steps.reserve(kStepBytesPerToken * tokens.size());

    // The value of a popped operand and its text appended to the steps; operand tokens keep the value as their
    // cached value.
    auto valueOf = [&](const COperand& operand) -> double {
        if (operand.token == nullptr) {
            appendOwnText(steps, operand.textPos, operand.textSize);
            return operand.value;
        }
        bool described = false;
        const double value = appendValue(*operand.token, steps, lookupFlags, param, described);
        operand.token->m_dCachedValue = value;
        return value;
    };

    for (const boost::shared_ptr<CCommandConditionToken>& pointer : tokens) {
        if (!pointer) {
            break;  // an empty pointer ends the list
        }
        const CCommandConditionToken& token = *pointer;
        if (token.m_nTokenType != CMD_COND_TOKEN_OPERATOR) {
            COperand operand;
            operand.token = pointer.get();
            stack.push_back(operand);
            continue;
        }
        if (stack.size() < 2) {
            QN_LOG_FMT(QN_LOG_DEBUG, "[cmdcond] [exps] stack size < 2");
            if (flags != nullptr) {
                *flags = result;
            }
            return param.getFailValue();
        }
        const double tolerance = token.m_dValue == DBL_MAX ? param.getTick() : token.m_dValue;
        if (!steps.empty()) {
            steps += ' ';
        }
        steps += "( ";
        // The right operand is looked up first: its text is written first, then moved behind the left one.
        const std::size_t rightPos = steps.size();
        const double r = valueOf(stack.back());
        stack.pop_back();
        const std::size_t leftPos = steps.size();
        const double l = valueOf(stack.back());
        stack.pop_back();
        steps += ' ';
        steps += CCmdCondEnumsDataHelper::operatorSymbol(token.m_nOperator);
        steps += ' ';
        std::rotate(steps.begin() + static_cast<std::ptrdiff_t>(rightPos),
                    steps.begin() + static_cast<std::ptrdiff_t>(leftPos), steps.end());
        steps += " ) = ";

        COperand operand;
        operand.value = operate(token.m_nOperator, l, r, tolerance, result);
        operand.textPos = steps.size();
        DataHelper::appendPrice(operand.value, 9, 0, steps);
        operand.textSize = steps.size() - operand.textPos;
        steps += " ,";
        if (hookedConstants) {
            results.push_back(genConstToken(operand.value));
            results.back()->m_dCachedValue = operand.value;
            operand.token = results.back().get();
        }
        stack.push_back(operand);
    }
    description.swap(steps);

    if (stack.size() != 1) {
        result |= EXPR_RESULT_INVALID | EXPR_RESULT_NOT_REDUCED;
        if (flags != nullptr) {
            *flags = result;
        }
        return param.getFailValue();
    }
    // A result's text is already part of the description, which is not empty then.
    const COperand& last = stack.back();
    double value = last.value;
    if (last.token != nullptr) {
        std::string lastText;
        bool described = false;
        value = appendValue(*last.token, lastText, lookupFlags, param, described);
        last.token->m_dCachedValue = value;
        if (description.empty()) {
            description.swap(lastText);
        }
    }
    if (isInvalidValue(value)) {
        result |= EXPR_RESULT_INVALID;
    }
    if (flags != nullptr) {
        *flags = result;
    }
    return isInvalidValue(value) ? param.getFailValue() : value;
}

double CExpressionHelper::getPrice(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                   std::string* note)
{
    if (!price) {
        return DBL_MAX;
    }
    const CPriceData& quote = *price;
    double value = DBL_MAX;
    switch (static_cast<int>(priceType)) {
    case PRICE_TYPE_ASK5:
    case PRICE_TYPE_ASK4:
    case PRICE_TYPE_ASK3:
    case PRICE_TYPE_ASK2:
    case PRICE_TYPE_ASK1: value = quote.m_dAskPrice[PRICE_TYPE_ASK1 - priceType]; break;
    case PRICE_TYPE_LATEST: value = quote.m_dLastPrice; break;
    case PRICE_TYPE_BID1:
    case PRICE_TYPE_BID2:
    case PRICE_TYPE_BID3:
    case PRICE_TYPE_BID4:
    case PRICE_TYPE_BID5: value = quote.m_dBidPrice[priceType - PRICE_TYPE_BID1]; break;
    case PRICE_TYPE_PRE_CLOSE: value = quote.m_dPreClosePrice; break;
    case PRICE_TYPE_UPPER_LIMIT: value = quote.m_dUpperLimitPrice; break;
    case PRICE_TYPE_LOWER_LIMIT: value = quote.m_dLowerLimitPrice; break;
    case 64: value = quote.m_dHighPrice; break;
    case 65: value = quote.m_dLowPrice; break;
    default: return DBL_MAX;
    }
    if (value > 0.00001) {
        return value;
    }
    if (note != nullptr) {
        *note = "price <= 0 use Nan";
    }
    return DBL_MAX;
}

double CExpressionHelper::getVolume(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                    std::string* note)
{
    const int64_t raw = CPriceDataHelper::getRawVolume(price, priceType);
    if (raw == std::numeric_limits<int64_t>::max()) {
        return DBL_MAX;
    }
    const double volume = static_cast<double>(raw);
    if (volume <= 0.00001) {
        if (note != nullptr) {
            *note = "volume <= 0 use nan";
        }
        return DBL_MAX;
    }
    const std::string& market = price->m_strExchangeID;
    const std::string& code = price->m_strInstrumentID;
    if (!isStockMarket(market)) {
        return volume;
    }
    // Stock quotes count volumes in board lots: ten for bonds and repos, a hundred for the rest.
    return isLoan(market, code, 0) || isGovernmentLoanRepurchase(market, code) ? volume * 10.0 : volume * 100.0;
}

}  // namespace qnservice
