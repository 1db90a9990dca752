/*
 * Turns a portfolio's figures into records of the account store that displays it. The account
 * detail is built anew on each call: the market values of one member account's entries are summed,
 * bucketOf picks the field each also counts towards, and applyFunds then adds the money fields.
 * The net value record is a plain copy of portfolio totals under a combined id. Both end in the
 * store's updateData, and nothing is pushed when the store or portfolio is empty.
 */
#include "account/AssetUnitHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include <boost/make_shared.hpp>

#include "calc/CPositionStaticsHelper.h"
#include "records/AccountRecords.h"
#include "utils/MarketPredicates.h"

namespace qnservice {
namespace CAssetUnitHelper {
namespace {

// Balances no further than this from zero count as zero when dividing.
const double kEpsilon = 1e-5;

double valueOrZero(double value)
{
    // DBL_MAX marks an unset amount; subtracting it as it stands would swamp the balance.
    return value == DBL_MAX ? 0.0 : value;
}

// The bucket of the account detail an entry's market value goes to, or none; Hong Kong connect entries also add
// their value at the entry's exchange rate to the RMB value.
double* bucketOf(CAccountDetail& detail, const CPFPositionStatics& statics, bool& connect)
{
    // Set first, so the returns that never test for a connect market leave it false.
    connect = false;
    const std::string& market = statics.m_strExchangeID;
    const std::string& code = statics.m_strInstrumentID;
    // The caller has already skipped entries without an account, so the pointer can be followed
    // here.
    switch (statics.m_accountInfo->m_nBrokerType) {
    case 2:
    case 3:
    case 10:
        // The tests run in order and the first match wins, so an entry lands in one bucket at most
        // and is not counted twice.
        if (isStock(market, code)) {
            return &detail.m_dStockValue;
        }
        if (isLoan(market, code, 0)) {
            return &detail.m_dBondValue;
        }
        if (isETF(market, code) || isFund(market, code) || isMonetaryFund(market, code)) {
            return &detail.m_dFundValue;
        }
        if (isStandardBond(market, code) || isLoanRepurchaseImpawn(market, code)) {
            return &detail.m_dStandardBondValue;
        }
        return nullptr;
    case 1:
    case 4:
    case 5:
        return statics.m_nDirection == '0' ? &detail.m_dLongFutureValue : &detail.m_dShortFutureValue;
    case 7:
        connect = isHGTMarket(market);
        return connect ? &detail.m_dStockValue : nullptr;
    case 11:
        connect = isSGTMarket(market);
        return connect ? &detail.m_dStockValue : nullptr;
    default:
        return nullptr;
    }
}

// The money of the account's funds. The assure asset is the balance less the used margin and the money in
// transit, which nothing here fills (unset ones count as 0).
void applyFunds(CAccountDetail& detail, const CAccountFunds& funds)
{
    detail.m_dBalance = funds.m_dBalance;
    detail.m_dAvailable = funds.m_dAvailable;
    detail.m_dAssureAsset =
        detail.m_dBalance - valueOrZero(detail.m_dUsedMargin) - valueOrZero(detail.m_dTransitMoney);
    // For example, available 500 with frozen margin 100 and frozen commission 5 gives 395.
    detail.m_dFetchBalance = funds.m_dAvailable - funds.m_dFrozenMargin - funds.m_dFrozenCommission;
    detail.m_dFrozenCash = funds.m_dFrozenCash;
    detail.m_dBuyWaitMoney = funds.m_dFrozenCash - funds.m_dOtherFrozen;
    detail.m_dOtherFrozen = funds.m_dOtherFrozen;
    detail.m_dCommission = funds.m_dCommission;
    detail.m_dCloseProfit = funds.m_dCloseProfit;
    detail.m_dDebtAmount = funds.m_dDebt;
    // A debt of 200 on a balance of 1000 gives 0.2; a balance near zero or an unset debt gives 0
    // instead of a meaningless quotient.
    const double debtRatio = std::fabs(detail.m_dBalance) > kEpsilon && funds.m_dDebt != DBL_MAX
                                 ? funds.m_dDebt / detail.m_dBalance
                                 : 0.0;
    detail.m_dRiskRatio = debtRatio;
    detail.m_dRealRiskDegree = debtRatio;
}

}  // namespace

void updateAssetUnitAccountDetail(const boost::shared_ptr<CAccountData>& store,
                                  const boost::shared_ptr<CPortfolio>& portfolio, const std::string& accountKey)
{
    if (!store || !portfolio) {
        return;
    }
    const boost::shared_ptr<CAccountInfo> account = store->getAccountInfo();
    if (!account) {
        return;
    }
    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = account;
    // The loop adds into these fields, so they must start at 0; an account without matching
    // entries is pushed with 0 in each.
    detail->m_dInstrumentValue = 0.0;
    detail->m_dInstrumentValueRMB = 0.0;
    detail->m_dStockValue = 0.0;
    detail->m_dBondValue = 0.0;
    detail->m_dFundValue = 0.0;
    detail->m_dStandardBondValue = 0.0;
    detail->m_dLongFutureValue = 0.0;
    detail->m_dShortFutureValue = 0.0;

    for (const auto& entry : portfolio->m_positions) {
        const boost::shared_ptr<CPFPositionStatics> statics =
            boost::dynamic_pointer_cast<CPFPositionStatics>(entry.second);
        // The order matters: the cast result and the account pointer are tested before getKey() is
        // called. An unset market value is skipped because adding DBL_MAX would ruin every sum.
        if (!statics || !statics->m_accountInfo || statics->m_accountInfo->getKey() != accountKey ||
            statics->m_dMarketValue == DBL_MAX) {
            continue;
        }
        const double value = statics->m_dMarketValue;
        detail->m_dInstrumentValue += value;
        bool connect = false;
        // The pointer refers to a field inside the detail, so adding through it updates the record
        // directly.
        double* bucket = bucketOf(*detail, *statics, connect);
        if (bucket) {
            *bucket += value;
        }
        if (connect) {
            // The rate is found on a copy: the portfolio's record is only read here.
            CPositionStatics rated(*statics);
            CPositionStaticsHelper::getPositionRate(rated);
            // A value of 1000 at a rate of 0.9 adds 900; entries that are not connect entries add
            // nothing to the RMB sum.
            detail->m_dInstrumentValueRMB += value * rated.m_dExchangeRate;
        }
    }

    // Looked up with find, since operator[] would insert an empty entry into the portfolio's map.
    const auto funds = portfolio->m_accountFunds.find(accountKey);
    if (funds != portfolio->m_accountFunds.end() && funds->second) {
        applyFunds(*detail, *funds->second);
    }
    store->updateData(detail, false);
}

void updateAssetUnitNetValue(const boost::shared_ptr<CAccountData>& store,
                             const boost::shared_ptr<CPortfolio>& portfolio)
{
    if (!store || !portfolio) {
        return;
    }
    boost::shared_ptr<CProductNetValue> netValue(new CProductNetValue());
    // Computed in double and cut to 32 bits; going through 64 bits keeps large first numbers defined.
    const double id = static_cast<double>(portfolio->m_nProductMainId) * 1000000.0 + portfolio->m_nProductSubId;
    // Numbers 12 and 34 give 12000034. Larger ones wrap modulo 2^32: 5000 and 0 make 5000000000,
    // which is stored as 705032704, so different portfolios can share an id.
    netValue->m_nProductId = static_cast<int>(static_cast<uint32_t>(static_cast<int64_t>(id)));
    netValue->m_dTotalAsset = portfolio->m_dTotalAsset;
    netValue->m_dNetAsset = portfolio->m_dNetAsset;
    netValue->m_dNetValue = portfolio->m_dNetValue;
    store->updateData(netValue, false);
}

}  // namespace CAssetUnitHelper
}  // namespace qnservice
