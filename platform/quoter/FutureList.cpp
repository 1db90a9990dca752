#include "quoter/FutureList.h"

namespace tools {

std::string FutureList::getTraderNameByOptionMarketName(const std::string& exchange)
{
    return exchange;
}

}  // namespace tools
