#pragma once
// Process-wide cache of historical intraday volume profiles, one per stock, loaded from a history file: a path
// holds plain JSON text (load(path) and init(path) read text only: a compressed file fails as text); a CFileInfo
// record may carry it plain, as a zlib or gzip stream, .xz or legacy .lzma, or inside a BSON document. It answers expected volume
// shares and volumes between seconds of the day, and hands the loaded file on, optionally compressed, with the MD5
// digest of the plain file when it was loaded from a path; after load(fileInfo), the md5 that record carried.
//
// History file: {"<code>": {"Exchange": "Shanghai" | "ShenZhen" | "HongKong", "EnableFlag": text,
// "Summary": "n0,n1,...,n6[,n7]", "HH:MM-HH:MM": "volume,ratio", ...}, ...}; only string values are read.
// A period's volume is an int, its leading digits as atoi reads them: "30000.67" is filed as 30000, no line, so a
// host rounds an averaged volume before filing it. The ratio is a double. A period text without both
// ("30000") is filed with volume 0 and ratio 0, one whose number or time has no digits ("abc,0.1", "x-y") with 0
// for it, and a period sent as a number is skipped: the load then says, in one INFO line after its SUCC line, how
// many periods of how many stocks were read so, and the first ("[HDT] [2] periods of [1] stocks are no ...").
// "Shanghai" files the stock under "SH", "ShenZhen" under "SZ", "HongKong" under "SGT" and "HGT"; a stock without
// one of these is filed under the empty market. The periods are read in the order of their names, so their
// times are written with two-digit hours ("09:30").
//
// Loads add stocks (a stock of the same market and code is replaced); a failed load (init, load) empties the
// cache, a failed loadFromString leaves it as it was. Reading and parsing run unlocked, so queries during a
// load see the stocks filed so far. Records handed out are shared with the cache: callers treat them as
// read-only.

#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "utils/ReadMostlyMutex.h"
#include "utils/Singleton.h"

namespace Json {
class Value;
}

namespace qnservice {

class CFileInfo;  // records/HistDataRecords.h: include it to read or build one
class CHistStockData;  // records/HistDataRecords.h: include it to read one

class HistDataCache : public utils::CSingletonT<HistDataCache> {
    friend class utils::CSingletonT<HistDataCache>;

public:
    // Compression types of a file info; every other value means none.
    static constexpr int kCompressZlib = 1;
    static constexpr int kCompressLzma = 3;

    virtual ~HistDataCache();
    HistDataCache(const HistDataCache&) = delete;
    HistDataCache& operator=(const HistDataCache&) = delete;

    // Loads the file at the path; a failure is logged, never thrown.
    void init(const std::string& path);
    // Both throw std::runtime_error on failure. A path that names no regular file (a device, a FIFO, a
    // directory) or a file of more bytes than the setting "histDataFileSizeLimit" (default, and for a value not
    // above 0, the 256 MiB inflate cap) is refused like an empty file, before anything is read.
    // A successful load adds or replaces the stocks of the file and keeps stocks absent from it with their old
    // profiles (only a failed load empties the cache); getFile then names the new file only. A failed
    // load(fileInfo), and so a load(path) whose file was read, empties it; a path that cannot be read keeps it.
    void load(const std::string& path);
    void load(const boost::shared_ptr<CFileInfo>& fileInfo);
    // Parses history text (up to its first zero byte) and files its stocks; throws std::runtime_error for a text
    // that is no JSON or whose top level is not an object ("[1,2,3]", a bare text), the cache left as it
    // was. Keeps no file: getFile still throws afterwards unless a load kept one.
    void loadFromString(const std::string& json);
    // Files one stock under its market and code, replacing one filed there (an SGT stock also under HGT); an empty
    // pointer is ignored.
    void add(const boost::shared_ptr<CHistStockData>& stock);
    // A new file info carrying the loaded file; compressed into its binary document for type 1 or 3. The file is
    // the one loaded when the call began; the compression runs unlocked, so loads go on meanwhile.
    boost::shared_ptr<CFileInfo> getFile(int compressType);

    // Share of the volume between startSecond and endSecond expected by atSecond (seconds of the day), from the
    // periods' ratios: (S(at) - S(start)) / (S(end) - S(start)), S(t) the ratios summed up to t (a period counted
    // in part by the seconds of it before t), so ratios need not sum to 1, a time past the last period has the
    // whole S and one before the first 0 (at past the close of a 09:30-15:00 span gives 1); at is not held to the
    // span. 0 when the two bounds expect the same share (within 1e-5). Throws std::runtime_error for a stock the
    // cache does not hold, and writes no line: "get target rate Failed, error: history volume data of stock
    // [<code>] not found" (the code only, not the market).
    double getTargetRate(const std::string& market, const std::string& code, int startSecond, int endSecond,
                         int atSecond);
    // The total volume the stock's loaded profile expects between the two seconds of the day (APV: the volume of
    // the span, in the unit of the periods' volumes as loaded); not per minute, not an average over days. Seconds
    // of the day, 34200 for 09:30 (toDaySecond(93000)): a time written as hhmmss (93000) lies past every period,
    // so the span answers 0 with no line (getTargetRate likewise answers 0 or the whole share).
    // Per period: volume x share elapsed at endSecond, cut to a whole number, less the same at startSecond; periods
    // from endSecond on are not read (09:30-10:00 30000, 10:00-10:30 20000; 09:45 to 10:10: 15000 + 6666 = 21666).
    // Across days it computes nothing: the cache keeps one profile per stock and a later load replaces it. To
    // average several days, average the days' period volumes and ratios yourself and file the result
    // (loadFromString, or add a CHistStockData); the file's figures are whatever its producer wrote.
    // A span that ends before it starts (a night session's 21:00 to 01:00) sums nothing sensible: INFO once per
    // stock, DEBUG after, "HistDataCache::getAPV : [<market>] [<code>] asked from second <s> to second <e> of the
    // day, which ends before it starts (...)"; ask the parts before and after midnight apart and add them.
    // Throws std::runtime_error for a stock the cache does not hold (no line; the text names the code only).
    double getAPV(const std::string& market, const std::string& code, int startSecond, int endSecond);
    // Appends the matching stocks: an empty market and code every stock loaded, a market alone its stocks; an empty
    // market with a code throws std::runtime_error (once a stock is loaded). The int is not read.
    void getData(std::vector<boost::shared_ptr<CHistStockData>>& out, int, const std::string& market,
                 const std::string& code);
    // `out` unchanged (and one INFO line) for a stock the cache does not hold.
    void getHistStockData(boost::shared_ptr<CHistStockData>& out, const std::string& market,
                          const std::string& code);
    // The stock filed under market and code, or empty (and one INFO line) for a stock the cache does not hold.
    boost::shared_ptr<CHistStockData> getHistStockDataPtr(const std::string& market, const std::string& code);
    // The number of entries the cache holds: an SGT stock counts twice, being filed under HGT too.
    int getHistStockCount();

    // Portion of the period [start, end) elapsed at t (all seconds of the day): 1.0 for t at or past the end,
    // also when end <= start; otherwise 0.0 for t at or before the start or when end <= start.
    static double getRatio(int t, int start, int end);
    // HHMMSS to seconds of the day.
    static int toDaySecond(int hhmmss);

private:
    HistDataCache();

    boost::shared_ptr<CFileInfo> createFileInfo(const std::string& path, int compressType);
    // Files the stock's members; answers how many periods lacked a number (the first one's name in firstUnread).
    int parse(const Json::Value& stockObject, const boost::shared_ptr<CHistStockData>& stock, std::string& firstUnread);
    void reset();
    void setFile(const boost::shared_ptr<CFileInfo>& fileInfo);
    // With m_dataMutex held.
    boost::shared_ptr<CHistStockData> findStock(const std::string& market, const std::string& code) const;

    // Writers first: a load gets in while queries come one after the other.
    utils::CReadMostlyMutex m_dataMutex;
    boost::shared_ptr<CFileInfo> m_spFile;
    std::map<std::string, boost::shared_ptr<CHistStockData>> m_stocks;
};

}  // namespace qnservice
