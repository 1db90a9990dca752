#include "record/OperationSettingHelper.h"

namespace qnservice {

namespace {
const unsigned kCommandModeShift = 5;
const unsigned kCommandModeBits = 3;
}  // namespace

EKpCommandMode COperationSettingHelper::getCommandMode(EKpLimitedPriceType word)
{
    return static_cast<EKpCommandMode>((static_cast<unsigned>(word) >> kCommandModeShift) & kCommandModeBits);
}

void COperationSettingHelper::setCommandMode(EKpLimitedPriceType& word, EKpCommandMode mode)
{
    const unsigned cleared = static_cast<unsigned>(word) & ~(kCommandModeBits << kCommandModeShift);
    const unsigned modeBits = (static_cast<unsigned>(mode) & kCommandModeBits) << kCommandModeShift;
    word = static_cast<EKpLimitedPriceType>(static_cast<int>(cleared | modeBits));
}

}  // namespace qnservice
