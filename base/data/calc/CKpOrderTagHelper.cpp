/*
 * Formats an order tag's numbers and user text into one log line, or gives empty text for a null
 * pointer.
 */
#include "calc/CKpOrderTagHelper.h"

#include <fmt/format.h>

namespace qnservice {

std::string CKpOrderTagHelper::getLogString(const boost::shared_ptr<CKpOrderTag>& tag)
{
    if (!tag) {
        return std::string();
    }
    // The numbered placeholders follow the argument order, so change both together.
    return fmt::format("[cmd|{0}] [task|{1}-{2}] [usr|{3}] ttype: {4} otype: {5} option {6} hdg: {7}",
                       tag->m_nCommandId, tag->m_nTaskNo1, tag->m_nTaskNo2, tag->m_strUserText, tag->m_nTraderType,
                       tag->m_nOrderType, tag->m_nOperationType, tag->m_nHedgeType);
}

}  // namespace qnservice
