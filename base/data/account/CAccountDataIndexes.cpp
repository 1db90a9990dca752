// The order and deal indexes of the account store, the instrument texts filled into incoming records, the
// order and deal queries, and the store's use of its single-side margin sums.
//
// The indexes hold the same record objects as the record maps and are changed only under the record lock, so a
// reader holding CAccountData::Lock sees them agree with the maps.

#include "account/CAccountData.h"
#include "account/FutureExchangeNames.h"

#include <type_traits>
#include <typeinfo>

#include <boost/thread/lock_guard.hpp>

#include "calc/COrderDetailHelper.h"
#include "calc/OrderCompletion.h"
#include "record/TradeEnums.h"
#include "records/CreditRecords.h"
#include "records/DealRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/Hash.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

typedef boost::lock_guard<boost::recursive_mutex> RecordGuard;

// Minimum room the instrument and portfolio queries make in their out vectors.
const std::size_t kQueryReserve = 1024;

// Gold deferred-delivery contracts ("Au(T+D)" and the like) are the gold codes under the single-side rule.
bool isGoldDeferredCode(const std::string& code)
{
    return code.find("(T+") != std::string::npos;
}

// Markets whose records carry no product of their own: the product text is not filled there.
bool isProductlessMarket(const std::string& market)
{
    return utils::isStockMarket(market) || utils::isNew3BoardMarket(market) || utils::isBJMarket(market)
        || utils::isHGTMarket(market) || utils::isSGTMarket(market);
}

// The answers of predicates that depend on a short text alone, kept per thread for the last text asked: every
// order, deal and statistic passes the instrument fill, and records come in runs of one market and instrument.
// Plain data, so the thread-locals need no construction and have no destructor: they serve also on a thread whose
// other thread-locals are gone (a push from a thread-local's destructor or at exit).
template <class Answers>
struct CLastTextAnswers {
    static constexpr std::size_t kMaxText = 15;
    char m_szText[kMaxText];
    std::size_t m_nLength;
    bool m_bValid;
    Answers m_answers;

    // The answers of `text`, computed by `compute` when the text is not the one kept.
    template <class Compute>
    Answers get(const std::string& text, Compute compute)
    {
        if (m_bValid && m_nLength == text.size() && text.compare(0, text.size(), m_szText, m_nLength) == 0) {
            return m_answers;
        }
        const Answers answers = compute(text);
        if (text.size() <= kMaxText) {
            text.copy(m_szText, text.size());
            m_nLength = text.size();
            m_answers = answers;
            m_bValid = true;
        }
        return answers;
    }
};

// What the instrument fill asks of a market text.
struct CMarketFlags {
    bool m_bForeign;
    bool m_bProductless;
    bool m_bShanghai;
};
__attribute__((tls_model("initial-exec"))) thread_local CLastTextAnswers<CMarketFlags> t_lastMarket;
__attribute__((tls_model("initial-exec"))) thread_local CLastTextAnswers<bool> t_lastStarCode;
static_assert(std::is_trivially_destructible<CLastTextAnswers<CMarketFlags>>::value &&
                  std::is_trivially_destructible<CLastTextAnswers<bool>>::value,
              "the per-thread answers must stay plain data");

CMarketFlags marketFlags(const std::string& market)
{
    return t_lastMarket.get(market, [](const std::string& text) {
        return CMarketFlags{utils::isForeignMarket(text), isProductlessMarket(text), utils::isShanghaiMarket(text)};
    });
}

// The four technology-board tests, on a Shanghai market.
bool isStarCode(const CMarketFlags& market, const std::string& code)
{
    return market.m_bShanghai && t_lastStarCode.get(code, [](const std::string& text) {
        return utils::isShanghaiTechBoard(text) || utils::isShanghaiTechBoardCDR(text)
            || utils::isShanghaiSubscriptionTechBoard(text) || utils::isShanghaiTechBoardCDRSubscribe(text);
    });
}

// Orders, deals and position statistics share the roles read here: market, code, name, product text and
// foreign-market text.
template <class Record>
void fillInstrumentTexts(Record& record)
{
    const std::string& market = record.m_strExchangeID;
    const std::string& code = record.m_strInstrumentID;
    const CMarketFlags flags = marketFlags(market);
    const bool needForeign = flags.m_bForeign && record.m_strForeignMarket.empty();
    const bool needProduct = record.m_strProductID.empty() && !flags.m_bProductless;
    const bool starCode = isStarCode(flags, code);
    if (!needForeign && !needProduct && !starCode && !record.m_strInstrumentName.empty()) {
        return;
    }
    const boost::shared_ptr<IInstrumentCenter> instruments = TraderCenter::instance()->getInstCenter();
    if (!instruments) {
        return;
    }
    const boost::shared_ptr<CInstrumentDetail> instrument = instruments->getInstrument(market, code);
    if (!instrument) {
        return;
    }
    // Technology-board names carry the board's marker ("-U", "-W"); a name without it is the counter's short one.
    if (record.m_strInstrumentName.empty() || (starCode && record.m_strInstrumentName.find('-') == std::string::npos)) {
        record.m_strInstrumentName = instrument->InstrumentName;
    }
    if (needProduct) {
        record.m_strProductID = instrument->ProductID;
    }
    if (needForeign) {
        record.m_strForeignMarket = instrument->ForeignMarket;
    }
}

// The record as a `Record`, or null. Records are nearly always of the class itself, which a type-info compare
// answers without the walk of a dynamic cast; derived classes still get the cast.
template <class Record>
Record* recordCast(IData* data)
{
    if (data == nullptr) {
        return nullptr;
    }
    return typeid(*data) == typeid(Record) ? static_cast<Record*>(data) : dynamic_cast<Record*>(data);
}

boost::shared_ptr<COrderDetail> asOrder(const boost::shared_ptr<IData>& data)
{
    return boost::dynamic_pointer_cast<COrderDetail>(data);
}

boost::shared_ptr<CDealDetail> asDeal(const boost::shared_ptr<IData>& data)
{
    return boost::dynamic_pointer_cast<CDealDetail>(data);
}

}  // namespace

// ---- Update path ------------------------------------------------------------------------------------------------

void CAccountData::fillRecordInstrumentInfo(const boost::shared_ptr<IData>& data)
{
    if (!data) {
        return;
    }
    if (COrderDetail* order = recordCast<COrderDetail>(data.get())) {
        fillInstrumentTexts(*order);
    } else if (CDealDetail* deal = recordCast<CDealDetail>(data.get())) {
        fillInstrumentTexts(*deal);
    } else if (CPositionStatics* statics = recordCast<CPositionStatics>(data.get())) {
        fillInstrumentTexts(*statics);
    }
}

void CAccountData::updateOrder(const boost::shared_ptr<IData>& data)
{
    // Every order passes here: the cast takes no reference, the margin sums get one only when they need it.
    COrderDetail* const order = recordCast<COrderDetail>(data.get());
    if (order == nullptr || !order->m_accountInfo) {
        return;
    }
    const int brokerType = order->m_accountInfo->m_nBrokerType;
    RecordGuard guard(m_mtxData);
    if (!order->m_strOrderSysID.empty()) {
        m_mapOrderById[utils::hash(order->m_strOrderSysID)] = data;
    }
    if (order->m_orderTag) {
        m_mapOrderByTag[order->m_orderTag->getHashKey(0)] = data;
    }
    // Futures accounts of the new calculation get their margins from the calculator, not from these sums.
    if (!m_bNewCalcMode && brokerType == BROKER_TYPE_FUTURE) {
        m_singleMarginSum.updateOrder(boost::shared_ptr<COrderDetail>(data, order));
    }
    if (brokerType == BROKER_TYPE_GOLD && isGoldDeferredCode(order->m_strInstrumentID)) {
        m_singleMarginSum.updateGoldOrder(boost::shared_ptr<COrderDetail>(data, order));
    }
}

void CAccountData::updateDeal(const boost::shared_ptr<IData>& data)
{
    const boost::shared_ptr<CDealDetail> deal = asDeal(data);
    if (!deal) {
        return;
    }
    RecordGuard guard(m_mtxData);
    m_mapDealsByOrder[utils::hash(deal->m_strOrderSysID)][deal->getHashKey(0)] = data;
}

// ---- Order queries ----------------------------------------------------------------------------------------------

boost::shared_ptr<COrderDetail> CAccountData::getOrderById(const std::string& orderSysID)
{
    RecordGuard guard(m_mtxData);
    const HashDataIndex::const_iterator found = m_mapOrderById.find(utils::hash(orderSysID));
    return found == m_mapOrderById.end() ? boost::shared_ptr<COrderDetail>() : asOrder(found->second);
}

boost::shared_ptr<COrderDetail> CAccountData::getOrderByKpTag(const boost::shared_ptr<CKpOrderTag>& tag)
{
    if (!tag) {
        return boost::shared_ptr<COrderDetail>();
    }
    const uint64_t tagKey = tag->getHashKey(0);
    RecordGuard guard(m_mtxData);
    const HashDataIndex::const_iterator found = m_mapOrderByTag.find(tagKey);
    return found == m_mapOrderByTag.end() ? boost::shared_ptr<COrderDetail>() : asOrder(found->second);
}

boost::shared_ptr<COrderDetail> CAccountData::getOrderDetail(const std::string&, const std::string& orderSysID)
{
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator orders = m_mapDatas.find(RECORD_ORDER_DETAIL);
    if (orders == m_mapDatas.end()) {
        return boost::shared_ptr<COrderDetail>();
    }
    for (const HashDataMap::value_type& record : orders->second) {
        const boost::shared_ptr<COrderDetail> order = asOrder(record.second);
        if (order && order->m_strOrderSysID == orderSysID) {
            return order;
        }
    }
    return boost::shared_ptr<COrderDetail>();
}

void CAccountData::getOrderDetail(OrderVector& orders, const std::string& market, const std::string& code)
{
    orders.reserve(orders.size() + kQueryReserve);
    const std::string other = otherFuturesSpelling(market);
    bool found = false;
    bool underOther = false;
    {
        RecordGuard guard(m_mtxData);
        const TypeDataMap::const_iterator stored = m_mapDatas.find(RECORD_ORDER_DETAIL);
        if (stored == m_mapDatas.end()) {
            return;
        }
        for (const HashDataMap::value_type& record : stored->second) {
            const boost::shared_ptr<COrderDetail> order = asOrder(record.second);
            if (order && order->m_strInstrumentID == code) {
                if (order->m_strExchangeID == market) {
                    orders.push_back(order);
                    found = true;
                } else if (!other.empty() && order->m_strExchangeID == other) {
                    underOther = true;
                }
            }
        }
    }
    if (underOther && !found) {
        noteFiledUnderOtherSpelling("getOrderDetail", getKey(), market, code, other, "order");
    }
}

// ---- Deal queries -----------------------------------------------------------------------------------------------

void CAccountData::getDeals(const std::string& orderSysID, const std::string& market, DealVector& deals)
{
    RecordGuard guard(m_mtxData);
    const auto byOrder = m_mapDealsByOrder.find(utils::hash(orderSysID));
    if (byOrder == m_mapDealsByOrder.end()) {
        return;
    }
    deals.reserve(deals.size() + byOrder->second.size());
    for (const HashDataMap::value_type& record : byOrder->second) {
        const boost::shared_ptr<CDealDetail> deal = asDeal(record.second);
        // The id is compared as text too: two ids of one hash are different orders.
        if (deal && deal->m_strExchangeID == market && deal->m_strOrderSysID == orderSysID) {
            deals.push_back(deal);
        }
    }
}

void CAccountData::getDeals(const COrderDetail& order, DealVector& deals)
{
    getDeals(order.m_strOrderSysID, order.m_strExchangeID, deals);
}

void CAccountData::getDeals(const boost::shared_ptr<COrderDetail>& order, DealVector& deals)
{
    if (order) {
        getDeals(*order, deals);
    }
}

void CAccountData::getDeals(const COrderInfo& order, DealVector& deals)
{
    getDeals(order.m_strOrderSysID, order.m_strExchangeID, deals);
}

void CAccountData::getDeals(const boost::shared_ptr<COrderInfo>& order, DealVector& deals)
{
    if (order) {
        getDeals(*order, deals);
    }
}

void CAccountData::getDeals(const std::vector<boost::shared_ptr<COrderDetail> >& orders, DealVector& deals)
{
    RecordGuard guard(m_mtxData);
    for (const boost::shared_ptr<COrderDetail>& order : orders) {
        getDeals(order, deals);
    }
}

void CAccountData::getDeals(const std::vector<boost::shared_ptr<COrderInfo> >& orders, DealVector& deals)
{
    RecordGuard guard(m_mtxData);
    for (const boost::shared_ptr<COrderInfo>& order : orders) {
        getDeals(order, deals);
    }
}

void CAccountData::getDealsByPortfolio(int portfolioId, const std::string& portfolioText, DealVector& deals)
{
    deals.reserve(deals.size() + kQueryReserve);
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator stored = m_mapDatas.find(RECORD_DEAL_DETAIL);
    if (stored == m_mapDatas.end()) {
        return;
    }
    for (const HashDataMap::value_type& record : stored->second) {
        const boost::shared_ptr<CDealDetail> deal = asDeal(record.second);
        if (deal && deal->m_orderTag && deal->m_orderTag->m_nPortfolioId == portfolioId &&
            deal->m_orderTag->m_strPortfolioText == portfolioText) {
            deals.push_back(deal);
        }
    }
}

// ---- Volumes ----------------------------------------------------------------------------------------------------

int CAccountData::getUnRevDealVolume(const boost::shared_ptr<COrderDetail>& order)
{
    RecordGuard guard(m_mtxData);
    if (!order || order->m_strOrderSysID.empty() || order->m_nVolumeTraded <= 0) {
        return 0;
    }
    DealVector deals;
    getDeals(*order, deals);
    int received = 0;
    for (const boost::shared_ptr<CDealDetail>& deal : deals) {
        if (deal) {
            received += deal->m_nVolume;
        }
    }
    return order->m_nVolumeTraded - received;
}

void CAccountData::getUnDealVolume(const std::string& code, int& buyVolume, int& sellVolume)
{
    buyVolume = 0;
    sellVolume = 0;
    RecordGuard guard(m_mtxData);
    const TypeDataMap::const_iterator stored = m_mapDatas.find(RECORD_ORDER_DETAIL);
    if (stored == m_mapDatas.end()) {
        return;
    }
    for (const HashDataMap::value_type& record : stored->second) {
        const boost::shared_ptr<COrderDetail> order = asOrder(record.second);
        if (!order || order->m_strInstrumentID != code) {
            continue;
        }
        // A final order that traded nothing is left out; one that traded in part still counts its unfilled rest.
        if (orderCompletedQuietly(*order) && order->m_nVolumeTraded == 0) {
            continue;
        }
        const int rest = order->m_nVolumeTotal - order->m_nVolumeTraded;
        if (order->m_nDirection == ENTRUST_BUY) {
            buyVolume += rest;
        } else {
            sellVolume += rest;
        }
    }
}

// ---- Removal ----------------------------------------------------------------------------------------------------

void CAccountData::reomveDeals(const std::string& orderSysID)
{
    RecordGuard guard(m_mtxData);
    m_mapDealsByOrder.erase(utils::hash(orderSysID));
    const TypeDataMap::iterator stored = m_mapDatas.find(RECORD_DEAL_DETAIL);
    if (stored == m_mapDatas.end()) {
        return;
    }
    for (HashDataMap::iterator record = stored->second.begin(); record != stored->second.end();) {
        const boost::shared_ptr<CDealDetail> deal = asDeal(record->second);
        if (deal && deal->m_strOrderSysID == orderSysID) {
            record = stored->second.erase(record);
        } else {
            ++record;
        }
    }
}

void CAccountData::removeOrder(const std::string& orderSysID)
{
    RecordGuard guard(m_mtxData);
    // Orders are matched by their id text: an order whose id merely shares the hash is another order.
    const HashDataIndex::iterator indexed = m_mapOrderById.find(utils::hash(orderSysID));
    if (indexed != m_mapOrderById.end()) {
        const boost::shared_ptr<COrderDetail> order = asOrder(indexed->second);
        if (!order || order->m_strOrderSysID == orderSysID) {
            m_mapOrderById.erase(indexed);
        }
    }
    const TypeDataMap::iterator stored = m_mapDatas.find(RECORD_ORDER_DETAIL);
    if (stored == m_mapDatas.end()) {
        return;
    }
    for (HashDataMap::iterator record = stored->second.begin(); record != stored->second.end();) {
        const boost::shared_ptr<COrderDetail> order = asOrder(record->second);
        if (!order || order->m_strOrderSysID != orderSysID) {
            ++record;
            continue;
        }
        if (order->m_orderTag) {
            m_mapOrderByTag.erase(order->m_orderTag->getHashKey(0));
        }
        // What the order froze leaves the margin sums with it; an order never counted there changes nothing.
        if (order->m_accountInfo) {
            const int brokerType = order->m_accountInfo->m_nBrokerType;
            if (brokerType == BROKER_TYPE_FUTURE) {
                m_singleMarginSum.removeOrder(order);
            } else if (brokerType == BROKER_TYPE_GOLD && isGoldDeferredCode(order->m_strInstrumentID)) {
                m_singleMarginSum.removeGoldOrder(order);
            }
        }
        record = stored->second.erase(record);
    }
}

CSingleMarginSum& CAccountData::getSingleMarginSum()
{
    return m_singleMarginSum;
}

}  // namespace qnservice
