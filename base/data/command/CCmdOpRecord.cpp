/*
 * Keeps a bounded history of operations inside a command's parameter document and supplies a
 * group-and-command key for maps. An append decodes the whole array into a list, drops the oldest
 * entry if the list is long, adds a new record and writes the whole list back. The codec maps the
 * list to a BSON array and leaves each entry's two fields to the record class. Helpers that touch
 * a command's document take the command's lock, and readHistoryLocked relies on its caller for
 * that.
 */
#include "command/CCmdOpRecord.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "calc/COrderCommandHelper.h"
#include "records/CommandRecords.h"
#include "records/OrderRecords.h"

namespace qnservice {

namespace {
// These names are part of the stored format, used for both writing and reading; renaming one would
// make entries already stored lose that value when read.
const char* const kTimeField = "m_nTime";
const char* const kFlagField = "m_nOpFlag";

// Past this many entries an append first drops the oldest one.
const std::size_t kKeptBeforeAppend = 32;

const std::string& opRecordKey()
{
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_OPERATION_RECORDS);
    return key;
}

// The command's history; empty when the field cannot be read. The caller holds the command's lock.
CCmdOpRecordList readHistoryLocked(const COrderCommand& command)
{
    CCmdOpRecordList history;
    if (!parserBsonParam(command.m_params, opRecordKey(), history)) {
        // A failed read may have left something in the list, so it is emptied to make failure and
        // an absent history look the same to callers.
        history.clear();
    }
    return history;
}
}  // namespace

// ---- CCmdOpRecord --------------------------------------------------------------------------------------------

CCmdOpRecord::CCmdOpRecord() : CCmdOpRecord(0) {}

// The time is the moment of construction, so a record built early and appended later carries the
// earlier time.
CCmdOpRecord::CCmdOpRecord(int32_t flags) : m_nTime(CCmdOpRecordHelper::getTimeTag()), m_nOpFlag(flags) {}

void CCmdOpRecord::appendElements(bson::BSONObjBuilder& builder) const
{
    builder.append(kTimeField, static_cast<long long>(m_nTime));
    builder.append(kFlagField, static_cast<int>(m_nOpFlag));
}

void CCmdOpRecord::bsonValueFromObj(const bson::BSONObj& document)
{
    // Read into a local first, so a missing or unreadable element leaves the member untouched.
    long long time = 0;
    if (readBsonField(document, kTimeField, time)) {
        m_nTime = time;
    }
    int flags = 0;
    if (readBsonField(document, kFlagField, flags)) {
        m_nOpFlag = flags;
    }
}

// ---- Field encoding ------------------------------------------------------------------------------------------

void COtherParamCodec<CCmdOpRecordList>::append(bson::BSONObjBuilder& builder, const char* key,
                                                const CCmdOpRecordList& value)
{
    bson::BSONArrayBuilder array(builder.subarrayStart(key));
    for (const CCmdOpRecordPtr& record : value) {
        bson::BSONObjBuilder entry(array.subobjStart());
        if (record) {
            // An empty pointer writes no fields but still takes its place in the array, which
            // keeps the positions of the other entries.
            record->appendElements(entry);
        }
        entry.done();
    }
    array.done();
}

void COtherParamCodec<CCmdOpRecordList>::read(const bson::BSONElement& element, CCmdOpRecordList& value)
{
    if (element.type() != bson::kArray) {
        return;
    }
    // Collected first because the list is resized to the element count before any entry is filled.
    std::vector<bson::BSONElement> elements;
    bson::BSONObjIterator it(element.embeddedObject());
    while (it.more()) {
        elements.push_back(it.next());
    }
    value.resize(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The caller's list may hold old records; without the reset, an element that is no
        // document would leave the old one in its place.
        value[i].reset();
        if (elements[i].type() == bson::kObject) {
            // Flags start at 0, so a document without the flag element matches no mask later on.
            value[i] = boost::make_shared<CCmdOpRecord>(0);
            value[i]->bsonValueFromObj(elements[i].embeddedObject());
        }
    }
}

// ---- CCmdOpRecordHelper --------------------------------------------------------------------------------------

int64_t CCmdOpRecordHelper::getTimeTag()
{
    static const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));
    const boost::posix_time::time_duration sinceEpoch = boost::posix_time::microsec_clock::universal_time() - epoch;
    // Whole milliseconds, with the rest cut off: 1234567 microseconds give 1234.
    return static_cast<int64_t>(sinceEpoch.total_microseconds() / 1000);
}

void CCmdOpRecordHelper::appendOpRecord(const boost::shared_ptr<COrderCommand>& command, int32_t flags)
{
    if (!command) {
        return;
    }
    // Read, change and write back as one step: two appenders would otherwise both start from the same history
    // and the later write would drop the other's record.
    IData::Lock lock(*command);
    CCmdOpRecordList history = readHistoryLocked(*command);
    // With 32 entries nothing is dropped and the list grows to 33; with 33 one goes and one comes,
    // so it stays at 33. A single entry is removed per append, so a longer list read from the
    // document is not trimmed down to the limit.
    if (history.size() > kKeptBeforeAppend) {
        // This reference points into the list, so it must be logged before the erase below
        // invalidates it.
        const CCmdOpRecordPtr& oldest = history.front();
        if (oldest) {
            QN_LOG_FMT(QN_LOG_INFO, "[cmdoprec] rawsize[{}] erase begin time[{}] flag[{}]", history.size(),
                       oldest->m_nTime, oldest->m_nOpFlag);
        } else {
            QN_LOG_FMT(QN_LOG_INFO, "[cmdoprec] rawsize[{}] erase begin is null", history.size());
        }
        history.erase(history.begin());
    }
    // The time is taken while the lock is held, so entries stand in the order in which appenders
    // got the lock.
    history.push_back(boost::make_shared<CCmdOpRecord>(flags));
    // A failed write keeps the previous history; fillOtherParam logs it.
    fillOtherParam(command->m_params, opRecordKey().c_str(), history);
}

bool CCmdOpRecordHelper::parseOpRecord(const boost::shared_ptr<COrderCommand>& command, CCmdOpRecordList& out)
{
    if (!command) {
        return false;
    }
    IData::Lock lock(*command);
    // The caller's list is passed on as it is, without the clearing that readHistoryLocked does on
    // failure, so its content counts only when the answer is true.
    return parserBsonParam(command->m_params, opRecordKey(), out);
}

int64_t CCmdOpRecordHelper::getLastModifyTime(const boost::shared_ptr<COrderCommand>& command, int32_t mask)
{
    if (!command) {
        return 0;
    }
    // The lock covers just the read; the scan works on records decoded for this call, which no
    // other thread holds.
    CCmdOpRecordList history;
    {
        IData::Lock lock(*command);
        history = readHistoryLocked(*command);
    }
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        // Empty entries are skipped, and a mask of 0 matches nothing. With flags 1, 2, 1 in
        // history order, mask 2 returns the time of the middle entry.
        if (*it && ((*it)->m_nOpFlag & mask) != 0) {
            return (*it)->m_nTime;
        }
    }
    return 0;
}

// ---- CCmdKey -------------------------------------------------------------------------------------------------

CCmdKey::CCmdKey(int32_t groupId, int32_t commandId) : m_nGroupId(groupId), m_nCommandId(commandId) {}

CCmdKey::CCmdKey(const COrderCommand& command) : CCmdKey(command.m_nGroupId, command.m_nCommandId) {}

CCmdKey::CCmdKey(const CKpOrderTag& tag) : CCmdKey(tag.m_nGroupId, tag.m_nCommandId) {}

bool CCmdKey::operator<(const CCmdKey& other) const
{
    // The command id decides only within one group, so (1, 9) sorts before (2, 3). Ordering and
    // equality use the same two ids, as ordered and hash maps require.
    if (m_nGroupId != other.m_nGroupId) {
        return m_nGroupId < other.m_nGroupId;
    }
    return m_nCommandId < other.m_nCommandId;
}

bool CCmdKey::operator==(const CCmdKey& other) const
{
    return m_nGroupId == other.m_nGroupId && m_nCommandId == other.m_nCommandId;
}

bool CCmdKey::operator!=(const CCmdKey& other) const { return !(*this == other); }

uint64_t CCmdKey::hashValue() const
{
    // Boost's hash_combine from seed 0, each id sign-extended to 64 bits; written out so that the value does not
    // follow changes of the installed Boost.
    const uint64_t golden = 0x9e3779b9u;
    uint64_t seed = 0;
    for (const int32_t id : {m_nGroupId, m_nCommandId}) {
        // The ids go in one after the other, so their order counts. For (7, 601) the first round
        // turns seed 0 into 7 + 2654435769 = 2654435776, and the second round mixes 601 into that.
        // Overflow wraps, as the arithmetic is unsigned.
        seed ^= static_cast<uint64_t>(static_cast<int64_t>(id)) + golden + (seed << 6) + (seed >> 2);
    }
    return seed;
}

std::string CCmdKey::toString() const { return fmt::format("grp|{} cmd|{}", m_nGroupId, m_nCommandId); }

}  // namespace qnservice
