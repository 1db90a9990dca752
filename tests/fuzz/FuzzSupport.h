#pragma once
// Shared by the fuzz targets: quiet logging and a plain way to stop on a broken property.

#include <cstdio>
#include <cstdlib>

#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace fuzz {

// Refused input is logged at WARN; millions of such lines would only slow the fuzzer down.
inline void silenceLogs()
{
    qnlog::center().setLogEnabled(false);
}

// A property that does not hold is a finding like a crash: report it and abort so libFuzzer keeps the input.
inline void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzz
}  // namespace qnservice
