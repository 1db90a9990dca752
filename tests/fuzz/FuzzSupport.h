#pragma once
// Shared by the fuzz targets: quiet logging and a plain way to stop on a broken property.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <log4cxx/appenderskeleton.h>
#include <log4cxx/level.h>
#include <log4cxx/logger.h>

#include "bson/bson.h"

#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace fuzz {

// Refused input is logged at WARN; millions of such lines would only slow the fuzzer down.
inline void silenceLogs()
{
    qnlog::center().setLogEnabled(false);
}

// Takes every line and drops it.
class CDroppingAppender : public log4cxx::AppenderSkeleton {
public:
    void close() override {}
    bool requiresLayout() const override { return false; }

protected:
    void append(const log4cxx::spi::LoggingEventPtr&, log4cxx::helpers::Pool&) override {}
};

// Every statement down to DEBUG makes its text, as under a host that logs everything, and the texts go nowhere;
// setLogEnabled switches between this and silence.
inline void logEverythingToNowhere()
{
    g_QNStdLogger->addAppender(std::make_shared<CDroppingAppender>());
    g_QNStdLogger->setAdditivity(false);
    g_QNStdLogger->setLevel(log4cxx::Level::getDebug());
    qnlog::center().setLogEnabled(true);
}

// A property that does not hold is a finding like a crash: report it and abort so libFuzzer keeps the input.
inline void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

// The input as one BSON document: false unless its length prefix covers the bytes exactly and the document is
// valid, so targets exercise the readers and not the driver's own length checks.
inline bool documentFromBytes(const uint8_t* data, size_t size, bson::BSONObj& document)
{
    if (size < 5) {
        return false;
    }
    int32_t declared = 0;
    std::memcpy(&declared, data, sizeof(declared));
    if (declared < 5 || static_cast<size_t>(declared) != size) {
        return false;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    document = bson::BSONObj(bytes.data()).getOwned();
    return document.valid();
}

// How many elements of the document are not named `key`: what a rewrite of that one field must keep.
inline int countOtherElements(const bson::BSONObj& document, const char* key)
{
    int n = 0;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        n += std::strcmp(it.next().fieldName(), key) != 0 ? 1 : 0;
    }
    return n;
}

}  // namespace fuzz
}  // namespace qnservice
