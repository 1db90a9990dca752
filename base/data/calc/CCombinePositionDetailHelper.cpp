/*
 * Keeps the margin of a two-leg combination on one leg, and splits combination records together
 * with the position behind them. refreshMargin puts the legs in order, tryRefreshMargin compares
 * what they would hold alone and has setMarginRef load the larger and zero the other, and the
 * changed legs go back to the store. The rates and multiple left on the carrying leg are what
 * refresh later computes from, so they must be set together with the margin. Legs are paired
 * through ids 0 and 1, which are part of the combination's key.
 */
#include "calc/CCombinePositionDetailHelper.h"

#include <cfloat>

#include "account/CAccountData.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/CPositionDetailHelper.h"
#include "helper/DataHelper.h"
#include "record/NumberHelper.h"
#include "records/PositionRecords.h"
#include "utils/QNLog.h"
#include "calc/DataListAs.h"

namespace qnservice {

namespace {

// A rate the fee record leaves unset would turn the margin of refresh into an overflow.
double carriedRate(double rate)
{
    return rate == DBL_MAX ? 0.0 : rate;
}

// Takes no lock itself; getRefPosition holds the store's lock around it. The result stays empty
// when the lookup fills nothing in.
boost::shared_ptr<CCombinePositionDetail> storedCombination(const boost::shared_ptr<CAccountData>& account,
                                                           const std::string& key)
{
    boost::shared_ptr<CCombinePositionDetail> combination;
    getDataAs(account, RECORD_COMBINE_POSITION_DETAIL, key, combination);
    return combination;
}

// The margin the leg would hold alone: from its fee record when there is one, else the margin it has.
double comparisonMargin(const CCombinePositionDetail& leg, const boost::shared_ptr<CInstrumentFee>& fee)
{
    // Without a fee record the present margin stands, so a leg that setMarginRef has zeroed
    // compares as 0.
    double margin = leg.m_dMargin;
    if (fee) {
        CInstrumentFeeHelper::calcMargin(fee, leg.m_nDirection, leg.m_nHedgeFlag, leg.m_dLegPrice, leg.m_nVolume,
                                         margin);
    }
    return margin;
}

}  // namespace

// Uses only values stored on the leg, no fee record. With 2 lots at 3000, multiple 10, rate 0.1 by
// money and 1 by volume, the margin is 2 * 3000 * 10 * 0.1 + 2 * 1 = 6002. A leg cleared by
// setMarginRef has zero rates and stays at 0. m_dExchangeMargin is not recomputed.
void CCombinePositionDetailHelper::refresh(CCombinePositionDetail& leg)
{
    leg.m_dMargin = leg.m_nVolume * leg.m_dLegPrice * leg.m_nVolumeMultiple * leg.m_dMarginRateByMoney
                    + leg.m_nVolume * leg.m_dMarginRateByVolume;
}

// The other leg shares account, exchange and combination trade id, so swapping the leg id is
// enough to build its key.
boost::shared_ptr<CCombinePositionDetail> CCombinePositionDetailHelper::getRefPosition(
    const CCombinePositionDetail& leg, boost::shared_ptr<CAccountData> account)
{
    if (!account) {
        return boost::shared_ptr<CCombinePositionDetail>();
    }
    CAccountData::Lock lock(account);
    return storedCombination(account, CCombinePositionDetail::genKey(leg.m_accountInfo, leg.m_strExchangeID,
                                                                     leg.m_strComTradeID, getRefLegId(leg.m_nLegId)));
}

// The flags are only ever raised, so the caller must pass them in as false. If a leg or the
// account is absent, they are left as they were.
void CCombinePositionDetailHelper::tryRefreshMargin(CCombinePositionDetail* firstLeg,
                                                    CCombinePositionDetail* secondLeg,
                                                    boost::shared_ptr<CAccountData> account, bool& firstChanged,
                                                    bool& secondChanged)
{
    if (!firstLeg || !secondLeg || !account) {
        return;
    }
    const boost::shared_ptr<CInstrumentFee> firstFee =
        CInstrumentFeeHelper::getAccountFee(account, firstLeg->m_strExchangeID, firstLeg->m_strInstrumentID);
    const boost::shared_ptr<CInstrumentFee> secondFee =
        CInstrumentFeeHelper::getAccountFee(account, secondLeg->m_strExchangeID, secondLeg->m_strInstrumentID);
    // Both legs are valued as if they stood alone, because the margin of the leg not carrying is
    // zero and could not be compared. Suppose these come to 5000 and 4000 while the second leg
    // carries 3900: the first is loaded, the second cleared, and both flags are raised.
    const double firstMargin = comparisonMargin(*firstLeg, firstFee);
    const double secondMargin = comparisonMargin(*secondLeg, secondFee);

    // A leg that already carries keeps its values; only a change of carrier touches the records.
    if (firstMargin > secondMargin) {
        if (absWithin(firstLeg->m_dMargin)) {
            setMarginRef(firstLeg, firstFee, true);
            firstChanged = true;
        }
        if (!absWithin(secondLeg->m_dMargin)) {
            setMarginRef(secondLeg, boost::shared_ptr<CInstrumentFee>(), false);
            secondChanged = true;
        }
    } else {
        // Equal margins also come here, so on a tie the second leg carries.
        if (!absWithin(firstLeg->m_dMargin)) {
            setMarginRef(firstLeg, boost::shared_ptr<CInstrumentFee>(), false);
            firstChanged = true;
        }
        if (absWithin(secondLeg->m_dMargin)) {
            setMarginRef(secondLeg, secondFee, true);
            secondChanged = true;
        }
    }
}

// Loads the margin, rates and multiple onto the leg, or clears them all. A leg that should carry
// but has no fee record is left unchanged.
void CCombinePositionDetailHelper::setMarginRef(CCombinePositionDetail* leg, boost::shared_ptr<CInstrumentFee> fee,
                                                bool carries)
{
    if (!leg) {
        return;
    }
    if (!carries) {
        leg->m_dMargin = 0.0;
        leg->m_dExchangeMargin = 0.0;
        leg->m_dMarginRateByMoney = 0.0;
        leg->m_dMarginRateByVolume = 0.0;
        // Cleared along with the rates, so that a later refresh of this leg cannot bring a margin
        // back.
        leg->m_nVolumeMultiple = 0;
        return;
    }
    if (!fee) {
        return;
    }
    double margin = 0.0;
    double exchangeMargin = 0.0;
    CInstrumentFeeHelper::calcMargin(fee, leg->m_nDirection, leg->m_nHedgeFlag, leg->m_dLegPrice, leg->m_nVolume,
                                     margin);
    CInstrumentFeeHelper::calcExchMargin(fee, leg->m_nDirection, leg->m_nHedgeFlag, leg->m_dLegPrice,
                                         leg->m_nVolume, exchangeMargin);
    leg->m_dMargin = margin;
    leg->m_dExchangeMargin = exchangeMargin;
    const boost::shared_ptr<CMarginRateDetail> rates = CInstrumentFeeHelper::getMarginRate(fee, leg->m_nHedgeFlag);
    if (!rates) {
        leg->m_dMarginRateByMoney = 0.0;
        leg->m_dMarginRateByVolume = 0.0;
    } else if (leg->m_nDirection == ENTRUST_BUY) {
        // Long ratios apply to ENTRUST_BUY; any other direction takes the short ones below.
        leg->m_dMarginRateByMoney = carriedRate(rates->m_dLongMarginRatioByMoney);
        leg->m_dMarginRateByVolume = carriedRate(rates->m_dLongMarginRatioByVolume);
    } else {
        leg->m_dMarginRateByMoney = carriedRate(rates->m_dShortMarginRatioByMoney);
        leg->m_dMarginRateByVolume = carriedRate(rates->m_dShortMarginRatioByVolume);
    }
    // Without instrument detail the multiple is 0, and refresh then counts the by-volume part
    // alone.
    leg->m_nVolumeMultiple = fee->m_instrumentDetail ? fee->m_instrumentDetail->VolumeMultiple : 0;
}

void CCombinePositionDetailHelper::refreshMargin(boost::shared_ptr<CAccountData> account,
                                                 boost::shared_ptr<CCombinePositionDetail> leg,
                                                 boost::shared_ptr<CCombinePositionDetail> otherLeg)
{
    if (!account || !leg || !otherLeg) {
        return;
    }
    // Ordered by leg id, so that the tie rule of tryRefreshMargin does not depend on the order of
    // the arguments. Only the id of `leg` is looked at; `otherLeg` is taken to be its counterpart.
    const boost::shared_ptr<CCombinePositionDetail>& first = leg->m_nLegId == 0 ? leg : otherLeg;
    const boost::shared_ptr<CCombinePositionDetail>& second = leg->m_nLegId == 0 ? otherLeg : leg;
    bool firstChanged = false;
    bool secondChanged = false;
    tryRefreshMargin(first.get(), second.get(), account, firstChanged, secondChanged);
    // A leg whose role did not change is not sent to the store again.
    if (firstChanged) {
        account->updateData(first, false);
    }
    if (secondChanged) {
        account->updateData(second, false);
    }
}

// A leg named after the '&' is leg 1, one named before it leg 0. In "SP a2401&a2405" the '&' is at
// 8: a2401 at 3 gives 0, a2405 at 9 gives 1. The first occurrence counts, so a code that appears
// on both sides gives 0.
int CCombinePositionDetailHelper::getLegId(const std::string& combinationCode, const std::string& legCode)
{
    const std::string::size_type legAt = combinationCode.find(legCode);
    const std::string::size_type ampersandAt = combinationCode.find('&');
    // npos is the largest unsigned value and would compare as behind the '&'; as -1, a code that
    // is not found gives 0.
    const long long legPos = legAt == std::string::npos ? -1 : static_cast<long long>(legAt);
    const long long ampersandPos = ampersandAt == std::string::npos ? -1 : static_cast<long long>(ampersandAt);
    return ampersandPos < legPos ? 1 : 0;
}

int CCombinePositionDetailHelper::getRefLegId(int legId)
{
    return legId == 0 ? 1 : 0;
}

// Uses the leg's own trade id and open date, not the combination's trade id. The parts must match
// those the position was filed under, or split cannot find it.
std::string CCombinePositionDetailHelper::genPositionKey(const CCombinePositionDetail& leg)
{
    return CPositionDetail::genKey(leg.m_accountInfo, leg.m_strExchangeID, leg.m_strInstrumentID, leg.m_nHedgeFlag,
                                   leg.m_nDirection, leg.m_strOpenDate, leg.m_strTradeID, std::string(), '0', 0);
}

// Keeps `volumeKept` lots in the combination and moves the others to a new record: 5 lots with 2
// kept leave 2 here and 3 in `rest`. The kept volume may be 0 but must be below the present one;
// otherwise nothing happens.
void CCombinePositionDetailHelper::split(boost::shared_ptr<CCombinePositionDetail> combination,
                                         boost::shared_ptr<CAccountData> account, int volumeKept)
{
    if (!combination || !account || volumeKept < 0 || volumeKept >= combination->m_nVolume) {
        return;
    }
    const int oldVolume = combination->m_nVolume;
    const boost::shared_ptr<CCombinePositionDetail> rest =
        boost::dynamic_pointer_cast<CCombinePositionDetail>(combination->copy());
    rest->m_nVolume = oldVolume - volumeKept;
    // The copy starts with the original's key, so the trade id is advanced at least once, and
    // further while the store already has a record under the new key. The break prevents an
    // endless loop.
    do {
        const std::string next = DataHelper::getNextTradeId(rest->m_strComTradeID);
        if (next == rest->m_strComTradeID) {
            break;  // the number cannot grow any further
        }
        rest->m_strComTradeID = next;
    } while (account->getData(RECORD_COMBINE_POSITION_DETAIL, rest->getKey()));
    account->updateData(rest, false);

    // Changed after the copy was taken, since `rest` starts from the full record. From here on,
    // the earlier volume is available only in oldVolume.
    combination->m_nVolume = volumeKept;

    boost::shared_ptr<CPositionDetail> position;
    getDataAs(account, RECORD_POSITION_DETAIL, genPositionKey(*combination), position);
    // The combination has already been split at this point and stays so; only the position is left
    // untouched.
    if (!position) {
        QN_LOG_PF(QN_LOG_ERROR, "[combine] can not find combine ref position, combine(%s, %s, %d)",
                  combination->m_strComTradeID.c_str(), combination->m_strComInstrumentID.c_str(), volumeKept);
        return;
    }
    // A mismatch is only logged, and the position is still split to the same kept volume.
    if (position->m_nVolume != oldVolume) {
        QN_LOG_PF(QN_LOG_ERROR,
                  "[combine] position and combine volume is not equal, combine(%s, %s, %d), position(%s, %d)",
                  combination->m_strComTradeID.c_str(), combination->m_strComInstrumentID.c_str(), volumeKept,
                  position->m_strTradeID.c_str(), static_cast<int>(position->m_nVolume));
    }
    CPositionDetailHelper::splitPosition(account, position, volumeKept);
    account->updateData(position, false);
}

// Tells which leg an arriving record is by looking for leg 0 under the same key. If that is stored
// with a2401, a record for a2405 gets 1 and another for a2401 gets 0; with nothing stored, the
// record counts as the first leg.
int CCombinePositionDetailHelper::getHsLegId(boost::shared_ptr<CAccountData> account,
                                             boost::shared_ptr<CCombinePositionDetail> leg)
{
    if (!account || !leg) {
        return 0;
    }
    // getKey depends on the leg id, so it is set to 0 to look up the first leg. It stays 0
    // afterwards: the caller has to store the returned id.
    leg->m_nLegId = 0;
    const boost::shared_ptr<CCombinePositionDetail> first = storedCombination(account, leg->getKey());
    if (!first) {
        return 0;
    }
    // The first leg of this combination is stored already: a deal of another code is its second leg.
    return first->m_strInstrumentID == leg->m_strInstrumentID ? first->m_nLegId : getRefLegId(first->m_nLegId);
}

}  // namespace qnservice
