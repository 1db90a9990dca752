// Repo, pledge and bond codes: standard-bond codes by platform and group, agreed-repo terms at their bounds,
// pledge codes with and without the store's translation functions, interest of bonds and trading units.
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "account/DataCenter.h"
#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/Records.h"

namespace {

using namespace qnservice;

// Fixture for the tests of this suite. The code under test takes its inputs from process-wide
// singletons, the configuration and the trader center, so a test sets up what it needs there
// before it calls a helper.
class BondCodesTest : public ::testing::Test {
protected:
    // The configuration outlives a test. Without the clear, the "spx" group or the new bond rules
    // set by one test would reach the next, and InterestOfBonds, which starts under the old rules,
    // would fail depending on the order of the tests.
    void TearDown() override { ConfigCollector::instance()->clear(); }
    test::CTraderCenterScope m_scope;
};

TEST_F(BondCodesTest, StandardBondCodeByPlatformAndGroup)
{
    // Platform 10010 is put into the group on purpose: it still gets the plain codes 888880 and
    // 131990, while 10019 and 20001 get SHRQ88 and SZRQ88. So membership alone does not decide.
    // Platform 11019 is outside the group and differs from the other outsiders in SZ, with 900000.
    ConfigCollector::instance()->setPlatformGroup("spx", {10010, 10019, 20001});
    struct {
        const char* market;
        int platform;
        const char* code;
    } const cases[] = {
        {"SH", 11019, "888880"}, {"SZ", 11019, "900000"}, {"SZ", 10019 + 1, "131990"}, {"SZ", 12345, "131990"},
        {"SF", 12345, ""},       {"SH", 10010, "888880"}, {"SZ", 10010, "131990"},     {"SF", 10010, ""},
        {"SH", 10019, "SHRQ88"}, {"SZ", 10019, "SZRQ88"}, {"SZ", 20001, "SZRQ88"},     {"SF", 20001, ""},
    };
    // Both functions must agree on every row, including the empty code for a market without a
    // standard bond.
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, getStandBandCode(c.market, c.platform)) << c.market << " " << c.platform;
        EXPECT_EQ(c.code, DataHelper::getPledgeLoanRepurchaseImpawnCode(c.market, c.platform));
    }
}

TEST_F(BondCodesTest, RepoPositionCodesAndNames)
{
    // Platform 1 stays outside the group, so the same SZ repo 131810 shows both outcomes: 131990
    // for platform 1 and SZRQ88 for 10019.
    ConfigCollector::instance()->setPlatformGroup("spx", {10019});
    EXPECT_EQ("888880", getGovernmentLoanRepurchasePositionCode("SH", "204001", 1));
    EXPECT_EQ("131990", getGovernmentLoanRepurchasePositionCode("SZ", "131810", 1));
    EXPECT_EQ("SZRQ88", getGovernmentLoanRepurchasePositionCode("SZ", "131810", 10019));
    // A code that is no repo comes back unchanged, but its name below is empty. Callers can use
    // the code as it is, but must expect an empty name.
    EXPECT_EQ("600000", getGovernmentLoanRepurchasePositionCode("SH", "600000", 1));
    EXPECT_EQ("新标准券", getGovernmentLoanRepurchasePositionName("SH", "204001", 1));
    EXPECT_EQ("标准券", getGovernmentLoanRepurchasePositionName("SZ", "131810", 1));
    EXPECT_EQ("国标准券", getGovernmentLoanRepurchasePositionName("SZ", "131810", 10019));
    EXPECT_EQ("", getGovernmentLoanRepurchasePositionName("SH", "600000", 1));
    // 204001 counts as a repo in SH; under SZ it gets no name, so market and code are judged
    // together.
    EXPECT_EQ("", getGovernmentLoanRepurchasePositionName("SZ", "204001", 1));
}

TEST_F(BondCodesTest, AgreedRepoCodeByTermAtTheBounds)
{
    // A term is rounded up to the next listed one: 8 days gives 206014, the code that also serves
    // 14, and 15 moves on to 206021. Terms below 1 or above 365 give an empty code, and the market
    // must match in case, so "sh" finds nothing.
    struct {
        const char* market;
        int days;
        const char* code;
    } const cases[] = {
        {"SH", 0, ""},         {"SH", 1, "206001"},   {"SH", 2, "206007"},   {"SH", 7, "206007"},
        {"SH", 8, "206014"},   {"SH", 14, "206014"},  {"SH", 15, "206021"},  {"SH", 21, "206021"},
        {"SH", 22, "206030"},  {"SH", 30, "206030"},  {"SH", 31, "206090"},  {"SH", 90, "206090"},
        {"SH", 91, "206180"},  {"SH", 180, "206180"}, {"SH", 181, "206270"}, {"SH", 270, "206270"},
        {"SH", 271, "206365"}, {"SH", 365, "206365"}, {"SH", 366, ""},       {"SH", -5, ""},
        {"SZ", 1, "131981"},   {"SZ", 7, "131982"},   {"SZ", 14, "131983"},  {"SZ", 21, "131984"},
        {"SZ", 30, "131985"},  {"SZ", 90, "131986"},  {"SZ", 180, "131987"}, {"SZ", 270, "131988"},
        {"SZ", 365, "131989"}, {"SZ", 366, ""},       {"sh", 7, ""},         {"SHFI", 7, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.code, DataHelper::getAgreementRepurchaseCode(c.market, c.days)) << c.market << " " << c.days;
    }
}

TEST_F(BondCodesTest, PledgeCodesWithAndWithoutTheStoreFunctions)
{
    const boost::shared_ptr<CAccountData> none;
    const boost::shared_ptr<CAccountData> bare = test::newStore();
    const boost::shared_ptr<CAccountData> store = test::newStore();
    store->pledgeCodeFunc = [](const std::string& market, const std::string& code) { return market + "P" + code; };
    store->codeByPledgeCodeFunc = [](const std::string& market, const std::string& code) {
        return market + "B" + code;
    };

    // SZ returns the code itself and needs no store. SH depends on the store's function and gives
    // an empty code when the store or the function is absent.
    EXPECT_EQ("123456", DataHelper::getPledgeCode("SZ", "123456", none));
    EXPECT_EQ("", DataHelper::getPledgeCode("SH", "019547", none));
    EXPECT_EQ("", DataHelper::getPledgeCode("SH", "019547", bare));
    EXPECT_EQ("SHP019547", DataHelper::getPledgeCode("SH", "019547", store));

    EXPECT_EQ("131990", DataHelper::getCodeByPledgeCode("SZ", "131990", none));
    EXPECT_EQ("", DataHelper::getCodeByPledgeCode("SH", "090001", bare));
    EXPECT_EQ("SHB090001", DataHelper::getCodeByPledgeCode("SH", "090001", store));
    // With the flag on, SH also returns the code itself, even without a store. The flag stays on
    // for the assertions that follow.
    ConfigCollector::instance()->setFlag("useNewShangHaiLoanRules", true);
    EXPECT_EQ("090001", DataHelper::getCodeByPledgeCode("SH", "090001", none));

    // Offset 'B' leads to the standard bond code of the market and, in SH, still needs a store; an
    // opening order keeps its own code.
    EXPECT_EQ("", DataHelper::getPledgeOrderPosCode("SH", "090001", none, EOffset_Flag_Type('B')));
    EXPECT_EQ("888880", DataHelper::getPledgeOrderPosCode("SH", "090001", store, EOffset_Flag_Type('B')));
    EXPECT_EQ("131990", DataHelper::getPledgeOrderPosCode("SZ", "123456", store, EOffset_Flag_Type('B')));
    EXPECT_EQ("090001", DataHelper::getPledgeOrderPosCode("SH", "090001", store, OFFSET_FLAG_OPEN));
}

TEST_F(BondCodesTest, InterestOfBonds)
{
    const auto bond = boost::make_shared<CInstrumentDetail>();
    bond->ExchangeID = "SH";
    bond->InstrumentID = "019547";
    bond->AmountInterest = 1.25;
    // The list shares this record instead of copying it: the bit set on the bond further down
    // changes what needInterest finds by market and code.
    m_scope.instCenter()->updateInstruments({bond});
    TraderCenter::instance()->setDataCenter(boost::make_shared<DataCenter>());

    // Old rules: every bond but the convertibles is quoted without its interest.
    EXPECT_TRUE(DataHelper::needInterest("SH", "019547"));
    EXPECT_FALSE(DataHelper::needInterest("SH", "113001"));
    EXPECT_FALSE(DataHelper::needInterest("SH", "600000"));
    // The record holds 1.25, yet the result is 0 under the old rules, although needInterest is
    // true for the same bond.
    EXPECT_DOUBLE_EQ(0.0, DataHelper::getInterest(bond));
    EXPECT_DOUBLE_EQ(0.0, DataHelper::getInterest(boost::shared_ptr<CInstrumentDetail>()));

    // New rules: the instrument's interest bit decides.
    ConfigCollector::instance()->setGroup("useNewBondRules", {"SH"});
    EXPECT_FALSE(DataHelper::needInterest("SH", "019547"));
    EXPECT_DOUBLE_EQ(0.0, DataHelper::getInterestNewBond(bond));
    // This bit alone turns the answers for the bond from no interest to 1.25.
    bond->PositionMainContract = 0x1000000;
    EXPECT_TRUE(DataHelper::needInterest("SH", "019547"));
    EXPECT_DOUBLE_EQ(1.25, DataHelper::getInterest(bond));
    EXPECT_DOUBLE_EQ(1.25, DataHelper::getInterestNewBond(bond));
    // The rules were switched on for SH only, so the bond gives 0 under SZ with its bit still set.
    bond->ExchangeID = "SZ";
    EXPECT_DOUBLE_EQ(0.0, DataHelper::getInterestNewBond(bond));
    EXPECT_FALSE(DataHelper::needInterest("SH", "113001"));  // not in the instrument list

    EXPECT_TRUE(DataHelper::isLoanNoInterest("SH", "019547", 0));
    EXPECT_FALSE(DataHelper::isLoanNoInterest("SH", "113001", 0));
    EXPECT_FALSE(DataHelper::isLoanNoInterest("SH", "600000", 0));
    // The cast comes before the shift because a plain int cannot be shifted by 52 bits. The packed
    // kind makes 600000 a bond here, but does not change the answer for 123001 in SZ.
    EXPECT_TRUE(DataHelper::isLoanNoInterest("SH", "600000", uint64_t(4) << 52));  // a bond by its packed kind
    EXPECT_FALSE(DataHelper::isLoanNoInterest("SZ", "123001", uint64_t(4) << 52));

    EXPECT_FALSE(DataHelper::isDelistingFinishing(boost::shared_ptr<CInstrumentDetail>()));
    bond->InstrumentName = "\xE9\x80\x80\xE5\xB8\x82";  // "退市"
    EXPECT_TRUE(DataHelper::isDelistingFinishing(bond));
}

// Knows a single bond and records the trade type it was asked for, so a test can check how an
// operation type was translated.
class CBondTradeDataCenter : public test::CFakeDataCenter {
public:
    boost::shared_ptr<CBondTradeInfo> getBondTradeInfo(const std::string& market, const std::string& code,
                                                       int tradeType, bool) override
    {
        // Recorded before the lookup, so a request for an unknown bond is noted too.
        m_lastTradeType = tradeType;
        if (market != "SH" || code != "019547") {
            return boost::shared_ptr<CBondTradeInfo>();
        }
        const auto info = boost::make_shared<CBondTradeInfo>();
        info->tradeUnit = 1000;
        return info;
    }
    int m_lastTradeType = -1;
};

TEST_F(BondCodesTest, TradeUnits)
{
    const auto rates = boost::make_shared<CStkExchangeRateLimit>();
    struct {
        int factor;
        // A factor serves as the unit from 1 to 2147483646. Zero, negative values and the largest
        // int fall back to 1, so a caller never gets a unit of 0 to divide by.
        int unit;
    } const factors[] = {{0, 1}, {1, 1}, {10, 10}, {2147483646, 2147483646}, {2147483647, 1}, {-3, 1}};
    for (const auto& f : factors) {
        rates->m_nUnitFactor = f.factor;
        EXPECT_EQ(f.unit, DataHelper::getTradeUnit("SH", "019547", rates, true, EBondTradeType(1))) << f.factor;
    }
    EXPECT_EQ(1, DataHelper::getTradeUnit("SH", "019547", boost::shared_ptr<CStkExchangeRateLimit>(), true,
                                          EBondTradeType(1)));

    // With the bond rules on, bond trade types take the configured minimum unit of a stock buy or sell.
    ConfigCollector::instance()->setGroup("useNewBondRules", {"SH"});
    ConfigCollector::instance()->setSetting("getTradeMinUnit", "SH/019547/18", 100);
    ConfigCollector::instance()->setSetting("getTradeMinUnit", "SH/019547/19", 10);
    ConfigCollector::instance()->setSetting("getTradeMinUnit", "SH/204001/19", 7);
    // The factor differs from every configured unit, so a result of 5 proves that the setting was
    // passed over.
    rates->m_nUnitFactor = 5;
    EXPECT_EQ(100, DataHelper::getTradeUnit("SH", "019547", rates, true, EBondTradeType(1)));
    EXPECT_EQ(5, DataHelper::getTradeUnit("SH", "019547", rates, false, EBondTradeType(1)));  // not a repo
    EXPECT_EQ(5, DataHelper::getTradeUnit("SH", "019547", rates, true, EBondTradeType(0)));
    EXPECT_EQ(5, DataHelper::getTradeUnit("SH", "600000", rates, true, EBondTradeType(1)));  // not a bond

    const auto dataCenter = boost::make_shared<CBondTradeDataCenter>();
    TraderCenter::instance()->setDataCenter(dataCenter);
    EXPECT_EQ(1000, DataHelper::getTradeUnitNewBond("SH", "019547", EOperationType(1135)));
    // Operation 1135 must reach the data center as trade type 3. The next bond is unknown there,
    // and the empty answer becomes a unit of 1.
    EXPECT_EQ(3, dataCenter->m_lastTradeType);
    EXPECT_EQ(1, DataHelper::getTradeUnitNewBond("SH", "019548", EOperationType(1135)));
}

}  // namespace
