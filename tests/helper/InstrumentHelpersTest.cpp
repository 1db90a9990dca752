// Risk-control running status per record class, option call tests, the three sources of the price tick,
// foreign-stock fees, account tests, the bond rules, the foreign-futures texts, the broker capability switch
// and the full-price bond test.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/CapturingAppender.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "account/DataCenter.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/Records.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace {

using namespace qnservice;

// Fills only market, code and name. Every other field, such as PriceTick or ClassCode, keeps the
// record's default until a test sets it, which works through the returned pointer because the
// const inside the helper covers the pointer and not the record.
boost::shared_ptr<CInstrumentDetail> instrument(const std::string& market, const std::string& code,
                                                const std::string& name = std::string())
{
    const auto i = boost::make_shared<CInstrumentDetail>();
    i->ExchangeID = market;
    i->InstrumentID = code;
    i->InstrumentName = name;
    return i;
}

// ConfigCollector is one object for the whole process, so a flag set by one test would still be
// there for the next. Clearing it after each test lets the bond and broker tests set groups freely
// and start from "nothing configured".
class InstrumentHelpersTest : public ::testing::Test {
protected:
    // GoogleTest runs this after a failed assertion too, and before m_scope is destroyed.
    void TearDown() override { ConfigCollector::instance()->clear(); }
    // Built anew for each test. Instruments are filed through its instCenter(), and the DataHelper
    // lookups are then expected to find them.
    test::CTraderCenterScope m_scope;
};

// The record classes keep their state in different forms: a status text, a status number or limit
// flags. The test first takes every class at its defaults, then sets one field in each and checks
// the number it is turned into.
TEST_F(InstrumentHelpersTest, RunningStatusPerRecordClass)
{
    const auto blackWhite = boost::make_shared<CBlackWhiteRCData>();
    const auto orderLimit = boost::make_shared<COrderLimitRCData>();
    const auto assets = boost::make_shared<CAssetsRCData>();
    const auto stopLoss = boost::make_shared<CStopLossRCData>();
    const auto withdraw = boost::make_shared<COpenPositionWithdrawRCData>();
    const auto cancel = boost::make_shared<CCancelRatioRCData>();
    const auto orderNum = boost::make_shared<COrderNumLimitRCData>();
    const auto money = boost::make_shared<CMoneyLimitRCData>();
    // Taking the base pointer hides the concrete class, so the helper has to find it at run time.
    // The cast to int lets the expectations compare and print plain numbers.
    const auto status = [](const boost::shared_ptr<IData>& r) {
        return static_cast<int>(DataHelper::getRCRunningStatusFromRCData(r));
    };

    // Untouched records must all give 0. Without this baseline the values further down could not
    // be put down to the one field set in each record.
    for (const boost::shared_ptr<IData>& r : std::vector<boost::shared_ptr<IData>>{
             blackWhite, orderLimit, assets, stopLoss, withdraw, cancel, orderNum, money}) {
        EXPECT_EQ(0, status(r)) << r->getTypeId();
    }
    blackWhite->m_strStatus = "blocked";
    orderLimit->m_strStatus = "x";
    // 7 and 5 differ from each other and from the fixed results 200 and 300, so a number that is
    // passed through cannot be mistaken for a mapped one.
    assets->m_nRunningStatus = 7;
    stopLoss->m_nRunningStatus = 5;
    withdraw->m_nRunningStatus = 300;
    cancel->m_bLargeCancelLimit = true;  // only the last flag
    orderNum->m_bLimit = true;
    money->m_bLimit = true;
    // "blocked" and "x" both lead to 300: for these two texts it matters that a status is set, not
    // what it says.
    EXPECT_EQ(300, status(blackWhite));
    EXPECT_EQ(300, status(orderLimit));
    EXPECT_EQ(7, status(assets));
    EXPECT_EQ(5, status(stopLoss));
    EXPECT_EQ(300, status(withdraw));
    // The cancel-ratio flag gives 200, while the plain limit flags of the two records below give
    // 300.
    EXPECT_EQ(200, status(cancel));
    EXPECT_EQ(300, status(orderNum));
    EXPECT_EQ(300, status(money));
    // A null pointer and a record that has nothing to do with risk control both give 0, so a
    // caller cannot tell them from a risk record without a limit.
    EXPECT_EQ(0, status(boost::shared_ptr<IData>()));
    EXPECT_EQ(0, status(boost::make_shared<CPositionDetail>()));
    // Base ids 23438 to 23457 survive the document round trip.
    EXPECT_EQ(23457, money->getBaseId());
    EXPECT_EQ(23438, blackWhite->getBaseId());
}

// isCallOrPut is tested by the instrument's name, isCallCode by the code as well. They also differ
// on null: the first answers 38, the same as for a call name, and the second answers false, so one
// cannot simply replace the other.
TEST_F(InstrumentHelpersTest, CallAndPutTests)
{
    EXPECT_EQ(38, DataHelper::isCallOrPut(boost::shared_ptr<CInstrumentDetail>()));
    // The literal is split before the 3 because a hex escape takes in every hex digit that
    // follows. Written in one piece, \xAD3 would be read as a single escape that is too large for
    // a char.
    EXPECT_EQ(38, DataHelper::isCallOrPut(instrument("SHO", "10000001", "50ETF\xE8\xB4\xAD" "3月")));
    EXPECT_EQ(38, DataHelper::isCallOrPut(instrument("SHO", "10000001", "XC")));
    EXPECT_EQ(39, DataHelper::isCallOrPut(instrument("SHO", "10000002", "50ETF\xE6\xB2\xBD" "3月")));

    EXPECT_FALSE(DataHelper::isCallCode(boost::shared_ptr<CInstrumentDetail>()));
    // The name is empty here, so the code must decide. Counted from 0, the 'C' of cu2405C70000
    // stands at position 6 and counts, while the one in the next code stands at position 1 and
    // does not.
    EXPECT_TRUE(DataHelper::isCallCode(instrument("SFO", "cu2405C70000")));
    EXPECT_FALSE(DataHelper::isCallCode(instrument("SFO", "cC2405P70000")));  // 'C' only at position 1
    // The code is all digits and says nothing, so the answer has to come from the name.
    EXPECT_TRUE(DataHelper::isCallCode(instrument("SHO", "10000001", "50ETF\xE8\xB4\xAD" "3月")));
    EXPECT_FALSE(DataHelper::isCallCode(instrument("SHO", "10000001", "50ETF\xE6\xB2\xBD" "3月")));
}

// Stands in for the spread table. It answers by price and notes the question, so a test can prove
// both that the table was consulted and which market, code and price were handed on.
class CTickDataCenter : public test::CFakeDataCenter {
public:
    double getPriceDiff(const std::string& market, const std::string& code, double price) override
    {
        // std::to_string writes six decimals, so a price of 320.0 is noted as
        // "HGT/00700/320.000000".
        m_lastAsked = market + "/" + code + "/" + std::to_string(price);
        // Two steps are enough to show that the price is passed on: 5.0 gives 0.01 and 320.0 gives
        // 0.02.
        return price < 10.0 ? 0.01 : 0.02;
    }
    using test::CFakeDataCenter::getPriceDiff;
    // Holds the latest question only and is empty until the first one.
    std::string m_lastAsked;
};

// The tick comes from the data centre's spread table for HGT and SGT, from the instrument record
// for a listed code, and from the code itself when no record is filed. The ticks are chosen so
// that the source can be read off the result.
TEST_F(InstrumentHelpersTest, ThreeSourcesOfThePriceTick)
{
    // Kept under its own type, since m_lastAsked cannot be reached through the IDataCenter
    // interface.
    const auto dataCenter = boost::make_shared<CTickDataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    const auto listed = instrument("SH", "600000");
    // 0.05 is neither of the two spread steps, so getting it back shows that the record was read.
    listed->PriceTick = 0.05;
    const auto hk = instrument("HGT", "00700");
    hk->PriceTick = 0.5;  // the connects take the spread table, not the instrument's tick
    // A listed record's tick is handed out as it is, unset included: the code's precision stands in only for
    // a code without a record.
    const auto unsetTick = instrument("SH", "019547");
    const auto maxTick = instrument("SZ", "100213");
    // DBL_MAX is the second form of an unset tick besides 0, and it too is handed back unchanged.
    maxTick->PriceTick = DBL_MAX;
    m_scope.instCenter()->updateInstruments({listed, hk, unsetTick, maxTick});
    EXPECT_DOUBLE_EQ(0.0, DataHelper::getPriceTick("SH", "019547", 100.0));
    EXPECT_EQ(DBL_MAX, DataHelper::getPriceTick("SZ", "100213", 100.0));

    // 320.0 is not below 10, so the table answers 0.02, although the filed record says 0.5.
    EXPECT_DOUBLE_EQ(0.02, DataHelper::getPriceTick("HGT", "00700", 320.0));
    EXPECT_EQ("HGT/00700/320.000000", dataCenter->m_lastAsked);
    // Only the HGT record is filed, so this answer does not depend on a record. 5.0 is below 10,
    // which gives 0.01.
    EXPECT_DOUBLE_EQ(0.01, DataHelper::getPriceTick("SGT", "00700", 5.0));
    // The spread table would have said 0.02 for 320.0, so 0.05 can only come from the record.
    EXPECT_DOUBLE_EQ(0.05, DataHelper::getPriceTick("SH", "600000", 320.0));
    EXPECT_DOUBLE_EQ(0.001, DataHelper::getPriceTick("SH", "510050", 3.0));  // unknown: the code's precision
    // Not filed either, but the default is 0.01 here and 0.001 for 510050: it depends on the code.
    EXPECT_DOUBLE_EQ(0.01, DataHelper::getPriceTick("SZ", "000001", 3.0));
}

// A code the instrument centre does not hold gets its code's default step: said once per instrument (a futures
// contract's real step is not 0.01). The codes are this test's own.
TEST_F(InstrumentHelpersTest, TheDefaultStepOfAnUnlistedCodeIsSaidOncePerInstrument)
{
    test::CLogCenterGuard logCenter;
    // With asynchronous logging a line might still be on its way when the capture is counted, and
    // the exact counts below would become unreliable.
    utils::CSingletonT<utils::CLogCenter>::instance()->setAsyncLog(false);
    // The capture has to go down to DEBUG because the same text is expected at that level too.
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    EXPECT_DOUBLE_EQ(0.01, DataHelper::getPriceTick("SF", "rb2987", 3500.0));
    // Another price but the same instrument, so this must not count as a new case for the INFO
    // line.
    EXPECT_DOUBLE_EQ(0.01, DataHelper::getPriceTick("SF", "rb2987", 3600.0));
    const std::string line = "DataHelper::getPriceTick : no instrument record of [SF.rb2987] in the instrument "
                             "centre: the default step of its code, 0.01 (file the instrument, whose PriceTick is "
                             "read)";
    // Two asks must add up to exactly one line at INFO and one at DEBUG. A second INFO line would
    // mean that every price lookup of an unlisted code fills the log.
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, line));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, line));
    // A listed code with its tick says nothing; one filed without it is answered as it is, said once.
    capture.appender().clear();
    const auto listed = instrument("SF", "rb2988");
    listed->PriceTick = 1.0;
    const auto unset = instrument("SZ", "159989");
    const auto maxTick = instrument("SZ", "159988");
    maxTick->PriceTick = DBL_MAX;
    m_scope.instCenter()->updateInstruments({listed, unset, maxTick});
    EXPECT_DOUBLE_EQ(1.0, DataHelper::getPriceTick("SF", "rb2988", 3500.0));
    EXPECT_FALSE(capture.contains("no instrument record"));
    // Wider than the check above: no getPriceTick line of whatever wording may appear for a listed
    // code with a tick.
    EXPECT_FALSE(capture.contains("DataHelper::getPriceTick :"));
    // Two rounds over two instruments in turn, so the once-only rule is tested for each instrument
    // and not just for consecutive repeats.
    for (int i = 0; i < 2; ++i) {
        EXPECT_DOUBLE_EQ(0.0, DataHelper::getPriceTick("SZ", "159989", 1.234));
        EXPECT_EQ(DBL_MAX, DataHelper::getPriceTick("SZ", "159988", 1.234));
    }
    const std::string unsetLine = "DataHelper::getPriceTick : the instrument record of [SZ.159989] has PriceTick 0 "
                                  "(unset): answered as it is (set its PriceTick)";
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT, unsetLine));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::DEBUG_INT, unsetLine));
    // The number is DBL_MAX written with 17 significant digits. It is reported as unset in the
    // same way as 0.
    EXPECT_TRUE(capture.contains("[SZ.159988] has PriceTick 1.7976931348623157e+308 (unset)"));

    // A futures contract filed under its exchange name, asked by the market code the records carry: the line names
    // the spelling it is filed under.
    const auto loaded = instrument("SHFE", "rb2989");
    // 1.0 is far from the default of 0.01, so the two asks below show clearly which of them found
    // the record.
    loaded->PriceTick = 1.0;
    m_scope.instCenter()->updateInstruments({loaded});
    // The market text is not translated between spellings. Asking with "SF" misses the record
    // filed under "SHFE" and gives a step a hundred times smaller than the contract's own.
    EXPECT_DOUBLE_EQ(0.01, DataHelper::getPriceTick("SF", "rb2989", 3500.0));
    EXPECT_DOUBLE_EQ(1.0, DataHelper::getPriceTick("SHFE", "rb2989", 3500.0));
    EXPECT_EQ(1u, capture.countAt(log4cxx::Level::INFO_INT,
                                  "DataHelper::getPriceTick : no instrument record of [SF.rb2989] in the instrument "
                                  "centre, while [SHFE.rb2989] is filed: the default step of its code, 0.01 (ask with "
                                  "\"SHFE\", the spelling it is filed under)"));
}

// The fees are worked out from quantity and price alone, without any filed instrument. The
// contract type is cut from the code's text.
TEST_F(InstrumentHelpersTest, ForeignStockFeesAndContractType)
{
    // Quantity times price: 100 * 2.5 = 250.
    EXPECT_DOUBLE_EQ(250.0, DataHelper::getOutterStockMargin(100, 2.5));
    // An amount of 100 costs 1.0, while the 500 of the next line costs 2.5. In proportion it would
    // be 0.5, so a lower bound applies here.
    EXPECT_DOUBLE_EQ(1.0, DataHelper::getOutterStockComssion(100, 1.0));
    EXPECT_DOUBLE_EQ(2.5, DataHelper::getOutterStockComssion(1000, 0.5));
    // At the 0.5 percent seen above, an amount of 20000 would cost 100. The bound holds it at 5.0,
    // which is 0.005 for each of the 1000 shares.
    EXPECT_DOUBLE_EQ(5.0, DataHelper::getOutterStockComssion(1000, 20.0));  // the per-share bound
    // The leading letters are kept and the digits dropped. A code without digits comes back whole,
    // and an empty one stays empty.
    EXPECT_EQ("IF", DataHelper::getContractType("IF2406"));
    EXPECT_EQ("a", DataHelper::getContractType("a"));
    EXPECT_EQ("", DataHelper::getContractType(""));
}

// isCreditUseCounterData needs a known account, its counter-data flag and a fitting broker type.
// The test takes these away one at a time, starting from a case that passes.
TEST_F(InstrumentHelpersTest, CounterDataAndOperationTests)
{
    test::CDataCenterScope dataCenter;
    const auto credit = test::testAccount(3, "C1");
    credit->m_bCounterData = true;
    const auto store = test::newStore();
    store->setAccountInfo(credit);
    // The store is filed under the account's own key, and the helper has to be asked with that
    // same key.
    dataCenter->addAccount(credit->getKey(), store);
    EXPECT_TRUE(DataHelper::isCreditUseCounterData(credit->getKey()));
    EXPECT_FALSE(DataHelper::isCreditUseCounterData("nobody"));
    // The record is changed after it was filed and the answer follows, so the helper reads the
    // account at each call and keeps no earlier result.
    credit->m_bCounterData = false;
    EXPECT_FALSE(DataHelper::isCreditUseCounterData(credit->getKey()));
    // The flag is put back first, so that the false below can only come from the broker type.
    credit->m_bCounterData = true;
    credit->m_nBrokerType = 2;
    EXPECT_FALSE(DataHelper::isCreditUseCounterData(credit->getKey()));

    // These are single codes and not a range: 24, 26, 1022 and 1114 in the next loop lie close by
    // and are allowed.
    for (int op : {25, 1021, 1024, 1113}) {
        EXPECT_FALSE(DataHelper::isEnabledRequestByTsOpt(EOperationType(op))) << op;
    }
    for (int op : {0, 24, 26, 1022, 1114}) {
        EXPECT_TRUE(DataHelper::isEnabledRequestByTsOpt(EOperationType(op))) << op;
    }
}

// Plain bonds and convertibles are switched on separately, the former by a list of markets and the
// latter by one flag. In both cases the setting alone is not enough, as the instrument must also
// be of the right kind.
TEST_F(InstrumentHelpersTest, BondRulesOfAnInstrument)
{
    const auto bond = instrument("SH", "019547");
    EXPECT_FALSE(DataHelper::isNewRulesBond(bond, EOperationType(-1), EBondTradeType(1)));
    ConfigCollector::instance()->setGroup("useNewBondRules", {"SH"});
    EXPECT_TRUE(DataHelper::isNewRulesBond(bond, EOperationType(-1), EBondTradeType(1)));
    // The market is on the list, but the instrument is no bond.
    EXPECT_FALSE(DataHelper::isNewRulesBond(instrument("SH", "600000"), EOperationType(-1), EBondTradeType(1)));
    EXPECT_FALSE(DataHelper::isNewRulesBond(boost::shared_ptr<CInstrumentDetail>(), EOperationType(-1),
                                            EBondTradeType(1)));

    // The market group for SH is already set at this point and has no effect on convertibles.
    EXPECT_FALSE(DataHelper::inNewRulesConverTableBond("SH", "113001"));
    ConfigCollector::instance()->setFlag("useConverTableBondNewRules", true);
    EXPECT_TRUE(DataHelper::inNewRulesConverTableBond("SH", "113001"));
    // The flag is on, yet 019547 is not a convertible and stays outside.
    EXPECT_FALSE(DataHelper::inNewRulesConverTableBond("SH", "019547"));
}

TEST_F(InstrumentHelpersTest, ForeignFuturesTextsFillOnlyWhatIsEmpty)
{
    // Foreign futures are listed under the market "WP".
    const auto foreign = instrument("WP", "ES2406", "E-mini");
    foreign->ExchangeName = "Chicago";
    foreign->ProductName = "S&P";
    m_scope.instCenter()->updateInstruments({foreign});

    const auto order = boost::make_shared<COrderDetail>();
    order->m_strInstrumentID = "ES2406";
    // Differs from the market "WP" of the filed record on purpose: the record must still be found
    // by its code, and the order must keep its own exchange.
    order->m_strExchangeID = "OWN";
    DataHelper::fillOuterFutureOrderDetail(order);
    EXPECT_EQ("OWN", order->m_strExchangeID);
    EXPECT_EQ("E-mini", order->m_strInstrumentName);
    EXPECT_EQ("Chicago", order->m_strExchangeName);
    EXPECT_EQ("S&P", order->m_strProductName);

    const auto position = boost::make_shared<CPositionDetail>();
    position->m_strInstrumentID = "ES2406";
    DataHelper::fillOuterFuturePositionDetail(position);
    // This position came without an exchange, so it takes the market of the record that was found.
    EXPECT_EQ("WP", position->m_strExchangeID);
    EXPECT_EQ("E-mini", position->m_strInstrumentName);
    EXPECT_EQ("", position->m_strProductName);  // positions take no product name

    const auto unknown = boost::make_shared<CPositionDetail>();
    unknown->m_strInstrumentID = "ZZ";
    DataHelper::fillOuterFuturePositionDetail(unknown);
    // A code that is not filed leaves the name empty.
    EXPECT_EQ("", unknown->m_strInstrumentName);
    // Null is accepted by both fill functions. There is no result to compare, so returning without
    // a crash is the test.
    DataHelper::fillOuterFuturePositionDetail(boost::shared_ptr<CPositionDetail>());
    DataHelper::fillOuterFutureOrderDetail(boost::shared_ptr<COrderDetail>());
}

// Each capability type is tied to a configured group of platform ids. For every type the test
// checks a miss, a hit and a foreign platform.
TEST_F(InstrumentHelpersTest, BrokerCapabilityByType)
{
    // The position in this array is the EKpConfigType value, 0 to 16, so entries must not be
    // reordered. The nullptr at 6 marks the type whose group is named in the loop instead.
    static const char* const flags[] = {
        "notCalcMarginPts", "isNewExercise", "isNeedCalcEnbaleVolueByEnableMarginPts", "notCalcRiskDegreePts",
        "isPlatform_RiskDegreeCalculatedByInverseAlgo", "isCtpOptionPts", nullptr, "notCalcStkMarginPt",
        "isNeedCalcAsset", "isDirectRepayReducePositionPts", "isCollateralTransferReducePosition",
        "isPledgeInReducePos", "isAvailableNotIncludesSloBalancePts", "isNotEtfRealTimeSettlement",
        "isDirectRepayRealtimeSettlementPts", "isCollateralTransferRealtimeSettlement", "isSzEtfRealTimeSettlement",
    };
    const auto config = ConfigCollector::instance();
    for (int type = 0; type <= 16; ++type) {
        // Without this the groups of earlier rounds would stay set and could answer for the wrong
        // type.
        config->clear();
        // Every type gets its own platform, for example 506 for type 6, so a hit cannot stem from
        // another round.
        const int platform = 500 + type;
        EXPECT_FALSE(DataHelper::getCommonBrokerAuth(platform, 0, EKpConfigType(type))) << type;
        config->setPlatformGroup(flags[type] ? flags[type] : "szonolockposition", {platform});
        EXPECT_TRUE(DataHelper::getCommonBrokerAuth(platform, 0, EKpConfigType(type))) << type;
        EXPECT_FALSE(DataHelper::getCommonBrokerAuth(platform + 1000, 0, EKpConfigType(type))) << type;
    }
    config->clear();
    // Type 6 answers to a second group as well, the one that otherwise belongs to type 5.
    config->setPlatformGroup("isCtpOptionPts", {77});
    EXPECT_TRUE(DataHelper::getCommonBrokerAuth(77, 0, EKpConfigType(6)));
    // Outside the table nothing is asked.
    config->setGroup("notCalcMarginPts", {"*"});
    // 17 and -1 lie directly beyond the two ends of the table.
    EXPECT_FALSE(DataHelper::getCommonBrokerAuth(1, 1, EKpConfigType(17)));
    EXPECT_FALSE(DataHelper::getCommonBrokerAuth(1, 1, EKpConfigType(-1)));

    // GT platforms answer by the second id.
    config->clear();
    config->setPlatformGroup("notCalcMarginPts", {4242});
    EXPECT_TRUE(DataHelper::getCommonBrokerAuth(10212, 4242, KP_CONFIG_NOT_CALC_MARGIN));
    // 10213 differs from 10212 by one and gets no use of the second id. Once it is listed itself,
    // below, it passes.
    EXPECT_FALSE(DataHelper::getCommonBrokerAuth(10213, 4242, KP_CONFIG_NOT_CALC_MARGIN));
    config->setPlatformGroup("notCalcMarginPts", {10213});
    EXPECT_TRUE(DataHelper::getCommonBrokerAuth(10213, 4242, KP_CONFIG_NOT_CALC_MARGIN));
}

TEST_F(InstrumentHelpersTest, FullPriceBonds)
{
    // ClassCode 72 and 0 lead to the answer by different ways: 72 by the bond list and its
    // subtype, 0 by the category of the code. 019547 must come out as a full-price bond by both.
    struct {
        int typeCode;
        const char* market;
        const char* code;
        bool fullPrice;
    } const cases[] = {
        {72, "SH", "019547", true},    // bond list, subtype 1
        {72, "SH", "113001", false},   // bond list, convertible subtype 8
        {72, "SH", "600000", false},   // subtype 0
        {0, "SH", "019547", true},     // bond category, plain subtype
        {0, "SH", "113001", false},    // convertible
        {0, "SZ", "119001", false},    // assets-supported, subtype 16
        {0, "SH", "204001", false},    // repo category
        {0, "SH", "600000", false},
    };
    for (const auto& c : cases) {
        const auto i = instrument(c.market, c.code);
        // The helper leaves ClassCode alone, so it is set here before the record is judged.
        i->ClassCode = c.typeCode;
        EXPECT_EQ(c.fullPrice, DataHelper::isFullPriceBond(i)) << c.typeCode << " " << c.market << c.code;
    }
    EXPECT_FALSE(DataHelper::isFullPriceBond(boost::shared_ptr<CInstrumentDetail>()));
}

}  // namespace
