#pragma once
// Inter-bank orders as the inter-bank trading service reports them.

#include "records/PositionRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Class id of the inter-bank order record (our own range).

// Defines no key of its own: a store files every record of the class under the empty key, so it keeps one per type and
// each push replaces the last (subscriptions still receive every push), a final status by an older one too: the
// store compares nothing. Inter-bank accounts are broker type 15002 (no EKPBrokerType name) on platform 1110003.
class CIBankOrderDetail : public IData {
    VARNEL_RECORD(CIBankOrderDetail, RECORD_IBANK_ORDER_DETAIL,
        (3050201, int, m_nOrderStatus, "orderStatus", 255))  // 255: no status reported
};

// Position statistics of an inter-bank account; shown by the asset-unit views as they stand.
class CIBankPositionStatics : public CPositionStatics {
    VARNEL_RECORD_DERIVED(CIBankPositionStatics, CPositionStatics, RECORD_IBANK_POSITION_STATICS, -1,
                          RECORD_IBANK_POSITION_STATICS,
        (3120501, std::string, m_strBondName, "bondName", {})
        (3120502, double, m_dFullPrice, "fullPrice", 0.0))
};

}  // namespace qnservice
