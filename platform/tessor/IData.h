#pragma once
// Base class of every record.
//
// A record class declares its fields once (see RecordMacros.h); every generic operation here (field access by
// id, BSON both ways, copy, log text, equality) walks that one declaration, so no operation can forget a field.

#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"

namespace qnservice {

class CRecordTable;
struct CFieldDes;

// What log texts show in place of a secret field's value.
extern const char* const kSecretMask;

class IData {
public:
    // Scoped lock of one record; recursive, so a holder may lock the same record again.
    class Lock {
    public:
        explicit Lock(const IData& data);
        explicit Lock(const boost::shared_ptr<IData>& data);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        boost::shared_ptr<IData> m_keep;
        std::recursive_mutex& m_mutex;
    };

    IData() = default;
    // A copy gets a lock of its own; the lock is never shared. The C++ copy (constructor, assignment) is
    // shallow: sub-record pointers (lists, maps, members) are shared with the source. copy() copies deeply.
    IData(const IData&) {}
    IData& operator=(const IData&) { return *this; }
    virtual ~IData();

    // (class id, store type id or -1). The store files a record under the second number unless it is -1.
    virtual std::pair<int, int> getStructDes() const;
    // Deep copy of the record's own class: sub-records are copied too.
    virtual boost::shared_ptr<IData> copy() const = 0;
    // Writes the record's key text (the account part of composite keys uses this).
    virtual void toStream(std::ostream& os) const;
    // Writes "ClassName{field=value, ...}"; a field marked secret shows kSecretMask instead of its value.
    virtual void toLogStream(std::ostream& os) const;
    // The fields by name, without the "_typeId" element.
    virtual void appendElementsWithNoTypeIdWithBson(bson::BSONObjBuilder& builder) const;
    // The same as toBson: "_typeId" first, then the fields, secret fields in clear.
    virtual bson::BSONObj toBsonWithBson() const;
    // utils::hash of getKey(), whatever the argument. Final: the account store hashes a key text it already
    // built instead of building it again, which holds only while this stays the hash of getKey().
    virtual uint64_t getHashKey(int flag) const final;
    // Byte offset of a field's member inside this object, -1 for an unknown field id.
    virtual int getOffset(int fieldId) const;
    // Same class and every field equal (doubles within 1e-5, sub-records compared deeply).
    virtual bool isEqual(const IData& other) const;
    // The record's text key; empty unless the class defines one.
    virtual std::string getKey() const;
    // The field table of the record's class, which every generic operation here walks.
    virtual const CRecordTable& getRecordTable() const = 0;

    // The type id the record is filed and sent under: the store type id, or the class id when that is -1.
    int getTypeId() const;
    // The id that groups the record's class with its variants, so that callers can treat them alike; the class id
    // unless the class declares another.
    int getBaseId() const;
    // toLogStream as a text: "ClassName{field=value, ...}" with secret fields masked.
    std::string toString() const;

    // BSON form: "_typeId" first, then the fields by name, secret fields (login texts: the login password and the
    // other login secrets) in clear, as the login exchange needs them: for anything else that leaves the process
    // or is stored, use toStoredBson. Record texts (toString) and log lines never show them.
    bson::BSONObj toBson() const;
    // Appends what toBson holds to the builder: "_typeId", then the fields by name, secret fields in clear.
    void appendElements(bson::BSONObjBuilder& builder) const;
    // The entry point that the hedge parameters of a command are written through. One layout serves both: what
    // either writes, bsonValueFromObj reads back.
    void appendElements_v2(bson::BSONObjBuilder& builder) const;
    // The same for what the library stores: fields marked secret (login texts), of sub-records too, are left
    // out. Every writer of records into persistent storage goes through these.
    bson::BSONObj toStoredBson() const;
    // Appends what toStoredBson holds to the builder: "_typeId", then the fields by name without the secret ones.
    void appendStoredElements(bson::BSONObjBuilder& builder) const;
    // Fills this record from a document. flag true (the default): the document is the whole record, fields it
    // lacks take their defaults (a held m_nVolume 99 becomes 0 when "dealVolume" is missing), so it is no partial
    // update; flag false: fields it lacks keep their values, or come from `base` when given (a base of
    // another class is ignored). Numeric members (int, int64, double, bool, char, enums) take any BSON double,
    // int32, int64 or bool, converted silently: a double into an integer is cut toward zero (2.75 gives 2,
    // beyond the range saturated, NaN 0), an int64 into an int keeps its low 32 bits, a bool is 0 or 1; a char
    // also takes a text of at most one character. Text members take texts only. Any other element type (a text
    // into a number, a number into a text, null, a document or array where a plain value is expected) changes
    // nothing and gives false. Names the record does not have are skipped.
    bool bsonValueFromObj(const bson::BSONObj& document, bool flag = true,
                          const boost::shared_ptr<IData>& base = boost::shared_ptr<IData>());
    // The same with the base as a plain pointer (may be null), for callers that hold no shared pointer.
    bool bsonValueFromObj(const bson::BSONObj& document, bool flag, const IData* base);

    // Field access by field id (class id x 100 + ordinal). Unknown ids and non-convertible fields give 0,
    // false or the empty text; texts are not parsed as numbers, numbers are written as text.
    int getInt(int fieldId) const;
    // The field as a 64-bit integer: a double cut toward zero (held to the range), a bool 0 or 1; 0 for an unknown
    // id or a field of another kind.
    int64_t getLong(int fieldId) const;
    // The field as a double: integers converted, a bool 0 or 1; 0 for an unknown id or a field of another kind.
    double getDouble(int fieldId) const;
    // The field as a bool: a number not 0 is true; false for an unknown id or a field of another kind.
    bool getBool(int fieldId) const;
    // The field as text: a text as it is, a record field its record's key (empty for none), a number written out;
    // empty for an unknown id.
    std::string getString(int fieldId) const;
    // The record a record field holds (shared, not copied); empty for an unknown id or a field of another kind.
    boost::shared_ptr<IData> getRecord(int fieldId) const;
    // The description of the field (name, type, ...); null for an unknown id.
    const CFieldDes* getFieldDes(int fieldId) const;

    // Setters by field id; false for an unknown id or a value the field cannot take. Setting a record field
    // shares the given object (no copy is made).
    bool setData(int fieldId, int value);
    bool setData(int fieldId, int64_t value);
    bool setData(int fieldId, double value);
    bool setData(int fieldId, bool value);
    bool setData(int fieldId, char value);
    bool setData(int fieldId, const std::string& value);
    bool setData(int fieldId, const char* value);
    bool setData(int fieldId, const boost::shared_ptr<IData>& value);
    template <class R>
    bool setData(int fieldId, const boost::shared_ptr<R>& value)
    {
        return setData(fieldId, boost::static_pointer_cast<IData>(value));
    }

private:
    mutable std::recursive_mutex m_mtxRecord;
};

typedef boost::shared_ptr<IData> IDataPtr;

std::ostream& operator<<(std::ostream& os, const IData& data);

// Free-form documents (the parameter documents of commands, legs and tasks) may hold whole records, packed
// with their secret fields. A sub-document, or the document itself, is taken for a record when it has a
// numeric "_typeId" of a registered class; the fields marked secret in that class are its secrets.
//
// The document with every such secret left out, at every depth: what a stored document holds. The document
// itself, unchanged, when it holds none.
bson::BSONObj documentWithoutSecrets(const bson::BSONObj& document);
// The same with kSecretMask in place of each secret value: what a log text shows.
bson::BSONObj documentWithSecretsMasked(const bson::BSONObj& document);

namespace detail {
// True while a document for storage is written on this thread (toStoredBson, appendStoredElements).
bool writingStoredDocument();
}  // namespace detail

}  // namespace qnservice
