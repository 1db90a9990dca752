#pragma once
// Code tables of stock-option brokers (broker type 6): the internal codes of option orders against the
// one-character codes of the option counters, the names of option operations and of combination strategies.
//
// Internal codes are character codes held in ints, as in the records: directions (EEntrustBS, '0' buy, '1' sell),
// offset flags (EOffset_Flag_Type: '0' open, '1' close, 'D', 'E', 'F' written "X", "Y", "Z" on the wire), entrust
// types (EEntrustTypes: '0' ordinary, ';', '<', '=', 'A', 'B', 'C'), covered flags (ECoveredFlag, '1' covered).
// Broker price types (EBrokerPriceType) and operations (EOperationType) are plain numbers. Wire texts are read by
// their first byte taken as a signed char. Pure mappings: no state, no lock, no log, never throws; an input a table
// does not list gives that table's fixed default, written at each call below.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/BrokerRecords.h"
#include "records/PositionRecords.h"

namespace qnservice {

class CStockOptionDataHelper {
public:
    // ---- Names ----------------------------------------------------------------------------------------------
    // Name of the operation of an option order, by its entrust type:
    //   '0' ordinary: "买入" for direction '0', "卖出" for any other, then "开仓" for offset flag '0', "平仓" for
    //       any other ('1', 'D', an unknown 'X' ...): "买入开仓", "买入平仓", "卖出开仓", "卖出平仓";
    //   ';' exercise: "认购行权" when the instrument text holds "购" or a 'C' anywhere, else "认沽行权";
    //   '<' "锁定", '=' "解锁", 'A' "组合行权", 'B' "构建组合持仓", 'C' "解除组合持仓";
    //   any other entrust type: the empty text.
    // There is no covered parameter: a covered sell to open or buy to close (operations 36, 37) gets the plain
    // "卖出开仓" / "买入平仓". The instrument text is read only for an exercise. The entrust type is the internal
    // one: a counter code ('1' from getEntrustTypeByOperationType) gives the empty text; pass
    // getKpEntrustType(std::string(1, getEntrustTypeByOperationType(op))).
    static std::string getExOptName(int direction, int offsetFlag, int entrustType, const std::string& instrument);
    // "股票期权-..." name of a combination instruction (164 to 178): 164 "股票期权-组合行权", 165 to 170 "股票期权-构建
    // <strategy>", 171 "股票期权-普通转备兑", 172 "股票期权-备兑转普通", 173 to 178 "股票期权-解除<strategy>" (the
    // strategies of 165 to 170 in the same order); empty for the others.
    static std::string getBrokerPriceTypeName(int brokerPriceType);
    // The name after "股票期权-", less "构建" or "解除", for 164 to 178: the strategy 165 to 170 build and 173 to 178
    // release (认购牛市价差策略, 认沽熊市价差策略, 认沽牛市价差策略, 认购熊市价差策略, 跨式空头策略, 宽跨式空头策略),
    // and for 164, 171 and 172, which build none, "组合行权", "普通转备兑", "备兑转普通"; empty for the others.
    static std::string getStrategyName(int brokerPriceType);

    // ---- Markets --------------------------------------------------------------------------------------------
    // Option market of the exchange type, a single "_" (not KEY_SPLITTER), code: "SHO_10004000" of ("1", ...).
    static std::string getStockOptionKey(const std::string& exchangeType, const std::string& code);
    // '1' for "SHO" and "SH", '2' for "SZO" and "SZ", 0 for any other market.
    static int getExchangeTypeByMarket(const std::string& market);
    // "SHO" for an exchange type starting with '1', "SZO" for one starting with '2'; empty otherwise.
    static std::string getMarketByExchangeType(const std::string& exchangeType);
    // The underlying stock market: "SH" for an exchange type starting with '1', "SZ" for '2'; empty otherwise.
    static std::string getMarketByExchType4Stock(const std::string& exchangeType);

    // ---- Codes ----------------------------------------------------------------------------------------------
    // The stock-option counter's direction text, "0" buy and "1" sell (the m_strEntrustBS of the stock-option order
    // reports, StockOptionQueryOrderResp): "1" for a sell ('1'), "0" for any other direction.
    static std::string getEntrustBS(int direction);
    // Reverse of getEntrustBS, the stock-option counter's convention ("1" sell): '1' (EEntrustBS sell) for "1...",
    // '0' (buy) for any other or an empty text.
    static int getKpBSFlag(const std::string& entrustBS);
    // The stock counter's convention, not the option counter's: "1" buy, "2" sell, as CStkDataHelper::getEntrustBS
    // writes it; the same table as CStkDataHelper::getOptByEntrustBS. Whole text "1" gives '0' (buy), "2" gives
    // '1' (sell), as the stock offset flag; anything else -1. The second text is not read. For a stock-option
    // report's direction use getKpBSFlag.
    static int getOptByEntrustBS(const std::string& entrustBS, const std::string& other);
    // Empty for an offset flag the counters do not know.
    static std::string getOffsetFlag(int offsetFlag);
    // -1 for an empty or unknown text.
    static int getKpOffsetFlag(const std::string& offsetFlag);
    // '1' for a covered flag '1', else '0'. The argument is a character code, not a number: pass a wire text's
    // first character (getCoveredFlag(text[0]) for "1"); getCoveredFlag(1) answers '0'.
    static char getCoveredFlag(int coveredFlag);
    // '1' for the covered operations 36 and 37, else '0'.
    static int getCoveredFlagByOperation(int operationType);
    // The counter's one-character property of a price type; "0" for a type it does not know.
    static std::string getEntrustProp(int brokerPriceType);
    // The price type of a property; the entrust type tells a build instruction ('4', '5') from a release ('6').
    // 50 (ordinary limit order) for an empty or unknown property. 'A' to 'H' with '4' or '5' give 164 to 171,
    // with '6' 172 to 179 (so 'A' gives 172 and 'H' 179, a type no instruction has); 'I', the property of 172,
    // gives 50 whatever the entrust type: only 164 to 171 and 173 to 178 come back from getEntrustProp's text.
    static int getPriceTypeByEntrustProp(const std::string& entrustProp, const std::string& entrustType);
    // The counter's entrust type of an operation: '1' exercise (38 call, 39 put), '2' lock (40), '3' unlock (41),
    // '4', '5', '6' the combination operations 1089, 1090, 1091; '0' for the others. A counter code, not the
    // entrust type getExOptName takes: turn it with getKpEntrustType first.
    static char getEntrustTypeByOperationType(int operationType);
    // The EEntrustTypes of a counter's entrust type by its first character: '1' to '6' give ';', '<', '=', 'A',
    // 'B', 'C'; '0' for any other or an empty text.
    static int getKpEntrustType(const std::string& entrustType);

    // ---- Positions ------------------------------------------------------------------------------------------
    // m_nVolume - m_nCoveredVolume, whatever the side flag: a bought right or a covered obligation whose
    // m_nCoveredVolume is 0 (no call sets it) answers its whole volume; test the side first.
    static double getCalcMarginVol(const CPositionDetail& position);

    // ---- Ordering of order reports ----------------------------------------------------------------------------
    // True when report a is later in the life of the order than report b (the common rule of order reports, on the
    // integer dealt volume). An empty a is never newer; a present a is newer than an empty b.
    static bool isNewer(const boost::shared_ptr<StockOptionQueryOrderResp>& a,
                        const boost::shared_ptr<StockOptionQueryOrderResp>& b);
};

}  // namespace qnservice
