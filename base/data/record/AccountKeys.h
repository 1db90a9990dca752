#pragma once
// Keys, display ids and login requests of accounts.
//
// The account key is the record key of CAccountInfo: broker type, platform id, broker text, account kind,
// account id and sub-account id joined by KEY_SPLITTER. Every function here is stateless, takes no lock, never
// logs and never throws. The forms on a pointer answer the empty text for an empty pointer.

#include <string>

#include <boost/shared_ptr.hpp>

#include "records/AccountInfo.h"
#include "records/LoginRecords.h"

namespace qnservice {

// The account key; empty for an empty pointer.
std::string genAccountKey(const CAccountInfo& account);
std::string genAccountKey(boost::shared_ptr<CAccountInfo> account);

// Key of the main account above a sub-account: the first five identity fields, each followed by KEY_SPLITTER.
std::string genParentAccountKey(const CAccountInfo& account);
std::string genParentAccountKey(boost::shared_ptr<CAccountInfo> account);

// The account an account key (or parent key) names. A whole record key works too: only its first six parts are
// read. Never empty: a key of fewer than five parts gives a default account. A key of five or more parts is read
// part by part, without a line: a number part that does not start with digits reads 0 and the other parts stay
// ("x____10001____host____0____8001" gives broker type 0, platform 10001, account "8001").
boost::shared_ptr<CAccountInfo> keyToAccountInfo(const std::string& key);

// The sub-account id when there is one, else the account id.
std::string accountDisplayID(const CAccountInfo& account);
std::string accountDisplayID(boost::shared_ptr<CAccountInfo> account);

// Display name of the broker type followed by the display id, for log lines.
std::string accountLogDisplayID(const CAccountInfo& account);
std::string accountLogDisplayID(boost::shared_ptr<CAccountInfo> account);

// "<broker type>-<display id>".
std::string accountDisplay(const CAccountInfo& account);
std::string accountDisplay(boost::shared_ptr<CAccountInfo> account);
// The account's key in log lines: accountDisplay, "<broker type>-<display id>"; empty for an empty pointer.
std::string genAccountLogKey(boost::shared_ptr<CAccountInfo> account);

// Lexicographic over the six identity fields in key order.
bool operator<(const CAccountInfo& lhs, const CAccountInfo& rhs);
// Same account key.
bool operator==(const CAccountInfo& lhs, const CAccountInfo& rhs);

// A login request of the account. The reference form gives the request a copy of the account; the pointer form
// shares the caller's object, and gives an empty pointer for an empty account. The flag has no effect.
boost::shared_ptr<LoginReq> genReqByAccount(const CAccountInfo& account, bool flag);
boost::shared_ptr<LoginReq> genReqByAccount(boost::shared_ptr<CAccountInfo> account, bool flag);

// "<number>-<text>".
std::string formatDashPair(int number, const std::string& text);

}  // namespace qnservice
