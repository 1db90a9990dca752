#pragma once
// The key a store files a record under: its hash at once, its text only when a step asks for it.
//
// Orders and deals make up most of what a store is pushed. Their keys start with their account's key, which
// is the same for run after run of records: each thread keeps the last account's key and its hash, checked
// against the account's identity fields on every use, and continues that hash over the record's own parts.
// The result is the hash of data.getKey() without the text being built.

#include <cstdint>
#include <string>

#include "tessor/IDataKey.h"

namespace qnservice {

class IData;

class CStoreRecordKey {
public:
    CStoreRecordKey(int typeId, const IData& data);
    CStoreRecordKey(const CStoreRecordKey&) = delete;
    CStoreRecordKey& operator=(const CStoreRecordKey&) = delete;

    // utils::hash(data.getKey()).
    uint64_t hash() const { return m_nHash; }

    // Whether the key text is empty; known without building it.
    bool empty() const { return m_bHaveText && m_key.m_strKey.empty(); }

    // The record's type id and key text as data.getKey() gives it, built on first use from the record as it is
    // then.
    const IDataKey& key();

private:
    const IData& m_data;
    IDataKey m_key;
    uint64_t m_nHash = 0;
    bool m_bHaveText = false;
};

}  // namespace qnservice
