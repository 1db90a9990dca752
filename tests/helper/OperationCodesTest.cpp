// Operation types to offsets, directions and stock-option sides; the operation and price-type tests.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"

namespace qnservice {
namespace {

// Lets the tables hold bare numbers, including ones no operation is defined for. The cast also
// picks the right overload where a helper exists for several enum types.
EOperationType op(int value)
{
    return static_cast<EOperationType>(value);
}

// The flags are character codes, so '0' is passed as 48. The int parameter leaves room for -1 as
// "no flag".
EOffset_Flag_Type offset(int value)
{
    return static_cast<EOffset_Flag_Type>(value);
}

// Same idea for directions, where '0' goes with buying and '1' with selling in the tests below.
EEntrustBS dir(int value)
{
    return static_cast<EEntrustBS>(value);
}

// Maps an operation to the flag of the order it makes. Operations without one give -1, and the two
// int limits show that values far outside the table are handled the same way.
TEST(OperationCodesTest, OffsetFlagOfOperation)
{
    struct {
        int operation;
        int expected;
    } const cases[] = {
        {0, '0'},     {3, '0'},     {67, '0'},    {201, '0'},   {1069, '0'},  {1074, '0'},  {1170, '0'},
        {2601, '0'},  {2602, '0'},  {1, '1'},     {14, '1'},    {68, '1'},    {204, '1'},   {1064, '1'},
        {1066, '1'},  {1068, '1'},  {1070, '1'},  {1073, '1'},  {1172, '1'},  {2, '3'},     {5, '3'},
        {30, 'Q'},    {31, 'B'},    {40, 'E'},    {41, 'F'},    {50, 'D'},    {1039, 'G'},  {6, -1},
        {2600, -1},   {-1, -1},     {1154, -1},   {INT_MAX, -1}, {INT_MIN, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::getOffsetFlagByOperation(op(c.operation)), c.expected) << c.operation;
    }
}

// Both questions are asked of operations and of flags, through overloads. Open and close are not
// opposites: 30, 31 and 50 have offset flags in the table above but are neither, so "not open"
// must not be read as "close".
TEST(OperationCodesTest, OpenAndCloseOfOperationsAndFlags)
{
    struct {
        int operation;
        bool open;
        bool close;
    } const operations[] = {
        {0, true, false}, {1, false, true}, {2, false, true}, {30, false, false},
        {31, false, false}, {50, false, false}, {2600, false, false},
    };
    for (const auto& c : operations) {
        const EOperationType operation = op(c.operation);
        EXPECT_EQ(DataHelper::isOpen(operation), c.open) << c.operation;
        EXPECT_EQ(DataHelper::isClose(operation), c.close) << c.operation;
    }
    // '6' closes as '1' and '3' do, whereas '7', 'D' and 'Q' belong to neither side.
    struct {
        int flag;
        bool open;
        bool close;
    } const flags[] = {
        {'0', true, false}, {'1', false, true}, {'3', false, true}, {'6', false, true},
        {'7', false, false}, {'D', false, false}, {'Q', false, false}, {-1, false, false},
    };
    for (const auto& c : flags) {
        const EOffset_Flag_Type flag = offset(c.flag);
        EXPECT_EQ(DataHelper::isOpen(flag), c.open) << c.flag;
        EXPECT_EQ(DataHelper::isClose(flag), c.close) << c.flag;
    }
}

// Not just the previous mapping turned round: operation 5 has the closing flag '3' there and still
// gives '1' here, while 2, which also has '3', gives '0'.
TEST(OperationCodesTest, OffsetOfTheOppositeSide)
{
    struct {
        int operation;
        int expected;
    } const cases[] = {
        {0, '1'}, {1, '0'}, {2, '0'}, {5, '1'}, {1007, '0'}, {1104, '0'}, {1103, '1'}, {1099, '1'},
        {16, -1}, {30, -1}, {-5, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::getOffsetByOpt(op(c.operation)), c.expected) << c.operation;
    }
}

// The broker type decides which argument counts. For 1, 5, 6, 1001 and 1002 the direction is
// returned and the offset ignored; for 2, 3, 7, 10 and 11 the offset decides.
TEST(OperationCodesTest, OffsetByDirectionAndBrokerType)
{
    // Two rows side by side: {'0', '1', 6} follows the direction and gives '1', {'0', '1', 2}
    // follows the offset and gives '0'. Types 4, 8 and 0 give -1 whatever the other two say, and
    // so do offsets such as 'D' where the offset decides.
    struct {
        int offsetFlag;
        int direction;
        int brokerType;
        int expected;
    } const cases[] = {
        {'3', '1', 1, '1'},    {'3', '0', 1, '0'},    {'1', '0', 5, '0'},   {'0', '1', 6, '1'},
        {'D', '0', 1001, '0'}, {'0', '1', 1002, '1'}, {'0', '1', 2, '0'},   {'4', '0', 3, '1'},
        {'6', '0', 7, '1'},    {'1', '1', 10, '1'},   {'D', '0', 2, -1},    {'7', '0', 11, -1},
        {'0', '1', 4, -1},     {'0', '0', 8, -1},     {'0', '0', 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::getOffsetByDirOffSet(offset(c.offsetFlag), dir(c.direction), c.brokerType),
                  c.expected)
            << c.offsetFlag << " " << c.direction << " " << c.brokerType;
    }
}

// Clears the configuration on both sides of a test: before it, because other tests in the same
// process may have left groups behind, and after it, so that the operations made up here do not
// reach them.
class OperationDirectionTest : public ::testing::Test {
protected:
    void SetUp() override { ConfigCollector::instance()->clear(); }
    void TearDown() override { ConfigCollector::instance()->clear(); }
};

TEST_F(OperationDirectionTest, DirectionsFromConfiguredBuyAndSellOperations)
{
    // The groups hold operation numbers as text. 702 is put in both to fix the order of asking,
    // and 703 is in neither, which must give -1.
    ConfigCollector::instance()->setGroup("buyoperations", {"700", "702"});
    ConfigCollector::instance()->setGroup("selloperations", {"701", "702"});
    struct {
        int operation;
        int direction;
        bool buy;
        bool sell;
    } const cases[] = {
        {700, '0', true, false},
        {701, '1', false, true},
        {702, '0', true, true},  // a buy and a sell at once: the buy is asked first
        {703, -1, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::getDirectionByOperation(op(c.operation)), c.direction) << c.operation;
        EXPECT_EQ(DataHelper::isBuy(op(c.operation)), c.buy) << c.operation;
        EXPECT_EQ(DataHelper::isSell(op(c.operation)), c.sell) << c.operation;
    }
}

// For SF, IFO, SHO and an empty market the direction decides; for SH, SZ and SHGE the offset flag
// does.
TEST(OperationCodesTest, BuyOfARecordByMarket)
{
    // Most rows set direction and offset against each other, so reading the wrong one fails.
    // {"SH", '1', 'B'} is a buy despite its direction, and {"SF", '0', 'Q'} is one despite its
    // offset.
    struct {
        const char* market;
        int direction;
        int offsetFlag;
        bool expected;
    } const cases[] = {
        {"SF", '0', 'Q', true},   {"SF", '1', '0', false}, {"IFO", '0', '1', true}, {"SHO", '1', '0', false},
        {"SH", '1', 'B', true},   {"SH", '0', 'Q', false}, {"SZ", '1', '0', true},  {"SZ", '0', '1', false},
        {"SHGE", '0', 'C', false}, {"", '0', '0', true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::isBuy(c.market, dir(c.direction), offset(c.offsetFlag)), c.expected)
            << c.market << " " << c.direction << " " << c.offsetFlag;
    }
}

TEST(OperationCodesTest, KindsOfOperation)
{
    for (const int operation : {0, 1, 2, 6, 7, 10, 11, 14}) {
        EXPECT_TRUE(DataHelper::isLong(op(operation))) << operation;
    }
    for (const int operation : {3, 15, -3, 1000}) {
        EXPECT_FALSE(DataHelper::isLong(op(operation))) << operation;
    }
    for (const int operation : {65, 66, 67, 68}) {
        EXPECT_TRUE(DataHelper::isGoldDeliveryAndNeutralPosition(op(operation))) << operation;
    }
    // The neighbours 64 and 69 pin the range to exactly 65 to 68.
    for (const int operation : {64, 69, 0}) {
        EXPECT_FALSE(DataHelper::isGoldDeliveryAndNeutralPosition(op(operation))) << operation;
    }
    // This helper takes a plain int, so no cast is needed. It works by exclusion: the codes listed
    // here are refused.
    for (const int operation : {23, 25, 55, 56, 57, 64, 1037, 1038, 1103, 1104, 1004, 1005, 1021, 1025, 1026,
                                1045, 1053, 1063, 1077, 1087, 1088, 1092, 1096, 1098, 1101, 1102, 1113, 1126,
                                1153, 1163, 1172}) {
        EXPECT_FALSE(DataHelper::isMaxLimitOrderOptType(operation)) << operation;
    }
    // Mostly direct neighbours of refused codes, for instance 1154 beside 1153 and 1162 beside
    // 1163. Even -1 is accepted, so an unknown operation counts as allowed.
    for (const int operation : {0, 1, 24, 54, 65, 1003, 1044, 1054, 1062, 1078, 1097, 1154, 1162, 1173, -1}) {
        EXPECT_TRUE(DataHelper::isMaxLimitOrderOptType(operation)) << operation;
    }
}

// The side depends on whether the order opens or closes. Under type 6 an opening sell gives '1',
// or '2' when covered, and a closing buy gives the same two values, as it ends such a position.
TEST(OperationCodesTest, SideFlagOfStockOptionOrders)
{
    // Offsets '3' and 'D' act as closing, like '1'. The last two rows would give '2' under type 6,
    // but for types 1 and 2 the answer is '0'.
    struct {
        int brokerType;
        int direction;
        int coveredFlag;
        int offsetFlag;
        int expected;
    } const cases[] = {
        {6, '0', '0', '0', '0'}, {6, '1', '1', '0', '2'}, {6, '1', '0', '0', '1'}, {6, '1', '1', '1', '0'},
        {6, '0', '0', '1', '1'}, {6, '0', '1', '1', '2'}, {6, '1', '1', '3', '0'}, {6, '1', '1', 'D', '0'},
        {2, '1', '1', '0', '0'}, {1, '0', '1', '1', '0'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::getSideFlag(c.brokerType, dir(c.direction), static_cast<ECoveredFlag>(c.coveredFlag),
                                          offset(c.offsetFlag)),
                  c.expected)
            << c.brokerType << " " << c.direction << " " << c.coveredFlag << " " << c.offsetFlag;
    }
}

// The four questions overlap. 12 is a market price but not a real one, and 42 and 47 are market
// prices that also pass the KCB fix test without being fix prices, so none of the answers can be
// derived from another.
TEST(OperationCodesTest, PriceTypePredicates)
{
    struct {
        int priceType;
        bool market;
        bool realMarket;
        bool kcbFix;
        bool fix;
    } const cases[] = {
        {11, false, false, true, true},  {12, true, false, false, false}, {17, false, false, false, false},
        {18, true, true, false, false},  {24, true, true, false, false},  {25, false, false, false, false},
        {26, false, false, true, true},  {27, true, true, false, false},  {29, true, true, false, false},
        {30, false, false, false, false}, {42, true, true, true, false},  {46, true, true, false, false},
        {47, true, true, true, false},   {48, true, true, false, false},  {49, false, false, true, true},
        {50, false, false, false, false}, {-1, false, false, false, false},
    };
    for (const auto& c : cases) {
        const EPriceType priceType = static_cast<EPriceType>(c.priceType);
        EXPECT_EQ(isMarketPrice(priceType), c.market) << c.priceType;
        EXPECT_EQ(isRealMarketPrice(priceType), c.realMarket) << c.priceType;
        EXPECT_EQ(isKCBFixPriceType(priceType), c.kcbFix) << c.priceType;
        EXPECT_EQ(isFixPriceType(priceType), c.fix) << c.priceType;
    }
    // This is the overload for broker price types, whose numbering is separate: 12 is a market
    // price as an EPriceType but not here.
    for (const int brokerPriceType : {84, 89, 130, 137, 140, 142}) {
        EXPECT_TRUE(isMarketPrice(static_cast<EBrokerPriceType>(brokerPriceType))) << brokerPriceType;
    }
    // Neighbours of the accepted values, 138 and 139 among them, which lie between 137 and 140.
    for (const int brokerPriceType : {83, 90, 129, 138, 139, 143, 12}) {
        EXPECT_FALSE(isMarketPrice(static_cast<EBrokerPriceType>(brokerPriceType))) << brokerPriceType;
    }
}

}  // namespace
}  // namespace qnservice
