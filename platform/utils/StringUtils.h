#pragma once
// Text and number helpers.

#include <cstdint>
#include <string>
#include <vector>

namespace utils {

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

// Number-format flag word: the low 16 bits are the number of decimals, the bits above are options.
enum EFormatNumberFlag : unsigned int {
    FORMAT_DECIMALS_MASK = 0xFFFFu,
    FORMAT_PERCENT = 0x10000u,     // value x 100 followed by "%"
    FORMAT_THOUSANDS = 0x20000u,   // "," between groups of three digits before the decimal point
    FORMAT_TRIM_ZEROS = 0x400000u, // trailing zeros of the fraction cut, then a trailing "."
};

// A set of flags of enum E, made from a plain number or an enumerator.
template <typename E>
class CFlags {
public:
    constexpr CFlags(unsigned int value = 0) : m_value(value) {}
    constexpr CFlags(E flag) : m_value(static_cast<unsigned int>(flag)) {}
    constexpr unsigned int value() const { return m_value; }
    constexpr bool test(E flag) const { return (m_value & static_cast<unsigned int>(flag)) != 0; }
    constexpr CFlags operator|(CFlags other) const { return CFlags(m_value | other.m_value); }

private:
    unsigned int m_value;
};

using CFormatNumberFlags = CFlags<EFormatNumberFlag>;

// The value with the flag word's number of decimals (printf rounding, at most 20 decimals), e.g. flags 2 gives
// "1234.50", 0x10002 of 0.125 gives "12.50%", 0x20002 gives "1,234.50". NaN gives "nan", infinities "inf" and
// "-inf"; a value that rounds to zero is written without a minus sign. The decimal point is '.' whatever the
// process locale.
std::string formatDoubleNumber(double value, CFormatNumberFlags flags = CFormatNumberFlags(2));

// The integer in decimal, right-aligned with blanks to at least `width` characters; FORMAT_THOUSANDS groups
// the digits. Width 0 and no flags give the plain decimal text.
std::string formatIntNumber(long long value, int width = 0, CFormatNumberFlags flags = CFormatNumberFlags());

}  // namespace utils
