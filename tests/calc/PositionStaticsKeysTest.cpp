// Keys, store lookup with the securities-account fallback, default securities accounts and log texts of position
// statistics.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/FakeDataCenter.h"
#include "../support/TraderCenterScope.h"
#include "calc/CPositionStaticsHelper.h"
#include "record/AccountKeys.h"
#include "records/Records.h"
#include "tessor/KeySplitter.h"

namespace {

using namespace qnservice;
using qnservice::test::testAccount;

// The tests pin down how position statistics are identified and printed. One group checks the text
// key, the store lookup that falls back to the account's default securities account, and how that
// default is chosen from main records or the account's own numbers. It runs on a fixture whose
// store is also registered in a fake data center, because the default is asked for with just an
// account. The other group compares the log texts, whose form depends on the broker type,
// character by character.
const std::string& S = KEY_SPLITTER;

// Builds the expected number from market and account number, so the same number in two markets
// gives different inputs. The cast makes it comparable with m_nSecuAccount and the helper's
// results.
long long secuHash(const std::string& market, const std::string& number)
{
    return static_cast<long long>(CSecuAccount::genHashKey(market, number, 0));
}

// The main flag is a character code: '1' marks the main securities account of its market, '0'
// another one.
boost::shared_ptr<CSecuAccount> secu(const std::string& market, const std::string& number, int mainFlag)
{
    const auto s = boost::make_shared<CSecuAccount>();
    s->m_strExchangeID = market;
    s->m_strSecuAccount = number;
    s->m_nMainFlag = mainFlag;
    return s;
}

// Fixture with a stock account that has its own Shanghai, Shenzhen and NEEQ numbers but at first
// no CSecuAccount records.
class PositionStaticsKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dataCenter = boost::make_shared<test::CFakeDataCenter>();
        // The data center must be in place before the helpers run, as getDefaultSeucAccount gets
        // no store and has to reach it through TraderCenter.
        TraderCenter::instance()->setDataCenter(m_dataCenter);
        m_account = testAccount(2, "S1");
        m_account->m_strShAccount = "A100";
        m_account->m_strSzAccount = "0200";
        m_account->m_strNeeqAccount = "N300";
        m_store = addStore(m_account);
    }

    // Registers a new store under the account's key and returns it, so that the caller can file
    // records that the helpers will then find.
    boost::shared_ptr<CAccountData> addStore(const boost::shared_ptr<CAccountInfo>& account)
    {
        const auto store = test::newStore();
        store->setAccountInfo(account);
        m_dataCenter->addAccount(genAccountKey(account), store);
        return store;
    }

    // Writes the same key fields that find() asks for; change both together. Just the code and the
    // securities account vary.
    boost::shared_ptr<CPositionStatics> stored(const std::string& code, long long secuAccount)
    {
        const auto s = boost::make_shared<CPositionStatics>();
        s->m_accountInfo = m_account;
        s->m_strExchangeID = "SH";
        s->m_strInstrumentID = code;
        s->m_nDirection = '0';
        s->m_nHedgeFlag = '1';
        s->m_bIsToday = true;
        s->m_strKeyText = "kt";
        s->m_nSideFlag = '0';
        s->m_nSecuAccount = secuAccount;
        m_store->updateData(s, false);
        return s;
    }

    // Passes no securities account, which leaves the choice between a plain record and the default
    // account to getPosition.
    boost::shared_ptr<CPositionStatics> find(const std::string& code)
    {
        return CPositionStaticsHelper::getPosition(m_store, "SH", code, EEntrustBS('0'), EHedge_Flag_Type('1'), true,
                                                   "kt", ESideFlag('0'));
    }

    test::CTraderCenterScope m_scope;
    boost::shared_ptr<test::CFakeDataCenter> m_dataCenter;
    boost::shared_ptr<CAccountInfo> m_account;
    boost::shared_ptr<CAccountData> m_store;
};

TEST_F(PositionStaticsKeysTest, GenKeyWritesTheFlagAfterTheHedgeFlag)
{
    // Direction and hedge flag are written as numbers: '0' is 48 and '1' is 49. The today flag
    // follows the hedge flag without a splitter, so '1' with true reads 491, and '3' with false
    // reads 510.
    EXPECT_EQ(genAccountKey(m_account) + S + "SH" + S + "600000" + S + "48" + S + "491",
              CPositionStaticsHelper::genKey(m_account, "SH", "600000", '0', '1', true));
    // A null account leaves its part empty but keeps the splitter, so the key starts with one.
    EXPECT_EQ(S + "SF" + S + "rb" + S + "49" + S + "510",
              CPositionStaticsHelper::genKey(boost::shared_ptr<CAccountInfo>(), "SF", "rb", '1', '3', false));
}

// getPosition first tries securities account 0 and then the default of the account and market. The
// records are added in the opposite order, so each step can be seen working.
TEST_F(PositionStaticsKeysTest, LookupPrefersNoSecuritiesAccountThenTheDefault)
{
    EXPECT_FALSE(find("600000"));
    EXPECT_FALSE(CPositionStaticsHelper::getPosition(boost::shared_ptr<CAccountData>(), "SH", "600000",
                                                     EEntrustBS('0'), EHedge_Flag_Type('1'), true, "kt",
                                                     ESideFlag('0')));

    // Only under the account's own Shanghai number (no CSecuAccount records): found by the fallback.
    const auto byDefault = stored("600000", secuHash("SH", "A100"));
    // The record is stored under the hash of A100, so the first try with 0 misses it.
    EXPECT_EQ(byDefault, find("600000"));
    // A record without securities account comes first.
    const auto plain = stored("600000", 0);
    EXPECT_EQ(plain, find("600000"));
    // Another side or flag is another key.
    EXPECT_FALSE(CPositionStaticsHelper::getPosition(m_store, "SH", "600000", EEntrustBS('1'), EHedge_Flag_Type('1'),
                                                     true, "kt", ESideFlag('0')));
}

// The order of choice is the main record of the market, then the account's own number, then 0 for
// none.
TEST_F(PositionStaticsKeysTest, DefaultSecuritiesAccount)
{
    // No main CSecuAccount for the market: the account's own number of SH, SZ, NEEQ and BJ.
    m_store->updateData(secu("SH", "B1", '0'), false);
    // Z9 is a main record and so beats the account's own number 0200, while B1 in Shanghai is not
    // main and is passed over.
    m_store->updateData(secu("SZ", "Z9", '1'), false);
    EXPECT_EQ(secuHash("SH", "A100"), CPositionStaticsHelper::getDefaultSeucAccount(m_account, "SH"));
    EXPECT_EQ(secuHash("SZ", "Z9"), CPositionStaticsHelper::getDefaultSeucAccount(m_account, "SZ"));
    EXPECT_EQ(secuHash("NEEQ", "N300"), CPositionStaticsHelper::getDefaultSeucAccount(m_account, "NEEQ"));
    // BJ uses the NEEQ number but is hashed with its own market name, so the two results differ
    // although both come from N300.
    EXPECT_EQ(secuHash("BJ", "N300"), CPositionStaticsHelper::getDefaultSeucAccount(m_account, "BJ"));
    EXPECT_EQ(0, CPositionStaticsHelper::getDefaultSeucAccount(m_account, "HK"));
    // Once a main record exists for Shanghai it replaces A100, so the default can change while the
    // account itself stays the same.
    m_store->updateData(secu("SH", "M7", '1'), false);
    EXPECT_EQ(secuHash("SH", "M7"), CPositionStaticsHelper::getDefaultSeucAccount(m_account, "SH"));

    // Empty own number, null account, no store.
    m_account->m_strNeeqAccount.clear();
    EXPECT_EQ(0, CPositionStaticsHelper::getDefaultSeucAccount(m_account, "BJ"));
    EXPECT_EQ(0, CPositionStaticsHelper::getDefaultSeucAccount(boost::shared_ptr<CAccountInfo>(), "SH"));
    EXPECT_EQ(0, CPositionStaticsHelper::getDefaultSeucAccount(testAccount(2, "nostore"), "SH"));

    // A futures account has none, whatever its records.
    const auto futures = testAccount(1, "F1");
    futures->m_strShAccount = "A100";
    addStore(futures)->updateData(secu("SH", "M7", '1'), false);
    EXPECT_EQ(0, CPositionStaticsHelper::getDefaultSeucAccount(futures, "SH"));
}

// A value other than 0 is returned as it is, even without an account. Zero means not given and
// asks for the default, which is again 0 when there is no account.
TEST_F(PositionStaticsKeysTest, SecuAccountKeepsANonZeroValue)
{
    EXPECT_EQ(42, CPositionStaticsHelper::getSecuAccount(boost::shared_ptr<CAccountInfo>(), "SH", 42));
    EXPECT_EQ(secuHash("SH", "A100"), CPositionStaticsHelper::getSecuAccount(m_account, "SH", 0));
    EXPECT_EQ(0, CPositionStaticsHelper::getSecuAccount(boost::shared_ptr<CAccountInfo>(), "SH", 0));
}

// The volumes all differ, so a swapped field would show in the text. The securities account is
// larger than 32 bits can hold, and 0.125 and 2.345 test the rounding.
boost::shared_ptr<CPositionStatics> logged(int brokerType, const std::string& market)
{
    const auto s = boost::make_shared<CPositionStatics>();
    s->m_accountInfo = testAccount(brokerType, "A1");
    s->m_strExchangeID = market;
    s->m_strInstrumentID = "c1";
    s->m_strProductID = "p";
    s->m_nDirection = '0';
    s->m_nHedgeFlag = '1';
    s->m_nVolume = 10;
    s->m_nYesterdayVolume = 4;
    s->m_nCanUseVolume = 3;
    s->m_nOnRoadVolume = 2;
    s->m_nFrozenVolume = 1;
    s->m_dMarketValue = 1234.5;
    s->m_dMargin = 7.0;
    s->m_dRealHoldMargin = 0.125;
    s->m_bIsToday = true;
    s->m_nSecuAccount = 9000000000LL;
    s->m_nTodayLongVolume = 5;
    s->m_nTodayShortVolume = 6;
    s->m_dStockCost = 2.345;
    return s;
}

TEST(PositionStaticsLogText, FormsByBrokerType)
{
    // The {0} is filled with the broker type below. 0.125 is an exact tie in binary and prints as
    // 0.12, rounding to the even digit, while 2.345 is stored slightly above the tie and gives
    // 2.35 in the stock form.
    const std::string futures =
        "[ acc:{0}-A1, market:SF, code:c1, pid:p, dir:48, hedge:49, pos:10, mv:1234.50, margin:7.00, "
        "real-margin:0.12, frozen:1, today:true, secu:9000000000, tlong:5, tshort:6 ]";
    const std::string stock = "[ acc:{0}-A1, market:SF, code:c1, pos:10, yes:4, canUse:3, road:2, mv:1234.5, "
                              "frozen:1, today:true, secu:9000000000, scost:2.35 ]";
    struct Case {
        int brokerType;
        bool futuresForm;
    };
    // Types 1, 5 and 1001 get the futures form with margins and direction; 1002, 2 and 7 get the
    // stock form with usable and on-road volume.
    for (const Case c : {Case{1, true}, Case{5, true}, Case{1001, true}, Case{1002, false}, Case{2, false},
                         Case{7, false}}) {
        const std::string expected = c.futuresForm ? futures : stock;
        std::string want = expected;
        want.replace(want.find("{0}"), 3, std::to_string(c.brokerType));
        EXPECT_EQ(want, CPositionStaticsHelper::getLogString(logged(c.brokerType, "SF"))) << c.brokerType;
    }
    // "mv:" of the stock form is the shortest text of the double; "#.2f" always shows the point.
    const auto s = logged(2, "SH");
    // This sum is not exactly 0.3, so the shortest text that reads back as the same double needs
    // all 17 digits.
    s->m_dMarketValue = 0.1 + 0.2;
    s->m_bIsToday = false;
    EXPECT_NE(std::string::npos, CPositionStaticsHelper::getLogString(s).find("mv:0.30000000000000004, "));
    EXPECT_NE(std::string::npos, CPositionStaticsHelper::getLogString(s).find("today:false"));

    EXPECT_EQ("", CPositionStaticsHelper::getLogString(boost::shared_ptr<CPositionStatics>()));
    // The text begins with the account, so a statistic without one gives an empty string, just as
    // a null statistic does.
    s->m_accountInfo.reset();
    EXPECT_EQ("", CPositionStaticsHelper::getLogString(s));
}

// Lists and maps use a shorter form per record, again chosen by broker type. Null entries are left
// out together with their separating space, so the result has no double or trailing blanks.
TEST(PositionStaticsLogText, ShortFormsOfListsAndMaps)
{
    const auto fut = logged(1, "SF");
    const auto stk = logged(2, "SH");
    const boost::shared_ptr<CPositionStatics> none;
    // The futures entry ends with both margins and the today flag, while the stock entry has the
    // on-road volume 2 after the frozen 1 and no margins.
    const std::string text = "[SF.c1|10|3|1|48|49|7.00|0.12|true] [SH.c1|10|3|1|2|48|49]";
    EXPECT_EQ(text, CPositionStaticsHelper::getLogString(std::list<boost::shared_ptr<CPositionStatics>>{none, fut,
                                                                                                        none, stk}));
    // The map keys do not appear in the text. They just set the order, which here equals that of
    // the list.
    EXPECT_EQ(text, CPositionStaticsHelper::getLogString(
                        std::map<std::string, boost::shared_ptr<CPositionStatics>>{{"a", fut}, {"b", none}, {"c", stk}}));
    EXPECT_EQ("", CPositionStaticsHelper::getLogString(std::list<boost::shared_ptr<CPositionStatics>>{none, none}));
    EXPECT_EQ("", CPositionStaticsHelper::getLogString(std::map<std::string, boost::shared_ptr<CPositionStatics>>()));
}

}  // namespace
