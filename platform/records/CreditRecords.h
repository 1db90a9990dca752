#pragma once
// Order requests entered in the client, and the margin-trading (credit) lists of an account: collateral
// securities, eligible securities and the contracts still open.

#include <cfloat>
#include <cstdint>
#include <string>

#include "records/AccountInfo.h"
#include "records/OrderRecords.h"
#include "records/RecordIds.h"
#include "records/RecordKey.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// An order as the client sent it, before (or beside) the broker's own order record. Directions, offsets, hedge
// flags and the covered flag are character codes held in ints; the frozen margin stays DBL_MAX until computed.
class COrderInfo : public IData {
    VARNEL_RECORD(COrderInfo, RECORD_ORDER_INFO,
        (53901, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (53902, std::string, m_strExchangeID, "exchangeID", {})
        (53903, std::string, m_strProductID, "productID", {})
        (53904, std::string, m_strInstrumentID, "instrumentID", {})
        (53905, std::string, m_strInstrumentName, "instrumentName", {})
        // The broker's order this request became, once known.
        (53906, std::string, m_strOrderSysID, "orderSysID", {})
        (53907, std::string, m_strOrderRef, "ref", {})
        (53908, boost::shared_ptr<CKpOrderTag>, m_orderTag, "orderTag", {})
        // What was asked for.
        (53909, int, m_nDirection, "dir", '0')
        (53910, int, m_nOffsetFlag, "off", '0')
        (53911, int, m_nHedgeFlag, "hedgeFlag", '1')
        (53912, int, m_nOperationType, "operationType", -1)  // EOperationType
        (53913, int, m_nBrokerPriceType, "bpt", 0)           // EBrokerPriceType
        (53914, int, m_nEntrustType, "entrustType", '0')     // EEntrustTypes
        (53915, double, m_dPrice, "prz", 0.0)
        (53916, int, m_nVolume, "num", 0)
        (53917, int, m_nBizVolume, "biz", 0)                 // volume traded so far
        (53918, double, m_dCompletedAmount, "ct", 0.0)       // above 1e-5: the request is completed
        (53919, double, m_dFrozenMargin, "frozenMargin", DBL_MAX)
        (53920, double, m_dOrderTime, "orderTime", 0.0)      // seconds since the epoch
        (53921, int64_t, m_nStkHold, "stkhd", 0)             // shareholder key
        (53922, std::string, m_strErrorMsg, "err", {})
        (53923, double, m_dSecondAmount, "secondAmount", 0.0)
        (53924, int, m_nCoveredFlag, "coveredFlag", '0')
        (53925, boost::shared_ptr<CRepurchaseAgreementParam>, m_pAgreeRepurchaseParam, "agreeRepurchaseParam", {})
        (53926, std::string, m_strOrigin, "origin", {})        // "sub" for requests of a sub-account
        (53927, std::string, m_strDecimalText, "decimalText", {})
        (53928, int, m_nRequestId, "requestId", 0)
        (53929, int64_t, m_nPositionKey, "positionKey", 0)  // the part position-statistics keys carry
        // Texts of the placing request that the broker's response records carry over.
        (53930, std::string, m_strFundAccount, "fundAccount", {})
        (53931, std::string, m_strRequestText, "requestText", {}))

public:
    // Account key, market, code, request id.
    std::string getKey() const override
    {
        return joinKeyParts({accountKeyOf(m_accountInfo), m_strExchangeID, m_strInstrumentID,
                             std::to_string(m_nRequestId)});
    }
};

// A security the broker accepts as collateral of a credit account, with its discount ratio.
class CCreditAssure : public IData {
    VARNEL_RECORD(CCreditAssure, RECORD_CREDIT_ASSURE,
        (1391201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (1391202, std::string, m_strExchangeID, "exchangeID", {})
        (1391203, std::string, m_strInstrumentID, "instrumentID", {})
        (1391204, std::string, m_strInstrumentName, "instrumentName", {})
        // Not sent by the broker and written by no call of the library: DBL_MAX unless the host fills it.
        (1391205, double, m_dAssureRatio, "assureRatio", DBL_MAX)
        (1391206, int, m_nAssureStatus, "assureStatus", '0'))      // '0' accepted

public:
    // Account key, market, code.
    std::string getKey() const override
    {
        return joinKeyParts({accountKeyOf(m_accountInfo), m_strExchangeID, m_strInstrumentID});
    }
};

// A security a credit account may buy on margin or sell short, with the margin ratios of both. No call reads the
// ratios (they keep the broker's unit) or answers whether a security is a subject: read the record by its key;
// a security the list lacks has none.
class CCreditSubjects : public IData {
    VARNEL_RECORD(CCreditSubjects, RECORD_CREDIT_SUBJECTS,
        (1391301, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (1391302, std::string, m_strExchangeID, "exchangeID", {})
        (1391303, std::string, m_strInstrumentID, "instrumentID", {})
        (1391304, std::string, m_strInstrumentName, "instrumentName", {})
        (1391305, double, m_dFinRatio, "finRatio", DBL_MAX)  // margin ratio of buying on margin
        (1391306, double, m_dSloRatio, "sloRatio", DBL_MAX)  // margin ratio of short selling
        (1391307, int, m_nFinStatus, "finStatus", '0')       // '0' allowed
        (1391308, int, m_nSloStatus, "sloStatus", '0'))

public:
    // Account key, market, code.
    std::string getKey() const override
    {
        return joinKeyParts({accountKeyOf(m_accountInfo), m_strExchangeID, m_strInstrumentID});
    }
};

// A margin-trading contract of a credit account that is not yet closed. Its amount and interest are the broker's,
// kept as pushed; no call reads them. The account's debts are the credit account detail's m_dFinDebt, m_dSloDebt
// and m_dTotalDebt.
class CStkUnClosedCompacts : public IData {
    VARNEL_RECORD(CStkUnClosedCompacts, RECORD_STK_UNCLOSED_COMPACTS,
        (1391601, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (1391602, std::string, m_strExchangeID, "exchangeID", {})
        (1391603, std::string, m_strInstrumentID, "instrumentID", {})
        (1391604, std::string, m_strCompactID, "compactID", {})
        (1391605, int, m_nCompactType, "compactType", '0')      // '0' financing, '1' securities lending
        (1391606, int, m_nCompactStatus, "compactStatus", '0')
        (1391607, std::string, m_strOpenDate, "openDate", {})
        (1391608, int, m_nBusinessVolume, "businessVolume", 0)
        (1391609, double, m_dBusinessPrice, "businessPrice", 0.0)
        (1391610, double, m_dCompactAmount, "compactAmount", 0.0)
        (1391611, int, m_nRepaidVolume, "repaidVolume", 0)
        (1391612, double, m_dCompactInterest, "compactInterest", 0.0))

public:
    // Account key, market, contract id.
    std::string getKey() const override
    {
        return joinKeyParts({accountKeyOf(m_accountInfo), m_strExchangeID, m_strCompactID});
    }
};

// A margin-trading contract (financing or securities lending) of a credit account. Its remaining volume is
// compact volume - realRepaidVolume - repaidVolume. It carries no debt amount: its one amount the library
// writes is the bail (calcCompactBail); the debts are the credit account detail's m_dFinDebt, m_dSloDebt and
// m_dTotalDebt.
class CStkCompacts : public IData {
    VARNEL_RECORD(CStkCompacts, RECORD_STK_COMPACTS,
        (1390201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (1390202, std::string, m_strExchangeID, "exchangeID", {})
        (1390203, std::string, m_strInstrumentID, "instrumentID", {})
        (1390204, std::string, m_strCompactID, "compactID", {})
        (1390205, double, m_dBailRatio, "bailRatio", 0.0)
        (1390206, double, m_dBusinessPrice, "businessPrice", 0.0)  // price the contract was opened at
        (1390207, double, m_dLastPrice, "lastPrice", 0.0)
        (1390208, int, m_nCompactVolume, "compactVolume", 0)
        (1390209, int, m_nRepaidVolume, "repaidVolume", 0)
        (1390210, int, m_nRealRepaidVolume, "realRepaidVolume", 0)  // repaid today
        (1390211, int, m_nCompactType, "compactType", '0')          // '0' financing, '1' securities lending
        (1390212, int, m_nCompactStatus, "compactStatus", '0')      // '3', '4' closed; '5' own bail rule
        (1390213, double, m_dExtraAmount1, "extraAmount1", 0.0)
        (1390214, double, m_dExtraAmount2, "extraAmount2", 0.0)
        (1390215, int, m_nExtraVolume, "extraVolume", 0)
        (1390216, double, m_dPlatformAmount1, "platformAmount1", 0.0)
        (1390217, double, m_dPlatformAmount2, "platformAmount2", 0.0)
        (1390218, int, m_nBrokerPriceType, "brokerPriceType", 0)  // EBrokerPriceType
        (1390219, int, m_nOffsetFlag, "offsetFlag", '0')          // EOffset_Flag_Type
        (1390220, double, m_dCompactBail, "compactBail", 0.0))

public:
    // Account key, market, contract id.
    std::string getKey() const override
    {
        return joinKeyParts({accountKeyOf(m_accountInfo), m_strExchangeID, m_strCompactID});
    }
};

}  // namespace qnservice
