/*
 * Hands out a string literal, so callers must not free it.
 */
#include "VarnelVersion.h"

namespace qnservice {
const char* varnelVersion()
{
    return "0.1.0";
}
}  // namespace qnservice
