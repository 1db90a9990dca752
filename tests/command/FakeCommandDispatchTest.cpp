// Derived commands: the dispatch by command kind, commands by amount, futures hedges, ETF hedges and basket
// hedges.
#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "FakeCommandTestSupport.h"
#include "record/AccountKeys.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

using test::addInstrument;
using test::CLogCapture;
using test::CommandPtr;
using test::makeLeg;
using test::newCommand;
using test::pushQuote;
using test::putRecord;
using test::putValue;
using test::testAccount;
// The five names alias one fixture class, so every suite here gets the same set-up and tear-down.
// The separate names group the results and let one kind of derivation be run by a test filter.
typedef test::FakeCommandTest FakeCommandDispatchTest;
typedef test::FakeCommandTest FakeMoneyCommandTest;
typedef test::FakeCommandTest FakeFutureHedgeTest;
typedef test::FakeCommandTest FakeEtfHedgeTest;
typedef test::FakeCommandTest FakeBasketHedgeTest;

// The amount goes in where other legs carry their volume. What sets this leg apart from a plain
// makeLeg is trade_target with the text "4" in the extra parameters, and the two by-amount cases
// of the dispatch test depend on that mark.
CCodeOrderParam moneyLeg(int64_t amount, const std::string& market = "SH", const std::string& code = "600000")
{
    CCodeOrderParam leg = makeLeg(testAccount(2, "S1"), market, code, amount);
    leg.m_extraParams = BSON("trade_target" << "4");
    return leg;
}

// Volumes 2, 3 and 4 differ per leg, so an assertion on the volume also shows which leg of the set
// was read. The third leg is filled in even when third is false, which leaves the flag alone to
// decide whether it appears. Its code is one that no test registers as an instrument.
CFutureHedgeParam hedgeSet(const std::string& accountKey, int key, bool third)
{
    CFutureHedgeParam set;
    set.m_nParamKey = key;
    set.m_strAccountKey1 = accountKey;
    set.m_strInstrumentKey1 = "IF2401";
    set.m_nPriceType1 = 5;
    set.m_nOperationType1 = 0;
    set.m_nVolume1 = 2;
    set.m_strAccountKey2 = accountKey;
    set.m_strInstrumentKey2 = "IF2402";
    set.m_nPriceType2 = 6;
    set.m_nOperationType2 = 1;
    set.m_nVolume2 = 3;
    set.m_bThirdLeg = third;
    set.m_strAccountKey3 = accountKey;
    set.m_strInstrumentKey3 = "UNKNOWN9";
    set.m_nPriceType3 = 4;
    set.m_nOperationType3 = 2;
    set.m_nVolume3 = 4;
    return set;
}

// Both sets are stored whatever reverse says, so a test with reverse false also shows that a
// filled second set is ignored. Param keys 7 and 8 tell the sets apart in the result.
CommandPtr futureHedgeCommand(bool reverse, bool thirdFirst, bool thirdSecond)
{
    const CommandPtr command = newCommand(TRADER_TYPE_FUTURE_HEDGE, 2);
    CFutureHedgeParamPair pair;
    pair.m_bReverse = reverse;
    const std::string key = genAccountKey(testAccount(1, "F1"));
    pair.m_firstParam = hedgeSet(key, 7, thirdFirst);
    pair.m_secondParam = hedgeSet(key, 8, thirdSecond);
    // The hedge-leg flag is set on the first set alone, so the tests can see that it is applied
    // per set. It must come before toBson, which writes the pair as it stands at that moment.
    pair.m_firstParam.m_bHedgeLegFlag = true;
    command->m_hedgeParams = pair.toBson();
    return command;
}

// The three lists differ in length or codes, so the codes of a result identify the list it came
// from. The first and second both start with 510050, and just the extra 510051 separates them.
boost::shared_ptr<CEtfHedgeParam> etfParam(int status, int kind)
{
    const auto param = boost::make_shared<CEtfHedgeParam>();
    param->m_nStatus = status;
    param->m_nHedgeKind = kind;
    param->m_vecFirstParams = {makeLeg(testAccount(2, "E"), "SH", "510050", 1)};
    param->m_vecSecondParams = {makeLeg(testAccount(2, "E"), "SH", "510050", 2),
                                makeLeg(testAccount(2, "E"), "SH", "510051", 2)};
    param->m_vecThirdParams = {makeLeg(testAccount(2, "E"), "SH", "600000", 3)};
    return param;
}

// The command's own four legs use codes that appear in none of the parameter's lists. A result
// holding 600001 to 600004 therefore comes from the command itself and not from the stored
// parameter.
CommandPtr etfCommand(int status, int kind)
{
    const CommandPtr command = newCommand(TRADER_TYPE_ETF_HEDGE, kind);
    command->m_vecOrderParams = {makeLeg(testAccount(2, "E"), "SH", "600001", 9),
                                 makeLeg(testAccount(2, "E"), "SH", "600002", 9),
                                 makeLeg(testAccount(2, "E"), "SH", "600003", 9),
                                 makeLeg(testAccount(2, "E"), "SH", "600004", 9)};
    putRecord(command->m_hedgeParams, "etfHedgeParam", etfParam(status, kind));
    return command;
}

// The fields that are copied to the hedge leg mostly hold values different from each other, such
// as 11, 17, 21 and 26, so a mix-up of two fields fails an assertion. The volume stays 0 for hedge
// type 2 unless the test sets a fixed number.
CBasketHedgeParam basketParam(int hedgeType)
{
    CBasketHedgeParam param;
    param.m_bEnabled = true;
    param.m_nHedgeType = hedgeType;
    param.m_accountInfo = testAccount(1, "F9");
    // Quotes for the hedge contract are pushed under this same platform number in the volume test.
    // With another number the price lookup by the hedge account would not meet the quote, and the
    // cases sized by price would change.
    param.m_accountInfo->m_nPlatformId = 20001;
    param.m_instrument.m_strExchangeID = "CFFEX";
    param.m_instrument.m_strInstrumentID = "IF2401";
    param.m_nParamKey = 5;
    param.m_nOperationType = 1;
    param.m_nOrderType = 3;
    param.m_nPriceType = 5;
    param.m_dSuperPrice = 0.4;
    param.m_nValidStart = 100;
    param.m_nValidEnd = 200;
    param.m_bHedgeLegFlag = true;
    param.m_dHedgeRatio = 1.0;
    param.m_nPacingCount = 11;
    param.m_nMaxSingleOrderVolume = 17;
    param.m_nOptionValueD = 21;
    param.m_nOptionValueJ = 26;
    return param;
}

// A basket of the given value in one stock leg at a specified price.
CommandPtr basketCommand(const CBasketHedgeParam& param, double value)
{
    const CommandPtr command = newCommand(TRADER_TYPE_BASKET);
    // This number is expected to turn up as m_nBizVolume of the derived hedge leg.
    command->m_nBusinessNo = 31;
    // The volume is fixed at 1000 and the price is worked out from the wanted total. A value of
    // 1000000 gives 1000 x 1000.0, so the tests can state the basket value directly.
    CCodeOrderParam leg = makeLeg(testAccount(2, "S1"), "SH", "600000", 1000, value / 1000.0);
    // These five fields test what a hedge leg takes over from the first leg. A leg sized by the
    // hedge type takes the text, the hedge flag and the trigger type, while an explicitly listed
    // leg also takes the minimum volume and the security account.
    leg.m_strStrategyText = "first text";
    leg.m_nHedgeFlag = '3';
    leg.m_nTriggerType = 4;
    leg.m_iMinVolume = 300;
    leg.m_nSecuAccount = 123456789012LL;
    command->m_vecOrderParams.push_back(leg);
    // The parameter is written out here, so a later change to param does not reach the command. A
    // test that alters it afterwards has to assign m_hedgeParams again.
    command->m_hedgeParams = param.toBson();
    return command;
}

// Each row builds a command and names the function that should handle it. The test runs the
// dispatcher and the named function on the same command and compares the two results. A row
// without a creator expects the very same command object back.
TEST_F(FakeCommandDispatchTest, FirstMatchingRuleChoosesTheDerivation)
{
    addInstrument("SH", "600000", 1, 9.99);
    typedef std::function<CommandPtr(const CommandPtr&)> Creator;
    const Creator given;  // the given command is the result
    const struct {
        const char* label;
        std::function<CommandPtr()> make;
        Creator creator;
        // The count is a check independent of the creator. Without it, a dispatcher and a creator
        // that both returned an empty leg list would still compare equal.
        std::size_t legs;
    } cases[] = {
        {"by amount beats the futures hedge",
         [] {
             // The trader type alone would lead to the futures hedge, so this row proves that the
             // by-amount rule is tested earlier. The same holds for the OTC row below.
             CommandPtr c = newCommand(TRADER_TYPE_FUTURE_HEDGE, 2);
             c->m_vecOrderParams.push_back(moneyLeg(100000));
             return c;
         },
         &DataHelper::createFakeCmdForMoney, 1},
        {"by amount beats OTC",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_OTC);
             c->m_vecOrderParams.push_back(moneyLeg(100000));
             return c;
         },
         &DataHelper::createFakeCmdForMoney, 1},
        {"futures hedge type 3", [] {
             CommandPtr c = futureHedgeCommand(false, false, false);
             // Hedge types 3 and 6 both lead to the futures derivation. The leg counts 2 and 4 in
             // these rows come from the reverse flag, not from the hedge type.
             c->m_nHedgeType = 3;
             return c;
         },
         &DataHelper::createFakeCmdForFtHedge, 2},
        {"futures hedge type 6", [] {
             CommandPtr c = futureHedgeCommand(true, false, false);
             c->m_nHedgeType = 6;
             return c;
         },
         &DataHelper::createFakeCmdForFtHedge, 4},
        {"trader type 2 with hedge type 4", [] {
             CommandPtr c = futureHedgeCommand(false, false, false);
             // The command still carries a complete pair of hedge sets, yet it comes back as
             // given. The hedge type decides here, and the presence of the parameter is not
             // enough.
             c->m_nHedgeType = 4;
             return c;
         },
         given, 0},
        {"ETF hedge type 5", [] { return etfCommand(4, 5); }, &DataHelper::createFakeCmdForEtfHedge, 4},
        {"ETF trader type with hedge type 3", [] { return etfCommand(4, 3); }, given, 4},
        {"inter-bank",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_INTER_BANK);
             auto p = boost::make_shared<CIBankCodeOrderParam>();
             p->m_nOperationType = 1015;
             // The inter-bank parameter has its own member on the command, unlike the transfer,
             // OTC, tender and IPO parameters, which are stored under a key in m_params.
             c->m_ibankParam = p;
             return c;
         },
         &DataHelper::createFakeCmdForIBankHedge, 1},
        {"bond transfer of custody",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY);
             auto t = boost::make_shared<CTransferOfCustodyParam>();
             // The business type picks the rule within one trader type: 1081 goes to the bond
             // transfer, 1082 to the OTC derivation, and 1083 matches neither, so the command is
             // returned unchanged.
             t->m_nBusinessType = 1081;
             putRecord(c->m_params, "tocparam", t);
             return c;
         },
         &DataHelper::createFakeCmdForBondToc, 2},
        {"OTC transfer of custody",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY);
             auto t = boost::make_shared<CTransferOfCustodyParam>();
             t->m_nBusinessType = 1082;
             putRecord(c->m_params, "tocparam", t);
             return c;
         },
         &DataHelper::createFakeOTCHedge, 2},
        {"transfer of custody of another business", [] {
             CommandPtr c = newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY);
             auto t = boost::make_shared<CTransferOfCustodyParam>();
             t->m_nBusinessType = 1083;
             putRecord(c->m_params, "tocparam", t);
             return c;
         },
         given, 0},
        {"OTC order",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_OTC);
             auto p = boost::make_shared<COTCOrderParam>();
             p->m_nBusinessType = 203;
             // The OTC rule is chosen by the trader type even when this entry is absent. The row
             // after this one expects the OTC derivation to run and to give a command without
             // legs.
             putRecord(c->m_params, "otcParam", p);
             return c;
         },
         &DataHelper::createFakeOTCHedge, 2},
        {"OTC order without its parameter", [] { return newCommand(TRADER_TYPE_OTC); },
         &DataHelper::createFakeOTCHedge, 0},
        {"rate transfer",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_RATE_TRANSFER);
             // A default-constructed parameter is enough to get one leg. When the entry is missing
             // the given command is returned instead, which differs from the OTC rule, where the
             // derivation still runs.
             putRecord(c->m_params, "rtfparam", boost::make_shared<CRateTransferParam>());
             return c;
         },
         &DataHelper::createFakeCmdForRateTransfer, 1},
        {"rate transfer without its parameter", [] { return newCommand(TRADER_TYPE_RATE_TRANSFER); }, given, 0},
        {"bond tender",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_BOND_TENDER);
             putRecord(c->m_params, "btdparam", boost::make_shared<CBondTendersParam>());
             return c;
         },
         &DataHelper::createFakeCmdForBondTender, 1},
        {"offline IPO",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_OFFLINE_IPO);
             putRecord(c->m_params, "offIpoParam", boost::make_shared<COfflineIPOParam>());
             return c;
         },
         &DataHelper::createFakeCmdForOffIpo, 1},
        {"stock option",
         [] {
             CommandPtr c = newCommand(TRADER_TYPE_STOCK_OPTION);
             CCodeOrderParam leg = makeLeg(testAccount(6, "O"), "", "", 1);
             leg.m_nOperationType = 1089;
             // The flag value and the key of the extra parameter belong together: 32 on the leg
             // and "32" as the key that holds the exercise data. The two option codes in that data
             // turn the single leg into two.
             leg.m_nExtraParamFlags = 32;
             auto e = boost::make_shared<COptionCombExerciseParam>();
             e->m_strExchangeID = "SHO";
             e->m_strFirstCode = "10000001";
             e->m_strSecondCode = "10000002";
             putRecord(leg.m_extraParams, "32", e);
             c->m_vecOrderParams.push_back(leg);
             return c;
         },
         &DataHelper::createFakeCmdForStockOption, 2},
        {"basket hedge", [] { return basketCommand(basketParam(2), 1000000.0); },
         &DataHelper::createFakeCmdForHedge, 2},
        {"no rule", [] { return newCommand(8); }, given, 0},
    };
    for (const auto& c : cases) {
        const CommandPtr command = c.make();
        // The command is used again below for the expected result, so the comparison relies on
        // this call leaving it as it was.
        const CommandPtr result = DataHelper::createFakeCmd(command);
        ASSERT_TRUE(result) << c.label;
        EXPECT_EQ(c.legs, result->m_vecOrderParams.size()) << c.label;
        if (!c.creator) {
            // The pointers are compared because an equal copy would not satisfy the rule. The loop
            // must go on to the next row here, since calling an empty std::function throws.
            EXPECT_EQ(command.get(), result.get()) << c.label;
            continue;
        }
        const CommandPtr expected = c.creator(command);
        ASSERT_TRUE(expected) << c.label;
        // The creator runs a second time and yields its own result, so the two commands are
        // compared by content.
        EXPECT_TRUE(expected->isEqual(*result)) << c.label;
    }
    EXPECT_FALSE(DataHelper::createFakeCmd(CommandPtr()));
}

// The volume is the amount divided by the limit-down price, with the fraction cut off: 100000 /
// 9.99 is 10010.01 and gives 10010. The instrument's price comes first and the quote's is the
// fallback. If neither is usable, or the quotient does not fit, the amount itself stays as the
// volume.
TEST_F(FakeMoneyCommandTest, AmountsBecomeVolumesAtTheLimitDownPrice)
{
    addInstrument("SH", "600000", 1, 9.99);
    addInstrument("SH", "600001", 1, 0.0);      // no limit-down price: the quote's
    addInstrument("SH", "600002", 1, DBL_MAX);  // unset, and no quote either
    // 9000000000000000000 / 0.0001 is 9e22, far above the largest signed 64-bit value of about
    // 9.22e18. The expected volume is therefore the unchanged amount and not a wrapped or clipped
    // number.
    addInstrument("SH", "600003", 1, 1e-4);     // usable, but the volume has no 64-bit value
    addInstrument("SH", "600004", 1, -5.0);
    pushQuote(11, "SH", "600001", 10.0, 20.0);
    // Neither the negative instrument price nor the zero from the quote is usable. The last price
    // of 10.0 is no substitute, as it would give 10000 where 100000 is expected.
    pushQuote(11, "SH", "600004", 10.0, 0.0);
    // The quote alone is enough for a conversion: 100001 / 8.0 is 12500.125, which becomes 12500.
    pushQuote(11, "SZ", "000001", 10.0, 8.0);  // no instrument at all
    const struct {
        const char* code;
        const char* market;
        int64_t amount;
        int64_t volume;
    } cases[] = {
        {"600000", "SH", 100000, 10010},
        {"600001", "SH", 100000, 5000},
        {"600002", "SH", 100000, 100000},
        {"600003", "SH", 9000000000000000000LL, 9000000000000000000LL},
        {"600004", "SH", 100000, 100000},
        {"000001", "SZ", 100001, 12500},
        {"NOPE", "SZ", 777, 777},
    };
    const CommandPtr command = newCommand(TRADER_TYPE_BASKET);
    for (const auto& c : cases) {
        command->m_vecOrderParams.push_back(moneyLeg(c.amount, c.market, c.code));
    }
    // The copy is taken before the derivation and compared afterwards, which proves that the
    // caller's command is not modified. The volumes must be changed on a separate object.
    const CommandPtr before = boost::dynamic_pointer_cast<COrderCommand>(command->copy());
    const CommandPtr result = DataHelper::createFakeCmdForMoney(command);
    ASSERT_TRUE(result);
    ASSERT_NE(command.get(), result.get());
    ASSERT_EQ(std::size(cases), result->m_vecOrderParams.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].volume, result->m_vecOrderParams[i].m_nVolume) << cases[i].code;
    }
    EXPECT_TRUE(before->isEqual(*command));
    EXPECT_FALSE(DataHelper::createFakeCmdForMoney(CommandPtr()));
}

// A set gives two legs, plus a third if its flag is on, and the second set counts only when the
// pair is reversed. So {false, false, true} gives 2 despite the flag of the second set, and {true,
// true, true} gives 3 + 3 = 6.
TEST_F(FakeFutureHedgeTest, LegsOfThePairBySetAndThirdLegFlag)
{
    addInstrument("CFFEX", "IF2401", 300);
    addInstrument("CFFEX", "IF2402", 300);
    const struct {
        bool reverse;
        bool thirdFirst;
        bool thirdSecond;
        std::size_t legs;
    } cases[] = {
        {false, false, true, 2}, {false, true, true, 3}, {true, false, false, 4}, {true, true, true, 6},
    };
    for (const auto& c : cases) {
        const CommandPtr command = futureHedgeCommand(c.reverse, c.thirdFirst, c.thirdSecond);
        // This extra leg must not appear in the result. The derived list replaces the command's
        // own legs, so the counts above would each be one too high if it were kept.
        command->m_vecOrderParams.push_back(makeLeg(testAccount(1, "X"), "CFFEX", "IF2401", 99));
        const CommandPtr before = boost::dynamic_pointer_cast<COrderCommand>(command->copy());
        const CommandPtr result = DataHelper::createFakeCmdForFtHedge(command);
        ASSERT_TRUE(result);
        EXPECT_EQ(c.legs, result->m_vecOrderParams.size());
        EXPECT_TRUE(before->isEqual(*command));
    }

    // The first set brings three legs and the second two. Indexes 0 to 2 therefore belong to key
    // 7, and 3 and 4 to key 8.
    const CommandPtr result = DataHelper::createFakeCmdForFtHedge(futureHedgeCommand(true, true, false));
    ASSERT_EQ(5u, result->m_vecOrderParams.size());
    const CCodeOrderParam& first = result->m_vecOrderParams[0];
    ASSERT_TRUE(first.m_accountInfo);
    EXPECT_EQ(genAccountKey(testAccount(1, "F1")), genAccountKey(first.m_accountInfo));
    EXPECT_EQ(7, first.m_nParamKey);
    EXPECT_EQ(0, first.m_nOperationType);
    EXPECT_EQ(5, first.m_nPriceType);
    // The order type, the order subtype and the price are not assigned in hedgeSet, so these three
    // assertions pin what the derivation gives a leg whose set says nothing about them.
    EXPECT_EQ(1, first.m_nOrderType);
    EXPECT_EQ(0, first.m_nOrderSubType);
    EXPECT_EQ(0.0, first.m_dPrice);
    EXPECT_EQ(2, first.m_nVolume);
    EXPECT_EQ(0x1000, first.m_nFlags & 0x1000);
    // The set holds just the code "IF2401". The exchange, the name and the product come from the
    // registered instrument, which is why it has to be added before the derivation runs.
    EXPECT_EQ("CFFEX", first.m_instrument.m_strExchangeID);
    EXPECT_EQ("IF2401", first.m_instrument.m_strInstrumentID);
    EXPECT_EQ("IF2401 name", first.m_instrument.m_strInstrumentName);
    EXPECT_EQ("IF", first.m_instrument.m_strProductID);
    EXPECT_EQ(3, result->m_vecOrderParams[1].m_nVolume);
    EXPECT_EQ("IF2402", result->m_vecOrderParams[1].m_instrument.m_strInstrumentID);
    // The third leg names a code the centre does not know: no instrument.
    const CCodeOrderParam& third = result->m_vecOrderParams[2];
    // An unknown code does not drop the leg. It keeps its place and its volume with an empty
    // instrument, so the positions of the legs after it do not shift.
    EXPECT_EQ(4, third.m_nVolume);
    EXPECT_TRUE(third.m_instrument.m_strExchangeID.empty());
    EXPECT_TRUE(third.m_instrument.m_strInstrumentID.empty());
    // The second set has its own key and no hedge-leg flag.
    EXPECT_EQ(8, result->m_vecOrderParams[3].m_nParamKey);
    EXPECT_EQ(0, result->m_vecOrderParams[3].m_nFlags & 0x1000);

    // Appends to what the list holds.
    std::vector<CCodeOrderParam> legs(1);
    // The list starts with one default leg and ends with three, so the legs of this set are at
    // indexes 1 and 2. An empty account key does not stop the legs from being added.
    DataHelper::parseFtHedgeParam(hedgeSet("", 1, false), legs);
    ASSERT_EQ(3u, legs.size());
    EXPECT_EQ("IF2402", legs[2].m_instrument.m_strInstrumentID);
    EXPECT_FALSE(DataHelper::createFakeCmdForFtHedge(CommandPtr()));
}

// The statuses work in pairs: 0 and 1 take the third list, 2 and 3 the first, 4 and 5 the second.
// Any other tested status gives an empty leg list in a new command, not the given command. The
// hedge kind decides which stored list is replaced by the command's own legs.
TEST_F(FakeEtfHedgeTest, StatusChoosesTheLegList)
{
    const struct {
        int status;
        int kind;
        std::vector<std::string> codes;
    } cases[] = {
        {0, 4, {"600001", "600002", "600003", "600004"}},  // kind 4: the command's legs as third list
        {1, 5, {"600000"}},
        {2, 5, {"510050"}},
        {3, 4, {"510050"}},
        {4, 5, {"600001", "600002", "600003", "600004"}},  // kind 5: the command's legs as second list
        {5, 4, {"510050", "510051"}},
        {6, 5, {}},
        {-1, 4, {}},
    };
    for (const auto& c : cases) {
        const CommandPtr command = etfCommand(c.status, c.kind);
        const CommandPtr before = boost::dynamic_pointer_cast<COrderCommand>(command->copy());
        const CommandPtr result = DataHelper::createFakeCmdForEtfHedge(command);
        ASSERT_TRUE(result);
        ASSERT_NE(command.get(), result.get());
        std::vector<std::string> codes;
        for (const CCodeOrderParam& leg : result->m_vecOrderParams) {
            codes.push_back(leg.m_instrument.m_strInstrumentID);
        }
        EXPECT_EQ(c.codes, codes) << "status " << c.status;
        EXPECT_TRUE(before->isEqual(*command));
    }
    const CommandPtr none = newCommand(TRADER_TYPE_ETF_HEDGE, 4);
    // Without a usable parameter document the same object comes back. A missing entry and an entry
    // that is a plain number are treated alike.
    EXPECT_EQ(none.get(), DataHelper::createFakeCmdForEtfHedge(none).get());
    const CommandPtr notDocument = newCommand(TRADER_TYPE_ETF_HEDGE, 4);
    notDocument->m_hedgeParams = BSON("etfHedgeParam" << 5);
    EXPECT_EQ(notDocument.get(), DataHelper::createFakeCmdForEtfHedge(notDocument).get());
    EXPECT_FALSE(DataHelper::createFakeCmdForEtfHedge(CommandPtr()));
}

// A switched-off parameter, hedge type -1 and a missing hedge account each mean that there is no
// hedge leg, and so no new command. This differs from an unhandled type such as 3, which still
// adds a leg with volume 0.
TEST_F(FakeBasketHedgeTest, NoHedgeLegGivesTheCommand)
{
    CBasketHedgeParam disabled = basketParam(2);
    disabled.m_bEnabled = false;
    CBasketHedgeParam none = basketParam(-1);
    CBasketHedgeParam noAccount = basketParam(2);
    // The reset affects this parameter object alone, as each call of basketParam sets up its own
    // account pointer.
    noAccount.m_accountInfo.reset();
    for (const CBasketHedgeParam* param : {&disabled, &none, &noAccount}) {
        const CommandPtr command = basketCommand(*param, 1000.0);
        EXPECT_EQ(command.get(), DataHelper::createFakeCmdForHedge(command).get());
    }
    const CommandPtr empty = newCommand(TRADER_TYPE_BASKET);
    EXPECT_EQ(empty.get(), DataHelper::createFakeCmdForHedge(empty).get());
    EXPECT_FALSE(DataHelper::createFakeCmdForHedge(CommandPtr()));
}

// Type 0 divides value x ratio by price x multiple and cuts off the fraction: 2000000 / (4000 x
// 300) is 1.67 and gives 1. Type 1 divides the value by the amount per contract, 2000000 / 500000
// = 4. Type 2 takes the fixed number. Where the division has no usable input or result, the volume
// is 0.
TEST_F(FakeBasketHedgeTest, VolumeByHedgeTypeWithItsLogLines)
{
    addInstrument("CFFEX", "IF2401", 300);
    pushQuote(20001, "CFFEX", "IF2401", 4000.0);
    // The multiple of 0 would make the divisor zero. The quote is present so that the multiple is
    // the one thing missing in this case, which must log an error and leave the volume at 0.
    addInstrument("CFFEX", "IF2409", 0);
    pushQuote(20001, "CFFEX", "IF2409", 4000.0);
    addInstrument("CFFEX", "IF2412", 300);  // no quote and no price at all
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* label;
        int hedgeType;
        const char* code;
        double value;
        double amountPerContract;
        double ratio;
        int fixed;
        int64_t volume;
        int level;  // of the one log line; 0 none
        // This is matched as a part of the message. The error line prints the address of the
        // multiple, which differs between runs, so a few rows stop before it or check just the
        // value in brackets. For type 1 the line shows the amount per contract as hedge_ratio.
        std::string line;
    } cases[] = {
        {"by price: 0.83 contracts", 0, "IF2401", 1000000.0, 0.0, 1.0, 0, 0, log4cxx::Level::INFO_INT,
         "make fake hedge param : cmd_id = 77, hedge_type = 0, total_money = 1e+06, last_price = 4000, "
         "volume_multiple = 300, hedge_ratio = 1, num = 0."},
        {"by price: one contract", 0, "IF2401", 2000000.0, 0.0, 1.0, 0, 1, log4cxx::Level::INFO_INT,
         "make fake hedge param : cmd_id = 77, hedge_type = 0, total_money = 2e+06, last_price = 4000, "
         "volume_multiple = 300, hedge_ratio = 1, num = 1."},
        {"by price: a ratio beyond every volume", 0, "IF2401", 2000000.0, 0.0, DBL_MAX, 0, 0,
         log4cxx::Level::INFO_INT,
         "make fake hedge param : cmd_id = 77, hedge_type = 0, total_money = 2e+06, last_price = 4000, "
         "volume_multiple = 300, hedge_ratio = 1.79769e+308, num = 0."},
        {"by price: no volume multiple", 0, "IF2409", 2000000.0, 0.0, 1.0, 0, 0, log4cxx::Level::ERROR_INT,
         "(0)."},
        {"by price: no price", 0, "IF2412", 2000000.0, 0.0, 1.0, 0, 0, log4cxx::Level::ERROR_INT,
         "last_price = 0, hedge_ratio = 1, volume_multiple ptr = "},
        {"by price: no instrument", 0, "IF2499", 2000000.0, 0.0, 1.0, 0, 0, log4cxx::Level::ERROR_INT,
         "make fake hedge param error : cmd_id = 77, hedge_type = 0, total_money = 2e+06, last_price = 0, "
         "hedge_ratio = 1, volume_multiple ptr = 0 (0)."},
        {"by amount per contract", 1, "IF2401", 2000000.0, 500000.0, 1.0, 0, 4, log4cxx::Level::INFO_INT,
         "make fake hedge param : cmd_id = 77, hedge_type = 1, total_money = 2e+06, hedge_ratio = 500000, "
         "num = 4."},
        {"by an amount per contract of 0", 1, "IF2401", 2000000.0, 0.0, 1.0, 0, 0, log4cxx::Level::INFO_INT,
         "make fake hedge param : cmd_id = 77, hedge_type = 1, total_money = 2e+06, hedge_ratio = 0, num = 0."},
        {"by an infinite amount per contract", 1, "IF2401", 2000000.0, inf, 1.0, 0, 0, log4cxx::Level::INFO_INT,
         "hedge_ratio = inf, num = 0."},
        {"fixed number", 2, "IF2401", 2000000.0, 0.0, 1.0, 7, 7, log4cxx::Level::INFO_INT,
         "make fake hedge param : cmd_id = 77, hedge_type = 2, total_count = 7, num = 7."},
        {"other hedge type", 3, "IF2401", 2000000.0, 0.0, 1.0, 7, 0, 0, ""},
    };
    for (const auto& c : cases) {
        CBasketHedgeParam param = basketParam(c.hedgeType);
        param.m_instrument.m_strInstrumentID = c.code;
        param.m_dAmountPerContract = c.amountPerContract;
        param.m_dHedgeRatio = c.ratio;
        param.m_nFixedNumber = c.fixed;
        const CommandPtr command = basketCommand(param, c.value);
        const CommandPtr before = boost::dynamic_pointer_cast<COrderCommand>(command->copy());
        // The capture lives for one pass of the loop, so lines from an earlier case cannot be
        // counted in this one. It has to exist before the derivation is called.
        CLogCapture capture(g_QNStdLogger);
        const CommandPtr result = DataHelper::createFakeCmdForHedge(command);
        ASSERT_TRUE(result) << c.label;
        // The hedge leg is appended even when its volume is 0, including the cases that log an
        // error. Callers cannot take the presence of the leg as a sign that there is something to
        // hedge.
        ASSERT_EQ(2u, result->m_vecOrderParams.size()) << c.label;
        EXPECT_EQ(c.volume, result->m_vecOrderParams[1].m_nVolume) << c.label;
        EXPECT_TRUE(before->isEqual(*command)) << c.label;
        const std::vector<test::CLogEntry> entries = capture.entries();
        std::vector<test::CLogEntry> hedgeLines;
        for (const test::CLogEntry& entry : entries) {
            // Other messages may reach the same logger during the call, so the lines are filtered
            // before they are counted.
            if (entry.message.find("make fake hedge param") != std::string::npos) hedgeLines.push_back(entry);
        }
        if (c.level == 0) {
            EXPECT_TRUE(hedgeLines.empty()) << c.label;
            continue;
        }
        ASSERT_EQ(1u, hedgeLines.size()) << c.label;
        EXPECT_EQ(c.level, hedgeLines[0].level) << c.label;
        EXPECT_NE(std::string::npos, hedgeLines[0].message.find(c.line)) << c.label << ": " << hedgeLines[0].message;
    }
}

TEST_F(FakeBasketHedgeTest, HedgeLegTakesTheParameterAndTheFirstLeg)
{
    addInstrument("CFFEX", "IF2401", 300);
    pushQuote(11, "SH", "600001", 10.0);
    CBasketHedgeParam param = basketParam(2);
    param.m_nFixedNumber = 3;
    const CommandPtr command = basketCommand(param, 1000.0);
    // A leg at the last price and one without an account (counts nothing).
    command->m_vecOrderParams.push_back(makeLeg(testAccount(2, "S1"), "SH", "600001", 100, 0.0, 5));
    // If this leg counted at the quoted price of 10, the total would be 3000 and the volume 300
    // instead of 200. It still stays in the list, which puts the hedge leg at index 3.
    command->m_vecOrderParams.push_back(makeLeg(boost::shared_ptr<CAccountInfo>(), "SH", "600001", 100));
    param.m_nHedgeType = 1;
    param.m_dAmountPerContract = 10.0;
    // basketCommand has already stored the parameter with hedge type 2, so the switch to type 1
    // takes effect only through this second write.
    command->m_hedgeParams = param.toBson();
    const CommandPtr result = DataHelper::createFakeCmdForHedge(command);
    ASSERT_EQ(4u, result->m_vecOrderParams.size());
    const CCodeOrderParam& leg = result->m_vecOrderParams[3];
    EXPECT_EQ(200, leg.m_nVolume);  // (1000 + 100 x 10) / 10
    EXPECT_EQ(genAccountKey(param.m_accountInfo), genAccountKey(leg.m_accountInfo));
    EXPECT_EQ(5, leg.m_nParamKey);
    EXPECT_EQ(1, leg.m_nOperationType);
    EXPECT_EQ(3, leg.m_nOrderType);
    EXPECT_EQ(0, leg.m_nOrderSubType);
    EXPECT_EQ(5, leg.m_nPriceType);
    EXPECT_EQ(0.0, leg.m_dPrice);
    EXPECT_DOUBLE_EQ(0.4, leg.m_dSuperPrice);
    EXPECT_EQ(100, leg.m_nValidStart);
    EXPECT_EQ(200, leg.m_nValidEnd);
    EXPECT_EQ(31, leg.m_nBizVolume);
    // The whole field is compared here, so no bit other than the hedge-leg one may be set. The
    // futures test checks that single bit.
    EXPECT_EQ(0x1000, leg.m_nFlags);
    EXPECT_EQ("CFFEX", leg.m_instrument.m_strExchangeID);
    EXPECT_EQ("IF2401", leg.m_instrument.m_strInstrumentID);
    EXPECT_EQ(11, leg.m_nPacingCount);
    EXPECT_EQ(17, leg.m_nMaxSingleOrderVolume);
    EXPECT_EQ(21, leg.m_nOptionValueD);
    EXPECT_EQ(26, leg.m_nOptionValueJ);
    // The text, the hedge flag and the trigger type come from the first leg of the basket, as the
    // hedge parameter built here sets none of them.
    EXPECT_EQ("first text", leg.m_strStrategyText);
    EXPECT_EQ('3', leg.m_nHedgeFlag);
    EXPECT_EQ(4, leg.m_nTriggerType);
    // Only the explicit legs take these of the first leg.
    EXPECT_EQ(0, leg.m_iMinVolume);
    EXPECT_EQ(0, leg.m_nSecuAccount);

    // Without legs in the command nothing is taken from a first leg.
    CCodeOrderParam alone;
    // The function can be called on its own with a ready total: 100.0 / 10.0 gives 10 contracts.
    // An empty leg list must not be read for a first leg, so the fields usually taken from it keep
    // their defaults.
    DataHelper::packHedgeCodeParam(newCommand(TRADER_TYPE_BASKET), param, 100.0, alone);
    EXPECT_EQ(10, alone.m_nVolume);
    EXPECT_TRUE(alone.m_strStrategyText.empty());
    EXPECT_EQ(0, alone.m_nBizVolume);
    // This form returns the leg instead of filling one, and it accepts a null command. A total of
    // 0 gives volume 0.
    EXPECT_EQ(0, DataHelper::packHedgeCodeParam(CommandPtr(), param, 0.0).m_nVolume);
}

// The list alternates a key with its volume. Valid keys each become a leg, and the others are
// skipped with a warning. The order follows the sorted keys and not the array, so IC2401 comes
// before IF2401 although it is listed later.
TEST_F(FakeBasketHedgeTest, ExplicitHedgeLegsInKeyOrder)
{
    addInstrument("CFFEX", "IF2401", 300);
    const CBasketHedgeParam param = basketParam(0);
    const CommandPtr command = basketCommand(param, 1000000.0);
    bson::BSONArrayBuilder futures;
    // The volumes are given once as a 64-bit and otherwise as 32-bit integers, and both must be
    // read.
    futures.append("CFFEX" + KEY_SPLITTER + "IF2401").append(3LL);
    futures.append("no splitter").append(2);
    futures.append("CFFEX" + KEY_SPLITTER + "IC2401").append(5);
    // A key must split into exactly two parts, exchange and code. Three parts are refused in the
    // same way as a key without a splitter.
    futures.append("A" + KEY_SPLITTER + "B" + KEY_SPLITTER + "C").append(6);
    putValue(command->m_hedgeParams, BSON("basket_hedge_futures" << futures.arr()));
    const CommandPtr before = boost::dynamic_pointer_cast<COrderCommand>(command->copy());
    CLogCapture capture(g_QNStdLogger);
    const CommandPtr result = DataHelper::createFakeCmdForHedge(command);
    ASSERT_EQ(3u, result->m_vecOrderParams.size());
    const CCodeOrderParam& ic = result->m_vecOrderParams[1];
    EXPECT_EQ("CFFEX", ic.m_instrument.m_strExchangeID);
    EXPECT_EQ("IC2401", ic.m_instrument.m_strInstrumentID);
    // The code is not registered as an instrument, so the name is empty, but the exchange and the
    // code are still filled from the key. A futures pair leg with an unknown code is left without
    // both.
    EXPECT_TRUE(ic.m_instrument.m_strInstrumentName.empty());
    EXPECT_EQ(5, ic.m_nVolume);
    const CCodeOrderParam& ifLeg = result->m_vecOrderParams[2];
    EXPECT_EQ("IF2401 name", ifLeg.m_instrument.m_strInstrumentName);
    EXPECT_EQ("IF", ifLeg.m_instrument.m_strProductID);
    EXPECT_EQ(3, ifLeg.m_nVolume);
    EXPECT_EQ(0.0, ifLeg.m_dPrice);
    EXPECT_EQ(300, ifLeg.m_iMinVolume);
    EXPECT_EQ(123456789012LL, ifLeg.m_nSecuAccount);
    EXPECT_EQ("first text", ifLeg.m_strStrategyText);
    EXPECT_EQ(31, ifLeg.m_nBizVolume);
    const std::vector<std::string> warnings = capture.messagesAt(log4cxx::Level::WARN_INT);
    ASSERT_EQ(2u, warnings.size());
    // The warnings also follow the key order. Upper-case letters sort before lower-case ones, so
    // the key starting with A is reported first although the array has it last.
    EXPECT_EQ("make fake hedge param error : [cmd|77] hedge param unknown code A" + KEY_SPLITTER + "B" +
                  KEY_SPLITTER + "C.",
              warnings[0]);
    EXPECT_EQ("make fake hedge param error : [cmd|77] hedge param unknown code no splitter.", warnings[1]);
    // Explicit legs are not sized by the hedge type.
    for (const std::string& line : capture.messagesAt(log4cxx::Level::INFO_INT)) {
        // The parameter has hedge type 0, which would log a sizing line if the volume were
        // computed. Its absence shows that the listed volumes are used as they are.
        EXPECT_EQ(std::string::npos, line.find("make fake hedge param :")) << line;
    }
    EXPECT_TRUE(before->isEqual(*command));

    // A list that is no array lists nothing.
    const CommandPtr notArray = basketCommand(param, 1000000.0);
    putValue(notArray->m_hedgeParams, BSON("basket_hedge_futures" << 3));
    // The one leg is the basket's own. The mere presence of the entry turns off the leg sized by
    // the hedge type, even when the entry cannot be read as a list.
    EXPECT_EQ(1u, DataHelper::createFakeCmdForHedge(notArray)->m_vecOrderParams.size());
}

}  // namespace
}  // namespace qnservice
