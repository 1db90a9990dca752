#pragma once
// Conditional-hedge commands: free functions of namespace cond_hedge around their prices, valid periods and
// order flags. Stateless, on the caller's thread, no locks.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "command/CommandConditionEnums.h"

namespace qnservice {

class CCodeOrderParam;

namespace cond_hedge {

// Prices by time (any unit, used consistently): the price under time k is that of the interval ending at k and
// beginning at the previous time of the map.
typedef std::map<int64_t, double> CTimePriceMap;

// ---- Prices at the hedge precision -------------------------------------------------------------------------

// The decimals of a hedge parameter's precision value: 4 when unset (2147483647), held to 0..9 otherwise.
int getPrecision(int precision);
// 1 / 10^precision for a positive precision, else 1.0.
double tickFromPrecision(int precision);
// value x 10^precision rounded half up, floor(x + 0.5) for either sign (spreads are often negative), so -2.4
// gives -2 and -2.6 gives -3 at precision 0. A precision below 1 scales by 1. Saturates outside the 64-bit
// range; NaN gives 0.
int64_t roundPowByPrecision(double value, int precision);
// That integer scaled back: 2.346 at precision 2 gives 2.35. A value whose scaled form has no 64-bit integer
// (an unset DBL_MAX price, NaN, infinities) is returned unchanged.
double roundByPrecision(double value, int precision);
// -1, 0 or 1 as roundPowByPrecision of a is below, equal to or above that of b.
int compareByPrecision(double a, double b, int precision);

// ---- Price series --------------------------------------------------------------------------------------------

// The time-weighted average price over [from, to]. DBL_MAX for a negative bound, from not below to, an empty
// series, or a series that does not reach past from and up to to.
double calcAveragePrice(const CTimePriceMap& series, int64_t from, int64_t to);
// "[[time,price],[time,price]]" in ascending time; "[]" for an empty series.
std::string getLogString(const CTimePriceMap& series);

// ---- Valid periods and order flags ---------------------------------------------------------------------------

// Moves the valid period of an algorithmic leg (order types 1, 2, 25, 27, 28) to start now, by the primitive's
// clock: a kept valid duration (field "262144" under the valid-time override bit) runs from now; else a valid
// period keeps its length, and one that ends before it starts ends never. Other legs, and every leg when there
// is no primitive, are left alone.
void fixValidTime(CCodeOrderParam& leg);

// The price flags a futures exchange accepts: GFD, FAK, FOK for Shanghai, international energy, Zhongjin,
// Dalian, Guangzhou and the empty market; GFD, FAK for Zhengzhou; none elsewhere. The code is not used.
std::vector<EOrderPriceFlag> getOrderFlags(const std::string& market, const std::string& code);

}  // namespace cond_hedge
}  // namespace qnservice
