// Raw bytes as a command's parameter document: reading extension fields never crashes, and a field written
// reads back with its value while every other element is kept.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "bson/bson.h"
#include "command/OtherParamFields.h"
#include "records/CommandConditionRecords.h"

using namespace qnservice;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj document;
    // Bytes that form no document end the run here, so the checks below can demand that every
    // write succeeds.
    if (!fuzz::documentFromBytes(data, size, document)) {
        return 0;
    }
    int number = 0;
    long long wide = 0;
    std::string text;
    CCommandConditionParam condition;
    // Each key is read as four different types, so whatever type an element has, some of the reads
    // ask for another one. The list includes both fields written below, a dotted name and an empty
    // one.
    const char* const keys[] = {"fk_2003", "trade_target", "cmdCondParam", "a.b", "a", ""};
    for (const char* key : keys) {
        parserBsonParam(document, key, number);
        parserBsonParam(document, key, wide);
        parserBsonParam(document, key, text);
        parserBsonParam(document, key, condition);
    }

    // Counted without "fk_2003", because the input may already hold that field and the write may
    // then replace it instead of adding one.
    const int others = fuzz::countOtherElements(document, "fk_2003");
    bson::BSONObj written = document;
    fuzz::require(fillOtherParam(written, "fk_2003", 17), "a valid document takes an int field");
    int back = 0;
    fuzz::require(parserBsonParam(written, "fk_2003", back) && back == 17, "the int field reads back");
    fuzz::require(fuzz::countOtherElements(written, "fk_2003") == others, "every other element is kept");
    // Overwrites the int 17 with a text in the same field, so the change of type has to take
    // effect as well.
    fuzz::require(fillOtherParam(written, "fk_2003", std::string("t")), "a valid document takes a text field");
    std::string backText;
    fuzz::require(parserBsonParam(written, "fk_2003", backText) && backText == "t", "the text field reads back");
    // The condition holds whatever the reads above left in it, so the record written can carry
    // values from the input and not just defaults.
    fuzz::require(fillOtherParam(written, "cmdCondParam", condition), "a valid document takes a record field");
    CCommandConditionParam backCondition;
    fuzz::require(parserBsonParam(written, "cmdCondParam", backCondition) && backCondition.isEqual(condition),
                  "the record field reads back");
    return 0;
}
