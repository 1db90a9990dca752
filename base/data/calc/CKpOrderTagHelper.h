#pragma once
// Log text of an order tag.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/OrderRecords.h"

namespace qnservice {

class CKpOrderTagHelper {
public:
    CKpOrderTagHelper() = delete;

    // "[cmd|<m_nCommandId>] [task|<m_nTaskNo1>-<m_nTaskNo2>] [usr|<m_strUserText>] ttype: <m_nTraderType> otype:
    // <m_nOrderType> option <m_nOperationType> hdg: <m_nHedgeType>" (no colon after "option"); the task numbers,
    // not m_strTaskId. Empty for an empty pointer.
    static std::string getLogString(const boost::shared_ptr<CKpOrderTag>& tag);
};

}  // namespace qnservice
