#pragma once
// Collections of the persistence service that the library writes: one name each, shared by every writer and
// reader of the collection.

namespace qnservice {

// Per-account trading data: record snapshots, position costs and the deals they applied.
constexpr const char* kTradeDataCollection = "KpTradeData";
// Repos and pledges: repurchase deals of the day and pledge debts, told apart by their keys.
constexpr const char* kLoanRepurchaseImpawnCollection = "KpLoanRepurchaseImpawnData";
// Record lists the host keeps under keys of its own.
constexpr const char* kRecordListCollection = "";

}  // namespace qnservice
