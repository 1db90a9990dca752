// Order requests as the response records of the stock, credit, stock-option and Hong Kong connect brokers, so the
// broker's own order lists can show a request before the counter reports it.
#include "calc/COrderDetailHelper.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include <boost/algorithm/string/replace.hpp>
#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/TypedStockKinds.h"
#include "config/ConfigCollector.h"
#include "record/AccountKeys.h"
#include "record/NumberHelper.h"
#include "record/StkDataHelper.h"
#include "record/StockOptionDataHelper.h"
#include "record/ValueSets.h"
#include "records/CreditRecords.h"
#include "records/MarketRecords.h"
#include "records/SecuAccountRecords.h"
#include "tessor/TypeManager.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "calc/DataListAs.h"

namespace qnservice {

namespace {

const char* const kReportedStatus = "2";
const char* const kReportedStatusName = "已报";
const char* const kWaitReportingStatus = "1";
const char* const kWaitReportingStatusName = "待报";
const char* const kBrokerPriceTypeEnum = "qnservice::EBrokerPriceType";

// Trader-type masks the price-type names are asked for.
const int kStockTraderType = 1;
const int kHGTTraderType = 128;
const int kSgtTraderType = 16384;

const int kMarketOrderPriceType = 81;

std::string charText(int code)
{
    return code == 0 ? std::string() : std::string(1, static_cast<char>(code));
}

// Operations that trade an agreed-repurchase contract in place of the order's own code.
bool isAgreedRepurchaseOperation(int op)
{
    return inRanges(op, {{1045, 1051}, {1063, 1077}, {1092, 1096}});
}

boost::shared_ptr<CAccountInfo> accountOf(const COrderInfo& order, const CAccountData& store)
{
    return order.m_accountInfo ? order.m_accountInfo : store.getAccountInfo();
}

// A trade day text as a number; 0 for a text that is none (or one out of the int range).
int tradeDayNumber(const std::string& text)
{
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return 0;
    }
    return static_cast<int>(value);
}

int stockTradeDay()
{
    const boost::shared_ptr<IDataCenter> centre = TraderCenter::instance()->getDataCenter();
    return centre ? tradeDayNumber(centre->getStockTradeDay()) : 0;
}

int stockOptionTradeDay()
{
    const boost::shared_ptr<IDataCenter> centre = TraderCenter::instance()->getDataCenter();
    return centre ? tradeDayNumber(centre->getStockOptionTradeDay()) : 0;
}

// hhmmss of the order time in China time; 0 for a time that is no instant (NaN, infinite, far beyond any date).
int entrustTime(double orderTimeSeconds)
{
    if (!std::isfinite(orderTimeSeconds) || std::fabs(orderTimeSeconds) >= 1.0e15) {
        return 0;
    }
    int date = 0;
    int time = 0;
    utils::d8_secondToDateTime(truncSaturated(orderTimeSeconds), date, time);
    return time;
}

boost::shared_ptr<CInstrumentFee> feeOf(const CAccountData& store, const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IFeeCenter> fees = TraderCenter::instance()->getFeeCenter();
    return fees ? fees->getInstrumentFee(store.getAccountInfo(), market, code) : boost::shared_ptr<CInstrumentFee>();
}

std::string instrumentName(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> instruments = TraderCenter::instance()->getInstCenter();
    const boost::shared_ptr<CInstrumentDetail> instrument =
        instruments ? instruments->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
    return instrument ? instrument->InstrumentName : std::string();
}

std::string priceTypeName(int brokerPriceType, int traderType)
{
    return TypeManager::instance()->getEnumItemName(kBrokerPriceTypeEnum, brokerPriceType, traderType);
}

// A buy without a price (a zero-price buy) is shown at the limit-up price of an instrument the account trades.
double entrustPrice(const COrderInfo& order, const CAccountData& store, const std::string& entrustBS)
{
    if (entrustBS == "1" && absWithin(order.m_dPrice)) {
        const boost::shared_ptr<CInstrumentFee> fee = feeOf(store, order.m_strExchangeID, order.m_strInstrumentID);
        if (fee) {
            return fee->m_instrumentDetail ? fee->m_instrumentDetail->UpStopPrice : 0.0;
        }
    }
    return order.m_dPrice;
}

// What every response record takes the same way: identity, dates, status as reported and the request's texts.
template <class TResp>
void fillCommon(TResp& resp, const COrderInfo& order, const std::string& exchangeType, int tradeDay)
{
    resp.m_nEntrustId = 0;
    resp.m_nCounter = 0;
    resp.m_nReportFlag = 1;
    resp.m_strFundAccount = order.m_strFundAccount;
    resp.m_strExchangeType = exchangeType;
    resp.m_nEntrustDate = tradeDay;
    resp.m_nEntrustTime = entrustTime(order.m_dOrderTime);
    resp.m_strEntrustStatus = kReportedStatus;
    resp.m_strEntrustStatusName = kReportedStatusName;
    resp.m_strRemark.clear();
    resp.m_strRequestText = order.m_strRequestText;
}

// Entrust property, price-type name and entrust type of a stock or credit request, by the first rule that
// applies. `credit` selects the credit table: transfers of operations 23 and 1012, and the narrower subscription
// kinds.
void fillStockEntrustProp(StockQueryOrderResp& resp, const COrderInfo& order, bool credit)
{
    const std::string& market = order.m_strExchangeID;
    const std::string& code = order.m_strInstrumentID;
    const int op = order.m_nOperationType;
    const bool subscription =
        order.m_nOffsetFlag == '0' &&
        (credit ? isTypedStockOfAny(market, code, {1062, 1117, 1068})
                : isTypedStockOfAny(market, code, {1062, 1117, 1068, 1605}));
    if (credit && (op == 23 || op == 1012)) {
        resp.m_strEntrustProp = "b";
        resp.m_strPriceTypeName.clear();
        resp.m_strEntrustType = "7";
    } else if (!credit && op == 23) {
        resp.m_strEntrustProp = "b";
        resp.m_strPriceTypeName = "现券还券划拨";
        resp.m_strEntrustType = "0";
    } else if (subscription) {
        resp.m_strEntrustProp = "3";
        resp.m_strPriceTypeName = "申购";
        resp.m_strEntrustType = "0";
    } else if (isLoanRepurchaseImpawn(market, code)) {
        resp.m_strEntrustProp = "4";
        resp.m_strPriceTypeName = "回购";
        resp.m_strEntrustType = charText(order.m_nEntrustType);
    } else if (isAllotMentOfShares(market, code)) {
        resp.m_strEntrustProp = "1";
        resp.m_strPriceTypeName = "配股配债";
        resp.m_strEntrustType = "0";
    } else {
        resp.m_strEntrustProp = CStkDataHelper::getEntrustProp(order.m_nBrokerPriceType);
        resp.m_nEntrustPropNo = CStkDataHelper::getIntEntrustProp(order.m_nBrokerPriceType);
        resp.m_strPriceTypeName = priceTypeName(order.m_nBrokerPriceType, kStockTraderType);
        resp.m_strEntrustType = charText(order.m_nEntrustType);
    }
}

std::string stockExchangeType(const COrderInfo& order)
{
    return charText(CStkDataHelper::getExchangeTypeByMarketAndCode(order.m_strExchangeID, order.m_strInstrumentID));
}

// The shareholder record the request names (a stock account's record 723 under the request's key).
std::string namedSecuAccount(const COrderInfo& order, CAccountData& store,
                             const boost::shared_ptr<CAccountInfo>& account)
{
    if (order.m_nStkHold == 0 || !account || account->m_nBrokerType != 2) {
        return std::string();
    }
    boost::shared_ptr<CSecuAccount> secu;
    getDataAs(store, RECORD_SECU_ACCOUNT, static_cast<uint64_t>(order.m_nStkHold), secu);
    return secu ? secu->m_strSecuAccount : std::string();
}

// Hong Kong connect requests of either exchange; `traderType` picks the connect's price-type names.
template <class TResp>
boost::shared_ptr<TResp> connectResp(const boost::shared_ptr<COrderInfo>& request,
                                     const boost::shared_ptr<CAccountData>& store, int traderType)
{
    if (!request || !store) {
        return boost::shared_ptr<TResp>();
    }
    const COrderInfo& order = *request;
    const boost::shared_ptr<TResp> resp = boost::make_shared<TResp>();
    fillCommon(*resp, order, stockExchangeType(order), stockTradeDay());
    resp->m_strStockCode = order.m_strInstrumentID;
    resp->m_strStockName = instrumentName(order.m_strExchangeID, order.m_strInstrumentID);
    resp->m_nEntrustAmount = order.m_nVolume;
    resp->m_dEntrustPrice = order.m_dPrice;
    resp->m_strEntrustBS = CStkDataHelper::getEntrustBS(order.m_nOffsetFlag);
    resp->m_strEntrustBSName = CStkDataHelper::getEntrustBSName(order.m_nOffsetFlag);
    resp->m_strEntrustProp = CStkDataHelper::getHSGTEntrustProp(order.m_nBrokerPriceType);
    resp->m_strPriceTypeName = priceTypeName(order.m_nBrokerPriceType, traderType);
    resp->m_strEntrustType = "0";
    resp->m_strSecuAccount = CStkDataHelper::getSecuAccount(accountOf(order, *store), order.m_strExchangeID);
    resp->m_strMoneyType = "0";
    return resp;
}

}  // namespace

boost::shared_ptr<StockPushOrderResp> COrderDetailHelper::getOrderRespByOrderInfo(
    const boost::shared_ptr<COrderInfo>& request, const boost::shared_ptr<CAccountData>& store, bool withSecuAccount)
{
    if (!request || !store) {
        return boost::shared_ptr<StockPushOrderResp>();
    }
    const COrderInfo& order = *request;
    const std::string& market = order.m_strExchangeID;
    const std::string& code = order.m_strInstrumentID;
    const int priceType = order.m_nBrokerPriceType;
    const boost::shared_ptr<CAccountInfo> account = accountOf(order, *store);

    const boost::shared_ptr<StockPushOrderResp> resp = boost::make_shared<StockPushOrderResp>();
    fillCommon(*resp, order, stockExchangeType(order), stockTradeDay());
    resp->m_strStockCode = code;
    resp->m_dEntrustAmount = order.m_nVolume;

    const bool allotment = isAllotMentOfShares(market, code);
    resp->m_strEntrustBS = allotment ? "1" : CStkDataHelper::getEntrustBS(order.m_nOffsetFlag);
    resp->m_dEntrustPrice = priceType == kMarketOrderPriceType ? 1.0 : entrustPrice(order, *store, resp->m_strEntrustBS);
    fillStockEntrustProp(*resp, order, false);

    if (isAgreedRepurchaseOperation(order.m_nOperationType)) {
        if (order.m_pAgreeRepurchaseParam) {
            resp->m_strStockCode = order.m_pAgreeRepurchaseParam->m_strInstrumentID;
            resp->m_strStockName = instrumentName(market, resp->m_strStockCode);
        } else {
            QN_LOG_PF(QN_LOG_ERROR, "[%s] getOrderRespByOrderInfo error, m_pAgreeRepurchaseParam is empty, info : %s",
                      getLogString(request).c_str(), accountDisplayID(account).c_str());
        }
    } else {
        resp->m_strStockName = instrumentName(market, code);
    }
    resp->m_strEntrustBSName = CStkDataHelper::getEntrustBSName(order.m_nOffsetFlag);

    // Pledges in and out, and the second-stage amounts of the agreed-repurchase instructions.
    if (priceType == 203 || (priceType == 202 && order.m_nOffsetFlag == '1')) {
        resp->m_dEntrustAmount = order.m_dSecondAmount;
        resp->m_dBusinessAmount = order.m_dSecondAmount;
    } else if (priceType == 201 || (priceType == 202 && order.m_nOffsetFlag == '0')) {
        resp->m_dEntrustAmount = 0.0;
        resp->m_dBusinessAmount = order.m_dSecondAmount;
    } else if (priceType == 204) {
        resp->m_dEntrustAmount = 0.0;
    }
    resp->m_nEntrustPropNo = CStkDataHelper::getIntEntrustProp(priceType);

    const std::string named = namedSecuAccount(order, *store, account);
    if (!named.empty()) {
        resp->m_strSecuAccount = named;
    } else if (withSecuAccount) {
        resp->m_strSecuAccount = CStkDataHelper::getSecuAccount(account, market);
    }
    resp->m_nCloseCounter = 0;
    return resp;
}

boost::shared_ptr<StockSMTQueryOrderResp> COrderDetailHelper::getCreditOrderRespByOrderInfo(
    const boost::shared_ptr<COrderInfo>& request, const boost::shared_ptr<CAccountData>& store)
{
    if (!request || !store) {
        return boost::shared_ptr<StockSMTQueryOrderResp>();
    }
    const COrderInfo& order = *request;
    const boost::shared_ptr<StockSMTQueryOrderResp> resp = boost::make_shared<StockSMTQueryOrderResp>();
    fillCommon(*resp, order, stockExchangeType(order), stockTradeDay());
    resp->m_strStockCode = order.m_strInstrumentID;
    resp->m_dEntrustAmount = order.m_nVolume;
    resp->m_strEntrustBS = CStkDataHelper::getEntrustBS(order.m_nOffsetFlag);
    resp->m_dEntrustPrice = entrustPrice(order, *store, resp->m_strEntrustBS);
    fillStockEntrustProp(*resp, order, true);
    resp->m_strStockName = instrumentName(order.m_strExchangeID, order.m_strInstrumentID);
    resp->m_strEntrustBSName = CStkDataHelper::getEntrustBSName(order.m_nOffsetFlag);
    resp->m_strSecuAccount = CStkDataHelper::getSecuAccount(accountOf(order, *store), order.m_strExchangeID);
    resp->m_strOrderText = order.m_strOrderRef;
    // Financing buys and lending sells, and their repayments, run on the credit side.
    resp->m_strCreditType = isOneOf(order.m_nOperationType, {1010, 1011, 1022, 1023}) ? "2" : "1";
    resp->m_nCloseCounter = 0;
    return resp;
}

boost::shared_ptr<StockOptionQueryOrderResp> COrderDetailHelper::getStockOptionOrderRespByOrderInfo(
    const boost::shared_ptr<COrderInfo>& request, const boost::shared_ptr<CAccountData>& store)
{
    if (!request || !store) {
        return boost::shared_ptr<StockOptionQueryOrderResp>();
    }
    const COrderInfo& order = *request;
    const int op = order.m_nOperationType;
    const boost::shared_ptr<StockOptionQueryOrderResp> resp = boost::make_shared<StockOptionQueryOrderResp>();
    fillCommon(*resp, order, charText(CStockOptionDataHelper::getExchangeTypeByMarket(order.m_strExchangeID)),
               stockOptionTradeDay());
    resp->m_strOptionCode = order.m_strInstrumentID;
    resp->m_strOptionName = instrumentName(order.m_strExchangeID, order.m_strInstrumentID);
    resp->m_nEntrustAmount = order.m_nVolume;
    resp->m_dEntrustPrice = order.m_dPrice;
    resp->m_strEntrustBS = CStockOptionDataHelper::getEntrustBS(order.m_nDirection);
    resp->m_strEntrustBSName = order.m_nDirection == '0' ? "买入" : "卖出";
    // Lock, unlock and the stock-side instructions travel with offset codes of their own.
    if (op == 38 || op == 39) {
        resp->m_strOffsetFlag = "X";
    } else if (op == 40) {
        resp->m_strOffsetFlag = "Y";
    } else if (op == 41) {
        resp->m_strOffsetFlag = "Z";
    } else {
        resp->m_strOffsetFlag = CStockOptionDataHelper::getOffsetFlag(order.m_nOffsetFlag);
    }
    resp->m_strCoveredFlag = order.m_nCoveredFlag == '1' ? "1" : "0";
    resp->m_strEntrustProp = CStockOptionDataHelper::getEntrustProp(order.m_nBrokerPriceType);
    resp->m_strPriceTypeName = priceTypeName(order.m_nBrokerPriceType, kStockTraderType);
    resp->m_strEntrustType = charText(CStockOptionDataHelper::getEntrustTypeByOperationType(op));

    // Where the platform counts no short occupied margin, an uncovered sell to open waits for the counter.
    const boost::shared_ptr<CAccountInfo> account = accountOf(order, *store);
    if (account && ConfigCollector::instance()->notCalcShortOccupedMarginPts(account->m_nPlatformId) &&
        order.m_nDirection == '1' && order.m_nOffsetFlag == '0' && order.m_nCoveredFlag == '0') {
        resp->m_strEntrustStatus = kWaitReportingStatus;
        resp->m_strEntrustStatusName = kWaitReportingStatusName;
    }
    return resp;
}

boost::shared_ptr<HGTQueryOrderResp> COrderDetailHelper::getHGTOrderRespByOrderInfo(
    const boost::shared_ptr<COrderInfo>& request, const boost::shared_ptr<CAccountData>& store)
{
    return connectResp<HGTQueryOrderResp>(request, store, kHGTTraderType);
}

boost::shared_ptr<SgtQueryOrderResp> COrderDetailHelper::getSgtOrderRespByOrderInfo(
    const boost::shared_ptr<COrderInfo>& request, const boost::shared_ptr<CAccountData>& store)
{
    const boost::shared_ptr<SgtQueryOrderResp> resp = connectResp<SgtQueryOrderResp>(request, store, kSgtTraderType);
    if (resp && isHKMarket(request->m_strExchangeID)) {
        boost::algorithm::replace_all(resp->m_strPriceTypeName, "港股通", "H股全流通");
    }
    return resp;
}

}  // namespace qnservice
