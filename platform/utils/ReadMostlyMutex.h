#pragma once
// A readers-writer lock for tables that every thread reads per record and that change rarely (the account
// registry, the service locator, an account's identity).
//
// A reader counts itself in one of several counters, each on a cache line of its own, picked by its thread; so
// readers on different threads write no common memory and do not slow each other down, where a plain shared
// mutex has every reader write the same word. A writer excludes further readers, waits until every counter is
// back to zero and holds the lock alone. Writers are expected to be rare: each one scans every counter.
//
// It is also the lock for a table whose writer must get in while readers keep coming: a waiting writer goes
// ahead of every reader that comes after it, and waits only for the holds already begun. boost::shared_mutex
// forgets a waiting writer once the readers drain, so a reader that asks again at once keeps it out until it
// happens to wake in the short gap between two holds; glibc's std::shared_mutex prefers readers whose holds
// overlap. Readers should still not hold this lock around long work: the writer waits for that work to end.
//
// Meets the SharedMutex requirements (lock, try_lock, unlock, lock_shared, try_lock_shared, unlock_shared), so
// std::shared_lock, std::unique_lock, boost::shared_lock and boost::unique_lock take it. Writers go first: as with
// boost::shared_mutex, a thread must not take a read lock it already holds (a writer may be waiting between the
// two), nor the write lock while it holds a read lock.

#include <atomic>
#include <cstddef>
#include <mutex>

namespace utils {

class CReadMostlyMutex {
public:
    CReadMostlyMutex() = default;
    CReadMostlyMutex(const CReadMostlyMutex&) = delete;
    CReadMostlyMutex& operator=(const CReadMostlyMutex&) = delete;

    // Takes a read hold, waiting while a writer holds the lock or waits for it.
    void lock_shared();
    // Takes a read hold when no writer holds the lock or waits for it; false, holding nothing, otherwise.
    bool try_lock_shared();
    // Ends a read hold, on the thread that took it (each thread counts itself in a counter of its own).
    void unlock_shared();

    // Takes the write hold: bars new readers, then waits (yielding, not asleep) for the read holds already begun.
    void lock();
    // Takes the write hold when no writer has it and no read hold is under way; false, holding nothing, otherwise.
    bool try_lock();
    // Ends the write hold and lets waiting readers and writers in.
    void unlock();

private:
    static constexpr std::size_t kSlots = 32;
    struct alignas(64) Slot {
        std::atomic<long> m_nReaders{0};
    };

    Slot& mySlot();
    bool readersGone() const;

    Slot m_slots[kSlots];
    alignas(64) std::atomic<bool> m_bWriter{false};
    // Held by the writer for its whole hold; readers that found a writer wait for it here.
    std::mutex m_mtxWriter;
};

}  // namespace utils
