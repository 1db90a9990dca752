#include "record/ClassicNumberText.h"

#include <cerrno>
#include <climits>
#include <locale.h>
#include <stdlib.h>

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

}  // namespace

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
