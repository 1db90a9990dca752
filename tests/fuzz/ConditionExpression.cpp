// Condition texts from users: any bytes parse or fail cleanly, a text over the length limit is refused, and what
// parses renders and evaluates, in time linear in the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "command/CExpressionEvaluateParam.h"
#include "command/CExpressionHelper.h"
#include "command/CExpressionHelperEx.h"
#include "config/ConfigCollector.h"
#include "records/Records.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

using namespace qnservice;

namespace {

// Quotes for every instrument; the price check refuses one in four so both paths run.
class CFuzzAdaptor : public IExpressionEvaluateAdaptor {
public:
    boost::shared_ptr<IData> getInstrumentData(const std::string&, const std::string&) override
    {
        return m_instrument;
    }
    boost::shared_ptr<CPriceData> getPriceData(const std::string& market, const std::string& code, int) override
    {
        // Codes ending in '9' have no quote, which covers the path without a price. back() needs a
        // non-empty code, and the codes that makeVars() sets are all non-empty. A market other
        // than "SH" gets the second quote.
        return code.back() == '9' ? boost::shared_ptr<CPriceData>() : m_prices[market == "SH" ? 0 : 1];
    }
    bool checkPriceData(const boost::shared_ptr<CPriceData>&, int64_t, std::string* reason) override
    {
        // Calls 1 to 3 pass and call 4 is refused, then the cycle repeats. The adaptor is static,
        // so the count runs on from one input to the next.
        if (++m_checks % 4 != 0) {
            return true;
        }
        if (reason != nullptr) {
            *reason = "refused";
        }
        return false;
    }
    // Stores the character '2', which is the int 50 and not 2.
    void queryExchangeStatus(const std::string&, const std::string&, int* status) override { *status = '2'; }
    bool isExchangeStatusOf(const std::string&, const std::string&, const std::string&) override { return true; }
    double getOrderableVolume(const std::string&, const std::string&, const std::string&, int, int,
                              std::string* note) override
    {
        if (note != nullptr) {
            *note = "fuzz";
        }
        return 100.0;
    }

    CFuzzAdaptor()
    {
        // Index 0 is the SH quote with a last price of 10.5 and index 1 the SF quote with 11.5;
        // getPriceData() relies on this order.
        for (int i = 0; i < 2; ++i) {
            m_prices[i] = boost::make_shared<CPriceData>();
            m_prices[i]->m_strExchangeID = i == 0 ? "SH" : "SF";
            m_prices[i]->m_strInstrumentID = i == 0 ? "600000" : "cu2401";
            m_prices[i]->m_dLastPrice = 10.5 + i;
            m_prices[i]->m_nVolume = 12;
            m_prices[i]->m_dAskPrice = {{11, 12, 13, 14, 15}};
            // The third bid is 0 between non-zero levels, so expressions can also meet a zero
            // price, for instance as a divisor.
            m_prices[i]->m_dBidPrice = {{10, 9, 0, 7, 6}};
        }
        auto instrument = boost::make_shared<CInstrumentDetail>();
        instrument->FloatVolumn = 1e9;
        m_instrument = instrument;
    }

private:
    boost::shared_ptr<CPriceData> m_prices[2];
    boost::shared_ptr<IData> m_instrument;
    unsigned m_checks = 0;
};

// Serves as both the configured limit and the expected one in the refusal message, so the two
// cannot drift apart.
constexpr std::size_t kTextLimit = 4096;

// All 52 letters: prices and volumes of several levels, highest and lowest prices, constants.
CCommandConditionVarMap makeVars()
{
    CCommandConditionVarMap vars;
    int i = 0;
    // Six other characters lie between 'Z' and 'a' in ASCII. Skipping them leaves i unchanged, so
    // i runs from 0 to 51 without a gap.
    for (char letter = 'A'; letter <= 'z'; ++letter) {
        if (letter > 'Z' && letter < 'a') {
            continue;
        }
        const char* market = i % 2 == 0 ? "SH" : "SF";
        // Every seventh letter gets the code without a quote, under either market: G (i = 6) is
        // SH/600009 and N (i = 13) is SF/600009. The other letters pair SH with 600000 and SF with
        // cu2401.
        const char* code = i % 7 == 6 ? "600009" : (i % 2 == 0 ? "600000" : "cu2401");
        boost::shared_ptr<CCommandConditionToken> token;
        // The kinds repeat every five letters: A is a price, B a volume, C a highest price, D a
        // lowest price and E the constant 2.0. The price type follows i as well, so letters of one
        // kind ask for different levels.
        switch (i % 5) {
        case 0: token = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, static_cast<EPriceType>(i % 12), market, code); break;
        case 1: token = CExpressionHelper::genToken(CMD_COND_TOKEN_VOLUME, static_cast<EPriceType>(i % 11), market, code); break;
        case 2: token = CExpressionHelper::genToken(CMD_COND_TOKEN_HIGHEST_PRICE, PRICE_TYPE_LATEST, market, code); break;
        case 3: token = CExpressionHelper::genToken(CMD_COND_TOKEN_LOWEST_PRICE, PRICE_TYPE_LATEST, market, code); break;
        default: token = CExpressionHelper::genConstToken(i * 0.5); break;
        }
        token->m_nFieldId = i % 13;  // pattern tags and display formats in every combination
        vars[letter] = token;
        ++i;
    }
    return vars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs once, on the first input, and has to precede genExpr(), which must already see the
    // lowered limit.
    static const bool quiet = [] {
        qnlog::center().setLogEnabled(false);
        // A limit the fuzzer's inputs reach, so the refusal is exercised next to texts just inside it.
        ConfigCollector::instance()->setSetting("conditionTextLengthLimit", kTextLimit);
        return true;
    }();
    (void)quiet;
    static const CCommandConditionVarMap vars = makeVars();
    // The parameter object is given a plain pointer to it, so it has to outlive each evaluation;
    // being static, it does.
    static CFuzzAdaptor adaptor;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string message;
    const boost::shared_ptr<CCommandConditionExpression> expression = CExpressionHelperEx::genExpr(text, vars, message);
    // A text of exactly 4096 bytes passes on to the parser, while one of 4097 must give no
    // expression and the message "text too long [4097], limit [4096]".
    if (size > kTextLimit) {
        fuzz::require(!expression && message == "text too long [" + std::to_string(size) + "], limit [" +
                                                     std::to_string(kTextLimit) + "]",
                      "a text over the limit is refused before tokenising");
        return 0;
    }
    if (!expression) {
        return 0;
    }
    // The rendered texts are thrown away; the calls are there to show that whatever parses can
    // also be rendered.
    CExpressionHelper::toString(*expression);
    CExpressionHelper::toStringCN(*expression, false);
    CExpressionHelper::toStringCN(*expression, true);

    CExpressionEvaluateParam param(-1.0, "fuzz", EXCHANGE_STATUS_CONTINUOUS);
    param.setAdaptor(&adaptor);
    // Answers 12.0 for token type 10 and 9.0 for the rest, so the two cases give different values
    // in a comparison.
    param.setHighLowFunc([](const CCommandConditionToken& token) { return token.m_nTokenType == 10 ? 12.0 : 9.0; });
    // Follows the parity of the text length, so one more byte, such as a space, reaches the other
    // setting.
    param.setPriceCheckFlag(size % 2 == 0);
    std::string description;
    int flags = 0;
    CExpressionHelper::evaluateExpression(*expression, description, param, &flags);
    // The second evaluation reuses the same param, so it has to follow the first, which is the one
    // that fetches prices through the adaptor. The description and flags are carried over too.
    param.setUseCachedPrice(true);
    CExpressionHelper::evaluateExpression(*expression, description, param, &flags);
    return 0;
}
