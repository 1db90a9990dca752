// The start-up loader: query order, repeats, caching, completion, failures and threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "account/AccountDataInitializer.h"
#include "record/AccountKeys.h"
#include "support/CapturingAppender.h"
#include "tessor/RecordMacros.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

// Plays the host of an AccountDataInitializer and checks what the loader asks, caches and reports.
// CHost supplies a query function and a completion function; a query carries a type id and a reply
// function, and answering that reply moves the load to its next type. Tests either take replies
// from CHost one at a time or set `answer` to reply during the query itself. Pushed records come
// back in the completion beside the gathered results. init() must precede a push that is to be
// kept, and clear() must precede a new load after one that stopped.
typedef AccountDataInitializer Loader;
typedef boost::shared_ptr<Loader> LoaderPtr;

// getKey returns m_strKey, so a test decides through that field whether two records collide in the
// loader's cache or lie side by side.
class CPushedRecord : public IData {
    VARNEL_RECORD(CPushedRecord, 39201,
        (3920101, std::string, m_strKey, "key", {})
        (3920102, int, m_nValue, "value", 0))

public:
    std::string getKey() const override { return m_strKey; }
};
VARNEL_RECORD_DEFINE(CPushedRecord)

// A variant filed under its parent's type id.
class CPushedVariant : public CPushedRecord {
    // The number 39202 must not turn up as a cache key: the caching test expects a variant under
    // 39201, next to the plain records.
    VARNEL_RECORD_DERIVED(CPushedVariant, CPushedRecord, 39202, 39201, 39201,
        (3920201, int, m_nExtra, "extra", 0))
};
VARNEL_RECORD_DEFINE(CPushedVariant)

boost::shared_ptr<CPushedRecord> pushed(const std::string& key, int value = 0)
{
    boost::shared_ptr<CPushedRecord> r(new CPushedRecord());
    r->m_strKey = key;
    r->m_nValue = value;
    return r;
}

// The broker type is the one thing callers vary, because the list of queried types follows from
// it; the account id stays the same.
boost::shared_ptr<CAccountInfo> account(int brokerType)
{
    boost::shared_ptr<CAccountInfo> a(new CAccountInfo());
    a->m_nBrokerType = brokerType;
    a->m_strAccountID = "8001";
    return a;
}

// Builds the document form of an error, so that a test can put one error in the reply's first
// argument and a different one in its document.
bson::BSONObj errorDocument(int id, const std::string& text)
{
    return utils::QNError(id, text).toBson();
}

// Success means error 0 together with an empty document. errorDocument(0, "") is no substitute: a
// document that is not empty ends the load even when its error id is 0.
void answerOk(const Loader::ReplyFunc& reply, const Loader::DataVector& datas = Loader::DataVector())
{
    reply(utils::QNError(), datas, bson::BSONObj());
}

// Error 200003 is the one answer that makes the loader ask the same type again instead of moving
// on or stopping.
void answerRetry(const Loader::ReplyFunc& reply)
{
    reply(utils::QNError(200003, "busy"), Loader::DataVector(), bson::BSONObj());
}

// Holds copies of the completion's arguments, which arrive by reference. The records inside are
// shared pointers, so a test can still check that it got back the very objects it supplied.
struct CCompletion {
    int id;
    std::string text;
    Loader::ResultMap results;
    Loader::CacheMap cache;
};

// The host side: records every query, and either keeps the reply functions for the test to answer or answers
// through `answer` on the calling thread.
class CHost {
public:
    // Set this before init(). The query function reads it without synchronising with a writer, and
    // while it is empty the replies are queued for take().
    std::function<void(int, const Loader::ReplyFunc&)> answer;

    Loader::QueryFunc queryFunc()
    {
        // The function captures the host by plain pointer, so the host has to outlive the loader
        // and any reply still held. The tests get this by declaring the host first.
        return [this](int typeId, const Loader::ReplyFunc& reply) {
            {
                // The lock covers only the bookkeeping and is released before `answer` runs. A
                // synchronous answer can lead back into the host, for instance to the completion
                // function, and locking this non-recursive mutex twice on one thread would
                // deadlock.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_asked.push_back(typeId);
                if (!answer) m_pending.push_back(reply);
            }
            if (answer) answer(typeId, reply);
        };
    }

    Loader::CompleteFunc completeFunc()
    {
        // Stores the completion and notifies under the same mutex that waitCompletions checks its
        // count with, so a waiting test cannot miss the change.
        return [this](const utils::QNError& e, const Loader::ResultMap& results, const Loader::CacheMap& cache) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_completions.push_back(CCompletion{e.errorID(), e.errorMsg(), results, cache});
            m_cv.notify_all();
        };
    }

    LoaderPtr makeLoader(int brokerType) { return makeLoader(account(brokerType)); }
    // Takes the account as it is, null included, for the test that expects no load without an
    // account. The shared pointer matters as well: init() starts nothing on a loader that no
    // shared pointer holds.
    LoaderPtr makeLoader(const boost::shared_ptr<CAccountInfo>& a)
    {
        return LoaderPtr(new Loader(a, queryFunc(), completeFunc()));
    }

    // The oldest reply function not yet taken.
    Loader::ReplyFunc take()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending.empty()) {
            // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on
            // with an empty function.
            ADD_FAILURE() << "no query outstanding";
            return Loader::ReplyFunc();
        }
        Loader::ReplyFunc reply = m_pending.front();
        m_pending.pop_front();
        return reply;
    }

    // Counts replies not yet taken, not queries still unanswered: once take() has handed a reply
    // out it no longer counts, even if the test holds on to it.
    size_t pending()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pending.size();
    }
    // Returns a copy made under the lock, so the caller can compare it while other threads are
    // still recording queries.
    std::vector<int> asked()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }
    std::vector<CCompletion> completions()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_completions;
    }
    bool waitCompletions(size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is checked before sleeping, so completions that came in earlier count too.
        // After 60 seconds without enough of them the result is false, and the test fails instead
        // of hanging.
        return m_cv.wait_for(lock, std::chrono::seconds(60), [&] { return m_completions.size() >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<int> m_asked;
    std::deque<Loader::ReplyFunc> m_pending;
    std::vector<CCompletion> m_completions;
};

// The types that open the expected list of every broker type in these tests, in the order they are
// asked.
const std::vector<int> kCommon = {543, 567, 542, 545, 544, 570};

// Appends the tail to a copy of the common types: {610, 547, 723} gives nine types, 543 first and
// 723 last.
std::vector<int> withCommon(std::vector<int> tail)
{
    std::vector<int> list = kCommon;
    list.insert(list.end(), tail.begin(), tail.end());
    return list;
}

// Must stay below kCommon: both are built at start-up in order of definition, and withCommon reads
// kCommon. This list is also what the tests expect for broker types without a list of their own,
// such as 0, -3 and 1001.
const std::vector<int> kStockList = withCommon({610, 547, 723});

// Checks each list twice, as returned by getInitQueryTypes and as really asked during a load, so
// the two cannot drift apart.
TEST(AccountDataInitializerTest, AsksTheTypesOfTheBrokerTypeInOrder)
{
    const struct {
        int brokerType;
        std::vector<int> expected;
    } cases[] = {
        {2, kStockList},
        {3, withCommon({13901, 610, 13913, 13912, 547})},
        {7, withCommon({636, 638, 547})},
        {11, withCommon({636, 701, 547})},
        {12, withCommon({555, 610, 638, 701, 611, 547})},
        {1, withCommon({555, 611, 547})},
        {5, withCommon({555, 611, 547})},
        {6, withCommon({610, 547, 632, 850})},
        {4, kStockList},
        {8, kStockList},
        {10, kStockList},
        {1001, kStockList},
        {15002, kStockList},
        {0, kStockList},
        {-3, kStockList},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("broker type " + std::to_string(c.brokerType));
        EXPECT_EQ(Loader::getInitQueryTypes(c.brokerType), c.expected);
        // A type listed twice would shrink the set. Results are keyed by type id, so a repeated
        // type could not keep two entries there.
        EXPECT_EQ(std::set<int>(c.expected.begin(), c.expected.end()).size(), c.expected.size());

        CHost host;
        const LoaderPtr loader = host.makeLoader(c.brokerType);
        EXPECT_FALSE(loader->initing());
        EXPECT_TRUE(host.asked().empty());   // the constructor starts nothing
        loader->init();
        EXPECT_TRUE(loader->initing());

        std::vector<Loader::DataVector> delivered;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // Exactly one query may be open at a time. More than one would mean the loader asks
            // ahead, and none that it stopped early.
            ASSERT_EQ(host.pending(), 1u) << "step " << i;
            EXPECT_TRUE(host.completions().empty()) << "step " << i;
            // Two new records per step, so the pointer comparison further down would notice
            // results swapped between types.
            delivered.push_back({pushed("r" + std::to_string(i)), pushed("s" + std::to_string(i))});
            // Answering makes the loader ask the next type before this call returns, which is why
            // the next round finds one pending query again.
            answerOk(host.take(), delivered.back());
        }
        EXPECT_EQ(host.asked(), c.expected);
        EXPECT_EQ(host.pending(), 0u);
        const std::vector<CCompletion> done = host.completions();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].id, 0);
        ASSERT_EQ(done[0].results.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            ASSERT_EQ(done[0].results.count(c.expected[i]), 1u);
            EXPECT_EQ(done[0].results.at(c.expected[i]), delivered[i]);   // the very records delivered
        }
        EXPECT_TRUE(done[0].cache.empty());
        // A successful load ends by itself, without clear(); only a failed one keeps the loader
        // busy.
        EXPECT_FALSE(loader->initing());
    }
}

// A host that answers on the calling thread: the whole load runs inside init, and each query is asked after the
// reply before it has returned, never from inside it.
TEST(AccountDataInitializerTest, SynchronousHostQueriesOneAfterAnother)
{
    CHost host;
    std::vector<std::string> trace;
    // The trace shows nesting. If the loader asked from inside a reply, it would begin "ask 543",
    // "ask 567" before any "done"; the expected order is "ask 543", "done 543", "ask 567".
    host.answer = [&](int typeId, const Loader::ReplyFunc& reply) {
        trace.push_back("ask " + std::to_string(typeId));
        answerOk(reply, {pushed(std::to_string(typeId))});
        trace.push_back("done " + std::to_string(typeId));
    };
    const LoaderPtr loader = host.makeLoader(2);
    loader->init();

    std::vector<std::string> expected;
    for (int t : kStockList) {
        expected.push_back("ask " + std::to_string(t));
        expected.push_back("done " + std::to_string(t));
    }
    EXPECT_EQ(trace, expected);
    ASSERT_EQ(host.completions().size(), 1u);
    EXPECT_EQ(host.completions()[0].id, 0);
    EXPECT_EQ(host.completions()[0].results.size(), kStockList.size());
    EXPECT_FALSE(loader->initing());
}

TEST(AccountDataInitializerTest, Error200003AsksTheSameTypeAgain)
{
    // The retry code counts wherever it stands. In the third case the error argument says 5, which
    // alone would end the load, but 200003 in the document takes precedence.
    const struct {
        const char* what;
        utils::QNError error;
        bson::BSONObj document;
    } cases[] = {
        {"in the error", utils::QNError(200003, "busy"), bson::BSONObj()},
        {"in the reply document", utils::QNError(), errorDocument(200003, "busy")},
        {"in the document beside another error", utils::QNError(5, "other"), errorDocument(200003, "busy")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHost host;
        const LoaderPtr loader = host.makeLoader(2);
        loader->init();
        answerOk(host.take());   // 543
        answerOk(host.take());   // 567
        for (int i = 0; i < 3; ++i) {
            host.take()(c.error, Loader::DataVector(), c.document);   // 542
        }
        // 542 appears four times: the first query plus one for each of the three busy answers. The
        // types answered before it are not asked again.
        EXPECT_EQ(host.asked(), (std::vector<int>{543, 567, 542, 542, 542, 542}));
        EXPECT_TRUE(host.completions().empty());
        EXPECT_TRUE(loader->initing());

        // Only the answer that finally succeeds carries records, so finding them under 542 shows
        // that the busy replies left nothing behind in the results.
        const Loader::DataVector orders = {pushed("o1")};
        answerOk(host.take(), orders);
        EXPECT_EQ(host.asked().back(), 545);
        while (host.pending() > 0) answerOk(host.take());
        ASSERT_EQ(host.completions().size(), 1u);
        EXPECT_EQ(host.completions()[0].id, 0);
        EXPECT_EQ(host.completions()[0].results.at(542), orders);
    }
}

// Without the iteration each synchronous 200003 answer would nest one more reply inside the last, until the
// stack overflows.
TEST(AccountDataInitializerTest, HundredThousandSynchronousRepeatsRunInConstantStack)
{
    const int kRepeats = 100000;
    CHost host;
    int busyAnswers = 0;
    // The starting values are reversed on purpose, so that the first sample replaces both bounds.
    uintptr_t lowest = UINTPTR_MAX, highest = 0;
    host.answer = [&](int typeId, const Loader::ReplyFunc& reply) {
        // The address of this local stands for the stack depth of the current query; volatile
        // keeps it a real object in memory. It is compared as an integer because ordering pointers
        // to unrelated objects has no defined result.
        volatile char marker = 0;
        const uintptr_t at = reinterpret_cast<uintptr_t>(&marker);
        lowest = std::min(lowest, at);
        highest = std::max(highest, at);
        // Only 542, the third type, is busy, so the repeats start in the middle of a load and the
        // remaining types still have to follow them.
        if (typeId == 542 && busyAnswers < kRepeats) {
            ++busyAnswers;
            answerRetry(reply);
            return;
        }
        answerOk(reply);
    };
    const LoaderPtr loader = host.makeLoader(2);
    loader->init();

    EXPECT_EQ(busyAnswers, kRepeats);
    // Nine types plus 100000 repeats make 100009 queries.
    EXPECT_EQ(host.asked().size(), kStockList.size() + kRepeats);
    ASSERT_EQ(host.completions().size(), 1u);
    EXPECT_EQ(host.completions()[0].id, 0);
    EXPECT_FALSE(loader->initing());
    // Growth of a single byte per repeat would already spread the samples over 100000 bytes, more
    // than the 65536 allowed here.
    EXPECT_LT(highest - lowest, 64u * 1024u);   // every query asked from the same depth
}

TEST(AccountDataInitializerTest, FailureReportsWhatWasGatheredAndKeepsLoading)
{
    // A document that is not empty decides the outcome, and the error argument counts only beside
    // an empty one: 9 in the argument and 12 in the document report 12. A document without an
    // error id reads as error 0 with no text, yet it still ends the load after the second type.
    const struct {
        const char* what;
        utils::QNError error;
        bson::BSONObj document;
        int expectedId;
        std::string expectedText;
    } cases[] = {
        {"error, empty document", utils::QNError(7, "boom"), bson::BSONObj(), 7, "boom"},
        {"error from the document", utils::QNError(), errorDocument(12, "doc"), 12, "doc"},
        {"the document wins over the error", utils::QNError(9, "arg"), errorDocument(12, "doc"), 12, "doc"},
        {"a document with error 0 still ends the load", utils::QNError(), errorDocument(0, ""), 0, ""},
        {"a document without an error id", utils::QNError(), BSON("note" << "x"), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CHost host;
        const LoaderPtr loader = host.makeLoader(2);
        loader->init();
        const Loader::DataVector details = {pushed("d")};
        answerOk(host.take(), details);   // 543
        const boost::shared_ptr<CPushedRecord> push = pushed("p");
        loader->cacheData(push);
        // The records that come with a failed reply are discarded, so the results below hold only
        // 543.
        host.take()(c.error, {pushed("ignored")}, c.document);   // 567 fails

        std::vector<CCompletion> done = host.completions();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].id, c.expectedId);
        EXPECT_EQ(done[0].text, c.expectedText);
        ASSERT_EQ(done[0].results.size(), 1u);
        EXPECT_EQ(done[0].results.at(543), details);
        ASSERT_EQ(done[0].cache.size(), 1u);
        EXPECT_EQ(done[0].cache.at(39201).at(push->getHashKey(0)), push);

        // Still loading, nothing outstanding; init waits for clear.
        EXPECT_TRUE(loader->initing());
        EXPECT_EQ(host.pending(), 0u);
        // While the loader counts as loading, init() does nothing: the queries stay at two, 543
        // and 567.
        loader->init();
        EXPECT_EQ(host.asked().size(), 2u);

        loader->clear();
        EXPECT_FALSE(loader->initing());
        loader->init();
        // The third query is 543, not 567: after clear() a load starts from the top and does not
        // resume where the last one stopped.
        EXPECT_EQ(host.asked().size(), 3u);
        EXPECT_EQ(host.asked().back(), 543);
        const Loader::DataVector fresh = {pushed("fresh")};
        answerOk(host.take(), fresh);
        while (host.pending() > 0) answerOk(host.take());
        done = host.completions();
        ASSERT_EQ(done.size(), 2u);
        EXPECT_EQ(done[1].id, 0);
        EXPECT_EQ(done[1].results.at(543), fresh);
        EXPECT_TRUE(done[1].cache.empty());   // clear dropped the earlier push
    }
}

// A stopped load is otherwise silent: the line names the type, the error and every type left unasked, once per
// load, and a load stopped at its last type names none.
TEST(AccountDataInitializerTest, StoppedLoadIsLoggedOncePerLoad)
{
    test::CLogCenterGuard logCenter;
    // Turned off so that a line has been written by the time the capture is read right after the
    // reply.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    test::CLogCapture capture(g_QNStdLogger);
    CHost host;
    const boost::shared_ptr<CAccountInfo> a = account(2);
    const LoaderPtr loader = host.makeLoader(a);
    const std::string prefix = "[AccountDataInitializer][account|" + genAccountKey(*a) + "] load stopped at type ";
    const std::string tail = "; the load counts as running until clear()";

    loader->init();
    answerOk(host.take());   // 543
    answerOk(host.take());   // 567
    answerOk(host.take());   // 542
    // Kept in a variable because the same reply is called a second time below.
    const Loader::ReplyFunc failed = host.take();
    failed(utils::QNError(500, "position query down"), Loader::DataVector(), bson::BSONObj());   // 545
    // 543, 567 and 542 were answered and 545 failed, so the five types behind it in the list are
    // named in their query order.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  prefix + "545: error 500 \"position query down\"; types not asked: 544 570 610 "
                                           "547 723" + tail));
    // A host that answers the same query twice is told again at DEBUG only.
    failed(utils::QNError(500, "position query down"), Loader::DataVector(), bson::BSONObj());
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size());
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).size());

    // The limit of one INFO line applies per load, so the next load may log at INFO again although
    // the account is the same.
    loader->clear();
    loader->init();
    // Answers eight of the nine types and leaves 723 open, so that the failure hits the last type
    // and no type remains to be named.
    for (size_t i = 0; i + 1 < kStockList.size(); ++i) answerOk(host.take());
    host.take()(utils::QNError(), Loader::DataVector(), errorDocument(12, "doc"));   // 723, the last
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  prefix + "723: error 12 \"doc\"; types not asked: none" + tail));
    EXPECT_EQ(2u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size());
    // One completion for the first failure, one for its repeated reply and one for the second
    // load. Only the log line is held back on a repeat; the completion function is called again.
    EXPECT_EQ(3u, host.completions().size());
}

// Covers a reply that arrives after clear() while no new load has begun. It is reported as 300000,
// whereas a reply that comes after a later init() is dropped without a word.
TEST(AccountDataInitializerTest, ReplyAfterClearIsNotIniting)
{
    CHost host;
    const LoaderPtr loader = host.makeLoader(2);
    loader->init();
    answerOk(host.take(), {pushed("d")});
    loader->cacheData(pushed("p"));
    const Loader::ReplyFunc outstanding = host.take();
    // Throws away both the result of 543 and the cached push, which is why the completion below
    // arrives with two empty maps.
    loader->clear();

    answerOk(outstanding, {pushed("late")});
    std::vector<CCompletion> done = host.completions();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, 300000);
    EXPECT_EQ(done[0].text, "not initing");
    EXPECT_TRUE(done[0].results.empty());
    EXPECT_TRUE(done[0].cache.empty());
    EXPECT_EQ(host.pending(), 0u);
    EXPECT_FALSE(loader->initing());

    // An error reply outside a load gets the same answer, not its own error.
    outstanding(utils::QNError(7, "boom"), Loader::DataVector(), bson::BSONObj());
    done = host.completions();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1].id, 300000);
}

// Both loads are waiting on 543, so the type id cannot tell the replies apart; the loader has to
// know which load a reply belongs to.
TEST(AccountDataInitializerTest, RepliesOfAnEarlierLoadAreDropped)
{
    CHost host;
    const LoaderPtr loader = host.makeLoader(2);
    loader->init();
    const Loader::ReplyFunc first = host.take();
    loader->clear();
    loader->init();
    const Loader::ReplyFunc second = host.take();

    // Tries the stale reply as success, error, retry and document error. None may ask a query,
    // complete the load or disturb the one now running.
    answerOk(first, {pushed("stale")});
    first(utils::QNError(7, "boom"), Loader::DataVector(), bson::BSONObj());
    answerRetry(first);
    first(utils::QNError(), Loader::DataVector(), errorDocument(12, "doc"));
    EXPECT_EQ(host.asked(), (std::vector<int>{543, 543}));
    EXPECT_TRUE(host.completions().empty());
    EXPECT_TRUE(loader->initing());

    const Loader::DataVector current = {pushed("current")};
    answerOk(second, current);
    EXPECT_EQ(host.asked().back(), 567);
    while (host.pending() > 0) answerOk(host.take());
    ASSERT_EQ(host.completions().size(), 1u);
    EXPECT_EQ(host.completions()[0].results.at(543), current);

    // Also after the later load has ended: the stale reply neither completes nor reports "not initing".
    answerOk(first);
    EXPECT_EQ(host.completions().size(), 1u);
}

TEST(AccountDataInitializerTest, RecordsPushedDuringTheLoadAreCached)
{
    CHost host;
    const LoaderPtr loader = host.makeLoader(2);
    loader->cacheData(pushed("before"));   // idle: not kept
    loader->init();

    const auto older = pushed("k1", 1);
    const auto newer = pushed("k1", 2);
    const auto other = pushed("k2");
    boost::shared_ptr<CPushedVariant> variant(new CPushedVariant());
    variant->m_strKey = "k3";
    const auto batched = pushed("k4");
    const boost::shared_ptr<CAccountInfo> info = account(2);

    // The two k1 records are pushed on either side of a reply, which also shows that the cache
    // lasts from one query to the next.
    loader->cacheData(older);
    answerOk(host.take());
    loader->cacheData(newer);
    loader->cacheData(other);
    loader->cacheData(boost::shared_ptr<IData>());
    // Null entries are skipped wherever they stand in the batch, and the records after them are
    // still cached.
    loader->cacheDatas({boost::shared_ptr<IData>(), variant, batched, boost::shared_ptr<IData>(), info});
    loader->cacheDatas(Loader::DataVector());
    while (host.pending() > 0) answerOk(host.take());

    std::vector<CCompletion> done = host.completions();
    ASSERT_EQ(done.size(), 1u);
    const Loader::CacheMap& cache = done[0].cache;
    // Two type ids remain, 39201 and that of the account info. Under 39201 there are four records
    // for k1 to k4, since the two k1 pushes share one slot.
    ASSERT_EQ(cache.size(), 2u);
    const auto& records = cache.at(39201);   // the variant is filed under its store type
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records.at(newer->getHashKey(0)), newer);   // the later push under one key wins
    EXPECT_EQ(records.at(other->getHashKey(0)), other);
    EXPECT_EQ(records.at(variant->getHashKey(0)), variant);
    EXPECT_EQ(records.at(batched->getHashKey(0)), batched);
    EXPECT_EQ(cache.at(info->getTypeId()).at(info->getHashKey(0)), info);

    // After the load pushes are dropped, and the next load starts with an empty cache.
    loader->cacheData(pushed("after"));
    loader->init();
    while (host.pending() > 0) answerOk(host.take());
    done = host.completions();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_TRUE(done[1].cache.empty());
}

TEST(AccountDataInitializerTest, MissingFunctionsAndBadOwnership)
{
    // No query function: nothing starts.
    {
        CHost host;
        const LoaderPtr loader(new Loader(account(2), Loader::QueryFunc(), host.completeFunc()));
        loader->init();
        EXPECT_FALSE(loader->initing());
    }
    // No completion function: a successful load still ends, a failed one stays loading.
    {
        CHost host;
        host.answer = [](int, const Loader::ReplyFunc& reply) { answerOk(reply); };
        const LoaderPtr loader(new Loader(account(3), host.queryFunc(), Loader::CompleteFunc()));
        loader->init();
        EXPECT_FALSE(loader->initing());
        // Broker type 3 has six common types and five of its own. All eleven are asked even though
        // nobody receives the result.
        EXPECT_EQ(host.asked().size(), 11u);

        CHost failing;
        failing.answer = [](int, const Loader::ReplyFunc& reply) {
            reply(utils::QNError(7, "boom"), Loader::DataVector(), bson::BSONObj());
        };
        const LoaderPtr failed(new Loader(account(3), failing.queryFunc(), Loader::CompleteFunc()));
        failed->init();
        EXPECT_TRUE(failed->initing());
        EXPECT_EQ(failing.asked().size(), 1u);
    }
    // No account, or a loader nobody holds by a shared pointer: nothing starts, nothing crashes.
    {
        CHost host;
        const LoaderPtr loader = host.makeLoader(boost::shared_ptr<CAccountInfo>());
        loader->init();
        EXPECT_FALSE(loader->initing());

        // An outstanding reply has to keep its loader alive through a shared pointer, and a loader
        // on the stack has none to give.
        Loader unowned(account(2), host.queryFunc(), host.completeFunc());
        unowned.init();
        EXPECT_FALSE(unowned.initing());
        EXPECT_TRUE(host.asked().empty());
    }
}

TEST(AccountDataInitializerTest, OutstandingQueryKeepsTheLoaderAlive)
{
    CHost host;
    LoaderPtr loader = host.makeLoader(2);
    // A weak pointer sees when the loader is destroyed without keeping it alive itself.
    const boost::weak_ptr<Loader> watch = loader;
    loader->init();
    loader.reset();
    ASSERT_FALSE(watch.expired());   // the pending reply holds it
    while (host.pending() > 0) answerOk(host.take());
    EXPECT_EQ(host.completions().size(), 1u);
    EXPECT_TRUE(watch.expired());    // the last reply function is gone
}

TEST(AccountDataInitializerTest, ThrowingQueryFunctionLeavesTheLoaderUsable)
{
    CHost host;
    bool fail = true;
    host.answer = [&](int, const Loader::ReplyFunc& reply) {
        if (fail) throw std::runtime_error("host failure");
        answerOk(reply);
    };
    const LoaderPtr loader = host.makeLoader(2);
    // The exception passes through init() to its caller. The test then calls clear() before the
    // next init(), so the new load begins from a known state.
    EXPECT_THROW(loader->init(), std::runtime_error);
    loader->clear();
    fail = false;
    loader->init();   // asks again from the start, synchronously as before
    // The host records a query before `answer` throws, so the failed one counts: 1 + 9 = 10.
    EXPECT_EQ(host.asked().size(), 1u + kStockList.size());
    ASSERT_EQ(host.completions().size(), 1u);
    EXPECT_EQ(host.completions()[0].id, 0);
}

// The query function runs under the loader's lock: a push from another thread waits until it returns.
TEST(AccountDataInitializerTest, PushWaitsWhileTheQueryFunctionRuns)
{
    CHost host;
    LoaderPtr loader;
    std::thread pusher;
    std::atomic<bool> pushDone(false);
    // Starts as true so that the test fails if the query function never gets to run.
    bool doneWhileQuerying = true;
    Loader::ReplyFunc firstReply;
    const auto record = pushed("during");
    host.answer = [&](int, const Loader::ReplyFunc& reply) {
        // Only the first query finds firstReply empty and starts the pusher; the later ones take
        // this branch and answer at once.
        if (firstReply) {
            answerOk(reply);
            return;
        }
        firstReply = reply;   // answered later, from the test
        pusher = std::thread([&] {
            loader->cacheData(record);
            pushDone = true;
        });
        // Gives the pusher time to finish if nothing holds it back. A pusher that starts late only
        // leaves the flag false, so the delay cannot fail a loader that does hold its lock.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        doneWhileQuerying = pushDone;
    };
    loader = host.makeLoader(2);
    loader->init();
    // Joined only after init() has returned. Joining inside the query function would deadlock,
    // because the pusher is waiting for the lock held during that call.
    pusher.join();
    EXPECT_FALSE(doneWhileQuerying);
    EXPECT_TRUE(pushDone);

    answerOk(firstReply);   // the rest of the load answers synchronously
    const std::vector<CCompletion> done = host.completions();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].cache.at(39201).at(record->getHashKey(0)), record);   // the push waited, it was not lost
}

// Replies come from a worker thread of the host, with repeats, while other threads push records.
TEST(AccountDataInitializerTest, RepliesAndPushesFromOtherThreads)
{
    const int kPushers = 4;
    const int kPerPusher = 300;
    const int kBusyPerType = 2;

    std::mutex queueMutex;
    std::condition_variable queueCv;
    std::deque<std::pair<int, Loader::ReplyFunc>> queue;
    bool stop = false;

    CHost host;
    // Runs under the loader's lock, so it only queues the reply and returns; the worker thread
    // answers later.
    host.answer = [&](int typeId, const Loader::ReplyFunc& reply) {
        std::lock_guard<std::mutex> lock(queueMutex);
        queue.emplace_back(typeId, reply);
        queueCv.notify_all();
    };

    std::mutex pushMutex;
    std::condition_variable pushCv;
    int pushersDone = 0;

    std::thread worker([&] {
        std::map<int, int> busy;
        for (;;) {
            std::pair<int, Loader::ReplyFunc> item;
            {
                std::unique_lock<std::mutex> lock(queueMutex);
                queueCv.wait(lock, [&] { return stop || !queue.empty(); });
                // A stop takes effect only once the queue is empty, so replies already queued are
                // still answered.
                if (queue.empty()) return;
                item = queue.front();
                queue.pop_front();
            }
            // The old count is compared: 0 and 1 give a busy answer, and the third query of a
            // type, at 2, gets its records.
            if (busy[item.first]++ < kBusyPerType) {
                answerRetry(item.second);
                continue;
            }
            if (item.first == kStockList.back()) {
                // The last answer waits for every push, so the cache is complete when the load ends.
                std::unique_lock<std::mutex> lock(pushMutex);
                // Holds back the answer to 723 until the four pushers are done. Without this the
                // load could end first, and later pushes would be dropped.
                pushCv.wait(lock, [&] { return pushersDone == kPushers; });
            }
            answerOk(item.second, {pushed("answer" + std::to_string(item.first))});
        }
    });

    const LoaderPtr loader = host.makeLoader(2);
    // The load has to be running before the pushers start, since an idle loader does not keep what
    // it is given.
    loader->init();

    std::vector<std::thread> pushers;
    for (int p = 0; p < kPushers; ++p) {
        pushers.emplace_back([&, p] {
            for (int i = 0; i < kPerPusher; ++i) {
                const std::string key = std::to_string(p) + "-" + std::to_string(i);
                // Odd numbers go through cacheData and even ones through cacheDatas with a null
                // beside the record, so both entry points run at the same time.
                if (i % 2) loader->cacheData(pushed(key));
                else loader->cacheDatas({pushed(key), boost::shared_ptr<IData>()});
                (void)loader->initing();
            }
            std::lock_guard<std::mutex> lock(pushMutex);
            ++pushersDone;
            pushCv.notify_all();
        });
    }
    for (auto& t : pushers) t.join();

    ASSERT_TRUE(host.waitCompletions(1));
    {
        std::lock_guard<std::mutex> lock(queueMutex);
        stop = true;
        queueCv.notify_all();
    }
    worker.join();

    std::vector<int> expected;
    // Two busy answers and one success make three queries per type, 27 in total, still in list
    // order.
    for (int t : kStockList) expected.insert(expected.end(), kBusyPerType + 1, t);
    EXPECT_EQ(host.asked(), expected);
    const std::vector<CCompletion> done = host.completions();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].id, 0);
    EXPECT_EQ(done[0].results.size(), kStockList.size());
    ASSERT_EQ(done[0].cache.count(39201), 1u);
    // The keys run from "0-0" to "3-299" without a repeat, so a missing push shows as fewer than
    // 1200 records.
    EXPECT_EQ(done[0].cache.at(39201).size(), static_cast<size_t>(kPushers * kPerPusher));
    EXPECT_FALSE(loader->initing());
}

}  // namespace
}  // namespace qnservice
