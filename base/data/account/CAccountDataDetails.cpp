// Account details, exchange statuses and exchange rates, orderable volumes and the incremental order and deal
// queries of the account store.

#include "account/CAccountData.h"

#include <cfloat>
#include <climits>
#include <set>

#include <boost/make_shared.hpp>
#include <boost/thread/lock_guard.hpp>
#include <boost/thread/locks.hpp>

#include "account/CStructVolume.h"
#include "calc/CDealDetailHelper.h"
#include "calc/COrderDetailHelper.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/FutureMarketCode.h"
#include "record/TradeEnums.h"
#include "records/AccountRecords.h"
#include "records/DealRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/RecordKey.h"
#include "tradercenter/ICalculator.h"
#include "tradercenter/TraderCenter.h"
#include "utils/Hash.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The mutex is recursive, so a thread already holding the record lock may take it again through
// another method of the store.
typedef boost::lock_guard<boost::recursive_mutex> RecordGuard;

// Product texts of the exchange statuses of repurchases and of the bonds under the new rules.
const char* const kRepurchaseProduct = "1171";
const char* const kShanghaiBondProduct = "1226";
const char* const kShenzhenBondProduct = "1227";

// Turns a calculator's whole-number answer into the double the callers get. The unlimited marker
// becomes DBL_MAX, so a comparison with a wanted volume reads as no limit; 300 becomes 300.0.
double toVolume(int64_t volume)
{
    return volume == CALC_UNLIMITED_VOLUME ? DBL_MAX : static_cast<double>(volume);
}

// Operations whose volume the broker does not report even for accounts that ask it.
bool isBrokerVolumeExcluded(int operationType)
{
    return operationType == 1024 || operationType == 1021 || operationType == 25 || operationType == 1113;
}

// Ids as decimal texts: the longer is the greater, equal lengths compare byte by byte.
bool isIdGreater(const std::string& a, const std::string& b)
{
    // Comparing lengths first gives numeric order without converting the text: "1000" ranks above
    // "999", though byte by byte it would rank below. This relies on ids without leading zeros,
    // since "007" would rank above "12".
    if (a.size() != b.size()) {
        return a.size() > b.size();
    }
    // Equal ids are not greater than each other, so the caller's test lets the last seen id itself
    // through.
    return a.compare(b) > 0;
}

// Tells a key that was never numbered (false) from one numbered 0. On a miss `sequence` keeps the
// caller's value, which is why the getters below preset it to 0.
bool findSequence(const std::map<std::string, int>& sequences, boost::shared_mutex& mutex, const std::string& key,
                  int& sequence)
{
    boost::shared_lock<boost::shared_mutex> guard(mutex);
    const std::map<std::string, int>::const_iterator found = sequences.find(key);
    if (found == sequences.end()) {
        return false;
    }
    sequence = found->second;
    return true;
}

}  // namespace

// ---- Account details --------------------------------------------------------------------------------------------

boost::shared_ptr<CAccountDetail> CAccountData::getAccountDetail()
{
    // The cast gives null when the stored record is of another class, so callers must test the
    // result.
    return boost::dynamic_pointer_cast<CAccountDetail>(getData(RECORD_ACCOUNT_DETAIL, getKey()));
}

boost::shared_ptr<CCreditAccountDetail> CAccountData::getCreditAccountDetail()
{
    // Reads the same type and key as getAccountDetail; only the cast differs. An account whose
    // detail is not a credit one gets null here while getAccountDetail may still answer.
    return boost::dynamic_pointer_cast<CCreditAccountDetail>(getData(RECORD_ACCOUNT_DETAIL, getKey()));
}

boost::shared_ptr<CCreditDetail> CAccountData::getCreditDetail()
{
    return boost::dynamic_pointer_cast<CCreditDetail>(getData(RECORD_CREDIT_DETAIL, getKey()));
}

int CAccountData::getAccountDetailState() const
{
    return m_nAccountDetailState;
}

// ---- Exchange statuses ------------------------------------------------------------------------------------------

namespace {

// The other spelling of a Chinese futures exchange ("SHFE" and "SF", ...); empty for any other market.
std::string otherFuturesSpelling(const std::string& market)
{
    // Both directions are served by one table: each long name is converted to its code and the
    // market is compared with either, so "SHFE" gives "SF" and "SF" gives "SHFE".
    for (const char* name : {"SHFE", "DCE", "CZCE", "CFFEX", "GFEX"}) {
        const std::string code = toFutureMarketCode(name);
        if (market == name) {
            return code;
        }
        if (market == code) {
            return name;
        }
    }
    return std::string();
}

}  // namespace

// Only a status filed under the spelling asked for is returned. The second search, under the other
// spelling, serves the log message alone and never changes the answer.
boost::shared_ptr<CExchangeStatus> CAccountData::getExchangeStatus(const std::string& market, const std::string& code)
{
    boost::shared_ptr<CExchangeStatus> found;
    boost::shared_ptr<CExchangeStatus> underOther;
    std::string other;
    {
        // searchExchangeStatus takes no lock of its own, so it must be held here. One lock over
        // both searches also means they see the same state of the records.
        RecordGuard guard(m_mtxData);
        found = searchExchangeStatus(market, code);
        // `other` is filled only after a miss, and an empty text (a market with a single spelling)
        // skips the second search.
        if (!found && !(other = otherFuturesSpelling(market)).empty()) {
            underOther = searchExchangeStatus(other, code);
        }
    }
    // Done after the lock is released, so formatting and writing the message do not hold up other
    // users of the records. The shared pointer keeps the status alive meanwhile.
    if (underOther) {
        // Statuses are found by the spelling they were filed under: a host filing "SF" and asking "SHFE" reads
        // no status, and a gate that lets a price through without one says nothing of it.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);
        // The key joins account and market but not the instrument, so asking for many codes of one
        // market counts as one case.
        QN_LOG_FMT(said->onceLevel(joinKeyParts({getKey(), market}), "CAccountData::getExchangeStatus :",
                                   "markets"),
                   "CAccountData::getExchangeStatus : account {0} has no status of [{1}.{2}] filed under \"{1}\", "
                   "one is filed under \"{3}\" (status '{4}'): none answered, a status is found under the spelling "
                   "it was filed with; ask with \"{3}\" or file the status under both",
                   getKey(), market, code, other, static_cast<char>(underOther->Status));
    }
    return found;
}

// Searches from the narrowest status to the widest: instrument, then product, then the whole
// market, which is filed with empty product and instrument. The caller must hold the record lock,
// as iterators into the record maps are used throughout.
boost::shared_ptr<CExchangeStatus> CAccountData::searchExchangeStatus(const std::string& market,
                                                                      const std::string& code)
{
    const TypeDataMap::const_iterator type = m_mapDatas.find(RECORD_EXCHANGE_STATUS);
    // Looks up one exact combination of product and instrument and answers null on a miss, also
    // when no status of any kind is stored.
    const auto statusOf = [&](const std::string& product, const std::string& instrument) {
        if (type == m_mapDatas.end()) {
            return boost::shared_ptr<CExchangeStatus>();
        }
        // Records are filed by the hash of their key text, so the key must be built by the same
        // genKey, with the market spelled as it was when filed.
        const HashDataMap::const_iterator record =
            type->second.find(utils::hash(CExchangeStatus::genKey(market, product, instrument)));
        return record == type->second.end() ? boost::shared_ptr<CExchangeStatus>()
                                            : boost::dynamic_pointer_cast<CExchangeStatus>(record->second);
    };

    // The market is converted only for this test, so "SHFE" and "SF" both pass as futures. The
    // lookups below still use the spelling given.
    if (utils::isFutureMarket(toFutureMarketCode(market))) {
        const boost::shared_ptr<IInstrumentCenter> instruments = TraderCenter::instance()->getInstCenter();
        // Without an instrument center, or for a code it does not know, the product is unknown and
        // the search goes on to the tests below.
        const boost::shared_ptr<CInstrumentDetail> instrument =
            instruments ? instruments->getInstrument(market, code) : boost::shared_ptr<CInstrumentDetail>();
        if (instrument) {
            const std::string& product = instrument->ProductID;
            // All three lookups run before the loop starts; their order in the list decides which
            // status wins.
            for (const boost::shared_ptr<CExchangeStatus>& status :
                 {statusOf(product, code), statusOf(product, std::string()), statusOf(std::string(), std::string())}) {
                if (status) {
                    return status;
                }
            }
        }
    }
    // Outside the stock markets only the market-wide status remains to be tried.
    if (!utils::isStockMarket(market)) {
        return statusOf(std::string(), std::string());
    }
    boost::shared_ptr<CExchangeStatus> status;
    // Repurchases are tested before bonds, so a code that met both tests would read the repurchase
    // status.
    if (utils::isLoanRepurchaseImpawn(market, code)) {
        status = statusOf(kRepurchaseProduct, std::string());
    } else if (DataHelper::isNewRulesBond(market, code, EOperationType(-1), EBondTradeType(1))) {
        if (market == "SH") {
            status = statusOf(kShanghaiBondProduct, std::string());
        } else if (market == "SZ") {
            status = statusOf(kShenzhenBondProduct, std::string());
        }
    }
    // A product without a status of its own follows its market's.
    return status ? status : statusOf(std::string(), std::string());
}

// ---- Exchange rates ---------------------------------------------------------------------------------------------

void CAccountData::setExchangeRateInfos(const ExchangeRateMap& rates)
{
    const ExchangeRateMap copy(rates);  // the caller may hand in a table read from this store
    // The same mutex guards the inner and the outer rate tables, but each setter replaces only its
    // own. A reader between two setter calls can see one table new and the other old.
    boost::unique_lock<boost::shared_mutex> guard(m_mtxExchangeRate);
    // The table is replaced, not merged: a rate missing from the new table is gone afterwards.
    m_mapExchangeRateInfos = copy;
}

boost::shared_ptr<CExchangeRateInfo> CAccountData::getExchangeRateInfo(const std::string& key)
{
    boost::shared_lock<boost::shared_mutex> guard(m_mtxExchangeRate);
    const ExchangeRateMap::const_iterator found = m_mapExchangeRateInfos.find(key);
    // The returned object is shared with the table rather than copied, and it stays alive for the
    // caller after the table is replaced.
    return found == m_mapExchangeRateInfos.end() ? boost::shared_ptr<CExchangeRateInfo>() : found->second;
}

void CAccountData::setOutterExchangeRateInfos(const OutterExchangeRateMap& rates)
{
    const OutterExchangeRateMap copy(rates);
    boost::unique_lock<boost::shared_mutex> guard(m_mtxExchangeRate);
    m_mapOutterExchangeRateInfos = copy;
}

// The parameters come in the reverse of the lookup order: the outer key picks a table, the inner
// key a rate in it. A miss at either level gives null.
boost::shared_ptr<CExchangeRateInfo> CAccountData::getOutterExchangeRateInfos(const std::string& innerKey,
                                                                              const std::string& outerKey)
{
    boost::shared_lock<boost::shared_mutex> guard(m_mtxExchangeRate);
    const OutterExchangeRateMap::const_iterator outer = m_mapOutterExchangeRateInfos.find(outerKey);
    if (outer == m_mapOutterExchangeRateInfos.end()) {
        return boost::shared_ptr<CExchangeRateInfo>();
    }
    const ExchangeRateMap::const_iterator inner = outer->second.find(innerKey);
    return inner == outer->second.end() ? boost::shared_ptr<CExchangeRateInfo>() : inner->second;
}

// Returns a copy made under the lock, so the caller can walk it without locking. The rate objects
// inside are still shared with the store.
CAccountData::OutterExchangeRateMap CAccountData::getOutterExchangeRateInfos()
{
    boost::shared_lock<boost::shared_mutex> guard(m_mtxExchangeRate);
    return m_mapOutterExchangeRateInfos;
}

// ---- Orderable volume -------------------------------------------------------------------------------------------

enum class CAccountData::EVolumeQuery : int { CanOrder, WithOrders, SingleOp };

// A missing calculator answers no volume rather than failing the caller.
double CAccountData::askVolume(EVolumeQuery query, CalcParameter& param)
{
    const boost::shared_ptr<TraderCenter> center = TraderCenter::instance();
    // In this mode one manager call serves every kind of query and `query` is not passed on. What
    // sets a query apart must travel in `param`, such as its pending orders or m_nSingleOp.
    if (isNewCalcMode()) {
        const boost::shared_ptr<IAccountCalculatorMgr> manager = center->getCalculatorMgr();
        if (manager) {
            // The manager writes its message into the parameter, where
            // getCanOrderVolumeWithReasonNew picks it up.
            return toVolume(manager->getCanOrderVolume(param, param.m_strMessage));
        }
        logNoVolumeService(true);
        return 0.0;
    }
    const boost::shared_ptr<ICalculator> calculator = center->getCalculator();
    if (!calculator) {
        logNoVolumeService(false);
        return 0.0;
    }
    // Only this older path tells the query kinds apart, each with its own calculator method.
    switch (query) {
    case EVolumeQuery::WithOrders:
        return toVolume(calculator->getCanOrderVolumeWithOrders(param));
    case EVolumeQuery::SingleOp:
        return toVolume(calculator->getSingleOpVolume(param));
    case EVolumeQuery::CanOrder:
    default:
        return toVolume(calculator->getCanOrderVolume(param));
    }
}

void CAccountData::logNoVolumeService(bool calculatorMgr)
{
    // A host that asks in a loop gets the ERROR once per service; the rest only when DEBUG is on.
    std::atomic<bool>& said = calculatorMgr ? m_bNoCalculatorMgrLogged : m_bNoCalculatorLogged;
    // The plain load spares later calls the atomic write. The exchange then picks a single winner
    // when several threads read false together, so the ERROR is logged once.
    const int level = !said.load(std::memory_order_relaxed) && !said.exchange(true) ? QN_LOG_ERROR : QN_LOG_DEBUG;
    if (calculatorMgr) {
        QN_LOG_FMT(level,
                   "[AccountData][account|{0}] no IAccountCalculatorMgr installed (new-calculation mode): orderable "
                   "volume answered 0",
                   getKey());
    } else {
        QN_LOG_FMT(level, "[AccountData][account|{0}] no ICalculator installed: orderable volume answered 0",
                   getKey());
    }
}

double CAccountData::getCanOrderVolume(const std::string& market, const std::string& code, int operationType,
                                       int hedgeFlag, double price, const std::string& text1,
                                       const std::string& text2, int64_t brokerVolume, int64_t lastValue)
{
    CalcParameter param;
    // shared_from_this needs the store to be owned by a shared_ptr already, so this cannot be
    // called from its constructor.
    param.m_account = shared_from_this();
    param.m_strMarket = market;
    param.m_strCode = code;
    param.m_nOperationType = operationType;
    param.m_nHedgeFlag = hedgeFlag;
    param.m_dPrice = price;
    param.m_strText1 = text1;
    param.m_strText2 = text2;
    param.m_nBrokerVolume = brokerVolume;
    param.m_nLastValue = lastValue;
    // The parameter is local, so any message left in it is lost; getCanOrderVolumeWithReason is
    // the variant that hands it back.
    return askVolume(EVolumeQuery::CanOrder, param);
}

double CAccountData::getCanOrderVolumeNew(CalcParameter& param)
{
    // Any account the caller put in the parameter is overwritten, so the answer is for this
    // store's account.
    param.m_account = shared_from_this();
    return askVolume(EVolumeQuery::CanOrder, param);
}

double CAccountData::getSingleOpVolume(CalcParameter& param)
{
    param.m_account = shared_from_this();
    // The flag stays set in the caller's parameter after the return, so reusing that object for
    // another query carries it along.
    param.m_nSingleOp = 1;
    return askVolume(EVolumeQuery::SingleOp, param);
}

double CAccountData::getCanOrderVolumeWithOrders(
    const std::string& market, const std::string& code, int operationType, int hedgeFlag, double price,
    const std::map<std::string, boost::shared_ptr<COrderInfo> >& pendingOrders, const std::string& text1,
    const std::string& text2, int64_t brokerVolume, EPriceType priceType)
{
    CalcParameter param;
    param.m_account = shared_from_this();
    param.m_strMarket = market;
    param.m_strCode = code;
    param.m_nOperationType = operationType;
    param.m_nHedgeFlag = hedgeFlag;
    param.m_dPrice = price;
    param.m_mapPendingOrders = pendingOrders;
    param.m_strText1 = text1;
    param.m_strText2 = text2;
    param.m_nBrokerVolume = brokerVolume;
    param.m_nPriceType = priceType;

    const boost::shared_ptr<CAccountInfo> account = getAccountInfo();
    // For such an account the broker's own figure is the answer and no calculator is asked. With a
    // brokerVolume of 500, most operations return 500.0, while operation 1021 is on the excluded
    // list and goes to the calculator. A missing account info also leads to the calculator.
    if (account && DataHelper::isEnabledRequestByBrokerAccount(account->getKey()) &&
        !isBrokerVolumeExcluded(operationType) && DataHelper::isSuperAccount(account)) {
        return toVolume(brokerVolume);
    }
    return askVolume(EVolumeQuery::WithOrders, param);
}

boost::shared_ptr<CStructVolume> CAccountData::getCanOrderVolumeWithReason(const std::string& market,
                                                                           const std::string& code,
                                                                           int operationType, int hedgeFlag,
                                                                           double price)
{
    CalcParameter param;
    param.m_strMarket = market;
    param.m_strCode = code;
    param.m_nOperationType = operationType;
    param.m_nHedgeFlag = hedgeFlag;
    param.m_dPrice = price;
    param.m_mapPendingOrders.clear();
    return getCanOrderVolumeWithReasonNew(param);
}

boost::shared_ptr<CStructVolume> CAccountData::getCanOrderVolumeWithReasonNew(CalcParameter& param)
{
    param.m_account = shared_from_this();
    const boost::shared_ptr<CStructVolume> result = boost::make_shared<CStructVolume>();
    result->m_dVolume = askVolume(EVolumeQuery::CanOrder, param);
    // Must follow askVolume, which is what may fill the message. With no calculator installed the
    // volume is 0 and the reason is whatever text the parameter already held.
    result->m_strReason = param.m_strMessage;
    return result;
}

double CAccountData::getOptionCombStrategyCanOrderVolume(int volumeKind, EPriceType priceType,
                                                         const boost::shared_ptr<COptionCombStrategyParam>& strategy,
                                                         const std::string& text, std::string& message)
{
    // The new calculation sets no limit here: DBL_MAX is returned and `message` is left as the
    // caller passed it.
    if (m_bNewCalcMode) {
        return DBL_MAX;
    }
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (!calculator) {
        logNoVolumeService(false);
        return 0.0;
    }
    return toVolume(calculator->getOptionCombStrategyCanOrderVolume(shared_from_this(), volumeKind, priceType,
                                                                    strategy, text, message));
}

// ---- Sequence numbers -------------------------------------------------------------------------------------------

void CAccountData::setOrderSysID2Seq(const std::string& key, int sequence)
{
    boost::unique_lock<boost::shared_mutex> guard(m_mtxOrderSysID2Seq);
    // The incremental queries look keys up as market and id joined with no separator, so order
    // "1001" of "SH" has to be filed as "SH1001". Filing a key again replaces its number.
    m_mapOrderSysID2Seq[key] = sequence;
}

int CAccountData::getOrderSysIDSeq(const std::string& key)
{
    // A key without a number answers 0, the same as one numbered 0.
    int sequence = 0;
    findSequence(m_mapOrderSysID2Seq, m_mtxOrderSysID2Seq, key, sequence);
    return sequence;
}

void CAccountData::setDealID2Seq(const std::string& key, int sequence)
{
    // Deals have their own map and mutex, so numbering deals does not block readers of order
    // numbers.
    boost::unique_lock<boost::shared_mutex> guard(m_mtxDealID2Seq);
    m_mapDealID2Seq[key] = sequence;
}

int CAccountData::getDealIDSeq(const std::string& key)
{
    int sequence = 0;
    findSequence(m_mapDealID2Seq, m_mtxDealID2Seq, key, sequence);
    return sequence;
}

// ---- Incremental queries ----------------------------------------------------------------------------------------

std::vector<boost::shared_ptr<IData> > CAccountData::getVectorInc(int typeId,
                                                                  const std::map<std::string, std::string>& lastIds,
                                                                  int& total)
{
    std::vector<boost::shared_ptr<IData> > result;
    // The sequence mutexes are taken inside this lock. Code needing both must keep that order,
    // record lock first, or two threads can deadlock.
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator type = m_mapDatas.find(typeId);
    // Counts all stored records of the type, including those filtered out below, so it can exceed
    // the size of the result. Types other than orders and deals get this count with an empty
    // result.
    total = type == m_mapDatas.end() ? 0 : static_cast<int>(type->second.size());
    if (type == m_mapDatas.end()) {
        return result;
    }
    if (typeId == RECORD_ORDER_DETAIL) {
        for (const HashDataMap::value_type& record : type->second) {
            const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record.second);
            if (!order) {
                continue;
            }
            // Only ordinary operations are held against the last id; other orders are handed out
            // on each call.
            if (COrderDetailHelper::isOrdinaryOperation(*order)) {
                const std::map<std::string, std::string>::const_iterator last = lastIds.find(order->m_strExchangeID);
                // With a last id of "1005", order "999" is skipped while "1005" and "1010" are
                // returned, so the last order seen comes again. A market missing from `lastIds`
                // has nothing skipped.
                if (last != lastIds.end() && isIdGreater(last->second, order->m_strOrderSysID)) {
                    continue;
                }
            }
            result.push_back(order);
        }
    } else if (typeId == RECORD_DEAL_DETAIL) {
        for (const HashDataMap::value_type& record : type->second) {
            const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record.second);
            if (!deal) {
                continue;
            }
            if (CDealDetailHelper::isOrdinaryOperation(*deal)) {
                const std::string& market = deal->m_strExchangeID;
                const std::map<std::string, std::string>::const_iterator last = lastIds.find(market);
                // Deals are compared by the host's numbering, not by id text. If the last deal
                // seen has number 7, deals 1 to 7 are skipped and 8 is returned. If that last id
                // was never numbered it counts as 0, so deals numbered from 1 up are all returned.
                int dealSequence = 0;
                // A deal the host has not numbered yet cannot have been seen: it is handed out, not dropped.
                if (last != lastIds.end() &&
                    findSequence(m_mapDealID2Seq, m_mtxDealID2Seq, market + deal->m_strDealID, dealSequence) &&
                    getDealIDSeq(market + last->second) >= dealSequence) {
                    continue;
                }
            }
            result.push_back(deal);
        }
    }
    return result;
}

bool CAccountData::getVectorIncWithIds(int typeId, const std::map<std::string, std::string>& lastIds,
                                       const std::vector<std::string>& ids,
                                       std::vector<boost::shared_ptr<IData> >& out, int& total)
{
    // Entries must have the form market, "|", order id, as in "SH|1001", unlike the sequence keys,
    // which have no separator. Duplicates collapse in the set.
    const std::set<std::string> wanted(ids.begin(), ids.end());
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator type = m_mapDatas.find(typeId);
    total = type == m_mapDatas.end() ? 0 : static_cast<int>(type->second.size());
    // Only orders are served: for another type `out` stays untouched, `total` is still set, and
    // the result is true as on every path.
    if (type == m_mapDatas.end() || typeId != RECORD_ORDER_DETAIL) {
        return true;
    }
    for (const HashDataMap::value_type& record : type->second) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record.second);
        if (!order) {
            continue;
        }
        const std::string& market = order->m_strExchangeID;
        // Orders that can still change, have no account info or are not ordinary operations are
        // sent on each call. The account info is tested first, so the completion test runs only on
        // orders that have one.
        bool append = !order->m_accountInfo || !COrderDetailHelper::completed(*order) ||
                      !COrderDetailHelper::isOrdinaryOperation(*order);
        if (!append) {
            const std::map<std::string, std::string>::const_iterator last = lastIds.find(market);
            // A completed order is sent only if it is newer than the last one seen or asked for by
            // id. With the last order numbered 12, number 13 passes, while 12 and below need an
            // entry in `wanted`. An order not numbered counts as 0, so it too then depends on
            // `wanted`.
            append = last == lastIds.end() ||
                     getOrderSysIDSeq(market + last->second) < getOrderSysIDSeq(market + order->m_strOrderSysID) ||
                     wanted.count(market + "|" + order->m_strOrderSysID) != 0;
        }
        if (append) {
            // Appends to what the caller already has in `out`, which is not cleared here, and in
            // the map's order rather than by id.
            out.push_back(order);
        }
    }
    return true;
}

}  // namespace qnservice
