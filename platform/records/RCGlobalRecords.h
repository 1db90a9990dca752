#pragma once
// The risk-control configurations of the global, product, product-group and account-group scopes. Kept apart
// from the rule records because they hold the rule settings of every family.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/RCConfigRecords.h"
#include "records/RCLimitRecords.h"
#include "records/RCRuleRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

typedef std::vector<boost::shared_ptr<IData>> CRCRecordList;

// Rules the global configuration sets for one product: the records are of mixed classes, the rule type says
// which of them count: 200, 202, 203, 204, 210, 213, 217, 221, 225 and 229 the CAssetsRC records, 309 the
// CTradePriceVolumnLimitInfo records; any other type is not described (RCConfigDataHelper::genRCTypeFromGlobalRC).
class CGlobalProductRC : public IData {
    VARNEL_RECORD(CGlobalProductRC, RECORD_RC_GLOBAL_PRODUCT_RULE,
        (3350001, int, m_nObjectId, "objectId", 0)
        (3350002, int, m_nRuleType, "ruleType", 0)
        (3350003, CRCRecordList, m_vecRecords, "records", {}))
};

// The settings of the whole system. Inter-bank lists: resale flags bit 0, puts (resale) are not limited. The
// list flags of the markets are kept as configured; no text reads them.
class CGlobalRCConfig : public IData {
    VARNEL_RECORD(CGlobalRCConfig, RECORD_RC_GLOBAL_CONFIG,
        (3323201, CStkRestrictCategory, m_ibankCategories, "ibankCategories", {})
        (3323202, CStkRestrictList, m_ibankList, "ibankList", {})
        (3323203, CStkRestrictList, m_ibankSecondList, "ibankSecondList", {})
        (3323204, CStkRestrictList, m_ibankThirdList, "ibankThirdList", {})
        (3323205, bool, m_bIBankNoSellLimit, "ibankNoSellLimit", false)
        (3323206, int, m_nIBankResaleFlags, "ibankResaleFlags", 0)
        (3323207, int, m_nIBankListFlag, "ibankListFlag", 0)
        // 期货
        (3323208, CStkRestrictCategory, m_ftCategories, "ftCategories", {})
        (3323209, CStkRestrictList, m_ftList, "ftList", {})
        (3323210, bool, m_bFtNoSellLimit, "ftNoSellLimit", false)
        (3323211, int, m_nFtListFlag, "ftListFlag", 0)
        // 证券
        (3323212, CStkRestrictCategory, m_stkCategories, "stkCategories", {})
        (3323213, CStkRestrictList, m_stkList, "stkList", {})
        (3323214, bool, m_bStkNoSellLimit, "stkNoSellLimit", false)
        (3323215, int, m_nStkListFlag, "stkListFlag", 0)
        // 北证/股转
        (3323216, CStkRestrictCategory, m_neeqCategories, "neeqCategories", {})
        (3323217, CStkRestrictList, m_neeqList, "neeqList", {})
        (3323218, bool, m_bNeeqNoSellLimit, "neeqNoSellLimit", false)
        (3323219, int, m_nNeeqListFlag, "neeqListFlag", 0)
        // 沪港通
        (3323220, CStkRestrictCategory, m_shHkCategories, "shHkCategories", {})
        (3323221, CStkRestrictList, m_shHkList, "shHkList", {})
        (3323222, bool, m_bShHkNoSellLimit, "shHkNoSellLimit", false)
        (3323223, int, m_nShHkListFlag, "shHkListFlag", 0)
        // 深港通
        (3323224, CStkRestrictCategory, m_szHkCategories, "szHkCategories", {})
        (3323225, CStkRestrictList, m_szHkList, "szHkList", {})
        (3323226, bool, m_bSzHkNoSellLimit, "szHkNoSellLimit", false)
        (3323227, int, m_nSzHkListFlag, "szHkListFlag", 0)
        // 期货期权
        (3323228, CStkRestrictCategory, m_ftOptionCategories, "ftOptionCategories", {})
        (3323229, CStkRestrictList, m_ftOptionList, "ftOptionList", {})
        (3323230, bool, m_bFtOptionNoSellLimit, "ftOptionNoSellLimit", false)
        (3323231, int, m_nFtOptionListFlag, "ftOptionListFlag", 0)
        // 股票期权
        (3323232, CStkRestrictCategory, m_stkOptionCategories, "stkOptionCategories", {})
        (3323233, CStkRestrictList, m_stkOptionList, "stkOptionList", {})
        (3323234, bool, m_bStkOptionNoSellLimit, "stkOptionNoSellLimit", false)
        (3323235, int, m_nStkOptionListFlag, "stkOptionListFlag", 0)
        // 外盘期货
        (3323236, CStkRestrictCategory, m_outerFtCategories, "outerFtCategories", {})
        (3323237, CStkRestrictList, m_outerFtList, "outerFtList", {})
        (3323238, bool, m_bOuterFtNoSellLimit, "outerFtNoSellLimit", false)
        (3323239, int, m_nOuterFtListFlag, "outerFtListFlag", 0)
        // 场外
        (3323240, CStkRestrictCategory, m_otcCategories, "otcCategories", {})
        (3323241, CStkRestrictList, m_otcList, "otcList", {})
        (3323242, bool, m_bOtcNoSellLimit, "otcNoSellLimit", false)
        (3323243, int, m_nOtcListFlag, "otcListFlag", 0)
        // 银行
        (3323244, CStkRestrictCategory, m_bankCategories, "bankCategories", {})
        (3323245, CStkRestrictList, m_bankList, "bankList", {})
        (3323246, bool, m_bBankNoSellLimit, "bankNoSellLimit", false)
        (3323247, int, m_nBankListFlag, "bankListFlag", 0)
        // 网下申购
        (3323248, CStkRestrictCategory, m_offlineIpoCategories, "offlineIpoCategories", {})
        (3323249, CStkRestrictList, m_offlineIpoList, "offlineIpoList", {})
        (3323250, bool, m_bOfflineIpoNoSellLimit, "offlineIpoNoSellLimit", false)
        (3323251, int, m_nOfflineIpoListFlag, "offlineIpoListFlag", 0)
        // Wash-trade settings of the first eight markets.
        (3323252, CRatTradingConfig, m_ftRatConfig, "ftRatConfig", {})
        (3323253, CRatTradingConfig, m_stkRatConfig, "stkRatConfig", {})
        (3323254, CRatTradingConfig, m_neeqRatConfig, "neeqRatConfig", {})
        (3323255, CRatTradingConfig, m_shHkRatConfig, "shHkRatConfig", {})
        (3323256, CRatTradingConfig, m_szHkRatConfig, "szHkRatConfig", {})
        (3323257, CRatTradingConfig, m_ftOptionRatConfig, "ftOptionRatConfig", {})
        (3323258, CRatTradingConfig, m_stkOptionRatConfig, "stkOptionRatConfig", {})
        (3323259, CRatTradingConfig, m_outerFtRatConfig, "outerFtRatConfig", {})
        // Global limits and the rules set for single products.
        (3323260, std::vector<COrderPriceLimitRule>, m_vecOrderPriceLimits, "orderPriceLimits", {})
        (3323261, std::vector<CAssetsRC>, m_vecAssetsRules, "assetsRules", {})
        (3323262, std::vector<CTradePriceVolumnLimitInfo>, m_vecPriceVolumeLimits, "priceVolumeLimits", {})
        (3323263, std::vector<CGlobalProductRC>, m_vecProductRules, "productRules", {})
        // Order-count compliance per broker type, with the extra value its descriptor carries. Its text shows the
        // daily maximum only; m_bOnlyWarn and the daily cancel limit are kept but not described.
        (3323264, CStkNumericCompliance, m_ftNumericCompliance, "ftNumericCompliance", {})
        (3323265, int, m_nFtComplianceExtra, "ftComplianceExtra", 0)
        (3323266, CStkNumericCompliance, m_stkNumericCompliance, "stkNumericCompliance", {})
        (3323267, int, m_nStkComplianceExtra, "stkComplianceExtra", 0)
        (3323268, CStkNumericCompliance, m_neeqNumericCompliance, "neeqNumericCompliance", {})
        (3323269, int, m_nNeeqComplianceExtra, "neeqComplianceExtra", 0)
        (3323270, CStkNumericCompliance, m_shHkNumericCompliance, "shHkNumericCompliance", {})
        (3323271, int, m_nShHkComplianceExtra, "shHkComplianceExtra", 0)
        (3323272, CStkNumericCompliance, m_szHkNumericCompliance, "szHkNumericCompliance", {})
        (3323273, int, m_nSzHkComplianceExtra, "szHkComplianceExtra", 0)
        (3323274, CStkNumericCompliance, m_stkOptionNumericCompliance, "stkOptionNumericCompliance", {})
        (3323275, int, m_nStkOptionComplianceExtra, "stkOptionComplianceExtra", 0)
        (3323276, CStkNumericCompliance, m_ftOptionNumericCompliance, "ftOptionNumericCompliance", {})
        (3323277, int, m_nFtOptionComplianceExtra, "ftOptionComplianceExtra", 0)
        (3323278, CStkNumericCompliance, m_outerFtNumericCompliance, "outerFtNumericCompliance", {})
        (3323279, int, m_nOuterFtComplianceExtra, "outerFtComplianceExtra", 0)
        (3323280, CStkNumericCompliance, m_outerStkNumericCompliance, "outerStkNumericCompliance", {})
        (3323281, int, m_nOuterStkComplianceExtra, "outerStkComplianceExtra", 0))};

// The settings of one product. The extra value of the trade limits is shared by all of them; the custom name
// names the product's portfolio.
class CProductRCConfig : public IData {
    VARNEL_RECORD(CProductRCConfig, RECORD_RC_PRODUCT_CONFIG,
        (3323301, int, m_nProductId, "productId", 0)
        (3323302, std::string, m_strCustomName, "customName", {})
        (3323303, std::vector<CAssetsRC>, m_vecAssetsRules, "assetsRules", {})
        (3323304, std::vector<COperationRC>, m_vecTradeLimits, "tradeLimits", {})
        (3323305, int, m_nTradeLimitExtra, "tradeLimitExtra", 0)
        (3323306, std::vector<COrderPriceLimitRule>, m_vecOrderPriceLimits, "orderPriceLimits", {})
        (3323307, CStopLossRC, m_stopLoss, "stopLoss", {})
        (3323308, CStopLossRC, m_lossStopLoss, "lossStopLoss", {})
        (3323309, CStopLossRC, m_retraceStopLoss, "retraceStopLoss", {})
        (3323310, CStopLossRC, m_historyRetraceStopLoss, "historyRetraceStopLoss", {})
        (3323311, CStopLossRC, m_quarterStopLoss, "quarterStopLoss", {})
        (3323312, std::vector<CTradeParamsRC>, m_vecTradeParams, "tradeParams", {})
        (3323313, std::vector<CInvestLimit>, m_vecInvestLimits, "investLimits", {})
        (3323314, std::vector<CTradePriceVolumnLimitInfo>, m_vecPriceVolumeLimits, "priceVolumeLimits", {})
        (3323315, std::vector<CStopLossRC>, m_vecStopLossSet, "stopLossSet", {})
        (3323316, std::vector<CFutureExpireDays>, m_vecExpireDays, "expireDays", {})
        (3323317, std::vector<CRatProofSetting>, m_vecRatProofSettings, "ratProofSettings", {}))
};

class CProductGroupRCConfig : public IData {
    VARNEL_RECORD(CProductGroupRCConfig, RECORD_RC_PRODUCT_GROUP_CONFIG,
        (3323401, int, m_nGroupId, "groupId", 0)
        (3323402, std::vector<CAssetsRC>, m_vecAssetsRules, "assetsRules", {})
        (3323403, std::vector<COperationRC>, m_vecTradeLimits, "tradeLimits", {})
        (3323404, int, m_nTradeLimitExtra, "tradeLimitExtra", 0)
        (3323405, std::vector<COrderPriceLimitRule>, m_vecOrderPriceLimits, "orderPriceLimits", {})
        (3323406, CStopLossRC, m_stopLoss, "stopLoss", {})
        (3323407, CStopLossRC, m_lossStopLoss, "lossStopLoss", {})
        (3323408, CStopLossRC, m_quarterStopLoss, "quarterStopLoss", {}))
};

// An account group's rules (scope 1), by group id only: no member list; which accounts form the group is the
// host's. There is no asset-unit scope: a rule over several accounts goes on an account group.
class CAccountGroupRCConfig : public IData {
    VARNEL_RECORD(CAccountGroupRCConfig, RECORD_RC_ACCOUNT_GROUP_CONFIG,
        (3323501, int, m_nGroupId, "groupId", 0)
        (3323502, std::vector<CAssetsRC>, m_vecAssetsRules, "assetsRules", {})
        (3323503, CRatProofSetting, m_ratProofSetting, "ratProofSetting", {}))
};

}  // namespace qnservice
