#pragma once
// Whether an instrument is of any of several stock kinds of the base library, asked in the order given (the
// first hit ends the tests). Internal to the order helpers; not exported.

#include <initializer_list>
#include <string>

#include "tradercenter/BaseLibrary.h"

namespace qnservice {

inline bool isTypedStockOfAny(const std::string& market, const std::string& code, std::initializer_list<int> kinds)
{
    for (const int kind : kinds) {
        if (isTypedStock(kind, market, code, std::string())) {
            return true;
        }
    }
    return false;
}

}  // namespace qnservice
