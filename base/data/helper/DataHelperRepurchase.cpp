// Treasury reverse repos: holding days and expiry of a repo code, and the pledge debts of opening repo deals.
#include "helper/DataHelper.h"

#include <cstdlib>
#include <map>
#include <utility>
#include <stdexcept>
#include <string>

#include "account/CAccountData.h"
#include "account/CostData.h"
#include "helper/PersistCollections.h"
#include "persist/PersistService.h"
#include "record/BsonGlue.h"
#include "records/AccountInfo.h"
#include "records/DealRecords.h"
#include "records/MarketRecords.h"
#include "records/SubAccountRecords.h"
#include "tradercenter/IDataCenter.h"
#include "tradercenter/TraderCenter.h"
#include "utils/DateTime.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const long long kSecondsPerDay = 86400;
const long long kRemindWithinSeconds = 7 * kSecondsPerDay;

// Holding days of each repo code; the market is not looked at.
struct RepoCode {
    int days;
    const char* shanghai;
    const char* shenzhen;
};
const RepoCode kRepoCodes[] = {
    {1, "204001", "131810"},   {2, "204002", "131811"},   {3, "204003", "131800"},
    {4, "204004", "131809"},   {7, "204007", "131801"},   {14, "204014", "131802"},
    {28, "204028", "131803"},  {91, "204091", "131805"},  {182, "204182", "131806"},
};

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
    if (i == text.size()) {
        throw std::invalid_argument("not a decimal number: \"" + text + "\"");
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            throw std::invalid_argument("not a decimal number: \"" + text + "\"");
        }
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL) {
            throw std::out_of_range("decimal number out of range: \"" + text + "\"");
        }
    }
    value = negative ? -value : value;
    if (value > 2147483647LL) {
        throw std::out_of_range("decimal number out of range: \"" + text + "\"");
    }
    return static_cast<int>(value);
}

// The number a date text begins with, as atoi reads it, without atoi's undefined overflow.
int leadingNumber(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 2147483647L ? 2147483647 : (value < -2147483647L ? -2147483647 : static_cast<int>(value));
}

// Outcome of reading a text field of an entry.
enum EEntryRead { ENTRY_READ_OK, ENTRY_READ_ABSENT, ENTRY_READ_FAILED };

// The text of a field when it is a string (absent or of another type: out unchanged). A read that fails is
// logged at ERROR with `what` and the document.
EEntryRead readEntryText(const bson::BSONObj& document, const char* field, std::string& out, const char* what)
{
    try {
        return readBsonField(document, field, out) ? ENTRY_READ_OK : ENTRY_READ_ABSENT;
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, what, document.toString());
    }
    return ENTRY_READ_FAILED;
}

// Deletes a persisted entry and its member of the owner's key set; a failure is logged at ERROR with `what`.
void removeEntry(const std::string& setKey, const std::string& entryKey, const char* what)
{
    try {
        const boost::shared_ptr<persist::CPersistService> persist = persist::CPersistService::instance();
        persist->removeData(kLoanRepurchaseImpawnCollection, entryKey);
        persist->removeSetStrData(setKey, entryKey, kLoanRepurchaseImpawnCollection);
    } catch (...) {
        QN_LOG_BF(QN_LOG_ERROR, what);
    }
}

}  // namespace

int DataHelper::getRepurchaseExpireDays(boost::shared_ptr<CInstrumentDetail> instrument)
{
    return instrument ? repoDays(instrument->InstrumentID) : -1;
}

std::string DataHelper::getRepurchaseExpireDate(boost::shared_ptr<CDealDetail> deal, int extraDays)
{
    if (!deal) {
        return std::string();
    }
    const int days = repoDays(deal->m_strInstrumentID);
    if (days < 0) {
        return std::string();
    }
    const int tradeDate = strictDecimal(deal->m_strTradingDay);
    const long long seconds =
        utils::d8_datetimeToSecond(tradeDate, 0) + (static_cast<long long>(days) + extraDays) * kSecondsPerDay;
    int date = 0;
    int time = 0;
    utils::d8_secondToDateTime(seconds, date, time);
    return std::to_string(date);
}

bool DataHelper::savePledgeDebtbyDeal(boost::shared_ptr<CDealDetail> deal)
{
    if (!deal || !deal->m_accountInfo) {
        return false;
    }
    const std::string expireDate = getRepurchaseExpireDate(deal, 0);
    const std::string dealKey = deal->getKey();
    bson::BSONObjBuilder builder;
    builder.append("volume", deal->m_nVolume);
    builder.append("date", expireDate);
    builder.append("code", deal->m_strInstrumentID);
    builder.append("key", dealKey);
    builder.append("market", deal->m_strExchangeID);
    builder.append("today", deal->m_strTradingDay);
    const bson::BSONObj document = builder.obj();

    const std::string accountKey = deal->m_accountInfo->getKey();
    const std::string setKey = buildSplitKey(accountKey, std::string(), "pledgedebt-");
    const std::string entryKey = setKey + dealKey;
    const boost::shared_ptr<persist::CPersistService> persist = persist::CPersistService::instance();
    persist->asyncWriteData(kLoanRepurchaseImpawnCollection, entryKey, document, false);
    persist->asyncWriteSetStrData(setKey, entryKey, kLoanRepurchaseImpawnCollection);
    QN_LOG_BF(QN_LOG_DEBUG, "savePledgedebtbydeal %1% persistKey : %2% ", accountKey, entryKey);
    QN_LOG_BF(QN_LOG_DEBUG, "DataHelper::savePledgedebtbydeal : %1%", document.toString());

    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (!dataCenter) {
        return true;
    }
    const long long tradeDaySeconds = utils::timeToSeconds(leadingNumber(dataCenter->getStockTradeDay()), 0);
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
        try {
            const bson::BSONObj& document = entry.second;
            if (document.objsize() <= 5) {
                continue;
            }
            QN_LOG_BF(QN_LOG_DEBUG, "persist_ipawn_test : removePledgedebtbyDateChange bson: %1%", document.toString());
            std::string date;
            readEntryText(document, "date", date,
                          "persist_ipawn_test : removePledgedebtbyDateChange error 2 bson parse date error %1%");
            if (tradeDate < date) {
                continue;
            }
            // Without its own key the entry key would be the set key itself, and removing that drops every
            // pledge debt of the account: such an entry stays.
            std::string key;
            const EEntryRead keyRead = readEntryText(
                document, "key", key, "persist_ipawn_test : removePledgedebtbyDateChange error 2 bson parse key error %1%");
            if (key.empty()) {
                if (keyRead != ENTRY_READ_FAILED) {
                    QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : removePledgedebtbyDateChange entry without key kept %1%",
                              entry.first);
                }
                continue;
            }
            const std::string entryKey = setKey + key;
            QN_DBG_BF(QN_DBG_AREA_REPURCHASE, "DataHelper::removePledgedebtbyDateChange : %1% remove repurchase %2%",
                      date, entryKey);
            removeEntry(setKey, entryKey, "persist_ipawn_test : removePledgedebtbyDateChange error 2 delete from persist error");
        } catch (...) {
            QN_LOG_BF(QN_LOG_ERROR, "persist_ipawn_test : removePledgedebtbyDateChange error 2 bson parse error");
        }
    }
    return true;
}

}  // namespace qnservice
