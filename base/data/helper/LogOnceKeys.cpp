/*
 * Counts notes per key under one mutex and picks the level of lines meant to be said once.
 * onceLevel builds on note, which has released the lock before anything is logged. Once the
 * capacity is reached new keys are refused, while known ones go on counting.
 */
#include "helper/LogOnceKeys.h"

#include "utils/QNLog.h"

namespace qnservice {

CLogOnceKeys::ENote CLogOnceKeys::note(const std::string& key)
{
    uint64_t count = 0;
    return note(key, count);
}

CLogOnceKeys::ENote CLogOnceKeys::note(const std::string& key, uint64_t& count)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_keys.find(key);
    if (found != m_keys.end()) {
        // The count stops at its maximum instead of wrapping to 0.
        if (found->second != UINT64_MAX) {
            ++found->second;
        }
        count = found->second;
        return NOTE_KNOWN;
    }
    if (m_keys.size() < m_nCapacity) {
        m_keys.emplace(key, 1);
        count = 1;
        return NOTE_FIRST;
    }
    count = 0;
    if (!m_bFullSaid) {
        m_bFullSaid = true;
        return NOTE_FULL_FIRST;
    }
    return NOTE_FULL;
}

uint64_t CLogOnceKeys::takeCount(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_keys.find(key);
    if (found == m_keys.end()) {
        return 0;
    }
    const uint64_t count = found->second;
    // The entry stays, so the next note returns NOTE_KNOWN with a count of 1.
    found->second = 0;
    return count;
}

int CLogOnceKeys::onceLevel(const std::string& key, const char* owner, const char* what)
{
    const ENote noted = note(key);
    if (noted == NOTE_FULL_FIRST) {
        QN_LOG_FMT(QN_LOG_INFO, "{0} {1} {2} named already: further ones are named at DEBUG only", owner,
                   m_nCapacity, what);
    }
    return noted == NOTE_FIRST ? QN_LOG_INFO : QN_LOG_DEBUG;
}

}  // namespace qnservice
