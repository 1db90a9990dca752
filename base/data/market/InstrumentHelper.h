#pragma once
// InstrumentHelper: loaders of reference data from the quote server, and the exchange list.
//
// Static members only. The loaders send their requests through the request function their caller lends them
// (QuoteRequestFunction) and block until the replies are there; they fill the caller's containers and keep no
// state between calls. QuoteRequestFunction is qnservice::QuoteRequestFunction, a namespace-level typedef of
// market/QuoteServerRequest.h (boost::function<bson::BSONObj(bson::BSONObj)>), not a member of InstrumentHelper.

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "market/GetStockListParam.h"
#include "market/QuoteServerRequest.h"

namespace qnservice {

class CETFDetail;
class CExchangeDetail;
class CInstrumentDetail;
class CStockDetail;
enum EKpTraderType : int;

// Handed a reply or table document of a loader (see each loader for which one); may be empty.
typedef boost::function<void(const bson::BSONObj&)> QuoteReplyCallback;

class InstrumentHelper {
public:
    InstrumentHelper() = delete;

    // ---- Trade calendars (InstrumentHelperCalendars.cpp) ---------------------------------------------------
    // A calendar is a list of trade days in milliseconds since the epoch, in the order of the reply (the quote
    // server sends each day as its 00:00 at UTC+8, ascending). DataCenter::setTradeDates keeps them in seconds.

    // The calendar of one market: true when the reply held rows; `days` is then resized to them and overwritten
    // from the front. Without rows false, `days` untouched; on a failure (logged) false, `days` keeps what was
    // written: untouched after a transport failure (no reply, a dropped one); resized to the reply's rows and
    // overwritten up to the first row that is not a document. Both outcomes write one ERROR line: a read reply "loading tradedate list of market market SZ, size
    // 3" (success at ERROR, "market" twice), a failure "loading tradedate list of market unknown error market SZ".
    // Tell them by the answer, not by the level. The rows must sit in
    // the table's "C" array: rows sent as top-level elements read as an empty calendar (false, "size 0").
    static bool getTradeDateListFromNetByMarket(const std::string& market, std::vector<long long>& days,
                                                const QuoteRequestFunction& request);
    // The stock calendar (SH, SZ, BJ merged) and the futures calendar (IF, SF, DF, ZF, INE, GF merged). The
    // first market of each overwrites its vector, the others are merged in as ascending lists; a market without
    // rows adds nothing, so the caller passes empty vectors. A merged calendar is the union: it holds a day on
    // which any one of its markets trades, also one another market is closed.
    static void getTradeDateList(std::vector<long long>& stockDays, std::vector<long long>& futureDays,
                                 const QuoteRequestFunction& request);
    // Every market's own calendar, and the merged calendars by broker type (2 stock: SH, SZ, BJ; 1 futures: IF,
    // SF, DF, ZF, GF, INE; 10 NEEQ: "NEEQ"; 7 Shanghai connect: "HGT"). A merged calendar is the union of its
    // markets' days, so the next trading day found in byBrokerType[2] may be a day SZ is closed; for days every
    // market trades, intersect the byMarket lists.
    static void getTradeDateListAll(std::map<std::string, std::vector<long long> >& byMarket,
                                    std::map<int, std::vector<long long> >& byBrokerType,
                                    const QuoteRequestFunction& request);
    // The first non-empty calendar of SHFE, CFFEX, DCE, CZCE, GFEX, CFFEX, SH, SZ, BJ (CFFEX is asked twice: not
    // a misprint); `days` unchanged when none answers.
    static void getTradeDateListFromNet(std::vector<long long>& days, const QuoteRequestFunction& request);

    // ---- Exchange list (InstrumentHelperExchanges.cpp) -----------------------------------------------------

    // Appends one new exchange record for every known exchange that `markets` names (by its code or, for the
    // futures exchanges, its short market code), in the order of the exchange table. The table is built in, not
    // loaded from the quote server: CFFEX "中国金融期货交易所", SHFE "上海期货交易所", DCE "大连商品交易所", CZCE
    // "郑州商品交易所", INE "国际新能源交易所", GFEX "广州期货交易所", SH "上海交易所", SHFI "上海交易所固收市场", SZ
    // "深圳交易所", SHO "上海交易所期权", SZO "深圳交易所期权", NEEQ "全国股转交易所", BJ "北京交易所", HGT "沪港通", SGT
    // "深港通", BANK "银行间市场", SHGE "上海黄金交易所", WP "外盘总称", YSWP "易盛外盘总称", NYSE "纽约股票交易所",
    // NASDAQ "纳斯达克交易所", SOTC "场外交易", HK "香港交易所", OF "开放式基金". A market the table does not
    // hold (a misspelt one too) is skipped without a line: compare the records appended with the markets asked.
    // The table holds no futures-option market ("IFO", "SFO", "DFO", "ZFO", "GFO"). Each record carries the
    // exchange id (m_strExchangeID: "SH", "SHFE", "CFFEX", ...) and its Chinese name only: m_strTradeDay is empty,
    // so the data center answers "" for every trade day until the records get one (getStockListFromNet fills it
    // from the quote server; a host sets it before setExchanges).
    static void getExchangeDetails(const std::set<std::string>& markets,
                                   std::vector<boost::shared_ptr<CExchangeDetail> >& exchanges);

    // ---- Bond tables (InstrumentHelperBonds.cpp) ------------------------------------------------------------
    // Each loads one table of the quote server into the data center and then calls the callback; a failure is
    // logged (one ERROR line) and gives false, and so does a host without a data center (nothing is asked).

    // Trading parameters per bond and trade type of one market (table 2027). True when the reply held rows; an
    // empty table is still handed over (the data center then keeps what it had) and the callback still runs.
    // A table with rows replaces the market's whole table in the data center, rows the host filed included.
    // The callback gets the reply as it came.
    static bool getBondTradeInfo(const QuoteRequestFunction& request, const std::string& market,
                                 QuoteReplyCallback callback);
    // Level, issuing-method and guarantee texts of those of `markets` that are SZ, SH or BANK (table 2006; any other
    // market of the set is skipped, and one of the three left out of the set is not asked), one table for all, kept
    // per bond code (an issuer's bonds are the host's: CMemoryInstrumentCenter::setCBondSameIssuer), stored only
    // when every market loaded (a failed request fails the load). A market whose reply holds no rows loaded too:
    // true, none of its bonds added, no line; when no market gave a row the data center's table stays as it was.
    // The callback gets each market's reply. Entries are keyed by the bare code (column
    // "0", no market): a code in two markets keeps the row of the market loaded last, in text order ("SZ" over "SH").
    static bool getBondLevelInfo(const QuoteRequestFunction& request, std::set<std::string> markets,
                                 QuoteReplyCallback callback);
    // Convertible-bond expiries of one market (table 4004), keyed by market followed by code. The callback gets
    // the reply as it came. A column sent with another type than its field's (a text "7.5" where a double is read)
    // leaves the field at 0 or empty, said INFO once per market: "InstrumentHelper::getConvertBondInfo : market
    // <m>: <n> of <rows> rows of table 4004 hold a column of another type than CConvertibleExpires reads (first:
    // column "<c>", read as a double): ...".
    static bool getConvertBondInfo(const QuoteRequestFunction& request, const std::string& market,
                                   QuoteReplyCallback callback);
    // The full bond information of one market (table 2006), keyed by the record's key. Each top-level element
    // of the table is one bond (columns "0" to "56"). A reply of another shape is no error: rows wrapped in one
    // array read as a single row, so the call answers true having filed one empty bond under the market and an
    // empty code; a line (INFO once per market) counts the rows without a code. A column sent with another type
    // than its field's (a text "2.50" where a double is read) leaves the field at 0 or empty, and a line (INFO
    // once per market and first such column) counts those rows. Each load hands the instrument
    // centre the whole map of this market, which the stand-in centre keeps in place of any earlier load (of any
    // market). An empty reply (a market the server has no table for) answers true too, with no line, and so
    // empties the bonds the centre held. The callback gets the table
    // document.
    static bool getBondInfo(const QuoteRequestFunction& request, const std::string& market,
                            QuoteReplyCallback callback);
    // Interest-payment values of one market (table 2043), one record per first key text and code, handed to
    // the instrument centre as the whole map: it replaces what an earlier load of any market filed, and an empty
    // reply empties it (true, no line). The callback gets the table document.
    static bool getBondInterestPaymentInfo(const QuoteRequestFunction& request, const std::string& market,
                                           QuoteReplyCallback callback);

    // ---- Price-range tables (InstrumentHelperPriceRanges.cpp) ----------------------------------------------
    // Price steps by price bound of every table id (table 2023), each row stored as it is read: the connect
    // markets' tables (HGT) into getPriceDiff, the outer markets' (WP) into getOutterPriceDiff. Steps, not daily
    // limits: no call derives a limit band (that is the instrument's UpStopPrice / DownStopPrice as loaded). False
    // after one ERROR line without a data center or when a failure was caught, an error reply included (tables of
    // earlier rows then stay stored); an empty reply answers true, stores nothing, no line. The callback gets
    // the reply as it came. Each
    // top-level element is one table ("0" its id, "3" its ranges); rows wrapped in one array read as a single
    // row without ranges, which is not stored, so such a reply answers true and stores nothing; a line (INFO once
    // per loader and market) counts the rows without ranges. Lookups read ids 1, 3, 4 and 5 only (WP also 100):
    // a table under another id is stored out of reach, and another line (INFO once) counts those rows.
    static bool getPriceRangeInfo(const QuoteRequestFunction& request, QuoteReplyCallback callback);
    // The outer markets' price steps: table 2023 of market WP (as of the bond tables' time tag) into the data
    // centre's getOutterPriceDiff, by the same rules as getPriceRangeInfo.
    static bool getOutterPriceRangeInfo(const QuoteRequestFunction& request, QuoteReplyCallback callback);

    // ---- ETF creation and redemption lists (InstrumentHelperETF.cpp) ---------------------------------------
    // Appends the funds of every market (ascending) as of `timeTag` (ms) to `etfList`; `componentCount` becomes
    // the number of components of the funds this call appended. A failing market is asked again under the retry
    // rule (3 s first pause); what a failed pass appended is taken back first, and a market given up adds
    // nothing.
    static void getETFCDListFromNet(const std::set<std::string>& markets, long long timeTag,
                                    std::vector<boost::shared_ptr<CETFDetail> >& etfList,
                                    const QuoteRequestFunction& request, int& componentCount);
    // The lists of SH and SZ for a date (YYYYMMDD text, or ms), handed to the instrument centre. The text is read
    // as a number (atoi) and not checked: "2024-01-05" reads as 2024 and "" as 0, each asking a time near the
    // year 1, loaded and filed as any other, no line. Pass the eight digits only.
    static void getETFCDListFromNet(const std::string& date, const QuoteRequestFunction& request);
    static void getETFCDListFromNet(long long timeTag, const QuoteRequestFunction& request);

    // ---- Stock lists (InstrumentHelperStockList.cpp) --------------------------------------------------------

    // Start-up load of the instrument lists of `markets`: the exchange records of getExchangeDetails are
    // appended to `exchanges`; then for every exchange record (those already there too) its current trade day
    // is asked (count request: calendar table 2 with "count" 1; the day is column "0" of the last row of "C"),
    // set on the record and reported to `progress`, and its list as of that day is asked (daily request, table
    // 2000) and appended to `instruments`, not filed: the host files them (DataCenter::setInstrumentDetail
    // replaces the markets' instruments, updateInstruments merges; name the exchanges as the rows' ExchangeID
    // does, "DCE" for a load asked as "DF", else nothing is replaced). Open-fund plans go to the instrument centre
    // at the end, and the outer-market summaries "WP" and "YSWP" are replaced by the exchanges behind them; a
    // summary not among the exchanges (a load of SH alone) writes WARN "can not find WP marker!" or "can not
    // find YSWP marker!", once per call, failure or not, and nothing else follows from it. A failing step is asked
    // again under the quote-server retry rule; a step given up writes its ERROR give-up line, the exchange adds
    // nothing and the next exchange loads. Given up at the trade day, the exchange keeps its day, gets no
    // progress call and its list is not asked; given up at the list, it has its day and its progress call like
    // an empty market, and only the give-up line tells the two apart. Blocks until every exchange is done.
    // A futures-option market ("DFO") is not in the exchange table: it is never asked and loads nothing, no line.
    // No loader fills a futures option's UnderlyingCode or OptionPrice (columns "49" and "40" are read only for a
    // row whose contract code "11", read on futures markets, is an option code): take underlying, strike and
    // call from the code with CFtOptionDataHelper::getOptionInfo(code, ...).
    // A stock-option row ("SHO", "SZO"; getStockListByDatetime too) takes UnderlyingMarket "SH" / "SZ" from the
    // market, and UnderlyingName and UnderlyingCode from its product column "10" (ProductID) split at "(" and
    // ")": the text must read "name(code)" ("50ETF(510050)"), else both stay empty, no line, and the option's
    // margins price the underlying at 0. "40" is the strike OptionPrice; a text "42" is the ExpireDate and
    // replaces the general row's "21".
    static void getStockListFromNet(const boost::shared_ptr<CGetStockListParam>& param);
    static void getStockListFromNet(std::set<std::string> markets,
                                    std::vector<boost::shared_ptr<CExchangeDetail> >& exchanges,
                                    std::vector<boost::shared_ptr<CInstrumentDetail> >& instruments,
                                    std::set<std::string>& shanghaiCodes, const QuoteRequestFunction& countRequest,
                                    const QuoteRequestFunction& dailyRequest,
                                    boost::function<void(int, std::string, std::string)>& progress);
    // The list of one market as of the trade day `asOf` (ms), appended to `instruments` as plain instrument
    // records in one request, without retry; `tradeDates` (ascending, ms) counts the days since listing, up to
    // its last day, not to `asOf`: pass the calendar cut at `asOf`. A
    // failure is logged and ends the call (what the rows before it gave stays appended). Nothing is filed into
    // the instrument centre: DataCenter::setInstrumentDetail replaces a market's list, updateInstruments merges.
    //
    // The request asks table 2000 ("metaId") of `market` with "timeTag" `asOf`, "stockList" true and, on stock
    // markets, "fields" "1" "2" "5" "6" "7" "8" "20" "21" "18" "50" "57" "106" "107" "108" "109" (the rows
    // must carry "0" all the same). The list names neither "37" nor "22", "35", "46", "59", which the rows are
    // read for: a server that honours "fields" leaves them out (SuspendedType then 0). Stock markets but Beijing answer in the daily compressed form of the same
    // market (the reply's "market" must be `market`) or as the plain table; other markets, Beijing included,
    // as "Z" with the table's zlib bytes. Each element of the table is one row; the columns of an SH or SZ stock
    // row (VolumeMultiple 1). A BJ row is read as a NEEQ general row: "0" a text and "33" the same (else
    // dropped), VolumeMultiple from "9" (0 without it: a holding is valued at 0), DayCountFromIPO 0, ClassCode
    // from "11", no TypeFlags; its kind comes from isStock / isTranableStock on the code.
    //   "0"  the code, a number 0 to 999999 (written with six digits; a larger or negative one drops the row)
    //   "1"  the name
    //   "18" the price tick in thousandths (10 is 0.01); without it the market's precision
    //   "2"  the previous close, in ticks; "5" / "6" the distance of the upper / lower limit from it, in ticks
    //        (a "5" of 0: no limit, upper 100000 and lower 0)
    //   "7" / "8" the total / floating shares
    //   "20" the listing date yyyymmdd (a text or a number), read for DayCountFromIPO alone: OpenDate stays
    //        empty on SH and SZ stock rows (getStockListFromNet writes it). DayCountFromIPO is the days of
    //        `tradeDates` from it to the calendar's end, the listing day included (0: every day);
    //        19700101, 19700104, 19700105, 19700106 mark IPO, IPO-loan, rationed and distribution codes (-1 to -4)
    //   "21" the expiry date ("99999999" when absent or 0), "22" ExtraDate1, "35" accrued interest in
    //        thousandths, "37" suspension (SuspendedType 1 above 0, -1 below 0, 0 for 0 or without it; IsTradable
    //        stays true), "46" ExtraInt4, "50" ExtraInt5, "57" the trade kind of Shenzhen
    //        corporate bonds, "59" ExtraValue6, "106" to "109" ExtraValue2 to ExtraValue5.
    // A table without rows is a success: the INFO line gives size 0, like an empty market. A reply the
    // market's form cannot read (a whole-form one on SH or SZ: no "market") adds nothing; its cause is
    // the INFO line "... get stock list unknown error."; the decompressor's WARN line names the reply's
    // market as "" (none).
    static void getStockListByDatetime(const QuoteRequestFunction& request,
                                       std::vector<boost::shared_ptr<CInstrumentDetail> >& instruments,
                                       long long asOf, const std::string& market,
                                       std::vector<long long>& tradeDates);

    // ---- Overdue bonds, past lists, option pairs (InstrumentHelperHistory.cpp) ---------------------------

    // The overdue bonds (table 4006 of "SH"), appended by exchange in row order; "SH" and "SZ" always exist after a
    // decompressed reply. Row columns: "0" code, "1" name, "2" exchange (strings), "3" expiry (integer), "4"
    // accrued interest; a row without "2" is filed under the empty exchange. A bad row is logged and skipped; a
    // failure outside the rows ends the call.
    static void getOverdueBondListFromNet(
        std::map<std::string, std::vector<boost::shared_ptr<CInstrumentDetail> > >& bondsByExchange,
        const QuoteRequestFunction& request);
    // For each market (ascending): its calendar (ms) through `countRequest`, sorted, its last day dropped as the
    // current day (the INFO "tradeList size is %d" counts the days left); then, through `dailyRequest`, the
    // lists of up to `dayCount` of the days left, latest first (calendar 03, 04, 05 and `dayCount` 2: 04, then
    // 03), each handed to the data center's setHistoricalInstrumentDetail(list, "YYYYMMDD", market). DataCenter
    // drops them: to keep them, install (TraderCenter::setDataCenter) a DataCenter subclass that overrides
    // setHistoricalInstrumentDetail (the one call made) and getHistoricalInstrument. A one-day calendar loads
    // nothing (WARN "... tradeList empty"). A failing calendar ends the whole call. Each day is asked as
    // getStockListByDatetime(dailyRequest, list, day, market, days left) asks it ("timeTag" the day in ms), so
    // DayCountFromIPO counts the days left; an empty list is not handed over; a calendar without "C" loads nothing,
    // no line.
    static void getHistoricalStockListFromNet(std::set<std::string> markets, const QuoteRequestFunction& countRequest,
                                              const QuoteRequestFunction& dailyRequest, int dayCount);
    // The calls of the series of (market, code) paired with the puts of their strike: call strike (OptionPrice)
    // -> {call key, put key}, keys utils::kpStockKey ("SHO.10006001"). The series is read from the centre's
    // getTraderTypeInstruments(traderType) (its map keys are not read; CMemoryInstrumentCenter fills it only by
    // setTraderTypeInstruments(traderType, map), 32 for stock options), each member then looked up by that key
    // among the instruments of updateInstruments. Series: UnderlyingMarket, UnderlyingCode and ExpireDate (exact
    // text) of the option, and its adjusted test (name ending in a capital letter); a call's InstrumentName holds
    // "购" (futures options: a 'C' from the third character of InstrumentID); strikes agree within 1e-5. Answers
    // an empty map, no line, when that table is not filed (updateInstruments alone, or trader type 0 unfiled)
    // or the centre lacks the option.
    static std::map<double, std::list<std::string> > getMatchedCodesByInstrument(EKpTraderType traderType,
                                                                                 const std::string& market,
                                                                                 const std::string& code);

    // ---- Industry catalogue and index components (InstrumentHelperIndustry.cpp) --------------------------
    // Both loaders read the sector table (2009) as of the last day of `calendar` (ms, ascending); an empty
    // calendar asks nothing. Columns: "0" code (string), "1" name (string, UTF-8), "2" required text, "3" type
    // (int32), "4" the member list (string, may be absent); a row without "0", "2" or "3" is skipped. A failed
    // attempt (a request that throws, a row or column of the wrong type) logs one ERROR line and pauses one
    // second; three attempts in all, and giving up logs the last cause at INFO. Nothing is cleared: what a failed
    // attempt stored stays, and a later attempt stores it again. Category names are converted to GBK.

    // The caller keeps these maps (no data-center table holds them); names are GBK, and a stock's industry by
    // code is a scan of the members.
    // Category type -> category code -> category name.
    typedef std::map<int, std::map<std::string, std::string> > IndustryNames;
    // Category type -> category name -> "market:code" -> member.
    typedef std::map<int, std::map<std::string, std::map<std::string, boost::shared_ptr<CStockDetail> > > >
        IndustryMembers;
    // The caller's category id -> marketCodeKey of the members of the category of that name.
    typedef std::map<int, std::set<unsigned long long> > ComponentKeys;

    // The categories whose names begin with "SW", and their members.
    static void getIndustryInfos(std::vector<long long>& calendar, IndustryNames& industryNames,
                                 IndustryMembers& industryMembers, const QuoteRequestFunction& request);
    // For each of `categories` (id -> GBK name), the keys of the members of every category bearing its name.
    // Names are compared byte for byte with the server's GBK ones: a UTF-8 "沪深300" matches nothing and its set
    // stays empty, no line (convert with utils::utf8ToGbk). An empty calendar asks nothing.
    static void getComponentStockInfos(const std::vector<long long>& calendar,
                                       const std::map<int, std::string>& categories, ComponentKeys& componentKeys,
                                       const QuoteRequestFunction& request);
    // The same, reaching the quote server by themselves (the connect step, then the calendar); when the engine
    // gives no client they return at once, outputs untouched.
    static void getIndustryInfosInit(IndustryNames& industryNames, IndustryMembers& industryMembers);
    // getComponentStockInfos over the quote server reached by itself (connect, then the calendar); returns at
    // once, `componentKeys` untouched, when the engine gives no client, and asks nothing, no line, when the
    // calendar (requestByCount, meta 2) has no rows.
    static void initComponentStockInfos(const std::map<int, std::string>& categories, ComponentKeys& componentKeys);

protected:
    // Hands one day's list (date in ms) to the data center.
    static void doGetHistoricalStockList(std::vector<boost::shared_ptr<CInstrumentDetail> > list, long long date,
                                         const std::string& market);
    // Merges the ascending calendar `other` into the ascending calendar `days`, each day once.
    static void mergeTradingDays(std::vector<long long>& days, const std::vector<long long>& other);

private:
    friend class DataHelper;
    // The start-up load of one exchange's trade day and stock list (InstrumentHelperStockList.cpp).
    class CStockListLoader;
    // The trade days of a calendar table (rows in "C", day in column "0") written into `days` from the front
    // after resizing it to the rows; the number of rows, 0 (days untouched) without any. Throws when "C" is no
    // array or a row no document.
    static std::size_t readCalendarDays(const bson::BSONObj& table, std::vector<long long>& days);
};

}  // namespace qnservice
