/*
 * Translates stock-option orders between the integer codes kept in the records and the
 * one-character codes of the option counters, and supplies their Chinese display names. Orders
 * going out take their entrust type from the operation and their property from the broker price
 * type. Reports coming back need both texts together, because build and release instructions share
 * property letters. The functions keep no state, so they can be called in any order, but paired
 * tables such as getEntrustProp and getPriceTypeByEntrustProp must be changed together.
 */
#include "record/StockOptionDataHelper.h"

#include <cstdint>

namespace qnservice {

namespace {

const char* const kNone = "";
const int kOrdinaryLimit = 50;

// The cast to signed char gives the same result whether plain char is signed or not: a byte of
// 0x80 or more turns negative and matches no ASCII case. Callers pass 0 as the fallback, which
// also matches no case, so an empty text takes the default branch.
int firstChar(const std::string& text, int fallback)
{
    return text.empty() ? fallback : static_cast<int>(static_cast<signed char>(text[0]));
}

bool inRange(int v, int lo, int hi)
{
    return v >= lo && v <= hi;
}

// Both members point to string literals, so nothing here owns or frees memory.
struct CCombinationNames {
    const char* m_szInstruction;
    const char* m_szStrategy;
};

// Combination instructions 164 to 178.
const CCombinationNames kCombinationNames[] = {
    {"股票期权-组合行权", "组合行权"},
    {"股票期权-构建认购牛市价差策略", "认购牛市价差策略"},
    {"股票期权-构建认沽熊市价差策略", "认沽熊市价差策略"},
    {"股票期权-构建认沽牛市价差策略", "认沽牛市价差策略"},
    {"股票期权-构建认购熊市价差策略", "认购熊市价差策略"},
    {"股票期权-构建跨式空头策略", "跨式空头策略"},
    {"股票期权-构建宽跨式空头策略", "宽跨式空头策略"},
    {"股票期权-普通转备兑", "普通转备兑"},
    {"股票期权-备兑转普通", "备兑转普通"},
    {"股票期权-解除认购牛市价差策略", "认购牛市价差策略"},
    {"股票期权-解除认沽熊市价差策略", "认沽熊市价差策略"},
    {"股票期权-解除认沽牛市价差策略", "认沽牛市价差策略"},
    {"股票期权-解除认购熊市价差策略", "认购熊市价差策略"},
    {"股票期权-解除跨式空头策略", "跨式空头策略"},
    {"股票期权-解除宽跨式空头策略", "宽跨式空头策略"},
};
// These bounds must match kCombinationNames, which is indexed by offset: 173 reads entry 9, the
// first release. Entries must stay in instruction order, and a wider range without new rows would
// read past the array.
const int kFirstCombination = 164;
const int kLastCombination = 178;

// Returns null outside the range, so both name getters test the pointer before using it.
const CCombinationNames* combinationNames(int brokerPriceType)
{
    if (!inRange(brokerPriceType, kFirstCombination, kLastCombination)) return nullptr;
    return &kCombinationNames[brokerPriceType - kFirstCombination];
}

}  // namespace

// ---- Names -----------------------------------------------------------------------------------------------------

std::string CStockOptionDataHelper::getExOptName(int direction, int offsetFlag, int entrustType,
                                                 const std::string& instrument)
{
    switch (entrustType) {
    case '0':
        // The std::string built first makes the + a concatenation, since two literals cannot be
        // added.
        return std::string(direction == '0' ? "买入" : "卖出") + (offsetFlag == '0' ? "开仓" : "平仓");
    case ';':
        // Call contracts carry "购" in their names and C in their codes.
        if (instrument.find("购") != std::string::npos || instrument.find('C') != std::string::npos) {
            return "认购行权";
        }
        return "认沽行权";
    case '<': return "锁定";
    case '=': return "解锁";
    case 'A': return "组合行权";
    case 'B': return "构建组合持仓";
    case 'C': return "解除组合持仓";
    default: return kNone;
    }
}

std::string CStockOptionDataHelper::getBrokerPriceTypeName(int brokerPriceType)
{
    const CCombinationNames* names = combinationNames(brokerPriceType);
    return names ? names->m_szInstruction : kNone;
}

std::string CStockOptionDataHelper::getStrategyName(int brokerPriceType)
{
    const CCombinationNames* names = combinationNames(brokerPriceType);
    return names ? names->m_szStrategy : kNone;
}

// ---- Markets ---------------------------------------------------------------------------------------------------

std::string CStockOptionDataHelper::getStockOptionKey(const std::string& exchangeType, const std::string& code)
{
    return getMarketByExchangeType(exchangeType) + "_" + code;
}

// Matches the whole text, case included. Option and stock markets share a code, so "SH" turned to
// '1' and back through getMarketByExchangeType becomes "SHO".
int CStockOptionDataHelper::getExchangeTypeByMarket(const std::string& market)
{
    if (market == "SHO" || market == "SH") return '1';
    if (market == "SZ" || market == "SZO") return '2';
    return 0;
}

std::string CStockOptionDataHelper::getMarketByExchangeType(const std::string& exchangeType)
{
    switch (firstChar(exchangeType, 0)) {
    case '1': return "SHO";
    case '2': return "SZO";
    default: return kNone;
    }
}

std::string CStockOptionDataHelper::getMarketByExchType4Stock(const std::string& exchangeType)
{
    switch (firstChar(exchangeType, 0)) {
    case '1': return "SH";
    case '2': return "SZ";
    default: return kNone;
    }
}

// ---- Codes -----------------------------------------------------------------------------------------------------

std::string CStockOptionDataHelper::getEntrustBS(int direction)
{
    return direction == '1' ? "1" : "0";
}

int CStockOptionDataHelper::getKpBSFlag(const std::string& entrustBS)
{
    return firstChar(entrustBS, 0) == '1' ? '1' : '0';
}

// Compares the whole text, unlike getKpBSFlag: "10" gives -1 here but '1' there.
int CStockOptionDataHelper::getOptByEntrustBS(const std::string& entrustBS, const std::string&)
{
    if (entrustBS == "1") return '0';
    if (entrustBS == "2") return '1';
    return -1;
}

std::string CStockOptionDataHelper::getOffsetFlag(int offsetFlag)
{
    switch (offsetFlag) {
    case '0': return "0";
    case '1': return "1";
    case 'D': return "X";
    case 'E': return "Y";
    case 'F': return "Z";
    default: return kNone;
    }
}

// Also accepts the letters 'O' and 'C', which getOffsetFlag does not write. The five flags that
// function knows survive the round trip, for example 'D' to "X" to 'D'.
int CStockOptionDataHelper::getKpOffsetFlag(const std::string& offsetFlag)
{
    switch (firstChar(offsetFlag, 0)) {
    case '0':
    case 'O': return '0';
    case '1':
    case 'C': return '1';
    case 'X': return 'D';
    case 'Y': return 'E';
    case 'Z': return 'F';
    default: return -1;
    }
}

char CStockOptionDataHelper::getCoveredFlag(int coveredFlag)
{
    return coveredFlag == '1' ? '1' : '0';
}

// The result is a character code, so compare it with '1': '0' is 48 and would also count as true.
int CStockOptionDataHelper::getCoveredFlagByOperation(int operationType)
{
    return operationType == 36 || operationType == 37 ? '1' : '0';
}

std::string CStockOptionDataHelper::getEntrustProp(int brokerPriceType)
{
    const int t = brokerPriceType;
    char prop = '0';
    if (t == 84) {
        prop = 'Q';
    } else if (inRange(t, 86, 89)) {
        // Steps through consecutive letters: 87 gives 'S' + 1, which is 'T'.
        prop = static_cast<char>('S' + (t - 86));
    } else if (inRange(t, 138, 142)) {
        prop = static_cast<char>('5' + (t - 138));
    } else if (inRange(t, 164, 172)) {
        // Relies on ASCII values: 165 - 99 is 66, 'B', and the release 173 - 107 is 66 as well.
        prop = static_cast<char>(t - 99);
    } else if (inRange(t, 173, 178)) {
        // Release instructions reuse the letters of the builds; the entrust type tells them apart.
        prop = static_cast<char>(t - 107);
    }
    return std::string(1, prop);
}

int CStockOptionDataHelper::getPriceTypeByEntrustProp(const std::string& entrustProp, const std::string& entrustType)
{
    if (entrustProp.empty()) return kOrdinaryLimit;
    const int c = static_cast<signed char>(entrustProp[0]);
    // Letters 'A' to 'H' are ambiguous without the entrust type: 'B' is 66, so '6' gives 173 while
    // '4' or '5' gives 165. With another entrust type the letter matches nothing below and ends at
    // kOrdinaryLimit.
    if (inRange(c, 'A', 'H') && !entrustType.empty()) {
        const int type = static_cast<signed char>(entrustType[0]);
        if (type == '6') return c + 107;
        if (type == '4' || type == '5') return c + 99;
    }
    // Undoes the digit range of getEntrustProp: '7' gives 2 + 138 = 140.
    if (inRange(c, '5', '9')) return c - '5' + 138;
    switch (c) {
    case 'Q': return 84;
    case 'S': return 86;
    case 'T': return 87;
    case 'U': return 88;
    case 'V': return 89;
    default: return kOrdinaryLimit;
    }
}

char CStockOptionDataHelper::getEntrustTypeByOperationType(int operationType)
{
    switch (operationType) {
    case 38:
    case 39: return '1';
    case 40: return '2';
    case 41: return '3';
    case 1089: return '4';
    case 1090: return '5';
    case 1091: return '6';
    default: return '0';
    }
}

// Second step from an operation to its name: 1090 becomes '5', then 'B' here, which getExOptName
// shows as "构建组合持仓".
int CStockOptionDataHelper::getKpEntrustType(const std::string& entrustType)
{
    switch (firstChar(entrustType, 0)) {
    case '1': return ';';
    case '2': return '<';
    case '3': return '=';
    case '4': return 'A';
    case '5': return 'B';
    case '6': return 'C';
    default: return '0';
    }
}

// ---- Positions -------------------------------------------------------------------------------------------------

double CStockOptionDataHelper::getCalcMarginVol(const CPositionDetail& position)
{
    // Wrapping difference: a corrupt volume near the 64-bit limit must not make the subtraction undefined.
    const uint64_t difference =
        static_cast<uint64_t>(position.m_nVolume) - static_cast<uint64_t>(static_cast<int64_t>(position.m_nCoveredVolume));
    // Going back through int64_t restores the sign: 2 - 5 wraps to 2^64 - 3 and comes out as -3.
    // The result is not clamped at zero, and a double holds whole numbers exactly only up to 2^53.
    return static_cast<double>(static_cast<int64_t>(difference));
}

}  // namespace qnservice
