// The smallest host: logging, a data center, one futures account store, an order pushed and read back, its
// margin from a fee record, and the shutdown. The README shows this file as it is; exits non-zero when a figure is
// wrong.
#include <account/CAccountData.h>
#include <account/DataCenter.h>
#include <calc/CInstrumentFeeHelper.h>
#include <record/TradeEnums.h>
#include <records/AccountInfo.h>
#include <records/FeeRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderRecords.h>
#include <tradercenter/TraderCenter.h>

#include <cmath>
#include <iostream>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

using namespace qnservice;

int main()
{
    // Without an appender log4cxx drops every line, the ones that name a missing precondition too; most of those
    // are at INFO, so develop at INFO (WARN in production).
    const log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->addAppender(std::make_shared<log4cxx::ConsoleAppender>(
        std::make_shared<log4cxx::PatternLayout>(LOG4CXX_STR("%-5p %c - %m%n"))));
    root->setLevel(log4cxx::Level::getInfo());

    // One data center; one store per account, registered under the account's key and initialised.
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    const auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = BROKER_TYPE_FUTURE;
    account->m_nPlatformId = 20001;
    account->m_strBrokerID = "host";
    account->m_strAccountID = "9101";
    const auto store = boost::make_shared<CAccountData>();
    store->setAccountInfo(account);
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);
    store->setInitialized(true, false);

    // A record carries its account; the store files it under its key and indexes an order by its id.
    const auto order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account;
    order->m_strExchangeID = "SF";  // futures records carry the market code, "SF" for SHFE
    order->m_strInstrumentID = "rb2410";
    order->m_strOrderSysID = "1001";
    order->m_nVolumeTotal = 2;
    TraderCenter::instance()->getDataCenter()->updateData(store->getKey(), order);
    const bool found = store->getOrderById("1001") == order;

    // Figures come from static helpers over records: the fee record names its account and instrument and holds
    // every rate its formula takes (a futures record's unset rate, DBL_MAX, makes the helper answer false).
    const auto fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = account;
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "SF";
    fee->m_instrumentDetail->InstrumentID = "rb2410";
    fee->m_instrumentDetail->VolumeMultiple = 10;
    const auto rates = boost::make_shared<CMarginRateDetail>();
    rates->m_dLongMarginRatioByMoney = rates->m_dShortMarginRatioByMoney = 0.1;
    rates->m_dLongMarginRatioByVolume = rates->m_dShortMarginRatioByVolume = 0.0;
    fee->m_vecMarginRates.push_back(rates);  // the speculation rates ('1') come first
    double margin = 0.0;
    const bool priced = CInstrumentFeeHelper::calcMargin(fee, ENTRUST_BUY, '1', 3500.0, order->m_nVolumeTotal, margin);

    std::cout << "order found: " << found << ", margin: " << margin << "\n";  // 2 x 10 x 3500 x 0.1 = 7000
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());  // shutdown: no data center
    return found && priced && std::fabs(margin - 7000.0) < 1e-6 ? 0 : 1;
}
