/*
 * Gives records their generic behaviour by walking the field table from getRecordTable():
 * printing, writing to and reading from BSON documents, comparing, and access to a field by id.
 * Secret fields are treated by path: logs show kSecretMask, documents for storage leave them out
 * under a per-thread flag, and toBson outside that flag includes them. Finished documents go
 * through withSecretsCut, which finds the classes by "_typeId". Reading fills a scratch record and
 * copies it back only on success. The methods here take no IData::Lock themselves, so a caller
 * sharing a record between threads holds it around them.
 */
#include "tessor/IData.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "tessor/RecordTable.h"
#include "tessor/TypeManager.h"
#include "utils/Hash.h"

namespace qnservice {

const char* const kSecretMask = "******";

namespace {
// Set while a document for storage is written on this thread; nested sub-records see it too.
bool& omittingSecrets()
{
    // Being per thread, the flag leaves a toBson running at the same time on another thread
    // unaffected.
    static thread_local bool omitting = false;
    return omitting;
}

class COmitSecrets {
public:
    // Saves the old value instead of assuming false: when one scope opens inside another, the end
    // of the inner one restores true and the outer document still goes without secrets.
    COmitSecrets() : m_previous(omittingSecrets()) { omittingSecrets() = true; }
    ~COmitSecrets() { omittingSecrets() = m_previous; }
    // A copy would restore the flag a second time when it ends.
    COmitSecrets(const COmitSecrets&) = delete;
    COmitSecrets& operator=(const COmitSecrets&) = delete;

private:
    bool m_previous;
};

bool isSecret(const IFieldAccessor& field)
{
    return (field.des().m_nFlags & FIELD_FLAG_SECRET) != 0;
}

// The class a document names by a numeric "_typeId" (as the sub-record reader takes it); null for a document
// that names none or a class that is not registered.
const CRecordTable* recordClassOf(const bson::BSONObj& document)
{
    const bson::BSONElement typeId = document.getField("_typeId");
    if (!detail::isNumeric(typeId)) return nullptr;
    const int64_t classId = detail::elementToInt64(typeId);
    // Checked before the cast to int: 4294967297 would otherwise narrow to 1 and pick the table of
    // an unrelated class.
    if (classId < INT32_MIN || classId > INT32_MAX) return nullptr;
    return TypeManager::instance()->getTable(static_cast<int>(classId));
}

bool isSecretIn(const CRecordTable* table, const char* fieldName)
{
    // Without a known class there are no field flags to consult, so nothing at this level counts
    // as secret.
    if (!table) return false;
    const IFieldAccessor* field = table->byName(fieldName);
    return field && isSecret(*field);
}

// The document rebuilt with each secret left out (masked false) or replaced by kSecretMask (masked true);
// the document itself when it holds none. The walk keeps its own stack instead of recursing: a document put
// together in code is not bounded by the depth the document readers accept.
bson::BSONObj withSecretsCut(const bson::BSONObj& document, bool masked)
{
    // One open object or array: where the walk stands in it, the class whose secret fields apply,
    // and the builder of its copy.
    struct CLevel {
        bson::BSONObjIterator it;
        const CRecordTable* table;
        std::unique_ptr<bson::BSONObjBuilder> builder;   // empty for the document itself
    };
    // Declared before the stack so that it outlives the nested builders, which write into its
    // buffer.
    bson::BSONObjBuilder root;
    bool cut = false;
    std::vector<CLevel> stack;
    stack.push_back(CLevel{bson::BSONObjIterator(document), recordClassOf(document), nullptr});
    while (!stack.empty()) {
        CLevel& level = stack.back();
        // This refers to root or to a builder on the heap, so it stays valid when the stack grows.
        // The reference level does not, and must not be used after a push_back.
        bson::BSONObjBuilder& out = level.builder ? *level.builder : root;
        if (!level.it.more()) {
            // Closes the nested object in the parent's buffer before the parent gets its next
            // element.
            if (level.builder) level.builder->done();
            stack.pop_back();
            continue;
        }
        const bson::BSONElement e = level.it.next();
        // Tested before the type, so a secret that holds an object or array is cut whole and not
        // walked into.
        if (isSecretIn(level.table, e.fieldName())) {
            cut = true;
            if (masked) out.append(e.fieldName(), kSecretMask);
        } else if (e.type() == bson::kObject) {
            const bson::BSONObj sub = e.embeddedObject();
            std::unique_ptr<bson::BSONObjBuilder> builder(new bson::BSONObjBuilder(out.subobjStart(e.fieldName())));
            stack.push_back(CLevel{bson::BSONObjIterator(sub), recordClassOf(sub), std::move(builder)});
        } else if (e.type() == bson::kArray) {
            std::unique_ptr<bson::BSONObjBuilder> builder(
                new bson::BSONObjBuilder(out.subarrayStart(e.fieldName())));
            // Array elements are named by index, so no table applies to them; an object inside the
            // array gets its own class when it is pushed. Nothing is dropped at this level, which
            // keeps the indexes free of gaps.
            stack.push_back(CLevel{bson::BSONObjIterator(e.embeddedObject()), nullptr, std::move(builder)});
        } else {
            out.append(e);
        }
    }
    return cut ? root.obj() : document;
}
}  // namespace

bool detail::writingStoredDocument()
{
    // Lets code outside this file ask whether the calling thread is inside a COmitSecrets scope.
    return omittingSecrets();
}

bson::BSONObj documentWithoutSecrets(const bson::BSONObj& document)
{
    return withSecretsCut(document, false);
}

bson::BSONObj documentWithSecretsMasked(const bson::BSONObj& document)
{
    return withSecretsCut(document, true);
}

// Takes no share in the record, so the caller must keep it alive until the lock is gone.
IData::Lock::Lock(const IData& data) : m_mutex(data.m_mtxRecord)
{
    m_mutex.lock();
}

// The share in m_keep stops the record and its mutex from being destroyed before the unlock. The
// pointer must not be null.
IData::Lock::Lock(const boost::shared_ptr<IData>& data) : m_keep(data), m_mutex(data->m_mtxRecord)
{
    m_mutex.lock();
}

IData::Lock::~Lock()
{
    m_mutex.unlock();
}

IData::~IData() = default;

std::pair<int, int> IData::getStructDes() const
{
    const CRecordTable& t = getRecordTable();
    return std::make_pair(t.classId(), t.storeTypeId());
}

int IData::getTypeId() const
{
    // The store type wins unless it is -1: (5, 3) gives 3, (5, -1) gives 5.
    const std::pair<int, int> des = getStructDes();
    return des.second != -1 ? des.second : des.first;
}

int IData::getBaseId() const
{
    return getRecordTable().baseId();
}

std::string IData::getKey() const
{
    return std::string();
}

uint64_t IData::getHashKey(int) const
{
    // Ignores its argument and hashes the key alone, so records with the same key hash alike even
    // when other fields differ.
    return utils::hash(getKey());
}

void IData::toStream(std::ostream& os) const
{
    os << getKey();
}

// Prints the fields in table order, as in X{a=1, b=2}. A secret keeps its name but shows the mask.
void IData::toLogStream(std::ostream& os) const
{
    const CRecordTable& t = getRecordTable();
    os << t.className() << '{';
    bool first = true;
    for (const auto& field : t.fields()) {
        if (!first) os << ", ";
        first = false;
        os << field->des().m_strName << '=';
        if (isSecret(*field)) os << kSecretMask;
        else field->write(*this, os);
    }
    os << '}';
}

std::string IData::toString() const
{
    std::ostringstream os;
    toLogStream(os);
    return os.str();
}

void IData::appendElementsWithNoTypeIdWithBson(bson::BSONObjBuilder& builder) const
{
    const bool omitSecrets = omittingSecrets();
    for (const auto& field : getRecordTable().fields()) {
        // A field skipped here is absent from the document, so reading that document back with
        // flag false keeps the value the record already has.
        if (omitSecrets && isSecret(*field)) continue;
        field->append(*this, builder);
    }
}

void IData::appendElements(bson::BSONObjBuilder& builder) const
{
    // recordClassOf needs this id to learn which fields of the finished document are secret.
    builder.append("_typeId", getRecordTable().classId());
    appendElementsWithNoTypeIdWithBson(builder);
}

void IData::appendElements_v2(bson::BSONObjBuilder& builder) const
{
    appendElements(builder);
}

bson::BSONObj IData::toBson() const
{
    bson::BSONObjBuilder builder;
    appendElements(builder);
    return builder.obj();
}

bson::BSONObj IData::toStoredBson() const
{
    // Lives until the return, so the flag covers the whole of toBson and is restored even when it
    // throws.
    const COmitSecrets omit;
    return toBson();
}

void IData::appendStoredElements(bson::BSONObjBuilder& builder) const
{
    const COmitSecrets omit;
    appendElements(builder);
}

bson::BSONObj IData::toBsonWithBson() const
{
    return toBson();
}

int IData::getOffset(int fieldId) const
{
    const IFieldAccessor* field = getRecordTable().byId(fieldId);
    return field ? field->offset(*this) : -1;
}

bool IData::isEqual(const IData& other) const
{
    const CRecordTable& t = getRecordTable();
    // Tables are compared by address: records with different tables are unequal, whatever their
    // fields hold.
    if (&t != &other.getRecordTable()) return false;
    for (const auto& field : t.fields())
        if (!field->equal(*this, other)) return false;
    return true;
}

namespace detail {
// Reads every known field of the document into `work`; false at the first field whose element does not fit, whose
// name then goes to `misfit` when one is given.
bool fillRecord(IData& work, const bson::BSONObj& document, std::string* misfit = nullptr)
{
    // Walks the document, not the table, so element order does not matter and fields it lacks keep
    // their value in work. Fields read before a misfit stay changed, which is why callers pass a
    // scratch record.
    const CRecordTable& t = work.getRecordTable();
    bson::BSONObjIterator it(document);
    while (it.more()) {
        bson::BSONElement e = it.next();
        const IFieldAccessor* field = t.byName(e.fieldName());
        if (!field) continue;  // "_typeId" and fields of newer versions
        if (!field->read(work, e)) {
            if (misfit) *misfit = e.fieldName();
            return false;
        }
    }
    return true;
}

// The name of the first element fillRecord stops at, "" when every element fits; read into a fresh record so the
// caller's is untouched.
std::string firstMisfitField(const CRecordTable& table, const bson::BSONObj& document)
{
    std::string misfit;
    try {
        // The temporary pointer keeps the fresh record alive until the call ends. An exception is
        // swallowed, and the name found so far is returned.
        fillRecord(*table.factory()(), document, &misfit);
    } catch (...) {
    }
    return misfit;
}
}  // namespace detail

bool IData::bsonValueFromObj(const bson::BSONObj& document, bool flag, const boost::shared_ptr<IData>& base)
{
    return bsonValueFromObj(document, flag, base.get());
}

bool IData::bsonValueFromObj(const bson::BSONObj& document, bool flag, const IData* base)
{
    const CRecordTable& t = getRecordTable();
    try {
        if (!document.isValid() || !document.valid()) return false;
        // Work on a copy so a document that fails half-way leaves this record as it was.
        boost::shared_ptr<IData> work = t.factory()();
        if (!flag) {
            // With flag false the document is laid over base, or over this record when base is
            // null or of another class. Reading {"status": 2} into a sub-command with id 7 keeps
            // the 7; with flag true the id goes back to its default.
            const IData& source = base && &base->getRecordTable() == &t ? *base : *this;
            for (const auto& field : t.fields()) field->assign(*work, source);
        }
        if (!detail::fillRecord(*work, document)) return false;
        // Reached only after every known element has been read.
        for (const auto& field : t.fields()) field->assign(*this, *work);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {
CFieldValue fieldValue(const IData& record, int fieldId)
{
    CFieldValue v;
    if (const IFieldAccessor* field = record.getRecordTable().byId(fieldId)) field->get(record, v);
    return v;
}

bool setFieldValue(IData& record, int fieldId, const CFieldValue& v)
{
    const IFieldAccessor* field = record.getRecordTable().byId(fieldId);
    // False for an unknown id as well as for a value the field refuses.
    return field && field->set(record, v);
}
}  // namespace

// Text and record fields give 0, which a caller cannot tell from a stored 0.
int64_t IData::getLong(int fieldId) const
{
    const CFieldValue v = fieldValue(*this, fieldId);
    switch (v.m_eKind) {
    case CFieldValue::INTEGER: return v.m_nInteger;
    case CFieldValue::REAL: return detail::doubleToInt64(v.m_dReal);
    case CFieldValue::BOOLEAN: return v.m_bBoolean ? 1 : 0;
    default: return 0;
    }
}

// Use getLong for 64-bit fields: 5000000000 comes back from here as 705032704.
int IData::getInt(int fieldId) const
{
    const CFieldValue v = fieldValue(*this, fieldId);
    switch (v.m_eKind) {
    // 64-bit integers keep their low 32 bits; a double beyond the int range (DBL_MAX: unset) is held to it.
    case CFieldValue::INTEGER: return static_cast<int>(v.m_nInteger);
    case CFieldValue::REAL: return detail::doubleToInt(v.m_dReal);
    case CFieldValue::BOOLEAN: return v.m_bBoolean ? 1 : 0;
    default: return 0;
    }
}

double IData::getDouble(int fieldId) const
{
    const CFieldValue v = fieldValue(*this, fieldId);
    switch (v.m_eKind) {
    // Exact only up to 2^53: 9007199254740993 becomes 9007199254740992.
    case CFieldValue::INTEGER: return static_cast<double>(v.m_nInteger);
    case CFieldValue::REAL: return v.m_dReal;
    case CFieldValue::BOOLEAN: return v.m_bBoolean ? 1.0 : 0.0;
    default: return 0.0;
    }
}

bool IData::getBool(int fieldId) const
{
    const CFieldValue v = fieldValue(*this, fieldId);
    switch (v.m_eKind) {
    case CFieldValue::INTEGER: return v.m_nInteger != 0;
    // A double still at DBL_MAX, the unset mark, reads as true.
    case CFieldValue::REAL: return v.m_dReal != 0.0;
    case CFieldValue::BOOLEAN: return v.m_bBoolean;
    default: return false;
    }
}

// Text comes back as it is, a sub-record as its key, and other kinds as the field prints them.
// Secrets are not masked here, so keep the result out of logs.
std::string IData::getString(int fieldId) const
{
    const IFieldAccessor* field = getRecordTable().byId(fieldId);
    if (!field) return std::string();
    CFieldValue v;
    field->get(*this, v);
    if (v.m_eKind == CFieldValue::TEXT) return v.m_strText;
    if (v.m_eKind == CFieldValue::RECORD) return v.m_record ? v.m_record->getKey() : std::string();
    std::ostringstream os;
    field->write(*this, os);
    return os.str();
}

boost::shared_ptr<IData> IData::getRecord(int fieldId) const
{
    const CFieldValue v = fieldValue(*this, fieldId);
    // Null stands for an unknown id, a field of another kind and an empty pointer alike.
    return v.m_eKind == CFieldValue::RECORD ? v.m_record : boost::shared_ptr<IData>();
}

// The description belongs to the field table; the caller must not delete it.
const CFieldDes* IData::getFieldDes(int fieldId) const
{
    const IFieldAccessor* field = getRecordTable().byId(fieldId);
    return field ? &field->des() : nullptr;
}

// The overloads only wrap the value with its kind; the field's own set decides whether it fits.
bool IData::setData(int fieldId, int value)
{
    CFieldValue v;
    v.m_eKind = CFieldValue::INTEGER;
    v.m_nInteger = value;
    return setFieldValue(*this, fieldId, v);
}

bool IData::setData(int fieldId, int64_t value)
{
    CFieldValue v;
    v.m_eKind = CFieldValue::INTEGER;
    v.m_nInteger = value;
    return setFieldValue(*this, fieldId, v);
}

bool IData::setData(int fieldId, double value)
{
    CFieldValue v;
    v.m_eKind = CFieldValue::REAL;
    v.m_dReal = value;
    return setFieldValue(*this, fieldId, v);
}

bool IData::setData(int fieldId, bool value)
{
    CFieldValue v;
    v.m_eKind = CFieldValue::BOOLEAN;
    v.m_bBoolean = value;
    return setFieldValue(*this, fieldId, v);
}

bool IData::setData(int fieldId, char value)
{
    CFieldValue v;
    v.m_eKind = CFieldValue::INTEGER;
    // Whether plain char is signed depends on the platform; the cast makes byte 0xE9 give -23
    // everywhere. A code such as '0' is stored as 48.
    v.m_nInteger = static_cast<signed char>(value);
    return setFieldValue(*this, fieldId, v);
}

bool IData::setData(int fieldId, const std::string& value)
{
    CFieldValue v;
    v.m_eKind = CFieldValue::TEXT;
    v.m_strText = value;
    return setFieldValue(*this, fieldId, v);
}

// Without this overload a string literal would convert to bool and pick that setData. Null is
// refused, as std::string cannot be built from it.
bool IData::setData(int fieldId, const char* value)
{
    return value ? setData(fieldId, std::string(value)) : false;
}

bool IData::setData(int fieldId, const boost::shared_ptr<IData>& value)
{
    CFieldValue v;
    v.m_eKind = CFieldValue::RECORD;
    v.m_record = value;
    return setFieldValue(*this, fieldId, v);
}

std::ostream& operator<<(std::ostream& os, const IData& data)
{
    // Streams the log form, so secrets are masked here too.
    data.toLogStream(os);
    return os;
}

}  // namespace qnservice
