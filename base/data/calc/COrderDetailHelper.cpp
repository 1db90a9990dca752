/*
 * Decides whether an order can still trade and builds the text key of an order. The tests on a
 * bare entrust status share one set of four final statuses, and their text forms pass in the first
 * character. For an order record, completed first deals with a missing account, logging when the
 * statuses look final, and otherwise leaves the answer to orderCompletedQuietly, which picks its
 * rule by broker type. Both key forms use one writer for the part behind the account. The only
 * state kept between calls is the set of log lines already given.
 */
#include "calc/COrderDetailHelper.h"

#include <sstream>
#include <string>

#include <fmt/format.h>

#include "calc/OrderCompletion.h"
#include "helper/LogOnceKeys.h"
#include "record/NumberHelper.h"
#include "records/CreditRecords.h"
#include "records/OrderRecords.h"
#include "records/RecordKey.h"
#include "tessor/KeySplitter.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// A status added here changes the cash-market rule and the tests on a bare status, but not the
// rule for other accounts: orderCompletedQuietly lists its entrust statuses itself.
bool isFinalEntrustStatus(int status)
{
    return status == ENTRUST_STATUS_PART_CANCEL || status == ENTRUST_STATUS_CANCELED
        || status == ENTRUST_STATUS_SUCCEEDED || status == ENTRUST_STATUS_JUNK;
}

bool isFinalEntrustStatusText(const std::string& status)
{
    // The emptiness test comes first so that a missing character is never taken for a status.
    return !status.empty() && isFinalEntrustStatus(static_cast<signed char>(status[0]));
}

// Cash-market accounts: the counter's entrust status is the whole truth of an order.
bool isEntrustStatusOnlyBroker(int brokerType)
{
    switch (brokerType) {
    case BROKER_TYPE_STOCK:
    case BROKER_TYPE_CREDIT:
    case BROKER_TYPE_NEEQ:
    case BROKER_TYPE_HGT:
    case BROKER_TYPE_SGT:
        return true;
    default:
        return false;
    }
}

// Submit statuses from '4' on mean the counter refused or closed the order.
const int kFinalSubmitStatus = '4';

// A splitter also precedes the first number, so a key with an empty account part starts with the
// splitter and keeps its number of parts.
void writeKeyNumbers(std::ostream& os, int first, int second, const std::string& orderRef)
{
    os << KEY_SPLITTER << first << KEY_SPLITTER << second << KEY_SPLITTER << orderRef;
}

}  // namespace

std::string COrderDetailHelper::key(const boost::shared_ptr<CAccountInfo>& account, int first, int second,
                                    const std::string& orderRef)
{
    std::ostringstream os;
    if (account) {
        account->toStream(os);
    }
    writeKeyNumbers(os, first, second, orderRef);
    return os.str();
}

std::string COrderDetailHelper::key(const std::string& accountKey, int first, int second,
                                    const std::string& orderRef)
{
    std::ostringstream os;
    os << accountKey;
    writeKeyNumbers(os, first, second, orderRef);
    return os.str();
}

// Gives the same answer as completed but writes no log line, also for an order without an account.
bool orderCompletedQuietly(const COrderDetail& order)
{
    if (!order.m_accountInfo) {
        return false;
    }
    // Returns at once for these accounts, so neither the submit status nor a fully traded volume
    // below can end such an order.
    if (isEntrustStatusOnlyBroker(order.m_accountInfo->m_nBrokerType)) {
        return isFinalEntrustStatus(order.m_nEntrustStatus);
    }
    if (order.m_nOrderStatus >= kFinalSubmitStatus) {
        return true;
    }
    const int status = order.m_nEntrustStatus;
    if (status == ENTRUST_STATUS_PART_CANCEL || status == ENTRUST_STATUS_CANCELED
        || status == ENTRUST_STATUS_SUCCEEDED) {
        return true;
    }
    // Ends an order whose entrust status lags behind its trades: with 5 of 5 lots traded it is
    // complete whatever that status says. Equal zeros pass as well.
    if (order.m_nVolumeTraded == order.m_nVolumeTotal) {
        return true;
    }
    return status == ENTRUST_STATUS_JUNK;
}

bool COrderDetailHelper::completed(const COrderDetail& order)
{
    if (!order.m_accountInfo
        && (isFinalEntrustStatus(order.m_nEntrustStatus) || order.m_nOrderStatus >= kFinalSubmitStatus)) {
        // Without its account a cancelled or filled order counts as live: it freezes and is charged as one.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);   // never destroyed: used from exit paths too
        // Statuses are character codes held as numbers: 54 is shown as '6', while 0 or another
        // unprintable value is shown as its number.
        const auto shown = [](int status) {
            return status > ' ' && status < 127 ? fmt::format("'{}'", static_cast<char>(status))
                                                : std::to_string(status);
        };
        QN_LOG_FMT(said->onceLevel(joinKeyParts({order.m_strExchangeID, order.m_strInstrumentID}),
                                   "COrderDetailHelper::completed :", "instruments"),
                   "COrderDetailHelper::completed : an order of {}.{} carries no account (m_accountInfo): false "
                   "answered, though its statuses say final (entrust status {}, order status {}); without its "
                   "account an order counts as live (set m_accountInfo)",
                   order.m_strExchangeID, order.m_strInstrumentID, shown(order.m_nEntrustStatus),
                   shown(order.m_nOrderStatus));
        return false;
    }
    return orderCompletedQuietly(order);
}

bool COrderDetailHelper::completed(const COrderInfo& order)
{
    return order.m_dCompletedAmount > kDoubleTolerance;
}

// This and the connect and repurchase tests below apply the same shared rule, so a status meant
// for one market alone cannot be added in isFinalEntrustStatus.
bool COrderDetailHelper::isStkComplete(EEntrustStatus status)
{
    return isFinalEntrustStatus(status);
}

bool COrderDetailHelper::isStkComplete(const std::string& status)
{
    return isFinalEntrustStatusText(status);
}

bool COrderDetailHelper::isHGTComplete(EEntrustStatus status)
{
    return isFinalEntrustStatus(status);
}

bool COrderDetailHelper::isHGTComplete(const std::string& status)
{
    return isFinalEntrustStatusText(status);
}

bool COrderDetailHelper::isSgtComplete(EEntrustStatus status)
{
    return isFinalEntrustStatus(status);
}

bool COrderDetailHelper::isSgtComplete(const std::string& status)
{
    return isFinalEntrustStatusText(status);
}

bool COrderDetailHelper::isAgreementRepurchaseComplete(EEntrustStatus status)
{
    return isFinalEntrustStatus(status);
}

bool COrderDetailHelper::isAgreementRepurchaseComplete(const std::string& status)
{
    return isFinalEntrustStatusText(status);
}

}  // namespace qnservice
