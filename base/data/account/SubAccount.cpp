// Configured account: trading events, store queries and the rebuild from the store's records.
#include "account/SubAccount.h"

#include <cstdlib>
#include <ctime>
#include <exception>

#include <boost/make_shared.hpp>

#include "calc/CDealDetailHelper.h"
#include "calc/COrderDetailHelper.h"
#include "helper/DataHelper.h"
#include "record/ClassicNumberText.h"
#include "records/AccountRecords.h"
#include "records/CreditRecords.h"
#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/PositionRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Order numbers that tie a deal to no command or task.
constexpr int kDetachedNumber = 2147483647;
// Connect accounts (Shanghai and Shenzhen) take a text of their order onto its deals.
bool isConnectBrokerType(int brokerType)
{
    return brokerType == 7 || brokerType == 11;
}
// For these types calcAccount passes the order tags of opening deals on to the positions they
// opened.
bool isFuturesBrokerType(int brokerType)
{
    return brokerType == 1 || brokerType == 5;
}
// Accounts whose snapshot carries the calendar date, rolled to the next day after the close.
bool isCalendarDatedBrokerType(int brokerType)
{
    return brokerType == 14 || brokerType == 15;
}
// Time of day after which the snapshot belongs to the next calendar day.
constexpr int kCloseTime = 150000;
constexpr long long kSecondsPerDay = 86400;

// Platforms whose broker reports repurchase deals at another price than the order's.
bool takesOrderPriceForRepurchase(int platformId)
{
    return DataHelper::isKdmidPts(platformId) || DataHelper::isKcxpPts(platformId) ||
           DataHelper::isGuosenIpwanPos(platformId);
}

}  // namespace

SubAccount::SubAccount(boost::shared_ptr<CAccountData> store, const CFtConfigAccount& configuration)
    : m_data(std::move(store)), m_config(configuration)
{
    updateConfig(configuration, 0);
    m_mapReserved1.clear();
    m_mapReserved2.clear();
}

SubAccount::~SubAccount() = default;

std::string SubAccount::getTag() const
{
    return accountKey();
}

boost::shared_ptr<CAccountData> SubAccount::getData() const
{
    return m_data;
}

boost::shared_ptr<CAccountInfo> SubAccount::getAccountInfo() const
{
    return m_data ? m_data->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
}

// Gives an empty text when there is no store or the store has no account.
std::string SubAccount::accountKey() const
{
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();
    return info ? info->getKey() : std::string();
}

// onDeal files repurchase deals under this tag and calcAccount looks them up by it, so both must
// build it from the same four fields.
std::string SubAccount::repurchaseTag(const CDealDetail& deal)
{
    return CDealDetailHelper::getRepurchaseDealTag(deal.m_strTradingDay, deal.m_strExchangeID, deal.m_strInstrumentID,
                                                   deal.m_strDealID);
}

long long SubAccount::currentTime() const
{
    return static_cast<long long>(std::time(nullptr));
}

// ---- Events ---------------------------------------------------------------------------------------------------
// Without a calculator the record is filed as it is, so that the event is not lost.

bool SubAccount::onOrder(boost::shared_ptr<IData> record, bool)
{
    const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(record);
    // An empty pointer, a record of another class or a missing store is passed over, and the
    // answer is still true.
    if (!order || !m_data) {
        return true;
    }
    // Set before the order is filed, because an order's key starts with its account's key.
    order->m_accountInfo = m_data->getAccountInfo();
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (calculator) {
        calculator->onOrder(m_data, order);
    } else {
        m_data->updateData(order, false);
    }
    return true;
}

// Returns the calculator's result, or 0 when the deal was ignored, seen before or filed straight
// into the store.
int SubAccount::onDeal(boost::shared_ptr<IData> record, bool)
{
    const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(record);
    if (!deal || !m_data) {
        return 0;
    }
    // Must come before getHashKey: the deal's hash covers the account key, so another account
    // would make a known deal look new.
    deal->m_accountInfo = m_data->getAccountInfo();
    // One emplace both tests and records the deal. A deal that comes twice reaches the calculator
    // once; the second time only the store's record is updated, and the map keeps the first
    // object.
    if (!m_mapDeals.emplace(deal->getHashKey(0), deal).second) {
        // Seen before: the calculator has it already.
        m_data->updateData(deal, false);
        return 0;
    }

    int result = 0;
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    // In new-calculation mode the store alone receives the deal, even when a calculator exists.
    if (!m_data->isNewCalcMode() && calculator) {
        result = calculator->onDeal(m_data, deal, true);
    } else {
        m_data->updateData(deal, false);
    }

    if (isLoanRepurchaseImpawn(deal->m_strExchangeID, deal->m_strInstrumentID)) {
        // Flag '1' saves the repurchase deal and remembers its tag, which keeps a later rebuild
        // from replaying it. Flag '0' goes to the pledge debt instead, and other flags do neither.
        if (deal->m_nOffsetFlag == '1') {
            saveRepurchaseDeal(deal);
            m_mapRepurchaseDeals[repurchaseTag(*deal)] = deal;
        } else if (deal->m_nOffsetFlag == '0') {
            // One deal with a bad trading day must not abort the event (nor a rebuild replaying it).
            try {
                DataHelper::savePledgeDebtbyDeal(deal);
            } catch (const std::exception& e) {
                QN_LOG_FMT(QN_LOG_ERROR, "[SubAccount] pledge debt of deal {0} not saved: {1}", deal->getKey(),
                           e.what());
            }
        }
    }
    return result;
}

void SubAccount::onCompact(boost::shared_ptr<IData> record, bool recalc, bool)
{
    const boost::shared_ptr<CStkCompacts> compact = boost::dynamic_pointer_cast<CStkCompacts>(record);
    if (!compact || !m_data) {
        return;
    }
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    // The recalc flag matters only to the calculator; without one the compact is just filed.
    if (calculator) {
        calculator->onCompact(m_data, compact, recalc);
    } else {
        m_data->updateData(compact, false);
    }
}

void SubAccount::onContract(boost::shared_ptr<IData> record)
{
    const boost::shared_ptr<CRepurchaseAgreementContractInfo> contract =
        boost::dynamic_pointer_cast<CRepurchaseAgreementContractInfo>(record);
    if (!contract || !m_data) {
        return;
    }
    const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
    if (calculator) {
        calculator->onContract(m_data, contract);
    } else {
        m_data->updateData(contract, false);
    }
}

bool SubAccount::onOrderError(boost::shared_ptr<IData> record)
{
    const boost::shared_ptr<COrderError> error = boost::dynamic_pointer_cast<COrderError>(record);
    // The answer is true whether or not the error was filed, so a caller can't tell the two apart
    // by it.
    if (error && m_data) {
        error->m_accountInfo = m_data->getAccountInfo();
        m_data->updateData(error, false);
    }
    return true;
}

int SubAccount::onCancelError(boost::shared_ptr<IData> record)
{
    const boost::shared_ptr<CCancelError> error = boost::dynamic_pointer_cast<CCancelError>(record);
    if (error && m_data) {
        error->m_accountInfo = m_data->getAccountInfo();
        m_data->updateData(error, false);
    }
    // Returned in every case, also when the record was of another class or there is no store.
    return 1;
}

void SubAccount::onAccountInstrument(boost::shared_ptr<CInstrumentFee> fee)
{
    // The fee record is passed on as it came; unlike orders and deals it gets no account here.
    if (m_data) {
        m_data->updateData(fee, false);
    }
}

void SubAccount::onExchangeStatus(const boost::shared_ptr<CExchangeStatus>& status)
{
    if (m_data) {
        m_data->updateData(status, false);
    }
}

// ---- Store queries --------------------------------------------------------------------------------------------

boost::shared_ptr<COrderDetail> SubAccount::getOrderById(const std::string& orderSysID)
{
    return m_data ? m_data->getOrderById(orderSysID) : boost::shared_ptr<COrderDetail>();
}

void SubAccount::getDeals(const std::string& orderSysID, const std::string& market,
                          std::vector<boost::shared_ptr<CDealDetail> >& deals)
{
    if (m_data) {
        m_data->getDeals(orderSysID, market, deals);
    }
}

void SubAccount::removeOrder(const std::string& orderSysID)
{
    if (m_data) {
        m_data->removeOrder(orderSysID);
    }
}

void SubAccount::removeData(const boost::shared_ptr<IData>& record)
{
    if (m_data) {
        m_data->removeData(record);
    }
}

void SubAccount::reomveDeals(const std::string& orderSysID)
{
    if (m_data) {
        m_data->reomveDeals(orderSysID);
    }
    // The deals are forgotten here as well as in the store. If they stayed, a deal arriving again
    // would count as seen and never reach the calculator.
    for (std::map<uint64_t, boost::shared_ptr<CDealDetail> >::iterator it = m_mapDeals.begin();
         it != m_mapDeals.end();) {
        // Only the order id is compared, so deals of that id go whatever their market. erase
        // returns the next entry, which keeps the loop valid.
        if (it->second && it->second->m_strOrderSysID == orderSysID) {
            it = m_mapDeals.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- Rebuild --------------------------------------------------------------------------------------------------

void SubAccount::calcAccount(const std::map<std::string, boost::shared_ptr<COrderInfo> >& orderInfos,
                             const std::map<std::string, double>& settlements, bool takeDecimalText, bool start)
{
    if (!m_data) {
        return;
    }
    // The initialised flag is switched outside the store's Lock: setInitialized drops quote subscriptions, which
    // waits for running price callbacks, and those may be waiting for that very lock.
    m_data->setInitialized(false, start);

    // Declared outside the locked block because the save at the end needs both after the lock is
    // released.
    std::string tradeDate;
    int brokerType = 0;
    {
        // Held for the whole replay and recalculation. fillPositionTag takes the same lock again
        // on this thread, so it has to allow re-entry by its holder.
        CAccountData::Lock lock(m_data);
        // Handed over before any deal is replayed or the account recalculated, so both work with
        // the new settlement prices.
        m_data->setLastSettlement(settlements);
        tradeDate = m_data->getTradeDate();
        const boost::shared_ptr<CAccountInfo> info = m_data->getAccountInfo();
        brokerType = info ? info->m_nBrokerType : 0;
        const int platformId = info ? info->m_nPlatformId : 0;
        const std::string key = info ? info->getKey() : std::string();
        // A copy: replaying a deal may file further records.
        HashDataMap deals;
        {
            const TypeDataMap& datas = m_data->getDatas();
            const TypeDataMap::const_iterator stored = datas.find(RECORD_DEAL_DETAIL);
            if (stored != datas.end()) {
                // Only the pointers are copied: the fields set on the deals below change the
                // store's own records.
                deals = stored->second;
            }
        }

        // Loaded before the loop, because the replay test further down looks the persisted deals
        // up in m_mapRepurchaseDeals.
        if (brokerType == 2) {
            loadRepurchaseDeal();
        }

        // Requests by market and order id; the first of the caller's order wins.
        std::map<std::string, boost::shared_ptr<COrderInfo> > byOrder;
        for (const auto& entry : orderInfos) {
            // Requests without an order id are left out here; a deal can still reach them through
            // its order reference.
            if (entry.second && !entry.second->m_strOrderSysID.empty()) {
                byOrder.emplace(entry.second->m_strExchangeID + entry.second->m_strOrderSysID, entry.second);
            }
        }

        for (const HashDataMap::value_type& entry : deals) {
            const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(entry.second);
            if (!deal) {
                continue;
            }
            // The order is looked up by its id; when none is found the deal keeps the text it had.
            if (isConnectBrokerType(brokerType)) {
                const boost::shared_ptr<COrderDetail> order = m_data->getOrderById(deal->m_strOrderSysID);
                if (order) {
                    deal->m_strOperationName = order->m_strOperationName;
                }
            }

            boost::shared_ptr<COrderInfo> orderInfo;
            bool byOrderId = false;
            // Market and order id are tried first: market "SH" and id "1001" look up "SH1001".
            // Only when that misses is the order reference tried.
            const auto indexed = byOrder.find(deal->m_strExchangeID + deal->m_strOrderSysID);
            if (indexed != byOrder.end()) {
                orderInfo = indexed->second;
                byOrderId = true;
            } else {
                // Both numbers are the detached value, so this finds just those requests the
                // caller filed under the account key, that number twice and the order reference.
                const auto byRef = orderInfos.find(
                    COrderDetailHelper::key(key, kDetachedNumber, kDetachedNumber, deal->m_strOrderRef));
                if (byRef != orderInfos.end()) {
                    orderInfo = byRef->second;
                }
            }

            // A deal without a request keeps its account and tag as they were.
            if (orderInfo) {
                deal->m_accountInfo = info;
                if (takeDecimalText) {
                    deal->m_dExtraAmount = classicAtof(orderInfo->m_strDecimalText);
                }
                if (orderInfo->m_strOrigin == "sub") {
                    // A sub-account's request: the deal keeps the tag but belongs to no command or task here.
                    boost::shared_ptr<CKpOrderTag> tag;
                    if (orderInfo->m_orderTag) {
                        // Copied, because the request goes on using its own tag: writing the
                        // detached numbers into the shared object would cut the request off from
                        // its command and tasks too.
                        tag = boost::dynamic_pointer_cast<CKpOrderTag>(orderInfo->m_orderTag->copy());
                    }
                    if (tag) {
                        tag->m_nCommandId = kDetachedNumber;
                        tag->m_nTaskNo1 = kDetachedNumber;
                        tag->m_nTaskNo2 = kDetachedNumber;
                    }
                    // When the request has no tag, or one of another class, the deal ends up
                    // without a tag, even if it had one.
                    deal->m_orderTag = tag;
                } else {
                    // Here deal and request share one tag object, so a later change to it shows in
                    // both.
                    deal->m_orderTag = orderInfo->m_orderTag;
                }
            }

            // Today's repurchase deals that were neither seen nor persisted are replayed.
            if (m_mapDeals.find(deal->getHashKey(0)) == m_mapDeals.end() && deal->m_strTradingDay == tradeDate &&
                isLoanRepurchaseImpawn(deal->m_strExchangeID, deal->m_strInstrumentID) &&
                m_mapRepurchaseDeals.find(repurchaseTag(*deal)) == m_mapRepurchaseDeals.end()) {
                // Only a match by market and order id lends its price; a deal found by order
                // reference keeps its own. byOrderId also guarantees that orderInfo is set. The
                // price has to be in place before onDeal hands the deal on.
                if (byOrderId && takesOrderPriceForRepurchase(platformId)) {
                    deal->m_dPrice = orderInfo->m_dPrice;
                }
                // onDeal enters the deal in m_mapDeals, so the next rebuild doesn't replay it.
                onDeal(deal, false);
            }
        }

        // Runs after the loop, since that is where the deals receive the tags which are passed on
        // to positions here.
        if (isFuturesBrokerType(brokerType)) {
            fillPositionTag();
        }
        // The recalculation comes after replay and tagging so that it sees their results. It is
        // left out for broker type 13, in new-calculation mode and without an account.
        if (info && brokerType != 13 && !m_data->isNewCalcMode()) {
            const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
            if (calculator) {
                calculator->recalcAccount(m_data, true);
            }
        }
        const boost::shared_ptr<CAccountDetail> detail = m_data->getAccountDetail();
        if (detail) {
            // The detail's lock is taken while the store's is held; code that needs both should
            // keep this order, or two threads can block each other.
            IData::Lock detailLock(detail);
            detail->m_strTradingDay = tradeDate;
        }
    }

    // Placed after the block so that the store's lock is released, for the same reason as when the
    // flag was switched off.
    m_data->setInitialized(true, start);

    std::string saveDate = tradeDate;
    if (isCalendarDatedBrokerType(brokerType)) {
        const long long now = currentTime();
        int date = 0;
        int time = 0;
        utils::secondsToTime(now, date, time);
        // At 150000 exactly the snapshot keeps today's date; from 150001 it takes tomorrow's. This
        // is the plain next calendar day, so a Friday evening gives Saturday.
        if (time > kCloseTime) {
            date = utils::secondsToDate(now + kSecondsPerDay);
        }
        saveDate = std::to_string(date);
    }
    // Comes last, so the snapshot is saved from a store that is rebuilt and marked initialised
    // again.
    saveDetails(saveDate);
}

// Gives tagged positions the tag of the deal that opened them. Positions and deals are first
// gathered under the store's lock and then matched in local maps, which hold the store's own
// objects, so the new tags appear in the store.
void SubAccount::fillPositionTag()
{
    if (!m_data) {
        return;
    }
    std::map<uint64_t, boost::shared_ptr<CPositionDetail> > positions;
    std::map<uint64_t, boost::shared_ptr<CDealDetail> > deals;
    {
        CAccountData::Lock lock(m_data);
        TypeDataMap& datas = m_data->getDatas();
        const TypeDataMap::const_iterator storedPositions = datas.find(RECORD_POSITION_DETAIL);
        if (storedPositions != datas.end()) {
            for (const HashDataMap::value_type& entry : storedPositions->second) {
                const boost::shared_ptr<CPositionDetail> position =
                    boost::dynamic_pointer_cast<CPositionDetail>(entry.second);
                if (position) {
                    positions[entry.first] = position;
                }
            }
        }
        const TypeDataMap::const_iterator storedDeals = datas.find(RECORD_DEAL_DETAIL);
        if (storedDeals != datas.end()) {
            for (const HashDataMap::value_type& entry : storedDeals->second) {
                const boost::shared_ptr<CDealDetail> deal = boost::dynamic_pointer_cast<CDealDetail>(entry.second);
                if (deal) {
                    deals[entry.first] = deal;
                }
            }
        }
    }

    for (const auto& positionEntry : positions) {
        const boost::shared_ptr<CPositionDetail>& position = positionEntry.second;
        // A position without a tag is not given one here, and one with no volume left is passed
        // over.
        if (!position->m_orderTag || position->m_nVolume <= 0) {
            continue;
        }
        // Each position may scan all deals: 50 positions and 2000 deals can mean 100000
        // comparisons.
        for (const auto& dealEntry : deals) {
            const boost::shared_ptr<CDealDetail>& deal = dealEntry.second;
            // The deal must carry a tag and be an opening one (flag '0'), and deal id, market,
            // instrument and direction must all agree. The first such deal in hash key order wins.
            if (deal->m_orderTag && deal->m_nOffsetFlag == '0' && deal->m_strDealID == position->m_strTradeID &&
                deal->m_strExchangeID == position->m_strExchangeID &&
                deal->m_strInstrumentID == position->m_strInstrumentID &&
                deal->m_nDirection == position->m_nDirection) {
                // The tag object is shared with the deal, not copied.
                position->m_orderTag = deal->m_orderTag;
                break;
            }
        }
    }
}

}  // namespace qnservice
