#pragma once
// Futures combination positions: one record per leg of a position opened by a two-leg combined order ("SP a&b").
// Stock-option combinations are CStkOptCombPositionDetail (records/OptionCombRecords.h).

#include <cstdint>
#include <string>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One leg of a combination position. The two legs share the combination trade id and differ by their leg id
// (0 the first leg, 1 the second). Only one leg of a pair carries the pair's margin; the other holds 0 in the
// margin, exchange margin, rates and multiple. Direction and hedge flag are character codes held in ints.
class CCombinePositionDetail : public IData {
    VARNEL_RECORD(CCombinePositionDetail, RECORD_COMBINE_POSITION_DETAIL,
        (60201, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (60202, std::string, m_strOpenDate, "openDate", {})  // first key text of the leg's position detail
        (60203, std::string, m_strExchangeID, "exchangeID", {})
        (60204, std::string, m_strComTradeID, "comTradeID", {})  // shared by the two legs
        (60205, std::string, m_strTradeID, "tradeID", {})        // second key text of the leg's position detail
        (60206, std::string, m_strInstrumentID, "instrumentID", {})  // the leg code
        (60207, int, m_nHedgeFlag, "hedgeFlag", '1')
        (60208, int, m_nDirection, "direction", '0')  // '0' long, otherwise short
        (60209, int, m_nVolume, "volume", 0)
        (60210, double, m_dMargin, "margin", 0.0)  // the pair's margin when this leg carries it
        (60211, double, m_dExchangeMargin, "exchangeMargin", 0.0)
        (60212, double, m_dMarginRateByMoney, "marginRateByMoney", 0.0)    // of the leg's direction
        (60213, double, m_dMarginRateByVolume, "marginRateByVolume", 0.0)  // of the leg's direction
        (60214, int, m_nLegId, "legId", 0)
        (60215, int, m_nVolumeMultiple, "volumeMultiple", 0)
        (60216, std::string, m_strComInstrumentID, "comInstrumentID", {})  // the combined code of the order
        (60217, double, m_dLegPrice, "legPrice", 0.0)  // the price the leg's margin is computed at
        (60218, std::string, m_strExchangeName, "exchangeName", {})
        (60219, std::string, m_strProductID, "productID", {})
        (60220, std::string, m_strInstrumentName, "instrumentName", {})  // the leg name
        (60221, std::string, m_strComInstrumentName, "comInstrumentName", {})
        (60222, bool, m_bIsToday, "isToday", false))

public:
    // genKey of the record's account, market, combination trade id and leg id.
    std::string getKey() const override;
    // Account key, market, combination trade id and leg id (decimal) joined by KEY_SPLITTER.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& comTradeID, int legId);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& comTradeID, int legId, int flag);
};

}  // namespace qnservice
