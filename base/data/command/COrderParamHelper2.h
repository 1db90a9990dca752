#pragma once
// Int32 extension fields of an order parameter, in the document the caller passes: the maximum number of
// running orders (fk_2042), the strategy for orders over that limit (fk_2046) and the sequence number of the
// order parameter.
//
// The sequence number is stored in fk_2042 as well: the documents travel between the client's modules, which
// read it there. So one document holds either the running-order maximum or the sequence number, never both:
// writing one replaces the other, and each parse reads whichever was written last.
//
// Each parse gives 0 when the field is absent or unreadable; each fill answers whether the write succeeded
// (false, document unchanged, when the BSON library fails). Stateless; nothing throws.

#include <cstdint>

#include "bson/bson.h"

namespace qnservice {

class COrderParamHelper2 {
public:
    // The maximum number of running orders in fk_2042, 0 when absent or unreadable; fill writes it (and so
    // replaces a sequence number there).
    static int32_t parseMaxRunningOrderCount(const bson::BSONObj& document);
    // Writes the running-order maximum into fk_2042 (replacing a sequence number there); false, document
    // untouched, when the BSON library fails.
    static bool fillMaxRunningOrderCount(bson::BSONObj& document, int32_t count);

    // The strategy for orders over the running-order limit in fk_2046, 0 when absent or unreadable; fill writes
    // it.
    static int32_t parseOverLimitOrderStrategy(const bson::BSONObj& document);
    // Writes the over-limit order strategy into fk_2046; false, document untouched, when the BSON library fails.
    static bool fillOverLimitOrderStrategy(bson::BSONObj& document, int32_t strategy);

    // Shares fk_2042 with the running-order maximum (see above).
    static int32_t parseOrderParamSeq(const bson::BSONObj& document);
    // Writes the sequence number into fk_2042 (replacing a running-order maximum there); false, document
    // untouched, when the BSON library fails.
    static bool fillOrderParamSeq(bson::BSONObj& document, int32_t seq);
};

}  // namespace qnservice
