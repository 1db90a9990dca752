#pragma once
// In-memory quote primitive: a quote hub into which the host (or a test) pushes prices.
//
// pushPrice stores the price as the latest of its (platform id, market, code) and hands it to every live
// subscription of that key, on the pushing thread, outside every lock of the hub. A subscription lives while its
// CQuoteRequest handle is held. Releasing the handle waits until callbacks of the subscription running on other
// threads have returned, so none runs after the release returned; a callback may release its own handle (the
// release then does not wait for itself, and the callback object is destroyed once the callback has returned).
// A callback must not release a handle whose callback may at the same time be releasing the caller's own.

#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "tradercenter/IPrimitive.h"

namespace qnservice {

class CMemoryPrimitive : public IPrimitive {
public:
    CMemoryPrimitive();
    ~CMemoryPrimitive() override;

    CMemoryPrimitive(const CMemoryPrimitive&) = delete;
    CMemoryPrimitive& operator=(const CMemoryPrimitive&) = delete;

    using IPrimitive::getPriceData;

    boost::shared_ptr<CQuoteRequest> subQuote(int platformId, const std::string& market, const std::string& code,
                                              const QuoteCallback& callback) override;
    int64_t subscribeQuote(int type, const std::string& market, const std::string& code,
                           const QuoteCallback& callback) override;
    bool unsubscribeQuote(int type, const std::string& market, const std::string& code, int64_t id) override;
    boost::shared_ptr<CPriceData> getPriceData(int platformId, const std::string& market,
                                               const std::string& code) override;
    // The time set by setCurrentTime, else the system clock.
    int64_t getCurrentTime() override;
    // False unless set by setNewCalcBrokerType.
    bool isNewCalcBrokerType(int brokerType) override;
    boost::shared_ptr<CAccountInfo> getAccountInfoByKey(const std::string& accountKey) override;
    std::string getLinkedAccountKey(const std::string& accountKey) override;

    // Host side. An empty price is ignored (false). A callback that throws is logged; the others still get the
    // price. A price under a platform id nobody subscribed, while its instrument is subscribed under another id,
    // reaches no callback and writes INFO once per key (then DEBUG) naming the id subscribed.
    bool pushPrice(const boost::shared_ptr<CPriceData>& price);
    // Forgets every stored price (subscriptions stay).
    void clearPrices();
    // Live subscriptions of the key, handles and ids together.
    std::size_t getSubscriptionCount(int platformId, const std::string& market, const std::string& code) const;

    // 0 returns to the system clock.
    void setCurrentTime(int64_t seconds);
    // Makes isNewCalcBrokerType answer `newCalc` for the broker type (false for every type until set).
    void setNewCalcBrokerType(int brokerType, bool newCalc);
    // An empty account removes the key.
    void setAccountInfo(const std::string& accountKey, const boost::shared_ptr<CAccountInfo>& account);
    // An empty linked key removes the entry.
    void setLinkedAccountKey(const std::string& accountKey, const std::string& linkedKey);

    struct Hub;

private:
    // Shared with the handles, which outlive the primitive when their holders keep them.
    boost::shared_ptr<Hub> m_hub;
};

}  // namespace qnservice
