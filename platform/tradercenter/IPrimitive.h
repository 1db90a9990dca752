#pragma once
// Quote primitive of the client: quote subscriptions, the latest quotes, the server clock and a few account
// look-ups of the host.

#include <cstdint>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "tradercenter/QuoteRequest.h"

namespace qnservice {

class CAccountInfo;
class CPriceData;

class IPrimitive {
public:
    typedef boost::function<void(boost::shared_ptr<CPriceData>)> QuoteCallback;

    virtual ~IPrimitive();

    // Subscribes to the quotes of (platform id, market, code). Prices reach the callback on the primitive's quote
    // thread while the returned handle is held; once the handle's release has returned, the callback is not
    // called again. An empty callback only makes quotes of the instrument flow. Never empty.
    virtual boost::shared_ptr<CQuoteRequest> subQuote(int platformId, const std::string& market,
                                                      const std::string& code, const QuoteCallback& callback) = 0;

    // The id form of the same subscription: the id (never 0) ends it through unsubscribeQuote. `type` is the
    // quote platform id.
    virtual int64_t subscribeQuote(int type, const std::string& market, const std::string& code,
                                   const QuoteCallback& callback) = 0;
    // Ends the subscription of `id` when it was made for (type, market, code); false when there is none. Returns
    // when no callback of it runs any more on another thread.
    virtual bool unsubscribeQuote(int type, const std::string& market, const std::string& code, int64_t id) = 0;

    // The latest quote of the instrument, or empty when there is none.
    virtual boost::shared_ptr<CPriceData> getPriceData(int platformId, const std::string& market,
                                                       const std::string& code) = 0;
    // Out form of the same look-up: true when there is a quote.
    bool getPriceData(boost::shared_ptr<CPriceData>& price, int platformId, const std::string& market,
                      const std::string& code);

    // Server time in seconds since the epoch.
    virtual int64_t getCurrentTime() = 0;

    // Whether accounts of a broker type outside the library's own list are calculated by the new calculator.
    virtual bool isNewCalcBrokerType(int brokerType) = 0;

    // The account registered in the host under an account key, or empty.
    virtual boost::shared_ptr<CAccountInfo> getAccountInfoByKey(const std::string& accountKey) = 0;
    // The key of the account linked to an account (the Shanghai connect account of a Shenzhen connect one, say),
    // or the empty text. One way: a link from A to B answers nothing for B.
    virtual std::string getLinkedAccountKey(const std::string& accountKey) = 0;
};

}  // namespace qnservice
