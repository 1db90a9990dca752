#pragma once
// Business parameters an order command carries besides its legs: the inter-bank order (a record member of the
// command), the rate transfer, bond tender and offline IPO subscription (sub-documents "rtfparam", "btdparam"
// and "offIpoParam" of its parameter document), and the approval work flow of a product that decides whether
// a command is cancelled on the way.
//
// Each parameter record holds its account first, right after the record base.

#include <cstdint>
#include <string>
#include <vector>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One component of an inter-bank basket business: an instrument with its count and amount. The bonds of a pledged
// repo (operations 1017 to 1020, 1054 to 1057) are components: DataHelper::createFakeCmd makes one leg of each.
class CIBankComponentParam : public IData {
    VARNEL_RECORD(CIBankComponentParam, RECORD_IBANK_COMPONENT_PARAM,
        (3357001, std::string, m_strProductID, "productID", {})
        (3357002, std::string, m_strInstrumentID, "code", {})
        (3357003, std::string, m_strInstrumentName, "name", {})
        (3357004, int, m_nCount, "count", 0)
        (3357005, double, m_dAmount, "amount", 0.0)
        (3357006, std::string, m_strText, "text", {}))
};

// One detail of an inter-bank business, carried to the order leg as a document: only the first detail, into the
// main leg's m_extraParams. A detail makes no leg of its own; a pledged repo's bonds go in m_vecComponents.
class CIBankDetailParam : public IData {
    VARNEL_RECORD(CIBankDetailParam, RECORD_IBANK_DETAIL_PARAM,
        (3357101, std::string, m_strInstrumentID, "code", {})
        (3357102, std::string, m_strInstrumentName, "name", {})
        (3357103, double, m_dFaceAmount, "faceAmount", 0.0)
        (3357104, double, m_dRatio, "ratio", 0.0)
        (3357105, std::string, m_strText, "text", {}))
};

typedef std::vector<CIBankComponentParam> CIBankComponentVector;
typedef std::vector<boost::shared_ptr<CIBankDetailParam>> CIBankDetailPtrVector;

// An inter-bank order of a command (COrderCommand::m_ibankParam). Labels of the log text are the BSON names.
class CIBankCodeOrderParam : public IData {
    VARNEL_RECORD(CIBankCodeOrderParam, RECORD_IBANK_CODE_ORDER_PARAM,
        (3330001, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3330002, std::string, m_strTrader, "trd", {})  // counterparty trader, a display text
        (3330003, std::string, m_strExchangeID, "market", {})
        (3330004, std::string, m_strProductID, "productID", {})
        (3330005, std::string, m_strInstrumentID, "code", {})
        (3330006, std::string, m_strInstrumentName, "name", {})
        (3330007, int, m_nOperationType, "opt", -1)  // EOperationType of the business
        (3330008, int, m_nClearSpeed, "clr", 0)
        (3330009, double, m_dNetPrice, "net", 0.0)
        (3330010, double, m_dFullPrice, "ful", 0.0)
        (3330011, double, m_dBondMoney, "bndmny", 0.0)
        (3330012, double, m_dNetMoney, "netmny", 0.0)
        (3330013, double, m_dSettleMoney, "stlmny", 0.0)
        (3330014, double, m_dInterest, "itr", 0.0)
        (3330015, double, m_dCommission, "com", 0.0)
        (3330016, int, m_nClearType, "clt", 0)
        (3330017, std::string, m_strSettleDay, "stlday", {})
        (3330018, double, m_dSettleFee, "stlfee", 0.0)
        (3330019, double, m_dAgentFee, "agtfee", 0.0)
        (3330020, int, m_nHedgeFlag, "hedgeFlag", '1')  // EHedge_Flag_Type
        (3330021, double, m_dPrice, "price", 0.0)
        (3330022, double, m_dSecondPrice, "secondPrice", 0.0)
        (3330023, double, m_dVolume, "num", 0.0)
        (3330024, double, m_dBizVolume, "biz", 0.0)  // dealt
        (3330025, double, m_dSuperPrice, "sp", 0.0)
        (3330026, std::string, m_strSettleText, "settleText", {})
        (3330027, CIBankComponentVector, m_vecComponents, "components", {})
        (3330028, CIBankDetailPtrVector, m_vecDetails, "details", {}))
};

// Rate-transfer parameters of a command, kept under "rtfparam".
class CRateTransferParam : public IData {
    VARNEL_RECORD(CRateTransferParam, RECORD_RATE_TRANSFER_PARAM,
        (3330101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3330102, int, m_nOperationType, "opt", -1))  // EOperationType
};

// Bond tender parameters of a command, kept under "btdparam".
class CBondTendersParam : public IData {
    VARNEL_RECORD(CBondTendersParam, RECORD_BOND_TENDERS_PARAM,
        (3330201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3330202, std::string, m_strInstrumentID, "code", {})
        (3330203, std::string, m_strInstrumentName, "name", {})
        (3330204, int, m_nTenderMarket, "tenderMarket", -1)  // DataHelper::getMarketByTenderMarketType: -1 "NULL"
        (3330205, double, m_dPrice, "price", 0.0)
        (3330206, int64_t, m_nVolume, "num", 0))
};

// Offline IPO subscription parameters of a command, kept under "offIpoParam". The first price and volume pair
// is used by the operations 1114 and 1116, the second by 1115 and 1117.
class COfflineIPOParam : public IData {
    VARNEL_RECORD(COfflineIPOParam, RECORD_OFFLINE_IPO_PARAM,
        (3330301, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3330302, int, m_nOperationType, "opt", -1)  // EOperationType
        (3330303, std::string, m_strInstrumentID, "code", {})
        (3330304, std::string, m_strInstrumentName, "name", {})
        (3330305, double, m_dFirstPrice, "price1", 0.0)
        (3330306, int64_t, m_nFirstVolume, "num1", 0)
        (3330307, double, m_dSecondPrice, "price2", 0.0)
        (3330308, int64_t, m_nSecondVolume, "num2", 0)
        (3330309, int64_t, m_nBusinessValue, "bizValue", 0))
};

// One step of an approval work flow: the users that may approve it.
class CProductWorkFlowNode : public IData {
    VARNEL_RECORD(CProductWorkFlowNode, RECORD_PRODUCT_WORK_FLOW_NODE,
        (3330501, std::vector<std::string>, m_vecUsers, "users", {}))
};

typedef std::vector<CProductWorkFlowNode> CWorkFlowNodeVector;
typedef std::vector<boost::shared_ptr<CAccountInfo>> CAccountInfoPtrVector;

// The approval work flow of a product: its steps in order and the accounts the flow applies to.
class CProductWorkFlow : public IData {
    VARNEL_RECORD(CProductWorkFlow, RECORD_PRODUCT_WORK_FLOW,
        (3330401, int, m_nId, "id", 0)
        (3330402, std::string, m_strFlowName, "flowName", {})
        (3330403, CWorkFlowNodeVector, m_nodes, "nodes", {})
        (3330404, CAccountInfoPtrVector, m_accounts, "accounts", {}))
};

}  // namespace qnservice
