#pragma once
// Bond reference data: valuations, trade limits by trade type, bond information rows, convertible-bond
// expiries, interest payments, and the HS account information of an account.

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "tessor/RecordMacros.h"
#include "utils/Hash.h"

namespace qnservice {

// Valuation prices of one bond. A price that was not sent is DBL_MAX; the data center selects them by price
// type 0 to 8 in member order.
class CBondValuationInfoDetail : public IData {
    VARNEL_RECORD(CBondValuationInfoDetail, RECORD_BOND_VALUATION_INFO_DETAIL,
        (3080101, std::string, m_strMarket, "market", {})
        (3080102, std::string, m_strCode, "code", {})
        (3080103, double, m_dPrice1, "price1", DBL_MAX)
        (3080104, double, m_dPrice2, "price2", DBL_MAX)
        (3080105, double, m_dPrice3, "price3", DBL_MAX)
        (3080106, double, m_dPrice4, "price4", DBL_MAX)
        (3080107, double, m_dPrice5, "price5", DBL_MAX)
        (3080108, double, m_dPrice6, "price6", DBL_MAX)
        (3080109, double, m_dPrice7, "price7", DBL_MAX)
        (3080110, double, m_dPrice8, "price8", DBL_MAX)
        (3080111, double, m_dPrice9, "price9", DBL_MAX))

public:
    // Market and code.
    std::string getKey() const override { return joinKeyParts({m_strMarket, m_strCode}); }
};

// Trading limits of a bond for one bond trade type (EBondTradeType), as table 2027 of the quote server gives
// them. Values 11 to 14 are only sent for SH and copied from values 5, 6, 8 and 9 for SZ.
class CBondTradeInfo : public IData {
    VARNEL_RECORD(CBondTradeInfo, RECORD_BOND_TRADE_INFO,
        (3080201, std::string, m_strMarket, "market", {})
        (3080202, std::string, m_strCode, "code", {})
        (3080203, int, m_nBondTradeType, "bondTradeType", 0)
        (3080204, double, m_dPriceTick, "priceTick", 0.0)
        (3080205, double, m_dValue3, "value3", 0.0)
        (3080206, double, m_dValue4, "value4", 0.0)
        (3080207, int64_t, m_nValue5, "value5", 0)
        (3080208, int, m_nValue6, "value6", 0)
        (3080209, int, tradeUnit, "tradeUnit", 0)
        (3080210, int64_t, m_nValue8, "value8", 0)
        (3080211, int, m_nValue9, "value9", 0)
        (3080212, int, m_nValue10, "value10", 0)
        (3080213, int64_t, m_nValue11, "value11", 0)
        (3080214, int, m_nValue12, "value12", 0)
        (3080215, int64_t, m_nValue13, "value13", 0)
        (3080216, int, m_nValue14, "value14", 0))

public:
    // genKey of market, code and trade type.
    std::string getKey() const override { return genKey(m_strMarket, m_strCode, m_nBondTradeType); }
    // Market, code and the trade type in decimal, joined by KEY_SPLITTER.
    static std::string genKey(const std::string& market, const std::string& code, int tradeType)
    {
        return joinKeyParts({market, code, std::to_string(tradeType)});
    }
    // Equals getHashKey(flag) of a record with these three values.
    static uint64_t genHashKey(const std::string& market, const std::string& code, int tradeType, int /*flag*/)
    {
        return utils::hash(genKey(market, code, tradeType));
    }
};

// One row of the bond information table (2006): a field per column "0" (the code) to "56", in column order,
// and the market the row was asked for. The library reads no column but the code: the host maps the others.
class CBondInfo : public IData {
    VARNEL_RECORD(CBondInfo, RECORD_BOND_INFO,
        (3080301, std::string, m_strColumn0, "column0", {})
        (3080302, std::string, m_strColumn1, "column1", {})
        (3080303, std::string, m_strColumn2, "column2", {})
        (3080304, std::string, m_strColumn3, "column3", {})
        (3080305, int, m_nColumn4, "column4", 0)
        (3080306, int, m_nColumn5, "column5", 0)
        (3080307, double, m_dColumn6, "column6", 0.0)
        (3080308, int, m_nColumn7, "column7", 0)
        (3080309, double, m_dColumn8, "column8", 0.0)
        (3080310, int64_t, m_llColumn9, "column9", 0)
        (3080311, int, m_nColumn10, "column10", 0)
        (3080312, std::string, m_strColumn11, "column11", {})
        (3080313, int, m_nColumn12, "column12", 0)
        (3080314, int, m_nColumn13, "column13", 0)
        (3080315, std::string, m_strColumn14, "column14", {})
        (3080316, double, m_dColumn15, "column15", 0.0)
        (3080317, int, m_nColumn16, "column16", 0)
        (3080318, std::string, m_strColumn17, "column17", {})
        (3080319, int, m_nColumn18, "column18", 0)
        (3080320, int, m_nColumn19, "column19", 0)
        (3080321, std::string, m_strColumn20, "column20", {})
        (3080322, std::string, m_strColumn21, "column21", {})
        (3080323, double, m_dColumn22, "column22", 0.0)
        (3080324, double, m_dColumn23, "column23", 0.0)
        (3080325, double, m_dColumn24, "column24", 0.0)
        (3080326, double, m_dColumn25, "column25", 0.0)
        (3080327, int, m_nColumn26, "column26", 0)
        (3080328, int, m_nColumn27, "column27", 0)
        (3080329, int, m_nColumn28, "column28", 0)
        (3080330, std::string, m_strColumn29, "column29", {})
        (3080331, std::string, m_strColumn30, "column30", {})
        (3080332, std::string, m_strColumn31, "column31", {})
        (3080333, int, m_nColumn32, "column32", 0)
        (3080334, int, m_nColumn33, "column33", 0)
        (3080335, std::string, m_strColumn34, "column34", {})
        (3080336, int, m_nColumn35, "column35", 0)
        (3080337, double, m_dColumn36, "column36", 0.0)
        (3080338, int, m_nColumn37, "column37", 0)
        (3080339, int, m_nColumn38, "column38", 0)
        (3080340, int, m_nColumn39, "column39", 0)
        (3080341, int, m_nColumn40, "column40", 0)
        (3080342, int, m_nColumn41, "column41", 0)
        (3080343, double, m_dColumn42, "column42", 0.0)
        (3080344, int, m_nColumn43, "column43", 0)
        (3080345, int, m_nColumn44, "column44", 0)
        (3080346, int, m_nColumn45, "column45", 0)
        (3080347, double, m_dColumn46, "column46", 0.0)
        (3080348, int, m_nColumn47, "column47", 0)
        (3080349, double, m_dColumn48, "column48", 0.0)
        (3080350, double, m_dColumn49, "column49", 0.0)
        (3080351, int, m_nColumn50, "column50", 0)
        (3080352, int, m_nColumn51, "column51", 0)
        (3080353, std::string, m_strColumn52, "column52", {})
        (3080354, std::string, m_strColumn53, "column53", {})
        (3080355, double, m_dColumn54, "column54", 0.0)
        (3080356, double, m_dColumn55, "column55", 0.0)
        (3080357, int, m_nColumn56, "column56", 0)
        (3080358, std::string, m_strMarket, "market", {}))

public:
    // Market and code (column "0").
    std::string getKey() const override { return joinKeyParts({m_strMarket, m_strColumn0}); }
};

// Expiry data of a convertible bond (table 4004), fields in the order the table's columns are taken: "0" (the
// code), "1", "3", "23", "10", "24", "6", "21", "25" and "2". Each field is named by its column; beyond the code
// the library gives them no meaning and reads none: no field is named the expiry date, which column holds it
// (and the other figures) is the quote server's table layout.
class CConvertibleExpires : public IData {
    VARNEL_RECORD(CConvertibleExpires, RECORD_CONVERTIBLE_EXPIRES,
        (3080401, std::string, m_strCode, "code", {})
        (3080402, std::string, m_strColumn1, "column1", {})
        (3080403, std::string, m_strColumn3, "column3", {})
        (3080404, int, m_nColumn23, "column23", 0)
        (3080405, int, m_nColumn10, "column10", 0)
        (3080406, int, m_nColumn24, "column24", 0)
        (3080407, double, m_dColumn6, "column6", 0.0)
        (3080408, double, m_dColumn21, "column21", 0.0)
        (3080409, double, m_dColumn25, "column25", 0.0)
        (3080410, std::string, m_strColumn2, "column2", {}))

public:
    std::string getKey() const override { return m_strCode; }
};

// Interest payments of a bond (table 2043): one record per first key text and code, with the payment values
// of every row of that pair in row order.
class CBondInterestPayInfo : public IData {
    VARNEL_RECORD(CBondInterestPayInfo, RECORD_BOND_INTEREST_PAY_INFO,
        (3080501, std::string, m_strFirstKey, "firstKey", {})
        (3080502, std::string, m_strCode, "code", {})
        (3080503, std::vector<int>, m_vecPayments, "payments", {}))

public:
    // First key text and code.
    std::string getKey() const override { return joinKeyParts({m_strFirstKey, m_strCode}); }
    // Equals getHashKey(flag) of a record with these two texts.
    static uint64_t genHashKey(const std::string& firstKey, const std::string& code, int64_t /*flag*/)
    {
        return utils::hash(joinKeyParts({firstKey, code}));
    }
};

// The HS (counter system) side of an account: its securities-account id and the texts the HS counter knows
// the account by. The data center files it under the account's CAccountInfo::getHashKey(0).
class CHsAccountInfo : public IData {
    VARNEL_RECORD(CHsAccountInfo, RECORD_HS_ACCOUNT_INFO,
        (3080601, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3080602, int64_t, m_nSecuAccountId, "secuAccountId", 0)
        (3080603, std::string, m_strFundAccount, "fundAccount", {})
        (3080604, std::string, m_strSecuAccount, "secuAccount", {}))

public:
    // The account's key, or empty without an account.
    std::string getKey() const override { return m_accountInfo ? m_accountInfo->getKey() : std::string(); }
};

// A declared FICC bond quote. Brokers fill one of its three identifiers (quote id, declaration number, reference
// id) and leave the others empty; they all name the same quote.
class CBondDeclareQuoteInfo : public IData {
    VARNEL_RECORD(CBondDeclareQuoteInfo, RECORD_BOND_DECLARE_QUOTE_INFO,
        (3358101, std::string, m_strQuoteID, "quoteID", {})
        (3358102, std::string, m_strDeclareNo, "declareNo", {})
        (3358103, std::string, m_strReferenceID, "referenceID", {})
        (3358104, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3358105, std::string, m_strExchangeID, "exchangeID", {})
        (3358106, std::string, m_strInstrumentID, "instrumentID", {})
        (3358107, int, m_nDirection, "direction", '0')
        (3358108, double, m_dPrice, "price", 0.0)
        (3358109, int64_t, m_nVolume, "volume", 0))
};

// Extra parameter of a FICC cash transaction: the quote it answers, under either of its two identifiers.
class CTransactionInCashExtraParam : public IData {
    VARNEL_RECORD(CTransactionInCashExtraParam, RECORD_TRANSACTION_IN_CASH_EXTRA_PARAM,
        (3358201, std::string, m_strQuoteID, "quoteID", {})
        (3358202, std::string, m_strDeclareNo, "declareNo", {})
        (3358203, std::string, m_strCounterParty, "counterParty", {}))
};

}  // namespace qnservice
