// What a host computes for the orders and positions of a futures account in new-calculation mode: the frozen
// margin and commission of an order it built (the two rules: remaining volume and total minus traded), the
// single-side margin of the account, the margin sums the host feeds itself, the order statistics it folds, and
// the exchange margin of a sold futures option.
// Figures by hand: copper on SHFE, 5 t a lot, margin 10 % of the amount each side, commission 0.5 per 10000.
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

#include <account/CAccountData.h>
#include <account/DataCenter.h>
#include <account/SingleMarginSum.h>
#include <calc/CInstrumentFeeHelper.h>
#include <calc/COrderDetailHelper.h>
#include <calc/DataListAs.h>
#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <persist/PersistService.h>
#include <records/AccountInfo.h>
#include <records/FeeRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderRecords.h>
#include <records/OrderStaticsRecords.h>
#include <records/PositionRecords.h>
#include <records/RecordIds.h>
#include <tradercenter/MemoryFeeCenter.h>
#include <tradercenter/MemoryPrimitive.h>
#include <tradercenter/TraderCenter.h>

namespace {

using namespace qnservice;

int failures = 0;

void check(bool good, const std::string& what)
{
    if (!good) {
        std::cerr << "calc: wrong " << what << "\n";
        ++failures;
    }
}

bool near(double value, double expected)
{
    return std::fabs(value - expected) < 1e-6;
}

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
    root->setLevel(log4cxx::Level::getWarn());  // checked runs stay quiet; develop at INFO (precondition lines)
}

// A futures account on platform 20001 (the one the single-side rules apply to), registered and initialised, with
// the fee record of SF.cu2405 (Shanghai futures exchange) in the default fee centre. Every rate a formula takes is set, by-volume ones to 0.
boost::shared_ptr<CAccountData> openAccount()
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = BROKER_TYPE_FUTURE;
    info->m_nPlatformId = 20001;
    info->m_strBrokerID = "host";
    info->m_strAccountID = "9101";
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(info);
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);
    store->setInitialized(true, false);

    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = info;
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = "SF";
    fee->m_instrumentDetail->InstrumentID = "cu2405";
    fee->m_instrumentDetail->VolumeMultiple = 5;
    const boost::shared_ptr<CMarginRateDetail> speculation = boost::make_shared<CMarginRateDetail>();
    speculation->m_dLongMarginRatioByMoney = 0.1;
    speculation->m_dLongMarginRatioByVolume = 0.0;
    speculation->m_dShortMarginRatioByMoney = 0.1;
    speculation->m_dShortMarginRatioByVolume = 0.0;
    fee->m_vecMarginRates.push_back(speculation);
    fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    fee->m_commissionRate->m_dOpenRateByMoney = 0.00005;
    fee->m_commissionRate->m_dOpenRateByVolume = 0.0;
    boost::dynamic_pointer_cast<CMemoryFeeCenter>(TraderCenter::instance()->getFeeCenter())->addInstrumentFee(fee);
    return store;
}

template <class TRecord>
boost::shared_ptr<TRecord> copper(const boost::shared_ptr<CAccountData>& store, int direction)
{
    const boost::shared_ptr<TRecord> record = boost::make_shared<TRecord>();
    record->m_accountInfo = store->getAccountInfo();
    record->m_strExchangeID = "SF";
    record->m_strProductID = "cu";
    record->m_strInstrumentID = "cu2405";
    record->m_nDirection = direction;
    return record;
}

// A sell to open 1 lot at 68000, as the host builds it: m_nVolumeRemain stays 0, the frozen fields DBL_MAX.
// calcFrozenMargin / calcFrozenCommission price the remaining volume: true and 0 until the host sets it.
// getOrderFrozen prices total minus traded: 1 x 68000 x 5 x 0.1 = 34000 and 68000 x 5 x 0.00005 = 17.
boost::shared_ptr<COrderDetail> frozenAmounts(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<COrderDetail> order = copper<COrderDetail>(store, ENTRUST_SELL);
    order->m_strOrderSysID = "O1";
    order->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    order->m_dLimitPrice = 68000.0;
    order->m_nVolumeTotal = 1;
    order->m_nEntrustStatus = ENTRUST_STATUS_REPORTED;

    double margin = -1.0;
    double commission = -1.0;
    check(COrderDetailHelper::calcFrozenMargin(*order, margin, store) && margin == 0.0, "remaining-volume margin");
    check(COrderDetailHelper::calcFrozenCommission(*order, commission, store) && commission == 0.0,
          "remaining-volume commission");

    int volume = 0;
    COrderDetailHelper::getOrderFrozen(store, order, margin, commission, volume);
    check(volume == 1 && near(margin, 34000.0) && near(commission, 17.0), "getOrderFrozen");

    order->m_nVolumeRemain = order->m_nVolumeTotal - order->m_nVolumeTraded;
    check(COrderDetailHelper::calcFrozenMargin(*order, margin, store) && near(margin, 34000.0), "frozen margin");
    check(COrderDetailHelper::calcFrozenCommission(*order, commission, store) && near(commission, 17.0),
          "frozen commission");

    // The store files the order as pushed: it fills no frozen field (only an outer-market store writes the frozen
    // commission, at setInitialized).
    TraderCenter::instance()->getDataCenter()->updateData(store->getKey(), order->copy());
    const boost::shared_ptr<COrderDetail> stored = store->getOrderById("O1");
    check(stored && stored->m_dFrozenMargin == DBL_MAX, "stored frozen margin");
    std::cout << "calc: order frozen margin " << margin << ", commission " << commission << "\n";
    return order;
}

// 2 lots long (margin 69000) and 1 lot short (34500) of copper, and the sell order above. On platform 20001 only
// the larger side of a product is charged: short 34500 + 34000 < long 69000, so the margin is 69000 and the
// order freezes nothing. Elsewhere every side counts: 103500, and the order's own m_dFrozenMargin, which counts
// 0 while it is DBL_MAX.
void singleSideMargin(const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<COrderDetail>& order)
{
    const boost::shared_ptr<CPositionDetail> held = copper<CPositionDetail>(store, ENTRUST_BUY);
    held->m_strTradeID = "P1";
    held->m_nVolume = 2;
    held->m_dMargin = 69000.0;
    const boost::shared_ptr<CPositionDetail> sold = copper<CPositionDetail>(store, ENTRUST_SELL);
    sold->m_strTradeID = "P2";
    sold->m_nVolume = 1;
    sold->m_dMargin = 34500.0;
    const std::vector<boost::shared_ptr<IData>> positions = {held, sold};
    const std::vector<boost::shared_ptr<IData>> orders = {order};
    const std::vector<boost::shared_ptr<IData>> requests;

    double frozen = -1.0;
    double margin = -1.0;
    DataHelper::calcSingleMargin(positions, orders, requests, frozen, margin, 20002, store);
    check(near(margin, 103500.0) && frozen == 0.0, "margin with unset frozen fields");

    double orderMargin = 0.0;
    COrderDetailHelper::calcFrozenMargin(*order, orderMargin, store);
    order->m_dFrozenMargin = orderMargin;
    DataHelper::calcSingleMargin(positions, orders, requests, frozen, margin, 20002, store);
    check(near(margin, 103500.0) && near(frozen, 34000.0), "margin of both sides");
    DataHelper::calcSingleMargin(positions, orders, requests, frozen, margin, 20001, store);
    check(near(margin, 69000.0) && frozen == 0.0, "single-side margin");
    std::cout << "calc: single-side margin " << margin << ", frozen " << frozen << "\n";

    // In new-calculation mode the store feeds its margin sums nothing; the host feeds them.
    CSingleMarginSum& sums = store->getSingleMarginSum();
    check(sums.getProductShort("cu") == 0.0, "sums before the host fed them");
    sums.updatePos(held);
    sums.updatePos(sold);
    sums.updateOrder(order);
    check(near(sums.getProductLong("cu"), 69000.0) && near(sums.getProductShort("cu"), 68500.0), "margin sums");
}

// The store keeps no order statistics: the host folds each order change into its own record, handing the
// version it saw before (none for a new order).
void orderStatistics(const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<COrderDetail>& order)
{
    std::vector<boost::shared_ptr<CAccountOrderStaticsData>> kept;
    getDataListAs(store, RECORD_ACCOUNT_ORDER_STATICS_DATA, kept);
    check(kept.empty(), "statistics kept by the store");

    const boost::shared_ptr<CAccountOrderStaticsData> statics = boost::make_shared<CAccountOrderStaticsData>();
    statics->m_accountInfo = store->getAccountInfo();
    COrderDetailHelper::calcSumOrderStat(statics, order, boost::shared_ptr<COrderDetail>());

    const boost::shared_ptr<COrderDetail> cancelled = boost::dynamic_pointer_cast<COrderDetail>(order->copy());
    cancelled->m_nEntrustStatus = ENTRUST_STATUS_CANCELED;
    COrderDetailHelper::calcSumOrderStat(statics, cancelled, order);

    const boost::shared_ptr<COrderDetail> rejected = copper<COrderDetail>(store, ENTRUST_BUY);
    rejected->m_nVolumeTotal = 3;
    rejected->m_nEntrustStatus = ENTRUST_STATUS_JUNK;
    COrderDetailHelper::calcSumOrderStat(statics, rejected, boost::shared_ptr<COrderDetail>());

    check(statics->m_nOrderCount == 2 && statics->m_nCancelCount == 1 && statics->m_nRejectCount == 1
              && statics->m_nEntrustVolume == 4 && statics->m_nTradedVolume == 0,
          "order statistics");
}

// A sold call cu2405C70000 on "SFO" (5 t) on cu2405, pre-settled at 1200 and 69000, margin 10 %: one contract
// holds 5 x 1200 + max(34500 - 0.5 x 5 x 1000, 0.5 x 34500) = 38000. The underlying's fee record and both quotes
// (platform 20001) are filed under the option's market; the price argument and the limit price do not enter it.
void futuresOption(const boost::shared_ptr<CAccountData>& store)
{
    const auto file = [&store](const std::string& code, double longRate, double preSettlement) {
        const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
        fee->m_accountInfo = store->getAccountInfo();
        fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
        fee->m_instrumentDetail->ExchangeID = "SFO";
        fee->m_instrumentDetail->InstrumentID = code;
        fee->m_instrumentDetail->VolumeMultiple = 5;
        fee->m_vecMarginRates.push_back(boost::make_shared<CMarginRateDetail>());
        fee->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = longRate;
        fee->m_vecMarginRates[0]->m_dLongMarginRatioByVolume = 0.0;
        boost::dynamic_pointer_cast<CMemoryFeeCenter>(TraderCenter::instance()->getFeeCenter())->addInstrumentFee(fee);
        const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
        quote->m_nPlatformId = 20001;
        quote->m_strExchangeID = "SFO";
        quote->m_strInstrumentID = code;
        quote->m_dPreSettlementPrice = preSettlement;
        boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive())->pushPrice(quote);
        return fee;
    };
    const boost::shared_ptr<CInstrumentFee> option = file("cu2405C70000", 0.0, 1200.0);
    file("cu2405", 0.1, 69000.0);
    double margin = 0.0;
    check(CInstrumentFeeHelper::calcMargin(option, ENTRUST_SELL, '1', 3000.0, 2, margin) && near(margin, 76000.0),
          "futures-option margin");
    const boost::shared_ptr<COrderDetail> order = copper<COrderDetail>(store, ENTRUST_SELL);
    order->m_strExchangeID = "SFO";
    order->m_strInstrumentID = "cu2405C70000";
    order->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    order->m_dLimitPrice = 1250.0;
    order->m_nVolumeTotal = order->m_nVolumeRemain = 3;
    check(COrderDetailHelper::calcFrozenMargin(*order, margin, store) && near(margin, 114000.0),
          "futures-option frozen margin");
}

void shutDown()
{
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    persist::CPersistService::instance()->close();
}

}  // namespace

int main()
{
    configureLogging();
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    {
        const boost::shared_ptr<CAccountData> store = openAccount();
        const boost::shared_ptr<COrderDetail> order = frozenAmounts(store);
        singleSideMargin(store, order);
        orderStatistics(store, order);
        futuresOption(store);
    }
    shutDown();
    return failures == 0 ? 0 : 1;
}
