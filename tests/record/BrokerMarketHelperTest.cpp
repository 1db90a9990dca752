// Broker types and markets, market-price support and price-type mapping, operation rules, exchange-status texts,
// combination codes, product flags, order limits and the order parameters of tasks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigCollector.h"
#include "record/BrokerMarketHelper.h"
#include "record/FutureMarketCode.h"
#include "records/CommandRecords.h"
#include "records/MarketRecords.h"
#include "records/OtcRecords.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace {

// Runs the broker and market helpers over tables of cases: most tests declare a local Case struct,
// list inputs beside the expected answers, and loop over them, streaming the inputs into the
// failure text so that a failing row can be identified. Plain mappings are called directly, while
// answers that depend on instruments or accounts need a CTraderCenterScope that is filled before
// the call. The order-limit tests share a fixture whose configured fallback differs from every
// instrument limit, so each result shows where it came from. The task tests build nested BSON with
// legDocument and task and pass it to the overloads of getOrderParams.
typedef std::vector<std::string> Texts;

// ---- Broker types --------------------------------------------------------------------------------------------

TEST(BrokerMarketHelperTest, BrokerTypeAndPlatformPredicates)
{
    // The predicates share one signature, so a plain function pointer can stand in the table. The
    // no lists hold close neighbours of the accepted values, such as 1000 and 1003 around 1001 and
    // 1002, and the two platform rows refuse each other's numbers.
    struct Case {
        bool (*predicate)(const int&);
        const char* name;
        std::vector<int> yes;
        std::vector<int> no;
    } cases[] = {
        {isOutterBoardBrokerType, "outer", {1001, 1002}, {0, 1, 1000, 1003}},
        {isChinaFutureRefBrokerType, "china future", {1, 5}, {0, 2, 6, 1001}},
        {isSimilarStockBrokerType, "similar stock", {2, 3, 7, 10, 11}, {1, 4, 6, 8, 9, 12}},
        {isFiccFutureStockBrokerType, "ficc", {14, 15, 16}, {13, 17, 15001}},
        {isIbPlatform, "ib", {40003, 41003}, {40002, 41002, 0}},
        {isEsunnyPlatform, "esunny", {40002, 41002}, {40003, 41003, 0}},
    };
    for (const Case& c : cases) {
        for (int v : c.yes) EXPECT_TRUE(c.predicate(v)) << c.name << " " << v;
        for (int v : c.no) EXPECT_FALSE(c.predicate(v)) << c.name << " " << v;
    }
}

TEST(BrokerMarketHelperTest, BrokerTypeMatchesItsExchanges)
{
    // This relation cannot be derived from getMarketsByBrokerType. Type 5 refuses DFO here
    // although its market list contains it, type 12 accepts BJ although its list is only SH and
    // SZ, and type 8 matches none of the markets tried although it lists SH and SZ.
    struct Case {
        int brokerType;
        Texts yes;
        Texts no;
    } cases[] = {
        {1, {"IF", "SHFE", "INE", "GFEX"}, {"SH", "IFO", "SHGE"}},
        {5, {"DF", "CZCE"}, {"DFO", "SZ"}},
        {2, {"SH", "SZ", "BJ", "SHFI"}, {"NEEQ", "HGT", "IF"}},
        {3, {"SH", "SHFI"}, {"SHO"}},
        {4, {"SHGE"}, {"SH"}},
        {6, {"SHO", "SZO"}, {"SH", "IFO"}},
        {7, {"HGT"}, {"SGT", "HK"}},
        {10, {"NEEQ"}, {"BJ"}},
        {11, {"SGT"}, {"HGT"}},
        {12, {"SH", "BJ"}, {"SHFI"}},
        {13, {"OTC", "SOTC"}, {"OF", "SH"}},
        {15005, {"OTC"}, {"BANK"}},
        {15001, {"BANK"}, {"OTC"}},
        {8, {}, {"SH", "HGT", "HK"}},
        {0, {}, {"SH", "IF"}},
    };
    for (const Case& c : cases) {
        for (const std::string& m : c.yes) EXPECT_TRUE(isBrokerTypeMatchExchange(c.brokerType, m)) << c.brokerType << m;
        for (const std::string& m : c.no) EXPECT_FALSE(isBrokerTypeMatchExchange(c.brokerType, m)) << c.brokerType << m;
    }
}

TEST(BrokerMarketHelperTest, MarketsPerBrokerType)
{
    // The comparison below is between vectors, so order counts: the five short market codes come
    // first, then the six exchange names.
    const Texts futures = {"IF", "SF", "DF", "ZF", "GF", "CFFEX", "SHFE", "DCE", "CZCE", "INE", "GFEX"};
    // Only the short codes change to their option form with a trailing O; the exchange names are
    // the same as for futures.
    const Texts futureOptions = {"IFO", "SFO", "DFO", "ZFO", "GFO", "CFFEX", "SHFE", "DCE", "CZCE", "INE", "GFEX"};
    // Values without a list of their own, such as 0, 1001 and even -1, are expected to give SH and
    // SZ rather than an empty result.
    struct Case {
        int brokerType;
        Texts markets;
    } cases[] = {
        {1, futures},         {2, {"SH", "SZ", "BJ"}}, {3, {"SH", "SZ"}},  {4, {"SHGE"}},
        {5, futureOptions},   {6, {"SHO", "SZO"}},     {7, {"HGT"}},       {8, {"SH", "SZ"}},
        {9, {"SH", "SZ"}},    {10, {"NEEQ"}},          {11, {"SGT"}},      {0, {"SH", "SZ"}},
        {12, {"SH", "SZ"}},   {1001, {"SH", "SZ"}},    {-1, {"SH", "SZ"}},
    };
    for (const Case& c : cases) {
        // A new vector for each row is needed because the helper adds to what it is given; a
        // shared one would carry the markets of earlier rows.
        Texts markets;
        getMarketsByBrokerType(markets, c.brokerType);
        EXPECT_EQ(markets, c.markets) << c.brokerType;
    }

    // Appends, never clears.
    Texts markets = {"X"};
    // The second call adds HGT again, so duplicates are not filtered either. A caller that reuses
    // a vector has to clear it first.
    getMarketsByBrokerType(markets, 7);
    getMarketsByBrokerType(markets, 7);
    EXPECT_EQ(markets, (Texts{"X", "HGT", "HGT"}));
}

// ---- Price types ---------------------------------------------------------------------------------------------

TEST(BrokerMarketHelperTest, MarketPriceSupportByMarket)
{
    // Holds the instrument centre that the CFFEX rows depend on, so it has to stay alive until the
    // loop has finished.
    test::CTraderCenterScope scope;
    boost::shared_ptr<CInstrumentDetail> recent(new CInstrumentDetail());
    recent->ExchangeID = "CFFEX";
    recent->InstrumentID = "IF2406";
    // Only this contract sets the flag. IF2412 is registered as well but leaves it at its default,
    // so the different answers for price type 21 come from the flag and not from a missing
    // instrument.
    recent->IsRecent = true;
    boost::shared_ptr<CInstrumentDetail> far(new CInstrumentDetail());
    far->ExchangeID = "CFFEX";
    far->InstrumentID = "IF2412";
    scope.instCenter()->updateInstruments({recent, far});

    // The answer depends on the code as well as the market: with SH, price type 44 is refused for
    // 600000 but accepted for 688001. On CFFEX the accepted values run up to 24 and stop at 25,
    // and there the contract must also be found and be recent.
    struct Case {
        const char* market;
        const char* code;
        int priceType;
        bool supported;
    } cases[] = {
        {"DCE", "m2409", 12, true},   {"DCE", "m2409", 19, true},   {"DCE", "m2409", 20, true},
        {"DCE", "m2409", 18, false},  {"GFEX", "si2409", 20, true}, {"CZCE", "SR409", 12, true},
        {"CZCE", "SR409", 18, true},  {"CZCE", "SR409", 19, false}, {"SHGE", "Au(T+D)", 12, false},
        {"CFFEX", "IF2406", 21, true}, {"CFFEX", "IF2406", 24, true}, {"CFFEX", "IF2406", 25, false},
        {"CFFEX", "IF2412", 21, false},  // not a recent contract
        {"CFFEX", "IF2499", 21, false},  // no instrument
        {"SH", "600000", 42, true},   {"SH", "600000", 43, true},   {"SH", "600000", 44, false},
        {"SH", "688001", 44, true},   {"SH", "688001", 45, true},   {"SH", "688001", 46, false},
        {"SZ", "000001", 44, true},   {"SZ", "000001", 48, true},   {"SZ", "000001", 43, false},
        {"SZO", "90000001", 46, true}, {"SHO", "10000001", 27, true}, {"SHO", "10000001", 29, true},
        {"SHO", "10000001", 30, false}, {"NEEQ", "430001", 12, false}, {"HK", "00700", 42, false},
        {"SF", "cu2409", 12, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSupportMarketPrice(c.market, c.code, static_cast<EPriceType>(c.priceType)), c.supported)
            << c.market << " " << c.code << " " << c.priceType;
    }
}

// An order's market is the exchange name, its market code or its option market: one answer for each.
TEST(BrokerMarketHelperTest, MarketPriceSupportAlikeForEverySpellingOfAFuturesExchange)
{
    test::CTraderCenterScope scope;
    // The instrument is looked up under the market as asked: the recent contract is listed under both spellings.
    for (const char* market : {"CFFEX", "IF"}) {
        boost::shared_ptr<CInstrumentDetail> recent(new CInstrumentDetail());
        recent->ExchangeID = market;
        recent->InstrumentID = "IF2406";
        recent->IsRecent = true;
        scope.instCenter()->updateInstruments({recent});
    }
    struct Case {
        const char* exchange;
        const char* code;
        int priceType;
        bool supported;
        // The IF2406 rows leave this off because the contract is listed under CFFEX and IF only,
        // so a lookup under the option market would find no entry. IF2412 can be asked every way,
        // since false is expected each time.
        bool options;  // asked with the option market as well
    } cases[] = {
        {"DCE", "m2409", 12, true, true},     {"DCE", "m2409", 20, true, true},   {"DCE", "m2409", 18, false, true},
        {"GFEX", "si2409", 19, true, true},   {"GFEX", "si2409", 21, false, true},
        {"CZCE", "SR409", 18, true, true},    {"CZCE", "SR409", 19, false, true},
        {"CFFEX", "IF2406", 22, true, false}, {"CFFEX", "IF2406", 25, false, false},
        {"CFFEX", "IF2412", 21, false, true},  // not listed
        {"SHFE", "cu2409", 12, false, true},  {"INE", "sc2409", 12, false, false},
    };
    for (const Case& c : cases) {
        // For CFFEX the code is IF, so the row is asked as "CFFEX" and "IF", the two names the
        // contract was registered under above.
        const std::string code = toFutureMarketCode(c.exchange);
        std::vector<std::string> spellings = {c.exchange, code};
        // An option market is the short code with O appended, as IF and IFO in the market lists.
        if (c.options) spellings.push_back(code + "O");
        for (const std::string& market : spellings) {
            EXPECT_EQ(c.supported, isSupportMarketPrice(market, c.code, static_cast<EPriceType>(c.priceType)))
                << market << " " << c.code << " " << c.priceType;
        }
    }
}

TEST(BrokerMarketHelperTest, PriceTypeMappingRoundTrips)
{
    // Client types that come back unchanged through the broker's type.
    for (int type : {12, 18, 19, 20, 21, 22, 23, 24, 42, 43, 44, 45, 46, 48}) {
        const EBrokerPriceType broker = getBrokerMarketPriceType(static_cast<EPriceType>(type));
        // 50 is what a client type without a market-price counterpart gets, as the rows for 11, 0
        // and 49 below show, so any other value proves that a real mapping exists.
        EXPECT_NE(broker, 50) << type;
        EXPECT_EQ(getMarketPriceType(broker), type) << type;
    }
    // A backType of -1 means that no client type belongs to the broker type. The first row shows
    // why the way back can lose information: 47 gives 88, but 88 gives 42, so a type that has been
    // through the broker's numbering may not be the one the client sent.
    struct Case {
        int clientType;
        int brokerType;
        int backType;
    } cases[] = {
        {47, 88, 42},  // Shenzhen's best-five kind maps to the same broker type as Shanghai's
        {27, 140, -1}, {28, 141, -1}, {29, 142, -1},  // no way back
        {11, 50, -1},  {0, 50, -1},   {49, 50, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getBrokerMarketPriceType(static_cast<EPriceType>(c.clientType)), c.brokerType) << c.clientType;
        // The expected broker type is passed in, not the value returned by the line above, so an
        // error in one direction does not spoil the check of the other.
        EXPECT_EQ(getMarketPriceType(static_cast<EBrokerPriceType>(c.brokerType)), c.backType) << c.clientType;
    }
    EXPECT_EQ(getMarketPriceType(static_cast<EBrokerPriceType>(83)), -1);
    EXPECT_EQ(getMarketPriceType(static_cast<EBrokerPriceType>(138)), -1);
}

// ---- Operations ----------------------------------------------------------------------------------------------

TEST(BrokerMarketHelperTest, BuyByDirectionAndRevertClose)
{
    // The two helpers do not agree on every offset. With direction '1', offsets '1', '3', '4' and
    // '6' count as a buy and revert to '0', but '7' and 'D' also revert to '0' without counting as
    // a buy. Direction '2' fixes the result for a value outside the usual pair: with offset '0' it
    // counts as a buy and stays '2', with offset '1' it is no buy and becomes '0'.
    struct Case {
        char direction;
        char offset;
        bool buy;
        char reverted;
    } cases[] = {
        {'0', '0', true, '0'},  {'0', '1', false, '1'}, {'0', '3', false, '1'}, {'0', '6', false, '1'},
        {'1', '0', false, '1'}, {'1', '1', true, '0'},  {'1', '3', true, '0'},  {'1', '4', true, '0'},
        {'1', '6', true, '0'},  {'1', '7', false, '0'}, {'1', 'D', false, '0'}, {'2', '0', true, '2'},
        {'2', '1', false, '0'},
    };
    for (const Case& c : cases) {
        const EEntrustBS direction = static_cast<EEntrustBS>(c.direction);
        const EOffset_Flag_Type offset = static_cast<EOffset_Flag_Type>(c.offset);
        EXPECT_EQ(isBuyByDirection(direction, offset), c.buy) << c.direction << c.offset;
        EXPECT_EQ(revertClose(direction, offset), c.reverted) << c.direction << c.offset;
    }
}

TEST(BrokerMarketHelperTest, CloseTodayIsSimplifiedWhereDaysAreNotTold)
{
    EXPECT_TRUE(isDistinguishDay("SF"));
    EXPECT_TRUE(isDistinguishDay("SHFE"));
    EXPECT_TRUE(isDistinguishDay("INE"));
    EXPECT_FALSE(isDistinguishDay("DCE"));
    EXPECT_FALSE(isDistinguishDay("SH"));

    // Operations 1 and 2 become 6, and 4 and 5 become 8, while 3 and 6 stay as they are. Two
    // conditions must hold: the market is a futures market and it does not distinguish days. SH
    // does not distinguish days either, yet its operation 2 stays 2 because it is no futures
    // market.
    struct Case {
        const char* market;
        int operation;
        int translated;
    } cases[] = {
        {"DCE", 1, 6}, {"DCE", 2, 6}, {"DCE", 4, 8}, {"DCE", 5, 8}, {"DCE", 3, 3}, {"DCE", 6, 6},
        {"IF", 2, 6},  {"CZCE", 5, 8}, {"SF", 2, 2}, {"SHFE", 5, 5}, {"INE", 1, 1}, {"SH", 2, 2},
        {"SFO", 2, 2},  // an option market is no futures market
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translateOptByDistingDay(c.market, static_cast<EOperationType>(c.operation)), c.translated)
            << c.market << " " << c.operation;
    }
}

// ---- Exchange statuses ---------------------------------------------------------------------------------------

TEST(BrokerMarketHelperTest, ExchangeStatusTexts)
{
    EXPECT_EQ(exchangeStatusToString('2'), "连续交易");
    EXPECT_EQ(exchangeStatusToString('0'), "开盘前");
    // '?' is the closing call auction, as the condition screen names it, not a halt.
    EXPECT_EQ(exchangeStatusToString('?'), "收盘集合竞价");

    // This variant takes the status as a number and puts a blank before each text it finds. It is
    // also coarser: 51, 52, 53 and 63 share one text, and 50, which is the character '2' that the
    // first function names, gives an empty string. Values outside the known range, such as 0 and
    // -1, give an empty string too.
    struct Case {
        int status;
        const char* text;
    } cases[] = {
        {48, " 开盘前"},   {49, " 非交易"}, {50, ""},           {51, " 集合竞价"}, {52, " 集合竞价"},
        {53, " 集合竞价"}, {54, " 休市中"}, {55, ""},           {63, " 集合竞价"}, {64, " 盘后定价中"},
        {0, ""},           {-1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exchangeStatusToStringV2(c.status), c.text) << c.status;
    }
}

// ---- Combination codes and products --------------------------------------------------------------------------

TEST(BrokerMarketHelperTest, SingleCodesOfACombination)
{
    // The helper changes the code and fills the list in one call. For "10004001/ 10004002" the
    // blank is removed first, and the split at the slash then gives two clean codes. Empty parts
    // are kept, so "A//B/" gives four entries and an empty code gives one empty entry.
    struct Case {
        const char* code;
        const char* stripped;
        Texts codes;
    } cases[] = {
        {"10004001/ 10004002", "10004001/10004002", {"10004001", "10004002"}},
        {"10004001/10004002", "10004001/10004002", {"10004001", "10004002"}},
        {" A/ B", "A/ B", {"A", " B"}},  // only the first blank goes
        {"A//B/", "A//B/", {"A", "", "B", ""}},
        {"", "", {""}},
    };
    for (const Case& c : cases) {
        // A modifiable copy is needed because the helper edits its first argument in place.
        std::string code = c.code;
        // The old entry must be gone afterwards: this helper replaces the list, unlike
        // getMarketsByBrokerType, which appends to it.
        Texts codes = {"stale"};
        getStkOptSingleCodes(code, codes);
        EXPECT_EQ(code, c.stripped) << c.code;
        EXPECT_EQ(codes, c.codes) << c.code;
    }
}

TEST(BrokerMarketHelperTest, FairTradeAndFastFlow)
{
    boost::shared_ptr<CProduct> fair(new CProduct());
    fair->m_bFairTrade = true;
    // Both flags are set on purpose, to show which one wins. With trader type 1 the product counts
    // as fair trade and fast flow is refused; with trader type 2 fair trade does not apply and
    // fast flow is allowed again.
    fair->m_bFastFlow = true;
    boost::shared_ptr<CProduct> fast(new CProduct());
    fast->m_bFastFlow = true;
    boost::shared_ptr<CProduct> plain(new CProduct());
    const boost::shared_ptr<CProduct> none;

    // The hedge type matters only together with the trader type: with the fast product, hedge
    // types 2, 3 and 6 stop fast flow for trader type 2, but hedge type 2 does not stop it for
    // 4096. Trader type 4 is refused even though the product has the flag, and a null product
    // gives false for both questions.
    struct Case {
        const char* name;
        int traderType;
        int hedgeType;
        boost::shared_ptr<CProduct> product;
        bool fairTrade;
        bool fastFlow;
    } cases[] = {
        {"fair ordinary", 1, 0, fair, true, false},
        {"fair algorithm", 8, 0, fair, true, false},
        {"fair product, hedge command", 2, 0, fair, false, true},
        {"fast ordinary", 1, 0, fast, false, true},
        {"fast basket", 4, 0, fast, false, false},
        {"fast future hedge 2", 2, 2, fast, false, false},
        {"fast future hedge 3", 2, 3, fast, false, false},
        {"fast future hedge 6", 2, 6, fast, false, false},
        {"fast future hedge 4", 2, 4, fast, false, true},
        {"fast etf hedge 2", 4096, 2, fast, false, true},
        {"plain", 1, 0, plain, false, false},
        {"no product", 1, 0, none, false, false},
    };
    for (const Case& c : cases) {
        const EKpTraderType traderType = static_cast<EKpTraderType>(c.traderType);
        EXPECT_EQ(isFairTrade(traderType, c.product), c.fairTrade) << c.name;
        EXPECT_EQ(isRunFastFlow(traderType, static_cast<EKpHedgeType>(c.hedgeType), c.product), c.fastFlow)
            << c.name;
    }
}

// ---- Order limits --------------------------------------------------------------------------------------------

class OrderLimitTest : public ::testing::Test {
protected:
    // Installs a fallback that cannot be mistaken for an instrument's answer: its volume 777 and
    // its unit match neither the limits 11 to 16 nor the unit texts expected from an instrument.
    void SetUp() override
    {
        COrderLimitSetting limit;
        limit.m_nVolume = 777;
        limit.m_strUnit = "configured";
        ConfigCollector::instance()->setSetting("getOrderLimit", "*", limit);
    }
    // The collector is one shared object for the whole process, so a setting left behind would
    // still answer in tests that run later.
    void TearDown() override { ConfigCollector::instance()->removeSetting("getOrderLimit"); }

    // Gives each limit field a different number, so a result tells exactly which field was read: a
    // 14, for example, can only be the market-price sell limit.
    static boost::shared_ptr<CInstrumentDetail> instrument(const std::string& market, const std::string& code)
    {
        boost::shared_ptr<CInstrumentDetail> i(new CInstrumentDetail());
        i->ExchangeID = market;
        i->InstrumentID = code;
        i->VolumeLimit1 = 11;  // limit buy
        i->VolumeLimit2 = 12;  // limit sell
        i->VolumeLimit3 = 13;  // market-price buy
        i->VolumeLimit4 = 14;  // market-price sell
        i->AfterVolumeLimit1 = 15;
        i->AfterVolumeLimit2 = 16;
        return i;
    }

    // A new fixture object is created for each test, so instruments registered by one test are not
    // seen by the next. The scope exists before SetUp runs and lasts until after TearDown.
    test::CTraderCenterScope m_scope;
};

TEST_F(OrderLimitTest, OptionLimitsComeFromTheInstrument)
{
    // The same SHO instrument also serves the SZO rows, and it is passed as an argument instead of
    // being registered, so the market argument decides whether its limits apply.
    const boost::shared_ptr<CInstrumentDetail> option = instrument("SHO", "10004001");
    // The broker price type picks the pair of limits and the direction picks the side. On SHO, 84
    // with '0' reads the market-price buy limit 13 and 89 with '1' the sell limit 14, while 50, 90
    // and 138 use the limit-order pair 11 and 12. Without an instrument, or with market SH, the
    // configured limit is returned.
    struct Case {
        const char* market;
        int brokerPriceType;
        char direction;
        bool withInstrument;
        int volume;
        const char* unit;
    } cases[] = {
        {"SHO", 84, '0', true, 13, "张"},  {"SHO", 89, '1', true, 14, "张"},  {"SZO", 130, '0', true, 13, "张"},
        {"SZO", 142, '1', true, 14, "张"}, {"SHO", 50, '0', true, 11, "张"},  {"SHO", 50, '1', true, 12, "张"},
        {"SHO", 90, '1', true, 12, "张"},  {"SHO", 138, '0', true, 11, "张"},
        {"SHO", 84, '0', false, 777, "configured"},
        {"SH", 84, '0', true, 777, "configured"},
    };
    for (const Case& c : cases) {
        // The offset is the same in every row while the direction changes, so the side follows the
        // direction here. getStkOrderLimit has no direction argument and takes the side from the
        // offset.
        const std::pair<int, std::string> limit = getExtraOrderLimit(
            c.market, "10004001", static_cast<EBrokerPriceType>(c.brokerPriceType),
            c.withInstrument ? option : boost::shared_ptr<CInstrumentDetail>(), OFFSET_FLAG_CLOSE,
            static_cast<EDirection_Flag_Type>(c.direction));
        EXPECT_EQ(limit, std::make_pair(c.volume, std::string(c.unit)))
            << c.market << " " << c.brokerPriceType << " " << c.direction;
    }
}

TEST_F(OrderLimitTest, MainBoardStockLimitsComeFromTheInstrument)
{
    boost::shared_ptr<CInstrumentDetail> unlimited = instrument("SH", "600001");
    // Only the two fields that the offset '0' rows read are changed. Both the largest int and 0
    // mean that the instrument sets no limit, so those rows have to reach the configured 777.
    unlimited->VolumeLimit1 = 2147483647;
    unlimited->VolumeLimit3 = 0;
    // getStkOrderLimit gets only market and code, so it has to find the instrument in the centre.
    // 688001 is registered so that its fallback is caused by the code and not by a failed lookup;
    // 600002 is left out to cover the failed lookup.
    m_scope.instCenter()->updateInstruments(
        {instrument("SH", "600000"), unlimited, instrument("SH", "688001"), instrument("SZ", "000001")});

    // Broker type 117 has limits of its own: offset '0' gives 15 and offset '1' gives 16, the
    // AfterVolumeLimit fields. An offset other than these two falls back to the configuration even
    // for an ordinary limit order.
    struct Case {
        const char* market;
        const char* code;
        char offset;
        int brokerPriceType;
        int volume;
        const char* unit;
    } cases[] = {
        {"SH", "600000", '0', 50, 11, "股"},  {"SH", "600000", '1', 50, 12, "股"},
        {"SH", "600000", '0', 84, 13, "股"},  {"SH", "600000", '1', 89, 14, "股"},
        {"SZ", "000001", '0', 86, 13, "股"},  {"SH", "600000", '0', 117, 15, "股"},
        {"SH", "600000", '1', 117, 16, "股"},
        {"SH", "600000", '0', 85, 777, "configured"},  // not one of the listed kinds
        {"SH", "600000", '3', 50, 777, "configured"},  // close today
        {"SH", "600001", '0', 50, 777, "configured"},  // 2147483647: none
        {"SH", "600001", '0', 84, 777, "configured"},  // 0: none
        {"SH", "600002", '0', 50, 777, "configured"},  // no instrument
        {"SH", "688001", '0', 50, 777, "configured"},  // not the main board
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getStkOrderLimit(c.market, c.code, static_cast<EOffset_Flag_Type>(c.offset),
                                   static_cast<EBrokerPriceType>(c.brokerPriceType)),
                  std::make_pair(c.volume, std::string(c.unit)))
            << c.code << " " << c.offset << " " << c.brokerPriceType;
    }
}

// ---- Order parameters of a task ------------------------------------------------------------------------------

bson::BSONObj legDocument(double price, int operation)
{
    // The leg is written by the record's own toBson, so these tests follow the record's field
    // names instead of repeating them.
    CCodeOrderParam leg;
    leg.m_dPrice = price;
    leg.m_nOperationType = operation;
    leg.m_instrument.m_strInstrumentID = "600000";
    return leg.toBson();
}

// Builds a task whose type, subtype, trade mode and list flag decide how getOrderParams reads its
// parameters. The command is always present, so a test for a missing one has to reset it
// afterwards.
boost::shared_ptr<CTaskDetail> task(int taskType, int subType, int tradeMode, bool paramList,
                                    const bson::BSONObj& param)
{
    boost::shared_ptr<CTaskDetail> t(new CTaskDetail());
    t->m_taskInfo.reset(new CTaskInfo());
    t->m_taskInfo->m_nTaskType = taskType;
    t->m_taskInfo->m_nTaskSubType = subType;
    t->m_taskInfo->m_nTradeMode = tradeMode;
    t->m_bParamList = paramList;
    // The member m_params is the whole document and param sits in it under "m_param". A multi-leg
    // list passed by a test is therefore found at m_param.m_params, one level deeper than the
    // member name suggests.
    t->m_params = BSON("m_param" << param);
    return t;
}

TEST(BrokerMarketHelperTaskTest, WithoutTaskOrCommandNothingIsRead)
{
    const boost::shared_ptr<CCodeOrderParam> marker(new CCodeOrderParam());
    std::vector<boost::shared_ptr<CCodeOrderParam> > params(1, marker);
    EXPECT_FALSE(getOrderParams(boost::shared_ptr<CTaskDetail>(), params));
    // The parameters of this task are readable, so only the missing command can cause the false.
    boost::shared_ptr<CTaskDetail> noCommand = task(1, 0, 0, false, legDocument(1.0, 23));
    noCommand->m_taskInfo.reset();
    EXPECT_FALSE(getOrderParams(noCommand, params));
    ASSERT_EQ(params.size(), 1u);
    // Comparing the pointer itself shows that the list was neither cleared nor refilled with an
    // equal record.
    EXPECT_EQ(params[0], marker);

    CCodeOrderParamList list;
    EXPECT_FALSE(getOrderParams(noCommand, list));
    CCodeOrderParam single;
    EXPECT_FALSE(getOrderParams(noCommand, single));
}

TEST(BrokerMarketHelperTaskTest, SingleAndMultiLegTasks)
{
    const bson::BSONArray legs = BSON_ARRAY(legDocument(10.0, 23) << legDocument(11.0, 24));
    // The leg priced 99.0 under "0" is a decoy. If it appears in a result, the fallback was read
    // although m_params was present.
    const bson::BSONObj listParam = BSON("m_params" << legs << "0" << BSON_ARRAY(legDocument(99.0, 1)));
    const bson::BSONObj fallbackParam = BSON("0" << legs);
    // A list record's own document names its array "params": it is no task layout.
    CCodeOrderParamList listRecord;
    listRecord.m_vecParams.resize(2);
    const bson::BSONObj listRecordParam = listRecord.toBson();
    // The price of each leg serves as its mark, so one vector checks number, order and origin.
    // Type 4 reads a list with subtype 1 but a single leg with subtype 0, and type 512 reads a
    // list only when the list flag and trade mode 6 come together; the flag alone gives the single
    // 5.0.
    struct Case {
        const char* name;
        int taskType;
        int subType;
        int tradeMode;
        bool paramList;
        bson::BSONObj param;
        std::vector<double> prices;
    } cases[] = {
        {"etf hedge", 4096, 0, 0, false, listParam, {10.0, 11.0}},
        {"basket", 4, 1, 0, false, listParam, {10.0, 11.0}},
        {"basket, list under 0", 4, 1, 0, false, fallbackParam, {10.0, 11.0}},
        {"centralized list", 512, 0, 6, true, listParam, {10.0, 11.0}},
        {"list flag without trade mode 6", 512, 0, 0, true, legDocument(5.0, 23), {5.0}},
        {"t0", 4, 0, 0, false, legDocument(6.0, 23), {6.0}},
        {"ordinary", 1, 0, 0, false, legDocument(7.0, 23), {7.0}},
        {"ordinary without m_param", 1, 0, 0, false, bson::BSONObj(), {0.0}},
        // A present list field that holds no array reads nothing and does not fall back to "0".
        {"list field not an array", 4096, 0, 0, false, BSON("m_params" << BSON("a" << 1) << "0" << legs), {}},
        {"list record document", 4096, 0, 0, false, listRecordParam, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<CTaskDetail> t = task(c.taskType, c.subType, c.tradeMode, c.paramList, c.param);
        // The task builder always wraps its argument in "m_param", so the row without that field
        // has to replace the whole document. It still yields one parameter, with the default price
        // 0.0.
        if (c.param.isEmpty()) {
            t->m_params = bson::BSONObj();
        }
        std::vector<boost::shared_ptr<CCodeOrderParam> > params;
        // True is expected even for the rows that yield no legs: it says that the task and its
        // command were there, not that a parameter was found. Callers have to check the list as
        // well.
        ASSERT_TRUE(getOrderParams(t, params));
        std::vector<double> prices;
        for (const auto& p : params) {
            ASSERT_TRUE(p);
            prices.push_back(p->m_dPrice);
        }
        EXPECT_EQ(prices, c.prices);
    }
}

TEST(BrokerMarketHelperTaskTest, ParametersTakeTheRegisteredAccount)
{
    test::CTraderCenterScope scope;
    boost::shared_ptr<CAccountInfo> registered(new CAccountInfo());
    registered->m_nBrokerType = 2;
    registered->m_strAccountID = "A1";
    // Registered under the key made from the account itself. The copy in the leg below is made
    // from the same record, which is what lets the reader find this entry.
    scope.primitive()->setAccountInfo(registered->getKey(), registered);

    CCodeOrderParam leg;
    leg.m_accountInfo.reset(new CAccountInfo(*registered));  // a partial copy, as documents carry it
    leg.m_dPrice = 3.0;
    const boost::shared_ptr<CTaskDetail> t = task(4096, 0, 0, false, BSON("m_params" << BSON_ARRAY(leg.toBson())));

    std::vector<boost::shared_ptr<CCodeOrderParam> > params;
    ASSERT_TRUE(getOrderParams(t, params));
    ASSERT_EQ(params.size(), 1u);
    // This compares pointers, not contents: the leg must share the registered account object
    // instead of keeping the one decoded from its document.
    EXPECT_EQ(params[0]->m_accountInfo, registered);
}

TEST(BrokerMarketHelperTaskTest, ListAndSingleForms)
{
    // The number 5 between the two legs checks that an element of the wrong type does not end the
    // reading, since 12.0 after it must still arrive.
    const boost::shared_ptr<CTaskDetail> t =
        task(4096, 0, 0, false, BSON("m_params" << BSON_ARRAY(legDocument(10.0, 23) << 5 << legDocument(12.0, 24))));

    CCodeOrderParamList list;
    list.m_vecParams.resize(1);
    list.m_vecParams[0].m_dPrice = 1.0;
    ASSERT_TRUE(getOrderParams(t, list));
    // Appended after what the list held; the element that is no document has nothing to copy.
    ASSERT_EQ(list.m_vecParams.size(), 3u);
    EXPECT_DOUBLE_EQ(list.m_vecParams[0].m_dPrice, 1.0);
    EXPECT_DOUBLE_EQ(list.m_vecParams[1].m_dPrice, 10.0);
    EXPECT_DOUBLE_EQ(list.m_vecParams[2].m_dPrice, 12.0);

    CCodeOrderParam single;
    // The single form takes the first leg of a multi-leg task, here the one with price 10.0 and
    // operation 23.
    ASSERT_TRUE(getOrderParams(t, single));
    EXPECT_DOUBLE_EQ(single.m_dPrice, 10.0);
    EXPECT_EQ(single.m_nOperationType, 23);

    // A multi-leg task with an empty list gives no first parameter.
    const boost::shared_ptr<CTaskDetail> empty = task(4096, 0, 0, false, BSON("m_params" << bson::BSONArray()));
    CCodeOrderParam untouched;
    untouched.m_dPrice = 42.0;
    EXPECT_FALSE(getOrderParams(empty, untouched));
    EXPECT_DOUBLE_EQ(untouched.m_dPrice, 42.0);
    CCodeOrderParamList emptyList;
    // The same empty task succeeds in the list form, because an empty list is a valid result
    // there, while the single form has nothing to return and reports false.
    EXPECT_TRUE(getOrderParams(empty, emptyList));
    EXPECT_TRUE(emptyList.m_vecParams.empty());
}

}  // namespace
}  // namespace qnservice
