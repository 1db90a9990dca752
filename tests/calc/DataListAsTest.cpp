// Every record of one type of an account store as the caller's class.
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

}  // namespace
