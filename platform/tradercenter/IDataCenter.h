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
    std::string m_strCode;  // the bare code (no market) the loader files the structure under; lookups read the key only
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
// Moves the count of watchedSignalChanges on by one, so that every "no slot connected" answer kept is asked again.
void noteWatchedSignalChange();
}  // namespace detail

// A boost::signals2 signal that remembers whether a slot was ever connected to it through connect or
// connect_extended. Raising a signal takes its mutex, one word that every raising thread writes; a raiser that
// asks everConnected first skips that while nobody listens. Once true it stays true, also after disconnection.
template <class Signature, class Combiner>
class CWatchedSignal : public boost::signals2::signal<Signature, Combiner> {
    typedef boost::signals2::signal<Signature, Combiner> Base;

public:
    // Connects a slot as boost::signals2::signal::connect does, and marks the signal as ever connected.
    template <class... Args>
    boost::signals2::connection connect(Args&&... args)
    {
        noteConnected();
        return Base::connect(std::forward<Args>(args)...);
    }
    // Connects an extended slot as boost::signals2::signal::connect_extended does, and marks the signal as ever
    // connected.
    template <class... Args>
    boost::signals2::connection connect_extended(Args&&... args)
    {
        noteConnected();
        return Base::connect_extended(std::forward<Args>(args)...);
    }
    // Whether a slot was ever connected through connect or connect_extended; stays true once the slots are gone.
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
    // One record of an account changed (the error tells a failed update from a normal one). The account is the
    // store's own, not the record's m_accountInfo: a sub-account's deal pushed under the main key comes with the
    // main account. A slot that throws is logged and the next slot still runs (CSlotGuardCombiner).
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

    // Members, not names of the namespace: write IDataCenter::InstrumentPtr (IInstrumentCenter has its own).
    typedef boost::shared_ptr<CInstrumentDetail> InstrumentPtr;
    // Instrument key (or other text key) to instrument.
    typedef std::map<std::string, InstrumentPtr> InstrumentMap;
    typedef std::vector<InstrumentPtr> InstrumentList;

    // K-lines of one instrument by k-line key, and the whole table by market, then code.
    typedef std::map<std::string, boost::shared_ptr<quoter::KLineData>> KLineMap;
    typedef std::map<std::string, std::map<std::string, KLineMap>> KLineTable;
    // K-line statistics of one instrument, and the whole table by market + "_" + code. The records belong to
    // whoever set them; the data center neither copies nor frees them, and setKLineDatas(stats) replaces the
    // table without freeing the old one. To free them: collect the pointers (getKLineDatas per instrument),
    // setKLineDatas(KLineStatTable()) so the center holds none, then delete each one.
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
    // Bare bond code (no market) to its rating and issuing data: an SH and an SZ bond of the same digits share
    // one entry.
    typedef boost::unordered_map<std::string, boost::shared_ptr<BondInfo>> BondLevelTable;
    typedef std::map<std::string, boost::shared_ptr<CBondInfo>> CBondInfoMap;
    typedef std::map<uint64_t, boost::shared_ptr<CBondInterestPayInfo>> BondInterestPayMap;

    IDataCenter();
    virtual ~IDataCenter();

    IDataCenter(const IDataCenter&) = delete;
    IDataCenter& operator=(const IDataCenter&) = delete;

    // ---- Accounts ---------------------------------------------------------------------------------------------------
    // Registers the store under the account key; DataCenter clears a different store registered there before and
    // refuses an empty one. The empty key is the default store's: a store whose account is not set yet has that
    // key (getKey() is ""), so set the account first (DataCenter says so at INFO, once, for a store without one).
    virtual void addAccount(const std::string& /*accountKey*/, const boost::shared_ptr<CAccountData>& /*store*/) {}
    // The account store registered under the account key, or empty. Returned by value: the registry may drop the
    // entry at any time, and the caller's copy keeps the store alive.
    virtual boost::shared_ptr<CAccountData> getAccount(const std::string& accountKey) = 0;
    // The key of the first registered account, in key order, with this account id and broker type, or "_". A main
    // account and its sub-accounts share the account id: the main account's key (its empty sub-account id sorts
    // it first) while it is registered; a sub-account's key only without it.
    virtual std::string getActKeyByActId(const std::string& /*accountId*/, int /*brokerType*/) { return "_"; }
    // Unregisters the store; DataCenter leaves the store, its records and its subscriptions as they are. Until the
    // next addAccount, updateData for the key drops each record (INFO once per key), and addAccount replays none.
    virtual void removeAccount(const std::string& /*accountKey*/) {}
    // Hands a record pushed by the host to the store of the account key; DataCenter drops it when no store is
    // registered under the key (never registered, or removed by removeAccount), with one INFO line per key only;
    // a later addAccount replays nothing. The key alone picks the store: the record's own m_accountInfo is not
    // compared, so a record of account B pushed under A's key is filed in A's store and reaches A's
    // subscribers, without a line.
    virtual void updateData(const std::string& /*accountKey*/, const boost::shared_ptr<IData>& /*record*/) {}
    // Subscription to records of a store; empty when the account is not registered (nothing is kept for a later
    // registration). The empty account key is not "every account": it names the default store, so the handle is
    // live but gets only the default store's records, never another account's. For every account subscribe once
    // per account key, or connect onDataUpdate (initialised, registered stores only). Only later pushes are
    // delivered, none of the records already filed: read those from the store's lists
    // (getAccount(key)->getVector(typeId)) after subscribing.
    // The handle belongs to the store registered now, not to the key: once another store takes the key (addAccount)
    // it receives nothing; subscribe again. A store removed before that addAccount is not cleared.
    virtual boost::shared_ptr<DataSubTable::SubRequest> subscribe(const std::string& /*accountKey*/, int /*typeId*/,
                                                                  const std::string& /*recordKey*/,
                                                                  const DataCallback& /*callback*/)
    {
        return boost::shared_ptr<DataSubTable::SubRequest>();
    }

    // ---- Instruments, exchanges and markets -------------------------------------------------------------------------
    // The instrument's current quote from the quote primitive of TraderCenter, by platform id, market and code;
    // empty without a primitive or a quote.
    virtual boost::shared_ptr<CPriceData> getPrice(int /*platformId*/, const std::string& /*market*/,
                                                   const std::string& /*code*/)
    {
        return boost::shared_ptr<CPriceData>();
    }
    // Hands instruments to the instrument centre (IInstrumentCenter::setInstrumentDetail): those of `markets` are
    // replaced, other markets keep theirs. The in-memory centre matches a market to the instruments' ExchangeID as
    // written: a futures list files "DCE", so {"DF"} replaces nothing there. Without an instrument centre nothing
    // changes and a warning is logged.
    virtual void setInstrumentDetail(const std::vector<std::string>& /*markets*/,
                                     const InstrumentList& /*instruments*/)
    {
    }
    // Adds or replaces each instrument in the instrument centre under its market and code; without a centre
    // nothing changes (and nothing is logged: quote pushes may come before the centre).
    virtual void updateInstruments(const InstrumentList& /*instruments*/) {}
    // Files each exchange record under its exchange code, replacing the earlier one, and raises the maximum trade
    // day (for "SH" and "SZ" also the stock trade day) to a later trade day. A new maximum makes the default store
    // drop its tasks (CTaskDetail by m_taskInfo's m_strTradeDate) and commands (COrderCommand by m_strTradeDate)
    // of earlier days, nothing else (orders and deals stay); empty entries are skipped.
    virtual void setExchanges(const std::vector<boost::shared_ptr<CExchangeDetail>>& /*exchanges*/) {}
    // The exchange record filed by setExchanges under exactly this text, its m_strExchangeID: the exchange id of
    // the record ("SHFE", "CFFEX", "SH"), not the futures market code of the orders ("SF" finds nothing, no line;
    // getMarketTradeDay also finds "SF"), or empty.
    virtual boost::shared_ptr<CExchangeDetail> getExchange(const std::string& /*market*/)
    {
        return boost::shared_ptr<CExchangeDetail>();
    }
    // Stores the up-to-date flag; the data center only keeps it for isUpToDate and does not act on it.
    virtual void setUpToDate(bool /*upToDate*/) {}
    // The flag last given to setUpToDate; false until then.
    virtual bool isUpToDate() const { return false; }
    // Every instrument of the instrument centre, by instrument key; empty without a centre.
    virtual InstrumentMap getInstruments() { return InstrumentMap(); }
    // The instrument centre's table for exactly this trader type value, as a list: what the host filed with
    // CMemoryInstrumentCenter::setTraderTypeInstruments (512, OTC, is asked through the centre's own operation,
    // getTraderType512Instruments, which the memory centre answers from the table of 512). The centre does not sort its
    // other instruments by type, no loader fills the tables, and bits are not combined (6 finds neither 2's nor 4's
    // table); empty without a centre or table.
    virtual InstrumentList getTraderTypeInstruments(EKpTraderType /*traderType*/) { return InstrumentList(); }
    // The instruments whose packed security code (genSecu of market and code) agrees with one of the filter codes
    // in category, class and kind (bits 44 to 61): the code itself is not compared, so genSecu("SH", "600036")
    // selects every Shanghai ordinary stock. As a list; empty without an instrument centre.
    virtual InstrumentList getInstrumentsByFilter(const std::list<uint64_t>& /*filter*/) { return InstrumentList(); }
    // The instrument centre's instruments of one market, by instrument key; empty without a centre.
    virtual InstrumentMap getExchangeInstruments(const std::string& /*market*/) { return InstrumentMap(); }
    // The futures of one market the instrument centre marks as main contracts (MainContract not 0), by
    // utils::kpStockKey. The market is compared with ExchangeID as filed: the start-up loader files futures under
    // the exchange name ("SHFE.cu2405"), so "SF" answers an empty map. No look-up by product exists: a product
    // without a main contract is absent. Empty without a centre.
    virtual InstrumentMap getFutureMainContractInstruments(const std::string& /*market*/) { return InstrumentMap(); }
    // The instrument centre's instruments of one product id; empty without a centre.
    virtual InstrumentList getProductInstruments(const std::string& /*productId*/) { return InstrumentList(); }
    // The instrument of the code on the market "YSWP", or empty.
    virtual InstrumentPtr getYSWPInstrument(const std::string& /*code*/) { return InstrumentPtr(); }
    // The instrument of the code on whichever market the instrument centre holds it (the default centre also takes
    // an instrument key in the utils::kpStockKey form, "BANK.240215"; not CInstrumentDetail::getKey()'s
    // "BANK____240215", which finds nothing), or empty.
    virtual InstrumentPtr getInstrument(const std::string& /*code*/) { return InstrumentPtr(); }
    // The instrument of market and code, or empty (also while no instrument centre is installed).
    virtual InstrumentPtr getInstrument(const std::string& /*market*/, const std::string& /*code*/)
    {
        return InstrumentPtr();
    }
    // Adds a time for each market of the map; a market that has a time already keeps it.
    virtual void setMarketTime(const std::map<std::string, int64_t>& /*times*/) {}
    // The time first given for the market by setMarketTime, as the host gave it; 0 when there is none.
    virtual int64_t getMarketTime(const std::string& /*market*/) { return 0; }
    // Sets the market's status number (insert or overwrite). This table is not the one of updateExchangeStatus.
    virtual void setMarketStatus(const std::string& /*market*/, int /*status*/) {}
    // The status last set for the market, or 0.
    virtual int getMarketStatus(const std::string& /*market*/) { return 0; }
    // Trade day ("yyyymmdd") of the connect market "HGT" or "SGT" from its exchange record; today's China (UTC+8)
    // date by the quote server's clock (the machine's without a quote primitive), a holiday too, for another market
    // or before the exchange is known.
    virtual std::string getGgtTradeDay(const std::string& /*market*/) { return std::string(); }
    // Trade day ("yyyymmdd") of the market "SOTC" from its exchange record; today's China (UTC+8) date by the quote
    // server's clock (the machine's without a quote primitive) for another market or before the exchange is known.
    virtual std::string getOsbTradeDay(const std::string& /*market*/) { return std::string(); }
    // The latest trade day ("yyyymmdd") any exchange record (or DataCenter::setMaxTradeDay) has given; empty
    // before the first.
    virtual std::string getMaxTradeDay() { return std::string(); }
    // The latest trade day ("yyyymmdd") of "SH" and "SZ"; empty before either is known.
    virtual std::string getStockTradeDay() { return std::string(); }
    // The later trade day ("yyyymmdd") of the option markets "SHO" and "SZO"; today's China (UTC+8) date by
    // the quote server's clock (the machine's without a quote primitive) while neither is known.
    virtual std::string getStockOptionTradeDay() { return std::string(); }
    // The trade day of the market's exchange record, also found under the exchange name of a futures code ("SF"
    // finds a record filed under "SHFE"); one way only: "SHFE" does not find a record filed under "SF". Empty
    // when neither is filed, said by the library's DataCenter at INFO once per market (a calendar filed with
    // setTradeDates gives no trade day: only setExchanges does).
    virtual std::string getMarketTradeDay(const std::string& /*market*/) { return std::string(); }
    // A copy of every exchange record, by exchange code.
    virtual ExchangeMap getMapExchange() { return ExchangeMap(); }
    // Appends every exchange key to `markets` and its trade day to `tradeDays`.
    virtual void getMarketAndTradeDay(std::vector<std::string>& /*markets*/, std::vector<std::string>& /*tradeDays*/) {}

    // ---- Stores -----------------------------------------------------------------------------------------------------
    // Every registered store; DataCenter answers them in key order, the default store (empty key), which it holds
    // from its construction, first while it is registered (removeAccount("") takes it out). The default store has
    // no account: its getAccountInfo() is an empty pointer, so test it (or skip the empty key) before reading one.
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
    // Sets the domestic price-step table of a type (read for types 1, 3, 4 and 5; every other type reads table 1,
    // and a table set under one is kept unread: INFO once per type "DataCenter::setPriceDiff : the table of type
    // <n> is filed but never read ..."). With overwrite false a table set before stays; an empty table changes
    // nothing.
    virtual void setPriceDiff(int /*type*/, const PriceDiffTable& /*table*/, bool /*overwrite*/) {}
    // The price step at the price in the domestic table of the type: the step of the smallest bound not below the
    // price; 0.01 when no bound covers it or no table is set (DataCenter says the missing table at INFO once per
    // type: "DataCenter::getPriceDiff : no price-step table of type <n> filed ...").
    virtual double getPriceDiff(int /*type*/, double /*price*/) { return 0.0; }
    // The price step of an instrument at the price: on "HK", "HGT" and "SGT" by the table of its class code (the
    // ClassCode of getInstrument(market, code), so of the instrument centre's instrument; table 1 for an unknown
    // instrument), 0.01 on every other market.
    virtual double getPriceDiff(const std::string& /*market*/, const std::string& /*code*/, double /*price*/)
    {
        return 0.0;
    }
    // A copy of the domestic price-step table of the type (types other than 1, 3, 4 and 5 read table 1); empty
    // when none is set.
    virtual PriceDiffTable getMapPriceDiff(int /*type*/) { return PriceDiffTable(); }
    // As setPriceDiff, for the foreign-market tables (read for types 1, 3, 4, 5 and 100).
    virtual void setOutterPriceDiff(int /*type*/, const PriceDiffTable& /*table*/, bool /*overwrite*/) {}
    // As getPriceDiff(type, price), in the foreign-market table of the type; 0.0001 when no bound covers the
    // price.
    virtual double getOutterPriceDiff(int /*type*/, double /*price*/) { return 0.0; }
    // The price step of a foreign-market instrument at the price, by the foreign table of its class code (the
    // ClassCode of getInstrument(market, code), the instrument centre's; table 1 for an unknown instrument); 0.0001
    // on a market that is not foreign.
    virtual double getOutterPriceDiff(const std::string& /*market*/, const std::string& /*code*/, double /*price*/)
    {
        return 0.0;
    }
    // A copy of the foreign-market price-step table of the type (types other than 1, 3, 4, 5 and 100 read table
    // 1); empty when none is set.
    virtual PriceDiffTable getOutterMapPriceDiff(int /*type*/) { return PriceDiffTable(); }

    // ---- Exchange statuses ------------------------------------------------------------------------------------------
    // Files the trading status of a market, product or instrument, replacing the one filed under the same key; an
    // empty record changes nothing.
    virtual void updateExchangeStatus(boost::shared_ptr<CExchangeStatus> /*status*/) {}
    // Whether some market-level status (empty product and instrument) is '2', continuous trading.
    virtual bool isAnyMarketTrading() { return false; }
    // Whether the market-level status of the market, its exchange code spelt as filed, is '2', continuous trading.
    // DataCenter says at INFO once per market when no status at all is filed for it (false, as for a market not
    // trading), or when only the other spelling of a futures exchange has statuses.
    virtual bool isMarketTrading(const std::string& /*market*/) { return false; }
    // Whether the status filed for market + product is '3', '4' or '5' (a call auction); false for '?' (the
    // closing auction of EExchangeStatus), for any other status and for nothing filed; the code is not used.
    // DataCenter says at INFO once per market and product when nothing is filed under market + product, naming the
    // other spelling of a futures exchange when only that has the status.
    // Every status is also filed under its exchange + product, so an instrument's status with an empty product
    // replaces the market's own answer here ("SH" + "": an instrument's '3' makes the market auction-trading).
    virtual bool isMarketAuctionTrading(const std::string& /*market*/, const std::string& /*product*/,
                                        const std::string& /*code*/)
    {
        return false;
    }

    // ---- K-lines ---------------------------------------------------------------------------------------------------
    // Replaces the k-line statistics table and marks it loaded (getKLineStatStatus); the records stay the
    // caller's.
    virtual void setKLineDatas(const KLineStatTable& /*stats*/) {}
    // Replaces the k-line table and marks it loaded (getKLineDatasStatus).
    virtual void setKLineDatas(const KLineTable& /*klines*/) {}
    // Copies the statistics of market + "_" + code into `stats`; `stats` stays as it is when there are none. A
    // statistics record (CKLineDataStat) holds a day's volume and amount only. Nothing is derived from the
    // loaded bars: no count, highest or lowest price; the host computes them from getKLineDatas(market, code).
    virtual void getKLineDatas(const std::string& /*market*/, const std::string& /*code*/, KLineStatMap& /*stats*/) {}
    // A copy of the instrument's k-lines by k-line key; empty when there are none (DataCenter then files an empty
    // entry for the pair). The bars as loaded: the bar count is the map's size, the highest and lowest are the
    // host's to take over the bars' high and low.
    virtual KLineMap getKLineDatas(const std::string& /*market*/, const std::string& /*code*/) { return KLineMap(); }
    // Sets the load state of the k-line table (not that of the statistics).
    virtual void setKLineDatasStatus(EKpKlineDataStatus /*status*/) {}
    // Load state of the k-line table: KLINE_DATA_STATUS_NONE until set, LOADED once setKLineDatas(klines) ran.
    virtual EKpKlineDataStatus getKLineDatasStatus() { return EKpKlineDataStatus(); }
    // Load state of the statistics table: KLINE_DATA_STATUS_NONE until setKLineDatas(stats) marks it LOADED; an
    // empty table (the way to free the records) marks it LOADED too.
    virtual EKpKlineDataStatus getKLineStatStatus() { return EKpKlineDataStatus(); }

    // ---- Trade dates ------------------------------------------------------------------------------------------------
    // The market's trade dates in seconds since the epoch (00:00 UTC+8 of each day), in the order filed; empty for
    // a market filed under no such name (the map form of DataCenter::setTradeDates files "SF" under "SHFE").
    // DataCenter says an empty answer at INFO once per market: the other spelling it is filed under, or "no
    // calendar filed for \"<market>\"".
    virtual std::vector<int> getTradeDates(const std::string& /*market*/) { return std::vector<int>(); }
    // The last date of the market's calendar (seconds since the epoch), also found under the futures code or the
    // exchange name of the market ("SF", "SHFE"); -1 when there is none (DataCenter: an INFO line once per market).
    virtual int getLastTradeDate(const std::string& /*market*/) { return -1; }

    // ---- Historical instruments -------------------------------------------------------------------------------------
    // Files the instruments of a market as of a date; DataCenter keeps no historical instruments and ignores the
    // call.
    virtual void setHistoricalInstrumentDetail(InstrumentList /*instruments*/, const std::string& /*date*/,
                                               const std::string& /*market*/)
    {
    }
    // The instrument of market and code as of a date; DataCenter keeps none and answers empty.
    virtual InstrumentPtr getHistoricalInstrument(const std::string& /*date*/, const std::string& /*market*/,
                                                  const std::string& /*code*/)
    {
        return InstrumentPtr();
    }

    // ---- Option-combination strategies and LMT statuses ------------------------------------------------------------
    // A copy of every option-combination strategy, by key (price type, market and strategy code).
    virtual OptionCombStrategyMap getOptionCombStrategies() { return OptionCombStrategyMap(); }
    // The strategy filed under the key (COptionCombStrategy::getKey), or empty.
    virtual boost::shared_ptr<COptionCombStrategy> getOptionCombStrategy(const std::string& /*key*/)
    {
        return boost::shared_ptr<COptionCombStrategy>();
    }
    // The strategy of price type, market (`first`) and strategy code (`second`), or empty.
    virtual boost::shared_ptr<COptionCombStrategy> getOptionCombStrategy(EPriceType /*priceType*/,
                                                                         const std::string& /*first*/,
                                                                         const std::string& /*second*/)
    {
        return boost::shared_ptr<COptionCombStrategy>();
    }
    // Files the strategy under its key, replacing the one filed there; an empty pointer changes nothing.
    virtual void setOptionCombStrategy(const boost::shared_ptr<COptionCombStrategy>& /*strategy*/) {}
    // Files each strategy as setOptionCombStrategy does; strategies filed before and not in the list stay.
    virtual void setOptionCombStrategies(const std::vector<boost::shared_ptr<COptionCombStrategy>>& /*strategies*/) {}
    // Replaces the LMT statuses: each is filed, in order, under the key of its record (m_record->getKey()); a
    // status without a record is dropped.
    virtual void setLMTStockStatusInfos(const LMTStatusInfoList& /*infos*/) {}
    // The LMT statuses filed under the record key, in the order given; empty for an unknown key.
    virtual LMTStatusInfoList getLMTStockStatusInfos(const std::string& /*key*/) { return LMTStatusInfoList(); }

    // ---- Exchange rates ---------------------------------------------------------------------------------------------
    // Replaces the market rate table (by currency code: "HKD", "USD"), which getExchangeRateInfo(market, rate)
    // reads.
    virtual void setExchangeRateInfos(const ExchangeRateMap& /*rates*/) {}
    // Replaces the money-type rate table, which getExchangeRateInfoByCurrency reads first.
    virtual void setExchangeRateInfosFromMoneyType(const ExchangeRateMap& /*rates*/) {}
    // Files the account's own rate. The first rate of a key is filed as given (even empty); after that a rate
    // replaces the stored one only when that is empty or has a smaller version text, and an empty rate changes
    // nothing.
    virtual void setExchangeRateInfo(const std::string& /*accountKey*/,
                                     const boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
    {
    }
    // The account's own rate; without one, for a Shanghai or Shenzhen connect account (broker type 7 or 11) whose
    // store is registered under the key, the market rate of "HK" (the currency map's "HKD" row), else empty.
    virtual boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& /*accountKey*/)
    {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    // Sets `rate` to the rate of the market's currency (HKD for "HK", "HGT", "SGT"; USD for "NYSE", "NASDAQ"), or
    // to a new rate of 1 for a market traded in the account currency, and answers true; false, `rate` untouched,
    // when the market table has no rate of that currency (the library's DataCenter says so at INFO once per
    // market: a row filed under "HGT" or "SGT" is never read, the rows are keyed by currency). Every market name
    // outside those five counts as one traded in the account currency, unknown names and the empty text included:
    // true and a rate of 1.
    virtual bool getExchangeRateInfo(const std::string& /*market*/, boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
    {
        return false;
    }
    // Sets `rate` to the currency's rate in the money-type table, else in the market table, and answers true;
    // false, `rate` untouched, when neither has one.
    virtual bool getExchangeRateInfoByCurrency(const std::string& /*currency*/,
                                               boost::shared_ptr<CExchangeRateInfo>& /*rate*/)
    {
        return false;
    }
    // Stores the plain (middle) HKD rate, apart from the rate tables: getHKExchangeRate is its only reader, and no
    // conversion (getExchangeRate, getMoneyByExchangeRate, getDealRate, ...) uses it; file the rate in the tables.
    virtual void setHKExchangeRate(const double& /*rate*/) {}
    // The HKD rate last given to setHKExchangeRate; 0 until then.
    virtual double getHKExchangeRate() { return 0.0; }

    // ---- Bonds ------------------------------------------------------------------------------------------------------
    // Hands the convertible-bond expiries (by market followed by code) to the instrument centre; nothing changes
    // without one.
    virtual void setConvertibleExpiresInfos(const ConvertibleExpiresMap& /*infos*/) {}
    // The instrument centre's expiry record of a convertible bond by market followed by code (the default centre
    // also takes a bare code), or empty (also without a centre). The record names its fields by the table-4004
    // column they come from; none is named the expiry date: which column holds it is the server's table.
    virtual boost::shared_ptr<CConvertibleExpires> getConvertibleExpiresInfo(const std::string& /*code*/)
    {
        return boost::shared_ptr<CConvertibleExpires>();
    }
    // Every convertible-bond expiry of the instrument centre; empty without one.
    virtual ConvertibleExpiresMap getConvertibleExpiresInfos() { return ConvertibleExpiresMap(); }
    // A valuation price of the bond: price type 0 to 8 reads the record's first to ninth price, 9 the first
    // usable one of the first, fifth and third. A price is usable when set (not DBL_MAX) and not below -1e-5: a
    // 0 sent is usable, so type 9 stops at a first price of 0 and answers 0. 0 for an unknown bond or type and
    // for an unusable price: 0 cannot tell "no price" from a valuation of 0.
    virtual double getBondValuationPriceByType(const std::string& /*market*/, const std::string& /*code*/,
                                               int /*priceType*/)
    {
        return 0.0;
    }
    // Files each valuation record (CBondValuationInfoDetail) under its market and code, replacing the earlier one;
    // records of other classes and empty entries are skipped.
    virtual void updateBondValuationData(const std::vector<boost::shared_ptr<IData>>& /*records*/) {}
    // The inter-bank bond instruments, derived once from the instrument centre's inter-bank bonds
    // (getIBankBondInfos) under that table's keys; empty while the centre has none. Instruments filed with
    // setInstrumentDetail({"BANK"}, ...) are not among them.
    virtual InstrumentMap getIBankInstrument() { return InstrumentMap(); }
    // One of the inter-bank instruments getIBankInstrument has derived, or empty (also before its first call).
    virtual InstrumentPtr getIBankInstrumentByKey(std::string /*key*/) { return InstrumentPtr(); }
    // Replaces the market's bond trade rows, filed by market, code and trade kind; an empty vector changes
    // nothing.
    virtual void setBondTradeInfos(const std::string& /*market*/,
                                   const std::vector<boost::shared_ptr<CBondTradeInfo>>& /*infos*/)
    {
    }
    // The bond trade row of market, code and trade kind, else empty. With create true and market "SH", DataCenter
    // builds an unstored row from the configured Shanghai fixed-income limits of the kind, if any.
    virtual boost::shared_ptr<CBondTradeInfo> getBondTradeInfo(const std::string& /*market*/,
                                                               const std::string& /*code*/,
                                                               int /*tradeType*/, bool /*create*/)
    {
        return boost::shared_ptr<CBondTradeInfo>();
    }
    // A copy of every bond trade row, by market and then the row's hash key.
    virtual BondTradeInfoTable getBondInfos() { return BondTradeInfoTable(); }
    // Replaces the bond-level table (rating and issuing data by bond code); an empty table changes nothing. The
    // lookups below find an entry by its key in the table; BondInfo::m_strCode is not read.
    virtual void setBondLevelInfos(const BondLevelTable& /*levels*/) {}
    // The two rating texts of the bond; both stay as they are when the bond is unknown.
    virtual void getBondLevelInfos(const std::string& /*code*/, std::string& /*firstLevel*/,
                                   std::string& /*secondLevel*/)
    {
    }
    // A copy of the bond-level table, by bond code.
    virtual BondLevelTable getBondLevelInfos() { return BondLevelTable(); }
    // The guarantee text of the bond, or empty for an unknown bond.
    virtual std::string getBondGuaranteeInfo(const std::string& /*code*/) { return std::string(); }
    // The issuing-method number of the bond, or 0 for an unknown bond.
    virtual int getBondIssuingMethodInfo(const std::string& /*code*/) { return 0; }
    // The three category tables below are names by id, filled by the host only; no library call reads them and
    // no bond record (BondInfo included) holds a category id: which bond has which id is the host's own data.
    // Replaces the bond-level category names by id (an empty map clears them).
    virtual void setBondLevelCategoryInfos(const std::map<int, std::string>& /*names*/) {}
    // The bond-level category name of the id, or empty.
    virtual std::string getBondLevelCategoryNameById(int /*id*/) { return std::string(); }
    // Replaces the issuer-rating category names by id (an empty map clears them).
    virtual void setIssureRatingCategoryInfos(const std::map<int, std::string>& /*names*/) {}
    // The issuer-rating category name of the id, or empty.
    virtual std::string getIssureRatingCategoryNameById(int /*id*/) { return std::string(); }
    // Replaces the guarantor-rating category names by id (an empty map clears them).
    virtual void setGuarantorRatingCategoryInfos(const std::map<int, std::string>& /*names*/) {}
    // The guarantor-rating category name of the id, or empty.
    virtual std::string getGuarantorRatingCategoryNameById(int /*id*/) { return std::string(); }
    // Display name (UTF-8) of a currency code: "USD" reads the unit (美元 at 1, 美分 at 0.01, "" at any other);
    // every other code ignores it ("HKD" 港元 also at 0.01). "" for a code outside the table ("CNY" included:
    // the table's code is "RMB").
    virtual std::string getCurrenCyName(const std::string& /*currency*/, double /*unit*/) { return std::string(); }

    // ---- HS accounts ------------------------------------------------------------------------------------------------
    // Adds HS securities-account ids with their account keys; an id keeps the key it was first given, an empty
    // key too (the id then answers "" for good). The id is
    // the host's number: no call forms it from a shareholder-account text, the map keeps what it is given. The
    // library's own shareholder-account number (CPositionStaticsHelper::getDefaultSeucAccount, as records carry it
    // in m_nSecuAccount) is CSecuAccount::genHashKey(market, account text, 0) (records/SecuAccountRecords.h): file
    // ids so to find an account by a record's m_nSecuAccount. The ids are uint64_t, while
    // CHsAccountInfo::m_nSecuAccountId is int64_t: cast one to the other (the bits are kept).
    virtual void updateHSSecuToAccKey(const std::map<uint64_t, std::string>& /*accountKeys*/) {}
    // The account key of the HS securities-account id, or empty.
    virtual std::string getAcckeyByHsSecu(uint64_t /*secuAccountId*/) { return std::string(); }
    // Files the HS side of an account under the key (the hash key, getHashKey(0), of its CAccountInfo), replacing
    // the earlier one; an empty record changes nothing.
    virtual void updateMapHsAccountInfo(uint64_t /*key*/, const boost::shared_ptr<CHsAccountInfo>& /*info*/) {}
    // The HS side filed for the account (by its getHashKey(0)); empty for an empty account or one without.
    virtual boost::shared_ptr<CHsAccountInfo> getHsAccountInfo(const boost::shared_ptr<CAccountInfo>& /*account*/)
    {
        return boost::shared_ptr<CHsAccountInfo>();
    }

    // ---- Bond information of the instrument centre ------------------------------------------------------------------
    // Hands the bond information map to the instrument centre as it is; nothing changes without one (no line). The
    // caller keys the map by each record's IData::getKey ("SZ____128001"): nothing re-keys it, and a record under
    // another key is listed by getCBondInfos but not found by getCBondInfo(market, code).
    virtual void setCBondInfos(const CBondInfoMap& /*infos*/) {}
    // The instrument centre's bond information of market and code, or empty (also without a centre).
    virtual boost::shared_ptr<CBondInfo> getCBondInfo(const std::string& /*market*/, const std::string& /*code*/)
    {
        return boost::shared_ptr<CBondInfo>();
    }
    // Every bond information record of the instrument centre; empty without one.
    virtual CBondInfoMap getCBondInfos() { return CBondInfoMap(); }
    // Issuer to bond codes, for each issuer whose bonds include the code, from the instrument centre's issuer
    // table (CMemoryInstrumentCenter::setCBondSameIssuer, which no loader fills: filing convertibles or bond
    // records does not feed it). The code is compared as the table holds it (bare codes: "113050", not
    // "SH113050"); empty, no line, for a code in no entry and without a centre.
    virtual std::map<std::string, std::vector<std::string>> getCBondSameIssuer(const std::string& /*code*/)
    {
        return std::map<std::string, std::vector<std::string>>();
    }
    // Hands the interest payments (by CBondInterestPayInfo::genHashKey) to the instrument centre, which replaces
    // its whole table with them (merge the markets into one map first); nothing changes without one.
    virtual void setBondInterestPayInfos(const BondInterestPayMap& /*infos*/) {}
    // The instrument centre's interest payment of a first key and a code, or empty (also without a centre). The
    // first parameter is the first-key text of the payment table (column "1" of table 2043), not a market.
    virtual boost::shared_ptr<CBondInterestPayInfo> getBondInterestPayInfo(const std::string& /*market*/,
                                                                           const std::string& /*code*/)
    {
        return boost::shared_ptr<CBondInterestPayInfo>();
    }
    // Every interest payment of the instrument centre; empty without one.
    virtual BondInterestPayMap getBondInterestPayInfos() { return BondInterestPayMap(); }

    // ---- Code mapping and configuration -----------------------------------------------------------------------------
    // Rebuilds the old-code to new-code mapping of Beijing and NEEQ instruments: the instrument centre's, ProductID
    // (old code) to InstrumentID.
    virtual void setCodeMapping() {}
    // The new code of an old Beijing or NEEQ code, as setCodeMapping last mapped them; empty for a code not
    // mapped. No record is remapped: one filed under the old code stays under it; the host maps codes itself.
    virtual std::string getNewCodeFromCodeMapping(const std::string& /*code*/) { return std::string(); }
    // A copy of the old-code to new-code mapping (keys the old codes, despite the name); empty before
    // setCodeMapping. There is no new-to-old lookup: invert this copy.
    virtual std::map<std::string, std::string> getOldCodeMapping() { return std::map<std::string, std::string>(); }
    // The date (yyyymmdd) of the configuration setting getTechStockDate; 0 when it is not set.
    virtual int getTechStockDate() { return 0; }

    DataUpdateSignal onDataUpdate;
    DatasUpdateSignal onDatasUpdate;
};

}  // namespace qnservice
