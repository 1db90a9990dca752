#pragma once
// Risk-control data records: the running state of an account's risk-control rules as the risk server reports it.
//
// None defines a key of its own: a store files every record of the class under the empty key, so it keeps one per type
// and each push replaces the last (subscriptions still receive every push).

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Black and white lists: a status text is set while a list blocks the account.
class CBlackWhiteRCData : public IData {
    VARNEL_RECORD(CBlackWhiteRCData, RECORD_RC_BLACK_WHITE,
        (2343801, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2343802, std::string, m_strStatus, "status", {}))
};

// Order limits: a status text is set while a limit blocks orders.
class COrderLimitRCData : public IData {
    VARNEL_RECORD(COrderLimitRCData, RECORD_RC_ORDER_LIMIT,
        (2343901, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2343902, std::string, m_strStatus, "status", {}))
};

// Asset rules; the running status is an EKPRCRunningStatus value.
class CAssetsRCData : public IData {
    VARNEL_RECORD(CAssetsRCData, RECORD_RC_ASSETS,
        (2344001, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2344002, int, m_nRunningStatus, "runningStatus", 0))
};

class CStopLossRCData : public IData {
    VARNEL_RECORD(CStopLossRCData, RECORD_RC_STOP_LOSS,
        (2344101, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2344102, int, m_nRunningStatus, "runningStatus", 0))
};

class COpenPositionWithdrawRCData : public IData {
    VARNEL_RECORD(COpenPositionWithdrawRCData, RECORD_RC_OPEN_POSITION_WITHDRAW,
        (2344201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2344202, int, m_nRunningStatus, "runningStatus", 0))
};

// Cancel-ratio rules: one flag per limit that has been reached.
class CCancelRatioRCData : public IData {
    VARNEL_RECORD(CCancelRatioRCData, RECORD_RC_CANCEL_RATIO,
        (2344301, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2344302, bool, m_bCancelLimit, "cancelLimit", false)
        (2344303, bool, m_bCancelRatioLimit, "cancelRatioLimit", false)
        (2344304, bool, m_bLargeCancelLimit, "largeCancelLimit", false))
};

class COrderNumLimitRCData : public IData {
    VARNEL_RECORD(COrderNumLimitRCData, RECORD_RC_ORDER_NUM_LIMIT,
        (2345601, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2345602, bool, m_bLimit, "limit", false))
};

class CMoneyLimitRCData : public IData {
    VARNEL_RECORD(CMoneyLimitRCData, RECORD_RC_MONEY_LIMIT,
        (2345701, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (2345702, bool, m_bLimit, "limit", false))
};

// A configured range of a rule. Bound types, as DataHelper::isValueInRange tests them: 3 inclusive (v >= lower,
// v <= upper), -1 unbounded, any other exclusive (v > lower, v < upper); a lower type 4 asks for the lower value
// itself and leaves the upper bound untested. Rule texts write each type as one operator, the lower bound before
// the name and the upper after it ("L op 值 op U"): 0 " > ", 1 " < ", 2 " >= ", 3 " <= ", 4 " != ", others none.
// So only types 1 and 3 read as tested; 0, 2 and 4 read reversed on either side (a lower type 2 at 0.08 reads
// "8.000000% >= 值" and lets 0.09 in). Kind 0, the default when "kind" is missing: the bounds are ratios, shown
// x 100 as percentages in every rule text (an amount, a day count, a validity time too); any other kind: plain
// values.
class CValueRange : public IData {
    VARNEL_RECORD(CValueRange, RECORD_VALUE_RANGE,
        (3290001, double, lowerValue, "lowerValue", 0.0)
        (3290002, int, lowerType, "lowerType", -1)
        (3290003, double, upperValue, "upperValue", 0.0)
        (3290004, int, upperType, "upperType", -1)
        (3290005, int, kind, "kind", 0))
};

}  // namespace qnservice
