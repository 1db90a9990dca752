/*
 * Turns condition operators and exchange statuses into display text. Operators come from a fixed
 * table, while statuses try three fixed names first and then fall back to the type manager.
 */
#include "command/CCmdCondEnumsDataHelper.h"

#include "tessor/TypeManager.h"

namespace qnservice {

namespace {

// The condition screen asks the type manager for the names of the first trader type.
constexpr int kConditionTraderTypeMask = 1;

}  // namespace

const char* CCmdCondEnumsDataHelper::operatorSymbol(int op)
{
    // The position in this table is the operator's numeric value, so 2 gives ">" and 13 gives ")";
    // inserting an entry in the middle would shift every later symbol.
    static const char* const kSymbols[] = {"invalid", "==", ">", ">=", "<", "<=", "+",
                                           "-",       "*",  "/", "&&", "||", "(", ")"};
    // The index is a raw int, so both ends are checked before the table is read.
    if (op < 0 || op >= static_cast<int>(sizeof kSymbols / sizeof kSymbols[0])) {
        return "unknown";
    }
    return kSymbols[op];
}

std::string CCmdCondEnumsDataHelper::commandConditionOpToString(ECommandConditionOperator op)
{
    return operatorSymbol(op);
}

std::string CCmdCondEnumsDataHelper::exchangeStatusToString(EExchangeStatus status)
{
    switch (status) {
    case EXCHANGE_STATUS_CONTINUOUS: return "连续交易";
    case EXCHANGE_STATUS_OPEN_AUCTION: return "开盘集合竞价";
    case EXCHANGE_STATUS_CLOSE_AUCTION: return "收盘集合竞价";
    default: break;
    }
    return TypeManager::instance()->getEnumItemName("qnservice::EExchangeStatus", status, kConditionTraderTypeMask);
}

}  // namespace qnservice
