#pragma once
// Stock-option combinations: the combination positions an account holds and the strategy parameter of a
// combination order.

#include <cstdint>
#include <string>

#include "records/AccountInfo.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One combination position: two option legs held together under one combination id. Leg sides are ESideFlag
// character codes: '0' the right side (bought), '1' the obligation side (sold), '2' the covered obligation side
// (sold, covered by the underlying). The strategy codes: "CNSJC" bull call spread, "PXSJC" bear put spread,
// "PNSJC" bull put spread, "CXSJC" bear call spread, "KS" short straddle, "KKS" short strangle.
class CStkOptCombPositionDetail : public IData {
    VARNEL_RECORD(CStkOptCombPositionDetail, RECORD_STK_OPT_COMB_POSITION_DETAIL,
        (85001, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (85002, std::string, m_strExchangeID, "exchangeID", {})
        (85003, std::string, m_strCombID, "combID", {})              // the exchange's combination id
        (85004, std::string, m_strInstrumentID, "instrumentID", {})  // the strategy code of the combination
        (85005, std::string, m_strInstrumentName, "instrumentName", {})
        (85006, std::string, m_strFirstCode, "firstCode", {})
        (85007, int, m_nFirstSide, "firstSide", '0')
        (85008, std::string, m_strSecondCode, "secondCode", {})
        (85009, int, m_nSecondSide, "secondSide", '0')
        (85010, int, m_nVolume, "volume", 0)
        (85011, int, m_nFrozenVolume, "frozenVolume", 0)
        (85012, double, m_dMargin, "margin", 0.0)
        (85013, std::string, m_strSecuAccount, "stockHolder", {})
        (85014, std::string, m_strOpenDate, "openDate", {}))

public:
    // genKey of the record's account, market and combination id.
    std::string getKey() const override;
    // Account key, market and combination id joined by KEY_SPLITTER.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& combID);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& combID, int flag);
};

// What a combination order makes or unmakes: the strategy and its legs. The second leg code is empty for a
// one-leg strategy.
class COptionCombStrategyParam : public IData {
    VARNEL_RECORD(COptionCombStrategyParam, RECORD_OPTION_COMB_STRATEGY_PARAM,
        (3090101, std::string, m_strExchangeID, "exchangeID", {})
        (3090102, std::string, m_strStrategyCode, "strategyCode", {})
        (3090103, std::string, m_strCombID, "combID", {})  // the combination to unmake, empty when making one
        (3090104, std::string, m_strFirstCode, "firstCode", {})
        (3090105, int, m_nFirstSide, "firstSide", '0')
        (3090106, std::string, m_strSecondCode, "secondCode", {})
        (3090107, int, m_nSecondSide, "secondSide", '0')
        (3090108, int, m_nFirstVolume, "firstVolume", 0)
        (3090109, int, m_nSecondVolume, "secondVolume", 0))
};

}  // namespace qnservice
