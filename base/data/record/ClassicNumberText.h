#pragma once
// Leading numbers of texts that the client's modules exchange. Those texts are always written in the "C"
// form, so they are read in the classic locale whatever the process locale is, and a number past the range
// saturates instead of wrapping or being undefined. The writers append numbers in that form to a text, without
// temporary texts: condition descriptions write several numbers per evaluation.

#include <cstddef>
#include <string>

namespace qnservice {

// atoi: blanks skipped, an optional sign, the leading decimal digits; 0 without any. Held to the int range.
int classicAtoi(const std::string& text);

// atof: the leading decimal (or hexadecimal, "inf", "nan") number; 0.0 without any. Past the double range it
// gives +-HUGE_VAL, below it (nearly) 0, as strtod does.
double classicAtof(const std::string& text);

// strtol and strtod of a whole text: `value` takes what they read (the integer held to the int range), and the
// result says whether the text was exactly one number (for the integer, one that fits an int).
// For all three readers: leading blanks are skipped (" 7" is whole), trailing ones are not ("7 " is not). On
// false `value` still holds the leading part read: 12 for "12abc", 7 for "7 ", 0 for "abc" or "".
bool classicReadWholeInt(const std::string& text, int& value);
// strtod of a whole text: `value` takes what it reads (+-HUGE_VAL past the range), and the result says whether the
// text was exactly one number. An overflow is not told apart: "1e400" answers true with inf, as "inf" does; test
// std::isinf(value) when the text must hold a finite number.
bool classicReadWholeDouble(const std::string& text, double& value);

// strtoll of a whole text: `value` takes what it reads (held to the 64-bit range), and the result says whether
// the text was exactly one number that fits 64 bits.
bool classicReadWholeInt64(const std::string& text, long long& value);

// The fixed text of printf's "%.<decimals>f" (the exact value rounded half to even, a "-" also on negative values
// that round to zero); "nan" or "-nan" for a NaN, "inf" or "-inf" for an infinity.
void appendClassicFixed(double value, unsigned decimals, std::string& out);

// The shortest text that reads back as the value, as fmt writes "{}": plain digits for magnitudes from 1e-4 to
// below 1e16, an exponent outside, "-0" for negative zero.
void appendClassicShortest(double value, std::string& out);

// The same texts written into a buffer of kClassicNumberRoom chars, for the usual values: they return the end of
// the text, or null (and write nothing) for the others. The fixed text for at most 15 decimals and magnitudes
// below 1e17; the shortest text for values that read back from a plain text of at most `maxDecimals` decimals
// (at most 4 are looked for) with magnitudes from 1e-4 to below 1e13, and for positive zero.
constexpr std::size_t kClassicNumberRoom = 48;
// Writes the appendClassicFixed text into `out` and returns its end; null, nothing written, for more than 15
// decimals or a magnitude not below 1e17 (NaN and infinities included).
char* writeClassicFixed(double value, unsigned decimals, char* out);
// Writes the appendClassicShortest text into `out` and returns its end when the value reads back from at most
// `maxDecimals` (at most 4) decimals, magnitude 1e-4 to below 1e13, or is positive zero; null, nothing written,
// otherwise.
char* writeClassicFewDecimals(double value, unsigned maxDecimals, char* out);

}  // namespace qnservice
