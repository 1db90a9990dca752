#pragma once
// Money of futures and futures options from an instrument's fee record: margin by the account's rates or by
// the exchange's ratio, commission of a trade, and the amount an order freezes.
//
// Every function is static and stateless and runs on the caller's thread. Fee records are shared and only
// read. A bool result is true on success; a double& result is written only where a function says so, and keeps
// its value otherwise. Directions, offsets and hedge flags are character codes: direction '0' buy or long,
// anything else sell or short; hedge flags from '1' up.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/FeeRecords.h"

namespace qnservice {

class CAccountData;

class CInstrumentFeeHelper {
public:
    CInstrumentFeeHelper() = delete;

    // ---- Keys ------------------------------------------------------------------------------------------------
    // Market, code, then the account part, joined by KEY_SPLITTER. The account part is what the account writes
    // as its key text (nothing for an empty account), or the account key itself.
    static std::string genKey(const boost::shared_ptr<CAccountInfo>& account, const std::string& market,
                              const std::string& code);
    static std::string genKey(const std::string& accountKey, const std::string& market, const std::string& code);

    // ---- Margin rates ----------------------------------------------------------------------------------------
    // The fee record's margin rates of a hedge flag (element hedge flag - '1'); empty without a fee record or
    // for a hedge flag outside the list.
    static boost::shared_ptr<CMarginRateDetail> getMarginRate(const boost::shared_ptr<CInstrumentFee>& fee,
                                                              int hedgeFlag);
    // The long rate for direction '0', else the short one. An unset rate (DBL_MAX) is handed out as it is, with
    // true; false only when the hedge flag has no rates.
    static bool getMarginRateByMoney(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag,
                                     double& rate);
    // The per-volume margin rate: the long one for direction '0', else the short one. An unset rate (DBL_MAX) is
    // handed out as it is, with true; false only when the hedge flag has no rates.
    static bool getMarginRateByVolume(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag,
                                      double& rate);

    // ---- Margin ----------------------------------------------------------------------------------------------
    // Every direction, hedge flag and offset flag of this class is a character code, not a small integer:
    // direction '0' buy, '1' sell; hedge flag '1' speculation, '2' arbitrage, '3' hedging (the place in
    // m_vecMarginRates is hedge flag - '1'); offset '0' open, '1' close, '3' close today. A hedge flag of 1 finds
    // no rates: false, INFO once per call and instrument.
    // Margin of `volume` contracts at `price` by the account's rates; futures options take the exchange's option
    // margin instead (calcExchFtOptionMargin), from settlement prices: `price` must be usable, but for them it is
    // read only as that function says. False, margin untouched, when a rate of the side asked (long for direction
    // '0', else short) is missing or unset; the other side's rates are not read. Not rounded. An
    // unset rate is named at INFO once per function, rate and instrument, DEBUG after (calcExchMargin,
    // calcCommission and calcExecFtOptionCommission likewise): "CInstrumentFeeHelper::calcMargin :
    // m_dLongMarginRatioByVolume unset (1.79769e+308), instrumentID = cu2405".
    // By the record's account (m_accountInfo): connects 7 and 11 volume x price x by-money rate + volume x
    // by-volume rate (no multiple); a foreign stock (1002) whose instrument's ProductClass is "STK" its whole
    // value, VolumeMultiple x volume x price (the rates only tested set); every other volume x price x
    // VolumeMultiple x by-money rate + volume x by-volume rate. A VolumeMultiple of 0 (the record default, on an
    // instrument filed without it) answers true with the by-volume part alone (0 for the foreign stock): INFO once
    // per function and instrument "CInstrumentFeeHelper::calcMargin : instrument <market>.<code> has VolumeMultiple 0
    // (the record default): ..."; calcExchMargin and calcCommission say the same with their names. A direction
    // that is neither '0' nor '1' (the number 0, say) takes the short rates, said at INFO once per function and value
    // (calcExchMargin and the getMarginRateBy... calls likewise): "CInstrumentFeeHelper::calcMargin : direction 0
    // is neither '0' (48, long) nor '1' (49, short): priced at the short rates". A hedge flag below '0' (the
    // number 1, say) finds no rates: false, and INFO once per value "CInstrumentFeeHelper::calcMargin : hedge flag 1
    // is a number, not a flag character (...): no margin rates read" beside the missing-rates line.
    static bool calcMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag, double price,
                           int volume, double& margin);
    // The same with the futures-option test of the fee record's instrument (CFtOptionDataHelper::
    // isFtOptionInstrument of its market and code) answered by a caller that has looked that instrument up.
    static bool calcMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag, double price,
                           int volume, double& margin, bool ftOptionInstrument);
    // Margin by the exchange's margin ratio of the instrument the fee record carries (fee->m_instrumentDetail, as
    // the record was filed: CMemoryFeeCenter hands the record back as it is and does not look the instrument up in
    // the instrument centre, so set the ratios on the fee record's own instrument): volume x price x VolumeMultiple
    // x its LongMarginRatio for a buy, ShortMarginRatio
    // for any other direction (futures options of a futures-option account: the exchange's option margin). The
    // fee record's own rates are not read; the hedge flag matters only for options. False, margin untouched,
    // without that instrument, for an unset (DBL_MAX) or non-finite price or ratio, or a margin beyond the double
    // range.
    static bool calcExchMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag,
                               double price, int volume, double& margin);

    // ---- Commission ------------------------------------------------------------------------------------------
    // Commission of a trade by the rates of its offset flag (open '0'; close '1', and '2', '4', '5', '6' at the
    // close rates too; close today '3'; exercise 'D' on futures-option accounts only), rounded to cents with half a
    // cent up (17.375 gives 17.38), on every market and broker type. The close-yesterday and delivery rates of the
    // record are read by no flag. The flags are character codes ('0' is 48: the integer 0 is no flag). False,
    // commission untouched, for any other offset flag (INFO once per instrument and flag "... offset flag <n> of
    // [<market>.<code>] has no rates: false (the flags are character codes, ...)"), when a needed rate is
    // unset (DBL_MAX), and when the record lacks m_instrumentDetail or its own m_accountInfo (whose broker type
    // picks the formula; calcMargin likewise; the fee centre's records carry the asking account, a record built by
    // the host needs one): INFO once per function and instrument "CInstrumentFeeHelper::calcCommission : the fee
    // record of [<market>.<code>] has no account (m_accountInfo empty): false (file it on the record)". 'D' on an
    // account of another broker type: false, INFO once "... offset 'D' (exercise) of [<market>.<code>] is priced on
    // futures-option accounts (broker type 5) only ...". Direction and hedge flag do not enter it.
    // Formulas by that broker type: connects 7 and 11 volume x price x by-money rate + volume x by-volume rate (no
    // multiple); a foreign stock (1002) of ProductClass "STK" pays per share, shares = VolumeMultiple x volume:
    // max(1, min(shares x price x 0.005, shares x 0.005)), the rates only tested set; every other volume x price x
    // VolumeMultiple x by-money rate + volume x by-volume rate. A VolumeMultiple of 0 (gold included): true with the
    // by-volume part alone (a foreign stock the minimum 1), said once as calcMargin says it.
    static bool calcCommission(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int offsetFlag,
                               int hedgeFlag, double price, int volume, double& commission);
    // The same with the account's fee records looked up by market and code. An arbitrage code ("type leg1&leg2")
    // sums the commissions of its legs, each at its own upper limit price (`price` is not used for it); the sum
    // of the legs computed is written whenever both legs have fee records, and the result is true only when both
    // legs succeed.
    static bool calcCommission(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                               const std::string& code, int direction, int offsetFlag, int hedgeFlag, double price,
                               int volume, double& commission);

    // ---- Frozen amount ---------------------------------------------------------------------------------------
    // What an order on one instrument freezes: commission + margin (+ the premium of a bought futures option on a
    // futures-option account). With a fee record, `frozen` is written in every case with the parts computed so
    // far; the result is false when a part failed.
    static bool calcFrozen(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int offsetFlag,
                           int hedgeFlag, double price, int volume, double& frozen);
    // What an arbitrage order freezes: the larger margin of its legs plus the commission of both legs, each at
    // its leg's previous settlement price, the second leg in the opposite direction. False, frozen 0, when a leg
    // has no fee record; otherwise `frozen` holds the parts computed and the result is false when one failed.
    static bool calcFrozen(const std::string& market, const std::string& firstLeg, const std::string& secondLeg,
                           const boost::shared_ptr<CAccountData>& account, int direction, int offsetFlag,
                           int hedgeFlag, int volume, double& frozen);

    // ---- Futures options -------------------------------------------------------------------------------------
    // Exchange margin of `volume` contracts of a futures option. `forOrder` is true when the margin is an
    // order's frozen amount. A long option holds no margin: 0 and true. A margin of DBL_MAX on entry becomes 0.
    // `margin` is read on entry: for a buy ('0') a value other than 0 or DBL_MAX (a -1 mark too) writes WARN
    // "THOST_FTDC_D_Buy margin for <code> is <n>", n the entry value cut to an integer ("-1", "0" for 0.5);
    // initialise it to 0 before the call.
    // The option's and the underlying's prices are settlement-based; `price` enters only a position margin off
    // CFFEX, for an account whose margin-price kind is '5', while no settlement price of today is known.
    // The underlying's fee record is read under the option's market ("SFO", "cu2405"): without it a commodity
    // option's margin is its premium part alone, true, said at INFO once per account and underlying.
    static bool calcExchFtOptionMargin(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int hedgeFlag,
                                       double price, int volume, double& margin, bool forOrder);
    // Exchange margin of one contract of a written futures option at underlying price S and option price P; 0
    // for an exchange without a formula, or when the result is unset or zero. Defined in
    // CFtOptionExchangeMargin.cpp.
    static double calcExchFtOptionMargin(const boost::shared_ptr<CAccountData>& account,
                                         const boost::shared_ptr<CInstrumentFee>& underlyingFee,
                                         const boost::shared_ptr<CInstrumentFee>& optionFee, double underlyingPrice,
                                         double optionPrice, int hedgeFlag);
    // Premium ("royalty") of a futures-option trade: VolumeMultiple of the fee record's instrument (the option's own,
    // not its underlying future's) x volume x price, positive for a buy ('0') and negative otherwise. Starts at 0;
    // false without a fee record or for an instrument that is no futures option. The third argument is not read.
    // A VolumeMultiple of 0 (the record default) gives 0 and true, with an INFO line once per instrument
    // ("CInstrumentFeeHelper::calcRoyalty : instrument DFO.m2609-C-3000 has VolumeMultiple 0 ...").
    static bool calcRoyalty(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int unused,
                            const double& price, const int& volume, double& royalty);
    // The same with the account's fee record of the market and code.
    static bool calcRoyalty(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                            const std::string& code, int direction, int offsetFlag, double price, int volume,
                            double& royalty);
    // Premium ("royalty" in these names) an order freezes: that of a buy; a sale freezes none (0 and true). Sets
    // `royalty` to 0 first, so a false answer (as calcRoyalty's: no option, no fee record) leaves 0, not the caller's
    // value. The order forms of COrderDetailHelper (calcFrozenMargin, calcFrozenCommission, getOrderFrozen) leave the
    // premium out: call this with the order's m_nDirection, m_nOffsetFlag, m_dLimitPrice and its remaining volume
    // (m_nVolumeRemain, or total - (int)m_dCancelVolume - traded: total - traded over-freezes a partly cancelled live
    // order).
    static bool calcFrozenRoyalty(const boost::shared_ptr<CInstrumentFee>& fee, int direction, int offsetFlag,
                                  const double& price, const int& volume, double& royalty);
    static bool calcFrozenRoyalty(const boost::shared_ptr<CAccountData>& account, const std::string& market,
                                  const std::string& code, int direction, int offsetFlag, double price, int volume,
                                  double& royalty);
    // Commission of exercising: volume x price x VolumeMultiple x exercise rate by money + volume x exercise rate
    // by volume, not rounded. False, commission untouched, without a fee record, its instrument or commission
    // rates, or with an unset exercise rate. Direction, offset and hedge flag do not enter it, nor the account's
    // broker type: on a futures account (type 1), where calcCommission with 'D' prices nothing, this still answers
    // the figure.
    static bool calcExecFtOptionCommission(const boost::shared_ptr<CInstrumentFee>& fee, int direction,
                                           int offsetFlag, int hedgeFlag, double price, int volume,
                                           double& commission);

    // ---- Lookup ----------------------------------------------------------------------------------------------
    // The account's fee record of the instrument from the fee centre; empty without an account, a fee centre or
    // a record.
    static boost::shared_ptr<CInstrumentFee> getAccountFee(const boost::shared_ptr<CAccountData>& account,
                                                           const std::string& market, const std::string& code);

private:
    // Steps after the record checks of calcExchFtOptionMargin, in CFtOptionExchangeMargin.cpp.
    static bool calcExchFtOptionMarginOfVolume(const boost::shared_ptr<CInstrumentFee>& fee, int hedgeFlag,
                                               double price, int volume, double& margin, bool forOrder);
};

}  // namespace qnservice
