#pragma once
// Number conventions shared by every record helper.
//
// Money, prices and volumes are doubles. DBL_MAX marks a value as unset or invalid; two doubles are compared
// with a tolerance of 1e-5 unless the caller gives another; decimals are counted from the text of a number.
// The packed security code is the 64-bit value the base library's genSecu returns; the library only reads it.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qnservice {

// Tolerance of every comparison that is given none.
constexpr double kDoubleTolerance = 1e-5;

namespace detail {

// x truncated toward zero to a 32-bit integer, when that integer exists; false for NaN and for values outside
// the 32-bit range (the plain cast would be undefined there).
inline bool truncToInt32(double x, double& truncated)
{
    if (!(x > -2147483649.0 && x < 2147483648.0)) {
        return false;
    }
    truncated = static_cast<double>(static_cast<int32_t>(x));
    return true;
}

// x truncated toward zero to a 64-bit integer, when that integer exists.
inline bool truncToInt64(double x, int64_t& truncated)
{
    // -2^63 and 2^63 are exact in a double, and no double lies between -2^63 - 1 and -2^63.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) {
        return false;
    }
    truncated = static_cast<int64_t>(x);
    return true;
}

}  // namespace detail

// ---- Comparisons ---------------------------------------------------------------------------------------------
// The negated forms (greaterOrEqual, lessOrEqual, notLessBy, notGreaterBy) negate a strict comparison, so a NaN
// operand makes them true. The tolerance is compared with the binary difference: decimal pairs written 1e-5
// apart fall on either side of it (10 and 10.00001 are equal, 1 and 1.00001 are not); compare prices with a
// tolerance below their tick, not at a step of it.

// True when the magnitude of a is at most tol (inclusive), so that a counts as zero; false for NaN.
inline bool absWithin(double a, double tol = kDoubleTolerance)
{
    return std::fabs(a) <= tol;
}

// True when a is below -1e-5, negative beyond the tolerance; false for NaN.
inline bool isBelowZero(double a)
{
    return a < -kDoubleTolerance;
}

// Strict: values exactly tol apart are not equal.
inline bool nearlyEqual(double a, double b, double tol = kDoubleTolerance)
{
    return std::fabs(a - b) < tol;
}

// A value that does not fit a 32-bit integer (or NaN) is never integral.
inline bool isIntegral(double a, double tol = kDoubleTolerance)
{
    double truncated = 0.0;
    return detail::truncToInt32(a, truncated) && std::fabs(a - truncated) < tol;
}

// True unless a is below b by more than 1e-5; true for a NaN operand.
inline bool greaterOrEqual(double a, double b)
{
    return !(a - b < -kDoubleTolerance);
}

// True when a is below b by more than 1e-5; false for a NaN operand.
inline bool lessThan(double a, double b)
{
    return a - b < -kDoubleTolerance;
}

// True unless a exceeds b by more than 1e-5; true for a NaN operand.
inline bool lessOrEqual(double a, double b)
{
    return !(a - b > kDoubleTolerance);
}

// True when a exceeds b by more than tol; false for a NaN operand.
inline bool greaterBy(double a, double b, double tol = kDoubleTolerance)
{
    return a - b > tol;
}

// True when a is below b by more than tol; false for a NaN operand.
inline bool lessBy(double a, double b, double tol = kDoubleTolerance)
{
    return b - a > tol;
}

// True unless a is below b by more than tol; true for a NaN operand.
inline bool notLessBy(double a, double b, double tol = kDoubleTolerance)
{
    return !(b - a > tol);
}

// True unless a exceeds b by more than tol; true for a NaN operand.
inline bool notGreaterBy(double a, double b, double tol = kDoubleTolerance)
{
    return !(a - b > tol);
}

// ---- Decimals and rounding -----------------------------------------------------------------------------------

// Decimals of the value as fixed text with 15 decimals shows them, trailing zeros dropped; 2 for a text without
// a point (NaN, infinities).
int getDecimalPlaces(double value);

// Decimals needed to show prices on a tick: 2 for a DBL_MAX tick, at most 11. A tick of 0 (the instrument
// record's default) or below 1e-6 gives getDecimalPlaces of it: 0 for 0.
int getTickPrecision(double tick);

// a + b, leaving out an operand that is unset (DBL_MAX only: -DBL_MAX is added as a number); DBL_MAX when both
// are.
inline double sumIgnoringUnset(double a, double b)
{
    if (a == DBL_MAX) {
        return b;
    }
    if (b == DBL_MAX) {
        return a;
    }
    return a + b;
}

// x truncated toward zero; saturates outside the 64-bit range, NaN gives 0.
inline int64_t truncSaturated(double x)
{
    int64_t result = 0;
    if (detail::truncToInt64(x, result)) {
        return result;
    }
    if (std::isnan(x)) {
        return 0;
    }
    return x > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

// A 64-bit value held to the int range instead of wrapping.
inline int clampToInt(int64_t value)
{
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The same onto the int range: counts the brokers send as doubles.
inline int truncToIntSaturated(double x)
{
    return clampToInt(truncSaturated(x));
}

// x truncated toward zero where that integer exists; 0 for NaN, infinities and values beyond the range, whose
// plain cast would be undefined.
inline int32_t truncToInt32OrZero(double x)
{
    double truncated = 0.0;
    return detail::truncToInt32(x, truncated) ? static_cast<int32_t>(truncated) : 0;
}

// x truncated toward zero to a 64-bit integer; 0 for NaN, infinities and values outside the 64-bit range.
inline int64_t truncToInt64OrZero(double x)
{
    int64_t truncated = 0;
    return detail::truncToInt64(x, truncated) ? truncated : 0;
}

// The amount as it enters a sum: an unset (DBL_MAX, -DBL_MAX) or non-finite amount counts 0.
inline double countableAmount(double amount)
{
    return std::isfinite(amount) && amount < DBL_MAX && amount > -DBL_MAX ? amount : 0.0;
}

// floor(x + 0.5): halves go up, also for negatives (-2.5 gives -2). Saturates outside the 64-bit range; NaN
// gives 0.
inline int64_t roundHalfUp(double x)
{
    return truncSaturated(std::floor(x + 0.5));
}

// x on a multiple of step: x / step + 0.5 truncated toward zero, times step. For prices (non-negative) that is the
// nearest step, halves up, as the double quotient has it: 2.675 is stored just below itself, so on step 0.05 it
// gives 2.65 (add a tolerance below the tick, 1e-9 say, to x to round decimal halves up); a negative quotient is
// pulled toward zero by up to a whole step (-2.7 on step 1 gives -2, -2.2 gives -1): round negatives with
// roundHalfUp(x / step) * step instead. A quotient that has no 64-bit value (step 0, NaN, huge x) leaves x as it is.
inline double roundToStep(double x, double step)
{
    int64_t steps = 0;
    if (!detail::truncToInt64(x / step + 0.5, steps)) {
        return x;
    }
    return static_cast<double>(steps) * step;
}

// ---- Bit flags -----------------------------------------------------------------------------------------------

// True when every bit of mask is set in value; true for mask 0.
inline bool hasAllFlags(uint32_t value, uint32_t mask)
{
    return (value & mask) == mask;
}

// Sets or clears bit 0 of the word; returns the new word.
inline uint32_t setFirstFlag(uint32_t& word, bool on)
{
    word = on ? (word | 1u) : (word & ~1u);
    return word;
}

// ---- Packed security code ------------------------------------------------------------------------------------
// Layout: category bits 58-61, class 52-57, kind 44-51, flags at bits 24, 16 and 11 (delisting period), low part
// bits 0-29 of the low word, the flags among them. What most values mean belongs to the base library that packs
// the code; the platform's genSecu packs no code number into the low word, only the delisting flag of an
// instrument (bits 16 and 24 it never sets).

// The category field of a packed security code (bits 58-61): 0 to 15.
constexpr uint32_t secuCategory(uint64_t code)
{
    return static_cast<uint32_t>((code >> 58) & 0xFu);
}

// The class field of the code (bits 52-57): 0 to 63; 4 marks bonds.
constexpr uint32_t secuClass(uint64_t code)
{
    return static_cast<uint32_t>((code >> 52) & 0x3Fu);
}

// The kind field of the code (bits 44-51): 0 to 255.
constexpr uint32_t secuKind(uint64_t code)
{
    return static_cast<uint32_t>((code >> 44) & 0xFFu);
}

// The low part of the code: bits 0-29 of its low 32-bit word.
constexpr uint32_t secuLowPart(uint64_t code)
{
    return static_cast<uint32_t>(code) & 0x3FFFFFFFu;
}

// The flag at bit 24 of the code, as a single bit; what it marks belongs to the base library.
constexpr bool secuFlag24(uint64_t code)
{
    return ((code >> 24) & 1u) != 0;
}

// Set: the instrument is not a typed stock.
constexpr bool secuFlag16(uint64_t code)
{
    return ((code >> 16) & 1u) != 0;
}

// Set while the security is in its delisting period.
constexpr bool isSecuDelisting(uint64_t code)
{
    return ((code >> 11) & 1u) != 0;
}

// True when the category field of the code is 1.
constexpr bool isSecuCategory1(uint64_t code) { return secuCategory(code) == 1; }
// Category the reference-data loader asks for.
constexpr bool isSecuCategory5(uint64_t code) { return secuCategory(code) == 5; }

// True when the class field of the code is 2.
constexpr bool isSecuClass2(uint64_t code) { return secuClass(code) == 2; }
// True when the class field of the code is 3.
constexpr bool isSecuClass3(uint64_t code) { return secuClass(code) == 3; }
// Class 4 marks bonds.
constexpr bool isSecuClass4(uint64_t code) { return secuClass(code) == 4; }
// The bond test: true when the class field of the code is 4, as isSecuClass4.
constexpr bool isSecuBondClass(uint64_t code) { return isSecuClass4(code); }
// True when the class field of the code is 11.
constexpr bool isSecuClass11(uint64_t code) { return secuClass(code) == 11; }

// True when the kind field of the code is 1.
constexpr bool isSecuKind1(uint64_t code) { return secuKind(code) == 1; }
// True when the kind field of the code is 2.
constexpr bool isSecuKind2(uint64_t code) { return secuKind(code) == 2; }
// True when the kind field of the code is 3.
constexpr bool isSecuKind3(uint64_t code) { return secuKind(code) == 3; }
// True when the kind field of the code is 4.
constexpr bool isSecuKind4(uint64_t code) { return secuKind(code) == 4; }
// True when the kind field of the code is 5.
constexpr bool isSecuKind5(uint64_t code) { return secuKind(code) == 5; }
// True when the kind field of the code is 8.
constexpr bool isSecuKind8(uint64_t code) { return secuKind(code) == 8; }
// True when the kind field of the code is 16.
constexpr bool isSecuKind16(uint64_t code) { return secuKind(code) == 16; }
// True when the kind field of the code is 66, the letter B.
constexpr bool isSecuKindB(uint64_t code) { return secuKind(code) == 'B'; }
// True when the kind field of the code is 67, the letter C.
constexpr bool isSecuKindC(uint64_t code) { return secuKind(code) == 'C'; }

}  // namespace qnservice
