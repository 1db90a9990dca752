#pragma once
// Helpers around portfolios (asset units, intraday turnaround books, investment portfolios) and the accounts
// they are built on. Free functions; only shouldSendCheckResult takes a lock (the check result's own), and the
// caller guards a portfolio while it is read or changed.

#include <map>
#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/PortfolioRecords.h"
#include "records/PositionRecords.h"

namespace qnservice {
namespace CPortfolioHelper {

// ---- Increments ----------------------------------------------------------------------------------------------

// One of the five increment records (by base type id 653, 654, 655, 758, 770).
bool isPortfolioIncrementData(const boost::shared_ptr<IData>& record);
// Portfolio id and identifying text of an increment; id -1 for any other record, nothing written for an empty one.
void getPortfolioIncrementInfo(const boost::shared_ptr<IData>& record, int& portfolioId, std::string& portfolioKey);
// Applies an increment to the portfolio; the caller guards the portfolio. Applies an increment of another
// portfolio too (the increment's id and key are not compared: match them with getPortfolioIncrementInfo first).
// Merges by the increment's kind: its positions filed under their own getKey() in m_positions (a record of volume
// 0 replaces the old one, it removes nothing), its unfinished entries (server texts), its account funds under the
// account's key with all three totals (an unset one sets 0), its reserve stocks by key, or the portfolio's own
// fields (id and key included). Any other record or an empty pointer does nothing.
void setPortfolioIncrement(boost::shared_ptr<CPortfolio> portfolio, boost::shared_ptr<IData> increment);

// Fill an increment from a portfolio.
void assign(boost::shared_ptr<CPortfolioIncrement>& increment, const boost::shared_ptr<CPortfolio>& portfolio);
void assign(boost::shared_ptr<CPortfolioIncrementUnComplete>& increment,
            const boost::shared_ptr<CPortfolio>& portfolio);
void assign(boost::shared_ptr<CPortfolioIncrementPosition>& increment,
            const boost::shared_ptr<CPortfolio>& portfolio);
void assign(boost::shared_ptr<CPortfolioIncrementFunds>& increment, const boost::shared_ptr<CPortfolio>& portfolio);
void assign(boost::shared_ptr<CPortfolioIncreReserveStock>& increment,
            const boost::shared_ptr<CPortfolio>& portfolio);

// ---- Look-ups and conversions ---------------------------------------------------------------------------------

// First portfolio of the map whose record key (CPortfolio::getKey(): the id, KEY_SPLITTER and m_strPortfolioKey,
// "2____unit-b") is `key`; m_strPortfolioKey alone finds none, and the map's own keys are not consulted.
boost::shared_ptr<CPortfolio> getPortfolioByKey(const std::string& key,
                                                const std::map<std::string, boost::shared_ptr<IData>>& portfolios);
// First portfolio of the map named `name`.
boost::shared_ptr<CPortfolio> getPortfolioByName(
    const std::string& name, const std::map<std::string, boost::shared_ptr<CPortfolio>>& portfolios);
// Copies position statistics into portfolio statistics the caller made (an empty `out` or `in` does nothing, no
// line): every statistics field, m_nPfCanUseVolume = m_nCanUseVolume, m_nPfTotalCanUseVolume = m_nCanUseVolume +
// m_nOnRoadVolume, m_nPfFlag 0, and m_strTradeDay = the data center's getMaxTradeDay() (the latest day of any
// market; empty without a data center or before any trade day is known), not the instrument market's own day.
void conversions(boost::shared_ptr<CPFPositionStatics>& out, const boost::shared_ptr<CPositionStatics>& in);

// ---- Portfolio types ------------------------------------------------------------------------------------------

// Whether the type is bound to users: asset unit (2) up to credit intraday turnaround (6), both included.
bool isUserBindPortfolioType(const EPortfolioType& type);
// Whether the type is derived from accounts: asset unit, stock or credit intraday turnaround.
bool isDerivePortfolio(const EPortfolioType& type);
// "资产单元", "股票日内回转" or "信用日内回转" for the derived types, "投资组合" for any other.
std::string getPortfolioTypeName(const EPortfolioType& type);

// ---- Fake ids -------------------------------------------------------------------------------------------------

// 10 x seconds since 20180101 of `date` ("YYYYMMDD") + sequence; 0 (and an error log) for a text that is not 8
// characters long. Only the length is checked: an impossible date ("20241305") is carried into a real one
// (20250105) and 8 characters that are no date count as second 0 (the id wraps), without a line. Both the date
// and 20180101 are read as 00:00 China time (UTC+8) whatever TZ says, so an id is the same on every machine.
unsigned int genFakeId(const std::string& date, const int& sequence);
// The date and sequence of a fake id: the inverse of genFakeId for a sequence below 1000 (the sequence is the id
// modulo 1000, the date from the rest).
void genDateIdByFakeId(const unsigned int& fakeId, std::string& date, int& sequence);

// ---- Checks ---------------------------------------------------------------------------------------------------

// Records one service's answer; true when this answer completes the check (all passed) or is its first failure;
// false, no line, for an empty result.
bool shouldSendCheckResult(const boost::shared_ptr<CCheckResult>& result, const ECheckService& service,
                           const bool& passed);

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
