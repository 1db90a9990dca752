#pragma once
// An account's order statistics, as the host folds them from its order changes with
// COrderDetailHelper::calcSumOrderStat. The account store keeps no record of this type. Counts and volumes only:
// no amount (ordered or traded money) is kept; a host that wants one sums price x volume itself.

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

class CAccountOrderStaticsData : public IData {
    VARNEL_RECORD(CAccountOrderStaticsData, RECORD_ACCOUNT_ORDER_STATICS_DATA,
        (3300001, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3300002, int, m_nOrderCount, "orderCount", 0)
        (3300003, int, m_nCancelCount, "cancelCount", 0)
        (3300004, int, m_nRejectCount, "rejectCount", 0)
        (3300005, int, m_nEntrustVolume, "entrustVolume", 0)
        (3300006, int, m_nTradedVolume, "tradedVolume", 0))
};

}  // namespace qnservice
