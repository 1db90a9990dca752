#pragma once
// Composite record keys: parts joined by KEY_SPLITTER, account-scoped keys led by the account's key.
// Numbers, character codes included, are written in decimal (a direction '0' is "48").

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
    uint64_t hash = headHash;
    for (const std::string_view part : parts) {
        hash = utils::crc64(hash, reinterpret_cast<const unsigned char*>(KEY_SPLITTER.data()), KEY_SPLITTER.size());
        hash = utils::crc64(hash, reinterpret_cast<const unsigned char*>(part.data()), part.size());
    }
    return hash;
}

}  // namespace qnservice
