#pragma once
// Inter-bank orders as the inter-bank trading service reports them.

#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Class id of the inter-bank order record (our own range).

class CIBankOrderDetail : public IData {
    VARNEL_RECORD(CIBankOrderDetail, RECORD_IBANK_ORDER_DETAIL,
        (3050201, int, m_nOrderStatus, "orderStatus", 255))  // 255: no status reported
};

}  // namespace qnservice
