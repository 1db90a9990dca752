#pragma once
// The rows of the quote server's stock-list table (2000): one column-keyed row per instrument, turned into one
// instrument record. Internal to the stock-list loaders (InstrumentHelperStockList.cpp).
//
// The server sends bare numbers; only these maps know that column 18 is a tick in thousandths, that an open
// date of 19700101 marks a subscription code, or that a row whose column 33 differs from column 0 is no
// instrument of the list. There is one reader per row kind (stock, foreign futures, open fund, general); the
// general row ends with the tail of its market, one table for all markets. The dated loader reads a reduced
// form of the same maps: the differences are the reader's options, never a second map.

#include <array>
#include <set>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "bson/bson.h"

namespace qnservice {

class CInstrumentDetail;
class COTCFundPlanInfo;

// The columns of one row, found in one pass over its elements (a look-up by name per column would walk the
// row again for every column). Columns are the canonical decimal names "0" to "255"; the first element of a
// name counts. The elements point into the row, which must outlive the next load.
class CInstrumentRowColumns {
public:
    static constexpr int kColumns = 256;

    void load(const bson::BSONObj& row);

    const bson::BSONElement& operator[](int column) const { return m_columns[column]; }
    bool has(int column) const { return !m_columns[column].eoo(); }

    // The typed readers of the quote server (integers truncated from doubles, int64 to its low 32 bits for the
    // 32-bit one, texts from strings only): true when read; a missing column or a value of another type leaves
    // `out` as it was.
    bool readInt(int column, int& out) const;
    bool readInt64(int column, long long& out) const;
    bool readDouble(int column, double& out) const;
    bool readText(int column, std::string& out) const;
    // Any present value converted (a value of another type gives 0); a missing column leaves `out` as it was.
    void takeInt(int column, int& out) const;
    void takeInt64(int column, long long& out) const;
    void takeDouble(int column, double& out) const;

private:
    std::array<bson::BSONElement, kColumns> m_columns;
    std::vector<int> m_loaded;   // the slots the last row set, cleared by the next load
};

// Which loader reads the rows.
enum class EStockListLoader {
    eStartUp,   // InstrumentHelper::getStockListFromNet: every map whole
    eByDate,    // InstrumentHelper::getStockListByDatetime: plain records, the reduced maps
};

// What the rows of one market's reply are read with, and where they go.
struct CInstrumentRowTarget {
    EStockListLoader loader = EStockListLoader::eStartUp;
    std::string market;       // the request's market code
    std::string traderName;   // the rows' ExchangeID; chooses the record class (start-up loader)
    const std::vector<long long>* calendar = nullptr;   // the market's trade days (ms), ascending
    std::vector<boost::shared_ptr<CInstrumentDetail> >* instruments = nullptr;
    // Start-up loader only (may be null otherwise).
    std::set<std::string>* shanghaiCodes = nullptr;
    std::vector<boost::shared_ptr<COTCFundPlanInfo> >* fundPlans = nullptr;

    // Counted while reading.
    std::vector<std::string> addedShanghaiCodes;   // codes this pass added to shanghaiCodes
    int loadedRows = 0;                            // rows kept: appended to instruments or to fundPlans
    int shanghaiFixedIncomeRows = 0;               // SHFI rows kept
    // Rows dropped, by the map's reason.
    int droppedStockCodes = 0;          // a stock row's column 0 outside 0..999999
    int droppedRawCodes = 0;            // a general row's column 33 unlike its column 0
    int droppedNoCodes = 0;             // a general row without a text code in column 0 (and 33)
    int droppedUntradable = 0;          // a futures or futures-option row whose column 25 is 0 or missing
};

// The dropped rows a host should hear of, as "2 with column 33 (raw code) unlike column 0, 1 not tradable
// (column 25 is 0 or missing)"; empty when there are none. `count` gets their number.
std::string droppedRowReasons(const CInstrumentRowTarget& target, int& count);

class CInstrumentRowReader {
public:
    explicit CInstrumentRowReader(CInstrumentRowTarget& target);

    // Reads one row into a new record and appends it (or drops it, as the maps say). Throws for nothing the row
    // holds; only failures outside the maps (memory) leave it.
    void readRow(const bson::BSONObj& row);

    // The market tails of general rows, by the request's market (first match).
    struct CMarketTail;

private:
    void readStockRow(CInstrumentDetail& record);
    void readForeignFutureRow(CInstrumentDetail& record);
    // False when the record went to the fund plans instead of the instruments.
    bool readOpenFundRow(const boost::shared_ptr<CInstrumentDetail>& record);
    // False when the row is dropped.
    bool readGeneralRow(CInstrumentDetail& record);
    bool readShanghaiFixedIncome(CInstrumentDetail& record);

    void readDayCountFromIPO(CInstrumentDetail& record, int openDate);
    void readExpireDateText(CInstrumentDetail& record);
    void readRepoValues(CInstrumentDetail& record);
    void appendTechBoardSuffix(CInstrumentDetail& record);

    bool byDate() const { return m_target.loader == EStockListLoader::eByDate; }

    CInstrumentRowTarget& m_target;
    CInstrumentRowColumns m_columns;
    const char* m_logPrefix;   // in front of the lines both loaders write
    bool m_stockMarket;        // rows read as stock rows
    bool m_foreignFuture;
    bool m_openFund;
    bool m_shanghai;           // of the trader market
    bool m_shenzhen;
    bool m_futureMarket;       // of the request's market
    bool m_outerSummary;       // "WP" or "YSWP"
    bool m_futureOptionMarket; // "IFO" to "GFO": rows without column 25 are dropped
    bool m_otc;                // records of the trader market "SOTC"
    bool m_fundPlans;          // records of the trader market "OF"
};

}  // namespace qnservice
