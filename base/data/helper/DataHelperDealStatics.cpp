// Deal statistics: deals summed into one record per account, instrument, direction, offset and hedge flag
// (CDealStatics, kept in the account store), or per side and broker type into a caller's map
// (CStockDealStatics).

#include "helper/DataHelper.h"

#include <cmath>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "helper/LogOnceKeys.h"
#include "helper/StatisticsInstruments.h"
#include "record/OutterFutureHelper.h"
#include "records/DealRecords.h"
#include "records/DealStaticsRecords.h"
#include "records/MarketRecords.h"
#include "tessor/KeySplitter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Values are held as plain IData, so code that finds an entry must cast it down and cope with a
// cast that fails.
typedef std::map<uint64_t, boost::shared_ptr<IData> > StaticsMap;
typedef boost::shared_ptr<CInstrumentDetail> InstrumentPtr;

// Both price functions ask this first, so a broker type added here takes the futures formula for
// its deals whatever market the instrument belongs to.
bool isFuturesAccount(int brokerType)
{
    return brokerType == 1 || brokerType == 5;
}

using statistics::instrumentFromCenter;
using statistics::instrumentFromDataCenter;
using statistics::volumeMultiple;

// A multiplier that comes out as 0 (cut to nothing) would divide by zero: it counts as 1.
double nonZero(double multiplier)
{
    return multiplier == 0.0 ? 1.0 : multiplier;
}

// The multiplier is cut to a whole number first, so 10.5 counts as 10 and 0.5 becomes 0 and then
// 1. Without an instrument the divisor is 1 and the price is simply amount per unit.
double contractMultiple(const InstrumentPtr& instrument)
{
    return instrument ? nonZero(static_cast<int>(instrument->MultipleValue)) : 1.0;
}

// The zero test is made on the integer volume, not on the divisor, so a record whose volumes
// cancel out gets price 0 instead of a division by zero.
double ratio(double amount, double divisor, int64_t volume)
{
    return volume == 0 ? 0.0 : amount / divisor;
}

// Derives the average from sums that must already include the new deal. The order of the cases
// decides: an account with a futures broker type is priced as futures even for a foreign or option
// market, and the repo case comes before the market tests. The weighted argument matters for repo
// alone.
double dealStaticsPrice(const CDealStatics& stat, bool repo, double weighted)
{
    const int64_t volume = stat.m_nVolume;
    const double v = static_cast<double>(volume);
    if (stat.m_accountInfo && isFuturesAccount(stat.m_accountInfo->m_nBrokerType)) {
        const InstrumentPtr instrument = instrumentFromCenter(stat.m_strExchangeID, stat.m_strInstrumentID);
        // For example, an amount of 350000 over 10 lots with a multiplier of 10 gives 350000 / (10
        // * 10) = 3500.
        return ratio(stat.m_dTradeAmount, volumeMultiple(instrument) * v, volume);
    }
    if (repo) {
        return ratio(weighted, v, volume);
    }
    if (::isStockOptionMarket(stat.m_strExchangeID)) {
        const InstrumentPtr instrument = instrumentFromCenter(stat.m_strExchangeID, stat.m_strInstrumentID);
        return ratio(stat.m_dTradeAmount, contractMultiple(instrument) * v, volume);
    }
    if (::isForeignFuture(stat.m_strExchangeID)) {
        const InstrumentPtr instrument = instrumentFromCenter(stat.m_strExchangeID, stat.m_strInstrumentID);
        // The cut to a whole number comes before the division by 100, so an interest-rate
        // multiplier of 1250 ends as 12.5 and keeps its fraction.
        double multiple = static_cast<int>(volumeMultiple(instrument));
        // Interest-rate futures are quoted in hundredths of their value.
        if (COutterFutureHelper::isInterestGroup(instrument)) {
            multiple /= 100.0;
        }
        // A multiplier that was cut to 0 is replaced by 1 here, after the interest-rate step, so
        // both paths are covered. The quotient is then handed to calcTradePrice with the
        // instrument, which may be null.
        const double price = ratio(stat.m_dTradeAmount, v * nonZero(multiple), volume);
        return COutterFutureHelper::calcTradePrice(price, instrument);
    }
    return ratio(stat.m_dTradeAmount, v, volume);
}

// Counterpart of dealStaticsPrice for records without an account: the broker type is read from the
// record itself and instruments come from the data center. The foreign futures case stands before
// repo and divides by the uncut multiplier, with no interest-rate step, so the two functions are
// not interchangeable.
double stockDealStaticsPrice(const CStockDealStatics& stat, bool repo, double weighted)
{
    const int64_t volume = stat.m_nVolume;
    const double v = static_cast<double>(volume);
    if (isFuturesAccount(stat.m_nBrokerType)) {
        const InstrumentPtr instrument = instrumentFromDataCenter(stat.m_strExchangeID, stat.m_strInstrumentID);
        return ratio(stat.m_dTradeAmount, volumeMultiple(instrument) * v, volume);
    }
    if (::isForeignFuture(stat.m_strExchangeID)) {
        const InstrumentPtr instrument = instrumentFromDataCenter(stat.m_strExchangeID, stat.m_strInstrumentID);
        return ratio(stat.m_dTradeAmount, v * volumeMultiple(instrument), volume);
    }
    if (repo) {
        return ratio(weighted, v, volume);
    }
    if (::isStockOptionMarket(stat.m_strExchangeID)) {
        const InstrumentPtr instrument = instrumentFromDataCenter(stat.m_strExchangeID, stat.m_strInstrumentID);
        return ratio(stat.m_dTradeAmount, contractMultiple(instrument) * v, volume);
    }
    return ratio(stat.m_dTradeAmount, v, volume);
}

// Starts a record that already counts its first deal. The average is that deal's own price, taken
// as it is; dealStaticsPrice comes into play only when a later deal or change reaches the record.
boost::shared_ptr<CDealStatics> newDealStatics(const CDealDetail& deal, const std::string& keyText)
{
    const boost::shared_ptr<CDealStatics> stat = boost::make_shared<CDealStatics>();
    stat->m_accountInfo = deal.m_accountInfo;
    stat->m_strExchangeID = deal.m_strExchangeID;
    stat->m_strExchangeName = deal.m_strExchangeName;
    stat->m_strInstrumentID = deal.m_strInstrumentID;
    stat->m_strInstrumentName = deal.m_strInstrumentName;
    stat->m_strProductName = deal.m_strProductName;
    stat->m_nDirection = deal.m_nDirection;
    stat->m_nOffsetFlag = deal.m_nOffsetFlag;
    stat->m_nHedgeFlag = deal.m_nHedgeFlag;
    stat->m_dAveragePrice = deal.m_dPrice;
    stat->m_nVolume = deal.m_nVolume;
    stat->m_dCommission = deal.m_dCommission;
    stat->m_dTradeAmount = deal.m_dTradeAmount;
    stat->m_dExtraAmount = deal.m_dExtraAmount;
    stat->m_nDealCount = 1;
    stat->m_strKeyText = keyText;
    return stat;
}

}  // namespace

// Rebuilds the account's statistics from its stored deals. With byTag set, only deals whose order
// tag matches tagKey are counted, and the records of the others are gone after the clearing.
void DataHelper::tryDealDetailtoDealStatic(boost::shared_ptr<CAccountData> account, bool byTag, std::string tagKey)
{
    if (!account) {
        return;
    }
    // Held over the clearing and the whole rebuild, so that code taking the same lock does not
    // meet half-summed records.
    CAccountData::Lock lock(account);
    // The old records must go first: the loop below adds each deal in full, and sums left from
    // before would be counted twice.
    clearMetaData(account, RECORD_DEAL_STATICS);
    std::vector<boost::shared_ptr<CDealDetail> > deals;
    {
        // The deals are collected into a vector before any statistics are written, because each
        // step below calls updateData on this same account; the loop then does not depend on an
        // iterator into the store. Entries of another class are passed over.
        const HashDataMap& stored = account->getMapDataRef(RECORD_DEAL_DETAIL);
        deals.reserve(stored.size());
        for (const HashDataMap::value_type& entry : stored) {
            const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(entry.second);
            if (deal) {
                deals.push_back(deal);
            }
        }
    }
    StaticsMap& statics = account->getMapDataRef(RECORD_DEAL_STATICS);
    for (const boost::shared_ptr<CDealDetail>& deal : deals) {
        transDealDetailtoDealStatic(statics, deal, account, boost::shared_ptr<CDealDetail>(), byTag, tagKey, false);
    }
}

// Applies one deal to the existing statistics without a rebuild. Without an old version the deal
// is added in full; with one, only the difference between the two is added. An oldDeal that is no
// CDealDetail counts as no old version.
void DataHelper::tryDealDetailtoDealStatic(boost::shared_ptr<IData> deal, boost::shared_ptr<CAccountData> account,
                                           boost::shared_ptr<IData> oldDeal, bool byTag, std::string tagKey)
{
    const boost::shared_ptr<CDealDetail> newDeal = boost::dynamic_pointer_cast<CDealDetail>(deal);
    if (!account || !newDeal) {
        return;
    }
    const boost::shared_ptr<CDealDetail> previous = boost::dynamic_pointer_cast<CDealDetail>(oldDeal);
    // newDeal is known to be non-null here, so a missing old version never matches. The case is
    // only logged, and the call goes on with a difference of zero; if no record exists yet for the
    // key, one is still created from the deal.
    if (previous == newDeal) {
        // A stored deal changed in place is its own old version: the difference is nothing, whatever changed.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);
        QN_LOG_FMT(said->onceLevel(account->getKey(), "DataHelper::tryDealDetailtoDealStatic :", "accounts"),
                   "DataHelper::tryDealDetailtoDealStatic : deal {0} of account {1} is passed as its own old version "
                   "(one object): its change counts as none and the statistics stay; change a copy (copy()) and "
                   "pass the stored deal as the old version",
                   newDeal->m_strDealID, account->getKey());
    }
    CAccountData::Lock lock(account);
    transDealDetailtoDealStatic(account->getMapDataRef(RECORD_DEAL_STATICS), newDeal, account, previous, byTag,
                                tagKey, false);
}

// Core step behind both account overloads: finds or creates the deal's record, updates its sums,
// then its price. Returns the record's key, or 0 when the deal is null or its tag does not match.
// It takes no lock itself; the two overloads above hold the account's lock around it.
uint64_t DataHelper::transDealDetailtoDealStatic(std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                                                 const boost::shared_ptr<CDealDetail>& deal,
                                                 const boost::shared_ptr<CAccountData>& account,
                                                 const boost::shared_ptr<CDealDetail>& oldDeal, bool byTag,
                                                 std::string tagKey, bool keyByTagText)
{
    if (!deal) {
        return 0;
    }
    const boost::shared_ptr<CKpOrderTag>& tag = deal->m_orderTag;
    // The tag is compared as text, portfolio id, KEY_SPLITTER and portfolio text, so tagKey must
    // be built in exactly that form. A deal without a tag never matches.
    if (byTag && (!tag || std::to_string(tag->m_nPortfolioId) + KEY_SPLITTER + tag->m_strPortfolioText != tagKey)) {
        return 0;
    }
    // With keyByTagText the tag's key becomes part of the hash, which gives each tag its own
    // record. Otherwise the text is empty and deals with different tags share one record.
    const std::string keyText = keyByTagText && tag ? tag->m_strTagKey : std::string();
    const uint64_t key = CDealStatics::genHashKey(deal->m_accountInfo, deal->m_strExchangeID, deal->m_strInstrumentID,
                                                  deal->m_nDirection, deal->m_nOffsetFlag, deal->m_nHedgeFlag,
                                                  keyText, 0);

    boost::shared_ptr<CDealStatics> stat;
    const StaticsMap::iterator stored = statics.find(key);
    if (stored == statics.end()) {
        stat = newDealStatics(*deal, keyText);
        statics.emplace(key, stat);
    } else {
        stat = boost::dynamic_pointer_cast<CDealStatics>(stored->second);
        // An entry of another class under this key is left alone: nothing is added, yet the key is
        // still returned.
        if (!stat) {
            return key;
        }
        const bool repo = ::isLoanRepurchaseImpawn(deal->m_strExchangeID, deal->m_strInstrumentID);
        // Repo deals carry a rate, not a price: their average is weighted by volume.
        double weighted = 0.0;
        if (!oldDeal) {
            if (repo) {
                // Must be computed before the volume is raised, since it needs the old volume with
                // the old average. With 30 held at 1.8 and a deal of 10 at 2.0 it is 20 + 54 = 74,
                // and 74 / 40 gives 1.85.
                weighted = deal->m_nVolume * deal->m_dPrice + stat->m_nVolume * stat->m_dAveragePrice;
            }
            stat->m_dCommission += deal->m_dCommission;
            stat->m_dTradeAmount += deal->m_dTradeAmount;
            stat->m_dExtraAmount += deal->m_dExtraAmount;
            stat->m_nDealCount += 1;
            stat->m_nVolume += deal->m_nVolume;
        } else {
            // Widened before the subtraction so that the difference is taken in 64 bits; it is
            // negative when the deal shrank.
            const int64_t volumeChange = static_cast<int64_t>(deal->m_nVolume) - oldDeal->m_nVolume;
            if (repo) {
                weighted = volumeChange * deal->m_dPrice + stat->m_nVolume * stat->m_dAveragePrice;
            }
            // The deal count stays as it is in this branch, because a changed deal was counted
            // when it first came in.
            stat->m_dCommission += deal->m_dCommission - oldDeal->m_dCommission;
            stat->m_dTradeAmount += deal->m_dTradeAmount - oldDeal->m_dTradeAmount;
            stat->m_dExtraAmount += deal->m_dExtraAmount - oldDeal->m_dExtraAmount;
            stat->m_nVolume += volumeChange;
        }
        // Needs the sums as updated above, as the price is amount over total volume.
        stat->m_dAveragePrice = dealStaticsPrice(*stat, repo, weighted);
    }
    // Without an account the result lives only in the caller's map.
    if (account) {
        account->updateData(stat, false);
    }
    return key;
}

// Sums a deal into the caller's map across accounts: the key holds the broker type but no account.
// The caller owns the map and guards it, as no lock is taken here.
void DataHelper::transStockDealDetailtoDealStatic(std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                                                  const boost::shared_ptr<CDealDetail>& deal)
{
    if (!deal) {
        return;
    }
    // A deal without account information is grouped under broker type 2, which also selects the
    // non-futures price formulas.
    const int brokerType = deal->m_accountInfo ? deal->m_accountInfo->m_nBrokerType : 2;
    // Buy or sell is worked out from market, direction and offset together and kept as the
    // character code '0' or '1', not as the number 0 or 1.
    const int side = isBuy(deal->m_strExchangeID, static_cast<EEntrustBS>(deal->m_nDirection),
                           static_cast<EOffset_Flag_Type>(deal->m_nOffsetFlag))
                         ? '0'
                         : '1';
    const uint64_t key = CStockDealStatics::genHashKey(deal->m_strExchangeID, deal->m_strInstrumentID, side,
                                                       deal->m_nOffsetFlag, deal->m_nHedgeFlag, brokerType, -1, 0);
    boost::shared_ptr<CStockDealStatics> stat;
    const StaticsMap::iterator stored = statics.find(key);
    if (stored == statics.end()) {
        stat = boost::make_shared<CStockDealStatics>();
        stat->m_strExchangeID = deal->m_strExchangeID;
        stat->m_strExchangeName = deal->m_strExchangeName;
        stat->m_strInstrumentID = deal->m_strInstrumentID;
        stat->m_strInstrumentName = deal->m_strInstrumentName;
        stat->m_nSide = side;
        stat->m_nOffsetFlag = deal->m_nOffsetFlag;
        stat->m_nHedgeFlag = deal->m_nHedgeFlag;
        stat->m_dAveragePrice = deal->m_dPrice;
        // Volume and count start at 0 because the shared code below adds the first deal too. This
        // differs from newDealStatics, which takes the first deal in at once.
        stat->m_nVolume = 0;
        stat->m_nDealCount = 0;
        stat->m_nStockStatAttr = deal->m_nStockStatAttr;
        stat->m_nBrokerType = brokerType;
        // The same -1 goes into genHashKey above; the record's fields and its key have to agree.
        stat->m_nKeyValue = -1;
        stat->m_dExtraAmount = 0.0;
        statics.emplace(key, stat);
    } else {
        stat = boost::dynamic_pointer_cast<CStockDealStatics>(stored->second);
        if (!stat) {
            return;
        }
    }
    const bool repo = ::isLoanRepurchaseImpawn(deal->m_strExchangeID, deal->m_strInstrumentID);
    // Taken before the volume grows. For a fresh record the old volume is 0, so the starting
    // average has no weight and the first deal's price results.
    const double weighted = repo ? deal->m_nVolume * deal->m_dPrice + stat->m_nVolume * stat->m_dAveragePrice : 0.0;
    stat->m_dCommission += deal->m_dCommission;
    stat->m_dTradeAmount += deal->m_dTradeAmount;
    stat->m_dExtraAmount += deal->m_dExtraAmount;
    stat->m_nVolume += deal->m_nVolume;
    stat->m_nDealCount += 1;
    stat->m_dAveragePrice = stockDealStaticsPrice(*stat, repo, weighted);
}

}  // namespace qnservice
