#include "account/PortfolioHelper.h"

#include "record/AccountKeys.h"

namespace qnservice {
namespace CPortfolioHelper {

namespace {

const int kBrokerTypeShanghaiConnect = 7;
const int kBrokerTypeShenzhenConnect = 11;

// The key of the main account a connect sub-account trades through; empty for every other account.
const std::string& linkedMainKey(const CAccountInfo& account)
{
    static const std::string none;
    if (!isSubAccount(account)) {
        return none;
    }
    switch (account.m_nBrokerType) {
    case kBrokerTypeShanghaiConnect:
        return account.m_strHgtLinkedKey;
    case kBrokerTypeShenzhenConnect:
        return account.m_strSgtLinkedKey;
    default:
        return none;
    }
}

}  // namespace

std::string getAccountMainKey(const boost::shared_ptr<CAccountInfo>& account)
{
    if (!account) {
        return std::string();
    }
    const std::string& linked = linkedMainKey(*account);
    if (!linked.empty()) {
        return genParentAccountKey(*keyToAccountInfo(linked));
    }
    // The parent key is exactly the five main identity fields, each followed by the separator.
    return genParentAccountKey(*account);
}

bool isSubAccount(const boost::shared_ptr<CAccountInfo>& account)
{
    return account && isSubAccount(*account);
}

bool isSubAccount(const CAccountInfo& account)
{
    return !account.m_strSubAccount.empty();
}

}  // namespace CPortfolioHelper
}  // namespace qnservice
