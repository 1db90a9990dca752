#include "records/AccountRecords.h"

namespace qnservice {

std::string CAccountDetail::getKey() const
{
    return accountKeyOf(m_accountInfo);
}

std::string CCreditDetail::getKey() const
{
    return accountKeyOf(m_accountInfo);
}

std::string CAccountCalcInfo::getKey() const
{
    return accountKeyOf(m_accountInfo);
}

}  // namespace qnservice
