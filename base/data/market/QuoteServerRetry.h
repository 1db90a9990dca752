#pragma once
// How the quote-server loops that try again after a failure pause, and when they give up.
//
// Pauses: the loop's first pause (1 s unless the loop has its own) after each of the first five failures, then
// doubling up to 30 s (1, 1, 1, 1, 1, 2, 4, 8, 16, 30 s for a first pause of 1 s). A loop keeps
// trying until it succeeds, until the setting "quoteServerRetryLimit" (attempts, default 0 = no limit) is
// reached, or until the host sets the flag "quoteServerStopRetry" (at shutdown); the flag is tested before each
// attempt and during each pause. Giving up writes one ERROR line naming the loop and the market.

#include <string>

namespace qnservice {

class CQuoteServerRetry {
public:
    CQuoteServerRetry(const std::string& loop, const std::string& market, double firstPauseSeconds = 1.0);

    // Before an attempt: false (after the give-up line) when the host asked the loops to stop.
    bool mayTry();
    // After a failed attempt, with the text of its error: false (after the give-up line) when the limit is
    // reached or the host asks to stop before the pause is over; otherwise true once the pause is over.
    bool pauseAfterFailure(const std::string& error);
    // The same for a loop whose failures pause differently by their kind: this failure's first pause instead of
    // the loop's (the count of failures, and so the doubling, is shared).
    bool pauseAfterFailure(const std::string& error, double firstPauseSeconds);

    // The failed attempts counted so far by pauseAfterFailure (never reset): 0 before the first.
    int failures() const { return m_failures; }

    // The pause after the given number of failures, in seconds.
    static double pauseSeconds(int failures, double firstPauseSeconds = 1.0);
    // Whether the host has set the flag "quoteServerStopRetry".
    static bool stopRequested();
    // The configured limit of attempts; 0 for none.
    static int retryLimit();
    // The text of the failure being handled (an error document's JSON, an exception's what()); call it inside a
    // catch block only.
    static std::string failureText();

private:
    void giveUp(const char* reason, const std::string& error) const;

    std::string m_loop;
    std::string m_market;
    double m_firstPauseSeconds;
    int m_failures = 0;
};

}  // namespace qnservice
