#pragma once
// In-memory exchange-rate centre: one rate record per currency pair, and per account where an account has a rate
// of its own (by IData::getKey of the account info).

#include <map>
#include <shared_mutex>
#include <string>
#include <tuple>

#include "tradercenter/IExchangeRateCenter.h"

namespace qnservice {

class CMemoryExchangeRateCenter : public IExchangeRateCenter {
public:
    CMemoryExchangeRateCenter();
    ~CMemoryExchangeRateCenter() override;

    // The account's own rate of the pair, else the pair's rate, else empty.
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const boost::shared_ptr<CAccountInfo>& account,
                                                             const std::string& from, const std::string& to) override;
    void addExchangeRate(const boost::shared_ptr<CExchangeRateInfo>& rate, const std::string& from,
                         const std::string& to) override;

    // Host side: a rate of one account. An empty rate removes it.
    void setAccountExchangeRate(const std::string& accountKey, const boost::shared_ptr<CExchangeRateInfo>& rate,
                                const std::string& from, const std::string& to);
    // Forgets every rate, the accounts' own and those for all accounts.
    void clear();

private:
    typedef std::tuple<std::string, std::string, std::string> RateKey;  // account key ("" for all), from, to

    void put(const RateKey& key, const boost::shared_ptr<CExchangeRateInfo>& rate);

    mutable std::shared_mutex m_mutex;
    std::map<RateKey, boost::shared_ptr<CExchangeRateInfo>> m_rates;
};

}  // namespace qnservice
