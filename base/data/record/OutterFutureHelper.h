#pragma once
// Pricing of foreign futures whose quote is not the traded value: interest-rate futures quoted as 100 minus a
// yield (the yield rule), contracts whose quote is scaled by a ratio (the simple rule), quotes in US cents.
// Stateless and lock-free; an empty instrument gives false, the neutral value or the unchanged input.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/MarketRecords.h"

namespace qnservice {

class COutterFutureHelper {
public:
    typedef boost::shared_ptr<CInstrumentDetail> InstrumentPtr;

    COutterFutureHelper& operator=(const COutterFutureHelper&) = default;
    COutterFutureHelper& operator=(COutterFutureHelper&&) = default;

    // Whether the instrument's ProductGroup reads as 14, a commodity group (15, the interest-rate group, answers
    // false: isInterestGroup); false for an empty instrument.
    static bool isCommdityGroup(const InstrumentPtr& instrument);
    // Whether the instrument's ProductGroup reads as 15, the interest-rate group; false for an empty instrument.
    static bool isInterestGroup(const InstrumentPtr& instrument);
    // Quote points per price unit: 100 for the interest-rate group, else 1.
    static int priceUnit(const InstrumentPtr& instrument);
    // Whether the instrument's PricingRule is 3 (quote = 100 - yield); rule 2 answers false (simpleRule); false
    // for an empty instrument.
    static bool yieldRule(const InstrumentPtr& instrument);
    // Whether the instrument's PricingRule is 2 (quote = contract size x price / price ratio); false for an empty
    // instrument.
    static bool simpleRule(const InstrumentPtr& instrument);
    // Whether the instrument's prices are shown in 1/32 steps: its DisplayKind is 2; false for any other value
    // and for an empty instrument. No call formats a price in 32nds: the host writes "111'31" itself.
    static bool is32HexDisplay(const InstrumentPtr& instrument);

    // Quote to bond-equivalent price, in place. Yield rule: the price of the underlying bond at the yield
    // 100 - quote, true when it is not 0 (false with the price set to that near-0 value; false, price unchanged,
    // when the quote gives no finite price). With CouponPeriods 0 (unset) the bond has no cash flow but par:
    // every quote gives 100 and true, and calcYield / calcTradePrice cannot turn it back.
    // Simple rule: ratio x quote / contract size, true (false, price unchanged, for a contract size that is not
    // set). Other rules: false, price unchanged.
    static bool calcPrice(const InstrumentPtr& instrument, double& price);
    // The yield (percent a year) at which the underlying bond is worth `price`, by bisection on -100 .. 101 with
    // the instrument's CouponRate (a fraction: 0.06 for 6 %) and CouponPeriods (whatever its pricing rule). True for every instrument: a
    // price no yield of the range gives ends at an end of the range. False only for an empty instrument.
    static bool calcYield(const InstrumentPtr& instrument, double price, double& yield);
    // Bond-equivalent price back to the quote: the inverse of calcPrice. The price itself when no rule
    // applies, for an empty instrument, for a price of 0 and, under the simple rule, for a PriceRatio of 0.
    // The simple rule does not test the contract size as calcPrice does: an unset VolumeMultiple (0 or
    // 2147483647) gives 0 or the price times 2147483647 / ratio.
    static double calcTradePrice(double price, const InstrumentPtr& instrument);

    // A per-quote-point factor, not a contract's value: 1 / priceUnit (100 for the interest-rate group, else 1),
    // times the instrument's PriceUnit when not 0, times the exchange rate (m_dExchangeRate) of its Currency when
    // `withRate` is set and the data center has a rate other than DBL_MAX: IDataCenter::getExchangeRateInfoByCurrency,
    // the money-type table (setExchangeRateInfosFromMoneyType) first, else the market table (setExchangeRateInfos)
    // under the currency code. VolumeMultiple is not read: a
    // 1000-barrel USD contract with PriceUnit 0 answers 1 (7.2 with a rate of 7.2); multiply by VolumeMultiple
    // for one contract.
    static double getMultiple(const InstrumentPtr& instrument, bool withRate);

    // A quote in US cents (currency "USD", price unit 0.01) in dollars; any other price unchanged.
    static double translatePrice(double price, const InstrumentPtr& instrument);

    // A digital-coin contract: ContractKind 7 or 107. A test only: no library call asks it, so nothing is
    // priced or valued apart for such a contract. A negative VolumeMultiple is read as |v| x 0.01 only by
    // statistics::volumeMultiple (deal statistics, summaries); the valuation and fee calls use it as filed.
    static bool isDigicoinContact(const InstrumentPtr& instrument);
    // Whether the instrument's ClassCode is 400, a US futures option; false for an empty instrument.
    static bool isUsFutureOption(const InstrumentPtr& instrument);
    // Whether the instrument's CodeKind is 2, a main code (3, a month code, answers false: isMonthCode); false for
    // an empty instrument.
    static bool isMainCode(const InstrumentPtr& instrument);
    // Whether the instrument's CodeKind is 3, a month code; false for an empty instrument.
    static bool isMonthCode(const InstrumentPtr& instrument);
    // An instrument whose ExchangeID is a futures or foreign futures market and whose CodeKind is 2, 3 or -1: its
    // code is translated like a main or month code. False for an empty instrument.
    static bool isTranslateMainCode(const InstrumentPtr& instrument);

private:
    // Price per 100 of the underlying bond at a yield in percent a year.
    static double bondPrice(const CInstrumentDetail& instrument, double yield);
};

}  // namespace qnservice
