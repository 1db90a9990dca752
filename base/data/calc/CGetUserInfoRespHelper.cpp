/*
 * Turns a user-information reply into one log line, in two forms that share a six-part frame.
 * commonParts gathers what both forms print alike, taking the formatting functions as an argument,
 * and each public method then adds its own list of accounts and fills the frame. An empty reply
 * skips the gathering, so the frame is printed from a default CUserInfoParts. Nothing is kept
 * between calls.
 */
#include "calc/CGetUserInfoRespHelper.h"

#include <set>
#include <vector>

#include <boost/algorithm/string/join.hpp>
#include <fmt/format.h>

#include "record/AccountKeys.h"
#include "utils/QNLog.h"

namespace qnservice {

namespace {

// The six parts of both forms; every part a list joined with ", ".
struct CUserInfoParts {
    std::vector<std::string> products;
    std::vector<std::string> accounts;
    std::vector<std::string> permissions;
    std::vector<std::string> serverNums;
    std::string portfolioType;
    std::string userId;
};

// Leaves accounts empty, because the two forms take them from different places. Format needs a
// product and a permission method, checked only when the template is instantiated.
template <class Format>
CUserInfoParts commonParts(const CGetUserInfoResp& resp, Format format)
{
    CUserInfoParts parts;
    for (const boost::shared_ptr<CProduct>& product : resp.m_vecProductInfos) {
        if (product) {
            parts.products.push_back(format.product(product->m_nProductId, product->m_strProductName));
        }
    }
    for (const auto& permission : resp.m_mapPermissions) {
        parts.permissions.push_back(format.permission(permission.first, permission.second));
    }
    // Both numbers are listed for any reply, even when they are 0 ("0, 0"); this part is empty
    // only when there was no reply.
    parts.serverNums = {std::to_string(resp.m_nOrderServerNum), std::to_string(resp.m_nOrderServerNum2)};
    if (resp.m_userInfo) {
        parts.portfolioType = std::to_string(resp.m_userInfo->m_nPortfolioType);
        parts.userId = std::to_string(resp.m_userInfo->m_nUserId);
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts)
{
    return boost::algorithm::join(parts, ", ");
}

// Gives the same text as CFmtFormat, for example "7:Alpha" for a product and "'trade':1" for a
// permission. A change to one needs the same change in the other, or the two log forms drift
// apart.
struct CBoostFormat {
    std::string product(int id, const std::string& name) const { return qnlog::bformat("%1%:%2%", id, name); }
    std::string permission(const std::string& key, int value) const
    {
        return qnlog::bformat("'%1%':%2%", key, value);
    }
};

struct CFmtFormat {
    std::string product(int id, const std::string& name) const { return fmt::format("{}:{}", id, name); }
    std::string permission(const std::string& key, int value) const { return fmt::format("'{}':{}", key, value); }
};

}  // namespace

std::string CGetUserInfoRespHelper::getLogString(const boost::shared_ptr<CGetUserInfoResp>& resp)
{
    CUserInfoParts parts;
    if (resp) {
        parts = commonParts(*resp, CBoostFormat());
        // Keeps the reply's order and any repeated account, unlike the per-product sets of the
        // other form.
        for (const boost::shared_ptr<CAccountInfo>& account : resp->m_vecAccounts) {
            if (account) {
                parts.accounts.push_back(accountDisplayID(account));
            }
        }
    }
    return qnlog::bformat("[ products = (%1%), accounts = (%2%), user_permission = (%3%), OrderServerNum = (%4%), "
                          "PortfolioType = (%5%), UserId = (%6%)]",
                          joined(parts.products), joined(parts.accounts), joined(parts.permissions),
                          joined(parts.serverNums), parts.portfolioType, parts.userId);
}

std::string CGetUserInfoRespHelper::getLogStringFMT(const boost::shared_ptr<CGetUserInfoResp>& resp)
{
    CUserInfoParts parts;
    if (resp) {
        parts = commonParts(*resp, CFmtFormat());
        for (const boost::shared_ptr<CProduct>& product : resp->m_vecProductInfos) {
            if (!product) {
                continue;
            }
            // The set drops repeated entries and sorts the rest as text, so the line does not
            // depend on the order of m_accounts; as text, "10_1" comes before "9_1".
            std::set<std::string> accounts;
            for (const boost::shared_ptr<CAccountInfo>& account : product->m_accounts) {
                if (account) {
                    accounts.insert(fmt::format("{}_{}", accountDisplayID(account), account->m_nBrokerType));
                }
            }
            // Added even when the set is empty: product 7 without accounts prints as "7:", so it
            // still shows in the list.
            parts.accounts.push_back(fmt::format(
                "{}:{}", product->m_nProductId,
                boost::algorithm::join(std::vector<std::string>(accounts.begin(), accounts.end()), ", ")));
        }
    }
    return fmt::format("[ products = ({}), accounts = ({}), user_permission = ({}), OrderServerNum = ({}), "
                       "PortfolioType = ({}), UserId = ({})]",
                       joined(parts.products), joined(parts.accounts), joined(parts.permissions),
                       joined(parts.serverNums), parts.portfolioType, parts.userId);
}

}  // namespace qnservice
