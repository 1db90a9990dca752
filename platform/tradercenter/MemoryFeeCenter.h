#pragma once
// In-memory fee centre: fee records by account key (IData::getKey of the account info), market and code. A
// record filed under the empty account key serves every account that has none of its own for the instrument.
// Only those two keys are asked: no product-level or market-default record. The fee formulas read the record's
// own m_accountInfo (the broker type picks the formula), so a record for every account filed without one is
// handed to an asking account as a copy carrying that account; every other record comes back as filed.

#include <map>
#include <shared_mutex>
#include <string>
#include <tuple>
#include <vector>

#include "tradercenter/IFeeCenter.h"

namespace qnservice {

class CMemoryFeeCenter : public IFeeCenter {
public:
    CMemoryFeeCenter();
    ~CMemoryFeeCenter() override;

    using IFeeCenter::getInstrumentFee;

    // The account's own record under exactly (account key, market, code), else the one filed under ("", market,
    // code) (as a copy carrying `account` when filed without an account), else empty; no product or market
    // fallback. An empty account asks for the record for every account.
    boost::shared_ptr<CInstrumentFee> getInstrumentFee(const boost::shared_ptr<CAccountInfo>& account,
                                                       const std::string& market, const std::string& code) override;
    // The records that apply to the account, in market and code order: its own, and those for every account on
    // instruments it has none of its own for.
    void getInstrumentFees(const boost::shared_ptr<CAccountInfo>& account,
                           std::vector<boost::shared_ptr<CInstrumentFee>>& fees) override;

    // Host side. An empty fee removes the entry.
    void setInstrumentFee(const std::string& accountKey, const std::string& market, const std::string& code,
                          const boost::shared_ptr<CInstrumentFee>& fee);
    // Files a record under its own account (m_accountInfo; none: every account) and instrument
    // (m_instrumentDetail); false when it has no instrument. The instrument's InstrumentID is taken as it is: a
    // product id ("cu") files a record for the code "cu", which no contract of the product finds.
    bool addInstrumentFee(const boost::shared_ptr<CInstrumentFee>& fee);
    // Forgets every fee, the accounts' own and those for all accounts.
    void clear();

private:
    typedef std::tuple<std::string, std::string, std::string> FeeKey;  // account key, market, code

    mutable std::shared_mutex m_mutex;
    std::map<FeeKey, boost::shared_ptr<CInstrumentFee>> m_fees;
};

}  // namespace qnservice
