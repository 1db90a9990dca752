// Free predicates of the base library and the packed security code.
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include "records/Records.h"
#include "tradercenter/BaseLibrary.h"

namespace qnservice {
namespace {

// Checks the packed security code and the free predicates of the base library against literal
// expectations. A packed code is taken apart with the shift and mask constants, so a wrong field
// is reported by itself and not as one differing number. The table-driven tests loop over local
// rows and stream the inputs into the failure message, which tells which row broke. The tests keep
// no state between them, so they can run in any order.
uint64_t category(uint64_t secu) { return (secu >> SECU_CATEGORY_SHIFT) & SECU_CATEGORY_MASK; }
uint64_t secuClass(uint64_t secu) { return (secu >> SECU_CLASS_SHIFT) & SECU_CLASS_MASK; }
uint64_t kind(uint64_t secu) { return (secu >> SECU_KIND_SHIFT) & SECU_KIND_MASK; }

// Sets just the market, the code and the name. An empty name carries no delisting mark, and a test
// that needs another field, such as ContractCode, sets it on the returned object.
boost::shared_ptr<CInstrumentDetail> makeInstrument(const std::string& market, const std::string& code,
                                                    const std::string& name = std::string())
{
    auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = market;
    instrument->InstrumentID = code;
    instrument->InstrumentName = name;
    return instrument;
}

TEST(BaseLibraryGenSecu, FieldsByMarketAndCode)
{
    // The expected numbers are written out and not taken from named constants, so a change in the
    // packing shows up here. The SF row expects zero in the three fields.
    const struct {
        const char* market;
        const char* code;
        uint64_t category;
        uint64_t secuClass;
        uint64_t kind;
    } cases[] = {
        {"SH", "688001", 5, 2, 0},   // technology board
        {"SH", "689009", 5, 2, 0},   // its depositary receipts
        {"SH", "787001", 5, 2, 0},   // its subscriptions
        {"SH", "600000", 2, 2, 0},
        {"SZ", "300750", 1, 2, 0},   // growth board
        {"SZ", "000001", 3, 2, 0},
        {"BJ", "830001", 4, 11, 0},
        {"SH", "019547", 2, 4, 1},   // bond
        {"SH", "113050", 2, 4, 8},   // convertible bond
        {"SZ", "119001", 3, 4, 16},  // assets-supported security
        {"SH", "204001", 2, 6, 0},   // government-loan repo
        {"SH", "510300", 2, 5, 0},   // ETF
        {"SF", "cu2405", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Packed once and checked field by field with EXPECT, so one wrong field does not hide the
        // other two.
        const uint64_t secu = genSecu(c.market, c.code);
        EXPECT_EQ(category(secu), c.category) << c.market << c.code;
        EXPECT_EQ(secuClass(secu), c.secuClass) << c.market << c.code;
        EXPECT_EQ(kind(secu), c.kind) << c.market << c.code;
    }
    // Codes whose numbers have bit 11 (601988) or bit 16 (600036) set carry no flag: the low word holds none of
    // the code's digits.
    for (const char* code : {"600000", "601988", "600036", "688001", "000001"}) {
        // The leading digit picks the market: 000001 is asked as SZ, the other four codes as SH.
        const char* market = code[0] == '0' ? "SZ" : "SH";
        EXPECT_EQ(genSecu(market, code) & SECU_LOW_MASK, 0u) << code;
        // Tested apart from the low-word mask, so the check does not depend on how wide that mask
        // is. For example, 601988 is 0x92F84, which has bit 11 set, and would be caught if the
        // number leaked into the result.
        const uint64_t flags = (uint64_t(1) << 11) | (uint64_t(1) << 16) | (uint64_t(1) << 24);
        EXPECT_EQ(genSecu(market, code) & flags, 0u) << code;
    }
    // Two different stocks pack to the same value: the result names a group of securities and
    // cannot serve as a key for one instrument.
    EXPECT_EQ(genSecu("SH", "601988"), genSecu("SH", "600000"));
    EXPECT_EQ(genSecu("SF", "cu2405") & SECU_LOW_MASK, 0u);
}

TEST(BaseLibraryGenSecu, InstrumentFormAddsTheDelistingFlag)
{
    // A null instrument yields 0 and is not dereferenced.
    EXPECT_EQ(genSecu(boost::shared_ptr<CInstrumentDetail>()), 0u);
    const auto plain = makeInstrument("SH", "600001", "Plain");
    EXPECT_EQ(genSecu(plain), genSecu("SH", "600001"));
    // The literal is split before the A because a hex escape takes in as many hex digits as
    // follow; joined, the last escape would swallow the letter.
    EXPECT_TRUE(genSecu(makeInstrument("SH", "600001", "\xE9\x80\x80\xE5\xB8\x82" "A")) & SECU_DELISTING_BIT);  // UTF-8
    EXPECT_TRUE(genSecu(makeInstrument("SH", "600001", "*ST\xCD\xCB")) & SECU_DELISTING_BIT);                // GBK
    // A GBK character whose trail byte is 0xCD followed by 0xCB starting the next is not the character.
    EXPECT_FALSE(genSecu(makeInstrument("SH", "600001", "\xB0\xCD\xCB\xA1")) & SECU_DELISTING_BIT);
}

TEST(BaseLibraryPredicates, CodeTests)
{
    // Both spellings count, with dashes and without. A code that ends after its contract month
    // does not, nor does one made of digits alone.
    EXPECT_TRUE(isFutureOptionCode("m2405-C-3000"));
    EXPECT_TRUE(isFutureOptionCode("SR405C5000"));
    EXPECT_FALSE(isFutureOptionCode("cu2405"));
    EXPECT_FALSE(isFutureOptionCode("10004567"));

    EXPECT_FALSE(isFutureOptionCode(boost::shared_ptr<CInstrumentDetail>()));
    // The market alone decides here, since the code does not look like an option. For DF below,
    // the shape of the code decides.
    EXPECT_TRUE(isFutureOptionCode(makeInstrument("SFO", "anything")));
    EXPECT_TRUE(isFutureOptionCode(makeInstrument("DF", "m2405-C-3000")));
    // The InstrumentID has no strike part, so a true result can only come from the ContractCode
    // set on the next line.
    auto byContractCode = makeInstrument("ZF", "SR405");
    byContractCode->ContractCode = "SR405C5000";
    EXPECT_TRUE(isFutureOptionCode(byContractCode));
    EXPECT_FALSE(isFutureOptionCode(makeInstrument("SHO", "m2405-C-3000")));  // not a futures market

    // Five digits are an ordinary code; the six-digit 887001 and the code starting with H are
    // virtual ones. An empty code is refused.
    EXPECT_FALSE(isGgtVirtualCode("00700"));
    EXPECT_TRUE(isGgtVirtualCode("887001"));
    EXPECT_TRUE(isGgtVirtualCode("H0001"));
    EXPECT_FALSE(isGgtVirtualCode(""));

    // The code is read together with its market: 113050 is accepted for SH and refused for SZ.
    EXPECT_TRUE(isConvertableBond("SH", "113050"));
    EXPECT_TRUE(isConvertableBond("SZ", "123001"));
    EXPECT_FALSE(isConvertableBond("SZ", "113050"));
    EXPECT_FALSE(isConvertableBond("SH", "600000"));

    // The flag widens the accepted codes: 100001 passes only with true, while 182001 passes
    // without it. It does not open the test to SZ.
    EXPECT_TRUE(isConvertableStockResale("SH", "182001", false));
    EXPECT_FALSE(isConvertableStockResale("SH", "100001", false));
    EXPECT_TRUE(isConvertableStockResale("SH", "100001", true));
    EXPECT_FALSE(isConvertableStockResale("SZ", "182001", true));

    // Either argument is enough by itself, with the other left empty.
    EXPECT_TRUE(isZhongjinProduct("IF", ""));
    EXPECT_TRUE(isZhongjinProduct("", "IC"));
    EXPECT_FALSE(isZhongjinProduct("SF", "cu"));

    // The accepted 019547 and the refused 204001 and 600000 get the same last two arguments, so
    // the code makes the difference between them.
    EXPECT_TRUE(isNewRulesBond("SH", "019547", -1, 1));
    EXPECT_TRUE(isNewRulesBond("SZ", "123001", 0, 0));
    EXPECT_FALSE(isNewRulesBond("SH", "204001", -1, 1));  // repo
    EXPECT_FALSE(isNewRulesBond("SH", "600000", -1, 1));
    EXPECT_TRUE(isNewRulesBond(makeInstrument("SH", "019547"), -1, 1));
    EXPECT_FALSE(isNewRulesBond(boost::shared_ptr<CInstrumentDetail>(), -1, 1));
}

TEST(BaseLibraryPredicates, BondTradeTypeOfOperations)
{
    // The rows sit on both ends of each range: 1126 to 1133 gives 2, 1134 to 1141 gives 3, 1142 to
    // 1149 gives 4, 1150 to 1153 gives 5. The gap from 1154 to 1162 gives 0 before 5 returns for
    // 1163 to 1172.
    const struct {
        int operation;
        int tradeType;
    } cases[] = {{-1, 0}, {0, 0}, {1125, 0}, {1126, 2}, {1133, 2}, {1134, 3}, {1141, 3}, {1142, 4},
                 {1149, 4}, {1150, 5}, {1153, 5}, {1154, 0}, {1162, 0}, {1163, 5}, {1172, 5}, {1173, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(getBondTradeType(c.operation), c.tradeType) << c.operation;
    }
}

TEST(BaseLibraryPredicates, TypedStocks)
{
    // Several types appear with a matching row and a row that fails on the market or the code
    // alone. The last row has a type number outside the named ones and expects false, not an
    // error.
    const struct {
        int type;
        const char* market;
        const char* code;
        bool expected;
    } cases[] = {
        {BASE_STOCK_SH_SUBSCRIPTION, "SH", "730001", true},
        {BASE_STOCK_SH_SUBSCRIPTION, "SZ", "730001", false},
        {BASE_STOCK_ALLOTMENT, "SH", "700001", true},
        {BASE_STOCK_SZ_SUBSCRIPTION, "SZ", "001001", false},
        {BASE_STOCK_TECH_BOARD_SUBSCRIPTION, "SH", "787001", true},
        {BASE_STOCK_TECH_BOARD_SUBSCRIPTION, "SH", "688001", false},
        {BASE_STOCK_REIT_SUBSCRIPTION, "SH", "509001", true},
        {BASE_STOCK_SH_CONVERTIBLE_SUBSCRIPTION, "SH", "754001", true},
        {BASE_STOCK_SZ_CONVERTIBLE_SUBSCRIPTION, "SZ", "370001", true},
        {BASE_STOCK_SH_TECH_BOARD, "SH", "688001", true},
        {BASE_STOCK_SH_TECH_BOARD, "SH", "600000", false},
        {BASE_STOCK_SZ_GROWTH_BOARD, "SZ", "300750", true},
        {BASE_STOCK_SZ_GROWTH_BOARD, "SH", "300750", false},
        {BASE_STOCK_CONVERTIBLE, "SH", "110059", true},
        {BASE_STOCK_DIRECTIONAL_CONVERTIBLE, "SZ", "124001", true},
        {BASE_STOCK_MONETARY_FUND, "SH", "511880", true},
        {BASE_STOCK_MONETARY_FUND, "SH", "510300", false},
        {4242, "SH", "600000", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTypedStock(c.type, c.market, c.code, ""), c.expected) << c.type << " " << c.market << c.code;
    }
}

TEST(BaseLibraryPredicates, SpecifiedValue)
{
    // Positions count from zero: in 1000010, position 6 holds 0 and position 5 holds 1. A position
    // past the end or below zero gives false and reads nothing.
    EXPECT_TRUE(isSpecifiedValue("1000010", 6, '0'));
    EXPECT_FALSE(isSpecifiedValue("1000010", 5, '0'));
    EXPECT_FALSE(isSpecifiedValue("10000", 6, '0'));
    EXPECT_FALSE(isSpecifiedValue("10000", -1, '1'));
}

}  // namespace
}  // namespace qnservice
