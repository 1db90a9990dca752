#pragma once
// Log text of a credit account detail.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountRecords.h"

namespace qnservice {

class CCreditAccountDetailHelper {
public:
    CCreditAccountDetailHelper() = delete;

    // The display id and the amounts by label. The available money and the assure asset are streamed as plain
    // doubles (six significant digits: 100000 gives "100000", 1234567.5 "1.23457e+06", DBL_MAX "1.79769e+308");
    // the entrust asset has two decimals, "inf" when unset (DBL_MAX); the eighteen credit amounts after it go
    // through formatDoubleText (two decimals, "invalid" only for DBL_MAX). Their record default is 0.0, as is
    // m_dAvailable's, so an amount never reported prints "0.00" (m_dAvailable "0"); only m_dAssureAsset and
    // m_dEntrustAsset default to DBL_MAX. "[]" for an empty pointer or a detail without account. The whole text,
    // labels and spacing exactly so (other fields, m_dTotalDebt among them, are not in it):
    //   "[ account=<id>, m_dAvailable=<a>, m_dAssureAsset=<b>, m_dEntrustAsset=<c>, m_dAssureEnbuyBalance=<x>,
    //   m_dFinEnbuyBalance=<x>, m_dSloEnrepaidBalance=<x>, m_dFinEnrepaidBalance=<x>, m_dFinMaxQuota=<x>,
    //   m_dFinEnableQuota=<x>, m_dFinUsedQuota=<x>, m_dFinUsedBail=<x>, m_dFinCompactBalance=<x>,
    //   m_dFinMarketValue=<x>, m_dSloMaxQuota= <x>, m_dSloEnableQuota = <x>, m_dSloUsedQuota = <x>,
    //   m_dSloUsedBail = <x>, m_dSloCompactBalance = <x>, m_dFrozenCash = <x>, m_dInstrumentValue = <x>,
    //   m_dSloMarketValue = <x>, ]" (one line; each ", " as shown, the last before "]").
    static std::string getLogString(boost::shared_ptr<CCreditAccountDetail> detail);
};

}  // namespace qnservice
