#pragma once
// Fills the account store that shows a portfolio (asset unit) as if it were an account with records computed from
// the portfolio's own. Every record goes through CAccountData::updateData, so the view indexes and publishes it
// like a record of the trading server. No lock of its own: the caller keeps the portfolio unchanged meanwhile.

#include <boost/shared_ptr.hpp>

#include "account/CAccountData.h"
#include "records/PortfolioRecords.h"

namespace qnservice {
namespace CAssetUnitHelper {

// Pushes the product net value of the portfolio: product id first id number x 1000000 + second id number, and
// the portfolio's total asset, net asset and net value. Nothing for an empty store or portfolio.
void updateAssetUnitNetValue(const boost::shared_ptr<CAccountData>& store,
                             const boost::shared_ptr<CPortfolio>& portfolio);

}  // namespace CAssetUnitHelper
}  // namespace qnservice
