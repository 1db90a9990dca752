/*
 * Turns one k-line reply into price records in the caller's table and tells whether that reply
 * ends the load. Only opened decompresses, so a compressed reply has to pass through it before
 * readRows and isFinal can look up their fields by name.
 */
#include "market/KLineReply.h"

#include <stdexcept>
#include <string>

#include <boost/make_shared.hpp>

#include "quoter/KLineData.h"
#include "record/BsonGlue.h"
#include "utils/QNLog.h"
#include "zentar/Zentar.h"

namespace qnservice {

namespace {

bool isDocument(const bson::BSONElement& element)
{
    return element.type() == bson::kObject || element.type() == bson::kArray;
}

// A number of any of the three BSON kinds; 0 for anything else.
template <class T>
T column(const bson::BSONObj& row, const char* name)
{
    T value = 0;
    readBsonField(row, name, value);
    return value;
}

}  // namespace

bson::BSONObj CKLineReply::opened(const bson::BSONObj& reply)
{
    return reply.hasField(zentar::kKLineMarker) ? zentar::zentarDecompress(reply) : reply;
}

void CKLineReply::readRows(const bson::BSONObj& reply, IDataCenter::KLineTable& table)
{
    if (!reply.hasField("market") || !reply.hasField("stock") || !reply.hasField("data")) {
        return;
    }
    std::string market;
    std::string stock;
    readBsonField(reply, "market", market);
    readBsonField(reply, "stock", stock);
    const bson::BSONElement data = reply.getField("data");
    if (!isDocument(data)) {
        throw std::runtime_error("k-line reply: \"data\" holds no rows");
    }
    // Indexing the table creates the entry, so waiting keeps empty data or a bad first row from
    // leaving an empty instrument behind.
    IDataCenter::KLineMap* rows = nullptr;   // found once the first row is there
    for (bson::BSONObjIterator it(data.embeddedObject()); it.more();) {
        const bson::BSONElement element = it.next();
        if (!isDocument(element)) {
            throw std::runtime_error(std::string("k-line reply: row ") + element.fieldName() + " is no document");
        }
        // Filled before it enters the table, so a throw while reading leaves no half-filled record
        // there.
        const boost::shared_ptr<quoter::KLineData> record = boost::make_shared<quoter::KLineData>();
        readRow(element.embeddedObject(), *record);
        if (rows == nullptr) {
            rows = &table[market][stock];
        }
        const std::string key = element.fieldName();
        (*rows)[key] = record;
        QN_LOG_BF(QN_LOG_DEBUG, "s_klineDatas : s_klineDatas %1%  %2%  %3%", market, stock, key);
    }
}

void CKLineReply::readRow(const bson::BSONObj& row, quoter::KLineData& record)
{
    record.m_dOpen = column<double>(row, "0");
    record.m_dHigh = column<double>(row, "1");
    record.m_dLow = column<double>(row, "2");
    record.m_dClose = column<double>(row, "3");
    // Column "4" is skipped.
    record.m_nVolume = column<long long>(row, "5");
    record.m_dAmount = column<double>(row, "6");
}

bool CKLineReply::isFinal(const bson::BSONObj& reply)
{
    // A missing flag yields an element of another type, so it counts as not final, as does a
    // numeric 1.
    const bson::BSONElement flag = reply.getField("stockFlag");
    return flag.type() == bson::kBool && flag.boolean();
}

}  // namespace qnservice
