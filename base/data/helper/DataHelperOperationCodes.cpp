// Operation types to offset flags, directions and stock-option sides, and the tests over operation and price
// types that orders, deals and positions ask.
#include "helper/DataHelper.h"

#include <initializer_list>
#include <string>
#include <unordered_map>

#include "config/ConfigCollector.h"
#include "record/TradeEnums.h"
#include "record/ValueSets.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

const int kNoCode = -1;

typedef std::unordered_map<int, int> CCodeTable;

void fill(CCodeTable& table, int code, std::initializer_list<int> operations)
{
    for (const int operation : operations) {
        table[operation] = code;
    }
}

void fillRange(CCodeTable& table, int code, int low, int high)
{
    for (int operation = low; operation <= high; ++operation) {
        table[operation] = code;
    }
}

int lookUp(const CCodeTable& table, int operation)
{
    const CCodeTable::const_iterator it = table.find(operation);
    return it == table.end() ? kNoCode : it->second;
}

const CCodeTable& offsetFlagTable()
{
    static const CCodeTable table = [] {
        CCodeTable t;
        fill(t, OFFSET_FLAG_OPEN,
             {0,    3,    18,   20,   22,   26,   28,   32,   34,   36,   38,   42,   44,   46,   48,   53,
              55,   57,   59,   61,   63,   65,   67,   200,  201,  1004, 1006, 1011, 1013, 1015, 1022, 1025,
              1027, 1029, 1032, 1036, 1037, 1043, 1045, 1047, 1048, 1050, 1052, 1058, 1063, 1069, 1074, 1078,
              1087, 1091, 1092, 1093, 1095, 1096, 1098, 1099, 1101, 1102, 1103, 1113, 1126, 1128, 1129, 1132,
              1134, 1135, 1138, 1140, 1141, 1144, 1145, 1148, 1150, 1152, 1158, 1163, 1164, 1167, 1169, 1170,
              2601, 2602});
        fill(t, OFFSET_FLAG_CLOSE,
             {1,    4,    14,   15,   19,   21,   23,   24,   25,   27,   29,   33,   35,   37,   39,   43,
              45,   47,   49,   51,   52,   56,   58,   60,   62,   64,   66,   68,   202,  203,  204,  1005,
              1010, 1012, 1014, 1016, 1021, 1023, 1024, 1026, 1028, 1030, 1033, 1034, 1035, 1038, 1044, 1046,
              1049, 1051, 1053, 1075, 1076, 1077, 1088, 1089, 1090, 1094, 1100, 1104, 1127, 1130, 1131, 1133,
              1136, 1137, 1139, 1142, 1143, 1146, 1147, 1149, 1151, 1153, 1165, 1166, 1168, 1171, 1172});
        fillRange(t, OFFSET_FLAG_CLOSE, 1064, 1068);
        fillRange(t, OFFSET_FLAG_CLOSE, 1070, 1073);
        fill(t, OFFSET_FLAG_CLOSE_TODAY, {2, 5});
        fill(t, 'Q', {30});
        fill(t, 'B', {31});
        fill(t, 'E', {40});
        fill(t, 'F', {41});
        fill(t, OFFSET_FLAG_EXERCISE, {50});
        fill(t, 'G', {1039});
        return t;
    }();
    return table;
}

const CCodeTable& oppositeOffsetTable()
{
    static const CCodeTable table = [] {
        CCodeTable t;
        fill(t, OFFSET_FLAG_OPEN,
             {1, 2, 3, 6, 7, 10, 11, 14, 19, 21, 24, 33, 34, 36, 43, 45, 47, 49, 1007, 1010, 1014, 1023, 1028,
              1030, 1044, 1100, 1104});
        fill(t, OFFSET_FLAG_CLOSE,
             {0, 4, 5, 8, 9, 12, 13, 15, 18, 20, 22, 32, 35, 37, 42, 44, 46, 48, 1006, 1011, 1013, 1022, 1027,
              1029, 1043, 1099, 1103});
        return t;
    }();
    return table;
}

bool isCloseFlag(int offsetFlag)
{
    return offsetFlag >= OFFSET_FLAG_CLOSE && offsetFlag <= OFFSET_FLAG_LOCAL_FORCE_CLOSE;
}

}  // namespace

// ---- Offsets -----------------------------------------------------------------------------------------------

EOffset_Flag_Type DataHelper::getOffsetFlagByOperation(EOperationType operation)
{
    return static_cast<EOffset_Flag_Type>(lookUp(offsetFlagTable(), operation));
}

bool DataHelper::isOpen(const EOperationType& operation)
{
    return getOffsetFlagByOperation(operation) == OFFSET_FLAG_OPEN;
}

bool DataHelper::isClose(const EOperationType& operation)
{
    const int offsetFlag = getOffsetFlagByOperation(operation);
    return offsetFlag == OFFSET_FLAG_CLOSE || offsetFlag == OFFSET_FLAG_CLOSE_TODAY;
}

bool DataHelper::isOpen(const EOffset_Flag_Type& offsetFlag)
{
    return offsetFlag == OFFSET_FLAG_OPEN;
}

bool DataHelper::isClose(const EOffset_Flag_Type& offsetFlag)
{
    return isCloseFlag(offsetFlag);
}

EOffset_Flag_Type DataHelper::getOffsetByOpt(EOperationType operation)
{
    return static_cast<EOffset_Flag_Type>(lookUp(oppositeOffsetTable(), operation));
}

EOffset_Flag_Type DataHelper::getOffsetByDirOffSet(EOffset_Flag_Type offsetFlag, EEntrustBS direction,
                                                   int brokerType)
{
    switch (brokerType) {
    case BROKER_TYPE_FUTURE:
    case BROKER_TYPE_FUTURE_OPTION:
    case BROKER_TYPE_STOCK_OPTION:
    case BROKER_TYPE_OUTER_FUTURE:
    case BROKER_TYPE_OUTER_STOCK:
        // These counters take the side of the trade alone.
        return direction == ENTRUST_BUY ? OFFSET_FLAG_OPEN : OFFSET_FLAG_CLOSE;
    case BROKER_TYPE_STOCK:
    case BROKER_TYPE_CREDIT:
    case BROKER_TYPE_HGT:
    case BROKER_TYPE_NEEQ:
    case BROKER_TYPE_SGT:
        if (offsetFlag == OFFSET_FLAG_OPEN) {
            return OFFSET_FLAG_OPEN;
        }
        return isCloseFlag(offsetFlag) ? OFFSET_FLAG_CLOSE : static_cast<EOffset_Flag_Type>(kNoCode);
    default:
        return static_cast<EOffset_Flag_Type>(kNoCode);
    }
}

// ---- Directions --------------------------------------------------------------------------------------------

EDirection_Flag_Type DataHelper::getDirectionByOperation(EOperationType operation)
{
    if (isBuyOpt(operation)) {
        return DIRECTION_FLAG_BUY;
    }
    if (isSellOpt(operation)) {
        return DIRECTION_FLAG_SELL;
    }
    return static_cast<EDirection_Flag_Type>(kNoCode);
}

bool DataHelper::isBuy(EOperationType operation)
{
    return isBuyOpt(operation);
}

bool DataHelper::isSell(EOperationType operation)
{
    return isSellOpt(operation);
}

bool DataHelper::isBuy(const std::string& market, EEntrustBS direction, EOffset_Flag_Type offsetFlag)
{
    if (utils::isFutureMarket(market) || utils::isFutureOptionMarket(market) || utils::isStockOptionMarket(market)) {
        return direction == ENTRUST_BUY;
    }
    // Cash markets: a pledge in ('B') pays like a buy, a pledge out ('Q') does not.
    return offsetFlag == 'B' || offsetFlag == OFFSET_FLAG_OPEN;
}

// ---- Kinds of operation ------------------------------------------------------------------------------------

bool DataHelper::isLong(EOperationType operation)
{
    return isOneOf(operation, {0, 1, 2, 6, 7, 10, 11, 14});
}

bool DataHelper::isMaxLimitOrderOptType(const int& operation)
{
    if (isOneOf(operation, {23, 25, 55, 56}) || isBlockTradeOperation(operation)) {
        return false;
    }
    if (isOneOf(operation, {1004, 1005, 1021, 1025, 1026, 1087, 1088, 1098, 1101, 1102, 1113})) {
        return false;
    }
    return !inRanges(operation, {{1045, 1053}, {1063, 1077}, {1092, 1096}, {1126, 1153}, {1163, 1172}});
}

bool DataHelper::isGoldDeliveryAndNeutralPosition(EOperationType operation)
{
    return inRanges(operation, {{65, 68}});
}

ESideFlag DataHelper::getSideFlag(int brokerType, EEntrustBS direction, ECoveredFlag coveredFlag,
                                  EOffset_Flag_Type offsetFlag)
{
    if (brokerType != BROKER_TYPE_STOCK_OPTION) {
        return SIDE_FLAG_RIGHT;
    }
    // The holder buys to open and sells to close; every other pairing is the writer's.
    int holderDirection = 0;
    if (offsetFlag == OFFSET_FLAG_OPEN) {
        holderDirection = ENTRUST_BUY;
    } else if (offsetFlag == OFFSET_FLAG_CLOSE) {
        holderDirection = ENTRUST_SELL;
    } else {
        return SIDE_FLAG_RIGHT;
    }
    if (direction == holderDirection) {
        return SIDE_FLAG_RIGHT;
    }
    return coveredFlag == COVERED_FLAG_COVERED ? SIDE_FLAG_COVERED_OBLIGATION : SIDE_FLAG_OBLIGATION;
}

// ---- Price types -------------------------------------------------------------------------------------------

bool isMarketPrice(EPriceType priceType)
{
    return priceType == PRICE_TYPE_LIMIT || isRealMarketPrice(priceType);
}

bool isRealMarketPrice(EPriceType priceType)
{
    return inRanges(priceType, {{18, 24}, {27, 29}, {42, 48}});
}

bool isMarketPrice(EBrokerPriceType brokerPriceType)
{
    return inRanges(brokerPriceType, {{84, 89}, {130, 137}, {140, 142}});
}

bool isKCBFixPriceType(EPriceType priceType)
{
    return isOneOf(priceType, {11, 26, 42, 43, 44, 45, 47, 49});
}

bool isFixPriceType(EPriceType priceType)
{
    return isOneOf(priceType, {11, 26, 49});
}

}  // namespace qnservice
