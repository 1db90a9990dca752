/*
 * Turns a hedge-leg order algorithm into its fixed Chinese display name through one switch,
 * without any state; a value that has no case gets the default text, so a new algorithm shows as
 * unknown until a case is added.
 */
#include "command/CHedgeItemAlgoHelper.h"

namespace qnservice {

std::string CHedgeItemAlgoHelper::getHedgeItemAlgoName(EHedgeItemAlgo algo)
{
    switch (algo) {
    case HEDGE_ITEM_ALGO_QUEUE:
        return "挂单价,不追单";
    case HEDGE_ITEM_ALGO_QUEUE_SUPER_TICK:
        return "挂单价超一档,不追单";
    case HEDGE_ITEM_ALGO_COUNTER:
        return "对手价,不追单";
    case HEDGE_ITEM_ALGO_COUNTER_CHASE_PARTIAL:
        return "对手价,部成追单";
    case HEDGE_ITEM_ALGO_COUNTER_NO_BOOK_SPLIT:
        return "对手价,不按照盘口拆单";
    case HEDGE_ITEM_ALGO_COUNTER_CHASE_AT_ONCE:
        return "对手价,立即追单";
    case HEDGE_ITEM_ALGO_COUNTER_CHASE_OPPORTUNE:
        return "对手价,伺机追单";
    case HEDGE_ITEM_ALGO_QUEUE_CHASE_AT_ONCE:
        return "挂单价,立即追单";
    default:
        return "未知";
    }
}

}  // namespace qnservice
