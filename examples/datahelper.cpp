// Figures a host takes from DataHelper for the cash markets: a bond's accrued interest, a treasury reverse repo's
// interest, expiry and standard-bond position, and the order summaries of a list of orders. None of these needs
// a data center or an account store: they read the records handed to them.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <log4cxx/consoleappender.h>
#include <log4cxx/logger.h>
#include <log4cxx/patternlayout.h>

#include <config/ConfigCollector.h>
#include <helper/DataHelper.h>
#include <persist/PersistService.h>
#include <records/DealRecords.h>
#include <records/DealStaticsRecords.h>
#include <records/MarketRecords.h>
#include <records/OrderRecords.h>
#include <records/RecordIds.h>

namespace {

using namespace qnservice;

int failures = 0;

void check(bool good, const std::string& what)
{
    if (!good) {
        std::cerr << "datahelper: wrong " << what << "\n";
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

// The accrued interest of a bond is its instrument's AmountInterest (yuan per unit), but only once bit 24 of
// PositionMainContract marks the bond as interest-bearing: without the bit the answer is 0, whatever the field.
void bondInterest()
{
    const boost::shared_ptr<CInstrumentDetail> bond = boost::make_shared<CInstrumentDetail>();
    bond->ExchangeID = "SH";
    bond->InstrumentID = "019547";
    bond->AmountInterest = 1.5;
    check(DataHelper::getInterest(bond) == 0.0, "interest without the interest-bearing bit");
    bond->PositionMainContract |= 0x1000000;
    check(near(DataHelper::getInterest(bond), 1.5), "accrued interest");
    check(DataHelper::getInterest(boost::shared_ptr<CInstrumentDetail>()) == 0.0, "interest of no instrument");
}

// A 7-day treasury reverse repo on Shanghai (204007): 100000 yuan lent at 2 % a year on 20231228. Interest
// 100000 x 2 x 7 / 36500 = 38.356..., cut to cents: 38.35. Expiry: the trade date plus 7 calendar days,
// 20240104. Its position is booked under the standard bond 888880 ("新标准券").
void reverseRepo()
{
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_strExchangeID = "SH";
    deal->m_strInstrumentID = "204007";
    deal->m_strTradingDay = "20231228";
    deal->m_dTradeAmount = 100000.0;
    deal->m_dPrice = 2.0;
    const double interest = DataHelper::getRepurchasePrice(deal);
    check(near(interest, 38.35), "repo interest");
    check(DataHelper::getRepurchaseExpireDate(deal, 0) == "20240104", "repo expiry");
    check(DataHelper::getRepurchaseExpireDate(deal, 2) == "20240106", "repo expiry with extra days");

    const boost::shared_ptr<CInstrumentDetail> repo = boost::make_shared<CInstrumentDetail>();
    repo->ExchangeID = "SH";
    repo->InstrumentID = "204007";
    check(DataHelper::getRepurchaseExpireDays(repo) == 7, "repo holding days");
    check(getGovernmentLoanRepurchasePositionCode("SH", "204007", 10001) == "888880", "standard-bond code");
    check(getGovernmentLoanRepurchasePositionName("SH", "204007", 10001) == "新标准券", "standard-bond name");
    check(DataHelper::getAgreementRepurchaseCode("SH", 7) == "206007", "agreed-repo code");

    // A code that is no repo: neutral answers, no line, no exception.
    deal->m_strInstrumentID = "600000";
    check(DataHelper::getRepurchasePrice(deal) == 0.0 && DataHelper::getRepurchaseExpireDate(deal, 0).empty(),
          "answers for a code of no repo");
    std::cout << "datahelper: repo interest " << interest << "\n";
}

boost::shared_ptr<COrderDetail> stockOrder(int direction, int offsetFlag, int volume, double price, int traded,
                                           double tradedPrice)
{
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_nDirection = direction;
    order->m_nOffsetFlag = offsetFlag;
    order->m_nVolumeTotal = volume;
    order->m_dLimitPrice = price;
    order->m_nVolumeTraded = traded;
    order->m_dTradedPrice = tradedPrice;
    return order;
}

// Order summaries by instrument and position side, over every account, into a map the host owns. Two buys of
// SH.600000 (300 at 7.50, 100 of them traded at 7.48; 200 at 7.60) make one summary of side '0': 500 shares,
// 3770 yuan, average 7.54; traded 100 for 748. A sell that closes (offset '1') goes to the side it reduces, '0'
// as well; a sell that opens would make a summary of side '1'.
void orderSummaries()
{
    const std::vector<boost::shared_ptr<IData>> orders = {
        stockOrder(ENTRUST_BUY, OFFSET_FLAG_OPEN, 300, 7.50, 100, 7.48),
        stockOrder(ENTRUST_BUY, OFFSET_FLAG_OPEN, 200, 7.60, 0, 0.0),
    };
    std::map<uint64_t, boost::shared_ptr<IData>> sums;
    DataHelper::tryDataToSum(sums, orders, RECORD_ORDER_SUMMARY);
    check(sums.size() == 1, "number of summaries");
    const boost::shared_ptr<COrderSummary> summary =
        sums.empty() ? boost::shared_ptr<COrderSummary>() : boost::dynamic_pointer_cast<COrderSummary>(sums.begin()->second);
    check(summary && summary->m_nPositionSide == ENTRUST_BUY && summary->m_nOrderCount == 2
              && summary->m_nVolume == 500 && near(summary->m_dOrderAmount, 3770.0)
              && near(summary->m_dAveragePrice, 7.54) && summary->m_nTradedVolume == 100
              && near(summary->m_dTradedAmount, 748.0),
          "order summary");

    const std::vector<boost::shared_ptr<IData>> closing = {
        stockOrder(ENTRUST_SELL, OFFSET_FLAG_CLOSE, 100, 7.70, 0, 0.0)};
    DataHelper::tryDataToSum(sums, closing, RECORD_ORDER_SUMMARY);
    check(sums.size() == 1 && summary && summary->m_nOrderCount == 3, "summary of a closing sell");

    // A type id the dispatcher does not build leaves the map as it was.
    DataHelper::tryDataToSum(sums, orders, RECORD_ORDER_DETAIL);
    check(sums.size() == 1 && summary && summary->m_nOrderCount == 3, "map after an unknown type id");
}

void shutDown()
{
    ConfigCollector::instance()->setFlag("quoteServerStopRetry", true);
    persist::CPersistService::instance()->close();
}

}  // namespace

int main()
{
    configureLogging();
    bondInterest();
    reverseRepo();
    orderSummaries();
    shutDown();
    return failures == 0 ? 0 : 1;
}
