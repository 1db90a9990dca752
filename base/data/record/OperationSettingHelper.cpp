/*
 * Packs yes/no options and a two-bit command mode into one integer word and reads them back. The
 * option accessors are generated by a macro and end in testBit and putBit, while the mode
 * accessors shift and mask bits 5 and 6 themselves. Nothing is stored here: the setters rewrite
 * the caller's word in place.
 */
#include "record/OperationSettingHelper.h"

namespace qnservice {

namespace {
// Mask 3 shifted by 5 covers 0x60, the gap between the option bits 0x10 and 0x80, so no option
// shares a bit with the mode.
const unsigned kCommandModeShift = 5;
const unsigned kCommandModeBits = 3;

bool testBit(EKpLimitedPriceType word, EKpLimitedPriceType bit)
{
    return (static_cast<unsigned>(word) & static_cast<unsigned>(bit)) != 0;
}

void putBit(EKpLimitedPriceType& word, EKpLimitedPriceType bit, bool on)
{
    unsigned value = static_cast<unsigned>(word);
    value = on ? (value | static_cast<unsigned>(bit)) : (value & ~static_cast<unsigned>(bit));
    word = static_cast<EKpLimitedPriceType>(static_cast<int>(value));
}
}  // namespace

// Expands to the is/set pair of one option, so a new option needs both declarations in the class
// and one line below.
#define VARNEL_OPERATION_SETTING_BIT(Name, Bit)                                          \
    bool COperationSettingHelper::is##Name(EKpLimitedPriceType word) { return testBit(word, Bit); } \
    void COperationSettingHelper::set##Name(EKpLimitedPriceType& word, bool on) { putBit(word, Bit, on); }

VARNEL_OPERATION_SETTING_BIT(LimitedPrice, OPERATION_SETTING_LIMITED_PRICE)
VARNEL_OPERATION_SETTING_BIT(AllowFixParam, OPERATION_SETTING_ALLOW_FIX_PARAM)
VARNEL_OPERATION_SETTING_BIT(UsePriceLimitCalcPriceRange, OPERATION_SETTING_PRICE_RANGE_FROM_LIMITS)
VARNEL_OPERATION_SETTING_BIT(DisallowAutoRun, OPERATION_SETTING_DISALLOW_AUTO_RUN)
VARNEL_OPERATION_SETTING_BIT(QuickUnlimited, OPERATION_SETTING_QUICK_UNLIMITED)
VARNEL_OPERATION_SETTING_BIT(ConditionalCommand, OPERATION_SETTING_CONDITIONAL_COMMAND)
VARNEL_OPERATION_SETTING_BIT(CancelTaskWithCancelCommand, OPERATION_SETTING_CANCEL_TASK_WITH_COMMAND)
VARNEL_OPERATION_SETTING_BIT(RoundTrading, OPERATION_SETTING_ROUND_TRADING)

#undef VARNEL_OPERATION_SETTING_BIT

EKpCommandMode COperationSettingHelper::getCommandMode(EKpLimitedPriceType word)
{
    return static_cast<EKpCommandMode>((static_cast<unsigned>(word) >> kCommandModeShift) & kCommandModeBits);
}

void COperationSettingHelper::setCommandMode(EKpLimitedPriceType& word, EKpCommandMode mode)
{
    // The old mode is cleared first, or the two would merge: on word 0x61, mode 2 leaves 0x01,
    // adds 0x40 and gives 0x41, where a plain OR would keep mode 3.
    const unsigned cleared = static_cast<unsigned>(word) & ~(kCommandModeBits << kCommandModeShift);
    const unsigned modeBits = (static_cast<unsigned>(mode) & kCommandModeBits) << kCommandModeShift;
    word = static_cast<EKpLimitedPriceType>(static_cast<int>(cleared | modeBits));
}

}  // namespace qnservice
