// The read-mostly readers-writer lock: readers share it, a writer holds it alone, on real threads.

#include <atomic>
#include <chrono>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/Watchdog.h"
#include "utils/ReadMostlyMutex.h"

namespace {

using qnservice::test::CWatchdog;

TEST(ReadMostlyMutexTest, ReadersShareAndExcludeWriters)
{
    utils::CReadMostlyMutex mutex;
    std::shared_lock<utils::CReadMostlyMutex> first(mutex);
    // Another thread reads alongside, but may not write.
    bool secondReader = false;
    // Both flags start at the value the test rejects, so a probe that never ran could not pass.
    bool writer = true;
    // The probes come from a second thread because a standard shared mutex must not be tried again
    // by a thread that already holds it.
    std::thread other([&] {
        secondReader = mutex.try_lock_shared();
        if (secondReader) {
            mutex.unlock_shared();
        }
        writer = mutex.try_lock();
        if (writer) {
            mutex.unlock();
        }
    });
    other.join();
    EXPECT_TRUE(secondReader);
    EXPECT_FALSE(writer);
    // The shared hold has to go before the exclusive one is requested, or this thread would wait
    // for itself.
    first.unlock();

    std::unique_lock<utils::CReadMostlyMutex> exclusive(mutex);
    bool readerDuringWrite = true;
    std::thread reader([&] {
        readerDuringWrite = mutex.try_lock_shared();
        if (readerDuringWrite) {
            mutex.unlock_shared();
        }
    });
    reader.join();
    EXPECT_FALSE(readerDuringWrite);
}

// Writers keep two counters equal under the lock; readers on many threads (more than the lock has counters)
// never see them apart, and every write lands.
TEST(ReadMostlyMutexTest, ReadersNeverSeeAWriteHalfDone)
{
    constexpr int kReaders = 40;
    constexpr int kWriters = 2;
    constexpr int kWritesEach = 2000;
    utils::CReadMostlyMutex mutex;
    long first = 0;
    long second = 0;
    // Tells the readers when to stop. Each writer lowers it after its last write, so reading
    // overlaps the whole writing phase.
    std::atomic<int> writersLeft{kWriters};
    std::atomic<int> torn{0};
    std::atomic<long> reads{0};
    {
        // The inner scope ends after the joins, so the watchdog covers the period in which a
        // faulty lock could hang.
        CWatchdog watchdog(std::chrono::seconds(60));
        std::vector<std::thread> threads;
        for (int r = 0; r < kReaders; ++r) {
            threads.emplace_back([&] {
                while (writersLeft.load() > 0) {
                    std::shared_lock<utils::CReadMostlyMutex> read(mutex);
                    // Both counters are plain longs, so comparing them is valid just because the
                    // shared lock is held.
                    if (first != second) {
                        ++torn;
                    }
                    ++reads;
                }
            });
        }
        for (int w = 0; w < kWriters; ++w) {
            threads.emplace_back([&] {
                for (int i = 0; i < kWritesEach; ++i) {
                    std::unique_lock<utils::CReadMostlyMutex> write(mutex);
                    ++first;
                    // Yielding while first is one ahead of second invites readers in at the moment
                    // when a leaky lock would show the difference.
                    std::this_thread::yield();
                    ++second;
                }
                --writersLeft;
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    EXPECT_EQ(0, torn.load());
    // Two writers with 2000 rounds each must give 4000; a smaller sum means that increments
    // overlapped. No lock is needed here, as the threads have been joined.
    EXPECT_EQ(long(kWriters) * kWritesEach, first);
    EXPECT_EQ(first, second);
    // Without a single read, the zero in torn would prove nothing.
    EXPECT_GT(reads.load(), 0);
}

}  // namespace
