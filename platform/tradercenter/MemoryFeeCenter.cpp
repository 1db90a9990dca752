/*
 * Answers fee records from a table keyed by account key, market and code, where an empty account
 * key holds the records shared by all accounts. An account's own record goes before a shared one,
 * and a shared one passes through forAccount on its way out. Readers share the lock;
 * setInstrumentFee and clear hold it exclusively.
 */
#include "tradercenter/MemoryFeeCenter.h"

#include <mutex>
#include <utility>

#include "records/Records.h"

namespace qnservice {

namespace {

// The fee formulas take the broker type from the record's own account, so a record for every account filed
// without one is handed to an asking account as a copy carrying that account.
boost::shared_ptr<CInstrumentFee> forAccount(const boost::shared_ptr<CInstrumentFee>& fee,
                                             const boost::shared_ptr<CAccountInfo>& account)
{
    if (!fee || fee->m_accountInfo || !account) {
        return fee;
    }
    // The copy keeps the filed record without an account. Writing the account into the filed one
    // would hand the first asker's account to all later ones.
    const boost::shared_ptr<CInstrumentFee> copy = boost::make_shared<CInstrumentFee>(*fee);
    copy->m_accountInfo = account;
    return copy;
}

}  // namespace

CMemoryFeeCenter::CMemoryFeeCenter() = default;
CMemoryFeeCenter::~CMemoryFeeCenter() = default;

boost::shared_ptr<CInstrumentFee> CMemoryFeeCenter::getInstrumentFee(const boost::shared_ptr<CAccountInfo>& account,
                                                                     const std::string& market,
                                                                     const std::string& code)
{
    const std::string accountKey = accountKeyOf(account);
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    auto found = m_fees.find(FeeKey(accountKey, market, code));
    if (found != m_fees.end()) {
        return found->second;
    }
    // With an empty key the search above was already the one for shared records.
    if (accountKey.empty()) {
        return boost::shared_ptr<CInstrumentFee>();
    }
    found = m_fees.find(FeeKey(std::string(), market, code));
    return found == m_fees.end() ? boost::shared_ptr<CInstrumentFee>() : forAccount(found->second, account);
}

void CMemoryFeeCenter::getInstrumentFees(const boost::shared_ptr<CAccountInfo>& account,
                                         std::vector<boost::shared_ptr<CInstrumentFee>>& fees)
{
    const std::string accountKey = accountKeyOf(account);
    // Keyed by market and code, so an instrument filed both for the account and for all accounts
    // is listed once.
    std::map<std::pair<std::string, std::string>, boost::shared_ptr<CInstrumentFee>> applying;
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    for (const auto& entry : m_fees) {
        const std::string& owner = std::get<0>(entry.first);
        const std::pair<std::string, std::string> instrument(std::get<1>(entry.first), std::get<2>(entry.first));
        if (owner == accountKey) {
            applying[instrument] = entry.second;  // the account's own wins over the shared one
        } else if (owner.empty()) {
            // Unlike the assignment above, insert leaves an existing entry alone, so the account's
            // own record stays whichever of the two is visited first. When the asking key is
            // empty, shared records match the first branch and go out as filed.
            applying.insert(std::make_pair(instrument, forAccount(entry.second, account)));
        }
    }
    for (const auto& entry : applying) {
        fees.push_back(entry.second);
    }
}

void CMemoryFeeCenter::setInstrumentFee(const std::string& accountKey, const std::string& market,
                                        const std::string& code, const boost::shared_ptr<CInstrumentFee>& fee)
{
    const FeeKey key(accountKey, market, code);
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    if (fee) {
        m_fees[key] = fee;
    } else {
        m_fees.erase(key);
    }
}

bool CMemoryFeeCenter::addInstrumentFee(const boost::shared_ptr<CInstrumentFee>& fee)
{
    if (!fee || !fee->m_instrumentDetail) {
        return false;
    }
    // The lock is taken inside setInstrumentFee; holding it here as well would deadlock, as a
    // shared_mutex is not recursive. A record whose account gives an empty key is filed for all
    // accounts.
    setInstrumentFee(accountKeyOf(fee->m_accountInfo), fee->m_instrumentDetail->ExchangeID,
                     fee->m_instrumentDetail->InstrumentID, fee);
    return true;
}

void CMemoryFeeCenter::clear()
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_fees.clear();
}

}  // namespace qnservice
