// Exchange records for sets of market codes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "market/InstrumentHelper.h"
#include "records/MarketTableRecords.h"

namespace qnservice {
namespace {

using Exchanges = std::vector<boost::shared_ptr<CExchangeDetail> >;

// Reduces the records to their codes, so that one comparison checks content, order and count
// together.
std::vector<std::string> codesOf(const Exchanges& exchanges)
{
    std::vector<std::string> codes;
    for (const auto& exchange : exchanges) {
        codes.push_back(exchange->m_strExchangeID);
    }
    return codes;
}

TEST(ExchangeListTest, SetsGiveTheirExchangesInTableOrder)
{
    // The expected codes follow the table, not the sorted set: "BANK" sorts first in the last
    // case, yet SHFE, DCE and CZCE come before it. Futures markets given as "SF", "DF" and "ZF"
    // come out under those exchange codes, "IF" and "CFFEX" together give one record, and "XETRA"
    // gives none.
    struct Case {
        std::set<std::string> markets;
        std::vector<std::string> codes;
    } cases[] = {
        {{}, {}},
        {{"IF"}, {"CFFEX"}},
        {{"CFFEX", "IF", "SH"}, {"CFFEX", "SH"}},
        {{"SZ", "HGT", "XETRA"}, {"SZ", "HGT"}},
        {{"INE", "GF"}, {"INE", "GFEX"}},
        {{"OF", "SF", "DF", "ZF", "SHFI", "BANK"}, {"SHFE", "DCE", "CZCE", "SHFI", "BANK", "OF"}},
    };
    for (const Case& c : cases) {
        Exchanges exchanges;
        InstrumentHelper::getExchangeDetails(c.markets, exchanges);
        EXPECT_EQ(codesOf(exchanges), c.codes);
        // Room for 32 records is there even for the empty set, so the reserve does not depend on a
        // match.
        EXPECT_GE(exchanges.capacity(), 32u);
    }
}

TEST(ExchangeListTest, RecordsCarryCodeNameAndZeroAndAreAppended)
{
    Exchanges exchanges;
    InstrumentHelper::getExchangeDetails({"IF"}, exchanges);
    ASSERT_EQ(exchanges.size(), 1u);
    EXPECT_EQ(exchanges[0]->m_strExchangeID, "CFFEX");
    EXPECT_EQ(exchanges[0]->m_strExchangeName, "中国金融期货交易所");
    EXPECT_EQ(exchanges[0]->m_nExchangeProperty, 0);
    EXPECT_TRUE(exchanges[0]->m_strTradeDay.empty());

    const std::set<std::string> all = {"CFFEX", "SHFE", "DCE", "CZCE", "INE", "GFEX", "SH", "SHFI", "SZ", "SHO",
                                       "SZO", "NEEQ", "BJ", "HGT", "SGT", "BANK", "SHGE", "WP", "YSWP", "NYSE",
                                       "NASDAQ", "SOTC", "HK", "OF"};
    Exchanges twice;
    InstrumentHelper::getExchangeDetails(all, twice);
    InstrumentHelper::getExchangeDetails(all, twice);
    // Each call adds 24 records behind what the vector holds, so the second run starts at index
    // 24, with CFFEX again.
    ASSERT_EQ(twice.size(), 48u);
    EXPECT_EQ(twice[23]->m_strExchangeID, "OF");
    EXPECT_EQ(twice[23]->m_strExchangeName, "开放式基金");
    EXPECT_EQ(twice[24]->m_strExchangeID, "CFFEX");
    EXPECT_NE(twice[0], twice[24]);   // new records each time
}

}  // namespace
}  // namespace qnservice
