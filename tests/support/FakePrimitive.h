/*
 * Records calls to the quote hub without changing their results. Each override stores its
 * arguments in a list of its own and then forwards to CMemoryPrimitive, whose result it returns.
 * Recording comes first, so a call that finds nothing is listed too. One mutex guards all the
 * lists, and tests read them as copies in call order; the order between different lists is not
 * kept.
 */
#pragma once
// The in-memory quote hub, recording what it was asked. Push prices with pushPrice; set the clock, accounts and
// linked keys with the setters of CMemoryPrimitive.

#include <cstdint>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "tradercenter/MemoryPrimitive.h"

namespace qnservice {
namespace test {

class CFakePrimitive : public CMemoryPrimitive {
public:
    // (platform id, market, code) of a question.
    typedef std::tuple<int, std::string, std::string> QuoteKey;

    using CMemoryPrimitive::getPriceData;

    // If the base class itself calls one of the functions overridden here, virtual dispatch brings
    // that call back to this class and it is recorded as well.
    boost::shared_ptr<CQuoteRequest> subQuote(int platformId, const std::string& market, const std::string& code,
                                              const QuoteCallback& callback) override
    {
        remember(m_subQuotes, QuoteKey(platformId, market, code));
        return CMemoryPrimitive::subQuote(platformId, market, code, callback);
    }
    // The first element of the recorded key is the type here, not a platform id. The id that the
    // base returns is not recorded.
    int64_t subscribeQuote(int type, const std::string& market, const std::string& code,
                           const QuoteCallback& callback) override
    {
        remember(m_subscribes, QuoteKey(type, market, code));
        return CMemoryPrimitive::subscribeQuote(type, market, code, callback);
    }
    // Recorded together with the id whether or not the base accepts the request, so the list shows
    // attempts rather than successes.
    bool unsubscribeQuote(int type, const std::string& market, const std::string& code, int64_t id) override
    {
        remember(m_unsubscribes, std::make_pair(QuoteKey(type, market, code), id));
        return CMemoryPrimitive::unsubscribeQuote(type, market, code, id);
    }
    // Only this overload is recorded. The using declaration above keeps any others from the base
    // callable, which this override would otherwise hide.
    boost::shared_ptr<CPriceData> getPriceData(int platformId, const std::string& market,
                                               const std::string& code) override
    {
        remember(m_priceQueries, QuoteKey(platformId, market, code));
        return CMemoryPrimitive::getPriceData(platformId, market, code);
    }
    int64_t getCurrentTime() override
    {
        // The call has no arguments to keep, so a 0 is stored as a mark and timeQueries reports
        // just the number of marks.
        remember(m_timeQueries, 0);
        return CMemoryPrimitive::getCurrentTime();
    }
    bool isNewCalcBrokerType(int brokerType) override
    {
        remember(m_brokerTypeQueries, brokerType);
        return CMemoryPrimitive::isNewCalcBrokerType(brokerType);
    }
    boost::shared_ptr<CAccountInfo> getAccountInfoByKey(const std::string& accountKey) override
    {
        remember(m_accountQueries, accountKey);
        return CMemoryPrimitive::getAccountInfoByKey(accountKey);
    }
    std::string getLinkedAccountKey(const std::string& accountKey) override
    {
        remember(m_linkedQueries, accountKey);
        return CMemoryPrimitive::getLinkedAccountKey(accountKey);
    }

    std::vector<QuoteKey> subQuotes() const { return copy(m_subQuotes); }
    std::vector<QuoteKey> subscribes() const { return copy(m_subscribes); }
    std::vector<std::pair<QuoteKey, int64_t>> unsubscribes() const { return copy(m_unsubscribes); }
    std::vector<QuoteKey> priceQueries() const { return copy(m_priceQueries); }
    std::size_t timeQueries() const { return copy(m_timeQueries).size(); }
    std::vector<int> brokerTypeQueries() const { return copy(m_brokerTypeQueries); }
    std::vector<std::string> accountQueries() const { return copy(m_accountQueries); }
    std::vector<std::string> linkedQueries() const { return copy(m_linkedQueries); }

private:
    // T is deduced from both the list and the value, so the value must have exactly the element
    // type; this is why callers build a QuoteKey explicitly. The lock is released on return,
    // before the caller forwards to the base, so a base function or callback that enters another
    // override can record without blocking on its own thread.
    template <class T>
    void remember(std::vector<T>& list, const T& value)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        list.push_back(value);
    }
    // Copies under the lock, so the caller's list stays unchanged while other threads go on
    // recording.
    template <class T>
    std::vector<T> copy(const std::vector<T>& list) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return list;
    }

    // Mutable because the const getters lock it through copy. It protects the lists below, not the
    // state of the base class.
    mutable std::mutex m_mutex;
    std::vector<QuoteKey> m_subQuotes;
    std::vector<QuoteKey> m_subscribes;
    std::vector<std::pair<QuoteKey, int64_t>> m_unsubscribes;
    std::vector<QuoteKey> m_priceQueries;
    std::vector<int> m_timeQueries;
    std::vector<int> m_brokerTypeQueries;
    std::vector<std::string> m_accountQueries;
    std::vector<std::string> m_linkedQueries;
};

}  // namespace test
}  // namespace qnservice
