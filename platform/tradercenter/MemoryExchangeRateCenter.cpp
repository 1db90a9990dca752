/*
 * Files exchange rates in one map under account key, source and target currency, where an empty
 * account key marks a rate for all accounts. Both setters go through put, which holds the lock
 * exclusively, while look-ups share it. A look-up tries the account's own entry before the common
 * one.
 */
#include "tradercenter/MemoryExchangeRateCenter.h"

#include <mutex>

#include "records/Records.h"

namespace qnservice {

CMemoryExchangeRateCenter::CMemoryExchangeRateCenter() = default;
CMemoryExchangeRateCenter::~CMemoryExchangeRateCenter() = default;

boost::shared_ptr<CExchangeRateInfo> CMemoryExchangeRateCenter::getExchangeRateInfo(
    const boost::shared_ptr<CAccountInfo>& account, const std::string& from, const std::string& to)
{
    const std::string accountKey = accountKeyOf(account);
    std::shared_lock<std::shared_mutex> lock(m_mutex);
    auto found = m_rates.find(RateKey(accountKey, from, to));
    // With only ("", "HKD", "CNY") filed, an account keyed "A1" misses on its own key and gets
    // that rate here. An empty key has already searched this entry, so it is not tried twice.
    if (found == m_rates.end() && !accountKey.empty()) {
        found = m_rates.find(RateKey(std::string(), from, to));
    }
    return found == m_rates.end() ? boost::shared_ptr<CExchangeRateInfo>() : found->second;
}

void CMemoryExchangeRateCenter::addExchangeRate(const boost::shared_ptr<CExchangeRateInfo>& rate,
                                                const std::string& from, const std::string& to)
{
    put(RateKey(std::string(), from, to), rate);
}

void CMemoryExchangeRateCenter::setAccountExchangeRate(const std::string& accountKey,
                                                       const boost::shared_ptr<CExchangeRateInfo>& rate,
                                                       const std::string& from, const std::string& to)
{
    put(RateKey(accountKey, from, to), rate);
}

void CMemoryExchangeRateCenter::put(const RateKey& key, const boost::shared_ptr<CExchangeRateInfo>& rate)
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    if (rate) {
        m_rates[key] = rate;
    } else {
        // Removing an account's own rate lets the rate for all accounts, if filed, answer for it
        // again.
        m_rates.erase(key);
    }
}

void CMemoryExchangeRateCenter::clear()
{
    std::unique_lock<std::shared_mutex> lock(m_mutex);
    m_rates.clear();
}

}  // namespace qnservice
