// Credit (margin-trading) accounts: the broker's credit detail to and from the account detail, and the bail of
// one margin-trading contract.
#include <cfloat>
#include <cmath>

#include "account/CAccountData.h"
#include "calc/COrderDetailHelper.h"
#include "helper/DataHelper.h"
#include "records/AccountRecords.h"
#include "records/CreditRecords.h"
#include "records/FeeRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/IFeeCenter.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {

namespace {

constexpr double kEpsilon = 1e-5;

bool isUnset(double value)
{
    return value == DBL_MAX;
}

// Amounts both records of every account carry; `guarded` ones read 0 in the account detail while unset.
struct CAccountAmount {
    double CAccountDetail::*detail;
    double CCreditDetail::*credit;
    bool guarded;
};

const CAccountAmount kAccountAmounts[] = {
    {&CAccountDetail::m_dBalance, &CCreditDetail::m_dBalance, false},
    {&CAccountDetail::m_dAvailable, &CCreditDetail::m_dAvailable, false},
    {&CAccountDetail::m_dAssureAsset, &CCreditDetail::m_dAssureAsset, false},
    {&CAccountDetail::m_dInstrumentValue, &CCreditDetail::m_dInstrumentValue, true},
    {&CAccountDetail::m_dFund, &CCreditDetail::m_dFund, true},
    {&CAccountDetail::m_dFetchBalance, &CCreditDetail::m_dFetchBalance, false},
    {&CAccountDetail::m_dCommission, &CCreditDetail::m_dCommission, false},
    {&CAccountDetail::m_dPositionProfit, &CCreditDetail::m_dPositionProfit, true},
};

// Credit amounts copied one to one both ways.
struct CCreditAmount {
    double CCreditAccountDetail::*detail;
    double CCreditDetail::*credit;
};

const CCreditAmount kCreditAmounts[] = {
    {&CCreditAccountDetail::m_dFinMaxQuota, &CCreditDetail::m_dFinMaxQuota},
    {&CCreditAccountDetail::m_dFinEnableQuota, &CCreditDetail::m_dFinEnableQuota},
    {&CCreditAccountDetail::m_dFinCompactBalance, &CCreditDetail::m_dFinCompactBalance},
    {&CCreditAccountDetail::m_dSloMaxQuota, &CCreditDetail::m_dSloMaxQuota},
    {&CCreditAccountDetail::m_dSloEnableQuota, &CCreditDetail::m_dSloEnableQuota},
    {&CCreditAccountDetail::m_dSloCompactBalance, &CCreditDetail::m_dSloCompactBalance},
    {&CCreditAccountDetail::m_dSloMarketValue, &CCreditDetail::m_dSloMarketValue},
    {&CCreditAccountDetail::m_dAssureEnbuyBalance, &CCreditDetail::m_dAssureEnbuyBalance},
    {&CCreditAccountDetail::m_dEnableBailBalance, &CCreditDetail::m_dEnableBailBalance},
    {&CCreditAccountDetail::m_dFinDebt, &CCreditDetail::m_dFinDebt},
    {&CCreditAccountDetail::m_dSloDebt, &CCreditDetail::m_dSloDebt},
    {&CCreditAccountDetail::m_dTotalDebt, &CCreditDetail::m_dTotalDebt},
    {&CCreditAccountDetail::m_dFinCompactFare, &CCreditDetail::m_dFinCompactFare},
    {&CCreditAccountDetail::m_dFinCompactInterest, &CCreditDetail::m_dFinCompactInterest},
    {&CCreditAccountDetail::m_dSloCompactFare, &CCreditDetail::m_dSloCompactFare},
    {&CCreditAccountDetail::m_dSloCompactInterest, &CCreditDetail::m_dSloCompactInterest},
    {&CCreditAccountDetail::m_dSloSellBalance, &CCreditDetail::m_dSloSellBalance},
    {&CCreditAccountDetail::m_dPerAssurescaleValue, &CCreditDetail::m_dPerAssurescaleValue},
    {&CCreditAccountDetail::m_dUsedBailBalance, &CCreditDetail::m_dUsedBailBalance},
    {&CCreditAccountDetail::m_dCashAsset, &CCreditDetail::m_dCashAsset},
    {&CCreditAccountDetail::m_dOtherFare, &CCreditDetail::m_dOtherFare},
    {&CCreditAccountDetail::m_dTransferAsset, &CCreditDetail::m_dTransferAsset},
};

// An unset operand leaves the result unset: DBL_MAX - DBL_MAX would read as a known 0.
double differenceOf(double first, double second)
{
    return isUnset(first) || isUnset(second) ? DBL_MAX : first - second;
}

double sumOf(double first, double second)
{
    return isUnset(first) || isUnset(second) ? DBL_MAX : first + second;
}

}  // namespace

void DataHelper::creditTranslate(const boost::shared_ptr<CAccountDetail>& target,
                                 const boost::shared_ptr<CCreditDetail>& source)
{
    if (!target || !source) {
        return;
    }
    CAccountDetail& detail = *target;
    const CCreditDetail& credit = *source;
    detail.m_accountInfo = credit.m_accountInfo;
    for (const CAccountAmount& amount : kAccountAmounts) {
        const double value = credit.*amount.credit;
        detail.*amount.detail = amount.guarded && isUnset(value) ? 0.0 : value;
    }
    // The entrust asset of a credit account is its assure asset.
    detail.m_dEntrustAsset = credit.m_dAssureAsset;
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (dataCenter) {
        detail.m_strTradingDay = dataCenter->getStockTradeDay();
    }

    CCreditAccountDetail* creditDetail = dynamic_cast<CCreditAccountDetail*>(target.get());
    if (!creditDetail) {
        return;
    }
    for (const CCreditAmount& amount : kCreditAmounts) {
        creditDetail->*amount.detail = credit.*amount.credit;
    }
    // Computed by the client from the positions, never taken from the broker.
    creditDetail->m_dFinIncome = 0.0;
    creditDetail->m_dSloIncome = 0.0;
    creditDetail->m_dNetAsset = differenceOf(credit.m_dTotalAsset, credit.m_dTotalDebt);
}

void DataHelper::creditDetailTranslate(const boost::shared_ptr<CCreditDetail>& target,
                                       const boost::shared_ptr<CAccountDetail>& source)
{
    if (!target || !source) {
        return;
    }
    CCreditDetail& credit = *target;
    const CAccountDetail& detail = *source;
    credit.m_accountInfo = detail.m_accountInfo;
    for (const CAccountAmount& amount : kAccountAmounts) {
        credit.*amount.credit = detail.*amount.detail;
    }

    const CCreditAccountDetail* creditDetail = dynamic_cast<const CCreditAccountDetail*>(source.get());
    if (!creditDetail) {
        return;
    }
    for (const CCreditAmount& amount : kCreditAmounts) {
        credit.*amount.credit = creditDetail->*amount.detail;
    }
    credit.m_dTotalAsset = sumOf(creditDetail->m_dNetAsset, creditDetail->m_dTotalDebt);
}

bool isClosedCompact(boost::shared_ptr<CStkCompacts> compact)
{
    return compact && (compact->m_nCompactStatus == '3' || compact->m_nCompactStatus == '4');
}

void calcCompactBail(boost::shared_ptr<CAccountData> account, boost::shared_ptr<CStkCompacts> compact)
{
    if (!account || !compact) {
        return;
    }
    CStkCompacts& c = *compact;
    const boost::shared_ptr<CAccountInfo> info = account->getAccountInfo();
    const int platformId = info ? info->m_nPlatformId : 0;
    const int remaining = c.m_nCompactVolume - c.m_nRealRepaidVolume - c.m_nRepaidVolume;

    double commission = 0.0;
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    const boost::shared_ptr<CInstrumentFee> fee =
        feeCenter ? feeCenter->getInstrumentFee(info, c.m_strExchangeID, c.m_strInstrumentID)
                  : boost::shared_ptr<CInstrumentFee>();
    if (fee && fee->m_stkExchangeRateLimit) {
        commission = COrderDetailHelper::calcFrozenCommission(
            remaining, fee->m_stkExchangeRateLimit, c.m_dBusinessPrice, EOffset_Flag_Type(c.m_nOffsetFlag),
            EBrokerPriceType(c.m_nBrokerPriceType), c.m_strExchangeID, c.m_strInstrumentID, platformId,
            EEntrustTypes('0'));
    }

    // Financing is valued at the opening price; lending at the current price while there is one.
    double price = c.m_dLastPrice;
    if (c.m_nCompactType == '0'
        || (c.m_nCompactType == '1' && (std::fabs(c.m_dLastPrice) <= kEpsilon || isUnset(c.m_dLastPrice)))) {
        price = c.m_dBusinessPrice;
    }
    const double value = remaining * price;
    const double ratio = c.m_dBailRatio;
    if (c.m_nCompactStatus == '5') {
        c.m_dCompactBail = (value + commission) * ratio + c.m_dExtraAmount1 * ratio;
    } else if (c.m_nCompactType == '0') {
        if (platformId == 10227 || platformId == 11227) {
            c.m_dCompactBail = (value + c.m_dPlatformAmount1 + c.m_dPlatformAmount2) * ratio + c.m_dExtraAmount2 * ratio;
        } else {
            c.m_dCompactBail = (value + commission) * ratio + c.m_dExtraAmount2 * ratio;
        }
    } else if (c.m_nCompactType == '1') {
        c.m_dCompactBail = (value + commission) * ratio + c.m_nExtraVolume * price * ratio;
    }
}

}  // namespace qnservice
