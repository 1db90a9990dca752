#pragma once
// Options of a command's operation-setting word (EKpLimitedPriceType). Stateless.

#include "record/TradeEnums.h"

namespace qnservice {

class COperationSettingHelper {
public:
    COperationSettingHelper& operator=(const COperationSettingHelper&) = default;
    COperationSettingHelper& operator=(COperationSettingHelper&&) = default;

    // The command mode, bits 5 and 6 of the word (0 to 3).
    static EKpCommandMode getCommandMode(EKpLimitedPriceType word);
    // Writes the low two bits of `mode` into bits 5 and 6; the other bits stay.
    static void setCommandMode(EKpLimitedPriceType& word, EKpCommandMode mode);
};

}  // namespace qnservice
