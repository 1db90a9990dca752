#pragma once
// Fills the account store that shows a portfolio (asset unit) as if it were an account with records computed from
// the portfolio's own. Every record goes through CAccountData::updateData, so the view indexes and publishes it
// like a record of the trading server. No lock of its own: the caller keeps the portfolio unchanged meanwhile.
//
// Common look-ups of the builders: the last price is the primitive's quote of (the view account's platform id,
// market, code), a DBL_MAX last price counting as none; the volume multiple is VolumeMultiple of the instrument of
// the fee centre's record for (view account, market, code), read by the futures, gold and futures-option builders
// only; the settlement price is the view store's, DBL_MAX read as 0 (futures and gold only). A missing primitive,
// fee centre, fee record, instrument or data center skips the formulas that need it and leaves the copied values
// in place.
// The view account (the store's CAccountInfo, the host's own) needs the members' broker type (it picks the
// builder) and platform id (the quotes), and a fee record of its own at the fee centre; its account kind and ids
// are not read. The accountKey argument is a member account's key, not the view's.

#include <string>

#include <boost/shared_ptr.hpp>

#include "account/CAccountData.h"
#include "records/PortfolioRecords.h"

namespace qnservice {
namespace CAssetUnitHelper {

// For each statistics entry of the portfolio that belongs to the account `accountKey`, in map order: a copy of
// the entry carrying the view's account goes through updatePositionDetailByStatic. Entries that are not portfolio
// statistics or have no account are skipped. Nothing for an empty store, view account or portfolio.
// The copies carry the view's account, so the view files them under keys of the view account and the entry's
// own key fields (market, code, direction, hedge flag, side flag, shareholder account m_nSecuAccount, ...):
// entries of two accounts that agree in all of them (one instrument held by both, with the same shareholder
// account or none) make one key, and the later call replaces the earlier detail and statistic, without a line.
// The view then shows one account's holding, not the unit's. The unit's total over its accounts is the position
// sum of its entries: DataHelper::tryDataToSum(sums, entries, RECORD_POSITION_SUM_STATICS,
// POSITION_SUM_ALL_ACCOUNTS, false) over the values of the portfolio's m_positions.
// Every entry is built by the view account's broker type (updatePositionDetailByStatic), not its own: a futures
// entry in a stock-type view gets the stock formula, without a line; give each broker type its own view. No
// member account's store is read: removing one from the data center changes nothing in the view.
void updateAssetUnitPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                   const boost::shared_ptr<CPortfolio>& portfolio, const std::string& accountKey);

// Pushes one account detail of the view account: the market values of the account's entries (DBL_MAX ones left out)
// summed and split into the six buckets by kind (by the entry's own account's broker type: 2, 3, 10 stock
// m_dStockValue, bond m_dBondValue, ETF or fund m_dFundValue, standard bond or repo m_dStandardBondValue; 1, 4, 5
// m_dLongFutureValue for direction '0', else m_dShortFutureValue; 7 on HGT and 11 on SGT m_dStockValue; any other
// entry only m_dInstrumentValue; a connect entry also adds its value x the rate
// CPositionStaticsHelper::getPositionRate finds for a copy of it, the data center's rate of its account, into
// m_dInstrumentValueRMB: the entry keeps its own m_dExchangeRate), and the money of the account's funds when the
// portfolio holds funds for `accountKey`. Pushed also without funds. Nothing for an empty store, view account or
// portfolio. Reads no price: it sums the entries' own m_dMarketValue, not what updateAssetUnitPositionDetail
// computed into the view, and answers 0 buckets for entries that carry 0. Funds: balance, available, frozen cash,
// other frozen, commission and close profit by name; assure asset = balance; fetch balance = available - frozen
// margin - frozen commission; buy-wait money = frozen cash - other frozen; debt amount = debt, risk ratio = debt /
// balance. The view keeps one detail: a call for another member account replaces it, so it never shows the unit's
// sum.
void updateAssetUnitAccountDetail(const boost::shared_ptr<CAccountData>& store,
                                  const boost::shared_ptr<CPortfolio>& portfolio, const std::string& accountKey);

// Pushes the product net value of the portfolio: product id first id number x 1000000 + second id number, and
// the portfolio's total asset, net asset and net value, copied as they are: nothing is divided. No record holds
// the number of units: the host computes the net value per unit (net asset / its units) into m_dNetValue
// before the call, else its default 0 is pushed. Nothing for an empty store or portfolio.
void updateAssetUnitNetValue(const boost::shared_ptr<CAccountData>& store,
                             const boost::shared_ptr<CPortfolio>& portfolio);

// The record is taken as it is: it must already carry the view's account (updateAssetUnitPositionDetail hands a
// copy that does); one carrying its member account gives a detail of that account, pushed into the view store
// under the member's key, no line. Builds the position detail of one portfolio statistics record by the view
// account's broker type (5 futures
// option, 1 futures, 4 gold, 1001 and 1002 outer markets, 15002 none, anything else stock), pushes it, then pushes
// a plain CPositionStatics copy of the record carrying the detail's last price, market value (the instrument value
// for futures kinds), position profit and open profit. Only the futures builder recomputes the open profit
// (m_dFloatProfit); every other builder carries the record's own, so a refreshed market value may stand beside a
// stale open profit, without a line. An inter-bank view (15002) gets no detail: the copy is
// pushed unchanged, and a CIBankPositionStatics record is pushed itself as well. Returns the detail, empty for an
// inter-bank view, an empty store, view account or record, or a record that is not a portfolio statistics.
boost::shared_ptr<CPositionDetail> updatePositionDetailByStatic(const boost::shared_ptr<CAccountData>& store,
                                                                const boost::shared_ptr<IData>& record);

// The builders by market kind. Each returns a new detail, or an empty pointer for an empty store or statistics.
// "Copied" below means taken from the record unchanged; "with a quote" means the primitive has a last price.
// Futures: copies the holding (m_dMarketValue stays the record's); settlement price from the view store; with a
// fee record, open cost = volume x open price x multiple, and, the last price being the quote's or else the
// record's own (skipped while DBL_MAX): instrument value = volume x last x multiple, position profit =
// (last - m_dAvgPrice) x volume x multiple, open profit = (last - open price) x volume x multiple, both negated for
// a direction other than '0'; both profits 0 instead while the instrument is not tradable and the futures trade day
// ("IF") differs from the stock trade day ("SH"). Without a fee record both profits and the instrument value are
// copied. m_dRatio = the record's open profit / the record's position cost (0 within 1e-5).
boost::shared_ptr<CPositionDetail> updateFuturePositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                              const boost::shared_ptr<CPFPositionStatics>& statics);
// Gold: copies the holding, hedge flag '1'; settlement price from the view store; with a fee record, open cost =
// volume x open price x multiple. With a quote: market value = volume x last price (no multiple), position profit
// = market value - position cost. The open profit and m_dInstrumentValue (the record's market value) are copied.
boost::shared_ptr<CPositionDetail> updateGoldPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                            const boost::shared_ptr<CPFPositionStatics>& statics);
// Stock: copies the holding, the record's settlement price included; reads no fee record (no multiple). With a
// quote: last price, market value = volume x last price (pledged government-loan repos volume x 100), position
// profit = market value - the record's position cost. The open profit m_dFloatProfit and m_dInstrumentValue (the
// record's m_dMarketValue) are copied, also beside the fresh market value. Without a quote all is copied. No
// exchange rate is read, so a connect view (7, 11) gets the quote's currency: market value in HKD and profit =
// that - the cost as the record carries it (give the cost in HKD; a CNY cost mixes the two, no line), and
// m_dExchangeRate stays as copied.
boost::shared_ptr<CPositionDetail> updateStockPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                             const boost::shared_ptr<CPFPositionStatics>& statics);
// Outer markets: identity, volume, position cost, market value, last price and both profits copied (not the further
// texts and amounts); m_dInstrumentValue = the record's market value; reads no fee record. With a quote: market
// value = volume x last price, position profit = market value - position cost; open profit and instrument value
// stay copied.
boost::shared_ptr<CPositionDetail> updateSPPositionDetail(const boost::shared_ptr<CAccountData>& store,
                                                          const boost::shared_ptr<CPFPositionStatics>& statics);
// Futures options: volume = the record's m_nAltVolume; copies as the outer markets. With a quote: last price; with a
// quote and a fee record: instrument value = market value = volume x last x multiple, position profit = market
// value - position cost. A quote without a fee record refreshes the last price only. The open profit is copied.
boost::shared_ptr<CPositionDetail> updateFutureOptionPositionDetail(
    const boost::shared_ptr<CAccountData>& store, const boost::shared_ptr<CPFPositionStatics>& statics);

}  // namespace CAssetUnitHelper
}  // namespace qnservice
