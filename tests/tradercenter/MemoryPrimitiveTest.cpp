// The in-memory quote hub: delivery, storage, the lifetime of subscriptions, and pushes racing releases.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "tradercenter/MemoryPrimitive.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

// Fills just the key fields and the last price; the other fields keep what the CPriceData
// constructor gave them. Platform id, market and code together have to match the subQuote
// arguments for a push to reach that subscription.
boost::shared_ptr<CPriceData> makePrice(int platformId, const std::string& market, const std::string& code,
                                        double last)
{
    boost::shared_ptr<CPriceData> price = boost::make_shared<CPriceData>();
    price->m_nPlatformId = platformId;
    price->m_strExchangeID = market;
    price->m_strInstrumentID = code;
    price->m_dLastPrice = last;
    return price;
}

// Collects the last prices a callback received.
struct CCollector {
    // Guards prices, so a push on one thread and received() on another can overlap.
    std::mutex mutex;
    std::vector<double> prices;

    IPrimitive::QuoteCallback callback()
    {
        // The price is dereferenced unchecked, which relies on the hub never delivering an empty
        // one.
        return [this](boost::shared_ptr<CPriceData> price) {
            std::lock_guard<std::mutex> guard(mutex);
            prices.push_back(price->m_dLastPrice);
        };
    }
    // Returns a copy made under the lock, so the caller can compare it while further prices
    // arrive.
    std::vector<double> received()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return prices;
    }
};

// Two subscriptions share one key, the third differs from it only in the code and the fourth only
// in the platform id, so a hub that ignored either part of the key would fill one of the last two
// collectors.
TEST(MemoryPrimitiveDelivery, ReachesEveryLiveSubscriptionOfTheKeyOnly)
{
    CMemoryPrimitive primitive;
    CCollector first, second, otherCode, otherPlatform;
    auto a = primitive.subQuote(10000, "SH", "600000", first.callback());
    auto b = primitive.subQuote(10000, "SH", "600000", second.callback());
    auto c = primitive.subQuote(10000, "SH", "600001", otherCode.callback());
    auto d = primitive.subQuote(20001, "SH", "600000", otherPlatform.callback());

    // True does not say that a subscriber was reached: the next test expects it for a key nobody
    // subscribed as well.
    EXPECT_TRUE(primitive.pushPrice(makePrice(10000, "SH", "600000", 10.5)));
    EXPECT_TRUE(primitive.pushPrice(makePrice(10000, "SH", "600000", 10.6)));

    // Comparing whole vectors checks the number and the order of the deliveries too. Exact
    // comparison of doubles is fine here because the values travel unchanged from the same
    // literals.
    EXPECT_EQ(first.received(), (std::vector<double>{10.5, 10.6}));
    EXPECT_EQ(second.received(), (std::vector<double>{10.5, 10.6}));
    EXPECT_TRUE(otherCode.received().empty());
    EXPECT_TRUE(otherPlatform.received().empty());
    EXPECT_EQ(primitive.getSubscriptionCount(10000, "SH", "600000"), 2u);
    EXPECT_EQ(a->getPlatformId(), 10000);
    EXPECT_EQ(a->getMarket(), "SH");
    EXPECT_EQ(a->getCode(), "600000");
}

// A quote under a platform id nobody subscribed, while its instrument is subscribed under another, names that id
// once per key; a key nobody subscribed under any id, or a delivered quote, says nothing.
TEST(MemoryPrimitiveDelivery, AQuoteUnderAnUnsubscribedPlatformNamesTheSubscribedOneOncePerKey)
{
    // Declared first and so destroyed last, after the capture and the hub.
    test::CLogCenterGuard logCenter;
    // With asynchronous logging off, the messages can be counted right after pushPrice returns,
    // without waiting for another thread.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture has to reach down to DEBUG, since the repeated message is expected at that
    // level.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    CMemoryPrimitive primitive;
    CCollector collector;
    auto handle = primitive.subQuote(10001, "SH", "600000", collector.callback());
    // Each round pushes a quote under the wrong platform, one that is delivered and one of an
    // instrument without any subscription. Only the first kind may log, so the six pushes leave
    // two messages.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(primitive.pushPrice(makePrice(10002, "SH", "600000", 10.0)));
        EXPECT_TRUE(primitive.pushPrice(makePrice(10001, "SH", "600000", 10.5)));
        EXPECT_TRUE(primitive.pushPrice(makePrice(10002, "SH", "600036", 30.0)));
    }
    EXPECT_EQ((std::vector<double>{10.5, 10.5}), collector.received());
    // The whole text is compared, so a change to the hub's wording has to be made here too.
    const std::string line = "[primitive] pushPrice : the quote of SH.600000 under platform 10002 reaches no "
                             "subscription: SH.600000 is subscribed under platform 10001 (set the quote's "
                             "m_nPlatformId to it)";
    // The same text comes once at INFO, for the first mismatch of the key, and once at DEBUG, for
    // its repeat in the second round. The total of two then shows that the delivered quote and the
    // unsubscribed 600036 logged nothing.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_EQ(2u, capture.messages().size());

    // Once the subscription is released nothing is subscribed: nothing to name.
    handle.reset();
    // Platform 10003 has not been used before, so the silence cannot come from the once-per-key
    // rule; it must come from the released subscription.
    EXPECT_TRUE(primitive.pushPrice(makePrice(10003, "SH", "600000", 10.0)));
    EXPECT_EQ(2u, capture.messages().size());
}

TEST(MemoryPrimitiveDelivery, StoresTheLatestPriceOfEachKey)
{
    CMemoryPrimitive primitive;
    EXPECT_FALSE(primitive.getPriceData(10000, "SH", "600000"));

    // Both prices are kept in variables because the checks below compare pointers: the hub has to
    // hand back the very object pushed last, not an equal copy.
    auto older = makePrice(10000, "SH", "600000", 10.5);
    auto newer = makePrice(10000, "SH", "600000", 10.7);
    primitive.pushPrice(older);
    primitive.pushPrice(newer);
    // The same instrument under another platform id is a separate entry and must not replace the
    // 10.7 stored under 10000.
    primitive.pushPrice(makePrice(20001, "SH", "600000", 99.0));

    EXPECT_EQ(primitive.getPriceData(10000, "SH", "600000"), newer);
    boost::shared_ptr<CPriceData> out;
    EXPECT_TRUE(primitive.getPriceData(out, 10000, "SH", "600000"));
    EXPECT_EQ(out, newer);
    EXPECT_DOUBLE_EQ(primitive.getPriceData(20001, "SH", "600000")->m_dLastPrice, 99.0);
    // At this point out still holds newer from the successful lookup, so the check after this one
    // shows that a failed lookup empties the output pointer instead of leaving the old price in
    // it.
    EXPECT_FALSE(primitive.getPriceData(out, 10000, "SZ", "600000"));
    EXPECT_FALSE(out);

    primitive.clearPrices();
    EXPECT_FALSE(primitive.getPriceData(10000, "SH", "600000"));
}

TEST(MemoryPrimitiveDelivery, EmptyPriceAndEmptyCallbackAreHarmless)
{
    CMemoryPrimitive primitive;
    // An empty callback still makes a subscription, as the count of 1 at the end confirms, so the
    // second push meets an entry that has nothing to call.
    auto silent = primitive.subQuote(1, "SH", "600000", IPrimitive::QuoteCallback());
    // An empty pointer carries no key to store or deliver under, and the push is refused with
    // false.
    EXPECT_FALSE(primitive.pushPrice(boost::shared_ptr<CPriceData>()));
    EXPECT_TRUE(primitive.pushPrice(makePrice(1, "SH", "600000", 1.0)));
    EXPECT_EQ(primitive.getSubscriptionCount(1, "SH", "600000"), 1u);
}

TEST(MemoryPrimitiveDelivery, AThrowingCallbackDoesNotStopTheOthers)
{
    CMemoryPrimitive primitive;
    CCollector after;
    // Subscribed before the collector, so with delivery in subscription order the exception comes
    // up while the collector is still waiting for its price.
    auto thrower = primitive.subQuote(1, "SH", "600000", [](boost::shared_ptr<CPriceData>) {
        throw std::runtime_error("subscriber failed");
    });
    auto other = primitive.subQuote(1, "SH", "600000", after.callback());
    // Two things are checked together: the exception does not reach the pusher, and 3.0 still
    // arrives at the other subscriber.
    EXPECT_NO_THROW(primitive.pushPrice(makePrice(1, "SH", "600000", 3.0)));
    EXPECT_EQ(after.received(), std::vector<double>{3.0});
}

TEST(MemoryPrimitiveLifetime, DroppingOrReleasingTheHandleEndsTheSubscription)
{
    CMemoryPrimitive primitive;
    CCollector dropped, released, kept;
    auto droppedHandle = primitive.subQuote(1, "SH", "600000", dropped.callback());
    auto releasedHandle = primitive.subQuote(1, "SH", "600000", released.callback());
    auto keptHandle = primitive.subQuote(1, "SH", "600000", kept.callback());

    // The two ways to end a subscription: giving up the last reference to the handle, and calling
    // release() on a handle that stays alive and can then be asked isReleased().
    droppedHandle.reset();
    releasedHandle->release();
    EXPECT_TRUE(releasedHandle->isReleased());
    releasedHandle->release();  // a second release is a no-op
    primitive.pushPrice(makePrice(1, "SH", "600000", 5.0));

    EXPECT_TRUE(dropped.received().empty());
    EXPECT_TRUE(released.received().empty());
    EXPECT_EQ(kept.received(), std::vector<double>{5.0});
    EXPECT_EQ(primitive.getSubscriptionCount(1, "SH", "600000"), 1u);
}

TEST(MemoryPrimitiveLifetime, ReleasingTheHandleFreesTheCallback)
{
    CMemoryPrimitive primitive;
    auto token = boost::make_shared<int>(7);
    // Once the local token is reset, the copy captured in the callback is the only owner, so watch
    // tells whether the callback object still exists.
    boost::weak_ptr<int> watch(token);
    auto handle = primitive.subQuote(1, "SH", "600000", [token](boost::shared_ptr<CPriceData>) {});
    token.reset();
    // Without this check the last one could pass for the wrong reason, with a callback that was
    // already gone before the release.
    EXPECT_FALSE(watch.expired());
    handle.reset();
    EXPECT_TRUE(watch.expired());  // a store bound into its callback is not kept alive by the hub
}

TEST(MemoryPrimitiveLifetime, HandleOutlivesThePrimitive)
{
    // Declared outside the block so that the hub is destroyed first. The release that follows must
    // therefore cope with a hub that no longer exists.
    boost::shared_ptr<CQuoteRequest> handle;
    {
        CMemoryPrimitive primitive;
        handle = primitive.subQuote(1, "SH", "600000", [](boost::shared_ptr<CPriceData>) {});
    }
    EXPECT_NO_THROW(handle.reset());
}

TEST(MemoryPrimitiveLifetime, ACallbackMayReleaseItsOwnHandle)
{
    CMemoryPrimitive primitive;
    boost::shared_ptr<CQuoteRequest> handle;
    int calls = 0;
    auto token = boost::make_shared<int>(1);
    boost::weak_ptr<int> watch(token);
    // The token is captured by value, so it lives exactly as long as the callback object; the rest
    // is captured by reference. Releasing from inside the callback asks two things of the hub: the
    // release must not wait for the call it is part of, and the callback object must survive until
    // that call returns.
    handle = primitive.subQuote(1, "SH", "600000", [&, token](boost::shared_ptr<CPriceData>) {
        ++calls;
        handle.reset();  // destroys the handle from inside its own callback
        EXPECT_FALSE(watch.expired()) << "callback object destroyed while it runs";
    });
    token.reset();
    primitive.pushPrice(makePrice(1, "SH", "600000", 1.0));
    // This push finds no subscription left, so calls stays at 1.
    primitive.pushPrice(makePrice(1, "SH", "600000", 2.0));
    EXPECT_EQ(calls, 1);
    // The callback object, kept alive during its own call, has to be freed once the push is over.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(primitive.getSubscriptionCount(1, "SH", "600000"), 0u);
}

TEST(MemoryPrimitiveLifetime, ACallbackMaySubscribeAndPushAgain)
{
    CMemoryPrimitive primitive;
    CCollector inner;
    // Held outside the callback, because a handle local to it would end the inner subscription on
    // return.
    boost::shared_ptr<CQuoteRequest> innerHandle;
    auto outer = primitive.subQuote(1, "SH", "600000", [&](boost::shared_ptr<CPriceData> price) {
        // Lets the inner part run once. Both calls below happen inside the outer pushPrice on the
        // same thread, so a non-recursive lock held across callbacks would deadlock here. The
        // outer price 1.0 goes on as 1.0 + 1 = 2.0.
        if (!innerHandle) {
            innerHandle = primitive.subQuote(1, "SZ", "000001", inner.callback());
            primitive.pushPrice(makePrice(1, "SZ", "000001", price->m_dLastPrice + 1));
        }
    });
    primitive.pushPrice(makePrice(1, "SH", "600000", 1.0));
    EXPECT_EQ(inner.received(), std::vector<double>{2.0});
}

TEST(MemoryPrimitiveLifetime, ReleaseWaitsForACallbackRunningOnAnotherThread)
{
    CMemoryPrimitive primitive;
    // Together the two promises fix the order of events: entered reports that the callback is
    // running, and proceed keeps it there until the test lets go. A promise can be set only once,
    // so this callback must run no more than once.
    std::promise<void> entered;
    std::promise<void> proceed;
    std::shared_future<void> proceedFuture = proceed.get_future().share();
    std::atomic<bool> callbackDone{false};
    auto handle = primitive.subQuote(1, "SH", "600000", [&](boost::shared_ptr<CPriceData>) {
        entered.set_value();
        proceedFuture.wait();
        callbackDone = true;
    });

    std::thread pusher([&] { primitive.pushPrice(makePrice(1, "SH", "600000", 1.0)); });
    // The release may start only when the callback is already running; otherwise it could win the
    // race, and the callback would never be called.
    entered.get_future().wait();

    std::atomic<bool> releaseReturned{false};
    // The release runs on its own thread because it is expected to block, while this thread has to
    // observe that and then open the gate.
    std::thread releaser([&] {
        handle.reset();
        releaseReturned = true;
    });
    // Gives the releaser time to enter the release. The pause cannot make a waiting release fail
    // the check, since the callback is unable to finish before proceed is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(releaseReturned.load()) << "release returned while its callback was still running";
    // Must come before the joins: the pusher is waiting for it inside the callback, and the
    // releaser is waiting for the pusher.
    proceed.set_value();
    releaser.join();
    pusher.join();
    EXPECT_TRUE(callbackDone.load());
    EXPECT_TRUE(releaseReturned.load());
}

TEST(MemoryPrimitiveById, SubscribeAndUnsubscribeById)
{
    CMemoryPrimitive primitive;
    CCollector byId;
    const int64_t id = primitive.subscribeQuote(20001, "SF", "cu2405", byId.callback());
    // Without a callback the subscription still gets an id of its own, different from the first.
    const int64_t silent = primitive.subscribeQuote(20001, "SF", "cu2405", IPrimitive::QuoteCallback());
    EXPECT_NE(id, 0);
    EXPECT_NE(id, silent);

    primitive.pushPrice(makePrice(20001, "SF", "cu2405", 70000.0));
    EXPECT_FALSE(primitive.unsubscribeQuote(20001, "SF", "cu2406", id));  // another instrument's key
    EXPECT_FALSE(primitive.unsubscribeQuote(20001, "SF", "cu2405", id + 100));
    // The only removal that succeeds. It needs the id together with the key it was given for, and
    // repeating it gives false because the id is gone.
    EXPECT_TRUE(primitive.unsubscribeQuote(20001, "SF", "cu2405", id));
    EXPECT_FALSE(primitive.unsubscribeQuote(20001, "SF", "cu2405", id));
    primitive.pushPrice(makePrice(20001, "SF", "cu2405", 70010.0));

    EXPECT_EQ(byId.received(), std::vector<double>{70000.0});
    // The subscription with the empty callback is the one left; removing one id leaves others of
    // the same key alone.
    EXPECT_EQ(primitive.getSubscriptionCount(20001, "SF", "cu2405"), 1u);
}

TEST(MemoryPrimitiveHost, ClockBrokerTypesAndAccounts)
{
    CMemoryPrimitive primitive;
    const int64_t now = primitive.getCurrentTime();
    EXPECT_GT(now, 1600000000);
    // A time set here stands still until it is changed, so the reading can be compared exactly.
    primitive.setCurrentTime(1700000000);
    EXPECT_EQ(primitive.getCurrentTime(), 1700000000);
    // Zero goes back to the running clock. A clock still fixed at 1700000000 would fail the next
    // check whenever the first reading was later than that.
    primitive.setCurrentTime(0);
    EXPECT_GE(primitive.getCurrentTime(), now);

    EXPECT_FALSE(primitive.isNewCalcBrokerType(4));
    primitive.setNewCalcBrokerType(4, true);
    EXPECT_TRUE(primitive.isNewCalcBrokerType(4));
    primitive.setNewCalcBrokerType(4, false);
    EXPECT_FALSE(primitive.isNewCalcBrokerType(4));

    auto account = boost::make_shared<CAccountInfo>();
    EXPECT_FALSE(primitive.getAccountInfoByKey("acc"));
    primitive.setAccountInfo("acc", account);
    EXPECT_EQ(primitive.getAccountInfoByKey("acc"), account);
    // Storing an empty pointer acts as removal: the lookup answers as it did before anything was
    // stored.
    primitive.setAccountInfo("acc", boost::shared_ptr<CAccountInfo>());
    EXPECT_FALSE(primitive.getAccountInfoByKey("acc"));

    EXPECT_EQ(primitive.getLinkedAccountKey("sgt"), "");
    primitive.setLinkedAccountKey("sgt", "hgt");
    EXPECT_EQ(primitive.getLinkedAccountKey("sgt"), "hgt");
    primitive.setLinkedAccountKey("sgt", "");
    EXPECT_EQ(primitive.getLinkedAccountKey("sgt"), "");
}

// Pushers on several threads while other threads subscribe and release; each subscriber checks that no call of its
// callback begins after its release returned. The callbacks call back into the hub, which would deadlock if a
// release waited while holding the hub's lock.
TEST(MemoryPrimitiveConcurrency, PushesRaceSubscriptionsWithoutDeadlockOrLateCallbacks)
{
    CMemoryPrimitive primitive;
    // Few codes for many threads, so that pushes and subscriptions keep meeting on the same keys.
    const std::vector<std::string> codes = {"600000", "600001", "600002"};
    std::atomic<bool> stop{false};
    std::atomic<int> lateCalls{0};
    std::atomic<long> deliveries{0};

    std::vector<std::thread> pushers;
    for (int t = 0; t < 3; ++t) {
        pushers.emplace_back([&, t] {
            int n = 0;
            while (!stop.load()) {
                // Adding t shifts each pusher's start: pusher 1 goes through 600001, 600002,
                // 600000 and round again, so the pushers do not all walk the codes in step.
                primitive.pushPrice(makePrice(1, "SH", codes[(n + t) % codes.size()], n));
                ++n;
            }
        });
    }

    std::vector<std::thread> subscribers;
    for (int t = 0; t < 4; ++t) {
        subscribers.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                // A new flag for each round, shared with the callback. A late call would then read
                // the flag of its own subscription, still alive, and not that of the next round.
                auto released = boost::make_shared<std::atomic<bool>>(false);
                auto handle = primitive.subQuote(1, "SH", codes[(round + t) % codes.size()],
                                                 [&, released](boost::shared_ptr<CPriceData> price) {
                                                     // The flag is set only after release() has returned,
                                                     // so finding it set at the start of a call proves
                                                     // that the call began too late.
                                                     if (released->load()) ++lateCalls;
                                                     ++deliveries;
                                                     primitive.getPriceData(1, "SH", price->m_strInstrumentID);
                                                 });
                if (round == 0) {
                    // The pushers may not have been scheduled yet: the first subscription waits for a price.
                    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                    // The deadline turns a hub that delivers nothing into a failed check on
                    // deliveries instead of a test that hangs.
                    while (deliveries.load() == 0 && std::chrono::steady_clock::now() < deadline) {
                        std::this_thread::yield();
                    }
                } else if (round % 50 == 0) {
                    // Varies how long a subscription lives: rounds 50, 100, 150, 200 and 250
                    // sleep, other multiples of three yield, and the rest release at once, perhaps
                    // in the middle of a push.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                } else if (round % 3 == 0) {
                    std::this_thread::yield();
                }
                handle->release();
                // Setting the flag before release() would count calls as late that were still
                // allowed.
                released->store(true);
            }
        });
    }
    // The subscribers are joined while the pushers still run, so even the last releases race
    // against pushes.
    for (std::thread& s : subscribers) s.join();
    stop = true;
    for (std::thread& p : pushers) p.join();

    EXPECT_EQ(lateCalls.load(), 0);
    EXPECT_GT(deliveries.load(), 0);
    for (const std::string& code : codes) {
        // Each of the 4 * 300 subscriptions was released, so none may remain under any code.
        EXPECT_EQ(primitive.getSubscriptionCount(1, "SH", code), 0u);
    }
}

}  // namespace
}  // namespace qnservice
