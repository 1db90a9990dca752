// The exchanges' margin formulas of written futures options, with the per-contract result cached per account
// and option.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "account/CAccountData.h"
#include "account/FutureExchangeNames.h"
#include "calc/CFtOptionDataHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "config/ConfigCollector.h"
#include "helper/LogOnceKeys.h"
#include "record/CPriceDataHelper.h"
#include "record/FutureMarketCode.h"
#include "records/RecordKey.h"
#include "records/Records.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// An absolute margin that serves both as the zero test and as the smallest change of a cached
// margin worth a log line: 0.000005 counts as zero, 0.01 does not.
constexpr double kTolerance = 1e-5;
constexpr double kDefaultAdjustRate = 0.1;
constexpr double kDefaultGuaranteeRate = 0.5;
constexpr double kCommodityFactor = 0.5;
constexpr double kIndexPriceStep = 0.01;
constexpr int kFuturesQuotePlatform = 20001;

bool isZero(double value)
{
    return std::fabs(value) <= kTolerance;
}

// An unset or non-finite price is no price: multiplied out it would give an infinite margin.
bool isUsablePrice(double price)
{
    // DBL_MAX is itself a finite double, so isfinite alone would let an unset price through. A
    // negative price passes.
    return std::isfinite(price) && price != DBL_MAX && !isZero(price);
}

std::string tradeDayOf(const boost::shared_ptr<IDataCenter>& dataCenter, const std::string& market)
{
    return dataCenter ? dataCenter->getMarketTradeDay(market) : std::string();
}

// Rounds to the nearest hundredth by adding half a step and truncating: 3456.789 gives 345678.9 +
// 0.5 = 345679.4, cut to 345679, so 3456.79.
double roundToIndexStep(double price)
{
    const double steps = price / kIndexPriceStep + 0.5;
    // Written as a negated "less than" so that NaN takes this branch too. Converting a value
    // outside the int64_t range is undefined, so such a price goes back unchanged and an unset
    // DBL_MAX is still recognised by isUsablePrice.
    if (!(std::fabs(steps) < 9.0e18)) {
        return price;
    }
    return static_cast<double>(static_cast<int64_t>(steps)) * kIndexPriceStep;
}

// Both the missing-fee notice and the choice of formula in calcExchFtOptionMargin hang on this
// test: a market added here is margined by the commodity formula.
bool isCommodityOptionMarket(const std::string& market)
{
    return isShanghaiFuture(market) || isDalianFuture(market) || isZhengzhouFuture(market) ||
           isIntlEnergyFuture(market);
}

// A commodity option whose underlying has no fee record under the option's market holds its premium part alone,
// and the call answers true: said once per account and underlying, as the host usually filed the future under its
// own market only.
void sayUnderlyingFeeMissing(const std::string& accountKey, const CInstrumentDetail& option,
                             const std::string& underlyingCode)
{
    // Never destroyed: a margin may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    // Only the log text uses this name; no fee record is looked up under it.
    const std::string futuresMarket = toFutureMarketCode(normalizeFutureMarket(option.ExchangeID));
    QN_LOG_FMT(said->onceLevel(joinKeyParts({accountKey, option.ExchangeID, underlyingCode}),
                               "CInstrumentFeeHelper::calcExchFtOptionMargin :", "underlyings"),
               "CInstrumentFeeHelper::calcExchFtOptionMargin : account {0} has no fee record of the underlying "
               "[{1}.{2}] under the option's market (one under \"{3}\" is not read): the margin of [{1}.{4}] is "
               "its premium part alone; file the underlying's fee record under \"{1}\" too",
               accountKey, option.ExchangeID, underlyingCode, futuresMarket, option.InstrumentID);
}

}  // namespace

// Prices one written contract, then multiplies by the volume. The fee record, its instrument and
// its account are dereferenced untested, so the caller must have checked them, as
// calcExchFtOptionMargin does. margin is read as well as written: its incoming value decides the
// trade-day test near the end, and each return of false leaves it as it came.
bool CInstrumentFeeHelper::calcExchFtOptionMarginOfVolume(const boost::shared_ptr<CInstrumentFee>& fee,
                                                          int hedgeFlag, double price, int volume, double& margin,
                                                          bool forOrder)
{
    const CInstrumentDetail& option = *fee->m_instrumentDetail;
    const std::string accountKey = fee->m_accountInfo->getKey();
    const std::string underlyingCode = CFtOptionDataHelper::getFtObjInstrumentFromOption(option.InstrumentID);

    const boost::shared_ptr<TraderCenter> center = TraderCenter::instance();
    const boost::shared_ptr<IDataCenter> dataCenter = center->getDataCenter();
    // The account's data supplies the calculation settings, the settlement lookups and the account
    // used to find the underlying's fee record, so nothing can be priced without it.
    const boost::shared_ptr<CAccountData> store =
        dataCenter ? dataCenter->getAccount(accountKey) : boost::shared_ptr<CAccountData>();
    if (!store) {
        QN_LOG_BF(QN_LOG_ERROR, "calcExchFtOptionMargin accountData %1% is NULL", accountKey);
        return false;
    }

    const boost::shared_ptr<CFtOptionDataHelper> cache = CFtOptionDataHelper::instance();
    // Read before the new figure is stored, since it is needed as the old value of the comparison
    // below. It never replaces the calculation.
    const double cached = cache->getFtOptionMargin(accountKey, option.ExchangeID, option.InstrumentID);
    const boost::shared_ptr<IFeeCenter> feeCenter = center->getFeeCenter();
    const boost::shared_ptr<CInstrumentFee> underlyingFee =
        feeCenter ? feeCenter->getInstrumentFee(store->getAccountInfo(), option.ExchangeID, underlyingCode)
                  : boost::shared_ptr<CInstrumentFee>();
    if (!underlyingFee && isCommodityOptionMarket(option.ExchangeID)) {
        sayUnderlyingFeeMissing(accountKey, option, underlyingCode);
    }

    double optionPrice = 0.0;
    double underlyingPrice = 0.0;
    bool todaySettlement = false;
    // This market takes the higher of the option's previous settlement and its last price, against
    // the underlying's previous close. The other markets start from settlement prices for both.
    if (isZhongjinFuture(option.ExchangeID)) {
        optionPrice = option.PreSettlementPrice;
        const double last = CPriceDataHelper::getLastPrice(kFuturesQuotePlatform, option.ExchangeID, option.InstrumentID);
        // The last price can only raise the figure: with a previous settlement of 50, a last price
        // of 62 gives 62 and one of 45 leaves 50.
        if (last != DBL_MAX && !isZero(last) && last > optionPrice) {
            optionPrice = last;
        }
        if (underlyingFee && underlyingFee->m_instrumentDetail) {
            underlyingPrice = underlyingFee->m_instrumentDetail->PreClose;
        } else {
            underlyingPrice = CPriceDataHelper::getSettlementPrice(store, option.ExchangeID, underlyingCode,
                                                                   underlyingFee, todaySettlement);
        }
        // Only this branch rounds the underlying price; in the other one the settlement price goes
        // into the formula as it was returned.
        underlyingPrice = roundToIndexStep(underlyingPrice);
    } else {
        optionPrice = CPriceDataHelper::getSettlementPrice(store, option.ExchangeID, option.InstrumentID, fee,
                                                           todaySettlement);
        underlyingPrice = CPriceDataHelper::getSettlementPrice(store, option.ExchangeID, underlyingCode,
                                                               underlyingFee, todaySettlement);
        // The caller's price counts only for a margin that is not for an order, and only upwards
        // under margin price type '5': with a settlement of 120, a price of 135 gives 135 and one
        // of 110 leaves 120. An unset or zero price is ignored.
        if (!todaySettlement && !forOrder && price != DBL_MAX && !isZero(price)) {
            const boost::shared_ptr<CCalcInfo> calcInfo = store->getCalcInfo();
            if (calcInfo && calcInfo->m_nMarginPriceType == '5' && price > optionPrice) {
                optionPrice = price;
            }
        }
    }

    // Checked before the formula runs, so a missing price changes neither the cache nor the
    // caller's margin.
    if (!isUsablePrice(underlyingPrice) || !isUsablePrice(optionPrice)) {
        QN_LOG_BF(QN_LOG_WARN, "get preSettlement error %1%: %2% and %3%: %4%", option.InstrumentID, optionPrice,
                  underlyingCode, underlyingPrice);
        return false;
    }
    QN_LOG_BF(QN_LOG_DEBUG, "get preSettlement %1%: %2% and %3%: %4%", option.InstrumentID, optionPrice,
              underlyingCode, underlyingPrice);

    const double perContract =
        calcExchFtOptionMargin(store, underlyingFee, fee, underlyingPrice, optionPrice, hedgeFlag);
    // The formula answers 0 when it cannot price the option, so zero is a failure here and not a
    // free position.
    if (perContract == DBL_MAX || !std::isfinite(perContract) || isZero(perContract)) {
        QN_LOG_BF(QN_LOG_INFO, "preSettlement margin for option %1% is error %2%, price = %3%, account %4%",
                  option.InstrumentID, perContract, price, accountKey);
        return false;
    }

    // An order's figure stays out of the cache, which therefore holds only margins calculated with
    // forOrder false. The store comes before the trade-day test below, so the cache can carry the
    // new figure while the caller keeps the old one.
    if (!forOrder) {
        cache->setFtOptionMargin(accountKey, option.ExchangeID, option.InstrumentID, perContract);
        if (std::fabs(cached - perContract) > kTolerance) {
            QN_LOG_BF(QN_LOG_INFO, "get preSettlement %1%: %2% and %3%: %4%", option.InstrumentID, optionPrice,
                      underlyingCode, underlyingPrice);
            QN_LOG_BF(QN_LOG_INFO,
                      "preSettlement margin for option %1% old %2% not equal to new %3%, price = %4%, frozen: %5% "
                      "in %6%",
                      option.InstrumentID, cached, perContract, price, forOrder, accountKey);
        }
    }

    // While the two exchanges are on different trade days a margin already held stays as it is.
    if (!isZero(margin) && isZhongjinFuture(option.ExchangeID)) {
        // An incoming margin of zero never gets here, so a first calculation is filled in even
        // when the days differ. calcExchFtOptionMargin turns an unset DBL_MAX into 0 beforehand,
        // which makes it count as a first calculation too.
        const std::string cffexDay = tradeDayOf(dataCenter, "IF");
        const std::string shfeDay = tradeDayOf(dataCenter, "SF");
        if (cffexDay != shfeDay) {
            QN_LOG_BF(QN_LOG_INFO, "get origin %1% new %2%, but zjdate %3% != shdate %4% instr %5% skip", margin,
                      perContract, cffexDay, shfeDay, option.InstrumentID);
            return false;
        }
    }

    // The cache keeps the figure of one contract, the caller gets the total: 3 contracts at 35000
    // give 105000.
    margin = static_cast<double>(volume) * perContract;
    return true;
}

// The margin of one written contract: its premium plus a risk part that shrinks as the option goes
// out of the money, down to a floor. Answers 0 when the option record is missing or the market has
// no formula. The account and the underlying's fee record may both be empty.
double CInstrumentFeeHelper::calcExchFtOptionMargin(const boost::shared_ptr<CAccountData>& account,
                                                    const boost::shared_ptr<CInstrumentFee>& underlyingFee,
                                                    const boost::shared_ptr<CInstrumentFee>& optionFee,
                                                    double underlyingPrice, double optionPrice, int hedgeFlag)
{
    if (!optionFee || !optionFee->m_instrumentDetail) {
        return 0.0;
    }
    const CInstrumentDetail& option = *optionFee->m_instrumentDetail;
    const std::string& id = option.InstrumentID;
    // The search starts at the third character so that a C in a two-letter product code is not
    // taken for the call mark: "CF501C14000" matches at the later C, while "CF501P14000" finds
    // none and is a put. The match is case-sensitive.
    const bool call = id.size() > 2 && id.find('C', 2) != std::string::npos;
    const double strike = CFtOptionDataHelper::getFtOptionExecPrice(id, call);
    const double multiple = option.VolumeMultiple;

    // These defaults give way to the configuration, and that in turn to the rates on the option's
    // own fee record, so the order of the steps below sets the priority.
    double adjustRate = kDefaultAdjustRate;
    double guaranteeRate = kDefaultGuaranteeRate;
    if (isZhongjinFuture(option.ExchangeID)) {
        const boost::shared_ptr<CAccountInfo> info = account ? account->getAccountInfo()
                                                             : boost::shared_ptr<CAccountInfo>();
        ConfigCollector::instance()->getIFOptionMarginAdjustRate(id, adjustRate, guaranteeRate,
                                                                 info ? info->m_strBrokerID : std::string());
        // Read from the first element of the margin rates, whatever hedgeFlag the caller passed. A
        // rate of zero there means not set and keeps the value found so far.
        const boost::shared_ptr<CMarginRateDetail> rates = getMarginRate(optionFee, '1');
        if (rates) {
            if (!isZero(rates->m_dOptionAdjustRate)) {
                adjustRate = rates->m_dOptionAdjustRate;
            }
            if (!isZero(rates->m_dOptionMinGuaranteeRate)) {
                guaranteeRate = rates->m_dOptionMinGuaranteeRate;
            }
        }
    }

    // The amount by which the option is out of the money, for one contract: a call struck at 4100
    // with the underlying at 4000 and a multiple of 100 gives 10000. In the money the difference
    // is negative and becomes 0.
    const double outOfMoney = std::max(0.0, call ? multiple * (strike - underlyingPrice)
                                                 : multiple * (underlyingPrice - strike));
    double risk = 0.0;
    if (isCommodityOptionMarket(option.ExchangeID)) {
        // Must start at 0: calcMargin leaves it untouched when it fails, for instance without a
        // fee record, and the risk part then comes out as 0.
        double underlyingMargin = 0.0;
        // The underlying is a future: filed under the option's market it would pass the futures-option test and,
        // taken as a bought option, hold no margin.
        calcMargin(underlyingFee, '0', hedgeFlag, underlyingPrice, 1, underlyingMargin, false);
        // With an underlying margin of 5000, an out-of-money amount of 3000 gives max(3500, 2500)
        // = 3500, and one of 8000 gives max(1000, 2500) = 2500. Half the underlying margin is the
        // floor.
        risk = std::max(underlyingMargin - kCommodityFactor * outOfMoney, kCommodityFactor * underlyingMargin);
    } else if (isZhongjinFuture(option.ExchangeID)) {
        // For that same call at rates 0.1 and 0.5, base is 40000, less 10000 is 30000, above the
        // floor of 20000. A put takes its floor from the strike instead of the underlying price.
        const double base = underlyingPrice * multiple * adjustRate;
        risk = std::max(base - outOfMoney, (call ? underlyingPrice : strike) * multiple * adjustRate * guaranteeRate);
    } else {
        QN_LOG_PF(QN_LOG_WARN, "calcExchFtOptionMargin unfit market is %s", option.ExchangeID.c_str());
        return 0.0;
    }

    // An option price of 50 adds a premium of 5000 to the 30000 above, 35000 in all. An infinite
    // sum is not caught here but by the caller's isfinite test.
    const double result = multiple * optionPrice + risk;
    if (result == DBL_MAX || isZero(result)) {
        return 0.0;
    }
    return result;
}

}  // namespace qnservice
