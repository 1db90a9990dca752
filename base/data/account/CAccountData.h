#pragma once
// The record store of one account.
//
// Every record of an account passes through here: the store files it by type id and 64-bit hash key, keeps the
// indexes and derived state built from it, publishes every change to its subscribers and, when it is the store
// registered in the data center and initialised, raises the data center's record signals.
//
// Locks. m_mtxData (recursive) guards the record maps and most scalar state; other code takes it through
// CAccountData::Lock before it uses the references of getDatas and getMapDataRef. The price and pending-statistics
// mutexes may be taken while m_mtxData is held, never the other way round. Account info and trade date have
// readers-writer locks. No store lock is held while subscribers' callbacks or data-center signals run.

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <boost/asio/deadline_timer.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "account/IDataKey.h"
#include "account/SingleMarginSum.h"
#include "net/RPCEngine.h"
#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/IData.h"
#include "utils/SubTable.h"

namespace qnservice {

class CAccountCalcInfo;
class CAccountDetail;
class CCalcInfo;
class CExchangeRateInfo;
class COrderCommand;
class CPriceData;
class CQuoteRequest;
class IDataCenter;
class CRepurchaseAgreementContractInfo;
class CostData;

// How the host started the client; decides what the update path does beyond filing and publishing.
enum E_ACCOUNT_STARTUP_MODE {
    ACCOUNT_STARTUP_NORMAL = 0,
    ACCOUNT_STARTUP_SERVER_POSITION = 1,   // positions come finished from the server and are not republished
    ACCOUNT_STARTUP_LOCAL_ACCOUNT = 2,     // records get the store's account; statistics may be computed here
    ACCOUNT_STARTUP_PLAIN_STATICS = 3,     // position statistics are stored as they come
    ACCOUNT_STARTUP_PRICE_PUBLISH = 4,     // as 3, and accepted prices are published too
};

// Records of one type by hash key, and all types by type id.
typedef std::map<uint64_t, boost::shared_ptr<IData> > HashDataMap;
typedef std::map<int, HashDataMap> TypeDataMap;

// (market, instrument code).
typedef std::pair<std::string, std::string> MarketCodeKey;

class CAccountData : public boost::enable_shared_from_this<CAccountData> {
public:
    typedef utils::SubTable<IDataKey, boost::shared_ptr<IData> > DataSubTable;
    typedef DataSubTable::SubRequest SubRequest;
    typedef DataSubTable::Callback DataCallback;

    // Holds the store's record lock (recursively) and the store itself for its lifetime.
    class Lock {
    public:
        explicit Lock(boost::shared_ptr<CAccountData> data);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        boost::shared_ptr<CAccountData> m_data;
    };

    // Interval 3000 milliseconds, mode 0.
    CAccountData();
    // The refresh timer is created on the strand "accounts" and stays idle until the store is initialised.
    CAccountData(int priceUpdateInterval, E_ACCOUNT_STARTUP_MODE mode);
    // Clears first.
    ~CAccountData();
    CAccountData(const CAccountData&) = delete;
    CAccountData& operator=(const CAccountData&) = delete;

    // ---- Account ---------------------------------------------------------------------------------------------
    void setAccountInfo(const boost::shared_ptr<CAccountInfo>& accountInfo);
    boost::shared_ptr<CAccountInfo> getAccountInfo() const;
    // The account key; empty before setAccountInfo.
    std::string getKey() const;
    bool isNewCalcMode() const;
    bool initialized() const;
    // Sets the initialised flag alone: nothing is rebuilt, subscribed or armed.
    void setCloseInitiaized(bool initialized);
    // Whether the store computes position statistics itself.
    bool isCalcPositionStat() const;
    // The store of the main account when this one is a sub-account's and the main account is registered.
    boost::shared_ptr<CAccountData> getMainAccount();

    // ---- Lifecycle and per-account settings ------------------------------------------------------------------
    // An empty date is ignored; a change is logged.
    void setTradeDate(const std::string& tradeDate);
    std::string getTradeDate() const;
    // Last settlement prices by instrument code; replaces the whole map.
    void setLastSettlement(const std::map<std::string, double>& settlements);
    // The stored price for a futures market, else the instrument's from the fee centre; DBL_MAX when unknown.
    double getLastSettlement(const std::string& market, const std::string& code);
    // The main account's settings for a sub-account whose main account is registered, else this store's own.
    boost::shared_ptr<CCalcInfo> getCalcInfo();
    void setAccountCalcInfo(boost::shared_ptr<CAccountCalcInfo> calcInfo);
    boost::shared_ptr<CAccountCalcInfo> getAccountCalcInfo();
    // Drops subscriptions, buffered prices, pending statistics, records, quote subscriptions, settlement prices
    // and margin sums, lowers the initialised flag and stops the refresh timer. Keeps the account, the trade
    // date, the order and deal indexes, the sequence maps, the exchange rates, the batch cache and its flag and
    // the calculation records.
    void clear();

    // ---- Plain storage (no preparation, no publication, no signal) -------------------------------------------
    void setDatas(const TypeDataMap& datas);
    // Use only while holding a Lock.
    TypeDataMap& getDatas();
    void setData(const boost::shared_ptr<IData>& data);
    boost::shared_ptr<IData> getData(int typeId, uint64_t hashKey);
    boost::shared_ptr<IData> getData(int typeId, const std::string& key);
    int getStructDataSize(int typeId);
    void removeData(const boost::shared_ptr<IData>& data);
    void removeMetaData(int typeId);
    // Files every record under the given type id, whatever its own.
    void updateCompacts(int typeId, const std::vector<boost::shared_ptr<IData> >& datas);
    std::vector<boost::shared_ptr<IData> > getVector(int typeId);
    std::deque<boost::shared_ptr<IData> > getDeque(int typeId);
    std::list<boost::shared_ptr<IData> > getList(int typeId);
    HashDataMap getMapData(int typeId);
    void getMapData(int typeId, HashDataMap& out);
    // Creates the type's map when absent. Use only while holding a Lock.
    HashDataMap& getMapDataRef(int typeId);

    // ---- Update path and publication -------------------------------------------------------------------------
    // Prepares, files and publishes a record; batch keeps it for the next flushDatas instead of the record signal.
    void updateData(const boost::shared_ptr<IData>& data, bool batch);
    // An empty key subscribes to every record of the type. The subscription lasts while the handle lives.
    boost::shared_ptr<SubRequest> subscribe(int typeId, const std::string& key, const DataCallback& callback);
    void startCacheDatas();
    void flushDatas();

    // ---- Small per-account values ----------------------------------------------------------------------------
    boost::shared_ptr<CRepurchaseAgreementContractInfo> getAgreeRepurchaseContract(const std::string& market,
                                                                                   const std::string& contract,
                                                                                   int offset);
    int getRequestId();
    double getReconversionRate();
    void setReconversionRate(double rate);
    boost::shared_ptr<CostData> getCostData();

    // Set by the host: pledge code of a code, and the code of a pledge code.
    boost::function<std::string(const std::string& market, const std::string& code)> pledgeCodeFunc;
    boost::function<std::string(const std::string& market, const std::string& code)> codeByPledgeCodeFunc;

protected:
    // Preparation steps of the update path.
    void translateAccount(const boost::shared_ptr<IData>& data);
    void translateAccount(const boost::shared_ptr<COrderCommand>& command);
    void fillRecordInstrumentInfo(const boost::shared_ptr<IData>& data);
    void updateOrder(const boost::shared_ptr<IData>& data);
    void updateDeal(const boost::shared_ptr<IData>& data);
    void updateStorage(const boost::shared_ptr<IData>& data);
    void onAccountDetailUpdate(const boost::shared_ptr<CAccountDetail>& detail);

private:
    // The data center when it holds this very store under the account key, else empty.
    boost::shared_ptr<IDataCenter> registeredDataCenter() const;
    // Cancels a pending wait of the refresh timer on its strand, so that it never races a handler re-arming it.
    // Waits are armed on the strand too, so the cancel reaches every wait armed before it and none armed later.
    void cancelTimer();
    void storeData(int typeId, uint64_t hashKey, const boost::shared_ptr<IData>& data);

    std::atomic<bool> m_bNewCalcMode;
    mutable boost::recursive_mutex m_mtxData;
    mutable boost::recursive_mutex m_mtxPrice;
    mutable boost::shared_mutex m_mtxAccountInfo;
    mutable boost::recursive_mutex m_mtxPositionStat;
    boost::shared_ptr<net::RPCEngine::Strand> m_strand;
    boost::shared_ptr<boost::asio::deadline_timer> m_timer;
    boost::shared_ptr<CAccountInfo> m_accountInfo;
    std::string m_strAccountKey;
    std::atomic<int> m_nAccountDetailState;
    boost::shared_ptr<CAccountCalcInfo> m_accountCalcInfo;
    mutable boost::shared_mutex m_mtxTradeDate;
    std::string m_strTradeDate;
    int m_nRequestId;
    int m_nPriceUpdateInterval;
    std::atomic<bool> m_bInitialized;
    std::atomic<bool> m_bCaching;
    double m_dReconversionRate;
    boost::shared_ptr<DataSubTable> m_subTable;
    std::map<MarketCodeKey, boost::shared_ptr<CQuoteRequest> > m_mapQuoteRequests;
    TypeDataMap m_mapDatas;
    TypeDataMap m_mapCacheDatas;
    std::map<MarketCodeKey, boost::shared_ptr<CPriceData> > m_mapBufferPrices;
    std::map<MarketCodeKey, boost::shared_ptr<CPriceData> > m_mapAppliedPrices;
    std::map<std::string, double> m_mapLastSettlement;
    HashDataMap m_mapOrderById;
    HashDataMap m_mapOrderByTag;
    std::map<uint64_t, HashDataMap> m_mapDealsByOrder;
    boost::shared_ptr<CostData> m_costData;
    std::set<MarketCodeKey> m_setPendingPositionStat;
    mutable boost::shared_mutex m_mtxOrderSysID2Seq;
    std::map<std::string, int> m_mapOrderSysID2Seq;
    mutable boost::shared_mutex m_mtxDealID2Seq;
    std::map<std::string, int> m_mapDealID2Seq;
    mutable boost::shared_mutex m_mtxExchangeRate;
    std::map<std::string, boost::shared_ptr<CExchangeRateInfo> > m_mapExchangeRateInfos;
    std::map<std::string, std::map<std::string, boost::shared_ptr<CExchangeRateInfo> > > m_mapOutterExchangeRateInfos;
    CSingleMarginSum m_singleMarginSum;
    const E_ACCOUNT_STARTUP_MODE m_eStartupMode;
};

}  // namespace qnservice
