#pragma once
// Fee centre of the client: the fee record (commission and margin rates) of an account for an instrument.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace qnservice {

class CAccountInfo;
class CInstrumentFee;

class IFeeCenter {
public:
    virtual ~IFeeCenter();

    // The account's fee record of the instrument, or empty. A record carries its instrument and its account.
    virtual boost::shared_ptr<CInstrumentFee> getInstrumentFee(const boost::shared_ptr<CAccountInfo>& account,
                                                               const std::string& market,
                                                               const std::string& code) = 0;
    // Out form of the same look-up: true when found.
    bool getInstrumentFee(boost::shared_ptr<CInstrumentFee>& fee, const boost::shared_ptr<CAccountInfo>& account,
                          const std::string& market, const std::string& code);

    // Every fee record of the account (entries may be empty), appended to `fees`.
    virtual void getInstrumentFees(const boost::shared_ptr<CAccountInfo>& account,
                                   std::vector<boost::shared_ptr<CInstrumentFee>>& fees) = 0;
};

}  // namespace qnservice
