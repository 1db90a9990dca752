#include "utils/MarketPredicates.h"

#include <initializer_list>
#include <string_view>

#include "utils/Encoding.h"

namespace {

// Views of literals: their lengths are known at compile time, so most comparisons end at the length. The update
// path asks several of these per record.
using Names = std::initializer_list<std::string_view>;

bool oneOf(const std::string& text, Names names)
{
    const std::string_view view(text);
    for (const std::string_view name : names) {
        if (view == name) {
            return true;
        }
    }
    return false;
}

bool allDigits(const std::string& code, std::size_t length)
{
    if (code.size() != length) {
        return false;
    }
    for (char c : code) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool startsWithAny(const std::string& code, Names prefixes)
{
    const std::string_view view(code);
    for (const std::string_view prefix : prefixes) {
        if (view.substr(0, prefix.size()) == prefix) {
            return true;
        }
    }
    return false;
}

// A 6-digit code beginning with one of the prefixes. The prefixes first: most codes fail there, within a byte or
// two.
bool codeIn(const std::string& code, Names prefixes)
{
    return code.size() == 6 && startsWithAny(code, prefixes) && allDigits(code, 6);
}

bool isHongKongCode(const std::string& code)
{
    return allDigits(code, 5);
}

// Whether GBK text holds the two-byte character (lead, trail), walking whole characters.
bool gbkContains(const std::string& text, unsigned char lead, unsigned char trail)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            if (c == lead && static_cast<unsigned char>(text[i + 1]) == trail) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

}  // namespace

// ---- markets ----

bool isShanghaiMarket(const std::string& market) { return oneOf(market, {"SH", "SHFI"}); }
bool isShenzhenMarket(const std::string& market) { return market == "SZ"; }
bool isStockMarket(const std::string& market) { return oneOf(market, {"SH", "SZ", "BJ"}); }
bool isBJMarket(const std::string& market) { return market == "BJ"; }
bool isNew3BoardMarket(const std::string& market) { return market == "NEEQ"; }
bool isHGTMarket(const std::string& market) { return market == "HGT"; }
bool isSGTMarket(const std::string& market) { return market == "SGT"; }
bool isHKMarket(const std::string& market) { return market == "HK"; }
bool isShFiMarket(const std::string& market) { return market == "SHFI"; }
bool isGoldMarket(const std::string& market) { return market == "SHGE"; }
bool isStockOptionMarket(const std::string& market) { return oneOf(market, {"SHO", "SZO"}); }
bool isBankMarket(const std::string& market) { return market == "BANK"; }
bool isIBStockMarket(const std::string& market) { return market == "BANK"; }
bool isOtcMarket(const std::string& market) { return oneOf(market, {"SOTC", "OTC"}); }
bool isOpenFund(const std::string& market) { return oneOf(market, {"OF", "OTC"}); }

bool isFutureMarket(const std::string& market)
{
    return oneOf(market, {"IF", "SF", "DF", "ZF", "GF", "INE", "CFFEX", "SHFE", "DCE", "CZCE", "GFEX"});
}

bool isFutureOptionMarket(const std::string& market) { return oneOf(market, {"IFO", "SFO", "DFO", "ZFO", "GFO"}); }

bool isForeignFuture(const std::string& market)
{
    return oneOf(market, {"WP", "YSWP", "HKIF", "HKEX", "GLOBEX", "CBOT", "CME", "COMEX", "NYMEX", "NYBOT", "IPE",
                          "LME", "MYX", "SGX", "SGX-A", "SGX-B", "TOCOM"});
}

bool isForeignMarket(const std::string& market)
{
    return isForeignFuture(market) || oneOf(market, {"NYSE", "NASDAQ"});
}

bool isZhongjinFuture(const std::string& market) { return oneOf(market, {"IF", "CFFEX", "IFO"}); }
bool isShanghaiFuture(const std::string& market) { return oneOf(market, {"SF", "SHFE", "SFO"}); }
bool isIntlEnergyFuture(const std::string& market) { return market == "INE"; }
bool isDalianFuture(const std::string& market) { return oneOf(market, {"DF", "DCE", "DFO"}); }
bool isZhengzhouFuture(const std::string& market) { return oneOf(market, {"ZF", "CZCE", "ZFO"}); }
bool isGuangzhouFuture(const std::string& market) { return oneOf(market, {"GF", "GFEX", "GFO"}); }
bool isCommodityFuture(const std::string& market) { return isFutureMarket(market) && !isZhongjinFuture(market); }

// ---- Shanghai codes ----

bool isShanghaiStockA(const std::string& code) { return codeIn(code, {"600", "601", "603", "605", "688", "689"}); }
bool isShanghaiStockB(const std::string& code) { return codeIn(code, {"900"}); }
bool isShanghaiTechBoard(const std::string& code) { return codeIn(code, {"688"}); }
bool isShanghaiTechBoardCDR(const std::string& code) { return codeIn(code, {"689"}); }
bool isShanghaiSubscriptionTechBoard(const std::string& code) { return codeIn(code, {"787"}); }
bool isShanghaiTechBoardCDRSubscribe(const std::string& code) { return codeIn(code, {"789"}); }
bool isShanghaiStockIPO(const std::string& code) { return codeIn(code, {"730", "732", "780", "787", "789"}); }
bool isShanghaiConvertibleBond(const std::string& code) { return codeIn(code, {"110", "113", "118"}); }
bool isShanghaiConvertibleBondStock(const std::string& code) { return codeIn(code, {"181", "190", "191"}); }
bool isShanghaiConvertibaleBondResale(const std::string& code) { return codeIn(code, {"182", "100"}); }
bool isShanghaiPledge(const std::string& code) { return codeIn(code, {"090"}); }
bool isShanghaiCorporateLoanPledge(const std::string& code) { return codeIn(code, {"104", "106"}); }
bool isShanghaiGovernmentLoanRepurchaseImpawn(const std::string& code) { return codeIn(code, {"204"}); }
bool isShanghaiETF(const std::string& code) { return codeIn(code, {"51", "56", "58"}) && !codeIn(code, {"519"}); }
bool isShanghaiPublicInfrastructureFund(const std::string& code) { return codeIn(code, {"508"}); }
bool isShanghaiIndex(const std::string& code) { return codeIn(code, {"000"}); }

bool isShanghaiLoan(const std::string& code)
{
    return codeIn(code, {"009", "01", "02", "11", "12", "13", "14", "15", "16", "17", "18", "19"}) &&
           !isShanghaiConvertibleBondStock(code) && !isShanghaiConvertibaleBondResale(code);
}

bool isShanghaiStockA(const std::string& m, const std::string& c) { return isShanghaiMarket(m) && isShanghaiStockA(c); }
bool isShanghaiStockB(const std::string& m, const std::string& c) { return isShanghaiMarket(m) && isShanghaiStockB(c); }
bool isShanghaiTechBoard(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiTechBoard(c);
}
bool isShanghaiTechBoardCDR(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiTechBoardCDR(c);
}
bool isShanghaiSubscriptionTechBoard(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiSubscriptionTechBoard(c);
}
bool isShanghaiTechBoardCDRSubscribe(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiTechBoardCDRSubscribe(c);
}
bool isShanghaiStockIPO(const std::string& m, const std::string& c) { return isShanghaiMarket(m) && isShanghaiStockIPO(c); }
bool isShanghaiLoan(const std::string& m, const std::string& c) { return isShanghaiMarket(m) && isShanghaiLoan(c); }
bool isShanghaiConvertibleBond(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiConvertibleBond(c);
}
bool isShanghaiConvertibleBondStock(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiConvertibleBondStock(c);
}
bool isShanghaiConvertibaleBondResale(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiConvertibaleBondResale(c);
}
bool isShanghaiPledge(const std::string& m, const std::string& c) { return isShanghaiMarket(m) && isShanghaiPledge(c); }
bool isShanghaiCorporateLoanPledge(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiCorporateLoanPledge(c);
}
bool isShanghaiGovernmentLoanRepurchaseImpawn(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiGovernmentLoanRepurchaseImpawn(c);
}
bool isShanghaiETF(const std::string& m, const std::string& c) { return isShanghaiMarket(m) && isShanghaiETF(c); }
bool isShanghaiPublicInfrastructureFund(const std::string& m, const std::string& c)
{
    return isShanghaiMarket(m) && isShanghaiPublicInfrastructureFund(c);
}

// ---- Shenzhen codes ----

bool isShenzhenStockA(const std::string& code) { return codeIn(code, {"000", "001", "002", "003"}); }
bool isShenzhenStockB(const std::string& code) { return codeIn(code, {"200", "201"}); }
bool isShenzhenStartup(const std::string& code) { return codeIn(code, {"300", "301"}); }
bool isShenzhenGemBoard(const std::string& code) { return isShenzhenStartup(code); }
bool isShenzhenConvertibleBond(const std::string& code) { return codeIn(code, {"123", "127", "128"}); }
bool isShenzhenCorporateBond(const std::string& code)
{
    return codeIn(code, {"112", "114", "133", "134", "148", "149"});
}
bool isShenzhenAssetsSupportedSecurities(const std::string& code) { return codeIn(code, {"119", "138", "139"}); }
bool isShenzhenGovernmentLoanRepurchase(const std::string& code) { return codeIn(code, {"1318"}); }
bool isShenzhenPublicInfrastructureFund(const std::string& code) { return codeIn(code, {"180"}); }

bool isShenzhenLoan(const std::string& code)
{
    return codeIn(code, {"10", "11", "12", "13", "14"}) && !codeIn(code, {"131"}) &&
           !isShenzhenAssetsSupportedSecurities(code);
}

bool isShenzhenStockA(const std::string& m, const std::string& c) { return isShenzhenMarket(m) && isShenzhenStockA(c); }
bool isShenzhenStockB(const std::string& m, const std::string& c) { return isShenzhenMarket(m) && isShenzhenStockB(c); }
bool isShenzhenStartup(const std::string& m, const std::string& c) { return isShenzhenMarket(m) && isShenzhenStartup(c); }
bool isShenzhenGemBoard(const std::string& m, const std::string& c) { return isShenzhenMarket(m) && isShenzhenGemBoard(c); }
bool isShenzhenLoan(const std::string& m, const std::string& c) { return isShenzhenMarket(m) && isShenzhenLoan(c); }
bool isShenzhenConvertibleBond(const std::string& m, const std::string& c)
{
    return isShenzhenMarket(m) && isShenzhenConvertibleBond(c);
}
bool isShenzhenCorporateBond(const std::string& m, const std::string& c)
{
    return isShenzhenMarket(m) && isShenzhenCorporateBond(c);
}
bool isShenzhenAssetsSupportedSecurities(const std::string& m, const std::string& c)
{
    return isShenzhenMarket(m) && isShenzhenAssetsSupportedSecurities(c);
}
bool isShenzhenGovernmentLoanRepurchase(const std::string& m, const std::string& c)
{
    return isShenzhenMarket(m) && isShenzhenGovernmentLoanRepurchase(c);
}
bool isShenzhenPublicInfrastructureFund(const std::string& m, const std::string& c)
{
    return isShenzhenMarket(m) && isShenzhenPublicInfrastructureFund(c);
}

// ---- codes of any market ----

bool isStock(const std::string& market, const std::string& code)
{
    if (isShanghaiMarket(market)) {
        return isShanghaiStockA(code) || isShanghaiStockB(code);
    }
    if (isShenzhenMarket(market)) {
        return isShenzhenStockA(code) || isShenzhenStockB(code) || isShenzhenStartup(code);
    }
    if (isBJMarket(market)) {
        return codeIn(code, {"43", "83", "87", "88", "920"});
    }
    if (isNew3BoardMarket(market)) {
        return codeIn(code, {"4", "8"});
    }
    if (isHGTMarket(market) || isSGTMarket(market) || isHKMarket(market)) {
        return isHongKongCode(code);
    }
    return false;
}

bool isTranableStock(const std::string& market, const std::string& code)
{
    if (code.empty()) {
        return false;
    }
    if (isShanghaiMarket(market)) {
        return !isShanghaiIndex(code);
    }
    if (isShenzhenMarket(market)) {
        return !codeIn(code, {"399"});
    }
    if (isBJMarket(market)) {
        return !codeIn(code, {"899"});
    }
    return true;
}

bool isLoan(const std::string& market, const std::string& code, int /*kind*/)
{
    return isShanghaiLoan(market, code) || isShenzhenLoan(market, code);
}

bool isGovernmentLoanRepurchase(const std::string& market, const std::string& code)
{
    return isShanghaiGovernmentLoanRepurchaseImpawn(market, code) || isShenzhenGovernmentLoanRepurchase(market, code);
}

bool isLoanRepurchaseImpawn(const std::string& market, const std::string& code)
{
    return isGovernmentLoanRepurchase(market, code);
}

bool isStandardBond(const std::string& market, const std::string& code)
{
    if (isShanghaiMarket(market)) {
        return oneOf(code, {"888880", "SHRQ88"});
    }
    if (isShenzhenMarket(market)) {
        return oneOf(code, {"131990", "900000", "SZRQ88"});
    }
    return false;
}

bool isDirectionalConvertibleBond(const std::string& code) { return codeIn(code, {"124", "1108"}); }

bool isDirectionalConvertibleBond(const std::string& market, const std::string& code)
{
    return (isShenzhenMarket(market) && codeIn(code, {"124"})) || (isShanghaiMarket(market) && codeIn(code, {"1108"}));
}

bool isAllotMentOfShares(const std::string& market, const std::string& code)
{
    return (isShanghaiMarket(market) && codeIn(code, {"700", "760"})) ||
           (isShenzhenMarket(market) && codeIn(code, {"080", "380"}));
}

bool isETF(const std::string& market, const std::string& code)
{
    return isShanghaiETF(market, code) || (isShenzhenMarket(market) && codeIn(code, {"159"}));
}

bool isETFStockCode(const std::string& market, const std::string& code) { return isETF(market, code); }

bool isFund(const std::string& market, const std::string& code)
{
    if (isShanghaiMarket(market)) {
        return codeIn(code, {"50", "519"});
    }
    if (isShenzhenMarket(market)) {
        return codeIn(code, {"15", "16", "18"}) && !codeIn(code, {"159"});
    }
    return false;
}

bool isMonetaryFund(const std::string& market, const std::string& code)
{
    return (isShanghaiMarket(market) && codeIn(code, {"5116", "5117", "5118", "5119"})) ||
           (isShenzhenMarket(market) && codeIn(code, {"15900"}));
}

bool isReitsSubscribe(const std::string& market, const std::string& code)
{
    return (isShanghaiMarket(market) && codeIn(code, {"509"})) || (isShenzhenMarket(market) && codeIn(code, {"189"}));
}

bool isFiccBondStock(const std::string& market, const std::string& code)
{
    return ((isShFiMarket(market) || isBankMarket(market)) && !code.empty()) || isLoan(market, code, 0);
}

bool isFutureOptionInstrument(const std::string& code)
{
    // letters, 3 or 4 digits, optional '-', C or P, optional '-', digits
    std::size_t i = 0;
    const std::size_t n = code.size();
    auto isAlpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < n && isAlpha(code[i])) {
        ++i;
    }
    if (i == 0 || i > 2) {
        return false;
    }
    const std::size_t digitsBegin = i;
    while (i < n && isDigit(code[i])) {
        ++i;
    }
    if (i - digitsBegin < 3 || i - digitsBegin > 4) {
        return false;
    }
    if (i < n && code[i] == '-') {
        ++i;
    }
    if (i >= n || (code[i] != 'C' && code[i] != 'P' && code[i] != 'c' && code[i] != 'p')) {
        return false;
    }
    ++i;
    if (i < n && code[i] == '-') {
        ++i;
    }
    const std::size_t strikeBegin = i;
    while (i < n && isDigit(code[i])) {
        ++i;
    }
    return i == n && i > strikeBegin;
}

bool isCallStockOption(const std::string& instrumentName)
{
    if (utils::isUtf8Code(instrumentName)) {
        return instrumentName.find("\xE8\xB4\xAD") != std::string::npos;  // 购
    }
    return gbkContains(instrumentName, 0xB9, 0xBA);  // 购 in GBK
}

bool isAdjustStockOption(const std::string& instrumentName)
{
    const std::size_t last = instrumentName.find_last_not_of(' ');
    return last != std::string::npos && instrumentName[last] >= 'A' && instrumentName[last] <= 'Z';
}

std::string getMarketByStockCode(const std::string& code)
{
    if (code.size() != 6) {
        return std::string();
    }
    if (code.compare(0, 3, "920") == 0) {
        return "BJ";
    }
    switch (code[0]) {
    case '5':
    case '6':
    case '9':
        return "SH";
    case '0':
    case '1':
    case '2':
    case '3':
        return "SZ";
    case '4':
    case '8':
        return "BJ";
    default:
        return std::string();
    }
}

double getPricePrecision(const std::string& market, const std::string& code)
{
    if (isStockOptionMarket(market) || isBankMarket(market) || isOpenFund(market)) {
        return 0.0001;
    }
    if (isHGTMarket(market) || isSGTMarket(market) || isHKMarket(market) || isShFiMarket(market)) {
        return 0.001;
    }
    if (isStockMarket(market)) {
        if (isLoanRepurchaseImpawn(market, code)) {
            return isShanghaiMarket(market) ? 0.005 : 0.001;
        }
        if (isETF(market, code) || isFund(market, code) || isLoan(market, code, 0) || isStandardBond(market, code)) {
            return 0.001;
        }
    }
    return 0.01;
}

double getPricePrecisionByRealMarket(const std::string& market, const std::string& code)
{
    // The stock exchanges by their own names.
    if (market == "SSE") {
        return getPricePrecision("SH", code);
    }
    if (market == "SZSE") {
        return getPricePrecision("SZ", code);
    }
    return getPricePrecision(market, code);
}
