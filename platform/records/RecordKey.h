#pragma once
// Composite record keys: parts joined by KEY_SPLITTER, account-scoped keys led by the account's key.
// Numbers, character codes included, are written in decimal (a direction '0' is "48"). Not so the keys a host
// writes into CStockOptionFeeRate::m_mapFeeItems: characters run together, no splitter ("000", "0D").

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tessor/KeySplitter.h"
#include "utils/Hash.h"

namespace qnservice {

// Every record passed to a store has its key built, so the parts are viewed, not copied, and the result is
// sized once.
inline std::string joinKeyParts(std::initializer_list<std::string_view> parts)
{
    std::size_t length = parts.size() > 0 ? (parts.size() - 1) * KEY_SPLITTER.size() : 0;
    for (const std::string_view part : parts) {
        length += part.size();
    }
    std::string key;
    key.reserve(length);
    bool first = true;
    for (const std::string_view part : parts) {
        if (!first) key += KEY_SPLITTER;
        first = false;
        key += part;
    }
    return key;
}

// The hash of joinKeyParts({head, parts...}) continued from the hash of `head` alone, without building the text:
// keys of one account share their head, whose hash a caller can keep.
inline uint64_t continueKeyHash(uint64_t headHash, std::initializer_list<std::string_view> parts)
{
    // The tail is hashed in one pass: short parts hashed one by one cost a call and a byte loop each.
    std::size_t length = 0;
    for (const std::string_view part : parts) {
        length += KEY_SPLITTER.size() + part.size();
    }
    char shortTail[128];
    std::string longTail;
    char* tail = shortTail;
    if (length > sizeof shortTail) {
        longTail.resize(length);
        tail = &longTail[0];
    }
    char* end = tail;
    for (const std::string_view part : parts) {
        end = std::copy(KEY_SPLITTER.begin(), KEY_SPLITTER.end(), end);
        end = std::copy(part.begin(), part.end(), end);
    }
    return utils::crc64(headHash, reinterpret_cast<const unsigned char*>(tail), length);
}

}  // namespace qnservice
