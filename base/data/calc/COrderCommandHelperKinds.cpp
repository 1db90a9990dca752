// Order commands: which kind of command it is, whether it has ended or runs locally, and the parameter
// records of its sub-documents.
#include "calc/COrderCommandHelper.h"

#include <cstdlib>
#include <vector>

#include "calc/DataListAs.h"
#include "command/OtherParamFields.h"
#include "helper/DataHelper.h"
#include "record/BsonGlue.h"
#include "record/OtcParamHelper.h"
#include "records/CommandParamRecords.h"
#include "records/CommandRecords.h"
#include "records/OtcRecords.h"
#include "records/RecordIds.h"

namespace qnservice {

namespace {

// The bond transfer of custody among the transfer-of-custody businesses.
const int kBondTransferBusiness = 1081;
const int kMoneyTradeTarget = 4;
const int kAlgoSloHedgeOrderType = 13;
// The largest int. isSmokeTestId rules it out by name, since it would otherwise pass as an id
// above the threshold.
const int kNoId = 2147483647;

// Each call builds a new record out of m_params, so a change to the result does not reach the
// command. R is not compared with m_nTraderType: the caller picks the record that fits the
// command. An empty command gives an empty pointer.
template <class R>
boost::shared_ptr<R> paramRecordOf(const boost::shared_ptr<COrderCommand>& command)
{
    boost::shared_ptr<R> record;
    if (command) {
        newRecordFromBsonField(command->m_params, record);
    }
    return record;
}

// An int flag of a leg's parameter document: 0 when absent or of no numeric type.
int legIntField(const CCodeOrderParam& param, const char* key)
{
    // The parser's answer is ignored; this 0 is what remains when it writes nothing.
    int value = 0;
    parserBsonParam(param.m_extraParams, key, value);
    return value;
}

// Points into the command's own leg list, so it holds only while the command lives and the list is
// not resized. A non-null answer also proves the command non-null, which lets isKpAlgoSloHedgeCmd
// and isT0Cmd read the trader type without a test of their own.
const CCodeOrderParam* firstLeg(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command || command->m_vecOrderParams.empty()) {
        return nullptr;
    }
    return &command->m_vecOrderParams.front();
}

}  // namespace

// Statuses 8 and 9 must stay out of this list: shouldCancelCmdInFlow turns final commands away
// before it tests the current status for 8 or 9.
bool COrderCommandHelper::isEnd(EOrderCommandStatus status)
{
    switch (static_cast<int>(status)) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 202: return true;
    default: return false;
    }
}

bool COrderCommandHelper::isPaused(EOrderCommandStatus status)
{
    return status == 14 || status == 15;
}

bool COrderCommandHelper::isMoneyOrderCommand(const boost::shared_ptr<COrderCommand>& command)
{
    const CCodeOrderParam* leg = firstLeg(command);
    if (leg == nullptr) {
        return false;
    }
    std::string target;
    if (!parseBsonFieldData(leg->m_extraParams, ECFD_TRADE_TARGET, target)) {
        return false;
    }
    // atoi reads the leading digits, so "4" matches, while text without a leading number gives 0
    // and does not.
    return std::atoi(target.c_str()) == kMoneyTradeTarget;
}

bool COrderCommandHelper::hasCmdRunning(const boost::shared_ptr<CAccountData>& store)
{
    std::vector<boost::shared_ptr<COrderCommand> > commands;
    getDataListAs(store, RECORD_ORDER_COMMAND, commands);
    for (const boost::shared_ptr<COrderCommand>& command : commands) {
        // Completion is judged by DataHelper, not by isEnd above; empty entries are passed over.
        if (command && !DataHelper::isCommandCompleted(static_cast<EOrderCommandStatus>(command->m_nStatus))) {
            return true;
        }
    }
    return false;
}

int COrderCommandHelper::getLocalCommandRemoteId(const boost::shared_ptr<COrderCommand>& command)
{
    return command ? command->m_nRemoteId : 0;
}

// An empty pointer counts as local too, because its remote id is given as 0; a caller that needs a
// real command tests for it first.
bool COrderCommandHelper::isLocalRunCommand(const boost::shared_ptr<COrderCommand>& command)
{
    return getLocalCommandRemoteId(command) == 0;
}

bool COrderCommandHelper::isSmokeTestId(int id)
{
    // The bound itself is excluded: 100000000 gives false, 100000001 true and 2147483647 false.
    return id != kNoId && static_cast<double>(id) > 100000000.0;
}

bool COrderCommandHelper::isBondTocCommand(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command || command->m_nTraderType != TRADER_TYPE_TRANSFER_OF_CUSTODY) {
        return false;
    }
    // The trader type is settled first, so m_params is read as a transfer record only for a
    // transfer command.
    const boost::shared_ptr<CTransferOfCustodyParam> param = paramRecordOf<CTransferOfCustodyParam>(command);
    return param && param->m_nBusinessType == kBondTransferBusiness;
}

bool COrderCommandHelper::isInterbankProcess(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return false;
    }
    return command->m_nTraderType == TRADER_TYPE_INTER_BANK || command->m_nTraderType == TRADER_TYPE_RATE_TRANSFER ||
           isBondTocCommand(command);
}

bool COrderCommandHelper::isOtcCmd(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return false;
    }
    // Every transfer of custody counts here, while isInterbankProcess takes only the bond
    // business, so a bond transfer answers true to both.
    return COtcParamHelper::isOtcProcess(command) || command->m_nTraderType == TRADER_TYPE_TRANSFER_OF_CUSTODY ||
           command->m_nTraderType == TRADER_TYPE_BOND_TENDER || command->m_nTraderType == TRADER_TYPE_OFFLINE_IPO;
}

bool COrderCommandHelper::isKpAlgoSloHedgeCmd(const boost::shared_ptr<COrderCommand>& command)
{
    const CCodeOrderParam* leg = firstLeg(command);
    return leg != nullptr && command->m_nTraderType == TRADER_TYPE_ALGO &&
           leg->m_nOrderType == kAlgoSloHedgeOrderType && isKpAlgoSloHedgeOrderParam(*leg);
}

bool COrderCommandHelper::isKpAlgoSloHedgeOrderParam(const CCodeOrderParam& param)
{
    // Only the value 1 sets the flag; 2 or a missing key gives false.
    return legIntField(param, "slohedge") == 1;
}

bool COrderCommandHelper::isT0Cmd(const boost::shared_ptr<COrderCommand>& command)
{
    const CCodeOrderParam* leg = firstLeg(command);
    return leg != nullptr && command->m_nTraderType == TRADER_TYPE_BASKET && isT0OrderParam(*leg);
}

bool COrderCommandHelper::isT0OrderParam(const CCodeOrderParam& param)
{
    return legIntField(param, "t0") == 1;
}

boost::shared_ptr<CBondTendersParam> COrderCommandHelper::getBtdParam(const boost::shared_ptr<COrderCommand>& command)
{
    return paramRecordOf<CBondTendersParam>(command);
}

boost::shared_ptr<COfflineIPOParam> COrderCommandHelper::getOfflineIPOParam(
    const boost::shared_ptr<COrderCommand>& command)
{
    return paramRecordOf<COfflineIPOParam>(command);
}

boost::shared_ptr<CRateTransferParam> COrderCommandHelper::getRTFParam(const boost::shared_ptr<COrderCommand>& command)
{
    return paramRecordOf<CRateTransferParam>(command);
}

}  // namespace qnservice
