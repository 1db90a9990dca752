// Value ranges of rules, the record quicksort and the position order, split trade ids, the Hong Kong connect
// minimum fee and the option premiums of orders and deals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "record/TradeEnums.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "records/RiskControlRecords.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace {

using test::CTraderCenterScope;

// Checks DataHelper's numeric ranges, record sort, position order, trade id stepping, minimum fee
// and option premiums against fixed expectations. The range tests feed tables of ranges built here
// through the library and compare the answers. The sort tests turn integers into position records,
// sort those by their date text and read the integers back, or compare the result with a plain
// recursive sort kept alongside. The premium test relies on a fixture that registers fee records
// for one account before the test body runs; its orders and deals carry that same account, market
// and code.
CValueRange range(double lower, int lowerType, double upper, int upperType)
{
    CValueRange r;
    r.lowerValue = lower;
    r.lowerType = lowerType;
    r.upperValue = upper;
    r.upperType = upperType;
    return r;
}

TEST(ValueRangeTest, ValueInRangeByBoundTypes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Bound types as the cases use them: 3 includes the edge, 0 excludes it, -1 means no bound,
    // and 4 as the lower type asks for equality with the lower value. Unused bounds hold
    // misleading values on purpose: with lower 1e9 and type -1, a value of -1e12 passes only if
    // the 1e9 is ignored. Likewise 5.000001 equals 5 although the upper value 0 lies below it. The
    // default tolerance accepts 5e-6 below the edge and refuses 2e-5.
    struct {
        const char* label;
        CValueRange range;
        double value;
        bool inside;
    } const cases[] = {
        {"inclusive lower edge", range(10, 3, 20, 3), 10.0, true},
        {"inclusive upper edge", range(10, 3, 20, 3), 20.0, true},
        {"within tolerance below", range(10, 3, 20, 3), 9.999995, true},
        {"twice the tolerance below", range(10, 3, 20, 3), 9.99998, false},
        {"below", range(10, 3, 20, 3), 9.9, false},
        {"above", range(10, 3, 20, 3), 20.1, false},
        {"exclusive lower edge", range(10, 0, 20, 0), 10.0, false},
        {"exclusive upper edge", range(10, 0, 20, 0), 20.0, false},
        {"exclusive inside", range(10, 0, 20, 0), 15.0, true},
        {"no lower bound", range(1e9, -1, 20, 3), -1e12, true},
        {"no lower bound, above upper", range(1e9, -1, 20, 3), 21.0, false},
        {"no upper bound", range(10, 3, -5, -1), 1e12, true},
        {"equals the lower value", range(5, 4, 0, 3), 5.000001, true},
        {"equals: other value", range(5, 4, 100, 3), 6.0, false},
        {"NaN is in no range", range(0, -1, 0, -1), nan, false},
        {"NaN against equality", range(5, 4, 0, 3), nan, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::isValueInRange(c.value, c.range), c.inside) << c.label;
    }
    // An explicit tolerance widens the bounds; the equality test keeps its own.
    EXPECT_TRUE(DataHelper::isValueInRange(9.95, range(10, 3, 20, 3), 0.1));
    // 5.05 lies within 0.1 of 5, so it would match if the explicit tolerance reached the equality
    // test.
    EXPECT_FALSE(DataHelper::isValueInRange(5.05, range(5, 4, 0, 3), 0.1));
}

TEST(ValueRangeTest, SameRange)
{
    // Bounds of huge magnitude count as open whatever their sign or size, so 1e301 and -1e302
    // agree as lower bounds. An open bound still differs from a finite one, and finite values
    // agree within a small tolerance, as 1 and 1.000001 do.
    struct {
        const char* label;
        CValueRange first;
        CValueRange second;
        bool same;
    } const cases[] = {
        {"equal", range(1, 3, 2, 3), range(1.000001, 3, 2, 3), true},
        {"upper types differ", range(1, 3, 2, 3), range(1, 3, 2, 0), false},
        {"lower types differ", range(1, 3, 2, 3), range(1, 0, 2, 3), false},
        {"open lowers", range(1e301, 3, 2, 3), range(-1e302, 3, 2, 3), true},
        {"open uppers", range(1, 3, 1e301, 3), range(1, 3, 1e305, 3), true},
        {"all open", range(1e301, 3, 1e301, 3), range(-1e302, 3, 1e303, 3), true},
        {"lower values differ", range(1, 3, 2, 3), range(1.5, 3, 2, 3), false},
        {"one open lower only", range(1e301, 3, 2, 3), range(1, 3, 2, 3), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataHelper::isSameRange(c.first, c.second), c.same) << c.label;
    }
}

// Records ordered by their open date; the trade id tells equal ones apart.
boost::shared_ptr<IData> position(int order, int tag = 0)
{
    const boost::shared_ptr<CPositionDetail> record = boost::make_shared<CPositionDetail>();
    // The offset gives seven digits for orders from 0 to 8999999. A negative order would break the
    // text order: -1 gives "999999", which sorts after "1000000".
    record->m_strOpenDate = std::to_string(1000000 + order);  // same length: text order is number order
    record->m_strTradeID = std::to_string(tag);
    return record;
}

// Undoes the offset of position(), so it takes only position records whose open date is a number.
int orderOf(const boost::shared_ptr<IData>& record)
{
    return std::stoi(boost::dynamic_pointer_cast<CPositionDetail>(record)->m_strOpenDate) - 1000000;
}

// Strictly less, and blind to the trade id: two records with one date are unordered both ways.
// That lets the tests use the id to see where equal records end up.
bool byDate(boost::shared_ptr<IData> a, boost::shared_ptr<IData> b)
{
    return boost::dynamic_pointer_cast<CPositionDetail>(a)->m_strOpenDate <
           boost::dynamic_pointer_cast<CPositionDetail>(b)->m_strOpenDate;
}

std::vector<int> sortedOrders(std::vector<int> values)
{
    std::vector<boost::shared_ptr<IData>> records;
    for (int v : values) records.push_back(position(v));
    // The right index is inclusive, so an empty list is passed as 0 and -1.
    DataHelper::QuickSort(records, 0, static_cast<int>(records.size()) - 1, &byDate);
    std::vector<int> out;
    for (const auto& r : records) out.push_back(orderOf(r));
    return out;
}

TEST(RecordSortTest, EveryPermutationOfEightComesOutAscending)
{
    std::vector<int> values(8);
    std::iota(values.begin(), values.end(), 0);
    const std::vector<int> ascending = values;
    // Starting from the ascending list, next_permutation visits each of the 8! = 40320
    // arrangements and returns false after the last, the descending one.
    do {
        ASSERT_EQ(sortedOrders(values), ascending);
    } while (std::next_permutation(values.begin(), values.end()));
    // Descending lists of length 0 to 7; length 0 covers the empty slice.
    for (int n = 0; n < 8; ++n) {
        std::vector<int> prefix(ascending.begin(), ascending.begin() + n);
        std::reverse(prefix.begin(), prefix.end());
        std::vector<int> expected(ascending.begin(), ascending.begin() + n);
        EXPECT_EQ(sortedOrders(prefix), expected) << n;
    }
}

TEST(RecordSortTest, RandomListsWithDuplicatesAndSubranges)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(22);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> values(10);
        std::iota(values.begin(), values.end(), 0);
        std::shuffle(values.begin(), values.end(), random);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(sortedOrders(values), expected);
    }
    // Only the given slice is sorted.
    std::vector<boost::shared_ptr<IData>> records;
    // 9 and 0 sit at the wrong ends for an ascending list, so a sort that strays outside indexes 1
    // to 3 would move them.
    for (int v : {9, 5, 4, 3, 0}) records.push_back(position(v));
    DataHelper::QuickSort(records, 1, 3, &byDate);
    std::vector<int> out;
    for (const auto& r : records) out.push_back(orderOf(r));
    EXPECT_EQ(out, (std::vector<int>{9, 3, 4, 5, 0}));
}

// The plain recursive form of the sort; the library's must give the very same order, equal records included.
void referenceSort(std::vector<boost::shared_ptr<IData>>& records, int left, int right)
{
    // Catches the empty list, where 0 + -1 is negative, before an element is read.
    if (left + right < 0) return;
    // A copy of the pointer, not a reference to the slot: the swaps below may put another record
    // there while the scans still compare with this one.
    const boost::shared_ptr<IData> pivot = records[(left + right) / 2];
    int i = left;
    int j = right;
    do {
        while (byDate(records[i], pivot) && i < right) ++i;
        while (byDate(pivot, records[j]) && j > left) --j;
        // Equality must count here: when i and j meet, the self-swap changes nothing but the steps
        // move them past each other, otherwise the loop would not end. Scans also stop at records
        // equal to the pivot, so equal ones change places: two records of the same date come out
        // exchanged.
        if (i <= j) {
            std::swap(records[i], records[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    // Now j is below i, and a record left between them is already in place. For 2, 1, 0 the pivot
    // is 1; the ends swap, the middle swaps with itself, i is 2 and j is 0, so neither side needs
    // another pass.
    if (left < j) referenceSort(records, left, j);
    if (i < right) referenceSort(records, i, right);
}

TEST(RecordSortTest, SameOrderAsTheRecursiveFormWithDuplicates)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int size = 1 + static_cast<int>(random() % 40);
        std::vector<boost::shared_ptr<IData>> records;
        // Six possible dates for up to 40 records make ties frequent, while the tag k keeps tied
        // records distinguishable.
        for (int k = 0; k < size; ++k) records.push_back(position(static_cast<int>(random() % 6), k));
        std::vector<boost::shared_ptr<IData>> expected = records;
        referenceSort(expected, 0, size - 1);
        DataHelper::QuickSort(records, 0, size - 1, &byDate);
        // Compares pointers, not contents, so tied records must stand in the same places too.
        ASSERT_EQ(records, expected) << round;
    }
}

TEST(RecordSortTest, EqualRecordsStayAndBadArgumentsDoNothing)
{
    std::vector<boost::shared_ptr<IData>> records;
    for (int tag = 0; tag < 7; ++tag) records.push_back(position(1, tag));
    const std::vector<boost::shared_ptr<IData>> before = records;
    DataHelper::QuickSort(records, 0, 6, &byDate);
    for (const auto& r : records) EXPECT_EQ(orderOf(r), 1);
    // Shows that no record was lost or doubled; the order among equals is left open here.
    EXPECT_TRUE(std::is_permutation(records.begin(), records.end(), before.begin()));

    std::vector<boost::shared_ptr<IData>> empty;
    DataHelper::QuickSort(empty, 0, -1, &byDate);
    EXPECT_TRUE(empty.empty());

    std::vector<boost::shared_ptr<IData>> three = {position(2), position(1), position(0)};
    const std::vector<boost::shared_ptr<IData>> unsorted = three;
    DataHelper::QuickSort(three, 0, 3, &byDate);   // right past the end
    DataHelper::QuickSort(three, -1, 2, &byDate);  // left before the start
    // The sum of these two bounds does not fit in an int, so a middle index cannot be taken from
    // left + right.
    DataHelper::QuickSort(three, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), &byDate);
    // Calling an empty boost::function throws, so the sort has to return before its first
    // comparison.
    DataHelper::QuickSort(three, 0, 2, boost::function<bool(boost::shared_ptr<IData>, boost::shared_ptr<IData>)>());
    EXPECT_EQ(three, unsorted);
}

TEST(RecordSortTest, LongSortedAndDescendingListsDoNotExhaustTheStack)
{
    const int size = 200000;
    std::vector<boost::shared_ptr<IData>> records;
    for (int i = size; i > 0; --i) records.push_back(position(i));
    // A constant order makes every partition as uneven as it gets.
    DataHelper::QuickSort(records, 0, size - 1, [](boost::shared_ptr<IData>, boost::shared_ptr<IData>) {
        return false;
    });
    DataHelper::QuickSort(records, 0, size - 1, &byDate);
    // Comparing neighbours is enough to prove the whole list ascending.
    for (int i = 1; i < size; ++i) ASSERT_LE(orderOf(records[i - 1]), orderOf(records[i]));
}

TEST(RecordSortTest, PositionOrder)
{
    const auto pos = [](const std::string& date, const std::string& trade) {
        const boost::shared_ptr<CPositionDetail> record = boost::make_shared<CPositionDetail>();
        record->m_strOpenDate = date;
        record->m_strTradeID = trade;
        return boost::shared_ptr<IData>(record);
    };
    // The date decides first: trade id "9" against "1" would give the opposite answer.
    EXPECT_TRUE(DataHelper::compPos(pos("20240101", "9"), pos("20240102", "1")));
    EXPECT_FALSE(DataHelper::compPos(pos("20240102", "1"), pos("20240101", "9")));
    EXPECT_TRUE(DataHelper::compPos(pos("2024", "9"), pos("20240101", "1")));  // a proper prefix first
    EXPECT_TRUE(DataHelper::compPos(pos("20240101", "10"), pos("20240101", "9")));  // texts, not numbers
    EXPECT_FALSE(DataHelper::compPos(pos("20240101", "5"), pos("20240101", "5")));
    // A record of another class or a null pointer compares as not less, on either side.
    EXPECT_FALSE(DataHelper::compPos(boost::make_shared<CDealDetail>(), pos("20240101", "5")));
    EXPECT_FALSE(DataHelper::compPos(pos("20240101", "5"), boost::shared_ptr<IData>()));
}

TEST(TradeIdTest, NextTradeIds)
{
    // The id is cut at its first underscore and the rest read as a number plus one: "a_3" reads as
    // 0, hence "T_1". Without an underscore "_0" is appended. The number stops at the largest
    // 64-bit signed value instead of wrapping around.
    struct {
        const char* id;
        const char* next;
    } const cases[] = {
        {"T123_4", "T123_5"},
        {"T123", "T123_0"},
        {"", "_0"},
        {"T_a_3", "T_1"},
        {"T_", "T_1"},
        {"T_-2", "T_-1"},
        {"T_9223372036854775807", "T_9223372036854775807"},
        {"T_99999999999999999999999", "T_9223372036854775807"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataHelper::getNextTradeId(c.id), c.next) << c.id;
}

TEST(TradeIdTest, HongKongConnectMinimumFee)
{
    // The result is an amount, not a yes or no: the fee itself, but at least 100, which NaN yields
    // as well.
    EXPECT_DOUBLE_EQ(DataHelper::isGreaterThanhgtFee(35.2), 100.0);
    EXPECT_DOUBLE_EQ(DataHelper::isGreaterThanhgtFee(120.5), 120.5);
    EXPECT_DOUBLE_EQ(DataHelper::isGreaterThanhgtFee(std::numeric_limits<double>::quiet_NaN()), 100.0);
}

class OptionPremiumTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_nBrokerType = BROKER_TYPE_FUTURE_OPTION;
        m_account->m_strAccountID = "7701";
        m_store = boost::make_shared<CAccountData>();
        m_store->setAccountInfo(m_account);
        // The option and its future both get a fee record with multiple 10, so the future's lack
        // of premium cannot come from a missing record.
        for (const char* code : {"m2405-C-3000", "m2405"}) {
            const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
            fee->m_accountInfo = m_account;
            fee->m_instrumentDetail = boost::make_shared<CInstrumentDetail>();
            fee->m_instrumentDetail->ExchangeID = std::string(code) == "m2405" ? "DF" : "DFO";
            fee->m_instrumentDetail->InstrumentID = code;
            fee->m_instrumentDetail->VolumeMultiple = 10;
            CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(),
                                                              fee->m_instrumentDetail->ExchangeID, code, fee);
        }
    }

    boost::shared_ptr<IData> order(const std::string& market, const std::string& code, int direction, int remain,
                                   int operation = 0, int entrustStatus = '3')
    {
        const boost::shared_ptr<COrderDetail> record = boost::make_shared<COrderDetail>();
        record->m_accountInfo = m_account;
        record->m_strExchangeID = market;
        record->m_strInstrumentID = code;
        record->m_nDirection = direction;
        record->m_nOperationType = operation;
        record->m_dLimitPrice = 35.5;
        // One lot is already traded, so total and remainder differ: freezing by the total would
        // give 10 x 3 x 35.5 = 1065 for the first order instead of 710.
        record->m_nVolumeTotal = remain + 1;
        record->m_nVolumeTraded = 1;
        record->m_nVolumeRemain = remain;
        record->m_nEntrustStatus = entrustStatus;
        return record;
    }

    boost::shared_ptr<IData> deal(const std::string& market, const std::string& code, int direction, int volume,
                                  double price)
    {
        const boost::shared_ptr<CDealDetail> record = boost::make_shared<CDealDetail>();
        record->m_accountInfo = m_account;
        record->m_strExchangeID = market;
        record->m_strInstrumentID = code;
        record->m_nDirection = direction;
        record->m_nVolume = volume;
        record->m_dPrice = price;
        return record;
    }

    // Declared first, so it exists before SetUp registers fees and is destroyed after the two
    // pointers below.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(OptionPremiumTest, OrdersFreezeAndDealsPayOrReceive)
{
    const std::vector<boost::shared_ptr<IData>> orders = {
        order("DFO", "m2405-C-3000", '0', 2),                 // 10 x 2 x 35.5 frozen
        order("DFO", "m2405-C-3000", '1', 3),                 // a sale freezes none
        order("DFO", "m2405-C-3000", '0', 4, 59),             // exercise
        order("DFO", "m2405-C-3000", '0', 5, 0, '6'),         // completed
        order("DF", "m2405", '0', 6),                         // a future
        deal("DFO", "m2405-C-3000", '0', 1, 1.0),             // not an order
        boost::shared_ptr<IData>(),
    };
    // Payments count negative and receipts positive: -(10 x 2 x 30) + 10 x 1 x 40 = -200. The
    // future, the order and the null entry add nothing.
    const std::vector<boost::shared_ptr<IData>> deals = {
        deal("DFO", "m2405-C-3000", '0', 2, 30.0),  // pays 600
        deal("DFO", "m2405-C-3000", '1', 1, 40.0),  // receives 400
        deal("DF", "m2405", '0', 1, 3000.0),
        order("DFO", "m2405-C-3000", '0', 2),
        boost::shared_ptr<IData>(),
    };
    // Starting at 1 rather than 0 exposes a calculation that adds to the caller's values: it would
    // end at 711 and -199.
    double dealPremium = 1.0;
    double frozenPremium = 1.0;
    DataHelper::calcRoyalty(orders, deals, dealPremium, frozenPremium, m_store);
    EXPECT_DOUBLE_EQ(frozenPremium, 710.0);
    EXPECT_DOUBLE_EQ(dealPremium, -200.0);

    // Empty lists must still write both results, otherwise 710 and -200 would remain from the call
    // before.
    DataHelper::calcRoyalty({}, {}, dealPremium, frozenPremium, m_store);
    EXPECT_DOUBLE_EQ(frozenPremium, 0.0);
    EXPECT_DOUBLE_EQ(dealPremium, 0.0);
}

}  // namespace
}  // namespace qnservice
