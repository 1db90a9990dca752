/*
 * Decides from a single status whether an inter-bank report counts as newer.
 */
#include "record/InterBankDataHelper.h"

namespace qnservice {

namespace {
// Also the starting value, so two empty pointers end up as not newer.
const int kNoStatus = 255;
}  // namespace

bool InterBankDataHelper::isNewer(const boost::shared_ptr<CIBankOrderDetail>& stored,
                                  const boost::shared_ptr<CIBankOrderDetail>& report)
{
    int status = kNoStatus;
    if (report) {
        status = report->m_nOrderStatus;
    } else if (stored) {
        status = stored->m_nOrderStatus;
    }
    return status != kNoStatus;
}

}  // namespace qnservice
