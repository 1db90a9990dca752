// Renewal commands turned into conditional-hedge commands: hedge parameters, rebuilt legs, and the cases in
// which the given command comes back as it is.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "FakeCommandTestSupport.h"
#include "command/COrderSettingHelper.h"
#include "command/CondHedgeHelper.h"
#include "command/OtherParamFields.h"
#include "record/AccountKeys.h"

namespace qnservice {
namespace {

using test::addInstrument;
using test::CLogCapture;
using test::CommandPtr;
using test::makeLeg;
using test::newCommand;
using test::testAccount;
using H = CCondHedgeHelper;

// The field of m_params under which the hedge parameters are stored. The tests use it to check
// presence, position and removal, so it must match the name the helper writes.
const char* const kCondHedgeKey = "fk_2006";

// An order setting text: order type 1, price type 5, pacing count 7.
std::string settingText()
{
    // Order type 1 and pacing count 7 appear nowhere in the hedge sets, so finding them on a
    // rebuilt leg shows that this text was parsed and applied.
    COrderSetting setting;
    setting.m_nOrderType = 1;
    setting.m_nPriceType = 5;
    setting.m_nPacingCount = 7;
    return COrderSettingHelper::orderSettingToString(setting);
}

// One hedge set with three legs. Account, operation type, price type and volume differ from leg to
// leg, so a mix-up between legs shows. The third code and the three accounts are the same in every
// set; only the param key and the first two codes vary.
CFutureHedgeParam hedgeSet(int paramKey, const std::string& firstCode, const std::string& secondCode)
{
    CFutureHedgeParam set;
    set.m_nParamKey = paramKey;
    set.m_strAccountKey1 = genAccountKey(testAccount(1, "F1"));
    set.m_strInstrumentKey1 = firstCode;
    set.m_nPriceType1 = 5;
    set.m_nOperationType1 = 0;
    set.m_strParam1 = settingText();
    set.m_nVolume1 = 2;
    set.m_strAccountKey2 = genAccountKey(testAccount(1, "F2"));
    set.m_strInstrumentKey2 = secondCode;
    set.m_nPriceType2 = 6;
    set.m_nOperationType2 = 1;
    // The tail after the caret must not reach the parser; OrderSettingIsCutAtTheCaret tests that
    // cut on its own.
    set.m_strParam2 = settingText() + "^tail";
    set.m_nVolume2 = 3;
    set.m_strAccountKey3 = genAccountKey(testAccount(1, "F3"));
    set.m_strInstrumentKey3 = "IF2403";
    set.m_nPriceType3 = 4;
    set.m_nOperationType3 = 2;
    set.m_strParam3 = settingText();
    set.m_nVolume3 = 4;
    // Kind 1 stands for "greater or equal" and is compared with the 12.5 below;
    // ConditionKindsGiveOperatorValueAndTolerance lists the other kinds.
    set.m_nCondKind = 1;
    set.m_dCondValue = 12.5;
    set.m_nNumPerRound = 6;
    set.m_dSecondValue = -3.25;
    // Inputs 1 and 2 together give mode 3, the number the tests below expect unless they change
    // the inputs.
    set.m_nModeInputA = 1;
    set.m_nModeInputB = 2;
    return set;
}

// Param key 7 with IF codes marks the first set and 8 with IC codes the second, so a rebuilt leg
// shows which set it was made from.
CFutureHedgeParamPair renewalPair(bool multi, bool reverse)
{
    CFutureHedgeParamPair pair;
    pair.m_bMulti = multi;
    pair.m_bReverse = reverse;
    pair.m_firstParam = hedgeSet(7, "IF2401", "IF2402");
    pair.m_secondParam = hedgeSet(8, "IC2401", "IC2402");
    return pair;
}

// A command leg of index i: the values the rebuilt leg at the same index carries.
CCodeOrderParam commandLeg(int i)
{
    // Accounts C0, C1 and so on and the IH codes occur in no hedge set, and the fixture does not
    // register those codes. A rebuilt leg that kept the command's account or instrument would
    // therefore stand out.
    CCodeOrderParam leg = makeLeg(testAccount(1, "C" + std::to_string(i)), "CFFEX", "IH240" + std::to_string(i),
                                  10 + i, 3.5);
    leg.m_nParamKey = 40 + i;
    leg.m_nOperationType = i;
    // Beyond the 32-bit range, so a narrowing copy would show. The last digit also tells which
    // command leg a rebuilt leg took its values from.
    leg.m_nSecuAccount = 1000000000000LL + i;
    leg.m_nHedgeFlag = '2' + i;
    // Differs per leg on purpose: the rebuilt legs are all expected to hold 500, the value of leg
    // 0, not the one at their own index.
    leg.m_nBizVolume = 500 + i;
    leg.m_nExtraParamFlags = 0x10 << i;
    leg.m_extraParams = BSON("leg" << i);
    // Must not turn up on a rebuilt leg, whose flag word has other origins.
    leg.m_nFlags = 0x40000;
    return leg;
}

// The pair is serialized into the command here, so a test has to finish changing it before the
// call; later changes to the pair have no effect on the command.
CommandPtr renewalCommand(const CFutureHedgeParamPair& pair, size_t legCount = 3)
{
    const CommandPtr command = newCommand(TRADER_TYPE_FUTURE_HEDGE, 3);
    command->m_nGroupId = 12;
    command->m_dAmount = 99.5;
    command->m_strExec = "exec text";
    for (size_t i = 0; i < legCount; ++i) {
        command->m_vecOrderParams.push_back(commandLeg(static_cast<int>(i)));
    }
    // Two unrelated fields, one of them a nested document, which the transform has to carry over
    // untouched.
    command->m_params = BSON("fk_2000" << "other field" << "otcParam" << BSON("x" << 1));
    command->m_hedgeParams = pair.toBson();
    return command;
}

// BSON keeps its fields in order, so walking to the end gives the field written last. An empty
// document gives an empty name.
std::string lastFieldName(const bson::BSONObj& document)
{
    std::string name;
    for (bson::BSONObjIterator it(document); it.more();) {
        name = it.next().fieldName();
    }
    return name;
}

// A failed read is reported without stopping the test, and the parameters are still returned, so
// the caller's own comparisons run as well.
CCondHedgeParam hedgeParamOf(const CommandPtr& command)
{
    CCondHedgeParam param;
    EXPECT_TRUE(H::getCondHedgeParam(command->m_params, param));
    return param;
}

class CondHedgeRenewalTest : public test::FakeCommandTest {
protected:
    CondHedgeRenewalTest()
    {
        // The codes the hedge sets refer to. The transform looks each one up and gives up on a
        // code that is not registered, so a test using a new code must add it first.
        for (const char* code : {"IF2401", "IF2402", "IF2403", "IC2401", "IC2402"}) {
            addInstrument("CFFEX", code);
        }
    }
};

// The plain case of two legs, checked in three parts: the hedge parameters, the rebuilt legs, and
// the rest of the command, which has to stay equal to the input.
TEST_F(CondHedgeRenewalTest, BuildsHedgeParamsAndLegsAndKeepsEverythingElse)
{
    CFutureHedgeParamPair pair = renewalPair(false, false);
    pair.m_firstParam.m_condExpression = boost::make_shared<CCommandConditionExpression>();
    // A marker value, so the expression found in the result can be recognised as the one of the
    // set.
    pair.m_firstParam.m_condExpression->m_nFlags = 9;
    pair.m_sourceParam = boost::make_shared<CFutureHedgeSourceParam>();
    pair.m_sourceParam->m_strExpression = "IF2401-IF2402";
    pair.m_sourceParam->m_strStrategy = "calendar";
    pair.m_sourceParam->m_dTolerance = 0.2;
    const CommandPtr command = renewalCommand(pair);
    // Taken before the call and used twice: to show that the input is unchanged, and at the end as
    // the reference for the result.
    const bson::BSONObj given = command->toBson();

    CLogCapture capture(g_QNStdLogger);
    // Keeping existing parameters is switched on, yet the command holds no fk_2006, so the
    // transform still runs.
    const CommandPtr result = H::transFromRenewCmd(command, true);
    ASSERT_TRUE(result);
    ASSERT_NE(command, result);
    EXPECT_EQ(0, given.woCompare(command->toBson())) << "the given command is not changed";
    EXPECT_EQ((std::vector<std::string>{"[condhedge] [cmd|77] transHedge[3] multi[false] reverse[false]",
                                        "[condhedge] [rawParam.m_strParam1=" + settingText() + "]"}),
              capture.messages());

    const CCondHedgeParam param = hedgeParamOf(result);
    EXPECT_EQ(-3.25, param.m_dSecondValue);
    EXPECT_EQ(3, param.m_nMode);
    // The active key is built from the command's first leg, with param key 40 and its IH
    // instrument, not from the hedge set, whose key is 7. It names no account.
    EXPECT_EQ(CCodeOrderParam::genKey(boost::shared_ptr<CAccountInfo>(), 40, 0, commandLeg(0).m_instrument),
              param.m_strActiveKey);
    EXPECT_EQ(CMD_COND_OP_GREATER_EQUAL, param.m_nOperator);
    EXPECT_EQ(12.5, param.m_dValue);
    EXPECT_EQ(0.2, param.m_dTolerance);
    EXPECT_EQ(6, param.m_nNumPerRound);
    ASSERT_TRUE(param.m_expression);
    EXPECT_EQ(9, param.m_expression->m_nFlags);
    // A single group 0 with one member: the account of the command's first leg, C0. Neither the
    // accounts of the other command legs nor F1 to F3 of the set are listed.
    EXPECT_EQ((CCondHedgeGroupKeys{{0, {genAccountKey(testAccount(1, "C0"))}}}), param.m_groupMemberKeys);
    std::string text;
    EXPECT_TRUE(parserBsonParam(param.m_params, "str_expr", text));
    EXPECT_EQ("IF2401-IF2402", text);
    EXPECT_TRUE(parserBsonParam(param.m_params, "str_strategy", text));
    EXPECT_EQ("calendar", text);

    ASSERT_EQ(2u, result->m_vecOrderParams.size());
    const CCodeOrderParam& first = result->m_vecOrderParams[0];
    EXPECT_EQ(pair.m_firstParam.m_strAccountKey1, genAccountKey(first.m_accountInfo));
    EXPECT_EQ(7, first.m_nParamKey);
    EXPECT_EQ(0, first.m_nOperationType);
    EXPECT_EQ(2, first.m_nVolume);
    EXPECT_EQ("CFFEX", first.m_instrument.m_strExchangeID);
    EXPECT_EQ("IF2401", first.m_instrument.m_strInstrumentID);
    // Name and product are not in the hedge set, which holds just a code; they come from the
    // registered instrument.
    EXPECT_EQ("IF2401 name", first.m_instrument.m_strInstrumentName);
    EXPECT_EQ("IF", first.m_instrument.m_strProductID);
    // The order setting applies on top of the set's values.
    EXPECT_EQ(1, first.m_nOrderType);
    EXPECT_EQ(5, first.m_nPriceType);
    EXPECT_EQ(7, first.m_nPacingCount);
    const CCodeOrderParam& second = result->m_vecOrderParams[1];
    EXPECT_EQ(pair.m_firstParam.m_strAccountKey2, genAccountKey(second.m_accountInfo));
    EXPECT_EQ(1, second.m_nOperationType);
    EXPECT_EQ(3, second.m_nVolume);
    EXPECT_EQ("IF2402", second.m_instrument.m_strInstrumentID);
    // Account, instrument, operation and volume came from the set; the values checked here come
    // from the command leg at the same index.
    for (int i = 0; i < 2; ++i) {
        const CCodeOrderParam& leg = result->m_vecOrderParams[static_cast<size_t>(i)];
        const CCodeOrderParam source = commandLeg(i);
        EXPECT_EQ(source.m_nSecuAccount, leg.m_nSecuAccount) << i;
        EXPECT_EQ(source.m_nHedgeFlag, leg.m_nHedgeFlag) << i;
        EXPECT_EQ(source.m_nExtraParamFlags, leg.m_nExtraParamFlags) << i;
        EXPECT_EQ(0, source.m_extraParams.woCompare(leg.m_extraParams)) << i;
        // Both sides are char pointers, so this compares addresses, not contents: the rebuilt leg
        // refers to the same buffer as the command's leg.
        EXPECT_EQ(command->m_vecOrderParams[static_cast<size_t>(i)].m_extraParams.objdata(),
                  leg.m_extraParams.objdata())
            << "the document's buffer is shared";
        // For i = 1 the source leg holds 501, so 500 can only come from leg 0.
        EXPECT_EQ(500, leg.m_nBizVolume) << "from the command's first leg";
        // The source leg has 0x40000, which is not carried over. The source record here has no
        // legs of its own and the set's flag switch was not turned on.
        EXPECT_EQ(0, leg.m_nFlags) << "no flag word from anywhere";
    }

    // Apart from its legs and field fk_2006, the result is the given command.
    const bson::BSONObj paramsWithout = result->m_params.removeField(kCondHedgeKey);
    EXPECT_EQ(0, paramsWithout.woCompare(command->m_params));
    // The new field goes behind the existing ones and leaves their order as it was.
    EXPECT_EQ(kCondHedgeKey, lastFieldName(result->m_params));
    // With the parameters and legs put back, the whole document is compared with the snapshot.
    // This covers group id, amount, exec text and every other serialized field without naming
    // them.
    COrderCommand rest(*result);
    rest.m_params = command->m_params;
    rest.m_vecOrderParams = command->m_vecOrderParams;
    EXPECT_EQ(0, given.woCompare(rest.toBson()));
}

// Multi takes all three legs of the first set and makes reverse irrelevant. Reverse alone adds the
// first two legs of the second set.
TEST_F(CondHedgeRenewalTest, LegCountsFollowMultiAndReverse)
{
    struct Case {
        bool multi;
        bool reverse;
        std::vector<std::string> codes;
        std::vector<int> paramKeys;
        std::vector<int> carriedFrom;  // index of the command leg whose values the leg carries
    };
    // In the last row legs 2 and 3 come from the second set, but the command has no separate legs
    // for them, so they carry the values of command legs 0 and 1 again.
    const std::vector<Case> cases = {
        {false, false, {"IF2401", "IF2402"}, {7, 7}, {0, 1}},
        {true, false, {"IF2401", "IF2402", "IF2403"}, {7, 7, 7}, {0, 1, 2}},
        {true, true, {"IF2401", "IF2402", "IF2403"}, {7, 7, 7}, {0, 1, 2}},
        {false, true, {"IF2401", "IF2402", "IC2401", "IC2402"}, {7, 7, 8, 8}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string("multi ") + (c.multi ? "on" : "off") + ", reverse " +
                                  (c.reverse ? "on" : "off");
        const CommandPtr result = H::transFromRenewCmd(renewalCommand(renewalPair(c.multi, c.reverse)), false);
        // Has to stop the test on a mismatch, since the loop below indexes the legs by the
        // expected count.
        ASSERT_EQ(c.codes.size(), result->m_vecOrderParams.size()) << label;
        for (size_t i = 0; i < c.codes.size(); ++i) {
            const CCodeOrderParam& leg = result->m_vecOrderParams[i];
            EXPECT_EQ(c.codes[i], leg.m_instrument.m_strInstrumentID) << label << " leg " << i;
            EXPECT_EQ(c.paramKeys[i], leg.m_nParamKey) << label << " leg " << i;
            EXPECT_EQ(commandLeg(c.carriedFrom[i]).m_nSecuAccount, leg.m_nSecuAccount) << label << " leg " << i;
        }
    }
}

// Multi needs three command legs and gets two; otherwise two are needed and one is given. The very
// same pointer has to come back.
TEST_F(CondHedgeRenewalTest, TooFewCommandLegsGiveTheCommandBackUnlogged)
{
    for (const bool multi : {false, true}) {
        const CommandPtr command = renewalCommand(renewalPair(multi, true), multi ? 2 : 1);
        CLogCapture capture(g_QNStdLogger);
        EXPECT_EQ(command, H::transFromRenewCmd(command, false)) << multi;
        // A transform that goes ahead logs a transHedge line, so an empty log means the leg count
        // is checked before that line.
        EXPECT_TRUE(capture.messages().empty()) << multi;
        EXPECT_FALSE(command->m_params.hasField(kCondHedgeKey));
    }
    // Two legs are enough with reverse, which reuses the first two.
    EXPECT_EQ(4u, H::transFromRenewCmd(renewalCommand(renewalPair(false, true), 2), false)->m_vecOrderParams.size());
    // A null command gives a null result instead of failing.
    EXPECT_FALSE(H::transFromRenewCmd(CommandPtr(), false));
}

// Kinds 0 to 3 map to >, >=, < and <=. The tolerance comes from the source record, and DBL_MAX
// stands for "not set".
TEST_F(CondHedgeRenewalTest, ConditionKindsGiveOperatorValueAndTolerance)
{
    struct Case {
        int kind;
        bool source;
        int op;
        double value;
        double tolerance;
    };
    // For kinds 4 and -1 the value and the tolerance both stay at DBL_MAX, even when a source
    // record offers 0.2: an unknown kind leaves the whole condition unset.
    const std::vector<Case> cases = {
        {0, true, CMD_COND_OP_GREATER, 12.5, 0.2},    {1, true, CMD_COND_OP_GREATER_EQUAL, 12.5, 0.2},
        {2, true, CMD_COND_OP_LESS, 12.5, 0.2},       {3, true, CMD_COND_OP_LESS_EQUAL, 12.5, 0.2},
        {3, false, CMD_COND_OP_LESS_EQUAL, 12.5, DBL_MAX}, {4, true, CMD_COND_OP_INVALID, DBL_MAX, DBL_MAX},
        {-1, true, CMD_COND_OP_INVALID, DBL_MAX, DBL_MAX}, {4, false, CMD_COND_OP_INVALID, DBL_MAX, DBL_MAX},
    };
    for (const Case& c : cases) {
        CFutureHedgeParamPair pair = renewalPair(false, false);
        pair.m_firstParam.m_nCondKind = c.kind;
        if (c.source) {
            pair.m_sourceParam = boost::make_shared<CFutureHedgeSourceParam>();
            pair.m_sourceParam->m_dTolerance = 0.2;
        }
        const CCondHedgeParam param = hedgeParamOf(H::transFromRenewCmd(renewalCommand(pair), false));
        EXPECT_EQ(c.op, param.m_nOperator) << c.kind << " " << c.source;
        EXPECT_EQ(c.value, param.m_dValue) << c.kind << " " << c.source;
        EXPECT_EQ(c.tolerance, param.m_dTolerance) << c.kind << " " << c.source;
        // Without a condition expression in the set the parameters hold a new, empty one; no texts without a
        // source record.
        ASSERT_TRUE(param.m_expression);
        EXPECT_TRUE(param.m_expression->m_tokens.empty());
        EXPECT_EQ(c.source, param.m_params.hasField("str_expr")) << c.kind << " " << c.source;
    }
}

TEST_F(CondHedgeRenewalTest, ModeInputsGiveTheModeNumber)
{
    struct Case {
        int a;
        int b;
        int mode;
    };
    // In these rows equal inputs give 0, b = 2 with a smaller a gives 3, and an a one above b
    // gives 1.
    for (const Case& c : std::vector<Case>{{2, 2, 0}, {0, 0, 0}, {1, 2, 3}, {0, 2, 3}, {1, 0, 1}, {2, 1, 1}}) {
        CFutureHedgeParamPair pair = renewalPair(false, false);
        pair.m_firstParam.m_nModeInputA = c.a;
        pair.m_firstParam.m_nModeInputB = c.b;
        EXPECT_EQ(c.mode, hedgeParamOf(H::transFromRenewCmd(renewalCommand(pair), false)).m_nMode)
            << c.a << " " << c.b;
    }
}

// A nonzero flag word in the source list wins. Where the list has zero or no entry, the switch
// decides between 0x1000 and 0.
TEST_F(CondHedgeRenewalTest, FlagWordsComeFromTheSourceListOrTheSwitch)
{
    struct Case {
        const char* label;
        bool source;
        bool flagSwitch;
        std::vector<int> flags;
    };
    const std::vector<Case> cases = {
        {"source list, switch on", true, true, {0x21, 0x1000, 0x1000}},
        {"source list, switch off", true, false, {0x21, 0, 0}},
        {"no source, switch on", false, true, {0x1000, 0x1000, 0x1000}},
    };
    for (const Case& c : cases) {
        // Multi gives three legs while the source list below has two entries, so the last leg
        // tests an index past the end of the list.
        CFutureHedgeParamPair pair = renewalPair(true, false);
        pair.m_firstParam.m_bHedgeLegFlag = c.flagSwitch;
        if (c.source) {
            pair.m_sourceParam = boost::make_shared<CFutureHedgeSourceParam>();
            pair.m_sourceParam->m_vecOrderParams.resize(2);
            // With the switch on, leg 0 keeps 0x21, leg 1 has a zero entry and gets 0x1000, and
            // leg 2 has no entry and gets 0x1000 too.
            pair.m_sourceParam->m_vecOrderParams[0].m_nFlags = 0x21;
            pair.m_sourceParam->m_vecOrderParams[1].m_nFlags = 0;
        }
        const CommandPtr result = H::transFromRenewCmd(renewalCommand(pair), false);
        ASSERT_EQ(3u, result->m_vecOrderParams.size()) << c.label;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(c.flags[i], result->m_vecOrderParams[i].m_nFlags) << c.label << " leg " << i;
        }
    }
}

TEST_F(CondHedgeRenewalTest, OrderSettingIsCutAtTheCaret)
{
    struct Case {
        std::string text;
        int orderType;
        int priceType;
        int pacingCount;
    };
    // The third row shows that even a default setting overrides the set: the price type becomes -1
    // although the set itself says 5. In the last row the text after the caret would give order
    // type 2 and price type 6, and neither appears.
    const std::vector<Case> cases = {
        {"1+0+5+9+9+9", 1, 5, 9},          // no "^": read whole
        {"1+0+5^+9+9+9", 1, 5, 0},         // only what comes before "^"
        {"^1+0+5+9+9+9", 0, -1, 0},        // nothing before it: a default setting
        {settingText() + "^" + "2+0+6", 1, 5, 7},
    };
    for (const Case& c : cases) {
        CFutureHedgeParamPair pair = renewalPair(false, false);
        pair.m_firstParam.m_strParam1 = c.text;
        const CommandPtr result = H::transFromRenewCmd(renewalCommand(pair), false);
        const CCodeOrderParam& leg = result->m_vecOrderParams.at(0);
        EXPECT_EQ(c.orderType, leg.m_nOrderType) << c.text;
        EXPECT_EQ(c.priceType, leg.m_nPriceType) << c.text;
        EXPECT_EQ(c.pacingCount, leg.m_nPacingCount) << c.text;
    }
}

// Reverse is on so that the second set is used at all. Legs already built from the first set must
// not leak into the returned command.
TEST_F(CondHedgeRenewalTest, UnknownInstrumentGivesTheCommandBack)
{
    for (const int leg : {0, 1}) {
        CFutureHedgeParamPair pair = renewalPair(false, true);
        // An unknown code in the second set: the first two legs are built, then the whole transform is dropped.
        (leg == 0 ? pair.m_secondParam.m_strInstrumentKey1 : pair.m_secondParam.m_strInstrumentKey2) = "XX9999";
        const CommandPtr command = renewalCommand(pair);
        const bson::BSONObj given = command->toBson();
        CLogCapture capture(g_QNStdLogger);
        EXPECT_EQ(command, H::transFromRenewCmd(command, false)) << leg;
        EXPECT_EQ(0, given.woCompare(command->toBson())) << leg;
        const std::vector<test::CLogEntry> entries = capture.entries();
        // The two lines of a normal transform come first, so the failure is the third entry
        // whichever leg of the second set has the unknown code. The check must stop the test
        // because entries[2] is read next.
        ASSERT_EQ(3u, entries.size()) << leg;
        EXPECT_EQ("[condhedge] [cmd|77] transHedge [XX9999] instrument not found", entries[2].message);
        EXPECT_EQ(log4cxx::Level::INFO_INT, entries[2].level);
    }
}

TEST_F(CondHedgeRenewalTest, KeepExistingReturnsACommandThatHoldsHedgeParams)
{
    const CommandPtr command = renewalCommand(renewalPair(false, false));
    CCondHedgeParam old;
    // A mode the transform itself would not give for this pair, which yields 3, so old and new
    // parameters can be told apart.
    old.m_nMode = 42;
    ASSERT_TRUE(H::setCondHedgeParam(command->m_params, old));

    // Same pointer: with keeping on, the stored parameters are left alone and no new command is
    // made.
    EXPECT_EQ(command, H::transFromRenewCmd(command, true));
    const CommandPtr again = H::transFromRenewCmd(command, false);
    ASSERT_NE(command, again);
    EXPECT_EQ(3, hedgeParamOf(again).m_nMode);
    // The replacement happened in the new command only; the given one still holds its old
    // parameters.
    EXPECT_EQ(42, hedgeParamOf(command).m_nMode);

    // A field fk_2006 of another type still counts as present.
    command->m_params = BSON(kCondHedgeKey << 5);
    // Only the presence of the field counts here, not whether it can be read as hedge parameters.
    EXPECT_EQ(command, H::transFromRenewCmd(command, true));
    // Without the field, keeping changes nothing.
    command->m_params = bson::BSONObj();
    // The hedge sets live in m_hedgeParams, so emptying m_params does not stop the transform.
    EXPECT_NE(command, H::transFromRenewCmd(command, true));
}

TEST_F(CondHedgeRenewalTest, MalformedDocumentsGiveTheCommandBack)
{
    // A parameter document the library cannot rebuild: no hedge parameters can be written.
    const CommandPtr command = renewalCommand(renewalPair(false, false));
    const bson::BSONObj good = BSON("a" << 1);
    // The raw bytes are needed because the builder would not produce a broken document. A BSON
    // document starts with a four-byte length, so index 4 is the type byte of the first element.
    std::string bytes(good.objdata(), good.objsize());
    bytes[4] = 0x55;  // an element type that does not exist
    // An object made from a raw pointer only refers to the string's memory; the copy gives the
    // command a buffer of its own.
    command->m_params = bson::BSONObj(bytes.data()).copy();
    EXPECT_EQ(command, H::transFromRenewCmd(command, false));

    // A hedge document that holds no readable pair: sets without instruments.
    const CommandPtr other = renewalCommand(renewalPair(false, false));
    // Both fields have the wrong type. Reading them does not stop the transform; it goes on with
    // sets that have no codes and ends at the first instrument lookup.
    other->m_hedgeParams = BSON("first" << 5 << "reverse" << "yes");
    CLogCapture capture(g_QNStdLogger);
    EXPECT_EQ(other, H::transFromRenewCmd(other, false));
    // Guards the back() below, which must not be called on an empty list.
    ASSERT_FALSE(capture.messages().empty());
    EXPECT_EQ("[condhedge] [cmd|77] transHedge [] instrument not found", capture.messages().back());
}

// Calls the step for a single leg directly, to reach indexes that the leg count check of the full
// transform keeps out.
TEST_F(CondHedgeRenewalTest, TransOrderParamRefusesLegsOutsideTheCommand)
{
    const CommandPtr command = renewalCommand(renewalPair(false, false), 2);
    const CFutureHedgeParamPair pair = renewalPair(false, false);
    CCodeOrderParam leg = commandLeg(5);
    const bson::BSONObj before = leg.toBson();
    CLogCapture capture(g_QNStdLogger);
    // The command has two legs, so 2 is the first index past the end; a negative index is refused
    // as well.
    for (const int index : {2, -1, 100}) {
        EXPECT_FALSE(H::transOrderParam(command, pair, index, leg, pair.m_firstParam, "", "IF2401", 5, 0, "", 1))
            << index;
    }
    EXPECT_FALSE(H::transOrderParam(CommandPtr(), pair, 0, leg, pair.m_firstParam, "", "IF2401", 5, 0, "", 1));
    // A refusal for a bad index or a null command leaves the caller's leg as it was and, unlike an
    // unknown instrument, logs nothing.
    EXPECT_EQ(0, before.woCompare(leg.toBson()));
    EXPECT_TRUE(capture.messages().empty());

    // An instrument the centre does not know, or one without a code, is logged and refused.
    auto nameless = boost::make_shared<CInstrumentDetail>();
    nameless->ExchangeID = "CFFEX";
    nameless->InstrumentName = "no code";
    test::CTraderCenterScope::instCenter()->updateInstruments({nameless});
    EXPECT_FALSE(H::transOrderParam(command, pair, 1, leg, pair.m_firstParam, "", "NOPE", 5, 0, "", 1));
    EXPECT_FALSE(H::transOrderParam(command, pair, 1, leg, pair.m_firstParam, "", "", 5, 0, "", 1));
    // The capture has been running since before the index checks, so this exact list also shows
    // that they added no lines.
    EXPECT_EQ((std::vector<std::string>{"[condhedge] [cmd|77] transHedge [NOPE] instrument not found",
                                        "[condhedge] [cmd|77] transHedge [] instrument not found"}),
              capture.messages());
    // The same leg object is accepted once the code is known, so the earlier refusals do not spoil
    // it for a later call.
    EXPECT_TRUE(H::transOrderParam(command, pair, 1, leg, pair.m_firstParam, "", "IF2402", 5, 0, "", 1));
    EXPECT_EQ("IF2402", leg.m_instrument.m_strInstrumentID);
    EXPECT_EQ(1, leg.m_nVolume);
}

}  // namespace
}  // namespace qnservice
