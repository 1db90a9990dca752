// The account store as a host keeps it across a day and a restart: a main stock account with a sub-account that
// calculates with the main account's settings, the average cost of a holding computed from the deals and kept in
// the persistence file, the account removed while records are still pushed for it, the costs read back after the
// persistence service was closed and opened again, and a burst of records into a caching store that reaches the
// host as one batch. Exits non-zero when a figure is wrong. docs/guide/store.md, "Data center and account store".
#include <account/CAccountData.h>
#include <account/CostData.h>
#include <account/DataCenter.h>
#include <persist/PersistService.h>
#include <record/AccountKeys.h>
#include <records/AccountInfo.h>
#include <records/AccountRecords.h>
#include <records/CostRecords.h>
#include <records/DealRecords.h>
#include <records/OrderRecords.h>
#include <records/PositionRecords.h>
#include <tradercenter/TraderCenter.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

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

bool check(bool ok, const char* what)
{
    if (!ok) {
        std::cerr << "store: wrong: " << what << "\n";
    }
    return ok;
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

boost::shared_ptr<CAccountInfo> stockAccount(const char* subAccount)
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = BROKER_TYPE_STOCK;
    account->m_nPlatformId = 10001;
    account->m_strBrokerID = "host";
    account->m_strAccountID = "8001";
    account->m_strSubAccount = subAccount;
    return account;
}

// Registers a store and moves its costs to the trade day (which loads what the persistence file holds for it).
boost::shared_ptr<CAccountData> openStore(const boost::shared_ptr<CAccountInfo>& account)
{
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account);
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);
    store->initCostData("20240105");
    store->setInitialized(true, false);
    return store;
}

boost::shared_ptr<CDealDetail> deal(const boost::shared_ptr<CAccountInfo>& account, const char* id, int offset,
                                    int volume, double amount, const char* time)
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = "SH";
    record->m_strInstrumentID = "600000";
    record->m_strDealID = id;
    record->m_strOrderSysID = "1001";
    record->m_strTradingDay = "20240105";
    record->m_strTradeTime = time;
    record->m_nOffsetFlag = offset;
    record->m_nVolume = volume;
    record->m_dTradeAmount = amount;
    return record;
}

// The day's deals and the holding they leave. The cost calculation finds the holding by the cost date as its
// open date and no trade id.
void pushDay(const boost::shared_ptr<CAccountInfo>& account)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    dataCenter->updateData(account->getKey(), deal(account, "D1", '0', 1000, 10000.0, "09:30:01"));
    dataCenter->updateData(account->getKey(), deal(account, "D2", '0', 1000, 11000.0, "10:00:00"));
    dataCenter->updateData(account->getKey(), deal(account, "D3", '1', 500, 6000.0, "13:00:00"));
    const boost::shared_ptr<CPositionDetail> position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = account;
    position->m_strExchangeID = "SH";
    position->m_strInstrumentID = "600000";
    position->m_strOpenDate = "20240105";
    position->m_nVolume = 1500;
    dataCenter->updateData(account->getKey(), position);
}

// The sub-account's store finds its main store by the main account's key and takes its calculation settings;
// only main accounts keep persisted costs.
bool subAccount(const boost::shared_ptr<CAccountData>& mainStore)
{
    const boost::shared_ptr<CCalcInfo> settings = boost::make_shared<CCalcInfo>();
    settings->m_nMarginPriceType = '2';
    mainStore->updateData(settings, false);
    const boost::shared_ptr<CAccountInfo> account = stockAccount("A1");
    const boost::shared_ptr<CAccountData> store = openStore(account);
    const boost::shared_ptr<CCalcInfo> taken = store->getCalcInfo();
    return check(store->getMainAccount() == mainStore, "the sub-account's main store")
        && check(taken && taken->m_nMarginPriceType == '2', "the sub-account's settings")
        && check(accountDisplayID(account) == "A1" && accountDisplay(account) == "2-A1", "the display ids")
        && check(!store->getCostData()->loadCost(), "a sub-account loads no costs");
}

// Average cost over the day: 1000 at 10 and 1000 at 11 bought, 500 sold: 1500 held at 10.5, total 15750.
bool costFromDeals(const boost::shared_ptr<CAccountData>& store)
{
    pushDay(store->getAccountInfo());
    const boost::shared_ptr<CostData> costs = store->getCostData();
    const bool calculated = costs->calcCostByDeal(store);
    const boost::shared_ptr<CCostDetail> entry = costs->getCostDetail("SH", "600000", 0, SIDE_FLAG_RIGHT);
    const boost::shared_ptr<CPositionDetail> position = store->getPositionDetail("SH", "600000");
    std::cout << "store: SH.600000 1500 held at " << entry->m_dSingleCost << ", total " << entry->m_dTotalCost << "\n";
    return check(calculated && entry->m_nVolume == 1500 && near(entry->m_dSingleCost, 10.5)
                     && near(entry->m_dTotalCost, 15750.0), "the cost entry")
        && check(position && near(position->m_dSingleCost, 10.5), "the position's single cost")
        && check(costs->isCalclated("SHD3"), "the applied deal ids");
}

// Removed from the data center, the store keeps its records and its subscriptions; what is pushed through the
// data center for its key is dropped, and the record signal is no longer raised for it.
bool removeWhilePushed(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const std::string key = store->getKey();
    int received = 0;
    int signalled = 0;
    const auto handle = dataCenter->subscribe(key, RECORD_ORDER_DETAIL, std::string(),
                                              [&received](const boost::shared_ptr<IData>&) { ++received; });
    const boost::signals2::scoped_connection connection(dataCenter->onDataUpdate.connect(
        [&signalled](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) { ++signalled; }));
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = store->getAccountInfo();
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_strOrderSysID = "1001";
    dataCenter->updateData(key, order);
    dataCenter->removeAccount(key);
    const boost::shared_ptr<COrderDetail> late = boost::make_shared<COrderDetail>(*order);
    late->m_strOrderSysID = "1002";
    dataCenter->updateData(key, late);  // dropped, with one INFO line for the key
    const bool droppedLate = !store->getOrderById("1002");
    store->updateData(late, false);     // straight into the store: filed and published, no signal
    return check(handle && received == 2 && signalled == 1, "the removed store's subscription and signal")
        && check(droppedLate && store->getOrderById("1002") && store->getOrderById("1001"), "the removed store's orders")
        && check(!dataCenter->getAccount(key) && !dataCenter->subscribe(key, RECORD_ORDER_DETAIL, "", {}),
                 "no store under the removed key");
}

// After a restart the costs come back from the file with the ids of the deals applied: the same deals pushed
// again change nothing, and the holding takes its cost from the entries with refreshPosotion.
bool costsAfterReopen(const std::string& path)
{
    persist::CPersistService::instance()->close();
    if (!check(persist::CPersistService::instance()->open(path), "the persistence file reopened")) {
        return false;
    }
    const boost::shared_ptr<CAccountData> store = openStore(stockAccount(""));
    pushDay(store->getAccountInfo());
    const boost::shared_ptr<CostData> costs = store->getCostData();
    costs->calcCostByDeal(store);
    const bool untouched = near(store->getPositionDetail("SH", "600000")->m_dSingleCost, 0.0);
    costs->refreshPosotion(store);
    const boost::shared_ptr<CCostDetail> entry = costs->getCostDetail("SH", "600000", 0, SIDE_FLAG_RIGHT);
    return check(entry->m_nVolume == 1500 && near(entry->m_dTotalCost, 15750.0), "the reloaded cost entry")
        && check(costs->isCalclated("SHD1") && untouched, "the reloaded deal ids")
        && check(near(store->getPositionDetail("SH", "600000")->m_dSingleCost, 10.5), "the refreshed position");
}

// 200 versions of one order and one of another pushed while the store caches: the subscription gets every
// version at once, the host's batch slot one batch holding the last version of each order.
bool burst()
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CAccountInfo> account = stockAccount("");
    const boost::shared_ptr<CAccountData> store = dataCenter->getAccount(account->getKey());
    int received = 0;
    int signalled = 0;
    std::vector<std::vector<boost::shared_ptr<IData>>> batches;
    const auto handle = dataCenter->subscribe(account->getKey(), RECORD_ORDER_DETAIL, std::string(),
                                              [&received](const boost::shared_ptr<IData>&) { ++received; });
    const boost::signals2::scoped_connection one(dataCenter->onDataUpdate.connect(
        [&signalled](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) { ++signalled; }));
    const boost::signals2::scoped_connection many(dataCenter->onDatasUpdate.connect(
        [&batches](boost::shared_ptr<CAccountInfo>, std::vector<boost::shared_ptr<IData>> batch) {
            batches.push_back(batch);
        }));
    store->startCacheDatas();
    for (int traded = 1; traded <= 201; ++traded) {
        const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
        order->m_accountInfo = account;
        order->m_strExchangeID = "SH";
        order->m_strInstrumentID = "600000";
        order->m_strOrderSysID = traded == 201 ? "2002" : "2001";
        order->m_nVolumeTotal = 200;
        order->m_nVolumeTraded = traded == 201 ? 0 : traded;
        dataCenter->updateData(account->getKey(), order);
    }
    store->flushDatas();
    const boost::shared_ptr<COrderDetail> last = store->getOrderById("2001");
    return check(received == 201 && signalled == 0, "the records while caching")
        && check(batches.size() == 1 && batches[0].size() == 2, "one batch per flush, one record per key")
        && check(last && last->m_nVolumeTraded == 200, "the last version kept");
}

}  // namespace

int main()
{
    configureLogging();
    char directory[] = "/tmp/varnel-store-XXXXXX";
    if (!mkdtemp(directory)) {
        return 1;
    }
    const std::string path = std::string(directory) + "/state.db";
    bool succeeded = check(persist::CPersistService::instance()->open(path), "the persistence file opened");
    if (succeeded) {
        TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
        const boost::shared_ptr<CAccountData> mainStore = openStore(stockAccount(""));
        succeeded = subAccount(mainStore) && costFromDeals(mainStore) && removeWhilePushed(mainStore)
            && costsAfterReopen(path) && burst();
    }
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    persist::CPersistService::instance()->close();
    std::filesystem::remove_all(directory);
    return succeeded ? 0 : 1;
}
