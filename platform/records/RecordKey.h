#pragma once
// Composite record keys: parts joined by KEY_SPLITTER, account-scoped keys led by the account's key.
// Numbers, character codes included, are written in decimal (a direction '0' is "48").

#include <initializer_list>
#include <string>

#include "tessor/KeySplitter.h"

namespace qnservice {

inline std::string joinKeyParts(std::initializer_list<std::string> parts)
{
    std::string key;
    bool first = true;
    for (const std::string& part : parts) {
        if (!first) key += KEY_SPLITTER;
        first = false;
        key += part;
    }
    return key;
}

}  // namespace qnservice
