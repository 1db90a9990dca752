#pragma once
// The text an output text stream in its default format writes for a value: decimal digits for integers (a "-"
// in front of negative ones, no grouping), the text itself for a text. Keys and hash texts are built with it,
// so the same value always gives the same text.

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
