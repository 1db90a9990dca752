// Trade ways of holdings, deal stop-loss keys and the runner of a command.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>

#include "calc/COrderCommandHelper.h"
#include "command/CCmdRunnerHelper.h"
#include "command/CDealStopLossKey.h"
#include "command/CSharesHodingHelper.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

// Checks the way of each operation type and then the permission that follows from it. Many types
// lie next to each other on purpose, such as 22, 23 and 24, so that a range drawn too wide or too
// narrow fails.
TEST(SharesHodingHelperTest, WaysAndTrade)
{
    struct {
        int operationType;
        EKpTradeWayType way;
    } const cases[] = {
        {17, KP_TRADE_WAY_NONE}, {18, KP_TRADE_WAY_2},   {20, KP_TRADE_WAY_2},   {22, KP_TRADE_WAY_2},
        {23, KP_TRADE_WAY_NONE}, {24, KP_TRADE_WAY_2},   {25, KP_TRADE_WAY_NONE}, {1043, KP_TRADE_WAY_2},
        {1044, KP_TRADE_WAY_2},  {1045, KP_TRADE_WAY_NONE}, {56, KP_TRADE_WAY_NONE}, {57, KP_TRADE_WAY_1},
        {60, KP_TRADE_WAY_1},    {64, KP_TRADE_WAY_1},   {65, KP_TRADE_WAY_NONE}, {1037, KP_TRADE_WAY_1},
        {1038, KP_TRADE_WAY_1},  {1039, KP_TRADE_WAY_NONE}, {1103, KP_TRADE_WAY_1}, {1104, KP_TRADE_WAY_1},
        {0, KP_TRADE_WAY_NONE},  {-1, KP_TRADE_WAY_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSharesHodingHelper::getWayByOpt(c.operationType), c.way) << c.operationType;
        // The values 0 to 3 cover each combination of the two way bits. Type 20 has way 2, so it
        // may trade for 2 and 3 but not for 0 and 1.
        for (int ways = 0; ways < 4; ++ways) {
            const bool expected = (c.way == KP_TRADE_WAY_1 && (ways & 1)) || (c.way == KP_TRADE_WAY_2 && (ways & 2));
            EXPECT_EQ(CSharesHodingHelper::canTrade(c.operationType, ways), expected)
                << c.operationType << " ways " << ways;
        }
    }
    EXPECT_FALSE(CSharesHodingHelper::canTrade(20, 1));
    EXPECT_TRUE(CSharesHodingHelper::canTrade(20, 2));
    EXPECT_TRUE(CSharesHodingHelper::canTrade(60, 1));
    EXPECT_FALSE(CSharesHodingHelper::canTrade(99, -1));  // every bit set admits no type without a way
}

TEST(DealStopLossKeyTest, KeyAndValueSemantics)
{
    EXPECT_EQ(CDealStopLossKey(7, "a", "b").genKey(), "7" + KEY_SPLITTER + "a" + KEY_SPLITTER + "b");
    // Empty parts still leave both splitters in the key, so the position of each part is kept.
    EXPECT_EQ(CDealStopLossKey(-12, "", "").genKey(), "-12" + KEY_SPLITTER + KEY_SPLITTER);

    static_assert(std::is_copy_constructible<CDealStopLossKey>::value, "copyable");
    // A move that cannot throw lets std::vector move the keys instead of copying them when it
    // grows.
    static_assert(std::is_nothrow_move_constructible<CDealStopLossKey>::value, "movable");
    CDealStopLossKey original(3, "SH", "600000");
    CDealStopLossKey copy = original;
    // Changing the copy must not reach the original, so each key has to hold its own text.
    copy.m_strFirst = "SZ";
    EXPECT_EQ(original.genKey(), "3" + KEY_SPLITTER + "SH" + KEY_SPLITTER + "600000");
    CDealStopLossKey moved = std::move(copy);
    EXPECT_EQ(moved.genKey(), "3" + KEY_SPLITTER + "SZ" + KEY_SPLITTER + "600000");
    moved = original;
    EXPECT_EQ(moved.genKey(), original.genKey());
}

TEST(CmdRunnerHelperTest, RunnerStatus)
{
    // The table below spells the field name out, so the test stops here if the lookup yields
    // another name.
    const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_CMD_RUNNER);
    ASSERT_EQ(key, "k_cmd_runner");
    typedef CCmdRunnerHelper H;
    struct {
        const char* label;
        bson::BSONObj params;
        const char* runner;
        H::ECmdRunnerStatus expected;
    } const cases[] = {
        {"no field", BSON("a" << 1 << "k_cmd" << 2), "k_cmd_runner", H::CMD_RUNNER_NONE},
        {"empty document", bson::BSONObj(), "k_cmd_runner", H::CMD_RUNNER_NONE},
        {"the field, any value", BSON("k_cmd_runner" << 5), "k_cmd_runner", H::CMD_RUNNER_THIS},
        {"the field, another runner", BSON("k_cmd_runner" << "k_cmd_runner"), "server", H::CMD_RUNNER_OTHER},
        {"a longer name matches", BSON("x" << 1 << "k_cmd_runner_srv" << true), "k_cmd_runner_srv",
         H::CMD_RUNNER_THIS},
        {"a longer name against the bare key", BSON("k_cmd_runner_srv" << true), "k_cmd_runner",
         H::CMD_RUNNER_OTHER},
        {"the first matching element decides", BSON("k_cmd_runner_a" << 1 << "k_cmd_runner" << 2),
         "k_cmd_runner", H::CMD_RUNNER_OTHER},
        {"an empty runner text", BSON("k_cmd_runner" << 1), "", H::CMD_RUNNER_OTHER},
    };
    // The first element whose name starts with the key decides, and its whole name is compared
    // with the runner; its value plays no part. For k_cmd_runner_a followed by k_cmd_runner, the
    // runner k_cmd_runner gets OTHER, because the longer name comes first and differs.
    for (const auto& c : cases) {
        EXPECT_EQ(H::getCmdRunnerStatus(c.params, c.runner), c.expected) << c.label;
    }
}

}  // namespace
}  // namespace qnservice
