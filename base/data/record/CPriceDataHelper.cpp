/*
 * Works out prices, volumes and times from a market quote, replacing missing values step by step
 * with the next best one. The order and calculation entry points both run through one selection
 * routine, which first rewrites relative price types into concrete ones, then settles the special
 * cases for limit and market prices, and last walks the book, the last price and the previous
 * close. Zero and DBL_MAX both mark a price as missing throughout that walk, and DBL_MAX is also
 * the answer when there is no quote at all. The last price lookup goes its own way: it fetches the
 * quote and the instrument from the trader center and answers 0.0 instead of DBL_MAX. Nothing is
 * kept between calls except the set of keys that limits a repeated log message.
 */
#include "record/CPriceDataHelper.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>
#include <fmt/format.h>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/BrokerMarketHelper.h"
#include "record/NumberHelper.h"
#include "records/MarketRecords.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Levels are counted from 1 to 5 here, while the quote arrays start at 0, hence the "level - 1" at
// each access.
const int kBookLevels = 5;

// An upper limit of 100000 is a placeholder, not a price to order at: a buy at the limit price looks past it into
// the book.
const double kPlaceholderUpperLimit = 100000.0;
const double kPlaceholderTolerance = 0.0001;

// Stock types whose market-price orders carry a protective price (Shanghai technology board, Shenzhen growth
// board).
const int kStockTypeTechBoard = 1172;
const int kStockTypeGrowthBoard = 1608;

// Order asks for the price to send, where 0.0 stands for "no price on this order". Calc asks for a
// price to compute with, so the same cases answer the last price or the previous close.
enum class EPriceUse { Order, Calc };

// DBL_MAX can be compared exactly because it is assigned as a marker and not computed. A negative
// price beyond the zero tolerance counts as usable.
bool isUnusable(double price)
{
    return absWithin(price) || price == DBL_MAX;
}

// A limit price type whose limit the quote does not carry answers the last price (then the previous close), a
// plausible price that is not the limit. Said once per instrument and price type.
void noteNoLimitPrice(const CPriceData& quote, int priceType, const char* field)
{
    // Never destroyed: a price may be chosen from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({quote.m_strExchangeID, quote.m_strInstrumentID,
                                             std::to_string(priceType)}),
                               "CPriceDataHelper :", "limit prices"),
               "CPriceDataHelper : quote of [{0}.{1}] has no {2} (unset or 0): price type {3} answers the last price "
               "(then the previous close); file the limit prices on the quote",
               quote.m_strExchangeID, quote.m_strInstrumentID, field, priceType);
}

// The ranges are written against the numeric values of the price types, so renumbering that
// enumeration means changing them here as well; 25 and 26 lie outside.
bool isMarketPriceType(int priceType)
{
    return (priceType >= 18 && priceType <= 24) || (priceType >= 27 && priceType <= 29)
        || (priceType >= 42 && priceType <= 48);
}

// The candidate stays when it is usable.
void fallBackTo(double& candidate, double price)
{
    if (isUnusable(candidate)) {
        // The new price is not tested itself. If it is unusable too, the next call in the chain
        // replaces it, which is what lets callers list their fallbacks one after another.
        candidate = price;
    }
}

// The level must be from 1 to 5; it is not checked, and 0 would read in front of the array.
double askPrice(const CPriceData& quote, int level)
{
    return quote.m_dAskPrice[level - 1];
}

double bidPrice(const CPriceData& quote, int level)
{
    return quote.m_dBidPrice[level - 1];
}

double lastOrPreClose(const CPriceData& quote)
{
    // The previous close is handed back untested, so the result can still be zero or DBL_MAX.
    return isUnusable(quote.m_dLastPrice) ? quote.m_dPreClosePrice : quote.m_dLastPrice;
}

// A weighted level volume truncated toward zero, kept inside the 32-bit range (NaN counts nothing).
int64_t weightedLots(int volume, double weight)
{
    const double weighted = static_cast<double>(volume) * weight;
    // NaN has to be caught before the range tests: each comparison with it is false, so it would
    // reach the cast below, which is undefined for NaN.
    if (std::isnan(weighted)) {
        return 0;
    }
    if (weighted >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (weighted <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    // The value is within range by now, so the cast only drops the fraction: 15 lots at weight 0.5
    // are 7.5 and count as 7.
    return static_cast<int64_t>(weighted);
}

// The book level of the opposite side that covers the volume, walked from the best level outward; the latest
// price when five levels do not cover it.
int autoBookPriceType(const CPriceData& quote, bool buy, int volume, const CAutoPriceParam& weights)
{
    // Summed in 64 bits: five 32-bit terms cannot overflow it.
    int64_t covered = 0;
    for (int level = 1; level <= kBookLevels; ++level) {
        if (buy) {
            covered += weightedLots(quote.m_nAskVolume[level - 1], weights.getSaleWeight(level));
        } else {
            covered += weightedLots(quote.m_nBidVolume[level - 1], weights.getBuyWeight(level));
        }
        // For a buy of 250 against ask volumes 100 and 200 at weight 1.0, level 1 covers 100 and
        // level 2 covers 300, so level 2 is chosen. Its type is PRICE_TYPE_ASK1 - 1, because ask
        // types count down from level 1 and bid types count up; the arithmetic relies on
        // consecutive values.
        if (covered >= volume) {
            return buy ? PRICE_TYPE_ASK1 + 1 - level : PRICE_TYPE_BID1 - 1 + level;
        }
    }
    return PRICE_TYPE_LATEST;
}

// Ask levels from `fromLevel` down to level 1. A buy also looks past a placeholder upper limit at level 5.
void fallBackAlongAsks(double& candidate, const CPriceData& quote, int fromLevel, bool buy)
{
    // The walk goes inward, from the requested level to the best one, and stops changing the price
    // once it is usable. An ask 3 order with no third level thus gets ask 2 and then ask 1.
    for (int level = fromLevel; level >= 1; --level) {
        if (level == kBookLevels && buy && !isUnusable(candidate)
            && std::fabs(candidate - kPlaceholderUpperLimit) <= kPlaceholderTolerance) {
            // Assigned outright, because the placeholder counts as usable and fallBackTo would
            // keep it. With an upper limit of 100000, ask 5 at 0 and ask 4 at 10.2, the candidate
            // goes to 0 here and to 10.2 in the next round.
            candidate = askPrice(quote, level);
            continue;
        }
        fallBackTo(candidate, askPrice(quote, level));
    }
}

void fallBackAlongBids(double& candidate, const CPriceData& quote, int fromLevel)
{
    for (int level = fromLevel; level >= 1; --level) {
        fallBackTo(candidate, bidPrice(quote, level));
    }
}

// Only fills a candidate that is still unusable, apart from the placeholder case, so a given price
// set by the caller takes precedence over the book.
void selectLevel(double& candidate, const CPriceData& quote, int priceType, bool buy)
{
    switch (priceType) {
    case PRICE_TYPE_ASK5:
    case PRICE_TYPE_ASK4:
    case PRICE_TYPE_ASK3:
    case PRICE_TYPE_ASK2:
    case PRICE_TYPE_ASK1:
        // Turns the type back into its level: PRICE_TYPE_ASK3 lies two below PRICE_TYPE_ASK1,
        // which gives 3.
        fallBackAlongAsks(candidate, quote, PRICE_TYPE_ASK1 + 1 - priceType, buy);
        break;
    case PRICE_TYPE_BID1:
    case PRICE_TYPE_BID2:
    case PRICE_TYPE_BID3:
    case PRICE_TYPE_BID4:
    case PRICE_TYPE_BID5:
        fallBackAlongBids(candidate, quote, priceType - PRICE_TYPE_BID1 + 1);
        break;
    case PRICE_TYPE_LIMIT:
        // A buy aims at the highest price allowed and a sale at the lowest, and without a limit
        // the outermost book level comes closest to that. The two explicit limit types below
        // ignore the side and do not look into the book.
        if (buy) {
            fallBackTo(candidate, quote.m_dUpperLimitPrice);
            fallBackAlongAsks(candidate, quote, kBookLevels, true);
        } else {
            fallBackTo(candidate, quote.m_dLowerLimitPrice);
            fallBackAlongBids(candidate, quote, kBookLevels);
        }
        break;
    case PRICE_TYPE_PRE_CLOSE:
        fallBackTo(candidate, quote.m_dPreClosePrice);
        break;
    case PRICE_TYPE_UPPER_LIMIT:
        if (isUnusable(quote.m_dUpperLimitPrice)) {
            noteNoLimitPrice(quote, priceType, "m_dUpperLimitPrice");
        }
        fallBackTo(candidate, quote.m_dUpperLimitPrice);
        break;
    case PRICE_TYPE_LOWER_LIMIT:
        if (isUnusable(quote.m_dLowerLimitPrice)) {
            noteNoLimitPrice(quote, priceType, "m_dLowerLimitPrice");
        }
        fallBackTo(candidate, quote.m_dLowerLimitPrice);
        break;
    case PRICE_TYPE_PRE_SETTLEMENT:
        fallBackTo(candidate, quote.m_dPreSettlementPrice);
        break;
    // Other types, the latest price among them, leave the candidate as it is, and the caller then
    // fills it with the last price.
    default:
        break;
    }
}

// Whether a market-price order of the instrument may carry the given price as its protective price.
bool mayCarryGivenPrice(const std::string& market, const std::string& code)
{
    // The two board tests come first and hold for either exchange; the rule lookup is consulted
    // only for instruments outside Shenzhen that neither test matched.
    return isTypedStock(kStockTypeTechBoard, market, code, std::string())
        || isTypedStock(kStockTypeGrowthBoard, market, code, std::string())
        || (!isShenzhenMarket(market) && DataHelper::isEnableRegisterRuleMarketPrice(market, code, 0));
}

// The steps depend on their order: relative types must become concrete before the limit and market
// tests look at them, and those tests may return early, ahead of the book walk and the limit check
// at the end.
double selectPrice(EPriceUse use, const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                   EOperationType operation, EOrderType orderType, int volume,
                   const boost::shared_ptr<CAutoPriceParam>& autoParam, double givenPrice)
{
    if (!price) {
        return DBL_MAX;
    }
    const CPriceData& quote = *price;
    const bool buy = isBuyOpt(operation);
    double candidate = DBL_MAX;
    int type = priceType;

    // Set when the given price is to be used directly, so that neither the limit rules nor the
    // market-price rules below can replace it. A given price of 0 is still unusable and ends up as
    // the last price.
    bool levelsOnly = false;
    switch (type) {
    // One's own side of the book is the bid for a buyer and the ask for a seller; the counter side
    // is the reverse.
    case PRICE_TYPE_OWN_BEST:
        type = buy ? PRICE_TYPE_BID1 : PRICE_TYPE_ASK1;
        break;
    case PRICE_TYPE_COUNTER_BEST:
        type = buy ? PRICE_TYPE_ASK1 : PRICE_TYPE_BID1;
        break;
    case PRICE_TYPE_AFTER_HOURS_FIXED:
        candidate = givenPrice;
        levelsOnly = true;
        break;
    case PRICE_TYPE_AUTO_BOOK:
        // Without weights the type stays as it is, no book level matches it, and the last price
        // results.
        if (autoParam) {
            // A volume below 1 has to be sorted out first: the walk stops once the covered amount
            // reaches the volume, so 0 would be met at level 1 even with an empty book.
            type = volume < 1 ? int(PRICE_TYPE_LATEST) : autoBookPriceType(quote, buy, volume, *autoParam);
        }
        break;
    default:
        break;
    }

    if (!levelsOnly && type == PRICE_TYPE_LIMIT) {
        const std::string& market = quote.m_strExchangeID;
        if (use == EPriceUse::Order) {
            if (DataHelper::isAlgoOrderType(orderType)) {
                // Returned as quoted, without the fallback to the previous close, so zero or
                // DBL_MAX can come through.
                return quote.m_dLastPrice;
            }
            // These exchanges and the foreign markets take no limit price on an order.
            if (isFutureMarket(market)) {
                // Other futures exchanges go on to the limit price below.
                if (isDalianFuture(market) || isGuangzhouFuture(market) || isZhengzhouFuture(market)) {
                    return 0.0;
                }
            } else if (isForeignMarket(market)) {
                return 0.0;
            }
        } else if (DataHelper::isAlgoOrderType(orderType) || isForeignMarket(market)) {
            // Futures take no special path here, so a calculation uses their limit price even on
            // the exchanges where an order gets 0.0.
            return lastOrPreClose(quote);
        }
    } else if (!levelsOnly && isMarketPriceType(type)) {
        const std::string& market = quote.m_strExchangeID;
        const std::string& code = quote.m_strInstrumentID;
        // An unsupported market type is not refused: the candidate stays unset and is filled by
        // the common steps below.
        if (isSupportMarketPrice(market, code, static_cast<EPriceType>(type))) {
            if (!mayCarryGivenPrice(market, code)) {
                return use == EPriceUse::Order ? 0.0 : lastOrPreClose(quote);
            }
            // The given price becomes the protective price. If it is 0, the fallbacks replace it,
            // normally with the last price.
            candidate = givenPrice;
        }
    }

    selectLevel(candidate, quote, type, buy);
    // With asks 3 to 1 all at 0 and a last price of 10.5, an ask 3 request ends here with 10.5.
    // The previous close counts only when there is no last price either.
    fallBackTo(candidate, quote.m_dLastPrice);
    fallBackTo(candidate, quote.m_dPreClosePrice);

    const double upper = quote.m_dUpperLimitPrice;
    const double lower = quote.m_dLowerLimitPrice;
    // An unset limit is left out, since any ordinary price lies below a lower limit of DBL_MAX and
    // would be reported. The tolerance keeps a price equal to its limit from being reported
    // through rounding. A breach is only logged; the price is returned unclamped.
    if ((upper != DBL_MAX && candidate - upper > kDoubleTolerance)
        || (lower != DBL_MAX && candidate - lower < -kDoubleTolerance)) {
        if (use == EPriceUse::Order) {
            QN_LOG_BF(QN_LOG_ERROR, "Price:%1% greater than upperLimitPrice:%2% or less than lowerLimitPrice:%3%",
                      candidate, upper, lower);
        } else {
            QN_LOG_BF(QN_LOG_ERROR, "price %1% invalid, [%2% - %3%]", candidate, lower, upper);
        }
    }
    return candidate;
}

// Drops the separators that quote sources put into date and time texts.
std::string digitsOf(const std::string& text)
{
    // "2024-01-02" becomes "20240102". Other characters stay in, and the numeric conversion in
    // toUpdateSecond throws on them.
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != '-' && c != ' ' && c != ':') {
            digits.push_back(c);
        }
    }
    return digits;
}

}  // namespace

// ---- Price selection -------------------------------------------------------------------------------------------

double CPriceDataHelper::getPriceForOrder(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                          EOperationType operation, EOrderType orderType, int volume,
                                          boost::shared_ptr<CAutoPriceParam> autoParam, double givenPrice)
{
    return selectPrice(EPriceUse::Order, price, priceType, operation, orderType, volume, autoParam, givenPrice);
}

double CPriceDataHelper::getPriceForCalc(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                         EOperationType operation, EOrderType orderType, int volume,
                                         boost::shared_ptr<CAutoPriceParam> autoParam, double givenPrice)
{
    return selectPrice(EPriceUse::Calc, price, priceType, operation, orderType, volume, autoParam, givenPrice);
}

double CPriceDataHelper::getPriceAndFixForOrder(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                                EOperationType operation, double givenPrice, EOrderType orderType)
{
    // A specified price goes back untouched, even without a quote and without the check against
    // the limits.
    if (priceType == PRICE_TYPE_SPECIFIED) {
        return givenPrice;
    }
    // Volume, weights and given price are fixed to nothing here, so an automatic book type
    // resolves to the last price, and so does a market type that would carry a protective price.
    return getPriceForOrder(price, priceType, operation, orderType, 0, boost::shared_ptr<CAutoPriceParam>(), 0.0);
}

double CPriceDataHelper::getPriceAndFixForCalc(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                               EOperationType operation, double givenPrice, EOrderType orderType,
                                               bool keepMarketGivenPrice)
{
    // The types in the first group name their own price, so the quote is not consulted. The market
    // types in the second group do so only if the caller asks for it; otherwise they are valued
    // from the quote.
    switch (priceType) {
    case PRICE_TYPE_SPECIFIED:
    case PRICE_TYPE_LIMIT_FOK:
    case PRICE_TYPE_AFTER_HOURS_FIXED:
        return givenPrice;
    case PRICE_TYPE_BEST5_FAK:
    case PRICE_TYPE_BEST5_TO_LIMIT:
    case PRICE_TYPE_COUNTER_BEST_ORDER:
    case PRICE_TYPE_OWN_BEST_ORDER:
    case PRICE_TYPE_SZ_BEST5_FAK:
        if (keepMarketGivenPrice) {
            return givenPrice;
        }
        break;
    default:
        break;
    }
    return getPriceForCalc(price, priceType, operation, orderType, 0, boost::shared_ptr<CAutoPriceParam>(), 0.0);
}

// Reads the quote without any fallback: an empty level comes back as 0, where the selection above
// would move on to another price. DBL_MAX means no quote or a type that names no single quoted
// field.
double CPriceDataHelper::getOriginPrice(const boost::shared_ptr<CPriceData>& price, EPriceType priceType,
                                        EOperationType operation)
{
    if (!price) {
        return DBL_MAX;
    }
    const CPriceData& quote = *price;
    switch (priceType) {
    case PRICE_TYPE_ASK5:
    case PRICE_TYPE_ASK4:
    case PRICE_TYPE_ASK3:
    case PRICE_TYPE_ASK2:
    case PRICE_TYPE_ASK1:
        return askPrice(quote, PRICE_TYPE_ASK1 + 1 - priceType);
    case PRICE_TYPE_LATEST:
        return quote.m_dLastPrice;
    case PRICE_TYPE_BID1:
    case PRICE_TYPE_BID2:
    case PRICE_TYPE_BID3:
    case PRICE_TYPE_BID4:
    case PRICE_TYPE_BID5:
        return bidPrice(quote, priceType - PRICE_TYPE_BID1 + 1);
    case PRICE_TYPE_OWN_BEST:
        return isBuyOpt(operation) ? bidPrice(quote, 1) : askPrice(quote, 1);
    case PRICE_TYPE_COUNTER_BEST:
        return isBuyOpt(operation) ? askPrice(quote, 1) : bidPrice(quote, 1);
    case PRICE_TYPE_PRE_CLOSE:
        return quote.m_dPreClosePrice;
    default:
        return DBL_MAX;
    }
}

// No quote or an unsuited type answers the largest value, so taking the minimum with it restricts
// nothing. Callers must not add to it, as that would overflow.
int64_t CPriceDataHelper::getRawVolume(const boost::shared_ptr<CPriceData>& price, EPriceType priceType)
{
    if (!price) {
        return std::numeric_limits<int64_t>::max();
    }
    const CPriceData& quote = *price;
    switch (priceType) {
    case PRICE_TYPE_ASK5:
    case PRICE_TYPE_ASK4:
    case PRICE_TYPE_ASK3:
    case PRICE_TYPE_ASK2:
    case PRICE_TYPE_ASK1:
        // The difference is already the array index: PRICE_TYPE_ASK3 gives 2, the third level.
        return quote.m_nAskVolume[PRICE_TYPE_ASK1 - priceType];
    case PRICE_TYPE_LATEST:
        return quote.m_nVolume;
    case PRICE_TYPE_BID1:
    case PRICE_TYPE_BID2:
    case PRICE_TYPE_BID3:
    case PRICE_TYPE_BID4:
    case PRICE_TYPE_BID5:
        return quote.m_nBidVolume[priceType - PRICE_TYPE_BID1];
    default:
        return std::numeric_limits<int64_t>::max();
    }
}

double CPriceDataHelper::toRealVolume(const boost::shared_ptr<CPriceData>& price)
{
    if (!price) {
        return 0.0;
    }
    const std::string& market = price->m_strExchangeID;
    const std::string& code = price->m_strInstrumentID;
    const double lots = static_cast<double>(price->m_nVolume);
    if (isStockMarket(market)) {
        // Bonds and repos trade in lots of ten, everything else on the stock exchanges in lots of a hundred.
        return isLoan(market, code, 0) || isGovernmentLoanRepurchase(market, code) ? lots * 10 : lots * 100;
    }
    // The lot size differs by instrument on these markets, so it is looked up: 3 lots at a
    // multiplier of 500 are 1500. If the center or the instrument is missing, the plain lot count
    // is returned.
    if (isHGTMarket(market) || isSGTMarket(market)) {
        const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
        const boost::shared_ptr<CInstrumentDetail> instrument =
            center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
        if (instrument) {
            return static_cast<double>(instrument->VolumeMultiple) * lots;
        }
    }
    return lots;
}

// The platform is part of the key, so one instrument quoted on two platforms gets two entries. The
// parts go in unescaped, so a key can be split again only if none of them contains the splitter.
std::string CPriceDataHelper::genKey(int platformId, const std::string& market, const std::string& code)
{
    return std::to_string(platformId) + KEY_SPLITTER + market + KEY_SPLITTER + code;
}

// ---- Last price and update time --------------------------------------------------------------------------------

double CPriceDataHelper::getLastPrice(int platformId, const std::string& market, const std::string& code)
{
    const boost::shared_ptr<TraderCenter> center = TraderCenter::instance();
    const boost::shared_ptr<IPrimitive> primitive = center->getPrimitive();
    const boost::shared_ptr<CPriceData> quote =
        primitive ? primitive->getPriceData(platformId, market, code) : boost::shared_ptr<CPriceData>();
    // Wrapped in a function so that the instrument is looked up only on the paths that need it; a
    // quote with a good price returns without it.
    const auto instrument = [&]() {
        const boost::shared_ptr<IInstrumentCenter> instruments = center->getInstCenter();
        return instruments ? instruments->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
    };

    double value = DBL_MAX;
    if (!quote) {
        const boost::shared_ptr<CInstrumentDetail> detail = instrument();
        value = detail ? detail->PreClose : 0.0;
        QN_LOG_BF(QN_LOG_ERROR,
                  "getLastPrice failure, use lastCosePrice, platformID:%1%, exchangeID:%2%, instrumentID:%3%, "
                  "preClose:%4%",
                  platformId, market, code, value);
    } else {
        value = quote->m_dLastPrice;
        // A quote before the first trade of the day.
        if (absWithin(value)) {
            value = quote->m_dPreClosePrice;
            QN_LOG_BF(QN_LOG_WARN,
                      "lastPrice is zero, not exchanging status, use lastCosePrice, platformID:%1%, exchangeID:%2%, "
                      "instrumentID:%3%, preClose:%4%",
                      platformId, market, code, value);
        }
        if (!isUnusable(value)) {
            return value;
        }
        // Without an instrument the value keeps its unusable zero or DBL_MAX, and the test below
        // turns the latter into 0.0.
        if (const boost::shared_ptr<CInstrumentDetail> detail = instrument()) {
            value = detail->PreClose;
        }
        QN_LOG_BF(QN_LOG_ERROR,
                  "lastPrice is Invalid, assign lastCosePrice, platformID:%1%, exchangeID:%2%, instrumentID:%3%, "
                  "preClose:%4%",
                  platformId, market, code, value);
    }

    // Keeps the marker from leaving this method, so callers can do arithmetic on the result but
    // have to treat 0.0 as "no price".
    if (value == DBL_MAX) {
        value = 0.0;
        QN_LOG_BF(QN_LOG_ERROR, "lastPrice is Invalid, assign 0.0, platformID:%1%, exchangeID:%2%, instrumentID:%3%",
                  platformId, market, code);
    }
    return value;
}

int CPriceDataHelper::toUpdateSecond(const boost::shared_ptr<CPriceData>& price)
{
    if (!price) {
        return 0;
    }
    // Both 0 and the largest 32-bit value mean that the numeric time is not set; the date and time
    // texts are then used in its place.
    if (price->m_nUpdateTime != 0 && price->m_nUpdateTime != 2147483647) {
        return price->m_nUpdateTime;
    }
    const std::string day = digitsOf(price->m_strTradingDay);
    const std::string time = digitsOf(price->m_strUpdateTime);
    // A missing day counts as the first day of 1970 and a missing time as midnight, because
    // converting an empty text would throw.
    const int date = day.empty() ? 19700101 : boost::lexical_cast<int>(day);
    const int timeOfDay = time.empty() ? 0 : boost::lexical_cast<int>(time);
    return static_cast<int>(static_cast<uint32_t>(utils::d8_datetimeToSecond(date, timeOfDay)));
}

bool CPriceDataHelper::isNewPriceSecond(int oldSecond, int newSecond)
{
    // Strictly later: a second quote within the same second does not count as new.
    return newSecond > oldSecond;
}

std::string CPriceDataHelper::getLogString(const boost::shared_ptr<CPriceData>& price)
{
    if (!price) {
        return std::string();
    }
    return (boost::format("[ m_nPlatformId: %1%, m_strExchangeID: %2%, m_strInstrumentID: %3%, m_strUpdateTime: %4%, "
                          "m_strTradingDay: %5%, m_dLastPrice: %6%, m_dPreClosePrice: %7% m_nUpdateTime: %8%]")
            % price->m_nPlatformId % price->m_strExchangeID % price->m_strInstrumentID % price->m_strUpdateTime
            % price->m_strTradingDay % price->m_dLastPrice % price->m_dPreClosePrice % price->m_nUpdateTime)
        .str();
}

std::string CPriceDataHelper::getLogString2(const boost::shared_ptr<CPriceData>& price)
{
    if (!price) {
        return std::string();
    }
    // Shows only the best level of each side. The sub-second part is printed without padding, so 7
    // after second 100 reads "100.7" and is not a decimal fraction.
    return fmt::format("{} stat {} time {}.{} ask {}({}) last {}({}) bid {}({})", price->m_strInstrumentID,
                       price->m_nStatus, price->m_nUpdateTime, price->m_nUpdateSubSecond, price->m_dAskPrice[0],
                       price->m_nAskVolume[0], price->m_dLastPrice, price->m_nLastVolume, price->m_dBidPrice[0],
                       price->m_nBidVolume[0]);
}

}  // namespace qnservice
