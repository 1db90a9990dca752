#pragma once
// Services over position-statistics records (CPositionStatics).
//
// Every function is static, takes no lock of its own and changes the record in place: the caller holds it
// exclusively (the account store's lock when it lives in a store).

#include <list>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"
#include "record/TradeEnums.h"

namespace qnservice {

class CAccountData;

class CPositionStaticsHelper {
public:
    CPositionStaticsHelper() = delete;

    // Values the record from the instrument's latest price record: last and reference price on the tick (the reference
    // price not on futures accounts), the futures margin of a closed market, market value, position and float profit,
    // profit rate, the margin that follows the reference price (only with settings) and the stock-option margins. In
    // an open market no futures margin is computed from the rates: a today record's m_dMargin is only scaled by new
    // price / old price (the reference price while set, else the last price), and only with settings (a CCalcInfo;
    // without one, or without an old price, the margin is kept: INFO once per account and instrument; a futures
    // refresh never moves m_dReferencePrice, so a futures record pushed with it set keeps its margin too, said the
    // same way: leave it 0), so a record pushed with margin 0 keeps 0, no line; set its margin first
    // (CInstrumentFeeHelper::calcMargin) or value position details instead. A null price record, a record without
    // account or an instrument found neither in the data center nor in the fee record leaves the record unchanged; so
    // does a Shenzhen ("SZ") instrument whose DayCountFromIPO is 0 (its first day, and the record default): nothing
    // valued, INFO once per instrument "CPositionStaticsHelper::refreshByPrice : instrument SZ.<code> has
    // DayCountFromIPO 0 (...): not valued by price". An instrument of VolumeMultiple 0 (the record default until
    // set; 1 for a stock) values at 0: INFO once per instrument "... has VolumeMultiple 0 (the record default):
    // every figure it multiplies (value, profits) is 0 ...". useSettlementPrice: value at the quote's settlement
    // price once it is published. The text argument is not read. The cost read is m_dPositionCost and m_dAvgPrice (and
    // m_dOpenPrice); CostData fills
    // m_dTotalCost and m_dSingleCost, so a host that books stock costs there copies them over first (position cost =
    // total cost, average and open price = single cost). Connect holdings of broker types 7 and 11: the market value
    // stays in HKD, the profits are in CNY at m_dExchangeRate (position profit = rate x market value -
    // m_dPositionCost, float profit = (rate x price - m_dAvgPrice) x volume), so the cost and the average are read as
    // CNY; the rate is not fetched here (getPositionRate; the record default is 1.0, said at INFO once per account
    // and instrument "... connect statistic <market>.<code> of account <key> has exchange rate (m_dExchangeRate) 1.0
    // ..."). Type 8 gets no rate: everything
    // in HKD. Bonds (DataHelper::isLoanNoInterest: a bond code, no convertible): m_dLastPrice taken from the quote and
    // m_dReferencePrice get the instrument's AmountInterest (bit 24 unread), so market value and profits answer the
    // full price, the profit holding the interest against a cost taken at the clean price.
    static void refreshByPrice(CPositionStatics& statics, boost::shared_ptr<CPriceData> price,
                               boost::shared_ptr<CInstrumentFee> fee, boost::shared_ptr<CCalcInfo> settings,
                               const std::string& unused, bool useSettlementPrice);
    // Premium value (m_dRoyalty, signed by direction), market value and exercise value (m_dRealHoldMargin) of a
    // futures-option position valued at `price`, with the multiples of CPositionDetailHelper::refreshFtOptionProfit
    // (the option's own for the premium, the underlying future's for the exercise value).
    static void refreshFtOptionProfit(CPositionStatics& statics, const boost::shared_ptr<CInstrumentFee>& fee,
                                      const double& price);
    // Sets to 0 exactly: m_nVolume, m_nAltVolume, m_dPositionCost, m_dOpenPrice, m_dAvgPrice, m_dPositionProfit,
    // m_dFloatProfit, m_dMargin, m_nCloseVolume, m_nTradeCount, m_nTodayOpenVolume and m_nOrderCount. Every other
    // field stays: the costs CostData fills (m_dStockCost, m_dTotalCost, m_dSingleCost), m_dCloseProfit, market
    // value, the usable, frozen and yesterday volumes, prices, profit rate, exchange rate and option margins.
    static void clear(CPositionStatics& statics);

    // The exchange rate of a connect position (broker type 7 Shanghai, 8 Hong Kong or 11 Shenzhen connect) into
    // m_dExchangeRate, from the data center's exchange-rate record of the account or, failing that, of its main
    // account: the mean of the two reference rates (CExchangeRateInfo::m_dBuyRate, m_dSellRate) when the platform
    // values profits at the middle rate, else the sell reference rate m_dSellRate times one plus its adjustment
    // m_dSellRateAdjust. Left as it is without a record (a connect account: INFO once per account "getPositionRate :
    // connect account <id> (broker type <n>) has no exchange rate in the data center ..."), for other types,
    // and when a rate it needs is unset (DBL_MAX: a row of the market table that carries m_dExchangeRate alone
    // has neither reference rate); then INFO once per account, DEBUG after: "getPositionRate : exchange rate of
    // account <account id> leaves the sell reference rate or its adjustment unset: the holding's rate is left as
    // it was" ("the sell or buy reference rate" at the middle rate).
    static void getPositionRate(CPositionStatics& statics);
    // The same; an empty pointer does nothing.
    static void getPositionRate(boost::shared_ptr<CPositionStatics> statics);

    // ---- Keys, lookup and log texts (CPositionStaticsHelperKeys.cpp) ---------------------------------------

    // Account key (empty for no account), market, code, direction and hedge flag joined by KEY_SPLITTER, with
    // the key flag's digit written straight after the hedge flag ("<account key>____SH____600000____48____491").
    // No key text, side flag or securities account: this is not the key the store files statistics under, so it
    // finds no stored record. For a store lookup use CPositionStatics::genKey (its getKey, nine parts) or
    // getPosition. Parameter order: direction, then hedge flag (as CPositionStatics::genKey), the reverse of
    // CPositionDetail::genKey (hedge flag, then direction).
    static std::string genKey(boost::shared_ptr<CAccountInfo> account, const std::string& market,
                              const std::string& code, int direction, int hedgeFlag, bool keyFlag);
    // The store's record of the side without securities account, else the one under the account's default
    // securities account of the market; empty for no store or no such record. keyFlag is the statistic's today
    // flag (m_bIsToday, the sixth part of CPositionStatics::genKey): true finds today's statistic, false the
    // earlier one; keyText is its m_strKeyText ("" when the host set none); sideFlag its m_nSideFlag (a key part too:
    // SIDE_FLAG_RIGHT, '0', the record's default, for an ordinary holding; a stock-option writer's side otherwise).
    static boost::shared_ptr<CPositionStatics> getPosition(const boost::shared_ptr<CAccountData>& store,
                                                           const std::string& market, const std::string& code,
                                                           const EEntrustBS& direction,
                                                           const EHedge_Flag_Type& hedgeFlag, bool keyFlag,
                                                           const std::string& keyText, const ESideFlag& sideFlag);
    // The hash of a stock account's main shareholder account of the market (its stored CSecuAccount records,
    // else the account's own number for SH, SZ, NEEQ and BJ); 0 for other accounts or when there is none.
    static long long getDefaultSeucAccount(const boost::shared_ptr<CAccountInfo>& account, const std::string& market);
    // The securities account when set, else the default one of the market.
    static long long getSecuAccount(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                                    long long secuAccount);
    // The futures or stock form by broker type; empty for an empty pointer or a record without account. The stock
    // form's "yes" is m_nYesterdayVolume, "canUse" m_nCanUseVolume, "road" m_nOnRoadVolume and "scost"
    // m_dStockCost (not m_dPositionCost or the cost data's totals). An unset (DBL_MAX) double prints two ways in the
    // stock form: "mv" shortest ("1.7976931348623157e+308"), "scost" with two decimals (all 309 digits and ".00").
    static std::string getLogString(boost::shared_ptr<CPositionStatics> statics);
    // The short forms, one blank apart, empty entries skipped; list and map give the same text in the same order.
    static std::string getLogString(const std::list<boost::shared_ptr<CPositionStatics> >& statics);
    static std::string getLogString(const std::map<std::string, boost::shared_ptr<CPositionStatics> >& statics);
};

}  // namespace qnservice
