#pragma once
// Risk-control limit records: price limits of orders, operation-typed trade limits, asset-ratio formulas,
// non-standard assets, compliance settings, price-volume limits and money limits, as the risk server configures
// them. Ratios are fractions (0.1 is 10 %), amounts in yuan unless a field says otherwise.

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/RCConfigRecords.h"
#include "records/RecordIds.h"
#include "records/RiskControlRecords.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// ---- Order-limit rules --------------------------------------------------------------------------------------

// Price bounds of one stock; the operator codes are those of CValueRange (2 ">=", 3 "<=").
class CSingleStockPriceLimit : public IData {
    VARNEL_RECORD(CSingleStockPriceLimit, RECORD_RC_SINGLE_STOCK_PRICE_LIMIT,
        (3326101, std::string, m_strStock, "stock", {})
        (3326102, double, m_dLower, "lower", 0.0)
        (3326103, int, m_nLowerOperator, "lowerOperator", -1)
        (3326104, double, m_dUpper, "upper", 0.0)
        (3326105, int, m_nUpperOperator, "upperOperator", -1))
};

// A price-limit rule. Each item has its switch; the per-order volume and amount limits carry four flags each:
// limit buying, limit selling, block trades exempt, fixed-income cash-bond trades exempt. No market field: a rule
// covers every market of its configuration. With every switch off its descriptor still comes, with an empty text.
class COrderPriceLimitRule : public IData {
    VARNEL_RECORD(COrderPriceLimitRule, RECORD_RC_ORDER_PRICE_LIMIT_RULE,
        (3326001, int, m_nRuleId, "ruleId", 0)
        (3326002, std::string, m_strRuleName, "ruleName", {})
        (3326003, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3326004, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3326005, bool, m_bNoMarketPrice, "noMarketPrice", false)
        (3326006, bool, m_bNoLimitUpPrice, "noLimitUpPrice", false)
        (3326007, bool, m_bNoLimitDownPrice, "noLimitDownPrice", false)
        (3326008, bool, m_bDailyAverageBuy, "dailyAverageBuy", false)
        (3326009, bool, m_bDailyAverageSell, "dailyAverageSell", false)
        (3326010, bool, m_bCurrentDeviation, "currentDeviation", false)
        (3326011, double, m_dCurrentDeviation, "currentDeviationRatio", 0.0)
        (3326012, bool, m_bCurrentDeviationActiveOnly, "currentDeviationActiveOnly", false)
        (3326013, bool, m_bPreCloseDeviation, "preCloseDeviation", false)
        (3326014, double, m_dPreCloseDeviation, "preCloseDeviationRatio", 0.0)
        (3326015, bool, m_bPreCloseDeviationActiveOnly, "preCloseDeviationActiveOnly", false)
        (3326016, bool, m_bMaxVolume, "maxVolume", false)
        (3326017, int, m_nMaxVolume, "maxVolumeValue", 0)
        (3326018, bool, m_bMaxVolumeBuy, "maxVolumeBuy", false)
        (3326019, bool, m_bMaxVolumeSell, "maxVolumeSell", false)
        (3326020, bool, m_bMaxVolumeNoBlock, "maxVolumeNoBlock", false)
        (3326021, bool, m_bMaxVolumeNoFixedIncome, "maxVolumeNoFixedIncome", false)
        (3326022, bool, m_bMaxAmount, "maxAmount", false)
        (3326023, double, m_dMaxAmount, "maxAmountValue", 0.0)
        (3326024, bool, m_bMaxAmountBuy, "maxAmountBuy", false)
        (3326025, bool, m_bMaxAmountSell, "maxAmountSell", false)
        (3326026, bool, m_bMaxAmountNoBlock, "maxAmountNoBlock", false)
        (3326027, bool, m_bMaxAmountNoFixedIncome, "maxAmountNoFixedIncome", false)
        (3326028, bool, m_bSingleStockLimit, "singleStockLimit", false)
        (3326029, std::vector<CSingleStockPriceLimit>, m_vecSingleStockLimits, "singleStockLimits", {})
        // Deviations from the previous day's valuation: China bond, China securities, clearing house.
        (3326030, bool, m_bCbFullDeviation, "cbFullDeviation", false)
        (3326031, double, m_dCbFullDeviation, "cbFullDeviationRatio", 0.0)
        (3326032, bool, m_bCbNetDeviation, "cbNetDeviation", false)
        (3326033, double, m_dCbNetDeviation, "cbNetDeviationRatio", 0.0)
        (3326034, bool, m_bCsFullDeviation, "csFullDeviation", false)
        (3326035, double, m_dCsFullDeviation, "csFullDeviationRatio", 0.0)
        (3326036, bool, m_bCsNetDeviation, "csNetDeviation", false)
        (3326037, double, m_dCsNetDeviation, "csNetDeviationRatio", 0.0)
        (3326038, bool, m_bShchFullDeviation, "shchFullDeviation", false)
        (3326039, double, m_dShchFullDeviation, "shchFullDeviationRatio", 0.0)
        (3326040, bool, m_bShchNetDeviation, "shchNetDeviation", false)
        (3326041, double, m_dShchNetDeviation, "shchNetDeviationRatio", 0.0)
        (3326042, bool, m_bIBankRateFloor, "ibankRateFloor", false)
        (3326043, bool, m_bOnlyWarn, "onlyWarn", false)
        (3326044, bool, m_bOrderPrice, "orderPrice", false)
        (3326045, int, m_nOrderPriceOperator, "orderPriceOperator", 0)  // 0 >, 1 <, 2 >=, 3 <=
        (3326046, double, m_dOrderPrice, "orderPriceValue", 0.0)
        (3326047, bool, m_bOrderPriceBuy, "orderPriceBuy", false)
        (3326048, bool, m_bOrderPriceSell, "orderPriceSell", false))
};

// Operations allowed on a market for some stock categories. The negations run parallel to the category ids
// (not 0: outside that category); extra mask k exists only when the list is longer than k.
class COperationTypedStockRC : public IData {
    VARNEL_RECORD(COperationTypedStockRC, RECORD_RC_OPERATION_TYPED_STOCK,
        (3326201, int, m_nMarket, "market", 0)
        (3326202, std::vector<int>, m_vecCategoryIds, "categoryIds", {})
        (3326203, std::vector<int>, m_vecCategoryNegations, "categoryNegations", {})
        (3326204, int, m_nOperationMask, "operationMask", 0)
        (3326205, std::vector<int>, m_vecExtraMasks, "extraMasks", {}))
};

// A trade limit: when it applies and what it allows per market. Its name is hashed into the rule id.
class COperationRC : public IData {
    VARNEL_RECORD(COperationRC, RECORD_RC_OPERATION,
        (3323701, std::string, m_strName, "name", {})
        (3323702, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3323703, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3323704, std::vector<COperationTypedStockRC>, m_vecOperations, "operations", {}))
};

// ---- Asset-ratio and non-standard-asset rules ---------------------------------------------------------------

// Field ids (m_nFieldId, "EKPRcFieldID") are the host's risk-control configuration's own numbers: no header
// defines them. The rule texts name an id by the display text registered for it under the enum name
// "qnservice::EKPRcFieldID" with TypeManager::registerEnumItem (tessor/TypeManager.h), the decimal number without
// one. Only 17001 (a custom field, named by customFieldName) and, on a price-volume limit's first level, 19400
// (a price restriction) mean something to the library.
//
// One term of a ratio's numerator. Scope kind: 0 all, 1 single, 2 single variety, 3 single issuer, 4 single
// industry, 5 and 6 single bank with and without custody qualification. Hedge flags are the characters '1'
// speculation, '2' arbitrage, '3' hedging.
class CAssetsIndexItem : public IData {
    VARNEL_RECORD(CAssetsIndexItem, RECORD_RC_ASSETS_INDEX_ITEM,
        (3326301, int, m_nCategoryId, "categoryId", 0)
        (3326302, int, m_nFieldId, "fieldId", 0)  // EKPRcFieldID, see the note below; 17001 is the custom field
        (3326303, std::string, m_strCustomFieldName, "customFieldName", {})
        (3326304, int, m_nScopeKind, "scopeKind", 0)
        (3326305, double, m_dCoefficient, "coefficient", 0.0)
        (3326306, int, m_nGroup, "group", 0)
        (3326307, std::vector<int>, m_vecHedgeFlags, "hedgeFlags", {})
        (3326308, int, m_nFrozenIndexDirection, "frozenIndexDirection", 0))  // EKPRcFrozenIndexDirection
};

// One threshold of a ratio, with an optional condition over a field.
class CAssetsLevel : public IData {
    VARNEL_RECORD(CAssetsLevel, RECORD_RC_ASSETS_LEVEL,
        (3326401, int, m_nFieldId, "fieldId", 0)
        (3326402, bool, m_bCondition, "condition", false)
        (3326403, CValueRange, m_conditionRange, "conditionRange", {})
        (3326404, CValueRange, m_ratioRange, "ratioRange", {}))
};

// One base entry of a ratio.
class CAssetsWeightInfo : public IData {
    VARNEL_RECORD(CAssetsWeightInfo, RECORD_RC_ASSETS_WEIGHT_INFO,
        (3326501, bool, m_bEnable, "enable", false)
        (3326502, std::string, m_strText, "text", {}))
};

class CAssetsRC : public IData {
    VARNEL_RECORD(CAssetsRC, RECORD_RC_ASSETS_RULE,
        (3326601, int, m_nRuleId, "ruleId", 0)
        (3326602, std::string, m_strRuleName, "ruleName", {})
        (3326603, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3326604, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3326605, int, m_nExtraValue, "extraValue", 0)
        (3326606, std::vector<CAssetsIndexItem>, m_vecIndexItems, "indexItems", {})
        (3326607, std::vector<CAssetsWeightInfo>, m_vecWeights, "weights", {})
        (3326608, std::vector<CAssetsLevel>, m_vecLevels, "levels", {})
        (3326609, bool, m_bWarnMultiple, "warnMultiple", false)
        (3326610, double, m_dWarnMultiple, "warnMultipleValue", 0.0)
        (3326611, bool, m_bRebalance, "rebalance", false)
        (3326612, bool, m_bAllowAdding, "allowAdding", false)
        (3326613, bool, m_bOnlyWarn, "onlyWarn", false))
};

class CNonStandAssetsRC : public IData {
    VARNEL_RECORD(CNonStandAssetsRC, RECORD_RC_NON_STAND_ASSETS,
        (3326701, bool, m_bUnlistedEquity, "unlistedEquity", false)
        (3326702, bool, m_bNonStandardDebt, "nonStandardDebt", false))
};

// ---- Compliance rules ---------------------------------------------------------------------------------------

// Daily order-count limits, bare counts: the day's orders in all (m_nDailyMax), the day's orders in one security
// (m_nStockMax: the daily per-instrument limit), the day's cancels (m_nDailyCancelMax), each with its switch.
// An account's is CFtConfigAccount::m_numericCompliance; the global configuration holds one per broker type.
class CStkNumericCompliance : public IData {
    VARNEL_RECORD(CStkNumericCompliance, RECORD_RC_STK_NUMERIC_COMPLIANCE,
        (3326801, bool, m_bDailyLimit, "dailyLimit", false)
        (3326802, int, m_nDailyMax, "dailyMax", 0)
        (3326803, bool, m_bStockLimit, "stockLimit", false)
        (3326804, int, m_nStockMax, "stockMax", 0)
        (3326805, bool, m_bOnlyWarn, "onlyWarn", false)
        (3326806, bool, m_bDailyCancelLimit, "dailyCancelLimit", false)
        (3326807, int, m_nDailyCancelMax, "dailyCancelMax", 0))
};

// Futures amount limits; money in units of ten thousand yuan. genRCTypeFromFtAccountRC describes an element only
// when m_vecOrderDirections is not empty (one without directions gives no rule, no line): "期货额度合规-<name>",
// text "<hedge> <each direction> <total mode> <calc mode> <warn>万元报警 <forbid>万元禁止 <count warn>手报警
// <count forbid>手禁止 ", the directions and modes by their names registered under "qnservice::EKPRcOrderDirection",
// "EKPRcTotalMode" and "EKPRcCalcMode" (in decimal without them: " 投机 1 1 1 80.00万元报警 ..."), every level
// written even when 0.
class CFtAmountsCompliance : public IData {
    VARNEL_RECORD(CFtAmountsCompliance, RECORD_RC_FT_AMOUNTS_COMPLIANCE,
        (3326901, double, m_dMoneyWarn, "moneyWarn", 0.0)
        (3326902, double, m_dMoneyForbid, "moneyForbid", 0.0)
        (3326903, int, m_nCountWarn, "countWarn", 0)
        (3326904, int, m_nCountForbid, "countForbid", 0)
        (3326905, std::vector<int>, m_vecOrderDirections, "orderDirections", {})  // EKPRcOrderDirection
        (3326906, int, m_nTotalMode, "totalMode", 0)                              // EKPRcTotalMode
        (3326907, int, m_nCalcMode, "calcMode", 0)                                // EKPRcCalcMode
        (3326908, int, m_nHedgeFlags, "hedgeFlags", 0)                            // EKPRCHedgeFlagType bits
        (3326909, std::string, m_strCode, "code", {})
        (3326910, std::string, m_strSecondCode, "secondCode", {}))
};

// Ratios count as set above 0.00001.
class CStkProductCompliance : public IData {
    VARNEL_RECORD(CStkProductCompliance, RECORD_RC_STK_PRODUCT_COMPLIANCE,
        (3327001, int, m_nMinOrderCount, "minOrderCount", 0)
        (3327002, double, m_dCancelWarn, "cancelWarn", 0.0)
        (3327003, double, m_dCancelForbid, "cancelForbid", 0.0)
        (3327004, double, m_dInvalidWarn, "invalidWarn", 0.0)
        (3327005, double, m_dInvalidForbid, "invalidForbid", 0.0)
        (3327006, double, m_dDealWarn, "dealWarn", 0.0)
        (3327007, bool, m_bOnlyWarn, "onlyWarn", false))
};

typedef std::map<int, bool> CRCFlagSwitches;

// One order-frequency limit. Flags: EOperationType values for stock frequencies, order-source bits for the
// increase frequency.
class CAccountFreqItem : public IData {
    VARNEL_RECORD(CAccountFreqItem, RECORD_RC_ACCOUNT_FREQ_ITEM,
        (3327101, std::string, m_strKey, "key", {})
        (3327102, bool, m_bOn, "on", false)
        (3327103, int, m_nInterval, "interval", 0)  // milliseconds
        (3327104, int, m_nMaxOrders, "maxOrders", 0)
        (3327105, bool, m_bCountCancels, "countCancels", false)
        (3327106, int, m_nCategoryId, "categoryId", 0)
        (3327107, int, m_nScope, "scope", 0)  // EKPAssetsIndexScope
        (3327108, CRCFlagSwitches, m_mapFlags, "flags", {}))
};

class CAccountFreqCompliance : public IData {
    VARNEL_RECORD(CAccountFreqCompliance, RECORD_RC_ACCOUNT_FREQ_COMPLIANCE,
        (3327201, std::vector<CAccountFreqItem>, m_vecItems, "items", {}))
};

typedef std::map<std::string, std::vector<std::string>> CRCTextListByKey;

// The futures speculation list.
class CFtAccountCompliance : public IData {
    VARNEL_RECORD(CFtAccountCompliance, RECORD_RC_FT_ACCOUNT_COMPLIANCE,
        (3327301, CRCTextListByKey, m_mapSpeculation, "speculation", {}))
};

// ---- Price-volume and money limit rules ---------------------------------------------------------------------

// One term of a price-volume formula; the scope kinds are those of CAssetsIndexItem 0 to 4.
class CTradePVLimitItem : public IData {
    VARNEL_RECORD(CTradePVLimitItem, RECORD_RC_TRADE_PV_LIMIT_ITEM,
        (3327401, int, m_nFieldId, "fieldId", 0)  // EKPRcFieldID; 17001 is the custom field
        (3327402, int, m_nScopeKind, "scopeKind", 0)
        (3327403, double, m_dCoefficient, "coefficient", 0.0)
        (3327404, std::string, m_strCustomFieldName, "customFieldName", {})
        (3327405, int, m_nFrozenIndexDirection, "frozenIndexDirection", 0))
};

// One threshold of a price-volume limit; field id 19400 on the first level restricts prices instead.
class CTradePVLimitLevel : public IData {
    VARNEL_RECORD(CTradePVLimitLevel, RECORD_RC_TRADE_PV_LIMIT_LEVEL,
        (3327501, int, m_nFieldId, "fieldId", 0)
        (3327502, CValueRange, m_conditionRange, "conditionRange", {})
        (3327503, CValueRange, m_ratioRange, "ratioRange", {}))
};

typedef std::vector<boost::shared_ptr<CTradePVLimitLevel>> CTradePVLimitLevelList;

// A trade price volume limit (the class name is spelt "Volumn"): one rule of the price-volume group, category 36.
// The rule's categories ("categoryIds") are the subject of every term of its text ("<categories>的全部<field>
// ..."): a rule without them gives a text that begins with "的".
class CTradePriceVolumnLimitInfo : public IData {
    VARNEL_RECORD(CTradePriceVolumnLimitInfo, RECORD_RC_TRADE_PV_LIMIT,
        (3327601, int, m_nRuleId, "ruleId", 0)
        (3327602, std::string, m_strRuleName, "ruleName", {})
        (3327603, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3327604, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3327605, int, m_nExtraValue, "extraValue", 0)
        (3327606, std::vector<CTradePVLimitItem>, m_vecIndexItems, "indexItems", {})
        (3327607, std::vector<CAssetsWeightInfo>, m_vecWeights, "weights", {})
        (3327608, CTradePVLimitLevelList, m_vecLevels, "levels", {})
        (3327609, bool, m_bLimitMarketPrice, "limitMarketPrice", false)
        (3327610, bool, m_bLimitUpPrice, "limitUpPrice", false)
        (3327611, bool, m_bLimitDownPrice, "limitDownPrice", false)
        (3327612, std::vector<int>, m_vecCategoryIds, "categoryIds", {}))
};

// Money limits of an account; each part has its switch. Volumes of 2147483647 or -1 are unset. The ...NoBlock and
// ...NoFixedIncome switches exempt block trades (",不限制大宗交易") and fixed-income spot trades
// (",不限制固收现券交易") from their part, shown only while that part's switch is on; warn only is m_bOnlyWarn.
// The text writes every number with two decimals: amounts with "元", ratios (fractions, 0.2 for 20 %) × 100
// with "%", the single-order volumes with their unit.
class CAccountMoneyLimit : public IData {
    VARNEL_RECORD(CAccountMoneyLimit, RECORD_RC_ACCOUNT_MONEY_LIMIT,
        (3327701, int, m_nRuleId, "ruleId", 0)
        (3327702, std::string, m_strRuleName, "ruleName", {})
        // Day's net buy: "日内最大净买入 " amount "元" ("日内最大净买入 500000.00元;").
        (3327703, bool, m_bNetBuy, "netBuy", false)
        (3327704, double, m_dNetBuy, "netBuyValue", 0.0)
        (3327705, bool, m_bNetBuyNoBlock, "netBuyNoBlock", false)  // block trades exempt, not warn only
        (3327706, bool, m_bNetBuyNoFixedIncome, "netBuyNoFixedIncome", false)
        // Day's net buy declared: "日内最大净买入申报 " amount "元".
        (3327707, bool, m_bNetBuyDeclared, "netBuyDeclared", false)
        (3327708, double, m_dNetBuyDeclared, "netBuyDeclaredValue", 0.0)
        (3327709, bool, m_bNetBuyDeclaredNoBlock, "netBuyDeclaredNoBlock", false)
        (3327710, bool, m_bNetBuyDeclaredNoFixedIncome, "netBuyDeclaredNoFixedIncome", false)
        // Day's net sell declared: "日内最大净卖出申报 " amount "元".
        (3327711, bool, m_bNetSellDeclared, "netSellDeclared", false)
        (3327712, double, m_dNetSellDeclared, "netSellDeclaredValue", 0.0)
        (3327713, bool, m_bNetSellDeclaredNoBlock, "netSellDeclaredNoBlock", false)
        (3327714, bool, m_bNetSellDeclaredNoFixedIncome, "netSellDeclaredNoFixedIncome", false)
        // Per-order buy amount, the maximum amount of one buy order (there is no sell counterpart):
        // "单笔指令最大买入申报" amount "元" ("单笔指令最大买入申报500000.00元;"); NoFixedIncome is not offered.
        (3327715, bool, m_bOrderBuy, "orderBuy", false)
        (3327716, double, m_dOrderBuy, "orderBuyValue", 0.0)
        (3327717, bool, m_bOrderBuyNoBlock, "orderBuyNoBlock", false)
        // Per-order buy amount as a share of available funds: "单笔指令买入申报金额最多占可用资金" ratio × 100 "%".
        (3327718, bool, m_bOrderBuyRatio, "orderBuyRatio", false)
        (3327719, double, m_dOrderBuyRatio, "orderBuyRatioValue", 0.0)
        (3327720, bool, m_bOrderBuyRatioNoBlock, "orderBuyRatioNoBlock", false)
        // Single-order volume limit: "单笔指令最大量", then each set volume with two decimals and its unit, then
        // ";": stocks in shares "(股票:股) ", bonds in units "(债券:张) ", funds in units "(基金:份)"
        // ("单笔指令最大量100000.00(股票:股) ;"). Read from m_vecMoneyLimits of broker types 2, 3 and 10.
        (3327721, bool, m_bOrderVolume, "orderVolume", false)
        (3327722, int, m_nStockVolume, "stockVolume", 2147483647)  // shares per order
        (3327723, int, m_nBondVolume, "bondVolume", 2147483647)    // bond units (张) per order
        (3327724, int, m_nFundVolume, "fundVolume", 2147483647)    // fund units (份) per order
        // Day's net buy declared as a share of the product's net value: "日内最大净买入申报最多占产品净值" ratio × 100 "%".
        (3327725, bool, m_bNetValueRatio, "netValueRatio", false)
        (3327726, double, m_dNetValueRatio, "netValueRatioValue", 0.0)
        (3327727, bool, m_bNetValueRatioNoBlock, "netValueRatioNoBlock", false)
        // One stock's day buy amount: "限制单股当日最大买入金额" amount "元;" (no exemptions). It caps each stock
        // alike: no field names a code, so no money limit is of one named stock (600519 alone).
        (3327728, bool, m_bStockBuy, "stockBuy", false)
        (3327729, double, m_dStockBuy, "stockBuyValue", 0.0)
        (3327730, bool, m_bOnlyWarn, "onlyWarn", false))  // warn only: " 只告警不禁止 " at the end
};

// Futures money limits of an account: "单笔指令最大开仓申报" amount "元;" (m_bOrderOpen), "单笔指令开仓申报金额最多占可用资金"
// ratio × 100 "%;" (m_bOrderOpenRatio), "单笔指令最大量" contracts "手;" (m_bMaxContracts, no decimals).
class CFtAccountMoneyLimit : public IData {
    VARNEL_RECORD(CFtAccountMoneyLimit, RECORD_RC_FT_ACCOUNT_MONEY_LIMIT,
        (3327801, bool, m_bOrderOpen, "orderOpen", false)
        (3327802, double, m_dOrderOpen, "orderOpenValue", 0.0)
        (3327803, bool, m_bOrderOpenRatio, "orderOpenRatio", false)
        (3327804, double, m_dOrderOpenRatio, "orderOpenRatioValue", 0.0)
        (3327805, bool, m_bMaxContracts, "maxContracts", false)
        (3327806, int, m_nMaxContracts, "maxContractsValue", 0))
};

}  // namespace qnservice
