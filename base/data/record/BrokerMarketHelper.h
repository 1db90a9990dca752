#pragma once
// What an order screen or an order-command helper asks before it builds an order: the markets of a broker type,
// market-price support and the mapping of price types, buy and close rules of operations, order-volume limits,
// the single codes of an option combination and the order parameters of a task.
//
// Free functions, stateless; they take no lock. An input a table does not list gets the table's default.

#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "record/TradeEnums.h"

namespace qnservice {

class CCodeOrderParam;
class CCodeOrderParamList;
class CInstrumentDetail;
class CProduct;
class CTaskDetail;

// ---- Broker types and platforms ------------------------------------------------------------------------------

bool isOutterBoardBrokerType(const int& brokerType);      // 1001, 1002
bool isChinaFutureRefBrokerType(const int& brokerType);   // 1, 5
bool isSimilarStockBrokerType(const int& brokerType);     // 2, 3, 7, 10, 11
bool isFiccFutureStockBrokerType(const int& brokerType);  // 14, 15, 16
bool isIbPlatform(const int& platformId);                 // 40003, 41003
bool isEsunnyPlatform(const int& platformId);             // 40002, 41002

// Whether accounts of the broker type trade on the market.
bool isBrokerTypeMatchExchange(int brokerType, const std::string& market);

// Appends the markets of the broker type (the vector is not emptied first).
void getMarketsByBrokerType(std::vector<std::string>& markets, int brokerType);

// ---- Price types ---------------------------------------------------------------------------------------------

// Whether the market accepts a market-price order of the price type for the code.
bool isSupportMarketPrice(const std::string& market, const std::string& code, EPriceType priceType);
// Broker market-price type to the client's price type; -1 for a type without a way back.
EPriceType getMarketPriceType(EBrokerPriceType brokerPriceType);
// Client price type to the broker's market-price type; 50 (limit) for any other.
EBrokerPriceType getBrokerMarketPriceType(EPriceType priceType);

// ---- Operations ----------------------------------------------------------------------------------------------

// A sell that closes (offsets '1' to '6') buys back; otherwise only an open is a buy.
bool isBuyByDirection(const EEntrustBS& direction, const EOffset_Flag_Type& offset);
// The direction of the trade that a close undoes: an open keeps its direction, a close turns it round.
EEntrustBS revertClose(EEntrustBS direction, EOffset_Flag_Type offset);
// The futures exchanges that tell close-today from close-yesterday (Shanghai futures and energy).
bool isDistinguishDay(const std::string& market);
// On futures exchanges that do not tell the days apart, close-today and close-yesterday become a plain close.
EOperationType translateOptByDistingDay(const std::string& market, EOperationType operation);

// ---- Exchange statuses ---------------------------------------------------------------------------------------

// The display name of an EExchangeStatus.
std::string exchangeStatusToString(int status);
// The short status text of a character status (each begins with one blank); the empty text for others.
std::string exchangeStatusToStringV2(int status);

// ---- Combination codes and products --------------------------------------------------------------------------

// Removes the first blank of the text (in place), then splits it at every "/" (empty pieces kept) into codes,
// which replace the vector's content.
void getStkOptSingleCodes(std::string& combinationCode, std::vector<std::string>& codes);

// Whether the product's orders are placed in turn: trader type 1 or 8 and the product's fair-trade flag.
bool isFairTrade(EKpTraderType traderType, boost::shared_ptr<CProduct> product);
// Whether commands of the product skip the approval flow.
bool isRunFastFlow(EKpTraderType traderType, EKpHedgeType hedgeType, boost::shared_ptr<CProduct> product);

// ---- Order limits --------------------------------------------------------------------------------------------
// (largest volume of one order, unit). Without an instrument rule the configured limit answers.

// Stock options ("SHO", "SZO") with an instrument: the instrument's market-price or limit-order maximum in "张",
// buy for direction '0', sell otherwise. The offset is not used.
std::pair<int, std::string> getExtraOrderLimit(const std::string& market, const std::string& code,
                                               EBrokerPriceType brokerPriceType,
                                               const boost::shared_ptr<CInstrumentDetail>& instrument,
                                               EOffset_Flag_Type offset, EDirection_Flag_Type direction);
// Main-board stocks with an instrument: the instrument's limit (50), market-price (84, 86 to 89) or after-hours
// (117) maximum in "股", buy for offset '0' and sell for '1', when it is set.
std::pair<int, std::string> getStkOrderLimit(const std::string& market, const std::string& code,
                                             EOffset_Flag_Type offset, EBrokerPriceType brokerPriceType);

// ---- Order parameters of a task ------------------------------------------------------------------------------

// The order parameters of the task's "m_param" document, each with its account translated: the list "m_params"
// (or "0") for multi-leg tasks, else one parameter read from the whole document. False, the vector untouched,
// for an empty task or a task without command; true otherwise, also when nothing was read.
bool getOrderParams(const boost::shared_ptr<CTaskDetail>& task, std::vector<boost::shared_ptr<CCodeOrderParam> >& params);
// Appends a copy of every parameter to the list.
bool getOrderParams(const boost::shared_ptr<CTaskDetail>& task, CCodeOrderParamList& params);
// The first parameter; false when there is none.
bool getOrderParams(const boost::shared_ptr<CTaskDetail>& task, CCodeOrderParam& param);

}  // namespace qnservice
