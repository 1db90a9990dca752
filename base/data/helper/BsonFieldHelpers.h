#pragma once
// BSON field helpers of the data helper services: the readers of extra order parameters, the reader of a task's
// "m_param" sub-document into a record, the JSON text of a record, the element loops that turn arrays into
// vectors and maps, and the one routine that rebuilds a document with a field set.
//
// Stateless; nothing here takes a lock. Unless a function says otherwise, errors of the BSON library pass to
// the caller.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "record/BsonGlue.h"
#include "record/TradeEnums.h"

namespace qnservice {

class CCodeOrderParam;
class COptionCombExerciseParam;
class COptionCombStrategyParam;
class CSpreadLimitExtraParam;
class IData;

// ---- Rebuilding a document with one field set ----------------------------------------------------------------

// Rebuilds `document`: every element not named `key` is copied in order, then `append(builder)` adds the key's
// new element last. The caller's document is replaced only once the new one is complete, so a failure leaves it
// as it was. Throws std::invalid_argument for a malformed document or a key holding a NUL; errors of the BSON
// library and of `append` pass through.
template <class Append>
void rebuildBsonWithField(bson::BSONObj& document, const std::string& key, Append append)
{
    if (key.find('\0') != std::string::npos) {
        throw std::invalid_argument("field name holds a NUL");
    }
    // Length fields of a malformed document could lead the copy astray.
    if (!document.isValid() || !document.valid()) {
        throw std::invalid_argument("malformed document");
    }
    bson::BSONObjBuilder builder;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        const bson::BSONElement element = it.next();
        if (key != element.fieldName()) {
            builder.append(element);
        }
    }
    append(builder);
    bson::BSONObj rebuilt = builder.obj();
    document = rebuilt;
}

// The document with `key` set to a string (respectively double) element, placed last; every earlier element of
// that name is dropped and the others keep their order. False, the document unchanged, when the rebuild fails.
// An empty key is not refused.
bool setBsonStringField(bson::BSONObj& document, const std::string& key, const std::string& value);
// The document with `key` set to a double element, placed last, earlier elements of that name dropped; false, the
// document unchanged, when the rebuild fails.
bool setBsonDoubleField(bson::BSONObj& document, const std::string& key, double value);

// ---- Extra order parameters ----------------------------------------------------------------------------------

// The field name of an extra type: its value in decimal.
std::string extraParamKey(EKpExtraOrderParamType type);

// The record of the extra type the class stands for (16, 32, 64) out of an order parameter's extra-parameter
// document: false (out untouched) when the type is absent; true otherwise, out replaced by a new record when the
// field holds a document and untouched when it holds anything else. Any failure is logged at DEBUG and gives
// false.
bool parserExtraParam(const bson::BSONObj& params, boost::shared_ptr<CSpreadLimitExtraParam>& out);
bool parserExtraParam(const bson::BSONObj& params, boost::shared_ptr<COptionCombExerciseParam>& out);
bool parserExtraParam(const bson::BSONObj& params, boost::shared_ptr<COptionCombStrategyParam>& out);

// ---- Record readers ------------------------------------------------------------------------------------------

// The sub-document "m_param" read into the caller's record (a CCodeOrderParamList or a CCodeOrderParam) with
// IData::bsonValueFromObj (whole); false when the field is missing, true otherwise (also when it holds no
// document, and then nothing is read).
bool readRecordFromBsonField(bson::BSONObj document, IData& record);

// ---- JSON text -----------------------------------------------------------------------------------------------

// The record's fields as JSON text in the BSON library's strict form (an empty record pointer gives "{}"). The
// record's own "_typeId" is left out; sub-records keep theirs, so that those held as plain records read back.
// DBL_MAX reads back as DBL_MAX, and GBK texts come out as UTF-8. A value JSON cannot hold (NaN, infinity)
// raises the BSON library's error. Other doubles have the BSON library's 16 significant digits: one that needs 17
// (0.1 + 0.2) reads back as its 16-digit neighbour, and the record is then not isEqual to the first; BSON bytes
// read back exactly.
std::string recordToJsonText(const boost::shared_ptr<IData>& record);

// ---- Array element loops -------------------------------------------------------------------------------------
// Each does nothing unless the element is an array.

// The array's sub-documents in order: out is emptied and sized to the number of elements; an object or array
// element gives an owned copy of its document, any other element an empty document.
void readBsonObjectListElements(const bson::BSONElement& element, std::vector<bson::BSONObj>& out);

// The sub-documents of the array `content` of `value`, read as readBsonObjectListElements does (out untouched
// when `content` is no array): true when `content` exists, false (out untouched) otherwise.
bool getBsonObjectListField(bson::BSONObj value, std::vector<bson::BSONObj>& out);

// The records of a "data" array: out is emptied and filled in order. Each is made by TypeManager::parse: the
// first whole, each later one on the record made before it as base (whole when that record is empty). An element
// that holds no document is skipped; a document that names no known record gives an empty pointer at its place.
void readDataRecordListElements(const bson::BSONElement& element, std::vector<boost::shared_ptr<IData> >& out);

// Pairs of (code, volume) out of an array whose elements alternate key and value. A key element is taken only
// when it is a string (else the key before it stays; "" before any); a value element reads as a 64-bit integer
// (0 for a type that is no number). A key already in the map keeps its first value.
void readHedgeFuturesListElements(const bson::BSONElement& element, std::map<std::string, long long>& out);

}  // namespace qnservice
