#pragma once
// The text an output text stream in its default format writes for a value under the classic locale: decimal
// digits for integers (a "-" in front of negative ones), the text itself for a text, "." as the decimal point.
// Keys and hash texts are built with it, so the stream never takes the process's global C++ locale: a host's
// std::locale::global with a grouping locale must not give the same value another key.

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
