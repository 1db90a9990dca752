/*
 * Keeps the latest price per platform id, market and code, and passes each pushed price to the
 * subscriptions of exactly that key. All shared state sits in one Hub under one mutex. A push
 * stores the price and copies the matching subscriptions under that lock, then delivers after
 * unlocking, when each subscription's own mutex decides whether its callback may still run. Ending
 * a subscription goes the other way: the handle's release action takes it out of the hub first,
 * then cancels it and waits for callbacks on other threads. Subscriptions made by id are ordinary
 * handles that the hub holds for the caller.
 */
#include "tradercenter/MemoryPrimitive.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/weak_ptr.hpp>

#include "records/Records.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Platform id, market and code, in that order; Hub::remove picks the parts out by position, so
// reordering them means changing it too.
typedef std::tuple<int, std::string, std::string> QuoteKey;

// One subscription: its callback and who is inside it right now.
struct QuoteSubscription {
    explicit QuoteSubscription(const IPrimitive::QuoteCallback& cb) : callback(cb) {}

    // Read without the lock while a call runs, which works because it is only swapped out once
    // running is empty.
    IPrimitive::QuoteCallback callback;
    std::mutex mutex;
    std::condition_variable idle;
    bool cancelled = false;
    // The callback is inside a release of its own handle: the last call to return destroys the callback.
    bool destroyOnReturn = false;
    // One entry per running call (a thread appears twice when it pushes from inside the callback).
    std::vector<std::thread::id> running;

    // Counts calls, not threads: with running = {A, A, B}, the answer is 1 for thread A and 2 for
    // thread B.
    std::size_t runningElsewhere(std::thread::id self) const
    {
        return static_cast<std::size_t>(
            std::count_if(running.begin(), running.end(), [self](std::thread::id id) { return id != self; }));
    }

    void deliver(const boost::shared_ptr<CPriceData>& price)
    {
        const std::thread::id self = std::this_thread::get_id();
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A push copies its targets before it gets here, so the subscription may have been
            // cancelled in between; this check turns such a late delivery away.
            if (cancelled || !callback) {
                return;
            }
            // Registered under the same lock as the check above, so cancel either sees this call
            // in the list and waits for it, or has set cancelled first and the call never starts.
            running.push_back(self);
        }
        try {
            // Runs without the mutex, so the callback can release its own handle or push again
            // without locking itself out.
            callback(price);
        } catch (const std::exception& e) {
            // Swallowed here so that the bookkeeping below still runs and pushPrice goes on to the
            // next subscription.
            QN_LOG_FMT(QN_LOG_ERROR, "[primitive] quote callback of {}.{} failed: {}", price->m_strExchangeID,
                       price->m_strInstrumentID, e.what());
        } catch (...) {
            QN_LOG_FMT(QN_LOG_ERROR, "[primitive] quote callback of {}.{} failed", price->m_strExchangeID,
                       price->m_strInstrumentID);
        }
        IPrimitive::QuoteCallback doomed;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Takes out one entry only. If thread A pushed from inside its callback, {A, A}
            // becomes {A} when the inner call returns, and the outer call is still counted.
            running.erase(std::find(running.begin(), running.end(), self));
            if (destroyOnReturn && running.empty()) {
                doomed.swap(callback);
            }
            idle.notify_all();
        }
        // `doomed` may hold the last reference to the subscriber: released here, outside the lock.
    }

    // After this returns no call runs on another thread and none starts.
    void cancel()
    {
        const std::thread::id self = std::this_thread::get_id();
        // Declared before the lock's scope, so the callback and whatever it captured are destroyed
        // after the mutex is free.
        IPrimitive::QuoteCallback doomed;
        {
            std::unique_lock<std::mutex> lock(mutex);
            cancelled = true;
            // Calls on this thread are left out of the wait, as they cannot return until cancel
            // does. With running = {A, A, B} and cancel on A, it waits for B only, then finds {A,
            // A} and leaves the destruction to deliver.
            idle.wait(lock, [&] { return runningElsewhere(self) == 0; });
            if (running.empty()) {
                doomed.swap(callback);
            } else {
                // Released from inside the callback: it is still running on this thread.
                destroyOnReturn = true;
            }
        }
    }
};

// Shared by the hub's map, the handle's release action and any push in progress, so the object
// outlasts its removal from the hub until the last of them lets go.
typedef boost::shared_ptr<QuoteSubscription> SubscriptionPtr;

}  // namespace

// State shared by the primitive and, through weak pointers, by the handles' release actions. The
// mutex guards every member except currentTime, which is atomic. It is not recursive, so nothing
// that may call back into the hub can run while it is held.
struct CMemoryPrimitive::Hub {
    mutable std::mutex mutex;
    std::map<QuoteKey, boost::shared_ptr<CPriceData>> prices;
    // Key to subscriptions in subscription order.
    std::map<QuoteKey, std::map<uint64_t, SubscriptionPtr>> subscriptions;
    // (market, code) to the platform ids subscribed and their subscription counts: a push under an id nobody
    // subscribed can name the id that was.
    std::map<std::pair<std::string, std::string>, std::map<int, std::size_t>> platformsOf;
    // Keys whose push under an unsubscribed platform id was said at INFO.
    std::set<QuoteKey> unsubscribedPlatformSaid;
    uint64_t nextSerial = 1;
    // Subscriptions made by id.
    std::map<int64_t, std::pair<QuoteKey, boost::shared_ptr<CQuoteRequest>>> idRequests;
    // Ids count up from 1 and are not reused after unsubscribing, so a stale id does not match a
    // later subscription.
    int64_t nextId = 1;

    std::atomic<int64_t> currentTime{0};
    std::set<int> newCalcBrokerTypes;
    std::map<std::string, boost::shared_ptr<CAccountInfo>> accounts;
    std::map<std::string, std::string> linkedKeys;

    void remove(const QuoteKey& key, uint64_t serial)
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = subscriptions.find(key);
        if (found == subscriptions.end()) {
            return;
        }
        // An unknown serial returns here, before the platform count below is touched.
        if (found->second.erase(serial) == 0) {
            return;
        }
        // Empty inner maps are dropped, so a key found in subscriptions has at least one;
        // pushPrice relies on this to choose between delivering and looking for another platform.
        if (found->second.empty()) {
            subscriptions.erase(found);
        }
        auto platforms = platformsOf.find(std::make_pair(std::get<1>(key), std::get<2>(key)));
        // Mirrors the increment in subQuote. With counts {1: 2, 3: 1}, removing a subscription
        // under 3 erases that entry, while removing one under 1 leaves {1: 1, 3: 1}.
        if (platforms != platformsOf.end() && --platforms->second[std::get<0>(key)] == 0) {
            platforms->second.erase(std::get<0>(key));
            if (platforms->second.empty()) {
                platformsOf.erase(platforms);
            }
        }
    }
};

namespace {

// Removal comes first so that later pushes no longer pick the subscription up; cancel then deals
// with pushes that already copied it. The hub's mutex is free again by the time cancel waits, so
// the callbacks waited for can still use the hub.
void releaseSubscription(const boost::weak_ptr<CMemoryPrimitive::Hub>& weakHub, const QuoteKey& key,
                         uint64_t serial, const SubscriptionPtr& subscription)
{
    // The hub may be gone (the primitive was replaced); the subscription still has to stop.
    if (boost::shared_ptr<CMemoryPrimitive::Hub> hub = weakHub.lock()) {
        hub->remove(key, serial);
    }
    subscription->cancel();
}

}  // namespace

CMemoryPrimitive::CMemoryPrimitive() : m_hub(new Hub()) {}

CMemoryPrimitive::~CMemoryPrimitive()
{
    std::map<int64_t, std::pair<QuoteKey, boost::shared_ptr<CQuoteRequest>>> idRequests;
    {
        std::lock_guard<std::mutex> lock(m_hub->mutex);
        // Releasing a handle calls Hub::remove, which takes this same mutex, so the map is only
        // emptied into a local here.
        idRequests.swap(m_hub->idRequests);
    }
    // The handles of the id subscriptions release here, outside the lock.
}

boost::shared_ptr<CQuoteRequest> CMemoryPrimitive::subQuote(int platformId, const std::string& market,
                                                            const std::string& code, const QuoteCallback& callback)
{
    const QuoteKey key(platformId, market, code);
    SubscriptionPtr subscription(new QuoteSubscription(callback));
    uint64_t serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_hub->mutex);
        serial = m_hub->nextSerial++;
        m_hub->subscriptions[key][serial] = subscription;
        ++m_hub->platformsOf[std::make_pair(market, code)][platformId];
    }
    // A strong pointer would form a cycle for id subscriptions: the hub holds the handle, whose
    // action would hold the hub.
    const boost::weak_ptr<Hub> weakHub(m_hub);
    return boost::shared_ptr<CQuoteRequest>(new CQuoteRequest(
        platformId, market, code, [weakHub, key, serial, subscription] {
            releaseSubscription(weakHub, key, serial, subscription);
        }));
}

int64_t CMemoryPrimitive::subscribeQuote(int type, const std::string& market, const std::string& code,
                                         const QuoteCallback& callback)
{
    // Called before the lock is taken, because subQuote locks the same mutex. The callback can
    // therefore already run on a pushing thread before the id is returned.
    boost::shared_ptr<CQuoteRequest> request = subQuote(type, market, code, callback);
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    const int64_t id = m_hub->nextId++;
    // This stored reference keeps the subscription alive until unsubscribeQuote or the primitive's
    // destructor takes it out.
    m_hub->idRequests[id] = std::make_pair(QuoteKey(type, market, code), request);
    return id;
}

bool CMemoryPrimitive::unsubscribeQuote(int type, const std::string& market, const std::string& code, int64_t id)
{
    boost::shared_ptr<CQuoteRequest> request;
    {
        std::lock_guard<std::mutex> lock(m_hub->mutex);
        auto found = m_hub->idRequests.find(id);
        // The id alone is not enough: platform, market and code must match those subscribed with,
        // otherwise nothing changes. A second call with the same id also ends here.
        if (found == m_hub->idRequests.end() || found->second.first != QuoteKey(type, market, code)) {
            return false;
        }
        request.swap(found->second.second);
        m_hub->idRequests.erase(found);
    }
    // Done outside the lock, since it re-enters the hub and may wait for callbacks on other
    // threads.
    request->release();
    return true;
}

boost::shared_ptr<CPriceData> CMemoryPrimitive::getPriceData(int platformId, const std::string& market,
                                                             const std::string& code)
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    auto found = m_hub->prices.find(QuoteKey(platformId, market, code));
    return found == m_hub->prices.end() ? boost::shared_ptr<CPriceData>() : found->second;
}

int64_t CMemoryPrimitive::getCurrentTime()
{
    // Zero stands for "not set", so the time cannot be fixed at 0. Relaxed order is enough because
    // no other data is published through this value.
    const int64_t fixed = m_hub->currentTime.load(std::memory_order_relaxed);
    return fixed != 0 ? fixed : static_cast<int64_t>(std::time(nullptr));
}

bool CMemoryPrimitive::isNewCalcBrokerType(int brokerType)
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    return m_hub->newCalcBrokerTypes.count(brokerType) != 0;
}

boost::shared_ptr<CAccountInfo> CMemoryPrimitive::getAccountInfoByKey(const std::string& accountKey)
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    auto found = m_hub->accounts.find(accountKey);
    return found == m_hub->accounts.end() ? boost::shared_ptr<CAccountInfo>() : found->second;
}

std::string CMemoryPrimitive::getLinkedAccountKey(const std::string& accountKey)
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    auto found = m_hub->linkedKeys.find(accountKey);
    return found == m_hub->linkedKeys.end() ? std::string() : found->second;
}

bool CMemoryPrimitive::pushPrice(const boost::shared_ptr<CPriceData>& price)
{
    if (!price) {
        return false;
    }
    const QuoteKey key(price->m_nPlatformId, price->m_strExchangeID, price->m_strInstrumentID);
    std::vector<SubscriptionPtr> targets;
    int subscribedPlatform = 0;
    bool otherPlatformSubscribed = false;
    bool firstSaying = false;
    {
        std::lock_guard<std::mutex> lock(m_hub->mutex);
        // Stored whether or not anyone subscribes, and by pointer: getPriceData and the callbacks
        // see the very object that was pushed.
        m_hub->prices[key] = price;
        auto found = m_hub->subscriptions.find(key);
        if (found != m_hub->subscriptions.end()) {
            targets.reserve(found->second.size());
            for (const auto& entry : found->second) {
                // The copied pointers keep each subscription alive once the lock is gone, even if
                // it is released meanwhile.
                targets.push_back(entry.second);
            }
        } else {
            auto platforms = m_hub->platformsOf.find(std::make_pair(price->m_strExchangeID, price->m_strInstrumentID));
            if (platforms != m_hub->platformsOf.end() && !platforms->second.empty()) {
                otherPlatformSubscribed = true;
                // The map is ordered, so this is the lowest id: subscribed under 3 and 7, a push
                // under 5 names 3.
                subscribedPlatform = platforms->second.begin()->first;
                // insert reports true only when the key was new, which picks INFO the first time
                // and DEBUG afterwards.
                firstSaying = m_hub->unsubscribedPlatformSaid.insert(key).second;
            }
        }
    }
    if (otherPlatformSubscribed) {
        // A quote under the wrong m_nPlatformId is otherwise dropped without a trace.
        QN_LOG_FMT(firstSaying ? QN_LOG_INFO : QN_LOG_DEBUG,
                   "[primitive] pushPrice : the quote of {0}.{1} under platform {2} reaches no subscription: {0}.{1} "
                   "is subscribed under platform {3} (set the quote's m_nPlatformId to it)",
                   price->m_strExchangeID, price->m_strInstrumentID, price->m_nPlatformId, subscribedPlatform);
    }
    // Outside the hub's lock: a callback may subscribe, release or push again.
    for (const SubscriptionPtr& subscription : targets) {
        subscription->deliver(price);
    }
    return true;
}

void CMemoryPrimitive::clearPrices()
{
    // Declared before the lock, so it is destroyed after it: the old prices are released with the
    // mutex already free.
    std::map<QuoteKey, boost::shared_ptr<CPriceData>> prices;
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    prices.swap(m_hub->prices);
}

std::size_t CMemoryPrimitive::getSubscriptionCount(int platformId, const std::string& market,
                                                   const std::string& code) const
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    auto found = m_hub->subscriptions.find(QuoteKey(platformId, market, code));
    return found == m_hub->subscriptions.end() ? 0 : found->second.size();
}

void CMemoryPrimitive::setCurrentTime(int64_t seconds)
{
    m_hub->currentTime.store(seconds, std::memory_order_relaxed);
}

void CMemoryPrimitive::setNewCalcBrokerType(int brokerType, bool newCalc)
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    if (newCalc) {
        m_hub->newCalcBrokerTypes.insert(brokerType);
    } else {
        m_hub->newCalcBrokerTypes.erase(brokerType);
    }
}

void CMemoryPrimitive::setAccountInfo(const std::string& accountKey, const boost::shared_ptr<CAccountInfo>& account)
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    if (account) {
        m_hub->accounts[accountKey] = account;
    } else {
        m_hub->accounts.erase(accountKey);
    }
}

void CMemoryPrimitive::setLinkedAccountKey(const std::string& accountKey, const std::string& linkedKey)
{
    std::lock_guard<std::mutex> lock(m_hub->mutex);
    // getLinkedAccountKey answers an empty string for an unknown account, so erasing the entry
    // reads the same as storing an empty key.
    if (linkedKey.empty()) {
        m_hub->linkedKeys.erase(accountKey);
    } else {
        m_hub->linkedKeys[accountKey] = linkedKey;
    }
}

}  // namespace qnservice
