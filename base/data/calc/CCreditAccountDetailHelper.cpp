#include "calc/CCreditAccountDetailHelper.h"

#include <cfloat>
#include <sstream>

#include "record/AccountDetailText.h"
#include "record/AccountKeys.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Labels as the logs have always written them, blanks included.
struct CLabelledAmount {
    const char* label;
    double CCreditAccountDetail::*amount;
};

const CLabelledAmount kTextAmounts[] = {
    {"m_dAssureEnbuyBalance=", &CCreditAccountDetail::m_dAssureEnbuyBalance},
    {"m_dFinEnbuyBalance=", &CCreditAccountDetail::m_dFinEnbuyBalance},
    {"m_dSloEnrepaidBalance=", &CCreditAccountDetail::m_dSloEnrepaidBalance},
    {"m_dFinEnrepaidBalance=", &CCreditAccountDetail::m_dFinEnrepaidBalance},
    {"m_dFinMaxQuota=", &CCreditAccountDetail::m_dFinMaxQuota},
    {"m_dFinEnableQuota=", &CCreditAccountDetail::m_dFinEnableQuota},
    {"m_dFinUsedQuota=", &CCreditAccountDetail::m_dFinUsedQuota},
    {"m_dFinUsedBail=", &CCreditAccountDetail::m_dFinUsedBail},
    {"m_dFinCompactBalance=", &CCreditAccountDetail::m_dFinCompactBalance},
    {"m_dFinMarketValue=", &CCreditAccountDetail::m_dFinMarketValue},
    {"m_dSloMaxQuota= ", &CCreditAccountDetail::m_dSloMaxQuota},
    {"m_dSloEnableQuota = ", &CCreditAccountDetail::m_dSloEnableQuota},
    {"m_dSloUsedQuota = ", &CCreditAccountDetail::m_dSloUsedQuota},
    {"m_dSloUsedBail = ", &CCreditAccountDetail::m_dSloUsedBail},
    {"m_dSloCompactBalance = ", &CCreditAccountDetail::m_dSloCompactBalance},
    {"m_dFrozenCash = ", &CCreditAccountDetail::m_dFrozenCash},
    {"m_dInstrumentValue = ", &CCreditAccountDetail::m_dInstrumentValue},
    {"m_dSloMarketValue = ", &CCreditAccountDetail::m_dSloMarketValue},
};

}  // namespace

std::string CCreditAccountDetailHelper::getLogString(boost::shared_ptr<CCreditAccountDetail> detail)
{
    if (!detail || !detail->m_accountInfo) {
        return "[]";
    }
    const CCreditAccountDetail& d = *detail;
    std::ostringstream os;
    os << "[ " << "account=" << accountDisplayID(d.m_accountInfo) << ", " << "m_dAvailable=" << d.m_dAvailable
       << ", " << "m_dAssureAsset=" << d.m_dAssureAsset << ", " << "m_dEntrustAsset="
       << (d.m_dEntrustAsset == DBL_MAX ? std::string("inf") : utils::formatDoubleNumber(d.m_dEntrustAsset, 2));
    for (const CLabelledAmount& field : kTextAmounts) {
        os << ", " << field.label << formatDoubleText(d.*field.amount);
    }
    os << ", " << "]";
    return os.str();
}

}  // namespace qnservice
