#pragma once
// The keys a log line has named already, for lines said once per key (an account key, an instrument of a store).
// The keys come from the host, so at most a fixed number are kept; past that every key counts as named, and the
// caller is told once that the set is full. Internal to the library's units; not exported.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_set>

namespace qnservice {

class CLogOnceKeys {
public:
    enum ENote {
        NOTE_FIRST,       // the key is new: say the line
        NOTE_KNOWN,       // said already
        NOTE_FULL_FIRST,  // the set was full for the first time: say that further keys are not named
        NOTE_FULL,        // full since an earlier call
    };

    explicit CLogOnceKeys(std::size_t capacity) : m_nCapacity(capacity) {}
    CLogOnceKeys(const CLogOnceKeys&) = delete;
    CLogOnceKeys& operator=(const CLogOnceKeys&) = delete;

    // Any thread.
    ENote note(const std::string& key);
    std::size_t capacity() const { return m_nCapacity; }

private:
    const std::size_t m_nCapacity;
    std::mutex m_mutex;
    std::unordered_set<std::string> m_keys;
    bool m_bFullSaid = false;
};

}  // namespace qnservice
