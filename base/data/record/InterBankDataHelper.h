#pragma once
// Inter-bank order reports. Stateless.

#include <boost/shared_ptr.hpp>

#include "records/InterBankRecords.h"

namespace qnservice {

class InterBankDataHelper {
public:
    InterBankDataHelper& operator=(const InterBankDataHelper&) = default;
    InterBankDataHelper& operator=(InterBankDataHelper&&) = default;

    // Whether a report replaces the stored one: true whenever the report carries a status, that is any status
    // but 255, or, for an empty report pointer, the stored one does. No order of statuses is compared (an older
    // report counts as newer; isNewerOrderStatus keeps final ones). Identical reports count as newer; false when
    // both are empty.
    static bool isNewer(const boost::shared_ptr<CIBankOrderDetail>& stored,
                        const boost::shared_ptr<CIBankOrderDetail>& report);
};

}  // namespace qnservice
