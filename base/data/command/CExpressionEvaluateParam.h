#pragma once
// The context in which condition expressions are evaluated: tolerance, failure value, exchange status for
// status tokens, options, hooks that may supply token values, the adaptor to the rest of the client, and an
// optional price map of its own with an index of the quotes' update times.
//
// Locks: the price lock guards the price map and the time index, so one thread may feed prices while another
// evaluates. Everything else is set up before evaluations start and only read afterwards.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "command/CommandConditionEnums.h"
#include "records/CommandConditionRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/IExpressionEvaluateAdaptor.h"

namespace qnservice {

// Option bits of the evaluation parameters.
enum EExpressionEvaluateOption : uint32_t {
    EXPR_EVAL_CACHED_PRICE = 0x1,      // price tokens take their cached value instead of a lookup
    EXPR_EVAL_PRICE_MAP = 0x2,         // prices come from the parameters' own price map
    EXPR_EVAL_PRICE_CHECK_FLAG = 0x8,  // 8 is added to the flags handed to the adaptor's price check
    EXPR_EVAL_PRICE_TIME = 0x10,       // the price map keeps the time index for checkPriceTimeLag (evaluation
                                       // itself never checks the lag; prices from the adaptor are not timed)
};

class CExpressionEvaluateParam {
public:
    typedef boost::function<double(const CCommandConditionToken&)> HighLowFunc;
    typedef boost::function<bool(const CCommandConditionToken&, double*)> HookFunc;

    explicit CExpressionEvaluateParam(double failValue = 0.0, const std::string& key = std::string(),
                                      EExchangeStatus status = static_cast<EExchangeStatus>(-1));
    virtual ~CExpressionEvaluateParam();
    CExpressionEvaluateParam(const CExpressionEvaluateParam&) = delete;
    CExpressionEvaluateParam& operator=(const CExpressionEvaluateParam&) = delete;

    // The value an evaluation answers when the expression cannot be reduced or its result is invalid: the
    // constructor's failValue, 0.0 by default (DBL_MAX is the invalid operand, not this value).
    double getFailValue() const { return m_dFailValue; }
    // The key handed to the adaptor's isExchangeStatusOf by parameter-status tokens; empty unless given.
    const std::string& getKey() const { return m_strKey; }
    // The status a parameter-status token takes when the adaptor says the instrument is of the key; otherwise
    // the token is -1. Defaults to -1.
    EExchangeStatus getExchangeStatus() const { return m_eStatus; }

    // The tolerance of comparisons whose operator carries none of its own (default 0.00001).
    void setTick(double tick) { m_dTick = tick; }
    // See setTick.
    double getTick() const { return m_dTick; }

    // The adaptor is not owned. The one taken from the locator (TraderCenter::setExprEvalAdaptor) at
    // construction is held shared, so it stays valid when the host installs another. Null is accepted, but then
    // every token that reads the market (price, volume, float shares, field, exchange and parameter status,
    // highest and lowest price, orderable volume) is invalid: DBL_MAX, " adaptor is null" in the description and
    // an invalid result, and INFO once for the process (DEBUG after) "CExpressionHelper::evaluateExpression : no
    // expression adaptor (...): price, volume, field, status, highest- and lowest-price and orderable-volume
    // tokens are invalid (...)". That holds with the parameters' own price map too, as the adaptor still judges each
    // quote (checkPriceData). Constants and the time need no adaptor, nor tokens that a hook or the cached-price
    // option answers.
    void setAdaptor(IExpressionEvaluateAdaptor* adaptor);
    // The adaptor in use: the locator's at construction, else the one set last by setAdaptor; null when there is
    // none.
    IExpressionEvaluateAdaptor* getAdaptor() const { return m_adaptor.get(); }

    // The EExpressionEvaluateOption bits set; none by default.
    uint32_t getOptions() const { return m_nOptions; }
    // Whether any bit of `option` is set.
    bool hasOption(uint32_t option) const { return (m_nOptions & option) != 0; }
    // Sets or clears EXPR_EVAL_PRICE_MAP: quotes from the own price map instead of the adaptor's lookup; an
    // adaptor is still needed, it judges each quote (price check) and without one a price token is invalid.
    void setUsePriceMap(bool use) { setOption(EXPR_EVAL_PRICE_MAP, use); }
    // Sets or clears EXPR_EVAL_CACHED_PRICE: price tokens answer their cached value.
    void setUseCachedPrice(bool use) { setOption(EXPR_EVAL_CACHED_PRICE, use); }
    // Sets or clears EXPR_EVAL_PRICE_CHECK_FLAG: 8 added to the flags of the adaptor's price check.
    void setPriceCheckFlag(bool add) { setOption(EXPR_EVAL_PRICE_CHECK_FLAG, add); }
    // Set it before the first setPrice: prices stored without it are missing from the time index.
    void setTrackPriceTime(bool track) { setOption(EXPR_EVAL_PRICE_TIME, track); }

    // Values of highest-price and lowest-price tokens (the adaptor's quote is not read for them, but an adaptor
    // must be set: without one the tokens are invalid before the function is asked; a setHookFunc hook of the
    // token type needs none). The token holds no span: the function decides what high or low it answers. Without
    // a function set those tokens are DBL_MAX, the result invalid, said at INFO once for the process. A quote's
    // day high and low are price tokens of price type 64 and 65.
    void setHighLowFunc(const HighLowFunc& func) { m_highLowFunc = func; }
    // The function set, empty when none was.
    const HighLowFunc& getHighLowFunc() const { return m_highLowFunc; }

    // A hook per token type that may supply a token's value; it runs on the evaluating thread.
    void setHookFunc(int tokenType, const HookFunc& func);
    // Asks the hook of the token's type for its value: what the hook answers (its value in `*value`); false
    // without a hook for the type or with a null `value`, which is then not written.
    bool getHookValue(const CCommandConditionToken& token, double* value) const;
    // Removes the hook of a token type; nothing happens when it has none.
    void eraseHookFunc(int tokenType);
    // Whether a non-empty hook is set for the token type.
    bool hasHookFunc(int tokenType) const;

    // The quote of the instrument: from the own price map when that option is set (empty when not stored), else
    // from the adaptor (empty without one).
    boost::shared_ptr<CPriceData> getPrice(const std::string& market, const std::string& code) const;
    // Stores the quote in the own price map, indexed by its update time when that option is set; an empty
    // pointer erases the entry instead.
    void setPrice(const std::string& market, const std::string& code, const boost::shared_ptr<CPriceData>& price);
    // Drops the one stored quote (and its time index entry); nothing happens when none is stored.
    void erasePrice(const std::string& market, const std::string& code);
    // Drops every stored quote and the whole time index.
    void clearPrice();
    // False, with a message when asked, when the stored quotes' update times lie more than maxLag apart. Only
    // m_nUpdateTime (seconds) is read, as it is: a quote timed by m_strUpdateTime alone counts at 0, and an unset
    // 0 or 2147483647 is compared like any time, so one such quote beside a timed one fails the test. True with
    // fewer than two distinct times, or without EXPR_EVAL_PRICE_TIME (setTrackPriceTime).
    bool checkPriceTimeLag(int maxLag, std::string* message);

protected:
    // The caller holds the price lock.
    void eraseTime2Code(int updateTime, const std::string& key);

private:
    void setOption(uint32_t option, bool on) { m_nOptions = on ? (m_nOptions | option) : (m_nOptions & ~option); }

    typedef std::map<int, HookFunc> HookMap;
    typedef std::map<std::string, std::map<std::string, boost::shared_ptr<CPriceData>>> PriceMap;

    double m_dFailValue;
    std::string m_strKey;
    EExchangeStatus m_eStatus;
    uint32_t m_nOptions = 0;
    HighLowFunc m_highLowFunc;
    std::unique_ptr<HookMap> m_hooks;
    double m_dTick = 0.00001;
    boost::shared_ptr<IExpressionEvaluateAdaptor> m_adaptor;
    mutable boost::shared_mutex m_priceMutex;
    PriceMap m_prices;
    std::map<int, std::set<std::string>> m_time2Codes;
};

}  // namespace qnservice
