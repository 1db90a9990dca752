#pragma once
// Writing and reading one extension field of a command's, a leg's or an order setting's parameter document.
// The caller names the document and the key (see COrderCommandHelper::getBsonKeyByFieldData); these two
// templates only fix the value encodings and the failure behaviour, so every typed field helper shares them.
//
//   value kind        written as          read as
//   int               int32 element       int32 as is, int64 cut to its low 32 bits, double truncated; other 0
//   long long/int64   int64 element       any number as a 64-bit integer (double truncated); other types 0
//   std::string       string element      only a string element; another type leaves the value unchanged
//   an IData record   embedded document   only an embedded document, filled whole into the caller's record
//                     (appendElements)    (bsonValueFromObj); another type leaves the record unchanged
//   map int to int    flat map array      only an array: see the map codec below; another type leaves the map
//   or to text                            unchanged
//
// A double has no kind here: appendBsonDoubleParam (calc/COrderCommandHelper.h) writes one, document[key].number()
// reads it. Neither throws. The document is never locked: callers sharing a record between threads serialise writes.

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

#include "bson/bson.h"
#include "tessor/IData.h"
#include "helper/BsonFieldHelpers.h"
#include "record/BsonGlue.h"
#include "utils/QNLog.h"

namespace qnservice {

// How one value kind is stored in and read from an element. Further kinds (records, lists, maps) come as
// further specialisations.
template <class T, class Enable = void>
struct COtherParamCodec;

template <>
struct COtherParamCodec<int> {
    static void append(bson::BSONObjBuilder& builder, const char* key, int value) { builder.append(key, value); }
    static void read(const bson::BSONElement& element, int& value)
    {
        if (!readBsonElement(element, value)) {
            value = 0;
        }
    }
};

// Both spellings of a 64-bit integer (records use int64_t, older callers long long).
template <class T>
struct COtherParamCodec<T, typename std::enable_if<std::is_integral<T>::value && sizeof(T) == 8 &&
                                                   std::is_signed<T>::value>::type> {
    static void append(bson::BSONObjBuilder& builder, const char* key, T value)
    {
        builder.append(key, static_cast<long long>(value));
    }
    static void read(const bson::BSONElement& element, T& value)
    {
        long long number = 0;
        value = readBsonElement(element, number) ? static_cast<T>(number) : 0;
    }
};

template <>
struct COtherParamCodec<std::string> {
    static void append(bson::BSONObjBuilder& builder, const char* key, const std::string& value)
    {
        builder.append(key, value);
    }
    static void read(const bson::BSONElement& element, std::string& value) { readBsonElement(element, value); }
};

// Any record class: its own elements as an embedded document, "_typeId" first (so the sub-document holds one
// element more than the record's fields). The read fills the record whole (fields the document lacks take their
// defaults); a sub-document whose fields do not fit leaves it unchanged.
template <class T>
struct COtherParamCodec<T, typename std::enable_if<std::is_base_of<IData, T>::value>::type> {
    static void append(bson::BSONObjBuilder& builder, const char* key, const T& value)
    {
        bson::BSONObjBuilder sub(builder.subobjStart(key));
        value.appendElements(sub);
        sub.done();
    }
    static void read(const bson::BSONElement& element, T& value)
    {
        if (element.type() == bson::kObject) {
            value.bsonValueFromObj(element.embeddedObject(), true, static_cast<const IData*>(nullptr));
        }
    }
};

// An int-keyed map (the per-group settings of a hedge) as a flat map array: elements "0", "1", ... holding key,
// value, key, value and so on in ascending key order, keys as int32. Reading walks the array in pairs, each
// key and value read as the int or text kind reads (a value of another type gives 0 or the empty text), and
// adds every pair whose key is not in the map yet: the map is not cleared, present keys keep their values, and
// a last key without a value is dropped.
template <class V>
struct COtherParamCodec<std::map<int, V>, typename std::enable_if<std::is_same<V, int>::value ||
                                                                  std::is_same<V, std::string>::value>::type> {
    static void append(bson::BSONObjBuilder& builder, const char* key, const std::map<int, V>& value)
    {
        bson::BSONObjBuilder array(builder.subarrayStart(key));
        size_t position = 0;
        for (const auto& entry : value) {
            COtherParamCodec<int>::append(array, std::to_string(position++).c_str(), entry.first);
            COtherParamCodec<V>::append(array, std::to_string(position++).c_str(), entry.second);
        }
        array.done();
    }
    static void read(const bson::BSONElement& element, std::map<int, V>& value)
    {
        if (element.type() != bson::kArray) {
            return;
        }
        bson::BSONObjIterator it(element.embeddedObject());
        while (it.more()) {
            int entryKey = 0;
            COtherParamCodec<int>::read(it.next(), entryKey);
            if (!it.more()) {
                break;
            }
            V entryValue{};
            COtherParamCodec<V>::read(it.next(), entryValue);
            value.insert(std::make_pair(entryKey, entryValue));
        }
    }
};

// Sets the field `key` to `value` (a record is passed as the object, *pointer, not as its shared_ptr, for which
// no codec exists): every element of that name is dropped, the others keep their order and the
// new element comes last. False for a null or empty key (document untouched) and when the BSON library fails:
// that is logged at DEBUG with the key and leaves the document exactly as it was.
template <class T>
bool fillOtherParam(bson::BSONObj& document, const char* key, const T& value)
{
    if (key == nullptr || *key == '\0') {
        return false;
    }
    try {
        rebuildBsonWithField(document, key, [&](bson::BSONObjBuilder& builder) {
            COtherParamCodec<T>::append(builder, key, value);
        });
        return true;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "fillOtherParam type %s failure.", key);
    }
    return false;
}

// Reads the field `key` (a dotted key descends into sub-documents) into `value`: false, value unchanged, when
// the field is absent; true when present, the value converted as the table above says (a present field of
// another type still answers true). A failure of the BSON library is logged at DEBUG with the key and answers
// false.
template <class T>
bool parserBsonParam(const bson::BSONObj& document, const std::string& key, T& value)
{
    try {
        const bson::BSONElement element = getBsonFieldDotted(document, key);
        if (element.eoo()) {
            return false;
        }
        COtherParamCodec<T>::read(element, value);
        return true;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "parserBsonParam key %s failure.", key.c_str());
    }
    return false;
}

}  // namespace qnservice
