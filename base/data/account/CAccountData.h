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
//
// Threads. updateData may be called from several threads at once. Subscribers' callbacks and the record signal's
// slots run on the pushing thread, after the record is filed and outside the store's locks. The record signal is
// raised only while the store is the one registered under its account key in the installed data center and is
// initialised. While the store caches (startCacheDatas), a record pushed to a store that is registered and
// initialised goes either into the batch that the flushDatas ending the caching raises or into a signal of its
// own, never both and never neither (one pushed otherwise reaches the subscriptions only): the batch holds
// the last version pushed of each record key, and a flush that finds the store unregistered or uninitialised
// raises nothing and keeps the batch for the next flush. Pushing and subscribing from a thread-local's destructor,
// a thread's exit hook or a static destructor at process exit work as from any other thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/asio/deadline_timer.hpp>
#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "tessor/IDataKey.h"
#include "account/SingleMarginSum.h"
#include "account/StoreRecordKey.h"
#include "account/SubscribedTypes.h"
#include "net/RPCEngine.h"
#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/IData.h"
#include "utils/ReadMostlyMutex.h"
#include "utils/SubTable.h"

namespace qnservice {

class CAccountCalcInfo;
class CAccountDetail;
class CCalcInfo;
class CCreditAccountDetail;
class CCreditDetail;
class CExchangeStatus;
class COptionCombStrategyParam;
struct CalcParameter;
struct CStructVolume;
enum EPriceType : int;
class CDealDetail;
class CKpOrderTag;
class COrderDetail;
class COrderInfo;
class CExchangeRateInfo;
class COrderCommand;
class CPositionDetail;
class CPositionStatics;
class CPriceData;
class CStkOptCombPositionDetail;
// Side of a stock-option holding: '0' right, '1' obligation, '2' covered obligation.
enum ESideFlag : int;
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

// The order and deal indexes are only looked up, never walked in key order: hashed tables. Their keys are
// already CRC-64 values, which the identity hash of std::hash<uint64_t> spreads well.
typedef std::unordered_map<uint64_t, boost::shared_ptr<IData> > HashDataIndex;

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
    // Makes the record the store's account: its key and new-calculation mode follow it. The data center never
    // re-files a store: addAccount keeps it under the key given then, and the store counts as registered (its
    // records raise signals) only while that key is the account's key. So set the account before addAccount; a
    // later account with another key leaves getAccount(getKey()) empty. An empty pointer is ignored.
    void setAccountInfo(const boost::shared_ptr<CAccountInfo>& accountInfo);
    // The account set last; empty before setAccountInfo.
    boost::shared_ptr<CAccountInfo> getAccountInfo() const;
    // The account key; empty before setAccountInfo.
    std::string getKey() const;
    // New-calculation mode, fixed by setAccountInfo from the broker type (every domestic type but gold; others
    // when the installed primitive's isNewCalcBrokerType says so, asked only then): the store subscribes no quote,
    // arms no refresh timer and ignores pushed prices; positions, statistics and their values come from the host,
    // and orderable volumes from its IAccountCalculatorMgr. Outside it, prices go to the host's ICalculator.
    bool isNewCalcMode() const;
    // Whether the store is initialised: set by setInitialized or setCloseInitiaized, lowered by clear().
    bool initialized() const;
    // Sets the initialised flag alone: nothing is rebuilt, subscribed or armed.
    void setCloseInitiaized(bool initialized);
    // Whether position statistics are computed on this side rather than taken from the broker: true in
    // new-calculation mode (where the host computes and pushes them; the store itself computes nothing), and for
    // broker types 2, 3, 7, 11 and 1001 under the local-account start-up, whose timer asks the ICalculator for
    // them.
    bool isCalcPositionStat() const;
    // The store of the main account when this one is a sub-account's and the main account is registered.
    boost::shared_ptr<CAccountData> getMainAccount();

    // ---- Lifecycle and per-account settings ------------------------------------------------------------------
    // An empty date is ignored; a change is logged. Read by the store's position keys and statistics, the
    // sub-account's repurchase entries and the position helpers; not by CDataValidHelper::isValid (the data
    // center's maximum trade day) nor by any order lookup.
    void setTradeDate(const std::string& tradeDate);
    // The account's trade date as set last; empty before the first setTradeDate with a date.
    std::string getTradeDate() const;
    // Last settlement prices by instrument code; replaces the whole map.
    void setLastSettlement(const std::map<std::string, double>& settlements);
    // The stored price for a futures market, else the instrument's from the fee centre; DBL_MAX when unknown.
    // The map is keyed by code alone: any futures market text (utils::isFutureMarket: "SF", "DF", also "SHFE",
    // "DCE", ...) reads it, so ("DF", "rb2410") answers the price set for rb2410 whatever its exchange.
    double getLastSettlement(const std::string& market, const std::string& code);
    // The main account's settings for a sub-account whose main account is registered, else this store's own: the
    // calculation record (RECORD_CALC_INFO) pushed to it; a new store holds a default one, empty after clear()
    // until one is pushed again.
    boost::shared_ptr<CCalcInfo> getCalcInfo();
    // Keeps the per-account calculation record as it is (an empty pointer too); not filed with the records.
    void setAccountCalcInfo(boost::shared_ptr<CAccountCalcInfo> calcInfo);
    // The calculation record set last by setAccountCalcInfo, this store's own even for a sub-account; empty until
    // set.
    boost::shared_ptr<CAccountCalcInfo> getAccountCalcInfo();
    // Drops subscriptions (handles made before stay alive but receive nothing: subscribe again), buffered
    // prices, pending statistics, records (the pushed CCalcInfo too: getCalcInfo() is empty until it is pushed
    // again), quote subscriptions, settlement prices and margin sums, lowers the initialised flag and stops the
    // refresh timer. Keeps the account, the trade date, the order and deal indexes (getOrderById and getDeals by
    // id answer the cleared records until setInitialized rebuilds them), the sequence maps, the exchange rates,
    // the batch cache and its flag, the record of setAccountCalcInfo and the cost object (getCostData()).
    void clear();

    // ---- Plain storage (no preparation, no publication, no signal) -------------------------------------------
    // Replaces every stored record, of every type, with a copy of the map: a type the map lacks is emptied (the
    // pushed CCalcInfo too). The order-id, tag and deal indexes, margin sums and batch cache are kept; nothing is
    // published or signalled. Not a reconcile of a full query reply: no call drops records a reply lacks.
    void setDatas(const TypeDataMap& datas);
    // Use only while holding a Lock.
    TypeDataMap& getDatas();
    // Files the record under its store type and hash key, replacing the one there, without publishing it (an
    // account detail also updates the account's trust state); nothing for an empty pointer.
    void setData(const boost::shared_ptr<IData>& data);
    // The record filed under the type and the key (the hash key, or the text key hashed), or empty.
    boost::shared_ptr<IData> getData(int typeId, uint64_t hashKey);
    boost::shared_ptr<IData> getData(int typeId, const std::string& key);
    // The number of records filed under the type; 0 for a type never filed.
    int getStructDataSize(int typeId);
    // Erases the record entry under the record's store type and hash key, nothing else: the order-id and tag
    // indexes and the margin sums keep a removed order (getOrderById still finds it; removeOrder removes one).
    // Nothing is published; nothing for an empty pointer.
    void removeData(const boost::shared_ptr<IData>& data);
    // Drops every record filed under the type at once (logged at INFO), the indexes left as they are; nothing is
    // published.
    void removeMetaData(int typeId);
    // Files every record under the given type id, whatever its own: a raw filing, not a push. It publishes nothing
    // (no subscription call, no signal), fills no order or deal index (getOrderById does not find an order filed
    // so) and writes no line. To push a batch use startCacheDatas, updateData(record, false) and flushDatas.
    void updateCompacts(int typeId, const std::vector<boost::shared_ptr<IData> >& datas);
    // A copy of the type's records in ascending hash-key order; empty for a type never filed. Every list below is
    // taken under the record lock: a consistent snapshot while other threads push. The list is new, its records are
    // the stored objects themselves (shared, not copied): do not modify them; push a new object per version.
    std::vector<boost::shared_ptr<IData> > getVector(int typeId);
    // A copy of the type's records in ascending hash-key order, as a deque; empty for a type never filed.
    std::deque<boost::shared_ptr<IData> > getDeque(int typeId);
    // A copy of the type's records in ascending hash-key order, as a list; empty for a type never filed.
    std::list<boost::shared_ptr<IData> > getList(int typeId);
    // A copy of the type's records by hash key; empty (`out` cleared) for a type never filed.
    HashDataMap getMapData(int typeId);
    void getMapData(int typeId, HashDataMap& out);
    // Creates the type's map when absent. Use only while holding a Lock.
    HashDataMap& getMapDataRef(int typeId);

    // ---- Update path and publication -------------------------------------------------------------------------
    // Prepares, files and publishes a record; batch keeps it for the next flushDatas instead of the record signal,
    // whether or not startCacheDatas came first (a store registered and initialised, as for caching).
    // Subscriptions receive it at once; the data center's record signals only once the store is initialised
    // (setInitialized(true, ...)): until then they are not raised, and the first such record says so at INFO. A
    // deal changes no deal statistic (they are built at setInitialized): the first one pushed after it says so at
    // INFO; fold later deals with DataHelper::tryDealDetailtoDealStatic.
    void updateData(const boost::shared_ptr<IData>& data, bool batch);
    // An empty key subscribes to every record of the type. The subscription lasts while the handle lives.
    // Only records pushed after the call reach the callback; none already in the store is replayed: subscribe
    // first, then read the backlog with getVector(typeId) or getData(typeId, key) (a record pushed in between may
    // come both ways). The callback gets the pushed object itself, the one the store keeps, not a copy: push a new
    // object per version, or the host keeps no old one.
    boost::shared_ptr<SubRequest> subscribe(int typeId, const std::string& key, const DataCallback& callback);
    // Caching: records pushed meanwhile to the registered, initialised store raise no onDataUpdate; they are kept,
    // the last version per record key, for the flush. Subscriptions still receive every record at once.
    void startCacheDatas();
    // Ends the caching and raises onDatasUpdate once with the kept records (account details last), on the calling
    // thread. Raises nothing, and keeps the records already in the batch for the next flush, while the store is
    // unregistered or not initialised; the caching ends all the same. Records pushed while it was unregistered
    // never joined the batch (they reached the subscriptions only), so no later flush raises them. A record
    // removed after it was pushed (removeOrder, removeData, ...) stays in the batch: no removal publishes, inside a
    // burst or out, so a listener that mirrors the store from the signals learns of removals from the host.
    void flushDatas();

    // ---- Small per-account values ----------------------------------------------------------------------------
    // The first stored repurchase contract of the market whose contract id contains `contract`, on side '1' for
    // offset '0' and side '2' for any other; empty for an empty contract or when none matches.
    boost::shared_ptr<CRepurchaseAgreementContractInfo> getAgreeRepurchaseContract(const std::string& market,
                                                                                   const std::string& contract,
                                                                                   int offset);
    // The next request id of the account: 1, 2, ..., starting again at 1 after INT_MAX.
    int getRequestId();
    // The account's reconversion rate, 1.0 until set; a rate that is not a finite number above 0 is ignored.
    double getReconversionRate();
    // Sets the account's reconversion rate; a rate that is not a finite number above 0 is ignored.
    void setReconversionRate(double rate);
    // Empty until initCostData.
    boost::shared_ptr<CostData> getCostData();

    // ---- Order and deal indexes ------------------------------------------------------------------------------
    // Every query holds the record lock for its whole run. Out vectors are appended to, never cleared.
    typedef std::vector<boost::shared_ptr<COrderDetail> > OrderVector;
    typedef std::vector<boost::shared_ptr<CDealDetail> > DealVector;
    // By order system id, or empty. The index is by the id text alone, over every market: with one id on SH and
    // on SZ the store keeps both orders (the record key holds the market) but this answers the one pushed last,
    // no line. Find each by getData(RECORD_ORDER_DETAIL, COrderDetail::genKey(account, market, id)) or by
    // getOrderDetail(orders, market, code); no call takes market and id.
    // Version-1 orders (COrderDetail, type 542) only: a version-2 order (CCreditOrderDetail and the other
    // RECORD_ORDER_DETAIL_V2 classes) is filed and listed under its type but never indexed by id.
    boost::shared_ptr<COrderDetail> getOrderById(const std::string& orderSysID);
    // By the tag of the placing command; empty for an empty tag. The tag's key holds no session or account: of
    // two orders with equal tags (one local id in two sessions) the one stored last answers.
    boost::shared_ptr<COrderDetail> getOrderByKpTag(const boost::shared_ptr<CKpOrderTag>& tag);
    // The first stored order with that id in record-map order (ascending hash key, any market); the first
    // argument is not used.
    boost::shared_ptr<COrderDetail> getOrderDetail(const std::string& unused, const std::string& orderSysID);
    // Every stored order of the instrument, in ascending hash-key order of the record keys: neither push nor time
    // order. No field holds a submission sequence; m_strInsertTime is the text as pushed (the version-1
    // translation writes "93001", no colons, no leading zero, which sorts after "100000" as text): for
    // submission order sort by m_strInsertDate, then the time with colons removed, read as a number. The market
    // as the orders carry it: none under "SHFE" while they are filed under "SF" (INFO once per store and market).
    void getOrderDetail(OrderVector& orders, const std::string& market, const std::string& code);
    // Deals received for an order, on the order's market, appended in ascending hash-key order of their record
    // keys: neither push nor trade-time order. For time order sort by m_strTradingDay, then m_strTradeTime
    // (CostData::cmp compares times of day).
    void getDeals(const std::string& orderSysID, const std::string& market, DealVector& deals);
    void getDeals(const COrderDetail& order, DealVector& deals);
    void getDeals(const boost::shared_ptr<COrderDetail>& order, DealVector& deals);
    void getDeals(const COrderInfo& order, DealVector& deals);
    void getDeals(const boost::shared_ptr<COrderInfo>& order, DealVector& deals);
    // For each non-empty order in turn, under one lock.
    void getDeals(const std::vector<boost::shared_ptr<COrderDetail> >& orders, DealVector& deals);
    void getDeals(const std::vector<boost::shared_ptr<COrderInfo> >& orders, DealVector& deals);
    // Deals whose order tag carries the portfolio number and text.
    void getDealsByPortfolio(int portfolioId, const std::string& portfolioText, DealVector& deals);
    // Traded volume of the order whose deals have not arrived yet; negative when more arrived than it reports, but
    // 0 for an order that reports nothing traded (m_nVolumeTraded 0) or has no id, however many of its deals arrived.
    int getUnRevDealVolume(const boost::shared_ptr<COrderDetail>& order);
    // Unfilled rest (total - traded) of the orders of the code (any market), by direction; 0 and 0 without any.
    // A completed order that traded nothing is left out; a completed one with a partial fill still counts its
    // rest (a '5' partly cancelled order of 1000 with 300 traded adds 700). Not a live-order count: ask
    // COrderDetailHelper::completed whether an order is still working.
    void getUnDealVolume(const std::string& code, int& buyVolume, int& sellVolume);
    // Removes the deals of an order (remove deals; the name's own spelling) from the index and the records.
    // Nothing is published.
    void reomveDeals(const std::string& orderSysID);
    // Drop the orders with that id, from the indexes and the records, and from the margin sums on broker types 1
    // and 4 (gold deferred codes) only, where the store feeds them; their deals stay.
    void removeOrder(const std::string& orderSysID);
    // The account's single-side margin sums; the object lives as long as the store.
    CSingleMarginSum& getSingleMarginSum();

    // ---- Account details, exchange statuses and exchange rates -----------------------------------------------
    // The account's own records, filed under the account key; empty when absent or of another class. The detail
    // pushed last, even one getAccountDetailState() answers 1 for (untrusted, e.g. without m_dBalance).
    boost::shared_ptr<CAccountDetail> getAccountDetail();
    // The account detail (filed under the account key) as a credit account detail; empty when absent or of another
    // class. Its figures are the pushed record's as they are (the maintenance ratio copied as sent, never
    // computed; DataHelper::creditTranslate fills one from the broker's CCreditDetail).
    boost::shared_ptr<CCreditAccountDetail> getCreditAccountDetail();
    // The broker's credit record filed under the account key (RECORD_CREDIT_DETAIL); empty when absent or of
    // another class.
    boost::shared_ptr<CCreditDetail> getCreditDetail();
    // -1 before the first account detail, then 0 while the latest one is trusted and 1 while it is not
    // (isAccountDetailTrustable with the account's m_nAccountType; a detail without m_accountInfo leaves the
    // state). Each pushed detail replaces the one before, trusted or not: a later futures detail without
    // m_dBalance (DBL_MAX) is what getAccountDetail() answers and the state turns from 0 to 1 (the INFO line
    // "CAccountData : account detail of <key> ... is not trusted ..." names what the broker type needs, once per
    // account, DEBUG after). Read the state before showing the detail, and keep the last trusted one yourself.
    int getAccountDetailState() const;
    // The trading status that applies to the instrument: the most specific of the stored statuses, down to
    // the market's own; empty when not even that is stored. Records are found by their key (ExchangeID,
    // ProductID, InstrumentID). On a futures market, with the code in the instrument centre: (market, its
    // ProductID, code), then (market, product, ""), then (market, "", ""); an instrument-level record without
    // ProductID, or a code the centre lacks, answers the market's record (empty without one), never the product's,
    // also for a product id given as the code ("T"). A product's own record: getData(RECORD_EXCHANGE_STATUS,
    // CExchangeStatus::genKey(market, product, "")). Stock markets: the product "1171" for
    // pledged repos, "1226" / "1227" for the SH / SZ new-rule bonds, else the market's record. A status is found
    // under the market spelling it was filed with only: asked with "SHFE" while it is filed under "SF" (or the
    // other way, for the five Chinese futures exchanges), this answers empty and says so, INFO once per account
    // and market.
    boost::shared_ptr<CExchangeStatus> getExchangeStatus(const std::string& market, const std::string& code);
    // Rates the host hands over; each setter replaces its whole table.
    typedef std::map<std::string, boost::shared_ptr<CExchangeRateInfo> > ExchangeRateMap;
    typedef std::map<std::string, ExchangeRateMap> OutterExchangeRateMap;
    // Replaces the whole table of exchange rates by key with a copy of `rates`.
    void setExchangeRateInfos(const ExchangeRateMap& rates);
    // The exchange rate under the key in the table of setExchangeRateInfos; empty for an absent key.
    boost::shared_ptr<CExchangeRateInfo> getExchangeRateInfo(const std::string& key);
    // Replaces the whole table of outer-market exchange rates (outer key, then inner key) with a copy of `rates`.
    void setOutterExchangeRateInfos(const OutterExchangeRateMap& rates);
    // One rate of the table: inner key first, outer key second (the reverse of the table's own order); empty for
    // an absent pair.
    boost::shared_ptr<CExchangeRateInfo> getOutterExchangeRateInfos(const std::string& innerKey,
                                                                    const std::string& outerKey);
    // A copy of the whole table as set: outer key first, then inner key.
    OutterExchangeRateMap getOutterExchangeRateInfos();

    // ---- Orderable volume ------------------------------------------------------------------------------------
    // Asked of the calculator (of the calculator manager in new-calculation mode); DBL_MAX means no limit.
    // The forms on a parameter put the store into it first; the caller's parameter keeps it.
    double getCanOrderVolume(const std::string& market, const std::string& code, int operationType, int hedgeFlag,
                             double price, const std::string& text1, const std::string& text2,
                             int64_t brokerVolume, int64_t lastValue);
    // The orderable volume for a parameter the caller filled; the store is set into it first. 0 without the
    // service the mode needs.
    double getCanOrderVolumeNew(CalcParameter& param);
    // The orderable volume of one single operation (the parameter's single-op flag set to 1, the store set into
    // it); 0 without the service the mode needs.
    double getSingleOpVolume(CalcParameter& param);
    // Asks the service of the mode, with the pending orders in the parameter. One case answers brokerVolume without
    // asking: a main account (no sub-account id) that DataHelper::isEnabledRequestByBrokerAccount names (broker type
    // 3, CAccountInfo::m_bCounterData true, its platform id in the group "isCanQueryOpVolumeByBrokerPts"), for any
    // operation but 25, 1021, 1024 and 1113.
    double getCanOrderVolumeWithOrders(const std::string& market, const std::string& code, int operationType,
                                       int hedgeFlag, double price,
                                       const std::map<std::string, boost::shared_ptr<COrderInfo> >& pendingOrders,
                                       const std::string& text1, const std::string& text2, int64_t brokerVolume,
                                       EPriceType priceType);
    // The orderable volume of the instrument with the service's reason text, always a record (its volume 0
    // without the service the mode needs). The broker's volume of a credit account is not used here.
    boost::shared_ptr<CStructVolume> getCanOrderVolumeWithReason(const std::string& market, const std::string& code,
                                                                 int operationType, int hedgeFlag, double price);
    // The orderable volume with the service's reason text for a parameter the caller filled (the store is set
    // into it; its message becomes the reason), always a record.
    boost::shared_ptr<CStructVolume> getCanOrderVolumeWithReasonNew(CalcParameter& param);
    // DBL_MAX in new-calculation mode; `message` receives the calculator's text.
    double getOptionCombStrategyCanOrderVolume(int volumeKind, EPriceType priceType,
                                               const boost::shared_ptr<COptionCombStrategyParam>& strategy,
                                               const std::string& text, std::string& message);

    // ---- Incremental order and deal queries ------------------------------------------------------------------
    // Sequence numbers by market code + id (no separator), filled by the host; 0 for an absent key.
    void setOrderSysID2Seq(const std::string& key, int sequence);
    // The host's sequence number of an order under market code + order system id; 0 for an absent key.
    int getOrderSysIDSeq(const std::string& key);
    // Sets the sequence number of a deal under market code + deal id, replacing an earlier one.
    void setDealID2Seq(const std::string& key, int sequence);
    // The host's sequence number of a deal under market code + deal id; 0 for an absent key.
    int getDealIDSeq(const std::string& key);
    // Orders (542) or deals (544) that the caller has not seen. `lastIds` maps m_strExchangeID to the last id seen.
    // Only ordinary records (m_nBrokerPriceType the characters '1'/'2', 49/50, not the numbers 1/2; m_nEntrustType
    // '0'/'6'/'7'/'9') of a market in `lastIds`
    // are judged; all others always come back. An order is skipped when the last id is greater than
    // m_strOrderSysID (longer text greater, equal lengths byte by byte); a deal when the host numbered
    // market + m_strDealID and the last id's sequence is at least that. `total` counts the stored records of the type.
    // So the order with the last id comes back again, the deal with it not. m_nEntrustType defaults to '0'
    // (ordinary), m_nBrokerPriceType to 0: answers every record when the price type is unset. The host keeps the
    // last id per market; no call gives it.
    std::vector<boost::shared_ptr<IData> > getVectorInc(int typeId, const std::map<std::string, std::string>& lastIds,
                                                        int& total);
    // Orders only (any other type: true, `out` untouched). Ordinary, finished orders with m_accountInfo of a market
    // in `lastIds` are skipped unless getOrderSysIDSeq(market + m_strOrderSysID) exceeds that of market + last id
    // or `ids` names them "market|m_strOrderSysID"; every other order comes back. Always true.
    bool getVectorIncWithIds(int typeId, const std::map<std::string, std::string>& lastIds,
                             const std::vector<std::string>& ids, std::vector<boost::shared_ptr<IData> >& out,
                             int& total);

    // Set by the host: pledge code of a code, and the code of a pledge code.
    boost::function<std::string(const std::string& market, const std::string& code)> pledgeCodeFunc;
    boost::function<std::string(const std::string& market, const std::string& code)> codeByPledgeCodeFunc;


    // ---- Initialisation, price refresh and positions (CAccountDataPrices.cpp) -------------------------------
    // Marks the store initialised (or not) and, when it is, rebuilds what is derived from its records: order
    // and deal indexes, frozen commissions of open outer-market orders, statistics the mode asks for, deal
    // statistics, quote subscriptions of held instruments, gold margin sums, a calculator pass and, with the
    // start flag, the refresh timer. In new-calculation mode it stops after the deal statistics: no quote, no
    // calculator pass, no timer, whatever the start flag (said once at INFO). False stops the timer and lowers
    // the flag: records pushed meanwhile are filed and published to subscribers, but the data center's
    // onDataUpdate / onDatasUpdate are not raised until true again (see updateData). Do not call it while
    // holding a Lock. Logs INFO "qnservice::CAccountData::setInitialized : account [<broker
    // type>-<account id>] , inited = <0|1>" (no sub-account: a sub-account store reads as its parent), then, for
    // true, "[AccountData][account|<key>] remove meta:546" with the full key as the deal statistics are rebuilt.
    void setInitialized(bool initialized, bool start);
    // Milliseconds between refresh ticks; 2147483647 switches the loop and pushed prices off, below 1 applies
    // each pushed price at once. Read where it is next needed; does not arm or cancel the timer.
    void setUpdateInterval(int milliseconds);
    // The refresh interval in milliseconds: the constructor's (3000 by default) until setUpdateInterval.
    int getPriceUpdateInterval() const;
    // One refresh tick: the buffered prices that changed against the applied ones go to the calculator in one
    // batch. Also called by the host; only the store's own timer tick also asks calcPositionStatics.
    void updatePrice();
    // First stored position detail of the instrument in key order, or empty. The market is matched as the records
    // carry it: asked "SHFE" for positions filed under "SF" (or the other way) it answers empty, and says so at INFO
    // once per store and market ("... its positions of rb2610 are filed under \"SF\" ..."); so does the next call.
    boost::shared_ptr<CPositionDetail> getPositionDetail(const std::string& market, const std::string& code);
    // First stored position statistics of the instrument in key order, or empty.
    boost::shared_ptr<CPositionStatics> getPositionStatic(const std::string& market, const std::string& code);
    // Today's stock-option holding of the instrument on one side, or empty.
    boost::shared_ptr<CPositionDetail> getPosDetail(const std::string& market, const std::string& code,
                                                    const int64_t& secuAccount, ESideFlag side);
    // Combination positions of the strategy code whose legs match the parameter (the second leg only when the
    // parameter names one), in stored order; empty for an empty parameter.
    std::vector<boost::shared_ptr<CStkOptCombPositionDetail> > getOptCombPosDetail(
        const std::string& code, const boost::shared_ptr<COptionCombStrategyParam>& param);
    // Volumes of today's and yesterday's statistics of the instrument (the records keyed with m_bIsToday true
    // and false); an output without its record is left as it is. secuAccount is taken as given: 0 finds only
    // records without a shareholder account, not the default one (CPositionStaticsHelper::getSecuAccount).
    // direction and hedgeFlag are characters ('0', '1'): a number 0 to 9 finds nothing (INFO once per pair).
    // Neither record stored: both outputs stay, said at INFO once per instrument, direction and hedge flag with
    // the two keys tried.
    void getAccountPosition(const std::string& market, const std::string& code, int direction, int hedgeFlag,
                            int unused, int& todayVolume, int& yesterdayVolume, const int64_t& secuAccount);
    // Creates the position-cost object on first use, which loads the entries the persistence service holds for
    // a main account (and the applied-deal ids when they were saved for the same date), else moves it to the
    // date; stock-option accounts then recompute their costs from the deals.
    void initCostData(const std::string& date);
    // Drops tasks (by m_taskInfo's m_strTradeDate) and commands (by m_strTradeDate) of trade days before the date,
    // nothing else. Nothing is published.
    void clearExpiredDatas(const std::string& tradeDate);

protected:
    // The quote callback: accepts, buffers, applies at once or drops one pushed price.
    void updatePrice(const boost::shared_ptr<IData>& data);
    // The refresh timer's handler, on the strand "accounts".
    void onTimer(const boost::system::error_code& error);
    // Asks the calculator for the statistics of the instruments whose positions changed since the last tick.
    void updatePositionStat();

private:
    template <class Container>
    Container copyRecords(int typeId);
    // The rebuild of setInitialized under the record lock; quote handles to drop go to `released`, which the
    // caller lets go of once the lock is released.
    void rebuildLocked(bool initialized, bool start,
                       std::map<MarketCodeKey, boost::shared_ptr<CQuoteRequest> >& released);
    // The quote callback of a subscription; holds the store weakly.
    boost::function<void(boost::shared_ptr<CPriceData>)> quoteCallback();
    // Subscribes (market, code) unless already subscribed. Record lock held.
    void subscribeQuoteLocked(int platformId, const std::string& market, const std::string& code);
    // Arms the timer on the strand for the interval; the wait belongs to the current timer generation.
    void armTimer(int milliseconds);
    // Bumped by every cancel, so a handler already queued when its wait was cancelled knows it is stale.
    std::atomic<unsigned> m_nTimerGeneration{0};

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
    // Which calculator operation answers a volume question outside new-calculation mode.
    enum class EVolumeQuery : int;
    // The answer of the calculator manager (new-calculation mode) or of the calculator, as a volume; 0 without
    // the one the mode needs.
    double askVolume(EVolumeQuery query, CalcParameter& param);
    // The line of a volume question that no service answers: ERROR the first time per service, DEBUG after.
    void logNoVolumeService(bool calculatorMgr);
    // Says once that a record without account info was filed under `recordKey`, when the record's class has an
    // account member and it is empty.
    void noteRecordWithoutAccount(int typeId, const IData& data, const std::string& recordKey);
    // Says once per store that a deal pushed after setInitialized leaves the deal statistics as they are.
    void noteLateDeal(const IData& deal);
    // Says once per store that a deal without m_strDealID was filed: such deals of one order and direction share
    // one key, each replacing the one before.
    void noteDealWithoutId(const IData& deal);
    // getExchangeStatus's search for one spelling of the market; the caller holds m_mtxData.
    boost::shared_ptr<CExchangeStatus> searchExchangeStatus(const std::string& market, const std::string& code);

    // The data center when it holds this very store under the account key, else empty. The answer is kept
    // while the data center installed is the same DataCenter and no registration anywhere changed.
    boost::shared_ptr<IDataCenter> registeredDataCenter() const;
    // The same for a data center the caller took from the locator (empty: none installed).
    bool isRegisteredIn(const boost::shared_ptr<IDataCenter>& dataCenter) const;

    // The last answer of the registration test, with the data center and the count of registration changes it
    // holds for (DataCenter::registryChanges). Read and written without a lock, as a sequence lock: a reader
    // takes the fields only when the sequence was even and did not move meanwhile; a writer that finds it odd
    // leaves the fields to the writer at work.
    class CRegistrationMemo {
    public:
        // Whether an answer is kept for the data center at that count; if so, `registered` receives it.
        bool find(const IDataCenter* dataCenter, uint64_t changes, bool& registered) const;
        void keep(const IDataCenter* dataCenter, uint64_t changes, bool registered);

    private:
        std::atomic<uint64_t> m_nSequence{0};
        std::atomic<const IDataCenter*> m_pDataCenter{nullptr};
        std::atomic<uint64_t> m_nChanges{0};
        std::atomic<bool> m_bRegistered{false};
    };
    mutable CRegistrationMemo m_registration;
    // Cancels a pending wait of the refresh timer on its strand, so that it never races a handler re-arming it.
    // Waits are armed on the strand too, so the cancel reaches every wait armed before it and none armed later.
    void cancelTimer();
    void storeData(int typeId, uint64_t hashKey, const boost::shared_ptr<IData>& data);

    std::atomic<bool> m_bNewCalcMode;
    mutable boost::recursive_mutex m_mtxData;
    mutable boost::recursive_mutex m_mtxPrice;
    // Read by every record on every thread that feeds the store, written by setAccountInfo only.
    mutable utils::CReadMostlyMutex m_mtxAccountInfo;
    mutable boost::recursive_mutex m_mtxPositionStat;
    boost::shared_ptr<net::RPCEngine::Strand> m_strand;
    boost::shared_ptr<boost::asio::deadline_timer> m_timer;
    boost::shared_ptr<CAccountInfo> m_accountInfo;
    std::string m_strAccountKey;
    // The key of the first account set, for the keys of the account's records: written once, under
    // m_mtxAccountInfo, before m_bAccountKeyMemo is raised, and never changed after, so the update path reads it
    // without a lock. Records of an account set later are keyed as those of any other account.
    CAccountKeyMemo m_accountKeyMemo;
    std::atomic<bool> m_bAccountKeyMemo{false};
    std::atomic<int> m_nAccountDetailState;
    boost::shared_ptr<CAccountCalcInfo> m_accountCalcInfo;
    mutable boost::shared_mutex m_mtxTradeDate;
    std::string m_strTradeDate;
    int m_nRequestId;
    std::atomic<int> m_nPriceUpdateInterval;
    std::atomic<bool> m_bInitialized;
    std::atomic<bool> m_bCaching;
    // Set by the first record whose signal was not raised because the store was not initialised yet.
    std::atomic<bool> m_bUninitialisedSignalLogged{false};
    // Set by the first deal pushed into the initialised store, which the deal statistics do not take.
    std::atomic<bool> m_bLateDealLogged{false};
    // Set by the first deal filed without a deal id.
    std::atomic<bool> m_bDealWithoutIdLogged{false};
    // Set by the first initialisation with the start flag in new-calculation mode.
    std::atomic<bool> m_bNewCalcStartLogged{false};
    // Set by the first volume question without IAccountCalculatorMgr, and without ICalculator.
    std::atomic<bool> m_bNoCalculatorMgrLogged{false};
    std::atomic<bool> m_bNoCalculatorLogged{false};
    // Set by the first record without account info filed in this store.
    std::atomic<bool> m_bRecordWithoutAccountLogged{false};
    double m_dReconversionRate;
    boost::shared_ptr<DataSubTable> m_subTable;
    CSubscribedTypes m_subscribedTypes;
    std::map<MarketCodeKey, boost::shared_ptr<CQuoteRequest> > m_mapQuoteRequests;
    TypeDataMap m_mapDatas;
    TypeDataMap m_mapCacheDatas;
    std::map<MarketCodeKey, boost::shared_ptr<CPriceData> > m_mapBufferPrices;
    std::map<MarketCodeKey, boost::shared_ptr<CPriceData> > m_mapAppliedPrices;
    std::map<std::string, double> m_mapLastSettlement;
    HashDataIndex m_mapOrderById;
    HashDataIndex m_mapOrderByTag;
    std::unordered_map<uint64_t, HashDataMap> m_mapDealsByOrder;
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
