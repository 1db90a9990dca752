// Raw bytes as a command's or a leg's parameter document: reading the hedge fields never crashes, and the group
// maps written back read as they were written; the parameters written back are found again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "bson/bson.h"
#include "command/CondHedgeHelper.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj document;
    if (!fuzz::documentFromBytes(data, size, document)) {
        return 0;
    }
    CCondHedgeParam param;
    // The results of these reads are ignored, since the document need not hold any hedge field;
    // whatever was read, defaults included, is what gets written back below.
    CCondHedgeHelper::getCondHedgeParam(document, param);
    cond_hedge::ECMHedgeStatus status = cond_hedge::CM_HEDGE_STATUS_NONE;
    CCondHedgeHelper::getCondHedgeStatus(document, status);
    std::map<int, std::string> keys;
    std::map<int, int> numbers;
    CCondHedgeHelper::getGroupActiveKeys(document, keys);
    CCondHedgeHelper::getGroupNumPerRound(document, numbers);
    int groupId = 0;
    int groupCount = 0;
    CCondHedgeHelper::getGroupIdAndCount(document, groupId, groupCount);

    bson::BSONObj written = document;
    // The maps may be empty here, and an empty map must be accepted and found again just like a
    // filled one.
    fuzz::require(CCondHedgeHelper::setGroupActiveKeys(written, keys), "a valid document takes the active keys");
    fuzz::require(CCondHedgeHelper::setGroupNumPerRound(written, numbers), "a valid document takes the rounds");
    // Fresh maps, so entries left from the first read cannot make the comparison succeed.
    std::map<int, std::string> keysBack;
    std::map<int, int> numbersBack;
    // Read only after both maps were written, so a second write that damaged the first field would
    // show here.
    fuzz::require(CCondHedgeHelper::getGroupActiveKeys(written, keysBack) && keysBack == keys,
                  "the active keys read back");
    fuzz::require(CCondHedgeHelper::getGroupNumPerRound(written, numbersBack) && numbersBack == numbers,
                  "the rounds read back");
    fuzz::require(CCondHedgeHelper::setCondHedgeParam(written, param), "a valid document takes the parameters");
    CCondHedgeParam paramBack;
    // Checks only that the parameters are found; unlike the maps, their values are not compared.
    fuzz::require(CCondHedgeHelper::getCondHedgeParam(written, paramBack), "the parameters are found again");
    return 0;
}
