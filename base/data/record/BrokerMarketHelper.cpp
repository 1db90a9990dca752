/*
 * Answers which markets, price types, operations and order limits go with a broker type or market,
 * and unpacks the order parameters of a task. Most functions are plain lookups whose last branch
 * settles unlisted input, so a new broker type or market has to be added to each lookup it
 * concerns. The rest ask shared singletons (TraderCenter, StockTypeCenter, ConfigCollector,
 * TypeManager), and order limits prefer the instrument's own figures over the configured ones. The
 * three getOrderParams overloads share one reader, the vector one, which the other two copy from.
 * Nothing here keeps changing state.
 */
#include "record/BrokerMarketHelper.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include "config/ConfigCollector.h"
#include "helper/DataHelper.h"
#include "record/BsonGlue.h"
#include "record/CDataTranslator.h"
#include "records/CommandRecords.h"
#include "records/MarketRecords.h"
#include "records/OtcRecords.h"
#include "tessor/TypeManager.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/IInstrumentCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

namespace {

// The largest 32-bit int. getStkOrderLimit takes it, like 0, as "the instrument sets no limit" and
// goes on to the configured one.
const int kNoVolumeLimit = 2147483647;
// Every trader type may see every exchange-status name.
const int kAllTraderTypesMask = 0x3ff3ffff;

// Both ends count: inRange(type, 21, 24) accepts 21 and 24 and refuses 25. Unscoped enums convert
// to int on the way in, so callers pass them uncast.
bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The pointer is empty when no instrument center is installed, so callers test it before reading a
// field.
boost::shared_ptr<CInstrumentDetail> findInstrument(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    return center ? center->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

// The broker's market-price kinds of options and stocks.
bool isMarketPriceBrokerType(int brokerPriceType)
{
    // The cast is needed because an int does not turn into an enum by itself, while the reverse
    // works silently.
    return isMarketPrice(static_cast<EBrokerPriceType>(brokerPriceType));
}

// The common fallback of getExtraOrderLimit and getStkOrderLimit, used when the instrument gives
// no answer.
std::pair<int, std::string> configuredOrderLimit(const std::string& market, const std::string& code,
                                                 EBrokerPriceType brokerPriceType)
{
    return ConfigCollector::instance()->getOrderLimit(market, code, brokerPriceType);
}

}  // namespace

// ---- Broker types and platforms ------------------------------------------------------------------------------

bool isOutterBoardBrokerType(const int& brokerType)
{
    return brokerType == BROKER_TYPE_OUTER_FUTURE || brokerType == BROKER_TYPE_OUTER_STOCK;
}

bool isChinaFutureRefBrokerType(const int& brokerType)
{
    return brokerType == BROKER_TYPE_FUTURE || brokerType == BROKER_TYPE_FUTURE_OPTION;
}

// Only the five types listed count. Stock options and gold answer false, as does any type added
// later until it gets a case here.
bool isSimilarStockBrokerType(const int& brokerType)
{
    switch (brokerType) {
    case BROKER_TYPE_STOCK:
    case BROKER_TYPE_CREDIT:
    case BROKER_TYPE_HGT:
    case BROKER_TYPE_NEEQ:
    case BROKER_TYPE_SGT:
        return true;
    default:
        return false;
    }
}

bool isFiccFutureStockBrokerType(const int& brokerType)
{
    // Relies on the FICC types having consecutive numbers; a new type numbered between the two
    // ends would be accepted without any change here.
    return inRange(brokerType, BROKER_TYPE_FICC_14, BROKER_TYPE_FICC_16);
}

bool isIbPlatform(const int& platformId)
{
    return platformId == 40003 || platformId == 41003;
}

bool isEsunnyPlatform(const int& platformId)
{
    return platformId == 40002 || platformId == 41002;
}

// Tests the market with predicates and does not use the lists of getMarketsByBrokerType, so the
// two must be kept in step by hand. They differ for unlisted types: type 14 matches no market
// here, while the other function gives it "SH" and "SZ".
bool isBrokerTypeMatchExchange(int brokerType, const std::string& market)
{
    switch (brokerType) {
    case BROKER_TYPE_FUTURE:
    case BROKER_TYPE_FUTURE_OPTION:
        return isFutureMarket(market);
    case BROKER_TYPE_STOCK:
    case BROKER_TYPE_CREDIT:
        return isStockMarket(market) || isShFiMarket(market);
    case BROKER_TYPE_GOLD:
        return isGoldMarket(market);
    case BROKER_TYPE_STOCK_OPTION:
        return isStockOptionMarket(market);
    case BROKER_TYPE_HGT:
        return isHGTMarket(market);
    case BROKER_TYPE_NEEQ:
        return isNew3BoardMarket(market);
    case BROKER_TYPE_SGT:
        return isSGTMarket(market);
    // Takes the stock markets only, without the isShFiMarket ones that the stock and credit types
    // also accept.
    case 12:
        return isStockMarket(market);
    case 13:
    case 15005:
        return isOtcMarket(market);
    case 15001:
        return isBankMarket(market);
    default:
        return false;
    }
}

// Appends to the vector and never clears it or looks for duplicates: a second call with the same
// vector lists the markets twice.
void getMarketsByBrokerType(std::vector<std::string>& markets, int brokerType)
{
    // Both spellings are listed, five short market codes and six exchange names, since a market
    // may arrive as either. The options list differs only in its short codes, "IFO" for "IF"; the
    // exchange names are the same.
    static const char* const kFutures[] = {"IF", "SF", "DF", "ZF", "GF", "CFFEX", "SHFE", "DCE", "CZCE", "INE", "GFEX"};
    static const char* const kFutureOptions[] = {"IFO", "SFO", "DFO", "ZFO", "GFO", "CFFEX",
                                                 "SHFE", "DCE", "CZCE", "INE", "GFEX"};
    switch (brokerType) {
    case BROKER_TYPE_FUTURE:
        markets.insert(markets.end(), std::begin(kFutures), std::end(kFutures));
        break;
    case BROKER_TYPE_STOCK:
        markets.insert(markets.end(), {"SH", "SZ", "BJ"});
        break;
    case BROKER_TYPE_GOLD:
        markets.push_back("SHGE");
        break;
    case BROKER_TYPE_FUTURE_OPTION:
        markets.insert(markets.end(), std::begin(kFutureOptions), std::end(kFutureOptions));
        break;
    case BROKER_TYPE_STOCK_OPTION:
        markets.insert(markets.end(), {"SHO", "SZO"});
        break;
    case BROKER_TYPE_HGT:
        markets.push_back("HGT");
        break;
    case BROKER_TYPE_NEEQ:
        markets.push_back("NEEQ");
        break;
    case BROKER_TYPE_SGT:
        markets.push_back("SGT");
        break;
    default:  // credit, 8, 9 and every type outside 1 to 11
        markets.insert(markets.end(), {"SH", "SZ"});
        break;
    }
}

// ---- Price types ---------------------------------------------------------------------------------------------

bool isSupportMarketPrice(const std::string& market, const std::string& code, EPriceType priceType)
{
    // A plain int lets the kinds below be compared by number and by range.
    const int type = priceType;
    // The futures exchanges by name or market code alike: an order's market may be "DCE", "DF" or "DFO".
    if (isDalianFuture(market) || isGuangzhouFuture(market)) {
        return type == 12 || type == 19 || type == 20;
    }
    if (isZhengzhouFuture(market)) {
        return type == 12 || type == 18;
    }
    if (isZhongjinFuture(market)) {
        // The cheap test on the kind comes first, so the instrument is looked up only for 21 to
        // 24.
        if (!inRange(type, 21, 24)) {
            return false;
        }
        const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(market, code);
        // An unknown contract is refused just like one that is not flagged IsRecent.
        return instrument && instrument->IsRecent;
    }
    if (market == "SH") {
        // Kinds 42 and 43 hold for every Shanghai code, so they are settled before any board
        // lookup.
        if (type == 42 || type == 43) {
            return true;
        }
        // Leaves only 44 and 45 for the lookups below. Kind 46, for example, is refused here but
        // accepted for "SZ".
        if (type != 44 && type != 45) {
            return false;
        }
        // The technology board and codes under the registration rules also take the own and counter best kinds.
        return isTypedStock(BASE_STOCK_SH_TECH_BOARD, market, code, std::string()) ||
               DataHelper::isEnableRegisterRuleMarketPrice(market, code, 0);
    }
    if (market == "SZ" || market == "SZO") {
        return inRange(type, 44, 48);
    }
    if (market == "SHO") {
        return inRange(type, 27, 29);
    }
    if (market == "NEEQ" || market == "BJ") {
        // Both conditions must hold; the range is tested first, which spares the board lookup for
        // other kinds.
        return inRange(type, 42, 45) && isTypedStock(BASE_STOCK_SZ_GROWTH_BOARD, market, code, std::string());
    }
    return false;  // "SHGE" and every other market
}

// The way back from getBrokerMarketPriceType, with -1 for a broker kind that has no price type
// here. The round trip is not exact: price types 42 and 47 both become 88, and 88 returns as 42,
// so 47 is lost.
EPriceType getMarketPriceType(EBrokerPriceType brokerPriceType)
{
    switch (static_cast<int>(brokerPriceType)) {
    case 84: return static_cast<EPriceType>(44);
    case 85: return static_cast<EPriceType>(43);
    case 86: return static_cast<EPriceType>(45);
    case 87: return static_cast<EPriceType>(46);
    case 88: return static_cast<EPriceType>(42);
    case 89: return static_cast<EPriceType>(48);
    case 130: return static_cast<EPriceType>(12);
    case 131: return static_cast<EPriceType>(18);
    case 132: return static_cast<EPriceType>(19);
    case 133: return static_cast<EPriceType>(20);
    case 134: return static_cast<EPriceType>(21);
    case 135: return static_cast<EPriceType>(22);
    case 136: return static_cast<EPriceType>(23);
    case 137: return static_cast<EPriceType>(24);
    default: return static_cast<EPriceType>(-1);  // 140 to 142 have no way back either
    }
}

// A price type without a row gives 50, a usable broker kind and not an error value, so the result
// alone does not tell that the type was unknown. getStkOrderLimit reads the ordinary volume limits
// for 50.
EBrokerPriceType getBrokerMarketPriceType(EPriceType priceType)
{
    switch (static_cast<int>(priceType)) {
    case 12: return static_cast<EBrokerPriceType>(130);
    case 18: return static_cast<EBrokerPriceType>(131);
    case 19: return static_cast<EBrokerPriceType>(132);
    case 20: return static_cast<EBrokerPriceType>(133);
    case 21: return static_cast<EBrokerPriceType>(134);
    case 22: return static_cast<EBrokerPriceType>(135);
    case 23: return static_cast<EBrokerPriceType>(136);
    case 24: return static_cast<EBrokerPriceType>(137);
    case 27: return static_cast<EBrokerPriceType>(140);
    case 28: return static_cast<EBrokerPriceType>(141);
    case 29: return static_cast<EBrokerPriceType>(142);
    case 42:
    case 47: return static_cast<EBrokerPriceType>(88);
    case 43: return static_cast<EBrokerPriceType>(85);
    case 44: return static_cast<EBrokerPriceType>(84);
    case 45: return static_cast<EBrokerPriceType>(86);
    case 46: return static_cast<EBrokerPriceType>(87);
    case 48: return static_cast<EBrokerPriceType>(89);
    default: return static_cast<EBrokerPriceType>(50);
    }
}

// ---- Operations ----------------------------------------------------------------------------------------------

bool isBuyByDirection(const EEntrustBS& direction, const EOffset_Flag_Type& offset)
{
    if (direction == ENTRUST_SELL) {
        return inRange(offset, OFFSET_FLAG_CLOSE, OFFSET_FLAG_LOCAL_FORCE_CLOSE);
    }
    return offset == OFFSET_FLAG_OPEN;
}

// Opening keeps the direction, and any other offset swaps it, so a second call with the same
// offset restores a buy or a sell. When closing, whatever is not ENTRUST_BUY becomes ENTRUST_BUY.
EEntrustBS revertClose(EEntrustBS direction, EOffset_Flag_Type offset)
{
    if (offset == OFFSET_FLAG_OPEN) {
        return direction;
    }
    return direction == ENTRUST_BUY ? ENTRUST_SELL : ENTRUST_BUY;
}

// On these two exchanges closing today's position and closing an earlier one are separate orders,
// so translateOptByDistingDay leaves their operations as they are.
bool isDistinguishDay(const std::string& market)
{
    return isShanghaiFuture(market) || isIntlEnergyFuture(market);
}

EOperationType translateOptByDistingDay(const std::string& market, EOperationType operation)
{
    // Markets outside futures pass through too, so the function can be called for any order.
    if (!isFutureMarket(market) || isDistinguishDay(market)) {
        return operation;
    }
    // Two operations merge into one: 1 and 2 both become 6, 4 and 5 both become 8. The original
    // cannot be recovered afterwards, so keep it if it is still needed.
    switch (static_cast<int>(operation)) {
    case 1:
    case 2:
        return static_cast<EOperationType>(6);
    case 4:
    case 5:
        return static_cast<EOperationType>(8);
    default:
        return operation;
    }
}

// ---- Exchange statuses ---------------------------------------------------------------------------------------

std::string exchangeStatusToString(int status)
{
    // The enum is found by its name as text, so renaming it would not be caught by the compiler.
    return TypeManager::instance()->getEnumItemName("qnservice::EExchangeStatus", status, kAllTraderTypesMask);
}

std::string exchangeStatusToStringV2(int status)
{
    // The statuses are character codes: '3' is 51, and the number 3 gives an empty text. Each text
    // starts with a blank that belongs to the result, so comparisons must include it.
    switch (status) {
    case '0': return " 开盘前";
    case '1': return " 非交易";
    case '3':
    case '4':
    case '5':
    case '?': return " 集合竞价";
    case '6': return " 休市中";
    case '@': return " 盘后定价中";
    default: return std::string();
    }
}

// ---- Combination codes and products --------------------------------------------------------------------------

void getStkOptSingleCodes(std::string& combinationCode, std::vector<std::string>& codes)
{
    // Changes the caller's string: its first blank is removed, and later ones stay. "X 101/102"
    // becomes "X101/102" and gives "X101" and "102".
    const std::string::size_type blank = combinationCode.find(' ');
    if (blank != std::string::npos) {
        combinationCode.erase(blank, 1);
    }
    // Split replaces what the vector held. Without a slash the whole text is the one element, and
    // two slashes in a row give an empty element between them.
    boost::algorithm::split(codes, combinationCode, boost::algorithm::is_any_of("/"));
}

bool isFairTrade(EKpTraderType traderType, boost::shared_ptr<CProduct> product)
{
    // The product is tested first because the last term reads through it; an empty product is
    // never a fair trade.
    return product && (traderType == 1 || traderType == TRADER_TYPE_ALGO) && product->m_bFairTrade;
}

bool isRunFastFlow(EKpTraderType traderType, EKpHedgeType hedgeType, boost::shared_ptr<CProduct> product)
{
    // Fair trade wins over the fast-flow flag: an algo order of a product with both flags set does
    // not take the fast flow.
    if (isFairTrade(traderType, product)) {
        return false;
    }
    if (!product || !product->m_bFastFlow || traderType == TRADER_TYPE_BASKET) {
        return false;
    }
    // Futures hedges of these kinds must go through the flow.
    return !(traderType == TRADER_TYPE_FUTURE_HEDGE && (hedgeType == 2 || hedgeType == 3 || hedgeType == 6));
}

// ---- Order limits --------------------------------------------------------------------------------------------

std::pair<int, std::string> getExtraOrderLimit(const std::string& market, const std::string& code,
                                               EBrokerPriceType brokerPriceType,
                                               const boost::shared_ptr<CInstrumentDetail>& instrument,
                                               EOffset_Flag_Type, EDirection_Flag_Type direction)
{
    // Option limits come straight from the instrument: market-price kinds read fields 3 (buy) and
    // 4, other kinds 1 (buy) and 2. Any direction but DIRECTION_FLAG_BUY counts as a sell. Without
    // an instrument the configured limit answers.
    if ((market == "SHO" || market == "SZO") && instrument) {
        const bool buy = direction == DIRECTION_FLAG_BUY;
        const int volume = isMarketPriceBrokerType(brokerPriceType)
                               ? (buy ? instrument->VolumeLimit3 : instrument->VolumeLimit4)
                               : (buy ? instrument->VolumeLimit1 : instrument->VolumeLimit2);
        return std::make_pair(volume, std::string("张"));
    }
    return configuredOrderLimit(market, code, brokerPriceType);
}

std::pair<int, std::string> getStkOrderLimit(const std::string& market, const std::string& code,
                                             EOffset_Flag_Type offset, EBrokerPriceType brokerPriceType)
{
    const bool mainBoard = DataHelper::isNewRuleMainBoard(market, code) ||
                           StockTypeCenter::instance()->isTypedStock(STOCK_TYPE_MAIN_BOARD, market, code);
    // The offset stands for the side here, open for buy and close for sell. Other offsets go
    // straight to the configured limit.
    if (mainBoard && (offset == OFFSET_FLAG_OPEN || offset == OFFSET_FLAG_CLOSE)) {
        const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(market, code);
        if (instrument) {
            const bool buy = offset == OFFSET_FLAG_OPEN;
            // Stays 0 for a broker kind that no branch below handles, such as 130, and 0 leads to
            // the configured limit.
            int volume = 0;
            const int type = brokerPriceType;
            if (type == 50) {
                volume = buy ? instrument->VolumeLimit1 : instrument->VolumeLimit2;
            } else if (type == 84 || inRange(type, 86, 89)) {
                volume = buy ? instrument->VolumeLimit3 : instrument->VolumeLimit4;
            } else if (type == 117) {
                volume = buy ? instrument->AfterVolumeLimit1 : instrument->AfterVolumeLimit2;
            }
            // A buy of kind 50 with VolumeLimit1 at 1000000 answers 1000000; with 0 or
            // kNoVolumeLimit there, the configured limit answers instead.
            if (volume != 0 && volume != kNoVolumeLimit) {
                return std::make_pair(volume, std::string("股"));
            }
        }
    }
    return configuredOrderLimit(market, code, brokerPriceType);
}

// ---- Order parameters of a task ------------------------------------------------------------------------------

bool getOrderParams(const boost::shared_ptr<CTaskDetail>& task, std::vector<boost::shared_ptr<CCodeOrderParam> >& params)
{
    // The only way to fail. True therefore means the task could be read, not that a parameter was
    // found, and the vector may still be empty.
    if (!task || !task->m_taskInfo) {
        return false;
    }
    const CTaskInfo& command = *task->m_taskInfo;
    bson::BSONObj param;
    getBsonObjectField(task->m_params, param);

    // Hedges and baskets carry one parameter per leg.
    const bool multiLeg = command.m_nTaskType == TRADER_TYPE_ETF_HEDGE ||
                          (command.m_nTaskType == TRADER_TYPE_BASKET && command.m_nTaskSubType == 1) ||
                          (task->m_bParamList && command.m_nTradeMode == 6);
    if (multiLeg) {
        // The legs are looked for under "m_params" first, and under "0" only when that read
        // reports failure.
        if (!readRecordListFromBsonField(param, "m_params", params)) {
            readRecordListFromBsonField(param, "0", params);
        }
    } else {
        // Here the whole object is one parameter, so exactly one record is appended.
        boost::shared_ptr<CCodeOrderParam> single(new CCodeOrderParam());
        single->bsonValueFromObj(param, true);
        params.push_back(single);
    }
    // Runs after both branches, so single orders and legs are treated alike. It gets the whole
    // vector, including records that were there before, so pass an empty one.
    CDataTranslator::translateAccount(params);
    return true;
}

bool getOrderParams(const boost::shared_ptr<CTaskDetail>& task, CCodeOrderParamList& params)
{
    // Reads into a local vector first, so the caller's list stays as it was when the task cannot
    // be read.
    std::vector<boost::shared_ptr<CCodeOrderParam> > read;
    if (!getOrderParams(task, read)) {
        return false;
    }
    // Counts the entries already present, because the new ones are added after them.
    params.m_vecParams.reserve(params.m_vecParams.size() + read.size());
    for (const boost::shared_ptr<CCodeOrderParam>& param : read) {
        // A list element that held no document has no parameter to copy.
        if (param) {
            params.m_vecParams.push_back(*param);
        }
    }
    return true;
}

// Gives the first parameter only, so for a task with several legs use one of the other overloads.
// An empty list or an empty first record answers false and leaves param unchanged.
bool getOrderParams(const boost::shared_ptr<CTaskDetail>& task, CCodeOrderParam& param)
{
    std::vector<boost::shared_ptr<CCodeOrderParam> > read;
    if (!getOrderParams(task, read) || read.empty() || !read.front()) {
        return false;
    }
    param = *read.front();
    return true;
}

}  // namespace qnservice
