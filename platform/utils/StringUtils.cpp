#include "utils/StringUtils.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace utils {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Inserts "," every three digits left of position `end` (exclusive), stopping at the first non-digit.
void groupThousands(std::string& text, std::size_t end)
{
    std::size_t begin = 0;
    while (begin < end && (text[begin] < '0' || text[begin] > '9')) {
        ++begin;  // sign
    }
    for (std::size_t pos = end; pos > begin + 3; pos -= 3) {
        text.insert(pos - 3, 1, ',');
    }
}

}  // namespace

std::size_t split(std::vector<std::string>& parts, const std::string& text, const std::string& separator,
                  bool skipEmpty)
{
    parts.clear();
    if (text.empty()) {
        return 0;
    }
    if (separator.empty()) {
        parts.push_back(text);
        return 1;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        const std::size_t end = found == std::string::npos ? text.size() : found;
        if (!skipEmpty || end > start) {
            parts.emplace_back(text, start, end - start);
        }
        if (found == std::string::npos) {
            break;
        }
        start = found + separator.size();
    }
    return parts.size();
}

std::string trimmedSpace(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::size_t string_replace(std::string& text, char from, const std::string& to)
{
    return string_replace(text, std::string(1, from), to);
}

std::size_t string_replace(std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty()) {
        return 0;
    }
    std::size_t count = 0;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
        ++count;
    }
    return count;
}

std::string kpStockKey(const std::string& market, const std::string& code)
{
    std::string key;
    key.reserve(market.size() + 1 + code.size());
    key.append(market).append(1, '.').append(code);
    return key;
}

std::string formatDoubleNumber(double value, CFormatNumberFlags flags)
{
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    unsigned int decimals = flags.value() & FORMAT_DECIMALS_MASK;
    if (decimals > 20) {
        decimals = 20;
    }
    const bool percent = flags.test(FORMAT_PERCENT);
    const double shown = percent ? value * 100.0 : value;

    // Always the '.' point whatever locale the host has set: the texts are read back by classic-locale readers,
    // and the trimming and grouping below look for the '.'. The digits are those of printf in the "C" locale.
    char buffer[400];  // DBL_MAX has 309 integer digits
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, static_cast<int>(decimals));
    std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);

    if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);  // "-0.00"
    }
    std::size_t point = text.find('.');
    if (flags.test(FORMAT_TRIM_ZEROS) && point != std::string::npos) {
        std::size_t last = text.find_last_not_of('0');
        text.erase(last == point ? point : last + 1);
        point = text.find('.');
    }
    if (flags.test(FORMAT_THOUSANDS)) {
        groupThousands(text, point == std::string::npos ? text.size() : point);
    }
    if (percent) {
        text.push_back('%');
    }
    return text;
}

std::string formatIntNumber(long long value, int width, CFormatNumberFlags flags)
{
    std::string text = std::to_string(value);
    if (flags.test(FORMAT_THOUSANDS)) {
        groupThousands(text, text.size());
    }
    if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

}  // namespace utils
