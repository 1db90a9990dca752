/*
 * Keeps one history file of period volumes per stock in memory, both as the file itself and as a
 * map of parsed stocks. A load takes the bytes from disk or from a file object, unpacks them if
 * needed, parses them stock by stock into the map and sets the file pointer last. Look-ups then
 * work out volumes and shares for spans of seconds within a day, and the file can be handed out
 * again, plain or packed. One reader-writer mutex guards both members but is held for single steps
 * only, so a reader can meet a partly filled map during a load.
 */
#include "market/HistDataCache.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>
#include <json/json.h>
#include <openssl/evp.h>

#include "config/ConfigCollector.h"
#include "helper/LogOnceKeys.h"
#include "record/ClassicNumberText.h"
#include "record/NumberHelper.h"
#include "records/HistDataRecords.h"
#include "utils/Compression.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

// Look-ups share the mutex and changes take it alone. The methods that lock do so themselves, so
// none of them may be called while the lock is already held.
typedef boost::shared_lock<utils::CReadMostlyMutex> ReadLock;
typedef boost::unique_lock<utils::CReadMostlyMutex> WriteLock;

// getFile writes the packed bytes under this name and load reads them from it, so a packed file
// object can travel from one cache to another.
const char* const kContentField = "content";
const char* const kFileSizeLimitSetting = "histDataFileSizeLimit";

std::string formatText(const char* format, const std::string& a)
{
    return (boost::format(format) % a).str();
}

// boost::format prints by the type of the argument, not by the letter in the format, so "%ld"
// takes a size_t and "%d" takes a text.
template <class A, class B>
std::string formatText(const char* format, const A& a, const B& b)
{
    return (boost::format(format) % a % b).str();
}

// Leading digits as atoi reads them, held within the int range instead of overflowing.
long long readLeadingInteger(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        // Digits stop counting once the value is past INT_MAX + 1, so the 64-bit value cannot
        // overflow however long the text is. The extra 1 lets "-2147483648" be read exactly, while
        // "3000000000" is held at 2147483647 by the last line.
        if (value <= static_cast<long long>(INT_MAX) + 1) {
            value = value * 10 + (text[pos] - '0');
        }
    }
    value = negative ? -value : value;
    return std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value));
}

int readInt(const std::string& text)
{
    return static_cast<int>(readLeadingInteger(text));
}

double readDouble(const std::string& text)
{
    return classicAtof(text);
}

// HH:MM as the number HHMM, then HHMMSS.
int readPeriodTime(std::string text)
{
    utils::string_replace(text, ':', std::string());
    // "09:30" becomes "0930", then 930, then 93000. The product is formed in 64 bits and clamped
    // afterwards, since a large number times 100 would not fit an int.
    return clampToInt(readLeadingInteger(text) * 100);
}

// Whether atoi or atof would read a number off the text, not a 0 for want of one.
bool startsWithNumber(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
    }
    return pos < text.size() && text[pos] >= '0' && text[pos] <= '9';
}

std::string md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest answers 1 on success; anything else throws, so a file never gets a checksum made
    // from an unfilled buffer.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("md5 digest Failed");
    }
    static const char* const kHex = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int k = 0; k < length; ++k) {
        // The high half of each byte comes first, in lower-case digits, which gives the usual
        // 32-character form of an MD5.
        text.push_back(kHex[digest[k] >> 4]);
        text.push_back(kHex[digest[k] & 0x0F]);
    }
    return text;
}

typedef bool (*ByteCoder)(const std::vector<unsigned char>&, std::vector<unsigned char>&);

// Packs (or unpacks) the bytes with the function of a compression type, 1 or 3.
bool codeBytes(int type, bool pack, const std::string& in, std::string& out)
{
    const ByteCoder inflate = utils::zlibDecompress;   // picks the overload of whole vectors
    // Any type other than zlib falls to LZMA here, so callers test isCompressed first.
    const ByteCoder coder = type == HistDataCache::kCompressZlib ? (pack ? utils::zlibCompress : inflate)
                                                                 : (pack ? utils::LzmaComp : utils::LzmaDecomp);
    const std::vector<unsigned char> input(in.begin(), in.end());
    std::vector<unsigned char> output;
    if (!coder(input, output)) {
        // The output text is left as it was when the coder fails, and the caller decides what to
        // throw.
        return false;
    }
    out.assign(output.begin(), output.end());
    return true;
}

// Every other number, 0 included, means that the content is kept as plain text.
bool isCompressed(int type)
{
    return type == HistDataCache::kCompressZlib || type == HistDataCache::kCompressLzma;
}

// The largest history file read: the setting when it is positive, else the inflate cap, which a compressed
// file could not exceed either.
std::size_t historyFileSizeLimit()
{
    // 0 is the answer for a setting that is absent, so an absent, zero or negative setting falls
    // back to the inflate cap.
    const long long limit = ConfigCollector::instance()->getInt(kFileSizeLimitSetting, "*", 0);
    return limit > 0 ? static_cast<std::size_t>(limit) : utils::kMaxInflatedBytes;
}

// The whole content of the history file, or nothing (after an INFO line naming the cause) for a file that is not
// a regular file (a device such as /dev/zero, a FIFO, a directory) or holds more than the limit. The file is
// opened without blocking, so a FIFO without a writer is refused at once instead of waiting.
void readHistoryFile(const std::string& path, std::string& content)
{
    content.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A file that cannot be opened leaves the content empty, as the refusals below do;
        // createFileInfo turns an empty content into its exception.
        return;
    }
    const std::size_t limit = historyFileSizeLimit();
    struct stat info {};
    // The open descriptor is examined, not the path, so the test holds for the very file that is
    // read below even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        QN_LOG_BF(QN_LOG_INFO, "[HDT] file [%s] refused: not a regular file", path);
        ::close(fd);
        return;
    }
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        QN_LOG_BF(QN_LOG_INFO, "[HDT] file [%s] refused: [%ld(B)] over the limit of [%ld(B)]", path,
                  static_cast<long long>(info.st_size), limit);
        ::close(fd);
        return;
    }
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal has failed without losing data, so it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            content.clear();   // a file that cannot be read whole is not read at all
            break;
        }
        if (got == 0) {
            break;
        }
        // The size taken before is only a snapshot, so the limit is tested again before each
        // append; the content never grows past it.
        if (content.size() + static_cast<std::size_t>(got) > limit) {
            QN_LOG_BF(QN_LOG_INFO, "[HDT] file [%s] refused: grew over the limit of [%ld(B)] while read", path, limit);
            content.clear();
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
}

}  // namespace

HistDataCache::HistDataCache() = default;

HistDataCache::~HistDataCache() = default;

// The form of load that does not throw: a failure ends in a log line, and a caller who must know
// whether data is there can ask getHistStockCount.
void HistDataCache::init(const std::string& path)
{
    try {
        load(path);
    } catch (const std::exception& e) {
        QN_LOG_BF(QN_LOG_INFO, "[HDT] history data cache init FAILED, error: %s", e.what());
    }
}

void HistDataCache::load(const std::string& path)
{
    // The file is read before the cache is touched, so a missing, empty or refused file leaves
    // earlier data in place. A failure in the load that follows clears the cache. Type 0 keeps the
    // content plain.
    load(createFileInfo(path, 0));
}

boost::shared_ptr<CFileInfo> HistDataCache::createFileInfo(const std::string& path, int compressType)
{
    if (path.empty()) {
        throw std::runtime_error("load json file Failed, error: file is not given");
    }
    QN_LOG_BF(QN_LOG_INFO, "[HDT] load json file [%s]", path);
    std::string content;
    readHistoryFile(path, content);
    if (content.empty()) {
        throw std::runtime_error(formatText("create file info Failed, file of [%d] is empty", path));
    }
    const boost::shared_ptr<CFileInfo> fileInfo = boost::make_shared<CFileInfo>();
    // Both kinds of slash are accepted: "data/hist.json" and "data\hist.json" both give
    // "hist.json", and a path without one is the name itself.
    const std::string::size_type slash = path.find_last_of("\\/");
    fileInfo->m_strFileName = slash == std::string::npos ? path : path.substr(slash + 1);
    if (isCompressed(compressType)) {
        if (!codeBytes(compressType, true, content, fileInfo->m_strContent)) {
            throw std::runtime_error(formatText("compress file by type [%d] Failed, file_size [%ld]", compressType,
                                                content.size()));
        }
        QN_LOG_BF(QN_LOG_INFO, "[HDT] source file [%s] size compressed from [%ld(B)] to [%ld(B)] by compress type [%d]",
                  fileInfo->m_strFileName, content.size(), fileInfo->m_strContent.size(), compressType);
    } else {
        fileInfo->m_strContent = content;
    }
    // Taken over the unpacked bytes whatever the compress type, so the checksum identifies the
    // file's text and not one packed form of it.
    fileInfo->m_strMd5 = md5Hex(content);
    fileInfo->m_nCompressType = compressType;
    QN_LOG_BF(QN_LOG_INFO, "[HDT] create file info SUCC, file: %s, md5: %s", fileInfo->m_strFileName,
              fileInfo->m_strMd5);
    return fileInfo;
}

// Works on the caller's object itself: the content is filled in, unpacked and its type set to 0,
// and the object then becomes the cached file. The caller must not change it afterwards. A failure
// on the way empties the whole cache, earlier stocks included.
void HistDataCache::load(const boost::shared_ptr<CFileInfo>& fileInfo)
{
    try {
        if (!fileInfo) {
            throw std::runtime_error("load from file info Failed, file info is null");
        }
        // Text content has priority; the binary document is opened only when there is none, which
        // is the shape getFile gives a packed file.
        if (fileInfo->m_strContent.empty()) {
            // An empty BSON document is 5 bytes.
            if (fileInfo->m_objBinary.objsize() < 6) {
                throw std::runtime_error("load from file info Failed, binary data is empty");
            }
            const bson::BSONElement content = fileInfo->m_objBinary.getField(kContentField);
            if (content.eoo() || content.type() != bson::kBinData) {
                throw std::runtime_error("load from file info Failed, parse binary data error");
            }
            int length = 0;
            const char* bytes = content.binData(length);
            if (bytes == nullptr || length <= 0) {
                throw std::runtime_error("load from file info Failed, file content after parse binary data is empty");
            }
            fileInfo->m_strContent.assign(bytes, static_cast<std::size_t>(length));
        }
        if (isCompressed(fileInfo->m_nCompressType)) {
            std::string plain;
            if (!codeBytes(fileInfo->m_nCompressType, false, fileInfo->m_strContent, plain)) {
                throw std::runtime_error(formatText("decompress file by type [%d] Failed, file_size [%ld] ",
                                                    fileInfo->m_nCompressType, fileInfo->m_strContent.size()));
            }
            // Content and type change together, so the object never claims to be packed while
            // holding plain text, and getFile can rely on the cached content being plain.
            fileInfo->m_strContent.swap(plain);
            fileInfo->m_nCompressType = 0;
        }
        // Parsing comes before setFile, so getFile does not hand out a file whose text could not
        // be parsed.
        loadFromString(fileInfo->m_strContent);
        setFile(fileInfo);
    } catch (const std::exception& e) {
        // The text is copied first, and callers get a runtime_error whatever kind of standard
        // exception was caught.
        const std::string text = e.what();
        reset();
        throw std::runtime_error(text);
    }
}

// Adds to the map without clearing it: a stock with the same market and code is replaced, and
// others from an earlier load stay.
void HistDataCache::loadFromString(const std::string& json)
{
    Json::Value root;
    Json::Reader reader;
    const char* begin = json.c_str();
    bool parsed = false;
    try {
        // The text is taken up to its first NUL byte, and the last argument tells the reader not
        // to collect comments.
        parsed = reader.parse(begin, begin + std::strlen(begin), root, false);
    } catch (const std::exception&) {
        // The reader gives up on nesting too deep for it by throwing.
        parsed = false;
    }
    // A root that is neither null nor an object (an array, a text) has no stocks; the JSON library would refuse
    // its member names with an exception of its own, not the runtime_error a caller is promised.
    if (!parsed || !(root.isObject() || root.isNull())) {
        throw std::runtime_error("parse json string Failed, error: please check the source data");
    }
    int unreadPeriods = 0;
    int unreadStocks = 0;
    std::string firstStock;
    std::string firstPeriod;
    // A stock whose "Exchange" names no market is filed under the empty market, where a look-up by "SH" or "SZ"
    // misses it with an error that names only the code: the load says how many.
    int unplacedStocks = 0;
    std::string firstUnplaced;
    std::string firstExchange;
    for (const std::string& name : root.getMemberNames()) {
        if (name.empty()) {
            continue;
        }
        const Json::Value& value = root[name];
        if (!value.isObject()) {
            continue;
        }
        const boost::shared_ptr<CHistStockData> stock = boost::make_shared<CHistStockData>();
        stock->m_strCode = name;
        std::string period;
        // The stock is filled completely before add makes it visible, so a reader may miss a stock
        // during a load but does not see one half parsed.
        const int unread = parse(value, stock, period);
        add(stock);
        // The counter is raised only for a stock with an empty market, and its old value of 0
        // marks the first one, which alone is quoted in the log line. The quoted texts are cut to
        // 64 bytes to keep that line short.
        if (stock->m_strMarket.empty() && unplacedStocks++ == 0) {
            firstUnplaced = name.substr(0, 64);
            const Json::Value& exchange = value["Exchange"];
            firstExchange = exchange.isString() ? exchange.asString().substr(0, 64) : std::string("(none)");
        }
        if (unread > 0) {
            if (unreadStocks++ == 0) {
                firstStock = name.substr(0, 64);
                firstPeriod = period;
            }
            unreadPeriods += unread;
        }
    }
    // Needed for the size alone; add has released its own lock by now. The number logged counts
    // map entries, so a Hong Kong connect stock counts twice.
    ReadLock lock(m_dataMutex);
    QN_LOG_BF(QN_LOG_INFO, "[HDT] load data of stocks SUCC, number of stocks: [%d]", m_stocks.size());
    if (unreadPeriods > 0) {
        QN_LOG_BF(QN_LOG_INFO,
                  "[HDT] [%d] periods of [%d] stocks are no \"HH:MM-HH:MM\": \"volume,ratio\" text of numbers: "
                  "filed with 0 where a number is missing (a value that is no text: skipped), first: stock [%s] "
                  "period [%s]",
                  unreadPeriods, unreadStocks, firstStock, firstPeriod);
    }
    if (unplacedStocks > 0) {
        QN_LOG_BF(QN_LOG_INFO,
                  "[HDT] [%d] stocks have no \"Exchange\" of \"Shanghai\", \"ShenZhen\" or \"HongKong\": filed "
                  "under the empty market, so a look-up by \"SH\", \"SZ\" or \"SGT\" misses them, first: "
                  "stock [%s] Exchange [%s]",
                  unplacedStocks, firstUnplaced, firstExchange);
    }
}

// JsonCpp lists member names in sorted order, so periods with zero-padded hours are stored in time
// order. getTargetRate and getAPV stop at the first period that starts too late and depend on
// this: "9:30-9:35" would be filed after "13:00-13:05".
int HistDataCache::parse(const Json::Value& stockObject, const boost::shared_ptr<CHistStockData>& stock,
                         std::string& firstUnread)
{
    // Periods filed with a 0 for want of a number, or skipped as no text: a producer's typo would otherwise look
    // like a quiet period, so the load says how many.
    int unread = 0;
    const auto noteUnread = [&unread, &firstUnread](const std::string& name) {
        if (unread++ == 0) {
            firstUnread = name.substr(0, 64);
        }
    };
    for (const std::string& name : stockObject.getMemberNames()) {
        const Json::Value& member = stockObject[name];
        if (!member.isString()) {
            // Only a name with a dash could have been a period, so other members that are not text
            // are passed over without being counted.
            if (name != "EnableFlag" && name != "Exchange" && name != "Summary"
                && name.find('-') != std::string::npos) {
                noteUnread(name);
            }
            continue;
        }
        const std::string text = member.asString();
        if (name == "EnableFlag") {
            stock->m_strEnableFlag = text;
            continue;
        }
        if (name == "Exchange") {
            if (text == "Shanghai") {
                stock->m_strMarket = "SH";
            } else if (text == "ShenZhen") {
                stock->m_strMarket = "SZ";
            } else if (text == "HongKong") {
                stock->m_strMarket = "SGT";
            }
            continue;
        }
        std::string value = text;
        // Blanks go before the split, so "1200, 0.02" reads as "1200,0.02".
        utils::string_replace(value, ' ', std::string());
        std::vector<std::string> parts;
        if (name == "Summary") {
            utils::split(parts, value, ",");
            // The summary is taken with seven or more values, the eighth being optional; a shorter
            // one leaves the stock's summary fields at their defaults.
            if (parts.size() >= 7) {
                stock->m_dSummary0 = readDouble(parts[0]);
                stock->m_nSummary1 = readInt(parts[1]);
                stock->m_nSummary2 = readInt(parts[2]);
                stock->m_nSummary3 = readInt(parts[3]);
                stock->m_dSummary4 = readDouble(parts[4]);
                stock->m_dSummary5 = readDouble(parts[5]);
                stock->m_dSummary6 = readDouble(parts[6]);
                if (parts.size() >= 8) {
                    stock->m_dSummary7 = readDouble(parts[7]);
                }
            }
            continue;
        }
        const std::string::size_type dash = name.find('-');
        if (dash == std::string::npos) {
            continue;
        }
        const boost::shared_ptr<CHistVolData> point = boost::make_shared<CHistVolData>();
        // "09:30-09:35" is cut at its first dash and gives a start of 93000 and an end of 93500.
        std::string start = name.substr(0, dash);
        std::string end = name.substr(dash + 1);
        utils::string_replace(start, ':', std::string());
        utils::string_replace(end, ':', std::string());
        point->m_nStartTime = readPeriodTime(start);
        point->m_nEndTime = readPeriodTime(end);
        utils::split(parts, value, ",");
        if (parts.size() >= 2) {
            point->m_nPeriodVolume = readInt(parts[0]);
            point->m_dRatio = readDouble(parts[1]);
        }
        // "1200,abc" is filed with volume 1200 and ratio 0 and is counted here. The period is kept
        // either way, so the count is the only trace of the missing number.
        if (!(startsWithNumber(start) && startsWithNumber(end) && parts.size() >= 2 && startsWithNumber(parts[0])
              && startsWithNumber(parts[1]))) {
            noteUnread(name);
        }
        stock->m_vecVolData.push_back(point);
    }
    return unread;
}

void HistDataCache::add(const boost::shared_ptr<CHistStockData>& stock)
{
    if (!stock) {
        return;
    }
    WriteLock lock(m_dataMutex);
    m_stocks[stock->m_strMarket + stock->m_strCode] = stock;
    // Hong Kong connect stocks are asked for under either connect market.
    if (stock->m_strMarket == "SGT") {
        // Both keys point to one object, whose own market stays "SGT".
        m_stocks["HGT" + stock->m_strCode] = stock;
    }
}

boost::shared_ptr<CFileInfo> HistDataCache::getFile(int compressType)
{
    // A loaded file is never changed, only replaced: the copy of the pointer keeps this one whole.
    boost::shared_ptr<const CFileInfo> loaded;
    {
        ReadLock lock(m_dataMutex);
        loaded = m_spFile;
    }
    if (!loaded) {
        throw std::runtime_error("[HDT] history data cache is not init");
    }
    // Each call builds a new object, so the caller may change the result without touching the
    // cached file. The checksum is carried over, not computed again.
    const boost::shared_ptr<CFileInfo> fileInfo = boost::make_shared<CFileInfo>();
    fileInfo->m_strFileName = loaded->m_strFileName;
    fileInfo->m_strMd5 = loaded->m_strMd5;
    fileInfo->m_nCompressType = compressType;
    if (isCompressed(compressType)) {
        std::string compressed;
        // The packing runs after the lock was released, so a slow compression does not hold up a
        // load or a reset.
        if (!codeBytes(compressType, true, loaded->m_strContent, compressed)) {
            throw std::runtime_error(formatText("compress file by type [%d] Failed, file_size [%ld] ", compressType,
                                                loaded->m_strContent.size()));
        }
        QN_LOG_BF(QN_LOG_INFO, "[HDT] file [%s] size compressed from [%ld(B)] to [%ld(B)] by compress type [%d], md5: %s",
                  fileInfo->m_strFileName, loaded->m_strContent.size(), compressed.size(), compressType,
                  fileInfo->m_strMd5);
        bson::BSONObjBuilder builder;
        builder.appendBinData(kContentField, static_cast<int>(compressed.size()), bson::BinDataGeneral,
                              compressed.data());
        // A packed file travels in the binary document only and its text content stays empty,
        // which is how load knows to open the document.
        fileInfo->m_objBinary = builder.obj();
    } else {
        fileInfo->m_strContent = loaded->m_strContent;
    }
    return fileInfo;
}

// The part of a period that has passed at time t. For 34200 to 34500, t = 34350 gives 150 / 300 =
// 0.5, an earlier t gives 0 and a later one 1. The tests come before the division, so a period
// without length never divides by zero.
double HistDataCache::getRatio(int t, int start, int end)
{
    if (t >= end) {
        return 1.0;
    }
    if (t <= start || end <= start) {
        return 0.0;
    }
    return static_cast<double>(t - start) / static_cast<double>(end - start);
}

int HistDataCache::toDaySecond(int hhmmss)
{
    // 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215. Periods are stored as HHMMSS, whose differences
    // are not seconds, so they are converted before any share is taken.
    return (hhmmss / 10000) * 3600 + ((hhmmss % 10000) / 100) * 60 + hhmmss % 100;
}

// Takes no lock, so the caller must hold the mutex. The returned pointer keeps the stock alive
// after a reset or a newer load has dropped it from the map.
boost::shared_ptr<CHistStockData> HistDataCache::findStock(const std::string& market, const std::string& code) const
{
    const auto found = m_stocks.find(market + code);
    return found == m_stocks.end() ? boost::shared_ptr<CHistStockData>() : found->second;
}

// Sums the ratios passed at each of the three times and places atSecond between the other two.
// With ratios 0.2 for 09:30-09:35 and 0.3 for 09:35-09:40, asking 09:30 to 09:40 at 09:35 gives
// 0.2 / 0.5 = 0.4. The answer is not held within 0 and 1: a time before the start gives a negative
// one.
double HistDataCache::getTargetRate(const std::string& market, const std::string& code, int startSecond,
                                    int endSecond, int atSecond)
{
    ReadLock lock(m_dataMutex);
    const boost::shared_ptr<CHistStockData> stock = findStock(market, code);
    if (!stock) {
        throw std::runtime_error(
            formatText("get target rate Failed, error: history volume data of stock [%s] not found", code));
    }
    double begin = 0.0;
    double end = 0.0;
    double at = 0.0;
    for (const boost::shared_ptr<CHistVolData>& point : stock->m_vecVolData) {
        if (!point) {
            continue;
        }
        const int s = toDaySecond(point->m_nStartTime);
        const int e = toDaySecond(point->m_nEndTime);
        // A period that starts at or after all three times adds nothing to any sum, and neither do
        // the later ones.
        if (s >= startSecond && s >= endSecond && s >= atSecond) {
            break;
        }
        begin += getRatio(startSecond, s, e) * point->m_dRatio;
        end += getRatio(endSecond, s, e) * point->m_dRatio;
        at += getRatio(atSecond, s, e) * point->m_dRatio;
    }
    // A span with practically no ratio in it answers 0 instead of dividing by a difference near
    // zero.
    return std::fabs(end - begin) <= 1e-5 ? 0.0 : (at - begin) / (end - begin);
}

namespace {

// A night session's span past midnight (21:00 to 01:00) ends before it starts within one day: the sum then reads
// like a quiet span. Said once per stock, after the cache's lock is released.
[[gnu::cold, gnu::noinline]] void noteBackwardSpan(const std::string& market, const std::string& code,
                                                   int startSecond, int endSecond, double answered)
{
    // Held by a pointer that is never freed, so a call made while the process ends still finds it.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    QN_LOG_FMT(said->onceLevel(market + '\x1f' + code, "HistDataCache::getAPV :", "stocks"),
               "HistDataCache::getAPV : [{0}] [{1}] asked from second {2} to second {3} of the day, which ends "
               "before it starts (a span past midnight?): {4} answered; each span lies within one day, so ask the "
               "part before midnight and the part after apart and add them",
               market, code, startSecond, endSecond, answered);
}

}  // namespace

// The volume between two times is the volume passed by the end less that passed by the start. A
// period of 1000 from 09:30 to 09:35, asked from 34275 to 34350, gives 500 - 250 = 250. An unknown
// stock throws, so 0 means that no volume fell into the span.
double HistDataCache::getAPV(const std::string& market, const std::string& code, int startSecond, int endSecond)
{
    long long begin = 0;
    long long end = 0;
    {
        ReadLock lock(m_dataMutex);
        const boost::shared_ptr<CHistStockData> stock = findStock(market, code);
        if (!stock) {
            throw std::runtime_error(
                formatText("get APV Failed, error: history volume data of stock [%s] not found", code));
        }
        // 64-bit sums: a day of large period volumes overflows 32 bits.
        for (const boost::shared_ptr<CHistVolData>& point : stock->m_vecVolData) {
            if (!point) {
                continue;
            }
            const int s = toDaySecond(point->m_nStartTime);
            const int e = toDaySecond(point->m_nEndTime);
            if (s >= endSecond) {
                break;
            }
            // Each period's share is cut to a whole number on its own, so the answer can differ
            // slightly from a share taken of the total.
            begin += static_cast<long long>(point->m_nPeriodVolume * getRatio(startSecond, s, e));
            end += static_cast<long long>(point->m_nPeriodVolume * getRatio(endSecond, s, e));
        }
    }
    const double answer = static_cast<double>(end - begin);
    if (__builtin_expect(endSecond < startSecond, 0)) {
        noteBackwardSpan(market, code, startSecond, endSecond, answer);
    }
    return answer;
}

// Appends to the list without clearing it; the int is not used. A code without a market throws at
// the first entry, before anything is appended. An empty market returns every entry, so a connect
// stock comes twice, while a given market is compared with the stock's own field, where connect
// stocks carry "SGT".
void HistDataCache::getData(std::vector<boost::shared_ptr<CHistStockData>>& out, int, const std::string& market,
                            const std::string& code)
{
    ReadLock lock(m_dataMutex);
    for (const auto& entry : m_stocks) {
        const boost::shared_ptr<CHistStockData>& stock = entry.second;
        if (market.empty()) {
            if (!code.empty()) {
                throw std::runtime_error("get stock history volume data Failed, error: market need when code is given");
            }
            out.push_back(stock);
            continue;
        }
        if (stock->m_strMarket == market && (code.empty() || stock->m_strCode == code)) {
            out.push_back(stock);
        }
    }
}

void HistDataCache::getHistStockData(boost::shared_ptr<CHistStockData>& out, const std::string& market,
                                     const std::string& code)
{
    ReadLock lock(m_dataMutex);
    const boost::shared_ptr<CHistStockData> stock = findStock(market, code);
    if (!stock) {
        // Unlike getTargetRate and getAPV, a stock that is not found is only logged, and the
        // caller's pointer keeps what it held.
        QN_LOG_BF(QN_LOG_INFO, "Can't find hist stock data for [%s] [%s]", market, code);
        return;
    }
    out = stock;
}

boost::shared_ptr<CHistStockData> HistDataCache::getHistStockDataPtr(const std::string& market,
                                                                    const std::string& code)
{
    // Starts null and stays so when nothing is found, so callers must test the result.
    boost::shared_ptr<CHistStockData> stock;
    getHistStockData(stock, market, code);
    return stock;
}

int HistDataCache::getHistStockCount()
{
    ReadLock lock(m_dataMutex);
    return static_cast<int>(m_stocks.size());
}

void HistDataCache::reset()
{
    // Stocks and file go under one lock, so no reader finds one cleared and the other still there.
    WriteLock lock(m_dataMutex);
    m_stocks.clear();
    m_spFile.reset();
}

void HistDataCache::setFile(const boost::shared_ptr<CFileInfo>& fileInfo)
{
    WriteLock lock(m_dataMutex);
    // From here on the object is shared and getFile reads it without the lock, so a new file must
    // come as a new object and not as a change to this one.
    m_spFile = fileInfo;
}

}  // namespace qnservice
