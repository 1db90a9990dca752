// Configuration documents: never a crash, and a document that is refused leaves the store as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>

#include "FuzzSupport.h"
#include "config/ConfigCollector.h"

using namespace qnservice;

namespace {

// Mixes lists, plain values and per-key maps, some with "*". The names and keys have to match
// those probe() asks for, or it would compare little more than defaults.
const char* const kBaseline = R"({
  "groups": {
    "kdmid": [10001, 10002],
    "useNewBondRules": ["SH", "SZ"],
    "ctp": ["*"]
  },
  "settings": {
    "useRegistRules": true,
    "getTechStockDate": 20190722,
    "getMarginCalcMethod": { "60071": 1, "*": 0 },
    "getPrefixRefPts": { "10001": "QN" },
    "getSubFee": { "IF": 1.5 },
    "preOrderEndTime": 91500
  }
})";

// What the baseline answers, read through the generic getters.
auto probe(const ConfigCollector& config)
{
    // Asks for listed keys and for unlisted ones such as 10003, so both lost and added entries
    // show. The numeric defaults are -1, which the baseline never stores, so a lost 0 is still
    // noticed.
    return std::make_tuple(config.isSomePt("kdmid", 10001), config.isSomePt("kdmid", 10003),
                           config.isInGroup("useNewBondRules", "SH/600000"), config.isInGroup("ctp", "x"),
                           config.getBool("useRegistRules", "*", false), config.getInt("getTechStockDate", "*", -1),
                           config.getInt("getMarginCalcMethod", "60071", -1),
                           config.getInt("getMarginCalcMethod", "10001", -1),
                           config.getText("getPrefixRefPts", "10001", "-"), config.getDouble("getSubFee", "IF", -1.0),
                           config.getInt("preOrderEndTime", "*", -1), config.hasGroup("kdmid"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ConfigCollector config;
    // Loaded again for each input, because the store is static and an accepted document from an
    // earlier input may have changed it.
    fuzz::require(config.loadFromJson(kBaseline), "the baseline loads");
    // Taken once, right after the first baseline load. Later inputs compare with this first
    // answer, so a reload that failed to restore the probed values would show as well.
    static const auto baseline = probe(config);
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!config.loadFromJson(text)) {
        // Comparing the answers catches a document that was applied in part before it was refused.
        fuzz::require(probe(config) == baseline, "a refused document leaves the store unchanged");
        return 0;
    }
    // An accepted document answers every getter without failing.
    (void)probe(config);
    (void)config.lastLoadProblems();
    return 0;
}
