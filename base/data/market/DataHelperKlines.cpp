// The k-line loaders of DataHelper: daily k-lines of whole markets from the quote server, loaded in the
// background into the data center, and the persisted daily statistics.
#include "helper/DataHelper.h"

#include <ctime>
#include <memory>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include "bson/BsonText.h"
#include "helper/BsonFieldHelpers.h"
#include "market/KLineReply.h"
#include "market/QuoteServerRequest.h"
#include "market/QuoteTableLoad.h"
#include "net/RPCEngine.h"
#include "persist/PersistService.h"
#include "quoter/KLineData.h"
#include "records/MarketTableRecords.h"
#include "tradercenter/IDataCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {

namespace {

using RecursiveLock = boost::lock_guard<boost::recursive_mutex>;

constexpr const char* kKlineStrandName = "kline_data";
constexpr const char* kKlineStatKeyPrefix = "PB_KLINE_STAT_";

// Process-wide and never destroyed: replies and strand handlers may still come while the process ends.
// The k-line lock: taken by the request and by every reply callback; recursive, so that a transport that calls
// back on the requesting thread re-enters it.
boost::recursive_mutex& klineLock()
{
    static boost::recursive_mutex* const lock = new boost::recursive_mutex;
    return *lock;
}
// The k-line strand, created by the first load (under the k-line lock).
boost::shared_ptr<net::RPCEngine::Strand>& s_klineStrand = *new boost::shared_ptr<net::RPCEngine::Strand>;
// The k-line cache: market, instrument code, row key. Touched only on the k-line strand, the clearing of a new
// load included, so a late reply of an earlier load can never race with it.
IDataCenter::KLineTable& s_klineDatas = *new IDataCenter::KLineTable;

// The statistics of one persisted load. The records stay owned here until the map is handed over; a load that
// fails, or a day stored twice, frees what the data center never gets.
class CKlineStatLoad {
public:
    CKlineStatLoad() = default;
    CKlineStatLoad(const CKlineStatLoad&) = delete;
    CKlineStatLoad& operator=(const CKlineStatLoad&) = delete;
    ~CKlineStatLoad()
    {
        if (m_handedOver) {
            return;
        }
        for (auto& code : m_stats) {
            for (auto& day : code.second) {
                delete day.second;
            }
        }
    }

    void put(const std::string& key, int date, std::unique_ptr<CKLineDataStat> record)
    {
        CKLineDataStat*& slot = m_stats[key][date];
        delete slot;
        slot = record.release();
    }

    void handOver(IDataCenter& dataCenter)
    {
        dataCenter.setKLineDatas(m_stats);
        m_handedOver = true;
    }

private:
    IDataCenter::KLineStatTable m_stats;
    bool m_handedOver = false;
};

}  // namespace

// ---- Array element loops -------------------------------------------------------------------------------------

bool getBsonObjectListField(bson::BSONObj value, std::vector<bson::BSONObj>& out)
{
    const bson::BSONElement content = value.getField("content");
    if (content.eoo()) {
        return false;
    }
    readBsonObjectListElements(content, out);
    return true;
}

// ---- From the quote server -----------------------------------------------------------------------------------

void DataHelper::getKlineDataFromNet(const std::set<std::string>& markets, const KlineRequestFunction& request,
                                     int days, bool flag)
{
    const boost::shared_ptr<IDataCenter> dataCenter = CQuoteTableLoad::dataCenter("getKlineDataFromNet");
    if (!dataCenter) {
        return;
    }
    // Status test and change in one step: of several callers at once, exactly one starts the load.
    RecursiveLock lock(klineLock());
    const EKpKlineDataStatus before = dataCenter->getKLineDatasStatus();
    if (before == KLINE_DATA_STATUS_NONE) {
        dataCenter->setKLineDatasStatus(KLINE_DATA_STATUS_LOADING);
    } else if (before == KLINE_DATA_STATUS_LOADED) {
        dataCenter->setKLineDatasStatus(KLINE_DATA_STATUS_RELOADING);
    } else {
        return;   // a load is under way
    }
    QN_LOG_BF(QN_LOG_INFO, ">>> loading KlineData");
    try {
        const bson::BSONObj document =
            CQuoteServerRequest::klineRequest(markets, static_cast<long long>(time(nullptr)), days, flag);
        if (!s_klineStrand) {
            s_klineStrand = utils::CSingletonT<net::RPCEngine>::instance()->getStrand(kKlineStrandName);
        }
        // Ahead of every reply of this load on the strand.
        s_klineStrand->post([] { s_klineDatas.clear(); });
        request(document, [](const bson::BSONObj& data, const bson::BSONObj& error, const bool&) {
            onKlineDataReceived(data, error);
        });
    } catch (...) {
        dataCenter->setKLineDatasStatus(before);
        QN_LOG_BF(QN_LOG_ERROR, "getKlineDataFromNet :get KlineData unknown error.");
    }
}

void DataHelper::onKlineDataReceived(bson::BSONObj data, bson::BSONObj error)
{
    try {
        RecursiveLock lock(klineLock());
        if (error.objsize() > 5) {
            QN_LOG_BF(QN_LOG_ERROR, "[doOnKlineDataReceived] message: %1%", bson::jsonText(error));
            return;
        }
        if (s_klineStrand) {
            const bson::BSONObj owned = data.getOwned();
            s_klineStrand->post([owned] { doOnKlineDataReceived(owned); });
        }
    } catch (...) {
        // Never into the host's transport.
        QN_LOG_BF(QN_LOG_ERROR, "doOnKlineDataReceived : bson parse unknown error");
    }
}

void DataHelper::doOnKlineDataReceived(bson::BSONObj data)
{
    try {
        const bson::BSONObj reply = CKLineReply::opened(data);
        QN_LOG_BF(QN_LOG_DEBUG, "[doOnKlineDataReceived] received: %1%", bson::jsonText(reply));
        CKLineReply::readRows(reply, s_klineDatas);
        if (CKLineReply::isFinal(reply)) {
            const boost::shared_ptr<IDataCenter> dataCenter = CQuoteTableLoad::dataCenter("doOnKlineDataReceived");
            if (!dataCenter) {
                return;
            }
            dataCenter->setKLineDatas(s_klineDatas);
            QN_LOG_BF(QN_LOG_INFO, "doOnKlineDataReceived : getKlineDataFromNet finished");
        }
    } catch (...) {
        // The rows read before the failure stay in the cache.
        QN_LOG_BF(QN_LOG_ERROR, "doOnKlineDataReceived : bson parse unknown error");
    }
}

// ---- From the persistence service ----------------------------------------------------------------------------

void DataHelper::getKlineDataFromPersist(const std::set<std::string>& markets, int)
{
    try {
        QN_LOG_BF(QN_LOG_INFO, "getKlineDataFromPersist start");
        const boost::shared_ptr<IDataCenter> dataCenter = CQuoteTableLoad::dataCenter("getKlineDataFromPersist");
        if (!dataCenter) {
            return;
        }
        CKlineStatLoad load;
        int total = 0;
        for (const std::string& market : markets) {
            const std::string key = kKlineStatKeyPrefix + market;
            std::map<std::string, bson::BSONObj> hash;
            persist::CPersistService::instance()->readHashDatas(key, hash, "", true);
            if (hash.empty()) {
                QN_LOG_PF(QN_LOG_INFO, "getKlineDataFromPersist key %s is empty", key.c_str());
                continue;
            }
            const bool mapsCodes = utils::isBJMarket(market) || utils::isNew3BoardMarket(market);
            int counted = 0;
            for (const auto& field : hash) {
                const std::string& code = field.first;
                if (utils::isStockMarket(market) && !utils::isTranableStock(market, code)) {
                    continue;
                }
                ++counted;
                ++total;
                std::vector<bson::BSONObj> days;
                getBsonObjectListField(field.second, days);
                std::string statKey = market + "_" + code;
                if (mapsCodes) {
                    const std::string newCode = dataCenter->getNewCodeFromCodeMapping(code);
                    if (!newCode.empty()) {
                        statKey = market + "_" + newCode;
                    }
                }
                for (const bson::BSONObj& day : days) {
                    int date = 0;
                    if (!readBsonField(day, "date", date)) {
                        // Stored under some other day it would overwrite that day's figures.
                        QN_LOG_PF(QN_LOG_WARN, "getKlineDataFromPersist key %s code %s: a day without date is skipped",
                                  key.c_str(), code.c_str());
                        continue;
                    }
                    std::unique_ptr<CKLineDataStat> record(new CKLineDataStat);
                    readBsonField(day, "volume", record->m_nVolume);
                    readBsonField(day, "amount", record->m_dAmount);
                    load.put(statKey, date, std::move(record));
                }
                QN_LOG_PF(QN_LOG_INFO, "getKlineDataFromPersist key %s market %s code %s, size %d", key.c_str(),
                          market.c_str(), code.c_str(), static_cast<int>(days.size()));
            }
            QN_LOG_PF(QN_LOG_INFO, "getKlineDataFromPersist key %s market %s raw_size %d, size %d", key.c_str(),
                      market.c_str(), static_cast<int>(hash.size()), counted);
        }
        load.handOver(*dataCenter);
        QN_LOG_PF(QN_LOG_INFO, "getKlineDataFromPersist finished, size %d", total);
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "getKlineDataFromPersist :get KlineData unknown error.");
    }
}

}  // namespace qnservice
