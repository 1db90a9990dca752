#pragma once
// Order reports in the brokers' own shapes, as the trading server relays them from the counters of stock, credit,
// stock-option, Hong Kong connect, foreign-futures, OTC and other accounts. Codes stay the brokers' texts (exchange
// type, buy/sell, entrust property, entrust status). No call turns them into a COrderDetail: a store files one
// under its own type (30200 ...) and key and makes no order. CStkDataHelper translates single codes (exchange type,
// buy/sell, entrust property, entrust type); the entrust status has no table (entrustStatusOfText of
// record/OrderResponseHelper.h reads it, nothing writes it back), its characters are those of
// EEntrustStatus. COrderDetailHelper::get...OrderRespByOrderInfo builds the stock, credit, stock-option and connect
// forms from a request (none for futures), with no entrust number.
// The entrust status is a one-character text, empty while the counter has reported none; the business amount is
// the cumulative dealt volume of the order.

#include <cstdint>
#include <string>

#include "records/RecordIds.h"
#include "tessor/KeySplitter.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Fund account, exchange type and the broker's entrust number: one order at one counter.
inline std::string brokerOrderKey(const std::string& fundAccount, const std::string& exchangeType,
                                  const std::string& entrustNo)
{
    return fundAccount + KEY_SPLITTER + exchangeType + KEY_SPLITTER + entrustNo;
}

// An order of a stock account (also the base of the push and credit forms below).
class StockQueryOrderResp : public IData {
    VARNEL_RECORD(StockQueryOrderResp, RECORD_STOCK_QUERY_ORDER_RESP,
        (3020001, std::string, m_strFundAccount, "fundAccount", {})
        (3020002, std::string, m_strExchangeType, "exchangeType", {})  // one character: "1" Shanghai, "2" Shenzhen ...
        (3020003, std::string, m_strStockCode, "stockCode", {})
        (3020004, std::string, m_strStockName, "stockName", {})
        (3020005, std::string, m_strEntrustNo, "entrustNo", {})
        (3020006, double, m_dEntrustAmount, "entrustAmount", 0.0)
        (3020007, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3020008, std::string, m_strEntrustBS, "entrustBs", {})
        (3020009, std::string, m_strEntrustBSName, "entrustBsName", {})  // "买入" / "卖出"
        (3020010, std::string, m_strEntrustProp, "entrustProp", {})
        (3020011, int, m_nEntrustPropNo, "entrustPropNo", 0)  // the entrust property as a number
        (3020012, std::string, m_strEntrustType, "entrustType", {})
        (3020013, std::string, m_strPriceTypeName, "priceTypeName", {})
        (3020014, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020015, std::string, m_strEntrustStatusName, "entrustStatusName", {})
        (3020016, int, m_nEntrustDate, "entrustDate", 0)  // yyyymmdd
        (3020017, int, m_nEntrustTime, "entrustTime", 0)  // hhmmss
        (3020018, std::string, m_strSecuAccount, "secuAccount", {})
        (3020019, double, m_dBusinessAmount, "businessAmount", 0.0)
        (3020020, double, m_dBusinessPrice, "businessPrice", 0.0)
        (3020021, std::string, m_strRejectText, "rejectText", {})  // why the counter rejected the order
        (3020022, std::string, m_strRemark, "remark", {})
        (3020023, std::string, m_strRequestText, "requestText", {})  // taken over from the placing request
        (3020024, int, m_nReportFlag, "reportFlag", 0)
        (3020025, int, m_nCounter, "counter", 0)
        (3020026, int, m_nCloseCounter, "closeCounter", 0)
        (3020027, int64_t, m_nEntrustId, "entrustId", 0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// A stock order as the counter pushes it.
class StockPushOrderResp : public StockQueryOrderResp {
    VARNEL_RECORD_NO_FIELDS(StockPushOrderResp, StockQueryOrderResp, RECORD_STOCK_PUSH_ORDER_RESP, -1,
                            RECORD_STOCK_QUERY_ORDER_RESP)
};

// An order of a credit (margin trading) account.
class StockSMTQueryOrderResp : public StockQueryOrderResp {
    VARNEL_RECORD_DERIVED(StockSMTQueryOrderResp, StockQueryOrderResp, RECORD_STOCK_SMT_QUERY_ORDER_RESP, -1,
                          RECORD_STOCK_QUERY_ORDER_RESP,
        (3020201, std::string, m_strCreditType, "creditType", {})  // "1" on collateral, "2" on financing or lending
        (3020202, std::string, m_strOrderText, "orderText", {}))
};

// An order of a stock-option account.
class StockOptionQueryOrderResp : public IData {
    VARNEL_RECORD(StockOptionQueryOrderResp, RECORD_STOCK_OPTION_QUERY_ORDER_RESP,
        (3020301, std::string, m_strFundAccount, "fundAccount", {})
        (3020302, std::string, m_strExchangeType, "exchangeType", {})
        (3020303, std::string, m_strOptionCode, "optionCode", {})
        (3020304, std::string, m_strOptionName, "optionName", {})
        (3020305, std::string, m_strEntrustNo, "entrustNo", {})
        (3020306, int, m_nEntrustAmount, "entrustAmount", 0)
        (3020307, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3020308, std::string, m_strEntrustBS, "entrustBs", {})
        (3020309, std::string, m_strEntrustBSName, "entrustBsName", {})
        (3020310, std::string, m_strOffsetFlag, "offsetFlag", {})    // "0", "1", or "X", "Y", "Z"
        (3020311, std::string, m_strCoveredFlag, "coveredFlag", {})  // "1" covered
        (3020312, std::string, m_strEntrustProp, "entrustProp", {})
        (3020313, std::string, m_strEntrustType, "entrustType", {})
        (3020314, std::string, m_strPriceTypeName, "priceTypeName", {})
        (3020315, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020316, std::string, m_strEntrustStatusName, "entrustStatusName", {})
        (3020317, int, m_nEntrustDate, "entrustDate", 0)
        (3020318, int, m_nEntrustTime, "entrustTime", 0)
        (3020319, std::string, m_strSecuAccount, "secuAccount", {})
        (3020320, int, m_nBusinessAmount, "businessAmount", 0)
        (3020321, double, m_dBusinessPrice, "businessPrice", 0.0)
        (3020322, std::string, m_strRemark, "remark", {})
        (3020323, std::string, m_strRequestText, "requestText", {})
        (3020324, int, m_nReportFlag, "reportFlag", 0)
        (3020325, int, m_nCounter, "counter", 0)
        (3020326, int64_t, m_nEntrustId, "entrustId", 0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of a Shanghai connect account.
class HGTQueryOrderResp : public IData {
    VARNEL_RECORD(HGTQueryOrderResp, RECORD_HGT_QUERY_ORDER_RESP,
        (3020401, std::string, m_strFundAccount, "fundAccount", {})
        (3020402, std::string, m_strExchangeType, "exchangeType", {})
        (3020403, std::string, m_strStockCode, "stockCode", {})
        (3020404, std::string, m_strStockName, "stockName", {})
        (3020405, std::string, m_strEntrustNo, "entrustNo", {})
        (3020406, int, m_nEntrustAmount, "entrustAmount", 0)
        (3020407, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3020408, std::string, m_strEntrustBS, "entrustBs", {})
        (3020409, std::string, m_strEntrustBSName, "entrustBsName", {})
        (3020410, std::string, m_strEntrustProp, "entrustProp", {})
        (3020411, std::string, m_strEntrustType, "entrustType", {})
        (3020412, std::string, m_strPriceTypeName, "priceTypeName", {})
        (3020413, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020414, std::string, m_strEntrustStatusName, "entrustStatusName", {})
        (3020415, int, m_nEntrustDate, "entrustDate", 0)
        (3020416, int, m_nEntrustTime, "entrustTime", 0)
        (3020417, std::string, m_strSecuAccount, "secuAccount", {})
        (3020418, int, m_nBusinessAmount, "businessAmount", 0)
        (3020419, double, m_dBusinessPrice, "businessPrice", 0.0)
        (3020420, std::string, m_strMoneyType, "moneyType", {})  // currency code, "0" for the yuan
        (3020421, std::string, m_strRemark, "remark", {})
        (3020422, std::string, m_strRequestText, "requestText", {})
        (3020423, int, m_nReportFlag, "reportFlag", 0)
        (3020424, int, m_nCounter, "counter", 0)
        (3020425, int64_t, m_nEntrustId, "entrustId", 0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of a Shenzhen connect account.
class SgtQueryOrderResp : public IData {
    VARNEL_RECORD(SgtQueryOrderResp, RECORD_SGT_QUERY_ORDER_RESP,
        (3020501, std::string, m_strFundAccount, "fundAccount", {})
        (3020502, std::string, m_strExchangeType, "exchangeType", {})
        (3020503, std::string, m_strStockCode, "stockCode", {})
        (3020504, std::string, m_strStockName, "stockName", {})
        (3020505, std::string, m_strEntrustNo, "entrustNo", {})
        (3020506, int, m_nEntrustAmount, "entrustAmount", 0)
        (3020507, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3020508, std::string, m_strEntrustBS, "entrustBs", {})
        (3020509, std::string, m_strEntrustBSName, "entrustBsName", {})
        (3020510, std::string, m_strEntrustProp, "entrustProp", {})
        (3020511, std::string, m_strEntrustType, "entrustType", {})
        (3020512, std::string, m_strPriceTypeName, "priceTypeName", {})
        (3020513, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020514, std::string, m_strEntrustStatusName, "entrustStatusName", {})
        (3020515, int, m_nEntrustDate, "entrustDate", 0)
        (3020516, int, m_nEntrustTime, "entrustTime", 0)
        (3020517, std::string, m_strSecuAccount, "secuAccount", {})
        (3020518, int, m_nBusinessAmount, "businessAmount", 0)
        (3020519, double, m_dBusinessPrice, "businessPrice", 0.0)
        (3020520, std::string, m_strMoneyType, "moneyType", {})
        (3020521, std::string, m_strRemark, "remark", {})
        (3020522, std::string, m_strRequestText, "requestText", {})
        (3020523, int, m_nReportFlag, "reportFlag", 0)
        (3020524, int, m_nCounter, "counter", 0)
        (3020525, int64_t, m_nEntrustId, "entrustId", 0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of a foreign-futures account.
class AbroadFutureQueryOrderResp : public IData {
    VARNEL_RECORD(AbroadFutureQueryOrderResp, RECORD_ABROAD_FUTURE_QUERY_ORDER_RESP,
        (3020601, std::string, m_strFundAccount, "fundAccount", {})
        (3020602, std::string, m_strExchangeType, "exchangeType", {})
        (3020603, std::string, m_strContractCode, "contractCode", {})
        (3020604, std::string, m_strEntrustNo, "entrustNo", {})
        (3020605, std::string, m_strEntrustBS, "entrustBs", {})
        (3020606, int, m_nEntrustAmount, "entrustAmount", 0)
        (3020607, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3020608, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020609, int, m_nBusinessAmount, "businessAmount", 0)
        (3020610, double, m_dBusinessPrice, "businessPrice", 0.0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of a digital-currency account; amounts are fractional.
class DigiCoinQueryOrderResp : public IData {
    VARNEL_RECORD(DigiCoinQueryOrderResp, RECORD_DIGI_COIN_QUERY_ORDER_RESP,
        (3020701, std::string, m_strFundAccount, "fundAccount", {})
        (3020702, std::string, m_strExchangeType, "exchangeType", {})
        (3020703, std::string, m_strCoinCode, "coinCode", {})
        (3020704, std::string, m_strEntrustNo, "entrustNo", {})
        (3020705, std::string, m_strEntrustBS, "entrustBs", {})
        (3020706, double, m_dEntrustAmount, "entrustAmount", 0.0)
        (3020707, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3020708, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020709, double, m_dBusinessAmount, "businessAmount", 0.0)
        (3020710, double, m_dBusinessPrice, "businessPrice", 0.0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of an income-swap account.
class IncomeSwapQueryOrderResp : public IData {
    VARNEL_RECORD(IncomeSwapQueryOrderResp, RECORD_INCOME_SWAP_QUERY_ORDER_RESP,
        (3020801, std::string, m_strFundAccount, "fundAccount", {})
        (3020802, std::string, m_strExchangeType, "exchangeType", {})
        (3020803, std::string, m_strStockCode, "stockCode", {})
        (3020804, std::string, m_strEntrustNo, "entrustNo", {})
        (3020805, std::string, m_strEntrustBS, "entrustBs", {})
        (3020806, int, m_nEntrustAmount, "entrustAmount", 0)
        (3020807, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3020808, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020809, int, m_nBusinessAmount, "businessAmount", 0)
        (3020810, double, m_dBusinessPrice, "businessPrice", 0.0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of an OTC account.
class OtcQueryOrderResp : public IData {
    VARNEL_RECORD(OtcQueryOrderResp, RECORD_OTC_QUERY_ORDER_RESP,
        (3020901, std::string, m_strFundAccount, "fundAccount", {})
        (3020902, std::string, m_strExchangeType, "exchangeType", {})
        (3020903, std::string, m_strProdCode, "prodCode", {})
        (3020904, std::string, m_strEntrustNo, "entrustNo", {})
        (3020905, std::string, m_strEntrustBS, "entrustBs", {})
        (3020906, int, m_nEntrustAmount, "entrustAmount", 0)
        (3020907, double, m_dEntrustBalance, "entrustBalance", 0.0)
        (3020908, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3020909, int, m_nBusinessAmount, "businessAmount", 0)
        (3020910, double, m_dBusinessBalance, "businessBalance", 0.0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of a PBT account; amounts are fractional.
class PbtQueryOrderResp : public IData {
    VARNEL_RECORD(PbtQueryOrderResp, RECORD_PBT_QUERY_ORDER_RESP,
        (3021001, std::string, m_strFundAccount, "fundAccount", {})
        (3021002, std::string, m_strExchangeType, "exchangeType", {})
        (3021003, std::string, m_strStockCode, "stockCode", {})
        (3021004, std::string, m_strEntrustNo, "entrustNo", {})
        (3021005, std::string, m_strEntrustBS, "entrustBs", {})
        (3021006, double, m_dEntrustAmount, "entrustAmount", 0.0)
        (3021007, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3021008, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3021009, double, m_dBusinessAmount, "businessAmount", 0.0)
        (3021010, double, m_dBusinessPrice, "businessPrice", 0.0))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

// An order of an OSB account. The counter reports no dealt amount with it.
class OSBQueryOsbOrderResp : public IData {
    VARNEL_RECORD(OSBQueryOsbOrderResp, RECORD_OSB_QUERY_OSB_ORDER_RESP,
        (3021101, std::string, m_strFundAccount, "fundAccount", {})
        (3021102, std::string, m_strExchangeType, "exchangeType", {})
        (3021103, std::string, m_strStockCode, "stockCode", {})
        (3021104, std::string, m_strEntrustNo, "entrustNo", {})
        (3021105, std::string, m_strEntrustBS, "entrustBs", {})
        (3021106, double, m_dEntrustAmount, "entrustAmount", 0.0)
        (3021107, double, m_dEntrustPrice, "entrustPrice", 0.0)
        (3021108, std::string, m_strEntrustStatus, "entrustStatus", {})
        (3021109, std::string, m_strEntrustStatusName, "entrustStatusName", {}))

public:
    std::string getKey() const override { return brokerOrderKey(m_strFundAccount, m_strExchangeType, m_strEntrustNo); }
};

}  // namespace qnservice
