#pragma once
// The process-wide data center: the registry of account stores and the market, instrument, rate and bond tables
// every part of the client shares. The host constructs one and installs it in TraderCenter.
//
// Locks. Each group of members has its own lock (some groups share one, as marked below): shared mutexes for
// the read-mostly groups, recursive mutexes for the rest. No operation holds two group locks at once, and no
// account store is called under the accounts lock, so a store's own locks are never nested inside it. The one
// lock held across two groups is m_mtxAccountWriters, which serialises registrations and removals so that the
// accounts and their account infos change together; readers never take it.
//
// The registry lives here and in DataCenter.cpp; the market tables in DataCenterMarkets.cpp, instruments, price
// steps, strategies and rates in DataCenterInstruments.cpp, bonds, HS accounts and code mapping in
// DataCenterBonds.cpp.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/shared_mutex.hpp>
#include <boost/unordered_map.hpp>

#include "account/CAccountData.h"
#include "tessor/IDataKey.h"
#include "tradercenter/IDataCenter.h"
#include "utils/ReadMostlyMutex.h"

namespace qnservice {

class CAccountRegistrySnapshot;
class CBondValuationInfoDetail;
class CLogOnceKeys;

// How the host started the client. The data center builds its default store (the empty key) in this mode; a store
// the host creates takes its mode from its own constructor, CAccountData(interval, mode), not from the data
// center: pass the same mode there (a CAccountData() is in normal mode whatever the data center's).
enum E_STARTUP_MODE {
    STARTUP_NORMAL = ACCOUNT_STARTUP_NORMAL,
    STARTUP_SERVER_POSITION = ACCOUNT_STARTUP_SERVER_POSITION,
    STARTUP_LOCAL_ACCOUNT = ACCOUNT_STARTUP_LOCAL_ACCOUNT,
    STARTUP_PLAIN_STATICS = ACCOUNT_STARTUP_PLAIN_STATICS,
    STARTUP_PRICE_PUBLISH = ACCOUNT_STARTUP_PRICE_PUBLISH,
};

class DataCenter : public IDataCenter {
public:
    // Price-update interval of the default store, in milliseconds.
    static constexpr int kGlobalDataPriceInterval = 3000;

    // Builds every table empty and the default store, registered under the empty key.
    DataCenter();
    // The same, the default store built in `mode`; the host's stores are not changed by it (see E_STARTUP_MODE).
    explicit DataCenter(E_STARTUP_MODE mode);
    // Clears no store: each store goes when its last holder lets it go.
    ~DataCenter() override;

    // ---- Accounts ------------------------------------------------------------------------------------------------
    // Registers the store under the key; a different store registered there before is cleared. An empty store is
    // refused.
    void addAccount(const std::string& accountKey, const boost::shared_ptr<CAccountData>& store) override;
    boost::shared_ptr<CAccountData> getAccount(const std::string& accountKey) override;
    std::string getActKeyByActId(const std::string& accountId, int brokerType) override;
    // Unregisters the store and its account info; the store itself is left as it is: its records, and its
    // subscriptions, which still receive what is pushed to the store itself. From then on records pushed here
    // for the key are dropped and the store raises no record signal. A push already under way files its record.
    void removeAccount(const std::string& accountKey) override;
    // Records for a key without a store go to the default store when the key is that of an account without
    // identity (a default CAccountInfo), and are dropped otherwise: INFO once per key, DEBUG per record. Nothing
    // counts them for the host: the later addAccount replays none and says at INFO how many were dropped.
    void updateData(const std::string& accountKey, const boost::shared_ptr<IData>& record) override;
    // The store's subscription (CAccountData::subscribe); an empty handle, and nothing kept for a later
    // registration, when no store is registered under the key (INFO once per key, DEBUG after).
    boost::shared_ptr<DataSubTable::SubRequest> subscribe(const std::string& accountKey, int typeId,
                                                          const std::string& recordKey,
                                                          const DataCallback& callback) override;

    // ---- Instruments, exchanges and markets ----------------------------------------------------------------------
    boost::shared_ptr<CPriceData> getPrice(int platformId, const std::string& market,
                                           const std::string& code) override;
    void setInstrumentDetail(const std::vector<std::string>& markets, const InstrumentList& instruments) override;
    void updateInstruments(const InstrumentList& instruments) override;
    void setExchanges(const std::vector<boost::shared_ptr<CExchangeDetail>>& exchanges) override;
    boost::shared_ptr<CExchangeDetail> getExchange(const std::string& market) override;
    void setUpToDate(bool upToDate) override;
    bool isUpToDate() const override;
    InstrumentMap getInstruments() override;
    InstrumentList getTraderTypeInstruments(EKpTraderType traderType) override;
    InstrumentList getInstrumentsByFilter(const std::list<uint64_t>& filter) override;
    InstrumentMap getExchangeInstruments(const std::string& market) override;
    InstrumentMap getFutureMainContractInstruments(const std::string& market) override;
    InstrumentList getProductInstruments(const std::string& productId) override;
    InstrumentPtr getYSWPInstrument(const std::string& code) override;
    InstrumentPtr getInstrument(const std::string& code) override;
    InstrumentPtr getInstrument(const std::string& market, const std::string& code) override;
    void setMarketTime(const std::map<std::string, int64_t>& times) override;
    int64_t getMarketTime(const std::string& market) override;
    void setMarketStatus(const std::string& market, int status) override;
    int getMarketStatus(const std::string& market) override;
    std::string getGgtTradeDay(const std::string& market) override;
    std::string getOsbTradeDay(const std::string& market) override;
    std::string getMaxTradeDay() override;
    std::string getStockTradeDay() override;
    std::string getStockOptionTradeDay() override;
    std::string getMarketTradeDay(const std::string& market) override;
    ExchangeMap getMapExchange() override;
    void getMarketAndTradeDay(std::vector<std::string>& markets, std::vector<std::string>& tradeDays) override;

    // ---- Stores --------------------------------------------------------------------------------------------------
    // Every registered store in key order; the default store, under the empty key and there from construction,
    // comes first while registered (removeAccount("") takes it out).
    std::vector<boost::shared_ptr<CAccountData>> getAccounts() override;
    const boost::shared_ptr<CAccountData>& getGlobalData() const override;

    // ---- Price steps ---------------------------------------------------------------------------------------------
    void setPriceDiff(int type, const PriceDiffTable& table, bool overwrite) override;
    double getPriceDiff(int type, double price) override;
    double getPriceDiff(const std::string& market, const std::string& code, double price) override;
    PriceDiffTable getMapPriceDiff(int type) override;
    void setOutterPriceDiff(int type, const PriceDiffTable& table, bool overwrite) override;
    double getOutterPriceDiff(int type, double price) override;
    double getOutterPriceDiff(const std::string& market, const std::string& code, double price) override;
    PriceDiffTable getOutterMapPriceDiff(int type) override;

    // ---- Exchange statuses ---------------------------------------------------------------------------------------
    // Files the status under its key and under exchange + product, replacing the earlier one. The exchange is
    // compared as filed: a status filed as "SHFE" answers for "SHFE", not for "SF". This table is not the one of
    // setMarketStatus / getMarketStatus, and DataHelper::isFutureTrading reads the store's records, not it.
    void updateExchangeStatus(boost::shared_ptr<CExchangeStatus> status) override;
    // Some exchange-level status (empty product and instrument) is '2', continuous trading.
    bool isAnyMarketTrading() override;
    // The exchange-level status of the market, spelt as filed, is '2'. Asked "SHFE" while the statuses carry "SF"
    // (or the other way), false, said at INFO once per market naming the spelling filed.
    bool isMarketTrading(const std::string& market) override;
    // Nothing filed under market + product: false, said at INFO once per market and product (naming the spelling
    // filed when only the other one of a futures exchange has the status).
    bool isMarketAuctionTrading(const std::string& market, const std::string& product,
                                const std::string& code) override;

    // ---- K-lines -------------------------------------------------------------------------------------------------
    void setKLineDatas(const KLineStatTable& stats) override;
    void setKLineDatas(const KLineTable& klines) override;
    void getKLineDatas(const std::string& market, const std::string& code, KLineStatMap& stats) override;
    KLineMap getKLineDatas(const std::string& market, const std::string& code) override;
    void setKLineDatasStatus(EKpKlineDataStatus status) override;
    EKpKlineDataStatus getKLineDatasStatus() override;
    EKpKlineDataStatus getKLineStatStatus() override;

    // ---- Trade dates ---------------------------------------------------------------------------------------------
    std::vector<int> getTradeDates(const std::string& market) override;
    int getLastTradeDate(const std::string& market) override;

    // ---- Historical instruments ----------------------------------------------------------------------------------
    // Kept nowhere: the set drops the list and the get answers an empty pointer for any date, market and code.
    // Both are virtual: a host keeps the lists of InstrumentHelper::getHistoricalStockListFromNet (which calls
    // the set only, date "YYYYMMDD") by a subclass overriding the two, installed by TraderCenter::setDataCenter.
    void setHistoricalInstrumentDetail(InstrumentList instruments, const std::string& date,
                                       const std::string& market) override;
    InstrumentPtr getHistoricalInstrument(const std::string& date, const std::string& market,
                                          const std::string& code) override;

    // ---- Option-combination strategies and LMT statuses ----------------------------------------------------------
    OptionCombStrategyMap getOptionCombStrategies() override;
    boost::shared_ptr<COptionCombStrategy> getOptionCombStrategy(const std::string& key) override;
    // By COptionCombStrategy::genKey(priceType, first, second): first is the market, second the strategy code.
    boost::shared_ptr<COptionCombStrategy> getOptionCombStrategy(EPriceType priceType, const std::string& first,
                                                                 const std::string& second) override;
    void setOptionCombStrategy(const boost::shared_ptr<COptionCombStrategy>& strategy) override;
    void setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>& strategies) override;
    // Replaces the whole table: each status is filed, in order, under m_record->getKey() of its record ("SH____600000"
    // for an instrument); a status without a record is dropped.
    void setLMTStockStatusInfos(const LMTStatusInfoList& infos) override;
    // The statuses filed under the record key; empty for an unknown key.
    LMTStatusInfoList getLMTStockStatusInfos(const std::string& key) override;

    // ---- Exchange rates ------------------------------------------------------------------------------------------
    void setExchangeRateInfos(const ExchangeRateMap& rates) override;
    void setExchangeRateInfosFromMoneyType(const ExchangeRateMap& rates) override;
    void setExchangeRateInfo(const std::string& accountKey, const boost::shared_ptr<CExchangeRateInfo>& rate) override;
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& accountKey) override;
    bool getExchangeRateInfo(const std::string& market, boost::shared_ptr<CExchangeRateInfo>& rate) override;
    bool getExchangeRateInfoByCurrency(const std::string& currency,
                                       boost::shared_ptr<CExchangeRateInfo>& rate) override;
    void setHKExchangeRate(const double& rate) override;
    double getHKExchangeRate() override;

    // ---- Bonds ---------------------------------------------------------------------------------------------------
    void setConvertibleExpiresInfos(const ConvertibleExpiresMap& infos) override;
    boost::shared_ptr<CConvertibleExpires> getConvertibleExpiresInfo(const std::string& code) override;
    ConvertibleExpiresMap getConvertibleExpiresInfos() override;
    double getBondValuationPriceByType(const std::string& market, const std::string& code, int priceType) override;
    void updateBondValuationData(const std::vector<boost::shared_ptr<IData>>& records) override;
    // Inter-bank instruments, built once from the instrument centre's inter-bank bond records
    // (IInstrumentCenter::getIBankBondInfos, CMemoryInstrumentCenter::setIBankBondInfos) on the first call that
    // finds some, under the keys of that table (the default centre: the map keys given to setIBankBondInfos, as
    // given); never rebuilt while the data center lives.
    // Instruments filed with setInstrumentDetail are not among them.
    InstrumentMap getIBankInstrument() override;
    // A look-up in that cache only: empty until getIBankInstrument has built it.
    InstrumentPtr getIBankInstrumentByKey(std::string key) override;
    // Replaces the market's whole table (rows filed before, the host's included, go); an empty vector changes
    // nothing. InstrumentHelper::getBondTradeInfo (table 2027) ends in this call.
    void setBondTradeInfos(const std::string& market,
                           const std::vector<boost::shared_ptr<CBondTradeInfo>>& infos) override;
    // The stored row of market, code and trade kind, else empty. With create true and market "SH" only, a row
    // built from the setting "getSHFixIncomeLimit" of the kind (not stored, a new one per call); without that
    // setting, or for another market, create changes nothing. A built row carries the market, code and kind asked.
    boost::shared_ptr<CBondTradeInfo> getBondTradeInfo(const std::string& market, const std::string& code,
                                                       int tradeType, bool create) override;
    BondTradeInfoTable getBondInfos() override;
    void setBondLevelInfos(const BondLevelTable& levels) override;
    void getBondLevelInfos(const std::string& code, std::string& firstLevel, std::string& secondLevel) override;
    BondLevelTable getBondLevelInfos() override;
    std::string getBondGuaranteeInfo(const std::string& code) override;
    int getBondIssuingMethodInfo(const std::string& code) override;
    void setBondLevelCategoryInfos(const std::map<int, std::string>& names) override;
    std::string getBondLevelCategoryNameById(int id) override;
    void setIssureRatingCategoryInfos(const std::map<int, std::string>& names) override;
    std::string getIssureRatingCategoryNameById(int id) override;
    void setGuarantorRatingCategoryInfos(const std::map<int, std::string>& names) override;
    std::string getGuarantorRatingCategoryNameById(int id) override;
    std::string getCurrenCyName(const std::string& currency, double unit) override;

    // ---- HS accounts ---------------------------------------------------------------------------------------------
    void updateHSSecuToAccKey(const std::map<uint64_t, std::string>& accountKeys) override;
    std::string getAcckeyByHsSecu(uint64_t secuAccountId) override;
    void updateMapHsAccountInfo(uint64_t key, const boost::shared_ptr<CHsAccountInfo>& info) override;
    boost::shared_ptr<CHsAccountInfo> getHsAccountInfo(const boost::shared_ptr<CAccountInfo>& account) override;

    // ---- Bond information of the instrument centre ---------------------------------------------------------------
    void setCBondInfos(const CBondInfoMap& infos) override;
    boost::shared_ptr<CBondInfo> getCBondInfo(const std::string& market, const std::string& code) override;
    CBondInfoMap getCBondInfos() override;
    std::map<std::string, std::vector<std::string>> getCBondSameIssuer(const std::string& code) override;
    void setBondInterestPayInfos(const BondInterestPayMap& infos) override;
    boost::shared_ptr<CBondInterestPayInfo> getBondInterestPayInfo(const std::string& market,
                                                                   const std::string& code) override;
    BondInterestPayMap getBondInterestPayInfos() override;

    // ---- Code mapping and configuration --------------------------------------------------------------------------
    void setCodeMapping() override;
    std::string getNewCodeFromCodeMapping(const std::string& code) override;
    std::map<std::string, std::string> getOldCodeMapping() override;
    int getTechStockDate() override;

    // ---- Trade dates and the maximum trade day (not part of the interface) ---------------------------------------
    // Dates in milliseconds since the epoch (00:00 UTC+8 of each day, as the calendar loaders give them); stored
    // in seconds, which getTradeDates answers. The unit is not checked: days given in seconds are taken, no line,
    // as January 1970 (1704211200 for 20240103 is stored as 1704211, a day of 19700121). The map form files a
    // futures market code under its exchange name ("SF" and "SFO" under "SHFE", "ZF" "CZCE", "DF" "DCE", "IF"
    // "CFFEX", "GF" "GFEX", "HKEX" "HKIF"): getTradeDates("SF") then answers empty (once at INFO, naming
    // "SHFE"), getTradeDates("SHFE") and getLastTradeDate("SF") find it. The market form files the text as given.
    // Each call replaces the whole calendar of each market it names (a second load's rows alone remain, no
    // line); the other markets keep theirs.
    void setTradeDates(const std::map<std::string, std::vector<int64_t>>& dates);
    void setTradeDates(const std::string& market, std::vector<int64_t>& dates);
    // Raises the maximum trade day ("yyyymmdd") to tradeDay when it is later (compared as texts); for "SH" or "SZ"
    // also the stock trade day (getStockTradeDay), which the pledge-expiry reminder of
    // DataHelper::savePledgeDebtbyDeal reads. Never lowers either. There is one maximum trade day whatever the
    // market, and the stock day is a mark of its own: each rises on its own comparison, so after SF 20240110 an SH
    // 20240109 leaves the maximum day and still raises the stock day from 20240108, no line.
    void setMaxTradeDay(const std::string& market, const std::string& tradeDay);

    // ---- Registration changes (not part of the interface) --------------------------------------------------------
    // A count raised by every change that can change which store a DataCenter holds under a key: a store
    // registered or removed, a data center made or gone, a store's account set. An answer found at one value of
    // the count holds while the count keeps it.
    static uint64_t registryChanges();
    // Raises the registration-change count by one; called by every change that can move a store under a key.
    static void noteRegistryChange();

    // ---- Market kinds of the instrument centre (not part of the interface) ---------------------------------------
    // Whether the instrument centre holds the code on a market of the kind the name says (a stock, future, gold,
    // stock-option, futures-option, NEEQ, Hong Kong stock, Shenzhen connect, foreign-future or foreign-stock
    // market; hasCode: any market); false while no instrument centre is installed.
    bool hasStock(const std::string& code);
    // Whether the instrument centre holds the code on a futures market; false without an instrument centre.
    bool hasFuture(const std::string& code);
    // Whether the instrument centre holds the code on a gold market; false without an instrument centre.
    bool hasGold(const std::string& code);
    // Whether the instrument centre holds the code on a stock-option market; false without an instrument centre.
    bool hasOption(const std::string& code);
    // Whether the instrument centre holds the code on a futures-option market; false without an instrument centre.
    bool hasFutureOption(const std::string& code);
    // Whether the instrument centre holds the code on a NEEQ market; false without an instrument centre.
    bool hasNeeq(const std::string& code);
    // Whether the instrument centre holds the code on a Hong Kong stock market; false without an instrument
    // centre.
    bool hasHkstock(const std::string& code);
    // Whether the instrument centre holds the code on a Shenzhen connect market; false without an instrument
    // centre.
    bool hasSkstock(const std::string& code);
    // Whether the instrument centre holds the code on a foreign futures market; false without an instrument
    // centre.
    bool hasOuterFuture(const std::string& code);
    // Whether the instrument centre holds the code on a foreign stock market; false without an instrument centre.
    bool hasOuterStock(const std::string& code);
    // Whether the instrument centre holds the code on any market; false without an instrument centre.
    bool hasCode(const std::string& code);
    // Always false: no instrument is an inter-bank stock future.
    bool hasIBStockFuture(const std::string& code);

private:
    // The store registered under the key (no fallback).
    boost::shared_ptr<CAccountData> findAccount(const std::string& accountKey);
    // A new snapshot of m_mapAccounts; the caller holds the accounts lock exclusively (or is the constructor).
    void renewSnapshot();

    const E_STARTUP_MODE m_eStartupMode;
    std::atomic<bool> m_bUpToDate;
    boost::shared_ptr<CAccountData> m_globalData;

    // Serialises addAccount and removeAccount across their two groups; taken before either group lock.
    boost::mutex m_mtxAccountWriters;

    // Changed by registrations only; read by a thread whenever the registry changed since its last look-up.
    mutable utils::CReadMostlyMutex m_mtxAccounts;
    std::map<std::string, boost::shared_ptr<CAccountData>> m_mapAccounts;
    // The same entries, hashed and never changed once made: every change of m_mapAccounts makes a new one under
    // the lock. Threads keep the one they found until the registry changes, and look up in it without the lock.
    boost::shared_ptr<const CAccountRegistrySnapshot> m_snapshot;

    mutable boost::shared_mutex m_mtxAccountInfos;
    std::map<std::string, boost::shared_ptr<CAccountInfo>> m_mapAccountInfos;

    // Market to trade dates, seconds since the epoch.
    mutable boost::shared_mutex m_mtxTradeDates;
    std::map<std::string, std::vector<int>> m_mapTradeDates;

    mutable boost::shared_mutex m_mtxStockTradeDay;
    std::string m_strStockTradeDay;

    mutable boost::recursive_mutex m_mtxKLineDatas;
    KLineTable m_mapKLineDatas;
    EKpKlineDataStatus m_eKLineDatasStatus;

    mutable boost::recursive_mutex m_mtxKLineStats;
    KLineStatTable m_mapKLineStats;
    EKpKlineDataStatus m_eKLineStatStatus;

    // One lock for both tables.
    mutable boost::shared_mutex m_mtxPriceDiff;
    std::map<int, PriceDiffTable> m_mapPriceDiff;
    std::map<int, PriceDiffTable> m_mapOutterPriceDiff;

    mutable boost::shared_mutex m_mtxOptionCombStrategies;
    OptionCombStrategyMap m_mapOptionCombStrategies;

    // One lock for the exchanges and the maximum trade day.
    mutable boost::shared_mutex m_mtxExchanges;
    ExchangeMap m_mapExchanges;
    std::string m_strMaxTradeDay;

    mutable boost::recursive_mutex m_mtxMarketTimes;
    std::map<std::string, int64_t> m_mapMarketTimes;

    mutable boost::recursive_mutex m_mtxMarketStatuses;
    std::map<std::string, int> m_mapMarketStatuses;

    // One lock for both indexes: by record key, and by market followed by product.
    mutable boost::recursive_mutex m_mtxExchangeStatuses;
    std::map<std::string, boost::shared_ptr<CExchangeStatus>> m_mapExchangeStatusByKey;
    std::map<std::string, boost::shared_ptr<CExchangeStatus>> m_mapExchangeStatusByProduct;

    mutable boost::shared_mutex m_mtxLMTStatusInfos;
    boost::unordered_map<std::string, LMTStatusInfoList> m_mapLMTStatusInfos;

    // Old code to new code.
    mutable boost::recursive_mutex m_mtxCodeMapping;
    std::map<std::string, std::string> m_mapCodeMapping;

    // One lock for the three rate tables and the HK rate.
    mutable boost::shared_mutex m_mtxExchangeRates;
    ExchangeRateMap m_mapMarketExchangeRates;    // by currency
    ExchangeRateMap m_mapAccountExchangeRates;   // by account key
    ExchangeRateMap m_mapMoneyTypeExchangeRates; // by money type
    double m_dHKExchangeRate;

    // utils::hash of market + code to valuation record.
    mutable boost::recursive_mutex m_mtxBondValuations;
    std::map<uint64_t, boost::shared_ptr<CBondValuationInfoDetail>> m_mapBondValuations;

    mutable boost::recursive_mutex m_mtxIBankInstruments;
    InstrumentMap m_mapIBankInstruments;

    // One lock for both HS maps.
    mutable boost::recursive_mutex m_mtxHsAccounts;
    std::map<uint64_t, std::string> m_mapHsSecuToAccountKey;
    std::map<uint64_t, boost::shared_ptr<CHsAccountInfo>> m_mapHsAccountInfos;

    mutable boost::shared_mutex m_mtxBondTradeInfos;
    BondTradeInfoTable m_mapBondTradeInfos;

    mutable boost::shared_mutex m_mtxBondLevelInfos;
    BondLevelTable m_mapBondLevelInfos;

    mutable boost::shared_mutex m_mtxBondLevelCategories;
    std::map<int, std::string> m_mapBondLevelCategories;

    mutable boost::shared_mutex m_mtxIssuerRatingCategories;
    std::map<int, std::string> m_mapIssuerRatingCategories;

    mutable boost::shared_mutex m_mtxGuarantorRatingCategories;
    std::map<int, std::string> m_mapGuarantorRatingCategories;

    // The lines of a record pushed under a key without a store: DEBUG per record, INFO once per key.
    void logDroppedRecord(const std::string& accountKey, const IData& record);
    // The unregistered keys said at INFO already (a bounded set: the keys come from the host).
    std::unique_ptr<CLogOnceKeys> m_unregisteredKeysSaid;   // also counts the records dropped per key
    std::unique_ptr<CLogOnceKeys> m_unsubscribableKeysSaid; // keys subscribed to without a store
};

}  // namespace qnservice
