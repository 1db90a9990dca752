#pragma once
// The keys a log line has named already, for lines said once per key (an account key, an instrument of a store).
// The keys come from the host, so at most a fixed number are kept; past that every key counts as named, and the
// caller is told once that the set is full. Each named key also counts how often it was noted, for lines that say
// how many times a thing happened. Internal to the library's units; not exported.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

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
    // The same; count is the key's count with this note, 0 for a key that is not kept (the set was full).
    ENote note(const std::string& key, uint64_t& count);
    // The key's count, set back to 0; the key stays named. 0 for a key not kept.
    uint64_t takeCount(const std::string& key);
    // The level of a line said once per key: INFO for a key noted first, DEBUG after. When the set is full for the
    // first time, "<owner> <capacity> <what> named already: further ones are named at DEBUG only" is said at INFO.
    int onceLevel(const std::string& key, const char* owner, const char* what);
    std::size_t capacity() const { return m_nCapacity; }

private:
    const std::size_t m_nCapacity;
    std::mutex m_mutex;
    std::unordered_map<std::string, uint64_t> m_keys;
    bool m_bFullSaid = false;
};

}  // namespace qnservice
