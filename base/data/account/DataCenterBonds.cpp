// Bond tables, HS accounts, code mapping and the market-kind tests of the data center.
//
// Convertible bonds, CBond infos, interest payments and the market-kind tests belong to the instrument centre;
// the data center passes them through (an answer of "nothing" while no instrument centre is installed).

#include "account/DataCenter.h"

#include <cfloat>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

#include "config/ConfigCollector.h"
#include "records/BondRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/Hash.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// Answers bond, account and code-mapping questions for the data center in two ways.
// Convertible-bond, CBond, interest and market-kind calls are handed to the instrument centre
// through one helper, which supplies the empty answer. Valuations, trade infos, levels, category
// names, HS accounts and the code mapping sit in member maps, where the setters here write and the
// look-ups read under the same mutex. Keys must be formed alike on both sides, so writer and
// reader share a key helper or rely on matching record keys. Look-ups return copies of strings and
// maps, but records come back as shared pointers to the stored objects.
typedef boost::shared_lock<boost::shared_mutex> SharedLock;
typedef boost::unique_lock<boost::shared_mutex> ExclusiveLock;
typedef boost::lock_guard<boost::recursive_mutex> RecursiveLock;

boost::shared_ptr<IInstrumentCenter> instCenter()
{
    // Fetched anew on each call and not cached, so a centre installed later is picked up by the
    // next request.
    return TraderCenter::instance()->getInstCenter();
}

// Runs `ask` on the instrument centre; `none` while there is none.
template <class Result, class Ask>
Result askInstCenter(const Result& none, Ask ask)
{
    // The local pointer keeps the centre alive until ask returns, even if another one is installed
    // meanwhile. Ask runs before this function returns, which is why the callers' lambdas may
    // capture their arguments by reference. Result is deduced from none, so callers pass a typed
    // empty value.
    const boost::shared_ptr<IInstrumentCenter> center = instCenter();
    return center ? ask(*center) : none;
}

uint64_t valuationKey(const std::string& market, const std::string& code)
{
    // Both the update and the price look-up build their key here; a change made on one side alone
    // would make stored valuations unfindable. Market "SH" with code "010107" hashes the text
    // "SH010107".
    return utils::hash(market + code);
}

// Valuation prices not sent are DBL_MAX; negative ones (beyond rounding) are not prices either.
bool isUsablePrice(double price)
{
    // The lower bound leaves room for rounding: -0.000005 still counts as a price, -0.01 does not.
    // NaN fails the second comparison and is therefore rejected too.
    return price != DBL_MAX && price >= -1e-5;
}

double usableOrZero(double price)
{
    // An accepted price is passed on unchanged, so a tiny negative within the tolerance stays
    // negative and is not raised to zero.
    return isUsablePrice(price) ? price : 0.0;
}

// Copies the name out while the shared lock is held, so the result stays valid after a later
// replacement. An unknown id and an id stored with an empty name give the same empty string.
std::string nameById(boost::shared_mutex& mutex, const std::map<int, std::string>& names, int id)
{
    SharedLock lock(mutex);
    const auto found = names.find(id);
    return found == names.end() ? std::string() : found->second;
}

// Swaps the whole table and does not merge: ids absent from the replacement are gone afterwards,
// and an empty replacement clears the table. The caller must pass the mutex that belongs to the
// map, as nothing here ties the two together.
void replaceNames(boost::shared_mutex& mutex, std::map<int, std::string>& names,
                  const std::map<int, std::string>& replacement)
{
    ExclusiveLock lock(mutex);
    names = replacement;
}

}  // namespace

// ---- Bond information of the instrument centre -------------------------------------------------------------------

void DataCenter::setConvertibleExpiresInfos(const ConvertibleExpiresMap& infos)
{
    // Without a centre the infos are dropped, not kept for later, so they have to be set again
    // once one is installed. The other two setters of this section behave the same way.
    if (const boost::shared_ptr<IInstrumentCenter> center = instCenter()) {
        center->setConvertibleExpiresInfos(infos);
    }
}

boost::shared_ptr<CConvertibleExpires> DataCenter::getConvertibleExpiresInfo(const std::string& code)
{
    return askInstCenter(boost::shared_ptr<CConvertibleExpires>(),
                         [&](IInstrumentCenter& c) { return c.getConvertibleExpiresInfo(code); });
}

IDataCenter::ConvertibleExpiresMap DataCenter::getConvertibleExpiresInfos()
{
    return askInstCenter(ConvertibleExpiresMap(), [](IInstrumentCenter& c) { return c.getConvertibleExpiresInfos(); });
}

void DataCenter::setCBondInfos(const CBondInfoMap& infos)
{
    if (const boost::shared_ptr<IInstrumentCenter> center = instCenter()) {
        center->setCBondInfos(infos);
    }
}

boost::shared_ptr<CBondInfo> DataCenter::getCBondInfo(const std::string& market, const std::string& code)
{
    return askInstCenter(boost::shared_ptr<CBondInfo>(),
                         [&](IInstrumentCenter& c) { return c.getCBondInfo(market, code); });
}

IDataCenter::CBondInfoMap DataCenter::getCBondInfos()
{
    return askInstCenter(CBondInfoMap(), [](IInstrumentCenter& c) { return c.getCBondInfos(); });
}

std::map<std::string, std::vector<std::string>> DataCenter::getCBondSameIssuer(const std::string& code)
{
    return askInstCenter(std::map<std::string, std::vector<std::string>>(),
                         [&](IInstrumentCenter& c) { return c.getCBondSameIssuer(code); });
}

void DataCenter::setBondInterestPayInfos(const BondInterestPayMap& infos)
{
    if (const boost::shared_ptr<IInstrumentCenter> center = instCenter()) {
        center->setBondInterestPayInfos(infos);
    }
}

boost::shared_ptr<CBondInterestPayInfo> DataCenter::getBondInterestPayInfo(const std::string& market,
                                                                           const std::string& code)
{
    return askInstCenter(boost::shared_ptr<CBondInterestPayInfo>(),
                         [&](IInstrumentCenter& c) { return c.getBondInterestPayInfo(market, code); });
}

IDataCenter::BondInterestPayMap DataCenter::getBondInterestPayInfos()
{
    return askInstCenter(BondInterestPayMap(), [](IInstrumentCenter& c) { return c.getBondInterestPayInfos(); });
}

// ---- Bond valuations ---------------------------------------------------------------------------------------------

void DataCenter::updateBondValuationData(const std::vector<boost::shared_ptr<IData>>& records)
{
    // Held for the whole batch, so a price look-up sees the table either before or after the
    // update, not halfway through it.
    RecursiveLock lock(m_mtxBondValuations);
    for (const boost::shared_ptr<IData>& record : records) {
        // Empty entries and records of other classes carry no valuation.
        const boost::shared_ptr<CBondValuationInfoDetail> valuation =
            boost::dynamic_pointer_cast<CBondValuationInfoDetail>(record);
        if (!valuation) {
            continue;
        }
        // Merges into the table: bonds missing from this batch keep their earlier valuation, and
        // if a bond occurs twice in the batch the later record wins.
        m_mapBondValuations[valuationKey(valuation->m_strMarket, valuation->m_strCode)] = valuation;
    }
}

// A result of 0.0 has several meanings: no valuation for the bond, an unknown price type, an
// unusable price, or a price that really is zero. Callers cannot tell these apart.
double DataCenter::getBondValuationPriceByType(const std::string& market, const std::string& code, int priceType)
{
    RecursiveLock lock(m_mtxBondValuations);
    const auto found = m_mapBondValuations.find(valuationKey(market, code));
    if (found == m_mapBondValuations.end() || !found->second) {
        return 0.0;
    }
    // The reference stays valid because the lock is held until return and the table keeps the
    // record alive.
    const CBondValuationInfoDetail& v = *found->second;
    switch (priceType) {
    // Types count from 0 while the price fields count from 1, so type 0 reads the first price and
    // type 8 the ninth.
    case 0: return usableOrZero(v.m_dPrice1);
    case 1: return usableOrZero(v.m_dPrice2);
    case 2: return usableOrZero(v.m_dPrice3);
    case 3: return usableOrZero(v.m_dPrice4);
    case 4: return usableOrZero(v.m_dPrice5);
    case 5: return usableOrZero(v.m_dPrice6);
    case 6: return usableOrZero(v.m_dPrice7);
    case 7: return usableOrZero(v.m_dPrice8);
    case 8: return usableOrZero(v.m_dPrice9);
    case 9:
        // The first of the first, fifth and third prices that is there.
        for (double price : {v.m_dPrice1, v.m_dPrice5, v.m_dPrice3}) {
            // The order of the list is the priority. With the first price at DBL_MAX and the fifth
            // at 101.2 the answer is 101.2, whatever the third holds. A first price of 0.0 counts
            // as present and ends the search with 0.0.
            if (isUsablePrice(price)) {
                return price;
            }
        }
        return 0.0;
    default:
        return 0.0;
    }
}

// ---- Bond trade infos --------------------------------------------------------------------------------------------

void DataCenter::setBondTradeInfos(const std::string& market,
                                   const std::vector<boost::shared_ptr<CBondTradeInfo>>& infos)
{
    // An empty list leaves the market's rows as they are, so this call cannot be used to clear a
    // market that way.
    if (infos.empty()) {
        return;
    }
    ExclusiveLock lock(m_mtxBondTradeInfos);
    std::map<uint64_t, boost::shared_ptr<CBondTradeInfo>>& table = m_mapBondTradeInfos[market];
    // Only this market's rows are replaced; other markets keep theirs. A list holding nothing but
    // null entries passes the empty check above and leaves the market with no rows.
    table.clear();
    for (const boost::shared_ptr<CBondTradeInfo>& info : infos) {
        if (info) {
            // The record's own key with argument 0 has to equal what genHashKey gives for market,
            // code, trade type and 0, since getBondTradeInfo searches by that.
            table[info->getHashKey(0)] = info;
        }
    }
}

boost::shared_ptr<CBondTradeInfo> DataCenter::getBondTradeInfo(const std::string& market, const std::string& code,
                                                               int tradeType, bool create)
{
    {
        // The inner block releases the shared lock before the configuration is consulted, so
        // setters are not held up by the fallback below.
        SharedLock lock(m_mtxBondTradeInfos);
        const auto table = m_mapBondTradeInfos.find(market);
        if (table != m_mapBondTradeInfos.end()) {
            const auto found = table->second.find(CBondTradeInfo::genHashKey(market, code, tradeType, 0));
            if (found != table->second.end()) {
                return found->second;
            }
        }
    }
    // The fallback needs both the caller's consent through create and the exact market text "SH";
    // otherwise a missing row is answered with a null pointer.
    if (!create || market != "SH") {
        return boost::shared_ptr<CBondTradeInfo>();
    }
    // Shanghai fixed-income codes without a row of their own trade by the configured limits of the trade type.
    const boost::shared_ptr<SHFixIncomeLimit> limit = ConfigCollector::instance()->getSHFixIncomeLimit(tradeType);
    if (!limit) {
        return boost::shared_ptr<CBondTradeInfo>();
    }
    // The fallback record is not put into the table: each call builds a new one, and changing it
    // affects nobody else. A row found above is the shared stored object, where a change is seen
    // by other holders.
    const boost::shared_ptr<CBondTradeInfo> info = boost::make_shared<CBondTradeInfo>();
    info->m_strMarket = market;
    info->m_strCode = code;
    info->m_nBondTradeType = tradeType;
    info->m_dPriceTick = limit->m_dPriceTick;
    info->m_dValue3 = 1e10;
    info->m_dValue4 = limit->m_dPriceTick;
    // Field numbers of the two records do not correspond: here the fourth limit value feeds the
    // fifth info value. Keep the pairs below as they are and do not line them up by number.
    info->m_nValue5 = static_cast<int64_t>(limit->m_nValue4);
    info->m_nValue6 = limit->m_nValue3;
    info->tradeUnit = limit->m_nValue1;
    info->m_nValue8 = static_cast<int64_t>(limit->m_nValue6);
    info->m_nValue9 = limit->m_nValue5;
    info->m_nValue10 = limit->m_nValue2;
    return info;
}

IDataCenter::BondTradeInfoTable DataCenter::getBondInfos()
{
    SharedLock lock(m_mtxBondTradeInfos);
    // Copies the maps but not the records, so the caller can iterate without the lock while still
    // sharing each record with the table.
    return m_mapBondTradeInfos;
}

// ---- Bond levels and rating categories ---------------------------------------------------------------------------

void DataCenter::setBondLevelInfos(const BondLevelTable& levels)
{
    // An empty table is ignored and the previous levels stay, unlike the category names below,
    // where an empty map clears.
    if (levels.empty()) {
        return;
    }
    ExclusiveLock lock(m_mtxBondLevelInfos);
    m_mapBondLevelInfos = levels;
}

void DataCenter::getBondLevelInfos(const std::string& code, std::string& firstLevel, std::string& secondLevel)
{
    SharedLock lock(m_mtxBondLevelInfos);
    const auto found = m_mapBondLevelInfos.find(code);
    // For an unknown code both output strings are left untouched, so whatever the caller had in
    // them remains. Set them to a known value before the call.
    if (found != m_mapBondLevelInfos.end() && found->second) {
        firstLevel = found->second->m_strFirstLevel;
        secondLevel = found->second->m_strSecondLevel;
    }
}

IDataCenter::BondLevelTable DataCenter::getBondLevelInfos()
{
    ExclusiveLock lock(m_mtxBondLevelInfos);
    return m_mapBondLevelInfos;
}

std::string DataCenter::getBondGuaranteeInfo(const std::string& code)
{
    SharedLock lock(m_mtxBondLevelInfos);
    const auto found = m_mapBondLevelInfos.find(code);
    return found != m_mapBondLevelInfos.end() && found->second ? found->second->m_strGuarantee : std::string();
}

int DataCenter::getBondIssuingMethodInfo(const std::string& code)
{
    SharedLock lock(m_mtxBondLevelInfos);
    const auto found = m_mapBondLevelInfos.find(code);
    // Zero stands for an unknown code as well as for a record whose issuing method is 0.
    return found != m_mapBondLevelInfos.end() && found->second ? found->second->m_nIssuingMethod : 0;
}

void DataCenter::setBondLevelCategoryInfos(const std::map<int, std::string>& names)
{
    // Each of the three category tables has its own mutex, so replacing one does not block
    // look-ups in the others.
    replaceNames(m_mtxBondLevelCategories, m_mapBondLevelCategories, names);
}

std::string DataCenter::getBondLevelCategoryNameById(int id)
{
    return nameById(m_mtxBondLevelCategories, m_mapBondLevelCategories, id);
}

void DataCenter::setIssureRatingCategoryInfos(const std::map<int, std::string>& names)
{
    replaceNames(m_mtxIssuerRatingCategories, m_mapIssuerRatingCategories, names);
}

std::string DataCenter::getIssureRatingCategoryNameById(int id)
{
    return nameById(m_mtxIssuerRatingCategories, m_mapIssuerRatingCategories, id);
}

void DataCenter::setGuarantorRatingCategoryInfos(const std::map<int, std::string>& names)
{
    replaceNames(m_mtxGuarantorRatingCategories, m_mapGuarantorRatingCategories, names);
}

std::string DataCenter::getGuarantorRatingCategoryNameById(int id)
{
    return nameById(m_mtxGuarantorRatingCategories, m_mapGuarantorRatingCategories, id);
}

// ---- HS accounts -------------------------------------------------------------------------------------------------

void DataCenter::updateHSSecuToAccKey(const std::map<uint64_t, std::string>& accountKeys)
{
    RecursiveLock lock(m_mtxHsAccounts);
    // An id keeps the account key it was first given.
    m_mapHsSecuToAccountKey.insert(accountKeys.begin(), accountKeys.end());
}

std::string DataCenter::getAcckeyByHsSecu(uint64_t secuAccountId)
{
    RecursiveLock lock(m_mtxHsAccounts);
    const auto found = m_mapHsSecuToAccountKey.find(secuAccountId);
    return found == m_mapHsSecuToAccountKey.end() ? std::string() : found->second;
}

void DataCenter::updateMapHsAccountInfo(uint64_t key, const boost::shared_ptr<CHsAccountInfo>& info)
{
    if (!info) {
        return;
    }
    RecursiveLock lock(m_mtxHsAccounts);
    // Replaces an earlier entry, unlike the id-to-account-key map above. The key must be what
    // getHashKey(0) gives for the matching CAccountInfo, because getHsAccountInfo searches by that
    // value.
    m_mapHsAccountInfos[key] = info;
}

boost::shared_ptr<CHsAccountInfo> DataCenter::getHsAccountInfo(const boost::shared_ptr<CAccountInfo>& account)
{
    if (!account) {
        return boost::shared_ptr<CHsAccountInfo>();
    }
    const uint64_t key = account->getHashKey(0);
    RecursiveLock lock(m_mtxHsAccounts);
    const auto found = m_mapHsAccountInfos.find(key);
    return found == m_mapHsAccountInfos.end() ? boost::shared_ptr<CHsAccountInfo>() : found->second;
}

// ---- Code mapping and configuration ------------------------------------------------------------------------------

void DataCenter::setCodeMapping()
{
    // Held through the whole rebuild, including the calls to the instrument centre, so readers
    // wait and do not see a half-filled mapping.
    RecursiveLock lock(m_mtxCodeMapping);
    // The mapping is a snapshot of the instruments known now. If no centre is installed, the
    // exchange look-ups return empty maps and the mapping ends up empty, so call this again after
    // instruments are loaded or changed.
    m_mapCodeMapping.clear();
    // Beijing and NEEQ instruments that changed code carry their old code as product text.
    for (const char* market : {"BJ", "NEEQ"}) {
        const InstrumentMap instruments = getExchangeInstruments(market);
        for (const auto& entry : instruments) {
            const InstrumentPtr& instrument = entry.second;
            // The instrument's own exchange is tested as well, not just the market it was
            // requested under, so a row filed there with another exchange adds no mapping.
            if (!instrument || instrument->ProductID.empty() ||
                !(utils::isBJMarket(instrument->ExchangeID) || utils::isNew3BoardMarket(instrument->ExchangeID))) {
                continue;
            }
            // Old code points to new code. If two instruments carry the same old code the later
            // one wins, so a NEEQ entry replaces a BJ entry because that market is visited second.
            m_mapCodeMapping[instrument->ProductID] = instrument->InstrumentID;
        }
    }
}

std::string DataCenter::getNewCodeFromCodeMapping(const std::string& code)
{
    RecursiveLock lock(m_mtxCodeMapping);
    const auto found = m_mapCodeMapping.find(code);
    // An empty string means that no mapping is known for this code, so the caller has to go on
    // with the code it already has.
    return found == m_mapCodeMapping.end() ? std::string() : found->second;
}

std::map<std::string, std::string> DataCenter::getOldCodeMapping()
{
    RecursiveLock lock(m_mtxCodeMapping);
    return m_mapCodeMapping;
}

int DataCenter::getTechStockDate()
{
    return ConfigCollector::instance()->getTechStockDate();
}

// ---- Market kinds of the instrument centre -----------------------------------------------------------------------

#define VARNEL_FORWARD_HAS(Name)                                                          \
    bool DataCenter::Name(const std::string& code)                                        \
    {                                                                                     \
        return askInstCenter(false, [&](IInstrumentCenter& c) { return c.Name(code); }); \
    }

// Each use defines one member that calls the centre's method of the same name, so a new test needs
// that name declared in both classes. False can also mean that no centre is installed, not just
// that the code is of another kind.
VARNEL_FORWARD_HAS(hasStock)
VARNEL_FORWARD_HAS(hasFuture)
VARNEL_FORWARD_HAS(hasGold)
VARNEL_FORWARD_HAS(hasOption)
VARNEL_FORWARD_HAS(hasFutureOption)
VARNEL_FORWARD_HAS(hasNeeq)
VARNEL_FORWARD_HAS(hasHkstock)
VARNEL_FORWARD_HAS(hasSkstock)
VARNEL_FORWARD_HAS(hasOuterFuture)
VARNEL_FORWARD_HAS(hasOuterStock)
VARNEL_FORWARD_HAS(hasCode)

#undef VARNEL_FORWARD_HAS

// No instrument is an inter-bank stock future.
bool DataCenter::hasIBStockFuture(const std::string& /*code*/)
{
    return false;
}

}  // namespace qnservice
