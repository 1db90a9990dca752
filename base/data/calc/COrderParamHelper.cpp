/*
 * Converts order parameters, inter-bank parameters and order requests into position deltas, stored
 * in a map the caller passes in. An order parameter takes the longest path: a price is settled
 * first, then flag, market and product select a split form, which decides the operations to try
 * and their order. The calculator shares the remaining volume over them, and each share is stored
 * as one delta. The other two sources bypass the calculator and store a single delta. Account
 * store, calculator, quotes and fees are fetched from TraderCenter on each call. The remaining
 * functions build log texts and find the volume dealt earlier.
 */
#include "calc/COrderParamHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <sstream>

#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "account/CAccountData.h"
#include "calc/COrderCommandHelper.h"
#include "calc/PositionValuationRules.h"
#include "command/OtherParamFields.h"
#include "config/ConfigCollector.h"
#include "record/AccountKeys.h"
#include "record/CPriceDataHelper.h"
#include "record/NumberHelper.h"
#include "record/OutterFutureHelper.h"
#include "records/Records.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Decides two things below: only accounts of this broker type get inter-bank deltas, and they are
// the ones denied the previous close as a fallback price.
const int kBrokerInterBank = 15002;
// The parameter asks for the split that knows the exchange's close-today fees.
const int kExtraFlagExchangeSplit = 0x1000;
// Inter-bank mode whose volume is the parameter's volume less its super-price member.
const int kInterBankModeNetVolume = 3007;
// Handed to getBondValuationPriceByType when an inter-bank parameter has no price of its own.
const int kBondValuationTypeInterBank = 6;
// Commission rates closer than this count as equal, for the rate by money and the rate by volume
// alike: 0.000051 against 0.000045 differs by 0.000006 and is no difference.
const double kRateTolerance = 1e-5;
// An inter-bank price whose absolute value is at most this counts as not given.
const double kPriceTolerance = 1e-5;
// Futures operations as the calculator counts them: buys split over open (0) and the two closes of short
// positions (4, 5); sells over the closes of long positions (1, 2) and open (3).
enum : int {
    kOpBuyOpen = 0,
    kOpSellClose = 1,
    kOpSellCloseToday = 2,
    kOpSellOpen = 3,
    kOpBuyClose = 4,
    kOpBuyCloseToday = 5,
};

// Operations that change no position: their deltas keep the split but carry no volume.
bool isNoVolumeOperation(int operation) { return operation == 40 || operation == 41; }

// Finds the account's store in the data center. The result is empty when there is no data center
// or the parameter has no account, so callers test it before use.
boost::shared_ptr<CAccountData> accountStoreOf(const CCodeOrderParam& param)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter || !param.m_accountInfo) {
        return boost::shared_ptr<CAccountData>();
    }
    return dataCenter->getAccount(param.m_accountInfo->getKey());
}

// The calculator spreads the parameter's remaining volume over `operations` tried in that order (or, `single`,
// gives the share of the one operation); every part becomes a delta.
void splitToDeltas(const CCodeOrderParam& param, const std::vector<int>& operations, bool single, double price,
                   COrderParamHelper::PositionDeltaMap& deltas)
{
    // Both are needed for a split; if one is missing the map stays exactly as the caller passed
    // it.
    const boost::shared_ptr<CAccountData> store = accountStoreOf(param);
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (!store || !calculator) {
        return;
    }
    const CStockInfo& instrument = param.m_instrument;
    // Only the part not yet dealt is split: a volume of 10 with 4 dealt hands 6 to the calculator.
    const int64_t volume = param.m_nVolume - param.m_nBizVolume;
    ICalculator::OperationVolumes volumes;
    // The single form reads just the first element, so the list must never be empty; the other
    // form passes the whole list, whose order is the priority.
    if (single) {
        calculator->splitSingleOperation(volumes, store, instrument.m_strExchangeID, instrument.m_strInstrumentID,
                                         operations.front(), param.m_nHedgeFlag, price, volume);
    } else {
        calculator->splitOperations(volumes, store, instrument.m_strExchangeID, instrument.m_strInstrumentID,
                                    operations, param.m_nHedgeFlag, price, volume);
    }
    // Tested on the parameter's own operation, not on the operations the calculator returns, so
    // for 40 and 41 each resulting delta gets volume 0.
    const bool noVolume = isNoVolumeOperation(param.m_nOperationType);
    // Each entry pairs an operation with its volume. The operation is part of the map key, so the
    // shares of one parameter end up as separate deltas.
    for (const auto& entry : volumes) {
        COrderParamHelper::addDeltaToMap(deltas, param.m_accountInfo, instrument.m_strExchangeID,
                                         instrument.m_strInstrumentID, instrument.m_strInstrumentName,
                                         instrument.m_strProductID, static_cast<EHedge_Flag_Type>(param.m_nHedgeFlag),
                                         noVolume ? 0 : valuation::toFeeVolume(entry.second), price,
                                         static_cast<EOperationType>(entry.first));
    }
}

// What the calculator lets the account order with one operation; no limit counts as nothing.
int64_t orderableVolume(const boost::shared_ptr<ICalculator>& calculator,
                        const boost::shared_ptr<CAccountData>& store, const CCodeOrderParam& param, int operation)
{
    CalcParameter request;
    request.m_account = store;
    request.m_strMarket = param.m_instrument.m_strExchangeID;
    request.m_strCode = param.m_instrument.m_strInstrumentID;
    request.m_nOperationType = operation;
    request.m_nHedgeFlag = param.m_nHedgeFlag;
    request.m_nCharField1 = '0';
    request.m_nCharField2 = '0';
    // This is the price written in the parameter, not the one paramToPositionDelta settles from a
    // quote or the previous close.
    request.m_dPrice = param.m_dPrice;
    request.m_bFlag1 = true;
    request.m_bFlag2 = false;
    const int64_t volume = calculator->getCanOrderVolume(request);
    // Turning the unlimited mark into 0 means that the CFFEX form, which compares the answer with
    // 0, treats it like an account with nothing to close today.
    return volume == CALC_UNLIMITED_VOLUME ? 0 : volume;
}

// The commodity modes: 1 close and close-today cost the same, 2 and 3 close-today costs more (2 while the
// opposite side holds a today position on the exchanges that close today's first), 4 close-today is cheaper.
int commodityMode(const CCodeOrderParam& param, const CCommissionRateDetail& rates,
                  const boost::shared_ptr<CAccountData>& store)
{
    // A positive difference means close-today is the dearer one: 0.0002 for close-today against
    // 0.0001 for close gives 0.0001, which is above the tolerance.
    const double moneyDiff = rates.m_dCloseTodayRateByMoney - rates.m_dCloseRateByMoney;
    const double volumeDiff = rates.m_dCloseTodayRateByVolume - rates.m_dCloseRateByVolume;
    if (std::fabs(moneyDiff) <= kRateTolerance && std::fabs(volumeDiff) <= kRateTolerance) {
        return 1;
    }
    // One dearer basis is enough. If close-today costs more by money but less by volume, it still
    // counts as dearer, because this test comes before the cheaper case.
    if (moneyDiff > kRateTolerance || volumeDiff > kRateTolerance) {
        const std::string& market = param.m_instrument.m_strExchangeID;
        // Elsewhere the positions held do not matter: mode 3 closes older positions, then opens,
        // and leaves close-today for last.
        if (!isZhongjinFuture(market) && !isDalianFuture(market) && !isZhengzhouFuture(market)) {
            return 3;
        }
        // A buy closes short positions and a sell closes long ones, so the record looked up is
        // that of the other direction: '1' for a buy, '0' for a sell.
        const int oppositeDirection = isBuyOpt(param.m_nOperationType) ? '1' : '0';
        // The key has to be built from the same fields as the key under which the store files the
        // record; a differing part would find nothing and give mode 1.
        const std::string key =
            CPositionStatics::genKey(store->getAccountInfo(), market, param.m_instrument.m_strInstrumentID,
                                     oppositeDirection, param.m_nHedgeFlag, true, std::string(), '0', 0);
        const boost::shared_ptr<CPositionStatics> statics =
            boost::dynamic_pointer_cast<CPositionStatics>(store->getData(RECORD_POSITION_STATICS, key));
        // A missing record counts as no position from today. Mode 1 then puts both closes before
        // opening, while mode 2 opens first.
        return statics && statics->m_nTodayVolume > 0 ? 2 : 1;
    }
    // Reached when neither difference is above the tolerance and at least one is below its
    // negative, so close-today is cheaper on one basis and not dearer on the other.
    return 4;
}

std::string accountTag(const boost::shared_ptr<CAccountInfo>& account) { return accountDisplay(account); }

}  // namespace

void COrderParamHelper::addDeltaToMap(PositionDeltaMap& deltas, const boost::shared_ptr<CAccountInfo>& account,
                                      const std::string& market, const std::string& code, const std::string& name,
                                      const std::string& productId, EHedge_Flag_Type hedgeFlag, int volume,
                                      double price, EOperationType operation)
{
    // The key leaves the account out: one map holds one delta per instrument, hedge flag and operation.
    const std::string key =
        CPositionDelta::genKey(boost::shared_ptr<CAccountInfo>(), market, code, hedgeFlag, operation);
    const boost::shared_ptr<CPositionDelta> delta = boost::make_shared<CPositionDelta>();
    // The account is kept in the delta although the key ignores it. Deltas of two accounts for the
    // same instrument, hedge flag and operation therefore cannot share one map.
    delta->m_accountInfo = account;
    delta->m_strExchangeID = market;
    delta->m_strProductID = productId;
    delta->m_strInstrumentID = code;
    delta->m_strInstrumentName = name;
    delta->m_nHedgeFlag = hedgeFlag;
    delta->m_nVolume = volume;
    delta->m_dPrice = price;
    delta->m_nOperationType = operation;
    // Volumes are not added up: storing 3 and then 5 under one key leaves a delta of 5.
    deltas[key] = delta;
}

// Works in two stages: first one price for the whole parameter, then the choice of a split form,
// which receives that price and gives it to each delta it stores.
void COrderParamHelper::paramToPositionDelta(const CCodeOrderParam& param, PositionDeltaMap& deltas)
{
    const boost::shared_ptr<CAccountInfo>& account = param.m_accountInfo;
    if (!account) {
        return;
    }
    const std::string& market = param.m_instrument.m_strExchangeID;
    const std::string& code = param.m_instrument.m_strInstrumentID;
    const boost::shared_ptr<IInstrumentCenter> instCenter = TraderCenter::instance()->getInstCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        instCenter ? instCenter->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();

    // Stays 0.0 when there is neither a quote nor a previous close to use.
    double price = 0.0;
    // A specified price is taken as written and needs no quote; other price types are worked out
    // from the account platform's quote.
    if (param.m_nPriceType == PRICE_TYPE_SPECIFIED) {
        price = param.m_dPrice;
    } else {
        const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
        const boost::shared_ptr<CPriceData> quote =
            primitive ? primitive->getPriceData(account->m_nPlatformId, market, code) : boost::shared_ptr<CPriceData>();
        // The calculation may answer DBL_MAX for a quote without a usable price, which the test
        // below treats like a missing quote.
        if (quote) {
            price = CPriceDataHelper::getPriceForCalc(
                quote, static_cast<EPriceType>(param.m_nPriceType), static_cast<EOperationType>(param.m_nOperationType),
                static_cast<EOrderType>(param.m_nOrderType), 0, boost::shared_ptr<CAutoPriceParam>(), 0.0);
        }
        // Inter-bank accounts have no previous close to fall back on.
        if ((!quote || price == DBL_MAX) && account->m_nBrokerType != kBrokerInterBank && instrument) {
            price = instrument->PreClose;
        }
    }
    // Runs after the price is settled, so a specified price passes through it as well as one from
    // a quote or the previous close. The instrument may be empty here.
    if (isForeignFuture(market)) {
        COutterFutureHelper::calcPrice(instrument, price);
        QN_LOG_FMT(QN_LOG_WARN, "ForeignFuture calc price market {0} code {1} Price {2}", market, code, price);
    }

    // Without this flag even a futures parameter keeps its own operation and goes to the plain
    // form. With it, the product test for CFFEX comes before the commodity test, and a market
    // matching neither also ends in the plain form.
    if ((param.m_nExtraParamFlags & kExtraFlagExchangeSplit) != 0) {
        if (isZhongjinProduct(market, param.m_instrument.m_strProductID)) {
            paramToPositionDeltaForZhongjinFuture(param, price, deltas);
            return;
        }
        if (isCommodityFuture(market)) {
            paramToPositionDeltaForCommodityFuture(param, price, deltas);
            return;
        }
    }
    paramToPositionDeltaNormal(param, price, deltas);
}

// Asks how much could be closed today on either side, then uses the answer for the parameter's own
// side to choose the operations. The volumes themselves are not used further; only whether the
// answer is 0 matters.
void COrderParamHelper::paramToPositionDeltaForZhongjinFuture(const CCodeOrderParam& param, double price,
                                                              PositionDeltaMap& deltas)
{
    const boost::shared_ptr<CAccountData> store = accountStoreOf(param);
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (!store || !calculator) {
        return;
    }
    // CFFEX charges heavily for closing today's positions: while there are some, opening the other side comes
    // first; without any, yesterday's are closed before opening.
    const int64_t sellCloseToday = orderableVolume(calculator, store, param, kOpSellCloseToday);
    const int64_t buyCloseToday = orderableVolume(calculator, store, param, kOpBuyCloseToday);
    std::vector<int> operations;
    // For a buy, 3 lots closable today give the order 0, 4, 5, while none give 4, 0. Close-today
    // is left out of the short list because there is nothing for it to take.
    if (isBuyOpt(param.m_nOperationType)) {
        operations = buyCloseToday == 0 ? std::vector<int>{kOpBuyClose, kOpBuyOpen}
                                        : std::vector<int>{kOpBuyOpen, kOpBuyClose, kOpBuyCloseToday};
    } else {
        operations = sellCloseToday == 0 ? std::vector<int>{kOpSellClose, kOpSellOpen}
                                         : std::vector<int>{kOpSellOpen, kOpSellClose, kOpSellCloseToday};
    }
    splitToDeltas(param, operations, false, price, deltas);
}

// Picks the order of operations from the account's commission rates for the instrument: the rates
// give a mode from 1 to 4, and the mode selects a row of three operations.
void COrderParamHelper::paramToPositionDeltaForCommodityFuture(const CCodeOrderParam& param, double price,
                                                               PositionDeltaMap& deltas)
{
    // Checked before the fees because commodityMode reads positions from the store without testing
    // it.
    const boost::shared_ptr<CAccountData> store = accountStoreOf(param);
    if (!store) {
        return;
    }
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    const boost::shared_ptr<CInstrumentFee> fee =
        feeCenter ? feeCenter->getInstrumentFee(param.m_accountInfo, param.m_instrument.m_strExchangeID,
                                                param.m_instrument.m_strInstrumentID)
                  : boost::shared_ptr<CInstrumentFee>();
    // commodityMode takes the rates by reference, so they must exist before the call. Without them
    // no order can be preferred and the parameter keeps its own operation.
    if (!fee || !fee->m_commissionRate) {
        paramToPositionDeltaNormal(param, price, deltas);
        return;
    }
    // Row mode - 1 belongs to each mode, and the two tables must stay parallel. In both, the row
    // for mode 2 opens first and the row for mode 4 starts with close-today.
    static const int buyOrders[4][3] = {{kOpBuyClose, kOpBuyCloseToday, kOpBuyOpen},
                                        {kOpBuyOpen, kOpBuyClose, kOpBuyCloseToday},
                                        {kOpBuyClose, kOpBuyOpen, kOpBuyCloseToday},
                                        {kOpBuyCloseToday, kOpBuyClose, kOpBuyOpen}};
    static const int sellOrders[4][3] = {{kOpSellClose, kOpSellCloseToday, kOpSellOpen},
                                         {kOpSellOpen, kOpSellClose, kOpSellCloseToday},
                                         {kOpSellClose, kOpSellOpen, kOpSellCloseToday},
                                         {kOpSellCloseToday, kOpSellClose, kOpSellOpen}};
    // The mode indexes the tables unchecked, so it has to stay within 1 to 4, and a new mode needs
    // a row in both. For a sell with close-today at 0.0001, close at 0.0002 and equal volume
    // rates, the difference is -0.0001, the mode 4 and the order 2, 1, 3.
    const int mode = commodityMode(param, *fee->m_commissionRate, store);
    const int(&order)[3] = isBuyOpt(param.m_nOperationType) ? buyOrders[mode - 1] : sellOrders[mode - 1];
    splitToDeltas(param, std::vector<int>(std::begin(order), std::end(order)), false, price, deltas);
}

// Keeps the operation the parameter names and lets the calculator work out its share, with no
// reordering by fees or positions.
void COrderParamHelper::paramToPositionDeltaNormal(const CCodeOrderParam& param, double price,
                                                   PositionDeltaMap& deltas)
{
    // A fully dealt parameter adds nothing; a delta already in the map under the same key is not
    // removed.
    if (param.m_nVolume == param.m_nBizVolume) {
        return;
    }
    splitToDeltas(param, std::vector<int>{param.m_nOperationType}, true, price, deltas);
}

// Stores the parameter's own operation without asking the calculator. Mode 3007 ignores the dealt
// volume: 1000 with a super-price member of 200 gives 800, whatever m_dBizVolume holds. A
// remaining volume of 0 still produces a delta.
void COrderParamHelper::ibankParamToPositionDelta(const boost::shared_ptr<CIBankCodeOrderParam>& param,
                                                  PositionDeltaMap& deltas, int mode)
{
    if (!param || !param->m_accountInfo || param->m_accountInfo->m_nBrokerType != kBrokerInterBank) {
        return;
    }
    // Volumes are doubles here; an absurd one saturates rather than wrapping.
    const double remaining = mode == kInterBankModeNetVolume ? param->m_dVolume - param->m_dSuperPrice
                                                             : param->m_dVolume - param->m_dBizVolume;
    const int volume = valuation::toFeeVolume(truncSaturated(remaining));
    double price = param->m_dPrice;
    // The absolute value is compared, so a negative price such as -0.5 counts as given and is
    // kept.
    if (std::fabs(price) <= kPriceTolerance) {
        // No price of its own: the bond's inter-bank valuation.
        const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
        if (dataCenter) {
            // The market is the fixed text BANK, not the parameter's own exchange, which is used
            // only for the delta. Without a data center the price stays near 0.
            price = dataCenter->getBondValuationPriceByType("BANK", param->m_strInstrumentID,
                                                            kBondValuationTypeInterBank);
        }
    }
    addDeltaToMap(deltas, param->m_accountInfo, param->m_strExchangeID, param->m_strInstrumentID,
                  param->m_strInstrumentName, param->m_strProductID, static_cast<EHedge_Flag_Type>(param->m_nHedgeFlag),
                  volume, price, static_cast<EOperationType>(param->m_nOperationType));
}

// Takes the request as it stands: its full volume, with no dealt part subtracted, and its own
// price, with no quote consulted. Operations 40 and 41 give a delta of volume 0.
void COrderParamHelper::orderToPositionDelta(const boost::shared_ptr<COrderInfo>& order, PositionDeltaMap& deltas)
{
    if (!order || !order->m_accountInfo) {
        return;
    }
    addDeltaToMap(deltas, order->m_accountInfo, order->m_strExchangeID, order->m_strInstrumentID,
                  order->m_strInstrumentName, order->m_strProductID, static_cast<EHedge_Flag_Type>(order->m_nHedgeFlag),
                  isNoVolumeOperation(order->m_nOperationType) ? 0 : order->m_nVolume, order->m_dPrice,
                  static_cast<EOperationType>(order->m_nOperationType));
}

// The numbered placeholders refer to the arguments by position, so a field inserted in the middle
// shifts all the numbers after it.
std::string COrderParamHelper::getLogString(const CCodeOrderParam& param)
{
    return fmt::format(
        "[{0}] [{1}-{2}] option: {3} otype: {4} ptype: {5} price: {6} num: {7} biz: {8} frozen: {9} exparam: {10} "
        "secu: {11}",
        accountTag(param.m_accountInfo), param.m_instrument.m_strExchangeID, param.m_instrument.m_strInstrumentID,
        param.m_nOperationType, param.m_nOrderType, param.m_nPriceType, param.m_dPrice, param.m_nVolume,
        param.m_nBizVolume, param.m_dFrozen, param.m_nExtraParamFlags, param.m_nSecuAccount);
}

std::string COrderParamHelper::getLogString(const boost::shared_ptr<CIBankCodeOrderParam>& param)
{
    std::ostringstream text;
    text << "[ ";
    if (param) {
        // A parameter without an account is still logged, with an empty account key.
        text << " acc: " << (param->m_accountInfo ? param->m_accountInfo->getKey() : std::string()) << ", trd: "
             << param->m_strTrader << ", code: " << param->m_strInstrumentID << ", opt: " << param->m_nOperationType
             << ", clr: " << param->m_nClearSpeed << ", net: " << param->m_dNetPrice << ", ful: "
             << param->m_dFullPrice << ", bndmny: " << param->m_dBondMoney << ", netmny: " << param->m_dNetMoney
             << ", stlmny: " << param->m_dSettleMoney << ", itr: " << param->m_dInterest << ", com: "
             << param->m_dCommission << ", clt: " << param->m_nClearType << ", stlday: " << param->m_strSettleDay
             << ", stlfee: " << param->m_dSettleFee << ", agtfee: " << param->m_dAgentFee;
    }
    text << " ]";
    return text.str();
}

std::string COrderParamHelper::getLogString(const std::vector<CCodeOrderParam>& params)
{
    // Keeps a large batch from producing a huge line; a list of exactly 10 is still written out in
    // full.
    if (params.size() > 10) {
        return fmt::format("params: {0}", params.size());
    }
    std::string text = "[";
    for (const CCodeOrderParam& param : params) {
        // Each entry ends with a comma, the last one too, so two entries read [[a],[b],] and an
        // empty list reads [].
        text = fmt::format("{0}[{1}],", text, getLogString(param));
    }
    return text + "]";
}

// Looks at two sources in rising priority, the second overwriting both the result and its source
// name.
long long COrderParamHelper::getYestodayDealNum(EKPCommandDateLimit dateLimit, const CCodeOrderParam& param,
                                                const char*& source)
{
    // If neither source applies, 0 is returned and source is not written, so the caller has to
    // give it a value beforehand. When set, it points to a string literal that nobody frees.
    long long result = 0;
    if (dateLimit == 2) {
        result = param.m_iMinVolume;
        source = "m_iMinVolume";
    }
    // What the command recorded as dealt at the opening wins over the minimum volume.
    long long opening = 0;
    // The key is looked up on the first call and reused by later ones.
    static const std::string key = COrderCommandHelper::getBsonKeyByFieldData(ECFD_OPENING_DEAL_VOLUME);
    // Being present is what counts, not the amount: with a minimum volume of 300 and a recorded 0,
    // the result is 0 and the source bson.
    if (parserBsonParam(param.m_extraParams, key, opening)) {
        result = opening;
        source = "bson";
    }
    return result;
}

}  // namespace qnservice
