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

// Whether accounts of the broker type trade on the market (market codes compared exactly):
//
//   broker type                     true for
//   1 futures, 5 futures option     IF SF DF ZF GF INE CFFEX SHFE DCE CZCE GFEX (not IFO SFO DFO ZFO GFO)
//   2 stock, 3 credit               SH SZ BJ SHFI
//   4 gold                          SHGE
//   6 stock option                  SHO SZO
//   7 Shanghai connect              HGT
//   10 NEEQ                         NEEQ
//   11 Shenzhen connect             SGT
//   12                              SH SZ BJ
//   13, 15005                       SOTC OTC
//   15001                           BANK
//   any other (8, 9, 14, ...)       nothing: false for every market
//
// This is the test to ask; getMarketsByBrokerType is a list to offer and differs: its "SH", "SZ" for 8, 9 and
// unlisted types is a default while those types match nothing here, its type 5 list holds option markets that
// answer false here, and SHFI (2, 3) and BJ (3) answer true here without being listed there.
bool isBrokerTypeMatchExchange(int brokerType, const std::string& market);

// Appends the markets of the broker type, in this order (the vector is not emptied first):
//
//   1      IF SF DF ZF GF CFFEX SHFE DCE CZCE INE GFEX (codes and exchange names both)
//   2      SH SZ BJ
//   3      SH SZ
//   4      SHGE
//   5      IFO SFO DFO ZFO GFO CFFEX SHFE DCE CZCE INE GFEX
//   6      SHO SZO
//   7      HGT          10     NEEQ          11     SGT
//   8, 9 and every type outside 1 to 11: SH SZ (a default, without a log line)
//
// Whether an account of the type may trade one of them is isBrokerTypeMatchExchange's answer, which is false for
// every market of types 8 and 9.
void getMarketsByBrokerType(std::vector<std::string>& markets, int brokerType);

// ---- Price types ---------------------------------------------------------------------------------------------

// Whether the market accepts a market-price order of the price type (EPriceType values) for the code:
//
//   market                      true for the price types
//   DF DCE DFO, GF GFEX GFO     12 (limit price), 19, 20
//   ZF CZCE ZFO                 12 (limit price), 18
//   IF CFFEX IFO                21 to 24, only when the instrument centre (TraderCenter) holds the instrument of
//                               market and code with IsRecent set: false without it
//   SH                          42, 43; also 44 and 45 for a technology-board code (688, 689) or, with the
//                               setting "useRegistRules" on, a code the registration rules allow
//   SZ, SZO                     44 to 48
//   SHO                         27 to 29
//   NEEQ, BJ                    42 to 45 for a code of stock type 1608 only, a Shenzhen growth-board test
//                               (300, 301 on SZ): so in practice none
//   any other (SF SFO, INE, SHGE, HGT, SGT, HK, ...)   none
//
// The code is read on IF, SH (44, 45), NEEQ and BJ only.
bool isSupportMarketPrice(const std::string& market, const std::string& code, EPriceType priceType);
// Broker market-price type to the client's price type; -1 for a type without a way back (140 to 142 too). 88
// gives 42, also for an order sent as 47. Both directions, in full: docs/guide/records.md, "Market and exchange
// codes".
EPriceType getMarketPriceType(EBrokerPriceType brokerPriceType);
// Client price type to the broker's market-price type, whatever the market: 12 130, 18 to 24 131 to 137,
// 27 to 29 140 to 142, 42 and 47 88, 43 85, 44 84, 45 86, 46 87, 48 89; 50 (limit) for any other.
EBrokerPriceType getBrokerMarketPriceType(EPriceType priceType);

// ---- Operations ----------------------------------------------------------------------------------------------

// Whether the trade counts as a buy: an open by its direction (buy '0'), a close (offsets '1' to '6') the other
// way round, so a sell that closes counts as a buy, a buy that closes does not; any other offset ('D', '7', ...)
// is not a buy.
bool isBuyByDirection(const EEntrustBS& direction, const EOffset_Flag_Type& offset);
// The direction of the trade that a close undoes: offset '0' (open) keeps the direction; every other offset,
// not only the closes '1' to '6' (the exercise 'D', '7', 0 ...), turns it round: '0' gives '1', anything else '0'.
EEntrustBS revertClose(EEntrustBS direction, EOffset_Flag_Type offset);
// The futures exchanges that tell close-today from close-yesterday (Shanghai futures and energy).
bool isDistinguishDay(const std::string& market);
// On futures exchanges that do not tell the days apart, close-today and close-yesterday become a plain close.
EOperationType translateOptByDistingDay(const std::string& market, EOperationType operation);

// ---- Exchange statuses ---------------------------------------------------------------------------------------

// The display name of an EExchangeStatus.
std::string exchangeStatusToString(int status);
// The short status text of a character status (each begins with one blank): '0' " 开盘前", '1' " 非交易", '3', '4',
// '5' and '?' " 集合竞价", '6' " 休市中", '@' " 盘后定价中"; the empty text for '2' and any other code.
std::string exchangeStatusToStringV2(int status);

// ---- Combination codes and products --------------------------------------------------------------------------

// Removes the first blank of the text (in place), then splits it at every "/" (empty pieces kept) into codes,
// which replace the vector's content.
void getStkOptSingleCodes(std::string& combinationCode, std::vector<std::string>& codes);

// Whether the product's orders are placed in turn: trader type 1 or 8 and the product's fair-trade flag.
bool isFairTrade(EKpTraderType traderType, boost::shared_ptr<CProduct> product);
// Whether commands of the product skip the approval flow: false for an empty product, when isFairTrade holds
// (trader type 1 or 8 with the fair-trade flag, whatever the fast-flow flag), without the fast-flow flag
// (m_bFastFlow), for trader type 4 (basket) and for trader type 2 with hedge type 2, 3 or 6; true otherwise.
bool isRunFastFlow(EKpTraderType traderType, EKpHedgeType hedgeType, boost::shared_ptr<CProduct> product);

// ---- Order limits --------------------------------------------------------------------------------------------
// (largest volume of one order, unit). Where a call does not read the instrument (see each), the setting
// "getOrderLimit" answers (ConfigCollector::getOrderLimit by market "/" code "/" broker price type; (0, "")
// without one).

// Stock options ("SHO", "SZO") with an instrument: the instrument's market-price (broker types 84 to 89, 130 to
// 137, 140 to 142: VolumeLimit3 / 4) or limit-order maximum (VolumeLimit1 / 2) in "张", buy for direction '0',
// sell otherwise, as it is: 0 and 2147483647 (the instrument's "none") come back as the limit, the setting is not
// asked. The setting answers only for other markets or an empty instrument. The offset is not used.
std::pair<int, std::string> getExtraOrderLimit(const std::string& market, const std::string& code,
                                               EBrokerPriceType brokerPriceType,
                                               const boost::shared_ptr<CInstrumentDetail>& instrument,
                                               EOffset_Flag_Type offset, EDirection_Flag_Type direction);
// Main-board stocks with an instrument: the instrument's limit (50), market-price (84, 86 to 89) or after-hours
// (117) maximum in "股", buy for offset '0' and sell for '1', when it is set (not 0, not 2147483647). Main board:
// SH 600, 601, 603, 605 and SZ 000 to 003 (stock type 10006); ChiNext (300), STAR (688) and BJ codes take the
// setting. The instrument is the installed instrument centre's (TraderCenter::getInstCenter()) of (market, code).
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
