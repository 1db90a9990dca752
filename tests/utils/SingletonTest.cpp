/*
 * Exercises two singleton templates: one that creates its object on the first instance() call, and
 * one that is handed an object by the caller. The first test races sixteen threads into creation
 * and then follows release and re-creation; the second checks who owns the object. Static
 * counters, or a counter passed in by pointer, record constructions and deletions.
 */
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "utils/Singleton.h"

namespace {

// Atomic because a broken singleton could run the constructor on several threads at once.
std::atomic<int> g_constructed{0};
std::atomic<int> g_destroyed{0};

class CSlowService : public utils::CSingletonT<CSlowService> {
public:
    int value() const { return 42; }
    ~CSlowService() { ++g_destroyed; }

private:
    // The constructor is private, so the template needs friendship to create the object.
    friend class utils::CSingletonT<CSlowService>;
    CSlowService()
    {
        ++g_constructed;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // widen the race window
    }
};

TEST(SingletonTest, ConcurrentFirstCallsCreateOneInstance)
{
    // Counts are compared with a starting value, so the test also holds when it is repeated in one
    // process.
    const int before = g_constructed;
    std::vector<std::thread> threads;
    std::vector<CSlowService*> seen(16, nullptr);
    std::atomic<bool> go{false};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            // The threads spin here until all have been started, so their first calls fall close
            // together.
            while (!go) {
                std::this_thread::yield();
            }
            // Each thread writes its own element of a vector sized beforehand, so no lock is
            // needed.
            seen[i] = utils::CSingletonT<CSlowService>::instance();
        });
    }
    go = true;
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(before + 1, g_constructed);
    for (CSlowService* p : seen) {
        EXPECT_EQ(seen[0], p);
    }
    EXPECT_EQ(42, CSlowService::instance()->value());

    const int destroyedBefore = g_destroyed;
    CSlowService::release();
    EXPECT_EQ(destroyedBefore + 1, g_destroyed);
    EXPECT_EQ(nullptr, CSlowService::s_pInstance.load());
    CSlowService::release();  // nothing left to destroy
    EXPECT_EQ(destroyedBefore + 1, g_destroyed);
    EXPECT_NE(nullptr, CSlowService::instance());  // created anew
    EXPECT_EQ(before + 2, g_constructed);
    CSlowService::release();
}

class CTranslatorLike {
public:
    explicit CTranslatorLike(int* deletions) : m_deletions(deletions) {}
    virtual ~CTranslatorLike() { ++*m_deletions; }

private:
    // Points at the test's counter, which must outlive the object because the destructor writes to
    // it.
    int* m_deletions;
};

TEST(SingletonTest, ManualSingletonKeepsTheFirstAndDeletesOnce)
{
    using Manual = utils::CManualSingletonT<CTranslatorLike>;
    int deletions = 0;
    EXPECT_EQ(nullptr, Manual::instance());
    auto* first = new CTranslatorLike(&deletions);
    // Lives on the stack, so the singleton must never delete it. Its own destructor raises the
    // counter after the last check, when the test returns.
    CTranslatorLike second(&deletions);
    EXPECT_TRUE(Manual::initInstance(first));
    EXPECT_FALSE(Manual::initInstance(&second));  // not taken: stays the caller's
    EXPECT_FALSE(Manual::initInstance(nullptr));
    EXPECT_EQ(first, Manual::instance());
    Manual::release();
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(nullptr, Manual::s_pInstance.load());
    Manual::release();
    EXPECT_EQ(1, deletions);
}

}  // namespace
