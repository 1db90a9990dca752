#pragma once
// Conversions the record translator uses between the text forms of version 1 and the numeric forms of
// version 2. Internal to the library (not installed): the translator, the futures-option code reader and the
// order-id reader share them, and so do their tests.

#include <string>

#include "utils/StockTypeCenter.h"

namespace qnservice {

// Seconds since the epoch of a version-1 date text and time text, read as China time (UTC+8). Hyphens, blanks
// and colons are removed from the time; the date is read as it stands, so only an eight-digit date reads whole
// (a "2024-01-05" reads as the year alone). Both are read as their leading decimal number.
long long dateTimeTextToSeconds(const std::string& date, std::string time);

// The exchange code of a version-2 market; empty for a market without one.
std::string marketIdToExchangeCode(const MarketEnum& market);

// The leading decimal number of a text, as atoi reads it, held to the int range instead of overflowing.
int leadingNumber(const std::string& text);

}  // namespace qnservice
