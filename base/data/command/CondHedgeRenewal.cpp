// Renewal commands into conditional-hedge commands: the hedge parameters come from the first set of the
// command's CFutureHedgeParamPair, the legs are rebuilt one per leg of the sets.
#include <cfloat>
#include <cstddef>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "calc/COrderParamHelper.h"
#include "command/COrderSettingHelper.h"
#include "command/CondHedgeGroups.h"
#include "command/CondHedgeHelper.h"
#include "command/FakeCommandLegs.h"
#include "command/OtherParamFields.h"
#include "record/AccountKeys.h"
#include "records/CommandConditionRecords.h"
#include "records/CommandRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderSettingRecords.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The comparison of a set's condition kind (0 ">", 1 ">=", 2 "<", 3 "<="); 0 for none.
int conditionOperator(int conditionKind)
{
    switch (conditionKind) {
    case 0: return CMD_COND_OP_GREATER;
    case 1: return CMD_COND_OP_GREATER_EQUAL;
    case 2: return CMD_COND_OP_LESS;
    case 3: return CMD_COND_OP_LESS_EQUAL;
    default: return CMD_COND_OP_INVALID;
    }
}

// 0 for equal inputs, 3 when the second is 2, else 1.
int modeNumber(const CFutureHedgeParam& set)
{
    if (set.m_nModeInputA == set.m_nModeInputB) {
        return 0;
    }
    return set.m_nModeInputB == 2 ? 3 : 1;
}

// The hedge parameters a renewal stands for, from its first set and the command's first leg.
CCondHedgeParam renewalHedgeParam(const CFutureHedgeParamPair& pair, const CCodeOrderParam& firstLeg)
{
    const CFutureHedgeParam& set = pair.m_firstParam;
    const boost::shared_ptr<CFutureHedgeSourceParam>& source = pair.m_sourceParam;
    CCondHedgeParam param;
    param.m_dSecondValue = set.m_dSecondValue;
    param.m_nMode = modeNumber(set);
    param.m_strActiveKey = cond_hedge::getLegKey(firstLeg);
    param.m_dTolerance = DBL_MAX;
    param.m_nOperator = conditionOperator(set.m_nCondKind);
    if (param.m_nOperator != CMD_COND_OP_INVALID) {
        if (source) {
            param.m_dTolerance = source->m_dTolerance;
        }
        param.m_dValue = set.m_dCondValue;
    } else {
        param.m_dValue = DBL_MAX;
    }
    param.m_expression = set.m_condExpression;
    param.m_nNumPerRound = set.m_nNumPerRound;
    param.m_groupMemberKeys[0] = std::vector<std::string>{genAccountKey(firstLeg.m_accountInfo)};
    if (!param.m_expression) {
        param.m_expression = boost::make_shared<CCommandConditionExpression>();
    }
    if (source) {
        fillOtherParam(param.m_params, "str_expr", source->m_strExpression);
        fillOtherParam(param.m_params, "str_strategy", source->m_strStrategy);
    }
    return param;
}

// What one rebuilt leg is made of: which leg of which set, at which index of the command's legs.
struct CRenewalLeg {
    const CFutureHedgeParam* set;
    int index;
    const std::string* accountKey;
    const std::string* code;
    int priceType;
    int operationType;
    const std::string* settingText;
    int volume;
};

CRenewalLeg firstLegOf(const CFutureHedgeParam& set, int index)
{
    return {&set, index, &set.m_strAccountKey1, &set.m_strInstrumentKey1, set.m_nPriceType1,
            set.m_nOperationType1, &set.m_strParam1, set.m_nVolume1};
}

CRenewalLeg secondLegOf(const CFutureHedgeParam& set, int index)
{
    return {&set, index, &set.m_strAccountKey2, &set.m_strInstrumentKey2, set.m_nPriceType2,
            set.m_nOperationType2, &set.m_strParam2, set.m_nVolume2};
}

CRenewalLeg thirdLegOf(const CFutureHedgeParam& set, int index)
{
    return {&set, index, &set.m_strAccountKey3, &set.m_strInstrumentKey3, set.m_nPriceType3,
            set.m_nOperationType3, &set.m_strParam3, set.m_nVolume3};
}

}  // namespace

bool CCondHedgeHelper::transOrderParam(const boost::shared_ptr<COrderCommand>& command,
                                       const CFutureHedgeParamPair& pair, int index, CCodeOrderParam& leg,
                                       const CFutureHedgeParam& set, const std::string& accountKey,
                                       const std::string& code, int priceType, int operationType,
                                       const std::string& settingText, int volume)
{
    if (!command || index < 0 || static_cast<size_t>(index) >= command->m_vecOrderParams.size()) {
        return false;
    }
    const CCodeOrderParam& commandLeg = command->m_vecOrderParams[static_cast<size_t>(index)];
    leg.m_accountInfo = keyToAccountInfo(accountKey);
    leg.m_nPriceType = priceType;
    leg.m_nOperationType = operationType;
    leg.m_nVolume = volume;
    leg.m_nSecuAccount = commandLeg.m_nSecuAccount;
    leg.m_nHedgeFlag = commandLeg.m_nHedgeFlag;

    const boost::shared_ptr<IInstrumentCenter> center = fakecmd::instrumentCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        center ? center->getInstrumentByCode(code) : boost::shared_ptr<CInstrumentDetail>();
    if (!instrument || instrument->InstrumentID.empty()) {
        QN_LOG_FMT(QN_LOG_INFO, "[condhedge] [cmd|{}] transHedge [{}] instrument not found", command->m_nCommandId,
                   code);
        return false;
    }
    fakecmd::copyInstrument(*instrument, leg.m_instrument);

    // Only the part before "^" is the order setting; what follows belongs to other readers.
    const COrderSetting setting =
        COrderSettingHelper::stringToOrderSetting(settingText.substr(0, settingText.find('^')));
    COrderParamHelper::opSettingToParam(setting, leg, static_cast<EOperationType>(leg.m_nOperationType),
                                        leg.m_nVolume, boost::shared_ptr<CPriceData>(), leg.m_dPrice);

    const boost::shared_ptr<CFutureHedgeSourceParam>& source = pair.m_sourceParam;
    if (source && static_cast<size_t>(index) < source->m_vecOrderParams.size() &&
        source->m_vecOrderParams[static_cast<size_t>(index)].m_nFlags != 0) {
        leg.m_nFlags = source->m_vecOrderParams[static_cast<size_t>(index)].m_nFlags;
    } else if (set.m_bHedgeLegFlag) {
        leg.m_nFlags |= fakecmd::kHedgeLegFlagBit;
    }

    // The extra-parameter flags name the sub-documents of the parameter document: they travel together.
    leg.m_nExtraParamFlags = commandLeg.m_nExtraParamFlags;
    leg.m_extraParams = commandLeg.m_extraParams;
    return true;
}

boost::shared_ptr<COrderCommand> CCondHedgeHelper::transFromRenewCmd(const boost::shared_ptr<COrderCommand>& command,
                                                                     bool keepExisting)
{
    if (!command) {
        return command;
    }
    if (keepExisting) {
        CCondHedgeParam existing;
        if (getCondHedgeParam(command->m_params, existing)) {
            return command;
        }
    }

    const boost::shared_ptr<COrderCommand> result = fakecmd::constructedCopy(*command);
    CFutureHedgeParamPair pair;
    fakecmd::readWholeRecord(pair, command->m_hedgeParams);
    const size_t legsUsed = pair.m_bMulti ? 3 : 2;
    if (command->m_vecOrderParams.size() < legsUsed) {
        return command;
    }
    QN_LOG_FMT(QN_LOG_INFO, "[condhedge] [cmd|{}] transHedge[{}] multi[{}] reverse[{}]", command->m_nCommandId,
               command->m_nHedgeType, pair.m_bMulti, pair.m_bReverse);

    const CCodeOrderParam& firstLeg = command->m_vecOrderParams.front();
    // A document the library cannot write would leave a conditional-hedge command without its parameters.
    if (!setCondHedgeParam(result->m_params, renewalHedgeParam(pair, firstLeg))) {
        return command;
    }
    QN_LOG_FMT(QN_LOG_INFO, "[condhedge] [rawParam.m_strParam1={}]", pair.m_firstParam.m_strParam1);

    std::vector<CRenewalLeg> plan{firstLegOf(pair.m_firstParam, 0), secondLegOf(pair.m_firstParam, 1)};
    if (pair.m_bMulti) {
        plan.push_back(thirdLegOf(pair.m_firstParam, 2));
    } else if (pair.m_bReverse) {
        plan.push_back(firstLegOf(pair.m_secondParam, 0));
        plan.push_back(secondLegOf(pair.m_secondParam, 1));
    }
    CCodeOrderParamVector legs;
    legs.reserve(plan.size());
    for (const CRenewalLeg& entry : plan) {
        CCodeOrderParam leg;
        leg.m_nParamKey = entry.set->m_nParamKey;
        leg.m_nBizVolume = firstLeg.m_nBizVolume;
        if (!transOrderParam(command, pair, entry.index, leg, *entry.set, *entry.accountKey, *entry.code,
                             entry.priceType, entry.operationType, *entry.settingText, entry.volume)) {
            return command;
        }
        legs.push_back(leg);
    }
    result->m_vecOrderParams.swap(legs);
    return result;
}

}  // namespace qnservice
