// Condition of a conditional command: the condition-type word, the stored condition record and its status.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <boost/make_shared.hpp>

#include "bson/bson.h"
#include "command/CConditionalCommandHelper2.h"
#include "command/OtherParamFields.h"

namespace qnservice {
namespace {

typedef CConditionalCommandHelper2 H;

// Walks the whole document because BSON allows a field name to repeat, and a lookup by name would
// show only the first one.
int countNamed(const bson::BSONObj& document, const std::string& key)
{
    int n = 0;
    bson::BSONObjIterator it(document);
    while (it.more()) {
        if (key == it.next().fieldName()) {
            ++n;
        }
    }
    return n;
}

// Builds the document through the helper's own writer, so the readers are tested on what it
// stores. The check is EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a
// value.
bson::BSONObj withCondition(int status, int64_t condType)
{
    CCommandConditionParam param;
    param.m_nStatus = status;
    param.m_nCondType = condType;
    bson::BSONObj document;
    EXPECT_TRUE(H::fillCommandConditionParam(document, param));
    return document;
}

boost::shared_ptr<COrderCommand> commandWith(int operationSetting, const bson::BSONObj& params)
{
    auto command = boost::make_shared<COrderCommand>();
    command->m_nOperationSetting = operationSetting;
    command->m_params = params;
    return command;
}

// One 64-bit word holds both flags and type: bits 0, 5 and 6 mean stop loss, bit 1 stop profit,
// and bits 14 to 19 a six-bit type. A model condition is type 7 exactly, so type 63 is none
// although it contains the bits of 7.
TEST(ConditionalCommandHelperTest, ConditionTypeWords)
{
    // 7 << 14 is 0x1C000, clear of the stop bits, so model | 0x23 is a model condition with both
    // stops set.
    const int64_t model = int64_t(7) << 14;
    struct {
        int64_t word;
        bool stopLoss, stopProfit, model;
        int type;
    } cases[] = {
        {0, false, false, false, 0},
        {0x01, true, false, false, 0},
        {0x20, true, false, false, 0},
        {0x40, true, false, false, 0},
        {0x02, false, true, false, 0},
        {0x1C | 0x80 | (int64_t(1) << 20), false, false, false, 0},  // bits 2-4, 7 and 20 mean neither
        {model, false, false, true, 7},
        {model | 0x23, true, true, true, 7},
        {int64_t(63) << 14, false, false, false, 63},
        {int64_t(-1), true, true, false, 63},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.stopLoss, H::isStopLoss(c.word)) << c.word;
        EXPECT_EQ(c.stopProfit, H::isStopProfit(c.word)) << c.word;
        EXPECT_EQ(c.stopLoss || c.stopProfit, H::isStopLossProfit(c.word)) << c.word;
        EXPECT_EQ(c.model, H::isModelCond(c.word)) << c.word;
        EXPECT_EQ(c.type, static_cast<int>(H::getCmdCondType(c.word))) << c.word;

        // The document forms read the same word from the stored record.
        const bson::BSONObj document = withCondition(0, c.word);
        EXPECT_EQ(c.stopLoss, H::isStopLoss(document)) << c.word;
        EXPECT_EQ(c.stopProfit, H::isStopProfit(document)) << c.word;
        EXPECT_EQ(c.stopLoss || c.stopProfit, H::isStopLossProfit(document)) << c.word;
        EXPECT_EQ(c.model, H::isModelCond(document)) << c.word;
        EXPECT_EQ(c.type, static_cast<int>(H::getCmdCondType(document))) << c.word;
    }
}

// The setter clears bits 14 to 19 and writes the low six bits of the type there. 70 is 64 + 6, so
// 6 is stored, and -1 stores 63. The case with bit 32 set needs a 64-bit mask, as 32-bit
// arithmetic would lose that bit.
TEST(ConditionalCommandHelperTest, SettingTheTypeReplacesOnlyItsSixBits)
{
    struct {
        int64_t word;
        int type;
        int64_t expected;
    } cases[] = {
        {0, 7, int64_t(7) << 14},
        {0, 70, int64_t(6) << 14},  // only the low six bits are kept
        {int64_t(1) << 32, 7, (int64_t(1) << 32) | (int64_t(7) << 14)},
        {int64_t(-1), 0, ~(int64_t(63) << 14)},
        {(int64_t(63) << 14) | 0x23, 5, (int64_t(5) << 14) | 0x23},
        {0, -1, int64_t(63) << 14},
    };
    for (const auto& c : cases) {
        int64_t word = c.word;
        H::setCmdCondType(word, static_cast<ECommandConditionType>(c.type));
        EXPECT_EQ(c.expected, word) << c.word << " type " << c.type;
    }
}

// A missing record and one of the wrong type behave alike here: the yes/no forms answer false, and
// the type is that of a default record.
TEST(ConditionalCommandHelperTest, DocumentFormsWithoutAReadableRecord)
{
    const bson::BSONObj absent = BSON("fk_2036" << 400);
    const bson::BSONObj text = BSON("cmdCondParam" << "x");
    for (const bson::BSONObj& document : {absent, text}) {
        EXPECT_FALSE(H::isStopLoss(document));
        EXPECT_FALSE(H::isStopProfit(document));
        EXPECT_FALSE(H::isStopLossProfit(document));
        EXPECT_FALSE(H::isModelCond(document));
        EXPECT_EQ(static_cast<int>(H::getCmdCondType(CCommandConditionParam().m_nCondType)),
                  static_cast<int>(H::getCmdCondType(document)));
    }
}

// The bit is 0x80. 0x7F | 0x100 sets its neighbours on both sides without it, and 0x400 beside it
// changes nothing. A null command is neither conditional nor a stop.
TEST(ConditionalCommandHelperTest, CommandFormsNeedTheConditionalBit)
{
    const bson::BSONObj stopLoss = withCondition(0, 0x20);
    EXPECT_FALSE(H::isConditionalCommand(boost::shared_ptr<COrderCommand>()));
    EXPECT_FALSE(H::isStopLossProfit(boost::shared_ptr<COrderCommand>()));
    EXPECT_TRUE(H::isConditionalCommand(commandWith(0x80, bson::BSONObj())));
    EXPECT_FALSE(H::isConditionalCommand(commandWith(0x7F | 0x100, bson::BSONObj())));

    EXPECT_TRUE(H::isStopLossProfit(commandWith(0x80, stopLoss)));
    EXPECT_TRUE(H::isStopLossProfit(commandWith(0x80 | 0x400, withCondition(0, 0x02))));
    EXPECT_FALSE(H::isStopLossProfit(commandWith(0x7F, stopLoss)));  // whatever the document holds
    EXPECT_FALSE(H::isStopLossProfit(commandWith(0x80, withCondition(0, int64_t(7) << 14))));
    EXPECT_FALSE(H::isStopLossProfit(commandWith(0x80, bson::BSONObj())));
}

// The seven statuses of the first loop are unsubmitted, and the others tried count as submitted,
// even -2. Patching needs type 7 and a narrower set: -1 and 100 are unsubmitted but cannot be
// patched.
TEST(ConditionalCommandHelperTest, SubmittedAndPatchableStatuses)
{
    for (int status : {-1, 100, 400, 401, 500, 501, 600}) {
        EXPECT_FALSE(H::isSubmited(static_cast<ECommandConditionStatus>(status))) << status;
    }
    for (int status : {0, 1, 101, 200, 402, 502, 601, -2}) {
        EXPECT_TRUE(H::isSubmited(static_cast<ECommandConditionStatus>(status))) << status;
    }

    CCommandConditionParam param;
    // Bit 0 is set beside type 7 to show that a stop loss bit does not prevent a patch.
    param.m_nCondType = (int64_t(7) << 14) | 0x1;
    for (int status : {400, 401, 500, 501, 600}) {
        param.m_nStatus = status;
        EXPECT_TRUE(H::canModelCondPatch(param)) << status;
    }
    for (int status : {-1, 100, 402, 0}) {
        param.m_nStatus = status;
        EXPECT_FALSE(H::canModelCondPatch(param)) << status;
    }
    // 400 passed above with type 7, so the refusal here rests on type 6 alone.
    param.m_nStatus = 400;
    param.m_nCondType = int64_t(6) << 14;
    EXPECT_FALSE(H::canModelCondPatch(param));
}

// The three sources carry different numbers, 401 in the field, 500 in the given record and 600 in
// the stored one, so each result tells which source was used. Without a command none of them is
// consulted.
TEST(ConditionalCommandHelperTest, StatusOrder)
{
    CCommandConditionParam given;
    given.m_nStatus = 500;

    EXPECT_EQ(-1, static_cast<int>(H::getCmdCondStatus(boost::shared_ptr<COrderCommand>(), &given)));

    // Field fk_2036 wins over a given record and over the stored one.
    bson::BSONObj params = withCondition(600, 0);
    ASSERT_TRUE(fillOtherParam(params, "fk_2036", 401));
    EXPECT_EQ(401, static_cast<int>(H::getCmdCondStatus(commandWith(0x80, params), &given)));
    EXPECT_EQ(401, static_cast<int>(H::getCmdCondStatus(commandWith(0x80, params), nullptr)));

    // Without it, the given record, then the stored one.
    const bson::BSONObj stored = withCondition(600, 0);
    EXPECT_EQ(500, static_cast<int>(H::getCmdCondStatus(commandWith(0x80, stored), &given)));
    EXPECT_EQ(600, static_cast<int>(H::getCmdCondStatus(commandWith(0x80, stored), nullptr)));

    // Nothing to read: -1, also when the record field holds a string.
    EXPECT_EQ(-1, static_cast<int>(H::getCmdCondStatus(commandWith(0x80, bson::BSONObj()), nullptr)));
    EXPECT_EQ(500, static_cast<int>(H::getCmdCondStatus(commandWith(0x80, bson::BSONObj()), &given)));
    const CCommandConditionParam defaults;
    // A string in the record field still counts as present, so the answer is the status of a
    // default record. The setting is 0 here: reading the status does not need the conditional bit.
    EXPECT_EQ(defaults.m_nStatus,
              static_cast<int>(H::getCmdCondStatus(commandWith(0, BSON("cmdCondParam" << "x")), nullptr)));
}

// Writing replaces: the string under the key goes first, then the first record, and field a
// survives both writes.
TEST(ConditionalCommandHelperTest, RecordFieldWrittenTwiceReadBackUnderItsKey)
{
    bson::BSONObj document = BSON("a" << 1 << "cmdCondParam" << "old");
    CCommandConditionParam param;
    param.m_nStatus = 100;
    // Bit 40 belongs to the first record only. If it or status 100 survived the second write, the
    // comparisons below would fail.
    param.m_nCondType = int64_t(1) << 40;
    ASSERT_TRUE(H::fillCommandConditionParam(document, param));
    param.m_nStatus = 401;
    param.m_nCondType = (int64_t(7) << 14) | 0x2;
    ASSERT_TRUE(H::fillCommandConditionParam(document, param));

    EXPECT_EQ(1, countNamed(document, "cmdCondParam"));
    EXPECT_EQ(1, document["a"].Int());
    const bson::BSONElement element = document["cmdCondParam"];
    ASSERT_EQ(bson::kObject, element.type());
    // The expected document comes from the record's own appendElements, and woCompare returns 0
    // only when the fields also match in order.
    bson::BSONObjBuilder expected;
    param.appendElements(expected);
    EXPECT_EQ(0, element.embeddedObject().woCompare(expected.obj()));

    CCommandConditionParam read;
    EXPECT_TRUE(H::parseCommandConditionParam(document, read));
    EXPECT_TRUE(read.isEqual(param));

    // The generic record instance answers the same under the same key.
    CCommandConditionParam generic;
    EXPECT_TRUE(parserBsonParam(document, "cmdCondParam", generic));
    EXPECT_TRUE(generic.isEqual(param));
}

// The return value tells whether the field is present, not whether it was read. A string, a number
// or an array returns true and leaves the record as it was. BSON gives arrays a type of their own,
// so they are not taken as an embedded document.
TEST(ConditionalCommandHelperTest, RecordFieldOfAnotherTypeOrAbsentLeavesTheRecord)
{
    CCommandConditionParam kept;
    kept.m_nStatus = 501;
    kept.m_nCondType = 0x61;
    struct {
        bson::BSONObj document;
        bool present;
    } cases[] = {
        {BSON("cmdCondParam" << "x"), true},
        {BSON("cmdCondParam" << 5), true},
        {BSON("cmdCondParam" << BSON_ARRAY(1 << 2)), true},
        {BSON("fk_2000" << BSON("status" << 1)), false},
        {bson::BSONObj(), false},
    };
    for (const auto& c : cases) {
        CCommandConditionParam read = kept;
        EXPECT_EQ(c.present, H::parseCommandConditionParam(c.document, read)) << c.document.toString();
        EXPECT_TRUE(read.isEqual(kept)) << c.document.toString();
    }

    // An embedded document is read whole: what it lacks takes the record's default.
    CCommandConditionParam read = kept;
    // kept has the type word 0x61, but the document holds only a status, so the word goes back to
    // the default instead of staying.
    EXPECT_TRUE(H::parseCommandConditionParam(BSON("cmdCondParam" << BSON("status" << 400)), read));
    EXPECT_EQ(400, read.m_nStatus);
    EXPECT_EQ(CCommandConditionParam().m_nCondType, read.m_nCondType);
}

}  // namespace
}  // namespace qnservice
