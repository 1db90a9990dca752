/*
 * Checks the lookups that turn market codes into numbers, test a stock against a type number, and
 * classify a stock as repo or standard bond. The center and the cache are reached through their
 * singletons or static calls, and the tests only query them. Most expectations sit in tables of
 * literal codes.
 */
#include <gtest/gtest.h>

#include "utils/StockTypeCenter.h"

namespace {

TEST(StockTypeCenterTest, MarketEnumOfMarketCodes)
{
    const StockTypeCenter* center = utils::CSingletonT<StockTypeCenter>::instance();
    ASSERT_NE(nullptr, center);
    EXPECT_EQ(center, StockTypeCenter::instance());
    struct Case {
        const char* market;
        int value;
    };
    // Matching is exact and respects case: "SH" gives 0, while "sh", the empty text and an unknown
    // name give -1. The cast to int pins the numeric values, so reordering the enum would fail
    // here.
    const Case cases[] = {
        {"SH", 0},    {"SZ", 1},     {"IF", 2},    {"SF", 3},     {"DF", 4},    {"ZF", 5},   {"GF", 6},
        {"SHO", 8},   {"HGT", 9},    {"SGT", 12},  {"HK", 20},    {"CFFEX", 26}, {"SHFE", 27}, {"DCE", 28},
        {"CZCE", 29}, {"GFEX", 31},  {"WP", 32},   {"SZO", 71},   {"BJ", 74},   {"BKZS", 76}, {"", -1},
        {"sh", -1},   {"NOPE", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, static_cast<int>(center->getMarketEnumFromString(c.market))) << c.market;
    }
    // Every known market has its own number.
    EXPECT_NE(center->getMarketEnumFromString("INE"), center->getMarketEnumFromString("SHFI"));
    // INE, SHFI and SHGE are checked without fixing their numbers.
    EXPECT_NE(MARKET_UNKNOWN, center->getMarketEnumFromString("SHGE"));
}

TEST(StockTypeCenterTest, TypedStocks)
{
    const StockTypeCenter& center = *StockTypeCenter::instance();
    struct Case {
        int type;
        const char* market;
        const char* code;
        bool expected;
    };
    // The answer depends on type, market and code together. "019547" on SH fits 20006 but not
    // 20007, and "300750" on SZ does not fit 10006 although "002594" does. The last two rows show
    // that type 1172 rejects a code that 10006 accepts, and that a five-digit code is rejected.
    const Case cases[] = {
        {10006, "SH", "600000", true},   {10006, "SH", "688001", false}, {10006, "SZ", "002594", true},
        {10006, "SZ", "300750", false},  {10006, "BJ", "830799", false}, {100029, "SZ", "000001", true},
        {100029, "SH", "605001", true},  {20006, "SH", "019547", true},  {20006, "SZ", "101001", true},
        {20006, "SZ", "108001", false},  {20007, "SZ", "109001", true},  {20007, "SH", "130001", true},
        {20007, "SH", "019547", false},  {1172, "SH", "600000", false},  {10006, "SH", "60000", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, center.isTypedStock(c.type, c.market, c.code))
            << c.type << " " << c.market << " " << c.code;
    }
}

TEST(StockTypeCenterTest, TypeStockCache)
{
    // The cache is queried both through the class and through its instance. The two flags exclude
    // each other in these samples: "204001" sets the first, "131990" the second.
    const StockTypeCache repo = StockTypeCacheCenter::getTypeStockCache("SH", "204001");
    EXPECT_TRUE(repo.isLoanRepurchaseImpawn());
    EXPECT_FALSE(repo.isStandardBond());
    const StockTypeCache standard = StockTypeCacheCenter::instance()->getTypeStockCache("SZ", "131990");
    EXPECT_FALSE(standard.isLoanRepurchaseImpawn());
    EXPECT_TRUE(standard.isStandardBond());
    const StockTypeCache none = StockTypeCacheCenter::getTypeStockCache("SH", "600000");
    // An ordinary code still yields a usable result, with both flags false.
    EXPECT_FALSE(none.isLoanRepurchaseImpawn() || none.isStandardBond());
}

}  // namespace
