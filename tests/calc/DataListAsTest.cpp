// Records of an account store as the caller's class: one by key, or every record of a type.
#include <gtest/gtest.h>

#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/TraderCenterScope.h"
#include "calc/DataListAs.h"
#include "records/Records.h"

namespace {

using namespace qnservice;

boost::shared_ptr<COrderCommand> command(int id)
{
    const auto created = boost::make_shared<COrderCommand>();
    created->m_nCommandId = id;
    created->m_nGroupId = 1;
    return created;
}

TEST(DataListAsTest, RecordsOfAnotherClassGiveEmptyEntries)
{
    test::CTraderCenterScope scope;
    const auto store = test::newStore();
    store->setData(command(1));
    store->setData(command(2));
    store->setData(command(3));
    // A record of another class filed under the command type.
    store->updateCompacts(RECORD_ORDER_COMMAND, {test::plainRecord("stray")});

    std::vector<boost::shared_ptr<COrderCommand> > commands(9);
    getDataListAs(store, RECORD_ORDER_COMMAND, commands);
    ASSERT_EQ(4u, commands.size());
    std::size_t empty = 0;
    std::vector<boost::shared_ptr<IData> > plain;
    getDataListAs(store, RECORD_ORDER_COMMAND, plain);
    ASSERT_EQ(4u, plain.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i]) {
            ++empty;
            EXPECT_TRUE(boost::dynamic_pointer_cast<test::CPlainTestRecord>(plain[i]));
        } else {
            // In the store's order, and the stored objects themselves.
            EXPECT_EQ(plain[i], commands[i]);
        }
    }
    EXPECT_EQ(1u, empty);
    EXPECT_LT(plain[0]->getHashKey(0), plain[1]->getHashKey(0));
}

TEST(DataListAsTest, AbsentTypeAddsNothingToTheStore)
{
    test::CTraderCenterScope scope;
    const auto store = test::newStore();
    std::vector<boost::shared_ptr<CSecuAccount> > out(2);
    getDataListAs(store, RECORD_SECU_ACCOUNT, out);
    EXPECT_TRUE(out.empty());
    {
        CAccountData::Lock lock(store);
        EXPECT_EQ(0u, store->getDatas().count(RECORD_SECU_ACCOUNT));
    }
    out.resize(3);
    getDataListAs(boost::shared_ptr<CAccountData>(), RECORD_SECU_ACCOUNT, out);
    EXPECT_TRUE(out.empty());
}

// One record by its text key (combination legs, position details) or by its 64-bit hash key (shareholder
// accounts): absent keeps what the caller held, a record of another class under the type gives an empty one.
TEST(DataAsTest, BothKeyFormsOnARealStore)
{
    test::CTraderCenterScope scope;
    const auto store = test::newStore();
    const auto leg = boost::make_shared<CCombinePositionDetail>();
    leg->m_accountInfo = test::testAccount(1, "f1");
    leg->m_strExchangeID = "DF";
    leg->m_strComTradeID = "c1";
    leg->m_strInstrumentID = "m2409";
    const auto position = boost::make_shared<CPositionDetail>();
    position->m_accountInfo = test::testAccount(2, "s1");
    position->m_strExchangeID = "SH";
    position->m_strInstrumentID = "600000";
    const auto secu = boost::make_shared<CSecuAccount>();
    secu->m_strExchangeID = "SH";
    secu->m_strSecuAccount = "A123";
    store->updateCompacts(RECORD_COMBINE_POSITION_DETAIL, {leg, test::plainRecord("stray-leg")});
    store->updateCompacts(RECORD_POSITION_DETAIL, {position, test::plainRecord("stray-position")});
    store->updateCompacts(RECORD_SECU_ACCOUNT, {secu, test::plainRecord("stray-secu")});

    // Found: the stored object itself, through the shared pointer and through the store itself.
    boost::shared_ptr<CCombinePositionDetail> legOut;
    getDataAs(store, RECORD_COMBINE_POSITION_DETAIL, leg->getKey(), legOut);
    EXPECT_EQ(leg, legOut);
    boost::shared_ptr<CPositionDetail> positionOut;
    getDataAs(*store, RECORD_POSITION_DETAIL, position->getKey(), positionOut);
    EXPECT_EQ(position, positionOut);
    boost::shared_ptr<CSecuAccount> secuOut;
    getDataAs(store, RECORD_SECU_ACCOUNT, secu->getHashKey(0), secuOut);
    EXPECT_EQ(secu, secuOut);

    // Absent: a pointer set before the call stays, for either key form and for a store that is missing.
    const auto keptLeg = boost::make_shared<CCombinePositionDetail>();
    legOut = keptLeg;
    getDataAs(store, RECORD_COMBINE_POSITION_DETAIL, std::string("no such leg"), legOut);
    EXPECT_EQ(keptLeg, legOut);
    getDataAs(boost::shared_ptr<CAccountData>(), RECORD_COMBINE_POSITION_DETAIL, leg->getKey(), legOut);
    EXPECT_EQ(keptLeg, legOut);
    const auto keptSecu = boost::make_shared<CSecuAccount>();
    secuOut = keptSecu;
    getDataAs(store, RECORD_SECU_ACCOUNT, secu->getHashKey(0) + 1, secuOut);
    EXPECT_EQ(keptSecu, secuOut);
    getDataAs(store, RECORD_POSITION_DETAIL, leg->getKey(), positionOut);  // a key of another type
    EXPECT_EQ(position, positionOut);

    // Another class under the type: empty, whatever the caller held.
    getDataAs(store, RECORD_COMBINE_POSITION_DETAIL, "stray-leg", legOut);
    EXPECT_FALSE(legOut);
    getDataAs(store, RECORD_POSITION_DETAIL, std::string("stray-position"), positionOut);
    EXPECT_FALSE(positionOut);
    secuOut = keptSecu;
    getDataAs(store, RECORD_SECU_ACCOUNT, test::plainRecord("stray-secu")->getHashKey(0), secuOut);
    EXPECT_FALSE(secuOut);

    // Nothing was added to the store by the look-ups.
    CAccountData::Lock lock(store);
    EXPECT_EQ(2u, store->getDatas().at(RECORD_POSITION_DETAIL).size());
}

}  // namespace
