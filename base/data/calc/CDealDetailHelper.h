#pragma once
// Services over deal records (CDealDetail).
//
// Every function is static, takes no lock of its own and runs on the caller's thread.

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "records/CombinePositionRecords.h"

#include "records/DealRecords.h"
#include "records/FeeRecords.h"
#include "records/PositionRecords.h"

namespace qnservice {

class CAccountData;
class CCalcInfo;
class COrderDetail;

class CDealDetailHelper {
public:
    CDealDetailHelper() = delete;

    // The exchange rate of a connect deal (broker type 7 Shanghai, 8 Hong Kong or 11 Shenzhen connect) into
    // m_dReferenceRate: from the data center's getExchangeRateInfo(account key) (the account's own rate, else, for
    // broker types 7 and 11 with a store registered under the key, the market "HKD" row; a later
    // setExchangeRateInfo replaces the account's rate only with a greater version text, so a new rate of the same
    // version is refused without a line and the old one is read), the buy reference rate times one plus its
    // adjustment for an opening deal (offset flag '0'), the sell pair for any other. It replaces a rate the deal
    // already carries (the broker's own, say) without a line: keep that one by not calling this. The deal is left
    // as it is (m_dReferenceRate DBL_MAX, unset, by default: the connect calcDealCommission then answers 0 with its
    // WARN line, CostData::calcCostByDeal zeroes the non-finite cost with its ERROR line) in three cases. Without a
    // data center or an account: no line. Without a rate: INFO once per account, DEBUG after, "getDealRate : no
    // exchange rate for account <account id> (setExchangeRateInfo under its key, or for broker types 7 and 11 a
    // registered store and the "HKD" rate row): the deal's rate is left as it was". When the rate record leaves the
    // side or the adjustment it needs unset: INFO once per account, DEBUG after, "getDealRate : exchange rate of
    // account <account id> leaves the buy reference rate or its adjustment unset: the deal's rate is left as it
    // was" ("sell" for the other deals). Other broker types are never changed. Not the exchange-rate centre that
    // getExchangeRate (record/AccountMoneyHelper.h) reads: file the rate in both. No call gives the deal's amount
    // in CNY: m_dTradeAmount (HKD) × m_dReferenceRate, once the rate is set.
    static void getDealRate(CDealDetail& deal);
    // The same; an empty pointer does nothing.
    static void getDealRate(boost::shared_ptr<CDealDetail> deal);

    // An ordinary trade: broker price type '1' or '2' and entrust (deal) type '0', '6', '7' or '9'. Defined in
    // CDealDetailHelperOperations.cpp. False for an empty pointer.
    static bool isOrdinaryOperation(const CDealDetail& deal);
    static bool isOrdinaryOperation(const boost::shared_ptr<CDealDetail>& deal);

    // The tag a repurchase deal is filed under: the four texts (trading day, market, code, deal id) joined by
    // KEY_SPLITTER.
    static std::string getRepurchaseDealTag(const std::string& a, const std::string& b, const std::string& c,
                                            const std::string& d);

    // Futures commission of a deal from its fee record, in yuan (a foreign futures deal, broker type 1001: in the
    // instrument's currency, no rate applied), rounded to cents with half a cent up (17.375
    // gives 17.38) on every market: CInstrumentFeeHelper::calcCommission rounds each part, and a split deal sums
    // its two rounded parts. A closing deal of a futures or futures-option account
    // outside SHFE and INE is charged as a close of today's holdings for its close-today volume (0 to its volume)
    // and as a close of older holdings for the rest, the close-today part first: the older part is priced only
    // when the close-today part succeeded, so a fee record without close-today rates answers false and writes 0
    // even for a close-today volume of 0. The sum of the parts priced is always written; true when both
    // succeeded. Any other deal takes its own offset flag: an SHFE or INE close ('1') pays the close rates on its
    // whole volume, m_nCloseTodayVolume unread; only '3' takes the close-today rates. False, commission
    // untouched, without a fee record, and (an INFO line once) without the fee record's own m_accountInfo, whose
    // broker type picks the formula (the fee centre hands a record for every account out carrying the asking
    // account; a record built by the host needs one): untouched there too, but for a closing deal outside SHFE and
    // INE, whose split writes the sum of its parts, 0. Off SHFE and INE the offset flag of a close is not read: a
    // close-today deal ('3') with m_nCloseTodayVolume left 0 answers true at the close rates (an INFO line says so
    // once per account and instrument); set it to the volume.
    // So is an exercise deal ('D') there, by design: its own rates come from
    // CInstrumentFeeHelper::calcCommission(fee, ..., 'D', ...) or calcExecFtOptionCommission. A fee record without
    // m_commissionRate (a stock fee record) answers false with an INFO line naming it.
    static bool calcCommission(const CDealDetail& deal, double& commission, boost::shared_ptr<CInstrumentFee> fee);
    // The fee record's margin rate of the deal's direction and hedge flag, as
    // CInstrumentFeeHelper::getMarginRateByMoney answers it: an unset rate (DBL_MAX) comes back with true; false,
    // rate untouched, without a fee record or rates of the hedge flag.
    static bool getMarginRateByMoney(const CDealDetail& deal, double& rate, boost::shared_ptr<CInstrumentFee> fee);
    // The fee record's per-volume margin rate of the deal's direction and hedge flag: an unset rate (DBL_MAX)
    // comes back with true, so test the rate; false, rate untouched, without a fee record or rates of the hedge
    // flag.
    static bool getMarginRateByVolume(const CDealDetail& deal, double& rate, boost::shared_ptr<CInstrumentFee> fee);

    // The first stored order (in key order) of the deal's market whose order id is the deal's entrust number;
    // empty when none. Holds the store's lock for the walk.
    static boost::shared_ptr<COrderDetail> getOrderDetail(const CDealDetail& deal,
                                                          boost::shared_ptr<CAccountData> account);
    // Dealt volumes of the two legs of an arbitrage order, summed over the store's deals of the order; both 0
    // when the order is missing or not an arbitrage order. A deal counts to the leg its m_strInstrumentID equals:
    // answers 0 for a deal booked under the combined code ("SP m2405&m2409"), which counts to neither.
    static void getArbitrageDealVolume(boost::shared_ptr<CAccountData> account, const std::string& orderId,
                                       int& firstLegVolume, int& secondLegVolume);
    // Whether a host's statistics should leave the deal out: for the operations of the optional groups the flag
    // decides; otherwise true only for broker price type 81, and then when the code is a stock or a loan or the
    // volume is 0 (a volume-0 deal of any other price type is false). False without a deal or order tag. No library
    // statistic calls it: tryDealDetailtoDealStatic, transDealDetailtoDealStatic and the rebuild on setInitialized
    // count such a deal like any other; a host that wants it out skips it before folding.
    static bool isSpecialUnStatDeal(const boost::shared_ptr<CDealDetail>& deal, bool flag);

    // One log line of the deal; empty without deal or account. withCommand adds the "[cmd|<command id>] " prefix
    // and the suffix " type <m_nEntrustType>", plus " stkHold <m_nStkHold>" on broker type 2 (calc/TradeLogText.h),
    // as for orders. The line differs from the order's: market and code joined by "|" ("[SH|600000]", orders
    // "[SH-600000]") and no blank after "pf" ("pf7", orders "pf 7"):
    //   "[<broker type>-<display id>] [<market>|<code>] off <m_nOffsetFlag> nhedge <m_nHedgeFlag> dnum <m_nVolume>
    //    date <tag's m_strDate> oid <m_strOrderSysID> price <m_dPrice> dir <m_nDirection> dId <m_strDealID>
    //    ref <m_strOrderRef> prop <m_nBrokerPriceType> pf<tag's m_nPortfolioId>"
    // Character codes as numbers; "date" empty and "pf-1" without an m_orderTag ("date" is not the deal's trading
    // day); a price set to DBL_MAX prints as 1.7976931348623157e+308 (its default is 0). Deals have no list form
    // (positions and statistics do): join the texts one blank apart yourself, or with logtext::joinShortTexts
    // (calc/ShortLogTexts.h: a functor writes each deal's text; null entries are skipped).
    static std::string getLogString(const boost::shared_ptr<CDealDetail>& deal, bool withCommand);
    // Logs the deal at INFO as a sub-account sees it; nothing without deal or account.
    static void print(const boost::shared_ptr<CDealDetail>& deal);

    // ---- Holdings from deals (CDealDetailHelperPositions.cpp) ------------------------------------------------
    // Fills the caller's position detail from an opening deal (the offset flag is not read: a closing deal is
    // booked as a new holding of its own direction, no line; the host applies closes itself, calc.md
    // "Futures holdings from deals"): identity, open date (futures the later, cash
    // accounts the earlier of the deal's trade date and `tradingDay`; the deal's when empty), trade id (futures
    // and outer accounts), prices (repos at 100 with their expire date), instrument value and, when the fee
    // record has rates for the hedge flag, the margin, whose result is the answer. `code` and `name`, when not
    // empty, replace the deal's. False, the position untouched, for a deal of volume 0, without account or
    // without a position; false with the rest filled when the fee record has no margin rate: so a stock deal
    // without a fee record answers false with a good detail (volume, open price, account, ...): keep it (said at
    // INFO once per store and instrument, "CDealDetailHelper::toPositionDetail : no fee record for ..."). Never
    // throws: a repo deal whose trade date is no number gets no expire date and an ERROR line. Open cost,
    // position cost, close profit and m_bIsToday are not written: set m_bIsToday for a deal of today, then
    // CPositionDetailHelper::refreshBase gives a futures or gold holding its costs. A gold holding (broker type 4) is
    // margined at its open price, the deal's, by the gold rule (the long rate on both sides), whatever its settlement
    // prices; the rest of this applies to futures. The margin is at the last settlement price, today's holding or not,
    // under margin price type '1' (the default) and without settings; a today holding takes its open price only under
    // a type other than '1' and '2' ('3' until its first close). The last settlement price is the store's
    // (CAccountData::setLastSettlement), else SettlementPrice of the fee centre's record's instrument (0 unless
    // set), DBL_MAX without either. DBL_MAX gives an earlier day's holding no margin (false); a today holding under
    // type '1' is then margined at its m_dSettlementPrice, 0 on a new detail (the by-volume part alone, true). A
    // margin at price 0 is named by INFO lines once per store and instrument ("CDealDetailHelper::toPositionDetail
    // : last settlement price of <m>.<c> unset (0), margin computed at price 0: ...", and calcMargin's).
    // The instrument value takes VolumeMultiple from the instrument centre only (1 on the connect markets), and 1
    // for an instrument the centre lacks (an INFO line once per store and instrument): the fee record's
    // m_instrumentDetail is not read, so 3 lots at 3250 of multiple 10 give 9750, not 97500. File the instrument
    // first, or call refreshBase, which falls back to the fee record's instrument.
    static bool toPositionDetail(const CDealDetail& deal, CPositionDetail* position,
                                 boost::shared_ptr<CInstrumentFee> fee, std::string tradingDay,
                                 boost::shared_ptr<CCalcInfo> calcInfo, boost::shared_ptr<CAccountData> account,
                                 std::string code, std::string name);
    // Appends the combination records of a deal of one leg of a combination order: the deal's volume spread over
    // records under free combination trade ids, each matched against the other leg's stored record. Nothing for
    // a deal of volume 0 or without account store. The combination trade id is the deal's m_strOrderSysID
    // (m_strComTradeID where DataHelper::isHundsunIpwanPos); the combined code, its name and the leg id come from
    // the stored order of that id (getOrderDetail). Without it a WARN line, no combined code and leg id 0, so the
    // legs of one combination are never paired.
    static void genCombinePositionDetail(const CDealDetail& deal, boost::shared_ptr<CInstrumentFee> fee,
                                         boost::shared_ptr<CAccountData> account,
                                         std::vector<boost::shared_ptr<CCombinePositionDetail> >& records);
    // Matches one record against the other leg's stored record: a smaller counterpart lowers the record's volume,
    // a larger one is split at the record's volume and stored again; one holding nothing counts as none. The fee
    // record is not used.
    static void genCombinePositionDetail(boost::shared_ptr<CCombinePositionDetail> record,
                                         boost::shared_ptr<CInstrumentFee> fee,
                                         boost::shared_ptr<CAccountData> account);

    // Fills a new position detail from one stock-option deal: identity, dates, cost and cost price, the kind
    // (long, short, covered short), the underlying's last price and, for a short, its exchange and real
    // margins. False, nothing written, for a deal of volume 0 or without account info. The calc info is not
    // read. The underlying's price is the last price of its quote under platform 19999 (not the account's
    // platform); without that quote it is the underlying's PreClose (0 when not listed), with an ERROR line
    // naming platform 19999, and the call still answers true: a short call's real margin is then only its
    // premium part. Books opening deals only: the offset flag is read for the fee alone, so a closing sell also
    // answers true and fills a new writer position (side '1', with its margin), and an exercise deal (offset 'D')
    // a new right of its direction, priced as any opening deal with the exercise fee items. No call applies a closing
    // stock-option deal to a holding: the host nets it. A covered short gets m_nLockedUnderlyingVolume = unit x
    // volume and both margins 0; m_nCoveredVolume is not set (no call sets it), so its statistic shows 0 there.
    // Defined in CDealDetailHelperStockOption.cpp.
    static bool toPositionDetail_StockOption(const CDealDetail& deal, CPositionDetail* position,
                                             const boost::shared_ptr<CInstrumentFee>& fee,
                                             const std::string& tradeDate,
                                             const boost::shared_ptr<CCalcInfo>& calcInfo,
                                             const boost::shared_ptr<CAccountData>& account);
};

}  // namespace qnservice
