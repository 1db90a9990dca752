// Translations of orders, deals, positions, account details and order commands between the record versions.

#include <climits>
#include <cstdint>
#include <exception>
#include <typeinfo>

#include "record/CDataTranslator.h"
#include "record/StkDataHelper.h"
#include "record/VersionConversions.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"
#include "utils/Singleton.h"
#include "utils/StockTypeCenter.h"

namespace qnservice {

namespace {

// The broker kind whose orders, deals and account details have credit variants (EKPBrokerType credit).
constexpr int kCreditBrokerKind = 3;

// Orders, deals and both position forms take their market from this one look-up in the
// process-wide StockTypeCenter, so a given exchange code gives the same market in each of them.
MarketEnum marketOfExchangeCode(const std::string& exchangeCode)
{
    return utils::CSingletonT<StockTypeCenter>::instance()->getMarketEnumFromString(exchangeCode);
}

// Toward zero, held to the int range (a count the broker sends as a double may be anything).
int truncateCount(double value)
{
    // Only NaN differs from itself. This test has to come first: NaN fails both range tests below
    // and would reach the cast, where its conversion to int is undefined.
    if (!(value == value)) {
        return 0;
    }
    // Converting a double outside the int range is undefined, so the limits are answered before
    // the cast: 3e9 gives 2147483647, while 99.9 passes through and becomes 99 and -2.7 becomes
    // -2.
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Total minus traded, held to the int range. 100 and 30 give 70; a traded volume above the total
// is not raised to zero, so 100 and 120 give -20.
int remainingVolume(int total, int traded)
{
    // Widening the total first makes the whole subtraction 64-bit. With a total of 2147483647 and
    // a traded volume of -1 an int subtraction would overflow; here the result 2147483648 is held
    // to INT_MAX below.
    const long long remain = static_cast<long long>(total) - traded;
    if (remain > INT_MAX) {
        return INT_MAX;
    }
    if (remain < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(remain);
}

// Version 1 writes both numbers as plain decimals, so a morning time has five digits.
void secondsToDateTimeTexts(long long seconds, std::string& date, std::string& time)
{
    int dateNumber = 0;
    int timeNumber = 0;
    utils::secondsToTime(seconds, dateNumber, timeNumber);
    // to_string adds no leading zeros, so a time number of 0 becomes "0" and not "000000". A
    // reader of these texts must not rely on a fixed width.
    date = std::to_string(dateNumber);
    time = std::to_string(timeNumber);
}

// The trade fields orders and deals share, from version 1 to version 2 and back.
template <class V1, class V2>
void copyTradeFieldsToV2(const CDataTranslator& translator, const V1& src, V2& dst)
{
    // The pointer form makes a new version-2 account for each record, so two orders of one account
    // end up with separate account objects. A record without an account stays without one.
    dst.m_accountInfo = translator.translate2V2(src.m_accountInfo);
    dst.m_eMarket = marketOfExchangeCode(src.m_strExchangeID);
    dst.m_strInstrumentID = src.m_strInstrumentID;
    dst.m_nEntrustType = src.m_nEntrustType;
    dst.m_nBrokerPriceType = src.m_nBrokerPriceType;
    dst.m_nOffsetFlag = src.m_nOffsetFlag;
    dst.m_nDirection = src.m_nDirection;
}

// The way back for the shared fields. It has to run before fillNamesAndTag, which reads the
// account, exchange code, instrument, offset flag, entrust type and price type from the target and
// not from the source.
template <class V2, class V1>
void copyTradeFieldsToV1(const CDataTranslator& translator, const V2& src, V1& dst)
{
    dst.m_accountInfo = translator.translate2V1(src.m_accountInfo);
    dst.m_strExchangeID = marketIdToExchangeCode(src.m_eMarket);
    dst.m_strInstrumentID = src.m_strInstrumentID;
    dst.m_nEntrustType = src.m_nEntrustType;
    dst.m_nBrokerPriceType = src.m_nBrokerPriceType;
    dst.m_nOffsetFlag = src.m_nOffsetFlag;
    dst.m_nDirection = src.m_nDirection;
}

// Hands the tag over together with the version-1 account and the reference text, because the
// version-2 tag holds a number that the adapter finds for that pair, not the text.
template <class V1, class V2>
void copyOrderTagToV2(const CDataTranslator& translator, const V1& src, V2& dst, bool withExTag)
{
    // A record without a tag gets an empty m_orderTag here, and then no reference number either;
    // its reference text survives only through the extended tag below.
    dst.m_orderTag = translator.translate2V2(src.m_orderTag, src.m_accountInfo, src.m_strOrderRef);
    // m_orderTagEx is written only on request. A target that already holds an extended tag keeps
    // it otherwise, and fillNamesAndTag would later take the reference text from it.
    if (withExTag) {
        dst.m_orderTagEx = translator.translate2ExV2(src.m_orderTag, src.m_strOrderRef);
    }
}

// What orders and deals of version 1 carry beyond the version-2 fields: the operation name, the instrument name
// and the order tag with its reference text.
template <class V2, class V1>
void fillNamesAndTag(const CDataTranslator& translator, const V2& src, V1& dst)
{
    IDataTranslatorAdapter* const adapter = translator.getAdapter();
    // All four arguments come from the target, as filled by copyTradeFieldsToV1, so the name
    // agrees with the version-1 fields that stand beside it.
    dst.m_strOperationName =
        CStkDataHelper::getExOptName(dst.m_nOffsetFlag, dst.m_nEntrustType, dst.m_accountInfo, dst.m_nBrokerPriceType);
    if (adapter != nullptr) {
        const boost::shared_ptr<CInstrumentDetail> instrument =
            adapter->findInstrument(dst.m_strExchangeID, dst.m_strInstrumentID);
        // An instrument the adapter does not find leaves the target's name as it was: empty in a
        // newly made record, the earlier name in a reused one.
        if (instrument) {
            dst.m_strInstrumentName = instrument->InstrumentName;
        }
    }
    // Without a plain tag the target's m_orderTag is not touched and the adapter is not asked for
    // a text.
    if (src.m_orderTag) {
        if (adapter != nullptr) {
            // The number has a meaning only together with the account, so the look-up passes the
            // version-1 account just copied into the target.
            dst.m_strOrderRef = adapter->getRefText(dst.m_accountInfo, src.m_orderTag->m_nOrderRef);
        }
        // The source tag is known to be present here, so the making form returns a new tag and the
        // dereference below has an object to fill.
        dst.m_orderTag = translator.translate2V1(src.m_orderTag);
        // The extended values are laid over the tag that was just made, so this step must follow
        // its creation. An extended tag that comes without a plain one makes no version-1 tag;
        // only its reference text is used, further down.
        if (src.m_orderTagEx) {
            translator.translate2V1(*src.m_orderTagEx, *dst.m_orderTag);
        }
    }
    // The extended tag carries the reference text itself, which wins over the adapter's answer.
    if (src.m_orderTagEx) {
        dst.m_strOrderRef = src.m_orderTagEx->m_strOrderRef;
    }
}

}  // namespace

// ---- Orders --------------------------------------------------------------------------------------------------

void CDataTranslator::translate2V2(const COrderDetail& src, COrderDetailV2& dst, int, bool withExTag) const
{
    // Fills only the fields of the plain order. The kind is not read here: the credit fields are
    // added by the pointer form below, so a CCreditOrderDetail handed directly to this form keeps
    // the credit values it has.
    copyTradeFieldsToV2(*this, src, dst);
    dst.m_dLimitPrice = src.m_dLimitPrice;
    dst.m_nVolumeTotal = src.m_nVolumeTotal;
    dst.m_nInsertTime = dateTimeTextToSeconds(src.m_strInsertDate, src.m_strInsertTime);
    dst.m_strOrderSysID = src.m_strOrderSysID;
    dst.m_nEntrustStatus = src.m_nEntrustStatus;
    dst.m_dTradedPrice = src.m_dTradedPrice;
    dst.m_nVolumeTraded = src.m_nVolumeTraded;
    // Version 1 holds the cancelled volume as a double, version 2 as an int: 200.0 becomes 200,
    // NaN becomes 0, and a value beyond the int range becomes its nearest limit.
    dst.m_nCancelVolume = truncateCount(src.m_dCancelVolume);
    dst.m_dTradeAmount = src.m_dTradeAmount;
    dst.m_dCommission = src.m_dCommission;
    dst.m_dOrderAmount = src.m_dOrderAmount;
    copyOrderTagToV2(*this, src, dst, withExTag);
}

// The caller's kind alone decides the class of the result; the source's account is not consulted.
// The pointer returned for kind 3 refers to a CCreditOrderDetail, which translate2V1 recognises
// again by a cast.
boost::shared_ptr<COrderDetailV2> CDataTranslator::translate2V2(const boost::shared_ptr<COrderDetail>& src,
                                                                int brokerKind, bool withExTag) const
{
    if (!src) {
        return boost::shared_ptr<COrderDetailV2>();
    }
    if (brokerKind == kCreditBrokerKind) {
        boost::shared_ptr<CCreditOrderDetail> credit(new CCreditOrderDetail());
        // The credit record is passed as its base class, so the common fields are filled by the
        // same code as for a plain order.
        translate2V2(*src, *credit, brokerKind, withExTag);
        credit->m_nCreditType = src->m_nCreditType;
        credit->m_strCreditText = src->m_strCreditText;
        return credit;
    }
    boost::shared_ptr<COrderDetailV2> dst(new COrderDetailV2());
    translate2V2(*src, *dst, brokerKind, withExTag);
    return dst;
}

// Unlike the filling form towards version 2, this one does read the kind, since a version-1 order
// holds its credit fields in the same class and no separate target is needed.
void CDataTranslator::translate2V1(const COrderDetailV2& src, COrderDetail& dst, int brokerKind) const
{
    copyTradeFieldsToV1(*this, src, dst);
    dst.m_dLimitPrice = src.m_dLimitPrice;
    dst.m_nVolumeTotal = src.m_nVolumeTotal;
    secondsToDateTimeTexts(src.m_nInsertTime, dst.m_strInsertDate, dst.m_strInsertTime);
    dst.m_strOrderSysID = src.m_strOrderSysID;
    dst.m_nEntrustStatus = src.m_nEntrustStatus;
    dst.m_dTradedPrice = src.m_dTradedPrice;
    dst.m_nVolumeTraded = src.m_nVolumeTraded;
    dst.m_dCancelVolume = src.m_nCancelVolume;
    dst.m_dTradeAmount = src.m_dTradeAmount;
    dst.m_dCommission = src.m_dCommission;
    dst.m_dOrderAmount = src.m_dOrderAmount;
    // Version 2 gives no remaining volume to copy, so it is worked out from the two volumes set
    // above and has to follow both. A total of 500 with 200 traded leaves 300, cancelled volume
    // not being subtracted.
    dst.m_nVolumeRemain = remainingVolume(dst.m_nVolumeTotal, dst.m_nVolumeTraded);
    fillNamesAndTag(*this, src, dst);
    if (brokerKind == kCreditBrokerKind) {
        // A plain version-2 order of a credit account has no credit fields to give.
        const CCreditOrderDetail* credit = dynamic_cast<const CCreditOrderDetail*>(&src);
        // The pointer cast answers null for a source of another class instead of throwing, and the
        // target's credit fields then keep their values.
        if (credit != nullptr) {
            dst.m_nCreditType = credit->m_nCreditType;
            dst.m_strCreditText = credit->m_strCreditText;
        }
    }
}

boost::shared_ptr<COrderDetail> CDataTranslator::translate2V1(const boost::shared_ptr<COrderDetailV2>& src,
                                                              int brokerKind) const
{
    if (!src) {
        return boost::shared_ptr<COrderDetail>();
    }
    // One class serves both kinds in version 1, so there is no choice of class here; the kind is
    // only passed on.
    boost::shared_ptr<COrderDetail> dst(new COrderDetail());
    translate2V1(*src, *dst, brokerKind);
    return dst;
}

// ---- Deals ---------------------------------------------------------------------------------------------------

void CDataTranslator::translate2V2(const CDealDetail& src, CDealDetailV2& dst, int, bool withExTag) const
{
    // As with orders, the kind is not read in this form and the credit text is left to the pointer
    // form.
    copyTradeFieldsToV2(*this, src, dst);
    dst.m_strDealID = src.m_strDealID;
    // The day text is the trading day, not a calendar date of the trade, and translate2V1 splits
    // the same moment back into the same two fields.
    dst.m_nTradeTime = dateTimeTextToSeconds(src.m_strTradingDay, src.m_strTradeTime);
    dst.m_strOrderSysID = src.m_strOrderSysID;
    dst.m_dPrice = src.m_dPrice;
    dst.m_nVolume = src.m_nVolume;
    dst.m_dTradeAmount = src.m_dTradeAmount;
    dst.m_dCommission = src.m_dCommission;
    copyOrderTagToV2(*this, src, dst, withExTag);
}

boost::shared_ptr<CDealDetailV2> CDataTranslator::translate2V2(const boost::shared_ptr<CDealDetail>& src,
                                                               int brokerKind, bool withExTag) const
{
    if (!src) {
        return boost::shared_ptr<CDealDetailV2>();
    }
    // The same choice as for orders, by the caller's kind alone; a deal has one credit field to
    // add, the text.
    if (brokerKind == kCreditBrokerKind) {
        boost::shared_ptr<CCreditDealDetail> credit(new CCreditDealDetail());
        translate2V2(*src, *credit, brokerKind, withExTag);
        credit->m_strCreditText = src->m_strCreditText;
        return credit;
    }
    boost::shared_ptr<CDealDetailV2> dst(new CDealDetailV2());
    translate2V2(*src, *dst, brokerKind, withExTag);
    return dst;
}

void CDataTranslator::translate2V1(const CDealDetailV2& src, CDealDetail& dst, int brokerKind) const
{
    copyTradeFieldsToV1(*this, src, dst);
    dst.m_strDealID = src.m_strDealID;
    secondsToDateTimeTexts(src.m_nTradeTime, dst.m_strTradingDay, dst.m_strTradeTime);
    dst.m_strOrderSysID = src.m_strOrderSysID;
    dst.m_dPrice = src.m_dPrice;
    dst.m_nVolume = src.m_nVolume;
    dst.m_dTradeAmount = src.m_dTradeAmount;
    dst.m_dCommission = src.m_dCommission;
    // Comes after copyTradeFieldsToV1 because it reads the target's fields, and may replace
    // m_strOrderRef with the text from the adapter or the extended tag.
    fillNamesAndTag(*this, src, dst);
    if (brokerKind == kCreditBrokerKind) {
        const CCreditDealDetail* credit = dynamic_cast<const CCreditDealDetail*>(&src);
        // A plain deal passed with kind 3 is accepted: the cast gives null and the target's credit
        // text stays as it was.
        if (credit != nullptr) {
            dst.m_strCreditText = credit->m_strCreditText;
        }
    }
}

boost::shared_ptr<CDealDetail> CDataTranslator::translate2V1(const boost::shared_ptr<CDealDetailV2>& src,
                                                             int brokerKind) const
{
    if (!src) {
        return boost::shared_ptr<CDealDetail>();
    }
    boost::shared_ptr<CDealDetail> dst(new CDealDetail());
    translate2V1(*src, *dst, brokerKind);
    return dst;
}

// ---- Positions -----------------------------------------------------------------------------------------------

void CDataTranslator::translate2V2(const CPositionStatics& src, CPosition& dst, int) const
{
    // Each call makes a new version-2 account, so positions of one account do not share the
    // object; an empty account stays empty.
    dst.m_accountInfo = translate2V2(src.m_accountInfo);
    dst.m_eMarket = marketOfExchangeCode(src.m_strExchangeID);
    dst.m_strInstrumentID = src.m_strInstrumentID;
    dst.m_nVolume = src.m_nVolume;
    dst.m_nDirection = src.m_nDirection;
    dst.m_nHedgeFlag = src.m_nHedgeFlag;
    dst.m_dMarketValue = src.m_dMarketValue;
    dst.m_nFrozenVolume = src.m_nFrozenVolume;
    dst.m_nCanUseVolume = src.m_nCanUseVolume;
    dst.m_nOnRoadVolume = src.m_nOnRoadVolume;
    dst.m_nYesterdayVolume = src.m_nYesterdayVolume;
    dst.m_dPositionCost = src.m_dPositionCost;
    dst.m_dOpenPrice = src.m_dOpenPrice;
    dst.m_dPositionProfit = src.m_dPositionProfit;
    dst.m_dFloatProfit = src.m_dFloatProfit;
    dst.m_dAvgPrice = src.m_dAvgPrice;
    dst.m_dMargin = src.m_dMargin;
    dst.m_dLastPrice = src.m_dLastPrice;
}

boost::shared_ptr<CPosition> CDataTranslator::translate2V2(const boost::shared_ptr<CPositionStatics>& src,
                                                           int unused) const
{
    if (!src) {
        return boost::shared_ptr<CPosition>();
    }
    boost::shared_ptr<CPosition> dst(new CPosition());
    // The integer is passed on only because the filling form's signature asks for it; its value
    // changes nothing.
    translate2V2(*src, *dst, unused);
    return dst;
}

void CDataTranslator::translate2PositionSummaryV2(const CPositionStatics& src, CPositionSummary& dst, int) const
{
    dst.m_accountInfo = translate2V2(src.m_accountInfo);
    dst.m_eMarket = marketOfExchangeCode(src.m_strExchangeID);
    dst.m_strInstrumentID = src.m_strInstrumentID;
    dst.m_nVolume = src.m_nVolume;
    dst.m_nCanUseVolume = src.m_nCanUseVolume;
    dst.m_dPositionCost = src.m_dPositionCost;
    dst.m_dPositionProfit = src.m_dPositionProfit;
}

// It needs a name of its own: a translate2V2 with these same parameters already returns a
// CPosition, and C++ cannot overload on the return type alone.
boost::shared_ptr<CPositionSummary> CDataTranslator::translate2PositionSummaryV2(
    const boost::shared_ptr<CPositionStatics>& src, int unused) const
{
    if (!src) {
        return boost::shared_ptr<CPositionSummary>();
    }
    boost::shared_ptr<CPositionSummary> dst(new CPositionSummary());
    translate2PositionSummaryV2(*src, *dst, unused);
    return dst;
}

// ---- Account details -----------------------------------------------------------------------------------------

void CDataTranslator::translate2V2(const CAccountDetail& src, CAccountDetailV2& dst, int brokerKind) const
{
    dst.m_accountInfo = translate2V2(src.m_accountInfo);
    dst.m_dFrozenCash = src.m_dFrozenCash;
    dst.m_dBalance = src.m_dBalance;
    dst.m_dAvailable = src.m_dAvailable;
    dst.m_dInstrumentValue = src.m_dInstrumentValue;
    dst.m_dTotalAsset = src.m_dBalance;
    dst.m_dPositionProfit = src.m_dPositionProfit;
    dst.m_nAccountStatus = src.m_nAccountStatus;
    // For any other kind the work ends here, even when the target is a CCreditAccountDetailV2; its
    // credit amounts then keep the values it came with.
    if (brokerKind != kCreditBrokerKind) {
        return;
    }
    // A reference cast throws std::bad_cast on a wrong class. Both casts stand before the first
    // assignment, so a mismatch in either record leaves the credit amounts untouched, never half
    // copied, and the plain amounts above remain valid.
    try {
        const CCreditAccountDetail& credit = dynamic_cast<const CCreditAccountDetail&>(src);
        CCreditAccountDetailV2& creditV2 = dynamic_cast<CCreditAccountDetailV2&>(dst);
        creditV2.m_dAssureAsset = credit.m_dAssureAsset;
        creditV2.m_dSloMarketValue = credit.m_dSloMarketValue;
        creditV2.m_dFinMaxQuota = credit.m_dFinMaxQuota;
        creditV2.m_dFinEnableQuota = credit.m_dFinEnableQuota;
        creditV2.m_dFinUsedQuota = credit.m_dFinUsedQuota;
        creditV2.m_dSloMaxQuota = credit.m_dSloMaxQuota;
        creditV2.m_dSloEnableQuota = credit.m_dSloEnableQuota;
        creditV2.m_dSloUsedQuota = credit.m_dSloUsedQuota;
        creditV2.m_dFinDebt = credit.m_dFinDebt;
        creditV2.m_dSloDebt = credit.m_dSloDebt;
        creditV2.m_dEnableBailBalance = credit.m_dEnableBailBalance;
        creditV2.m_dPerAssurescaleValue = credit.m_dPerAssurescaleValue;
        creditV2.m_dTotalDebt = credit.m_dTotalDebt;
        creditV2.m_dNetAsset = credit.m_dNetAsset;
        creditV2.m_dFinMarketValue = credit.m_dFinMarketValue;
        creditV2.m_dCashAsset = credit.m_dCashAsset;
    } catch (const std::exception& e) {
        // A credit kind with a detail (or target) that is not of the credit class: the plain amounts stand.
        QN_LOG_BF(QN_LOG_DEBUG, "[trans] accountdetail %1%", e.what());
    }
}

// The two tests are independent. An account of broker type 3 passed with kind 2 gives a credit
// record without copied credit amounts; an account of type 2 passed with kind 3 gives a plain
// record, the cast of the target fails, and the failure is only logged at debug level.
boost::shared_ptr<CAccountDetailV2> CDataTranslator::translate2V2(const boost::shared_ptr<CAccountDetail>& src,
                                                                  int brokerKind) const
{
    if (!src) {
        return boost::shared_ptr<CAccountDetailV2>();
    }
    // The class follows the account; the kind only decides whether the credit amounts are copied.
    const bool creditAccount = src->m_accountInfo && src->m_accountInfo->m_nBrokerType == kCreditBrokerKind;
    // Both branches meet as a CAccountDetailV2 pointer, so the shared pointer deletes a credit
    // record through that base class, which therefore needs a virtual destructor.
    boost::shared_ptr<CAccountDetailV2> dst(creditAccount ? new CCreditAccountDetailV2() : new CAccountDetailV2());
    translate2V2(*src, *dst, brokerKind);
    return dst;
}

// ---- Commands ------------------------------------------------------------------------------------------------

void CDataTranslator::translate2V1(const CCodeOrderParamV2& src, CCodeOrderParam& dst) const
{
    // The leg gets a new account object, not the shared one the primitive holds. The static
    // translateAccount for a command can point it there afterwards, by the account's key.
    dst.m_accountInfo = translate2V1(src.m_accountInfo);
    dst.m_instrument.m_strExchangeID = src.m_strExchangeID;
    dst.m_instrument.m_strInstrumentID = src.m_strInstrumentID;
    dst.m_instrument.m_strInstrumentName = src.m_strInstrumentName;
    dst.m_nPriceType = src.m_nPriceType;
    dst.m_nOperationType = src.m_nOperationType;
    dst.m_nOrderType = src.m_nOrderType;
    dst.m_nHedgeFlag = src.m_nHedgeFlag;
    dst.m_dPrice = src.m_dPrice;
    dst.m_dQuantity = src.m_dQuantity;
    dst.m_dAmount = src.m_dAmount;
    dst.m_nVolume = src.m_nVolume;
    dst.m_strOtcText = src.m_strOtcText;
    // A setting of the leg's own: legs never share one.
    boost::shared_ptr<CSupperPriceSetting> setting(new CSupperPriceSetting());
    setting->m_nSuperPriceType = src.m_nSuperPriceType;
    setting->m_dSuperPriceValue = src.m_dSuperPriceValue;
    setting->m_dSuperPriceRatio = src.m_dSuperPriceRatio;
    // The target's pointer is replaced, not written through, so a setting it held before is
    // unchanged for anyone else who still holds it.
    dst.m_superPriceSetting = setting;
}

void CDataTranslator::translate2V1(const COrderCommandV2& src, COrderCommand& dst) const
{
    // translateAccount reads this type to decide whether a command's legs are re-pointed, so it
    // has to be in place before the result is handed there.
    dst.m_nTraderType = src.m_nTraderType;
    dst.m_nHedgeType = src.m_nHedgeType;
    dst.m_nCommandId = src.m_nCommandId;
    dst.m_nGroupId = src.m_nGroupId;
    dst.m_nTradeMode = src.m_nTradeMode;
    dst.m_nValidKind = src.m_nValidKind;
    dst.m_nStatus = src.m_nStatus;
    dst.m_nProductId = src.m_nProductId;
    dst.m_bServerRun = src.m_bServerRun;
    dst.m_strTradeDate = src.m_strTradeDate;
    dst.m_nOperationSetting = src.m_nOperationSetting;
    // Brings the target to the source's number of legs: a reused command with three legs and a
    // source of two loses the third. Legs that remain are overwritten field by field, and a field
    // the leg translation does not set keeps its value.
    dst.m_vecOrderParams.resize(src.m_vecOrderParams.size());
    for (size_t i = 0; i < src.m_vecOrderParams.size(); ++i) {
        // Legs are matched by index, so their order is kept, and each call gives its leg a
        // separate account object and price setting.
        translate2V1(src.m_vecOrderParams[i], dst.m_vecOrderParams[i]);
    }
}

boost::shared_ptr<COrderCommand> CDataTranslator::translate2V1(const boost::shared_ptr<COrderCommandV2>& src) const
{
    if (!src) {
        return boost::shared_ptr<COrderCommand>();
    }
    // The new command starts without anything from an earlier translation, so it holds only
    // defaults and what the filling form writes.
    boost::shared_ptr<COrderCommand> dst(new COrderCommand());
    translate2V1(*src, *dst);
    return dst;
}

}  // namespace qnservice
