// A host whose static object, made before main, pushes orders, subscribes, raises the record signal, logs and
// looks an instrument up from its destructor at exit: after the main thread's thread-locals and every static the
// library made while main ran are gone. It prints one line of what reached it; the account suite runs it and reads
// that line.

#include <atomic>
#include <cstdio>
#include <string>

#include <boost/make_shared.hpp>
#include <boost/signals2/connection.hpp>
#include <log4cxx/appenderskeleton.h>
#include <log4cxx/spi/loggingevent.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "records/AccountInfo.h"
#include "records/DealRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/RecordIds.h"
#include "support/AccountStoreTestRecords.h"
#include "tradercenter/TraderCenter.h"
#include "tradercenter/MemoryInstrumentCenter.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;

// The text that append() looks for spells this count out as "pushed 6 orders", so the two must
// change together or the logged count stays 0.
constexpr int kOrders = 6;
// append() compares this name in full, so a name shortened on its way into the log line would not
// be counted.
const char* const kThreadName = "exit-host-main-thread-with-a-long-name";

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare() clips the range to the text's length, so a text shorter than the prefix compares
    // unequal instead of throwing.
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Counts the lines written at exit that carry the thread's name.
class CCountingAppender : public log4cxx::AppenderSkeleton {
public:
    // Atomic, so the destructor's read does not depend on which thread runs append().
    std::atomic<int> m_nNamed{0};

    void close() override {}
    bool requiresLayout() const override { return false; }

protected:
    void append(const log4cxx::spi::LoggingEventPtr& event, log4cxx::helpers::Pool&) override
    {
        const std::string message = event->getMessage();
        // Both parts are needed: the prefix shows that the thread's name was still known at exit,
        // and the text keeps the similar line logged in main from being counted.
        if (startsWith(message, std::string("[") + kThreadName + "] ") &&
            message.find("[exit-host] pushed 6 orders at exit") != std::string::npos) {
            ++m_nNamed;
        }
    }
};

// The id ends up in two fields, so "exit-deal" gives the order id "exit-deal" and the deal id
// "Dexit-deal". Building the record again from the same arguments is how the destructor gets the
// key to look it up.
boost::shared_ptr<CDealDetail> deal(const boost::shared_ptr<CAccountInfo>& info, const std::string& id)
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_accountInfo = info;
    record->m_strExchangeID = "SH";
    record->m_strInstrumentID = "600000";
    record->m_strOrderSysID = id;
    record->m_strDealID = "D" + id;
    return record;
}

// arm() sets up the store, the listeners and the logger and pushes one round of records while main
// runs. The destructor pushes a second round under "exit-" names and counts what arrived, so the
// two rounds cannot be confused in the store.
class CPushAtExit {
public:
    void arm()
    {
        m_account = test::testAccount(2, "8800001");
        m_otherAccount = test::testAccount(2, "8800001", "sub-account-of-the-exit-host");
        m_store = test::newStore();
        m_store->setAccountInfo(m_account);
        const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
        TraderCenter::instance()->setDataCenter(dataCenter);
        dataCenter->addAccount(m_account->getKey(), m_store);
        m_store->setCloseInitiaized(true);
        // The callback captures this and the handle is a member, so the subscription is still held
        // when the destructor body pushes its orders.
        m_everyOrder = m_store->subscribe(RECORD_ORDER_DETAIL, std::string(),
                                          [this](const boost::shared_ptr<IData>&) { ++m_nSubscribed; });
        m_slot = dataCenter->onDataUpdate.connect(
            [this](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) { ++m_nSignalled; });
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = "SH";
        instrument->InstrumentID = "600000";
        instrument->InstrumentName = "PFYH";
        // The orders are pushed without a name, so finding "PFYH" on a stored one later shows that
        // this instrument was consulted.
        TraderCenter::instance()->getInstCenter()->updateInstruments({instrument});
        m_appender = std::make_shared<CCountingAppender>();
        g_QNStdLogger->setLevel(log4cxx::Level::getInfo());
        g_QNStdLogger->setAdditivity(false);
        g_QNStdLogger->addAppender(m_appender);
        qnlog::center().setAsyncLog(true);
        // Has to come before the destructor's log line, whose "[name] " prefix append() checks.
        utils::setThreadName(kThreadName);
        // The library's per-thread objects and lazily made statics come to life here, after this object.
        for (int i = 0; i < kOrders; ++i) {
            dataCenter->updateData(m_account->getKey(), order("main-", i));
        }
        dataCenter->updateData(m_account->getKey(), deal(m_otherAccount, "main-deal"));
        dataCenter->updateData(CAccountInfo().getKey(), test::unnamedOrder(m_account, "main-default"));
        QN_LOG_FMT(QN_LOG_INFO, "[exit-host] pushed {} orders in main", kOrders);
        // Drops what the pushes above counted, so the printed numbers cover the exit round only.
        m_nSubscribed = 0;
        m_nSignalled = 0;
        // Set last, so the destructor does its work only after a complete setup.
        m_bArmed = true;
    }

    ~CPushAtExit()
    {
        // Without arm() the account and store pointers are null, and the code below dereferences
        // them.
        if (!m_bArmed) {
            return;
        }
        // Fetched again through TraderCenter instead of kept from arm(), so the singleton itself
        // is also used at exit. The cast gives null for an absent center as well as for one of
        // another type.
        const boost::shared_ptr<DataCenter> dataCenter =
            boost::dynamic_pointer_cast<DataCenter>(TraderCenter::instance()->getDataCenter());
        if (!dataCenter) {
            std::printf("at exit: no data center\n");
            return;
        }
        const std::string key = m_account->getKey();
        // Declared before the handle, so it is destroyed after it and the callback's reference
        // stays valid for as long as the handle lives.
        int byKey = 0;
        // Subscribes to the key of the order that i = 0 builds below, while m_everyOrder was set
        // up without naming a single order.
        const boost::shared_ptr<IDataCenter::DataSubTable::SubRequest> handle = dataCenter->subscribe(
            key, RECORD_ORDER_DETAIL, test::unnamedOrder(m_account, "exit-0")->getKey(),
            [&byKey](const boost::shared_ptr<IData>&) { ++byKey; });
        // All six go in under the first account's key, although orders 1, 3 and 5 carry the other
        // account.
        for (int i = 0; i < kOrders; ++i) {
            dataCenter->updateData(key, order("exit-", i));
        }
        dataCenter->updateData(key, deal(m_otherAccount, "exit-deal"));
        // Uses the key of a default-constructed account, and the record is later looked for in
        // getGlobalData() instead of m_store.
        dataCenter->updateData(CAccountInfo().getKey(), test::unnamedOrder(m_account, "exit-default"));
        const int lookedUp = dataCenter->getInstrument("SH", "600000") ? 1 : 0;
        QN_LOG_FMT(QN_LOG_INFO, "[exit-host] pushed {} orders at exit", kOrders);
        // Logging was switched to asynchronous in arm(), so the line has to be flushed before
        // m_nNamed is read below.
        qnlog::center().flush();

        int stored = 0;
        int named = 0;
        for (int i = 0; i < kOrders; ++i) {
            // Looks the order up by the key of a freshly built equal one, so no pointer from the
            // pushing loop is needed.
            const boost::shared_ptr<COrderDetail> found = boost::dynamic_pointer_cast<COrderDetail>(
                m_store->getData(RECORD_ORDER_DETAIL, order("exit-", i)->getKey()));
            stored += found ? 1 : 0;
            // The whole && expression is the condition of ?:, so a missing order adds 0 and is
            // never dereferenced.
            named += found && found->m_strInstrumentName == "PFYH" ? 1 : 0;
        }
        const bool toDefault = static_cast<bool>(dataCenter->getGlobalData()->getData(
            RECORD_ORDER_DETAIL, test::unnamedOrder(m_account, "exit-default")->getKey()));
        const bool dealStored =
            static_cast<bool>(m_store->getData(RECORD_DEAL_DETAIL, deal(m_otherAccount, "exit-deal")->getKey()));
        // The two text parts are empty on success and appear only on failure, for example "stored
        // 6 of 6 (no deal), named 6".
        std::printf("at exit: stored %d of %d%s%s, named %d, subscribed %d, by key %d, signalled %d, looked up %d, "
                    "logged %d with the thread's name\n",
                    stored, kOrders, toDefault ? "" : " (not the default store's)", dealStored ? "" : " (no deal)",
                    named, m_nSubscribed.load(), byKey, m_nSignalled.load(), lookedUp, m_appender->m_nNamed.load());
        std::fflush(stdout);
    }

private:
    // Orders of the store's account and of another one, in turn: the other's key is built from the thread's memo.
    boost::shared_ptr<COrderDetail> order(const std::string& prefix, int i) const
    {
        // With the prefix "exit-", i = 0 gives "exit-0" for m_account and i = 1 gives "exit-1" for
        // m_otherAccount. The same arguments describe the same order, which the lookups rely on.
        return test::unnamedOrder(i % 2 == 0 ? m_account : m_otherAccount, prefix + std::to_string(i));
    }

    bool m_bArmed = false;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountInfo> m_otherAccount;
    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<CAccountData::SubRequest> m_everyOrder;
    // Disconnects when the members are destroyed, which is after the destructor body, so the
    // signal is still counted during the exit pushes.
    boost::signals2::scoped_connection m_slot;
    std::shared_ptr<CCountingAppender> m_appender;
    std::atomic<int> m_nSubscribed{0};
    std::atomic<int> m_nSignalled{0};
};

// Made before main, so destroyed after everything main made.
CPushAtExit g_pushAtExit;

}  // namespace

int main()
{
    // Called from main and not from a constructor, because statics first made during this call are
    // destroyed before g_pushAtExit, and that is the situation under test.
    g_pushAtExit.arm();
    return 0;
}
