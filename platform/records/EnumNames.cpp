#include "tessor/TypeManager.h"

namespace qnservice {

namespace {
struct CEnumItem {
    int value;
    const char* text;
};

template <size_t N>
void registerItems(TypeManager& m, const char* enumName, const CEnumItem (&items)[N])
{
    for (const auto& item : items) m.registerEnumItem(enumName, item.value, item.text);
}
}  // namespace

// Display names of enum items. Values without a name read as their number.
void registerEnumNames(TypeManager& m)
{
    static const CEnumItem brokerTypes[] = {
        {1, "期货"}, {2, "股票"}, {3, "信用"}, {4, "黄金"}, {5, "期货期权"}, {6, "股票期权"},
        {7, "沪港通"}, {8, "港股通"}, {10, "新三板"}, {11, "深港通"}, {1001, "外盘期货"}, {1002, "外盘股票"},
    };
    registerItems(m, "qnservice::EKPBrokerType", brokerTypes);

    // Trading status of a market or instrument, by character code.
    static const CEnumItem exchangeStatuses[] = {
        {'0', "开盘前"}, {'1', "非交易"}, {'2', "连续交易"}, {'3', "集合竞价报单"}, {'4', "集合竞价价格平衡"},
        {'5', "集合竞价撮合"}, {'6', "收盘"}, {'?', "收盘集合竞价"}, {'@', "熔断"},
    };
    registerItems(m, "qnservice::EExchangeStatus", exchangeStatuses);

    static const CEnumItem brokerPriceTypes[] = {
        {49, "市价"}, {50, "限价"}, {84, "对手方最优价格"}, {85, "最优五档即时成交剩余转限价"},
        {86, "本方最优价格"}, {87, "即时成交剩余撤销"}, {88, "最优五档即时成交剩余撤销"}, {89, "全额成交或撤单"},
        {115, "集合竞价转让"}, {116, "盘后协议转让"}, {119, "协议定价"}, {120, "协议成交确认"},
        {121, "协议互报成交确认"}, {122, "限价"},
    };
    registerItems(m, "qnservice::EBrokerPriceType", brokerPriceTypes);

    // Price kinds of the order screen; 17 and 25 carry no name.
    static const CEnumItem priceTypes[] = {
        {0, "卖⑤价"}, {1, "卖④价"}, {2, "卖③价"}, {3, "卖②价"}, {4, "卖①价"}, {5, "最新价"},
        {6, "买①价"}, {7, "买②价"}, {8, "买③价"}, {9, "买④价"}, {10, "买⑤价"}, {11, "指定价"},
        {12, "涨跌停价"}, {13, "挂单价"}, {14, "对手价"}, {15, "自动盘口"}, {16, "昨收价"},
        {18, "市价最优价"}, {19, "市价即成剩撤"}, {20, "市价全额成交或撤"}, {21, "市价一档即成剩撤"},
        {22, "市价五档即成剩撤"}, {23, "市价一档即成剩转"}, {24, "市价五档即成剩转"}, {26, "限价即全成否则撤"},
        {27, "市价即成剩撤"}, {28, "市价即全成否则撤"}, {29, "市价剩转限价"}, {40, "涨停价"}, {41, "跌停价"},
        {42, "最优五档即成剩撤"}, {43, "最优五档即成剩转"}, {44, "对手方最优价格委托"}, {45, "本方最优价格委托"},
        {46, "即成剩撤"}, {47, "最优五档即成剩撤"}, {48, "全额成交或撤销委托"}, {49, "盘后定价"}, {60, "昨结算价"},
    };
    registerItems(m, "qnservice::EPriceType", priceTypes);
}

}  // namespace qnservice
