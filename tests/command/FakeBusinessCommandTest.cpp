// Derived commands of inter-bank, OTC, transfer-of-custody, rate-transfer, bond-tender, offline-IPO and
// stock-option business.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../support/RecordingCalculator.h"
#include "FakeCommandTestSupport.h"
#include "record/AccountKeys.h"

namespace qnservice {
namespace {

using test::CommandPtr;
using test::makeLeg;
using test::newCommand;
using test::putRecord;
using test::testAccount;
// Checks the DataHelper builders that turn the business parameters of a trade command into plain
// order legs on a derived command. Helpers put a parameter with known numbers into a command,
// either through the m_ibankParam pointer or as a record inside a BSON document, and the tests
// read the legs that come back. Many cases take a snapshot first and compare it afterwards,
// because those builders must leave the given command unchanged; the stock-option builder instead
// rewrites legs of the given command in place. The aliases give one fixture several suite names,
// so the suites share its set-up.
typedef test::FakeCommandTest FakeInterBankCommandTest;
typedef test::FakeCommandTest FakeOtcCommandTest;
typedef test::FakeCommandTest FakeTransferCommandTest;
typedef test::FakeCommandTest FakeBondAndIpoCommandTest;
typedef test::FakeCommandTest FakeStockOptionCommandTest;

// Takes the snapshot that later shows whether a builder changed its input, so it has to be called
// before the builder runs. The cast gives a null pointer if copy() returns an object that is not a
// COrderCommand.
CommandPtr copyOf(const CommandPtr& command)
{
    return boost::dynamic_pointer_cast<COrderCommand>(command->copy());
}

boost::shared_ptr<CIBankCodeOrderParam> interBankParam(int business)
{
    const auto param = boost::make_shared<CIBankCodeOrderParam>();
    param->m_accountInfo = testAccount(15002, "B1");
    param->m_nOperationType = business;
    param->m_strInstrumentID = "210210";
    param->m_strInstrumentName = "21国开10";
    param->m_dPrice = 101.5;
    param->m_dSecondPrice = 99.25;
    param->m_dVolume = 12.5;
    param->m_dSuperPrice = 0.02;
    param->m_strSettleText = "T+1";
    return param;
}

// The parameter is attached by pointer, not serialized, so the command and the test share one
// object and a later change to param is seen by the next builder call. The default amount of
// 3000.5 has a fraction for the same reason as the volume.
CommandPtr interBankCommand(const boost::shared_ptr<CIBankCodeOrderParam>& param, double amount = 3000.5)
{
    const CommandPtr command = newCommand(TRADER_TYPE_INTER_BANK);
    command->m_dAmount = amount;
    command->m_ibankParam = param;
    return command;
}

// These business codes give one leg that takes the first price and carries the first detail as its
// extra document. Volume and amount are cut, not rounded up: 12.5 becomes 12 and 3000.5 becomes
// 3000.
TEST_F(FakeInterBankCommandTest, OneLegBusinesses)
{
    const auto detail = boost::make_shared<CIBankDetailParam>();
    detail->m_strInstrumentID = "200001";
    detail->m_dFaceAmount = 5000.0;
    for (int business : {1015, 1016, 1058, 1083, 1084, 1118, 1119, 1120, 1123}) {
        const auto param = interBankParam(business);
        param->m_vecDetails.push_back(detail);
        const CommandPtr command = interBankCommand(param);
        // A leg that is already there shows that the builder appends: the derived leg must land at
        // index 1 and the total must be 2.
        command->m_vecOrderParams.push_back(makeLeg(testAccount(2, "S"), "SH", "600000", 1));
        const CommandPtr before = copyOf(command);
        const CommandPtr result = DataHelper::createFakeCmdForIBankHedge(command);
        ASSERT_TRUE(result);
        // The result must be another object, otherwise the comparison with the snapshot on the
        // next line would fail as soon as the leg was appended.
        ASSERT_NE(command.get(), result.get());
        EXPECT_TRUE(before->isEqual(*command));
        ASSERT_EQ(2u, result->m_vecOrderParams.size()) << business;
        const CCodeOrderParam& leg = result->m_vecOrderParams[1];
        // The pointers are compared, not the contents: the leg refers to the very account object
        // held by the parameter.
        EXPECT_EQ(param->m_accountInfo.get(), leg.m_accountInfo.get());
        EXPECT_EQ(49, leg.m_nParamKey);
        EXPECT_EQ(business, leg.m_nOperationType);
        EXPECT_EQ(0, leg.m_nOrderType);
        EXPECT_EQ("BANK", leg.m_instrument.m_strExchangeID);
        EXPECT_TRUE(leg.m_instrument.m_strProductID.empty());
        EXPECT_EQ("210210", leg.m_instrument.m_strInstrumentID);
        EXPECT_EQ("21国开10", leg.m_instrument.m_strInstrumentName);
        EXPECT_EQ(11, leg.m_nPriceType);
        EXPECT_DOUBLE_EQ(101.5, leg.m_dPrice);
        EXPECT_EQ(12, leg.m_nVolume);
        EXPECT_EQ(3000, leg.m_nBizVolume);
        EXPECT_DOUBLE_EQ(0.02, leg.m_dSuperPrice);
        EXPECT_EQ('0', leg.m_nSettleType);
        EXPECT_EQ("T+1", leg.m_strSettleText1);
        EXPECT_DOUBLE_EQ(99.25, leg.m_dSecondPrice);
        // The detail is renamed on its way into the document: m_strInstrumentID is stored as code
        // and m_dFaceAmount as faceAmount. Readers of the leg depend on these keys.
        EXPECT_EQ(std::string("200001"), leg.m_extraParams.getStringField("code"));
        EXPECT_DOUBLE_EQ(5000.0, leg.m_extraParams.getField("faceAmount").numberDouble());
    }
    // Volumes and amounts without a 64-bit value give 0; no detail leaves the document empty.
    const auto param = interBankParam(1015);
    // Infinity and the amount 1e30 lie outside the range of a 64-bit integer, where a plain C++
    // cast has undefined behaviour, so the conversion has to catch them before casting.
    param->m_dVolume = std::numeric_limits<double>::infinity();
    const CommandPtr result = DataHelper::createFakeCmdForIBankHedge(interBankCommand(param, 1e30));
    ASSERT_EQ(1u, result->m_vecOrderParams.size());
    EXPECT_EQ(0, result->m_vecOrderParams[0].m_nVolume);
    EXPECT_EQ(0, result->m_vecOrderParams[0].m_nBizVolume);
    EXPECT_TRUE(result->m_vecOrderParams[0].m_extraParams.isEmpty());
}

// Unlike the volume, which falls back to 0, floating-point detail fields go into the document
// unchanged, even when they are NaN or infinite.
TEST_F(FakeInterBankCommandTest, DetailsThatAreNoNumbersOrMissing)
{
    const auto param = interBankParam(1015);
    const auto detail = boost::make_shared<CIBankDetailParam>();
    detail->m_strInstrumentID = "200002";
    detail->m_dRatio = std::nan("");
    detail->m_dFaceAmount = std::numeric_limits<double>::infinity();
    param->m_vecDetails.push_back(detail);
    const CommandPtr result = DataHelper::createFakeCmdForIBankHedge(interBankCommand(param));
    ASSERT_EQ(1u, result->m_vecOrderParams.size());
    const bson::BSONObj& carried = result->m_vecOrderParams[0].m_extraParams;
    EXPECT_EQ(std::string("200002"), carried.getStringField("code"));
    // NaN compares unequal to itself, so an equality check could not pass here and isnan is
    // needed.
    EXPECT_TRUE(std::isnan(carried.getField("ratio").numberDouble()));
    EXPECT_TRUE(std::isinf(carried.getField("faceAmount").numberDouble()));
    // An empty detail pointer carries an empty document.
    param->m_vecDetails.front().reset();
    const CommandPtr empty = DataHelper::createFakeCmdForIBankHedge(interBankCommand(param));
    ASSERT_EQ(1u, empty->m_vecOrderParams.size());
    EXPECT_TRUE(empty->m_vecOrderParams[0].m_extraParams.isEmpty());
}

// These businesses give a main leg followed by one leg per component, in the order of the
// component list. The main leg takes its price, volume and amount by one of two rules, depending
// on the business code.
TEST_F(FakeInterBankCommandTest, ComponentBusinesses)
{
    CIBankComponentParam first;
    first.m_strProductID = "P1";
    first.m_strInstrumentID = "C1";
    first.m_strInstrumentName = "N1";
    first.m_nCount = 4;
    first.m_dAmount = 10.0;
    first.m_strText = "t1";
    // A second component with a count of 0 checks the division that yields the component price; it
    // still has to produce a leg.
    CIBankComponentParam empty = first;
    empty.m_strInstrumentID = "C2";
    empty.m_nCount = 0;
    // For 1017 and 1020 the main leg takes the second price, 99.25, and the plain truncated
    // numbers. For 1054 and 1057 the price is fixed at 1.0 and the other values are multiplied by
    // 10000: 12.5 gives 125000, 3000.5 gives 30005000 and 0.02 gives 200. The scaling comes before
    // the truncation, since 12 times 10000 would give 120000 and lose the half.
    const struct {
        int business;
        double price;
        int64_t volume;
        int64_t biz;
        double superPrice;
    } cases[] = {
        {1017, 99.25, 12, 3000, 0.02}, {1020, 99.25, 12, 3000, 0.02},
        {1054, 1.0, 125000, 30005000, 200.0}, {1057, 1.0, 125000, 30005000, 200.0},
    };
    for (const auto& c : cases) {
        const auto param = interBankParam(c.business);
        param->m_vecComponents = {first, empty};
        // A detail is present here on purpose for the check further down that the main leg's
        // document stays empty: component businesses do not carry details.
        param->m_vecDetails.push_back(boost::make_shared<CIBankDetailParam>());
        const CommandPtr result = DataHelper::createFakeCmdForIBankHedge(interBankCommand(param));
        // One main leg plus two components makes 3, so the component without a count is not
        // dropped.
        ASSERT_EQ(3u, result->m_vecOrderParams.size()) << c.business;
        const CCodeOrderParam& leg = result->m_vecOrderParams[0];
        EXPECT_EQ(c.business, leg.m_nOperationType);
        EXPECT_DOUBLE_EQ(c.price, leg.m_dPrice) << c.business;
        EXPECT_EQ(c.volume, leg.m_nVolume) << c.business;
        EXPECT_EQ(c.biz, leg.m_nBizVolume) << c.business;
        // A tolerance is used because 0.02 has no exact binary form, so its product with 10000 may
        // differ from 200 in the last digits.
        EXPECT_NEAR(c.superPrice, leg.m_dSuperPrice, 1e-9) << c.business;
        // The second price is not passed on in its own field, even for the businesses that use it
        // as the main price.
        EXPECT_EQ(0.0, leg.m_dSecondPrice);
        EXPECT_TRUE(leg.m_extraParams.isEmpty());
        EXPECT_EQ("T+1", leg.m_strSettleText1);
        const CCodeOrderParam& part = result->m_vecOrderParams[1];
        EXPECT_EQ(param->m_accountInfo.get(), part.m_accountInfo.get());
        EXPECT_EQ(49, part.m_nParamKey);
        EXPECT_EQ(c.business, part.m_nOperationType);
        EXPECT_EQ("BANK", part.m_instrument.m_strExchangeID);
        EXPECT_EQ("P1", part.m_instrument.m_strProductID);
        EXPECT_EQ("C1", part.m_instrument.m_strInstrumentID);
        EXPECT_EQ("N1", part.m_instrument.m_strInstrumentName);
        EXPECT_EQ(11, part.m_nPriceType);
        // The component price is the amount divided by the count: 10.0 / 4 = 2.5.
        EXPECT_DOUBLE_EQ(2.5, part.m_dPrice);
        EXPECT_EQ(4, part.m_nVolume);
        EXPECT_EQ(10, part.m_nSettleSetting);
        EXPECT_EQ('0', part.m_nSettleType);
        EXPECT_EQ("t1", part.m_strSettleText1);
        EXPECT_EQ("C2", result->m_vecOrderParams[2].m_instrument.m_strInstrumentID);
        // With a count of 0 the price stays 0 and no division takes place; dividing 10.0 by 0
        // would have given infinity.
        EXPECT_EQ(0.0, result->m_vecOrderParams[2].m_dPrice);
    }
    // An unset super price stays unset in units of 10000.
    const auto unset = interBankParam(1055);
    unset->m_dSuperPrice = DBL_MAX;
    EXPECT_EQ(DBL_MAX,
              DataHelper::createFakeCmdForIBankHedge(interBankCommand(unset))->m_vecOrderParams[0].m_dSuperPrice);
}

// Two outcomes must be kept apart: a business without a leg rule gives an equal copy, while a
// command without a usable inter-bank parameter comes back as the same object. A caller may
// therefore not assume that the result is always a fresh command it can change freely.
TEST_F(FakeInterBankCommandTest, OtherBusinessesAndMissingParameters)
{
    const CommandPtr other = interBankCommand(interBankParam(1000));
    other->m_vecOrderParams.push_back(makeLeg(testAccount(2, "S"), "SH", "600000", 1));
    const CommandPtr copy = DataHelper::createFakeCmdForIBankHedge(other);
    ASSERT_NE(other.get(), copy.get());
    EXPECT_TRUE(other->isEqual(*copy));

    const CommandPtr none = newCommand(TRADER_TYPE_INTER_BANK);
    EXPECT_EQ(none.get(), DataHelper::createFakeCmdForIBankHedge(none).get());
    none->m_ibankParam = boost::make_shared<CRateTransferParam>();  // not an inter-bank parameter
    EXPECT_EQ(none.get(), DataHelper::createFakeCmdForIBankHedge(none).get());
    // A null command gives a null result, with no access to its fields.
    EXPECT_FALSE(DataHelper::createFakeCmdForIBankHedge(CommandPtr()));
}

// The numbers are chosen to divide evenly: 10000 at a net value of 1.25 gives 8000 shares, and
// 1000 shares converted at 1.25 into a fund at 2.5 give 500.
boost::shared_ptr<COTCOrderParam> otcParam(int business)
{
    const auto param = boost::make_shared<COTCOrderParam>();
    param->m_accountInfo = testAccount(13, "O1");
    param->m_secondAccountInfo = testAccount(13, "O2");
    param->m_nBusinessType = business;
    param->m_strExchangeID = "OF";
    param->m_strInstrumentID = "F001";
    param->m_strTargetInstrumentID = "F002";
    param->m_dNum = 1000.0;
    param->m_dOccurBalance = 10000.0;
    param->m_dNetValue = 1.25;
    param->m_dTargetNetValue = 2.5;
    param->m_strSettleText1 = "s1";
    param->m_strSettleText2 = "s2";
    return param;
}

// The parameter is written into the BSON document here, so its fields must be set before this
// call; changes made to param afterwards do not reach the command.
CommandPtr otcCommand(const boost::shared_ptr<COTCOrderParam>& param)
{
    const CommandPtr command = newCommand(TRADER_TYPE_OTC);
    putRecord(command->m_params, "otcParam", param);
    return command;
}

// Purchases derive the quantity from the money paid, while redemptions and the two spot goods
// businesses take the share count as it stands. The sign of m_nParamKey tells the direction: 1 for
// buying in, -1 for giving out.
TEST_F(FakeOtcCommandTest, FundAndSpotGoodsLegs)
{
    const double unset = 0.0;  // the quantity a leg starts with
    // A purchase divides balance by net value, 10000 / 1.25 = 8000, but with a net value of 0 or
    // DBL_MAX it leaves the quantity at its start value and still copies the price. The fund
    // 511690 on SH is priced at 1.0 whatever its net value, so 10000 buys 10000. Business 204 gets
    // a leg with neither direction, price nor quantity.
    const struct {
        const char* label;
        int business;
        const char* exchange;
        const char* code;
        double netValue;
        int key;
        double price;
        double quantity;
    } cases[] = {
        {"purchase", 200, "OF", "F001", 1.25, 1, 1.25, 8000.0},
        {"subscription", 201, "OF", "F001", 1.25, 1, 1.25, 8000.0},
        {"purchase at net value 0", 200, "OF", "F001", 0.0, 1, 0.0, unset},
        {"purchase at an unset net value", 200, "OF", "F001", DBL_MAX, 1, DBL_MAX, unset},
        {"monetary fund", 200, "SH", "511690", 1.25, 1, 1.0, 10000.0},
        {"redemption", 202, "OF", "F001", 1.25, -1, 1.25, 1000.0},
        {"spot goods", 1159, "OF", "F001", 1.25, -1, 1.25, 1000.0},
        {"spot goods", 1160, "OF", "F001", 1.25, -1, 1.25, 1000.0},
        {"business 204", 204, "OF", "F001", 1.25, 0, 0.0, unset},
    };
    for (const auto& c : cases) {
        const auto param = otcParam(c.business);
        param->m_strExchangeID = c.exchange;
        param->m_strInstrumentID = c.code;
        param->m_dNetValue = c.netValue;
        const CommandPtr command = otcCommand(param);
        const CommandPtr before = copyOf(command);
        const CommandPtr result = DataHelper::createFakeOTCHedge(command);
        ASSERT_TRUE(result) << c.label;
        EXPECT_TRUE(before->isEqual(*command)) << c.label;
        ASSERT_EQ(1u, result->m_vecOrderParams.size()) << c.label;
        const CCodeOrderParam& leg = result->m_vecOrderParams[0];
        // The account was read back from the document and is a different object from the one in
        // param, so the comparison goes by account key and not by pointer.
        EXPECT_EQ(genAccountKey(param->m_accountInfo), genAccountKey(leg.m_accountInfo)) << c.label;
        EXPECT_EQ(c.business, leg.m_nOperationType) << c.label;
        EXPECT_EQ(c.exchange, leg.m_instrument.m_strExchangeID) << c.label;
        EXPECT_EQ(c.code, leg.m_instrument.m_strInstrumentID) << c.label;
        EXPECT_EQ("s1", leg.m_strSettleText1) << c.label;
        EXPECT_EQ("s2", leg.m_strSettleText2) << c.label;
        EXPECT_EQ(c.key, leg.m_nParamKey) << c.label;
        EXPECT_EQ(c.price, leg.m_dPrice) << c.label;
        EXPECT_DOUBLE_EQ(c.quantity, leg.m_dQuantity) << c.label;
    }
}

// A conversion gives two legs, the fund received at index 0 and the fund given up at index 1. Code
// that reads these legs by position depends on that order.
TEST_F(FakeOtcCommandTest, ConversionPutsTheTargetLegFirst)
{
    // The target quantity is net value times shares divided by the target net value: 1.25 * 1000 /
    // 2.5 = 500. A target value of 0 or DBL_MAX gives 0. The product is checked as well: DBL_MAX *
    // 1 is still the unset mark and DBL_MAX * 4 is infinite, and both give 0.
    const struct {
        double netValue;
        double share;
        double targetNetValue;
        double targetQuantity;
    } cases[] = {
        {1.25, 1000.0, 2.5, 500.0},
        {1.25, 1000.0, 0.0, 0.0},
        {1.25, 1000.0, DBL_MAX, 0.0},
        {DBL_MAX, 1.0, 2.5, 0.0},   // the product is unset
        {DBL_MAX, 4.0, 2.5, 0.0},   // the product overflows
    };
    for (const auto& c : cases) {
        const auto param = otcParam(203);
        param->m_dNetValue = c.netValue;
        param->m_dNum = c.share;
        param->m_dTargetNetValue = c.targetNetValue;
        const CommandPtr result = DataHelper::createFakeOTCHedge(otcCommand(param));
        ASSERT_EQ(2u, result->m_vecOrderParams.size());
        const CCodeOrderParam& target = result->m_vecOrderParams[0];
        EXPECT_EQ(203, target.m_nOperationType);
        EXPECT_EQ(1, target.m_nParamKey);
        EXPECT_EQ("OF", target.m_instrument.m_strExchangeID);
        EXPECT_EQ("F002", target.m_instrument.m_strInstrumentID);
        EXPECT_EQ("s1", target.m_strSettleText1);
        // The price is copied even when it is 0 or unset; just the quantity falls back to 0.
        EXPECT_EQ(c.targetNetValue, target.m_dPrice);
        EXPECT_DOUBLE_EQ(c.targetQuantity, target.m_dQuantity);
        const CCodeOrderParam& source = result->m_vecOrderParams[1];
        EXPECT_EQ(-1, source.m_nParamKey);
        EXPECT_EQ("F001", source.m_instrument.m_strInstrumentID);
        // The leg for the fund given up keeps its share count and net value as entered, even where
        // the target quantity could not be worked out.
        EXPECT_EQ(c.share, source.m_dQuantity);
        EXPECT_EQ(c.netValue, source.m_dPrice);
    }
}

// A settlement text that is already computed is kept; otherwise the calculator builds one from a
// date and the two source values. The same cases cover which of the two accounts the leg takes.
TEST_F(FakeOtcCommandTest, DepositLegsAskTheCalculatorForAMissingSettlementText)
{
    const auto calculator = boost::make_shared<test::CRecordingCalculator>();
    calculator->otcSettleText = [](const std::string& source, int a, int b) {
        return source + "+" + std::to_string(a) + "/" + std::to_string(b);
    };
    // The calculator must be installed before a builder runs, because the builders receive just
    // the command and reach the calculator through the trader center.
    m_traderCenter->setCalculator(calculator);
    // The first date wins unless it is empty, in which case 20240105 is used. The first account
    // wins unless it is null or its broker type is 2147483647, the largest int, which marks it as
    // unset; then the leg takes O2.
    const struct {
        const char* label;
        int business;
        int firstBrokerType;
        bool firstAccount;
        const char* date;
        const char* computed;
        const char* expectedText;
        const char* expectedAccount;
    } cases[] = {
        {"first date", 205, 13, true, "20240102", "", "20240102+3/4", "O1"},
        {"second date when the first is empty", 210, 13, true, "", "", "20240105+3/4", "O1"},
        {"text already computed", 207, 13, true, "20240102", "kept", "kept", "O1"},
        {"unset broker type: the second account", 206, 2147483647, true, "20240102", "", "20240102+3/4", "O2"},
        {"no first account: the second account", 209, 13, false, "20240102", "", "20240102+3/4", "O2"},
    };
    for (const auto& c : cases) {
        const auto param = otcParam(c.business);
        // This has to come before the reset on the next line, since it writes through the account
        // pointer.
        param->m_accountInfo->m_nBrokerType = c.firstBrokerType;
        if (!c.firstAccount) param->m_accountInfo.reset();
        param->m_strDate = c.date;
        param->m_strSecondDate = "20240105";
        param->m_nSourceValue1 = 3;
        param->m_nSourceValue2 = 4;
        param->m_strComputedSettleText = c.computed;
        param->m_nSettleValue = 8;
        param->m_strExtraText = "extra";
        param->m_nExtraValue = 9;
        param->m_dOccurBalance = 123456.78;
        const CommandPtr command = otcCommand(param);
        const CommandPtr before = copyOf(command);
        // One calculator serves the whole loop and its list of calls keeps growing, so the check
        // at the end of the loop uses the difference from this count.
        const std::size_t callsBefore = calculator->calls().size();
        const CommandPtr result = DataHelper::createFakeOTCHedge(command);
        EXPECT_TRUE(before->isEqual(*command)) << c.label;
        ASSERT_EQ(1u, result->m_vecOrderParams.size()) << c.label;
        const CCodeOrderParam& leg = result->m_vecOrderParams[0];
        ASSERT_TRUE(leg.m_accountInfo) << c.label;
        EXPECT_EQ(c.expectedAccount, leg.m_accountInfo->m_strAccountID) << c.label;
        EXPECT_EQ(c.business, leg.m_nOperationType) << c.label;
        EXPECT_EQ(49, leg.m_nParamKey) << c.label;
        // The leg's volume holds the balance with its fraction cut off: 123456.78 becomes 123456.
        EXPECT_EQ(123456, leg.m_nVolume) << c.label;
        EXPECT_EQ("s1", leg.m_strSettleText1) << c.label;
        EXPECT_EQ("s2", leg.m_strSettleText2) << c.label;
        EXPECT_EQ(8, leg.m_nSettleSetting) << c.label;
        EXPECT_EQ(c.expectedText, leg.m_strOtcDate) << c.label;
        EXPECT_EQ("extra", leg.m_strOtcText) << c.label;
        EXPECT_EQ(9, leg.m_nOtcValue) << c.label;
        // Checks the call count as well as the text: a text that was already there must not
        // trigger a calculation, and an empty one triggers exactly one.
        EXPECT_EQ(std::string(c.computed).empty() ? 1u : 0u, calculator->calls().size() - callsBefore) << c.label;
    }
    // An amount without a 64-bit value gives 0.
    const auto huge = otcParam(205);
    huge->m_dOccurBalance = 1e300;
    EXPECT_EQ(0, DataHelper::createFakeOTCHedge(otcCommand(huge))->m_vecOrderParams[0].m_nVolume);
}

// The codes 199, 211 and 1158 lie directly beside codes that do produce legs, so a range check
// that is off by one would show up here.
TEST_F(FakeOtcCommandTest, OtherBusinessesAndKinds)
{
    for (int business : {199, 211, 1158}) {
        const CommandPtr result = DataHelper::createFakeOTCHedge(otcCommand(otcParam(business)));
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->m_vecOrderParams.empty()) << business;
    }
    // Without an otcParam record the result is an equal copy, and legs that were already on the
    // command are kept.
    const CommandPtr bare = newCommand(TRADER_TYPE_OTC);
    bare->m_vecOrderParams.push_back(makeLeg(testAccount(2, "S"), "SH", "600000", 1));
    const CommandPtr copy = DataHelper::createFakeOTCHedge(bare);
    ASSERT_NE(bare.get(), copy.get());
    EXPECT_TRUE(bare->isEqual(*copy));
    // The trader type decides first: a valid record for business 200 gives no leg when the command
    // is of another kind.
    const CommandPtr otherKind = otcCommand(otcParam(200));
    otherKind->m_nTraderType = TRADER_TYPE_BASKET;
    EXPECT_TRUE(DataHelper::createFakeOTCHedge(otherKind)->m_vecOrderParams.empty());
    EXPECT_FALSE(DataHelper::createFakeOTCHedge(CommandPtr()));
}

// The accounts, exchanges and codes of the two sides all differ, so a mix-up between out and in
// fails a check. The fields also serve both transfer kinds: one uses volume and the two prices,
// the other count and amount.
boost::shared_ptr<CTransferOfCustodyParam> transferParam(int business)
{
    const auto t = boost::make_shared<CTransferOfCustodyParam>();
    t->m_nBusinessType = business;
    t->m_outAccountInfo = testAccount(2, "OUT");
    t->m_inAccountInfo = testAccount(13, "IN");
    t->m_strOutExchangeID = "SH";
    t->m_strOutInstrumentID = "019547";
    t->m_strInExchangeID = "BANK";
    t->m_strInInstrumentID = "160010";
    t->m_nCount = 10;
    t->m_dVolume = 300.0;
    t->m_dPrice = 2.0;
    t->m_dTargetPrice = 4.0;
    t->m_dAmount = 1000.0;
    return t;
}

CommandPtr transferCommand(const boost::shared_ptr<CTransferOfCustodyParam>& t)
{
    const CommandPtr command = newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY);
    putRecord(command->m_params, "tocparam", t);
    return command;
}

// Business 1082 goes through createFakeOTCHedge although the command has the transfer-of-custody
// type. The outgoing leg comes first with its volume, and the incoming quantity keeps the value
// constant.
TEST_F(FakeTransferCommandTest, OtcTransferLegs)
{
    const struct {
        double targetPrice;
        double price;
        double inQuantity;
    } cases[] = {{4.0, 2.0, 150.0}, {0.0, 2.0, 0.0}, {DBL_MAX, 2.0, 0.0}, {4.0, DBL_MAX, 0.0}};
    for (const auto& c : cases) {
        const auto t = transferParam(1082);
        t->m_dTargetPrice = c.targetPrice;
        t->m_dPrice = c.price;
        const CommandPtr command = transferCommand(t);
        const CommandPtr before = copyOf(command);
        const CommandPtr result = DataHelper::createFakeOTCHedge(command);
        EXPECT_TRUE(before->isEqual(*command));
        ASSERT_EQ(2u, result->m_vecOrderParams.size());
        const CCodeOrderParam& out = result->m_vecOrderParams[0];
        EXPECT_EQ("OUT", out.m_accountInfo->m_strAccountID);
        EXPECT_EQ(1082, out.m_nOperationType);
        EXPECT_EQ(-1, out.m_nParamKey);
        EXPECT_EQ("SH", out.m_instrument.m_strExchangeID);
        EXPECT_EQ("019547", out.m_instrument.m_strInstrumentID);
        EXPECT_EQ(300.0, out.m_dQuantity);
        EXPECT_EQ(c.price, out.m_dPrice);
        const CCodeOrderParam& in = result->m_vecOrderParams[1];
        EXPECT_EQ("IN", in.m_accountInfo->m_strAccountID);
        // The incoming leg has key 49 here, while the bond transfer below marks its incoming leg
        // with 1. The two builders differ, so their keys cannot be interchanged.
        EXPECT_EQ(49, in.m_nParamKey);
        EXPECT_EQ("BANK", in.m_instrument.m_strExchangeID);
        EXPECT_EQ("160010", in.m_instrument.m_strInstrumentID);
        EXPECT_EQ(c.targetPrice, in.m_dPrice);
        EXPECT_DOUBLE_EQ(c.inQuantity, in.m_dQuantity);
    }
    // Business 1081 belongs to the bond builder, so this builder returns a command without legs
    // and the transfer is not derived twice.
    EXPECT_TRUE(DataHelper::createFakeOTCHedge(transferCommand(transferParam(1081)))->m_vecOrderParams.empty());
}

// Both legs of a bond transfer share one quantity and one price; they differ in account,
// instrument and the sign of the key.
TEST_F(FakeTransferCommandTest, BondTransferLegs)
{
    const struct {
        int count;
        double amount;
        double price;
    } cases[] = {{10, 1000.0, 100.0}, {0, 1000.0, 0.0}, {2147483647, 1000.0, 0.0}, {10, DBL_MAX, 0.0}};
    for (const auto& c : cases) {
        const auto t = transferParam(1081);
        t->m_nCount = c.count;
        t->m_dAmount = c.amount;
        const CommandPtr command = transferCommand(t);
        const CommandPtr before = copyOf(command);
        const CommandPtr result = DataHelper::createFakeCmdForBondToc(command);
        EXPECT_TRUE(before->isEqual(*command));
        ASSERT_EQ(2u, result->m_vecOrderParams.size());
        const CCodeOrderParam& out = result->m_vecOrderParams[0];
        const CCodeOrderParam& in = result->m_vecOrderParams[1];
        EXPECT_EQ("OUT", out.m_accountInfo->m_strAccountID);
        EXPECT_EQ("IN", in.m_accountInfo->m_strAccountID);
        EXPECT_EQ(1081, out.m_nOperationType);
        EXPECT_EQ(1081, in.m_nOperationType);
        EXPECT_EQ(-1, out.m_nParamKey);
        EXPECT_EQ(1, in.m_nParamKey);
        EXPECT_EQ("019547", out.m_instrument.m_strInstrumentID);
        EXPECT_EQ("BANK", in.m_instrument.m_strExchangeID);
        for (const CCodeOrderParam* leg : {&out, &in}) {
            EXPECT_EQ(static_cast<double>(c.count), leg->m_dQuantity);
            EXPECT_EQ(c.price, leg->m_dPrice);
        }
    }
    // Business 1082 is left to the OTC builder and 1083 is no transfer for this one; both still
    // give a command, just without legs.
    for (int business : {1082, 1083}) {
        const CommandPtr result = DataHelper::createFakeCmdForBondToc(transferCommand(transferParam(business)));
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->m_vecOrderParams.empty()) << business;
    }
    // A missing tocparam record gives a copy, not null, which differs from the rate-transfer,
    // tender and IPO builders below.
    const CommandPtr none = newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY);
    const CommandPtr copy = DataHelper::createFakeCmdForBondToc(none);
    ASSERT_TRUE(copy);
    EXPECT_NE(none.get(), copy.get());
    EXPECT_FALSE(DataHelper::createFakeCmdForBondToc(CommandPtr()));
}

// A command counts as a rate transfer when its trader type fits and rtfparam holds a document;
// either condition alone is not enough.
TEST_F(FakeTransferCommandTest, RateTransfer)
{
    const auto param = boost::make_shared<CRateTransferParam>();
    param->m_accountInfo = testAccount(15002, "R");
    param->m_nOperationType = 1100;
    const CommandPtr command = newCommand(TRADER_TYPE_RATE_TRANSFER);
    putRecord(command->m_params, "rtfparam", param);
    // The copy is taken after the record was stored, so it differs from the valid command in its
    // trader type alone.
    const CommandPtr wrongKind = copyOf(command);
    wrongKind->m_nTraderType = TRADER_TYPE_BOND_TENDER;
    const CommandPtr notDocument = newCommand(TRADER_TYPE_RATE_TRANSFER);
    // The key exists but its value is a string, so testing for the presence of the key would
    // wrongly accept this command.
    notDocument->m_params = BSON("rtfparam" << "text");
    EXPECT_TRUE(DataHelper::isRateTransferCmd(command));
    EXPECT_FALSE(DataHelper::isRateTransferCmd(wrongKind));
    EXPECT_FALSE(DataHelper::isRateTransferCmd(notDocument));
    EXPECT_FALSE(DataHelper::isRateTransferCmd(newCommand(TRADER_TYPE_RATE_TRANSFER)));
    EXPECT_FALSE(DataHelper::isRateTransferCmd(CommandPtr()));

    const CommandPtr before = copyOf(command);
    const CommandPtr result = DataHelper::createFakeCmdForRateTransfer(command);
    EXPECT_TRUE(before->isEqual(*command));
    ASSERT_EQ(1u, result->m_vecOrderParams.size());
    const CCodeOrderParam& leg = result->m_vecOrderParams[0];
    EXPECT_EQ("R", leg.m_accountInfo->m_strAccountID);
    EXPECT_EQ(1100, leg.m_nOperationType);
    EXPECT_TRUE(leg.m_instrument.m_strInstrumentID.empty());
    // The builder does not set the key, so it is compared with that of a fresh leg and not with a
    // fixed number.
    EXPECT_EQ(CCodeOrderParam().m_nParamKey, leg.m_nParamKey);
    // The wrong trader type gives a command without legs, whereas the right type with a missing or
    // unusable record gives null, as the next two checks show. Callers have to handle both.
    EXPECT_TRUE(DataHelper::createFakeCmdForRateTransfer(wrongKind)->m_vecOrderParams.empty());
    EXPECT_FALSE(DataHelper::createFakeCmdForRateTransfer(notDocument));
    EXPECT_FALSE(DataHelper::createFakeCmdForRateTransfer(newCommand(TRADER_TYPE_RATE_TRANSFER)));
    EXPECT_FALSE(DataHelper::createFakeCmdForRateTransfer(CommandPtr()));
}

// The leg carries two independent markets: the exchange is looked up from the bond's code in the
// trader center, and the tender market text comes from the parameter. The pairs are mixed so that
// one cannot stand in for the other.
TEST_F(FakeBondAndIpoCommandTest, BondTenderExchangeAndTenderMarket)
{
    const auto center = test::CTraderCenterScope::instCenter();
    // Bond markets 1 and 4 both give SH, 2 and 6 both give SZ, and 5 or an unknown code gives an
    // empty exchange. Tender markets use another numbering, where 2 is SZ and 3 is BANK, so the
    // two mappings must not be merged.
    const struct {
        int bondMarket;  // -1: the bond table does not know the code
        int tenderMarket;
        const char* exchange;
        const char* tenderText;
    } cases[] = {
        {0, 0, "WSS", "WSS"}, {1, 1, "SH", "SH"}, {4, 2, "SH", "SZ"}, {2, 3, "SZ", "BANK"}, {6, 4, "SZ", ""},
        {3, -1, "BANK", ""},  {5, 1, "", "SH"},   {-1, 2, "", "SZ"},
    };
    for (const auto& c : cases) {
        // The market has to be set before the builder runs, since the lookup happens during the
        // call; setting it again for the same code replaces the value of the previous case.
        center->setBondMarketInfo("019547", c.bondMarket);
        const auto t = boost::make_shared<CBondTendersParam>();
        t->m_accountInfo = testAccount(2, "T");
        t->m_strInstrumentID = "019547";
        t->m_strInstrumentName = "19国债";
        t->m_nTenderMarket = c.tenderMarket;
        t->m_dPrice = 99.5;
        t->m_nVolume = 3000;
        const CommandPtr command = newCommand(TRADER_TYPE_BOND_TENDER);
        putRecord(command->m_params, "btdparam", t);
        const CommandPtr before = copyOf(command);
        const CommandPtr result = DataHelper::createFakeCmdForBondTender(command);
        EXPECT_TRUE(before->isEqual(*command));
        ASSERT_EQ(1u, result->m_vecOrderParams.size());
        const CCodeOrderParam& leg = result->m_vecOrderParams[0];
        EXPECT_EQ("T", leg.m_accountInfo->m_strAccountID);
        EXPECT_EQ(c.exchange, leg.m_instrument.m_strExchangeID) << c.bondMarket;
        EXPECT_EQ(c.tenderText, leg.m_strTenderMarket) << c.tenderMarket;
        EXPECT_EQ("019547", leg.m_instrument.m_strInstrumentID);
        EXPECT_EQ("19国债", leg.m_instrument.m_strInstrumentName);
        // The operation type is a constant of the builder; the parameter sets none.
        EXPECT_EQ(1097, leg.m_nOperationType);
        EXPECT_EQ(99.5, leg.m_dPrice);
        EXPECT_EQ(3000, leg.m_nVolume);
        EXPECT_EQ(49, leg.m_nParamKey);
    }
    // The record is valid but the trader type is not, so the result has no legs. With the right
    // type and no record it is null.
    const CommandPtr otherKind = newCommand(TRADER_TYPE_OFFLINE_IPO);
    putRecord(otherKind->m_params, "btdparam", boost::make_shared<CBondTendersParam>());
    EXPECT_TRUE(DataHelper::createFakeCmdForBondTender(otherKind)->m_vecOrderParams.empty());
    EXPECT_FALSE(DataHelper::createFakeCmdForBondTender(newCommand(TRADER_TYPE_BOND_TENDER)));
    EXPECT_FALSE(DataHelper::createFakeCmdForBondTender(CommandPtr()));
}

// The operation code picks one of two price and volume pairs, and the exchange comes from a
// separate lookup by subscription code.
TEST_F(FakeBondAndIpoCommandTest, OfflineIpoPriceVolumeAndExchange)
{
    const auto center = test::CTraderCenterScope::instCenter();
    // Operations 1114 and 1116 take the first pair, 10.5 and 100; 1115 and 1117 take the second,
    // 20.5 and 200. Operation 1113 takes neither and keeps 0, yet its exchange is still filled in.
    // Market 0 is SH and 1 is SZ, unlike the bond numbering, and other values give an empty
    // exchange.
    const struct {
        int operation;
        int market;
        double price;
        int64_t volume;
        const char* exchange;
    } cases[] = {
        {1114, 0, 10.5, 100, "SH"}, {1116, 1, 10.5, 100, "SZ"}, {1115, 2, 20.5, 200, ""},
        {1117, -1, 20.5, 200, ""},  {1113, 0, 0.0, 0, "SH"},
    };
    for (const auto& c : cases) {
        center->setSubscribeMarketInfo("732001", c.market);
        const auto o = boost::make_shared<COfflineIPOParam>();
        o->m_accountInfo = testAccount(2, "I");
        o->m_nOperationType = c.operation;
        o->m_strInstrumentID = "732001";
        o->m_strInstrumentName = "N";
        o->m_dFirstPrice = 10.5;
        o->m_nFirstVolume = 100;
        o->m_dSecondPrice = 20.5;
        o->m_nSecondVolume = 200;
        // The value exceeds the 32-bit range, so a narrowing anywhere between parameter, document
        // and leg would change it.
        o->m_nBusinessValue = 5000000000LL;
        const CommandPtr command = newCommand(TRADER_TYPE_OFFLINE_IPO);
        putRecord(command->m_params, "offIpoParam", o);
        const CommandPtr before = copyOf(command);
        const CommandPtr result = DataHelper::createFakeCmdForOffIpo(command);
        EXPECT_TRUE(before->isEqual(*command));
        ASSERT_EQ(1u, result->m_vecOrderParams.size());
        const CCodeOrderParam& leg = result->m_vecOrderParams[0];
        EXPECT_EQ("I", leg.m_accountInfo->m_strAccountID);
        EXPECT_EQ(c.operation, leg.m_nOperationType);
        EXPECT_EQ("732001", leg.m_instrument.m_strInstrumentID);
        EXPECT_EQ("N", leg.m_instrument.m_strInstrumentName);
        EXPECT_TRUE(leg.m_instrument.m_strProductID.empty());
        EXPECT_EQ(c.exchange, leg.m_instrument.m_strExchangeID) << c.operation;
        EXPECT_EQ(c.price, leg.m_dPrice) << c.operation;
        EXPECT_EQ(c.volume, leg.m_nVolume) << c.operation;
        EXPECT_EQ(11, leg.m_nPriceType);
        EXPECT_EQ(5000000000LL, leg.m_nBizVolume);
        EXPECT_EQ(0, leg.m_nOrderType);
        EXPECT_EQ(49, leg.m_nParamKey);
    }
    const CommandPtr otherKind = newCommand(TRADER_TYPE_BOND_TENDER);
    putRecord(otherKind->m_params, "offIpoParam", boost::make_shared<COfflineIPOParam>());
    EXPECT_TRUE(DataHelper::createFakeCmdForOffIpo(otherKind)->m_vecOrderParams.empty());
    EXPECT_FALSE(DataHelper::createFakeCmdForOffIpo(newCommand(TRADER_TYPE_OFFLINE_IPO)));
    EXPECT_FALSE(DataHelper::createFakeCmdForOffIpo(CommandPtr()));
}

// Builds a leg whose extra parameter is stored under its type number written as text, for example
// 64 under the key "64", with the same number in the flags. Flag and key must agree for the record
// to be found. Without a parameter both stay untouched. The code OLD and volume 7 show later
// whether the builder overwrote the leg.
CCodeOrderParam combinationLeg(int operation, const boost::shared_ptr<IData>& param, int extraType)
{
    CCodeOrderParam leg = makeLeg(testAccount(6, "SO"), "SHO", "OLD", 7);
    leg.m_nOperationType = operation;
    if (param) {
        leg.m_nExtraParamFlags = extraType;
        putRecord(leg.m_extraParams, std::to_string(extraType), param);
    }
    return leg;
}

// The exchange SZO differs from the leg's own SHO, and the volumes 3 and 5 differ from its 7, so a
// checked value reveals its source.
boost::shared_ptr<COptionCombStrategyParam> strategy(const std::string& first, const std::string& second)
{
    const auto s = boost::make_shared<COptionCombStrategyParam>();
    s->m_strExchangeID = "SZO";
    s->m_strFirstCode = first;
    s->m_strSecondCode = second;
    s->m_nFirstVolume = 3;
    s->m_nSecondVolume = 5;
    return s;
}

// An exercise names two contracts but sits on one leg: that leg takes the first code, and a leg
// for the second is appended to a new command.
TEST_F(FakeStockOptionCommandTest, ExerciseLegGivesANewCommandWithBothCodes)
{
    const auto e = boost::make_shared<COptionCombExerciseParam>();
    e->m_strExchangeID = "SHO";
    e->m_strFirstCode = "10000001";
    e->m_strSecondCode = "10000002";
    const CommandPtr command = newCommand(TRADER_TYPE_STOCK_OPTION);
    command->m_vecOrderParams.push_back(combinationLeg(1089, e, 32));
    command->m_vecOrderParams.push_back(combinationLeg(1089, boost::shared_ptr<IData>(), 32));
    const CommandPtr result = DataHelper::createFakeCmdForStockOption(command);
    ASSERT_TRUE(result);
    ASSERT_NE(command.get(), result.get());
    // The given command's leg now carries the first code.
    EXPECT_EQ("10000001", command->m_vecOrderParams[0].m_instrument.m_strInstrumentID);
    // The leg without an exercise parameter keeps its code although it has the same operation
    // type, so the operation alone does not trigger the change.
    EXPECT_EQ("OLD", command->m_vecOrderParams[1].m_instrument.m_strInstrumentID);
    ASSERT_EQ(2u, command->m_vecOrderParams.size());
    // The given command keeps its 2 legs; the extra one exists in the result alone and comes after
    // the existing legs, not directly behind the leg it belongs to.
    ASSERT_EQ(3u, result->m_vecOrderParams.size());
    EXPECT_EQ("10000001", result->m_vecOrderParams[0].m_instrument.m_strInstrumentID);
    EXPECT_EQ("OLD", result->m_vecOrderParams[1].m_instrument.m_strInstrumentID);
    EXPECT_EQ("SHO", result->m_vecOrderParams[2].m_instrument.m_strExchangeID);
    EXPECT_EQ("10000002", result->m_vecOrderParams[2].m_instrument.m_strInstrumentID);
    // The exercise parameter sets no volume, so the extra leg takes over the 7 of the leg it was
    // derived from.
    EXPECT_EQ(7, result->m_vecOrderParams[2].m_nVolume);
}

// The two codes are handled separately: the first rewrites the given leg, and the second decides
// whether there is an extra leg and thus a new command.
TEST_F(FakeStockOptionCommandTest, StrategyLegsByOperationAndCodes)
{
    // Operation 1090 takes the strategy's volumes, 3 for the first code and 5 for the second,
    // while 1091 leaves both legs at the original 7. An empty first code leaves OLD and 7 alone
    // but does not stop the extra leg. Under 1089 the strategy is ignored.
    const struct {
        const char* label;
        int operation;
        const char* first;
        const char* second;
        const char* legCode;
        int64_t legVolume;
        const char* extraCode;  // nullptr: no extra leg
        int64_t extraVolume;
    } cases[] = {
        {"build with two codes", 1090, "A1", "A2", "A1", 3, "A2", 5},
        {"release with two codes", 1091, "A1", "A2", "A1", 7, "A2", 7},
        {"build with the second code only", 1090, "", "A2", "OLD", 7, "A2", 5},
        {"build with the first code only", 1090, "A1", "", "A1", 3, nullptr, 0},
        {"build without codes", 1090, "", "", "OLD", 7, nullptr, 0},
        {"strategy on another operation", 1089, "A1", "A2", "OLD", 7, nullptr, 0},
    };
    for (const auto& c : cases) {
        const CommandPtr command = newCommand(TRADER_TYPE_STOCK_OPTION);
        command->m_vecOrderParams.push_back(combinationLeg(c.operation, strategy(c.first, c.second), 64));
        const CommandPtr result = DataHelper::createFakeCmdForStockOption(command);
        ASSERT_TRUE(result) << c.label;
        // These checks read the given command, not the result, because the rewriting happens in
        // place even when the same object is returned.
        EXPECT_EQ(c.legCode, command->m_vecOrderParams[0].m_instrument.m_strInstrumentID) << c.label;
        EXPECT_EQ(c.legVolume, command->m_vecOrderParams[0].m_nVolume) << c.label;
        if (c.extraCode == nullptr) {
            EXPECT_EQ(command.get(), result.get()) << c.label;
            // Skips the checks below, which would otherwise compare a string with a null pointer
            // and read a second leg that does not exist.
            continue;
        }
        ASSERT_NE(command.get(), result.get()) << c.label;
        ASSERT_EQ(2u, result->m_vecOrderParams.size()) << c.label;
        const CCodeOrderParam& extra = result->m_vecOrderParams[1];
        // The extra leg takes its exchange from the strategy, so it can differ from the exchange
        // of the leg it was derived from.
        EXPECT_EQ("SZO", extra.m_instrument.m_strExchangeID) << c.label;
        EXPECT_EQ(c.extraCode, extra.m_instrument.m_strInstrumentID) << c.label;
        EXPECT_EQ(c.extraVolume, extra.m_nVolume) << c.label;
    }
    const CommandPtr plain = newCommand(TRADER_TYPE_STOCK_OPTION);
    plain->m_vecOrderParams.push_back(makeLeg(testAccount(6, "SO"), "SHO", "X", 1));
    // Without a combination parameter nothing is derived and the same object comes back, so a
    // caller that changes the result changes its own command.
    EXPECT_EQ(plain.get(), DataHelper::createFakeCmdForStockOption(plain).get());
    EXPECT_FALSE(DataHelper::createFakeCmdForStockOption(CommandPtr()));
}

}  // namespace
}  // namespace qnservice
