#pragma once
// Text and number helpers, every one in namespace utils (utils::formatDoubleNumber, utils::CFormatNumberFlags).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace utils {

// textIs: whether the text equals the literal; textIsOneOf: equals one of the literals; textStartsWith (below):
// begins with the literal. The lengths are known at
// compile time, so each comparison is a few inline instructions instead of a call to the library's compare:
// market and product codes are compared several times per record.
template <std::size_t N>
inline bool textIs(const std::string& text, const char (&literal)[N])
{
    return text.size() == N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// Whether the text equals one of the literals, byte for byte (case matters).
template <std::size_t... N>
inline bool textIsOneOf(const std::string& text, const char (&... literals)[N])
{
    return (textIs(text, literals) || ...);
}

// Whether the text begins with the literal (a text equal to it included; an empty literal matches every text).
template <std::size_t N>
inline bool textStartsWith(const std::string& text, const char (&prefix)[N])
{
    return text.size() >= N - 1 && std::memcmp(text.data(), prefix, N - 1) == 0;
}

// Whether two texts are equal, inline for the short texts that records carry (market and instrument codes):
// up to 16 bytes are compared as two overlapping words each way, longer texts by memcmp.
inline bool sameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    const char* const x = a.data();
    const char* const y = b.data();
    if (n >= 8) {
        if (n > 16) {
            return std::memcmp(x, y, n) == 0;
        }
        std::uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::memcpy(&x0, x, 8);
        std::memcpy(&y0, y, 8);
        std::memcpy(&x1, x + n - 8, 8);
        std::memcpy(&y1, y + n - 8, 8);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    if (n >= 4) {
        std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        std::memcpy(&x0, x, 4);
        std::memcpy(&y0, y, 4);
        std::memcpy(&x1, x + n - 4, 4);
        std::memcpy(&y1, y + n - 4, 4);
        return ((x0 ^ y0) | (x1 ^ y1)) == 0;
    }
    // 0 to 3 bytes: the first, middle and last byte are all of them.
    return n == 0 || (x[0] == y[0] && x[n / 2] == y[n / 2] && x[n - 1] == y[n - 1]);
}

// Splits `text` at every occurrence of the whole `separator` into `parts` (cleared first) and returns the
// number of parts. Empty parts (adjacent separators, a separator at either end) are kept unless `skipEmpty`.
// An empty text gives no parts; an empty separator gives the whole text as the one part.
std::size_t split(std::vector<std::string>& parts, const std::string& text, const std::string& separator,
                  bool skipEmpty = false);

// The text without blanks, tabs, carriage returns, line feeds, vertical tabs and form feeds at either end.
std::string trimmedSpace(const std::string& text);

// Replace every occurrence in place, scanning left to right; replaced text is not scanned again. An empty
// `from` changes nothing. The result is the number of replacements.
std::size_t string_replace(std::string& text, char from, const std::string& to);
std::size_t string_replace(std::string& text, const std::string& from, const std::string& to);

// The text key of an instrument: market, ".", code (market codes never hold a ".").
std::string kpStockKey(const std::string& market, const std::string& code);

// Number-format flag word of formatDoubleNumber and formatIntNumber: the low 16 bits are the number of decimals,
// the bits above are options. DataHelper::formatNumberWithUnit reads the same bits with rules of its own (units,
// separators only in a text with a ".", zeros cut only from a plain number): see its comment.
enum EFormatNumberFlag : unsigned int {
    FORMAT_DECIMALS_MASK = 0xFFFFu,
    FORMAT_PERCENT = 0x10000u,     // value x 100 followed by "%"
    FORMAT_THOUSANDS = 0x20000u,   // "," between groups of three digits before the decimal point
    FORMAT_TRIM_ZEROS = 0x400000u, // trailing zeros of the fraction cut, and the "." too when nothing follows it
                                   // (3.0 at 2 decimals gives "3", 2.5 at 4 gives "2.5")
};

// A set of flags of enum E, made from a plain number or an enumerator.
template <typename E>
class CFlags {
public:
    constexpr CFlags(unsigned int value = 0) : m_value(value) {}
    constexpr CFlags(E flag) : m_value(static_cast<unsigned int>(flag)) {}
    // The flag word as a plain number.
    constexpr unsigned int value() const { return m_value; }
    // Whether any bit of `flag` is set in the word (for a one-bit flag: whether that flag is set).
    constexpr bool test(E flag) const { return (m_value & static_cast<unsigned int>(flag)) != 0; }
    constexpr CFlags operator|(CFlags other) const { return CFlags(m_value | other.m_value); }

private:
    unsigned int m_value;
};

using CFormatNumberFlags = CFlags<EFormatNumberFlag>;

// The value with the flag word's number of decimals (printf rounding, at most 20 decimals), e.g. flags 2 gives
// "1234.50", 0x10002 of 0.125 gives "12.50%", 0x20002 gives "1,234.50". NaN gives "nan", infinities "inf" and
// "-inf"; a value that rounds to zero is written without a minus sign. The decimal point is '.' whatever the
// process locale. DBL_MAX, the mark of an unset value, is not special here: it gives its whole 309-digit text
// (formatDoubleText of record/AccountDetailText.h gives "invalid"): test it first.
std::string formatDoubleNumber(double value, CFormatNumberFlags flags = CFormatNumberFlags(2));

// The integer in decimal, right-aligned with blanks to at least `width` characters; FORMAT_THOUSANDS groups
// the digits. Width 0 and no flags give the plain decimal text.
std::string formatIntNumber(long long value, int width = 0, CFormatNumberFlags flags = CFormatNumberFlags());

}  // namespace utils
