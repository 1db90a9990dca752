#pragma once
// Options of a command's operation-setting word (EKpLimitedPriceType). Stateless.

#include "record/TradeEnums.h"

namespace qnservice {

class COperationSettingHelper {
public:
    COperationSettingHelper& operator=(const COperationSettingHelper&) = default;
    COperationSettingHelper& operator=(COperationSettingHelper&&) = default;

    // Single-bit options: each test reads its bit, each setter sets it (true) or clears it (false) and leaves
    // every other bit of the word, those above bit 9 included, as it was.
    static bool isLimitedPrice(EKpLimitedPriceType word);
    static void setLimitedPrice(EKpLimitedPriceType& word, bool on);
    static bool isAllowFixParam(EKpLimitedPriceType word);
    static void setAllowFixParam(EKpLimitedPriceType& word, bool on);
    static bool isUsePriceLimitCalcPriceRange(EKpLimitedPriceType word);
    static void setUsePriceLimitCalcPriceRange(EKpLimitedPriceType& word, bool on);
    static bool isDisallowAutoRun(EKpLimitedPriceType word);
    static void setDisallowAutoRun(EKpLimitedPriceType& word, bool on);
    static bool isQuickUnlimited(EKpLimitedPriceType word);
    static void setQuickUnlimited(EKpLimitedPriceType& word, bool on);
    static bool isConditionalCommand(EKpLimitedPriceType word);
    static void setConditionalCommand(EKpLimitedPriceType& word, bool on);
    static bool isCancelTaskWithCancelCommand(EKpLimitedPriceType word);
    static void setCancelTaskWithCancelCommand(EKpLimitedPriceType& word, bool on);
    static bool isRoundTrading(EKpLimitedPriceType word);
    static void setRoundTrading(EKpLimitedPriceType& word, bool on);

    // The command mode, bits 5 and 6 of the word (0 to 3).
    static EKpCommandMode getCommandMode(EKpLimitedPriceType word);
    // Writes the low two bits of `mode` into bits 5 and 6; the other bits stay.
    static void setCommandMode(EKpLimitedPriceType& word, EKpCommandMode mode);
};

}  // namespace qnservice
