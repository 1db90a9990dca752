#pragma once
// Risk-control records that only an account's configuration holds: the price limits of option orders with their
// greek ranges, and the price and position monitors of securities accounts.

#include <map>
#include <string>
#include <vector>

#include "records/RCConfigRecords.h"
#include "records/RecordIds.h"
#include "records/RiskControlRecords.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One greek of an option order and the range its value must stay in.
class COptionGreekRange : public IData {
    VARNEL_RECORD(COptionGreekRange, RECORD_RC_OPTION_GREEK_RANGE,
        (3362101, std::string, m_strName, "name", {})
        (3362102, CValueRange, m_range, "range", {}))
};

// A price limit of futures-option or stock-option orders; the greek ranges count only with the greek switch on.
class COptionPriceLimitRule : public IData {
    VARNEL_RECORD(COptionPriceLimitRule, RECORD_RC_OPTION_PRICE_LIMIT_RULE,
        (3362001, int, m_nRuleId, "ruleId", 0)
        (3362002, std::string, m_strRuleName, "ruleName", {})
        (3362003, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3362004, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3362005, bool, m_bGreekLimit, "greekLimit", false)
        (3362006, bool, m_bOnlyWarn, "onlyWarn", false)
        (3362007, std::vector<COptionGreekRange>, m_vecGreekRanges, "greekRanges", {}))
};

// Stop-loss thresholds of one security; the drops are ratios (0.1 is 10 %).
class CPriceMonitorStock : public IData {
    VARNEL_RECORD(CPriceMonitorStock, RECORD_RC_PRICE_MONITOR_STOCK,
        (3362301, std::string, m_strMarket, "market", {})
        (3362302, std::string, m_strCode, "code", {})
        (3362303, std::string, m_strName, "name", {})
        (3362304, double, m_dCostDropStop, "costDropStop", 0.0)
        (3362305, double, m_dDayDropStop, "dayDropStop", 0.0))
};

typedef std::map<std::string, CPriceMonitorStock> CPriceMonitorStockByKey;
typedef std::map<int, CPriceMonitorStock> CPriceMonitorStockByNumber;

// The price monitor of an account: the securities it watches, keyed by text or numbered, and its warnings. The
// keys are the host's own (texts, such as "SH600000", or numbers): the texts name each security by its own
// m_strMarket and m_strCode, the numbered ones by m_strName.
class CPriceMonitorConfig : public IData {
    VARNEL_RECORD(CPriceMonitorConfig, RECORD_RC_PRICE_MONITOR_CONFIG,
        (3362201, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3362202, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3362203, int, m_nExtraValue, "extraValue", 0)
        (3362204, CPriceMonitorStockByKey, m_mapStocks, "stocks", {})
        (3362205, bool, m_bCostDropEnable, "costDropEnable", false)
        (3362206, bool, m_bCostDropWarn, "costDropWarn", false)
        (3362207, double, m_dCostDropWarnMultiple, "costDropWarnMultiple", 0.0)
        (3362208, bool, m_bDayDropWarn, "dayDropWarn", false)
        (3362209, double, m_dDayDropWarnMultiple, "dayDropWarnMultiple", 0.0)
        (3362210, CPriceMonitorStockByNumber, m_mapNumberedStocks, "numberedStocks", {}))
};

// The position limits of one security or category.
class CPositionMonitorItem : public IData {
    VARNEL_RECORD(CPositionMonitorItem, RECORD_RC_POSITION_MONITOR_ITEM,
        (3362501, int, m_nVolumeLimit, "volumeLimit", 0)
        (3362502, int, m_nLockLimit, "lockLimit", 0))
};

typedef std::map<std::string, CPositionMonitorItem> CPositionMonitorItemByKey;

// An account's position monitor (broker types 2 and 3; category 20 "仓位监控", rule id -1). Its text, per item in key
// order and with nothing between items: "[<key> 量 <limit type> <m_nVolumeLimit>]  [<key> 锁 <limit type>
// <m_nLockLimit>]", the limit type by its name registered under "qnservice::EKPRcLimitTypeEx", else its number:
// "[SH.600000 量 0 100]  [SH.600000 锁 0 50][SZ.000001 量 0 200]  [SZ.000001 锁 0 80]". No item, no rule.
class CPositionMonitorConfig : public IData {
    VARNEL_RECORD(CPositionMonitorConfig, RECORD_RC_POSITION_MONITOR_CONFIG,
        (3362401, CTimeRangeLimit, m_timeRange, "timeRange", {})
        (3362402, CTriggerCondition, m_triggerCondition, "triggerCondition", {})
        (3362403, int, m_nExtraValue, "extraValue", 0)
        (3362404, int, m_nLimitType, "limitType", 0)  // EKPRcLimitTypeEx
        (3362405, CPositionMonitorItemByKey, m_mapItems, "items", {}))
};

}  // namespace qnservice
