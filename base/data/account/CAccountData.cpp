#include "account/CAccountData.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <exception>
#include <mutex>
#include <shared_mutex>
#include <typeinfo>

#include <boost/asio/dispatch.hpp>
#include <boost/make_shared.hpp>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

#include "account/CostData.h"
#include "account/DataCenter.h"
#include "account/PortfolioHelper.h"
#include "account/StoreRecordKey.h"
#include "helper/LogOnceKeys.h"
#include "record/AccountMoneyHelper.h"
#include "record/CDataTranslator.h"
#include "records/AccountRecords.h"
#include "records/CommandRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "tessor/KeySplitter.h"
#include "tessor/RecordTable.h"
#include "tradercenter/QuoteRequest.h"
#include "tradercenter/TraderCenter.h"
#include "utils/Hash.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"
#include "utils/QNError.h"
#include "utils/Singleton.h"

namespace qnservice {

namespace {

typedef boost::lock_guard<boost::recursive_mutex> RecordGuard;

void logFailedCallback(const boost::shared_ptr<IData>& data, const char* what)
{
    QN_LOG_FMT(QN_LOG_ERROR, "[CAccountData] a subscriber's callback threw ({}): type {} key {}", what,
               data ? data->getTypeId() : 0, data ? data->getKey() : std::string());
}

// The store type id: the second number of the type pair unless it is -1.
int storeTypeIdOf(const IData& data)
{
    const std::pair<int, int> des = data.getStructDes();
    return des.second != -1 ? des.second : des.first;
}

// The update path holds the record lock for a few map operations at a time; a thread that finds it taken tries
// again for a moment before it sleeps, as putting a waiter to sleep and waking it costs more than such a hold.
void lockRecordsBriefly(boost::recursive_mutex& mutex)
{
    for (int attempt = 0; attempt < 64; ++attempt) {
        if (mutex.try_lock()) {
            return;
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    mutex.lock();
}

// Broker types whose stores always compute in the new way.
bool isNewCalcBrokerType(int brokerType)
{
    switch (brokerType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8:
    case 10: case 11: case 12: case 14: case 15: case 16: case 17:
        return true;
    default:
        return false;
    }
}

// Margin sums that know how to empty themselves are emptied; until then there is nothing to drop.
template <class Sums>
auto clearMarginSums(Sums& sums, int) -> decltype(sums.clear(), void())
{
    sums.clear();
}
template <class Sums>
void clearMarginSums(Sums&, long)
{
}

// What isAccountDetailTrustable asks of a detail of this broker type, in the record's own field names, for the line
// that says why a detail is not trusted.
std::string trustRuleOf(int brokerType, int typeCode, bool mainAccount)
{
    std::string rule;
    if (typeCode != 0 && brokerType != 15002 && brokerType != 15006) {
        rule = "type code " + std::to_string(typeCode) + " needs m_dEntrustAsset and m_dAssureAsset both non-zero; ";
    }
    const std::string needs = "broker type " + std::to_string(brokerType) + " needs ";
    const std::string matches = "within 3 % of m_dEntrustAsset (when that is set; 0 when it is 0)";
    const std::string assureMatches = "m_dAssureAsset set, not below 0 and " + matches;
    switch (brokerType) {
    case 14: case 15: case 16: case 4: case 6: case 1001: case 1002:
        return rule + needs + "m_dBalance set and " + matches;
    case 1: case 5:
        return rule + needs +
               (mainAccount ? "m_dBalance set"
                            : "m_dBalance set, and m_dAssetBalance (m_dBalance when it is 0 or unset) " + matches +
                                  " on a sub-account");
    case 15002: case 15006:
        return rule + needs + "m_dAssureAsset set";
    case 2: case 3: case 10:
        return rule + needs + assureMatches +
               (mainAccount ? "" : ", or m_dEntrustAsset set and not below 0 on a sub-account");
    case 7: case 8: case 11: case 15001:
        return rule + needs + assureMatches;
    case 12:
        return rule + needs + "m_dBalance or m_dAssureAsset set, on type code 0 or 6";
    case 15003: case 15005:
        return rule + needs + "type code 0 or 6";
    default:
        return "no rule trusts a detail of broker type " + std::to_string(brokerType);
    }
}

// A detail that is not trusted reads as state 1 and every figure derived from it is the host's guess; said once per
// account with the fields the rule reads, so a host that set only balance and available learns what is missing.
void noteUntrustedDetail(const CAccountDetail& detail, int typeCode)
{
    // Never destroyed: a detail may be pushed from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const CAccountInfo& account = *detail.m_accountInfo;
    const auto shown = [](double value) { return value == DBL_MAX ? std::string("unset") : fmt::format("{}", value); };
    QN_LOG_FMT(said->onceLevel(account.getKey(), "CAccountData : account detail", "accounts"),
               "CAccountData : account detail of {0} (broker type {1}, type code {2}) is not trusted "
               "(getAccountDetailState 1): {3}; it has m_dBalance {4}, m_dAssureAsset {5}, m_dEntrustAsset "
               "{6}, m_dAssetBalance {7}",
               account.getKey(), account.m_nBrokerType, typeCode,
               trustRuleOf(account.m_nBrokerType, typeCode, account.m_strSubAccount.empty()), shown(detail.m_dBalance),
               shown(detail.m_dAssureAsset), shown(detail.m_dEntrustAsset), shown(detail.m_dAssetBalance));
}

}  // namespace

// ---- Lock -------------------------------------------------------------------------------------------------------

CAccountData::Lock::Lock(boost::shared_ptr<CAccountData> data) : m_data(std::move(data))
{
    if (m_data) {
        m_data->m_mtxData.lock();
    }
}

CAccountData::Lock::~Lock()
{
    if (m_data) {
        m_data->m_mtxData.unlock();
    }
}

// ---- Construction -----------------------------------------------------------------------------------------------

CAccountData::CAccountData() : CAccountData(3000, ACCOUNT_STARTUP_NORMAL)
{
}

CAccountData::CAccountData(int priceUpdateInterval, E_ACCOUNT_STARTUP_MODE mode)
    : m_bNewCalcMode(false),
      m_nAccountDetailState(-1),
      m_nRequestId(0),
      m_nPriceUpdateInterval(priceUpdateInterval),
      m_bInitialized(false),
      m_bCaching(false),
      m_dReconversionRate(1.0),
      m_subTable(boost::make_shared<DataSubTable>()),
      m_eStartupMode(mode)
{
    const boost::shared_ptr<CCalcInfo> calcInfo = boost::make_shared<CCalcInfo>();
    m_mapDatas[RECORD_CALC_INFO][calcInfo->getHashKey(0)] = calcInfo;

    m_strand = utils::CSingletonT<net::RPCEngine>::instance()->getStrand("accounts");
    m_timer = boost::make_shared<boost::asio::deadline_timer>(m_strand->context());
}

CAccountData::~CAccountData()
{
    try {
        clear();
    } catch (...) {
        // A destructor must not throw; what clear could not drop goes with the members.
    }
}

// ---- Account ----------------------------------------------------------------------------------------------------

void CAccountData::setAccountInfo(const boost::shared_ptr<CAccountInfo>& accountInfo)
{
    if (!accountInfo) {
        return;
    }
    std::unique_lock<utils::CReadMostlyMutex> guard(m_mtxAccountInfo);
    m_accountInfo = accountInfo;
    m_strAccountKey = accountInfo->getKey();
    if (!m_bAccountKeyMemo.load(std::memory_order_relaxed)) {
        m_accountKeyMemo.fill(accountInfo.get());
        m_bAccountKeyMemo.store(true, std::memory_order_release);
    }
    // The key the registration test asks for changed.
    DataCenter::noteRegistryChange();
    bool newCalc = isNewCalcBrokerType(accountInfo->m_nBrokerType);
    if (!newCalc) {
        const boost::shared_ptr<IPrimitive> primitive = TraderCenter::instance()->getPrimitive();
        newCalc = primitive && primitive->isNewCalcBrokerType(accountInfo->m_nBrokerType);
    }
    m_bNewCalcMode = newCalc;
}

boost::shared_ptr<CAccountInfo> CAccountData::getAccountInfo() const
{
    std::shared_lock<utils::CReadMostlyMutex> guard(m_mtxAccountInfo);
    return m_accountInfo;
}

std::string CAccountData::getKey() const
{
    std::shared_lock<utils::CReadMostlyMutex> guard(m_mtxAccountInfo);
    return m_strAccountKey;
}

bool CAccountData::initialized() const
{
    RecordGuard guard(m_mtxData);
    return m_bInitialized;
}

void CAccountData::setCloseInitiaized(bool initialized)
{
    RecordGuard guard(m_mtxData);
    m_bInitialized = initialized;
}

bool CAccountData::isNewCalcMode() const
{
    return m_bNewCalcMode;
}

// isCalcPositionStat: CAccountDataPrices.cpp.

boost::shared_ptr<CAccountData> CAccountData::getMainAccount()
{
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    if (!info || info->m_strSubAccount.empty()) {
        return boost::shared_ptr<CAccountData>();
    }
    const std::string mainKey = CPortfolioHelper::getAccountMainKey(info);
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        return boost::shared_ptr<CAccountData>();
    }
    const boost::shared_ptr<CAccountData> mainAccount = dataCenter->getAccount(mainKey);
    return mainAccount;
}

// ---- Lifecycle and per-account settings -------------------------------------------------------------------------

void CAccountData::setTradeDate(const std::string& tradeDate)
{
    if (tradeDate.empty()) {
        return;
    }
    const std::string accountKey = getKey();
    boost::unique_lock<boost::shared_mutex> guard(m_mtxTradeDate);
    if (m_strTradeDate != tradeDate) {
        QN_LOG_BF(QN_LOG_INFO, "account %1% tradedate change, old: %2%, new: %3%.", accountKey, m_strTradeDate,
                  tradeDate);
        m_strTradeDate = tradeDate;
    }
}

std::string CAccountData::getTradeDate() const
{
    boost::shared_lock<boost::shared_mutex> guard(m_mtxTradeDate);
    return m_strTradeDate;
}

void CAccountData::setLastSettlement(const std::map<std::string, double>& settlements)
{
    RecordGuard guard(m_mtxData);
    if (&settlements != &m_mapLastSettlement) {
        m_mapLastSettlement = settlements;
    }
}

double CAccountData::getLastSettlement(const std::string& market, const std::string& code)
{
    const boost::shared_ptr<CAccountInfo> account = getAccountInfo();
    RecordGuard guard(m_mtxData);
    if (utils::isFutureMarket(market)) {
        const std::map<std::string, double>::const_iterator stored = m_mapLastSettlement.find(code);
        if (stored != m_mapLastSettlement.end() && stored->second != DBL_MAX) {
            return stored->second;
        }
    }
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    if (!feeCenter) {
        return DBL_MAX;
    }
    const boost::shared_ptr<CInstrumentFee> fee = feeCenter->getInstrumentFee(account, market, code);
    if (!fee || !fee->m_instrumentDetail) {
        return DBL_MAX;
    }
    return fee->m_instrumentDetail->SettlementPrice;
}

boost::shared_ptr<CCalcInfo> CAccountData::getCalcInfo()
{
    // Sub-accounts calculate with the settings of their main account.
    const boost::shared_ptr<CAccountData> mainAccount = getMainAccount();
    if (mainAccount && mainAccount.get() != this) {
        return mainAccount->getCalcInfo();
    }
    return boost::dynamic_pointer_cast<CCalcInfo>(getData(RECORD_CALC_INFO, std::string()));
}

void CAccountData::setAccountCalcInfo(boost::shared_ptr<CAccountCalcInfo> calcInfo)
{
    boost::atomic_store(&m_accountCalcInfo, calcInfo);
}

boost::shared_ptr<CAccountCalcInfo> CAccountData::getAccountCalcInfo()
{
    return boost::atomic_load(&m_accountCalcInfo);
}

void CAccountData::clear()
{
    m_subTable->clear();
    {
        boost::lock_guard<boost::recursive_mutex> guard(m_mtxPrice);
        m_mapBufferPrices.clear();
        m_mapAppliedPrices.clear();
    }
    {
        boost::lock_guard<boost::recursive_mutex> guard(m_mtxPositionStat);
        m_setPendingPositionStat.clear();
    }
    std::map<MarketCodeKey, boost::shared_ptr<CQuoteRequest> > quoteRequests;
    {
        RecordGuard guard(m_mtxData);
        m_bInitialized = false;
        m_mapDatas.clear();
        quoteRequests.swap(m_mapQuoteRequests);
        m_mapLastSettlement.clear();
        clearMarginSums(m_singleMarginSum, 0);
    }
    // Released outside the record lock: a release waits for a price callback running on the quote thread, and
    // that callback may need the store.
    quoteRequests.clear();
    cancelTimer();
}

void CAccountData::cancelTimer()
{
    if (!m_timer || !m_strand) {
        return;
    }
    // The timer is shared with the queued call, so a store destroyed meanwhile leaves it valid.
    const boost::shared_ptr<boost::asio::deadline_timer> timer = m_timer;
    // A tick already queued when its wait is cancelled sees the new generation and does nothing.
    ++m_nTimerGeneration;
    boost::asio::dispatch(*m_strand, [timer]() {
        boost::system::error_code ignored;
        timer->cancel(ignored);
    });
}

// ---- Plain storage ----------------------------------------------------------------------------------------------

void CAccountData::setDatas(const TypeDataMap& datas)
{
    RecordGuard guard(m_mtxData);
    if (&datas != &m_mapDatas) {
        m_mapDatas = datas;
    }
}

TypeDataMap& CAccountData::getDatas()
{
    RecordGuard guard(m_mtxData);
    return m_mapDatas;
}

void CAccountData::setData(const boost::shared_ptr<IData>& data)
{
    if (!data) {
        return;
    }
    if (data->getBaseId() == RECORD_ACCOUNT_DETAIL) {
        onAccountDetailUpdate(boost::dynamic_pointer_cast<CAccountDetail>(data));
    }
    storeData(storeTypeIdOf(*data), data->getHashKey(0), data);
}

void CAccountData::storeData(int typeId, uint64_t hashKey, const boost::shared_ptr<IData>& data)
{
    RecordGuard guard(m_mtxData);
    m_mapDatas[typeId][hashKey] = data;
}

boost::shared_ptr<IData> CAccountData::getData(int typeId, uint64_t hashKey)
{
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator type = m_mapDatas.find(typeId);
    if (type == m_mapDatas.end()) {
        return boost::shared_ptr<IData>();
    }
    const HashDataMap::const_iterator record = type->second.find(hashKey);
    return record == type->second.end() ? boost::shared_ptr<IData>() : record->second;
}

boost::shared_ptr<IData> CAccountData::getData(int typeId, const std::string& key)
{
    return getData(typeId, utils::hash(key));
}

int CAccountData::getStructDataSize(int typeId)
{
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator type = m_mapDatas.find(typeId);
    return type == m_mapDatas.end() ? 0 : static_cast<int>(type->second.size());
}

void CAccountData::removeData(const boost::shared_ptr<IData>& data)
{
    if (!data) {
        return;
    }
    const int typeId = storeTypeIdOf(*data);
    const uint64_t hashKey = data->getHashKey(0);
    RecordGuard guard(m_mtxData);
    const TypeDataMap::iterator type = m_mapDatas.find(typeId);
    if (type != m_mapDatas.end()) {
        type->second.erase(hashKey);
    }
}

void CAccountData::removeMetaData(int typeId)
{
    RecordGuard guard(m_mtxData);
    m_mapDatas.erase(typeId);
    QN_LOG_FMT(QN_LOG_INFO, "[AccountData][account|{0}] remove meta:{1}", getKey(), typeId);
}

void CAccountData::updateCompacts(int typeId, const std::vector<boost::shared_ptr<IData> >& datas)
{
    RecordGuard guard(m_mtxData);
    HashDataMap& records = m_mapDatas[typeId];
    for (const boost::shared_ptr<IData>& data : datas) {
        if (data) {
            records[data->getHashKey(0)] = data;
        }
    }
}

// A copy of one type's records, in ascending hash-key order.
template <class Container>
Container CAccountData::copyRecords(int typeId)
{
    Container result;
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator type = m_mapDatas.find(typeId);
    if (type != m_mapDatas.end()) {
        for (const HashDataMap::value_type& record : type->second) {
            result.push_back(record.second);
        }
    }
    return result;
}

std::vector<boost::shared_ptr<IData> > CAccountData::getVector(int typeId)
{
    return copyRecords<std::vector<boost::shared_ptr<IData> > >(typeId);
}

std::deque<boost::shared_ptr<IData> > CAccountData::getDeque(int typeId)
{
    return copyRecords<std::deque<boost::shared_ptr<IData> > >(typeId);
}

std::list<boost::shared_ptr<IData> > CAccountData::getList(int typeId)
{
    return copyRecords<std::list<boost::shared_ptr<IData> > >(typeId);
}

HashDataMap CAccountData::getMapData(int typeId)
{
    HashDataMap result;
    getMapData(typeId, result);
    return result;
}

void CAccountData::getMapData(int typeId, HashDataMap& out)
{
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator type = m_mapDatas.find(typeId);
    if (type == m_mapDatas.end()) {
        out.clear();
    } else if (&out != &type->second) {
        out = type->second;
    }
}

HashDataMap& CAccountData::getMapDataRef(int typeId)
{
    RecordGuard guard(m_mtxData);
    return m_mapDatas[typeId];
}

// ---- Update path ------------------------------------------------------------------------------------------------

void CAccountData::updateData(const boost::shared_ptr<IData>& data, bool batch)
{
    if (!data) {
        return;
    }
    const int typeId = storeTypeIdOf(*data);
    if (m_eStartupMode == ACCOUNT_STARTUP_LOCAL_ACCOUNT) {
        translateAccount(data);
    }
    // Whether the record signal has ever had a listener is asked once per record (here, or below for a store
    // that becomes initialised meanwhile).
    const bool initialisedAtEntry = m_bInitialized;
    // Taken with the answer, for the registration test and the raise of a single record.
    boost::shared_ptr<IDataCenter> listenedCenter;
    bool signalListened = initialisedAtEntry &&
        (batch ? TraderCenter::instance()->isRecordSignalConnected()
               : TraderCenter::instance()->isRecordSignalConnected(listenedCenter));
    // Formed once the record carries the store's account, so that it is the key the record is known by. The hash
    // key is the hash of the key text (what getHashKey gives); the text is built only for a step that needs it,
    // and no preparation step below changes a field that a key is made of. The record signal is named by the
    // text, so when it may be raised what the text is made of is kept before any subscriber sees the record.
    // The store's memo of its own account key serves records of that account.
    const CAccountKeyMemo* const ownAccount =
        m_bAccountKeyMemo.load(std::memory_order_acquire) ? &m_accountKeyMemo : nullptr;
    CStoreRecordKey key(typeId, *data, ownAccount);
    if (!batch && signalListened) {
        key.holdText(ownAccount);
    }
    const uint64_t hashKey = key.hash();
    // A record whose account member is empty is filed under a key without the account's part. Only a key that
    // was built as text and is empty or begins with the splitter can be one, so the store's own orders and deals
    // (whose key is hashed without its text) cost a load here, and a store that said it once costs nothing more.
    if (ownAccount != nullptr && key.hasText() && !m_bRecordWithoutAccountLogged.load(std::memory_order_relaxed)) {
        const std::string& text = key.key().m_strKey;
        if (text.empty() || text.compare(0, KEY_SPLITTER.size(), KEY_SPLITTER) == 0) {
            noteRecordWithoutAccount(typeId, *data, text);
        }
    }

    // Orders and deals are indexed and filed under one hold of the record lock, so two versions of one order
    // pushed at once leave the index and the record map agreeing. The instrument fill asks the instrument
    // centre and runs before the lock is taken.
    boost::unique_lock<boost::recursive_mutex> indexHold(m_mtxData, boost::defer_lock);
    if (typeId == RECORD_DEAL_DETAIL || typeId == RECORD_ORDER_DETAIL) {
        fillRecordInstrumentInfo(data);
        lockRecordsBriefly(m_mtxData);
        indexHold = boost::unique_lock<boost::recursive_mutex>(m_mtxData, boost::adopt_lock);
    }

    switch (typeId) {
    case RECORD_DEAL_DETAIL:
        updateDeal(data);
        break;
    case RECORD_ORDER_COMMAND:
        if (m_eStartupMode == ACCOUNT_STARTUP_LOCAL_ACCOUNT) {
            const boost::shared_ptr<COrderCommand> command = boost::dynamic_pointer_cast<COrderCommand>(data);
            if (command) {
                translateAccount(command);
            }
        }
        break;
    case RECORD_ORDER_DETAIL:
        updateOrder(data);
        break;
    case RECORD_ACCOUNT_DETAIL:
        onAccountDetailUpdate(boost::dynamic_pointer_cast<CAccountDetail>(data));
        break;
    case RECORD_POSITION_STATICS:
        if (m_eStartupMode != ACCOUNT_STARTUP_SERVER_POSITION && m_eStartupMode != ACCOUNT_STARTUP_PLAIN_STATICS &&
            m_eStartupMode != ACCOUNT_STARTUP_PRICE_PUBLISH) {
            fillRecordInstrumentInfo(data);
        }
        break;
    case RECORD_GOLD_STORAGE:
        updateStorage(data);
        break;
    default:
        break;
    }

    if (indexHold.owns_lock()) {
        m_mapDatas[typeId][hashKey] = data;  // storeData's step, under the hold already taken
        indexHold.unlock();
    } else {
        storeData(typeId, hashKey, data);
    }

    if (typeId == RECORD_POSITION_DETAIL && isCalcPositionStat()) {
        const boost::shared_ptr<CPositionDetail> position = boost::dynamic_pointer_cast<CPositionDetail>(data);
        if (position) {
            boost::lock_guard<boost::recursive_mutex> guard(m_mtxPositionStat);
            m_setPendingPositionStat.insert(MarketCodeKey(position->m_strExchangeID, position->m_strInstrumentID));
        }
    }

    if (!(typeId == RECORD_POSITION_DETAIL && m_eStartupMode == ACCOUNT_STARTUP_SERVER_POSITION)) {
        // The record's own key first, then the whole type (one publication when the key is empty).
        if (!key.empty() && m_subscribedTypes.has(typeId, false)) {
            m_subTable->publish(key.key(ownAccount), data);
        }
        if (m_subscribedTypes.has(typeId, true)) {
            m_subTable->publish(IDataKey(typeId, std::string()), data);
        }
    }

    if (typeId == RECORD_DEAL_DETAIL && initialisedAtEntry) {
        noteLateDeal(*data);
    }
    if (typeId == RECORD_DEAL_DETAIL && !m_bDealWithoutIdLogged.load(std::memory_order_relaxed)) {
        noteDealWithoutId(*data);
    }

    if (!m_bInitialized) {
        // Once per store: a host listening to the signal before the store is initialised would wait in silence.
        if (!m_bUninitialisedSignalLogged.load(std::memory_order_relaxed)
            && !m_bUninitialisedSignalLogged.exchange(true)) {
            QN_LOG_FMT(QN_LOG_INFO,
                       "[AccountData][account|{0}] not initialised: onDataUpdate/onDatasUpdate not raised until "
                       "setInitialized, subscriptions still receive the records (those made since the last clear)",
                       getKey());
        }
        return;
    }
    // A single record for a record signal that nobody has ever listened to would be raised for no one: the
    // registration test and the raise are skipped then. Records kept for a batch still go through both.
    if (!initialisedAtEntry) {
        signalListened = TraderCenter::instance()->isRecordSignalConnected();
    }
    if (!batch && !m_bCaching && !signalListened) {
        return;
    }
    boost::shared_ptr<IDataCenter> dataCenter;
    if (!listenedCenter) {
        dataCenter = registeredDataCenter();
    } else if (isRegisteredIn(listenedCenter)) {
        dataCenter.swap(listenedCenter);
    }
    if (!dataCenter) {
        return;
    }
    // A record for the cache is filed there under the record lock, which flushDatas also holds when it ends
    // caching: a record either joins the batch being flushed or gets its own signal, and is never left behind
    // in the cache. One found not caching gets its own signal, as it would after the lock.
    bool signal = !batch && !m_bCaching;
    if (!signal) {
        RecordGuard guard(m_mtxData);
        if (!batch && !m_bCaching) {
            signal = true;
        } else {
            m_mapCacheDatas[typeId][hashKey] = data;
        }
    }
    if (signal) {
        // The text is built only for the log line of a slot that throws.
        struct CKeyText {
            CStoreRecordKey& m_key;
            const CAccountKeyMemo* m_pOwnAccount;
            static std::string_view of(void* source)
            {
                CKeyText& text = *static_cast<CKeyText*>(source);
                return text.m_key.key(text.m_pOwnAccount).m_strKey;
            }
        } text{key, ownAccount};
        const CSignalRecordScope named(typeId, &CKeyText::of, &text);
        dataCenter->onDataUpdate(getAccountInfo(), data, utils::QNError());
    }
}

void CAccountData::noteRecordWithoutAccount(int typeId, const IData& data, const std::string& recordKey)
{
    // Records of classes without an account member are keyed as they are meant to be.
    const IFieldAccessor* const account = data.getRecordTable().byName("accountInfo");
    if (account == nullptr || account->des().m_eType != FIELD_TYPE_RECORD) {
        return;
    }
    CFieldValue value;
    account->get(data, value);
    if (value.m_record || m_bRecordWithoutAccountLogged.exchange(true)) {
        return;
    }
    QN_LOG_FMT(QN_LOG_INFO,
               "[AccountData][account|{0}] record of type {1} pushed without m_accountInfo: filed under {2}, not "
               "under the account's record key (an order is not found by getOrderById either); set m_accountInfo on "
               "pushed records",
               getKey(), typeId, recordKey.empty() ? std::string("the empty key") : recordKey);
}

void CAccountData::noteLateDeal(const IData& deal)
{
    if (m_bLateDealLogged.load(std::memory_order_relaxed) || m_bLateDealLogged.exchange(true)) {
        return;
    }
    const CDealDetail* const detail = dynamic_cast<const CDealDetail*>(&deal);
    QN_LOG_FMT(QN_LOG_INFO,
               "[AccountData][account|{0}] deal {1} pushed after setInitialized: the deal statistics "
               "(RECORD_DEAL_STATICS) are built from the deals at setInitialized only; add later deals with "
               "DataHelper::tryDealDetailtoDealStatic",
               getKey(), detail ? detail->m_strDealID : std::string());
}

void CAccountData::noteDealWithoutId(const IData& deal)
{
    const CDealDetail* const detail = dynamic_cast<const CDealDetail*>(&deal);
    if (detail == nullptr || !detail->m_strDealID.empty() || m_bDealWithoutIdLogged.exchange(true)) {
        return;
    }
    // The deal id is a part of the deal's key: a second deal of the order without one replaces the first with
    // nothing else to show for it.
    QN_LOG_FMT(QN_LOG_INFO,
               "[AccountData][account|{0}] deal of [{1}.{2}] for order {3} has no m_strDealID: deals of one order and "
               "direction without an id share one key, each replacing the one before (set the deal id)",
               getKey(), detail->m_strExchangeID, detail->m_strInstrumentID, detail->m_strOrderSysID);
}

boost::shared_ptr<CAccountData::SubRequest> CAccountData::subscribe(int typeId, const std::string& key,
                                                                    const DataCallback& callback)
{
    // A subscriber that throws must not cost the later subscribers of the record their call.
    DataCallback guarded;
    if (!callback.empty()) {
        guarded = [callback](const boost::shared_ptr<IData>& data) {
            try {
                callback(data);
            } catch (const std::exception& e) {
                logFailedCallback(data, e.what());
            } catch (...) {
                logFailedCallback(data, "unknown exception");
            }
        };
    }
    // Marked before the entry is made, so a record published after this call returns is not skipped.
    m_subscribedTypes.add(typeId, key.empty());
    const DataSubTable::RequestInfoPtr info = m_subTable->subscribe(IDataKey(typeId, key), guarded);
    return boost::make_shared<SubRequest>(boost::weak_ptr<DataSubTable>(m_subTable), info);
}

void CAccountData::startCacheDatas()
{
    m_bCaching = true;
}

void CAccountData::flushDatas()
{
    {
        RecordGuard guard(m_mtxData);
        m_bCaching = false;
    }
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    const boost::shared_ptr<IDataCenter> dataCenter = registeredDataCenter();
    if (!dataCenter) {
        return;
    }
    std::vector<boost::shared_ptr<IData> > batch;
    {
        RecordGuard guard(m_mtxData);
        if (!m_bInitialized) {
            return;
        }
        std::vector<boost::shared_ptr<IData> > accountDetails;
        for (const TypeDataMap::value_type& type : m_mapCacheDatas) {
            for (const HashDataMap::value_type& record : type.second) {
                if (!record.second) {
                    continue;
                }
                if (record.second->getBaseId() == RECORD_ACCOUNT_DETAIL) {
                    accountDetails.push_back(record.second);
                } else {
                    batch.push_back(record.second);
                }
            }
        }
        batch.insert(batch.end(), accountDetails.begin(), accountDetails.end());
        m_mapCacheDatas.clear();
    }
    if (!batch.empty()) {
        const CSignalRecordScope named(batch.front()->getTypeId(), std::to_string(batch.size()) + " records");
        dataCenter->onDatasUpdate(info, batch);
    }
}

boost::shared_ptr<IDataCenter> CAccountData::registeredDataCenter() const
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return isRegisteredIn(dataCenter) ? dataCenter : boost::shared_ptr<IDataCenter>();
}

bool CAccountData::isRegisteredIn(const boost::shared_ptr<IDataCenter>& dataCenter) const
{
    if (!dataCenter) {
        return false;
    }
    // Read after the data center was taken and before the test: a change after this read moves the count past
    // it, so an answer kept under it is never taken for a later state.
    const uint64_t changes = DataCenter::registryChanges();
    bool registered = false;
    if (!m_registration.find(dataCenter.get(), changes, registered)) {
        const std::string key = getKey();
        registered = !key.empty() && dataCenter->getAccount(key).get() == this;
        // Only DataCenter counts its changes; another data center is asked every time.
        const IDataCenter& center = *dataCenter;
        if (typeid(center) == typeid(DataCenter)) {
            m_registration.keep(dataCenter.get(), changes, registered);
        }
    }
    return registered;
}

bool CAccountData::CRegistrationMemo::find(const IDataCenter* dataCenter, uint64_t changes, bool& registered) const
{
    const uint64_t before = m_nSequence.load(std::memory_order_acquire);
    if ((before & 1) != 0) {
        return false;
    }
    const IDataCenter* const keptCenter = m_pDataCenter.load(std::memory_order_relaxed);
    const uint64_t keptChanges = m_nChanges.load(std::memory_order_relaxed);
    const bool keptAnswer = m_bRegistered.load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (m_nSequence.load(std::memory_order_relaxed) != before || keptCenter != dataCenter || keptChanges != changes) {
        return false;
    }
    registered = keptAnswer;
    return true;
}

void CAccountData::CRegistrationMemo::keep(const IDataCenter* dataCenter, uint64_t changes, bool registered)
{
    uint64_t sequence = m_nSequence.load(std::memory_order_relaxed);
    if ((sequence & 1) != 0 ||
        !m_nSequence.compare_exchange_strong(sequence, sequence + 1, std::memory_order_acquire)) {
        return;
    }
    // The fields are not written before the odd sequence is visible.
    std::atomic_thread_fence(std::memory_order_release);
    m_pDataCenter.store(dataCenter, std::memory_order_relaxed);
    m_nChanges.store(changes, std::memory_order_relaxed);
    m_bRegistered.store(registered, std::memory_order_relaxed);
    m_nSequence.store(sequence + 2, std::memory_order_release);
}

// ---- Preparation steps ------------------------------------------------------------------------------------------

void CAccountData::translateAccount(const boost::shared_ptr<IData>& data)
{
    CDataTranslator::translateAccount(getAccountInfo(), data);
}

void CAccountData::translateAccount(const boost::shared_ptr<COrderCommand>& command)
{
    CDataTranslator::translateAccount(command);
}

// fillRecordInstrumentInfo, updateOrder and updateDeal: CAccountDataIndexes.cpp.

// updateStorage: CAccountDataPrices.cpp.

void CAccountData::onAccountDetailUpdate(const boost::shared_ptr<CAccountDetail>& detail)
{
    if (!detail || !detail->m_accountInfo) {
        return;
    }
    const int typeCode = detail->m_accountInfo->m_nAccountType;
    const int state = isAccountDetailTrustable(detail, typeCode) ? 0 : 1;
    if (state == 1) {
        noteUntrustedDetail(*detail, typeCode);
    }
    if (m_nAccountDetailState != state) {
        m_nAccountDetailState = state;
    }
}

// ---- Small per-account values -----------------------------------------------------------------------------------

boost::shared_ptr<CRepurchaseAgreementContractInfo> CAccountData::getAgreeRepurchaseContract(
    const std::string& market, const std::string& contract, int offset)
{
    const int side = offset == '0' ? '1' : '2';
    RecordGuard guard(m_mtxData);
    const HashDataMap& contracts = m_mapDatas[RECORD_REPURCHASE_AGREEMENT_CONTRACT];
    // Every contract id contains the empty text; an order without a contract has none.
    if (contract.empty()) {
        return boost::shared_ptr<CRepurchaseAgreementContractInfo>();
    }
    for (const HashDataMap::value_type& record : contracts) {
        const boost::shared_ptr<CRepurchaseAgreementContractInfo> info =
            boost::dynamic_pointer_cast<CRepurchaseAgreementContractInfo>(record.second);
        if (info && info->m_strExchangeID == market && info->m_strContractID.find(contract) != std::string::npos &&
            info->m_nSide == side) {
            return info;
        }
    }
    return boost::shared_ptr<CRepurchaseAgreementContractInfo>();
}

int CAccountData::getRequestId()
{
    RecordGuard guard(m_mtxData);
    if (m_nRequestId == INT_MAX) {
        m_nRequestId = 0;
    }
    return ++m_nRequestId;
}

double CAccountData::getReconversionRate()
{
    RecordGuard guard(m_mtxData);
    return m_dReconversionRate;
}

void CAccountData::setReconversionRate(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        return;
    }
    RecordGuard guard(m_mtxData);
    m_dReconversionRate = rate;
}

boost::shared_ptr<CostData> CAccountData::getCostData()
{
    return boost::atomic_load(&m_costData);
}

}  // namespace qnservice
