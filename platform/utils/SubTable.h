#pragma once
// Keyed subscription table: subscribers register a callback under a key, publishers hand a value to every
// callback of a key.
//
// Callbacks run on the publisher's thread with no lock of the table held, so a callback may subscribe, publish
// or release handles (its own included). A publication walks a copy of the key's list; an entry released before
// its turn is skipped.
//
// Releasing a subscription from a thread that is not itself inside a callback also waits until calls of it
// already under way on other threads have returned, so once the release returns the callback never runs again.
// A release from inside a callback cannot wait (two callbacks releasing each other would deadlock); it only
// stops every call that has not begun yet. A handle must therefore not be released while holding a lock that
// its own callback takes.

#include <atomic>
#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <boost/function.hpp>
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/weak_ptr.hpp>

namespace utils {

namespace detail {
// Depth of subscription callbacks on the calling thread, across every table.
inline int& subTableCallbackDepth()
{
    static thread_local int depth = 0;
    return depth;
}
}  // namespace detail

template <class K, class V>
class SubTable {
public:
    typedef boost::function<void(const V&)> Callback;

    // One subscription.
    class RequestInfo {
    public:
        RequestInfo(const K& key, const Callback& callback) : m_key(key), m_callback(callback) {}
        RequestInfo(const RequestInfo&) = delete;
        RequestInfo& operator=(const RequestInfo&) = delete;

        // The key the subscription was made under.
        const K& key() const { return m_key; }
        // The callback as given to subscribe; an empty one is never called.
        const Callback& callback() const { return m_callback; }
        // False once the subscription was released (unsubscribe, or the end of its handle).
        bool isActive() const { return m_bActive.load(std::memory_order_seq_cst); }

    private:
        friend class SubTable;

        // Marks the subscription inactive and, when the caller is outside every callback, waits for calls
        // running on other threads.
        void deactivate()
        {
            m_bActive.store(false, std::memory_order_seq_cst);
            if (detail::subTableCallbackDepth() != 0) {
                return;
            }
            boost::unique_lock<boost::mutex> guard(m_mtxState);
            ++m_nWaiters;
            while (m_nInFlight.load(std::memory_order_seq_cst) > 0) {
                m_cvIdle.wait(guard);
            }
            --m_nWaiters;
        }

        // Counts a call in when the subscription is still active. Counting in before looking at the flag, as
        // deactivate clears the flag before it looks at the count, lets no call start unseen by a release;
        // atomics keep the lock of the subscription off the publication path.
        bool enter()
        {
            m_nInFlight.fetch_add(1, std::memory_order_seq_cst);
            if (!m_bActive.load(std::memory_order_seq_cst)) {
                leave();
                return false;
            }
            return true;
        }

        void leave()
        {
            if (m_nInFlight.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
                m_nWaiters.load(std::memory_order_seq_cst) > 0) {
                // A release waits for this call: wake it under its lock, so the wake-up cannot fall between its
                // look at the count and its wait.
                boost::lock_guard<boost::mutex> guard(m_mtxState);
                m_cvIdle.notify_all();
            }
        }

        const K m_key;
        const Callback m_callback;
        mutable boost::mutex m_mtxState;
        boost::condition_variable m_cvIdle;
        std::atomic<bool> m_bActive{true};
        std::atomic<int> m_nInFlight{0};
        std::atomic<int> m_nWaiters{0};  // changed under m_mtxState
    };
    typedef boost::shared_ptr<RequestInfo> RequestInfoPtr;

    // The subscriber's handle: the subscription lasts while the handle lives.
    class SubRequest {
    public:
        SubRequest(const boost::weak_ptr<SubTable>& table, const RequestInfoPtr& info) : m_table(table), m_info(info)
        {
        }
        SubRequest(const SubRequest&) = delete;
        SubRequest& operator=(const SubRequest&) = delete;
        ~SubRequest()
        {
            if (!m_info) {
                return;
            }
            const boost::shared_ptr<SubTable> table = m_table.lock();
            if (table) {
                table->unsubscribe(m_info->key(), m_info);
            }
        }

        // The subscription this handle releases; an empty pointer when it was built with none.
        const RequestInfoPtr& getRequestInfo() const { return m_info; }

    private:
        boost::weak_ptr<SubTable> m_table;
        RequestInfoPtr m_info;
    };
    typedef boost::shared_ptr<SubRequest> SubRequestPtr;

    SubTable() = default;
    SubTable(const SubTable&) = delete;
    SubTable& operator=(const SubTable&) = delete;

    // Adds a callback under the key and returns its entry, which lasts until unsubscribe. For a release with a
    // handle's end, wrap the entry in a SubRequest: the table must then be owned by a boost::shared_ptr.
    RequestInfoPtr subscribe(const K& key, const Callback& callback)
    {
        const RequestInfoPtr info = boost::make_shared<RequestInfo>(key, callback);
        boost::lock_guard<boost::recursive_mutex> guard(m_mtx);
        m_mapRequests[key].push_back(info);
        return info;
    }

    // Removes the entry from the key's list and stops its calls that have not begun; outside a callback it also
    // waits for the calls already running on other threads. An empty entry: nothing done.
    void unsubscribe(const K& key, const RequestInfoPtr& info)
    {
        if (!info) {
            return;
        }
        {
            boost::lock_guard<boost::recursive_mutex> guard(m_mtx);
            typename RequestMap::iterator it = m_mapRequests.find(key);
            if (it != m_mapRequests.end()) {
                std::vector<RequestInfoPtr>& requests = it->second;
                for (typename std::vector<RequestInfoPtr>::iterator r = requests.begin(); r != requests.end();) {
                    if (*r == info) {
                        r = requests.erase(r);
                    } else {
                        ++r;
                    }
                }
                if (requests.empty()) {
                    m_mapRequests.erase(it);
                }
            }
        }
        // Also when the key is gone (after clear): a publication may still hold the entry in its copy.
        info->deactivate();
    }

    // Calls every active callback of the key with the value, in subscription order, on this thread; nothing for a
    // key without subscriptions. An exception of a callback leaves publish: the later callbacks are not called.
    void publish(const K& key, const V& value) const
    {
        // Most keys have a few subscribers: their copy stays on the stack.
        boost::container::small_vector<RequestInfoPtr, 4> requests;
        {
            boost::lock_guard<boost::recursive_mutex> guard(m_mtx);
            typename RequestMap::const_iterator it = m_mapRequests.find(key);
            if (it == m_mapRequests.end()) {
                return;
            }
            requests.assign(it->second.begin(), it->second.end());
        }
        for (const RequestInfoPtr& info : requests) {
            if (!info || info->callback().empty() || !info->enter()) {
                continue;
            }
            CallGuard call(*info);
            info->callback()(value);
        }
    }

    // Drops every subscription list; handles already given out stay valid and their release finds nothing.
    void clear()
    {
        boost::lock_guard<boost::recursive_mutex> guard(m_mtx);
        m_mapRequests.clear();
    }

    // Number of live subscriptions under a key.
    std::size_t count(const K& key) const
    {
        boost::lock_guard<boost::recursive_mutex> guard(m_mtx);
        typename RequestMap::const_iterator it = m_mapRequests.find(key);
        return it == m_mapRequests.end() ? 0 : it->second.size();
    }

    // Number of keys with at least one subscription.
    std::size_t size() const
    {
        boost::lock_guard<boost::recursive_mutex> guard(m_mtx);
        return m_mapRequests.size();
    }

private:
    typedef std::map<K, std::vector<RequestInfoPtr> > RequestMap;

    // Keeps the in-flight count and the thread's callback depth right, also when a callback throws.
    class CallGuard {
    public:
        explicit CallGuard(RequestInfo& info) : m_info(info) { ++detail::subTableCallbackDepth(); }
        ~CallGuard()
        {
            --detail::subTableCallbackDepth();
            m_info.leave();
        }
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;

    private:
        RequestInfo& m_info;
    };

    mutable boost::recursive_mutex m_mtx;
    RequestMap m_mapRequests;
};

}  // namespace utils
