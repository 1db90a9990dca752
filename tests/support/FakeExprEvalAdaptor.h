/*
 * Lets tests of expression evaluation decide the answers and check afterwards what was asked. Each
 * override first records its question through ask, then answers from a public table or value, so a
 * question without an answer is recorded as well. The recorded lists are guarded by a mutex and
 * handed out as copies. The answers have no lock and must stay unchanged while evaluations run on
 * other threads.
 */
#pragma once
// An expression adaptor answering from tables the test fills, recording every question.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "tradercenter/IExpressionEvaluateAdaptor.h"

namespace qnservice {
namespace test {

class CFakeExprEvalAdaptor : public IExpressionEvaluateAdaptor {
public:
    typedef std::pair<std::string, std::string> MarketCode;

    // Answers; fill them before evaluations run on other threads.
    std::map<MarketCode, boost::shared_ptr<IData>> instrumentData;
    std::map<MarketCode, boost::shared_ptr<CPriceData>> prices;
    bool priceUsable = true;
    std::string priceReason;  // written when the price is refused
    std::map<MarketCode, int> exchangeStatus;
    std::map<MarketCode, bool> statusOf;
    double orderableVolume = 0.0;
    std::string orderableNote;

    // Gives null for a pair that is not in the table, as getPriceData does.
    boost::shared_ptr<IData> getInstrumentData(const std::string& market, const std::string& code) override
    {
        ask("getInstrumentData", market, code);
        const auto it = instrumentData.find(MarketCode(market, code));
        return it == instrumentData.end() ? boost::shared_ptr<IData>() : it->second;
    }
    // The integer argument is neither recorded nor used to choose the answer.
    boost::shared_ptr<CPriceData> getPriceData(const std::string& market, const std::string& code, int) override
    {
        ask("getPriceData", market, code);
        const auto it = prices.find(MarketCode(market, code));
        return it == prices.end() ? boost::shared_ptr<CPriceData>() : it->second;
    }
    // The answer depends on priceUsable alone, not on the price or the flags. The reason is
    // written only on refusal and only when the caller passed a string; otherwise the caller's
    // text stays as it was.
    bool checkPriceData(const boost::shared_ptr<CPriceData>&, int64_t flags, std::string* reason) override
    {
        {
            // This lock needs its own block: ask takes the same mutex, and std::mutex cannot be
            // locked twice by one thread.
            std::lock_guard<std::mutex> guard(m_mutex);
            m_checkFlags.push_back(flags);
        }
        ask("checkPriceData", std::string(), std::string());
        if (!priceUsable && reason != nullptr) *reason = priceReason;
        return priceUsable;
    }
    // Without a table entry the caller's status is left untouched, so whatever value it held
    // before the call remains.
    void queryExchangeStatus(const std::string& market, const std::string& code, int* status) override
    {
        ask("queryExchangeStatus", market, code);
        const auto it = exchangeStatus.find(MarketCode(market, code));
        if (it != exchangeStatus.end() && status != nullptr) *status = it->second;
    }
    // The key is recorded as the question's text but does not affect the answer. A pair missing
    // from the table counts as false.
    bool isExchangeStatusOf(const std::string& market, const std::string& code, const std::string& key) override
    {
        ask("isExchangeStatusOf", market, code, key);
        const auto it = statusOf.find(MarketCode(market, code));
        return it != statusOf.end() && it->second;
    }
    // Returns the same volume for every instrument. The note is overwritten even when
    // orderableNote is empty, unlike the reason in checkPriceData.
    double getOrderableVolume(const std::string& market, const std::string& code, const std::string& param, int,
                              int, std::string* note) override
    {
        ask("getOrderableVolume", market, code, param);
        if (note != nullptr) *note = orderableNote;
        return orderableVolume;
    }

    // The text is the key or parameter of the two operations that pass one, and empty for the
    // others. For checkPriceData the market and code are empty too; its flags are in checkFlags.
    struct CQuestion {
        std::string operation;
        std::string market;
        std::string code;
        std::string text;
    };
    std::vector<CQuestion> questions() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_questions;
    }
    std::vector<int64_t> checkFlags() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_checkFlags;
    }

private:
    void ask(const char* operation, const std::string& market, const std::string& code,
             const std::string& text = std::string())
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_questions.push_back(CQuestion{operation, market, code, text});
    }

    mutable std::mutex m_mutex;
    std::vector<CQuestion> m_questions;
    std::vector<int64_t> m_checkFlags;
};

}  // namespace test
}  // namespace qnservice
