// The account sections every or most accounts share: the price and position monitors and the rule lists of the
// account record that the builders describe.
#include "riskcontrol/RCConfigDataHelper.h"

#include "records/SubAccountRecords.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Takes a fraction, not a percentage: 0.05 is scaled to 5 before formatting. The percent sign is
// left to the caller.
std::string percentText(double ratio)
{
    return utils::formatDoubleNumber(ratio * 100, 2);
}

// "[label 成本跌幅止损 5.00% 当日跌幅止损 3.00%] " and the detail line of one watched security.
void describePriceMonitorStock(const CPriceMonitorStock& stock, const std::string& label, CRCTypeKey& key)
{
    // Appends rather than assigns, because the caller runs this once per watched security and all
    // of them share one key's description.
    key.m_strDescription += "[" + label + " 成本跌幅止损 " + percentText(stock.m_dCostDropStop) + "%" +
                            " 当日跌幅止损 " + percentText(stock.m_dDayDropStop) + "%" + "] ";
    // The detail lines name the inter-bank market as the host's tables do.
    const std::string market = stock.m_strMarket == "BANK" ? std::string("INTERBANK") : stock.m_strMarket;
    // The detail line has four comma-separated fields: market joined directly to code, name,
    // cost-drop stop and day-drop stop. A stock of market BANK therefore starts with INTERBANK
    // followed by its code.
    key.m_vecDetails.push_back(market + stock.m_strCode + "," + stock.m_strName + "," +
                               percentText(stock.m_dCostDropStop) + "%," + percentText(stock.m_dDayDropStop) + "%");
}

}  // namespace

// Hands the account's asset rules to the shared builder under the account scope, with the key and
// name carried by the input.
void RCConfigDataHelper::genAccountAssetsRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    genRCTypeFromAssetsRC(input.config.m_vecAssetsRules, out, RC_SCOPE_ACCOUNT, input.objectKey, input.objectName,
                          input.categories);
}

// Builds a single key for the whole monitor: securities first, then the enable text, then the
// warnings. The order of the appends is the order of the displayed text.
void RCConfigDataHelper::genAccountPriceMonitorRule(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const boost::shared_ptr<CPriceMonitorConfig>& monitor = input.config.m_priceMonitor;
    // With no watched security in either map there is no rule, whatever the enable and warning
    // flags say. The null test must stay first, since the map tests dereference the monitor.
    if (!monitor || (monitor->m_mapNumberedStocks.empty() && monitor->m_mapStocks.empty())) return;
    boost::shared_ptr<CRCTypeKey> key =
        newConditionedRCTypeKey(RC_SCOPE_ACCOUNT, RC_STATUS_PRICE_MONITOR, input.objectKey, input.objectName, -1,
                                "价位监控", monitor->m_timeRange, monitor->m_triggerCondition);
    // The monitor's own extra value, 0 included.
    key->m_nExtraValue = monitor->m_nExtraValue;
    // Numbered stocks are labelled by name, those of the second map by market and code. That
    // second label keeps the stored market, so a BANK security reads BANK in the description but
    // INTERBANK in its detail line.
    for (const auto& entry : monitor->m_mapNumberedStocks)
        describePriceMonitorStock(entry.second, entry.second.m_strName, *key);
    for (const auto& entry : monitor->m_mapStocks)
        describePriceMonitorStock(entry.second, entry.second.m_strMarket + entry.second.m_strCode, *key);
    // The one enable switch covers both stops.
    if (monitor->m_bCostDropEnable) key->m_strDescription += " 启用成本跌幅止损 启用当日跌幅止损";
    // The two warnings depend on their own flags, not on the enable switch, so a monitor with its
    // stops disabled can still show them. Each multiple is printed as a plain factor, not scaled
    // to a percentage.
    if (monitor->m_bCostDropWarn)
        key->m_strDescription += " 当实际成本跌幅的 " + utils::formatDoubleNumber(monitor->m_dCostDropWarnMultiple, 2) +
                                 "倍大于成本跌幅止损阈值时,给予警告";
    if (monitor->m_bDayDropWarn)
        key->m_strDescription += " 当实际当日跌幅的 " + utils::formatDoubleNumber(monitor->m_dDayDropWarnMultiple, 2) +
                                 "倍大于当日跌幅止损阈值时,给予警告";
    out.push_back(key);
}

// Follows the price monitor's pattern: one key carries every monitored item in its description,
// and a missing or empty monitor adds nothing.
void RCConfigDataHelper::genAccountPositionMonitorRule(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const boost::shared_ptr<CPositionMonitorConfig>& monitor = input.config.m_positionMonitor;
    if (!monitor || monitor->m_mapItems.empty()) return;
    boost::shared_ptr<CRCTypeKey> key =
        newConditionedRCTypeKey(RC_SCOPE_ACCOUNT, RC_STATUS_POSITION_MONITOR, input.objectKey, input.objectName, -1,
                                "仓位监控", monitor->m_timeRange, monitor->m_triggerCondition);
    // Replaces whatever the key held after construction with the monitor's stored value.
    key->m_nExtraValue = monitor->m_nExtraValue;
    // The limit type belongs to the monitor, not to an item, so its name is looked up once and
    // reused for both limits of every entry.
    const std::string limitType = enumItemName("qnservice::EKPRcLimitTypeEx", monitor->m_nLimitType);
    // Each entry writes two brackets, volume then lock. With a limit type named T, an entry IF
    // with limits 10 and 5 gives "[IF 量 T 10]  [IF 锁 T 5]". Both are written even when a limit is
    // 0.
    for (const auto& entry : monitor->m_mapItems) {
        key->m_strDescription += "[" + entry.first + " 量 " + limitType + " " +
                                 std::to_string(entry.second.m_nVolumeLimit) + "]" + "  [" + entry.first + " 锁 " +
                                 limitType + " " + std::to_string(entry.second.m_nLockLimit) + "]";
    }
    out.push_back(key);
}

// Passes the price and volume limits on unchanged; the shared builder receives out directly and
// does the describing.
void RCConfigDataHelper::genAccountPriceVolumeRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    genRCTypeTradePriceVolumnLimitsRC(input.config.m_vecPriceVolumeLimits, out, RC_SCOPE_ACCOUNT, input.objectKey,
                                      input.objectName, input.categories);
}

// Runs the shared builders over four lists with the same scope, key and name: order times, the two
// cancel lists, then money. All of them write to the same out, so the call order matters for
// display.
void RCConfigDataHelper::genAccountStkLimitLists(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    const CFtConfigAccount& config = input.config;
    genRCTypeTradeNumericCompliancePRC(config.m_vecOrderTimesLimits, out, RC_SCOPE_ACCOUNT, input.objectKey,
                                       input.objectName, input.categories);
    // The second list of cancel limits is shown before the first.
    genRCTypeTradeReportCancelPRC(config.m_vecReportCancelLimitsB, out, RC_SCOPE_ACCOUNT, input.objectKey,
                                  input.objectName, input.categories);
    genRCTypeTradeReportCancelPRC(config.m_vecReportCancelLimits, out, RC_SCOPE_ACCOUNT, input.objectKey,
                                  input.objectName, input.categories);
    genRCTypeTradeMoneyLimitPRC(config.m_vecMoneyLimits, out, RC_SCOPE_ACCOUNT, input.objectKey, input.objectName,
                                input.categories);
}

// The wash-trade settings are held as a list here, and the whole list goes to the shared builder
// in one call.
void RCConfigDataHelper::genAccountWashTradeRules(const CFtAccountRuleInput& input, RCTypeKeyList& out)
{
    genRCTypeTradeKnockLimitPRC(input.config.m_vecRatProofSettings, out, RC_SCOPE_ACCOUNT, input.objectKey,
                                input.objectName, input.categories);
}

}  // namespace qnservice
