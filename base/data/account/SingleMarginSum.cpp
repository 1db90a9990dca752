/*
 * Keeps running margin totals for the long and the short side, per futures product and per gold
 * variety. Each record's last margin is remembered under its hash key, and an update adds only the
 * difference, so the totals follow without summing everything again. Positions and orders have
 * separate memories but feed the same totals. init and initGold both empty everything before they
 * rebuild, and the futures and gold methods share the same memories, so one object should serve
 * either futures or gold. Writers hold the mutex exclusively; the getters share it.
 */
#include "account/SingleMarginSum.h"

#include <cfloat>
#include <cmath>

#include <boost/thread/locks.hpp>

#include "config/ConfigCollector.h"
#include "record/NumberHelper.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "utils/Hash.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

typedef boost::unique_lock<boost::shared_mutex> WriteGuard;
typedef boost::shared_lock<boost::shared_mutex> ReadGuard;

// Directions are compared as character codes, 48 and 49, not as the numbers 0 and 1. Any other
// direction counts on neither side.
const int kLong = '0';
const int kShort = '1';

// Only these two exchanges margin the larger side alone, by exchange name or market code ("SHFE", "SF", "SFO").
bool isSingleMarginMarket(const std::string& market)
{
    return isShanghaiFuture(market) || isZhongjinFuture(market);
}

// A margin the counter has not reported yet (DBL_MAX) or a broken one must not poison the sums.
double countedMargin(double margin)
{
    return countableAmount(margin);
}

// Adding, removing and reading all go through this mapping, so products for which the
// configuration gives the same name share one total.
uint64_t productKeyOf(const std::string& productId)
{
    return utils::hash(ConfigCollector::instance()->getSingleMarginProductName(productId));
}

int goldVarietyOf(const std::string& instrumentId)
{
    return ConfigCollector::instance()->getCalcGoldSingleMargin(instrumentId);
}

// Uses find because the getters hold only a shared lock, and an insertion by operator[] would
// change the map while others read it.
double valueOf(const std::map<uint64_t, double>& sums, uint64_t key)
{
    const std::map<uint64_t, double>::const_iterator found = sums.find(key);
    return found == sums.end() ? 0.0 : found->second;
}

double valueOf(const std::map<int, double>& sums, int key)
{
    const std::map<int, double>::const_iterator found = sums.find(key);
    return found == sums.end() ? 0.0 : found->second;
}

}  // namespace

CSingleMarginSum::CSingleMarginSum()
{
}

CSingleMarginSum::~CSingleMarginSum()
{
    clear();
}

CSingleMarginSum::CEntry CSingleMarginSum::entryOf(const CPositionDetail& position)
{
    return CEntry{position.getHashKey(0), position.m_strExchangeID, position.m_strProductID,
                  position.m_strInstrumentID, position.m_nDirection, countedMargin(position.m_dMargin)};
}

// An order weighs in with its frozen margin, which goes into the same totals as the positions'
// margins.
CSingleMarginSum::CEntry CSingleMarginSum::entryOf(const COrderDetail& order)
{
    return CEntry{order.getHashKey(0), order.m_strExchangeID, order.m_strProductID, order.m_strInstrumentID,
                  order.m_nDirection, countedMargin(order.m_dFrozenMargin)};
}

void CSingleMarginSum::clear()
{
    WriteGuard guard(m_mutex);
    clearLocked();
}

// The caller must hold the exclusive lock. init and initGold use this instead of clear(), which
// would wait for the lock its own thread already holds.
void CSingleMarginSum::clearLocked()
{
    m_mapPositionMargins.clear();
    m_mapOrderMargins.clear();
    m_mapProductLong.clear();
    m_mapProductShort.clear();
    m_mapGoldLong.clear();
    m_mapGoldShort.clear();
    // The exclusions go too, so after clear() or initGold no instrument is excluded until init
    // reads the fees again.
    m_mapExcludedCodes.clear();
}

void CSingleMarginSum::init(const RecordMap& orders, const RecordMap& positions,
                            const std::vector<boost::shared_ptr<CInstrumentFee> >& fees)
{
    // Cleared and rebuilt under one hold, so that no reader sees the sums empty in between.
    WriteGuard guard(m_mutex);
    clearLocked();
    // Must run before the records are added, because isFuturesCounted looks each instrument up in
    // this map.
    for (const boost::shared_ptr<CInstrumentFee>& fee : fees) {
        if (fee && fee->m_instrumentDetail && fee->m_instrumentDetail->SingleSideMarginFlag == kExcludedFlag) {
            m_mapExcludedCodes[utils::hash(fee->m_instrumentDetail->InstrumentID)] = kExcludedFlag;
        }
    }
    // The entries go through the same add as later updates, so each margin is remembered and a
    // following updatePos adds only the change.
    for (const RecordMap::value_type& record : positions) {
        const boost::shared_ptr<CPositionDetail> position = boost::dynamic_pointer_cast<CPositionDetail>(record.second);
        if (position) {
            const CEntry entry = entryOf(*position);
            if (isFuturesCounted(entry)) {
                addFuturesLocked(m_mapPositionMargins, entry);
            }
        }
    }
    for (const RecordMap::value_type& record : orders) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record.second);
        if (order) {
            const CEntry entry = entryOf(*order);
            if (isFuturesCounted(entry)) {
                addFuturesLocked(m_mapOrderMargins, entry);
            }
        }
    }
}

// Has no market or exclusion test: addToGold decides by the variety the configuration gives for
// the instrument.
void CSingleMarginSum::initGold(const RecordMap& orders, const RecordMap& positions)
{
    WriteGuard guard(m_mutex);
    clearLocked();
    for (const RecordMap::value_type& record : positions) {
        const boost::shared_ptr<CPositionDetail> position = boost::dynamic_pointer_cast<CPositionDetail>(record.second);
        if (position) {
            addGoldLocked(m_mapPositionMargins, entryOf(*position));
        }
    }
    for (const RecordMap::value_type& record : orders) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record.second);
        if (order) {
            addGoldLocked(m_mapOrderMargins, entryOf(*order));
        }
    }
}

void CSingleMarginSum::updatePos(const boost::shared_ptr<CPositionDetail>& position)
{
    // Records of other markets are turned away before the lock, so they do not hold up readers.
    // The full test below needs the lock, since it reads the exclusions that init rewrites.
    if (!position || !isSingleMarginMarket(position->m_strExchangeID)) {
        return;
    }
    const CEntry entry = entryOf(*position);
    WriteGuard guard(m_mutex);
    if (isFuturesCounted(entry)) {
        addFuturesLocked(m_mapPositionMargins, entry);
    }
}

void CSingleMarginSum::updateOrder(const boost::shared_ptr<COrderDetail>& order)
{
    if (!order || !isSingleMarginMarket(order->m_strExchangeID)) {
        return;
    }
    const CEntry entry = entryOf(*order);
    WriteGuard guard(m_mutex);
    if (isFuturesCounted(entry)) {
        addFuturesLocked(m_mapOrderMargins, entry);
    }
}

void CSingleMarginSum::updateGoldPos(const boost::shared_ptr<CPositionDetail>& position)
{
    if (!position) {
        return;
    }
    const CEntry entry = entryOf(*position);
    WriteGuard guard(m_mutex);
    addGoldLocked(m_mapPositionMargins, entry);
}

void CSingleMarginSum::updateGoldOrder(const boost::shared_ptr<COrderDetail>& order)
{
    if (!order) {
        return;
    }
    const CEntry entry = entryOf(*order);
    WriteGuard guard(m_mutex);
    addGoldLocked(m_mapOrderMargins, entry);
}

void CSingleMarginSum::removePos(const boost::shared_ptr<CPositionDetail>& position)
{
    if (!position || !isSingleMarginMarket(position->m_strExchangeID)) {
        return;
    }
    const CEntry entry = entryOf(*position);
    WriteGuard guard(m_mutex);
    removeFuturesLocked(m_mapPositionMargins, entry);
}

void CSingleMarginSum::removeOrder(const boost::shared_ptr<COrderDetail>& order)
{
    if (!order || !isSingleMarginMarket(order->m_strExchangeID)) {
        return;
    }
    const CEntry entry = entryOf(*order);
    WriteGuard guard(m_mutex);
    removeFuturesLocked(m_mapOrderMargins, entry);
}

void CSingleMarginSum::removeGoldPos(const boost::shared_ptr<CPositionDetail>& position)
{
    if (!position) {
        return;
    }
    const CEntry entry = entryOf(*position);
    WriteGuard guard(m_mutex);
    removeGoldLocked(m_mapPositionMargins, entry);
}

void CSingleMarginSum::removeGoldOrder(const boost::shared_ptr<COrderDetail>& order)
{
    if (!order) {
        return;
    }
    const CEntry entry = entryOf(*order);
    WriteGuard guard(m_mutex);
    removeGoldLocked(m_mapOrderMargins, entry);
}

// The configuration is asked before the lock is taken, and a product with no total gives 0. Long
// and short are read under separate holds, so a pair of calls can straddle an update.
double CSingleMarginSum::getProductLong(const std::string& productId)
{
    const uint64_t key = productKeyOf(productId);
    ReadGuard guard(m_mutex);
    return valueOf(m_mapProductLong, key);
}

double CSingleMarginSum::getProductShort(const std::string& productId)
{
    const uint64_t key = productKeyOf(productId);
    ReadGuard guard(m_mutex);
    return valueOf(m_mapProductShort, key);
}

double CSingleMarginSum::getGoldLong(const int& variety)
{
    ReadGuard guard(m_mutex);
    return valueOf(m_mapGoldLong, variety);
}

double CSingleMarginSum::getGoldShort(const int& variety)
{
    ReadGuard guard(m_mutex);
    return valueOf(m_mapGoldShort, variety);
}

// ---- Under the lock ---------------------------------------------------------------------------------------------

bool CSingleMarginSum::isFuturesCounted(const CEntry& entry) const
{
    return isSingleMarginMarket(entry.m_strMarket)
        && m_mapExcludedCodes.find(utils::hash(entry.m_strInstrumentId)) == m_mapExcludedCodes.end();
}

// A new key starts at 0, so its first margin is added in full. Example: a margin of 1000 adds
// 1000, the same record at 1500 adds 500, and a repeat at 1500 adds 0. The difference goes to the
// side and product the entry names now, so a record must keep both for as long as its key is
// remembered.
void CSingleMarginSum::addFuturesLocked(std::map<uint64_t, double>& remembered, const CEntry& entry)
{
    double& counted = remembered[entry.m_nRecordKey];
    const double delta = entry.m_dMargin - counted;
    counted = entry.m_dMargin;
    addToProduct(entry, delta);
}

// The margin is remembered even when the variety is 0 and no total changes; a later removal then
// changes no total either.
void CSingleMarginSum::addGoldLocked(std::map<uint64_t, double>& remembered, const CEntry& entry)
{
    double& counted = remembered[entry.m_nRecordKey];
    const double delta = entry.m_dMargin - counted;
    counted = entry.m_dMargin;
    addToGold(entry, delta);
}

// Takes back the margin that was counted, not the one the record carries now: with 1500 remembered
// and 1200 in the record, 1500 is subtracted. A record that is not remembered, or was already
// removed, changes nothing.
void CSingleMarginSum::removeFuturesLocked(std::map<uint64_t, double>& remembered, const CEntry& entry)
{
    const std::map<uint64_t, double>::iterator found = remembered.find(entry.m_nRecordKey);
    if (found == remembered.end()) {
        return;
    }
    const double counted = found->second;
    remembered.erase(found);
    if (isFuturesCounted(entry)) {
        addToProduct(entry, -counted);
    }
}

void CSingleMarginSum::removeGoldLocked(std::map<uint64_t, double>& remembered, const CEntry& entry)
{
    const std::map<uint64_t, double>::iterator found = remembered.find(entry.m_nRecordKey);
    if (found == remembered.end()) {
        return;
    }
    // Copied out first, because the erase invalidates the iterator.
    const double counted = found->second;
    remembered.erase(found);
    addToGold(entry, -counted);
}

void CSingleMarginSum::addToProduct(const CEntry& entry, double delta)
{
    if (entry.m_nDirection == kLong) {
        m_mapProductLong[productKeyOf(entry.m_strProductId)] += delta;
    } else if (entry.m_nDirection == kShort) {
        m_mapProductShort[productKeyOf(entry.m_strProductId)] += delta;
    }
}

void CSingleMarginSum::addToGold(const CEntry& entry, double delta)
{
    const int variety = goldVarietyOf(entry.m_strInstrumentId);
    // Variety 0 keeps an instrument out of the gold totals.
    if (variety == 0) {
        return;
    }
    if (entry.m_nDirection == kLong) {
        m_mapGoldLong[variety] += delta;
    } else if (entry.m_nDirection == kShort) {
        m_mapGoldShort[variety] += delta;
    }
}

}  // namespace qnservice
