#pragma once
// Log text of an order tag.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/OrderRecords.h"

namespace qnservice {

class CKpOrderTagHelper {
public:
    CKpOrderTagHelper() = delete;

    // "[cmd|<m_nCommandId>] [task|<m_nTaskNo1>-<m_nTaskNo2>] [usr|<m_strUserText>]" and the kinds the command
    // asked for; the task numbers, not m_strTaskId. Empty for an empty pointer.
    static std::string getLogString(const boost::shared_ptr<CKpOrderTag>& tag);
};

}  // namespace qnservice
