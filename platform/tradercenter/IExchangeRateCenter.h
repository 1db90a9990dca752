#pragma once
// Exchange-rate centre of the client: the rate record of a currency pair, per account where accounts differ.
//
// The rate loaders (CExchangeRateHelper) fill it with (currency, "CNY") and the data center's currency map alike.
// Read by CAccountDetailHelper::getAccountRate and the AccountMoneyHelper rate calls (which fall back to
// IDataCenter::getExchangeRateInfo(accountKey) when no centre is installed); the position and deal rate
// look-ups (getPositionRate, getDealRate) read the data center only.

#include <string>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CAccountInfo;
class CExchangeRateInfo;

class IExchangeRateCenter {
public:
    virtual ~IExchangeRateCenter();

    // The rate of converting `from` into `to` ("HKD", "CNY") for the account, or empty when there is none. A pair
    // is one-way: filing (HKD, CNY) answers nothing for (CNY, HKD), and no reverse rate is derived.
    virtual boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const boost::shared_ptr<CAccountInfo>& account,
                                                                     const std::string& from,
                                                                     const std::string& to) = 0;
    // Keeps `rate` as the rate of the pair (from, to); a later call for the same pair replaces it. An empty rate
    // removes the pair.
    virtual void addExchangeRate(const boost::shared_ptr<CExchangeRateInfo>& rate, const std::string& from,
                                 const std::string& to) = 0;
};

}  // namespace qnservice
