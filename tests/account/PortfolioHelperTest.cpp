// Account tests of the portfolio helpers: main-account key and sub-account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/PortfolioHelper.h"
#include "tessor/KeySplitter.h"

namespace qnservice {
namespace {

const std::string& S = KEY_SPLITTER;

boost::shared_ptr<CAccountInfo> account(int brokerType, int platformId, const std::string& brokerID, int kind,
                                        const std::string& accountID, const std::string& subAccount)
{
    boost::shared_ptr<CAccountInfo> a(new CAccountInfo());
    a->m_nBrokerType = brokerType;
    a->m_nPlatformId = platformId;
    a->m_strBrokerID = brokerID;
    a->m_nAccountKind = kind;
    a->m_strAccountID = accountID;
    a->m_strSubAccount = subAccount;
    return a;
}

boost::shared_ptr<CAccountInfo> linked(boost::shared_ptr<CAccountInfo> a, const std::string& hgt,
                                       const std::string& sgt)
{
    a->m_strHgtLinkedKey = hgt;
    a->m_strSgtLinkedKey = sgt;
    return a;
}

TEST(PortfolioHelper, AccountMainKey)
{
    // Key of the linked main account, with a sub-account part the main key must drop.
    const std::string hgtMain = "7" + S + "50001" + S + "HB" + S + "1" + S + "9001" + S + "ignored";
    const std::string sgtMain = "11" + S + "110001" + S + "SB" + S + "2" + S + "9002" + S;

    struct Case {
        const char* name;
        boost::shared_ptr<CAccountInfo> account;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty pointer", boost::shared_ptr<CAccountInfo>(), ""},
        {"main stock account", account(2, 10, "B", 0, "8001", ""), "2" + S + "10" + S + "B" + S + "0" + S + "8001" + S},
        {"stock sub-account drops its sub-account id", account(2, 10, "B", 0, "8001", "sub1"),
         "2" + S + "10" + S + "B" + S + "0" + S + "8001" + S},
        {"negative numbers and empty texts", account(-3, -1, "", -7, "", "s"),
         "-3" + S + "-1" + S + S + "-7" + S + S},
        {"stock sub-account ignores linked keys", linked(account(2, 10, "B", 0, "8001", "sub1"), hgtMain, sgtMain),
         "2" + S + "10" + S + "B" + S + "0" + S + "8001" + S},
        {"Shanghai connect sub-account with a linked key", linked(account(7, 50002, "X", 0, "7001", "sub7"), hgtMain, ""),
         "7" + S + "50001" + S + "HB" + S + "1" + S + "9001" + S},
        {"Shanghai connect sub-account with only the Shenzhen key",
         linked(account(7, 50002, "X", 0, "7001", "sub7"), "", sgtMain),
         "7" + S + "50002" + S + "X" + S + "0" + S + "7001" + S},
        {"Shanghai connect main account keeps its own fields", linked(account(7, 50002, "X", 0, "7001", ""), hgtMain, ""),
         "7" + S + "50002" + S + "X" + S + "0" + S + "7001" + S},
        {"Shenzhen connect sub-account with a linked key",
         linked(account(11, 110002, "Y", 0, "1101", "sub11"), hgtMain, sgtMain),
         "11" + S + "110001" + S + "SB" + S + "2" + S + "9002" + S},
        {"Shenzhen connect sub-account with only the Shanghai key",
         linked(account(11, 110002, "Y", 0, "1101", "sub11"), hgtMain, ""),
         "11" + S + "110002" + S + "Y" + S + "0" + S + "1101" + S},
        // A linked key of fewer than five parts names a default account.
        {"unreadable linked key", linked(account(7, 50002, "X", 0, "7001", "sub7"), "7" + S + "50001", ""),
         "0" + S + "0" + S + S + "0" + S + S},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CPortfolioHelper::getAccountMainKey(c.account)) << c.name;
    }
}

TEST(PortfolioHelper, MainKeyOfAMainAccountIsItsKeyWithoutTheSubAccountPart)
{
    const boost::shared_ptr<CAccountInfo> main = account(1, 3, "F", 0, "6001", "");
    EXPECT_EQ(main->getKey(), CPortfolioHelper::getAccountMainKey(main));
}

TEST(PortfolioHelper, IsSubAccount)
{
    const boost::shared_ptr<CAccountInfo> sub = account(2, 10, "B", 0, "8001", "sub1");
    const boost::shared_ptr<CAccountInfo> main = account(2, 10, "B", 0, "8001", "");

    EXPECT_TRUE(CPortfolioHelper::isSubAccount(sub));
    EXPECT_TRUE(CPortfolioHelper::isSubAccount(*sub));
    EXPECT_FALSE(CPortfolioHelper::isSubAccount(main));
    EXPECT_FALSE(CPortfolioHelper::isSubAccount(*main));
    EXPECT_FALSE(CPortfolioHelper::isSubAccount(boost::shared_ptr<CAccountInfo>()));
}

}  // namespace
}  // namespace qnservice
