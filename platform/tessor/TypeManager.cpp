/*
 * Turns BSON documents into records and enum values into display text, using two maps that one
 * process-wide manager fills in its constructor. Raw bytes are checked and copied first, then take
 * the same path as a ready document: the "_typeId" picks a table, the table's factory makes a
 * default record, and the record fills itself from the document. One shared mutex guards both
 * maps, so lookups can run side by side while a registration excludes them. Parse failures come
 * back as an empty pointer with a logged warning.
 */
#include "tessor/TypeManager.h"

#include <mongo/bson/bson_validate.h>

#include "utils/QNLog.h"

namespace qnservice {

namespace detail {
bool fillRecord(IData& work, const bson::BSONObj& document, std::string* misfit = nullptr);
std::string firstMisfitField(const CRecordTable& table, const bson::BSONObj& document);

// The document's own "_typeId" wins over the fallback: with fallback 7 and a "_typeId" of 9, class
// 9 is created. A non-numeric id, an unknown class or a field that does not fit gives an empty
// pointer, and nothing is logged here.
boost::shared_ptr<IData> parseSubRecord(const bson::BSONObj& document, int fallbackClassId)
{
    int classId = fallbackClassId;
    bson::BSONElement typeId = document["_typeId"];
    if (!typeId.eoo()) {
        if (!isNumeric(typeId)) return boost::shared_ptr<IData>();
        classId = static_cast<int>(elementToInt64(typeId));
    }
    boost::shared_ptr<IData> record = TypeManager::instance()->create(classId);
    if (!record || !fillRecord(*record, document)) return boost::shared_ptr<IData>();
    return record;
}
}  // namespace detail

TypeManager::TypeManager()
{
    // Both functions must register through the reference they receive. Calling instance() from
    // them would re-enter the initialization of its static, which is undefined behaviour.
    registerRecordTypes(*this);
    registerEnumNames(*this);
}

// Never destroyed, as the record tables it lists: a host's static destructors may still read records at exit.
TypeManager* TypeManager::instance()
{
    static TypeManager* const s_instance = new TypeManager();
    return s_instance;
}

void TypeManager::registerTable(const CRecordTable& table)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_tables[table.classId()] = &table;
}

const CRecordTable* TypeManager::getTable(int classId) const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    auto it = m_tables.find(classId);
    return it == m_tables.end() ? nullptr : it->second;
}

std::vector<int> TypeManager::getClassIds() const
{
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    std::vector<int> ids;
    // The map is ordered by key, which is what makes the ids ascending.
    for (const auto& item : m_tables) ids.push_back(item.first);
    return ids;
}

boost::shared_ptr<IData> TypeManager::create(int classId) const
{
    const CRecordTable* table = getTable(classId);
    // getTable has released its lock by now, so the factory runs unlocked and may itself call the
    // manager.
    return table ? table->factory()() : boost::shared_ptr<IData>();
}

boost::shared_ptr<IData> TypeManager::parse(const bson::BSONObj& document, bool flag,
                                            const boost::shared_ptr<IData>& base) const
{
    // Exceptions from creating or filling the record end in the handlers below, so callers need
    // only test for an empty pointer.
    try {
        if (!document.isValid() || !document.valid()) {
            QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse: invalid document of {} bytes", document.objsize());
            return boost::shared_ptr<IData>();
        }
        bson::BSONElement typeId = document["_typeId"];
        // A boolean is refused by its own test, so that true cannot pass for a class id.
        if (typeId.eoo() || !detail::isNumeric(typeId) || typeId.type() == bson::kBool) {
            QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse: document without a numeric _typeId");
            return boost::shared_ptr<IData>();
        }
        const int classId = static_cast<int>(detail::elementToInt64(typeId));
        boost::shared_ptr<IData> record = create(classId);
        if (!record) {
            QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse: unknown type id {}", classId);
            return boost::shared_ptr<IData>();
        }
        if (!record->bsonValueFromObj(document, flag, base)) {
            QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse: fields of type id {} do not fit their types (first: \"{}\")",
                       classId, detail::firstMisfitField(record->getRecordTable(), document));
            return boost::shared_ptr<IData>();
        }
        return record;
    } catch (const std::exception& e) {
        QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse failed: {}", e.what());
    } catch (...) {
        QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse failed");
    }
    return boost::shared_ptr<IData>();
}

boost::shared_ptr<IData> TypeManager::parse(const char* data, size_t length, bool flag,
                                            const boost::shared_ptr<IData>& base) const
{
    // Check the declared size against what was received before the BSON library reads any of it.
    if (!data || length < 5) {
        QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse: {} bytes is no document", data ? length : 0);
        return boost::shared_ptr<IData>();
    }
    if (length > static_cast<size_t>(bson::kMaxDocumentSize)) {
        QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse: {} bytes exceed the document size limit", length);
        return boost::shared_ptr<IData>();
    }
    if (!mongo::validateBSON(data, length).isOK()) {
        QN_LOG_FMT(QN_LOG_WARN, "[TypeManager] parse: malformed or truncated document of {} bytes", length);
        return boost::shared_ptr<IData>();
    }
    // BSONObj(data) only points into the caller's buffer; getOwned copies it, so the document no
    // longer depends on that buffer.
    return parse(bson::BSONObj(data).getOwned(), flag, base);
}

void TypeManager::registerEnumItem(const std::string& enumName, int value, const std::string& text, int traderTypeMask)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    // Appending keeps registration order, on which the lookup's choice of name depends.
    m_enumNames[enumName][value].push_back(CEnumItemName{traderTypeMask, text});
}

std::string TypeManager::getEnumItemName(const std::string& enumName, int value, int traderTypeMask) const
{
    {
        std::shared_lock<std::shared_mutex> lock(m_mutex);
        // find is used because operator[] would insert a missing key, a write that the shared lock
        // does not permit.
        auto e = m_enumNames.find(enumName);
        if (e != m_enumNames.end()) {
            auto item = e->second.find(value);
            if (item != e->second.end() && !item->second.empty()) {
                // With names "A" for mask 1 and "B" for mask 6, asking for 2 gives "B" (6 & 2 is
                // 2), while asking for 8 matches neither and falls back to "A".
                for (const auto& name : item->second)
                    if (name.m_nMask & traderTypeMask) return name.m_strText;
                return item->second.front().m_strText;
            }
        }
    }
    return std::to_string(value);
}

}  // namespace qnservice
