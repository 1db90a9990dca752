// A host built against the installed package with nothing but <Varnel.h> (and log4cxx's own headers for its
// logging set-up): it configures logging, installs a data center, registers an account store and initialises it,
// subscribes to records by key and connects a slot to the record signal, pushes an order, a deal and a position
// through the data center and prints what reached it; then computes a futures margin and commission from a fee
// record, evaluates a condition through a minimal expression adaptor, and loads a trade calendar from a quote
// server. One function per step, so that a host start-up step can slot in between. docs/HostGuide.md explains
// each step.
#include <Varnel.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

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

// The library writes through log4cxx and configures none of it: without an appender log4cxx warns once and drops
// every line. The host's own configuration goes here (a file with log4cxx::PropertyConfigurator works as well).
void configureLogging()
{
    const log4cxx::LayoutPtr layout =
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%d{HH:mm:ss.SSS} %-5p %c - %m%n"));
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(layout));
    root->setLevel(log4cxx::Level::getWarn());
}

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
    // Until then the store raises no record signal (its subscriptions by key do not wait). False: no refresh
    // timer, as this host pushes no prices.
    store->setInitialized(true, false);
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

// The data center's record signal: every record of every initialised store, on the thread that pushed it. The
// connection lasts while the returned object lives.
boost::signals2::scoped_connection connectRecordSignal(CReceived& signalled)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return boost::signals2::scoped_connection(dataCenter->onDataUpdate.connect(
        [&signalled](boost::shared_ptr<CAccountInfo> account, boost::shared_ptr<IData> record, utils::QNError error) {
            signalled.add("signal " + accountDisplay(account) + " type "
                          + std::to_string(record ? record->getTypeId() : 0) + " error "
                          + std::to_string(error.errorID()));
        }));
}

void pushTrades(const std::string& accountKey, const CTrades& trades)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    dataCenter->updateData(accountKey, trades.order);
    dataCenter->updateData(accountKey, trades.deal);
    dataCenter->updateData(accountKey, trades.position);
}

// Prints what arrived and what the store answers; false when something is missing.
bool report(const std::string& accountKey, CReceived& received, CReceived& signalled)
{
    const boost::shared_ptr<CAccountData> store = TraderCenter::instance()->getDataCenter()->getAccount(accountKey);
    const boost::shared_ptr<CAccountInfo> account = keyToAccountInfo(accountKey);
    std::cout << "host: Varnel " << varnelVersion() << ", account " << accountDisplay(account)
              << (DataHelper::isStockPlatform(account->m_nPlatformId) ? " on a stock platform" : "") << "\n";
    std::lock_guard<std::mutex> guard(received.mutex);
    for (const std::string& line : received.lines) {
        std::cout << "host: received " << line << "\n";
    }
    std::lock_guard<std::mutex> signalGuard(signalled.mutex);
    for (const std::string& line : signalled.lines) {
        std::cout << "host: " << line << "\n";
    }
    CAccountData::DealVector deals;
    if (store) {
        store->getDeals("1001", "SH", deals);
    }
    std::cout << "host: order 1001 has " << deals.size() << " deal(s)\n";
    // Positions read back as their own class, with their log text.
    std::vector<boost::shared_ptr<CPositionDetail>> positions;
    getDataListAs(store, RECORD_POSITION_DETAIL, positions);
    for (const boost::shared_ptr<CPositionDetail>& position : positions) {
        std::cout << "host: position " << CPositionDetailHelper::getLogString(position) << "\n";
    }
    return store && received.lines.size() == 3 && signalled.lines.size() == 3 && deals.size() == 1
        && store->getOrderById("1001") && positions.size() == 1 && positions[0];
}

// Margin and commission of 2 lots of copper at 70000 (5 t a lot) from a fee record. Every rate the formula takes
// must be set: a rate left unset (DBL_MAX, as the records default them) makes the calculation answer false, so
// the per-lot rates are set to 0 where the broker charges by money only.
bool futuresFees()
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = boost::make_shared<CAccountInfo>();
    fee->m_accountInfo->m_nBrokerType = BROKER_TYPE_FUTURE;
    fee->m_accountInfo->m_nPlatformId = 20001;
    fee->m_accountInfo->m_strAccountID = "9001";
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "SF";
    fee->m_instrumentDetail->InstrumentID = "cu2405";
    fee->m_instrumentDetail->VolumeMultiple = 5;
    // One margin-rate record per hedge flag, from '1' (speculation) up.
    const boost::shared_ptr<CMarginRateDetail> speculation = boost::make_shared<CMarginRateDetail>();
    speculation->m_dLongMarginRatioByMoney = 0.1;
    speculation->m_dLongMarginRatioByVolume = 0.0;
    speculation->m_dShortMarginRatioByMoney = 0.12;
    speculation->m_dShortMarginRatioByVolume = 0.0;
    fee->m_vecMarginRates.push_back(speculation);
    fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    fee->m_commissionRate->m_dOpenRateByMoney = 0.00005;
    fee->m_commissionRate->m_dOpenRateByVolume = 0.0;

    double margin = 0.0;
    double commission = 0.0;
    const bool marginOk =
        CInstrumentFeeHelper::calcMargin(fee, ENTRUST_BUY, HEDGE_FLAG_SPECULATION, 70000.0, 2, margin);
    const bool commissionOk = CInstrumentFeeHelper::calcCommission(fee, ENTRUST_BUY, OFFSET_FLAG_OPEN,
                                                                   HEDGE_FLAG_SPECULATION, 70000.0, 2, commission);
    std::cout << "host: SF.cu2405 2 lots at 70000: margin " << margin << ", commission " << commission << "\n";
    return marginOk && commissionOk && std::fabs(margin - 70000.0) < 1e-6 && std::fabs(commission - 35.0) < 1e-6;
}

// The least an expression adaptor does for conditions on prices: it accepts every quote. The evaluator asks it
// even when the prices come from the parameters' own price map; without an adaptor every price is invalid.
class CHostExpressionAdaptor : public IExpressionEvaluateAdaptor {
public:
    boost::shared_ptr<IData> getInstrumentData(const std::string&, const std::string&) override
    {
        return boost::shared_ptr<IData>();
    }
    boost::shared_ptr<CPriceData> getPriceData(const std::string&, const std::string&, int) override
    {
        return boost::shared_ptr<CPriceData>();
    }
    bool checkPriceData(const boost::shared_ptr<CPriceData>& price, int64_t, std::string*) override
    {
        return static_cast<bool>(price);
    }
    void queryExchangeStatus(const std::string&, const std::string&, int*) override {}
    bool isExchangeStatusOf(const std::string&, const std::string&, const std::string&) override { return false; }
    double getOrderableVolume(const std::string&, const std::string&, const std::string&, int, int,
                              std::string*) override
    {
        return 0.0;
    }
};

// "A > 7.5" with A the last price of SH.600000, at 7.6 in the parameters' price map.
bool evaluateCondition()
{
    CCommandConditionVarMap vars;
    vars['A'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", "600000");
    std::string text;
    const boost::shared_ptr<CCommandConditionExpression> expression =
        CExpressionHelperEx::genExpr("A > 7.5", vars, text);
    if (!expression) {
        std::cerr << "host: condition not parsed: " << text << "\n";
        return false;
    }
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_strExchangeID = "SH";
    quote->m_strInstrumentID = "600000";
    quote->m_dLastPrice = 7.6;

    CHostExpressionAdaptor adaptor;
    CExpressionEvaluateParam param;
    param.setAdaptor(&adaptor);
    param.setUsePriceMap(true);
    param.setPrice("SH", "600000", quote);
    std::string description;
    int flags = 0;
    const double value = CExpressionHelper::evaluateExpression(*expression, description, param, &flags);
    std::cout << "host: condition " << text << " = " << value << ": " << description << "\n";

    // The same without an adaptor: invalid, and the description says why.
    CExpressionEvaluateParam bare;
    bare.setAdaptor(nullptr);
    bare.setUsePriceMap(true);
    bare.setPrice("SH", "600000", quote);
    std::string bareDescription;
    int bareFlags = 0;
    CExpressionHelper::evaluateExpression(*expression, bareDescription, bare, &bareFlags);
    return value == 1.0 && flags == 0 && (bareFlags & EXPR_RESULT_INVALID) != 0
        && bareDescription.find("adaptor is null") != std::string::npos;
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
    configureLogging();
    installDataCenter();
    const boost::shared_ptr<CAccountInfo> account = registerAccount();
    const std::string accountKey = account->getKey();
    const CTrades trades = makeTrades(account);
    CReceived received;
    CReceived signalled;
    bool complete = false;
    {
        const auto handles = subscribeByKey(accountKey, trades, received);
        const boost::signals2::scoped_connection connection = connectRecordSignal(signalled);
        pushTrades(accountKey, trades);
        complete = report(accountKey, received, signalled);
    }
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    if (!complete) {
        std::cerr << "host: the data center did not deliver the flow\n";
        return 1;
    }
    if (!futuresFees()) {
        std::cerr << "host: no margin or commission from the fee record\n";
        return 1;
    }
    if (!evaluateCondition()) {
        std::cerr << "host: the condition did not evaluate as expected\n";
        return 1;
    }
    if (!loadCalendar()) {
        std::cerr << "host: no calendar from the quote server\n";
        return 1;
    }
    return 0;
}
