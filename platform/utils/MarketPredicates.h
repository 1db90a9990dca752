#pragma once
// Market and instrument classification, free functions of the global namespace (also reachable as utils::).
//
// Markets are the system's market codes, compared exactly (case matters):
//
//   predicate                  markets
//   isShanghaiMarket           SH, SHFI (Shanghai stock exchange and its fixed-income platform)
//   isShenzhenMarket           SZ
//   isStockMarket              SH, SZ, BJ
//   isBJMarket                 BJ                    isNew3BoardMarket    NEEQ
//   isHGTMarket                HGT                   isSGTMarket          SGT
//   isHKMarket                 HK                    isShFiMarket         SHFI
//   isGoldMarket               SHGE                  isStockOptionMarket  SHO, SZO
//   isBankMarket, isIBStockMarket                    BANK (inter-bank)
//   isOtcMarket                SOTC, OTC             isOpenFund           OF, OTC (open funds are filed as OTC)
//   isFutureMarket             IF SF DF ZF GF INE, and the exchange names CFFEX SHFE DCE CZCE GFEX
//   isFutureOptionMarket       IFO SFO DFO ZFO GFO
//   isForeignFuture            WP YSWP HKIF HKEX GLOBEX CBOT CME COMEX NYMEX NYBOT IPE LME MYX SGX SGX-A
//                              SGX-B TOCOM
//   isForeignMarket            isForeignFuture, NYSE, NASDAQ
//   exchange families (futures market, its exchange name or its option market):
//     isZhongjinFuture IF CFFEX IFO   isShanghaiFuture SF SHFE SFO   isIntlEnergyFuture INE
//     isDalianFuture DF DCE DFO       isZhengzhouFuture ZF CZCE ZFO  isGuangzhouFuture GF GFEX GFO
//   isCommodityFuture          isFutureMarket and not isZhongjinFuture
//
// Instrument codes are 6 digits on SH/SZ/BJ/NEEQ (prefix rules below), 5 digits on HGT/SGT/HK. A code
// predicate with a market argument is false outside its market; the forms without a market assume it.
//
//   Shanghai (SH, SHFI)                                Shenzhen (SZ)
//   A share      600 601 603 605 688 689               A share (main board)  000 001 002 003
//   B share      900                                   start-up / GEM board  300 301
//   tech board   688; CDR 689                          B share               200 201
//   tech board subscription 787; CDR subscription 789  allotment             080 380
//   IPO subscription 730 732 780 787 789               bond                  10 11 12 13 14, except 119
//   allotment    700 760                                                     and 131, 138, 139
//   bond         009 01 02 11-19, except 181 182 190   convertible bond      123 127 128
//                191                                   directional convertible 124
//   convertible bond 110 113 118 (directional 1108)    corporate bond        112 114 133 134 148 149
//   convertible bond conversion 181 190 191            assets-supported      119 138 139
//   convertible bond resale 182 100                    government-loan repo  1318
//   pledge 090; corporate-loan pledge 104 106          standard bond         131990 900000 SZRQ88
//   government-loan repo 204                           ETF                   159
//   standard bond 888880 SHRQ88                        monetary fund         15900
//   ETF          51 (not 519) 56 58                    fund (not ETF)        15 (not 159) 16 18
//   monetary fund 5116 5117 5118 5119                  public infrastructure fund (REIT) 180
//   fund (not ETF) 50 519                              REIT subscription     189
//   public infrastructure fund (REIT) 508              index (not tradable)  399
//   REIT subscription 509
//   index (isShanghaiIndex, not tradable) 000
//
//   Beijing (BJ) stocks 43 83 87 88 920, index 899; NEEQ stocks 4 and 8.
//   isStock: A and B shares, start-up board, BJ and NEEQ stocks, 5-digit codes of HGT/SGT/HK.
//   isLoan: Shanghai or Shenzhen bond (convertible bonds included; repos, pledges, standard bonds and
//     assets-supported securities excluded). isLoanRepurchaseImpawn = isGovernmentLoanRepurchase: SH 204,
//     SZ 1318 (pledged government-loan repos).
//   isFiccBondStock: any code of SHFI or BANK, or isLoan.
//   isFutureOptionInstrument(code): product letters, 3 or 4 digits, then C or P (with or without "-" around it)
//     and the strike digits: m2405-C-3000, SR405C5000, IO2406-P-3500.
//   isCallStockOption(name): the name holds "购" (call; puts hold "沽"), in UTF-8 or GBK.
//   isAdjustStockOption(name): the name ends in a capital letter (adjusted contracts carry "A", "B", ...).
//   getMarketByStockCode(code): 6 characters; 920 BJ, then first digit 5 6 9 SH, 0 1 2 3 SZ, 4 8 BJ; else "". A
//     guess: every SH code starting 0, 1 or 2 answers "SZ" (the bonds 010xxx and 019xxx, the convertibles
//     110/113xxx, the repos 204xxx).
//   getPricePrecision: the default tick of a code: stock option markets 0.0001, HGT/SGT/HK 0.001, SHFI 0.001,
//     BANK/OF/OTC 0.0001; on stock markets ETF, fund, loan, standard bond 0.001, repo SH 0.005 and SZ 0.001,
//     anything else 0.01; every other market 0.01. DataHelper::getPriceTick on HGT and SGT reads the connect
//     spread table instead (0.01 until it is loaded), not this.
//   Board predicates (isShenzhenGemBoard, isShanghaiTechBoard, ...) classify codes only: no call gives a board's
//     daily price-limit ratio; an instrument's limits are its loaded UpStopPrice and DownStopPrice.

#include <string>

#include "utils/StringUtils.h"

// Markets: compared inline, since most predicates and valuations ask one or two per record.

// True for SH and SHFI: the Shanghai stock exchange and its fixed-income platform.
inline bool isShanghaiMarket(const std::string& market) { return utils::textIsOneOf(market, "SH", "SHFI"); }
// True for SZ, the Shenzhen stock exchange.
inline bool isShenzhenMarket(const std::string& market) { return utils::textIs(market, "SZ"); }
// True for the stock exchanges SH, SZ and BJ (not SHFI, not NEEQ).
inline bool isStockMarket(const std::string& market) { return utils::textIsOneOf(market, "SH", "SZ", "BJ"); }
// True for BJ, the Beijing stock exchange.
inline bool isBJMarket(const std::string& market) { return utils::textIs(market, "BJ"); }
// True for NEEQ, the national equities exchange (new third board).
inline bool isNew3BoardMarket(const std::string& market) { return utils::textIs(market, "NEEQ"); }
// True for HGT, Hong Kong stocks through the Shanghai stock connect.
inline bool isHGTMarket(const std::string& market) { return utils::textIs(market, "HGT"); }
// True for SGT, Hong Kong stocks through the Shenzhen stock connect.
inline bool isSGTMarket(const std::string& market) { return utils::textIs(market, "SGT"); }
// True for HK, the Hong Kong stock exchange.
inline bool isHKMarket(const std::string& market) { return utils::textIs(market, "HK"); }
// True for SHFI, the Shanghai fixed-income platform.
inline bool isShFiMarket(const std::string& market) { return utils::textIs(market, "SHFI"); }
// True for SHGE, the Shanghai gold exchange.
inline bool isGoldMarket(const std::string& market) { return utils::textIs(market, "SHGE"); }
// True for SHO and SZO, the stock option markets of Shanghai and Shenzhen.
inline bool isStockOptionMarket(const std::string& market) { return utils::textIsOneOf(market, "SHO", "SZO"); }
// True for BANK, the inter-bank market.
inline bool isBankMarket(const std::string& market) { return utils::textIs(market, "BANK"); }
// True for BANK, the inter-bank market: the same test as isBankMarket.
inline bool isIBStockMarket(const std::string& market) { return utils::textIs(market, "BANK"); }
// True for SOTC and OTC, the over-the-counter markets.
inline bool isOtcMarket(const std::string& market) { return utils::textIsOneOf(market, "SOTC", "OTC"); }
// True for OF and OTC: open funds, which are filed as OTC too.
inline bool isOpenFund(const std::string& market) { return utils::textIsOneOf(market, "OF", "OTC"); }

// True for the futures markets IF SF DF ZF GF INE and the exchange names CFFEX SHFE DCE CZCE GFEX; false for
// their option markets (IFO ...) and for foreign futures.
inline bool isFutureMarket(const std::string& market)
{
    return utils::textIsOneOf(market, "IF", "SF", "DF", "ZF", "GF", "INE", "CFFEX", "SHFE", "DCE", "CZCE", "GFEX");
}

// True for the futures option markets IFO SFO DFO ZFO GFO.
inline bool isFutureOptionMarket(const std::string& market)
{
    return utils::textIsOneOf(market, "IFO", "SFO", "DFO", "ZFO", "GFO");
}

// True for the foreign futures markets of the table above (WP, YSWP, HKIF, HKEX, CME, LME, SGX, ...).
inline bool isForeignFuture(const std::string& market)
{
    return utils::textIsOneOf(market, "WP", "YSWP", "HKIF", "HKEX", "GLOBEX", "CBOT", "CME", "COMEX", "NYMEX", "NYBOT",
                              "IPE", "LME", "MYX", "SGX", "SGX-A", "SGX-B", "TOCOM");
}

// True for a foreign futures market (isForeignFuture) and for NYSE and NASDAQ.
inline bool isForeignMarket(const std::string& market)
{
    return isForeignFuture(market) || utils::textIsOneOf(market, "NYSE", "NASDAQ");
}

// True for the China financial futures exchange: IF, CFFEX and its option market IFO.
inline bool isZhongjinFuture(const std::string& market) { return utils::textIsOneOf(market, "IF", "CFFEX", "IFO"); }
// True for the Shanghai futures exchange: SF, SHFE and its option market SFO (INE is a test of its own).
inline bool isShanghaiFuture(const std::string& market) { return utils::textIsOneOf(market, "SF", "SHFE", "SFO"); }
// True for INE, the Shanghai international energy exchange.
inline bool isIntlEnergyFuture(const std::string& market) { return utils::textIs(market, "INE"); }
// True for the Dalian commodity exchange: DF, DCE and its option market DFO.
inline bool isDalianFuture(const std::string& market) { return utils::textIsOneOf(market, "DF", "DCE", "DFO"); }
// True for the Zhengzhou commodity exchange: ZF, CZCE and its option market ZFO.
inline bool isZhengzhouFuture(const std::string& market) { return utils::textIsOneOf(market, "ZF", "CZCE", "ZFO"); }
// True for the Guangzhou futures exchange: GF, GFEX and its option market GFO.
inline bool isGuangzhouFuture(const std::string& market) { return utils::textIsOneOf(market, "GF", "GFEX", "GFO"); }
// True for a futures market other than the financial futures exchange: SF DF ZF GF INE, SHFE DCE CZCE GFEX;
// false for the option markets.
inline bool isCommodityFuture(const std::string& market)
{
    return isFutureMarket(market) && !isZhongjinFuture(market);
}

// Shanghai codes.
// True for a Shanghai A share: a 6-digit code beginning 600, 601, 603, 605, 688 or 689.
bool isShanghaiStockA(const std::string& code);
// True for a Shanghai B share: a 6-digit code beginning 900.
bool isShanghaiStockB(const std::string& code);
// True for a Shanghai tech board share: a 6-digit code beginning 688 (the board's CDRs, 689, are
// isShanghaiTechBoardCDR).
bool isShanghaiTechBoard(const std::string& code);
// True for a tech board CDR of Shanghai: a 6-digit code beginning 689.
bool isShanghaiTechBoardCDR(const std::string& code);
// True for a tech board subscription code of Shanghai: 6 digits beginning 787.
bool isShanghaiSubscriptionTechBoard(const std::string& code);
// True for a tech board CDR subscription code of Shanghai: 6 digits beginning 789.
bool isShanghaiTechBoardCDRSubscribe(const std::string& code);
// True for a Shanghai IPO subscription code: 6 digits beginning 730, 732, 780, 787 or 789.
bool isShanghaiStockIPO(const std::string& code);
// True for a Shanghai bond: 6 digits beginning 009, 01, 02 or 11 to 19, except the convertible bond conversion
// (181 190 191) and resale (182) codes; convertible bonds count.
bool isShanghaiLoan(const std::string& code);
// True for a Shanghai convertible bond: 6 digits beginning 110, 113 or 118.
bool isShanghaiConvertibleBond(const std::string& code);
// True for a Shanghai convertible bond conversion code: 6 digits beginning 181, 190 or 191.
bool isShanghaiConvertibleBondStock(const std::string& code);
// True for a Shanghai convertible bond resale code: 6 digits beginning 182 or 100.
bool isShanghaiConvertibaleBondResale(const std::string& code);
// True for a Shanghai pledge code: 6 digits beginning 090.
bool isShanghaiPledge(const std::string& code);
// True for a Shanghai corporate-loan pledge code: 6 digits beginning 104 or 106.
bool isShanghaiCorporateLoanPledge(const std::string& code);
// True for a Shanghai pledged government-loan repo: 6 digits beginning 204.
bool isShanghaiGovernmentLoanRepurchaseImpawn(const std::string& code);
// True for a Shanghai ETF: 6 digits beginning 51 (but not 519), 56 or 58.
bool isShanghaiETF(const std::string& code);
// True for a Shanghai public infrastructure fund (REIT): 6 digits beginning 508.
bool isShanghaiPublicInfrastructureFund(const std::string& code);
// True for a Shanghai index code (not tradable): 6 digits beginning 000; the code alone cannot tell it from a
// Shenzhen share, so ask it of SH codes only.
bool isShanghaiIndex(const std::string& code);

// Shenzhen codes.
// True for a Shenzhen main-board A share: a 6-digit code beginning 000, 001, 002 or 003 (300 and 301 are
// isShenzhenStartup).
bool isShenzhenStockA(const std::string& code);
// True for a Shenzhen B share: 6 digits beginning 200 or 201.
bool isShenzhenStockB(const std::string& code);
// True for a Shenzhen start-up (GEM) board share: 6 digits beginning 300 or 301.
bool isShenzhenStartup(const std::string& code);
// True for a Shenzhen GEM board share: the same test as isShenzhenStartup (300, 301).
bool isShenzhenGemBoard(const std::string& code);
// True for a Shenzhen bond: 6 digits beginning 10 to 14, except 131 and the assets-supported 119, 138 and 139;
// convertible and corporate bonds count.
bool isShenzhenLoan(const std::string& code);
// True for a Shenzhen convertible bond: 6 digits beginning 123, 127 or 128.
bool isShenzhenConvertibleBond(const std::string& code);
// True for a Shenzhen corporate bond: 6 digits beginning 112, 114, 133, 134, 148 or 149.
bool isShenzhenCorporateBond(const std::string& code);
// True for a Shenzhen assets-supported security: 6 digits beginning 119, 138 or 139.
bool isShenzhenAssetsSupportedSecurities(const std::string& code);
// True for a Shenzhen pledged government-loan repo: 6 digits beginning 1318.
bool isShenzhenGovernmentLoanRepurchase(const std::string& code);
// True for a Shenzhen public infrastructure fund (REIT): 6 digits beginning 180.
bool isShenzhenPublicInfrastructureFund(const std::string& code);

// Codes of any market.
// Whether the code is a share of the market: SH A or B shares, SZ A, B and start-up shares, BJ codes beginning 43,
// 83, 87, 88 or 920, new third board 4 or 8, a Hong Kong code on HK, HGT and SGT; false on any other market.
bool isStock(const std::string& market, const std::string& code);
// False for an empty code and for the index codes (SH 000, SZ 399, BJ 899); true for any other code of any market.
bool isTranableStock(const std::string& market, const std::string& code);
// True for the standard bond codes used by repos: SH 888880 and SHRQ88, SZ 131990, 900000 and SZRQ88.
bool isStandardBond(const std::string& market, const std::string& code);
// True for a directional convertible bond: 6 digits beginning 124 (Shenzhen) or 1108 (Shanghai); the form with a
// market asks each prefix only of its own market.
bool isDirectionalConvertibleBond(const std::string& code);
bool isDirectionalConvertibleBond(const std::string& market, const std::string& code);
// True for a share allotment code: SH 700 or 760, SZ 080 or 380 (6 digits).
bool isAllotMentOfShares(const std::string& market, const std::string& code);
// True for an ETF: SH 51 (not 519), 56, 58; SZ 159 (6 digits).
bool isETF(const std::string& market, const std::string& code);
// True for an ETF: the same test as isETF.
bool isETFStockCode(const std::string& market, const std::string& code);
// True for a listed fund that is no ETF: SH 50 or 519, SZ 15 (not 159), 16 or 18 (6 digits). False for an ETF
// (SH 510300): a fund test is isETF || isFund. A LOF (SH 501018) is a fund here: no call tells LOFs apart.
bool isFund(const std::string& market, const std::string& code);
// True for a listed monetary fund: SH 5116 to 5119, SZ 15900 (6 digits).
bool isMonetaryFund(const std::string& market, const std::string& code);
// True for a REIT subscription code: SH 509, SZ 189 (6 digits).
bool isReitsSubscribe(const std::string& market, const std::string& code);
// True for any non-empty code of SHFI or BANK, and for a Shanghai or Shenzhen bond (isLoan).
bool isFiccBondStock(const std::string& market, const std::string& code);
// True for a futures option code: 1 or 2 product letters, 3 or 4 digits, C or P (either case, "-" allowed on each
// side) and the strike digits, as m2405-C-3000 or SR405C5000.
bool isFutureOptionInstrument(const std::string& code);
// True when the option's name holds "购" (a call), in UTF-8 or GBK; false for a put ("沽") or any other name.
bool isCallStockOption(const std::string& instrumentName);
// True when the option's name, trailing spaces left out, ends in a capital letter A to Z: an adjusted contract.
bool isAdjustStockOption(const std::string& instrumentName);
// The market of a 6-character code by its first digits: 920 BJ, then 5 6 9 SH, 0 1 2 3 SZ, 4 8 BJ; empty for any
// other first character or length. A guess from the code alone: answers "SZ" for the Shanghai bonds, repos and
// convertibles whose codes start 0, 1 or 2 (110/113/118xxx as "113050", 010107 and 019547, the repos 204xxx as
// "204001"); use the market of the record or instrument when there is one.
std::string getMarketByStockCode(const std::string& code);
// The default price tick of a code: 0.0001 on SHO, SZO, BANK, OF and OTC; 0.001 on HGT, SGT, HK and SHFI; on SH,
// SZ and BJ 0.005 for a SH repo, 0.001 for a SZ repo, ETF, fund, bond or standard bond; 0.01 otherwise.
double getPricePrecision(const std::string& market, const std::string& code);
// The same tick, also for the stock exchanges given by their own names (SSE for SH, SZSE for SZ).
double getPricePrecisionByRealMarket(const std::string& market, const std::string& code);

// The code predicates of one market, with the market: false outside it.
inline bool isShanghaiStockA(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiStockA(code);
}
inline bool isShanghaiStockB(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiStockB(code);
}
inline bool isShanghaiTechBoard(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiTechBoard(code);
}
inline bool isShanghaiTechBoardCDR(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiTechBoardCDR(code);
}
inline bool isShanghaiSubscriptionTechBoard(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiSubscriptionTechBoard(code);
}
inline bool isShanghaiTechBoardCDRSubscribe(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiTechBoardCDRSubscribe(code);
}
inline bool isShanghaiStockIPO(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiStockIPO(code);
}
inline bool isShanghaiLoan(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiLoan(code);
}
inline bool isShanghaiConvertibleBond(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiConvertibleBond(code);
}
inline bool isShanghaiConvertibleBondStock(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiConvertibleBondStock(code);
}
inline bool isShanghaiConvertibaleBondResale(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiConvertibaleBondResale(code);
}
inline bool isShanghaiPledge(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiPledge(code);
}
inline bool isShanghaiCorporateLoanPledge(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiCorporateLoanPledge(code);
}
inline bool isShanghaiGovernmentLoanRepurchaseImpawn(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiGovernmentLoanRepurchaseImpawn(code);
}
inline bool isShanghaiETF(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiETF(code);
}
inline bool isShanghaiPublicInfrastructureFund(const std::string& market, const std::string& code)
{
    return isShanghaiMarket(market) && isShanghaiPublicInfrastructureFund(code);
}
inline bool isShenzhenStockA(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenStockA(code);
}
inline bool isShenzhenStockB(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenStockB(code);
}
inline bool isShenzhenStartup(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenStartup(code);
}
inline bool isShenzhenGemBoard(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenGemBoard(code);
}
inline bool isShenzhenLoan(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenLoan(code);
}
inline bool isShenzhenConvertibleBond(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenConvertibleBond(code);
}
inline bool isShenzhenCorporateBond(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenCorporateBond(code);
}
inline bool isShenzhenAssetsSupportedSecurities(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenAssetsSupportedSecurities(code);
}
inline bool isShenzhenGovernmentLoanRepurchase(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenGovernmentLoanRepurchase(code);
}
inline bool isShenzhenPublicInfrastructureFund(const std::string& market, const std::string& code)
{
    return isShenzhenMarket(market) && isShenzhenPublicInfrastructureFund(code);
}

// Asked for every holding valued from a price: inline, so a code of another market costs no call.
inline bool isLoan(const std::string& market, const std::string& code, int /*kind*/ = 0)  // kind: reserved, pass 0
{
    return isShanghaiLoan(market, code) || isShenzhenLoan(market, code);
}
// True for a pledged government-loan repo: an SH code of 6 digits beginning 204, an SZ one beginning 1318.
inline bool isGovernmentLoanRepurchase(const std::string& market, const std::string& code)
{
    return isShanghaiGovernmentLoanRepurchaseImpawn(market, code) || isShenzhenGovernmentLoanRepurchase(market, code);
}
// The same test as isGovernmentLoanRepurchase: SH 204, SZ 1318.
inline bool isLoanRepurchaseImpawn(const std::string& market, const std::string& code)
{
    return isGovernmentLoanRepurchase(market, code);
}

namespace utils {
using ::getMarketByStockCode;
using ::getPricePrecision;
using ::getPricePrecisionByRealMarket;
using ::isAdjustStockOption;
using ::isAllotMentOfShares;
using ::isBankMarket;
using ::isBJMarket;
using ::isCallStockOption;
using ::isCommodityFuture;
using ::isDalianFuture;
using ::isDirectionalConvertibleBond;
using ::isETF;
using ::isETFStockCode;
using ::isFiccBondStock;
using ::isForeignFuture;
using ::isForeignMarket;
using ::isFund;
using ::isFutureMarket;
using ::isFutureOptionInstrument;
using ::isFutureOptionMarket;
using ::isGoldMarket;
using ::isGovernmentLoanRepurchase;
using ::isGuangzhouFuture;
using ::isHGTMarket;
using ::isHKMarket;
using ::isIBStockMarket;
using ::isIntlEnergyFuture;
using ::isLoan;
using ::isLoanRepurchaseImpawn;
using ::isMonetaryFund;
using ::isNew3BoardMarket;
using ::isOpenFund;
using ::isOtcMarket;
using ::isReitsSubscribe;
using ::isSGTMarket;
using ::isShanghaiConvertibaleBondResale;
using ::isShanghaiConvertibleBond;
using ::isShanghaiConvertibleBondStock;
using ::isShanghaiCorporateLoanPledge;
using ::isShanghaiETF;
using ::isShanghaiFuture;
using ::isShanghaiGovernmentLoanRepurchaseImpawn;
using ::isShanghaiIndex;
using ::isShanghaiLoan;
using ::isShanghaiMarket;
using ::isShanghaiPledge;
using ::isShanghaiPublicInfrastructureFund;
using ::isShanghaiStockA;
using ::isShanghaiStockB;
using ::isShanghaiStockIPO;
using ::isShanghaiSubscriptionTechBoard;
using ::isShanghaiTechBoard;
using ::isShanghaiTechBoardCDR;
using ::isShanghaiTechBoardCDRSubscribe;
using ::isShenzhenAssetsSupportedSecurities;
using ::isShenzhenConvertibleBond;
using ::isShenzhenCorporateBond;
using ::isShenzhenGemBoard;
using ::isShenzhenGovernmentLoanRepurchase;
using ::isShenzhenLoan;
using ::isShenzhenMarket;
using ::isShenzhenPublicInfrastructureFund;
using ::isShenzhenStartup;
using ::isShenzhenStockA;
using ::isShenzhenStockB;
using ::isShFiMarket;
using ::isStandardBond;
using ::isStock;
using ::isStockMarket;
using ::isStockOptionMarket;
using ::isTranableStock;
using ::isZhengzhouFuture;
using ::isZhongjinFuture;
}  // namespace utils
