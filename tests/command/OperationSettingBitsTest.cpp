// Single-bit options of the operation-setting word: each setter touches only its own bit.
#include <gtest/gtest.h>

#include <vector>

#include "record/OperationSettingHelper.h"

namespace qnservice {
namespace {

// Pairs a bit number with the getter and setter that must use it. Plain function pointers let
// every option run through the same loops, so a new option needs only a row in the table.
struct CBitCase {
    const char* name;
    unsigned bit;
    bool (*test)(EKpLimitedPriceType);
    void (*set)(EKpLimitedPriceType&, bool);
};

// Bits 5 and 6 are left out because the command mode uses that area.
const std::vector<CBitCase>& bitCases()
{
    typedef COperationSettingHelper H;
    static const std::vector<CBitCase> cases = {
        {"limited price", 0, &H::isLimitedPrice, &H::setLimitedPrice},
        {"allow fix param", 1, &H::isAllowFixParam, &H::setAllowFixParam},
        {"price range from limits", 2, &H::isUsePriceLimitCalcPriceRange, &H::setUsePriceLimitCalcPriceRange},
        {"disallow auto run", 3, &H::isDisallowAutoRun, &H::setDisallowAutoRun},
        {"quick unlimited", 4, &H::isQuickUnlimited, &H::setQuickUnlimited},
        {"conditional command", 7, &H::isConditionalCommand, &H::setConditionalCommand},
        {"cancel tasks with command", 8, &H::isCancelTaskWithCancelCommand, &H::setCancelTaskWithCancelCommand},
        {"round trading", 9, &H::isRoundTrading, &H::setRoundTrading},
    };
    return cases;
}

// Going through int keeps the bit pattern, so a word with bit 31 set becomes a negative value.
EKpLimitedPriceType word(unsigned value) { return static_cast<EKpLimitedPriceType>(static_cast<int>(value)); }

TEST(OperationSettingBitsTest, EachSetterChangesOnlyItsBitAndHigherBitsAreCarried)
{
    // All other bits clear, and all bits set (bit 31 and the command mode included).
    for (unsigned start : {0u, 0xFFFFFFFFu, 0x80000C00u | 0x40u}) {
        // Starting from 0, setting bit 3 gives 0x8 and clearing it returns to 0. Starting from all
        // ones, setting changes nothing and clearing gives 0xFFFFFFF7.
        for (const CBitCase& c : bitCases()) {
            const unsigned mask = 1u << c.bit;
            EKpLimitedPriceType w = word(start);
            c.set(w, true);
            EXPECT_EQ(start | mask, static_cast<unsigned>(w)) << c.name << " start " << start;
            EXPECT_TRUE(c.test(w)) << c.name;
            c.set(w, true);  // setting twice keeps it set
            EXPECT_EQ(start | mask, static_cast<unsigned>(w)) << c.name;
            c.set(w, false);
            EXPECT_EQ(start & ~mask, static_cast<unsigned>(w)) << c.name << " start " << start;
            EXPECT_FALSE(c.test(w)) << c.name;
        }
    }
}

TEST(OperationSettingBitsTest, EachTestReadsOnlyItsBit)
{
    for (const CBitCase& c : bitCases()) {
        EXPECT_TRUE(c.test(word(1u << c.bit))) << c.name;
        // The inverse word has every bit but the tested one, so a getter that looked at a neighbor
        // would wrongly return true.
        EXPECT_FALSE(c.test(word(~(1u << c.bit)))) << c.name;
    }
}

// Bits 4 and 7 lie on either side of the mode, so a setter with too wide a mask would damage it.
TEST(OperationSettingBitsTest, OptionSettersLeaveTheCommandModeAlone)
{
    EKpLimitedPriceType w = word(0);
    COperationSettingHelper::setCommandMode(w, static_cast<EKpCommandMode>(2));
    COperationSettingHelper::setConditionalCommand(w, true);
    COperationSettingHelper::setQuickUnlimited(w, true);
    EXPECT_EQ(2, static_cast<int>(COperationSettingHelper::getCommandMode(w)));
    // Mode 2 is stored as 0x40, that is, shifted left by five; 0x80 is the conditional bit and
    // 0x10 the quick one.
    EXPECT_EQ(0x40u | 0x80u | 0x10u, static_cast<unsigned>(w));
}

}  // namespace
}  // namespace qnservice
