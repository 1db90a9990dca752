/*
 * Answers small classification questions with fixed rules: whether a command or task status is
 * final, which ETF hedge stage comes next or before, which market a code stands for, and whether
 * an instrument suits a trader type. The functions keep no state, and their results follow from
 * the arguments, except that the stock check also reads the configuration. Values without a rule
 * fall to a default such as false, empty text or a NONE constant. isTradeTypeStock is the entry
 * point for trader types and passes the stock-like ones to stockTraderTypeFits.
 */
#include "helper/DataHelper.h"

#include "config/ConfigCollector.h"
#include "records/EtfRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

bool DataHelper::isCommandCompleted(EOrderCommandStatus status)
{
    switch (static_cast<int>(status)) {
    case 1:
    case 4:
    case 5:
    case 7:
    case 202: return true;
    default: return false;
    }
}

bool DataHelper::isTaskCompleted(ETaskStatus status)
{
    const int value = static_cast<int>(status);
    return value == 7 || value == 8 || value == 10 || value == 11;
}

bool DataHelper::isTaskRunning(int status)
{
    return status >= 0 && status <= 4;
}

bool DataHelper::isCrashStock(EReplaceFlag flag)
{
    // The bounds are characters, so the flag is expected to hold a character code; a plain number
    // 2 is not a match.
    const int value = static_cast<int>(flag);
    return value >= '2' && value <= '8';
}

bool DataHelper::isSystemStopLoss(EKpStopLossType type)
{
    const int value = static_cast<int>(type);
    return value >= 3 && value <= 6;
}

namespace {

// Next and previous stage of each ETF hedge status 0 to 13; the second set (8 to 13) leads back into the first.
const int kEtfHedgeNext[14] = {2, 6, 4, 1, 6, 3, -1, -1, 2, 6, 4, 1, 6, 3};
// -1 means there is no such stage. Going forward from 0 the next table gives 2, 4, 6 and then -1;
// this table leads from 4 back to 2 and 0. Status 9 goes back to 3, in the first set.
const int kEtfHedgePre[14] = {-1, 3, 0, 5, 2, -1, -1, -1, -1, 3, 0, 5, 2, -1};

EtfHedgeStatus etfHedgeStage(const int (&table)[14], int status)
{
    // Guards the array index. The parameter type fixes the table length at 14, so changing the
    // number of stages means changing both tables, the parameter and this bound.
    if (status < 0 || status > 13) {
        return ETF_HEDGE_STATUS_NONE;
    }
    return static_cast<EtfHedgeStatus>(table[status]);
}

}  // namespace

EtfHedgeStatus DataHelper::getEtfHedgeNextStatus(const EtfHedgeStatus& status)
{
    return etfHedgeStage(kEtfHedgeNext, static_cast<int>(status));
}

EtfHedgeStatus DataHelper::getEtfHedgePreStatus(const EtfHedgeStatus& status)
{
    return etfHedgeStage(kEtfHedgePre, static_cast<int>(status));
}

std::string DataHelper::getMarketByExchangeType(const std::string& exchangeType)
{
    if (exchangeType.empty()) {
        return std::string();
    }
    // Only the first character decides, so any text after it is ignored.
    switch (exchangeType[0]) {
    case '1':
    case 'D': return "SH";
    case '2':
    case '8':
    case 'H': return "SZ";
    default: return std::string();
    }
}

std::string DataHelper::getMarketByTenderMarketType(ETenderMarket type)
{
    switch (static_cast<int>(type)) {
    // This is the literal text "NULL", unlike the empty string for an unlisted type.
    case -1: return "NULL";
    case 0: return "WSS";
    case 1:
    case 4: return "SH";
    case 2:
    case 6: return "SZ";
    case 3: return "BANK";
    case 5: return "BC";
    case 7: return "INS";
    default: return std::string();
    }
}

EKpRcAssetsPbfullMarket DataHelper::getPbfullMarket(int kind, const std::string& market)
{
    if (kind != 12) {
        return PBFULL_MARKET_NONE;
    }
    // The tests run in order and the first match wins, so the order matters if a market satisfies
    // more than one of them.
    if (utils::isStockMarket(market)) return PBFULL_MARKET_STOCK;
    if (utils::isFutureMarket(market)) return PBFULL_MARKET_FUTURE;
    if (utils::isStockOptionMarket(market)) return PBFULL_MARKET_STOCK_OPTION;
    if (utils::isHGTMarket(market)) return PBFULL_MARKET_HGT;
    if (utils::isSGTMarket(market)) return PBFULL_MARKET_SGT;
    return PBFULL_MARKET_NONE;
}

bool DataHelper::isGoldCash(const std::string& code)
{
    // Anything without "(T+" counts, so Au99.99 gives true and Au(T+D) false; empty text also
    // gives true.
    return code.find("(T+") == std::string::npos;
}

bool DataHelper::isGoldDelandMid(const std::string& code)
{
    return code == "Au99.99" || code == "Au99.95";
}

namespace {

bool stockTraderTypeFits(const CInstrumentDetail& instrument, int traderType)
{
    const std::string& market = instrument.ExchangeID;
    const std::string& code = instrument.InstrumentID;
    // Decided before the stock market test, so the Shanghai rules below never reach this market.
    if (utils::isBJMarket(market)) {
        return traderType != TRADER_TYPE_ETF_HEDGE;
    }
    if (!utils::isStockMarket(market)) {
        return false;
    }
    // With the switch off, any stock market instrument fits; with it on, the four Shanghai bond
    // kinds below are excluded.
    if (!ConfigCollector::instance()->useNewShangHaiLoanRules()) {
        return true;
    }
    return !(utils::isShanghaiPledge(market, code) || utils::isShanghaiCorporateLoanPledge(market, code) ||
             utils::isShanghaiConvertibleBondStock(market, code) ||
             utils::isShanghaiConvertibaleBondResale(market, code));
}

}  // namespace

bool DataHelper::isTradeTypeStock(const boost::shared_ptr<CInstrumentDetail>& instrument,
                                  const EKpTraderType& traderType)
{
    if (!instrument) {
        return false;
    }
    const std::string& market = instrument->ExchangeID;
    const int type = static_cast<int>(traderType);
    // The type is matched as a whole value, not bit by bit: 3 is not read as 1 and 2 together but
    // falls to the default.
    switch (type) {
    case 1:
    case 8:
    case 4096:
    case 0x100000: return stockTraderTypeFits(*instrument, type);
    // Types 2 and 1024 divide the futures markets between them by isFutureOptionCode, so an
    // instrument there fits exactly one of the two.
    case 2: return utils::isFutureMarket(market) && !isFutureOptionCode(instrument->ContractCode);
    case 4:
    case 32768:
    case 0xc5dff:
    case 0x800000:
    case 0x1000000:
    case 0x2000000:
    // These types accept any instrument that is not null, whatever its market.
    case 0x4000000: return true;
    case 16: return utils::isGoldMarket(market);
    case 32: return utils::isStockOptionMarket(market);
    case 64: return utils::isForeignFuture(market) || market == "NYSE" || market == "NASDAQ";
    case 128:
        return (utils::isHGTMarket(market) || utils::isSGTMarket(market) || utils::isHKMarket(market)) &&
               !isGgtVirtualCode(instrument->InstrumentID);
    case 256: return utils::isNew3BoardMarket(market);
    case 512: return utils::isOtcMarket(market);
    case 1024: return utils::isFutureMarket(market) && isFutureOptionCode(instrument->ContractCode);
    case 2048: return utils::isForeignFuture(market);
    case 16384: return utils::isSGTMarket(market) && !isGgtVirtualCode(instrument->InstrumentID);
    default: return false;
    }
}

}  // namespace qnservice
