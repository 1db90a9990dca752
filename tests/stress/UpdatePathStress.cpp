// Stress run of the update path: writer threads push orders, deals and positions through
// DataCenter::updateData over many accounts while another thread removes, re-adds and replaces the accounts'
// stores and subscribers come and go. At the end every store that was ever registered is compared with what
// was sent to it while it was registered. A store still registered at the end holds every record sent to it in
// its latest version, nothing of another account, and indexes agreeing with the record map (a replaced or removed
// store is cleared, so only its calls are counted); every store gave one subscriber callback and every account
// one data-center signal per record sent.
//
//   varnel_stress [--seconds S] [--writers N] [--accounts N]      (defaults: 3 s, 8 writers, 100 accounts)
//
// Exit status 0 when every check held; the figures (records per second, lost records) go to stdout.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/RecordIds.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

using namespace qnservice;

namespace {

struct COptions {
    double seconds = 3.0;
    int writers = 8;
    int accounts = 100;
};

const int kTypes[] = {RECORD_ORDER_DETAIL, RECORD_DEAL_DETAIL, RECORD_POSITION_DETAIL};
const int kKeysPerWriter = 20;   // per account and type: records are replaced as well as added

// What was sent to one store while it was registered.
struct CExpected {
    boost::shared_ptr<CAccountData> store;
    std::mutex mutex;
    std::map<std::pair<int, std::string>, int> latest;   // (type, record key) -> version last sent
    std::atomic<long> sent{0};
    std::atomic<long> callbacks{0};
    std::atomic<long> foreignCallbacks{0};
    std::vector<boost::shared_ptr<CAccountData::SubRequest>> subscriptions;
};

struct CAccountSlot {
    boost::shared_ptr<CAccountInfo> info;
    std::string key;
    // Writers hold it shared while they push, the churner exclusively while it swaps the store: so a writer
    // knows which store its record went to, while pushes to one account still run side by side.
    boost::shared_mutex gate;
    std::shared_ptr<CExpected> current;   // empty while the account is removed
    std::vector<std::shared_ptr<CExpected>> all;
    std::atomic<long> signals{0};
    std::atomic<long> sentToAccount{0};
};

struct CFailures {
    std::atomic<long> lost{0}, stale{0}, foreign{0}, extra{0}, index{0}, missedCallbacks{0}, signals{0};
    long total() const
    {
        return lost + stale + foreign + extra + index + missedCallbacks + signals;
    }
};

std::string ownKey(int writer, int index)
{
    return "w" + std::to_string(writer) + "-" + std::to_string(index);
}

boost::shared_ptr<IData> makeRecord(int type, const boost::shared_ptr<CAccountInfo>& account, int writer, int index,
                                    int version)
{
    const std::string own = ownKey(writer, index);
    if (type == RECORD_ORDER_DETAIL) {
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = account;
        order->m_strExchangeID = "SH";
        order->m_strInstrumentID = "600000";
        order->m_strOrderSysID = own;
        order->m_nVolumeTotal = version;
        return order;
    }
    if (type == RECORD_DEAL_DETAIL) {
        const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = account;
        deal->m_strExchangeID = "SH";
        deal->m_strInstrumentID = "600000";
        deal->m_strOrderSysID = own;
        deal->m_strDealID = "d" + own;
        deal->m_nVolume = version;
        return deal;
    }
    const boost::shared_ptr<CPositionDetail> position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = account;
    position->m_strExchangeID = "SH";
    position->m_strInstrumentID = "P" + own;
    position->m_nVolume = version;
    return position;
}

int versionOf(const boost::shared_ptr<IData>& record)
{
    if (const auto order = boost::dynamic_pointer_cast<COrderDetail>(record)) return order->m_nVolumeTotal;
    if (const auto deal = boost::dynamic_pointer_cast<CDealDetail>(record)) return deal->m_nVolume;
    if (const auto position = boost::dynamic_pointer_cast<CPositionDetail>(record))
        return static_cast<int>(position->m_nVolume);
    return -1;
}

boost::shared_ptr<CAccountInfo> accountOf(const boost::shared_ptr<IData>& record)
{
    if (const auto order = boost::dynamic_pointer_cast<COrderDetail>(record)) return order->m_accountInfo;
    if (const auto deal = boost::dynamic_pointer_cast<CDealDetail>(record)) return deal->m_accountInfo;
    if (const auto position = boost::dynamic_pointer_cast<CPositionDetail>(record)) return position->m_accountInfo;
    return boost::shared_ptr<CAccountInfo>();
}

bool sameAccount(const boost::shared_ptr<IData>& record, const std::string& accountKey)
{
    const boost::shared_ptr<CAccountInfo> account = accountOf(record);
    return account && account->getKey() == accountKey;
}

// A fresh store for the slot, with a subscriber that stays for the store's whole life.
std::shared_ptr<CExpected> newExpected(CAccountSlot& slot)
{
    auto expected = std::make_shared<CExpected>();
    expected->store = boost::make_shared<CAccountData>(3000, ACCOUNT_STARTUP_NORMAL);
    expected->store->setAccountInfo(slot.info);
    expected->store->setCloseInitiaized(true);   // so the data-center signal path runs too
    CExpected* raw = expected.get();
    const std::string accountKey = slot.key;
    for (const int type : kTypes) {
        expected->subscriptions.push_back(
            expected->store->subscribe(type, std::string(), [raw, accountKey](const boost::shared_ptr<IData>& r) {
                ++raw->callbacks;
                if (!sameAccount(r, accountKey)) ++raw->foreignCallbacks;
            }));
    }
    return expected;
}

// A live store: holds exactly the latest version of every record sent to it, each indexed.
void checkContents(const CAccountSlot& slot, CExpected& expected, CFailures& failures)
{
    const boost::shared_ptr<CAccountData>& store = expected.store;
    std::map<int, size_t> perType;
    for (const auto& entry : expected.latest) {
        const int type = entry.first.first;
        ++perType[type];
        const boost::shared_ptr<IData> record = store->getData(type, entry.first.second);
        if (!record) {
            ++failures.lost;
            continue;
        }
        if (versionOf(record) != entry.second) ++failures.stale;
        if (type == RECORD_ORDER_DETAIL) {
            const auto order = boost::dynamic_pointer_cast<COrderDetail>(record);
            if (!order || store->getOrderById(order->m_strOrderSysID) != order) ++failures.index;
        } else if (type == RECORD_DEAL_DETAIL) {
            const auto deal = boost::dynamic_pointer_cast<CDealDetail>(record);
            CAccountData::DealVector deals;
            if (deal) store->getDeals(deal->m_strOrderSysID, deal->m_strExchangeID, deals);
            bool indexed = false;
            for (const auto& d : deals) indexed = indexed || d == deal;
            if (!indexed) ++failures.index;
        }
    }
    for (const int type : kTypes) {
        for (const auto& record : store->getMapData(type)) {
            if (!sameAccount(record.second, slot.key)) ++failures.foreign;
        }
        if (static_cast<size_t>(store->getStructDataSize(type)) != perType[type]) ++failures.extra;
    }
}

// Every store, also one replaced or removed (and so cleared) meanwhile: one call per record sent while it was
// registered, for the lifelong subscriber of the record's type, and none of another account.
void checkCallbacks(CExpected& expected, CFailures& failures)
{
    if (expected.callbacks != expected.sent) ++failures.missedCallbacks;
    failures.foreign += expected.foreignCallbacks;
}

bool parse(int argc, char** argv, COptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--seconds") && hasValue) options.seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--writers") && hasValue) options.writers = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--accounts") && hasValue) options.accounts = std::atoi(argv[++i]);
        else return false;
    }
    return options.seconds > 0 && options.writers > 0 && options.accounts > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--seconds S] [--writers N] [--accounts N]\n", argv[0]);
        return 2;
    }
    qnlog::center().setLogEnabled(false);
    test::CTraderCenterScope traderCenter;
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    const test::CWatchdog watchdog(std::chrono::seconds(static_cast<long>(options.seconds) + 300));

    std::vector<std::unique_ptr<CAccountSlot>> slots;
    std::unordered_map<std::string, CAccountSlot*> byKey;
    for (int i = 0; i < options.accounts; ++i) {
        auto slot = std::make_unique<CAccountSlot>();
        slot->info = boost::make_shared<CAccountInfo>();
        slot->info->m_nBrokerType = 2;
        slot->info->m_nPlatformId = 11;
        slot->info->m_strBrokerID = "broker";
        slot->info->m_strAccountID = "88" + std::to_string(100000 + i);
        slot->key = slot->info->getKey();
        slot->current = newExpected(*slot);
        slot->all.push_back(slot->current);
        dataCenter->addAccount(slot->key, slot->current->store);
        byKey[slot->key] = slot.get();
        slots.push_back(std::move(slot));
    }

    CFailures failures;
    std::atomic<long> unrouted{0};
    // The map is complete before any thread starts and only read afterwards.
    boost::signals2::scoped_connection connection = dataCenter->onDataUpdate.connect(
        [&](boost::shared_ptr<CAccountInfo> account, boost::shared_ptr<IData> record, utils::QNError) {
            const auto found = account ? byKey.find(account->getKey()) : byKey.end();
            if (found == byKey.end() || !sameAccount(record, found->first)) {
                ++failures.foreign;
                return;
            }
            ++found->second->signals;
        });

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + std::chrono::milliseconds(static_cast<long>(options.seconds * 1000));
    std::atomic<bool> running(true);
    std::atomic<long> pushed{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < options.writers; ++w) {
        threads.emplace_back([&, w]() {
            std::mt19937 random(1000 + w);
            int version = 0;
            long count = 0;
            while (std::chrono::steady_clock::now() < deadline) {
                for (int burst = 0; burst < 64; ++burst) {
                    CAccountSlot& slot = *slots[random() % slots.size()];
                    const int type = kTypes[random() % 3];
                    const int index = static_cast<int>(random() % kKeysPerWriter);
                    const boost::shared_ptr<IData> record = makeRecord(type, slot.info, w, index, ++version);
                    const std::string recordKey = record->getKey();
                    boost::shared_lock<boost::shared_mutex> gate(slot.gate);
                    dataCenter->updateData(slot.key, record);
                    ++count;
                    if (!slot.current) {
                        ++unrouted;
                        continue;
                    }
                    ++slot.current->sent;
                    ++slot.sentToAccount;
                    std::lock_guard<std::mutex> guard(slot.current->mutex);
                    slot.current->latest[std::make_pair(type, recordKey)] = version;
                }
            }
            pushed += count;
        });
    }
    // Removes, re-adds and replaces stores.
    threads.emplace_back([&]() {
        std::mt19937 random(7);
        while (std::chrono::steady_clock::now() < deadline) {
            CAccountSlot& slot = *slots[random() % slots.size()];
            std::shared_ptr<CExpected> replacement = random() % 4 == 0 ? nullptr : newExpected(slot);
            boost::unique_lock<boost::shared_mutex> gate(slot.gate);
            if (replacement) {
                dataCenter->addAccount(slot.key, replacement->store);
                slot.all.push_back(replacement);
            } else {
                dataCenter->removeAccount(slot.key);
            }
            slot.current = replacement;
            gate.unlock();
            std::this_thread::yield();
        }
        running = false;
    });
    // Subscribers that come and go, through the data center.
    std::atomic<long> transientForeign{0};
    threads.emplace_back([&]() {
        std::mt19937 random(11);
        std::vector<boost::shared_ptr<CAccountData::SubRequest>> held;
        while (running) {
            CAccountSlot& slot = *slots[random() % slots.size()];
            const std::string accountKey = slot.key;
            held.push_back(dataCenter->subscribe(accountKey, kTypes[random() % 3], std::string(),
                                                 [&transientForeign, accountKey](const boost::shared_ptr<IData>& r) {
                                                     if (!sameAccount(r, accountKey)) ++transientForeign;
                                                 }));
            if (held.size() > 32) held.erase(held.begin() + static_cast<long>(random() % held.size()));
            std::this_thread::yield();
        }
    });
    for (auto& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    long stores = 0;
    long live = 0;
    for (const auto& slot : slots) {
        for (const auto& expected : slot->all) {
            checkCallbacks(*expected, failures);
            ++stores;
        }
        if (slot->current) {
            checkContents(*slot, *slot->current, failures);
            ++live;
        }
        if (slot->signals != slot->sentToAccount) ++failures.signals;
    }
    failures.foreign += transientForeign;
    // A record pushed while its account was removed reaches no store, the default one included.
    for (const int type : kTypes) {
        if (dataCenter->getGlobalData()->getStructDataSize(type) != 0) ++failures.foreign;
    }

    std::printf("update path stress: %d writers, %d accounts, %.1f s, %ld records (%.0f per second), %ld stores "
                "(%ld live at the end), %ld pushed to removed accounts\n",
                options.writers, options.accounts, elapsed, pushed.load(), pushed / elapsed, stores, live,
                unrouted.load());
    std::printf("lost %ld, stale %ld, foreign %ld, extra %ld, index %ld, missed callbacks %ld, signal counts %ld\n",
                failures.lost.load(), failures.stale.load(), failures.foreign.load(), failures.extra.load(),
                failures.index.load(), failures.missedCallbacks.load(), failures.signals.load());
    return failures.total() == 0 && pushed > 0 ? 0 : 1;
}
