// Rule descriptors: scope object ids, rule ids, rule keys, scope and category texts, filing and custom names.
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "records/SubAccountRecords.h"
#include "riskcontrol/RCConfigDataHelperTestPeer.h"
#include "support/CapturingAppender.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace {

// H reaches the public helpers and Peer the inner ones. A descriptor's rule key names the rule
// itself and can be decoded again; the scope object id names the group it is filed in and depends
// on the configuration it came from. The tests fix the format of both, then check how descriptors
// are filed and renamed.
typedef RCConfigDataHelper H;
typedef RCConfigDataHelperTestPeer Peer;
const std::string& S = KEY_SPLITTER;

// Scope, rule id and rule name are the same for every descriptor made here. Two of them have equal
// rule keys when category and object key agree; the object name plays no part.
boost::shared_ptr<CRCTypeKey> descriptor(EKPRCStatusType category, const std::string& objectKey = "k",
                                         const std::string& objectName = "n")
{
    return Peer::newRCTypeKey(RC_SCOPE_ACCOUNT, category, objectKey, objectName, 7, "rule");
}

// Accounts differ by id alone, which keeps their keys distinct. Tests ask the account for its key
// instead of spelling it out.
boost::shared_ptr<CAccountInfo> account(const std::string& id)
{
    auto a = boost::make_shared<CAccountInfo>();
    a->m_nBrokerType = 2;
    a->m_nPlatformId = 10001;
    a->m_strBrokerID = "b";
    a->m_strAccountID = id;
    return a;
}

TEST(RCConfigDataHelperKeys, RuleIdHashOfTexts)
{
    // The hash multiplies by 31 and adds the next byte. For "abc": 97 * 31 + 98 = 3105, then 3105
    // * 31 + 99 = 96354. The sign bit is cleared at the end, so the byte 0xE4, counted as -28,
    // gives 0x7FFFFFE4.
    struct Case {
        std::string text;
        int expected;
    } cases[] = {
        {"", 0},
        {"abc", 96354},
        {"0rb1", ((('0' * 31 + 'r') * 31 + 'b') * 31 + '1')},
        // Bytes above 0x7F count as negative: 0xE4 is -28, 0xB8 is -72.
        {"\xE4", 0x7FFFFFFF & static_cast<int>(static_cast<uint32_t>(-28))},
        {"a\xB8", 0x7FFFFFFF & static_cast<int>(static_cast<uint32_t>(97 * 31 - 72))},
        // Text after a zero byte is not hashed.
        {std::string("ab\0cd", 5), 'a' * 31 + 'b'},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, Peer::genRuleIdFromString(c.text)) << c.text;

    // A long text wraps in 32 bits and stays non-negative.
    const std::string longText(4096, '\xFF');
    // The expected value is computed unsigned, where wrapping is well defined; signed overflow
    // would not be. Every 0xFF byte counts as -1, and the mask below drops the top bit.
    uint32_t h = 0;
    for (size_t i = 0; i < longText.size(); ++i) h = h * 31u + static_cast<uint32_t>(-1);
    EXPECT_EQ(static_cast<int>(h & 0x7FFFFFFFu), Peer::genRuleIdFromString(longText));
    EXPECT_GE(Peer::genRuleIdFromString("中文规则名称"), 0);

    // A trade limit's rule id is the hash of its name and nothing else, so two limits with the
    // same name get the same id.
    COperationRC operation;
    operation.m_strName = "abc";
    EXPECT_EQ(96354, H::genOperationRcRuleId(operation));
}

TEST(RCConfigDataHelperKeys, ComplianceRuleIdsByCodeKind)
{
    // Both codes are filled in from the start, so the result shows which one the code kind
    // selects.
    CFtProductCompliance c;
    c.m_strCode = "rb";
    c.m_strSecondCode = "SHFE";
    c.m_nHedgeFlags = 1;
    c.m_nCodeKind = 0;
    // Kind 0 hashes the kind, the first code and the hedge flags as one text without separators:
    // "0", "rb", "1".
    EXPECT_EQ(Peer::genRuleIdFromString("0rb1"), H::genComplianceRuleId(c));
    c.m_nCodeKind = 1;
    c.m_nHedgeFlags = 5;
    // Kind 1 uses the second code in the same place, giving "1SHFE5".
    EXPECT_EQ(Peer::genRuleIdFromString("1SHFE5"), H::genComplianceRuleId(c));
    c.m_nCodeKind = 2;
    // Any other kind tried here, above or below the known two, gives the largest int whatever the
    // codes hold, so such settings share one rule id.
    EXPECT_EQ(2147483647, H::genComplianceRuleId(c));
    c.m_nCodeKind = -1;
    EXPECT_EQ(2147483647, H::genComplianceRuleId(c));
}

TEST(RCConfigDataHelperKeys, ScopeObjectIds)
{
    auto product = boost::make_shared<CProductRCConfig>();
    product->m_nProductId = 12;
    // A copy that differs in the custom name alone, to show that the name is appended to the id as
    // an extra part.
    auto named = boost::make_shared<CProductRCConfig>(*product);
    named->m_strCustomName = "A";
    auto productGroup = boost::make_shared<CProductGroupRCConfig>();
    productGroup->m_nGroupId = 8;
    auto accountGroup = boost::make_shared<CAccountGroupRCConfig>();
    // A negative id is written with its sign right after the scope digit, giving "1-4".
    accountGroup->m_nGroupId = -4;
    auto rcTemplate = boost::make_shared<CDralRcTemplate>();
    rcTemplate->m_nId = 31;
    rcTemplate->m_nControlLevel = 2;
    auto ibank = boost::make_shared<CIBankRCConfigAccount>();
    ibank->m_accountInfo = account("1001");
    auto stk = boost::make_shared<CStkConfigAccount>();
    auto future = boost::make_shared<CFutureConfigAccount>();
    future->m_accountInfo = account("2002");
    auto ft = boost::make_shared<CFtConfigAccount>();
    ft->m_accountInfo = account("3003");
    // The descriptor was made with the account scope, yet every expected id starts with the digit
    // of the function called. The category is what these functions take from it, and the
    // institution one also reads its object key and name.
    const auto key9 = descriptor(RC_STATUS_STK_BLACK_WHITE, "obj", "inst");

    // Most ids glue the scope digit to the object: product 12 gives "212". The template id instead
    // puts a splitter between control level 2 and id 31, and the institution id puts the object
    // name before the object key. The global id does not read its configuration, so null is
    // accepted there.
    struct Case {
        std::string actual;
        std::string expected;
    } cases[] = {
        {H::getScopeObjectIdFromGlobalRC(boost::shared_ptr<CGlobalRCConfig>(), key9), "0-1" + S + "9"},
        {H::getScopeObjectIdFromProductRC(product, key9), "212" + S + "9"},
        {H::getScopeObjectIdFromProductRC(named, key9), "212" + S + "9" + S + "A"},
        {H::getScopeObjectIdFromProductGroupRC(productGroup, key9), "48" + S + "9"},
        {H::getScopeObjectIdFromAccountGroupRC(accountGroup, key9), "1-4" + S + "9"},
        {H::getScopeObjectIdFromIBankAccountRC(ibank, key9), "3" + ibank->m_accountInfo->getKey() + S + "9"},
        {H::getScopeObjectIdFromStkAccountRC(stk, key9), "3" + S + "9"},  // no account: empty key
        {H::getScopeObjectIdFromFutureAccountRC(future, key9), "3" + future->m_accountInfo->getKey() + S + "9"},
        {H::getScopeObjectIdFromFtAccountRC(ft, key9), "3" + ft->m_accountInfo->getKey() + S + "9"},
        {H::getScopeObjectIdFromInstitutionRC(key9), "5inst" + S + "obj" + S + "9"},
        {H::getScopeObjectIdFromNewRc(rcTemplate, key9), "2" + S + "31" + S + "9"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual);
}

// A null descriptor, or a null configuration where one is read, gives the empty text instead of a crash.
TEST(RCConfigDataHelperKeys, ScopeObjectIdsOfNullInputsAreEmpty)
{
    const boost::shared_ptr<CRCTypeKey> none;
    const auto key = descriptor(RC_STATUS_STK_BLACK_WHITE);
    // Each line leaves out one of the two inputs, the descriptor or the configuration, and
    // supplies the other, so the empty result is due to the missing one.
    EXPECT_EQ("", H::getScopeObjectIdFromGlobalRC(boost::make_shared<CGlobalRCConfig>(), none));
    EXPECT_EQ("", H::getScopeObjectIdFromProductRC(boost::shared_ptr<CProductRCConfig>(), key));
    EXPECT_EQ("", H::getScopeObjectIdFromProductRC(boost::make_shared<CProductRCConfig>(), none));
    EXPECT_EQ("", H::getScopeObjectIdFromProductGroupRC(boost::shared_ptr<CProductGroupRCConfig>(), key));
    EXPECT_EQ("", H::getScopeObjectIdFromAccountGroupRC(boost::make_shared<CAccountGroupRCConfig>(), none));
    EXPECT_EQ("", H::getScopeObjectIdFromFtAccountRC(boost::shared_ptr<CFtConfigAccount>(), key));
    EXPECT_EQ("", H::getScopeObjectIdFromFutureAccountRC(boost::make_shared<CFutureConfigAccount>(), none));
    EXPECT_EQ("", H::getScopeObjectIdFromStkAccountRC(boost::shared_ptr<CStkConfigAccount>(), key));
    EXPECT_EQ("", H::getScopeObjectIdFromIBankAccountRC(boost::shared_ptr<CIBankRCConfigAccount>(), key));
    EXPECT_EQ("", H::getScopeObjectIdFromInstitutionRC(none));
    EXPECT_EQ("", H::getScopeObjectIdFromNewRc(boost::shared_ptr<CDralRcTemplate>(), key));
}

TEST(RCConfigDataHelperKeys, RuleKeysReadBack)
{
    // The object key may itself contain the splitter. For "a", splitter, "b" the key has five
    // parts, so scope and category must be read from the front and the rule id from the back, with
    // the rest joined again. An empty object key still counts as a part.
    struct Case {
        EKPRCScopeType scope;
        EKPRCStatusType category;
        std::string objectKey;
        int ruleId;
    } cases[] = {
        {RC_SCOPE_ACCOUNT, RC_STATUS_COMPLIANCE, "a" + S + "b", 15},
        {RC_SCOPE_GLOBAL, RC_STATUS_STK_BLACK_WHITE, "-1", -1},
        {RC_SCOPE_ACCOUNT, RC_STATUS_IBANK_BLACK_WHITE, "", -3},
        {RC_SCOPE_INSTITUTION, RC_STATUS_RAT_TRADING, account("9")->getKey(), 2147483647},
        {RC_SCOPE_ILLEGAL, EKPRCStatusType(45), "中文", 0},
    };
    for (const auto& c : cases) {
        auto key = Peer::newRCTypeKey(c.scope, c.category, c.objectKey, "n", c.ruleId, "r");
        // The start values occur in none of the cases, so an output that was not written makes the
        // comparison fail.
        int scope = 99, category = 99, ruleId = 99;
        std::string objectKey = "x";
        ASSERT_TRUE(H::decodeCRCTypeKey(key->getKey(), scope, category, objectKey, ruleId)) << key->getKey();
        EXPECT_EQ(c.scope, scope);
        EXPECT_EQ(c.category, category);
        EXPECT_EQ(c.objectKey, objectKey);
        EXPECT_EQ(c.ruleId, ruleId);
        EXPECT_EQ(c.scope, H::decodeCRCTypeKeyScopeType(key->getKey()));
    }
}

TEST(RCConfigDataHelperKeys, RuleKeysOfFewerThanFourPartsAreRefused)
{
    // An empty text, a key with three parts, and one joined with underscores instead of the
    // splitter, which therefore counts as a single part.
    for (const std::string& ruleKey : {std::string(), "3" + S + "7" + S + "15", std::string("3_7_a_15")}) {
        int scope = 1, category = 2, ruleId = 3;
        std::string objectKey = "kept";
        EXPECT_FALSE(H::decodeCRCTypeKey(ruleKey, scope, category, objectKey, ruleId)) << ruleKey;
        // On refusal the outputs keep what the caller put in, so a caller may preset defaults but
        // must look at the return value to know whether they were replaced.
        EXPECT_EQ(1, scope);
        EXPECT_EQ(2, category);
        EXPECT_EQ(3, ruleId);
        EXPECT_EQ("kept", objectKey);
    }
}

TEST(RCConfigDataHelperKeys, InvalidSplitterPatternIsLoggedAndRefused)
{
    // The capture must exist before the call, or the message would be missed.
    test::CLogCapture capture(g_QNStdLogger);
    int scope = 1, category = 2, ruleId = 3;
    std::string objectKey = "kept";
    // The splitter is used as a regular expression, and a lone "(" is not a valid one. The
    // resulting error is caught inside: the caller sees false and unchanged outputs, not an
    // exception.
    EXPECT_FALSE(Peer::decodeRuleKeyBy(std::string("("), "3(7(a(15", scope, category, objectKey, ruleId));
    EXPECT_EQ("kept", objectKey);
    // Comparing the whole list also proves that the error is logged exactly once.
    EXPECT_EQ(std::vector<std::string>{"decodeCRCTypeKey error"}, capture.messagesAt(log4cxx::Level::ERROR_INT));
}

TEST(RCConfigDataHelperKeys, ScopeTypeOfRuleKeys)
{
    // A key that does not start with a number gives 0, which is also the number of the global
    // scope. The result alone does not tell the two apart.
    EXPECT_EQ(0, H::decodeCRCTypeKeyScopeType(""));
    EXPECT_EQ(5, H::decodeCRCTypeKeyScopeType("5" + S + "x"));
    EXPECT_EQ(-1, H::decodeCRCTypeKeyScopeType("-1" + S + "x"));
    EXPECT_EQ(0, H::decodeCRCTypeKeyScopeType("x5"));
}

TEST(RCConfigDataHelperKeys, ScopeTexts)
{
    // The values -1 to 5 have a text. Those just outside the range, 6 and -2, give an empty one
    // and no error.
    struct Case {
        int scope;
        const char* text;
    } cases[] = {
        {-1, "非法值"}, {0, "全局"}, {1, "账号组"}, {2, "产品"}, {3, "账号"},
        {4, "产品组"}, {5, "机构"}, {6, ""},       {-2, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, H::rcScopeTypeToString(EKPRCScopeType(c.scope))) << c.scope;
}

TEST(RCConfigDataHelperKeys, StatusTextsAndRegistryFallbacks)
{
    // Several categories share a text, for example 6, 9, 17 and 26, so the text cannot be turned
    // back into a category.
    struct Case {
        int category;
        const char* text;
    } cases[] = {
        {3, "净值止损"},          {4, "交易限制"},          {5, "价格限制"},           {6, "黑白名单"},
        {9, "黑白名单"},          {17, "黑白名单"},         {26, "黑白名单"},          {7, "合规限制"},
        {13, "合规限制"},         {14, "合规限制"},         {15, "合规限制"},          {16, "合规限制"},
        {18, "合规限制"},         {10, "反向对敲"},         {12, "资产比例"},          {19, "交易参数"},
        {20, "仓位监控"},         {21, "价位监控"},         {25, "大额申报合规"},      {27, "密集交易合规"},
        {28, "拉抬打压合规"},     {29, "价格偏离度合规"},   {30, "虚假申报合规"},      {33, "自买自卖"},
        {34, "非标资产投资限制"}, {35, "投资限制"},         {36, "交易量价额限制"},    {37, "剩余天数控制"},
        {38, "维持涨跌幅限制价格限制"}, {39, "严重异常交易波动监控"}, {41, "交易时间控制"}, {42, "频繁瞬时撤单"},
        {43, "频繁拉抬打压"},     {44, "短时间大额成交"},   {45, "急速虚假申报"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, H::rcStatusTypeToString(EKPRCStatusType(c.category))) << c.category;

    // Categories outside the table are named by the type registry, for trader type 1.
    TypeManager::instance()->registerEnumItem("qnservice::EKPRCStatusType", 40, "registered forty", 1);
    EXPECT_EQ("registered forty", H::rcStatusTypeToString(EKPRCStatusType(40)));
    // The expected value is asked from the registry itself, so the test does not depend on what
    // else has been registered.
    for (int category : {8, 11, 22, 23, 24, 31, 32, -5, 1000})
        EXPECT_EQ(TypeManager::instance()->getEnumItemName("qnservice::EKPRCStatusType", category, 1),
                  H::rcStatusTypeToString(EKPRCStatusType(category)));
}

TEST(RCConfigDataHelperKeys, CategoryNamesFromMapOrRegistry)
{
    auto named = boost::make_shared<CCategoryInfo>();
    named->m_strName = "沪市主板";
    // Id 2 is present with a null pointer and id 3 is absent. Both must fall back to the registry,
    // so finding the id in the map is not enough.
    const Peer::CategoryInfoMap categories = {{1, named}, {2, boost::shared_ptr<CCategoryInfo>()}};
    TypeManager::instance()->registerEnumItem("qnservice::EKPRcCategoryID", 2, "registry two", 1);
    EXPECT_EQ("沪市主板", Peer::getCategoryName(1, categories));
    EXPECT_EQ("registry two", Peer::getCategoryName(2, categories));  // a null entry falls back
    EXPECT_EQ(TypeManager::instance()->getEnumItemName("qnservice::EKPRcCategoryID", 3, 1),
              Peer::getCategoryName(3, categories));
}

TEST(RCConfigDataHelperKeys, PlaceholdersOfAccounts)
{
    auto a = account("77");
    // A placeholder carries scope, category and object key and nothing more. The empty object name
    // is what tells it from a real rule.
    auto key = H::genEmptyConfigRcTypeKey(RC_SCOPE_ACCOUNT, RC_STATUS_ASSETS, a);
    ASSERT_TRUE(key);
    EXPECT_EQ(RC_SCOPE_ACCOUNT, key->m_eScopeType);
    EXPECT_EQ(RC_STATUS_ASSETS, key->m_eStatusType);
    EXPECT_EQ(a->getKey(), key->m_strObjectKey);
    EXPECT_EQ("", key->m_strObjectName);
    // A freshly constructed descriptor supplies the expected values, so the check holds even if
    // the defaults change.
    const CRCTypeKey initial;
    EXPECT_EQ(initial.m_nRuleId, key->m_nRuleId);
    EXPECT_EQ(initial.m_strRuleName, key->m_strRuleName);
    EXPECT_EQ(initial.m_nExtraValue, key->m_nExtraValue);
    // Without an account there is still a descriptor, with an empty object key, so callers need
    // not test the result for null.
    EXPECT_EQ("", H::genEmptyConfigRcTypeKey(RC_SCOPE_ACCOUNT, RC_STATUS_ASSETS, nullptr)->m_strObjectKey);
}

TEST(RCConfigDataHelperKeys, FilingSkipsNullsAndKeepsTheLaterOfEqualKeys)
{
    // The first two agree in scope, category, object key and rule id, so their rule keys are
    // equal; the descriptions tell which one survived. The third differs in category and must land
    // under another scope object id.
    auto first = descriptor(RC_STATUS_STK_BLACK_WHITE, "a");
    first->m_strDescription = "first";
    auto second = descriptor(RC_STATUS_STK_BLACK_WHITE, "a");
    second->m_strDescription = "second";
    auto other = descriptor(RC_STATUS_IBANK_BLACK_WHITE, "a");
    const Peer::RCTypeKeyList keys = {first, boost::shared_ptr<CRCTypeKey>(), second, other};
    // The caller supplies the function that turns a descriptor into its scope object id, which
    // lets one filing step serve every scope.
    const RCTypeMap map = Peer::fileRCTypeKeys(keys, [](const boost::shared_ptr<CRCTypeKey>& key) {
        return H::getScopeObjectIdFromInstitutionRC(key);
    });
    ASSERT_EQ(2u, map.size());
    const auto& nine = map.at("5n" + S + "a" + S + "9");
    ASSERT_EQ(1u, nine.size());
    // Compares pointers: the map holds the very descriptor that was passed in, not a copy.
    EXPECT_EQ(second, nine.at(second->getKey()));
    EXPECT_EQ(1u, map.at("5n" + S + "a" + S + "26").size());
}

TEST(RCConfigDataHelperKeys, CustomNamesReplacedInPlace)
{
    auto a = descriptor(RC_STATUS_ASSETS, "a");
    auto b = descriptor(RC_STATUS_ASSETS, "b");
    RCTypeMap map;
    // Short made-up keys are enough, because renaming walks over the values and does not look at
    // the keys.
    map["x"]["1"] = a;
    map["x"]["2"] = boost::shared_ptr<CRCTypeKey>();
    map["y"]["3"] = b;
    H::replaceRcTypeKeyByPortfolioCustomName(map, "组合A");
    // The change is seen through the original pointers, so anyone else who shares these
    // descriptors gets the new name as well.
    EXPECT_EQ("组合A", a->m_strCustomName);
    EXPECT_EQ("组合A", b->m_strCustomName);
    // The null entry is passed over and stays in the map; renaming neither adds nor removes
    // entries.
    ASSERT_EQ(1u, map["x"].count("2"));
    EXPECT_FALSE(map["x"]["2"]);
    EXPECT_EQ(2u, map["x"].size());
}

TEST(RCConfigDataHelperKeys, FindValueOrDefault)
{
    auto one = boost::make_shared<CCategoryInfo>();
    auto fallback = boost::make_shared<CCategoryInfo>();
    const Peer::CategoryInfoMap map = {{1, one}};
    EXPECT_EQ(one, Peer::findValueOrDefault(map, 1, fallback));
    EXPECT_EQ(fallback, Peer::findValueOrDefault(map, 2, fallback));
    // With no fallback given, a missing key yields a null pointer, which the caller has to test
    // for.
    EXPECT_FALSE(Peer::findValueOrDefault(map, 2));
}

}  // namespace
}  // namespace qnservice
