#include "account/StoreRecordKey.h"

#include <typeinfo>

#include "records/RecordIds.h"
#include "records/AccountInfo.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "utils/Hash.h"

namespace qnservice {

namespace {

// The last account key a thread built, with the identity fields it was built from.
struct CAccountKeyMemo {
    bool m_bValid = false;
    int m_nBrokerType = 0;
    int m_nPlatformId = 0;
    int m_nAccountKind = 0;
    std::string m_strBrokerID;
    std::string m_strAccountID;
    std::string m_strSubAccount;
    std::string m_strKey;
    uint64_t m_nKeyHash = 0;

    bool holds(const CAccountInfo& account) const
    {
        return m_bValid && m_nBrokerType == account.m_nBrokerType && m_nPlatformId == account.m_nPlatformId &&
            m_nAccountKind == account.m_nAccountKind && m_strAccountID == account.m_strAccountID &&
            m_strBrokerID == account.m_strBrokerID && m_strSubAccount == account.m_strSubAccount;
    }
};

// The memo of `account`, refilled when it holds another account. Only a plain CAccountInfo qualifies: a class
// derived from it may form its key otherwise.
const CAccountKeyMemo* accountKeyMemo(const boost::shared_ptr<CAccountInfo>& account)
{
    if (!account) {
        return nullptr;
    }
    const CAccountInfo& info = *account;
    if (typeid(info) != typeid(CAccountInfo)) {
        return nullptr;
    }
    static thread_local CAccountKeyMemo memo;
    if (!memo.holds(*account)) {
        memo.m_bValid = false;
        memo.m_nBrokerType = account->m_nBrokerType;
        memo.m_nPlatformId = account->m_nPlatformId;
        memo.m_nAccountKind = account->m_nAccountKind;
        memo.m_strBrokerID = account->m_strBrokerID;
        memo.m_strAccountID = account->m_strAccountID;
        memo.m_strSubAccount = account->m_strSubAccount;
        memo.m_strKey = account->getKey();
        memo.m_nKeyHash = utils::hash(memo.m_strKey);
        memo.m_bValid = true;
    }
    return &memo;
}

// Orders and deals of exactly these classes: a derived class may form its key otherwise.
const COrderDetail* plainOrder(int typeId, const IData& data)
{
    return typeId == RECORD_ORDER_DETAIL && typeid(data) == typeid(COrderDetail) ?
        static_cast<const COrderDetail*>(&data) : nullptr;
}

const CDealDetail* plainDeal(int typeId, const IData& data)
{
    return typeId == RECORD_DEAL_DETAIL && typeid(data) == typeid(CDealDetail) ?
        static_cast<const CDealDetail*>(&data) : nullptr;
}

}  // namespace

CStoreRecordKey::CStoreRecordKey(int typeId, const IData& data) : m_data(data)
{
    m_key.m_nTypeId = typeId;
    if (const COrderDetail* order = plainOrder(typeId, data)) {
        if (const CAccountKeyMemo* memo = accountKeyMemo(order->m_accountInfo)) {
            m_nHash = COrderDetail::genHashKeyOfAccountHash(memo->m_nKeyHash, order->m_strExchangeID,
                                                            order->m_strOrderSysID);
            return;
        }
    } else if (const CDealDetail* deal = plainDeal(typeId, data)) {
        if (const CAccountKeyMemo* memo = accountKeyMemo(deal->m_accountInfo)) {
            m_nHash = CDealDetail::genHashKeyOfAccountHash(memo->m_nKeyHash, deal->m_strExchangeID,
                                                           deal->m_strOrderSysID, deal->m_strDealID,
                                                           deal->m_nDirection);
            return;
        }
    }
    key();
    m_nHash = utils::hash(m_key.m_strKey);
}

const IDataKey& CStoreRecordKey::key()
{
    if (m_bHaveText) {
        return m_key;
    }
    const int typeId = m_key.m_nTypeId;
    const COrderDetail* order = plainOrder(typeId, m_data);
    const CDealDetail* deal = order ? nullptr : plainDeal(typeId, m_data);
    // The memo is asked again: a callback on this thread may have filled it with another account since.
    const CAccountKeyMemo* memo =
        order ? accountKeyMemo(order->m_accountInfo) : deal ? accountKeyMemo(deal->m_accountInfo) : nullptr;
    if (order && memo) {
        m_key.m_strKey = COrderDetail::genKeyOfAccountKey(memo->m_strKey, order->m_strExchangeID,
                                                          order->m_strOrderSysID);
    } else if (deal && memo) {
        m_key.m_strKey = CDealDetail::genKeyOfAccountKey(memo->m_strKey, deal->m_strExchangeID,
                                                         deal->m_strOrderSysID, deal->m_strDealID,
                                                         deal->m_nDirection);
    } else {
        m_key.m_strKey = m_data.getKey();
    }
    m_bHaveText = true;
    return m_key;
}

}  // namespace qnservice
