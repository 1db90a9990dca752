/*
 * Answers questions about conditional commands from a packed 64-bit condition word and a status
 * number. The word holds stop-loss and stop-profit bits at the bottom and a six-bit condition type
 * higher up. Overloads taking a document decode its condition record, pull out the word and hand
 * it to the overload that tests the word, so each bit rule lives in one place. Overloads taking a
 * command look at the command's own setting or document first.
 */
#include "command/CConditionalCommandHelper2.h"

#include <string>

#include "calc/COrderCommandHelper.h"
#include "command/OtherParamFields.h"
#include "record/OperationSettingHelper.h"

namespace qnservice {

namespace {
// Three separate bits, 0, 5 and 6, and any one of them is enough: 0x20 counts as stop loss, 0x10
// does not.
const int64_t kStopLossBits = 0x61;
const int64_t kStopProfitBit = 0x2;
// The type sits in bits 14 to 19 of the word. The mask of 63 is unshifted, so readers shift first
// and mask afterwards.
const unsigned kCondTypeShift = 14;
const int64_t kCondTypeBits = 63;

const std::string& condParamKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_CMD_COND_PARAM);
    return key;
}

const std::string& condStatusKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_CONDITION_STATUS);
    return key;
}

// The condition-type word of the document's condition record; false when it cannot be read.
bool readCondWord(const bson::BSONObj& params, int64_t& word)
{
    // Decoded into a local, so the caller's word changes only on success.
    CCommandConditionParam param;
    if (!CConditionalCommandHelper2::parseCommandConditionParam(params, param)) {
        return false;
    }
    word = param.m_nCondType;
    return true;
}

bool isConditionalWord(int operationSetting)
{
    return COperationSettingHelper::isConditionalCommand(static_cast<EKpLimitedPriceType>(operationSetting));
}
}  // namespace

bool CConditionalCommandHelper2::isConditionalCommand(const boost::shared_ptr<COrderCommand>& command)
{
    // An empty pointer answers false before the setting is read.
    return command && isConditionalWord(command->m_nOperationSetting);
}

bool CConditionalCommandHelper2::isStopLoss(const int64_t& word) { return (word & kStopLossBits) != 0; }

bool CConditionalCommandHelper2::isStopLoss(const bson::BSONObj& params)
{
    int64_t word = 0;
    // A record that cannot be read answers false, so false does not prove that a record exists
    // without these bits.
    return readCondWord(params, word) && isStopLoss(word);
}

bool CConditionalCommandHelper2::isStopProfit(const int64_t& word) { return (word & kStopProfitBit) != 0; }

bool CConditionalCommandHelper2::isStopProfit(const bson::BSONObj& params)
{
    int64_t word = 0;
    return readCondWord(params, word) && isStopProfit(word);
}

bool CConditionalCommandHelper2::isStopLossProfit(const int64_t& word)
{
    return isStopLoss(word) || isStopProfit(word);
}

bool CConditionalCommandHelper2::isStopLossProfit(const bson::BSONObj& params)
{
    int64_t word = 0;
    return readCondWord(params, word) && isStopLossProfit(word);
}

bool CConditionalCommandHelper2::isStopLossProfit(const boost::shared_ptr<COrderCommand>& command)
{
    // The operation setting is tested first: a command not marked conditional answers false even
    // if its document still holds a condition record with stop bits. This also keeps an empty
    // pointer from being dereferenced.
    return isConditionalCommand(command) && isStopLossProfit(command->m_params);
}

bool CConditionalCommandHelper2::isModelCond(const int64_t& word)
{
    return getCmdCondType(word) == CMD_COND_TYPE_MODEL;
}

bool CConditionalCommandHelper2::isModelCond(const bson::BSONObj& params)
{
    int64_t word = 0;
    return readCondWord(params, word) && isModelCond(word);
}

bool CConditionalCommandHelper2::isModelCond(const CCommandConditionParam& param)
{
    return isModelCond(param.m_nCondType);
}

ECommandConditionType CConditionalCommandHelper2::getCmdCondType(const int64_t& word)
{
    // Masking after the shift removes the higher bits, including copies of the sign bit from a
    // negative word. For 0x8001 the shift gives 2, and the mask keeps 2.
    return static_cast<ECommandConditionType>(static_cast<int>((word >> kCondTypeShift) & kCondTypeBits));
}

ECommandConditionType CConditionalCommandHelper2::getCmdCondType(const bson::BSONObj& params)
{
    CCommandConditionParam param;
    // The result is ignored on purpose of the fallback: when nothing can be read, the type comes
    // from the condition word of a default-constructed record.
    parseCommandConditionParam(params, param);
    return getCmdCondType(param.m_nCondType);
}

void CConditionalCommandHelper2::setCmdCondType(int64_t& word, ECommandConditionType type)
{
    // Shifted as unsigned: the top bits of the word must not go through a signed overflow.
    const uint64_t mask = static_cast<uint64_t>(kCondTypeBits) << kCondTypeShift;
    // A type above 63 loses its high bits here instead of spilling into the rest of the word, so
    // 65 would be stored as 1.
    const uint64_t bits = (static_cast<uint64_t>(static_cast<int64_t>(type)) & kCondTypeBits) << kCondTypeShift;
    // Clears the old type before adding the new one, leaving all other bits alone. Setting type 3
    // in 0x4001 clears 0xFC000, which leaves 0x1, then adds 0xC000 and gives 0xC001.
    word = static_cast<int64_t>((static_cast<uint64_t>(word) & ~mask) | bits);
}

bool CConditionalCommandHelper2::isSubmited(ECommandConditionStatus status)
{
    // Only the listed values answer false. A value not listed counts as submitted, so a new status
    // that should not must be added here.
    switch (static_cast<int>(status)) {
    case -1:
    case 100:
    case 400:
    case 401:
    case 500:
    case 501:
    case 600:
        return false;
    default:
        return true;
    }
}

bool CConditionalCommandHelper2::canModelCondPatch(const CCommandConditionParam& param)
{
    if (!isModelCond(param)) {
        return false;
    }
    // These are the values isSubmited rejects, without -1 and 100. Here an unlisted status answers
    // false, the opposite default.
    switch (param.m_nStatus) {
    case 400:
    case 401:
    case 500:
    case 501:
    case 600:
        return true;
    default:
        return false;
    }
}

bool CConditionalCommandHelper2::fillCommandConditionParam(bson::BSONObj& params, const CCommandConditionParam& param)
{
    return fillOtherParam(params, condParamKey().c_str(), param);
}

bool CConditionalCommandHelper2::parseCommandConditionParam(const bson::BSONObj& params, CCommandConditionParam& param)
{
    return parserBsonParam(params, condParamKey(), param);
}

ECommandConditionStatus CConditionalCommandHelper2::getCmdCondStatus(const boost::shared_ptr<COrderCommand>& command,
                                                                     const CCommandConditionParam* param)
{
    if (!command) {
        return CMD_COND_STATUS_NONE;
    }
    int status = 0;
    // The separate status field wins over both records, even when the caller passes one; the
    // sources below are used only if this field cannot be read.
    if (parserBsonParam(command->m_params, condStatusKey(), status)) {
        return static_cast<ECommandConditionStatus>(status);
    }
    // A record supplied by the caller saves decoding the stored one, and its status is returned
    // even if the stored record differs.
    if (param != nullptr) {
        return static_cast<ECommandConditionStatus>(param->m_nStatus);
    }
    CCommandConditionParam stored;
    if (parseCommandConditionParam(command->m_params, stored)) {
        return static_cast<ECommandConditionStatus>(stored.m_nStatus);
    }
    return CMD_COND_STATUS_NONE;
}

}  // namespace qnservice
