// Documents read back from the persistence service, as a damaged or foreign database file would hold them: the
// stored record lists, the frozen-product account details, the cost store, the repurchase and pledge-debt
// entries and the k-line statistics.
//
// The first byte picks the reader (its value modulo 6) and a variant (the bits above); the rest is one document.
// The document is what the reader reads (an account detail), or its embedded documents are the stored values,
// each under its element name (list entries in order, hash fields, repurchase and pledge-debt entries).
// Properties: never a crash; what a reader loads and writes back reads back to the same stored form (for cost
// entries whose market and code a key can carry); the repurchase and pledge-debt readers remove exactly the
// entries their rules reach and no other.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "FuzzSupport.h"
#include "QuoteFuzzSupport.h"
#include "account/CAccountData.h"
#include "account/CostData.h"
#include "helper/DataHelper.h"
#include "helper/PersistCollections.h"
#include "persist/PersistService.h"
#include "record/TradeEnums.h"
#include "records/AccountInfo.h"
#include "records/AccountRecords.h"
#include "records/DealRecords.h"
#include "records/MarketTableRecords.h"
#include "records/CostRecords.h"
#include "records/PositionRecords.h"
#include "tessor/IData.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/StringUtils.h"

using namespace qnservice;

namespace {

const char* const kTradeDate = "20240110";

// Keeps the k-line statistics it is handed, and frees them: the loader hands their ownership over.
class CStatsDataCenter : public fuzz::CNoAccountsDataCenter {
public:
    ~CStatsDataCenter() override { release(); }
    void setKLineDatas(const KLineStatTable& stats) override
    {
        release();
        m_stats = stats;
        ++m_handedOver;
    }
    using IDataCenter::setKLineDatas;
    void release()
    {
        for (auto& key : m_stats) {
            for (auto& day : key.second) {
                delete day.second;
            }
        }
        m_stats.clear();
    }
    KLineStatTable m_stats;
    int m_handedOver = 0;
};

boost::shared_ptr<CStatsDataCenter> g_dataCenter;
boost::shared_ptr<persist::CPersistService> g_persist;

boost::shared_ptr<CAccountInfo> account(int brokerType)
{
    const boost::shared_ptr<CAccountInfo> info = boost::make_shared<CAccountInfo>();
    info->m_nBrokerType = brokerType;
    info->m_nPlatformId = 11;
    info->m_strBrokerID = "broker";
    info->m_strAccountID = "A1";
    return info;
}

boost::shared_ptr<CAccountData> store(const boost::shared_ptr<CAccountInfo>& info)
{
    const boost::shared_ptr<CAccountData> created = boost::make_shared<CAccountData>(3000, ACCOUNT_STARTUP_NORMAL);
    created->setAccountInfo(info);
    return created;
}

// The embedded documents of the input by element name (a later one of the same name wins, as in the store).
std::map<std::string, bson::BSONObj> namedDocuments(const bson::BSONObj& document)
{
    std::map<std::string, bson::BSONObj> out;
    for (bson::BSONObjIterator it(document); it.more();) {
        const bson::BSONElement e = it.next();
        if (e.type() == bson::kObject) {
            out[e.fieldName()] = e.embeddedObject().getOwned();
        }
    }
    return out;
}

bool sameDocuments(const std::vector<bson::BSONObj>& a, const std::vector<bson::BSONObj>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i].binaryEqual(b[i])) {
            return false;
        }
    }
    return true;
}

// The stored entries of the list that the records make.
std::vector<bson::BSONObj> storedList(const std::string& key, int perEntry,
                                      const std::vector<boost::shared_ptr<IData>>& records)
{
    DataHelper::asyncWriteRedisList(perEntry, key, records);
    std::vector<bson::BSONObj> entries;
    g_persist->readListDatas(key, entries, 0, -1, kRecordListCollection);
    return entries;
}

void recordLists(const bson::BSONObj& document, int variant)
{
    std::vector<bson::BSONObj> entries;
    for (bson::BSONObjIterator it(document); it.more();) {
        const bson::BSONElement e = it.next();
        if (e.type() == bson::kObject) {
            entries.push_back(e.embeddedObject().getOwned());
        }
    }
    g_persist->asyncWriteListDatas("list", entries, true, kRecordListCollection);
    std::vector<boost::shared_ptr<IData>> records;
    fuzz::require(DataHelper::readRedisList("list", records), "the list reads");
    const int perEntry = 1 + variant % 4;
    const std::vector<bson::BSONObj> first = storedList("first", perEntry, records);
    std::vector<boost::shared_ptr<IData>> again;
    fuzz::require(DataHelper::readRedisList("first", again), "the written list reads");
    fuzz::require(again.size() == records.size(), "every record written reads back");
    fuzz::require(sameDocuments(storedList("second", perEntry, again), first), "what loads writes back the same");
}

void frozenAccountDetail(const bson::BSONObj& document, int variant)
{
    const int brokerTypes[] = {BROKER_TYPE_STOCK, BROKER_TYPE_CREDIT, BROKER_TYPE_FUTURE};
    const boost::shared_ptr<CAccountInfo> info = account(brokerTypes[variant % 3]);
    const std::string key = "saveAccountDetail____" + info->getKey();
    g_persist->asyncWriteData(kTradeDataCollection, key, document, true);
    const boost::shared_ptr<CAccountDetail> detail = DataHelper::loadAccountDetailWhenFrozen(info);
    if (!detail) {
        return;
    }
    detail->m_accountInfo = info;
    DataHelper::saveAccountDetail(detail);
    const bson::BSONObj stored = g_persist->readData(kTradeDataCollection, key);
    const boost::shared_ptr<CAccountDetail> again = DataHelper::loadAccountDetailWhenFrozen(info);
    fuzz::require(static_cast<bool>(again), "a written detail loads");
    again->m_accountInfo = info;
    DataHelper::saveAccountDetail(again);
    fuzz::require(g_persist->readData(kTradeDataCollection, key).binaryEqual(stored), "what loads writes back the same");
}

// The entries of a cost store, as text: what a load gave.
std::map<std::string, std::string> costEntries(const boost::shared_ptr<CAccountData>& owner)
{
    CostData cost;
    cost.initCostData(owner, kTradeDate);
    std::map<std::string, std::string> out;
    for (const auto& entry : *cost.getData()) {
        out[entry.first] = entry.second->toBson().toString();
    }
    return out;
}

// Whether the entry's key carries its market and code: they split back out of it. A stored field name can hold
// texts no key carries (a code ending in '_' runs into the splitter), and its entry then reads back otherwise.
bool keyCarries(const CCostDetail& entry)
{
    std::vector<std::string> parts;
    utils::split(parts, entry.getKey(), KEY_SPLITTER);
    return parts.size() >= 2 && parts[0] == entry.m_strMarket && parts[1] == entry.m_strCode;
}

void costStore(const bson::BSONObj& document, int variant)
{
    const boost::shared_ptr<CAccountData> owner = store(account(variant % 2 == 0 ? BROKER_TYPE_STOCK : BROKER_TYPE_CREDIT));
    CostData keys;
    const std::string costKey = keys.getKey(owner->getAccountInfo());
    std::vector<std::string> fields;
    std::vector<bson::BSONObj> values;
    for (const auto& named : namedDocuments(document)) {
        fields.push_back(named.first);
        values.push_back(named.second);
    }
    g_persist->asyncWriteHashDatas(costKey, fields, values, true, kTradeDataCollection, true);
    g_persist->asyncWriteSetStrDatas(keys.getTradeIdKey(owner->getAccountInfo()), {"SH1", "SZ2"}, kTradeDataCollection);

    // Loaded, every entry written back over an emptied store, and loaded again.
    CostData cost;
    cost.initCostData(owner, kTradeDate);
    const std::map<std::string, std::string> loaded = costEntries(owner);
    g_persist->removeData(kTradeDataCollection, costKey);
    for (const auto& entry : *cost.getData()) {
        if (!keyCarries(*entry.second)) {
            return;
        }
        cost.appendToBuff(entry.second);
    }
    cost.flushBuff(false);
    fuzz::require(costEntries(owner) == loaded, "what loads writes back the same");
}

// The stored keys of the collection's set.
std::set<std::string> storedKeys(const std::string& setKey)
{
    std::set<std::string> keys;
    g_persist->readSetStrDatas(setKey, keys, kLoanRepurchaseImpawnCollection);
    std::set<std::string> present;
    for (const std::string& key : keys) {
        if (g_persist->readData(kLoanRepurchaseImpawnCollection, key).objsize() > 5) {
            present.insert(key);
        }
    }
    return present;
}

// A text field as the entry readers take it: the text, or "" for anything else.
std::string textField(const bson::BSONObj& document, const char* name)
{
    const bson::BSONElement e = document.getField(name);
    return e.type() == bson::kString ? e.String() : std::string();
}

void writeEntries(const std::string& setKey, const std::string& separator,
                  const std::map<std::string, bson::BSONObj>& entries)
{
    for (const auto& entry : entries) {
        const std::string key = setKey + separator + entry.first;
        g_persist->asyncWriteData(kLoanRepurchaseImpawnCollection, key, entry.second, false);
        g_persist->asyncWriteSetStrData(setKey, key, kLoanRepurchaseImpawnCollection);
    }
}

void repurchaseEntries(const bson::BSONObj& document)
{
    const boost::shared_ptr<CAccountInfo> info = account(BROKER_TYPE_STOCK);
    const std::string setKey = "repurchase-" + info->getKey();
    const std::map<std::string, bson::BSONObj> entries = namedDocuments(document);
    writeEntries(setKey, "-", entries);
    const std::set<std::string> before = storedKeys(setKey);
    // Reached by the trade date and naming itself: settled and removed.
    std::set<std::string> expected = before;
    for (const auto& entry : entries) {
        const bson::BSONObj& stored = entry.second;
        if (stored.objsize() > 5 && !(std::string(kTradeDate) < textField(stored, "date")) && !entry.first.empty() &&
            textField(stored, "key") == entry.first) {
            expected.erase(setKey + "-" + entry.first);
        }
    }
    DataHelper::repurchaseDataChange(store(info), kTradeDate);
    fuzz::require(storedKeys(setKey) == expected, "exactly the reached entries are settled");

    // An entry that cannot be read leaves it as it was.
    const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
    deal->m_accountInfo = info;
    deal->m_strExchangeID = "SH";
    deal->m_strInstrumentID = "204001";
    deal->m_strTradingDay = kTradeDate;
    deal->m_nVolume = 100;
    const boost::shared_ptr<CPositionDetail> position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = info;
    position->m_strExchangeID = "SH";
    position->m_strInstrumentID = "204001";
    const std::string positionKey = setKey + "-" + position->getKey();
    g_persist->asyncWriteData(kLoanRepurchaseImpawnCollection, positionKey, document, false);
    bool saved = false;
    try {
        saved = DataHelper::saveRepurchase(position, deal);
    } catch (const std::exception&) {
    }
    const bson::BSONObj after = g_persist->readData(kLoanRepurchaseImpawnCollection, positionKey);
    fuzz::require(saved ? after.hasField("price") : after.binaryEqual(document), "a refused entry stays as it was");
}

void pledgeDebts(const bson::BSONObj& document)
{
    const boost::shared_ptr<CAccountInfo> info = account(BROKER_TYPE_STOCK);
    const std::string setKey = buildSplitKey(info->getKey(), std::string(), "pledgedebt-");
    const std::map<std::string, bson::BSONObj> entries = namedDocuments(document);
    writeEntries(setKey, "", entries);
    // Each entry reached by the trade date removes the entry its key names.
    std::set<std::string> expected = storedKeys(setKey);
    for (const auto& entry : entries) {
        const bson::BSONObj& stored = entry.second;
        const std::string key = textField(stored, "key");
        if (stored.objsize() > 5 && !(std::string(kTradeDate) < textField(stored, "date")) && !key.empty()) {
            expected.erase(setKey + key);
        }
    }
    DataHelper::removePledgeDebtbyDateChange(store(info), kTradeDate);
    fuzz::require(storedKeys(setKey) == expected, "exactly the reached entries are removed");
}

void klineStatistics(const bson::BSONObj& document, int variant)
{
    const char* const markets[] = {"SH", "SZ", "BJ", "SHFE"};
    const std::string market = markets[variant % 4];
    std::vector<std::string> fields;
    std::vector<bson::BSONObj> values;
    for (const auto& named : namedDocuments(document)) {
        fields.push_back(named.first);
        values.push_back(named.second);
    }
    g_persist->asyncWriteHashDatas("PB_KLINE_STAT_" + market, fields, values, true, "", true);
    g_dataCenter->m_handedOver = 0;
    DataHelper::getKlineDataFromPersist({market}, 0);
    fuzz::require(g_dataCenter->m_handedOver == 1, "the statistics are handed over once");
    for (const auto& key : g_dataCenter->m_stats) {
        fuzz::require(key.first.rfind(market + "_", 0) == 0, "every statistic under its market");
        for (const auto& day : key.second) {
            fuzz::require(day.second != nullptr, "every day a record");
        }
    }
    g_dataCenter->release();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::silenceLogs();
    g_persist = persist::CPersistService::instance();
    g_dataCenter = boost::make_shared<CStatsDataCenter>();
    TraderCenter::instance()->setDataCenter(g_dataCenter);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bson::BSONObj document;
    if (size < 1 || !fuzz::documentFromBytes(data + 1, size - 1, document)) {
        return 0;
    }
    g_persist->openInMemory();
    const int variant = data[0] / 6;
    switch (data[0] % 6) {
    case 0: recordLists(document, variant); break;
    case 1: frozenAccountDetail(document, variant); break;
    case 2: costStore(document, variant); break;
    case 3: repurchaseEntries(document); break;
    case 4: pledgeDebts(document); break;
    default: klineStatistics(document, variant); break;
    }
    return 0;
}
