/*
 * Checks the functions that classify an instrument by its market and code, and those that derive a
 * market or a price tick from them. The tests are table-driven: a row names a function or an input
 * with its expected answer, and a loop runs the rows and prints the inputs on a mismatch. Nothing
 * is shared between tests except the list of markets. A new rule is therefore usually covered by
 * adding a row, with both a matching and a near-miss code.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utils/MarketPredicates.h"

namespace {

using MarketTest = bool (*)(const std::string&);
using CodeTest = bool (*)(const std::string&, const std::string&);

// Every market predicate is run against this whole list. The last three entries, a lower-case
// code, an empty text and an unknown code, match no predicate and so guard against case folding
// and loose defaults. A market that appears in a row of the test below but not here would never be
// tried.
const std::vector<std::string> kAllMarkets = {
    "SH", "SZ", "BJ", "NEEQ", "HGT", "SGT", "HK", "SHFI", "SHGE", "SHO", "SZO", "BANK", "SOTC", "OTC", "OF",
    "IF", "SF", "DF", "ZF", "GF", "INE", "CFFEX", "SHFE", "DCE", "CZCE", "GFEX", "IFO", "SFO", "DFO", "ZFO",
    "GFO", "WP", "YSWP", "HKIF", "GLOBEX", "CME", "SGX", "NYSE", "NASDAQ", "sh", "", "XX"};

TEST(MarketPredicatesTest, MarketsMatchExactlyTheirCodes)
{
    struct Case {
        // Printed on failure, because a function pointer cannot show its own name.
        const char* name;
        MarketTest test;
        std::vector<std::string> markets;  // every other market of kAllMarkets is false
    };
    // The groups overlap without being nested neatly. isShanghaiMarket accepts SHFI but
    // isStockMarket does not; isOpenFund takes OTC but not SOTC. The functions for a single
    // futures exchange mostly accept its option market as well, such as IFO for isZhongjinFuture,
    // while isFutureMarket rejects every option market. isCommodityFuture is isFutureMarket
    // without IF and CFFEX, and isForeignMarket is isForeignFuture plus NYSE and NASDAQ.
    const Case cases[] = {
        {"isShanghaiMarket", isShanghaiMarket, {"SH", "SHFI"}},
        {"isShenzhenMarket", isShenzhenMarket, {"SZ"}},
        {"isStockMarket", isStockMarket, {"SH", "SZ", "BJ"}},
        {"isBJMarket", isBJMarket, {"BJ"}},
        {"isNew3BoardMarket", isNew3BoardMarket, {"NEEQ"}},
        {"isHGTMarket", isHGTMarket, {"HGT"}},
        {"isSGTMarket", isSGTMarket, {"SGT"}},
        {"isHKMarket", isHKMarket, {"HK"}},
        {"isShFiMarket", isShFiMarket, {"SHFI"}},
        {"isGoldMarket", isGoldMarket, {"SHGE"}},
        {"isStockOptionMarket", isStockOptionMarket, {"SHO", "SZO"}},
        {"isBankMarket", isBankMarket, {"BANK"}},
        {"isIBStockMarket", isIBStockMarket, {"BANK"}},
        {"isOtcMarket", isOtcMarket, {"SOTC", "OTC"}},
        {"isOpenFund", isOpenFund, {"OF", "OTC"}},
        {"isFutureMarket",
         isFutureMarket,
         {"IF", "SF", "DF", "ZF", "GF", "INE", "CFFEX", "SHFE", "DCE", "CZCE", "GFEX"}},
        {"isFutureOptionMarket", isFutureOptionMarket, {"IFO", "SFO", "DFO", "ZFO", "GFO"}},
        {"isForeignFuture", isForeignFuture, {"WP", "YSWP", "HKIF", "GLOBEX", "CME", "SGX"}},
        {"isForeignMarket", isForeignMarket, {"WP", "YSWP", "HKIF", "GLOBEX", "CME", "SGX", "NYSE", "NASDAQ"}},
        {"isZhongjinFuture", isZhongjinFuture, {"IF", "CFFEX", "IFO"}},
        {"isShanghaiFuture", isShanghaiFuture, {"SF", "SHFE", "SFO"}},
        {"isIntlEnergyFuture", isIntlEnergyFuture, {"INE"}},
        {"isDalianFuture", isDalianFuture, {"DF", "DCE", "DFO"}},
        {"isZhengzhouFuture", isZhengzhouFuture, {"ZF", "CZCE", "ZFO"}},
        {"isGuangzhouFuture", isGuangzhouFuture, {"GF", "GFEX", "GFO"}},
        {"isCommodityFuture", isCommodityFuture, {"SF", "DF", "ZF", "GF", "INE", "SHFE", "DCE", "CZCE", "GFEX"}},
    };
    for (const Case& c : cases) {
        for (const std::string& market : kAllMarkets) {
            // The expected answer is true only for an exact match in the row's list, so both
            // missing and surplus markets are found.
            const bool expected = std::find(c.markets.begin(), c.markets.end(), market) != c.markets.end();
            // EXPECT lets the loop go on, so one run reports all the wrong pairs of function and
            // market.
            EXPECT_EQ(expected, c.test(market)) << c.name << "(" << market << ")";
        }
    }
    EXPECT_TRUE(utils::isShanghaiMarket("SH"));  // also reachable under utils::
}

TEST(MarketPredicatesTest, CodeRules)
{
    struct Case {
        const char* name;
        // A plain function pointer. isLoan has a further parameter with a default, and defaults
        // are not part of a function's type, so the rows below wrap it in lambdas; those capture
        // nothing and therefore convert to this pointer.
        CodeTest test;
        const char* market;
        const char* code;
        bool expected;
    };
    // Many rows come in pairs that mark a boundary. The same code can differ by market: 000001 is
    // tradable in SZ but not in SH, and 204001 is a repurchase only in SH. Neighbouring codes can
    // differ within a market: in SZ, 131810 is a repurchase while 131990 is a standard bond.
    // Classes exclude each other where a row says so: 510050 is an ETF but neither a fund nor a
    // stock. Shape counts too: 60000 and 60000A are no SH stocks, and HGT needs five digits, so
    // 700 fails.
    const Case cases[] = {
        {"isStock", isStock, "SH", "600000", true},
        {"isStock", isStock, "SH", "688001", true},
        {"isStock", isStock, "SH", "900901", true},
        {"isStock", isStock, "SH", "510050", false},
        {"isStock", isStock, "SZ", "000001", true},
        {"isStock", isStock, "SZ", "300750", true},
        {"isStock", isStock, "SZ", "200002", true},
        {"isStock", isStock, "SZ", "159919", false},
        {"isStock", isStock, "BJ", "830799", true},
        {"isStock", isStock, "BJ", "920001", true},
        {"isStock", isStock, "NEEQ", "430047", true},
        {"isStock", isStock, "HGT", "00700", true},
        {"isStock", isStock, "HGT", "700", false},
        {"isStock", isStock, "SF", "cu2405", false},
        {"isStock", isStock, "SH", "60000", false},
        {"isStock", isStock, "SH", "60000A", false},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c, 0); }, "SH", "019547", true},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SH", "113050", true},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SH", "191050", false},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SH", "204001", false},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SHFI", "185001", true},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SZ", "128136", true},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SZ", "131810", false},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SZ", "119001", false},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "SZ", "113050", true},
        {"isLoan", [](const std::string& m, const std::string& c) { return isLoan(m, c); }, "BJ", "113050", false},
        {"isLoanRepurchaseImpawn", isLoanRepurchaseImpawn, "SH", "204001", true},
        {"isLoanRepurchaseImpawn", isLoanRepurchaseImpawn, "SZ", "131810", true},
        {"isLoanRepurchaseImpawn", isLoanRepurchaseImpawn, "SZ", "131990", false},
        {"isLoanRepurchaseImpawn", isLoanRepurchaseImpawn, "SZ", "204001", false},
        {"isGovernmentLoanRepurchase", isGovernmentLoanRepurchase, "SH", "204007", true},
        {"isStandardBond", isStandardBond, "SH", "888880", true},
        {"isStandardBond", isStandardBond, "SH", "SHRQ88", true},
        {"isStandardBond", isStandardBond, "SZ", "131990", true},
        {"isStandardBond", isStandardBond, "SZ", "SZRQ88", true},
        {"isStandardBond", isStandardBond, "SZ", "888880", false},
        {"isETF", isETF, "SH", "510050", true},
        {"isETF", isETF, "SH", "588000", true},
        {"isETF", isETF, "SH", "519001", false},
        {"isETF", isETF, "SZ", "159919", true},
        {"isETF", isETF, "SZ", "510050", false},
        {"isETFStockCode", isETFStockCode, "SZ", "159919", true},
        {"isFund", isFund, "SH", "501001", true},
        {"isFund", isFund, "SH", "510050", false},
        {"isFund", isFund, "SZ", "161005", true},
        {"isFund", isFund, "SZ", "159919", false},
        {"isMonetaryFund", isMonetaryFund, "SH", "511880", true},
        {"isMonetaryFund", isMonetaryFund, "SH", "511010", false},
        {"isMonetaryFund", isMonetaryFund, "SZ", "159001", true},
        {"isShanghaiPublicInfrastructureFund", isShanghaiPublicInfrastructureFund, "SH", "508000", true},
        {"isShenzhenPublicInfrastructureFund", isShenzhenPublicInfrastructureFund, "SZ", "180101", true},
        {"isReitsSubscribe", isReitsSubscribe, "SH", "509001", true},
        {"isReitsSubscribe", isReitsSubscribe, "SZ", "189001", true},
        {"isAllotMentOfShares", isAllotMentOfShares, "SH", "700001", true},
        {"isAllotMentOfShares", isAllotMentOfShares, "SZ", "080001", true},
        {"isAllotMentOfShares", isAllotMentOfShares, "SZ", "700001", false},
        {"isShanghaiStockA", isShanghaiStockA, "SH", "605001", true},
        {"isShanghaiStockA", isShanghaiStockA, "SZ", "605001", false},
        {"isShanghaiStockB", isShanghaiStockB, "SH", "900901", true},
        {"isShenzhenStockA", isShenzhenStockA, "SZ", "002594", true},
        {"isShenzhenStockA", isShenzhenStockA, "SZ", "300750", false},
        {"isShenzhenStockB", isShenzhenStockB, "SZ", "200002", true},
        {"isShenzhenStartup", isShenzhenStartup, "SZ", "301001", true},
        {"isShenzhenGemBoard", isShenzhenGemBoard, "SZ", "300750", true},
        {"isShanghaiTechBoard", isShanghaiTechBoard, "SH", "688981", true},
        {"isShanghaiTechBoardCDR", isShanghaiTechBoardCDR, "SH", "689009", true},
        {"isShanghaiSubscriptionTechBoard", isShanghaiSubscriptionTechBoard, "SH", "787001", true},
        {"isShanghaiTechBoardCDRSubscribe", isShanghaiTechBoardCDRSubscribe, "SH", "789001", true},
        {"isShanghaiStockIPO", isShanghaiStockIPO, "SH", "732001", true},
        {"isShanghaiStockIPO", isShanghaiStockIPO, "SH", "600001", false},
        {"isShanghaiPledge", isShanghaiPledge, "SH", "090001", true},
        {"isShanghaiCorporateLoanPledge", isShanghaiCorporateLoanPledge, "SH", "104001", true},
        {"isShanghaiConvertibleBond", isShanghaiConvertibleBond, "SH", "113050", true},
        {"isShanghaiConvertibleBondStock", isShanghaiConvertibleBondStock, "SH", "191050", true},
        {"isShanghaiConvertibaleBondResale", isShanghaiConvertibaleBondResale, "SH", "182050", true},
        {"isShenzhenConvertibleBond", isShenzhenConvertibleBond, "SZ", "127001", true},
        {"isShenzhenConvertibleBond", isShenzhenConvertibleBond, "SH", "127001", false},
        {"isDirectionalConvertibleBond", isDirectionalConvertibleBond, "SZ", "124001", true},
        {"isDirectionalConvertibleBond", isDirectionalConvertibleBond, "SH", "124001", false},
        {"isShenzhenCorporateBond", isShenzhenCorporateBond, "SZ", "149001", true},
        {"isShenzhenAssetsSupportedSecurities", isShenzhenAssetsSupportedSecurities, "SZ", "119001", true},
        {"isFiccBondStock", isFiccBondStock, "SHFI", "XYZ", true},
        {"isFiccBondStock", isFiccBondStock, "BANK", "200205", true},
        {"isFiccBondStock", isFiccBondStock, "SH", "600000", false},
        {"isTranableStock", isTranableStock, "SH", "000001", false},
        {"isTranableStock", isTranableStock, "SZ", "000001", true},
        {"isTranableStock", isTranableStock, "SZ", "399001", false},
        {"isTranableStock", isTranableStock, "SH", "600000", true},
    };
    // Market and code become temporary strings for each call, so a row needs only literals.
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.test(c.market, c.code)) << c.name << "(" << c.market << ", " << c.code << ")";
    }
    // The forms without a market assume it.
    EXPECT_TRUE(isShanghaiGovernmentLoanRepurchaseImpawn("204001"));
    EXPECT_TRUE(isShenzhenGovernmentLoanRepurchase("131810"));
    // The standard bond code is excluded here as well, in line with the isLoanRepurchaseImpawn row
    // for SZ.
    EXPECT_FALSE(isShenzhenGovernmentLoanRepurchase("131990"));
    EXPECT_TRUE(isShanghaiLoan("010107"));
    EXPECT_TRUE(isShenzhenLoan("112001"));
    // The caller must already know that the market is Shanghai: a 000 code from Shenzhen, such as
    // 000001, is a stock there.
    EXPECT_TRUE(isShanghaiIndex("000300"));
    EXPECT_TRUE(isShanghaiETF("510051"));
    EXPECT_FALSE(isShanghaiETF("519001"));
}

TEST(MarketPredicatesTest, OptionsAndCodeMarkets)
{
    // Accepted forms: upper or lower case product letters, three or four digits for the month
    // (SR405, m2405), C or P, and a strike, with or without dashes.
    for (const char* code : {"m2405-C-3000", "SR405C5000", "IO2406-P-3500", "cu2405C70000", "MO2406-C-6000"}) {
        EXPECT_TRUE(isFutureOptionInstrument(code)) << code;
    }
    // Each of these breaks the form in some way: no text at all, a plain future without option
    // part, a missing strike, digits only, a three-letter product with a one-digit strike, a
    // two-digit month, and a letter other than C or P.
    for (const char* code : {"", "IF2406", "m2405-C-", "10005001", "ABC2405C1", "m24-C-3000", "m2405-X-3000"}) {
        EXPECT_FALSE(isFutureOptionInstrument(code)) << code;
    }
    // The option's name decides here, not its code: 购 marks a call and 沽 a put, and the name may
    // arrive in UTF-8 or in GBK.
    EXPECT_TRUE(isCallStockOption("50ETF购3月2500"));
    EXPECT_FALSE(isCallStockOption("50ETF沽3月2500"));
    // The digit is appended separately, because directly after \xBA it would be read as part of
    // the hex escape.
    EXPECT_TRUE(isCallStockOption(std::string("50ETF\xB9\xBA") + "3"));   // 购 in GBK
    // Both GBK characters begin with the byte B9, so only the second byte, BA or C1, tells a call
    // from a put.
    EXPECT_FALSE(isCallStockOption(std::string("50ETF\xB9\xC1") + "3"));  // 沽 in GBK
    // The trailing A after the strike marks an adjusted contract; the same name without it is not
    // one.
    EXPECT_TRUE(isAdjustStockOption("50ETF购3月2450A"));
    EXPECT_FALSE(isAdjustStockOption("50ETF购3月2450"));
    // An empty name has no last character to look at and must simply give false.
    EXPECT_FALSE(isAdjustStockOption(""));

    struct MarketOfCode {
        const char* code;
        const char* market;
    };
    // Only the code is known here, so an ambiguous one gets a single fixed answer: 000001 yields
    // SZ, although SH uses 000 codes for indices. A five-digit code or an unassigned prefix such
    // as 700000 yields an empty text, which callers have to expect.
    for (const MarketOfCode& c : std::vector<MarketOfCode>{{"600000", "SH"},
                                                           {"510050", "SH"},
                                                           {"900901", "SH"},
                                                           {"000001", "SZ"},
                                                           {"300750", "SZ"},
                                                           {"830799", "BJ"},
                                                           {"920001", "BJ"},
                                                           {"00700", ""},
                                                           {"700000", ""}}) {
        EXPECT_EQ(c.market, getMarketByStockCode(c.code)) << c.code;
    }
}

TEST(MarketPredicatesTest, DefaultPriceTicks)
{
    struct Case {
        const char* market;
        const char* code;
        double tick;
    };
    // The kind of instrument matters as well as the market: in SH a stock moves by 0.01, an ETF by
    // 0.001 and a repurchase by 0.005, while a repurchase in SZ moves by 0.001. The unknown market
    // XX shows the fallback of 0.01.
    const Case cases[] = {
        {"SH", "600000", 0.01}, {"SH", "510050", 0.001}, {"SH", "113050", 0.001}, {"SH", "204001", 0.005},
        {"SZ", "131810", 0.001}, {"SZ", "000001", 0.01}, {"SHO", "10005001", 0.0001}, {"HGT", "00700", 0.001},
        {"SHFI", "185001", 0.001}, {"BANK", "200205", 0.0001}, {"SF", "cu2405", 0.01}, {"XX", "1", 0.01},
    };
    for (const Case& c : cases) {
        // Compares with a tolerance of a few units in the last place, since values such as 0.001
        // have no exact binary form.
        EXPECT_DOUBLE_EQ(c.tick, getPricePrecision(c.market, c.code)) << c.market << " " << c.code;
        // For these market codes the second function has to agree with the first.
        EXPECT_DOUBLE_EQ(c.tick, utils::getPricePrecisionByRealMarket(c.market, c.code));
    }
    // This function also understands the longer exchange names: were SSE treated like the unknown
    // XX, the result would be 0.01 instead of the ETF tick.
    EXPECT_DOUBLE_EQ(0.001, getPricePrecisionByRealMarket("SSE", "510050"));
    EXPECT_DOUBLE_EQ(0.01, getPricePrecisionByRealMarket("SZSE", "000001"));
}

}  // namespace
