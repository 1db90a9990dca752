#include "tradercenter/QuoteRequest.h"

namespace qnservice {

CQuoteRequest::CQuoteRequest(int platformId, const std::string& market, const std::string& code,
                             const boost::function<void()>& releaseAction)
    : m_nPlatformId(platformId), m_strMarket(market), m_strCode(code), m_fnRelease(releaseAction)
{
}

CQuoteRequest::~CQuoteRequest()
{
    release();
}

void CQuoteRequest::release()
{
    // Only the first caller runs the action (and waits in it); a second caller, for instance a callback of this
    // very subscription, must not block on the first.
    if (m_bReleased.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    boost::function<void()> action;
    action.swap(m_fnRelease);
    if (action) {
        action();
    }
}

}  // namespace qnservice
