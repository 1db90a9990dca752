/*
 * Turns the rows of a stock list into instrument records. A row's elements are first indexed by
 * their numeric column names; the reader, whose market tests are worked out once per target, then
 * takes one of four paths: stock, foreign future, open fund or general. A general row reads the
 * common columns and then lets the first matching market tail add or override fields. Refused rows
 * are tallied in the target for the log, apart from fixed-income duplicates. Both loaders share
 * this code, and some fields are filled for only one of them.
 */
#include "market/InstrumentRowReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <utility>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "market/QuoteTableLoad.h"
#include "record/BsonGlue.h"
#include "record/NumberHelper.h"
#include "records/MarketRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "utils/DateTime.h"
#include "utils/Encoding.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

namespace {

constexpr unsigned kLargestStockCode = 999999;
// Accrued interest in column 35 is divided by the same factor.
constexpr double kTickUnitsPerPrice = 1000.0;   // column 18 carries the tick in thousandths
constexpr double kNoUpperLimit = 100000.0;      // the up-stop price of instruments without a price limit
constexpr double kDefaultNominalValue = 100.0;
constexpr int kOrderLimitPriceType = 50;        // broker price type of the configured volume limit

// Open dates that mark the subscription codes, and their day counts.
constexpr int kIPODate = 19700101;
constexpr int kIPOLoanDate = 19700104;
constexpr int kRationedDate = 19700105;
constexpr int kDistributionDate = 19700106;
// Expiry dates below this are no dates but type flags (convertible bonds).
constexpr int kFirstDate = 19700000;
constexpr const char* kNoExpiry = "99999999";

// Category and class of the packed security code of a Shanghai technology-board stock.
constexpr uint64_t kTechBoardCategory = 5;
constexpr uint64_t kStockClass = 2;

const char* const kStartUpLoader = "getStockListFromNet";

// remove_if moves the kept characters to the front and erase cuts off what is left behind them.
void eraseNameQuotes(std::string& name)
{
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '\\' || c == '"'; }), name.end());
}

bool isDigits(const std::string& text)
{
    // An empty text is no number. The cast is needed because isdigit is undefined for negative
    // values, which bytes above 127 become where char is signed.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The name without its trailing run of digits (a futures name is product name and delivery month); the whole
// name when it has no trailing digits or is digits only.
std::string withoutTrailingDigits(const std::string& name)
{
    // Walks back from the end: "abc2405" stops after the "c" and gives "abc". "2405" reaches the
    // beginning and is returned whole, so the result is empty only for an empty name.
    std::size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) {
        --end;
    }
    if (end == name.size() || end == 0) {
        return name;
    }
    return name.substr(0, end);
}

// The parts of a text split at any of `separators`, empty parts kept.
std::vector<std::string> splitText(const std::string& text, const char* separators)
{
    std::vector<std::string> parts;
    boost::split(parts, text, boost::is_any_of(separators));
    return parts;
}

}  // namespace

// Joins the non-zero counters into one text and sets count to their sum. With 3 bad stock codes
// and 2 untradable rows the text has two parts separated by a comma, and count is 5; without
// dropped rows the text is empty and count 0.
std::string droppedRowReasons(const CInstrumentRowTarget& target, int& count)
{
    // The Shanghai fixed-income duplicates are left out: every SHFI load has them, as the stock list lists them.
    const std::pair<int, const char*> reasons[] = {
        {target.droppedStockCodes, "with column 0 (stock code) outside 0..999999"},
        {target.droppedRawCodes, "with column 33 (raw code) unlike column 0"},
        {target.droppedNoCodes, "without a code (column 0 is no text)"},
        {target.droppedUntradable, "not tradable (column 25 is 0 or missing)"},
    };
    count = 0;
    std::string text;
    for (const std::pair<int, const char*>& reason : reasons) {
        if (reason.first > 0) {
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", reason.first, reason.second);
            count += reason.first;
        }
    }
    return text;
}

// ---- Columns ---------------------------------------------------------------------------------------------------

void CInstrumentRowColumns::load(const bson::BSONObj& row)
{
    // Clears only the columns the previous row had set, which is cheaper than wiping the whole
    // array for each row. The stored elements point into the row's own buffer, so they may be used
    // only while that row is alive.
    for (const int column : m_loaded) {
        m_columns[column] = bson::BSONElement();
    }
    m_loaded.clear();
    bson::BSONObjIterator it(row);
    while (it.more()) {
        const bson::BSONElement element = it.next();
        const char* name = element.fieldName();
        // Canonical decimal names only: "07" is not column 7, as a look-up by "7" would not find it.
        int column = 0;
        const char* c = name;
        // Stopping at kColumns keeps a long run of digits from overflowing the int; such a name is
        // then refused by the range test.
        for (; *c >= '0' && *c <= '9' && column < kColumns; ++c) {
            column = column * 10 + (*c - '0');
        }
        // Refuses four kinds of name: those without a leading digit, those with something after
        // the digits such as "7a", numbers outside the array, and numbers with a leading zero. "0"
        // itself passes, because nothing follows its zero.
        if (c == name || *c != '\0' || column >= kColumns || (name[0] == '0' && name[1] != '\0')) {
            continue;
        }
        // The first element of a name wins if the row repeats it, and m_loaded lists each column
        // once.
        if (m_columns[column].eoo()) {
            m_columns[column] = element;
            m_loaded.push_back(column);
        }
    }
}

// The read functions report whether a value was obtained. Callers that need a fixed value for a
// missing column set it beforehand.
bool CInstrumentRowColumns::readInt(int column, int& out) const
{
    return readBsonElement(m_columns[column], out);
}

bool CInstrumentRowColumns::readInt64(int column, long long& out) const
{
    return readBsonElement(m_columns[column], out);
}

bool CInstrumentRowColumns::readDouble(int column, double& out) const
{
    return readBsonElement(m_columns[column], out);
}

bool CInstrumentRowColumns::readText(int column, std::string& out) const
{
    return readBsonElement(m_columns[column], out);
}

// The take functions leave out untouched when the row lacks the column, so a value set earlier
// survives.
void CInstrumentRowColumns::takeInt(int column, int& out) const
{
    if (has(column)) {
        bsonValueFromElement(m_columns[column], out);
    }
}

void CInstrumentRowColumns::takeInt64(int column, long long& out) const
{
    if (has(column)) {
        // A column that is present replaces out, starting from 0 and not from the old value of
        // out.
        long long value = 0;
        readBsonElement(m_columns[column], value);
        out = value;
    }
}

void CInstrumentRowColumns::takeDouble(int column, double& out) const
{
    if (has(column)) {
        double value = 0.0;
        readBsonElement(m_columns[column], value);
        out = value;
    }
}

// ---- Market tails of general rows ------------------------------------------------------------------------------

struct CInstrumentRowReader::CMarketTail {
    // The test sees the record as well as the market, so it runs only after the columns it looks
    // at have been read.
    bool (*matches)(const std::string& market, const CInstrumentDetail& record);
    void (*read)(const CInstrumentRowColumns& columns, CInstrumentDetail& record, const CInstrumentRowTarget& target);
    bool byDate;   // read by the dated loader too
};

namespace {

// The name is a template argument so that each market gets a plain function whose address fits the
// tail table. A string literal cannot be such an argument, hence the named arrays below.
template <const char* Market>
bool isMarket(const std::string& market, const CInstrumentDetail&)
{
    return market == Market;
}

constexpr char kSHO[] = "SHO";
constexpr char kSZO[] = "SZO";
constexpr char kHK[] = "HK";
constexpr char kNEEQ[] = "NEEQ";
constexpr char kWP[] = "WP";
constexpr char kYSWP[] = "YSWP";
constexpr char kBANK[] = "BANK";
constexpr char kSOTC[] = "SOTC";

bool isFutureOptionRow(const std::string&, const CInstrumentDetail& record)
{
    // The only test that looks at the row and not at the market: it needs ContractCode, which
    // readGeneralRow fills from column 11 before trying the tails.
    return isFutureOptionCode(record.ContractCode);
}

bool isConnectMarketRow(const std::string& market, const CInstrumentDetail&)
{
    return isHGTMarket(market) || isSGTMarket(market);
}

bool isBJMarketRow(const std::string& market, const CInstrumentDetail&)
{
    return isBJMarket(market);
}

bool isFutureMarketRow(const std::string& market, const CInstrumentDetail&)
{
    return isFutureMarket(market);
}

void readStockOptionTail(const CInstrumentRowColumns& columns, CInstrumentDetail& record,
                         const CInstrumentRowTarget& target)
{
    // The tail is entered for SHO and SZO only, so whatever is not Shenzhen is Shanghai.
    const bool shenzhen = target.market == kSZO;
    record.UnderlyingMarket = shenzhen ? "SZ" : "SH";
    // The product text is the underlying's name with its code in brackets.
    const std::vector<std::string> parts = splitText(record.ProductID, "()");
    // "name(510050)" splits into "name", "510050" and an empty part, so two parts are enough. A
    // product text without brackets gives one part and leaves name and code alone.
    if (parts.size() >= 2) {
        record.UnderlyingName = parts[0];
        record.UnderlyingCode = parts[1];
    }
    columns.readText(42, record.ExpireDate);
    columns.readDouble(40, record.OptionPrice);
    columns.readInt(43, record.TypeFlags);
    columns.readText(41, record.ExtraDate2);
    columns.readDouble(47, record.ExtraValue4);
    columns.readDouble(48, record.ExtraValue5);
    if (target.loader == EStockListLoader::eByDate) {
        return;
    }
    // Pairs consecutive columns with the limits: columns 14 to 17, or 71 to 74, fill VolumeLimit5
    // to VolumeLimit8 in that order.
    int* const limits[] = {&record.VolumeLimit5, &record.VolumeLimit6, &record.VolumeLimit7, &record.VolumeLimit8};
    for (int i = 0; i < 4; ++i) {
        // Shenzhen sends these limits in columns of their own (as decimals) when it has them.
        if (shenzhen && columns.has(71 + i)) {
            // Rounds half up before the conversion: 12.6 becomes floor(13.1) = 13. A value that
            // truncToInt32 refuses gives limit 0.
            double value = 0.0;
            columns.takeDouble(71 + i, value);
            double rounded = 0.0;
            *limits[i] = detail::truncToInt32(std::floor(value + 0.5), rounded) ? static_cast<int>(rounded) : 0;
        } else {
            columns.takeInt(14 + i, *limits[i]);
        }
    }
}

void readFutureOptionTail(const CInstrumentRowColumns& columns, CInstrumentDetail& record,
                          const CInstrumentRowTarget& target)
{
    columns.readText(49, record.UnderlyingCode);
    // Split only at start-up, and only if there is exactly one dot; the dated loader keeps the
    // text whole.
    if (target.loader == EStockListLoader::eStartUp) {
        // "m2405.DF": the underlying future and its market.
        const std::vector<std::string> parts = splitText(record.UnderlyingCode, ".");
        if (parts.size() == 2) {
            record.UnderlyingCode = parts[0];
            record.UnderlyingMarket = parts[1];
        }
    }
    columns.readDouble(40, record.OptionPrice);
    columns.readDouble(47, record.ExtraValue4);
    columns.readDouble(48, record.ExtraValue5);
}

void readConnectTail(const CInstrumentRowColumns& columns, CInstrumentDetail& record,
                     const CInstrumentRowTarget& target)
{
    // Runs after the common columns, so column 43 takes the place of column 9 as the multiple, and
    // column 114 that of column 11 as the class.
    columns.readInt(51, record.GgUnderlyCode);
    columns.readInt(43, record.VolumeMultiple);
    columns.readDouble(8, record.FloatVolumn);
    columns.readDouble(7, record.TotalVolumn);
    columns.readInt(114, record.ClassCode);
    if (target.loader == EStockListLoader::eStartUp) {
        QN_LOG_PF(QN_LOG_DEBUG, "ggt mak %s code %s vol %d ", record.ExchangeID.c_str(), record.InstrumentID.c_str(),
                  record.VolumeMultiple);
    }
}

void readNeeqTail(const CInstrumentRowColumns& columns, CInstrumentDetail& record, const CInstrumentRowTarget& target)
{
    const bool startUp = target.loader == EStockListLoader::eStartUp;
    record.ExpireDate = kNoExpiry;
    columns.readInt(38, record.ExtraInt3);
    columns.takeDouble(8, record.FloatVolumn);
    columns.takeDouble(7, record.TotalVolumn);
    std::string kind;
    columns.readText(57, kind);
    // "I" gives 1 and "B" gives 2 for both loaders. "S" gives 3 at start-up but 0 for the dated
    // loader, as does any other text.
    record.TradeKind = kind == "I" ? 1 : kind == "B" ? 2 : kind == "S" && startUp ? 3 : 0;
    if (!startUp) {
        return;
    }
    std::string flag;
    columns.readText(83, flag);
    record.TypeFlags = flag == "F" ? 1 : 0;
    // Column 69 is looked at only if column 83 is not "F"; otherwise it would overwrite the flag
    // just set.
    if (record.TypeFlags == 0) {
        columns.readInt(69, record.TypeFlags);
    }
    record.PositionMainContract = 0;
    columns.readInt(70, record.PositionMainContract);
    double interest = 0.0;
    // This column counts in millionths, unlike the thousandths of the stock rows: 2500000 gives
    // 2.5. An unreadable column leaves AmountInterest as it was.
    if (columns.readDouble(56, interest)) {
        record.AmountInterest = interest / 1000000.0;
    }
    columns.readText(185, record.ProductName);
}

void readOuterSummaryTail(const CInstrumentRowColumns&, CInstrumentDetail& record, const CInstrumentRowTarget& target)
{
    // Replaces the product that readGeneralRow took from the code's first word with the contract
    // type derived from the whole code. An empty code is not passed on.
    record.ProductID = record.InstrumentID;
    if (!record.ProductID.empty()) {
        record.ProductID = DataHelper::getContractType(record.ProductID);
    }
    // A year shorter than four digits, such as 24 or a missing 0, is only reported; the row is
    // kept.
    if (std::to_string(record.ContractYear).size() < 4) {
        QN_LOG_PF(QN_LOG_ERROR, "%sYear from kpquoter is error.",
                  target.loader == EStockListLoader::eByDate ? "[getStockListByDatetime] " : "getStockListFromNet : ");
    }
}

void readEsunnyOuterTail(const CInstrumentRowColumns&, CInstrumentDetail& record, const CInstrumentRowTarget&)
{
    // The names of this feed begin with the exchange's name.
    static const std::string kExchangeName = "新加坡交易所 ";
    // Names without the prefix text pass unchanged, and only its first occurrence is cut out.
    const std::string::size_type at = record.InstrumentName.find(kExchangeName);
    if (at != std::string::npos) {
        record.InstrumentName.erase(at, kExchangeName.size());
    }
}

void readFutureTail(const CInstrumentRowColumns& columns, CInstrumentDetail& record, const CInstrumentRowTarget& target)
{
    columns.readText(49, record.UnderlyingCode);
    if (target.loader == EStockListLoader::eStartUp) {
        // "rb2405" gives product name "rb"; the dated loader leaves the product name alone.
        record.ProductName = withoutTrailingDigits(record.InstrumentName);
    }
}

void readBankTail(const CInstrumentRowColumns& columns, CInstrumentDetail& record, const CInstrumentRowTarget&)
{
    // Float and total volume keep their earlier values if the row lacks the columns.
    columns.takeDouble(8, record.FloatVolumn);
    columns.takeDouble(7, record.TotalVolumn);
}

void readCounterTail(const CInstrumentRowColumns& columns, CInstrumentDetail& record, const CInstrumentRowTarget&)
{
    // The derived fields exist only in the record type that readRow creates when its
    // counter-market test holds. For a plain record the tail adds nothing.
    CSOTCInstrumentDetail* otc = dynamic_cast<CSOTCInstrumentDetail*>(&record);
    if (otc == nullptr) {
        return;
    }
    // Fields set to a value before the read take that value when the column is missing: 0 for most
    // of them, -1 for the class, where 0 could be mistaken for a class.
    otc->OtcInt1 = 0;
    columns.readInt(78, otc->OtcInt1);
    otc->OtcInt2 = 0;
    columns.readInt(75, otc->OtcInt2);
    otc->OtcInt3 = 0;
    columns.readInt(76, otc->OtcInt3);
    columns.readInt(77, otc->OtcInt4);
    otc->OtcClass = -1;
    columns.readInt(11, otc->OtcClass);
    columns.readText(87, otc->OtcText);
    columns.readDouble(86, otc->OtcValue1);
    columns.readDouble(85, otc->OtcValue2);
    otc->OtcInt5 = 0;
    columns.readInt(79, otc->OtcInt5);
    otc->OtcInt6 = 0;
    columns.readInt(25, otc->OtcInt6);
    columns.readDouble(84, otc->OtcValue3);
    columns.readDouble(7, otc->OtcValue4);
    columns.readInt(88, otc->OtcInt7);
    columns.readInt(89, otc->OtcInt8);
    columns.readInt(21, otc->OtcDate);
    std::string date;
    // The date is tried as a number first and as text only if that gave 0. The digit check keeps
    // atoi from accepting a text that merely begins with digits.
    if (otc->OtcDate == 0 && columns.readText(21, date) && isDigits(date)) {
        otc->OtcDate = std::atoi(date.c_str());
    }
}

}  // namespace

namespace {

// The tails in the order they are tried; the first that matches reads.
const CInstrumentRowReader::CMarketTail kMarketTails[] = {
    {&isMarket<kSHO>, &readStockOptionTail, true},
    {&isMarket<kSZO>, &readStockOptionTail, true},
    {&isFutureOptionRow, &readFutureOptionTail, true},
    {&isConnectMarketRow, &readConnectTail, true},
    {&isMarket<kHK>, &readConnectTail, false},
    {&isMarket<kNEEQ>, &readNeeqTail, true},
    // Beijing reads as NEEQ in both loaders, so one reply of the server serves both.
    {&isBJMarketRow, &readNeeqTail, true},
    {&isMarket<kWP>, &readOuterSummaryTail, true},
    {&isMarket<kYSWP>, &readEsunnyOuterTail, true},
    {&isFutureMarketRow, &readFutureTail, true},
    {&isMarket<kBANK>, &readBankTail, false},
    {&isMarket<kSOTC>, &readCounterTail, false},
};

}  // namespace

// ---- Reader ----------------------------------------------------------------------------------------------------

CInstrumentRowReader::CInstrumentRowReader(CInstrumentRowTarget& target)
    : m_target(target),
      m_logPrefix(target.loader == EStockListLoader::eByDate ? "[getStockListByDatetime] " : ""),
      m_stockMarket(isStockMarket(target.traderName) && !isBJMarket(target.market)),
      m_foreignFuture(target.loader == EStockListLoader::eStartUp && isForeignFuture(target.market)),
      m_openFund(target.loader == EStockListLoader::eStartUp && isOpenFund(target.traderName)),
      m_shanghai(isShanghaiMarket(target.traderName)),
      m_shenzhen(isShenzhenMarket(target.traderName)),
      m_futureMarket(isFutureMarket(target.market)),
      m_outerSummary(target.market == kWP || target.market == kYSWP),
      m_futureOptionMarket(isFutureOptionMarket(target.market)),
      m_otc(target.loader == EStockListLoader::eStartUp && target.traderName == kSOTC),
      m_fundPlans(target.loader == EStockListLoader::eStartUp && target.traderName == "OF")
{
}

// Reads one row and appends at most one record. The order of the tests matters: stock markets come
// first, and the general path takes whatever the other three leave. A row that is refused leaves
// the instrument vector as it was.
void CInstrumentRowReader::readRow(const bson::BSONObj& row)
{
    m_columns.load(row);
    boost::shared_ptr<CInstrumentDetail> record;
    // The concrete type is chosen before any column is read, because the counter tail and the fund
    // reader later cast to it and skip their extra fields if the cast fails.
    if (m_otc) {
        record = boost::make_shared<CSOTCInstrumentDetail>();
    } else if (m_fundPlans) {
        record = boost::make_shared<COTCFundPlanInfo>();
    } else {
        record = boost::make_shared<CInstrumentDetail>();
    }
    record->ExchangeID = m_target.traderName;

    if (m_stockMarket) {
        int code = 0;
        m_columns.takeInt(0, code);
        // Negative codes too: they are no codes of a stock list.
        if (static_cast<unsigned>(code) > kLargestStockCode) {
            ++m_target.droppedStockCodes;
            return;
        }
        // Padded to six digits, since a code sent as a number has lost its leading zeros: 1
        // becomes "000001".
        record->InstrumentID = fmt::format("{:06d}", code);
        readStockRow(*record);
    } else if (m_foreignFuture) {
        readForeignFutureRow(*record);
    } else if (m_openFund) {
        // False means the record went to the fund plans and not to the instruments. It still
        // counts as loaded, so it is tallied before returning.
        if (!readOpenFundRow(record)) {
            ++m_target.loadedRows;
            return;
        }
    } else if (!readGeneralRow(*record)) {
        return;
    }
    // Done once here for every record that is appended, after its path has finished with the name.
    eraseNameQuotes(record->InstrumentName);
    m_target.instruments->push_back(record);
    ++m_target.loadedRows;
}

// Counts the trading days since listing, with negative values for subscription codes. An ordinary
// date counts the calendar days from the first one on or after it: in a calendar of 5 days,
// opening on the third gives 5 - 2 = 3. A date after the last calendar day gives 0.
void CInstrumentRowReader::readDayCountFromIPO(CInstrumentDetail& record, int openDate)
{
    const std::vector<long long>& calendar = *m_target.calendar;
    record.DayCountFromIPO = 0;
    const char* line = nullptr;
    switch (openDate) {
    case 0:
        // Without an open date the instrument counts as listed for the whole calendar.
        record.DayCountFromIPO = static_cast<int>(calendar.size());
        return;
    case kIPODate:
        record.DayCountFromIPO = -1;
        line = "IPO code: ";
        break;
    case kIPOLoanDate:
        record.DayCountFromIPO = -2;
        line = "IPO loan code: ";
        break;
    case kRationedDate:
        record.DayCountFromIPO = -3;
        line = "rationed code: ";
        break;
    case kDistributionDate:
        record.DayCountFromIPO = -4;
        line = "distribution code: ";
        break;
    default: {
        const long long openMs = utils::timeToMilliseconds(openDate, 0);
        // The binary search needs the calendar in ascending order and in milliseconds. The
        // start-up loader sorts its own; the dated loader passes on the caller's.
        const auto first = std::lower_bound(calendar.begin(), calendar.end(), openMs);
        if (first != calendar.end()) {
            record.DayCountFromIPO = static_cast<int>(calendar.end() - first);
        }
        return;
    }
    }
    // Only the four marker dates get this far, because the other cases have returned. The test
    // therefore picks -1 and -2, while -3 and -4 keep their limits unset here.
    if (record.DayCountFromIPO >= -2) {
        // Subscription codes carry their issue date and volume limits.
        m_columns.readText(19, record.IssueDate);
        m_columns.takeInt(16, record.VolumeLimit1);
        m_columns.takeInt(17, record.VolumeLimit2);
    }
    QN_LOG_PF(QN_LOG_INFO, "%s%s%s%s", m_logPrefix, line, record.ExchangeID.c_str(), record.InstrumentID.c_str());
}

void CInstrumentRowReader::readExpireDateText(CInstrumentDetail& record)
{
    // The column may come as text or as a number, so text is tried first. Trimming makes a text of
    // blanks count as empty and lets the number have its turn.
    m_columns.readText(21, record.ExpireDate);
    boost::algorithm::trim(record.ExpireDate);
    if (!record.ExpireDate.empty()) {
        return;
    }
    int date = 0;
    m_columns.readInt(21, date);
    // Zero or a negative number is no date and leaves the text empty; readStockRow later turns
    // that into the no-expiry date.
    if (date > 0) {
        try {
            record.ExpireDate = std::to_string(date);
        } catch (const std::exception&) {
            QN_LOG_PF(QN_LOG_DEBUG, "%sExpireDate parse failed %s%s %d", m_logPrefix, record.ExchangeID.c_str(),
                      record.InstrumentID.c_str(), date);
        }
    }
}

void CInstrumentRowReader::readRepoValues(CInstrumentDetail& record)
{
    m_columns.readInt(52, record.RepoValue1);
    // Both values are stored either way; a positive second one only adds a log line.
    if (m_columns.readInt(53, record.RepoValue2) && record.RepoValue2 > 0) {
        QN_LOG_PF(QN_LOG_DEBUG, "%sinterbank repurchase bondInfoDetail%s%s", m_logPrefix, record.ExchangeID.c_str(),
                  record.InstrumentID.c_str());
    }
}

// Many steps here build on earlier ones: prices need the tick, the limits need the day count and
// issue date, and the name suffix needs the flags of column 70. Moving a block means checking what
// it reads from the record.
void CInstrumentRowReader::readStockRow(CInstrumentDetail& record)
{
    const bool startUp = !byDate();
    record.AltInstrumentID = record.InstrumentID;
    if (startUp && m_shanghai && m_target.shanghaiCodes != nullptr) {
        // insert tells whether the code is new. Only new ones are noted, so that a failed pass can
        // take back exactly its own. The set also lets the fixed-income rows recognise bonds
        // listed here, which works only if Shanghai is loaded before them.
        if (m_target.shanghaiCodes->insert(record.InstrumentID).second) {
            m_target.addedShanghaiCodes.push_back(record.InstrumentID);
        }
        record.ListSource = 2;
    }
    m_columns.readText(1, record.InstrumentName);
    record.RawInstrumentID = record.InstrumentID;
    record.IsTradable = true;
    // The rows carry no multiple: a share is its own unit, and valuations multiply by it (0 would value at 0).
    record.VolumeMultiple = 1;

    if (m_columns.has(18)) {
        // In thousandths: a column value of 10 gives a tick of 0.01. Without the column the tick
        // follows from exchange and code.
        m_columns.readDouble(18, record.PriceTick);
        record.PriceTick /= kTickUnitsPerPrice;
    } else {
        record.PriceTick = getPricePrecision(record.ExchangeID, record.InstrumentID);
    }

    int openDate = 0;
    std::string openText;
    // Text first, then number: atoi gives 0 for a text that does not begin with a number, and then
    // the column is read as an int.
    if (m_columns.readText(20, openText)) {
        openDate = std::atoi(openText.c_str());
    }
    if (openDate == 0) {
        m_columns.takeInt(20, openDate);
    }
    if (startUp) {
        record.OpenDate = std::to_string(openDate);
    }
    readDayCountFromIPO(record, openDate);

    double p2 = 0.0;
    double p5 = 0.0;
    double p6 = 0.0;
    // Column 2 is the close in ticks, and columns 5 and 6 are distances from it, also in ticks.
    // With tick 0.01 and values 1050, 105 and 105, the close is 10.50, the upper limit 11.55 and
    // the lower limit 9.45.
    m_columns.takeDouble(2, p2);
    m_columns.takeDouble(5, p5);
    m_columns.takeDouble(6, p6);
    record.PreClose = p2 * record.PriceTick;
    record.PreSettlementPrice = record.PreClose;
    // A distance this small is read as no price limit, which gives the widest band: 0 to 100000.
    if (absWithin(p5)) {
        record.UpStopPrice = kNoUpperLimit;
        record.DownStopPrice = 0.0;
    } else {
        record.UpStopPrice = record.PreClose + p5 * record.PriceTick;
        record.DownStopPrice = record.PreClose - p6 * record.PriceTick;
    }

    record.AmountInterest = 0.0;
    if (m_columns.has(35)) {
        int interest = 0;
        m_columns.readInt(35, interest);
        // INT_MAX and negative values are logged and leave the interest at 0. A valid 1234 gives
        // 1.234.
        if (interest == INT_MAX || interest < 0) {
            QN_DBG_BF(QN_DBG_AREA_AMOUNT_INTEREST_INVALID,
                      "META_FIELD_STOCK_LIST_AMOUNT_INTEREST : exchange = %1%, code %2% %3%", record.ExchangeID,
                      record.InstrumentID, interest);
        } else if (interest > 0) {
            QN_DBG_BF(QN_DBG_AREA_AMOUNT_INTEREST,
                      "META_FIELD_STOCK_LIST_AMOUNT_INTEREST : exchange = %1%, code %2% %3%", record.ExchangeID,
                      record.InstrumentID, interest);
            record.AmountInterest = interest / kTickUnitsPerPrice;
        }
    }

    long long floatVolume = 0;
    long long totalVolume = 0;
    // Read as 64-bit values, because share counts can exceed the largest int, 2147483647.
    m_columns.takeInt64(8, floatVolume);
    m_columns.takeInt64(7, totalVolume);
    record.FloatVolumn = static_cast<double>(floatVolume);
    record.TotalVolumn = static_cast<double>(totalVolume);

    readExpireDateText(record);
    // Must come before the next step, which replaces "0" and an empty text with the no-expiry
    // date. Flag digits stay in ExpireDate after they have been read.
    if (!record.ExpireDate.empty() && std::atoi(record.ExpireDate.c_str()) < kFirstDate &&
        (isTypedStock(BASE_STOCK_CONVERTIBLE, record.ExchangeID, record.InstrumentID, "") ||
         isTypedStock(BASE_STOCK_DIRECTIONAL_CONVERTIBLE, record.ExchangeID, record.InstrumentID, ""))) {
        // Convertible bonds send their flags as digits in place of a date.
        record.TypedFlagA = isSpecifiedValue(record.ExpireDate, 6, '0');
        record.TypedFlagB = !isSpecifiedValue(record.ExpireDate, 5, '0');
    }
    if (record.ExpireDate.empty() || record.ExpireDate == "0") {
        record.ExpireDate = kNoExpiry;
    }
    m_columns.readText(22, record.ExtraDate1);

    // A subscription open today keeps the limits of its row; every other code takes the configured one.
    const bool subscribedToday =
        (record.DayCountFromIPO == -1 || record.DayCountFromIPO == -2) &&
        (isStock(record.ExchangeID, record.InstrumentID) || isLoan(record.ExchangeID, record.InstrumentID, 0) ||
         isShanghaiStockIPO(record.ExchangeID, record.InstrumentID)) &&
        utils::isToday(record.IssueDate);
    // Technology-board stocks are left out as well, so their VolumeLimit1 is not overwritten by
    // the configured limit.
    if (!subscribedToday && !isTypedStock(BASE_STOCK_SH_TECH_BOARD, record.ExchangeID, record.InstrumentID, "")) {
        record.VolumeLimit1 =
            ConfigCollector::instance()->getOrderLimit(record.ExchangeID, record.InstrumentID, kOrderLimitPriceType).first;
    }

    if (startUp && (DataHelper::isNewRuleMainBoard(record.ExchangeID, record.InstrumentID) ||
                    StockTypeCenter::instance()->isTypedStock(STOCK_TYPE_MAIN_BOARD, record.ExchangeID,
                                                              record.InstrumentID))) {
        // Comes after the configured limit so that the row's own value wins; if column 16 is
        // missing, the configured one stays.
        m_columns.takeInt(16, record.VolumeLimit1);
        m_columns.takeInt(17, record.VolumeLimit2);
        m_columns.takeInt(14, record.VolumeLimit3);
        m_columns.takeInt(15, record.VolumeLimit4);
        m_columns.takeInt(71, record.VolumeLimit5);
        m_columns.takeInt(72, record.VolumeLimit6);
        m_columns.takeInt(73, record.VolumeLimit7);
        m_columns.takeInt(74, record.VolumeLimit8);
        m_columns.takeInt(70, record.GgUnderlyCode);
        m_columns.takeInt(95, record.AfterVolumeLimit1);
        m_columns.takeInt(96, record.AfterVolumeLimit2);
        m_columns.takeInt(97, record.AfterVolumeLimit3);
        m_columns.takeInt(98, record.AfterVolumeLimit4);
        QN_LOG_PF(QN_LOG_DEBUG, "limit mak %s code %s flag %d max %d %d %d %d %d %d %d %d after %d %d %d %d",
                  record.ExchangeID.c_str(), record.InstrumentID.c_str(), record.GgUnderlyCode, record.VolumeLimit1,
                  record.VolumeLimit2, record.VolumeLimit3, record.VolumeLimit4, record.VolumeLimit5,
                  record.VolumeLimit6, record.VolumeLimit7, record.VolumeLimit8, record.AfterVolumeLimit1,
                  record.AfterVolumeLimit2, record.AfterVolumeLimit3, record.AfterVolumeLimit4);
    }

    record.SuspendedType = 0;
    if (m_columns.has(37)) {
        int suspended = 0;
        m_columns.readInt(37, suspended);
        // Only the sign is kept: 5 becomes 1 and -3 becomes -1.
        record.SuspendedType = suspended > 0 ? 1 : suspended < 0 ? -1 : 0;
    }
    record.ExtraInt5 = 0;
    m_columns.readInt(50, record.ExtraInt5);
    if (startUp) {
        readRepoValues(record);
    }
    m_columns.readDouble(59, record.ExtraValue6);

    record.TradeKind = 0;
    std::string kind;
    // Column 57 counts only for Shenzhen corporate bonds, where "2" gives 1; other instruments
    // keep 0.
    if (m_columns.has(57) && isShenzhenCorporateBond(record.ExchangeID, record.InstrumentID)) {
        m_columns.readText(57, kind);
        record.TradeKind = kind == "2" ? 1 : 0;
    }
    if (!startUp) {
        record.ExtraInt4 = 0;
        m_columns.readInt(46, record.ExtraInt4);
    }

    if (startUp) {
        // The default of 100 is for loans alone; another instrument without column 92 keeps the
        // value its record was created with.
        if (!m_columns.readDouble(92, record.NominalValue) && isLoan(record.ExchangeID, record.InstrumentID, 0)) {
            record.NominalValue = kDefaultNominalValue;
        }
        record.PositionMainContract = 0;
        record.TypeFlags = 0;
        if (m_columns.readInt(69, record.TypeFlags) && m_shenzhen) {
            // Takes the eight bits 12 to 19 of the flags: 0x5000 gives 5.
            record.TypeFlagsHigh = (record.TypeFlags >> 12) & 0xFF;
        }
        // For technology-board stocks this value holds the bits from which appendTechBoardSuffix
        // builds its letters, so it must be read before that call.
        m_columns.readInt(70, record.PositionMainContract);
        m_columns.readText(49, record.UnderlyingCode);
    }

    record.ExtraValue2 = 0.0;
    record.ExtraValue3 = 0.0;
    record.ExtraValue4 = 0.0;
    record.ExtraValue5 = 0.0;
    m_columns.readDouble(106, record.ExtraValue2);
    m_columns.readDouble(107, record.ExtraValue3);
    m_columns.readDouble(108, record.ExtraValue4);
    m_columns.readDouble(109, record.ExtraValue5);

    if (startUp) {
        if (m_columns.has(203) && isReitsSubscribe(record.ExchangeID, record.InstrumentID)) {
            m_columns.readInt(203, record.PhaseCode);
        }
        if (m_shanghai) {
            // Last, because it needs the name, the day count and the flags to be final.
            appendTechBoardSuffix(record);
        }
    }
}

void CInstrumentRowReader::appendTechBoardSuffix(CInstrumentDetail& record)
{
    const uint64_t secu = genSecu(record.ExchangeID, record.InstrumentID);
    // Besides category and class, the name decides: one that already contains a hyphen is left
    // alone, so it never gets a second suffix.
    if (((secu >> SECU_CATEGORY_SHIFT) & SECU_CATEGORY_MASK) != kTechBoardCategory ||
        ((secu >> SECU_CLASS_SHIFT) & SECU_CLASS_MASK) != kStockClass ||
        record.InstrumentName.find('-') != std::string::npos) {
        return;
    }
    const int flags = record.PositionMainContract;
    bool u = false;
    // Bit 0x2 works in reverse: U is set when the bit is clear. A code with day count -1 must in
    // addition be a technology-board subscription or a CDR subscription.
    if ((flags & 0x2) == 0) {
        u = record.DayCountFromIPO == -1
                ? isShanghaiSubscriptionTechBoard(record.ExchangeID, record.InstrumentID) ||
                      isShanghaiTechBoardCDRSubscribe(record.ExchangeID, record.InstrumentID)
                : true;
    }
    const bool w = (flags & 0x10) != 0;
    const bool d = (flags & 0x1) != 0;
    // For a listed stock, flags 0x11 have 0x2 clear and 0x10 and 0x1 set, which gives "-UWD"; 0x12
    // gives "-W"; 0x2 alone adds nothing, not even the hyphen.
    if (u || w || d) {
        record.InstrumentName += '-';
        if (u) record.InstrumentName += 'U';
        if (w) record.InstrumentName += 'W';
        if (d) record.InstrumentName += 'D';
    }
}

// Prices and tick are taken as sent, without the scaling of the stock rows. Column 45 names the
// real exchange in place of the trader name that readRow had set.
void CInstrumentRowReader::readForeignFutureRow(CInstrumentDetail& record)
{
    m_columns.readText(0, record.InstrumentID);
    if (m_columns.readText(1, record.InstrumentName)) {
        // Texts of this feed arrive as UTF-8 and are converted to GBK, but only if the column was
        // read.
        utils::safeUtf82Gbk(record.InstrumentName);
    }
    m_columns.readDouble(2, record.PreClose);
    m_columns.readDouble(3, record.PreSettlementPrice);
    m_columns.readDouble(5, record.UpStopPrice);
    m_columns.readDouble(6, record.DownStopPrice);
    m_columns.readInt(25, record.MainContract);
    m_columns.readInt(9, record.VolumeMultiple);
    m_columns.readDouble(129, record.MultipleValue);
    m_columns.readDouble(18, record.PriceTick);
    m_columns.readText(10, record.ProductID);
    if (m_columns.readText(128, record.ProductName)) {
        utils::safeUtf82Gbk(record.ProductName);
    }
    long long date = 0;
    if (m_columns.readInt64(21, date) && date != 0) {
        record.ExpireDate = std::to_string(date);
    }
    // Reset so that a missing column 23 cannot repeat the date of column 21. A zero is no date and
    // leaves the text field alone.
    date = 0;
    if (m_columns.readInt64(23, date) && date != 0) {
        record.ExtraDate2 = std::to_string(date);
    }
    m_columns.readText(22, record.ExtraDate1);
    m_columns.readText(45, record.ExchangeID);
    // Column 120 fills two fields, the open date and the raw code.
    if (m_columns.readText(120, record.OpenDate)) {
        record.RawInstrumentID = record.OpenDate;
    }
    m_columns.readText(121, record.IssueDate);
    m_columns.readText(122, record.AltInstrumentID);
    // The number is stored as text, so a row without column 38 gets "0" and not an empty text.
    int text = 0;
    m_columns.readInt(38, text);
    record.ExtraText1 = std::to_string(text);
    if (m_columns.readText(44, record.ExchangeName)) {
        utils::safeUtf82Gbk(record.ExchangeName);
    }
    m_columns.readText(127, record.ContractCode);
    m_columns.readText(125, record.UnderlyingCode);
    m_columns.readText(123, record.UnderlyingMarket);
    m_columns.readText(124, record.UnderlyingName);
    m_columns.readInt(134, record.AfterVolumeLimit1);
    m_columns.readDouble(133, record.ExtraValue5);
    m_columns.readDouble(135, record.ExtraValue4);
    m_columns.readInt(137, record.AfterVolumeLimit3);
    m_columns.readInt(136, record.AfterVolumeLimit2);
}

// Returns true if the record should be appended as an instrument, and false if it has been filed
// as a fund plan. It takes the shared pointer because the plan list then shares ownership of the
// same record.
bool CInstrumentRowReader::readOpenFundRow(const boost::shared_ptr<CInstrumentDetail>& record)
{
    record->ExchangeID = "OTC";
    m_columns.readText(0, record->InstrumentID);
    m_columns.readText(32, record->AltInstrumentID);
    m_columns.readText(1, record->InstrumentName);
    const boost::shared_ptr<COTCFundPlanInfo> plan = boost::dynamic_pointer_cast<COTCFundPlanInfo>(record);
    // Funds of a trader other than "OF" have a plain record, so the cast gives null and they stay
    // ordinary instruments.
    if (!plan || m_target.fundPlans == nullptr) {
        return true;
    }
    m_columns.readDouble(84, plan->FundValue1);
    int flag = 0;
    m_columns.readInt(76, flag);
    // 1 stays 1, 2 becomes 0, and a missing or other value becomes -1.
    plan->FundFlags.push_back(flag == 1 ? 1 : flag == 2 ? 0 : -1);
    plan->FundInt1 = 0;
    m_columns.readInt(24, plan->FundInt1);
    m_columns.readText(90, plan->FundText);
    m_columns.readDouble(85, plan->FundValue2);
    int kind = 0;
    m_columns.readInt(78, kind);
    // Kinds 1, 2 and 3 become 1, 4 and 5; anything else, a missing column included, becomes 3.
    plan->FundKind = kind == 1 ? 1 : kind == 2 ? 4 : kind == 3 ? 5 : 3;
    m_target.fundPlans->push_back(plan);
    return false;
}

// Returns false for a row that must not be listed. Common columns are read first and the market
// tail after them, so a tail can override a common value; the checks that drop a row early spare
// the remaining reads.
bool CInstrumentRowReader::readGeneralRow(CInstrumentDetail& record)
{
    const bool startUp = !byDate();
    const std::string& market = m_target.market;
    if (m_outerSummary) {
        m_columns.readText(44, record.ExchangeName);
        // Rows of the summary markets name their real exchange, which replaces the trader name.
        // Later tests on record.ExchangeID therefore see that exchange, while tests on market
        // still see the summary.
        m_columns.readText(45, record.ExchangeID);
    }
    if (m_futureMarket || m_outerSummary || market == "NYSE" || market == "NASDAQ") {
        m_columns.readText(11, record.ContractCode);
        if (startUp) {
            if (m_futureMarket) {
                m_columns.takeDouble(4, record.NominalValue);
            }
            int flag = 0;
            m_columns.readInt(34, flag);
            record.ExtraFlag = flag == 1;
        }
    }
    m_columns.readText(32, record.AltInstrumentID);
    m_columns.readText(0, record.InstrumentID);
    m_columns.readText(33, record.RawInstrumentID);
    // If both columns are missing, the two empty texts are equal and pass; the next check then
    // counts the row as one without a code.
    if (record.InstrumentID != record.RawInstrumentID) {
        ++m_target.droppedRawCodes;
        return false;
    }
    // A code sent as a number, or not at all, reads as no code: such a record could be found by no key.
    if (record.InstrumentID.empty()) {
        ++m_target.droppedNoCodes;
        return false;
    }
    m_columns.readText(1, record.InstrumentName);

    if (isHGTMarket(record.ExchangeID) || isSGTMarket(record.ExchangeID)) {
        // A virtual connect code stands for a price-step table, which its name carries.
        if (isGgtVirtualCode(record.InstrumentID)) {
            // The name has to be parsed before it is replaced by the code, since the step table is
            // in the name. Without a data center the parsing is skipped, but the name is replaced
            // all the same.
            if (CQuoteTableLoad::dataCenter(startUp ? kStartUpLoader : "getStockListByDatetime")) {
                DataHelper::ParseMinPriceDiff(record.ExchangeID, record.InstrumentName);
            }
            record.InstrumentName = record.InstrumentID;
        }
        if (startUp) {
            record.PositionMainContract = 0;
            record.TypeFlags = 0;
            m_columns.readInt(69, record.TypeFlags);
            m_columns.readInt(70, record.PositionMainContract);
        }
    }

    record.RawInstrumentID = record.InstrumentID;
    m_columns.readText(10, record.ProductID);
    if (m_outerSummary) {
        // The product is the code's first word.
        const std::string::size_type first = record.InstrumentID.find_first_not_of(" \t\r\n\f\v");
        record.ProductID = first == std::string::npos ? std::string() : record.InstrumentID.substr(first);
        record.ProductID = record.ProductID.substr(0, record.ProductID.find(' '));
    }

    // atoi turns the text "6" into 6, and a text that does not begin with a number into 0.
    if (startUp && m_columns[11].type() == bson::kString) {
        // Some feeds send the class as quoted text.
        record.ClassCode = std::atoi(m_columns[11].valuestr());
    } else {
        m_columns.takeInt(11, record.ClassCode);
    }
    m_columns.takeInt(12, record.ContractYear);
    m_columns.takeInt(13, record.ContractMonth);
    m_columns.takeInt(14, record.VolumeLimit3);
    m_columns.takeInt(15, record.VolumeLimit4);
    m_columns.takeInt(16, record.VolumeLimit1);
    m_columns.takeInt(17, record.VolumeLimit2);
    m_columns.takeInt(9, record.VolumeMultiple);
    m_columns.takeDouble(18, record.PriceTick);
    m_columns.readText(19, record.IssueDate);
    m_columns.readText(20, record.OpenDate);
    if (startUp) {
        m_columns.readText(21, record.ExpireDate);
    } else {
        readExpireDateText(record);
    }
    m_columns.readText(22, record.ExtraDate1);
    m_columns.readText(23, record.ExtraDate2);
    m_columns.takeInt(24, record.PhaseCode);
    // Starts at 0, so a missing column counts as not tradable. For futures and their options that
    // drops the row; other markets keep it, and it only decides IsTradable at the end.
    int tradable = 0;
    m_columns.takeInt(25, tradable);
    // Futures and their options list only the contracts that trade.
    if ((m_futureMarket || m_futureOptionMarket) && tradable == 0) {
        ++m_target.droppedUntradable;
        return false;
    }

    m_columns.takeInt(26, record.ExtraInt1);
    m_columns.takeInt(27, record.ExtraInt2);
    m_columns.takeDouble(28, record.ExtraRatio1);
    m_columns.takeDouble(29, record.ExtraRatio2);
    int recent = 0;
    m_columns.takeInt(31, recent);
    m_columns.takeInt(30, record.MainContract);
    if (startUp) {
        m_columns.takeInt(58, record.PositionMainContract);
    }
    readRepoValues(record);
    m_columns.readDouble(60, record.ExtraValue7);
    if (startUp) {
        m_columns.readDouble(59, record.ExtraValue6);
    }
    // Prices here are direct values, not counts of ticks as in the stock rows.
    m_columns.readDouble(2, record.PreClose);
    m_columns.readDouble(5, record.UpStopPrice);
    m_columns.readDouble(6, record.DownStopPrice);
    m_columns.readDouble(3, record.PreSettlementPrice);
    int multiple = 0;
    m_columns.readInt(9, multiple);
    record.MultipleValue = multiple;
    m_columns.readDouble(39, record.ExtraValue1);

    // The first match ends the search. A tail not meant for the dated loader is passed over there,
    // so a later one may still match.
    for (const CMarketTail& tail : kMarketTails) {
        if ((startUp || tail.byDate) && tail.matches(market, record)) {
            tail.read(m_columns, record, m_target);
            break;
        }
    }

    record.IsTradable = tradable > 0;
    record.IsRecent = recent > 0;
    // Comes after IsTradable is set, because the fixed-income step overrides it.
    if (startUp && isShFiMarket(record.ExchangeID)) {
        return readShanghaiFixedIncome(record);
    }
    return true;
}

// Completes a fixed-income row with the defaults that stock rows get in readStockRow, or returns
// false for a code the Shanghai list already holds. The duplicate is skipped without raising a
// drop counter.
bool CInstrumentRowReader::readShanghaiFixedIncome(CInstrumentDetail& record)
{
    // The platform lists the exchange's bonds again: the stock list has them already.
    if (m_target.shanghaiCodes != nullptr && m_target.shanghaiCodes->count(record.InstrumentID) != 0) {
        return false;
    }
    QN_LOG_PF(QN_LOG_DEBUG, "shgs code: %s %s", record.ExchangeID.c_str(), record.InstrumentID.c_str());
    ++m_target.shanghaiFixedIncomeRows;
    // These rows are listed whatever column 25 said.
    record.IsTradable = true;
    // An upper limit of about zero means none was sent, so the row gets the same wide band as a
    // stock without limits.
    if (absWithin(record.UpStopPrice)) {
        record.UpStopPrice = kNoUpperLimit;
        record.DownStopPrice = 0.0;
    }
    double interest = 0.0;
    m_columns.takeDouble(35, interest);
    // In thousandths, as in the stock rows: 1234 gives 1.234, and a missing column gives 0.
    record.AmountInterest = interest / kTickUnitsPerPrice;
    m_columns.takeDouble(8, record.FloatVolumn);
    m_columns.takeDouble(7, record.TotalVolumn);
    if (record.ExpireDate.empty() || record.ExpireDate == "0") {
        record.ExpireDate = kNoExpiry;
    }
    record.SuspendedType = 0;
    record.ExtraInt5 = 0;
    record.TradeKind = 0;
    m_columns.takeDouble(92, record.NominalValue);
    // Checked after the read, so a nominal value sent as zero gets the default of 100 just like a
    // missing one.
    if (absWithin(record.NominalValue)) {
        record.NominalValue = kDefaultNominalValue;
    }
    m_columns.takeInt(69, record.TypeFlags);
    m_columns.takeInt(70, record.PositionMainContract);
    m_columns.takeDouble(106, record.ExtraValue2);
    m_columns.takeDouble(107, record.ExtraValue3);
    m_columns.takeDouble(108, record.ExtraValue4);
    m_columns.takeDouble(109, record.ExtraValue5);
    // Tells these records apart from the Shanghai stock rows, which carry 2.
    record.ListSource = 3;
    return true;
}

}  // namespace qnservice
