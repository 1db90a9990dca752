#pragma once
// Position cost of one account: one entry per market, code, side flag and securities account (total cost,
// single cost, volume), the set of deals already applied to the entries, and the current and last-forced-save
// dates. Entries and the applied-deal set are kept in the persistence service, collection "KpTradeData", under
// the cost key of the account (a hash: one field per entry plus the field "deal" with both dates) and the ids
// key (a string set).
//
// Locks. Three independent readers-writer locks: entries, write buffer, and applied ids with both dates. The
// entries lock and the buffer lock each come before the ids lock. Every calculation takes the account store's
// record lock (CAccountData::Lock) before any of these. getData and getIDs take no lock: read them only while
// no calculation or load runs on the object.

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "record/TradeEnums.h"
#include "records/AccountInfo.h"
#include "records/CostRecords.h"
#include "records/DealRecords.h"
#include "records/PositionRecords.h"
#include "tessor/IData.h"

namespace qnservice {

class CAccountData;

// Key of a dated persisted entry: the date ("99999999" when empty), KEY_SPLITTER, the key, KEY_SPLITTER, the
// suffix. Raises the BSON library's error 10000 "out of memory BufBuilder" when the text cannot be allocated.
std::string buildSplitKey(const std::string& key, const std::string& date, const std::string& suffix);

class CostData {
public:
    typedef std::map<std::string, boost::shared_ptr<CCostDetail> > CostMap;

    CostData();
    ~CostData();
    CostData(const CostData&) = delete;
    CostData& operator=(const CostData&) = delete;

    // ---- Store -------------------------------------------------------------------------------------------------
    // Once only (false afterwards, nothing changed): takes the store's account, sets the current date and loads
    // the persisted entries; true whatever the load answered.
    bool initCostData(boost::shared_ptr<CAccountData> account, std::string date);
    // saveDate true: the date of the last forced flush; false: the current cost date.
    void setDate(std::string date, bool saveDate);
    // The date of the last forced flush (saveDate true) or the current cost date (false); empty until set.
    std::string getDate(bool saveDate);
    // Reads the persisted entries and dates; the applied-deal set only when its date is the current date. Its INFO
    // line "[<broker type>-<account id>] loadCost size <n>" counts the stored hash's fields: the entries and one
    // more, the dates field (one entry gives 2).
    // False, nothing read and no line, without account or for a sub-account: a sub-account's entries, which
    // flushBuff writes under its own getKey, are never reloaded (read them with CPersistService::readHashDatas).
    bool loadCost();
    // Replaces the applied-deal set with the persisted one.
    bool loadIDs();
    // Empties the applied-deal set in memory (not the persisted one); always true.
    bool clearIDs();
    // Ids are the deal's market text followed directly by its deal id.
    void addID(std::string id);
    // Whether the deal id (market text + deal id) is in the applied-deal set.
    bool isCalclated(std::string id);
    // The stored entry, or, for a Beijing code, the one stored under the instrument's old code; otherwise a new
    // zeroed entry that is not stored (m_nVolume 0, not the record's unset 2147483647). Never empty.
    boost::shared_ptr<CCostDetail> getCostDetail(std::string market, std::string code, int64_t nSecuAccount,
                                                 ESideFlag eside);
    // Stores the entry under its key (an empty pointer does nothing).
    void updateCost(boost::shared_ptr<CCostDetail> entry);
    // Keeps the entry for the next flush.
    void appendToBuff(boost::shared_ptr<CCostDetail> const& entry);
    // Queues the writes of the buffered entries, both dates and the whole applied-deal set (force: saveDate :=
    // current date first), then empties the buffer; the persistence service's flush or close lands them. Always
    // true: without an account nothing is written and the buffer is kept. A sub-account's entries are written
    // too, under its own key, though loadCost never reads them back. Each entry is a hash field named by its
    // entry key (CCostDetail::getKey, the side flag as its character code: "SF____rb2410____48____0") holding
    // {"singleCost", "totalCost", "volume", "eside", "nSecuAccount"}, without "_typeId"; the field "deal" holds
    // {"date", "saveDate"}. CCostDetail::bsonValueFromObj reads "holdVolume", not "volume", and no market or code.
    bool flushBuff(bool force);
    // Empties the buffer without writing it.
    void clearBuff();
    // The persisted cost key of the account: buildSplitKey(account key, "", "newcost"), so "99999999",
    // KEY_SPLITTER, the account key, KEY_SPLITTER, "newcost" (an empty key part without an account). A member,
    // not static: call it on any CostData (store->getCostData()->getKey(info)).
    std::string getKey(boost::shared_ptr<CAccountInfo> accountInfo);
    // The persisted key of the applied-deal set: getKey of the account followed by "ids".
    std::string getTradeIdKey(boost::shared_ptr<CAccountInfo> accountInfo);
    // The entries in memory by entry key, read without a lock (see the locks above); never null.
    const CostMap* getData();
    // A copy of the applied-deal set, taken without a lock (see the locks above).
    std::set<std::string> getIDs();

    // ---- Calculations ------------------------------------------------------------------------------------------
    // Stock, credit, both connect markets and NEEQ (broker types 2, 3, 7, 10, 11). Futures (1) is not listed: for
    // a futures holding nothing is computed; an entry the host writes (updateCost, appendToBuff, flushBuff) is kept.
    static bool supportType(int brokerType);
    // Both taken as deals: a's trade time of day is earlier than b's.
    static bool cmp(boost::shared_ptr<IData> const& a, boost::shared_ptr<IData> const& b);
    // Average cost of every deal not yet applied, per holding, into the entries and position details, from the
    // deals' trade amounts (m_dTradeAmount, not price x volume) in order of m_strTradingDay, then m_strTradeTime;
    // then queues the writes (flushBuff). An open ('0') adds its volume and amount (single cost = total / volume);
    // a close ('1') takes its volume out and scales the total down by volume after / before, so the single cost
    // stays (its amount and any profit are not read; a close to 0 sets both costs 0; a pledged repo's close
    // leaves the costs; a standard bond's are 0). Buys of 1000 for 12000 and 500 for 6500, then a sale of 600:
    // 900 at 12.3333, total 11100. No deal is filtered by its trade day: deals of days before (or after)
    // the cost date count alike. The position detail of a holding is the one with the cost date as open date, no
    // trade id, hedge flag '1', direction '0' and side '0': a stored one is written, none is created (after
    // store->clear(), push the holding again first; without one, INFO once per account and holding "CostData::
    // calcCostByDeal : account <key> has no position detail of [<market>.<code>] with m_strOpenDate ..."). A buy
    // without m_dTradeAmount adds its volume at no cost, INFO once per account and instrument "CostData::
    // calcCostByDeal : buy <deal> of <n> [<market>.<code>] has m_dTradeAmount 0: ..." (the one-deal form too).
    // A holding none of whose deals is new, a persisted day reloaded for example, leaves its position as it is:
    // refreshPosotion copies the entries. False, nothing changed,
    // without a store or for a broker type supportType does not list (futures, options: INFO once per account
    // "CostData::calcCostByDeal : account <key> has broker type <n>: ..."). Writes m_dTotalCost and m_dSingleCost, not
    // m_dPositionCost. On connect accounts (7, 11) the trade amounts are taken as they come, in HKD, and
    // m_dReferenceRate is not read: buys of 1000 at 300 HKD (rate 0.92) and 1000 at 310 HKD (0.90) cost 610000
    // HKD here, 555000 CNY by the one-deal form; the valuation reads costs as CNY. The entry knows only the deals
    // it has read, not a pushed holding's costs: a close of a holding pushed with a cost and no opening deals
    // drives the entry's volume below 0 at cost 0, still true; INFO once per account and holding "CostData::
    // calcCostByDeal : close <deal> of <n> [<market>.<code>] finds <held> held in the cost entry: ..." (seed such a
    // holding with fixSingleCost first).
    bool calcCostByDeal(boost::shared_ptr<CAccountData> account);
    // One deal onto a position the caller has already updated with it; the entry follows the position. On connect
    // accounts (7, 11) it converts: CDealDetailHelper::getDealRate(deal), then m_dReferenceRate x m_dTradeAmount
    // (CNY) is added for an open, taken off for a close. False for a broker type supportType does not list, with
    // the same INFO line.
    static bool calcCostByDeal(boost::shared_ptr<CAccountData> account, boost::shared_ptr<CDealDetail> deal,
                               boost::shared_ptr<CPositionDetail>& position);
    // Stock-option accounts (broker type 6; supportType does not list it): average cost of every deal of a
    // broker-type-6 account not yet applied, per market, code, securities account and side flag (right '0';
    // obligation '1' or covered '2' for a sell to open or a buy to close, by m_nCoveredFlag), in trade-time order.
    // An open ('0') adds its volume (contracts) and m_dTradeAmount; a close ('1') takes its volume out and scales
    // the total down (its amount is not read). Single cost = total / (volume x contract unit: the instrument's
    // MultipleValue, else the standard unit; 1 when the data center's getInstrument has none). Buy 10 to open
    // for 20000 at unit 10000: 10, 20000, 0.2; then sell 4 to close: 6, 12000, 0.2. Writes both costs into the
    // position detail with the cost date as open date, no trade id, hedge flag '1', direction '0' for the right
    // side and '1' for an obligation side, side flag as the holding's; queues the writes. False only without a
    // store. initCostData runs it on every call on a broker-type-6 store.
    bool calcStpCostByDeal(boost::shared_ptr<CAccountData> const& account);
    // Single cost from yesterday's single cost and today's opening deals.
    bool calcSingleByDeal(boost::shared_ptr<CAccountData> const& account);
    // Entry into one position (changed in place).
    bool getCost(boost::shared_ptr<CPositionDetail> const& position);
    // Refreshes the positions (refresh position; the name's own spelling): every entry's total and single cost
    // into its stored records: the position detail keyed as calcCostByDeal says, and the position statistic of
    // direction '0', hedge flag '1', side '0' with the today flag set (m_bIsToday true). A statistic pushed with
    // m_bIsToday false (the record default) is another key: it is not found and keeps its cost. Only those two
    // fields, m_dTotalCost and m_dSingleCost, are copied: m_dPositionCost, which the valuation reads, keeps its
    // value (copy the total into it before CPositionStaticsHelper::refreshByPrice).
    void refreshPosotion(boost::shared_ptr<CAccountData> account);
    // One entry (side flag '0') into its position detail and statistics, found as by refreshPosotion.
    bool updataPosition(boost::shared_ptr<CAccountData> account, std::string market, std::string code,
                        int64_t const& nSecuAccount);
    // Sets the entry of a hand-made adjustment (market, code, side flag, securities account of the item) to the
    // item's price as single cost. When the holding's position statistic is found (keyed as by refreshPosotion;
    // on stock-option accounts with the item's direction and side flag), the entry takes the statistic's volume
    // and the total volume x price (x the contract unit on stock-option accounts), the statistic takes both costs,
    // and the entry is buffered; m_dCost and m_nNum are then only tested for being set. Without a statistic a
    // stored entry takes the price and m_dCost in memory and is not buffered. The position detail is not touched
    // (refreshPosotion copies). Nothing is written: call flushBuff to persist the adjustment. False, nothing
    // changed (one line per holding), when price, cost or quantity is unset or price or cost is not finite.
    bool fixSingleCost(boost::shared_ptr<CAccountData> account, COpenPriceAdjustItem const& item);

private:
    boost::shared_ptr<CAccountInfo> accountInfo() const;
    // Copies an entry's costs into the position detail and statistics its keys find.
    void copyToRecords(const boost::shared_ptr<CAccountData>& account, const boost::shared_ptr<CAccountInfo>& info,
                       const CCostDetail& entry);

    boost::shared_ptr<CAccountInfo> m_accountInfo;
    mutable boost::shared_mutex m_mtxCost;
    mutable boost::shared_mutex m_mtxBuff;
    mutable boost::shared_mutex m_mtxIds;
    std::string m_strDate;
    std::string m_strSaveDate;
    std::set<std::string> m_setIds;
    CostMap m_mapCost;
    CostMap m_mapBuff;
    std::atomic<bool> m_bInitialized;
};

}  // namespace qnservice
