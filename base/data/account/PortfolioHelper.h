#pragma once
// Helpers around portfolios (asset units, intraday turnaround books, investment portfolios) and the accounts
// they are built on. Free functions; none keeps state or takes a lock.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"

namespace qnservice {
namespace CPortfolioHelper {

// ---- Accounts ------------------------------------------------------------------------------------------------

// Key of the main account: broker type, platform id, broker text, account kind and account id, each followed by
// KEY_SPLITTER. A Shanghai or Shenzhen connect sub-account linked to a main account of its market gets that
// account's key. Empty for an empty pointer.
std::string getAccountMainKey(const boost::shared_ptr<CAccountInfo>& account);

// The account exists and has a sub-account id.
bool isSubAccount(const boost::shared_ptr<CAccountInfo>& account);
bool isSubAccount(const CAccountInfo& account);

}  // namespace CPortfolioHelper
}  // namespace qnservice
