/*
 * Rounds and compares prices at a given number of decimals, averages a price series over time,
 * restarts the valid period of algorithmic legs and lists the price flags of a futures market.
 * Comparing goes through the scaled integer rounding, while rounding back to a price does its own
 * scaling so that it can notice values without an integer form. Only the valid-period function
 * changes its argument and depends on something outside it, the primitive's clock.
 */
#include "command/CondHedgeHelper.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <boost/shared_ptr.hpp>
#include <fmt/format.h>

#include "command/OtherParamFields.h"
#include "helper/BsonFieldHelpers.h"
#include "record/NumberHelper.h"
#include "record/TradeEnums.h"
#include "records/CommandRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"

namespace qnservice {
namespace cond_hedge {

namespace {

const int kUnset = 2147483647;
const int kDefaultPrecision = 4;
const int kMaxPrecision = 9;
const int kValidTimeOverrideBit = 0x40000;

double precisionScale(int precision) { return precision >= 1 ? std::pow(10.0, precision) : 1.0; }

bool isAlgorithmOrderType(int orderType)
{
    switch (orderType) {
    case 1:
    case 2:
    case 25:
    case 27:
    case 28: return true;
    default: return false;
    }
}

// The valid duration kept with the leg when its window is to start at run time; kUnset when there is none.
int keptValidDuration(const CCodeOrderParam& leg)
{
    // The override bit is set by the order-setting conversion in the extra-type flags; older writers set it in
    // the leg's flag word.
    if (((leg.m_nExtraParamFlags | leg.m_nFlags) & kValidTimeOverrideBit) == 0) {
        return kUnset;
    }
    static const std::string key = extraParamKey(KP_EXTRA_ORDER_PARAM_VALID_DURATION);
    // Stays unset when the override bit is there but the field is not, which sends fixValidTime on
    // to keeping the window's length.
    int duration = kUnset;
    parserBsonParam(leg.m_extraParams, key, duration);
    return duration;
}

}  // namespace

int getPrecision(int precision)
{
    // Tested before the clamp, which would otherwise turn the unset number into 9 decimals instead
    // of 4.
    if (precision == kUnset) {
        return kDefaultPrecision;
    }
    return std::clamp(precision, 0, kMaxPrecision);
}

int getPrecision(const CCondHedgeParam& param)
{
    return getPrecision(param.m_nPrecision);
}

double tickFromPrecision(int precision) { return precision > 0 ? 1.0 / std::pow(10.0, precision) : 1.0; }

int64_t roundPowByPrecision(double value, int precision)
{
    return roundHalfUp(value * precisionScale(precision));
}

double roundByPrecision(double value, int precision)
{
    const double scale = precisionScale(precision);
    const double rounded = std::floor(value * scale + 0.5);
    int64_t whole = 0;
    // DBL_MAX stands for an unset price and has no scaled integer; handing it back as it came
    // keeps it recognisable to callers.
    if (!detail::truncToInt64(rounded, whole)) {
        return value;
    }
    return static_cast<double>(whole) / scale;
}

int compareByPrecision(double a, double b, int precision)
{
    // Comparing the rounded integers hides differences within one rounding step: at precision 2,
    // 1.001 and 1.004 both become 100 and are equal, while 1.004 and 1.006 become 100 and 101.
    const int64_t x = roundPowByPrecision(a, precision);
    const int64_t y = roundPowByPrecision(b, precision);
    return x > y ? 1 : x < y ? -1 : 0;
}

double calcAveragePrice(const CTimePriceMap& series, int64_t from, int64_t to)
{
    if (from < 0 || to < 0 || from >= to || series.empty()) {
        return DBL_MAX;
    }
    // A key is the end of its interval, so one equal to `from` covers only earlier time and is
    // skipped.
    CTimePriceMap::const_iterator it = series.upper_bound(from);
    if (it == series.end() || series.rbegin()->first < to) {
        return DBL_MAX;
    }
    double sum = 0.0;
    int64_t start = from;
    for (; it != series.end(); ++it) {
        // For {10: 12, 20: 11, 30: 15} from 5 to 25 the parts are 5 x 12, 10 x 11 and 5 x 15,
        // together 245, and 245 / 20 gives 12.25. The min cuts the last interval off at `to`.
        sum += static_cast<double>(std::min(to, it->first) - start) * it->second;
        if (it->first >= to) {
            break;
        }
        start = it->first;
    }
    return sum / static_cast<double>(to - from);
}

std::string getLogString(const CTimePriceMap& series)
{
    std::string entries;
    for (const CTimePriceMap::value_type& entry : series) {
        if (!entries.empty()) {
            entries += ',';
        }
        entries += fmt::format("[{},{}]", entry.first, entry.second);
    }
    return fmt::format("[{}]", entries);
}

void fixValidTime(CCodeOrderParam& leg)
{
    if (!isAlgorithmOrderType(leg.m_nOrderType)) {
        return;
    }
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    if (!primitive) {
        return;
    }
    const int64_t now = primitive->getCurrentTime();
    const int duration = keptValidDuration(leg);
    if (duration != kUnset) {
        // The sum is formed in 64 bits and then clamped, so a late clock value cannot overflow an
        // int.
        leg.m_nValidEnd = clampToInt(now + duration);
        leg.m_nValidStart = clampToInt(now);
        return;
    }
    // The end must be moved before the start is overwritten, as the length comes from the old
    // start: 100 to 400 at time 1000 becomes 1000 to 1300. An unset end stays unset, and an end
    // equal to the start also becomes unset.
    if (leg.m_nValidEnd != kUnset) {
        leg.m_nValidEnd = leg.m_nValidEnd > leg.m_nValidStart
                              ? clampToInt(static_cast<int64_t>(leg.m_nValidEnd) - leg.m_nValidStart + now)
                              : kUnset;
    }
    leg.m_nValidStart = clampToInt(now);
}

std::vector<EOrderPriceFlag> getOrderFlags(const std::string& market, const std::string& /*code*/)
{
    const std::vector<EOrderPriceFlag> all = {ORDER_PRICE_FLAG_GFD, ORDER_PRICE_FLAG_FAK, ORDER_PRICE_FLAG_FOK};
    if (market.empty() || isShanghaiFuture(market) || isIntlEnergyFuture(market)) {
        return all;
    }
    if (isZhengzhouFuture(market)) {
        return {ORDER_PRICE_FLAG_GFD, ORDER_PRICE_FLAG_FAK};
    }
    if (isZhongjinFuture(market) || isDalianFuture(market) || isGuangzhouFuture(market)) {
        return all;
    }
    // An unrecognised market gets no flags at all, unlike an empty one, which gets the full list
    // above.
    return {};
}

}  // namespace cond_hedge
}  // namespace qnservice
