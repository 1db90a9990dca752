/*
 * Packs hedge kinds into the flag word of hedge parameters, builds ready-made price conditions,
 * and reads and writes the hedge extension fields of BSON documents. The kind of a command is
 * found in two steps: its parameter record is read from the command's document, then the kind is
 * cut out of the record's flag word. The parameter and status writers share one rebuild wrapper
 * that turns an exception into a DEBUG line and false, and their readers do the same with their
 * own try blocks. The group fields go through the generic parameter codec instead. Nothing is kept
 * between calls except the cached key texts.
 */
#include "command/CondHedgeHelper.h"

#include <cfloat>
#include <cstdint>
#include <string>

#include "calc/COrderCommandHelper.h"
#include "command/CExpressionHelper.h"
#include "command/OtherParamFields.h"
#include "helper/BsonFieldHelpers.h"
#include "record/BsonGlue.h"
#include "records/CommandRecords.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const int kUnset = 2147483647;
// Bits 0 and 1 lie below the hedge type, which starts at bit 2, so changing the type never
// disturbs these two marks.
const int kAlwaysTrueBit = 0x1;
const int kNeverTrueBit = 0x2;
const unsigned kTypeShift = 2;
const uint32_t kTypeBits = 0xFF;
const unsigned kGroupTypeShift = 15;
const uint32_t kGroupTypeBits = 0x7;

// Replaces the bits of `mask << shift` in the word by the low bits of `value`; shifted as unsigned so that no
// value reaches a signed overflow.
void setBits(int& word, unsigned shift, uint32_t mask, int value)
{
    // The value is masked before it is shifted, so an oversized one cannot spill into neighbouring
    // fields: type 256 is stored as 0. Writing type 5 at shift 2 into word 0x1 clears bits 2 to 9
    // and gives 0x15, with bit 0 kept.
    const uint32_t cleared = static_cast<uint32_t>(word) & ~(mask << shift);
    word = static_cast<int>(cleared | ((static_cast<uint32_t>(value) & mask) << shift));
}

int getBits(int word, unsigned shift, uint32_t mask)
{
    return static_cast<int>((static_cast<uint32_t>(word) >> shift) & mask);
}

// The key text of a field, built once per field on first use (thread-safe).
template <ECommandFieldData Field>
const std::string& fieldKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(Field);
    return key;
}

// The rebuild of an extension-field writer with an element of its own; the document changes only on success.
template <class Append>
bool writeField(bson::BSONObj& document, const std::string& key, const char* failure, Append append)
{
    // The append callback runs inside the rebuild, so an exception thrown while a record is being
    // serialised also ends here and reaches the caller as false.
    try {
        rebuildBsonWithField(document, key, [&](bson::BSONObjBuilder& builder) { append(builder, key); });
        return true;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "%s", failure);
    }
    return false;
}

}  // namespace

namespace cond_hedge {

ECMHedgeType getCondHedgeType(int flags)
{
    // The number is not checked against the named types; a stored 200 comes out as 200, and
    // callers must be ready for unnamed values.
    return static_cast<ECMHedgeType>(getBits(flags, kTypeShift, kTypeBits));
}

ECMHedgeType getCondHedgeType(const boost::shared_ptr<COrderCommand>& command)
{
    // A null command and unreadable parameters both answer multi-leg, so a caller cannot tell them
    // from a command that really has type 0.
    if (!command) {
        return CM_HEDGE_TYPE_MULTI_LEG;
    }
    CCondHedgeParam param;
    if (!CCondHedgeHelper::getCondHedgeParam(command->m_params, param)) {
        return CM_HEDGE_TYPE_MULTI_LEG;
    }
    return getCondHedgeType(param.m_nFlags);
}

void setCondHedgeType(int& flags, ECMHedgeType type) { setBits(flags, kTypeShift, kTypeBits, type); }

std::string getCondHedgeTypeName(ECMHedgeType type)
{
    switch (type) {
    case CM_HEDGE_TYPE_BASKET: return "篮子交易";
    case CM_HEDGE_TYPE_TABLE_STRATEGY: return "表格策略";
    case CM_HEDGE_TYPE_OPTION_STRATEGY: return "期权策略";
    case CM_HEDGE_TYPE_PROPORTIONAL_CLOSE: return "比例平仓";
    case CM_HEDGE_TYPE_ARBITRAGE: return "套利策略";
    default: return "多腿套利";
    }
}

ECMHedgeGroupType getCondHedgeGroupType(int flags)
{
    return static_cast<ECMHedgeGroupType>(getBits(flags, kGroupTypeShift, kGroupTypeBits));
}

void setCondHedgeGroupType(int& flags, ECMHedgeGroupType groupType)
{
    // Group type 5 sets bits 15 and 17 (0x28000); a value above 7 loses its higher bits, so 9 is
    // stored as 1.
    setBits(flags, kGroupTypeShift, kGroupTypeBits, groupType);
}

CCondHedgeParam genCondParam(const std::string& market, const std::string& code, ECommandConditionOperator op,
                             double value)
{
    CCondHedgeParam param;
    param.m_nMode = 0;
    // The expression must exist before the token is pushed below. Each call makes its own, so
    // adding tokens to one condition later does not change another.
    param.m_expression.reset(new CCommandConditionExpression);
    param.m_nOperator = op;
    param.m_dTolerance = DBL_MAX;
    param.m_dValue = value;
    // The unset number is also the largest int, so the round formula (volume - 1) / n + 1 yields
    // one round: for volume 500, 499 / 2147483647 + 1 is 1.
    param.m_nNumPerRound = kUnset;
    param.m_dSecondValue = 0.0;
    param.m_expression->m_tokens.push_back(
        CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, market.c_str(), code.c_str()));
    return param;
}

CCondHedgeParam genCertainlyCondParam(const std::string& market, const std::string& code,
                                      ECommandConditionOperator op, double value)
{
    CCondHedgeParam param = genCondParam(market, code, op, value);
    // The bit is added to a complete comparison, so operator, value and price token stay filled in
    // beside the mark.
    param.m_nFlags |= kAlwaysTrueBit;
    return param;
}

CCondHedgeParam genImposibleCondParam(const std::string& market, const std::string& code,
                                      ECommandConditionOperator op, double value)
{
    CCondHedgeParam param = genCondParam(market, code, op, value);
    param.m_nFlags |= kNeverTrueBit;
    return param;
}

ECommandConditionOperator getReverseOperator(ECommandConditionOperator op)
{
    // This mirrors the comparison and does not negate it: a > b becomes b < a, not a <= b.
    // Applying it twice gives back each of the four operators.
    switch (op) {
    case CMD_COND_OP_GREATER: return CMD_COND_OP_LESS;
    case CMD_COND_OP_GREATER_EQUAL: return CMD_COND_OP_LESS_EQUAL;
    case CMD_COND_OP_LESS: return CMD_COND_OP_GREATER;
    case CMD_COND_OP_LESS_EQUAL: return CMD_COND_OP_GREATER_EQUAL;
    default: return CMD_COND_OP_INVALID;
    }
}

}  // namespace cond_hedge

bool CCondHedgeHelper::isCondHedgeType(EKpHedgeType hedgeType)
{
    switch (static_cast<int>(hedgeType)) {
    case 2:
    case 3:
    case 6:
    case 7: return true;
    default: return false;
    }
}

bool CCondHedgeHelper::setCondHedgeParam(bson::BSONObj& document, const CCondHedgeParam& param)
{
    return writeField(document, fieldKey<ECFD_COND_HEDGE_PARAM>(), "setCondHedgeParam failure.",
                      [&](bson::BSONObjBuilder& builder, const std::string& key) {
                          // The sub-builder writes into the parent's buffer, so it has to be
                          // closed with done() before the parent goes on.
                          bson::BSONObjBuilder sub(builder.subobjStart(key));
                          param.appendElements_v2(sub);
                          sub.done();
                      });
}

bool CCondHedgeHelper::getCondHedgeParam(const bson::BSONObj& document, CCondHedgeParam& param)
{
    try {
        const bson::BSONElement element = getBsonFieldDotted(document, fieldKey<ECFD_COND_HEDGE_PARAM>());
        // An absent field is an ordinary answer and leaves no log line; only an exception does.
        if (element.eoo()) {
            return false;
        }
        COtherParamCodec<CCondHedgeParam>::read(element, param);
        return true;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "getCondHedgeParam failure.");
    }
    return false;
}

bool CCondHedgeHelper::setCondHedgeStatus(bson::BSONObj& document, cond_hedge::ECMHedgeStatus status)
{
    return writeField(document, fieldKey<ECFD_COND_HEDGE_STATUS>(), "setCondHedgeStatus failure.",
                      [&](bson::BSONObjBuilder& builder, const std::string& key) {
                          COtherParamCodec<int>::append(builder, key.c_str(), status);
                      });
}

bool CCondHedgeHelper::getCondHedgeStatus(const bson::BSONObj& document, cond_hedge::ECMHedgeStatus& status)
{
    // Set before anything can fail, so that each false return leaves -1 and not the caller's
    // earlier value.
    status = cond_hedge::CM_HEDGE_STATUS_NONE;
    try {
        const bson::BSONElement element = getBsonFieldDotted(document, fieldKey<ECFD_COND_HEDGE_STATUS>());
        if (element.eoo()) {
            return false;
        }
        int value = 0;
        COtherParamCodec<int>::read(element, value);
        // Assigned only after the read has succeeded; an exception in the codec therefore leaves
        // the -1 from above in place.
        status = static_cast<cond_hedge::ECMHedgeStatus>(value);
        return true;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "getCondHedgeStatus failure.");
    }
    return false;
}

bool CCondHedgeHelper::setGroupActiveKeys(bson::BSONObj& document, const std::map<int, std::string>& keys)
{
    return fillOtherParam(document, fieldKey<ECFD_HEDGE_ACTIVE_LEGS>().c_str(), keys);
}

bool CCondHedgeHelper::getGroupActiveKeys(const bson::BSONObj& document, std::map<int, std::string>& keys)
{
    // Entries are added to what the map already holds, so a caller who wants only the document's
    // groups must pass an empty map.
    return parserBsonParam(document, fieldKey<ECFD_HEDGE_ACTIVE_LEGS>(), keys);
}

bool CCondHedgeHelper::setGroupNumPerRound(bson::BSONObj& document, const std::map<int, int>& numbers)
{
    return fillOtherParam(document, fieldKey<ECFD_HEDGE_ROUND_HOLDINGS>().c_str(), numbers);
}

bool CCondHedgeHelper::getGroupNumPerRound(const bson::BSONObj& document, std::map<int, int>& numbers)
{
    return parserBsonParam(document, fieldKey<ECFD_HEDGE_ROUND_HOLDINGS>(), numbers);
}

bool CCondHedgeHelper::setGroupIdAndCount(bson::BSONObj& document, int groupId, int groupCount)
{
    // Both results are taken into locals first, because joining the calls directly with && would
    // skip the count whenever the id failed. On false, one of the two fields may still have been
    // written.
    const bool idWritten = fillOtherParam(document, fieldKey<ECFD_GROUP_ID>().c_str(), groupId);
    const bool countWritten = fillOtherParam(document, fieldKey<ECFD_GROUP_COUNT>().c_str(), groupCount);
    return idWritten && countWritten;
}

bool CCondHedgeHelper::getGroupIdAndCount(const bson::BSONObj& document, int& groupId, int& groupCount)
{
    // Read separately for the same reason, so false can come with one variable filled and the
    // other untouched; use the pair only on true.
    const bool idRead = parserBsonParam(document, fieldKey<ECFD_GROUP_ID>(), groupId);
    const bool countRead = parserBsonParam(document, fieldKey<ECFD_GROUP_COUNT>(), groupCount);
    return idRead && countRead;
}

}  // namespace qnservice
