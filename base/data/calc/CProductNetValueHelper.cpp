/*
 * Formats a product's id and its two asset totals into one compact line, and returns early without
 * a record.
 */
#include "calc/CProductNetValueHelper.h"

#include <fmt/format.h>

namespace qnservice {

std::string CProductNetValueHelper::getLogString(boost::shared_ptr<CProductNetValue> value)
{
    if (!value) {
        return std::string();
    }
    return fmt::format("[prd|{0}] {1:#.6f} {2:#.6f}", value->m_nProductId, value->m_dNetAsset, value->m_dTotalAsset);
}

}  // namespace qnservice
