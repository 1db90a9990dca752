// Single-side margin sums: futures sums per product name and side, gold sums per variety, the per-record
// differences, records that leave, rebuilds, and concurrent updates with readers.

#include <atomic>
#include <cfloat>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/SingleMarginSum.h"
#include "config/ConfigCollector.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "support/AccountStoreTestRecords.h"

namespace qnservice {
namespace test {
namespace {

// Feeds position and order records to CSingleMarginSum and compares its running long and short
// sums with totals worked out by hand. Futures margins are summed per product name, gold margins
// per variety number. A record is recognised by its key, so a later report replaces the amount
// counted before, whether it comes as the same object or a new one. Product grouping and gold
// varieties come from the shared ConfigCollector, which the tests fill before feeding records. The
// last test runs several writers against a reader to check that updates stay whole.
typedef CSingleMarginSum::RecordMap RecordMap;

// Calls that differ only in margin stand for one record reported again, while another trade id
// makes a separate record. The rebuild and concurrency tests depend on both.
boost::shared_ptr<CPositionDetail> position(const std::string& market, const std::string& product,
                                            const std::string& code, int direction, double margin,
                                            const std::string& tradeId = "t1")
{
    const boost::shared_ptr<CPositionDetail> record = boost::make_shared<CPositionDetail>();
    record->m_accountInfo = testAccount(1, "7700001");
    record->m_strExchangeID = market;
    record->m_strProductID = product;
    record->m_strInstrumentID = code;
    record->m_nDirection = direction;
    record->m_strTradeID = tradeId;
    record->m_dMargin = margin;
    return record;
}

// Two orders that must count side by side need different ids, which is why some calls pass "o2".
boost::shared_ptr<COrderDetail> order(const std::string& market, const std::string& product, const std::string& code,
                                      int direction, double frozenMargin, const std::string& id = "o1")
{
    const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
    record->m_accountInfo = testAccount(1, "7700001");
    record->m_strExchangeID = market;
    record->m_strProductID = product;
    record->m_strInstrumentID = code;
    record->m_nDirection = direction;
    record->m_strOrderSysID = id;
    record->m_dFrozenMargin = frozenMargin;
    return record;
}

// The flag is a character code held in an int: init leaves out instruments flagged '0' and counts
// those flagged '1'.
boost::shared_ptr<CInstrumentFee> fee(const std::string& code, int singleSideFlag)
{
    const boost::shared_ptr<CInstrumentFee> record = boost::make_shared<CInstrumentFee>();
    record->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
    record->m_instrumentDetail->InstrumentID = code;
    record->m_instrumentDetail->SingleSideMarginFlag = singleSideFlag;
    return record;
}

RecordMap mapOf(const std::vector<boost::shared_ptr<IData>>& records)
{
    RecordMap map;
    for (const boost::shared_ptr<IData>& record : records) {
        // Records with equal hash keys overwrite each other, so the last one wins. Records meant
        // to count separately need distinct keys.
        map[record->getHashKey(0)] = record;
    }
    return map;
}

class SingleMarginSumTest : public ::testing::Test {
protected:
    // ConfigCollector is one instance shared by the tests, so it is emptied on both sides: before,
    // against settings left by earlier tests, and after, so this test's product and gold settings
    // do not reach later ones.
    SingleMarginSumTest() { ConfigCollector::instance()->clear(); }
    ~SingleMarginSumTest() override { ConfigCollector::instance()->clear(); }

    // gtest builds a new fixture for each test, so the sums start empty.
    CSingleMarginSum m_sums;
};

TEST_F(SingleMarginSumTest, PositionsAndOrdersOfAProductAddUpBySide)
{
    m_sums.updatePos(position("SHFE", "cu", "cu2406", '0', 100.0));
    m_sums.updateOrder(order("SHFE", "cu", "cu2406", '0', 20.0));
    // Another contract of the same product on the other side: grouping goes by product, not by
    // contract code, so cu2407 lands in the short sum of cu.
    m_sums.updateOrder(order("SHFE", "cu", "cu2407", '1', 7.5, "o2"));
    m_sums.updatePos(position("CFFEX", "IF", "IF2406", '1', 300.0));

    EXPECT_DOUBLE_EQ(120.0, m_sums.getProductLong("cu"));
    EXPECT_DOUBLE_EQ(7.5, m_sums.getProductShort("cu"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("IF"));
    EXPECT_DOUBLE_EQ(300.0, m_sums.getProductShort("IF"));
    // Asking for a product without records gives zero, not an error.
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("never"));
}

TEST_F(SingleMarginSumTest, ARecordCountsWithItsLatestMarginOnly)
{
    const boost::shared_ptr<CPositionDetail> held = position("SHFE", "cu", "cu2406", '0', 100.0);
    const boost::shared_ptr<COrderDetail> working = order("SHFE", "cu", "cu2406", '0', 20.0);
    m_sums.updatePos(held);
    m_sums.updateOrder(working);

    struct Step {
        double positionMargin;
        double orderMargin;
        double expectedLong;
    };
    const Step steps[] = {
        {150.0, 20.0, 170.0},  // the position grows: +50, not +150
        {150.0, 20.0, 170.0},  // the same margins again change nothing
        {150.0, 0.0, 150.0},   // the order traded or was cancelled: its frozen margin goes
        {40.0, 0.0, 40.0},     // partly closed
        {0.0, 0.0, 0.0},       // closed
    };
    for (const Step& step : steps) {
        // The objects are changed in place, so their previous margins can no longer be read from
        // them. The difference has to come from the amount remembered at the last update: the
        // first step turns 100 into 150 and moves the sum from 120 to 170.
        held->m_dMargin = step.positionMargin;
        working->m_dFrozenMargin = step.orderMargin;
        m_sums.updatePos(held);
        m_sums.updateOrder(working);
        EXPECT_DOUBLE_EQ(step.expectedLong, m_sums.getProductLong("cu"))
            << "position " << step.positionMargin << ", order " << step.orderMargin;
        EXPECT_DOUBLE_EQ(0.0, m_sums.getProductShort("cu"));
    }
}

TEST_F(SingleMarginSumTest, AnotherObjectOfTheSameRecordReplacesTheCountedMargin)
{
    m_sums.updateOrder(order("SHFE", "cu", "cu2406", '1', 20.0));
    // The broker's next report of the order is a new object with the same key.
    m_sums.updateOrder(order("SHFE", "cu", "cu2406", '1', 35.0));
    // The sum moves by 35 - 20 = 15. Counting the second object as a new record would give 55.
    EXPECT_DOUBLE_EQ(35.0, m_sums.getProductShort("cu"));
}

TEST_F(SingleMarginSumTest, AnUnreportedFrozenMarginCountsAsNothing)
{
    // DBL_MAX marks a margin that was not reported. Adding it would ruin the sum, because a later
    // 25 would vanish in rounding.
    const boost::shared_ptr<COrderDetail> working = order("SHFE", "cu", "cu2406", '0', DBL_MAX);
    m_sums.updateOrder(working);
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("cu"));

    working->m_dFrozenMargin = 25.0;
    m_sums.updateOrder(working);
    EXPECT_DOUBLE_EQ(25.0, m_sums.getProductLong("cu"));
}

TEST_F(SingleMarginSumTest, ARecordThatLeavesTakesItsMarginWithIt)
{
    const boost::shared_ptr<CPositionDetail> held = position("SHFE", "cu", "cu2406", '0', 100.0);
    const boost::shared_ptr<COrderDetail> working = order("SHFE", "cu", "cu2406", '0', 20.0);
    m_sums.updatePos(held);
    m_sums.updateOrder(working);

    m_sums.removeOrder(working);
    EXPECT_DOUBLE_EQ(100.0, m_sums.getProductLong("cu"));
    m_sums.removeOrder(working);  // a second removal finds nothing
    // Same contract, side and margin as held but an unknown trade id. Subtracting its 100 would
    // wrongly bring the sum to 0.
    m_sums.removePos(position("SHFE", "cu", "cu2406", '0', 100.0, "never counted"));
    EXPECT_DOUBLE_EQ(100.0, m_sums.getProductLong("cu"));

    m_sums.removePos(held);
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("cu"));

    // Forgotten records count afresh when they come back.
    m_sums.updateOrder(working);
    // Only the order returned, so its full 20 counts and the removed position adds nothing.
    EXPECT_DOUBLE_EQ(20.0, m_sums.getProductLong("cu"));
}

TEST_F(SingleMarginSumTest, ProductsOfOneSingleMarginNameShareOneSum)
{
    ConfigCollector::instance()->setSetting("getSingleMarginProductName", "IF", std::string("index"));
    ConfigCollector::instance()->setSetting("getSingleMarginProductName", "IH", std::string("index"));

    m_sums.updatePos(position("CFFEX", "IF", "IF2406", '0', 100.0));
    m_sums.updatePos(position("CFFEX", "IH", "IH2406", '0', 50.0));
    m_sums.updatePos(position("CFFEX", "IC", "IC2406", '0', 7.0));

    // The getter maps the product name as the updates do, so asking for IF or IH reads the shared
    // sum 100 + 50. IC has no setting and keeps a sum of its own.
    EXPECT_DOUBLE_EQ(150.0, m_sums.getProductLong("IF"));
    EXPECT_DOUBLE_EQ(150.0, m_sums.getProductLong("IH"));
    EXPECT_DOUBLE_EQ(7.0, m_sums.getProductLong("IC"));
}

TEST_F(SingleMarginSumTest, OnlyShfeAndCffexRecordsReachTheFuturesSums)
{
    // The last three are near misses: lower case, a trailing space and an empty name. The market
    // text must match exactly.
    const char* const others[] = {"DCE", "DF", "DFO", "CZCE", "ZF", "GF", "INE", "SHGE", "shfe", "SHFE ", ""};
    for (const char* market : others) {
        m_sums.updatePos(position(market, "cu", "cu2406", '0', 100.0));
        m_sums.updateOrder(order(market, "cu", "cu2406", '1', 10.0));
        // The position was not counted above, so removing it must leave the long sum at 0 and not
        // take it to -100.
        m_sums.removePos(position(market, "cu", "cu2406", '0', 100.0));
    }
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("cu"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductShort("cu"));
}

// The exchange name, its market code and its option market are one exchange: each adds, updates and leaves alike,
// and all of them meet in one product's sums.
TEST_F(SingleMarginSumTest, EverySpellingOfShfeAndCffexReachesTheSameSums)
{
    const struct {
        const char* product;
        std::vector<std::string> spellings;
    } exchanges[] = {{"cu", {"SHFE", "SF", "SFO"}}, {"IF", {"CFFEX", "IF", "IFO"}}};
    for (const auto& exchange : exchanges) {
        const std::string product = exchange.product;
        for (const std::string& market : exchange.spellings) {
            // A fresh object per spelling, so each one is checked from zero. The fixture's m_sums
            // is kept for the combined check after this loop.
            CSingleMarginSum sums;
            const boost::shared_ptr<CPositionDetail> held = position(market, product, product + "2406", '0', 100.0);
            sums.updatePos(held);
            sums.updateOrder(order(market, product, product + "2406", '1', 10.0));
            EXPECT_DOUBLE_EQ(100.0, sums.getProductLong(product)) << market;
            EXPECT_DOUBLE_EQ(10.0, sums.getProductShort(product)) << market;
            held->m_dMargin = 130.0;
            sums.updatePos(held);
            EXPECT_DOUBLE_EQ(130.0, sums.getProductLong(product)) << market;
            sums.removePos(held);
            // A new object with the same key removes the order counted earlier, so callers need
            // not keep the original pointer.
            sums.removeOrder(order(market, product, product + "2406", '1', 10.0));
            EXPECT_DOUBLE_EQ(0.0, sums.getProductLong(product)) << market;
            EXPECT_DOUBLE_EQ(0.0, sums.getProductShort(product)) << market;

            // Both records have left by now, so init has to count them from the maps. The position
            // still carries 130 from the change above, and the empty fee list excludes no
            // instrument.
            sums.init(mapOf({order(market, product, product + "2406", '1', 10.0)}), mapOf({held}), {});
            EXPECT_DOUBLE_EQ(130.0, sums.getProductLong(product)) << market;
            EXPECT_DOUBLE_EQ(10.0, sums.getProductShort(product)) << market;
        }
        // Records of every spelling add up in the product.
        for (std::size_t i = 0; i < exchange.spellings.size(); ++i) {
            // These positions share a trade id and differ only in the market text, yet they count
            // as separate records: 3 * 10 = 30.
            m_sums.updatePos(position(exchange.spellings[i], product, product + "2406", '0', 10.0));
        }
        EXPECT_DOUBLE_EQ(30.0, m_sums.getProductLong(product)) << product;
    }
}

TEST_F(SingleMarginSumTest, ADirectionOtherThanLongOrShortReachesNoSum)
{
    // Directions are character codes held in an int: '0' feeds the long sum and '1' the short one.
    // Other codes are left out instead of falling into either side.
    m_sums.updatePos(position("SHFE", "cu", "cu2406", '2', 100.0));
    m_sums.updateOrder(order("SHFE", "cu", "cu2406", 'x', 10.0));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("cu"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductShort("cu"));
}

TEST_F(SingleMarginSumTest, InitRebuildsFromScratchAndLeavesOutExcludedInstruments)
{
    // Counted before init, so any trace of 999 in the later sums would mean that init did not
    // start over.
    m_sums.updatePos(position("SHFE", "cu", "cu2406", '0', 999.0, "stale"));

    // Besides two counted cu positions, the map holds one of an excluded instrument, one of a
    // market outside the futures sums and one object of the wrong type. The last three must be
    // skipped.
    const RecordMap positions = mapOf({position("SHFE", "cu", "cu2406", '0', 100.0),
                                       position("SHFE", "cu", "cu2407", '1', 40.0),
                                       position("SHFE", "al", "al2406", '0', 30.0),
                                       position("DCE", "m", "m2409", '0', 80.0),
                                       boost::make_shared<COrderDetail>()});
    const RecordMap orders = mapOf({order("SHFE", "cu", "cu2406", '0', 20.0), order("SHFE", "al", "al2406", '1', 5.0, "o2"),
                                    boost::make_shared<CPositionDetail>()});
    // Only al2406 is excluded. The null pointer and the default-built fee check that incomplete
    // entries are passed over without effect.
    const std::vector<boost::shared_ptr<CInstrumentFee>> fees = {
        fee("al2406", '0'), fee("cu2406", '1'), boost::shared_ptr<CInstrumentFee>(), boost::make_shared<CInstrumentFee>()};
    // Orders come first and positions second. Both parameters take the same map type, so the
    // compiler does not catch a swap.
    m_sums.init(orders, positions, fees);

    // The position's 100 and the order's 20, with nothing left of the stale 999.
    EXPECT_DOUBLE_EQ(120.0, m_sums.getProductLong("cu"));
    EXPECT_DOUBLE_EQ(40.0, m_sums.getProductShort("cu"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("al"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductShort("al"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("m"));

    // The exclusion holds for later updates as well, and nothing of the excluded code is remembered.
    m_sums.updatePos(position("SHFE", "al", "al2406", '0', 30.0));
    m_sums.updateOrder(order("SHFE", "al", "al2406", '1', 5.0, "o2"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("al"));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductShort("al"));

    // Records init counted are remembered: an update adds only the difference.
    m_sums.updatePos(position("SHFE", "cu", "cu2406", '0', 110.0));
    // The sum grows by 110 - 100 = 10 from 120. A position forgotten by init would be added in
    // full and give 230.
    EXPECT_DOUBLE_EQ(130.0, m_sums.getProductLong("cu"));
}

TEST_F(SingleMarginSumTest, GoldSumsGoByVarietyOfAnyMarket)
{
    // Two instruments share variety 1, so their margins meet in one sum, while silver goes to
    // variety 2.
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "Au(T+D)", 1);
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "mAu(T+D)", 1);
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "Ag(T+D)", 2);

    const boost::shared_ptr<CPositionDetail> gold = position("SHGE", "", "Au(T+D)", '0', 100.0);
    m_sums.updateGoldPos(gold);
    m_sums.updateGoldPos(position("SHGE", "", "mAu(T+D)", '0', 10.0));
    m_sums.updateGoldOrder(order("SHGE", "", "Ag(T+D)", '1', 30.0));
    // Variety 0: remembered, but summed nowhere.
    const boost::shared_ptr<CPositionDetail> plain = position("SHGE", "", "Au99.99", '0', 500.0);
    m_sums.updateGoldPos(plain);

    // 100 from Au(T+D) plus 10 from mAu(T+D).
    EXPECT_DOUBLE_EQ(110.0, m_sums.getGoldLong(1));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getGoldShort(1));
    EXPECT_DOUBLE_EQ(30.0, m_sums.getGoldShort(2));
    // Stays 0 although a record of 500 with variety 0 was just fed. The next line shows that an
    // unused variety number reads as 0 too.
    EXPECT_DOUBLE_EQ(0.0, m_sums.getGoldLong(0));
    EXPECT_DOUBLE_EQ(0.0, m_sums.getGoldShort(7));

    gold->m_dMargin = 60.0;
    m_sums.updateGoldPos(gold);
    // The position fell from 100 to 60, so 110 drops by 40.
    EXPECT_DOUBLE_EQ(70.0, m_sums.getGoldLong(1));

    m_sums.removeGoldPos(gold);
    // This record was added to no sum, so its removal must not take 500 from one. Only the 60 of
    // the other removal leaves, and 70 becomes 10.
    m_sums.removeGoldPos(plain);
    EXPECT_DOUBLE_EQ(10.0, m_sums.getGoldLong(1));
    // The futures sums know nothing of gold.
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong(""));
}

TEST_F(SingleMarginSumTest, InitGoldRebuildsWithoutMarketFilter)
{
    ConfigCollector::instance()->setSetting("getCalcGoldSingleMargin", "Au(T+D)", 1);
    m_sums.updateGoldPos(position("SHGE", "", "Au(T+D)", '0', 999.0, "stale"));

    // The second position has no market at all and still counts, giving 100 + 1 = 101. Unlike
    // init, this rebuild takes no fee list.
    m_sums.initGold(mapOf({order("SHGE", "", "Au(T+D)", '1', 15.0)}),
                    mapOf({position("SHGE", "", "Au(T+D)", '0', 100.0), position("", "", "Au(T+D)", '0', 1.0)}));
    EXPECT_DOUBLE_EQ(101.0, m_sums.getGoldLong(1));
    EXPECT_DOUBLE_EQ(15.0, m_sums.getGoldShort(1));
}

TEST_F(SingleMarginSumTest, ClearForgetsSumsRecordsAndExclusions)
{
    const boost::shared_ptr<CPositionDetail> held = position("SHFE", "cu", "cu2406", '0', 100.0);
    // The fee excludes al2406, so the later 30 for al can appear only if clear() drops the
    // exclusion as well.
    m_sums.init(RecordMap(), mapOf({held}), {fee("al2406", '0')});
    m_sums.clear();
    EXPECT_DOUBLE_EQ(0.0, m_sums.getProductLong("cu"));

    // Nothing is remembered, so the record counts in full; the exclusion is gone too.
    m_sums.updatePos(held);
    m_sums.updatePos(position("SHFE", "al", "al2406", '0', 30.0));
    // If the record were still remembered at 100, updating it would add a difference of 0 and
    // leave the sum at 0.
    EXPECT_DOUBLE_EQ(100.0, m_sums.getProductLong("cu"));
    EXPECT_DOUBLE_EQ(30.0, m_sums.getProductLong("al"));
}

TEST_F(SingleMarginSumTest, ConcurrentUpdatesKeepEverySumEqualToTheLatestMargins)
{
    constexpr int kThreads = 6;
    constexpr int kRecordsPerThread = 40;
    constexpr int kRounds = 25;

    std::atomic<bool> stop(false);
    std::atomic<int> badReads(0);
    // Readers see whole updates only: margins are whole numbers and no sum ever goes below zero.
    std::thread reader([&] {
        while (!stop) {
            const double sum = m_sums.getProductLong("cu");
            // Each margin is a small whole number, which a double adds and subtracts exactly. A
            // fraction or a negative value would therefore mean that the reader saw a broken or
            // half-applied update.
            if (sum < 0.0 || sum != static_cast<double>(static_cast<long long>(sum))) {
                ++badReads;
            }
        }
    });

    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        writers.emplace_back([this, t] {
            // The prefix gives each thread its own trade ids. No record has two writers, so each
            // one surely ends with its thread's last round and the final sum can be predicted.
            const std::string prefix = std::to_string(t) + "-";
            for (int round = 1; round <= kRounds; ++round) {
                // Every report is a new object of one of the thread's own records.
                for (int i = 0; i < kRecordsPerThread; ++i) {
                    // The margin equals the round number, so a remembered record adds just 1 per
                    // round, for example 7 - 6.
                    m_sums.updatePos(position("SHFE", "cu", "cu2406", '0', round, prefix + std::to_string(i)));
                }
                // Every other record of the thread leaves once in the middle and comes back.
                if (round == kRounds / 2) {
                    // Runs once, after round 12 (25 / 2 in whole numbers), for the 20 records with
                    // even numbers. In round 13 they count in full with 13, while the others add
                    // 1.
                    for (int i = 0; i < kRecordsPerThread; i += 2) {
                        // The margin passed is 0, not the 12 last counted. The removal must
                        // subtract the remembered amount, or the final sum would be too high.
                        m_sums.removePos(position("SHFE", "cu", "cu2406", '0', 0.0, prefix + std::to_string(i)));
                    }
                }
            }
            // Puts gold updates among the futures updates. No gold sum is read here, but gold
            // leaking into cu would show in the final check.
            m_sums.updateGoldPos(position("SHGE", "", "Au(T+D)", '0', 1.0, "gold" + std::to_string(t)));
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Set only after the writers are joined, so the reader keeps checking for as long as updates
    // can arrive.
    stop = true;
    reader.join();

    EXPECT_EQ(0, badReads.load());
    // Each record ends at the last round's margin: 6 threads * 40 records * 25 = 6000. A lost or
    // doubled difference would show here.
    EXPECT_DOUBLE_EQ(static_cast<double>(kThreads * kRecordsPerThread * kRounds), m_sums.getProductLong("cu"));
}

}  // namespace
}  // namespace test
}  // namespace qnservice
