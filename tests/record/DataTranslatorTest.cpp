// Translation between the version-1 and version-2 records: local ids, text and number conversions, accounts,
// user info, tags, orders, deals, positions, account details, commands, the adapter's part and the singleton.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "record/CDataTranslator.h"
#include "record/StkDataHelper.h"
#include "record/VersionConversions.h"
#include "support/CapturingAppender.h"
#include "utils/DateTime.h"
#include "utils/LogCenter.h"
#include "utils/Singleton.h"

namespace qnservice {
namespace {

// The host's side: numbers the reference texts of each account in the order it first sees them and knows a
// few instruments. Thread-safe, as the translator may be used from several threads.
class CFakeAdapter : public IDataTranslatorAdapter {
public:
    // Numbers are expected to be asked for through getRefId, so a call here is merely counted. The
    // tag test checks that the count is still 0 at its end.
    int genRefId(const boost::shared_ptr<CAccountInfo>&) override { return ++m_nUnexpectedCalls; }
    // Gives a text the same number each time it is asked for: the first text of an account gets
    // 1000, the next new one 1001. Each account key has its own count, so another account starts
    // at 1000 again. The account is dereferenced and must not be null.
    int getRefId(const boost::shared_ptr<CAccountInfo>& account, const std::string& refText) override
    {
        // Taken before the account is stored as well, because assigning one shared_ptr from two
        // threads at once is a data race.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nRefIdCalls;
        m_lastRefIdAccount = account;
        auto& ids = m_refIds[account->getKey()];
        auto found = ids.find(refText);
        if (found == ids.end()) {
            // The size is read before the new entry goes in, so an empty table yields 0 + 1000.
            found = ids.emplace(refText, static_cast<int>(ids.size()) + 1000).first;
        }
        return found->second;
    }
    void setRefText(const boost::shared_ptr<CAccountInfo>&, int, const std::string&) override { ++m_nUnexpectedCalls; }
    // The reverse of getRefId, by a search through the account's texts. It needs an account whose
    // key equals the one used for numbering, not the same object, so a translated account finds
    // the texts of its source.
    std::string getRefText(const boost::shared_ptr<CAccountInfo>& account, int refId) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nRefTextCalls;
        m_lastRefTextAccount = account;
        // The call has been counted and the account stored by now, so a test can still see that
        // the adapter was asked without an account.
        if (!account) return "no-account";
        // operator[] adds an empty table for an account not seen before, so even this lookup
        // changes the map and needs the lock.
        for (const auto& item : m_refIds[account->getKey()]) {
            if (item.second == refId) return item.first;
        }
        // A number that was not given out returns a telling text, so a wrong number shows up in a
        // failed comparison instead of passing as an empty reference.
        return "unknown-" + std::to_string(refId);
    }
    // Looks up the joined key, such as "SH|600000", and returns an empty pointer for an instrument
    // that was not added. The translator must then leave the name alone.
    boost::shared_ptr<CInstrumentDetail> findInstrument(const std::string& market, const std::string& code) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nInstrumentCalls;
        const auto found = m_instruments.find(market + "|" + code);
        return found == m_instruments.end() ? boost::shared_ptr<CInstrumentDetail>() : found->second;
    }
    void clearRefs(const boost::shared_ptr<CAccountInfo>&) override { ++m_nUnexpectedCalls; }

    // Writes the map without taking the lock, so instruments have to be added while no other
    // thread uses the adapter. The order fixture does this in its constructor.
    void addInstrument(const std::string& market, const std::string& code, const std::string& name)
    {
        boost::shared_ptr<CInstrumentDetail> instrument(new CInstrumentDetail());
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->InstrumentName = name;
        m_instruments[market + "|" + code] = instrument;
    }

    // Guards both maps and the two remembered accounts. Tests read those directly, when no
    // translation is running.
    std::mutex m_mutex;
    // Account key, then reference text, then number.
    std::map<std::string, std::map<std::string, int>> m_refIds;
    std::map<std::string, boost::shared_ptr<CInstrumentDetail>> m_instruments;
    // Kept as pointers so that a test can tell which account object was passed, the version-1
    // original or a translated copy, although both have the same key.
    boost::shared_ptr<CAccountInfo> m_lastRefIdAccount;
    boost::shared_ptr<CAccountInfo> m_lastRefTextAccount;
    // Atomic, so the tests can read the counters without the mutex.
    std::atomic<int> m_nRefIdCalls{0};
    std::atomic<int> m_nRefTextCalls{0};
    std::atomic<int> m_nInstrumentCalls{0};
    std::atomic<int> m_nUnexpectedCalls{0};
};

// The broker type decides which class an account detail is translated to. The default 2 stands for
// a plain account in these tests, and 3 is passed for a credit account.
boost::shared_ptr<CAccountInfo> makeAccount(int brokerType = 2)
{
    boost::shared_ptr<CAccountInfo> a(new CAccountInfo());
    a->m_nBrokerType = brokerType;
    a->m_nPlatformId = 1101;
    a->m_strBrokerID = "broker-7";
    a->m_strBrokerName = "Broker Seven";
    a->m_nAccountKind = 2;
    a->m_strAccountID = "880012";
    a->m_strAccountName = "main fund";
    a->m_strAccountRemark = "remark";
    a->m_strSubAccount = "sub-1";
    a->m_strShAccount = "A123";  // not carried to version 2
    return a;
}

// The values differ from each other and from zero, so a field that is skipped or copied from its
// neighbour fails a comparison. The number is a text here and an integer in version 2.
boost::shared_ptr<CKpOrderTag> makeTag()
{
    boost::shared_ptr<CKpOrderTag> tag(new CKpOrderTag());
    tag->m_nLocalId1 = 17;
    tag->m_nLocalId2 = 4;
    tag->m_nType = 3;
    tag->m_nCommandId = 900;
    tag->m_strTaskId = "task-9";
    tag->m_nTaskNo1 = 12;
    tag->m_strExtraText = "extra";
    tag->m_nExtraValue = 55;
    tag->m_strNumberText = "314";
    return tag;
}

// Several values are set to be replaced, not copied: the old instrument name, the old operation
// name and the remaining volume must come back from a round trip as looked-up or computed values.
// The rest is expected to survive.
boost::shared_ptr<COrderDetail> makeOrder(const boost::shared_ptr<CAccountInfo>& account)
{
    boost::shared_ptr<COrderDetail> o(new COrderDetail());
    o->m_accountInfo = account;
    o->m_strExchangeID = "SH";
    o->m_strInstrumentID = "600000";
    o->m_strInstrumentName = "old name";
    o->m_strOrderRef = "ref-1";
    o->m_nBrokerPriceType = 50;
    o->m_nDirection = '0';
    o->m_nOffsetFlag = '0';
    o->m_dLimitPrice = 10.25;
    o->m_nVolumeTotal = 100;
    o->m_nVolumeTraded = 40;
    // Deliberately not 100 - 40. The way back computes 60, so a 7 in the result would mean that
    // the field was carried over.
    o->m_nVolumeRemain = 7;
    o->m_strOrderSysID = "OS-1";
    o->m_nEntrustStatus = '3';
    o->m_nEntrustType = '0';
    o->m_strInsertDate = "20240105";
    o->m_strInsertTime = "143015";
    o->m_dTradedPrice = 10.2;
    // The fraction makes the conversion to an integer count visible: 2.9 goes to version 2 as 2
    // and returns as 2.0.
    o->m_dCancelVolume = 2.9;
    o->m_dTradeAmount = 408.0;
    o->m_dCommission = 5.0;
    o->m_dOrderAmount = 1025.0;
    o->m_strOperationName = "old op";
    o->m_orderTag = makeTag();
    o->m_nCreditType = 6;
    o->m_strCreditText = "credit";
    return o;
}

// Uses another market, code and offset than makeOrder, so the deal tests exercise different table
// entries for the market, the name and the operation text.
boost::shared_ptr<CDealDetail> makeDeal(const boost::shared_ptr<CAccountInfo>& account)
{
    boost::shared_ptr<CDealDetail> d(new CDealDetail());
    d->m_accountInfo = account;
    d->m_strExchangeID = "SZ";
    d->m_strInstrumentID = "000001";
    d->m_strOrderRef = "deal-ref";
    d->m_nBrokerPriceType = 50;
    d->m_nEntrustType = '0';
    d->m_nDirection = '0';
    d->m_nOffsetFlag = '1';
    d->m_dPrice = 12.5;
    d->m_nVolume = 300;
    d->m_strDealID = "D-1";
    d->m_strOrderSysID = "OS-2";
    d->m_strTradingDay = "20240105";
    d->m_strTradeTime = "101500";
    d->m_dCommission = 3.5;
    d->m_dTradeAmount = 3750.0;
    d->m_orderTag = makeTag();
    d->m_strCreditText = "deal credit";
    return d;
}

// The account fields both versions carry.
void expectSameAccount(const boost::shared_ptr<CAccountInfo>& a, const boost::shared_ptr<CAccountInfo>& b)
{
    // A failed ASSERT returns from this helper alone. It protects the lines below from a null
    // account, but the calling test carries on.
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->getKey(), b->getKey());
    EXPECT_EQ(a->m_strBrokerName, b->m_strBrokerName);
    EXPECT_EQ(a->m_strAccountName, b->m_strAccountName);
    EXPECT_EQ(a->m_strAccountRemark, b->m_strAccountRemark);
}

// Compares fields through the record interface, by field id.
void expectSameFields(const IData& a, const IData& b, const std::vector<int>& fieldIds)
{
    for (int id : fieldIds) {
        // The descriptor comes from the first record. For an id that the record does not know it
        // is null, in which case the trace shows the bare number and the assertion below ends the
        // helper.
        const CFieldDes* des = a.getFieldDes(id);
        SCOPED_TRACE(des != nullptr ? des->m_strName : std::to_string(id));
        ASSERT_NE(des, nullptr);
        // Comparing texts lets one loop handle integers, doubles and strings alike.
        EXPECT_EQ(a.getString(id), b.getString(id));
    }
}

// ---- Local ids ---------------------------------------------------------------------------------------------

TEST(DataTranslatorLocalIdTest, PacksAndUnpacks)
{
    // The first number belongs in the low 32 bits and the second in the high 32 bits. The parsed
    // columns are separate because a negative first number does not come back together with its
    // partner.
    struct Case {
        int first;
        int second;
        long long id;
        int parsedFirst;
        int parsedSecond;
    };
    // 4294967296 is 2^32, so 7 and 3 give 3 * 2^32 + 7. A negative second number is harmless: 5
    // and -2 give -2 * 2^32 + 5, whose low half is still 5. With -5 and 0 the id is -5, whose high
    // half reads as -1.
    const Case cases[] = {
        {7, 3, 3LL * 4294967296LL + 7, 7, 3},
        {0, 0, 0, 0, 0},
        {0, 1, 4294967296LL, 0, 1},
        {INT_MAX, INT_MAX, (static_cast<long long>(INT_MAX) << 32) + INT_MAX, INT_MAX, INT_MAX},
        {5, -2, -2LL * 4294967296LL + 5, 5, -2},
        // A negative first number fills the high half with its sign and the second is lost.
        {-1, 3, -1, -1, -1},
        {-5, 0, -5, -5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        EXPECT_EQ(CDataTranslator::genLocalID(c.first, c.second), c.id);
        // Start values that no case expects, so an output that parseLocalID failed to write is
        // noticed.
        int first = 123;
        int second = 456;
        CDataTranslator::parseLocalID(c.id, &first, &second);
        EXPECT_EQ(first, c.parsedFirst);
        EXPECT_EQ(second, c.parsedSecond);
    }
}

// A caller who needs one half may pass null for the other. The half that is asked for must still
// be filled.
TEST(DataTranslatorLocalIdTest, NullPointersAreSkipped)
{
    int first = 0;
    CDataTranslator::parseLocalID(CDataTranslator::genLocalID(7, 3), &first, nullptr);
    EXPECT_EQ(first, 7);
    int second = 0;
    CDataTranslator::parseLocalID(CDataTranslator::genLocalID(7, 3), nullptr, &second);
    EXPECT_EQ(second, 3);
}

// ---- Conversions -------------------------------------------------------------------------------------------

TEST(DataTranslatorConversionTest, MarketIdToExchangeCode)
{
    // The mapping cannot be reversed in general: 32 and 33 both give "WP", and 74 and 75 both give
    // "BJ". Ids without a code, among them negative ones and gaps such as 7 or 30, give an empty
    // text.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "SH"},     {1, "SZ"},    {2, "IF"},   {3, "SF"},    {4, "DF"},   {5, "ZF"},    {6, "GF"},
        {8, "SHO"},    {9, "HGT"},   {12, "SGT"}, {20, "HK"},   {26, "CFFEX"}, {27, "SHFE"}, {28, "DCE"},
        {29, "CZCE"},  {31, "GFEX"}, {32, "WP"},  {33, "WP"},   {71, "SZO"}, {74, "BJ"},   {75, "BJ"},
        {76, "BKZS"},  {7, ""},      {10, ""},    {30, ""},     {-1, ""},    {100, ""},    {77, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(marketIdToExchangeCode(static_cast<MarketEnum>(c.first)), c.second);
    }
}

TEST(DataTranslatorConversionTest, DateTimeTextToSeconds)
{
    // The date and the time are passed as plain decimal numbers, so 09:30:15 is 93015.
    const long long expected = utils::timeToSeconds(20240105, 93015);
    struct Case {
        std::string date;
        std::string time;
        long long seconds;
    };
    // The first four times all come down to 93015 once colons, hyphens and spaces are gone. A time
    // without digits counts as 0, and a date too long for an int is held at INT_MAX instead of
    // wrapping around.
    const Case cases[] = {
        {"20240105", "093015", expected},
        {"20240105", "09:30:15", expected},
        {"20240105", "09-30 15", expected},
        {"20240105", " 9:30:15", expected},
        // The date is not cleaned: a hyphenated date reads as its year alone.
        {"2024-01-05", "09:30:15", utils::timeToSeconds(2024, 93015)},
        {"", "", utils::timeToSeconds(0, 0)},
        {"20240105", "abc", utils::timeToSeconds(20240105, 0)},
        {"99999999999999999999", "093015", utils::timeToSeconds(INT_MAX, 93015)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date + " " + c.time);
        EXPECT_EQ(dateTimeTextToSeconds(c.date, c.time), c.seconds);
    }
}

// Leading blanks and a sign are accepted and reading stops at the first other character, so
// "42abc" is 42 and "x1" is 0. Values outside the range of int end at its nearest limit, a case in
// which atoi itself has undefined behaviour.
TEST(DataTranslatorConversionTest, LeadingNumberReadsLikeAtoiWithoutOverflow)
{
    EXPECT_EQ(leadingNumber("42abc"), 42);
    EXPECT_EQ(leadingNumber("  -17"), -17);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("x1"), 0);
    EXPECT_EQ(leadingNumber("99999999999"), INT_MAX);
    EXPECT_EQ(leadingNumber("-99999999999"), INT_MIN);
}

// ---- Translator, adapter and singleton ---------------------------------------------------------------------

class CCountingTranslator : public CDataTranslator {
public:
    // The counter belongs to the test and has to outlive the translator, because the destructor
    // writes to it.
    CCountingTranslator(IDataTranslatorAdapter* adapter, int* destroyed) : CDataTranslator(adapter), m_pDestroyed(destroyed) {}
    // The singleton holds a CDataTranslator pointer, so this runs on release only because the base
    // destructor is virtual. The override makes the compiler insist on that.
    ~CCountingTranslator() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// One instance is shared by the whole test process, so a test that sets it must release it again.
// Otherwise the check for a null instance at the start of the next test would fail.
typedef utils::CManualSingletonT<CDataTranslator> TranslatorSingleton;

TEST(DataTranslatorSingletonTest, HostCreatesAndReleases)
{
    ASSERT_EQ(TranslatorSingleton::instance(), nullptr);  // nothing in the library makes one
    CFakeAdapter adapter;
    int firstDestroyed = 0;
    int secondDestroyed = 0;
    CCountingTranslator* first = new CCountingTranslator(&adapter, &firstDestroyed);
    CCountingTranslator* second = new CCountingTranslator(nullptr, &secondDestroyed);

    // Ownership passes to the singleton only when initInstance returns true. The second call is
    // refused because an instance exists, so the test has to delete that object itself.
    EXPECT_TRUE(TranslatorSingleton::initInstance(first));
    EXPECT_FALSE(TranslatorSingleton::initInstance(second));
    EXPECT_EQ(TranslatorSingleton::instance(), first);
    EXPECT_EQ(TranslatorSingleton::instance()->getAdapter(), &adapter);
    delete second;  // not taken: still the caller's

    // Used through the instance.
    const boost::shared_ptr<CAccountInfoV2> account = TranslatorSingleton::instance()->translate2V2(makeAccount());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->m_strAccountID, "880012");

    // Deletes the translator and clears the instance. The second release below finds nothing to
    // delete, and the counter staying at 1 shows that there is no double delete.
    TranslatorSingleton::release();
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(TranslatorSingleton::instance(), nullptr);
    TranslatorSingleton::release();
    EXPECT_EQ(firstDestroyed, 1);
    EXPECT_EQ(secondDestroyed, 1);

    // The translator does not own its adapter, which stays usable after the translator is gone.
    adapter.addInstrument("SH", "600000", "still here");
    EXPECT_TRUE(adapter.findInstrument("SH", "600000"));
}

// A translator keeps the bare adapter pointer, and copying or assigning it copies that pointer.
// The adapter therefore has to outlive all the copies.
TEST(DataTranslatorSingletonTest, CopiesShareTheAdapter)
{
    CFakeAdapter adapter;
    CDataTranslator translator(&adapter);
    CDataTranslator copy(translator);
    EXPECT_EQ(copy.getAdapter(), &adapter);
    CDataTranslator assigned(nullptr);
    assigned = translator;
    EXPECT_EQ(assigned.getAdapter(), &adapter);
}

// ---- Accounts and user info --------------------------------------------------------------------------------

TEST(DataTranslatorAccountTest, RoundTripKeepsIdentityAndTexts)
{
    // Accounts are translated without asking the host, so a null adapter is enough here.
    const CDataTranslator translator(nullptr);
    const boost::shared_ptr<CAccountInfo> account = makeAccount();
    const boost::shared_ptr<CAccountInfoV2> v2 = translator.translate2V2(account);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->m_nBrokerType, 2);
    EXPECT_EQ(v2->m_nPlatformId, 1101);
    EXPECT_EQ(v2->m_strBrokerID, "broker-7");
    EXPECT_EQ(v2->m_strBrokerName, "Broker Seven");
    EXPECT_EQ(v2->m_nAccountKind, 2);
    EXPECT_EQ(v2->m_strAccountID, "880012");
    EXPECT_EQ(v2->m_strAccountName, "main fund");
    EXPECT_EQ(v2->m_strAccountRemark, "remark");
    EXPECT_EQ(v2->m_strSubAccount, "sub-1");
    // Equal keys across the versions matter to the adapter: it finds the reference texts of a
    // version-1 account when it is asked with a translated one.
    EXPECT_EQ(v2->getKey(), account->getKey());

    const boost::shared_ptr<CAccountInfo> back = translator.translate2V1(v2);
    expectSameAccount(back, account);
    // Compares pointers, not contents: the way back makes a new account.
    EXPECT_NE(back, account);
    EXPECT_EQ(back->m_strShAccount, "");  // version 2 has no securities accounts

    // A new object on every call.
    EXPECT_NE(translator.translate2V2(account), v2);
    // An empty source gives an empty result instead of an empty account.
    EXPECT_FALSE(translator.translate2V2(boost::shared_ptr<CAccountInfo>()));
    EXPECT_FALSE(translator.translate2V1(boost::shared_ptr<CAccountInfoV2>()));
}

// Follows what a response carries over and what stays as the target had it. The accounts and
// settings are taken from the source, while the user info and the products are not.
TEST(DataTranslatorAccountTest, UserInfoResponse)
{
    const CDataTranslator translator(nullptr);
    CUserInfo user;
    user.m_nUserId = 5;
    user.m_strUserName = "trader";
    CUserInfoV2 userV2;
    userV2.m_strUserName = "kept";
    translator.translate2V2(user, userV2);
    // Translating a user info leaves the target as it was: the name set before the call is still
    // there, and the source's id 5 does not arrive.
    EXPECT_EQ(userV2.m_strUserName, "kept");
    EXPECT_EQ(userV2.m_nUserId, 0);

    boost::shared_ptr<CGetUserInfoResp> resp(new CGetUserInfoResp());
    resp->m_userInfo.reset(new CUserInfo(user));
    resp->m_vecAccounts = {makeAccount(2), makeAccount(3)};
    resp->m_mapSettings = {{"a", 1}, {"b", 2}};
    resp->m_nUserRole = 11;
    resp->m_nLoginType = 12;
    resp->m_nSessionId = 13;
    resp->m_vecProducts = {1, 2, 3};

    CGetUserInfoRespV2 target;
    // The target starts with a foreign key and an older value for "a". The map must be replaced as
    // a whole, since merging would keep "old".
    target.m_mapSettings = {{"old", 9}, {"a", 7}};
    target.m_vecProducts = {8};
    translator.translate2V2(*resp, target);
    ASSERT_TRUE(target.m_userInfo);
    EXPECT_EQ(target.m_userInfo->m_strUserName, "");  // a fresh user info, not the source's
    ASSERT_EQ(target.m_vecAccounts.size(), 2u);
    EXPECT_EQ(target.m_vecAccounts[0], resp->m_vecAccounts[0]);  // shared, not copied
    EXPECT_EQ(target.m_vecAccounts[1], resp->m_vecAccounts[1]);
    EXPECT_EQ(target.m_mapSettings, (CTextNumberMap{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(target.m_nUserRole, 11);
    EXPECT_EQ(target.m_nLoginType, 12);
    EXPECT_EQ(target.m_nSessionId, 13);
    EXPECT_EQ(target.m_vecProducts, std::vector<int>{8});  // the product list is not carried

    // This overload makes its own target, so the products are empty here where the filled target
    // above kept its 8.
    const boost::shared_ptr<CGetUserInfoRespV2> made = translator.translate2V2(resp);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->m_vecProducts.empty());
    EXPECT_FALSE(translator.translate2V2(boost::shared_ptr<CGetUserInfoResp>()));
}

// ---- Order tags --------------------------------------------------------------------------------------------

TEST(DataTranslatorTagTest, ToVersion2UsesTheAdapterOnlyWithAnAccount)
{
    CFakeAdapter adapter;
    const CDataTranslator translator(&adapter);
    const boost::shared_ptr<CAccountInfo> account = makeAccount();
    const boost::shared_ptr<CKpOrderTag> tag = makeTag();

    // The local id packs 17 and 4 into one number. "ref-A" is the first text the adapter sees for
    // this account, hence 1000.
    const boost::shared_ptr<CKpOrderTagV2> v2 = translator.translate2V2(tag, account, "ref-A");
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->m_nLocalId, CDataTranslator::genLocalID(17, 4));
    EXPECT_EQ(v2->m_nType, 3);
    EXPECT_EQ(v2->m_nOrderRef, 1000);
    EXPECT_EQ(adapter.m_lastRefIdAccount, account);

    // Without an account, or without an adapter, the number stays as it was.
    CKpOrderTagV2 untouched;
    // 77 is neither the default nor a number the adapter would give out, so it proves that the
    // field was not written. The other fields of the tag are still translated.
    untouched.m_nOrderRef = 77;
    translator.translate2V2(*tag, untouched, boost::shared_ptr<CAccountInfo>(), "ref-A");
    EXPECT_EQ(untouched.m_nOrderRef, 77);
    EXPECT_EQ(untouched.m_nLocalId, CDataTranslator::genLocalID(17, 4));
    const CDataTranslator bare(nullptr);
    bare.translate2V2(*tag, untouched, account, "ref-A");
    EXPECT_EQ(untouched.m_nOrderRef, 77);
    // One call in total, from the first translation. The two later ones had no account or no
    // adapter to ask with.
    EXPECT_EQ(adapter.m_nRefIdCalls, 1);

    EXPECT_FALSE(translator.translate2V2(boost::shared_ptr<CKpOrderTag>(), account, "ref-A"));
    EXPECT_EQ(adapter.m_nUnexpectedCalls, 0);
}

// The extended tag carries the reference as text and needs no adapter. It also holds the command,
// the task and the further values, for which the plain version-2 tag has no part in these tests.
TEST(DataTranslatorTagTest, ExtendedTag)
{
    const CDataTranslator translator(nullptr);
    const boost::shared_ptr<CKpOrderTagExV2> ex = translator.translate2ExV2(makeTag(), "ref-B");
    ASSERT_TRUE(ex);
    EXPECT_EQ(ex->m_strOrderRef, "ref-B");
    EXPECT_EQ(ex->m_nCommandId, 900);
    EXPECT_EQ(ex->m_strTaskId, "task-9");
    EXPECT_EQ(ex->m_nTaskNo, 12);
    EXPECT_EQ(ex->m_strExtraText, "extra");
    EXPECT_EQ(ex->m_nExtraValue, 55);
    EXPECT_EQ(ex->m_nNumber, 314);

    // Without a tag: only the reference text.
    const boost::shared_ptr<CKpOrderTagExV2> only = translator.translate2ExV2(boost::shared_ptr<CKpOrderTag>(), "ref-C");
    ASSERT_TRUE(only);
    // A fresh tag with nothing but the text set, so isEqual also confirms that the remaining
    // fields kept their defaults.
    CKpOrderTagExV2 expected;
    expected.m_strOrderRef = "ref-C";
    EXPECT_TRUE(only->isEqual(expected));

    // The number text is read up to the first character that is no digit, so "12x" gives 12
    // instead of failing.
    CKpOrderTag odd;
    odd.m_strNumberText = "12x";
    CKpOrderTagExV2 read;
    translator.translate2V2(odd, read);
    EXPECT_EQ(read.m_nNumber, 12);
}

TEST(DataTranslatorTagTest, RoundTripKeepsTheCarriedFields)
{
    const CDataTranslator translator(nullptr);
    const boost::shared_ptr<CKpOrderTag> tag = makeTag();
    // With no account the adapter is not needed, and the reference text passed here has no effect
    // on the result.
    const boost::shared_ptr<CKpOrderTagV2> v2 = translator.translate2V2(tag, boost::shared_ptr<CAccountInfo>(), "");
    const boost::shared_ptr<CKpOrderTagExV2> ex = translator.translate2ExV2(tag, "ref");
    const boost::shared_ptr<CKpOrderTag> back = translator.translate2V1(v2);
    ASSERT_TRUE(back);
    // The second half of the way back writes into the tag made from the plain one. The comparison
    // below passes only if it adds the command and task values without clearing the local ids and
    // the type.
    translator.translate2V1(*ex, *back);
    // Local ids, type, command, task and the further values.
    expectSameFields(*tag, *back, {3000410, 3000411, 3000412, 3000404, 3000406, 3000407, 3000420, 3000421, 3000422});
    EXPECT_FALSE(translator.translate2V1(boost::shared_ptr<CKpOrderTagV2>()));

    // The number comes back as its plain decimal text.
    CKpOrderTagExV2 padded;
    // Version 2 stores a number, so the original spelling is lost: leading zeros in a number text
    // do not return.
    padded.m_nNumber = 7;
    CKpOrderTag text;
    translator.translate2V1(padded, text);
    EXPECT_EQ(text.m_strNumberText, "7");
}

// ---- Orders ------------------------------------------------------------------------------------------------

class DataTranslatorOrderTest : public ::testing::Test {
protected:
    // The translator keeps a pointer to the adapter, so the adapter is declared first: it is built
    // before the translator and destroyed after it. Each test gets a new fixture, which is why the
    // first reference text is numbered 1000 everywhere.
    DataTranslatorOrderTest() : m_translator(&m_adapter)
    {
        // The two instruments match the market and code of makeOrder and makeDeal. Both lookups
        // can therefore succeed, and the names differ from what those records hold.
        m_adapter.addInstrument("SH", "600000", "浦发银行");
        m_adapter.addInstrument("SZ", "000001", "平安银行");
    }

    CFakeAdapter m_adapter;
    CDataTranslator m_translator;
    // A plain account of broker type 2. Tests of the credit classes make their own with type 3.
    boost::shared_ptr<CAccountInfo> m_account = makeAccount();
};

TEST_F(DataTranslatorOrderTest, ToVersion2FieldByField)
{
    const boost::shared_ptr<COrderDetail> order = makeOrder(m_account);
    // The 2 is the kind that decides about the credit class, and true asks for the extended tag
    // beside the plain one.
    const boost::shared_ptr<COrderDetailV2> v2 = m_translator.translate2V2(order, 2, true);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->getTypeId(), RECORD_ORDER_DETAIL_V2);
    ASSERT_TRUE(v2->m_accountInfo);
    EXPECT_EQ(v2->m_accountInfo->getKey(), m_account->getKey());
    EXPECT_EQ(v2->m_eMarket, MARKET_SH);
    EXPECT_EQ(v2->m_strInstrumentID, "600000");
    EXPECT_EQ(v2->m_nBrokerPriceType, 50);
    EXPECT_EQ(v2->m_nDirection, '0');
    EXPECT_EQ(v2->m_nOffsetFlag, '0');
    EXPECT_DOUBLE_EQ(v2->m_dLimitPrice, 10.25);
    EXPECT_EQ(v2->m_nVolumeTotal, 100);
    EXPECT_EQ(v2->m_nVolumeTraded, 40);
    EXPECT_EQ(v2->m_strOrderSysID, "OS-1");
    EXPECT_EQ(v2->m_nEntrustStatus, '3');
    EXPECT_EQ(v2->m_nEntrustType, '0');
    // Two texts in version 1, "20240105" and "143015", become a single count of seconds.
    EXPECT_EQ(v2->m_nInsertTime, utils::timeToSeconds(20240105, 143015));
    EXPECT_DOUBLE_EQ(v2->m_dTradedPrice, 10.2);
    EXPECT_EQ(v2->m_nCancelVolume, 2);  // truncated toward zero
    EXPECT_DOUBLE_EQ(v2->m_dTradeAmount, 408.0);
    EXPECT_DOUBLE_EQ(v2->m_dCommission, 5.0);
    EXPECT_DOUBLE_EQ(v2->m_dOrderAmount, 1025.0);
    ASSERT_TRUE(v2->m_orderTag);
    EXPECT_EQ(v2->m_orderTag->m_nLocalId, CDataTranslator::genLocalID(17, 4));
    EXPECT_EQ(v2->m_orderTag->m_nOrderRef, 1000);  // the adapter's number of "ref-1"
    EXPECT_EQ(m_adapter.m_lastRefIdAccount, m_account);  // asked with the version-1 account
    ASSERT_TRUE(v2->m_orderTagEx);
    EXPECT_EQ(v2->m_orderTagEx->m_strOrderRef, "ref-1");
    EXPECT_EQ(v2->m_orderTagEx->m_nCommandId, 900);

    // Without the flag there is no extended tag; a plain kind makes no credit order.
    const boost::shared_ptr<COrderDetailV2> plain = m_translator.translate2V2(order, 2, false);
    EXPECT_FALSE(plain->m_orderTagEx);
    EXPECT_FALSE(boost::dynamic_pointer_cast<CCreditOrderDetail>(plain));
}

TEST_F(DataTranslatorOrderTest, CountTruncation)
{
    // Converting a double outside the range of int is undefined behaviour in C++, so these cases
    // need explicit handling: 1e12 stops at INT_MAX, -1e12 at INT_MIN and NaN counts as 0.
    // Ordinary values lose their fraction toward zero.
    const std::vector<std::pair<double, int>> cases = {
        {2.9, 2}, {-2.9, -2}, {0.0, 0}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::nan(""), 0}, {DBL_MAX, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        COrderDetail order;
        order.m_dCancelVolume = c.first;
        COrderDetailV2 v2;
        m_translator.translate2V2(order, v2, 0, false);
        EXPECT_EQ(v2.m_nCancelVolume, c.second);
    }
}

TEST_F(DataTranslatorOrderTest, RoundTripKeepsTheSharedFields)
{
    const boost::shared_ptr<COrderDetail> order = makeOrder(m_account);
    // Both paths must return the reference text: with the extended tag it travels as text, without
    // it as the number that the adapter turns back into "ref-1".
    for (const bool withExTag : {true, false}) {
        SCOPED_TRACE(withExTag);
        // The same kind goes into both directions. It is not stored as a field here, so the caller
        // has to repeat it on the way back.
        const boost::shared_ptr<COrderDetail> back = m_translator.translate2V1(m_translator.translate2V2(order, 2, withExTag), 2);
        ASSERT_TRUE(back);
        expectSameAccount(back->m_accountInfo, m_account);
        EXPECT_NE(back->m_accountInfo, m_account);
        // Market, code, reference, price type, codes, price, volumes, ids, status, date, traded price, amounts.
        expectSameFields(*order, *back,
                         {54202, 54206, 54210, 54217, 54213, 54214, 54220, 54221, 54222, 54209, 54226, 54218, 54227,
                          54228, 54229, 54230, 54231, 54232});
        EXPECT_DOUBLE_EQ(back->m_dCancelVolume, 2.0);
        // Computed from the volumes, 100 - 40, and not the 7 that makeOrder set.
        EXPECT_EQ(back->m_nVolumeRemain, 60);
        // Looked up again by market and code on the way back, so the "old name" of the source does
        // not return.
        EXPECT_EQ(back->m_strInstrumentName, "浦发银行");
        EXPECT_EQ(back->m_strOperationName, "买入");
        ASSERT_TRUE(back->m_orderTag);
        EXPECT_EQ(back->m_orderTag->m_nLocalId1, 17);
        EXPECT_EQ(back->m_orderTag->m_nLocalId2, 4);
        EXPECT_EQ(back->m_orderTag->m_nType, 3);
        // The command id lives in the extended tag alone. Without that tag it falls back to 0,
        // while the local ids and the type still arrive.
        EXPECT_EQ(back->m_orderTag->m_nCommandId, withExTag ? 900 : 0);
        // Not part of version 2.
        EXPECT_EQ(back->m_nCreditType, 0);
        EXPECT_EQ(back->m_strCreditText, "");
    }
}

TEST_F(DataTranslatorOrderTest, TimeComesBackWithoutSeparatorsOrLeadingZero)
{
    // The seconds are turned back into a number like 93015 and written without padding. Five
    // seconds after midnight therefore becomes "5", not "000005".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"09:30:15", "93015"}, {"093015", "93015"}, {"00:00:05", "5"}, {"23:59:59", "235959"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        COrderDetail order;
        order.m_strInsertDate = "20240105";
        order.m_strInsertTime = c.first;
        COrderDetailV2 v2;
        m_translator.translate2V2(order, v2, 0, false);
        COrderDetail back;
        m_translator.translate2V1(v2, back, 0);
        EXPECT_EQ(back.m_strInsertDate, "20240105");
        EXPECT_EQ(back.m_strInsertTime, c.second);
    }
}

TEST_F(DataTranslatorOrderTest, ReferenceTextOfTheTags)
{
    COrderDetailV2 v2;
    v2.m_eMarket = MARKET_SH;
    v2.m_accountInfo = m_translator.translate2V2(m_account);
    v2.m_orderTag.reset(new CKpOrderTagV2());
    v2.m_orderTag->m_nOrderRef = 1000;
    // Must come before the translations below, since the adapter knows number 1000 only after a
    // text was numbered. Version-1 and version-2 accounts share the key, so the lookup with the
    // translated account finds it.
    m_adapter.getRefId(m_account, "from-adapter");  // the host numbered this text 1000

    // Tag only: the adapter's text, asked with the translated account.
    COrderDetail back;
    m_translator.translate2V1(v2, back, 0);
    EXPECT_EQ(back.m_strOrderRef, "from-adapter");
    ASSERT_TRUE(m_adapter.m_lastRefTextAccount);
    // The same object, not just an equal one: the account has to be set in the target before the
    // adapter is asked for the text.
    EXPECT_EQ(m_adapter.m_lastRefTextAccount, back.m_accountInfo);

    // Both tags: the extended tag's text, whatever the adapter answers; its fields join the tag.
    v2.m_orderTagEx.reset(new CKpOrderTagExV2());
    v2.m_orderTagEx->m_strOrderRef = "from-ex";
    // A value outside the plain tag, to show that the extended tag's fields are written into the
    // version-1 tag made from the plain one.
    v2.m_orderTagEx->m_nCommandId = 31;
    COrderDetail both;
    m_translator.translate2V1(v2, both, 0);
    EXPECT_EQ(both.m_strOrderRef, "from-ex");
    ASSERT_TRUE(both.m_orderTag);
    EXPECT_EQ(both.m_orderTag->m_nCommandId, 31);

    // Extended tag alone: its text, and no version-1 tag is made.
    v2.m_orderTag.reset();
    COrderDetail exOnly;
    m_translator.translate2V1(v2, exOnly, 0);
    EXPECT_EQ(exOnly.m_strOrderRef, "from-ex");
    EXPECT_FALSE(exOnly.m_orderTag);

    // Neither: the reference text stays as the target had it.
    v2.m_orderTagEx.reset();
    COrderDetail none;
    none.m_strOrderRef = "kept";
    m_translator.translate2V1(v2, none, 0);
    EXPECT_EQ(none.m_strOrderRef, "kept");
}

// An adapter is optional. Without one, or when it does not know the instrument, the fields that
// depend on it keep what the target held before, and the remaining fields are translated as usual.
TEST_F(DataTranslatorOrderTest, WithoutAdapterNameAndReferenceKeepTheirValues)
{
    const CDataTranslator bare(nullptr);
    const boost::shared_ptr<COrderDetailV2> v2 = bare.translate2V2(makeOrder(m_account), 2, false);
    ASSERT_TRUE(v2->m_orderTag);
    // No adapter means that no number was asked for, so the new tag shows its default.
    EXPECT_EQ(v2->m_orderTag->m_nOrderRef, 0);
    COrderDetail back;
    back.m_strInstrumentName = "before";
    back.m_strOrderRef = "before-ref";
    bare.translate2V1(*v2, back, 2);
    EXPECT_EQ(back.m_strInstrumentName, "before");
    EXPECT_EQ(back.m_strOrderRef, "before-ref");
    EXPECT_EQ(back.m_strInstrumentID, "600000");
    // The fixture's adapter is not attached to this translator, so none of its counters may move.
    EXPECT_EQ(m_adapter.m_nRefIdCalls + m_adapter.m_nRefTextCalls + m_adapter.m_nInstrumentCalls, 0);

    // An instrument the host does not know leaves the name as well.
    COrderDetailV2 unknown;
    unknown.m_eMarket = MARKET_SZ;
    unknown.m_strInstrumentID = "999999";
    COrderDetail named;
    named.m_strInstrumentName = "before";
    m_translator.translate2V1(unknown, named, 0);
    EXPECT_EQ(named.m_strInstrumentName, "before");
    // The counter was 0 up to this point, so the name was kept after one real lookup that failed,
    // not because the lookup was skipped.
    EXPECT_EQ(m_adapter.m_nInstrumentCalls, 1);
}

TEST_F(DataTranslatorOrderTest, OperationNameFollowsTheBrokerTable)
{
    struct Case {
        int offset;
        int entrustType;
        int priceType;
    };
    // Each row varies the offset, the entrust type or the price type, so a translation that
    // dropped one of these arguments would be likely to give another name.
    const Case cases[] = {{'0', '0', 50}, {'1', '0', 50}, {'0', '6', 50}, {'1', '7', 50}, {'0', '0', 81}, {'1', '9', 107}};
    for (const Case& c : cases) {
        COrderDetailV2 v2;
        v2.m_nOffsetFlag = c.offset;
        v2.m_nEntrustType = c.entrustType;
        v2.m_nBrokerPriceType = c.priceType;
        COrderDetail back;
        m_translator.translate2V1(v2, back, 0);
        // These records have no account, so the expected name is asked for with the same empty
        // account that the translation had.
        EXPECT_EQ(back.m_strOperationName,
                  CStkDataHelper::getExOptName(c.offset, c.entrustType, back.m_accountInfo, c.priceType));
        // Without this check two empty texts would count as agreement.
        EXPECT_FALSE(back.m_strOperationName.empty());
    }
}

TEST_F(DataTranslatorOrderTest, CreditOrders)
{
    const boost::shared_ptr<COrderDetail> order = makeOrder(makeAccount(3));
    // The result is handed out as a plain order pointer. The cast succeeds only if the kind 3 made
    // the translator create the derived class.
    const boost::shared_ptr<CCreditOrderDetail> credit =
        boost::dynamic_pointer_cast<CCreditOrderDetail>(m_translator.translate2V2(order, 3, false));
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->m_nCreditType, 6);
    EXPECT_EQ(credit->m_strCreditText, "credit");
    EXPECT_EQ(credit->m_strOrderSysID, "OS-1");

    const boost::shared_ptr<COrderDetail> back = m_translator.translate2V1(credit, 3);
    EXPECT_EQ(back->m_nCreditType, 6);
    EXPECT_EQ(back->m_strCreditText, "credit");
    // Another kind does not read the credit fields.
    EXPECT_EQ(m_translator.translate2V1(credit, 2)->m_strCreditText, "");

    // A plain version-2 order with the credit kind: a complete order, credit fields untouched, no log line.
    test::CLogCenterGuard logGuard;
    // Declared after the guard, so the capture is destroyed first and the guard last.
    test::CLogCapture capture(g_QNStdLogger);
    // The kind 2 makes a plain object, which is then translated back with kind 3. The mismatch
    // must not lose the order: the credit fields keep the 9 and "kept" of the target, and the rest
    // is filled.
    const boost::shared_ptr<COrderDetailV2> plain = m_translator.translate2V2(order, 2, false);
    COrderDetail target;
    target.m_nCreditType = 9;
    target.m_strCreditText = "kept";
    m_translator.translate2V1(*plain, target, 3);
    EXPECT_EQ(target.m_nCreditType, 9);
    EXPECT_EQ(target.m_strCreditText, "kept");
    EXPECT_EQ(target.m_strOrderSysID, "OS-1");
    EXPECT_EQ(target.m_nVolumeRemain, 60);
    // Flushed before the check, so that a line still waiting in the log centre would be seen.
    utils::CSingletonT<utils::CLogCenter>::instance()->flush();
    EXPECT_TRUE(capture.messages().empty());
}

TEST_F(DataTranslatorOrderTest, EmptySourcesGiveEmptyResults)
{
    // The empty pointers are written with their types because the overloads are told apart by
    // them; a bare nullptr would fit several.
    EXPECT_FALSE(m_translator.translate2V2(boost::shared_ptr<COrderDetail>(), 3, true));
    EXPECT_FALSE(m_translator.translate2V1(boost::shared_ptr<COrderDetailV2>(), 3));
    EXPECT_FALSE(m_translator.translate2V2(boost::shared_ptr<CDealDetail>(), 3, true));
    EXPECT_FALSE(m_translator.translate2V1(boost::shared_ptr<CDealDetailV2>(), 3));
    EXPECT_FALSE(m_translator.translate2V2(boost::shared_ptr<CPositionStatics>(), 0));
    EXPECT_FALSE(m_translator.translate2PositionSummaryV2(boost::shared_ptr<CPositionStatics>(), 0));
    EXPECT_FALSE(m_translator.translate2V2(boost::shared_ptr<CAccountDetail>(), 3));
    EXPECT_FALSE(m_translator.translate2V1(boost::shared_ptr<COrderCommandV2>()));

    // A record without account or tag translates to one without them.
    const boost::shared_ptr<COrderDetailV2> v2 = m_translator.translate2V2(boost::shared_ptr<COrderDetail>(new COrderDetail()), 0, true);
    ASSERT_TRUE(v2);
    EXPECT_FALSE(v2->m_accountInfo);
    EXPECT_FALSE(v2->m_orderTag);
    ASSERT_TRUE(v2->m_orderTagEx);  // the extended tag always exists when asked for
    // An empty exchange text becomes the unknown market, and that becomes an empty text again on
    // the way back below.
    EXPECT_EQ(v2->m_eMarket, MARKET_UNKNOWN);
    const boost::shared_ptr<COrderDetail> back = m_translator.translate2V1(v2, 0);
    EXPECT_FALSE(back->m_accountInfo);
    EXPECT_EQ(back->m_strExchangeID, "");
}

TEST_F(DataTranslatorOrderTest, TranslatesOnManyThreadsAtOnce)
{
    const boost::shared_ptr<COrderDetail> order = makeOrder(m_account);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the thread runs. The other
        // variables are captured by reference and stay alive until the joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Each round works on its own copy, so setting the text is no race. The copies
                // still share the account and the tag, which the translations must therefore only
                // read.
                boost::shared_ptr<COrderDetail> mine(new COrderDetail(*order));
                mine->m_strOrderRef = "ref-" + std::to_string(t) + "-" + std::to_string(i);
                // The extended tag is left out so that the text has to go through the adapter's
                // numbers. Each of the 800 texts is different, so an answer meant for another
                // thread would be counted.
                const boost::shared_ptr<COrderDetail> back =
                    m_translator.translate2V1(m_translator.translate2V2(mine, 2, false), 2);
                if (back->m_strOrderRef != mine->m_strOrderRef || back->m_strInstrumentName != "浦发银行") {
                    ++mismatches;
                }
            }
        });
    }
    // Joining comes first, as the counter is final only once all threads have ended.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
}

// ---- Deals -------------------------------------------------------------------------------------------------

TEST_F(DataTranslatorOrderTest, DealRoundTrip)
{
    // The deal counterpart of the order tests. Day and time merge into one count of seconds, the
    // reference goes out in both tags, and the names are made again on the way back.
    const boost::shared_ptr<CDealDetail> deal = makeDeal(m_account);
    const boost::shared_ptr<CDealDetailV2> v2 = m_translator.translate2V2(deal, 2, true);
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->m_eMarket, MARKET_SZ);
    EXPECT_EQ(v2->m_nTradeTime, utils::timeToSeconds(20240105, 101500));
    EXPECT_EQ(v2->m_strDealID, "D-1");
    EXPECT_EQ(v2->m_nVolume, 300);
    ASSERT_TRUE(v2->m_orderTag);
    EXPECT_EQ(v2->m_orderTag->m_nOrderRef, 1000);
    ASSERT_TRUE(v2->m_orderTagEx);
    EXPECT_EQ(v2->m_orderTagEx->m_strOrderRef, "deal-ref");
    EXPECT_FALSE(boost::dynamic_pointer_cast<CCreditDealDetail>(v2));

    const boost::shared_ptr<CDealDetail> back = m_translator.translate2V1(v2, 2);
    ASSERT_TRUE(back);
    expectSameAccount(back->m_accountInfo, m_account);
    // Market, code, reference, price type, entrust type, codes, price, volume, ids, day, time, amounts.
    expectSameFields(*deal, *back,
                     {54402, 54406, 54411, 54423, 54424, 54415, 54416, 54418, 54419, 54410, 54409, 54412, 54413, 54420,
                      54421});
    EXPECT_EQ(back->m_strInstrumentName, "平安银行");
    // Made from the deal's offset '1', entrust type '0' and price type 50, so it matches the
    // operation table and not the order's text.
    EXPECT_EQ(back->m_strOperationName, CStkDataHelper::getExOptName('1', '0', back->m_accountInfo, 50));
    ASSERT_TRUE(back->m_orderTag);
    EXPECT_EQ(back->m_orderTag->m_nCommandId, 900);
    // makeDeal set a credit text, but with kind 2 it goes neither out nor back.
    EXPECT_EQ(back->m_strCreditText, "");
}

// Without the extended tag a deal's reference text still comes back through the adapter's number in its tag;
// a deal with no tag comes back without it.
TEST_F(DataTranslatorOrderTest, DealReferenceTextTravelsAsTheTagsNumber)
{
    const boost::shared_ptr<CDealDetail> deal = makeDeal(m_account);
    const boost::shared_ptr<CDealDetailV2> v2 = m_translator.translate2V2(deal, 2, false);
    ASSERT_TRUE(v2);
    EXPECT_FALSE(v2->m_orderTagEx);
    ASSERT_TRUE(v2->m_orderTag);
    EXPECT_EQ(m_translator.translate2V1(v2, 2)->m_strOrderRef, "deal-ref");

    // The number sits in the tag, so without a tag nothing is left to carry the text. The new
    // target therefore keeps its empty one.
    deal->m_orderTag.reset();
    EXPECT_EQ(m_translator.translate2V1(m_translator.translate2V2(deal, 2, false), 2)->m_strOrderRef, "");
}

TEST_F(DataTranslatorOrderTest, CreditDeals)
{
    const boost::shared_ptr<CDealDetail> deal = makeDeal(makeAccount(3));
    // As with orders, the kind 3 selects the derived class, and the same kind is needed on the way
    // back to read the credit text.
    const boost::shared_ptr<CCreditDealDetail> credit =
        boost::dynamic_pointer_cast<CCreditDealDetail>(m_translator.translate2V2(deal, 3, false));
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->m_strCreditText, "deal credit");
    EXPECT_EQ(m_translator.translate2V1(credit, 3)->m_strCreditText, "deal credit");

    CDealDetail target;
    target.m_strCreditText = "kept";
    // The source is a plain deal, since it was made with kind 2. Asking for the credit kind then
    // must not touch the credit text of the target, while the ordinary fields are written.
    m_translator.translate2V1(*m_translator.translate2V2(deal, 2, false), target, 3);
    EXPECT_EQ(target.m_strCreditText, "kept");
    EXPECT_EQ(target.m_strDealID, "D-1");
}

// ---- Positions ---------------------------------------------------------------------------------------------

boost::shared_ptr<CPositionStatics> makeStatics(const boost::shared_ptr<CAccountInfo>& account)
{
    // The values differ from each other, so two swapped fields would show. They are also chosen to
    // differ from the defaults, which PositionFields checks for each pair of fields.
    boost::shared_ptr<CPositionStatics> s(new CPositionStatics());
    s->m_accountInfo = account;
    s->m_strExchangeID = "SHFE";
    s->m_strInstrumentID = "rb2405";
    s->m_nDirection = '1';
    s->m_nHedgeFlag = '3';
    s->m_nVolume = 12;
    s->m_dMarketValue = 450000.0;
    s->m_nFrozenVolume = 2;
    s->m_nCanUseVolume = 10;
    s->m_nOnRoadVolume = 1;
    s->m_nYesterdayVolume = 5;
    s->m_dPositionCost = 440000.0;
    s->m_dOpenPrice = 3660.0;
    s->m_dPositionProfit = 10000.0;
    s->m_dFloatProfit = 9000.0;
    s->m_dAvgPrice = 3665.0;
    s->m_dMargin = 45000.0;
    s->m_dLastPrice = 3750.0;
    s->m_dSettlementPrice = 3700.0;  // not carried
    return s;
}

TEST_F(DataTranslatorOrderTest, PositionFields)
{
    const boost::shared_ptr<CPositionStatics> statics = makeStatics(m_account);
    const boost::shared_ptr<CPosition> position = m_translator.translate2V2(statics, 0);
    ASSERT_TRUE(position);
    ASSERT_TRUE(position->m_accountInfo);
    EXPECT_EQ(position->m_accountInfo->getKey(), m_account->getKey());
    EXPECT_EQ(position->m_eMarket, MARKET_SHFE);
    // Version-2 field against the version-1 field it comes from.
    const std::vector<std::pair<int, int>> fields = {
        {3031203, 54705}, {3031204, 54710}, {3031205, 54707}, {3031206, 54708}, {3031207, 54719},
        {3031208, 54723}, {3031209, 54724}, {3031210, 54725}, {3031211, 54726}, {3031212, 54712},
        {3031213, 54713}, {3031214, 54714}, {3031215, 54715}, {3031216, 54716}, {3031217, 54717},
        {3031218, 54729},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.first);
        EXPECT_EQ(position->getString(f.first), statics->getString(f.second));
        EXPECT_NE(position->getString(f.first), CPosition().getString(f.first));  // really carried
    }

    // The summary is made from the same source but is a type of its own, with its own checks.
    const boost::shared_ptr<CPositionSummary> summary = m_translator.translate2PositionSummaryV2(statics, 0);
    ASSERT_TRUE(summary);
    ASSERT_TRUE(summary->m_accountInfo);
    EXPECT_EQ(summary->m_eMarket, MARKET_SHFE);
    EXPECT_EQ(summary->m_strInstrumentID, "rb2405");
    EXPECT_EQ(summary->m_nVolume, 12);
    EXPECT_EQ(summary->m_nCanUseVolume, 10);
    EXPECT_DOUBLE_EQ(summary->m_dPositionCost, 440000.0);
    EXPECT_DOUBLE_EQ(summary->m_dPositionProfit, 10000.0);

    // The integer argument has no effect.
    EXPECT_TRUE(m_translator.translate2V2(statics, 12345)->isEqual(*position));
    EXPECT_TRUE(m_translator.translate2PositionSummaryV2(statics, -1)->isEqual(*summary));
}

// ---- Account details ---------------------------------------------------------------------------------------

boost::shared_ptr<CCreditAccountDetail> makeCreditDetail(const boost::shared_ptr<CAccountInfo>& account)
{
    boost::shared_ptr<CCreditAccountDetail> d(new CCreditAccountDetail());
    d->m_accountInfo = account;
    d->m_dFrozenCash = 1.0;
    d->m_dBalance = 2.0;
    d->m_dAvailable = 3.0;
    d->m_dInstrumentValue = 4.0;
    d->m_dPositionProfit = 5.0;
    d->m_nAccountStatus = 6;
    // From here on the amounts count up from 101 to 116 in the order of the version-2 credit
    // fields. CreditAccountDetail expects 101 + i for the field at index i, so the order of these
    // lines and of kCreditFieldsV2 belong together.
    d->m_dAssureAsset = 101.0;
    d->m_dSloMarketValue = 102.0;
    d->m_dFinMaxQuota = 103.0;
    d->m_dFinEnableQuota = 104.0;
    d->m_dFinUsedQuota = 105.0;
    d->m_dSloMaxQuota = 106.0;
    d->m_dSloEnableQuota = 107.0;
    d->m_dSloUsedQuota = 108.0;
    d->m_dFinDebt = 109.0;
    d->m_dSloDebt = 110.0;
    d->m_dEnableBailBalance = 111.0;
    d->m_dPerAssurescaleValue = 112.0;
    d->m_dTotalDebt = 113.0;
    d->m_dNetAsset = 114.0;
    d->m_dFinMarketValue = 115.0;
    d->m_dCashAsset = 116.0;
    return d;
}

// The sixteen credit amounts of version 2, in field order.
const std::vector<int> kCreditFieldsV2 = {3031501, 3031502, 3031503, 3031504, 3031505, 3031506, 3031507, 3031508,
                                          3031509, 3031510, 3031511, 3031512, 3031513, 3031514, 3031515, 3031516};

TEST_F(DataTranslatorOrderTest, AccountDetailAmounts)
{
    const boost::shared_ptr<CAccountDetail> detail = makeCreditDetail(m_account);  // a stock account
    const boost::shared_ptr<CAccountDetailV2> v2 = m_translator.translate2V2(detail, 2);
    ASSERT_TRUE(v2);
    // The source object is of the credit class, yet the result is plain: the account, here of
    // broker type 2, decides and not the class of the source.
    EXPECT_FALSE(boost::dynamic_pointer_cast<CCreditAccountDetailV2>(v2));
    ASSERT_TRUE(v2->m_accountInfo);
    EXPECT_EQ(v2->m_accountInfo->getKey(), m_account->getKey());
    EXPECT_DOUBLE_EQ(v2->m_dFrozenCash, 1.0);
    EXPECT_DOUBLE_EQ(v2->m_dBalance, 2.0);
    EXPECT_DOUBLE_EQ(v2->m_dAvailable, 3.0);
    EXPECT_DOUBLE_EQ(v2->m_dInstrumentValue, 4.0);
    EXPECT_DOUBLE_EQ(v2->m_dTotalAsset, 2.0);  // the balance stands in both places
    EXPECT_DOUBLE_EQ(v2->m_dPositionProfit, 5.0);
    EXPECT_EQ(v2->m_nAccountStatus, 6);
}

// Two things decide separately: the account selects the class of the result, and the kind decides
// whether the credit amounts are copied. The cases below combine them, including the combinations
// that do not fit and are logged.
TEST_F(DataTranslatorOrderTest, CreditAccountDetail)
{
    test::CLogCenterGuard logGuard;
    test::CLogCapture capture(g_QNStdLogger);
    utils::CLogCenter* logCenter = utils::CSingletonT<utils::CLogCenter>::instance();

    // A credit account with the credit kind: all sixteen amounts.
    const boost::shared_ptr<CAccountDetail> credit = makeCreditDetail(makeAccount(3));
    const boost::shared_ptr<CCreditAccountDetailV2> full =
        boost::dynamic_pointer_cast<CCreditAccountDetailV2>(m_translator.translate2V2(credit, 3));
    ASSERT_TRUE(full);
    for (size_t i = 0; i < kCreditFieldsV2.size(); ++i) {
        SCOPED_TRACE(kCreditFieldsV2[i]);
        // Index 0 expects 101, the assure asset, and index 15 expects 116, the cash asset. A
        // swapped pair of amounts therefore fails at both places.
        EXPECT_DOUBLE_EQ(full->getDouble(kCreditFieldsV2[i]), 101.0 + static_cast<double>(i));
    }
    EXPECT_DOUBLE_EQ(full->m_dBalance, 2.0);

    // The same account with another kind: the credit class, default credit amounts.
    const boost::shared_ptr<CCreditAccountDetailV2> bare =
        boost::dynamic_pointer_cast<CCreditAccountDetailV2>(m_translator.translate2V2(credit, 0));
    ASSERT_TRUE(bare);
    // A fresh object supplies the expected values, so the test does not depend on what the
    // defaults are.
    const CCreditAccountDetailV2 defaults;
    for (int id : kCreditFieldsV2) {
        SCOPED_TRACE(id);
        EXPECT_EQ(bare->getString(id), defaults.getString(id));
    }
    EXPECT_DOUBLE_EQ(bare->m_dBalance, 2.0);
    logCenter->flush();
    // Neither case so far is a mismatch, as the account is a credit account in both. The single
    // line expected further down must come from the next case.
    EXPECT_TRUE(capture.messages().empty());

    // The credit kind on a detail of a plain account: a plain target, its amounts, and one debug line.
    const boost::shared_ptr<CAccountDetailV2> logged = m_translator.translate2V2(makeCreditDetail(makeAccount(2)), 3);
    ASSERT_TRUE(logged);
    EXPECT_FALSE(boost::dynamic_pointer_cast<CCreditAccountDetailV2>(logged));
    // The ordinary amounts arrive although the credit part could not be filled. The balance 2.0
    // also stands for the total asset.
    EXPECT_DOUBLE_EQ(logged->m_dTotalAsset, 2.0);
    logCenter->flush();
    const std::vector<test::CLogEntry> entries = capture.entries();
    // An assertion that ends the test, because the lines below read the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, QN_LOG_DEBUG);
    // rfind with position 0 looks at the start of the text alone, so this tests for a prefix. The
    // rest of the message is left open.
    EXPECT_EQ(entries[0].message.rfind("[trans] accountdetail ", 0), 0u) << entries[0].message;

    // A plain detail into a credit target with the credit kind: also caught.
    CAccountDetail plain;
    plain.m_dBalance = 9.0;
    CCreditAccountDetailV2 target;
    // Here the source is the part that does not fit: it has no credit amounts to give. The target
    // keeps its credit defaults and still receives the balance.
    m_translator.translate2V2(plain, target, 3);
    EXPECT_DOUBLE_EQ(target.m_dBalance, 9.0);
    EXPECT_EQ(target.getString(3031501), defaults.getString(3031501));
    logCenter->flush();
    // The capture keeps collecting, so this is the line from above plus one for this call.
    EXPECT_EQ(capture.entries().size(), 2u);
}

// Without an account there is no broker type to look at, and the plain class is the result. The
// amounts are translated all the same.
TEST_F(DataTranslatorOrderTest, AccountDetailWithoutAccount)
{
    boost::shared_ptr<CAccountDetail> detail(new CAccountDetail());
    detail->m_dBalance = 4.0;
    const boost::shared_ptr<CAccountDetailV2> v2 = m_translator.translate2V2(detail, 0);
    ASSERT_TRUE(v2);
    EXPECT_FALSE(v2->m_accountInfo);
    EXPECT_FALSE(boost::dynamic_pointer_cast<CCreditAccountDetailV2>(v2));
    EXPECT_DOUBLE_EQ(v2->m_dTotalAsset, 4.0);
}

// ---- Commands ----------------------------------------------------------------------------------------------

CCodeOrderParamV2 makeLeg(int i, const boost::shared_ptr<CAccountInfoV2>& account)
{
    // The values grow with i so that legs in the wrong order are noticed: leg 2 has the code
    // "600002", operation type 20, price 12.0 and quantity 200.
    CCodeOrderParamV2 leg;
    leg.m_accountInfo = account;
    leg.m_strExchangeID = "SH";
    leg.m_strInstrumentID = "60000" + std::to_string(i);
    leg.m_strInstrumentName = "name-" + std::to_string(i);
    leg.m_nPriceType = 11;
    leg.m_nOperationType = 18 + i;
    leg.m_nOrderType = 4;
    leg.m_nHedgeFlag = '2';
    leg.m_dPrice = 10.0 + i;
    leg.m_dQuantity = 100.0 * i;
    leg.m_dAmount = 1000.0 * i;
    leg.m_nVolume = 100LL * i;
    leg.m_strOtcText = "otc";
    leg.m_nSuperPriceType = 3;
    leg.m_dSuperPriceValue = 0.5 * i;
    leg.m_dSuperPriceRatio = 0.01 * i;
    return leg;
}

TEST_F(DataTranslatorOrderTest, CommandBackToVersion1)
{
    boost::shared_ptr<COrderCommandV2> command(new COrderCommandV2());
    command->m_nTraderType = 4096;
    command->m_nHedgeType = 2;
    command->m_nCommandId = 77;
    command->m_nGroupId = 5;
    command->m_nTradeMode = 6;
    command->m_nValidKind = 1;
    command->m_nStatus = 3;
    command->m_nProductId = 88;
    command->m_bServerRun = true;
    command->m_strTradeDate = "20240105";
    command->m_nOperationSetting = 33;
    // All three legs are given this one account object. The check near the end expects separate
    // accounts in version 1, so each leg translates its own copy.
    const boost::shared_ptr<CAccountInfoV2> account = m_translator.translate2V2(m_account);
    for (int i = 1; i <= 3; ++i) command->m_vecOrderParams.push_back(makeLeg(i, account));

    const boost::shared_ptr<COrderCommand> v1 = m_translator.translate2V1(command);
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->m_nTraderType, 4096);
    EXPECT_EQ(v1->m_nHedgeType, 2);
    EXPECT_EQ(v1->m_nCommandId, 77);
    EXPECT_EQ(v1->m_nGroupId, 5);
    EXPECT_EQ(v1->m_nTradeMode, 6);
    EXPECT_EQ(v1->m_nValidKind, 1);
    EXPECT_EQ(v1->m_nStatus, 3);
    EXPECT_EQ(v1->m_nProductId, 88);
    EXPECT_TRUE(v1->m_bServerRun);
    EXPECT_EQ(v1->m_strTradeDate, "20240105");
    EXPECT_EQ(v1->m_nOperationSetting, 33);
    // The legs are read by index below, so a wrong count has to end the test here.
    ASSERT_EQ(v1->m_vecOrderParams.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The loop counts from 0 but the legs were made from 1, hence the i + 1 below. Leg 0 has
        // operation type 18 + 1 = 19 and price 10.0 + 1 = 11.0.
        const CCodeOrderParam& leg = v1->m_vecOrderParams[i];
        expectSameAccount(leg.m_accountInfo, m_account);
        // Version 2 keeps market, code and name directly in the leg, while version 1 has them in a
        // nested instrument.
        EXPECT_EQ(leg.m_instrument.m_strExchangeID, "SH");
        EXPECT_EQ(leg.m_instrument.m_strInstrumentID, "60000" + std::to_string(i + 1));
        EXPECT_EQ(leg.m_instrument.m_strInstrumentName, "name-" + std::to_string(i + 1));
        EXPECT_EQ(leg.m_nPriceType, 11);
        EXPECT_EQ(leg.m_nOperationType, 19 + i);
        EXPECT_EQ(leg.m_nOrderType, 4);
        EXPECT_EQ(leg.m_nHedgeFlag, '2');
        EXPECT_DOUBLE_EQ(leg.m_dPrice, 11.0 + i);
        EXPECT_DOUBLE_EQ(leg.m_dQuantity, 100.0 * (i + 1));
        EXPECT_DOUBLE_EQ(leg.m_dAmount, 1000.0 * (i + 1));
        EXPECT_EQ(leg.m_nVolume, 100LL * (i + 1));
        EXPECT_EQ(leg.m_strOtcText, "otc");
        // The three super price values are plain fields in version 2 and a separate object in
        // version 1, which the translation has to create before it can fill it.
        ASSERT_TRUE(leg.m_superPriceSetting);
        EXPECT_EQ(leg.m_superPriceSetting->m_nSuperPriceType, 3);
        EXPECT_DOUBLE_EQ(leg.m_superPriceSetting->m_dSuperPriceValue, 0.5 * (i + 1));
        EXPECT_DOUBLE_EQ(leg.m_superPriceSetting->m_dSuperPriceRatio, 0.01 * (i + 1));
    }
    // Each leg has a setting of its own.
    EXPECT_NE(v1->m_vecOrderParams[0].m_superPriceSetting, v1->m_vecOrderParams[1].m_superPriceSetting);
    EXPECT_NE(v1->m_vecOrderParams[1].m_superPriceSetting, v1->m_vecOrderParams[2].m_superPriceSetting);
    EXPECT_NE(v1->m_vecOrderParams[0].m_accountInfo, v1->m_vecOrderParams[1].m_accountInfo);

    // A filling target with more legs ends with exactly the source's legs; a leg without account has none.
    COrderCommand longer;
    // Five legs against two in the source: the list must shrink, since leftover legs would become
    // part of the command.
    longer.m_vecOrderParams.resize(5);
    command->m_vecOrderParams.resize(2);
    // A leg without an account must not stop the translation or take over the account of the leg
    // before it.
    command->m_vecOrderParams[1].m_accountInfo.reset();
    m_translator.translate2V1(*command, longer);
    ASSERT_EQ(longer.m_vecOrderParams.size(), 2u);
    EXPECT_TRUE(longer.m_vecOrderParams[0].m_accountInfo);
    EXPECT_FALSE(longer.m_vecOrderParams[1].m_accountInfo);
}

}  // namespace
}  // namespace qnservice
