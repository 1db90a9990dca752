#pragma once
// Composite record keys: parts joined by KEY_SPLITTER, account-scoped keys led by the account's key.
// Numbers, character codes included, are written in decimal (a direction '0' is "48").

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "tessor/KeySplitter.h"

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

}  // namespace qnservice
