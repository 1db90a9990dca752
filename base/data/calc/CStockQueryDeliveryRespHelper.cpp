/*
 * Turns one delivery report into a labelled line for the log, taking the account's id and name
 * from the attached account record and the rest from the report itself.
 */
#include "calc/CStockQueryDeliveryRespHelper.h"

#include "record/AccountKeys.h"
#include "utils/QNLog.h"

namespace qnservice {

std::string CStockQueryDeliveryRespHelper::getLogString(boost::shared_ptr<StockQueryDeliveryResp> reply)
{
    if (!reply) {
        return "[]";
    }
    const StockQueryDeliveryResp& r = *reply;
    // Values are matched to %1% to %11% by position, so a new field needs its argument at the same
    // place as its placeholder.
    return qnlog::bformat("[ exchangeName=%1%, stockAccount=%2%, stockCode=%3%, stockName=%4%, bizAmount=%5%, "
                          "bizPrice=%6%, bizBalance=%7%, bizNo=%8%, entrustNo=%9%, m_accountInfo=%10%, "
                          "accountName=%11% ]",
                          r.exchangeName, r.stockAccount, r.stockCode, r.stockName, r.bizAmount, r.bizPrice,
                          r.bizBalance, r.bizNo, r.entrustNo, accountDisplayID(r.m_accountInfo),
                          r.m_accountInfo ? r.m_accountInfo->m_strAccountName : std::string());
}

}  // namespace qnservice
