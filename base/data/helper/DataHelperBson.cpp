#include "helper/DataHelper.h"

#include <stdexcept>

#include "helper/BsonFieldHelpers.h"
#include "record/BsonGlue.h"
#include "records/CommandParamRecords.h"
#include "records/CommandRecords.h"
#include "records/OtcRecords.h"
#include "utils/QNLog.h"

namespace qnservice {

bool setBsonStringField(bson::BSONObj& document, const std::string& key, const std::string& value)
{
    try {
        rebuildBsonWithField(document, key, [&](bson::BSONObjBuilder& builder) { builder.append(key, value); });
        return true;
    } catch (...) {
        return false;
    }
}

bool setBsonDoubleField(bson::BSONObj& document, const std::string& key, double value)
{
    try {
        rebuildBsonWithField(document, key, [&](bson::BSONObjBuilder& builder) { builder.append(key, value); });
        return true;
    } catch (...) {
        return false;
    }
}

bool DataHelper::eraseBsonParam(bson::BSONObj& document, const char* name)
{
    if (name == nullptr || *name == '\0') {
        return false;
    }
    bool erased = false;
    try {
        // Rebuilt without a new field: every element of that name is dropped.
        bson::BSONObj rebuilt = document;
        rebuildBsonWithField(rebuilt, name, [](bson::BSONObjBuilder&) {});
        erased = rebuilt.nFields() != document.nFields();
        document = rebuilt;
    } catch (...) {
        QN_LOG_PF(QN_LOG_DEBUG, "eraseBsonParam type %s failure.", name);
    }
    return erased;
}

bool DataHelper::eraseBsonParam(bson::BSONObj& document, const std::string& name)
{
    // A name with a NUL inside can never equal a field name.
    if (name.find('\0') != std::string::npos) {
        return false;
    }
    return eraseBsonParam(document, name.c_str());
}

void readCodeOrderParamListElements(const bson::BSONElement& element, CCodeOrderParamPtrVector& out)
{
    if (element.type() != bson::kArray) {
        return;
    }
    const bson::BSONObj array = element.embeddedObject();
    // Emptied first: a position whose element is no document must not keep a record of an earlier read.
    out.clear();
    out.resize(static_cast<size_t>(array.nFields()));
    size_t i = 0;
    bson::BSONObjIterator it(array);
    while (it.more() && i < out.size()) {
        const bson::BSONElement item = it.next();
        if (i == 0) {
            bsonValueFromElement(item, out[i], true, nullptr);
        } else {
            bsonValueFromElement(item, out[i], false, &out[i - 1]);
        }
        ++i;
    }
}

bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<CTransferOfCustodyParam>& out)
{
    return newRecordFromBsonField<CTransferOfCustodyParam>(document, "tocparam", out);
}

bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<CBondTendersParam>& out)
{
    return newRecordFromBsonField<CBondTendersParam>(document, "btdparam", out);
}

bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<COfflineIPOParam>& out)
{
    return newRecordFromBsonField<COfflineIPOParam>(document, "offIpoParam", out);
}

bool newRecordFromBsonField(const bson::BSONObj& document, boost::shared_ptr<CRateTransferParam>& out)
{
    return newRecordFromBsonField<CRateTransferParam>(document, "rtfparam", out);
}

}  // namespace qnservice
