/*
 * Keeps the total and single cost of an account's holdings and brings them up to date from its
 * deals. A calculation fetches a holding's entry with getCostDetail, changes it in place, puts it
 * into the cost map with updateCost and queues it with appendToBuff; flushBuff then hands the
 * queue, two dates and the ids of applied deals to the persistence service, and loadCost reads
 * them back. The ids keep the store-wide calculations from applying a deal twice. The entries, the
 * buffer, and the ids with the dates each have their own lock, and the ids lock is taken last when
 * two are held.
 */
#include "account/CostData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>

#include "account/CAccountData.h"
#include "calc/CDealDetailHelper.h"
#include "calc/StockOptionFeeDataHelper.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "helper/PersistCollections.h"
#include "persist/PersistService.h"
#include "record/BsonGlue.h"
#include "record/NumberHelper.h"
#include "records/MarketRecords.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/ICalculator.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

typedef boost::shared_lock<boost::shared_mutex> ReadLock;
typedef boost::unique_lock<boost::shared_mutex> WriteLock;

// Name of the one field in the stored cost hash that is no cost entry: it holds the cost date and
// the save date, and loadCost must tell it apart from the holdings.
const char* const kDealField = "deal";
// Marks a volume that was never set. It has to be tested before the volume enters any arithmetic,
// because it would otherwise count as a huge holding.
constexpr int kUnsetVolume = 2147483647;
// Holdings whose refused adjustments are named at INFO, at most; past them the lines are DEBUG.
constexpr std::size_t kRefusedAdjustmentsSaid = 4096;

// The tolerance is absolute and includes its bound: 0.00001 counts as zero, 0.0001 does not. NaN
// compares false here, so it is not zero.
bool isZero(double value)
{
    return std::fabs(value) <= 1e-5;
}

// False for NaN and for both infinities, which a division by a zero volume or an overflow can
// leave in a cost.
bool isFiniteCost(double value)
{
    return std::isfinite(value);
}

// An unset volume (a persisted entry that carried none) counts as nothing held.
int64_t heldVolume(const CCostDetail& entry)
{
    return entry.m_nVolume == kUnsetVolume ? 0 : entry.m_nVolume;
}

// For the printf-style log lines, which take every number as %d.
int logInt(double value)
{
    // The range is tested before the cast because converting a NaN or an out-of-range double to
    // int is undefined in C++. Values beyond the int range are logged as its nearest end, and NaN
    // and infinity as 0.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// A missing account info gives 0, which is neither a type supportType accepts nor the option type
// 6, so callers can test the type without testing the pointer first.
int brokerTypeOf(const boost::shared_ptr<CAccountInfo>& info)
{
    return info ? info->m_nBrokerType : 0;
}

std::string accountIdOf(const boost::shared_ptr<CAccountInfo>& info)
{
    return info ? info->m_strAccountID : std::string();
}

// The field names are the stored layout that loadCost reads back, so both must change together.
// Market and code are not written here, since loadCost takes them from the name the entry is
// stored under.
bson::BSONObj costToBson(const CCostDetail& entry)
{
    bson::BSONObjBuilder builder;
    builder.append("singleCost", entry.m_dSingleCost);
    builder.append("totalCost", entry.m_dTotalCost);
    builder.append("volume", entry.m_nVolume);
    builder.append("eside", entry.m_nESide);
    builder.append("nSecuAccount", static_cast<long long>(entry.m_nSecuAccount));
    return builder.obj();
}

// Writes out only when the element is a number, so a field that is missing or of another kind
// leaves the caller's default in place.
bool readInt64Field(const bson::BSONObj& document, const char* name, int64_t& out)
{
    const bson::BSONElement element = document.getField(name);
    if (!element.isNumber()) {
        return false;
    }
    out = element.safeNumberLong();
    return true;
}

// The result is null while there is no data center, so callers have to test the pointer before
// using the instrument.
boost::shared_ptr<CInstrumentDetail> findInstrument(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter ? dataCenter->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

// Units of the underlying per option contract, by which an option entry's single cost is a price. 1 without an
// instrument; an instrument whose multiplier is missing gets the standard contract unit, since dividing by zero
// would wipe the entry's costs.
double optionUnitOf(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return 1.0;
    }
    if (isZero(instrument->MultipleValue)) {
        return StockOptionFeeDataHelper::getContractUnit(instrument);
    }
    return instrument->MultipleValue;
}

// Seconds since midnight with the fraction, from a trade time such as "09:30:01", "9-30-01.250" or "093001".
// Unreadable parts count 0.
double timeOfDay(const std::string& text)
{
    // Each separator closes a group, and characters that are neither digits nor separators are
    // dropped. "9-30-01.250" gives the groups 9, 30, 01 and 250, hence 9 * 3600 + 30 * 60 + 1 +
    // 0.25 = 34201.25 seconds.
    std::vector<std::string> groups;
    std::string current;
    for (const char c : text) {
        if (c == '-' || c == ':' || c == ',' || c == '.') {
            groups.push_back(current);
            current.clear();
        } else if (c >= '0' && c <= '9') {
            current += c;
        }
    }
    // The last group has no separator after it, so it is added here. This also means there is at
    // least one group, even for an empty text, and groups[0] below is valid.
    groups.push_back(current);
    auto number = [](const std::string& digits) {
        double value = 0.0;
        for (const char c : digits) value = value * 10.0 + (c - '0');
        return value;
    };
    // Digits are weighted by their place after the point, so leading zeros matter: "250" is 0.25
    // and "05" is 0.05.
    auto fraction = [](const std::string& digits) {
        double value = 0.0;
        double scale = 0.1;
        for (const char c : digits) {
            value += (c - '0') * scale;
            scale /= 10.0;
        }
        return value;
    };
    // "093001250" is cut into 093001 and 250 and gives 34201.25, the same as its form with
    // separators.
    if (groups.size() == 1) {
        // Digits only: HHMMSS, leading zeros possibly dropped, then any further digits as the fraction.
        std::string digits = groups[0];
        std::string rest;
        if (digits.size() > 6) {
            rest = digits.substr(6);
            digits.resize(6);
        } else {
            // Padding goes in front, so the digits are read from the seconds upwards: "93001"
            // becomes 093001, or 9:30:01, while "930" becomes 000930, or 9 minutes 30 seconds. It
            // also makes the three substr calls below valid for short and empty input.
            digits.insert(0, 6 - digits.size(), '0');
        }
        return number(digits.substr(0, 2)) * 3600.0 + number(digits.substr(2, 2)) * 60.0 +
               number(digits.substr(4, 2)) + fraction(rest);
    }
    const double hours = number(groups[0]);
    const double minutes = groups.size() > 1 ? number(groups[1]) : 0.0;
    const double seconds = groups.size() > 2 ? number(groups[2]) : 0.0;
    const double part = groups.size() > 3 ? fraction(groups[3]) : 0.0;
    return hours * 3600.0 + minutes * 60.0 + seconds + part;
}

// Deals of one holding in the order they were made: trading day, then time of day; deals that tie keep the
// order they were found in.
void sortByTradeTime(std::vector<boost::shared_ptr<CDealDetail> >& deals)
{
    std::stable_sort(deals.begin(), deals.end(),
                     [](const boost::shared_ptr<CDealDetail>& a, const boost::shared_ptr<CDealDetail>& b) {
                         // The trading days are compared as text, which follows the calendar only
                         // while they share one fixed-width, year-first form.
                         if (a->m_strTradingDay != b->m_strTradingDay) {
                             return a->m_strTradingDay < b->m_strTradingDay;
                         }
                         // The times are parsed rather than compared as text, because as text
                         // "9:30:01" would come after "10:00:00".
                         return timeOfDay(a->m_strTradeTime) < timeOfDay(b->m_strTradeTime);
                     });
}

// The exchange is part of the id, so one deal number used on two exchanges gives two ids. The id
// set holds and persists this form; with another form, stored ids would no longer match and their
// deals would be applied again.
std::string dealId(const CDealDetail& deal)
{
    return deal.m_strExchangeID + deal.m_strDealID;
}

// Zeroes both costs when either is not a number, as the batch calculations do after every deal.
void checkCost(CCostDetail& entry, const CDealDetail& deal)
{
    if (isFiniteCost(entry.m_dTotalCost) && isFiniteCost(entry.m_dSingleCost)) {
        return;
    }
    // Both costs are reset together so that the single cost cannot disagree with the total. The
    // volume is kept, and the next opening deal builds the average on a total of 0.
    entry.m_dTotalCost = 0.0;
    entry.m_dSingleCost = 0.0;
    QN_LOG_PF(QN_LOG_ERROR, "calcCostByDeal2 : %d, %d, %d, %d", brokerTypeOf(deal.m_accountInfo), deal.m_nOffsetFlag,
              deal.m_nVolume, entry.m_nVolume);
}

// The holding a deal belongs to: market, code, securities account and side flag.
typedef std::tuple<std::string, std::string, int64_t, int> HoldingKey;

// Null when the key is absent or the record has another type. It uses find, not operator[], so
// that a lookup does not add an empty record to the account's map.
template <class R>
boost::shared_ptr<R> findRecord(HashDataMap& records, uint64_t hashKey)
{
    const HashDataMap::const_iterator it = records.find(hashKey);
    return it == records.end() ? boost::shared_ptr<R>() : boost::dynamic_pointer_cast<R>(it->second);
}

// Puts an option deal on the side of the holding it opens or closes, so that a closing deal lands
// in the same entry as its opening. The right side is opened with direction '0' and closed with
// '1'; an obligation is opened with '1' and closed with '0'.
int sideFlagOfOptionDeal(const CDealDetail& deal)
{
    const int brokerType = brokerTypeOf(deal.m_accountInfo);
    if (brokerType != 6) {
        return SIDE_FLAG_RIGHT;
    }
    const bool obligation = (deal.m_nOffsetFlag == '0' && deal.m_nDirection == '1') ||
                            (deal.m_nOffsetFlag == '1' && deal.m_nDirection == '0');
    if (!obligation) {
        return SIDE_FLAG_RIGHT;
    }
    // The covered flag is looked at for obligations only, so a right-side deal carrying '1' still
    // belongs to the right side.
    return deal.m_nCoveredFlag == '1' ? SIDE_FLAG_COVERED_OBLIGATION : SIDE_FLAG_OBLIGATION;
}

// A close of more than the cost entry holds: a holding pushed with a cost of its own, whose opening deals the entry
// never saw, drives the entry's volume below 0 at cost 0. Said once per account and holding, with the cure.
void noteCloseBeyondEntry(const CAccountInfo& account, const std::string& market, const std::string& code,
                          int64_t held, const CDealDetail& deal)
{
    // Never destroyed: costs may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account.getKey(), market, code}), "CostData::calcCostByDeal :",
                               "holdings"),
               "CostData::calcCostByDeal : close {0} of {1} [{2}.{3}] finds {4} held in the cost entry: its volume "
               "goes below 0 at cost 0 (seed a holding pushed with a cost with fixSingleCost, or push its opening "
               "deals first)",
               dealId(deal), deal.m_nVolume, market, code, held);
}

// A store of a broker type that keeps no position costs (futures, options, ...): the calculation answers false and
// changes nothing. Said once per account, so a host that asked on the wrong kind of account learns why.
void noteUnsupportedType(const CAccountInfo& account)
{
    // Never destroyed: costs may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(account.getKey(), "CostData::calcCostByDeal :", "accounts"),
               "CostData::calcCostByDeal : account {0} has broker type {1}: this calculation keeps position costs for "
               "broker types 2, 3, 7, 10 and 11 only, stock options (6) by calcStpCostByDeal (false, nothing changed)",
               account.getKey(), account.m_nBrokerType);
}

// A buy is costed at its traded amount: one without it adds its volume at no cost, a plausible low average.
// Said once per account and instrument.
void noteBuyWithoutAmount(const std::string& accountKey, const CDealDetail& deal)
{
    // Never destroyed: costs may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({accountKey, deal.m_strExchangeID, deal.m_strInstrumentID}),
                               "CostData::calcCostByDeal :", "instruments"),
               "CostData::calcCostByDeal : buy {0} of {1} [{2}.{3}] has m_dTradeAmount 0: its volume is added at no "
               "cost (set m_dTradeAmount; price x volume is not used)",
               dealId(deal), deal.m_nVolume, deal.m_strExchangeID, deal.m_strInstrumentID);
}

// The store form writes a holding's cost into its position detail of the cost date only; without one the cost
// stays in the cost entry and the position keeps its own. Said once per account and instrument.
void noteNoPositionOfCostDate(const CAccountInfo& account, const std::string& market, const std::string& code,
                              const std::string& costDate)
{
    // Never destroyed: costs may be computed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account.getKey(), market, code}), "CostData::calcCostByDeal :",
                               "positions"),
               "CostData::calcCostByDeal : account {0} has no position detail of [{1}.{2}] with m_strOpenDate \"{3}\" "
               "(the cost date), no trade id, hedge flag '1', direction '0': the cost is kept in the cost entry "
               "(getCostDetail) and no position is updated",
               account.getKey(), market, code, costDate);
}

}  // namespace

// Joins date, key and suffix in that order with the splitter. An empty date is replaced by
// 99999999; getKey passes one, so the keys of the cost store stay the same from day to day and
// loadCost finds what an earlier day wrote.
std::string buildSplitKey(const std::string& key, const std::string& date, const std::string& suffix)
{
    try {
        std::string text;
        text.reserve(256);
        text += date.empty() ? std::string("99999999") : date;
        text += KEY_SPLITTER;
        text += key;
        text += KEY_SPLITTER;
        text += suffix;
        return text;
    } catch (const std::bad_alloc&) {
        // Memory exhaustion leaves as the mongo driver's assertion exception instead of
        // std::bad_alloc. The call throws, which is why no return follows it.
        mongo::msgasserted(10000, "out of memory BufBuilder");
    }
}

// ---- Store ---------------------------------------------------------------------------------------------------------

CostData::CostData() : m_bInitialized(false) {}

// Nothing is written on destruction: entries still waiting in the buffer reach persistence only if
// flushBuff ran before.
CostData::~CostData() = default;

boost::shared_ptr<CAccountInfo> CostData::accountInfo() const
{
    // Pairs with the atomic store in initCostData, so a thread may read the pointer while another
    // is initialising. The copy returned keeps the account info alive for the caller.
    return boost::atomic_load(&m_accountInfo);
}

bool CostData::initCostData(boost::shared_ptr<CAccountData> account, std::string date)
{
    bool expected = false;
    // Of several callers, the one that flips the flag does the work. The flag is set before the
    // loading starts, so false tells a caller that another call came first, not that its loading
    // has finished.
    if (!m_bInitialized.compare_exchange_strong(expected, true)) {
        return false;
    }
    boost::atomic_store(&m_accountInfo, account ? account->getAccountInfo() : boost::shared_ptr<CAccountInfo>());
    // The cost date has to be in place before loadCost runs, because loadCost compares it with the
    // stored date to decide whether the stored deal ids still apply.
    setDate(date, false);
    loadCost();
    return true;
}

// Two dates share this setter. The cost date selects the position details that receive costs; the
// save date takes over the cost date in a forced flush. Both are guarded by the ids lock, which is
// not recursive, so a caller must not hold it.
void CostData::setDate(std::string date, bool saveDate)
{
    WriteLock lock(m_mtxIds);
    if (saveDate) {
        m_strSaveDate = std::move(date);
    } else {
        m_strDate = std::move(date);
    }
}

std::string CostData::getDate(bool saveDate)
{
    ReadLock lock(m_mtxIds);
    return saveDate ? m_strSaveDate : m_strDate;
}

// Restores the entries, the save date and, for the same day, the ids of the deals already applied.
// It answers false and reads nothing without an account info or when the account is not a super
// account; initCostData ignores that result, so such a store simply starts empty.
bool CostData::loadCost()
{
    const boost::shared_ptr<CAccountInfo> info = accountInfo();
    if (!info || !DataHelper::isSuperAccount(info)) {
        return false;
    }
    const std::string costKey = getKey(info);
    std::map<std::string, bson::BSONObj> fields;
    persist::CPersistService::instance()->readHashDatas(costKey, fields, kTradeDataCollection, false);
    QN_LOG_FMT(QN_LOG_INFO, "[{0}-{1}] loadCost size {2}", info->m_nBrokerType, info->m_strAccountID, fields.size());

    // Held for the whole loop, during which setDate, getDate and loadIDs take the ids lock. Code
    // that holds the ids lock must therefore not ask for this one, or the two could wait on each
    // other.
    WriteLock lock(m_mtxCost);
    for (const auto& field : fields) {
        const bson::BSONObj& value = field.second;
        if (field.first == kDealField) {
            std::string date;
            std::string saveDate;
            getBsonStringField(value, "date", date);
            getBsonStringField(value, "saveDate", saveDate);
            // The save date is restored whatever day the data comes from. The stored cost date is
            // only compared below and does not replace the one given to initCostData.
            setDate(saveDate, true);
            // The persisted set belongs to the persisted date; on another day every deal is applied anew.
            if (date == getDate(false)) {
                loadIDs();
            }
            continue;
        }
        std::vector<std::string> parts;
        utils::split(parts, field.first, KEY_SPLITTER);
        // A usable name has at least market and code as its first two parts. Side and securities
        // account are read from the value instead, so any further parts of the name are not needed
        // here.
        if (parts.size() < 2) {
            continue;
        }
        const boost::shared_ptr<CCostDetail> entry = boost::make_shared<CCostDetail>();
        entry->m_strMarket = parts[0];
        entry->m_strCode = parts[1];
        readBsonField(value, "totalCost", entry->m_dTotalCost);
        readBsonField(value, "singleCost", entry->m_dSingleCost);
        readBsonField(value, "volume", entry->m_nVolume);
        entry->m_nESide = 0;  // the stored layout reads a missing side as 0, not as the record's default
        readBsonField(value, "eside", entry->m_nESide);
        // Entries stored without a securities account keep the record's default, which then goes
        // into the key built below.
        readInt64Field(value, "nSecuAccount", entry->m_nSecuAccount);
        QN_LOG_FMT(QN_LOG_INFO, "[{0}-{1}] loadCost mak {2} code {3} single {4} eside {5} key {6}", info->m_nBrokerType,
                   info->m_strAccountID, entry->m_strMarket, entry->m_strCode, entry->m_dSingleCost, entry->m_nESide,
                   costKey);
        // The key is built again from the fields just read. Insert does not replace, so an entry
        // already in the map wins over the stored one and a cost worked out before loading is not
        // overwritten.
        m_mapCost.insert(std::make_pair(entry->getKey(), entry));
    }
    return true;
}

// Replaces the set in memory with the stored one under the cost store's ids key. The ids lock is
// held from clearing to reading, so no other thread can see the set empty in between and take an
// applied deal for a new one.
bool CostData::loadIDs()
{
    const boost::shared_ptr<CAccountInfo> info = accountInfo();
    WriteLock lock(m_mtxIds);
    const std::string idsKey = getTradeIdKey(info);
    m_setIds.clear();
    persist::CPersistService::instance()->readSetStrDatas(idsKey, m_setIds, kTradeDataCollection);
    QN_LOG_FMT(QN_LOG_INFO, "loadIDs [{0}-{1}] size {2}", brokerTypeOf(info), accountIdOf(info), m_setIds.size());
    return true;
}

// Empties the set in memory and leaves the costs alone. From then on isCalclated answers false
// until ids are added again, so a store-wide calculation would add the account's deals to the
// costs once more.
bool CostData::clearIDs()
{
    WriteLock lock(m_mtxIds);
    m_setIds.clear();
    return true;
}

// An id that is already in the set changes nothing. It must have the form dealId builds, or
// isCalclated will not find it.
void CostData::addID(std::string id)
{
    WriteLock lock(m_mtxIds);
    m_setIds.insert(std::move(id));
}

bool CostData::isCalclated(std::string id)
{
    ReadLock lock(m_mtxIds);
    return m_setIds.count(id) != 0;
}

// Hands out the stored entry itself, not a copy, so what a caller changes is seen at once by
// everyone holding it. A holding without an entry gets a new one that is not yet in the map; the
// caller has to pass it to updateCost to keep it. The result is never null.
boost::shared_ptr<CCostDetail> CostData::getCostDetail(std::string market, std::string code, int64_t nSecuAccount,
                                                       ESideFlag eside)
{
    {
        ReadLock lock(m_mtxCost);
        const CostMap::const_iterator it = m_mapCost.find(CCostDetail::genKey(market, code, eside, nSecuAccount));
        if (it != m_mapCost.end()) {
            return it->second;
        }
        if (isBJMarket(market)) {
            // Entries made before a Beijing code change stay under the old code.
            const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(market, code);
            // The instrument's ProductID serves as the former code. An entry found this way is
            // returned as it is and not moved to the new key.
            if (instrument && !instrument->ProductID.empty()) {
                const CostMap::const_iterator old =
                    m_mapCost.find(CCostDetail::genKey(market, instrument->ProductID, eside, nSecuAccount));
                if (old != m_mapCost.end()) {
                    return old->second;
                }
            }
        }
    }
    const boost::shared_ptr<CCostDetail> entry = boost::make_shared<CCostDetail>();
    entry->m_strMarket = market;
    entry->m_strCode = code;
    // Costs and volume are set explicitly so that a calculation can add to them straight away: a
    // first buy of 100 for 1000 gives volume 100, total 1000 and single cost 10.
    entry->m_dTotalCost = 0.0;
    entry->m_dSingleCost = 0.0;
    entry->m_nVolume = 0;
    entry->m_nESide = eside;
    entry->m_nSecuAccount = nSecuAccount;
    return entry;
}

// Replaces whatever is stored under the entry's key, which is how a new entry from getCostDetail
// gets into the map. Passing back an entry that came from the map leaves it as it is. Null is
// ignored.
void CostData::updateCost(boost::shared_ptr<CCostDetail> entry)
{
    if (!entry) {
        return;
    }
    const std::string key = entry->getKey();
    WriteLock lock(m_mtxCost);
    m_mapCost[key] = entry;
}

// The buffer shares the entry instead of copying it, so several changes to one holding before a
// flush end up as one write with the latest values. Null is turned away here because flushBuff
// dereferences each buffered entry without a test.
void CostData::appendToBuff(boost::shared_ptr<CCostDetail> const& entry)
{
    if (!entry) {
        return;
    }
    const std::string key = entry->getKey();
    WriteLock lock(m_mtxBuff);
    m_mapBuff[key] = entry;
}

// Queues the buffered costs, the dates and the deal ids for writing. The writes are asynchronous,
// so true does not mean that the data has been stored.
bool CostData::flushBuff(bool force)
{
    if (force) {
        // Done first so that the new save date goes out with this very flush. A flush without
        // force leaves the save date alone.
        setDate(getDate(false), true);
    }
    const boost::shared_ptr<CAccountInfo> info = accountInfo();
    const boost::shared_ptr<persist::CPersistService> persistence = persist::CPersistService::instance();
    {
        // The lock is kept from the first read of the buffer until it is cleared; an entry queued
        // in between would otherwise be cleared without having been written.
        WriteLock lock(m_mtxBuff);
        QN_LOG_FMT(QN_LOG_INFO, "flushBuff [{0}-{1}] size {2}", brokerTypeOf(info), accountIdOf(info),
                   m_mapBuff.size());
        if (!info) {
            // Without an account there is no key to write under; the entries wait for initialisation.
            return true;
        }
        std::vector<std::string> names;
        std::vector<bson::BSONObj> values;
        // One more than the buffered entries, for the dates field added at the end. The two
        // vectors run in parallel: the value at an index belongs to the name at the same index.
        names.reserve(m_mapBuff.size() + 1);
        values.reserve(m_mapBuff.size() + 1);
        for (const auto& buffered : m_mapBuff) {
            names.push_back(buffered.first);
            values.push_back(costToBson(*buffered.second));
        }
        bson::BSONObjBuilder dates;
        // Reading the dates takes the ids lock while the buffer lock is held, so the reverse order
        // must not be used elsewhere. The dates go out even when no cost is waiting.
        dates.append("date", getDate(false));
        dates.append("saveDate", getDate(true));
        names.push_back(kDealField);
        values.push_back(dates.obj());
        persistence->asyncWriteHashDatas(getKey(info), names, values, false, kTradeDataCollection, false);
        m_mapBuff.clear();
    }
    // The ids follow the costs they belong to. On the next start of the same day loadCost needs
    // both: costs without their ids would have the same deals added a second time. The lock keeps
    // the set from changing during the call.
    ReadLock lock(m_mtxIds);
    persistence->asyncWriteSetStrDatas(getTradeIdKey(info), m_setIds, kTradeDataCollection);
    return true;
}

// Gives up the waiting writes but not the changes: the entries in the cost map keep their new
// costs, and a holding is written again only after another appendToBuff.
void CostData::clearBuff()
{
    const boost::shared_ptr<CAccountInfo> info = accountInfo();
    WriteLock lock(m_mtxBuff);
    QN_LOG_FMT(QN_LOG_INFO, "clearBuff [{0}-{1}] size {2}", brokerTypeOf(info), accountIdOf(info), m_mapBuff.size());
    m_mapBuff.clear();
}

// The same name is used for reading in loadCost and for writing in flushBuff. Without an account
// info the account part is left empty.
std::string CostData::getKey(boost::shared_ptr<CAccountInfo> accountInfo)
{
    return buildSplitKey(accountInfo ? accountInfo->getKey() : std::string(), std::string(), "newcost");
}

// Built on the cost key, so the ids of an account are stored beside its costs under a name of
// their own.
std::string CostData::getTradeIdKey(boost::shared_ptr<CAccountInfo> accountInfo)
{
    return getKey(accountInfo) + "ids";
}

const CostData::CostMap* CostData::getData()
{
    return &m_mapCost;
}

std::set<std::string> CostData::getIDs()
{
    return m_setIds;
}

// ---- Calculations --------------------------------------------------------------------------------------------------

bool CostData::supportType(int brokerType)
{
    // The gate of both calcCostByDeal forms and of calcSingleByDeal. A missing account info
    // arrives here as 0 and is refused, which is why those methods may use the account info
    // without testing it afterwards.
    return brokerType == 2 || brokerType == 3 || brokerType == 7 || brokerType == 10 || brokerType == 11;
}

// Orders by time of day alone. Unlike sortByTradeTime it does not look at the trading day, so it
// suits deals of a single day.
bool CostData::cmp(boost::shared_ptr<IData> const& a, boost::shared_ptr<IData> const& b)
{
    const boost::shared_ptr<CDealDetail> first = boost::dynamic_pointer_cast<CDealDetail>(a);
    const boost::shared_ptr<CDealDetail> second = boost::dynamic_pointer_cast<CDealDetail>(b);
    if (!first || !second) {
        return false;
    }
    return timeOfDay(first->m_strTradeTime) < timeOfDay(second->m_strTradeTime);
}

// Applies the account's deals that are not yet in the id set, holding by holding and in trade
// order. A buy adds its amount to the total, and a close shrinks the total in proportion to the
// volume, so the average stays. The result goes into the cost entry and from there into the
// position detail of the cost date.
bool CostData::calcCostByDeal(boost::shared_ptr<CAccountData> account)
{
    const boost::shared_ptr<CAccountInfo> info = account ? account->getAccountInfo() : accountInfo();
    if (!account || !supportType(brokerTypeOf(info))) {
        if (account && info) {
            noteUnsupportedType(*info);
        }
        return false;
    }
    // Held to the end because the loops walk the account's own record maps by reference; a change
    // from another thread could invalidate their iterators.
    CAccountData::Lock guard(account);

    // One list per holding (market, code, securities account): deals of one code in two markets or two
    // securities accounts are different holdings.
    std::map<HoldingKey, std::vector<boost::shared_ptr<CDealDetail> > > holdings;
    for (const auto& record : account->getMapDataRef(RECORD_DEAL_DETAIL)) {
        const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record.second);
        // A deal applied by an earlier run, or by the form that takes a single deal, is left out
        // here; otherwise its amount would be counted twice.
        if (!deal || isCalclated(dealId(*deal))) {
            continue;
        }
        holdings[HoldingKey(deal->m_strExchangeID, deal->m_strInstrumentID, deal->m_nSecuAccount, SIDE_FLAG_RIGHT)]
            .push_back(deal);
    }

    HashDataMap& positions = account->getMapDataRef(RECORD_POSITION_DETAIL);
    for (auto& holding : holdings) {
        std::vector<boost::shared_ptr<CDealDetail> >& deals = holding.second;
        // The average cost depends on the order of opens and closes.
        sortByTradeTime(deals);
        const std::string& market = std::get<0>(holding.first);
        const std::string& code = std::get<1>(holding.first);
        const int64_t secuAccount = std::get<2>(holding.first);
        const boost::shared_ptr<CCostDetail> entry = getCostDetail(market, code, secuAccount, SIDE_FLAG_RIGHT);
        // Two kinds of instrument leave the normal averaging: a standard bond has cost 0
        // throughout, and a pledged repo takes its cost from the position's pledge amount once its
        // deals are through.
        const bool standardBond = isStandardBond(market, code);
        const bool pledgedRepo = isLoanRepurchaseImpawn(market, code);

        for (const boost::shared_ptr<CDealDetail>& deal : deals) {
            // Read before the deal changes the entry, since a close scales by the ratio of the new
            // volume to this one. An unset volume comes out as 0.
            const int64_t before = heldVolume(*entry);
            // Only the costs are reset in this branch; the entry's volume does not follow the
            // deals of a standard bond.
            if (standardBond) {
                entry->m_dTotalCost = 0.0;
                entry->m_dSingleCost = 0.0;
            } else if (deal->m_nOffsetFlag == '0') {
                if (deal->m_nVolume != 0 && isZero(deal->m_dTradeAmount)) {
                    noteBuyWithoutAmount(info ? info->getKey() : std::string(), *deal);
                }
                // The sum is made in 64 bits so that it cannot wrap, and is clamped only for
                // storing. The average below divides by the unclamped sum.
                const int64_t after = before + deal->m_nVolume;
                entry->m_nVolume = clampToInt(after);
                // After 100 for 1000, a buy of 100 for 1200 makes the total 2200 and the volume
                // 200, hence a single cost of 11.
                entry->m_dTotalCost += deal->m_dTradeAmount;
                // A buy can end at volume 0: a close of 100 against an empty entry leaves -100,
                // and a buy of 100 then brings it to 0. The test keeps that from dividing by zero.
                entry->m_dSingleCost = after == 0 ? 0.0 : entry->m_dTotalCost / static_cast<double>(after);
            } else if (deal->m_nOffsetFlag == '1') {
                const int64_t after = before - deal->m_nVolume;
                if (after < 0) {
                    noteCloseBeyondEntry(*info, market, code, before, *deal);
                }
                entry->m_nVolume = clampToInt(after);
                if (!pledgedRepo) {
                    // Nothing is left after the deal, or nothing was held before it, in which case
                    // the ratio below would divide by zero. Setting the costs outright also leaves
                    // no rounding remainder on a closed holding.
                    if (after == 0 || before == 0) {
                        entry->m_dTotalCost = 0.0;
                        entry->m_dSingleCost = 0.0;
                    } else {
                        // Closing 50 of 200 held at a total of 2200 gives 2200 * 150 / 200 = 1650,
                        // and 1650 / 150 is again 11: the price of the close does not enter the
                        // average.
                        entry->m_dTotalCost =
                            entry->m_dTotalCost * static_cast<double>(after) / static_cast<double>(before);
                        entry->m_dSingleCost = entry->m_dTotalCost / static_cast<double>(after);
                    }
                }
            }
            // Recorded for deals with any offset flag, including those that changed nothing, so
            // that no later run looks at them again.
            addID(dealId(*deal));
            // Checked after each deal, since a NaN or infinity would otherwise carry over into
            // every later cost of the holding.
            checkCost(*entry, *deal);
        }

        // Needed even without a position to update: the entry may be a new one that is not in the
        // map yet, and the next run starts from it.
        updateCost(entry);
        appendToBuff(entry);
        const boost::shared_ptr<CPositionDetail> position = findRecord<CPositionDetail>(
            positions, CPositionDetail::genHashKey(info, market, code, '1', '0', getDate(false), std::string(),
                                                   std::string(), SIDE_FLAG_RIGHT, secuAccount, 0));
        if (!position) {
            if (info) {
                noteNoPositionOfCostDate(*info, market, code, getDate(false));
            }
            continue;
        }
        // A pledged repo costs what the position has pledged: with 100000 pledged and a volume of
        // 1000 the single cost is 100. This replaces what the deals added up to, so the entry is
        // stored and queued a second time.
        if (pledgedRepo) {
            const double pledge = position->m_dPledgeAmount;
            entry->m_dTotalCost = pledge;
            entry->m_dSingleCost = position->m_nVolume == 0 ? 0.0 : pledge / static_cast<double>(position->m_nVolume);
            updateCost(entry);
            appendToBuff(entry);
        }
        position->m_dTotalCost = standardBond ? 0.0 : entry->m_dTotalCost;
        position->m_dSingleCost = standardBond ? 0.0 : entry->m_dSingleCost;
        account->updateData(position, false);
    }

    // One flush covers all holdings of the run. It is not forced, so the save date stays as it
    // was.
    flushBuff(false);
    return true;
}

// Applies one deal to the position passed in and copies the result into the cost store. The
// position's volume must already include the deal, since the formulas divide by it as the volume
// after the deal. The id set is not consulted, so a second call with the same deal counts it
// twice; the account lock is not taken here either.
bool CostData::calcCostByDeal(boost::shared_ptr<CAccountData> account, boost::shared_ptr<CDealDetail> deal,
                              boost::shared_ptr<CPositionDetail>& position)
{
    if (!deal || !position || !supportType(brokerTypeOf(deal->m_accountInfo))) {
        if (deal && position && deal->m_accountInfo) {
            noteUnsupportedType(*deal->m_accountInfo);
        }
        return false;
    }
    const int brokerType = deal->m_accountInfo->m_nBrokerType;
    // For these two broker types the traded amount is multiplied by the deal's reference rate
    // before it enters the cost: 1000 at a rate of 0.9 counts as 900. getDealRate is called before
    // each use of that rate.
    const bool connect = brokerType == 7 || brokerType == 11;
    const std::string& market = position->m_strExchangeID;
    const std::string& code = position->m_strInstrumentID;
    const double volume = static_cast<double>(position->m_nVolume);

    if (isStandardBond(market, code)) {
        position->m_dTotalCost = 0.0;
        position->m_dSingleCost = 0.0;
    } else if (deal->m_nOffsetFlag == '0') {
        if (deal->m_nVolume != 0 && isZero(deal->m_dTradeAmount)) {
            noteBuyWithoutAmount(deal->m_accountInfo->getKey(), *deal);
        }
        // With a volume of 0 there is nothing to divide by, and the costs stay as they were.
        // Otherwise, a position with total 1000 that now holds 200 after a buy of 100 for 1200
        // gets 2200 and 11.
        if (position->m_nVolume != 0) {
            if (connect) {
                CDealDetailHelper::getDealRate(deal);
                position->m_dTotalCost += deal->m_dReferenceRate * deal->m_dTradeAmount;
            } else {
                position->m_dTotalCost += deal->m_dTradeAmount;
            }
            position->m_dSingleCost = position->m_dTotalCost / volume;
        }
    } else if (deal->m_nOffsetFlag == '1') {
        // The close emptied the position, so both costs go to 0 and the division further down is
        // avoided.
        if (position->m_nVolume == 0) {
            position->m_dTotalCost = 0.0;
            position->m_dSingleCost = 0.0;
        } else {
            if (isLoanRepurchaseImpawn(market, code)) {
                position->m_dTotalCost = position->m_dPledgeAmount;
            } else if (connect) {
                CDealDetailHelper::getDealRate(deal);
                // These types subtract the converted proceeds instead of scaling, so the selling
                // price moves the average. With a total of 2000, 100 left after the close and 1200
                // received at rate 0.9, the total is 2000 - 1080 = 920 and the single cost 9.2.
                position->m_dTotalCost -= deal->m_dReferenceRate * deal->m_dTradeAmount;
            } else {
                // The volume before the close is recovered by adding the deal back: 150 held after
                // closing 50 means 200 before, so a total of 2200 becomes 2200 * 150 / 200 = 1650
                // and the single cost stays 11.
                int64_t before = 0;
                if (__builtin_add_overflow(position->m_nVolume, static_cast<int64_t>(deal->m_nVolume), &before)) {
                    // No held volume before the close is this large: the records are corrupt, so the cost
                    // is left as it was rather than scaled by a wrapped volume.
                    QN_LOG_FMT(QN_LOG_ERROR, "calcCostByDeal: volume {} + {} of {} exceeds the 64-bit range",
                               position->m_nVolume, deal->m_nVolume, position->getKey());
                    // Leaves before the id is recorded and before the cost entry is touched, so
                    // the deal does not count as applied.
                    return false;
                }
                if (before != 0) {
                    position->m_dTotalCost = position->m_dTotalCost * volume / static_cast<double>(before);
                }
            }
            position->m_dSingleCost = position->m_dTotalCost / volume;
        }
    }

    const boost::shared_ptr<CostData> costData = account ? account->getCostData() : boost::shared_ptr<CostData>();
    // By this point the position already carries its new cost; without a cost store the entry, the
    // id and the date are what remains undone.
    if (!costData) {
        return false;
    }
    const boost::shared_ptr<CCostDetail> entry = costData->getCostDetail(
        market, code, position->m_nSecuAccount, static_cast<ESideFlag>(position->m_nSideFlag));
    // Position and entry are kept equal in both branches. If either cost is not finite, all four
    // values become 0, so no bad number is stored.
    if (isFiniteCost(position->m_dTotalCost) && isFiniteCost(position->m_dSingleCost)) {
        entry->m_dTotalCost = position->m_dTotalCost;
        entry->m_dSingleCost = position->m_dSingleCost;
    } else {
        position->m_dTotalCost = 0.0;
        position->m_dSingleCost = 0.0;
        entry->m_dTotalCost = 0.0;
        entry->m_dSingleCost = 0.0;
        QN_LOG_PF(QN_LOG_ERROR, "calcCostByDeal  m_nBrokerType = %d, m_nOffsetFlag = %d ,%d %d, %d", brokerType,
                  deal->m_nOffsetFlag, clampToInt(position->m_nVolume), deal->m_nVolume, logInt(deal->m_dTradeAmount));
    }
    // Taken from the position instead of being counted from the deal, so the entry follows the
    // position even if it missed earlier deals.
    entry->m_nVolume = clampToInt(position->m_nVolume);
    // From here on the store-wide calculations skip this deal.
    costData->addID(dealId(*deal));
    // The deal's trading day becomes the cost date, by which the store-wide form finds its
    // position details and which the next flush writes next to the ids.
    costData->setDate(deal->m_strTradingDay, false);
    costData->updateCost(entry);
    // The entry waits in the buffer; this form does not flush, so the caller has to call flushBuff
    // for the cost to be written.
    costData->appendToBuff(entry);
    return true;
}

// The counterpart of the store-wide calcCostByDeal for stock options. It keeps a separate entry
// for each side and divides the single cost by the contract unit, so the total is money and the
// single cost a price per unit of the underlying. The broker type is checked on each deal, not on
// the account, so an account without option deals changes no cost and still gets true.
bool CostData::calcStpCostByDeal(boost::shared_ptr<CAccountData> const& account)
{
    if (!account) {
        return false;
    }
    const boost::shared_ptr<CAccountInfo> info = account->getAccountInfo();
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    const boost::shared_ptr<IInstrumentCalculator> instrumentCalculator =
        calculator ? calculator->getInstrumentCalculator() : boost::shared_ptr<IInstrumentCalculator>();
    CAccountData::Lock guard(account);

    // One list per holding and side: market, code, securities account and side flag.
    std::map<HoldingKey, std::vector<boost::shared_ptr<CDealDetail> > > holdings;
    for (const auto& record : account->getMapDataRef(RECORD_DEAL_DETAIL)) {
        const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record.second);
        if (!deal || brokerTypeOf(deal->m_accountInfo) != 6 || isCalclated(dealId(*deal))) {
            continue;
        }
        holdings[HoldingKey(deal->m_strExchangeID, deal->m_strInstrumentID, deal->m_nSecuAccount,
                            sideFlagOfOptionDeal(*deal))]
            .push_back(deal);
    }

    HashDataMap& positions = account->getMapDataRef(RECORD_POSITION_DETAIL);
    for (auto& holding : holdings) {
        std::vector<boost::shared_ptr<CDealDetail> >& deals = holding.second;
        sortByTradeTime(deals);
        const std::string& market = std::get<0>(holding.first);
        const std::string& code = std::get<1>(holding.first);
        const int64_t secuAccount = std::get<2>(holding.first);
        const int side = std::get<3>(holding.first);
        // The right side is held long, both obligation sides short, whichever deal of the day came first.
        const int direction = side == SIDE_FLAG_RIGHT ? '0' : '1';
        const boost::shared_ptr<CCostDetail> entry =
            getCostDetail(market, code, secuAccount, static_cast<ESideFlag>(side));
        // Looked up once per holding and never 0, because optionUnitOf replaces a missing
        // multiplier, so the divisions below need no test of their own.
        const double unit = optionUnitOf(findInstrument(market, code));

        for (const boost::shared_ptr<CDealDetail>& deal : deals) {
            const int64_t before = heldVolume(*entry);
            if (deal->m_nOffsetFlag == '0') {
                const int64_t after = before + deal->m_nVolume;
                entry->m_nVolume = clampToInt(after);
                entry->m_dTotalCost += deal->m_dTradeAmount;
                // Two contracts opened for 1000 in total with a unit of 10000 give 1000 / 2 /
                // 10000 = 0.05.
                entry->m_dSingleCost = after == 0 ? 0.0 : entry->m_dTotalCost / static_cast<double>(after) / unit;
            } else if (deal->m_nOffsetFlag == '1') {
                const int64_t after = before - deal->m_nVolume;
                entry->m_nVolume = clampToInt(after);
                // A full close, or a close against an empty entry, has no ratio to scale by, so
                // the costs are set to 0.
                if (after == 0 || before == 0) {
                    entry->m_dTotalCost = 0.0;
                    entry->m_dSingleCost = 0.0;
                } else {
                    // Closing one of two contracts held at 1000 leaves 1000 * 1 / 2 = 500, and 500
                    // / 1 / 10000 is still 0.05.
                    entry->m_dTotalCost =
                        entry->m_dTotalCost * static_cast<double>(after) / static_cast<double>(before);
                    entry->m_dSingleCost = entry->m_dTotalCost / static_cast<double>(after) / unit;
                }
            }
            addID(dealId(*deal));
            checkCost(*entry, *deal);
        }

        updateCost(entry);
        appendToBuff(entry);
        const boost::shared_ptr<CPositionDetail> position = findRecord<CPositionDetail>(
            positions, CPositionDetail::genHashKey(info, market, code, '1', direction, getDate(false), std::string(),
                                                   std::string(), side, secuAccount, 0));
        // The entry is already stored and queued, so a holding without a position of the cost date
        // loses only the copy and the refresh below.
        if (!position) {
            continue;
        }
        position->m_dTotalCost = entry->m_dTotalCost;
        position->m_dSingleCost = entry->m_dSingleCost;
        account->updateData(position, false);
        // Comes after the position has its new costs, so that the refresh works with them. Without
        // a calculator the costs are still updated.
        if (instrumentCalculator) {
            instrumentCalculator->refreshInstrument(account, position->m_strExchangeID, position->m_strInstrumentID,
                                                    true, false, nullptr);
        }
    }

    flushBuff(false);
    return true;
}

// Works out each position's average from yesterday's volume at the entry's single cost and the new
// openings at their traded amount; closes play no part in the average. With 100 from yesterday at
// 10 and 100 bought for 1200, it is (1000 + 1200) / 200 = 11.
bool CostData::calcSingleByDeal(boost::shared_ptr<CAccountData> const& account)
{
    const boost::shared_ptr<CAccountInfo> info = account ? account->getAccountInfo() : accountInfo();
    if (!account || !supportType(brokerTypeOf(info))) {
        QN_LOG_FMT(QN_LOG_INFO, "calcSingleByDeal [{0}-{1}] not supportType", brokerTypeOf(info), accountIdOf(info));
        return false;
    }
    QN_LOG_FMT(QN_LOG_INFO, "calcSingleByDeal [{0}-{1}]", info->m_nBrokerType, info->m_strAccountID);
    CAccountData::Lock guard(account);

    // Today's openings per holding (market, code, securities account): volume and money.
    typedef std::tuple<std::string, std::string, int64_t> SumKey;
    std::map<SumKey, std::pair<int64_t, double> > openings;
    for (const auto& record : account->getMapDataRef(RECORD_DEAL_DETAIL)) {
        const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record.second);
        // Deals other than openings are passed over without recording their ids, so they remain
        // unapplied for the other calculations.
        if (!deal || deal->m_nOffsetFlag != '0' || isCalclated(dealId(*deal))) {
            continue;
        }
        // Each opening enters the sums once. A second run without new deals finds no openings and
        // weighs yesterday's volume alone, so the average stays: 100 * 11 / 100 = 11.
        addID(dealId(*deal));
        std::pair<int64_t, double>& sum =
            openings[SumKey(deal->m_strExchangeID, deal->m_strInstrumentID, deal->m_nSecuAccount)];
        sum.first += deal->m_nVolume;
        sum.second += deal->m_dTradeAmount;
    }

    HashDataMap& positions = account->getMapDataRef(RECORD_POSITION_DETAIL);
    for (const auto& record : positions) {
        const boost::shared_ptr<CPositionDetail> position = boost::dynamic_pointer_cast<CPositionDetail>(record.second);
        if (!position) {
            continue;
        }
        const boost::shared_ptr<CCostDetail> entry =
            getCostDetail(position->m_strExchangeID, position->m_strInstrumentID, position->m_nSecuAccount,
                          static_cast<ESideFlag>(position->m_nSideFlag));
        const auto found =
            openings.find(SumKey(position->m_strExchangeID, position->m_strInstrumentID, position->m_nSecuAccount));
        const double money = found == openings.end() ? 0.0 : found->second.second;
        const int64_t weight = position->m_nYesterdayVolume + (found == openings.end() ? 0 : found->second.first);
        // With neither a volume from yesterday nor new openings the weight is 0, and the entry's
        // single cost is carried on instead of dividing by zero.
        const double single =
            weight != 0 ? (static_cast<double>(position->m_nYesterdayVolume) * entry->m_dSingleCost + money) /
                              static_cast<double>(weight)
                        : entry->m_dSingleCost;
        position->m_dSingleCost = single;
        // The total uses the volume held now, not the weight: if 50 of the 200 have been sold, it
        // is 150 * 11 = 1650.
        position->m_dTotalCost = static_cast<double>(position->m_nVolume) * single;
        // The single cost is all that goes back into the entry, where the next run uses it as the
        // price of yesterday's volume. The entry's own total and volume are left alone.
        entry->m_dSingleCost = position->m_dSingleCost;
        account->updateData(position, false);
        updateCost(entry);
        appendToBuff(entry);
    }

    QN_LOG_FMT(QN_LOG_INFO, "calcSingleByDeal [{0}-{1}] deal size {2} pos size {3}", info->m_nBrokerType,
               info->m_strAccountID, openings.size(), positions.size());
    flushBuff(false);
    return true;
}

// Fills a position's costs from the store. A holding the store does not know gets 0 for both,
// since getCostDetail supplies an empty entry, and the answer is still true; false means a null
// position.
bool CostData::getCost(boost::shared_ptr<CPositionDetail> const& position)
{
    if (!position) {
        return false;
    }
    const boost::shared_ptr<CCostDetail> entry =
        getCostDetail(position->m_strExchangeID, position->m_strInstrumentID, position->m_nSecuAccount,
                      static_cast<ESideFlag>(position->m_nSideFlag));
    position->m_dTotalCost = entry->m_dTotalCost;
    position->m_dSingleCost = entry->m_dSingleCost;
    // A total of zero is derived from volume and single cost, so 200 at 11 give 2200. An unset
    // volume is left out, because its marker would be multiplied as if it were a real holding.
    if (isZero(position->m_dTotalCost) && entry->m_nVolume != kUnsetVolume) {
        position->m_dTotalCost = static_cast<double>(entry->m_nVolume) * entry->m_dSingleCost;
    }
    return true;
}

// Copies an entry's costs, but not its volume, into the position detail of the cost date and into
// the position statistic; a record that does not exist is passed over. The caller must hold the
// account lock, as both callers do, because the account's record maps are used by reference.
void CostData::copyToRecords(const boost::shared_ptr<CAccountData>& account,
                             const boost::shared_ptr<CAccountInfo>& info, const CCostDetail& entry)
{
    const boost::shared_ptr<CPositionDetail> position = findRecord<CPositionDetail>(
        account->getMapDataRef(RECORD_POSITION_DETAIL),
        CPositionDetail::genHashKey(info, entry.m_strMarket, entry.m_strCode, '1', '0', getDate(false), std::string(),
                                    std::string(), SIDE_FLAG_RIGHT, entry.m_nSecuAccount, 0));
    if (position) {
        position->m_dTotalCost = entry.m_dTotalCost;
        position->m_dSingleCost = entry.m_dSingleCost;
        account->updateData(position, false);
    }
    // The statistic's key takes the direction before the hedge flag, the reverse of the position
    // key above, so the two characters must not be copied from one call to the other.
    const boost::shared_ptr<CPositionStatics> statics = findRecord<CPositionStatics>(
        account->getMapDataRef(RECORD_POSITION_STATICS),
        CPositionStatics::genHashKey(info, entry.m_strMarket, entry.m_strCode, '0', '1', true, std::string(),
                                     SIDE_FLAG_RIGHT, entry.m_nSecuAccount, 0));
    if (statics) {
        statics->m_dTotalCost = entry.m_dTotalCost;
        statics->m_dSingleCost = entry.m_dSingleCost;
        account->updateData(statics, false);
    }
}

// Writes the costs of all stored entries into the account's records without recalculating
// anything. The account lock is taken before the entries lock, the same order as in the
// calculations.
void CostData::refreshPosotion(boost::shared_ptr<CAccountData> account)
{
    if (!account) {
        return;
    }
    const boost::shared_ptr<CAccountInfo> info = account->getAccountInfo();
    CAccountData::Lock guard(account);
    // The entries are taken under the entries lock and written out after it is released, so that a subscriber
    // of the records may use this object without waiting on the lock the refresh holds.
    std::vector<boost::shared_ptr<CCostDetail> > entries;
    {
        ReadLock lock(m_mtxCost);
        entries.reserve(m_mapCost.size());
        for (const auto& stored : m_mapCost) {
            entries.push_back(stored.second);
        }
    }
    for (const boost::shared_ptr<CCostDetail>& entry : entries) {
        copyToRecords(account, info, *entry);
    }
}

// Does for one holding what refreshPosotion does for all. The answer is true even without an
// account or a matching record, so it does not tell whether anything was updated.
bool CostData::updataPosition(boost::shared_ptr<CAccountData> account, std::string market, std::string code,
                              int64_t const& nSecuAccount)
{
    const boost::shared_ptr<CCostDetail> entry = getCostDetail(market, code, nSecuAccount, SIDE_FLAG_RIGHT);
    if (!account) {
        return true;
    }
    const boost::shared_ptr<CAccountInfo> info = account->getAccountInfo();
    CAccountData::Lock guard(account);
    copyToRecords(account, info, *entry);
    return true;
}

// Sets a holding's cost by hand: the item's price becomes the single cost. If the holding has a
// position statistic, the total is recalculated from the statistic's volume and written to both;
// the item's own cost stands only when there is none. Position details are not touched here.
bool CostData::fixSingleCost(boost::shared_ptr<CAccountData> account, COpenPriceAdjustItem const& item)
{
    const boost::shared_ptr<CAccountInfo> info = account ? account->getAccountInfo() : accountInfo();
    QN_LOG_FMT(QN_LOG_INFO,
               "[{0}-{1}] fixSingleCost mak {2} code {3} num {4} cost {5} dir {6} nside {7} nSecuAccount {8} price {9}",
               brokerTypeOf(info), accountIdOf(info), item.m_strMarket, item.m_strCode, item.m_nNum, item.m_dCost,
               item.m_nDirection, item.m_nSide, item.m_nSecuAccount, item.m_dPrice);
    if (!account) {
        return false;
    }
    // The price becomes the single cost of the entry and of the statistic, and their total its product with the
    // held volume: an unset (DBL_MAX) or non-finite price would store DBL_MAX and inf there. A non-finite cost
    // would land in a stored entry without statistic. Refused before anything is touched.
    const bool priceUnset = item.m_dPrice == DBL_MAX || !std::isfinite(item.m_dPrice);
    if (item.m_dCost == DBL_MAX || !std::isfinite(item.m_dCost) || item.m_nNum == kUnsetVolume || priceUnset) {
        // Never destroyed: a host may adjust from a static destructor at exit.
        static CLogOnceKeys* const said = new CLogOnceKeys(kRefusedAdjustmentsSaid);
        const std::string key = joinKeyParts({account->getKey(), item.m_strMarket, item.m_strCode,
                                              std::to_string(item.m_nSide), std::to_string(item.m_nSecuAccount)});
        QN_LOG_FMT(said->onceLevel(key, "CostData::fixSingleCost :", "holdings"),
                   "[{0}-{1}] fixSingleCost {2}.{3} refused, nothing changed: price {4}, cost {5} and num {6} must "
                   "be set (price and cost finite)",
                   brokerTypeOf(info), accountIdOf(info), item.m_strMarket, item.m_strCode, item.m_dPrice,
                   item.m_dCost, item.m_nNum);
        return false;
    }
    CAccountData::Lock guard(account);
    const bool option = brokerTypeOf(info) == 6;
    const boost::shared_ptr<CCostDetail> entry =
        getCostDetail(item.m_strMarket, item.m_strCode, item.m_nSecuAccount, static_cast<ESideFlag>(item.m_nSide));
    // The price of an option is per unit of the underlying, so its total needs the contract unit
    // as well; for other accounts the factor 1 drops out.
    const double unit = option ? optionUnitOf(findInstrument(item.m_strMarket, item.m_strCode)) : 1.0;
    entry->m_dSingleCost = item.m_dPrice;
    entry->m_dTotalCost = item.m_dCost;

    // Only options are looked up by the item's direction and side. For other broker types the
    // statistic is found under direction '0' and the right side, whatever the item says.
    const boost::shared_ptr<CPositionStatics> statics = findRecord<CPositionStatics>(
        account->getMapDataRef(RECORD_POSITION_STATICS),
        CPositionStatics::genHashKey(info, item.m_strMarket, item.m_strCode, option ? item.m_nDirection : '0', '1',
                                     true, std::string(), option ? item.m_nSide : SIDE_FLAG_RIGHT,
                                     item.m_nSecuAccount, 0));
    if (statics) {
        entry->m_nVolume = clampToInt(statics->m_nVolume);
        // 200 held at a price of 11 give 2200; two option contracts at 0.05 with a unit of 10000
        // give 2 * 0.05 * 10000 = 1000. This replaces the item's cost set above.
        entry->m_dTotalCost = static_cast<double>(statics->m_nVolume) * entry->m_dSingleCost * unit;
        statics->m_dTotalCost = entry->m_dTotalCost;
        statics->m_dSingleCost = entry->m_dSingleCost;
        account->updateData(statics, false);
        updateCost(entry);
        // The adjusted entry is queued and not flushed here, so it is written with the next
        // flushBuff.
        appendToBuff(entry);
    }
    return true;
}

}  // namespace qnservice
