#include "tessor/RecordTable.h"

#include <stdexcept>

namespace qnservice {

CRecordTable::CRecordTable(const char* className, int classId, int storeTypeId, int baseId,
                           const CRecordTable* parent, Factory factory)
    : m_strClassName(className), m_nClassId(classId), m_nStoreTypeId(storeTypeId), m_nBaseId(baseId),
      m_factory(factory)
{
    if (parent) {
        for (const auto& field : parent->fields()) addAccessor(field);
    }
}

void CRecordTable::addAccessor(const std::shared_ptr<IFieldAccessor>& accessor)
{
    const CFieldDes& des = accessor->des();
    // A clash would make one field shadow another in every document: refuse the class outright.
    if (des.m_strName.empty() || des.m_strName == "_typeId" || m_byId.count(des.m_nFieldId) ||
        m_byName.count(des.m_strName)) {
        throw std::logic_error("record " + m_strClassName + ": duplicate or reserved field " +
                               std::to_string(des.m_nFieldId) + " " + des.m_strName);
    }
    m_byId[des.m_nFieldId] = m_fields.size();
    m_byName[des.m_strName] = m_fields.size();
    m_fields.push_back(accessor);
}

const IFieldAccessor* CRecordTable::byId(int fieldId) const
{
    auto it = m_byId.find(fieldId);
    return it == m_byId.end() ? nullptr : m_fields[it->second].get();
}

const IFieldAccessor* CRecordTable::byName(const std::string& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : m_fields[it->second].get();
}

void CRecordTable::deepen(IData& record) const
{
    for (const auto& field : m_fields) {
        if (field->des().m_eType == FIELD_TYPE_RECORD || field->des().m_eType == FIELD_TYPE_LIST)
            field->deepen(record);
    }
}

}  // namespace qnservice
