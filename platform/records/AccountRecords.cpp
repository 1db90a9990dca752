/*
 * Builds record keys from the account info alone, so an account detail, credit detail and
 * calculation record of one account get equal keys.
 */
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

// The credit and futures details inherit CAccountDetail::getKey.
VARNEL_RECORD_DEFINE(CAccountDetail)
VARNEL_RECORD_DEFINE(CCreditAccountDetail)
VARNEL_RECORD_DEFINE(CFtAccountDetail)
VARNEL_RECORD_DEFINE(CCreditDetail)
VARNEL_RECORD_DEFINE(CCalcInfo)
VARNEL_RECORD_DEFINE(CAccountCalcInfo)

}  // namespace qnservice
