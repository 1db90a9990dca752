// Platform ids, operation types, trade-limit and broker price types, market names and combined codes, the
// register-rule tests, bond par values, order-parameter keys, display formatting and the algorithm services.
#include "helper/DataHelper.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <string>

#include <boost/format.hpp>

#include "config/ConfigCollector.h"
#include "record/ClassicNumberText.h"
#include "record/NumberHelper.h"
#include "record/ValueSets.h"
#include "records/AccountInfo.h"
#include "records/CommandRecords.h"
#include "records/CreditRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

namespace {

// Answers questions about plain integer codes and turns numbers into display text. The
// classification tests compare an id, operation or limit type with fixed ranges and lists, so
// their result depends on the arguments alone. The register-rule tests, and the par value by
// market and code, also ask process-wide singletons for configuration, stock types and
// instruments. Display text goes from the format functions to the append functions, which try a
// cheap buffer writer first and fall back to string editing. The algorithm lookups share one
// table, while the way back from platform to order type is a separate switch that has to agree
// with it.
bool isPowerOfTwo(int value)
{
    // Clearing the lowest set bit leaves nothing only for a single bit: 16 & 15 is 0, but 12 & 11
    // is 8. Zero would pass that test too, so the sign check comes first; it also keeps value - 1
    // from overflowing at the smallest int.
    return value > 0 && (value & (value - 1)) == 0;
}

bool isDigit(char c)
{
    // std::isdigit is undefined for negative arguments other than EOF, and a char of a multi-byte
    // character can be negative, hence the cast.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The lookup DataCenter::getInstrument forwards to; empty without an instrument centre.
boost::shared_ptr<CInstrumentDetail> findInstrument(const std::string& market, const std::string& code)
{
    const auto center = TraderCenter::instance()->getInstCenter();
    return center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

// 2.25e14 / 10^decimals for 0 to 15 decimals: the magnitudes below which a shortest text of at most `decimals`
// decimals is also the trimmed fixed one.
constexpr unsigned kShortestLimitCount = 16;
struct CShortestLimits {
    double limits[kShortestLimitCount];
    // The empty initializer zeroes the array, which a constexpr constructor needs before C++20,
    // where no member may stay uninitialized.
    constexpr CShortestLimits() : limits()
    {
        double power = 1.0;
        for (unsigned i = 0; i < kShortestLimitCount; ++i) {
            // Neighbouring doubles lie at most about 2.2e-16 of their value apart, so near 2.25e14
            // the gap is about 0.05, under a tenth of a unit. Each further decimal divides the
            // limit by ten: two decimals allow magnitudes below 2.25e12.
            limits[i] = 2.25e14 / power;
            power *= 10.0;
        }
    }
};
constexpr CShortestLimits kShortestLimits;

// The trimmed fixed text of a value already moved off "-0", for at most 15 decimals and magnitudes below 1e17;
// null otherwise. Below the limit the value's spacing is under a tenth of the last decimal, so rounding it to
// `decimals` gives the digits of its shortest text when that has no more decimals: the same text, cheaply.
char* writeTrimmedFixed(double value, unsigned decimals, char* out)
{
    // The count is tested before it is used as an index, because a format word can ask for up to
    // 65535 decimals.
    if (decimals < kShortestLimitCount && std::fabs(value) < kShortestLimits.limits[decimals]) {
        char* const end = writeClassicFewDecimals(value, decimals, out);
        if (end != nullptr) {
            return end;
        }
    }
    char* end = writeClassicFixed(value, decimals, out);
    // A text without a point is returned whole; cutting zeros there would turn "100" into "1".
    if (end == nullptr || std::find(out, end, '.') == end) {
        return end;
    }
    // The point ends this loop at the latest, so it can't run past the start of the text. "12.500"
    // becomes "12.5", and "12.000" becomes "12.", which loses its point in the return below.
    while (end[-1] == '0') {
        --end;
    }
    return end[-1] == '.' ? end - 1 : end;
}

// The cut of trailing zeros after the point, and of the point when nothing stays behind it, in the text from
// `start` on.
void trimZeros(std::string& text, std::size_t start)
{
    // Searching from `start` keeps a point in text that was already in the string from being taken
    // for this number's own.
    if (text.find('.', start) == std::string::npos) {
        return;
    }
    std::size_t size = text.size();
    while (size > start && text[size - 1] == '0') {
        --size;
    }
    if (size > start && text[size - 1] == '.') {
        --size;
    }
    text.resize(size);
}

// Thousands separators in the text from `start` on, when it holds a point: groups of three leftwards from the
// point, as long as a digit stands before the position.
void groupThousands(std::string& text, std::size_t start)
{
    const std::size_t point = text.find('.', start);
    if (point == std::string::npos) {
        return;
    }
    // For "1234567.89" the point is at 7: a comma goes in at 4, then at 1, giving "1,234,567.89".
    // An insertion only shifts what lies to its right, so the next position stays valid. The bound
    // keeps pos - 4 at or after `start`, and in "-123.45" the minus sign is no digit, so no comma
    // follows it.
    for (std::size_t pos = point; pos >= start + 4; pos -= 3) {
        if (!isDigit(text[pos - 4])) {
            break;
        }
        text.insert(pos - 3, 1, ',');
    }
}

// One text per special value, chosen by the option bits: bit 0 the value's own word, else bit 1 a dash.
void appendSpecialPriceText(const char* word, int options, std::string& out)
{
    // With both bits set the word wins; with neither, nothing is appended and the special value
    // shows as empty text.
    if (options & 0x1) {
        out += word;
    } else if (options & 0x2) {
        out += '-';
    }
}

// Format-word options.
constexpr unsigned kFormatDecimalsMask = 0xFFFFu;
// These bits combine with the decimal count in the low 16 bits: 0x400002 asks for two decimals
// with trailing zeros cut, 0x60002 for two decimals with units and thousands separators.
constexpr unsigned kFormatPercent = 0x10000u;
constexpr unsigned kFormatThousands = 0x20000u;
constexpr unsigned kFormatUnits = 0x40000u;
constexpr unsigned kFormatTrimZeros = 0x400000u;

// One algorithm service: its parameter names, the platform behind it and whether it takes algorithm orders.
struct CAlgoService {
    int orderType;
    const char* algoName;
    // Empty when the service can't be found by its parameter string; getOrderTypeByParamString
    // relies on non-empty strings being unique in the table.
    const char* paramString;
    // Not unique: order types 4 and 12 both use platform 3, so the way back needs a choice, which
    // getOrderTypeByPlatform makes.
    int platform;
    bool algoOrder;
};

// The first row with a matching order type wins, so each order type may appear once. A new row
// also needs its entries in getOrderTypeByPlatform, isAlgoTradePlatform and
// checkAccountTypeForAlgo, which don't read this table.
const CAlgoService kAlgoServices[] = {
    {4, "zxjtAlgoParam", "trdparamstring", 3, true},
    {5, "zsgsAlgoParam", "", 5, false},
    {8, "citicAlgoParam", "citicparamstring", 7, true},
    {9, "genusAlgoParam", "genusparamstring", 8, true},
    {10, "jazzAlgoParam", "jazzparamstring", 9, true},
    {12, "", "", 3, false},
    {13, "kpAlgoParam", "kpalgparamstring", 11, true},
    {14, "huaChuangParam", "huaChuangstring", 12, true},
    {15, "huaRunParam", "huaRunstring", 13, true},
    {16, "customParam", "customstring", 14, true},
    {17, "externParam", "externstring", 15, true},
    {18, "guangfaParam", "guangfastring", 16, true},
    {21, "amiParam", "amistring", 18, true},
    {23, "gaoshengParam", "", 0, true},
    {24, "cgsParam", "cgsstring", 21, true},
    {26, "ciccParam", "ciccstring", 22, true},
    {108, "shenwanParam", "shenwanstring", 25, true},
};

// Order types without a service of their own go to platform 3 and take no algorithm orders.
const CAlgoService kNoAlgoService = {-1, "", "", 3, false};

// Always returns a row with static lifetime, the fallback one if need be, so callers can read its
// fields without a check.
const CAlgoService& algoService(EOrderType orderType)
{
    for (const CAlgoService& service : kAlgoServices) {
        if (service.orderType == orderType) {
            return service;
        }
    }
    return kNoAlgoService;
}

}  // namespace

// ---- Platform ids -------------------------------------------------------------------------------------------

bool DataHelper::isStockPlatform(const int& platformId) { return platformId >= 10000 && platformId <= 19999; }
bool DataHelper::isFuturePlatform(const int& platformId) { return platformId >= 20000 && platformId <= 29998; }
// Ends at 39998, one short of isGoldPlatform below: id 39999 passes only the other test.
bool DataHelper::isGoldlatform(const int& platformId) { return platformId >= 30000 && platformId <= 39998; }
bool DataHelper::isGoldPlatform(const int& platformId) { return platformId >= 30000 && platformId <= 39999; }
// Of these two ids only 41002 is also a foreign platform, as that range starts at 41001.
bool DataHelper::isYswpPlatform(const int& platformId) { return platformId == 40002 || platformId == 41002; }
bool DataHelper::isForeignPlatform(const int& platformId) { return platformId >= 41001 && platformId <= 49998; }
bool DataHelper::isHGTPlatform(const int& platformId) { return platformId >= 50001 && platformId <= 59998; }

bool DataHelper::isStockOptionPlatform(const int& platformId)
{
    return platformId >= 60000 && platformId <= 69999;
}

bool DataHelper::isFutureOptionPlatform(const int& platformId)
{
    return platformId >= 70001 && platformId <= 79998;
}

bool DataHelper::isNew3BoardPlatform(const int& platformId)
{
    return platformId >= 100000 && platformId <= 109999;
}

bool DataHelper::isSGTPlatform(const int& platformId) { return platformId >= 110001 && platformId <= 119998; }
bool DataHelper::isOTCPlatform(const int& platformId) { return platformId >= 130001 && platformId <= 139998; }
bool DataHelper::isFiccPlatform(const int& platformId) { return platformId >= 140001 && platformId <= 169998; }
// Id 17001 lies inside the stock range as well, so isStockPlatform is true for it too; a caller
// that treats it apart has to ask this test first.
bool DataHelper::isDynamicAssetsIndex(const int& platformId) { return platformId == 17001; }
bool DataHelper::isInterbankPlatform(const int& platformId) { return platformId == 1110003; }

// Prime-brokerage accounts (broker type 12) name their market by platform id.
bool DataHelper::isPbfullStockMarket(const int& brokerType, const int& platformId)
{
    return brokerType == 12 && platformId == 121001;
}

bool DataHelper::isPbfullFutureMarket(const int& brokerType, const int& platformId)
{
    return brokerType == 12 && platformId == 121002;
}

bool DataHelper::isPbfullOptionMarket(const int& brokerType, const int& platformId)
{
    return brokerType == 12 && platformId == 121003;
}

bool DataHelper::isPbfullCreditMarket(const int& brokerType, const int& platformId)
{
    return brokerType == 12 && platformId == 121004;
}

// Platform 10001 reports no business number.
bool DataHelper::isExistBizNo(int platformId) { return platformId != 10001; }

// ---- Operation types ----------------------------------------------------------------------------------------

bool DataHelper::isBlockTradeOperation(const int& operation)
{
    // The buy and sell tests below split this set between them, odd codes to buy and even ones to
    // sell. A code added here needs its side there too.
    return inRanges(operation, {{57, 64}}) || isOneOf(operation, {1037, 1038, 1103, 1104});
}

bool DataHelper::isBlockTradeBuyOperation(const int& operation)
{
    return isOneOf(operation, {57, 59, 61, 63, 1037, 1103});
}

bool DataHelper::isBlockTradeSellOperation(const int& operation)
{
    return isOneOf(operation, {58, 60, 62, 64, 1038, 1104});
}

bool DataHelper::isBlockTradeIntentionOpType(const int& operation) { return operation == 57 || operation == 58; }
bool DataHelper::isBlockTradePriceOpType(const int& operation) { return operation == 59 || operation == 60; }

bool DataHelper::isBlockTradeConfirmOpType(const int& operation)
{
    // Includes 1037 and 1038, which isBlockTradeConfirmMatchOpType picks out alone; to tell the
    // two kinds apart, ask the narrower test first.
    return isOneOf(operation, {61, 62, 1037, 1038});
}

bool DataHelper::isBlockTradeClosePriceOpType(const int& operation) { return operation == 63 || operation == 64; }

bool DataHelper::isBlockTradeConfirmMatchOpType(const int& operation)
{
    return operation == 1037 || operation == 1038;
}

bool DataHelper::isLMTOpType(const int& operation) { return operation >= 1105 && operation <= 1108; }

bool DataHelper::isAuctionOperationType(const int& operation)
{
    return inRanges(operation, {{18, 22}}) || isOneOf(operation, {24, 1043, 1044});
}

// Operations that move money or positions without an order on the exchange.
bool DataHelper::isNoOrderOpt(const int& operation)
{
    return inRanges(operation, {{1033, 1036}}) || isOneOf(operation, {25, 1021, 1024, 1113});
}

bool DataHelper::isDirectRepay(const int& operation)
{
    // Overlaps with its neighbours: 25, 1021 and 1024 also count as operations without an order,
    // and 1156 and 1157 are the fund transfers.
    return isOneOf(operation, {25, 1021, 1024, 1156, 1157});
}

bool DataHelper::isFundTransfer(const int& operation) { return operation == 1156 || operation == 1157; }
bool DataHelper::isSOTC(const int& operation) { return isOneOf(operation, {1087, 1088, 1098}); }
bool DataHelper::isFinancialProductBuy(const int& operation) { return operation == 1087 || operation == 1098; }
// Starts at 1032, while isNoOrderOpt takes only 1033 to 1036 from this run, so 1032 is a quotation
// repurchase that does have an order.
bool DataHelper::isQuotationRepurchase(const int& operation) { return operation >= 1032 && operation <= 1036; }

bool DataHelper::isFixedIncomeTradeOperation(const int& operation)
{
    return inRanges(operation, {{1032, 1036}, {1052, 1053}});
}

bool DataHelper::isAgreementRepurchase(const int& operation)
{
    return inRanges(operation, {{1045, 1051}, {1063, 1077}, {1092, 1096}});
}

bool DataHelper::isFiccBond(const int& operation)
{
    return inRanges(operation, {{1126, 1153}, {1163, 1172}});
}

bool DataHelper::isDealTradeLimitType(const int& operation)
{
    // A subset of the isFiccBond codes. Gaps are part of the rule: 1129, 1131 and 1141, for
    // example, are bond operations but not in this set.
    return inRanges(operation, {{1126, 1128}, {1132, 1140}, {1167, 1172}}) ||
           isOneOf(operation, {1130, 1142, 1144, 1146, 1149, 1151, 1152});
}

bool DataHelper::isTheBiddingTradeOperation(const int& operation)
{
    // This is the union of the block-trade, fixed-income and interbank sets: 1032 to 1038 joins
    // the fixed-income run with the block-trade codes 1037 and 1038, and 1052 to 1057 joins fixed
    // income with interbank. A code added to one of those tests has to be added here as well.
    return inRanges(operation, {{57, 64}, {1015, 1020}, {1032, 1038}, {1052, 1057}}) ||
           isOneOf(operation, {1078, 1083, 1084, 1103, 1104});
}

bool DataHelper::isIBankTradeOperation(const int& operation)
{
    return inRanges(operation, {{1015, 1020}, {1054, 1057}}) || isOneOf(operation, {1078, 1083, 1084});
}

// ---- Trade-limit types --------------------------------------------------------------------------------------

bool DataHelper::isBlockTradeLimitType(const int& limitType)
{
    // Exactly one bit from 0x100000 to 0x8000000 may be set. A combination such as 0x300000 lies
    // in the range but is refused, so masks have to be taken apart before the call.
    return isPowerOfTwo(limitType) && limitType >= 0x100000 && limitType <= 0x8000000;
}

bool DataHelper::isBlockTradeLimitTypeSell(const int& limitType)
{
    return isOneOf(limitType, {0x200000, 0x2000000, 0x8000000});
}

bool DataHelper::isGoldTradeLimitTypeSell(const int& limitType) { return isOneOf(limitType, {8, 32, 128, 256}); }

bool DataHelper::isQuotationRepurchaseTradeLimitType(const int& limitType)
{
    // Accepts 1, 2, 4, 8 and 16; zero and negative values are already refused by isPowerOfTwo.
    return isPowerOfTwo(limitType) && limitType <= 16;
}

bool DataHelper::isCashTransactionTradeLimitType(const int& limitType)
{
    return limitType == 4096 || limitType == 8192;
}

// 4096 and 8192, between the two runs, are the cash-transaction bits.
bool DataHelper::isPledgeRepurchaseTradeLimitType(const int& limitType)
{
    return isPowerOfTwo(limitType) &&
           ((limitType >= 32 && limitType <= 2048) || (limitType >= 16384 && limitType <= 0x20000000));
}

bool DataHelper::isFinancialProductsTradeLimitType(const int& limitType)
{
    // The limit-type families reuse the same bits: 0x8000000 also passes the block-trade and the
    // pledge-repurchase test. The number alone doesn't tell the family, so the caller has to know
    // which one it holds.
    return isOneOf(limitType, {0x8000000, 0x10000000, 0x20000000});
}

// ---- Broker price types -------------------------------------------------------------------------------------

bool DataHelper::isAgreementRepurchaseBrokerType(EBrokerPriceType priceType)
{
    return priceType >= 144 && priceType <= 163;
}

bool DataHelper::isAgreementRepurchaseChangeBondType(EBrokerPriceType priceType)
{
    return priceType >= 156 && priceType <= 158;
}

bool DataHelper::isAgreementRepurchaseRejectType(EBrokerPriceType priceType)
{
    // All of these lie within the 144 to 163 run of isAgreementRepurchaseBrokerType, and 158 is a
    // change-bond type too, so the two narrower tests don't exclude each other.
    return isOneOf(priceType, {153, 155, 158, 160, 163});
}

bool DataHelper::isFiccBondBrokerType(EBrokerPriceType priceType)
{
    return inRanges(priceType, {{190, 199}, {206, 208}});
}

// ---- Market names and combined codes ------------------------------------------------------------------------

std::string DataHelper::switchMarketName(const std::string& market)
{
    // First match wins: "SC" becomes "SF", and only an input "SF" becomes "CFFEX".
    if (market == "SSE") {
        return "SH";
    }
    if (market == "SZSE") {
        return "SZ";
    }
    if (market == "SC") {
        return "SF";
    }
    if (market == "ZC") {
        return "ZF";
    }
    if (market == "DC") {
        return "DF";
    }
    // Because "SC" gives "SF" and "SF" gives "CFFEX", a name must be converted only once; a second
    // pass would turn an original "SC" into "CFFEX".
    if (market == "SF") {
        return "CFFEX";
    }
    return market;
}

// Looks for "&" alone, so "IF2401&IF2402" passes here, while the overload below also wants a type
// and a blank in front and returns false for it.
bool DataHelper::isArbitrage(const std::string& code) { return code.find('&') != std::string::npos; }

bool DataHelper::isArbitrage(const std::string& /*market*/, const std::string& code, std::string& leg1,
                             std::string& leg2, std::string& type)
{
    // "SP IF2401&IF2402": the type, one blank, the first leg, "&", the second leg.
    const std::size_t blank = code.find(' ');
    const std::size_t amp = code.find('&');
    // The type must hold at least one character and the blank must come before the "&". In "SP
    // IF2401&IF2402" the blank is at 2 and the "&" at 9, so the first leg is the six characters
    // from 3 and the second starts at 10.
    if (blank != std::string::npos && amp != std::string::npos && blank >= 1 && amp > blank) {
        type = code.substr(0, blank);
        leg1 = code.substr(blank + 1, amp - blank - 1);
        leg2 = code.substr(amp + 1);
        return true;
    }
    // The outputs are set on failure too, replacing older contents: no type, and the whole code as
    // both legs.
    type.clear();
    leg1 = code;
    leg2 = code;
    return false;
}

bool DataHelper::isPeriodArbitrage(const std::string& code1, const std::string& code2)
{
    // An empty first code puts no condition on the second, so any code2 is accepted.
    if (code1.empty()) {
        return true;
    }
    // The product letters must agree up to the first digit of code1, where code2's month must begin too.
    for (std::size_t i = 0; i < code1.size(); ++i) {
        if (i >= code2.size()) {
            return false;
        }
        // Only the product decides: "IF2401" and "IF2402" agree up to the digit at index 2 and
        // match, whatever the months. "i2401" and "if2401" don't, since "f" stands where the month
        // should begin.
        if (isDigit(code1[i])) {
            return isDigit(code2[i]);
        }
        if (code1[i] != code2[i]) {
            return false;
        }
    }
    // Reached when code1 holds no digit and code2 starts with it. The order of arguments therefore
    // matters: "IF" against "IF2401" is true, the reverse is false.
    return true;
}

// ---- Register rules and protected prices --------------------------------------------------------------------

bool DataHelper::isNewRuleMainBoard(const std::string& market, const std::string& code)
{
    return ConfigCollector::instance()->useRegistRules() &&
           StockTypeCenter::instance()->isTypedStock(STOCK_TYPE_MAIN_BOARD_REGISTRATION, market, code);
}

bool DataHelper::isEnableRegisterRuleMarketPrice(const std::string& market, const std::string& code,
                                                 uint64_t secuCode)
{
    if (!ConfigCollector::instance()->useRegistRules()) {
        return false;
    }
    // Zero stands for "not given" and triggers the instrument lookup. If no instrument is found
    // the code stays 0, and the tests below run on that.
    if (secuCode == 0) {
        if (const auto instrument = findInstrument(market, code)) {
            secuCode = genSecu(instrument);
        }
    }
    // This exclusion comes before the accepting tests, so a flagged security is refused even when
    // its category or the registration list would let it in.
    if (secuFlag16(secuCode)) {
        return false;
    }
    if (isSecuCategory1(secuCode) || isSecuClass3(secuCode) || isSecuClass11(secuCode)) {
        return true;
    }
    return StockTypeCenter::instance()->isTypedStock(STOCK_TYPE_MAIN_BOARD_REGISTRATION, market, code);
}

bool DataHelper::hasProtectedPrice(const std::string& market, const std::string& code, EPriceType priceType)
{
    // Kept as a lambda so that the board lookups run only for the price types that need them.
    const auto onTypedBoard = [&] {
        return isTypedStock(BASE_STOCK_SH_TECH_BOARD, market, code, std::string()) ||
               isTypedStock(BASE_STOCK_SZ_GROWTH_BOARD, market, code, std::string());
    };
    if (inRanges(priceType, {{18, 24}, {27, 29}, {42, 48}})) {
        // Shenzhen codes qualify through the typed boards only; other markets may also qualify
        // through the register rules. The 0 makes that call look up the security code itself.
        return onTypedBoard() || (!isShenzhenMarket(market) && isEnableRegisterRuleMarketPrice(market, code, 0));
    }
    if (priceType == PRICE_TYPE_AFTER_HOURS_FIXED) {
        return onTypedBoard() || isShenzhenGemBoard(market, code);
    }
    return false;
}

// ---- Bond par value -----------------------------------------------------------------------------------------

double DataHelper::getBondParValue(const boost::shared_ptr<CInstrumentDetail>& instrument)
{
    if (!instrument) {
        return 100.0;
    }
    // Infrastructure funds trade at their unit value, which the previous close carries.
    if (isShanghaiPublicInfrastructureFund(instrument->ExchangeID, instrument->InstrumentID)) {
        return instrument->PreClose;
    }
    if (isShenzhenPublicInfrastructureFund(instrument->ExchangeID, instrument->InstrumentID)) {
        // The larger value wins, so a nominal value of 1 doesn't hide a previous close of 3.2.
        return std::max(instrument->NominalValue, instrument->PreClose);
    }
    const double parValue = instrument->NominalValue;
    // DBL_MAX and a value within tolerance of zero both count as no par value, and the usual 100
    // is used instead.
    if (parValue != DBL_MAX && !absWithin(parValue)) {
        return parValue;
    }
    return 100.0;
}

double DataHelper::getBondParValue(const std::string& market, const std::string& code)
{
    return getBondParValue(findInstrument(market, code));
}

// ---- Order-parameter keys -----------------------------------------------------------------------------------

std::string DataHelper::genOrderParamKey(const CCodeOrderParam& param)
{
    if (!param.m_accountInfo) {
        return std::string();
    }
    // Both overloads must join the same parts in the same order, or an order would not find the
    // parameters stored for it. Account "A1" without a sub-account, "SH", "600000" and operation
    // 23 give "A1SH60000023".
    return param.m_accountInfo->m_strAccountID + param.m_accountInfo->m_strSubAccount +
           param.m_instrument.m_strExchangeID + param.m_instrument.m_strInstrumentID +
           std::to_string(param.m_nOperationType);
}

std::string DataHelper::genOrderParamKey(const boost::shared_ptr<COrderInfo>& order)
{
    if (!order || !order->m_accountInfo) {
        return std::string();
    }
    return order->m_accountInfo->m_strAccountID + order->m_accountInfo->m_strSubAccount + order->m_strExchangeID +
           order->m_strInstrumentID + std::to_string(order->m_nOperationType);
}

// ---- Display formatting -------------------------------------------------------------------------------------

std::string DataHelper::formatNumberWithUnit(double value, unsigned int format)
{
    std::string text;
    appendNumberWithUnit(value, format, text);
    return text;
}

void DataHelper::appendNumberWithUnit(double value, unsigned int format, std::string& out)
{
    if (std::fabs(value) < 1e-15) {
        value = 0.0;  // no "-0.00"
    }
    // Magnitudes from about 1e36 up, DBL_MAX and infinity among them, append nothing. NaN fails
    // this comparison and goes on, which is why appendPrice sorts it out beforehand.
    if (std::fabs(value) - 1e36 > -kDoubleTolerance) {
        return;
    }
    const unsigned decimals = format & kFormatDecimalsMask;
    // Remembered because `out` may already hold text; trimming and grouping must touch only the
    // number added here.
    const std::size_t start = out.size();
    // Percent takes precedence over units, and zeros are trimmed in neither form: 0.5 with two
    // decimals gives "50.00%" even with the trim bit set.
    if (format & kFormatPercent) {
        appendClassicFixed(value * 100.0, decimals, out);
        out += '%';
    } else if ((format & kFormatUnits) && std::fabs(value) - 10000.0 > -kDoubleTolerance) {
        // With two decimals 123456789 becomes "1.23亿" and 56789 becomes "5.68万". The comparison
        // allows for the tolerance, so 10000 itself already gets the smaller unit.
        if (std::fabs(value) - 1e8 > -kDoubleTolerance) {
            appendClassicFixed(value / 1e8, decimals, out);
            out += "亿";
        } else {
            appendClassicFixed(value / 10000.0, decimals, out);
            out += "万";
        }
    } else {
        char text[kClassicNumberRoom];
        // Null means either that no trimming was asked for or that the writer can't handle this
        // size or decimal count; the string route below then does the work and trims in place.
        const char* const end = (format & kFormatTrimZeros) ? writeTrimmedFixed(value, decimals, text) : nullptr;
        if (end != nullptr) {
            out.append(text, static_cast<std::size_t>(end - text));
        } else {
            appendClassicFixed(value, decimals, out);
            if (format & kFormatTrimZeros) {
                trimZeros(out, start);
            }
        }
    }
    // Grouping runs last, on the finished text. When trimming has already turned "1234567.00" into
    // "1234567", there is no point left to count from and no commas are set.
    if (format & kFormatThousands) {
        groupThousands(out, start);
    }
}

std::string DataHelper::formatPrice(double price, int format, int options)
{
    std::string text;
    appendPrice(price, format, options, text);
    return text;
}

char* DataHelper::writePrice(double price, int decimals, char* out)
{
    // Null tells the caller that nothing usable was written. Negative decimals must be refused
    // before the cast below, which would make a huge unsigned count of them.
    if (decimals < 0 || price == DBL_MAX || !std::isfinite(price) || std::fabs(price) - 1e36 > -kDoubleTolerance) {
        return nullptr;
    }
    // Values close to zero become plain 0.0 as in appendNumberWithUnit, since writeTrimmedFixed
    // expects the "-0" case to be gone. The buffer needs the same room as there,
    // kClassicNumberRoom, and the returned end gives the length.
    return writeTrimmedFixed(std::fabs(price) < 1e-15 ? 0.0 : price, static_cast<unsigned>(decimals), out);
}

void DataHelper::appendPrice(double price, int format, int options, std::string& out)
{
    // DBL_MAX is finite, so neither test below would catch it, and the number branch would append
    // nothing instead of the chosen text.
    if (price == DBL_MAX) {
        appendSpecialPriceText("max", options, out);
    } else if (std::isnan(price)) {
        appendSpecialPriceText("nan", options, out);
    } else if (std::isinf(price)) {
        appendSpecialPriceText("inf", options, out);
    } else {
        // Prices are trimmed whatever the format says: 12.5 with two decimals shows as "12.5", not
        // "12.50".
        appendNumberWithUnit(price, static_cast<unsigned int>(format) | kFormatTrimZeros, out);
    }
}

// ---- Algorithm services -------------------------------------------------------------------------------------

std::string DataHelper::getAlgoName(EOrderType orderType) { return algoService(orderType).algoName; }

std::string DataHelper::getParamStringByOrderType(EOrderType orderType)
{
    return algoService(orderType).paramString;
}

ETradePlatform DataHelper::getPlatformTypeByOrderType(EOrderType orderType)
{
    // An order type without a row gives platform 3, the same as order type 4, so the result
    // doesn't show whether a service exists.
    return static_cast<ETradePlatform>(algoService(orderType).platform);
}

bool DataHelper::isAlgoOrderType(EOrderType orderType) { return algoService(orderType).algoOrder; }

std::string DataHelper::getAlgoHelpName(EOrderType orderType)
{
    switch (static_cast<int>(orderType)) {
    case 13:
        return "kpAlgoHelpParam";
    case 16:
        return "customAlgoHelpParam";
    default:
        return std::string();
    }
}

EOrderType DataHelper::getOrderTypeByParamString(const std::string& paramString)
{
    // Without this test an empty string would match the first row that has no parameter string,
    // order type 5.
    if (paramString.empty()) {
        return static_cast<EOrderType>(-1);  // services without a parameter string are not found by it
    }
    // Row 12 has an empty parameter string, so its name is matched here by hand;
    // getParamStringByOrderType still returns an empty string for 12.
    if (paramString == "twapparamstring") {
        return static_cast<EOrderType>(12);
    }
    for (const CAlgoService& service : kAlgoServices) {
        if (paramString == service.paramString) {
            return static_cast<EOrderType>(service.orderType);
        }
    }
    return static_cast<EOrderType>(-1);
}

EOrderType DataHelper::getOrderTypeByPlatform(ETradePlatform platform)
{
    // Platform 0 stands behind order type 23 but maps back to the default, 4.
    switch (static_cast<int>(platform)) {
    case 5:
        return static_cast<EOrderType>(5);
    case 7:
        return static_cast<EOrderType>(8);
    case 8:
        return static_cast<EOrderType>(9);
    case 9:
        return static_cast<EOrderType>(10);
    case 11:
        return static_cast<EOrderType>(13);
    case 12:
        return static_cast<EOrderType>(14);
    case 13:
        return static_cast<EOrderType>(15);
    case 14:
        return static_cast<EOrderType>(16);
    case 15:
        return static_cast<EOrderType>(17);
    case 16:
        return static_cast<EOrderType>(18);
    case 18:
        return static_cast<EOrderType>(21);
    case 21:
        return static_cast<EOrderType>(24);
    case 22:
        return static_cast<EOrderType>(26);
    case 25:
        return static_cast<EOrderType>(108);
    default:
        return static_cast<EOrderType>(4);
    }
}

bool DataHelper::isAlgoTradePlatform(ETradePlatform platform)
{
    // Platform 5 is absent, in line with its table row that takes no algorithm orders, while 23 is
    // accepted although no row names it.
    return inRanges(platform, {{7, 9}, {11, 16}, {21, 23}}) || isOneOf(platform, {3, 18, 25});
}

bool DataHelper::checkAccountTypeForAlgo(int brokerType, int orderType)
{
    // Each order type lists the broker types that may use it, and an unlisted order type is
    // refused for all. Type 11 is handled here although it has no row in kAlgoServices.
    switch (orderType) {
    case 13:
        return isOneOf(brokerType, {1, 2, 3, 6, 7, 8, 10, 11, 15, 16});
    case 4:
    case 8:
        return isOneOf(brokerType, {1, 2, 3, 7, 10, 11});
    case 14:
        return isOneOf(brokerType, {1, 2, 3, 7, 11});
    case 9:
    case 18:
    case 21:
        return isOneOf(brokerType, {2, 3, 7, 11});
    case 17:
        return isOneOf(brokerType, {2, 3, 7, 8, 11});
    case 15:
        return isOneOf(brokerType, {2, 7, 11});
    case 10:
    case 16:
    case 24:
    case 26:
    case 108:
        return brokerType == 2 || brokerType == 3;
    case 5:
    case 11:
    case 12:
        return brokerType == 2;
    case 23:
        return brokerType == 15 || brokerType == 16;
    default:
        return false;
    }
}

}  // namespace qnservice
