// Account store: initialisation, the price refresh loop, positions and gold storage.
//
// Prices. Quote callbacks buffer one private copy of the newest price per instrument (m_mtxPrice); each tick on
// the strand "accounts" hands the prices that moved against the applied ones to the calculator in one batch.
// No lock of this file is held while the calculator runs, so callbacks keep buffering meanwhile.
//
// Lifetimes. Quote callbacks and timer handlers hold the store weakly: a store that nobody holds any more is
// destroyed (which clears it and drops its quote subscriptions) and a handler still queued for it does nothing.
// Quote handles are dropped only outside the record lock: dropping one waits for a running callback, and that
// callback may be waiting for the record lock.

#include "account/CAccountData.h"
#include "account/FutureExchangeNames.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>

#include "account/CostData.h"
#include "calc/CInstrumentFeeHelper.h"
#include "calc/COrderDetailHelper.h"
#include "calc/OrderCompletion.h"
#include "calc/CPositionDetailHelper.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "records/CommandRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OptionCombRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "tradercenter/QuoteRequest.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"
#include "calc/DataListAs.h"

namespace qnservice {

namespace {

// Rebuilds an account's order and deal indexes from its filed records, subscribes to quotes for
// what is held, and passes the prices that arrive to the calculator. A pushed price goes through
// the filters of updatePrice and is then dropped, applied at once or buffered, depending on the
// interval; a timer tick drains the buffer and arms the next tick. Records, prices and pending
// statistics have a mutex each, and where two are nested here the record mutex is taken first. The
// lookups further down read the same records and leave them as they are.
typedef boost::lock_guard<boost::recursive_mutex> Guard;

// Switches the refresh loop off and makes the store drop pushed prices.
constexpr int kIntervalOff = INT_MAX;
// Prices closer than this are the same price at a tick.
constexpr double kPriceTolerance = 1e-5;
// Gold varieties are quoted on the Shanghai Gold Exchange.
const char* const kGoldMarket = "SHGE";
// Continuous trading (EExchangeStatus).
constexpr int kStatusContinuous = '2';

// The second number of the pair wins unless it is -1: (5, 9) gives 9, (5, -1) gives 5.
int storeTypeIdOf(const IData& data)
{
    const std::pair<int, int> des = data.getStructDes();
    return des.second != -1 ? des.second : des.first;
}

// Stores of these broker types derive nothing from their records.
bool isRebuildlessBrokerType(int brokerType)
{
    return brokerType == 15002 || brokerType == 15003 || brokerType == 15005 || brokerType == 15006;
}

bool isOuterMarketBrokerType(int brokerType)
{
    return brokerType == 1001 || brokerType == 1002;
}

bool isFuturesBrokerType(int brokerType)
{
    return brokerType == 1 || brokerType == 5;
}

// The comparison is strict and runs against the last applied price, not the last buffered one, so
// small moves add up: with 10.000000 applied, 10.000008 is skipped, but a later 10.000016 counts
// as moved.
bool movedBeyondTolerance(const CPriceData& applied, const CPriceData& buffered)
{
    return std::fabs(applied.m_dLastPrice - buffered.m_dLastPrice) > kPriceTolerance ||
           std::fabs(applied.m_dSettlementPrice - buffered.m_dSettlementPrice) > kPriceTolerance;
}

// The map of a type, or null when the store holds none (nothing is created).
const HashDataMap* findMap(const TypeDataMap& datas, int typeId)
{
    // A lookup with operator[] would file an empty map for the type; find leaves the store as it
    // was.
    const TypeDataMap::const_iterator type = datas.find(typeId);
    return type == datas.end() ? nullptr : &type->second;
}

// The result shares the records with the store, so the list can be walked after the lock is
// released, but the fields read are still those of the live records. Null entries and records of
// another class are left out.
template <class Record>
std::vector<boost::shared_ptr<Record> > recordsOf(const HashDataMap& records)
{
    std::vector<boost::shared_ptr<Record> > result;
    result.reserve(records.size());
    for (const HashDataMap::value_type& entry : records) {
        const boost::shared_ptr<Record> record = boost::dynamic_pointer_cast<Record>(entry.second);
        if (record) {
            result.push_back(record);
        }
    }
    return result;
}

}  // namespace

// ---- Initialisation ---------------------------------------------------------------------------------------------

void CAccountData::setInitialized(bool initialized, bool start)
{
    // Declared before the guard's block, so the old quote handles outlive the lock even when the
    // rebuild throws.
    std::map<MarketCodeKey, boost::shared_ptr<CQuoteRequest> > released;
    {
        Guard guard(m_mtxData);
        rebuildLocked(initialized, start, released);
    }
    released.clear();
}

// The caller holds m_mtxData and passes an empty map, which receives the old quote handles. The
// order matters: prices and indexes are emptied first, then orders and deals are walked, then
// quotes are subscribed, and the timer is armed last, when there is something to value.
void CAccountData::rebuildLocked(bool initialized, bool start,
                                 std::map<MarketCodeKey, boost::shared_ptr<CQuoteRequest> >& released)
{
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    // Set before the account info is checked, so the flag is kept even for a store that has no
    // info yet.
    m_bInitialized = initialized;
    if (!info) {
        return;
    }
    QN_LOG_BF(QN_LOG_INFO, "%1% : account [%2%-%3%] , inited = %4%", "qnservice::CAccountData::setInitialized",
              info->m_nBrokerType, info->m_strAccountID, initialized ? 1 : 0);
    const int brokerType = info->m_nBrokerType;
    if (isRebuildlessBrokerType(brokerType)) {
        return;
    }
    // Going back to uninitialised only stops the timer. Indexes, buffered prices and quote
    // subscriptions stay until the next initialisation replaces them.
    if (!initialized) {
        cancelTimer();
        return;
    }

    {
        // The price lock is taken inside the record lock here. Code that holds m_mtxPrice must
        // therefore not ask for m_mtxData, or two threads could wait for each other. Emptying the
        // applied prices as well makes the next quote of each instrument count as new, even at an
        // unchanged price.
        Guard priceGuard(m_mtxPrice);
        m_mapBufferPrices.clear();
        m_mapAppliedPrices.clear();
    }
    {
        Guard statGuard(m_mtxPositionStat);
        m_setPendingPositionStat.clear();
    }
    // The swap leaves m_mapQuoteRequests empty, so subscribeQuoteLocked finds no old entry below
    // and subscribes afresh, while the old handles travel to the caller to be dropped after the
    // unlock.
    released.swap(m_mapQuoteRequests);
    m_mapOrderById.clear();
    m_mapDealsByOrder.clear();
    m_mapOrderByTag.clear();

    // Walk copies: the index updates may file further records.
    const HashDataMap orders = m_mapDatas[RECORD_ORDER_DETAIL];
    // A null fee centre switches the commission step off for all other broker types.
    const boost::shared_ptr<IFeeCenter> feeCenter =
        isOuterMarketBrokerType(brokerType) ? TraderCenter::instance()->getFeeCenter() : boost::shared_ptr<IFeeCenter>();
    for (const HashDataMap::value_type& entry : orders) {
        if (feeCenter) {
            // Outer-market brokers report no frozen commission for the open rest of an order.
            const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(entry.second);
            if (order) {
                const boost::shared_ptr<CInstrumentFee> fee =
                    feeCenter->getInstrumentFee(info, order->m_strExchangeID, order->m_strInstrumentID);
                if (fee && !orderCompletedQuietly(*order)) {
                    double commission = 0.0;
                    // Only the open rest is charged: an order for 10 with 4 traded is calculated
                    // on 6.
                    CInstrumentFeeHelper::calcCommission(fee, order->m_nDirection, order->m_nOffsetFlag,
                                                         order->m_nHedgeFlag, order->m_dLimitPrice,
                                                         order->m_nVolumeTotal - order->m_nVolumeTraded, commission);
                    // The copied map holds pointers to the same records, so this changes the
                    // stored order too. It is done before updateOrder so that the indexing sees
                    // the new value.
                    order->m_dFrozenCommission = commission;
                }
            }
        }
        updateOrder(entry.second);
    }
    const HashDataMap deals = m_mapDatas[RECORD_DEAL_DETAIL];
    for (const HashDataMap::value_type& entry : deals) {
        updateDeal(entry.second);
    }

    // Without the start flag, or for broker type 12, the statistics already filed are kept.
    if (m_eStartupMode == ACCOUNT_STARTUP_SERVER_POSITION && m_bNewCalcMode && brokerType != 12 && start) {
        m_mapDatas[RECORD_POSITION_STATICS].clear();
    }
    if (m_eStartupMode == ACCOUNT_STARTUP_LOCAL_ACCOUNT && brokerType != 1 && brokerType != 14 && brokerType != 15) {
        CPositionDetailHelper::translate(getTradeDate(), m_mapDatas[RECORD_POSITION_STATICS],
                                         m_mapDatas[RECORD_POSITION_DETAIL]);
    }
    // Empty when no shared pointer owns the store, for instance while it is being constructed or
    // destroyed. The steps that must hand the store to others are then skipped.
    const boost::shared_ptr<CAccountData> self = weak_from_this().lock();
    if (self) {
        DataHelper::tryDealDetailtoDealStatic(self, false, std::string());
    }
    if (m_bNewCalcMode) {
        // A host that expects valued positions (a quote pushed, a holding revalued) would otherwise wait in silence,
        // with the start flag or without it.
        if (!m_bNewCalcStartLogged.load(std::memory_order_relaxed) && !m_bNewCalcStartLogged.exchange(true)) {
            // The exchange returns the old value, so just one caller sees false and writes the
            // line; the plain load before it spares later calls the write.
            QN_LOG_FMT(QN_LOG_INFO,
                       "[AccountData][account|{0}] new-calculation mode (broker type {1}): no quote subscription and "
                       "no price refresh timer; positions, position statistics and their values come from the host",
                       getKey(), brokerType);
        }
        return;
    }

    for (const boost::shared_ptr<CPositionDetail>& position :
         recordsOf<CPositionDetail>(m_mapDatas[RECORD_POSITION_DETAIL])) {
        // An emptied position needs no price. Several positions in one instrument share one
        // subscription, because subscribeQuoteLocked ignores a key it already has.
        if (position->m_nVolume > 0) {
            subscribeQuoteLocked(info->m_nPlatformId, position->m_strExchangeID, position->m_strInstrumentID);
        }
    }
    if (brokerType == 4) {
        for (const boost::shared_ptr<GoldQueryStorageResp>& storage :
             recordsOf<GoldQueryStorageResp>(m_mapDatas[RECORD_GOLD_STORAGE])) {
            if (storage->m_dTotalStorage > 0.0) {
                // The key built from kGoldMarket and the variety is the one updateStorage looks up
                // when it drops the subscription, so the two must stay alike.
                subscribeQuoteLocked(info->m_nPlatformId, kGoldMarket, storage->m_strVarietyCode);
            }
        }
        m_singleMarginSum.initGold(m_mapDatas[RECORD_ORDER_DETAIL], m_mapDatas[RECORD_POSITION_DETAIL]);
    }
    if (start && self) {
        const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
        if (calculator) {
            // Unlike the calls made from a tick, this one runs while the record lock is held, so
            // the calculator must not wait here for another thread that needs that lock.
            calculator->recalcAccount(self, true);
        }
    }
    // The old loop is stopped before a new one may be armed, so initialising twice does not leave
    // two loops running. Without the start flag the timer simply stays off.
    cancelTimer();
    const int interval = m_nPriceUpdateInterval;
    // Intervals from 1 up to INT_MAX - 1 run the loop. Below 1 no timer is needed, since
    // updatePrice then hands each price to the calculator directly.
    if (start && interval != kIntervalOff && interval >= 1 && brokerType != 13) {
        armTimer(interval);
    }
}

// The caller holds m_mtxData, which guards m_mapQuoteRequests. A key that is already subscribed is
// left alone.
void CAccountData::subscribeQuoteLocked(int platformId, const std::string& market, const std::string& code)
{
    const MarketCodeKey key(market, code);
    if (m_mapQuoteRequests.find(key) != m_mapQuoteRequests.end()) {
        return;
    }
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    if (!primitive) {
        return;
    }
    const boost::shared_ptr<CQuoteRequest> request = primitive->subQuote(platformId, market, code, quoteCallback());
    // A failed subscription is not recorded, so a later call for the same instrument tries again.
    if (request) {
        m_mapQuoteRequests[key] = request;
    }
}

// The callback keeps only a weak pointer, since a shared one would keep the store alive for as
// long as its own subscription exists. The pointer locked inside holds the store while the price
// is processed.
boost::function<void(boost::shared_ptr<CPriceData>)> CAccountData::quoteCallback()
{
    const boost::weak_ptr<CAccountData> weak = weak_from_this();
    return [weak](boost::shared_ptr<CPriceData> price) {
        const boost::shared_ptr<CAccountData> self = weak.lock();
        if (self) {
            // The conversion to IData selects the updatePrice overload that takes a pushed price,
            // not the one that runs a tick.
            self->updatePrice(boost::shared_ptr<IData>(std::move(price)));
        }
    };
}

// ---- Price refresh loop -----------------------------------------------------------------------------------------

void CAccountData::setUpdateInterval(int milliseconds)
{
    // Only stores the number; nothing is armed or cancelled here. A running loop reads it at the
    // end of its next tick: after a change from 500 to 2000, the wait already started still ends
    // after 500 ms and the one after it takes 2000.
    m_nPriceUpdateInterval = milliseconds;
}

int CAccountData::getPriceUpdateInterval() const
{
    return m_nPriceUpdateInterval;
}

bool CAccountData::isCalcPositionStat() const
{
    // In this mode the answer is yes although updatePositionStat returns at once, so it describes
    // the account and does not promise that the tick does any work.
    if (m_bNewCalcMode) {
        return true;
    }
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    if (!info || m_eStartupMode != ACCOUNT_STARTUP_LOCAL_ACCOUNT) {
        return false;
    }
    switch (info->m_nBrokerType) {
    case 2: case 3: case 7: case 11: case 1001:
        return true;
    default:
        return false;
    }
}

// Runs on the thread that pushes the price. After the filters the interval picks the path: INT_MAX
// drops the price, below 1 applies it at once, anything else buffers it for the next tick.
void CAccountData::updatePrice(const boost::shared_ptr<IData>& data)
{
    if (m_bNewCalcMode || !data) {
        return;
    }
    const boost::shared_ptr<CPriceData> price = boost::dynamic_pointer_cast<CPriceData>(data);
    // A zero or unset last price (NaN included) is no price.
    if (!price || price->m_dLastPrice == DBL_MAX || !(std::fabs(price->m_dLastPrice) > kPriceTolerance)) {
        // The comparison is written negated because any comparison with NaN is false: "not
        // greater" catches NaN, where "less or equal" would let it through. The absolute value
        // lets real negative prices pass, such as -3.5.
        return;
    }
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    if (info && isFuturesBrokerType(info->m_nBrokerType)) {
        // Futures prices outside continuous trading (auctions, breaks) would revalue positions at stale marks.
        const boost::shared_ptr<IInstrumentCenter> instCenter = TraderCenter::instance()->getInstCenter();
        const boost::shared_ptr<CInstrumentDetail> instrument =
            instCenter ? instCenter->getInstrument(price->m_strExchangeID, price->m_strInstrumentID)
                       : boost::shared_ptr<CInstrumentDetail>();
        // Only a known status other than continuous trading stops the price. When the instrument
        // or its status is not on file, the price goes on.
        if (instrument) {
            const boost::shared_ptr<CExchangeStatus> status = boost::dynamic_pointer_cast<CExchangeStatus>(
                getData(RECORD_EXCHANGE_STATUS, CExchangeStatus::genKey(price->m_strExchangeID, instrument->ProductID,
                                                                         price->m_strInstrumentID)));
            if (status && status->Status != kStatusContinuous) {
                return;
            }
        }
    }

    const int interval = m_nPriceUpdateInterval;
    if (interval == kIntervalOff) {
        // Leaves before the publish step at the end as well, so a switched-off store passes no
        // price on to its subscribers.
        return;
    }
    if (interval < 1) {
        const boost::shared_ptr<CAccountData> self = weak_from_this().lock();
        const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
        if (self && calculator) {
            // No buffer and no tolerance are involved on this path: every price that passed the
            // filters is applied, even one equal to the last.
            calculator->applyPrice(self, price);
        }
    } else {
        // Copied before the lock, so that threads pushing prices hold it only for the map work.
        boost::shared_ptr<CPriceData> copy = boost::make_shared<CPriceData>(*price);
        const MarketCodeKey key(price->m_strExchangeID, price->m_strInstrumentID);
        Guard guard(m_mtxPrice);
        // A new key gets a null pointer here, which the test below treats as "nothing buffered
        // yet".
        boost::shared_ptr<CPriceData>& buffered = m_mapBufferPrices[key];
        // Only the two prices the calculator values positions at decide whether the newer quote is kept.
        if (!buffered || buffered->m_dLastPrice != price->m_dLastPrice ||
            buffered->m_dSettlementPrice != price->m_dSettlementPrice) {
            // The replaced quote ends up in the local copy, which was declared before the guard
            // and is therefore freed after the lock is released. The exact comparison above keeps
            // even tiny moves; the tolerance is left to the tick.
            buffered.swap(copy);
        }
    }

    // Reached by applied and buffered prices alike, and subscribers get the object that was
    // pushed, not the buffered copy.
    if (m_eStartupMode == ACCOUNT_STARTUP_PRICE_PUBLISH) {
        m_subTable->publish(IDataKey(storeTypeIdOf(*data), std::string()), data);
    }
}

// Takes the whole buffer and reduces it to the prices that moved. With A at 10 and C at 5 applied
// and A 10, B 7, C 6 buffered, A is skipped, B is inserted as new, C is replaced, and the batch
// holds B and C.
void CAccountData::updatePrice()
{
    if (m_bNewCalcMode) {
        return;
    }
    typedef std::map<MarketCodeKey, boost::shared_ptr<CPriceData> > PriceMap;
    ICalculator::PriceMap batch;
    PriceMap buffered;  // freed after the lock is released
    {
        Guard guard(m_mtxPrice);
        // After the swap the shared buffer is empty, and quotes arriving from now on belong to the
        // next tick.
        buffered.swap(m_mapBufferPrices);
        // Both maps are in key order: one walk over the applied prices serves the whole buffer.
        PriceMap::iterator applied = m_mapAppliedPrices.begin();
        for (const PriceMap::value_type& entry : buffered) {
            // The iterator only moves forward, which is right because the buffered keys ascend
            // too; a change to the ordering of either map would break the walk.
            while (applied != m_mapAppliedPrices.end() && applied->first < entry.first) {
                ++applied;
            }
            if (applied == m_mapAppliedPrices.end() || entry.first < applied->first) {
                // The iterator stands at the first applied key above the new one, which is the
                // exact hint for the insertion. It then points to the new entry, and the loop
                // above steps past it for the next key.
                applied = m_mapAppliedPrices.emplace_hint(applied, entry.first, entry.second);
            } else if (movedBeyondTolerance(*applied->second, *entry.second)) {
                // The buffer, the applied map and the batch share one object. That works because
                // it is the private copy made when the price was pushed, so it must not be changed
                // once buffered.
                applied->second = entry.second;
            } else {
                continue;
            }
            batch.emplace_hint(batch.end(), entry.first, entry.second);
        }
    }
    if (batch.empty()) {
        return;
    }
    const boost::shared_ptr<CAccountData> self = weak_from_this().lock();
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (self && calculator) {
        calculator->applyPrices(self, batch);
    }
}

// The set is swapped out under its own lock and worked through without it. An instrument marked
// several times between two ticks is calculated once, and one marked during the calculation waits
// for the next tick.
void CAccountData::updatePositionStat()
{
    if (m_bNewCalcMode) {
        return;
    }
    std::set<MarketCodeKey> pending;
    {
        Guard guard(m_mtxPositionStat);
        pending.swap(m_setPendingPositionStat);
    }
    if (pending.empty()) {
        return;
    }
    const boost::shared_ptr<CAccountData> self = weak_from_this().lock();
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (!self || !calculator) {
        return;
    }
    for (const MarketCodeKey& instrument : pending) {
        calculator->calcPositionStatics(self, instrument.first, instrument.second, true, 0);
    }
}

void CAccountData::onTimer(const boost::system::error_code& error)
{
    // A cancelled wait arrives with an error set. Returning without arming again is what ends the
    // loop.
    if (error || m_nPriceUpdateInterval == kIntervalOff) {
        return;
    }
    // A failing calculator must not end the loop: the next tick may succeed.
    try {
        if (isCalcPositionStat()) {
            updatePositionStat();
        }
        updatePrice();
    } catch (const std::exception& e) {
        QN_LOG_BF(QN_LOG_ERROR, "account %1% price refresh failed: %2%", getKey(), e.what());
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "account %1% price refresh failed", getKey());
    }
    // Read again after the work, so a change made meanwhile counts; a value below 1 or INT_MAX
    // ends the loop here. Since the next wait starts only now, ticks do not overlap, and the
    // period is the interval plus the work: 500 ms with 200 ms of calculation gives about 700 ms.
    const int interval = m_nPriceUpdateInterval;
    if (interval < 1 || interval == kIntervalOff) {
        return;
    }
    armTimer(interval);
}

void CAccountData::armTimer(int milliseconds)
{
    // The handlers below capture these copies, which keep the timer and the strand alive even if
    // the store is destroyed before they run.
    const boost::shared_ptr<boost::asio::deadline_timer> timer = m_timer;
    const boost::shared_ptr<net::RPCEngine::Strand> strand = m_strand;
    if (!timer || !strand) {
        return;
    }
    const boost::weak_ptr<CAccountData> weak = weak_from_this();
    // Armed on the strand, where every cancel runs too, so a cancel never races an arm.
    boost::asio::dispatch(*strand, [weak, timer, strand, milliseconds]() {
        const boost::shared_ptr<CAccountData> self = weak.lock();
        if (!self) {
            return;
        }
        // Read on the strand at the moment of arming, not when armTimer was called, so the wait
        // carries the generation that is current when it starts.
        const unsigned generation = self->m_nTimerGeneration;
        boost::system::error_code ignored;
        // Setting a new expiry also cancels a wait still pending on this timer.
        timer->expires_from_now(boost::posix_time::milliseconds(milliseconds), ignored);
        timer->async_wait(boost::asio::bind_executor(*strand, [weak, generation](const boost::system::error_code& error) {
            const boost::shared_ptr<CAccountData> store = weak.lock();
            // A wait that has already expired can no longer be cancelled: its handler is queued
            // and arrives without an error. The generation tells such a handler apart, and it does
            // nothing once the number has moved on since arming.
            if (store && store->m_nTimerGeneration == generation) {
                store->onTimer(error);
            }
        }));
    });
}

// ---- Positions, gold storage and account position --------------------------------------------------------------

namespace {

// The first record of the type with the market and code, and whether one is filed under `other` instead.
template <typename R>
boost::shared_ptr<R> firstOf(const HashDataMap* records, const std::string& market, const std::string& code,
                             const std::string& other, bool& underOther)
{
    underOther = false;
    if (!records) {
        return boost::shared_ptr<R>();
    }
    for (const HashDataMap::value_type& entry : *records) {
        const boost::shared_ptr<R> record = boost::dynamic_pointer_cast<R>(entry.second);
        if (record && record->m_strInstrumentID == code) {
            if (record->m_strExchangeID == market) {
                // A record under the other spelling may have come earlier in the walk; an exact
                // match makes that irrelevant, so the flag is true only together with a null
                // result.
                underOther = false;
                return record;
            }
            // An empty alternative spelling matches nothing, so records with an empty market do
            // not set the flag.
            underOther = underOther || (!other.empty() && record->m_strExchangeID == other);
        }
    }
    return boost::shared_ptr<R>();
}

// The first record of the type under the store's lock; asked by the other spelling of a futures market, said once.
template <typename R>
boost::shared_ptr<R> firstOfMarket(const CAccountData& store, boost::recursive_mutex& mutex, const TypeDataMap& datas,
                                   int typeId, const std::string& market, const std::string& code, const char* call,
                                   const char* what)
{
    const std::string other = otherFuturesSpelling(market);
    bool underOther = false;
    boost::shared_ptr<R> found;
    {
        Guard guard(mutex);
        found = firstOf<R>(findMap(datas, typeId), market, code, other, underOther);
    }
    // Reported after the lock is released. The record under the other spelling is only mentioned,
    // not returned, so the caller still gets null.
    if (underOther) {
        noteFiledUnderOtherSpelling(call, store.getKey(), market, code, other, what);
    }
    return found;
}

}  // namespace

boost::shared_ptr<CPositionDetail> CAccountData::getPositionDetail(const std::string& market, const std::string& code)
{
    // Market and code alone decide the match. Where several positions share them, the order of the
    // map determines which one is returned.
    return firstOfMarket<CPositionDetail>(*this, m_mtxData, m_mapDatas, RECORD_POSITION_DETAIL, market, code,
                                          "getPositionDetail", "position");
}

boost::shared_ptr<CPositionStatics> CAccountData::getPositionStatic(const std::string& market, const std::string& code)
{
    return firstOfMarket<CPositionStatics>(*this, m_mtxData, m_mapDatas, RECORD_POSITION_STATICS, market, code,
                                           "getPositionStatic", "position statistic");
}

boost::shared_ptr<CPositionDetail> CAccountData::getPosDetail(const std::string& market, const std::string& code,
                                                              const int64_t& secuAccount, ESideFlag side)
{
    // Side '0' gives '0' and every other side gives '1'; the unchanged side goes into the key as
    // well. The key also contains the current trade date, so a position filed under another date
    // is not found.
    const int entrustSide = side == '0' ? '0' : '1';
    const std::string key = CPositionDetail::genKey(getAccountInfo(), market, code, '1', entrustSide, getTradeDate(),
                                                    std::string(), std::string(), side, secuAccount);
    boost::shared_ptr<CPositionDetail> position;
    getDataAs(*this, RECORD_POSITION_DETAIL, key, position);
    return position;
}

// Finds the combinations that match the parameter's market and legs. The pointers are collected
// under the lock and compared after it is released; a null parameter gives an empty list.
std::vector<boost::shared_ptr<CStkOptCombPositionDetail> > CAccountData::getOptCombPosDetail(
    const std::string& code, const boost::shared_ptr<COptionCombStrategyParam>& param)
{
    std::vector<boost::shared_ptr<CStkOptCombPositionDetail> > result;
    if (!param) {
        return result;
    }
    std::vector<boost::shared_ptr<CStkOptCombPositionDetail> > combinations;
    {
        Guard guard(m_mtxData);
        const HashDataMap* stored = findMap(m_mapDatas, RECORD_STK_OPT_COMB_POSITION_DETAIL);
        if (stored) {
            combinations = recordsOf<CStkOptCombPositionDetail>(*stored);
        }
    }
    for (const boost::shared_ptr<CStkOptCombPositionDetail>& combination : combinations) {
        if (combination->m_strInstrumentID != code || combination->m_strExchangeID != param->m_strExchangeID ||
            combination->m_strFirstCode != param->m_strFirstCode || combination->m_nFirstSide != param->m_nFirstSide) {
            continue;
        }
        // With an empty second code the second leg is not compared at all, so every combination
        // with the right first leg matches, whatever its second leg is.
        if (!param->m_strSecondCode.empty() && (combination->m_strSecondCode != param->m_strSecondCode ||
                                                combination->m_nSecondSide != param->m_nSecondSide)) {
            continue;
        }
        result.push_back(combination);
    }
    return result;
}

namespace {

// Neither statistic is stored under the keys asked: the outputs keep the caller's values, which read like a
// holding of that size (often 0). The keys show which part (secuAccount, hedge flag, today) missed.
[[gnu::cold, gnu::noinline]] void sayNoAccountPosition(const std::string& market, const std::string& code,
                                                      int direction, int hedgeFlag, const std::string& todayKey,
                                                      const std::string& yesterdayKey)
{
    // Allocated once and not deleted, so it can still be used by calls made while the program's
    // static objects are being destroyed.
    static CLogOnceKeys* const said = new CLogOnceKeys(1024);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({market, code, std::to_string(direction), std::to_string(hedgeFlag)}),
                               "CAccountData::getAccountPosition :", "instruments without statistics"),
               "CAccountData::getAccountPosition : no position statistic of [{0}.{1}] direction {2} hedge flag {3} "
               "is stored (keys \"{4}\" and \"{5}\"): both volumes are left as the caller set them",
               market, code, direction, hedgeFlag, todayKey, yesterdayKey);
}

}  // namespace

// Looks up two statistics whose keys differ only in the today flag. Each volume is overwritten
// only when its statistic is found, so callers must set both before the call, normally to 0. The
// unnamed parameter is not used.
void CAccountData::getAccountPosition(const std::string& market, const std::string& code, int direction,
                                      int hedgeFlag, int, int& todayVolume, int& yesterdayVolume,
                                      const int64_t& secuAccount)
{
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    const std::string todayKey =
        CPositionStatics::genKey(info, market, code, direction, hedgeFlag, true, std::string(), '0', secuAccount);
    const std::string yesterdayKey =
        CPositionStatics::genKey(info, market, code, direction, hedgeFlag, false, std::string(), '0', secuAccount);
    const boost::shared_ptr<CPositionStatics> today =
        boost::dynamic_pointer_cast<CPositionStatics>(getData(RECORD_POSITION_STATICS, todayKey));
    const boost::shared_ptr<CPositionStatics> yesterday =
        boost::dynamic_pointer_cast<CPositionStatics>(getData(RECORD_POSITION_STATICS, yesterdayKey));
    if (today) {
        todayVolume = static_cast<int>(today->m_nVolume);
    }
    if (yesterday) {
        yesterdayVolume = static_cast<int>(yesterday->m_nVolume);
    }
    QN_LOG_BF(QN_LOG_INFO, "%1% try get %2% direc %3% today %4% yest %5%", info ? info->m_strAccountID : std::string(),
              code, direction, todayVolume, yesterdayVolume);
    if ((direction >= 0 && direction <= 9) || (hedgeFlag >= 0 && hedgeFlag <= 9)) {
        // The statistics are keyed by the flag characters: a number 0 to 9 finds none, and the line above shows 0.
        static CLogOnceKeys* const said = new CLogOnceKeys(256);
        QN_LOG_FMT(said->onceLevel(joinKeyParts({std::to_string(direction), std::to_string(hedgeFlag)}),
                                   "CAccountData::getAccountPosition :", "flag pairs"),
                   "CAccountData::getAccountPosition : direction {0} and hedge flag {1}: a number 0 to 9 is no flag "
                   "character ('0' is 48, '1' 49): no position statistic is keyed by it, so none is found",
                   direction, hedgeFlag);
    } else if (__builtin_expect(!today && !yesterday, 0)) {
        // Reached only when both statistics are missing and neither flag is a number from 0 to 9,
        // so one call does not write both messages. If just one is missing, nothing is said.
        sayNoAccountPosition(market, code, direction, hedgeFlag, todayKey, yesterdayKey);
    }
}

void CAccountData::initCostData(const std::string& date)
{
    const boost::shared_ptr<CAccountData> self = weak_from_this().lock();
    boost::shared_ptr<CostData> cost = getCostData();
    if (!cost) {
        const boost::shared_ptr<CostData> created = boost::make_shared<CostData>();
        // Of two first calls racing, one creates the object; the other only moves it to the date.
        if (boost::atomic_compare_exchange(&m_costData, &cost, created)) {
            cost = created;
            if (self) {
                cost->initCostData(self, date);
            }
        } else {
            // A failed exchange has loaded the winner's object into cost, so it is not null here,
            // and the object created by this call is simply dropped.
            cost->setDate(date, false);
        }
    } else {
        cost->setDate(date, false);
    }
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    // Broker type 6 has its cost worked out from the deals on each call, whether the cost object
    // is new or was only moved to the date.
    if (self && info && info->m_nBrokerType == 6) {
        cost->calcStpCostByDeal(self);
    }
}

// Must run before the incoming record is filed, since the check below reads the stored records as
// they were before it. A positive total makes sure the variety is subscribed; otherwise the
// subscription may be given up.
void CAccountData::updateStorage(const boost::shared_ptr<IData>& data)
{
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    const boost::shared_ptr<GoldQueryStorageResp> storage = boost::dynamic_pointer_cast<GoldQueryStorageResp>(data);
    if (!info || !storage) {
        return;
    }
    const MarketCodeKey key(kGoldMarket, storage->m_strVarietyCode);
    boost::shared_ptr<CQuoteRequest> released;
    {
        Guard guard(m_mtxData);
        if (storage->m_dTotalStorage > 0.0) {
            subscribeQuoteLocked(info->m_nPlatformId, key.first, key.second);
        } else {
            // The stored records are still the previous versions: the incoming one is filed after this.
            bool held = false;
            const HashDataMap* stored = findMap(m_mapDatas, RECORD_GOLD_STORAGE);
            if (stored) {
                for (const boost::shared_ptr<GoldQueryStorageResp>& other : recordsOf<GoldQueryStorageResp>(*stored)) {
                    if (other->m_strVarietyCode == storage->m_strVarietyCode && other->m_dTotalStorage > 0.0) {
                        held = true;
                        break;
                    }
                }
            }
            if (!held) {
                const std::map<MarketCodeKey, boost::shared_ptr<CQuoteRequest> >::iterator request =
                    m_mapQuoteRequests.find(key);
                if (request != m_mapQuoteRequests.end()) {
                    // This second reference keeps the handle alive through the erase, so it is not
                    // dropped under the record lock but by the reset after the unlock.
                    released = request->second;
                    m_mapQuoteRequests.erase(request);
                }
            }
        }
    }
    released.reset();
}

// Removes tasks and order commands dated before the given day; records of that day stay. Dates are
// compared as text, which follows the calendar only if both sides use the same fixed-width form
// with the year first: "20240105" sorts before "20240110". An empty date sorts before any other
// and is removed too.
void CAccountData::clearExpiredDatas(const std::string& tradeDate)
{
    Guard guard(m_mtxData);
    const TypeDataMap::iterator tasks = m_mapDatas.find(RECORD_TASK_DETAIL);
    if (tasks != m_mapDatas.end()) {
        for (HashDataMap::iterator entry = tasks->second.begin(); entry != tasks->second.end();) {
            const boost::shared_ptr<CTaskDetail> task = boost::dynamic_pointer_cast<CTaskDetail>(entry->second);
            // An entry of another class or without task info has no date to judge by, so it is
            // kept.
            if (task && task->m_taskInfo && task->m_taskInfo->m_strTradeDate < tradeDate) {
                // erase returns the entry after the removed one, so the iterator moves on here and
                // must not be incremented as well.
                entry = tasks->second.erase(entry);
            } else {
                ++entry;
            }
        }
    }
    const TypeDataMap::iterator commands = m_mapDatas.find(RECORD_ORDER_COMMAND);
    if (commands != m_mapDatas.end()) {
        for (HashDataMap::iterator entry = commands->second.begin(); entry != commands->second.end();) {
            const boost::shared_ptr<COrderCommand> command = boost::dynamic_pointer_cast<COrderCommand>(entry->second);
            if (command && command->m_strTradeDate < tradeDate) {
                entry = commands->second.erase(entry);
            } else {
                ++entry;
            }
        }
    }
}

}  // namespace qnservice
