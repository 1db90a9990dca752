// The registry of account stores: registration, look-up, routing of pushed records and subscriptions.

#include "account/DataCenter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>
#include <boost/weak_ptr.hpp>

#include "helper/LogOnceKeys.h"
#include "records/AccountInfo.h"
#include "utils/QNLog.h"
#include "utils/ThreadObject.h"

namespace qnservice {

namespace {

typedef boost::shared_lock<boost::shared_mutex> ReadGuard;
typedef boost::unique_lock<boost::shared_mutex> WriteGuard;
typedef std::shared_lock<utils::CReadMostlyMutex> AccountsReadGuard;
typedef std::unique_lock<utils::CReadMostlyMutex> AccountsWriteGuard;

// The key of an account without identity; records the host pushes for it belong to the default store. Never
// destroyed: a host's static destructor may push at exit, after the statics made meanwhile are gone.
const std::string& defaultAccountKey()
{
    static const std::string* const key = new std::string(CAccountInfo().getKey());
    return *key;
}

// Unregistered keys named at INFO, at most: past them a host that pushes under ever new keys gets DEBUG lines.
constexpr std::size_t kUnregisteredKeysSaid = 1024;

// Changes of any data center's registry, data centers made and gone, and accounts set, counted. A snapshot a
// thread took holds while the count is what it was then: a registry change raises the count under the registry
// lock, where the snapshot is read together with it.
std::atomic<uint64_t> g_nRegistryChanges{1};

}  // namespace

uint64_t DataCenter::registryChanges()
{
    return g_nRegistryChanges.load(std::memory_order_acquire);
}

void DataCenter::noteRegistryChange()
{
    g_nRegistryChanges.fetch_add(1, std::memory_order_acq_rel);
}

// Account key to store, in an open-addressed table of a power-of-two size, never changed once made. The keys
// lie one after another in one text, so that comparing the key asked for seldom leaves the cache. It holds the
// stores weakly: a thread's copy must not keep a removed store alive.
class CAccountRegistrySnapshot {
public:
    explicit CAccountRegistrySnapshot(const std::map<std::string, boost::shared_ptr<CAccountData>>& accounts)
    {
        std::size_t size = 8;
        while (size < accounts.size() * 2) {
            size *= 2;
        }
        m_entries.resize(size);
        m_nMask = size - 1;
        std::size_t textSize = 0;
        for (const auto& account : accounts) {
            textSize += account.first.size();
        }
        m_strKeys.reserve(textSize);
        for (const auto& account : accounts) {
            const uint64_t hash = hashOf(account.first);
            std::size_t slot = hash & m_nMask;
            while (m_entries[slot].m_bUsed) {
                slot = (slot + 1) & m_nMask;
            }
            Entry& entry = m_entries[slot];
            entry.m_bUsed = true;
            entry.m_nHash = hash;
            entry.m_nKeyOffset = m_strKeys.size();
            entry.m_nKeyLength = account.first.size();
            entry.m_store = account.second;
            m_strKeys += account.first;
        }
    }

    boost::shared_ptr<CAccountData> find(const std::string& key) const
    {
        const uint64_t hash = hashOf(key);
        for (std::size_t slot = hash & m_nMask;; slot = (slot + 1) & m_nMask) {
            const Entry& entry = m_entries[slot];
            if (!entry.m_bUsed) {
                return boost::shared_ptr<CAccountData>();
            }
            if (entry.m_nHash == hash && entry.m_nKeyLength == key.size() &&
                m_strKeys.compare(entry.m_nKeyOffset, entry.m_nKeyLength, key) == 0) {
                return entry.m_store.lock();
            }
        }
    }

private:
    struct Entry {
        uint64_t m_nHash = 0;
        std::size_t m_nKeyOffset = 0;
        std::size_t m_nKeyLength = 0;
        bool m_bUsed = false;
        boost::weak_ptr<CAccountData> m_store;
    };

    static uint64_t hashOf(std::string_view key) { return std::hash<std::string_view>()(key); }

    // At most half full, so every probe ends at an unused entry.
    std::vector<Entry> m_entries;
    std::size_t m_nMask = 0;
    std::string m_strKeys;
};

namespace {

// The snapshot a thread last took, with its data center and the count of changes then. Plain data, read per
// record straight from the thread pointer; the reference that keeps the snapshot is touched only when it changes.
__attribute__((tls_model("initial-exec"))) thread_local const DataCenter* t_pSnapshotCenter = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local uint64_t t_nSnapshotChanges = 0;
__attribute__((tls_model("initial-exec"))) thread_local const CAccountRegistrySnapshot* t_pSnapshot = nullptr;

struct CSnapshotHold {
    boost::shared_ptr<const CAccountRegistrySnapshot> m_snapshot;
    ~CSnapshotHold()
    {
        t_pSnapshotCenter = nullptr;
        t_pSnapshot = nullptr;
    }
};

// False on a thread whose hold is gone (its thread-locals are being or have been destroyed): nothing is kept.
bool holdSnapshot(const boost::shared_ptr<const CAccountRegistrySnapshot>& snapshot)
{
    CSnapshotHold* const hold = utils::CThreadObject<CSnapshotHold>::get();
    if (hold == nullptr) {
        return false;
    }
    hold->m_snapshot = snapshot;
    t_pSnapshot = snapshot.get();
    return true;
}

}  // namespace

DataCenter::DataCenter() : DataCenter(STARTUP_NORMAL) {}

DataCenter::DataCenter(E_STARTUP_MODE mode)
    : m_eStartupMode(mode),
      m_bUpToDate(false),
      m_eKLineDatasStatus(EKpKlineDataStatus()),
      m_eKLineStatStatus(EKpKlineDataStatus()),
      m_dHKExchangeRate(0.0),
      m_unregisteredKeysSaid(new CLogOnceKeys(kUnregisteredKeysSaid)),
      m_unsubscribableKeysSaid(new CLogOnceKeys(kUnregisteredKeysSaid))
{
    m_globalData = boost::make_shared<CAccountData>(kGlobalDataPriceInterval,
                                                    static_cast<E_ACCOUNT_STARTUP_MODE>(m_eStartupMode));
    // Not yet shared with anyone: no lock needed. The default store has no account info.
    m_mapAccounts[std::string()] = m_globalData;
    renewSnapshot();
    noteRegistryChange();
}

// Raised also here: a later data center at the same address must match neither a thread's snapshot nor an answer
// a store kept of its registration.
DataCenter::~DataCenter()
{
    noteRegistryChange();
}

// ---- Accounts ----------------------------------------------------------------------------------------------------

void DataCenter::addAccount(const std::string& accountKey, const boost::shared_ptr<CAccountData>& store)
{
    if (!store) {
        QN_LOG_FMT(QN_LOG_WARN, "[datacenter] addAccount without a store, key:{0}", accountKey);
        return;
    }
    boost::shared_ptr<CAccountData> previous;
    {
        boost::lock_guard<boost::mutex> writers(m_mtxAccountWriters);
        {
            AccountsWriteGuard guard(m_mtxAccounts);
            boost::shared_ptr<CAccountData>& entry = m_mapAccounts[accountKey];
            previous = entry;
            entry = store;
            renewSnapshot();
            noteRegistryChange();
        }
        if (!accountKey.empty()) {
            WriteGuard guard(m_mtxAccountInfos);
            m_mapAccountInfos[accountKey] = store->getAccountInfo();
        }
    }
    // Records pushed while the key had no store (the first time, or since it was removed) are told in one number.
    uint64_t dropped = m_unregisteredKeysSaid->takeCount(accountKey);
    if (accountKey.empty()) {
        dropped += m_unregisteredKeysSaid->takeCount(defaultAccountKey());
    }
    if (dropped != 0) {
        QN_LOG_FMT(QN_LOG_INFO,
                   "[datacenter] store registered under key:{0}: {1} records pushed for it while it had no store "
                   "were dropped",
                   accountKey, dropped);
    }
    if (accountKey.empty() && !store->getAccountInfo()) {
        // A store registered before its account was set: its key was still empty, the default store's.
        static std::atomic<bool> said{false};
        QN_LOG_FMT(said.exchange(true) ? QN_LOG_DEBUG : QN_LOG_INFO,
                   "[datacenter] addAccount: a store without account info registered under the empty key, the "
                   "default store's (setAccountInfo before addAccount registers it under its account's key)");
    }
    // Outside every data-center lock: clearing takes the store's own locks and stops its timer.
    if (previous && previous != store) {
        previous->clear();
    }
}

boost::shared_ptr<CAccountData> DataCenter::getAccount(const std::string& accountKey)
{
    return findAccount(accountKey);
}

std::string DataCenter::getActKeyByActId(const std::string& accountId, int brokerType)
{
    ReadGuard guard(m_mtxAccountInfos);
    for (const auto& entry : m_mapAccountInfos) {
        const boost::shared_ptr<CAccountInfo>& info = entry.second;
        if (info && info->m_strAccountID == accountId && info->m_nBrokerType == brokerType) {
            return info->getKey();
        }
    }
    return "_";
}

void DataCenter::removeAccount(const std::string& accountKey)
{
    boost::lock_guard<boost::mutex> writers(m_mtxAccountWriters);
    {
        AccountsWriteGuard guard(m_mtxAccounts);
        if (m_mapAccounts.erase(accountKey) != 0) {
            renewSnapshot();
        }
        noteRegistryChange();
    }
    {
        WriteGuard guard(m_mtxAccountInfos);
        m_mapAccountInfos.erase(accountKey);
    }
}

void DataCenter::updateData(const std::string& accountKey, const boost::shared_ptr<IData>& record)
{
    if (!record) {
        return;
    }
    boost::shared_ptr<CAccountData> store = findAccount(accountKey);
    if (!store && accountKey == defaultAccountKey()) {
        store = findAccount(std::string());
    }
    // The copied pointer keeps the store alive while it files the record, even if it is removed meanwhile.
    if (store) {
        store->updateData(record, false);
    } else {
        logDroppedRecord(accountKey, *record);
    }
}

void DataCenter::logDroppedRecord(const std::string& accountKey, const IData& record)
{
    uint64_t dropped = 0;
    switch (m_unregisteredKeysSaid->note(accountKey, dropped)) {
    case CLogOnceKeys::NOTE_FIRST:
        QN_LOG_FMT(QN_LOG_INFO,
                   "[datacenter] no store registered under key:{0}: records pushed for it are dropped (addAccount "
                   "first)",
                   accountKey);
        break;
    case CLogOnceKeys::NOTE_FULL_FIRST:
        QN_LOG_FMT(QN_LOG_INFO,
                   "[datacenter] {0} unregistered keys named already: records pushed for further unregistered keys "
                   "are dropped with a DEBUG line only",
                   m_unregisteredKeysSaid->capacity());
        break;
    default:
        break;
    }
    QN_LOG_FMT(QN_LOG_DEBUG, "[datacenter] updateData: no store under key:{0}, record of type {1} dropped",
               accountKey, record.getTypeId());
    // The running count at 2, 4, 8, ...: a few lines tell a handful of drops from a flood.
    if (dropped >= 2 && (dropped & (dropped - 1)) == 0) {
        QN_LOG_FMT(QN_LOG_DEBUG, "[datacenter] no store under key:{0}: {1} records pushed for it dropped so far",
                   accountKey, dropped);
    }
}

boost::shared_ptr<IDataCenter::DataSubTable::SubRequest> DataCenter::subscribe(const std::string& accountKey,
                                                                               int typeId,
                                                                               const std::string& recordKey,
                                                                               const DataCallback& callback)
{
    const boost::shared_ptr<CAccountData> store = findAccount(accountKey);
    if (!store) {
        QN_LOG_FMT(m_unsubscribableKeysSaid->onceLevel(accountKey, "[datacenter] subscribe:", "keys without a store"),
                   "[datacenter] subscribe: no store registered under key:{0}: no subscription made, an empty "
                   "request answered (addAccount first)",
                   accountKey);
        return boost::shared_ptr<DataSubTable::SubRequest>();
    }
    return store->subscribe(typeId, recordKey, callback);
}

boost::shared_ptr<CAccountData> DataCenter::findAccount(const std::string& accountKey)
{
    if (t_pSnapshotCenter != this || t_nSnapshotChanges != g_nRegistryChanges.load(std::memory_order_acquire)) {
        AccountsReadGuard guard(m_mtxAccounts);
        if (!holdSnapshot(m_snapshot)) {
            return m_snapshot->find(accountKey);
        }
        t_nSnapshotChanges = g_nRegistryChanges.load(std::memory_order_acquire);
        t_pSnapshotCenter = this;
    }
    return t_pSnapshot->find(accountKey);
}

void DataCenter::renewSnapshot()
{
    m_snapshot = boost::make_shared<const CAccountRegistrySnapshot>(m_mapAccounts);
}

// ---- Stores ------------------------------------------------------------------------------------------------------

std::vector<boost::shared_ptr<CAccountData>> DataCenter::getAccounts()
{
    std::vector<boost::shared_ptr<CAccountData>> stores;
    AccountsReadGuard guard(m_mtxAccounts);
    stores.reserve(m_mapAccounts.size());
    for (const auto& entry : m_mapAccounts) {
        stores.push_back(entry.second);
    }
    return stores;
}

const boost::shared_ptr<CAccountData>& DataCenter::getGlobalData() const
{
    return m_globalData;
}

// ---- Up-to-date flag ---------------------------------------------------------------------------------------------

void DataCenter::setUpToDate(bool upToDate)
{
    m_bUpToDate = upToDate;
}

bool DataCenter::isUpToDate() const
{
    return m_bUpToDate;
}

}  // namespace qnservice
