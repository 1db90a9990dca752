// The one-line text of an order setting: every position written and read back, short and malformed texts,
// and the single-order options bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include <boost/algorithm/string/join.hpp>

#include "bson/bson.h"
#include "command/CAlgoPlus2Param.h"
#include "command/COrderSettingHelper.h"
#include "support/DecimalCommaLocale.h"
#include "utils/StringUtils.h"

namespace qnservice {
namespace {

using H = COrderSettingHelper;

// Checks the conversion between a COrderSetting and its one-line text, in which 58 tokens are
// joined by "+". filledSetting builds a setting with distinctive values, orderSettingToString
// writes it, tokensOf cuts the text apart so that single positions can be looked at, and
// stringToOrderSetting reads it back. A read does not restore the setting exactly, so asReadBack
// first applies the known differences to the expected side. The remaining tests feed in shortened,
// shifted, malformed and overlong texts, switch the process locale, and exercise the options bit
// without any text.
std::vector<std::string> tokensOf(const std::string& text)
{
    std::vector<std::string> tokens;
    utils::split(tokens, text, "+");
    return tokens;
}

// Every position away from its default, with values the position's number format renders exactly.
COrderSetting filledSetting(bool switchesOn)
{
    COrderSetting s;
    s.m_nOrderType = 2;
    s.m_nCarried02 = -7;
    s.m_nPriceType = 11;
    s.m_dPacingValueA = 1.25;
    s.m_dPacingValueB = -3.5;
    s.m_nPacingCount = 4;
    // INT_MAX here and INT_MIN further down put both ends of the int range through the text, so a
    // reader that clamps or wraps too early fails the round trip.
    s.m_nCarried07 = INT_MAX;
    s.m_dCarried08 = 0.0625;
    s.m_dCarried09 = DBL_MAX;
    s.m_nSuperPriceType = 3;
    s.m_dSuperPriceValue = 2.0;
    s.m_dSuperPriceRatio = DBL_MAX;
    s.m_nOptionValueC = INT_MIN;
    s.m_dOptionValueD = 1e6;
    s.m_nSingleOrderValue = 15;
    s.m_nMaxSingleOrderVolume = 1600;
    s.m_nAbsoluteTime = 1;
    s.m_nValidDuration = 180;
    s.m_nValidStart = 1700000000;
    s.m_nValidEnd = 1700003600;
    s.m_nOptionValueE = 21;
    s.m_nVolumePerOrderMode = 1;
    s.m_dVolumePerOrderRatio = 0.5;
    s.m_nVolumePerOrderCount = 24;
    s.m_nSuperPriceCompanion = 25;
    s.m_dOptionValueF = 0.25;
    s.m_dCarried27 = -12.75;
    s.m_nCarried28 = 28;
    s.m_nCarried29 = 29;
    s.m_dCarried30 = 30.5;
    s.m_nTriggerType = 31;
    s.m_dTriggerPrice = 10.125;
    s.m_bTriggerValueGEnabled = switchesOn;
    s.m_dTriggerValueG = 34.5;
    s.m_bTriggerValueHEnabled = switchesOn;
    s.m_dTriggerValueH = -DBL_MAX;
    s.m_nCarried37 = 37;
    s.m_nCarried38 = 38;
    s.m_nCarried39 = 39;
    s.m_nCarried40 = 40;
    // False is written as "0" but comes back as true, so the written token and the read value can
    // be checked separately.
    s.m_bFlag41 = false;
    s.m_strText42 = "first text";
    s.m_nSpreadLimitType = 1;
    s.m_dSpreadLimit = 0.02;
    s.m_dSpreadLimitRatio = DBL_MAX;
    s.m_bCarried46 = switchesOn;
    s.m_nCarried47 = 47;
    // The two leading bytes do not form valid UTF-8, so the text has to pass through as raw bytes,
    // its space included.
    s.m_strText48 = "\xD6\xD0 second";
    s.m_nExtraParamFlags = 0x10;
    s.m_bPriceRangeEnabled = switchesOn;
    s.m_dPriceRangeBound = 9.875;
    s.m_dCarried52 = 52.5;
    s.m_nCarried53 = 53;
    s.m_dCarried56 = 56.25;
    s.m_nSingleOrderOptions = 5;

    // Positions 54, 55 and 58 have no member of their own: they are taken from this document, as
    // the minimum money, the trade style and the algorithm.
    bson::BSONObjBuilder params;
    params.append("dSingleOrderMoneyMin", 1000.5).append("trade_style", 2.0);
    s.m_params = params.obj();
    // The algorithm is added to the finished document, so this has to follow the assignment of
    // m_params, which would otherwise replace it. Period 10, offset 1.5 and the MA switch become
    // the token "prdA10SoffA1.5SflagA1".
    CAlgoPlus2Param algo(10, 1.5);
    algo.setUseMA(true);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns a setting.
    EXPECT_TRUE(algo.fillBson(s.m_params));
    return s;
}

// What a read gives back of a written setting: flag 41 is set by every read, a value whose switch is off
// carries no value.
COrderSetting asReadBack(COrderSetting s)
{
    s.m_bFlag41 = true;
    if (!s.m_bTriggerValueGEnabled) {
        s.m_dTriggerValueG = DBL_MAX;
    }
    if (!s.m_bTriggerValueHEnabled) {
        s.m_dTriggerValueH = DBL_MAX;
    }
    // The range bound falls back to 0.0, not to DBL_MAX as the two trigger values do.
    if (!s.m_bPriceRangeEnabled) {
        s.m_dPriceRangeBound = 0.0;
    }
    return s;
}

TEST(OrderSettingHelperTest, EveryPositionRoundTrips)
{
    // With the switches on, the three guarded values must survive; with them off, the same values
    // are in the setting but must come back as their "no value" figures.
    for (const bool switchesOn : {true, false}) {
        const COrderSetting setting = filledSetting(switchesOn);
        const std::string text = H::orderSettingToString(setting);
        const std::vector<std::string> tokens = tokensOf(text);
        // The count also shows that no value brought a "+" of its own: DBL_MAX or 1e6 written with
        // "e+" would add tokens and move everything behind them.
        ASSERT_EQ(58u, tokens.size()) << text;

        const COrderSetting back = H::stringToOrderSetting(text);
        EXPECT_TRUE(back.isEqual(asReadBack(setting)))
            << "written " << text << "\nread as " << H::orderSettingToString(back);
        EXPECT_EQ(DBL_MAX, back.m_dCarried09);
        // The value used with the switch on is the negative maximum, so a kept value cannot be
        // mistaken for the DBL_MAX that stands for a switched-off one.
        EXPECT_EQ(switchesOn ? -DBL_MAX : DBL_MAX, back.m_dTriggerValueH);
        // Reading the written text again writes the same text.
        EXPECT_EQ(H::orderSettingToString(back), H::orderSettingToString(H::stringToOrderSetting(
                                                     H::orderSettingToString(back))));
    }

    const std::vector<std::string> tokens = tokensOf(H::orderSettingToString(filledSetting(true)));
    // Positions count from 1, hence the minus one at the lookup. The number format belongs to the
    // position: 1.25 is "1.2500" at position 4, while 0.0625 at position 8 has no padding and
    // 1000.5 at position 54 gets two decimals.
    const struct {
        int position;
        const char* token;
    } rendered[] = {
        {1, "2"}, {4, "1.2500"}, {5, "-3.5000"}, {8, "0.0625"}, {13, "-2147483648"}, {26, "0.25"},
        {27, "-12.75"}, {33, "1"}, {35, "1"}, {41, "0"}, {42, "first text"}, {44, "0.0200"}, {51, "9.875"},
        {54, "1000.50"}, {55, "2.00"}, {56, "56.25"}, {57, "5"}, {58, "prdA10SoffA1.5SflagA1"},
    };
    for (const auto& r : rendered) {
        EXPECT_EQ(r.token, tokens[r.position - 1]) << "position " << r.position;
    }
}

// An algorithm offset written with an exponent used to carry "e+", which split the algorithm token at its "+"
// and lost the algorithm on the next read.
TEST(OrderSettingHelperTest, AnAlgorithmWithALargeOffsetSurvivesTheText)
{
    for (const double offset : {4.44444444e99, 1e16, -2.5e300, DBL_MAX}) {
        COrderSetting setting;
        ASSERT_TRUE(CAlgoPlus2Param(10, offset).fillBson(setting.m_params));
        const std::string text = H::orderSettingToString(setting);
        ASSERT_EQ(58u, tokensOf(text).size()) << text;

        const COrderSetting back = H::stringToOrderSetting(text);
        CAlgoPlus2Param algo;
        std::string read;
        ASSERT_TRUE(algo.parseBson(back.m_params, read)) << text << ": " << read;
        // Exact comparison: the text must carry enough digits to restore the very same double, up
        // to DBL_MAX.
        EXPECT_EQ(offset, algo.m_dOffset) << text;
        EXPECT_EQ(10, algo.m_nPeriod);
        // Stability is checked from the second text on, since the first read may already change
        // fields such as flag 41.
        const std::string again = H::orderSettingToString(back);
        EXPECT_EQ(again, H::orderSettingToString(H::stringToOrderSetting(again)));
    }
}

TEST(OrderSettingHelperTest, TheParameterDocumentGivesZerosAndNoAlgorithmWhenItHoldsNothing)
{
    COrderSetting setting;
    // The field fk_2029 is where the algorithm is kept. Text there that is no algorithm yields an
    // empty token 58 instead of being copied into the line.
    setting.m_params = BSON("other" << 1 << "fk_2029" << "not an algorithm");
    const std::vector<std::string> tokens = tokensOf(H::orderSettingToString(setting));
    ASSERT_EQ(58u, tokens.size());
    // Indexes count from 0, so 53, 54 and 57 are positions 54, 55 and 58.
    EXPECT_EQ("0.00", tokens[53]);
    EXPECT_EQ("0.00", tokens[54]);
    EXPECT_EQ("", tokens[57]);

    // Integers of the document count as numbers.
    setting.m_params = BSON("dSingleOrderMoneyMin" << 3 << "trade_style" << 4LL);
    const std::vector<std::string> numbers = tokensOf(H::orderSettingToString(setting));
    EXPECT_EQ("3.00", numbers[53]);
    EXPECT_EQ("4.00", numbers[54]);
}

TEST(OrderSettingHelperTest, TheEmptyTextGivesTheDefaults)
{
    const COrderSetting back = H::stringToOrderSetting("");
    // Missing tokens keep the constructor's defaults except in these four fields: the flag is set
    // by the read, and the three values are reset because their switches read as off.
    COrderSetting expected;
    expected.m_bFlag41 = true;
    expected.m_dTriggerValueG = DBL_MAX;
    expected.m_dTriggerValueH = DBL_MAX;
    expected.m_dPriceRangeBound = 0.0;
    EXPECT_TRUE(back.isEqual(expected)) << H::orderSettingToString(back);
    EXPECT_FALSE(back.m_bTriggerValueGEnabled);
    EXPECT_FALSE(back.m_bTriggerValueHEnabled);
    EXPECT_FALSE(back.m_bCarried46);
    EXPECT_FALSE(back.m_bPriceRangeEnabled);
    // Absent positions 54 and 55 create no entries, not even zeros.
    EXPECT_TRUE(back.m_params.isEmpty());
}

TEST(OrderSettingHelperTest, AnOlderTextOf53TokensLeavesTheDocumentAlone)
{
    const COrderSetting setting = filledSetting(true);
    std::vector<std::string> tokens = tokensOf(H::orderSettingToString(setting));
    // Cuts off positions 54 to 58, which include all three that feed the document.
    tokens.resize(53);
    const COrderSetting back = H::stringToOrderSetting(boost::algorithm::join(tokens, "+"));
    EXPECT_TRUE(back.m_params.isEmpty()) << back.m_params.toString();
    EXPECT_EQ(setting.m_nCarried53, back.m_nCarried53);
    EXPECT_EQ(setting.m_dPriceRangeBound, back.m_dPriceRangeBound);
    EXPECT_EQ(COrderSetting().m_dCarried56, back.m_dCarried56);
    EXPECT_EQ(COrderSetting().m_nSingleOrderOptions, back.m_nSingleOrderOptions);

    // Two more tokens set exactly those two entries, an empty one as 0, each replacing an earlier entry.
    tokens.push_back("");
    tokens.push_back("7.5");
    COrderSetting twice = H::stringToOrderSetting(boost::algorithm::join(tokens, "+"));
    EXPECT_EQ(0.0, twice.m_params["dSingleOrderMoneyMin"].Number());
    EXPECT_EQ(7.5, twice.m_params["trade_style"].Number());
    // Two fields and no third: without a token 58 no algorithm entry appears.
    EXPECT_EQ(2, twice.m_params.nFields());
}

TEST(OrderSettingHelperTest, APlusInsideATextFieldShiftsTheLaterPositions)
{
    COrderSetting setting = filledSetting(true);
    // Text fields are written without escaping. "a" stays at position 42, "7" takes 43, and each
    // later token moves up by one, so the algorithm becomes token 59.
    setting.m_strText42 = "a+7";
    const std::vector<std::string> written = tokensOf(H::orderSettingToString(setting));
    ASSERT_EQ(59u, written.size());

    const COrderSetting back = H::stringToOrderSetting(boost::algorithm::join(written, "+"));
    EXPECT_EQ("a", back.m_strText42);
    EXPECT_EQ(7, back.m_nSpreadLimitType);           // the rest of the text
    EXPECT_EQ(1.0, back.m_dSpreadLimit);             // the spread-limit type
    EXPECT_EQ("47", back.m_strText48);               // the integer before the second text
    EXPECT_EQ(56, back.m_nSingleOrderOptions);       // atoi of "56.25"
    // Token 58 is now the options word, which is no algorithm text; the written algorithm falls off the end.
    EXPECT_FALSE(back.m_params.hasField("fk_2029"));
}

TEST(OrderSettingHelperTest, MalformedNumbersReadAsFarAsTheyGo)
{
    // Splits into ten tokens, the fifth a single blank and the ninth empty. Text without a leading
    // number gives 0, trailing letters are dropped, integers out of range stop at INT_MAX or
    // INT_MIN, and 1e999 becomes infinity.
    const COrderSetting back = H::stringToOrderSetting("6+abc+12xyz+1.5e2+ +99999999999+-99999999999+1e999++7");
    EXPECT_EQ(6, back.m_nOrderType);
    EXPECT_EQ(0, back.m_nCarried02);
    EXPECT_EQ(12, back.m_nPriceType);
    EXPECT_EQ(150.0, back.m_dPacingValueA);
    EXPECT_EQ(0.0, back.m_dPacingValueB);
    EXPECT_EQ(INT_MAX, back.m_nPacingCount);
    EXPECT_EQ(INT_MIN, back.m_nCarried07);
    EXPECT_TRUE(std::isinf(back.m_dCarried08));
    EXPECT_EQ(COrderSetting().m_dCarried09, back.m_dCarried09);  // an empty token keeps the default
    EXPECT_EQ(7, back.m_nSuperPriceType);
    EXPECT_EQ(DBL_MAX, back.m_dSuperPriceValue);                 // absent
    EXPECT_EQ(2147483647, back.m_nValidStart);

    // Switches: only a number other than 0 turns them on.
    const struct {
        const char* token;
        bool on;
    } switches[] = {{"1", true}, {"-2", true}, {"0", false}, {"x", false}, {"", false}, {"0.9", false}};
    for (const auto& c : switches) {
        // All 58 positions are present but empty, except the switch at position 33 and its value
        // at 34. The switch is read as an integer, so "0.9" counts as 0 and leaves it off.
        std::vector<std::string> tokens(58);
        tokens[32] = c.token;
        tokens[33] = "4.5";
        EXPECT_EQ(c.on, H::stringToOrderSetting(boost::algorithm::join(tokens, "+")).m_bTriggerValueGEnabled)
            << c.token;
        // The token "4.5" is there in each case, yet it is dropped when the switch is off.
        EXPECT_EQ(c.on ? 4.5 : DBL_MAX,
                  H::stringToOrderSetting(boost::algorithm::join(tokens, "+")).m_dTriggerValueG) << c.token;
    }

    // Tokens past 58 are ignored, and an algorithm token that does not read leaves the document alone.
    std::vector<std::string> tokens(60, "1");
    tokens[57] = "prdA";
    const COrderSetting longer = H::stringToOrderSetting(boost::algorithm::join(tokens, "+"));
    EXPECT_EQ(1, longer.m_nSingleOrderOptions);
    EXPECT_FALSE(longer.m_params.hasField("fk_2029"));
    // Position 55 is still applied although the algorithm at position 58 could not be read.
    EXPECT_EQ(1.0, longer.m_params["trade_style"].Number());
}

TEST(OrderSettingHelperTest, NumbersIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied into a string because the pointer from setlocale may be overwritten by the next call.
    const std::string saved = previous != nullptr ? previous : "C";
    // A null result leaves the locale unchanged, so the skip has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    }
    // Under a decimal comma, a locale-dependent parse would stop at the point and give 1 instead
    // of 1.5.
    const COrderSetting back = H::stringToOrderSetting("0+0+0+1.5");
    // The locale belongs to the whole process, so it is put back before anything else runs.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(1.5, back.m_dPacingValueA);
}

TEST(OrderSettingHelperTest, WrittenNumbersIgnoreTheProcessLocale)
{
    const COrderSetting setting = filledSetting(true);
    const std::string classic = H::orderSettingToString(setting);
    std::string written;
    COrderSetting back;
    {
        test::CDecimalCommaLocale comma;
        // Unlike the preceding test, which skips, this one fails when the locale is missing.
        ASSERT_TRUE(comma.active()) << "the de_DE.UTF-8 locale is missing (scripts/install-deps.sh generates it)";
        written = H::orderSettingToString(setting);
        back = H::stringToOrderSetting(written);
    }
    EXPECT_EQ(classic, written);
    EXPECT_TRUE(back.isEqual(asReadBack(setting))) << "written " << written;
    const std::vector<std::string> tokens = tokensOf(written);
    ASSERT_EQ(58u, tokens.size());
    EXPECT_EQ("1.2500", tokens[3]);
    EXPECT_EQ("9.875", tokens[50]);
    EXPECT_EQ("1000.50", tokens[53]);
}

TEST(OrderSettingHelperTest, TheSystemSingleOrderMaximumIsBitZeroOfTheOptionsWord)
{
    // Only bit 0 may change: 3 becomes 2 when cleared, 2 becomes 3 when set, and -1 becomes -2
    // with its other bits intact. Setting a set bit or clearing a clear one leaves the word alone.
    const struct {
        int word;
        bool use;
        int expected;
    } cases[] = {{3, false, 2}, {2, true, 3}, {0, true, 1}, {1, true, 1}, {-1, false, -2}, {0x10, false, 0x10}};
    for (const auto& c : cases) {
        COrderSetting setting;
        setting.m_nSingleOrderOptions = c.word;
        H::setUseSysSingleOrderMax(setting, c.use);
        EXPECT_EQ(c.expected, setting.m_nSingleOrderOptions) << c.word;
        EXPECT_EQ(c.use, H::isUseSysSingleOrderMax(setting)) << c.word;
    }
    COrderSetting setting;
    // Another bit being set must not read as the switch.
    setting.m_nSingleOrderOptions = 4;
    EXPECT_FALSE(H::isUseSysSingleOrderMax(setting));
}

}  // namespace
}  // namespace qnservice
