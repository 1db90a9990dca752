#include "record/BsonGlue.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "records/CommandRecords.h"
#include "tessor/TypeManager.h"

namespace qnservice {

namespace {

// A double truncated toward zero into an integer type: NaN gives 0, values beyond the type's range its ends.
template <class T>
T truncatedDouble(double d)
{
    if (std::isnan(d)) {
        return 0;
    }
    // Compared as doubles: the 64-bit maximum rounds up to 2^63, so ">=" keeps the cast below in range.
    if (d >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
    }
    if (d <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
    }
    return static_cast<T>(d);
}

// The number of a numeric element as a 32-bit integer; false for any other element type.
bool elementToInt32(const bson::BSONElement& element, int& value)
{
    switch (element.type()) {
    case bson::kNumberInt:
        value = element.Int();
        return true;
    case bson::kNumberLong:
        // The counter sends some 32-bit fields as int64; only the low half is meaningful.
        value = static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(element.Long())));
        return true;
    case bson::kNumberDouble:
        value = truncatedDouble<int>(element.Double());
        return true;
    default:
        return false;
    }
}

bool elementToInt64(const bson::BSONElement& element, long long& value)
{
    switch (element.type()) {
    case bson::kNumberInt:
        value = element.Int();
        return true;
    case bson::kNumberLong:
        value = element.Long();
        return true;
    case bson::kNumberDouble:
        value = truncatedDouble<long long>(element.Double());
        return true;
    default:
        return false;
    }
}

bool elementToDouble(const bson::BSONElement& element, double& value)
{
    switch (element.type()) {
    case bson::kNumberDouble:
        value = element.Double();
        return true;
    case bson::kNumberInt:
        value = static_cast<double>(element.Int());
        return true;
    case bson::kNumberLong:
        value = static_cast<double>(element.Long());
        return true;
    default:
        return false;
    }
}

}  // namespace

// ---- Field look-up -------------------------------------------------------------------------------------------

bson::BSONElement getBsonFieldDotted(const bson::BSONObj& document, const std::string& name)
{
    const std::string::size_type point = name.find('.');
    if (point == std::string::npos) {
        return document.getField(name);
    }
    const bson::BSONElement head = document.getField(name.substr(0, point));
    if (head.type() != bson::kObject) {
        return bson::BSONElement();
    }
    return getBsonFieldDotted(head.embeddedObject(), name.substr(point + 1));
}

bson::BSONElement getBsonFieldDotted(const bson::BSONObj& document, const char* name)
{
    if (name == nullptr) {
        return bson::BSONElement();
    }
    return getBsonFieldDotted(document, std::string(name));
}

// ---- Typed field readers -------------------------------------------------------------------------------------

bool readBsonElement(const bson::BSONElement& element, int& out)
{
    int value = 0;
    if (!elementToInt32(element, value)) {
        return false;
    }
    out = value;
    return true;
}

bool readBsonElement(const bson::BSONElement& element, long long& out)
{
    long long value = 0;
    if (!elementToInt64(element, value)) {
        return false;
    }
    out = value;
    return true;
}

bool readBsonElement(const bson::BSONElement& element, double& out)
{
    double value = 0.0;
    if (!elementToDouble(element, value)) {
        return false;
    }
    out = value;
    return true;
}

bool readBsonElement(const bson::BSONElement& element, std::string& out)
{
    if (element.type() != bson::kString) {
        return false;
    }
    out = element.String();
    return true;
}

bool readBsonField(const bson::BSONObj& document, const std::string& name, int& out)
{
    return readBsonElement(getBsonFieldDotted(document, name), out);
}

bool readBsonField(const bson::BSONObj& document, const char* name, int& out)
{
    return name != nullptr && readBsonField(document, std::string(name), out);
}

bool readBsonField(const bson::BSONObj& document, const std::string& name, long long& out)
{
    return readBsonElement(getBsonFieldDotted(document, name), out);
}

bool readBsonField(const bson::BSONObj& document, const char* name, long long& out)
{
    return name != nullptr && readBsonField(document, std::string(name), out);
}

bool readBsonField(const bson::BSONObj& document, const std::string& name, double& out)
{
    return readBsonElement(getBsonFieldDotted(document, name), out);
}

bool readBsonField(const bson::BSONObj& document, const char* name, double& out)
{
    return name != nullptr && readBsonField(document, std::string(name), out);
}

bool readBsonField(const bson::BSONObj& document, const std::string& name, std::string& out)
{
    return readBsonElement(getBsonFieldDotted(document, name), out);
}

bool readBsonField(const bson::BSONObj& document, const char* name, std::string& out)
{
    return name != nullptr && readBsonField(document, std::string(name), out);
}

bool readBsonField(const bson::BSONObj& document, const std::string& name, std::vector<bson::BSONElement>& out)
{
    const bson::BSONElement element = getBsonFieldDotted(document, name);
    if (element.type() != bson::kArray) {
        return false;
    }
    std::vector<bson::BSONElement> elements;
    bson::BSONObjIterator it(element.embeddedObject());
    while (it.more()) {
        elements.push_back(it.next());
    }
    out.swap(elements);
    return true;
}

bool readBsonField(const bson::BSONObj& document, const char* name, std::vector<bson::BSONElement>& out)
{
    return name != nullptr && readBsonField(document, std::string(name), out);
}

// ---- Converter objects ---------------------------------------------------------------------------------------

void CBsonValueReader<bson::BSONObj>::bsonValueFromElement(const bson::BSONElement& element, bson::BSONObj& out,
                                                           bool, const bson::BSONObj*) const
{
    if (element.type() == bson::kObject || element.type() == bson::kArray) {
        out = element.embeddedObject().getOwned();
    }
}

void CBsonValueReader<int>::bsonValueFromElement(const bson::BSONElement& element, int& out, bool,
                                                 const int*) const
{
    int value = 0;
    out = elementToInt32(element, value) ? value : 0;
}

void CBsonValueReader<boost::shared_ptr<IData> >::bsonValueFromElement(
    const bson::BSONElement& element, boost::shared_ptr<IData>& out, bool first,
    const boost::shared_ptr<IData>* previous) const
{
    // Raises 10065 for an element without a document, before out is touched.
    const bson::BSONObj document = element.embeddedObjectUserCheck();
    if (first || previous == nullptr || !*previous) {
        out = TypeManager::instance()->parse(document, true);
    } else {
        out = TypeManager::instance()->parse(document, false, *previous);
    }
}

void CBsonValueReader<boost::shared_ptr<IData> >::appendDataObject(bson::BSONObjBuilder& builder,
                                                                   const std::string& name,
                                                                   const boost::shared_ptr<IData>& record) const
{
    bson::BSONObjBuilder sub(builder.subobjStart(name));
    if (record) {
        record->appendElements(sub);
    }
    sub.done();
}

void CBsonValueReader<boost::shared_ptr<IData> >::appendDataObject(bson::BSONArrayBuilder& builder,
                                                                   const boost::shared_ptr<IData>& record) const
{
    bson::BSONObjBuilder sub(builder.subobjStart());
    if (record) {
        record->appendElements(sub);
    }
    sub.done();
}

void CBsonValueReader<boost::shared_ptr<CCodeOrderParam> >::bsonValueFromElement(
    const bson::BSONElement& element, boost::shared_ptr<CCodeOrderParam>& out, bool first,
    const boost::shared_ptr<CCodeOrderParam>* previous) const
{
    if (element.type() != bson::kObject) {
        return;
    }
    boost::shared_ptr<CCodeOrderParam> param(new CCodeOrderParam());
    if (first || previous == nullptr || !*previous) {
        param->bsonValueFromObj(element.embeddedObject(), true);
    } else {
        param->bsonValueFromObj(element.embeddedObject(), false, *previous);
    }
    out = param;
}

void CBsonValueReader<CCodeOrderParamPtrVector>::bsonValueFromElement(const bson::BSONElement& element,
                                                                      CCodeOrderParamPtrVector& out, bool,
                                                                      const CCodeOrderParamPtrVector*) const
{
    readCodeOrderParamListElements(element, out);
}

template <>
const CBsonValueReader<bson::BSONObj>& bsonValueReaderInstance<bson::BSONObj>()
{
    static const CBsonValueReader<bson::BSONObj> s_reader;
    return s_reader;
}

template <>
const CBsonValueReader<int>& bsonValueReaderInstance<int>()
{
    static const CBsonValueReader<int> s_reader;
    return s_reader;
}

template <>
const CBsonValueReader<boost::shared_ptr<IData> >& bsonValueReaderInstance<boost::shared_ptr<IData> >()
{
    static const CBsonValueReader<boost::shared_ptr<IData> > s_reader;
    return s_reader;
}

template <>
const CBsonValueReader<boost::shared_ptr<CCodeOrderParam> >&
bsonValueReaderInstance<boost::shared_ptr<CCodeOrderParam> >()
{
    static const CBsonValueReader<boost::shared_ptr<CCodeOrderParam> > s_reader;
    return s_reader;
}

template <>
const CBsonValueReader<CCodeOrderParamPtrVector>& bsonValueReaderInstance<CCodeOrderParamPtrVector>()
{
    static const CBsonValueReader<CCodeOrderParamPtrVector> s_reader;
    return s_reader;
}

void bsonValueFromElement(const bson::BSONElement& element, bson::BSONObj& out, bool first,
                          const bson::BSONObj* previous)
{
    bsonValueReaderInstance<bson::BSONObj>().bsonValueFromElement(element, out, first, previous);
}

void bsonValueFromElement(const bson::BSONElement& element, int& out, bool first, const int* previous)
{
    bsonValueReaderInstance<int>().bsonValueFromElement(element, out, first, previous);
}

void bsonValueFromElement(const bson::BSONElement& element, boost::shared_ptr<IData>& out, bool first,
                          const boost::shared_ptr<IData>* previous)
{
    bsonValueReaderInstance<boost::shared_ptr<IData> >().bsonValueFromElement(element, out, first, previous);
}

void bsonValueFromElement(const bson::BSONElement& element, boost::shared_ptr<CCodeOrderParam>& out, bool first,
                          const boost::shared_ptr<CCodeOrderParam>* previous)
{
    bsonValueReaderInstance<boost::shared_ptr<CCodeOrderParam> >().bsonValueFromElement(element, out, first,
                                                                                       previous);
}

void bsonValueFromElement(const bson::BSONElement& element, CCodeOrderParamPtrVector& out, bool first,
                          const CCodeOrderParamPtrVector* previous)
{
    bsonValueReaderInstance<CCodeOrderParamPtrVector>().bsonValueFromElement(element, out, first, previous);
}

void bsonValueFromElement(const bson::BSONElement& element, long long& out, bool, const long long*)
{
    long long value = 0;
    out = elementToInt64(element, value) ? value : 0;
}

// ---- Writers -------------------------------------------------------------------------------------------------

void appendDataObject(bson::BSONObjBuilder& builder, const std::string& name, const boost::shared_ptr<IData>& record)
{
    bsonValueReaderInstance<boost::shared_ptr<IData> >().appendDataObject(builder, name, record);
}

void appendDataObject(bson::BSONArrayBuilder& builder, const boost::shared_ptr<IData>& record)
{
    bsonValueReaderInstance<boost::shared_ptr<IData> >().appendDataObject(builder, record);
}

void appendStoredDataObject(bson::BSONObjBuilder& builder, const std::string& name,
                            const boost::shared_ptr<IData>& record)
{
    bson::BSONObjBuilder sub(builder.subobjStart(name));
    if (record) {
        record->appendStoredElements(sub);
    }
    sub.done();
}

void appendStoredDataObject(bson::BSONArrayBuilder& builder, const boost::shared_ptr<IData>& record)
{
    bson::BSONObjBuilder sub(builder.subobjStart());
    if (record) {
        record->appendStoredElements(sub);
    }
    sub.done();
}

// ---- List and sub-document readers ---------------------------------------------------------------------------

bool readRecordListFromBsonField(const bson::BSONObj& document, const std::string& name,
                                 CCodeOrderParamPtrVector& out)
{
    const bson::BSONElement element = document.getField(name);
    if (element.eoo()) {
        return false;
    }
    bsonValueFromElement(element, out, true, nullptr);
    return true;
}

bool getBsonObjectField(const bson::BSONObj& document, bson::BSONObj& out)
{
    const bson::BSONElement element = document.getField("m_param");
    if (element.eoo()) {
        return false;
    }
    bsonValueFromElement(element, out, true, nullptr);
    return true;
}

// ---- Other tests ---------------------------------------------------------------------------------------------

bool hasStockFlag(const bson::BSONObj& document)
{
    const bson::BSONElement element = document.getField("stockFlag");
    return element.type() == bson::kBool && element.Bool();
}

bool getBsonStringField(bson::BSONObj document, const std::string& name, std::string& out)
{
    const bson::BSONElement element = document.getField(name);
    if (element.eoo()) {
        return false;
    }
    if (element.type() == bson::kString) {
        out = element.String();
    }
    return true;
}

}  // namespace qnservice
