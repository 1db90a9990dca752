// Offset-flag proposals for futures orders: the rules per exchange family and fee relation, answered by a
// recording calculator, the today volume of the position to close, unusable answers and unknown accounts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/RecordingCalculator.h"
#include "../support/TraderCenterScope.h"
#include "calc/CFtOptionDataHelper.h"
#include "record/TradeEnums.h"
#include "records/Records.h"

namespace {

using namespace qnservice;
using H = CFtOptionDataHelper;

enum EFees { FEES_EQUAL, TODAY_DEARER, TODAY_CHEAPER, NO_FEE };

class OffsetFlagProposalTest : public ::testing::Test {
protected:
    OffsetFlagProposalTest()
    {
        m_account = boost::make_shared<CAccountInfo>();
        m_account->m_strAccountID = "ft1";
        m_account->m_nBrokerType = BROKER_TYPE_FUTURE_OPTION;
        m_store = test::newStore();
        m_store->setAccountInfo(m_account);
        m_dataCenter->addAccount(m_account->getKey(), m_store);
        m_calculator = boost::make_shared<test::CRecordingCalculator>();
        // Futures accounts ask the calculator manager; the answers are the same either way.
        const auto answer = [this](CalcParameter& param) {
            m_operations.push_back(param.m_nOperationType);
            m_hedgeFlags.push_back(param.m_nHedgeFlag);
            const auto found = m_volumes.find(param.m_nOperationType);
            return found == m_volumes.end() ? int64_t(0) : found->second;
        };
        m_calculator->canOrderVolume = answer;
        m_calculatorMgr = boost::make_shared<test::CRecordingCalculatorMgr>();
        m_calculatorMgr->canOrderVolume = answer;
        m_scope->setCalculator(m_calculator);
        m_scope->setCalculatorMgr(m_calculatorMgr);
    }

    void setFees(const std::string& market, EFees fees)
    {
        if (fees == NO_FEE) {
            return;
        }
        const auto fee = boost::make_shared<CInstrumentFee>();
        fee->m_commissionRate = boost::make_shared<CCommissionRateDetail>();
        CCommissionRateDetail& rates = *fee->m_commissionRate;
        rates.m_dCloseRateByMoney = 0.0001;
        rates.m_dCloseRateByVolume = 2.0;
        rates.m_dCloseTodayRateByMoney = 0.0001;
        rates.m_dCloseTodayRateByVolume = fees == TODAY_DEARER ? 3.0 : fees == TODAY_CHEAPER ? 1.0 : 2.0;
        m_scope.feeCenter()->setInstrumentFee(m_account->getKey(), market, "x2605", fee);
    }

    boost::shared_ptr<COrderInfo> order(const std::string& market, int direction, int volume) const
    {
        const auto o = boost::make_shared<COrderInfo>();
        o->m_accountInfo = m_account;
        o->m_strExchangeID = market;
        o->m_strInstrumentID = "x2605";
        o->m_nDirection = direction;
        o->m_nOffsetFlag = '6';  // the order's own flag, kept when no rule fits
        o->m_nHedgeFlag = '1';
        o->m_nVolume = volume;
        return o;
    }

    // A futures account of its own, registered with a store: its once-per-account lines are its own.
    boost::shared_ptr<CAccountInfo> registerFuturesAccount(const std::string& accountId)
    {
        const auto account = boost::make_shared<CAccountInfo>();
        account->m_strAccountID = accountId;
        account->m_nBrokerType = BROKER_TYPE_FUTURE;
        const auto store = test::newStore();
        store->setAccountInfo(account);
        m_dataCenter->addAccount(account->getKey(), store);
        return account;
    }

    void setTodayVolume(const std::string& market, int positionDirection, int64_t today)
    {
        const auto statics = boost::make_shared<CPositionStatics>();
        statics->m_accountInfo = m_account;
        statics->m_strExchangeID = market;
        statics->m_strInstrumentID = "x2605";
        statics->m_nDirection = positionDirection;
        statics->m_nHedgeFlag = '1';
        statics->m_bIsToday = true;
        statics->m_nTodayVolume = today;
        m_store->updateData(statics, false);
    }

    test::CTraderCenterScope m_scope;
    test::CDataCenterScope m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<test::CRecordingCalculator> m_calculator;
    boost::shared_ptr<test::CRecordingCalculatorMgr> m_calculatorMgr;
    std::map<int, int64_t> m_volumes;  // by operation type
    std::vector<int> m_operations;
    std::vector<int> m_hedgeFlags;
};

TEST_F(OffsetFlagProposalTest, CloseTodayComparison)
{
    const struct {
        EFees fees;
        int relation;
    } cases[] = {{FEES_EQUAL, 0}, {TODAY_DEARER, 1}, {TODAY_CHEAPER, -1}, {NO_FEE, 0}};
    for (const auto& c : cases) {
        m_scope.feeCenter()->clear();
        setFees("SF", c.fees);
        auto o = order("SF", '1', 1);
        EXPECT_EQ(c.relation, H::isInstrumentTodayCloseHigher(o)) << c.fees;
    }
    EXPECT_TRUE(H::isCloseTodayFeeFirstMarket("IF"));
    EXPECT_TRUE(H::isCloseTodayFeeFirstMarket("DF"));
    EXPECT_TRUE(H::isCloseTodayFeeFirstMarket("ZF"));
    EXPECT_FALSE(H::isCloseTodayFeeFirstMarket("SF"));
    EXPECT_FALSE(H::isCloseTodayFeeFirstMarket("INE"));
}

// Sell operations: open 3, close 1, close today 2, group close 14; buy: 0, 4, 5, 15.
TEST_F(OffsetFlagProposalTest, OtherExchangesProposeCloseTodayAndYesterday)
{
    const struct {
        EFees fees;
        int direction;
        std::map<int, int64_t> volumes;
        int flag;
    } cases[] = {
        {TODAY_DEARER, '1', {{1, 5}}, OFFSET_FLAG_CLOSE_YESTERDAY},
        {TODAY_DEARER, '1', {{1, 3}, {3, 5}}, OFFSET_FLAG_OPEN},         // open first
        {TODAY_DEARER, '1', {{1, 3}, {2, 5}}, OFFSET_FLAG_CLOSE_TODAY},  // nor open, nor close: close today
        {TODAY_DEARER, '1', {{1, 3}}, '6'},
        {TODAY_CHEAPER, '1', {{2, 5}}, OFFSET_FLAG_CLOSE_TODAY},
        {TODAY_CHEAPER, '1', {{2, 4}, {1, 5}}, OFFSET_FLAG_CLOSE},  // close first
        {TODAY_CHEAPER, '0', {{5, 4}, {0, 5}}, OFFSET_FLAG_OPEN},
        {FEES_EQUAL, '1', {{1, 5}, {3, 9}}, OFFSET_FLAG_CLOSE},
        {FEES_EQUAL, '1', {{1, 5}, {2, 5}}, OFFSET_FLAG_CLOSE},  // either close would do: the plain one
        {FEES_EQUAL, '1', {{1, 4}, {2, 5}}, OFFSET_FLAG_CLOSE_TODAY},
        {FEES_EQUAL, '0', {{4, 4}, {5, 4}, {0, 5}}, OFFSET_FLAG_OPEN},
        {FEES_EQUAL, '0', {{4, 4}, {5, 4}, {0, 4}}, '6'},
        {NO_FEE, '0', {{4, 5}}, OFFSET_FLAG_CLOSE},
        // DBL_MAX from the calculator is no volume at all.
        {FEES_EQUAL, '1', {{1, CALC_UNLIMITED_VOLUME}, {2, CALC_UNLIMITED_VOLUME}, {3, CALC_UNLIMITED_VOLUME}}, '6'},
        {TODAY_DEARER, '1', {{1, CALC_UNLIMITED_VOLUME}}, '6'},
    };
    for (const auto& c : cases) {
        m_scope.feeCenter()->clear();
        setFees("SF", c.fees);
        m_volumes = c.volumes;
        auto o = order("SF", c.direction, 5);
        EXPECT_EQ(c.flag, H::getBetterOffSetFlag(o)) << c.fees << " " << char(c.direction) << " "
                                                     << c.volumes.begin()->first;
    }
}

// An unlimited answer counts as no volume; since a manager means the opposite by it, the first such answer of an
// account and operation is named at INFO, later ones at DEBUG.
TEST_F(OffsetFlagProposalTest, AnUnlimitedAnswerIsNamedOncePerAccountAndOperation)
{
    const auto account = registerFuturesAccount("ftUnlimited");
    m_volumes = {{1, CALC_UNLIMITED_VOLUME}, {2, 5}};

    test::CLogCapture capture("QNStdLogger");
    for (int i = 0; i < 2; ++i) {
        auto o = order("SF", '1', 5);
        o->m_accountInfo = account;
        EXPECT_EQ(OFFSET_FLAG_CLOSE_TODAY, H::getBetterOffSetFlag(o));  // no rates: close first, the plain one fails
    }
    const std::string line = "CFtOptionDataHelper::getBetterOffSetFlag : account ftUnlimited answers operation 1 of "
                             "[SF.x2605] with 1.79769e+308 (no limit, or beyond the int range): the proposal counts "
                             "it as no volume, so it never covers the order; answer the volume itself";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    EXPECT_TRUE(capture
                    .messagesAt(log4cxx::Level::INFO_INT,
                                "CFtOptionDataHelper::getBetterOffSetFlag : account ftUnlimited answers operation 2")
                    .empty());
}

// The order's own flag, answered when nothing covers the order, reads like a proposal: said once per account and
// instrument, and not when a rule proposes a flag.
TEST_F(OffsetFlagProposalTest, TheOwnFlagAnsweredForWantOfVolumeIsSaidOnce)
{
    const auto account = registerFuturesAccount("ftUncovered");
    test::CLogCapture capture("QNStdLogger", log4cxx::Level::getDebug());
    const std::string line = "CFtOptionDataHelper::getBetterOffSetFlag : no orderable volume of account ftUncovered "
                             "covers the 4 lots of [SF.x2605] (the \"canorder\" lines): the order's own offset flag "
                             "'1' answered; split the order by the volumes the closes and the open cover";
    m_volumes = {{1, 2}, {2, 3}};  // 2 lots of earlier days, 3 of today: neither close covers 4
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(OFFSET_FLAG_CLOSE,
                  H::getBetterOffSetFlag(account, "SF", "x2605", 4, OFFSET_FLAG_CLOSE, ENTRUST_SELL));
    }
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(2u, capture.countAt(log4cxx::Level::DEBUG_INT, line));

    // A close that covers the order is a proposal: no line.
    m_volumes = {{1, 4}};
    EXPECT_EQ(OFFSET_FLAG_CLOSE, H::getBetterOffSetFlag(account, "SF", "x2605", 4, OFFSET_FLAG_OPEN, ENTRUST_SELL));
    EXPECT_EQ(3u, capture.countAt(log4cxx::Level::INFO_INT, line) + capture.countAt(log4cxx::Level::DEBUG_INT, line));
}

TEST_F(OffsetFlagProposalTest, CffexDceCzceProposeOnlyThePlainClose)
{
    const struct {
        EFees fees;
        int direction;
        int volume;
        int64_t today;  // of the position the order closes
        std::map<int, int64_t> volumes;
        int flag;
    } cases[] = {
        {TODAY_DEARER, '0', 2, 0, {{4, 2}}, OFFSET_FLAG_CLOSE},
        {TODAY_DEARER, '0', 2, 1, {{4, 2}, {0, 2}}, OFFSET_FLAG_OPEN},  // opened today: open first
        {TODAY_DEARER, '0', 2, 1, {{4, 2}, {15, 2}}, OFFSET_FLAG_CLOSE},
        {TODAY_DEARER, '0', 2, 1, {{4, 2}}, '6'},
        {TODAY_CHEAPER, '1', 3, 3, {}, OFFSET_FLAG_CLOSE},
        {TODAY_CHEAPER, '1', 3, 2, {{14, 3}}, OFFSET_FLAG_CLOSE},  // close first
        {TODAY_CHEAPER, '1', 3, 2, {{3, 3}}, OFFSET_FLAG_OPEN},
        {TODAY_CHEAPER, '1', 3, 2, {{1, 3}, {2, 3}}, '6'},  // the plain close operations are not asked
        {FEES_EQUAL, '1', 3, 0, {{14, 3}}, OFFSET_FLAG_CLOSE},
        {FEES_EQUAL, '1', 3, 0, {{2, 3}}, '6'},
    };
    for (const auto& c : cases) {
        m_scope.feeCenter()->clear();
        setFees("DF", c.fees);
        setTodayVolume("DF", c.direction == '1' ? '0' : '1', c.today);
        m_volumes = c.volumes;
        m_operations.clear();
        auto o = order("DF", c.direction, c.volume);
        EXPECT_EQ(c.flag, H::getBetterOffSetFlag(o)) << c.fees << " " << c.today << " " << c.volume;
        if (c.fees == TODAY_CHEAPER && c.today >= c.volume) {
            EXPECT_TRUE(m_operations.empty());  // nothing asked of the calculator
        }
    }
}

TEST_F(OffsetFlagProposalTest, EntryPointsWithoutAKnownAccountProposeNothing)
{
    setFees("SF", FEES_EQUAL);
    m_volumes = {{1, 5}};
    boost::shared_ptr<COrderInfo> none;
    EXPECT_EQ(-1, H::getBetterOffSetFlag(none));
    auto noAccount = order("SF", '1', 5);
    noAccount->m_accountInfo.reset();
    EXPECT_EQ(-1, H::getBetterOffSetFlag(noAccount));
    EXPECT_EQ(-1, H::getBetterOffSetFlag(boost::shared_ptr<CAccountInfo>(), "SF", "x2605", 5, OFFSET_FLAG_OPEN,
                                         ENTRUST_SELL));
    auto stranger = boost::make_shared<CAccountInfo>();
    stranger->m_strAccountID = "unknown";
    EXPECT_EQ(-1, H::getBetterOffSetFlag(stranger, "SF", "x2605", 5, OFFSET_FLAG_OPEN, ENTRUST_SELL));
    EXPECT_TRUE(m_operations.empty());

    // The second entry point always asks with hedge flag '1'.
    EXPECT_EQ(OFFSET_FLAG_CLOSE, H::getBetterOffSetFlag(m_account, "SF", "x2605", 5, OFFSET_FLAG_OPEN, ENTRUST_SELL));
    ASSERT_FALSE(m_hedgeFlags.empty());
    for (int hedge : m_hedgeFlags) {
        EXPECT_EQ('1', hedge);
    }
}

}  // namespace
