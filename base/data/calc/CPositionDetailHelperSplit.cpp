// Combination legs of position details and the split of a holding.
#include "calc/CPositionDetailHelper.h"

#include "account/CAccountData.h"
#include "calc/CCombinePositionDetailHelper.h"
#include "calc/CInstrumentFeeHelper.h"
#include "helper/DataHelper.h"
#include "records/CombinePositionRecords.h"
#include "utils/QNLog.h"
#include "calc/DataListAs.h"

namespace qnservice {

namespace {

// A character code, not the number 4: m_nPositionType is compared with the character.
const int kCombinationLeg = '4';
const int kMarketClosedLogin = 6;

bool isFuturesAccount(const boost::shared_ptr<CAccountInfo>& info)
{
    return info && (info->m_nBrokerType == 1 || info->m_nBrokerType == 5);
}

// Only m_strTradeID varies between calls while splitPosition searches for a free key.
std::string splitKeyOf(const CPositionDetail& p)
{
    return CPositionDetail::genKey(p.m_accountInfo, p.m_strExchangeID, p.m_strInstrumentID, p.m_nHedgeFlag,
                                   p.m_nDirection, p.m_strOpenDate, p.m_strTradeID, std::string(), '0',
                                   p.m_nSecuAccount);
}

}  // namespace

std::string CPositionDetailHelper::getCombinePositionKey(const CPositionDetail& position)
{
    return CCombinePositionDetail::genKey(position.m_accountInfo, position.m_strExchangeID, position.m_strComTradeID,
                                          position.m_nLegId);
}

// Finds the opposite leg in two look-ups: the other leg's combination record, then the position
// detail that record points to. The result is empty for a holding that is no combination leg,
// without an account, or when either record is not filed.
boost::shared_ptr<CPositionDetail> CPositionDetailHelper::getCombineRefPosition(
    const CPositionDetail& position, boost::shared_ptr<CAccountData> account)
{
    if (position.m_nPositionType != kCombinationLeg || !account) {
        return boost::shared_ptr<CPositionDetail>();
    }
    // The same key as getCombinePositionKey with the leg id switched: 0 asks for 1, and 1 for 0.
    const std::string otherKey = CCombinePositionDetail::genKey(
        position.m_accountInfo, position.m_strExchangeID, position.m_strComTradeID, position.m_nLegId == 0 ? 1 : 0);
    boost::shared_ptr<CCombinePositionDetail> other;
    getDataAs(account, RECORD_COMBINE_POSITION_DETAIL, otherKey, other);
    boost::shared_ptr<CPositionDetail> otherLeg;
    if (other) {
        getDataAs(account, RECORD_POSITION_DETAIL, CCombinePositionDetailHelper::genPositionKey(*other), otherLeg);
    }
    return otherLeg;
}

// Cuts the holding to `volume` in place and returns a new detail with the remainder: 10 split at 4
// leaves 4 and returns 6. A split at 0 is accepted; one at or above the present volume is refused,
// so the remainder is at least 1.
boost::shared_ptr<CPositionDetail> CPositionDetailHelper::splitPosition(boost::shared_ptr<CAccountData> account,
                                                                        boost::shared_ptr<CPositionDetail> position,
                                                                        int volume)
{
    if (!account || !position || volume < 0 || volume >= position->m_nVolume) {
        return boost::shared_ptr<CPositionDetail>();
    }
    const int64_t before = position->m_nVolume;
    QN_LOG_PF(QN_LOG_INFO, "[combine] position %s split position: %d to %d", position->m_strTradeID.c_str(),
              static_cast<int>(before), volume);

    const boost::shared_ptr<CInstrumentFee> fee =
        CInstrumentFeeHelper::getAccountFee(account, position->m_strExchangeID, position->m_strInstrumentID);
    const boost::shared_ptr<CCalcInfo> settings = account->getCalcInfo();
    position->m_nVolume = volume;
    refreshBase(*position, fee, settings);

    // Copied after the cut, so both parts share price, dates and ids and differ only in what is
    // set below.
    const boost::shared_ptr<CPositionDetail> rest = boost::dynamic_pointer_cast<CPositionDetail>(position->copy());
    rest->m_nVolume = before - volume;
    // The closes stay with the original; copied along, they would be counted twice.
    rest->m_dCloseAmount = 0.0;
    rest->m_nCloseVolume = 0;
    rest->m_dCloseProfit = 0.0;
    refreshBase(*rest, fee, settings);

    // The copy starts with the original's trade id, so the id is advanced until no filed detail
    // has the same key.
    while (account->getData(RECORD_POSITION_DETAIL, splitKeyOf(*rest))) {
        const std::string next = DataHelper::getNextTradeId(rest->m_strTradeID);
        if (next == rest->m_strTradeID) {
            break;  // the number cannot grow any further
        }
        rest->m_strTradeID = next;
    }

    // After the close a futures holding is valued at the settlement price.
    bool settled = false;
    if (isFuturesAccount(account->getAccountInfo())) {
        const boost::shared_ptr<CAccountDetail> detail = account->getAccountDetail();
        settled = detail && detail->m_accountInfo && detail->m_accountInfo->m_nLoginStatus == kMarketClosedLogin;
    }
    refresh(*rest, boost::shared_ptr<CPriceData>(), fee, settings, settled);
    // Filed once its key and figures are final. Only the remainder is handed over here; the
    // original was changed through the caller's pointer.
    account->updateData(rest, false);
    return rest;
}

}  // namespace qnservice
