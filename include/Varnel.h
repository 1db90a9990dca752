#pragma once
// Umbrella header for hosts: every exported header of the library and the platform headers a host needs.

#include "bson/bson.h"
#include "market/InstrumentHelper.h"
#include "records/Records.h"
#include "tessor/IData.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"

namespace qnservice {
const char* varnelVersion();
}
