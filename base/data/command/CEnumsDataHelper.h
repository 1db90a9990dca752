#pragma once
// Display names of order types, price types, volumes, list positions and order price flags, as the client
// shows them (UTF-8).

#include <string>

#include "command/CommandConditionEnums.h"
#include "record/TradeEnums.h"

namespace qnservice {

class CEnumsDataHelper {
public:
    // The short name of an order type (0 gives "普通"); the empty text for a type without one. The table of the
    // 28 named types is in docs/guide/commands.md, the paragraph "Order types" under "Conditional commands and
    // order settings".
    static std::string orderTypeToString(EOrderType orderType);
    // The long name of an order type (0 gives "普通交易"); the empty text for a type without one, and for 23 and
    // 100, which have a short name only.
    static std::string orderTypeToFormatString(EOrderType orderType);
    // "最新价", "卖①价" ...; "未知类型" for a type without a name: 17, 25, 30 to 39 and every type past 60 (64,
    // the high price, too).
    static std::string priceTypeToFormatString(EPriceType priceType);
    // "最新量", "卖①量" ...; "未知量" for a type without one.
    static std::string priceTypeToVolumeName(EPriceType priceType);
    // "①" to "⑩" for 1 to 10, else the empty text.
    static std::string numberToFomatString(int number);
    // "GFD", "FAK", "FOK", else the empty text.
    static std::string getOrderPriceFlagName(EOrderPriceFlag flag);

    // The same names as constant texts, for callers that append them without a copy.
    static const char* priceTypeName(int priceType);
    // The volume name of a price type as priceTypeToVolumeName gives it ("最新量", ...; "未知量" without one), as a
    // constant text.
    static const char* volumeName(int priceType);
};

}  // namespace qnservice
