// The configuration store: groups and flags by platform id, settings by key with fallbacks, defaults, loading
// (including documents of the wrong shape) and reads racing a reload.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <boost/filesystem.hpp>

#include "config/ConfigCollector.h"
#include "support/CapturingAppender.h"
#include "support/RoundsAcrossThreads.h"
#include "utils/LogCenter.h"

namespace {

using qnservice::test::CLogCapture;

// Supplies one well-formed configuration to the tests that need a filled store. Group members are
// platform ids, written as numbers or texts, or keys whose parts are joined by "/", such as
// "20001/SH/511880"; "*" stands for everything. Settings hold either one bare value or an object
// of values by key. The expectations below quote these numbers, so an entry changed here has to be
// changed there too, and a new member must not cover one of the ids or keys that the tests expect
// to be absent.
const char* const kDocument = R"json({
  "groups": {
    "kdmid": [10001, "10002"],
    "guosen": [30001],
    "ctp": ["*"],
    "notCalcMarginPts": [60071],
    "useNewBondRules": ["SH"],
    "isExemptTradingday": ["BJ"],
    "isNeedFixPriceByNonTradeMonetaryFund": ["SH/511990", "SZ"],
    "isMonetaryFundUseSloBalanceFirst": [10001, "20001/SH/511880"],
    "isFtOptionMarginUseDealPrice": ["cfg7"],
    "getPreOrderTYpe": [2]
  },
  "settings": {
    "useRegistRules": true,
    "getTechStockDate": 20190722,
    "getMarginCalcMethod": { "60071": 1, "*": 3 },
    "getSHQuoteContractIndex": { "10001": 2 },
    "getPrefixRefPts": { "10001": "QN" },
    "getSubFee": { "IF": 1.5, "cu": 2 },
    "getCalcGoldSingleMargin": { "Au(T+D)": 1, "mAu(T+D)": 1, "Ag(T+D)": 2 },
    "getSingleMarginProductName": { "IH": "IF" },
    "getOrderLimit": {
      "SH/600000/50": { "volume": 100000, "unit": "股" },
      "SH": { "volume": 1000000, "unit": "股" }
    },
    "getSHFixIncomeLimit": { "1": { "priceTick": 0.001, "values": [10, 20, 30, 40, 50, 60] } },
    "getIFOptionMarginAdjustRate": {
      "IO2306-C-4000": { "adjust": 0.3, "guarantee": 0.6 },
      "IO": { "adjust": 0.1, "guarantee": 0.5 },
      "*": { "adjust": 0.2, "guarantee": 0.4 }
    },
    "singleMarginProductGroups": [["IF", "IH", "IC"], ["cu", "al"]],
    "singleMarginExcludedProducts": ["IM"],
    "preOrderEnabled": true,
    "preOrderEndTime": 91500,
    "myOwnSetting": { "x": "y" }
  }
})json";

// The ids asked for here include near misses as well as members. isSomePt takes the group's name,
// while notCalcMarginPts and getPreOrderTYpe look into the group that bears their own name.
TEST(ConfigCollectorTest, GroupsAnswerByPlatformId)
{
    ConfigCollector config;
    ASSERT_TRUE(config.loadFromJson(kDocument));
    EXPECT_TRUE(config.lastLoadProblems().empty());

    EXPECT_TRUE(config.isSomePt("kdmid", 10001));
    EXPECT_TRUE(config.isSomePt("kdmid", 10002));   // a text member counts like a number
    EXPECT_FALSE(config.isSomePt("kdmid", 10003));
    EXPECT_FALSE(config.isSomePt("kcxp", 10001));   // group not configured
    EXPECT_TRUE(config.isSomePt("ctp", -5));         // "*" holds every platform
    EXPECT_TRUE(config.isSomePt("guosen", 30001));
    // 3000 is the beginning of the member 30001, so a comparison by leading digits would wrongly
    // answer true. Ids have to match whole.
    EXPECT_FALSE(config.isSomePt("guosen", 3000));
    EXPECT_TRUE(config.notCalcMarginPts(60071));
    EXPECT_FALSE(config.notCalcMarginPts(61071));
    EXPECT_TRUE(config.getPreOrderTYpe(2));
    EXPECT_FALSE(config.getPreOrderTYpe(1));
}

// Each per-platform flag reads the group named after it, and no other.
TEST(ConfigCollectorTest, EveryPerPlatformFlagReadsItsOwnGroup)
{
    using Flag = bool (ConfigCollector::*)(int) const;
    // Pairs each group name with the method expected to read it. A method fits the table only if
    // it takes one int, returns bool and is const; flags asked by market, code or text have other
    // signatures and are tested separately.
    const std::vector<std::pair<const char*, Flag>> flags = {
        {"notCalcMarginPts", &ConfigCollector::notCalcMarginPts},
        {"isNewExercise", &ConfigCollector::isNewExercise},
        {"isNeedCalcEnbaleVolueByEnableMarginPts", &ConfigCollector::isNeedCalcEnbaleVolueByEnableMarginPts},
        {"notCalcRiskDegreePts", &ConfigCollector::notCalcRiskDegreePts},
        {"isPlatform_RiskDegreeCalculatedByInverseAlgo",
         &ConfigCollector::isPlatform_RiskDegreeCalculatedByInverseAlgo},
        {"isCtpOptionPts", &ConfigCollector::isCtpOptionPts},
        {"notCalcStkMarginPt", &ConfigCollector::notCalcStkMarginPt},
        {"isNeedCalcAsset", &ConfigCollector::isNeedCalcAsset},
        {"isDirectRepayReducePositionPts", &ConfigCollector::isDirectRepayReducePositionPts},
        {"isCollateralTransferReducePosition", &ConfigCollector::isCollateralTransferReducePosition},
        {"isPledgeInReducePos", &ConfigCollector::isPledgeInReducePos},
        {"isAvailableNotIncludesSloBalancePts", &ConfigCollector::isAvailableNotIncludesSloBalancePts},
        {"isNotEtfRealTimeSettlement", &ConfigCollector::isNotEtfRealTimeSettlement},
        {"isDirectRepayRealtimeSettlementPts", &ConfigCollector::isDirectRepayRealtimeSettlementPts},
        {"isCollateralTransferRealtimeSettlement", &ConfigCollector::isCollateralTransferRealtimeSettlement},
        {"isSzEtfRealTimeSettlement", &ConfigCollector::isSzEtfRealTimeSettlement},
        {"isConvertBondOptDependPosition", &ConfigCollector::isConvertBondOptDependPosition},
        {"isTradeHKplatform", &ConfigCollector::isTradeHKplatform},
        {"isNeedNoLimitVoteNum", &ConfigCollector::isNeedNoLimitVoteNum},
        {"isNeedCalcCanUsePts", &ConfigCollector::isNeedCalcCanUsePts},
        {"isNeedMaxAmountPts", &ConfigCollector::isNeedMaxAmountPts},
        {"isRenewalNotUseTodayCompactsPts", &ConfigCollector::isRenewalNotUseTodayCompactsPts},
        {"isCanQueryOpVolumeByBrokerPts", &ConfigCollector::isCanQueryOpVolumeByBrokerPts},
        {"isNewEtf", &ConfigCollector::isNewEtf},
        {"isNeedFixMonetaryFundValue", &ConfigCollector::isNeedFixMonetaryFundValue},
        {"isNeedUseMidRateCalcProfit", &ConfigCollector::isNeedUseMidRateCalcProfit},
        {"notCalcShortOccupedMarginPts", &ConfigCollector::notCalcShortOccupedMarginPts},
        {"isCalcExeSettleFee", &ConfigCollector::isCalcExeSettleFee},
    };
    // Runs one round per flag on a fresh store, so nothing set for an earlier flag can help a
    // later one. If the method of row i read the group of another row, it would find 7 there
    // instead of 8, and both expectations below would fail, with the trace naming the row.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        ConfigCollector config;
        // Every other flag holds platform 7, this one holds platform 8 only.
        for (std::size_t j = 0; j < flags.size(); ++j) {
            config.setPlatformGroup(flags[j].first, {i == j ? 8 : 7});
        }
        SCOPED_TRACE(flags[i].first);
        EXPECT_TRUE((config.*flags[i].second)(8));
        EXPECT_FALSE((config.*flags[i].second)(7));
    }
    ConfigCollector config;
    // setFlag with a platform id puts that single id into the group, creating the group when the
    // store has none. The neighbouring id 20002 stays outside.
    config.setFlag("isNeedUseMidRateCalcProfit", 20001, true);
    EXPECT_TRUE(config.isNeedUseMidRateCalcProfit(20001));
    EXPECT_FALSE(config.isNeedUseMidRateCalcProfit(20002));
}

// A keyed setting is looked up under the key asked for, then under "*", and then the method's own
// default is answered. That default differs by method: 0 for the margin method, -1 for a contract
// index, an empty text for a prefix, and the product itself for a margin product name.
TEST(ConfigCollectorTest, SettingsByKeyWithFallbacks)
{
    ConfigCollector config;
    ASSERT_TRUE(config.loadFromJson(kDocument));

    EXPECT_EQ(1, config.getMarginCalcMethod(60071));
    EXPECT_EQ(3, config.getMarginCalcMethod(10001));   // "*" of the setting
    EXPECT_EQ(2, config.getSHQuoteContractIndex(10001));
    // The setting exists but holds neither 10002 nor "*", so the default -1 is answered. The next
    // line reaches the same default because the whole setting is absent from the document.
    EXPECT_EQ(-1, config.getSHQuoteContractIndex(10002));
    EXPECT_EQ(-1, config.getSZQuoteContractIndex(10001));
    EXPECT_EQ("QN", config.getPrefixRefPts(10001));
    EXPECT_EQ("", config.getPrefixRefPts(10002));
    EXPECT_EQ(20190722, config.getTechStockDate());
    EXPECT_TRUE(config.useRegistRules());
    EXPECT_FALSE(config.useNewShangHaiLoanRules());
    EXPECT_DOUBLE_EQ(1.5, config.getSubFee("IF"));
    EXPECT_DOUBLE_EQ(2.0, config.getSubFee("cu"));   // an integer answers a double setting
    EXPECT_DOUBLE_EQ(0.0, config.getSubFee("IC"));
    EXPECT_EQ(1, config.getCalcGoldSingleMargin("Au(T+D)"));
    EXPECT_EQ(2, config.getCalcGoldSingleMargin("Ag(T+D)"));
    EXPECT_EQ(0, config.getCalcGoldSingleMargin("Au99.99"));
    EXPECT_EQ("IF", config.getSingleMarginProductName("IH"));
    // A product without an entry stands for itself. Only "IH" is mapped, to "IF", so "IC" comes
    // back unchanged and a caller needs no check for an empty name.
    EXPECT_EQ("IC", config.getSingleMarginProductName("IC"));
    // preOrderEnabled and preOrderEndTime are read like plain members, without a call, yet they
    // follow the store: a load fills them, and later tests see them change on setSetting,
    // removeSetting and clear.
    EXPECT_TRUE(config.preOrderEnabled);
    EXPECT_EQ(91500, config.preOrderEndTime);
    EXPECT_EQ("y", config.getText("myOwnSetting", "x", ""));   // settings the store does not know are kept

    // The groups come back in document order, which is why groups[0] is the one with "IF". Inside
    // a group the products form a set, so the document's order "IF", "IH", "IC" plays no part in
    // the comparison.
    const ConfigCollector::TextSetList groups = config.getSingleMarginProductGroups();
    ASSERT_EQ(2u, groups.size());
    EXPECT_EQ((std::set<std::string>{"IC", "IF", "IH"}), groups[0]);
    EXPECT_EQ((std::vector<std::string>{"IM"}), config.getSingleMarginExcludedProducts());

    // The int 1 is looked up as the key "1". The six numbers in "values" fill m_nValue1 to
    // m_nValue6 in order, checked here at both ends. A kind without an entry yields an empty
    // pointer, so the pointer has to be tested before it is used.
    const boost::shared_ptr<SHFixIncomeLimit> limit = config.getSHFixIncomeLimit(1);
    ASSERT_TRUE(limit);
    EXPECT_DOUBLE_EQ(0.001, limit->m_dPriceTick);
    EXPECT_EQ(10, limit->m_nValue1);
    EXPECT_EQ(60, limit->m_nValue6);
    EXPECT_FALSE(config.getSHFixIncomeLimit(2));
}

// Keys of several parts are tried whole first and then with the last part dropped each time. Price
// type 84 of SH 600000 finds neither "SH/600000/84" nor "SH/600000" and ends at "SH" with 1000000,
// while type 50 stops at its own entry with 100000. Group members are matched by the same leading
// parts.
TEST(ConfigCollectorTest, CompositeKeysFallBackToLeadingParts)
{
    ConfigCollector config;
    ASSERT_TRUE(config.loadFromJson(kDocument));

    // One question to getOrderLimit and the volume it must answer. A volume of 0 also means that
    // nothing is configured, and the loop then expects an empty unit instead of the configured
    // one.
    struct Case {
        const char* market;
        const char* code;
        int priceType;
        int volume;
    };
    const Case limits[] = {
        {"SH", "600000", 50, 100000},    // whole key
        {"SH", "600000", 84, 1000000},   // market entry
        {"SH", "600519", 50, 1000000},
        {"SZ", "000001", 50, 0},         // nothing configured
    };
    for (const Case& c : limits) {
        SCOPED_TRACE(std::string(c.market) + "/" + c.code + "/" + std::to_string(c.priceType));
        const std::pair<int, std::string> limit = config.getOrderLimit(c.market, c.code, c.priceType);
        EXPECT_EQ(c.volume, limit.first);
        EXPECT_EQ(c.volume == 0 ? "" : "股", limit.second);
    }

    // Only one code of SH is listed, so the neighbouring code 511880 is refused, whereas the bare
    // member "SZ" covers every code of its market.
    EXPECT_TRUE(config.isNeedFixPriceByNonTradeMonetaryFund("SH", "511990"));
    EXPECT_FALSE(config.isNeedFixPriceByNonTradeMonetaryFund("SH", "511880"));
    EXPECT_TRUE(config.isNeedFixPriceByNonTradeMonetaryFund("SZ", "159001"));   // the whole market is a member
    EXPECT_TRUE(config.isMonetaryFundUseSloBalanceFirst(10001, "SZ", "159001"));  // the whole platform
    // Here the key has three parts: platform, market and code. The member "20001/SH/511880" admits
    // just that code on that platform, while the plain number 10001 above admits whatever market
    // and code are asked for.
    EXPECT_TRUE(config.isMonetaryFundUseSloBalanceFirst(20001, "SH", "511880"));
    EXPECT_FALSE(config.isMonetaryFundUseSloBalanceFirst(20001, "SH", "511990"));
    EXPECT_TRUE(config.useNewBondRules("SH"));
    EXPECT_FALSE(config.useNewBondRules("SZ"));
    EXPECT_TRUE(config.isExemptTradingday("BJ"));
    EXPECT_TRUE(config.isFtOptionMarginUseDealPrice("cfg7"));
    EXPECT_FALSE(config.isFtOptionMarginUseDealPrice("cfg"));
    // A key is matched by whole parts only: "SH" does not cover "SHO".
    EXPECT_FALSE(config.useNewBondRules("SHO"));

    // Both results come back through reference arguments. They start at -1.0, a value no entry
    // holds, so a call that returned true without writing them would be noticed.
    double adjust = -1.0;
    double guarantee = -1.0;
    ASSERT_TRUE(config.getIFOptionMarginAdjustRate("IO2306-C-4000", adjust, guarantee, "any"));
    EXPECT_DOUBLE_EQ(0.3, adjust);   // the instrument's own entry
    // The fallback for an instrument goes by product and not by "/" parts. "IO2306-P-3900" has no
    // entry of its own, so "IO" answers with 0.1 and 0.5; "MO2306-C-6000" below has no product
    // entry either and ends at "*".
    ASSERT_TRUE(config.getIFOptionMarginAdjustRate("IO2306-P-3900", adjust, guarantee, ""));
    EXPECT_DOUBLE_EQ(0.1, adjust);   // its product
    EXPECT_DOUBLE_EQ(0.5, guarantee);
    ASSERT_TRUE(config.getIFOptionMarginAdjustRate("MO2306-C-6000", adjust, guarantee, ""));
    EXPECT_DOUBLE_EQ(0.2, adjust);   // "*"
}

// Asks a store that was never loaded. Every method must answer without a prior load, and the
// values below are the ones callers get whenever a setting is absent, so changing a default
// changes the behaviour of every host that leaves the setting out.
TEST(ConfigCollectorTest, EmptyStoreAnswersTheDefaults)
{
    ConfigCollector config;
    EXPECT_FALSE(config.isSomePt("kdmid", 10001));
    EXPECT_FALSE(config.notCalcMarginPts(60071));
    EXPECT_FALSE(config.useRegistRules());
    EXPECT_FALSE(config.useConverTableBondNewRules());
    EXPECT_FALSE(config.useNewBondRules("SH"));
    EXPECT_EQ(0, config.getMarginCalcMethod(60071));
    EXPECT_EQ(-1, config.getSHQuoteContractIndex(1));
    EXPECT_EQ("", config.getPrefixRefPts(1));
    EXPECT_EQ(0, config.getTechStockDate());
    EXPECT_DOUBLE_EQ(0.0, config.getSubFee("IF"));
    EXPECT_EQ(0, config.getCalcGoldSingleMargin("Au(T+D)"));
    EXPECT_EQ("IF", config.getSingleMarginProductName("IF"));
    EXPECT_FALSE(config.getSHFixIncomeLimit(1));
    EXPECT_EQ(std::make_pair(0, std::string()), config.getOrderLimit("SH", "600000", 50));
    // The trade unit is the numeric default here that is neither 0 nor -1: without a setting, each
    // volume counts as a multiple of one.
    EXPECT_EQ(1, config.getTradeMinUnit("SH", "010107", 18));
    EXPECT_TRUE(config.getSingleMarginProductGroups().empty());
    EXPECT_TRUE(config.getSingleMarginExcludedProducts().empty());
    EXPECT_FALSE(config.preOrderEnabled);
    EXPECT_EQ(0, config.preOrderEndTime);
    // Starting values that differ from each other and from any default show that a false return
    // writes neither argument. A caller can therefore preset its own rates and ignore a miss.
    double adjust = 7.0;
    double guarantee = 8.0;
    EXPECT_FALSE(config.getIFOptionMarginAdjustRate("IO2306-C-4000", adjust, guarantee, ""));
    EXPECT_DOUBLE_EQ(7.0, adjust);   // untouched
    EXPECT_DOUBLE_EQ(8.0, guarantee);
}

// Entries of the wrong type answer the defaults and are reported; correct entries beside them still load.
TEST(ConfigCollectorTest, WrongTypesAnswerDefaultsAndWarn)
{
    // Nearly every entry has the wrong kind for its name, with correct ones placed beside them.
    // The text is still a valid JSON object, so the load succeeds and refuses single entries; only
    // text that is no JSON object makes the whole load fail.
    const char* const document = R"json({
      "groups": {
        "kdmid": "10001",
        "ctp": [10001, true, {"a": 1}, 1.5],
        "useRegistRules": [1],
        "guosen": [30001]
      },
      "settings": {
        "getMarginCalcMethod": { "60071": "1", "60072": 2 },
        "useRegistRules": "yes",
        "getTechStockDate": 1.5,
        "getPrefixRefPts": { "10001": 5 },
        "getOrderLimit": { "SH": { "volume": "many", "unit": "股" } },
        "getSHFixIncomeLimit": { "1": { "priceTick": 0.001, "values": [1, 2, 3, 4, 5] } },
        "getSubFee": { "IF": [1] },
        "singleMarginProductGroups": [["IF", 3]],
        "preOrderEnabled": 1,
        "kdmid": true,
        "getCalcGoldSingleMargin": { "Au(T+D)": 4294967296 }
      },
      "extra": 1
    })json";
    ConfigCollector config;
    // Gives the store a member before the load. Without it, the later expectation that 10001 is
    // absent would also hold for a load that merely left refused groups as they were.
    config.setPlatformGroup("kdmid", {10001});
    // The capture has to exist before the load, since the warnings are written while the document
    // is read.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getWarn());
    ASSERT_TRUE(config.loadFromJson(document));

    EXPECT_FALSE(config.isSomePt("kdmid", 10001));   // replaced by the document, whose entry was refused
    EXPECT_TRUE(config.isSomePt("ctp", 10001));      // the good member stays
    // Neither true nor 1.5 may be turned into the integer 1. Both are members of "ctp" in the
    // document, and converting either one would make this question answer true.
    EXPECT_FALSE(config.isSomePt("ctp", 1));
    EXPECT_TRUE(config.isSomePt("guosen", 30001));
    EXPECT_EQ(0, config.getMarginCalcMethod(60071));
    // Refusal works on single keys within a setting: the text under 60071 is dropped, and the
    // number beside it under 60072 is still loaded.
    EXPECT_EQ(2, config.getMarginCalcMethod(60072));
    EXPECT_FALSE(config.useRegistRules());
    EXPECT_EQ(0, config.getTechStockDate());
    EXPECT_EQ("", config.getPrefixRefPts(10001));
    EXPECT_EQ(0, config.getOrderLimit("SH", "600000", 50).first);
    // The entry has five values where six are needed. It is refused as a whole instead of being
    // filled up, so the pointer is empty although the price tick was correct.
    EXPECT_FALSE(config.getSHFixIncomeLimit(1));
    EXPECT_DOUBLE_EQ(0.0, config.getSubFee("IF"));
    EXPECT_TRUE(config.getSingleMarginProductGroups().empty());
    EXPECT_FALSE(config.preOrderEnabled);
    // 4294967296 is 2 to the power of 32, whose low 32 bits are 0, the same as the default. The
    // problem count below is what shows that the value was refused and not cut down.
    EXPECT_EQ(0, config.getCalcGoldSingleMargin("Au(T+D)"));   // beyond 32 bits

    // One problem per refused entry or member: kdmid, three ctp members (true, object, 1.5), useRegistRules as
    // a group, the margin method of 60071, useRegistRules, getTechStockDate, getPrefixRefPts, getOrderLimit,
    // getSHFixIncomeLimit, getSubFee, the product groups, preOrderEnabled, kdmid as a setting, the gold group,
    // and the unknown section.
    const std::vector<std::string> problems = config.lastLoadProblems();
    EXPECT_EQ(17u, problems.size());
    // Counts only warnings that name ConfigCollector, because the logger is shared with other
    // code. An equal count ties the two reports together: what lastLoadProblems returns is also
    // what an operator finds in the log.
    std::size_t warnings = 0;
    for (const qnservice::test::CLogEntry& entry : capture.entries()) {
        if (entry.level == QN_LOG_WARN && entry.message.find("ConfigCollector") != std::string::npos) {
            ++warnings;
        }
    }
    // Members are numbered from 0, so member 1 of "ctp" is the value true, the one after 10001.
    EXPECT_EQ(problems.size(), warnings);
    // The lines say what became of the entry: a bad member leaves its group standing, a bad value its default.
    EXPECT_TRUE(capture.contains("member 1 of group \"ctp\" is neither a number nor a text, member left out, "
                                 "the rest of the group kept"));
    EXPECT_TRUE(capture.contains("group \"kdmid\" is not an array, group left out"));
    EXPECT_TRUE(capture.contains("setting \"useRegistRules\" is not a boolean, value left out, the default used"));
}

// A trade unit of 1 from no setting looks like a board lot: said once per market, not for a market with one set.
TEST(ConfigCollectorTest, ATradeUnitFromNoSettingIsSaidOncePerMarket)
{
    ConfigCollector config;
    // Captures from debug level upwards, because the first miss of a market is written at info
    // level and a repeated one at debug level. A capture at warning level would see neither.
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    config.setSetting("getTradeMinUnit", "SZ", 100);
    // The two SH questions use different codes, which shows that the notice is remembered by
    // market and not by the full key. SZ finds its 100 through the market entry and adds no line
    // at either level.
    EXPECT_EQ(1, config.getTradeMinUnit("SH", "688981", 18));
    EXPECT_EQ(1, config.getTradeMinUnit("SH", "600000", 18));
    EXPECT_EQ(100, config.getTradeMinUnit("SZ", "000001", 18));
    const std::vector<std::string> info = capture.messagesAt(log4cxx::Level::INFO_INT);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0], "ConfigCollector::getTradeMinUnit : no \"getTradeMinUnit\" setting for SH/688981/18 (nor "
                       "SH/688981, SH or *): 1 answered, no board lot is built in (set it, e.g. "
                       "setSetting(\"getTradeMinUnit\", \"SH\", 100))");
    EXPECT_EQ(capture.messagesAt(log4cxx::Level::DEBUG_INT, "ConfigCollector::getTradeMinUnit").size(), 1u);
}

// setSetting keeps what it is given; a known setting of another kind is said, since its method answers the
// default, a figure that looks configured.
TEST(ConfigCollectorTest, SetSettingOfAnotherKindIsKeptAndWarns)
{
    // The text "100" is not converted to a number, nor the integer 1 to true. Both methods
    // therefore answer their defaults, 1 and false, while getText still returns the text exactly
    // as it was stored.
    ConfigCollector config;
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getWarn());
    config.setSetting("getTradeMinUnit", "BJ", std::string("100"));
    config.setSetting("useRegistRules", 1);
    EXPECT_EQ(1, config.getTradeMinUnit("BJ", "430047", 18));
    EXPECT_FALSE(config.useRegistRules());
    EXPECT_EQ("100", config.getText("getTradeMinUnit", "BJ", ""));  // kept as given
    EXPECT_TRUE(capture.contains("ConfigCollector: setting \"getTradeMinUnit\" under \"BJ\" is set to a text, not a "
                                 "32-bit integer: kept as given, and its method answers the default"));
    // setSetting without a key files the value under "*", which is why the warning names that key.
    EXPECT_TRUE(capture.contains("setting \"useRegistRules\" under \"*\" is set to a 32-bit integer, not a boolean"));
    // The right kind, an integer for a number, and a setting the store does not know say nothing.
    capture.appender().clear();
    // Replaces the text stored for BJ above, so the unit becomes 100. The capture was emptied just
    // before, since the earlier warnings would otherwise spoil the final check that nothing was
    // said.
    config.setSetting("getTradeMinUnit", "BJ", 100);
    config.setSetting("getSubFee", "IF", 2);
    config.setSetting("hostOwnSetting", "x", std::string("text"));
    EXPECT_EQ(100, config.getTradeMinUnit("BJ", "430047", 18));
    EXPECT_DOUBLE_EQ(2.0, config.getSubFee("IF"));
    EXPECT_TRUE(capture.entries().empty());
}

// A load either takes effect or leaves the store alone. Each refused text must keep the groups of
// the first load and leave exactly one problem, so the list describes the latest load and does not
// grow from one attempt to the next.
TEST(ConfigCollectorTest, TextThatIsNoJsonObjectKeepsTheStore)
{
    ConfigCollector config;
    ASSERT_TRUE(config.loadFromJson(kDocument));
    CLogCapture capture(g_QNStdLogger, log4cxx::Level::getWarn());
    // Nesting past what the JSON reader takes, as a bare array and inside a section.
    const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
    // Builds 5001 nested objects: the outer one plus 5000 from the loop, closed by 5001 braces.
    // The text is well formed, so its depth is the only reason to refuse it.
    std::string deepSetting = "{\"settings\": ";
    for (int i = 0; i < 5000; ++i) {
        deepSetting += "{\"a\": ";
    }
    deepSetting += "1" + std::string(5001, '}');
    // The cases cover text that is no JSON, valid JSON that is no object ("[1, 2]" and "42"), a
    // text cut short, an empty text, a second object after the first, and a section given twice.
    for (const std::string& bad : {std::string("not json"), std::string("[1, 2]"), std::string("{\"groups\": "),
                                   std::string(), std::string("42"), std::string("{} {}"),
                                   std::string("{\"groups\": {}, \"groups\": {}}"), deepArray, deepSetting}) {
        // Cuts the trace to 40 characters, since the deep array alone is 200000 long. An empty
        // text is fine here, as substr accepts a start equal to the length.
        SCOPED_TRACE(bad.substr(0, 40));
        EXPECT_FALSE(config.loadFromJson(bad));
        EXPECT_TRUE(config.isSomePt("kdmid", 10001));
        EXPECT_EQ(1u, config.lastLoadProblems().size());
    }
    EXPECT_TRUE(capture.contains("configuration not loaded"));
}

TEST(ConfigCollectorTest, LoadFromFileAndReloadReplaces)
{
    // The random part of the name keeps test runs on the same machine from writing to each other's
    // file.
    const boost::filesystem::path path =
        boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("varnel-config-%%%%%%%%.json");
    {
        // The stream lives in its own block, so it is flushed and closed before loadFromFile opens
        // the path. Without the block, the load could read a file that is still incomplete.
        std::ofstream file(path.string());
        file << kDocument;
    }
    ConfigCollector config;
    EXPECT_TRUE(config.loadFromFile(path.string()));
    EXPECT_TRUE(config.isSomePt("kdmid", 10001));
    boost::filesystem::remove(path);

    EXPECT_FALSE(config.loadFromFile(path.string()));   // gone: the store keeps what it had
    EXPECT_TRUE(config.isSomePt("kdmid", 10001));

    ASSERT_TRUE(config.loadFromJson(R"({"groups": {"kcxp": [5]}})"));
    EXPECT_FALSE(config.isSomePt("kdmid", 10001));   // a load replaces the whole store
    EXPECT_TRUE(config.isSomePt("kcxp", 5));
    // The new document has no "settings" section at all, and the old settings are gone
    // nevertheless. A missing section means empty, not unchanged.
    EXPECT_FALSE(config.preOrderEnabled);
    EXPECT_EQ(0, config.getTechStockDate());
}

// Changes made in code need no reload or commit step. Each one is followed by a question whose
// answer differs from the one before the change.
TEST(ConfigCollectorTest, SettingInCodeIsSeenByTheNextCall)
{
    ConfigCollector config;
    config.setPlatformGroup("kdmid", {1, 2});
    EXPECT_TRUE(config.isSomePt("kdmid", 2));
    // With a platform id, setFlag edits group membership: false takes out 2 and leaves 1 in place,
    // which the check after clear relies on. The form without an id, used further down for
    // useRegistRules, stores a boolean setting instead.
    config.setFlag("kdmid", 2, false);
    EXPECT_FALSE(config.isSomePt("kdmid", 2));
    config.setFlag("notCalcMarginPts", 9, true);
    EXPECT_TRUE(config.notCalcMarginPts(9));
    config.setGroup("useNewBondRules", {"SZ"});
    EXPECT_TRUE(config.useNewBondRules("SZ"));
    config.removeGroup("useNewBondRules");
    EXPECT_FALSE(config.useNewBondRules("SZ"));

    config.setFlag("useRegistRules", true);
    EXPECT_TRUE(config.useRegistRules());
    config.setSetting("getMarginCalcMethod", "60071", 2);
    config.setSetting("getSubFee", "IF", 0.5);
    // A text may be given as a literal or as a std::string. The literal is worth its own check
    // because C++ converts a pointer to bool more readily than to std::string, and a value stored
    // as a boolean would make the prefix come back empty.
    config.setSetting("getPrefixRefPts", "7", "AB");
    config.setSetting("getPrefixRefPts", "8", std::string("CD"));
    config.setSetting("getTechStockDate", 20200101L);
    // Stored for the market alone, this limit answers for SZ/000001/50 through the fallback to
    // leading parts.
    config.setSetting("getOrderLimit", "SZ", COrderLimitSetting{500, "张"});
    EXPECT_EQ(2, config.getMarginCalcMethod(60071));
    EXPECT_DOUBLE_EQ(0.5, config.getSubFee("IF"));
    EXPECT_EQ("AB", config.getPrefixRefPts(7));
    EXPECT_EQ("CD", config.getPrefixRefPts(8));
    EXPECT_EQ(20200101, config.getTechStockDate());
    EXPECT_EQ(std::make_pair(500, std::string("张")), config.getOrderLimit("SZ", "000001", 50));

    config.setSetting("preOrderEnabled", true);
    config.setSetting("preOrderEndTime", 92000);
    EXPECT_TRUE(config.preOrderEnabled);
    EXPECT_EQ(92000, config.preOrderEndTime);
    config.removeSetting("preOrderEnabled");
    EXPECT_FALSE(config.preOrderEnabled);

    config.clear();
    EXPECT_FALSE(config.isSomePt("kdmid", 1));
    EXPECT_EQ(0, config.preOrderEndTime);
}

// The free functions isBuyOpt, isSellOpt and getTradeMinUnit read the one store that instance()
// returns. That store outlives this test, so every group and setting made here is removed again;
// the checks in between are EXPECT, which lets the removal run even after a failed one.
TEST(ConfigCollectorTest, BuyAndSellOperations)
{
    const boost::shared_ptr<ConfigCollector> config = ConfigCollector::instance();
    ASSERT_TRUE(config);
    EXPECT_EQ(config.get(), ConfigCollector::instance().get());

    // Built-in sides of the standard operations.
    for (int op : {0, 4, 5, 18}) {
        EXPECT_TRUE(qnservice::isBuyOpt(op)) << op;
        EXPECT_FALSE(qnservice::isSellOpt(op)) << op;
    }
    for (int op : {1, 2, 3, 19}) {
        EXPECT_FALSE(qnservice::isBuyOpt(op)) << op;
        EXPECT_TRUE(qnservice::isSellOpt(op)) << op;
    }
    // An operation found in neither list is neither a buy nor a sell, so one answer being false
    // does not make the other true.
    EXPECT_FALSE(qnservice::isBuyOpt(-1));
    EXPECT_FALSE(qnservice::isSellOpt(2600));

    // A configured group replaces the built-in list.
    config->setPlatformGroup("buyoperations", {19, 2600});
    EXPECT_TRUE(qnservice::isBuyOpt(2600));
    EXPECT_TRUE(qnservice::isBuyOpt(19));
    EXPECT_FALSE(qnservice::isBuyOpt(18));
    EXPECT_TRUE(qnservice::isSellOpt(19));
    config->removeGroup("buyoperations");
    EXPECT_TRUE(qnservice::isBuyOpt(18));

    config->setSetting("getTradeMinUnit", "SH/010107", 1000);
    EXPECT_EQ(1000, qnservice::getTradeMinUnit("SH", "010107", 18, {}));
    EXPECT_EQ(1, qnservice::getTradeMinUnit("SZ", "101107", 18, {}));
    config->removeSetting("getTradeMinUnit");
}

// Readers on several threads while another thread reloads: every answer is one of the two documents'.
TEST(ConfigCollectorTest, ReadsDuringReloadsSeeWholeValues)
{
    ConfigCollector config;
    const std::string first = R"({"groups": {"kdmid": [1]}, "settings": {"getPrefixRefPts": {"*": "first"}}})";
    const std::string second = R"({"groups": {"kdmid": [1]}, "settings": {"getPrefixRefPts": {"*": "second"}}})";
    // The store is filled before any reader starts. On an empty store a reader would get the
    // default prefix, which is neither "first" nor "second", and would count it as bad.
    ASSERT_TRUE(config.loadFromJson(first));
    std::atomic<bool> done{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!done.load()) {
                const std::string prefix = config.getPrefixRefPts(1);
                // Platform 1 is a member in both documents, so a false answer would mean that a
                // reader had met the store emptied halfway through a reload.
                if ((prefix != "first" && prefix != "second") || !config.isSomePt("kdmid", 1)) {
                    ++bad;
                }
            }
        });
    }
    // Starts with the second document because the first is already loaded, so each of the 100
    // loads really changes the prefix.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(config.loadFromJson(i % 2 == 0 ? second : first));
    }
    // Must come before the joins, since the readers loop until they see it.
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(0, bad.load());
}

// The groups the valuations ask for every holding answer from a bit while they have no members: every way of
// changing the groups is seen by the next question.
TEST(ConfigCollectorTest, HoldingGroupsFollowEveryChangeOfTheGroups)
{
    ConfigCollector config;
    // One change and the three answers expected after it. The steps share a single store and build
    // on each other, so an expected value reflects all earlier changes too: moving or inserting a
    // step alters the expectations of those after it.
    struct Step {
        const char* name;
        std::function<void()> change;
        bool fundPrice;   // isNeedFixPriceByNonTradeMonetaryFund("SH", "511990")
        bool fundValue;   // isNeedFixMonetaryFundValue(11)
        bool dealPrice;   // isFtOptionMarginUseDealPrice("cfg7")
    };
    // Some steps empty a group by its last member, others refill it, as both directions have to
    // update the bit. "another member only" leaves the group filled with "cfg8" while "cfg7" must
    // answer false, so a set bit means only that the members have to be looked up.
    const Step steps[] = {
        {"empty store", [] {}, false, false, false},
        {"setGroup", [&] { config.setGroup("isNeedFixPriceByNonTradeMonetaryFund", {"SH/511990"}); }, true, false,
         false},
        {"addGroupMember", [&] { config.addGroupMember("isFtOptionMarginUseDealPrice", "cfg7"); }, true, false, true},
        {"setFlag on", [&] { config.setFlag("isNeedFixMonetaryFundValue", 11, true); }, true, true, true},
        {"setFlag off takes the last member", [&] { config.setFlag("isNeedFixMonetaryFundValue", 11, false); }, true,
         false, true},
        {"setPlatformGroup", [&] { config.setPlatformGroup("isNeedFixMonetaryFundValue", {11, 12}); }, true, true,
         true},
        {"another member only", [&] { config.setGroup("isFtOptionMarginUseDealPrice", {"cfg8"}); }, true, true, false},
        {"removeGroupMember of the last member",
         [&] { config.removeGroupMember("isFtOptionMarginUseDealPrice", "cfg8"); }, true, true, false},
        {"a member again", [&] { config.addGroupMember("isFtOptionMarginUseDealPrice", "*"); }, true, true, true},
        {"removeGroup", [&] { config.removeGroup("isNeedFixPriceByNonTradeMonetaryFund"); }, false, true, true},
        {"setGroup without members", [&] { config.setGroup("isNeedFixMonetaryFundValue", {}); }, false, false, true},
        {"loadFromJson",
         [&] {
             // Inside a lambda, ASSERT returns from the lambda alone. The loop goes on and still
             // checks the answers for this step.
             ASSERT_TRUE(config.loadFromJson(R"({"groups": {"isNeedFixPriceByNonTradeMonetaryFund": ["SH"],
                                                        "isNeedFixMonetaryFundValue": [11]}})"));
         },
         true, true, false},
        {"a failed load keeps the store", [&] { ASSERT_FALSE(config.loadFromJson("{")); }, true, true, false},
        {"clear", [&] { config.clear(); }, false, false, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(step.fundPrice, config.isNeedFixPriceByNonTradeMonetaryFund("SH", "511990")) << step.name;
        // Never true at any step. While the group holds "SH/511990" or "SH", a code in SZ must
        // still be refused, so the market is compared even when the group is known to have
        // members.
        EXPECT_FALSE(config.isNeedFixPriceByNonTradeMonetaryFund("SZ", "511990")) << step.name;
        EXPECT_EQ(step.fundValue, config.isNeedFixMonetaryFundValue(11)) << step.name;
        EXPECT_EQ(step.dealPrice, config.isFtOptionMarginUseDealPrice("cfg7")) << step.name;
    }
}

// One thread changes a holding group; the threads that learn of a change afterwards get the new answer at once,
// while all of them keep asking.
TEST(ConfigCollectorTest, HoldingGroupChangesReachOtherThreads)
{
    // The first lambda makes the change of a round and the second returns true for a wrong answer,
    // both going by whether the round is odd. The two groups change in separate calls, so the
    // check holds only for a reader that asks once both are done.
    ConfigCollector config;
    // Odd rounds have "SH/511990" and platform 11 as members.
    const qnservice::test::CRoundsResult result = qnservice::test::runRoundsAgainstReaders(
        300, 4,
        [&](int round) {
            if (round % 2 == 1) {
                config.addGroupMember("isNeedFixPriceByNonTradeMonetaryFund", "SH/511990");
                config.setFlag("isNeedFixMonetaryFundValue", 11, true);
            } else {
                config.removeGroupMember("isNeedFixPriceByNonTradeMonetaryFund", "SH/511990");
                config.setFlag("isNeedFixMonetaryFundValue", 11, false);
            }
        },
        [&](int round) {
            const bool members = round % 2 == 1;
            return config.isNeedFixPriceByNonTradeMonetaryFund("SH", "511990") != members ||
                   config.isNeedFixMonetaryFundValue(11) != members;
        });
    // Checked apart from the wrong answers, because a count of 0 proves nothing if the readers
    // never got through their rounds.
    EXPECT_TRUE(result.inTime) << "readers did not answer every round within 60 s";
    EXPECT_EQ(0, result.wrong);
}

}  // namespace
