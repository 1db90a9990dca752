/*
 * Sorts instruments by their numeric fields and converts their prices between the quoted form and
 * the calculated one. The pricing rule picks the conversion: under the yield rule a quote is 100
 * minus the annual yield in percent and becomes a bond price, under the simple rule it is scaled
 * by two instrument fields. calcPrice goes from quote to price and calcTradePrice goes back, using
 * calcYield to invert bondPrice numerically. Nothing is stored here; only getMultiple reaches
 * outside the instrument, for an exchange rate from the data center. An empty instrument fails the
 * tests and leaves prices as they are.
 */
#include "record/OutterFutureHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "record/NumberHelper.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

const int kCommodityGroup = 14;
const int kInterestGroup = 15;
const int kYieldRule = 3;
const int kSimpleRule = 2;
const int kDisplay32nds = 2;
const int kUsFutureOptionType = 400;
const int kMainCode = 2;
const int kMonthCode = 3;
const int kTranslatedCode = -1;

int productGroup(const CInstrumentDetail& instrument)
{
    // Text without leading digits, the empty text included, reads as 0 and so matches neither
    // group constant.
    return std::atoi(instrument.ProductGroup.c_str());
}

// 0 and 2147483647 mark a contract size the instrument centre has not set.
bool hasVolumeMultiple(const CInstrumentDetail& instrument)
{
    return instrument.VolumeMultiple != 0 && instrument.VolumeMultiple != 2147483647;
}

// The data center's rate of the currency, copied at once.
boost::shared_ptr<CExchangeRateInfo> currencyRate(const std::string& currency)
{
    // An empty pointer comes back when there is no data center or the lookup fails, so callers
    // must test the result before using it.
    boost::shared_ptr<CExchangeRateInfo> rate;
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter || !dataCenter->getExchangeRateInfoByCurrency(currency, rate)) {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    return rate;
}

}  // namespace

bool COutterFutureHelper::isCommdityGroup(const InstrumentPtr& instrument)
{
    return instrument && productGroup(*instrument) == kCommodityGroup;
}

bool COutterFutureHelper::isInterestGroup(const InstrumentPtr& instrument)
{
    return instrument && productGroup(*instrument) == kInterestGroup;
}

int COutterFutureHelper::priceUnit(const InstrumentPtr& instrument)
{
    // An empty instrument gives 1, never 0, so getMultiple can divide by the result.
    return isInterestGroup(instrument) ? 100 : 1;
}

bool COutterFutureHelper::yieldRule(const InstrumentPtr& instrument)
{
    return instrument && instrument->PricingRule == kYieldRule;
}

bool COutterFutureHelper::simpleRule(const InstrumentPtr& instrument)
{
    return instrument && instrument->PricingRule == kSimpleRule;
}

bool COutterFutureHelper::is32HexDisplay(const InstrumentPtr& instrument)
{
    return instrument && instrument->DisplayKind == kDisplay32nds;
}

// Price per 100 of face value. The units differ: yield is in percent, CouponRate is a fraction.
// With a coupon rate of 0.06, 20 periods and a yield of 6, the half-year rate is 0.03, the coupons
// are worth about 44.63 and the repayment about 55.37, together 100.
double COutterFutureHelper::bondPrice(const CInstrumentDetail& instrument, double yield)
{
    // Half-year coupons, discounted by half the annual yield per period. The annuity factor (1 - v^n) / y is
    // formed with log1p and expm1 so that it stays accurate, and tends to n, as the yield goes to 0: a bond at
    // a zero yield is worth all its cash flows, not par.
    const double halfYearRate = yield / 200.0;
    const double periods = instrument.CouponPeriods;
    const double logDiscount = -periods * std::log1p(halfYearRate);
    const double discount = std::exp(logDiscount);
    const double annuity = halfYearRate == 0.0 ? periods : -std::expm1(logDiscount) / halfYearRate;
    return 100.0 * (instrument.CouponRate / 2.0) * annuity + 100.0 * discount;
}

// Price is both input and output: the quote goes in and the calculated price replaces it. With the
// bond above, a quote of 94 means a yield of 6 and gives 100. Any pricing rule other than these
// two answers false and leaves the quote in place.
bool COutterFutureHelper::calcPrice(const InstrumentPtr& instrument, double& price)
{
    if (!instrument) {
        return false;
    }
    if (instrument->PricingRule == kYieldRule) {
        // A quote of 300 or more stands for a yield that discounts by -100 % or worse: no price.
        const double bond = bondPrice(*instrument, 100.0 - price);
        if (!std::isfinite(bond)) {
            return false;
        }
        price = bond;
        // A bond worth zero within the tolerance answers false although price has already been
        // overwritten, so callers should use price only after true.
        return std::fabs(price) > kDoubleTolerance;
    }
    if (instrument->PricingRule == kSimpleRule) {
        // The multiple is the divisor below, so an unset one is refused before the price is
        // touched.
        if (!hasVolumeMultiple(*instrument)) {
            return false;
        }
        price = instrument->PriceRatio * price / instrument->VolumeMultiple;
        return true;
    }
    return false;
}

// Inverts bondPrice by bisection, since the yield has no closed formula in general. The result
// stays between -100 and 101, and the answer is true for every non-empty instrument.
bool COutterFutureHelper::calcYield(const InstrumentPtr& instrument, double price, double& yield)
{
    if (!instrument) {
        return false;
    }
    yield = 0.0;
    // At -100 the half-year rate is -0.5, which keeps the search well away from -200, where
    // discounting breaks down.
    double lower = -100.0;
    double upper = 101.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double mid = (lower + upper) / 2.0;
        yield = mid;
        // The bond price falls as the yield rises.
        const double diff = price - bondPrice(*instrument, mid);
        if (diff < 0) {
            lower = mid;
        } else if (diff > 0) {
            upper = mid;
        }
        // The tolerance applies to the price, not to the yield; if it is never met, the loop ends
        // after 100 halvings with the last midpoint.
        if (std::fabs(diff) <= 1e-8) {
            break;
        }
    }
    return true;
}

double COutterFutureHelper::calcTradePrice(double price, const InstrumentPtr& instrument)
{
    // Under the yield rule a price of 0 would otherwise push the search toward its upper end of
    // 101.
    if (!instrument || std::fabs(price) <= kDoubleTolerance) {
        return price;
    }
    if (instrument->PricingRule == kYieldRule) {
        double yield = 0.0;
        if (calcYield(instrument, price, yield)) {
            return 100.0 - yield;
        }
        return price;
    }
    // Reverses the simple rule of calcPrice: with a multiple of 100 and a ratio of 5, a price of
    // 20 gives 400, and 5 x 400 / 100 is 20 again. The ratio is the divisor here, so a zero one
    // leaves the price unchanged.
    if (instrument->PricingRule == kSimpleRule && std::fabs(instrument->PriceRatio) > kDoubleTolerance) {
        return instrument->VolumeMultiple * price / instrument->PriceRatio;
    }
    return price;
}

double COutterFutureHelper::getMultiple(const InstrumentPtr& instrument, bool withRate)
{
    if (!instrument) {
        return 1.0;
    }
    // For an interest group instrument with a PriceUnit of 1000 and a rate of 7, this gives 1 /
    // 100 x 1000 x 7 = 70. A PriceUnit of 0 counts as not set and is skipped, as it would wipe out
    // the product.
    double multiple = 1.0 / priceUnit(instrument);
    if (instrument->PriceUnit != 0.0) {
        multiple *= instrument->PriceUnit;
    }
    if (withRate && !instrument->Currency.empty()) {
        const boost::shared_ptr<CExchangeRateInfo> rate = currencyRate(instrument->Currency);
        // A rate the server has not sent is DBL_MAX and must not scale the value.
        if (rate && rate->m_dExchangeRate != DBL_MAX) {
            multiple *= rate->m_dExchangeRate;
        }
    }
    return multiple;
}

double COutterFutureHelper::translatePrice(double price, const InstrumentPtr& instrument)
{
    // Applies only to USD instruments with a price unit of 0.01, where 250 becomes 2.5; the unit
    // is compared with a tolerance because 0.01 has no exact binary form.
    if (instrument && instrument->Currency == "USD" && std::fabs(instrument->PriceUnit - 0.01) <= kDoubleTolerance) {
        return price * 0.01;
    }
    return price;
}

bool COutterFutureHelper::isDigicoinContact(const InstrumentPtr& instrument)
{
    return instrument && (instrument->ContractKind == 7 || instrument->ContractKind == 107);
}

bool COutterFutureHelper::isUsFutureOption(const InstrumentPtr& instrument)
{
    return instrument && instrument->ClassCode == kUsFutureOptionType;
}

bool COutterFutureHelper::isMainCode(const InstrumentPtr& instrument)
{
    return instrument && instrument->CodeKind == kMainCode;
}

bool COutterFutureHelper::isMonthCode(const InstrumentPtr& instrument)
{
    return instrument && instrument->CodeKind == kMonthCode;
}

// Wider than isMainCode and isMonthCode in accepting kind -1 too, but narrower in requiring a
// domestic or foreign futures market.
bool COutterFutureHelper::isTranslateMainCode(const InstrumentPtr& instrument)
{
    if (!instrument || !(isFutureMarket(instrument->ExchangeID) || isForeignFuture(instrument->ExchangeID))) {
        return false;
    }
    const int kind = instrument->CodeKind;
    return kind == kMainCode || kind == kMonthCode || kind == kTranslatedCode;
}

}  // namespace qnservice
