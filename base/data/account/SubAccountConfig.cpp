// Configured account: its risk-control configuration and the login status shown on its account detail.
#include "account/SubAccount.h"

#include <cstdint>
#include <exception>

#include <boost/make_shared.hpp>
#include <fmt/format.h>

#include "records/AccountRecords.h"
#include "tradercenter/TraderCenter.h"
#include "utils/QNError.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// Login state whose new text is published to the whole client.
constexpr int kPublishedLoginStatus = 3;
// Mode of updateConfig that only replaces the configuration.
constexpr int kModeNoRecalc = 6;

// Record types whose account field is reset to the store's account, with that field's id.
const int kAccountFieldTypes[] = {RECORD_ACCOUNT_DETAIL, RECORD_ORDER_DETAIL, RECORD_DEAL_DETAIL,
                                  RECORD_POSITION_DETAIL, RECORD_STK_COMPACTS};
// The id is derived from the record type: for type 602 it is 602 * 100 + 1 = 60201. A type added
// to kAccountFieldTypes must keep its account under the id this gives, or setAccountOn writes to
// another field.
int accountFieldId(int typeId)
{
    return typeId * 100 + 1;
}

// Changes the records in place and leaves the map's keys alone. Empty entries are skipped. The
// caller holds the store's lock while the map is walked.
void setAccountOn(const HashDataMap& records, int typeId, const boost::shared_ptr<CAccountInfo>& info)
{
    for (const HashDataMap::value_type& entry : records) {
        if (entry.second) {
            entry.second->setData(accountFieldId(typeId), info);
        }
    }
}

}  // namespace

// Disabled wins over any text. The swap for an enabled account matters when updateConfig passes
// the stored text back in: after re-enabling, that text is still "已停用" and would stay on show. The
// text from before the disabling is not restored.
std::string SubAccount::getStatus(bool enabled, std::string text)
{
    static const std::string kDisabled("已停用");
    if (!enabled) {
        return kDisabled;
    }
    if (text == kDisabled) {
        return "账号启用";
    }
    return text;
}

// Works under the store's lock in a fixed order: account fields, configuration, status text, then
// recalculation, so that the calculator and the detail published last meet the new state.
void SubAccount::updateConfig(const CFtConfigAccount& configuration, int mode)
{
    CAccountData::Lock lock(m_data);
    // Copied before m_config is overwritten, because the two enabled flags are compared further
    // down.
    const CFtConfigAccount previous = m_config;
    const boost::shared_ptr<CAccountDetail> detail =
        m_data ? m_data->getAccountDetail() : boost::shared_ptr<CAccountDetail>();
    const boost::shared_ptr<CAccountInfo> info = getAccountInfo();

    // Without an account of the store, records keep theirs rather than lose it.
    if (m_data && info) {
        for (const int typeId : kAccountFieldTypes) {
            if (typeId == RECORD_ACCOUNT_DETAIL || typeId == RECORD_ORDER_DETAIL) {
                setAccountOn(m_data->getMapDataRef(typeId), typeId, info);
            } else {
                // Looked up with find, so a type the store has no map for is passed over.
                const TypeDataMap& datas = m_data->getDatas();
                const TypeDataMap::const_iterator records = datas.find(typeId);
                if (records != datas.end()) {
                    setAccountOn(records->second, typeId, info);
                }
            }
        }
    }

    QN_LOG_FORCED(QN_LOG_INFO, fmt::format("[{0}] [{1}] {2}", reinterpret_cast<std::uintptr_t>(this),
                                        "qnservice::SubAccount::updateConfig",
                                        fmt::format("account config update {0} bEnable{1}", accountKey(),
                                                    previous.m_bEnable ? 1 : 0)));

    m_config = configuration;

    // The text is rewritten only when the flag flips; otherwise a text set by setLoginStatus
    // survives the configuration update.
    if (previous.m_bEnable != m_config.m_bEnable && detail) {
        IData::Lock detailLock(detail);
        detail->m_strStatus = getStatus(m_config.m_bEnable, detail->m_strStatus);
    }

    if (m_data && m_data->initialized() && !m_data->isNewCalcMode() && mode != kModeNoRecalc) {
        const boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator();
        if (calculator) {
            calculator->recalcAccount(m_data, true);
        }
        // Stands outside the calculator check, so a changed status text is published without a
        // calculator too.
        m_data->updateData(detail, false);
    }
}

CFtConfigAccount SubAccount::getConfig() const
{
    QN_LOG_BF(QN_LOG_DEBUG, "account config get 1 : %1% %2%", accountKey(), m_config.m_bEnable ? 1 : 0);
    return m_config;
}

// Points at the live member: updateConfig assigns into it, so a held pointer shows the new values,
// while a copy from getConfig does not.
const CFtConfigAccount* SubAccount::getConfigPtr() const
{
    QN_LOG_BF(QN_LOG_DEBUG, "account config get 1 : %1% %2%", accountKey(), m_config.m_bEnable ? 1 : 0);
    return &m_config;
}

bool SubAccount::isEnable() const
{
    return m_config.m_bEnable;
}

// The detail's status text stays as it is until the next setLoginStatus applies the flag. An
// updateConfig carrying the same flag sees no change and does not rewrite it.
void SubAccount::changeEnable(bool enable)
{
    m_config.m_bEnable = enable;
}

void SubAccount::changePwdErrorStatus(EKpAccountStatus status)
{
    m_config.m_nPwdErrorStatus = status;
}

void SubAccount::setLoginStatus(int status, std::string text, boost::shared_ptr<CAccountInfo> account)
{
    if (!m_data) {
        return;
    }
    if (!account) {
        // The detail would lose its account, and with it its key.
        QN_LOG_FMT(QN_LOG_WARN, "[SubAccount] setLoginStatus without an account ignored, status {0}", status);
        return;
    }
    CAccountData::Lock lock(m_data);
    boost::shared_ptr<CAccountDetail> detail = m_data->getAccountDetail();
    if (!detail) {
        detail = boost::make_shared<CAccountDetail>();
        // Set before the detail is filed, because its key depends on the account.
        detail->m_accountInfo = account;
        m_data->setData(detail);
        account->m_nLoginStatus = status;
        IData::Lock detailLock(detail);
        detail->m_strStatus = getStatus(m_config.m_bEnable, text);
        return;
    }

    // Taken after the store's lock, as in updateConfig; the reverse order elsewhere could
    // deadlock. Both locks are held to the end, so onDataUpdate runs under them.
    IData::Lock detailLock(detail);
    detail->m_accountInfo = account;
    account->m_nLoginStatus = status;
    // Must be decided before the next line overwrites the old text. The comparison uses the raw
    // `text`, not the result of getStatus.
    const bool publish = status == kPublishedLoginStatus && detail->m_strStatus != text;
    detail->m_strStatus = getStatus(m_config.m_bEnable, text);
    if (!publish) {
        return;
    }
    m_data->setData(detail);
    const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
    if (dataCenter) {
        const CSignalRecordScope named(detail->getTypeId(), detail->getKey());
        dataCenter->onDataUpdate(account, detail, utils::QNError());
    }
    QN_LOG_FORCED(QN_LOG_INFO, fmt::format("[{0}] [{1}] {2}", reinterpret_cast<std::uintptr_t>(this),
                                        "qnservice::SubAccount::setLoginStatus",
                                        fmt::format("[{0}-{1}] updateAccountDetail nstatus {2} strStatus {3}",
                                                    account->m_nBrokerType, account->m_strAccountID, status,
                                                    text)));
}

void SubAccount::save() {}

}  // namespace qnservice
