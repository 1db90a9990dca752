#pragma once
// Creates records from their BSON form and names enum items.

#include <cstddef>
#include <map>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"
#include "tessor/IData.h"
#include "tessor/RecordTable.h"

namespace qnservice {

class TypeManager {
public:
    // The process-wide manager, made on first use with every record type and enum name of the library registered;
    // never destroyed, as a host's static destructors may still read records.
    static TypeManager* instance();

    // The record of the document's "_typeId", filled from the document (see IData::bsonValueFromObj for the
    // flag and the base). Fields are found by their BSON names ("volumeTotal"); a member name ("m_nVolumeTotal")
    // is skipped like any unknown name, the field keeping its default. With flag true (the default) a field the
    // document lacks takes its default; flag false with a base takes it from the base. An invalid document, a missing or unknown
    // type id, or a field the record cannot read (a text in a number field; see IData::bsonValueFromObj:
    // numbers convert into each other silently) give an empty pointer and a logged warning; the warning
    // "fields of type id <id> do not fit their types (first: "<BSON name>")" names the first field that does not
    // fit (a list or sub-record field by its own name). Key fields are not tested: a record
    // without account, exchange, instrument or direction answers a record, no line, keyed on its defaults.
    boost::shared_ptr<IData> parse(const bson::BSONObj& document, bool flag = true,
                                   const boost::shared_ptr<IData>& base = boost::shared_ptr<IData>()) const;
    // The same from raw bytes, which may be truncated or carry a wrong length.
    boost::shared_ptr<IData> parse(const char* data, size_t length, bool flag = true,
                                   const boost::shared_ptr<IData>& base = boost::shared_ptr<IData>()) const;

    // A default record of a class id; empty for an unknown id. Fill it with bsonValueFromObj and cast it to its
    // class, as parse does in one step.
    boost::shared_ptr<IData> create(int classId) const;
    // The field table of a class id; null for an unknown id.
    const CRecordTable* getTable(int classId) const;
    // Every registered class id, ascending.
    std::vector<int> getClassIds() const;

    // Registers the record class R, declared with the record macros: registerTable(R::recordTable()).
    template <class R>
    void registerType()
    {
        registerTable(R::recordTable());
    }
    // Makes the table's class known to create and parse by its class id; a table of an id already known replaces
    // the earlier one. The manager keeps the pointer: the table must outlive it (record tables are never
    // destroyed).
    void registerTable(const CRecordTable& table);

    // Display name of an enum item for a trader type. Items may carry names per trader-type mask; the first
    // name whose mask shares a bit with the asked one wins, then the item's first name. An unknown enum or item
    // gives the value in decimal, so every value has a text: ("qnservice::ECmdStopReason", 1, -1) answers "1",
    // which cannot be told from a registered name "1". The library registers names for
    // "qnservice::EKPBrokerType", "qnservice::EExchangeStatus", "qnservice::EBrokerPriceType" and
    // "qnservice::EPriceType" only, by those names (without "qnservice::" the value comes back in decimal, no
    // line); an enum of no name (stop reasons among them) needs registerEnumItem first. A character code is
    // asked by the character: '0' (48) for the status "开盘前", not 0.
    std::string getEnumItemName(const std::string& enumName, int value, int traderTypeMask) const;
    // Adds a display name of an enum item for the trader types of the mask (-1 all), after the names it already
    // has.
    void registerEnumItem(const std::string& enumName, int value, const std::string& text, int traderTypeMask = -1);

private:
    TypeManager();

    struct CEnumItemName {
        int m_nMask;
        std::string m_strText;
    };

    mutable std::shared_mutex m_mutex;
    std::map<int, const CRecordTable*> m_tables;
    std::unordered_map<std::string, std::map<int, std::vector<CEnumItemName>>> m_enumNames;
};

// Registered by the record library when the type manager is created.
void registerRecordTypes(TypeManager& manager);
// Registers the display names of the record library's enum items (broker types, exchange statuses, ...) in the
// manager.
void registerEnumNames(TypeManager& manager);

}  // namespace qnservice
