#pragma once
// Display names of the hedge-leg order algorithms.
//
// CHedgeItemAlgoParam (command/HedgeItemAlgo.h) has no field of its own in a command or a leg: no record holds
// it and no helper looks for it. The host keeps it where it chooses (its text, or its four keys written with
// appendElements into a document of its own) and applies it to a leg with fillOrderParam.

#include <string>

#include "command/HedgeItemAlgo.h"

namespace qnservice {

class CHedgeItemAlgoHelper {
public:
    // UTF-8, for 1 to 8; "未知" for HEDGE_ITEM_ALGO_NONE (0) and every other value.
    static std::string getHedgeItemAlgoName(EHedgeItemAlgo algo);
};

}  // namespace qnservice
