#pragma once
// Deals (trades) of an account.

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/AccountInfo.h"
#include "records/OrderRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One deal as the broker reports it. Codes are character codes held in ints. The reference rate (the exchange
// rate of a connect deal) stays DBL_MAX until CDealDetailHelper::getDealRate sets it, which it does only for
// accounts of broker types 7, 8 and 11 whose exchange rate the data centre holds.
class CDealDetail : public IData {
    VARNEL_RECORD(CDealDetail, RECORD_DEAL_DETAIL,
        (54401, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (54402, std::string, m_strExchangeID, "exchangeID", {})
        (54403, std::string, m_strExchangeName, "exchangeName", {})
        (54404, std::string, m_strProductID, "productID", {})
        (54405, std::string, m_strProductName, "productName", {})
        (54406, std::string, m_strInstrumentID, "instrumentID", {})
        (54407, std::string, m_strInstrumentName, "instrumentName", {})
        (54408, std::string, m_strForeignMarket, "foreignMarket", {})
        // Identity.
        (54409, std::string, m_strOrderSysID, "orderSysID", {})  // the order's entrust number ("oid")
        (54410, std::string, m_strDealID, "dealID", {})          // bizNo ("dId")
        (54411, std::string, m_strOrderRef, "orderRef", {})
        // yyyymmdd as the host writes it: no call derives a night-session deal's trade day from its time.
        (54412, std::string, m_strTradingDay, "tradingDay", {})
        // Time of day only, as the host writes it (no date, no zone): "HH:MM:SS" or "HHMMSS", optionally a fraction
        // ("10:15:00.250", "101500250"); '-', ':', ',' or '.' separate the parts. The library writes it only in
        // CDataTranslator::translate2V1, as the plain number HHMMSS without leading zeros ("93101" for 09:31:01).
        // The library reads it only to order deals (CostData::cmp and the cost calculation), reading digits
        // without a separator as HHMMSS from the right, so "93101" and "09:31:01" order alike; digits with a
        // fraction keep the leading zero ("093101250"), else they order wrongly. No call parses it for a host.
        (54413, std::string, m_strTradeTime, "tradeTime", {})
        (54414, boost::shared_ptr<CKpOrderTag>, m_orderTag, "orderTag", {})
        // The trade.
        (54415, int, m_nDirection, "direction", '0')
        (54416, int, m_nOffsetFlag, "offsetFlag", '0')  // '0' open, '1' close
        (54417, int, m_nHedgeFlag, "hedgeFlag", '1')
        (54418, double, m_dPrice, "dealPrice", 0.0)  // a repo deal carries its annual rate in percent
        (54419, int, m_nVolume, "dealVolume", 0)
        (54420, double, m_dTradeAmount, "tradeAmount", 0.0)
        (54421, double, m_dCommission, "commission", 0.0)
        (54422, double, m_dReferenceRate, "referenceRate", DBL_MAX)
        (54423, int, m_nBrokerPriceType, "prop", 0)       // EBrokerPriceType
        (54424, int, m_nEntrustType, "entrustType", '0')  // EEntrustTypes; '0', '6', '7', '9' ordinary
        (54425, int, m_nCloseTodayVolume, "closeTodayVolume", 0)
        (54426, int, m_nPositionType, "positionType", '0')  // copied into the positions made from the deal
        (54427, int, m_nCoveredFlag, "coveredFlag", '0')    // '1' covered sale
        (54428, int, m_nStockStatAttr, "stockStatAttr", 0)  // attribute the stock deal statistics group by
        // Further texts and numbers.
        (54429, std::string, m_strComTradeID, "comTradeID", {})  // combination number
        (54430, std::string, m_strContractNo, "contractNo", {})
        (54431, int64_t, m_nStkHold, "stkHold", 0)
        (54432, int64_t, m_nSecuAccount, "secuAccount", 0)  // hash of the shareholder account, 0 for none
        (54433, std::string, m_strSecuAccount, "stockHolder", {})  // shareholder account number
        (54434, std::string, m_strOperationName, "operationName", {})
        (54435, std::string, m_strCreditText, "creditText", {})
        (54436, double, m_dExtraAmount, "extraAmount", 0.0)
        (54437, boost::shared_ptr<CRepurchaseAgreementParam>, m_pAgreeRepurchaseParam, "agreeRepurchaseParam", {}))

public:
    // Account key, market, order id, deal id, direction.
    std::string getKey() const override;
    // The key of a deal of these fields: the account key (empty without an account), market, order id, deal id and
    // direction (its character code in decimal: '0' gives "48") joined by KEY_SPLITTER.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& orderSysID, const std::string& dealID, int direction);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& orderSysID, const std::string& dealID, int direction, int flag);
    // The same key from the account's key text, and its hash from that text's hash (utils::hash(accountKey)),
    // for callers that keep the account's key.
    static std::string genKeyOfAccountKey(std::string_view accountKey, const std::string& market,
                                          const std::string& orderSysID, const std::string& dealID, int direction);
    // The hash genHashKey gives, from the account key's hash (utils::hash(accountKey)): continued over the other
    // parts without building the key text.
    static uint64_t genHashKeyOfAccountHash(uint64_t accountKeyHash, const std::string& market,
                                            const std::string& orderSysID, const std::string& dealID, int direction);
};

}  // namespace qnservice
