// Platform flags: which configuration group or member answers each flag (a table of flags against platform ids
// loaded from one JSON document), the combined and fixed-list flags, platform families, the order-reference
// prefix and the pre-market order window.
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/AccountInfo.h"
#include "utils/DateTime.h"

namespace {

using qnservice::CAccountInfo;
using qnservice::DataHelper;

struct CFlagCase {
    const char* name;
    bool (*flag)(int);
    const char* group;  // configuration group that must answer the flag
};

// Every flag answered by one group, each group holding one platform id of its own (900 + row).
const std::vector<CFlagCase>& flagCases()
{
    static const std::vector<CFlagCase> cases = {
        {"isKdmidPts", &DataHelper::isKdmidPts, "kdmid"},
        {"isKcxpPts", &DataHelper::isKcxpPts, "kcxp"},
        {"isNeedCalculatorAvailablebyComssion", &DataHelper::isNeedCalculatorAvailablebyComssion,
         "needcalculatoravailablebycomssion"},
        {"isGuosenIpwanPos", &DataHelper::isGuosenIpwanPos, "guosen"},
        {"isCTPStock", &DataHelper::isCTPStock, "ctp"},
        {"isGoldOrder", &DataHelper::isGoldOrder, "gold"},
        {"isPtUerBLMO", &DataHelper::isPtUerBLMO, "userblmopt"},
        {"isLocalOrderIdRestrictedLength", &DataHelper::isLocalOrderIdRestrictedLength,
         "local_order_id_restricted_length"},
        {"isSPXIpwanPos", &DataHelper::isSPXIpwanPos, "spx"},
        {"isHundsunIpwanPos", &DataHelper::isHundsunIpwanPos, "hundsun"},
        {"isAPEXIpwanPos", &DataHelper::isAPEXIpwanPos, "apex"},
        {"isFusdkPts", &DataHelper::isFusdkPts, "fusdk"},
        {"isFuUfxPts", &DataHelper::isFuUfxPts, "ufx"},
        {"isV8TPts", &DataHelper::isV8TPts, "v8t"},
        {"isFemasFuturePts", &DataHelper::isFemasFuturePts, "femasfuture"},
        // Dedicated members of the store, which keep their flags in groups named after themselves.
        {"isConvertbondOptDependPosition", &DataHelper::isConvertbondOptDependPosition,
         "isConvertBondOptDependPosition"},
        {"isTradeHKplatform", &DataHelper::isTradeHKplatform, "isTradeHKplatform"},
        {"isNeedNoLimitVoteNum", &DataHelper::isNeedNoLimitVoteNum, "isNeedNoLimitVoteNum"},
        {"isNeedCalcCanUsePts", &DataHelper::isNeedCalcCanUsePts, "isNeedCalcCanUsePts"},
        {"isAvailableNotIncludesSloBalancePts", &DataHelper::isAvailableNotIncludesSloBalancePts,
         "isAvailableNotIncludesSloBalancePts"},
        {"isNeedMaxAmountPts", &DataHelper::isNeedMaxAmountPts, "isNeedMaxAmountPts"},
        {"isRenewalNotUseTodayCompactsPts", &DataHelper::isRenewalNotUseTodayCompactsPts,
         "isRenewalNotUseTodayCompactsPts"},
    };
    return cases;
}

int idOfRow(std::size_t row) { return 900 + static_cast<int>(row); }

class PlatformFlagsTest : public ::testing::Test {
protected:
    void SetUp() override { m_config->clear(); }
    void TearDown() override { m_config->clear(); }

    // One group per flag row, plus the extra JSON given.
    void loadFlagGroups(const std::string& extraGroups = std::string(), const std::string& settings = "{}")
    {
        std::string groups;
        for (std::size_t row = 0; row < flagCases().size(); ++row) {
            groups += std::string(row ? ", " : "") + "\"" + flagCases()[row].group + "\": [" +
                      std::to_string(idOfRow(row)) + "]";
        }
        if (!extraGroups.empty()) {
            groups += ", " + extraGroups;
        }
        const std::string document = "{\"groups\": {" + groups + "}, \"settings\": " + settings + "}";
        ASSERT_TRUE(m_config->loadFromJson(document)) << document;
        ASSERT_TRUE(m_config->lastLoadProblems().empty());
    }

    boost::shared_ptr<ConfigCollector> m_config = ConfigCollector::instance();
};

TEST_F(PlatformFlagsTest, EachFlagIsAnsweredByItsOwnGroupOnly)
{
    loadFlagGroups();
    const std::vector<int> others = {0, -1, 10000, 10212, INT_MAX, INT_MIN, idOfRow(flagCases().size())};
    for (std::size_t row = 0; row < flagCases().size(); ++row) {
        const CFlagCase& c = flagCases()[row];
        for (std::size_t column = 0; column < flagCases().size(); ++column) {
            EXPECT_EQ(row == column, c.flag(idOfRow(column))) << c.name << " on platform " << idOfRow(column);
        }
        for (int id : others) {
            EXPECT_FALSE(c.flag(id)) << c.name << " on platform " << id;
        }
    }
}

TEST_F(PlatformFlagsTest, FlagsFollowTheConfigurationOfTheMoment)
{
    EXPECT_FALSE(DataHelper::isKdmidPts(10001));
    EXPECT_FALSE(DataHelper::isTradeHKplatform(10001));
    m_config->setPlatformGroup("kdmid", {10001});
    m_config->setFlag("isTradeHKplatform", 10001, true);
    EXPECT_TRUE(DataHelper::isKdmidPts(10001));
    EXPECT_TRUE(DataHelper::isTradeHKplatform(10001));
    m_config->removeGroup("kdmid");
    m_config->setFlag("isTradeHKplatform", 10001, false);
    EXPECT_FALSE(DataHelper::isKdmidPts(10001));
    EXPECT_FALSE(DataHelper::isTradeHKplatform(10001));
}

TEST_F(PlatformFlagsTest, CombinedFlagsTakeEitherOperand)
{
    ASSERT_TRUE(m_config->loadFromJson(
        R"({"groups": {"kdmid": [1], "kcxp": [2], "hundsun": [3], "spx": [4], "guosen": [5],
                       "support_local_order_id": [6], "ctp": [7, 8]}})"));
    struct CCase {
        int id;
        bool kingDom;
        bool needIpwan;
        bool localOrderId;
    };
    const CCase cases[] = {
        {1, true, false, false}, {2, true, false, false}, {3, false, true, false}, {4, false, true, false},
        {5, false, false, false}, {6, false, false, true},  {7, false, false, true}, {9, false, false, false},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(c.kingDom, DataHelper::isKingDomIpwanPos(c.id)) << c.id;
        EXPECT_EQ(c.needIpwan, DataHelper::isNeedIpwanPos(c.id)) << c.id;
        for (int second : {INT_MIN, -1, 0, 1, 6, 7, INT_MAX}) {
            EXPECT_EQ(c.localOrderId, DataHelper::isPlatformSupportLocalOrderId(c.id, second))
                << c.id << " with " << second;
        }
    }
}

TEST_F(PlatformFlagsTest, FixedListsNeedNoConfiguration)
{
    // The configuration must not matter: put every id into every group a list could be confused with.
    ASSERT_TRUE(m_config->loadFromJson(R"({"groups": {"gt": ["*"], "et": ["*"], "ctp": ["*"]}})"));
    const std::vector<int> gt = {10212, 11212, 20212, 21212, 50082, 51082, 60101,
                                 61101, 70005, 80001, 100072, 100100, 110072};
    const std::vector<int> et = {10212, 11212, 20212, 21212, 50082, 51082, 60101, 61101, 100100, 110072, 111072};
    const std::vector<int> history = {10004, 10007, 11007};
    const auto contains = [](const std::vector<int>& list, int id) {
        for (int v : list) {
            if (v == id) return true;
        }
        return false;
    };
    std::vector<int> probes = {0, -1, 10005, 10213, 10211, 12212, INT_MAX, INT_MIN};
    probes.insert(probes.end(), gt.begin(), gt.end());
    probes.insert(probes.end(), et.begin(), et.end());
    probes.insert(probes.end(), history.begin(), history.end());
    for (int id : probes) {
        EXPECT_EQ(contains(gt, id), DataHelper::isGtPt(id)) << id;
        EXPECT_EQ(contains(et, id), DataHelper::isETAccount(id)) << id;
        EXPECT_EQ(contains(history, id), DataHelper::isHistoryAllowNega(id)) << id;
    }
    EXPECT_FALSE(DataHelper::isGtPt(111072));
    EXPECT_TRUE(DataHelper::isETAccount(111072));
    EXPECT_TRUE(DataHelper::isGtPt(70005));
    EXPECT_FALSE(DataHelper::isETAccount(70005));
}

TEST(PlatformFamilyTest, FamiliesByIdRange)
{
    struct CCase {
        int id;
        int family;
    };
    const CCase cases[] = {
        {10000, 10000}, {19999, 10000}, {15000, 10000}, {20000, 10000}, {29999, 10000}, {30000, 31003},
        {39999, 31003}, {32000, 32000}, {40000, 10000}, {40002, 40002}, {40003, 40003}, {41001, 41001},
        {41002, 41002}, {41003, 41003}, {41004, 10000}, {60000, 24001}, {69999, 24001}, {70000, 10000},
        {0, 10000},     {-1, 10000},    {INT_MIN, 10000}, {INT_MAX, 10000}, {9999, 10000},
    };
    for (const CCase& c : cases) {
        EXPECT_EQ(c.family, DataHelper::getPlatFormId(c.id)) << c.id;
    }
}

TEST_F(PlatformFlagsTest, PrefixReplacesTheWholeText)
{
    ASSERT_TRUE(m_config->loadFromJson(R"({"settings": {"getPrefixRefPts": {"10001": "QN", "10002": ""}}})"));
    std::string out = "previous text";
    DataHelper::getPrefixRef(10001, out);
    EXPECT_EQ("QN", out);
    out = "previous text";
    DataHelper::getPrefixRef(10002, out);
    EXPECT_EQ("", out);
    out = "previous text";
    DataHelper::getPrefixRef(99999, out);
    EXPECT_EQ("", out);
}

boost::shared_ptr<CAccountInfo> accountOfBrokerType(int brokerType)
{
    const auto account = boost::make_shared<CAccountInfo>();
    account->m_nBrokerType = brokerType;
    account->m_nPlatformId = 10001;
    return account;
}

// Time of day (HHMMSS, China time) of a moment.
int timeOfDay(std::time_t seconds)
{
    int date = 0;
    int time = 0;
    utils::secondsToTime(static_cast<long long>(seconds), date, time);
    return time;
}

TEST_F(PlatformFlagsTest, PreMarketTypeByBrokerType)
{
    ASSERT_TRUE(m_config->loadFromJson(R"({"groups": {"getPreOrderTYpe": [2]}})"));
    EXPECT_TRUE(DataHelper::isPreMarketTradeType(accountOfBrokerType(2)));
    EXPECT_FALSE(DataHelper::isPreMarketTradeType(accountOfBrokerType(1)));
    EXPECT_FALSE(DataHelper::isPreMarketTradeType(boost::shared_ptr<CAccountInfo>()));
    EXPECT_FALSE(DataHelper::isPreMarketTradeTime(boost::shared_ptr<CAccountInfo>()));
}

TEST_F(PlatformFlagsTest, PreMarketWindowEndsAtTheConfiguredSecond)
{
    const auto allowed = accountOfBrokerType(2);
    const auto refused = accountOfBrokerType(1);
    ASSERT_TRUE(m_config->loadFromJson(
        R"({"groups": {"getPreOrderTYpe": [2]}, "settings": {"preOrderEnabled": true, "preOrderEndTime": 235959}})"));
    ASSERT_TRUE(m_config->preOrderEnabled.load());

    // Each round pins the end time to the current second; a round that straddles a second is run again.
    bool checked = false;
    for (int attempt = 0; attempt < 5 && !checked; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const int now = timeOfDay(before);
        // The second before now, or "never" when now is midnight (its previous second belongs to yesterday).
        const int secondBefore = now == 0 ? -1 : timeOfDay(before - 1);

        m_config->preOrderEndTime = now;
        const bool atEnd = DataHelper::isPreMarketTradeTime(allowed);
        const bool refusedType = DataHelper::isPreMarketTradeTime(refused);
        m_config->preOrderEndTime = secondBefore;
        const bool afterEnd = DataHelper::isPreMarketTradeTime(allowed);
        m_config->preOrderEndTime = now;
        m_config->preOrderEnabled = false;
        const bool switchedOff = DataHelper::isPreMarketTradeTime(allowed);
        m_config->preOrderEnabled = true;
        if (std::time(nullptr) != before) {
            continue;
        }
        EXPECT_TRUE(atEnd);
        EXPECT_FALSE(refusedType);
        EXPECT_FALSE(afterEnd);
        EXPECT_FALSE(switchedOff);
        checked = true;
    }
    EXPECT_TRUE(checked);

    // Switched off, no time of day opens the window.
    m_config->preOrderEnabled = false;
    m_config->preOrderEndTime = 240000;
    EXPECT_FALSE(DataHelper::isPreMarketTradeTime(allowed));
}

}  // namespace
