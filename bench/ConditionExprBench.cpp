// Condition expressions against muparser, on the same texts and the same quotes.
//
// Per expression, each iteration times four ways of getting the value, interleaved so that the load of the
// machine weighs on all of them alike:
//   a  muparser SetExpr + Eval on a reused parser,
//   b  genExpr + evaluateExpression,
//   c  muparser Eval of the compiled expression,
//   d  evaluateExpression of the built expression (with its description of every step),
// and, to split d, the bare value lookups of its operands (quote, price check, price). Before each muparser
// evaluation the variables its text uses, and only those, are refreshed from the quotes through the same adaptor
// our tokens ask. Counters are nanoseconds per expression and the ratios b/a and d/c; results are compared before
// anything is timed.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <muParser.h>

#include "command/CExpressionEvaluateParam.h"
#include "command/CExpressionHelper.h"
#include "command/CExpressionHelperEx.h"
#include "records/Records.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;
using Clock = std::chrono::steady_clock;

class CBenchAdaptor : public IExpressionEvaluateAdaptor {
public:
    std::map<std::pair<std::string, std::string>, boost::shared_ptr<CPriceData>> prices;

    boost::shared_ptr<IData> getInstrumentData(const std::string&, const std::string&) override
    {
        return boost::shared_ptr<IData>();
    }
    boost::shared_ptr<CPriceData> getPriceData(const std::string& market, const std::string& code, int) override
    {
        const auto it = prices.find(std::make_pair(market, code));
        return it == prices.end() ? boost::shared_ptr<CPriceData>() : it->second;
    }
    bool checkPriceData(const boost::shared_ptr<CPriceData>& price, int64_t, std::string*) override
    {
        return static_cast<bool>(price);
    }
    void queryExchangeStatus(const std::string&, const std::string&, int*) override {}
    bool isExchangeStatusOf(const std::string&, const std::string&, const std::string&) override { return false; }
    double getOrderableVolume(const std::string&, const std::string&, const std::string&, int, int,
                              std::string*) override
    {
        return 0.0;
    }
};

struct CPriceVar {
    char letter;
    const char* code;
    double last;
};

const CPriceVar kPrices[] = {{'A', "600000", 11.0}, {'B', "600001", 21.0}, {'C', "600002", 6.0},
                             {'D', "600003", 25.0}, {'E', "600004", 3.0},  {'F', "600005", 7.0}};
const std::pair<char, double> kConstants[] = {{'a', 10.0}, {'b', 20.0}, {'n', 1.5}};

// A sum of alternating signs over the six prices, `operators` long.
std::string chain(int operators)
{
    std::string text = "A";
    const char letters[] = "BCDEFA";
    for (int i = 0; i < operators; ++i) {
        text += i % 2 == 0 ? " + " : " - ";
        text += letters[i % 6];
    }
    return text;
}

const std::vector<std::pair<const char*, std::string>>& expressions()
{
    // 1, 2, 3, 5, 7, 7, 9, 12, 20 and 30 operators.
    static const std::vector<std::pair<const char*, std::string>> s_expressions = {
        {"Compare", "A > 10"},
        {"Spread", "A - B > 1"},
        {"Band", "A >= 10 && A <= 12"},
        {"BandOr", "A > 10 && A < 12 || B > 20"},
        {"AndOr", "A > 10 && B < 20 || C >= 5 && D <= 30"},
        {"PriceRatio", "(A / a - 1) <= (B / b - 1) * n"},
        {"Arithmetic", "A * 2 + B / 4 - C * 3 + D - E / 2"},
        {"Basket", "(A * 2 + B * 3 + C * 5 + D * 4) / 14 - E * n > F - 1"},
        {"Chain20", chain(20)},
        {"Chain30", chain(30)},
    };
    return s_expressions;
}

// The shared set-up: quotes, our variable map and parameters, muparser's variables.
struct CFixture {
    CBenchAdaptor adaptor;
    CCommandConditionVarMap vars;
    CExpressionEvaluateParam param;
    std::map<char, double> muVars;
    std::vector<std::pair<double*, boost::shared_ptr<CPriceData>>> dummy;

    CFixture()
    {
        qnlog::center().setLogEnabled(false);
        for (const CPriceVar& p : kPrices) {
            auto quote = boost::make_shared<CPriceData>();
            quote->m_strExchangeID = "SH";
            quote->m_strInstrumentID = p.code;
            quote->m_dLastPrice = p.last;
            adaptor.prices[std::make_pair(std::string("SH"), std::string(p.code))] = quote;
            vars[p.letter] = CExpressionHelper::genToken(CMD_COND_TOKEN_PRICE, PRICE_TYPE_LATEST, "SH", p.code);
            muVars[p.letter] = 0.0;
        }
        for (const auto& c : kConstants) {
            vars[c.first] = CExpressionHelper::genConstToken(c.second);
            muVars[c.first] = c.second;
        }
        param.setAdaptor(&adaptor);
    }

    void defineMuVars(mu::Parser& parser)
    {
        for (auto& v : muVars) {
            parser.DefineVar(std::string(1, v.first), &v.second);
        }
    }
};

// The price variables one muparser text uses, with the market and code our tokens hand to the adaptor.
struct CMuPriceVar {
    double* value;
    std::string market;
    std::string code;
};

std::vector<CMuPriceVar> usedPriceVars(CFixture& f, const mu::Parser& parser)
{
    std::vector<CMuPriceVar> used;
    for (const auto& var : parser.GetUsedVar()) {
        for (const CPriceVar& p : kPrices) {
            if (var.first == std::string(1, p.letter)) {
                used.push_back(CMuPriceVar{&f.muVars[p.letter], "SH", p.code});
            }
        }
    }
    return used;
}

// Those variables from the same quotes our tokens read.
void refreshMuVars(CFixture& f, const std::vector<CMuPriceVar>& used)
{
    for (const CMuPriceVar& var : used) {
        const boost::shared_ptr<CPriceData> quote = f.adaptor.getPriceData(var.market, var.code, 0);
        *var.value = quote ? quote->m_dLastPrice : NAN;
    }
}

CFixture& fixture()
{
    static CFixture s_fixture;
    return s_fixture;
}

void fail(const std::string& what)
{
    std::fprintf(stderr, "ConditionExprBench: %s\n", what.c_str());
    std::exit(1);
}

template <class F>
double timeBatch(int count, F&& f)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        f();
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / count;
}

void BM_ConditionExpression(benchmark::State& state)
{
    CFixture& f = fixture();
    const auto& entry = expressions()[static_cast<std::size_t>(state.range(0))];
    const std::string& text = entry.second;
    state.SetLabel(entry.first);

    std::string message;
    const auto built = CExpressionHelperEx::genExpr(text, f.vars, message);
    if (!built) {
        fail("does not parse: " + text + ": " + message);
    }
    mu::Parser reused;
    f.defineMuVars(reused);
    mu::Parser compiled;
    f.defineMuVars(compiled);
    compiled.SetExpr(text);
    const std::vector<CMuPriceVar> used = usedPriceVars(f, compiled);

    // Agreement before timing (bit 1 of the flags only tells that an "||" had a true side).
    refreshMuVars(f, used);
    std::string description;
    int flags = 0;
    const double ours = CExpressionHelper::evaluateExpression(*built, description, f.param, &flags);
    const double theirs = compiled.Eval();
    if ((flags & EXPR_RESULT_INVALID) != 0 || std::fabs(ours - theirs) > 1e-9 * std::max(1.0, std::fabs(theirs))) {
        fail(std::string(entry.first) + ": " + std::to_string(ours) + " against muparser " + std::to_string(theirs));
    }

    std::vector<const CCommandConditionToken*> operands;
    for (const auto& token : built->m_tokens) {
        if (token->m_nTokenType == CMD_COND_TOKEN_PRICE) {
            operands.push_back(token.get());
        }
    }

    const int batch = 200;
    double a = 0, b = 0, c = 0, d = 0, v = 0;
    double sink = 0;
    for (auto _ : state) {
        a += timeBatch(batch, [&] {
            refreshMuVars(f, used);
            reused.SetExpr(text);
            sink += reused.Eval();
        });
        b += timeBatch(batch, [&] {
            std::string m;
            const auto e = CExpressionHelperEx::genExpr(text, f.vars, m);
            std::string desc;
            sink += CExpressionHelper::evaluateExpression(*e, desc, f.param, nullptr);
        });
        c += timeBatch(batch, [&] {
            refreshMuVars(f, used);
            sink += compiled.Eval();
        });
        d += timeBatch(batch, [&] {
            std::string desc;
            sink += CExpressionHelper::evaluateExpression(*built, desc, f.param, nullptr);
        });
        v += timeBatch(batch, [&] {
            for (const CCommandConditionToken* token : operands) {
                const auto quote = f.param.getPrice(token->m_strMarket, token->m_strCode);
                if (quote && f.param.getAdaptor()->checkPriceData(quote, built->m_nFlags, nullptr)) {
                    sink += CExpressionHelper::getPrice(quote, static_cast<EPriceType>(token->m_nPriceType), nullptr);
                }
            }
        });
    }
    benchmark::DoNotOptimize(sink);
    const double n = static_cast<double>(state.iterations());
    state.counters["a_mu_set_eval_ns"] = a / n;
    state.counters["b_gen_eval_ns"] = b / n;
    state.counters["c_mu_eval_ns"] = c / n;
    state.counters["d_eval_ns"] = d / n;
    state.counters["d_values_ns"] = v / n;
    state.counters["d_steps_ns"] = (d - v) / n;
    state.counters["b_over_a"] = b / a;
    state.counters["d_over_c"] = d / c;
}

BENCHMARK(BM_ConditionExpression)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

BENCHMARK_MAIN();
