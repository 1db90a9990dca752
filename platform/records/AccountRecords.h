#pragma once
// Money of an account: the account detail and its credit and futures forms, the broker's credit detail and the
// calculation settings of an account.

#include <cfloat>
#include <string>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// Filed under the account key. Balance, assure asset, entrust asset and asset balance stay DBL_MAX until the
// broker reports them (the trust test of a fresh detail tells "unset" from zero). No field names a currency (nor
// does CAccountInfo): amounts are as the broker sends them, and the host knows their currency.
class CAccountDetail : public IData {
    VARNEL_RECORD(CAccountDetail, RECORD_ACCOUNT_DETAIL,
        (54301, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (54302, std::string, m_strTradingDay, "tradingDay", {})
        (54303, std::string, m_strStatus, "status", {})  // display status text of the login state
        (54304, double, m_dBalance, "balance", DBL_MAX)
        (54305, double, m_dPreBalance, "preBalance", 0.0)
        (54306, double, m_dAvailable, "available", 0.0)
        (54307, double, m_dAssureAsset, "assureAsset", DBL_MAX)
        (54308, double, m_dEntrustAsset, "entrustAsset", DBL_MAX)
        (54309, double, m_dAssetBalance, "assetBalance", DBL_MAX)
        (54310, double, m_dBuyWaitMoney, "buyWaitMoney", 0.0)
        (54311, double, m_dEnableMargin, "enableMargin", 0.0)
        (54312, double, m_dInstrumentValue, "instrumentValue", 0.0)  // in the market's currency
        (54313, double, m_dInstrumentValueRMB, "instrumentValueRMB", 0.0)
        (54314, double, m_dRealUsedMargin, "realUsedMargin", 0.0)
        // Risk degree: a fraction as the host sends it; the library fills it only in a portfolio view.
        (54315, double, m_dRealRiskDegree, "realRiskDegree", 0.0)
        (54316, double, m_dInitCloseMoney, "initCloseMoney", 0.0)
        (54317, double, m_dDaysProfit, "daysProfit", 0.0)
        (54318, double, m_dFrozenCash, "frozenCash", 0.0)
        (54319, double, m_dMargin, "margin", 0.0)
        (54320, double, m_dUsedMargin, "usedMargin", 0.0)
        (54321, double, m_dRealHold, "realHold", 0.0)
        // Market value by kind of holding.
        (54322, double, m_dStockValue, "stockValue", 0.0)
        (54323, double, m_dBondValue, "bondValue", 0.0)  // bonds and loans
        (54324, double, m_dFundValue, "fundValue", 0.0)
        (54325, double, m_dStandardBondValue, "standardBondValue", 0.0)  // standard bonds and pledges
        (54326, double, m_dLongFutureValue, "longFutureValue", 0.0)
        (54327, double, m_dShortFutureValue, "shortFutureValue", 0.0)
        // Profits (the available fix subtracts them by the calculation settings). m_dPositionProfit is the float
        // (holding) profit of the open positions, m_dCloseProfit the realised one; the broker's figures.
        (54328, double, m_dPositionProfit, "profit", 0.0)
        (54329, double, m_dCloseProfit, "closeProfit", 0.0)
        (54330, double, m_dFund, "fund", 0.0)
        (54331, double, m_dFetchBalance, "fetchBalance", 0.0)  // withdrawable money
        (54332, double, m_dCommission, "commission", 0.0)
        (54333, double, m_dFrozenMargin, "frozenMargin", 0.0)
        (54334, double, m_dFrozenCommission, "frozenCommission", 0.0)
        (54335, double, m_dSingleSideMargin, "singleSideMargin", 0.0)
        (54336, double, m_dInterestRate, "interestRate", 0.0)
        (54337, double, m_dNetAssetRatio, "netAssetRatio", 0.0)
        (54338, double, m_dRiskRatio, "riskRatio", 0.0)  // as the risk degree above
        (54339, double, m_dCashBalance, "cashBalance", 0.0)
        (54340, double, m_dDebtAmount, "debtAmount", 0.0)
        (54341, double, m_dOtherFrozen, "otherFrozen", 0.0)
        (54342, double, m_dTransitMoney, "transitMoney", 0.0)
        (54343, int, m_nAccountStatus, "accountStatus", 0))

public:
    // The account key.
    std::string getKey() const override;
};

// The detail of a credit (margin-trading) account; filed with every other account detail under 543. The debts
// are m_dFinDebt, m_dSloDebt and m_dTotalDebt, the broker's figures as DataHelper::creditTranslate copies them;
// no call books, sums or checks them against the contracts.
class CCreditAccountDetail : public CAccountDetail {
    VARNEL_RECORD_DERIVED(CCreditAccountDetail, CAccountDetail, RECORD_CREDIT_ACCOUNT_DETAIL, RECORD_ACCOUNT_DETAIL,
                          RECORD_ACCOUNT_DETAIL,
        // Financing.
        (3000601, double, m_dFinMaxQuota, "finMaxQuota", 0.0)
        (3000602, double, m_dFinEnableQuota, "finEnableQuota", 0.0)
        (3000603, double, m_dFinUsedQuota, "finUsedQuota", 0.0)
        (3000604, double, m_dFinCompactBalance, "finCompactBalance", 0.0)
        (3000605, double, m_dFinCompactFare, "finCompactFare", 0.0)
        (3000606, double, m_dFinCompactInterest, "finCompactInterest", 0.0)
        (3000607, double, m_dFinEnbuyBalance, "finEnbuyBalance", 0.0)
        (3000608, double, m_dFinEnrepaidBalance, "finEnrepaidBalance", 0.0)
        (3000609, double, m_dFinUsedBail, "finUsedBail", 0.0)
        (3000610, double, m_dFinMarketValue, "finMarketValue", 0.0)
        (3000611, double, m_dFinIncome, "finIncome", 0.0)
        // Securities lending.
        (3000612, double, m_dSloMaxQuota, "sloMaxQuota", 0.0)
        (3000613, double, m_dSloEnableQuota, "sloEnableQuota", 0.0)
        (3000614, double, m_dSloUsedQuota, "sloUsedQuota", 0.0)
        (3000615, double, m_dSloCompactBalance, "sloCompactBalance", 0.0)
        (3000616, double, m_dSloCompactFare, "sloCompactFare", 0.0)
        (3000617, double, m_dSloCompactInterest, "sloCompactInterest", 0.0)
        (3000618, double, m_dSloEnrepaidBalance, "sloEnrepaidBalance", 0.0)
        (3000619, double, m_dSloUsedBail, "sloUsedBail", 0.0)
        (3000620, double, m_dSloMarketValue, "sloMarketValue", 0.0)
        (3000621, double, m_dSloSellBalance, "sloSellBalance", 0.0)
        (3000622, double, m_dSloIncome, "sloIncome", 0.0)
        // Collateral and debt.
        (3000623, double, m_dAssureEnbuyBalance, "assureEnbuyBalance", 0.0)
        (3000624, double, m_dEnableBailBalance, "enable", 0.0)
        (3000625, double, m_dFinDebt, "finDebt", 0.0)
        (3000626, double, m_dSloDebt, "slotDebt", 0.0)
        (3000627, double, m_dNetAsset, "netAsset", 0.0)  // total asset less total debt
        (3000628, double, m_dTotalDebt, "totalDebt", 0.0)
        (3000629, double, m_dPerAssurescaleValue, "perAssurescaleValue", 0.0)  // maintenance ratio
        (3000630, double, m_dUsedBailBalance, "usedBailBalance", 0.0)
        (3000631, double, m_dCashAsset, "cashAsset", 0.0)
        (3000632, double, m_dOtherFare, "otherFare", 0.0)
        (3000633, double, m_dTransferAsset, "transferAsset", 0.0))
};

// The detail of a futures or futures-option account.
class CFtAccountDetail : public CAccountDetail {
    VARNEL_RECORD_DERIVED(CFtAccountDetail, CAccountDetail, RECORD_FT_ACCOUNT_DETAIL, RECORD_ACCOUNT_DETAIL,
                          RECORD_ACCOUNT_DETAIL,
        (3000701, double, m_dFutureDeduction, "futureDeduction", 0.0))  // taken off the available money
};

// The broker's credit figures of an account, the source of a credit account detail; filed under the account
// key. Amounts the broker has not sent are DBL_MAX.
class CCreditDetail : public IData {
    VARNEL_RECORD(CCreditDetail, RECORD_CREDIT_DETAIL,
        (1684201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (1684202, double, m_dBalance, "balance", DBL_MAX)
        (1684203, double, m_dAvailable, "available", DBL_MAX)
        (1684204, double, m_dAssureAsset, "assureAsset", DBL_MAX)
        (1684205, double, m_dInstrumentValue, "instrumentValue", DBL_MAX)
        (1684206, double, m_dFund, "fund", DBL_MAX)
        (1684207, double, m_dFetchBalance, "fetchBalance", DBL_MAX)
        (1684208, double, m_dCommission, "commission", DBL_MAX)
        (1684209, double, m_dPositionProfit, "profit", DBL_MAX)
        (1684210, double, m_dFinMaxQuota, "finMaxQuota", DBL_MAX)
        (1684211, double, m_dFinEnableQuota, "finEnableQuota", DBL_MAX)
        (1684212, double, m_dFinUsedQuota, "finUsedQuota", DBL_MAX)
        (1684213, double, m_dFinCompactBalance, "finCompactBalance", DBL_MAX)
        (1684214, double, m_dFinCompactFare, "finCompactFare", DBL_MAX)
        (1684215, double, m_dFinCompactInterest, "finCompactInterest", DBL_MAX)
        (1684216, double, m_dFinEnbuyBalance, "finEnbuyBalance", DBL_MAX)
        (1684217, double, m_dFinEnrepaidBalance, "finEnrepaidBalance", DBL_MAX)
        (1684218, double, m_dFinUsedBail, "finUsedBail", DBL_MAX)
        (1684219, double, m_dFinMarketValue, "finMarketValue", DBL_MAX)
        (1684220, double, m_dFinIncome, "finIncome", DBL_MAX)
        (1684221, double, m_dSloMaxQuota, "sloMaxQuota", DBL_MAX)
        (1684222, double, m_dSloEnableQuota, "sloEnableQuota", DBL_MAX)
        (1684223, double, m_dSloUsedQuota, "sloUsedQuota", DBL_MAX)
        (1684224, double, m_dSloCompactBalance, "sloCompactBalance", DBL_MAX)
        (1684225, double, m_dSloCompactFare, "sloCompactFare", DBL_MAX)
        (1684226, double, m_dSloCompactInterest, "sloCompactInterest", DBL_MAX)
        (1684227, double, m_dSloEnrepaidBalance, "sloEnrepaidBalance", DBL_MAX)
        (1684228, double, m_dSloUsedBail, "sloUsedBail", DBL_MAX)
        (1684229, double, m_dSloMarketValue, "sloMarketValue", DBL_MAX)
        (1684230, double, m_dSloSellBalance, "sloSellBalance", DBL_MAX)
        (1684231, double, m_dSloIncome, "sloIncome", DBL_MAX)
        (1684232, double, m_dAssureEnbuyBalance, "assureEnbuyBalance", DBL_MAX)
        (1684233, double, m_dEnableBailBalance, "enable", DBL_MAX)
        (1684234, double, m_dFinDebt, "finDebt", DBL_MAX)
        (1684235, double, m_dSloDebt, "slotDebt", DBL_MAX)
        (1684236, double, m_dTotalAsset, "totalAsset", DBL_MAX)
        (1684237, double, m_dTotalDebt, "totalDebt", DBL_MAX)
        (1684238, double, m_dPerAssurescaleValue, "perAssurescaleValue", DBL_MAX)
        (1684239, double, m_dUsedBailBalance, "usedBailBalance", DBL_MAX)
        (1684240, double, m_dCashAsset, "cashAsset", DBL_MAX)
        (1684241, double, m_dOtherFare, "otherFare", DBL_MAX)
        (1684242, double, m_dTransferAsset, "transferAsset", DBL_MAX))

public:
    // The account key.
    std::string getKey() const override;
};

// Calculation settings of an account. Character codes held in ints; the store keeps one default record under
// the empty key, so the key of every record is "".
class CCalcInfo : public IData {
    VARNEL_RECORD(CCalcInfo, RECORD_CALC_INFO,
        (56701, int, m_nMarginPriceType, "marginPriceType", '1')  // '1', '2', '3', ...
        (56702, int, m_nOptionPriceType, "optionPriceType", '1')  // '5' is the special option rule
        (56703, int, m_nProfitType, "profitType", '1')            // '1' to '4': which profit counts as available
        (56704, int, m_nSecondProfitType, "secondProfitType", '1'))  // '2': the close profit is taken off too
};

// Per-account calculation record, stored and handed back as it is; filed under the account key.
class CAccountCalcInfo : public IData {
    VARNEL_RECORD(CAccountCalcInfo, RECORD_ACCOUNT_CALC_INFO,
        (3000501, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3000502, bson::BSONObj, m_params, "params", {}))

public:
    std::string getKey() const override;
};

}  // namespace qnservice
