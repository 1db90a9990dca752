// Evaluation of postfix expressions with a description of every step.

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "command/CCmdCondEnumsDataHelper.h"
#include "command/CEnumsDataHelper.h"
#include "command/CExpressionEvaluateParam.h"
#include "command/CExpressionHelper.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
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
// m_dOpenInterest: its default is 0.0, not DBL_MAX, so a quote that never carries it reads as a valid 0.
const int kOpenInterestField = 54827;

// Price types 0 to 65 have names of their own.
const int kNamedPriceTypes = 66;

// Room reserved for the steps per token of the expression: most steps fit, so the text is seldom moved.
const std::size_t kStepBytesPerToken = 32;

std::string keyOf(const CCommandConditionToken& token) { return utils::kpStockKey(token.m_strMarket, token.m_strCode); }

// Descriptions are written on every evaluation: their formats are compiled, not parsed at each call.
#define APPENDF(out, format, ...) fmt::format_to(std::back_inserter(out), FMT_COMPILE(format), __VA_ARGS__)

// The text of a description under construction. Its pieces are copied into room made ahead, without the checks
// and calls of std::string for every piece; the room doubles when it runs out, and the text is handed over once.
class CStepText {
public:
    explicit CStepText(std::size_t expected) { m_text.resize(std::max(expected, kMinimumRoom)); }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    template <std::size_t N>
    void put(const char (&literal)[N])
    {
        putBytes(literal, N - 1);
    }
    void putChar(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    void putBytes(const char* text, std::size_t count)
    {
        copy(room(count), text, count);
        m_size += count;
    }
    void putString(const std::string& text) { putBytes(text.data(), text.size()); }
    // A piece written before, at `pos`; the room is made before the source is read.
    void putOwn(std::size_t pos, std::size_t count)
    {
        char* const target = room(count);
        copy(target, m_text.data() + pos, count);
        m_size += count;
    }
    // The pieces from `second` on moved in front of those from `first` to `second`.
    void moveBehind(std::size_t first, std::size_t second)
    {
        char* const text = &m_text[0];
        const std::size_t moved = second - first;
        char kept[kSmallPiece];
        if (moved > sizeof kept) {
            std::rotate(text + first, text + second, text + m_size);
            return;
        }
        copy(kept, text + first, moved);
        std::memmove(text + first, text + second, m_size - second);
        copy(text + m_size - moved, kept, moved);
    }
    // Room for `count` chars at the end, to be written directly and taken with advance.
    char* room(std::size_t count)
    {
        if (m_text.size() - m_size < count) {
            m_text.resize(std::max(2 * m_text.size(), m_size + count));
        }
        return &m_text[0] + m_size;
    }
    void advance(const char* end) { m_size = static_cast<std::size_t>(end - m_text.data()); }
    // A text for the pieces that formatting functions write; empty, and reused from piece to piece.
    std::string& scratch()
    {
        m_scratch.clear();
        return m_scratch;
    }
    void moveTo(std::string& out)
    {
        m_text.resize(m_size);
        out.swap(m_text);
    }

private:
    static constexpr std::size_t kMinimumRoom = 64;
    static constexpr std::size_t kSmallPiece = 256;

    // Most pieces are a few bytes long: two fixed-size copies, which overlap, cost less than a call.
    static void copy(char* target, const char* source, std::size_t count)
    {
        if (count >= 8 && count <= 16) {
            std::memcpy(target, source, 8);
            std::memcpy(target + count - 8, source + count - 8, 8);
        } else if (count >= 4 && count < 8) {
            std::memcpy(target, source, 4);
            std::memcpy(target + count - 4, source + count - 4, 4);
        } else if (count > 0 && count < 4) {
            target[0] = source[0];
            target[count / 2] = source[count / 2];
            target[count - 1] = source[count - 1];
        } else if (count != 0) {
            std::memcpy(target, source, count);
        }
    }

    std::string m_text;  // written up to m_size
    std::size_t m_size = 0;
    std::string m_scratch;
};

// A price as the description shows it: nine decimals at most, trailing zeros cut, nothing for invalid values.
void putPrice(CStepText& out, double value)
{
    // Comparisons and logical operations give 1 or 0.
    if (value == 1.0 || value == 0.0) {
        out.putChar(value == 1.0 ? '1' : '0');
        return;
    }
    char* const end = DataHelper::writePrice(value, 9, out.room(kClassicNumberRoom));
    if (end != nullptr) {
        out.advance(end);
        return;
    }
    std::string& text = out.scratch();
    DataHelper::appendPrice(value, 9, 0, text);
    out.putString(text);
}

// The shortest text that reads back as the value.
void putShortest(CStepText& out, double value)
{
    char* const end = writeClassicFewDecimals(value, 4, out.room(kClassicNumberRoom));
    if (end != nullptr) {
        out.advance(end);
        return;
    }
    std::string& text = out.scratch();
    appendClassicShortest(value, text);
    out.putString(text);
}

// The canonical text of a token.
void putTokenText(CStepText& out, const CCommandConditionToken& token)
{
    if (token.m_nTokenType == CMD_COND_TOKEN_CONST && token.m_nFieldId != CMD_COND_CONST_TIME &&
        token.m_nFieldId != CMD_COND_CONST_NUMBER && token.m_nFieldId != CMD_COND_CONST_EXCHANGE_STATUS) {
        putPrice(out, token.m_dValue);  // the usual constant, without the general dispatch
        return;
    }
    std::string& text = out.scratch();
    CExpressionHelper::appendTokenText(token, text);
    out.putString(text);
}

// A name with its length.
struct CName {
    const char* text;
    std::size_t size;
};

// The names of the small ids, taken once from a naming function with their lengths, so that steps copy them
// without scanning; other ids are named on every call.
template <int N>
class CNames {
public:
    typedef const char* (*NameFunc)(int);
    explicit CNames(NameFunc name) : m_name(name)
    {
        for (int id = 0; id < N; ++id) {
            m_names[id] = named(id);
        }
    }
    CName operator[](int id) const { return id >= 0 && id < N ? m_names[id] : named(id); }

private:
    CName named(int id) const
    {
        const char* const text = m_name(id);
        return CName{text, std::strlen(text)};
    }
    NameFunc m_name;
    CName m_names[N];
};

CName operatorSymbolOf(int op)
{
    static const CNames<CMD_COND_OP_RIGHT_PAREN + 1> s_names(&CCmdCondEnumsDataHelper::operatorSymbol);
    return s_names[op];
}

CName quoteNameOf(bool price, int priceType)
{
    static const CNames<kNamedPriceTypes> s_prices(&CEnumsDataHelper::priceTypeName);
    static const CNames<kNamedPriceTypes> s_volumes(&CEnumsDataHelper::volumeName);
    return price ? s_prices[priceType] : s_volumes[priceType];
}

// "name[market.code", the opening of a quote operand's text.
void putNamedKey(CStepText& out, const CName& name, const CCommandConditionToken& token)
{
    out.putBytes(name.text, name.size);
    out.putChar('[');
    out.putString(token.m_strMarket);
    out.putChar('.');
    out.putString(token.m_strCode);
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

// CExpressionHelper::isInvalidValue, inline for the operations.
bool isValid(double value) { return value != DBL_MAX && std::isfinite(value); }

double operate(int op, double l, double r, double t, int& flags)
{
    const bool lValid = isValid(l);
    const bool rValid = isValid(r);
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
// A price or volume token whose instrument has no quote makes the condition invalid with only the flag bits to
// show for it: the log names the instrument and where the quote was looked for, once per instrument.
void noteNoQuote(const CCommandConditionToken& token, bool fromPriceMap)
{
    // Never destroyed: a condition may be evaluated from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(1024);
    const std::string key = keyOf(token);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({key, fromPriceMap ? "map" : "adaptor"}), "CExpressionHelper :",
                               "instruments without a quote"),
               "CExpressionHelper::evaluateExpression : no quote of [{0}] {1}: its price and volume tokens are "
               "invalid (flags 3)",
               key, fromPriceMap ? "in the parameters' price map (setPrice, as EXPR_EVAL_PRICE_MAP is set)"
                                 : "from the expression adaptor (its getPriceData answered empty)");
}

// The quote field a price token of the type reads, or null for a type that reads none.
const double* quotePriceField(const CPriceData& quote, int priceType)
{
    switch (priceType) {
    case PRICE_TYPE_ASK5:
    case PRICE_TYPE_ASK4:
    case PRICE_TYPE_ASK3:
    case PRICE_TYPE_ASK2:
    case PRICE_TYPE_ASK1: return &quote.m_dAskPrice[PRICE_TYPE_ASK1 - priceType];
    case PRICE_TYPE_LATEST: return &quote.m_dLastPrice;
    case PRICE_TYPE_BID1:
    case PRICE_TYPE_BID2:
    case PRICE_TYPE_BID3:
    case PRICE_TYPE_BID4:
    case PRICE_TYPE_BID5: return &quote.m_dBidPrice[priceType - PRICE_TYPE_BID1];
    case PRICE_TYPE_PRE_CLOSE: return &quote.m_dPreClosePrice;
    case PRICE_TYPE_UPPER_LIMIT: return &quote.m_dUpperLimitPrice;
    case PRICE_TYPE_LOWER_LIMIT: return &quote.m_dLowerLimitPrice;
    case 64: return &quote.m_dHighPrice;
    case 65: return &quote.m_dLowPrice;
    default: return nullptr;
    }
}

// A price token whose quote leaves its field unset or at 0 is invalid with only "nan" in the steps: said once per
// instrument and price type.
void notePriceUnset(const CCommandConditionToken& token)
{
    // Never destroyed: a condition may be evaluated from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(1024);
    const std::string key = keyOf(token);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({key, std::to_string(token.m_nPriceType)}), "CExpressionHelper :",
                               "price tokens"),
               "CExpressionHelper::evaluateExpression : price token of price type {0} of [{1}] is invalid (flags "
               "3): the quote leaves its price unset (1.79769e+308) or not above 0",
               token.m_nPriceType, key);
}

// A field token answers "nan" in the description alone for several causes (no quote, an id outside the ranges, a
// field the feed left unset): the log names the cause once per instrument and field.
void noteInvalidField(const CCommandConditionToken& token, const IData* record, bool idInRange,
                      const std::string& note)
{
    std::string cause = note;
    if (!idInRange) {
        cause = "its id is neither a quote field (54800 to 54899, CPriceData) nor an instrument field (55000 to "
                "55099)";
    } else if (record != nullptr) {
        const CFieldDes* des = record->getFieldDes(token.m_nFieldId);
        if (des == nullptr) {
            cause = fmt::format("its record (type {}) has no field of this id", record->getStructDes().first);
        } else if (des->m_eType != FIELD_TYPE_DOUBLE) {
            cause = fmt::format("its field {} is not a number", des->m_strName);
        } else {
            cause = fmt::format("its field {} is unset (1.79769e+308, the record's default: the source did not "
                                "fill it)", des->m_strName);
        }
    }
    // Never destroyed: a condition may be evaluated from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(1024);
    const std::string key = keyOf(token);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({key, std::to_string(token.m_nFieldId)}), "CExpressionHelper :",
                               "field tokens"),
               "CExpressionHelper::evaluateExpression : field token {0} of [{1}] is invalid (flags 3): {2}",
               token.m_nFieldId, key, cause);
}

// Stock and Hong Kong markets have no open interest.
bool carriesNoOpenInterest(const std::string& market)
{
    return isStockMarket(market) || isNew3BoardMarket(market) || isHGTMarket(market) || isSGTMarket(market) ||
           isHKMarket(market);
}

void noteFieldNotCarried(const CCommandConditionToken& token)
{
    // Never destroyed: a condition may be evaluated from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(1024);
    const std::string key = keyOf(token);
    QN_LOG_FMT(said->onceLevel(key, "CExpressionHelper :", "open-interest tokens of stock markets"),
               "CExpressionHelper::evaluateExpression : field token 54827 of [{0}] reads openInterest, which a "
               "quote of a stock market does not carry: its 0 is the record's default, a valid operand, not a "
               "figure of the market",
               key);
}

double appendValue(const CCommandConditionToken& token, CStepText& out, int64_t flags,
                   const CExpressionEvaluateParam& param, bool& described)
{
    described = true;
    double hooked = DBL_MAX;
    if (param.getHookValue(token, &hooked)) {
        std::string& text = out.scratch();
        CExpressionHelper::appendTokenText(token, text);
        APPENDF(text, " [h|{}]", hooked);
        out.putString(text);
        return hooked;
    }
    const int type = token.m_nTokenType;
    if (type == CMD_COND_TOKEN_PRICE && param.hasOption(EXPR_EVAL_CACHED_PRICE)) {
        std::string& text = out.scratch();
        CExpressionHelper::appendTokenText(token, text);
        APPENDF(text, " [s|{}]", token.m_dCachedValue);
        out.putString(text);
        return token.m_dCachedValue;
    }
    const int64_t adaptorFlags = param.hasOption(EXPR_EVAL_PRICE_CHECK_FLAG) ? (flags | 8) : flags;
    IExpressionEvaluateAdaptor* adaptor = param.getAdaptor();
    if (adaptor == nullptr && type >= CMD_COND_TOKEN_PRICE && type <= CMD_COND_TOKEN_ORDERABLE_VOLUME) {
        // The description says it per token; the log says it once, where a host looks first.
        static std::atomic<bool> said{false};
        QN_LOG_FMT(said.exchange(true, std::memory_order_relaxed) ? QN_LOG_DEBUG : QN_LOG_INFO,
                   "CExpressionHelper::evaluateExpression : no expression adaptor (TraderCenter::setExprEvalAdaptor "
                   "or CExpressionEvaluateParam::setAdaptor): price, volume, field, status, highest- and "
                   "lowest-price and orderable-volume tokens are invalid (a setHookFunc hook stands in for it, "
                   "setHighLowFunc does not)");
        putTokenText(out, token);
        out.put(" adaptor is null");
        return DBL_MAX;
    }
    switch (type) {
    case CMD_COND_TOKEN_CONST:
        putTokenText(out, token);
        return token.m_dValue;
    case CMD_COND_TOKEN_TIME: {
        const double now = utils::getTime();
        out.put("时间[");
        out.putString(CExpressionHelper::dateTimeText(std::trunc(now * 1000.0)));
        out.putChar(']');
        return now;
    }
    case CMD_COND_TOKEN_PRICE:
    case CMD_COND_TOKEN_VOLUME: {
        const bool price = type == CMD_COND_TOKEN_PRICE;
        const CName name = quoteNameOf(price, token.m_nPriceType);
        const boost::shared_ptr<CPriceData> record = param.getPrice(token.m_strMarket, token.m_strCode);
        std::string note;
        if (!record) {
            noteNoQuote(token, param.hasOption(EXPR_EVAL_PRICE_MAP));
        }
        if (!record || !adaptor->checkPriceData(record, adaptorFlags, &note)) {
            putNamedKey(out, name, token);
            out.put(" nan ");
            out.putString(note);
            out.putChar(']');
            return DBL_MAX;
        }
        std::string note2;
        const EPriceType priceType = static_cast<EPriceType>(token.m_nPriceType);
        const double value = price ? CExpressionHelper::getPrice(record, priceType, &note2)
                                   : CExpressionHelper::getVolume(record, priceType, &note2);
        if (price && value == DBL_MAX && quotePriceField(*record, token.m_nPriceType) != nullptr) {
            notePriceUnset(token);
        }
        putNamedKey(out, name, token);
        out.putChar(' ');
        putShortest(out, value);
        out.putChar('(');
        out.putString(note2);
        out.put(")]");
        return value;
    }
    default:
        break;
    }
    // The other kinds are rare in conditions: their texts are formatted apart and copied.
    std::string& text = out.scratch();
    double value = DBL_MAX;
    switch (type) {
    case CMD_COND_TOKEN_FLOAT_SHARES: {
        const boost::shared_ptr<IData> record = adaptor->getInstrumentData(token.m_strMarket, token.m_strCode);
        const CInstrumentDetail* instrument = dynamic_cast<const CInstrumentDetail*>(record.get());
        if (instrument == nullptr) {
            APPENDF(text, "流通盘[{} nan]", keyOf(token));
        } else {
            APPENDF(text, "流通盘[{} {}]", keyOf(token), instrument->FloatVolumn);
            value = instrument->FloatVolumn;
        }
        break;
    }
    case CMD_COND_TOKEN_FIELD: {
        const int fieldId = token.m_nFieldId;
        const bool quoteField = fieldId >= kQuoteFieldFirst && fieldId <= kQuoteFieldLast;
        const bool instrumentField = fieldId >= kInstrumentFieldFirst && fieldId <= kInstrumentFieldLast;
        boost::shared_ptr<IData> record;
        std::string note;
        if (quoteField) {
            boost::shared_ptr<CPriceData> quote = param.getPrice(token.m_strMarket, token.m_strCode);
            if (quote && adaptor->checkPriceData(quote, adaptorFlags, &note)) {
                record = std::move(quote);
            } else if (quote) {
                note = "the adaptor's checkPriceData refused the quote" + (note.empty() ? note : " (" + note + ")");
            } else {
                note = param.hasOption(EXPR_EVAL_PRICE_MAP)
                           ? "no quote of it in the parameters' price map (setPrice, as EXPR_EVAL_PRICE_MAP is set)"
                           : "no quote of it from the expression adaptor (its getPriceData answered empty)";
            }
        } else if (instrumentField) {
            record = adaptor->getInstrumentData(token.m_strMarket, token.m_strCode);
            if (!record) {
                note = "no instrument record of it (the adaptor's getInstrumentData answered empty)";
            }
        }
        if (record) {
            value = fieldValue(*record, fieldId);
            if (fieldId == kOpenInterestField && value == 0.0 && carriesNoOpenInterest(token.m_strMarket)) {
                noteFieldNotCarried(token);
            }
        }
        if (value == DBL_MAX) {
            noteInvalidField(token, record.get(), quoteField || instrumentField, note);
            APPENDF(text, "fieldid[{} {} nan]", keyOf(token), fieldId);
        } else {
            APPENDF(text, "fieldid[{} {} {}]", keyOf(token), fieldId, value);
        }
        break;
    }
    case CMD_COND_TOKEN_EXCHANGE_STATUS: {
        int status = -1;
        adaptor->queryExchangeStatus(token.m_strMarket, token.m_strCode, &status);
        APPENDF(text, "exs[{} {}]", keyOf(token), status);
        value = status;
        break;
    }
    case CMD_COND_TOKEN_PARAM_STATUS: {
        const int status = adaptor->isExchangeStatusOf(token.m_strMarket, token.m_strCode, param.getKey())
                               ? static_cast<int>(param.getExchangeStatus())
                               : -1;
        APPENDF(text, "exstg[{} {} {}]", token.m_strMarket, token.m_strCode, status);
        value = status;
        break;
    }
    case CMD_COND_TOKEN_HIGHEST_PRICE:
    case CMD_COND_TOKEN_LOWEST_PRICE: {
        const CExpressionEvaluateParam::HighLowFunc& func = param.getHighLowFunc();
        if (func.empty()) {
            // The quote's high is not read here: a host that gave the adaptor a quote expects its m_dHighPrice.
            static std::atomic<bool> said{false};
            QN_LOG_FMT(said.exchange(true, std::memory_order_relaxed) ? QN_LOG_DEBUG : QN_LOG_INFO,
                       "CExpressionHelper::evaluateExpression : a highest- or lowest-price token reads the "
                       "parameters' high/low hook (CExpressionEvaluateParam::setHighLowFunc), and none is set: its "
                       "value is 1.79769e+308 and the result invalid (a quote's day high is a price token of price "
                       "type 64, its low 65)");
        }
        value = func.empty() ? DBL_MAX : func(token);
        APPENDF(text, "{}[{} {} {}]", type == CMD_COND_TOKEN_HIGHEST_PRICE ? "最高价" : "最低价", token.m_strMarket,
                token.m_strCode, value);
        break;
    }
    case CMD_COND_TOKEN_ORDERABLE_VOLUME: {
        std::string note;
        value = adaptor->getOrderableVolume(token.m_strMarket, token.m_strCode, token.m_strParam, token.m_nFieldId,
                                            token.m_nPriceType, &note);
        APPENDF(text, "可下单量[{} {} {} {} {} {}]", token.m_strMarket, token.m_strCode, token.m_nFieldId,
                token.m_strParam, value, note);
        break;
    }
    default:
        described = false;
        return DBL_MAX;
    }
    out.putString(text);
    return value;
}

// An array of a size known at the start, on the thread's stack when small. Its items are left as they are, so T
// is a type without construction (the items are assigned before they are read).
template <class T>
class CSmallArray {
public:
    explicit CSmallArray(std::size_t size)
        : m_items(size <= kInline ? m_inline : (m_heap.reset(new T[size]), m_heap.get()))
    {
    }
    CSmallArray(const CSmallArray&) = delete;
    CSmallArray& operator=(const CSmallArray&) = delete;
    T& operator[](std::size_t i) { return m_items[i]; }

private:
    static constexpr std::size_t kInline = 32;
    T m_inline[kInline];
    std::unique_ptr<T[]> m_heap;
    T* m_items;
};

// The tokens an evaluation holds alive, on the thread's stack when few.
class CHeldTokens {
public:
    explicit CHeldTokens(std::size_t size)
    {
        if (size > kInline) {
            m_heap.reserve(size);
        }
    }
    CHeldTokens(const CHeldTokens&) = delete;
    CHeldTokens& operator=(const CHeldTokens&) = delete;
    ~CHeldTokens()
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            reinterpret_cast<boost::shared_ptr<CCommandConditionToken>*>(&m_inline[i])->~shared_ptr();
        }
    }
    void hold(const boost::shared_ptr<CCommandConditionToken>& token)
    {
        if (m_count < kInline) {
            new (&m_inline[m_count++]) boost::shared_ptr<CCommandConditionToken>(token);
        } else {
            m_heap.push_back(token);
        }
    }

private:
    static constexpr std::size_t kInline = 16;
    typename std::aligned_storage<sizeof(boost::shared_ptr<CCommandConditionToken>),
                                  alignof(boost::shared_ptr<CCommandConditionToken>)>::type m_inline[kInline];
    std::size_t m_count = 0;
    std::vector<boost::shared_ptr<CCommandConditionToken>> m_heap;
};

// An entry of the operand stack: an operand token of the expression, or the result of an operation. Results
// carry their value, and their text stays where the steps wrote it; they become token records only when a hook
// for constants must see them.
struct COperand {
    CCommandConditionToken* token;
    double value;
    std::size_t textPos;
    std::size_t textSize;
};

// The shared operator tokens live as long as the process, so an evaluation need not hold them.
bool isSharedOperator(const CCommandConditionToken& token)
{
    static const std::array<const CCommandConditionToken*, CMD_COND_OP_RIGHT_PAREN + 1> s_shared = [] {
        std::array<const CCommandConditionToken*, CMD_COND_OP_RIGHT_PAREN + 1> shared{};
        for (int op = 0; op <= CMD_COND_OP_RIGHT_PAREN; ++op) {
            shared[static_cast<std::size_t>(op)] = CExpressionHelper::getOperatorToken(op).get();
        }
        return shared;
    }();
    const int op = token.m_nOperator;
    return op >= 0 && op <= CMD_COND_OP_RIGHT_PAREN && s_shared[static_cast<std::size_t>(op)] == &token;
}

// A price or volume token of a type that reads no quote field is invalid whatever the quote holds: a host that
// picked such a type (60, the pre-settlement price) sees only the flag bits, so the log names it once per type.
void noteTypeWithoutField(const char* function, int priceType, const char* types)
{
    // Never destroyed: a condition may be evaluated from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(256);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({function, std::to_string(priceType)}), "CExpressionHelper :",
                               "price types without a quote field"),
               "CExpressionHelper::{0} : price type {1} reads no quote field ({2}): the token is invalid; read "
               "the field with a field token (CMD_COND_TOKEN_FIELD and its m_nFieldId)",
               function, priceType, types);
}

}  // namespace

double CExpressionHelper::getValue(const CCommandConditionToken& token, std::string& description, int64_t flags,
                                   const CExpressionEvaluateParam& param)
{
    CStepText text(0);
    bool described = false;
    const double value = appendValue(token, text, flags, param, described);
    if (described) {
        text.moveTo(description);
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
    // The tokens as they are now, up to the first empty pointer, held alive should a hook change the expression
    // meanwhile (the shared operator tokens need no hold). Short expressions keep them on the thread's stack.
    const CCommandConditionTokenList& list = expression.m_tokens;
    std::size_t count = 0;
    while (count < list.size() && list[count]) {
        ++count;
    }
    CSmallArray<CCommandConditionToken*> tokens(count);
    CHeldTokens held(count);
    for (std::size_t i = 0; i < count; ++i) {
        tokens[i] = list[i].get();
        if (!isSharedOperator(*list[i])) {
            held.hold(list[i]);
        }
    }
    const int64_t lookupFlags = expression.m_nFlags;
    const bool hookedConstants = param.hasHookFunc(CMD_COND_TOKEN_CONST);

    CSmallArray<COperand> stack(count);  // never deeper than the list is long
    std::size_t depth = 0;
    std::vector<boost::shared_ptr<CCommandConditionToken>> results;  // result tokens a hook may see
    // Every step is "( left symbol right ) = result ,", the steps joined with blanks: one text written in place.
    CStepText steps(kStepBytesPerToken * count);

    // The value of a popped operand and its text appended to the steps; operand tokens keep the value as their
    // cached value.
    auto valueOf = [&](const COperand& operand) -> double {
        if (operand.token == nullptr) {
            steps.putOwn(operand.textPos, operand.textSize);
            return operand.value;
        }
        bool described = false;
        const double value = appendValue(*operand.token, steps, lookupFlags, param, described);
        operand.token->m_dCachedValue = value;
        return value;
    };

    for (std::size_t i = 0; i < count; ++i) {
        CCommandConditionToken* const pointer = tokens[i];
        const CCommandConditionToken& token = *pointer;
        if (token.m_nTokenType != CMD_COND_TOKEN_OPERATOR) {
            stack[depth++] = COperand{pointer, DBL_MAX, 0, 0};
            continue;
        }
        if (depth < 2) {
            QN_LOG_FMT(QN_LOG_DEBUG, "[cmdcond] [exps] stack size < 2");
            if (flags != nullptr) {
                *flags = result;
            }
            return param.getFailValue();
        }
        const double tolerance = token.m_dValue == DBL_MAX ? param.getTick() : token.m_dValue;
        const CName symbol = operatorSymbolOf(token.m_nOperator);
        // Read in place: the result takes the left operand's entry once both are used.
        depth -= 2;
        const COperand& left = stack[depth];
        const COperand& right = stack[depth + 1];
        if (!steps.empty()) {
            steps.putChar(' ');
        }
        steps.put("( ");
        // The right operand is looked up first. A result is no lookup, so the texts are written in their order
        // when one side is a result; two tokens write the right text first and move it behind the left one.
        double l = DBL_MAX;
        double r = DBL_MAX;
        if (right.token == nullptr) {
            r = right.value;
            l = valueOf(left);
            steps.putChar(' ');
            steps.putBytes(symbol.text, symbol.size);
            steps.putChar(' ');
            steps.putOwn(right.textPos, right.textSize);
        } else if (left.token == nullptr) {
            l = left.value;
            steps.putOwn(left.textPos, left.textSize);
            steps.putChar(' ');
            steps.putBytes(symbol.text, symbol.size);
            steps.putChar(' ');
            r = valueOf(right);
        } else {
            const std::size_t rightPos = steps.size();
            r = valueOf(right);
            const std::size_t leftPos = steps.size();
            l = valueOf(left);
            steps.putChar(' ');
            steps.putBytes(symbol.text, symbol.size);
            steps.putChar(' ');
            steps.moveBehind(rightPos, leftPos);
        }
        steps.put(" ) = ");

        COperand operand{nullptr, operate(token.m_nOperator, l, r, tolerance, result), 0, 0};
        operand.textPos = steps.size();
        putPrice(steps, operand.value);
        operand.textSize = steps.size() - operand.textPos;
        steps.put(" ,");
        if (hookedConstants) {
            results.push_back(genConstToken(operand.value));
            results.back()->m_dCachedValue = operand.value;
            operand.token = results.back().get();
        }
        stack[depth++] = operand;
    }
    steps.moveTo(description);

    if (depth != 1) {
        result |= EXPR_RESULT_INVALID | EXPR_RESULT_NOT_REDUCED;
        if (flags != nullptr) {
            *flags = result;
        }
        return param.getFailValue();
    }
    // A result's text is already part of the description, which is not empty then.
    const COperand& last = stack[0];
    double value = last.value;
    if (last.token != nullptr) {
        CStepText lastText(0);
        bool described = false;
        value = appendValue(*last.token, lastText, lookupFlags, param, described);
        last.token->m_dCachedValue = value;
        if (description.empty()) {
            lastText.moveTo(description);
        }
    }
    if (!isValid(value)) {
        result |= EXPR_RESULT_INVALID;
    }
    if (flags != nullptr) {
        *flags = result;
    }
    return isValid(value) ? value : param.getFailValue();
}

double CExpressionHelper::getPrice(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                   std::string* note)
{
    if (!price) {
        return DBL_MAX;
    }
    const double* field = quotePriceField(*price, static_cast<int>(priceType));
    if (field == nullptr) {
        noteTypeWithoutField("getPrice", static_cast<int>(priceType),
                             "a price token reads 0 to 10 the book and last price, 16 the previous close, 40 and "
                             "41 the limits, 64 the high, 65 the low");
        return DBL_MAX;
    }
    const double value = *field;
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
        if (price && (static_cast<int>(priceType) < PRICE_TYPE_ASK5 || static_cast<int>(priceType) > PRICE_TYPE_BID5)) {
            noteTypeWithoutField("getVolume", static_cast<int>(priceType),
                                 "a volume token reads 0 to 10, the book levels and 5 the day's volume");
        }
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
