/*
 * Takes order keys apart and works out the cash that an open stock order request freezes.
 * calcFrozenMoney first asks completed, then adds the margin and the commission that
 * COrderDetailHelper computes from the same request and fee.
 */
#include "command/COrderInfoHelper.h"

#include <vector>

#include "calc/COrderDetailHelper.h"
#include "record/TradeEnums.h"
#include "record/VersionConversions.h"
#include "records/RecordKey.h"
#include "tessor/KeySplitter.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Keeps a tiny rounding remainder from counting as completed: 0.000001 does not, 0.01 does.
const double kCompletedEpsilon = 1e-5;

}  // namespace

void COrderInfoHelper::getKeyInfos(const std::string& key, int& first, int& last, std::string& prefix)
{
    std::vector<std::string> parts;
    utils::split(parts, key, KEY_SPLITTER);
    // Four parts are the least for which the last part lies outside the three-part prefix.
    if (parts.size() < 4) {
        return;
    }
    first = leadingNumber(parts.front());
    last = leadingNumber(parts.back());
    prefix = joinKeyParts({parts[0], parts[1], parts[2]});
}

bool COrderInfoHelper::completed(const boost::shared_ptr<COrderInfo>& info)
{
    return info && info->m_dCompletedAmount > kCompletedEpsilon;
}

double COrderInfoHelper::calcFrozenMoney(const boost::shared_ptr<COrderInfo>& info,
                                         const boost::shared_ptr<CInstrumentFee>& fee)
{
    // The null test of `info` must come first, because completed answers false for an empty
    // pointer and the account is read through it. The account is needed for the commission's
    // platform id.
    if (!info || !fee || completed(info) || !info->m_accountInfo) {
        return 0.0;
    }
    const EOffset_Flag_Type offset = static_cast<EOffset_Flag_Type>(info->m_nOffsetFlag);
    const EBrokerPriceType priceType = static_cast<EBrokerPriceType>(info->m_nBrokerPriceType);
    const EEntrustTypes entrustType = static_cast<EEntrustTypes>(info->m_nEntrustType);
    const double margin = COrderDetailHelper::calcFrozenMargin(
        info->m_nVolume, fee->m_stkExchangeRateLimit, info->m_dPrice, offset, priceType, info->m_strExchangeID,
        info->m_strInstrumentID, entrustType, 0.0);
    const double commission = COrderDetailHelper::calcFrozenCommission(
        info->m_nVolume, fee->m_stkExchangeRateLimit, info->m_dPrice, offset, priceType, info->m_strExchangeID,
        info->m_strInstrumentID, info->m_accountInfo->m_nPlatformId, entrustType);
    return margin + commission;
}

}  // namespace qnservice
