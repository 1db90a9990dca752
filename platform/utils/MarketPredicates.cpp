/*
 * Classifies securities by market and code, and derives a market and a price precision from them.
 * Most tests go through codeIn, which accepts a six-digit code by its leading digits. Predicates
 * that also take a market pick the exchange first, because two exchanges can use the same leading
 * digits for different things. Broad prefixes are narrowed by excluding the ranges of other
 * predicates, so changing one prefix list can alter several results. getPricePrecision sits on top
 * and tries these classes in a fixed order. No state is kept between calls.
 */
#include "utils/MarketPredicates.h"

#include <cstdint>
#include <cstring>

#include "utils/Encoding.h"
#include "utils/StringUtils.h"

namespace {

using utils::textIs;

// Each literal deduces its own N, so names of different lengths can be mixed in one call.
template <std::size_t... N>
bool oneOf(const std::string& text, const char (&... names)[N])
{
    return utils::textIsOneOf(text, names...);
}

// The length must match exactly, and only ASCII 0 to 9 count, whatever the locale.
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

// Whether the first bytes of a 6-byte code, as a little-endian word, are the prefix: mask and value are constants.
template <std::size_t N>
inline bool headIs(std::uint64_t head, const char (&prefix)[N])
{
    // N counts the literal's terminating zero, so "600" has N = 4. The upper limit also keeps the
    // shifts below the 64 bits of the word.
    static_assert(N >= 2 && N <= 7, "prefixes of 1 to 6 characters");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte is the lowest");
    std::uint64_t value = 0;
    for (std::size_t i = 0; i + 1 < N; ++i) {
        value |= std::uint64_t(static_cast<unsigned char>(prefix[i])) << (8 * i);
    }
    // For "600" the mask is 0xFFFFFF and the value 0x303036: the first character sits in the
    // lowest byte, so the mask keeps just the code's first three bytes.
    const std::uint64_t mask = (std::uint64_t(1) << (8 * (N - 1))) - 1;
    return (head & mask) == value;
}

// A 6-digit code beginning with one of the prefixes (texts of digits). The first digit first: most codes fail
// there, against a mask of the prefixes' first digits; then each prefix is a masked comparison of the code's bytes.
template <std::size_t... N>
bool codeIn(const std::string& code, const char (&... prefixes)[N])
{
    if (code.size() != 6) {
        return false;
    }
    // One bit per first digit: "600" and "900" give bits 6 and 9, 0x240. The & 31 keeps the shift
    // within the width of unsigned.
    const unsigned firstDigits = ((1u << ((prefixes[0] - '0') & 31)) | ...);
    // The subtraction is unsigned, so a character below '0' wraps to a huge number and the single
    // test first > 9 rejects it along with letters. That test must precede the shift by first.
    const unsigned first = static_cast<unsigned char>(code[0]) - unsigned('0');
    if (first > 9 || ((firstDigits >> first) & 1u) == 0) {
        return false;
    }
    // Only six of the eight bytes are copied below, so the word is zeroed first to keep the other
    // two defined.
    std::uint64_t head = 0;
    std::memcpy(&head, code.data(), 6);
    // The digit check runs last because few codes get that far; it still rejects a text such as
    // "600ABC", whose prefix matches.
    return (headIs(head, prefixes) || ...) && allDigits(code, 6);
}

// Leading zeros are part of the code: "00700" passes, "700" does not.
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
            // Skips the trail byte so that it is not taken for a lead byte. In C4 B9 BA C3 the
            // bytes B9 BA belong to two different characters and must not match.
            ++i;
        }
    }
    return false;
}

}  // namespace

// ---- Shanghai codes ----

bool isShanghaiStockA(const std::string& code) { return codeIn(code, "600", "601", "603", "605", "688", "689"); }
bool isShanghaiStockB(const std::string& code) { return codeIn(code, "900"); }
bool isShanghaiTechBoard(const std::string& code) { return codeIn(code, "688"); }
bool isShanghaiTechBoardCDR(const std::string& code) { return codeIn(code, "689"); }
bool isShanghaiSubscriptionTechBoard(const std::string& code) { return codeIn(code, "787"); }
bool isShanghaiTechBoardCDRSubscribe(const std::string& code) { return codeIn(code, "789"); }
// Includes 787 and 789, so these codes also satisfy the two subscription predicates above.
bool isShanghaiStockIPO(const std::string& code) { return codeIn(code, "730", "732", "780", "787", "789"); }
bool isShanghaiConvertibleBond(const std::string& code) { return codeIn(code, "110", "113", "118"); }
bool isShanghaiConvertibleBondStock(const std::string& code) { return codeIn(code, "181", "190", "191"); }
bool isShanghaiConvertibaleBondResale(const std::string& code) { return codeIn(code, "182", "100"); }
bool isShanghaiPledge(const std::string& code) { return codeIn(code, "090"); }
bool isShanghaiCorporateLoanPledge(const std::string& code) { return codeIn(code, "104", "106"); }
bool isShanghaiGovernmentLoanRepurchaseImpawn(const std::string& code) { return codeIn(code, "204"); }
// "51" spans 510 to 519; 519 is taken out here and counted by isFund instead.
bool isShanghaiETF(const std::string& code) { return codeIn(code, "51", "56", "58") && !codeIn(code, "519"); }
bool isShanghaiPublicInfrastructureFund(const std::string& code) { return codeIn(code, "508"); }
// The code alone does not settle the exchange: "000001" passes here and in isShenzhenStockA, so
// callers must know the market first.
bool isShanghaiIndex(const std::string& code) { return codeIn(code, "000"); }

// The two-digit prefixes take in whole blocks, and the exclusions then cut out 181, 182, 190 and
// 191. Convertible bonds (110, 113, 118) stay in, so they count as loans too.
bool isShanghaiLoan(const std::string& code)
{
    return codeIn(code, "009", "01", "02", "11", "12", "13", "14", "15", "16", "17", "18", "19") &&
           !isShanghaiConvertibleBondStock(code) && !isShanghaiConvertibaleBondResale(code);
}


// ---- Shenzhen codes ----

bool isShenzhenStockA(const std::string& code) { return codeIn(code, "000", "001", "002", "003"); }
bool isShenzhenStockB(const std::string& code) { return codeIn(code, "200", "201"); }
bool isShenzhenStartup(const std::string& code) { return codeIn(code, "300", "301"); }
bool isShenzhenGemBoard(const std::string& code) { return isShenzhenStartup(code); }
bool isShenzhenConvertibleBond(const std::string& code) { return codeIn(code, "123", "127", "128"); }
bool isShenzhenCorporateBond(const std::string& code)
{
    return codeIn(code, "112", "114", "133", "134", "148", "149");
}
bool isShenzhenAssetsSupportedSecurities(const std::string& code) { return codeIn(code, "119", "138", "139"); }
// Four digits are needed: 131810 passes, while 131990, which isStandardBond lists, does not.
bool isShenzhenGovernmentLoanRepurchase(const std::string& code) { return codeIn(code, "1318"); }
bool isShenzhenPublicInfrastructureFund(const std::string& code) { return codeIn(code, "180"); }

// "11" and "13" would also let in 119, 131, 138 and 139, which the exclusions remove. Convertible
// bonds (123, 127, 128) remain loans.
bool isShenzhenLoan(const std::string& code)
{
    return codeIn(code, "10", "11", "12", "13", "14") && !codeIn(code, "131") &&
           !isShenzhenAssetsSupportedSecurities(code);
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
        return codeIn(code, "43", "83", "87", "88", "920");
    }
    if (isNew3BoardMarket(market)) {
        return codeIn(code, "4", "8");
    }
    if (isHGTMarket(market) || isSGTMarket(market) || isHKMarket(market)) {
        return isHongKongCode(code);
    }
    return false;
}

// Works by exclusion: a non-empty code passes unless it lies in the range ruled out for its
// market. Neither length nor digits are checked, and a market not named here accepts any non-empty
// code.
bool isTranableStock(const std::string& market, const std::string& code)
{
    if (code.empty()) {
        return false;
    }
    if (isShanghaiMarket(market)) {
        return !isShanghaiIndex(code);
    }
    if (isShenzhenMarket(market)) {
        return !codeIn(code, "399");
    }
    if (isBJMarket(market)) {
        return !codeIn(code, "899");
    }
    return true;
}

// Compares whole codes, since codeIn would refuse names with letters such as SHRQ88.
bool isStandardBond(const std::string& market, const std::string& code)
{
    if (isShanghaiMarket(market)) {
        return oneOf(code, "888880", "SHRQ88");
    }
    if (isShenzhenMarket(market)) {
        return oneOf(code, "131990", "900000", "SZRQ88");
    }
    return false;
}

// Without a market both exchanges' prefixes are accepted; the overload below ties 124 to Shenzhen
// and 1108 to Shanghai.
bool isDirectionalConvertibleBond(const std::string& code) { return codeIn(code, "124", "1108"); }

bool isDirectionalConvertibleBond(const std::string& market, const std::string& code)
{
    return (isShenzhenMarket(market) && codeIn(code, "124")) || (isShanghaiMarket(market) && codeIn(code, "1108"));
}

bool isAllotMentOfShares(const std::string& market, const std::string& code)
{
    return (isShanghaiMarket(market) && codeIn(code, "700", "760")) ||
           (isShenzhenMarket(market) && codeIn(code, "080", "380"));
}

bool isETF(const std::string& market, const std::string& code)
{
    return isShanghaiETF(market, code) || (isShenzhenMarket(market) && codeIn(code, "159"));
}

bool isETFStockCode(const std::string& market, const std::string& code) { return isETF(market, code); }

// In Shenzhen 159 is left to isETF, so a code there is never both. 180 and 189 fall under "18" and
// count as funds.
bool isFund(const std::string& market, const std::string& code)
{
    if (isShanghaiMarket(market)) {
        return codeIn(code, "50", "519");
    }
    if (isShenzhenMarket(market)) {
        return codeIn(code, "15", "16", "18") && !codeIn(code, "159");
    }
    return false;
}

// These ranges lie inside the wider 51 and 159 ETF ranges, so test this before isETF where the two
// must be told apart. "15900" leaves one free digit: 159000 to 159009.
bool isMonetaryFund(const std::string& market, const std::string& code)
{
    return (isShanghaiMarket(market) && codeIn(code, "5116", "5117", "5118", "5119")) ||
           (isShenzhenMarket(market) && codeIn(code, "15900"));
}

bool isReitsSubscribe(const std::string& market, const std::string& code)
{
    return (isShanghaiMarket(market) && codeIn(code, "509")) || (isShenzhenMarket(market) && codeIn(code, "189"));
}

// For the first two markets any non-empty code is enough; elsewhere isLoan decides.
bool isFiccBondStock(const std::string& market, const std::string& code)
{
    return ((isShFiMarket(market) || isBankMarket(market)) && !code.empty()) || isLoan(market, code, 0);
}

// A single left-to-right scan in which i marks the next unread character. "m2509-C-3000" reads as
// m, 2509, C, 3000; "IF2509" fails because nothing follows the digits.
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
    // The end-of-text test comes first, so code[i] is read only when it exists.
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
    // Demands at least one strike digit and nothing after the digits.
    return i == n && i > strikeBegin;
}

bool isCallStockOption(const std::string& instrumentName)
{
    if (utils::isUtf8Code(instrumentName)) {
        // A plain byte search is enough in UTF-8, where a character's bytes cannot match across a
        // character boundary. GBK lacks that property, hence the walk in gbkContains.
        return instrumentName.find("\xE8\xB4\xAD") != std::string::npos;  // 购
    }
    return gbkContains(instrumentName, 0xB9, 0xBA);  // 购 in GBK
}

// Looks at the last character that is not a space, so padding does not hide the letter. An empty
// or all-space name gives false.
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
    // Must come before the switch, which would send 920 to SH by its first digit.
    if (code.compare(0, 3, "920") == 0) {
        return "BJ";
    }
    // Only the first character decides from here on; a first character without a case, such as
    // '7', gives an empty text.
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
        // Repurchases are tested before the 0.001 group, so a Shanghai code that both tests accept
        // gets 0.005.
        if (isLoanRepurchaseImpawn(market, code)) {
            return isShanghaiMarket(market) ? 0.005 : 0.001;
        }
        if (isETF(market, code) || isFund(market, code) || isLoan(market, code, 0) || isStandardBond(market, code)) {
            return 0.001;
        }
    }
    // The default for stocks and for markets that no test above recognises.
    return 0.01;
}

double getPricePrecisionByRealMarket(const std::string& market, const std::string& code)
{
    // The stock exchanges by their own names.
    if (textIs(market, "SSE")) {
        return getPricePrecision("SH", code);
    }
    if (textIs(market, "SZSE")) {
        return getPricePrecision("SZ", code);
    }
    return getPricePrecision(market, code);
}
