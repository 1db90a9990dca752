#include "record/AccountMoneyHelper.h"

#include <cmath>

#include "account/CAccountData.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/NumberHelper.h"
#include "records/AccountRecords.h"
#include "records/BondRecords.h"
#include "records/MarketRecords.h"
#include "tradercenter/BaseLibrary.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/StockTypeCenter.h"
#include "utils/StringUtils.h"

namespace qnservice {

namespace {

constexpr double kTolerance = 1e-5;

bool isUnset(double value)
{
    return value == DBL_MAX;
}

bool isZero(double value)
{
    return std::fabs(value) <= kTolerance;
}

// Within 3 % of the entrust asset, which counts as close when the broker did not send it.
bool isCloseTo(double value, double entrust)
{
    if (isUnset(entrust)) {
        return true;
    }
    return std::fabs((value - entrust) / entrust) - 0.03 < -kTolerance;
}

// When the entrust asset is zero the value must be zero too; otherwise close to it.
bool matchesEntrust(double value, double entrust)
{
    return isZero(entrust) ? isZero(value) : isCloseTo(value, entrust);
}

bool isStockLike(int brokerType)
{
    switch (brokerType) {
    case 2: case 3: case 7: case 8: case 10: case 11: case 15002: case 15003: case 15005: case 15006:
        return true;
    default:
        return false;
    }
}

bool isFutureLike(int brokerType)
{
    switch (brokerType) {
    case 1: case 4: case 5: case 6: case 1001: case 1002:
        return true;
    default:
        return false;
    }
}

bool isBalanceOnly(int brokerType)
{
    return brokerType == 14 || brokerType == 15 || brokerType == 16;
}

bool isMainAccount(const CAccountInfo& account)
{
    return account.m_strSubAccount.empty();
}

void writeFormula(std::string* formula, const char* prefix, double value)
{
    if (formula) {
        *formula = prefix + utils::formatDoubleNumber(value, 2);
    }
}

boost::shared_ptr<CExchangeRateInfo> accountRateRecord(const std::string& accountKey, const std::string& market)
{
    const boost::shared_ptr<TraderCenter> center = TraderCenter::instance();
    const boost::shared_ptr<IExchangeRateCenter> rates = center->getExchangeRateCenter();
    const boost::shared_ptr<IDataCenter> dataCenter = center->getDataCenter();
    if (!rates) {
        return dataCenter ? dataCenter->getExchangeRateInfo(accountKey) : boost::shared_ptr<CExchangeRateInfo>();
    }
    const boost::shared_ptr<CAccountData> store =
        dataCenter ? dataCenter->getAccount(accountKey) : boost::shared_ptr<CAccountData>();
    boost::shared_ptr<CAccountInfo> account = store ? store->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
    if (!account) {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    if (market == "SGT") {
        // Shenzhen connect sub-accounts trade on the rate of the account they are linked to.
        const boost::shared_ptr<IPrimitive> primitive = center->getPrimitive();
        const std::string linkedKey = primitive ? primitive->getLinkedAccountKey(accountKey) : std::string();
        if (!linkedKey.empty()) {
            account = primitive->getAccountInfoByKey(linkedKey);
        }
    }
    return rates->getExchangeRateInfo(account, "HKD", "CNY");
}

// The rate is always HKD to CNY: asked for a market that trades in US dollars, it is a plausible figure of the
// wrong currency. Said once per market.
void noteDollarMarket(const std::string& market)
{
    if (market != "NYSE" && market != "NASDAQ" && market != "US") {
        return;
    }
    // Never destroyed: a rate may be asked from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(16);
    QN_LOG_FMT(said->onceLevel(market, "getExchangeRate :", "markets"),
               "getExchangeRate : market \"{0}\" trades in USD, but the rate answered is the account's HKD to CNY rate "
               "(no call here converts USD): take the USD rate from "
               "IDataCenter::getExchangeRateInfoByCurrency(\"USD\")",
               market);
}

// Without a rate the answer is 1.0 and a converted amount stays as given, which reads like a rate of one to one.
// Said once per account key and market.
void noteNoRate(const std::string& accountKey, const std::string& market)
{
    // Never destroyed, as above.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({accountKey, market}), "getExchangeRate :", "accounts"),
               "getExchangeRate : no HKD to CNY rate for account \"{0}\" on \"{1}\" (the exchange-rate centre's for "
               "the account of a registered store; without a centre, the data center's of the key): 1.0 answered, "
               "an amount converted stays as given",
               accountKey, market);
}

boost::shared_ptr<CInstrumentDetail> lookupInstrument(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter ? dataCenter->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
}

boost::shared_ptr<CInstrumentDetail> paramInstrument(const TickParameter& param)
{
    return param.instrument ? param.instrument : lookupInstrument(param.market, param.code);
}

double genericTick(const TickParameter& param)
{
    const boost::shared_ptr<CInstrumentDetail> instrument = paramInstrument(param);
    if (!instrument) {
        return ::getPricePrecision(param.market, param.code);
    }
    const double tick = instrument->PriceTick;
    if (isZero(tick) || isUnset(tick)) {
        return ::getPricePrecisionByRealMarket(param.market, param.code);
    }
    return tick;
}

// The tick of the bond trade table for the way the bond is traded.
bool bondTradeTick(const TickParameter& param, double& tick)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    const boost::shared_ptr<CBondTradeInfo> info =
        dataCenter ? dataCenter->getBondTradeInfo(param.market, param.code, param.bondTradeType, true)
                   : boost::shared_ptr<CBondTradeInfo>();
    if (!info) {
        return false;
    }
    tick = info->m_dPriceTick;
    return true;
}

bool isOptionExerciseOrAllotment(int opType)
{
    return (opType >= 57 && opType <= 64) || opType == 1037 || opType == 1038 || opType == 1103 || opType == 1104;
}

}  // namespace

double getProfit(double profit, boost::shared_ptr<CCalcInfo> calcInfo)
{
    if (!calcInfo) {
        return profit;
    }
    switch (calcInfo->m_nProfitType) {
    case '2':
        return profit <= 0.0 ? profit : 0.0;
    case '3':
        return profit >= 0.0 ? profit : 0.0;
    case '4':
        return 0.0;
    default:
        return profit;
    }
}

double getAccountIncome(boost::shared_ptr<CAccountDetail> detail, std::string* formula)
{
    if (!detail || !detail->m_accountInfo) {
        return 0.0;
    }
    const int brokerType = detail->m_accountInfo->m_nBrokerType;
    if (isStockLike(brokerType)) {
        writeFormula(formula, "[A]", detail->m_dInitCloseMoney);
        return detail->m_dInitCloseMoney;
    }
    if (isFutureLike(brokerType)) {
        writeFormula(formula, "[B]", detail->m_dDaysProfit);
        return detail->m_dDaysProfit;
    }
    return 0.0;
}

double getAccountNavValue(boost::shared_ptr<CAccountDetail> detail, std::string* formula)
{
    if (!detail || !detail->m_accountInfo) {
        return 0.0;
    }
    const CAccountInfo& account = *detail->m_accountInfo;
    const int brokerType = account.m_nBrokerType;
    const char* prefix = nullptr;
    double value = 0.0;
    if (isBalanceOnly(brokerType)) {
        prefix = "[B]";
        value = detail->m_dBalance;
    } else if (isStockLike(brokerType)) {
        if (!isMainAccount(account) && !isUnset(detail->m_dEntrustAsset)) {
            prefix = "[E]";
            value = detail->m_dEntrustAsset;
        } else {
            prefix = "[A]";
            value = detail->m_dAssureAsset;
        }
    } else if (brokerType == 12) {
        prefix = "[U]";
        value = detail->m_dAssureAsset;
    } else if (brokerType == 4 || brokerType == 6 || brokerType == 1001 || brokerType == 1002) {
        prefix = "[B]";
        value = detail->m_dBalance;
    } else if (brokerType == 1 || brokerType == 5) {
        prefix = "[B]";
        if (isMainAccount(account)) {
            value = detail->m_dBuyWaitMoney;
        } else {
            const double assetBalance = detail->m_dAssetBalance;
            value = isZero(assetBalance) || isUnset(assetBalance) ? detail->m_dBalance : assetBalance;
        }
    } else {
        return 0.0;
    }
    writeFormula(formula, prefix, value);
    return value;
}

bool isAccountDetailTrustable(boost::shared_ptr<CAccountDetail> detail, int typeCode)
{
    if (!detail || !detail->m_accountInfo) {
        return false;
    }
    const CAccountInfo& account = *detail->m_accountInfo;
    const int brokerType = account.m_nBrokerType;
    const double balance = detail->m_dBalance;
    const double assure = detail->m_dAssureAsset;
    const double entrust = detail->m_dEntrustAsset;
    const double assetBalance = detail->m_dAssetBalance;

    if (typeCode != 0 && (isZero(entrust) || isZero(assure)) && brokerType != 15002 && brokerType != 15006) {
        return false;
    }
    if (isBalanceOnly(brokerType)) {
        return !isUnset(balance) && matchesEntrust(balance, entrust);
    }
    if (isFutureLike(brokerType) && !isUnset(balance)) {
        if (brokerType == 1 || brokerType == 5) {
            if (isMainAccount(account)) {
                return true;
            }
            const double value = isZero(assetBalance) || isUnset(assetBalance) ? balance : assetBalance;
            return matchesEntrust(value, entrust);
        }
        return matchesEntrust(balance, entrust);
    }
    if (brokerType == 15002 || brokerType == 15006) {
        return !isUnset(assure);
    }
    const bool assureUsable = !isUnset(assure) && !(assure < -kTolerance);
    switch (brokerType) {
    case 2: case 3: case 7: case 8: case 10: case 11: case 15001:
        if (assureUsable) {
            return matchesEntrust(assure, entrust);
        }
        break;
    default:
        break;
    }
    if ((brokerType == 2 || brokerType == 3 || brokerType == 10) && !isMainAccount(account)) {
        return !isUnset(entrust) && !(entrust < -kTolerance);
    }
    if (brokerType == 12 && (!isUnset(balance) || assureUsable)) {
        return typeCode == 0 || typeCode == 6;
    }
    if ((brokerType == 15003 || brokerType == 15005) && (typeCode == 0 || typeCode == 6)) {
        return true;
    }
    return false;
}

double getExchangeRate(const std::string& accountKey, EMoneyRate rate, std::string market)
{
    const boost::shared_ptr<CExchangeRateInfo> record = accountRateRecord(accountKey, market);
    if (!record) {
        noteNoRate(accountKey, market);
        return 1.0;
    }
    noteDollarMarket(market);
    const double buy = (1.0 + record->m_dBuyRateAdjust) * record->m_dBuyRate;
    const double sell = (1.0 + record->m_dSellRateAdjust) * record->m_dSellRate;
    switch (rate) {
    case MONEY_RATE_BUY:
        return buy;
    case MONEY_RATE_SELL:
        return sell;
    case MONEY_RATE_MIDDLE:
        // The mean of an unset side is no rate (and two unset sides would overflow to infinity): unset.
        if (isUnset(buy) || isUnset(sell)) {
            return DBL_MAX;
        }
        return (buy + sell) / 2.0;
    default:
        return 1.0;
    }
}

double getMoneyByExchangeRate(double amount, const std::string& accountKey, EMoneyRate rate, EMoneyType moneyType,
                              bool /*flag*/, std::string market)
{
    const double exchangeRate = getExchangeRate(accountKey, rate, market);
    if (isUnset(exchangeRate)) {
        return amount;
    }
    double result = amount;
    switch (static_cast<int>(moneyType)) {
    case '0':
        result = amount * exchangeRate;
        break;
    case '1':
    case '2':
        if (isZero(exchangeRate)) {
            return amount;
        }
        result = amount / exchangeRate;
        break;
    default:
        return amount;
    }
    return isUnset(result) ? amount : result;
}

std::string getCcyName(const std::string& numericCode)
{
    static const struct {
        const char* numeric;
        const char* alphabetic;
    } kCurrencies[] = {
        {"156", "CNY"}, {"840", "USD"}, {"344", "HKD"}, {"124", "CAD"}, {"392", "JPY"},
        {"036", "AUD"}, {"756", "CHF"}, {"826", "GBP"}, {"702", "SGD"}, {"554", "NZD"},
        {"446", "MOP"}, {"410", "KRW"}, {"978", "EUR"},
    };
    for (const auto& currency : kCurrencies) {
        if (numericCode == currency.numeric) {
            return currency.alphabetic;
        }
    }
    return "CNY";
}

double getValueTickByOpt(TickParameter& param)
{
    if (DataHelper::isAgreementRepurchaseBrokerType(param.brokerPriceType)) {
        return 1e-5;
    }
    const std::string& market = param.market;
    const std::string& code = param.code;
    const bool bondLike = DataHelper::isNewRulesBond(market, code, param.opType, param.bondTradeType) ||
                          StockTypeCenter::instance()->isTypedStock(STOCK_TYPE_GOVERNMENT_BOND, market, code) ||
                          StockTypeCenter::instance()->isTypedStock(STOCK_TYPE_LOCAL_GOVERNMENT_BOND, market, code);
    const int opType = param.opType;
    if (!bondLike) {
        if (DataHelper::isAgreementRepurchase(opType) || opType == 1052 || opType == 1053) {
            return 0.001;
        }
        if (isOptionExerciseOrAllotment(opType)) {
            const boost::shared_ptr<CInstrumentDetail> instrument = lookupInstrument(market, code);
            if (instrument && !isUnset(instrument->PriceTick)) {
                return instrument->PriceTick;
            }
            if (::isShanghaiLoan(market, code)) {
                return 0.001;
            }
            if (::isStock(market, code) || ::isShenzhenAssetsSupportedSecurities(market, code)) {
                return 0.01;
            }
            if (::isETF(market, code) || ::isFund(market, code) || ::isShenzhenLoan(market, code)) {
                return 0.001;
            }
            return genericTick(param);
        }
        if ((param.isFicc || DataHelper::isFiccBond(opType)) && ::isFiccBondStock(market, code)) {
            return ::isShanghaiMarket(market) ? 0.001 : 0.0001;
        }
        if (!::isHGTMarket(market) && !::isSGTMarket(market) && !::isHKMarket(market)) {
            return ::isOpenFund(market) ? 0.001 : genericTick(param);
        }
        if (isUnset(param.price)) {
            return genericTick(param);
        }
        const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
        return dataCenter ? dataCenter->getPriceDiff(market, code, param.price) : genericTick(param);
    }

    if (opType != -1) {
        const int tradeType = getBondTradeType(opType);
        if (tradeType != 0) {
            param.bondTradeType = static_cast<EBondTradeType>(tradeType);
        }
    }
    double tick = 0.0;
    if (param.bondTradeType != 0 && bondTradeTick(param, tick)) {
        return tick;
    }
    if ((param.bondTradeType >= 2 && param.bondTradeType <= 5) || DataHelper::isFiccBond(opType) ||
        DataHelper::isFiccBondBrokerType(param.brokerPriceType)) {
        return ::isShanghaiMarket(market) ? 0.001 : 0.0001;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument = paramInstrument(param);
    if (instrument) {
        return instrument->PriceTick;
    }
    return genericTick(param);
}

int getValuePrecisionByOpt(TickParameter& param)
{
    return getTickPrecision(getValueTickByOpt(param));
}

}  // namespace qnservice
