#pragma once
// The trade way of a holding that an operation type needs, and whether a holding's allowed ways admit the
// operation. Stateless; nothing throws.

#include "record/TradeEnums.h"

namespace qnservice {

class CSharesHodingHelper {
public:
    // Way 2 for the operation types 18 to 22, 24, 1043 and 1044; way 1 for the block trades 57 to 64, 1037,
    // 1038, 1103 and 1104 (59 among them, whether the host means a block-trade priced buy or a stock-option
    // exercise); KP_TRADE_WAY_NONE for every other type (the offline-IPO operations 1114 to 1117 among them). A command has
    // no operation type of its own: pass its parameter record's (COfflineIPOParam::m_nOperationType, "opt") or
    // its leg's m_nOperationType. An exchange pledged repo ("204001", "131810") has no operation of its own:
    // entered as a sell (19), it answers way 2.
    static EKpTradeWayType getWayByOpt(int operationType);

    // Bit 0 of `ways` admits way 1, bit 1 way 2. An operation without a way (KP_TRADE_WAY_NONE: the quoted-repo
    // operations 1032 to 1036, the agreed-repo ones 1045 to 1051, 1063 to 1077 and 1092 to 1096, the offline-IPO
    // ones 1114 to 1117 and every operation of neither list) answers false whatever `ways` holds: false then means
    // that no trade-way rule covers the operation, not a refusal. The library itself never calls it; a host gating
    // orders on it tests getWayByOpt(op) != KP_TRADE_WAY_NONE first.
    static bool canTrade(int operationType, int ways);
};

}  // namespace qnservice
