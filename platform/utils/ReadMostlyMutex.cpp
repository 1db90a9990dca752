#include "utils/ReadMostlyMutex.h"

#include <thread>

namespace utils {

namespace {

std::atomic<std::size_t> g_nextSlot{0};

// The counter a thread uses: threads take the counters in turn as they first read. Initial-exec: read straight
// from the thread pointer, without the look-up call that a shared library's thread-locals cost otherwise.
__attribute__((tls_model("initial-exec"))) thread_local std::size_t t_slot = 0;
__attribute__((tls_model("initial-exec"))) thread_local bool t_hasSlot = false;

std::size_t threadSlot()
{
    if (!t_hasSlot) {
        t_slot = g_nextSlot.fetch_add(1, std::memory_order_relaxed);
        t_hasSlot = true;
    }
    return t_slot;
}

}  // namespace

CReadMostlyMutex::Slot& CReadMostlyMutex::mySlot()
{
    return m_slots[threadSlot() % kSlots];
}

bool CReadMostlyMutex::readersGone() const
{
    for (const Slot& slot : m_slots) {
        if (slot.m_nReaders.load(std::memory_order_seq_cst) != 0) {
            return false;
        }
    }
    return true;
}

bool CReadMostlyMutex::try_lock_shared()
{
    Slot& slot = mySlot();
    // Count in first, then look for a writer; the writer announces itself first, then looks for readers. With
    // both in sequential consistency at least one of the two sees the other.
    slot.m_nReaders.fetch_add(1, std::memory_order_seq_cst);
    if (m_bWriter.load(std::memory_order_seq_cst)) {
        slot.m_nReaders.fetch_sub(1, std::memory_order_seq_cst);
        return false;
    }
    return true;
}

void CReadMostlyMutex::lock_shared()
{
    if (try_lock_shared()) {
        return;
    }
    // A writer holds this mutex for its whole hold, and announces itself only while holding it: once a reader
    // has it, no writer is inside and none can start, so the reader counts itself in for sure. Counting in
    // before letting go means a reader that waited gets its turn before the next writer, rather than retrying
    // against a writer that comes back at once.
    std::lock_guard<std::mutex> wait(m_mtxWriter);
    mySlot().m_nReaders.fetch_add(1, std::memory_order_seq_cst);
}

void CReadMostlyMutex::unlock_shared()
{
    mySlot().m_nReaders.fetch_sub(1, std::memory_order_seq_cst);
}

void CReadMostlyMutex::lock()
{
    std::unique_lock<std::mutex> hold(m_mtxWriter);
    m_bWriter.store(true, std::memory_order_seq_cst);
    while (!readersGone()) {
        std::this_thread::yield();
    }
    hold.release();
}

bool CReadMostlyMutex::try_lock()
{
    std::unique_lock<std::mutex> hold(m_mtxWriter, std::try_to_lock);
    if (!hold.owns_lock()) {
        return false;
    }
    m_bWriter.store(true, std::memory_order_seq_cst);
    if (!readersGone()) {
        m_bWriter.store(false, std::memory_order_seq_cst);
        return false;
    }
    hold.release();
    return true;
}

void CReadMostlyMutex::unlock()
{
    m_bWriter.store(false, std::memory_order_seq_cst);
    m_mtxWriter.unlock();
}

}  // namespace utils
