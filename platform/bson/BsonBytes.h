#pragma once
// BSON documents out of raw bytes that came from outside (files, compressed replies, network frames).

#include <cstddef>
#include <cstdint>

#include "bson/bson.h"

namespace bson {

// The length field that opens a document: the little-endian 32-bit number of its first 4 bytes.
std::uint32_t declaredDocumentSize(const unsigned char* firstFourBytes);

// True when `data` holds exactly one well-formed document of `size` bytes (its own length field equal to `size`, the
// closing zero, every element in bounds, at most kMaxDocumentSize); `out` becomes an owned copy. False otherwise,
// `out` unchanged. A null `data` is false. Nesting depth is not tested here: a well-formed document of any depth is
// true; test it with documentDepthWithin (bson/BsonText.h) before walking it. The bytes of a BSONObj are objdata()
// and objsize().
bool documentFromBytes(const void* data, std::size_t size, BSONObj& out);

}  // namespace bson
