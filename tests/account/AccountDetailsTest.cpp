// Account details of the store and the trust state of the latest one, the search of exchange statuses at each
// key granularity, and the exchange-rate tables the host hands over.

#include <atomic>
#include <cfloat>
#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "config/ConfigCollector.h"
#include "records/AccountRecords.h"
#include "records/MarketRecords.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"

namespace qnservice {
namespace test {
namespace {

// Files records in a CAccountData and reads them back through its typed getters, mostly comparing
// pointers to see which record answered. Details and statuses go in through setData or updateData,
// while the rate tables are handed over whole. A status lookup also depends on two things outside
// the store: the instruments in the trader center, which give a futures code its product, and the
// "useNewBondRules" group of ConfigCollector. The fixture therefore sets up both around each test,
// and the log tests use accounts of their own because a message appears at INFO only once per
// account.
boost::shared_ptr<CExchangeStatus> statusOf(const std::string& market, const std::string& product,
                                            const std::string& code, int status = '2')
{
    const boost::shared_ptr<CExchangeStatus> record = boost::make_shared<CExchangeStatus>();
    // Empty fields set how far the status reaches: market alone covers the whole market, market
    // and product cover that product, and a code narrows it to one instrument.
    record->ExchangeID = market;
    record->ProductID = product;
    record->InstrumentID = code;
    record->Status = status;
    return record;
}

// Each call makes a new object, so two rates of the same currency can still be told apart by
// pointer.
boost::shared_ptr<CExchangeRateInfo> rateOf(const std::string& currency)
{
    const boost::shared_ptr<CExchangeRateInfo> rate = boost::make_shared<CExchangeRateInfo>();
    rate->m_strCurrencyCode = currency;
    return rate;
}

class AccountDetailsTest : public ::testing::Test {
protected:
    AccountDetailsTest() : m_store(newStore())
    {
        // The collector is one shared instance, so a bond-rule group left by another test would
        // change which status a bond code finds here.
        ConfigCollector::instance()->clear();
        // Details built by stockDetail point to this same object, so changing its account type
        // changes what the next filed detail says about its account.
        m_account = testAccount(2, "8001");
        m_store->setAccountInfo(m_account);
    }
    ~AccountDetailsTest() override { ConfigCollector::instance()->clear(); }

    // Sets only the two amounts that the trust rule for broker type 2 compares and leaves the
    // other amounts unset.
    boost::shared_ptr<CAccountDetail> stockDetail(double assure, double entrust)
    {
        const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
        detail->m_accountInfo = m_account;
        detail->m_dAssureAsset = assure;
        detail->m_dEntrustAsset = entrust;
        return detail;
    }

    // Registers the instrument that links a futures code to its product. Without it a lookup for
    // the code cannot reach a status filed for the product.
    void addFuturesInstrument(const std::string& market, const std::string& code, const std::string& product)
    {
        const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
        instrument->ExchangeID = market;
        instrument->InstrumentID = code;
        instrument->ProductID = product;
        m_traderCenter.instCenter()->updateInstruments({instrument});
    }

    // Declared before the store, so it is built first and destroyed last, and the store never
    // exists without a trader center.
    CTraderCenterScope m_traderCenter;
    boost::shared_ptr<CAccountData> m_store;
    boost::shared_ptr<CAccountInfo> m_account;
};

TEST_F(AccountDetailsTest, DetailsAreReadUnderTheAccountKeyByClass)
{
    EXPECT_FALSE(m_store->getAccountDetail());
    EXPECT_FALSE(m_store->getCreditAccountDetail());
    EXPECT_FALSE(m_store->getCreditDetail());

    const boost::shared_ptr<CAccountDetail> plain = stockDetail(1.0, 1.0);
    m_store->setData(plain);
    EXPECT_EQ(plain, m_store->getAccountDetail());
    // The record under the account key exists but is not of the credit class, so the credit getter
    // returns null rather than a wrongly typed pointer.
    EXPECT_FALSE(m_store->getCreditAccountDetail());

    const boost::shared_ptr<CCreditAccountDetail> credit = boost::make_shared<CCreditAccountDetail>();
    credit->m_accountInfo = m_account;
    m_store->setData(credit);
    // The credit detail has taken the plain one's place under the same account key, and both
    // getters now return it.
    EXPECT_EQ(credit, m_store->getAccountDetail());
    EXPECT_EQ(credit, m_store->getCreditAccountDetail());

    const boost::shared_ptr<CCreditDetail> creditDetail = boost::make_shared<CCreditDetail>();
    creditDetail->m_accountInfo = m_account;
    m_store->setData(creditDetail);
    EXPECT_EQ(creditDetail, m_store->getCreditDetail());

    // Another account's detail is filed under its own key, not this store's.
    const boost::shared_ptr<CAccountDetail> other = boost::make_shared<CAccountDetail>();
    other->m_accountInfo = testAccount(2, "9999");
    m_store->setData(other);
    EXPECT_EQ(credit, m_store->getAccountDetail());
}

TEST_F(AccountDetailsTest, TrustStateFollowsTheLatestDetail)
{
    // -1 means that no detail has been judged yet; after that the state is 0 for trusted and 1 for
    // not trusted.
    EXPECT_EQ(-1, m_store->getAccountDetailState());

    m_store->setData(stockDetail(100000.0, 102000.0));  // within 3 %
    EXPECT_EQ(0, m_store->getAccountDetailState());
    // 104000 is 4 % above 100000, and the gap is about 3.8 % of the larger amount, so it lies
    // outside 3 % whichever amount is the base. The 2000 gap before it lies inside either way.
    m_store->setData(stockDetail(100000.0, 104000.0));
    EXPECT_EQ(1, m_store->getAccountDetailState());
    m_store->setData(stockDetail(100000.0, 110000.0));
    EXPECT_EQ(1, m_store->getAccountDetailState());

    // The update path applies the same rule.
    m_store->updateData(stockDetail(100000.0, 100500.0), false);
    EXPECT_EQ(0, m_store->getAccountDetailState());

    // A detail without account changes nothing, and neither does a record of another class.
    const boost::shared_ptr<CAccountDetail> accountless = stockDetail(100000.0, 200000.0);
    accountless->m_accountInfo.reset();
    m_store->setData(accountless);
    m_store->updateData(accountless, false);
    m_store->setData(statusOf("SH", "", ""));
    EXPECT_EQ(0, m_store->getAccountDetailState());
}

TEST_F(AccountDetailsTest, AnUntrustedDetailNamesWhatItsBrokerTypeNeedsOncePerAccount)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string prefix = "CAccountData : account detail";
    // A stock detail with balance and available only, as a host first fills one in.
    const boost::shared_ptr<CAccountInfo> stock = testAccount(2, "untrusted-8001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(stock);
    const boost::shared_ptr<CAccountDetail> detail = boost::make_shared<CAccountDetail>();
    detail->m_accountInfo = stock;
    detail->m_dBalance = 1000000.0;
    detail->m_dAvailable = 1000000.0;
    store->setData(detail);
    // Balance and available do not count for broker type 2. With m_dAssureAsset unset the detail
    // is not trusted, however sound its balance looks.
    EXPECT_EQ(1, store->getAccountDetailState());
    EXPECT_EQ(std::vector<std::string>{"CAccountData : account detail of " + stock->getKey() +
                                       " (broker type 2, type code 0) is not trusted (getAccountDetailState 1): "
                                       "broker type 2 needs m_dAssureAsset set, not below 0 and within 3 % of "
                                       "m_dEntrustAsset (when that is set; 0 when it is 0); it has m_dBalance "
                                       "1000000, m_dAssureAsset unset, m_dEntrustAsset unset, m_dAssetBalance "
                                       "unset"},
              capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    // Once per account: again at DEBUG, and a trusted detail says nothing.
    store->updateData(detail, false);
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size());
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).size());
    detail->m_dAssureAsset = 1000000.0;
    detail->m_dEntrustAsset = 1000000.0;
    store->setData(detail);
    EXPECT_EQ(0, store->getAccountDetailState());
    // The total is still two, one at INFO and one at DEBUG, so the detail that became trusted
    // added no line.
    EXPECT_EQ(2u, capture.messagesAt(log4cxx::Level::INFO_INT, prefix).size() +
                      capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).size());

    // The rule named follows the broker type and the account.
    struct Case {
        int brokerType;
        std::string subAccount;
        int typeCode;
        // A piece of the message from the closing bracket after the type code up to the semicolon,
        // so wrong text between the two cannot slip through.
        std::string rule;
    };
    // With type code 1 the message names that code's condition first and then the broker type's
    // own. Broker type 99 has no rule at all, so no amounts could make its detail trusted.
    const std::vector<Case> cases = {
        {1, "sub", 0, "): broker type 1 needs m_dBalance set, and m_dAssetBalance (m_dBalance when it is 0 or "
                      "unset) within 3 % of m_dEntrustAsset (when that is set; 0 when it is 0) on a sub-account;"},
        {16, "", 0, "): broker type 16 needs m_dBalance set and within 3 % of m_dEntrustAsset (when that is set; 0 "
                    "when it is 0);"},
        {2, "", 1, "): type code 1 needs m_dEntrustAsset and m_dAssureAsset both non-zero; broker type 2 needs "
                   "m_dAssureAsset set, not below 0 and within 3 % of m_dEntrustAsset (when that is set; 0 when it "
                   "is 0);"},
        {99, "", 0, "): no rule trusts a detail of broker type 99;"},
    };
    for (const Case& c : cases) {
        // The id is the same for the four accounts while the broker type differs. Their keys must
        // differ too, since each is expected to get an INFO line of its own.
        const boost::shared_ptr<CAccountInfo> account = testAccount(c.brokerType, "untrusted-rule", c.subAccount);
        account->m_nAccountType = c.typeCode;
        const boost::shared_ptr<CAccountData> other = newStore();
        other->setAccountInfo(account);
        const boost::shared_ptr<CAccountDetail> record = boost::make_shared<CAccountDetail>();
        record->m_accountInfo = account;
        // A zero m_dEntrustAsset counts as set but rescues no case: the other amounts are unset,
        // and type code 1 requires it to be non-zero.
        record->m_dEntrustAsset = 0.0;
        other->setData(record);
        EXPECT_EQ(1, other->getAccountDetailState()) << c.brokerType;
        const std::vector<std::string> said =
            capture.messagesAt(log4cxx::Level::INFO_INT, prefix + " of " + account->getKey());
        ASSERT_EQ(1u, said.size()) << c.brokerType;
        EXPECT_NE(std::string::npos, said[0].find(c.rule)) << said[0];
    }
}

TEST_F(AccountDetailsTest, TrustStateUsesTheAccountTypeCode)
{
    m_account->m_nAccountType = 1;
    // Zero against zero satisfies the rule of broker type 2, but type code 1 wants both amounts
    // non-zero. With the code back at 0, the same amounts are trusted.
    m_store->setData(stockDetail(0.0, 0.0));
    EXPECT_EQ(1, m_store->getAccountDetailState());
    m_account->m_nAccountType = 0;
    m_store->setData(stockDetail(0.0, 0.0));
    EXPECT_EQ(0, m_store->getAccountDetailState());
}

TEST_F(AccountDetailsTest, FuturesStatusFromTheMostSpecificKey)
{
    addFuturesInstrument("SF", "cu2405", "cu");
    const boost::shared_ptr<CExchangeStatus> byCode = statusOf("SF", "cu", "cu2405");
    const boost::shared_ptr<CExchangeStatus> byProduct = statusOf("SF", "cu", "");
    const boost::shared_ptr<CExchangeStatus> byMarket = statusOf("SF", "", "");

    // Filed from the broadest to the narrowest, so each new status has to win over the one that
    // answered before it.
    m_store->setData(byMarket);
    EXPECT_EQ(byMarket, m_store->getExchangeStatus("SF", "cu2405"));
    m_store->setData(byProduct);
    EXPECT_EQ(byProduct, m_store->getExchangeStatus("SF", "cu2405"));
    m_store->setData(byCode);
    EXPECT_EQ(byCode, m_store->getExchangeStatus("SF", "cu2405"));

    // Another contract of the product falls back to the product's status.
    addFuturesInstrument("SF", "cu2406", "cu");
    // cu2406 has no status of its own, and the one for cu2405 must not stand in for it, so the
    // answer comes from product cu.
    EXPECT_EQ(byProduct, m_store->getExchangeStatus("SF", "cu2406"));
}

TEST_F(AccountDetailsTest, UnknownFuturesInstrumentTriesOnlyTheMarket)
{
    m_store->setData(statusOf("SF", "cu", ""));
    // The status for cu is there, but no instrument ties cu2405 to that product, so the lookup
    // tries only the market, which has none yet.
    EXPECT_FALSE(m_store->getExchangeStatus("SF", "cu2405"));
    const boost::shared_ptr<CExchangeStatus> byMarket = statusOf("SF", "", "");
    m_store->setData(byMarket);
    EXPECT_EQ(byMarket, m_store->getExchangeStatus("SF", "cu2405"));
}

// A product status is found only if SHFE is treated as a futures market, because other markets do
// not look up the product of a registered instrument.
TEST_F(AccountDetailsTest, ExchangeNamesOfFuturesMarketsCountAsFutures)
{
    addFuturesInstrument("SHFE", "cu2405", "cu");
    const boost::shared_ptr<CExchangeStatus> byProduct = statusOf("SHFE", "cu", "");
    m_store->setData(byProduct);
    EXPECT_EQ(byProduct, m_store->getExchangeStatus("SHFE", "cu2405"));
}

TEST_F(AccountDetailsTest, AStatusAskedUnderTheOtherSpellingIsNoneAndSaidOncePerMarket)
{
    test::CLogCapture capture(g_QNStdLogger, log4cxx::Level::getDebug());
    const std::string prefix = "CAccountData::getExchangeStatus :";
    const boost::shared_ptr<CAccountInfo> account = testAccount(1, "spelling-8001");
    const boost::shared_ptr<CAccountData> store = newStore();
    store->setAccountInfo(account);
    // This status is '6' and the other has the default '2', so the messages below show that the
    // value quoted comes from the record really found.
    store->setData(statusOf("SF", "", "", '6'));
    store->setData(statusOf("CFFEX", "", ""));

    // Found only under the spelling it was filed with, both ways round.
    EXPECT_FALSE(store->getExchangeStatus("SHFE", "cu2608"));
    EXPECT_FALSE(store->getExchangeStatus("SHFE", "cu2609"));
    EXPECT_FALSE(store->getExchangeStatus("IF", "IF2609"));
    EXPECT_TRUE(store->getExchangeStatus("SF", "cu2608"));
    EXPECT_TRUE(store->getExchangeStatus("CFFEX", "IF2609"));
    // Nothing filed under either spelling of DCE: no line.
    EXPECT_FALSE(store->getExchangeStatus("DCE", "m2609"));

    // One line per market, naming the code that was asked first: cu2608 and not cu2609.
    EXPECT_EQ((std::vector<std::string>{
                  "CAccountData::getExchangeStatus : account " + account->getKey() +
                      " has no status of [SHFE.cu2608] filed under \"SHFE\", one is filed under \"SF\" (status '6'): "
                      "none answered, a status is found under the spelling it was filed with; ask with \"SF\" or "
                      "file the status under both",
                  "CAccountData::getExchangeStatus : account " + account->getKey() +
                      " has no status of [IF.IF2609] filed under \"IF\", one is filed under \"CFFEX\" (status '2'): "
                      "none answered, a status is found under the spelling it was filed with; ask with \"CFFEX\" or "
                      "file the status under both"}),
              capture.messagesAt(log4cxx::Level::INFO_INT, prefix));
    // The second SHFE question is the same account and market: DEBUG.
    EXPECT_EQ(1u, capture.messagesAt(log4cxx::Level::DEBUG_INT, prefix).size());
}

TEST_F(AccountDetailsTest, StockStatusesOfRepurchasesAndNewRulesBonds)
{
    const boost::shared_ptr<CExchangeStatus> shMarket = statusOf("SH", "", "");
    // Repurchases and bonds are filed under product numbers: 1171 for the repurchase, 1226 for
    // bonds in SH and 1227 for bonds in SZ. The lookup has to derive that number from the code it
    // is given.
    const boost::shared_ptr<CExchangeStatus> repurchase = statusOf("SH", "1171", "");
    const boost::shared_ptr<CExchangeStatus> shBond = statusOf("SH", "1226", "");
    const boost::shared_ptr<CExchangeStatus> szBond = statusOf("SZ", "1227", "");
    const boost::shared_ptr<CExchangeStatus> szMarket = statusOf("SZ", "", "");
    for (const auto& status : {shMarket, repurchase, shBond, szBond, szMarket}) {
        m_store->setData(status);
    }
    // The bond products are used only for markets listed in this group; the repurchase product
    // does not depend on it.
    ConfigCollector::instance()->setGroup("useNewBondRules", {"SH", "SZ"});

    struct Case {
        const char* market;
        const char* code;
        boost::shared_ptr<CExchangeStatus> expected;
    } cases[] = {
        {"SH", "204001", repurchase},  // a government-bond repurchase
        {"SH", "113001", shBond},      // a convertible bond under the new rules
        {"SZ", "123001", szBond},
        {"SH", "600000", shMarket},    // neither: only the market
        {"SZ", "000001", szMarket},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, m_store->getExchangeStatus(c.market, c.code)) << c.market << c.code;
    }

    ConfigCollector::instance()->clear();
    // The status under 1226 is still in the store, but without the group a bond code goes straight
    // to the market's status.
    EXPECT_EQ(shMarket, m_store->getExchangeStatus("SH", "113001"));
}

TEST_F(AccountDetailsTest, ProductLevelStatusFallsBackToTheMarketAndMarketMayBeMissing)
{
    ConfigCollector::instance()->setGroup("useNewBondRules", {"SH"});
    // With neither a bond status nor a market status filed, the lookup ends with null.
    EXPECT_FALSE(m_store->getExchangeStatus("SH", "113001"));
    const boost::shared_ptr<CExchangeStatus> shMarket = statusOf("SH", "", "");
    m_store->setData(shMarket);
    // The new rules send this code to 1226 first; nothing is filed there, so the market's status
    // answers.
    EXPECT_EQ(shMarket, m_store->getExchangeStatus("SH", "113001"));
    EXPECT_EQ(shMarket, m_store->getExchangeStatus("SH", "204001"));

    // Markets that are neither futures nor stock markets: the market's own status.
    const boost::shared_ptr<CExchangeStatus> hgt = statusOf("HGT", "", "");
    m_store->setData(hgt);
    // A status for exactly this code exists and must be passed over, as such a market is looked up
    // by its market key alone.
    m_store->setData(statusOf("HGT", "", "00700"));
    EXPECT_EQ(hgt, m_store->getExchangeStatus("HGT", "00700"));
}

TEST_F(AccountDetailsTest, ARecordOfAnotherClassUnderAStatusKeyIsNoHit)
{
    // Puts a record of another class under the very key that the market lookup uses. The getter
    // has to check the class and return null instead of treating the record as a status.
    m_store->updateCompacts(RECORD_EXCHANGE_STATUS, {plainRecord(CExchangeStatus::genKey("SZ", "", ""))});
    EXPECT_FALSE(m_store->getExchangeStatus("SZ", "000001"));
}

TEST_F(AccountDetailsTest, ExchangeRateTablesAreReplacedWhole)
{
    EXPECT_FALSE(m_store->getExchangeRateInfo("HKD"));
    const boost::shared_ptr<CExchangeRateInfo> hkd = rateOf("HKD");
    const boost::shared_ptr<CExchangeRateInfo> usd = rateOf("USD");
    m_store->setExchangeRateInfos({{"HKD", hkd}, {"USD", usd}});
    EXPECT_EQ(hkd, m_store->getExchangeRateInfo("HKD"));
    EXPECT_EQ(usd, m_store->getExchangeRateInfo("USD"));

    // The new table is not merged into the old one: HKD is missing from it, so HKD is gone.
    m_store->setExchangeRateInfos({{"USD", usd}});
    EXPECT_FALSE(m_store->getExchangeRateInfo("HKD"));
    m_store->setExchangeRateInfos({});
    EXPECT_FALSE(m_store->getExchangeRateInfo("USD"));
}

TEST_F(AccountDetailsTest, OuterRatesAreLookedUpInnerKeyFirst)
{
    const boost::shared_ptr<CExchangeRateInfo> rate = rateOf("USD");
    // The table is nested outer key first, while the getter takes the inner key first. Swapping
    // the two arguments finds nothing and raises no error.
    m_store->setOutterExchangeRateInfos({{"outer", {{"inner", rate}}}});
    EXPECT_EQ(rate, m_store->getOutterExchangeRateInfos("inner", "outer"));
    EXPECT_FALSE(m_store->getOutterExchangeRateInfos("outer", "inner"));
    EXPECT_FALSE(m_store->getOutterExchangeRateInfos("inner", "absent"));
    EXPECT_FALSE(m_store->getOutterExchangeRateInfos("other", "outer"));

    CAccountData::OutterExchangeRateMap copy = m_store->getOutterExchangeRateInfos();
    ASSERT_EQ(1u, copy.size());
    copy.clear();
    EXPECT_EQ(1u, m_store->getOutterExchangeRateInfos().size());

    // Handing the store its own table back keeps it.
    m_store->setOutterExchangeRateInfos(m_store->getOutterExchangeRateInfos());
    EXPECT_EQ(rate, m_store->getOutterExchangeRateInfos("inner", "outer"));
    m_store->setOutterExchangeRateInfos({});
    EXPECT_TRUE(m_store->getOutterExchangeRateInfos().empty());
}

TEST_F(AccountDetailsTest, RateTablesServeReadersWhileTheHostReplacesThem)
{
    const boost::shared_ptr<CExchangeRateInfo> first = rateOf("HKD");
    // A second object for the same currency, so the stored pointer really changes with each
    // replacement.
    const boost::shared_ptr<CExchangeRateInfo> second = rateOf("HKD");
    std::atomic<bool> stop(false);
    std::atomic<int> wrong(0);
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&]() {
            while (!stop) {
                const boost::shared_ptr<CExchangeRateInfo> rate = m_store->getExchangeRateInfo("HKD");
                const boost::shared_ptr<CExchangeRateInfo> outer = m_store->getOutterExchangeRateInfos("HKD", "o");
                // Null is accepted because a reader may look before the first table is set. Any
                // other pointer than these two would mean it saw a table that was half replaced.
                if ((rate && rate != first && rate != second) || (outer && outer != first && outer != second)) {
                    ++wrong;
                }
                // Takes the whole nested table rather than one entry, so a full read also overlaps
                // with the replacements.
                m_store->getOutterExchangeRateInfos();
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds store the first rate and even rounds the second, so neighbouring rounds never
        // set the same pointer.
        const boost::shared_ptr<CExchangeRateInfo> rate = i % 2 ? first : second;
        m_store->setExchangeRateInfos({{"HKD", rate}});
        m_store->setOutterExchangeRateInfos({{"o", {{"HKD", rate}}}});
    }
    // The readers loop until they see this flag, and they use locals of this test by reference, so
    // they must be joined before the count is read and the locals go away.
    stop = true;
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(0, wrong.load());
}

}  // namespace
}  // namespace test
}  // namespace qnservice
