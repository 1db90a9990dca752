// The RPC engine's strands and io contexts on real threads: one handler at a time per strand, strands in
// parallel, named contexts, timers, and stopping with work still queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/post.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "config/ConfigCollector.h"
#include "net/RPCEngine.h"
#include "support/CapturingAppender.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace {

using net::RPCEngine;
using namespace std::chrono_literals;

// Waits (bounded) until the predicate holds.
template <typename Predicate>
bool eventually(Predicate predicate, std::chrono::milliseconds limit = 60s)
{
    // The steady clock is not moved by changes to the system time, so the limit holds even if the
    // wall clock is set while a test runs.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        // The clock is read only after the predicate has failed, so a condition that already holds
        // returns true without any sleep, and even a limit of zero gives it one look.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(RPCEngineTest, SameNameGivesTheSameStrand)
{
    // A shared_ptr compares by address, so the equality below means one strand object and not
    // merely an equal name. Callers that use the same name are thereby serialized against each
    // other.
    RPCEngine engine(2);
    const boost::shared_ptr<RPCEngine::Strand> accounts = engine.getStrand("accounts");
    ASSERT_TRUE(accounts);
    EXPECT_EQ(accounts, engine.getStrand("accounts"));
    EXPECT_NE(accounts, engine.getStrand("kline_data"));
    // The strand sits on the main context, so its handlers run on the pool of two and not on the
    // thread of a named context.
    EXPECT_EQ(&accounts->context(), &engine.getIOService());
    EXPECT_EQ(&engine.getIO("quotecache"), &engine.getIO("quotecache"));
    EXPECT_NE(&engine.getIO("quotecache"), &engine.getIO("other"));
    EXPECT_NE(&engine.getIO("quotecache"), &engine.getIOService());
    // Nothing called start() here: asking for strands and contexts was enough to get the engine
    // running.
    EXPECT_TRUE(engine.isRunning());
}

// Handlers posted from many threads to one strand, run by a pool of eight: never two at once, and each poster's
// handlers in its order.
TEST(RPCEngineTest, StrandHandlersNeverOverlap)
{
    RPCEngine engine(8);
    const boost::shared_ptr<RPCEngine::Strand> strand = engine.getStrand("accounts");
    constexpr int kPosters = 4;
    constexpr int kPerPoster = 500;
    std::atomic<int> active{0};
    std::atomic<int> maxActive{0};
    std::atomic<int> done{0};
    std::atomic<int> outOfOrder{0};
    // No lock is needed, because the strand also makes one handler's writes visible to the next,
    // whichever pool thread runs it. The -1 lets a poster's first handler, i = 0, pass the check
    // against i - 1.
    std::vector<int> lastSeen(kPosters, -1);   // touched only inside the strand
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kPerPoster; ++i) {
                // p and i are copied because the handler may run after the loop has moved on or
                // the poster has ended.
                boost::asio::post(*strand, [&, p, i] {
                    const int now = ++active;
                    int seen = maxActive.load();
                    // A failed exchange reloads seen, so the loop ends either when now has been
                    // stored or when another thread has stored a value at least as large.
                    while (now > seen && !maxActive.compare_exchange_weak(seen, now)) {
                    }
                    // One swap counts twice. If the order were 0, 2, 1, handler 2 would find 0
                    // instead of 1, and handler 1 would then find 2 instead of 0.
                    if (lastSeen[p] != i - 1) {
                        ++outOfOrder;
                    }
                    lastSeen[p] = i;
                    // The volatile counter keeps the compiler from dropping the empty loop. The
                    // time spent here widens the window in which an overlapping handler would
                    // raise active to 2.
                    for (volatile int spin = 0; spin < 200; ++spin) {
                    }
                    --active;
                    // Raised last, so a count of 4 * 500 = 2000 means that every handler is past
                    // its checks.
                    ++done;
                });
            }
        });
    }
    // Joining the posters only proves that everything is posted. Handlers may still be running,
    // hence the wait on done.
    for (std::thread& poster : posters) {
        poster.join();
    }
    ASSERT_TRUE(eventually([&] { return done.load() == kPosters * kPerPoster; }));
    EXPECT_EQ(1, maxActive.load());
    EXPECT_EQ(0, outOfOrder.load());
}

// Each strand's handler waits for the other's to start: they can only both finish when running in parallel.
TEST(RPCEngineTest, DifferentStrandsRunInParallel)
{
    RPCEngine engine(4);
    std::promise<void> firstStarted;
    std::promise<void> secondStarted;
    std::shared_future<void> first = firstStarted.get_future().share();
    std::shared_future<void> second = secondStarted.get_future().share();
    std::atomic<int> metOther{0};
    // Each handler announces itself before it waits. If the strands ran one after the other, this
    // one would time out without counting, the second would find its future ready, and metOther
    // would stop at 1.
    boost::asio::post(*engine.getStrand("a"), [&] {
        firstStarted.set_value();
        if (second.wait_for(60s) == std::future_status::ready) {
            ++metOther;
        }
    });
    boost::asio::post(*engine.getStrand("b"), [&] {
        secondStarted.set_value();
        if (first.wait_for(60s) == std::future_status::ready) {
            ++metOther;
        }
    });
    ASSERT_TRUE(eventually([&] { return metOther.load() == 2; }));
}

TEST(RPCEngineTest, NamedContextRunsOnAThreadOfItsOwn)
{
    // The pool has two threads, so that handlers served by the pool instead of the context's own
    // thread could show up as more than one id.
    RPCEngine engine(2);
    boost::asio::io_service& quotes = engine.getIO("quotecache");
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::atomic<int> done{0};
    for (int i = 0; i < 50; ++i) {
        boost::asio::post(quotes, [&] {
            // The lock protects the set in the very case the test looks for, a context run by
            // several threads at once.
            std::lock_guard<std::mutex> lock(mutex);
            threads.insert(std::this_thread::get_id());
            ++done;
        });
    }
    ASSERT_TRUE(eventually([&] { return done.load() == 50; }));
    // done reaches 50 while the last handler still holds the mutex, so taking it here waits until
    // that handler has let go of the set.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(1u, threads.size());
    // The posting thread is absent too: post() queues a handler and does not run it inline.
    EXPECT_EQ(0u, threads.count(std::this_thread::get_id()));
}

TEST(RPCEngineTest, TimersOnTheMainContextFire)
{
    RPCEngine engine(2);
    // Declared after the engine and so destroyed before it, which it must be because it refers to
    // the engine's context.
    boost::asio::deadline_timer timer(engine.getIOService());
    const boost::shared_ptr<RPCEngine::Strand> strand = engine.getStrand("accounts");
    std::atomic<int> fired{0};
    timer.expires_from_now(boost::posix_time::milliseconds(10));
    // wrap() sends the completion through the strand, so a timer handler keeps the one-at-a-time
    // rule with the other "accounts" handlers.
    timer.async_wait(strand->wrap([&](const boost::system::error_code& error) {
        if (!error) {
            ++fired;
        }
    }));
    EXPECT_TRUE(eventually([&] { return fired.load() == 1; }));
}

// stop() waits for the running handler, runs nothing of what is queued behind it, joins the threads; the
// objects stay usable, and a new start runs the queued work.
TEST(RPCEngineTest, StopWithHandlersPending)
{
    RPCEngine engine(4);
    const boost::shared_ptr<RPCEngine::Strand> strand = engine.getStrand("accounts");
    std::promise<void> started;
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<int> ran{0};
    boost::asio::post(*strand, [&] {
        started.set_value();
        // The bounded wait lets the handler end after 5 s even if the gate is never opened, so the
        // thread can still be joined.
        open.wait_for(5s);
        ++ran;
    });
    // From here on the first handler is known to occupy the strand, so the 100 posted next must
    // queue behind it. Without this wait stop() could come before anything ran, and ran would be 0
    // instead of 1.
    started.get_future().wait();
    for (int i = 0; i < 100; ++i) {
        boost::asio::post(*strand, [&] { ++ran; });
    }
    boost::asio::deadline_timer timer(engine.getIOService());
    std::atomic<bool> timerRan{false};
    // An hour cannot pass during the test, so the timer's handler can only be reached through the
    // cancel at the end.
    timer.expires_from_now(boost::posix_time::hours(1));
    timer.async_wait([&](const boost::system::error_code&) { timerRan = true; });

    // stop() blocks until the running handler ends, so it gets a thread of its own and leaves this
    // one free to open the gate.
    std::future<void> stopping = std::async(std::launch::async, [&] { engine.stop(); });
    EXPECT_EQ(std::future_status::timeout, stopping.wait_for(30ms));   // waits for the running handler
    gate.set_value();
    ASSERT_EQ(std::future_status::ready, stopping.wait_for(60s));
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(1, ran.load());
    EXPECT_FALSE(timerRan.load());

    engine.stop();   // idempotent
    // The name still leads to the same strand after a stop, together with the 100 handlers waiting
    // in it.
    const boost::shared_ptr<RPCEngine::Strand> later = engine.getStrand("accounts");
    EXPECT_EQ(strand, later);
    boost::asio::post(*later, [&] { ++ran; });
    boost::asio::post(engine.getIO("late"), [&] { ++ran; });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(1, ran.load());   // a stopped engine does not start again by itself
    EXPECT_FALSE(engine.isRunning());

    engine.start();
    // 1 handler ran before the stop, 100 were queued behind it, and 2 were posted while stopped,
    // one on the strand and one on the context "late": 103.
    EXPECT_TRUE(eventually([&] { return ran.load() == 103; }));
    // Cancelling completes the wait with an error code, which this handler ignores. That it still
    // runs shows that a pending timer survives a stop and a new start.
    timer.cancel();
    EXPECT_TRUE(eventually([&] { return timerRan.load(); }));
}

TEST(RPCEngineTest, DestroyingAnEngineDropsWhatIsQueued)
{
    const boost::shared_ptr<int> token(new int(1));
    {
        RPCEngine engine(1);
        boost::shared_ptr<RPCEngine::Strand> strand = engine.getStrand("s");
        std::promise<void> started;
        std::promise<void> gate;
        std::shared_future<void> open = gate.get_future().share();
        // This handler occupies the only thread, so the next one is certain to be still queued
        // when stop() is called.
        boost::asio::post(*strand, [&] {
            started.set_value();
            open.wait_for(5s);
        });
        started.get_future().wait();
        boost::shared_ptr<int> held = token;
        // The handler owns a copy of the token. Once held is reset, the outer token and this copy
        // are the two references left, and the count falls to 1 only when the queued handler is
        // destroyed.
        boost::asio::post(*strand, [held] { *held = 2; });
        held.reset();
        // stop() blocks this thread, so another one has to open the gate. The pause makes it
        // likely that stop() is already waiting by then.
        std::thread opener([&] {
            std::this_thread::sleep_for(10ms);
            gate.set_value();
        });
        engine.stop();
        opener.join();
        strand.reset();
    }
    EXPECT_EQ(1, *token);       // never ran
    EXPECT_EQ(1, token.use_count());   // and its copy was destroyed with the engine
}

TEST(RPCEngineTest, StopFromAHandlerDoesNotDeadlock)
{
    RPCEngine engine(3);
    std::atomic<bool> returned{false};
    boost::asio::post(*engine.getStrand("s"), [&] {
        // A thread cannot join itself, so stop() on a pool thread has to return without waiting
        // for its own caller.
        engine.stop();
        returned = true;
    });
    ASSERT_TRUE(eventually([&] { return returned.load(); }));
    EXPECT_FALSE(engine.isRunning());
    engine.stop();   // joins the threads that left on their own
    // A stop from inside must leave the engine able to start again, as a stop from outside does.
    engine.start();
    std::atomic<bool> ranAgain{false};
    boost::asio::post(*engine.getStrand("s"), [&] { ranAgain = true; });
    EXPECT_TRUE(eventually([&] { return ranAgain.load(); }));
}

TEST(RPCEngineTest, ThrowingHandlerIsLoggedAndTheThreadGoesOn)
{
    qnservice::test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getError());
    // With a single thread, an exception that ended it would leave nobody to run the second
    // handler.
    RPCEngine engine(1);
    std::atomic<bool> after{false};
    boost::asio::post(engine.getIOService(), [] { throw std::runtime_error("boom"); });
    boost::asio::post(engine.getIOService(), [&] { after = true; });
    ASSERT_TRUE(eventually([&] { return after.load(); }));
    engine.stop();
    EXPECT_TRUE(capture.contains("boom"));
}

// A client name without an address setting gets an empty pointer: said at INFO once per name, at DEBUG after; an
// address that is set but unusable keeps its ERROR line only. Past 256 names one INFO line says so.
TEST(RPCEngineTest, ClientsWithoutAnAddressAreSaidOncePerName)
{
    qnservice::test::CLogCenterGuard logCenter;
    // With asynchronous logging off, the lines can be counted as soon as the calls return.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    qnservice::test::CLogCapture capture(g_QNStdLogger);
    // The settings are shared by the whole process, so leftovers from another test could otherwise
    // give one of the names an address.
    ConfigCollector::instance()->clear();
    const auto said = [](const std::string& name) {
        return "RPCEngine: client " + name + " has no rpcServerAddress setting: no client made, an empty pointer "
               "answered (set rpcServerAddress of the client name)";
    };
    RPCEngine engine(1);
    ConfigCollector::instance()->setSetting("rpcServerAddress", "unusable", std::string("no port here"));
    // Three rounds give "unset" 1 INFO and 2 DEBUG lines, and "unusable" 3 ERROR lines, one for
    // each call.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(engine.createClient("unset"));
        EXPECT_FALSE(engine.createClient("unusable"));
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, said("unset")));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, said("unset")));
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::INFO_INT, said("unusable")));
    EXPECT_EQ(0u, capture.countAt(log4cxx::Level::DEBUG_INT, said("unusable")));
    EXPECT_EQ(3u, capture.messagesAt(log4cxx::Level::ERROR_INT).size());
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT).size());

    // This empties the captured lines only. The engine still remembers "unset", which already
    // takes one of the 256 places.
    capture.appender().clear();
    // With "unset" counted, name-0 to name-254 fill the remaining 255 places. The names from
    // name-255 to name-299 appear at DEBUG only.
    for (int i = 0; i < 300; ++i) {
        engine.createClient("name-" + std::to_string(i));
    }
    engine.createClient("unset");
    const std::vector<std::string> infos = capture.messagesAt(log4cxx::Level::INFO_INT);
    ASSERT_EQ(255u + 1u, infos.size());
    EXPECT_EQ(said("name-254"), infos[254]);
    EXPECT_EQ("RPCEngine: 256 client names without rpcServerAddress named already: further ones are named at DEBUG "
              "only",
              infos.back());
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, said("name-299")));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, said("unset")));
    // Takes the unusable address out of the shared settings again, so that later tests do not find
    // it.
    ConfigCollector::instance()->clear();
}

TEST(RPCEngineTest, ThreadCountIsSetBeforeStart)
{
    RPCEngine engine(1);
    // A fresh engine still accepts a new count, here 3 in place of the 1 it was built with. Once
    // it is running the count is fixed and the call answers false.
    EXPECT_TRUE(engine.setThreadCount(3));
    EXPECT_EQ(3u, engine.threadCount());
    engine.start();
    EXPECT_FALSE(engine.setThreadCount(5));
    // Three pool threads: three handlers can wait for each other.
    std::atomic<int> arrived{0};
    std::atomic<int> metAll{0};
    for (int i = 0; i < 3; ++i) {
        boost::asio::post(engine.getIOService(), [&] {
            ++arrived;
            // Each handler keeps its thread until all three have arrived. With two threads the
            // third handler could not start, and arrived would stay at 2 until the limit passed.
            if (eventually([&] { return arrived.load() == 3; })) {
                ++metAll;
            }
        });
    }
    EXPECT_TRUE(eventually([&] { return metAll.load() == 3; }));
    EXPECT_GE(RPCEngine::defaultThreadCount(), 2u);
    EXPECT_LE(RPCEngine::defaultThreadCount(), 8u);
}

TEST(RPCEngineTest, EngineLogKeepsFormattedLines)
{
    RPCEngine engine(1);
    engine.writeLogFormat("initlialize", net::LLV_WARN, boost::format("获取%1%交易日期出现异常") % "SH");
    // The format has two placeholders and one argument, a case in which boost::format throws by
    // default when its text is asked for. The engine has to keep a line all the same.
    engine.writeLogFormat("initlialize", 3, boost::format("%1% and %2%") % "only one");
    const std::vector<std::string> lines = engine.getLogLines();
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("[initlialize] 获取SH交易日期出现异常", lines[0]);
    // A position of 0 means that the line begins with this text. What follows it is left open.
    EXPECT_EQ(0u, lines[1].find("[initlialize] only one"));
}

TEST(RPCEngineTest, ProcessWideEngineHandsOutTheAccountsStrand)
{
    RPCEngine* engine = utils::CSingletonT<RPCEngine>::instance();
    ASSERT_NE(nullptr, engine);
    std::atomic<bool> ran{false};
    boost::asio::post(*engine->getStrand("accounts"), [&] { ran = true; });
    EXPECT_TRUE(eventually([&] { return ran.load(); }));
}

}  // namespace
