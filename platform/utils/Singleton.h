#pragma once
// Process-wide singletons.
//
// CSingletonT<T>: created on the first instance() call (thread-safe; concurrent first calls get the same object)
// and kept until release(). The object is never destroyed at exit, so late users during shutdown stay safe.
// T needs a default constructor reachable from CSingletonT<T> (public, or private with
// `friend class utils::CSingletonT<T>;`). T may derive from CSingletonT<T> to offer T::instance() itself.
//
// CManualSingletonT<T>: the host creates the object and hands it over with initInstance(); instance() only
// reads the stored pointer (empty until then); release() deletes it.
//
// release() of either must not race with users of the instance: the host calls it once, at shutdown.

#include <atomic>
#include <mutex>

namespace utils {

template <typename T>
class CSingletonT {
public:
    // The one instance, created by the first call (concurrent first calls get the same object); never nullptr.
    static T* instance()
    {
        T* existing = s_pInstance.load(std::memory_order_acquire);
        if (existing != nullptr) {
            return existing;
        }
        std::lock_guard<std::mutex> lock(s_mutex);
        existing = s_pInstance.load(std::memory_order_relaxed);
        if (existing == nullptr) {
            existing = new T();
            s_pInstance.store(existing, std::memory_order_release);
        }
        return existing;
    }

    // Destroys the instance; the next instance() creates a new one.
    static void release()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        delete s_pInstance.exchange(nullptr, std::memory_order_acq_rel);
    }

    inline static std::atomic<T*> s_pInstance{nullptr};

protected:
    CSingletonT() = default;
    ~CSingletonT() = default;

private:
    inline static std::mutex s_mutex;
};

template <typename T>
class CManualSingletonT {
public:
    // The stored instance, or nullptr before initInstance.
    static T* instance() { return s_pInstance.load(std::memory_order_acquire); }

    // Stores `p` only when nothing is stored yet, and then owns it. Otherwise the first instance stays, `p` is
    // left to the caller, and the result is false.
    static bool initInstance(T* p)
    {
        if (p == nullptr) {
            return false;
        }
        T* expected = nullptr;
        return s_pInstance.compare_exchange_strong(expected, p, std::memory_order_acq_rel);
    }

    // Deletes the stored instance (through T's destructor) and empties the pointer; nothing stored: nothing done.
    static void release() { delete s_pInstance.exchange(nullptr, std::memory_order_acq_rel); }

    inline static std::atomic<T*> s_pInstance{nullptr};

protected:
    CManualSingletonT() = default;
    ~CManualSingletonT() = default;
};

}  // namespace utils
