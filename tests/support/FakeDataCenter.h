/*
 * Stands in for the data center so that tests can see which updates the account stores publish.
 * Slots connected in the constructor append each raised signal to one of two lists, and tests read
 * those lists back as copies. Account stores are kept in a map by key, guarded by the same mutex
 * as the lists. A derived class adds an instrument lookup, and a scope object holds the plain fake
 * while it is installed.
 */
#pragma once
// A data center that only registers account stores and records the signals the stores raise, and a scope that
// installs it in TraderCenter.

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "account/CAccountData.h"
#include "records/MarketRecords.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace test {

class CFakeDataCenter : public IDataCenter {
public:
    // Holds the pointers from the signal, not copies of the objects. A record changed after the
    // signal therefore shows its new values here.
    struct CSingleUpdate {
        boost::shared_ptr<CAccountInfo> account;
        boost::shared_ptr<IData> record;
        utils::QNError error;
    };
    // One entry stands for one signal, so the grouping of records is preserved. Singles and
    // batches go to separate lists, so the order between a single update and a batch is not
    // recorded.
    struct CBatchUpdate {
        boost::shared_ptr<CAccountInfo> account;
        std::vector<boost::shared_ptr<IData>> records;
    };

    CFakeDataCenter()
    {
        // The slots capture a plain this, so no signal may be raised once destruction of this
        // object has begun.
        onDataUpdate.connect([this](boost::shared_ptr<CAccountInfo> account, boost::shared_ptr<IData> record,
                                    utils::QNError error) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_singles.push_back(CSingleUpdate{account, record, error});
        });
        onDatasUpdate.connect(
            [this](boost::shared_ptr<CAccountInfo> account, std::vector<boost::shared_ptr<IData>> records) {
                std::lock_guard<std::mutex> guard(m_mutex);
                m_batches.push_back(CBatchUpdate{account, records});
            });
    }

    // Uses find because operator[] would insert an empty entry for an unknown key. A miss gives a
    // null pointer.
    boost::shared_ptr<CAccountData> getAccount(const std::string& accountKey) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        const auto it = m_accounts.find(accountKey);
        return it == m_accounts.end() ? boost::shared_ptr<CAccountData>() : it->second;
    }

    // A store already registered under the key is replaced.
    void addAccount(const std::string& accountKey, const boost::shared_ptr<CAccountData>& store)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_accounts[accountKey] = store;
    }
    void removeAccount(const std::string& accountKey)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_accounts.erase(accountKey);
    }

    std::vector<CSingleUpdate> singles() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_singles;
    }
    std::vector<CBatchUpdate> batches() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_batches;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, boost::shared_ptr<CAccountData>> m_accounts;
    std::vector<CSingleUpdate> m_singles;
    std::vector<CBatchUpdate> m_batches;
};

// A fake data center that also lists instruments by market and code.
class CInstrumentListDataCenter : public CFakeDataCenter {
public:
    // Not covered by the mutex of the base class, so fill it before other threads look instruments
    // up.
    std::map<std::pair<std::string, std::string>, boost::shared_ptr<CInstrumentDetail>> instruments;

    using IDataCenter::getInstrument;
    // The using declaration above keeps the base overloads of the same name callable, which this
    // override would otherwise hide.
    boost::shared_ptr<CInstrumentDetail> getInstrument(const std::string& market, const std::string& code) override
    {
        const auto it = instruments.find(std::make_pair(market, code));
        return it == instruments.end() ? boost::shared_ptr<CInstrumentDetail>() : it->second;
    }

    // Lists an instrument with the underlying code given.
    boost::shared_ptr<CInstrumentDetail> list(const std::string& market, const std::string& code,
                                              const std::string& underlying = std::string())
    {
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->UnderlyingCode = underlying;
        // Listing the same market and code again replaces the entry. The returned pointer is the
        // listed object itself, so a test can set further fields on it afterwards.
        instruments[std::make_pair(market, code)] = instrument;
        return instrument;
    }
};

// Installs a fresh fake data center for the lifetime of the object; afterwards TraderCenter has none.
class CDataCenterScope {
public:
    // Scopes do not nest: when an inner one ends, TraderCenter has no data center even though the
    // outer scope still exists.
    CDataCenterScope() : m_dataCenter(boost::make_shared<CFakeDataCenter>())
    {
        TraderCenter::instance()->setDataCenter(m_dataCenter);
    }
    ~CDataCenterScope() { TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>()); }
    CDataCenterScope(const CDataCenterScope&) = delete;
    CDataCenterScope& operator=(const CDataCenterScope&) = delete;

    CFakeDataCenter& operator*() const { return *m_dataCenter; }
    CFakeDataCenter* operator->() const { return m_dataCenter.get(); }

private:
    boost::shared_ptr<CFakeDataCenter> m_dataCenter;
};

}  // namespace test
}  // namespace qnservice
