#pragma once
// Accounts, records and per-platform configuration for the agreed-repurchase tests. The helper's memory is
// process-wide and never reset, so every test builds accounts of its own (distinct account ids).

#include <atomic>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "config/ConfigCollector.h"
#include "records/CommandRecords.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"

namespace qnservice {
namespace test {

inline boost::shared_ptr<CAccountInfo> agreeAccount(int platformId, const std::string& brokerId)
{
    static std::atomic<int> s_next{1};
    auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 2;
    account->m_nPlatformId = platformId;
    account->m_strBrokerID = brokerId;
    account->m_strAccountID = "agree" + std::to_string(s_next++);
    return account;
}

// An account whose contract statuses are corrected from orders and deals.
inline boost::shared_ptr<CAccountInfo> fixedAccount()
{
    return agreeAccount(10212, "10212");
}

inline CRepurchaseAgreementParam agreement(const std::string& contractId, const std::string& confirmText,
                                           int keyNumber = 0)
{
    CRepurchaseAgreementParam param;
    param.m_strContractID = contractId;
    param.m_strConfirmText = confirmText;
    param.m_nContractKey = keyNumber;
    return param;
}

// An order parameter whose own document is the given agreed-repurchase parameter.
inline CCodeOrderParam agreeLeg(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                int operationType, const CRepurchaseAgreementParam& param)
{
    CCodeOrderParam leg;
    leg.m_accountInfo = account;
    leg.m_instrument.m_strExchangeID = market;
    leg.m_nOperationType = operationType;
    leg.m_extraParams = param.toBson();
    return leg;
}

inline boost::shared_ptr<CRepurchaseAgreementContractInfo> contract(const boost::shared_ptr<CAccountInfo>& account,
                                                                    const std::string& market,
                                                                    const std::string& contractId, int status)
{
    auto info = boost::make_shared<CRepurchaseAgreementContractInfo>();
    info->m_accountInfo = account;
    info->m_strExchangeID = market;
    info->m_strContractID = contractId;
    info->m_nStatus = status;
    return info;
}

template <class TRecord>
boost::shared_ptr<TRecord> trade(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                 const std::string& contractNo, int brokerPriceType)
{
    auto record = boost::make_shared<TRecord>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strContractNo = contractNo;
    record->m_nBrokerPriceType = brokerPriceType;
    return record;
}

inline boost::shared_ptr<COrderCommand> contractCommand(int commandId, int status, const CCodeOrderParam& leg)
{
    auto command = boost::make_shared<COrderCommand>();
    command->m_nCommandId = commandId;
    command->m_nStatus = status;
    command->m_vecOrderParams.push_back(leg);
    return command;
}

// Sets the contract-first flag and the quote contract indexes for the platforms it is given, and takes them
// away again so other suites see the store as it was.
class CAgreeConfigScope {
public:
    CAgreeConfigScope() = default;
    CAgreeConfigScope(const CAgreeConfigScope&) = delete;
    CAgreeConfigScope& operator=(const CAgreeConfigScope&) = delete;
    ~CAgreeConfigScope()
    {
        for (int platformId : m_flagged) {
            ConfigCollector::instance()->setFlag("agreependordercontractat0", platformId, false);
        }
        for (const std::string& setting : m_settings) {
            ConfigCollector::instance()->removeSetting(setting);
        }
    }
    void contractFirst(int platformId)
    {
        ConfigCollector::instance()->setFlag("agreependordercontractat0", platformId, true);
        m_flagged.push_back(platformId);
    }
    void quoteIndex(const std::string& setting, int platformId, int index)
    {
        ConfigCollector::instance()->setSetting(setting, std::to_string(platformId), index);
        m_settings.push_back(setting);
    }

private:
    std::vector<int> m_flagged;
    std::vector<std::string> m_settings;
};

}  // namespace test
}  // namespace qnservice
