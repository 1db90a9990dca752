// Platform flags: groups and per-platform members of the configuration store, fixed platform lists, platform
// families and the pre-market order window.
#include "helper/DataHelper.h"

#include <ctime>
#include <initializer_list>
#include <string>

#include "config/ConfigCollector.h"
#include "records/AccountInfo.h"
#include "utils/DateTime.h"

namespace qnservice {

namespace {

// Answers yes-or-no questions about a trading platform id, plus a few mappings. Most answers come
// straight from the configuration store, either through a named group or through a member of its
// own; others come from id lists fixed in the code. Wider families are built by combining the
// single flags, so a change to one group reaches them too. The pre-market test differs in that it
// joins the current time, the store's settings and the account's broker type. No result is kept
// between calls.
bool isOneOf(int value, std::initializer_list<int> values)
{
    for (int v : values) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

// The store is asked on every call so that a changed configuration is seen at once.
bool inGroup(const char* key, int platformId)
{
    return ConfigCollector::instance()->isSomePt(key, platformId);
}

}  // namespace

bool DataHelper::isKdmidPts(int platformId) { return inGroup("kdmid", platformId); }
bool DataHelper::isKcxpPts(int platformId) { return inGroup("kcxp", platformId); }
bool DataHelper::isNeedCalculatorAvailablebyComssion(int platformId)
{
    // The key has to match the group name in the configuration letter for letter, unusual spelling
    // included.
    return inGroup("needcalculatoravailablebycomssion", platformId);
}
bool DataHelper::isGuosenIpwanPos(int platformId) { return inGroup("guosen", platformId); }
bool DataHelper::isCTPStock(int platformId) { return inGroup("ctp", platformId); }
bool DataHelper::isGoldOrder(int platformId) { return inGroup("gold", platformId); }
bool DataHelper::isPtUerBLMO(int platformId) { return inGroup("userblmopt", platformId); }
bool DataHelper::isLocalOrderIdRestrictedLength(int platformId)
{
    return inGroup("local_order_id_restricted_length", platformId);
}
bool DataHelper::isSPXIpwanPos(int platformId) { return inGroup("spx", platformId); }
bool DataHelper::isHundsunIpwanPos(int platformId) { return inGroup("hundsun", platformId); }
bool DataHelper::isAPEXIpwanPos(int platformId) { return inGroup("apex", platformId); }
bool DataHelper::isFusdkPts(int platformId) { return inGroup("fusdk", platformId); }
bool DataHelper::isFuUfxPts(int platformId) { return inGroup("ufx", platformId); }
bool DataHelper::isV8TPts(int platformId) { return inGroup("v8t", platformId); }
bool DataHelper::isFemasFuturePts(int platformId) { return inGroup("femasfuture", platformId); }

bool DataHelper::isConvertbondOptDependPosition(int platformId)
{
    return ConfigCollector::instance()->isConvertBondOptDependPosition(platformId);
}
bool DataHelper::isTradeHKplatform(int platformId)
{
    return ConfigCollector::instance()->isTradeHKplatform(platformId);
}
bool DataHelper::isNeedNoLimitVoteNum(int platformId)
{
    return ConfigCollector::instance()->isNeedNoLimitVoteNum(platformId);
}
bool DataHelper::isNeedCalcCanUsePts(int platformId)
{
    return ConfigCollector::instance()->isNeedCalcCanUsePts(platformId);
}
bool DataHelper::isAvailableNotIncludesSloBalancePts(int platformId)
{
    return ConfigCollector::instance()->isAvailableNotIncludesSloBalancePts(platformId);
}
bool DataHelper::isNeedMaxAmountPts(int platformId)
{
    return ConfigCollector::instance()->isNeedMaxAmountPts(platformId);
}
bool DataHelper::isRenewalNotUseTodayCompactsPts(int platformId)
{
    return ConfigCollector::instance()->isRenewalNotUseTodayCompactsPts(platformId);
}

bool DataHelper::isKingDomIpwanPos(int platformId) { return isKdmidPts(platformId) || isKcxpPts(platformId); }
bool DataHelper::isNeedIpwanPos(int platformId)
{
    // Only these two families count; the KingDom, APEX and Guosen groups have their own tests and
    // don't make this one true.
    return isHundsunIpwanPos(platformId) || isSPXIpwanPos(platformId);
}
bool DataHelper::isPlatformSupportLocalOrderId(int platformId, int)
{
    // Platforms in the "ctp" group qualify even when the support group doesn't list them. The
    // unnamed second argument has no effect.
    return inGroup("support_local_order_id", platformId) || isCTPStock(platformId);
}

bool DataHelper::isGtPt(int platformId)
{
    // Close to the isETAccount list but not the same: 70005, 80001 and 100072 appear only here,
    // 111072 only there. Check both when adding an id.
    return isOneOf(platformId, {10212, 11212, 20212, 21212, 50082, 51082, 60101, 61101, 70005, 80001, 100072, 100100,
                                110072});
}

bool DataHelper::isETAccount(int platformId)
{
    return isOneOf(platformId,
                   {10212, 11212, 20212, 21212, 50082, 51082, 60101, 61101, 100100, 110072, 111072});
}

bool DataHelper::isHistoryAllowNega(int platformId) { return isOneOf(platformId, {10004, 10007, 11007}); }

int DataHelper::getPlatFormId(int id)
{
    // Exact ids must be tested before the ranges: 32000 would otherwise become 31003, and 40002
    // would fall through to 10000.
    if (isOneOf(id, {32000, 40002, 40003, 41001, 41002, 41003})) {
        return id;
    }
    // From here on an id is reduced to one representative of its range: 10212 gives 10000, 61101
    // gives 24001 and 31500 gives 31003. Ids outside the ranges, such as 20212 or 50082, end at
    // 10000 as well.
    if (id >= 10000 && id <= 19999) {
        return 10000;
    }
    if (id >= 60000 && id <= 69999) {
        return 24001;
    }
    if (id >= 30000 && id <= 39999) {
        return 31003;
    }
    return 10000;
}

void DataHelper::getPrefixRef(int platformId, std::string& out)
{
    // Replaces whatever `out` held before.
    out = ConfigCollector::instance()->getPrefixRefPts(platformId);
}

bool DataHelper::isPreMarketTradeType(const boost::shared_ptr<CAccountInfo>& account)
{
    if (!account) {
        return false;
    }
    // The setting is looked up by broker type, not by platform id as in the other flags.
    return ConfigCollector::instance()->getPreOrderTYpe(account->m_nBrokerType);
}

bool DataHelper::isPreMarketTradeTime(const boost::shared_ptr<CAccountInfo>& account)
{
    int date = 0;
    int timeOfDay = 0;
    // Both outputs are filled by the call, but only the time of day is used; it has to be in the
    // same form as preOrderEndTime for the comparison below to hold.
    utils::secondsToTime(static_cast<long long>(std::time(nullptr)), date, timeOfDay);
    const int endTime = ConfigCollector::instance()->preOrderEndTime.load();
    const bool enabled = ConfigCollector::instance()->preOrderEnabled.load();
    // The end time itself still counts, and no start time is tested. The account comes last, so it
    // is looked at only while the window is open, and a null one gives false there.
    return enabled && timeOfDay <= endTime && isPreMarketTradeType(account);
}

}  // namespace qnservice
