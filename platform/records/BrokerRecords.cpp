/*
 * Instantiates the record macro for the broker order reports, whose keys the header builds inline.
 */
#include "records/BrokerRecords.h"

#include "tessor/RecordTable.h"

namespace qnservice {

// StockPushOrderResp and StockSMTQueryOrderResp inherit StockQueryOrderResp::getKey, so the same
// order has equal keys in all three forms.
VARNEL_RECORD_DEFINE(StockQueryOrderResp)
VARNEL_RECORD_DEFINE(StockPushOrderResp)
VARNEL_RECORD_DEFINE(StockSMTQueryOrderResp)
VARNEL_RECORD_DEFINE(StockOptionQueryOrderResp)
VARNEL_RECORD_DEFINE(HGTQueryOrderResp)
VARNEL_RECORD_DEFINE(SgtQueryOrderResp)
VARNEL_RECORD_DEFINE(AbroadFutureQueryOrderResp)
VARNEL_RECORD_DEFINE(DigiCoinQueryOrderResp)
VARNEL_RECORD_DEFINE(IncomeSwapQueryOrderResp)
VARNEL_RECORD_DEFINE(OtcQueryOrderResp)
VARNEL_RECORD_DEFINE(PbtQueryOrderResp)
VARNEL_RECORD_DEFINE(OSBQueryOsbOrderResp)

}  // namespace qnservice
