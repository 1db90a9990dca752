#pragma once
// Documents nested far deeper than anything the library writes, as a hostile server or file would send them.

#include <cstdint>
#include <string>

#include "bson/bson.h"

namespace qnservice {
namespace test {

// { "a" : { "a" : ... { } } } of `levels` levels (the document itself is level 1, the innermost one is empty).
// Written byte by byte: building it with builders would copy the inner document once per level.
inline bson::BSONObj nestedDocument(int levels)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(levels) * 8);
    const auto appendSize = [&bytes](std::uint32_t size) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes += static_cast<char>((size >> shift) & 0xff);
        }
    };
    // Every level around the innermost one adds its size, a type byte, the name "a" and its closing zero.
    for (int level = 1; level < levels; ++level) {
        appendSize(static_cast<std::uint32_t>(5 + 8 * (levels - level)));
        bytes += '\x03';
        bytes += 'a';
        bytes += '\0';
    }
    appendSize(5);
    bytes += '\0';
    bytes.append(static_cast<std::size_t>(levels > 1 ? levels - 1 : 0), '\0');
    return bson::BSONObj(bytes.data()).getOwned();
}

// A server's error document whose "detail" holds a document of `levels` levels.
inline bson::BSONObj deepErrorDocument(int levels)
{
    return BSON("code" << 500 << "message" << "deep" << "detail" << nestedDocument(levels));
}

}  // namespace test
}  // namespace qnservice
