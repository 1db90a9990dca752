#pragma once
// A configured account: the store of its records, its risk-control configuration and the deals it has seen.
//
// The host makes one per configured account and feeds it the account's trading events; orders, deals and broker
// refusals are stamped with the store's account and handed to the calculator or filed in the store. calcAccount
// rebuilds the account from what the store holds: deals are re-linked to the order requests that placed them,
// the day's repurchase deals are replayed, the calculator recomputes and a snapshot of the records is saved.
//
// Threads. A SubAccount has no lock of its own: its events and calcAccount must not run at the same time on one
// object (the two deal indexes are unguarded). Store-wide work holds the store's CAccountData::Lock; the store's
// initialised flag is switched outside it (see calcAccount).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "account/CAccountData.h"
#include "records/SubAccountRecords.h"
#include "tessor/IData.h"

namespace qnservice {

class CAccountDetail;
class CAccountInfo;
class CDealDetail;
class CExchangeStatus;
class CInstrumentFee;
class COrderDetail;
class COrderInfo;

class SubAccount {
public:
    // Runs updateConfig(configuration, 0): on an initialised store outside new-calculation mode it asks an installed
    // calculator's recalcAccount(store, true) and re-publishes the stored account detail (subscribers and the record
    // signal get one more, identical record; none when no detail is stored).
    SubAccount(boost::shared_ptr<CAccountData> store, const CFtConfigAccount& configuration);
    // Copies share the store and copy everything else.
    SubAccount(const SubAccount&) = default;
    SubAccount& operator=(const SubAccount&) = default;
    virtual ~SubAccount();

    // Text the persisted repo deals ("deal_repurchase", below) and the snapshot removal are keyed by: the account
    // key. The repo positions' interest entries ("repurchase-<account key>", DataHelper::saveRepurchase) are
    // another store, written by the host only.
    virtual std::string getTag() const;

    // The store the account was made with (may be empty).
    boost::shared_ptr<CAccountData> getData() const;
    // The store's account; empty without a store or before the store has one.
    boost::shared_ptr<CAccountInfo> getAccountInfo() const;

    // ---- Trading events (SubAccount.cpp) ---------------------------------------------------------------------
    // Each event takes one class only: a record of another class, or an empty one, does nothing, without a line;
    // the answers then stay as documented. No event takes positions, position statistics or account details:
    // push those with IDataCenter::updateData under this store's key. The bool
    // arguments other than onCompact's first are not looked at. These are the only callers of the ICalculator
    // events; a record handed to the calculator is not filed here (the calculator files it).
    // The order gets the store's account and goes to the calculator's onOrder; without a calculator it is filed
    // and published as it is. Always true.
    bool onOrder(boost::shared_ptr<IData> record, bool unused);
    // The deal gets the store's account. A deal not seen before goes to the calculator's onDeal(store, deal, true)
    // on a store outside new-calculation mode, and its answer is returned; without a calculator, in
    // new-calculation mode, or for a deal seen before, it is filed and published as it is and 0 is returned.
    // Filed in this sub-account's store only, never the main account's. In new-calculation mode the deal books
    // no position and no position statistic (the broker or the host pushes them; HostGuide "New-calculation
    // mode"). This call never rebuilds the store's deal statistics (a calculator may): fold the deal with
    // DataHelper::tryDealDetailtoDealStatic(deal, store, oldDeal, false, "") or call setInitialized again
    // (datahelper.md "Deal statistics, order summaries and position sums"). A repo or pledge deal
    // (isLoanRepurchaseImpawn) is also persisted: with offset '1' in "KpLoanRepurchaseImpawnData" under
    // "<date>____<tag>____deal_repurchase____" + the deal's getKey(), a member of the set of that prefix, the
    // document the deal's BSON; <date> is the store's trade date (setTradeDate), "99999999" while it has none, not
    // the deal's day. Loaded back as seen at the next start. With offset '0' as a pledge debt
    // (DataHelper::savePledgeDebtbyDeal).
    int onDeal(boost::shared_ptr<IData> record, bool unused);
    // A margin contract (CStkCompacts only) goes to the calculator's onCompact with `recalc`; without a
    // calculator it is filed and published as it is.
    void onCompact(boost::shared_ptr<IData> record, bool recalc, bool unused);
    // A repurchase contract (CRepurchaseAgreementContractInfo only) goes to the calculator's onContract; without a
    // calculator it is filed and published as it is.
    void onContract(boost::shared_ptr<IData> record);
    // An order error (COrderError) gets the store's account and is filed and published (no calculator); always
    // true, also for a record of another class (then nothing is filed). Keyed by account, request id and order
    // reference: the same three replace the earlier refusal. Read back with getDataListAs / getDataAs
    // (calc/DataListAs.h) and RECORD_ORDER_ERROR.
    bool onOrderError(boost::shared_ptr<IData> record);
    // A cancel error (CCancelError) gets the store's account and is filed and published (no calculator); always
    // 1, also for a record of another class. Keyed by account, request id and m_strOrderSysID; read back with
    // RECORD_CANCEL_ERROR.
    int onCancelError(boost::shared_ptr<IData> record);
    // Files and publishes the fee record in the store as it is; nothing without a store.
    void onAccountInstrument(boost::shared_ptr<CInstrumentFee> fee);
    // Files and publishes the exchange status in the store as it is; nothing without a store. It reaches the
    // store only: DataHelper::isFutureTrading(store) sees it, the data center's isMarketTrading does not (file
    // it there with IDataCenter::updateExchangeStatus).
    void onExchangeStatus(const boost::shared_ptr<CExchangeStatus>& status);

    // ---- Store queries, forwarded ----------------------------------------------------------------------------
    // As the store's CAccountData calls of the same name; without a store the order is empty, deals is left as
    // it is and the removals do nothing.
    boost::shared_ptr<COrderDetail> getOrderById(const std::string& orderSysID);
    // The store's deals of the order on its market, appended to `deals`; `deals` is left as it is without a store.
    void getDeals(const std::string& orderSysID, const std::string& market,
                  std::vector<boost::shared_ptr<CDealDetail> >& deals);
    // The store's removeOrder (the orders with that id leave indexes, records and margin sums); the deals seen
    // here stay. Nothing without a store.
    void removeOrder(const std::string& orderSysID);
    // The store's removeData: the record map entry alone (indexes kept, nothing published); nothing without a
    // store.
    void removeData(const boost::shared_ptr<IData>& record);
    // Removes the order's deals (remove deals; the name's own spelling) from the store and from the deals seen
    // here.
    void reomveDeals(const std::string& orderSysID);

    // ---- Rebuild (SubAccount.cpp) ----------------------------------------------------------------------------
    // Rebuilds the account from the store's records. orderInfos: the order requests by key; settlements: last
    // settlement prices by code; takeDecimalText: deals take the request's decimal text as their extra amount;
    // start: passed to CAccountData::setInitialized. In order: setInitialized(false, start); the deals re-linked
    // and today's unseen repurchase deals replayed through onDeal; on a store outside new-calculation mode (and
    // not broker type 13) the installed calculator's recalcAccount(store, true); setInitialized(true, start), which
    // with start true asks recalcAccount(store, true) again (again outside new-calculation mode only, and not for
    // broker types 15002, 15003, 15005, 15006); saveDetails. Do not call it while holding the
    // store's Lock.
    void calcAccount(const std::map<std::string, boost::shared_ptr<COrderInfo> >& orderInfos,
                     const std::map<std::string, double>& settlements, bool takeDecimalText, bool start);

    // ---- Configuration and login status (SubAccountConfig.cpp) -----------------------------------------------
    // Replaces the configuration; mode 6 never recalculates.
    void updateConfig(const CFtConfigAccount& configuration, int mode);
    // A copy of the current configuration (logged at DEBUG).
    CFtConfigAccount getConfig() const;
    // Valid as long as this object.
    const CFtConfigAccount* getConfigPtr() const;
    // Whether the configuration marks the account enabled (m_bEnable).
    bool isEnable() const;
    // Edit the configuration in place; nothing else is refreshed.
    void changeEnable(bool enable);
    // Sets the configuration's password-error status (m_nPwdErrorStatus) alone.
    void changePwdErrorStatus(EKpAccountStatus status);
    // Mostly silent: the store's subscriptions never receive a call, and the data center's onDataUpdate is raised
    // only for status 3 (login failed) with a text other than the detail's; a login (0) or any other status
    // raises nothing. status (EBROKER_LOGIN_STATUS, record/TradeEnums.h) goes into account->m_nLoginStatus, and
    // account becomes the detail's account; the display text goes into the account detail's m_strStatus
    // ("已停用" instead while the configuration is disabled, and a text "已停用" of an enabled one turns into
    // "账号启用"; m_nAccountStatus is not touched). An empty account is ignored with a WARN line. A store without
    // account detail gets a new one, filed and not published. A host that shows the status reads the detail back.
    void setLoginStatus(int status, std::string text, boost::shared_ptr<CAccountInfo> account);
    // Nothing to save: the configuration is owned by the host.
    void save();

    // ---- Persistence (SubAccountPersist.cpp) -----------------------------------------------------------------
    // Writes the snapshot lists (16 record types) of an initialised store to "KpTradeData" in the chunked layout of
    // DataHelper::asyncWriteVector, base key "details____<type id>____<account key>", the date inside each chunk.
    // The library reads none of it back. A store not initialised writes nothing, with INFO once per store (then
    // DEBUG): "SubAccount::saveDetails : store <key> is not initialised: no snapshot written for <date>
    // (setInitialized first)".
    void saveDetails(const std::string& date);
    // Drops the account's snapshot entries.
    void remove();

protected:
    // Copies the opening deal's order tag onto the futures positions it opened.
    void fillPositionTag();
    // Display text of the login state: "已停用" when disabled, else the text ("已停用" itself turns into
    // "账号启用").
    std::string getStatus(bool enabled, std::string text);
    // The repurchase deals persisted under the store's trade date count as seen.
    void loadRepurchaseDeal();
    void saveRepurchaseDeal(boost::shared_ptr<CDealDetail> deal);
    // Seconds since the epoch; tests replace the clock.
    virtual long long currentTime() const;

    // Text key of a deal's repurchase entry: trading day, market, code and deal id.
    static std::string repurchaseTag(const CDealDetail& deal);

    boost::shared_ptr<CAccountData> m_data;
    std::map<uint64_t, boost::shared_ptr<CDealDetail> > m_mapDeals;
    std::map<std::string, boost::shared_ptr<CDealDetail> > m_mapRepurchaseDeals;
    CFtConfigAccount m_config;
    // Open to derived classes; nothing here fills or reads them.
    std::map<std::string, boost::shared_ptr<IData> > m_mapReserved1;
    std::map<std::string, boost::shared_ptr<IData> > m_mapReserved2;
    std::map<std::string, boost::shared_ptr<IData> > m_mapReserved3;
    std::map<std::string, boost::shared_ptr<IData> > m_mapReserved4;
    std::map<std::string, boost::shared_ptr<IData> > m_mapReserved5;

private:
    // The store's account key; empty without an account.
    std::string accountKey() const;
};

}  // namespace qnservice
