#pragma once
// Running margin sums of one account by side, for the single-side (larger side) margin rule.
//
// Futures: the margin of long and of short positions and orders per single-side margin product of SHFE and
// CFFEX (several product ids may share one product name and so one sum). The record's m_strExchangeID must be
// "SF", "SHFE" or "SFO" (SHFE) or "IF", "CFFEX" or "IFO" (CFFEX), byte for byte; any other text ("shfe", "SHF",
// "XSGE", also "INE") is an exchange without the rule: updatePos, updateOrder, removePos and removeOrder do
// nothing with it and init skips it, with no line. No platform id is read here. Gold: the same per gold variety, the
// group number the setting "getCalcGoldSingleMargin" gives the instrument id; an instrument without one (0) is
// summed nowhere, so without that setting every gold sum reads 0.
// Every record counts with its latest margin only: the object remembers what it last counted for each record
// (by the record's own hash key, one memory shared by the futures and the gold sums) and adds the difference
// when the record comes again. An unset margin (DBL_MAX) counts as nothing.
//
// Thread-safe: one readers-writer lock, getters shared, everything else exclusive. Rebuilds are atomic for
// readers: they never see the sums half rebuilt.
//
// Who feeds the futures sums: the host, by updatePos, updateOrder, the removes or init. The account store adds a
// pushed order only for broker type 1 outside new-calculation mode, which broker type 1 never is, and never a
// position: a futures store (1) and a foreign-futures store (1001) add nothing. removeData changes no sum; the
// store's removeOrder(orderSysID) takes a broker-type-1 order out, one the host fed included. Gold sums of a gold store (broker type 4): in either mode the store adds each
// order whose code holds "(T+" (when setInitialized rebuilds its order index and as it is pushed); outside
// new-calculation mode setInitialized(true, ...) then rebuilds the sums from all its orders and positions
// (initGold). A position pushed later is never added: the host calls updateGoldPos, or initGold to rebuild.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/thread/shared_mutex.hpp>

#include "tessor/IData.h"

namespace qnservice {

class CInstrumentFee;
class COrderDetail;
class CPositionDetail;

class CSingleMarginSum {
public:
    typedef std::map<uint64_t, boost::shared_ptr<IData> > RecordMap;

    // Value of the excluded-code entries: the single-side margin flag of an instrument outside the rule.
    static constexpr int kExcludedFlag = '0';

    CSingleMarginSum();
    virtual ~CSingleMarginSum();
    CSingleMarginSum(const CSingleMarginSum&) = delete;
    CSingleMarginSum& operator=(const CSingleMarginSum&) = delete;

    // Forgets every record, sum and excluded code.
    void clear();

    // Futures sums anew from the account's orders and positions; instruments whose fee record says they are
    // outside the single-side rule are left out, now and in later updates, until the next rebuild.
    void init(const RecordMap& orders, const RecordMap& positions,
              const std::vector<boost::shared_ptr<CInstrumentFee> >& fees);
    // Gold sums anew, from records of any market and code: only the instrument's group decides.
    void initGold(const RecordMap& orders, const RecordMap& positions);

    // One record into the futures sums: only SHFE and CFFEX records (the spellings above) of instruments not left
    // out; any other record adds nothing, no line.
    void updatePos(const boost::shared_ptr<CPositionDetail>& position);
    // One order into the futures sums by its frozen margin (m_dFrozenMargin): only SHFE and CFFEX orders of
    // instruments not left out; nothing for an empty pointer. The side is the direction alone ('0' buy: long,
    // '1' sell: short), the offset flag is not read: a buy to close with a frozen margin adds to the long sum (a
    // close normally freezes none; calcSingleMargin counts opening orders only). The order's status is not read:
    // an ended order counts its m_dFrozenMargin as a live one does; take it out with removeOrder, or pass it with
    // m_dFrozenMargin 0.
    void updateOrder(const boost::shared_ptr<COrderDetail>& order);
    // One record into the gold sums of its variety.
    void updateGoldPos(const boost::shared_ptr<CPositionDetail>& position);
    // One order into the gold sums of its variety by its frozen margin (m_dFrozenMargin); nothing for an empty
    // pointer.
    void updateGoldOrder(const boost::shared_ptr<COrderDetail>& order);

    // A record that left the account: what it last counted is taken out of the sums it went to and the record
    // is forgotten. A record never counted changes nothing.
    void removePos(const boost::shared_ptr<CPositionDetail>& position);
    // An order that left the account: what it last counted in the futures sums is taken out and it is forgotten.
    // Only SHFE and CFFEX orders; one never counted changes nothing.
    void removeOrder(const boost::shared_ptr<COrderDetail>& order);
    // A position that left the account: what it last counted in the gold sums is taken out and it is forgotten;
    // one never counted changes nothing.
    void removeGoldPos(const boost::shared_ptr<CPositionDetail>& position);
    // An order that left the account: what it last counted in the gold sums is taken out and it is forgotten; one
    // never counted changes nothing.
    void removeGoldOrder(const boost::shared_ptr<COrderDetail>& order);

    // Long-side sum of the single-side margin product of a product id; 0.0 when nothing was summed. The product's
    // single-side margin is the larger of this and getProductShort, which the caller takes.
    double getProductLong(const std::string& productId);
    // Short-side sum of the single-side margin product of a product id; 0.0 when nothing was summed.
    double getProductShort(const std::string& productId);
    // Gold sum of a variety: the group number of "getCalcGoldSingleMargin" (ConfigCollector::getCalcGoldSingleMargin
    // of the instrument id), not a code; 0.0 when nothing was summed under it.
    double getGoldLong(const int& variety);
    // Short-side gold sum of a variety (the group number of "getCalcGoldSingleMargin", not a code); 0.0 when
    // nothing was summed under it.
    double getGoldShort(const int& variety);

private:
    // The identity and side of one record as the sums see it.
    struct CEntry {
        uint64_t m_nRecordKey;
        std::string m_strMarket;
        std::string m_strProductId;
        std::string m_strInstrumentId;
        int m_nDirection;
        double m_dMargin;
    };
    static CEntry entryOf(const CPositionDetail& position);
    static CEntry entryOf(const COrderDetail& order);

    void clearLocked();
    bool isFuturesCounted(const CEntry& entry) const;
    void addFuturesLocked(std::map<uint64_t, double>& remembered, const CEntry& entry);
    void addGoldLocked(std::map<uint64_t, double>& remembered, const CEntry& entry);
    void removeFuturesLocked(std::map<uint64_t, double>& remembered, const CEntry& entry);
    void removeGoldLocked(std::map<uint64_t, double>& remembered, const CEntry& entry);
    void addToProduct(const CEntry& entry, double delta);
    void addToGold(const CEntry& entry, double delta);

    boost::shared_mutex m_mutex;
    std::map<uint64_t, double> m_mapPositionMargins;
    std::map<uint64_t, double> m_mapOrderMargins;
    std::map<uint64_t, double> m_mapProductLong;
    std::map<uint64_t, double> m_mapProductShort;
    std::map<int, double> m_mapGoldLong;
    std::map<int, double> m_mapGoldShort;
    std::map<uint64_t, int> m_mapExcludedCodes;
};

}  // namespace qnservice
