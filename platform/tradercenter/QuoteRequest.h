#pragma once
// Handle of one quote subscription.
//
// The subscriber keeps the handle for as long as it wants prices; dropping the last reference (or calling
// release()) ends the subscription. A primitive hands out handles built around its own release action, which
// runs exactly once and, by the primitive's contract, returns only when no callback of the subscription runs any
// more on another thread.

#include <atomic>
#include <string>

#include <boost/function.hpp>

namespace qnservice {

class CQuoteRequest {
public:
    CQuoteRequest(int platformId, const std::string& market, const std::string& code,
                  const boost::function<void()>& releaseAction);
    virtual ~CQuoteRequest();

    CQuoteRequest(const CQuoteRequest&) = delete;
    CQuoteRequest& operator=(const CQuoteRequest&) = delete;

    // The quote platform id the subscription was made for, as given.
    int getPlatformId() const { return m_nPlatformId; }
    // The market of the subscribed instrument, as given.
    const std::string& getMarket() const { return m_strMarket; }
    // The code of the subscribed instrument, as given.
    const std::string& getCode() const { return m_strCode; }

    // Ends the subscription now; later calls (and the destructor) do nothing. Thread-safe.
    void release();
    // Whether release() has ended the subscription.
    bool isReleased() const { return m_bReleased.load(std::memory_order_acquire); }

private:
    const int m_nPlatformId;
    const std::string m_strMarket;
    const std::string m_strCode;
    boost::function<void()> m_fnRelease;
    std::atomic<bool> m_bReleased{false};
};

}  // namespace qnservice
