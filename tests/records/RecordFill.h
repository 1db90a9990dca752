#pragma once
// Fills every field of any registered record with a value other than its default, through the field table
// alone, so the suites can check every class without naming its members.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "tessor/IData.h"
#include "tessor/RecordTable.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace test {

constexpr int kFillDepth = 2;

inline bool isScalar(EFieldType type)
{
    return type == FIELD_TYPE_BOOL || type == FIELD_TYPE_INT || type == FIELD_TYPE_INT64 ||
           type == FIELD_TYPE_DOUBLE || type == FIELD_TYPE_CHAR || type == FIELD_TYPE_STRING;
}

void fillRecord(IData& record, int seed, int depth);

// A record of the class, filled when `filled`, else as its class makes it.
inline boost::shared_ptr<IData> candidate(int classId, bool filled, int seed, int depth)
{
    boost::shared_ptr<IData> record = TypeManager::instance()->create(classId);
    if (record && filled) fillRecord(*record, seed, depth);
    return record;
}

// Offers `make`'s document for the field to the record (without touching the other fields); true when the
// record took it.
template <class Make>
bool offer(IData& record, const std::string& name, Make make)
{
    bson::BSONObjBuilder b;
    make(b, name);
    return record.bsonValueFromObj(b.obj(), false);
}

inline bool fillRecordField(IData& record, const IFieldAccessor& field, int seed, int depth)
{
    const CFieldDes& des = field.des();
    const int id = des.m_nFieldId;
    const std::vector<int> classIds = TypeManager::instance()->getClassIds();
    switch (des.m_eType) {
    case FIELD_TYPE_INT: {
        // Wraps instead of overflowing for fields that default to 2147483647.
        const int64_t next = static_cast<int64_t>(record.getInt(id)) + 7 + seed % 5;
        return record.setData(id, static_cast<int>(static_cast<uint32_t>(next)));
    }
    case FIELD_TYPE_INT64: return record.setData(id, static_cast<int64_t>(record.getLong(id) + 9000000000LL + seed));
    case FIELD_TYPE_DOUBLE: {
        const double current = record.getDouble(id);
        return record.setData(id, std::fabs(current) > 1e300 ? 12.5 + seed : current + 3.25 + seed);
    }
    case FIELD_TYPE_BOOL: return record.setData(id, !record.getBool(id));
    case FIELD_TYPE_CHAR: return record.setData(id, static_cast<char>('A' + seed % 20));
    case FIELD_TYPE_STRING: return record.setData(id, "text-" + des.m_strName + "-" + std::to_string(seed));
    case FIELD_TYPE_RECORD:
        if (depth >= kFillDepth) return true;
        for (int classId : classIds) {
            // The first class the field takes (its own, a variant, or any record for a plain IData pointer).
            if (!record.setData(id, candidate(classId, false, seed, depth + 1))) continue;
            return record.setData(id, candidate(classId, true, seed, depth + 1));
        }
        return false;
    case FIELD_TYPE_LIST: {
        if (depth >= kFillDepth) return true;
        const std::string text = "item-" + std::to_string(seed);
        if (offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
                bson::BSONArrayBuilder a(b.subarrayStart(n));
                a.append(text).append(text + "b");
                a.done();
            }))
            return true;
        if (offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
                bson::BSONArrayBuilder a(b.subarrayStart(n));
                a.append(11 + seed).append(12 + seed);
                a.done();
            }))
            return true;
        for (int classId : classIds) {
            auto array = [&](bool filled) {
                return [&, filled](bson::BSONObjBuilder& b, const std::string& n) {
                    bson::BSONArrayBuilder a(b.subarrayStart(n));
                    bson::BSONObjBuilder sub(a.subobjStart());
                    candidate(classId, filled, seed, depth + 1)->appendElements(sub);
                    sub.done();
                    a.done();
                };
            };
            auto map = [&](bool filled) {
                return [&, filled](bson::BSONObjBuilder& b, const std::string& n) {
                    bson::BSONObjBuilder m(b.subobjStart(n));
                    bson::BSONObjBuilder sub(m.subobjStart("k" + std::to_string(seed)));
                    candidate(classId, filled, seed, depth + 1)->appendElements(sub);
                    sub.done();
                    m.done();
                };
            };
            // Int-keyed maps of records: the key in decimal.
            auto numberedMap = [&](bool filled) {
                return [&, filled](bson::BSONObjBuilder& b, const std::string& n) {
                    bson::BSONObjBuilder m(b.subobjStart(n));
                    bson::BSONObjBuilder sub(m.subobjStart(std::to_string(-7 - seed)));
                    candidate(classId, filled, seed, depth + 1)->appendElements(sub);
                    sub.done();
                    m.done();
                };
            };
            if (offer(record, des.m_strName, array(false))) return offer(record, des.m_strName, array(true));
            if (offer(record, des.m_strName, map(false))) return offer(record, des.m_strName, map(true));
            if (offer(record, des.m_strName, numberedMap(false)))
                return offer(record, des.m_strName, numberedMap(true));
        }
        if (offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
                bson::BSONObjBuilder m(b.subobjStart(n));
                m.append("k", 11 + seed);
                m.done();
            }))
            return true;
        // Int-keyed maps: the key in decimal.
        if (offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
                bson::BSONObjBuilder m(b.subobjStart(n));
                m.append(std::to_string(-7 - seed), 11 + seed);
                m.done();
            }))
            return true;
        // Text-keyed maps of text lists.
        if (offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
                bson::BSONObjBuilder m(b.subobjStart(n));
                bson::BSONArrayBuilder a(m.subarrayStart("k"));
                a.append(text);
                a.done();
                m.done();
            }))
            return true;
        // Int-keyed maps of text lists.
        if (offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
                bson::BSONObjBuilder m(b.subobjStart(n));
                bson::BSONArrayBuilder a(m.subarrayStart(std::to_string(-7 - seed)));
                a.append(text);
                a.done();
                m.done();
            }))
            return true;
        return offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
            bson::BSONObjBuilder m(b.subobjStart(n));
            m.append("k", text);
            m.done();
        });
    }
    case FIELD_TYPE_OBJECT:
        return offer(record, des.m_strName, [&](bson::BSONObjBuilder& b, const std::string& n) {
            bson::BSONObjBuilder m(b.subobjStart(n));
            m.append("a", seed).append("b", "x");
            m.done();
        });
    }
    return false;
}

inline void fillRecord(IData& record, int seed, int depth)
{
    for (const auto& field : record.getRecordTable().fields()) fillRecordField(record, *field, seed, depth);
}

// The element of one field in the record's BSON form.
inline bson::BSONObj fieldElement(const IData& record, const std::string& name)
{
    bson::BSONObj all = record.toBson();
    bson::BSONObjBuilder b;
    b.append(all[name]);
    return b.obj();
}

}  // namespace test
}  // namespace qnservice
