/*
 * Formats a gold storage reply as one log line, or as an empty string when there is no account to
 * name.
 */
#include "calc/CGoldQueryStorageRespHelper.h"

#include "record/AccountKeys.h"
#include "utils/QNLog.h"

namespace qnservice {

std::string CGoldQueryStorageRespHelper::getLogString(boost::shared_ptr<GoldQueryStorageResp> reply)
{
    if (!reply || !reply->m_accountInfo) {
        return std::string();
    }
    // The placeholders are numbered by argument position: a figure inserted in the middle shifts
    // every later number, so text and arguments must be changed together.
    return qnlog::bformat("[ account: %1%, code: %2%, totalStorage: %3%, availableStorage: %4%, forzenStorage: %5%, "
                          "pendStorage: %6%, lastPrice: %7%, storageProfit: %8%, storageCost: %9%, "
                          "storageVlaue: %10% ]",
                          accountDisplayID(reply->m_accountInfo), reply->m_strVarietyCode, reply->m_dTotalStorage,
                          reply->m_dAvailableStorage, reply->m_dFrozenStorage, reply->m_dPendingStorage,
                          reply->m_dLastPrice, reply->m_dStorageProfit, reply->m_dStorageCost,
                          reply->m_dStorageValue);
}

}  // namespace qnservice
