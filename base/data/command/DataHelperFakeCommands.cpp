// Derived commands: the dispatch by command kind, and the legs of commands by amount, futures hedges, ETF hedges
// and basket hedges.
#include "helper/DataHelper.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calc/COrderCommandHelper.h"
#include "command/FakeCommandLegs.h"
#include "helper/BsonFieldHelpers.h"
#include "record/AccountKeys.h"
#include "record/CPriceDataHelper.h"
#include "record/NumberHelper.h"
#include "record/OtcParamHelper.h"
#include "records/CommandRecords.h"
#include "records/ExtraParamRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderSettingRecords.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/IPrimitive.h"
#include "utils/QNLog.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

using namespace fakecmd;

// Hedge kinds of a futures-hedge command that derive from its pair of hedges.
bool isFutureHedgeKind(int hedgeType)
{
    // A futures-hedge command of any other kind is not derived from its hedge pair; createFakeCmd
    // goes on to its later checks.
    return hedgeType == 2 || hedgeType == 3 || hedgeType == 6;
}

// Basket hedge types.
constexpr int kBasketHedgeByPrice = 0;
constexpr int kBasketHedgeByAmount = 1;
constexpr int kBasketHedgeFixed = 2;
// createFakeCmdForHedge hands the command back unchanged for this value. A type that is none of
// these four is not stopped there and, without a futures list, gets a hedge leg of volume 0.
constexpr int kBasketHedgeNone = -1;

// Order type of a futures-hedge leg.
constexpr int kFutureHedgeOrderType = 1;

// A limit-down price that can turn an amount into a volume.
bool isUsableLimitDown(double price)
{
    // DBL_MAX stands for an unset price, and the tolerance shuts out zero, negative and near-zero
    // prices, which could not serve as divisors. A NaN fails the first comparison and is refused
    // too.
    return price > kDoubleTolerance && price != DBL_MAX;
}

boost::shared_ptr<IPrimitive> primitive()
{
    return TraderCenter::instance()->getPrimitive();
}

boost::shared_ptr<CPriceData> findQuote(int platformId, const std::string& market, const std::string& code)
{
    // The hub may be empty. That gives an empty quote, so callers need to test only the quote.
    const boost::shared_ptr<IPrimitive> hub = primitive();
    return hub ? hub->getPriceData(platformId, market, code) : boost::shared_ptr<CPriceData>();
}

// The limit-down price of a leg: the instrument's, else the quote's; 0 when neither is usable.
double limitDownPrice(const CCodeOrderParam& leg)
{
    const std::string& market = leg.m_instrument.m_strExchangeID;
    const std::string& code = leg.m_instrument.m_strInstrumentID;
    double price = 0.0;
    const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(market, code);
    if (instrument && isUsableLimitDown(instrument->DownStopPrice)) {
        price = instrument->DownStopPrice;
    }
    // A price still at 0 means the instrument was not found or had no usable limit. Only then is
    // the quote asked, so a usable instrument limit takes precedence over the quote's.
    if (absWithin(price)) {
        const boost::shared_ptr<CPriceData> quote = findQuote(platformOf(leg.m_accountInfo), market, code);
        if (quote && isUsableLimitDown(quote->m_dLowerLimitPrice)) {
            price = quote->m_dLowerLimitPrice;
        }
    }
    return price;
}

// One leg of a futures-hedge parameter set.
CCodeOrderParam futureHedgeLeg(const CFutureHedgeParam& param, const std::string& accountKey,
                               const std::string& instrumentKey, int priceType, int operationType, int volume)
{
    // Fields not assigned below keep the defaults of a fresh leg.
    CCodeOrderParam leg;
    leg.m_accountInfo = keyToAccountInfo(accountKey);
    leg.m_nParamKey = param.m_nParamKey;
    leg.m_nOperationType = operationType;
    leg.m_nPriceType = priceType;
    leg.m_nOrderType = kFutureHedgeOrderType;
    leg.m_nOrderSubType = 0;
    leg.m_dPrice = 0.0;
    leg.m_nVolume = volume;
    // The bit is ORed in, so the other bits of the flag word stay as they are.
    if (param.m_bHedgeLegFlag) {
        leg.m_nFlags |= kHedgeLegFlagBit;
    }
    // The parameter holds one combined instrument key, so the lookup uses getInstrumentByCode and
    // not findInstrument, which takes market and code separately.
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        center ? center->getInstrumentByCode(instrumentKey) : boost::shared_ptr<CInstrumentDetail>();
    // Without a match the leg is still returned, its instrument left at the defaults, so the
    // number of legs does not depend on the lookup.
    if (instrument) {
        copyInstrument(*instrument, leg.m_instrument);
    }
    return leg;
}

// What every hedge leg of a basket takes from the parameter and from the command's first leg.
void fillBasketHedgeLeg(const boost::shared_ptr<COrderCommand>& command, const CBasketHedgeParam& param,
                        CCodeOrderParam& leg)
{
    // Both working packHedgeCodeParam overloads call this first and then overwrite what differs,
    // above all the volume. The account is a shared pointer, so the leg refers to the same account
    // object as the parameter.
    leg.m_accountInfo = param.m_accountInfo;
    leg.m_nParamKey = param.m_nParamKey;
    leg.m_nOperationType = param.m_nOperationType;
    leg.m_nOrderType = param.m_nOrderType;
    leg.m_instrument = param.m_instrument;
    leg.m_nPriceType = param.m_nPriceType;
    leg.m_dSuperPrice = param.m_dSuperPrice;
    leg.m_nValidStart = param.m_nValidStart;
    leg.m_nValidEnd = param.m_nValidEnd;
    leg.m_nPacingCount = param.m_nPacingCount;
    leg.m_nReservedCount = param.m_nReservedCount;
    leg.m_nVolumePerOrder = param.m_nVolumePerOrder;
    leg.m_nOptionValueC = param.m_nOptionValueC;
    leg.m_nOptionValueE = param.m_nOptionValueE;
    leg.m_nSingleOrderValue = param.m_nSingleOrderValue;
    leg.m_nMaxSingleOrderVolume = param.m_nMaxSingleOrderVolume;
    leg.m_nOptionValueD = param.m_nOptionValueD;
    leg.m_nOptionValueF = param.m_nOptionValueF;
    leg.m_nTriggerValueG = param.m_nTriggerValueG;
    leg.m_nTriggerValueH = param.m_nTriggerValueH;
    leg.m_nOptionValueI = param.m_nOptionValueI;
    leg.m_nOptionValueJ = param.m_nOptionValueJ;
    leg.m_nOrderSubType = 0;
    leg.m_dPrice = 0.0;
    // The callers set the real volume afterwards. This 0 is what remains when the hedge type
    // matches no case in packHedgeCodeParam.
    leg.m_nVolume = 0;
    leg.m_nBizVolume = command ? command->m_nBusinessNo : 0;
    if (param.m_bHedgeLegFlag) {
        leg.m_nFlags |= kHedgeLegFlagBit;
    }
    // These settings come from the first leg alone, so a basket with mixed settings is hedged with
    // those of its first leg. With no command or no legs they keep the values the leg already had.
    if (command && !command->m_vecOrderParams.empty()) {
        const CCodeOrderParam& first = command->m_vecOrderParams.front();
        leg.m_strStrategyText = first.m_strStrategyText;
        leg.m_nHedgeFlag = first.m_nHedgeFlag;
        leg.m_nTriggerType = first.m_nTriggerType;
    }
}

// The futures volume that hedges a basket of that value by price and volume multiple; 0 (logged) without an
// instrument, a volume multiple or a usable futures price.
int64_t volumeByFuturesPrice(int commandId, const CBasketHedgeParam& param, double basketValue)
{
    const std::string& market = param.m_instrument.m_strExchangeID;
    const std::string& code = param.m_instrument.m_strInstrumentID;
    const int platformId = platformOf(param.m_accountInfo);
    const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(market, code);
    const boost::shared_ptr<CPriceData> quote = findQuote(platformId, market, code);
    // With a quote, the price follows the hedge's own price, operation and order types. Without
    // one, the last price is asked for directly.
    const double price =
        quote ? CPriceDataHelper::getPriceForCalc(quote, static_cast<EPriceType>(param.m_nPriceType),
                                                  static_cast<EOperationType>(param.m_nOperationType),
                                                  static_cast<EOrderType>(param.m_nOrderType), 0,
                                                  boost::shared_ptr<CAutoPriceParam>(), 0.0)
              : CPriceDataHelper::getLastPrice(platformId, market, code);
    // A missing instrument counts as multiple 0, so the error log below can print the multiple
    // without dereferencing an empty pointer.
    const int multiple = instrument ? instrument->VolumeMultiple : 0;
    // Multiple and price form the divisor below, so either one being unusable ends the calculation
    // here with no contracts.
    if (!instrument || multiple == 0 || isUnusableDivisor(price)) {
        QN_LOG_BF(QN_LOG_ERROR,
                  "make fake hedge param error : cmd_id = %1%, hedge_type = %2%, total_money = %3%, last_price = "
                  "%4%, hedge_ratio = %5%, volume_multiple ptr = %6% (%7%).",
                  commandId, param.m_nHedgeType, basketValue, price, param.m_dHedgeRatio,
                  static_cast<const void*>(instrument.get()), multiple);
        return 0;
    }
    // One contract is worth multiple times price. A basket of 3,000,000 with ratio 1.0, multiple
    // 300 and price 4,000 gives 3,000,000 / 1,200,000 = 2.5, cut to 2 contracts, so the fraction
    // stays unhedged.
    const int64_t volume = truncToInt32OrZero(basketValue * param.m_dHedgeRatio / (multiple * price));
    QN_LOG_BF(QN_LOG_INFO,
              "make fake hedge param : cmd_id = %1%, hedge_type = %2%, total_money = %3%, last_price = %4%, "
              "volume_multiple = %5%, hedge_ratio = %6%, num = %7%.",
              commandId, param.m_nHedgeType, basketValue, price, multiple, param.m_dHedgeRatio, volume);
    return volume;
}

// The basket value of a command's legs: volume times the specified price, or the last price for other price
// types. Legs without an account count nothing.
double basketValueOf(const std::vector<CCodeOrderParam>& legs)
{
    double value = 0.0;
    for (const CCodeOrderParam& leg : legs) {
        // The last-price lookup needs the account's platform. The check comes before the price
        // type is looked at, so a leg without an account is left out even when it has a specified
        // price.
        if (!leg.m_accountInfo) {
            continue;
        }
        const double price = leg.m_nPriceType == kSpecifiedPriceType
                                 ? leg.m_dPrice
                                 : CPriceDataHelper::getLastPrice(leg.m_accountInfo->m_nPlatformId,
                                                                  leg.m_instrument.m_strExchangeID,
                                                                  leg.m_instrument.m_strInstrumentID);
        // A leg of 1,000 at a specified 10.0 and one of 500 with a last price of 20.0 add up to
        // 20,000. The operation type is not looked at, so sells add to the value just as buys do.
        value += static_cast<double>(leg.m_nVolume) * price;
    }
    return value;
}

// The status's leg list of an ETF hedge; empty for a status outside 0 to 5.
const std::vector<CCodeOrderParam>* etfLegsOfStatus(const CEtfHedgeParam& param)
{
    // The pointer refers to a list inside the parameter, so it is valid only as long as the
    // parameter lives. The null result is kept apart from a list that exists but is empty.
    switch (param.m_nStatus) {
    case 0:
    case 1: return &param.m_vecThirdParams;
    case 2:
    case 3: return &param.m_vecFirstParams;
    case 4:
    case 5: return &param.m_vecSecondParams;
    default: return nullptr;
    }
}

}  // namespace

// Tests the command against one kind after another, and the first match decides, so the order of
// the tests is part of the behaviour. The result may be the very object passed in, so a caller
// must not take it for a private copy.
boost::shared_ptr<COrderCommand> DataHelper::createFakeCmd(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return command;
    }
    const int traderType = command->m_nTraderType;
    const int hedgeType = command->m_nHedgeType;
    // Tested before the trader types, so a command by amount takes this path even if its trader
    // type has a creator of its own below.
    if (COrderCommandHelper::isMoneyOrderCommand(command)) {
        return createFakeCmdForMoney(command);
    }
    if (traderType == TRADER_TYPE_FUTURE_HEDGE && isFutureHedgeKind(hedgeType)) {
        return createFakeCmdForFtHedge(command);
    }
    // An ETF hedge of another kind is not returned here and can still match a later test.
    if (traderType == TRADER_TYPE_ETF_HEDGE && (hedgeType == 4 || hedgeType == 5)) {
        return createFakeCmdForEtfHedge(command);
    }
    if (traderType == TRADER_TYPE_INTER_BANK) {
        return createFakeCmdForIBankHedge(command);
    }
    // This test and the next two examine the command through helpers and come before the remaining
    // trader types, so a bond tender or basket command that met one of them would take that path
    // instead.
    if (COrderCommandHelper::isBondTocCommand(command)) {
        return createFakeCmdForBondToc(command);
    }
    if (COtcParamHelper::isOtcProcess(command)) {
        return createFakeOTCHedge(command);
    }
    if (isRateTransferCmd(command)) {
        return createFakeCmdForRateTransfer(command);
    }
    if (traderType == TRADER_TYPE_BOND_TENDER) {
        return createFakeCmdForBondTender(command);
    }
    if (traderType == TRADER_TYPE_OFFLINE_IPO) {
        return createFakeCmdForOffIpo(command);
    }
    if (traderType == TRADER_TYPE_STOCK_OPTION) {
        return createFakeCmdForStockOption(command);
    }
    if (traderType == TRADER_TYPE_BASKET) {
        return createFakeCmdForHedge(command);
    }
    // No kind matched: the command already holds its real legs and is returned itself, not as a
    // copy.
    return command;
}

// Turns each leg's amount, which such a command carries in m_nVolume, into a volume. Dividing by
// the limit-down price, the lowest of the day, gives the largest volume the amount could buy.
boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForMoney(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return command;
    }
    // The copy has its own legs, so overwriting their volumes leaves the given command with its
    // amounts.
    const boost::shared_ptr<COrderCommand> result = constructedCopy(*command);
    for (CCodeOrderParam& leg : result->m_vecOrderParams) {
        const double price = limitDownPrice(leg);
        // Without a usable price the leg keeps its amount in m_nVolume, so a reader of the result
        // can meet volumes and amounts side by side.
        if (absWithin(price)) {
            continue;
        }
        // A volume that has no 64-bit value leaves the amount where it is.
        int64_t volume = 0;
        // An amount of 100,000 at a limit-down price of 9.0 becomes 11,111. The fraction is cut
        // off, and no rounding to a lot size takes place.
        if (detail::truncToInt64(static_cast<double>(leg.m_nVolume) / price, volume)) {
            leg.m_nVolume = volume;
        }
    }
    return result;
}

// Replaces the command's legs with those described by its hedge document. A document that cannot
// be read leaves the pair at its defaults, and the result still gets the legs of the first
// parameter.
boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForFtHedge(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return command;
    }
    const boost::shared_ptr<COrderCommand> result = constructedCopy(*command);
    CFutureHedgeParamPair pair;
    readWholeRecord(pair, command->m_hedgeParams);
    result->m_vecOrderParams.clear();
    // The second parameter counts only when this flag is set. Its legs follow those of the first,
    // and each parameter gives at most three, hence room for 6 or 3.
    if (pair.m_bReverse) {
        result->m_vecOrderParams.reserve(6);
        parseFtHedgeParam(pair.m_firstParam, result->m_vecOrderParams);
        parseFtHedgeParam(pair.m_secondParam, result->m_vecOrderParams);
    } else {
        result->m_vecOrderParams.reserve(3);
        parseFtHedgeParam(pair.m_firstParam, result->m_vecOrderParams);
    }
    return result;
}

// Appends to the list without clearing it, which lets the caller gather both parameters in one
// list. The first two legs are added unconditionally, even when their instruments are unknown.
void DataHelper::parseFtHedgeParam(const CFutureHedgeParam& param, std::vector<CCodeOrderParam>& legs)
{
    legs.push_back(futureHedgeLeg(param, param.m_strAccountKey1, param.m_strInstrumentKey1, param.m_nPriceType1,
                                  param.m_nOperationType1, param.m_nVolume1));
    legs.push_back(futureHedgeLeg(param, param.m_strAccountKey2, param.m_strInstrumentKey2, param.m_nPriceType2,
                                  param.m_nOperationType2, param.m_nVolume2));
    if (param.m_bThirdLeg) {
        legs.push_back(futureHedgeLeg(param, param.m_strAccountKey3, param.m_strInstrumentKey3,
                                      param.m_nPriceType3, param.m_nOperationType3, param.m_nVolume3));
    }
}

boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForEtfHedge(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return command;
    }
    // A field that holds no document counts as no ETF hedge.
    const bson::BSONElement element = command->m_hedgeParams.getField("etfHedgeParam");
    // Here the command itself comes back with its own legs, unlike the case of an unknown status
    // below, which gives a copy without legs.
    if (element.eoo() || element.type() != bson::kObject) {
        return command;
    }
    const boost::shared_ptr<COrderCommand> result = constructedCopy(*command);
    boost::shared_ptr<CEtfHedgeParam> param(new CEtfHedgeParam());
    getEtfHedgeParamStruct(param, command);
    // The old legs go before the status is looked up, so a status outside 0 to 5 yields a command
    // with no legs.
    result->m_vecOrderParams.clear();
    const std::vector<CCodeOrderParam>* legs = etfLegsOfStatus(*param);
    if (legs != nullptr) {
        // The list is copied because the parameter that owns it is released when this method
        // returns.
        result->m_vecOrderParams = *legs;
    }
    return result;
}

// Keeps the basket's own legs and appends the hedge behind them: one computed leg, or one leg for
// each readable entry of the futures list when the document has that field.
boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForHedge(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return command;
    }
    CBasketHedgeParam param;
    readWholeRecord(param, command->m_hedgeParams);
    // Without an account there is nothing to place the hedge on, so this case is treated like a
    // hedge that is switched off: the command comes back as it is.
    if (!param.m_bEnabled || param.m_nHedgeType == kBasketHedgeNone || !param.m_accountInfo) {
        return command;
    }
    const boost::shared_ptr<COrderCommand> result = constructedCopy(*command);
    // Taken before any hedge leg is appended, so the hedge does not count towards the value it is
    // meant to cover.
    const double basketValue = basketValueOf(result->m_vecOrderParams);
    const bson::BSONElement futures = command->m_hedgeParams.getField("basket_hedge_futures");
    // The presence of the field decides, not its content: a list that is there but yields no
    // entries adds no hedge leg and does not fall back to the computed one.
    if (futures.eoo()) {
        result->m_vecOrderParams.push_back(packHedgeCodeParam(command, param, basketValue));
        return result;
    }
    // The map orders the hedge legs by key text and allows one leg per key.
    std::map<std::string, long long> volumes;
    readHedgeFuturesListElements(futures, volumes);
    result->m_vecOrderParams.reserve(result->m_vecOrderParams.size() + volumes.size());
    std::vector<std::string> parts;
    for (const std::pair<const std::string, long long>& entry : volumes) {
        // A key must split into exactly two parts, exchange then code. A malformed key costs only
        // its own leg; the loop goes on with the rest.
        if (utils::split(parts, entry.first, KEY_SPLITTER) != 2) {
            QN_LOG_BF(QN_LOG_WARN, "make fake hedge param error : [cmd|%1%] hedge param unknown code %2%.",
                      command->m_nCommandId, entry.first);
            continue;
        }
        // The listed volume is used as given. Neither the basket value nor the hedge type enters
        // into it.
        result->m_vecOrderParams.push_back(packHedgeCodeParam(command, param, parts[0], parts[1], entry.second));
    }
    return result;
}

// Convenience form for callers that have no leg to fill; the overload taking a leg does the work.
CCodeOrderParam DataHelper::packHedgeCodeParam(const boost::shared_ptr<COrderCommand>& command,
                                               const CBasketHedgeParam& param, double basketValue)
{
    CCodeOrderParam leg;
    packHedgeCodeParam(command, param, basketValue, leg);
    return leg;
}

void DataHelper::packHedgeCodeParam(const boost::shared_ptr<COrderCommand>& command, const CBasketHedgeParam& param,
                                    double basketValue, CCodeOrderParam& leg)
{
    // This has to come first, since it sets the volume to 0 and would wipe out the result of the
    // switch.
    fillBasketHedgeLeg(command, param, leg);
    const int commandId = command ? command->m_nCommandId : 0;
    switch (param.m_nHedgeType) {
    // A basket of 1,000,000 at 300,000 per contract gives 3.33, cut to 3 contracts. No futures
    // price is needed for this type.
    case kBasketHedgeByAmount:
        // An amount per contract of 0 (or anything that leaves no 32-bit volume) hedges with 0 contracts.
        leg.m_nVolume = truncToInt32OrZero(basketValue / param.m_dAmountPerContract);
        QN_LOG_BF(QN_LOG_INFO,
                  "make fake hedge param : cmd_id = %1%, hedge_type = %2%, total_money = %3%, hedge_ratio = %4%, "
                  "num = %5%.",
                  commandId, param.m_nHedgeType, basketValue, param.m_dAmountPerContract, leg.m_nVolume);
        break;
    case kBasketHedgeFixed:
        // The basket value plays no part here.
        leg.m_nVolume = param.m_nFixedNumber;
        QN_LOG_BF(QN_LOG_INFO,
                  "make fake hedge param : cmd_id = %1%, hedge_type = %2%, total_count = %3%, num = %4%.",
                  commandId, param.m_nHedgeType, param.m_nFixedNumber, leg.m_nVolume);
        break;
    case kBasketHedgeByPrice:
        leg.m_nVolume = volumeByFuturesPrice(commandId, param, basketValue);
        break;
    default: break;
    }
}

// Builds a leg for a listed future: the account and order settings come from the parameter, but
// instrument and volume from the list entry.
CCodeOrderParam DataHelper::packHedgeCodeParam(const boost::shared_ptr<COrderCommand>& command,
                                               const CBasketHedgeParam& param, const std::string& exchange,
                                               const std::string& code, int64_t volume)
{
    CCodeOrderParam leg;
    fillBasketHedgeLeg(command, param, leg);
    if (command && !command->m_vecOrderParams.empty()) {
        const CCodeOrderParam& first = command->m_vecOrderParams.front();
        // These two fields are taken over only on this path; the computed hedge leg keeps their
        // defaults.
        leg.m_iMinVolume = first.m_iMinVolume;
        leg.m_nSecuAccount = first.m_nSecuAccount;
    }
    // fillBasketHedgeLeg has put the parameter's instrument here. The reset keeps its remaining
    // fields from mixing with the listed future's, as copyInstrument sets only four.
    leg.m_instrument = CStockInfo();
    const boost::shared_ptr<CInstrumentDetail> instrument = findInstrument(exchange, code);
    if (instrument) {
        copyInstrument(*instrument, leg.m_instrument);
    } else {
        // An instrument that cannot be found is still identified by exchange and code, so the leg
        // is kept, with the other instrument fields at their defaults.
        leg.m_instrument.m_strExchangeID = exchange;
        leg.m_instrument.m_strInstrumentID = code;
    }
    leg.m_nVolume = volume;
    leg.m_dPrice = 0.0;
    return leg;
}

}  // namespace qnservice
