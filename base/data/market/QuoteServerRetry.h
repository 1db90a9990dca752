#pragma once
// How the quote-server loops that try again after a failure pause, and when they give up.
//
// Pauses: 1 s after each of the first five failures, then 2, 4, 8, 16 s and 30 s from then on. A loop keeps
// trying until it succeeds, until the setting "quoteServerRetryLimit" (attempts, default 0 = no limit) is
// reached, or until the host sets the flag "quoteServerStopRetry" (at shutdown); the flag is tested before each
// attempt and during each pause. Giving up writes one ERROR line naming the loop and the market.

#include <string>

namespace qnservice {

class CQuoteServerRetry {
public:
    CQuoteServerRetry(const std::string& loop, const std::string& market);

    // Before an attempt: false (after the give-up line) when the host asked the loops to stop.
    bool mayTry();
    // After a failed attempt, with the text of its error: false (after the give-up line) when the limit is
    // reached or the host asks to stop before the pause is over; otherwise true once the pause is over.
    bool pauseAfterFailure(const std::string& error);

    int failures() const { return m_failures; }

    // The pause after the given number of failures, in seconds.
    static double pauseSeconds(int failures);
    static bool stopRequested();
    // The configured limit of attempts; 0 for none.
    static int retryLimit();

private:
    void giveUp(const char* reason, const std::string& error) const;

    std::string m_loop;
    std::string m_market;
    int m_failures = 0;
};

}  // namespace qnservice
