#pragma once
// The condition of a conditional command: the condition-type word of its CCommandConditionParam, the record
// itself (extension field "cmdCondParam" of the command's parameter document, COrderCommand::m_params) and the
// condition status (field fk_2036 of the same document). The record holds no expression: a conditional-hedge
// command's condition is in its hedge parameters (fk_2006, CCondHedgeParam::m_expression with m_nOperator and
// m_dValue, see CondHedgeHelper.h), a renewal's in CFutureHedgeParam::m_condExpression of m_hedgeParams.
// Stateless; nothing throws.

#include <cstdint>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "command/CommandConditionEnums.h"
#include "records/CommandConditionRecords.h"
#include "records/CommandRecords.h"

namespace qnservice {

class CConditionalCommandHelper2 {
public:
    // Bit 7 of the command's operation-setting word; false for an empty pointer.
    static bool isConditionalCommand(const boost::shared_ptr<COrderCommand>& command);

    // Tests on the condition-type word: stop loss is one of bits 0, 5, 6; stop profit bit 1; a model condition
    // has type 7. The document overloads read "cmdCondParam" into a fresh record and test its word: a field that
    // cannot be read gives false.
    static bool isStopLoss(const int64_t& word);
    static bool isStopLoss(const bson::BSONObj& params);
    // Whether the condition-type word has the stop-profit bit 1 (0x2); the document overload reads "cmdCondParam"
    // first and gives false when it cannot.
    static bool isStopProfit(const int64_t& word);
    static bool isStopProfit(const bson::BSONObj& params);
    // Whether the condition-type word is stop loss or stop profit (any of bits 0, 1, 5, 6); the document overload
    // gives false when "cmdCondParam" cannot be read.
    static bool isStopLossProfit(const int64_t& word);
    static bool isStopLossProfit(const bson::BSONObj& params);
    // Only for a conditional command (bit 7 of its operation-setting word), whatever its document holds.
    static bool isStopLossProfit(const boost::shared_ptr<COrderCommand>& command);
    // Whether the condition type (bits 14 to 19 of the word) is 7, a model condition; the document overload gives
    // false when "cmdCondParam" cannot be read.
    static bool isModelCond(const int64_t& word);
    static bool isModelCond(const bson::BSONObj& params);
    static bool isModelCond(const CCommandConditionParam& param);

    // Bits 14 to 19 of the word. The document overload gives the default record's type when the field cannot
    // be read.
    static ECommandConditionType getCmdCondType(const int64_t& word);
    static ECommandConditionType getCmdCondType(const bson::BSONObj& params);
    // Replaces bits 14 to 19 by the low six bits of `type`; every other bit stays.
    static void setCmdCondType(int64_t& word, ECommandConditionType type);

    // False for -1, 100, 400, 401, 500, 501 and 600, true for every other status.
    static bool isSubmited(ECommandConditionStatus status);
    // A model condition in status 400, 401, 500, 501 or 600.
    static bool canModelCondPatch(const CCommandConditionParam& param);

    // The record as field "cmdCondParam"; false (document unchanged) when the BSON library fails.
    static bool fillCommandConditionParam(bson::BSONObj& params, const CCommandConditionParam& param);
    // False (record unchanged) when the field is absent; true when present, the record read only from an
    // embedded document.
    static bool parseCommandConditionParam(const bson::BSONObj& params, CCommandConditionParam& param);

    // -1 for an empty pointer; else field fk_2036 of the command's parameter document when present; else the
    // status of `param` when given; else the status of "cmdCondParam", -1 when that cannot be read.
    static ECommandConditionStatus getCmdCondStatus(const boost::shared_ptr<COrderCommand>& command,
                                                    const CCommandConditionParam* param);
};

}  // namespace qnservice
