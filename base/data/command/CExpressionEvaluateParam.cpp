/*
 * Keeps what an evaluation asks for: hooks by token type, an adaptor, and quotes stored by market
 * and code. getPrice answers from the stored quotes or from the adaptor, with no fallback between
 * them. Storing and erasing a quote also maintain a second map, from update time to quote keys,
 * whose two ends checkPriceTimeLag compares. One lock covers both maps for the whole of each
 * change.
 */
#include "command/CExpressionEvaluateParam.h"

#include <boost/thread/locks.hpp>
#include <fmt/format.h>

#include "tradercenter/TraderCenter.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Deleter that does nothing, so that an adaptor owned by the caller can sit in the same shared
// pointer as a shared one.
struct CNoDelete {
    void operator()(IExpressionEvaluateAdaptor*) const {}
};

}  // namespace

CExpressionEvaluateParam::CExpressionEvaluateParam(double failValue, const std::string& key, EExchangeStatus status)
    : m_dFailValue(failValue), m_strKey(key), m_eStatus(status),
      m_adaptor(TraderCenter::instance()->getExprEvalAdaptor())
{
}

CExpressionEvaluateParam::~CExpressionEvaluateParam() = default;

void CExpressionEvaluateParam::setAdaptor(IExpressionEvaluateAdaptor* adaptor)
{
    // Releases the share held on the previous adaptor. The new one must outlive its use here; null
    // makes getPrice answer an empty pointer.
    m_adaptor.reset(adaptor, CNoDelete());
}

void CExpressionEvaluateParam::setHookFunc(int tokenType, const HookFunc& func)
{
    if (!m_hooks) {
        m_hooks.reset(new HookMap);
    }
    (*m_hooks)[tokenType] = func;
}

bool CExpressionEvaluateParam::getHookValue(const CCommandConditionToken& token, double* value) const
{
    if (value == nullptr || !m_hooks) {
        return false;
    }
    const auto it = m_hooks->find(token.m_nTokenType);
    // Calling an empty boost::function throws, so an empty hook counts as none.
    if (it == m_hooks->end() || it->second.empty()) {
        return false;
    }
    return it->second(token, value);
}

void CExpressionEvaluateParam::eraseHookFunc(int tokenType)
{
    if (m_hooks) {
        m_hooks->erase(tokenType);
    }
}

bool CExpressionEvaluateParam::hasHookFunc(int tokenType) const
{
    if (!m_hooks) {
        return false;
    }
    const auto it = m_hooks->find(tokenType);
    return it != m_hooks->end() && !it->second.empty();
}

boost::shared_ptr<CPriceData> CExpressionEvaluateParam::getPrice(const std::string& market,
                                                                 const std::string& code) const
{
    if (hasOption(EXPR_EVAL_PRICE_MAP)) {
        // Readers share the lock. The pointer is copied out under it, so the caller's quote lives
        // on even if the entry is erased right after.
        boost::shared_lock<boost::shared_mutex> lock(m_priceMutex);
        const auto marketIt = m_prices.find(market);
        if (marketIt == m_prices.end()) {
            return boost::shared_ptr<CPriceData>();
        }
        const auto codeIt = marketIt->second.find(code);
        return codeIt == marketIt->second.end() ? boost::shared_ptr<CPriceData>() : codeIt->second;
    }
    if (!m_adaptor) {
        return boost::shared_ptr<CPriceData>();
    }
    return m_adaptor->getPriceData(market, code, 0);
}

void CExpressionEvaluateParam::setPrice(const std::string& market, const std::string& code,
                                        const boost::shared_ptr<CPriceData>& price)
{
    if (!price) {
        // erasePrice takes the same lock, which is not recursive, so this must run before the lock
        // below.
        erasePrice(market, code);
        return;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_priceMutex);
    boost::shared_ptr<CPriceData>& slot = m_prices[market][code];
    if (hasOption(EXPR_EVAL_PRICE_TIME)) {
        const std::string key = utils::kpStockKey(price->m_strExchangeID, price->m_strInstrumentID);
        if (!slot) {
            m_time2Codes[price->m_nUpdateTime].insert(key);
        } else if (slot->m_nUpdateTime != price->m_nUpdateTime) {
            // The old time comes from the stored quote, so this must precede the assignment to
            // slot, and a quote's time must not change while it is stored. Going from 100 to 103
            // moves the key between those two sets.
            eraseTime2Code(slot->m_nUpdateTime, key);
            m_time2Codes[price->m_nUpdateTime].insert(key);
        }
    }
    slot = price;
}

void CExpressionEvaluateParam::erasePrice(const std::string& market, const std::string& code)
{
    boost::unique_lock<boost::shared_mutex> lock(m_priceMutex);
    const auto marketIt = m_prices.find(market);
    if (marketIt == m_prices.end()) {
        return;
    }
    const auto codeIt = marketIt->second.find(code);
    if (codeIt == marketIt->second.end()) {
        return;
    }
    if (codeIt->second) {
        const CPriceData& stored = *codeIt->second;
        // Done whatever the option says, as it may have been cleared since the quote was stored; a
        // time not in the index is ignored.
        eraseTime2Code(stored.m_nUpdateTime, utils::kpStockKey(stored.m_strExchangeID, stored.m_strInstrumentID));
    }
    marketIt->second.erase(codeIt);  // the market entry stays
}

void CExpressionEvaluateParam::clearPrice()
{
    boost::unique_lock<boost::shared_mutex> lock(m_priceMutex);
    m_prices.clear();
    m_time2Codes.clear();
}

void CExpressionEvaluateParam::eraseTime2Code(int updateTime, const std::string& key)
{
    const auto it = m_time2Codes.find(updateTime);
    if (it == m_time2Codes.end()) {
        return;
    }
    it->second.erase(key);
    // A time left with no keys would still count as the oldest or newest in checkPriceTimeLag.
    if (it->second.empty()) {
        m_time2Codes.erase(it);
    }
}

bool CExpressionEvaluateParam::checkPriceTimeLag(int maxLag, std::string* message)
{
    if (!hasOption(EXPR_EVAL_PRICE_TIME)) {
        return true;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_priceMutex);
    if (m_time2Codes.size() < 2) {
        return true;
    }
    // The map is sorted by time, so its ends give the widest gap: times 100, 103 and 110 pass a
    // maxLag of 10 and fail 9.
    const auto& newest = *m_time2Codes.rbegin();
    const auto& oldest = *m_time2Codes.begin();
    // 64 bits: update times of far-apart quotes may differ by more than an int holds.
    if (static_cast<int64_t>(newest.first) - static_cast<int64_t>(oldest.first) <= static_cast<int64_t>(maxLag)) {
        return true;
    }
    if (message != nullptr) {
        *message = fmt::format("maxtime[{}({})] - time[{}({})] > {}", newest.first,
                               newest.second.empty() ? std::string("no code") : *newest.second.begin(),
                               oldest.first, oldest.second.empty() ? std::string("no code") : *oldest.second.begin(),
                               maxLag);
    }
    return false;
}

}  // namespace qnservice
