// The record helpers a host meets before it files anything: account keys and the ids shown for an account and a
// sub-account, the market code of a futures exchange name, an order price chosen from a quote whose last price is
// missing, the validity of a record of an earlier trade day, an amount text for log lines, the interest of an OTC
// deposit, the logging level test, and an order translated to the version-2 record and back through the
// translator with the host's adapter. Exits non-zero when a figure is wrong. docs/guide/records.md, "Record helpers
// and translation".
#include <record/AccountDetailText.h>
#include <record/AccountKeys.h>
#include <record/CDataTranslator.h>
#include <record/CPriceDataHelper.h>
#include <record/DataValidHelper.h>
#include <record/FutureMarketCode.h>
#include <record/IDataTranslatorAdapter.h>
#include <record/OtcParamHelper.h>
#include <records/AccountInfo.h>
#include <records/MarketRecords.h>
#include <records/OrderRecords.h>
#include <records/V2Records.h>
#include <utils/QNLog.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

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
        std::cerr << "records: wrong: " << what << "\n";
    }
    return ok;
}

// The host numbers the order-reference texts it hands out; the translator asks for the number of a text on the
// way to version 2 and for the text of a number on the way back, and for instruments to name them.
class CHostTranslatorAdapter : public IDataTranslatorAdapter {
public:
    int genRefId(const boost::shared_ptr<CAccountInfo>&) override { return ++m_nLast; }
    int getRefId(const boost::shared_ptr<CAccountInfo>&, const std::string& text) override
    {
        const auto found = m_numbers.find(text);
        return found == m_numbers.end() ? 0 : found->second;
    }
    void setRefText(const boost::shared_ptr<CAccountInfo>&, int number, const std::string& text) override
    {
        m_numbers[text] = number;
    }
    std::string getRefText(const boost::shared_ptr<CAccountInfo>&, int number) override
    {
        for (const auto& entry : m_numbers) {
            if (entry.second == number) {
                return entry.first;
            }
        }
        return std::string();
    }
    boost::shared_ptr<CInstrumentDetail> findInstrument(const std::string& market, const std::string& code) override
    {
        if (market != "SH" || code != "600000") {
            return boost::shared_ptr<CInstrumentDetail>();
        }
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->InstrumentName = "浦发银行";
        return instrument;
    }
    void clearRefs(const boost::shared_ptr<CAccountInfo>&) override { m_numbers.clear(); }

private:
    int m_nLast = 0;
    std::map<std::string, int> m_numbers;
};

// A sub-account's key holds the main account's five identity fields, and reads back as the same account.
bool accountIds()
{
    CAccountInfo sub;
    sub.m_nBrokerType = BROKER_TYPE_STOCK;
    sub.m_nPlatformId = 10001;
    sub.m_strBrokerID = "host";
    sub.m_strAccountID = "8001";
    sub.m_strSubAccount = "A1";
    CAccountInfo main = sub;
    main.m_strSubAccount.clear();
    const std::string key = genAccountKey(sub);
    const boost::shared_ptr<CAccountInfo> back = keyToAccountInfo(key);
    std::cout << "records: " << accountDisplay(sub) << " under " << accountDisplay(main) << "\n";
    return check(key == sub.getKey() && *back == sub && back->m_strSubAccount == "A1", "the key read back")
        && check(genAccountKey(main).rfind(genParentAccountKey(sub), 0) == 0, "the parent key")
        && check(accountDisplayID(sub) == "A1" && accountDisplayID(main) == "8001", "the display ids")
        && check(accountDisplay(sub) == "2-A1", "the display text")
        && check(!keyToAccountInfo("no key")->getKey().empty(), "an unreadable key gives a default account");
}

bool marketCodes()
{
    return check(toFutureMarketCode("SHFE") == "SF" && toFutureMarketCode("CFFEX") == "IF", "futures codes")
        && check(toFutureMarketCode("CME") == "WP" && toFutureMarketCode("SF") == "SF", "other texts");
}

// The latest price of a quote without a last price falls back to the previous close; an empty quote gives DBL_MAX.
bool orderPrice()
{
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_strExchangeID = "SH";
    quote->m_strInstrumentID = "600000";
    quote->m_dPreClosePrice = 7.4;
    const EOperationType buy = EOperationType(0);
    const double fallback =
        CPriceDataHelper::getPriceForOrder(quote, PRICE_TYPE_LATEST, buy, EOrderType(0), 100, nullptr, DBL_MAX);
    quote->m_dLastPrice = 7.5;
    const double last =
        CPriceDataHelper::getPriceForOrder(quote, PRICE_TYPE_LATEST, buy, EOrderType(0), 100, nullptr, DBL_MAX);
    const double none = CPriceDataHelper::getPriceForOrder(boost::shared_ptr<CPriceData>(), PRICE_TYPE_LATEST, buy,
                                                           EOrderType(0), 100, nullptr, DBL_MAX);
    return check(fallback == 7.4 && last == 7.5 && none == DBL_MAX, "the order prices");
}

// A stock record of yesterday is stale; a FICC one stays valid until cancelled.
bool validity()
{
    return check(!CDataValidHelper::isValid(BROKER_TYPE_STOCK, "20240104", "20240105")
                     && CDataValidHelper::isValid(BROKER_TYPE_STOCK, "20240105", "20240105")
                     && CDataValidHelper::isValid(BROKER_TYPE_FICC_14, "20240104", "20240105"),
                 "the validity tests");
}

// 1000000 at 3 % a year from 1 January to 1 April 2024 (91 days): 1000000 x 0.03 x 91 / 365.
bool textsAndInterest()
{
    const double interest = COtcOrderInfoHelper::calcInterest(1000000.0, 0.03, "20240101", "20240401");
    return check(formatDoubleText(DBL_MAX) == "invalid" && formatDoubleText(1234.5) == "1234.50", "amount texts")
        && check(std::fabs(interest - 1000000.0 * 0.03 * 91 / 365) < 1e-6, "the OTC interest")
        && check(COtcOrderInfoHelper::calcInterest(1000000.0, 0.03, "20240401", "20240101") == 0.0, "no interest");
}

// The root logger is at WARN: the library builds no INFO text.
bool levelTest()
{
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("QNStdLogger");
    return check(!isLogLevelEnabled(logger, log4cxx::Level::INFO_INT)
                     && isLogLevelEnabled(logger, log4cxx::Level::WARN_INT),
                 "the level test");
}

// An order to version 2 and back: the insert time becomes seconds since the epoch (read at UTC+8) and returns as
// date and time numbers, the reference text travels as the adapter's number, the name comes from the adapter.
bool translateOrder()
{
    CHostTranslatorAdapter adapter;
    const CDataTranslator translator(&adapter);
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = BROKER_TYPE_STOCK;
    account->m_strAccountID = "8001";
    adapter.setRefText(account, 15, "R-15");

    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account;
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_strOrderSysID = "1001";
    order->m_strInsertDate = "20240105";
    order->m_strInsertTime = "09:30:01";
    order->m_nVolumeTotal = 300;
    order->m_nVolumeTraded = 100;
    order->m_strOrderRef = "R-15";
    order->m_orderTag = boost::make_shared<CKpOrderTag>();
    order->m_orderTag->m_nCommandId = 42;
    order->m_orderTag->m_nPortfolioId = 9;

    const boost::shared_ptr<COrderDetailV2> v2 = translator.translate2V2(order, BROKER_TYPE_STOCK, false);
    const boost::shared_ptr<COrderDetail> v1 = translator.translate2V1(v2, BROKER_TYPE_STOCK);
    std::cout << "records: order 1001 inserted at " << v2->m_nInsertTime << " s, back as " << v1->m_strInsertDate
              << " " << v1->m_strInsertTime << "\n";
    return check(v2->m_nInsertTime == 1704418201 && v2->m_orderTag && v2->m_orderTag->m_nOrderRef == 15,
                 "the version-2 order")
        && check(v1->m_strExchangeID == "SH" && v1->m_strInsertDate == "20240105" && v1->m_strInsertTime == "93001",
                 "the version-1 times")
        && check(v1->m_strOrderRef == "R-15" && v1->m_strInstrumentName == "浦发银行" && v1->m_nVolumeRemain == 200,
                 "the version-1 reference, name and remaining volume")
        && check(v1->m_orderTag && v1->m_orderTag->m_nCommandId == 0 && v1->m_orderTag->m_nPortfolioId == 0,
                 "what the plain version-2 tag does not carry")
        && check(*v1->m_accountInfo == *account && !translator.translate2V2(boost::shared_ptr<COrderDetail>(), 2, false),
                 "the account, and an empty source");
}

}  // namespace

int main()
{
    configureLogging();
    const bool succeeded = accountIds() && marketCodes() && orderPrice() && validity() && textsAndInterest()
        && levelTest() && translateOrder();
    return succeeded ? 0 : 1;
}
