#pragma once
// The trader market name of a quote library's futures or option exchange. It holds no list of futures or
// products: a host reads those from the instrument centre (InstrumentHelper::getStockListFromNet loads them).

#include <string>

namespace tools {

class FutureList {
public:
    FutureList() = delete;

    // The trader market name of an exchange: the name the instrument rows of its list carry as ExchangeID.
    // Every exchange of the futures list trades under its own code, so the code comes back unchanged ("SOTC" and
    // "OF" too), as does a text the list does not hold.
    static std::string getTraderNameByOptionMarketName(const std::string& exchange);
};

}  // namespace tools
