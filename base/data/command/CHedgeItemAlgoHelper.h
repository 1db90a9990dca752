#pragma once
// Display names of the hedge-leg order algorithms.

#include <string>

#include "command/HedgeItemAlgo.h"

namespace qnservice {

class CHedgeItemAlgoHelper {
public:
    // UTF-8; "未知" for a value that is no algorithm.
    static std::string getHedgeItemAlgoName(EHedgeItemAlgo algo);
};

}  // namespace qnservice
