#pragma once
// Reading one record out of a list element, in place.

#include "bson/bson.h"
#include "tessor/IData.h"

namespace qnservice {

// Stateless; the list readers fetch it before each element.
class CRecordElementReader {
};

// The one shared reader, made on the first call (thread-safe) and kept for the life of the process.
const CRecordElementReader& getRecordElementReader();

// An embedded document fills `record` through IData::bsonValueFromObj (the first element of a list as a whole
// record; a later one on top of `reference`); any other element, or a null record, leaves it unchanged.
void readRecordFromBsonElement(const bson::BSONElement& element, IData* record, bool first,
                               const IData* reference);

}  // namespace qnservice
