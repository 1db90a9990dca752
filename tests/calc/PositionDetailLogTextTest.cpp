// Log texts of position details: the long form of one holding, the short forms of lists and maps by market.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "calc/CPositionDetailHelper.h"
#include "records/Records.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// Builds a record that the short forms can be told apart by. The margin 99.126 and the open price
// 3.456 round to 99.13 and 3.46 at two decimals, so the last number in a text shows which field
// was printed. The usable volume 7 differs from the volumes the tests pass, for the same reason.
boost::shared_ptr<CPositionDetail> holding(const std::string& market, const std::string& code, int64_t volume)
{
    const auto p = boost::make_shared<CPositionDetail>();
    p->m_accountInfo = testAccount(1, "F1");
    p->m_strExchangeID = market;
    p->m_strInstrumentID = code;
    p->m_nVolume = volume;
    p->m_nDirection = '0';
    p->m_nHedgeFlag = '1';
    p->m_nCanUseVolume = 7;
    p->m_dInstrumentValue = 1234.5;
    p->m_dMargin = 99.126;
    p->m_dOpenPrice = 3.456;
    return p;
}

TEST(PositionDetailLogText, LongForm)
{
    const auto p = holding("SF", "rb2405", 2);
    p->m_strProductID = "rb";
    p->m_nDirection = '1';
    p->m_nHedgeFlag = '3';
    p->m_dInstrumentValue = 1234.5678;
    p->m_dMargin = 0.1;
    p->m_bIsToday = true;
    p->m_strComTradeID = "c7";
    // Both flags are integers holding characters, so they print as codes: '1' as 49, '3' as 51.
    // The amounts keep six significant digits without padding (1234.5678 gives 1234.57, 0.1 stays
    // 0.1), unlike the short forms with their two fixed decimals.
    EXPECT_EQ("[ account: 1-F1, m_strExchangeID: SF, m_strProductID: rb, m_strInstrumentID: rb2405, "
              "m_nDirection: 49, m_nHedgeFlag: 51, m_nVolume: 2, m_dInstrumentValue: 1234.57, m_dMargin: 0.1, "
              "m_bIsToday: true, m_strComTradeID: c7 ]",
              CPositionDetailHelper::getLogString(p));
    p->m_bIsToday = false;
    EXPECT_NE(std::string::npos, CPositionDetailHelper::getLogString(p).find("m_bIsToday: false,"));

    // A null pointer and a record without an account both give an empty text.
    EXPECT_EQ("", CPositionDetailHelper::getLogString(boost::shared_ptr<CPositionDetail>()));
    p->m_accountInfo.reset();
    EXPECT_EQ("", CPositionDetailHelper::getLogString(p));
}

TEST(PositionDetailLogText, ShortFormsByMarket)
{
    struct Case {
        const char* market;
        const char* list;
        const char* map;
    };
    // For CME the two containers differ: a list prints both flags and the open price 3.46, a map
    // the four-part form with the usable volume 7. SF ends in the margin 99.13 in both, and SH
    // takes the four-part form in both.
    const Case cases[] = {
        {"SF", "[SF.c1|2|48|49|1234.50|99.13]", "[SF.c1|2|48|49|1234.50|99.13]"},
        {"CME", "[CME.c1|2|48|49|1234.50|3.46]", "[CME.c1|2|7|1234.50]"},
        {"SH", "[SH.c1|2|7|1234.50]", "[SH.c1|2|7|1234.50]"},
    };
    for (const Case& c : cases) {
        const auto p = holding(c.market, "c1", 2);
        EXPECT_EQ(c.list, CPositionDetailHelper::getLogString(std::list<boost::shared_ptr<CPositionDetail>>{p}))
            << c.market;
        EXPECT_EQ(c.map, CPositionDetailHelper::getLogString(
                             std::map<std::string, boost::shared_ptr<CPositionDetail>>{{"k", p}}))
            << c.market;
    }
}

TEST(PositionDetailLogText, NullEntriesAndOrder)
{
    const auto a = holding("SH", "a", 1);
    const auto b = holding("SZ", "b", 3);
    const std::list<boost::shared_ptr<CPositionDetail>> list{boost::shared_ptr<CPositionDetail>(), a,
                                                             boost::shared_ptr<CPositionDetail>(), b};
    // Null entries leave no trace, not even a second blank between the two texts or one at the
    // front.
    EXPECT_EQ("[SH.a|1|7|1234.50] [SZ.b|3|7|1234.50]", CPositionDetailHelper::getLogString(list));

    // Key order, not insertion order.
    const std::map<std::string, boost::shared_ptr<CPositionDetail>> map{
        {"2", a}, {"1", b}, {"0", boost::shared_ptr<CPositionDetail>()}};
    EXPECT_EQ("[SZ.b|3|7|1234.50] [SH.a|1|7|1234.50]", CPositionDetailHelper::getLogString(map));

    EXPECT_EQ("", CPositionDetailHelper::getLogString(std::list<boost::shared_ptr<CPositionDetail>>()));
    // Nulls alone give the same empty text as an empty list.
    EXPECT_EQ("", CPositionDetailHelper::getLogString(
                      std::list<boost::shared_ptr<CPositionDetail>>{boost::shared_ptr<CPositionDetail>()}));
    EXPECT_EQ("", CPositionDetailHelper::getLogString(std::map<std::string, boost::shared_ptr<CPositionDetail>>()));
}

}  // namespace
