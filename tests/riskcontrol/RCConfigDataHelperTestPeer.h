#pragma once
// The tests' way to the private members of RCConfigDataHelper: one forwarding line per member, grouped by the
// topics of the helper's header. A new private member is reached by adding its line to its topic.

#include <utility>

#include "riskcontrol/RCConfigDataHelper.h"

// Forwards every overload of a private static member.
#define RC_TEST_PEER_FORWARD(member)                                                   \
    template <class... Args>                                                           \
    static decltype(auto) member(Args&&... args)                                       \
    {                                                                                  \
        return ::qnservice::RCConfigDataHelper::member(std::forward<Args>(args)...);   \
    }

namespace qnservice {

class RCConfigDataHelperTestPeer {
public:
    typedef RCConfigDataHelper::RCTypeKeyList RCTypeKeyList;
    typedef RCConfigDataHelper::CategoryInfoMap CategoryInfoMap;
    typedef RCConfigDataHelper::NameByCode NameByCode;
    typedef RCConfigDataHelper::NameByCategory NameByCategory;

    // ---- Descriptors, scope object ids and rule keys
    RC_TEST_PEER_FORWARD(genRuleIdFromString)
    RC_TEST_PEER_FORWARD(getCategoryName)
    RC_TEST_PEER_FORWARD(decodeRuleKeyBy)
    RC_TEST_PEER_FORWARD(newRCTypeKey)
    RC_TEST_PEER_FORWARD(newPlaceholderRCTypeKey)
    RC_TEST_PEER_FORWARD(appendDescribed)
    RC_TEST_PEER_FORWARD(fileRCTypeKeys)

    // ---- Shared conversions and look-ups
    RC_TEST_PEER_FORWARD(findValueOrDefault)

    // ---- Condition, range and parameter texts
    RC_TEST_PEER_FORWARD(quarterValueRangeToString)
    RC_TEST_PEER_FORWARD(genCondition)
    RC_TEST_PEER_FORWARD(hedgeTypeToString)
    RC_TEST_PEER_FORWARD(getTradeParamFieldName)
    RC_TEST_PEER_FORWARD(getTradeParamList)
    RC_TEST_PEER_FORWARD(getinvestParamList)
    RC_TEST_PEER_FORWARD(genPraticipationDescribe)

    // ---- Black and white lists
    RC_TEST_PEER_FORWARD(genRCTypeFromBlackWhiteRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromBlackWhiteRCForGlobal)
    RC_TEST_PEER_FORWARD(genRCTypeFromFtBlackWhiteRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromBankBlackWhiteRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromIBankBlackWhiteRC)
    RC_TEST_PEER_FORWARD(genBlackWhiteDesc)
    RC_TEST_PEER_FORWARD(genIBankBlackWhiteDesc)
    RC_TEST_PEER_FORWARD(genBankBlackWhiteDesc)

    // ---- Order-limit rules
    RC_TEST_PEER_FORWARD(genRCTypeFromOrderLimitRC)
    RC_TEST_PEER_FORWARD(genPriceLimitDesc)
    RC_TEST_PEER_FORWARD(genOrderLimitRCDesc)

    // ---- Trading-limit rules
    RC_TEST_PEER_FORWARD(genRCTypeFromTradeparamRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromInvestLimitRC)
    RC_TEST_PEER_FORWARD(genRCTypeTradeReportCancelPRC)
    RC_TEST_PEER_FORWARD(genRCTypeTradeNumericCompliancePRC)
    RC_TEST_PEER_FORWARD(genRCTypeExpireDayRC)
    RC_TEST_PEER_FORWARD(genReportCancelDesc)
    RC_TEST_PEER_FORWARD(genOrderTimesDesc)
    RC_TEST_PEER_FORWARD(genExpireDaysDesc)

    // ---- Asset-ratio and non-standard-asset rules
    RC_TEST_PEER_FORWARD(genRCTypeFromAssetsRC)
    RC_TEST_PEER_FORWARD(genRCTypeNonStandAssetsRC)
    RC_TEST_PEER_FORWARD(genNonStandAssetsDesc)

    // ---- Compliance rules
    RC_TEST_PEER_FORWARD(genRCTypeFromNumericCompliance)
    RC_TEST_PEER_FORWARD(genFtCompliancesDesc)
    RC_TEST_PEER_FORWARD(getFtAmountsCompliance)
    RC_TEST_PEER_FORWARD(genStkCompliancesDesc)
    RC_TEST_PEER_FORWARD(genFtSpeculationDesc)
    RC_TEST_PEER_FORWARD(genStkfreqCompliancesDesc)
    RC_TEST_PEER_FORWARD(genIncreaseFreqCompliancesDesc)

    // ---- Price-volume and money limit rules
    RC_TEST_PEER_FORWARD(genRCTypeTradePriceVolumnLimitsRC)
    RC_TEST_PEER_FORWARD(genRCTypeTradeMoneyLimitPRC)
    RC_TEST_PEER_FORWARD(genAccountMoneyLimitDesc)

    // ---- Stop-loss rules
    RC_TEST_PEER_FORWARD(genRCTypeFromStoplossRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromLossStoplossRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromRetraceStoplossRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromHistoryRetraceStoplossRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromValueQuarterStoplossRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromQuarterStoplossRC)
    RC_TEST_PEER_FORWARD(genRCSetStopLossRC)
    RC_TEST_PEER_FORWARD(genRCTypeFromStopLossRatas)
    RC_TEST_PEER_FORWARD(genRCTypeFromQuarterStopLossRatas)

    // ---- Wash-trade and knock rules
    RC_TEST_PEER_FORWARD(genRCTypeFromRatRCForGlobal)
    RC_TEST_PEER_FORWARD(genRCTypeFromRatRCForAccountGroup)
    RC_TEST_PEER_FORWARD(genRCTypeTradeKnockLimitPRC)
    RC_TEST_PEER_FORWARD(genRatRcDesc)
    RC_TEST_PEER_FORWARD(genRatRcDescForAccGroup)
};

}  // namespace qnservice
