#include "market/QuoteServerRetry.h"

#include <algorithm>
#include <exception>

#include "bson/BsonText.h"
#include "config/ConfigCollector.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

constexpr int kSteadyFailures = 5;        // failures that cost one second each
constexpr double kLongestPauseSeconds = 30.0;

}  // namespace

CQuoteServerRetry::CQuoteServerRetry(const std::string& loop, const std::string& market, double firstPauseSeconds)
    : m_loop(loop), m_market(market), m_firstPauseSeconds(firstPauseSeconds)
{
}

double CQuoteServerRetry::pauseSeconds(int failures, double firstPauseSeconds)
{
    if (failures <= kSteadyFailures) {
        return std::min(firstPauseSeconds, kLongestPauseSeconds);
    }
    double pause = firstPauseSeconds;
    for (int i = kSteadyFailures; i < failures && pause < kLongestPauseSeconds; ++i) {
        pause *= 2.0;
    }
    return std::min(pause, kLongestPauseSeconds);
}

bool CQuoteServerRetry::stopRequested()
{
    return ConfigCollector::instance()->getFlag("quoteServerStopRetry");
}

int CQuoteServerRetry::retryLimit()
{
    const long long limit = ConfigCollector::instance()->getInt("quoteServerRetryLimit", "*", 0);
    return limit > 0 ? static_cast<int>(std::min<long long>(limit, 1 << 30)) : 0;
}

std::string CQuoteServerRetry::failureText()
{
    try {
        throw;
    } catch (const bson::BSONObj& error) {
        return bson::jsonText(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void CQuoteServerRetry::giveUp(const char* reason, const std::string& error) const
{
    QN_LOG_FMT(QN_LOG_ERROR, "{}: quote server requests for market {} given up after {} failed attempts ({}){}{}",
               m_loop, m_market, m_failures, reason, error.empty() ? "" : ": ", error);
}

bool CQuoteServerRetry::mayTry()
{
    if (stopRequested()) {
        giveUp("stop requested", std::string());
        return false;
    }
    return true;
}

bool CQuoteServerRetry::pauseAfterFailure(const std::string& error)
{
    return pauseAfterFailure(error, m_firstPauseSeconds);
}

bool CQuoteServerRetry::pauseAfterFailure(const std::string& error, double firstPauseSeconds)
{
    ++m_failures;
    const int limit = retryLimit();
    if (limit > 0 && m_failures >= limit) {
        giveUp("retry limit", error);
        return false;
    }
    utils::sleep(pauseSeconds(m_failures, firstPauseSeconds), &CQuoteServerRetry::stopRequested);
    if (stopRequested()) {
        giveUp("stop requested", error);
        return false;
    }
    return true;
}

}  // namespace qnservice
