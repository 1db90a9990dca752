#include "helper/LogOnceKeys.h"

namespace qnservice {

CLogOnceKeys::ENote CLogOnceKeys::note(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_keys.count(key) != 0) {
        return NOTE_KNOWN;
    }
    if (m_keys.size() < m_nCapacity) {
        m_keys.insert(key);
        return NOTE_FIRST;
    }
    if (!m_bFullSaid) {
        m_bFullSaid = true;
        return NOTE_FULL_FIRST;
    }
    return NOTE_FULL;
}

}  // namespace qnservice
