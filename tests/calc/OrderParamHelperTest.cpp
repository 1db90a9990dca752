// Position deltas of order parameters, inter-bank parameters and order requests (the exchange-aware futures
// splits through the calculator), their log texts and the volume a parameter counts as dealt before today.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "bson/bson.h"
#include "calc/COrderParamHelper.h"
#include "records/Records.h"
#include "support/CapturingAppender.h"
#include "support/FakeDataCenter.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using test::CCalculatorCall;
using test::CDataCenterScope;
using test::CLogCapture;
using test::CRecordingCalculator;
using test::CTraderCenterScope;

// Drives COrderParamHelper against a scripted calculator and checks the position deltas, log texts
// and dealt volumes that come out. The fixture puts a recording calculator and an account store
// behind the trader and data centres; a test then converts a parameter and reads back both the
// calls the calculator recorded and the entries of the delta map. Expected volumes follow from the
// fixture's split rule, so the order in which operations reach the calculator shows in the
// numbers. Fixture tests that loop clear the recorded calls in each round, as the counts would add
// up otherwise. The log and dealt-volume tests need no fixture.
typedef COrderParamHelper::PositionDeltaMap DeltaMap;

// (operation, volume) of every delta, in key order.
std::vector<std::pair<int, int>> operationVolumes(const DeltaMap& deltas)
{
    std::vector<std::pair<int, int>> result;
    // Entries come out by key, not in the order of the split: a sell split asked for as 3, 1, 2
    // reads back as 1, 2, 3. To check the order itself, compare the operations of the recorded
    // call.
    for (const auto& entry : deltas) {
        result.emplace_back(entry.second->m_nOperationType, entry.second->m_nVolume);
    }
    return result;
}

// The default parameter leaves 5 - 1 = 4 lots, chosen so that the order of operations can be told
// from the volumes: three operations share them as 1, 1, 2 and two as 1, 3.
class OrderParamDeltaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_account = makeAccount(1, "8001");
        // The store has to be registered before a parameter is converted: an account without one
        // yields no delta and no calculator call, as MissingPiecesAddNothing shows.
        m_store = registerStore(m_account);
        m_calculator = boost::make_shared<CRecordingCalculator>();
        // Each operation but the last takes one lot; the last takes the rest.
        m_calculator->split = [](ICalculator::OperationVolumes& volumes, const std::vector<int>& operations,
                                 int64_t volume) {
            // For operations 0, 4, 5 and 4 lots the shares are 1, 1 and 2. The min keeps a share
            // from exceeding what is left, so 1 lot would be shared as 1, 0, 0 and the sum still
            // equals the volume.
            for (std::size_t i = 0; i < operations.size(); ++i) {
                const int64_t share = i + 1 == operations.size() ? volume : std::min<int64_t>(1, volume);
                volumes[operations[i]] += share;
                volume -= share;
            }
        };
        // The trader centre and the fixture share this object, so calls made inside the helper can
        // be read through m_calculator.
        m_traderCenter->setCalculator(m_calculator);
    }

    // Only builds the record; the data centre does not know the account until registerStore is
    // called. The broker type matters to the price lookup, where 15002 gets no previous close.
    boost::shared_ptr<CAccountInfo> makeAccount(int brokerType, const std::string& id)
    {
        const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
        account->m_nBrokerType = brokerType;
        account->m_nPlatformId = 21001;
        account->m_strAccountID = id;
        return account;
    }
    // The key is taken from the account at this moment, so its fields have to be filled before the
    // call. Tests with a second account register its store the same way.
    boost::shared_ptr<CAccountData> registerStore(const boost::shared_ptr<CAccountInfo>& account)
    {
        const boost::shared_ptr<CAccountData> store = boost::make_shared<CAccountData>();
        store->setAccountInfo(account);
        m_dataCenter->addAccount(account->getKey(), store);
        return store;
    }

    // A specified-price parameter of 5 lots, 1 dealt, asking for the exchange-aware split.
    CCodeOrderParam param(const std::string& market, const std::string& product, const std::string& code,
                          int operation) const
    {
        // Tests start from this parameter and change the fields they are about. With the specified
        // price type, 3521.2 reaches the calculator without a quote. The flag 0x1000 is the one
        // PlainSplitAndItsFallbacks takes away to get the plain split.
        CCodeOrderParam p;
        p.m_accountInfo = m_account;
        p.m_instrument.m_strExchangeID = market;
        p.m_instrument.m_strProductID = product;
        p.m_instrument.m_strInstrumentID = code;
        p.m_instrument.m_strInstrumentName = code + " name";
        p.m_nOperationType = operation;
        p.m_nHedgeFlag = '2';
        p.m_nPriceType = PRICE_TYPE_SPECIFIED;
        p.m_dPrice = 3521.2;
        p.m_nVolume = 5;
        p.m_nBizVolume = 1;
        p.m_nExtraParamFlags = 0x1000;
        return p;
    }

    // The by-volume rates are equal at 2.0, so only the by-money rates passed in can tip the
    // comparison of close and close-today fees. The fee is filed by account, market and code, so a
    // new code starts without a record.
    void setFee(const std::string& market, const std::string& code, double close, double closeToday)
    {
        const boost::shared_ptr<CInstrumentFee> fee = boost::make_shared<CInstrumentFee>();
        fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
        fee->m_commissionRate->m_dCloseRateByMoney = close;
        fee->m_commissionRate->m_dCloseRateByVolume = 2.0;
        fee->m_commissionRate->m_dCloseTodayRateByMoney = closeToday;
        fee->m_commissionRate->m_dCloseTodayRateByVolume = 2.0;
        CTraderCenterScope::feeCenter()->setInstrumentFee(m_account->getKey(), market, code, fee);
    }

    // Direction '0' is the long side and '1' the short side. The hedge flag is the '2' that
    // param() uses, so the statistics and the order agree in it.
    void addTodayPosition(const std::string& market, const std::string& code, int direction, int64_t today)
    {
        const boost::shared_ptr<CPositionStatics> statics = boost::make_shared<CPositionStatics>();
        statics->m_accountInfo = m_account;
        statics->m_strExchangeID = market;
        statics->m_strInstrumentID = code;
        statics->m_nDirection = direction;
        statics->m_nHedgeFlag = '2';
        statics->m_bIsToday = true;
        statics->m_nTodayVolume = today;
        m_store->setData(statics);
    }

    // Members are built in this order and released in reverse: both scopes exist before SetUp uses
    // them, and the account, store and calculator pointers are dropped before the scopes end.
    CTraderCenterScope m_traderCenter;
    CDataCenterScope m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<CRecordingCalculator> m_calculator;
};

// A CFFEX order first asks how much of today's position could be closed, once for operation 2 and
// once for 5. The answer for the order's own side then decides the split: buys go by operation 5,
// sells by operation 2. With 3 lots for operation 5 a buy is split as 0, 4, 5; with 0 it becomes
// 4, 0, whatever operation 2 answered.
TEST_F(OrderParamDeltaTest, CffexOrdersByTodayCloseVolume)
{
    struct {
        const char* label;
        int operation;
        int64_t closeTodaySell;  // orderable volume of operation 2
        int64_t closeTodayBuy;   // of operation 5
        std::vector<int> order;
    } const cases[] = {
        {"buy with today's to close opens first", 0, 0, 3, {0, 4, 5}},
        {"buy without today's closes yesterday's", 0, 3, 0, {4, 0}},
        {"unlimited counts as none", 0, 3, CALC_UNLIMITED_VOLUME, {4, 0}},
        {"sell without today's", 3, 0, 3, {1, 3}},
        {"sell with today's", 1, 2, 0, {3, 1, 2}},
    };
    // The row with CALC_UNLIMITED_VOLUME expects the same 4, 0 as an answer of 0, so an unlimited
    // answer must not be taken for a large today position.
    for (const auto& c : cases) {
        m_calculator->clearCalls();
        // Both questions go through this one hook and are told apart by the request's operation.
        // The row is captured by reference, which holds because the table lives to the end of the
        // test.
        m_calculator->canOrderVolume = [&c](CalcParameter& request) {
            return request.m_nOperationType == 2 ? c.closeTodaySell : c.closeTodayBuy;
        };
        DeltaMap deltas;
        COrderParamHelper::paramToPositionDelta(param("IF", "IF", "IF2406", c.operation), deltas);

        // Both questions are asked for a buy as well as for a sell, with 2 before 5, so the number
        // of calls does not depend on the side.
        const std::vector<CCalculatorCall> asks = m_calculator->calls("getCanOrderVolume");
        ASSERT_EQ(2u, asks.size()) << c.label;
        EXPECT_EQ(2, asks[0].param.m_nOperationType) << c.label;
        EXPECT_EQ(5, asks[1].param.m_nOperationType) << c.label;
        for (const CCalculatorCall& ask : asks) {
            EXPECT_EQ(m_store, ask.param.m_account) << c.label;
            EXPECT_EQ("IF", ask.param.m_strMarket) << c.label;
            EXPECT_EQ("IF2406", ask.param.m_strCode) << c.label;
            EXPECT_EQ('2', ask.param.m_nHedgeFlag) << c.label;
            EXPECT_EQ('0', ask.param.m_nCharField1) << c.label;
            EXPECT_EQ('0', ask.param.m_nCharField2) << c.label;
            EXPECT_DOUBLE_EQ(3521.2, ask.param.m_dPrice) << c.label;
            EXPECT_TRUE(ask.param.m_bFlag1) << c.label;
            EXPECT_FALSE(ask.param.m_bFlag2) << c.label;
        }
        const std::vector<CCalculatorCall> splits = m_calculator->calls("splitOperations");
        ASSERT_EQ(1u, splits.size()) << c.label;
        EXPECT_EQ(c.order, splits[0].operations) << c.label;
        EXPECT_EQ(4, splits[0].volume) << c.label;  // 5 less 1 dealt
        EXPECT_EQ('2', splits[0].number) << c.label;
        EXPECT_DOUBLE_EQ(3521.2, splits[0].value) << c.label;
        EXPECT_EQ(m_store, splits[0].account) << c.label;

        ASSERT_EQ(c.order.size(), deltas.size()) << c.label;
        int total = 0;
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            // The key is built with a null account because the map does not tell accounts apart;
            // OneEntryPerInstrumentHedgeAndOperation shows what follows from that.
            const auto it = deltas.find(CPositionDelta::genKey(boost::shared_ptr<CAccountInfo>(), "IF", "IF2406",
                                                               '2', c.order[i]));
            ASSERT_NE(deltas.end(), it) << c.label << " op " << c.order[i];
            const CPositionDelta& delta = *it->second;
            // Operations before the last hold 1 lot and the last holds the rest: 4 - 2 = 2 at
            // index 2 of three, 4 - 1 = 3 at index 1 of two. A wrong order would put the larger
            // part on another operation.
            EXPECT_EQ(i + 1 == c.order.size() ? 4 - static_cast<int>(i) : 1, delta.m_nVolume) << c.label;
            EXPECT_EQ(m_account, delta.m_accountInfo) << c.label;
            EXPECT_EQ("IF", delta.m_strProductID) << c.label;
            EXPECT_EQ("IF2406 name", delta.m_strInstrumentName) << c.label;
            EXPECT_EQ('2', delta.m_nHedgeFlag) << c.label;
            EXPECT_DOUBLE_EQ(3521.2, delta.m_dPrice) << c.label;
            total += delta.m_nVolume;
        }
        // The parts have to add up to the undealt 4 lots, so the split neither loses nor adds
        // volume.
        EXPECT_EQ(4, total) << c.label;
    }
}

// How the close-today fee compares with the close fee picks the order of operations. A dearer one
// on DF also brings in the opposite side's today volume: at 0.0001 against 0.0003, a buy facing 2
// such lots is split as 0, 4, 5, and facing none as 4, 5, 0. A cheaper one puts the close-today
// operation first: 5, 4, 0.
TEST_F(OrderParamDeltaTest, CommodityModesByCloseTodayFee)
{
    struct {
        const char* label;
        const char* market;
        double close;
        double closeToday;
        // 0 and -1 are different cases: 0 files statistics whose today volume is zero, -1 files no
        // statistics. With the dearer fee, DF with 0 and ZF with -1 both end in mode 1, while SF
        // with -1 ends in mode 3.
        int64_t oppositeToday;  // today volume of the opposite side's statistics; -1 for none
        // The sell order mirrors the buy order, with 4, 5, 0 read as 1, 2, 3. Mode 3, for
        // instance, is 4, 0, 5 for a buy and 1, 3, 2 for a sell. A changed mode has to change both
        // columns.
        std::vector<int> buyOrder;
        std::vector<int> sellOrder;
    } const cases[] = {
        {"same fee: mode 1", "SF", 0.0001, 0.0001, -1, {4, 5, 0}, {1, 2, 3}},
        {"within the tolerance: mode 1", "SF", 0.0001, 0.000105, -1, {4, 5, 0}, {1, 2, 3}},
        {"dearer close-today elsewhere: mode 3", "SF", 0.0001, 0.0003, -1, {4, 0, 5}, {1, 3, 2}},
        {"dearer on DCE with a today position: mode 2", "DF", 0.0001, 0.0003, 2, {0, 4, 5}, {3, 1, 2}},
        {"dearer on DCE without one: mode 1", "DF", 0.0001, 0.0003, 0, {4, 5, 0}, {1, 2, 3}},
        {"dearer on CZCE without statistics: mode 1", "ZF", 0.0001, 0.0003, -1, {4, 5, 0}, {1, 2, 3}},
        {"cheaper close-today: mode 4", "DF", 0.0003, 0.0001, 2, {5, 4, 0}, {2, 1, 3}},
    };
    int round = 0;
    // In the second row the fees differ by 0.000005 and still count as the same, so the comparison
    // cannot be an exact one.
    for (const auto& c : cases) {
        for (const bool buy : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (buy ? " buy" : " sell"));
            m_calculator->clearCalls();
            // A code of its own each round, so no statistics of an earlier round count.
            const std::string code = "x24" + std::to_string(++round);
            setFee(c.market, code, c.close, c.closeToday);
            // The opposite side: short ('1') statistics for a buy, long ('0') for a sell.
            if (c.oppositeToday >= 0) {
                addTodayPosition(c.market, code, buy ? '1' : '0', c.oppositeToday);
                // The own side's today position must not count.
                addTodayPosition(c.market, code, buy ? '0' : '1', 5);
            }
            DeltaMap deltas;
            COrderParamHelper::paramToPositionDelta(param(c.market, "x", code, buy ? 0 : 1), deltas);
            const std::vector<CCalculatorCall> splits = m_calculator->calls("splitOperations");
            ASSERT_EQ(1u, splits.size());
            EXPECT_EQ(buy ? c.buyOrder : c.sellOrder, splits[0].operations);
            EXPECT_EQ(4, splits[0].volume);
            EXPECT_EQ(3u, deltas.size());
            // Today's volume is taken from the stored statistics here, so getCanOrderVolume is not
            // called as it is for CFFEX.
            EXPECT_EQ(0u, m_calculator->count("getCanOrderVolume"));
        }
    }
}

// When the exchange-aware split is not asked for, or the market or the fee data do not allow it,
// the whole undealt volume stays with the parameter's own operation through splitSingleOperation.
// Operation 3 then holds its 4 lots in one entry.
TEST_F(OrderParamDeltaTest, PlainSplitAndItsFallbacks)
{
    struct {
        const char* label;
        const char* market;
        int extraFlags;
        bool withFee;
        bool commissionPart;
    } const cases[] = {
        {"no exchange-aware flag on CFFEX", "IF", 0, true, true},
        {"no exchange-aware flag on a commodity market", "SF", 0, true, true},
        {"commodity without a fee record", "SF", 0x1000, false, false},
        {"commodity fee without its commission rates", "SF", 0x1000, true, false},
        {"a stock market", "SH", 0x1000, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        m_calculator->clearCalls();
        // The rows share the code c1, so a fee left from an earlier row would hide the case
        // without a record.
        CTraderCenterScope::feeCenter()->clear();
        if (c.withFee) {
            setFee(c.market, "c1", 0.0001, 0.0003);
            if (!c.commissionPart) {
                // Relies on getInstrumentFee handing out the stored record itself, so that the
                // reset is seen by the helper's own lookup.
                CTraderCenterScope::feeCenter()->getInstrumentFee(m_account, c.market, "c1")->m_commissionRate.reset();
            }
        }
        CCodeOrderParam p = param(c.market, "IF", "c1", 3);
        p.m_nExtraParamFlags = c.extraFlags;
        DeltaMap deltas;
        COrderParamHelper::paramToPositionDelta(p, deltas);
        EXPECT_EQ(0u, m_calculator->count("splitOperations"));
        const std::vector<CCalculatorCall> splits = m_calculator->calls("splitSingleOperation");
        ASSERT_EQ(1u, splits.size());
        EXPECT_EQ(std::vector<int>{3}, splits[0].operations);
        EXPECT_EQ(4, splits[0].volume);
        EXPECT_DOUBLE_EQ(3521.2, splits[0].value);
        EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 4}}), operationVolumes(deltas));
    }

    // Nothing left to order: the calculator is not asked.
    m_calculator->clearCalls();
    CCodeOrderParam done = param("SH", "", "600000", 3);
    // With all 5 lots dealt, 5 - 5 = 0 remain and no entry is made. That differs from operations
    // 40 and 41, which do leave an entry with volume 0.
    done.m_nBizVolume = done.m_nVolume;
    DeltaMap deltas;
    COrderParamHelper::paramToPositionDeltaNormal(done, 10.0, deltas);
    EXPECT_TRUE(deltas.empty());
    EXPECT_TRUE(m_calculator->calls().empty());
}

// Operations 40 and 41 take their place in the map but bring no volume. The calculator is still
// given the undealt 4 lots, so the zero is set after the split and not before it.
TEST_F(OrderParamDeltaTest, NoVolumeOperationsKeepTheSplit)
{
    for (const int operation : {40, 41}) {
        SCOPED_TRACE(operation);
        m_calculator->clearCalls();
        // An answer of 2 lots for operation 2 brings today's part into the sell split, which makes
        // three entries; an answer of 0 would leave just operations 1 and 3.
        m_calculator->canOrderVolume = [](CalcParameter&) { return 2; };
        DeltaMap deltas;
        COrderParamHelper::paramToPositionDelta(param("IF", "IF", "IF2406", operation), deltas);
        // Neither operation buys, so the sell order of the split stands, every part without volume.
        EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}}), operationVolumes(deltas));
        ASSERT_EQ(1u, m_calculator->count("splitOperations"));
        EXPECT_EQ(4, m_calculator->calls("splitOperations")[0].volume);

        CCodeOrderParam plain = param("SH", "", "600000", operation);
        DeltaMap plainDeltas;
        // On a market with the plain split, the same rule leaves one entry under the operation
        // itself: {40, 0} or {41, 0}.
        COrderParamHelper::paramToPositionDelta(plain, plainDeltas);
        EXPECT_EQ((std::vector<std::pair<int, int>>{{operation, 0}}), operationVolumes(plainDeltas));
    }
}

// A specified price is used as it is, even next to a quote of 12.5. The latest price type takes
// the quote's last price, then the instrument's previous close, and ends at 0. Broker type 15002
// skips the previous close: without a quote it gets 0 where the type 1 account gets 9.87.
TEST_F(OrderParamDeltaTest, PriceOfTheParameter)
{
    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "SH";
    instrument->InstrumentID = "600000";
    instrument->PreClose = 9.87;
    // 600000 is listed and 600001 is not, which separates falling back on the previous close from
    // having nothing to fall back on.
    CTraderCenterScope::instCenter()->updateInstruments({instrument});
    const boost::shared_ptr<CAccountInfo> interBank = makeAccount(15002, "9001");
    // Without a store the inter-bank row would produce no split, and there would be no recorded
    // price to compare.
    registerStore(interBank);

    struct {
        const char* label;
        int priceType;
        double lastPrice;  // 0: no quote; DBL_MAX: a quote without prices
        const char* code;
        boost::shared_ptr<CAccountInfo> account;
        double expected;
    } const cases[] = {
        {"specified price", PRICE_TYPE_SPECIFIED, 12.5, "600000", m_account, 3521.2},
        {"latest price of the quote", PRICE_TYPE_LATEST, 12.5, "600000", m_account, 12.5},
        {"no quote: previous close", PRICE_TYPE_LATEST, 0.0, "600000", m_account, 9.87},
        {"a quote without prices: previous close", PRICE_TYPE_LATEST, DBL_MAX, "600000", m_account, 9.87},
        {"no quote, no instrument", PRICE_TYPE_LATEST, 0.0, "600001", m_account, 0.0},
        {"no quote on an inter-bank account", PRICE_TYPE_LATEST, 0.0, "600000", interBank, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        m_calculator->clearCalls();
        // Rows share the code 600000, so the 12.5 of one row would otherwise answer for the row
        // without a quote after it.
        CTraderCenterScope::primitive()->clearPrices();
        if (c.lastPrice != 0.0) {
            const boost::shared_ptr<CPriceData> quote = boost::make_shared<CPriceData>();
            quote->m_nPlatformId = 21001;
            quote->m_strExchangeID = "SH";
            quote->m_strInstrumentID = c.code;
            quote->m_dLastPrice = c.lastPrice;
            CTraderCenterScope::primitive()->pushPrice(quote);
        }
        CCodeOrderParam p = param("SH", "", c.code, 0);
        p.m_accountInfo = c.account;
        p.m_nPriceType = c.priceType;
        DeltaMap deltas;
        COrderParamHelper::paramToPositionDelta(p, deltas);
        const std::vector<CCalculatorCall> splits = m_calculator->calls("splitSingleOperation");
        ASSERT_EQ(1u, splits.size());
        EXPECT_DOUBLE_EQ(c.expected, splits[0].value);
        ASSERT_EQ(1u, deltas.size());
        EXPECT_DOUBLE_EQ(c.expected, deltas.begin()->second->m_dPrice);
    }
}

// The warning goes along with a normal conversion: the delta is still made. Comparing the whole
// list of warnings also rules out a second line for the same parameter.
TEST_F(OrderParamDeltaTest, ForeignFuturePriceIsLogged)
{
    CLogCapture capture(g_QNStdLogger);
    CCodeOrderParam p = param("CME", "ES", "ESZ4", 0);
    p.m_dPrice = 99.5;
    DeltaMap deltas;
    COrderParamHelper::paramToPositionDelta(p, deltas);
    EXPECT_EQ(std::vector<std::string>{"ForeignFuture calc price market CME code ESZ4 Price 99.5"},
              capture.messagesAt(log4cxx::Level::WARN_INT));
    EXPECT_EQ(1u, deltas.size());
}

// The key leaves the account out, so two accounts with the same instrument, hedge flag and
// operation meet in one entry and the later one wins. The second parameter gives 9 - 1 = 8 lots;
// adding would have given 4 + 8 = 12. A caller that needs volumes by account has to keep a map for
// each.
TEST_F(OrderParamDeltaTest, OneEntryPerInstrumentHedgeAndOperation)
{
    const boost::shared_ptr<CAccountInfo> other = makeAccount(1, "8002");
    registerStore(other);
    CCodeOrderParam first = param("SH", "", "600000", 0);
    CCodeOrderParam second = first;
    second.m_accountInfo = other;
    second.m_nVolume = 9;
    DeltaMap deltas;
    COrderParamHelper::paramToPositionDelta(first, deltas);
    COrderParamHelper::paramToPositionDelta(second, deltas);
    ASSERT_EQ(1u, deltas.size());
    EXPECT_EQ(other, deltas.begin()->second->m_accountInfo);
    EXPECT_EQ(8, deltas.begin()->second->m_nVolume);  // replaced, not added to
    EXPECT_EQ(CPositionDelta::genKey(boost::shared_ptr<CAccountInfo>(), "SH", "600000", '2', 0), deltas.begin()->first);
}

// A parameter without an account, an account without a store and a trader centre without a
// calculator each leave the map as it was.
TEST_F(OrderParamDeltaTest, MissingPiecesAddNothing)
{
    DeltaMap deltas;
    CCodeOrderParam noAccount = param("IF", "IF", "IF2406", 0);
    noAccount.m_accountInfo.reset();
    COrderParamHelper::paramToPositionDelta(noAccount, deltas);

    CCodeOrderParam unregistered = param("IF", "IF", "IF2406", 0);
    unregistered.m_accountInfo = makeAccount(1, "no store");
    COrderParamHelper::paramToPositionDelta(unregistered, deltas);
    // IF, SF and SH lead into the three ways of splitting, by today's closable volume, by fee and
    // plain, so the missing store is met on each of them.
    unregistered.m_instrument.m_strExchangeID = "SF";
    COrderParamHelper::paramToPositionDelta(unregistered, deltas);
    unregistered.m_instrument.m_strExchangeID = "SH";
    COrderParamHelper::paramToPositionDelta(unregistered, deltas);
    EXPECT_TRUE(deltas.empty());
    EXPECT_TRUE(m_calculator->calls().empty());

    // From here on the account and its store are in place and only the calculator is missing.
    m_traderCenter->setCalculator(boost::shared_ptr<ICalculator>());
    COrderParamHelper::paramToPositionDelta(param("IF", "IF", "IF2406", 0), deltas);
    COrderParamHelper::paramToPositionDelta(param("SH", "", "600000", 0), deltas);
    EXPECT_TRUE(deltas.empty());
}

// An order request goes into the map as it stands: one entry under its own operation, with its
// full 7 lots and its own price, without a split or a question to the calculator. Operation 41
// gives up its volume here too.
TEST_F(OrderParamDeltaTest, OrderRequests)
{
    const boost::shared_ptr<COrderInfo> order = boost::make_shared<COrderInfo>();
    order->m_accountInfo = m_account;
    order->m_strExchangeID = "SF";
    order->m_strProductID = "cu";
    order->m_strInstrumentID = "cu2409";
    order->m_strInstrumentName = "copper";
    order->m_nHedgeFlag = '3';
    order->m_nOperationType = 4;
    order->m_nVolume = 7;
    order->m_dPrice = 71230.0;
    DeltaMap deltas;
    COrderParamHelper::orderToPositionDelta(order, deltas);
    ASSERT_EQ(1u, deltas.size());
    const CPositionDelta& delta = *deltas.begin()->second;
    EXPECT_EQ(CPositionDelta::genKey(boost::shared_ptr<CAccountInfo>(), "SF", "cu2409", '3', 4), deltas.begin()->first);
    EXPECT_EQ(m_account, delta.m_accountInfo);
    EXPECT_EQ("cu", delta.m_strProductID);
    EXPECT_EQ("copper", delta.m_strInstrumentName);
    EXPECT_EQ(7, delta.m_nVolume);
    EXPECT_DOUBLE_EQ(71230.0, delta.m_dPrice);
    EXPECT_TRUE(m_calculator->calls().empty());

    order->m_nOperationType = 41;
    COrderParamHelper::orderToPositionDelta(order, deltas);
    // The first entry still reads 4 and 7 after the order object was changed to 41, so a delta
    // holds its own values and does not follow the order.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{4, 7}, {41, 0}}), operationVolumes(deltas));

    DeltaMap none;
    COrderParamHelper::orderToPositionDelta(boost::shared_ptr<COrderInfo>(), none);
    // An order without an account is skipped just like the null order before it.
    order->m_accountInfo.reset();
    COrderParamHelper::orderToPositionDelta(order, none);
    EXPECT_TRUE(none.empty());
}

// Doubles are written with the digits they need and no padding: 3521.2 stays short, 10.0 becomes
// 10, and 0.1 + 0.2 shows as 0.30000000000000004. A format with six fixed decimals would fail both
// rows.
TEST(OrderParamLogTest, ParameterTexts)
{
    const boost::shared_ptr<CAccountInfo> account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = 1;
    account->m_strAccountID = "8001";
    CCodeOrderParam p;
    p.m_accountInfo = account;
    p.m_instrument.m_strExchangeID = "IF";
    p.m_instrument.m_strInstrumentID = "IF2406";
    p.m_nOperationType = 3;
    p.m_nOrderType = 8;
    p.m_nPriceType = 11;
    p.m_dPrice = 3521.2;
    p.m_nVolume = 5;
    p.m_nBizVolume = 1;
    p.m_dFrozen = 1234.5;
    p.m_nExtraParamFlags = 4096;
    p.m_nSecuAccount = 77;
    CCodeOrderParam round = p;
    // A missing account has to print as empty brackets, with the rest of the text unchanged.
    round.m_accountInfo.reset();
    round.m_dPrice = 10.0;
    round.m_dFrozen = 0.1 + 0.2;
    // 9000000000 does not fit into 32 bits, so the volume has to stay a 64-bit number down to the
    // text.
    round.m_nVolume = 9000000000LL;

    struct {
        const CCodeOrderParam* param;
        const char* expected;
    } const cases[] = {
        {&p, "[1-8001] [IF-IF2406] option: 3 otype: 8 ptype: 11 price: 3521.2 num: 5 biz: 1 frozen: 1234.5 "
             "exparam: 4096 secu: 77"},
        {&round, "[] [IF-IF2406] option: 3 otype: 8 ptype: 11 price: 10 num: 9000000000 biz: 1 "
                 "frozen: 0.30000000000000004 exparam: 4096 secu: 77"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, COrderParamHelper::getLogString(*c.param));
    }

    const std::string one = COrderParamHelper::getLogString(p);
    EXPECT_EQ("[]", COrderParamHelper::getLogString(std::vector<CCodeOrderParam>()));
    // Each element is put in brackets and followed by a comma, the last one included, so one
    // parameter gives [[...],].
    EXPECT_EQ("[[" + one + "],]", COrderParamHelper::getLogString(std::vector<CCodeOrderParam>{p}));
    std::string ten = "[";
    for (int i = 0; i < 10; ++i) {
        ten += "[" + one + "],";
    }
    EXPECT_EQ(ten + "]", COrderParamHelper::getLogString(std::vector<CCodeOrderParam>(10, p)));
    // Ten parameters are still written out in full; with eleven the text shrinks to the count,
    // which keeps the log line short.
    EXPECT_EQ("params: 11", COrderParamHelper::getLogString(std::vector<CCodeOrderParam>(11, p)));
}

// A field in the extra parameters is used under either date limit. They part when it is absent:
// limit 2 falls back on m_iMinVolume, 300 here, while limit 1 gives 0 and leaves the source text
// alone. A field of an unsuitable type still counts as found, so the string 120 gives 0 and not
// the fallback 300.
TEST(OrderParamLogTest, YesterdayDealtVolume)
{
    const std::string key = "cmd_param_opening_delvol";
    struct {
        const char* label;
        int dateLimit;
        bson::BSONObj params;
        long long expected;
        const char* source;
    } const cases[] = {
        {"date limit 2 with the field", 2, BSON(key << 120), 120, "bson"},
        {"date limit 2 without it", 2, bson::BSONObj(), 300, "m_iMinVolume"},
        {"date limit 1 without it", 1, BSON("other" << 5), 0, "untouched"},
        {"date limit 1 with a 64-bit field", 1, BSON(key << 9000000000LL), 9000000000LL, "bson"},
        {"a double is truncated", 1, BSON(key << 77.9), 77, "bson"},
        {"another type counts 0", 2, BSON(key << "120"), 0, "bson"},
    };
    // 77.9 gives 77, cut and not rounded to 78, and the 64-bit row fails if the field is read as a
    // 32-bit number.
    for (const auto& c : cases) {
        CCodeOrderParam p;
        p.m_iMinVolume = 300;
        p.m_extraParams = c.params;
        // Set again for each row, because the call may leave it unwritten and the row without a
        // source expects exactly this text.
        const char* source = "untouched";
        EXPECT_EQ(c.expected,
                  COrderParamHelper::getYestodayDealNum(static_cast<EKPCommandDateLimit>(c.dateLimit), p, source))
            << c.label;
        EXPECT_STREQ(c.source, source) << c.label;
    }
}

}  // namespace
}  // namespace qnservice
