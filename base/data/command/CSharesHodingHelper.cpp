/*
 * Two literal lists of operation types decide the way, and canTrade turns that way into one bit
 * test, so a type added to a list changes both answers.
 */
#include "command/CSharesHodingHelper.h"

namespace qnservice {

EKpTradeWayType CSharesHodingHelper::getWayByOpt(int operationType)
{
    if ((operationType >= 18 && operationType <= 22) || operationType == 24 || operationType == 1043
        || operationType == 1044) {
        return KP_TRADE_WAY_2;
    }
    if ((operationType >= 57 && operationType <= 64) || operationType == 1037 || operationType == 1038
        || operationType == 1103 || operationType == 1104) {
        return KP_TRADE_WAY_1;
    }
    return KP_TRADE_WAY_NONE;
}

bool CSharesHodingHelper::canTrade(int operationType, int ways)
{
    // For type 19 the way is 2, so ways 1 gives false and ways 3 gives true.
    switch (getWayByOpt(operationType)) {
    case KP_TRADE_WAY_2: return (ways & 0x2) != 0;
    case KP_TRADE_WAY_1: return (ways & 0x1) != 0;
    default: return false;
    }
}

}  // namespace qnservice
