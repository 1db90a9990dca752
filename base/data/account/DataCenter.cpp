// The registry of account stores: registration, look-up, routing of pushed records and subscriptions.

#include "account/DataCenter.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>
#include <boost/weak_ptr.hpp>

#include "records/AccountInfo.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

typedef boost::shared_lock<boost::shared_mutex> ReadGuard;
typedef boost::unique_lock<boost::shared_mutex> WriteGuard;
typedef std::shared_lock<utils::CReadMostlyMutex> AccountsReadGuard;
typedef std::unique_lock<utils::CReadMostlyMutex> AccountsWriteGuard;

// The key of an account without identity; records the host pushes for it belong to the default store.
const std::string& defaultAccountKey()
{
    static const std::string key = CAccountInfo().getKey();
    return key;
}

// Changes of any data center's registry (and data centers made and gone), counted. A thread's last look-up
// holds while the count is what it was then: the count is read under the registry lock and raised under it.
std::atomic<uint64_t> g_nRegistryChanges{1};

void noteRegistryChange()
{
    g_nRegistryChanges.fetch_add(1, std::memory_order_acq_rel);
}

// The store a thread found last, so that a thread feeding one account finds it again without the registry's
// lock and text compares.
struct CLastFoundStore {
    const DataCenter* m_pCenter = nullptr;
    uint64_t m_nRegistryChanges = 0;
    std::string m_strKey;
    boost::weak_ptr<CAccountData> m_store;
};

CLastFoundStore& lastFoundStore()
{
    static thread_local CLastFoundStore last;
    return last;
}

}  // namespace

DataCenter::DataCenter() : DataCenter(STARTUP_NORMAL) {}

DataCenter::DataCenter(E_STARTUP_MODE mode)
    : m_eStartupMode(mode),
      m_bUpToDate(false),
      m_eKLineDatasStatus(EKpKlineDataStatus()),
      m_eKLineStatStatus(EKpKlineDataStatus()),
      m_dHKExchangeRate(0.0)
{
    m_globalData = boost::make_shared<CAccountData>(kGlobalDataPriceInterval,
                                                    static_cast<E_ACCOUNT_STARTUP_MODE>(m_eStartupMode));
    // Not yet shared with anyone: no lock needed. The default store has no account info.
    m_mapAccounts[std::string()] = m_globalData;
    noteRegistryChange();
}

// Raised also here: a later data center at the same address must not match a thread's last look-up.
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
            noteRegistryChange();
        }
        if (!accountKey.empty()) {
            WriteGuard guard(m_mtxAccountInfos);
            m_mapAccountInfos[accountKey] = store->getAccountInfo();
        }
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
        m_mapAccounts.erase(accountKey);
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
    }
}

boost::shared_ptr<IDataCenter::DataSubTable::SubRequest> DataCenter::subscribe(const std::string& accountKey,
                                                                               int typeId,
                                                                               const std::string& recordKey,
                                                                               const DataCallback& callback)
{
    const boost::shared_ptr<CAccountData> store = findAccount(accountKey);
    if (!store) {
        return boost::shared_ptr<DataSubTable::SubRequest>();
    }
    return store->subscribe(typeId, recordKey, callback);
}

boost::shared_ptr<CAccountData> DataCenter::findAccount(const std::string& accountKey)
{
    CLastFoundStore& last = lastFoundStore();
    if (last.m_pCenter == this && last.m_nRegistryChanges == g_nRegistryChanges.load(std::memory_order_acquire) &&
        last.m_strKey == accountKey) {
        boost::shared_ptr<CAccountData> store = last.m_store.lock();
        if (store) {
            return store;
        }
    }
    AccountsReadGuard guard(m_mtxAccounts);
    const auto it = m_mapAccounts.find(accountKey);
    if (it == m_mapAccounts.end()) {
        return boost::shared_ptr<CAccountData>();
    }
    last.m_pCenter = this;
    last.m_nRegistryChanges = g_nRegistryChanges.load(std::memory_order_acquire);
    last.m_strKey = accountKey;
    last.m_store = it->second;
    return it->second;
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
