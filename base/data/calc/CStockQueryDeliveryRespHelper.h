#pragma once
// Log text of a stock delivery report.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/DeliveryRecords.h"

namespace qnservice {

class CStockQueryDeliveryRespHelper {
public:
    CStockQueryDeliveryRespHelper() = delete;

    // "[ exchangeName=..., stockAccount=..., stockCode=..., stockName=..., bizAmount=..., bizPrice=...,
    // bizBalance=..., bizNo=..., entrustNo=..., m_accountInfo=<display id>, accountName=... ]"; accountName
    // is m_accountInfo->m_strAccountName (both empty without m_accountInfo), not a field of the report; the
    // amounts with six significant digits. The business name, date, time, remark and fees are not shown. "[]"
    // for an empty pointer.
    static std::string getLogString(boost::shared_ptr<StockQueryDeliveryResp> reply);
};

}  // namespace qnservice
