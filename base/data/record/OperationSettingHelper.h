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
    // Sets (true) or clears (false) the limited-price bit 0x1; the other bits stay.
    static void setLimitedPrice(EKpLimitedPriceType& word, bool on);
    // Whether the allow-fixed-parameters bit 0x2 is set.
    static bool isAllowFixParam(EKpLimitedPriceType word);
    // Sets (true) or clears (false) the allow-fixed-parameters bit 0x2; the other bits stay.
    static void setAllowFixParam(EKpLimitedPriceType& word, bool on);
    // Whether bit 0x4 is set: the price range is computed from the price limits.
    static bool isUsePriceLimitCalcPriceRange(EKpLimitedPriceType word);
    // Sets (true) or clears (false) bit 0x4, price range from the price limits; the other bits stay.
    static void setUsePriceLimitCalcPriceRange(EKpLimitedPriceType& word, bool on);
    // Whether the disallow-auto-run bit 0x8 is set.
    static bool isDisallowAutoRun(EKpLimitedPriceType word);
    // Sets (true) or clears (false) the disallow-auto-run bit 0x8; the other bits stay.
    static void setDisallowAutoRun(EKpLimitedPriceType& word, bool on);
    // Whether the quick-unlimited bit 0x10 is set.
    static bool isQuickUnlimited(EKpLimitedPriceType word);
    // Sets (true) or clears (false) the quick-unlimited bit 0x10; the other bits stay.
    static void setQuickUnlimited(EKpLimitedPriceType& word, bool on);
    // Whether the conditional-command bit 0x80 is set.
    static bool isConditionalCommand(EKpLimitedPriceType word);
    // Sets (true) or clears (false) the conditional-command bit 0x80; the other bits stay.
    static void setConditionalCommand(EKpLimitedPriceType& word, bool on);
    // Whether bit 0x100 is set: cancelling the command cancels its task too.
    static bool isCancelTaskWithCancelCommand(EKpLimitedPriceType word);
    // Sets (true) or clears (false) bit 0x100, cancel the task with the command; the other bits stay.
    static void setCancelTaskWithCancelCommand(EKpLimitedPriceType& word, bool on);
    // Whether the round-trading bit 0x200 is set.
    static bool isRoundTrading(EKpLimitedPriceType word);
    // Sets (true) or clears (false) the round-trading bit 0x200; the other bits stay.
    static void setRoundTrading(EKpLimitedPriceType& word, bool on);

    // The command mode, bits 5 and 6 of the word (0 to 3).
    static EKpCommandMode getCommandMode(EKpLimitedPriceType word);
    // Writes the low two bits of `mode` into bits 5 and 6; the other bits stay.
    static void setCommandMode(EKpLimitedPriceType& word, EKpCommandMode mode);
};

}  // namespace qnservice
