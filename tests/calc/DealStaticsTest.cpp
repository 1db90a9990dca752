// Deal statistics: the rebuild of an account's statistics from its deals, single new and changed deals, the
// order-tag filter, average prices by market, and the stock variant keyed by side and broker type.

#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "records/DealRecords.h"
#include "records/DealStaticsRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace test {
namespace {

// The data center's instrument lookup forwards to the instrument centre, as the real one does.
class CInstrumentDataCenter : public CFakeDataCenter {
public:
    using CFakeDataCenter::getInstrument;
    // Both the account statistics and the stock variant then see the records that the fixture's
    // instrument() puts in the instrument centre. Without this override the stock variant would
    // have to rely on the fake's own lookup.
    InstrumentPtr getInstrument(const std::string& market, const std::string& code) override
    {
        return TraderCenter::instance()->getInstCenter()->getInstrument(market, code);
    }
};

// Price and amount are set independently, so a test can tell an average taken from amounts from
// one taken from prices. The flags are character codes: the default '0' is the character, not the
// number zero. Commission, extra amount, hedge flag and order tag stay as the record's constructor
// leaves them; tests that need them set them afterwards.
boost::shared_ptr<CDealDetail> deal(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                    const std::string& code, const std::string& id, int volume, double price,
                                    double amount, int offset = '0', int direction = '0')
{
    const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
    record->m_accountInfo = account;
    record->m_strExchangeID = market;
    record->m_strInstrumentID = code;
    record->m_strInstrumentName = code + " name";
    record->m_strDealID = id;
    record->m_nVolume = volume;
    record->m_dPrice = price;
    record->m_dTradeAmount = amount;
    record->m_nOffsetFlag = offset;
    record->m_nDirection = direction;
    return record;
}

// The number and text are what the tag filter compares, while the separate key text is what keying
// by text uses. A test of one can therefore leave the other alone.
boost::shared_ptr<CKpOrderTag> tag(int portfolio, const std::string& text, const std::string& key = "")
{
    const boost::shared_ptr<CKpOrderTag> record = boost::make_shared<CKpOrderTag>();
    record->m_nPortfolioId = portfolio;
    record->m_strPortfolioText = text;
    record->m_strTagKey = key;
    return record;
}

// Answers null for a null record and for a record of another type, so a statistic that was not
// created shows up as a null pointer.
boost::shared_ptr<CDealStatics> asStatics(const boost::shared_ptr<IData>& record)
{
    return boost::dynamic_pointer_cast<CDealStatics>(record);
}

class DealStaticsTest : public ::testing::Test {
protected:
    void SetUp() override { m_center->setCalculator(m_calculator); }

    // The broker type decides how an average is formed, so each test picks its rule here. The
    // second argument for the account is built from the type as well, for example "d2" for
    // store(2).
    boost::shared_ptr<CAccountData> store(int brokerType)
    {
        const boost::shared_ptr<CAccountData> created = newStore();
        created->setAccountInfo(testAccount(brokerType, "d" + std::to_string(brokerType)));
        return created;
    }

    // Tests register the instrument before they count the first deal, because the average is
    // worked out from its multiplier while the deal is being added.
    void instrument(const std::string& market, const std::string& code, int volumeMultiple,
                    double contractMultiple = 0.0, const std::string& group = "")
    {
        const auto record = boost::make_shared<CInstrumentDetail>();
        record->ExchangeID = market;
        record->InstrumentID = code;
        record->VolumeMultiple = volumeMultiple;
        record->MultipleValue = contractMultiple;
        record->ProductGroup = group;
        CTraderCenterScope::instCenter()->updateInstruments({record});
    }

    // The one statistic of the store under the deal's key.
    boost::shared_ptr<CDealStatics> statisticOf(const boost::shared_ptr<CAccountData>& account,
                                                const boost::shared_ptr<CDealDetail>& d)
    {
        // The key takes market, code, direction, offset and hedge flag from the deal, plus an
        // empty key text and 0, which matches statistics counted without a tag. The answer is the
        // store's live record: a pointer fetched once shows the effect of deals counted later, and
        // several tests rely on that.
        return asStatics(account->getData(
            RECORD_DEAL_STATICS, CDealStatics::genHashKey(d->m_accountInfo, d->m_strExchangeID, d->m_strInstrumentID,
                                                          d->m_nDirection, d->m_nOffsetFlag, d->m_nHedgeFlag, "", 0)));
    }

    CTraderCenterScope m_center;
    boost::shared_ptr<CRecordingCalculator> m_calculator = boost::make_shared<CRecordingCalculator>();
};

// The deals are stored first and nothing is counted until setInitialized runs the rebuild over
// them. After that, a new deal has to be passed to tryDealDetailtoDealStatic to reach the
// statistics.
TEST_F(DealStaticsTest, InitialisationRebuildsOneStatisticPerKeyFromAllDeals)
{
    const auto account = store(2);
    const auto info = account->getAccountInfo();
    const auto first = deal(info, "SH", "600000", "1", 100, 10.0, 1000.0);
    first->m_dCommission = 5.0;
    first->m_dExtraAmount = 1.0;
    first->m_strProductName = "product";
    first->m_strExchangeName = "SSE";
    const auto second = deal(info, "SH", "600000", "2", 200, 11.0, 2200.0);
    second->m_dCommission = 6.0;
    second->m_dExtraAmount = 2.0;
    // The offset '1' is part of the key, so this deal gets a statistic of its own although
    // account, market and code are the same.
    const auto closing = deal(info, "SH", "600000", "3", 50, 12.0, 600.0, '1');
    for (const auto& d : {first, second, closing}) account->setData(d);
    // A statistic of a deal that is gone: the rebuild starts from nothing.
    const auto stale = boost::make_shared<CDealStatics>();
    stale->m_strInstrumentID = "gone";
    account->setData(stale);
    // Subscribed after the stale statistic is stored and before the rebuild, so the list holds
    // only what the rebuild publishes.
    std::vector<boost::shared_ptr<IData>> published;
    const auto handle = account->subscribe(RECORD_DEAL_STATICS, "", [&](const boost::shared_ptr<IData>& record) {
        published.push_back(record);
    });

    account->setInitialized(true, false);
    // One statistic for offset '0' and one for offset '1'. A surviving stale record would make it
    // three.
    ASSERT_EQ(2, account->getStructDataSize(RECORD_DEAL_STATICS));
    const auto opened = statisticOf(account, first);
    ASSERT_TRUE(opened);
    EXPECT_EQ(2, opened->m_nDealCount);
    EXPECT_EQ(300, opened->m_nVolume);
    EXPECT_DOUBLE_EQ(11.0, opened->m_dCommission);
    EXPECT_DOUBLE_EQ(3200.0, opened->m_dTradeAmount);
    EXPECT_DOUBLE_EQ(3.0, opened->m_dExtraAmount);
    // Amount over volume, 3200 / 300 = 10.67, and not the plain mean of the two prices, which
    // would be 10.5.
    EXPECT_DOUBLE_EQ(3200.0 / 300.0, opened->m_dAveragePrice);
    EXPECT_EQ(info, opened->m_accountInfo);
    EXPECT_EQ("600000 name", opened->m_strInstrumentName);
    const auto closed = statisticOf(account, closing);
    ASSERT_TRUE(closed);
    EXPECT_EQ(1, closed->m_nDealCount);
    EXPECT_DOUBLE_EQ(12.0, closed->m_dAveragePrice) << "a single deal keeps its own price";
    // One record per deal: the first deal creates a statistic, the second updates it and the
    // closing deal creates the other.
    EXPECT_EQ(3u, published.size()) << "every created or updated statistic is published";

    // A further deal after initialisation.
    const auto third = deal(info, "SH", "600000", "4", 100, 12.0, 1200.0);
    // Storing the deal does not count it; the next call does. If both did, the deal count below
    // would be 4 instead of 3.
    account->setData(third);
    DataHelper::tryDealDetailtoDealStatic(third, account, boost::shared_ptr<IData>(), false, "");
    EXPECT_EQ(3, opened->m_nDealCount);
    EXPECT_EQ(400, opened->m_nVolume);
    EXPECT_DOUBLE_EQ(4400.0 / 400.0, opened->m_dAveragePrice);
}

// The amount contains the contract multiplier, so it has to be divided out to get back to a quoted
// price: 14000 / (10 * 1) = 1400, then 30000 / (10 * 2) = 1500.
TEST_F(DealStaticsTest, FuturesAverageTheAmountOverMultiplierAndVolume)
{
    instrument("SF", "rb2405", 10);
    const auto account = store(1);
    const auto info = account->getAccountInfo();
    const auto first = deal(info, "SF", "rb2405", "1", 1, 1400.0, 14000.0);
    DataHelper::tryDealDetailtoDealStatic(first, account, boost::shared_ptr<IData>(), false, "");
    EXPECT_DOUBLE_EQ(1400.0, statisticOf(account, first)->m_dAveragePrice);
    DataHelper::tryDealDetailtoDealStatic(deal(info, "SF", "rb2405", "2", 1, 1600.0, 16000.0), account,
                                          boost::shared_ptr<IData>(), false, "");
    EXPECT_DOUBLE_EQ(1500.0, statisticOf(account, first)->m_dAveragePrice);
}

// For a repo the price is a rate, and amount over volume would give 400000 / 400 = 1000, which is
// no rate. The expected value is (200 + 900) / 400 = 2.75.
TEST_F(DealStaticsTest, RepoDealsAverageTheirRatesWeightedByVolume)
{
    const auto account = store(2);
    const auto info = account->getAccountInfo();
    const auto first = deal(info, "SH", "204001", "1", 100, 2.0, 100000.0);
    DataHelper::tryDealDetailtoDealStatic(first, account, boost::shared_ptr<IData>(), false, "");
    DataHelper::tryDealDetailtoDealStatic(deal(info, "SH", "204001", "2", 300, 3.0, 300000.0), account,
                                          boost::shared_ptr<IData>(), false, "");
    EXPECT_DOUBLE_EQ((100 * 2.0 + 300 * 3.0) / 400, statisticOf(account, first)->m_dAveragePrice);
}

// The old version is subtracted from the new one and the difference is added: volume 100 + 200,
// commission 5 + 3, amount 1000 + 2000. The deal count stays at 1, since the deal was already
// counted.
TEST_F(DealStaticsTest, AChangedDealAddsOnlyItsDifference)
{
    const auto account = store(2);
    const auto info = account->getAccountInfo();
    const auto before = deal(info, "SZ", "000001", "1", 100, 10.0, 1000.0);
    before->m_dCommission = 5.0;
    DataHelper::tryDealDetailtoDealStatic(before, account, boost::shared_ptr<IData>(), false, "");
    const auto after = deal(info, "SZ", "000001", "1", 300, 10.0, 3000.0);
    after->m_dCommission = 8.0;
    DataHelper::tryDealDetailtoDealStatic(after, account, before, false, "");
    const auto stat = statisticOf(account, after);
    EXPECT_EQ(300, stat->m_nVolume);
    EXPECT_EQ(1, stat->m_nDealCount);
    EXPECT_DOUBLE_EQ(8.0, stat->m_dCommission);
    EXPECT_DOUBLE_EQ(3000.0, stat->m_dTradeAmount);
    EXPECT_DOUBLE_EQ(10.0, stat->m_dAveragePrice);

    // Cancelled down to nothing: no volume, price 0.
    DataHelper::tryDealDetailtoDealStatic(deal(info, "SZ", "000001", "1", 0, 10.0, 0.0), account, after, false, "");
    // The difference of -300 takes the volume to zero, where amount over volume has no value; the
    // average is then set to 0. The statistic itself stays in the store, still with a deal count
    // of 1.
    EXPECT_EQ(0, stat->m_nVolume);
    EXPECT_EQ(0.0, stat->m_dAveragePrice);

    // An old version that is not a deal counts as absent.
    DataHelper::tryDealDetailtoDealStatic(before, account, plainRecord("x"), false, "");
    // Without a usable old version the deal is added as a new one, so the count goes from 1 to 2
    // even though the same deal id was counted before.
    EXPECT_EQ(2, stat->m_nDealCount);
}

// When the new and the old version are one object, both sides of the subtraction hold the same
// values and an edit made in place cannot be seen. The statistics keep their earlier figures and a
// log line tells the caller how to pass a change instead.
TEST_F(DealStaticsTest, ADealPassedAsItsOwnOldVersionChangesNothingAndIsSaidOncePerAccount)
{
    // Capturing from debug level up is needed because the repeated notice is logged at debug,
    // below the info level of the first.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string prefix = "DataHelper::tryDealDetailtoDealStatic :";
    const auto account = store(2);
    const auto stored = deal(account->getAccountInfo(), "SZ", "000001", "7", 200, 10.0, 2000.0);
    DataHelper::tryDealDetailtoDealStatic(stored, account, boost::shared_ptr<IData>(), false, "");
    // Changed in place, as a host editing the record getData answered would.
    stored->m_nVolume = 250;
    stored->m_dTradeAmount = 2500.0;
    DataHelper::tryDealDetailtoDealStatic(stored, account, stored, false, "");
    // The second call for the same account repeats the case, so that the first notice is expected
    // at info level and this one at debug.
    DataHelper::tryDealDetailtoDealStatic(stored, account, stored, false, "");
    const auto stat = statisticOf(account, stored);
    EXPECT_EQ(200, stat->m_nVolume);
    EXPECT_DOUBLE_EQ(2000.0, stat->m_dTradeAmount);
    EXPECT_EQ(std::vector<std::string>{"DataHelper::tryDealDetailtoDealStatic : deal 7 of account " +
                                       account->getKey() +
                                       " is passed as its own old version (one object): its change counts as none "
                                       "and the statistics stay; change a copy (copy()) and pass the stored deal as "
                                       "the old version"},
              capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).size());

    // A copy changed and the stored deal as its old version: the difference counts, no line.
    const auto changed = boost::dynamic_pointer_cast<CDealDetail>(stored->copy());
    changed->m_nVolume = 300;
    changed->m_dTradeAmount = 3000.0;
    DataHelper::tryDealDetailtoDealStatic(changed, account, stored, false, "");
    // The deal's volume went from 250 to 300, so 50 is added to the 200 in the statistic. The
    // total is 250 and not 300, because the earlier change from 200 to 250 was made in place and
    // did not count.
    EXPECT_EQ(250, stat->m_nVolume);
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size());
}

// Covers a record that is not a deal, a missing account, the rebuild overload without an account,
// and a missing deal. Each leaves the statistics untouched, and transDealDetailtoDealStatic
// answers the key 0 to say that nothing was counted.
TEST_F(DealStaticsTest, NothingHappensWithoutAccountOrDeal)
{
    const auto account = store(2);
    DataHelper::tryDealDetailtoDealStatic(plainRecord("x"), account, boost::shared_ptr<IData>(), false, "");
    DataHelper::tryDealDetailtoDealStatic(deal(account->getAccountInfo(), "SH", "600000", "1", 1, 1.0, 1.0),
                                          boost::shared_ptr<CAccountData>(), boost::shared_ptr<IData>(), false, "");
    DataHelper::tryDealDetailtoDealStatic(boost::shared_ptr<CAccountData>(), false, "");
    EXPECT_EQ(0, account->getStructDataSize(RECORD_DEAL_STATICS));
    HashDataMap statics;
    EXPECT_EQ(0u, DataHelper::transDealDetailtoDealStatic(statics, boost::shared_ptr<CDealDetail>(),
                                                          boost::shared_ptr<CAccountData>(),
                                                          boost::shared_ptr<CDealDetail>(), false, "", false));
}

TEST_F(DealStaticsTest, TheTagFilterKeepsOnlyDealsOfTheTagKey)
{
    // The filter's key is the tag's number, the splitter and the tag's text joined together, so a
    // deal has to match in both parts.
    const std::string tagKey = "7" + KEY_SPLITTER + "pf";
    struct Case {
        const char* name;
        boost::shared_ptr<CKpOrderTag> tag;
        bool byTag;
        bool counted;
    };
    // "pf2" begins with the wanted "pf", so a mere prefix match would fail that case. With the
    // filter on, an untagged deal is dropped; with it off, the same deal counts.
    const std::vector<Case> cases = {
        {"no tag", boost::shared_ptr<CKpOrderTag>(), true, false},
        {"matching tag", tag(7, "pf"), true, true},
        {"other number", tag(8, "pf"), true, false},
        {"other text", tag(7, "pf2"), true, false},
        {"filter off", boost::shared_ptr<CKpOrderTag>(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto d = deal(testAccount(2, "a"), "SH", "600000", "1", 10, 1.0, 10.0);
        d->m_orderTag = c.tag;
        HashDataMap statics;
        // The statistics go into the caller's map here, so no account store is needed. The
        // returned key finds the entry in that map, and 0 means the filter dropped the deal.
        const uint64_t key = DataHelper::transDealDetailtoDealStatic(
            statics, d, boost::shared_ptr<CAccountData>(), boost::shared_ptr<CDealDetail>(), c.byTag, tagKey, false);
        EXPECT_EQ(c.counted, key != 0);
        EXPECT_EQ(c.counted ? 1u : 0u, statics.size());
    }
}

// Both tags have the same number and text and differ only in their key text. The last argument
// decides whether that text becomes part of the statistic's key: with true the deals separate,
// with false they share one entry whose key text stays empty.
TEST_F(DealStaticsTest, KeyingByTheTagKeyTextSeparatesTagGroups)
{
    const auto info = testAccount(2, "a");
    const auto a = deal(info, "SH", "600000", "1", 10, 1.0, 10.0);
    a->m_orderTag = tag(1, "x", "groupA");
    const auto b = deal(info, "SH", "600000", "2", 20, 1.0, 20.0);
    b->m_orderTag = tag(1, "x", "groupB");
    const auto none = boost::shared_ptr<CDealDetail>();
    const auto noAccount = boost::shared_ptr<CAccountData>();

    HashDataMap byText;
    const uint64_t keyA = DataHelper::transDealDetailtoDealStatic(byText, a, noAccount, none, false, "", true);
    const uint64_t keyB = DataHelper::transDealDetailtoDealStatic(byText, b, noAccount, none, false, "", true);
    EXPECT_NE(keyA, keyB);
    EXPECT_EQ("groupA", asStatics(byText[keyA])->m_strKeyText);

    HashDataMap plain;
    DataHelper::transDealDetailtoDealStatic(plain, a, noAccount, none, false, "", false);
    DataHelper::transDealDetailtoDealStatic(plain, b, noAccount, none, false, "", false);
    ASSERT_EQ(1u, plain.size());
    EXPECT_EQ(2, asStatics(plain.begin()->second)->m_nDealCount);
    EXPECT_TRUE(asStatics(plain.begin()->second)->m_strKeyText.empty());
}

TEST_F(DealStaticsTest, AveragePricesByMarket)
{
    // The stock variant finds its instruments through the data center.
    m_center->setDataCenter(boost::make_shared<CInstrumentDataCenter>());
    // The negative multiplier stands for hundredths: 250 / 100 = 2.5. The account statistics use 2
    // and expect 2000 / (2 * 2) = 500; the stock variant expects 2000 / (2 * 2.5) = 400.
    instrument("CME", "ES", -250);
    // Group "15" makes the account statistics divide the multiplier by 100, giving 1000 and an
    // average of 1. The stock variant uses the full 100000 and gets 0.01.
    instrument("CME", "GE", 100000, 0.0, "15");
    // The volume multiplier is 0, so the expected average of 0.1 can only come from the contract
    // multiple of 10000.
    instrument("SHO", "10000001", 0, 10000.0);

    struct Case {
        const char* name;
        int brokerType;
        std::string market;
        std::string code;
        double expected;        // CDealStatics after two deals of volume 1 and amount 1000 each
        double expectedStock;   // CStockDealStatics after the same deals
    };
    const std::vector<Case> cases = {
        // 2.5 cut to 2 for the account statistics; the stock variant keeps 2.5.
        {"foreign futures, hundredths", 1001, "CME", "ES", 2000.0 / (2 * 2), 2000.0 / (2 * 2.5)},
        // The interest-rate group is quoted in hundredths of its value.
        {"foreign interest-rate futures", 1001, "CME", "GE", 2000.0 / (2 * 1000.0), 2000.0 / (2 * 100000.0)},
        {"stock options", 6, "SHO", "10000001", 2000.0 / (2 * 10000.0), 2000.0 / (2 * 10000.0)},
        {"unknown futures instrument", 1, "SF", "none", 1000.0, 1000.0},
        {"stocks", 2, "SZ", "000001", 1000.0, 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto account = store(c.brokerType);
        const auto info = account->getAccountInfo();
        // The prices 900 and 1100 both differ from the expected 1000, so an average that just kept
        // the first or the last deal's price would fail.
        const auto first = deal(info, c.market, c.code, "1", 1, 900.0, 1000.0);
        const auto second = deal(info, c.market, c.code, "2", 1, 1100.0, 1000.0);
        HashDataMap stock;
        for (const auto& d : {first, second}) {
            DataHelper::tryDealDetailtoDealStatic(d, account, boost::shared_ptr<IData>(), false, "");
            // The stock variant takes neither an account nor an old version; it adds each deal to
            // the map it is given.
            DataHelper::transStockDealDetailtoDealStatic(stock, d);
        }
        EXPECT_DOUBLE_EQ(c.expected, statisticOf(account, first)->m_dAveragePrice);
        ASSERT_EQ(1u, stock.size());
        EXPECT_DOUBLE_EQ(c.expectedStock,
                         boost::dynamic_pointer_cast<CStockDealStatics>(stock.begin()->second)->m_dAveragePrice);
    }
}

// The key holds market, code, side, offset flag and broker type but no account, so deals of
// different accounts with the same broker type add up in one entry.
TEST_F(DealStaticsTest, StockStatisticsGroupBySideAndBrokerTypeAcrossAccounts)
{
    HashDataMap stock;
    const auto first = testAccount(2, "one");
    const auto second = testAccount(2, "two");
    const auto connect = testAccount(7, "three");
    const auto buy = deal(first, "SH", "600000", "1", 100, 10.0, 1000.0, '0');
    buy->m_nStockStatAttr = 5;
    buy->m_dCommission = 1.0;
    DataHelper::transStockDealDetailtoDealStatic(stock, buy);
    DataHelper::transStockDealDetailtoDealStatic(stock, deal(second, "SH", "600000", "2", 300, 12.0, 3600.0, '0'));
    DataHelper::transStockDealDetailtoDealStatic(stock, deal(boost::shared_ptr<CAccountInfo>(), "SH", "600000", "3", 100,
                                                             13.0, 1300.0, 'B'));
    DataHelper::transStockDealDetailtoDealStatic(stock, deal(first, "SH", "600000", "4", 50, 11.0, 550.0, '1'));
    DataHelper::transStockDealDetailtoDealStatic(stock, deal(connect, "SH", "600000", "5", 10, 11.0, 110.0, '0'));
    // On futures markets the direction decides the side.
    DataHelper::transStockDealDetailtoDealStatic(stock, deal(first, "SF", "rb2405", "6", 1, 11.0, 110.0, '0', '1'));
    // Six deals make five entries, since only the first two share a key. The 'B' deal has the buy
    // side too, but its offset flag is part of the key and keeps it in an entry of its own.
    ASSERT_EQ(5u, stock.size()) << "buy (B and 0 alike), sell, connect buy, futures sell";

    // Fetched after the size check, because looking up a missing key with operator[] would add an
    // empty entry to the map; the assertion below catches that null.
    const auto buys = boost::dynamic_pointer_cast<CStockDealStatics>(
        stock[CStockDealStatics::genHashKey("SH", "600000", '0', '0', '1', 2, -1, 0)]);
    ASSERT_TRUE(buys);
    EXPECT_EQ(2, buys->m_nDealCount);
    // The two accounts' volumes, 100 + 300. The 100 of the 'B' deal is not in here, and the
    // average is likewise 4600 / 400 = 11.5 without it.
    EXPECT_EQ(400, buys->m_nVolume);
    EXPECT_DOUBLE_EQ(4600.0 / 400.0, buys->m_dAveragePrice);
    EXPECT_DOUBLE_EQ(1.0, buys->m_dCommission);
    EXPECT_EQ(5, buys->m_nStockStatAttr) << "from the first deal";
    EXPECT_EQ(-1, buys->m_nKeyValue);
    EXPECT_TRUE(stock.count(CStockDealStatics::genHashKey("SH", "600000", '0', 'B', '1', 2, -1, 0)))
        << "the broker-less deal counts as a stock account's";
    EXPECT_TRUE(stock.count(CStockDealStatics::genHashKey("SH", "600000", '1', '1', '1', 2, -1, 0)));
    EXPECT_TRUE(stock.count(CStockDealStatics::genHashKey("SH", "600000", '0', '0', '1', 7, -1, 0)));
    // Direction '1' gives the sell side while the offset flag '0' stays in the key. Judged by its
    // offset, as on the stock markets, this deal would have landed on the buy side.
    EXPECT_TRUE(stock.count(CStockDealStatics::genHashKey("SF", "rb2405", '1', '0', '1', 2, -1, 0)));
}

}  // namespace
}  // namespace test
}  // namespace qnservice
