#pragma once
// BSON glue, the record<->BSON helpers: typed readers of document fields, writers of records into documents
// (appendDataObject), and readers of records, sub-documents and lists out of elements (bsonValueFromElement).
//
// Everything here is stateless and takes no lock. Readers never throw for a missing field or an element of
// another type: they answer false or leave their output as it was. The one exception is the record reader of
// bsonValueFromElement, which lets the BSON library's error 10065 ("invalid parameter: expected an object")
// reach its caller when the element holds no document.
//
// Element type numbers tested: 1 double, 2 string, 3 document, 4 array, 8 boolean, 16 int32, 18 int64; a missing
// field reads as the end marker (0).

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "tessor/IData.h"

namespace qnservice {

class CCodeOrderParam;
class CTransferOfCustodyParam;
class CBondTendersParam;
class COfflineIPOParam;
class CRateTransferParam;

typedef std::vector<boost::shared_ptr<CCodeOrderParam> > CCodeOrderParamPtrVector;

// ---- Field look-up -------------------------------------------------------------------------------------------

// The element of a field. A dotted name looks the part after the first point up inside the sub-document named
// by the part before it, recursively; a part that names no sub-document finds nothing. The element points into
// the document, which must outlive it. A missing field (or a null name) gives the end marker.
bson::BSONElement getBsonFieldDotted(const bson::BSONObj& document, const char* name);
bson::BSONElement getBsonFieldDotted(const bson::BSONObj& document, const std::string& name);

// ---- Typed field readers -------------------------------------------------------------------------------------
// (document, field name, out value): true when the field exists with an accepted type; otherwise false and the
// output keeps its value.

// Accepts double, int32 and int64. A double is truncated toward zero (NaN reads 0, doubles beyond the 32-bit
// range stop at its ends); an int64 keeps its low 32 bits, so 2^32 + 1 reads 1.
bool readBsonField(const bson::BSONObj& document, const char* name, int& out);
bool readBsonField(const bson::BSONObj& document, const std::string& name, int& out);
// Accepts double, int32 and int64. A double is truncated toward zero (NaN reads 0, doubles beyond the 64-bit
// range stop at its ends); an int32 is widened.
bool readBsonField(const bson::BSONObj& document, const char* name, long long& out);
bool readBsonField(const bson::BSONObj& document, const std::string& name, long long& out);
// Accepts double, int32 and int64; integers are converted.
bool readBsonField(const bson::BSONObj& document, const char* name, double& out);
bool readBsonField(const bson::BSONObj& document, const std::string& name, double& out);
// Accepts strings only.
bool readBsonField(const bson::BSONObj& document, const char* name, std::string& out);
bool readBsonField(const bson::BSONObj& document, const std::string& name, std::string& out);
// Accepts arrays: the output becomes the array's elements in order (they point into the document).
bool readBsonField(const bson::BSONObj& document, const char* name, std::vector<bson::BSONElement>& out);
bool readBsonField(const bson::BSONObj& document, const std::string& name, std::vector<bson::BSONElement>& out);

// The same readers on an element already found (the end marker is a missing field): true when its type is
// accepted; otherwise false and the output keeps its value.
bool readBsonElement(const bson::BSONElement& element, int& out);
bool readBsonElement(const bson::BSONElement& element, long long& out);
bool readBsonElement(const bson::BSONElement& element, double& out);
bool readBsonElement(const bson::BSONElement& element, std::string& out);

// ---- Converter objects ---------------------------------------------------------------------------------------
// One stateless converter per value type, made on first use (thread-safe) and kept for the life of the process.
// bsonValueFromElement(element, out, first, previous) turns one element into a value: `first` marks the first
// element of a list, `previous` (may be null) the value read from the element before it.

template <class T>
class CBsonValueReader;

// A sub-document: an embedded document or array becomes an owned copy; any other element leaves out as it was.
template <>
class CBsonValueReader<bson::BSONObj> {
public:
    void bsonValueFromElement(const bson::BSONElement& element, bson::BSONObj& out, bool first,
                              const bson::BSONObj* previous) const;
};

// A 32-bit integer: the element's number as readBsonField reads it; an element of any other type gives 0.
template <>
class CBsonValueReader<int> {
public:
    void bsonValueFromElement(const bson::BSONElement& element, int& out, bool first, const int* previous) const;
};

// A record of the type its document names (TypeManager::parse). The first element of a list, or one without a
// previous record, is read whole (flag true, no base); a later one takes the fields its document leaves out from
// the previous record (flag false, that record as base). A document that cannot be read gives an empty pointer.
// An element holding no document raises the BSON library's error 10065.
template <>
class CBsonValueReader<boost::shared_ptr<IData> > {
public:
    void bsonValueFromElement(const bson::BSONElement& element, boost::shared_ptr<IData>& out, bool first,
                              const boost::shared_ptr<IData>* previous) const;
    // The record as an embedded document under the name (the fields IData::appendElements writes); an empty
    // pointer gives an empty document.
    void appendDataObject(bson::BSONObjBuilder& builder, const std::string& name,
                          const boost::shared_ptr<IData>& record) const;
    // The same as the next element of an array.
    void appendDataObject(bson::BSONArrayBuilder& builder, const boost::shared_ptr<IData>& record) const;
};

// One order parameter: only an embedded document is read, into a new CCodeOrderParam (the first element, or one
// without a previous record, whole; a later one on the previous record as base). Any other element leaves out
// as it was.
template <>
class CBsonValueReader<boost::shared_ptr<CCodeOrderParam> > {
public:
    void bsonValueFromElement(const bson::BSONElement& element, boost::shared_ptr<CCodeOrderParam>& out,
                              bool first, const boost::shared_ptr<CCodeOrderParam>* previous) const;
};

// A list of order parameters from an array (readCodeOrderParamListElements); any other element leaves out as it
// was. `first` and `previous` are not used: the elements of the array chain among themselves.
template <>
class CBsonValueReader<CCodeOrderParamPtrVector> {
public:
    void bsonValueFromElement(const bson::BSONElement& element, CCodeOrderParamPtrVector& out, bool first,
                              const CCodeOrderParamPtrVector* previous) const;
};

// The converter of a value type; the same object on every call and every thread.
template <class T>
const CBsonValueReader<T>& bsonValueReaderInstance();
template <>
const CBsonValueReader<bson::BSONObj>& bsonValueReaderInstance<bson::BSONObj>();
template <>
const CBsonValueReader<int>& bsonValueReaderInstance<int>();
template <>
const CBsonValueReader<boost::shared_ptr<IData> >& bsonValueReaderInstance<boost::shared_ptr<IData> >();
template <>
const CBsonValueReader<boost::shared_ptr<CCodeOrderParam> >&
bsonValueReaderInstance<boost::shared_ptr<CCodeOrderParam> >();
template <>
const CBsonValueReader<CCodeOrderParamPtrVector>& bsonValueReaderInstance<CCodeOrderParamPtrVector>();

// Element readers through the converters.
void bsonValueFromElement(const bson::BSONElement& element, bson::BSONObj& out, bool first = true,
                          const bson::BSONObj* previous = nullptr);
void bsonValueFromElement(const bson::BSONElement& element, int& out, bool first = true,
                          const int* previous = nullptr);
void bsonValueFromElement(const bson::BSONElement& element, boost::shared_ptr<IData>& out, bool first = true,
                          const boost::shared_ptr<IData>* previous = nullptr);
void bsonValueFromElement(const bson::BSONElement& element, boost::shared_ptr<CCodeOrderParam>& out,
                          bool first = true, const boost::shared_ptr<CCodeOrderParam>* previous = nullptr);
void bsonValueFromElement(const bson::BSONElement& element, CCodeOrderParamPtrVector& out, bool first = true,
                          const CCodeOrderParamPtrVector* previous = nullptr);
// A 64-bit integer: int32 and int64 as they are, a double truncated toward zero (NaN 0, beyond the range its
// ends); an element of any other type gives 0.
void bsonValueFromElement(const bson::BSONElement& element, long long& out, bool first = true,
                          const long long* previous = nullptr);

// ---- Writers -------------------------------------------------------------------------------------------------

// The record as an embedded document under the name; an empty pointer gives an empty document.
void appendDataObject(bson::BSONObjBuilder& builder, const std::string& name,
                      const boost::shared_ptr<IData>& record);
// The record as the next element of an array.
void appendDataObject(bson::BSONArrayBuilder& builder, const boost::shared_ptr<IData>& record);
// The same for documents that are persisted: fields marked secret are left out (IData::appendStoredElements).
void appendStoredDataObject(bson::BSONObjBuilder& builder, const std::string& name,
                            const boost::shared_ptr<IData>& record);
void appendStoredDataObject(bson::BSONArrayBuilder& builder, const boost::shared_ptr<IData>& record);

// ---- List and sub-document readers ---------------------------------------------------------------------------

// The order parameters of an array element: the vector is emptied and sized to the number of elements, and
// element i is read into position i, the first whole and each later one on the record at position i - 1 (read
// whole when that position is empty). An element that is no document leaves an empty pointer at its position.
// Anything but an array leaves the vector as it was.
void readCodeOrderParamListElements(const bson::BSONElement& element, CCodeOrderParamPtrVector& out);

// The list field of order parameters: false (out unchanged) when the field is missing; otherwise true, the list
// read as above when the field is an array and out unchanged when it is not.
bool readRecordListFromBsonField(const bson::BSONObj& document, const std::string& name,
                                 CCodeOrderParamPtrVector& out);

// The sub-document "m_param": false when it is missing; otherwise true, out read with the sub-document rule
// (unchanged when the field holds neither a document nor an array).
bool getBsonObjectField(const bson::BSONObj& document, bson::BSONObj& out);

// A new record of class R from the embedded document of a field (a dotted name descends into sub-documents):
// false (out unchanged) when the field is missing; true otherwise, with out replaced by a new R filled whole
// from the document when the field holds one, and out unchanged when it holds anything else.
template <class R>
bool newRecordFromBsonField(bson::BSONObj document, const std::string& name, boost::shared_ptr<R>& out)
{
    const bson::BSONElement element = getBsonFieldDotted(document, name);
    if (element.eoo()) {
        return false;
    }
    if (element.type() == bson::kObject) {
        boost::shared_ptr<R> record(new R());
        out = record;
        record->bsonValueFromObj(element.embeddedObject(), true);
    }
    return true;
}

// The transfer-of-custody parameters of a command's parameter document (field "tocparam"), as above.
bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<CTransferOfCustodyParam>& out);
// The same for the bond tender ("btdparam"), offline IPO ("offIpoParam") and rate transfer ("rtfparam")
// parameters.
bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<CBondTendersParam>& out);
bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<COfflineIPOParam>& out);
bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<CRateTransferParam>& out);

// A text field of a document (the name is taken as it is, not dotted): true when the document holds a field of
// that name; out is assigned only when that field is a string and keeps its value otherwise.
bool getBsonStringField(bson::BSONObj document, const std::string& name, std::string& out);

// ---- Other tests ---------------------------------------------------------------------------------------------

// True only when the field "stockFlag" exists, is a boolean and is true (the last reply of a load).
bool hasStockFlag(const bson::BSONObj& document);

}  // namespace qnservice
