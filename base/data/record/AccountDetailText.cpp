#include "record/AccountDetailText.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include <boost/format.hpp>
#include <fmt/format.h>

#include "account/CAccountData.h"
#include "record/AccountKeys.h"
#include "records/AccountRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

constexpr double kTolerance = 1e-5;

// A side of a rate record that was never sent stays DBL_MAX: such a record counts as no rate.
bool isSetRate(double rate)
{
    return rate != DBL_MAX && std::isfinite(rate);
}

bool isHongKongConnect(int brokerType)
{
    return brokerType == 7 || brokerType == 11;
}

std::string amountsText(const CAccountDetail& detail)
{
    const CAccountInfo& account = *detail.m_accountInfo;
    std::string text =
        (boost::format("account: %1%_%2%_%3%, m_dBalance: %4%, m_dPreBalance: %5%, m_dAvailable: %6%, "
                       "m_dAssureAsset: %7%, m_dEntrustAsset: %8%, m_dAssetBalance: %9%, m_dBuyWaitMoney:%10%, "
                       "m_dEnableMargin:%11% ") %
         account.m_nBrokerType % account.m_nPlatformId % accountDisplayID(account) %
         formatDoubleText(detail.m_dBalance) % formatDoubleText(detail.m_dPreBalance) %
         formatDoubleText(detail.m_dAvailable) % formatDoubleText(detail.m_dAssureAsset) %
         formatDoubleText(detail.m_dEntrustAsset) % formatDoubleText(detail.m_dAssetBalance) %
         formatDoubleText(detail.m_dBuyWaitMoney) % formatDoubleText(detail.m_dEnableMargin))
            .str();
    return text;
}

std::string brokerText(const CAccountDetail& detail)
{
    const int brokerType = detail.m_accountInfo->m_nBrokerType;
    if (isHongKongConnect(brokerType)) {
        return (boost::format(", m_dInstrumentValueHKD: %1%, m_dInstrumentValueRMB: %2%") %
                formatDoubleText(detail.m_dInstrumentValue) % formatDoubleText(detail.m_dInstrumentValueRMB))
            .str();
    }
    if (brokerType == 6) {
        return (boost::format(", m_dRealUsedMargin: %1%, m_dRealRiskDegree: %2%") %
                formatDoubleText(detail.m_dRealUsedMargin) % formatDoubleText(detail.m_dRealRiskDegree))
            .str();
    }
    return std::string();
}

std::string incomeText(const CAccountDetail& detail)
{
    switch (detail.m_accountInfo->m_nBrokerType) {
    case 1: case 4: case 5: case 6: case 1001: case 1002:
        return (boost::format(", m_dDaysProfit: %1%") % formatDoubleText(detail.m_dDaysProfit)).str();
    default:
        return (boost::format(", m_dInitCloseMoney: %1%") % formatDoubleText(detail.m_dInitCloseMoney)).str();
    }
}

void logMissingRate(const boost::shared_ptr<CAccountInfo>& account, const int* offsetFlag)
{
    const std::string displayId = account ? accountDisplayID(account) : std::string();
    if (offsetFlag) {
        QN_LOG_BF(QN_LOG_ERROR, "return error exchangeRate 0.0, account:%1%, type:%2%", displayId, *offsetFlag);
    } else {
        QN_LOG_BF(QN_LOG_ERROR, "return error exchangeRate 0.0, account:%1%", displayId);
    }
}

}  // namespace

std::string formatDoubleText(double value)
{
    if (std::isinf(value)) {
        return "inf";
    }
    if (std::isnan(value)) {
        return "nan";
    }
    if (value == DBL_MAX) {
        return "invalid";
    }
    return (boost::format("%.2f") % value).str();
}

std::string CAccountDetailHelper::getLogString(boost::shared_ptr<CAccountDetail> detail)
{
    if (!detail || !detail->m_accountInfo) {
        return std::string();
    }
    return (boost::format("[ %1%%2%%3% ]") % amountsText(*detail) % brokerText(*detail) % incomeText(*detail)).str();
}

std::string CAccountDetailHelper::getLogStringFMT(boost::shared_ptr<CAccountDetail> detail)
{
    if (!detail || !detail->m_accountInfo) {
        return std::string();
    }
    const std::string tag = genAccountLogKey(detail->m_accountInfo);
    const CAccountDetail& d = *detail;
    switch (d.m_accountInfo->m_nBrokerType) {
    case 1:
        return fmt::format("[{0}] update raw bal {1:#.2f} avai {2:#.2f} margin {3:#.2f}", tag, d.m_dBalance,
                           d.m_dAvailable, d.m_dMargin);
    case 3: {
        const boost::shared_ptr<CCreditAccountDetail> credit =
            boost::dynamic_pointer_cast<CCreditAccountDetail>(detail);
        if (!credit) {
            return std::string();
        }
        return fmt::format("[{0}] update raw bal {1:#.2f} avai {2:#.2f} asset {3:#.2f} enable {4:#.2f} finDebt "
                           "{5:#.2f} slotDebt {6:#.2f}",
                           tag, d.m_dBalance, d.m_dAvailable, d.m_dAssureAsset, credit->m_dEnableBailBalance,
                           credit->m_dFinDebt, credit->m_dSloDebt);
    }
    case 6:
        return fmt::format("[{0}] update raw bal {1:#.2f} avai {2:#.2f} usedmargin {3:#.2f} enablemargin {4:#.2f} "
                           "realhold {5:#.2f} marketvalue {6:#.2f}",
                           tag, d.m_dBalance, d.m_dAvailable, d.m_dUsedMargin, d.m_dEnableMargin, d.m_dRealHold,
                           d.m_dInstrumentValue);
    case 7:
    case 11:
        return fmt::format("[{0}] update raw bal {1:#.2f} avai {2:#.2f} marketvalue {3:#.2f} marketvaluermb {4:#.2f}",
                           tag, d.m_dBalance, d.m_dAvailable, d.m_dInstrumentValue, d.m_dInstrumentValueRMB);
    default:
        return fmt::format("[{0}] update raw bal {1:#.2f} avai {2:#.2f} asset {3:#.2f} frozencash {4:#.2f}", tag,
                           d.m_dBalance, d.m_dAvailable, d.m_dAssureAsset, d.m_dFrozenCash);
    }
}

double CAccountDetailHelper::getAccountRate(boost::shared_ptr<CAccountInfo> account, EOffset_Flag_Type offsetFlag,
                                            bool adjusted)
{
    if (account && isHongKongConnect(account->m_nBrokerType)) {
        const boost::shared_ptr<TraderCenter> center = TraderCenter::instance();
        boost::shared_ptr<CExchangeRateInfo> rate;
        if (const boost::shared_ptr<IExchangeRateCenter> rates = center->getExchangeRateCenter()) {
            rate = rates->getExchangeRateInfo(account, "HKD", "CNY");
        } else if (const boost::shared_ptr<IDataCenter> dataCenter = center->getDataCenter()) {
            rate = dataCenter->getExchangeRateInfo(account->getKey());
        }
        const bool buy = offsetFlag == '0';
        if (rate && isSetRate(buy ? rate->m_dBuyRate : rate->m_dSellRate)) {
            const double value = buy ? rate->m_dBuyRate : rate->m_dSellRate;
            const double adjust = buy ? rate->m_dBuyRateAdjust : rate->m_dSellRateAdjust;
            return adjusted ? value * (1.0 + adjust) : value;
        }
    } else if (account && account->m_nBrokerType == 12) {
        return 1.0;
    }
    const int flag = offsetFlag;
    logMissingRate(account, &flag);
    return 1.0;
}

double CAccountDetailHelper::getAccountMidRate(boost::shared_ptr<CAccountInfo> account)
{
    if (account && isHongKongConnect(account->m_nBrokerType)) {
        const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
        const boost::shared_ptr<CAccountData> store =
            dataCenter ? dataCenter->getAccount(account->getKey()) : boost::shared_ptr<CAccountData>();
        if (store) {
            std::vector<boost::shared_ptr<CExchangeRateInfo> > rates;
            {
                CAccountData::Lock lock(store);
                for (const HashDataMap::value_type& record : store->getMapDataRef(RECORD_EXCHANGE_RATE_INFO)) {
                    const boost::shared_ptr<CExchangeRateInfo> rate =
                        boost::dynamic_pointer_cast<CExchangeRateInfo>(record.second);
                    if (rate) {
                        rates.push_back(rate);
                    }
                }
            }
            if (!rates.empty() && isSetRate(rates.front()->m_dBuyRate) && isSetRate(rates.front()->m_dSellRate)) {
                return (rates.front()->m_dBuyRate + rates.front()->m_dSellRate) * 0.5;
            }
        }
    } else if (account && account->m_nBrokerType == 12) {
        return 1.0;
    }
    logMissingRate(account, nullptr);
    return 1.0;
}

bool CAccountDetailHelper::shouldLog(const boost::shared_ptr<CAccountDetail>& oldDetail,
                                     const boost::shared_ptr<CAccountDetail>& newDetail)
{
    if (!oldDetail) {
        return newDetail && newDetail->m_accountInfo;
    }
    if (!oldDetail->m_accountInfo || !newDetail || !newDetail->m_accountInfo) {
        return false;
    }
    const double before = oldDetail->m_dAvailable;
    const double after = newDetail->m_dAvailable;
    const bool beforeSet = before != DBL_MAX;
    const bool afterSet = after != DBL_MAX;
    if (beforeSet && afterSet) {
        if (std::fabs(before) <= kTolerance) {
            return std::fabs(after) > kTolerance;
        }
        // Divided by the old amount itself: a negative old amount never gives a line.
        return std::fabs(after - before) / before - 0.5 >= -kTolerance;
    }
    return beforeSet != afterSet;
}

void CAccountDetailHelper::testLogAccountDetail(const std::string& tag,
                                                const boost::shared_ptr<CAccountDetail>& oldDetail,
                                                const boost::shared_ptr<CAccountDetail>& newDetail)
{
    if (!shouldLog(oldDetail, newDetail)) {
        return;
    }
    QN_LOG_BF(QN_LOG_INFO, "[%1%] old : %2% new : %3%", tag, getLogString(oldDetail), getLogString(newDetail));
}

void CAccountDetailHelper::testLogAccountDetailFMT(const std::string& tag,
                                                   const boost::shared_ptr<CAccountDetail>& oldDetail,
                                                   const boost::shared_ptr<CAccountDetail>& newDetail)
{
    if (!shouldLog(oldDetail, newDetail)) {
        return;
    }
    QN_LOG_FORCED(QN_LOG_INFO, qnlog::fmtText("[{0}] {1}", tag, getLogStringFMT(newDetail)));
}

}  // namespace qnservice
