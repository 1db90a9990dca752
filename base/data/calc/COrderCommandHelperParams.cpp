// Order commands: the values that describe a command, its stop reason, the GBK form of its texts, its deep copy
// and its log line.
#include "calc/COrderCommandHelper.h"

#include <boost/algorithm/string/join.hpp>
#include <fmt/format.h>

#include "calc/COrderParamHelper.h"
#include "command/OtherParamFields.h"
#include "helper/DataHelper.h"
#include "record/OtcParamHelper.h"
#include "records/CommandParamRecords.h"
#include "records/CommandRecords.h"
#include "records/OtcRecords.h"
#include "utils/Encoding.h"

namespace qnservice {

namespace {

// getGeneralParam gives this operation for every bond tender; it reads none from the tender
// record.
const int kBondTenderOperation = 1097;

// The key of the stop reason, built once per process (thread-safe); one for the reader, one for the writer.
const std::string& stopReasonReadKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_STOP_REASON);
    return key;
}

// Must be built from the same field as the reader's key, or getStopReason would not find what
// setStopReason stored.
const std::string& stopReasonWriteKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_STOP_REASON);
    return key;
}

void toGbk(std::string& text)
{
    utils::safeUtf82Gbk(text);
    utils::safeUFormatToString(text);
}

// The account is reached through a shared pointer, so every holder of it sees the converted names.
void accountToGbk(const boost::shared_ptr<CAccountInfo>& account)
{
    if (account) {
        toGbk(account->m_strBrokerName);
        toGbk(account->m_strAccountName);
    }
}

// The cast brings the result of copy() back to the account type; it gives an empty pointer if the
// copy is of another type. An empty account stays empty.
boost::shared_ptr<CAccountInfo> copyAccount(const boost::shared_ptr<CAccountInfo>& account)
{
    if (!account) {
        return account;
    }
    return boost::dynamic_pointer_cast<CAccountInfo>(account->copy());
}

// OTC businesses that name no market of their own.
bool otcBusinessWithoutMarket(int operation)
{
    return operation == 205 || operation == 206 || operation == 210;
}

}  // namespace

// The outputs are written only where the command supplies a value; otherwise they keep what the
// caller put in, so the caller should set them beforehand. An empty command, or one whose
// parameter record cannot be had, changes none of them.
void COrderCommandHelper::getGeneralParam(const boost::shared_ptr<COrderCommand>& command, std::string& market,
                                          std::string& code, std::string& name, EOperationType& operation)
{
    if (!command) {
        return;
    }
    switch (command->m_nTraderType) {
    case TRADER_TYPE_INTER_BANK: {
        const boost::shared_ptr<CIBankCodeOrderParam> param =
            boost::dynamic_pointer_cast<CIBankCodeOrderParam>(command->m_ibankParam);
        if (param) {
            market = "BANK";
            code = param->m_strInstrumentID;
            name = param->m_strInstrumentName;
            operation = static_cast<EOperationType>(param->m_nOperationType);
        }
        return;
    }
    case TRADER_TYPE_RATE_TRANSFER: {
        const boost::shared_ptr<CRateTransferParam> param = getRTFParam(command);
        if (param) {
            // A rate transfer sets the operation alone: market, code and name stay as passed in.
            operation = static_cast<EOperationType>(param->m_nOperationType);
        }
        return;
    }
    case TRADER_TYPE_BOND_TENDER: {
        const boost::shared_ptr<CBondTendersParam> param = getBtdParam(command);
        if (param) {
            market = DataHelper::getMarketByTenderMarketType(static_cast<ETenderMarket>(param->m_nTenderMarket));
            code = param->m_strInstrumentID;
            name = param->m_strInstrumentName;
            operation = static_cast<EOperationType>(kBondTenderOperation);
        }
        return;
    }
    case TRADER_TYPE_OTC: {
        const boost::shared_ptr<COTCOrderParam> param = COtcParamHelper::getOtcParam(command);
        if (param) {
            market = param->m_strExchangeID;
            code = param->m_strInstrumentID;
            name = param->m_strInstrumentName;
            operation = static_cast<EOperationType>(param->m_nBusinessType);
            // Runs after the market has been copied, so a business type of 205 with exchange "SH"
            // ends with an empty market, not with "SH" and not with the caller's old text.
            if (otcBusinessWithoutMarket(param->m_nBusinessType)) {
                market.clear();
            }
        }
        return;
    }
    case TRADER_TYPE_OFFLINE_IPO: {
        const boost::shared_ptr<COfflineIPOParam> param = getOfflineIPOParam(command);
        if (param) {
            // The market is not written for an offline IPO.
            code = param->m_strInstrumentID;
            name = param->m_strInstrumentName;
            operation = static_cast<EOperationType>(param->m_nOperationType);
        }
        return;
    }
    default:
        // The first leg speaks for the whole command, so a basket shows the instrument and
        // operation of its first entry; without legs nothing is written.
        if (!command->m_vecOrderParams.empty()) {
            const CCodeOrderParam& leg = command->m_vecOrderParams.front();
            market = leg.m_instrument.m_strExchangeID;
            code = leg.m_instrument.m_strInstrumentID;
            name = leg.m_instrument.m_strInstrumentName;
            operation = static_cast<EOperationType>(leg.m_nOperationType);
        }
        return;
    }
}

ECmdStopReason COrderCommandHelper::getStopReason(const boost::shared_ptr<COrderCommand>& command)
{
    // A reason stored in m_params is reported only while the status is stopped; in another status
    // it stays hidden.
    if (!command || command->m_nStatus != ORDER_COMMAND_STATUS_STOPPED) {
        return CMD_STOP_REASON_NONE;
    }
    int reason = 0;
    if (!parserBsonParam(command->m_params, stopReasonReadKey(), reason)) {
        return CMD_STOP_REASON_NONE;
    }
    return static_cast<ECmdStopReason>(reason);
}

// Stores the reason only. The status is left alone, so getStopReason keeps answering none until
// the command is also set to stopped.
void COrderCommandHelper::setStopReason(const boost::shared_ptr<COrderCommand>& command, ECmdStopReason reason)
{
    if (command) {
        fillOtherParam(command->m_params, stopReasonWriteKey().c_str(), static_cast<int>(reason));
    }
}

// Works in place on the command and on the records it points to. Where the UTF-8 texts are still
// needed, convert the result of deepCopy, whose leg accounts and inter-bank parameter are its own.
void COrderCommandHelper::convertCmdString2Gbk(boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return;
    }
    for (std::string& user : command->m_vecUsers) {
        toGbk(user);
    }
    for (CCodeOrderParam& leg : command->m_vecOrderParams) {
        accountToGbk(leg.m_accountInfo);
        toGbk(leg.m_instrument.m_strInstrumentName);
    }
    for (COrderUserParam& param : command->m_vecUserParams) {
        toGbk(param.infoText1);
    }
    const boost::shared_ptr<CIBankCodeOrderParam> ibank =
        boost::dynamic_pointer_cast<CIBankCodeOrderParam>(command->m_ibankParam);
    if (ibank) {
        toGbk(ibank->m_strTrader);
        toGbk(ibank->m_strInstrumentName);
    }
    toGbk(command->m_strExec);
    toGbk(command->m_strTradeDate);
}

// Starts from the record's own copy() and then replaces the accounts it points to, so that
// changing an account in the result leaves the source's alone.
boost::shared_ptr<COrderCommand> COrderCommandHelper::deepCopy(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return boost::shared_ptr<COrderCommand>();
    }
    const boost::shared_ptr<COrderCommand> copy = boost::dynamic_pointer_cast<COrderCommand>(command->copy());
    if (!copy) {
        return copy;
    }
    for (CCodeOrderParam& leg : copy->m_vecOrderParams) {
        // Each leg gets an account of its own, even where two legs pointed to the same one before.
        leg.m_accountInfo = copyAccount(leg.m_accountInfo);
    }
    // The inter-bank parameter holds an account too: copied as well, so that no account is shared.
    const boost::shared_ptr<CIBankCodeOrderParam> ibank =
        boost::dynamic_pointer_cast<CIBankCodeOrderParam>(copy->m_ibankParam);
    if (ibank) {
        // The parameter is copied before its account is replaced, because the pointer taken from
        // the copied command may still lead to the source's record. If the copy fails, the pointer
        // stays as it was.
        const boost::shared_ptr<CIBankCodeOrderParam> ibankCopy =
            boost::dynamic_pointer_cast<CIBankCodeOrderParam>(ibank->copy());
        if (ibankCopy) {
            ibankCopy->m_accountInfo = copyAccount(ibankCopy->m_accountInfo);
            copy->m_ibankParam = ibankCopy;
        }
    }
    return copy;
}

std::string COrderCommandHelper::getLogString(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return std::string();
    }
    const COrderCommand& c = *command;
    const std::string tail = fmt::format("wkid: {} lmtf: {} stks: {}", c.m_nWorkflowId, c.m_nOperationSetting,
                                         COrderParamHelper::getLogString(c.m_vecOrderParams));
    // The indexes 0 to 14 follow the argument order, with the tail last, so an argument added in
    // the middle shifts every later one. Users "a" and "b" print as a|b.
    return fmt::format("[cmd|{0}] [grp|{1}] [pid|{2}] ttype: {3} stime: {4} etime: {5} status: {6} biz: {7} "
                       "amt: {8} hdg: {9} day: {10} srun: {11} exec: {12} usrs: {13} {14}",
                       c.m_nCommandId, c.m_nGroupId, c.m_nProductId, c.m_nTraderType, c.m_nStartTime, c.m_nEndTime,
                       c.m_nStatus, c.m_dBizVolume, c.m_dAmount, c.m_nHedgeType, c.m_strTradeDate,
                       c.m_bServerRun ? "T" : "F", c.m_strExec, boost::algorithm::join(c.m_vecUsers, "|"), tail);
}

}  // namespace qnservice
