#pragma once
// Statistics records: the deals of an account summed per instrument, direction, offset and hedge flag, the
// stock variant summed per buy or sell side and broker type over every account, order summaries per instrument
// and position side, and position sums per instrument, direction, hedge flag and grouping value.

#include <cfloat>
#include <cstdint>
#include <string>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// The deals of one account in one instrument, direction, offset flag and hedge flag (and, when the account
// groups by order tag, one tag key text). Codes are character codes held in ints.
class CDealStatics : public IData {
    VARNEL_RECORD(CDealStatics, RECORD_DEAL_STATICS,
        (54601, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (54602, std::string, m_strExchangeID, "exchangeID", {})
        (54603, std::string, m_strExchangeName, "exchangeName", {})
        (54604, std::string, m_strInstrumentID, "instrumentID", {})
        (54605, std::string, m_strInstrumentName, "instrumentName", {})
        (54606, int, m_nDirection, "direction", '0')
        (54607, int, m_nOffsetFlag, "offsetFlag", '0')
        (54608, int, m_nHedgeFlag, "hedgeFlag", '1')
        (54609, double, m_dAveragePrice, "averagePrice", 0.0)
        (54610, int64_t, m_nVolume, "volume", 0)
        (54611, double, m_dCommission, "commission", 0.0)
        (54612, double, m_dTradeAmount, "tradeAmount", 0.0)
        (54613, int, m_nDealCount, "dealCount", 0)
        (54614, std::string, m_strKeyText, "keyText", {})  // the order tag's key text when grouped by it
        (54615, double, m_dExtraAmount, "extraAmount", 0.0)
        (54616, std::string, m_strProductName, "productName", {}))

public:
    // genKey of the record's account, market, code, direction, offset flag, hedge flag and key text.
    std::string getKey() const override;
    // Account key, market, code, direction, offset flag, hedge flag and key text joined by KEY_SPLITTER; codes in
    // decimal.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code, int direction, int offsetFlag, int hedgeFlag,
                              const std::string& keyText);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& code, int direction, int offsetFlag, int hedgeFlag,
                               const std::string& keyText, int flag);
};

// Stock deals of one instrument, side ('0' buy, '1' sell), offset flag, hedge flag and broker type, whatever the
// account.
class CStockDealStatics : public IData {
    VARNEL_RECORD(CStockDealStatics, RECORD_STOCK_DEAL_STATICS,
        (1633601, std::string, m_strExchangeID, "exchangeID", {})
        (1633602, std::string, m_strExchangeName, "exchangeName", {})
        (1633603, std::string, m_strInstrumentID, "instrumentID", {})
        (1633604, std::string, m_strInstrumentName, "instrumentName", {})
        (1633605, int, m_nSide, "side", '0')  // EEntrustBS
        (1633606, int, m_nOffsetFlag, "offsetFlag", '0')
        (1633607, int, m_nHedgeFlag, "hedgeFlag", '1')
        (1633608, double, m_dAveragePrice, "averagePrice", 0.0)
        (1633609, int64_t, m_nVolume, "volume", 0)
        (1633610, double, m_dCommission, "commission", 0.0)
        (1633611, double, m_dTradeAmount, "tradeAmount", 0.0)
        (1633612, int, m_nDealCount, "dealCount", 0)
        (1633613, int, m_nStockStatAttr, "stockStatAttr", 0)  // the deals' grouping attribute
        (1633614, int, m_nBrokerType, "brokerType", 2)        // EKPBrokerType
        (1633615, int, m_nKeyValue, "keyValue", -1)
        (1633616, double, m_dExtraAmount, "extraAmount", 0.0))

public:
    // genKey of the record's market, code, side, offset flag, hedge flag, broker type and key value.
    std::string getKey() const override;
    // The parts joined by KEY_SPLITTER, numbers in decimal.
    static std::string genKey(const std::string& market, const std::string& code, int side, int offsetFlag,
                              int hedgeFlag, int brokerType, int keyValue);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const std::string& market, const std::string& code, int side, int offsetFlag,
                               int hedgeFlag, int brokerType, int keyValue, int flag);
};

// The orders of one instrument and position side, whatever the account.
class COrderSummary : public IData {
    VARNEL_RECORD(COrderSummary, RECORD_ORDER_SUMMARY,
        (86501, std::string, m_strExchangeID, "exchangeID", {})
        (86502, std::string, m_strExchangeName, "exchangeName", {})
        (86503, std::string, m_strInstrumentID, "instrumentID", {})
        (86504, std::string, m_strInstrumentName, "instrumentName", {})
        (86505, int, m_nPositionSide, "positionSide", '0')  // EEntrustBS
        (86506, int64_t, m_nVolume, "volume", 0)            // ordered
        (86507, double, m_dAveragePrice, "averagePrice", 0.0)
        (86508, double, m_dOrderAmount, "orderAmount", 0.0)
        (86509, int, m_nOrderCount, "orderCount", 0)
        (86510, double, m_dTradedAmount, "tradedAmount", 0.0)
        (86511, int64_t, m_nTradedVolume, "tradedVolume", 0)
        (86512, double, m_dTradedAveragePrice, "tradedAveragePrice", 0.0))

public:
    // genKey of no account, the record's market, code and position side.
    std::string getKey() const override;
    // Account key (empty for none), market, code and position side joined by KEY_SPLITTER.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code, int positionSide);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& code, int positionSide, int flag);
};

// Position statistics of one instrument, direction and hedge flag summed over the accounts of one grouping value
// (-1 every account, a broker type, or the low 32 bits of an account's hash key).
class CPositionSumStatics : public IData {
    VARNEL_RECORD(CPositionSumStatics, RECORD_POSITION_SUM_STATICS,
        (86701, std::string, m_strExchangeID, "exchangeID", {})
        (86702, std::string, m_strInstrumentID, "instrumentID", {})
        (86703, std::string, m_strInstrumentName, "instrumentName", {})
        (86704, int64_t, m_nVolume, "volume", 0)
        (86705, double, m_dPrice, "price", 0.0)
        (86706, double, m_dFloatProfit, "floatProfit", 0.0)  // against the average open price
        (86707, double, m_dMarketValue, "marketValue", 0.0)
        (86708, double, m_dAvgCostPrice, "avgCostPrice", 0.0)
        (86709, double, m_dPositionProfit, "positionProfit", 0.0)  // market value minus cost
        (86710, int64_t, m_nCanUseVolume, "canUseVolume", 0)
        (86711, int, m_nDirection, "direction", '0')  // EEntrustBS
        (86712, int, m_nGroupValue, "groupValue", -1)
        (86713, int, m_nStaticsCount, "staticsCount", 0)
        (86714, double, m_dQuoteValue, "quoteValue", DBL_MAX)  // the quote's reference value
        (86715, double, m_dConvertedMarketValue, "convertedMarketValue", 0.0)  // connect accounts
        (86716, int, m_nKeyValue, "keyValue", -1)
        (86717, double, m_dPositionCost, "positionCost", 0.0)
        (86718, double, m_dProfitRate, "profitRate", 0.0)
        (86719, std::string, m_strAccountNames, "accountNames", {})  // comma-separated, each once
        (86720, std::string, m_strAccountIDs, "accountIDs", {})      // comma-separated, each once; no sub-account ids
        (86721, double, m_dConvertedAvgCostPrice, "convertedAvgCostPrice", 0.0)  // connect accounts
        (86722, int64_t, m_nTodayLongVolume, "todayLongVolume", 0)
        (86723, int64_t, m_nTodayShortVolume, "todayShortVolume", 0)
        (86724, int, m_nHedgeFlag, "hedgeFlag", '1'))  // part of the key

public:
    // genKey of the record's market, code, direction, grouping value, key value and hedge flag.
    std::string getKey() const override;
    // The parts joined by KEY_SPLITTER, numbers in decimal.
    static std::string genKey(const std::string& market, const std::string& code, int direction, int groupValue,
                              int keyValue, int hedgeFlag);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const std::string& market, const std::string& code, int direction, int groupValue,
                               int keyValue, int hedgeFlag, int flag);
};

}  // namespace qnservice
