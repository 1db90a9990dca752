// Markets, trade days, exchange statuses and k-line tables of the data center.
//
// Every getter answers a copy taken under the group's lock: the loaders replace these tables while the whole
// client reads them.

#include "account/DataCenter.h"
#include "account/FutureExchangeNames.h"

#include <cstdlib>
#include <ctime>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

#include "helper/LogOnceKeys.h"
#include "record/FutureMarketCode.h"
#include "records/MarketRecords.h"
#include "records/MarketTableRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

typedef boost::shared_lock<boost::shared_mutex> ReadGuard;
typedef boost::unique_lock<boost::shared_mutex> WriteGuard;
typedef boost::lock_guard<boost::recursive_mutex> RecursiveGuard;

bool isStockExchange(const std::string& market)
{
    return market == "SH" || market == "SZ";
}

std::vector<int> toSeconds(const std::vector<int64_t>& milliseconds)
{
    std::vector<int> seconds;
    seconds.reserve(milliseconds.size());
    for (int64_t value : milliseconds) seconds.push_back(static_cast<int>(value / 1000));
    return seconds;
}

// The date of the server's clock, for markets whose exchange has not told its trade day yet. Without a quote
// primitive the machine's clock stands in.
std::string serverDate()
{
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    const int64_t seconds = primitive ? primitive->getCurrentTime() : static_cast<int64_t>(std::time(nullptr));
    return std::to_string(utils::secondsToDate(seconds));
}

constexpr int kExchangeTrading = '2';

bool isMarketLevelTrading(const boost::shared_ptr<CExchangeStatus>& status)
{
    return status && status->ProductID.empty() && status->InstrumentID.empty() && status->Status == kExchangeTrading;
}

}  // namespace

// Trade dates arrive keyed by the futures market code; the calendar is kept under the exchange name.
std::string normalizeFutureMarket(const std::string& market)
{
    if (market == "SF" || market == "SFO") return "SHFE";
    if (market == "ZF" || market == "ZFO") return "CZCE";
    if (market == "DF" || market == "DFO") return "DCE";
    if (market == "IF" || market == "IFO") return "CFFEX";
    if (market == "GF" || market == "GFO") return "GFEX";
    if (market == "HKEX") return "HKIF";
    return market;
}

std::string otherFuturesSpelling(const std::string& market)
{
    const std::string byName = normalizeFutureMarket(market);
    const std::string other = byName != market ? byName : toFutureMarketCode(market);
    return other == market || other == "WP" ? std::string() : other;
}

void noteFiledUnderOtherSpelling(const char* call, const std::string& storeKey, const std::string& market,
                                 const std::string& code, const std::string& other, const char* what)
{
    // Never destroyed: a store may be asked while the process's statics go.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({call, storeKey, market}), "CAccountData : look-ups by market of",
                               "markets"),
               "CAccountData::{0} : account {1} has no {2} of [{3}.{4}] under \"{3}\"; its {2}s of {4} are filed "
               "under \"{5}\": none answered, records are found by the market they carry; ask with \"{5}\"",
               call, storeKey, what, market, code, other);
}

// ---- Trade dates -------------------------------------------------------------------------------------------------

void DataCenter::setTradeDates(const std::map<std::string, std::vector<int64_t>>& dates)
{
    WriteGuard guard(m_mtxTradeDates);
    for (const auto& entry : dates) m_mapTradeDates[normalizeFutureMarket(entry.first)] = toSeconds(entry.second);
}

void DataCenter::setTradeDates(const std::string& market, std::vector<int64_t>& dates)
{
    std::vector<int> seconds = toSeconds(dates);
    WriteGuard guard(m_mtxTradeDates);
    m_mapTradeDates[market].swap(seconds);
}

std::vector<int> DataCenter::getTradeDates(const std::string& market)
{
    std::string filedAs;
    {
        ReadGuard guard(m_mtxTradeDates);
        const auto found = m_mapTradeDates.find(market);
        if (found != m_mapTradeDates.end()) return found->second;
        const std::string name = normalizeFutureMarket(market);
        if (name != market && m_mapTradeDates.count(name) != 0) filedAs = name;
    }
    // Never destroyed: a calendar may be asked from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    // An empty list also reads as a span without trading days; a market no calendar was filed for is said once.
    if (filedAs.empty()) {
        QN_LOG_FMT(said->onceLevel("none|" + market, "DataCenter::getTradeDates :", "markets"),
                   "DataCenter::getTradeDates : no calendar filed for \"{0}\" (setTradeDates or the quote server's "
                   "table): an empty list answered",
                   market);
    }
    // The answer stays the exact text's; a calendar the map form filed under the exchange name is named.
    if (!filedAs.empty()) {
        QN_LOG_FMT(said->onceLevel(market, "DataCenter::getTradeDates :", "markets"),
                   "DataCenter::getTradeDates : no calendar under \"{0}\", an empty list answered; this exchange's "
                   "calendar is filed under \"{1}\" (the map form of setTradeDates files futures markets under "
                   "their exchange names): ask getTradeDates(\"{1}\")",
                   market, filedAs);
    }
    return std::vector<int>();
}

int DataCenter::getLastTradeDate(const std::string& market)
{
    {
        ReadGuard guard(m_mtxTradeDates);
        // The map form of setTradeDates files "SF" under "SHFE": the short code finds the calendar it was given
        // under.
        for (const std::string& name : {market, toFutureMarketCode(market), normalizeFutureMarket(market)}) {
            const auto found = m_mapTradeDates.find(name);
            if (found != m_mapTradeDates.end() && !found->second.empty()) return found->second.back();
        }
    }
    // Written with the calendar lock released: an appender may ask the data center again. Never destroyed: a
    // calendar may be asked from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    QN_LOG_FMT(said->onceLevel(market, "DataCenter::getLastTradeDate :", "markets"),
               "DataCenter::getLastTradeDate : no calendar filed for \"{0}\" (setTradeDates or the quote server's "
               "table): -1 answered",
               market);
    return -1;
}

// ---- Exchanges and trade days ------------------------------------------------------------------------------------

void DataCenter::setExchanges(const std::vector<boost::shared_ptr<CExchangeDetail>>& exchanges)
{
    {
        WriteGuard guard(m_mtxExchanges);
        for (const boost::shared_ptr<CExchangeDetail>& exchange : exchanges) {
            if (!exchange) continue;
            m_mapExchanges[exchange->getKey()] = exchange;
            if (m_strMaxTradeDay < exchange->m_strTradeDay) {
                m_strMaxTradeDay = exchange->m_strTradeDay;
                // A new trade day: the default store drops what belongs to the days before.
                m_globalData->clearExpiredDatas(m_strMaxTradeDay);
                QN_LOG_FMT(QN_LOG_INFO, "[datacenter] clear Expired Datas.");
            }
        }
    }
    for (const boost::shared_ptr<CExchangeDetail>& exchange : exchanges) {
        if (!exchange || !isStockExchange(exchange->m_strExchangeID)) continue;
        WriteGuard guard(m_mtxStockTradeDay);
        if (m_strStockTradeDay < exchange->m_strTradeDay) m_strStockTradeDay = exchange->m_strTradeDay;
    }
}

void DataCenter::setMaxTradeDay(const std::string& market, const std::string& tradeDay)
{
    {
        WriteGuard guard(m_mtxExchanges);
        if (m_strMaxTradeDay < tradeDay) {
            m_strMaxTradeDay = tradeDay;
            m_globalData->clearExpiredDatas(m_strMaxTradeDay);
        }
    }
    if (isStockExchange(market)) {
        WriteGuard guard(m_mtxStockTradeDay);
        if (m_strStockTradeDay < tradeDay) m_strStockTradeDay = tradeDay;
    }
}

boost::shared_ptr<CExchangeDetail> DataCenter::getExchange(const std::string& market)
{
    const std::string key = CExchangeDetail::genKey(market, std::string(), std::string());
    ReadGuard guard(m_mtxExchanges);
    const auto found = m_mapExchanges.find(key);
    return found == m_mapExchanges.end() ? boost::shared_ptr<CExchangeDetail>() : found->second;
}

IDataCenter::ExchangeMap DataCenter::getMapExchange()
{
    ReadGuard guard(m_mtxExchanges);
    return m_mapExchanges;
}

void DataCenter::getMarketAndTradeDay(std::vector<std::string>& markets, std::vector<std::string>& tradeDays)
{
    ReadGuard guard(m_mtxExchanges);
    for (const auto& entry : m_mapExchanges) {
        markets.push_back(entry.first);
        tradeDays.push_back(entry.second ? entry.second->m_strTradeDay : std::string());
    }
}

std::string DataCenter::getMaxTradeDay()
{
    ReadGuard guard(m_mtxExchanges);
    return m_strMaxTradeDay;
}

std::string DataCenter::getStockTradeDay()
{
    ReadGuard guard(m_mtxStockTradeDay);
    return m_strStockTradeDay;
}

namespace {

// The exchange record of the market, also found under the exchange name of a futures code; null without one.
boost::shared_ptr<CExchangeDetail> exchangeOf(DataCenter& dataCenter, const std::string& market)
{
    boost::shared_ptr<CExchangeDetail> exchange = dataCenter.getExchange(market);
    return exchange ? exchange : dataCenter.getExchange(normalizeFutureMarket(market));
}

// The trade day without the line: the callers below fall back to the server date.
std::string exchangeTradeDay(DataCenter& dataCenter, const std::string& market)
{
    const boost::shared_ptr<CExchangeDetail> exchange = exchangeOf(dataCenter, market);
    return exchange ? exchange->m_strTradeDay : std::string();
}

}  // namespace

std::string DataCenter::getMarketTradeDay(const std::string& market)
{
    const boost::shared_ptr<CExchangeDetail> exchange = exchangeOf(*this, market);
    if (exchange) return exchange->m_strTradeDay;
    // A filed calendar does not give the trade day: only an exchange record does. Said once per market; never
    // destroyed, as a trade day may be asked from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    QN_LOG_FMT(said->onceLevel(market, "DataCenter::getMarketTradeDay :", "markets"),
               "DataCenter::getMarketTradeDay : no exchange record of \"{0}\" filed (setExchanges, a CExchangeDetail "
               "with m_strTradeDay; a calendar of setTradeDates is not read): an empty trade day answered",
               market);
    return std::string();
}

std::string DataCenter::getStockOptionTradeDay()
{
    const std::string shanghai = exchangeTradeDay(*this, "SHO");
    const std::string shenzhen = exchangeTradeDay(*this, "SZO");
    const std::string& day = shanghai > shenzhen ? shanghai : shenzhen;
    return std::atoi(day.c_str()) == 0 ? serverDate() : day;
}

std::string DataCenter::getGgtTradeDay(const std::string& market)
{
    const std::string day = (market == "HGT" || market == "SGT") ? exchangeTradeDay(*this, market) : std::string();
    return day.empty() ? serverDate() : day;
}

std::string DataCenter::getOsbTradeDay(const std::string& market)
{
    const std::string day = market == "SOTC" ? exchangeTradeDay(*this, "SOTC") : std::string();
    return day.empty() ? serverDate() : day;
}

// ---- Market statuses and times -----------------------------------------------------------------------------------

void DataCenter::setMarketStatus(const std::string& market, int status)
{
    RecursiveGuard guard(m_mtxMarketStatuses);
    m_mapMarketStatuses[market] = status;
}

int DataCenter::getMarketStatus(const std::string& market)
{
    RecursiveGuard guard(m_mtxMarketStatuses);
    const auto found = m_mapMarketStatuses.find(market);
    return found == m_mapMarketStatuses.end() ? 0 : found->second;
}

void DataCenter::setMarketTime(const std::map<std::string, int64_t>& times)
{
    RecursiveGuard guard(m_mtxMarketTimes);
    // A market keeps the first time it was given.
    m_mapMarketTimes.insert(times.begin(), times.end());
}

int64_t DataCenter::getMarketTime(const std::string& market)
{
    RecursiveGuard guard(m_mtxMarketTimes);
    const auto found = m_mapMarketTimes.find(market);
    return found == m_mapMarketTimes.end() ? 0 : found->second;
}

// ---- Exchange statuses -------------------------------------------------------------------------------------------

void DataCenter::updateExchangeStatus(boost::shared_ptr<CExchangeStatus> status)
{
    if (!status) return;
    if (status->Status >= 0 && status->Status <= 9) {
        // Statuses are characters ('2' is 50): a number 0 to 9 is filed as it is and counts as no known status.
        static CLogOnceKeys* const said = new CLogOnceKeys(256);
        QN_LOG_FMT(said->onceLevel(joinKeyParts({status->ExchangeID, std::to_string(status->Status)}),
                                   "DataCenter::updateExchangeStatus :", "statuses"),
                   "DataCenter::updateExchangeStatus : status {1} of \"{0}\" is the number {1}, not the character "
                   "'{1}' ({2}) statuses are: filed as it is, and isMarketTrading counts only '2' (50) as trading",
                   status->ExchangeID, status->Status, status->Status + '0');
    }
    const std::string key = status->getKey();
    RecursiveGuard guard(m_mtxExchangeStatuses);
    m_mapExchangeStatusByKey[key] = status;
    m_mapExchangeStatusByProduct[status->ExchangeID + status->ProductID] = status;
}

bool DataCenter::isAnyMarketTrading()
{
    RecursiveGuard guard(m_mtxExchangeStatuses);
    for (const auto& entry : m_mapExchangeStatusByKey) {
        if (isMarketLevelTrading(entry.second)) return true;
    }
    return false;
}

bool DataCenter::isMarketTrading(const std::string& market)
{
    const std::string other = otherFuturesSpelling(market);
    bool filedUnderOther = false;
    bool filed = false;
    {
        RecursiveGuard guard(m_mtxExchangeStatuses);
        for (const auto& entry : m_mapExchangeStatusByKey) {
            if (!entry.second) continue;
            if (entry.second->ExchangeID == market) {
                if (isMarketLevelTrading(entry.second)) return true;
                filed = true;
            } else if (!other.empty() && entry.second->ExchangeID == other) {
                filedUnderOther = true;
            }
        }
        filedUnderOther = filedUnderOther && !filed;
    }
    // Never destroyed: a market may be asked from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(256);
    if (!filed && !filedUnderOther) {
        // A market with no status filed answers as one that is not trading: the two look alike to the host.
        QN_LOG_FMT(said->onceLevel("none" + market, "DataCenter::isMarketTrading :", "markets"),
                   "DataCenter::isMarketTrading : no exchange status is filed for \"{0}\" (updateExchangeStatus): "
                   "false answered, as for a market that is not trading",
                   market);
    }
    if (filedUnderOther) {
        // Statuses are matched by the exact ExchangeID they carry: a futures exchange asked by its other
        // spelling answers false with nothing else to show for it.
        QN_LOG_FMT(said->onceLevel(market, "DataCenter::isMarketTrading :", "markets"),
                   "DataCenter::isMarketTrading : no exchange status is filed under \"{0}\"; this exchange's "
                   "statuses are filed under \"{1}\": false answered, a status is found by the ExchangeID it carries; "
                   "ask with \"{1}\"",
                   market, other);
    }
    return false;
}

bool DataCenter::isMarketAuctionTrading(const std::string& market, const std::string& product,
                                        const std::string& /*code*/)
{
    std::string other;
    bool filedUnderOther = false;
    {
        RecursiveGuard guard(m_mtxExchangeStatuses);
        const auto found = m_mapExchangeStatusByProduct.find(market + product);
        if (found != m_mapExchangeStatusByProduct.end() && found->second) {
            const int status = found->second->Status;
            return status == '3' || status == '4' || status == '5';
        }
        other = otherFuturesSpelling(market);
        filedUnderOther = !other.empty() && m_mapExchangeStatusByProduct.count(other + product) != 0;
    }
    // Nothing filed answers as no call auction: the two look alike to the host. Never destroyed, as above.
    static CLogOnceKeys* const said = new CLogOnceKeys(256);
    if (filedUnderOther) {
        QN_LOG_FMT(said->onceLevel(joinKeyParts({"other", market, product}), "DataCenter::isMarketAuctionTrading :",
                                   "markets"),
                   "DataCenter::isMarketAuctionTrading : no exchange status is filed under \"{0}\" product \"{1}\"; "
                   "this exchange's statuses are filed under \"{2}\": false answered, a status is found by the "
                   "ExchangeID it carries; ask with \"{2}\"",
                   market, product, other);
    } else {
        QN_LOG_FMT(said->onceLevel(joinKeyParts({"none", market, product}), "DataCenter::isMarketAuctionTrading :",
                                   "markets"),
                   "DataCenter::isMarketAuctionTrading : no exchange status is filed for \"{0}\" product \"{1}\" "
                   "(updateExchangeStatus; found by ExchangeID and ProductID together): false answered, as for one "
                   "not in its call auction",
                   market, product);
    }
    return false;
}

// ---- K-lines -----------------------------------------------------------------------------------------------------

void DataCenter::setKLineDatas(const KLineTable& klines)
{
    RecursiveGuard guard(m_mtxKLineDatas);
    if (&klines != &m_mapKLineDatas) m_mapKLineDatas = klines;
    m_eKLineDatasStatus = KLINE_DATA_STATUS_LOADED;
}

IDataCenter::KLineMap DataCenter::getKLineDatas(const std::string& market, const std::string& code)
{
    RecursiveGuard guard(m_mtxKLineDatas);
    return m_mapKLineDatas[market][code];
}

void DataCenter::setKLineDatasStatus(EKpKlineDataStatus status)
{
    RecursiveGuard guard(m_mtxKLineDatas);
    m_eKLineDatasStatus = status;
}

EKpKlineDataStatus DataCenter::getKLineDatasStatus()
{
    RecursiveGuard guard(m_mtxKLineDatas);
    return m_eKLineDatasStatus;
}

void DataCenter::setKLineDatas(const KLineStatTable& stats)
{
    RecursiveGuard guard(m_mtxKLineStats);
    if (&stats != &m_mapKLineStats) m_mapKLineStats = stats;
    m_eKLineStatStatus = KLINE_DATA_STATUS_LOADED;
}

void DataCenter::getKLineDatas(const std::string& market, const std::string& code, KLineStatMap& stats)
{
    RecursiveGuard guard(m_mtxKLineStats);
    const auto found = m_mapKLineStats.find(market + "_" + code);
    if (found != m_mapKLineStats.end() && &stats != &found->second) stats = found->second;
}

EKpKlineDataStatus DataCenter::getKLineStatStatus()
{
    RecursiveGuard guard(m_mtxKLineStats);
    return m_eKLineStatStatus;
}

}  // namespace qnservice
