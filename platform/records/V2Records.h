#pragma once
// The version-2 generation of the trading records, and the user records of both generations.
//
// Version 2 keeps a market as a MarketEnum value, a date and time as seconds since the epoch and an order
// reference as a number; version 1 keeps texts for all three. Amounts, codes and counts carry the same meaning
// (and, where both generations have them, the same member names) in both.
//
// CPosition, CPositionSummary, COrderCommandV2 and the user records define no key of their own: a store files every
// record of the class under the empty key, so it keeps one per type and each push replaces the last (subscriptions
// still receive every push).

#include <cfloat>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "records/AccountInfo.h"
#include "records/OtcRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

// Identity of an account in version 2: the fields of CAccountInfo's identity and its three further texts.
class CAccountInfoV2 : public IData {
    VARNEL_RECORD(CAccountInfoV2, RECORD_ACCOUNT_INFO_V2,
        (3030101, int, m_nBrokerType, "brokerType", 0)  // EKPBrokerType
        (3030102, int, m_nPlatformId, "platformId", 0)
        (3030103, std::string, m_strBrokerID, "brokerID", {})
        (3030104, std::string, m_strBrokerName, "brokerName", {})
        (3030105, int, m_nAccountKind, "accountKind", 0)
        (3030106, std::string, m_strAccountID, "accountID", {})
        (3030107, std::string, m_strAccountName, "accountName", {})
        (3030108, std::string, m_strAccountRemark, "accountRemark", {})
        (3030109, std::string, m_strSubAccount, "subAccount", {}))

public:
    // The same text as CAccountInfo::getKey of the same identity, so both generations file an account alike.
    std::string getKey() const override;
};

typedef boost::shared_ptr<CAccountInfoV2> CAccountInfoV2Ptr;

// The account part of a composite key: the account's key, or nothing without an account.
std::string accountKeyOf(const boost::shared_ptr<CAccountInfoV2>& account);

// The logged-in user.
class CUserInfo : public IData {
    VARNEL_RECORD(CUserInfo, RECORD_USER_INFO,
        (3030201, int, m_nUserId, "userId", 0)
        (3030202, std::string, m_strUserName, "userName", {})
        (3030203, std::string, m_strDisplayName, "displayName", {})
        (3030204, int, m_nUserType, "userType", 0)
        (3030205, int, m_nPortfolioType, "portfolioType", 0))
};

class CUserInfoV2 : public IData {
    VARNEL_RECORD(CUserInfoV2, RECORD_USER_INFO_V2,
        (3030301, int, m_nUserId, "userId", 0)
        (3030302, std::string, m_strUserName, "userName", {})
        (3030303, std::string, m_strDisplayName, "displayName", {})
        (3030304, int, m_nUserType, "userType", 0))
};

typedef std::vector<boost::shared_ptr<CAccountInfo>> CAccountInfoPtrVector;
typedef std::map<std::string, int> CTextNumberMap;
typedef std::vector<boost::shared_ptr<CProduct>> CProductPtrVector;

// The server's answer to a user-info request: the user, the accounts the user may trade and per-user settings.
class CGetUserInfoResp : public IData {
    VARNEL_RECORD(CGetUserInfoResp, RECORD_GET_USER_INFO_RESP,
        (3030401, boost::shared_ptr<CUserInfo>, m_userInfo, "userInfo", {})
        (3030402, CAccountInfoPtrVector, m_vecAccounts, "accounts", {})
        (3030403, CTextNumberMap, m_mapSettings, "settings", {})
        (3030404, int, m_nUserRole, "userRole", 0)
        (3030405, int, m_nLoginType, "loginType", 0)
        (3030406, int, m_nSessionId, "sessionId", 0)
        (3030407, std::vector<int>, m_vecProducts, "products", {})
        (3030408, CProductPtrVector, m_vecProductInfos, "productInfos", {})  // the products the user may trade
        (3030409, CTextNumberMap, m_mapPermissions, "permissions", {})
        (3030410, int, m_nOrderServerNum, "orderServerNum", 0)
        (3030411, int, m_nOrderServerNum2, "orderServerNum2", 0))
};

// Version 2 of the answer. Its account list still holds version-1 accounts.
class CGetUserInfoRespV2 : public IData {
    VARNEL_RECORD(CGetUserInfoRespV2, RECORD_GET_USER_INFO_RESP_V2,
        (3030501, boost::shared_ptr<CUserInfoV2>, m_userInfo, "userInfo", {})
        (3030502, CAccountInfoPtrVector, m_vecAccounts, "accounts", {})
        (3030503, CTextNumberMap, m_mapSettings, "settings", {})
        (3030504, int, m_nUserRole, "userRole", 0)
        (3030505, int, m_nLoginType, "loginType", 0)
        (3030506, int, m_nSessionId, "sessionId", 0)
        (3030507, std::vector<int>, m_vecProducts, "products", {}))
};

// The order tag of version 2: the two local-id numbers of CKpOrderTag packed into one (first in the low half)
// and the order reference as the number the host assigns to its text.
class CKpOrderTagV2 : public IData {
    VARNEL_RECORD(CKpOrderTagV2, RECORD_KP_ORDER_TAG_V2,
        (3030601, int64_t, m_nLocalId, "localId", 0)
        (3030602, int, m_nType, "type", 0)
        (3030603, int, m_nOrderRef, "orderRef", 0))
};

// The command and task part of an order tag, with the order reference kept as text.
class CKpOrderTagExV2 : public IData {
    VARNEL_RECORD(CKpOrderTagExV2, RECORD_KP_ORDER_TAG_EX_V2,
        (3030701, int, m_nCommandId, "cmd", 0)
        (3030702, std::string, m_strTaskId, "taskId", {})
        (3030703, int, m_nTaskNo, "taskNo", 0)
        (3030704, std::string, m_strExtraText, "extraText", {})
        (3030705, int, m_nExtraValue, "extraValue", 0)
        (3030706, int, m_nNumber, "number", 0)  // the number version 1 keeps as text
        (3030707, std::string, m_strOrderRef, "orderRef", {}))
};

// An order in version 2. Codes are character codes held in ints, as in COrderDetail.
class COrderDetailV2 : public IData {
    VARNEL_RECORD(COrderDetailV2, RECORD_ORDER_DETAIL_V2,
        (3030801, boost::shared_ptr<CAccountInfoV2>, m_accountInfo, "accountInfo", {})
        (3030802, MarketEnum, m_eMarket, "marketId", MARKET_UNKNOWN)
        (3030803, std::string, m_strInstrumentID, "instrumentID", {})
        (3030804, int, m_nBrokerPriceType, "prop", 0)  // EBrokerPriceType
        (3030805, int, m_nDirection, "direction", '0')
        (3030806, int, m_nOffsetFlag, "offsetFlag", '0')
        (3030807, double, m_dLimitPrice, "limitPrice", 0.0)
        (3030808, int, m_nVolumeTotal, "volumeTotal", 0)
        (3030809, int, m_nVolumeTraded, "volumeTraded", 0)
        (3030810, std::string, m_strOrderSysID, "orderSysID", {})
        (3030811, int, m_nEntrustStatus, "entrustStatus", '0')  // EEntrustStatus
        (3030812, int, m_nEntrustType, "entrustType", '0')      // EEntrustTypes
        (3030813, int64_t, m_nInsertTime, "insertTime", 0)      // seconds since the epoch
        (3030814, double, m_dTradedPrice, "dprc", DBL_MAX)
        (3030815, int, m_nCancelVolume, "cancelVolume", 0)
        (3030816, double, m_dTradeAmount, "tradeAmount", 0.0)
        (3030817, double, m_dCommission, "commission", 0.0)
        (3030818, double, m_dOrderAmount, "orderAmount", 0.0)
        (3030819, boost::shared_ptr<CKpOrderTagV2>, m_orderTag, "orderTag", {})
        (3030820, boost::shared_ptr<CKpOrderTagExV2>, m_orderTagEx, "orderTagEx", {}))

public:
    // Account key, market number, order system id.
    std::string getKey() const override;
};

// An order of a credit (margin-trading) account.
class CCreditOrderDetail : public COrderDetailV2 {
    VARNEL_RECORD_DERIVED(CCreditOrderDetail, COrderDetailV2, RECORD_CREDIT_ORDER_DETAIL, RECORD_ORDER_DETAIL_V2,
                          RECORD_ORDER_DETAIL_V2,
        (3030901, int, m_nCreditType, "creditType", 0)
        (3030902, std::string, m_strCreditText, "creditText", {}))
};

// A deal in version 2.
class CDealDetailV2 : public IData {
    VARNEL_RECORD(CDealDetailV2, RECORD_DEAL_DETAIL_V2,
        (3031001, boost::shared_ptr<CAccountInfoV2>, m_accountInfo, "accountInfo", {})
        (3031002, MarketEnum, m_eMarket, "marketId", MARKET_UNKNOWN)
        (3031003, std::string, m_strInstrumentID, "instrumentID", {})
        (3031004, int, m_nBrokerPriceType, "prop", 0)
        (3031005, int, m_nEntrustType, "entrustType", '0')
        (3031006, int, m_nDirection, "direction", '0')
        (3031007, int, m_nOffsetFlag, "offsetFlag", '0')
        (3031008, double, m_dPrice, "dealPrice", 0.0)
        (3031009, int, m_nVolume, "dealVolume", 0)
        (3031010, std::string, m_strDealID, "dealID", {})
        (3031011, std::string, m_strOrderSysID, "orderSysID", {})
        (3031012, int64_t, m_nTradeTime, "tradeTime", 0)  // seconds since the epoch
        (3031013, double, m_dCommission, "commission", 0.0)
        (3031014, double, m_dTradeAmount, "tradeAmount", 0.0)
        (3031015, boost::shared_ptr<CKpOrderTagV2>, m_orderTag, "orderTag", {})
        (3031016, boost::shared_ptr<CKpOrderTagExV2>, m_orderTagEx, "orderTagEx", {}))

public:
    // Account key, market number, order id, deal id, direction.
    std::string getKey() const override;
};

class CCreditDealDetail : public CDealDetailV2 {
    VARNEL_RECORD_DERIVED(CCreditDealDetail, CDealDetailV2, RECORD_CREDIT_DEAL_DETAIL, RECORD_DEAL_DETAIL_V2,
                          RECORD_DEAL_DETAIL_V2,
        (3031101, std::string, m_strCreditText, "creditText", {}))
};

// The position of an account in one instrument, direction and hedge flag, in version 2.
class CPosition : public IData {
    VARNEL_RECORD(CPosition, RECORD_POSITION_V2,
        (3031201, boost::shared_ptr<CAccountInfoV2>, m_accountInfo, "accountInfo", {})
        (3031202, MarketEnum, m_eMarket, "marketId", MARKET_UNKNOWN)
        (3031203, std::string, m_strInstrumentID, "instrumentID", {})
        (3031204, int64_t, m_nVolume, "posVolume", 0)
        (3031205, int, m_nDirection, "direction", '0')
        (3031206, int, m_nHedgeFlag, "hedgeFlag", '1')
        (3031207, double, m_dMarketValue, "marketValue", 0.0)
        (3031208, int64_t, m_nFrozenVolume, "frozenVolume", 0)
        (3031209, int64_t, m_nCanUseVolume, "canUseVolume", 0)
        (3031210, int64_t, m_nOnRoadVolume, "onRoadVolume", 0)
        (3031211, int64_t, m_nYesterdayVolume, "yesterdayVolume", 0)
        (3031212, double, m_dPositionCost, "positionCost", 0.0)
        (3031213, double, m_dOpenPrice, "openPrice", 0.0)
        (3031214, double, m_dPositionProfit, "positionProfit", 0.0)
        (3031215, double, m_dFloatProfit, "floatProfit", 0.0)
        (3031216, double, m_dAvgPrice, "avgPrice", 0.0)
        (3031217, double, m_dMargin, "margin", 0.0)
        (3031218, double, m_dLastPrice, "lastPrice", 0.0))
};

// The short form of a position a summary view shows.
class CPositionSummary : public IData {
    VARNEL_RECORD(CPositionSummary, RECORD_POSITION_SUMMARY,
        (3031301, boost::shared_ptr<CAccountInfoV2>, m_accountInfo, "accountInfo", {})
        (3031302, MarketEnum, m_eMarket, "marketId", MARKET_UNKNOWN)
        (3031303, std::string, m_strInstrumentID, "instrumentID", {})
        (3031304, int64_t, m_nVolume, "posVolume", 0)
        (3031305, int64_t, m_nCanUseVolume, "canUseVolume", 0)
        (3031306, double, m_dPositionCost, "positionCost", 0.0)
        (3031307, double, m_dPositionProfit, "positionProfit", 0.0))
};

// The money of an account in version 2. The total asset is the version-1 balance.
class CAccountDetailV2 : public IData {
    VARNEL_RECORD(CAccountDetailV2, RECORD_ACCOUNT_DETAIL_V2,
        (3031401, boost::shared_ptr<CAccountInfoV2>, m_accountInfo, "accountInfo", {})
        (3031402, double, m_dFrozenCash, "frozenCash", 0.0)
        (3031403, double, m_dBalance, "balance", DBL_MAX)
        (3031404, double, m_dAvailable, "available", 0.0)
        (3031405, double, m_dInstrumentValue, "instrumentValue", 0.0)
        (3031406, double, m_dTotalAsset, "totalAsset", DBL_MAX)
        (3031407, double, m_dPositionProfit, "profit", 0.0)
        (3031408, int, m_nAccountStatus, "accountStatus", 0))

public:
    // The account key.
    std::string getKey() const override;
};

class CCreditAccountDetailV2 : public CAccountDetailV2 {
    VARNEL_RECORD_DERIVED(CCreditAccountDetailV2, CAccountDetailV2, RECORD_CREDIT_ACCOUNT_DETAIL_V2,
                          RECORD_ACCOUNT_DETAIL_V2, RECORD_ACCOUNT_DETAIL_V2,
        (3031501, double, m_dAssureAsset, "assureAsset", DBL_MAX)
        (3031502, double, m_dSloMarketValue, "sloMarketValue", 0.0)
        (3031503, double, m_dFinMaxQuota, "finMaxQuota", 0.0)
        (3031504, double, m_dFinEnableQuota, "finEnableQuota", 0.0)
        (3031505, double, m_dFinUsedQuota, "finUsedQuota", 0.0)
        (3031506, double, m_dSloMaxQuota, "sloMaxQuota", 0.0)
        (3031507, double, m_dSloEnableQuota, "sloEnableQuota", 0.0)
        (3031508, double, m_dSloUsedQuota, "sloUsedQuota", 0.0)
        (3031509, double, m_dFinDebt, "finDebt", 0.0)
        (3031510, double, m_dSloDebt, "slotDebt", 0.0)
        (3031511, double, m_dEnableBailBalance, "enable", 0.0)
        (3031512, double, m_dPerAssurescaleValue, "perAssurescaleValue", 0.0)
        (3031513, double, m_dTotalDebt, "totalDebt", 0.0)
        (3031514, double, m_dNetAsset, "netAsset", 0.0)
        (3031515, double, m_dFinMarketValue, "finMarketValue", 0.0)
        (3031516, double, m_dCashAsset, "cashAsset", 0.0))
};

// One instrument of a version-2 order command. The super-price setting travels flat here.
class CCodeOrderParamV2 : public IData {
    VARNEL_RECORD(CCodeOrderParamV2, RECORD_CODE_ORDER_PARAM_V2,
        (3031601, boost::shared_ptr<CAccountInfoV2>, m_accountInfo, "accountInfo", {})
        (3031602, std::string, m_strExchangeID, "exchangeID", {})
        (3031603, std::string, m_strInstrumentID, "instrumentID", {})
        (3031604, std::string, m_strInstrumentName, "instrumentName", {})
        (3031605, int, m_nPriceType, "ptp", -1)  // EPriceType
        (3031606, int, m_nOperationType, "opt", -1)
        (3031607, int, m_nOrderType, "otype", 0)
        (3031608, int, m_nHedgeFlag, "hedgeFlag", '1')
        (3031609, double, m_dPrice, "prz", 0.0)
        (3031610, double, m_dQuantity, "quantity", 0.0)
        (3031611, double, m_dAmount, "amount", 0.0)
        (3031612, int64_t, m_nVolume, "num", 0)
        (3031613, std::string, m_strOtcText, "otcText", {})
        (3031614, int, m_nSuperPriceType, "spt", 0)
        (3031615, double, m_dSuperPriceValue, "spv", 0.0)
        (3031616, double, m_dSuperPriceRatio, "spr", 0.0))
};

typedef std::vector<CCodeOrderParamV2> CCodeOrderParamV2Vector;

// A version-2 order command.
class COrderCommandV2 : public IData {
    VARNEL_RECORD(COrderCommandV2, RECORD_ORDER_COMMAND_V2,
        (3031701, int, m_nTraderType, "ttype", 0)  // the command's kind
        (3031702, int, m_nHedgeType, "hdg", 0)
        (3031703, int, m_nCommandId, "cmd", 0)
        (3031704, int, m_nGroupId, "grp", 2147483647)
        (3031705, int, m_nTradeMode, "tradeMode", 0)
        (3031706, int, m_nValidKind, "validKind", 0)
        (3031707, int, m_nStatus, "status", 0)
        (3031708, int, m_nProductId, "pid", 0)
        (3031709, bool, m_bServerRun, "srun", false)
        (3031710, std::string, m_strTradeDate, "day", {})
        (3031711, int, m_nOperationSetting, "lmtf", 0)
        (3031712, CCodeOrderParamV2Vector, m_vecOrderParams, "orderParams", {}))
};

}  // namespace qnservice
