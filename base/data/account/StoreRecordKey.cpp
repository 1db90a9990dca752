/*
 * Finds the hash and text of the key a record is stored under, and puts off building the text
 * where it can. The constructor takes a plain order or deal whose account key is memoised and
 * continues the kept hash over the record's own parts; any other record has its text built and
 * hashed at once. key() builds the text later from the record, or from the parts holdText copied.
 * A caller about to change the record must therefore call holdText first. The thread's memo is
 * shared by all records handled on that thread and is refilled whenever another account appears.
 */
#include "account/StoreRecordKey.h"

#include <typeinfo>

#include "records/RecordIds.h"
#include "records/AccountInfo.h"
#include "records/DealRecords.h"
#include "records/OrderRecords.h"
#include "utils/Hash.h"
#include "utils/ThreadObject.h"

namespace qnservice {

namespace {

struct CThreadKeyMemoTag {};

// The memo for `account`: the store's own when it holds the account, else the thread's, refilled when it holds
// another account. Null for an account whose key the memo cannot stand for, and on a thread whose memo is gone:
// the key text is then built from the record.
const CAccountKeyMemo* accountKeyMemo(const boost::shared_ptr<CAccountInfo>& account,
                                      const CAccountKeyMemo* ownAccount)
{
    if (!account) {
        return nullptr;
    }
    const CAccountInfo& info = *account;
    if (typeid(info) != typeid(CAccountInfo)) {
        return nullptr;
    }
    // The store's memo is tried first, so records of its own account never push another account
    // out of the thread's memo.
    if (ownAccount && ownAccount->holds(info)) {
        return ownAccount;
    }
    CAccountKeyMemo* const memo = utils::CThreadObject<CAccountKeyMemo, CThreadKeyMemoTag>::get();
    // A run of records of one account costs six field comparisons each; the account key is built
    // again only when the account changes.
    if (memo != nullptr && !memo->holds(info)) {
        memo->fill(&info);
    }
    return memo;
}

// Orders and deals of exactly these classes: a derived class may form its key otherwise.
const COrderDetail* plainOrder(int typeId, const IData& data)
{
    // The type id and the exact class must both agree, because the static_cast that follows checks
    // nothing itself.
    return typeId == RECORD_ORDER_DETAIL && typeid(data) == typeid(COrderDetail) ?
        static_cast<const COrderDetail*>(&data) : nullptr;
}

const CDealDetail* plainDeal(int typeId, const IData& data)
{
    return typeId == RECORD_DEAL_DETAIL && typeid(data) == typeid(CDealDetail) ?
        static_cast<const CDealDetail*>(&data) : nullptr;
}

}  // namespace

void CAccountKeyMemo::fill(const CAccountInfo* account)
{
    // Cleared first and set again only at the end, so a rejected account or an exception while
    // copying leaves holds() answering false.
    m_bValid = false;
    if (account == nullptr || typeid(*account) != typeid(CAccountInfo)) {
        return;
    }
    m_nBrokerType = account->m_nBrokerType;
    m_nPlatformId = account->m_nPlatformId;
    m_nAccountKind = account->m_nAccountKind;
    m_strBrokerID = account->m_strBrokerID;
    m_strAccountID = account->m_strAccountID;
    m_strSubAccount = account->m_strSubAccount;
    m_strKey = account->getKey();
    m_nKeyHash = utils::hash(m_strKey);
    m_bValid = true;
}

// The fields are compared with copies, so an account edited in place since the fill no longer
// matches and its key is built anew.
bool CAccountKeyMemo::holds(const CAccountInfo& account) const
{
    return m_bValid && m_nBrokerType == account.m_nBrokerType && m_nPlatformId == account.m_nPlatformId &&
        m_nAccountKind == account.m_nAccountKind && m_strAccountID == account.m_strAccountID &&
        m_strBrokerID == account.m_strBrokerID && m_strSubAccount == account.m_strSubAccount;
}

CStoreRecordKey::CStoreRecordKey(int typeId, const IData& data, const CAccountKeyMemo* ownAccount) : m_data(data)
{
    m_key.m_nTypeId = typeId;
    if (const COrderDetail* order = plainOrder(typeId, data)) {
        if (const CAccountKeyMemo* memo = accountKeyMemo(order->m_accountInfo, ownAccount)) {
            m_nHash = COrderDetail::genHashKeyOfAccountHash(memo->keyHash(), order->m_strExchangeID,
                                                            order->m_strOrderSysID);
            // Remembered so that holdText can tell the store's memo, which stays as it is, from
            // the thread's, which may be refilled.
            m_pKeyMemo = memo;
            return;
        }
    } else if (const CDealDetail* deal = plainDeal(typeId, data)) {
        if (const CAccountKeyMemo* memo = accountKeyMemo(deal->m_accountInfo, ownAccount)) {
            m_nHash = CDealDetail::genHashKeyOfAccountHash(memo->keyHash(), deal->m_strExchangeID,
                                                           deal->m_strOrderSysID, deal->m_strDealID,
                                                           deal->m_nDirection);
            m_pKeyMemo = memo;
            return;
        }
    }
    key();
    m_nHash = utils::hash(m_key.m_strKey);
}

void CStoreRecordKey::holdText(const CAccountKeyMemo* ownAccount)
{
    // A second call changes nothing: the first snapshot, or the text already built, stays in
    // force.
    if (m_bHaveText || m_pHeldAccount != nullptr) {
        return;
    }
    // The constructor found the record's account to be the store's own: its memo does not change.
    if (ownAccount != nullptr && m_pKeyMemo == ownAccount) {
        const int typeId = m_key.m_nTypeId;
        const COrderDetail* order = plainOrder(typeId, m_data);
        const CDealDetail* deal = order ? nullptr : plainDeal(typeId, m_data);
        const std::string* market = order ? &order->m_strExchangeID : deal ? &deal->m_strExchangeID : nullptr;
        const std::string* orderSysID = order ? &order->m_strOrderSysID : deal ? &deal->m_strOrderSysID : nullptr;
        const std::string* dealID = deal ? &deal->m_strDealID : nullptr;
        const std::size_t dealLength = dealID ? dealID->size() : 0;
        // A market of 4 characters, an order id of 12 and a deal id of 8 make 24 and fit. Exactly
        // 64 still fits, as no terminator is stored.
        if (market && market->size() + orderSysID->size() + dealLength <= kHeldTexts) {
            // The texts lie end to end without separators, so the three lengths are what splits
            // them again: with 4 and 12 characters the deal id starts at offset 16.
            market->copy(m_szHeld, market->size());
            orderSysID->copy(m_szHeld + market->size(), orderSysID->size());
            if (dealID) {
                dealID->copy(m_szHeld + market->size() + orderSysID->size(), dealLength);
                m_nHeldDirection = deal->m_nDirection;
            }
            m_nHeldMarket = market->size();
            m_nHeldOrderSysID = orderSysID->size();
            m_nHeldDealID = dealLength;
            m_pHeldAccount = ownAccount;
            return;
        }
    }
    // Reached when the parts are too long or the hash came from elsewhere than the store's memo;
    // the text is then fixed now.
    key(ownAccount);
}

const IDataKey& CStoreRecordKey::key(const CAccountKeyMemo* ownAccount)
{
    if (m_bHaveText) {
        return m_key;
    }
    const int typeId = m_key.m_nTypeId;
    // The held parts take precedence over the record, which may have changed since holdText.
    if (m_pHeldAccount != nullptr) {
        const std::string market(m_szHeld, m_nHeldMarket);
        const std::string orderSysID(m_szHeld + m_nHeldMarket, m_nHeldOrderSysID);
        // holdText keeps parts of orders and deals only, so whatever is not an order here is a
        // deal.
        if (typeId == RECORD_ORDER_DETAIL) {
            m_key.m_strKey = COrderDetail::genKeyOfAccountKey(m_pHeldAccount->key(), market, orderSysID);
        } else {
            const std::string dealID(m_szHeld + m_nHeldMarket + m_nHeldOrderSysID, m_nHeldDealID);
            m_key.m_strKey = CDealDetail::genKeyOfAccountKey(m_pHeldAccount->key(), market, orderSysID, dealID,
                                                             m_nHeldDirection);
        }
        m_bHaveText = true;
        return m_key;
    }
    const COrderDetail* order = plainOrder(typeId, m_data);
    const CDealDetail* deal = order ? nullptr : plainDeal(typeId, m_data);
    // The memo is asked again: a callback on this thread may have filled it with another account since.
    const CAccountKeyMemo* memo = order ? accountKeyMemo(order->m_accountInfo, ownAccount)
        : deal ? accountKeyMemo(deal->m_accountInfo, ownAccount) : nullptr;
    if (order && memo) {
        m_key.m_strKey = COrderDetail::genKeyOfAccountKey(memo->key(), order->m_strExchangeID,
                                                          order->m_strOrderSysID);
    } else if (deal && memo) {
        m_key.m_strKey = CDealDetail::genKeyOfAccountKey(memo->key(), deal->m_strExchangeID,
                                                         deal->m_strOrderSysID, deal->m_strDealID,
                                                         deal->m_nDirection);
    } else {
        m_key.m_strKey = m_data.getKey();
    }
    m_bHaveText = true;
    return m_key;
}

}  // namespace qnservice
