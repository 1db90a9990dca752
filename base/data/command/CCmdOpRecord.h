#pragma once
// The operation history a command carries (field fk_2032 of its parameter document: one entry per operation
// the host performed, oldest first) and the key that identifies a command by group and command id.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "command/OtherParamFields.h"

namespace qnservice {

class COrderCommand;
class CKpOrderTag;

// One operation on a command: when it happened and what kind it was. The flag bits are the host's; this
// library only stores and masks them.
class CCmdOpRecord {
public:
    CCmdOpRecord();  // now, flags 0
    explicit CCmdOpRecord(int32_t flags);

    CCmdOpRecord(const CCmdOpRecord&) = default;
    CCmdOpRecord(CCmdOpRecord&&) = default;
    CCmdOpRecord& operator=(const CCmdOpRecord&) = default;
    CCmdOpRecord& operator=(CCmdOpRecord&&) = default;

    // "m_nTime" (int64) then "m_nOpFlag" (int32).
    void appendElements(bson::BSONObjBuilder& builder) const;
    // Takes each of the two elements that the document holds as a number; the others keep their values.
    void bsonValueFromObj(const bson::BSONObj& document);

    int64_t m_nTime;    // milliseconds since 1970-01-01 00:00 UTC
    int32_t m_nOpFlag;
};

typedef boost::shared_ptr<CCmdOpRecord> CCmdOpRecordPtr;
typedef std::vector<CCmdOpRecordPtr> CCmdOpRecordList;

// The history as an array of embedded documents named "0", "1", ...; an empty entry is an empty document.
// Reading: a field that is no array leaves the list as it was; otherwise the list takes the array's length, an
// element that is no document gives an empty entry, and a document gives a record of the reading time
// overwritten by what the document holds.
template <>
struct COtherParamCodec<CCmdOpRecordList> {
    static void append(bson::BSONObjBuilder& builder, const char* key, const CCmdOpRecordList& value);
    static void read(const bson::BSONElement& element, CCmdOpRecordList& value);
};

class CCmdOpRecordHelper {
public:
    // Now, in milliseconds since the epoch (UTC).
    static int64_t getTimeTag();

    // Appends a record of now with the flags to the command's history; when it already holds more than 32
    // entries the oldest goes first (one INFO line), so it keeps at most 33. Holds the command's lock, so
    // concurrent appends to one command all land. Nothing happens for an empty pointer; a failed write (logged
    // at DEBUG) keeps the history as it was.
    static void appendOpRecord(const boost::shared_ptr<COrderCommand>& command, int32_t flags);

    // The command's history, read under its lock. False for an empty pointer or an absent field.
    static bool parseOpRecord(const boost::shared_ptr<COrderCommand>& command, CCmdOpRecordList& out);

    // Time (milliseconds since the epoch, UTC) of the last entry in history order whose flags share a bit with
    // the mask; 0 when there is none, the history is absent or empty, or the pointer is empty.
    static int64_t getLastModifyTime(const boost::shared_ptr<COrderCommand>& command, int32_t mask);
};

// A command by group id and command id: ordered, comparable and hashable, for ordered and hash maps.
class CCmdKey {
public:
    CCmdKey(int32_t groupId, int32_t commandId);
    explicit CCmdKey(const COrderCommand& command);
    explicit CCmdKey(const CKpOrderTag& tag);

    CCmdKey(const CCmdKey&) = default;
    CCmdKey(CCmdKey&&) = default;
    CCmdKey& operator=(const CCmdKey&) = default;
    CCmdKey& operator=(CCmdKey&&) = default;

    bool operator<(const CCmdKey& other) const;   // by group, then command id
    bool operator==(const CCmdKey& other) const;
    bool operator!=(const CCmdKey& other) const;

    // From seed 0, over the group id, then the command id: seed ^= v + 0x9e3779b9 + (seed << 6) + (seed >> 2),
    // in unsigned 64-bit arithmetic, v the id sign-extended to 64 bits (no std::hash). This is the hash_combine
    // of Boost releases before 1.81, written out so that the value does not change with the installed Boost:
    // (7, 601) gives 175247766338.
    uint64_t hashValue() const;
    // "grp|<group> cmd|<command id>"; a command whose m_nGroupId is unset (2147483647) reads
    // "grp|2147483647 cmd|<command id>".
    std::string toString() const;

    int32_t m_nGroupId;
    int32_t m_nCommandId;
};

// For boost::hash and boost::unordered containers.
inline std::size_t hash_value(const CCmdKey& key) { return static_cast<std::size_t>(key.hashValue()); }

}  // namespace qnservice

namespace std {
template <>
struct hash<qnservice::CCmdKey> {
    size_t operator()(const qnservice::CCmdKey& key) const { return static_cast<size_t>(key.hashValue()); }
};
}  // namespace std
