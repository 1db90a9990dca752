// Black and white list entry points of futures and securities accounts and institutions.
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "record/AccountKeys.h"
#include "riskcontrol/RCConfigDataHelper.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

// Checks the descriptor maps that four entry points build from black and white code lists: futures
// and securities, each for an account and for an institution. Tests fill a configuration through
// account() and config(), call an entry point, count the result with descriptorCount() and look
// descriptors up through keyAt(), often passing them on to expectKey(). Scope ids are spelled out
// by hand: "3" and the account key for accounts, "5" with institution name and object key for
// institutions, then the category. Trade lists sit under rule id -1, pledge lists under -2.
typedef RCConfigDataHelper H;
const std::string& S = KEY_SPLITTER;
// The trailing space belongs to the text, because list text follows it directly, as in "不限制卖出/平仓
// 白名单: [600000] ".
const std::string kSell = "不限制卖出/平仓 ";
// With this trader type a securities institution's trade list keeps the rule name passed in, such
// as "证券"; with trader type 1 the same list is called "证券-交易黑白名单".
const EKpTraderType kOfflineIpo = EKpTraderType(268435456);

// The sub-account decides the object name expected later: "F001-2" is shown when it is set, while
// with an empty one the account id, such as "S001", is shown.
boost::shared_ptr<CAccountInfo> account(int brokerType, const std::string& id, const std::string& subAccount)
{
    auto a = boost::make_shared<CAccountInfo>();
    a->m_nBrokerType = brokerType;
    a->m_nPlatformId = 20001;
    a->m_strAccountID = id;
    a->m_strSubAccount = subAccount;
    return a;
}

// Works for a configuration type that has m_accountInfo and m_bNoSellLimit. The account may be
// null, and it is shared rather than copied, so the caller and the configuration see one object.
template <class Config>
boost::shared_ptr<Config> config(const boost::shared_ptr<CAccountInfo>& accountInfo, bool noSellLimit)
{
    auto c = boost::make_shared<Config>();
    c->m_accountInfo = accountInfo;
    c->m_bNoSellLimit = noSellLimit;
    return c;
}

// The descriptor filed under the scope object id and rule id, checked to sit under its own rule key.
boost::shared_ptr<CRCTypeKey> keyAt(const RCTypeMap& map, const std::string& scopeObjectId, int ruleId)
{
    auto scope = map.find(scopeObjectId);
    if (scope == map.end()) {
        ADD_FAILURE() << "nothing under " << scopeObjectId;
        // ADD_FAILURE does not stop the test, so the caller receives a null pointer. expectKey()
        // checks for that; a caller that uses the result directly relies on the descriptor being
        // there.
        return boost::shared_ptr<CRCTypeKey>();
    }
    for (const auto& rule : scope->second) {
        EXPECT_EQ(rule.first, rule.second->getKey());
        // Returns at the first match, so the key check above covers the entries up to that one and
        // no further.
        if (rule.second->m_nRuleId == ruleId) return rule.second;
    }
    ADD_FAILURE() << "no rule " << ruleId << " under " << scopeObjectId;
    return boost::shared_ptr<CRCTypeKey>();
}

// Sums over the scopes, because a trade list and a pledge list of one account lie under different
// scope ids and map.size() would count scopes instead. Comparing the sum shows that no extra
// descriptor or placeholder came along.
size_t descriptorCount(const RCTypeMap& map)
{
    size_t n = 0;
    for (const auto& scope : map) n += scope.second.size();
    return n;
}

void expectKey(const boost::shared_ptr<CRCTypeKey>& key, EKPRCScopeType scope, EKPRCStatusType category,
               const std::string& objectKey, const std::string& objectName, const std::string& ruleName,
               const std::string& description)
{
    // A fatal assertion leaves this helper only, not the test that called it. It keeps the checks
    // below from reading through a null pointer.
    ASSERT_TRUE(key);
    EXPECT_EQ(scope, key->m_eScopeType);
    EXPECT_EQ(category, key->m_eStatusType);
    EXPECT_EQ(objectKey, key->m_strObjectKey);
    EXPECT_EQ(objectName, key->m_strObjectName);
    EXPECT_EQ(ruleName, key->m_strRuleName);
    EXPECT_EQ(description, key->m_strDescription);
}

// The four entry points must accept a null configuration and answer with an empty map, so a caller
// can walk the result without a special case.
TEST(RCConfigDataHelperAccountLists, NullConfigurationsGiveEmptyMaps)
{
    EXPECT_TRUE(H::genRCTypeFromFutureAccountRC(nullptr, {}).empty());
    EXPECT_TRUE(H::genRCTypeFromStkAccountRC(nullptr, {}, "证券", "").empty());
    EXPECT_TRUE(H::genRCTypeFromStkInstitutionRC("I", nullptr, {}, "证券", "K", kOfflineIpo).empty());
    EXPECT_TRUE(H::genRCTypeFromFutureInstitutionRC("I", nullptr, {}, "期货").empty());
}

// Nothing listed and selling limited: no descriptor and no placeholder, with or without an account.
TEST(RCConfigDataHelperAccountLists, ListsThatNameNothingGiveEmptyMaps)
{
    // The first element is a typed null pointer, since a bare nullptr beside a shared pointer
    // would give the braced list no single element type.
    for (const auto& accountInfo : {boost::shared_ptr<CAccountInfo>(), account(1, "F001", "")}) {
        auto future = config<CFutureConfigAccount>(accountInfo, false);
        // The flag is set while the code lists stay empty: a flag alone must not produce a
        // descriptor.
        future->m_nListFlag = 1;
        auto stock = config<CStkConfigAccount>(accountInfo, false);
        EXPECT_TRUE(H::genRCTypeFromFutureAccountRC(future, {}).empty());
        EXPECT_TRUE(H::genRCTypeFromStkAccountRC(stock, {}, "证券", "-沪").empty());
        EXPECT_TRUE(H::genRCTypeFromStkInstitutionRC("I", stock, {}, "证券", "K", kOfflineIpo).empty());
        EXPECT_TRUE(H::genRCTypeFromFutureInstitutionRC("I", future, {}, "期货").empty());
    }
}

TEST(RCConfigDataHelperAccountLists, FutureAccount)
{
    auto future = config<CFutureConfigAccount>(account(1, "F001", "F001-2"), false);
    future->m_codeList.m_vecBlackCodes = {"rb2505"};
    // Taken from the account itself, so the test does not depend on how that key is put together.
    const std::string objectKey = future->m_accountInfo->getKey();
    const RCTypeMap map = H::genRCTypeFromFutureAccountRC(future, {});
    ASSERT_EQ(1u, descriptorCount(map));
    expectKey(keyAt(map, "3" + objectKey + S + "17", -1), RC_SCOPE_ACCOUNT, RC_STATUS_FT_BLACK_WHITE, objectKey,
              "F001-2", "期货", "黑名单: [rb2505] ");

    // The list flag does not change the descriptor.
    future->m_nListFlag = 3;
    const RCTypeMap flagged = H::genRCTypeFromFutureAccountRC(future, {});
    ASSERT_EQ(1u, descriptorCount(flagged));
    EXPECT_TRUE(keyAt(map, "3" + objectKey + S + "17", -1)->isEqual(*keyAt(flagged, "3" + objectKey + S + "17", -1)));
}

TEST(RCConfigDataHelperAccountLists, SecuritiesAccountWithAndWithoutNameSuffix)
{
    auto stock = config<CStkConfigAccount>(account(2, "S001", ""), false);
    stock->m_codeList.m_vecWhiteCodes = {"600000"};
    // The mapped number picks the prefix of a pledge code: 0 gives "质押式_019547.SH" here, and 1
    // gives "买断式_019547.SH" in SellUnrestrictedAlone.
    stock->m_codeList.m_mapPledgeBlackCodes = {{"019547.SH", 0}};
    const std::string objectKey = stock->m_accountInfo->getKey();

    struct Case {
        std::string suffix;
        std::string objectName;
    } cases[] = {{"", "S001"}, {"-沪", "S001-沪"}};
    // The suffix reaches the object name only. Object key and scope ids stay the same, so "S001-沪"
    // is filed exactly where "S001" is.
    for (const Case& c : cases) {
        const RCTypeMap map = H::genRCTypeFromStkAccountRC(stock, {}, "证券", c.suffix);
        ASSERT_EQ(2u, descriptorCount(map)) << c.suffix;
        expectKey(keyAt(map, "3" + objectKey + S + "9", -1), RC_SCOPE_ACCOUNT, RC_STATUS_STK_BLACK_WHITE, objectKey,
                  c.objectName, "证券-交易黑白名单", "白名单: [600000] ");
        expectKey(keyAt(map, "3" + objectKey + S + "26", -2), RC_SCOPE_ACCOUNT, RC_STATUS_IBANK_BLACK_WHITE,
                  objectKey, c.objectName, "证券-质押券黑白名单", "黑名单: [质押式_019547.SH] ");
    }

    // The account entry point builds ordinary lists even where an institution would use the offline-IPO name.
    const RCTypeMap map = H::genRCTypeFromStkAccountRC(stock, {}, "网下", "");
    EXPECT_EQ("网下-交易黑白名单", keyAt(map, "3" + objectKey + S + "9", -1)->m_strRuleName);
}

// A record without an account: empty object key and name, the scope object id "3" + S + category.
TEST(RCConfigDataHelperAccountLists, AccountEntryPointsWithoutAccount)
{
    // The record has neither codes nor an account, but unrestricted selling gives it text to show,
    // and that is enough for a descriptor.
    auto future = config<CFutureConfigAccount>(nullptr, true);
    const RCTypeMap futures = H::genRCTypeFromFutureAccountRC(future, {});
    ASSERT_EQ(1u, descriptorCount(futures));
    expectKey(keyAt(futures, "3" + S + "17", -1), RC_SCOPE_ACCOUNT, RC_STATUS_FT_BLACK_WHITE, "", "", "期货", kSell);

    auto stock = config<CStkConfigAccount>(nullptr, false);
    stock->m_codeList.m_vecBlackCodes = {"000001"};
    const RCTypeMap stocks = H::genRCTypeFromStkAccountRC(stock, {}, "证券", "-深");
    ASSERT_EQ(1u, descriptorCount(stocks));
    // The suffix alone does not name the object.
    expectKey(keyAt(stocks, "3" + S + "9", -1), RC_SCOPE_ACCOUNT, RC_STATUS_STK_BLACK_WHITE, "", "",
              "证券-交易黑白名单", "黑名单: [000001] ");
}

// Selling not limited: the trade-list descriptor exists on its own; the pledge list still needs its own text.
TEST(RCConfigDataHelperAccountLists, SellUnrestrictedAlone)
{
    // Both configurations share this account, so one object key serves the futures and the
    // securities look-ups.
    const auto accountInfo = account(2, "S002", "");
    const std::string objectKey = accountInfo->getKey();
    auto future = config<CFutureConfigAccount>(accountInfo, true);
    auto stock = config<CStkConfigAccount>(accountInfo, true);

    const RCTypeMap futureAccount = H::genRCTypeFromFutureAccountRC(future, {});
    ASSERT_EQ(1u, descriptorCount(futureAccount));
    EXPECT_EQ(kSell, keyAt(futureAccount, "3" + objectKey + S + "17", -1)->m_strDescription);
    const RCTypeMap futureInstitution = H::genRCTypeFromFutureInstitutionRC("I", future, {}, "期货");
    ASSERT_EQ(1u, descriptorCount(futureInstitution));
    // The futures call takes no separate object key, so the name "I" stands in both places. The
    // securities call below passes "K" and its id reads "5I", then "K".
    EXPECT_EQ(kSell, keyAt(futureInstitution, "5I" + S + "I" + S + "17", -1)->m_strDescription);

    const RCTypeMap stockAccount = H::genRCTypeFromStkAccountRC(stock, {}, "证券", "");
    ASSERT_EQ(1u, descriptorCount(stockAccount));
    EXPECT_EQ(kSell, keyAt(stockAccount, "3" + objectKey + S + "9", -1)->m_strDescription);
    const RCTypeMap stockInstitution = H::genRCTypeFromStkInstitutionRC("I", stock, {}, "证券", "K", EKpTraderType(1));
    ASSERT_EQ(1u, descriptorCount(stockInstitution));
    EXPECT_EQ(kSell, keyAt(stockInstitution, "5I" + S + "K" + S + "9", -1)->m_strDescription);

    stock->m_codeList.m_vecWhiteCodes = {"600000"};
    stock->m_codeList.m_mapPledgeWhiteCodes = {{"019547.SH", 1}};
    const RCTypeMap both = H::genRCTypeFromStkAccountRC(stock, {}, "证券", "");
    ASSERT_EQ(2u, descriptorCount(both));
    // Selling text and list text join in one descriptor, selling first. The pledge descriptor
    // carries its own list without the selling text.
    EXPECT_EQ(kSell + "白名单: [600000] ", keyAt(both, "3" + objectKey + S + "9", -1)->m_strDescription);
    EXPECT_EQ("白名单: [买断式_019547.SH] ", keyAt(both, "3" + objectKey + S + "26", -2)->m_strDescription);
}

// Institutions do not read the record's account; with or without one the result is the same.
TEST(RCConfigDataHelperAccountLists, SecuritiesInstitution)
{
    // The second account has a key and a sub-account name of its own. Neither may show up below,
    // where both rounds share the same expectations.
    for (const auto& accountInfo : {boost::shared_ptr<CAccountInfo>(), account(2, "S003", "S003-1")}) {
        auto stock = config<CStkConfigAccount>(accountInfo, true);
        stock->m_codeList.m_vecBlackCodes = {"600000"};
        stock->m_codeList.m_mapPledgeBlackCodes = {{"019547.SH", 0}};

        const RCTypeMap offline = H::genRCTypeFromStkInstitutionRC("机构甲", stock, {}, "证券", "K7", kOfflineIpo);
        ASSERT_EQ(2u, descriptorCount(offline));
        expectKey(keyAt(offline, "5机构甲" + S + "K7" + S + "9", -1), RC_SCOPE_INSTITUTION,
                  RC_STATUS_STK_BLACK_WHITE, "K7", "机构甲", "证券", kSell + "黑名单: [600000] ");
        expectKey(keyAt(offline, "5机构甲" + S + "K7" + S + "26", -2), RC_SCOPE_INSTITUTION,
                  RC_STATUS_IBANK_BLACK_WHITE, "K7", "机构甲", "证券-质押券黑白名单", "黑名单: [质押式_019547.SH] ");

        // Only the trader type differs from the call above, so the changed rule name comes from
        // that argument alone.
        const RCTypeMap ordinary =
            H::genRCTypeFromStkInstitutionRC("机构甲", stock, {}, "证券", "K7", EKpTraderType(1));
        EXPECT_EQ("证券-交易黑白名单", keyAt(ordinary, "5机构甲" + S + "K7" + S + "9", -1)->m_strRuleName);
    }
}

TEST(RCConfigDataHelperAccountLists, FutureInstitution)
{
    for (const auto& accountInfo : {boost::shared_ptr<CAccountInfo>(), account(1, "F004", "")}) {
        auto future = config<CFutureConfigAccount>(accountInfo, false);
        future->m_codeList.m_vecWhiteCodes = {"IF2506"};
        future->m_nListFlag = 1;
        // The last argument becomes the rule name unchanged, without the list suffix that
        // securities rules can get.
        const RCTypeMap map = H::genRCTypeFromFutureInstitutionRC("机构乙", future, {}, "中金所");
        ASSERT_EQ(1u, descriptorCount(map));
        // The institution on both sides of the first separator.
        expectKey(keyAt(map, "5机构乙" + S + "机构乙" + S + "17", -1), RC_SCOPE_INSTITUTION, RC_STATUS_FT_BLACK_WHITE,
                  "机构乙", "机构乙", "中金所", "白名单: [IF2506] ");
    }
}

}  // namespace
}  // namespace qnservice
