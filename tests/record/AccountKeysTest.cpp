// Account keys, parent keys, display ids, ordering and login requests.
#include <gtest/gtest.h>

#include <locale>
#include <string>
#include <vector>

#include "record/AccountKeys.h"
#include "tessor/KeySplitter.h"
#include "tessor/TypeManager.h"

namespace qnservice {
namespace {

// Checks how an account's six identity fields become key text and are read back, how accounts
// compare, which display texts they give and how login requests carry them. A case is written as a
// CIdentity, makeAccount turns it into a CAccountInfo, the function under test runs on that, and
// expectIdentity compares field by field. Where a function takes both a pointer and a reference,
// the tests call the two forms and hold them to the same text. The tests share no fixture; the
// only process-wide state changed is the global locale, which its test puts back before it
// asserts.
struct CIdentity {
    // The members stand in the order of the key's parts, because the cases fill them by position,
    // as in {2, 10, "B", 0, "8001", "S01"}. Swapping two members of the same type would still
    // compile and would silently change what the cases mean.
    int brokerType;
    int platformId;
    std::string brokerID;
    int accountKind;
    std::string accountID;
    std::string subAccount;
};

// Gives a new object on each call, so two calls with one identity yield equal but distinct
// accounts, which the equality test relies on. Login texts are not set here; the tests that need
// them fill them in afterwards.
boost::shared_ptr<CAccountInfo> makeAccount(const CIdentity& id)
{
    boost::shared_ptr<CAccountInfo> a(new CAccountInfo());
    a->m_nBrokerType = id.brokerType;
    a->m_nPlatformId = id.platformId;
    a->m_strBrokerID = id.brokerID;
    a->m_nAccountKind = id.accountKind;
    a->m_strAccountID = id.accountID;
    a->m_strSubAccount = id.subAccount;
    return a;
}

// Uses EXPECT and not ASSERT, so one run reports all the differing fields; the trace adds the
// case's name to each failure.
void expectIdentity(const CAccountInfo& a, const CIdentity& id, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.m_nBrokerType, id.brokerType);
    EXPECT_EQ(a.m_nPlatformId, id.platformId);
    EXPECT_EQ(a.m_strBrokerID, id.brokerID);
    EXPECT_EQ(a.m_nAccountKind, id.accountKind);
    EXPECT_EQ(a.m_strAccountID, id.accountID);
    EXPECT_EQ(a.m_strSubAccount, id.subAccount);
}

// Joins parts with the splitter, so the cases read as parts whatever the splitter's text is.
std::string join(const std::vector<std::string>& parts)
{
    std::string key;
    for (size_t i = 0; i < parts.size(); ++i) {
        // The separator goes between parts only. An empty part therefore shows as two adjacent
        // separators, and a case that wants a trailing separator has to append it itself.
        if (i) key += KEY_SPLITTER;
        key += parts[i];
    }
    return key;
}

// What a key yields when it cannot be split into enough parts: an account with nothing filled in,
// not a null pointer and not a partly filled account.
const CIdentity kDefault = {0, 0, "", 0, "", ""};

TEST(AccountKeysTest, KeyToAccountInfoCases)
{
    const std::string S = KEY_SPLITTER;
    // The part count decides. With fewer than five parts even the readable ones are dropped, so
    // "2", "10", "B", "0" leaves the broker type at 0. Five parts fill all but the sub-account,
    // the sixth fills that, and a seventh is ignored. A trailing separator does not count as one
    // more empty part, so four parts with one still give the default.
    const struct {
        const char* what;
        std::string key;
        // Number parts follow atoi: "12abc" reads as 12, "+3" as 3, " 7" as 7, and "x", "-" or an
        // empty part as 0. Text parts keep their blanks and bytes.
        CIdentity expected;
    } cases[] = {
        {"empty key", "", kDefault},
        {"text without separator", "2", kDefault},
        {"four parts", join({"2", "10", "B", "0"}), kDefault},
        {"four parts and a trailing separator", join({"2", "10", "B", "0"}) + S, kDefault},
        {"five parts", join({"2", "10", "B", "0", "8001"}), {2, 10, "B", 0, "8001", ""}},
        {"five parts, trailing separator", join({"2", "10", "B", "0", "8001"}) + S, {2, 10, "B", 0, "8001", ""}},
        {"six parts", join({"2", "10", "B", "0", "8001", "sub7"}), {2, 10, "B", 0, "8001", "sub7"}},
        {"six parts, trailing separator", join({"2", "10", "B", "0", "8001", "sub7"}) + S,
         {2, 10, "B", 0, "8001", "sub7"}},
        {"seven parts", join({"2", "10", "B", "0", "8001", "sub7", "extra"}), {2, 10, "B", 0, "8001", "sub7"}},
        {"empty sixth part before a seventh", join({"2", "10", "B", "0", "8001", "", "extra"}),
         {2, 10, "B", 0, "8001", ""}},
        {"separator at the start", S + join({"10", "B", "0", "8001"}), {0, 10, "B", 0, "8001", ""}},
        {"adjacent separators", join({"2", "", "B", "0", "8001"}), {2, 0, "B", 0, "8001", ""}},
        {"every part empty", S + S + S + S, {0, 0, "", 0, "", ""}},
        {"numbers as atoi reads them", join({"12abc", "-5", "B", "+3", "8001"}), {12, -5, "B", 3, "8001", ""}},
        {"numbers that are not numbers", join({"x", " 7", "B", "-", "8001"}), {0, 7, "B", 0, "8001", ""}},
        {"32-bit extremes", join({"2147483647", "-2147483648", "B", "0", "8001"}),
         {2147483647, -2147483647 - 1, "B", 0, "8001", ""}},
        {"texts kept unchanged", join({"1", "2", " b r ", "4", "0x1F", " s "}), {1, 2, " b r ", 4, "0x1F", " s "}},
        {"non-ASCII texts", join({"2", "10", "券商", "0", "账户", "子账户"}), {2, 10, "券商", 0, "账户", "子账户"}},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CAccountInfo> account = keyToAccountInfo(c.key);
        // Must be an ASSERT, since the next line dereferences the pointer.
        ASSERT_TRUE(account) << c.what;
        expectIdentity(*account, c.expected, c.what);
    }
}

TEST(AccountKeysTest, AccountKeyRoundTrips)
{
    // The rows mix empty texts, negative numbers and both ends of int. The lowest int is written
    // as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const CIdentity accounts[] = {
        {2, 10, "B", 0, "8001", ""},
        {2, 10, "B", 0, "8001", "S01"},
        {1, 0, "", 0, "", ""},
        {-1, -20, "broker", -3, "acct", "sub"},
        {3, 7, "", 9, "8001", ""},
        {1001, 2147483647, "IB", -2147483647 - 1, "U123", "U123-1"},
    };
    for (const auto& id : accounts) {
        const boost::shared_ptr<CAccountInfo> account = makeAccount(id);
        const std::string key = genAccountKey(account);
        // The pointer form, the reference form and the account's own getKey have to agree, or a
        // lookup by one would miss an entry filed under another.
        EXPECT_EQ(key, account->getKey());
        EXPECT_EQ(key, genAccountKey(*account));
        const boost::shared_ptr<CAccountInfo> back = keyToAccountInfo(key);
        expectIdentity(*back, id, "account key of " + key);
        EXPECT_TRUE(*back == *account) << key;

        // The parent key names the main account: same first five fields, no sub-account.
        CIdentity main = id;
        main.subAccount.clear();
        const std::string parent = genParentAccountKey(account);
        expectIdentity(*keyToAccountInfo(parent), main, "parent key of " + key);
        // The main account's full key begins with the parent key. Only that prefix is compared, so
        // the check does not fix what the full key holds after it.
        EXPECT_EQ(parent, genAccountKey(makeAccount(main)).substr(0, parent.size()));
    }
}

TEST(AccountKeysTest, ParentKeyEndsWithTheSeparator)
{
    const std::string S = KEY_SPLITTER;
    const boost::shared_ptr<CAccountInfo> sub = makeAccount({2, 10, "B", 0, "8001", "S01"});
    // Five fields and five separators: the fifth separator stays although the sub-account "S01" is
    // left out.
    EXPECT_EQ(genParentAccountKey(sub), "2" + S + "10" + S + "B" + S + "0" + S + "8001" + S);
    EXPECT_EQ(genParentAccountKey(*sub), genParentAccountKey(sub));
    // The closing separator keeps an empty account id readable. With five separators the key still
    // has five parts; with four it would end like the "four parts and a trailing separator" case
    // and read back as the default account.
    EXPECT_EQ(genParentAccountKey(makeAccount({-7, 0, "", -1, "", ""})), "-7" + S + "0" + S + S + "-1" + S + S);
}

// The key is a protocol text: a host that sets a locale with digit grouping must not change it.
TEST(AccountKeysTest, ParentKeyIgnoresTheGlobalLocale)
{
    struct CGrouping : std::numpunct<char> {
        char do_thousands_sep() const override { return ','; }
        // The string holds one character of value 3, not the digit '3', and asks for groups of
        // three digits. A stream using this locale would write 1234567 as 1,234,567.
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale object takes over the new facet and frees it by reference count, so there is no
    // delete here. The call returns the locale that was in force before.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CGrouping));
    const std::string parent = genParentAccountKey(makeAccount({1234567, -1234567, "B", 1000, "8001", ""}));
    // Restored before the assertion, so that neither a failure message nor a later test runs under
    // the grouping locale.
    std::locale::global(previous);
    const std::string S = KEY_SPLITTER;
    EXPECT_EQ(parent, "1234567" + S + "-1234567" + S + "B" + S + "1000" + S + "8001" + S);
}

TEST(AccountKeysTest, DisplayTexts)
{
    const boost::shared_ptr<CAccountInfo> main = makeAccount({2, 10, "B", 0, "8001", ""});
    const boost::shared_ptr<CAccountInfo> sub = makeAccount({1, 10, "B", 0, "8001", "S01"});
    const boost::shared_ptr<CAccountInfo> negative = makeAccount({-4, 0, "", 0, "77", ""});

    // The display id is the sub-account when there is one, otherwise the account id.
    EXPECT_EQ(accountDisplayID(main), "8001");
    EXPECT_EQ(accountDisplayID(sub), "S01");
    EXPECT_EQ(accountDisplayID(*sub), "S01");

    EXPECT_EQ(accountDisplay(main), "2-8001");
    EXPECT_EQ(accountDisplay(*sub), "1-S01");
    // The first dash is the sign of broker type -4, the second joins the number to the account id.
    EXPECT_EQ(accountDisplay(negative), "-4-77");
    EXPECT_EQ(genAccountLogKey(main), "2-8001");
    EXPECT_EQ(genAccountLogKey(sub), "1-S01");

    const std::string stockName = TypeManager::instance()->getEnumItemName("qnservice::EKPBrokerType", 2, 1);
    // Without this check an empty name would make the comparisons below pass although the text has
    // no broker name in it.
    EXPECT_FALSE(stockName.empty());
    EXPECT_EQ(accountLogDisplayID(main), stockName + "8001");
    EXPECT_EQ(accountLogDisplayID(*sub),
              TypeManager::instance()->getEnumItemName("qnservice::EKPBrokerType", 1, 1) + "S01");

    EXPECT_EQ(formatDashPair(0, ""), "0-");
    // The text is joined as it is, dashes included, so the result cannot be split again by simply
    // counting dashes.
    EXPECT_EQ(formatDashPair(-2147483647 - 1, "x-y"), "-2147483648-x-y");
}

TEST(AccountKeysTest, LogDisplayIdsBeginWithTheBrokerTypesName)
{
    const struct {
        int brokerType;
        const char* name;
    } cases[] = {
        {1, "期货"},      {2, "股票"},    {3, "信用"},   {4, "黄金"},      {5, "期货期权"},   {6, "股票期权"},
        {7, "沪港通"},    {8, "港股通"},  {10, "新三板"}, {11, "深港通"},   {1001, "外盘期货"}, {1002, "外盘股票"},
        // Types without a name read as their number.
        {9, "9"},         {14, "14"},     {0, "0"},      {-1, "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brokerType);
        EXPECT_EQ(c.name, TypeManager::instance()->getEnumItemName("qnservice::EKPBrokerType", c.brokerType, 1));
        // Name and id are joined without a separator, so a type that has no name, such as 9, gives
        // "98001" for account 8001.
        EXPECT_EQ(accountLogDisplayID(makeAccount({c.brokerType, 10, "B", 0, "8001", ""})),
                  std::string(c.name) + "8001");
        EXPECT_EQ(accountLogDisplayID(*makeAccount({c.brokerType, 10, "B", 0, "8001", "S01"})),
                  std::string(c.name) + "S01");
    }
}

TEST(AccountKeysTest, EmptyPointerGivesEmptyTexts)
{
    // An empty pointer selects the pointer overloads, which must test it before reading a field.
    // Texts come back empty and the login request comes back as an empty pointer.
    const boost::shared_ptr<CAccountInfo> none;
    EXPECT_EQ(genAccountKey(none), "");
    EXPECT_EQ(genParentAccountKey(none), "");
    EXPECT_EQ(accountDisplayID(none), "");
    EXPECT_EQ(accountLogDisplayID(none), "");
    EXPECT_EQ(accountDisplay(none), "");
    EXPECT_EQ(genAccountLogKey(none), "");
    EXPECT_FALSE(genReqByAccount(none, true));
}

TEST(AccountKeysTest, OrderOverTheIdentityFields)
{
    // The rows show that fields are compared in key order, by letting a later field point the
    // other way: account id "8000" sorts before "8001" even with sub-account "Z" against none.
    // Platform 9 sorts before 10, which holds for numbers but not for their texts.
    const CIdentity base = {2, 10, "B", 0, "8001", ""};
    // Each case: lhs, rhs, expected lhs < rhs. The first differing field decides.
    const struct {
        const char* what;
        CIdentity lhs;
        CIdentity rhs;
        bool less;
    } cases[] = {
        {"equal", base, base, false},
        {"empty sub-account first", base, {2, 10, "B", 0, "8001", "S"}, true},
        {"sub-account after main", {2, 10, "B", 0, "8001", "S"}, base, false},
        {"broker type decides before the rest", {1, 99, "Z", 9, "9", "9"}, base, true},
        {"signed broker type", {-1, 10, "B", 0, "8001", ""}, base, true},
        {"platform id", {2, 9, "Z", 0, "8001", ""}, base, true},
        {"broker text", {2, 10, "A", 9, "9", ""}, base, true},
        {"broker text is byte-wise", {2, 10, "Z", 0, "8001", ""}, {2, 10, "a", 0, "8001", ""}, true},
        {"high bytes after ASCII", {2, 10, "\xe5", 0, "8001", ""}, {2, 10, "z", 0, "8001", ""}, false},
        {"prefix first", {2, 10, "B", 0, "800", ""}, base, true},
        {"account kind", {2, 10, "B", -1, "9", ""}, base, true},
        {"account id", {2, 10, "B", 0, "8000", "Z"}, base, true},
    };
    for (const auto& c : cases) {
        const boost::shared_ptr<CAccountInfo> lhs = makeAccount(c.lhs);
        const boost::shared_ptr<CAccountInfo> rhs = makeAccount(c.rhs);
        EXPECT_EQ(*lhs < *rhs, c.less) << c.what;
        // The reverse is tested only for rows that expect true, because equal accounts answer
        // false both ways.
        if (c.less) {
            EXPECT_FALSE(*rhs < *lhs) << c.what;
        }
    }
}

TEST(AccountKeysTest, EqualityIsTheAccountKey)
{
    const boost::shared_ptr<CAccountInfo> a = makeAccount({2, 10, "B", 0, "8001", ""});
    const boost::shared_ptr<CAccountInfo> b = makeAccount({2, 10, "B", 0, "8001", ""});
    b->m_vecLoginTexts = {"other"};
    b->m_strLoginText = "other";
    EXPECT_TRUE(*a == *b);   // login texts are not part of the identity
    EXPECT_TRUE(*a == *a);
    EXPECT_FALSE(*a == *makeAccount({2, 10, "B", 0, "8001", "S"}));
    EXPECT_FALSE(*a == *makeAccount({2, 10, "B", 1, "8001", ""}));
}

TEST(AccountKeysTest, LoginRequests)
{
    const boost::shared_ptr<CAccountInfo> account = makeAccount({2, 10, "B", 0, "8001", "S01"});
    account->m_vecLoginTexts = {"one", "two"};
    account->m_strLoginText = "text";

    // Reference form: the request owns a copy; later changes of the caller's account do not reach it.
    const boost::shared_ptr<LoginReq> copied = genReqByAccount(*account, false);
    ASSERT_TRUE(copied);
    ASSERT_TRUE(copied->m_accountInfo);
    EXPECT_NE(copied->m_accountInfo.get(), account.get());
    EXPECT_TRUE(copied->m_accountInfo->isEqual(*account));
    EXPECT_EQ(copied->m_vecLoginTexts, account->m_vecLoginTexts);
    EXPECT_EQ(copied->m_strLoginText, "text");

    // Pointer form: the request shares the caller's object. The flag changes nothing.
    const boost::shared_ptr<LoginReq> shared = genReqByAccount(account, true);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->m_accountInfo.get(), account.get());
    EXPECT_EQ(shared->m_vecLoginTexts, account->m_vecLoginTexts);
    EXPECT_EQ(shared->m_strLoginText, "text");
    EXPECT_TRUE(shared->isEqual(*genReqByAccount(account, false)));

    // One write made after both requests exist tells them apart: the copy still reads "8001", the
    // shared account reads "changed".
    account->m_strAccountID = "changed";
    EXPECT_EQ(copied->m_accountInfo->m_strAccountID, "8001");
    EXPECT_EQ(shared->m_accountInfo->m_strAccountID, "changed");
}

}  // namespace
}  // namespace qnservice
