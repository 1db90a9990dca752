// Platform ids, operation, trade-limit and broker price types, market names, combined codes, register rules,
// bond par values, order-parameter keys, display formatting and the algorithm services.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "record/FutureMarketCode.h"
#include "record/NumberHelper.h"
#include "records/AccountInfo.h"
#include "records/CommandRecords.h"
#include "records/CreditRecords.h"
#include "records/MarketRecords.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/BaseLibrary.h"
#include "utils/Hash.h"
#include "utils/MarketPredicates.h"

namespace qnservice {
namespace {

using IntSet = std::set<int>;

// The values low to high, both included.
IntSet span(int low, int high)
{
    // An inverted range, low above high, gives an empty set, because the loop body does not run.
    IntSet values;
    for (int v = low; v <= high; ++v) values.insert(v);
    return values;
}

// Merging into a set drops duplicates, so parts may overlap, and a braced list can stand next to
// span() in one argument, as in unite({span(18, 22), {24, 1043}}).
IntSet unite(std::initializer_list<IntSet> parts)
{
    IntSet values;
    for (const IntSet& part : parts) values.insert(part.begin(), part.end());
    return values;
}

// Every value of [low, high] answers true exactly when it is in `expected`.
void expectExactly(const char* name, const std::function<bool(int)>& predicate, const IntSet& expected, int low,
                   int high)
{
    // Both directions are checked: a listed value must answer true and an unlisted one false.
    // Expected values outside [low, high] are not looked at, so a caller has to choose a window
    // that encloses its whole set. high must stay below INT_MAX, since v steps one past it to end
    // the loop.
    for (int v = low; v <= high; ++v) {
        EXPECT_EQ(expected.count(v) == 1, predicate(v)) << name << "(" << v << ")";
    }
}

// ---- Platform ids ---------------------------------------------------------------------------------------------

TEST(PlatformPredicates, PlatformIdRangesIncludeBothBoundsOnly)
{
    // The member's exact pointer type also selects the overload that takes const int&, should a
    // name have more than one.
    struct Case {
        const char* name;
        bool (*predicate)(const int&);
        int low;
        int high;
    };
    // Bounds are inclusive and do not all follow one pattern. isStockPlatform runs up to 19999,
    // while isFuturePlatform stops at 29998, so 29999 must be refused; isHGTPlatform starts at
    // 50001, so 50000 must be refused as well.
    const std::vector<Case> cases = {
        {"isStockPlatform", &DataHelper::isStockPlatform, 10000, 19999},
        {"isFuturePlatform", &DataHelper::isFuturePlatform, 20000, 29998},
        {"isGoldlatform", &DataHelper::isGoldlatform, 30000, 39998},
        {"isGoldPlatform", &DataHelper::isGoldPlatform, 30000, 39999},
        {"isForeignPlatform", &DataHelper::isForeignPlatform, 41001, 49998},
        {"isHGTPlatform", &DataHelper::isHGTPlatform, 50001, 59998},
        {"isStockOptionPlatform", &DataHelper::isStockOptionPlatform, 60000, 69999},
        {"isFutureOptionPlatform", &DataHelper::isFutureOptionPlatform, 70001, 79998},
        {"isNew3BoardPlatform", &DataHelper::isNew3BoardPlatform, 100000, 109999},
        {"isSGTPlatform", &DataHelper::isSGTPlatform, 110001, 119998},
        {"isOTCPlatform", &DataHelper::isOTCPlatform, 130001, 139998},
        {"isFiccPlatform", &DataHelper::isFiccPlatform, 140001, 169998},
    };
    for (const Case& c : cases) {
        // For isStockPlatform the five probes are 9999, 10000, 14999, 19999 and 20000. An
        // off-by-one at either bound fails exactly one of them, and the message names the side.
        EXPECT_FALSE(c.predicate(c.low - 1)) << c.name << " below " << c.low;
        EXPECT_TRUE(c.predicate(c.low)) << c.name << " at " << c.low;
        EXPECT_TRUE(c.predicate((c.low + c.high) / 2)) << c.name << " inside";
        EXPECT_TRUE(c.predicate(c.high)) << c.name << " at " << c.high;
        EXPECT_FALSE(c.predicate(c.high + 1)) << c.name << " above " << c.high;
        EXPECT_FALSE(c.predicate(0)) << c.name;
        // The negated lower bound catches a test that looks at the magnitude of the id only.
        EXPECT_FALSE(c.predicate(-c.low)) << c.name;
        // The extremes of int matter if a range test is ever rewritten with a subtraction, which
        // could overflow or wrap round at these values.
        EXPECT_FALSE(c.predicate(INT_MAX)) << c.name;
        EXPECT_FALSE(c.predicate(INT_MIN)) << c.name;
    }
}

TEST(PlatformPredicates, GoldTestsDifferOnlyInTheirUpperBound)
{
    // 39999 is the single id on which the two predicates part; 39998 belongs to both.
    EXPECT_TRUE(DataHelper::isGoldPlatform(39999));
    EXPECT_FALSE(DataHelper::isGoldlatform(39999));
    EXPECT_TRUE(DataHelper::isGoldlatform(39998));
}

TEST(PlatformPredicates, SingleValuePlatforms)
{
    // The window covers everything between the two ids, so a range from 40002 to 41002 would fail.
    // 41002 also lies inside isForeignPlatform's range of 41001 to 49998, so one id can satisfy
    // two predicates and the order in which a caller asks them matters.
    expectExactly("isYswpPlatform", [](int v) { return DataHelper::isYswpPlatform(v); }, {40002, 41002}, 39990,
                  41010);
    expectExactly("isDynamicAssetsIndex", [](int v) { return DataHelper::isDynamicAssetsIndex(v); }, {17001},
                  16990, 17010);
    expectExactly("isInterbankPlatform", [](int v) { return DataHelper::isInterbankPlatform(v); }, {1110003},
                  1109990, 1110010);
    // This predicate answers true for everything but one value, so it is negated here to let the
    // expected set hold just the exception, 10001.
    expectExactly("isExistBizNo", [](int v) { return !DataHelper::isExistBizNo(v); }, {10001}, 9990, 10010);
    // Zero and the negated exception lie outside the window above and must count as existing too.
    EXPECT_TRUE(DataHelper::isExistBizNo(0));
    EXPECT_TRUE(DataHelper::isExistBizNo(-10001));
}

TEST(PlatformPredicates, PrimeBrokerageMarketsNeedBrokerType12AndTheirPlatform)
{
    // The broker type is the first argument and the platform id the second.
    struct Case {
        const char* name;
        bool (*predicate)(const int&, const int&);
        int platformId;
    };
    const std::vector<Case> cases = {
        {"isPbfullStockMarket", &DataHelper::isPbfullStockMarket, 121001},
        {"isPbfullFutureMarket", &DataHelper::isPbfullFutureMarket, 121002},
        {"isPbfullOptionMarket", &DataHelper::isPbfullOptionMarket, 121003},
        {"isPbfullCreditMarket", &DataHelper::isPbfullCreditMarket, 121004},
    };
    for (const Case& c : cases) {
        // The window holds the four ids plus one neighbour on each side. Each predicate therefore
        // has to refuse the other three markets' ids as well as 121000 and 121005.
        for (int platformId = 121000; platformId <= 121005; ++platformId) {
            EXPECT_EQ(platformId == c.platformId, c.predicate(12, platformId)) << c.name << " " << platformId;
        }
        // With the right platform id, the broker type alone must be enough to refuse: 11 and 13
        // are the neighbours of 12, and 121 is what 121001 gives when divided by 1000.
        for (int brokerType : {0, 1, 2, 11, 13, 121}) {
            EXPECT_FALSE(c.predicate(brokerType, c.platformId)) << c.name << " broker type " << brokerType;
        }
        // Both parameters are integers, so the compiler accepts them in either order; this pins
        // which one is which.
        EXPECT_FALSE(c.predicate(c.platformId, 12)) << c.name << " arguments swapped";
    }
}

// ---- Operation types --------------------------------------------------------------------------------------------

TEST(PlatformPredicates, OperationTypeSets)
{
    struct Case {
        const char* name;
        bool (*predicate)(const int&);
        IntSet expected;
    };
    // Several sets are built from others and have to change together. The buy and sell sets split
    // isBlockTradeOperation without overlap. isTheBiddingTradeOperation is the union of
    // isBlockTradeOperation, isFixedIncomeTradeOperation and isIBankTradeOperation.
    // isDealTradeLimitType lies inside isFiccBond. Other neighbours differ on purpose in single
    // values: 1032 is in isQuotationRepurchase but not in isNoOrderOpt, and 1103 and 1104 are
    // block trades that belong to none of the intention, price, confirm or close-price sets.
    const std::vector<Case> cases = {
        {"isBlockTradeOperation", &DataHelper::isBlockTradeOperation,
         unite({span(57, 64), {1037, 1038, 1103, 1104}})},
        {"isBlockTradeBuyOperation", &DataHelper::isBlockTradeBuyOperation, {57, 59, 61, 63, 1037, 1103}},
        {"isBlockTradeSellOperation", &DataHelper::isBlockTradeSellOperation, {58, 60, 62, 64, 1038, 1104}},
        {"isBlockTradeIntentionOpType", &DataHelper::isBlockTradeIntentionOpType, {57, 58}},
        {"isBlockTradePriceOpType", &DataHelper::isBlockTradePriceOpType, {59, 60}},
        {"isBlockTradeConfirmOpType", &DataHelper::isBlockTradeConfirmOpType, {61, 62, 1037, 1038}},
        {"isBlockTradeClosePriceOpType", &DataHelper::isBlockTradeClosePriceOpType, {63, 64}},
        {"isBlockTradeConfirmMatchOpType", &DataHelper::isBlockTradeConfirmMatchOpType, {1037, 1038}},
        {"isLMTOpType", &DataHelper::isLMTOpType, span(1105, 1108)},
        {"isAuctionOperationType", &DataHelper::isAuctionOperationType, unite({span(18, 22), {24, 1043, 1044}})},
        {"isNoOrderOpt", &DataHelper::isNoOrderOpt, unite({{25, 1021, 1024, 1113}, span(1033, 1036)})},
        {"isDirectRepay", &DataHelper::isDirectRepay, {25, 1021, 1024, 1156, 1157}},
        {"isFundTransfer", &DataHelper::isFundTransfer, {1156, 1157}},
        {"isSOTC", &DataHelper::isSOTC, {1087, 1088, 1098}},
        {"isFinancialProductBuy", &DataHelper::isFinancialProductBuy, {1087, 1098}},
        {"isQuotationRepurchase", &DataHelper::isQuotationRepurchase, span(1032, 1036)},
        {"isFixedIncomeTradeOperation", &DataHelper::isFixedIncomeTradeOperation,
         unite({span(1032, 1036), {1052, 1053}})},
        {"isAgreementRepurchase", &DataHelper::isAgreementRepurchase,
         unite({span(1045, 1051), span(1063, 1077), span(1092, 1096)})},
        {"isFiccBond", &DataHelper::isFiccBond, unite({span(1126, 1153), span(1163, 1172)})},
        {"isDealTradeLimitType", &DataHelper::isDealTradeLimitType,
         unite({span(1126, 1128), {1130}, span(1132, 1140), {1142, 1144, 1146, 1149, 1151, 1152},
                span(1167, 1172)})},
        {"isTheBiddingTradeOperation", &DataHelper::isTheBiddingTradeOperation,
         unite({span(57, 64), span(1015, 1020), span(1032, 1038), span(1052, 1057), {1078, 1083, 1084, 1103, 1104}})},
        {"isIBankTradeOperation", &DataHelper::isIBankTradeOperation,
         unite({span(1015, 1020), span(1054, 1057), {1078, 1083, 1084}})},
    };
    for (const Case& c : cases) {
        // A lambda cannot capture a structure member by name, so the pointer is copied into a
        // local first.
        const auto predicate = c.predicate;
        // The window ends at 1300, above 1172, the highest value listed, so each expected value is
        // really tried. A new operation type above 1300 would need a wider window.
        expectExactly(c.name, [predicate](int v) { return predicate(v); }, c.expected, -2, 1300);
        EXPECT_FALSE(c.predicate(INT_MIN)) << c.name;
        EXPECT_FALSE(c.predicate(INT_MAX)) << c.name;
    }
}

TEST(PlatformPredicates, OperationPredicatesTakeTheEnum)
{
    // Callers may hold the enumeration instead of an int, and the call has to compile and answer
    // the same for it. 57 is a buy operation, so the sell test refuses it.
    EXPECT_TRUE(DataHelper::isLMTOpType(static_cast<EOperationType>(1105)));
    EXPECT_FALSE(DataHelper::isBlockTradeSellOperation(static_cast<EOperationType>(57)));
}

// ---- Trade-limit types ------------------------------------------------------------------------------------------

TEST(PlatformPredicates, TradeLimitBits)
{
    struct Case {
        const char* name;
        bool (*predicate)(const int&);
        IntSet expected;
    };
    // Bits 5 to 11 and 14 to 29, that is 32 to 2048 and 16384 to 0x20000000. The gap is bits 12
    // and 13, 4096 and 8192, which are exactly the values of isCashTransactionTradeLimitType.
    IntSet pledge;
    for (int bit = 5; bit <= 11; ++bit) pledge.insert(1 << bit);
    for (int bit = 14; bit <= 29; ++bit) pledge.insert(1 << bit);
    // The sets overlap, so a value has no meaning without its predicate: 0x8000000 is a
    // block-trade limit, a block-trade sell limit, a pledge-repurchase limit and a
    // financial-product limit at once. The predicates compare the whole value and do not mask: 1
    // and 2 each belong to isQuotationRepurchaseTradeLimitType, but 3 does not.
    const std::vector<Case> cases = {
        {"isBlockTradeLimitType", &DataHelper::isBlockTradeLimitType,
         {0x100000, 0x200000, 0x400000, 0x800000, 0x1000000, 0x2000000, 0x4000000, 0x8000000}},
        {"isBlockTradeLimitTypeSell", &DataHelper::isBlockTradeLimitTypeSell, {0x200000, 0x2000000, 0x8000000}},
        {"isGoldTradeLimitTypeSell", &DataHelper::isGoldTradeLimitTypeSell, {8, 32, 128, 256}},
        {"isQuotationRepurchaseTradeLimitType", &DataHelper::isQuotationRepurchaseTradeLimitType, {1, 2, 4, 8, 16}},
        {"isCashTransactionTradeLimitType", &DataHelper::isCashTransactionTradeLimitType, {4096, 8192}},
        {"isPledgeRepurchaseTradeLimitType", &DataHelper::isPledgeRepurchaseTradeLimitType, pledge},
        {"isFinancialProductsTradeLimitType", &DataHelper::isFinancialProductsTradeLimitType,
         {0x8000000, 0x10000000, 0x20000000}},
    };
    // Every single bit, and words that combine bits or are no bit at all.
    std::vector<int> inputs = {0, -1, 3, 6, 48, 96, 0x300000, 0x30000000, 0x7FFFFFFF, INT_MIN};
    // Bit 31 is left out because shifting 1 that far does not fit a positive int. INT_MIN in the
    // list above supplies the sign bit on its own.
    for (int bit = 0; bit <= 30; ++bit) inputs.push_back(1 << bit);
    for (const Case& c : cases) {
        for (int v : inputs) {
            // The stream stays in hexadecimal only for this message, which is built when the check
            // fails.
            EXPECT_EQ(c.expected.count(v) == 1, c.predicate(v)) << c.name << "(0x" << std::hex << v << ")";
        }
    }
}

// ---- Broker price types -----------------------------------------------------------------------------------------

TEST(PlatformPredicates, BrokerPriceTypeSets)
{
    // These predicates take the enumeration by value, so the int loop needs a cast for every call.
    struct Case {
        const char* name;
        bool (*predicate)(EBrokerPriceType);
        IntSet expected;
    };
    // The change-bond and reject sets both lie inside isAgreementRepurchaseBrokerType, 144 to 163,
    // and share the value 158. A change to that outer range has to keep both inside it.
    const std::vector<Case> cases = {
        {"isAgreementRepurchaseBrokerType", &DataHelper::isAgreementRepurchaseBrokerType, span(144, 163)},
        {"isAgreementRepurchaseChangeBondType", &DataHelper::isAgreementRepurchaseChangeBondType, span(156, 158)},
        {"isAgreementRepurchaseRejectType", &DataHelper::isAgreementRepurchaseRejectType, {153, 155, 158, 160, 163}},
        {"isFiccBondBrokerType", &DataHelper::isFiccBondBrokerType, unite({span(190, 199), span(206, 208)})},
    };
    for (const Case& c : cases) {
        const auto predicate = c.predicate;
        // The window ends at 300, well above 208, the highest value expected.
        expectExactly(c.name, [predicate](int v) { return predicate(static_cast<EBrokerPriceType>(v)); },
                      c.expected, -2, 300);
    }
}

// ---- Market names -----------------------------------------------------------------------------------------------

TEST(PlatformPredicates, SwitchMarketNameTakesTheFirstMatchOnly)
{
    // Names are compared as a whole and with case, so "sse" and "SSE " come back unchanged. The
    // mapping may be applied only once: "SC" gives "SF", and a second call would turn that "SF"
    // into "CFFEX".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SSE", "SH"}, {"SZSE", "SZ"}, {"SC", "SF"},       {"ZC", "ZF"}, {"DC", "DF"},
        {"SF", "CFFEX"},  // only an input "SF"; "SC" stops at "SF"
        {"CFFEX", "CFFEX"}, {"SH", "SH"}, {"sse", "sse"}, {"SSE ", "SSE "}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, DataHelper::switchMarketName(c.first)) << "\"" << c.first << "\"";
    }
}

TEST(PlatformPredicates, FutureMarketCodeOfExchangeNames)
{
    // This mapping is not repeatable either: "HKEX" gives "HKIF", and "HKIF" as an input gives
    // "WP". Nor may it be chained with switchMarketName: "SHFE" becomes "SF" here, which that
    // function would turn into "CFFEX".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"SHFE", "SF"}, {"DCE", "DF"},   {"CZCE", "ZF"},  {"CFFEX", "IF"}, {"GFEX", "GF"},  {"HKEX", "HKIF"},
        {"CBOT", "WP"}, {"CME", "WP"},   {"GLOBEX", "WP"}, {"HKIF", "WP"}, {"IPE", "WP"},   {"LME", "WP"},
        {"MYX", "WP"},  {"NYBOT", "WP"}, {"NYMEX", "WP"}, {"SGX", "WP"},   {"TOCOM", "WP"},
        // Market codes and anything else come back as they are.
        {"SF", "SF"}, {"IF", "IF"}, {"INE", "INE"}, {"COMEX", "COMEX"}, {"shfe", "shfe"}, {"SHFE ", "SHFE "},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, toFutureMarketCode(c.first)) << "\"" << c.first << "\"";
    }
    // The outer exchange known only by its hash.
    EXPECT_EQ(0x32e9fdfd366cffa5ULL, utils::hash(std::string("GLOBEX")));

    // The exchange families that the rules on a record's market ask agree with the table: an exchange name, its
    // market code and its option market are that exchange and no other.
    const struct {
        // The function pointer serves twice, as the predicate to call and as the identity of its
        // row in the comparison below.
        const char* name;
        bool (*family)(const std::string&);
    } families[] = {{"SHFE", isShanghaiFuture}, {"DCE", isDalianFuture},      {"CZCE", isZhengzhouFuture},
                    {"CFFEX", isZhongjinFuture}, {"GFEX", isGuangzhouFuture}, {"INE", isIntlEnergyFuture}};
    for (const auto& exchange : families) {
        const std::string code = toFutureMarketCode(exchange.name);
        // For "SHFE" the spellings end up as "SHFE", "SF" and "SFO": exchange name, market code
        // and option market.
        std::vector<std::string> spellings = {exchange.name, code};
        // "INE" is its own market code, so no option spelling is made for it and it is merely
        // tried twice.
        if (code != exchange.name) spellings.push_back(code + "O");
        for (const std::string& market : spellings) {
            for (const auto& other : families) {
                // Equal function pointers mean the same family. Every spelling is asked of all six
                // families, so a predicate that also accepts a neighbour's code fails here, not
                // only one that misses its own.
                EXPECT_EQ(other.family == exchange.family, other.family(market)) << market << " as " << other.name;
            }
        }
    }
}

// ---- Combined codes ---------------------------------------------------------------------------------------------

TEST(PlatformPredicates, ArbitrageCodeHoldsAnAmpersand)
{
    // This overload looks for the character alone: a single "&" with nothing on either side is
    // enough. The overload that splits the code, tested next, asks for more.
    EXPECT_TRUE(DataHelper::isArbitrage("IF2401&IF2402"));
    EXPECT_TRUE(DataHelper::isArbitrage("SP IF2401&IF2402"));
    EXPECT_TRUE(DataHelper::isArbitrage("&"));
    EXPECT_FALSE(DataHelper::isArbitrage("IF2401"));
    EXPECT_FALSE(DataHelper::isArbitrage(""));
}

TEST(PlatformPredicates, ArbitrageCodeSplitsIntoTypeAndLegs)
{
    // The expected outputs are given for refused codes too, because the function writes all three
    // in both cases.
    struct Case {
        std::string code;
        bool combined;
        std::string type;
        std::string leg1;
        std::string leg2;
    };
    // The first blank ends the type and the first "&" ends the first leg; the blank may not be the
    // first character and has to come before the "&". In "SP a&b&c" the blank is at index 2 and
    // the first "&" at 4, so the type is "SP", leg 1 is "a" and leg 2 is everything after, "b&c".
    // Empty legs are accepted. A refused code leaves the type empty and puts the whole code into
    // both legs, so a caller can use the legs without looking at the result first.
    const std::vector<Case> cases = {
        {"SP IF2401&IF2402", true, "SP", "IF2401", "IF2402"},
        {"SPC m2405&y2405", true, "SPC", "m2405", "y2405"},
        {"SP a&b&c", true, "SP", "a", "b&c"},      // the first "&" splits
        {"SP a b&c", true, "SP", "a b", "c"},      // the first blank splits
        {"SP &IF2402", true, "SP", "", "IF2402"},
        {"SP IF2401&", true, "SP", "IF2401", ""},
        {"IF2401&IF2402", false, "", "IF2401&IF2402", "IF2401&IF2402"},  // no blank
        {" IF2401&IF2402", false, "", " IF2401&IF2402", " IF2401&IF2402"},  // blank at the start
        {"SP&IF2402", false, "", "SP&IF2402", "SP&IF2402"},
        {"SP IF2401", false, "", "SP IF2401", "SP IF2401"},  // no "&"
        {"&SP IF", false, "", "&SP IF", "&SP IF"},           // "&" at the start
        {"A&B C", false, "", "A&B C", "A&B C"},              // "&" before the blank: no leg between them
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        // The outputs start with stale text so that a path which forgets to write one of them
        // shows up as "old1", "old2" or "oldType".
        std::string leg1 = "old1";
        std::string leg2 = "old2";
        std::string type = "oldType";
        EXPECT_EQ(c.combined, DataHelper::isArbitrage("ignored", c.code, leg1, leg2, type)) << c.code;
        EXPECT_EQ(c.type, type) << c.code;
        EXPECT_EQ(c.leg1, leg1) << c.code;
        EXPECT_EQ(c.leg2, leg2) << c.code;
    }
}

TEST(PlatformPredicates, PeriodArbitrageComparesTheProductBeforeTheMonth)
{
    // The order of the two codes matters: the first one decides how long the product part is.
    struct Case {
        const char* code1;
        const char* code2;
        bool expected;
    };
    // The first digit of code1 marks where the month begins. Everything before it must match
    // code2, and code2 must have a digit at that same place. For "IF2401" that is index 2:
    // "IF2403" has "2" there and passes, "IFX401" has "X" and fails. The months themselves are not
    // compared, so two equal codes pass. Without a digit in code1 the whole of it is the product,
    // which makes an empty code1 match everything. Hence ("IF", "IF2401") is true but ("IF2401",
    // "IF") is false.
    const std::vector<Case> cases = {
        {"IF2401", "IF2403", true},
        {"IF2401", "IF2401", true},
        {"m2405", "m2409", true},
        {"IF2401", "IH2401", false},
        {"IF2401", "IF", false},       // code2 ends before the month
        {"IF2401", "IFX401", false},   // no digit where code1's month begins
        {"IF2401", "I", false},
        {"IF2401", "", false},
        {"2401", "2402", true},        // no product letters: both begin with a digit
        {"2401", "A401", false},
        {"", "anything", true},
        {"", "", true},
        {"IF", "IF2401", true},        // no digit in code1: code2 begins with all of it
        {"IF", "IF", true},
        {"IF", "I", false},
        {"IF", "IH2401", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::isPeriodArbitrage(c.code1, c.code2))
            << "\"" << c.code1 << "\", \"" << c.code2 << "\"";
    }
}

// ---- Register rules and protected prices ------------------------------------------------------------------------

uint64_t packedSecu(uint64_t category, uint64_t secuClass, bool flag16)
{
    // The category starts at bit 58 and the class in the six bits below it, so both must stay
    // under 64: a larger class would spill into the category and a larger category would lose its
    // top bits. Category 1, class 2 and the flag give 0x0420000000010000.
    return (category << 58) | (secuClass << 52) | (flag16 ? (uint64_t(1) << 16) : 0);
}

// Only the market and the code are filled in. Tests that depend on the par value or the previous
// close set those fields themselves.
boost::shared_ptr<CInstrumentDetail> makeInstrument(const std::string& market, const std::string& code)
{
    auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = market;
    instrument->InstrumentID = code;
    return instrument;
}

// The rules flag belongs to the process-wide ConfigCollector and not to the fixture, so it is
// switched off both before and after each test. Without the second reset, a test that turned it on
// would change the answers of whatever runs next in the same process.
class RegisterRules : public ::testing::Test {
protected:
    void SetUp() override { setRules(false); }
    void TearDown() override { setRules(false); }
    static void setRules(bool on) { ConfigCollector::instance()->setFlag("useRegistRules", on); }

    // googletest builds a new fixture for each test, so this scope exists before SetUp runs and
    // outlives TearDown. Tests reach the instrument centre through it.
    test::CTraderCenterScope m_traderCenter;
};

TEST_F(RegisterRules, NewRuleMainBoardNeedsTheRulesAndAMainBoardCode)
{
    // SetUp has left the rules off, so even a plain main-board code is refused until the flag is
    // set.
    EXPECT_FALSE(DataHelper::isNewRuleMainBoard("SH", "600000"));
    setRules(true);
    EXPECT_TRUE(DataHelper::isNewRuleMainBoard("SH", "600000"));
    EXPECT_TRUE(DataHelper::isNewRuleMainBoard("SZ", "000001"));
    EXPECT_FALSE(DataHelper::isNewRuleMainBoard("SH", "688001"));
    EXPECT_FALSE(DataHelper::isNewRuleMainBoard("SZ", "300001"));
    // Empty market and code are accepted as input and answer false.
    EXPECT_FALSE(DataHelper::isNewRuleMainBoard("", ""));
}

TEST_F(RegisterRules, MarketPriceUnderRegisterRulesBySecurityCode)
{
    // secu is the packed security code handed in by the caller. It is not zero in any row here;
    // zero is the case of the next test.
    struct Case {
        const char* name;
        const char* market;
        const char* code;
        uint64_t secu;
        bool expected;
    };
    // The order of the decisions shows in the rows. Bit 16 refuses first, whatever the rest says.
    // Then category 1, class 3 or class 11 is enough. Otherwise the market and code decide whether
    // it is a main-board stock: with the same category and class, 2 and 2, "600000" is accepted
    // without bit 16 and refused with it.
    const std::vector<Case> cases = {
        {"category 1", "SZ", "300001", packedSecu(1, 2, false), true},
        {"class 3", "SH", "510300", packedSecu(2, 3, false), true},
        {"class 11", "BJ", "430001", packedSecu(4, 11, false), true},
        {"bit 16 overrides category 1", "SZ", "300001", packedSecu(1, 2, true), false},
        {"bit 16 overrides a main-board code", "SH", "600000", packedSecu(2, 2, true), false},
        {"other code, main board by type", "SH", "600000", packedSecu(2, 2, false), true},
        {"other code, not main board", "SH", "688001", packedSecu(5, 2, false), false},
        {"class 4 bond", "SH", "110001", packedSecu(2, 4, false), false},
    };
    // With the flag off every row must answer false, including those that the packed code alone
    // would accept. This loop has to come before setRules(true).
    for (const Case& c : cases) {
        EXPECT_FALSE(DataHelper::isEnableRegisterRuleMarketPrice(c.market, c.code, c.secu)) << "rules off: " << c.name;
    }
    setRules(true);
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::isEnableRegisterRuleMarketPrice(c.market, c.code, c.secu)) << c.name;
    }
}

TEST_F(RegisterRules, MarketPriceWithoutSecurityCodeAsksTheInstrument)
{
    // The zero passed as security code in this test stands for "not known", which sends the
    // function to the instrument centre.
    setRules(true);
    // Growth board: only the packed code of a known instrument says so (its category is 1).
    EXPECT_FALSE(DataHelper::isEnableRegisterRuleMarketPrice("SZ", "300001", 0));
    // This guards the premise: if the packed code made for this instrument did not have category
    // 1, the true answer expected below would have to come from somewhere else.
    ASSERT_EQ(1u, secuCategory(genSecu(makeInstrument("SZ", "300001"))));
    // Filing the instrument is the only difference between the refused call above and the accepted
    // one below.
    m_traderCenter.instCenter()->updateInstruments({makeInstrument("SZ", "300001")});
    EXPECT_TRUE(DataHelper::isEnableRegisterRuleMarketPrice("SZ", "300001", 0));

    // 600036's number has bit 16 set, 601988's bit 11: a filed instrument of either still reads as a plain
    // main-board stock, not as excluded or delisting.
    m_traderCenter.instCenter()->updateInstruments({makeInstrument("SH", "600036"), makeInstrument("SH", "601988")});
    // Were the number mixed into the flag bits, bit 16 would exclude 600036 from the rule, and bit
    // 11 would mark 601988 as delisting.
    EXPECT_TRUE(DataHelper::isEnableRegisterRuleMarketPrice("SH", "600036", 0));
    EXPECT_FALSE(DataHelper::isDelistingFinishing(makeInstrument("SH", "601988")));

    // Without instrument or instrument centre the code's own type decides.
    EXPECT_TRUE(DataHelper::isEnableRegisterRuleMarketPrice("SH", "600000", 0));
    // With the centre gone, "300001" falls back to false although it was filed a moment ago,
    // whereas "600000", which was never filed, stays true by its code.
    m_traderCenter->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    EXPECT_FALSE(DataHelper::isEnableRegisterRuleMarketPrice("SZ", "300001", 0));
    EXPECT_TRUE(DataHelper::isEnableRegisterRuleMarketPrice("SH", "600000", 0));
}

TEST_F(RegisterRules, ProtectedPriceByPriceTypeAndBoard)
{
    // Two expected results per row, since the register rules change the answer for some boards and
    // price types only.
    struct Case {
        const char* market;
        const char* code;
        int priceType;
        bool rulesOff;
        bool rulesOn;
    };
    // The rows on "688001" mark the edges of the market-price kinds: 18 and 24 are in, 17 and 25
    // out; 27 is in, 26 and 30 out; 41 and 50 are out. 49 is a kind of its own that does not
    // depend on the rules flag, so "600000" stays false for it even with the rules on. "510300"
    // stays false in Shanghai because the flag helps main-board codes only.
    const std::vector<Case> cases = {
        // Market-price kinds: technology and growth boards always, elsewhere under the register rules outside
        // Shenzhen.
        {"SH", "688001", 18, true, true},
        {"SH", "688001", 24, true, true},
        {"SH", "688001", 27, true, true},
        {"SH", "689009", 29, true, true},
        {"SZ", "300001", 42, true, true},
        {"SZ", "301001", 48, true, true},
        {"SH", "600000", 20, false, true},
        {"SH", "600000", 45, false, true},
        {"SZ", "000001", 20, false, false},
        {"SZ", "000001", 46, false, false},
        {"SH", "510300", 21, false, false},
        // After-hours fixed price: the two boards and the growth board.
        {"SH", "688001", 49, true, true},
        {"SZ", "300001", 49, true, true},
        {"SH", "600000", 49, false, false},
        {"SZ", "000001", 49, false, false},
        // Every other price type.
        {"SH", "688001", 17, false, false},
        {"SH", "688001", 25, false, false},
        {"SH", "688001", 26, false, false},
        {"SH", "688001", 30, false, false},
        {"SH", "688001", 41, false, false},
        {"SH", "688001", 50, false, false},
        {"SH", "600000", 5, false, false},
        {"SH", "600000", -1, false, false},
    };
    // The whole table runs with the flag off, as SetUp left it, and then again with it on. Rows
    // whose two results are equal prove that the flag does not leak into them.
    for (const Case& c : cases) {
        EXPECT_EQ(c.rulesOff, DataHelper::hasProtectedPrice(c.market, c.code, static_cast<EPriceType>(c.priceType)))
            << "rules off " << c.market << " " << c.code << " " << c.priceType;
    }
    setRules(true);
    for (const Case& c : cases) {
        EXPECT_EQ(c.rulesOn, DataHelper::hasProtectedPrice(c.market, c.code, static_cast<EPriceType>(c.priceType)))
            << "rules on " << c.market << " " << c.code << " " << c.priceType;
    }
}

// ---- Bond par value ---------------------------------------------------------------------------------------------

TEST(PlatformPredicates, BondParValue)
{
    // nominal and preClose are both given in each row, so that a result shows which of the two was
    // taken.
    struct Case {
        const char* name;
        const char* market;
        const char* code;
        double nominal;
        double preClose;
        double expected;
    };
    // A par value of zero, one closer to zero than 1e-5, or DBL_MAX counts as unset and becomes
    // 100. Infrastructure funds differ by market: Shanghai takes the previous close even when a
    // par value of 100 is present, and Shenzhen takes the larger of the two, so 1.0 against 3.2
    // gives 3.2 and 5.0 against 3.2 gives 5.0. The fund test looks at market and code together,
    // which is why "508000" on "SZ" is treated as a plain bond.
    const std::vector<Case> cases = {
        {"plain bond with a par value", "SH", "019547", 50.0, 101.2, 50.0},
        {"unset par value", "SH", "019547", 0.0, 101.2, 100.0},
        {"par value within 1e-5 of zero", "SZ", "112001", 5e-6, 99.0, 100.0},
        {"DBL_MAX par value", "SZ", "112001", DBL_MAX, 99.0, 100.0},
        {"Shanghai infrastructure fund: previous close", "SH", "508000", 100.0, 3.215, 3.215},
        {"Shenzhen infrastructure fund: previous close above par", "SZ", "180101", 1.0, 3.2, 3.2},
        {"Shenzhen infrastructure fund: par above previous close", "SZ", "180101", 5.0, 3.2, 5.0},
        {"Shanghai fund code on Shenzhen", "SZ", "508000", 0.0, 3.2, 100.0},
    };
    for (const Case& c : cases) {
        auto instrument = makeInstrument(c.market, c.code);
        instrument->NominalValue = c.nominal;
        instrument->PreClose = c.preClose;
        EXPECT_DOUBLE_EQ(c.expected, DataHelper::getBondParValue(instrument)) << c.name;
    }
    // A null instrument is accepted and gets the default of 100.
    EXPECT_DOUBLE_EQ(100.0, DataHelper::getBondParValue(boost::shared_ptr<CInstrumentDetail>()));
}

TEST(PlatformPredicates, BondParValueByCodeLooksTheInstrumentUp)
{
    test::CTraderCenterScope traderCenter;
    auto instrument = makeInstrument("SH", "019547");
    instrument->NominalValue = 50.0;
    traderCenter.instCenter()->updateInstruments({instrument});
    // 50 can only come from the filed instrument, since the default would be 100.
    EXPECT_DOUBLE_EQ(50.0, DataHelper::getBondParValue("SH", "019547"));
    // The market is part of the lookup: the same code on the other exchange finds nothing and
    // falls back to 100.
    EXPECT_DOUBLE_EQ(100.0, DataHelper::getBondParValue("SZ", "019547"));
    // A missing instrument centre must lead to the same default as a missing instrument, without a
    // crash.
    traderCenter->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    EXPECT_DOUBLE_EQ(100.0, DataHelper::getBondParValue("SH", "019547"));
}

// ---- Order-parameter keys ---------------------------------------------------------------------------------------

TEST(PlatformPredicates, OrderParamKeyOfParameterAndOrderAgree)
{
    auto account = boost::make_shared<CAccountInfo>();
    account->m_strAccountID = "8800123";
    account->m_strSubAccount = "s1";

    CCodeOrderParam param;
    param.m_instrument.m_strExchangeID = "SH";
    param.m_instrument.m_strInstrumentID = "600000";
    param.m_nOperationType = 23;
    // The account is a required part: without it the key is empty, even though instrument and
    // operation are already set.
    EXPECT_EQ("", DataHelper::genOrderParamKey(param));
    param.m_accountInfo = account;
    // The parts are joined without separators in the order account, sub-account, market, code,
    // operation: "8800123", "s1", "SH", "600000", "23".
    EXPECT_EQ("8800123s1SH60000023", DataHelper::genOrderParamKey(param));

    auto order = boost::make_shared<COrderInfo>();
    order->m_strExchangeID = "SH";
    order->m_strInstrumentID = "600000";
    order->m_nOperationType = 23;
    EXPECT_EQ("", DataHelper::genOrderParamKey(order));
    // Parameter and order now point at the same account object.
    order->m_accountInfo = account;
    // The two overloads read different structures but must give the same text, so a change to the
    // order of the parts in one has to be made in the other.
    EXPECT_EQ(DataHelper::genOrderParamKey(param), DataHelper::genOrderParamKey(order));
    EXPECT_EQ("", DataHelper::genOrderParamKey(boost::shared_ptr<COrderInfo>()));

    // A main account has no sub-account text; a negative operation keeps its sign.
    account->m_strSubAccount.clear();
    // The account is not assigned again: the parameter shares the object, so the cleared
    // sub-account shows in its next key.
    param.m_nOperationType = -1;
    EXPECT_EQ("8800123SH600000-1", DataHelper::genOrderParamKey(param));
}

// ---- Display formatting -----------------------------------------------------------------------------------------

TEST(PlatformPredicates, FormatNumberWithUnit)
{
    // format is one word: the low part holds the number of decimals, the higher bits are switches.
    struct Case {
        double value;
        unsigned int format;
        std::string expected;
    };
    // The rows show the switches: 0x10000 multiplies by 100 and adds "%", 0x20000 separates
    // thousands, 0x40000 scales to 万 or 亿, and 0x400000 cuts trailing zeros. They combine: 0x60002
    // is units, separators and two decimals, so 123456789012 is divided by 1e8 to 1234.56789012
    // and shown as "1,234.57亿". The unit is chosen before rounding, which is how 99999999 becomes
    // "10000.00万". Values of 1e36 and beyond, on both sides of zero, give an empty text, while NaN
    // gives "nan".
    const std::vector<Case> cases = {
        {1234.5, 2, "1234.50"},
        {1.005, 0, "1"},
        {-0.0, 2, "0.00"},
        {-1e-16, 2, "0.00"},                  // within 1e-15 of zero: no minus sign
        {0.125, 0x10002, "12.50%"},
        {-0.5, 0x10000, "-50%"},
        {123456789.0, 0x40002, "1.23亿"},
        {-123456789.0, 0x40002, "-1.23亿"},
        {1e8, 0x40001, "1.0亿"},
        {99999999.0, 0x40002, "10000.00万"},  // below 1e8: in 万 even when it rounds up
        {12345.0, 0x40002, "1.23万"},
        {10000.0, 0x40000, "1万"},
        {9999.99, 0x40002, "9999.99"},        // below 10000: no unit
        {123456789012.0, 0x60002, "1,234.57亿"},
        {1234567.891, 0x20002, "1,234,567.89"},
        {-1234.5, 0x20001, "-1,234.5"},
        {123.45, 0x20002, "123.45"},
        {-123.4, 0x20001, "-123.4"},
        {1234567.0, 0x20000, "1234567"},      // no point, no separators
        {12345.5, 0x30002, "1,234,550.00%"},
        {12.5, 0x400002, "12.5"},
        {12.0, 0x400002, "12"},
        {100.0, 0x400003, "100"},
        {1200.0, 0x400000, "1200"},
        {1234567.5, 0x420004, "1,234,567.5"},
        {12.5, 0x50002, "1250.00%"},          // trailing zeros are cut only without percent or units
        {1e36, 2, ""},
        {-1e36, 0x40002, ""},
        {std::numeric_limits<double>::infinity(), 2, ""},
        {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::formatNumberWithUnit(c.value, c.format))
            << c.value << " with 0x" << std::hex << c.format;
    }
}

TEST(PlatformPredicates, FormatPrice)
{
    // NaN is unequal to everything, itself included, and both infinities exceed every finite
    // limit, so each needs its own handling ahead of the number formatting.
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    // options decides what a price without a usable number looks like; it has no effect on the
    // ordinary prices.
    struct Case {
        double price;
        int format;
        int options;
        std::string expected;
    };
    // Unlike formatNumberWithUnit, trailing zeros go without a switch: 12.5 with two decimals is
    // "12.5". For DBL_MAX, NaN and the infinities, option 1 shows a word and option 2 a dash; with
    // both set, DBL_MAX gets the word. Neither set, as with 0 or 4, gives an empty text. The word
    // drops the sign, so minus infinity is "inf" too. -DBL_MAX is not one of these markers: it is
    // merely a finite number past the size limit, so even options 3 leaves it empty.
    const std::vector<Case> cases = {
        {12.5, 2, 0, "12.5"},
        {12.0, 3, 0, "12"},
        {0.0, 2, 3, "0"},
        {1234.5, 0x20002, 0, "1,234.5"},
        {DBL_MAX, 2, 0, ""},
        {DBL_MAX, 2, 1, "max"},
        {DBL_MAX, 2, 2, "-"},
        {DBL_MAX, 2, 3, "max"},
        {kNaN, 2, 0, ""},
        {kNaN, 2, 1, "nan"},
        {kNaN, 2, 2, "-"},
        {kInf, 2, 1, "inf"},
        {-kInf, 2, 1, "inf"},
        {-kInf, 2, 2, "-"},
        {kInf, 2, 4, ""},
        {-DBL_MAX, 2, 3, ""},  // finite: too large to show
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::formatPrice(c.price, c.format, c.options))
            << c.price << " format " << c.format << " options " << c.options;
    }
}

// Prices with trailing zeros cut, across the format words: few or many decimals, units, separators, percent, and
// the values where the short and the exact conversion part (rounding, spacing of large values, exponents).
TEST(PlatformPredicates, FormatPriceDecimalsAndUnits)
{
    struct Case {
        double price;
        int format;
        std::string expected;
    };
    // Rounding works on the exact binary value: 2.675 is stored slightly below that and gives
    // "2.67", while 2.5 and 3.5 are exact ties and go to the even neighbours "2" and "4". A small
    // negative such as -4e-10 rounds to zero but keeps its sign as "-0". With nine decimals,
    // 224999.123456789 and 225000.123456789 scale to either side of 2.25e14, the size that the
    // zero-decimal row has directly. Zeros are kept once a unit or percent sign follows, as in
    // "1.234567800万", but 9999.5 stays below the first unit and is trimmed.
    const std::vector<Case> cases = {
        {0.0, 9, "0"},
        {-4e-10, 9, "-0"},
        {-4e-10, 2, "-0"},
        {0.1 + 0.2, 9, "0.3"},
        {0.1 + 0.2, 16, "0.3"},
        {0.1 + 0.2, 17, "0.30000000000000004"},
        {1.0 / 3.0, 2, "0.33"},
        {1.0 / 3.0, 9, "0.333333333"},
        {1.0 / 3.0, 15, "0.333333333333333"},
        {2.675, 2, "2.67"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {-1234.5678, 2, "-1234.57"},
        {1e-5, 9, "0.00001"},
        {1e-5, 4, "0"},
        {224999.123456789, 9, "224999.123456789"},
        {225000.123456789, 9, "225000.123456789"},
        {2.25e14, 0, "225000000000000"},
        {123456789.123, 9, "123456789.122999996"},
        {1e20, 9, "100000000000000000000"},
        {12345.678, 0x40009, "1.234567800万"},
        {-123456789.5, 0x40002, "-1.23亿"},
        {9999.5, 0x40002, "9999.5"},
        {1234567.125, 0x20009, "1,234,567.125"},
        {-1234.5, 0x20002, "-1,234.5"},
        {0.125, 0x10002, "12.50%"},
        {1e36, 9, ""},
        {9.99e35, 0, "998999999999999954276567040607125504"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, DataHelper::formatPrice(c.price, c.format, 0))
            << c.price << " format 0x" << std::hex << c.format;
    }
}

// The trimmed price is printf's "%.<decimals>f" with trailing zeros cut (and "-0" kept), for random prices, results of
// price arithmetic and any doubles; the in-place writer gives the same text wherever it writes one.
TEST(PlatformPredicates, FormatPriceIsTrimmedPrintf)
{
    // This is the independent model that the formatter is compared with. Values closer to zero
    // than 1e-15 are replaced by 0.0, which removes their minus sign; a larger negative that still
    // rounds to zero prints as "-0.00" and is cut to "-0".
    auto trimmedPrintf = [](double value, int decimals) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value) < 1e-15 ? 0.0 : value);
        std::string text = buffer;
        // Without this test a number printed with no decimals would lose real digits: "1200" would
        // become "12".
        if (text.find('.') != std::string::npos) {
            // The point itself is not a zero, so the search stops there at the latest: "12.00"
            // becomes "12." and the next step removes the point.
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') {
                text.pop_back();
            }
        }
        return text;
    };
    // The fixed seed makes the engine repeat its sequence, so a failure can be reproduced with the
    // same standard library. The distributions may turn that sequence into other values with
    // another library.
    std::mt19937_64 random(20240613);
    std::uniform_int_distribution<int> cents(0, 9999999);
    std::uniform_int_distribution<int> decimalsOf(0, 15);
    std::uniform_int_distribution<int> exponents(-30, 55);
    for (int i = 0; i < 100000; ++i) {
        // Three kinds take turns. The first is a price of up to three decimals, from 0 to
        // 9999.999.
        double value = cents(random) / 1000.0;
        if (i % 3 == 1) {
            // A ratio minus one, like a price change, which fills all the digits of the double.
            // The divisor is at least 1, so there is no division by zero.
            value = value / (cents(random) / 100.0 + 1.0) - 1.0;
        } else if (i % 3 == 2) {
            // The factor lies in [0.5, 1), so the results spread over the binary exponents from
            // 2^-31 up to just under 2^55, about 3.6e16.
            value = std::ldexp(0.5 + cents(random) / 20000000.0, exponents(random));
        }
        // Four shares no factor with three, so over twelve rounds each of the three kinds is
        // negated once.
        if (i % 4 == 0) {
            value = -value;
        }
        const int decimals = decimalsOf(random);
        const std::string text = DataHelper::formatPrice(value, decimals, 0);
        // ASSERT ends the test at the first difference; EXPECT could report up to a hundred
        // thousand of them.
        ASSERT_EQ(text, trimmedPrintf(value, decimals)) << value << " with " << decimals;
        // The longest text has a sign, 17 digits, a point and 15 decimals, 34 characters in all,
        // so 64 leave room.
        char written[64];
        const char* const end = DataHelper::writePrice(value, decimals, written);
        // Below 1e17 and with at most 15 decimals the writer may not decline. The largest
        // generated value is about 3.6e16, so this holds in every round.
        if (std::fabs(value) < 1e17) {
            ASSERT_NE(end, nullptr) << value;
        }
        if (end != nullptr) {
            // The text is taken from the start up to the returned end, so no terminating zero is
            // relied on. The cast gives both ends the same pointer type, which the string's
            // iterator constructor requires.
            ASSERT_EQ(std::string(static_cast<const char*>(written), end), text) << value << " with " << decimals;
        }
    }
    char written[64];
    // A null result means that the writer declines, and a caller has to be ready for it. That
    // covers DBL_MAX, NaN, values from 1e36 on and more than 15 decimals. formatPrice itself still
    // handles 16 and 17 decimals, as the table above shows.
    EXPECT_EQ(DataHelper::writePrice(DBL_MAX, 9, written), nullptr);
    EXPECT_EQ(DataHelper::writePrice(std::numeric_limits<double>::quiet_NaN(), 9, written), nullptr);
    EXPECT_EQ(DataHelper::writePrice(1e36, 9, written), nullptr);
    EXPECT_EQ(DataHelper::writePrice(1.5, 16, written), nullptr);
}

// ---- Algorithm services -----------------------------------------------------------------------------------------

struct CAlgoRow {
    // One row gives the expected answer of four functions for this order type.
    int orderType;
    const char* algoName;
    // Empty means that the order type has no parameter text; such rows are skipped when the table
    // is read backwards.
    const char* paramString;
    // 3 is the platform of order type 4 and also the answer for order types without one of their
    // own.
    int platform;
    // This does not follow from the other columns: order type 5 has a name but is false, and 23
    // has no parameter text but is true.
    bool algoOrder;
};

// Two tests read this table, one from order type to text and one back, so a new service needs one
// row here. Non-empty parameter texts must be unique, or the way back could not hold for both
// rows. The rows at the end pin the fallback, which includes the direct neighbours of 108.
const std::vector<CAlgoRow> kAlgoRows = {
    {4, "zxjtAlgoParam", "trdparamstring", 3, true},
    {5, "zsgsAlgoParam", "", 5, false},
    {8, "citicAlgoParam", "citicparamstring", 7, true},
    {9, "genusAlgoParam", "genusparamstring", 8, true},
    {10, "jazzAlgoParam", "jazzparamstring", 9, true},
    {12, "", "", 3, false},
    {13, "kpAlgoParam", "kpalgparamstring", 11, true},
    {14, "huaChuangParam", "huaChuangstring", 12, true},
    {15, "huaRunParam", "huaRunstring", 13, true},
    {16, "customParam", "customstring", 14, true},
    {17, "externParam", "externstring", 15, true},
    {18, "guangfaParam", "guangfastring", 16, true},
    {21, "amiParam", "amistring", 18, true},
    {23, "gaoshengParam", "", 0, true},
    {24, "cgsParam", "cgsstring", 21, true},
    {26, "ciccParam", "ciccstring", 22, true},
    {108, "shenwanParam", "shenwanstring", 25, true},
    // Any other order type.
    {-1, "", "", 3, false},
    {0, "", "", 3, false},
    {1, "", "", 3, false},
    {6, "", "", 3, false},
    {11, "", "", 3, false},
    {22, "", "", 3, false},
    {25, "", "", 3, false},
    {107, "", "", 3, false},
    {109, "", "", 3, false},
};

TEST(PlatformPredicates, AlgorithmServiceOfOrderType)
{
    for (const CAlgoRow& row : kAlgoRows) {
        const auto orderType = static_cast<EOrderType>(row.orderType);
        EXPECT_EQ(row.algoName, DataHelper::getAlgoName(orderType)) << row.orderType;
        EXPECT_EQ(row.paramString, DataHelper::getParamStringByOrderType(orderType)) << row.orderType;
        EXPECT_EQ(row.platform, DataHelper::getPlatformTypeByOrderType(orderType)) << row.orderType;
        EXPECT_EQ(row.algoOrder, DataHelper::isAlgoOrderType(orderType)) << row.orderType;
    }
    // Help names exist for 13 and 16 only. The loop runs past 108, the highest order type in the
    // table, so that no other one can gain a name unnoticed.
    for (int orderType = -1; orderType <= 110; ++orderType) {
        const char* expected = orderType == 13 ? "kpAlgoHelpParam" : orderType == 16 ? "customAlgoHelpParam" : "";
        EXPECT_EQ(expected, DataHelper::getAlgoHelpName(static_cast<EOrderType>(orderType))) << orderType;
    }
}

TEST(PlatformPredicates, OrderTypeOfParamStringInvertsTheTable)
{
    for (const CAlgoRow& row : kAlgoRows) {
        // Several order types share the empty text, so it cannot lead back to one of them.
        if (*row.paramString != '\0') {
            EXPECT_EQ(row.orderType, DataHelper::getOrderTypeByParamString(row.paramString)) << row.paramString;
        }
    }
    // This text works in one direction only: order type 12 has an empty parameter text in the
    // table, yet the text is recognised as 12.
    EXPECT_EQ(12, DataHelper::getOrderTypeByParamString("twapparamstring"));
    // The whole text must match, with case and without a trailing blank, and an algorithm name is
    // not accepted in its place. -1 means not found.
    for (const char* text : {"", "TRDPARAMSTRING", "zxjtAlgoParam", "trdparamstring ", "paramstring"}) {
        EXPECT_EQ(-1, DataHelper::getOrderTypeByParamString(text)) << "\"" << text << "\"";
    }
}

TEST(PlatformPredicates, OrderTypeOfPlatform)
{
    // Platform first, order type second. Platform 3 is missing because it reaches its order type,
    // 4, through the fallback below.
    const std::vector<std::pair<int, int>> mapped = {
        {5, 5},   {7, 8},   {8, 9},   {9, 10},  {11, 13}, {12, 14}, {13, 15},
        {14, 16}, {15, 17}, {16, 18}, {18, 21}, {21, 24}, {22, 26}, {25, 108},
    };
    // Collected so that the loop at the end can tell the fallback platforms from the mapped ones.
    std::set<int> mappedPlatforms;
    for (const auto& m : mapped) {
        mappedPlatforms.insert(m.first);
        EXPECT_EQ(m.second, DataHelper::getOrderTypeByPlatform(static_cast<ETradePlatform>(m.first))) << m.first;
        // And back again.
        EXPECT_EQ(m.first, DataHelper::getPlatformTypeByOrderType(static_cast<EOrderType>(m.second))) << m.second;
    }
    // An unknown platform answers 4, the same as platform 3, so a caller cannot tell the two apart
    // by the result.
    for (int platform = -1; platform <= 30; ++platform) {
        if (mappedPlatforms.count(platform) == 0) {
            // Platform 0 included: order type 23 has no way back.
            EXPECT_EQ(4, DataHelper::getOrderTypeByPlatform(static_cast<ETradePlatform>(platform))) << platform;
        }
    }
}

TEST(PlatformPredicates, AlgorithmTradePlatforms)
{
    // This set is close to the platforms of the table's algorithm orders but not equal to them:
    // platform 0, which order type 23 uses, is left out, and 23 is in although no row yields it.
    // Adding a row to the table therefore does not settle the answer here.
    expectExactly("isAlgoTradePlatform",
                  [](int v) { return DataHelper::isAlgoTradePlatform(static_cast<ETradePlatform>(v)); },
                  unite({{3, 7, 8, 9}, span(11, 16), {18, 21, 22, 23, 25}}), -2, 120);
}

TEST(PlatformPredicates, AccountTypesAllowedPerAlgorithmService)
{
    // Each entry lists order types that share one set of allowed broker types. Broker type 2 is in
    // every non-empty set except that of order type 23, which takes only 15 and 16. Order types 11
    // and 12 accept broker type 2 although neither has an algorithm name, so the permission cannot
    // be derived from kAlgoRows.
    const std::vector<std::pair<std::vector<int>, IntSet>> allowed = {
        {{13}, {1, 2, 3, 6, 7, 8, 10, 11, 15, 16}},
        {{4, 8}, {1, 2, 3, 7, 10, 11}},
        {{14}, {1, 2, 3, 7, 11}},
        {{9, 18, 21}, {2, 3, 7, 11}},
        {{17}, {2, 3, 7, 8, 11}},
        {{15}, {2, 7, 11}},
        {{10, 16, 24, 26, 108}, {2, 3}},
        {{5, 11, 12}, {2}},
        {{23}, {15, 16}},
        {{-1, 0, 1, 2, 3, 6, 7, 19, 20, 22, 25, 107, 109}, {}},
    };
    // The long values check that a broker type is compared as a whole: 1002 must not pass as 2,
    // nor 15001 as 15.
    std::vector<int> brokerTypes = {-1, 1001, 1002, 15001, 15002, 15006};
    for (int b = 0; b <= 20; ++b) brokerTypes.push_back(b);
    for (const auto& entry : allowed) {
        for (int orderType : entry.first) {
            for (int brokerType : brokerTypes) {
                // The broker type comes first and the order type second; both are plain integers,
                // so a swap would compile.
                EXPECT_EQ(entry.second.count(brokerType) == 1,
                          DataHelper::checkAccountTypeForAlgo(brokerType, orderType))
                    << "broker type " << brokerType << ", order type " << orderType;
            }
        }
    }
    // Broker type 6 is allowed for order type 13 alone, so 4 must refuse it although the two share
    // most of their other broker types.
    EXPECT_FALSE(DataHelper::checkAccountTypeForAlgo(6, 4));
}

}  // namespace
}  // namespace qnservice
