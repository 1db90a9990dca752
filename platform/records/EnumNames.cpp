#include "tessor/TypeManager.h"

namespace qnservice {

// Display names of enum items.
void registerEnumNames(TypeManager& m)
{
    static const struct {
        int value;
        const char* text;
    } brokerTypes[] = {
        {1, "期货"}, {2, "股票"}, {3, "信用"}, {4, "黄金"}, {5, "期货期权"}, {6, "股票期权"},
        {7, "沪港通"}, {8, "港股通"}, {10, "新三板"}, {11, "深港通"}, {1001, "外盘期货"}, {1002, "外盘股票"},
    };
    for (const auto& item : brokerTypes) m.registerEnumItem("qnservice::EKPBrokerType", item.value, item.text);
}

}  // namespace qnservice
