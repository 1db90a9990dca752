#pragma once
// Rows of the quote server's k-line (bar) tables.

#include <cstdint>
#include <limits>

namespace quoter {

// Time tags of quote-server requests.
struct TimeSeq {
    // Asks for the latest data the server has, whatever its time.
    static constexpr int64_t TIME_LASTED = std::numeric_limits<int64_t>::max();
};

// One bar: its four prices in the server's column order (open, high, low, close), volume and amount.
struct KLineData {
    double m_dOpen = 0.0;
    double m_dHigh = 0.0;
    double m_dLow = 0.0;
    double m_dClose = 0.0;
    int64_t m_nVolume = 0;
    double m_dAmount = 0.0;
};

}  // namespace quoter
