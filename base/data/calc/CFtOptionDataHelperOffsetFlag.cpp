// Offset-flag proposals for futures and futures-option orders.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <boost/make_shared.hpp>

#include "account/CAccountData.h"
#include "calc/CFtOptionDataHelper.h"
#include "helper/LogOnceKeys.h"
#include "record/TradeEnums.h"
#include "records/RecordKey.h"
#include "records/Records.h"
#include "tradercenter/TraderCenter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Fee rates that differ by no more than this count as equal: a difference of 0.000005 is ignored,
// one of 0.00005 is not.
constexpr double kEpsilon = 1e-5;

// What a volume query is for, independent of buy or sell; operationOf turns it into the number the
// account store takes. The group close is asked for the markets of isCloseTodayFeeFirstMarket.
enum EPurpose { PURPOSE_OPEN, PURPOSE_CLOSE, PURPOSE_CLOSE_TODAY, PURPOSE_GROUP_CLOSE };

// Operation type of the orderable-volume query per purpose, for a buy and for a sell.
int operationOf(EPurpose purpose, int direction)
{
    // Any direction other than buy takes the sell numbers. A buy to close asks operation 4, a sell
    // to close asks 1.
    const bool buy = direction == DIRECTION_FLAG_BUY;
    switch (purpose) {
    case PURPOSE_OPEN:
        return buy ? 0 : 3;
    case PURPOSE_CLOSE:
        return buy ? 4 : 1;
    case PURPOSE_CLOSE_TODAY:
        return buy ? 5 : 2;
    case PURPOSE_GROUP_CLOSE:
    default:
        return buy ? 15 : 14;
    }
}

// Empty without a data center, without account info, or for an account that is not found. The
// account is looked up anew on each call, so callers test the result even after canPropose has
// succeeded.
boost::shared_ptr<CAccountData> storeOf(const COrderInfo& order)
{
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    return dataCenter && order.m_accountInfo ? dataCenter->getAccount(order.m_accountInfo->getKey())
                                             : boost::shared_ptr<CAccountData>();
}

std::string accountIdOf(const COrderInfo& order)
{
    return order.m_accountInfo ? order.m_accountInfo->m_strAccountID : std::string();
}

// Orderable volume truncated to an int. An answer outside the int range (DBL_MAX, infinities, NaN) is tested
// before the conversion, which would be undefined, and counts as no volume.
int canOrder(const COrderInfo& order, int operationType)
{
    const boost::shared_ptr<CAccountData> store = storeOf(order);
    // Without a store there is no volume to offer, which makes the rules move on to their next
    // choice.
    if (!store) {
        return 0;
    }
    const double answer = store->getCanOrderVolume(order.m_strExchangeID, order.m_strInstrumentID, operationType,
                                                   order.m_nHedgeFlag, order.m_dPrice, std::string(),
                                                   std::string(), 0, 0);
    // The bounds lie one beyond the int limits because the cast cuts off the fraction:
    // 2147483647.5 still fits, 2147483648 does not. The condition is written as a negated range so
    // that NaN, which fails both comparisons, also lands here.
    if (!(answer > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          answer < static_cast<double>(std::numeric_limits<int>::max()) + 1.0)) {
        // A manager answering "no limit" (INT64_MAX, DBL_MAX here) expects the order to fit; the proposal does
        // not take it so, and the "canorder 0" line alone reads as the manager's fault.
        // Never destroyed: a proposal may run from a static destructor at exit.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);
        const std::string account = order.m_accountInfo ? order.m_accountInfo->getKey() : std::string();
        // The key holds the account and the operation but not the instrument, so a second
        // instrument with the same answer does not count as a new case.
        QN_LOG_FMT(said->onceLevel(joinKeyParts({account, std::to_string(operationType)}),
                                   "CFtOptionDataHelper::getBetterOffSetFlag :", "operations"),
                   "CFtOptionDataHelper::getBetterOffSetFlag : account {0} answers operation {1} of [{2}.{3}] with "
                   "{4:g} (no limit, or beyond the int range): the proposal counts it as no volume, so it never "
                   "covers the order; answer the volume itself",
                   accountIdOf(order), operationType, order.m_strExchangeID, order.m_strInstrumentID, answer);
        return 0;
    }
    // Truncates toward zero, so 3.9 lots count as 3 and a fraction of a lot cannot help to cover
    // an order.
    return static_cast<int>(answer);
}

// Orderable volume with the log line the rules write after each query.
int canOrderLogged(const COrderInfo& order, EPurpose purpose)
{
    // Each call makes a fresh query and writes one line, so the log shows the order in which a
    // rule tried its choices.
    const int operation = operationOf(purpose, order.m_nDirection);
    const int volume = canOrder(order, operation);
    QN_LOG_FMT(QN_LOG_INFO, "position m_nDirection {0} oper {1} account {2} canorder {3}", order.m_nDirection,
               operation, accountIdOf(order), volume);
    return volume;
}

// The position being closed lies on the opposite side of the order: a sell closes the '0'
// position, a buy the '1' position.
int positionDirectionOf(const COrderInfo& order)
{
    return order.m_nDirection == DIRECTION_FLAG_SELL ? '0' : '1';
}

// Today's volume of the position the order would close; 0 without a statistics record.
int64_t todayVolumeToClose(const COrderInfo& order)
{
    const boost::shared_ptr<CAccountData> store = storeOf(order);
    if (!store) {
        return 0;
    }
    // The key takes the direction of the position, not of the order; with the order's own
    // direction the lookup would address the other side's record.
    const std::string key = CPositionStatics::genKey(order.m_accountInfo, order.m_strExchangeID,
                                                     order.m_strInstrumentID, positionDirectionOf(order),
                                                     order.m_nHedgeFlag, true, std::string(), '0',
                                                     order.m_nPositionKey);
    // The cast gives an empty pointer both for an absent record and for one of another type, and
    // either counts as no volume held today.
    const boost::shared_ptr<CPositionStatics> statics =
        boost::dynamic_pointer_cast<CPositionStatics>(store->getData(RECORD_POSITION_STATICS, key));
    return statics ? statics->m_nTodayVolume : 0;
}

// The order's own flag, answered when no orderable volume covers the whole order. It looks like a proposal while
// the exchange may refuse it (a close of more than is held): said once per account and instrument.
EOffset_Flag_Type ownFlag(const COrderInfo& order)
{
    // Never destroyed: a proposal may run from a static destructor at exit.
    static CLogOnceKeys* const said = new CLogOnceKeys(4096);
    const std::string account = order.m_accountInfo ? order.m_accountInfo->getKey() : std::string();
    const int flag = order.m_nOffsetFlag;
    // Flags are character codes, so 49 prints as 1. Values outside printable ASCII, such as -1,
    // are written as decimal numbers to keep the log line readable.
    const std::string flagText = flag >= 0x20 && flag < 0x7f ? std::string(1, static_cast<char>(flag))
                                                             : std::to_string(flag);
    QN_LOG_FMT(said->onceLevel(joinKeyParts({account, order.m_strExchangeID, order.m_strInstrumentID}),
                               "CFtOptionDataHelper::getBetterOffSetFlag :", "instruments"),
               "CFtOptionDataHelper::getBetterOffSetFlag : no orderable volume of account {0} covers the {1} lots of "
               "[{2}.{3}] (the \"canorder\" lines): the order's own offset flag '{4}' answered; split the order by "
               "the volumes the closes and the open cover",
               accountIdOf(order), order.m_nVolume, order.m_strExchangeID, order.m_strInstrumentID, flagText);
    return static_cast<EOffset_Flag_Type>(flag);
}

// Lies outside the real offset flags, so a caller must test for it before putting the answer into
// an order.
const EOffset_Flag_Type kNoProposal = static_cast<EOffset_Flag_Type>(-1);

// A proposal needs an order of an account the data center knows; for an unknown one there is nothing to ask.
bool canPropose(const boost::shared_ptr<COrderInfo>& order)
{
    // The order of the tests matters: storeOf takes a reference, so the pointer has to be checked
    // before it is dereferenced.
    return order && order->m_accountInfo && storeOf(*order);
}

// Picks the rule from two facts, which close is dearer and whether the market is one of the group
// close. Dearer close today on CFFEX leads to the HigherCloseToday rule, on a market outside the
// group to its SH form. The order must not be empty, since its exchange is read without a test.
EOffset_Flag_Type dispatch(boost::shared_ptr<COrderInfo>& order)
{
    const int relation = CFtOptionDataHelper::isInstrumentTodayCloseHigher(order);
    const bool group = CFtOptionDataHelper::isCloseTodayFeeFirstMarket(order->m_strExchangeID);
    if (relation > 0) {
        return group ? CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseToday(order)
                     : CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseTodaySH(order);
    }
    if (relation < 0) {
        return group ? CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseYesterday(order)
                     : CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseYesterdaySH(order);
    }
    // Equal or unknown fees give no reason to prefer one kind of close, so closing is simply tried
    // before opening.
    return CFtOptionDataHelper::getBetterOffSetFlagCloseFirst(order);
}

}  // namespace

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlag(boost::shared_ptr<COrderInfo>& order)
{
    // Checked once here, so that an unknown account yields no proposal instead of running through
    // the rules with every volume 0 and returning the order's own flag.
    if (!canPropose(order)) {
        return kNoProposal;
    }
    return dispatch(order);
}

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlag(const boost::shared_ptr<CAccountInfo>& account,
                                                           const std::string& market, const std::string& code,
                                                           const int& volume, const EOffset_Flag_Type& offsetFlag,
                                                           const EEntrustBS& direction)
{
    // A temporary order that serves only the queries. Fields not set here, among them the price
    // and the position key that the queries read, keep the values a new COrderInfo has.
    boost::shared_ptr<COrderInfo> order = boost::make_shared<COrderInfo>();
    order->m_accountInfo = account;
    order->m_strExchangeID = market;
    order->m_strInstrumentID = code;
    order->m_nVolume = volume;
    order->m_nOffsetFlag = offsetFlag;
    order->m_nDirection = direction;
    order->m_nHedgeFlag = '1';
    return getBetterOffSetFlag(order);
}

int CFtOptionDataHelper::isInstrumentTodayCloseHigher(boost::shared_ptr<COrderInfo>& order)
{
    const boost::shared_ptr<IFeeCenter> feeCenter = TraderCenter::instance()->getFeeCenter();
    if (!order || !feeCenter) {
        return 0;
    }
    const boost::shared_ptr<CInstrumentFee> fee =
        feeCenter->getInstrumentFee(order->m_accountInfo, order->m_strExchangeID, order->m_strInstrumentID);
    // The rate record is a separate pointer inside the fee and may be absent on its own; 0 then
    // sends dispatch to the close-first rule.
    if (!fee || !fee->m_commissionRate) {
        return 0;
    }
    const CCommissionRateDetail& rates = *fee->m_commissionRate;
    const double byMoney = rates.m_dCloseTodayRateByMoney - rates.m_dCloseRateByMoney;
    const double byVolume = rates.m_dCloseTodayRateByVolume - rates.m_dCloseRateByVolume;
    // Both differences must be negligible to count as equal, because a fee may be charged by
    // money, by volume or by both.
    if (std::fabs(byMoney) <= kEpsilon && std::fabs(byVolume) <= kEpsilon) {
        return 0;
    }
    // One dearer rate is enough: 0.0001 more by money with 2 less by volume still gives 1. So -1
    // means that neither rate is higher and at least one is lower.
    if (byMoney > kEpsilon || byVolume > kEpsilon) {
        return 1;
    }
    return -1;
}

bool CFtOptionDataHelper::isCloseTodayFeeFirstMarket(const std::string& market)
{
    return isZhongjinFuture(market) || isDalianFuture(market) || isZhengzhouFuture(market);
}

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlagOpenFirst(boost::shared_ptr<COrderInfo>& order)
{
    if (!order) {
        return kNoProposal;
    }
    const int volume = order->m_nVolume;
    // The whole order must fit into one choice; volumes are not added up. For 5 lots with 3 to
    // open and 5 to close, opening is passed over and a close is proposed.
    if (canOrderLogged(*order, PURPOSE_OPEN) >= volume) {
        return OFFSET_FLAG_OPEN;
    }
    // This branch returns in either case, so close today is not tried for these markets.
    if (isCloseTodayFeeFirstMarket(order->m_strExchangeID)) {
        return canOrderLogged(*order, PURPOSE_GROUP_CLOSE) >= volume ? OFFSET_FLAG_CLOSE : ownFlag(*order);
    }
    if (canOrderLogged(*order, PURPOSE_CLOSE) >= volume) {
        return OFFSET_FLAG_CLOSE;
    }
    // Reached only when neither opening nor the plain close covers the order.
    if (canOrderLogged(*order, PURPOSE_CLOSE_TODAY) >= volume) {
        return OFFSET_FLAG_CLOSE_TODAY;
    }
    return ownFlag(*order);
}

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlagCloseFirst(boost::shared_ptr<COrderInfo>& order)
{
    if (!order) {
        return kNoProposal;
    }
    const int volume = order->m_nVolume;
    // The two branches ask different operations: for a sell the group close is 14, while elsewhere
    // the plain close is 1 and close today 2.
    if (isCloseTodayFeeFirstMarket(order->m_strExchangeID)) {
        if (canOrderLogged(*order, PURPOSE_GROUP_CLOSE) >= volume) {
            return OFFSET_FLAG_CLOSE;
        }
    } else {
        if (canOrderLogged(*order, PURPOSE_CLOSE) >= volume) {
            return OFFSET_FLAG_CLOSE;
        }
        if (canOrderLogged(*order, PURPOSE_CLOSE_TODAY) >= volume) {
            return OFFSET_FLAG_CLOSE_TODAY;
        }
    }
    // Opening comes last here, so a new position is proposed only when no close covers the whole
    // order.
    return canOrderLogged(*order, PURPOSE_OPEN) >= volume ? OFFSET_FLAG_OPEN : ownFlag(*order);
}

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseTodaySH(boost::shared_ptr<COrderInfo>& order)
{
    if (!order) {
        return kNoProposal;
    }
    const int closable = canOrderLogged(*order, PURPOSE_CLOSE);
    // The test for a positive volume keeps an order of 0 lots from being taken as covered by an
    // empty position. With 5 closable, 5 lots give close yesterday and 6 go on to the open-first
    // rule.
    if (closable > 0 && order->m_nVolume <= closable) {
        return OFFSET_FLAG_CLOSE_YESTERDAY;
    }
    // That rule asks the plain close again if opening does not cover the order, so the same query
    // can appear twice in the log.
    return getBetterOffSetFlagOpenFirst(order);
}

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseYesterdaySH(
    boost::shared_ptr<COrderInfo>& order)
{
    if (!order) {
        return kNoProposal;
    }
    const int closable = canOrderLogged(*order, PURPOSE_CLOSE_TODAY);
    // Today's lots are the cheaper ones in this case, so they are tried before the plain close
    // that the fallback begins with.
    if (closable > 0 && order->m_nVolume <= closable) {
        return OFFSET_FLAG_CLOSE_TODAY;
    }
    return getBetterOffSetFlagCloseFirst(order);
}

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseToday(boost::shared_ptr<COrderInfo>& order)
{
    if (!order) {
        return kNoProposal;
    }
    // Held volume and closable volume come from different sources, the position statistics and the
    // orderable-volume query, and the rule needs both.
    const int64_t today = todayVolumeToClose(*order);
    const int operation = operationOf(PURPOSE_CLOSE, order->m_nDirection);
    // Calls canOrder directly because the line below logs the answer together with today's volume;
    // it appears there as "yester".
    const int closable = canOrder(*order, operation);
    QN_LOG_FMT(QN_LOG_INFO, "position m_nDirection {0} m_nOffsetFlag {1} oper{2} account {3} today {4} yester {5}",
               positionDirectionOf(*order), order->m_nOffsetFlag, operation, accountIdOf(*order), today, closable);
    // Any volume held today rules out the close, even if older lots would suffice: with 2 held
    // today, 5 closable and an order of 3, the open-first rule decides, as closing today is the
    // dearer way.
    if (today <= 0 && closable >= 1 && order->m_nVolume <= closable) {
        return OFFSET_FLAG_CLOSE;
    }
    return getBetterOffSetFlagOpenFirst(order);
}

EOffset_Flag_Type CFtOptionDataHelper::getBetterOffSetFlagWithHigherCloseYesterday(
    boost::shared_ptr<COrderInfo>& order)
{
    if (!order) {
        return kNoProposal;
    }
    const int64_t today = todayVolumeToClose(*order);
    QN_LOG_FMT(QN_LOG_INFO, "position m_nDirection {0} m_nOffsetFlag {1} account {2} today {3}",
               positionDirectionOf(*order), order->m_nOffsetFlag, accountIdOf(*order), today);
    // Compares with the volume held, not with the orderable volume. With 3 held today, an order of
    // 3 gives close without a further query, and an order of 4 goes to the close-first rule.
    // Without a statistics record today is 0, so every order of at least one lot goes there.
    if (order->m_nVolume > today) {
        return getBetterOffSetFlagCloseFirst(order);
    }
    return OFFSET_FLAG_CLOSE;
}

}  // namespace qnservice
