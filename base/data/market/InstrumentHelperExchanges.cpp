/*
 * Selects the exchanges a caller asked for from a fixed table and appends a detail record for each
 * match. An exchange can be requested by its own code or, for some futures exchanges, by a second
 * market code.
 */
#include "market/InstrumentHelper.h"

#include "records/MarketTableRecords.h"

namespace qnservice {

namespace {

struct CExchangeRow {
    const char* code;
    const char* shortCode;   // the futures market code that names the same exchange, or null
    const char* name;
};

// The order of these rows is the order of the result, whatever the order of the requested markets.
const CExchangeRow kExchanges[] = {
    {"CFFEX", "IF", "中国金融期货交易所"},
    {"SHFE", "SF", "上海期货交易所"},
    {"DCE", "DF", "大连商品交易所"},
    {"CZCE", "ZF", "郑州商品交易所"},
    {"INE", nullptr, "国际新能源交易所"},
    {"GFEX", "GF", "广州期货交易所"},
    {"SH", nullptr, "上海交易所"},
    {"SHFI", nullptr, "上海交易所固收市场"},
    {"SZ", nullptr, "深圳交易所"},
    {"SHO", nullptr, "上海交易所期权"},
    {"SZO", nullptr, "深圳交易所期权"},
    {"NEEQ", nullptr, "全国股转交易所"},
    {"BJ", nullptr, "北京交易所"},
    {"HGT", nullptr, "沪港通"},
    {"SGT", nullptr, "深港通"},
    {"BANK", nullptr, "银行间市场"},
    {"SHGE", nullptr, "上海黄金交易所"},
    {"WP", nullptr, "外盘总称"},
    {"YSWP", nullptr, "易盛外盘总称"},
    {"NYSE", nullptr, "纽约股票交易所"},
    {"NASDAQ", nullptr, "纳斯达克交易所"},
    {"SOTC", nullptr, "场外交易"},
    {"HK", nullptr, "香港交易所"},
    {"OF", nullptr, "开放式基金"},
};

constexpr std::size_t kReservedExchanges = 32;

}  // namespace

void InstrumentHelper::getExchangeDetails(const std::set<std::string>& markets,
                                          std::vector<boost::shared_ptr<CExchangeDetail> >& exchanges)
{
    if (exchanges.capacity() < kReservedExchanges) {
        exchanges.reserve(kReservedExchanges);
    }
    for (const CExchangeRow& row : kExchanges) {
        // Either code selects the row, and a row is visited once: {"IF"} gives CFFEX, and {"SF",
        // "SHFE"} gives a single SHFE record. The null test must come first, since the set's key
        // is a string and cannot be built from a null pointer. A requested market that matches no
        // row adds nothing.
        if (markets.count(row.code) == 0 && (row.shortCode == nullptr || markets.count(row.shortCode) == 0)) {
            continue;
        }
        boost::shared_ptr<CExchangeDetail> exchange(new CExchangeDetail());
        exchange->m_strExchangeID = row.code;
        exchange->m_strExchangeName = row.name;
        exchange->m_nExchangeProperty = 0;
        exchanges.push_back(exchange);
    }
}

}  // namespace qnservice
