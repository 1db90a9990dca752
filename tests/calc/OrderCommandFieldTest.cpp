/*
 * Exercises the helpers that read, set and remove single fields of a BSON command object,
 * addressed either by an ECommandFieldData number or by a key string. The number is first turned
 * into a key, so the key table underlies the tests that look for "trade_target" or "fk_2003" in
 * the result. Setters and the remover change the object passed to them, and their bool answer is
 * checked together with the content left behind. Refused calls are compared with a copy taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bson/bson.h"
#include "calc/COrderCommandHelper.h"

namespace {

using namespace qnservice;

// Keeps document order and repeated names, so one vector comparison shows both where a field ended
// up and that no duplicate survived; a lookup by name would show neither.
std::vector<std::string> fieldNames(const bson::BSONObj& object)
{
    std::vector<std::string> names;
    bson::BSONObjIterator it(object);
    while (it.more()) {
        names.push_back(it.next().fieldName());
    }
    return names;
}

ECommandFieldData field(int value)
{
    return static_cast<ECommandFieldData>(value);
}

TEST(OrderCommandFieldTest, KeyTable)
{
    // Numbers without a key of their own get "fk_" plus the signed decimal value, so 999 gives
    // "fk_999" and -1 gives "fk_-1". The smallest int is written as a subtraction because
    // 2147483648 does not fit an int.
    const struct {
        int value;
        const char* key;
    } cases[] = {
        {0, "m_strCmdLog1"}, {1, "otherParam"}, {2, "composeTradetype"}, {3, "forbidAdjustOrderNum"},
        {4, "nextuser"}, {5, "dbfRecord"}, {6, "strategy_command"}, {7, "m_eCmdType"},
        {8, "signalGroupEnable"}, {9, "signalGroupId"}, {10, "dealstoplossKey"}, {11, "fk_11"},
        {12, "trade_style"}, {13, "ficc_algo_param"}, {14, "price_flag"}, {15, "gt_algo_name"}, {16, "fk_16"},
        {999, "fk_999"}, {1000, "premarket"}, {1001, "premarket_serverrun"},
        {1002, "premarket_limitedpricetype"}, {1003, "premarket_cmddatelimit"}, {1004, "fk_1004"},
        {2000, "cmdCondParam"}, {2001, "quantity_strategy"}, {2002, "quantity_param"}, {2003, "fk_2003"},
        {2006, "fk_2006"}, {2020, "declare_type"}, {2023, "trade_target"}, {2024, "extra_lt"},
        {2025, "extra_lv"}, {2028, "k_cmd_runner"}, {2033, "customer_id"}, {3001, "cmd_canceler"},
        {3002, "cmd_param_opening_delvol"}, {3003, "cmd_minus_randomtime"}, {10000, "premarket_extendparam"},
        {10001, "hsdbf_comb_num"}, {10002, "hsdbf_secu_account"}, {10003, "hsdbf_asset_unit"},
        {10004, "hsdbf_product_id"}, {10005, "fk_10005"}, {-1, "fk_-1"}, {-2147483647 - 1, "fk_-2147483648"},
        // The numbered extension fields of commands, legs and order settings.
        {2007, "fk_2007"}, {2012, "fk_2012"}, {2013, "fk_2013"}, {2014, "fk_2014"}, {2015, "fk_2015"},
        {2029, "fk_2029"}, {2032, "fk_2032"}, {2036, "fk_2036"}, {2042, "fk_2042"}, {2046, "fk_2046"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key, COrderCommandHelper::getBsonKeyByFieldData(field(c.value))) << c.value;
    }
}

TEST(OrderCommandFieldTest, SetMovesTheFieldLastAndDropsDuplicates)
{
    // The old elements differ in type, string and int, yet both must go: a, trade_target, b,
    // trade_target becomes a, b, trade_target with the new value "4".
    bson::BSONObj object = BSON("a" << 1 << "trade_target" << "1" << "b" << 2 << "trade_target" << 7);
    EXPECT_TRUE(COrderCommandHelper::appendBsonFieldData(object, ECFD_TRADE_TARGET, "4"));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "trade_target"}), fieldNames(object));
    EXPECT_EQ("4", std::string(object.getStringField("trade_target")));

    // A refused set must answer false and leave the fields, their order and their values as they
    // were.
    const bson::BSONObj before = object;
    EXPECT_FALSE(COrderCommandHelper::appendBsonFieldData(object, ECFD_TRADE_TARGET, ""));
    EXPECT_EQ(0, object.woCompare(before));
}

TEST(OrderCommandFieldTest, FreeSetters)
{
    bson::BSONObj object = BSON("trade_style" << 1.0 << "x" << 1 << "trade_style" << 2.0);
    // Takes the key as text but replaces in the same way: 1.0 and 2.0 both disappear and 3.5 is
    // appended after x.
    EXPECT_TRUE(appendBsonDoubleParam(object, "trade_style", 3.5));
    EXPECT_EQ((std::vector<std::string>{"x", "trade_style"}), fieldNames(object));
    EXPECT_DOUBLE_EQ(3.5, object["trade_style"].Double());

    EXPECT_TRUE(appendBsonStringParam(object, "note", ""));
    // The type is checked as well because getStringField also answers an empty string for a
    // missing field.
    EXPECT_EQ(bson::kString, object["note"].type());
    EXPECT_EQ("", std::string(object.getStringField("note")));

    const bson::BSONObj before = object;
    EXPECT_FALSE(appendBsonStringParam(object, "", "v"));
    EXPECT_EQ(0, object.woCompare(before));

    // The double setter does not test its key.
    EXPECT_TRUE(appendBsonDoubleParam(object, "", 1.0));
    EXPECT_EQ("", fieldNames(object).back());
}

TEST(OrderCommandFieldTest, RemoveDropsEveryElementOfTheName)
{
    bson::BSONObj object = BSON("fk_2003" << 1 << "a" << 2 << "fk_2003" << 3);
    // ECFD_STOP_REASON maps to "fk_2003", so one call removes the elements holding 1 and 3. The
    // repeated call finds nothing and answers false.
    EXPECT_TRUE(COrderCommandHelper::removeBsonField(object, ECFD_STOP_REASON));
    EXPECT_EQ(std::vector<std::string>{"a"}, fieldNames(object));
    EXPECT_FALSE(COrderCommandHelper::removeBsonField(object, ECFD_STOP_REASON));
    EXPECT_EQ(std::vector<std::string>{"a"}, fieldNames(object));
}

TEST(OrderCommandFieldTest, RemoveAfterFailedRebuildAnswersFalse)
{
    // A document whose length fields lie cannot be rebuilt: it must stay as it was and the answer is false.
    bson::BSONObj good = BSON("fk_2003" << 1 << "a" << 2);
    // The bytes are copied so that good stays intact. The object built from raw.data() only points
    // into raw, which must therefore outlive it and not be resized.
    std::string raw(good.objdata(), good.objsize());
    raw[raw.size() - 1] = 0x7f;  // the terminating byte is no longer 0
    bson::BSONObj broken(raw.data());
    // Raw bytes are compared, since walking the elements of a damaged document is unreliable; the
    // length prefix is untouched, so objsize() still works.
    const std::string before(broken.objdata(), broken.objsize());
    EXPECT_FALSE(COrderCommandHelper::removeBsonField(broken, ECFD_STOP_REASON));
    EXPECT_EQ(before, std::string(broken.objdata(), broken.objsize()));
}

TEST(OrderCommandFieldTest, ReadCountsAnyTypeAsPresent)
{
    const bson::BSONObj object = BSON("trade_target" << "4" << "fk_2003" << 5);
    std::string value = "old";
    EXPECT_TRUE(COrderCommandHelper::parseBsonFieldData(object, ECFD_TRADE_TARGET, value));
    EXPECT_EQ("4", value);
    value = "old";
    // True means only that the field exists: the int 5 is not converted and value keeps "old". A
    // caller must preset value to tell the cases apart.
    EXPECT_TRUE(COrderCommandHelper::parseBsonFieldData(object, ECFD_STOP_REASON, value));
    EXPECT_EQ("old", value);
    EXPECT_FALSE(COrderCommandHelper::parseBsonFieldData(object, ECFD_CUSTOMER_ID, value));
    EXPECT_EQ("old", value);
}

}  // namespace
