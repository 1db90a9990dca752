// Cookbook recipes of the data helper services: docs/guide/cookbook.md, "Data helper services". Each recipe
// checks its own figures; the program exits non-zero when one is wrong.
#include <account/CAccountData.h>
#include <account/CostData.h>
#include <account/DataCenter.h>
#include <calc/COrderDetailHelper.h>
#include <calc/DataListAs.h>
#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <persist/PersistService.h>
#include <record/TradeEnums.h>
#include <records/AccountInfo.h>
#include <records/AccountRecords.h>
#include <records/CostRecords.h>
#include <records/DealRecords.h>
#include <records/DealStaticsRecords.h>
#include <records/OrderRecords.h>
#include <records/OrderStaticsRecords.h>
#include <records/PositionRecords.h>
#include <tessor/KeySplitter.h>
#include <tessor/TypeManager.h>
#include <tradercenter/TraderCenter.h>

#include <cfloat>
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

// recipe: Set up the data helper's services: persistence file, data center and a stock store
// Most DataHelper calls read only what they are handed; the persisted ones need the file open first (else they
// go to an in-memory database), the store ones a registered, initialised store.
// needs: nothing but the package and a writable directory for the file; a UTF-8 locale (C.UTF-8 when the
// environment gives C) for readable log text; `setAccountInfo` on the store before `addAccount` registers it.
// without it: `open` answers false with ERROR "persist: open database" (the path and the reason follow), later
// writes go to the in-memory database, lost at exit; a store added before its account sits under the empty key,
// INFO "[datacenter] addAccount: a store without account info registered under the empty key".
// see: datahelper.md#what-a-call-needs-and-what-it-answers-without-it HostGuide.md#settings
int failures = 0;

void check(bool good, const std::string& what)
{
    if (!good) {
        std::cerr << "cookbook_datahelper: wrong: " << what << "\n";
        ++failures;
    }
}

bool near(double value, double expected) { return std::fabs(value - expected) < 1e-6; }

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

boost::shared_ptr<CAccountData> setUp(const std::string& path)
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"))));
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
    check(persist::CPersistService::instance()->open(path), "the persistence file opened");
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(stockAccount(""));
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);
    return store;  // initialised by the deal statistics recipe, after its deals are in
}
// end recipe

boost::shared_ptr<COrderDetail> order(int status, int traded)
{
    const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
    record->m_accountInfo = stockAccount("");
    record->m_strExchangeID = "SH";
    record->m_strInstrumentID = "600000";
    record->m_strOrderSysID = "1001";
    record->m_nVolumeTotal = 1000;
    record->m_nVolumeTraded = traded;
    record->m_nEntrustStatus = status;
    return record;
}

// recipe: Fold order statistics from order changes with calcSumOrderStat
// The store keeps no order statistics: fold each change into a record you own, handing the version seen before.
// Handing no old version counts the order as new again: its count and ordered volume are added twice.
// needs: a `CAccountOrderStaticsData` of your own (the store keeps none) and, at each change, a copy of the order
// as folded before (one object per report: the same pointer as new and old moves nothing); `m_nEntrustStatus` set.
// without it: no old version counts the order as new again, its count and ordered volume added twice; an empty
// statistics or new order: nothing done; no line.
// see: calc.md#order-statistics
void orderStatistics()
{
    const boost::shared_ptr<CAccountOrderStaticsData> stats = boost::make_shared<CAccountOrderStaticsData>();
    const boost::shared_ptr<COrderDetail> reported = order(ENTRUST_STATUS_REPORTED, 0);
    const boost::shared_ptr<COrderDetail> part = order(ENTRUST_STATUS_PART_SUCC, 400);
    const boost::shared_ptr<COrderDetail> cancelled = order(ENTRUST_STATUS_PART_CANCEL, 400);
    COrderDetailHelper::calcSumOrderStat(stats, reported, boost::shared_ptr<COrderDetail>());
    COrderDetailHelper::calcSumOrderStat(stats, part, reported);
    COrderDetailHelper::calcSumOrderStat(stats, cancelled, part);
    check(stats->m_nOrderCount == 1 && stats->m_nEntrustVolume == 1000 && stats->m_nTradedVolume == 400
              && stats->m_nCancelCount == 1 && stats->m_nRejectCount == 0,
          "one order of 1000, 400 traded (0 -> 400 -> 400), one cancel");

    const boost::shared_ptr<CAccountOrderStaticsData> wrong = boost::make_shared<CAccountOrderStaticsData>();
    COrderDetailHelper::calcSumOrderStat(wrong, reported, boost::shared_ptr<COrderDetail>());
    COrderDetailHelper::calcSumOrderStat(wrong, part, boost::shared_ptr<COrderDetail>());
    check(wrong->m_nOrderCount == 2 && wrong->m_nEntrustVolume == 2000,
          "without the old version: 2 orders of 2000 for one order of 1000");
}
// end recipe

boost::shared_ptr<CDealDetail> deal(const boost::shared_ptr<CAccountInfo>& account, const char* id, int volume,
                                    double price)
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = "SH";
    record->m_strInstrumentID = "600000";
    record->m_strDealID = id;
    record->m_strOrderSysID = "1001";
    record->m_nDirection = ENTRUST_BUY;
    record->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    record->m_nVolume = volume;
    record->m_dPrice = price;
    record->m_dTradeAmount = volume * price;
    return record;
}

// recipe: Read a store's deal statistics and the key they are summed under
// setInitialized(true, ...) builds the statistics from the deals filed; a deal pushed later is summed only when
// handed to tryDealDetailtoDealStatic. One statistic per deal account: a sub-account's deal in the main store
// makes its own, keyed by CDealStatics::genKey with the deal's account.
// needs: the store registered with its `m_accountInfo`, and `setInitialized(true, ...)` after its deals are in;
// each later deal handed to `tryDealDetailtoDealStatic` with its stored old version; `m_dTradeAmount` on each deal.
// without it: before `setInitialized` no statistics (an empty list); a later deal not summed; a deal counted once
// and handed again without its old version counted twice; no `m_dTradeAmount`: amount 0, average 0; no line.
// see: datahelper.md#deal-statistics-order-summaries-and-position-sums store.md#sub-accounts
void dealStatistics(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<CAccountInfo> main = store->getAccountInfo();
    store->updateData(deal(main, "D1", 100, 10.0), false);
    store->updateData(deal(stockAccount("A1"), "D2", 200, 10.5), false);  // a sub-account's deal, main store
    store->setInitialized(true, false);
    std::vector<boost::shared_ptr<CDealStatics>> stats;
    getDataListAs(store, RECORD_DEAL_STATICS, stats);
    check(stats.size() == 2, "two statistics: the main account's and A1's");

    const boost::shared_ptr<CDealDetail> late = deal(main, "D3", 300, 11.0);
    store->updateData(late, false);
    const std::string key = CDealStatics::genKey(main, "SH", "600000", ENTRUST_BUY, OFFSET_FLAG_OPEN, '1', "");
    boost::shared_ptr<CDealStatics> mine;
    getDataAs(store, RECORD_DEAL_STATICS, key, mine);
    check(mine && mine->m_nVolume == 100, "the deal pushed after setInitialized not summed: still 100");
    DataHelper::tryDealDetailtoDealStatic(late, store, boost::shared_ptr<IData>(), false, "");
    getDataAs(store, RECORD_DEAL_STATICS, key, mine);
    // 100 at 10 and 300 at 11: 400 for 4300, average 10.75
    check(mine && mine->m_nVolume == 400 && near(mine->m_dTradeAmount, 4300.0) && near(mine->m_dAveragePrice, 10.75),
          "400 shares for 4300, average 10.75");
}
// end recipe

// recipe: Write records in chunks and read them back
// asyncWriteVector always answers true; the library has no reader. Read the chunk count from "<base>____size",
// then "<base>0", "<base>1", ... (no splitter before the number), each a "details" array of stored records.
// needs: the persistence file open (`open(path)` answered true, as in the set-up); records as non-empty pointers
// (an empty one is skipped, not counted); the chunks read back from the collection "KpTradeData".
// without it: before `open` the chunks land in the in-memory database, lost at exit, while `asyncWriteVector`
// answers true, no line; a write that fails shows only at `flush()` / `close()`, ERROR "persist: asyncWriteDatas".
// see: datahelper.md#bson-documents-extra-parameters-and-chunked-writes
void chunkedWrites()
{
    const std::string base = "hostdeals";
    std::vector<boost::shared_ptr<IData>> records;
    records.push_back(deal(stockAccount(""), "D1", 100, 10.0));
    records.push_back(boost::shared_ptr<IData>());  // skipped, not counted
    records.push_back(deal(stockAccount(""), "D2", 200, 10.5));
    check(DataHelper::asyncWriteVector("20240105", base, records), "the write queued");

    persist::CPersistService& service = *persist::CPersistService::instance();
    const bson::BSONObj size = service.readData("KpTradeData", base + KEY_SPLITTER + "size");
    const int chunks = size.isEmpty() ? -1 : size.getField("size").numberInt();
    std::vector<boost::shared_ptr<CDealDetail>> back;
    for (int k = 0; k < chunks; ++k) {
        const bson::BSONObj chunk = service.readData("KpTradeData", base + std::to_string(k));
        for (const bson::BSONElement& element : chunk.getField("details").Array()) {
            back.push_back(boost::dynamic_pointer_cast<CDealDetail>(TypeManager::instance()->parse(element.Obj())));
        }
    }
    check(chunks == 1 && back.size() == 2 && back[0] && back[1] && back[1]->m_strDealID == "D2"
              && back[1]->m_nVolume == 200,
          "one chunk of two deals (the empty entry skipped), in the order given");
}
// end recipe

// recipe: Tell final order statuses and platform kinds
// Cash accounts (broker types 2, 3, 7, 10, 11) are final by entrust status '5', '6', '8' or '9' only; an order
// without m_accountInfo is never final. getPlatFormId is a family for the flags: futures 20001 folds into 10000.
// needs: nothing but the arguments, no centre; for `completed` the order's `m_accountInfo` (its broker type picks
// the rule) and, on a cash account, `m_nEntrustStatus` itself set ('6' for a cancel).
// without it: `completed` answers false for an order without `m_accountInfo`, and on a cash account for one whose
// `m_nOrderStatus` alone says final; no line.
// see: calc.md#order-statistics datahelper.md#numbers-platforms-and-flags datahelper.md#status-and-market-tests
void finalStatusesAndPlatforms()
{
    check(COrderDetailHelper::isStkComplete(ENTRUST_STATUS_CANCELED)
              && !COrderDetailHelper::isStkComplete(ENTRUST_STATUS_PART_SUCC),
          "'6' final, '7' not");
    const boost::shared_ptr<COrderDetail> full = order(ENTRUST_STATUS_PART_SUCC, 1000);
    check(!COrderDetailHelper::completed(*full), "stock order '7', all 1000 traded: not final by volume");
    full->m_nEntrustStatus = ENTRUST_STATUS_SUCCEEDED;
    check(COrderDetailHelper::completed(*full), "stock order '8': final");
    full->m_accountInfo.reset();
    check(!COrderDetailHelper::completed(*full), "no account: never final");

    check(DataHelper::isStockPlatform(10001) && DataHelper::isFuturePlatform(20001), "10001 stock, 20001 futures");
    check(DataHelper::getPlatFormId(20001) == 10000, "futures 20001 folds into the family 10000");
    check(DataHelper::isCommandCompleted(static_cast<EOrderCommandStatus>(4)), "command status 4 final");
}
// end recipe

// recipe: Empty a repo holding at its expiry with repurchaseDataChange
// The library never calls it: call it at each new trade date. It empties, in place and without publishing,
// the repo holdings the date has reached by m_strExpireDate; a holding without that date is emptied at any date.
// needs: the store's `m_accountInfo` set; each repo holding's `m_strExpireDate` ("yyyymmdd") written when booked
// (only SH 204 and SZ 1318 codes count as repos); the host's call at each new trade date.
// without it: a store without account info: nothing done, no line; a holding without `m_strExpireDate` is emptied
// at any date, INFO once per holding "DataHelper::repurchaseDataChange : <key> has no expire date (m_strExpireDate)".
// see: datahelper.md#repos-and-pledges HostGuide.md#log-lines-that-name-a-missing-precondition
void repoExpiry(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<CPositionDetail> repo = boost::make_shared<CPositionDetail>();
    repo->m_accountInfo = store->getAccountInfo();
    repo->m_strExchangeID = "SH";
    repo->m_strInstrumentID = "204007";
    repo->m_nVolume = 1000;
    repo->m_dOpenCost = 100000.0;
    repo->m_strExpireDate = "20240104";
    store->updateData(repo, false);
    int published = 0;
    const auto handle = store->subscribe(RECORD_POSITION_DETAIL, std::string(),
                                         [&published](const boost::shared_ptr<IData>&) { ++published; });

    DataHelper::repurchaseDataChange(store, "20240103");
    check(repo->m_nVolume == 1000, "20240103: not reached, 1000 held");
    DataHelper::repurchaseDataChange(store, "20240104");
    const boost::shared_ptr<CPositionDetail> stored = store->getPositionDetail("SH", "204007");
    // the open price kept as cost / volume: 100000 / 1000 = 100
    check(stored && stored->m_nVolume == 0 && near(stored->m_dOpenCost, 0.0) && near(stored->m_dOpenPrice, 100.0),
          "20240104: emptied, open price 100");
    check(handle && published == 0, "emptied in place: nothing published");
}
// end recipe

// recipe: Read a credit account's debts and maintenance ratio from the broker's credit detail
// creditTranslate copies the debts and the maintenance ratio as sent and computes only the net asset (total
// asset less total debt): the total debt is not the sum of the two debts, and an unsent one stays DBL_MAX.
// needs: a `CCreditAccountDetail` as the target (a plain `CAccountDetail` takes the common amounts only); the
// account and every amount on the broker's record (its `m_accountInfo` replaces the detail's, an empty one too,
// and the detail's own amounts are overwritten); `m_dTotalAsset` and `m_dTotalDebt` sent; the data center
// installed for the detail's `m_strTradingDay`.
// without it: on a plain `CAccountDetail` no debt, ratio or net asset written; an unsent amount (the detail's own
// included) `DBL_MAX`, so an unsent total debt or asset leaves the net asset `DBL_MAX`; no account on the broker's
// record: the detail loses its own (its log text "[]"); no data center: the trading day kept; an empty pointer:
// nothing done; no line.
// see: calc.md#account-figures-the-broker-sends
void creditFigures()
{
    const boost::shared_ptr<CCreditDetail> broker = boost::make_shared<CCreditDetail>();
    broker->m_accountInfo = stockAccount("");
    broker->m_accountInfo->m_nBrokerType = BROKER_TYPE_CREDIT;  // the detail takes this account
    broker->m_dTotalAsset = 500000.0;
    broker->m_dFinDebt = 150000.0;
    broker->m_dSloDebt = 50000.0;  // total debt and ratio not sent
    const boost::shared_ptr<CCreditAccountDetail> detail = boost::make_shared<CCreditAccountDetail>();
    DataHelper::creditTranslate(detail, broker);
    check(near(detail->m_dFinDebt, 150000.0) && detail->m_dTotalDebt == DBL_MAX && detail->m_dNetAsset == DBL_MAX
              && detail->m_dPerAssurescaleValue == DBL_MAX,
          "no total debt sent: total, net asset and ratio DBL_MAX, not 200000, 300000 and a ratio");

    broker->m_dTotalDebt = 200000.0;
    broker->m_dPerAssurescaleValue = 2.5;  // the broker's 500000 / 200000
    DataHelper::creditTranslate(detail, broker);
    check(near(detail->m_dTotalDebt, 200000.0) && near(detail->m_dNetAsset, 300000.0)
              && near(detail->m_dPerAssurescaleValue, 2.5),
          "total debt 200000, net asset 500000 - 200000 = 300000, ratio 2.5 as sent");
    check(detail->m_accountInfo == broker->m_accountInfo, "the detail carries the broker record's account");
}
// end recipe

// recipe: Book two stock buys into a holding's cost and read its volume and average price
// The cost store books a stock holding's cost from the deals of the store: 1000 SH.600000 bought at 10.00 and 500
// at 10.60 are 1500 held at (10000 + 5300) / 1500 = 10.20, total 15300. The volume is the host's: push the holding
// with the volume the deals leave; the cost store changes no volume.
// needs: the store registered and `initCostData(day)` run; each deal with its own `m_strDealID`,
// `m_strTradeTime`, offset flag and `m_dTradeAmount`; the position detail with `m_strOpenDate` = the cost day and
// no trade id, and a position statistic of the same code with `m_bIsToday` true.
// without it: a buy without `m_dTradeAmount` adds its volume at no cost (INFO once); no detail of the cost day:
// the entry is booked and no detail gets its cost (INFO once); a statistic with `m_bIsToday` false keeps its
// costs, no line; a futures store: false, INFO once. The booked cost fills `m_dSingleCost` and `m_dTotalCost`, not
// `m_dOpenPrice`: valuing the detail with `CPositionDetailHelper::refresh` takes its floating profit from the open
// price, so copy the cost across first (an open price of 0 makes the profit the whole value, INFO once).
// see: calc.md#booking-stock-deals-into-a-position-statistic store.md#position-costs-and-their-persistence
void stockCostFromBuys()
{
    const boost::shared_ptr<CAccountInfo> account = stockAccount("");
    account->m_strAccountID = "8002";  // a store of its own: the cost store books every deal of its store
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account);
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    dataCenter->addAccount(store->getKey(), store);
    store->setInitialized(true, false);
    store->initCostData("20240105");
    const auto buy = [&](const char* id, const char* time, int volume, double price) {
        const boost::shared_ptr<CDealDetail> record = deal(account, id, volume, price);  // its amount volume x price
        record->m_strTradingDay = "20240105";
        record->m_strTradeTime = time;  // the order the cost store applies the deals in
        dataCenter->updateData(store->getKey(), record);
    };
    buy("B1", "09:31:00", 1000, 10.00);
    buy("B2", "10:15:00", 500, 10.60);
    const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
    detail->m_accountInfo = account;
    detail->m_strExchangeID = "SH";
    detail->m_strInstrumentID = "600000";
    detail->m_strOpenDate = "20240105";
    detail->m_nVolume = 1500;
    dataCenter->updateData(store->getKey(), detail);
    const boost::shared_ptr<CPositionStatics> statistic = boost::make_shared<CPositionStatics>();
    statistic->m_accountInfo = account;
    statistic->m_strExchangeID = "SH";
    statistic->m_strInstrumentID = "600000";
    statistic->m_nVolume = 1500;
    statistic->m_bIsToday = true;
    dataCenter->updateData(store->getKey(), statistic);

    const boost::shared_ptr<CostData> costs = store->getCostData();
    const bool booked = costs->calcCostByDeal(store);
    costs->refreshPosotion(store);
    const boost::shared_ptr<CCostDetail> entry = costs->getCostDetail("SH", "600000", 0, SIDE_FLAG_RIGHT);
    std::vector<boost::shared_ptr<CPositionStatics>> statistics;
    getDataListAs<CPositionStatics>(store, RECORD_POSITION_STATICS, statistics);
    const bool statisticCost = statistics.size() == 1 && near(statistics[0]->m_dSingleCost, 10.2)
        && near(statistics[0]->m_dTotalCost, 15300.0);
    std::cout << "cost: SH.600000 " << entry->m_nVolume << " held at " << entry->m_dSingleCost << ", total "
              << entry->m_dTotalCost << "\n";
    check(booked && entry->m_nVolume == 1500 && near(entry->m_dSingleCost, 10.2) && near(entry->m_dTotalCost, 15300.0),
          "the cost entry of two buys: 1500 at 10.20, 15300");
    check(near(store->getPositionDetail("SH", "600000")->m_dSingleCost, 10.2) && statisticCost,
          "the detail and the statistic take the cost");
    dataCenter->removeAccount(store->getKey());
}
// end recipe

}  // namespace

int main()
{
    char directory[] = "/tmp/varnel-cookbook-datahelper-XXXXXX";
    if (!mkdtemp(directory)) {
        return 1;
    }
    const boost::shared_ptr<CAccountData> store = setUp(std::string(directory) + "/state.db");
    orderStatistics();
    dealStatistics(store);
    chunkedWrites();
    finalStatusesAndPlatforms();
    repoExpiry(store);
    creditFigures();
    stockCostFromBuys();
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    persist::CPersistService::instance()->close();
    std::filesystem::remove_all(directory);
    std::cout << "cookbook_datahelper: " << (failures == 0 ? "all figures right" : "figures wrong") << "\n";
    return failures == 0 ? 0 : 1;
}
