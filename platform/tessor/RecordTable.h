#pragma once
// The field table of a record class: one accessor per declared field, built once per class.

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <fmt/format.h>

#include "bson/BsonText.h"
#include "bson/bson.h"
#include "tessor/IData.h"

namespace qnservice {

// The numeric kinds keep the numbers that field-id readers (the condition evaluator's record tokens) test:
// 1 bool, 2 int32, 3 int64, 4 double.
enum EFieldType {
    FIELD_TYPE_BOOL = 1,
    FIELD_TYPE_INT = 2,
    FIELD_TYPE_INT64 = 3,
    FIELD_TYPE_DOUBLE = 4,
    FIELD_TYPE_CHAR,
    FIELD_TYPE_STRING,
    FIELD_TYPE_RECORD,
    FIELD_TYPE_LIST,
    FIELD_TYPE_OBJECT,  // a free-form BSON document
};

// Flags of a declared field (the optional sixth entry of its declaration).
enum EFieldFlag {
    FIELD_FLAG_SECRET = 1,   // a credential: masked in log texts, left out of stored documents (IData)
};

struct CFieldDes {
    int m_nFieldId = 0;
    std::string m_strName;
    EFieldType m_eType = FIELD_TYPE_INT;
    int m_nFlags = 0;   // EFieldFlag bits
};

// A field value in transit between the typed member and the by-id accessors.
struct CFieldValue {
    enum EKind { NONE, INTEGER, REAL, BOOLEAN, TEXT, RECORD };
    EKind m_eKind = NONE;
    int64_t m_nInteger = 0;
    double m_dReal = 0.0;
    bool m_bBoolean = false;
    std::string m_strText;
    boost::shared_ptr<IData> m_record;
};

namespace detail {

// Implemented in TypeManager.cpp: creates the record of a document's "_typeId", or of `fallbackClassId`
// when the document has none. Empty on any failure, with no line (unlike TypeManager::parse, which writes a
// WARN): an unknown class id, or a field whose BSON type the class's member does not read (an int64 under a text
// member).
boost::shared_ptr<IData> parseSubRecord(const bson::BSONObj& document, int fallbackClassId);

// True for the BSON types a numeric member reads: double, int32, int64 and bool.
inline bool isNumeric(const bson::BSONElement& e)
{
    const int t = e.type();
    return t == bson::kNumberDouble || t == bson::kNumberInt || t == bson::kNumberLong || t == bson::kBool;
}

// Equality of double members: within 1e-5, and NaN equals NaN, so a record always equals its own copy.
inline bool doublesEqual(double a, double b)
{
    if (a == b) return true;
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::fabs(a - b) <= 1e-5;
}

// A double truncated toward zero, saturated beyond the 64-bit range (DBL_MAX, the unset mark, included); NaN gives
// 0. A plain cast of such a value is undefined.
inline int64_t doubleToInt64(double d)
{
    if (!(d == d)) return 0;
    if (d >= 9.2e18) return INT64_MAX;
    if (d <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// The same, held to the int range.
inline int doubleToInt(double d)
{
    const int64_t value = doubleToInt64(d);
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
}

// A numeric element as a 64-bit integer (a bool as 0 or 1, a double through doubleToInt64); 0 for any other type.
inline int64_t elementToInt64(const bson::BSONElement& e)
{
    switch (e.type()) {
    case bson::kNumberInt: return e.Int();
    case bson::kNumberLong: return e.Long();
    case bson::kBool: return e.Bool() ? 1 : 0;
    case bson::kNumberDouble: return doubleToInt64(e.Double());
    default: return 0;
    }
}

// Traits of one member type: how it goes to and from BSON, text and the by-id accessors.
template <class T, class Enable = void>
struct CFieldTraits;

// What the integer members (int, int64) share.
template <class T>
struct CIntegralTraitsBase {
    // Log text of the value: the number in decimal.
    static void write(std::ostream& os, const T& v) { os << static_cast<int64_t>(v); }
    // Exact equality of two values.
    static bool equal(const T& a, const T& b) { return a == b; }
    // Nothing to copy deeper: a number holds no sub-record.
    static void deepen(T&) {}
    // The value for the by-id getters, as an INTEGER.
    static void get(const T& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::INTEGER;
        out.m_nInteger = static_cast<int64_t>(v);
    }
};

template <>
struct CFieldTraits<int> : CIntegralTraitsBase<int> {
    static constexpr EFieldType kType = FIELD_TYPE_INT;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const int& v) { b.append(name, v); }
    static bool read(const bson::BSONElement& e, int& v)
    {
        if (!isNumeric(e)) return false;
        // 64-bit values keep their low 32 bits, doubles are truncated toward zero.
        v = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(elementToInt64(e))));
        return true;
    }
    static bool set(int& v, const CFieldValue& in)
    {
        if (in.m_eKind == CFieldValue::INTEGER) { v = static_cast<int>(in.m_nInteger); return true; }
        if (in.m_eKind == CFieldValue::REAL) { v = doubleToInt(in.m_dReal); return true; }
        if (in.m_eKind == CFieldValue::BOOLEAN) { v = in.m_bBoolean ? 1 : 0; return true; }
        return false;
    }
};

template <>
struct CFieldTraits<int64_t> : CIntegralTraitsBase<int64_t> {
    static constexpr EFieldType kType = FIELD_TYPE_INT64;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const int64_t& v)
    {
        b.append(name, static_cast<long long>(v));
    }
    static bool read(const bson::BSONElement& e, int64_t& v)
    {
        if (!isNumeric(e)) return false;
        v = elementToInt64(e);
        return true;
    }
    static bool set(int64_t& v, const CFieldValue& in)
    {
        if (in.m_eKind == CFieldValue::INTEGER) { v = in.m_nInteger; return true; }
        if (in.m_eKind == CFieldValue::REAL) { v = doubleToInt64(in.m_dReal); return true; }
        if (in.m_eKind == CFieldValue::BOOLEAN) { v = in.m_bBoolean ? 1 : 0; return true; }
        return false;
    }
};

// Character codes (directions, offsets, statuses) travel as their code number.
template <>
struct CFieldTraits<char> {
    static constexpr EFieldType kType = FIELD_TYPE_CHAR;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const char& v)
    {
        b.append(name, static_cast<int>(static_cast<signed char>(v)));
    }
    static bool read(const bson::BSONElement& e, char& v)
    {
        if (e.type() == bson::kString) {
            const std::string s = e.String();
            if (s.size() > 1) return false;
            v = s.empty() ? '\0' : s[0];
            return true;
        }
        if (!isNumeric(e)) return false;
        v = static_cast<char>(elementToInt64(e));
        return true;
    }
    static void write(std::ostream& os, const char& v)
    {
        if (v >= 0x20 && v < 0x7f) os << v;
        else os << static_cast<int>(static_cast<signed char>(v));
    }
    static bool equal(const char& a, const char& b) { return a == b; }
    static void deepen(char&) {}
    static void get(const char& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::INTEGER;
        out.m_nInteger = static_cast<signed char>(v);
    }
    static bool set(char& v, const CFieldValue& in)
    {
        if (in.m_eKind == CFieldValue::INTEGER) { v = static_cast<char>(in.m_nInteger); return true; }
        if (in.m_eKind == CFieldValue::TEXT && in.m_strText.size() <= 1) {
            v = in.m_strText.empty() ? '\0' : in.m_strText[0];
            return true;
        }
        return false;
    }
};

template <>
struct CFieldTraits<double> {
    static constexpr EFieldType kType = FIELD_TYPE_DOUBLE;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const double& v) { b.append(name, v); }
    static bool read(const bson::BSONElement& e, double& v)
    {
        if (!isNumeric(e)) return false;
        v = e.type() == bson::kBool ? (e.Bool() ? 1.0 : 0.0) : e.Number();
        return true;
    }
    static void write(std::ostream& os, const double& v) { os << fmt::format("{}", v); }
    static bool equal(const double& a, const double& b) { return doublesEqual(a, b); }
    static void deepen(double&) {}
    static void get(const double& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::REAL;
        out.m_dReal = v;
    }
    static bool set(double& v, const CFieldValue& in)
    {
        if (in.m_eKind == CFieldValue::REAL) { v = in.m_dReal; return true; }
        if (in.m_eKind == CFieldValue::INTEGER) { v = static_cast<double>(in.m_nInteger); return true; }
        return false;
    }
};

template <>
struct CFieldTraits<bool> {
    static constexpr EFieldType kType = FIELD_TYPE_BOOL;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const bool& v) { b.appendBool(name, v); }
    static bool read(const bson::BSONElement& e, bool& v)
    {
        if (!isNumeric(e)) return false;
        v = e.trueValue();
        return true;
    }
    static void write(std::ostream& os, const bool& v) { os << (v ? "true" : "false"); }
    static bool equal(const bool& a, const bool& b) { return a == b; }
    static void deepen(bool&) {}
    static void get(const bool& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::BOOLEAN;
        out.m_bBoolean = v;
    }
    static bool set(bool& v, const CFieldValue& in)
    {
        if (in.m_eKind == CFieldValue::BOOLEAN) { v = in.m_bBoolean; return true; }
        if (in.m_eKind == CFieldValue::INTEGER) { v = in.m_nInteger != 0; return true; }
        return false;
    }
};

template <>
struct CFieldTraits<std::string> {
    static constexpr EFieldType kType = FIELD_TYPE_STRING;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const std::string& v) { b.append(name, v); }
    static bool read(const bson::BSONElement& e, std::string& v)
    {
        if (e.type() != bson::kString) return false;
        v = e.String();
        return true;
    }
    static void write(std::ostream& os, const std::string& v) { os << v; }
    static bool equal(const std::string& a, const std::string& b) { return a == b; }
    static void deepen(std::string&) {}
    static void get(const std::string& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::TEXT;
        out.m_strText = v;
    }
    static bool set(std::string& v, const CFieldValue& in)
    {
        if (in.m_eKind != CFieldValue::TEXT) return false;
        v = in.m_strText;
        return true;
    }
};

// Enumerations travel as their number.
template <class T>
struct CFieldTraits<T, typename std::enable_if<std::is_enum<T>::value>::type> {
    typedef typename std::underlying_type<T>::type U;
    static constexpr EFieldType kType = FIELD_TYPE_INT;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const T& v)
    {
        b.append(name, static_cast<int>(v));
    }
    static bool read(const bson::BSONElement& e, T& v)
    {
        if (!isNumeric(e)) return false;
        v = static_cast<T>(static_cast<U>(elementToInt64(e)));
        return true;
    }
    static void write(std::ostream& os, const T& v) { os << static_cast<int64_t>(v); }
    static bool equal(const T& a, const T& b) { return a == b; }
    static void deepen(T&) {}
    static void get(const T& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::INTEGER;
        out.m_nInteger = static_cast<int64_t>(v);
    }
    static bool set(T& v, const CFieldValue& in)
    {
        if (in.m_eKind != CFieldValue::INTEGER) return false;
        v = static_cast<T>(static_cast<U>(in.m_nInteger));
        return true;
    }
};

// Sub-records nest at most this deep in one document. Deeper input is refused instead of recursed into, so a
// hostile document cannot exhaust the stack.
constexpr int kMaxRecordDepth = 32;

// How many sub-record levels this thread is reading right now (kept by CRecordDepthGuard).
inline int& recordReadDepth()
{
    thread_local int depth = 0;
    return depth;
}

// Counts one level of sub-record reading on this thread for as long as it lives.
class CRecordDepthGuard {
public:
    CRecordDepthGuard() : m_bOk(++recordReadDepth() <= kMaxRecordDepth) {}
    ~CRecordDepthGuard() { --recordReadDepth(); }
    CRecordDepthGuard(const CRecordDepthGuard&) = delete;
    CRecordDepthGuard& operator=(const CRecordDepthGuard&) = delete;
    // False when this level lies deeper than kMaxRecordDepth: the reader gives up on the sub-record.
    bool ok() const { return m_bOk; }

private:
    bool m_bOk;
};

// The class a sub-document without "_typeId" is read as: the member's own class, none for a plain IData pointer.
template <class R>
inline int fallbackClassId()
{
    if constexpr (std::is_same<R, IData>::value) return -1;
    else return R::kClassId;
}

// The sub-record of an embedded document (see parseSubRecord) as an R; empty when it nests deeper than
// kMaxRecordDepth, cannot be read or is of another class.
template <class R>
boost::shared_ptr<R> readSubRecord(const bson::BSONElement& e)
{
    CRecordDepthGuard guard;
    if (!guard.ok()) return boost::shared_ptr<R>();
    return boost::dynamic_pointer_cast<R>(parseSubRecord(e.embeddedObject(), fallbackClassId<R>()));
}

// A sub-record: an embedded document with its own "_typeId", or null for an empty pointer.
template <class R>
struct CFieldTraits<boost::shared_ptr<R>, typename std::enable_if<std::is_base_of<IData, R>::value>::type> {
    static constexpr EFieldType kType = FIELD_TYPE_RECORD;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const boost::shared_ptr<R>& v)
    {
        if (!v) {
            b.appendNull(name);
            return;
        }
        bson::BSONObjBuilder sub(b.subobjStart(name));
        v->appendElements(sub);
        sub.done();
    }
    static bool read(const bson::BSONElement& e, boost::shared_ptr<R>& v)
    {
        if (e.type() == bson::kNull) {
            v.reset();
            return true;
        }
        if (e.type() != bson::kObject) return false;
        boost::shared_ptr<R> r = readSubRecord<R>(e);
        if (!r) return false;
        v = r;
        return true;
    }
    static void write(std::ostream& os, const boost::shared_ptr<R>& v)
    {
        if (v) v->toLogStream(os);
        else os << "null";
    }
    static bool equal(const boost::shared_ptr<R>& a, const boost::shared_ptr<R>& b)
    {
        if (!a || !b) return !a && !b;
        return a == b || a->isEqual(*b);
    }
    static void deepen(boost::shared_ptr<R>& v)
    {
        if (v) v = boost::dynamic_pointer_cast<R>(v->copy());
    }
    static void get(const boost::shared_ptr<R>& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::RECORD;
        out.m_record = v;
    }
    static bool set(boost::shared_ptr<R>& v, const CFieldValue& in)
    {
        if (in.m_eKind != CFieldValue::RECORD) return false;
        if (!in.m_record) {
            v.reset();
            return true;
        }
        boost::shared_ptr<R> r = boost::dynamic_pointer_cast<R>(in.m_record);
        if (!r) return false;
        v = r;
        return true;
    }
};

// A record held by value (a leg's instrument, the legs of a command): an embedded document like a sub-record,
// but never null.
template <class R>
struct CFieldTraits<R, typename std::enable_if<std::is_base_of<IData, R>::value>::type> {
    static constexpr EFieldType kType = FIELD_TYPE_RECORD;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const R& v)
    {
        bson::BSONObjBuilder sub(b.subobjStart(name));
        v.appendElements(sub);
        sub.done();
    }
    static bool read(const bson::BSONElement& e, R& v)
    {
        if (e.type() != bson::kObject) return false;
        boost::shared_ptr<R> r = readSubRecord<R>(e);
        if (!r) return false;
        v = *r;
        return true;
    }
    static void write(std::ostream& os, const R& v) { v.toLogStream(os); }
    static bool equal(const R& a, const R& b) { return a.isEqual(b); }
    static void deepen(R& v) { v.getRecordTable().deepen(v); }
    static void get(const R& v, CFieldValue& out)
    {
        out.m_eKind = CFieldValue::RECORD;
        out.m_record = v.copy();
    }
    static bool set(R& v, const CFieldValue& in)
    {
        if (in.m_eKind != CFieldValue::RECORD || !in.m_record) return false;
        const R* r = dynamic_cast<const R*>(in.m_record.get());
        if (!r) return false;
        v = *r;
        return true;
    }
};

// A free-form document (parameter documents of commands, tasks and legs), kept as it came. Documents nested
// deeper than kMaxDocumentDepth are refused: the readers of these documents recurse.
using bson::documentDepthWithin;
using bson::kMaxDocumentDepth;

template <>
struct CFieldTraits<bson::BSONObj> {
    static constexpr EFieldType kType = FIELD_TYPE_OBJECT;
    // Records packed into the document lose their secrets in stored documents and show the mask in log texts,
    // as fields of the record itself do.
    static void append(bson::BSONObjBuilder& b, const std::string& name, const bson::BSONObj& v)
    {
        b.append(name, writingStoredDocument() ? documentWithoutSecrets(v) : v);
    }
    static bool read(const bson::BSONElement& e, bson::BSONObj& v)
    {
        if (e.type() == bson::kNull) {
            v = bson::BSONObj();
            return true;
        }
        if (e.type() != bson::kObject) return false;
        if (!documentDepthWithin(e.embeddedObject(), kMaxDocumentDepth)) return false;
        v = e.embeddedObject().getOwned();
        return true;
    }
    static void write(std::ostream& os, const bson::BSONObj& v)
    {
        os << bson::jsonText(documentWithSecretsMasked(v));
    }
    static bool equal(const bson::BSONObj& a, const bson::BSONObj& b) { return a.binaryEqual(b); }
    static void deepen(bson::BSONObj& v) { v = v.getOwned(); }
    static void get(const bson::BSONObj&, CFieldValue& out) { out.m_eKind = CFieldValue::NONE; }
    static bool set(bson::BSONObj&, const CFieldValue&) { return false; }
};

// A list: a BSON array of its elements.
template <class E>
struct CFieldTraits<std::vector<E>, void> {
    static constexpr EFieldType kType = FIELD_TYPE_LIST;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const std::vector<E>& v)
    {
        bson::BSONObjBuilder arr(b.subarrayStart(name));
        for (size_t i = 0; i < v.size(); ++i) CFieldTraits<E>::append(arr, std::to_string(i), v[i]);
        arr.done();
    }
    static bool read(const bson::BSONElement& e, std::vector<E>& v)
    {
        if (e.type() != bson::kArray) return false;
        std::vector<E> out;
        bson::BSONObjIterator it(e.embeddedObject());
        while (it.more()) {
            E item{};
            if (!CFieldTraits<E>::read(it.next(), item)) return false;
            out.push_back(item);
        }
        v.swap(out);
        return true;
    }
    static void write(std::ostream& os, const std::vector<E>& v)
    {
        os << '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) os << ", ";
            CFieldTraits<E>::write(os, v[i]);
        }
        os << ']';
    }
    static bool equal(const std::vector<E>& a, const std::vector<E>& b)
    {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!CFieldTraits<E>::equal(a[i], b[i])) return false;
        return true;
    }
    static void deepen(std::vector<E>& v)
    {
        for (auto& item : v) CFieldTraits<E>::deepen(item);
    }
    static void get(const std::vector<E>&, CFieldValue& out) { out.m_eKind = CFieldValue::NONE; }
    static bool set(std::vector<E>&, const CFieldValue&) { return false; }
};

// A fixed-size array (order-book levels): a BSON array of at most N elements; missing ones keep their value.
template <class E, size_t N>
struct CFieldTraits<std::array<E, N>, void> {
    static constexpr EFieldType kType = FIELD_TYPE_LIST;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const std::array<E, N>& v)
    {
        bson::BSONObjBuilder arr(b.subarrayStart(name));
        for (size_t i = 0; i < N; ++i) CFieldTraits<E>::append(arr, std::to_string(i), v[i]);
        arr.done();
    }
    static bool read(const bson::BSONElement& e, std::array<E, N>& v)
    {
        if (e.type() != bson::kArray) return false;
        std::array<E, N> out = v;
        size_t i = 0;
        bson::BSONObjIterator it(e.embeddedObject());
        while (it.more()) {
            if (i >= N || !CFieldTraits<E>::read(it.next(), out[i])) return false;
            ++i;
        }
        v = out;
        return true;
    }
    static void write(std::ostream& os, const std::array<E, N>& v)
    {
        os << '[';
        for (size_t i = 0; i < N; ++i) {
            if (i) os << ", ";
            CFieldTraits<E>::write(os, v[i]);
        }
        os << ']';
    }
    static bool equal(const std::array<E, N>& a, const std::array<E, N>& b)
    {
        for (size_t i = 0; i < N; ++i)
            if (!CFieldTraits<E>::equal(a[i], b[i])) return false;
        return true;
    }
    static void deepen(std::array<E, N>& v)
    {
        for (auto& item : v) CFieldTraits<E>::deepen(item);
    }
    static void get(const std::array<E, N>&, CFieldValue& out) { out.m_eKind = CFieldValue::NONE; }
    static bool set(std::array<E, N>&, const CFieldValue&) { return false; }
};

// Field names of a keyed map's embedded document: the key itself for a text key, the decimal text for an int
// key (pledge lists: id to repo type). A name that is not a whole decimal int refuses the document.
template <class K>
struct CMapKeyName;

template <>
struct CMapKeyName<std::string> {
    static std::string toName(const std::string& key) { return key; }
    static bool fromName(const char* name, std::string& key)
    {
        key = name;
        return true;
    }
};

template <>
struct CMapKeyName<int> {
    static std::string toName(int key) { return std::to_string(key); }
    static bool fromName(const char* name, int& key)
    {
        const char* p = name;
        const bool negative = *p == '-';
        if (negative) ++p;
        if (*p == '\0') return false;
        int64_t value = 0;
        for (; *p; ++p) {
            if (*p < '0' || *p > '9') return false;
            value = value * 10 + (*p - '0');
            if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
        }
        if (negative) value = -value;
        if (value > INT32_MAX) return false;
        key = static_cast<int>(value);
        return true;
    }
};

// A keyed map: an embedded document whose field names are the keys.
template <class K, class E>
struct CFieldTraits<std::map<K, E>, typename std::enable_if<std::is_same<K, std::string>::value ||
                                                             std::is_same<K, int>::value>::type> {
    typedef std::map<K, E> Map;
    static constexpr EFieldType kType = FIELD_TYPE_LIST;
    static void append(bson::BSONObjBuilder& b, const std::string& name, const Map& v)
    {
        bson::BSONObjBuilder sub(b.subobjStart(name));
        for (const auto& item : v) CFieldTraits<E>::append(sub, CMapKeyName<K>::toName(item.first), item.second);
        sub.done();
    }
    static bool read(const bson::BSONElement& e, Map& v)
    {
        if (e.type() != bson::kObject) return false;
        Map out;
        bson::BSONObjIterator it(e.embeddedObject());
        while (it.more()) {
            bson::BSONElement item = it.next();
            K key{};
            E value{};
            if (!CMapKeyName<K>::fromName(item.fieldName(), key) || !CFieldTraits<E>::read(item, value)) return false;
            out[key] = value;
        }
        v.swap(out);
        return true;
    }
    static void write(std::ostream& os, const Map& v)
    {
        os << '{';
        bool first = true;
        for (const auto& item : v) {
            if (!first) os << ", ";
            first = false;
            os << item.first << ':';
            CFieldTraits<E>::write(os, item.second);
        }
        os << '}';
    }
    static bool equal(const Map& a, const Map& b)
    {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia->first != ib->first || !CFieldTraits<E>::equal(ia->second, ib->second)) return false;
        return true;
    }
    static void deepen(Map& v)
    {
        for (auto& item : v) CFieldTraits<E>::deepen(item.second);
    }
    static void get(const Map&, CFieldValue& out) { out.m_eKind = CFieldValue::NONE; }
    static bool set(Map&, const CFieldValue&) { return false; }
};

}  // namespace detail

// One declared field of a record class.
class IFieldAccessor {
public:
    explicit IFieldAccessor(const CFieldDes& des) : m_des(des) {}
    virtual ~IFieldAccessor() = default;
    // The field's id, BSON name, type and flags.
    const CFieldDes& des() const { return m_des; }

    // Appends the record's value of the field to the builder under the field's name.
    virtual void append(const IData& record, bson::BSONObjBuilder& builder) const = 0;
    // Reads the field from a BSON element; false, member unchanged, when the element's type does not fit.
    virtual bool read(IData& record, const bson::BSONElement& element) const = 0;
    // Writes the field's value as log text, unmasked: IData::toLogStream masks secret fields itself.
    virtual void write(const IData& record, std::ostream& os) const = 0;
    // True when the field is equal in both records (doubles within 1e-5, sub-records compared deeply).
    virtual bool equal(const IData& a, const IData& b) const = 0;
    // Copies the member from one record into the other by plain assignment: a sub-record pointer is shared, not
    // copied.
    virtual void assign(IData& to, const IData& from) const = 0;
    // After a copy: replaces the field's sub-records, also those inside lists, arrays and maps, by copies of their
    // own; other members are left as they are.
    virtual void deepen(IData& record) const = 0;
    // The value for the by-id getters; kind NONE for lists, maps and documents, which have no by-id form.
    virtual void get(const IData& record, CFieldValue& out) const = 0;
    // Sets the member from a by-id value; false, member unchanged, when the kind does not fit (a text into a
    // number, a record of another class, anything into a list or document).
    virtual bool set(IData& record, const CFieldValue& in) const = 0;
    // Byte offset of the member inside the record object.
    virtual int offset(const IData& record) const = 0;

private:
    CFieldDes m_des;
};

// One accessor class per member type: the member pointer is kept as a pointer into IData, so record classes
// share these instantiations instead of each (class, type) pair compiling its own.
template <class T>
class CFieldAccessor : public IFieldAccessor {
public:
    typedef detail::CFieldTraits<T> Traits;
    CFieldAccessor(const CFieldDes& des, T IData::*member) : IFieldAccessor(des), m_member(member) {}

    void append(const IData& r, bson::BSONObjBuilder& b) const override { Traits::append(b, des().m_strName, ref(r)); }
    bool read(IData& r, const bson::BSONElement& e) const override { return Traits::read(e, ref(r)); }
    void write(const IData& r, std::ostream& os) const override { Traits::write(os, ref(r)); }
    bool equal(const IData& a, const IData& b) const override { return Traits::equal(ref(a), ref(b)); }
    void assign(IData& to, const IData& from) const override { ref(to) = ref(from); }
    void deepen(IData& r) const override { Traits::deepen(ref(r)); }
    void get(const IData& r, CFieldValue& out) const override { Traits::get(ref(r), out); }
    bool set(IData& r, const CFieldValue& in) const override { return Traits::set(ref(r), in); }
    int offset(const IData& r) const override
    {
        return static_cast<int>(reinterpret_cast<const char*>(&ref(r)) - reinterpret_cast<const char*>(&r));
    }

private:
    // Only ever applied to records of the class the member belongs to: the table is that class's own.
    const T& ref(const IData& r) const { return r.*m_member; }
    T& ref(IData& r) const { return r.*m_member; }
    T IData::*m_member;
};

// The fields of one record class, its own after those of its parent class.
class CRecordTable {
public:
    typedef boost::shared_ptr<IData> (*Factory)();

    CRecordTable(const char* className, int classId, int storeTypeId, int baseId, const CRecordTable* parent,
                 Factory factory);
    CRecordTable(CRecordTable&&) = default;
    CRecordTable(const CRecordTable&) = delete;
    CRecordTable& operator=(const CRecordTable&) = delete;

    // Declares one field (id, BSON name, member, EFieldFlag bits) while the record macros build the table. A field
    // id or name the table already has (parent fields included), an empty name or "_typeId" throws
    // std::logic_error.
    template <class C, class T>
    void add(int fieldId, const char* name, T C::*member, int flags = 0)
    {
        CFieldDes des;
        des.m_nFieldId = fieldId;
        des.m_strName = name;
        des.m_eType = CFieldAccessor<T>::Traits::kType;
        des.m_nFlags = flags;
        addAccessor(std::shared_ptr<IFieldAccessor>(new CFieldAccessor<T>(des, static_cast<T IData::*>(member))));
    }

    // The class name as the record declaration writes it ("CDealDetail").
    const std::string& className() const { return m_strClassName; }
    // The class id: the "_typeId" of the class's documents and the hundreds of the field ids it declares.
    int classId() const { return m_nClassId; }
    // The type id the store files the class's records under; -1 when that is the class id.
    int storeTypeId() const { return m_nStoreTypeId; }
    // The id that groups the class with its variants (IData::getBaseId); the class id unless the declaration gives
    // another.
    int baseId() const { return m_nBaseId; }
    // Makes a default record of the class (TypeManager::create calls it).
    Factory factory() const { return m_factory; }
    // Every field, the parent class's first, in declaration order.
    const std::vector<std::shared_ptr<IFieldAccessor>>& fields() const { return m_fields; }
    // The field of that id; null when the class, parents included, has none.
    const IFieldAccessor* byId(int fieldId) const;
    // The field of that BSON name; null when the class, parents included, has none.
    const IFieldAccessor* byName(const std::string& name) const;
    // Replaces every sub-record of a freshly copied record by a copy of its own.
    void deepen(IData& record) const;

private:
    void addAccessor(const std::shared_ptr<IFieldAccessor>& accessor);

    std::string m_strClassName;
    int m_nClassId;
    int m_nStoreTypeId;
    int m_nBaseId;
    Factory m_factory;
    std::vector<std::shared_ptr<IFieldAccessor>> m_fields;
    std::unordered_map<int, size_t> m_byId;
    std::unordered_map<std::string, size_t> m_byName;
};

namespace detail {
// The table of a record's parent class; null for IData, which has none.
template <class P>
inline const CRecordTable* parentTable()
{
    return &P::recordTable();
}
template <>
inline const CRecordTable* parentTable<IData>()
{
    return nullptr;
}
// The factory of a record class: a new record of C with every field at its default.
template <class C>
boost::shared_ptr<IData> createRecord()
{
    return boost::shared_ptr<IData>(new C());
}
}  // namespace detail

}  // namespace qnservice
