#pragma once
// Test-only record classes for the account store suites, and small builders of stores and accounts.

#include <string>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "account/CAccountData.h"
#include "records/AccountInfo.h"
#include "records/OrderRecords.h"
#include "tessor/RecordMacros.h"

namespace qnservice {
namespace test {

// Filed under its own class id; its key is whatever the test sets.
class CPlainTestRecord : public IData {
    VARNEL_RECORD(CPlainTestRecord, 39901,
        (3990101, std::string, m_strKey, "key", {})
        (3990102, int, m_nVersion, "version", 0))

public:
    std::string getKey() const override { return m_strKey; }
};

// Filed under type 39903, not under its class id 39902.
class CFiledTestRecord : public IData {
    VARNEL_RECORD_DERIVED(CFiledTestRecord, ::qnservice::IData, 39902, 39903, 39902,
        (3990201, std::string, m_strKey, "key", {}))

public:
    std::string getKey() const override { return m_strKey; }
};

constexpr int kPlainType = 39901;
constexpr int kFiledType = 39903;

inline boost::shared_ptr<CPlainTestRecord> plainRecord(const std::string& key, int version = 0)
{
    const boost::shared_ptr<CPlainTestRecord> record = boost::make_shared<CPlainTestRecord>();
    record->m_strKey = key;
    record->m_nVersion = version;
    return record;
}

inline boost::shared_ptr<CFiledTestRecord> filedRecord(const std::string& key)
{
    const boost::shared_ptr<CFiledTestRecord> record = boost::make_shared<CFiledTestRecord>();
    record->m_strKey = key;
    return record;
}

inline boost::shared_ptr<CAccountInfo> testAccount(int brokerType, const std::string& accountId,
                                                   const std::string& subAccount = std::string())
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = brokerType;
    account->m_nPlatformId = 11;
    account->m_strBrokerID = "broker";
    account->m_strAccountID = accountId;
    account->m_strSubAccount = subAccount;
    return account;
}

// An order of "SH" "600000" without its instrument name, which the store fills in from the instrument centre.
inline boost::shared_ptr<COrderDetail> unnamedOrder(const boost::shared_ptr<CAccountInfo>& account,
                                                    const std::string& orderSysID)
{
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = account;
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_strOrderSysID = orderSysID;
    return order;
}

inline boost::shared_ptr<CAccountData> newStore(int mode = ACCOUNT_STARTUP_NORMAL)
{
    return boost::make_shared<CAccountData>(3000, static_cast<E_ACCOUNT_STARTUP_MODE>(mode));
}

}  // namespace test
}  // namespace qnservice
