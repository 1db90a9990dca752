// Cookbook recipes of the calculation helpers: deal commissions of stocks, bonds, repos, futures and Hong Kong
// connect, futures margins, the frozen amounts of an order, the single-side margin, futures-option codes, the
// profit that counts as available, stock-option fees and margins, and a futures holding valued at the settlement.
// docs/guide/cookbook.md shows each recipe; exits non-zero when a figure is wrong.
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
#include <calc/CDealDetailHelper.h>
#include <calc/CFtOptionDataHelper.h>
#include <calc/CInstrumentFeeHelper.h>
#include <calc/COrderDetailHelper.h>
#include <calc/CPositionDetailHelper.h>
#include <calc/StockOptionFeeDataHelper.h>
#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <persist/PersistService.h>
#include <record/AccountMoneyHelper.h>
#include <record/CPriceDataHelper.h>
#include <records/AccountInfo.h>
#include <records/AccountRecords.h>
#include <records/DealRecords.h>
#include <records/FeeRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderRecords.h>
#include <records/PositionRecords.h>
#include <tradercenter/MemoryFeeCenter.h>
#include <tradercenter/MemoryPrimitive.h>
#include <tradercenter/TraderCenter.h>

namespace {

using namespace qnservice;

// recipe: Set up a futures account and its fee records for the calculation recipes
// Logging at WARN with a UTF-8 locale, a data center with one registered, initialised futures account (broker
// type 1, platform 20001), and a helper that files a futures fee record in the default fee centre. Every rate a
// formula takes is set (by-volume ones to 0): an unset rate is DBL_MAX and the formula answers false.
// needs: nothing but the package: the fee centre (`CMemoryFeeCenter`), instrument centre and quote primitive come
// installed, the data center only by `setDataCenter`; a UTF-8 locale for readable log text; `setAccountInfo`
// before `addAccount`.
// without it: a store added before its account sits under the empty key, INFO "[datacenter] addAccount: a store
// without account info registered under the empty key"; a rate left `DBL_MAX`: false, INFO once
// "CInstrumentFeeHelper::calcMargin : m_dLongMarginRatioByVolume unset" (the call and the rate it names).
// see: calc.md#order-deal-position-and-fee-calculations HostGuide.md#a-fee-record-needs-every-rate-its-formula-takes
int failures = 0;

void check(bool good, const std::string& what)
{
    if (!good) {
        std::cerr << "cookbook_calc: wrong " << what << "\n";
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

boost::shared_ptr<CAccountData> openFuturesAccount()
{
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = BROKER_TYPE_FUTURE;
    info->m_nPlatformId = 20001;
    info->m_strBrokerID = "host";
    info->m_strAccountID = "9101";
    const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
    store->setAccountInfo(info);
    TraderCenter::instance()->getDataCenter()->addAccount(store->getKey(), store);
    store->setInitialized(true, false);
    return store;
}

// Margin 10 % by money each side, open and close commission 0.5 per 10000, close today 1 per 10000.
boost::shared_ptr<CInstrumentFee> fileFuturesFee(const boost::shared_ptr<CAccountData>& store,
                                                 const std::string& exchange, const std::string& code, int multiple)
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_accountInfo = store->getAccountInfo();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    fee->m_instrumentDetail->ExchangeID = exchange;
    fee->m_instrumentDetail->InstrumentID = code;
    fee->m_instrumentDetail->VolumeMultiple = multiple;
    const boost::shared_ptr<CMarginRateDetail> speculation = boost::make_shared<CMarginRateDetail>();
    speculation->m_dLongMarginRatioByMoney = speculation->m_dShortMarginRatioByMoney = 0.1;
    speculation->m_dLongMarginRatioByVolume = speculation->m_dShortMarginRatioByVolume = 0.0;
    fee->m_vecMarginRates.push_back(speculation);
    fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
    CCommissionRateDetail& rates = *fee->m_commissionRate;
    rates.m_dOpenRateByMoney = rates.m_dCloseRateByMoney = 0.00005;
    rates.m_dCloseTodayRateByMoney = 0.0001;
    rates.m_dOpenRateByVolume = rates.m_dCloseRateByVolume = rates.m_dCloseTodayRateByVolume = 0.0;
    boost::dynamic_pointer_cast<CMemoryFeeCenter>(TraderCenter::instance()->getFeeCenter())->addInstrumentFee(fee);
    return fee;
}
// end recipe

boost::shared_ptr<CDealDetail> stockDeal(const std::string& market, const std::string& code, int offset,
                                         double amount)
{
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = boost::make_shared<CAccountInfo>();
    deal->m_accountInfo->m_nBrokerType = BROKER_TYPE_STOCK;
    deal->m_strExchangeID = market;
    deal->m_strInstrumentID = code;
    deal->m_nOffsetFlag = offset;
    deal->m_nDirection = offset == OFFSET_FLAG_OPEN ? ENTRUST_BUY : ENTRUST_SELL;
    deal->m_dTradeAmount = amount;
    return deal;
}

// recipe: Charge a stock buy and sell deal from its fee record
// calcDealCommission prices m_dTradeAmount A (price x volume is not read) by the offset flag: max(A x rate,
// minimum) + max(A x transfer fee, minimum transfer fee) + A x stamp tax of the side. A deal whose amount was
// never set is charged the two minima, not 0; without rates the answer is 0.
// needs: the rates record (`fee->m_stkExchangeRateLimit`) handed in; the deal's `m_dTradeAmount` and its
// `m_nOffsetFlag` '0' or '1' (the side is read from it, not from `m_nDirection`).
// without it: no rates: 0, DEBUG "CInstrumentFeeHelper::calcCommission : commissionRate is NULL"; no amount: the
// two minima, INFO once for a deal with a volume "COrderDetailHelper::calcDealCommission : deal <id> of
// [<market>.<code>] has volume <n> and m_dTradeAmount 0"; another offset flag: 0, and for a number such as 0
// (below '0') INFO once "... has offset flag 0, neither '0' (48, buy) nor '1' (49, sell): 0 answered".
// see: calc.md#frozen-amounts-of-an-order
void stockDealCommission()
{
    const boost::shared_ptr<CStkExchangeRateLimit> rates = boost::make_shared<CStkExchangeRateLimit>();
    rates->m_dCommissionRate = 0.00025;
    rates->m_dMinCommission = 5.0;
    rates->m_dTransFee = 0.00001;
    rates->m_dMinTransFee = 1;  // an int: whole yuan
    rates->m_dBidStampTax = 0.0;
    rates->m_dAskStampTax = 0.0005;

    const double sell = COrderDetailHelper::calcDealCommission(rates, stockDeal("SH", "600000", '1', 12000.0));
    check(near(sell, 5.0 + 1.0 + 6.0), "sell 1000 at 12: max(3, 5) + max(0.12, 1) + 12000 x 0.0005 = 12");
    const double buy = COrderDetailHelper::calcDealCommission(rates, stockDeal("SH", "600000", '0', 1000000.0));
    check(near(buy, 250.0 + 10.0), "buy 100000 at 10: 250 + 10 + no stamp tax = 260");

    const boost::shared_ptr<CDealDetail> noAmount = stockDeal("SH", "600000", '0', 0.0);
    check(near(COrderDetailHelper::calcDealCommission(rates, noAmount), 6.0), "no amount: the minima 5 + 1");
    check(COrderDetailHelper::calcDealCommission(boost::shared_ptr<CStkExchangeRateLimit>(), noAmount) == 0.0,
          "no rates: 0");
}
// end recipe

// recipe: Charge a Shanghai bond buy and a reverse-repo deal
// A bond deal takes the stock formula with the bond's own rates. A reverse repo (SH 204xxx, lent money, offset
// '1') is charged as an ordinary sell, so the transfer fee and stamp tax of a stock fee record apply to it too:
// hand it a record with those 0.
// needs: the bond's or the repo's own rates record, the repo's with transfer fee and stamp tax 0 (or the deal's
// `m_nBrokerPriceType` 55); each deal's `m_dTradeAmount` and offset flag ('1' for the money lent).
// without it: a repo charged on a stock record pays its transfer fee and stamp tax too (520, not 10), no line; an
// unset amount: the two minima, INFO once for a deal with a volume "COrderDetailHelper::calcDealCommission : deal".
// see: calc.md#frozen-amounts-of-an-order datahelper.md#repos-and-pledges
void bondAndRepoCommission()
{
    const boost::shared_ptr<CStkExchangeRateLimit> bondRates = boost::make_shared<CStkExchangeRateLimit>();
    bondRates->m_dCommissionRate = 0.00002;
    bondRates->m_dMinCommission = 1.0;
    const double bond = COrderDetailHelper::calcDealCommission(bondRates, stockDeal("SH", "019547", '0', 100000.0));
    check(near(bond, 2.0), "bond buy of 100000: max(100000 x 0.00002, 1) = 2");
    const double small = COrderDetailHelper::calcDealCommission(bondRates, stockDeal("SH", "019547", '0', 20000.0));
    check(near(small, 1.0), "bond buy of 20000: max(0.4, 1) = 1");

    // One-day reverse repo of 1000000 lent: commission rate 0.00001, the repo rates carry nothing else.
    const boost::shared_ptr<CStkExchangeRateLimit> repoRates = boost::make_shared<CStkExchangeRateLimit>();
    repoRates->m_dCommissionRate = 0.00001;
    const boost::shared_ptr<CDealDetail> repo = stockDeal("SH", "204001", '1', 1000000.0);
    check(near(COrderDetailHelper::calcDealCommission(repoRates, repo), 10.0), "reverse repo: 1000000 x 0.00001");

    // The same deal with a stock fee record: 10 + max(10, 1) transfer fee + 1000000 x 0.0005 stamp tax.
    const boost::shared_ptr<CStkExchangeRateLimit> stockRates = boost::make_shared<CStkExchangeRateLimit>(*repoRates);
    stockRates->m_dTransFee = 0.00001;
    stockRates->m_dMinTransFee = 1;
    stockRates->m_dAskStampTax = 0.0005;
    check(near(COrderDetailHelper::calcDealCommission(stockRates, repo), 10.0 + 10.0 + 500.0),
          "reverse repo on stock rates: 520");
}
// end recipe

// recipe: Compute a futures position's margin by money and by volume, and an SHFE close-today commission
// calcMargin = volume x (price x VolumeMultiple x rate by money + rate by volume); an unset rate answers false
// and leaves the margin as it was. On SHFE and INE only, a deal is priced by its own offset flag: a close ('1')
// takes the close rates whatever m_nCloseTodayVolume says, only offset '3' the close-today rates. On CFFEX, DCE,
// CZCE and GFEX the flag is not read: m_nCloseTodayVolume lots pay the close-today rates, the rest the close rates,
// and the close-today rates must be set for every closing deal there, even one without close-today lots: unset
// (DBL_MAX), the call answers false and writes 0 (set 0 where the exchange charges none). Every futures
// commission is rounded to cents, half a cent up (17.375 gives 17.38), on every futures exchange (a stock or bond
// commission is not rounded).
// needs: a fee record with `m_accountInfo`, `m_instrumentDetail` (its `VolumeMultiple`), margin rates of the hedge
// flag (`m_vecMarginRates` from '1') by money and by volume; outside SHFE and INE the close-today pair of a close.
// without it: false, margin untouched, INFO once "CInstrumentFeeHelper::calcMargin : m_dLongMarginRatioByVolume
// unset" or "... : the fee record of [SF.rb2410] has no margin rates of that hedge flag"; a DCE close deal without
// the close-today pair: the deal form (CDealDetailHelper::calcCommission) false and 0, INFO once
// "CInstrumentFeeHelper::calcCommission : m_dCloseTodayRateByMoney unset" (the fee form with offset '1' reads only
// the close rates).
// see: calc.md#futures-holdings-from-deals HostGuide.md#a-fee-record-needs-every-rate-its-formula-takes
void futuresMarginAndCloseToday(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<CInstrumentFee> rebar = fileFuturesFee(store, "SF", "rb2410", 10);
    double margin = -1.0;
    check(CInstrumentFeeHelper::calcMargin(rebar, ENTRUST_BUY, '1', 3500.0, 2, margin) && near(margin, 7000.0),
          "2 lots at 3500 x 10 x 0.1 = 7000");
    rebar->m_vecMarginRates[0]->m_dLongMarginRatioByMoney = 0.0;
    rebar->m_vecMarginRates[0]->m_dLongMarginRatioByVolume = 2000.0;
    check(CInstrumentFeeHelper::calcMargin(rebar, ENTRUST_BUY, '1', 3500.0, 2, margin) && near(margin, 4000.0),
          "2 lots x 2000 by volume = 4000");
    rebar->m_vecMarginRates[0]->m_dLongMarginRatioByVolume = DBL_MAX;  // unset
    margin = -1.0;
    check(!CInstrumentFeeHelper::calcMargin(rebar, ENTRUST_BUY, '1', 3500.0, 2, margin) && margin == -1.0,
          "unset rate: false, margin untouched");

    const boost::shared_ptr<CInstrumentFee> copper = fileFuturesFee(store, "SF", "cu2405", 5);
    CDealDetail deal;
    deal.m_accountInfo = store->getAccountInfo();
    deal.m_strExchangeID = "SF";
    deal.m_strInstrumentID = "cu2405";
    deal.m_nDirection = ENTRUST_SELL;
    deal.m_dPrice = 68000.0;
    deal.m_nVolume = 2;
    deal.m_nCloseTodayVolume = 2;
    deal.m_nOffsetFlag = OFFSET_FLAG_CLOSE;
    double commission = -1.0;
    check(CDealDetailHelper::calcCommission(deal, commission, copper) && near(commission, 34.0),
          "SHFE close: 2 x 68000 x 5 x 0.00005 = 34, the close-today volume not read");
    deal.m_nOffsetFlag = OFFSET_FLAG_CLOSE_TODAY;
    check(CDealDetailHelper::calcCommission(deal, commission, copper) && near(commission, 68.0),
          "SHFE close today: 2 x 68000 x 5 x 0.0001 = 68");
}
// end recipe

// recipe: Price an order's frozen margin and commission by both rules
// calcFrozenMargin / calcFrozenCommission price m_nVolumeRemain, which a host-built order leaves 0: true and 0.
// getOrderFrozen prices total minus traded, plus the traded lots whose deals the store has not received (8 lots,
// 3 traded, no deal pushed: 8 priced). A futures store fills no frozen field: the stored order keeps DBL_MAX
// (only outer-market stores, broker types 1001 and 1002, write a live order's frozen commission at setInitialized).
// Sell to open 1 lot of SF.cu2405 at 68000: margin 68000 x 5 x 0.1 = 34000, commission 68000 x 5 x 0.00005 = 17.
// needs: the order's fee record in the fee centre under the store's account and the order's market and code;
// `m_nVolumeRemain` set for `calcFrozenMargin` / `calcFrozenCommission` (`getOrderFrozen` takes total minus the
// traded lots whose deals are in).
// without it: remain 0: true and 0, INFO once "COrderDetailHelper::calcFrozenMargin : an order of SF.cu2405 for
// account <key> has remaining volume (m_nVolumeRemain) 0"; no fee record: margin 0, the commission (and both of
// `getOrderFrozen`) left as given, INFO once "COrderDetailHelper::<call> : no fee record of SF.cu2405 for account".
// see: calc.md#frozen-amounts-of-an-order
boost::shared_ptr<COrderDetail> orderFrozenAmounts(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = store->getAccountInfo();
    order->m_strExchangeID = "SF";
    order->m_strProductID = "cu";
    order->m_strInstrumentID = "cu2405";
    order->m_strOrderSysID = "O1";
    order->m_nDirection = ENTRUST_SELL;
    order->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    order->m_dLimitPrice = 68000.0;
    order->m_nVolumeTotal = 1;
    order->m_nEntrustStatus = ENTRUST_STATUS_REPORTED;

    double margin = -1.0;
    double commission = -1.0;
    check(COrderDetailHelper::calcFrozenMargin(*order, margin, store) && margin == 0.0, "remaining volume 0: 0");
    check(COrderDetailHelper::calcFrozenCommission(*order, commission, store) && commission == 0.0,
          "remaining volume 0: commission 0");
    int volume = 0;
    COrderDetailHelper::getOrderFrozen(store, order, margin, commission, volume);
    check(volume == 1 && near(margin, 34000.0) && near(commission, 17.0), "getOrderFrozen: 34000 and 17");

    order->m_nVolumeRemain = order->m_nVolumeTotal - order->m_nVolumeTraded;
    check(COrderDetailHelper::calcFrozenMargin(*order, margin, store) && near(margin, 34000.0), "frozen margin");
    check(COrderDetailHelper::calcFrozenCommission(*order, commission, store) && near(commission, 17.0),
          "frozen commission");

    TraderCenter::instance()->getDataCenter()->updateData(store->getKey(), order->copy());
    const boost::shared_ptr<COrderDetail> stored = store->getOrderById("O1");
    check(stored && stored->m_dFrozenMargin == DBL_MAX && stored->m_dFrozenCommission == DBL_MAX,
          "the stored order's frozen fields stay DBL_MAX");
    return order;
}
// end recipe

// recipe: Sum a futures account's single-side margin and match the exchange spellings
// 2 lots long (69000) and 1 short (34500) of copper with the order above: platform 20001 charges only the larger
// side (69000, the short order freezes nothing), any other platform both sides (103500) plus the order's own
// m_dFrozenMargin, which counts 0 while DBL_MAX. Records carry "SF"; the single-side rules also read "SHFE" as
// SHFE, but the fee centre finds a fee record only under its instrument's ExchangeID. On DCE ("DF") long and short
// of one instrument pair with no pair list: 4 long (12000) and 6 short (18000) of m2609 count 18000.
// needs: platform id 20001 passed; the holdings' `m_dMargin` and each live order's `m_dFrozenMargin` written (the
// store never fills an order's); the exchange spelt "SF" or "SHFE"; fee records asked for under "SF", as filed.
// without it: another platform id: both sides in full, INFO once "DataHelper::calcSingleMargin : platformId 20002
// is not 20001"; an unset frozen margin counts 0, no line; `getAccountFee` under "SHFE": empty, INFO once
// "CInstrumentFeeHelper : no fee record of account <key> for [SHFE.cu2405], while [SF.cu2405] is filed".
// see: calc.md#single-side-margin-of-a-futures-account HostGuide.md#ids-and-codes-a-host-meets-first
void singleSideMargin(const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<COrderDetail>& order)
{
    const auto holdingOf = [&store](const std::string& exchange, const std::string& product, const std::string& code,
                                    int direction, int volume, double margin) {
        const boost::shared_ptr<CPositionDetail> position = boost::make_shared<CPositionDetail>();
        position->m_accountInfo = store->getAccountInfo();
        position->m_strExchangeID = exchange;
        position->m_strProductID = product;
        position->m_strInstrumentID = code;
        position->m_strTradeID = direction == ENTRUST_BUY ? "P1" : "P2";
        position->m_nDirection = direction;
        position->m_nVolume = volume;
        position->m_dMargin = margin;
        return boost::shared_ptr<IData>(position);
    };
    const auto holding = [&holdingOf](const std::string& exchange, int direction, int volume, double margin) {
        return holdingOf(exchange, "cu", "cu2405", direction, volume, margin);
    };
    std::vector<boost::shared_ptr<IData>> positions = {holding("SF", ENTRUST_BUY, 2, 69000.0),
                                                       holding("SF", ENTRUST_SELL, 1, 34500.0)};
    const std::vector<boost::shared_ptr<IData>> orders = {order};
    const std::vector<boost::shared_ptr<IData>> requests;
    double frozen = -1.0;
    double margin = -1.0;
    DataHelper::calcSingleMargin(positions, orders, requests, frozen, margin, 20002, store);
    check(near(margin, 103500.0) && frozen == 0.0, "both sides, the order's unset frozen margin 0");
    order->m_dFrozenMargin = 34000.0;  // the figure of calcFrozenMargin, written by the host
    DataHelper::calcSingleMargin(positions, orders, requests, frozen, margin, 20002, store);
    check(near(margin, 103500.0) && near(frozen, 34000.0), "both sides and the order");
    DataHelper::calcSingleMargin(positions, orders, requests, frozen, margin, 20001, store);
    check(near(margin, 69000.0) && frozen == 0.0, "single side: max(69000, 34500 + 34000)");

    positions = {holding("SHFE", ENTRUST_BUY, 2, 69000.0), holding("SHFE", ENTRUST_SELL, 1, 34500.0)};
    DataHelper::calcSingleMargin(positions, {}, requests, frozen, margin, 20001, store);
    check(near(margin, 69000.0), "\"SHFE\" spelt out: the same single-side answer");
    check(CInstrumentFeeHelper::getAccountFee(store, "SF", "cu2405") != nullptr
              && CInstrumentFeeHelper::getAccountFee(store, "SHFE", "cu2405") == nullptr,
          "the fee record found under \"SF\" only");

    // DCE: one instrument's long and short pair lot by lot, the larger side counted: max(12000, 18000).
    positions = {holdingOf("DF", "m", "m2609", ENTRUST_BUY, 4, 12000.0),
                 holdingOf("DF", "m", "m2609", ENTRUST_SELL, 6, 18000.0)};
    DataHelper::calcSingleMargin(positions, {}, requests, frozen, margin, 20001, store);
    check(near(margin, 18000.0) && frozen == 0.0, "DCE m2609: 4 long and 6 short count 18000");
}
// end recipe

// recipe: Charge a Hong Kong connect deal in CNY from its HKD amount
// The HGT rates apply to A (m_dTradeAmount, HKD) x R (m_dReferenceRate, HKD to CNY); minimum, fixed fee and
// bounds are CNY. While R is unset (DBL_MAX; CDealDetailHelper::getDealRate fills it from the account's
// exchange-rate record) the answer is 0 with a WARN line. Buy 1000 HGT.00700 at 300 HKD, R = 0.9246.
// needs: the deal's `m_dReferenceRate` (HKD to CNY; `CDealDetailHelper::getDealRate` fills it from the account's
// exchange-rate record in the data center), its `m_nVolume`, `m_dTradeAmount` in HKD and offset '0' or '1'.
// without it: an unset rate, volume 0 or no rates record: 0, WARN "COrderDetailHelper::calcDealCommission: HGT comm
// is NULL or m_dTradeAmount == 0 or deal->m_dReferenceRate is invalid"; another offset flag: 0, no line.
// see: calc.md#frozen-amounts-of-an-order market.md#loaders-of-the-quote-server
boost::shared_ptr<CCustomHGTExchangeRateLimit> hgtRates()
{
    const boost::shared_ptr<CCustomHGTExchangeRateLimit> rates = boost::make_shared<CCustomHGTExchangeRateLimit>();
    rates->m_dCommissionRate = 0.0003;
    rates->m_dMinCommission = 5.0;
    rates->m_dBidStampTax = 0.001;
    rates->m_dBidRate1 = 0.0000565;
    rates->m_dBidRate2 = 0.00005;
    rates->m_dBidFixedFee = 2.0;
    rates->m_dBidBoundedRate = 0.00002;
    rates->m_dBoundedMin = 2.0;
    rates->m_dBoundedMax = 100.0;
    return rates;
}

void connectDealCommission()
{
    const boost::shared_ptr<CCustomHGTExchangeRateLimit> rates = hgtRates();
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_strExchangeID = "HGT";
    deal->m_strInstrumentID = "00700";
    deal->m_nOffsetFlag = OFFSET_FLAG_OPEN;
    deal->m_nVolume = 1000;
    deal->m_dTradeAmount = 300000.0;  // HKD
    check(deal->m_dReferenceRate == DBL_MAX && COrderDetailHelper::calcDealCommission(rates, deal) == 0.0,
          "no reference rate: 0");
    deal->m_dReferenceRate = 0.92 * (1 + 0.005);  // buy rate x (1 + buy adjustment)
    const double cny = COrderDetailHelper::calcDealCommission(rates, deal);
    // C = 277380 CNY: 83.214 + 277.38 + 15.67197 + 13.869 + 2 + bounded 5.5476 = 397.68257
    check(near(cny, 397.68257), "HGT buy commission in CNY");
    std::cout << "cookbook_calc: HGT commission " << cny << " CNY, " << cny / deal->m_dReferenceRate << " HKD\n";
}
// end recipe

// recipe: Freeze a Hong Kong connect buy's cash and commission in CNY
// The connect forms take the rates record, the volume to freeze (an order's remaining volume: there is no order
// form), the price in HKD and the HKD-to-CNY rate as their last argument; the commission form has no platform id
// or entrust type. Cash = volume x price x rate; commission = max(cash x m_dCommissionRate, m_dMinCommission) +
// (m_dBidStampTax + m_dBidRate1 + m_dBidRate2 + m_dTransactionLevy) x cash. A sell freezes 0, and so does an unset
// (DBL_MAX) rate, without a line: test the rate first. The fixed and bounded fees of a deal are not frozen.
// Buy 1000 HGT.00700 at 300 HKD, rate 0.9246, on the rates of the recipe above.
// needs: the HGT rates record and a usable HKD-to-CNY rate as the last argument; the volume to freeze (the
// order's remaining volume, which the host sets); offset '0', and for the cash an entrust type other than financing.
// without it: a rate of `DBL_MAX` (or not finite), no rates record or a sell: 0 for both, no line.
// see: calc.md#frozen-amounts-of-an-order
void connectBuyFrozen()
{
    const boost::shared_ptr<CCustomHGTExchangeRateLimit> rates = hgtRates();
    const double rate = 0.92 * (1 + 0.005);
    const double cash = COrderDetailHelper::calcFrozenMargin(1000, rates, 300.0, OFFSET_FLAG_OPEN, EBrokerPriceType(50),
                                                             "HGT", "00700", ENTRUST_TYPE_ORDINARY, rate);
    check(near(cash, 277380.0), "cash: 1000 x 300 HKD x 0.9246 = 277380 CNY");
    const double commission = COrderDetailHelper::calcFrozenCommission(1000, rates, 300.0, OFFSET_FLAG_OPEN,
                                                                       EBrokerPriceType(50), "HGT", "00700", rate);
    check(near(commission, 83.214 + 0.0011065 * 277380.0), "commission: 83.214 + 306.92097 = 390.13497 CNY");
    check(COrderDetailHelper::calcFrozenMargin(1000, rates, 300.0, OFFSET_FLAG_CLOSE, EBrokerPriceType(50), "HGT",
                                               "00700", ENTRUST_TYPE_ORDINARY, rate) == 0.0,
          "a sell freezes no cash");
    check(COrderDetailHelper::calcFrozenMargin(1000, rates, 300.0, OFFSET_FLAG_OPEN, EBrokerPriceType(50), "HGT",
                                               "00700", ENTRUST_TYPE_ORDINARY, DBL_MAX) == 0.0,
          "an unset rate freezes 0");
    std::cout << "cookbook_calc: HGT buy freezes " << cash << " CNY cash and " << commission << " CNY commission, "
              << cash / rate << " HKD\n";
}
// end recipe

// recipe: Price a futures-option buy's premium and the premium it freezes
// A premium ("royalty") is the option's own VolumeMultiple x volume x price: calcRoyalty signs it (a buy pays, a
// sell receives), calcFrozenRoyalty freezes a buy's and answers 0 and true for a sale. The order forms of
// COrderDetailHelper leave the premium out: add it yourself. The fee record must be the option's, whose
// instrument is a futures option (by the data center, else by the code's form); the store form finds it in the
// fee centre under the option's market ("DFO"), so asking under "DCE" answers false and 0 (an INFO line names
// "DFO").
// Buy 3 lots of DFO.m2409-C-3000 (multiple 10) at 52.
// needs: the option's own fee record, its `m_instrumentDetail` a futures option (as the data center lists it, else
// by the code's form) with `VolumeMultiple`; for the store forms the record filed under the option's market "DFO"
// (the futures code and "O": "SFO", "IFO", "ZFO", "GFO" on the other exchanges).
// without it: false and 0, no line: no record or no instrument on it, a code that is no option; the store form
// asked under "DCE": false and 0, INFO once "CInstrumentFeeHelper : no fee record of account <key> for
// [DCE.<code>], while [DFO.<code>] is filed: ask by the market the fee records carry"; `VolumeMultiple` 0: true
// and 0.
// see: calc.md#frozen-amounts-of-an-order
void futuresOptionPremium(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<CInstrumentFee> fee = fileFuturesFee(store, "DFO", "m2409-C-3000", 10);
    double premium = -1.0;
    check(CInstrumentFeeHelper::calcRoyalty(fee, ENTRUST_BUY, 0, 52.0, 3, premium) && near(premium, 1560.0),
          "premium paid: 10 x 3 x 52 = 1560");
    check(CInstrumentFeeHelper::calcRoyalty(fee, ENTRUST_SELL, 0, 52.0, 3, premium) && near(premium, -1560.0),
          "premium received: -1560");
    double frozen = -1.0;
    check(CInstrumentFeeHelper::calcFrozenRoyalty(fee, ENTRUST_BUY, OFFSET_FLAG_OPEN, 52.0, 3, frozen)
              && near(frozen, 1560.0),
          "a buy freezes 1560");
    check(CInstrumentFeeHelper::calcFrozenRoyalty(fee, ENTRUST_SELL, OFFSET_FLAG_OPEN, 52.0, 3, frozen)
              && frozen == 0.0,
          "a sale freezes no premium");
    check(CInstrumentFeeHelper::calcFrozenRoyalty(store, "DFO", "m2409-C-3000", ENTRUST_BUY, OFFSET_FLAG_OPEN, 52.0,
                                                  3, frozen)
              && near(frozen, 1560.0),
          "the store form finds the fee record under DFO");
    check(!CInstrumentFeeHelper::calcFrozenRoyalty(store, "DCE", "m2409-C-3000", ENTRUST_BUY, OFFSET_FLAG_OPEN, 52.0,
                                                   3, frozen)
              && frozen == 0.0,
          "under DCE: no fee record, false and 0");
}
// end recipe

// recipe: Take a futures-option code apart with CFtOptionDataHelper
// getOptionInfo reads the code alone: underlying (product and month), call or put (a 'C' from the third
// character on), strike (the digits after the letter). A code of no option still gets answers: as underlying
// the first six characters when the sixth is a digit, else the first five ("SR409X100" gives "SR409"; a code
// shorter than six is its own), put and strike 0; test isFtOptionInstrument first.
// needs: nothing but the code: the code forms read no centre (the form with a market takes the underlying from
// the data center's listing of the option instead, empty when it is not listed).
// without it: a code of no option still gets answers (its first five or six characters, put, strike 0), no line:
// test `isFtOptionInstrument(code)` first.
// see: calc.md#further-calls-of-the-calculation-helpers calc.md#futures-option-margins
void optionCode()
{
    std::string underlying;
    double strike = -1.0;
    bool call = false;
    CFtOptionDataHelper::getOptionInfo("cu2405C70000", underlying, strike, call);
    check(underlying == "cu2405" && call && strike == 70000.0, "cu2405C70000: call on cu2405 at 70000");
    CFtOptionDataHelper::getOptionInfo("m2405-P-3000", underlying, strike, call);
    check(underlying == "m2405" && !call && strike == 3000.0, "m2405-P-3000: put on m2405 at 3000");
    CFtOptionDataHelper::getOptionInfo("CF409P15000", underlying, strike, call);
    check(underlying == "CF409" && !call && strike == 15000.0, "CF409P15000: the product's C is skipped");
    CFtOptionDataHelper::getOptionInfo("IO2406-C-3500", underlying, strike, call);
    check(underlying == "000300" && call && strike == 3500.0, "IO: the index 000300");

    check(!CFtOptionDataHelper::isFtOptionInstrument("cu2405X70000"), "a malformed code is no option");
    CFtOptionDataHelper::getOptionInfo("cu2405X70000", underlying, strike, call);
    check(underlying == "cu2405" && !call && strike == 0.0, "malformed: cu2405, put, strike 0");
}
// end recipe

// recipe: Count a futures account's profit as its calculation settings say
// getProfit(p, settings): profit type '2' counts losses only, '3' gains only, '4' nothing, '1' (default) or no
// settings all of p. fixAvailable takes off available what does not count (without settings nothing), with
// second profit type '2' the close profit, and on a futures account its m_dFutureDeduction.
// needs: the calculation settings (`CCalcInfo`: the store's `getCalcInfo()`, a default one until the host pushes
// its own) with `m_nProfitType`, `m_nSecondProfitType`; for the deduction a `CFtAccountDetail` of broker type 1 or 5.
// without it: no settings: `getProfit` answers all of p and `fixAvailable` leaves available as it was, the
// deduction too; a plain `CAccountDetail` or one without `m_accountInfo`: no deduction taken off; no line.
// see: store.md#the-stores-records-and-queries records.md#account-detail-texts-and-money
void profitSettings()
{
    const boost::shared_ptr<CCalcInfo> settings = boost::make_shared<CCalcInfo>();
    check(getProfit(-8000.0, boost::shared_ptr<CCalcInfo>()) == -8000.0 && getProfit(-8000.0, settings) == -8000.0,
          "no settings, and type '1': all of it");
    settings->m_nProfitType = '2';
    check(getProfit(5000.0, settings) == 0.0 && getProfit(-8000.0, settings) == -8000.0, "type '2': losses only");
    settings->m_nProfitType = '3';
    check(getProfit(5000.0, settings) == 5000.0 && getProfit(-8000.0, settings) == 0.0, "type '3': gains only");

    CFtAccountDetail detail;
    detail.m_accountInfo = boost::make_shared<CAccountInfo>();
    detail.m_accountInfo->m_nBrokerType = BROKER_TYPE_FUTURE;
    detail.m_dPositionProfit = -8000.0;
    detail.m_dCloseProfit = 3000.0;
    detail.m_dFutureDeduction = 500.0;
    double available = 100000.0;
    DataHelper::fixAvailable(available, detail, boost::shared_ptr<CCalcInfo>());
    check(available == 100000.0, "no settings: unchanged, the deduction too");
    settings->m_nSecondProfitType = '2';
    DataHelper::fixAvailable(available, detail, settings);
    check(near(available, 100000.0 - 3000.0 + 8000.0 - 500.0), "type '3': the loss back, close profit and deduction off");
}
// end recipe

// recipe: Build a stock option's fee record with its fee items
// Items sit in m_stockOptionFeeRate->m_mapFeeItems under keys run together, no splitter: '0' for an ETF
// underlying ('1' any other), the offset flag, the side ("000" buy to open, "001" sell to open), "0D" exercise.
// Premium, real margin and exercise take VolumeMultiple, the contract unit MultipleValue: set both.
// needs: the option's `CInstrumentDetail` with `UnderlyingMarket` and `UnderlyingCode` (the ETF test picks the
// keys' first character), `VolumeMultiple`, `MultipleValue`, `OptionPrice`, `MarginPerContract`; the rate record.
// without it: no item under the key: calcCommission's fee 0, INFO once "StockOptionFeeDataHelper::calcCommission :
// no fee item "100" for [SHO.<code>] ..." (getUnitFee 0, no line); `VolumeMultiple` 0: premium 0, exercise 0 with
// WARN "calc amount of stock option execsize error"; `MarginPerContract` 0: margin 0, INFO once
// "StockOptionFeeDataHelper::calcMargin : instrument SHO.10007002 has MarginPerContract 0".
// see: calc.md#stock-option-and-gold-margins
boost::shared_ptr<CInstrumentFee> stockOptionFee(const std::string& code, const std::string& name)
{
    const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
    fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    CInstrumentDetail& option = *fee->m_instrumentDetail;
    option.ExchangeID = "SHO";
    option.InstrumentID = code;
    option.InstrumentName = name;  // a call's name holds "购"
    option.UnderlyingMarket = "SH";
    option.UnderlyingCode = "510050";  // an ETF: keys start with '0'
    option.OptionPrice = 2.8;          // strike K
    option.VolumeMultiple = 10000;     // the premium, real-margin and exercise multiple
    option.MultipleValue = 10000;      // the contract unit
    option.MarginPerContract = 4000.0;  // what calcMargin starts from
    fee->m_stockOptionFeeRate = boost::make_shared<CStockOptionFeeRate>();  // extra 0.2, v 0.12, r 0.07
    CStockOptionFeeItemMap& items = fee->m_stockOptionFeeRate->m_mapFeeItems;
    items["000"] = boost::make_shared<CStockOptionFeeItem>();
    items["000"]->m_dCommission = 1.3;
    items["000"]->m_dHandlingFee = 0.7;
    items["000"]->m_dOtherFee = 0.5;  // carried only
    items["001"] = boost::make_shared<CStockOptionFeeItem>();
    items["001"]->m_dCommission = 1.3;
    items["0D"] = boost::make_shared<CStockOptionFeeItem>();
    items["0D"]->m_dExeSettleFee = 0.6;
    return fee;
}
// end recipe

// recipe: Charge a stock-option day's premiums, fees and exercise
// Buy 2 calls to open, sell 1 put to open, exercise 1 call. A unit fee is commission + handling + settle fee +
// exercise settle fee (unless the platform is in the group "isCalcExeSettleFee"); m_dOtherFee never counts.
// Under a key of another form (the decimal form of record keys, "48____48____48") the fee is 0, with an INFO line
// (once per instrument and key) naming the key looked for and the keys filed.
// needs: the fee record of the recipe above: an item under each key the calls build, `VolumeMultiple`, and
// `OptionPrice` for the exercise; a platform id outside the group "isCalcExeSettleFee" for the exercise settle fee.
// without it: no item under the key: 0, INFO once naming the key; in that group the exercise settle fee left out,
// no line; no
// instrument on the record: `calcPremium` at a default multiple, WARN "instrument fee is null in calc premium".
// see: calc.md#stock-option-and-gold-margins
void stockOptionDay()
{
    const boost::shared_ptr<CInstrumentFee> call = stockOptionFee("10007001", "50ETF购6月2800");
    const boost::shared_ptr<CInstrumentFee> put = stockOptionFee("10007002", "50ETF沽6月2800");
    double fees = -1.0;
    check(near(StockOptionFeeDataHelper::calcPremium(0.052, 2, call), 1040.0), "buy 2 calls at 0.052: x 10000");
    StockOptionFeeDataHelper::calcCommission(fees, call, 2, OFFSET_FLAG_OPEN, ENTRUST_BUY, 20001);
    check(near(fees, 4.0), "\"000\": 2 x (1.3 + 0.7), the other fee not counted");
    check(near(StockOptionFeeDataHelper::calcPremium(0.08, 1, put), 800.0), "sell 1 put at 0.08: 800 received");
    StockOptionFeeDataHelper::calcCommission(fees, put, 1, OFFSET_FLAG_OPEN, ENTRUST_SELL, 20001);
    check(near(fees, 1.3), "\"001\": 1.3");
    check(near(StockOptionFeeDataHelper::calcExec(1, call), 28000.0), "exercise 1 call: 10000 x 2.8 paid");
    StockOptionFeeDataHelper::calcCommission(fees, call, 1, OFFSET_FLAG_EXERCISE, ENTRUST_BUY, 20001);
    check(near(fees, 0.6), "\"0D\": the exercise settle fee 0.6");

    CStockOptionFeeItemMap& items = call->m_stockOptionFeeRate->m_mapFeeItems;
    items["48____48____48"] = items["000"];  // the record-key form of "000"
    items.erase("000");
    StockOptionFeeDataHelper::calcCommission(fees, call, 2, OFFSET_FLAG_OPEN, ENTRUST_BUY, 20001);
    check(fees == 0.0, "a key in another form: 0");
}
// end recipe

// recipe: Margin a sold stock-option put at its underlying's quote of platform 19999
// calcMargin = volume x MarginPerContract x (1 + extra rate); calcRealMargin takes the underlying price S as an
// argument, and toPositionDetail_StockOption reads it from the quote of platform 19999, whatever the account's
// platform (without that quote: the underlying's PreClose, 0 unlisted, and an ERROR line). It leaves m_dMargin 0.
// needs: the option filed in the instrument centre (`updateInstruments`) naming `UnderlyingMarket`, `UnderlyingCode`;
// the underlying's quote pushed under platform 19999; the deal's `m_accountInfo` (broker type 6) and volume.
// without it: no quote: the underlying's `PreClose`, ERROR "getLastPrice failure, use lastCosePrice, platformID:19999";
// the option unlisted: no underlying price, no real margin, ERROR "instrument detail of [SHO-10007002] not found in
// [toPositionDetail_StockOption]"; no account or volume 0: false, no line.
// see: calc.md#stock-option-and-gold-margins HostGuide.md#what-the-calculation-helpers-need
void stockOptionMargins()
{
    const boost::shared_ptr<CInstrumentFee> put = stockOptionFee("10007002", "50ETF沽6月2800");
    const boost::shared_ptr<CPriceData> etf = boost::make_shared<CPriceData>();
    etf->m_nPlatformId = 19999;
    etf->m_strExchangeID = "SH";
    etf->m_strInstrumentID = "510050";
    etf->m_dLastPrice = 2.75;
    boost::dynamic_pointer_cast<CMemoryPrimitive>(TraderCenter::instance()->getPrimitive())->pushPrice(etf);
    const double s = CPriceDataHelper::getLastPrice(19999, "SH", "510050");
    check(near(StockOptionFeeDataHelper::calcMargin(1, put), 4800.0), "1 x 4000 x 1.2");
    // Put at P 0.08: 10000 x min(0.08 + max(2.8 x 0.07, 2.75 x 0.12 - max(2.75 - 2.8, 0)), 2.8) = 4100, x 1.2
    check(near(StockOptionFeeDataHelper::calcRealMargin(put, 1, 0.08, s), 4920.0), "real margin 4920");

    TraderCenter::instance()->getInstCenter()->updateInstruments({put->m_instrumentDetail});
    CDealDetail deal;
    deal.m_accountInfo = boost::make_shared<CAccountInfo>();
    deal.m_accountInfo->m_nBrokerType = BROKER_TYPE_STOCK_OPTION;
    deal.m_accountInfo->m_nPlatformId = 60001;
    deal.m_strExchangeID = "SHO";
    deal.m_strInstrumentID = "10007002";
    deal.m_nDirection = ENTRUST_SELL;
    deal.m_nOffsetFlag = OFFSET_FLAG_OPEN;
    deal.m_nVolume = 1;
    deal.m_dPrice = 0.08;
    deal.m_dTradeAmount = 800.0;
    CPositionDetail held;
    check(CDealDetailHelper::toPositionDetail_StockOption(deal, &held, put, "20240603", nullptr, nullptr)
              && held.m_nSideFlag == SIDE_FLAG_OBLIGATION && near(held.m_dUnderlyingPrice, 2.75),
          "a short put at the 19999 quote");
    check(near(held.m_dOptionMargin, 4800.0) && near(held.m_dRealHoldMargin, 4920.0) && held.m_dMargin == 0.0,
          "both margins, m_dMargin 0");
    check(near(held.m_dOpenCost, 1.3 - 800.0), "open cost: fee 1.3 less the premium");
}
// end recipe

// recipe: Revalue a futures holding at the day's settlement price under margin price type '2'
// refresh(detail, quote, fee, settings, true) moves m_dLastPrice to the quote's settlement price, but a futures
// holding's m_dSettlementPrice is written only while unset (0, its record default, or DBL_MAX), so it keeps what
// the first refresh wrote (here the
// intraday last price) and the type '2' margin stays there: write DBL_MAX (or the settlement price) into it
// first. Today's holdings only: an older one (m_bIsToday false) is margined at m_dLastSettlementPrice.
// needs: the holding's `m_accountInfo`; its instrument listed (through the data center) or on the fee record (with
// its rates); settings with `m_nMarginPriceType` '2'; `m_bIsToday` set; `m_dSettlementPrice` reset before settling.
// without it: no account: unchanged, no line; no instrument in either: unchanged, WARN "instrument detail of
// [SF-cu2409] not found in [refreshByPrice]"; `m_dSettlementPrice` kept: the margin stays at it, no line.
// see: calc.md#futures-holdings-from-deals HostGuide.md#margin-price-types
void settlementRevaluation(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<CInstrumentFee> fee = fileFuturesFee(store, "SF", "cu2409", 5);  // margin 10 %
    const boost::shared_ptr<CCalcInfo> settings = boost::make_shared<CCalcInfo>();
    settings->m_nMarginPriceType = '2';
    CPositionDetail detail;
    detail.m_accountInfo = store->getAccountInfo();
    detail.m_strExchangeID = "SF";
    detail.m_strInstrumentID = "cu2409";
    detail.m_nDirection = ENTRUST_BUY;
    detail.m_nVolume = 1;
    detail.m_dOpenPrice = 70000.0;
    detail.m_dLastSettlementPrice = 69000.0;
    detail.m_bIsToday = true;
    const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
    quote->m_strExchangeID = "SF";
    quote->m_strInstrumentID = "cu2409";
    quote->m_dLastPrice = 70500.0;  // intraday: no settlement price yet (DBL_MAX)
    CPositionDetailHelper::refresh(detail, quote, fee, settings, false);
    check(detail.m_dSettlementPrice == 70500.0 && near(detail.m_dMargin, 35250.0), "intraday: 70500 x 5 x 0.1");

    quote->m_dLastPrice = 70600.0;
    quote->m_dSettlementPrice = 70800.0;
    CPositionDetailHelper::refresh(detail, quote, fee, settings, true);
    check(detail.m_dLastPrice == 70800.0 && near(detail.m_dInstrumentValue, 354000.0)
              && near(detail.m_dPositionProfit, (70800.0 - 70000.0) * 5),
          "last price, value and profit at the settlement price 70800");
    check(detail.m_dSettlementPrice == 70500.0 && near(detail.m_dMargin, 35250.0), "the margin still at 70500");

    detail.m_dSettlementPrice = DBL_MAX;  // unset: the refresh takes the quote's settlement price
    CPositionDetailHelper::refresh(detail, quote, fee, settings, true);
    check(detail.m_dSettlementPrice == 70800.0 && near(detail.m_dMargin, 35400.0), "settled: 70800 x 5 x 0.1");
}
// end recipe

// recipe: Book two futures opens and a close into position details and read the average open price
// toPositionDetail books one opening deal into one detail (identity, trade id, volume, open and last price,
// margin); it writes no cost and no today flag. No helper applies a closing deal: the host cuts the closed lots
// from the detail it closes, adds them to m_nCloseVolume and m_dCloseAmount, and calls refreshBase, which writes
// the costs and the close profit. The average open price of what is left is the open cost over volume x multiple:
// a merged statistic's m_dOpenPrice is the first detail's.
// needs: the instrument in the instrument centre (toPositionDetail reads its VolumeMultiple only there); the fee
// record with margin rates; the store's last settlement price of the code (`setLastSettlement`, the margin's
// price); `m_bIsToday` set on a today's detail before `refreshBase`; one `m_strDealID` per deal (the trade id,
// part of the detail's key); `m_accountInfo` on each deal.
// without it: no instrument in the centre: multiple 1, INFO once "CDealDetailHelper::toPositionDetail : ...";
// `m_bIsToday` false: costs and close profit at the last settlement price; a closing deal handed to
// toPositionDetail is booked as a new holding of its own direction, no line.
// see: calc.md#futures-holdings-from-deals calc.md#details-to-statistics-and-back
void futuresDealsToDetails(const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<CInstrumentFee> fee = fileFuturesFee(store, "SF", "rb2610", 10);  // margin 10 %
    TraderCenter::instance()->getInstCenter()->updateInstruments({fee->m_instrumentDetail});
    store->setLastSettlement({{"rb2610", 3480.0}});
    const auto open = [&store](const std::string& id, int64_t lots, double price) {
        CDealDetail deal;
        deal.m_accountInfo = store->getAccountInfo();
        deal.m_strExchangeID = "SF";
        deal.m_strInstrumentID = "rb2610";
        deal.m_strDealID = id;
        deal.m_nDirection = ENTRUST_BUY;
        deal.m_nOffsetFlag = OFFSET_FLAG_OPEN;
        deal.m_nHedgeFlag = '1';
        deal.m_nVolume = lots;
        deal.m_dPrice = price;
        deal.m_strTradingDay = "20260601";
        return deal;
    };
    std::vector<boost::shared_ptr<CPositionDetail>> details;
    for (const CDealDetail& deal : {open("T1", 2, 3500.0), open("T2", 1, 3530.0)}) {
        const boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
        check(CDealDetailHelper::toPositionDetail(deal, detail.get(), fee, "20260601", store->getCalcInfo(), store,
                                                  "", ""),
              "an opening deal booked");
        detail->m_bIsToday = true;  // opened today: costs at the open price
        CPositionDetailHelper::refreshBase(*detail, fee, store->getCalcInfo());
        details.push_back(detail);
    }
    check(details[0]->m_strTradeID == "T1" && near(details[0]->m_dOpenCost, 70000.0)
              && near(details[0]->m_dMargin, 2 * 3480.0 * 10 * 0.1),
          "T1: 2 lots, open cost 70000, margin at the last settlement 3480");

    // A close today of 1 lot at 3550, taken from the oldest detail.
    CPositionDetail& closed = *details[0];
    closed.m_nVolume -= 1;
    closed.m_nCloseVolume += 1;
    closed.m_dCloseAmount += 3550.0 * 1 * 10;
    CPositionDetailHelper::refreshBase(closed, fee, store->getCalcInfo());
    check(closed.m_nVolume == 1 && near(closed.m_dOpenCost, 35000.0) && near(closed.m_dCloseProfit, 500.0),
          "T1 after the close: 1 lot, open cost 35000, close profit (3550 - 3500) x 10");
    for (const boost::shared_ptr<CPositionDetail>& detail : details) {
        store->updateData(detail, false);
    }

    const double openCost = details[0]->m_dOpenCost + details[1]->m_dOpenCost;
    const int64_t lots = details[0]->m_nVolume + details[1]->m_nVolume;
    check(lots == 2 && near(openCost / (lots * 10), 3515.0), "2 lots left at an average open price of 3515");
    std::vector<boost::shared_ptr<IData>> statics;
    CPositionDetailHelper::posDetail2Static({details[0], details[1]}, statics, true);
    const boost::shared_ptr<CPositionStatics> merged =
        statics.empty() ? nullptr : boost::dynamic_pointer_cast<CPositionStatics>(statics[0]);
    check(merged && merged->m_nVolume == 2 && near(merged->m_dOpenPrice, 3500.0),
          "merged: 2 lots, m_dOpenPrice the first detail's 3500, not the average");
}
// end recipe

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
    {
        const boost::shared_ptr<CAccountData> store = openFuturesAccount();
        stockDealCommission();
        bondAndRepoCommission();
        futuresMarginAndCloseToday(store);
        const boost::shared_ptr<COrderDetail> order = orderFrozenAmounts(store);
        singleSideMargin(store, order);
        connectDealCommission();
        connectBuyFrozen();
        futuresOptionPremium(store);
        optionCode();
        profitSettings();
        stockOptionDay();
        stockOptionMargins();
        settlementRevaluation(store);
        futuresDealsToDetails(store);
    }
    shutDown();
    return failures == 0 ? 0 : 1;
}
