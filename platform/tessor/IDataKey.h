#pragma once
// Subscription key of a record: its store type id and its text key. The empty text stands for every record of
// the type.

#include <string>
#include <utility>

namespace qnservice {

struct IDataKey {
    int m_nTypeId = 0;
    std::string m_strKey;

    IDataKey() = default;
    IDataKey(int typeId, const std::string& key) : m_nTypeId(typeId), m_strKey(key) {}
    IDataKey(int typeId, std::string&& key) : m_nTypeId(typeId), m_strKey(std::move(key)) {}

    // By type id, then by text byte-wise.
    bool operator<(const IDataKey& other) const
    {
        if (m_nTypeId != other.m_nTypeId) {
            return m_nTypeId < other.m_nTypeId;
        }
        return m_strKey.compare(other.m_strKey) < 0;
    }
    bool operator==(const IDataKey& other) const
    {
        return m_nTypeId == other.m_nTypeId && m_strKey == other.m_strKey;
    }
    bool operator!=(const IDataKey& other) const { return !(*this == other); }
};

}  // namespace qnservice
