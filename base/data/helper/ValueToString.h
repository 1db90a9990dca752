#pragma once
// The text an output text stream in its default format writes for a value under the classic locale: decimal
// digits for integers (a "-" in front of negative ones), the text itself for a text, "." as the decimal point.
// Keys and hash texts are built with it, so the stream never takes the process's global C++ locale: a host's
// std::locale::global with a grouping locale must not give the same value another key.
// A double gets the default format, six significant digits: 10.123456789 and 10.12349 both give "10.1235",
// 1234567.5 gives "1.23457e+06". Two different doubles can thus share one text and one key; the library builds
// its keys from ints and texts only. Key a double yourself in a fixed format wide enough for its values.

#include <locale>
#include <sstream>
#include <string>

namespace qnservice {

// The text of the value as the classic-locale stream writes it (see above).
template <class T>
std::string valueToString(const T& value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

}  // namespace qnservice
