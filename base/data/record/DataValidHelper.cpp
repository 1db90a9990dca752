/*
 * Tests whether trade records are good till cancelled or still current. Each public isValid reads
 * the maximum trade day once and passes that text down to a private isValidOn, so every leg or
 * item of a record is measured against the same day. The record tests unpack a command, task or
 * advice into trader type, trade date and accounts, and one qualifying leg or item is enough.
 * Broker types are judged by one shared predicate, so the GTC tests and the validity tests agree
 * on them.
 */
#include "record/DataValidHelper.h"

#include <vector>

#include "record/AccountKeys.h"
#include "record/BrokerMarketHelper.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

namespace {

const int kValidKindGtc1 = 1;
const int kValidKindGtc2 = 2;

bool isGtcBrokerType(int brokerType)
{
    return brokerType == BROKER_TYPE_FICC_14 || brokerType == BROKER_TYPE_FICC_15 || brokerType == BROKER_TYPE_FICC_16;
}

// An empty account counts as not GTC, so callers can pass a leg's account or a lookup result
// without testing it first.
bool hasGtcAccount(const boost::shared_ptr<CAccountInfo>& account)
{
    return account && isGtcBrokerType(account->m_nBrokerType);
}

bool isGtcValidKind(int validKind)
{
    return validKind == kValidKindGtc1 || validKind == kValidKindGtc2;
}

}  // namespace

std::string CDataValidHelper::currentMaxTradeDay()
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter ? dataCenter->getMaxTradeDay() : std::string();
}

// The command's own fields are tried before the legs are walked; a command with no legs can still
// be GTC through its trader type or validity kind.
bool CDataValidHelper::isGTCCommand(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return false;
    }
    if (command->m_nTraderType == TRADER_TYPE_GTC_2048 || command->m_nTraderType == TRADER_TYPE_GTC_64 ||
        isGtcValidKind(command->m_nValidKind)) {
        return true;
    }
    for (const CCodeOrderParam& leg : command->m_vecOrderParams) {
        if (hasGtcAccount(leg.m_accountInfo)) {
            return true;
        }
    }
    return false;
}

// Only the legs' accounts decide here; the trader type is not read. A task whose trader type is
// 2048 but whose legs are all of other broker types gives false, although isValid accepts it.
bool CDataValidHelper::isGTCTask(const boost::shared_ptr<CTaskDetail>& task)
{
    std::vector<boost::shared_ptr<CCodeOrderParam>> legs;
    if (!getOrderParams(task, legs)) {
        return false;
    }
    for (const boost::shared_ptr<CCodeOrderParam>& leg : legs) {
        if (leg && hasGtcAccount(leg->m_accountInfo)) {
            return true;
        }
    }
    return false;
}

// Items carry only an account key, so each is resolved first; a key that yields no account is
// passed over.
bool CDataValidHelper::isGTCInvestAdvice(const boost::shared_ptr<CInvestAdvice>& advice)
{
    if (!advice) {
        return false;
    }
    for (const CInvestAdviceItem& item : advice->m_vecItems) {
        if (hasGtcAccount(keyToAccountInfo(item.m_strAccountKey))) {
            return true;
        }
    }
    return false;
}

bool CDataValidHelper::isValid(const boost::shared_ptr<COrderCommand>& command)
{
    return isValidOn(command, currentMaxTradeDay());
}

bool CDataValidHelper::isValid(const boost::shared_ptr<CTaskDetail>& task)
{
    return isValidOn(task, currentMaxTradeDay());
}

bool CDataValidHelper::isValid(const boost::shared_ptr<CInvestAdvice>& advice)
{
    return isValidOn(advice, currentMaxTradeDay());
}

bool CDataValidHelper::isValid(EKpTraderType traderType, const std::string& date)
{
    return isValidOn(traderType, date, currentMaxTradeDay());
}

bool CDataValidHelper::isValid(EKPBrokerType brokerType, const std::string& date)
{
    return isValid(brokerType, currentMaxTradeDay(), date);
}

// The broker type is tested before the dates, so for types 14 to 16 the dates have no effect. The
// comparison is symmetric: callers may pass the maximum trade day on either side.
bool CDataValidHelper::isValid(EKPBrokerType brokerType, const std::string& date1, const std::string& date2)
{
    if (isGtcBrokerType(brokerType) || date1.empty() || date2.empty()) {
        return true;
    }
    return date1 == date2;
}

bool CDataValidHelper::isValidOn(EKpTraderType traderType, const std::string& date, const std::string& maxTradeDay)
{
    if (maxTradeDay.empty() || date.empty() || traderType == TRADER_TYPE_GTC_2048 || traderType == TRADER_TYPE_GTC_64 ||
        traderType == TRADER_TYPE_OTC) {
        return true;
    }
    if (traderType == TRADER_TYPE_INTER_BANK || traderType == TRADER_TYPE_OFFLINE_IPO ||
        traderType == TRADER_TYPE_BOND_TENDER) {
        // Comparing texts gives calendar order only because both days are 8 digits with the year
        // first. With a maximum trade day of "20240108", a record of "20240105" passes here but
        // fails the equality test below.
        return maxTradeDay >= date;
    }
    return maxTradeDay == date;
}

bool CDataValidHelper::isValidOn(const boost::shared_ptr<COrderCommand>& command, const std::string& maxTradeDay)
{
    if (!command) {
        return false;
    }
    if (isGtcValidKind(command->m_nValidKind) ||
        isValidOn(static_cast<EKpTraderType>(command->m_nTraderType), command->m_strTradeDate, maxTradeDay)) {
        return true;
    }
    // Reached only when both days are set and differ, since the trader type test above passes
    // equal or empty days. A leg can therefore rescue the command only through broker type 14, 15
    // or 16.
    for (const CCodeOrderParam& leg : command->m_vecOrderParams) {
        if (leg.m_accountInfo &&
            isValid(static_cast<EKPBrokerType>(leg.m_accountInfo->m_nBrokerType), maxTradeDay, command->m_strTradeDate)) {
            return true;
        }
    }
    return false;
}

bool CDataValidHelper::isValidOn(const boost::shared_ptr<CTaskDetail>& task, const std::string& maxTradeDay)
{
    if (!task || !task->m_taskInfo) {
        return false;
    }
    const CTaskInfo& info = *task->m_taskInfo;
    if (isValidOn(static_cast<EKpTraderType>(info.m_nTraderType), info.m_strTradeDate, maxTradeDay)) {
        return true;
    }
    // As with a command, the days are known to differ by now, so only a GTC broker type among the
    // legs still makes the task valid.
    std::vector<boost::shared_ptr<CCodeOrderParam>> legs;
    if (!getOrderParams(task, legs)) {
        return false;
    }
    for (const boost::shared_ptr<CCodeOrderParam>& leg : legs) {
        if (leg && leg->m_accountInfo &&
            isValid(static_cast<EKPBrokerType>(leg->m_accountInfo->m_nBrokerType), maxTradeDay, info.m_strTradeDate)) {
            return true;
        }
    }
    return false;
}

// There is no trader type to try first, so the dates are compared only through an item whose
// account resolves. An advice without such an item is not valid, even when its trade date is the
// maximum trade day.
bool CDataValidHelper::isValidOn(const boost::shared_ptr<CInvestAdvice>& advice, const std::string& maxTradeDay)
{
    if (!advice) {
        return false;
    }
    for (const CInvestAdviceItem& item : advice->m_vecItems) {
        const boost::shared_ptr<CAccountInfo> account = keyToAccountInfo(item.m_strAccountKey);
        if (account && isValid(static_cast<EKPBrokerType>(account->m_nBrokerType), maxTradeDay, advice->m_strTradeDate)) {
            return true;
        }
    }
    return false;
}

}  // namespace qnservice
