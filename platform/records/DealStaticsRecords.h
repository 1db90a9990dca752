#pragma once
// Deal statistics: the deals of an account summed per instrument, direction, offset and hedge flag, and the
// stock variant summed per buy or sell side and broker type over every account.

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
    static uint64_t genHashKey(const std::string& market, const std::string& code, int side, int offsetFlag,
                               int hedgeFlag, int brokerType, int keyValue, int flag);
};

}  // namespace qnservice
