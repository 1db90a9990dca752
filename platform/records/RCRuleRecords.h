#pragma once
// Risk-control rule settings: net-value stop loss, remaining-days limits, cancel-ratio and order-count limits,
// and the wash-trade (reverse order and knock) settings, as the risk server configures them.

#include <string>
#include <vector>

#include "records/RCConfigRecords.h"
#include "records/RecordIds.h"
#include "records/RiskControlRecords.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// ---- Stop-loss rules ----------------------------------------------------------------------------------------

// One stop-loss threshold. The kind (1 unit net value, 2 its fall, 3 intraday retrace, 4 retrace from the
// historical high, 6 quarterly net value) of a setting in a list (m_vecStopLossSet) is read from its first level,
// as the descriptor's rule id and name; a product's or product group's single member (m_stopLoss, m_lossStopLoss,
// ..., m_quarterStopLoss) has the member's kind whatever its levels say. No field says whether a level warns or
// stops; the texts show the alarm interval and the delay.
class CStopLossLevel : public IData {
    VARNEL_RECORD(CStopLossLevel, RECORD_RC_STOP_LOSS_LEVEL,
        (3340001, CValueRange, m_valueRange, "valueRange", {})
        (3340002, int, m_nAlarmInterval, "alarmInterval", 0)  // seconds; 0 or less: no alarm
        (3340003, int, m_nDelaySeconds, "delaySeconds", 0)
        (3340004, int, m_nDelayDays, "delayDays", 0)  // 0 or less: no delay
        (3340005, std::vector<int>, m_vecCategoryIds, "categoryIds", {})
        (3340006, bool, m_bShowCategories, "showCategories", false)
        (3340007, int, m_nStopLossType, "stopLossType", 0))
};

class CStopLossRC : public IData {
    VARNEL_RECORD(CStopLossRC, RECORD_RC_STOP_LOSS_SETTING,
        (3340101, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3340102, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3340103, std::vector<CStopLossLevel>, m_vecLevels, "levels", {})
        (3340104, bool, m_bNoBuyAfterStopLoss, "noBuyAfterStopLoss", false))
};

// ---- Trading-limit rules ------------------------------------------------------------------------------------

class CFutureExpireDaysLevel : public IData {
    VARNEL_RECORD(CFutureExpireDaysLevel, RECORD_RC_FUTURE_EXPIRE_DAYS_LEVEL,
        (3340201, CValueRange, m_range, "range", {}))
};

// A remaining-days limit; the category names, when given, are shown instead of the names of the ids.
class CFutureExpireDays : public IData {
    VARNEL_RECORD(CFutureExpireDays, RECORD_RC_FUTURE_EXPIRE_DAYS,
        (3340301, std::vector<int>, m_vecCategoryIds, "categoryIds", {})
        (3340302, int, m_nConditionFieldId, "conditionFieldId", 0)  // EKpCategoryConditionFieldID; 0 or less: none
        (3340303, std::string, m_strRuleName, "ruleName", {})
        (3340304, std::vector<CFutureExpireDaysLevel>, m_vecLevels, "levels", {})
        (3340305, bool, m_bIgnoreClosing, "ignoreClosing", false)
        (3340306, int, m_nRuleId, "ruleId", 0)
        (3340307, std::vector<std::string>, m_vecCategoryNames, "categoryNames", {}))
};

// Cancel-ratio or invalid-order-ratio limit. Ratio kind: 0 cancel ratio at or above, 1 invalid-order ratio at
// or above, 2 invalid-order ratio at or below. Levels run parallel to the thresholds: 0 warns, others forbid.
// The rule catalogue's text shows only the first threshold (as a whole percentage) with the first level; the
// further thresholds appear neither in its description nor in its details.
class CReportCancelLimit : public IData {
    VARNEL_RECORD(CReportCancelLimit, RECORD_RC_REPORT_CANCEL_LIMIT,
        (3340401, int, m_nRatioKind, "ratioKind", 0)
        (3340402, std::string, m_strRuleName, "ruleName", {})
        (3340403, std::vector<double>, m_vecThresholds, "thresholds", {})
        (3340404, std::vector<int>, m_vecLevels, "levels", {})
        (3340405, int, m_nStatisticsScope, "statisticsScope", 0)  // 1: per security
        (3340406, int, m_nRuleId, "ruleId", 0)
        (3340407, int, m_nMinOrderCount, "minOrderCount", 0))
};

// Order or cancel count limit. Count kind: 0 orders, 1 cancels, 2 both. Levels run parallel to the values
// (0 warns, any other forbids). The record names no period: an account's daily per-security order limit is
// CFtConfigAccount::m_numericCompliance.m_nStockMax (CStkNumericCompliance).
class COrderTimesLimit : public IData {
    VARNEL_RECORD(COrderTimesLimit, RECORD_RC_ORDER_TIMES_LIMIT,
        (3340501, int, m_nCountKind, "countKind", 0)
        (3340502, std::string, m_strRuleName, "ruleName", {})
        (3340503, std::vector<int>, m_vecControlValues, "controlValues", {})
        (3340504, std::vector<int>, m_vecLevels, "levels", {})
        (3340505, int, m_nStatisticsScope, "statisticsScope", 0)  // 1 per security, 0 summed
        (3340506, int, m_nRuleId, "ruleId", 0))
};

// ---- Wash-trade and knock rules -----------------------------------------------------------------------------

// Global wash-trade settings of one market. The descriptions name a check when its switch stands against it:
// the reverse check when m_bNoReverseCheck is off, the knock ban when m_bAllowKnock is off, warning only when
// m_bReverseForbid is off; skipping cancelled orders when m_bSkipCancelled is on.
class CRatTradingConfig : public IData {
    VARNEL_RECORD(CRatTradingConfig, RECORD_RC_RAT_TRADING_CONFIG,
        (3340601, bool, m_bNoReverseCheck, "noReverseCheck", false)
        (3340602, bool, m_bAllowKnock, "allowKnock", false)
        (3340603, bool, m_bSkipCancelled, "skipCancelled", false)
        (3340604, bool, m_bReverseForbid, "reverseForbid", false))
};

// Wash-trade proof setting of an account group, a product or a rule template. A non-empty knock list makes it
// a knock rule, otherwise a reverse rule. Listed (account, product, template) a setting always reads as a rule,
// "预警 " with m_bWarnOnly else "禁止 ": m_bCheckReverse and m_bForbidKnock count only for an account group, and
// m_vecKnockList only for a listed setting (an account group's text never shows it).
class CRatProofSetting : public IData {
    VARNEL_RECORD(CRatProofSetting, RECORD_RC_RAT_PROOF_SETTING,
        (3340701, bool, m_bForbidKnock, "forbidKnock", false)
        (3340702, bool, m_bCheckReverse, "checkReverse", false)
        (3340703, std::vector<int>, m_vecKnockExemptCategories, "knockExemptCategories", {})
        (3340704, std::vector<int>, m_vecReverseExemptCategories, "reverseExemptCategories", {})
        (3340705, bool, m_bSkipCancelled, "skipCancelled", false)
        (3340706, bool, m_bWarnOnly, "warnOnly", false)
        (3340707, bool, m_bIntraday, "intraday", false)  // off: pending orders
        (3340708, std::vector<int>, m_vecKnockList, "knockList", {})
        (3340709, int, m_nRuleId, "ruleId", 0))
};

}  // namespace qnservice
