#pragma once
// Inter-bank order reports. Stateless.

#include <boost/shared_ptr.hpp>

#include "records/InterBankRecords.h"

namespace qnservice {

class InterBankDataHelper {
public:
    InterBankDataHelper& operator=(const InterBankDataHelper&) = default;
    InterBankDataHelper& operator=(InterBankDataHelper&&) = default;

    // Whether `report` (second argument) replaces `stored` (first): true whenever the report carries a status,
    // that is any status but 255, or, for an empty report pointer, the stored one does. The stored status is not
    // read while the report has one: no order of statuses is compared, so isNewer(stored '8', report '2') is
    // true. Identical reports count as newer; false when both are empty. To keep final statuses ask
    // isNewerOrderStatus(report->m_nOrderStatus, stored->m_nOrderStatus) (record/OrderResponseHelper.h), the
    // report first. The library calls it nowhere: a store files every CIBankOrderDetail push over the last one.
    static bool isNewer(const boost::shared_ptr<CIBankOrderDetail>& stored,
                        const boost::shared_ptr<CIBankOrderDetail>& report);
};

}  // namespace qnservice
