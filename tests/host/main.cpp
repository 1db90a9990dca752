// A host built against the installed package with nothing but <Varnel.h>: it installs a data center, registers
// an account store, subscribes to records by key, pushes an order, a deal and a position through the data center
// and prints what reached it, then loads a trade calendar from a quote server. One function per step, so that a
// host start-up step can slot in between.
#include <Varnel.h>

#include <iostream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

namespace {

using namespace qnservice;

// What the subscriptions received, in arrival order; callbacks may run on any thread.
struct CReceived {
    std::mutex mutex;
    std::vector<std::string> lines;

    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(line);
    }
};

boost::shared_ptr<DataCenter> installDataCenter()
{
    const boost::shared_ptr<DataCenter> dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    return dataCenter;
}

boost::shared_ptr<CAccountInfo> registerAccount()
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = BROKER_TYPE_STOCK;
    account->m_nPlatformId = 10001;
    account->m_strBrokerID = "host";
    account->m_strAccountID = "8001";
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account);
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);
    return account;
}

struct CTrades {
    boost::shared_ptr<COrderDetail> order;
    boost::shared_ptr<CDealDetail> deal;
    boost::shared_ptr<CPositionDetail> position;
};

// Orders, deals and positions name their account and instrument by the same fields.
template <class TRecord>
boost::shared_ptr<TRecord> onInstrument(const boost::shared_ptr<CAccountInfo>& account)
{
    const boost::shared_ptr<TRecord> record = boost::make_shared<TRecord>();
    record->m_accountInfo = account;
    record->m_strExchangeID = "SH";
    record->m_strInstrumentID = "600000";
    record->m_strInstrumentName = "浦发银行";
    return record;
}

CTrades makeTrades(const boost::shared_ptr<CAccountInfo>& account)
{
    CTrades trades;
    trades.order = onInstrument<COrderDetail>(account);
    trades.order->m_strOrderSysID = "1001";
    trades.order->m_nDirection = ENTRUST_BUY;
    trades.order->m_nVolumeTotal = 300;
    trades.order->m_nVolumeTraded = 100;
    trades.order->m_nEntrustStatus = ENTRUST_STATUS_PART_SUCC;

    trades.deal = onInstrument<CDealDetail>(account);
    trades.deal->m_strOrderSysID = "1001";
    trades.deal->m_strDealID = "D1";
    trades.deal->m_dPrice = 7.5;
    trades.deal->m_nVolume = 100;

    trades.position = onInstrument<CPositionDetail>(account);
    trades.position->m_strTradeID = "D1";
    trades.position->m_nVolume = 100;
    trades.position->m_dOpenPrice = 7.5;
    return trades;
}

std::vector<boost::shared_ptr<IDataCenter::DataSubTable::SubRequest>> subscribeByKey(const std::string& accountKey,
                                                                                    const CTrades& trades,
                                                                                    CReceived& received)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const std::pair<const char*, boost::shared_ptr<IData>> records[] = {
        {"order", trades.order}, {"deal", trades.deal}, {"position", trades.position}};
    std::vector<boost::shared_ptr<IDataCenter::DataSubTable::SubRequest>> handles;
    for (const auto& record : records) {
        const std::string line = std::string(record.first) + " " + record.second->getKey();
        handles.push_back(dataCenter->subscribe(accountKey, record.second->getTypeId(), record.second->getKey(),
                                                [&received, line](const boost::shared_ptr<IData>&) {
                                                    received.add(line);
                                                }));
    }
    return handles;
}

void pushTrades(const std::string& accountKey, const CTrades& trades)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    dataCenter->updateData(accountKey, trades.order);
    dataCenter->updateData(accountKey, trades.deal);
    dataCenter->updateData(accountKey, trades.position);
}

// Prints what arrived and what the store answers; false when something is missing.
bool report(const std::string& accountKey, CReceived& received)
{
    const boost::shared_ptr<CAccountData> store = TraderCenter::instance()->getDataCenter()->getAccount(accountKey);
    const boost::shared_ptr<CAccountInfo> account = keyToAccountInfo(accountKey);
    std::cout << "host: Varnel " << varnelVersion() << ", account " << accountDisplay(account)
              << (DataHelper::isStockPlatform(account->m_nPlatformId) ? " on a stock platform" : "") << "\n";
    std::lock_guard<std::mutex> guard(received.mutex);
    for (const std::string& line : received.lines) {
        std::cout << "host: received " << line << "\n";
    }
    CAccountData::DealVector deals;
    if (store) {
        store->getDeals("1001", "SH", deals);
    }
    std::cout << "host: order 1001 has " << deals.size() << " deal(s)\n";
    return store && received.lines.size() == 3 && deals.size() == 1 && store->getOrderById("1001");
}

// The SH calendar through the quote-server client, as a host binds it; the fake server stands in for the quote
// server (and points the client's address setting at itself while it lives).
bool loadCalendar()
{
    net::CFakeQuoteServer server;
    bson::BSONArrayBuilder rows;
    rows.append(BSON("0" << 1704211200000LL));
    rows.append(BSON("0" << 1704297600000LL));
    server.setTable("requestByCount", 2, "SH", BSON("C" << rows.arr()), net::CFakeQuoteServer::FORM_WHOLE);

    const boost::shared_ptr<net::RPCClient> client =
        utils::CSingletonT<net::RPCEngine>::instance()->createClient("verevava");
    if (!client) {
        return false;
    }
    using boost::placeholders::_1;
    const boost::function<bson::BSONObj(bson::BSONObj)> countRequest =
        boost::bind(&net::RPCClient::request, client, std::string("requestByCount"), _1,
                    static_cast<unsigned char>(0), 0u);
    std::vector<long long> days;
    const bool loaded = InstrumentHelper::getTradeDateListFromNetByMarket("SH", days, countRequest);
    std::cout << "host: SH calendar from the quote server at " << server.address() << ": " << days.size()
              << " day(s)\n";
    return loaded && days.size() == 2 && days[1] == 1704297600000LL;
}

}  // namespace

int main()
{
    installDataCenter();
    const boost::shared_ptr<CAccountInfo> account = registerAccount();
    const std::string accountKey = account->getKey();
    const CTrades trades = makeTrades(account);
    CReceived received;
    const auto handles = subscribeByKey(accountKey, trades, received);
    pushTrades(accountKey, trades);
    const bool complete = report(accountKey, received);
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    if (!complete) {
        std::cerr << "host: the data center did not deliver the flow\n";
        return 1;
    }
    if (!loadCalendar()) {
        std::cerr << "host: no calendar from the quote server\n";
        return 1;
    }
    return 0;
}
