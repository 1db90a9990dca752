// Configured account: snapshots of its records and the repurchase deals of the trade date, in the persistence
// service of the client.
#include "account/SubAccount.h"

#include <exception>
#include <map>
#include <sstream>

#include <boost/make_shared.hpp>

#include "account/CostData.h"
#include "helper/DataHelper.h"
#include "helper/LogOnceKeys.h"
#include "helper/PersistCollections.h"
#include "persist/PersistService.h"
#include "records/DealRecords.h"
#include "records/RecordIds.h"
#include "tessor/KeySplitter.h"
#include "utils/MarketPredicates.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

const char* const kDetailsKey = "details";
// Size of an empty BSON document: nothing stored.
constexpr int kEmptyDocumentSize = 5;

// The record lists of a snapshot, in writing order; types without a record class here go by number.
const int kSnapshotTypes[] = {RECORD_ACCOUNT_DETAIL, RECORD_ORDER_DETAIL, RECORD_DEAL_DETAIL, RECORD_POSITION_DETAIL,
                              RECORD_POSITION_STATICS, 16715, RECORD_STK_COMPACTS, 13901, 602, RECORD_GOLD_STORAGE,
                              13907, 20822, RECORD_STK_OPT_COMB_POSITION_DETAIL, RECORD_CREDIT_ASSURE, 13914,
                              RECORD_CREDIT_DETAIL};

std::string repurchasePrefix(const std::string& tag, const std::string& tradeDate)
{
    return buildSplitKey(tag, tradeDate, std::string("deal_repurchase") + KEY_SPLITTER);
}

}  // namespace

void SubAccount::saveDetails(const std::string& date)
{
    if (!m_data) {
        return;
    }
    // One hold of the store for all lists, so that they show one moment of the account.
    CAccountData::Lock lock(m_data);
    const std::string key = accountKey();
    if (!m_data->initialized()) {
        // Never destroyed: a snapshot may be asked from a static destructor at exit.
        static CLogOnceKeys* const said = new CLogOnceKeys(4096);
        QN_LOG_FMT(said->onceLevel(key, "SubAccount::saveDetails :", "stores"),
                   "SubAccount::saveDetails : store {0} is not initialised: no snapshot written for {1} "
                   "(setInitialized first)",
                   key, date);
        return;
    }
    for (const int typeId : kSnapshotTypes) {
        DataHelper::asyncWriteVector(date, kDetailsKey + KEY_SPLITTER + std::to_string(typeId) + KEY_SPLITTER + key,
                                     m_data->getVector(typeId));
    }
}

void SubAccount::remove()
{
    const boost::shared_ptr<persist::CPersistService> persistence = persist::CPersistService::instance();
    persistence->removeData(kTradeDataCollection, kDetailsKey + KEY_SPLITTER + accountKey());
    persistence->removeData(kTradeDataCollection, getTag());
}

void SubAccount::saveRepurchaseDeal(boost::shared_ptr<CDealDetail> deal)
{
    if (!deal || !m_data || !isLoanRepurchaseImpawn(deal->m_strExchangeID, deal->m_strInstrumentID)) {
        return;
    }
    bson::BSONObjBuilder builder;
    deal->appendStoredElements(builder);
    const bson::BSONObj document = builder.obj();
    const std::string prefix = repurchasePrefix(getTag(), m_data->getTradeDate());
    const std::string key = prefix + deal->getKey();
    const boost::shared_ptr<persist::CPersistService> persistence = persist::CPersistService::instance();
    persistence->asyncWriteData(kLoanRepurchaseImpawnCollection, key, document, false);
    persistence->asyncWriteSetStrData(prefix, key, kLoanRepurchaseImpawnCollection);
    QN_LOG_BF(QN_LOG_INFO, "save repurchase key=%1%, vol=%2%, price=%3%", key, deal->m_nVolume, deal->m_dPrice);
}

void SubAccount::loadRepurchaseDeal()
{
    if (!m_data) {
        return;
    }
    const std::string prefix = repurchasePrefix(getTag(), m_data->getTradeDate());
    const std::map<std::string, bson::BSONObj> entries =
        persist::CPersistService::instance()->readAllData(kLoanRepurchaseImpawnCollection, prefix + ".*", prefix);
    for (const auto& entry : entries) {
        if (entry.second.objsize() <= kEmptyDocumentSize) {
            continue;
        }
        const boost::shared_ptr<CDealDetail> deal = boost::make_shared<CDealDetail>();
        if (!deal->bsonValueFromObj(entry.second, true, boost::shared_ptr<IData>())) {
            // A document that is no deal would count a blank deal as seen.
            QN_LOG_FMT(QN_LOG_WARN, "[SubAccount] repurchase entry {0} is not a deal, skipped", entry.first);
            continue;
        }
        QN_LOG_FORCED(QN_LOG_INFO, [&]() {
            std::ostringstream line;
            line << "[" << static_cast<const void*>(this) << "] [" << "qnservice::SubAccount::loadRepurchaseDeal"
                 << "] "
                 << qnlog::bformat("SubAccount::loadRepurchaseDeal 2 : %1% vol %2% amt %3% %4%", deal->getKey(),
                                   deal->m_nVolume, deal->m_dTradeAmount, accountKey());
            return line.str();
        }());
        m_mapDeals[deal->getHashKey(0)] = deal;
        m_mapRepurchaseDeals[repurchaseTag(*deal)] = deal;
    }
}

}  // namespace qnservice
