// A host built against the installed package with nothing but <Varnel.h> (and log4cxx's own headers for its
// logging set-up). It sets a locale and configures logging, installs a data center, registers an account store
// and initialises it, subscribes to records by key and connects a slot to the record signal, pushes an order, a
// deal and a position and prints what reached it; computes a futures margin and commission from a fee record,
// evaluates a condition through a minimal expression adaptor and loads a trade calendar from a quote server. Then
// what a host computes itself for stores in new-calculation mode: stock holdings valued from a price, futures
// positions from a deal with their margin, an offset-flag proposal answered through the host's calculator
// manager, and the holdings valued again at a new price; a readable risk-control rule text; and a quote-server
// failure that ends after a bounded number of attempts. One function per step, each checking its figures; the
// host exits non-zero when one is wrong. docs/HostGuide.md explains each step.
#include <Varnel.h>

#include <clocale>
#include <cmath>
#include <cstring>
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
// The library's log text is UTF-8 Chinese, which log4cxx writes in the character set of LC_CTYPE: in the "C"
// locale every byte of it becomes '?'. Only LC_CTYPE is set, so that printf-style numbers keep their '.'.
void configureLogging()
{
    const char* const chosen = std::setlocale(LC_CTYPE, "");
    if (!chosen || std::strcmp(chosen, "C") == 0 || std::strcmp(chosen, "POSIX") == 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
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
    // Until then the store raises no record signal (its subscriptions by key do not wait). A stock store is in
    // new-calculation mode: it arms no refresh timer and subscribes no quote, whatever the start flag says.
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
boost::shared_ptr<TRecord> onInstrument(const boost::shared_ptr<CAccountInfo>& account, const char* market = "SH",
                                        const char* code = "600000", const char* name = "浦发银行")
{
    const boost::shared_ptr<TRecord> record = boost::make_shared<TRecord>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_strInstrumentName = name;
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

// ---- What a host computes in new-calculation mode ---------------------------------------------------------------

bool near(double value, double expected)
{
    return std::fabs(value - expected) < 1e-6;
}

// Valuations find an instrument in the instrument centre (through the installed data center), else in the fee
// record; the multiple is its VolumeMultiple, whose record default 0 values everything at 0.
void registerInstrument(const std::string& market, const std::string& code, int multiple)
{
    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = market;
    instrument->InstrumentID = code;
    instrument->VolumeMultiple = multiple;
    TraderCenter::instance()->getInstCenter()->updateInstruments({instrument});
}

// A stock store is in new-calculation mode: prices pushed to it change nothing, so the host values the position
// statistics the broker reports and pushes them back. 1000 SH.600000 at a cost of 7500, valued at 7.80:
// market value 1000 x 7.80 = 7800, position profit 7800 - 7500 = 300.
bool valueStockHoldings(const std::string& accountKey)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CAccountData> store = dataCenter->getAccount(accountKey);
    if (!store || !store->isNewCalcMode()) {
        return false;
    }
    registerInstrument("SH", "600000", 1);
    const boost::shared_ptr<CPositionStatics> statics = onInstrument<CPositionStatics>(store->getAccountInfo());
    statics->m_nVolume = 1000;
    statics->m_dPositionCost = 7500.0;
    statics->m_dAvgPrice = 7.5;
    statics->m_dOpenPrice = 7.5;
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_strExchangeID = "SH";
    quote->m_strInstrumentID = "600000";
    quote->m_dLastPrice = 7.8;
    CPositionStaticsHelper::refreshByPrice(*statics, quote, boost::shared_ptr<CInstrumentFee>(), store->getCalcInfo(),
                                           std::string(), false);
    dataCenter->updateData(accountKey, statics);
    std::cout << "host: SH.600000 1000 at 7.80: market value " << statics->m_dMarketValue << ", position profit "
              << statics->m_dPositionProfit << "\n";
    return near(statics->m_dMarketValue, 7800.0) && near(statics->m_dPositionProfit, 300.0);
}

struct CFuturesAccount {
    boost::shared_ptr<CAccountInfo> info;
    boost::shared_ptr<CAccountData> store;
    boost::shared_ptr<CInstrumentFee> fee;
};

// A futures account (new-calculation mode, like every domestic broker type but gold) with what its calculations
// need: SF.cu2405 in the instrument centre (5 t a lot), a fee record with margin and commission rates, and the
// last settlement price 69000 in the store. Closing today is free on this contract, an ordinary close costs 0.5
// per 10000 of the amount.
CFuturesAccount openFuturesAccount()
{
    CFuturesAccount account;
    account.info = boost::make_shared<CAccountInfo>();
    account.info->m_nBrokerType = BROKER_TYPE_FUTURE;
    account.info->m_nPlatformId = 20001;
    account.info->m_strBrokerID = "host";
    account.info->m_strAccountID = "9001";
    account.store = boost::make_shared<CAccountData>();
    account.store->setAccountInfo(account.info);
    TraderCenter::instance()->getDataCenter()->addAccount(account.store->getKey(), account.store);
    registerInstrument("SF", "cu2405", 5);

    account.fee = boost::make_shared<CInstrumentFee>();
    account.fee->m_accountInfo = account.info;
    account.fee->m_instrumentDetail = TraderCenter::instance()->getInstCenter()->getInstrument("SF", "cu2405");
    const boost::shared_ptr<CMarginRateDetail> speculation = boost::make_shared<CMarginRateDetail>();
    speculation->m_dLongMarginRatioByMoney = 0.1;
    speculation->m_dLongMarginRatioByVolume = 0.0;
    speculation->m_dShortMarginRatioByMoney = 0.1;
    speculation->m_dShortMarginRatioByVolume = 0.0;
    account.fee->m_vecMarginRates.push_back(speculation);
    account.fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    account.fee->m_commissionRate->m_dCloseRateByMoney = 0.00005;
    account.fee->m_commissionRate->m_dCloseRateByVolume = 0.0;
    account.fee->m_commissionRate->m_dCloseTodayRateByMoney = 0.0;
    account.fee->m_commissionRate->m_dCloseTodayRateByVolume = 0.0;
    boost::dynamic_pointer_cast<CMemoryFeeCenter>(TraderCenter::instance()->getFeeCenter())
        ->addInstrumentFee(account.fee);
    account.store->setLastSettlement({{"cu2405", 69000.0}});
    return account;
}

// The positions of the account: 3 lots held from yesterday, as the broker reports them, and today's buy of 2 lots
// at 70000 booked from its deal. toPositionDetail takes the multiple from the instrument centre and values the
// margin at the last settlement price: 2 x 69000 x 5 x 0.1 = 69000; the instrument value is 2 x 70000 x 5 = 700000.
bool bookPositions(const CFuturesAccount& account)
{
    const boost::shared_ptr<CPositionDetail> yesterday =
        onInstrument<CPositionDetail>(account.info, "SF", "cu2405", "沪铜2405");
    yesterday->m_strTradeID = "Y1";
    yesterday->m_strOpenDate = "20240104";
    yesterday->m_nVolume = 3;
    yesterday->m_dOpenPrice = 69500.0;
    yesterday->m_dLastSettlementPrice = 69000.0;

    const boost::shared_ptr<CDealDetail> deal = onInstrument<CDealDetail>(account.info, "SF", "cu2405", "沪铜2405");
    deal->m_strDealID = "T1";
    deal->m_strTradingDay = "20240105";
    deal->m_nDirection = ENTRUST_BUY;
    deal->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    deal->m_dPrice = 70000.0;
    deal->m_nVolume = 2;
    const boost::shared_ptr<CPositionDetail> today = boost::make_shared<CPositionDetail>();
    // The helper leaves the today flag as it finds it; it decides which price the margin and profits start from.
    today->m_bIsToday = true;
    const bool margined = CDealDetailHelper::toPositionDetail(*deal, today.get(), account.fee, "20240105",
                                                              account.store->getCalcInfo(), account.store,
                                                              std::string(), std::string());
    std::cout << "host: SF.cu2405 2 lots bought at 70000: margin " << today->m_dMargin << ", instrument value "
              << today->m_dInstrumentValue << "\n";

    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    dataCenter->updateData(account.info->getKey(), yesterday);
    dataCenter->updateData(account.info->getKey(), today);
    // New-calculation mode: no quote subscription, no refresh timer, even with the start flag.
    account.store->setInitialized(true, true);
    const boost::shared_ptr<CMemoryPrimitive> primitive =
        boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive());
    return margined && near(today->m_dMargin, 69000.0) && near(today->m_dInstrumentValue, 700000.0)
        && account.store->isNewCalcMode() && account.store->isCalcPositionStat() && primitive
        && primitive->getSubscriptionCount(account.info->m_nPlatformId, "SF", "cu2405") == 0;
}

// The calculator manager answers the orderable-volume questions of stores in new-calculation mode. This one
// answers closing volumes from the store's position details, which is what the offset-flag proposal asks: a close
// today closes what was opened today; a plain close closes the older holdings where the exchange tells the days
// apart (SHFE and INE, isDistinguishDay), every holding elsewhere. Opening needs money and margin figures this host
// does not keep: it answers 0, with a reason.
class CHostCalculatorMgr : public IAccountCalculatorMgr {
public:
    int64_t getCanOrderVolume(CalcParameter& param, std::string& message) override
    {
        const EOperationType operation = static_cast<EOperationType>(param.m_nOperationType);
        const EOffset_Flag_Type offset = DataHelper::getOffsetFlagByOperation(operation);
        if (offset != OFFSET_FLAG_CLOSE && offset != OFFSET_FLAG_CLOSE_TODAY) {
            message = "this host answers closing volumes only";
            return 0;
        }
        // Long-side operations close the long position, the others the short one.
        const int held = DataHelper::isLong(operation) ? ENTRUST_BUY : ENTRUST_SELL;
        const bool byDay = isDistinguishDay(param.m_strMarket);
        std::vector<boost::shared_ptr<CPositionDetail>> details;
        getDataListAs(param.m_account, RECORD_POSITION_DETAIL, details);
        int64_t volume = 0;
        for (const boost::shared_ptr<CPositionDetail>& detail : details) {
            if (detail->m_strExchangeID == param.m_strMarket && detail->m_strInstrumentID == param.m_strCode
                && detail->m_nDirection == held && detail->m_nHedgeFlag == param.m_nHedgeFlag
                && (!byDay || detail->m_bIsToday == (offset == OFFSET_FLAG_CLOSE_TODAY))) {
                volume += detail->m_nVolume;
            }
        }
        return volume;
    }
};

// Sells that close the long position of 3 lots from yesterday and 2 from today, closing today being the cheaper:
// 2 lots fit today's volume and get close today '3'; 3 lots exceed it and get the plain close '1', which on SHFE
// closes yesterday's lots; 5 lots fit neither, and the proposal hands back the order's own flag: the host splits
// such an order (2 close today, 3 close).
bool proposeOffsetFlags(const CFuturesAccount& account)
{
    TraderCenter::instance()->setCalculatorMgr(boost::make_shared<CHostCalculatorMgr>());
    const std::pair<int, EOffset_Flag_Type> cases[] = {
        {2, OFFSET_FLAG_CLOSE_TODAY}, {3, OFFSET_FLAG_CLOSE}, {5, OFFSET_FLAG_CLOSE}};
    bool expected = true;
    for (const auto& sell : cases) {
        const EOffset_Flag_Type flag = CFtOptionDataHelper::getBetterOffSetFlag(
            account.info, "SF", "cu2405", sell.first, OFFSET_FLAG_CLOSE, ENTRUST_SELL);
        std::cout << "host: sell " << sell.first << " SF.cu2405 to close: offset flag '" << static_cast<char>(flag)
                  << "'\n";
        expected = expected && flag == sell.second;
    }
    return expected;
}

// Both holdings valued at 70500. Today's: position profit from the open price, (70500 - 70000) x 2 x 5 = 5000;
// yesterday's: from the last settlement price, (70500 - 69000) x 3 x 5 = 22500, margin 3 x 69000 x 5 x 0.1 = 103500.
bool valueFuturesHoldings(const CFuturesAccount& account)
{
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_strExchangeID = "SF";
    quote->m_strInstrumentID = "cu2405";
    quote->m_dLastPrice = 70500.0;
    std::vector<boost::shared_ptr<CPositionDetail>> details;
    getDataListAs(account.store, RECORD_POSITION_DETAIL, details);
    double todayProfit = 0.0;
    double yesterdayProfit = 0.0;
    double yesterdayMargin = 0.0;
    for (const boost::shared_ptr<CPositionDetail>& stored : details) {
        // Stored records are shared with the store's readers: value a copy and push it back.
        const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>(*stored);
        CPositionDetailHelper::refresh(*detail, quote, account.fee, account.store->getCalcInfo(), false);
        TraderCenter::instance()->getDataCenter()->updateData(account.info->getKey(), detail);
        std::cout << "host: " << (detail->m_bIsToday ? "today's" : "yesterday's") << " " << detail->m_nVolume
                  << " lots at 70500: position profit " << detail->m_dPositionProfit << ", margin "
                  << detail->m_dMargin << "\n";
        (detail->m_bIsToday ? todayProfit : yesterdayProfit) = detail->m_dPositionProfit;
        if (!detail->m_bIsToday) {
            yesterdayMargin = detail->m_dMargin;
        }
    }
    return details.size() == 2 && near(todayProfit, 5000.0) && near(yesterdayProfit, 22500.0)
        && near(yesterdayMargin, 103500.0);
}

// ---- Risk control --------------------------------------------------------------------------------------------

// The global order price limits as readable rule texts. The catalogue also files a placeholder (no object name,
// no texts) for every rule kind the configuration holds nothing of: a user interface skips those.
bool printRuleText()
{
    const boost::shared_ptr<CGlobalRCConfig> config = boost::make_shared<CGlobalRCConfig>();
    COrderPriceLimitRule rule;
    rule.m_nRuleId = 7;
    rule.m_strRuleName = "单笔限制";
    rule.m_bNoMarketPrice = true;
    rule.m_bMaxVolume = true;
    rule.m_nMaxVolume = 100;
    rule.m_bMaxVolumeBuy = true;
    config->m_vecOrderPriceLimits.push_back(rule);
    const RCTypeMap rules = RCConfigDataHelper::genRCTypeFromGlobalRC(config, RCConfigDataHelper::CategoryInfoMap());
    std::vector<std::string> texts;
    for (const auto& scope : rules) {
        for (const auto& entry : scope.second) {
            const boost::shared_ptr<CRCTypeKey>& descriptor = entry.second;
            if (!descriptor || descriptor->m_strObjectName.empty()) {
                continue;
            }
            texts.push_back(descriptor->m_strObjectName + " " + RCConfigDataHelper::rcStatusTypeToString(
                                descriptor->m_eStatusType) + " " + descriptor->m_strRuleName + ":"
                            + descriptor->m_strDescription);
            std::cout << "host: rule " << texts.back() << "\n";
        }
    }
    return texts.size() == 1 && texts[0] == "全局 价格限制 单笔限制: 禁止市价  单笔最大委托数量100,限制买入";
}

// ---- A quote server that is down ---------------------------------------------------------------------------------

// With "quoteServerRetryLimit" at its default (0) the start-up loaders ask a dead server again until the host
// raises "quoteServerStopRetry"; a limit of 2 gives up after the second failed attempt. The loader returns nothing
// to tell a failure from an empty market: an exchange given up at its trade day, as here, gets no trade day and no
// progress call, but one given up at its list has both, and only the give-up line tells it from an empty one. The
// cause is in the RPC client's WARN line ("RPCClient verevava: connect to ... failed: ..."); the give-up line
// follows.
bool boundedQuoteServerFailure()
{
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    config->setSetting("quoteServerRetryLimit", 2);
    net::CFakeQuoteServer server;
    server.stop();
    const boost::shared_ptr<net::RPCClient> client =
        utils::CSingletonT<net::RPCEngine>::instance()->createClient("verevava");
    if (!client) {
        return false;
    }
    using boost::placeholders::_1;
    const boost::shared_ptr<CGetStockListParam> param = boost::make_shared<CGetStockListParam>();
    param->markets = {"SH"};
    param->countRequest = boost::bind(&net::RPCClient::request, client, std::string("requestByCount"), _1,
                                      static_cast<unsigned char>(0), 0u);
    param->dailyRequest = boost::bind(&net::RPCClient::request, client, std::string("requestByDaily"), _1,
                                      static_cast<unsigned char>(0), 0u);
    int loaded = 0;
    param->progress = [&loaded](int, std::string, std::string) { ++loaded; };
    InstrumentHelper::getStockListFromNet(param);
    config->removeSetting("quoteServerRetryLimit");
    std::cout << "host: SH list from a quote server that is down: " << param->instruments.size()
              << " instrument(s), " << loaded << " exchange(s) with a trade day\n";
    return param->exchanges.size() == 1 && param->exchanges[0]->m_strTradeDay.empty() && loaded == 0
        && param->instruments.empty();
}

// Loops still retrying give up, the services go; the store and its records with them.
void shutDown()
{
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    TraderCenter::instance()->setCalculatorMgr(boost::shared_ptr<IAccountCalculatorMgr>());
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    // Lands the queued writes and releases the database, so that nothing of it is left for a leak checker.
    persist::CPersistService::instance()->close();
}

// Runs a step; false, with the text, when it failed.
bool step(bool succeeded, const char* failure)
{
    if (!succeeded) {
        std::cerr << "host: " << failure << "\n";
    }
    return succeeded;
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
    const CFuturesAccount futures = openFuturesAccount();
    const bool succeeded = step(complete, "the data center did not deliver the flow")
        && step(futuresFees(), "no margin or commission from the fee record")
        && step(evaluateCondition(), "the condition did not evaluate as expected")
        && step(loadCalendar(), "no calendar from the quote server")
        && step(valueStockHoldings(accountKey), "the stock holding was not valued from its price")
        && step(bookPositions(futures), "no futures position with its margin from the deal")
        && step(proposeOffsetFlags(futures), "unexpected offset-flag proposals")
        && step(valueFuturesHoldings(futures), "the futures holdings were not valued from the price")
        && step(printRuleText(), "no readable rule text")
        && step(boundedQuoteServerFailure(), "the failing quote server was not given up as expected");
    shutDown();
    return succeeded ? 0 : 1;
}
