#pragma once
// Leading numbers of texts that the client's modules exchange. Those texts are always written in the "C"
// form, so they are read in the classic locale whatever the process locale is, and a number past the range
// saturates instead of wrapping or being undefined.

#include <string>

namespace qnservice {

// atoi: blanks skipped, an optional sign, the leading decimal digits; 0 without any. Held to the int range.
int classicAtoi(const std::string& text);

// atof: the leading decimal (or hexadecimal, "inf", "nan") number; 0.0 without any. Past the double range it
// gives +-HUGE_VAL, below it (nearly) 0, as strtod does.
double classicAtof(const std::string& text);

// strtol and strtod of a whole text: `value` takes what they read (the integer held to the int range), and the
// result says whether the text was exactly one number (for the integer, one that fits an int).
bool classicReadWholeInt(const std::string& text, int& value);
bool classicReadWholeDouble(const std::string& text, double& value);

// strtoll of a whole text: `value` takes what it reads (held to the 64-bit range), and the result says whether
// the text was exactly one number that fits 64 bits.
bool classicReadWholeInt64(const std::string& text, long long& value);

}  // namespace qnservice
