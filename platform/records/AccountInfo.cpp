#include "records/AccountInfo.h"

namespace qnservice {

std::string CAccountInfo::getKey() const
{
    return std::to_string(m_nBrokerType) + KEY_SPLITTER + std::to_string(m_nPlatformId) + KEY_SPLITTER +
           m_strBrokerID + KEY_SPLITTER + std::to_string(m_nAccountKind) + KEY_SPLITTER + m_strAccountID +
           KEY_SPLITTER + m_strSubAccount;
}

}  // namespace qnservice
