#pragma once
// Names of the quote library's futures and option markets.

#include <string>

namespace tools {

class FutureList {
public:
    FutureList() = delete;

    // The trader market name of an exchange: the name the instrument rows of its list carry as ExchangeID.
    // Every exchange here trades under its own code, so the code comes back unchanged ("SOTC" and "OF" too).
    static std::string getTraderNameByOptionMarketName(const std::string& exchange);
};

}  // namespace tools
