// Record lists the host keeps in the persistence service, and the account-detail snapshots of frozen products.
#include "helper/DataHelper.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "helper/BsonFieldHelpers.h"
#include "helper/PersistCollections.h"
#include "persist/PersistService.h"
#include "record/BsonGlue.h"
#include "records/AccountInfo.h"
#include "records/AccountRecords.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const char* const kAccountDetailKeyPrefix = "saveAccountDetail____";
const char* const kAccountDetailField = "accountDetail";

std::string accountDetailKey(const CAccountInfo& account)
{
    return kAccountDetailKeyPrefix + account.getKey();
}

// The empty record of the class a broker type's detail has.
boost::shared_ptr<CAccountDetail> newAccountDetail(int brokerType)
{
    switch (brokerType) {
    case BROKER_TYPE_CREDIT:
        return boost::shared_ptr<CAccountDetail>(new CCreditAccountDetail());
    case BROKER_TYPE_FUTURE:
    case BROKER_TYPE_FUTURE_OPTION:
        return boost::shared_ptr<CAccountDetail>(new CFtAccountDetail());
    default:
        return boost::shared_ptr<CAccountDetail>(new CAccountDetail());
    }
}

// The records the entries of a list hold at most, counted without reading them: what a reservation may ask.
std::size_t storedRecordCount(const std::vector<bson::BSONObj>& entries)
{
    std::size_t count = 0;
    for (const bson::BSONObj& entry : entries) {
        const bson::BSONElement data = entry.getField("data");
        if (data.type() == bson::kArray) {
            count += static_cast<std::size_t>(data.embeddedObject().nFields());
        }
    }
    return count;
}

}  // namespace

// ---- Record lists ----------------------------------------------------------------------------------------------

bool DataHelper::asyncWriteRedisList(int perEntry, const std::string& key,
                                     const std::vector<boost::shared_ptr<IData> >& records)
{
    const std::size_t n = static_cast<std::size_t>(std::max(perEntry, 1));
    std::vector<bson::BSONObj> entries;
    entries.reserve(records.size() / n + 1);
    std::vector<boost::shared_ptr<IData> > batch;
    // A count far beyond the list would only reserve memory that is never used.
    batch.reserve(std::min(n, records.size()));

    for (std::size_t i = 0; i < records.size(); ++i) {
        batch.push_back(records[i]);
        if (batch.size() == n || i + 1 == records.size()) {
            bson::BSONObjBuilder builder;
            {
                bson::BSONArrayBuilder data(builder.subarrayStart("data"));
                for (const boost::shared_ptr<IData>& record : batch) {
                    appendStoredDataObject(data, record);
                }
                data.done();
            }
            entries.push_back(builder.obj());
            batch.clear();
        }
    }
    persist::CPersistService::instance()->asyncWriteListDatas(key, entries, false, kRecordListCollection);
    return true;
}

bool DataHelper::readRedisList(const std::string& key, std::vector<boost::shared_ptr<IData> >& out)
{
    std::vector<bson::BSONObj> entries;
    persist::CPersistService::instance()->readListDatas(key, entries, 0, -1, kRecordListCollection);

    std::vector<boost::shared_ptr<IData> > records;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        records.clear();
        readDataRecordListElements(entries[i].getField("data"), records);
        if (i == 0) {
            // Room for the whole list from the size of its first entry, so that appending full entries does not
            // reallocate; never more than the entries hold, and a refused reservation only costs reallocations.
            const std::size_t perEntry = records.size();
            std::size_t wanted = std::numeric_limits<std::size_t>::max();
            if (perEntry == 0 || entries.size() <= wanted / perEntry) {
                wanted = perEntry * entries.size();
            }
            wanted = std::min(wanted, storedRecordCount(entries));
            if (out.capacity() < out.size() + wanted) {
                try {
                    out.reserve(out.size() + wanted);
                } catch (const std::exception&) {
                }
            }
        }
        out.insert(out.end(), records.begin(), records.end());
    }
    return true;
}

// ---- Frozen-product account details ----------------------------------------------------------------------------

void DataHelper::saveAccountDetail(boost::shared_ptr<CAccountDetail> detail)
{
    if (!detail || !detail->m_accountInfo) {
        return;
    }
    bson::BSONObjBuilder builder;
    appendStoredDataObject(builder, kAccountDetailField, detail);
    persist::CPersistService::instance()->asyncWriteData(kTradeDataCollection, accountDetailKey(*detail->m_accountInfo),
                                                         builder.obj(), false);
}

boost::shared_ptr<CAccountDetail> DataHelper::loadAccountDetailWhenFrozen(boost::shared_ptr<CAccountInfo> account)
{
    if (!account) {
        return boost::shared_ptr<CAccountDetail>();
    }
    // The snapshot goes into the record of the account's own class, whether or not one is stored.
    const boost::shared_ptr<CAccountDetail> detail = newAccountDetail(account->m_nBrokerType);
    try {
        const bson::BSONObj document =
            persist::CPersistService::instance()->readData(kTradeDataCollection, accountDetailKey(*account));
        const bson::BSONElement stored = document.getField(kAccountDetailField);
        if (stored.type() == bson::kObject && !detail->bsonValueFromObj(stored.embeddedObject(), true)) {
            throw std::runtime_error("stored account detail does not fit its record");
        }
        return detail;
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "pget Product Frozen Storage from redis failed!");
    }
    return boost::shared_ptr<CAccountDetail>();
}

void DataHelper::removeStoredAccountDetailWhenRelease(boost::shared_ptr<CAccountInfo> account)
{
    if (!account) {
        return;
    }
    const std::string key = accountDetailKey(*account);
    persist::CPersistService::instance()->removeData(kTradeDataCollection, key);
    QN_LOG_BF(QN_LOG_INFO, "%1% detail data removed when release", key);
}

}  // namespace qnservice
