// Cookbook recipes of the data center and the account store: docs/guide/cookbook.md, "Data center and account
// store". Each recipe checks its own figures; the program exits non-zero when one is wrong.
#include <account/AccountDataInitializer.h>
#include <account/CAccountData.h>
#include <account/CStructVolume.h>
#include <account/DataCenter.h>
#include <account/PortfolioHelper.h>
#include <calc/DataListAs.h>
#include <record/TradeEnums.h>
#include <records/AccountInfo.h>
#include <records/AccountRecords.h>
#include <records/DealRecords.h>
#include <records/OrderRecords.h>
#include <records/PortfolioRecords.h>
#include <records/PositionRecords.h>
#include <tessor/RecordMacros.h>
#include <records/MarketRecords.h>
#include <tradercenter/IAccountCalculatorMgr.h>
#include <tradercenter/ICalculator.h>
#include <tradercenter/MemoryPrimitive.h>
#include <tradercenter/TraderCenter.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

// recipe: Set up a data center with one registered stock account store
// Locale and logging first, then the data center installed in the trader centre, then the store: account set,
// registered under its own key, initialised (before that no record signal is raised). check() counts failures.
// needs: nothing but the package: a UTF-8 `LC_CTYPE` locale for the log text, then `setDataCenter` before the first
// `getDataCenter()` (the trader centre has no data center by default), and `setAccountInfo` before `addAccount`.
// without it: `getDataCenter()` is an empty pointer, so `addAccount` through it crashes, no line; a store added before
// its account goes under the empty key, INFO "[datacenter] addAccount: a store without account info registered".
// see: HostGuide.md#start-up-in-order store.md#registering-looking-up-and-removing-stores
int failures = 0;

void check(bool good, const std::string& what)
{
    if (!good) {
        std::cerr << "cookbook_store: wrong: " << what << "\n";
        ++failures;
    }
}

bool near(double value, double expected) { return std::fabs(value - expected) < 1e-6; }

void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"))));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
}

boost::shared_ptr<CAccountInfo> stockAccount(const char* accountId)
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = BROKER_TYPE_STOCK;
    account->m_nPlatformId = 10001;
    account->m_strBrokerID = "host";
    account->m_strAccountID = accountId;
    return account;
}

boost::shared_ptr<CAccountData> openStore(const boost::shared_ptr<CAccountInfo>& account)
{
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account);
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);
    store->setInitialized(true, false);
    return store;
}

boost::shared_ptr<CAccountData> setUp()
{
    configureLogging();
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    const boost::shared_ptr<CAccountData> store = openStore(stockAccount("8001"));
    check(TraderCenter::instance()->getDataCenter()->getAccount(store->getKey()) == store, "the registered store");
    return store;
}
// end recipe

boost::shared_ptr<COrderDetail> order(const boost::shared_ptr<CAccountData>& store, const char* id, int traded)
{
    const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
    record->m_accountInfo = store->getAccountInfo();  // without it the order is not indexed by id
    record->m_strExchangeID = "SH";
    record->m_strInstrumentID = "600000";
    record->m_strOrderSysID = id;
    record->m_nVolumeTotal = 1000;
    record->m_nVolumeTraded = traded;
    return record;
}

// recipe: Push an order, a deal and a position and read them back
// Push through the data center by the account key; read by id or instrument, or a type's list (getVector: the
// stored objects themselves, not copies, in hash-key order, not push order; change none of them).
// getDeals appends to the vector handed in: pass an empty one.
// needs: the store registered with `addAccount` under its own key; `m_accountInfo` on each record (the order's id
// index and the record keys need it), `m_strOrderSysID` and the market on the order and on its deals.
// without it: a push for an unregistered key is dropped, INFO "[datacenter] no store registered under key:" once per
// key; an order without `m_accountInfo` is not found by `getOrderById`, INFO "[AccountData][account|<key>] record of
// type <id> pushed without m_accountInfo" once per store.
// see: store.md#the-stores-records-and-queries
void pushAndRead(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    // The order carries its own traded volume (300, set by the host as the broker reports it): the store folds no
    // deal into its order.
    dataCenter->updateData(store->getKey(), order(store, "1001", 300));
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = store->getAccountInfo();
    deal->m_strExchangeID = "SH";
    deal->m_strInstrumentID = "600000";
    deal->m_strOrderSysID = "1001";
    deal->m_strDealID = "D1";
    deal->m_nVolume = 300;
    dataCenter->updateData(store->getKey(), deal);
    const boost::shared_ptr<CPositionDetail> position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = store->getAccountInfo();
    position->m_strExchangeID = "SH";
    position->m_strInstrumentID = "600000";
    position->m_nVolume = 300;
    dataCenter->updateData(store->getKey(), position);

    const boost::shared_ptr<COrderDetail> found = store->getOrderById("1001");
    CAccountData::DealVector deals;
    store->getDeals("1001", "SH", deals);
    const boost::shared_ptr<CPositionDetail> held = store->getPositionDetail("SH", "600000");
    check(found && found->m_nVolumeTraded == 300, "the order by id");  // the 300 pushed, not summed from deals
    check(deals.size() == 1 && deals[0]->m_strDealID == "D1", "the order's one deal");
    check(held && held->m_nVolume == 300, "the position by instrument");
    check(store->getVector(RECORD_ORDER_DETAIL).size() == 1 && store->getVector(RECORD_DEAL_DETAIL).size() == 1
              && store->getVector(RECORD_POSITION_DETAIL).size() == 1,
          "one record in each type's list");
}
// end recipe

// recipe: Subscribe to one order and to every order, then release the handles
// A record key subscription gets the versions of that record only, an empty key the whole type. Releasing the
// last pointer to a handle ends it (there is no unsubscribe call): keep the handle while you want records.
// needs: the record key built from the record as it will be pushed (`m_accountInfo`, market and `m_strOrderSysID`
// set) and the handle kept; a store's own subscription needs neither `addAccount` nor `setInitialized`.
// without it: a key built otherwise gives a live handle that never fires, and a released handle gets no more calls;
// no line.
// see: store.md#subscriptions
void subscribeAndRelease(const boost::shared_ptr<CAccountData>& store)
{
    int oneOrder = 0;
    int everyOrder = 0;
    const std::string orderKey = order(store, "1001", 0)->getKey();
    boost::shared_ptr<CAccountData::SubRequest> one = store->subscribe(
        RECORD_ORDER_DETAIL, orderKey, [&oneOrder](const boost::shared_ptr<IData>&) { ++oneOrder; });
    boost::shared_ptr<CAccountData::SubRequest> every = store->subscribe(
        RECORD_ORDER_DETAIL, std::string(), [&everyOrder](const boost::shared_ptr<IData>&) { ++everyOrder; });
    store->updateData(order(store, "1001", 600), false);  // both callbacks
    store->updateData(order(store, "1002", 0), false);    // the type's callback only
    check(oneOrder == 1 && everyOrder == 2, "one key: 1 call; the type: 2 calls");

    one.reset();  // released: no more calls for 1001
    store->updateData(order(store, "1001", 1000), false);
    check(oneOrder == 1 && everyOrder == 3, "after the release: the key's count stays 1, the type's 3");
    every.reset();
}
// end recipe

// recipe: Subscribe to a type's records, then read the records already stored
// A new subscription is called back only for records pushed after it: none already in the store is replayed.
// So subscribe first, then read the backlog with getVector; a record pushed in between comes both ways. Keep the
// host's copies by record key: a callback replaces its record, the backlog only fills keys not yet held.
// needs: `subscribe` before `getVector` (nothing already stored is replayed), and a lock of the host's own around
// its copies: the callback runs on the pushing thread.
// without it: records stored before the subscription never reach the callback, and one pushed between a read and a
// later `subscribe` is missed both ways; no line.
// see: store.md#subscriptions store.md#quiet-answers
void subscribeThenReadBacklog()
{
    const boost::shared_ptr<CAccountData> store = openStore(stockAccount("8003"));
    store->updateData(order(store, "3001", 0), false);  // already stored when the host subscribes
    store->updateData(order(store, "3002", 0), false);
    std::mutex guard;  // the callback runs on the pushing thread, the backlog is read on this one
    std::map<std::string, boost::shared_ptr<IData>> held;  // the host's copies by record key
    int calls = 0;
    const boost::shared_ptr<CAccountData::SubRequest> handle = store->subscribe(
        RECORD_ORDER_DETAIL, std::string(), [&](const boost::shared_ptr<IData>& record) {
            const std::lock_guard<std::mutex> lock(guard);
            ++calls;
            held[record->getKey()] = record;  // the newest version
        });
    check(calls == 0 && held.empty(), "no replay: 3001 and 3002 not called back");

    store->updateData(order(store, "3003", 0), false);  // pushed between the subscription and the read
    const std::vector<boost::shared_ptr<IData>> backlog = store->getVector(RECORD_ORDER_DETAIL);
    {
        const std::lock_guard<std::mutex> lock(guard);
        for (const boost::shared_ptr<IData>& record : backlog) {
            held.emplace(record->getKey(), record);  // a key already held keeps the callback's version
        }
        check(calls == 1 && backlog.size() == 3 && held.size() == 3, "3003 came both ways, held once: 3 orders");
    }
    store->updateData(order(store, "3001", 400), false);
    const std::lock_guard<std::mutex> lock(guard);
    const auto first = boost::dynamic_pointer_cast<COrderDetail>(held[order(store, "3001", 0)->getKey()]);
    check(calls == 2 && held.size() == 3 && first && first->m_nVolumeTraded == 400, "3001's new version replaced");
}
// end recipe

// recipe: Remove an order from the store, and remove a store while subscribed
// removeData takes the record out of the type's list but leaves the id index: getOrderById still finds it;
// removeOrder(id) removes both. removeAccount unregisters the store: it keeps records and subscriptions, but
// pushes through the data center for its key are dropped (one INFO line) and the data center subscribes nothing.
// needs: `removeOrder(id)`, not `removeData`, to drop the id index too; `addAccount` again before pushing or
// subscribing through the data center under a removed key.
// without it: `removeData` leaves `getOrderById` answering the order, no line; pushes for the removed key are
// dropped, INFO "[datacenter] no store registered under key:", and `subscribe` answers an empty handle, INFO
// "[datacenter] subscribe: no store registered under key:" (each once per key).
// see: store.md#registering-looking-up-and-removing-stores store.md#the-stores-records-and-queries
void removeRecordAndStore(const boost::shared_ptr<CAccountData>& store)
{
    store->removeData(store->getOrderById("1002"));
    check(store->getVector(RECORD_ORDER_DETAIL).size() == 1 && store->getOrderById("1002"),
          "removeData: out of the list (1001 left), still found by id");
    store->removeOrder("1002");
    check(!store->getOrderById("1002"), "removeOrder: not found by id");

    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const std::string key = store->getKey();
    int received = 0;
    const auto handle = dataCenter->subscribe(key, RECORD_ORDER_DETAIL, std::string(),
                                              [&received](const boost::shared_ptr<IData>&) { ++received; });
    dataCenter->removeAccount(key);
    dataCenter->updateData(key, order(store, "1003", 0));  // dropped
    store->updateData(order(store, "1004", 0), false);     // straight into the store: filed and published
    check(handle && received == 1 && !store->getOrderById("1003") && store->getOrderById("1004"),
          "after removeAccount: the data center's push dropped, the store's own push received once");
    check(!dataCenter->getAccount(key) && !dataCenter->subscribe(key, RECORD_ORDER_DETAIL, "", {}),
          "no store and an empty handle under the removed key");
    dataCenter->addAccount(key, store);  // registered again: signals and data-center pushes come back
    dataCenter->updateData(key, order(store, "1005", 0));
    check(received == 2 && store->getOrderById("1005"), "registered again: the push arrives");
}
// end recipe

// recipe: Read a type's records as the host's own record class
// A host record class: its own class id, field ids of class id x 100 plus an ordinal, a getKey() (without one the
// store keeps one record of the type, each push replacing the last) and VARNEL_RECORD_DEFINE once. getDataListAs<T>
// casts each record of the type to T: a record of another class comes back as an empty pointer in its place.
// needs: `VARNEL_RECORD_DEFINE(CHostNote)` once in a source file (else the program does not link), a class id no
// library record uses, a `getKey()` of its own, and `getDataListAs` asked for the id the notes are filed under.
// without it: without `getKey()` the store keeps one note, each push replacing the last; a record of another class is
// an empty pointer in `out`, and a type the store holds none of leaves `out` empty; no line.
// see: store.md#the-stores-records-and-queries store.md#subscriptions
class CHostNote : public IData {
    VARNEL_RECORD(CHostNote, 990001,
        (99000101, std::string, m_strTopic, "topic", {})
        (99000102, int, m_nCount, "count", 0))

public:
    std::string getKey() const override { return m_strTopic; }
};

VARNEL_RECORD_DEFINE(CHostNote)

void readAsHostClass(const boost::shared_ptr<CAccountData>& store)
{
    for (const char* topic : {"margin call", "rebalance", "margin call"}) {
        const boost::shared_ptr<CHostNote> note = boost::make_shared<CHostNote>();
        note->m_strTopic = topic;
        note->m_nCount = 1;
        store->updateData(note, false);
    }
    std::vector<boost::shared_ptr<CHostNote>> notes;
    getDataListAs(store, CHostNote::kClassId, notes);
    check(notes.size() == 2 && notes[0] && notes[1], "two notes: the second 'margin call' replaced the first");

    std::vector<boost::shared_ptr<CHostNote>> wrong;
    getDataListAs(store, RECORD_ORDER_DETAIL, wrong);  // orders 1001, 1004 and 1005 (1002 removed, 1003 dropped)
    const size_t orders = store->getVector(RECORD_ORDER_DETAIL).size();
    bool allEmpty = true;
    for (const auto& entry : wrong) {
        allEmpty = allEmpty && !entry;
    }
    check(orders == 3 && wrong.size() == 3 && allEmpty, "three orders read as notes: three empty pointers");
}
// end recipe

// recipe: Apply a portfolio's increment records after matching its portfolio id
// setPortfolioIncrement applies any increment to any portfolio: match getPortfolioIncrementInfo's id and key
// first. A funds increment sets all three totals, so one that leaves m_dCash at its default sets the cash to 0.
// needs: nothing installed; the increment's `m_nPortfolioId` and `m_strPortfolioKey` set (compared here, never by the
// helper), every total of a funds increment filled, and `m_accountInfo` on each member's `CAccountFunds`.
// without it: `setPortfolioIncrement` applies any increment to the portfolio given, an unset total as 0; a member
// without `m_accountInfo` is skipped; a record that is no increment gives the id -1 and changes nothing; no line.
// see: store.md#portfolios-and-asset-units
bool applyIfOurs(const boost::shared_ptr<CPortfolio>& portfolio, const boost::shared_ptr<IData>& increment)
{
    int portfolioId = -1;
    std::string portfolioKey;
    CPortfolioHelper::getPortfolioIncrementInfo(increment, portfolioId, portfolioKey);
    if (portfolioId != portfolio->m_nPortfolioId || portfolioKey != portfolio->m_strPortfolioKey) {
        return false;
    }
    CPortfolioHelper::setPortfolioIncrement(portfolio, increment);
    return true;
}

void portfolioIncrements(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<CPortfolio> portfolio = boost::make_shared<CPortfolio>();
    portfolio->m_nPortfolioId = 7;
    portfolio->m_strPortfolioKey = "unit-7";
    portfolio->m_dCash = 5000.0;
    const boost::shared_ptr<CAccountFunds> member = boost::make_shared<CAccountFunds>();
    member->m_accountInfo = store->getAccountInfo();
    member->m_dBalance = 120000.0;
    const boost::shared_ptr<CPortfolioIncrementFunds> funds = boost::make_shared<CPortfolioIncrementFunds>();
    funds->m_nPortfolioId = 8;  // another portfolio's increment
    funds->m_strPortfolioKey = "unit-8";
    funds->m_funds.push_back(member);
    funds->m_dTotalAsset = 120000.0;
    funds->m_dNetAsset = 100000.0;  // m_dCash left at its default 0
    check(!applyIfOurs(portfolio, funds) && near(portfolio->m_dCash, 5000.0), "unit-8's increment skipped");

    funds->m_nPortfolioId = 7;
    funds->m_strPortfolioKey = "unit-7";
    check(applyIfOurs(portfolio, funds), "unit-7's increment applied");
    check(near(portfolio->m_dTotalAsset, 120000.0) && near(portfolio->m_dNetAsset, 100000.0)
              && near(portfolio->m_dCash, 0.0),
          "totals 120000 and 100000; the cash 5000 replaced by the default 0");
    check(portfolio->m_accountFunds.count(store->getKey()) == 1, "the member's funds under its account key");
}
// end recipe

// recipe: Ask the orderable volume of a stock account in new-calculation mode
// A stock store is in new-calculation mode: it asks the installed IAccountCalculatorMgr. Without one it answers
// 0 with an empty reason (ERROR once per store); INT64_MAX from the manager reads as DBL_MAX (no limit).
// needs: an `IAccountCalculatorMgr` installed with `setCalculatorMgr` (a stock store asks it alone, never an
// `ICalculator`), and `setAccountInfo` on the store first: the account's broker type decides the mode.
// without it: `m_dVolume` 0 and an empty `m_strReason` (the result is never empty), ERROR "[AccountData][account|<key>]
// no IAccountCalculatorMgr installed (new-calculation mode): orderable volume answered 0" once per store, then DEBUG.
// see: store.md#other-headers-of-this-subsystem HostGuide.md#operation-types-of-the-volume-questions
class CHostCalculatorMgr : public IAccountCalculatorMgr {
public:
    int64_t getCanOrderVolume(CalcParameter& param, std::string& message) override
    {
        if (param.m_nOperationType != 18) {  // stock buy; anything else: no limit here
            return CALC_UNLIMITED_VOLUME;
        }
        message = "cash 10000 at " + std::to_string(param.m_dPrice);
        return static_cast<int64_t>(10000.0 / param.m_dPrice / 100.0) * 100;  // whole lots of 100
    }
};

void orderableVolume(const boost::shared_ptr<CAccountData>& store)
{
    check(store->isNewCalcMode(), "a stock store calculates in new-calculation mode");
    const boost::shared_ptr<CStructVolume> without = store->getCanOrderVolumeWithReason("SH", "600000", 18, '1', 7.5);
    check(near(without->m_dVolume, 0.0) && without->m_strReason.empty(), "no manager: 0 and no reason");

    TraderCenter::instance()->setCalculatorMgr(boost::make_shared<CHostCalculatorMgr>());
    const boost::shared_ptr<CStructVolume> buy = store->getCanOrderVolumeWithReason("SH", "600000", 18, '1', 7.5);
    // 10000 / 7.5 = 1333.3, whole lots: 1300
    check(near(buy->m_dVolume, 1300.0) && !buy->m_strReason.empty(), "1300 with the manager's reason");
    const double sell = store->getCanOrderVolume("SH", "600000", 19, '1', 7.5, "", "", 0, 0);
    check(sell == DBL_MAX, "the manager's INT64_MAX answered as DBL_MAX");
    TraderCenter::instance()->setCalculatorMgr(boost::shared_ptr<IAccountCalculatorMgr>());
}
// end recipe

// recipe: Value a foreign-stock holding with a calculator of your own
// A store outside new-calculation mode (here broker type 1002; stock stores, type 2, are always in it) values
// nothing itself. setInitialized(true, true) subscribes the quotes of the positions held then and asks
// recalcAccount(store, true); every tick of the store's refresh timer hands the prices that moved, by (market,
// code), to applyPrices. The calculator finds the stored record by market and code, values a copy and pushes the
// copy back: it is called on the store's timer thread with no store lock held. Of ICalculator's methods a
// valuing calculator needs only these; the rest answer "nothing" here.
// needs: the `ICalculator` installed (`setCalculator`) and the positions pushed before `setInitialized(true, true)`,
// a refresh interval of 1 ms or more (the constructor's 100), and quotes pushed under the account's platform id.
// without it: no calculator: no `recalcAccount` and the prices dropped; a position pushed after `setInitialized` gets
// no quote subscription, so `pushPrice` reaches no store; `start` false arms no refresh timer; no line.
// see: HostGuide.md#stores-outside-new-calculation-mode store.md#other-headers-of-this-subsystem
class CValuingCalculator : public ICalculator {
public:
    std::atomic<int> recalcs{0};

    void recalcAccount(const boost::shared_ptr<CAccountData>&, bool) override { ++recalcs; }
    void applyPrice(const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<CPriceData>& price) override
    {
        value(store, price);  // used instead of applyPrices by a store whose interval is below 1
    }
    void applyPrices(const boost::shared_ptr<CAccountData>& store, const PriceMap& prices) override
    {
        for (const PriceMap::value_type& entry : prices) {
            value(store, entry.second);
        }
    }
    void calcPositionStatics(const boost::shared_ptr<CAccountData>&, const std::string&, const std::string&, bool,
                             int) override
    {
    }
    int64_t getCanOrderVolume(CalcParameter&) override { return 0; }
    int64_t getCanOrderVolumeWithOrders(CalcParameter&) override { return 0; }
    int64_t getSingleOpVolume(CalcParameter&) override { return 0; }
    int64_t getOptionCombStrategyCanOrderVolume(const boost::shared_ptr<CAccountData>&, int, int,
                                                const boost::shared_ptr<COptionCombStrategyParam>&,
                                                const std::string&, std::string&) override
    {
        return 0;
    }
    int onDeal(const boost::shared_ptr<CAccountData>&, const boost::shared_ptr<CDealDetail>&, bool) override
    {
        return 0;
    }
    void onCompact(const boost::shared_ptr<CAccountData>&, const boost::shared_ptr<CStkCompacts>&, bool) override {}
    void onContract(const boost::shared_ptr<CAccountData>&,
                    const boost::shared_ptr<CRepurchaseAgreementContractInfo>&) override
    {
    }
    void onOrder(const boost::shared_ptr<CAccountData>&, const boost::shared_ptr<COrderDetail>&) override {}
    boost::shared_ptr<IInstrumentCalculator> getInstrumentCalculator() override
    {
        return boost::shared_ptr<IInstrumentCalculator>();
    }
    int getSecondLegDirection(int direction) override { return direction == '0' ? '1' : '0'; }
    double calcDealCommission(const boost::shared_ptr<CDealDetail>&) override { return 0.0; }
    void splitOperations(OperationVolumes&, const boost::shared_ptr<CAccountData>&, const std::string&,
                         const std::string&, const std::vector<int>&, int, double, int64_t) override
    {
    }
    void splitSingleOperation(OperationVolumes&, const boost::shared_ptr<CAccountData>&, const std::string&,
                              const std::string&, int, int, double, int64_t) override
    {
    }
    std::string calcOtcSettleText(const std::string& source, int, int) override { return source; }

private:
    static void value(const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<CPriceData>& price)
    {
        const boost::shared_ptr<CPositionDetail> held =
            store->getPositionDetail(price->m_strExchangeID, price->m_strInstrumentID);
        if (!held) {
            return;
        }
        const boost::shared_ptr<CPositionDetail> valued = boost::dynamic_pointer_cast<CPositionDetail>(held->copy());
        valued->m_dLastPrice = price->m_dLastPrice;
        valued->m_dMarketValue = valued->m_nVolume * price->m_dLastPrice;  // a share is its own unit
        valued->m_dFloatProfit = (price->m_dLastPrice - valued->m_dOpenPrice) * valued->m_nVolume;
        store->updateData(valued, false);
    }
};

boost::shared_ptr<CPriceData> nyseQuote(const char* code, double last)
{
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_nPlatformId = 41001;  // the account's platform id: the store subscribed under it
    quote->m_strExchangeID = "NYSE";
    quote->m_strInstrumentID = code;
    quote->m_dLastPrice = last;
    return quote;
}

void valueWithOwnCalculator()
{
    const boost::shared_ptr<CValuingCalculator> calculator = boost::make_shared<CValuingCalculator>();
    TraderCenter::instance()->setCalculator(calculator);
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 1002;  // foreign stock
    account->m_nPlatformId = 41001;
    account->m_strBrokerID = "host";
    account->m_strAccountID = "US01";
    const boost::shared_ptr<CAccountData> store =
        boost::make_shared<CAccountData>(100, ACCOUNT_STARTUP_NORMAL);  // a tick every 100 ms
    store->setAccountInfo(account);
    check(!store->isNewCalcMode(), "a foreign-stock store is outside new-calculation mode");
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);

    const boost::shared_ptr<CPositionDetail> held = boost::make_shared<CPositionDetail>();
    held->m_accountInfo = account;
    held->m_strExchangeID = "NYSE";
    held->m_strInstrumentID = "IBM";
    held->m_strTradeID = "T1";
    held->m_nVolume = 100;
    held->m_dOpenPrice = 150.0;
    store->updateData(held, false);  // before setInitialized: only what is held then gets its quote
    store->setInitialized(true, true);
    const boost::shared_ptr<CMemoryPrimitive> primitive =
        boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive());
    check(calculator->recalcs == 1 && primitive->getSubscriptionCount(41001, "NYSE", "IBM") == 1,
          "recalcAccount asked once, the held stock's quote subscribed");

    primitive->pushPrice(nyseQuote("IBM", 155.0));
    // The timer thread hands the price over; wait for the value, not for time to pass.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    boost::shared_ptr<CPositionDetail> valued;
    while (std::chrono::steady_clock::now() < deadline) {
        valued = store->getPositionDetail("NYSE", "IBM");
        if (valued && near(valued->m_dMarketValue, 15500.0)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    check(valued && near(valued->m_dMarketValue, 100 * 155.0) && near(valued->m_dFloatProfit, (155.0 - 150.0) * 100),
          "the calculator's value: 15500, float profit 500");

    store->setInitialized(false, false);
    TraderCenter::instance()->getDataCenter()->removeAccount(store->getKey());
    TraderCenter::instance()->setCalculator(boost::shared_ptr<ICalculator>());
}
// end recipe

// recipe: Load an account at start-up when one query fails
// The initializer asks one type at a time; a failed reply stops the load: the completion gets that error with the
// types answered so far, and the loader counts as running (init() does nothing) until clear().
// needs: the loader held by a shared pointer (`boost::make_shared`), made with an account and a query function that
// calls `reply` once per type asked; `clear()` before the next `init()`.
// without it: `init()` loads nothing, ERROR "[AccountDataInitializer] init of a loader not held by a shared pointer"
// (no account: ERROR "[AccountDataInitializer] init without an account"); after a failed reply, INFO
// "[AccountDataInitializer][account|<key>] load stopped at type", `init()` asks nothing until `clear()`.
// see: store.md#start-up-load-accountdatainitializer
void startUpLoad()
{
    const boost::shared_ptr<CAccountInfo> account = stockAccount("8002");
    std::vector<int> asked;
    const AccountDataInitializer::QueryFunc query = [&asked, account](int typeId,
                                                                     const AccountDataInitializer::ReplyFunc& reply) {
        asked.push_back(typeId);
        AccountDataInitializer::DataVector records;
        if (typeId == RECORD_ORDER_DETAIL) {
            const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
            record->m_accountInfo = account;
            record->m_strExchangeID = "SH";
            record->m_strOrderSysID = "2001";
            records.push_back(record);
        }
        if (typeId == RECORD_POSITION_DETAIL) {
            reply(utils::QNError(100, "position service down"), records, bson::BSONObj());
        } else {
            reply(utils::QNError(), records, bson::BSONObj());
        }
    };
    int errorId = 0;
    AccountDataInitializer::ResultMap results;
    const auto loader = boost::make_shared<AccountDataInitializer>(
        account, query,
        [&errorId, &results](const utils::QNError& error, const AccountDataInitializer::ResultMap& got,
                             const AccountDataInitializer::CacheMap&) {
            errorId = error.errorID();
            results = got;
        });
    loader->init();
    // stock order: account detail, calculation settings, orders, then positions (which fail)
    check(errorId == 100 && results.size() == 3 && results[RECORD_ORDER_DETAIL].size() == 1,
          "stopped at the positions with the first three types answered");
    loader->init();
    check(asked.size() == 4 && loader->initing(), "a failed load counts as running: init() asks nothing");

    const boost::shared_ptr<CAccountData> store = openStore(account);  // push what arrived, then initialise
    for (const auto& type : results) {
        for (const auto& record : type.second) {
            store->updateData(record, false);
        }
    }
    check(store->getOrderById("2001") && !store->getPositionDetail("SH", "600000"), "orders filed, no positions");
    loader->clear();
    check(!loader->initing(), "clear() ends the failed load; init() may ask again");
}
// end recipe

// recipe: Push deals before their order and see them linked
// A deal is filed and indexed by its order id whether or not the order is there: getDeals lists it at once while
// getOrderById stays empty, and the order pushed later finds the same deals (nothing is dropped or linked again).
// getUnRevDealVolume(order) is the order's traded volume less its deals' volumes on the order's market: 0 when
// every deal is in, positive while deals are missing, negative while the order lags behind its deals, except an
// order that reports nothing traded yet: 0 then, however many of its deals arrived.
// needs: the same `m_strOrderSysID` and market on each deal as on its order, `m_accountInfo` on the order (the id
// index skips an order without it), and the order's `m_nVolumeTraded` set by the host.
// without it: `getDeals` lists only deals of that id and market; an order without `m_accountInfo` is not found by
// `getOrderById`, INFO "[AccountData][account|<key>] record of type <id> pushed without m_accountInfo" once per
// store; `getUnRevDealVolume` answers 0 for an order with nothing traded or no id, no line.
// see: store.md#the-stores-records-and-queries store.md#quiet-answers
boost::shared_ptr<CDealDetail> dealOf(const boost::shared_ptr<CAccountData>& store, const char* dealId, int volume)
{
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = store->getAccountInfo();
    deal->m_strExchangeID = "SH";
    deal->m_strInstrumentID = "600000";
    deal->m_strOrderSysID = "4001";
    deal->m_strDealID = dealId;
    deal->m_nVolume = volume;
    return deal;
}

void dealsBeforeOrder()
{
    const boost::shared_ptr<CAccountData> store = openStore(stockAccount("8004"));
    store->updateData(dealOf(store, "D1", 100), false);
    store->updateData(dealOf(store, "D2", 200), false);
    CAccountData::DealVector early;
    store->getDeals("4001", "SH", early);
    check(!store->getOrderById("4001") && early.size() == 2 && store->getVector(RECORD_DEAL_DETAIL).size() == 2,
          "before the order: no order 4001, both deals listed under its id");

    store->updateData(order(store, "4001", 300), false);  // the order reports 300 traded
    const boost::shared_ptr<COrderDetail> found = store->getOrderById("4001");
    CAccountData::DealVector linked;
    store->getDeals(found, linked);
    check(found && linked.size() == 2 && store->getUnRevDealVolume(found) == 0,
          "after the order: its two deals, 300 - (100 + 200) = 0 outstanding");

    store->updateData(order(store, "4001", 450), false);  // 150 more traded, its deal not here yet
    check(store->getUnRevDealVolume(store->getOrderById("4001")) == 150, "450 - 300 = 150 still to come");
    store->updateData(dealOf(store, "D3", 150), false);
    store->updateData(dealOf(store, "D4", 100), false);  // ahead of the order's next version
    check(store->getUnRevDealVolume(store->getOrderById("4001")) == -100, "450 - 550 = -100: the order lags");
    CAccountData::DealVector elsewhere;
    store->getDeals("4001", "SZ", elsewhere);
    check(elsewhere.empty(), "the same id on another market: no deals");
}
// end recipe

}  // namespace

int main()
{
    const boost::shared_ptr<CAccountData> store = setUp();
    pushAndRead(store);
    subscribeAndRelease(store);
    subscribeThenReadBacklog();
    removeRecordAndStore(store);
    readAsHostClass(store);
    portfolioIncrements(store);
    orderableVolume(store);
    valueWithOwnCalculator();
    startUpLoad();
    dealsBeforeOrder();
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    std::cout << "cookbook_store: " << (failures == 0 ? "all figures right" : "figures wrong") << "\n";
    return failures == 0 ? 0 : 1;
}
