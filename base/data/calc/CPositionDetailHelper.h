#pragma once
// Services over position details (CPositionDetail) as records among others.
//
// Every function is static, takes no lock of its own and works on the caller's records and containers.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/AccountRecords.h"
#include "records/FeeRecords.h"
#include "records/MarketRecords.h"
#include "records/PositionRecords.h"

namespace qnservice {

class CAccountData;

namespace valuation {
struct CValuedInstrument;
}

// Whether the exchange-rate valuation of positions on the platform uses the middle of the two reference rates.
bool isUseMidRateCalcProfit(int platformId);

class CPositionDetailHelper {
public:
    CPositionDetailHelper() = delete;

    // Fills an existing detail from a statistics record: one holding opened on the trade date (the store's trade
    // date of the record's account when the text is empty; a store before setTradeDate has none, and then the open
    // date is empty: INFO once per account), without trade id, combination, order tag or closed amounts. Nothing
    // happens when either pointer is empty (an empty detail with a statistic: INFO once per statistic, DEBUG after,
    // "CPositionDetailHelper::translate : an empty detail pointer for statistic <key>: nothing filled (...)").
    // Detail member <- statistic member:
    //   identity, m_nDirection, m_nHedgeFlag, m_nVolume, m_dOpenPrice, m_dMargin, m_bIsToday <- the same;
    //   m_dOpenCost and m_dPositionCost <- m_dPositionCost; m_dSettlementPrice <- m_dReferencePrice;
    //   m_dMarketValue and m_dInstrumentValue <- m_dMarketValue; m_dExchangeRate <- m_dExchangeRate2;
    //   m_dFloatProfit, m_dPositionProfit, m_dLastPrice, m_dProfitRate, the volumes (frozen, can-use, on-road,
    //   yesterday), the stock-option fields, m_dRoyalty and the eight amounts both records carry <- the same;
    //   m_strOpenDate <- the trade date (never the opening's own date); m_strProductName, m_strTradeID and
    //   m_strComTradeID emptied; m_nLegId, m_nCloseVolume, m_dCloseAmount, m_dCloseProfit and
    //   m_dLastSettlementPrice 0; m_nPositionType '0'.
    // The statistic's own m_dSettlementPrice is not read: a statistic the host fills there only (and not
    // m_dReferencePrice) gives settlement price 0. A statistic from posDetail2Static carries the detail's
    // m_dOpenCost as its cost, so the way back gives the open cost as position cost too.
    static void translate(const boost::shared_ptr<CPositionStatics>& statics, boost::shared_ptr<CPositionDetail>& detail,
                          std::string tradeDate);
    // Replaces the details by one new detail per statistics record (other records are skipped), each under its
    // own hash key; a later detail with the same key replaces an earlier one. The detail key holds no today flag,
    // key text or open price, so two statistics of one code, direction and hedge flag (today's and yesterday's,
    // or two from posDetail2Static without merge) leave one detail, the later in map order; INFO once per detail
    // key (DEBUG after): "CPositionDetailHelper::translate : statistic <key> gives the position detail key <key>
    // of an earlier statistic: the later replaces it (...)".
    static void translate(const std::string& tradeDate, const std::map<uint64_t, boost::shared_ptr<IData> >& statics,
                          std::map<uint64_t, boost::shared_ptr<IData> >& details);

    // The trade date of the account store registered under the key; empty when there is none.
    static std::string getTradeDate(const std::string& accountKey);

    // One new statistics record per detail (other records are skipped), appended in input order; with merge one
    // record per market and code (whatever the direction and hedge flag), netting opposite directions, appended
    // in the order of the group keys. Statistic member <- detail member:
    //   identity, m_nDirection, m_nHedgeFlag, m_nVolume (merge: its absolute value), m_dMargin <- the same;
    //   m_dPositionCost <- m_dOpenCost (merge: its absolute value), not the detail's m_dPositionCost;
    //   m_dOpenPrice and m_dAvgPrice <- m_dOpenPrice; m_dMarketValue <- m_dInstrumentValue (not m_dMarketValue);
    //   m_dReferencePrice <- m_dSettlementPrice; m_dExchangeRate and m_dExchangeRate2 <- m_dExchangeRate;
    //   m_nCanUseVolume(2) <- m_nCanUseVolume; m_nYesterdayVolume(2) <- m_nYesterdayVolume;
    //   m_nFrozenVolume <- 0 (merge: m_nFrozenVolume); m_bIsToday <- true;
    //   m_dPositionProfit, m_dProfitRate, m_dLastPrice, m_nOnRoadVolume, m_dStockCost, m_nSideFlag, the
    //   stock-option fields and the eight amounts both records carry (commission, frozen margin and commission,
    //   interest, exchange margin, cost price, pledge amount, previous market value) <- the same.
    // Not carried: the detail's m_dPositionCost, m_dMarketValue, m_dFloatProfit, m_dCloseProfit and m_dRoyalty
    // (the statistic's m_dFloatProfit, m_dCloseProfit, m_dRoyalty and m_dSettlementPrice stay 0: the detail's
    // settlement price is in m_dReferencePrice). The statistic's m_nTodayLongVolume and m_nTodayShortVolume
    // ("tlong", "tshort" of its log text) stay 0 here and in every other call: only the host fills them.
    // Merging a further detail of the same direction adds its m_dPositionCost (not its m_dOpenCost) and its
    // volume; one of the other direction takes its volume off and scales the cost by new volume / old volume;
    // its m_dMargin is added unless DBL_MAX. Nothing else is merged: the other volumes (m_nCanUseVolume,
    // m_nYesterdayVolume, m_nOnRoadVolume, m_nFrozenVolume), the prices (open, average, last) and the values stay
    // the first detail's (1000 usable and 500 bought today merge to 1500 held, 1000 usable): a merged
    // m_dOpenPrice is the first detail's, not the average (2 lots at 3500 and 1 at 3530 give 3500); the average
    // open price is m_dPositionCost / (m_nVolume x VolumeMultiple). A stock detail from
    // CDealDetailHelper::toPositionDetail carries neither cost (stock costs are CostData's), so a merged
    // stock statistic has cost 0: book stock costs through CostData instead. Every new statistic has m_bIsToday
    // true, a yesterday detail's too; the flag is part of a statistic's key, so a pushed yesterday statistic
    // replaces the today one of the same side: copy each detail's m_bIsToday into its statistic before pushing.
    // Without merge, two details of one code, direction and hedge flag (two openings at two prices) give two
    // statistics of one key (getKey): pushed to a store or keyed by hash, the later replaces the earlier without
    // a line; merge them (merge true), or tell them apart by m_strKeyText before pushing.
    // Stock options: m_nCoveredVolume, m_dOptionMargin and m_dRealHoldMargin are the detail's (a covered short's
    // m_nCoveredVolume is 0; its locked volume is the detail's m_nLockedUnderlyingVolume).
    static void posDetail2Static(const std::vector<boost::shared_ptr<IData> >& details,
                                 std::vector<boost::shared_ptr<IData> >& statics, bool merge);

    // ---- Combination legs and split (CPositionDetailHelperSplit.cpp) ----------------------------------------

    // Key of the combination record of a leg holding: CCombinePositionDetail::genKey of its account, market,
    // m_strComTradeID and m_nLegId.
    static std::string getCombinePositionKey(const CPositionDetail& position);
    // The holding of the other leg of a combination leg (position type '4'), through the other leg's
    // combination record; empty for another holding or when either is not stored. The other leg's record is the
    // one of the same account, market and m_strComTradeID with the other m_nLegId (0 and 1); its holding is
    // found under CCombinePositionDetailHelper::genPositionKey of that record, so the holding must carry the
    // record's code, direction, open date and trade id as that key reads them.
    static boost::shared_ptr<CPositionDetail> getCombineRefPosition(const CPositionDetail& position,
                                                                   boost::shared_ptr<CAccountData> account);
    // Keeps `volume` in the holding (revalued in place with refreshBase, not stored again: the caller pushes it)
    // and stores the rest as a new holding under the next free trade id, close figures 0, revalued likewise;
    // returns it. Both parts take the fee record of the account's fee centre and the store's calc info. Empty,
    // nothing changed, unless 0 <= volume < the holding's volume. While a futures market counts as closed (night
    // session for an instrument without night trading, or exchange status '6') the valuation keeps each part's
    // margin and profits, so both then carry the whole holding's margin; so they do without the instrument (centre
    // or fee record: no revaluation) or without the fee record (no margin), no line. The next free id is the first of
    // DataHelper::getNextTradeId's ids not stored now: splitting the holding of deal "S1_5" while "S1_6" is held
    // stores the rest as "S1_7", and the holding booked later from deal "S1_7" (toPositionDetail: trade id = deal
    // id) replaces it, no line. Map broker deal ids holding "_" (replace the "_") before booking.
    static boost::shared_ptr<CPositionDetail> splitPosition(boost::shared_ptr<CAccountData> account,
                                                            boost::shared_ptr<CPositionDetail> position, int volume);

    // ---- Refresh by price (CPositionDetailHelperRefresh.cpp) -----------------------------------------------
    // Each changes the position in place; the caller owns it exclusively. A position without account, or an
    // instrument that cannot be found, leaves the position unchanged; so does a null price record in
    // refreshByPrice. refresh with a null price still runs refreshBase (close profit, costs, margins; a
    // futures option's margin reads its underlying's last price, with getLastPrice's ERROR lines without it).

    // refreshBase, then refreshByPrice. A futures-option holding on a futures account (broker types 1, 5) is
    // valued by refreshFtOptionProfit: m_dMarketValue stays as it was (0 on a new detail), read
    // m_dInstrumentValue; each refresh values it four times (twice while its market counts as closed).
    // A stock-option holding (broker type 6): m_dMarketValue = m_dInstrumentValue = volume x price x
    // VolumeMultiple (negative for a short), position profit = that - m_dOpenCost, float profit = (price -
    // m_dOpenPrice) x volume x VolumeMultiple, not negated for a short. Every such holding of 1 lot or more,
    // long or short, reads its underlying's quote (platform 19999, UnderlyingMarket, UnderlyingCode) into
    // m_dUnderlyingPrice; without it each of the three valuations logs ERROR "getLastPrice failure, use
    // lastCosePrice, platformID:19999, ...". Only a seller (side flag '1') gets option margins: a right ('0') or a
    // covered ('2') holding keeps m_dOptionMargin and m_dRealHoldMargin as they were (DBL_MAX and 0 on a new
    // detail, while toPositionDetail_StockOption books 0 for a covered one).
    // Other holdings: float profit = (price - m_dOpenPrice) x volume x VolumeMultiple and the position profit, both
    // negated for a short (m_nDirection '1': 4 short IF lots from 3,900 at 3,850, multiple 300, +60,000); the position
    // profit from m_dOpenPrice (m_bIsToday) or m_dLastSettlementPrice (0, the record's default: the whole value, said
    // at INFO once per account and instrument "CPositionDetailHelper::refresh : holding <market>.<code> of account
    // <key> is of an earlier day ..."); m_dMarketValue = volume x price on stock and connect holdings, not written on
    // futures or gold ones (read m_dInstrumentValue); m_dProfitRate = position profit / m_dOpenCost (0 without it;
    // platform 10002: price / m_dOpenPrice - 1). Futures and gold get m_dOpenCost = VolumeMultiple x m_dOpenPrice x
    // volume; a stock keeps the host's: put a stock's fees into m_dOpenPrice and set m_dOpenCost = volume x
    // m_dOpenPrice, else the profits leave the fee out while the rate divides by the cost with it.
    // The margin follows the margin price type (HostGuide "Margin price types"); a holding margined at a
    // m_dLastSettlementPrice of 0, the record's default (an earlier day's, or today's under type '1'), gets the
    // rates' by-volume part alone (not a futures option, margined from settlement prices of its own): INFO once
    // per account and instrument "CPositionDetailHelper::refresh : holding
    // <market>.<code> of account <key> has last settlement price (m_dLastSettlementPrice) 0: ...", DEBUG after.
    // A margin the rates cannot give leaves m_dMargin as it was: without a fee record, no line; a fee record without
    // rates of the hedge flag (a stock's record, which carries none, too) or with an unset rate, calcMargin's INFO
    // line once per instrument, DEBUG after. A Shenzhen ("SZ") holding whose instrument has DayCountFromIPO 0
    // (its first trading day; also the record default) gets the base step only, at the detail's own prices (0 on a
    // new detail): INFO once per instrument "CPositionDetailHelper::refresh : instrument SZ.<code> has
    // DayCountFromIPO 0 (...): not valued by price". An instrument of VolumeMultiple 0 (the record default, until
    // the host sets it: 1 for a stock) gives 0 for every figure it multiplies: INFO once per instrument
    // "CPositionDetailHelper::refresh : instrument <market>.<code> has VolumeMultiple 0 (the record default): ...".
    // The price is put on the tick by DataHelper::getPriceTick, which reads the instrument centre: without the
    // instrument there, its INFO line "DataHelper::getPriceTick : no instrument record of [<m>.<c>] ..." comes from
    // this refresh (the code's default precision is used).
    // A detail without m_accountInfo is left as it was (refresh, refreshBase and refreshByPrice alike): INFO once
    // per call and instrument "CPositionDetailHelper::refresh : holding <market>.<code> has no account
    // (m_accountInfo empty): not valued, ...". A direction that is no flag character (the number 1 for '1') is
    // valued as one side by some figures and the other by the rest: INFO once per call and value. A futures
    // holding out of its session (the data center's "SF" and "IF" trade days differ and the instrument has no
    // NightTrading, or its exchange status is '6') keeps its position profit, not revalued (0 on a new detail of
    // today), the float profit and margin following the quote: INFO once per account and instrument
    // "CPositionDetailHelper::refresh : holding <market>.<code> of account <key> counts as out of its trading
    // session ...". A futures or outer holding is valued at its own m_dLastPrice, which a quote without a trade
    // (last price 0 or unset) leaves as it was: a new detail (0) then counts its whole open value (a loss long, a
    // gain short), INFO once per account and instrument "CPositionDetailHelper::refresh : holding <market>.<code>
    // of account <key> is valued at its m_dLastPrice 0: ..."; set m_dLastPrice (the previous settlement price)
    // before the first trade.
    static void refresh(CPositionDetail& position, boost::shared_ptr<CPriceData> price,
                        boost::shared_ptr<CInstrumentFee> fee, boost::shared_ptr<CCalcInfo> settings,
                        bool useSettlementPrice);
    // Close profit, open cost and position cost from the instrument's volume multiple, then refreshDynamic.
    // The instrument is the instrument centre's record of the holding (through the installed data center), else
    // the fee record's m_instrumentDetail: either one suffices, the centre's wins. With neither, or without
    // m_accountInfo, the position is left unchanged (without the account, an INFO line once per instrument).
    // Close profit = m_dCloseAmount - m_nCloseVolume x B x multiple (B the open price for a today futures or gold
    // holding, else m_dLastSettlementPrice; negated for a short but gold; 0 for stock, NEEQ, connect,
    // stock-option and futures-option holdings): the host adds each close to those two fields. Open and position
    // cost are set for futures and gold only; a stock holding keeps the ones it has. The profits are taken at
    // m_dLastPrice on futures and outer accounts: with it 0 (a broker-reported detail) they answer the price 0
    // (5 lots at 69500, multiple 5: float profit -1737500), no line; splitPosition does so too. A futures or gold
    // holding of an earlier day with m_dLastSettlementPrice 0 (the record default) gets position cost 0 and the whole
    // close amount (its negative for a short) as close profit: INFO once per account and instrument
    // "CPositionDetailHelper::refreshBase : holding <market>.<code> of account <key> is of an earlier day ...
    // counted from price 0 ...".
    static void refreshBase(CPositionDetail& position, boost::shared_ptr<CInstrumentFee> fee,
                            boost::shared_ptr<CCalcInfo> settings);
    // Prices of the record onto the tick, repo and bond-interest rules, float profit, margin and profit rate,
    // then refreshDynamic. Bond interest: for DataHelper::isLoanNoInterest (a bond code, no convertible) a price
    // just taken from the quote gets the instrument's AmountInterest (bit 24 unread) in m_dLastPrice and
    // m_dSettlementPrice, so the profits answer the interest too against a cost taken at the clean price.
    // useSettlementPrice: futures are valued after the close, at the quote's settlement
    // price in m_dLastPrice. A futures or outer holding's m_dSettlementPrice is written only while unset (0 or
    // DBL_MAX), so margin price type '2' answers the margin at its old figure: write the quote's settlement price
    // (or DBL_MAX) into it first. Connect holdings of broker
    // types 7 and 11: market and instrument value stay in HKD, the profits are in CNY at m_dExchangeRate
    // (position profit = rate x instrument value - m_dOpenCost, float profit = (rate x price - m_dOpenPrice) x
    // volume), so the open cost and price are read as CNY; the refresh takes the rate by getPositionRate (the data
    // center's rate record of the account, IDataCenter::setExchangeRateInfo), not from the exchange-rate centre.
    // Outer accounts (broker types 1001, 1002): instrument value, float and position profit and profit rate are
    // written; answers m_dMarketValue as it was (0 on a new detail) - read m_dInstrumentValue instead. The value is
    // lots x price x VolumeMultiple, on "HK" too: set it 1 for a stock, not the board lot the "HK" list loads there.
    static void refreshByPrice(CPositionDetail& position, boost::shared_ptr<CPriceData> price,
                               boost::shared_ptr<CInstrumentFee> fee, boost::shared_ptr<CCalcInfo> settings,
                               bool useSettlementPrice);
    // A volume change of a stock or credit holding without a price: the volume and the can-use (usableNow) or
    // on-road volume move by change with no floor (-500 on a can-use volume of 0 gives -500); the open price
    // becomes m_dOpenCost / the new volume, so a holding without open cost gets 0; the values scale with the
    // volume; the profit rate is -1 without open cost. Set m_dOpenCost and m_nCanUseVolume first. The holding's
    // m_accountInfo decides: without one, or of a broker type that is no stock or credit account (futures, gold,
    // connect, ...), the holding is left as it was, no line.
    static void refreshByVolChange(CPositionDetail& position, int change, bool usableNow);

    // ---- Option holdings (CPositionDetailHelperOptions.cpp) --------------------------------------------------

    // The intrinsic value of a futures-option holding at its underlying's new price, into m_dRealHoldMargin:
    // (price - strike) x volume x multiple for a call, (strike - price) x ... for a put, with no floor at zero,
    // so an out-of-the-money holding gets a negative figure.
    // The multiple is the VolumeMultiple of the underlying future looked up under the option's own market
    // (data center getInstrument("SFO", "cu2405"); a CFFEX option's own code); a missing one counts 1, with the
    // ERROR line "account <key> instr [<market>-<code>] is NULL".
    static void refreshFtOptionInstrumentValueAndMargin(CPositionDetail& position,
                                                        const boost::shared_ptr<CPriceData>& underlyingPrice);
    // A stock-option holding at a new price of its underlying stock: the underlying price on the stock's tick
    // and, for a position carrying margin on a platform that calculates margins, the option margin (once) and
    // the real holding margin. A null price, a position without account, an unknown underlying or an unset last
    // price leaves the position unchanged. The settings are not read. The real margin (calcRealMargin, under
    // "getMarginCalcMethod" 0 or 3) takes the holding's m_dOpenPrice as the contract price, not the option's
    // quote, and the new underlying price (60071/61071 and 60015/61015: their own rules).
    static void refreshByStockPrice_StockOption(CPositionDetail& position, boost::shared_ptr<CPriceData> price,
                                                boost::shared_ptr<CInstrumentFee> fee,
                                                boost::shared_ptr<CCalcInfo> settings);
    // The light refresh of a stock-style holding (portfolio holdings): last and settlement prices, values,
    // float and position profit, profit rate; no margin and no dynamic valuation. The close profit becomes 0.
    // The settings are not read.
    static void refreshPfRevovingByPrice(CPositionDetail& position, boost::shared_ptr<CPriceData> price,
                                         boost::shared_ptr<CInstrumentFee> fee, boost::shared_ptr<CCalcInfo> settings);

    // ---- Dynamic valuation and margin (CPositionDetailHelperValuation.cpp) ---------------------------------

    // Values the position at getSettlementPrice on the tick, by the rules of its broker type; a null
    // instrument is looked up. The position profit counts from the open price for a today holding and from
    // m_dLastSettlementPrice otherwise; while that price is unset (DBL_MAX) it counts from the open price too.
    static void refreshDynamic(CPositionDetail& position, boost::shared_ptr<CInstrumentFee> fee,
                               boost::shared_ptr<CCalcInfo> settings, boost::shared_ptr<CInstrumentDetail> instrument);
    // The price the position is valued at: futures and outer accounts the last price, others the settlement
    // price when usable, else the last price.
    static double getSettlementPrice(const CPositionDetail& position);
    // Margin of the holding at the price its settings choose; false for a null fee or an unset margin price (the
    // price named at INFO once per account and instrument: with default settings and both settlement prices
    // unset that is false, where no settings fall back to the last price).
    // Earlier days' holdings: m_dLastSettlementPrice, the holding's own (the store's setLastSettlement is not read:
    // copy it in); at 0, the record default, the margin is the rates' by-volume part alone, true, and an INFO line
    // "CPositionDetailHelper::calcMargin : holding ... has last settlement price (m_dLastSettlementPrice) 0 ..." says
    // so once per account and instrument. Today's (m_bIsToday): without settings the last settlement price (the last
    // price when that is unset or 0); by m_nMarginPriceType '1' (default) the last settlement price, '2' the settlement
    // price (the last price when m_dSettlementPrice is unset or 0), '3' the average close price (open price before a
    // close), any other the open price. Gold accounts always the open price; a futures option under option price type
    // '5' its settlement price (else last price), unless its broker is in "isFtOptionMarginUseDealPrice". An instrument
    // of ProductClass "STK" is margined at price 0: a foreign stock (broker type 1002) gets 0, no line, while
    // CInstrumentFeeHelper::calcMargin at the holding's price answers its whole value.
    static bool calcMargin(const CPositionDetail& position, double& margin, boost::shared_ptr<CInstrumentFee> fee,
                           boost::shared_ptr<CCalcInfo> settings);
    // Open commission of a today holding; true and unchanged for an older one, false for a null fee.
    static bool calcCommission(const CPositionDetail& position, double& commission,
                               boost::shared_ptr<CInstrumentFee> fee);
    // Exchange margin of the holding at its open price (CInstrumentFeeHelper::calcExchMargin); false, the output
    // untouched, for a null fee or when that computation fails.
    static bool calcExchMargin(const CPositionDetail& position, double& exchangeMargin,
                               boost::shared_ptr<CInstrumentFee> fee);
    // Premium value, instrument value and intrinsic value of a futures-option holding: m_dRoyalty = volume x
    // m_dLastPrice x the option's own VolumeMultiple (the data center's instrument of the option, else the fee
    // record's; neither: nothing is written), negative for a short; m_dInstrumentValue its absolute value (CFFEX
    // in the night session: at the quote's settlement price, platform 20001); m_dRealHoldMargin the intrinsic
    // value at the underlying's price x volume x the underlying future's VolumeMultiple in the data center (1,
    // without a line, when it lists no such future; a CFFEX option's own multiple), signed, no floor at zero
    // (negative out of the money); m_dMarketValue is not written. The underlying (the code's futures part, "m2409"
    // of "m2409-C-3000") is priced by CPriceDataHelper::getLastPrice(the account's m_nPlatformId, the option's
    // market, code): its quote is looked up under the option's market ("DFO", not "DF") on the account's
    // platform. Without that quote each call logs ERROR "getLastPrice failure, use lastCosePrice,
    // platformID:20001, exchangeID:DFO, instrumentID:m2409, preClose:0" (preClose: the PreClose of ("DFO",
    // "m2409") in the instrument centre, 0 when not listed); push the underlying's quote under the account's
    // platform id and the option's market to silence it. CFFEX options read the index quote (platform 10000,
    // "SH") instead, without a line; without it m_dRealHoldMargin is left as it was.
    static void refreshFtOptionProfit(CPositionDetail& position, const boost::shared_ptr<CInstrumentFee>& fee);
    // The exchange rate of a connect holding (broker type 7 Shanghai, 8 Hong Kong or 11 Shenzhen connect) into
    // m_dExchangeRate, as CPositionStaticsHelper::getPositionRate but without the adjustment: the sell reference
    // rate, or at the middle rate the mean of the two. Left as it is, with the same line ("the sell reference
    // rate" unset), when a rate it needs is unset; without a rate record (IDataCenter::setExchangeRateInfo of the
    // account or its main account) also left, 1 on a new detail, with an INFO line once per account
    // "getPositionRate : connect account <id> (broker type <n>) has no exchange rate in the data center ...".
    static void getPositionRate(CPositionDetail& position);
    static void getPositionRate(boost::shared_ptr<CPositionDetail> position);

    // ---- Log texts (CPositionDetailHelperLogText.cpp) -------------------------------------------------------

    // The long text with field names; empty for an empty pointer or a holding without account: "[ account:
    // <broker type>-<display id>, m_strExchangeID: ..., m_strProductID, m_strInstrumentID, m_nDirection,
    // m_nHedgeFlag, m_nVolume, m_dInstrumentValue, m_dMargin, m_bIsToday: true|false, m_strComTradeID: ... ]";
    // character codes as numbers ('0' is 48), doubles with six significant digits. No open price, cost or market value.
    static std::string getLogString(boost::shared_ptr<CPositionDetail> position);
    // The short texts of the holdings, one blank apart, empty entries skipped; no account in them. Domestic
    // futures (isFutureMarket): "[<market>.<code>|m_nVolume|m_nDirection|m_nHedgeFlag|m_dInstrumentValue|
    // m_dMargin]"; every other holding "[<market>.<code>|m_nVolume|m_nCanUseVolume|m_dInstrumentValue]"
    // ("[SH.600000|300|200|0.00]": 0.00 until a refresh writes the instrument value); amounts with two decimals,
    // character codes as numbers. A foreign-futures holding takes the futures form in the list form, with
    // m_dOpenPrice in place of the margin, and the stock form in the map form.
    static std::string getLogString(const std::list<boost::shared_ptr<CPositionDetail> >& positions);
    static std::string getLogString(const std::map<std::string, boost::shared_ptr<CPositionDetail> >& positions);

private:
    // refreshBase and refreshByPrice after the instrument look-up; refresh looks it up once for both. A null
    // `found` makes refreshByPrice look it up itself.
    static void refreshBaseWith(CPositionDetail& position, const boost::shared_ptr<CInstrumentFee>& fee,
                                const boost::shared_ptr<CCalcInfo>& settings, valuation::CValuedInstrument& found);
    static void refreshByPriceWith(CPositionDetail& position, const boost::shared_ptr<CPriceData>& price,
                                   const boost::shared_ptr<CInstrumentFee>& fee,
                                   const boost::shared_ptr<CCalcInfo>& settings, bool useSettlementPrice,
                                   valuation::CValuedInstrument* found);
    // refreshDynamic with the instrument found; `found` is the caller's look-up of the holding's instrument (null
    // when it made none): its tick, its futures-option answer and the market state are then not asked again.
    static void valueDynamic(CPositionDetail& position, const boost::shared_ptr<CInstrumentFee>& fee,
                             const boost::shared_ptr<CCalcInfo>& settings,
                             const boost::shared_ptr<CInstrumentDetail>& instrument,
                             valuation::CValuedInstrument* found);
    // The margin of the holding; a stock-option holding takes its underlying price and, when it carries margin
    // and the platform calculates margins, its option margin and real holding margin.
    static void refreshHoldingMargin(CPositionDetail& position, const boost::shared_ptr<CInstrumentDetail>& instrument,
                                     const boost::shared_ptr<CInstrumentFee>& fee,
                                     const boost::shared_ptr<CCalcInfo>& settings, valuation::CValuedInstrument* found);
    // calcMargin with the caller's look-up (may be null), which answers the futures-option tests.
    static bool marginOf(const CPositionDetail& position, double& margin, const boost::shared_ptr<CInstrumentFee>& fee,
                         const boost::shared_ptr<CCalcInfo>& settings, valuation::CValuedInstrument* found);
    // Whether a price refresh values the position: false, with a log line, when the instrument was not found
    // (`caller` names the refresh) or for a money-market fund whose price the platform fixes; false as well for a
    // Shenzhen stock on its first trading day.
    static bool isValuedByPrice(const CPositionDetail& position, valuation::CValuedInstrument& found,
                                const char* caller);
    // Option margin (when unset) and real holding margin of a stock-option holding that carries margin, on a
    // platform that calculates margins; `option` is the option's instrument.
    static void refreshStockOptionMargins(CPositionDetail& position, const boost::shared_ptr<CInstrumentDetail>& option,
                                          const boost::shared_ptr<CInstrumentFee>& fee);
};

}  // namespace qnservice
