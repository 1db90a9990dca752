// Derived commands of business kinds: inter-bank hedges, OTC orders and transfers, bond transfers of custody,
// rate transfers, bond tenders, offline IPO subscriptions and stock-option combinations.
#include "helper/DataHelper.h"

#include <cfloat>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "calc/COrderCommandHelper.h"
#include "command/FakeCommandLegs.h"
#include "helper/BsonFieldHelpers.h"
#include "record/NumberHelper.h"
#include "record/OtcParamHelper.h"
#include "records/CommandParamRecords.h"
#include "records/CommandRecords.h"
#include "records/ExtraParamRecords.h"
#include "records/OptionCombRecords.h"
#include "records/OtcRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/ICalculator.h"
#include "utils/Encoding.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

using namespace fakecmd;

const char* const kInterBankMarket = "BANK";
// Inter-bank volumes and amounts of the 1054 to 1057 businesses are in units of 10000.
constexpr double kInterBankUnit = 10000.0;
// The settlement character and setting of inter-bank legs.
constexpr int kInterBankSettleType = '0';
constexpr int kInterBankComponentSettleSetting = 10;

constexpr int kOtcMonetaryFundStockType = 5504;
constexpr int kUnsetBrokerType = 2147483647;
constexpr int kUnsetCount = 2147483647;

constexpr int kBondTransferBusiness = 1081;
constexpr int kOtcTransferBusiness = 1082;
constexpr int kBondTenderOperation = 1097;
constexpr int kStockOptionCombExercise = 1089;
constexpr int kStockOptionCombBuild = 1090;
constexpr int kStockOptionCombRelease = 1091;

bool isOneLegInterBank(int business)
{
    switch (business) {
    case 1015:
    case 1016:
    case 1058:
    case 1083:
    case 1084:
    case 1118:
    case 1119:
    case 1120:
    case 1123: return true;
    default: return false;
    }
}

bool isUnitInterBank(int business)
{
    return business >= 1054 && business <= 1057;
}

bool isComponentInterBank(int business)
{
    return (business >= 1017 && business <= 1020) || isUnitInterBank(business);
}

// The inter-bank leg both kinds of business start with.
CCodeOrderParam interBankLeg(const CIBankCodeOrderParam& param)
{
    CCodeOrderParam leg;
    leg.m_accountInfo = param.m_accountInfo;
    leg.m_nParamKey = kLegKeyDefault;
    leg.m_nOperationType = param.m_nOperationType;
    leg.m_nOrderType = 0;
    leg.m_instrument.m_strExchangeID = kInterBankMarket;
    leg.m_nPriceType = kSpecifiedPriceType;
    leg.m_nSettleType = kInterBankSettleType;
    return leg;
}

// The leg's parameter document from the first detail record; a detail without JSON form (a NaN or infinite
// value) leaves the document empty.
void carryFirstDetail(const CIBankCodeOrderParam& param, int commandId, CCodeOrderParam& leg)
{
    if (param.m_vecDetails.empty()) {
        return;
    }
    try {
        leg.m_extraParams = utils::utf8StringToBsonEx(recordToJsonText(param.m_vecDetails.front()));
    } catch (const std::exception& e) {
        QN_LOG_BF(QN_LOG_WARN, "make fake ibank param error : [cmd|%1%] detail not carried: %2%", commandId,
                  e.what());
    }
}

void appendOneLegInterBank(const COrderCommand& command, const CIBankCodeOrderParam& param,
                           std::vector<CCodeOrderParam>& legs)
{
    if (legs.capacity() == 0) {
        legs.reserve(1);
    }
    CCodeOrderParam leg = interBankLeg(param);
    leg.m_instrument.m_strInstrumentID = param.m_strInstrumentID;
    leg.m_instrument.m_strInstrumentName = param.m_strInstrumentName;
    leg.m_dPrice = param.m_dPrice;
    leg.m_nVolume = truncToInt64OrZero(param.m_dVolume);
    leg.m_nBizVolume = truncToInt64OrZero(command.m_dAmount);
    leg.m_dSuperPrice = param.m_dSuperPrice;
    leg.m_strSettleText1 = param.m_strSettleText;
    leg.m_dSecondPrice = param.m_dSecondPrice;
    carryFirstDetail(param, command.m_nCommandId, leg);
    legs.push_back(leg);
}

void appendComponentInterBank(const COrderCommand& command, const CIBankCodeOrderParam& param,
                              std::vector<CCodeOrderParam>& legs)
{
    legs.reserve(legs.size() + param.m_vecComponents.size() + 1);
    const bool inUnits = isUnitInterBank(param.m_nOperationType);
    CCodeOrderParam leg = interBankLeg(param);
    leg.m_instrument.m_strInstrumentID = param.m_strInstrumentID;
    leg.m_instrument.m_strInstrumentName = param.m_strInstrumentName;
    if (inUnits) {
        leg.m_dPrice = 1.0;
        leg.m_nVolume = truncToInt64OrZero(param.m_dVolume * kInterBankUnit);
        leg.m_nBizVolume = truncToInt64OrZero(command.m_dAmount * kInterBankUnit);
        // An unset super price stays unset.
        leg.m_dSuperPrice =
            param.m_dSuperPrice == DBL_MAX ? param.m_dSuperPrice : param.m_dSuperPrice * kInterBankUnit;
    } else {
        leg.m_dPrice = param.m_dSecondPrice;
        leg.m_nVolume = truncToInt64OrZero(param.m_dVolume);
        leg.m_nBizVolume = truncToInt64OrZero(command.m_dAmount);
        leg.m_dSuperPrice = param.m_dSuperPrice;
    }
    leg.m_strSettleText1 = param.m_strSettleText;
    legs.push_back(leg);

    for (const CIBankComponentParam& component : param.m_vecComponents) {
        CCodeOrderParam part = interBankLeg(param);
        part.m_instrument.m_strProductID = component.m_strProductID;
        part.m_instrument.m_strInstrumentID = component.m_strInstrumentID;
        part.m_instrument.m_strInstrumentName = component.m_strInstrumentName;
        part.m_dPrice = component.m_nCount == 0 ? 0.0 : component.m_dAmount / component.m_nCount;
        part.m_nVolume = component.m_nCount;
        part.m_nSettleSetting = kInterBankComponentSettleSetting;
        part.m_strSettleText1 = component.m_strText;
        legs.push_back(part);
    }
}

// An OTC leg with what every OTC business gives it.
CCodeOrderParam otcLeg(const COTCOrderParam& param, const std::string& code)
{
    CCodeOrderParam leg;
    leg.m_accountInfo = param.m_accountInfo;
    leg.m_nOperationType = param.m_nBusinessType;
    leg.m_instrument.m_strExchangeID = param.m_strExchangeID;
    leg.m_instrument.m_strInstrumentID = code;
    leg.m_strSettleText1 = param.m_strSettleText1;
    leg.m_strSettleText2 = param.m_strSettleText2;
    return leg;
}

// Funds (200 to 204) and spot goods (1159, 1160).
void appendOtcFundLegs(const COTCOrderParam& param, std::vector<CCodeOrderParam>& legs)
{
    const int business = param.m_nBusinessType;
    CCodeOrderParam leg = otcLeg(param, param.m_strInstrumentID);
    switch (business) {
    case 200:
    case 201:
        leg.m_nParamKey = kLegKeyFirst;
        if (isTypedStock(kOtcMonetaryFundStockType, param.m_strExchangeID, param.m_strInstrumentID,
                         std::string())) {
            leg.m_dPrice = 1.0;
            leg.m_dQuantity = param.m_dOccurBalance;
        } else {
            leg.m_dPrice = param.m_dNetValue;
            if (!isUnusableDivisor(param.m_dNetValue)) {
                leg.m_dQuantity = param.m_dOccurBalance / param.m_dNetValue;
            }
        }
        break;
    case 202:
    case 1159:
    case 1160:
        leg.m_nParamKey = kLegKeySecond;
        leg.m_dQuantity = param.m_dNum;
        leg.m_dPrice = param.m_dNetValue;
        break;
    case 203: {
        leg.m_nParamKey = kLegKeySecond;
        leg.m_dQuantity = param.m_dNum;
        leg.m_dPrice = param.m_dNetValue;
        // The fund converted into goes first.
        CCodeOrderParam target = otcLeg(param, param.m_strTargetInstrumentID);
        target.m_nParamKey = kLegKeyFirst;
        target.m_dPrice = param.m_dTargetNetValue;
        target.m_dQuantity = guardedRatio(param.m_dNetValue * param.m_dNum, param.m_dTargetNetValue);
        legs.push_back(target);
        break;
    }
    default: break;
    }
    legs.push_back(leg);
}

// Deposits and their draws (205 to 210).
void appendOtcDepositLeg(COTCOrderParam& param, std::vector<CCodeOrderParam>& legs)
{
    CCodeOrderParam leg;
    const bool firstUsable = param.m_accountInfo && param.m_accountInfo->m_nBrokerType != kUnsetBrokerType;
    leg.m_accountInfo = firstUsable ? param.m_accountInfo : param.m_secondAccountInfo;
    leg.m_nOperationType = param.m_nBusinessType;
    leg.m_nParamKey = kLegKeyDefault;
    leg.m_nVolume = truncToInt64OrZero(param.m_dOccurBalance);
    leg.m_strSettleText1 = param.m_strSettleText1;
    leg.m_strSettleText2 = param.m_strSettleText2;
    leg.m_nSettleSetting = param.m_nSettleValue;
    if (param.m_strComputedSettleText.empty()) {
        const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
        if (calculator) {
            const std::string& source = !param.m_strDate.empty() ? param.m_strDate : param.m_strSecondDate;
            param.m_strComputedSettleText =
                calculator->calcOtcSettleText(source, param.m_nSourceValue1, param.m_nSourceValue2);
        }
    }
    leg.m_strOtcDate = param.m_strComputedSettleText;
    leg.m_strOtcText = param.m_strExtraText;
    leg.m_nOtcValue = param.m_nExtraValue;
    legs.push_back(leg);
}

void appendOtcOrderLegs(const boost::shared_ptr<COrderCommand>& copy)
{
    const boost::shared_ptr<COTCOrderParam> param = COtcParamHelper::getOtcParam(copy);
    if (!param) {
        return;
    }
    const int business = param->m_nBusinessType;
    if ((business >= 200 && business <= 204) || business == 1159 || business == 1160) {
        appendOtcFundLegs(*param, copy->m_vecOrderParams);
    } else if (business >= 205 && business <= 210) {
        appendOtcDepositLeg(*param, copy->m_vecOrderParams);
    }
}

// One side of a transfer of custody.
CCodeOrderParam transferLeg(const boost::shared_ptr<CAccountInfo>& account, int business, int paramKey,
                            const std::string& exchange, const std::string& code)
{
    CCodeOrderParam leg;
    leg.m_accountInfo = account;
    leg.m_nOperationType = business;
    leg.m_nParamKey = paramKey;
    leg.m_instrument.m_strExchangeID = exchange;
    leg.m_instrument.m_strInstrumentID = code;
    return leg;
}

void appendOtcTransferLegs(const CTransferOfCustodyParam& t, std::vector<CCodeOrderParam>& legs)
{
    CCodeOrderParam out = transferLeg(t.m_outAccountInfo, kOtcTransferBusiness, kLegKeySecond,
                                      t.m_strOutExchangeID, t.m_strOutInstrumentID);
    out.m_dQuantity = t.m_dVolume;
    out.m_dPrice = t.m_dPrice;
    legs.push_back(out);
    CCodeOrderParam in = transferLeg(t.m_inAccountInfo, kOtcTransferBusiness, kLegKeyDefault, t.m_strInExchangeID,
                                     t.m_strInInstrumentID);
    in.m_dPrice = t.m_dTargetPrice;
    in.m_dQuantity = guardedRatio(t.m_dPrice * t.m_dVolume, t.m_dTargetPrice);
    legs.push_back(in);
}

// Exchange of a bond by the market number of the bond table.
std::string bondExchangeOfMarket(int market)
{
    switch (market) {
    case 0: return "WSS";
    case 1:
    case 4: return "SH";
    case 2:
    case 6: return "SZ";
    case 3: return kInterBankMarket;
    default: return std::string();
    }
}

std::string tenderMarketText(int tenderMarket)
{
    switch (tenderMarket) {
    case 0: return "WSS";
    case 1: return "SH";
    case 2: return "SZ";
    case 3: return kInterBankMarket;
    default: return std::string();
    }
}

// Exchange of a subscription code by the market number of the subscription table.
std::string subscribeExchangeOfMarket(int market)
{
    switch (market) {
    case 0: return "SH";
    case 1: return "SZ";
    default: return std::string();
    }
}

// The record copy of a command that carries its business record, with that record read from the copy when the
// copy is of the business's trader type; an empty copy when the command or its record is missing.
template <class R>
boost::shared_ptr<COrderCommand> businessCopy(const boost::shared_ptr<COrderCommand>& command, int traderType,
                                              boost::shared_ptr<R> (*reader)(const boost::shared_ptr<COrderCommand>&),
                                              boost::shared_ptr<R>& record)
{
    if (!command || !reader(command)) {
        return boost::shared_ptr<COrderCommand>();
    }
    const boost::shared_ptr<COrderCommand> result = recordCopy(*command);
    if (result && result->m_nTraderType == traderType) {
        record = reader(result);
    }
    return result;
}

}  // namespace

boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForIBankHedge(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return command;
    }
    const boost::shared_ptr<CIBankCodeOrderParam> param =
        boost::dynamic_pointer_cast<CIBankCodeOrderParam>(command->m_ibankParam);
    if (!param) {
        return command;
    }
    const boost::shared_ptr<COrderCommand> result = constructedCopy(*command);
    const int business = param->m_nOperationType;
    if (isOneLegInterBank(business)) {
        appendOneLegInterBank(*command, *param, result->m_vecOrderParams);
    } else if (isComponentInterBank(business)) {
        appendComponentInterBank(*command, *param, result->m_vecOrderParams);
    }
    return result;
}

boost::shared_ptr<COrderCommand> DataHelper::createFakeOTCHedge(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return boost::shared_ptr<COrderCommand>();
    }
    const boost::shared_ptr<COrderCommand> result = recordCopy(*command);
    if (!result) {
        return result;
    }
    if (result->m_nTraderType == TRADER_TYPE_OTC) {
        appendOtcOrderLegs(result);
    } else if (result->m_nTraderType == TRADER_TYPE_TRANSFER_OF_CUSTODY) {
        const boost::shared_ptr<CTransferOfCustodyParam> t = COtcParamHelper::getTransferParam(result);
        if (t && t->m_nBusinessType == kOtcTransferBusiness) {
            appendOtcTransferLegs(*t, result->m_vecOrderParams);
        }
    }
    return result;
}

boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForBondToc(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return boost::shared_ptr<COrderCommand>();
    }
    const boost::shared_ptr<COrderCommand> result = recordCopy(*command);
    if (!result || !COtcParamHelper::getTransferParam(command)) {
        return result;
    }
    const boost::shared_ptr<CTransferOfCustodyParam> t = COtcParamHelper::getTransferParam(result);
    if (!t || t->m_nBusinessType != kBondTransferBusiness) {
        return result;
    }
    const bool noCount = t->m_nCount == 0 || t->m_nCount == kUnsetCount || t->m_dAmount == DBL_MAX;
    const double price = noCount ? 0.0 : t->m_dAmount / t->m_nCount;
    CCodeOrderParam out = transferLeg(t->m_outAccountInfo, kBondTransferBusiness, kLegKeySecond,
                                      t->m_strOutExchangeID, t->m_strOutInstrumentID);
    CCodeOrderParam in = transferLeg(t->m_inAccountInfo, kBondTransferBusiness, kLegKeyFirst, t->m_strInExchangeID,
                                     t->m_strInInstrumentID);
    for (CCodeOrderParam* leg : {&out, &in}) {
        leg->m_dQuantity = t->m_nCount;
        leg->m_dPrice = price;
        result->m_vecOrderParams.push_back(*leg);
    }
    return result;
}

bool DataHelper::isRateTransferCmd(const boost::shared_ptr<COrderCommand>& command)
{
    return command && command->m_nTraderType == TRADER_TYPE_RATE_TRANSFER &&
           COrderCommandHelper::getRTFParam(command);
}

boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForRateTransfer(
    const boost::shared_ptr<COrderCommand>& command)
{
    boost::shared_ptr<CRateTransferParam> param;
    const boost::shared_ptr<COrderCommand> result =
        businessCopy(command, TRADER_TYPE_RATE_TRANSFER, &COrderCommandHelper::getRTFParam, param);
    if (param) {
        CCodeOrderParam leg;
        leg.m_accountInfo = param->m_accountInfo;
        leg.m_nOperationType = param->m_nOperationType;
        result->m_vecOrderParams.push_back(leg);
    }
    return result;
}

boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForBondTender(const boost::shared_ptr<COrderCommand>& command)
{
    boost::shared_ptr<CBondTendersParam> t;
    const boost::shared_ptr<COrderCommand> result =
        businessCopy(command, TRADER_TYPE_BOND_TENDER, &COrderCommandHelper::getBtdParam, t);
    if (!t) {
        return result;
    }
    CCodeOrderParam leg;
    leg.m_accountInfo = t->m_accountInfo;
    leg.m_strTenderMarket = tenderMarketText(t->m_nTenderMarket);
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    const boost::shared_ptr<CCodeMarketInfo> bond =
        center ? center->getBondMarketInfo(t->m_strInstrumentID) : boost::shared_ptr<CCodeMarketInfo>();
    if (bond) {
        leg.m_instrument.m_strExchangeID = bondExchangeOfMarket(bond->m_nMarket);
    }
    leg.m_instrument.m_strInstrumentID = t->m_strInstrumentID;
    leg.m_instrument.m_strInstrumentName = t->m_strInstrumentName;
    leg.m_nOperationType = kBondTenderOperation;
    leg.m_dPrice = t->m_dPrice;
    leg.m_nVolume = t->m_nVolume;
    leg.m_nParamKey = kLegKeyDefault;
    result->m_vecOrderParams.push_back(leg);
    return result;
}

boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForOffIpo(const boost::shared_ptr<COrderCommand>& command)
{
    boost::shared_ptr<COfflineIPOParam> o;
    const boost::shared_ptr<COrderCommand> result =
        businessCopy(command, TRADER_TYPE_OFFLINE_IPO, &COrderCommandHelper::getOfflineIPOParam, o);
    if (!o) {
        return result;
    }
    CCodeOrderParam leg;
    leg.m_accountInfo = o->m_accountInfo;
    leg.m_nOperationType = o->m_nOperationType;
    leg.m_instrument.m_strInstrumentID = o->m_strInstrumentID;
    leg.m_instrument.m_strInstrumentName = o->m_strInstrumentName;
    switch (o->m_nOperationType) {
    case 1114:
    case 1116:
        leg.m_dPrice = o->m_dFirstPrice;
        leg.m_nVolume = o->m_nFirstVolume;
        break;
    case 1115:
    case 1117:
        leg.m_dPrice = o->m_dSecondPrice;
        leg.m_nVolume = o->m_nSecondVolume;
        break;
    default:
        leg.m_dPrice = 0.0;
        leg.m_nVolume = 0;
        break;
    }
    leg.m_nPriceType = kSpecifiedPriceType;
    leg.m_nBizVolume = o->m_nBusinessValue;
    leg.m_nOrderType = 0;
    leg.m_nParamKey = kLegKeyDefault;
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    const boost::shared_ptr<CCodeMarketInfo> subscription =
        center ? center->getSubscribeMarketInfo(o->m_strInstrumentID) : boost::shared_ptr<CCodeMarketInfo>();
    if (subscription) {
        leg.m_instrument.m_strExchangeID = subscribeExchangeOfMarket(subscription->m_nMarket);
    }
    result->m_vecOrderParams.push_back(leg);
    return result;
}

boost::shared_ptr<COrderCommand> DataHelper::createFakeCmdForStockOption(
    const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return command;
    }
    std::vector<CCodeOrderParam> extras;
    for (CCodeOrderParam& leg : command->m_vecOrderParams) {
        const int operation = leg.m_nOperationType;
        if (operation == kStockOptionCombExercise) {
            const boost::shared_ptr<COptionCombExerciseParam> e = getCombExerciseParam(leg);
            if (!e) {
                continue;
            }
            leg.m_instrument.m_strExchangeID = e->m_strExchangeID;
            leg.m_instrument.m_strInstrumentID = e->m_strFirstCode;
            CCodeOrderParam extra = leg;
            extra.m_instrument.m_strInstrumentID = e->m_strSecondCode;
            extras.push_back(extra);
        } else if (operation == kStockOptionCombBuild || operation == kStockOptionCombRelease) {
            const boost::shared_ptr<COptionCombStrategyParam> s = getCombStrategyParam(leg);
            if (!s) {
                continue;
            }
            const bool build = operation == kStockOptionCombBuild;
            if (!s->m_strFirstCode.empty()) {
                leg.m_instrument.m_strExchangeID = s->m_strExchangeID;
                leg.m_instrument.m_strInstrumentID = s->m_strFirstCode;
                if (build) {
                    leg.m_nVolume = s->m_nFirstVolume;
                }
            }
            if (!s->m_strSecondCode.empty()) {
                CCodeOrderParam extra = leg;
                extra.m_instrument.m_strExchangeID = s->m_strExchangeID;
                extra.m_instrument.m_strInstrumentID = s->m_strSecondCode;
                if (build) {
                    extra.m_nVolume = s->m_nSecondVolume;
                }
                extras.push_back(extra);
            }
        }
    }
    if (extras.empty()) {
        return command;
    }
    const boost::shared_ptr<COrderCommand> result = constructedCopy(*command);
    result->m_vecOrderParams.insert(result->m_vecOrderParams.end(), extras.begin(), extras.end());
    return result;
}

}  // namespace qnservice
