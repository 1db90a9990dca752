#include "record/AccountKeys.h"

#include <cstdlib>
#include <exception>
#include <locale>
#include <sstream>
#include <tuple>
#include <vector>

#include <boost/regex.hpp>
#include <fmt/format.h>

#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"

namespace qnservice {

namespace {

const char* const kBrokerTypeEnum = "qnservice::EKPBrokerType";
const int kLogTraderType = 1;

// The splitter as a pattern, compiled once. Should the record library ever pick a splitter that is not a valid
// pattern, it is matched as plain text instead.
const boost::regex& splitterPattern()
{
    static const boost::regex pattern = [] {
        try {
            return boost::regex(KEY_SPLITTER);
        } catch (const std::exception&) {
            return boost::regex(KEY_SPLITTER, boost::regex::literal);
        }
    }();
    return pattern;
}

// The texts before each separator, then the rest only when it is not empty: a trailing separator adds no part.
std::vector<std::string> splitKey(const std::string& key)
{
    std::vector<std::string> parts;
    std::string::const_iterator begin = key.begin();
    for (boost::sregex_iterator it(key.begin(), key.end(), splitterPattern()), end; it != end; ++it) {
        parts.emplace_back(begin, (*it)[0].first);
        begin = (*it)[0].second;
    }
    if (begin != key.end()) {
        parts.emplace_back(begin, key.end());
    }
    return parts;
}

// atoi semantics (leading blanks, optional sign, leading digits, 0 when there are none) without its undefined
// behaviour on overflow: the value keeps its low 32 bits.
int leadingNumber(const std::string& text)
{
    return static_cast<int>(static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 10)));
}

}  // namespace

std::string genAccountKey(const CAccountInfo& account)
{
    return account.getKey();
}

std::string genAccountKey(boost::shared_ptr<CAccountInfo> account)
{
    return account ? genAccountKey(*account) : std::string();
}

std::string genParentAccountKey(const CAccountInfo& account)
{
    std::ostringstream os;
    os.imbue(std::locale::classic());
    os << account.m_nBrokerType << KEY_SPLITTER << account.m_nPlatformId << KEY_SPLITTER << account.m_strBrokerID
       << KEY_SPLITTER << account.m_nAccountKind << KEY_SPLITTER << account.m_strAccountID << KEY_SPLITTER;
    return os.str();
}

std::string genParentAccountKey(boost::shared_ptr<CAccountInfo> account)
{
    return account ? genParentAccountKey(*account) : std::string();
}

boost::shared_ptr<CAccountInfo> keyToAccountInfo(const std::string& key)
{
    boost::shared_ptr<CAccountInfo> account(new CAccountInfo());
    std::vector<std::string> parts;
    try {
        parts = splitKey(key);
    } catch (const std::exception&) {
        return account;
    }
    // A key without its five main parts names no account: nothing is filled in part.
    if (parts.size() < 5) {
        return account;
    }
    account->m_nBrokerType = leadingNumber(parts[0]);
    account->m_nPlatformId = leadingNumber(parts[1]);
    account->m_strBrokerID = parts[2];
    account->m_nAccountKind = leadingNumber(parts[3]);
    account->m_strAccountID = parts[4];
    if (parts.size() > 5) {
        account->m_strSubAccount = parts[5];
    }
    return account;
}

std::string accountDisplayID(const CAccountInfo& account)
{
    return account.m_strSubAccount.empty() ? account.m_strAccountID : account.m_strSubAccount;
}

std::string accountDisplayID(boost::shared_ptr<CAccountInfo> account)
{
    return account ? accountDisplayID(*account) : std::string();
}

std::string accountLogDisplayID(const CAccountInfo& account)
{
    return TypeManager::instance()->getEnumItemName(kBrokerTypeEnum, account.m_nBrokerType, kLogTraderType) +
           accountDisplayID(account);
}

std::string accountLogDisplayID(boost::shared_ptr<CAccountInfo> account)
{
    return account ? accountLogDisplayID(*account) : std::string();
}

std::string accountDisplay(const CAccountInfo& account)
{
    return formatDashPair(account.m_nBrokerType, accountDisplayID(account));
}

std::string accountDisplay(boost::shared_ptr<CAccountInfo> account)
{
    return account ? accountDisplay(*account) : std::string();
}

std::string genAccountLogKey(boost::shared_ptr<CAccountInfo> account)
{
    return accountDisplay(account);
}

bool operator<(const CAccountInfo& lhs, const CAccountInfo& rhs)
{
    return std::tie(lhs.m_nBrokerType, lhs.m_nPlatformId, lhs.m_strBrokerID, lhs.m_nAccountKind, lhs.m_strAccountID,
                    lhs.m_strSubAccount) <
           std::tie(rhs.m_nBrokerType, rhs.m_nPlatformId, rhs.m_strBrokerID, rhs.m_nAccountKind, rhs.m_strAccountID,
                    rhs.m_strSubAccount);
}

bool operator==(const CAccountInfo& lhs, const CAccountInfo& rhs)
{
    return lhs.getKey() == rhs.getKey();
}

boost::shared_ptr<LoginReq> genReqByAccount(const CAccountInfo& account, bool /*flag*/)
{
    boost::shared_ptr<LoginReq> req(new LoginReq());
    req->m_vecLoginTexts = account.m_vecLoginTexts;
    req->m_accountInfo.reset(new CAccountInfo(account));
    req->m_strLoginText = account.m_strLoginText;
    return req;
}

boost::shared_ptr<LoginReq> genReqByAccount(boost::shared_ptr<CAccountInfo> account, bool /*flag*/)
{
    if (!account) {
        return boost::shared_ptr<LoginReq>();
    }
    boost::shared_ptr<LoginReq> req(new LoginReq());
    req->m_vecLoginTexts = account->m_vecLoginTexts;
    req->m_accountInfo = account;
    req->m_strLoginText = account->m_strLoginText;
    return req;
}

std::string formatDashPair(int number, const std::string& text)
{
    return fmt::format("{0}-{1}", number, text);
}

}  // namespace qnservice
