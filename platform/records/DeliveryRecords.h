#pragma once
// Delivery (settlement) reports of stock accounts, in the counter's own shape.

#include <string>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One settled business of a stock account: what was delivered, at what price, under which counter numbers. Defines no
// key of its own: a store files every record of the class under the empty key, so it keeps one per type and each push
// replaces the last (subscriptions still receive every push).
class StockQueryDeliveryResp : public IData {
    VARNEL_RECORD(StockQueryDeliveryResp, RECORD_STOCK_QUERY_DELIVERY_RESP,
        (3316301, int, bizDate, "bizDate", 0)  // yyyymmdd
        (3316302, int, bizTime, "bizTime", 0)  // hhmmss
        (3316303, std::string, exchangeName, "exchangeName", {})
        (3316304, std::string, stockAccount, "stockAccount", {})
        (3316305, std::string, stockCode, "stockCode", {})
        (3316306, std::string, stockName, "stockName", {})
        (3316307, std::string, bizName, "bizName", {})
        (3316308, std::string, bizNo, "bizNo", {})
        (3316309, std::string, entrustNo, "entrustNo", {})
        (3316310, std::string, remark, "remark", {})
        (3316311, double, bizAmount, "bizAmount", 0.0)
        (3316312, double, bizPrice, "bizPrice", 0.0)
        (3316313, double, bizBalance, "bizBalance", 0.0)
        (3316314, double, fareAmount, "fareAmount", 0.0)  // fees of the business
        (3316315, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {}))
};

}  // namespace qnservice
