/*
 * Converts between the records of over-the-counter fund, deposit, bill and custody-transfer
 * business. Order parameters travel inside a command's m_params document: the pack functions write
 * them under the command's lock and the get functions unpack them, which the process and
 * centralized-trade tests rely on. The confirm helpers classify type codes and fill deal records
 * allocated by the caller, assigning the fields that suit the type and leaving the others as they
 * were. The remaining helpers compute simple interest, build a command from an order record and
 * render records as log text.
 */
#include "record/OtcParamHelper.h"

#include <cstdint>
#include <ctime>
#include <limits>

#include <boost/format.hpp>

#include "record/AccountKeys.h"
#include "record/BsonGlue.h"
#include "record/NumberHelper.h"
#include "records/AccountRecords.h"
#include "records/CommandRecords.h"
#include "records/OtcRecords.h"
#include "utils/DateTime.h"

namespace qnservice {

namespace {

const char* const kOtcParamField = "otcParam";
const char* const kTransferParamField = "tocparam";
const int kCentralizedTradeMode = 6;
const int kOtcTransferBusiness = 1082;
const int kSecondsPerDay = 86400;

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// The command's parameter document, taken under its lock so a concurrent pack is not read half-way.
bson::BSONObj commandParams(const COrderCommand& command)
{
    // The returned value is constructed before the lock is released on leaving the function, so
    // callers can unpack it without holding the lock.
    IData::Lock lock(command);
    return command.m_params;
}

void packParamRecord(COrderCommand& command, const char* field, const boost::shared_ptr<IData>& record)
{
    // The record is serialized before the lock is taken, which keeps the locked part to one
    // assignment. That assignment replaces the whole document: packing a transfer parameter after
    // an OTC parameter drops the OTC one.
    bson::BSONObjBuilder builder;
    appendDataObject(builder, field, record);
    const bson::BSONObj params = builder.obj();
    IData::Lock lock(command);
    command.m_params = params;
}

// A share count as a 64-bit volume: toward zero, stopping at the ends of the range (NaN gives 0).
int64_t shareToVolume(double share)
{
    // 1200.7 gives 1200 and 1e19 gives the largest int64_t. NaN fails the range test and both sign
    // tests, hence the final 0.
    int64_t volume = 0;
    if (detail::truncToInt64(share, volume)) {
        return volume;
    }
    if (share > 0) {
        return std::numeric_limits<int64_t>::max();
    }
    return share < 0 ? std::numeric_limits<int64_t>::min() : 0;
}

// What every translation takes from a confirm.
template <class Confirm>
void copyCommonFields(COTCDealDetail& deal, const Confirm& confirm, EOTCFundConfirmType type)
{
    deal.m_nCommandId = confirm.m_nCommandId;
    deal.m_accountInfo = confirm.m_accountInfo;
    deal.m_nConfirmType = type;
    deal.m_strTradeId = confirm.m_strTradeId;
    deal.m_strTradeDate = confirm.m_strTradeDate;
}

// A bill (drawn or bought under a contract): one amount serves as amount and share.
template <class Confirm>
void translateBill(COTCDealDetail& deal, const Confirm& confirm, EOTCFundConfirmType type)
{
    copyCommonFields(deal, confirm, type);
    deal.m_strBeginDate = confirm.m_strBeginDate;
    deal.m_strEndDate = confirm.m_strEndDate;
    deal.m_strRemark = confirm.m_strRemark;
    deal.m_dAmount = confirm.m_dAmount;
    deal.m_dShare = confirm.m_dAmount;
    deal.m_dRate = confirm.m_dRate;
    // The rate is a fraction and the percentage its hundredfold: 0.035 becomes 3.5.
    deal.m_dPercentage = confirm.m_dRate * 100;
    deal.m_nStatus = 0;
    deal.m_nBusinessType = -1;
    deal.m_nKind = 3;
}

// Status of a fund deal: done (1) when nothing is refunded, else pending (0).
int refundStatus(double refund)
{
    // The 1e-5 tolerance absorbs rounding residue: a refund of 0.000004 counts as done, 0.01 as
    // pending. A negative refund beyond the tolerance is pending too, and so is NaN.
    return absWithin(refund) ? 1 : 0;
}

}  // namespace

// ---- COtcParamHelper -----------------------------------------------------------------------------------------

boost::shared_ptr<COTCOrderParam> COtcParamHelper::getOtcParam(const boost::shared_ptr<COrderCommand>& command)
{
    // Stays null for a null command, and when newRecordFromBsonField sets nothing, so the result
    // has to be tested before use, as the two tests below do.
    boost::shared_ptr<COTCOrderParam> param;
    if (command) {
        newRecordFromBsonField<COTCOrderParam>(commandParams(*command), kOtcParamField, param);
    }
    return param;
}

void COtcParamHelper::packOtcParam(boost::shared_ptr<COrderCommand>& command,
                                   const boost::shared_ptr<COTCOrderParam>& param)
{
    if (command && param) {
        packParamRecord(*command, kOtcParamField, param);
    }
}

boost::shared_ptr<CTransferOfCustodyParam> COtcParamHelper::getTransferParam(
    const boost::shared_ptr<COrderCommand>& command)
{
    boost::shared_ptr<CTransferOfCustodyParam> param;
    if (command) {
        newRecordFromBsonField(commandParams(*command), param);
    }
    return param;
}

void COtcParamHelper::packTransferParam(boost::shared_ptr<COrderCommand>& command,
                                        const boost::shared_ptr<CTransferOfCustodyParam>& param)
{
    if (command && param) {
        packParamRecord(*command, kTransferParamField, param);
    }
}

// An OTC trader type settles the question alone, while a custody transfer counts only if its
// unpacked parameter carries business type 1082. The transfer parameter therefore has to be packed
// before this is asked; a transfer without one gives false.
bool COtcParamHelper::isOtcProcess(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command) {
        return false;
    }
    if (command->m_nTraderType == TRADER_TYPE_OTC) {
        return true;
    }
    if (command->m_nTraderType == TRADER_TYPE_TRANSFER_OF_CUSTODY) {
        const boost::shared_ptr<CTransferOfCustodyParam> param = getTransferParam(command);
        return param && param->m_nBusinessType == kOtcTransferBusiness;
    }
    return false;
}

// Answers true unless an exception is established: a null command, another trade mode, another
// trader type and a missing parameter all give true. False comes only from the two combinations
// tested at the end.
bool COtcParamHelper::isCentralizedTrade(const boost::shared_ptr<COrderCommand>& command)
{
    if (!command || command->m_nTradeMode != kCentralizedTradeMode || command->m_nTraderType != TRADER_TYPE_OTC) {
        return true;
    }
    const boost::shared_ptr<COTCOrderParam> param = getOtcParam(command);
    if (!param) {
        return true;
    }
    // Subscriptions, purchases and redemptions booked directly with the fund are not traded centrally.
    if (param->m_nOrderKind == 2 && param->m_nBusinessType == 200) {
        return false;
    }
    // Kind 0 also needs flag 0, which kind 2 above does not: type 201 gives false with flag 0 and
    // true with flag 1.
    if (param->m_nOrderKind == 0 && param->m_nFlag == 0 && inRange(param->m_nBusinessType, 200, 202)) {
        return false;
    }
    return true;
}

std::string COtcParamHelper::ccyName2Ccy(std::string& currencyName)
{
    static const struct {
        const char* name;
        const char* code;
    } kCurrencies[] = {
        {"CNY", "156"}, {"USD", "840"}, {"HKD", "344"}, {"CAD", "124"}, {"JPY", "392"},
        {"AUD", "036"}, {"CHF", "756"}, {"GBP", "826"}, {"SGD", "702"}, {"NZD", "554"},
        {"MOP", "446"}, {"KRW", "410"}, {"EUR", "978"},
    };
    // Names are matched exactly, capitals included, so "usd" is not found. An unknown or empty
    // name falls through to 156, the code of CNY, and the result alone cannot tell the two cases
    // apart.
    for (const auto& currency : kCurrencies) {
        if (currencyName == currency.name) {
            return currency.code;
        }
    }
    return "156";
}

// ---- COtcConfirmHelper ---------------------------------------------------------------------------------------

bool COtcConfirmHelper::isOTCFundType(EOTCFundConfirmType& type)
{
    return inRange(type, 0, 5);
}

// Types 20, 21, 22 and 26 fail here, while the values transType gives for them (24, 25, 23 and 27)
// pass, so translate first if those should count.
bool COtcConfirmHelper::isDepositType(EOTCFundConfirmType& type)
{
    return inRange(type, 23, 30) && type != 26;
}

bool COtcConfirmHelper::isDrawType(EOTCFundConfirmType& type)
{
    return inRange(type, 31, 36);
}

bool COtcConfirmHelper::isOTCFundByOperationType(EOperationType& operation)
{
    return inRange(operation, 200, 204);
}

// Leaves out 207 and 208; transDepositOpType turns them into 205 and 206, which pass.
bool COtcConfirmHelper::isDepositByOperationType(EOperationType& operation)
{
    return operation == 205 || operation == 206 || operation == 209;
}

bool COtcConfirmHelper::isDepositAskByOperationType(EOperationType& operation)
{
    return operation == 207 || operation == 208;
}

bool COtcConfirmHelper::isDrawDepositByOperationType(EOperationType& operation)
{
    return operation == 210;
}

bool COtcConfirmHelper::isOTCSpotGoodsByOperationType(EOperationType& operation)
{
    return operation == 1159 || operation == 1160;
}

// The mapping is spelled out because it does not keep the order: 22 goes to 23 but 20 to 24. No
// result is itself a case label, so translating twice changes nothing more. The argument is left
// unmodified.
EOTCFundConfirmType COtcConfirmHelper::transType(EOTCFundConfirmType& type)
{
    switch (static_cast<int>(type)) {
    case 20: return static_cast<EOTCFundConfirmType>(24);
    case 21: return static_cast<EOTCFundConfirmType>(25);
    case 22: return static_cast<EOTCFundConfirmType>(23);
    case 26: return static_cast<EOTCFundConfirmType>(27);
    default: return type;
    }
}

EOperationType COtcConfirmHelper::transDepositOpType(EOperationType operation)
{
    switch (static_cast<int>(operation)) {
    case 207: return static_cast<EOperationType>(205);
    case 208: return static_cast<EOperationType>(206);
    default: return operation;
    }
}

// Returns the display name and writes the code through the reference, overwriting what it held in
// every branch. Code "01" is shared by custody accounts, current deposits and unlisted platforms,
// so it cannot be turned back into a platform; an empty name is the sign of an unlisted one.
std::string COtcConfirmHelper::getDepositeType(EKPPlatForm platform, std::string& code)
{
    switch (platform) {
    case PLATFORM_DEPOSIT_CUSTODY:
        code = "01";
        return "托管账号";
    case PLATFORM_DEPOSIT_AGREEMENT:
        code = "91";
        return "协议存款";
    case PLATFORM_DEPOSIT_CURRENT:
        code = "01";
        return "活期存款";
    case PLATFORM_DEPOSIT_FIXED:
        code = "92";
        return "定期存款";
    case PLATFORM_DEPOSIT_CALL:
        code = "93";
        return "通知存款";
    default:
        code = "01";
        return std::string();
    }
}

void COtcConfirmHelper::translateOtcDeal(boost::shared_ptr<COTCDealDetail>& deal,
                                         const boost::shared_ptr<COTCFundEstablishConfirm>& confirm,
                                         EOTCFundConfirmType type)
{
    if (!deal || !confirm) {
        return;
    }
    COTCDealDetail& d = *deal;
    const COTCFundEstablishConfirm& c = *confirm;
    // Done before the switch, so a type without a case below still gets its identity, instrument,
    // dates and remark. Its status and money fields keep their earlier values, so pass a fresh
    // record if old figures must not show through.
    copyCommonFields(d, c, type);
    d.m_strExchangeID = c.m_strExchangeID;
    d.m_strInstrumentID = c.m_strInstrumentID;
    d.m_strInstrumentName = c.m_strInstrumentName;
    d.m_strConfirmDate = c.m_strConfirmDate;
    d.m_strRemark = c.m_strRemark;
    switch (static_cast<int>(type)) {
    case 0:
        d.m_dFee = c.m_dFee;
        d.m_dRefund = c.m_dRefund;
        d.m_nStatus = refundStatus(c.m_dRefund);
        break;
    // The braces give pending a scope of its own; without them the later case labels would jump
    // over its initialization, which C++ rejects.
    case 1: {
        d.m_dFee = c.m_dFee;
        d.m_dRefund = c.m_dRefund;
        d.m_dAmount = c.m_dAmount;
        d.m_dShare = c.m_dShare;
        d.m_nBusinessType = c.m_nBusinessType;
        d.m_dSecondAmount = c.m_dSecondAmount;
        d.m_nSecondAmountKind = c.m_nSecondAmountKind;
        // A second amount of kind 1 is money still to come back, like the refund.
        const double pending = c.m_dRefund + (c.m_nSecondAmountKind == 1 ? c.m_dSecondAmount : 0.0);
        // With refund 0 and a second amount of 50, pending is 50 and the status 0 when the kind is
        // 1; with another kind pending is 0 and the status 1.
        d.m_nStatus = refundStatus(pending);
        break;
    }
    case 2:
        d.m_dFee = c.m_dFee;
        d.m_dRefund = c.m_dRefund;
        d.m_dAmount = c.m_dAmount;
        d.m_dShare = c.m_dShare;
        d.m_nBusinessType = c.m_nBusinessType;
        d.m_nStatus = refundStatus(c.m_dRefund);
        break;
    case 3:
        d.m_dFee = c.m_dFee;
        d.m_dRefund = c.m_dRefund;
        d.m_dAmount = c.m_dAmount;
        d.m_dShare = c.m_dShare;
        d.m_nStatus = 0;
        break;
    case 5:
        d.m_nBusinessType = c.m_nBusinessType;
        d.m_nStatus = 1;
        break;
    case 52:
    case 53:
        d.m_dAmount = c.m_dAmount;
        d.m_dShare = c.m_dShare;
        d.m_dFee = c.m_dFee;
        d.m_nStatus = 3;
        break;
    default:
        break;
    }
}

void COtcConfirmHelper::translateOtcDeal(boost::shared_ptr<COTCDealDetail>& deal,
                                         const boost::shared_ptr<COTCDrawBillConfirm>& confirm,
                                         EOTCFundConfirmType type)
{
    if (!deal || !confirm) {
        return;
    }
    translateBill(*deal, *confirm, type);
}

void COtcConfirmHelper::translateOtcConvertDeal(boost::shared_ptr<COTCDealDetail>& outLeg,
                                                boost::shared_ptr<COTCDealDetail>& inLeg,
                                                const boost::shared_ptr<COTCConvertConfirm>& confirm)
{
    // The pointers are checked before the first write, so the legs are filled together or not at
    // all. They have to name two different records, or the in leg would overwrite the out leg.
    if (!outLeg || !inLeg || !confirm) {
        return;
    }
    const COTCConvertConfirm& c = *confirm;

    COTCDealDetail& out = *outLeg;
    copyCommonFields(out, c, OTC_CONFIRM_OUT_LEG);
    out.m_strConfirmDate = c.m_strConfirmDate;
    out.m_strExchangeID = c.m_strExchangeID;
    out.m_strInstrumentID = c.m_strInstrumentID;
    out.m_dShare = c.m_dOutShare;
    // The amount is derived from the share count: 1000 shares at a unit value of 1.25 make 1250.
    out.m_dAmount = c.m_dOutShare * c.m_dOutUnitValue;
    out.m_nBusinessType = c.m_nOutBusinessType;
    out.m_nStatus = 1;
    out.m_dFee = 0.0;

    COTCDealDetail& in = *inLeg;
    copyCommonFields(in, c, OTC_CONFIRM_IN_LEG);
    in.m_strConfirmDate = c.m_strConfirmDate;
    in.m_strExchangeID = c.m_strExchangeID;
    in.m_strInstrumentID = c.m_strTargetInstrumentID;
    in.m_dShare = c.m_dInShare;
    in.m_dAmount = c.m_dInShare * c.m_dInUnitValue;
    in.m_nBusinessType = c.m_nInBusinessType;
    in.m_nStatus = 1;
    in.m_dFee = 0.0;
}

void COtcConfirmHelper::translateTransferDeal(boost::shared_ptr<COTCDealDetail>& outLeg,
                                              boost::shared_ptr<COTCDealDetail>& inLeg,
                                              const boost::shared_ptr<CTransferOfCustodyDealDetail>& transfer)
{
    if (!outLeg || !inLeg || !transfer) {
        return;
    }
    const CTransferOfCustodyDealDetail& t = *transfer;

    COTCDealDetail& out = *outLeg;
    // The transfer record goes through the same template as the confirms. Both legs get its
    // command, account and trade id, and are told apart by their confirm type.
    copyCommonFields(out, t, OTC_CONFIRM_OUT_LEG);
    out.m_strExchangeID = t.m_strOutExchangeID;
    out.m_strInstrumentID = t.m_strOutInstrumentID;
    // One volume serves both legs while the prices may differ: 500 moved out at 2 and in at 2.1
    // give amounts of 1000 and 1050.
    out.m_dShare = t.m_dVolume;
    out.m_dAmount = t.m_dVolume * t.m_dOutPrice;
    // The fee is assigned on the out leg alone; the in leg keeps the fee it came with.
    out.m_dFee = t.m_dFee;
    out.m_nStatus = 0;

    COTCDealDetail& in = *inLeg;
    copyCommonFields(in, t, OTC_CONFIRM_IN_LEG);
    in.m_strExchangeID = t.m_strInExchangeID;
    in.m_strInstrumentID = t.m_strInInstrumentID;
    in.m_dShare = t.m_dVolume;
    in.m_dAmount = t.m_dVolume * t.m_dInPrice;
    in.m_nStatus = 0;
}

// Fills two records from one contract confirm: the deal through translateBill, and the position
// with the terms of the contract. If one of the pointers is null, neither record is touched.
void COtcConfirmHelper::translateOtcStruct(boost::shared_ptr<COTCDealDetail>& deal,
                                           boost::shared_ptr<COTCBillPositionDetail>& position,
                                           const boost::shared_ptr<COTCDealContractConfirm>& confirm,
                                           EOTCFundConfirmType type)
{
    if (!deal || !position || !confirm) {
        return;
    }
    const COTCDealContractConfirm& c = *confirm;
    translateBill(*deal, c, type);

    COTCBillPositionDetail& p = *position;
    p.m_accountInfo = c.m_accountInfo;
    p.m_nCommandId = c.m_nCommandId;
    p.m_nConfirmType = type;
    p.m_strTradeId = c.m_strTradeId;
    p.m_dAmount = c.m_dAmount;
    p.m_dRate = c.m_dRate;
    p.m_dIncome = 0.0;
    p.m_strBeginDate = c.m_strBeginDate;
    p.m_strEndDate = c.m_strEndDate;
    if (c.m_nFlag == 0) {
        p.m_strContractText = c.m_strContractText;
    }
    // The stamp is the moment of translation, read from the host's clock, not a date of the
    // confirm.
    p.m_strUpdateTime =
        utils::getFullTextTimeByTime(static_cast<long long>(std::time(nullptr)), 1, "%04d年%02d月%02d日 %02d:%02d:%02d");
}

// ---- COtcOrderInfoHelper -------------------------------------------------------------------------------------

bool COtcOrderInfoHelper::isEnd(EOTCOrderStatus status)
{
    // Both ends count as ended. These are order statuses, numbered apart from the deal statuses
    // written by the translations above.
    return inRange(status, 3, 6);
}

// Simple interest on a fixed 365-day year, leap years included: 100000 at 0.0365 over 10 days
// gives 100. The rate is a yearly fraction, not a percentage. Empty, unreadable, equal or reversed
// dates give 0 rather than a negative amount.
double COtcOrderInfoHelper::calcInterest(double principal, double rate, const std::string& beginDate,
                                         const std::string& endDate)
{
    if (beginDate.empty() || endDate.empty()) {
        return 0.0;
    }
    const long long begin = utils::dateToSeconds(beginDate);
    const long long end = utils::dateToSeconds(endDate);
    // 0 is what an unreadable date gives (no date of the calendar falls on that second).
    if (begin == 0 || end == 0 || begin >= end) {
        return 0.0;
    }
    const long long days = (end - begin) / kSecondsPerDay;
    return principal * rate * static_cast<double>(days) / 365;
}

// Lets an order record go through code that takes a command. The order's data is stored twice: as
// a leg in m_vecOrderParams and as a COTCOrderParam in m_params, the place getOtcParam reads.
boost::shared_ptr<COrderCommand> COtcOrderInfoHelper::createFakeCmd(const boost::shared_ptr<COtcOrderInfo>& order)
{
    if (!order) {
        return boost::shared_ptr<COrderCommand>();
    }
    const COtcOrderInfo& o = *order;
    boost::shared_ptr<COrderCommand> command(new COrderCommand());
    command->m_nTraderType = TRADER_TYPE_OTC;
    command->m_nCommandId = o.m_nCommandId;
    command->m_nGroupId = o.m_nGroupId;

    CCodeOrderParam leg;
    leg.m_accountInfo = o.m_accountInfo;
    leg.m_instrument.m_strExchangeID = o.m_strExchangeID;
    leg.m_instrument.m_strInstrumentID = o.m_strInstrumentID;
    leg.m_instrument.m_strInstrumentName = o.m_strInstrumentName;
    // The leg holds whole shares: 1500.75 becomes 1500, while the parameter packed below keeps the
    // fraction in m_dNum.
    leg.m_nVolume = shareToVolume(o.m_dNum);
    leg.m_dAmount = o.m_dOccurBalance;
    leg.m_nOtcFlag = '1';
    leg.m_dPrice = o.m_dPrice;
    leg.m_strOtcDate = o.m_strOrderDate;
    leg.m_strOtcText = o.m_strRemark;
    command->m_vecOrderParams.push_back(leg);

    boost::shared_ptr<COTCOrderParam> param(new COTCOrderParam());
    param->m_accountInfo = o.m_accountInfo;
    param->m_strExchangeID = o.m_strExchangeID;
    param->m_strInstrumentID = o.m_strInstrumentID;
    param->m_dNum = o.m_dNum;
    param->m_dOccurBalance = o.m_dOccurBalance;
    param->m_strDate = o.m_strOrderDate;
    // Comes last because packing serializes the parameter as it stands; a field set on param
    // afterwards would not reach the command.
    COtcParamHelper::packOtcParam(command, param);
    return command;
}

std::string COtcOrderInfoHelper::getLogString(const boost::shared_ptr<COtcOrderInfo>& order)
{
    if (!order) {
        return std::string();
    }
    const COtcOrderInfo& o = *order;
    // By default boost::format throws when the number of arguments differs from the placeholders,
    // so a new field needs both.
    return (boost::format("[cmd|%1%] account %2% status %3% m_dNum %4% m_dOccurBalance %5% bnstype %6% type %7%") %
            o.m_nCommandId % accountDisplayID(o.m_accountInfo) % o.m_nStatus % o.m_dNum % o.m_dOccurBalance %
            o.m_nBusinessType % o.m_nConfirmType)
        .str();
}

// ---- Log texts -----------------------------------------------------------------------------------------------

std::string COtcAccountDetailHelper::getLogString(const boost::shared_ptr<CAccountDetail>& detail)
{
    if (!detail) {
        return std::string();
    }
    const CAccountDetail& d = *detail;
    // Arguments are matched to labels by position alone, so swapping two of them would mislabel
    // the figures without an error.
    return (boost::format("account %1% m_dBalance %2%, m_dAvailable: %3%, m_dAssureAsset: %4%, m_dEntrustAsset: %5%, "
                          "instrumentV: %6%, fund %7%, frozen: %8%, buywait: %9%, profit: %10%, interestRate: %11%") %
            accountDisplayID(d.m_accountInfo) % d.m_dBalance % d.m_dAvailable % d.m_dAssureAsset % d.m_dEntrustAsset %
            d.m_dInstrumentValue % d.m_dFund % d.m_dFrozenCash % d.m_dBuyWaitMoney % d.m_dPositionProfit %
            d.m_dInterestRate)
        .str();
}

std::string COtcPositionHelper::getLogString(const boost::shared_ptr<COTCPositionDetail>& position)
{
    if (!position) {
        return std::string();
    }
    const COTCPositionDetail& p = *position;
    return (boost::format("account %1% %2%%3% share: %4%, CanUse: %5%, MarketValue: %6%, Cost: %7%, profit: %8%") %
            accountDisplayID(p.m_accountInfo) % p.m_strExchangeID % p.m_strInstrumentID % p.m_dShare %
            p.m_dCanUseShare % p.m_dMarketValue % p.m_dCost % p.m_dProfit)
        .str();
}

std::string COtcDealHelper::getLogString(const boost::shared_ptr<COTCDealDetail>& deal)
{
    // A deal without an account also gives an empty text, unlike the order, account and position
    // texts above, which test only their record pointer.
    if (!deal || !deal->m_accountInfo) {
        return std::string();
    }
    const COTCDealDetail& d = *deal;
    return (boost::format("[cmd|%1%] account %2% tradeId %3% %4%%5% status %6% amt %7% share %8% refund %9% "
                          "bnstype %10% type %11% fee %12%") %
            d.m_nCommandId % accountDisplayID(d.m_accountInfo) % d.m_strTradeId % d.m_strExchangeID %
            d.m_strInstrumentID % d.m_nStatus % d.m_dAmount % d.m_dShare % d.m_dRefund % d.m_nBusinessType %
            d.m_nConfirmType % d.m_dFee)
        .str();
}

}  // namespace qnservice
