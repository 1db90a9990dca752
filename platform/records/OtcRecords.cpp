/*
 * Expands the record definition macro for the over-the-counter parameters, orders, deals,
 * positions and confirms, and for the managed product. The classes add no methods, so one line
 * each is enough here.
 */
#include "records/OtcRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

VARNEL_RECORD_DEFINE(COTCOrderParam)
VARNEL_RECORD_DEFINE(CTransferOfCustodyParam)
VARNEL_RECORD_DEFINE(COtcOrderInfo)
VARNEL_RECORD_DEFINE(COTCDealDetail)
VARNEL_RECORD_DEFINE(COTCBillPositionDetail)
VARNEL_RECORD_DEFINE(COTCPositionDetail)
VARNEL_RECORD_DEFINE(COTCFundEstablishConfirm)
VARNEL_RECORD_DEFINE(COTCConvertConfirm)
VARNEL_RECORD_DEFINE(CTransferOfCustodyDealDetail)
VARNEL_RECORD_DEFINE(COTCDealContractConfirm)
VARNEL_RECORD_DEFINE(COTCDrawBillConfirm)
VARNEL_RECORD_DEFINE(CProduct)

}  // namespace qnservice
