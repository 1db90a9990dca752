#include "record/ClassicNumberText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <locale.h>
#include <stdlib.h>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "record/NumberHelper.h"

namespace qnservice {

namespace {

locale_t classicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The classic locale is missing only when the C library ran out of memory; the plain readers then serve.
long long classicStrtoll(const char* text, char** end)
{
    const locale_t classic = classicLocale();
    return classic != static_cast<locale_t>(nullptr) ? strtoll_l(text, end, 10, classic) : strtoll(text, end, 10);
}

double classicStrtod(const char* text, char** end)
{
    const locale_t classic = classicLocale();
    return classic != static_cast<locale_t>(nullptr) ? strtod_l(text, end, classic) : strtod(text, end);
}

// Exact powers of ten as integers and as doubles.
constexpr uint64_t kPowersOfTen[] = {1ull,
                                     10ull,
                                     100ull,
                                     1000ull,
                                     10000ull,
                                     100000ull,
                                     1000000ull,
                                     10000000ull,
                                     100000000ull,
                                     1000000000ull,
                                     10000000000ull,
                                     100000000000ull,
                                     1000000000000ull,
                                     10000000000000ull,
                                     100000000000000ull,
                                     1000000000000000ull};
constexpr double kDoublePowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// The most decimals the shortest text is written for from whole numbers.
constexpr unsigned kFewDecimals = 4;
static_assert(kClassicNumberRoom >= 36, "the room of the writers holds a sign, 32 digits, a point and a zero");

// The fixed conversion is done in integers below these bounds: 2^53 times 10^15 times 2^4 stays inside 128 bits,
// and whole parts below 2^64.
constexpr unsigned kFastFixedDecimals = 15;
constexpr double kFastFixedLimit = 1e17;

typedef unsigned __int128 CWide;

// The sign, then the digits of `scaled` with a point before the last `decimals` of them (and zeros before the
// digits when fewer are there): printf's layout of scaled / 10^decimals. Below 10^32 it takes at most 35 places.
char* writeWithPoint(bool negative, CWide scaled, unsigned decimals, char* out)
{
    char digits[40];  // 2^128 has 39 digits
    char* end = digits;
    if ((scaled >> 64) == 0) {
        end = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(scaled)).ptr;
    } else {
        const uint64_t power19 = 10000000000000000000ull;
        end = std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(scaled / power19)).ptr;
        uint64_t low = static_cast<uint64_t>(scaled % power19);
        char* const lowEnd = end + 19;
        for (char* p = lowEnd; p != end;) {
            *--p = static_cast<char>('0' + low % 10);
            low /= 10;
        }
        end = lowEnd;
    }
    const std::size_t count = static_cast<std::size_t>(end - digits);
    if (negative) {
        *out++ = '-';
    }
    if (decimals == 0) {
        std::memcpy(out, digits, count);
        return out + count;
    }
    if (count > decimals) {
        const std::size_t whole = count - decimals;
        std::memcpy(out, digits, whole);
        out[whole] = '.';
        std::memcpy(out + whole + 1, digits + whole, decimals);
        return out + count + 1;
    }
    *out++ = '0';
    *out++ = '.';
    std::memset(out, '0', decimals - count);
    out += decimals - count;
    std::memcpy(out, digits, count);
    return out + count;
}

// The bits of a double.
uint64_t bitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double doubleOf(uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const uint64_t kExponentBits = 0x7ff0000000000000ull;
const uint64_t kFractionBits = 0x000fffffffffffffull;

}  // namespace

char* writeClassicFixed(double value, unsigned decimals, char* out)
{
    const double magnitude = std::fabs(value);
    if (decimals > kFastFixedDecimals || !(magnitude < kFastFixedLimit)) {
        return nullptr;
    }
    // magnitude = mantissa * 2^exponent exactly; then magnitude * 10^decimals rounded half to even, in integers.
    const uint64_t bits = bitsOf(magnitude);
    const int biased = static_cast<int>(bits >> 52);
    const uint64_t mantissa = biased == 0 ? (bits & kFractionBits) : ((bits & kFractionBits) | (1ull << 52));
    const int exponent = (biased == 0 ? 1 : biased) - 1075;
    CWide scaled = static_cast<CWide>(mantissa) * kPowersOfTen[decimals];
    if (exponent >= 0) {
        scaled <<= exponent;  // at most 4 places below the limit
    } else if (exponent < -110) {
        scaled = 0;  // far below half of the last decimal
    } else {
        const int shift = -exponent;
        const CWide quotient = scaled >> shift;
        const CWide rest = scaled - (quotient << shift);
        const CWide half = static_cast<CWide>(1) << (shift - 1);
        scaled = quotient + ((rest > half || (rest == half && (quotient & 1) != 0)) ? 1 : 0);
    }
    return writeWithPoint(std::signbit(value), scaled, decimals, out);
}

void appendClassicFixed(double value, unsigned decimals, std::string& out)
{
    char text[kClassicNumberRoom];
    const char* const end = writeClassicFixed(value, decimals, text);
    if (end == nullptr) {
        fmt::format_to(std::back_inserter(out), "{:.{}f}", value, decimals);
        return;
    }
    out.append(text, static_cast<std::size_t>(end - text));
}

char* writeClassicFewDecimals(double value, unsigned maxDecimals, char* out)
{
    // Such a value m / 10^k (k the fewest decimals that read back as the value) is the shortest text when the
    // value's spacing is below 10^-(k+1): no other text with as few digits then reads back as the value.
    const double magnitude = std::fabs(value);
    if (magnitude >= 1.0 && magnitude < 1e13) {
        const int64_t whole = static_cast<int64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {  // whole numbers, the most frequent
            if (value < 0) {
                *out++ = '-';
            }
            return std::to_chars(out, out + kClassicNumberRoom - 1, whole).ptr;
        }
    }
    if (magnitude >= 1e-4 && magnitude < 1e13) {
        const double spacing = doubleOf(bitsOf(magnitude) & kExponentBits) * 0x1p-52;
        unsigned last = maxDecimals < kFewDecimals ? maxDecimals : kFewDecimals;
        while (last > 0 && !(spacing * kDoublePowersOfTen[last + 1] < 1.0)) {
            --last;
        }
        if (!(spacing * kDoublePowersOfTen[last + 1] < 1.0)) {
            return nullptr;
        }
        // A value that reads back from m / 10^k lies within half its spacing of it, and the product with 10^k
        // adds at most one spacing (both times 10^k): farther off a whole number, the division need not be
        // tried. The difference and the bound are exact, and below 2^50 adding the half is exact and the cast
        // rounds to the nearest whole number. A value of k decimals is also one of `last` decimals, so a value
        // that fails there has none of the fewer decimals either.
        auto near = [&](unsigned k, int64_t& digits) {
            const double scaled = magnitude * kDoublePowersOfTen[k];
            digits = static_cast<int64_t>(scaled + 0.5);
            return std::fabs(scaled - static_cast<double>(digits)) <= 1.5 * spacing * kDoublePowersOfTen[k];
        };
        int64_t digits = 0;
        if (!near(last, digits)) {
            return nullptr;
        }
        for (unsigned k = 0; k <= last; ++k) {
            if (near(k, digits)) {
                const double whole = static_cast<double>(digits);
                if ((k == 0 ? whole : whole / kDoublePowersOfTen[k]) == magnitude) {
                    return writeWithPoint(value < 0, static_cast<CWide>(digits), k, out);
                }
            }
        }
        return nullptr;
    }
    if (value == 0.0 && !std::signbit(value)) {
        *out = '0';
        return out + 1;
    }
    return nullptr;
}

void appendClassicShortest(double value, std::string& out)
{
    char text[kClassicNumberRoom];
    const char* const end = writeClassicFewDecimals(value, kFewDecimals, text);
    if (end == nullptr) {
        fmt::format_to(std::back_inserter(out), FMT_COMPILE("{}"), value);
        return;
    }
    out.append(text, static_cast<std::size_t>(end - text));
}

int classicAtoi(const std::string& text)
{
    // strtoll already saturates at the 64-bit ends; the int range is applied on top.
    return clampToInt(classicStrtoll(text.c_str(), nullptr));
}

double classicAtof(const std::string& text)
{
    return classicStrtod(text.c_str(), nullptr);
}

bool classicReadWholeInt64(const std::string& text, long long& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = classicStrtoll(begin, &end);
    const bool overflow = errno == ERANGE;
    // A NUL inside the text ends the read early, so the end must be the text's own end.
    return end != begin && end == begin + text.size() && !overflow;
}

bool classicReadWholeInt(const std::string& text, int& value)
{
    long long number = 0;
    const bool whole = classicReadWholeInt64(text, number);
    value = clampToInt(number);
    return whole && number <= INT_MAX && number >= INT_MIN;
}

bool classicReadWholeDouble(const std::string& text, double& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    value = classicStrtod(begin, &end);
    return end != begin && end == begin + text.size();
}

}  // namespace qnservice
