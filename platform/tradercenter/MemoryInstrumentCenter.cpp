/*
 * Keeps instruments in an ordered map and answers look-ups from three side indexes over it: a hash
 * table for exact market and code pairs, a code-to-markets map and a lower-case code map. Filing
 * or removing an instrument updates the map and its indexes together under the exclusive lock, so
 * a reader holding the shared lock finds them in agreement. The remaining tables are independent:
 * setters replace them or single entries, and getters hand back copies whose records are still
 * shared with the centre. Public methods take m_mutex themselves, whereas findLocked and the
 * filing and indexing helpers rely on the caller holding it.
 */
#include "tradercenter/MemoryInstrumentCenter.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <shared_mutex>

#include "records/RecordKey.h"
#include "records/Records.h"
#include "tradercenter/BaseLibrary.h"
#include "utils/Hash.h"
#include "utils/MarketPredicates.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Folds byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string lowerText(const std::string& text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Category, class and kind of the packed security code.
constexpr uint64_t SECU_FILTER_MASK = (SECU_CATEGORY_MASK << SECU_CATEGORY_SHIFT) |
                                      (SECU_CLASS_MASK << SECU_CLASS_SHIFT) | (SECU_KIND_MASK << SECU_KIND_SHIFT);

// Taking the futures markets out keeps the two foreign kinds apart: a code held only on a foreign
// futures market counts for hasOuterFuture and not for hasOuterStock.
bool isOuterStockMarket(const std::string& market)
{
    return isForeignMarket(market) && !isForeignFuture(market);
}

bool isHkStockMarket(const std::string& market)
{
    return isHGTMarket(market) || isHKMarket(market);
}

// Lets hasCode share hasCodeOn with the market-specific questions. The answer then depends only on
// whether some market holds the code.
bool anyMarket(const std::string&)
{
    return true;
}

}  // namespace

CMemoryInstrumentCenter::CMemoryInstrumentCenter() = default;
CMemoryInstrumentCenter::~CMemoryInstrumentCenter() = default;

// Mixes the two hashes unevenly, so that swapping market and code does not simply give the same
// value as a plain XOR would. Filing, removal and look-up must all use this function, since the
// slot an entry starts from is derived from it. The value is kept in memory only; std::hash need
// not agree between program runs.
uint64_t CMemoryInstrumentCenter::hashOf(std::string_view market, std::string_view code)
{
    const std::hash<std::string_view> hasher;
    const uint64_t first = hasher(market);
    return first ^ (hasher(code) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

// Adds an entry that must not be in the index yet; there is no check for duplicates. The slot
// keeps a pointer to the map's own element, which std::map leaves in place while other elements
// come and go, so only erasing that element makes the pointer invalid.
void CMemoryInstrumentCenter::indexEntry(const InstrumentTable::value_type* entry, uint64_t hash)
{
    // Grows before the table would become more than half full. The first entry creates 64 slots;
    // the 32nd still fits (32 * 2 = 64), and the 33rd (66 > 64) doubles the table to 128. The free
    // half is what ends the probe loops, which stop at an empty slot.
    if ((m_hashFilled + 1) * 2 > m_hashSlots.size()) {
        std::vector<CHashSlot> old(std::max<std::size_t>(64, m_hashSlots.size() * 2));
        // After the swap the member is the new empty table and `old` holds the previous slots. The
        // count restarts at 0 because the recursive calls count each entry again; they cannot
        // trigger another growth, as the new table has twice the room. Entries must be placed anew
        // because the mask, and with it their home slot, has changed.
        old.swap(m_hashSlots);
        m_hashFilled = 0;
        for (const CHashSlot& slot : old) {
            if (slot.entry) {
                indexEntry(slot.entry, slot.hash);
            }
        }
    }
    // The size is a power of two, so the mask replaces a modulo and also wraps the probe from the
    // last slot back to slot 0.
    const std::size_t mask = m_hashSlots.size() - 1;
    std::size_t i = hash & mask;
    while (m_hashSlots[i].entry) {
        i = (i + 1) & mask;
    }
    m_hashSlots[i].hash = hash;
    m_hashSlots[i].entry = entry;
    ++m_hashFilled;
}

// Removes an entry without leaving a marker behind: the gap is closed by moving later entries of
// the run. An entry that is not indexed is ignored, as the search then ends at an empty slot. The
// element must still exist in m_instruments and `hash` must be the value it was filed with,
// otherwise the search starts from the wrong slot.
void CMemoryInstrumentCenter::unindexEntry(const InstrumentTable::value_type* entry, uint64_t hash)
{
    if (m_hashSlots.empty()) {
        return;
    }
    const std::size_t mask = m_hashSlots.size() - 1;
    std::size_t hole = hash & mask;
    // Compares element addresses, not texts, so another entry with the same hash is passed over.
    while (m_hashSlots[hole].entry != entry) {
        if (!m_hashSlots[hole].entry) {
            return;
        }
        hole = (hole + 1) & mask;
    }
    // Later slots of the probe run move up into the hole unless their home slot lies after the hole, so that
    // every entry stays reachable from its home slot without passing an empty one.
    for (std::size_t next = (hole + 1) & mask; m_hashSlots[next].entry; next = (next + 1) & mask) {
        const std::size_t home = m_hashSlots[next].hash & mask;
        // Tells whether the home slot lies cyclically after the hole and up to `next`; the second
        // form covers a run that wraps past the end. With 64 slots, let A and B have home 62 and
        // sit in 62 and 63, and C have home 63 and sit in 0. Removing A moves B to 62; the hole is
        // now 63 and `next` is 0, where neither 63 < 63 nor 63 <= 0 holds, so C moves to 63 and
        // slot 0 is emptied.
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!staysPut) {
            m_hashSlots[hole] = m_hashSlots[next];
            hole = next;
        }
    }
    m_hashSlots[hole] = CHashSlot();
    --m_hashFilled;
}

// Adds an instrument or replaces the one under the same market and code. The pointer must not be
// null; the callers filter that out. The key is copied from the instrument at this moment, so
// changing its ExchangeID or InstrumentID later does not move it in the tables.
void CMemoryInstrumentCenter::fileInstrument(const InstrumentPtr& instrument)
{
    const MarketCode marketCode(instrument->ExchangeID, instrument->InstrumentID);
    const auto filed = m_instruments.insert(InstrumentTable::value_type(marketCode, instrument));
    if (filed.second) {
        indexEntry(&*filed.first, hashOf(marketCode.first, marketCode.second));
    } else {
        // The element stays where it is and only its value changes, so the hash slot pointing to
        // it already leads to the new instrument and must not be added a second time.
        filed.first->second = instrument;
    }
    m_codeMarkets[marketCode.second].insert(marketCode.first);
    m_lowerCodes[lowerText(marketCode.second)].insert(marketCode);
}

// Undoes fileInstrument for one key; a key that is not filed changes nothing. The argument must
// not refer to the key inside m_instruments, because it is still read after that element has been
// erased.
void CMemoryInstrumentCenter::unfileInstrument(const MarketCode& marketCode)
{
    const auto filed = m_instruments.find(marketCode);
    if (filed != m_instruments.end()) {
        // The slot has to go before the element does: erasing first would leave the index pointing
        // at freed memory.
        unindexEntry(&*filed, hashOf(marketCode.first, marketCode.second));
        m_instruments.erase(filed);
    }
    auto markets = m_codeMarkets.find(marketCode.second);
    if (markets != m_codeMarkets.end()) {
        markets->second.erase(marketCode.first);
        // Empty sets are dropped, so a code present in m_codeMarkets or m_lowerCodes has at least
        // one instrument behind it.
        if (markets->second.empty()) {
            m_codeMarkets.erase(markets);
        }
    }
    auto lower = m_lowerCodes.find(lowerText(marketCode.second));
    if (lower != m_lowerCodes.end()) {
        lower->second.erase(marketCode);
        if (lower->second.empty()) {
            m_lowerCodes.erase(lower);
        }
    }
}

// Exact, case-sensitive look-up; the caller holds m_mutex, shared or exclusive. The probe ends at
// the first empty slot, which proves absence because unindexEntry leaves no gaps within a run. The
// string views let getInstrumentByKey search parts of its key without building strings.
CMemoryInstrumentCenter::InstrumentPtr CMemoryInstrumentCenter::findLocked(std::string_view market,
                                                                           std::string_view code) const
{
    if (m_hashSlots.empty()) {
        return InstrumentPtr();
    }
    const uint64_t hash = hashOf(market, code);
    const std::size_t mask = m_hashSlots.size() - 1;
    for (std::size_t i = hash & mask; m_hashSlots[i].entry; i = (i + 1) & mask) {
        const CHashSlot& slot = m_hashSlots[i];
        // The stored hash rules out most neighbours cheaply; the texts are still compared because
        // different pairs can share a hash.
        if (slot.hash == hash && utils::sameText(slot.entry->first.second, code) &&
            utils::sameText(slot.entry->first.first, market)) {
            return slot.entry->second;
        }
    }
    return InstrumentPtr();
}

// Asks the predicate about each market holding exactly this code until one fits. A code held on
// two markets can therefore answer true to two different kind questions.
template <class Predicate>
bool CMemoryInstrumentCenter::hasCodeOn(const std::string& code, Predicate marketTest) const
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    auto markets = m_codeMarkets.find(code);
    if (markets == m_codeMarkets.end()) {
        return false;
    }
    return std::any_of(markets->second.begin(), markets->second.end(), marketTest);
}

// Walks the whole table, so the cost grows with the number of instruments even when few are kept.
// The result is a snapshot: later filing does not change the map, though the instruments in it are
// shared. `keep` runs under the shared lock and must not call anything that takes the exclusive
// one.
template <class Predicate>
CMemoryInstrumentCenter::InstrumentMap CMemoryInstrumentCenter::collect(Predicate keep) const
{
    InstrumentMap result;
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    for (const auto& entry : m_instruments) {
        if (keep(*entry.second)) {
            result[utils::kpStockKey(entry.first.first, entry.first.second)] = entry.second;
        }
    }
    return result;
}

// Replaces the listed markets as a whole. A listed market without new instruments ends up empty,
// while an instrument of an unlisted market is merely added or replaced. One exclusive lock spans
// both steps, so no reader sees a market between removal and refilling. Null pointers are skipped,
// and of two instruments with the same key the later one stays.
void CMemoryInstrumentCenter::setInstrumentDetail(const std::vector<std::string>& markets,
                                                  const std::vector<InstrumentPtr>& instruments)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    for (const std::string& market : markets) {
        // The keys are copied first because unfileInstrument erases from the map being walked,
        // which would invalidate the iterator. Pairs sort by market first, so the entries of one
        // market are adjacent and the loop can stop at the first other market.
        std::vector<MarketCode> doomed;
        for (auto it = m_instruments.lower_bound(MarketCode(market, std::string()));
             it != m_instruments.end() && it->first.first == market; ++it) {
            doomed.push_back(it->first);
        }
        for (const MarketCode& marketCode : doomed) {
            unfileInstrument(marketCode);
        }
    }
    for (const InstrumentPtr& instrument : instruments) {
        if (instrument) {
            fileInstrument(instrument);
        }
    }
}

// Merges into what is there: instruments missing from the list stay filed, unlike with
// setInstrumentDetail.
void CMemoryInstrumentCenter::updateInstruments(const std::vector<InstrumentPtr>& instruments)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    for (const InstrumentPtr& instrument : instruments) {
        if (instrument) {
            fileInstrument(instrument);
        }
    }
}

CMemoryInstrumentCenter::InstrumentPtr CMemoryInstrumentCenter::getInstrument(const std::string& market,
                                                                              const std::string& code)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return findLocked(market, code);
}

// Tries the exact code, then the text as a key, then the code without case. If "cu2405" is filed,
// a request for "CU2405" misses the first step, has no dot for the second and is found by the
// third. The lock is released between the steps, so an update may fall between them.
CMemoryInstrumentCenter::InstrumentPtr CMemoryInstrumentCenter::getInstrumentByCode(const std::string& code)
{
    if (code.empty()) {
        return InstrumentPtr();
    }
    {
        // The inner scope ends the lock before getInstrumentByKey takes it again, so this thread
        // does not hold it twice.
        std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
        auto markets = m_codeMarkets.find(code);
        if (markets != m_codeMarkets.end() && !markets->second.empty()) {
            return findLocked(*markets->second.begin(), code);
        }
    }
    if (InstrumentPtr byKey = getInstrumentByKey(code)) {
        return byKey;
    }
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    auto lower = m_lowerCodes.find(lowerText(code));
    if (lower != m_lowerCodes.end() && !lower->second.empty()) {
        // The set is ordered by market and then by code, so the first market in text order wins
        // when several spellings or markets match.
        const MarketCode& marketCode = *lower->second.begin();
        return findLocked(marketCode.first, marketCode.second);
    }
    return InstrumentPtr();
}

CMemoryInstrumentCenter::InstrumentPtr CMemoryInstrumentCenter::getInstrumentByKey(const std::string& instrumentKey)
{
    // Market codes hold no "." (kpStockKey); instrument codes may.
    const std::string::size_type dot = instrumentKey.find('.');
    if (dot == std::string::npos) {
        return InstrumentPtr();
    }
    const std::string_view key(instrumentKey);
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return findLocked(key.substr(0, dot), key.substr(dot + 1));
}

CMemoryInstrumentCenter::InstrumentMap CMemoryInstrumentCenter::getInstruments()
{
    return collect([](const CInstrumentDetail&) { return true; });
}

CMemoryInstrumentCenter::InstrumentMap CMemoryInstrumentCenter::getExchangeInstruments(const std::string& market)
{
    return collect([&](const CInstrumentDetail& i) { return i.ExchangeID == market; });
}

CMemoryInstrumentCenter::InstrumentMap CMemoryInstrumentCenter::getFutureMainContractInstruments(
    const std::string& market)
{
    return collect([&](const CInstrumentDetail& i) { return i.ExchangeID == market && i.MainContract != 0; });
}

// Matches ProductID exactly and across markets, so the same product id on two markets returns both
// sets, in market and code order.
std::vector<CMemoryInstrumentCenter::InstrumentPtr> CMemoryInstrumentCenter::getProductInstruments(
    const std::string& productId)
{
    std::vector<InstrumentPtr> result;
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    for (const auto& entry : m_instruments) {
        if (entry.second->ProductID == productId) {
            result.push_back(entry.second);
        }
    }
    return result;
}

// Returns a copy of the stored table, or an empty map for a trader type that was never set; the
// two cases of an unset and an empty table look alike to the caller.
CMemoryInstrumentCenter::InstrumentMap CMemoryInstrumentCenter::getTraderTypeInstruments(int traderType)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    auto found = m_traderTypeInstruments.find(traderType);
    return found == m_traderTypeInstruments.end() ? InstrumentMap() : found->second;
}

CMemoryInstrumentCenter::InstrumentMap CMemoryInstrumentCenter::getTraderType512Instruments()
{
    return getTraderTypeInstruments(512);
}

// An instrument is kept when at least one filter code agrees with it. Both sides are masked, so
// other bits set in a filter code have no effect, and an empty filter selects nothing.
CMemoryInstrumentCenter::InstrumentMap CMemoryInstrumentCenter::getInstrumentsByFilter(
    const std::list<uint64_t>& filter)
{
    return collect([&](const CInstrumentDetail& i) {
        const uint64_t secu = genSecu(i.ExchangeID, i.InstrumentID) & SECU_FILTER_MASK;
        return std::any_of(filter.begin(), filter.end(),
                           [secu](uint64_t wanted) { return (wanted & SECU_FILTER_MASK) == secu; });
    });
}

std::map<std::string, boost::shared_ptr<CIBankBondInfo>> CMemoryInstrumentCenter::getIBankBondInfos()
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return m_iBankBondInfos;
}

// Replaces the whole table, so records missing from `infos` are gone afterwards. The map is
// copied, but its records remain shared with the caller.
void CMemoryInstrumentCenter::setConvertibleExpiresInfos(
    const std::map<std::string, boost::shared_ptr<CConvertibleExpires>>& infos)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_convertibleExpires = infos;
}

boost::shared_ptr<CConvertibleExpires> CMemoryInstrumentCenter::getConvertibleExpiresInfo(const std::string& key)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    auto found = m_convertibleExpires.find(key);
    if (found != m_convertibleExpires.end()) {
        return found->second;
    }
    // A bare code: the first market-prefixed entry of it (market codes are letters).
    for (const auto& entry : m_convertibleExpires) {
        const std::string& stored = entry.first;
        // The size test must come first: with a longer key the subtraction would wrap round and
        // compare would throw. For key "110059" the entry "SH110059" leaves the prefix "SH" and
        // matches, while "SH1110059" leaves "SH1" and is refused for its digit. An empty key is
        // excluded because it would match any entry made of letters only.
        if (stored.size() > key.size() && !key.empty() &&
            stored.compare(stored.size() - key.size(), key.size(), key) == 0 &&
            std::all_of(stored.begin(), stored.end() - static_cast<std::ptrdiff_t>(key.size()),
                        [](unsigned char c) { return std::isalpha(c) != 0; })) {
            return entry.second;
        }
    }
    return boost::shared_ptr<CConvertibleExpires>();
}

std::map<std::string, boost::shared_ptr<CConvertibleExpires>> CMemoryInstrumentCenter::getConvertibleExpiresInfos()
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return m_convertibleExpires;
}

// Keys are stored as given, so getCBondInfo finds only records filed under the text joinKeyParts
// makes of market and code.
void CMemoryInstrumentCenter::setCBondInfos(const std::map<std::string, boost::shared_ptr<CBondInfo>>& infos)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_bondInfos = infos;
}

boost::shared_ptr<CBondInfo> CMemoryInstrumentCenter::getCBondInfo(const std::string& market, const std::string& code)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    auto found = m_bondInfos.find(joinKeyParts({market, code}));
    return found == m_bondInfos.end() ? boost::shared_ptr<CBondInfo>() : found->second;
}

std::map<std::string, boost::shared_ptr<CBondInfo>> CMemoryInstrumentCenter::getCBondInfos()
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return m_bondInfos;
}

// Searches every issuer's list, as there is no index by code. Each matching entry is returned
// whole, including the requested code itself; a code listed nowhere gives an empty map.
std::map<std::string, std::vector<std::string>> CMemoryInstrumentCenter::getCBondSameIssuer(const std::string& code)
{
    std::map<std::string, std::vector<std::string>> result;
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    for (const auto& issuer : m_sameIssuer) {
        if (std::find(issuer.second.begin(), issuer.second.end(), code) != issuer.second.end()) {
            result.insert(issuer);
        }
    }
    return result;
}

// Whoever fills this table must compute the keys as getBondInterestPayInfo does, from the joined
// parts through utils::hash, or the records are reachable only through the full listing.
void CMemoryInstrumentCenter::setBondInterestPayInfos(
    const std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>>& infos)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_interestPayInfos = infos;
}

boost::shared_ptr<CBondInterestPayInfo> CMemoryInstrumentCenter::getBondInterestPayInfo(const std::string& first,
                                                                                        const std::string& code)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    auto found = m_interestPayInfos.find(utils::hash(joinKeyParts({first, code})));
    return found == m_interestPayInfos.end() ? boost::shared_ptr<CBondInterestPayInfo>() : found->second;
}

std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>> CMemoryInstrumentCenter::getBondInterestPayInfos()
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return m_interestPayInfos;
}

// These questions differ only in the market predicate handed to hasCodeOn, which does the locking.
// The code is compared with its case, without the fallbacks of getInstrumentByCode.
bool CMemoryInstrumentCenter::hasStock(const std::string& code) { return hasCodeOn(code, isStockMarket); }
bool CMemoryInstrumentCenter::hasFuture(const std::string& code) { return hasCodeOn(code, isFutureMarket); }
bool CMemoryInstrumentCenter::hasGold(const std::string& code) { return hasCodeOn(code, isGoldMarket); }
bool CMemoryInstrumentCenter::hasOption(const std::string& code) { return hasCodeOn(code, isStockOptionMarket); }
bool CMemoryInstrumentCenter::hasFutureOption(const std::string& code)
{
    return hasCodeOn(code, isFutureOptionMarket);
}
bool CMemoryInstrumentCenter::hasNeeq(const std::string& code) { return hasCodeOn(code, isNew3BoardMarket); }
bool CMemoryInstrumentCenter::hasHkstock(const std::string& code) { return hasCodeOn(code, isHkStockMarket); }
bool CMemoryInstrumentCenter::hasSkstock(const std::string& code) { return hasCodeOn(code, isSGTMarket); }
bool CMemoryInstrumentCenter::hasOuterFuture(const std::string& code) { return hasCodeOn(code, isForeignFuture); }
bool CMemoryInstrumentCenter::hasOuterStock(const std::string& code) { return hasCodeOn(code, isOuterStockMarket); }
bool CMemoryInstrumentCenter::hasCode(const std::string& code) { return hasCodeOn(code, anyMarket); }

// The parameter is a non-const reference, but the vector is only copied; the caller's list stays
// as it was.
void CMemoryInstrumentCenter::setFundPlanInfos(std::vector<boost::shared_ptr<COTCFundPlanInfo>>& plans)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_fundPlans = plans;
}

void CMemoryInstrumentCenter::setETFDetails(std::vector<boost::shared_ptr<CETFDetail>>& etfs)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_etfDetails = etfs;
}

namespace {

// Builds a new object per call, so a caller may alter it without touching the table. Null means
// the code has no entry. The caller holds the lock while `table` is read.
boost::shared_ptr<CCodeMarketInfo> codeMarketInfo(const std::map<std::string, int>& table, const std::string& code)
{
    auto found = table.find(code);
    if (found == table.end()) {
        return boost::shared_ptr<CCodeMarketInfo>();
    }
    boost::shared_ptr<CCodeMarketInfo> info(new CCodeMarketInfo());
    info->m_strCode = code;
    info->m_nMarket = found->second;
    return info;
}

// Only negative numbers remove: -1 erases the code, while 0 is stored like any other market
// number. The caller holds the exclusive lock.
void setCodeMarket(std::map<std::string, int>& table, const std::string& code, int market)
{
    if (market < 0) {
        table.erase(code);
    } else {
        table[code] = market;
    }
}

}  // namespace

boost::shared_ptr<CCodeMarketInfo> CMemoryInstrumentCenter::getBondMarketInfo(const std::string& code)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return codeMarketInfo(m_bondMarkets, code);
}

boost::shared_ptr<CCodeMarketInfo> CMemoryInstrumentCenter::getSubscribeMarketInfo(const std::string& code)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return codeMarketInfo(m_subscribeMarkets, code);
}

// Assigns rather than appends, so whatever `pairs` held before the call is lost, even when the
// stored list is empty.
void CMemoryInstrumentCenter::getDCEFirstPairList(InstrumentPairs& pairs)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    pairs = m_dceFirstPairs;
}

void CMemoryInstrumentCenter::getDCESecondPairList(InstrumentPairs& pairs)
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    pairs = m_dceSecondPairs;
}

// Replaces the table of this one type and leaves the others. It is separate from m_instruments, so
// its instruments remain available here after clearInstruments.
void CMemoryInstrumentCenter::setTraderTypeInstruments(int traderType, const InstrumentMap& instruments)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_traderTypeInstruments[traderType] = instruments;
}

void CMemoryInstrumentCenter::setIBankBondInfos(const std::map<std::string, boost::shared_ptr<CIBankBondInfo>>& infos)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_iBankBondInfos = infos;
}

void CMemoryInstrumentCenter::setCBondSameIssuer(const std::map<std::string, std::vector<std::string>>& issuers)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_sameIssuer = issuers;
}

void CMemoryInstrumentCenter::setBondMarketInfo(const std::string& code, int market)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    setCodeMarket(m_bondMarkets, code, market);
}

void CMemoryInstrumentCenter::setSubscribeMarketInfo(const std::string& code, int market)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    setCodeMarket(m_subscribeMarkets, code, market);
}

// Both lists change under one lock, so no reader can meet the new first list beside the old second
// one while this call is running.
void CMemoryInstrumentCenter::setDCEPairLists(const InstrumentPairs& first, const InstrumentPairs& second)
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_dceFirstPairs = first;
    m_dceSecondPairs = second;
}

std::vector<boost::shared_ptr<COTCFundPlanInfo>> CMemoryInstrumentCenter::getFundPlanInfos() const
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return m_fundPlans;
}

std::vector<boost::shared_ptr<CETFDetail>> CMemoryInstrumentCenter::getETFDetails() const
{
    std::shared_lock<utils::CReadMostlyMutex> lock(m_mutex);
    return m_etfDetails;
}

// The hash slots must go together with the map, since they point to its elements. With no slots
// left, findLocked returns null at once, and the next filing allocates a table of 64 again.
void CMemoryInstrumentCenter::clearInstruments()
{
    std::unique_lock<utils::CReadMostlyMutex> lock(m_mutex);
    m_hashSlots.clear();
    m_hashFilled = 0;
    m_instruments.clear();
    m_codeMarkets.clear();
    m_lowerCodes.clear();
}

}  // namespace qnservice
