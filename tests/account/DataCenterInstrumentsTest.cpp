// The data center's instrument side: look-ups forwarded to the instrument centre, latest prices, price steps
// with their fallbacks, option-combination strategies, LMT statuses, inter-bank instruments, exchange rates with
// their fallbacks, currency names, and all of it read and written from several threads.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/thread/barrier.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "record/TradeEnums.h"
#include "records/AccountInfo.h"
#include "records/InstrumentTableRecords.h"
#include "records/MarketRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace test {
namespace {

// The class code is what the market-and-code price-step look-ups later take as the table type, so
// a test picks a step table by passing 3, 7 or 100 here. With the default 0 the look-up reads
// table 1.
boost::shared_ptr<CInstrumentDetail> instrument(const std::string& market, const std::string& code,
                                                int classCode = 0, const std::string& product = std::string())
{
    const auto detail = boost::make_shared<CInstrumentDetail>();
    detail->ExchangeID = market;
    detail->InstrumentID = code;
    detail->ClassCode = classCode;
    detail->ProductID = product;
    return detail;
}

// Fills the exchange rate but leaves the buy and sell rates as constructed, so tests that check
// those fields do so on records the data center made itself. Each call returns a new object, and
// the tests compare pointers, so two rates with equal values still count as different.
boost::shared_ptr<CExchangeRateInfo> rate(const std::string& currency, double value,
                                          const std::string& version = std::string())
{
    const auto info = boost::make_shared<CExchangeRateInfo>();
    info->m_strCurrencyCode = currency;
    info->m_dExchangeRate = value;
    info->m_strVersion = version;
    return info;
}

// Price type, market and code are what the data center finds a strategy by. The name plays no part
// in the key, which lets a test file a renamed strategy over an older one.
boost::shared_ptr<COptionCombStrategy> strategy(EPriceType priceType, const std::string& market,
                                                const std::string& code, const std::string& name = std::string())
{
    const auto s = boost::make_shared<COptionCombStrategy>();
    s->m_nPriceType = priceType;
    s->m_strMarket = market;
    s->m_strCode = code;
    s->m_strName = name;
    return s;
}

// The record may be empty: the grouping test passes such an info to check that it is dropped,
// since the group key comes from the record.
boost::shared_ptr<CLMTStatusInfo> lmtInfo(const boost::shared_ptr<IData>& record, int status)
{
    const auto info = boost::make_shared<CLMTStatusInfo>();
    info->m_record = record;
    info->m_nStatus = status;
    return info;
}

// The exchange is fixed to "BANK" so that a test can see it carried over into the instrument built
// from the bond.
boost::shared_ptr<CIBankBondInfo> ibankBond(const std::string& code, const std::string& name,
                                            const std::string& expiry)
{
    const auto bond = boost::make_shared<CIBankBondInfo>();
    bond->m_strExchangeID = "BANK";
    bond->m_strInstrumentID = code;
    bond->m_strInstrumentName = name;
    bond->m_strExpireDate = expiry;
    return bond;
}

// Tells the trader-type operations apart and counts the inter-bank requests.
class CRecordingInstrumentCenter : public CMemoryInstrumentCenter {
public:
    // Notes the type before handing over to the in-memory centre, so a test can check both the
    // answer and which operation was used to get it.
    InstrumentMap getTraderTypeInstruments(int traderType) override
    {
        m_askedTraderTypes.push_back(traderType);
        return CMemoryInstrumentCenter::getTraderTypeInstruments(traderType);
    }
    // Answers from its own map and leaves m_askedTraderTypes alone. A request for the OTC type
    // that went through the general operation would therefore show up twice: as an extra entry
    // there and as a missing count here.
    InstrumentMap getTraderType512Instruments() override
    {
        ++m_asked512;
        return m_otcInstruments;
    }
    std::map<std::string, boost::shared_ptr<CIBankBondInfo>> getIBankBondInfos() override
    {
        ++m_iBankRequests;
        return CMemoryInstrumentCenter::getIBankBondInfos();
    }

    // A plain vector without a lock: the test that reads it asks from one thread only.
    std::vector<int> m_askedTraderTypes;
    int m_asked512 = 0;
    // Atomic because the concurrent first-call test may reach getIBankBondInfos from several
    // threads at once.
    std::atomic<int> m_iBankRequests{0};
    InstrumentMap m_otcInstruments;
};

// GoogleTest builds a new fixture for each test, so each one starts with an empty data center.
// What the process has already logged is not reset with it, which is why some log checks below
// allow for a line said by an earlier test.
class DataCenterInstrumentsTest : public ::testing::Test {
protected:
    // The data center must also be registered in the TraderCenter: the rate fallback for connect
    // accounts finds the account's store through there, not through the object it was called on.
    void SetUp() override { TraderCenter::instance()->setDataCenter(m_dataCenter); }

    // Declared before the data center, so it is constructed first and destroyed last, and the
    // trader center scope is in place for the data center's whole life.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
};

// ---- Instruments of the instrument centre ------------------------------------------------------------------------

// The loaders file futures rows under the exchange name while records carry the market code: a look-up by the
// other spelling answers empty, and says once which spelling holds the instrument. The codes are this test's own:
// what was said lasts for the process.
TEST_F(DataCenterInstrumentsTest, AFuturesLookUpByTheOtherSpellingSaysWhichIsFiled)
{
    CLogCenterGuard logCenter;
    // Logging is made synchronous so that the lines can be counted straight after the calls that
    // cause them.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // Captures from DEBUG upwards, because a repeated message is expected at DEBUG after its first
    // appearance at INFO.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    m_dataCenter->updateInstruments({instrument("SHFE", "rb2497"), instrument("DF", "m2497")});
    // The same miss is asked twice on purpose: the first one accounts for the single INFO line,
    // the second for the single DEBUG line counted below.
    EXPECT_FALSE(m_dataCenter->getInstrument("SF", "rb2497"));
    EXPECT_FALSE(m_dataCenter->getInstrument("SF", "rb2497"));
    // The opposite direction: here the market code "DF" is filed and the exchange name "DCE" is
    // asked for, so the hint has to work both ways.
    EXPECT_FALSE(m_dataCenter->getInstrument("DCE", "m2497"));
    EXPECT_TRUE(m_dataCenter->getInstrument("SHFE", "rb2497"));
    EXPECT_FALSE(m_dataCenter->getInstrument("SF", "rb2496"));  // listed under neither: nothing to say
    const std::string rb = "DataCenter::getInstrument : no instrument [SF.rb2497], while [SHFE.rb2497] is filed: ask "
                           "by the market its rows carry (the loaders file futures under the exchange name)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, rb));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, rb));
    const std::vector<std::string> said = capture.messagesAt(log4cxx::Level::INFO_INT, "DataCenter::getInstrument");
    // One INFO line for rb2497 and one for m2497, in the order they were asked. The repeated ask,
    // the hit under SHFE and the miss of rb2496 add none.
    ASSERT_EQ(2u, said.size());
    EXPECT_NE(std::string::npos, said[1].find("no instrument [DCE.m2497], while [DF.m2497] is filed"));
}

TEST_F(DataCenterInstrumentsTest, LookUpsReachTheInstrumentCentre)
{
    const auto stock = instrument("SH", "600000", 0, "stk");
    const auto hk = instrument("HK", "00700", 3);
    const auto yswp = instrument("YSWP", "CL2412");
    m_dataCenter->setInstrumentDetail({"SH", "HK", "YSWP"}, {stock, hk, yswp});
    m_dataCenter->updateInstruments({instrument("SZ", "000001", 0, "stk")});

    // Shared pointers compare by address, so these checks demand the very object that was filed
    // and not a copy with equal fields.
    EXPECT_EQ(stock, m_dataCenter->getInstrument("SH", "600000"));
    EXPECT_EQ(hk, m_dataCenter->getInstrument("00700"));
    EXPECT_EQ(yswp, m_dataCenter->getYSWPInstrument("CL2412"));
    // The code exists, but under SH: the YSWP look-up does not fall through to other markets.
    EXPECT_FALSE(m_dataCenter->getYSWPInstrument("600000"));
    EXPECT_FALSE(m_dataCenter->getInstrument("SZ", "600000"));
    // Three instruments from setInstrumentDetail plus the SZ one from updateInstruments, which
    // adds to the table without disturbing the markets already there.
    EXPECT_EQ(4u, m_dataCenter->getInstruments().size());
    EXPECT_EQ(1u, m_dataCenter->getExchangeInstruments("HK").size());
    // The product look-up crosses markets: "stk" is carried by one SH and one SZ instrument, while
    // the HK one has no product.
    EXPECT_EQ(2u, m_dataCenter->getProductInstruments("stk").size());
    // The centre's own table, reached through the data center.
    EXPECT_EQ(m_traderCenter.instCenter()->getInstruments(), m_dataCenter->getInstruments());

    // setInstrumentDetail replaces the instruments of the markets it names.
    m_dataCenter->setInstrumentDetail({"SH"}, {});
    // SH was named with an empty list, so its instrument goes. SZ was not named, so its instrument
    // stays.
    EXPECT_FALSE(m_dataCenter->getInstrument("SH", "600000"));
    EXPECT_TRUE(m_dataCenter->getInstrument("SZ", "000001"));
}

TEST_F(DataCenterInstrumentsTest, TraderTypeInstrumentsComeInKeyOrderAndOtcHasItsOwnOperation)
{
    const auto center = boost::make_shared<CRecordingInstrumentCenter>();
    m_traderCenter->setInstCenter(center);
    const auto a = instrument("SZO", "9000001");
    const auto b = instrument("SHO", "1000001");
    // The instrument under "k2" is listed first and the one under "k1" second, so an answer in key
    // order has to come out as b, a.
    center->setTraderTypeInstruments(TRADER_TYPE_STOCK_OPTION, {{"k2", a}, {"k1", b}});
    const auto otc = instrument("OTC", "F001");
    center->m_otcInstruments = {{"z", otc}};

    EXPECT_EQ((IDataCenter::InstrumentList{b, a}), m_dataCenter->getTraderTypeInstruments(TRADER_TYPE_STOCK_OPTION));
    EXPECT_EQ((std::vector<int>{TRADER_TYPE_STOCK_OPTION}), center->m_askedTraderTypes);
    EXPECT_EQ(0, center->m_asked512);

    EXPECT_EQ((IDataCenter::InstrumentList{otc}), m_dataCenter->getTraderTypeInstruments(TRADER_TYPE_OTC));
    EXPECT_EQ(1, center->m_asked512);
    // Still the single entry from the stock-option request: the OTC request did not go through the
    // general operation as well.
    EXPECT_EQ(1u, center->m_askedTraderTypes.size());
}

TEST_F(DataCenterInstrumentsTest, WithoutAnInstrumentCentreEveryLookUpIsEmpty)
{
    // An empty centre pointer stands for a process where no centre has been set. Writes must then
    // be dropped quietly and each look-up below must answer empty instead of dereferencing the
    // pointer.
    m_traderCenter->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    m_dataCenter->setInstrumentDetail({"SH"}, {instrument("SH", "600000")});
    m_dataCenter->updateInstruments({instrument("SH", "600000")});
    EXPECT_FALSE(m_dataCenter->getInstrument("SH", "600000"));
    EXPECT_FALSE(m_dataCenter->getInstrument("600000"));
    EXPECT_FALSE(m_dataCenter->getYSWPInstrument("CL"));
    EXPECT_TRUE(m_dataCenter->getInstruments().empty());
    EXPECT_TRUE(m_dataCenter->getExchangeInstruments("SH").empty());
    EXPECT_TRUE(m_dataCenter->getFutureMainContractInstruments("SF").empty());
    EXPECT_TRUE(m_dataCenter->getProductInstruments("p").empty());
    EXPECT_TRUE(m_dataCenter->getTraderTypeInstruments(TRADER_TYPE_OTC).empty());
    EXPECT_TRUE(m_dataCenter->getInstrumentsByFilter({1}).empty());
    EXPECT_TRUE(m_dataCenter->getIBankInstrument().empty());
    // Price steps of a connect market fall back to table 1.
    m_dataCenter->setPriceDiff(1, {{100.0, 0.05}}, true);
    // No instrument can be found for the class code, so type 1 is used: 50.0 lies under the only
    // bound, 100.0, and the step is 0.05.
    EXPECT_DOUBLE_EQ(0.05, m_dataCenter->getPriceDiff("HK", "00700", 50.0));
}

TEST_F(DataCenterInstrumentsTest, PriceComesFromThePrimitiveAndHistoricalInstrumentsAreNotKept)
{
    const auto price = boost::make_shared<CPriceData>();
    price->m_nPlatformId = 1;
    price->m_strExchangeID = "SH";
    price->m_strInstrumentID = "600000";
    price->m_dLastPrice = 10.5;
    // The price goes into the primitive, not the data center, so the look-up that follows can find
    // it only by asking the primitive.
    ASSERT_TRUE(m_traderCenter.primitive()->pushPrice(price));
    const auto got = m_dataCenter->getPrice(1, "SH", "600000");
    ASSERT_TRUE(got);
    EXPECT_DOUBLE_EQ(10.5, got->m_dLastPrice);
    // The platform id is part of the look-up: the same market and code under platform 2 has no
    // price.
    EXPECT_FALSE(m_dataCenter->getPrice(2, "SH", "600000"));

    // With the primitive gone the same question answers empty, which also shows that the data
    // center kept no copy from the earlier hit.
    m_traderCenter->setPrimitive(boost::shared_ptr<IPrimitive>());
    EXPECT_FALSE(m_dataCenter->getPrice(1, "SH", "600000"));

    // The call is accepted but nothing is stored, so the look-up by the same day, market and code
    // finds nothing.
    m_dataCenter->setHistoricalInstrumentDetail({instrument("SH", "600000")}, "20240102", "SH");
    EXPECT_FALSE(m_dataCenter->getHistoricalInstrument("20240102", "SH", "600000"));
}

// ---- Inter-bank instruments --------------------------------------------------------------------------------------

TEST_F(DataCenterInstrumentsTest, InterBankInstrumentsAreBuiltOnceFromTheCentresBonds)
{
    const auto center = boost::make_shared<CRecordingInstrumentCenter>();
    m_traderCenter->setInstCenter(center);
    EXPECT_TRUE(m_dataCenter->getIBankInstrument().empty());  // the centre holds none yet: nothing cached
    EXPECT_FALSE(m_dataCenter->getIBankInstrumentByKey("b1"));

    // "b2" has a key but no bond. It must be left out when the cache is built, which is why one
    // instrument and not two is expected below.
    center->setIBankBondInfos({{"b1", ibankBond("240001", "24附息国债01", "20340115")},
                               {"b2", boost::shared_ptr<CIBankBondInfo>()}});
    // The by-key look-up never builds the cache.
    EXPECT_FALSE(m_dataCenter->getIBankInstrumentByKey("b1"));
    // Taken after the early calls, so the final check counts just the requests made from the
    // building call onwards, whatever the empty attempts asked.
    const int requestsBefore = center->m_iBankRequests;

    // The first call that finds bonds turns them into instruments and keeps the result under the
    // centre's keys.
    const IDataCenter::InstrumentMap built = m_dataCenter->getIBankInstrument();
    ASSERT_EQ(1u, built.size());
    const auto& bond = built.at("b1");
    EXPECT_EQ("BANK", bond->ExchangeID);
    EXPECT_EQ("240001", bond->InstrumentID);
    EXPECT_EQ("24附息国债01", bond->InstrumentName);
    EXPECT_EQ("20340115", bond->ExpireDate);
    // The by-key look-up now works, and hands out the cached object itself, not another instrument
    // built from the same bond.
    EXPECT_EQ(bond, m_dataCenter->getIBankInstrumentByKey("b1"));
    EXPECT_FALSE(m_dataCenter->getIBankInstrumentByKey("b2"));

    // Later bonds of the centre are not seen, and the centre is not asked again.
    center->setIBankBondInfos({{"b3", ibankBond("240002", "x", "20300101")}});
    EXPECT_EQ(built, m_dataCenter->getIBankInstrument());
    // One request in all for the build: the second getIBankInstrument call was answered from the
    // cache, so the centre's new "b3" had no way in.
    EXPECT_EQ(requestsBefore + 1, center->m_iBankRequests);
}

// ---- Price steps -------------------------------------------------------------------------------------------------

TEST_F(DataCenterInstrumentsTest, PriceStepIsThatOfTheSmallestBoundNotBelowThePrice)
{
    // Each table maps an upper price bound to the step that applies up to and including it. The
    // domestic and outer tables get different steps so that a look-up in the wrong family shows in
    // the result.
    m_dataCenter->setPriceDiff(1, {{1.0, 0.001}, {10.0, 0.005}}, true);
    m_dataCenter->setOutterPriceDiff(100, {{1.0, 0.0002}, {10.0, 0.0005}}, true);
    struct Case {
        bool outer;
        int type;
        double price;
        double step;
    };
    // With bounds 1 and 10, a price of 1.0 still takes the first step, 0.001, while 1.5 moves on
    // to bound 10 and takes 0.005. 10.5 is above the last bound, so the default is answered: 0.01
    // for domestic look-ups, 0.0001 for outer ones.
    const Case cases[] = {
        {false, 1, 0.5, 0.001},   {false, 1, 1.0, 0.001},  {false, 1, 1.5, 0.005},
        {false, 1, 10.0, 0.005},  {false, 1, 10.5, 0.01},  // no bound qualifies
        {false, 2, 1.5, 0.005},   {false, 100, 1.5, 0.005},  // unknown domestic types read table 1
        {false, 3, 1.5, 0.01},    // type 3 is its own table, empty here
        {true, 100, 1.0, 0.0002}, {true, 100, 1.5, 0.0005}, {true, 100, 10.5, 0.0001},
        {true, 1, 1.5, 0.0001},   {true, 7, 1.5, 0.0001},  // outer table 1 is empty
    };
    for (const Case& c : cases) {
        const double step = c.outer ? m_dataCenter->getOutterPriceDiff(c.type, c.price)
                                    : m_dataCenter->getPriceDiff(c.type, c.price);
        EXPECT_DOUBLE_EQ(c.step, step) << (c.outer ? "outer" : "domestic") << " type " << c.type << " price "
                                       << c.price;
    }
    // The whole-table getters follow the same type rule: 42 is unknown and reads table 1, which is
    // filled on the domestic side and empty on the outer one.
    EXPECT_EQ((IDataCenter::PriceDiffTable{{1.0, 0.001}, {10.0, 0.005}}), m_dataCenter->getMapPriceDiff(42));
    EXPECT_TRUE(m_dataCenter->getOutterMapPriceDiff(42).empty());
    EXPECT_EQ(2u, m_dataCenter->getOutterMapPriceDiff(100).size());
}

// A table filed under a type no look-up reads is kept, never answered: said once per setter and type, not for
// the types read. The types are this test's own.
TEST_F(DataCenterInstrumentsTest, ATableOfATypeNoLookUpReadsIsSaidOnce)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // Two rounds of the same calls: for each setter the first round should be said at INFO and the
    // second at DEBUG.
    for (int i = 0; i < 2; ++i) {
        m_dataCenter->setPriceDiff(7, {{1.0, 0.005}}, true);
        m_dataCenter->setOutterPriceDiff(7, {{1.0, 0.5}}, true);
    }
    // Types 5 (domestic) and 100 (outer) are read by look-ups, so filing them must add no line to
    // the total checked at the end.
    m_dataCenter->setPriceDiff(5, {{1.0, 0.002}}, true);
    m_dataCenter->setOutterPriceDiff(100, {{1.0, 0.25}}, true);
    // Table 7 would give 0.005 for this price. The answer 0.01 proves that type 7 was sent to
    // table 1, where nothing is filed.
    EXPECT_DOUBLE_EQ(0.01, m_dataCenter->getPriceDiff(7, 0.5));  // table 1 unset: the default step
    const std::string domestic = "DataCenter::setPriceDiff : the table of type 7 is filed but never read: look-ups "
                                 "read types 1, 3, 4 and 5 and every other type (ClassCode 7 included) reads table 1";
    const std::string outer = "DataCenter::setOutterPriceDiff : the table of type 7 is filed but never read: "
                              "look-ups read types 1, 3, 4, 5 and 100 and every other type (ClassCode 7 included) "
                              "reads table 1";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, domestic));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, domestic));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, outer));
    // One line per setter. The prefix "DataCenter::set" keeps out what the look-up above may have
    // logged under getPriceDiff.
    EXPECT_EQ(2u, capture.messagesAt(log4cxx::Level::INFO_INT, "DataCenter::set").size());
}

// A connect price asked before any price-step table is filed gets the default step, which looks like a tick.
TEST_F(DataCenterInstrumentsTest, AConnectTickWithoutItsTableIsSaid)
{
    CLogCenterGuard logCenter;
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // No instrument is filed for this code, so the connect look-up falls to type 1 and meets the
    // missing table there.
    EXPECT_DOUBLE_EQ(0.01, m_dataCenter->getPriceDiff("HGT", "09988", 10.02));
    EXPECT_DOUBLE_EQ(0.01, m_dataCenter->getPriceDiff(9, 10.02));  // read as table 1
    const std::string line = "DataCenter::getPriceDiff : no price-step table of type 1 filed (setPriceDiff, or the "
                             "quote server's price steps through InstrumentHelper): the default step 0.01 answered";
    const std::size_t info = capture.countAt(log4cxx::Level::INFO_INT, line);
    // The line may have been said at INFO by an earlier test in the same process, so zero or one
    // is accepted here. The sum with DEBUG must still be two, one for each of the two asks.
    EXPECT_LE(info, 1u);
    EXPECT_EQ(2u, info + capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // With the table filed the exchange's step is answered and nothing is said.
    capture.appender().clear();
    // Bounds chosen around the price: 10.02 is above 9.99, so the next bound, 20.0, decides and
    // the step is 0.02. That differs from the default 0.01, so the two cannot be confused.
    m_dataCenter->setPriceDiff(1, {{9.99, 0.01}, {20.0, 0.02}}, true);
    EXPECT_DOUBLE_EQ(0.02, m_dataCenter->getPriceDiff("HGT", "09988", 10.02));
    // The capture was emptied after the first part, so this looks only at the ask made with the
    // table in place.
    EXPECT_FALSE(capture.contains("no price-step table"));
}

TEST_F(DataCenterInstrumentsTest, FirstTableStaysUnlessOverwrittenAndEmptyTablesAreIgnored)
{
    m_dataCenter->setPriceDiff(4, {{5.0, 0.01}}, false);
    // The last argument says whether an existing table may be overwritten. With false the second
    // table is ignored and 0.01 stays.
    m_dataCenter->setPriceDiff(4, {{5.0, 0.02}}, false);
    EXPECT_DOUBLE_EQ(0.01, m_dataCenter->getPriceDiff(4, 1.0));
    // An empty table is ignored even with overwriting allowed, so this call cannot be used to
    // clear a type.
    m_dataCenter->setPriceDiff(4, {}, true);
    EXPECT_DOUBLE_EQ(0.01, m_dataCenter->getPriceDiff(4, 1.0));
    m_dataCenter->setPriceDiff(4, {{5.0, 0.03}}, true);
    EXPECT_DOUBLE_EQ(0.03, m_dataCenter->getPriceDiff(4, 1.0));
    // The outer tables are apart from the domestic ones.
    EXPECT_DOUBLE_EQ(0.0001, m_dataCenter->getOutterPriceDiff(4, 1.0));
    m_dataCenter->setOutterPriceDiff(4, {{5.0, 0.25}}, false);
    m_dataCenter->setOutterPriceDiff(4, {{5.0, 0.5}}, false);
    EXPECT_DOUBLE_EQ(0.25, m_dataCenter->getOutterPriceDiff(4, 1.0));
    // Both families now hold a table of type 4, and filing the outer one has not changed the
    // domestic step.
    EXPECT_DOUBLE_EQ(0.03, m_dataCenter->getPriceDiff(4, 1.0));
}

TEST_F(DataCenterInstrumentsTest, MarketPriceStepsUseTheInstrumentTypeOnlyWhereStepsDependOnThePrice)
{
    // Each table has one high bound and a step of its own, so at price 10.0 the step names the
    // table that was read: 0.1 and 0.2 are domestic 1 and 3, 0.3 and 0.4 are outer 1 and 100.
    m_dataCenter->setPriceDiff(1, {{1000.0, 0.1}}, true);
    m_dataCenter->setPriceDiff(3, {{1000.0, 0.2}}, true);
    m_dataCenter->setOutterPriceDiff(1, {{1000.0, 0.3}}, true);
    m_dataCenter->setOutterPriceDiff(100, {{1000.0, 0.4}}, true);
    // SH 600000 carries class code 3 on purpose: if its market were treated like HK it would get
    // 0.2, so the expected 0.01 shows that the class code is not consulted there.
    m_dataCenter->updateInstruments({instrument("HK", "00700", 3), instrument("SH", "600000", 3),
                                     instrument("HGT", "00005", 7), instrument("CME", "ES", 100),
                                     instrument("NYSE", "IBM", 0)});
    struct Case {
        bool outer;
        const char* market;
        const char* code;
        double step;
    };
    // The domestic look-up uses the tables for HK, HGT and SGT and gives its default 0.01 for the
    // other markets here. The outer look-up does so for CME, NYSE and NASDAQ and gives 0.0001 for
    // HK and SH. NASDAQ "none" has no instrument, so it reads table 1 and gets 0.3.
    const Case cases[] = {
        {false, "HK", "00700", 0.2},     {false, "HGT", "00005", 0.1},  // type 7 reads table 1
        {false, "SGT", "unknown", 0.1},  // no instrument: type 1
        {false, "SH", "600000", 0.01},   {false, "SZ", "000001", 0.01},  {false, "CME", "ES", 0.01},
        {true, "CME", "ES", 0.4},        {true, "NYSE", "IBM", 0.3},     {true, "NASDAQ", "none", 0.3},
        {true, "HK", "00700", 0.0001},   {true, "SH", "600000", 0.0001},
    };
    for (const Case& c : cases) {
        const double step = c.outer ? m_dataCenter->getOutterPriceDiff(c.market, c.code, 10.0)
                                    : m_dataCenter->getPriceDiff(c.market, c.code, 10.0);
        EXPECT_DOUBLE_EQ(c.step, step) << (c.outer ? "outer " : "domestic ") << c.market << " " << c.code;
    }
}

// ---- Option-combination strategies -------------------------------------------------------------------------------

TEST_F(DataCenterInstrumentsTest, StrategiesAreFoundByKeyAndByPriceTypeMarketAndCode)
{
    const auto spread = strategy(static_cast<EPriceType>(50), "SHO", "CNSJC", "认购牛市价差");
    const auto straddle = strategy(static_cast<EPriceType>(54), "SHO", "KS");
    // The empty entry in the middle must be skipped without losing the one after it: two
    // strategies are counted below.
    m_dataCenter->setOptionCombStrategies({spread, boost::shared_ptr<COptionCombStrategy>(), straddle});

    EXPECT_EQ(spread, m_dataCenter->getOptionCombStrategy(static_cast<EPriceType>(50), "SHO", "CNSJC"));
    EXPECT_EQ(spread, m_dataCenter->getOptionCombStrategy(spread->getKey()));
    // Each part of the key matters: the same code under another market, or under another price
    // type, is not found.
    EXPECT_FALSE(m_dataCenter->getOptionCombStrategy(static_cast<EPriceType>(50), "SZO", "CNSJC"));
    EXPECT_FALSE(m_dataCenter->getOptionCombStrategy(static_cast<EPriceType>(51), "SHO", "CNSJC"));
    EXPECT_EQ(2u, m_dataCenter->getOptionCombStrategies().size());

    // A later list replaces entries with the same key and keeps the others.
    const auto newSpread = strategy(static_cast<EPriceType>(50), "SHO", "CNSJC", "new");
    // The new strategy differs from the old one in its name only, so it lands on the same key and
    // takes its place.
    m_dataCenter->setOptionCombStrategies({newSpread});
    m_dataCenter->setOptionCombStrategy(boost::shared_ptr<COptionCombStrategy>());
    m_dataCenter->setOptionCombStrategy(strategy(static_cast<EPriceType>(57), "SZO", "ZXJ"));
    const IDataCenter::OptionCombStrategyMap all = m_dataCenter->getOptionCombStrategies();
    // The replaced spread, the untouched straddle and the added ZXJ strategy. The empty strategy
    // passed to the single setter left no entry.
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ(newSpread, all.at(spread->getKey()));
    EXPECT_EQ(straddle, all.at(straddle->getKey()));
    EXPECT_TRUE(m_dataCenter->getOptionCombStrategy(static_cast<EPriceType>(57), "SZO", "ZXJ"));
}

// ---- LMT stock statuses ------------------------------------------------------------------------------------------

TEST_F(DataCenterInstrumentsTest, LmtInfosAreGroupedByTheirRecordAndReplacedAsAWhole)
{
    const auto stockA = instrument("SH", "600000");
    const auto stockB = instrument("SZ", "000001");
    const auto a1 = lmtInfo(stockA, 1);
    const auto b1 = lmtInfo(stockB, 2);
    const auto a2 = lmtInfo(instrument("SH", "600000"), 3);  // another object with the same key
    // Two entries have nothing to be grouped by: the empty info and the info with an empty record.
    // Both must be dropped, and the rest filed under their record's key.
    m_dataCenter->setLMTStockStatusInfos(
        {a1, boost::shared_ptr<CLMTStatusInfo>(), b1, lmtInfo(boost::shared_ptr<IData>(), 9), a2});

    // Both infos of the stock are kept, in the order they were passed, although they hold
    // different record objects: grouping goes by key, not by address.
    EXPECT_EQ((IDataCenter::LMTStatusInfoList{a1, a2}), m_dataCenter->getLMTStockStatusInfos(stockA->getKey()));
    EXPECT_EQ((IDataCenter::LMTStatusInfoList{b1}), m_dataCenter->getLMTStockStatusInfos(stockB->getKey()));
    EXPECT_TRUE(m_dataCenter->getLMTStockStatusInfos("nothing").empty());

    // Unlike the strategies, which are merged by key, this list replaces everything: stock A is
    // not mentioned, so its group disappears.
    m_dataCenter->setLMTStockStatusInfos({b1});
    EXPECT_TRUE(m_dataCenter->getLMTStockStatusInfos(stockA->getKey()).empty());
    EXPECT_EQ(1u, m_dataCenter->getLMTStockStatusInfos(stockB->getKey()).size());
}

// ---- Exchange rates ----------------------------------------------------------------------------------------------

TEST_F(DataCenterInstrumentsTest, MarketRatesFollowTheMarketsCurrency)
{
    const auto hkd = rate("HKD", 0.92);
    const auto usd = rate("USD", 7.1);
    struct Case {
        const char* market;
        bool withTable;
        bool found;
        boost::shared_ptr<CExchangeRateInfo> expected;  // empty: the unit rate
    };
    // HK, HGT and SGT need the HKD row, NYSE and NASDAQ the USD row. The other markets here, the
    // empty one included, get the unit rate with or without a table, which is why SZ succeeds with
    // nothing filed while HK and NYSE fail.
    const Case cases[] = {
        {"HK", true, true, hkd},    {"HGT", true, true, hkd},     {"SGT", true, true, hkd},
        {"NYSE", true, true, usd},  {"NASDAQ", true, true, usd},  {"SH", true, true, nullptr},
        {"CME", true, true, nullptr}, {"", true, true, nullptr},
        {"HK", false, false, nullptr}, {"NYSE", false, false, nullptr}, {"SZ", false, true, nullptr},
    };
    for (const Case& c : cases) {
        // Set anew for each case, and replaced even by an empty map, so no rate of the previous
        // case can answer for the next.
        m_dataCenter->setExchangeRateInfos(c.withTable ? IDataCenter::ExchangeRateMap{{"HKD", hkd}, {"USD", usd}}
                                                       : IDataCenter::ExchangeRateMap{});
        const auto untouched = rate("XXX", 3.0);
        // The out parameter starts on a recognisable object, so the test can tell whether a failed
        // look-up wrote to it: on false the caller's value must survive.
        boost::shared_ptr<CExchangeRateInfo> out = untouched;
        EXPECT_EQ(c.found, m_dataCenter->getExchangeRateInfo(std::string(c.market), out)) << c.market;
        if (!c.found) {
            EXPECT_EQ(untouched, out) << c.market;
        } else if (c.expected) {
            EXPECT_EQ(c.expected, out) << c.market;
        } else {
            ASSERT_TRUE(out) << c.market;
            // The unit rate multiplies by one in both directions and adjusts by nothing, so every
            // field that enters a conversion is checked, not just the exchange rate.
            EXPECT_DOUBLE_EQ(1.0, out->m_dBuyRate);
            EXPECT_DOUBLE_EQ(1.0, out->m_dSellRate);
            EXPECT_DOUBLE_EQ(1.0, out->m_dExchangeRate);
            EXPECT_DOUBLE_EQ(0.0, out->m_dBuyRateAdjust);
            EXPECT_DOUBLE_EQ(0.0, out->m_dSellRateAdjust);
        }
    }
}

// Rows filed under market names are never read: the false answer names the currency row it looked for. The markets
// are a fixed set, so an earlier test may have said the line at INFO: each ask is said once, at INFO or DEBUG.
TEST_F(DataCenterInstrumentsTest, ARateRowMissingForAMarketsCurrencyIsSaid)
{
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    // A row does exist under "SGT", but the look-up turns the market into its currency first and
    // asks for "HKD", so both calls below answer false.
    m_dataCenter->setExchangeRateInfos({{"HGT", rate("HKD", 0.92)}, {"SGT", rate("HKD", 0.93)}});
    boost::shared_ptr<CExchangeRateInfo> out;
    EXPECT_FALSE(m_dataCenter->getExchangeRateInfo(std::string("SGT"), out));
    EXPECT_FALSE(m_dataCenter->getExchangeRateInfo(std::string("SGT"), out));
    const std::string line = "DataCenter::getExchangeRateInfo : no rate of \"HKD\" filed for market \"SGT\" "
                             "(setExchangeRateInfos keys its rows by currency: \"HKD\", \"USD\"; HGT, SGT and HK "
                             "share the \"HKD\" row, per-market rates are per-account rates): false answered";
    EXPECT_LE(capture.countAt(log4cxx::Level::INFO_INT, line), 1u);
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
    m_dataCenter->setExchangeRateInfos({{"HKD", rate("HKD", 0.92)}});
    EXPECT_TRUE(m_dataCenter->getExchangeRateInfo(std::string("SGT"), out));
    // The count has not moved: the successful ask before it logged nothing about a missing row.
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

TEST_F(DataCenterInstrumentsTest, ChangingTheUnitRateOfOneCallerLeavesTheNextOneUntouched)
{
    boost::shared_ptr<CExchangeRateInfo> first;
    ASSERT_TRUE(m_dataCenter->getExchangeRateInfo(std::string("SH"), first));
    // The caller may change the record it was given. If the unit rate were one shared object, the
    // second look-up would see 5.0 and 0.5 instead of 1.0 and 0.0.
    first->m_dBuyRate = 5.0;
    first->m_dBuyRateAdjust = 0.5;
    boost::shared_ptr<CExchangeRateInfo> second;
    ASSERT_TRUE(m_dataCenter->getExchangeRateInfo(std::string("SZ"), second));
    EXPECT_DOUBLE_EQ(1.0, second->m_dBuyRate);
    EXPECT_DOUBLE_EQ(0.0, second->m_dBuyRateAdjust);
}

TEST_F(DataCenterInstrumentsTest, AccountRatesKeepTheNewestVersion)
{
    const auto v1 = rate("HKD", 0.91, "20240101");
    const auto v2 = rate("HKD", 0.92, "20240102");
    m_dataCenter->setExchangeRateInfo("acc", v2);
    // Versions decide, not the order of arrival: a late record with an older version is ignored.
    m_dataCenter->setExchangeRateInfo("acc", v1);  // older
    EXPECT_EQ(v2, m_dataCenter->getExchangeRateInfo(std::string("acc")));
    // An empty record does not erase the rate already kept.
    m_dataCenter->setExchangeRateInfo("acc", boost::shared_ptr<CExchangeRateInfo>());
    EXPECT_EQ(v2, m_dataCenter->getExchangeRateInfo(std::string("acc")));
    // Only a strictly newer version replaces. Although 0.95 differs from 0.92, the equal version
    // keeps the first record in place.
    const auto v2again = rate("HKD", 0.95, "20240102");  // same version: not newer
    m_dataCenter->setExchangeRateInfo("acc", v2again);
    EXPECT_EQ(v2, m_dataCenter->getExchangeRateInfo(std::string("acc")));
    const auto v3 = rate("HKD", 0.93, "20240103");
    m_dataCenter->setExchangeRateInfo("acc", v3);
    EXPECT_EQ(v3, m_dataCenter->getExchangeRateInfo(std::string("acc")));

    // An account whose first record was empty still takes a real one later.
    m_dataCenter->setExchangeRateInfo("other", boost::shared_ptr<CExchangeRateInfo>());
    EXPECT_FALSE(m_dataCenter->getExchangeRateInfo(std::string("other")));
    m_dataCenter->setExchangeRateInfo("other", v1);
    EXPECT_EQ(v1, m_dataCenter->getExchangeRateInfo(std::string("other")));
}

TEST_F(DataCenterInstrumentsTest, ConnectAccountsWithoutARateOfTheirOwnUseTheHkdMarketRate)
{
    const auto hkd = rate("HKD", 0.92);
    struct Case {
        int brokerType;
        bool hkdFallback;
    };
    // Of the broker types tried, 7 and 11 fall back on the market's HKD rate; 2, 1 and 8 get
    // nothing even when that rate is filed.
    const Case cases[] = {{7, true}, {11, true}, {2, false}, {1, false}, {8, false}};
    for (const Case& c : cases) {
        const auto account = testAccount(c.brokerType, "880" + std::to_string(c.brokerType));
        const auto store = newStore();
        store->setAccountInfo(account);
        // The account has to be registered with a store holding its account info, since an
        // unregistered key gets no fallback even with the HKD rate filed.
        m_dataCenter->addAccount(account->getKey(), store);
        // Clears the HKD row the previous round left behind; without this the "no HKD rate" check
        // would fail from the second round on for broker 11.
        m_dataCenter->setExchangeRateInfos({});
        EXPECT_FALSE(m_dataCenter->getExchangeRateInfo(account->getKey())) << "no HKD rate, broker " << c.brokerType;
        m_dataCenter->setExchangeRateInfos({{"HKD", hkd}});
        EXPECT_EQ(c.hkdFallback ? hkd : boost::shared_ptr<CExchangeRateInfo>(),
                  m_dataCenter->getExchangeRateInfo(account->getKey()))
            << "broker " << c.brokerType;
    }
    // Its own rate wins; an unregistered key and the default store have none.
    const auto sgt = testAccount(11, "88011");
    const auto own = rate("HKD", 0.9, "1");
    m_dataCenter->setExchangeRateInfo(sgt->getKey(), own);
    EXPECT_EQ(own, m_dataCenter->getExchangeRateInfo(sgt->getKey()));
    // The HKD row is still filed from the last round, so the empty answers come from the missing
    // account, not from a missing rate.
    EXPECT_FALSE(m_dataCenter->getExchangeRateInfo(std::string("unregistered")));
    EXPECT_FALSE(m_dataCenter->getExchangeRateInfo(std::string()));
    // No data center in TraderCenter: no store to ask.
    m_traderCenter->setDataCenter(boost::shared_ptr<IDataCenter>());
    // In the first round this account got the HKD rate. It is still registered in m_dataCenter, so
    // the TraderCenter's lost link is what changes the answer.
    EXPECT_FALSE(m_dataCenter->getExchangeRateInfo(testAccount(7, "8807")->getKey()));
}

TEST_F(DataCenterInstrumentsTest, CurrencyRatesPreferTheMoneyTypeTable)
{
    const auto byMoneyType = rate("HKD", 0.9);
    const auto byMarket = rate("HKD", 0.8);
    const auto usd = rate("USD", 7.0);
    // HKD is in both tables with different records, USD only in this one, and "2" only in the
    // money-type one, so each case below shows which table answered.
    m_dataCenter->setExchangeRateInfos({{"HKD", byMarket}, {"USD", usd}});
    m_dataCenter->setExchangeRateInfosFromMoneyType({{"HKD", byMoneyType}, {"2", byMoneyType}});
    struct Case {
        const char* text;
        boost::shared_ptr<CExchangeRateInfo> expected;  // empty: not found
    };
    // HKD comes from the money-type table although the market table has it too. USD is missing
    // there and falls back to the market table. EUR and the empty text are in neither, so the
    // answer is false and the out pointer stays empty.
    const Case cases[] = {{"HKD", byMoneyType}, {"2", byMoneyType}, {"USD", usd}, {"EUR", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        boost::shared_ptr<CExchangeRateInfo> out;
        EXPECT_EQ(static_cast<bool>(c.expected), m_dataCenter->getExchangeRateInfoByCurrency(c.text, out)) << c.text;
        EXPECT_EQ(c.expected, out) << c.text;
    }
    // Both tables are replaced as a whole.
    m_dataCenter->setExchangeRateInfosFromMoneyType({});
    boost::shared_ptr<CExchangeRateInfo> out;
    // With the money-type table emptied, the HKD row it was hiding in the market table comes
    // through.
    ASSERT_TRUE(m_dataCenter->getExchangeRateInfoByCurrency("HKD", out));
    EXPECT_EQ(byMarket, out);
    m_dataCenter->setExchangeRateInfos({});
    EXPECT_FALSE(m_dataCenter->getExchangeRateInfoByCurrency("USD", out));
}

TEST_F(DataCenterInstrumentsTest, HkRateStartsAtZeroAndKeepsTheLastValue)
{
    EXPECT_DOUBLE_EQ(0.0, m_dataCenter->getHKExchangeRate());
    m_dataCenter->setHKExchangeRate(0.9213);
    // No version or comparison is involved here, unlike the account rates: the later call simply
    // wins.
    m_dataCenter->setHKExchangeRate(0.9215);
    EXPECT_DOUBLE_EQ(0.9215, m_dataCenter->getHKExchangeRate());
}

// ---- Currency names ----------------------------------------------------------------------------------------------

TEST_F(DataCenterInstrumentsTest, CurrencyNames)
{
    struct Case {
        const char* currency;
        double unit;
        const char* name;
    };
    // The unit matters for USD only: 1 gives the dollar name, 0.01 the cent name and 0.5 nothing.
    // A small deviation is tolerated: 1.000001 and 0.010009 still match, 1.0001 does not. RMB, HKD
    // and CNH are named even with units of 0.5 or 0. Codes are case-sensitive, and CNY is not
    // known under that spelling.
    const Case cases[] = {
        {"USD", 1.0, "美元"},          {"USD", 1.000001, "美元"},  {"USD", 0.01, "美分"},
        {"USD", 0.010009, "美分"},     {"USD", 0.5, ""},           {"USD", 1.0001, ""},
        {"RMB", 0.5, "人民币"},        {"HKD", 0.5, "港元"},       {"GBP", 1.0, "英镑"},
        {"EUR", 1.0, "欧元"},          {"AUD", 1.0, "澳元"},       {"JPY", 1.0, "日元"},
        {"SGD", 1.0, "新加坡元"},      {"CNH", 0.0, "离岸人民币"}, {"CHF", 1.0, "瑞士法郎"},
        {"CAD", 1.0, "加拿大元"},      {"usd", 1.0, ""},           {"CNY", 1.0, ""},
        {"", 1.0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, m_dataCenter->getCurrenCyName(c.currency, c.unit)) << c.currency << " " << c.unit;
    }
}

// ---- Threads -----------------------------------------------------------------------------------------------------

// Runs the jobs on threads of their own and waits for all of them; a job still running after the deadline means
// a deadlock, which would otherwise hang the suite.
void runConcurrently(const std::vector<std::function<void()>>& jobs)
{
    std::vector<std::future<void>> done;
    std::vector<std::thread> threads;
    for (const auto& job : jobs) {
        // A packaged_task can be moved but not copied. Holding it by shared pointer lets the
        // thread's lambda capture it and keeps it alive until the thread has run it.
        auto task = std::make_shared<std::packaged_task<void()>>(job);
        done.push_back(task->get_future());
        threads.emplace_back([task]() { (*task)(); });
    }
    // One deadline for all jobs together, so the whole wait is bounded by 60 seconds and not by 60
    // for each job.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (auto& future : done) {
        if (future.wait_until(deadline) != std::future_status::ready) {
            std::fprintf(stderr, "data center threads still running after 60 s: deadlock\n");
            // A stuck thread can neither be joined nor left behind by a joinable std::thread, so
            // ending the process is the way to report it.
            std::abort();
        }
        future.get();
    }
    // Each future was ready by now, so the threads have finished their jobs and the joins return
    // at once.
    for (auto& thread : threads) {
        thread.join();
    }
}

// Writers replace whole tables while readers check that every table they see is one a writer wrote: never a
// torn or half-filled one.
TEST_F(DataCenterInstrumentsTest, ReadersSeeWholeTablesWhileWritersReplaceThem)
{
    constexpr int kWriters = 3;
    constexpr int kReaders = 4;
    constexpr int kRounds = 600;
    const auto stock = instrument("SH", "600000");
    const auto hkd = rate("HKD", 0.9);
    // Filed before the threads start, and each writer files the same row again, so at no moment
    // may a reader find the HKD rate missing.
    m_dataCenter->setExchangeRateInfos({{"HKD", hkd}});
    // A broker type with the HKD fallback and no rate of its own: the readers' look-up goes
    // through the account store and the rate table, both while the writers are at work.
    const auto account = testAccount(11, "88011");
    const auto store = newStore();
    store->setAccountInfo(account);
    m_dataCenter->addAccount(account->getKey(), store);

    // Counts all seven threads, so none begins before the last one is ready and their rounds
    // overlap as much as possible.
    boost::barrier start(kWriters + kReaders);
    // Threads only count what went wrong; the check itself is made on the test's own thread once
    // they have all finished.
    std::atomic<int> failures(0);
    std::vector<std::function<void()>> jobs;
    for (int w = 0; w < kWriters; ++w) {
        // The writer number is captured by value because the loop goes on changing w while the
        // threads run. The rest is captured by reference and outlives them, as runConcurrently
        // waits for the jobs.
        jobs.push_back([&, w]() {
            start.wait();
            for (int i = 0; i < kRounds; ++i) {
                // Step n for the bounds 1 and 10 of table n: a reader can tell one table from another.
                const double n = 1 + (w * kRounds + i) % 5;
                m_dataCenter->setPriceDiff(1, {{1.0, n}, {10.0, n * 10}}, true);
                m_dataCenter->setOutterPriceDiff(100, {{1.0, n}, {10.0, n * 10}}, true);
                // Writer w uses its own price type 50 + w and seven codes, 0 to 6, so writers add
                // to the same map without replacing each other's keys.
                m_dataCenter->setOptionCombStrategies(
                    {strategy(static_cast<EPriceType>(50 + w), "SHO", std::to_string(i % 7))});
                // Both infos carry the same status, so a reader that finds two different ones has
                // seen parts of two lists.
                m_dataCenter->setLMTStockStatusInfos({lmtInfo(stock, i), lmtInfo(stock, i)});
                // All versions have six digits, 100000 to 100599, and each writer goes through
                // them in rising order, so the writers keep offering versions that others have
                // already passed.
                m_dataCenter->setExchangeRateInfo("acc", rate("HKD", i, std::to_string(100000 + i)));
                m_dataCenter->setHKExchangeRate(n);
                m_dataCenter->setExchangeRateInfos({{"HKD", hkd}});
            }
        });
    }
    for (int r = 0; r < kReaders; ++r) {
        jobs.push_back([&]() {
            start.wait();
            for (int i = 0; i < kRounds; ++i) {
                const IDataCenter::PriceDiffTable table = m_dataCenter->getMapPriceDiff(1);
                // Empty is allowed, since a reader may come before the first write. After that the
                // table must have both bounds and steps in the ratio of ten.
                if (!table.empty() && (table.size() != 2 || table.at(10.0) != table.at(1.0) * 10)) ++failures;
                const double step = m_dataCenter->getOutterPriceDiff(100, 5.0);
                // Price 5.0 falls to bound 10, whose step is n * 10, so 10 to 50 are the values
                // written. 0.0001 is the default before the first table arrives.
                if (step != 0.0001 && (step < 10 || step > 50)) ++failures;
                for (const auto& entry : m_dataCenter->getOptionCombStrategies()) {
                    if (!entry.second || entry.first != entry.second->getKey()) ++failures;
                }
                const IDataCenter::LMTStatusInfoList infos = m_dataCenter->getLMTStockStatusInfos(stock->getKey());
                if (!infos.empty() && (infos.size() != 2 || infos[0]->m_nStatus != infos[1]->m_nStatus)) ++failures;
                // No allowance for an early read here: the row and the account were in place
                // before the start, so the fallback must give this very object each time.
                if (m_dataCenter->getExchangeRateInfo(account->getKey()) != hkd) ++failures;
                boost::shared_ptr<CExchangeRateInfo> out;
                if (!m_dataCenter->getExchangeRateInfo(std::string("SH"), out) || out->m_dExchangeRate != 1.0) {
                    ++failures;
                }
                const double hk = m_dataCenter->getHKExchangeRate();
                // Zero is the starting value, and the writers store n, which lies between 1 and 5.
                if (hk != 0.0 && (hk < 1 || hk > 5)) ++failures;
            }
        });
    }
    runConcurrently(jobs);

    EXPECT_EQ(0, failures.load());
    // The newest account rate won, whichever writer came last.
    const auto last = m_dataCenter->getExchangeRateInfo(std::string("acc"));
    ASSERT_TRUE(last);
    // The last round of each writer is i = 599, so the highest version offered is 100599, and no
    // older one arriving later may have replaced it.
    EXPECT_EQ(std::to_string(100000 + kRounds - 1), last->m_strVersion);
    // Three price types times seven codes: 21 keys, with no entry lost when writers added at the
    // same time.
    EXPECT_EQ(static_cast<size_t>(kWriters * 7), m_dataCenter->getOptionCombStrategies().size());
}

TEST_F(DataCenterInstrumentsTest, InterBankCacheIsBuiltOnceUnderConcurrentFirstCalls)
{
    const auto center = boost::make_shared<CRecordingInstrumentCenter>();
    m_traderCenter->setInstCenter(center);
    std::map<std::string, boost::shared_ptr<CIBankBondInfo>> bonds;
    for (int i = 0; i < 50; ++i) {
        bonds["b" + std::to_string(i)] = ibankBond(std::to_string(240000 + i), "bond", "20300101");
    }
    center->setIBankBondInfos(bonds);

    constexpr int kThreads = 6;
    boost::barrier start(kThreads);
    std::atomic<int> failures(0);
    std::vector<std::function<void()>> jobs;
    for (int t = 0; t < kThreads; ++t) {
        jobs.push_back([&]() {
            start.wait();
            for (int i = 0; i < 50; ++i) {
                // Called before the by-key look-up on purpose: only this call builds the cache.
                // Once it has returned on a thread, all 50 instruments must be there, even if
                // another thread did the building.
                if (m_dataCenter->getIBankInstrument().size() != 50) ++failures;
                if (!m_dataCenter->getIBankInstrumentByKey("b" + std::to_string(i))) ++failures;
            }
        });
    }
    runConcurrently(jobs);
    EXPECT_EQ(0, failures.load());
    // Six threads make 300 calls to getIBankInstrument between them, and the centre is asked once.
    // A second request would mean that two first callers had both built the cache.
    EXPECT_EQ(1, center->m_iBankRequests.load());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
