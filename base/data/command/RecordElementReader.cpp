/*
 * Decodes one list element into a record the caller supplies, holding no state between elements.
 */
#include "RecordElementReader.h"

namespace qnservice {

const CRecordElementReader& getRecordElementReader()
{
    static const CRecordElementReader s_reader;
    return s_reader;
}

void readRecordFromBsonElement(const bson::BSONElement& element, IData* record, bool first,
                               const IData* reference)
{
    if (record == nullptr || element.type() != bson::kObject) return;
    // A reference passed with the first element is dropped here, so callers need not null it.
    record->bsonValueFromObj(element.embeddedObject(), first, first ? nullptr : reference);
}

}  // namespace qnservice
