#pragma once
// Orders: the order tag of the placing command, the order record, and the agreed-repurchase records an order
// may work on.

#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Which command, task and request an order or deal came from.
class CKpOrderTag : public IData {
    VARNEL_RECORD(CKpOrderTag, RECORD_KP_ORDER_TAG,
        // Portfolio the order was placed for ("pf" in the order and deal logs) and the text stored after it.
        (3000401, int, m_nPortfolioId, "pf", 0)
        (3000402, std::string, m_strPortfolioText, "pfText", {})
        (3000403, std::string, m_strTagKey, "tagKey", {})  // key text, also the tag key of the CZCE margin rule
        // Command and task.
        (3000404, int, m_nCommandId, "cmd", 0)
        (3000405, int, m_nGroupId, "grp", 0)
        (3000406, std::string, m_strTaskId, "taskId", {})
        (3000407, int, m_nTaskNo1, "taskNo1", 0)  // first task number; 2147483647 in copies detached from a task
        (3000408, int, m_nTaskNo2, "taskNo2", 0)
        (3000409, int, m_nRequestId, "requestId", 0)
        // The two numbers a version-2 tag packs into one local id (first in the low half).
        (3000410, int, m_nLocalId1, "localId1", 0)
        (3000411, int, m_nLocalId2, "localId2", 0)
        (3000412, int, m_nType, "type", 0)
        (3000413, std::string, m_strTagText, "lo", {})
        (3000414, std::string, m_strUserText, "usr", {})
        (3000415, std::string, m_strDate, "tagDate", {})
        // What the command asked for.
        (3000416, int, m_nTraderType, "ttype", 0)       // EKpTraderType
        (3000417, int, m_nOrderType, "otype", 0)        // EOrderType
        (3000418, int, m_nOperationType, "option", -1)  // EOperationType
        (3000419, int, m_nHedgeType, "hdg", 0)          // EKpHedgeType
        // Further values carried to the extended version-2 tag.
        (3000420, std::string, m_strExtraText, "extraText", {})
        (3000421, int, m_nExtraValue, "extraValue", 0)
        (3000422, std::string, m_strNumberText, "numberText", {})  // a number kept as text
        // Grouping of the CZCE single-side margin rule.
        (3000423, int, m_nTagKind, "tagKind", '0')  // '2': margins of one tag group and key count once
        (3000424, int, m_nTagGroup, "tagGroup", 0))

public:
    // Command id, the two task numbers, the two local-id numbers and the request id, in decimal, joined by
    // KEY_SPLITTER ("____"): "77____3____4____5____6____9".
    std::string getKey() const override;
};

// The agreed-repurchase terms an order or deal refers to.
class CRepurchaseAgreementParam : public IData {
    VARNEL_RECORD(CRepurchaseAgreementParam, RECORD_REPURCHASE_AGREEMENT_PARAM,
        (3001701, std::string, m_strExchangeID, "exchangeID", {})
        (3001702, std::string, m_strInstrumentID, "instrumentID", {})  // the code the order trades in place of its own
        (3001703, double, m_dAmount, "amount", 0.0)
        (3001704, double, m_dExpireAmount, "expireAmount", 0.0)
        (3001705, int, m_nContractKey, "contractKey", 0)
        (3001706, std::string, m_strContractID, "contractID", {})
        (3001707, std::string, m_strConfirmText, "confirmText", {})  // "|"-separated confirmation
        (3001708, int, m_nExchangedOut, "exchangedOut", 0)
        (3001709, std::vector<std::string>, m_vecPledgeBonds, "pledgeBonds", {}))
};

// One agreed-repurchase contract of an account.
class CRepurchaseAgreementContractInfo : public IData {
    VARNEL_RECORD(CRepurchaseAgreementContractInfo, RECORD_REPURCHASE_AGREEMENT_CONTRACT,
        (80501, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (80502, std::string, m_strExchangeID, "exchangeID", {})
        (80503, std::string, m_strContractID, "contractID", {})
        (80504, int, m_nContractKey, "contractKey", 0)
        (80505, int, m_nSide, "side", '1')      // '1' opened by an open offset, '2' otherwise
        (80506, int, m_nStatus, "status", '1')  // character code: '1', '@', 'A' to 'D'
        (80507, std::string, m_strInstrumentID, "instrumentID", {})
        (80508, double, m_dAmount, "amount", 0.0))

public:
    // The store's key: account key, market, contract id and side (the character code as a number) joined by
    // "____", "<account key>____SZ____C20240105001____49". Not CAgreeRepurchaseHelper::getContractKey, which keys
    // that helper's contract memory ("<account key>__<contract id>").
    std::string getKey() const override;
};

// A counter-party quote of an agreed repurchase waiting for the account's confirmation. The confirmation text holds the
// contract and confirmation ids among its "|"-separated parts, in an order that depends on the broker. Defines no key
// of its own: a store files every record of the class under the empty key, so it keeps one per type and each push
// replaces the last (subscriptions still receive every push).
class CRepurchasePendingOrder : public IData {
    VARNEL_RECORD(CRepurchasePendingOrder, RECORD_REPURCHASE_PENDING_ORDER,
        (3358001, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3358002, std::string, m_strExchangeID, "exchangeID", {})
        (3358003, std::string, m_strInstrumentID, "instrumentID", {})
        (3358004, int, m_nContractKey, "contractKey", 0)
        (3358005, std::string, m_strConfirmText, "confirmText", {})
        (3358006, int, m_nDirection, "direction", '0')
        (3358007, double, m_dRate, "rate", 0.0)
        (3358008, double, m_dAmount, "amount", 0.0))
};

// An order as the broker reports it. Directions, offsets, hedge flags and statuses are character codes held in
// ints. Frozen amounts and the traded price stay DBL_MAX until the broker reports them: the account store fills
// only the frozen commission of an outer-market broker's (1001, 1002) open orders when the account is
// initialised, and the frozen margin of an open arbitrage-code order when it sums the single-side margin. The
// COrderDetailHelper::calcFrozen* calls answer figures without writing them here.
class COrderDetail : public IData {
    VARNEL_RECORD(COrderDetail, RECORD_ORDER_DETAIL,
        (54201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (54202, std::string, m_strExchangeID, "exchangeID", {})
        (54203, std::string, m_strExchangeName, "exchangeName", {})
        // Product: when empty, the store fills it from the instrument centre's record, on markets other than the
        // stock, NEEQ, BJ and connect ones; it stays empty when the instrument centre does not know the code.
        (54204, std::string, m_strProductID, "productID", {})
        (54205, std::string, m_strProductName, "productName", {})
        (54206, std::string, m_strInstrumentID, "instrumentID", {})
        (54207, std::string, m_strInstrumentName, "instrumentName", {})
        (54208, std::string, m_strForeignMarket, "foreignMarket", {})  // market text of a foreign instrument
        // Identity at the broker and in the client.
        (54209, std::string, m_strOrderSysID, "orderSysID", {})  // may be empty before the broker accepts the order
        (54210, std::string, m_strOrderRef, "orderRef", {})
        (54211, boost::shared_ptr<CKpOrderTag>, m_orderTag, "orderTag", {})
        (54212, std::string, m_strCombID, "combID", {})  // combination the order makes or unmakes
        // What was ordered.
        (54213, int, m_nDirection, "direction", '0')
        (54214, int, m_nOffsetFlag, "offsetFlag", '0')
        (54215, int, m_nHedgeFlag, "hedgeFlag", '1')
        (54216, int, m_nOperationType, "operationType", -1)  // EOperationType
        (54217, int, m_nBrokerPriceType, "prop", 0)          // EBrokerPriceType; 49 and 50 are the ordinary ones
        (54218, int, m_nEntrustType, "entrustType", '0')     // EEntrustTypes; '0', '6', '7', '9' ordinary
        (54219, int, m_nSecondaryType, "secondaryType", 0)   // 0 or 2147483647 when not set
        (54220, double, m_dLimitPrice, "limitPrice", 0.0)    // 0 for a market order
        (54221, int, m_nVolumeTotal, "volumeTotal", 0)
        (54222, int, m_nVolumeTraded, "volumeTraded", 0)
        (54223, int, m_nVolumeRemain, "volumeRemain", 0)
        (54224, double, m_dCancelVolume, "cancelVolume", 0.0)  // a count the broker sends as a double
        // Status. COrderDetailHelper::completed reads only m_nEntrustStatus on broker types 2, 3, 7, 10, 11: a
        // cancel set only in m_nOrderStatus leaves a stock order live.
        // The counter's submit status, not an EEntrustStatus: '4' and above is final off stock markets, so an entrust
        // status copied in ('7', partly traded) ends a working futures order. Leave it '0' without one.
        (54225, int, m_nOrderStatus, "orderStatus", '0')
        (54226, int, m_nEntrustStatus, "entrustStatus", '0')  // EEntrustStatus; '5', '6', '8', '9' final
        (54227, std::string, m_strInsertDate, "insertDate", {})
        (54228, std::string, m_strInsertTime, "insertTime", {})
        // Money.
        (54229, double, m_dTradedPrice, "dprc", DBL_MAX)  // average traded price
        (54230, double, m_dTradeAmount, "tradeAmount", 0.0)
        (54231, double, m_dCommission, "commission", 0.0)
        (54232, double, m_dOrderAmount, "orderAmount", 0.0)
        (54233, double, m_dFrozenMargin, "frozenMargin", DBL_MAX)
        (54234, double, m_dFrozenCommission, "frozenCommission", DBL_MAX)
        (54235, double, m_dFrozenOther, "frozenOther", DBL_MAX)
        // Further texts.
        (54236, int64_t, m_nStkHold, "stkHold", 0)  // shareholder key
        (54237, std::string, m_strSecuAccount, "secuAccount", {})
        (54238, std::string, m_strOperationName, "operationName", {})
        (54239, int, m_nCreditType, "creditType", 0)
        (54240, std::string, m_strCreditText, "creditText", {})
        (54241, std::string, m_strContractNo, "contractNo", {})
        (54242, boost::shared_ptr<CRepurchaseAgreementParam>, m_pAgreeRepurchaseParam, "agreeRepurchaseParam", {})
        (54243, int, m_nErrorId, "errorId", 0)
        (54244, std::string, m_strErrorMsg, "errorMsg", {})
        (54245, int, m_nSessionId, "sessionId", 0)
        (54246, std::string, m_strRemark, "remark", {}))

public:
    // Account key, market, order system id.
    std::string getKey() const override;
    // The key of an order of these fields: the account key (empty without an account), market and order system id
    // joined by KEY_SPLITTER.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& orderSysID);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& orderSysID, int flag);
    // The same key from the account's key text, and its hash from that text's hash (utils::hash(accountKey)),
    // for callers that keep the account's key.
    static std::string genKeyOfAccountKey(std::string_view accountKey, const std::string& market,
                                          const std::string& orderSysID);
    // The hash genHashKey gives, from the account key's hash (utils::hash(accountKey)): continued over the other
    // parts without building the key text.
    static uint64_t genHashKeyOfAccountHash(uint64_t accountKeyHash, const std::string& market,
                                            const std::string& orderSysID);
};

}  // namespace qnservice
