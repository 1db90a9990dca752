/*
 * Builds the instrument list, either for a set of exchanges at start-up or for one market as of a
 * date. At start-up an exchange goes through two steps with retries: its trade day and calendar
 * come first, then its stock list is requested with that day and read against that calendar. A
 * pass that fails midway is rolled back before the next one, because the exchanges share the
 * result vectors and the Shanghai code set. Afterwards the summary exchanges are split and the
 * collected fund plans handed to the instrument center. The dated load makes a single attempt.
 */
#include "market/InstrumentHelper.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <iterator>

#include <boost/format.hpp>

#include "config/ConfigCollector.h"
#include "market/InstrumentRowReader.h"
#include "market/QuoteServerReply.h"
#include "market/QuoteServerRetry.h"
#include "market/QuoteTableLoad.h"
#include "net/RPCEngine.h"
#include "quoter/FutureList.h"
#include "record/FutureMarketCode.h"
#include "records/MarketRecords.h"
#include "records/MarketTableRecords.h"
#include "tradercenter/IInstrumentCenter.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"

namespace qnservice {

namespace {

constexpr int kStockListTable = 2000;
constexpr std::size_t kReservedRecords = 8192;
constexpr int kProgressCode = 10000;
// A calendar reply of this size or less holds no field.
constexpr int kEmptyDocumentSize = 5;
// Pauses: a reply without a date or without data is asked again after a second, a failed request after three
// (the retry rule doubles them after five failures).
constexpr double kResendPauseSeconds = 1.0;
constexpr double kFailurePauseSeconds = 3.0;
// The engine's log category of loading failures (its spelling is what readers of that log search for).
constexpr const char* kEngineLogCategory = "initlialize";
constexpr int kEngineLogWarn = 3;

// The columns stock markets are asked for.
const char* const kStartUpFields[] = {"1",  "2",  "5",  "6",  "7",  "8",  "20",  "21",  "18",  "50",
                                      "57", "69", "70", "49", "92", "56", "106", "107", "108", "109"};
const char* const kByDateFields[] = {"1",  "2",  "5",  "6",   "7",   "8",   "20", "21",
                                     "18", "50", "57", "106", "107", "108", "109"};

// The array size is a template parameter so that both column lists, 20 and 15 names long, can be
// passed without a separate count. Markets other than stock markets get no "fields" entry in their
// request.
template <std::size_t N>
bson::BSONObj stockListRequest(const std::string& market, long long timeTag, const char* const (&fields)[N])
{
    bson::BSONObjBuilder builder;
    CQuoteServerRequest::appendTableFields(builder, market, kStockListTable, timeTag);
    builder.append("stockList", true);
    if (isStockMarket(market)) {
        bson::BSONArrayBuilder columns;
        for (const char* field : fields) {
            columns.append(field);
        }
        builder.append("fields", columns.arr());
    }
    return builder.obj();
}

// The exchanges' stock lists travel zentar-compressed per market; every other list (Beijing's too) as zlib.
bool comesAsDailyReply(const std::string& market)
{
    return isStockMarket(market) && !isBJMarket(market);
}

// What a stock-list reply holds.
enum class EListReply {
    eTable,       // the table document
    eNoMarker,    // a zlib reply without "Z"
    eEmpty,       // "Z" inflates to nothing
};

// The table document of a stock-list reply of the market; throws for a reply that cannot be read.
EListReply openListReply(const std::string& market, const bson::BSONObj& reply, bson::BSONObj& table)
{
    // On this path a reply either gives a table or throws; eNoMarker and eEmpty can only come from
    // the zlib path below.
    if (comesAsDailyReply(market)) {
        table = CQuoteServerReply::dailyTable(market, reply);
        return EListReply::eTable;
    }
    std::vector<unsigned char> bytes;
    if (!CQuoteServerReply::zlibBytes(reply, bytes)) {
        return EListReply::eNoMarker;
    }
    if (bytes.empty()) {
        return EListReply::eEmpty;
    }
    table = CQuoteServerReply::zlibDocument(bytes);
    return EListReply::eTable;
}

void readTableRows(const bson::BSONObj& table, CInstrumentRowTarget& target)
{
    // Counted in a pass of its own so that the vector grows once. The count is an upper bound,
    // since the reader may drop rows or put them elsewhere.
    std::size_t rows = 0;
    for (bson::BSONObjIterator it(table); it.more(); it.next()) {
        ++rows;
    }
    target.instruments->reserve(target.instruments->size() + rows);
    // One reader serves the whole table: it works out its market tests from the target when
    // constructed, so loader, market and trader name must be set before this point.
    CInstrumentRowReader reader(target);
    CQuoteServerReply::forEachTableRow(table, false, [&reader](const bson::BSONObj& row) { reader.readRow(row); });
}

// One line per market and load naming the rows the maps dropped, so a list shorter than sent says why.
void logDroppedRows(const char* loader, const CInstrumentRowTarget& target)
{
    int count = 0;
    // droppedRowReasons sets count as well as returning the text; with count 0 nothing is logged.
    const std::string reasons = droppedRowReasons(target, count);
    if (count > 0) {
        QN_LOG_PF(QN_LOG_INFO, "%s %s: %d row(s) dropped: %s", loader, target.market.c_str(), count,
                  reasons.c_str());
    }
}

// Failures go to the engine's log as well as to the ordinary one, under the category and level
// fixed above.
void writeEngineLog(const boost::format& text)
{
    utils::CSingletonT<net::RPCEngine>::instance()->writeLogFormat(kEngineLogCategory, kEngineLogWarn, text);
}

// Replaces the first exchange `summary` by the two exchanges behind it, with its trade day and flag.
void replaceSummaryExchange(std::vector<boost::shared_ptr<CExchangeDetail> >& exchanges, const std::string& summary,
                            const char* first, const char* firstName, const char* second, const char* secondName)
{
    // The list may hold null records, so the pointer is tested before the id is compared.
    const auto found = std::find_if(exchanges.begin(), exchanges.end(),
                                    [&summary](const boost::shared_ptr<CExchangeDetail>& exchange) {
                                        return exchange && exchange->m_strExchangeID == summary;
                                    });
    if (found == exchanges.end()) {
        QN_LOG_PF(QN_LOG_WARN, "can not find %s marker!", summary.c_str());
        return;
    }
    // Day and flag are copied before the erase, which drops the list's reference to the record and
    // may free it.
    const std::string tradeDay = (*found)->m_strTradeDay;
    const int flag = (*found)->m_nExchangeFlag;
    // The two new exchanges go to the end of the list, so the others keep their relative order. If
    // the summary id is not there, the function has already returned and adds nothing.
    exchanges.erase(found);
    for (const std::pair<const char*, const char*>& real : {std::make_pair(first, firstName),
                                                            std::make_pair(second, secondName)}) {
        boost::shared_ptr<CExchangeDetail> exchange(new CExchangeDetail());
        exchange->m_strExchangeID = real.first;
        exchange->m_strExchangeName = real.second;
        exchange->m_nExchangeProperty = 0;
        exchange->m_strTradeDay = tradeDay;
        exchange->m_nExchangeFlag = flag;
        exchanges.push_back(exchange);
    }
}

}  // namespace

// ---- Start-up load ---------------------------------------------------------------------------------------------

class InstrumentHelper::CStockListLoader {
public:
    // Keeps references to its arguments, the two request functions included, so they must outlive
    // the loader. One loader serves all exchanges of a load, and the rows of each are appended to
    // the same vectors.
    CStockListLoader(std::vector<boost::shared_ptr<CInstrumentDetail> >& instruments,
                     std::vector<boost::shared_ptr<COTCFundPlanInfo> >& fundPlans,
                     std::set<std::string>& shanghaiCodes, const QuoteRequestFunction& countRequest,
                     const QuoteRequestFunction& dailyRequest)
        : m_instruments(instruments),
          m_fundPlans(fundPlans),
          m_shanghaiCodes(shanghaiCodes),
          m_countRequest(countRequest),
          m_dailyRequest(dailyRequest)
    {
    }

    // There are three outcomes. If the date step is given up, the exchange is left as it was and
    // no list is asked for. If an exempt market has no day, the list is still requested, with date
    // 0. Otherwise the day is stored and reported before the list is loaded.
    void loadExchange(CExchangeDetail& exchange, boost::function<void(int, std::string, std::string)>& progress)
    {
        // Two names are used from here on: the market code goes into requests and log lines, while
        // the trader name becomes the exchange id of the records.
        const std::string market = toFutureMarketCode(exchange.m_strExchangeID);
        const std::string traderName = tools::FutureList::getTraderNameByOptionMarketName(exchange.m_strExchangeID);
        QN_LOG_PF(QN_LOG_INFO, ">>> loading stock list of market %s", market.c_str());
        std::vector<long long> calendar;
        long long tradeDate = 0;
        bool found = false;
        if (!loadTradeDate(market, calendar, tradeDate, found)) {
            return;
        }
        if (found) {
            // The exchange record changes only once its day is known: an exchange given up keeps its day.
            exchange.m_strTradeDay = m_tradeDayText;
            QN_LOG_PF(QN_LOG_INFO, "get trade date for market %s succeed, current trade date is %lld", market.c_str(),
                      tradeDate);
            QN_LOG_PF(QN_LOG_INFO, "[wp] market:%s -> tradeDate:%s", market.c_str(), exchange.m_strTradeDay.c_str());
            // Calling an empty boost::function throws, so progress is optional only through this
            // test.
            if (!progress.empty()) {
                progress(kProgressCode, market, exchange.m_strTradeDay);
            }
        }
        // The result is not needed: a list that was given up has removed its rows again, and the
        // load goes on with the next exchange.
        loadStockList(market, traderName, tradeDate, calendar);
    }

private:
    // False when the step was given up. `found` is false when an exempt market goes on without a day (0).
    bool loadTradeDate(const std::string& market, std::vector<long long>& calendar, long long& tradeDate,
                       bool& found)
    {
        CQuoteServerRetry retry("getStockListFromNet trade date", market, kResendPauseSeconds);
        while (retry.mayTry()) {
            try {
                const bson::BSONObj reply = m_countRequest(CQuoteServerRequest::calendarRequest(market, 1));
                const bool exempt = ConfigCollector::instance()->isExemptTradingday(market);
                // An empty BSON document is four length bytes and a terminator, 5 in all. An
                // exempt market leaves here with found still false; any other market goes on and
                // ends in the retry below.
                if (reply.objsize() <= kEmptyDocumentSize && exempt) {
                    QN_LOG_PF(QN_LOG_WARN, "get trade date for market %s failed, response is empty.", market.c_str());
                    return true;
                }
                std::vector<long long> days;
                const std::size_t rows = InstrumentHelper::readCalendarDays(CQuoteServerReply::wholeTable(reply), days);
                // The day asked for is the last row as the server sends it, not the largest one.
                long long date = rows > 0 ? days.back() : 0;
                // Sorted because readDayCountFromIPO does a binary search in this calendar. The
                // last row had to be taken before this, as sorting may put another day at the end.
                std::sort(days.begin(), days.end());
                // Handed over even if the date turns out to be 0, so an exempt market without a
                // day still gets whatever calendar the reply had.
                calendar.swap(days);
                if (date == 0 && exempt) {
                    QN_LOG_PF(QN_LOG_WARN, "get trade date for market %s failed, response is empty.", market.c_str());
                    return true;
                }
                m_tradeDayText = std::to_string(utils::millisecondsToDate(date));
                if (isForeignFuture(market)) {
                    // Outer markets trade on our calendar day; the server's day (ms) wins over now (s) when it has
                    // one.
                    const long long now = static_cast<long long>(std::time(nullptr));
                    // Replaces the text made from the server's day just above. With now as the
                    // lower bound the date is no longer 0, so a foreign market passes the next
                    // test at its first readable reply.
                    m_tradeDayText = std::to_string(utils::secondsToDate(now));
                    date = std::max(date, now);
                }
                // Bank markets pass even with date 0; the remaining markets need a real day and
                // otherwise ask again.
                if (date != 0 || isBankMarket(market) || isForeignFuture(market)) {
                    tradeDate = date;
                    found = true;
                    return true;
                }
                QN_LOG_PF(QN_LOG_WARN, "get trade date for market %s failed", market.c_str());
                // Gives up when the retry rule refuses another pause; otherwise the loop sends the
                // calendar request again.
                if (!retry.pauseAfterFailure("no trade date in the reply", kResendPauseSeconds)) {
                    return false;
                }
            } catch (...) {
                const std::string error = CQuoteServerRetry::failureText();
                writeEngineLog(boost::format("获取%1%交易日期出现异常") % market);
                QN_LOG_PF(QN_LOG_WARN, "get trade date for market %s failed, unknown exception", market.c_str());
                if (!retry.pauseAfterFailure(error, kFailurePauseSeconds)) {
                    return false;
                }
            }
        }
        return false;
    }

    // The rows of one pass, appended; false when the step was given up (it then adds nothing).
    bool loadStockList(const std::string& market, const std::string& traderName, long long tradeDate,
                       const std::vector<long long>& calendar)
    {
        CQuoteServerRetry retry("getStockListFromNet", market, kResendPauseSeconds);
        while (retry.mayTry()) {
            // Built anew for each pass, so the drop counters and the list of added Shanghai codes
            // describe this pass alone.
            CInstrumentRowTarget target;
            target.loader = EStockListLoader::eStartUp;
            target.market = market;
            target.traderName = traderName;
            target.calendar = &calendar;
            target.instruments = &m_instruments;
            target.shanghaiCodes = &m_shanghaiCodes;
            target.fundPlans = &m_fundPlans;
            // Sizes before the pass, for the rollback. If 5000 instruments are present and the
            // pass throws after adding 1200, the vector is cut from 6200 back to 5000.
            const std::size_t instrumentsBefore = m_instruments.size();
            const std::size_t plansBefore = m_fundPlans.size();
            try {
                const bson::BSONObj reply = m_dailyRequest(stockListRequest(market, tradeDate, kStartUpFields));
                bson::BSONObj table;
                const EListReply kind = openListReply(market, reply, table);
                if (kind == EListReply::eNoMarker) {
                    QN_LOG_PF(QN_LOG_WARN, "getStockListFromNet rawObj error market is %s", market.c_str());
                }
                if (kind != EListReply::eTable) {
                    // Both cases end before a row is read, so there is nothing to roll back and
                    // the short pause is enough.
                    if (!retry.pauseAfterFailure(kind == EListReply::eNoMarker ? "the reply holds no \"Z\""
                                                                               : "the reply inflates to nothing",
                                                 kResendPauseSeconds)) {
                        return false;
                    }
                    continue;
                }
                readTableRows(table, target);
                logDroppedRows("getStockListFromNet", target);
                if (isShFiMarket(market)) {
                    QN_LOG_PF(QN_LOG_INFO, "shgs size %d sh size %d", target.shanghaiFixedIncomeRows,
                              static_cast<int>(m_shanghaiCodes.size()));
                }
                return true;
            } catch (...) {
                const std::string error = CQuoteServerRetry::failureText();
                // The next pass reads the market from its first row: what this one added would count twice.
                m_instruments.resize(instrumentsBefore);
                m_fundPlans.resize(plansBefore);
                // Only codes this pass inserted are taken out. A code that was already in the set
                // belongs to an earlier load and must stay, as the fixed-income rows are checked
                // against it.
                for (const std::string& code : target.addedShanghaiCodes) {
                    m_shanghaiCodes.erase(code);
                }
                writeEngineLog(boost::format("获取%1%合约列表出现异常") % market);
                QN_LOG_PF(QN_LOG_WARN, "getStockListFromNet : exchange = %s, get stock list unknown error.",
                          market.c_str());
                if (!retry.pauseAfterFailure(error, kFailurePauseSeconds)) {
                    return false;
                }
            }
        }
        return false;
    }

    std::vector<boost::shared_ptr<CInstrumentDetail> >& m_instruments;
    std::vector<boost::shared_ptr<COTCFundPlanInfo> >& m_fundPlans;
    std::set<std::string>& m_shanghaiCodes;
    const QuoteRequestFunction& m_countRequest;
    const QuoteRequestFunction& m_dailyRequest;
    std::string m_tradeDayText;   // of the day the trade-date step found
};

// Unpacks the parameter object for the overload below. Instruments, exchanges and codes are passed
// by reference, so the results end up in the object the caller holds.
void InstrumentHelper::getStockListFromNet(const boost::shared_ptr<CGetStockListParam>& param)
{
    if (!param) {
        QN_LOG_PF(QN_LOG_ERROR, "getStockListFromNet : no parameters, no market loaded.");
        return;
    }
    getStockListFromNet(param->markets, param->exchanges, param->instruments, param->shanghaiCodes,
                        param->countRequest, param->dailyRequest, param->progress);
}

void InstrumentHelper::getStockListFromNet(std::set<std::string> markets,
                                           std::vector<boost::shared_ptr<CExchangeDetail> >& exchanges,
                                           std::vector<boost::shared_ptr<CInstrumentDetail> >& instruments,
                                           std::set<std::string>& shanghaiCodes,
                                           const QuoteRequestFunction& countRequest,
                                           const QuoteRequestFunction& dailyRequest,
                                           boost::function<void(int, std::string, std::string)>& progress)
{
    // Fills the list of exchanges that the loop below walks; it comes first because nothing can be
    // loaded without it.
    getExchangeDetails(markets, exchanges);
    std::vector<boost::shared_ptr<COTCFundPlanInfo> > fundPlans;
    // Reserves only when the caller's vector is smaller, to save regrowth during the first lists.
    // readTableRows reserves again for each table.
    if (instruments.capacity() < kReservedRecords) {
        instruments.reserve(kReservedRecords);
    }
    fundPlans.reserve(kReservedRecords);
    if (countRequest.empty() || dailyRequest.empty()) {
        // They could never answer: asking each exchange again would never end.
        QN_LOG_PF(QN_LOG_ERROR, "getStockListFromNet : no request function, no market loaded.");
        return;
    }

    CStockListLoader loader(instruments, fundPlans, shanghaiCodes, countRequest, dailyRequest);
    // By index: the records are edited, never added or removed, while the lists load.
    for (std::size_t i = 0; i < exchanges.size(); ++i) {
        // A copy of the pointer keeps the record alive while it is loaded, and null entries are
        // skipped.
        const boost::shared_ptr<CExchangeDetail> exchange = exchanges[i];
        if (exchange) {
            loader.loadExchange(*exchange, progress);
        }
    }

    // Must come after the loop. The server is asked under the summary ids, so splitting them
    // earlier would send requests for the ids of the real exchanges instead.
    replaceSummaryExchange(exchanges, "WP", "GLOBEX", "芝加哥期货交易所", "SGX", "新加坡交易所");
    replaceSummaryExchange(exchanges, "YSWP", "SGX-A", "新加坡交易所", "SGX-B", "新加坡交易所");

    // Handed over once, with the plans of all exchanges together. Without plans the center is not
    // asked for, and what it holds is left alone.
    if (!fundPlans.empty()) {
        const boost::shared_ptr<IInstrumentCenter> instCenter = CQuoteTableLoad::instrumentCenter("getStockListFromNet");
        if (instCenter) {
            instCenter->setFundPlanInfos(fundPlans);
        }
    }
    QN_LOG_PF(QN_LOG_INFO, "size of stock list for all market is %d", static_cast<int>(instruments.size()));
}

// ---- List as of a date -----------------------------------------------------------------------------------------

void InstrumentHelper::getStockListByDatetime(const QuoteRequestFunction& request,
                                              std::vector<boost::shared_ptr<CInstrumentDetail> >& instruments,
                                              long long asOf, const std::string& market,
                                              std::vector<long long>& tradeDates)
{
    // This text serves only the log lines; the request carries asOf itself in milliseconds.
    const std::string date = std::to_string(utils::millisecondsToDate(asOf));
    QN_LOG_PF(QN_LOG_INFO, "[getStockListByDatetime] %s get %s stock list ...", market.c_str(), date.c_str());
    // Shanghai codes and fund plans are not set here: the reader touches those two only for the
    // start-up loader.
    CInstrumentRowTarget target;
    target.loader = EStockListLoader::eByDate;
    target.market = market;
    // Market and trader name are the same here, so the records carry the market exactly as the
    // caller named it.
    target.traderName = market;
    target.calendar = &tradeDates;
    target.instruments = &instruments;
    // One attempt without a retry: exceptions from the request, the reply or the rows end in the
    // log and do not reach the caller.
    try {
        const bson::BSONObj reply = request(stockListRequest(market, asOf, kByDateFields));
        bson::BSONObj table;
        switch (openListReply(market, reply, table)) {
        case EListReply::eNoMarker:
            QN_LOG_PF(QN_LOG_WARN, "[getStockListByDatetime] rawObj error market is %s", market.c_str());
            return;
        case EListReply::eEmpty:
            QN_LOG_PF(QN_LOG_WARN, "[getStockListByDatetime] bytes is empty");
            return;
        case EListReply::eTable:
            break;
        }
        readTableRows(table, target);
        logDroppedRows("[getStockListByDatetime]", target);
        // Logs the rows of this load, not the vector's size, because the caller may pass a vector
        // that already holds instruments.
        QN_LOG_PF(QN_LOG_INFO, "[getStockListByDatetime] %s get %s stock list sucess, instruments size is %d",
                  market.c_str(), date.c_str(), target.loadedRows);
    } catch (...) {
        QN_LOG_PF(QN_LOG_INFO, "[getStockListByDatetime] exchange = %s, get stock list unknown error.",
                  market.c_str());
    }
}

}  // namespace qnservice
