/*
 * Classifies securities by market and code, combining the market predicates of utils with fixed
 * prefix checks, and packs the result into a 64-bit code. The helpers of the unnamed namespace
 * each supply one field: genSecu works out the class first, because the kind depends on it, and
 * shifts category, class and kind into place. In these helpers the first matching test decides, so
 * narrow tests stand before wide ones. The instrument overloads check for an empty pointer before
 * they read a field. No call changes shared state, so calls may come in any order.
 */
#include "tradercenter/BaseLibrary.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "records/Records.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

// An empty text is false, although all_of alone would answer true for it. The lambda takes
// unsigned char because isdigit is undefined for the negative values a non-ASCII char may have.
bool allDigits(const std::string& code)
{
    return !code.empty() &&
           std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

bool startsWith(const std::string& code, std::initializer_list<const char*> prefixes)
{
    for (const char* prefix : prefixes) {
        // compare clamps the length to what the code holds, so a code shorter than the prefix
        // ("18" against "182") is unequal and does not throw.
        if (code.compare(0, std::char_traits<char>::length(prefix), prefix) == 0) {
            return true;
        }
    }
    return false;
}

// The whole text must be the code: for the prefix 182, "182001" matches, "18200" and "SH182001" do
// not.
bool sixDigitsIn(const std::string& code, std::initializer_list<const char*> prefixes)
{
    return code.size() == 6 && allDigits(code) && startsWith(code, prefixes);
}

// "退" in UTF-8, or in GBK read character by character (so a trail byte never starts a match).
bool namesDelisting(const std::string& name)
{
    if (name.find("\xE9\x80\x80") != std::string::npos) {
        return true;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // A lead byte at the very end has no trail byte, so it is passed over as a single
        // character.
        if (lead >= 0x81 && lead <= 0xFE && i + 1 < name.size()) {
            if (lead == 0xCD && static_cast<unsigned char>(name[i + 1]) == 0xCB) {
                return true;
            }
            // Skips the trail byte; the loop then steps to the next character. In B0 CD CB B0 the
            // pairs read are B0 CD and CB B0, so the CD CB across them is no match.
            ++i;
        }
    }
    return false;
}

bool isTechBoardCode(const std::string& market, const std::string& code)
{
    return isShanghaiTechBoard(market, code) || isShanghaiTechBoardCDR(market, code) ||
           isShanghaiSubscriptionTechBoard(market, code) || isShanghaiTechBoardCDRSubscribe(market, code);
}

uint64_t secuCategory(const std::string& market, const std::string& code)
{
    // Must precede the Shanghai test, which would give these codes 2; likewise the startup test
    // precedes the Shenzhen one.
    if (isTechBoardCode(market, code)) return 5;
    if (isShenzhenStartup(market, code)) return 1;
    if (isShanghaiMarket(market)) return 2;
    if (isShenzhenMarket(market)) return 3;
    if (isBJMarket(market) || isNew3BoardMarket(market)) return 4;
    return 0;
}

uint64_t secuClass(const std::string& market, const std::string& code)
{
    if (isLoanRepurchaseImpawn(market, code) || isShanghaiPledge(market, code) ||
        isShanghaiCorporateLoanPledge(market, code)) {
        return 6;
    }
    // Standard bonds need their own test because isLoan leaves them out.
    if (isLoan(market, code, 0) || isStandardBond(market, code) || isShenzhenAssetsSupportedSecurities(market, code)) {
        return 4;
    }
    if (isETF(market, code) || isFund(market, code) || isMonetaryFund(market, code) ||
        isShanghaiPublicInfrastructureFund(market, code) || isShenzhenPublicInfrastructureFund(market, code)) {
        return 5;
    }
    // Must stay above the next test, where isStock would turn a Beijing stock into class 2.
    if (isBJMarket(market) && isStock(market, code)) return 11;
    if (isStock(market, code) || isTechBoardCode(market, code) || isShanghaiStockIPO(market, code)) return 2;
    return 0;
}

// Takes the class already computed by genSecu; only class 4 has a kind, and a bond matching
// neither special test gets 1.
uint64_t secuKind(const std::string& market, const std::string& code, uint64_t secuClassValue)
{
    if (secuClassValue != 4) return 0;
    if (isConvertableBond(market, code) || isDirectionalConvertibleBond(market, code)) return 8;
    if (isShenzhenAssetsSupportedSecurities(market, code)) return 16;
    return 1;
}

}  // namespace

bool isFutureOptionCode(const std::string& code)
{
    return isFutureOptionInstrument(code);
}

bool isFutureOptionCode(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return false;
    }
    if (isFutureOptionMarket(instrument->ExchangeID)) {
        return true;
    }
    // Either text is enough, but only on a futures market: an option-like code elsewhere is false.
    return isFutureMarket(instrument->ExchangeID) &&
           (isFutureOptionInstrument(instrument->InstrumentID) || isFutureOptionInstrument(instrument->ContractCode));
}

// "00700" is false; "700" and "0070A" are true.
bool isGgtVirtualCode(const std::string& code)
{
    return !code.empty() && !(code.size() == 5 && allDigits(code));
}

bool isConvertableBond(const std::string& market, const std::string& code)
{
    return isShanghaiConvertibleBond(market, code) || isShenzhenConvertibleBond(market, code);
}

bool isConvertableStockResale(const std::string& market, const std::string& code, bool useNewShangHaiLoanRules)
{
    if (!isShanghaiMarket(market)) {
        return false;
    }
    // The switch only adds codes: "182001" matches either way, "100001" only with it on.
    return sixDigitsIn(code, {"182"}) || (useNewShangHaiLoanRules && sixDigitsIn(code, {"100"}));
}

bool isZhongjinProduct(const std::string& market, const std::string& productId)
{
    if (isZhongjinFuture(market)) {
        return true;
    }
    static const char* const products[] = {"IF", "IH", "IC", "IM", "T", "TF", "TS", "TL", "IO", "HO", "MO"};
    // Compares whole product ids, case included: "IF" is found, "if" and "IF2406" are not.
    return std::find(std::begin(products), std::end(products), productId) != std::end(products);
}

bool isNewRulesBond(const std::string& market, const std::string& code, int /*operation*/, int /*bondTradeType*/)
{
    return (isShanghaiMarket(market) || isShenzhenMarket(market)) && isLoan(market, code, 0);
}

bool isNewRulesBond(const boost::shared_ptr<CInstrumentDetail>& instrument, int operation, int bondTradeType)
{
    // The pointer test short-circuits, so an empty instrument is never dereferenced.
    return instrument && isNewRulesBond(instrument->ExchangeID, instrument->InstrumentID, operation, bondTradeType);
}

int getBondTradeType(int operation)
{
    if (operation >= 1126 && operation <= 1133) return 2;
    if (operation >= 1134 && operation <= 1141) return 3;
    if (operation >= 1142 && operation <= 1149) return 4;
    // Two separate ranges: 1153 and 1163 give 5, while 1154 to 1162 fall through to 0.
    if ((operation >= 1150 && operation <= 1153) || (operation >= 1163 && operation <= 1172)) return 5;
    return 0;
}

uint64_t genSecu(const std::string& market, const std::string& code)
{
    // The low word is left for the flags (bits 11, 16, 24): a code number written there would set them.
    const uint64_t secuClassValue = secuClass(market, code);
    // Each value fits its field (category 4 bits, class 6, kind 8), so the ORed parts cannot
    // overlap; a larger value would spill into the next field. Category 2, class 4 and kind 8 give
    // 0x0840800000000000.
    return (secuCategory(market, code) << SECU_CATEGORY_SHIFT) | (secuClassValue << SECU_CLASS_SHIFT) |
           (secuKind(market, code, secuClassValue) << SECU_KIND_SHIFT);
}

uint64_t genSecu(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return 0;
    }
    uint64_t secu = genSecu(instrument->ExchangeID, instrument->InstrumentID);
    // Only this form sees a name, so for one security its result can differ from the text form's
    // in this bit; mask it out before comparing the two.
    if (namesDelisting(instrument->InstrumentName)) {
        secu |= SECU_DELISTING_BIT;
    }
    return secu;
}

// The types overlap, so a true answer does not exclude another type: a 787 code is both a Shanghai
// and a technology-board subscription.
bool isTypedStock(int stockType, const std::string& market, const std::string& code, const std::string& /*text*/)
{
    switch (stockType) {
    case BASE_STOCK_SH_SUBSCRIPTION:
        return isShanghaiStockIPO(market, code);
    case BASE_STOCK_ALLOTMENT:
        return isAllotMentOfShares(market, code);
    case BASE_STOCK_TECH_BOARD_SUBSCRIPTION:
        return isShanghaiSubscriptionTechBoard(market, code) || isShanghaiTechBoardCDRSubscribe(market, code);
    case BASE_STOCK_REIT_SUBSCRIPTION:
        return isReitsSubscribe(market, code);
    case BASE_STOCK_SH_CONVERTIBLE_SUBSCRIPTION:
        // sixDigitsIn knows no market, so the market is tested beside it here and in the Shenzhen
        // case.
        return isShanghaiMarket(market) && sixDigitsIn(code, {"733", "754", "783"});
    case BASE_STOCK_SZ_CONVERTIBLE_SUBSCRIPTION:
        return isShenzhenMarket(market) && sixDigitsIn(code, {"370", "072"});
    case BASE_STOCK_SH_TECH_BOARD:
        return isShanghaiTechBoard(market, code) || isShanghaiTechBoardCDR(market, code);
    case BASE_STOCK_SZ_GROWTH_BOARD:
        return isShenzhenGemBoard(market, code);
    case BASE_STOCK_CONVERTIBLE:
        return isConvertableBond(market, code);
    case BASE_STOCK_DIRECTIONAL_CONVERTIBLE:
        return isDirectionalConvertibleBond(market, code);
    case BASE_STOCK_MONETARY_FUND:
        return isMonetaryFund(market, code);
    default:
        // BASE_STOCK_SZ_SUBSCRIPTION among them: nothing in a Shenzhen code tells a subscription apart.
        return false;
    }
}

bool isSpecifiedValue(const std::string& text, int index, char value)
{
    // Both bounds are tested before the character is read, so an empty text is false at every
    // index. For "101", index 1 with '0' is true and index 3 is false.
    return index >= 0 && static_cast<std::size_t>(index) < text.size() && text[static_cast<std::size_t>(index)] == value;
}

}  // namespace qnservice
