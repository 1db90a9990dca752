// Ten first tasks of a host, one per subsystem, each a short function with the figure it checks and the one
// precondition whose absence gives a quiet answer. docs/guide/first.md shows this file as it is; exits non-zero
// when a figure is wrong.
#include <account/CAccountData.h>
#include <account/DataCenter.h>
#include <bson/bson.h>
#include <calc/COrderDetailHelper.h>
#include <command/CExpressionEvaluateParam.h>
#include <command/CExpressionHelper.h>
#include <command/CExpressionHelperEx.h>
#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <market/InstrumentHelper.h>
#include <market/QuoteCache.h>
#include <net/FakeQuoteServer.h>
#include <persist/PersistService.h>
#include <record/AccountKeys.h>
#include <record/CPriceDataHelper.h>
#include <record/NumberHelper.h>
#include <records/AccountInfo.h>
#include <records/DealRecords.h>
#include <records/FeeRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderRecords.h>
#include <records/RCConfigRecords.h>
#include <records/RecordIds.h>
#include <riskcontrol/RCConfigDataHelper.h>
#include <riskcontrol/RCTypeMap.h>
#include <tessor/TypeManager.h>
#include <tradercenter/IExpressionEvaluateAdaptor.h>
#include <tradercenter/MemoryFeeCenter.h>
#include <tradercenter/MemoryPrimitive.h>
#include <tradercenter/TraderCenter.h>
#include <utils/DateTime.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstring>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

namespace {

using namespace qnservice;

// A UTF-8 character type for the Chinese log text and a console appender at WARN: the library configures neither.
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
    return ok || (std::cerr << "first_tasks: wrong: " << what << "\n", false);
}

bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

boost::shared_ptr<CAccountInfo> account(int brokerType, int platformId, const char* id)
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = brokerType;
    info->m_nPlatformId = platformId;
    info->m_strBrokerID = "host";
    info->m_strAccountID = id;
    return info;
}

boost::shared_ptr<CMemoryPrimitive> primitive()
{
    return boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive());
}

// Installs the data center, registers a stock store under its key, subscribes to its orders and pushes one:
// the order is found by id and the subscriber got 1 record. Caveat: without addAccount the push through the data
// center is dropped, INFO "[datacenter] no store registered under key:" once per key.
bool storeOrder()
{
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account(BROKER_TYPE_STOCK, 10001, "8001"));
    dataCenter->addAccount(store->getKey(), store);
    // Writes INFO "[AccountData][account|<key>] remove meta:546": the deal statistics (type 546) are dropped to be
    // rebuilt from the stored deals; nothing is lost.
    store->setInitialized(true, false);
    int received = 0;
    auto handle = dataCenter->subscribe(store->getKey(), RECORD_ORDER_DETAIL, std::string(),
                                        [&received](const boost::shared_ptr<IData>&) { ++received; });
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = store->getAccountInfo();  // the id index and the record key need it
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_strOrderSysID = "1001";
    dataCenter->updateData(store->getKey(), order);
    handle.reset();  // no unsubscribe call: the last pointer to the handle ends it
    return check(store->getOrderById("1001") == order, "the order by id")
        && check(received == 1, "one record to the subscriber");
}

// Writes an order to BSON and makes it again by the "_typeId" that toBson writes first: volume 300 and the
// account come back. Caveat: an unknown type id, or a text in a number field, parses to an empty pointer with a
// WARN line: test the pointer.
bool bsonRoundTrip()
{
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account(BROKER_TYPE_STOCK, 10001, "8001");
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_nVolumeTotal = 300;
    const bson::BSONObj document = order->toBson();
    const boost::shared_ptr<COrderDetail> back =
        boost::dynamic_pointer_cast<COrderDetail>(TypeManager::instance()->parse(document));
    return check(document.firstElement().fieldName() == std::string("_typeId")
                     && document["_typeId"].numberInt() == RECORD_ORDER_DETAIL,
                 "\"_typeId\" first")
        && check(back && back->m_nVolumeTotal == 300 && *back->m_accountInfo == *order->m_accountInfo,
                 "the order back");
}

// Reads a futures price's tick from the instrument centre and rounds to it: 3512.4 on tick 1 is 3512. Caveat:
// without the instrument filed getPriceTick answers the code's default 0.01 (a futures code too), INFO
// "DataHelper::getPriceTick : no instrument record of" once per instrument.
bool priceTick()
{
    const double unfiled = DataHelper::getPriceTick("SF", "rb2405", 3512.4);
    const boost::shared_ptr<CInstrumentDetail> detail = boost::make_shared<CInstrumentDetail>();
    detail->ExchangeID = "SF";
    detail->InstrumentID = "rb2405";
    detail->PriceTick = 1.0;
    detail->VolumeMultiple = 10;
    TraderCenter::instance()->getInstCenter()->updateInstruments({detail});
    const double tick = DataHelper::getPriceTick("SF", "rb2405", 3512.4);
    return check(near(unfiled, 0.01), "not filed: the default 0.01")
        && check(near(tick, 1.0) && near(roundToStep(3512.4, tick), 3512.0), "3512.4 on 1: 3512");
}

// Charges a stock sell of 12000 and a buy of 1000000 from the rates record: 5 + 1 + 6 = 12 and 250 + 10 = 260.
// Caveat: the charge is on m_dTradeAmount (price x volume is not read): a deal without it pays the two minima,
// 6 here, not 0, INFO once for a deal with a volume.
bool stockCommission()
{
    const boost::shared_ptr<CStkExchangeRateLimit> rates = boost::make_shared<CStkExchangeRateLimit>();
    rates->m_dCommissionRate = 0.00025;
    rates->m_dMinCommission = 5.0;
    rates->m_dTransFee = 0.00001;
    rates->m_dMinTransFee = 1;  // an int: whole yuan
    rates->m_dAskStampTax = 0.0005;  // a sell's; a buy's (m_dBidStampTax) stays 0
    const auto charge = [&rates](int offset, double amount) {
        const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
        deal->m_accountInfo = account(BROKER_TYPE_STOCK, 10001, "8001");
        deal->m_strExchangeID = "SH";
        deal->m_strInstrumentID = "600000";
        deal->m_nOffsetFlag = offset;  // the side is read from it, not from m_nDirection
        deal->m_dTradeAmount = amount;
        return COrderDetailHelper::calcDealCommission(rates, deal);
    };
    return check(near(charge('1', 12000.0), 12.0), "sell: max(3, 5) + max(0.12, 1) + 12000 x 0.0005 = 12")
        && check(near(charge('0', 1000000.0), 260.0), "buy: 250 + 10, no stamp tax")
        && check(near(charge('0', 0.0), 6.0), "no amount: the minima 5 + 1");
}

// The fee record of SF.cu2405 for an account: multiple 5, short margin 10 % by money, open commission 0.5 per
// 10000. Every rate a formula takes is set (by volume to 0): one left unset (DBL_MAX) makes the formula fail.
boost::shared_ptr<CInstrumentFee> copperFee(const boost::shared_ptr<CAccountInfo>& account)
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = account;
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "SF";
    fee->m_instrumentDetail->InstrumentID = "cu2405";
    fee->m_instrumentDetail->VolumeMultiple = 5;
    fee->m_vecMarginRates = {boost::make_shared<CMarginRateDetail>()};  // the speculation rates ('1') first
    fee->m_vecMarginRates[0]->m_dShortMarginRatioByMoney = 0.1;
    fee->m_vecMarginRates[0]->m_dShortMarginRatioByVolume = 0.0;
    fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    fee->m_commissionRate->m_dOpenRateByMoney = 0.00005;
    fee->m_commissionRate->m_dOpenRateByVolume = 0.0;
    return fee;
}

// Prices a sell to open of 1 lot of SF.cu2405 at 68000 by the fee centre: margin 68000 x 5 x 0.1 = 34000,
// commission 68000 x 5 x 0.00005 = 17. Caveat: without a fee record filed under the store's account and the
// order's market and code, margin and commission stay as given, INFO once "... no fee record of SF.cu2405".
bool futuresFrozen()
{
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account(BROKER_TYPE_FUTURE, 20001, "9101"));
    boost::dynamic_pointer_cast<CMemoryFeeCenter>(TraderCenter::instance()->getFeeCenter())
        ->addInstrumentFee(copperFee(store->getAccountInfo()));
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = store->getAccountInfo();
    order->m_strExchangeID = "SF";
    order->m_strInstrumentID = "cu2405";
    order->m_nDirection = ENTRUST_SELL;
    order->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    order->m_dLimitPrice = 68000.0;
    order->m_nVolumeTotal = 1;
    order->m_nEntrustStatus = ENTRUST_STATUS_REPORTED;
    double margin = -1.0, commission = -1.0;
    int volume = 0;
    // Total minus the traded lots whose deals the store holds (traded lots without deals count as open); the order
    // forms calcFrozenMargin / calcFrozenCommission price m_nVolumeRemain.
    COrderDetailHelper::getOrderFrozen(store, order, margin, commission, volume);
    return check(volume == 1 && near(margin, 34000.0) && near(commission, 17.0), "34000 and 17");
}

// The host's expression adaptor: the evaluator asks it for each quote a condition names; this one knows one.
class COneQuoteAdaptor : public IExpressionEvaluateAdaptor {
public:
    COneQuoteAdaptor(const char* market, const char* code, double last) : quote(boost::make_shared<CPriceData>())
    {
        quote->m_strExchangeID = market;
        quote->m_strInstrumentID = code;
        quote->m_dLastPrice = last;
    }

    boost::shared_ptr<CPriceData> quote;

    boost::shared_ptr<IData> getInstrumentData(const std::string&, const std::string&) override { return {}; }
    boost::shared_ptr<CPriceData> getPriceData(const std::string& market, const std::string& code, int) override
    {
        const bool known = market == quote->m_strExchangeID && code == quote->m_strInstrumentID;
        return known ? quote : boost::shared_ptr<CPriceData>();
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

// Evaluates "A == 70500.4" over a last price of 70500: false at the default tick 0.00001, true at tick 0.5.
// Caveat: there is no default adaptor: without setAdaptor (or setExprEvalAdaptor) every price token is invalid,
// the failure value (-1 here) with EXPR_RESULT_INVALID, INFO once "... no expression adaptor".
bool priceCondition()
{
    COneQuoteAdaptor adaptor("SF", "cu2405", 70500.0);
    CCommandConditionVarMap vars;
    vars['A'] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SF", "cu2405");
    std::string text, steps;
    const auto condition = CExpressionHelperEx::genExpr("A == 70500.4", vars, text);
    if (!check(static_cast<bool>(condition), "the condition text did not parse")) return false;
    CExpressionEvaluateParam bare(-1.0), param(-1.0);  // failure value -1
    param.setAdaptor(&adaptor);
    int noAdaptor = 0, exact = 0, loose = 0;
    const double without = CExpressionHelper::evaluateExpression(*condition, steps, bare, &noAdaptor);
    const double atDefault = CExpressionHelper::evaluateExpression(*condition, steps, param, &exact);
    param.setTick(0.5);
    const double atHalf = CExpressionHelper::evaluateExpression(*condition, steps, param, &loose);
    return check(without == -1.0 && (noAdaptor & EXPR_RESULT_INVALID) != 0, "no adaptor: -1, invalid")
        && check(atDefault == 0.0 && exact == 0, "tick 0.00001: a valid false")
        && check(atHalf == 1.0 && loose == 0, "tick 0.5: true");
}

// Describes a template of rule type 1110 (days to delivery) in readable text: " [商品期货] 0.000000 <  < 5.000000",
// filed under "<level>____<template id>____37". Caveat: a range without "kind": 1 is read as a ratio, so 5 days
// show as "500.000000%", no line.
bool remainingDaysRule()
{
    const boost::shared_ptr<CDralRcTemplate> rule = boost::make_shared<CDralRcTemplate>();
    rule->m_nId = 601;
    rule->m_nControlLevel = 2;
    rule->m_nRuleType = 1110;
    rule->m_nStatus = 1;  // in force; any other status answers an empty map
    rule->m_strRuleText = R"([{"ruleId": 3, "ruleName": "临近交割", "categoryNames": ["商品期货"], "levels": [{"range":
        {"lowerValue": 0, "lowerType": 1, "upperValue": 5, "upperType": 1, "kind": 1}}]}])";
    const RCTypeMap map = RCConfigDataHelper::genRCTypeFromNewRuleRC(rule, RCConfigDataHelper::CategoryInfoMap(),
                                                                     RC_SCOPE_ACCOUNT, "host");
    const auto scope = map.find("2____601____37");
    if (!check(scope != map.end(), "filed under 2____601____37")) return false;
    std::vector<boost::shared_ptr<CRCTypeKey>> found;  // placeholders (no object name) left out
    for (const auto& entry : scope->second) {
        if (entry.second && !entry.second->m_strObjectName.empty()) found.push_back(entry.second);
    }
    return check(found.size() == 1 && found[0]->m_nRuleId == 3, "one rule")
        && check(found[0]->m_strDescription == " [商品期货] 0.000000 <  < 5.000000", "5 days, not 500%");
}

// Loads SZ's calendar (days in ms, 00:00 at UTC+8) from the stand-in quote server and finds the day after Friday
// 20240105: Monday 20240108. Caveat: the rows sit in one "C" array; sent as top-level elements they read as no
// calendar: false, `days` untouched, ERROR "loading tradedate list of market market SZ, size 0" (a good load is
// logged at ERROR too, with its size).
bool nextTradeDay()
{
    bson::BSONArrayBuilder rows;
    for (int date : {20240104, 20240105, 20240108}) {
        rows.append(BSON("0" << static_cast<long long>(utils::timeToMilliseconds(date, 0))));
    }
    net::CFakeQuoteServer server;  // answers through its request functions, without a socket
    server.setTable("requestByCount", 2, "SZ", BSON("C" << rows.arr()), net::CFakeQuoteServer::FORM_WHOLE);
    std::vector<long long> days;
    const bool loaded = InstrumentHelper::getTradeDateListFromNetByMarket("SZ", days, server.countRequestFunction());
    const auto next = std::upper_bound(days.begin(), days.end(), utils::timeToMilliseconds(20240105, 0));
    return check(loaded && days.size() == 3, "a calendar of 3 days")
        && check(next != days.end() && *next == utils::timeToMilliseconds(20240108, 0), "next: 20240108");
}

// Pushes a quote into the default quote primitive and reads the last price back: 32.45. Caveat: the quote must
// carry the platform id asked (m_nPlatformId): otherwise the instrument's PreClose, 0.0 without one, ERROR
// "getLastPrice failure, use lastCosePrice, platformID:".
bool lastPrice()
{
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_nPlatformId = 10001;
    quote->m_strExchangeID = "SH";
    quote->m_strInstrumentID = "600036";
    quote->m_dLastPrice = 32.45;  // 0, not the default DBL_MAX, before the day's first trade
    quote->m_dPreClosePrice = 32.20;
    primitive()->pushPrice(quote);  // stored as the latest quote at once, on this thread
    return check(near(CPriceDataHelper::getLastPrice(10001, "SH", "600036"), 32.45), "the last price 32.45");
}

// A quote of SH.600000 at 09:30:<second> of 20240103, `volume` the day's cumulative lots of 100, `amount` its money.
boost::shared_ptr<CPriceData> tickQuote(int second, double price, long long volume, double amount)
{
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_nPlatformId = 10001;
    quote->m_strExchangeID = "SH";
    quote->m_strInstrumentID = "600000";
    quote->m_nUpdateTime = static_cast<int>(utils::timeToSeconds(20240103, 93000 + second));
    quote->m_dLastPrice = price;
    quote->m_nVolume = volume;
    quote->m_dTotalAmount = amount;
    return quote;
}

// Subscribes SH.600000 in the tick cache, hands over three quotes (ticks of 300 at 7.52 and 200 at 7.49; the
// first makes none) and waits until they are filed: 300 at or above 7.50, VWAP 7.49. Caveat: subsc comes before
// the first quote, under the quotes' m_nPlatformId: a quote before it is dropped, no line; one of another id is
// dropped with an INFO line naming the id subscribed.
bool tickCache()
{
    QuoteCache* const cache = QuoteCache::instance();
    boost::shared_ptr<SubscHandler> handle = cache->subsc(10001, "SH", "600000");
    const std::vector<boost::shared_ptr<CPriceData>> quotes = {
        tickQuote(1, 7.50, 1000, 750000.0), tickQuote(3, 7.52, 1300, 975600.0), tickQuote(6, 7.49, 1500, 1125400.0)};
    std::promise<void> seen;  // pushPrice returns before the quote thread files the quote: no sleeping
    cache->addObserverOnceQuote("SH600000", [&](const boost::shared_ptr<CPriceData>&,
                                                const boost::shared_ptr<CPriceData>& quote) {
        return quote == quotes.back() && (seen.set_value(), true);  // runs under the cache's lock: only signal
    });
    for (const boost::shared_ptr<CPriceData>& quote : quotes) primitive()->pushPrice(quote);
    const bool filed = seen.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    const int from = static_cast<int>(utils::timeToSeconds(20240103, 93000));
    const long long volume = cache->calcEligibleMarketVol("SH", "600000", 7.50, from, from + 60, false);
    const double vwap = cache->getVWAPBetween("SH", "600000", from, from + 60, nullptr, nullptr, nullptr, 0.0, false);
    handle.reset();  // the last handle: the cache forgets SH.600000 and prints "~BaseSubscHandler()"
    std::cout << "\n";
    return check(filed, "quotes filed") && check(volume == 300, "300 at or above 7.50")
        && check(near(vwap, 7.49), "VWAP 7.49");
}

}  // namespace

int main()
{
    configureLogging();
    const struct {
        const char* figure;
        bool (*run)();
    } tasks[] = {
        {"1 store: order found by id, 1 record to the subscriber", storeOrder},
        {"2 records: \"_typeId\" first, the order back with volume 300", bsonRoundTrip},
        {"3 data helper: tick 1, 3512.4 rounded to 3512 (0.01 before the instrument is filed)", priceTick},
        {"4 calc: stock sell 12, buy 260, a deal without amount 6", stockCommission},
        {"5 calc: frozen margin 34000, commission 17", futuresFrozen},
        {"6 commands: A == 70500.4 false at tick 0.00001, true at 0.5, invalid without adaptor", priceCondition},
        {"7 risk control: \" [商品期货] 0.000000 <  < 5.000000\"", remainingDaysRule},
        {"8 reference data: 3 trade days, the next after 20240105 is 20240108", nextTradeDay},
        {"9 quotes: last price 32.45", lastPrice},
        {"10 tick cache: 300 at or above 7.50, VWAP 7.49", tickCache},
    };
    bool ok = true;
    for (const auto& task : tasks) {
        const bool right = task.run();
        std::cout << task.figure << (right ? "" : ": WRONG") << "\n";
        ok = ok && right;
    }
    // Shutdown: loaders still retrying give up, no data center, the persistence service closed (it may have
    // started on an in-memory database though no file was opened).
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    persist::CPersistService::instance()->close();
    return ok ? 0 : 1;
}
