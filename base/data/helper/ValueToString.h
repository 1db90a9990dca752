#pragma once
// The text an output text stream in its default format writes for a value: decimal digits for integers (a "-"
// in front of negative ones), the text itself for a text. Keys and hash texts are built with it. The stream
// takes the process's global C++ locale: under the classic one (the default) there is no grouping, but after a
// host's std::locale::global with a grouping locale ("de_DE.utf8") 1234567 reads "1.234.567", and the same value
// gives another key than before.

#include <sstream>
#include <string>

namespace qnservice {

template <class T>
std::string valueToString(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

}  // namespace qnservice
