/*
 * Checks the DataHelper functions that classify plain values: order, task and hedge statuses,
 * market names, gold codes and the fit between an instrument and a trader type. The tests are
 * tables of input and expected answer, with raw numbers cast to the enums so that values outside
 * an enum's meaning are covered too. The functions need no account or database. The exception to
 * pure input is the trader type check, which also reads a flag from the shared configuration, so
 * its fixture clears that afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "records/EtfRecords.h"
#include "records/MarketRecords.h"

namespace {

using namespace qnservice;

// Sweeps a whole range instead of listing the hits, so a status wrongly added to a group fails as
// surely as one left out. The range runs past both ends, from -2 to beyond 202. Final and running
// are not opposites for tasks: 5, 6 and 9 are neither.
TEST(StatusTest, FinalAndRunningStatuses)
{
    for (int status = -2; status <= 210; ++status) {
        const bool commandFinal = status == 1 || status == 4 || status == 5 || status == 7 || status == 202;
        EXPECT_EQ(commandFinal, DataHelper::isCommandCompleted(static_cast<EOrderCommandStatus>(status))) << status;
        const bool taskFinal = status == 7 || status == 8 || status == 10 || status == 11;
        EXPECT_EQ(taskFinal, DataHelper::isTaskCompleted(static_cast<ETaskStatus>(status))) << status;
        EXPECT_EQ(status >= 0 && status <= 4, DataHelper::isTaskRunning(status)) << status;
        EXPECT_EQ(status >= 3 && status <= 6, DataHelper::isSystemStopLoss(static_cast<EKpStopLossType>(status)));
    }
    // The flags are characters, so '2' is the code of the digit and not the number 2.
    const struct {
        char flag;
        bool crash;
    } flags[] = {{'0', false}, {'1', false}, {'2', true}, {'5', true}, {'8', true}, {'9', false}};
    for (const auto& f : flags) {
        EXPECT_EQ(f.crash, DataHelper::isCrashStock(static_cast<EReplaceFlag>(f.flag))) << f.flag;
    }
}

// Two chains lead to 6: 0, 2, 4, 6 and 5, 3, 1, 6. The previous status walks each chain back, and
// -1 means there is none; 6 gives -1 as well, since it could have been reached from 4 or from 1.
// Statuses 8 to 13 behave like 0 to 5 but answer with the low numbers, so 8 goes on to 2 and not
// to 10.
TEST(StatusTest, EtfHedgeStages)
{
    const struct {
        int status, next, pre;
    } cases[] = {{-1, -1, -1}, {0, 2, -1}, {1, 6, 3},  {2, 4, 0},   {3, 1, 5},   {4, 6, 2},  {5, 3, -1},
                 {6, -1, -1},  {7, -1, -1}, {8, 2, -1}, {9, 6, 3},  {10, 4, 0}, {11, 1, 5}, {12, 6, 2},
                 {13, 3, -1},  {14, -1, -1}};
    for (const auto& c : cases) {
        const EtfHedgeStatus status = static_cast<EtfHedgeStatus>(c.status);
        EXPECT_EQ(c.next, DataHelper::getEtfHedgeNextStatus(status)) << c.status;
        EXPECT_EQ(c.pre, DataHelper::getEtfHedgePreStatus(status)) << c.status;
    }
}

TEST(StatusTest, Markets)
{
    // Several exchange types map to one market, and an unknown type gives an empty text.
    const struct {
        const char* exchangeType;
        const char* market;
    } exchangeTypes[] = {{"", ""}, {"1", "SH"}, {"D1", "SH"}, {"2", "SZ"}, {"8", "SZ"}, {"H", "SZ"}, {"9", ""},
                         {"A", ""}};
    for (const auto& c : exchangeTypes) {
        EXPECT_EQ(c.market, DataHelper::getMarketByExchangeType(c.exchangeType)) << c.exchangeType;
    }
    // Starts at type -1, hence the index type + 1: -1 reads "NULL", which is a text and not a null
    // pointer, and 8 reads the empty one. The loop bounds and this array have to change together.
    const char* const tenders[] = {"NULL", "WSS", "SH", "SZ", "BANK", "SH", "BC", "SZ", "INS", ""};
    for (int type = -1; type <= 8; ++type) {
        EXPECT_EQ(tenders[type + 1], DataHelper::getMarketByTenderMarketType(static_cast<ETenderMarket>(type)));
    }
    // Checked apart from the loop, where -2 would index before the array.
    EXPECT_EQ("", DataHelper::getMarketByTenderMarketType(static_cast<ETenderMarket>(-2)));

    // The kind is tested before the market: SH gives no market under kind 11 but the stock market
    // under 12.
    const struct {
        int kind;
        const char* market;
        EKpRcAssetsPbfullMarket result;
    } pbfull[] = {{11, "SH", PBFULL_MARKET_NONE},    {12, "SH", PBFULL_MARKET_STOCK},
                  {12, "BJ", PBFULL_MARKET_STOCK},   {12, "SF", PBFULL_MARKET_FUTURE},
                  {12, "SHO", PBFULL_MARKET_STOCK_OPTION}, {12, "HGT", PBFULL_MARKET_HGT},
                  {12, "SGT", PBFULL_MARKET_SGT},    {12, "HK", PBFULL_MARKET_NONE}};
    for (const auto& c : pbfull) {
        EXPECT_EQ(c.result, DataHelper::getPbfullMarket(c.kind, c.market)) << c.kind << c.market;
    }
}

// Codes are compared exactly, so a trailing blank is enough to miss.
TEST(StatusTest, GoldCodes)
{
    EXPECT_TRUE(DataHelper::isGoldCash("Au99.99"));
    EXPECT_FALSE(DataHelper::isGoldCash("Au(T+D)"));
    EXPECT_TRUE(DataHelper::isGoldDelandMid("Au99.99"));
    EXPECT_TRUE(DataHelper::isGoldDelandMid("Au99.95"));
    EXPECT_FALSE(DataHelper::isGoldDelandMid("Au99.99 "));
    EXPECT_FALSE(DataHelper::isGoldDelandMid("Au100g"));
}

class TradeTypeStockTest : public ::testing::Test {
protected:
    void TearDown() override { ConfigCollector::instance()->clear(); }

    // The third text goes into ContractCode. The SF rows fill it with the instrument code where
    // futures and options must be told apart, and leave it empty elsewhere.
    static boost::shared_ptr<CInstrumentDetail> instrument(const std::string& market, const std::string& code,
                                                            const std::string& optionTestCode = std::string())
    {
        const auto made = boost::make_shared<CInstrumentDetail>();
        made->ExchangeID = market;
        made->InstrumentID = code;
        made->ContractCode = optionTestCode;
        return made;
    }

    static bool fits(const boost::shared_ptr<CInstrumentDetail>& detail, int traderType)
    {
        return DataHelper::isTradeTypeStock(detail, static_cast<EKpTraderType>(traderType));
    }
};

// The trader types are single bits, tried one at a time. Types 2 and 1024 split the SF market: the
// future cu2405 fits 2, the option m2405-C-3000 fits 1024, and neither fits the other. Type 64
// takes both NYSE and CME, while 2048 takes CME and refuses NYSE. Type 0 and the unassigned
// 0x8000000 fit nothing here.
TEST_F(TradeTypeStockTest, ByTraderType)
{
    const struct {
        const char* market;
        const char* code;
        const char* optionTestCode;
        int traderType;
        bool fits;
    } cases[] = {
        {"BJ", "830799", "", 1, true},          {"BJ", "830799", "", 8, true},
        {"BJ", "830799", "", 0x100000, true},   {"BJ", "830799", "", 4096, false},
        {"SH", "600000", "", 1, true},          {"SH", "600000", "", 4096, true},
        {"SF", "cu2405", "", 1, false},         {"SF", "cu2405", "cu2405", 2, true},
        {"SF", "m2405-C-3000", "m2405-C-3000", 2, false},
        {"SF", "m2405-C-3000", "m2405-C-3000", 1024, true},
        {"SF", "cu2405", "cu2405", 1024, false}, {"SF", "cu2405", "", 4, true},
        {"SHGE", "Au99.99", "", 16, true},      {"SH", "600000", "", 16, false},
        {"SHO", "10000001", "", 32, true},      {"NYSE", "IBM", "", 64, true},
        {"CME", "ES", "", 64, true},            {"CME", "ES", "", 2048, true},
        {"NYSE", "IBM", "", 2048, false},       {"HK", "00700", "", 128, true},
        {"SGT", "00700", "", 16384, true},      {"HGT", "00700", "", 16384, false},
        {"NEEQ", "430001", "", 256, true},      {"OTC", "X1", "", 512, true},
        {"SH", "600000", "", 32768, true},      {"SH", "600000", "", 0x4000000, true},
        {"SH", "600000", "", 0x8000000, false}, {"SH", "600000", "", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fits, fits(instrument(c.market, c.code, c.optionTestCode), c.traderType))
            << c.market << " " << c.code << " " << c.traderType;
    }
    EXPECT_FALSE(fits(boost::shared_ptr<CInstrumentDetail>(), 4));
}

// The same instrument fits before the flag is set and not after, so the flag is read at each call.
// It takes out the pledge code alone: 600000 still fits type 1.
TEST_F(TradeTypeStockTest, NewShanghaiLoanRulesExcludePledges)
{
    const auto pledge = instrument("SH", "090001");
    EXPECT_TRUE(fits(pledge, 1));
    ConfigCollector::instance()->setFlag("useNewShangHaiLoanRules", true);
    EXPECT_FALSE(fits(pledge, 1));
    EXPECT_TRUE(fits(instrument("SH", "600000"), 1));
    EXPECT_FALSE(fits(instrument("SF", "cu2405"), 1));
}

}  // namespace
