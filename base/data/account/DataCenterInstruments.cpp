// Instruments, prices, price steps, option-combination strategies, LMT statuses, exchange rates and currency
// names of the data center.
//
// Instruments live in the instrument centre of TraderCenter; the data center forwards to it and keeps only the
// inter-bank instruments it derives from the centre's inter-bank bonds. Without an instrument centre (or a quote
// primitive, for prices) the look-ups answer empty instead of failing.

#include "account/DataCenter.h"
#include "account/FutureExchangeNames.h"

#include <cmath>
#include <utility>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

#include "helper/LogOnceKeys.h"
#include "record/FutureMarketCode.h"
#include "records/AccountInfo.h"
#include "records/InstrumentTableRecords.h"
#include "records/MarketRecords.h"
#include "tessor/KeySplitter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

typedef boost::shared_lock<boost::shared_mutex> ReadGuard;
typedef boost::unique_lock<boost::shared_mutex> WriteGuard;

// Steps when no table bound covers a price.
const double kDefaultPriceStep = 0.01;
const double kDefaultOutterPriceStep = 0.0001;

// Trader type whose instruments the centre serves through an operation of their own.
const int kTraderTypeOtc = 512;

// Shanghai and Shenzhen connect accounts trade in HKD without a rate of their own.
const int kBrokerTypeHGT = 7;
const int kBrokerTypeSGT = 11;

boost::shared_ptr<IInstrumentCenter> instrumentCenter()
{
    boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter();
    if (!center) {
        QN_LOG_FMT(QN_LOG_WARN, "[datacenter] no instrument center installed");
    }
    return center;
}

IDataCenter::InstrumentList mapValues(const IDataCenter::InstrumentMap& instruments)
{
    IDataCenter::InstrumentList values;
    values.reserve(instruments.size());
    for (const auto& entry : instruments) {
        values.push_back(entry.second);
    }
    return values;
}

// Domestic tables exist for types 1, 3, 4 and 5; outer ones also for 100. Every other type reads table 1.
int normalisedPriceDiffType(int type)
{
    return (type == 1 || type == 3 || type == 4 || type == 5) ? type : 1;
}

int normalisedOutterPriceDiffType(int type)
{
    return (type == 1 || type == 3 || type == 4 || type == 5 || type == 100) ? type : 1;
}

// A table filed under a type no look-up reads is kept but never answered: an instrument of that ClassCode is
// stepped by table 1. Said once per setter and type.
void noteUnreadPriceDiffType(const char* setter, int type, const char* readTypes)
{
    // Never destroyed: a table may be filed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    QN_LOG_FMT(said->onceLevel(std::string(setter) + '|' + std::to_string(type), "DataCenter : price-step tables",
                               "types"),
               "DataCenter::{0} : the table of type {1} is filed but never read: look-ups read types {2} and every "
               "other type (ClassCode {1} included) reads table 1",
               setter, type, readTypes);
}

// A Hong Kong or connect price asked while no price-step table of its type is filed answers the default step, a
// tick that looks real (0.01 for 10.02, where the exchange's is 0.02). Said once per type.
void noteNoPriceDiffTable(int type)
{
    // Never destroyed: a tick may be asked from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    QN_LOG_FMT(said->onceLevel("getPriceDiff|" + std::to_string(type), "DataCenter : price-step tables", "types"),
               "DataCenter::getPriceDiff : no price-step table of type {0} filed (setPriceDiff, or the quote "
               "server's price steps through InstrumentHelper): the default step {1} answered",
               type, kDefaultPriceStep);
}

// The step of the smallest bound that is not below the price.
double stepOf(const IDataCenter::PriceDiffTable& table, double price, double fallback)
{
    const IDataCenter::PriceDiffTable::const_iterator it = table.lower_bound(price);
    return it == table.end() ? fallback : it->second;
}

void storePriceDiff(std::map<int, IDataCenter::PriceDiffTable>& tables, int type,
                    const IDataCenter::PriceDiffTable& table, bool overwrite)
{
    IDataCenter::PriceDiffTable& entry = tables[type];
    if (overwrite || entry.empty()) {
        entry = table;
    }
}

IDataCenter::PriceDiffTable findPriceDiff(const std::map<int, IDataCenter::PriceDiffTable>& tables, int type)
{
    const auto it = tables.find(type);
    return it == tables.end() ? IDataCenter::PriceDiffTable() : it->second;
}

// The currency of a market whose rate the market table holds; empty for markets traded in the account currency.
std::string currencyOfMarket(const std::string& market)
{
    if (market == "HK" || market == "HGT" || market == "SGT") return "HKD";
    if (market == "NYSE" || market == "NASDAQ") return "USD";
    return std::string();
}

// Markets in the account currency convert at 1. Each caller gets a record of its own, so nobody can change the
// rate others read.
boost::shared_ptr<CExchangeRateInfo> unitExchangeRate()
{
    const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
    rate->m_dBuyRate = 1.0;
    rate->m_dSellRate = 1.0;
    rate->m_dExchangeRate = 1.0;
    rate->m_dBuyRateAdjust = 0.0;
    rate->m_dSellRateAdjust = 0.0;
    return rate;
}

}  // namespace

// ---- Instruments of the instrument centre ------------------------------------------------------------------------

void DataCenter::setInstrumentDetail(const std::vector<std::string>& markets, const InstrumentList& instruments)
{
    if (const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter()) {
        center->setInstrumentDetail(markets, instruments);
    }
}

void DataCenter::updateInstruments(const InstrumentList& instruments)
{
    // Quote pushes may arrive before the host installs its centre; they are not worth a warning.
    if (const boost::shared_ptr<IInstrumentCenter> center = TraderCenter::instance()->getInstCenter()) {
        center->updateInstruments(instruments);
    }
}

IDataCenter::InstrumentMap DataCenter::getInstruments()
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? center->getInstruments() : InstrumentMap();
}

IDataCenter::InstrumentList DataCenter::getTraderTypeInstruments(EKpTraderType traderType)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    if (!center) return InstrumentList();
    const int type = static_cast<int>(traderType);
    return mapValues(type == kTraderTypeOtc ? center->getTraderType512Instruments()
                                            : center->getTraderTypeInstruments(type));
}

IDataCenter::InstrumentList DataCenter::getInstrumentsByFilter(const std::list<uint64_t>& filter)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? mapValues(center->getInstrumentsByFilter(filter)) : InstrumentList();
}

IDataCenter::InstrumentMap DataCenter::getExchangeInstruments(const std::string& market)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? center->getExchangeInstruments(market) : InstrumentMap();
}

IDataCenter::InstrumentMap DataCenter::getFutureMainContractInstruments(const std::string& market)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? center->getFutureMainContractInstruments(market) : InstrumentMap();
}

IDataCenter::InstrumentList DataCenter::getProductInstruments(const std::string& productId)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? center->getProductInstruments(productId) : InstrumentList();
}

IDataCenter::InstrumentPtr DataCenter::getYSWPInstrument(const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? center->getInstrument("YSWP", code) : InstrumentPtr();
}

IDataCenter::InstrumentPtr DataCenter::getInstrument(const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    return center ? center->getInstrumentByCode(code) : InstrumentPtr();
}

namespace {

// A futures instrument asked by the market code while the centre holds it under the exchange name (loaded rows
// carry "SHFE"), or the other way round: an empty answer that looks like an unlisted instrument. Said once per
// spelling and code.
void noteOtherFuturesSpelling(IInstrumentCenter& center, const std::string& market, const std::string& code)
{
    const std::string other = otherFuturesSpelling(market);
    if (other.empty() || !center.getInstrument(other, code)) {
        return;
    }
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);  // never destroyed, as the other once-lines
    QN_LOG_FMT(said->onceLevel(market + KEY_SPLITTER + code, "DataCenter::getInstrument :", "instruments"),
               "DataCenter::getInstrument : no instrument [{0}.{1}], while [{2}.{1}] is filed: ask by the market its "
               "rows carry (the loaders file futures under the exchange name)",
               market, code, other);
}

}  // namespace

IDataCenter::InstrumentPtr DataCenter::getInstrument(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter();
    if (!center) {
        return InstrumentPtr();
    }
    InstrumentPtr found = center->getInstrument(market, code);
    if (!found) {
        noteOtherFuturesSpelling(*center, market, code);
    }
    return found;
}

boost::shared_ptr<CPriceData> DataCenter::getPrice(int platformId, const std::string& market, const std::string& code)
{
    const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
    return primitive ? primitive->getPriceData(platformId, market, code) : boost::shared_ptr<CPriceData>();
}

// ---- Historical and inter-bank instruments -----------------------------------------------------------------------

// The data center keeps no historical instruments.
void DataCenter::setHistoricalInstrumentDetail(InstrumentList /*instruments*/, const std::string& /*date*/,
                                               const std::string& /*market*/)
{
}

IDataCenter::InstrumentPtr DataCenter::getHistoricalInstrument(const std::string& /*date*/,
                                                               const std::string& /*market*/,
                                                               const std::string& /*code*/)
{
    return InstrumentPtr();
}

IDataCenter::InstrumentMap DataCenter::getIBankInstrument()
{
    boost::lock_guard<boost::recursive_mutex> guard(m_mtxIBankInstruments);
    // Built once, from the first answer of the centre that holds any bond; the bonds do not change intraday.
    if (m_mapIBankInstruments.empty()) {
        if (const boost::shared_ptr<IInstrumentCenter> center = instrumentCenter()) {
            for (const auto& entry : center->getIBankBondInfos()) {
                const boost::shared_ptr<CIBankBondInfo>& bond = entry.second;
                if (!bond) continue;
                const InstrumentPtr instrument = boost::make_shared<CInstrumentDetail>();
                instrument->ExchangeID = bond->m_strExchangeID;
                instrument->InstrumentID = bond->m_strInstrumentID;
                instrument->InstrumentName = bond->m_strInstrumentName;
                instrument->ExpireDate = bond->m_strExpireDate;
                m_mapIBankInstruments[entry.first] = instrument;
            }
        }
    }
    return m_mapIBankInstruments;
}

IDataCenter::InstrumentPtr DataCenter::getIBankInstrumentByKey(std::string key)
{
    boost::lock_guard<boost::recursive_mutex> guard(m_mtxIBankInstruments);
    const auto it = m_mapIBankInstruments.find(key);
    return it == m_mapIBankInstruments.end() ? InstrumentPtr() : it->second;
}

// ---- Price steps -------------------------------------------------------------------------------------------------

void DataCenter::setPriceDiff(int type, const PriceDiffTable& table, bool overwrite)
{
    if (table.empty()) return;
    if (normalisedPriceDiffType(type) != type) noteUnreadPriceDiffType("setPriceDiff", type, "1, 3, 4 and 5");
    WriteGuard guard(m_mtxPriceDiff);
    storePriceDiff(m_mapPriceDiff, type, table, overwrite);
}

double DataCenter::getPriceDiff(int type, double price)
{
    const PriceDiffTable table = getMapPriceDiff(type);
    if (table.empty()) noteNoPriceDiffTable(normalisedPriceDiffType(type));
    return stepOf(table, price, kDefaultPriceStep);
}

double DataCenter::getPriceDiff(const std::string& market, const std::string& code, double price)
{
    // Only the Hong Kong board and the two connects quote in steps that depend on the price.
    if (!::isHGTMarket(market) && !::isSGTMarket(market) && !::isHKMarket(market)) {
        return kDefaultPriceStep;
    }
    const InstrumentPtr instrument = getInstrument(market, code);
    return getPriceDiff(instrument ? instrument->ClassCode : 1, price);
}

IDataCenter::PriceDiffTable DataCenter::getMapPriceDiff(int type)
{
    ReadGuard guard(m_mtxPriceDiff);
    return findPriceDiff(m_mapPriceDiff, normalisedPriceDiffType(type));
}

void DataCenter::setOutterPriceDiff(int type, const PriceDiffTable& table, bool overwrite)
{
    if (table.empty()) return;
    if (normalisedOutterPriceDiffType(type) != type) {
        noteUnreadPriceDiffType("setOutterPriceDiff", type, "1, 3, 4, 5 and 100");
    }
    WriteGuard guard(m_mtxPriceDiff);
    storePriceDiff(m_mapOutterPriceDiff, type, table, overwrite);
}

double DataCenter::getOutterPriceDiff(int type, double price)
{
    return stepOf(getOutterMapPriceDiff(type), price, kDefaultOutterPriceStep);
}

double DataCenter::getOutterPriceDiff(const std::string& market, const std::string& code, double price)
{
    if (!::isForeignMarket(market)) {
        return kDefaultOutterPriceStep;
    }
    const InstrumentPtr instrument = getInstrument(market, code);
    return getOutterPriceDiff(instrument ? instrument->ClassCode : 1, price);
}

IDataCenter::PriceDiffTable DataCenter::getOutterMapPriceDiff(int type)
{
    ReadGuard guard(m_mtxPriceDiff);
    return findPriceDiff(m_mapOutterPriceDiff, normalisedOutterPriceDiffType(type));
}

// ---- Option-combination strategies -------------------------------------------------------------------------------

IDataCenter::OptionCombStrategyMap DataCenter::getOptionCombStrategies()
{
    ReadGuard guard(m_mtxOptionCombStrategies);
    return m_mapOptionCombStrategies;
}

boost::shared_ptr<COptionCombStrategy> DataCenter::getOptionCombStrategy(const std::string& key)
{
    ReadGuard guard(m_mtxOptionCombStrategies);
    const auto it = m_mapOptionCombStrategies.find(key);
    return it == m_mapOptionCombStrategies.end() ? boost::shared_ptr<COptionCombStrategy>() : it->second;
}

boost::shared_ptr<COptionCombStrategy> DataCenter::getOptionCombStrategy(EPriceType priceType,
                                                                         const std::string& first,
                                                                         const std::string& second)
{
    return getOptionCombStrategy(COptionCombStrategy::genKey(priceType, first, second));
}

void DataCenter::setOptionCombStrategy(const boost::shared_ptr<COptionCombStrategy>& strategy)
{
    if (!strategy) return;
    const std::string key = strategy->getKey();
    WriteGuard guard(m_mtxOptionCombStrategies);
    m_mapOptionCombStrategies[key] = strategy;
}

void DataCenter::setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>& strategies)
{
    WriteGuard guard(m_mtxOptionCombStrategies);
    for (const boost::shared_ptr<COptionCombStrategy>& strategy : strategies) {
        if (strategy) {
            m_mapOptionCombStrategies[strategy->getKey()] = strategy;
        }
    }
}

// ---- LMT stock statuses ------------------------------------------------------------------------------------------

void DataCenter::setLMTStockStatusInfos(const LMTStatusInfoList& infos)
{
    WriteGuard guard(m_mtxLMTStatusInfos);
    m_mapLMTStatusInfos.clear();
    for (const boost::shared_ptr<CLMTStatusInfo>& info : infos) {
        if (info && info->m_record) {
            m_mapLMTStatusInfos[info->m_record->getKey()].push_back(info);
        }
    }
}

IDataCenter::LMTStatusInfoList DataCenter::getLMTStockStatusInfos(const std::string& key)
{
    ReadGuard guard(m_mtxLMTStatusInfos);
    const auto it = m_mapLMTStatusInfos.find(key);
    return it == m_mapLMTStatusInfos.end() ? LMTStatusInfoList() : it->second;
}

// ---- Exchange rates ----------------------------------------------------------------------------------------------

void DataCenter::setExchangeRateInfos(const ExchangeRateMap& rates)
{
    WriteGuard guard(m_mtxExchangeRates);
    m_mapMarketExchangeRates = rates;
}

void DataCenter::setExchangeRateInfosFromMoneyType(const ExchangeRateMap& rates)
{
    WriteGuard guard(m_mtxExchangeRates);
    m_mapMoneyTypeExchangeRates = rates;
}

void DataCenter::setExchangeRateInfo(const std::string& accountKey, const boost::shared_ptr<CExchangeRateInfo>& rate)
{
    WriteGuard guard(m_mtxExchangeRates);
    const auto it = m_mapAccountExchangeRates.find(accountKey);
    if (it == m_mapAccountExchangeRates.end()) {
        m_mapAccountExchangeRates.emplace(accountKey, rate);
        return;
    }
    boost::shared_ptr<CExchangeRateInfo>& stored = it->second;
    if (!rate) return;
    // An empty entry holds no rate to protect; otherwise only a newer version replaces the stored one.
    if (!stored || stored->m_strVersion < rate->m_strVersion) {
        stored = rate;
    }
}

boost::shared_ptr<CExchangeRateInfo> DataCenter::getExchangeRateInfo(const std::string& accountKey)
{
    {
        ReadGuard guard(m_mtxExchangeRates);
        const auto it = m_mapAccountExchangeRates.find(accountKey);
        if (it != m_mapAccountExchangeRates.end() && it->second) {
            return it->second;
        }
    }
    // Outside the rate lock: the store and the market rate take their own locks.
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) return boost::shared_ptr<CExchangeRateInfo>();
    const boost::shared_ptr<CAccountData> store = dataCenter->getAccount(accountKey);
    if (!store) return boost::shared_ptr<CExchangeRateInfo>();
    const boost::shared_ptr<CAccountInfo> account = store->getAccountInfo();
    if (!account || (account->m_nBrokerType != kBrokerTypeHGT && account->m_nBrokerType != kBrokerTypeSGT)) {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    boost::shared_ptr<CExchangeRateInfo> rate;
    getExchangeRateInfo(std::string("HK"), rate);
    return rate;
}

bool DataCenter::getExchangeRateInfo(const std::string& market, boost::shared_ptr<CExchangeRateInfo>& rate)
{
    const std::string currency = currencyOfMarket(market);
    if (currency.empty()) {
        rate = unitExchangeRate();
        return true;
    }
    {
        ReadGuard guard(m_mtxExchangeRates);
        const auto it = m_mapMarketExchangeRates.find(currency);
        if (it != m_mapMarketExchangeRates.end()) {
            rate = it->second;
            return true;
        }
    }
    // The rows are keyed by currency: one filed under a market name ("HGT") is never read. Said once per market,
    // outside the rate lock; never destroyed, as a rate may be asked from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(64);
    QN_LOG_FMT(said->onceLevel(market, "DataCenter::getExchangeRateInfo :", "markets"),
               "DataCenter::getExchangeRateInfo : no rate of \"{0}\" filed for market \"{1}\" "
               "(setExchangeRateInfos keys its rows by currency: \"HKD\", \"USD\"; HGT, SGT and HK share the \"HKD\" "
               "row, per-market rates are per-account rates): false answered",
               currency, market);
    return false;
}

bool DataCenter::getExchangeRateInfoByCurrency(const std::string& currency,
                                               boost::shared_ptr<CExchangeRateInfo>& rate)
{
    ReadGuard guard(m_mtxExchangeRates);
    auto it = m_mapMoneyTypeExchangeRates.find(currency);
    if (it != m_mapMoneyTypeExchangeRates.end()) {
        rate = it->second;
        return true;
    }
    it = m_mapMarketExchangeRates.find(currency);
    if (it != m_mapMarketExchangeRates.end()) {
        rate = it->second;
        return true;
    }
    return false;
}

void DataCenter::setHKExchangeRate(const double& rate)
{
    WriteGuard guard(m_mtxExchangeRates);
    m_dHKExchangeRate = rate;
}

double DataCenter::getHKExchangeRate()
{
    ReadGuard guard(m_mtxExchangeRates);
    return m_dHKExchangeRate;
}

// ---- Currency names ----------------------------------------------------------------------------------------------

std::string DataCenter::getCurrenCyName(const std::string& currency, double unit)
{
    // Dollar quotes come in dollars or in cents; the unit tells which.
    if (currency == "USD") {
        if (std::fabs(unit - 1.0) < 1e-5) return "美元";
        if (std::fabs(unit - 0.01) < 1e-5) return "美分";
        return std::string();
    }
    static const std::map<std::string, std::string> names = {
        {"RMB", "人民币"},   {"HKD", "港元"}, {"GBP", "英镑"},         {"EUR", "欧元"},
        {"AUD", "澳元"},     {"JPY", "日元"}, {"SGD", "新加坡元"},     {"CNH", "离岸人民币"},
        {"CHF", "瑞士法郎"}, {"CAD", "加拿大元"},
    };
    const auto it = names.find(currency);
    return it == names.end() ? std::string() : it->second;
}

}  // namespace qnservice
