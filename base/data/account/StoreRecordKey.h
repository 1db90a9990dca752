#pragma once
// The key a store files a record under: its hash at once, its text only when a step asks for it.
//
// Orders and deals make up most of what a store is pushed. Their keys start with their account's key, which
// is the same for run after run of records: the key and its hash are kept with the identity fields they were
// built from (by the store for its own account, and by each thread for the last other account it met),
// checked against the record's account on every use, and the hash is continued over the record's own parts.
// The result is the hash of data.getKey() without the text being built.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tessor/IDataKey.h"

namespace qnservice {

class CAccountInfo;
class IData;

// An account key and its hash, with the six identity fields they were built from.
class CAccountKeyMemo {
public:
    // Only a plain CAccountInfo qualifies: a class derived from it may form its key otherwise. Anything else
    // leaves the memo empty.
    void fill(const CAccountInfo* account);
    // Empties the memo: holds answers false until the next fill.
    void reset() { m_bValid = false; }
    // Whether the key of `account` is the one kept.
    bool holds(const CAccountInfo& account) const;

    // The account key kept and its utils::hash; meaningful while holds() answers true. After reset or a fill
    // that did not qualify they still give the last key filled (empty and 0 before any fill).
    const std::string& key() const { return m_strKey; }
    // See key().
    uint64_t keyHash() const { return m_nKeyHash; }

private:
    bool m_bValid = false;
    int m_nBrokerType = 0;
    int m_nPlatformId = 0;
    int m_nAccountKind = 0;
    std::string m_strBrokerID;
    std::string m_strAccountID;
    std::string m_strSubAccount;
    std::string m_strKey;
    uint64_t m_nKeyHash = 0;
};

class CStoreRecordKey {
public:
    // `ownAccount`, when given, is the store's memo of its own account; the caller keeps it unchanged for the
    // call.
    CStoreRecordKey(int typeId, const IData& data, const CAccountKeyMemo* ownAccount = nullptr);
    CStoreRecordKey(const CStoreRecordKey&) = delete;
    CStoreRecordKey& operator=(const CStoreRecordKey&) = delete;

    // utils::hash(data.getKey()).
    uint64_t hash() const { return m_nHash; }

    // Whether the key text is empty; known without building it.
    bool empty() const { return m_bHaveText && m_key.m_strKey.empty(); }

    // Whether the text has been built: false after construction and after a holdText that only kept the parts
    // (an order or deal of the store's own account) until key() builds it; true at once after a holdText that
    // built it.
    bool hasText() const { return m_bHaveText; }

    // The record's type id and key text as data.getKey() gives it, built on first use from the record as it is
    // then (or as it was at holdText); `ownAccount` as for the constructor.
    const IDataKey& key(const CAccountKeyMemo* ownAccount = nullptr);

    // Makes key() give the text of the record as it is now, also when it is asked later: an order or deal of
    // the store's own account keeps the few texts its key is made of (which seldom need the heap), any other
    // record has its text built at once. Asked before the record changes after construction; `ownAccount` is
    // the constructor's and outlives this object.
    void holdText(const CAccountKeyMemo* ownAccount);

private:
    const IData& m_data;
    IDataKey m_key;
    uint64_t m_nHash = 0;
    bool m_bHaveText = false;
    // The memo the hash was continued from, if any.
    const CAccountKeyMemo* m_pKeyMemo = nullptr;
    // What holdText kept of an order or deal of the store's own account: its market, order id and deal id one
    // after another (a longer record has its text built at once).
    const CAccountKeyMemo* m_pHeldAccount = nullptr;
    static constexpr std::size_t kHeldTexts = 64;
    char m_szHeld[kHeldTexts];
    std::size_t m_nHeldMarket = 0;
    std::size_t m_nHeldOrderSysID = 0;
    std::size_t m_nHeldDealID = 0;
    int m_nHeldDirection = 0;
};

}  // namespace qnservice
