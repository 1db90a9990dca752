#pragma once
// Market-wide reference records the data center keeps for every account: the exchanges with their current
// trade day, and the daily k-line statistics of an instrument.

#include <string>

#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Load state of the data center's k-line tables, as the reference-data loaders move it.
enum EKpKlineDataStatus : int {
    KLINE_DATA_STATUS_NONE = 0,       // nothing loaded
    KLINE_DATA_STATUS_LOADING = 1,    // first load under way
    KLINE_DATA_STATUS_LOADED = 2,     // table set
    KLINE_DATA_STATUS_RELOADING = 3,  // a new load under way; the previous table still answers
};

// One exchange (market) and the trade day it is in. The trade day is an 8-digit date as text ("20240103"), so
// two days compare as texts.
class CExchangeDetail : public IData {
    VARNEL_RECORD(CExchangeDetail, RECORD_EXCHANGE_DETAIL,
        (3060101, std::string, m_strExchangeID, "exchangeID", {})
        (3060102, std::string, m_strExchangeName, "exchangeName", {})  // display name, UTF-8
        (3060103, int, m_nExchangeProperty, "exchangeProperty", 0)
        (3060104, std::string, m_strTradeDay, "tradeDay", {})
        (3060105, int, m_nExchangeFlag, "exchangeFlag", 0))

public:
    // genKey of the exchange code alone.
    std::string getKey() const override;
    // The market itself when product and code are empty (the key of a market's exchange record); otherwise each
    // non-empty part is added after KEY_SPLITTER.
    static std::string genKey(const std::string& market, const std::string& product, const std::string& code);
};

// Volume and amount of one instrument on one day. m_nVolume is a 32-bit int, unlike quoter::KLineData's int64_t
// volume: the persisted "volume" keeps the low 32 bits of a 64-bit integer (a day above 2^31 - 1 does not fit:
// 3000000000 reads as -1294967296), a double stops at the int range.
class CKLineDataStat : public IData {
    VARNEL_RECORD(CKLineDataStat, RECORD_KLINE_DATA_STAT,
        (3060201, int, m_nVolume, "dayVolume", 0)
        (3060202, double, m_dAmount, "dayAmount", 0.0))
};

}  // namespace qnservice
