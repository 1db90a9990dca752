// Treasury reverse repos: holding days, expiry and interest of a repo code, the persisted repurchase entries of
// repo positions with their maturity, and the pledge debts of opening repo deals.
#include "helper/DataHelper.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/CAccountData.h"
#include "account/CostData.h"
#include "calc/DataListAs.h"
#include "helper/LogOnceKeys.h"
#include "helper/PersistCollections.h"
#include "persist/PersistService.h"
#include "record/BsonGlue.h"
#include "records/AccountInfo.h"
#include "records/AccountRecords.h"
#include "records/PositionRecords.h"
#include "records/DealRecords.h"
#include "records/MarketRecords.h"
#include "records/StkSubjectsRecords.h"
#include "records/SubAccountRecords.h"
#include "config/ConfigCollector.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The unit for adding holding days to a trade date and for the reminder window, so all date
// arithmetic here counts calendar days.
const long long kSecondsPerDay = 86400;
const long long kRemindWithinSeconds = 7 * kSecondsPerDay;
// Holdings the undated-expiry line names at INFO; later ones at DEBUG.
const std::size_t kUndatedRepoHoldingsSaid = 4096;

// Holding days of each repo code; the market is not looked at.
struct RepoCode {
    int days;
    const char* shanghai;
    const char* shenzhen;
};
// Days and codes are paired by row, Shanghai code first. Each days value is positive, which leaves
// a negative result free to mean that a code is not in the table.
const RepoCode kRepoCodes[] = {
    {1, "204001", "131810"},   {2, "204002", "131811"},   {3, "204003", "131800"},
    {4, "204004", "131809"},   {7, "204007", "131801"},   {14, "204014", "131802"},
    {28, "204028", "131803"},  {91, "204091", "131805"},  {182, "204182", "131806"},
};

// A linear search that compares the whole code: 204007 and 131801 both give 7, while a code in
// neither column gives -1. getRepurchaseExpireDate and getRepurchasePrice test that negative value
// before they calculate.
int repoDays(const std::string& code)
{
    for (const RepoCode& row : kRepoCodes) {
        if (code == row.shanghai || code == row.shenzhen) {
            return row.days;
        }
    }
    return -1;
}

// A whole decimal number (an optional sign, then digits only) within the int range.
int strictDecimal(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Empty text and a lone sign both arrive here with no digit left, so neither is read as 0.
    if (i == text.size()) {
        throw std::invalid_argument("not a decimal number: \"" + text + "\"");
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            throw std::invalid_argument("not a decimal number: \"" + text + "\"");
        }
        value = value * 10 + (text[i] - '0');
        // The range is checked after each digit, so value stays far below the long long limit
        // however long the text is. 2147483648 itself must pass here because with a minus sign it
        // is the smallest int.
        if (value > 2147483648LL) {
            throw std::out_of_range("decimal number out of range: \"" + text + "\"");
        }
    }
    value = negative ? -value : value;
    // The sign is known by now: 2147483648 is refused, while -2147483648 goes through and fits the
    // int.
    if (value > 2147483647LL) {
        throw std::out_of_range("decimal number out of range: \"" + text + "\"");
    }
    return static_cast<int>(value);
}

// The number a date text begins with, as atoi reads it, without atoi's undefined overflow.
int leadingNumber(const std::string& text)
{
    // strtol stops at the first character that is not a digit and gives 0 when there is no number,
    // so "20240105 09:30" yields 20240105 and empty text yields 0. The result is then clamped to
    // plus or minus 2147483647 before the narrowing cast. Unlike strictDecimal, nothing is raised.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 2147483647L ? 2147483647 : (value < -2147483647L ? -2147483647 : static_cast<int>(value));
}

// Outcome of reading a field of an entry.
enum EEntryRead { ENTRY_READ_OK, ENTRY_READ_ABSENT, ENTRY_READ_FAILED };

// The text of a field (absent: out unchanged). An element of another type is absent when `otherTypeFails` is
// false, else a failed read. A failed read is logged at ERROR with `what` and the document.
EEntryRead readEntryText(const bson::BSONObj& document, const char* field, std::string& out, const char* what,
                         bool otherTypeFails)
{
    try {
        const bson::BSONElement element = document.getField(field);
        // A missing field comes back from getField as an eoo element. With otherTypeFails set, an
        // element of another type passes this test on purpose, so that String() raises and the
        // catch block logs the document.
        if (element.eoo() || (element.type() != bson::kString && !otherTypeFails)) {
            return ENTRY_READ_ABSENT;
        }
        out = element.String();  // raises for an element of another type
        return ENTRY_READ_OK;
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, what, document.toString());
    }
    // Reached through the catch block; out still has the value the caller gave it, because
    // String() raised before the assignment.
    return ENTRY_READ_FAILED;
}

// Deletes a persisted entry and its member of the owner's key set. A failure, and with `refusalIsError` a removal
// the service refuses, is logged once at ERROR with `what`. True when the service reports the entry's document
// removed.
bool removeEntry(const std::string& setKey, const std::string& entryKey, const char* what, bool refusalIsError)
{
    bool removed = false;
    bool failed = false;
    try {
        const boost::shared_ptr<persist::CPersistService> persist = persist::CPersistService::instance();
        // The set member is dropped even when removeData returns false, so a key whose document
        // could not be removed does not stay listed because of that answer. If removeData raises,
        // the set is not touched.
        removed = persist->removeData(kLoanRepurchaseImpawnCollection, entryKey);
        persist->removeSetStrData(setKey, entryKey, kLoanRepurchaseImpawnCollection);
    } catch (...) {
        failed = true;
    }
    // An exception is logged whatever the flag says; a plain refusal is logged only for callers
    // that ask for it, as settleRepurchaseEntry does.
    if (failed || (!removed && refusalIsError)) {
        QN_LOG_BF(QN_LOG_ERROR, what);
    }
    return removed && !failed;
}

// saveRepurchase and repurchaseDataChange must build the same key, or saved entries are never
// found again. An entry key is this text, a dash and the position key.
std::string repurchaseSetKey(const std::string& accountKey)
{
    return "repurchase-" + accountKey;
}

// Empties the account's repo positions that the trade date has reached, in the store's own records.
void expireRepurchasePositions(const boost::shared_ptr<CAccountData>& store, const std::string& tradeDate)
{
    // Held until the function returns, because the records in the list are changed in place and
    // looked up again in the store below.
    CAccountData::Lock lock(store);
    std::vector<boost::shared_ptr<CPositionDetail> > positions;
    getDataListAs(store, RECORD_POSITION_DETAIL, positions);
    for (const boost::shared_ptr<CPositionDetail>& position : positions) {
        if (!position || !isLoanRepurchaseImpawn(position->m_strExchangeID, position->m_strInstrumentID)) {
            continue;
        }
        // Dates are compared as text, which orders them correctly while both are eight digits,
        // year first. With expiry 20240108 the position is left alone on 20240105 and emptied on
        // 20240108 itself.
        if (!position->m_strExpireDate.empty() && tradeDate < position->m_strExpireDate) {
            continue;
        }
        if (position->m_strExpireDate.empty()) {
            // The host sets the expiry when it books the holding; without it the holding counts as reached.
            static CLogOnceKeys* const said = new CLogOnceKeys(kUndatedRepoHoldingsSaid);
            // The key identifies the holding to the once-only logger, so repeated calls do not
            // repeat the line at the same level for one holding.
            const std::string holding = position->getKey();
            QN_LOG_FMT(said->onceLevel(holding, "DataHelper::repurchaseDataChange :", "undated repo holdings"),
                       "DataHelper::repurchaseDataChange : {0} has no expire date (m_strExpireDate): emptied at "
                       "trade date {1} as reached",
                       holding, tradeDate);
        }
        // The volume is copied before it is cleared, because the open price on the next line still
        // needs it.
        const double volume = static_cast<double>(position->m_nVolume);
        // The open price becomes the average cost per unit, for example 5000 / 50 = 100. It has to
        // be worked out before m_nVolume and m_dOpenCost are zeroed below. A volume of about zero
        // takes 100.0 instead, which avoids the division.
        position->m_dOpenPrice = std::fabs(volume) <= 1e-5 ? 100.0 : position->m_dOpenCost / volume;
        position->m_nVolume = 0;
        position->m_nCanUseVolume = 0;
        position->m_nOnRoadVolume = 0;
        position->m_nYesterdayVolume = 0;
        position->m_dOpenCost = 0.0;
        position->m_dPositionProfit = 0.0;
        position->m_dProfitRate = 0.0;

        // The second lookup serves the log alone: it reports what the store holds under this key
        // after the reduction, or that the key is not there. No field is changed from here on.
        const std::string key = position->getKey();
        boost::shared_ptr<CPositionDetail> stored;
        getDataAs(store, RECORD_POSITION_DETAIL, key, stored);
        if (stored) {
            QN_LOG_BF(QN_LOG_INFO, "DataHelper::repurchaseDataChange : %1% %2% %3% %4% %5%", key, stored->m_nVolume,
                      stored->m_dMarketValue, stored->m_dInstrumentValue, stored->m_dOpenCost);
            QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::repurchaseDataChange : %1% after expire reduce %2% %3% %4% %5%",
                      key, stored->m_nVolume, stored->m_dMarketValue, stored->m_dInstrumentValue, stored->m_dOpenCost);
        } else {
            QN_LOG_BF(QN_LOG_INFO, "DataHelper::repurchaseDataChange : %1% Cannot found in datacenter!", key);
            QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::repurchaseDataChange : %1% Cannot found in datacenter!", key);
        }
    }
}

// Settles one persisted repurchase entry of the account if the trade date has reached it: the entry is removed
// and, once the service reports it removed, its interest is credited to the account detail.
void settleRepurchaseEntry(const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<CAccountInfo>& info,
                           const std::string& tradeDate, const std::string& setKey, const std::string& storedKey,
                           const bson::BSONObj& document)
{
    // An empty BSON document takes five bytes, four for its length and one terminator, so this
    // skips entries without any field.
    if (document.objsize() <= 5) {
        return;
    }
    QN_LOG_BF(QN_LOG_DEBUG, "persist_ipawn_test : repurchaseDataChange bson: %1%", document.toString());
    std::string date;
    std::string code;
    std::string market;
    // The three reads pass true, so a field of the wrong type is logged. Their results are not
    // looked at: a missing or unreadable field leaves its text empty and the entry goes on.
    readEntryText(document, "date", date, "persist_ipawn_test : repurchaseDataChange error 2 bson parse date error %1%",
                  true);
    readEntryText(document, "code", code, "persist_ipawn_test : repurchaseDataChange error 2 bson parse code error %1%",
                  true);
    readEntryText(document, "market", market,
                  "persist_ipawn_test : repurchaseDataChange error 2 bson parse market error %1%", true);
    // The same text comparison as for positions, so the expiry day itself counts as reached. An
    // empty date is never greater than the trade date; saveRepurchase stores one for a code
    // outside the repo table, and such an entry is settled at the next call.
    if (tradeDate < date) {
        return;
    }
    // Stays 0 when the price is absent or has another type. The entry is then still removed, with
    // nothing to credit.
    double interest = 0.0;
    try {
        const bson::BSONElement price = document.getField("price");
        if (!price.eoo()) {
            interest = price.Double();  // raises for an element of another type
        }
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : repurchaseDataChange error 2 bson parse price error %1%",
                  document.toString());
    }
    // The key is read before anything is credited: an entry that cannot be removed must not be credited again
    // at every later call.
    std::string key;
    readEntryText(document, "key", key, "persist_ipawn_test : repurchaseDataChange error 2 bson parse key error %1%",
                  true);
    // Rebuilt the way saveRepurchase builds it and compared with the key the entry was read under.
    // The removal below uses the rebuilt key, so a mismatch could delete some other entry while
    // this one stays.
    const std::string entryKey = setKey + "-" + key;
    if (key.empty() || entryKey != storedKey) {
        QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : repurchaseDataChange entry %1% kept: its key names no entry",
                  storedKey);
        return;
    }
    const std::string accountKey = info->getKey();
    QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::repurchaseDataChange : %1% %2% %3% position not empty", accountKey,
              code, date);
    QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::repurchaseDataChange : %1% remove repurchase %2%", date, entryKey);
    // The removal comes before the credit, and its result decides whether the credit happens. If
    // the service refuses or raises, the balance is left alone, so an entry that is still stored
    // is not paid out once per call.
    if (!removeEntry(setKey, entryKey, "persist_ipawn_test : repurchaseDataChange error 2 delete from persist error",
                     true)) {
        return;
    }
    // For such an account the entry is already gone at this point, but no interest is added to its
    // detail.
    if (DataHelper::isSuperAccount(info)) {
        return;
    }
    // Taken only now, so this function does not hold the account lock during its calls to the
    // persistence service.
    CAccountData::Lock lock(store);
    const boost::shared_ptr<CAccountDetail> detail = store->getAccountDetail();
    if (detail) {
        // The interest is added to what is there. Running this twice for one entry would pay it
        // twice, which is why the removal above has to succeed first.
        detail->m_dPreBalance += interest;
    }
}

}  // namespace

// A null instrument and an unknown code give the same -1, so a caller cannot tell them apart.
int DataHelper::getRepurchaseExpireDays(boost::shared_ptr<CInstrumentDetail> instrument)
{
    return instrument ? repoDays(instrument->InstrumentID) : -1;
}

// Gives the expiry as eight-digit text, or empty text for a null deal or a code outside the repo
// table. A repo deal whose trading day is not a plain number raises from strictDecimal, so callers
// should call this before they write anything.
std::string DataHelper::getRepurchaseExpireDate(boost::shared_ptr<CDealDetail> deal, int extraDays)
{
    if (!deal) {
        return std::string();
    }
    const int days = repoDays(deal->m_strInstrumentID);
    if (days < 0) {
        return std::string();
    }
    // Parsed after the code lookup, so a deal in another instrument gets empty text even when its
    // trading day is malformed.
    const int tradeDate = strictDecimal(deal->m_strTradingDay);
    // Code 204007 traded on 20240130 with no extra days gives 7 x 86400 seconds, hence 20240206.
    // The holding time is added in seconds so that month and year ends come out right, and
    // weekends are not skipped. The cast makes the sum long long before extraDays is added.
    const long long seconds =
        utils::d8_datetimeToSecond(tradeDate, 0) + (static_cast<long long>(days) + extraDays) * kSecondsPerDay;
    int date = 0;
    int time = 0;
    utils::d8_secondToDateTime(seconds, date, time);
    return std::to_string(date);
}

// Returns the interest of the deal over the holding days, not a price: m_dPrice is the yearly rate
// in percent. The result is cut to whole cents. A null deal or a code outside the table earns 0.
double DataHelper::getRepurchasePrice(boost::shared_ptr<CDealDetail> deal)
{
    if (!deal) {
        return 0.0;
    }
    const int days = repoDays(deal->m_strInstrumentID);
    if (days >= 0 && deal->m_nVolume != 0 && deal->m_dTradeAmount == 0.0) {
        // The interest is charged on the lent amount, never on the volume: a deal the host filled without it earns
        // 0, which reads like a rate of 0. Said once per instrument; never destroyed, as the other once-lines.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);
        QN_LOG_FMT(said->onceLevel(joinKeyParts({deal->m_strExchangeID, deal->m_strInstrumentID}),
                                   "DataHelper::getRepurchasePrice :", "instruments"),
                   "DataHelper::getRepurchasePrice : deal {0} of [{1}.{2}] has volume {3} and m_dTradeAmount 0: the "
                   "interest is m_dTradeAmount x rate x {4} days / 36500, so it is 0 (fill m_dTradeAmount, the lent "
                   "amount in yuan)",
                   deal->m_strDealID, deal->m_strExchangeID, deal->m_strInstrumentID, deal->m_nVolume, days);
    }
    // The divisor is 100 for the percent times 365 days. Lending 100000 at 2.5 for 7 days gives
    // 1750000 / 36500, about 47.945.
    const double interest = days < 0 ? 0.0 : deal->m_dTradeAmount * deal->m_dPrice * days / 36500.0;
    // The small addend lifts a product that rounding left just under a whole cent, so the cut
    // below does not lose that cent. It is too small to round 4794.52 up.
    const double cents = interest * 100 + 1e-5;
    // An unset amount or rate must not turn into an overflowing conversion.
    if (!std::isfinite(cents) || std::fabs(cents) >= 9.2e18) {
        // Infinity, NaN and anything near the long long limit of about 9.22e18 end here as 0.
        return 0.0;
    }
    // The cast drops the fraction: 4794.52 becomes 4794, which the next line splits into 47 and 94
    // / 100, giving 47.94.
    const long long whole = static_cast<long long>(cents);
    return static_cast<double>(whole / 100) + static_cast<double>(whole % 100) / 100.0;
}

// The third argument is ignored; the answer depends on market and code alone.
bool DataHelper::isIpwanPos(const std::string& market, const std::string& code, int)
{
    return isLoanRepurchaseImpawn(market, code) || isStandardBond(market, code);
}

// In effect true only for a platform that passes isHundsunIpwanPos and none of the other tests. A
// platform matching isSPXIpwanPos gets past the first condition but is turned away by the second.
bool DataHelper::isNeedCheckRepurchasePos(int platformId)
{
    if (!isHundsunIpwanPos(platformId) && !isSPXIpwanPos(platformId)) {
        return false;
    }
    if (isSPXIpwanPos(platformId)) {
        return false;
    }
    if (isKdmidPts(platformId) || isKcxpPts(platformId) || isGuosenIpwanPos(platformId)) {
        return false;
    }
    return true;
}

bool DataHelper::isNeedCalcAssetGuosen(int platformId)
{
    return platformId == 10008 || platformId == 11008;
}

bool DataHelper::isMonetaryFundUseSloBalanceFirst(boost::shared_ptr<CAccountData> store, const std::string& market,
                                                  const std::string& code)
{
    const boost::shared_ptr<CAccountInfo> account = store ? store->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
    if (!account) {
        return false;
    }
    // A yes from the configuration settles it. A no is not final: the account's own subject record
    // is consulted next.
    if (ConfigCollector::instance()->isMonetaryFundUseSloBalanceFirst(account->m_nPlatformId, market, code)) {
        return true;
    }
    // The key must be built from the same parts, in the same order and with the same trailing 0,
    // as the one the record is stored under, or the lookup misses.
    const uint64_t key = CStkSubjects::genHashKey(account->m_nPlatformId, account->m_strBrokerID, market, code,
                                                  account->m_strAccountID, 0);
    // The map is used by reference, not copied, so the lock must cover the search and the use of
    // the iterator.
    CAccountData::Lock lock(store);
    const HashDataMap& subjects = store->getMapDataRef(RECORD_STK_SUBJECTS);
    const auto found = subjects.find(key);
    if (found == subjects.end()) {
        return false;
    }
    const boost::shared_ptr<CStkSubjects> subject = boost::dynamic_pointer_cast<CStkSubjects>(found->second);
    // The flag is compared with the character '1', not the number 1. A record of another type
    // makes the cast null and the answer false.
    return subject && subject->m_nSloBalanceFirst == '1';
}

// Queues a debt entry for the deal and, when it expires soon, puts a reminder into the account.
// False means the deal or its account info is missing; true does not confirm the writes, whose
// outcome is not looked at.
bool DataHelper::savePledgeDebtbyDeal(boost::shared_ptr<CDealDetail> deal)
{
    if (!deal || !deal->m_accountInfo) {
        return false;
    }
    const std::string expireDate = getRepurchaseExpireDate(deal, 0);
    const std::string dealKey = deal->getKey();
    // removePledgeDebtbyDateChange reads "date" and "key" back, so these names and their string
    // type must stay in step with it.
    bson::BSONObjBuilder builder;
    builder.append("volume", deal->m_nVolume);
    builder.append("date", expireDate);
    builder.append("code", deal->m_strInstrumentID);
    builder.append("key", dealKey);
    builder.append("market", deal->m_strExchangeID);
    builder.append("today", deal->m_strTradingDay);
    const bson::BSONObj document = builder.obj();

    const std::string accountKey = deal->m_accountInfo->getKey();
    // Must match the set key in removePledgeDebtbyDateChange. The deal key is appended directly,
    // without the dash that repurchase entries use.
    const std::string setKey = buildSplitKey(accountKey, std::string(), "pledgedebt-");
    const std::string entryKey = setKey + dealKey;
    const boost::shared_ptr<persist::CPersistService> persist = persist::CPersistService::instance();
    persist->asyncWriteData(kLoanRepurchaseImpawnCollection, entryKey, document, false);
    persist->asyncWriteSetStrData(setKey, entryKey, kLoanRepurchaseImpawnCollection);
    QN_LOG_BF(QN_LOG_DEBUG, "savePledgedebtbydeal %1% persistKey : %2% ", accountKey, entryKey);
    QN_LOG_BF(QN_LOG_DEBUG, "DataHelper::savePledgedebtbydeal : %1%", document.toString());

    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    // The entry has been handed over by now, so a missing data centre costs the reminder and not
    // the result.
    if (!dataCenter) {
        return true;
    }
    const long long tradeDaySeconds = utils::timeToSeconds(leadingNumber(dataCenter->getStockTradeDay()), 0);
    // Empty text would read as 0 here, hence the separate emptiness test below. With trade day
    // 20240105, an expiry of 20240112 is exactly 604800 seconds away and still gets a reminder;
    // 20240113 does not, nor does a date already past.
    const long long expireSeconds = utils::timeToSeconds(leadingNumber(expireDate), 0);
    // A code outside the repo table has no expiry to remind of.
    if (!expireDate.empty() && expireSeconds >= tradeDaySeconds && expireSeconds - tradeDaySeconds <= kRemindWithinSeconds) {
        const boost::shared_ptr<CAccountData> store = dataCenter->getAccount(accountKey);
        if (store) {
            boost::shared_ptr<CPledgeExpireRemind> remind(new CPledgeExpireRemind());
            remind->m_strInstrumentID = deal->m_strInstrumentID;
            remind->m_strExchangeID = deal->m_strExchangeID;
            remind->m_nVolume = deal->m_nVolume;
            remind->m_strExpireDate = expireDate;
            remind->m_strDealKey = dealKey;
            store->setData(remind);
        }
    }
    return true;
}

// Drops the pledge debts whose date the trade date has reached. It returns true on every path,
// including a missing account and a failed read, so problems show up in the log alone.
bool DataHelper::removePledgeDebtbyDateChange(boost::shared_ptr<CAccountData> account, const std::string& tradeDate)
{
    const boost::shared_ptr<CAccountInfo> info = account ? account->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
    if (!info) {
        return true;
    }
    const std::string accountKey = info->getKey();
    QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::removePledgedebtbyDateChange %1%: %2%", accountKey, tradeDate);

    const std::string setKey = buildSplitKey(accountKey, std::string(), "pledgedebt-");
    std::map<std::string, bson::BSONObj> entries;
    try {
        entries = persist::CPersistService::instance()->readAllData(kLoanRepurchaseImpawnCollection, setKey + ".*",
                                                                    setKey);
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : removePledgedebtbyDateChange %1% error 2", accountKey);
        return true;
    }
    for (const std::pair<const std::string, bson::BSONObj>& entry : entries) {
        // Guards each entry separately, so one that raises is logged and the loop carries on with
        // the next.
        try {
            const bson::BSONObj& document = entry.second;
            if (document.objsize() <= 5) {
                continue;
            }
            QN_LOG_BF(QN_LOG_DEBUG, "persist_ipawn_test : removePledgedebtbyDateChange bson: %1%", document.toString());
            std::string date;
            // With false, a date that is missing or not a string is treated as absent without a
            // log line. The empty text then counts as reached, and the entry goes on to removal.
            readEntryText(document, "date", date,
                          "persist_ipawn_test : removePledgedebtbyDateChange error 2 bson parse date error %1%", false);
            if (tradeDate < date) {
                continue;
            }
            // Without its own key the entry key would be the set key itself, and removing that drops every
            // pledge debt of the account: such an entry stays.
            std::string key;
            const EEntryRead keyRead = readEntryText(
                document, "key", key, "persist_ipawn_test : removePledgedebtbyDateChange error 2 bson parse key error %1%",
                false);
            if (key.empty()) {
                // A failed read has already been logged by readEntryText; this covers a key that
                // is absent or stored empty.
                if (keyRead != ENTRY_READ_FAILED) {
                    QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : removePledgedebtbyDateChange entry without key kept %1%",
                              entry.first);
                }
                continue;
            }
            const std::string entryKey = setKey + key;
            QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::removePledgedebtbyDateChange : %1% remove repurchase %2%",
                      date, entryKey);
            // No balance depends on this removal, so the result is ignored and a refusal is not
            // logged as an error; an exception still is.
            removeEntry(setKey, entryKey, "persist_ipawn_test : removePledgedebtbyDateChange error 2 delete from persist error",
                        false);
        } catch (...) {
            QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : removePledgedebtbyDateChange error 2 bson parse error");
        }
    }
    return true;
}

// Keeps one entry per position: a later deal replaces the volume and date and carries the
// accumulated interest forward. The entry is consumed by settleRepurchaseEntry once its date is
// reached.
bool DataHelper::saveRepurchase(boost::shared_ptr<CPositionDetail> position, boost::shared_ptr<CDealDetail> deal)
{
    if (!position || !deal || !deal->m_accountInfo) {
        return false;
    }
    double interest = getRepurchasePrice(deal);
    // Raises for a trade date that is no number, before anything is written.
    const std::string expireDate = getRepurchaseExpireDate(deal, 0);
    const std::string positionKey = position->getKey();

    bson::BSONObjBuilder builder;
    // The position's own elements go in first. getField returns the first element of a name, so an
    // element written here under one of the names below would be the one read back.
    position->appendStoredElements(builder);
    builder.append("volume", deal->m_nVolume);
    builder.append("date", expireDate);
    builder.append("code", deal->m_strInstrumentID);
    builder.append("key", positionKey);
    builder.append("market", deal->m_strExchangeID);

    const std::string accountKey = deal->m_accountInfo->getKey();
    const std::string setKey = repurchaseSetKey(accountKey);
    const std::string entryKey = setKey + "-" + positionKey;
    const boost::shared_ptr<persist::CPersistService> persist = persist::CPersistService::instance();
    // Interest of earlier deals of the position accumulates.
    const bson::BSONObj stored = persist->readData(kLoanRepurchaseImpawnCollection, entryKey);
    // With 47.94 stored and 10.00 for this deal, the new entry carries 57.94. If the stored price
    // has another type, Double() raises to the caller before the writes below, so the old entry is
    // kept.
    if (stored.objsize() > 5 && stored.hasField("price")) {
        const double earlier = stored.getField("price").Double();  // raises for an element of another type
        // DBL_MAX is taken as an unset price, and amounts up to 1e-5, negative ones included, are
        // not carried over.
        if (earlier != DBL_MAX && earlier > 1e-5) {
            interest += earlier;
        }
    }
    builder.append("price", interest);
    const bson::BSONObj document = builder.obj();

    persist->asyncWriteData(kLoanRepurchaseImpawnCollection, entryKey, document, false);
    persist->asyncWriteSetStrData(setKey, entryKey, kLoanRepurchaseImpawnCollection);
    QN_LOG_BF(QN_LOG_DEBUG, "saveRepurchase %1% persistKey : %2% ", accountKey, entryKey);
    QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::saveRepurchase : %1%", document.toString());
    return true;
}

// Runs two independent steps: empty the reached positions in memory, then settle the reached
// persisted entries. Each has its own try block, so a failure in the first is logged and the
// interest is still settled.
void DataHelper::repurchaseDataChange(boost::shared_ptr<CAccountData> account, const std::string& tradeDate)
{
    const boost::shared_ptr<CAccountInfo> info = account ? account->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
    if (!info) {
        return;
    }
    const std::string accountKey = info->getKey();
    QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::repurchaseDataChange %1%: %2%", accountKey, tradeDate);

    try {
        expireRepurchasePositions(account, tradeDate);
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : repurchaseDataChange %1% error 1", accountKey);
    }

    try {
        const std::string setKey = repurchaseSetKey(accountKey);
        // The dash in the pattern is the separator that saveRepurchase puts between set key and
        // position key.
        const std::map<std::string, bson::BSONObj> entries =
            persist::CPersistService::instance()->readAllData(kLoanRepurchaseImpawnCollection, setKey + "-.*", setKey);
        for (const std::pair<const std::string, bson::BSONObj>& entry : entries) {
            // An entry that raises is logged and left behind while the remaining ones are still
            // settled.
            try {
                settleRepurchaseEntry(account, info, tradeDate, setKey, entry.first, entry.second);
            } catch (...) {
                QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : repurchaseDataChange error 2 bson parse error");
            }
        }
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : repurchaseDataChange %1% error 2", accountKey);
    }
}

}  // namespace qnservice
