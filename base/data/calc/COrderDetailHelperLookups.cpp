// Provisional orders, lookups by order tag, log texts, order statistics and the tests the command engine asks.
#include "calc/COrderDetailHelper.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "account/CAccountData.h"
#include "calc/TypedStockKinds.h"
#include "calc/TradeLogText.h"
#include "helper/DataHelper.h"
#include "record/AccountKeys.h"
#include "record/ValueSets.h"
#include "records/CreditRecords.h"
#include "records/OrderRecords.h"
#include "records/OrderStaticsRecords.h"
#include "utils/MarketPredicates.h"

namespace qnservice {

namespace {

bool isCancelled(int status)
{
    return status == ENTRUST_STATUS_PART_CANCEL || status == ENTRUST_STATUS_CANCELED;
}

bool inRange(int value, int low, int high)
{
    return inRanges(value, {{low, high}});
}

// New-issue subscription kinds of the stock-type centre, in the order they are asked.
bool isSubscriptionKind(const COrderDetail& order, std::initializer_list<int> kinds)
{
    return isTypedStockOfAny(order.m_strExchangeID, order.m_strInstrumentID, kinds);
}

// A subscription takes effect unless it was rejected, never reported or is still unreported.
bool subscriptionEffective(int status)
{
    return !(status == ENTRUST_STATUS_JUNK || status == 255 || status == ENTRUST_STATUS_UNREPORTED);
}

int platformOf(const COrderDetail& order)
{
    return order.m_accountInfo ? order.m_accountInfo->m_nPlatformId : 0;
}

bool commonTail(int op, int status, bool& effective)
{
    if ((op == 1004 || op == 1005) && status == 'V') {
        effective = true;
        return true;
    }
    return false;
}

bool ruleS(const COrderDetail& order, int op, int status, bool& effective, bool narrow)
{
    if (isOneOf(op, {1129, 1131, 1135, 1137, 1141, 1143, 1145, 1147})) {
        effective = status == 'V';
        return true;
    }
    if (order.m_strExchangeID == "SZ" && isOneOf(op, {1132, 1133, 1134, 1136})) {
        effective = status == 'V';
        return !narrow;
    }
    return false;
}

bool ruleR(const COrderDetail& order, int status, bool& effective, bool narrow)
{
    effective = status == 'V';
    if (status == ENTRUST_STATUS_SUCCEEDED && order.m_nVolumeTraded == 0) {
        effective = true;
        return true;
    }
    if (narrow && order.m_accountInfo) {
        const int platform = order.m_accountInfo->m_nPlatformId;
        if (DataHelper::isHundsunIpwanPos(platform) || DataHelper::isKcxpPts(platform)) {
            return false;
        }
    }
    return status != ENTRUST_STATUS_REPORTED && status != ENTRUST_STATUS_SUCCEEDED;
}

}  // namespace

boost::shared_ptr<COrderDetail> COrderDetailHelper::getOrderDetailByOrderInfo(boost::shared_ptr<COrderInfo> request)
{
    if (!request || !request->m_accountInfo) {
        return boost::shared_ptr<COrderDetail>();
    }
    const boost::shared_ptr<COrderDetail> order = boost::make_shared<COrderDetail>();
    order->m_accountInfo = request->m_accountInfo;
    order->m_strExchangeID = request->m_strExchangeID;
    order->m_strInstrumentID = request->m_strInstrumentID;
    order->m_strProductID = request->m_strProductID;
    order->m_strExchangeName.clear();
    order->m_strProductName.clear();
    order->m_strOrderRef = request->m_strOrderRef;
    order->m_nBrokerPriceType = request->m_nBrokerPriceType;
    order->m_nOffsetFlag = request->m_nOffsetFlag;
    order->m_nHedgeFlag = request->m_nHedgeFlag;
    order->m_dLimitPrice = request->m_dPrice;
    order->m_nDirection = '0';
    order->m_nVolumeTotal = request->m_nVolume;
    order->m_nVolumeRemain = request->m_nVolume;
    order->m_nVolumeTraded = 0;
    order->m_nOrderStatus = '3';
    order->m_nEntrustStatus = ENTRUST_STATUS_REPORTED;
    order->m_strOrderSysID.clear();
    order->m_strRemark.clear();
    order->m_dFrozenMargin = 0.0;
    order->m_dFrozenCommission = 0.0;
    order->m_dTradedPrice = 0.0;
    order->m_dTradeAmount = 0.0;
    order->m_dFrozenOther = 0.0;
    order->m_strInstrumentName.clear();
    order->m_orderTag = request->m_orderTag;
    order->m_nEntrustType = 48;
    return order;
}

boost::shared_ptr<COrderDetail> COrderDetailHelper::getOrderDetailByKpTag(boost::shared_ptr<CAccountData> store,
                                                                          boost::shared_ptr<CKpOrderTag> tag)
{
    if (!store || !tag) {
        return boost::shared_ptr<COrderDetail>();
    }
    return store->getOrderByKpTag(tag);
}

void COrderDetailHelper::getOrderDetailsByKpTags(boost::shared_ptr<CAccountData> store,
                                                 std::vector<boost::shared_ptr<CKpOrderTag> >& tags,
                                                 std::vector<boost::shared_ptr<COrderDetail> >& output)
{
    if (!store) {
        return;
    }
    std::set<std::string> keys;
    for (const boost::shared_ptr<CKpOrderTag>& tag : tags) {
        if (tag) {
            keys.insert(tag->getKey());
        }
    }
    output.reserve(output.size() + tags.size());
    CAccountData::Lock lock(store);
    for (const auto& entry : store->getMapDataRef(RECORD_ORDER_DETAIL)) {
        const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(entry.second);
        if (order && order->m_orderTag && keys.count(order->m_orderTag->getKey()) != 0) {
            output.push_back(order);
        }
    }
}

void COrderDetailHelper::getOrderDetailsByKpTags1(boost::shared_ptr<CAccountData> store,
                                                  std::vector<boost::shared_ptr<CKpOrderTag> >& tags,
                                                  std::vector<boost::shared_ptr<COrderDetail> >& output)
{
    if (!store) {
        return;
    }
    std::map<std::string, boost::shared_ptr<COrderDetail> > byTag;
    {
        CAccountData::Lock lock(store);
        for (const auto& entry : store->getMapDataRef(RECORD_ORDER_DETAIL)) {
            const boost::shared_ptr<COrderDetail> order = boost::dynamic_pointer_cast<COrderDetail>(entry.second);
            if (order && order->m_orderTag) {
                byTag[order->m_orderTag->getKey()] = order;
            }
        }
    }
    output.reserve(output.size() + tags.size());
    for (const boost::shared_ptr<CKpOrderTag>& tag : tags) {
        if (!tag) {
            continue;
        }
        const auto found = byTag.find(tag->getKey());
        if (found != byTag.end()) {
            output.push_back(found->second);
        }
    }
}

std::string COrderDetailHelper::getLogString(const boost::shared_ptr<COrderInfo>& request)
{
    if (!request || !request->m_accountInfo) {
        return std::string();
    }
    const COrderInfo& r = *request;
    return fmt::format("[{0}-{1}] [{2}-{3}] prz {4} dir {5} off {6} num {7} biz {8} ct {9} ref {10} lo {11} err {12} "
                       "bpt {13} stkhd {14}",
                       r.m_accountInfo->m_nBrokerType, accountDisplayID(r.m_accountInfo), r.m_strExchangeID,
                       r.m_strInstrumentID, r.m_dPrice, r.m_nDirection, r.m_nOffsetFlag, r.m_nVolume, r.m_nBizVolume,
                       r.m_dCompletedAmount, r.m_strOrderRef, r.m_orderTag ? r.m_orderTag->m_strTagText : std::string(),
                       r.m_strErrorMsg, r.m_nBrokerPriceType, r.m_nStkHold);
}

std::string COrderDetailHelper::getLogString(const boost::shared_ptr<COrderDetail>& order, bool withCommand)
{
    if (!order || !order->m_accountInfo) {
        return std::string();
    }
    const COrderDetail& o = *order;
    const std::string suffix = fmt::format(" prop {0} dprc {1} pf {2}", o.m_nBrokerPriceType, o.m_dTradedPrice,
                                           o.m_orderTag ? o.m_orderTag->m_nPortfolioId : -1);
    const std::string text = fmt::format(
        "[{0}-{1}] [{2}-{3}] dir {4} off {5} num {6} biz {7} oid {8} stat {9} prc {10} date {11} ref {12} {13}",
        o.m_accountInfo->m_nBrokerType, accountDisplayID(o.m_accountInfo), o.m_strExchangeID, o.m_strInstrumentID,
        o.m_nDirection, o.m_nOffsetFlag, o.m_nVolumeTotal, o.m_nVolumeTraded, o.m_strOrderSysID, o.m_nEntrustStatus,
        o.m_dLimitPrice, o.m_orderTag ? o.m_orderTag->m_strDate : std::string(), o.m_strOrderRef, suffix);
    if (!withCommand) {
        return text;
    }
    return withCommandPart(o, text);
}

int COrderDetailHelper::getDeclaration(boost::shared_ptr<COrderDetail> order)
{
    if (!order) {
        return 0;
    }
    if (isCancelled(order->m_nEntrustStatus)) {
        return 2;
    }
    return order->m_nEntrustStatus == ENTRUST_STATUS_JUNK ? 0 : 1;
}

void COrderDetailHelper::calcSumOrderStat(boost::shared_ptr<CAccountOrderStaticsData> statics,
                                          boost::shared_ptr<COrderDetail> newOrder,
                                          boost::shared_ptr<COrderDetail> oldOrder)
{
    if (!statics || !newOrder) {
        return;
    }
    const bool repo = isLoanRepurchaseImpawn(newOrder->m_strExchangeID, newOrder->m_strInstrumentID);
    if (!oldOrder) {
        ++statics->m_nOrderCount;
        if (!repo) {
            statics->m_nEntrustVolume += newOrder->m_nVolumeTotal;
        }
    }
    if (!repo) {
        if (oldOrder) {
            statics->m_nTradedVolume -= oldOrder->m_nVolumeTraded;
        }
        statics->m_nTradedVolume += newOrder->m_nVolumeTraded;
    }
    const int status = newOrder->m_nEntrustStatus;
    if (isCancelled(status) && (!oldOrder || !isCancelled(oldOrder->m_nEntrustStatus))) {
        ++statics->m_nCancelCount;
    }
    if (status == ENTRUST_STATUS_JUNK && (!oldOrder || oldOrder->m_nEntrustStatus != ENTRUST_STATUS_JUNK)) {
        ++statics->m_nRejectCount;
    }
}

void COrderDetailHelper::transHedgeType(int hedgeFlags, std::vector<EHedge_Flag_Type>& output)
{
    if (hedgeFlags & 1) {
        output.push_back(static_cast<EHedge_Flag_Type>('1'));
    }
    if (hedgeFlags & 2) {
        output.push_back(static_cast<EHedge_Flag_Type>('2'));
    }
    if (hedgeFlags & 4) {
        output.push_back(static_cast<EHedge_Flag_Type>('3'));
    }
}

bool COrderDetailHelper::isOpen(const boost::shared_ptr<COrderDetail>& order)
{
    return order && order->m_nOffsetFlag == OFFSET_FLAG_OPEN;
}

bool COrderDetailHelper::isClose(const boost::shared_ptr<COrderDetail>& order)
{
    return order && inRange(order->m_nOffsetFlag, '1', '6');
}

bool COrderDetailHelper::isMayCauseWithDraw(const boost::shared_ptr<COrderDetail>& order)
{
    return order && completed(*order) && isCancelled(order->m_nEntrustStatus);
}

bool COrderDetailHelper::isSpecialTask(const boost::shared_ptr<COrderDetail>& order, bool& effective, bool narrow)
{
    if (!order || !order->m_orderTag) {
        return false;
    }
    const COrderDetail& o = *order;
    const int trader = o.m_orderTag->m_nTraderType;
    const int op = o.m_orderTag->m_nOperationType;
    const int status = o.m_nEntrustStatus;

    if (trader == 1 || trader == 8) {
        const bool subscription = isSubscriptionKind(o, {1062, 1117, 1173, 1606, 1607}) ||
                                  (op == 18 && o.m_strInstrumentName.find("申购") != std::string::npos);
        if (subscription) {
            effective = subscriptionEffective(status);
            return true;
        }
        if (trader == 8 && (op == 23 || op == 1012) && o.m_accountInfo &&
            DataHelper::isHundsunIpwanPos(platformOf(o))) {
            effective = status == ENTRUST_STATUS_SUCCEEDED;
            return true;
        }
        return commonTail(op, status, effective);
    }
    if (trader == 4096) {
        return commonTail(op, status, effective);
    }
    if (trader == 256) {
        if (!isSubscriptionKind(o, {1606, 1607})) {
            return false;
        }
        effective = subscriptionEffective(status);
        return true;
    }
    if (trader == 0x100000) {
        if (inRange(op, 1045, 1051) || inRange(op, 1065, 1077) || inRange(op, 1092, 1096)) {
            return ruleR(o, status, effective, narrow);
        }
        if (op == 1063 || op == 1064) {
            return o.m_strExchangeID == "SH" ? ruleS(o, op, status, effective, narrow)
                                             : ruleR(o, status, effective, narrow);
        }
        return ruleS(o, op, status, effective, narrow);
    }
    if (trader == 0x200000) {
        if (op == 1087 || op == 1098) {
            effective = status == 'V' || status == ENTRUST_STATUS_SUCCEEDED;
            return true;
        }
        return false;
    }
    if (trader == 2048) {
        if (op == 1156 || op == 1157) {
            effective = status == ENTRUST_STATUS_SUCCEEDED;
            return true;
        }
        return false;
    }
    return false;
}

bool COrderDetailHelper::isFixOrderRef(boost::shared_ptr<CAccountInfo> account, const std::string& market)
{
    return account && !account->m_strSubAccount.empty() &&
           (account->m_nBrokerType == 7 || account->m_nBrokerType == 11) && market != "SGT";
}

void COrderDetailHelper::fixOrderRef(std::string& orderRef, bool add)
{
    if (orderRef.empty()) {
        return;
    }
    const bool marked = orderRef.back() == '#';
    if (add && !marked) {
        orderRef.push_back('#');
    } else if (!add && marked) {
        orderRef.pop_back();
    }
}

}  // namespace qnservice
