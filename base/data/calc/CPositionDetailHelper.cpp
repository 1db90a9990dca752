/*
 * Converts position records both ways between single details and statistics. Going to statistics,
 * each detail either becomes a record of its own or is netted with the others of the same market
 * and code, using a map that lives for one call. Going back, a detail is filled in place from one
 * statistic, and the map version does this for a whole set and files the results under the
 * detail's own hash key. A missing trade date is looked up in the account's store, and cases that
 * would otherwise pass unnoticed are logged once per key.
 */
#include "calc/CPositionDetailHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "helper/LogOnceKeys.h"
#include "tradercenter/TraderCenter.h"
#include "utils/Hash.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// A statistics record standing for one detail; `merge` keeps magnitudes and the frozen volume.
boost::shared_ptr<CPositionStatics> newStatics(const CPositionDetail& d, bool merge)
{
    const boost::shared_ptr<CPositionStatics> stat = boost::make_shared<CPositionStatics>();
    CPositionStatics& s = *stat;
    s.m_accountInfo = d.m_accountInfo;
    s.m_strExchangeID = d.m_strExchangeID;
    s.m_strExchangeName = d.m_strExchangeName;
    s.m_strProductID = d.m_strProductID;
    s.m_strInstrumentID = d.m_strInstrumentID;
    s.m_strInstrumentName = d.m_strInstrumentName;
    s.m_nDirection = d.m_nDirection;
    s.m_nHedgeFlag = d.m_nHedgeFlag;
    // Set whatever the detail says; translate later carries the flag over into the detail it
    // fills.
    s.m_bIsToday = true;
    s.m_strSecuAccount = d.m_strSecuAccount;
    s.m_strExpireDate = d.m_strExpireDate;
    // Merging needs magnitudes because mergeInto reads the side from the direction field: a volume
    // of -300 starts the group as 300. Without merging the sign is passed through.
    s.m_nVolume = merge ? std::llabs(d.m_nVolume) : d.m_nVolume;
    s.m_dPositionCost = merge ? std::fabs(d.m_dOpenCost) : d.m_dOpenCost;
    s.m_dOpenPrice = d.m_dOpenPrice;
    // A single detail has one price, so the average equals the open price. mergeInto touches
    // neither, and a merged record therefore shows the prices of its first detail.
    s.m_dAvgPrice = d.m_dOpenPrice;
    s.m_dPositionProfit = d.m_dPositionProfit;
    s.m_dMargin = d.m_dMargin;
    s.m_dMarketValue = d.m_dInstrumentValue;
    s.m_nFrozenVolume = merge ? d.m_nFrozenVolume : 0;
    s.m_nCanUseVolume = d.m_nCanUseVolume;
    s.m_nCanUseVolume2 = d.m_nCanUseVolume;
    s.m_nOnRoadVolume = d.m_nOnRoadVolume;
    s.m_nYesterdayVolume = d.m_nYesterdayVolume;
    s.m_nYesterdayVolume2 = d.m_nYesterdayVolume;
    // The settlement price travels under another name in the statistics record; translate puts it
    // back into m_dSettlementPrice. Change both places together.
    s.m_dReferencePrice = d.m_dSettlementPrice;
    s.m_dProfitRate = d.m_dProfitRate;
    s.m_dLastPrice = d.m_dLastPrice;
    s.m_nSideFlag = d.m_nSideFlag;
    s.m_dStockCost = d.m_dStockCost;
    s.m_dExchangeRate = d.m_dExchangeRate;
    s.m_dExchangeRate2 = d.m_dExchangeRate;
    s.m_dRealHoldMargin = d.m_dRealHoldMargin;
    s.m_dUnderlyingPrice = d.m_dUnderlyingPrice;
    s.m_dOptionMargin = d.m_dOptionMargin;
    s.m_nCoveredVolume = d.m_nCoveredVolume;
    s.m_nSecuAccount = d.m_nSecuAccount;
    // The amounts both records carry.
    s.m_dCommission = d.m_dCommission;
    s.m_dFrozenMargin = d.m_dFrozenMargin;
    s.m_dFrozenCommission = d.m_dFrozenCommission;
    s.m_dInterest = d.m_dInterest;
    s.m_dExchangeMargin = d.m_dExchangeMargin;
    s.m_dCostPrice = d.m_dCostPrice;
    s.m_dPledgeAmount = d.m_dPledgeAmount;
    s.m_dPreMarketValue = d.m_dPreMarketValue;
    return stat;
}

// Nets a further detail of the instrument into its merged record.
void mergeInto(CPositionStatics& s, const CPositionDetail& d)
{
    // The volume before netting is needed below to scale the cost.
    const int64_t before = s.m_nVolume;
    if (s.m_nDirection == d.m_nDirection) {
        s.m_dPositionCost += d.m_dPositionCost;
        s.m_nVolume += d.m_nVolume;
    } else {
        // Opposite sides cancel, and the cost shrinks with the volume. A holding of 10 with a cost
        // of 1000 that meets 4 on the other side leaves 6, a factor of 0.6 and a cost of 600. A
        // group already netted to 0 skips the scaling, which would divide by zero.
        s.m_nVolume -= d.m_nVolume;
        if (before != 0) {
            s.m_dPositionCost *= std::fabs(static_cast<double>(s.m_nVolume) / static_cast<double>(before));
        }
    }
    // A result below zero means the later detail outweighs the group, so the side changes: 4
    // against 10 gives -6, stored as 6 in the later direction. This test has to run before the
    // sign is dropped.
    if (s.m_nVolume <= 0) {
        s.m_nDirection = d.m_nDirection;
    }
    s.m_nVolume = std::llabs(s.m_nVolume);
    // DBL_MAX marks a margin that is not set, and adding it would swamp the sum.
    if (d.m_dMargin != DBL_MAX) {
        s.m_dMargin += d.m_dMargin;
    }
}

uint64_t instrumentGroupKey(const CPositionDetail& d)
{
    // The checksum of the market seeds that of the code, so both take part in the key. Direction
    // is left out on purpose of netting: opposite holdings must land in one group. Account and
    // hedge flag are not in the key either, so a merged record carries those of its first detail.
    const uint64_t market = crc64(0, reinterpret_cast<const unsigned char*>(d.m_strExchangeID.data()),
                                  d.m_strExchangeID.size());
    return crc64(market, reinterpret_cast<const unsigned char*>(d.m_strInstrumentID.data()),
                 d.m_strInstrumentID.size());
}

// The detail is filled in place, so an empty one fills nothing: a host that passed a fresh pointer to receive
// the result would read nothing without a word. Said once per statistic.
[[gnu::cold, gnu::noinline]] void noteEmptyDetail(const CPositionStatics& statics)
{
    // Never destroyed: details may be rebuilt from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    const std::string key = statics.getKey();
    QN_LOG_FMT(said->onceLevel(key, "CPositionDetailHelper::translate :", "statistics"),
               "CPositionDetailHelper::translate : an empty detail pointer for statistic {0}: nothing filled (the "
               "detail is filled in place: pass one made with boost::make_shared<CPositionDetail>())",
               key);
}

// A registered store has no trade date until setTradeDate: the detail then gets an empty open date, which reads
// like a holding of no day. Said once per account.
[[gnu::cold, gnu::noinline]] void noteNoTradeDate(const CPositionStatics& statics, const std::string& accountKey)
{
    // Kept for the life of the process for the same reason as in noteEmptyDetail.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    QN_LOG_FMT(said->onceLevel(accountKey, "CPositionDetailHelper::translate :", "accounts"),
               "CPositionDetailHelper::translate : statistic {0} is given no trade date and the store of account "
               "{1} has none (CAccountData::setTradeDate, or no store registered): the detail's open date is empty",
               statics.getKey(), accountKey);
}

}  // namespace

void CPositionDetailHelper::posDetail2Static(const std::vector<boost::shared_ptr<IData> >& details,
                                             std::vector<boost::shared_ptr<IData> >& statics, bool merge)
{
    // Groups come out in the order of their hash keys, not in the order of the input. Without
    // merging, the records follow the input and this map stays empty.
    std::map<uint64_t, boost::shared_ptr<CPositionStatics> > groups;
    for (const boost::shared_ptr<IData>& record : details) {
        const boost::shared_ptr<CPositionDetail> detail = boost::dynamic_pointer_cast<CPositionDetail>(record);
        // Null entries and records of another type both fail the cast and are skipped.
        if (!detail) {
            continue;
        }
        if (!merge) {
            statics.push_back(newStatics(*detail, false));
            continue;
        }
        // Looking up a new key creates an empty pointer, which marks the first detail of a group.
        // The reference lets the new record be stored without a second lookup.
        boost::shared_ptr<CPositionStatics>& group = groups[instrumentGroupKey(*detail)];
        if (!group) {
            group = newStatics(*detail, true);
        } else {
            mergeInto(*group, *detail);
        }
    }
    for (const std::map<uint64_t, boost::shared_ptr<CPositionStatics> >::value_type& entry : groups) {
        // Results are appended, so records already in the caller's vector remain.
        statics.push_back(entry.second);
    }
}

void CPositionDetailHelper::translate(const boost::shared_ptr<CPositionStatics>& statics,
                                      boost::shared_ptr<CPositionDetail>& detail, std::string tradeDate)
{
    // A missing statistic returns silently, while an empty detail is reported, because the caller
    // would otherwise take an untouched pointer for a result.
    if (!statics || !detail) {
        if (statics) noteEmptyDetail(*statics);
        return;
    }
    const CPositionStatics& s = *statics;
    CPositionDetail& d = *detail;

    // A statistics record stands for no single opening: nothing of an opening trade or a close survives.
    d.m_strProductName.clear();
    d.m_strTradeID.clear();
    d.m_strComTradeID.clear();
    d.m_orderTag.reset();
    d.m_nLegId = 0;
    d.m_nCloseVolume = 0;
    d.m_dCloseAmount = 0.0;
    d.m_dCloseProfit = 0.0;
    d.m_dLastSettlementPrice = 0.0;
    d.m_nPositionType = '0';

    // A date passed in wins over the store. A statistic without account info has no store to ask,
    // so its open date stays empty and no note is written.
    if (tradeDate.empty() && s.m_accountInfo) {
        tradeDate = getTradeDate(s.m_accountInfo->getKey());
        if (__builtin_expect(tradeDate.empty(), 0)) noteNoTradeDate(s, s.m_accountInfo->getKey());
    }
    d.m_strOpenDate = tradeDate;

    d.m_accountInfo = s.m_accountInfo;
    d.m_strExchangeID = s.m_strExchangeID;
    d.m_strExchangeName = s.m_strExchangeName;
    d.m_strProductID = s.m_strProductID;
    d.m_strInstrumentID = s.m_strInstrumentID;
    d.m_strInstrumentName = s.m_strInstrumentName;
    d.m_nHedgeFlag = s.m_nHedgeFlag;
    d.m_nDirection = s.m_nDirection;
    d.m_nVolume = s.m_nVolume;
    d.m_dOpenPrice = s.m_dOpenPrice;
    d.m_dMargin = s.m_dMargin;
    // The statistic has a single cost, which fills both cost fields. newStatics reads the open
    // cost, so leaving either out would lose the amount on the way back.
    d.m_dOpenCost = s.m_dPositionCost;
    d.m_dPositionCost = s.m_dPositionCost;
    d.m_dSettlementPrice = s.m_dReferencePrice;
    d.m_dFloatProfit = s.m_dFloatProfit;
    d.m_dMarketValue = s.m_dMarketValue;
    // newStatics takes its market value from m_dInstrumentValue, so this second copy keeps the
    // amount through a round trip.
    d.m_dInstrumentValue = s.m_dMarketValue;
    d.m_dPositionProfit = s.m_dPositionProfit;
    d.m_bIsToday = s.m_bIsToday;
    d.m_strSecuAccount = s.m_strSecuAccount;
    d.m_nFrozenVolume = s.m_nFrozenVolume;
    d.m_nCanUseVolume = s.m_nCanUseVolume;
    d.m_nOnRoadVolume = s.m_nOnRoadVolume;
    d.m_nYesterdayVolume = s.m_nYesterdayVolume;
    d.m_dLastPrice = s.m_dLastPrice;
    d.m_dProfitRate = s.m_dProfitRate;
    d.m_strExpireDate = s.m_strExpireDate;
    d.m_dStockCost = s.m_dStockCost;
    d.m_nSideFlag = s.m_nSideFlag;
    // The second of the two rates is the one carried over. newStatics sets both alike, but a
    // statistic filled elsewhere may hold different values.
    d.m_dExchangeRate = s.m_dExchangeRate2;
    d.m_dRealHoldMargin = s.m_dRealHoldMargin;
    d.m_dRoyalty = s.m_dRoyalty;
    d.m_dUnderlyingPrice = s.m_dUnderlyingPrice;
    d.m_dOptionMargin = s.m_dOptionMargin;
    d.m_nCoveredVolume = s.m_nCoveredVolume;
    d.m_nSecuAccount = s.m_nSecuAccount;
    // The amounts both records carry.
    d.m_dCommission = s.m_dCommission;
    d.m_dFrozenMargin = s.m_dFrozenMargin;
    d.m_dFrozenCommission = s.m_dFrozenCommission;
    d.m_dInterest = s.m_dInterest;
    d.m_dExchangeMargin = s.m_dExchangeMargin;
    d.m_dCostPrice = s.m_dCostPrice;
    d.m_dPledgeAmount = s.m_dPledgeAmount;
    d.m_dPreMarketValue = s.m_dPreMarketValue;
}

void CPositionDetailHelper::translate(const std::string& tradeDate,
                                      const std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                                      std::map<uint64_t, boost::shared_ptr<IData> >& details)
{
    // Earlier results are dropped first. Both parameters have the same map type, so passing one
    // map for both would empty the input before it is read.
    details.clear();
    for (const std::map<uint64_t, boost::shared_ptr<IData> >::value_type& entry : statics) {
        const boost::shared_ptr<CPositionStatics> stat = boost::dynamic_pointer_cast<CPositionStatics>(entry.second);
        if (!stat) {
            continue;
        }
        // The other overload fills in place and needs an existing object. A fresh one for each
        // statistic also keeps the stored details independent of each other.
        boost::shared_ptr<CPositionDetail> detail = boost::make_shared<CPositionDetail>();
        translate(stat, detail, tradeDate);
        // The hash can be taken only after translate has filled the detail, as it is built from
        // the detail's own fields. An empty slot means the key is new.
        boost::shared_ptr<IData>& slot = details[detail->getHashKey(0)];
        if (slot) {
            // The detail key has no today flag, key text or open price: such statistics of one holding meet here.
            // Never destroyed: details may be rebuilt from a static destructor at exit.
            static CLogOnceKeys* const said = new CLogOnceKeys(4096);
            const std::string key = detail->getKey();
            QN_LOG_FMT(said->onceLevel(key, "CPositionDetailHelper::translate :", "detail keys"),
                       "CPositionDetailHelper::translate : statistic {0} gives the position detail key {1} of an "
                       "earlier statistic: the later replaces it (one detail per account, code, direction, hedge flag "
                       "and trade date)",
                       stat->getKey(), key);
        }
        // The input map is walked in ascending key order, so when details collide, the statistic
        // with the highest key is the one that stays.
        slot = detail;
    }
}

std::string CPositionDetailHelper::getTradeDate(const std::string& accountKey)
{
    // An empty string covers three cases alike: no data center, no store for the account, or a
    // store whose date is not set. The caller treats them the same and logs one note.
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        return std::string();
    }
    const boost::shared_ptr<CAccountData> account = dataCenter->getAccount(accountKey);
    return account ? account->getTradeDate() : std::string();
}

}  // namespace qnservice
