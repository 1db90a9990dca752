#pragma once
// Order commands: the per-code order parameter (a leg), the command that holds its legs, and the task that
// executes a command.

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// The instrument of a leg.
class CStockInfo : public IData {
    VARNEL_RECORD(CStockInfo, RECORD_STOCK_INFO,
        (3000801, std::string, m_strExchangeID, "exchangeID", {})
        (3000802, std::string, m_strProductID, "productID", {})
        (3000803, std::string, m_strInstrumentID, "instrumentID", {})
        (3000804, std::string, m_strInstrumentName, "instrumentName", {}))

public:
    // Market and code.
    std::string getKey() const override;
};

// How far an aggressive order may pass its reference price.
class CSupperPriceSetting : public IData {
    VARNEL_RECORD(CSupperPriceSetting, RECORD_SUPPER_PRICE_SETTING,
        (3000901, int, m_nSuperPriceType, "spt", 0)  // 0 ratio, 2 spread multiple, 3 ticks, else absolute
        (3000902, double, m_dSuperPriceValue, "spv", 0.0)
        (3000903, double, m_dSuperPriceRatio, "spr", 0.0))
};

// User and terminal parameters of an order, in this order.
class COrderUserParam : public IData {
    VARNEL_RECORD(COrderUserParam, RECORD_ORDER_USER_PARAM,
        (3001001, std::string, infoText1, "infoText1", {})
        (3001002, std::string, macAddress, "macAddress", {})
        (3001003, std::string, netAddress, "netAddress", {})
        (3001004, std::string, infoText4, "infoText4", {})
        (3001005, std::string, infoText5, "infoText5", {})
        (3001006, std::string, infoText6, "infoText6", {})
        (3001007, std::string, infoText7, "infoText7", {})
        (3001008, std::string, infoText8, "infoText8", {})
        (3001009, std::string, infoText9, "infoText9", {})
        (3001010, std::string, infoText10, "infoText10", {})
        (3001011, std::string, infoText11, "infoText11", {})
        (3001012, std::string, lanIp, "lanIp", {})
        (3001013, int, userOperation, "userOperation", 0))
};

// One instrument of an order command. Bounds: m_dLowestPrice / m_dHighestPrice are the price range of the
// setting (-DBL_MAX / DBL_MAX: no limit); m_dLowerLimitPrice / m_dUpperLimitPrice the kept limit prices
// (DBL_MAX: not set). The parameter document holds one sub-document per extra type ("16", "32", "64"), the
// valid duration "262144" as an int field of seconds (a sub-document there reads as 0; read only with bit 0x40000
// set in m_nExtraParamFlags or m_nFlags), and the extension fields
// of the leg. Put an extra record there with DataHelper::fillExtraParam
// (m_extraParams, type, record) and set the type's bit in m_nExtraParamFlags: getCombExerciseParam and
// getCombStrategyParam need the bit, the spread-limit calls of COrderParamHelper read "16" without it.
class CCodeOrderParam : public IData {
    VARNEL_RECORD(CCodeOrderParam, RECORD_CODE_ORDER_PARAM,
        (53201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (53202, int, m_nParamKey, "paramKey", 0)  // the key integer (49, 1, -1, ...)
        (53203, int, m_nOperationType, "opt", -1)  // EOperationType
        (53204, int, m_nOrderType, "otype", 0)     // EOrderType
        (53205, int, m_nOrderSubType, "osubtype", 0)
        (53206, CStockInfo, m_instrument, "instrument", {})
        (53207, int, m_nHedgeFlag, "hedgeFlag", '1')
        (53208, int, m_nPriceType, "ptp", -1)  // EPriceType
        (53209, double, m_dPrice, "prz", 0.0)
        (53210, double, m_dQuantity, "quantity", 0.0)  // fund legs' shares or amount; an ordinary leg's is m_nVolume
        (53211, double, m_dAmount, "amount", 0.0)
        (53212, int64_t, m_nVolume, "num", 0)
        (53213, int64_t, m_nBizVolume, "biz", 0)  // the leg's traded volume, as the host or server writes it
        (53214, double, m_dFrozen, "frozen", 0.0)
        (53215, int, m_nExtraParamFlags, "exparam", 0)  // OR of the extra types present (0x10 spread limit, ...)
        (53216, bson::BSONObj, m_extraParams, "params", {})
        (53217, int64_t, m_nSecuAccount, "secu", 0)
        (53218, int, m_nFlags, "flags", 0)  // 0x1000 hedge leg, 0x40000 valid-time override, 0x80000 limit price set
        // Limit prices.
        (53219, int, m_nLimitMode, "limitMode", 0)  // 0 by spread, 1 and 2 explicit bounds
        (53220, double, m_dPriceSpread, "priceSpread", 0.0)
        (53221, double, m_dLowerLimitPrice, "lowerLimitPrice", DBL_MAX)
        (53222, double, m_dUpperLimitPrice, "upperLimitPrice", DBL_MAX)
        (53223, double, m_dLowestPrice, "lowestPrice", -DBL_MAX)
        (53224, double, m_dHighestPrice, "highestPrice", DBL_MAX)
        (53225, double, m_dSuperPrice, "sp", DBL_MAX)  // none
        (53226, boost::shared_ptr<CSupperPriceSetting>, m_superPriceSetting, "superPriceSetting", {})
        (53227, int, m_nSuperPriceCompanion, "spc", 0)
        // Pacing and splitting.
        (53228, double, m_dPacingValueA, "pacingA", 0.0)
        (53229, double, m_dPacingValueB, "pacingB", 0.0)
        (53230, int, m_nPacingCount, "pacingCount", 0)
        (53231, int, m_nReservedCount, "reservedCount", 0)
        (53232, int, m_nVolumePerOrder, "volumePerOrder", 0)
        (53233, int, m_nOptionValueC, "optionC", 0)
        (53234, int64_t, m_nOptionValueD, "optionD", 0)
        (53235, int, m_nOptionValueE, "optionE", 0)
        (53236, int64_t, m_nOptionValueF, "optionF", 0)
        (53237, int, m_nSingleOrderValue, "singleOrderValue", 0)
        (53238, int, m_nMaxSingleOrderVolume, "maxSingleOrderVolume", 0)
        (53239, int, m_iMinVolume, "minVolume", 0)
        (53240, int, m_nValidStart, "validStart", 2147483647)  // seconds; 2147483647: none
        (53241, int, m_nValidEnd, "validEnd", 2147483647)
        // Trigger.
        (53242, int, m_nTriggerType, "triggerType", 0)
        (53243, double, m_dTriggerPrice, "triggerPrice", 0.0)
        (53244, int64_t, m_nTriggerValueG, "triggerG", 0)
        (53245, int64_t, m_nTriggerValueH, "triggerH", 0)
        // Settlement and over-the-counter values carried with the leg.
        (53246, std::string, m_strTenderMarket, "tenderMarket", {})
        (53247, int, m_nSettleType, "settleType", '0')
        (53248, std::string, m_strSettleText1, "settleText1", {})
        (53249, std::string, m_strSettleText2, "settleText2", {})
        (53250, double, m_dSettleValue1, "settleValue1", 0.0)
        (53251, double, m_dSettleValue2, "settleValue2", 0.0)
        (53252, double, m_dSecondPrice, "secondPrice", 0.0)
        (53253, double, m_dCarriedValue1, "carried1", 0.0)
        (53254, double, m_dCarriedValue2, "carried2", 0.0)
        (53255, double, m_dCarriedValue3, "carried3", 0.0)
        (53256, double, m_dCarriedValue4, "carried4", 0.0)
        (53257, int, m_nOtcFlag, "otcFlag", '0')
        (53258, std::string, m_strOtcDate, "otcDate", {})
        (53259, std::string, m_strOtcText, "otcText", {})
        (53260, int, m_nSettleSetting, "settleSetting", 0)
        (53261, int, m_nOtcValue, "otcValue", 0)
        (53262, int64_t, m_nOptionValueI, "optionI", 0)
        (53263, int64_t, m_nOptionValueJ, "optionJ", 0)
        (53264, std::string, m_strStrategyText, "strategyText", {}))

public:
    // genKey of the leg's own account, key integer, operation type and instrument.
    std::string getKey() const override;
    // Account key (empty for no account), key integer, operation type, market and code.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, int paramKey, int operationType,
                              const CStockInfo& instrument);
};

typedef std::vector<CCodeOrderParam> CCodeOrderParamVector;
typedef std::vector<COrderUserParam> COrderUserParamVector;
typedef std::vector<boost::shared_ptr<IData>> CRecordVector;

// A list of legs held by value.
class CCodeOrderParamList : public IData {
    VARNEL_RECORD(CCodeOrderParamList, RECORD_CODE_ORDER_PARAM_LIST,
        (53301, CCodeOrderParamVector, m_vecParams, "params", {}))
};

// An order command of a user. The trader type is the command's kind (EKpTraderType bits: 2 futures hedge,
// 4 basket hedge or T0, 512 OTC, 4096 ETF hedge, 0x2000000 transfer of custody, ...).
class COrderCommand : public IData {
    VARNEL_RECORD(COrderCommand, RECORD_ORDER_COMMAND,
        (53501, int, m_nCommandId, "cmd", 0)
        // The command group of CCmdKey and getKey(); not the hedge-group id (fk_2014 of each leg's m_extraParams),
        // which no call compares with it. No call lists the commands of a group: filter by this field.
        (53502, int, m_nGroupId, "grp", 2147483647)  // not set
        (53503, int, m_nTraderType, "ttype", 0)
        (53504, int, m_nHedgeType, "hdg", 0)          // EKpHedgeType
        (53505, int, m_nTradeMode, "tradeMode", 0)    // 6: the one mode in which an OTC command can be outside centralized trading (COtcParamHelper::isCentralizedTrade)
        (53506, int, m_nValidKind, "validKind", 0)    // 1 or 2: good till cancelled (read alike); else by trade date
        (53507, int, m_nStatus, "status", 0)          // EOrderCommandStatus
        (53508, int, m_nProductId, "pid", 0)
        (53509, int, m_nWorkflowId, "wkid", 0)
        // Carried, stored and printed in the command's log text as given: no helper reads them, so their unit
        // is the host's (the legs' own validity window, m_nValidStart / m_nValidEnd, is seconds since the epoch).
        (53510, int, m_nStartTime, "stime", 0)
        (53511, int, m_nEndTime, "etime", 0)
        (53512, double, m_dBizVolume, "biz", 0.0)
        (53513, double, m_dAmount, "amt", 0.0)
        (53514, int, m_nBusinessNo, "businessNo", 0)
        // The user ids the host files with the command (who made it, who takes part in its flow): no call fills
        // it; getLogString prints them joined by "|", and the flow helpers read it when it holds several.
        (53515, std::vector<std::string>, m_vecUsers, "usrs", {})
        (53516, CCodeOrderParamVector, m_vecOrderParams, "orderParams", {})
        (53517, std::string, m_strTradeDate, "day", {})
        (53518, bool, m_bServerRun, "srun", false)
        (53519, bson::BSONObj, m_hedgeParams, "hedgeParams", {})
        (53520, std::string, m_strExec, "exec", {})
        (53521, int, m_nOperationSetting, "lmtf", 0)  // EKpLimitedPriceType; bits 5-6 the command mode
        (53522, COrderUserParamVector, m_vecUserParams, "userParams", {})
        (53523, int, m_nRemoteId, "remoteId", 0)  // 0: the command runs locally
        (53524, int, m_nFlowCancelBlock, "flowCancelBlock", 0)
        (53525, boost::shared_ptr<IData>, m_ibankParam, "ibankParam", {})  // the inter-bank parameter record
        (53526, bson::BSONObj, m_params, "cmdParams", {}))                // extension fields and sub-documents

public:
    // Group id and command id.
    std::string getKey() const override;
};

// What a task executes: its command and task ids and the command's kind.
class CTaskInfo : public IData {
    VARNEL_RECORD(CTaskInfo, RECORD_TASK_INFO,
        (3002001, int, m_nCommandId, "cmd", 0)
        (3002002, int, m_nTaskId, "taskId", 0)
        (3002003, int, m_nTaskType, "taskType", 0)  // the command's trader type: 4096 ETF, 4 basket, ...
        (3002004, int, m_nTaskSubType, "taskSubType", 0)
        (3002005, int, m_nTradeMode, "tradeMode", 0)  // the command's trade mode (6 tested by COtcParamHelper::isCentralizedTrade)
        (3002006, int, m_nTraderType, "ttype", 0)
        (3002007, std::string, m_strTradeDate, "tradeDate", {}))
};

// One execution of an order command.
class CTaskDetail : public IData {
    VARNEL_RECORD(CTaskDetail, RECORD_TASK_DETAIL,
        // {"m_param": <one CCodeOrderParam document>}, or for a multi-leg task {"m_param": {"m_params": [<leg
        // document>, ...]}}; flags such as "m_isChangeOrderPrice" and "m_isChangeCount" sit beside "m_param".
        (54101, bson::BSONObj, m_params, "taskParams", {})
        (54102, boost::shared_ptr<CTaskInfo>, m_taskInfo, "taskInfo", {})
        (54103, bool, m_bParamList, "paramList", false)  // the parameters are a list
        (54104, CRecordVector, m_vecOrderInfos, "orderInfos", {})  // the order requests of the task
        (54105, int, m_nTaskSeq, "taskSeq", 0)
        (54106, CRecordVector, m_vecRecords, "records", {})
        (54107, bson::BSONObj, m_extParams, "extParams", {})
        (54108, int, m_nStatus, "status", 0))  // ETaskStatus

public:
    // Command id and task id of the task info, and the task sequence.
    std::string getKey() const override;
};

}  // namespace qnservice
