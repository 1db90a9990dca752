/*
 * Turns numeric codes into display texts from constant tables. Order types have gaps, so they are
 * searched by the number in each row; the other codes index their array through one bounds-checked
 * lookup. A code without a name gives a fallback text instead of a null pointer, which could not
 * be converted to std::string. The tables live as long as the program, so returned pointers stay
 * valid.
 */
#include "command/CEnumsDataHelper.h"

namespace qnservice {

namespace {

struct COrderTypeName {
    int type;
    const char* shortName;
    const char* longName;
};

// The long name adds "交易" to the plain kinds; 23 and 100 have no long name.
const COrderTypeName kOrderTypeNames[] = {
    {0, "普通", "普通交易"},
    {1, "算法", "算法交易"},
    {2, "随机量", "随机量交易"},
    {3, "组合融券", "组合融券"},
    {4, "浙商AlgoX", "浙商AlgoX"},
    {5, "隔时", "隔时交易"},
    {6, "普通", "普通交易"},
    {7, "算法", "算法交易"},
    {8, "中信证券", "中信证券"},
    {9, "金纳算法", "金纳算法"},
    {10, "爵士算法", "爵士算法"},
    {13, "岚舟算法", "岚舟算法"},
    {14, "华创算法", "华创算法"},
    {15, "华润算法", "华润算法"},
    {16, "回转算法", "回转算法"},
    {17, "主动算法", "主动算法"},
    {18, "广发算法", "广发算法"},
    {21, "AMI算法", "AMI算法"},
    {23, "算法", ""},
    {24, "银河启明", "银河启明"},
    {25, "算法", "算法交易"},
    {26, "中金算法", "中金算法"},
    {27, "算法2", "算法交易2"},
    {28, "追单", "追单"},
    {100, "预埋策略算法", ""},
    {101, "快速买卖", "快速买卖"},
    {102, "融券对冲", "融券对冲"},
    {108, "申万算法", "申万算法"},
};

// Linear search over the rows; null when no row has the type, such as 11, which both callers turn
// into the empty text.
const COrderTypeName* findOrderType(int type)
{
    for (const COrderTypeName& entry : kOrderTypeNames) {
        if (entry.type == type) {
            return &entry;
        }
    }
    return nullptr;
}

// Price types 0 to 60; a null entry has no name.
const char* const kPriceTypeNames[] = {
    "卖⑤价", "卖④价", "卖③价", "卖②价", "卖①价", "最新价", "买①价", "买②价", "买③价", "买④价",  // 0-9
    "买⑤价", "指定价", "涨跌停价", "挂单价", "对手价", "自动盘口", "昨收价", nullptr, "市价最优价",  // 10-18
    "市价即成剩撤", "市价全额成交或撤", "市价一档即成剩撤", "市价五档即成剩撤", "市价一档即成剩转",   // 19-23
    "市价五档即成剩转", nullptr, "限价即全成否则撤", "市价即成剩撤", "市价即全成否则撤",             // 24-28
    "市价剩转限价", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 29-38
    nullptr, "涨停价", "跌停价", "最优五档即成剩撤", "最优五档即成剩转", "对手方最优价格委托",        // 39-44
    "本方最优价格委托", "即成剩撤", "最优五档即成剩撤", "全额成交或撤销委托", "盘后定价",             // 45-49
    "股票期权-认购牛市价差策略", "股票期权-认沽熊市价差策略", "股票期权-认沽牛市价差策略",            // 50-52
    "股票期权-认购熊市价差策略", "股票期权-跨式空头", "股票期权-宽跨式空头",                          // 53-55
    "股票期权-保证金开仓转备兑开仓", "股票期权-备兑开仓转保证金开仓", "止损转市价", "止损转限价",      // 56-59
    "昨结算价",                                                                                        // 60
};

// Entries 0 to 10 follow the order of the first eleven price types, so one number picks both
// names: 5 gives "最新价" there and "最新量" here.
const char* const kVolumeNames[] = {"卖⑤量", "卖④量", "卖③量", "卖②量", "卖①量", "最新量",
                                    "买①量", "买②量", "买③量", "买④量", "买⑤量"};

const char* const kCircledNumbers[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};

// N is deduced from the array, so a name added at the end of a table widens the accepted range
// with no other edit.
template <std::size_t N>
const char* lookup(const char* const (&names)[N], int value, const char* fallback)
{
    // The null test reads the array, so it must come after both range tests. Of the 61 price
    // names, -1 and 61 stop at the range, 17 at its null entry.
    if (value < 0 || static_cast<std::size_t>(value) >= N || names[value] == nullptr) {
        return fallback;
    }
    return names[value];
}

}  // namespace

std::string CEnumsDataHelper::orderTypeToString(EOrderType orderType)
{
    const COrderTypeName* entry = findOrderType(orderType);
    return entry != nullptr ? entry->shortName : "";
}

std::string CEnumsDataHelper::orderTypeToFormatString(EOrderType orderType)
{
    const COrderTypeName* entry = findOrderType(orderType);
    return entry != nullptr ? entry->longName : "";
}

const char* CEnumsDataHelper::priceTypeName(int priceType) { return lookup(kPriceTypeNames, priceType, "未知类型"); }

const char* CEnumsDataHelper::volumeName(int priceType) { return lookup(kVolumeNames, priceType, "未知量"); }

std::string CEnumsDataHelper::priceTypeToFormatString(EPriceType priceType) { return priceTypeName(priceType); }

std::string CEnumsDataHelper::priceTypeToVolumeName(EPriceType priceType) { return volumeName(priceType); }

// Positions count from 1, the array from 0: 1 reads index 0, while 0 becomes -1 and 11 becomes 10,
// both out of range.
std::string CEnumsDataHelper::numberToFomatString(int number) { return lookup(kCircledNumbers, number - 1, ""); }

std::string CEnumsDataHelper::getOrderPriceFlagName(EOrderPriceFlag flag)
{
    static const char* const kNames[] = {"GFD", "FAK", "FOK"};
    return lookup(kNames, flag, "");
}

}  // namespace qnservice
