#pragma once
// Base of the client's data center. The library's DataCenter implements it and the host registers that object
// with TraderCenter; the rest of the client reaches accounts and shared market tables through it.
//
// Every operation has a body here that answers "nothing" (an empty pointer, an empty table, false, 0), so a
// test double or a partial host implementation overrides only what it serves. DataCenter overrides them all.
//
// Getters answer copies: the data center's tables change under other threads, and a reference handed out after
// the table's lock is released could dangle when the entry is replaced or removed. getGlobalData is the one
// reference: the default store is fixed for the data center's lifetime.
//
// Threads. Any thread may push, subscribe and look up at any time. The slots of onDataUpdate run on the thread
// that pushed the record, once its store has filed it; those of onDatasUpdate on the thread that calls the
// store's flushDatas; subscription callbacks on the pushing thread too. None runs under a lock of the store, so
// a slot or callback may push, subscribe or release a handle. Records pushed to a store raise the signals only
// while the store is the one registered under its account key and is initialised (tested for each record just
// before the raise); SubAccount raises onDataUpdate itself for a sub-account's changed login status. Calls from
// a thread that is ending (a thread-local's destructor, a thread's exit hook) and from a static destructor at
// process exit are served like any other: DataCenter then looks the store up under its lock and keeps nothing
// for the thread.

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/unordered_map.hpp>

#include "tessor/IDataKey.h"
#include "tradercenter/SlotGuard.h"
#include "utils/QNError.h"
#include "utils/SubTable.h"

namespace quoter {
struct KLineData;
}  // namespace quoter

namespace qnservice {

class CAccountData;
class CAccountInfo;
class CBondInfo;
class CBondInterestPayInfo;
class CBondTradeInfo;
class CConvertibleExpires;
class CExchangeDetail;
class CExchangeRateInfo;
class CExchangeStatus;
class CHsAccountInfo;
class CInstrumentDetail;
class CKLineDataStat;
class CLMTStatusInfo;
class COptionCombStrategy;
class CPriceData;
class IData;

// Enums of the record library carried as plain ints; the full definitions (with the same int base) live with
// the records that use them.
enum EKpTraderType : int;
enum EPriceType : int;
enum EKpKlineDataStatus : int;

// Rating and issuing data of one bond, as the bond-level table of the quote server gives it.
struct BondInfo {
    std::string m_strColumn2Text;
    std::string m_strCode;  // the key of the structure in the level table
    std::string m_strColumn1Text;
    std::string m_strFirstLevel;
    std::string m_strColumn17Text;
    std::string m_strColumn17Hash;  // decimal text of utils::hash of the column-17 text
    std::string m_strSecondLevel;
    int m_nIssuingMethod = 0;
    std::string m_strColumn29Text;
    std::string m_strGuarantee;
};

namespace detail {
// Counts the changes that can turn an answer "no slot ever connected" into a yes, anywhere in the process: a
// watched signal's first slot, a data center installed in a locator. Such an answer found at one value of the
// count holds while the count keeps it.
uint64_t watchedSignalChanges();
void noteWatchedSignalChange();
}  // namespace detail

// A boost::signals2 signal that remembers whether a slot was ever connected to it through connect or
// connect_extended. Raising a signal takes its mutex, one word that every raising thread writes; a raiser that
// asks everConnected first skips that while nobody listens. Once true it stays true, also after disconnection.
template <class Signature, class Combiner>
class CWatchedSignal : public boost::signals2::signal<Signature, Combiner> {
    typedef boost::signals2::signal<Signature, Combiner> Base;

public:
    template <class... Args>
    boost::signals2::connection connect(Args&&... args)
    {
        noteConnected();
        return Base::connect(std::forward<Args>(args)...);
    }
    template <class... Args>
    boost::signals2::connection connect_extended(Args&&... args)
    {
        noteConnected();
        return Base::connect_extended(std::forward<Args>(args)...);
    }
    bool everConnected() const { return m_bEverConnected.load(std::memory_order_acquire); }

private:
    // The flag first, then the count: who sees the count moved sees the flag.
    void noteConnected()
    {
        if (!m_bEverConnected.exchange(true, std::memory_order_acq_rel)) {
            detail::noteWatchedSignalChange();
        }
    }

    std::atomic<bool> m_bEverConnected{false};
};

class IDataCenter {
public:
    // One record of an account changed (the error tells a failed update from a normal one). A slot that throws
    // is logged and the next slot still runs (CSlotGuardCombiner).
    typedef CWatchedSignal<void(boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError),
                           CSlotGuardCombiner>
        DataUpdateSignal;
    // A batch of records of an account changed.
    typedef CWatchedSignal<void(boost::shared_ptr<CAccountInfo>, std::vector<boost::shared_ptr<IData>>),
                           CSlotGuardCombiner>
        DatasUpdateSignal;

    // Subscriptions to the records of an account store.
    typedef utils::SubTable<IDataKey, boost::shared_ptr<IData>> DataSubTable;
    typedef boost::function<void(const boost::shared_ptr<IData>&)> DataCallback;

    typedef boost::shared_ptr<CInstrumentDetail> InstrumentPtr;
    // Instrument key (or other text key) to instrument.
    typedef std::map<std::string, InstrumentPtr> InstrumentMap;
    typedef std::vector<InstrumentPtr> InstrumentList;

    // K-lines of one instrument by k-line key, and the whole table by market, then code.
    typedef std::map<std::string, boost::shared_ptr<quoter::KLineData>> KLineMap;
    typedef std::map<std::string, std::map<std::string, KLineMap>> KLineTable;
    // K-line statistics of one instrument, and the whole table by market + "_" + code. The records belong to
    // whoever set them; the data center neither copies nor frees them.
    typedef std::map<int, CKLineDataStat*> KLineStatMap;
    typedef std::map<std::string, KLineStatMap> KLineStatTable;

    // Price bound to price step.
    typedef std::map<double, double> PriceDiffTable;
    typedef std::map<std::string, boost::shared_ptr<CExchangeDetail>> ExchangeMap;
    typedef std::map<std::string, boost::shared_ptr<COptionCombStrategy>> OptionCombStrategyMap;
    typedef std::vector<boost::shared_ptr<CLMTStatusInfo>> LMTStatusInfoList;
    typedef std::map<std::string, boost::shared_ptr<CExchangeRateInfo>> ExchangeRateMap;
    typedef std::map<std::string, boost::shared_ptr<CConvertibleExpires>> ConvertibleExpiresMap;
    // Market, then the record's 64-bit hash key.
    typedef std::map<std::string, std::map<uint64_t, boost::shared_ptr<CBondTradeInfo>>> BondTradeInfoTable;
    // Bond code to its rating and issuing data.
    typedef boost::unordered_map<std::string, boost::shared_ptr<BondInfo>> BondLevelTable;
    typedef std::map<std::string, boost::shared_ptr<CBondInfo>> CBondInfoMap;
    typedef std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>> BondInterestPayMap;

    IDataCenter();
    virtual ~IDataCenter();

    IDataCenter(const IDataCenter&) = delete;
    IDataCenter& operator=(const IDataCenter&) = delete;

    // ---- Accounts ---------------------------------------------------------------------------------------------------
    virtual void addAccount(const std::string& /*accountKey*/, const boost::shared_ptr<CAccountData>& /*store*/) {}
    // The account store registered under the account key, or empty. Returned by value: the registry may drop the
    // entry at any time, and the caller's copy keeps the store alive.
    virtual boost::shared_ptr<CAccountData> getAccount(const std::string& accountKey) = 0;
    // The key of the first registered account with this account id and broker type, or "_".
    virtual std::string getActKeyByActId(const std::string& /*accountId*/, int /*brokerType*/) { return "_"; }
    // Unregisters the store; DataCenter leaves the store, its records and its subscriptions as they are.
    virtual void removeAccount(const std::string& /*accountKey*/) {}
    // Hands a record pushed by the host to the store of the account key; DataCenter drops it when no store is
    // registered under the key.
    virtual void updateData(const std::string& /*accountKey*/, const boost::shared_ptr<IData>& /*record*/) {}
    // Subscription to records of a store; empty when the account is not registered (nothing is kept for a later
    // registration).
    virtual boost::shared_ptr<DataSubTable::SubRequest> subscribe(const std::string& /*accountKey*/, int /*typeId*/,
                                                                  const std::string& /*recordKey*/,
                                                                  const DataCallback& /*callback*/)
    {
        return boost::shared_ptr<DataSubTable::SubRequest>();
    }

    // ---- Instruments, exchanges and markets -------------------------------------------------------------------------
    virtual boost::shared_ptr<CPriceData> getPrice(int /*platformId*/, const std::string& /*market*/,
                                                   const std::string& /*code*/)
    {
        return boost::shared_ptr<CPriceData>();
    }
    virtual void setInstrumentDetail(const std::vector<std::string>& /*markets*/,
                                     const InstrumentList& /*instruments*/)
    {
    }
    virtual void updateInstruments(const InstrumentList& /*instruments*/) {}
    virtual void setExchanges(const std::vector<boost::shared_ptr<CExchangeDetail>>& /*exchanges*/) {}
    virtual boost::shared_ptr<CExchangeDetail> getExchange(const std::string& /*market*/)
    {
        return boost::shared_ptr<CExchangeDetail>();
    }
    virtual void setUpToDate(bool /*upToDate*/) {}
    virtual bool isUpToDate() const { return false; }
    virtual InstrumentMap getInstruments() { return InstrumentMap(); }
    virtual InstrumentList getTraderTypeInstruments(EKpTraderType /*traderType*/) { return InstrumentList(); }
    virtual InstrumentList getInstrumentsByFilter(const std::list<uint64_t>& /*filter*/) { return InstrumentList(); }
    virtual InstrumentMap getExchangeInstruments(const std::string& /*market*/) { return InstrumentMap(); }
    virtual InstrumentMap getFutureMainContractInstruments(const std::string& /*market*/) { return InstrumentMap(); }
    virtual InstrumentList getProductInstruments(const std::string& /*productId*/) { return InstrumentList(); }
    virtual InstrumentPtr getYSWPInstrument(const std::string& /*code*/) { return InstrumentPtr(); }
    virtual InstrumentPtr getInstrument(const std::string& /*code*/) { return InstrumentPtr(); }
    virtual InstrumentPtr getInstrument(const std::string& /*market*/, const std::string& /*code*/)
    {
        return InstrumentPtr();
    }
    virtual void setMarketTime(const std::map<std::string, int64_t>& /*times*/) {}
    virtual int64_t getMarketTime(const std::string& /*market*/) { return 0; }
    virtual void setMarketStatus(const std::string& /*market*/, int /*status*/) {}
    virtual int getMarketStatus(const std::string& /*market*/) { return 0; }
    virtual std::string getGgtTradeDay(const std::string& /*market*/) { return std::string(); }
    virtual std::string getOsbTradeDay(const std::string& /*market*/) { return std::string(); }
    virtual std::string getMaxTradeDay() { return std::string(); }
    virtual std::string getStockTradeDay() { return std::string(); }
    virtual std::string getStockOptionTradeDay() { return std::string(); }
    virtual std::string getMarketTradeDay(const std::string& /*market*/) { return std::string(); }
    virtual ExchangeMap getMapExchange() { return ExchangeMap(); }
    // Appends every exchange key to `markets` and its trade day to `tradeDays`.
    virtual void getMarketAndTradeDay(std::vector<std::string>& /*markets*/, std::vector<std::string>& /*tradeDays*/) {}

    // ---- Stores -----------------------------------------------------------------------------------------------------
    virtual std::vector<boost::shared_ptr<CAccountData>> getAccounts()
    {
        return std::vector<boost::shared_ptr<CAccountData>>();
    }
    // The default store; fixed for the data center's lifetime.
    virtual const boost::shared_ptr<CAccountData>& getGlobalData() const
    {
        static const boost::shared_ptr<CAccountData> none;
        return none;
    }

    // ---- Price steps ------------------------------------------------------------------------------------------------
    virtual void setPriceDiff(int /*type*/, const PriceDiffTable& /*table*/, bool /*overwrite*/) {}
    virtual double getPriceDiff(int /*type*/, double /*price*/) { return 0.0; }
    virtual double getPriceDiff(const std::string& /*market*/, const std::string& /*code*/, double /*price*/)
    {
        return 0.0;
    }
    virtual PriceDiffTable getMapPriceDiff(int /*type*/) { return PriceDiffTable(); }
    virtual void setOutterPriceDiff(int /*type*/, const PriceDiffTable& /*table*/, bool /*overwrite*/) {}
    virtual double getOutterPriceDiff(int /*type*/, double /*price*/) { return 0.0; }
    virtual double getOutterPriceDiff(const std::string& /*market*/, const std::string& /*code*/, double /*price*/)
    {
        return 0.0;
    }
    virtual PriceDiffTable getOutterMapPriceDiff(int /*type*/) { return PriceDiffTable(); }

    // ---- Exchange statuses ------------------------------------------------------------------------------------------
    virtual void updateExchangeStatus(boost::shared_ptr<CExchangeStatus> /*status*/) {}
    virtual bool isAnyMarketTrading() { return false; }
    virtual bool isMarketTrading(const std::string& /*market*/) { return false; }
    virtual bool isMarketAuctionTrading(const std::string& /*market*/, const std::string& /*product*/,
                                        const std::string& /*code*/)
    {
        return false;
    }

    // ---- K-lines ---------------------------------------------------------------------------------------------------
    virtual void setKLineDatas(const KLineStatTable& /*stats*/) {}
    virtual void setKLineDatas(const KLineTable& /*klines*/) {}
    virtual void getKLineDatas(const std::string& /*market*/, const std::string& /*code*/, KLineStatMap& /*stats*/) {}
    virtual KLineMap getKLineDatas(const std::string& /*market*/, const std::string& /*code*/) { return KLineMap(); }
    virtual void setKLineDatasStatus(EKpKlineDataStatus /*status*/) {}
    virtual EKpKlineDataStatus getKLineDatasStatus() { return EKpKlineDataStatus(); }
    virtual EKpKlineDataStatus getKLineStatStatus() { return EKpKlineDataStatus(); }

    // ---- Trade dates ------------------------------------------------------------------------------------------------
    // Seconds since the epoch.
    virtual std::vector<int> getTradeDates(const std::string& /*market*/) { return std::vector<int>(); }
    virtual int getLastTradeDate(const std::string& /*market*/) { return -1; }

    // ---- Historical instruments -------------------------------------------------------------------------------------
    virtual void setHistoricalInstrumentDetail(InstrumentList /*instruments*/, const std::string& /*date*/,
                                               const std::string& /*market*/)
    {
    }
    virtual InstrumentPtr getHistoricalInstrument(const std::string& /*date*/, const std::string& /*market*/,
                                                  const std::string& /*code*/)
    {
        return InstrumentPtr();
    }

    // ---- Option-combination strategies and LMT statuses ------------------------------------------------------------
    virtual OptionCombStrategyMap getOptionCombStrategies() { return OptionCombStrategyMap(); }
    virtual boost::shared_ptr<COptionCombStrategy> getOptionCombStrategy(const std::string& /*key*/)
    {
        return boost::shared_ptr<COptionCombStrategy>();
    }
    virtual boost::shared_ptr<COptionCombStrategy> getOptionCombStrategy(EPriceType /*priceType*/,
                                                                         const std::string& /*first*/,
                                                                         const std::string& /*second*/)
    {
        return boost::shared_ptr<COptionCombStrategy>();
    }
    virtual void setOptionCombStrategy(const boost::shared_ptr<COptionCombStrategy>& /*strategy*/) {}
    virtual void setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>& /*strategies*/) {}
    virtual void setLMTStockStatusInfos(const LMTStatusInfoList& /*infos*/) {}
    virtual LMTStatusInfoList getLMTStockStatusInfos(const std::string& /*key*/) { return LMTStatusInfoList(); }

    // ---- Exchange rates ---------------------------------------------------------------------------------------------
    virtual void setExchangeRateInfos(const ExchangeRateMap& /*rates*/) {}
    virtual void setExchangeRateInfosFromMoneyType(const ExchangeRateMap& /*rates*/) {}
    virtual void setExchangeRateInfo(const std::string& /*accountKey*/,
                                     const boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
    {
    }
    virtual boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& /*accountKey*/)
    {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    virtual bool getExchangeRateInfo(const std::string& /*market*/, boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
    {
        return false;
    }
    virtual bool getExchangeRateInfoByCurrency(const std::string& /*currency*/,
                                               boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
    {
        return false;
    }
    virtual void setHKExchangeRate(const double& /*rate*/) {}
    virtual double getHKExchangeRate() { return 0.0; }

    // ---- Bonds ------------------------------------------------------------------------------------------------------
    virtual void setConvertibleExpiresInfos(const ConvertibleExpiresMap& /*infos*/) {}
    virtual boost::shared_ptr<CConvertibleExpires> getConvertibleExpiresInfo(const std::string& /*code*/)
    {
        return boost::shared_ptr<CConvertibleExpires>();
    }
    virtual ConvertibleExpiresMap getConvertibleExpiresInfos() { return ConvertibleExpiresMap(); }
    virtual double getBondValuationPriceByType(const std::string& /*market*/, const std::string& /*code*/,
                                               int /*priceType*/)
    {
        return 0.0;
    }
    virtual void updateBondValuationData(const std::vector<boost::shared_ptr<IData>>& /*records*/) {}
    virtual InstrumentMap getIBankInstrument() { return InstrumentMap(); }
    virtual InstrumentPtr getIBankInstrumentByKey(std::string /*key*/) { return InstrumentPtr(); }
    virtual void setBondTradeInfos(const std::string& /*market*/,
                                   const std::vector<boost::shared_ptr<CBondTradeInfo>>& /*infos*/)
    {
    }
    virtual boost::shared_ptr<CBondTradeInfo> getBondTradeInfo(const std::string& /*market*/,
                                                               const std::string& /*code*/,
                                                               int /*tradeType*/, bool /*create*/)
    {
        return boost::shared_ptr<CBondTradeInfo>();
    }
    virtual BondTradeInfoTable getBondInfos() { return BondTradeInfoTable(); }
    virtual void setBondLevelInfos(const BondLevelTable& /*levels*/) {}
    // The two rating texts of the bond; both stay as they are when the bond is unknown.
    virtual void getBondLevelInfos(const std::string& /*code*/, std::string& /*firstLevel*/,
                                   std::string& /*secondLevel*/)
    {
    }
    virtual BondLevelTable getBondLevelInfos() { return BondLevelTable(); }
    virtual std::string getBondGuaranteeInfo(const std::string& /*code*/) { return std::string(); }
    virtual int getBondIssuingMethodInfo(const std::string& /*code*/) { return 0; }
    virtual void setBondLevelCategoryInfos(const std::map<int, std::string>& /*names*/) {}
    virtual std::string getBondLevelCategoryNameById(int /*id*/) { return std::string(); }
    virtual void setIssureRatingCategoryInfos(const std::map<int, std::string>& /*names*/) {}
    virtual std::string getIssureRatingCategoryNameById(int /*id*/) { return std::string(); }
    virtual void setGuarantorRatingCategoryInfos(const std::map<int, std::string>& /*names*/) {}
    virtual std::string getGuarantorRatingCategoryNameById(int /*id*/) { return std::string(); }
    // Display name (UTF-8) of a currency; the unit tells dollars from cents.
    virtual std::string getCurrenCyName(const std::string& /*currency*/, double /*unit*/) { return std::string(); }

    // ---- HS accounts ------------------------------------------------------------------------------------------------
    virtual void updateHSSecuToAccKey(const std::map<uint64_t, std::string>& /*accountKeys*/) {}
    virtual std::string getAcckeyByHsSecu(uint64_t /*secuAccountId*/) { return std::string(); }
    // `key` is account->getHashKey(0) of the CAccountInfo that getHsAccountInfo will be asked with.
    virtual void updateMapHsAccountInfo(uint64_t /*key*/, const boost::shared_ptr<CHsAccountInfo>& /*info*/) {}
    virtual boost::shared_ptr<CHsAccountInfo> getHsAccountInfo(const boost::shared_ptr<CAccountInfo>& /*account*/)
    {
        return boost::shared_ptr<CHsAccountInfo>();
    }

    // ---- Bond information of the instrument centre ------------------------------------------------------------------
    virtual void setCBondInfos(const CBondInfoMap& /*infos*/) {}
    virtual boost::shared_ptr<CBondInfo> getCBondInfo(const std::string& /*market*/, const std::string& /*code*/)
    {
        return boost::shared_ptr<CBondInfo>();
    }
    virtual CBondInfoMap getCBondInfos() { return CBondInfoMap(); }
    virtual std::map<std::string, std::vector<std::string>> getCBondSameIssuer(const std::string& /*code*/)
    {
        return std::map<std::string, std::vector<std::string>>();
    }
    virtual void setBondInterestPayInfos(const BondInterestPayMap& /*infos*/) {}
    virtual boost::shared_ptr<CBondInterestPayInfo> getBondInterestPayInfo(const std::string& /*market*/,
                                                                           const std::string& /*code*/)
    {
        return boost::shared_ptr<CBondInterestPayInfo>();
    }
    virtual BondInterestPayMap getBondInterestPayInfos() { return BondInterestPayMap(); }

    // ---- Code mapping and configuration -----------------------------------------------------------------------------
    // Rebuilds the old-code to new-code mapping of Beijing and NEEQ instruments.
    virtual void setCodeMapping() {}
    // The new code of an old code (no market); empty when unknown.
    virtual std::string getNewCodeFromCodeMapping(const std::string& /*code*/) { return std::string(); }
    virtual std::map<std::string, std::string> getOldCodeMapping() { return std::map<std::string, std::string>(); }
    // 8-digit date.
    virtual int getTechStockDate() { return 0; }

    DataUpdateSignal onDataUpdate;
    DatasUpdateSignal onDatasUpdate;
};

}  // namespace qnservice
