#pragma once
// Over-the-counter business (funds, deposits, bills, spot goods, transfers of custody): the parameters an order
// command carries for it, the OTC order, deal and position records, and the confirms the counter sends. Also the
// managed product, whose flags decide how its commands run.
//
// Amounts, shares and rates are doubles (0 until set); statuses, confirm types and business types are the
// counter's integers: EOTCOrderStatus, EOTCFundConfirmType and EOperationType.
//
// None defines a key of its own: a store files every record of the class under the empty key, so it keeps one per type
// and each push replaces the last (subscriptions still receive every push).

#include <cfloat>
#include <string>

#include "records/AccountInfo.h"
#include "records/CommandParamRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// OTC parameters of an order command, kept in its parameter document under "otcParam".
class COTCOrderParam : public IData {
    VARNEL_RECORD(COTCOrderParam, RECORD_OTC_ORDER_PARAM,
        (3040101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040102, boost::shared_ptr<CAccountInfo>, m_secondAccountInfo, "secondAccountInfo", {})
        (3040103, int, m_nBusinessType, "bnstype", 0)  // EOperationType of the business (200 subscribe, ...)
        (3040104, int, m_nOrderKind, "orderKind", 0)   // how the counter books the order (0, 2, ...)
        (3040105, int, m_nFlag, "flag", 0)
        (3040106, std::string, m_strExchangeID, "exchangeID", {})
        (3040107, std::string, m_strInstrumentID, "instrumentID", {})
        (3040108, std::string, m_strTargetInstrumentID, "targetInstrumentID", {})  // the fund converted into
        (3040109, double, m_dNum, "num", 0.0)                // share
        (3040110, double, m_dOccurBalance, "occurBalance", 0.0)  // amount
        (3040111, double, m_dNetValue, "netValue", DBL_MAX)
        (3040112, double, m_dTargetNetValue, "targetNetValue", DBL_MAX)
        (3040113, std::string, m_strDate, "orderDate", {})
        (3040114, std::string, m_strSecondDate, "secondDate", {})
        // Settlement values carried into the order legs.
        (3040115, std::string, m_strSettleText1, "settleText1", {})
        (3040116, std::string, m_strSettleText2, "settleText2", {})
        (3040117, int, m_nSettleValue, "settleValue", 0)
        (3040118, std::string, m_strComputedSettleText, "computedSettleText", {})
        (3040119, int, m_nSourceValue1, "sourceValue1", 0)
        (3040120, int, m_nSourceValue2, "sourceValue2", 0)
        (3040121, std::string, m_strExtraText, "extraText", {})
        (3040122, int, m_nExtraValue, "extraValue", 0)
        (3040123, std::string, m_strInstrumentName, "instrumentName", {}))
};

// Transfer-of-custody parameters of an order command, kept under "tocparam".
class CTransferOfCustodyParam : public IData {
    VARNEL_RECORD(CTransferOfCustodyParam, RECORD_TRANSFER_OF_CUSTODY_PARAM,
        (3040201, int, m_nBusinessType, "bnstype", 0)  // EOperationType: 1082 OTC transfer, 1081 bond transfer
        (3040202, boost::shared_ptr<CAccountInfo>, m_outAccountInfo, "outAccountInfo", {})
        (3040203, boost::shared_ptr<CAccountInfo>, m_inAccountInfo, "inAccountInfo", {})
        (3040204, std::string, m_strOutExchangeID, "outExchangeID", {})
        (3040205, std::string, m_strOutInstrumentID, "outInstrumentID", {})
        (3040206, std::string, m_strInExchangeID, "inExchangeID", {})
        (3040207, std::string, m_strInInstrumentID, "inInstrumentID", {})
        (3040208, int, m_nCount, "count", 0)
        (3040209, double, m_dVolume, "tocVolume", 0.0)
        (3040210, double, m_dPrice, "tocPrice", DBL_MAX)
        (3040211, double, m_dTargetPrice, "targetPrice", DBL_MAX)
        (3040212, double, m_dAmount, "amount", DBL_MAX))
};

// An OTC order as the counter reports it.
class COtcOrderInfo : public IData {
    VARNEL_RECORD(COtcOrderInfo, RECORD_OTC_ORDER_INFO,
        (3040301, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040302, int, m_nCommandId, "cmd", 0)
        (3040303, int, m_nGroupId, "grp", 2147483647)  // not set
        (3040304, int, m_nStatus, "status", 0)         // EOTCOrderStatus
        (3040305, double, m_dNum, "num", 0.0)
        (3040306, double, m_dOccurBalance, "occurBalance", 0.0)
        (3040307, int, m_nBusinessType, "bnstype", 0)  // EOperationType
        (3040308, int, m_nConfirmType, "type", 0)      // EOTCFundConfirmType
        (3040309, std::string, m_strExchangeID, "exchangeID", {})
        (3040310, std::string, m_strInstrumentID, "instrumentID", {})
        (3040311, std::string, m_strInstrumentName, "instrumentName", {})
        (3040312, double, m_dPrice, "orderPrice", 0.0)  // net value the order was placed at
        (3040313, std::string, m_strOrderDate, "orderDate", {})
        (3040314, std::string, m_strOrderId, "orderId", {})
        (3040315, std::string, m_strRemark, "remark", {}))
};

// An OTC deal: a confirm of the counter turned into the client's deal form.
class COTCDealDetail : public IData {
    VARNEL_RECORD(COTCDealDetail, RECORD_OTC_DEAL_DETAIL,
        (3040401, int, m_nCommandId, "cmd", 0)
        (3040402, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040403, int, m_nConfirmType, "type", 0)  // EOTCFundConfirmType; 13 and 14 the out and in leg
        (3040404, std::string, m_strExchangeID, "exchangeID", {})
        (3040405, std::string, m_strInstrumentID, "instrumentID", {})
        (3040406, std::string, m_strInstrumentName, "instrumentName", {})
        (3040407, int, m_nStatus, "status", 0)
        (3040408, std::string, m_strTradeId, "tradeId", {})
        (3040409, double, m_dAmount, "amt", 0.0)
        (3040410, double, m_dShare, "share", 0.0)
        (3040411, double, m_dFee, "fee", 0.0)
        (3040412, double, m_dRefund, "refund", 0.0)
        (3040413, int, m_nBusinessType, "bnstype", 0)
        (3040414, double, m_dRate, "rate", 0.0)
        (3040415, double, m_dPercentage, "percentage", 0.0)  // the rate in percent
        (3040416, int, m_nKind, "kind", 0)                   // 3: a bill
        (3040417, double, m_dSecondAmount, "secondAmount", 0.0)
        (3040418, int, m_nSecondAmountKind, "secondAmountKind", 0)  // 1: the second amount is refunded too
        (3040419, std::string, m_strTradeDate, "tradeDate", {})
        (3040420, std::string, m_strConfirmDate, "confirmDate", {})
        (3040421, std::string, m_strBeginDate, "beginDate", {})
        (3040422, std::string, m_strEndDate, "endDate", {})
        (3040423, std::string, m_strRemark, "remark", {}))
};

// A bill held, from a deal-contract confirm.
class COTCBillPositionDetail : public IData {
    VARNEL_RECORD(COTCBillPositionDetail, RECORD_OTC_BILL_POSITION_DETAIL,
        (3040501, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040502, int, m_nCommandId, "cmd", 0)
        (3040503, int, m_nConfirmType, "type", 0)
        (3040504, std::string, m_strTradeId, "tradeId", {})
        (3040505, double, m_dAmount, "amt", 0.0)
        (3040506, double, m_dRate, "rate", 0.0)
        (3040507, double, m_dIncome, "income", 0.0)  // interest earned so far
        (3040508, std::string, m_strBeginDate, "beginDate", {})
        (3040509, std::string, m_strEndDate, "endDate", {})
        (3040510, std::string, m_strContractText, "contractText", {})
        (3040511, std::string, m_strUpdateTime, "updateTime", {}))
};

// An OTC holding (fund shares and the like).
class COTCPositionDetail : public IData {
    VARNEL_RECORD(COTCPositionDetail, RECORD_OTC_POSITION_DETAIL,
        (3040601, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040602, std::string, m_strExchangeID, "exchangeID", {})
        (3040603, std::string, m_strInstrumentID, "instrumentID", {})
        (3040604, std::string, m_strInstrumentName, "instrumentName", {})
        (3040605, double, m_dShare, "share", 0.0)
        (3040606, double, m_dCanUseShare, "canUse", 0.0)
        (3040607, double, m_dMarketValue, "marketValue", 0.0)
        (3040608, double, m_dCost, "cost", 0.0)
        (3040609, double, m_dProfit, "profit", 0.0))
};

// Confirm of a fund subscription, purchase, redemption or dividend.
class COTCFundEstablishConfirm : public IData {
    VARNEL_RECORD(COTCFundEstablishConfirm, RECORD_OTC_FUND_ESTABLISH_CONFIRM,
        (3040701, int, m_nCommandId, "cmd", 0)
        (3040702, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040703, std::string, m_strExchangeID, "exchangeID", {})
        (3040704, std::string, m_strInstrumentID, "instrumentID", {})
        (3040705, std::string, m_strInstrumentName, "instrumentName", {})
        (3040706, std::string, m_strTradeId, "tradeId", {})
        (3040707, std::string, m_strTradeDate, "tradeDate", {})
        (3040708, std::string, m_strConfirmDate, "confirmDate", {})
        (3040709, std::string, m_strRemark, "remark", {})
        (3040710, double, m_dFee, "fee", 0.0)
        (3040711, double, m_dRefund, "refund", 0.0)
        (3040712, double, m_dAmount, "amt", 0.0)
        (3040713, double, m_dShare, "share", 0.0)
        (3040714, int, m_nBusinessType, "bnstype", 0)
        (3040715, double, m_dSecondAmount, "secondAmount", 0.0)
        (3040716, int, m_nSecondAmountKind, "secondAmountKind", 0))
};

// Confirm of a conversion of shares of one fund into another.
class COTCConvertConfirm : public IData {
    VARNEL_RECORD(COTCConvertConfirm, RECORD_OTC_CONVERT_CONFIRM,
        (3040801, int, m_nCommandId, "cmd", 0)
        (3040802, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040803, std::string, m_strExchangeID, "exchangeID", {})
        (3040804, std::string, m_strInstrumentID, "instrumentID", {})              // the fund given up
        (3040805, std::string, m_strTargetInstrumentID, "targetInstrumentID", {})  // the fund received
        (3040806, std::string, m_strTradeId, "tradeId", {})
        (3040807, std::string, m_strTradeDate, "tradeDate", {})
        (3040808, std::string, m_strConfirmDate, "confirmDate", {})
        (3040809, double, m_dOutShare, "outShare", 0.0)
        (3040810, double, m_dOutUnitValue, "outUnitValue", 0.0)
        (3040811, double, m_dInShare, "inShare", 0.0)
        (3040812, double, m_dInUnitValue, "inUnitValue", 0.0)
        (3040813, int, m_nOutBusinessType, "outBnstype", 0)
        (3040814, int, m_nInBusinessType, "inBnstype", 0))
};

// A transfer of custody as dealt: one volume, a price on each side.
class CTransferOfCustodyDealDetail : public IData {
    VARNEL_RECORD(CTransferOfCustodyDealDetail, RECORD_TRANSFER_OF_CUSTODY_DEAL_DETAIL,
        (3040901, int, m_nCommandId, "cmd", 0)
        (3040902, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3040903, std::string, m_strOutExchangeID, "outExchangeID", {})
        (3040904, std::string, m_strOutInstrumentID, "outInstrumentID", {})
        (3040905, std::string, m_strInExchangeID, "inExchangeID", {})
        (3040906, std::string, m_strInInstrumentID, "inInstrumentID", {})
        (3040907, std::string, m_strTradeId, "tradeId", {})
        (3040908, std::string, m_strTradeDate, "tradeDate", {})
        (3040909, double, m_dVolume, "transferVolume", 0.0)
        (3040910, double, m_dOutPrice, "outPrice", 0.0)
        (3040911, double, m_dInPrice, "inPrice", 0.0)
        (3040912, double, m_dFee, "fee", 0.0))
};

// Confirm of a bill bought under a deal contract.
class COTCDealContractConfirm : public IData {
    VARNEL_RECORD(COTCDealContractConfirm, RECORD_OTC_DEAL_CONTRACT_CONFIRM,
        (3041001, int, m_nCommandId, "cmd", 0)
        (3041002, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3041003, std::string, m_strTradeId, "tradeId", {})
        (3041004, std::string, m_strTradeDate, "tradeDate", {})
        (3041005, double, m_dAmount, "amt", 0.0)
        (3041006, double, m_dRate, "rate", 0.0)
        (3041007, int, m_nFlag, "flag", 0)  // 0: the contract text belongs to the position
        (3041008, std::string, m_strContractText, "contractText", {})
        (3041009, std::string, m_strBeginDate, "beginDate", {})
        (3041010, std::string, m_strEndDate, "endDate", {})
        (3041011, std::string, m_strRemark, "remark", {}))
};

// Confirm of a bill drawn.
class COTCDrawBillConfirm : public IData {
    VARNEL_RECORD(COTCDrawBillConfirm, RECORD_OTC_DRAW_BILL_CONFIRM,
        (3041101, int, m_nCommandId, "cmd", 0)
        (3041102, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3041103, std::string, m_strTradeId, "tradeId", {})
        (3041104, std::string, m_strTradeDate, "tradeDate", {})
        (3041105, double, m_dAmount, "amt", 0.0)
        (3041106, double, m_dRate, "rate", 0.0)
        (3041107, std::string, m_strBeginDate, "beginDate", {})
        (3041108, std::string, m_strEndDate, "endDate", {})
        (3041109, std::string, m_strRemark, "remark", {}))
};

typedef std::vector<boost::shared_ptr<CProductWorkFlow>> CProductWorkFlowPtrVector;

// A managed product.
class CProduct : public IData {
    VARNEL_RECORD(CProduct, RECORD_PRODUCT,
        (3041201, int, m_nProductId, "pid", 0)
        (3041202, std::string, m_strProductName, "name", {})
        (3041203, bool, m_bFairTrade, "fairTrade", false)  // orders of its users are placed in turn
        (3041204, bool, m_bFastFlow, "fastFlow", false)    // commands skip the approval flow
        (3041205, CProductWorkFlowPtrVector, m_workFlows, "workFlows", {})
        (3041206, CAccountInfoPtrVector, m_accounts, "accounts", {})
        (3041207, std::vector<std::string>, m_closers, "closers", {})  // users who may close its positions
        (3041208, std::vector<std::string>, m_observors, "observors", {})
        (3041209, std::vector<std::string>, m_otherObservors, "otherObservors", {}))
};

}  // namespace qnservice
