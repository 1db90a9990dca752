// Bond tables of the data center: valuations, trade infos with the configured Shanghai defaults, level and
// rating tables, HS account maps, the old-to-new code mapping, what passes through to the instrument centre,
// and readers with writers on several threads.

#include <atomic>
#include <chrono>
#include <cfloat>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/DataCenter.h"
#include "config/ConfigCollector.h"
#include "records/AccountInfo.h"
#include "records/BondRecords.h"
#include "records/MarketRecords.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/TraderCenter.h"
#include "utils/Hash.h"

namespace qnservice {
namespace test {
namespace {

// Prices fill the record by position, so list index i goes to the member numbered i + 1. A short
// list such as {100.0} sets only the first price and leaves the others at the record's own
// defaults.
boost::shared_ptr<CBondValuationInfoDetail> valuation(const std::string& market, const std::string& code,
                                                      const std::vector<double>& prices)
{
    const boost::shared_ptr<CBondValuationInfoDetail> v = boost::make_shared<CBondValuationInfoDetail>();
    v->m_strMarket = market;
    v->m_strCode = code;
    // The prices are separately named members, so this array of pointers lets a loop reach them by
    // index. Its order is what ties a list position to a member.
    double* members[] = {&v->m_dPrice1, &v->m_dPrice2, &v->m_dPrice3, &v->m_dPrice4, &v->m_dPrice5,
                         &v->m_dPrice6, &v->m_dPrice7, &v->m_dPrice8, &v->m_dPrice9};
    // Both limits are needed: the first stops at the end of a short list, the second keeps a long
    // one from writing past the nine pointers.
    for (std::size_t i = 0; i < prices.size() && i < 9; ++i) {
        *members[i] = prices[i];
    }
    return v;
}

// The tests use tradeUnit as a marker. It is not part of the record's key, so two records with
// equal market, code and trade type but different units show which one a table kept.
boost::shared_ptr<CBondTradeInfo> tradeInfo(const std::string& market, const std::string& code, int tradeType,
                                            int tradeUnit = 10)
{
    const boost::shared_ptr<CBondTradeInfo> info = boost::make_shared<CBondTradeInfo>();
    info->m_strMarket = market;
    info->m_strCode = code;
    info->m_nBondTradeType = tradeType;
    info->tradeUnit = tradeUnit;
    return info;
}

// The old code travels in ProductID and the new one in InstrumentID, which are the two ends of the
// pairs the code mapping tests expect.
boost::shared_ptr<CInstrumentDetail> instrument(const std::string& market, const std::string& code,
                                                const std::string& oldCode)
{
    const boost::shared_ptr<CInstrumentDetail> i = boost::make_shared<CInstrumentDetail>();
    i->ExchangeID = market;
    i->InstrumentID = code;
    i->ProductID = oldCode;
    return i;
}

// Only the account ID varies, so two calls with the same ID give separate objects with equal
// identity. The HS account test relies on that.
boost::shared_ptr<CAccountInfo> account(const std::string& accountId)
{
    const boost::shared_ptr<CAccountInfo> a = boost::make_shared<CAccountInfo>();
    a->m_nBrokerType = 2;
    a->m_strAccountID = accountId;
    return a;
}

// A data center whose instruments by market are fixed by the test, so the code mapping is seen on its own.
class CMappingDataCenter : public DataCenter {
public:
    // Stands in for the real instrument lookup that setCodeMapping makes for each market. The
    // method has no lock of its own while it appends to m_askedMarkets, so tests should call
    // setCodeMapping from one thread at a time.
    InstrumentMap getExchangeInstruments(const std::string& market) override
    {
        m_askedMarkets.push_back(market);
        if (m_slowLookups) {
            // Widens the window in which a reader could catch a half-built mapping.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        // Using find rather than the index operator keeps an unknown market from being added to
        // m_instruments by the lookup.
        const auto found = m_instruments.find(market);
        return found == m_instruments.end() ? InstrumentMap() : found->second;
    }

    // Outer keys are markets. The inner keys are mere labels in these tests, since the expected
    // mappings come from the fields of the instruments.
    std::map<std::string, InstrumentMap> m_instruments;
    // Grows with every lookup and is never reset, so a test that compares it exactly must do so
    // before a second setCodeMapping.
    std::vector<std::string> m_askedMarkets;
    // A plain bool, so it has to be set before any thread that reads it is started.
    bool m_slowLookups = false;
};

// ConfigCollector is shared by the whole process, so each test clears it at both ends. Otherwise a
// setting such as getTechStockDate could leak into a test that expects the unconfigured answer.
class DataCenterBondsTest : public ::testing::Test {
protected:
    DataCenterBondsTest() { ConfigCollector::instance()->clear(); }
    ~DataCenterBondsTest() override { ConfigCollector::instance()->clear(); }

    // Members are built in declaration order and destroyed in reverse, so the trader center scope
    // is in place before the data center exists and is torn down after the fixture releases it.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<DataCenter> m_dataCenter = boost::make_shared<DataCenter>();
};

// ---- Valuations --------------------------------------------------------------------------------------------------

TEST_F(DataCenterBondsTest, ValuationPriceByTypeSelectsUsablePrices)
{
    // DBL_MAX marks a price that was not sent. The getter must answer 0.0 for it instead of
    // passing the huge number on.
    const double kUnset = DBL_MAX;
    // 019547 has nine distinct prices, so a wrong index shows at once. 149001 mixes unset, zero,
    // negative and tiny values, 149002 has no usable price, and 149003 has only its third and
    // fifth.
    m_dataCenter->updateBondValuationData(
        {valuation("SH", "019547", {101.0, 102.0, 103.0, 104.0, 105.0, 106.0, 107.0, 108.0, 109.0}),
         valuation("SZ", "149001", {kUnset, 0.0, 101.5, -1.0, -1.0, -0.000001, kUnset, -0.5, 1e-9}),
         valuation("SZ", "149002", {kUnset, 0, kUnset, 0, kUnset}),
         valuation("SZ", "149003", {kUnset, 0, 99.0, 0, 98.0})});

    // Type 9 on 149001 finds the first price unset and the fifth at -1.0, so it falls to the
    // third, 101.5. On 149003 both 99.0 (third) and 98.0 (fifth) are usable, and the fifth is
    // taken because it is tried earlier.
    struct Case {
        const char* market;
        const char* code;
        int type;
        double expected;
    } cases[] = {
        // Types 0 to 8 are the nine prices in member order.
        {"SH", "019547", 0, 101.0}, {"SH", "019547", 4, 105.0}, {"SH", "019547", 8, 109.0},
        {"SZ", "149001", 0, 0.0},      // not sent
        {"SZ", "149001", 1, 0.0},      // 0 is a price
        {"SZ", "149001", 3, 0.0},      // negative
        {"SZ", "149001", 5, -0.000001},  // within rounding of 0
        {"SZ", "149001", 7, 0.0},
        {"SZ", "149001", 8, 1e-9},
        // Type 9: first, else fifth, else third.
        {"SH", "019547", 9, 101.0},
        {"SZ", "149001", 9, 101.5},
        {"SZ", "149002", 9, 0.0},
        {"SZ", "149003", 9, 98.0},
        // Other types, and bonds without a valuation.
        {"SH", "019547", 10, 0.0}, {"SH", "019547", -1, 0.0},
        {"SH", "149001", 2, 0.0}, {"SZ", "019547", 0, 0.0},
    };
    for (const Case& c : cases) {
        // The comparison allows only a few units in the last place, so -0.000001 and 1e-9 must
        // come back as they are. An answer rounded to 0.0 would fail.
        EXPECT_DOUBLE_EQ(c.expected, m_dataCenter->getBondValuationPriceByType(c.market, c.code, c.type))
            << c.market << " " << c.code << " type " << c.type;
    }
}

TEST_F(DataCenterBondsTest, LaterValuationOfABondWinsAndOthersStay)
{
    // The same bond appears twice in one batch, and list order decides: 100.0 is stored first and
    // then overwritten by 100.5.
    m_dataCenter->updateBondValuationData({valuation("SH", "019547", {100.0}), valuation("SH", "019548", {90.0}),
                                           valuation("SH", "019547", {100.5})});
    EXPECT_DOUBLE_EQ(100.5, m_dataCenter->getBondValuationPriceByType("SH", "019547", 0));

    // A later batch overwrites what it carries and leaves the rest; empty entries and other records are passed
    // over.
    const boost::shared_ptr<IData> notAValuation = tradeInfo("SH", "019548", 1);
    // The real valuation stands last on purpose: it is reached only if the empty entry and the
    // foreign record are skipped rather than ending the loop. The foreign record names SH 019548,
    // whose price must still be 90.0 afterwards.
    m_dataCenter->updateBondValuationData(
        {boost::shared_ptr<IData>(), notAValuation, valuation("SH", "019547", {99.0})});
    EXPECT_DOUBLE_EQ(99.0, m_dataCenter->getBondValuationPriceByType("SH", "019547", 0));
    EXPECT_DOUBLE_EQ(90.0, m_dataCenter->getBondValuationPriceByType("SH", "019548", 0));
}

// ---- Trade infos -------------------------------------------------------------------------------------------------

TEST_F(DataCenterBondsTest, TradeInfosOfAMarketAreReplacedAsAWhole)
{
    // Four entries make two records: the empty pointer is skipped, and the two 149001 entries
    // share one key.
    m_dataCenter->setBondTradeInfos("SZ", {tradeInfo("SZ", "149001", 1), tradeInfo("SZ", "149002", 1),
                                           boost::shared_ptr<CBondTradeInfo>(), tradeInfo("SZ", "149001", 1, 20)});
    m_dataCenter->setBondTradeInfos("SH", {tradeInfo("SH", "019547", 2)});

    // This local map does not follow later updates of the data center, so it is fetched again
    // after the table is replaced.
    IDataCenter::BondTradeInfoTable table = m_dataCenter->getBondInfos();
    ASSERT_EQ(2u, table["SZ"].size());
    EXPECT_EQ(1u, table["SH"].size());
    // The later record of the same key replaced the earlier.
    const boost::shared_ptr<CBondTradeInfo> found = m_dataCenter->getBondTradeInfo("SZ", "149001", 1, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(20, found->tradeUnit);
    // Both routes give the same object, which shows that the inner table is keyed by genHashKey
    // with a last argument of 0 and that the lookup returns the stored record itself.
    EXPECT_EQ(found, table["SZ"][CBondTradeInfo::genHashKey("SZ", "149001", 1, 0)]);
    // Trade type is part of the key.
    EXPECT_FALSE(m_dataCenter->getBondTradeInfo("SZ", "149001", 2, false));

    // An empty list leaves the market's table as it was.
    m_dataCenter->setBondTradeInfos("SZ", {});
    EXPECT_EQ(2u, m_dataCenter->getBondInfos()["SZ"].size());

    // A non-empty one replaces it entirely; other markets keep theirs.
    m_dataCenter->setBondTradeInfos("SZ", {tradeInfo("SZ", "149003", 1)});
    table = m_dataCenter->getBondInfos();
    ASSERT_EQ(1u, table["SZ"].size());
    EXPECT_TRUE(m_dataCenter->getBondTradeInfo("SZ", "149003", 1, false));
    EXPECT_FALSE(m_dataCenter->getBondTradeInfo("SZ", "149002", 1, false));
    EXPECT_TRUE(m_dataCenter->getBondTradeInfo("SH", "019547", 2, false));
}

// A lookup has only market, code and trade type, not a record. The static key must therefore equal
// the one a record computes for itself, or stored records could not be found by their parts.
TEST_F(DataCenterBondsTest, TradeInfoHashKeyAgreesWithTheRecord)
{
    const boost::shared_ptr<CBondTradeInfo> info = tradeInfo("SH", "019547", 3);
    EXPECT_EQ(info->getHashKey(0), CBondTradeInfo::genHashKey("SH", "019547", 3, 0));
    EXPECT_EQ(utils::hash(CBondTradeInfo::genKey("SH", "019547", 3)), info->getHashKey(0));
    EXPECT_NE(info->getHashKey(0), CBondTradeInfo::genHashKey("SH", "019547", 4, 0));
}

TEST_F(DataCenterBondsTest, ShanghaiTradeInfoIsMadeFromTheConfiguredLimit)
{
    // Each integer gets a different value so that a swapped assignment is visible. The numbering
    // does not carry over: for example m_nValue1 (11) ends up in tradeUnit, and m_nValue2 (22) in
    // m_nValue10.
    SHFixIncomeLimit limit;
    limit.m_dPriceTick = 0.001;
    limit.m_nValue1 = 11;
    limit.m_nValue2 = 22;
    limit.m_nValue3 = 33;
    limit.m_nValue4 = 2147483647;  // widening must keep it
    limit.m_nValue5 = 55;
    limit.m_nValue6 = -66;
    // The setting is found by name plus the trade type as text. Only "1" is configured here, which
    // is why trade type 2 yields nothing further down.
    ConfigCollector::instance()->setSetting("getSHFixIncomeLimit", "1", limit);

    const boost::shared_ptr<CBondTradeInfo> made = m_dataCenter->getBondTradeInfo("SH", "019547", 1, true);
    ASSERT_TRUE(made);
    EXPECT_EQ("SH", made->m_strMarket);
    EXPECT_EQ("019547", made->m_strCode);
    EXPECT_EQ(1, made->m_nBondTradeType);
    // The members after the trade type, in member order.
    EXPECT_DOUBLE_EQ(0.001, made->m_dPriceTick);
    // This value comes from none of the limit fields set above, while the price tick of 0.001 is
    // used twice, in m_dPriceTick and in m_dValue4.
    EXPECT_DOUBLE_EQ(1e10, made->m_dValue3);
    EXPECT_DOUBLE_EQ(0.001, made->m_dValue4);
    EXPECT_EQ(int64_t{2147483647}, made->m_nValue5);
    EXPECT_EQ(33, made->m_nValue6);
    EXPECT_EQ(11, made->tradeUnit);
    // Widening must keep the sign. Passing through an unsigned 32-bit value would turn -66 into
    // 4294967230.
    EXPECT_EQ(int64_t{-66}, made->m_nValue8);
    EXPECT_EQ(55, made->m_nValue9);
    EXPECT_EQ(22, made->m_nValue10);
    EXPECT_EQ(0, made->m_nValue11);
    EXPECT_EQ(0, made->m_nValue14);

    // Made afresh on each call, never stored.
    const boost::shared_ptr<CBondTradeInfo> again = m_dataCenter->getBondTradeInfo("SH", "019547", 1, true);
    ASSERT_TRUE(again);
    EXPECT_NE(made, again);
    // The whole table is empty, so making a default leaves no trace, not even an empty entry for
    // SH.
    EXPECT_TRUE(m_dataCenter->getBondInfos().empty());

    // Only with the create flag, only for SH, and only for a configured trade type.
    EXPECT_FALSE(m_dataCenter->getBondTradeInfo("SH", "019547", 1, false));
    EXPECT_FALSE(m_dataCenter->getBondTradeInfo("SZ", "149001", 1, true));
    EXPECT_FALSE(m_dataCenter->getBondTradeInfo("SH", "019547", 2, true));

    // A stored record is preferred to the configuration.
    m_dataCenter->setBondTradeInfos("SH", {tradeInfo("SH", "019547", 1, 1000)});
    const boost::shared_ptr<CBondTradeInfo> stored = m_dataCenter->getBondTradeInfo("SH", "019547", 1, true);
    ASSERT_TRUE(stored);
    EXPECT_EQ(1000, stored->tradeUnit);
    // Other codes of SH still get the configured default.
    const boost::shared_ptr<CBondTradeInfo> other = m_dataCenter->getBondTradeInfo("SH", "019600", 1, true);
    ASSERT_TRUE(other);
    EXPECT_EQ(11, other->tradeUnit);
}

// ---- Levels and rating categories --------------------------------------------------------------------------------

TEST_F(DataCenterBondsTest, BondLevelTableAnswersRatingsGuarantorAndIssuingMethod)
{
    const boost::shared_ptr<BondInfo> level = boost::make_shared<BondInfo>();
    level->m_strCode = "019547";
    level->m_strFirstLevel = "AAA";
    level->m_strSecondLevel = "AA+";
    level->m_strGuarantee = "Guarantor Co";
    level->m_nIssuingMethod = 2;
    // This table is keyed by the bond code alone, without a market, unlike the trade infos.
    IDataCenter::BondLevelTable table;
    table["019547"] = level;
    // A code that is present with an empty pointer is a separate case from an unknown code: the
    // getters must check the pointer as well as the lookup.
    table["019548"] = boost::shared_ptr<BondInfo>();
    m_dataCenter->setBondLevelInfos(table);

    // The marker texts separate outputs that were left alone from outputs that were set to empty
    // strings.
    std::string first = "unchanged-1";
    std::string second = "unchanged-2";
    m_dataCenter->getBondLevelInfos("019547", first, second);
    EXPECT_EQ("AAA", first);
    EXPECT_EQ("AA+", second);
    EXPECT_EQ("Guarantor Co", m_dataCenter->getBondGuaranteeInfo("019547"));
    EXPECT_EQ(2, m_dataCenter->getBondIssuingMethodInfo("019547"));

    // Unknown codes and empty entries leave the outputs alone and answer empty or 0.
    for (const char* code : {"019548", "999999"}) {
        // Reset for each code, so that a wrong write for the first cannot disturb the check of the
        // second.
        first = "unchanged-1";
        second = "unchanged-2";
        m_dataCenter->getBondLevelInfos(code, first, second);
        EXPECT_EQ("unchanged-1", first) << code;
        EXPECT_EQ("unchanged-2", second) << code;
        EXPECT_EQ("", m_dataCenter->getBondGuaranteeInfo(code)) << code;
        EXPECT_EQ(0, m_dataCenter->getBondIssuingMethodInfo(code)) << code;
    }

    // An empty table is ignored; another replaces the whole table.
    m_dataCenter->setBondLevelInfos(IDataCenter::BondLevelTable());
    // The count of 2 includes the entry with the empty pointer, since the setter keeps such
    // entries.
    EXPECT_EQ(2u, m_dataCenter->getBondLevelInfos().size());
    IDataCenter::BondLevelTable replacement;
    replacement["110059"] = boost::make_shared<BondInfo>();
    m_dataCenter->setBondLevelInfos(replacement);
    const IDataCenter::BondLevelTable copy = m_dataCenter->getBondLevelInfos();
    ASSERT_EQ(1u, copy.size());
    EXPECT_EQ(1u, copy.count("110059"));
    EXPECT_EQ("", m_dataCenter->getBondGuaranteeInfo("019547"));
}

// Pointers to member functions let the same checks run over all three setter and getter pairs. A
// new category table with the same signatures needs just one more row and the loop bounds raised.
TEST_F(DataCenterBondsTest, RatingCategoryTablesAreSeparateAndReplaced)
{
    typedef void (DataCenter::*Setter)(const std::map<int, std::string>&);
    typedef std::string (DataCenter::*Getter)(int);
    const struct {
        Setter set;
        Getter get;
    } tables[] = {
        {&DataCenter::setBondLevelCategoryInfos, &DataCenter::getBondLevelCategoryNameById},
        {&DataCenter::setIssureRatingCategoryInfos, &DataCenter::getIssureRatingCategoryNameById},
        {&DataCenter::setGuarantorRatingCategoryInfos, &DataCenter::getGuarantorRatingCategoryNameById},
    };
    // All tables are filled before any is read. If two shared storage, the later write would show:
    // table 0 would answer "table2-one" instead of "table0-one".
    for (std::size_t i = 0; i < 3; ++i) {
        DataCenter& dc = *m_dataCenter;
        (dc.*tables[i].set)({{1, "table" + std::to_string(i) + "-one"}, {2, "two"}});
    }
    for (std::size_t i = 0; i < 3; ++i) {
        DataCenter& dc = *m_dataCenter;
        EXPECT_EQ("table" + std::to_string(i) + "-one", (dc.*tables[i].get)(1));
        EXPECT_EQ("", (dc.*tables[i].get)(3));
        // Replaced by a copy of the argument, an empty one included.
        (dc.*tables[i].set)({{3, "three"}});
        EXPECT_EQ("", (dc.*tables[i].get)(1));
        EXPECT_EQ("three", (dc.*tables[i].get)(3));
        (dc.*tables[i].set)({});
        // An empty map clears a category table, whereas setBondLevelInfos ignores an empty one.
        EXPECT_EQ("", (dc.*tables[i].get)(3));
    }
}

// ---- HS accounts -------------------------------------------------------------------------------------------------

TEST_F(DataCenterBondsTest, HsSecuritiesAccountKeepsItsFirstAccountKey)
{
    m_dataCenter->updateHSSecuToAccKey({{1001, "key-a"}, {1002, "key-b"}});
    // 1001 already has a key, so "key-c" is dropped, while the new 1003 is added. 1002 is absent
    // from this batch and stays, so updates merge rather than replace.
    m_dataCenter->updateHSSecuToAccKey({{1001, "key-c"}, {1003, "key-d"}});
    EXPECT_EQ("key-a", m_dataCenter->getAcckeyByHsSecu(1001));
    EXPECT_EQ("key-b", m_dataCenter->getAcckeyByHsSecu(1002));
    EXPECT_EQ("key-d", m_dataCenter->getAcckeyByHsSecu(1003));
    // Ids that were never stored, here the two ends of the unsigned range, answer with an empty
    // string.
    EXPECT_EQ("", m_dataCenter->getAcckeyByHsSecu(0));
    EXPECT_EQ("", m_dataCenter->getAcckeyByHsSecu(UINT64_MAX));
}

TEST_F(DataCenterBondsTest, HsAccountInfoIsFoundByTheAccountHashKey)
{
    const boost::shared_ptr<CAccountInfo> first = account("8800001");
    const boost::shared_ptr<CAccountInfo> second = account("8800002");
    const boost::shared_ptr<CHsAccountInfo> info = boost::make_shared<CHsAccountInfo>();
    info->m_accountInfo = first;
    // The caller supplies the key. Lookups derive theirs from the account's getHashKey(0), so an
    // info stored under another key would not be found through its account.
    m_dataCenter->updateMapHsAccountInfo(first->getHashKey(0), info);

    EXPECT_EQ(info, m_dataCenter->getHsAccountInfo(first));
    // An equal identity in another object finds it too.
    EXPECT_EQ(info, m_dataCenter->getHsAccountInfo(account("8800001")));
    EXPECT_FALSE(m_dataCenter->getHsAccountInfo(second));
    // An empty account pointer must give an empty result, since there is no object to take a hash
    // key from.
    EXPECT_FALSE(m_dataCenter->getHsAccountInfo(boost::shared_ptr<CAccountInfo>()));

    // An empty info is ignored; another one overwrites.
    m_dataCenter->updateMapHsAccountInfo(first->getHashKey(0), boost::shared_ptr<CHsAccountInfo>());
    EXPECT_EQ(info, m_dataCenter->getHsAccountInfo(first));
    // This info has no m_accountInfo set and is still found below, so the key passed in decides,
    // not the contents. Unlike updateHSSecuToAccKey, the last write wins here.
    const boost::shared_ptr<CHsAccountInfo> newer = boost::make_shared<CHsAccountInfo>();
    m_dataCenter->updateMapHsAccountInfo(first->getHashKey(0), newer);
    EXPECT_EQ(newer, m_dataCenter->getHsAccountInfo(first));
}

// ---- Code mapping ------------------------------------------------------------------------------------------------

TEST_F(DataCenterBondsTest, CodeMappingTakesOldCodesOfBeijingAndNeeqInstruments)
{
    const boost::shared_ptr<CMappingDataCenter> dc = boost::make_shared<CMappingDataCenter>();
    // Only "a" gives a pair from this market, 430001 to 920001. The other three cover a missing
    // old code, an empty pointer and an instrument whose own ExchangeID is SH.
    dc->m_instruments["BJ"] = {{"a", instrument("BJ", "920001", "430001")},
                               {"b", instrument("BJ", "920002", "")},     // no old code
                               {"c", boost::shared_ptr<CInstrumentDetail>()},
                               {"d", instrument("SH", "600000", "600001")}};  // not of BJ or NEEQ
    dc->m_instruments["NEEQ"] = {{"e", instrument("NEEQ", "874001", "834001")},
                                 {"f", instrument("NEEQ", "874002", "")},
                                 // The same old code once more: the later instrument (NEEQ) wins.
                                 {"g", instrument("NEEQ", "874003", "430001")},
                                 {"h", instrument("BJ", "920005", "430005")}};  // BJ under NEEQ still counts
    dc->setCodeMapping();

    // The order matters as well as the set. NEEQ is read second, which is why its instrument takes
    // over an old code that BJ also claims.
    EXPECT_EQ((std::vector<std::string>{"BJ", "NEEQ"}), dc->m_askedMarkets);
    // Of the eight instruments, "e", "g" and "h" remain. "b", "c", "d" and "f" are skipped, and
    // the pair from "a" is overwritten by "g".
    const std::map<std::string, std::string> expected = {
        {"430001", "874003"}, {"834001", "874001"}, {"430005", "920005"}};
    EXPECT_EQ(expected, dc->getOldCodeMapping());
    EXPECT_EQ("874003", dc->getNewCodeFromCodeMapping("430001"));
    EXPECT_EQ("", dc->getNewCodeFromCodeMapping("600001"));
    // Instruments without an old code must not be stored under the empty string, or this lookup
    // would return one of their new codes.
    EXPECT_EQ("", dc->getNewCodeFromCodeMapping(""));

    // Each call rebuilds from scratch.
    dc->m_instruments.erase("NEEQ");
    // With NEEQ gone, 430001 falls back to 920001 and the pairs for 834001 and 430005 disappear. A
    // mapping that merely merged would still hold them.
    dc->setCodeMapping();
    const std::map<std::string, std::string> rebuilt = {{"430001", "920001"}};
    EXPECT_EQ(rebuilt, dc->getOldCodeMapping());
}

// ---- Instrument centre and configuration -------------------------------------------------------------------------

TEST_F(DataCenterBondsTest, BondTablesOfTheInstrumentCentrePassThrough)
{
    const boost::shared_ptr<CBondInfo> bond = boost::make_shared<CBondInfo>();
    bond->m_strMarket = "SH";
    bond->m_strColumn0 = "019547";
    // The map key comes from the record's getKey, and the lookup below must arrive at the same key
    // from market and code. The code is held in m_strColumn0.
    m_dataCenter->setCBondInfos({{bond->getKey(), bond}});
    EXPECT_EQ(bond, m_dataCenter->getCBondInfo("SH", "019547"));
    EXPECT_FALSE(m_dataCenter->getCBondInfo("SZ", "019547"));
    EXPECT_EQ(1u, m_dataCenter->getCBondInfos().size());

    const boost::shared_ptr<CBondInterestPayInfo> pay = boost::make_shared<CBondInterestPayInfo>();
    pay->m_strFirstKey = "SH";
    pay->m_strCode = "019547";
    // The static key is used for storing, and the check on getHashKey confirms that m_strFirstKey
    // and m_strCode give the record the same key.
    m_dataCenter->setBondInterestPayInfos({{CBondInterestPayInfo::genHashKey("SH", "019547", 0), pay}});
    EXPECT_EQ(pay, m_dataCenter->getBondInterestPayInfo("SH", "019547"));
    EXPECT_EQ(pay->getHashKey(0), CBondInterestPayInfo::genHashKey("SH", "019547", 0));
    EXPECT_EQ(1u, m_dataCenter->getBondInterestPayInfos().size());

    const boost::shared_ptr<CConvertibleExpires> expiry = boost::make_shared<CConvertibleExpires>();
    expiry->m_strCode = "110059";
    // The key is market and code joined, although the record itself carries only the code. The
    // lookup takes that joined key directly.
    m_dataCenter->setConvertibleExpiresInfos({{"SH110059", expiry}});
    EXPECT_EQ(expiry, m_dataCenter->getConvertibleExpiresInfo("SH110059"));
    EXPECT_EQ(1u, m_dataCenter->getConvertibleExpiresInfos().size());
    // Comparing the maps compares the pointers in them, so both sides must hold the same record
    // objects, not equal copies.
    EXPECT_EQ(m_traderCenter.instCenter()->getConvertibleExpiresInfos(), m_dataCenter->getConvertibleExpiresInfos());

    EXPECT_TRUE(m_dataCenter->getCBondSameIssuer("019547").empty());
}

TEST_F(DataCenterBondsTest, MarketKindTestsAskTheInstrumentCentre)
{
    // One instrument per kind of market: SH serves the stock test, SHGE the gold test and NEEQ the
    // test of its own name. The same codes are then used to check that the kinds do not overlap.
    m_traderCenter.instCenter()->setInstrumentDetail(
        {"SH", "SHGE", "NEEQ"},
        {instrument("SH", "600000", ""), instrument("SHGE", "Au(T+D)", ""), instrument("NEEQ", "834001", "")});

    EXPECT_TRUE(m_dataCenter->hasStock("600000"));
    EXPECT_FALSE(m_dataCenter->hasFuture("600000"));
    EXPECT_TRUE(m_dataCenter->hasGold("Au(T+D)"));
    EXPECT_FALSE(m_dataCenter->hasStock("Au(T+D)"));
    EXPECT_TRUE(m_dataCenter->hasNeeq("834001"));
    EXPECT_TRUE(m_dataCenter->hasCode("834001"));
    EXPECT_FALSE(m_dataCenter->hasCode("000001"));
    for (const char* code : {"600000", "Au(T+D)", "834001", ""}) {
        EXPECT_FALSE(m_dataCenter->hasIBStockFuture(code)) << code;
    }

    // Without an instrument centre nothing is known, and nothing breaks.
    m_traderCenter->setInstCenter(boost::shared_ptr<IInstrumentCenter>());
    EXPECT_FALSE(m_dataCenter->hasStock("600000"));
    EXPECT_FALSE(m_dataCenter->hasCode("834001"));
    EXPECT_FALSE(m_dataCenter->getCBondInfo("SH", "019547"));
    EXPECT_TRUE(m_dataCenter->getBondInterestPayInfos().empty());
    // There is nothing to assert here: the setter passes if it returns normally without a centre
    // to hand the table to.
    m_dataCenter->setCBondInfos({});
}

TEST_F(DataCenterBondsTest, TechStockDateComesFromTheConfiguration)
{
    // With the configuration cleared by the fixture, the answer is 0 rather than an error.
    EXPECT_EQ(0, m_dataCenter->getTechStockDate());
    ConfigCollector::instance()->setSetting("getTechStockDate", 20190722);
    EXPECT_EQ(20190722, m_dataCenter->getTechStockDate());
}

// ---- Threads -----------------------------------------------------------------------------------------------------

// Writers replace whole tables while readers look; a reader sees one complete table or the other, never a mix.
TEST_F(DataCenterBondsTest, ReadersSeeWholeTablesWhileWritersReplaceThem)
{
    constexpr int kBonds = 20;
    constexpr int kRounds = 200;
    // Every record of one call carries the same generation in tradeUnit, so a table mixed from two
    // writes would show two different units.
    auto tradeInfos = [](int generation) {
        std::vector<boost::shared_ptr<CBondTradeInfo>> infos;
        for (int i = 0; i < kBonds; ++i) {
            // The index is appended as text, so the codes run from "14900" to "149019". All twenty
            // differ, and a complete table has exactly kBonds entries.
            infos.push_back(tradeInfo("SZ", "1490" + std::to_string(i), 1, generation));
        }
        return infos;
    };
    auto valuations = [](int generation) {
        std::vector<boost::shared_ptr<IData>> records;
        for (int i = 0; i < kBonds; ++i) {
            records.push_back(valuation("SZ", "1490" + std::to_string(i), {double(generation)}));
        }
        return records;
    };
    const boost::shared_ptr<CMappingDataCenter> dc = boost::make_shared<CMappingDataCenter>();
    for (int i = 0; i < kBonds; ++i) {
        // Filled before any thread starts and not changed afterwards. Index 1 gives the pair
        // 834001 to 874001, which the readers look up by name.
        dc->m_instruments["NEEQ"]["k" + std::to_string(i)] =
            instrument("NEEQ", "87400" + std::to_string(i), "83400" + std::to_string(i));
    }
    // Generation 0 is stored before the threads start, because readers count a missing or short
    // table as a fault and may run before the first write.
    dc->setBondTradeInfos("SZ", tradeInfos(0));
    dc->updateBondValuationData(valuations(0));
    dc->setCodeMapping();
    // Switched on after the first mapping is built, so only the rebuilds made while readers are
    // running are slowed down.
    dc->m_slowLookups = true;

    std::atomic<bool> done{false};
    // Readers only count faults, and the main thread asserts the total once after all threads have
    // ended.
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    // Writers.
    threads.emplace_back([&] {
        for (int g = 1; g <= kRounds; ++g) {
            // Trade infos and valuations are replaced by two separate calls. A reader may see them
            // from different rounds, so it never compares one with the other.
            dc->setBondTradeInfos("SZ", tradeInfos(g));
            dc->updateBondValuationData(valuations(g));
        }
    });
    // This is the only thread that calls setCodeMapping, so the unlocked m_askedMarkets has a
    // single user. The HS infos go to keys 0 to 4 over and over, which keeps overwriting entries
    // while readers look.
    threads.emplace_back([&] {
        for (int g = 1; g <= kRounds; ++g) {
            dc->setCodeMapping();
            dc->updateHSSecuToAccKey({{uint64_t(g), "key-" + std::to_string(g)}});
            dc->updateMapHsAccountInfo(uint64_t(g % 5), boost::make_shared<CHsAccountInfo>());
        }
    });
    // Readers.
    for (int r = 0; r < 3; ++r) {
        // The index r is captured by value because the loop changes it while the thread runs. The
        // other captures are references, which hold because every thread is joined before the test
        // returns.
        threads.emplace_back([&, r] {
            while (!done.load()) {
                const IDataCenter::BondTradeInfoTable table = dc->getBondInfos();
                const auto sz = table.find("SZ");
                // The size check also protects the other branch, which dereferences the first
                // entry and would fail on an empty table.
                if (sz == table.end() || sz->second.size() != std::size_t(kBonds)) {
                    ++faults;
                } else {
                    // Any entry could serve as the reference, since all units in one copied table
                    // must be equal.
                    const int generation = sz->second.begin()->second->tradeUnit;
                    for (const auto& entry : sz->second) {
                        if (entry.second->tradeUnit != generation) ++faults;
                    }
                }
                const boost::shared_ptr<CBondTradeInfo> info = dc->getBondTradeInfo("SZ", "14900", 1, false);
                if (!info) ++faults;
                const double price = dc->getBondValuationPriceByType("SZ", "1490" + std::to_string(r), 0);
                // Prices equal the generation, so any value from 0 to kRounds is a valid moment in
                // the run.
                if (price < 0.0 || price > kRounds) ++faults;
                // Rebuilding must be invisible: a mapping cleared in place and refilled would show
                // fewer than kBonds pairs for a while.
                if (dc->getOldCodeMapping().size() != std::size_t(kBonds)) ++faults;
                if (dc->getNewCodeFromCodeMapping("834001") != "874001") ++faults;
                // Key 7 is written in round 7 and not changed after that, so a reader sees either
                // an empty string or "key-7".
                const std::string key = dc->getAcckeyByHsSecu(7);
                if (!key.empty() && key != "key-7") ++faults;
                if (dc->getHsAccountInfo(boost::shared_ptr<CAccountInfo>())) ++faults;
            }
        });
    }
    // The first two threads are the writers. They must be joined before done is set, and done
    // before the readers are joined, because readers loop until the flag changes and would
    // otherwise never end.
    threads[0].join();
    threads[1].join();
    done = true;
    for (std::size_t i = 2; i < threads.size(); ++i) {
        threads[i].join();
    }

    EXPECT_EQ(0, faults.load());
    // With all threads joined, the state must be that of the last round, so both the unit and the
    // price equal kRounds, 200.
    EXPECT_EQ(kRounds, dc->getBondTradeInfo("SZ", "14900", 1, false)->tradeUnit);
    EXPECT_DOUBLE_EQ(kRounds, dc->getBondValuationPriceByType("SZ", "14900", 0));
    EXPECT_EQ("key-7", dc->getAcckeyByHsSecu(7));
}

}  // namespace
}  // namespace test
}  // namespace qnservice
