// Hedge parameters of conditional-hedge commands: the flag word, the price-condition builders and the hedge
// extension fields of commands and legs.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "bson/bson.h"
#include "command/CondHedgeHelper.h"
#include "records/CommandRecords.h"
#include "support/BsonFieldNames.h"
#include "support/CapturingAppender.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

using namespace cond_hedge;
typedef CCondHedgeHelper H;

using test::fieldNames;

TEST(CondHedgeFlagsTest, TypeBitsKeepTheOtherBits)
{
    // The type occupies bits 2 to 9 of the flag word: type 5 is stored as 5 << 2 = 0x14. Type
    // 0x1FF loses its ninth bit, and 0xFF << 2 = 0x3FC joined with the old 0x3 gives 0x3FF.
    struct {
        int flags;
        int type;
        int stored;  // the flag word after setCondHedgeType
        int read;    // getCondHedgeType of it
    } cases[] = {
        {0, 1, 0x4, 1},
        {0, 5, 0x14, 5},
        {0x3, 0x1FF, 0x3FF, 0xFF},               // only the low 8 bits of the type; bits 0 and 1 stay
        {-1, 0, ~0x3FC, 0},                      // bits 10 upward and 0, 1 stay
        {0x7FFFFC00, 0x2A, 0x7FFFFC00 | 0xA8, 0x2A},
        {static_cast<int>(0x80000000u), 0xFF, static_cast<int>(0x800003FCu), 0xFF},
    };
    for (const auto& c : cases) {
        // The setter changes its argument in place, so it works on a copy and the original stays
        // available for the failure message.
        int flags = c.flags;
        setCondHedgeType(flags, static_cast<ECMHedgeType>(c.type));
        EXPECT_EQ(c.stored, flags) << c.flags << " " << c.type;
        // Reading has to mask after the shift: in the last case the sign bit is set, and it must
        // not leak into the type.
        EXPECT_EQ(c.read, getCondHedgeType(flags));
    }
}

TEST(CondHedgeFlagsTest, GroupTypeBitsKeepTheOtherBits)
{
    // The group type occupies bits 15 to 17: 7 << 15 is 0x38000. For 9 only the low three bits
    // count, 9 & 7 = 1, which is stored as 0x8000.
    struct {
        int flags;
        int groupType;
        int stored;
        int read;
    } cases[] = {
        {0, 1, 0x8000, 1},
        {0, 7, 0x38000, 7},
        {0, 9, 0x8000, 1},  // low 3 bits
        {-1, 0, ~0x38000, 0},
        {0x3FC, 5, 0x3FC | (5 << 15), 5},  // the hedge type stays
    };
    for (const auto& c : cases) {
        int flags = c.flags;
        setCondHedgeGroupType(flags, static_cast<ECMHedgeGroupType>(c.groupType));
        EXPECT_EQ(c.stored, flags) << c.flags << " " << c.groupType;
        EXPECT_EQ(c.read, getCondHedgeGroupType(flags));
        // The two types share one word, so writing the group type must leave the hedge type
        // readable as before, also when all its bits are set.
        EXPECT_EQ(getCondHedgeType(c.flags), getCondHedgeType(flags));
    }
}

TEST(CondHedgeFlagsTest, TypeNames)
{
    // Values without a name of their own, here 6 and 255, get the name of type 0. The value 255 is
    // the largest that the eight bits in the flag word can hold.
    const std::map<int, std::string> names = {
        {0, "多腿套利"}, {1, "篮子交易"}, {2, "表格策略"}, {3, "期权策略"},
        {4, "比例平仓"}, {5, "套利策略"}, {6, "多腿套利"}, {255, "多腿套利"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(n.second, getCondHedgeTypeName(static_cast<ECMHedgeType>(n.first))) << n.first;
    }
}

TEST(CondHedgeFlagsTest, ReverseOperatorsAndHedgeTypes)
{
    // The reversal swaps 2 with 4 and 3 with 5, so applying it twice gives these four back. The
    // other values tested, a negative one included, become 0.
    const std::map<int, int> reversed = {{0, 0}, {1, 0}, {2, 4}, {3, 5}, {4, 2}, {5, 3}, {6, 0}, {13, 0}, {-1, 0}};
    for (const auto& r : reversed) {
        EXPECT_EQ(r.second, getReverseOperator(static_cast<ECommandConditionOperator>(r.first))) << r.first;
    }
    for (int type = -1; type <= 9; ++type) {
        // Between 0 and 9 the accepted types are exactly those with bit 1 set. The value -1 has
        // that bit too and is refused, so a plain bit test would not do.
        const bool expected = type == 2 || type == 3 || type == 6 || type == 7;
        EXPECT_EQ(expected, H::isCondHedgeType(static_cast<EKpHedgeType>(type))) << type;
    }
}

// Checks one builder field by field and then measures the other two against its result.
TEST(CondHedgeParamTest, PriceConditionBuilders)
{
    const CCondHedgeParam param = genCondParam("SHFE", "cu2401", CMD_COND_OP_GREATER_EQUAL, 12.5);
    EXPECT_EQ(0, param.m_nFlags);
    EXPECT_EQ(0, param.m_nMode);
    EXPECT_EQ(CMD_COND_OP_GREATER_EQUAL, param.m_nOperator);
    // The tolerance and the number per round start at the largest value of their types, not at
    // zero.
    EXPECT_EQ(DBL_MAX, param.m_dTolerance);
    EXPECT_EQ(12.5, param.m_dValue);
    EXPECT_EQ(2147483647, param.m_nNumPerRound);
    EXPECT_EQ(0.0, param.m_dSecondValue);
    ASSERT_TRUE(param.m_expression);
    ASSERT_EQ(1u, param.m_expression->m_tokens.size());
    const CCommandConditionToken& token = *param.m_expression->m_tokens[0];
    // Only four members are set here; the others keep what the constructor gives them, so a
    // builder that touched more of the token would fail the comparison.
    CCommandConditionToken expected;
    expected.m_nTokenType = CMD_COND_TOKEN_PRICE;
    expected.m_nPriceType = PRICE_TYPE_LATEST;
    expected.m_strMarket = "SHFE";
    expected.m_strCode = "cu2401";
    EXPECT_TRUE(token.isEqual(expected)) << token.toString();

    // The other two differ only in their flag bit; each call builds an expression of its own.
    struct {
        CCondHedgeParam built;
        int flags;
    } variants[] = {
        {genCertainlyCondParam("SHFE", "cu2401", CMD_COND_OP_GREATER_EQUAL, 12.5), 0x1},
        {genImposibleCondParam("SHFE", "cu2401", CMD_COND_OP_GREATER_EQUAL, 12.5), 0x2},
    };
    for (auto& v : variants) {
        EXPECT_EQ(v.flags, v.built.m_nFlags);
        EXPECT_NE(param.m_expression.get(), v.built.m_expression.get());
        // Clearing the flag removes the one intended difference, and isEqual then compares the
        // rest. The expressions are separate objects, so equality cannot depend on their
        // addresses.
        v.built.m_nFlags = 0;
        EXPECT_TRUE(v.built.isEqual(param));
    }
}

TEST(CondHedgeParamTest, FieldRoundTripReplacesAndMovesLast)
{
    CCondHedgeParam param = genCondParam("DCE", "m2405", CMD_COND_OP_LESS, -3.25);
    // The hedge type lives inside m_nFlags, so it travels with the flag word; the last check of
    // this test reads it back through a command.
    setCondHedgeType(param.m_nFlags, CM_HEDGE_TYPE_ARBITRAGE);
    param.m_groupMemberKeys[2] = {"acc-a", "acc-b"};
    param.m_strActiveKey = "leg-key";
    param.m_nPrecision = 2;
    // This writes into the parameter's own nested document, so the array ends up inside fk_2006
    // and not beside it.
    H::setGroupNumPerRound(param.m_params, {{2, 30}});

    bson::BSONObjBuilder initial;
    initial.append("a", 1);
    // The old value is text and sits between two other fields. The write must remove it whatever
    // its type, keep the order of its neighbours and add the new document at the end.
    initial.append("fk_2006", "old");
    initial.append("b", "x");
    bson::BSONObj document = initial.obj();

    ASSERT_TRUE(H::setCondHedgeParam(document, param));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "fk_2006"}), fieldNames(document));
    EXPECT_EQ(bson::kObject, document["fk_2006"].type());

    CCondHedgeParam back;
    ASSERT_TRUE(H::getCondHedgeParam(document, back));
    EXPECT_TRUE(back.isEqual(param)) << back.toString();
    // Reading the nested array back shows that m_params itself survives the round trip,
    // independent of what isEqual compares.
    std::map<int, int> numbers;
    EXPECT_TRUE(H::getGroupNumPerRound(back.m_params, numbers));
    EXPECT_EQ((std::map<int, int>{{2, 30}}), numbers);

    // A second write replaces the first: one element, still last.
    param.m_nMode = 3;
    ASSERT_TRUE(H::setCondHedgeParam(document, param));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "fk_2006"}), fieldNames(document));
    ASSERT_TRUE(H::getCondHedgeParam(document, back));
    EXPECT_EQ(3, back.m_nMode);

    auto command = boost::make_shared<COrderCommand>();
    // An empty pointer and a command without the field both read as type 0, so callers need no
    // check of their own before asking.
    EXPECT_EQ(0, getCondHedgeType(boost::shared_ptr<COrderCommand>()));
    EXPECT_EQ(0, getCondHedgeType(command));
    command->m_params = document;
    EXPECT_EQ(CM_HEDGE_TYPE_ARBITRAGE, getCondHedgeType(command));
}

TEST(CondHedgeParamTest, AbsentOrForeignParamFields)
{
    CCondHedgeParam param;
    // A value other than the default shows whether a failed read touched the record.
    param.m_nMode = 7;
    EXPECT_FALSE(H::getCondHedgeParam(bson::BSONObj(), param));
    EXPECT_EQ(7, param.m_nMode);

    // Present but no document: true, record unchanged. A command of that kind has no hedge type.
    bson::BSONObjBuilder b;
    b.append("fk_2006", 5);
    const bson::BSONObj document = b.obj();
    // The result tells whether the field is present, not whether a parameter was read. A caller
    // that relies on true alone may go on with its old record.
    EXPECT_TRUE(H::getCondHedgeParam(document, param));
    EXPECT_EQ(7, param.m_nMode);
    auto command = boost::make_shared<COrderCommand>();
    command->m_params = document;
    EXPECT_EQ(0, getCondHedgeType(command));
}

TEST(CondHedgeFieldsTest, StatusConversions)
{
    // The start value 9 shows that an absent status is written as -1 along with the false result,
    // unlike the parameter read, which leaves its output alone.
    ECMHedgeStatus status = static_cast<ECMHedgeStatus>(9);
    EXPECT_FALSE(H::getCondHedgeStatus(bson::BSONObj(), status));
    EXPECT_EQ(-1, status);

    bson::BSONObj document;
    // The number 42 goes in and out unchanged, so neither side limits the status to a known set of
    // values.
    ASSERT_TRUE(H::setCondHedgeStatus(document, static_cast<ECMHedgeStatus>(42)));
    EXPECT_EQ(bson::kNumberInt, document["fk_2007"].type());
    EXPECT_TRUE(H::getCondHedgeStatus(document, status));
    EXPECT_EQ(42, status);

    // Doubles lose their fraction towards zero, so -3.9 becomes -3, and those out of range stop at
    // the int limits. Text and NaN become 0, and the result is still true because the field
    // exists.
    struct {
        bson::BSONObj stored;
        int expected;
    } cases[] = {
        {BSON("fk_2007" << 3.9), 3},
        {BSON("fk_2007" << -3.9), -3},
        {BSON("fk_2007" << ((1LL << 32) + 5)), 5},  // an int64 keeps its low 32 bits
        {BSON("fk_2007" << "7"), 0},
        {BSON("fk_2007" << std::numeric_limits<double>::quiet_NaN()), 0},
        {BSON("fk_2007" << 1e300), 2147483647},
        {BSON("fk_2007" << -1e300), -2147483647 - 1},
    };
    for (const auto& c : cases) {
        // Starting each case from 9 keeps a result of the previous case from passing for a fresh
        // one.
        status = static_cast<ECMHedgeStatus>(9);
        EXPECT_TRUE(H::getCondHedgeStatus(c.stored, status)) << c.stored.toString();
        EXPECT_EQ(c.expected, status) << c.stored.toString();
    }
}

TEST(CondHedgeFieldsTest, GroupMapsAsFlatArrays)
{
    bson::BSONObj document = BSON("z" << 1);
    // The map sorts its keys, so the array reads -1, "km", 2, "", 5, "k5". The empty text has to
    // be stored as well, or the pairs after it would shift.
    const std::map<int, std::string> keys = {{5, "k5"}, {-1, "km"}, {2, ""}};
    ASSERT_TRUE(H::setGroupActiveKeys(document, keys));
    ASSERT_TRUE(H::setGroupNumPerRound(document, {{3, 10}, {1, 20}}));
    // Each setter appends its field behind those already there, so the arrays follow z in the
    // order of the two calls.
    EXPECT_EQ((std::vector<std::string>{"z", "fk_2012", "fk_2013"}), fieldNames(document));

    // Ascending keys, int32 keys, text or int32 values, elements named by position.
    const bson::BSONObj activeArray = document["fk_2012"].embeddedObject();
    EXPECT_EQ(bson::kArray, document["fk_2012"].type());
    EXPECT_EQ((std::vector<std::string>{"0", "1", "2", "3", "4", "5"}), fieldNames(activeArray));
    // Pair n has its key at position 2n and its value at 2n + 1, so key 5, the third pair, is
    // found at position 4.
    EXPECT_EQ(-1, activeArray["0"].Int());
    EXPECT_EQ("km", activeArray["1"].String());
    EXPECT_EQ(5, activeArray["4"].Int());
    const bson::BSONObj roundArray = document["fk_2013"].embeddedObject();
    EXPECT_EQ(1, roundArray["0"].Int());
    EXPECT_EQ(bson::kNumberInt, roundArray["1"].type());
    EXPECT_EQ(20, roundArray["1"].Int());

    std::map<int, std::string> activeBack;
    EXPECT_TRUE(H::getGroupActiveKeys(document, activeBack));
    EXPECT_EQ(keys, activeBack);
    std::map<int, int> roundBack;
    EXPECT_TRUE(H::getGroupNumPerRound(document, roundBack));
    EXPECT_EQ((std::map<int, int>{{1, 20}, {3, 10}}), roundBack);

    // An empty map gives an empty array.
    ASSERT_TRUE(H::setGroupNumPerRound(document, {}));
    EXPECT_EQ(bson::kArray, document["fk_2013"].type());
    EXPECT_TRUE(document["fk_2013"].embeddedObject().isEmpty());
}

TEST(CondHedgeFieldsTest, FlatArrayReading)
{
    // Reading adds to the map: existing entries keep their values.
    struct {
        // The first value for a key wins: 1, A, 1, B gives A. A value that is no text is read as
        // an empty one, a text key becomes 0, and 2.9 becomes 2. A last key without a value, like
        // the 4, is dropped.
        bson::BSONObj document;
        std::map<int, std::string> before;
        bool result;
        std::map<int, std::string> after;
    } active[] = {
        {BSON("fk_2012" << BSON_ARRAY(1 << "A" << 1 << "B")), {}, true, {{1, "A"}}},
        {BSON("fk_2012" << BSON_ARRAY(5 << 7)), {}, true, {{5, ""}}},
        {BSON("fk_2012" << BSON_ARRAY(2.9 << "x" << "q" << "y" << 4)), {}, true, {{2, "x"}, {0, "y"}}},
        {BSON("fk_2012" << BSON_ARRAY(1 << "A")), {{1, "old"}, {9, "z"}}, true, {{1, "old"}, {9, "z"}}},
        {BSON("fk_2012" << 12), {{4, "d"}}, true, {{4, "d"}}},
        {BSON("other" << BSON_ARRAY(1 << "A")), {{4, "d"}}, false, {{4, "d"}}},
    };
    for (auto& c : active) {
        // The getter adds to the map it is given, so each case works on a copy of its starting
        // entries.
        std::map<int, std::string> keys = c.before;
        // The result only reports that the field exists. For the number 12 it is true although
        // nothing was read.
        EXPECT_EQ(c.result, H::getGroupActiveKeys(c.document, keys)) << c.document.toString();
        EXPECT_EQ(c.after, keys) << c.document.toString();
    }

    struct {
        // Keys and values convert by the same rules as the status: text and NaN give 0, 7.5 gives
        // 7 and 1e300 gives the largest int. The lone 3 at the end has no value and adds no entry.
        bson::BSONObj document;
        std::map<int, int> after;
    } rounds[] = {
        {BSON("fk_2013" << BSON_ARRAY(1 << 2 << 3)), {{1, 2}}},
        {BSON("fk_2013" << BSON_ARRAY(1 << "n" << 2 << 7.5)), {{1, 0}, {2, 7}}},
        {BSON("fk_2013" << BSON_ARRAY(std::numeric_limits<double>::quiet_NaN() << 1e300)), {{0, 2147483647}}},
        {BSON("fk_2013" << BSON("0" << 1 << "1" << 2)), {}},  // a document, not an array
    };
    for (auto& c : rounds) {
        std::map<int, int> numbers;
        EXPECT_TRUE(H::getGroupNumPerRound(c.document, numbers)) << c.document.toString();
        EXPECT_EQ(c.after, numbers) << c.document.toString();
    }
}

TEST(CondHedgeFieldsTest, GroupIdAndCountBothPresent)
{
    // The old count is text and stands before q. After the write q comes first, followed by the
    // group id and the count, each present once.
    bson::BSONObj leg = BSON("fk_2015" << "stale" << "q" << 1);
    ASSERT_TRUE(H::setGroupIdAndCount(leg, 8, 3));
    EXPECT_EQ((std::vector<std::string>{"q", "fk_2014", "fk_2015"}), fieldNames(leg));
    int groupId = 0;
    int groupCount = 0;
    EXPECT_TRUE(H::getGroupIdAndCount(leg, groupId, groupCount));
    EXPECT_EQ(8, groupId);
    EXPECT_EQ(3, groupCount);

    // The result is true only if both fields exist, but a field that does exist is stored even
    // when the other is missing: fk_2014 alone returns false and still sets the id to 4. Callers
    // must not take false to mean that both outputs are unchanged.
    struct {
        bson::BSONObj document;
        bool result;
        int groupId, groupCount;
    } cases[] = {
        {BSON("fk_2014" << 4), false, 4, -5},
        {BSON("fk_2015" << 6), false, -5, 6},
        {bson::BSONObj(), false, -5, -5},
        {BSON("fk_2014" << "x" << "fk_2015" << 2.5), true, 0, 2},
    };
    for (const auto& c : cases) {
        // The value -5 occurs in no document here, so finding it afterwards means that the output
        // was not written.
        groupId = -5;
        groupCount = -5;
        EXPECT_EQ(c.result, H::getGroupIdAndCount(c.document, groupId, groupCount)) << c.document.toString();
        EXPECT_EQ(c.groupId, groupId) << c.document.toString();
        EXPECT_EQ(c.groupCount, groupCount) << c.document.toString();
    }
}

TEST(CondHedgeFieldsTest, MalformedDocumentLeavesItUnchanged)
{
    // A document holding an element of an unknown type: every writer refuses it and keeps it as it was.
    const bson::BSONObj good = BSON("a" << 1);
    std::string bytes(good.objdata(), good.objsize());
    // A BSON document begins with a four-byte length, so byte 4 is the type of its first element.
    // The length stays valid and only the element is spoiled.
    bytes[4] = 0x55;  // an element type that does not exist
    // The document refers to the bytes of the string and does not copy them, so the string has to
    // outlive it and stay unmodified.
    bson::BSONObj bad(bytes.data());
    const bson::BSONObj before = bad;

    test::CLogCapture capture(g_QNStdLogger);
    CCondHedgeParam param;
    EXPECT_FALSE(H::setCondHedgeParam(bad, param));
    EXPECT_FALSE(H::setCondHedgeStatus(bad, static_cast<ECMHedgeStatus>(1)));
    EXPECT_FALSE(H::setGroupActiveKeys(bad, {{1, "a"}}));
    EXPECT_FALSE(H::setGroupNumPerRound(bad, {{1, 2}}));
    // This setter tries its second field even after the first has failed, which is why five calls
    // leave six messages.
    EXPECT_FALSE(H::setGroupIdAndCount(bad, 1, 2));
    // Both sides are char pointers, so this compares addresses: a refused write must not have put
    // a new document in place of the old one.
    EXPECT_EQ(before.objdata(), bad.objdata());
    const std::vector<std::string> expected = {
        "setCondHedgeParam failure.", "setCondHedgeStatus failure.", "fillOtherParam type fk_2012 failure.",
        "fillOtherParam type fk_2013 failure.", "fillOtherParam type fk_2014 failure.",
        "fillOtherParam type fk_2015 failure.",
    };
    // The number 10000 is the DEBUG level of log4cxx. Comparing the whole list also fixes the
    // order of the messages and admits no further one at that level.
    EXPECT_EQ(expected, capture.messagesAt(10000));
}

}  // namespace
}  // namespace qnservice
