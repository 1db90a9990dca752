#pragma once
// Holdings of an account: position details (one opening each), position statistics (one per instrument, side
// and securities account) and gold storage.

#include <cfloat>
#include <cstdint>
#include <string>

#include "records/AccountInfo.h"
#include "records/OrderRecords.h"
#include "records/RecordIds.h"
#include "tessor/RecordMacros.h"

namespace qnservice {

// One open holding: one instrument, direction, hedge flag and opening trade. Codes are character codes held in
// ints. Shares with CPositionStatics the amounts from m_dCommission to m_dPledgeAmount (copied one to one when
// one is made from the other).
class CPositionDetail : public IData {
    VARNEL_RECORD(CPositionDetail, RECORD_POSITION_DETAIL,
        (54501, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (54502, std::string, m_strExchangeID, "exchangeID", {})
        (54503, std::string, m_strExchangeName, "exchangeName", {})
        (54504, std::string, m_strProductID, "productID", {})
        (54505, std::string, m_strProductName, "productName", {})
        (54506, std::string, m_strInstrumentID, "instrumentID", {})
        (54507, std::string, m_strInstrumentName, "instrumentName", {})
        (54508, int, m_nHedgeFlag, "hedgeFlag", '1')
        (54509, int, m_nDirection, "direction", '0')  // '0' long, '1' short
        // Trading day of the opening; part of the key: a detail pushed with another open date is a new record
        // beside the old one (removeData the old one first).
        (54510, std::string, m_strOpenDate, "openDate", {})
        (54511, std::string, m_strTradeID, "tradeID", {})    // id of the opening trade
        (54512, int64_t, m_nVolume, "posVolume", 0)
        (54513, double, m_dOpenPrice, "openPrice", 0.0)
        (54514, double, m_dMargin, "margin", 0.0)
        (54515, double, m_dOpenCost, "openCost", 0.0)
        // Other than futures and outer holdings: the price the holding is valued at (each refresh's last price).
        // Futures and outer holdings are valued at m_dLastPrice; a refresh writes this only while it is unset (0 or
        // DBL_MAX): the quote's settlement price, else its last, else its pre-settlement price. Margin price type
        // '2' reads it, so before a settlement-time refresh write the settlement price (or DBL_MAX) into it.
        (54516, double, m_dSettlementPrice, "settlementPrice", 0.0)
        (54517, int64_t, m_nCloseVolume, "closeVolume", 0)
        (54518, double, m_dCloseAmount, "closeAmount", 0.0)
        (54519, double, m_dFloatProfit, "floatProfit", 0.0)  // against the open price (the open profit)
        (54520, double, m_dCloseProfit, "closeProfit", 0.0)
        (54521, double, m_dMarketValue, "marketValue", 0.0)
        (54522, double, m_dPositionCost, "positionCost", 0.0)
        (54523, double, m_dPositionProfit, "positionProfit", 0.0)
        (54524, double, m_dLastSettlementPrice, "lastSettlementPrice", 0.0)
        (54525, double, m_dInstrumentValue, "instrumentValue", 0.0)
        (54526, bool, m_bIsToday, "isToday", false)
        (54527, boost::shared_ptr<CKpOrderTag>, m_orderTag, "orderTag", {})  // taken over from the opening deal
        (54528, std::string, m_strSecuAccount, "stockHolder", {})          // shareholder account number
        // The host's figures, kept as pushed: no call derives the frozen, usable (T+1) or yesterday volume, nor
        // m_nTodayOpenVolume; CPositionDetailHelper::refreshByVolChange moves can-use or on-road by a given change.
        (54529, int64_t, m_nFrozenVolume, "frozenVolume", 0)
        (54530, int64_t, m_nCanUseVolume, "canUseVolume", 0)
        (54531, int64_t, m_nOnRoadVolume, "onRoadVolume", 0)
        (54532, int64_t, m_nYesterdayVolume, "yesterdayVolume", 0)
        (54533, double, m_dLastPrice, "lastPrice", 0.0)
        (54534, double, m_dProfitRate, "profitRate", 0.0)
        (54535, int, m_nPositionType, "positionType", '0')  // '4' a leg of a combination
        (54536, std::string, m_strExpireDate, "expireDate", {})  // of a repo holding, else empty
        (54537, std::string, m_strComTradeID, "comTradeID", {})  // combination the holding belongs to
        (54538, int, m_nLegId, "legId", 0)                       // 0 the first leg, otherwise the second
        (54539, double, m_dStockCost, "stockCost", 0.0)
        (54540, int, m_nSideFlag, "sideFlag", '0')  // ESideFlag: '0' long, '1' short carrying margin, '2' covered
        (54541, double, m_dExchangeRate, "exchangeRate", 1.0)  // to the account's currency (connect holdings)
        (54542, double, m_dRealHoldMargin, "realHoldMargin", 0.0)
        (54543, double, m_dRoyalty, "royalty", 0.0)
        (54544, double, m_dUnderlyingPrice, "underlyingPrice", 0.0)
        (54545, double, m_dOptionMargin, "optionMargin", DBL_MAX)  // until computed
        (54546, int, m_nCoveredVolume, "coveredVolume", 0)
        (54547, int64_t, m_nSecuAccount, "secuAccount", 0)  // CSecuAccount::genHashKey(market, account, 0); 0: none
        // Cost of the position cost store.
        (54548, double, m_dTotalCost, "totalCost", 0.0)
        (54549, double, m_dSingleCost, "singleCost", 0.0)
        // Further volumes and values.
        (54550, std::string, m_strTradeDate, "tradeDate", {})
        (54551, std::string, m_strTodayText, "todayText", {})  // "1" or "0"
        (54552, int64_t, m_nOpenVolume, "openVolume", 0)
        (54553, int64_t, m_nCarriedVolume, "carriedVolume", 0)  // carried over from earlier days
        (54554, int64_t, m_nLockedUnderlyingVolume, "lockedUnderlyingVolume", 0)
        (54555, int64_t, m_nLongVolume, "longVolume", 0)
        (54556, int64_t, m_nTodayOpenVolume, "todayOpenVolume", 0)
        (54557, int64_t, m_nTodayCloseVolume, "todayCloseVolume", 0)
        (54559, int, m_nAttribute, "attribute", 0)
        (54560, std::string, m_strRemark, "remark", {})
        (54561, double, m_dRatio, "ratio", 0.0)
        // Amounts shared with the position statistics.
        (54562, double, m_dCommission, "commission", 0.0)
        (54563, double, m_dFrozenMargin, "frozenMargin", 0.0)
        (54564, double, m_dFrozenCommission, "frozenCommission", 0.0)
        (54565, double, m_dInterest, "interest", 0.0)
        (54566, double, m_dExchangeMargin, "exchangeMargin", 0.0)
        (54567, double, m_dCostPrice, "costPrice", 0.0)
        (54568, double, m_dPledgeAmount, "pledgeAmount", 0.0)
        (54569, double, m_dPreMarketValue, "preMarketValue", 0.0)
        (54570, int, m_nPfFlag, "pfFlag", 0))  // the further number of a portfolio holding

public:
    // genKey of the holding's account, market, code, hedge flag, direction, open date, trade id, an empty third
    // text, side flag and securities account number m_nSecuAccount (not the text m_strSecuAccount). Two holdings
    // that differ only in m_strSecuAccount share one key, and the later overwrites the earlier. The library does
    // not derive the number from the text: set m_nSecuAccount = CSecuAccount::genHashKey(market, text, 0).
    std::string getKey() const override;
    // Account key, market, code, hedge flag, direction, the three texts, side flag and securities account joined
    // by KEY_SPLITTER; flags and numbers in decimal, a flag as its character code (hedge '1' gives "49",
    // direction '0' "48"). Parameter order: hedge flag, then direction, the reverse of CPositionStatics::genKey
    // and CPositionStaticsHelper::genKey (direction, then hedge flag); both are ints, so a swap compiles.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code, int hedgeFlag, int direction, const std::string& text1,
                              const std::string& text2, const std::string& text3, int sideFlag, int64_t secuAccount);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& code, int hedgeFlag, int direction, const std::string& text1,
                               const std::string& text2, const std::string& text3, int sideFlag,
                               int64_t secuAccount, int flag);
};

// The position of an account in one instrument, direction, hedge flag and securities account.
class CPositionStatics : public IData {
    VARNEL_RECORD(CPositionStatics, RECORD_POSITION_STATICS,
        (54701, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (54702, std::string, m_strExchangeID, "exchangeID", {})
        (54703, std::string, m_strExchangeName, "exchangeName", {})
        (54704, std::string, m_strProductID, "productID", {})
        (54705, std::string, m_strInstrumentID, "instrumentID", {})
        (54706, std::string, m_strInstrumentName, "instrumentName", {})
        (54707, int, m_nDirection, "direction", '0')
        (54708, int, m_nHedgeFlag, "hedgeFlag", '1')
        (54709, bool, m_bIsToday, "isToday", false)
        (54710, int64_t, m_nVolume, "posVolume", 0)  // the position ("pos")
        (54711, int64_t, m_nAltVolume, "altVolume", 0)
        (54712, double, m_dPositionCost, "positionCost", 0.0)
        // The open price as sent; the library averages nothing into it: posDetail2Static writes the detail's
        // open price (merged: the first detail's, as m_dAvgPrice), clear() 0.
        (54713, double, m_dOpenPrice, "openPrice", 0.0)
        (54714, double, m_dPositionProfit, "positionProfit", 0.0)
        (54715, double, m_dFloatProfit, "floatProfit", 0.0)  // against the average price (the open profit)
        // Base of the float profit (the position price). Not an average of a merge: posDetail2Static writes the
        // first detail's open price; the average open price is m_dPositionCost / (m_nVolume x VolumeMultiple).
        (54716, double, m_dAvgPrice, "avgPrice", 0.0)
        (54717, double, m_dMargin, "margin", 0.0)
        (54718, int64_t, m_nCloseVolume, "closeVolume", 0)
        (54719, double, m_dMarketValue, "marketValue", 0.0)
        (54720, int, m_nTradeCount, "tradeCount", 0)
        // m_nTodayOpenVolume, m_nFrozenVolume, m_nCanUseVolume, m_nYesterdayVolume: the host's, as on the detail
        // (CPositionStaticsHelper::clear zeroes m_nTodayOpenVolume).
        (54721, int64_t, m_nTodayOpenVolume, "todayOpenVolume", 0)
        (54722, int, m_nOrderCount, "orderCount", 0)
        (54723, int64_t, m_nFrozenVolume, "frozenVolume", 0)
        (54724, int64_t, m_nCanUseVolume, "canUseVolume", 0)
        (54725, int64_t, m_nOnRoadVolume, "onRoadVolume", 0)
        (54726, int64_t, m_nYesterdayVolume, "yesterdayVolume", 0)
        (54727, double, m_dReferencePrice, "referencePrice", 0.0)  // price the margin was last computed at
        (54728, double, m_dProfitRate, "profitRate", 0.0)
        (54729, double, m_dLastPrice, "lastPrice", 0.0)
        (54730, int, m_nSideFlag, "sideFlag", '0')  // ESideFlag
        (54731, double, m_dStockCost, "stockCost", 0.0)
        (54732, double, m_dExchangeRate, "exchangeRate", 1.0)
        (54733, int64_t, m_nTodayLongVolume, "todayLongVolume", 0)
        (54734, int64_t, m_nTodayShortVolume, "todayShortVolume", 0)
        (54735, double, m_dRealHoldMargin, "realHoldMargin", 0.0)
        (54736, double, m_dRoyalty, "royalty", 0.0)
        (54737, double, m_dUnderlyingPrice, "underlyingPrice", 0.0)
        (54738, double, m_dOptionMargin, "optionMargin", DBL_MAX)
        (54739, int, m_nCoveredVolume, "coveredVolume", 0)
        (54740, int64_t, m_nSecuAccount, "secuAccount", 0)  // CSecuAccount::genHashKey(market, account, 0); 0: none
        (54741, std::string, m_strKeyText, "keyText", {})    // the text part of the key
        (54742, std::string, m_strSecuAccount, "stockHolder", {})
        (54743, std::string, m_strExpireDate, "expireDate", {})
        (54744, int64_t, m_nCanUseVolume2, "canUseVolume2", 0)
        (54745, int64_t, m_nYesterdayVolume2, "yesterdayVolume2", 0)
        (54746, double, m_dExchangeRate2, "exchangeRate2", 1.0)
        (54747, int64_t, m_nTodayVolume, "todayVolume", 0)
        (54748, double, m_dSettlementPrice, "settlementPrice", 0.0)
        (54749, double, m_dTotalCost, "totalCost", 0.0)
        (54750, double, m_dSingleCost, "singleCost", 0.0)
        (54751, std::string, m_strRemark, "remark", {})
        (54752, std::string, m_strRemark2, "remark2", {})
        (54753, int, m_nAttribute, "attribute", 0)
        (54754, int, m_nAttribute2, "attribute2", 0)
        // Amounts shared with the position detail.
        (54755, double, m_dCommission, "commission", 0.0)
        (54756, double, m_dFrozenMargin, "frozenMargin", 0.0)
        (54757, double, m_dFrozenCommission, "frozenCommission", 0.0)
        (54758, double, m_dInterest, "interest", 0.0)
        (54759, double, m_dExchangeMargin, "exchangeMargin", 0.0)
        (54760, double, m_dCostPrice, "costPrice", 0.0)
        (54761, double, m_dPledgeAmount, "pledgeAmount", 0.0)
        (54762, double, m_dPreMarketValue, "preMarketValue", 0.0)
        (54763, double, m_dCloseProfit, "closeProfit", 0.0)
        (54764, std::string, m_strForeignMarket, "foreignMarket", {}))  // market text of a foreign instrument

public:
    // genKey of the record's account, market, code, direction, hedge flag, today flag, key text, side flag and
    // securities account.
    std::string getKey() const override;
    // Account key, market, code, direction, hedge flag, today flag as 1 or 0, key text, side flag and
    // securities account joined by KEY_SPLITTER; numbers in decimal, a flag as its character code (direction
    // '0' gives "48", hedge '1' "49", side '0' "48"). The store files statistics under this key (getKey), nine
    // parts; CPositionStaticsHelper::genKey builds another, shorter key that finds no stored record. Parameter
    // order: direction, then hedge flag (as CPositionStaticsHelper::genKey), the reverse of CPositionDetail::genKey.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code, int direction, int hedgeFlag, bool today,
                              const std::string& keyText, int sideFlag, int64_t secuAccount);
    // utils::hash of genKey of the same arguments, the hash key a stored record of them has; `flag` is not read.
    static uint64_t genHashKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                               const std::string& code, int direction, int hedgeFlag, bool today,
                               const std::string& keyText, int sideFlag, int64_t secuAccount, int flag);
};

// Gold held in storage at the exchange, per variety.
class GoldQueryStorageResp : public IData {
    VARNEL_RECORD(GoldQueryStorageResp, RECORD_GOLD_STORAGE,
        (722701, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (722702, std::string, m_strExchangeID, "exchangeID", {})
        (722703, std::string, m_strVarietyName, "varietyName", {})
        (722704, std::string, m_strVarietyCode, "varietyCode", {})
        (722705, double, m_dTotalStorage, "totalStorage", 0.0)  // the amount held
        (722706, double, m_dAvailableStorage, "availableStorage", 0.0)
        (722707, double, m_dFrozenStorage, "frozenStorage", 0.0)
        (722708, double, m_dPendingStorage, "pendingStorage", 0.0)
        (722709, double, m_dLastPrice, "lastPrice", 0.0)
        (722710, double, m_dStorageProfit, "storageProfit", 0.0)
        (722711, double, m_dStorageCost, "storageCost", 0.0)
        (722712, double, m_dStorageValue, "storageValue", 0.0))

public:
    // Account key and variety code.
    std::string getKey() const override;
};

// How one futures operation of an order about to be sent changes a position: the operation (open, close
// yesterday, close today, ...) and the volume and price it takes.
class CPositionDelta : public IData {
    VARNEL_RECORD(CPositionDelta, RECORD_POSITION_DELTA,
        (3334001, boost::shared_ptr<CAccountInfo>, m_accountInfo, "accountInfo", {})
        (3334002, std::string, m_strExchangeID, "exchangeID", {})
        (3334003, std::string, m_strProductID, "productID", {})
        (3334004, std::string, m_strInstrumentID, "instrumentID", {})
        (3334005, std::string, m_strInstrumentName, "instrumentName", {})
        (3334006, int, m_nHedgeFlag, "hedgeFlag", '1')       // EHedge_Flag_Type
        (3334007, int, m_nVolume, "volume", 0)
        (3334008, double, m_dPrice, "price", 0.0)
        (3334009, int, m_nOperationType, "operationType", -1))  // EOperationType

public:
    // genKey of the record's account, market, code, hedge flag and operation.
    std::string getKey() const override;
    // Account key (empty for no account), market, code, hedge flag and operation joined by KEY_SPLITTER;
    // numbers in decimal.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code, int hedgeFlag, int operation);
};

}  // namespace qnservice
