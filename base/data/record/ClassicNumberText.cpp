#include "record/ClassicNumberText.h"

#include <climits>
#include <locale.h>
#include <stdlib.h>

namespace qnservice {

namespace {

locale_t classicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

int classicAtoi(const std::string& text)
{
    // strtoll already saturates at the 64-bit ends; the int range is applied on top.
    const long long value = strtoll_l(text.c_str(), nullptr, 10, classicLocale());
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

double classicAtof(const std::string& text)
{
    return strtod_l(text.c_str(), nullptr, classicLocale());
}

}  // namespace qnservice
