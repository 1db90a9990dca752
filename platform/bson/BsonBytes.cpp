/*
 * Admits raw bytes as a document in rising order of cost: size bounds, then the length field and
 * closing zero, then the walk over the elements.
 */
#include "bson/BsonBytes.h"

namespace bson {

std::uint32_t declaredDocumentSize(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

bool documentFromBytes(const void* data, std::size_t size, BSONObj& out)
{
    // Five bytes are the smallest document, a 4-byte length and the closing zero, so the reads of
    // the first four bytes and of the last one below stay in bounds.
    if (data == nullptr || size < 5 || size > static_cast<std::size_t>(kMaxDocumentSize)) {
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const std::uint32_t declared = declaredDocumentSize(bytes);
    if (declared != static_cast<std::uint32_t>(size) || bytes[size - 1] != 0) {
        return false;
    }
    // The length is checked first: valid() walks the elements from the document's own length field.
    const BSONObj view(static_cast<const char*>(data));
    if (!view.valid()) {
        return false;
    }
    out = view.getOwned();
    return true;
}

}  // namespace bson
