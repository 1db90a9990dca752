// Display names of order types, price types, volumes, circled numbers, price flags, operators and statuses.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command/CCmdCondEnumsDataHelper.h"
#include "command/CEnumsDataHelper.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// The short and long names are separate lookups: 23 and 100 have a short name but an empty long
// one. Several types share a name, such as 1, 7 and 25, and a type without a name gives an empty
// string in both.
TEST(EnumsDataHelper, OrderTypeNamesShortAndLong)
{
    struct CCase {
        int type;
        const char* shortName;
        const char* longName;
    };
    const CCase cases[] = {
        {0, "普通", "普通交易"},         {6, "普通", "普通交易"},         {1, "算法", "算法交易"},
        {7, "算法", "算法交易"},         {25, "算法", "算法交易"},        {23, "算法", ""},
        {2, "随机量", "随机量交易"},     {3, "组合融券", "组合融券"},     {4, "浙商AlgoX", "浙商AlgoX"},
        {5, "隔时", "隔时交易"},         {8, "中信证券", "中信证券"},     {9, "金纳算法", "金纳算法"},
        {10, "爵士算法", "爵士算法"},    {13, "岚舟算法", "岚舟算法"},    {14, "华创算法", "华创算法"},
        {15, "华润算法", "华润算法"},    {16, "回转算法", "回转算法"},    {17, "主动算法", "主动算法"},
        {18, "广发算法", "广发算法"},    {21, "AMI算法", "AMI算法"},      {24, "银河启明", "银河启明"},
        {26, "中金算法", "中金算法"},    {27, "算法2", "算法交易2"},      {28, "追单", "追单"},
        {100, "预埋策略算法", ""},       {101, "快速买卖", "快速买卖"},   {102, "融券对冲", "融券对冲"},
        {108, "申万算法", "申万算法"},   {11, "", ""},                    {12, "", ""},
        {19, "", ""},                    {20, "", ""},                    {22, "", ""},
        {109, "", ""},                   {-1, "", ""},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(CEnumsDataHelper::orderTypeToString(static_cast<EOrderType>(c.type)), c.shortName) << c.type;
        EXPECT_EQ(CEnumsDataHelper::orderTypeToFormatString(static_cast<EOrderType>(c.type)), c.longName) << c.type;
    }
}

// 0 to 4 run from the fifth sell level to the first, 5 is the latest price, and 6 to 10 run from
// the first buy level to the fifth. Numbers without a name give 未知类型, not an empty string as for
// order types. 19 and 27 share a name, as do 42 and 47, so a name cannot be turned back into one
// number.
TEST(EnumsDataHelper, PriceTypeNames)
{
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "卖⑤价"}, {1, "卖④价"}, {2, "卖③价"}, {3, "卖②价"}, {4, "卖①价"}, {5, "最新价"},
        {6, "买①价"}, {7, "买②价"}, {8, "买③价"}, {9, "买④价"}, {10, "买⑤价"}, {11, "指定价"},
        {12, "涨跌停价"}, {13, "挂单价"}, {14, "对手价"}, {15, "自动盘口"}, {16, "昨收价"},
        {18, "市价最优价"}, {19, "市价即成剩撤"}, {27, "市价即成剩撤"}, {20, "市价全额成交或撤"},
        {21, "市价一档即成剩撤"}, {22, "市价五档即成剩撤"}, {23, "市价一档即成剩转"}, {24, "市价五档即成剩转"},
        {26, "限价即全成否则撤"}, {28, "市价即全成否则撤"}, {29, "市价剩转限价"}, {40, "涨停价"},
        {41, "跌停价"}, {42, "最优五档即成剩撤"}, {47, "最优五档即成剩撤"}, {43, "最优五档即成剩转"},
        {44, "对手方最优价格委托"}, {45, "本方最优价格委托"}, {46, "即成剩撤"}, {48, "全额成交或撤销委托"},
        {49, "盘后定价"}, {50, "股票期权-认购牛市价差策略"}, {51, "股票期权-认沽熊市价差策略"},
        {52, "股票期权-认沽牛市价差策略"}, {53, "股票期权-认购熊市价差策略"}, {54, "股票期权-跨式空头"},
        {55, "股票期权-宽跨式空头"}, {56, "股票期权-保证金开仓转备兑开仓"}, {57, "股票期权-备兑开仓转保证金开仓"},
        {58, "止损转市价"}, {59, "止损转限价"}, {60, "昨结算价"}, {17, "未知类型"}, {25, "未知类型"},
        {30, "未知类型"}, {35, "未知类型"}, {39, "未知类型"}, {61, "未知类型"}, {-1, "未知类型"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CEnumsDataHelper::priceTypeToFormatString(static_cast<EPriceType>(c.first)), c.second) << c.first;
    }
}

// The lookups differ in what they return outside their range: 未知量 for a volume, an empty string
// for circled numbers and price flags.
TEST(EnumsDataHelper, VolumeNamesCircledNumbersAndPriceFlags)
{
    // The array position is the price type: position 4 is the first sell level, 5 the latest and 6
    // the first buy level.
    const char* const volumes[] = {"卖⑤量", "卖④量", "卖③量", "卖②量", "卖①量", "最新量",
                                   "买①量", "买②量", "买③量", "买④量", "买⑤量"};
    for (int i = 0; i <= 10; ++i) {
        EXPECT_EQ(CEnumsDataHelper::priceTypeToVolumeName(static_cast<EPriceType>(i)), volumes[i]);
    }
    EXPECT_EQ(CEnumsDataHelper::priceTypeToVolumeName(static_cast<EPriceType>(11)), "未知量");
    EXPECT_EQ(CEnumsDataHelper::priceTypeToVolumeName(static_cast<EPriceType>(-1)), "未知量");

    // The circled numbers are consecutive in Unicode, so n is U+2460 + n - 1: 1 gives U+2460 and
    // 10 gives U+2469.
    EXPECT_EQ(CEnumsDataHelper::numberToFomatString(1), "\u2460");
    EXPECT_EQ(CEnumsDataHelper::numberToFomatString(10), "\u2469");
    EXPECT_EQ(CEnumsDataHelper::numberToFomatString(5), "⑤");
    EXPECT_EQ(CEnumsDataHelper::numberToFomatString(0), "");
    EXPECT_EQ(CEnumsDataHelper::numberToFomatString(11), "");

    EXPECT_EQ(CEnumsDataHelper::getOrderPriceFlagName(ORDER_PRICE_FLAG_GFD), "GFD");
    EXPECT_EQ(CEnumsDataHelper::getOrderPriceFlagName(ORDER_PRICE_FLAG_FAK), "FAK");
    EXPECT_EQ(CEnumsDataHelper::getOrderPriceFlagName(ORDER_PRICE_FLAG_FOK), "FOK");
    EXPECT_EQ(CEnumsDataHelper::getOrderPriceFlagName(static_cast<EOrderPriceFlag>(3)), "");
    EXPECT_EQ(CEnumsDataHelper::getOrderPriceFlagName(static_cast<EOrderPriceFlag>(-1)), "");
}

// The position in the array is the operator's number. 0 has a name of its own, invalid, while the
// numbers tried outside 0 to 13 give unknown.
TEST(CmdCondEnumsDataHelper, OperatorSymbols)
{
    const char* const symbols[] = {"invalid", "==", ">", ">=", "<", "<=", "+", "-", "*", "/", "&&", "||", "(", ")"};
    // The bound is tied to the 14 entries of the array; an added operator needs both changed, as
    // well as the first unknown case below.
    for (int op = 0; op <= 13; ++op) {
        EXPECT_EQ(CCmdCondEnumsDataHelper::commandConditionOpToString(static_cast<ECommandConditionOperator>(op)),
                  symbols[op]);
    }
    EXPECT_EQ(CCmdCondEnumsDataHelper::commandConditionOpToString(static_cast<ECommandConditionOperator>(14)),
              "unknown");
    EXPECT_EQ(CCmdCondEnumsDataHelper::commandConditionOpToString(static_cast<ECommandConditionOperator>(-1)),
              "unknown");
}

// 50, 51 and 63 are checked against fixed names; the other statuses here go to the type manager,
// so their names depend on what is registered there.
TEST(CmdCondEnumsDataHelper, ExchangeStatusNamesOwnThenTypeManagerOfTraderTypeOne)
{
    EXPECT_EQ(CCmdCondEnumsDataHelper::exchangeStatusToString(static_cast<EExchangeStatus>(50)), "连续交易");
    EXPECT_EQ(CCmdCondEnumsDataHelper::exchangeStatusToString(static_cast<EExchangeStatus>(51)), "开盘集合竞价");
    EXPECT_EQ(CCmdCondEnumsDataHelper::exchangeStatusToString(static_cast<EExchangeStatus>(63)), "收盘集合竞价");
    // The rest as the type manager names them for trader type 1, also where another trader type has its own.
    TypeManager* types = TypeManager::instance();
    // Trader type 2 is registered first, so a lookup that ignored the trader type could return its
    // name. The instance is shared, and nothing here removes the two entries.
    types->registerEnumItem("qnservice::EExchangeStatus", 9001, "其他交易者", 2);
    types->registerEnumItem("qnservice::EExchangeStatus", 9001, "期货状态", 1);
    EXPECT_EQ(CCmdCondEnumsDataHelper::exchangeStatusToString(static_cast<EExchangeStatus>(9001)), "期货状态");
    // '0' is status 48. The expected name is read from the manager, so the check holds whatever
    // name is registered.
    EXPECT_EQ(CCmdCondEnumsDataHelper::exchangeStatusToString(static_cast<EExchangeStatus>('0')),
              types->getEnumItemName("qnservice::EExchangeStatus", '0', 1));
}

}  // namespace
}  // namespace qnservice
