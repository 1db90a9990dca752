// Fees of cash-market deals: stocks, funds, bonds and repos from the exchange's fee rates, Hong Kong connect
// deals converted at their reference rate, and the ETF fee per unit of stock purchases.
#include "calc/COrderDetailHelper.h"

#include <atomic>
#include <cfloat>
#include <cmath>

#include "config/ConfigCollector.h"
#include "helper/LogOnceKeys.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/ICalculator.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const int kRepoTypedStock = 1605;

// x, or the minimum when x is below it.
double atLeast(double x, double minimum)
{
    return x < minimum ? minimum : x;
}

bool hasAmount(double amount)
{
    return std::fabs(amount) > 1e-5;
}

// Fees are charged on the deal's traded amount, never on price x volume: a deal with volume and no amount is
// charged the minimums alone, a plausible figure. Said once per account and instrument.
void noteNoTradeAmount(const CDealDetail& deal)
{
    // Never destroyed: a deal may be charged from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = deal.m_accountInfo ? deal.m_accountInfo->getKey() : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, deal.m_strExchangeID, deal.m_strInstrumentID}),
                               "COrderDetailHelper::calcDealCommission :", "instruments"),
               "COrderDetailHelper::calcDealCommission : deal {0} of [{1}.{2}] has volume {3} and m_dTradeAmount 0: "
               "the fees are charged on the amount, so only the minimums are (set m_dTradeAmount; price x volume is "
               "not used)",
               deal.m_strDealID, deal.m_strExchangeID, deal.m_strInstrumentID, deal.m_nVolume);
}

// A deal's offset flag given as a number (0, 1: below every flag character) rather than '0' (buy) or '1' (sell)
// is charged nothing, a figure that looks like a free deal. Said once per account, instrument and value.
void noteOffsetNotFlag(const CDealDetail& deal)
{
    // Never destroyed: a deal may be charged from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = deal.m_accountInfo ? deal.m_accountInfo->getKey() : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, deal.m_strExchangeID, deal.m_strInstrumentID,
                                             std::to_string(deal.m_nOffsetFlag)}),
                               "COrderDetailHelper::calcDealCommission :", "offset flags"),
               "COrderDetailHelper::calcDealCommission : deal {0} of [{1}.{2}] has offset flag {3}, neither '0' (48, "
               "buy) nor '1' (49, sell): 0 answered",
               deal.m_strDealID, deal.m_strExchangeID, deal.m_strInstrumentID, deal.m_nOffsetFlag);
}

// A stock record's unset rates are 0; one the host set to DBL_MAX (the futures records' unset mark) or to a value
// that is not finite makes the fee infinite or DBL_MAX, a figure that sums into every total. Said once per account
// and instrument, naming the rates.
[[gnu::cold, gnu::noinline]] void noteUnsetStockRate(const CDealDetail& deal, const CStkExchangeRateLimit& rates,
                                                     double fee)
{
    const std::pair<const char*, double> fields[] = {
        {"m_dCommissionRate", rates.m_dCommissionRate}, {"m_dMinCommission", rates.m_dMinCommission},
        {"m_dTransFee", rates.m_dTransFee},             {"m_dMinTransFee", rates.m_dMinTransFee},
        {"m_dBidStampTax", rates.m_dBidStampTax},       {"m_dAskStampTax", rates.m_dAskStampTax}};
    std::string named;
    for (const auto& field : fields) {
        if (field.second == DBL_MAX || !std::isfinite(field.second)) {
            named += (named.empty() ? "" : ", ") + std::string(field.first);
        }
    }
    // Never destroyed: a deal may be charged from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = deal.m_accountInfo ? deal.m_accountInfo->getKey() : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, deal.m_strExchangeID, deal.m_strInstrumentID}),
                               "COrderDetailHelper::calcDealCommission : unset stock rates of", "instruments"),
               "COrderDetailHelper::calcDealCommission : deal {0} of [{1}.{2}] is charged {3}: the stock rates {4} are "
               "DBL_MAX or not finite (a stock record's unset rate is 0; set each rate the deal pays)",
               deal.m_strDealID, deal.m_strExchangeID, deal.m_strInstrumentID, fee, named.empty() ? "read" : named);
}

// Connect rates held by a stock-rate pointer (as the fee record's m_stkExchangeRateLimit holds them) pick the stock
// form: the HKD amount is charged as it is, with no exchange rate, a figure that looks right. Said once per
// account and instrument.
void noteConnectRatesAsStock(const CDealDetail& deal, const char* rateClass)
{
    // Never destroyed: a deal may be charged from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = deal.m_accountInfo ? deal.m_accountInfo->getKey() : std::string();
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, deal.m_strExchangeID, deal.m_strInstrumentID}),
                               "COrderDetailHelper::calcDealCommission : connect rates as stock rates of",
                               "instruments"),
               "COrderDetailHelper::calcDealCommission : deal {0} of [{1}.{2}] is charged with rates of class {3} "
               "passed as CStkExchangeRateLimit: the stock form applies, the amount in its own currency and no "
               "exchange rate (pass boost::dynamic_pointer_cast<{3}>(rates) for the connect form)",
               deal.m_strDealID, deal.m_strExchangeID, deal.m_strInstrumentID, rateClass);
}

// Both Hong Kong connects price a deal alike: the amount converted at the deal's reference rate, one floor and
// cap for the bounded fee of either side. Only the name in the warning tells them apart.
double connectDealCommission(const CCustomHGTExchangeRateLimit* rates, const CDealDetail& deal,
                             const char* warning)
{
    const double rate = deal.m_dReferenceRate;
    // A rate that is not finite would make every fee NaN.
    if (!rates || deal.m_nVolume == 0 || rate == DBL_MAX || !std::isfinite(rate)) {
        QN_LOG_BF(QN_LOG_WARN, warning, deal.m_nVolume, rate);
        return 0.0;
    }
    QN_LOG_BF(QN_LOG_DEBUG,
              "COrderDetailHelper::calcCommission : comm = %1%, deal->m_strInstrumentID = %2%, "
              "deal->m_strInstrumentName = %3%",
              rates->toString(), deal.m_strInstrumentID, deal.m_strInstrumentName);
    const double amount = deal.m_dTradeAmount;
    if (!hasAmount(amount) && (deal.m_nOffsetFlag == OFFSET_FLAG_OPEN || deal.m_nOffsetFlag == OFFSET_FLAG_CLOSE)) {
        noteNoTradeAmount(deal);
    }
    const double converted = amount * rate;
    // The minimum, the bounds and the fixed fee are in the account's currency already.
    const auto bounded = [rates](double fee) {
        return fee > rates->m_dBoundedMax ? rates->m_dBoundedMax : atLeast(fee, rates->m_dBoundedMin);
    };
    const double commission = atLeast(converted * rates->m_dCommissionRate, rates->m_dMinCommission);
    if (deal.m_nOffsetFlag < OFFSET_FLAG_OPEN) {
        noteOffsetNotFlag(deal);
    }
    double c = 0.0;
    if (deal.m_nOffsetFlag == OFFSET_FLAG_OPEN) {
        c = bounded(converted * rates->m_dBidBoundedRate) +
            (rates->m_dBidStampTax + rates->m_dBidRate1 + rates->m_dBidRate2) * converted + commission +
            rates->m_dBidFixedFee;
    } else if (deal.m_nOffsetFlag == OFFSET_FLAG_CLOSE) {
        c = bounded(converted * rates->m_dAskBoundedRate) +
            (rates->m_dAskStampTax + rates->m_dAskRate1 + rates->m_dAskRate2) * converted + commission +
            rates->m_dAskFixedFee;
    }
    QN_LOG_BF(QN_LOG_DEBUG,
              "COrderDetailHelper::calcDealCommission : commission = %1%, deal->m_dTradeAmount = %2%, "
              "comm->m_dMinCommission = %3%, deal->m_nVolume = %4%, comm->m_dBidStampTax = %5%, "
              "deal->m_nOffsetFlag = %6%",
              c, amount, rates->m_dMinCommission, deal.m_nVolume, rates->m_dBidStampTax, deal.m_nOffsetFlag);
    return c;
}

}  // namespace

double COrderDetailHelper::calcDealCommission(boost::shared_ptr<CStkExchangeRateLimit> rates,
                                              boost::shared_ptr<CDealDetail> deal)
{
    if (!rates) {
        QN_LOG_BF(QN_LOG_DEBUG, "CInstrumentFeeHelper::calcCommission : commissionRate is NULL");
        return 0.0;
    }
    if (!deal) {
        return 0.0;
    }
    if (dynamic_cast<const CCustomHGTExchangeRateLimit*>(rates.get()) != nullptr) {
        noteConnectRatesAsStock(*deal, dynamic_cast<const CCustomSgtExchangeRateLimit*>(rates.get()) != nullptr
                                           ? "CCustomSgtExchangeRateLimit"
                                           : "CCustomHGTExchangeRateLimit");
    }
    QN_LOG_BF(QN_LOG_DEBUG,
              "CInstrumentFeeHelper::calcCommission : commissionRate = %1%, deal->m_strInstrumentID = %2%, "
              "deal->m_strInstrumentName = %3%",
              rates->toString(), deal->m_strInstrumentID, deal->m_strInstrumentName);
    // Gold brokers report the fee themselves.
    if (deal->m_accountInfo && deal->m_accountInfo->m_nBrokerType == BROKER_TYPE_GOLD) {
        return deal->m_dCommission;
    }
    const double amount = deal->m_dTradeAmount;
    const int offset = deal->m_nOffsetFlag;
    const double commission = atLeast(amount * rates->m_dCommissionRate, rates->m_dMinCommission);
    double c = 0.0;
    if (isLoanRepurchaseImpawn(deal->m_strExchangeID, deal->m_strInstrumentID)) {
        if (offset == OFFSET_FLAG_CLOSE && hasAmount(amount)) {
            c = commission;
        }
    } else if (isTypedStock(kRepoTypedStock, deal->m_strExchangeID, deal->m_strInstrumentID, std::string())) {
        return 0.0;
    }
    const int priceType = deal->m_nBrokerPriceType;
    if (priceType >= 144 && priceType <= 163) {
        return 0.0;
    }
    if (priceType == 55) {
        if (offset == OFFSET_FLAG_CLOSE) {
            c = hasAmount(amount) ? commission : 0.0;
        } else if (offset == OFFSET_FLAG_OPEN) {
            c = 0.0;
        }
        return c;
    }
    if (priceType == 81) {
        const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
        if (calculator) {
            return calculator->calcDealCommission(deal);
        }
        // The 0 looks like a free deal: the missing calculator is said once for the process.
        static std::atomic<bool> said{false};
        QN_LOG_FMT(said.exchange(true) ? QN_LOG_DEBUG : QN_LOG_INFO,
                   "COrderDetailHelper::calcDealCommission : a deal of broker price type 81 ({0} of [{1}.{2}]) is "
                   "charged by the calculator (TraderCenter::setCalculator, ICalculator::calcDealCommission), and "
                   "none is installed: 0 answered",
                   deal->m_strDealID, deal->m_strExchangeID, deal->m_strInstrumentID);
        return 0.0;
    }
    if (priceType == 90 || priceType == 107 || priceType == 112) {
        return 0.0;
    }
    if (!hasAmount(amount) && deal->m_nVolume != 0 && (offset == OFFSET_FLAG_OPEN || offset == OFFSET_FLAG_CLOSE)) {
        noteNoTradeAmount(*deal);
    }
    if (offset < OFFSET_FLAG_OPEN) {
        noteOffsetNotFlag(*deal);
    }
    const double transFee = atLeast(amount * rates->m_dTransFee, rates->m_dMinTransFee);
    if (offset == OFFSET_FLAG_OPEN) {
        c = commission + transFee + amount * rates->m_dBidStampTax;
    } else if (offset == OFFSET_FLAG_CLOSE) {
        c = commission + transFee + amount * rates->m_dAskStampTax;
    } else if (offset == 'Q' || offset == 'B') {
        c = 0.0;
    }
    if (__builtin_expect(!(std::fabs(c) < 1e300), 0)) {
        noteUnsetStockRate(*deal, *rates, c);
    }
    QN_LOG_BF(QN_LOG_DEBUG,
              "COrderDetailHelper::calcDealCommission : commission = %1%, deal->m_dTradeAmount = %2%, "
              "comm->m_dMinCommission = %3%, deal->m_nVolume = %4%, comm->m_dMinTransFee = %5%, comm->m_dTransFee = "
              "%6%, comm->m_dBidStampTax = %7%, deal->m_nOffsetFlag = %8%",
              c, amount, rates->m_dMinCommission, deal->m_nVolume, rates->m_dMinTransFee, rates->m_dTransFee,
              rates->m_dBidStampTax, offset);
    return c;
}

double COrderDetailHelper::calcDealCommission(boost::shared_ptr<CCustomHGTExchangeRateLimit> rates,
                                              boost::shared_ptr<CDealDetail> deal)
{
    if (!deal) {
        return 0.0;
    }
    return connectDealCommission(rates.get(), *deal,
                                 "COrderDetailHelper::calcDealCommission: HGT comm is NULL or m_dTradeAmount == 0 or "
                                 "deal->m_dReferenceRate is invalid, deal->m_nVolume = %1%, deal->m_dReferenceRate = "
                                 "%2%");
}

double COrderDetailHelper::calcDealCommission(boost::shared_ptr<CCustomSgtExchangeRateLimit> rates,
                                              boost::shared_ptr<CDealDetail> deal)
{
    if (!deal) {
        return 0.0;
    }
    return connectDealCommission(rates.get(), *deal,
                                 "COrderDetailHelper::calcDealCommission: Sgt comm is NULL or m_dTradeAmount == 0 or "
                                 "deal->m_dReferenceRate is invalid, deal->m_nVolume = %1%, deal->m_dReferenceRate = "
                                 "%2%");
}

double COrderDetailHelper::calcETFCommission(const boost::shared_ptr<CDealDetail>& deal)
{
    if (!deal || !deal->m_accountInfo) {
        return 0.0;
    }
    const std::string& market = deal->m_strExchangeID;
    const std::string& code = deal->m_strInstrumentID;
    const bool newRules = ConfigCollector::instance()->isNewEtf(deal->m_accountInfo->m_nPlatformId);
    if (isETFStockCode(market, code) && (!newRules || deal->m_nVolume > 0)) {
        return 0.0;
    }
    if (!isStock(market, code) || deal->m_nOffsetFlag != OFFSET_FLAG_OPEN) {
        return 0.0;
    }
    if (isShanghaiMarket(market)) {
        return deal->m_nVolume * 0.0005;
    }
    if (isShenzhenMarket(market)) {
        return deal->m_nVolume * 0.00025;
    }
    return 0.0;
}

}  // namespace qnservice
