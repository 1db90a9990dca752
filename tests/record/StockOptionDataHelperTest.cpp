// Stock-option broker code tables: markets, buy/sell, offset, covered and entrust-type codes, entrust properties of
// combination instructions, names and the margin volume of a position.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "record/StockOptionDataHelper.h"

namespace qnservice {
namespace {

// Pins the static code conversions of the stock-option helper with tables of inputs and expected
// results. Codes travel as characters held in ints, as short texts or as plain numbers, so the
// rows also fix which form a function takes and returns. Some tests chain functions: an operation
// number becomes an entrust type, then an internal kind, then a name, and an entrust property is
// turned back into the price type it came from. Rows just outside the known ranges fix the
// fallback, which differs by function: an empty text, -1, 0 or a default code.
typedef CStockOptionDataHelper H;

// ---- Markets ----------------------------------------------------------------------------------------------------

TEST(StockOptionMarketTest, ExchangeTypeAndMarkets)
{
    struct {
        const char* market;
        // Holds the character's value, so '1' means 49 and not 1; 0 marks an unknown market. The
        // match is case-sensitive, as "sho" gives 0.
        int type;
    } const cases[] = {{"SHO", '1'}, {"SH", '1'}, {"SZ", '2'}, {"SZO", '2'}, {"sho", 0}, {"BJ", 0}, {"", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, H::getExchangeTypeByMarket(c.market)) << c.market;
    }
    // Only the first character of the type decides: "1x" still gives SHO and SH. An unknown or
    // empty type gives an empty market in both functions.
    struct {
        const char* type;
        const char* option;
        const char* stock;
    } const types[] = {
        {"1", "SHO", "SH"}, {"2", "SZO", "SZ"}, {"1x", "SHO", "SH"}, {"3", "", ""}, {"D", "", ""}, {"", "", ""},
    };
    for (const auto& c : types) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.option, H::getMarketByExchangeType(c.type));
        EXPECT_EQ(c.stock, H::getMarketByExchType4Stock(c.type));
    }
}

TEST(StockOptionMarketTest, OptionKey)
{
    EXPECT_EQ("SZO_90000001", H::getStockOptionKey("2", "90000001"));
    EXPECT_EQ("SHO_10004567", H::getStockOptionKey("1", "10004567"));
    // An unknown type is not rejected: its market part is empty but the underscore stays, so the
    // key starts with "_".
    EXPECT_EQ("_10004567", H::getStockOptionKey("9", "10004567"));
    EXPECT_EQ("_10004567", H::getStockOptionKey("", "10004567"));
}

// ---- Codes ------------------------------------------------------------------------------------------------------

TEST(StockOptionCodeTest, BuySell)
{
    EXPECT_EQ("1", H::getEntrustBS('1'));
    // The element type is spelled out because the list mixes char and int, from which the loop
    // could not deduce one type.
    for (int d : std::initializer_list<int>{'0', '2', 0, -1}) {
        EXPECT_EQ("0", H::getEntrustBS(d)) << d;
    }
    // The two readers differ. getKpBSFlag looks at the first character and falls back to '0', so
    // "12" gives '1'. getOptByEntrustBS wants the whole text, so "12" gives -1, and it maps "1" to
    // '0' and "2" to '1'.
    struct {
        const char* text;
        int flag;
        int opt;
    } const cases[] = {
        {"1", '1', '0'}, {"0", '0', -1}, {"2", '0', '1'}, {"12", '1', -1}, {"", '0', -1}, {"\xB1", '0', -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.flag, H::getKpBSFlag(c.text));
        EXPECT_EQ(c.opt, H::getOptByEntrustBS(c.text, "ignored"));
    }
}

TEST(StockOptionCodeTest, OffsetFlags)
{
    struct {
        int offset;
        const char* wire;
    } const forward[] = {{'0', "0"}, {'1', "1"}, {'D', "X"}, {'E', "Y"}, {'F', "Z"}, {'2', ""}, {'G', ""}, {0, ""}};
    for (const auto& c : forward) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(c.wire, H::getOffsetFlag(c.offset));
        // Offsets without a wire code are not read back: '2' goes out as "", and "" comes back as
        // -1, not '2'.
        if (*c.wire) {
            EXPECT_EQ(c.offset, H::getKpOffsetFlag(c.wire));
        }
    }
    // Besides the digits, the capitals O and C are understood. The first character decides, so
    // "Open" reads as '0', while a small "o" is unknown.
    struct {
        const char* wire;
        int offset;
    } const reverse[] = {{"O", '0'}, {"C", '1'}, {"Open", '0'}, {"", -1}, {"2", -1}, {"x", -1}, {"o", -1}};
    for (const auto& c : reverse) {
        EXPECT_EQ(c.offset, H::getKpOffsetFlag(c.wire)) << c.wire;
    }
}

TEST(StockOptionCodeTest, CoveredFlags)
{
    EXPECT_EQ('1', H::getCoveredFlag('1'));
    // The number 1 is not the character '1' (49), so it counts as not covered.
    for (int f : std::initializer_list<int>{'0', '2', 1, 0}) {
        EXPECT_EQ('0', H::getCoveredFlag(f)) << f;
    }
    for (int op : {36, 37}) {
        EXPECT_EQ('1', H::getCoveredFlagByOperation(op)) << op;
    }
    // 35 and 38 sit right beside the covered operations 36 and 37 and fix both ends of that range.
    for (int op : {35, 38, 0, -1}) {
        EXPECT_EQ('0', H::getCoveredFlagByOperation(op)) << op;
    }
}

TEST(StockOptionCodeTest, EntrustTypesFromOperationToName)
{
    // Operation, the counter's entrust type, the internal entrust type it comes back as, and its name.
    struct {
        int op;
        char wire;
        int kind;
        const char* name;
    } const cases[] = {
        {38, '1', ';', "认沽行权"}, {39, '1', ';', "认沽行权"}, {40, '2', '<', "锁定"}, {41, '3', '=', "解锁"},
        {1089, '4', 'A', "组合行权"}, {1090, '5', 'B', "构建组合持仓"}, {1091, '6', 'C', "解除组合持仓"},
        {37, '0', '0', "买入开仓"}, {42, '0', '0', "买入开仓"}, {1092, '0', '0', "买入开仓"},
    };
    // Each row runs through all three steps. Operation 40 gives '2', "2" gives '<', and '<' gives
    // the name 锁定. Operations next to the known ones, such as 37 and 42, fall back to '0' and are
    // named by side and offset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        EXPECT_EQ(c.wire, H::getEntrustTypeByOperationType(c.op));
        EXPECT_EQ(c.kind, H::getKpEntrustType(std::string(1, c.wire)));
        // The instrument matters only for kind ';', where 沽 leads to the put name. Side and offset
        // '0' produce 买入开仓 for kind '0'.
        EXPECT_EQ(c.name, H::getExOptName('0', '0', c.kind, "50ETF沽6月2500"));
    }
    for (const char* wire : {"", "7", "x", "\xE4"}) {
        EXPECT_EQ('0', H::getKpEntrustType(wire)) << wire;
    }
}

// ---- Entrust properties -----------------------------------------------------------------------------------------

TEST(StockOptionEntrustPropTest, Forward)
{
    // Types 164 to 171 go out as 'A' to 'H', but 173 to 178 start again at 'B'. So 165 and 173
    // both give "B", and the property alone cannot tell a build from a release. Types without a
    // property give "0".
    struct {
        int type;
        const char* prop;
    } const cases[] = {
        {50, "0"},  {84, "Q"},  {85, "0"},  {86, "S"},  {87, "T"},  {88, "U"},  {89, "V"},  {90, "0"},
        {137, "0"}, {138, "5"}, {140, "7"}, {142, "9"}, {143, "0"}, {163, "0"}, {164, "A"}, {165, "B"},
        {171, "H"}, {172, "I"}, {173, "B"}, {178, "G"}, {179, "0"}, {0, "0"},   {-1, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.prop, H::getEntrustProp(c.type)) << c.type;
    }
}

// The letter gives 164 plus its distance from 'A', and entrust type '6' adds 8. "B" with "5" is
// 165, and with "6" it is 173. Only the first character of the entrust type counts, so "6x" works
// as "6". An entrust type that does not fit a combination letter, or an unknown property, gives
// 50.
TEST(StockOptionEntrustPropTest, ReverseTellsBuildsFromReleasesByEntrustType)
{
    struct {
        const char* prop;
        const char* entrustType;
        int type;
    } const cases[] = {
        {"B", "6", 173}, {"B", "4", 165}, {"B", "5", 165}, {"B", "1", 50}, {"B", "", 50},   {"B", "6x", 173},
        {"A", "4", 164}, {"H", "5", 171}, {"G", "6", 178},
        // Letters outside the releases still compute: 'A' and 'H' with '6' give 172 and 179.
        {"A", "6", 172}, {"H", "6", 179},
        // 172 goes out as 'I', which comes back as nothing known.
        {"I", "4", 50},  {"I", "6", 50},
        // Market kinds whatever the entrust type.
        {"Q", "", 84},   {"S", "6", 86}, {"T", "0", 87}, {"U", "4", 88}, {"V", "", 89},
        {"5", "", 138},  {"9", "6", 142}, {"4", "", 50}, {"0", "", 50},  {"", "6", 50},  {"q", "", 50},
        {"\xC1", "6", 50},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type, H::getPriceTypeByEntrustProp(c.prop, c.entrustType)) << c.prop << " " << c.entrustType;
    }
}

TEST(StockOptionEntrustPropTest, RoundTripsWithTheMatchingEntrustType)
{
    // These properties stand for one type each, so an unrelated entrust type "0" does no harm. 85
    // and 90 are left out because they go out as "0", which comes back as 50.
    for (int t : {84, 86, 87, 88, 89, 138, 139, 140, 141, 142}) {
        EXPECT_EQ(t, H::getPriceTypeByEntrustProp(H::getEntrustProp(t), "0")) << t;
    }
    for (int t = 164; t <= 171; ++t) {
        EXPECT_EQ(t, H::getPriceTypeByEntrustProp(H::getEntrustProp(t), "4")) << t;
    }
    // Starts at 173 because 172 goes out as "I" and would come back as 50.
    for (int t = 173; t <= 178; ++t) {
        EXPECT_EQ(t, H::getPriceTypeByEntrustProp(H::getEntrustProp(t), "6")) << t;
    }
}

// ---- Names ------------------------------------------------------------------------------------------------------

TEST(StockOptionNameTest, OperationNames)
{
    // For entrust type '0', any side but '0' reads as a sell and any offset but '0' as a close, as
    // the '2' and 'D' rows show. For ';' a 购 or a capital C in the instrument means a call;
    // everything else, even an empty text, is named as a put. An unknown entrust type has an empty
    // name.
    struct {
        int bs;
        int offset;
        int entrustType;
        const char* instrument;
        const char* name;
    } const cases[] = {
        {'0', '0', '0', "", "买入开仓"},
        {'0', '1', '0', "", "买入平仓"},
        {'1', '0', '0', "", "卖出开仓"},
        {'1', '1', '0', "", "卖出平仓"},
        {'1', 'D', '0', "", "卖出平仓"},
        {'2', '0', '0', "", "卖出开仓"},
        {'0', '0', ';', "50ETF购6月2500", "认购行权"},
        {'0', '0', ';', "10004567C2406M02500", "认购行权"},
        {'0', '0', ';', "50ETF沽6月2500", "认沽行权"},
        {'0', '0', ';', "c", "认沽行权"},
        {'0', '0', ';', "", "认沽行权"},
        {'0', '0', '<', "", "锁定"},
        {'0', '0', '=', "", "解锁"},
        {'0', '0', 'A', "", "组合行权"},
        {'0', '0', 'B', "", "构建组合持仓"},
        {'0', '0', 'C', "", "解除组合持仓"},
        {'0', '0', '1', "", ""},
        {'0', '0', 'D', "", ""},
    };
    for (const auto& c : cases) {
        // The cast makes a failure print the entrust type as a character instead of its number.
        EXPECT_EQ(c.name, H::getExOptName(c.bs, c.offset, c.entrustType, c.instrument))
            << static_cast<char>(c.entrustType) << " " << c.instrument;
    }
}

TEST(StockOptionNameTest, CombinationInstructionsAndStrategies)
{
    // The strategy name drops the common prefix and the verb for build or release, so 165 and 173
    // share one strategy. 164, 171 and 172 have no such verb and lose only the prefix. -164 shows
    // that the sign is not ignored.
    struct {
        int type;
        const char* instruction;
        const char* strategy;
    } const cases[] = {
        {164, "股票期权-组合行权", "组合行权"},
        {165, "股票期权-构建认购牛市价差策略", "认购牛市价差策略"},
        {166, "股票期权-构建认沽熊市价差策略", "认沽熊市价差策略"},
        {167, "股票期权-构建认沽牛市价差策略", "认沽牛市价差策略"},
        {168, "股票期权-构建认购熊市价差策略", "认购熊市价差策略"},
        {169, "股票期权-构建跨式空头策略", "跨式空头策略"},
        {170, "股票期权-构建宽跨式空头策略", "宽跨式空头策略"},
        {171, "股票期权-普通转备兑", "普通转备兑"},
        {172, "股票期权-备兑转普通", "备兑转普通"},
        {173, "股票期权-解除认购牛市价差策略", "认购牛市价差策略"},
        {174, "股票期权-解除认沽熊市价差策略", "认沽熊市价差策略"},
        {175, "股票期权-解除认沽牛市价差策略", "认沽牛市价差策略"},
        {176, "股票期权-解除认购熊市价差策略", "认购熊市价差策略"},
        {177, "股票期权-解除跨式空头策略", "跨式空头策略"},
        {178, "股票期权-解除宽跨式空头策略", "宽跨式空头策略"},
        {163, "", ""},
        {179, "", ""},
        {50, "", ""},
        {-164, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.instruction, H::getBrokerPriceTypeName(c.type));
        EXPECT_EQ(c.strategy, H::getStrategyName(c.type));
    }
}

// ---- Positions --------------------------------------------------------------------------------------------------

TEST(StockOptionPositionTest, MarginVolumeLeavesOutTheExemptVolume)
{
    // The result is volume minus exempt volume and is not held at zero: 100 less 300 gives -200.
    // Cut to 32 bits, 5000000000 would have become 705032704.
    struct {
        int64_t volume;
        int exempt;
        double margin;
    } const cases[] = {
        {1000, 200, 800.0},
        {1000, 0, 1000.0},
        {0, 0, 0.0},
        {100, 300, -200.0},
        {5000000000LL, 1, 4999999999.0},  // the 64-bit volume is not cut to 32 bits
        {INT64_MIN, 1, 9223372036854775807.0},  // a corrupt volume wraps instead of overflowing
    };
    for (const auto& c : cases) {
        CPositionDetail position;
        position.m_nVolume = c.volume;
        position.m_nCoveredVolume = c.exempt;
        // The comparison allows a few rounding steps of a double. Near 5000000000 such a step is
        // below 0.000001, so a result off by one volume still fails.
        EXPECT_DOUBLE_EQ(c.margin, H::getCalcMarginVol(position)) << c.volume << " " << c.exempt;
    }
}

}  // namespace
}  // namespace qnservice
