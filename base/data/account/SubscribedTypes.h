#pragma once
// Which record types of a store have ever been subscribed, by key and as a whole type, so that a record of a
// type nobody asked for skips the subscription table's lookup and its lock.
//
// Type ids share bits modulo 4096 and bits are only ever set: a clear bit means no subscription of the kind
// was ever made for the type, so the skipped lookup would have found nothing. A subscription sets its bit
// before it is entered in the table; a publication that happens after the subscription sees the bit.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qnservice {

class CSubscribedTypes {
public:
    CSubscribedTypes()
    {
        for (std::atomic<uint64_t>& word : m_words) {
            word.store(0, std::memory_order_relaxed);
        }
    }
    CSubscribedTypes(const CSubscribedTypes&) = delete;
    CSubscribedTypes& operator=(const CSubscribedTypes&) = delete;

    // Marks the type as subscribed, by key or (wholeType) as a whole type; marks are never cleared.
    void add(int typeId, bool wholeType) { word(typeId, wholeType).fetch_or(bit(typeId), std::memory_order_acq_rel); }

    // False when no subscription of the kind was ever added for the type; true may also come from another
    // type id equal modulo 4096.
    bool has(int typeId, bool wholeType) const
    {
        return (word(typeId, wholeType).load(std::memory_order_acquire) & bit(typeId)) != 0;
    }

private:
    static constexpr std::size_t kWords = 64;  // 4096 bits per kind

    static std::size_t index(int typeId) { return static_cast<std::size_t>(static_cast<unsigned>(typeId)) & 4095u; }
    static uint64_t bit(int typeId) { return uint64_t(1) << (index(typeId) & 63u); }
    std::atomic<uint64_t>& word(int typeId, bool wholeType)
    {
        return m_words[(wholeType ? kWords : 0) + index(typeId) / 64];
    }
    const std::atomic<uint64_t>& word(int typeId, bool wholeType) const
    {
        return m_words[(wholeType ? kWords : 0) + index(typeId) / 64];
    }

    std::array<std::atomic<uint64_t>, 2 * kWords> m_words;
};

}  // namespace qnservice
