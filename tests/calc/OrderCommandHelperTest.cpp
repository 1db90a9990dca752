// Questions about one order command: account, kind, flow, user parameters, general parameters, stop reason,
// texts and copies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "../support/AccountStoreTestRecords.h"
#include "../support/TraderCenterScope.h"
#include "calc/COrderCommandHelper.h"
#include "calc/COrderParamHelper.h"
#include "record/AccountKeys.h"
#include "record/BsonGlue.h"
#include "records/Records.h"
#include "utils/Encoding.h"

namespace {

using namespace qnservice;

// newCommand reads the pointee back through element_type, so this alias alone decides which record
// type the tests build and hand to the helper.
typedef boost::shared_ptr<COrderCommand> CommandPtr;

// Every account gets broker type 2 and differs from the others by id alone. The id is therefore
// the marker by which a test tells which source the helper took an account from.
boost::shared_ptr<CAccountInfo> account(const std::string& id)
{
    const auto created = boost::make_shared<CAccountInfo>();
    created->m_nBrokerType = 2;
    created->m_strAccountID = id;
    return created;
}

// Sets the kind and nothing else; the remaining fields stay as the record's constructor leaves
// them. Each call gives a fresh record, so one table row can change its command without affecting
// the next.
CommandPtr newCommand(int traderType = 0)
{
    const auto created = boost::make_shared<CommandPtr::element_type>();
    created->m_nTraderType = traderType;
    return created;
}

// The command's parameter document holding the record under the name (its other fields kept).
void putRecord(const CommandPtr& command, const char* name, const boost::shared_ptr<IData>& record)
{
    // A BSON object can't be changed in place, so the document is rebuilt: old fields first, then
    // the record. The old fields are copied without looking for the name, so put each name only
    // once per command; a second put would leave two fields of that name.
    bson::BSONObjBuilder builder;
    builder.appendElements(command->m_params);
    appendDataObject(builder, name, record);
    command->m_params = builder.obj();
}

// R needs a default constructor and an m_accountInfo member. The transfer-of-custody record is
// filled by hand in the tests because it carries two accounts, one out and one in.
template <class R>
boost::shared_ptr<R> withAccount(const std::string& id)
{
    const auto record = boost::make_shared<R>();
    record->m_accountInfo = account(id);
    return record;
}

// A null account is allowed and gives a leg without one. The leg holds the same account record as
// the caller, not a copy, so a later change through either pointer shows in both.
CCodeOrderParam leg(const boost::shared_ptr<CAccountInfo>& legAccount)
{
    CCodeOrderParam param;
    param.m_accountInfo = legAccount;
    return param;
}

std::string idOf(const boost::shared_ptr<CAccountInfo>& found)
{
    return found ? found->m_strAccountID : "<none>";
}

// ---- Default account -----------------------------------------------------------------------------------------

TEST(OrderCommandHelperTest, DefaultAccountRules)
{
    // The command is given as a function rather than a value, so it's built only when the loop
    // reaches its row.
    struct Case {
        const char* name;
        std::function<CommandPtr()> make;
        const char* expected;
    };
    // Together the rows fix an order of precedence. A first leg decides alone; without legs, a
    // hedge command looks at its two hedge keys, and the other kinds look at the one record that
    // belongs to them. Where a row fills several sources, each has its own id, so the expected
    // text shows which one won.
    const Case cases[] = {
        {"null", [] { return CommandPtr(); }, "<none>"},
        {"first leg wins over everything",
         [] {
             // The kind and the bank record would both lead to "bank", so "leg1" proves that legs
             // are looked at before the kind. The second leg shows that the position counts.
             auto c = newCommand(TRADER_TYPE_INTER_BANK);
             c->m_vecOrderParams.push_back(leg(account("leg1")));
             c->m_vecOrderParams.push_back(leg(account("leg2")));
             c->m_ibankParam = withAccount<CIBankCodeOrderParam>("bank");
             return c;
         },
         "leg1"},
        {"first leg without account stays empty",
         [] {
             auto c = newCommand(TRADER_TYPE_INTER_BANK);
             // The mere presence of a leg settles the answer. The bank record has an account, yet
             // there is no fallback to it when the first leg's account is null.
             c->m_vecOrderParams.push_back(leg(boost::shared_ptr<CAccountInfo>()));
             c->m_ibankParam = withAccount<CIBankCodeOrderParam>("bank");
             return c;
         },
         "<none>"},
        {"hedge pair: second-leg key of the first hedge",
         [] {
             auto c = newCommand(TRADER_TYPE_FUTURE_HEDGE);
             CFutureHedgeParamPair pair;
             // Hedge parameters hold account keys as text, not account records. Getting "hedge2"
             // back means the helper must rebuild an account from the key, so genAccountKey and
             // its reverse have to agree on the format.
             pair.m_firstParam.m_strAccountKey2 = genAccountKey(account("hedge2"));
             pair.m_secondParam.m_strAccountKey1 = genAccountKey(account("hedge3"));
             c->m_hedgeParams = pair.toBson();
             // Filled although the kind is a hedge, to show that the hedge key is what answers
             // here.
             c->m_ibankParam = withAccount<CIBankCodeOrderParam>("bank");
             return c;
         },
         "hedge2"},
        {"hedge pair: first key of the second hedge",
         [] {
             auto c = newCommand(TRADER_TYPE_FUTURE_HEDGE);
             CFutureHedgeParamPair pair;
             // The first hedge's key stays unset here, which makes the second hedge's first key
             // the answer. In the row above both were set and the first hedge won.
             pair.m_secondParam.m_strAccountKey1 = genAccountKey(account("hedge3"));
             c->m_hedgeParams = pair.toBson();
             return c;
         },
         "hedge3"},
        {"inter-bank parameter",
         [] {
             auto c = newCommand(TRADER_TYPE_INTER_BANK);
             c->m_ibankParam = withAccount<CIBankCodeOrderParam>("bank");
             return c;
         },
         "bank"},
        {"inter-bank without parameter", [] { return newCommand(TRADER_TYPE_INTER_BANK); }, "<none>"},
        {"rate transfer",
         [] {
             auto c = newCommand(TRADER_TYPE_RATE_TRANSFER);
             putRecord(c, "rtfparam", withAccount<CRateTransferParam>("rtf"));
             return c;
         },
         "rtf"},
        {"bond tender",
         [] {
             auto c = newCommand(TRADER_TYPE_BOND_TENDER);
             putRecord(c, "btdparam", withAccount<CBondTendersParam>("btd"));
             return c;
         },
         "btd"},
        {"bond tender record under another kind",
         [] {
             // The kind selects the name of the sub-document. An offline IPO doesn't take its
             // account from "btdparam", so a record stored under the wrong name gives no account
             // even though it's complete.
             auto c = newCommand(TRADER_TYPE_OFFLINE_IPO);
             putRecord(c, "btdparam", withAccount<CBondTendersParam>("btd"));
             return c;
         },
         "<none>"},
        {"offline IPO",
         [] {
             auto c = newCommand(TRADER_TYPE_OFFLINE_IPO);
             putRecord(c, "offIpoParam", withAccount<COfflineIPOParam>("ipo"));
             return c;
         },
         "ipo"},
        {"OTC",
         [] {
             auto c = newCommand(TRADER_TYPE_OTC);
             putRecord(c, "otcParam", withAccount<COTCOrderParam>("otc"));
             return c;
         },
         "otc"},
        {"transfer of custody: the out account",
         [] {
             auto c = newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY);
             const auto toc = boost::make_shared<CTransferOfCustodyParam>();
             // Both sides are filled with different ids; with only one set, a mix-up of the two
             // would look like an empty result instead of a wrong account.
             toc->m_outAccountInfo = account("out");
             toc->m_inAccountInfo = account("in");
             putRecord(c, "tocparam", toc);
             return c;
         },
         "out"},
        {"sub-document that is no document",
         [] {
             auto c = newCommand(TRADER_TYPE_RATE_TRANSFER);
             // The field exists but holds text, so reading it as a document has to be guarded by a
             // type check. The expected result is no account, not an exception.
             c->m_params = BSON("rtfparam" << "text");
             return c;
         },
         "<none>"},
        {"other kind", [] { return newCommand(TRADER_TYPE_ALGO); }, "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, idOf(COrderCommandHelper::getDefaultAccount(c.make()))) << c.name;
    }
}

// ---- Kinds ---------------------------------------------------------------------------------------------------

TEST(OrderCommandHelperTest, StatusAndIdTables)
{
    // Every value from -1 to 210 is tried, not just the listed ones, so a status added to either
    // group by accident fails here. For example 202 ends a command while 201 and 203 don't, and 14
    // is paused but not ended.
    for (int status = -1; status <= 210; ++status) {
        const bool end = status == 1 || status == 4 || status == 5 || status == 6 || status == 7 || status == 202;
        EXPECT_EQ(end, COrderCommandHelper::isEnd(static_cast<EOrderCommandStatus>(status))) << status;
        EXPECT_EQ(status == 14 || status == 15, COrderCommandHelper::isPaused(static_cast<EOrderCommandStatus>(status)))
            << status;
    }
    // Both bounds are exclusive: 100000000 is out and 100000001 is in, 2147483646 is in and
    // 2147483647, the largest int, is out.
    const std::pair<int, bool> ids[] = {{100000000, false}, {100000001, true}, {2147483647, false},
                                        {2147483646, true}, {0, false},        {-5, false}};
    for (const auto& id : ids) {
        EXPECT_EQ(id.second, COrderCommandHelper::isSmokeTestId(id.first)) << id.first;
    }
}

TEST(OrderCommandHelperTest, CommandKinds)
{
    // The parameters go into the first leg's m_extraParams, not into the command's own m_params.
    // The flags tested below are read from the leg, so a flag put on the command would not
    // exercise these checks.
    auto withLeg = [](int traderType, int orderType, const bson::BSONObj& params) {
        auto c = newCommand(traderType);
        CCodeOrderParam param;
        param.m_nOrderType = orderType;
        param.m_extraParams = params;
        c->m_vecOrderParams.push_back(param);
        return c;
    };
    // Money commands: "trade_target" as the text "4" only.
    EXPECT_TRUE(COrderCommandHelper::isMoneyOrderCommand(withLeg(0, 0, BSON("trade_target" << "4"))));
    // The type matters as well as the value: the number 4 isn't accepted in place of the text "4".
    // This is the reverse of the flags further down, where numbers count and text doesn't.
    EXPECT_FALSE(COrderCommandHelper::isMoneyOrderCommand(withLeg(0, 0, BSON("trade_target" << 4))));
    EXPECT_FALSE(COrderCommandHelper::isMoneyOrderCommand(withLeg(0, 0, BSON("trade_target" << "3"))));
    EXPECT_FALSE(COrderCommandHelper::isMoneyOrderCommand(withLeg(0, 0, bson::BSONObj())));
    EXPECT_FALSE(COrderCommandHelper::isMoneyOrderCommand(newCommand()));
    EXPECT_FALSE(COrderCommandHelper::isMoneyOrderCommand(CommandPtr()));

    // Algorithmic stop-loss hedge and T0: flags of the first leg read as ints (doubles truncated).
    EXPECT_TRUE(COrderCommandHelper::isKpAlgoSloHedgeCmd(withLeg(TRADER_TYPE_ALGO, 13, BSON("slohedge" << 1))));
    // 1.7 is cut to 1 and so equals the flag value; rounding would give 2.
    EXPECT_TRUE(COrderCommandHelper::isKpAlgoSloHedgeCmd(withLeg(TRADER_TYPE_ALGO, 13, BSON("slohedge" << 1.7))));
    // This row and the next two each break one condition of the accepted call: order type 12
    // instead of 13, the basket kind instead of the algorithmic one, and the flag as text instead
    // of a number.
    EXPECT_FALSE(COrderCommandHelper::isKpAlgoSloHedgeCmd(withLeg(TRADER_TYPE_ALGO, 12, BSON("slohedge" << 1))));
    EXPECT_FALSE(COrderCommandHelper::isKpAlgoSloHedgeCmd(withLeg(TRADER_TYPE_BASKET, 13, BSON("slohedge" << 1))));
    EXPECT_FALSE(COrderCommandHelper::isKpAlgoSloHedgeCmd(withLeg(TRADER_TYPE_ALGO, 13, BSON("slohedge" << "1"))));
    EXPECT_FALSE(COrderCommandHelper::isKpAlgoSloHedgeCmd(newCommand(TRADER_TYPE_ALGO)));
    // Stored as a 64-bit integer, which must be read like a 32-bit one.
    EXPECT_TRUE(COrderCommandHelper::isT0Cmd(withLeg(TRADER_TYPE_BASKET, 0, BSON("t0" << 1LL))));
    // The flag has to equal 1; being non-zero isn't enough.
    EXPECT_FALSE(COrderCommandHelper::isT0Cmd(withLeg(TRADER_TYPE_BASKET, 0, BSON("t0" << 2))));
    EXPECT_FALSE(COrderCommandHelper::isT0Cmd(withLeg(TRADER_TYPE_ALGO, 0, BSON("t0" << 1))));
    EXPECT_FALSE(COrderCommandHelper::isT0Cmd(CommandPtr()));

    // Strategy: basket kind, hedge type 2, and an enabled basket parameter with a hedge type.
    auto strategy = [](int hedgeType, bool enabled, int basketType) {
        auto c = newCommand(TRADER_TYPE_BASKET);
        // The hedge type appears twice: on the command, where it must be 2, and inside the basket
        // parameter, where 0 already counts as set and -1 doesn't. The calls below start from (2,
        // true, 0) and change one value at a time.
        c->m_nHedgeType = hedgeType;
        CBasketHedgeParam basket;
        basket.m_bEnabled = enabled;
        basket.m_nHedgeType = basketType;
        c->m_hedgeParams = basket.toBson();
        return c;
    };
    EXPECT_TRUE(COrderCommandHelper::isStrategyCommand(strategy(2, true, 0)));
    EXPECT_FALSE(COrderCommandHelper::isStrategyCommand(strategy(1, true, 0)));
    EXPECT_FALSE(COrderCommandHelper::isStrategyCommand(strategy(2, false, 0)));
    EXPECT_FALSE(COrderCommandHelper::isStrategyCommand(strategy(2, true, -1)));
    EXPECT_FALSE(COrderCommandHelper::isStrategyCommand(CommandPtr()));

    // Transfers of custody: the bond transfer is inter-bank, every one is OTC.
    auto toc = [](int business) {
        // Without a record the business type can't be read, which is why a bare command of this
        // kind is tested separately below and expected not to be a bond transfer.
        auto c = newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY);
        const auto param = boost::make_shared<CTransferOfCustodyParam>();
        param->m_nBusinessType = business;
        putRecord(c, "tocparam", param);
        return c;
    };
    EXPECT_TRUE(COrderCommandHelper::isBondTocCommand(toc(1081)));
    EXPECT_FALSE(COrderCommandHelper::isBondTocCommand(toc(1082)));
    EXPECT_FALSE(COrderCommandHelper::isBondTocCommand(newCommand(TRADER_TYPE_TRANSFER_OF_CUSTODY)));
    EXPECT_TRUE(COrderCommandHelper::isInterbankProcess(toc(1081)));
    // A transfer of custody counts as inter-bank by its business type: 1081 does and 1082 doesn't.
    // The inter-bank and rate-transfer kinds below need no parameter record to qualify.
    EXPECT_FALSE(COrderCommandHelper::isInterbankProcess(toc(1082)));
    EXPECT_TRUE(COrderCommandHelper::isInterbankProcess(newCommand(TRADER_TYPE_INTER_BANK)));
    EXPECT_TRUE(COrderCommandHelper::isInterbankProcess(newCommand(TRADER_TYPE_RATE_TRANSFER)));
    EXPECT_FALSE(COrderCommandHelper::isInterbankProcess(CommandPtr()));
    // These commands carry no records at all, so the answer has to come from the kind alone.
    const int otcKinds[] = {TRADER_TYPE_OTC, TRADER_TYPE_TRANSFER_OF_CUSTODY, TRADER_TYPE_BOND_TENDER,
                            TRADER_TYPE_OFFLINE_IPO};
    for (int kind : otcKinds) {
        EXPECT_TRUE(COrderCommandHelper::isOtcCmd(newCommand(kind))) << kind;
    }
    EXPECT_FALSE(COrderCommandHelper::isOtcCmd(newCommand(TRADER_TYPE_INTER_BANK)));
    EXPECT_FALSE(COrderCommandHelper::isOtcCmd(CommandPtr()));

    // Local runs.
    auto remote = newCommand();
    // Any remote id other than 0 would do. The pair of checks shows that a command with remote id
    // 9 isn't a local run.
    remote->m_nRemoteId = 9;
    EXPECT_EQ(9, COrderCommandHelper::getLocalCommandRemoteId(remote));
    EXPECT_FALSE(COrderCommandHelper::isLocalRunCommand(remote));
    EXPECT_EQ(0, COrderCommandHelper::getLocalCommandRemoteId(CommandPtr()));
    // A null command reads as remote id 0 and therefore counts as a local run. Callers can't take
    // true as a sign that there is a command.
    EXPECT_TRUE(COrderCommandHelper::isLocalRunCommand(CommandPtr()));
}

TEST(OrderCommandHelperTest, RunningCommandsOfAStore)
{
    // Declared first so that it's destroyed last, after the store pointer below has been released.
    test::CTraderCenterScope scope;
    EXPECT_FALSE(COrderCommandHelper::hasCmdRunning(boost::shared_ptr<CAccountData>()));
    const auto store = test::newStore();
    EXPECT_FALSE(COrderCommandHelper::hasCmdRunning(store));
    // Each call uses its own command id, so the store gathers separate commands and a later one
    // doesn't replace an earlier one. The group is the same for all.
    auto stored = [&](int id, int status) {
        auto c = newCommand();
        c->m_nCommandId = id;
        c->m_nGroupId = 1;
        c->m_nStatus = status;
        store->setData(c);
    };
    stored(1, 5);
    stored(2, 202);
    // Status 6 ends a command but does not complete it.
    EXPECT_FALSE(COrderCommandHelper::hasCmdRunning(store));
    // Adding this one command turns the answer from false to true, although isEnd says true for
    // status 6. Don't replace the check inside hasCmdRunning by isEnd: a store whose remaining
    // commands are all in status 6 would then look idle.
    stored(3, 6);
    EXPECT_TRUE(COrderCommandHelper::hasCmdRunning(store));
}

// ---- User parameters and flow --------------------------------------------------------------------------------

TEST(OrderCommandHelperTest, UserParameterSearches)
{
    // All four searches share this signature, which lets a single table and loop drive them.
    typedef COrderUserParam (*Search)(const CommandPtr&);
    const Search rollBack = &COrderCommandHelper::getCommandRollBackUserParam;
    const Search unlock = &COrderCommandHelper::getOtcCommandUnlockRollBackParam;
    const Search lastUnlock = &COrderCommandHelper::getOtcCommandLastUnlockParam;
    const Search run = &COrderCommandHelper::getOtcCommandRunParam;
    // The expected result has two parts because an operation number can occur twice in a list; the
    // index says which of the entries was returned.
    struct Case {
        const char* name;
        Search search;
        std::vector<int> operations;  // oldest first
        int users;
        int expectedOperation;
        int expectedIndex;  // -1: a default parameter
    };
    // The searches look at the newest entry first. In {0, 2, 3} the 3 is passed over and the 2 at
    // index 1 is returned, not the older 0. In {106, 204, 2, 204, 105} the newest 204 is at index
    // 3, and the entry returned is the 2 behind it at index 2; the 105 is newer than that 204 and
    // doesn't count. Finding nothing gives operation 5, except in the run search, which gives 0.
    const Case cases[] = {
        {"roll back: newest of 0 and 2", rollBack, {0, 2, 3}, 1, 2, 1},
        {"roll back: 0 counts", rollBack, {2, 0}, 1, 0, 1},
        {"roll back: none", rollBack, {3, 104}, 1, 5, -1},
        {"roll back: empty", rollBack, {}, 1, 5, -1},
        {"roll back: -1 ends it for several users", rollBack, {2, -1, 3}, 2, 0, -1},
        {"roll back: -1 passed for one user", rollBack, {2, -1, 3}, 1, 2, 0},
        {"unlock: 104 to 110", unlock, {2, 110, 111}, 1, 110, 1},
        {"unlock: 103 no", unlock, {103}, 1, 5, -1},
        {"last unlock: behind the newest 204", lastUnlock, {2, 204, 105}, 1, 2, 0},
        {"last unlock: no 204", lastUnlock, {105, 2}, 1, 5, -1},
        {"last unlock: newest 204 counts", lastUnlock, {106, 204, 2, 204, 105}, 1, 2, 2},
        {"last unlock: -1 behind the 204", lastUnlock, {2, -1, 204}, 3, 0, -1},
        {"run: only 2", run, {2, 0, 104}, 1, 2, 0},
        {"run: none gives 0", run, {0, 104}, 1, 0, -1},
    };
    // With several users an entry of -1 closes the search: for {2, -1, 3} and two users the result
    // is a parameter with operation 0, not the usual 5. With one user the -1 is skipped and the 2
    // at index 0 is found. Code that tests for "nothing found" has to expect both numbers.
    for (const Case& c : cases) {
        auto command = newCommand();
        for (std::size_t i = 0; i < c.operations.size(); ++i) {
            COrderUserParam param;
            param.userOperation = c.operations[i];
            // The text records the position, "p0" for the oldest entry. It's what ties a returned
            // copy to its place in the list.
            param.infoText1 = "p" + std::to_string(i);
            command->m_vecUserParams.push_back(param);
        }
        // Only the number of users matters to the searches, so every name is the same.
        command->m_vecUsers.assign(c.users, "u");
        const COrderUserParam found = c.search(command);
        EXPECT_EQ(c.expectedOperation, found.userOperation) << c.name;
        // A default parameter has an empty text, so an expected index of -1 is checked as the
        // empty string.
        EXPECT_EQ(c.expectedIndex < 0 ? std::string() : "p" + std::to_string(c.expectedIndex), found.infoText1)
            << c.name;
    }
    // A null command gives the same answer as a list without a match: 5 for the roll-back and
    // unlock searches, 0 for the run search.
    EXPECT_EQ(5, rollBack(CommandPtr()).userOperation);
    EXPECT_EQ(5, lastUnlock(CommandPtr()).userOperation);
    EXPECT_EQ(0, run(CommandPtr()).userOperation);
}

TEST(OrderCommandHelperTest, CancelInFlow)
{
    // The user type, the current status and the requested status decide together. Two conditions
    // come first in effect: the command must not be final, and its users and the flow's steps must
    // both number two.
    struct Case {
        const char* name;
        int status;
        int users;
        int steps;
        int userType;
        int newStatus;
        int block;
        bool expected;
    };
    // User types 100 and 101 cancel by asking for status 5, other users by asking for 8 or 9;
    // neither group may use the other's status. A command already in 9 is cancelled even when
    // status 3 is asked for, which alone would do nothing. The block flag overrides both routes:
    // "approver stops" turns false once it is 1, and so does a command in 8.
    const Case cases[] = {
        {"approver stops", 0, 2, 2, 100, 5, 0, true},
        {"approver 101 stops", 0, 2, 2, 101, 5, 0, true},
        {"blocked", 0, 2, 2, 100, 5, 1, false},
        {"other user stops", 0, 2, 2, 1, 5, 0, false},
        {"other user to 8", 0, 2, 2, 1, 8, 0, true},
        {"other user to 9", 0, 2, 2, 1, 9, 0, true},
        {"approver to 8", 0, 2, 2, 100, 8, 0, false},
        {"command already in 9", 9, 2, 2, 100, 3, 0, true},
        {"command in 8, blocked", 8, 2, 2, 1, 3, 1, false},
        {"nothing applies", 3, 2, 2, 1, 3, 0, false},
        {"final command", 5, 2, 2, 100, 5, 0, false},
        {"final 202", 202, 2, 2, 1, 8, 0, false},
        {"three steps", 0, 3, 3, 100, 5, 0, false},
        {"users differ from steps", 0, 1, 2, 100, 5, 0, false},
    };
    for (const Case& c : cases) {
        auto command = newCommand();
        command->m_nStatus = c.status;
        // The number of users is set apart from the number of steps, so that the last rows can
        // make the two differ: one user against two steps must give false.
        command->m_vecUsers.assign(c.users, "u");
        command->m_nFlowCancelBlock = c.block;
        const auto flow = boost::make_shared<CProductWorkFlow>();
        CProductWorkFlowNode node;
        node.m_vecUsers = {"approver"};
        // Copies one node per step; the size of this list is the step count that is compared with
        // the number of users.
        flow->m_nodes.assign(c.steps, node);
        EXPECT_EQ(c.expected, COrderCommandHelper::shouldCancelCmdInFlow(
                                  command, static_cast<EKpUserType>(c.userType),
                                  static_cast<EOrderCommandStatus>(c.newStatus), flow))
            << c.name;
    }
    auto command = newCommand();
    // Two users, as in the rows that succeed, so the null flow isn't hidden behind a wrong user
    // count.
    command->m_vecUsers.assign(2, "u");
    EXPECT_FALSE(COrderCommandHelper::shouldCancelCmdInFlow(command, static_cast<EKpUserType>(100),
                                                            ORDER_COMMAND_STATUS_STOPPED,
                                                            boost::shared_ptr<CProductWorkFlow>()));
    EXPECT_FALSE(COrderCommandHelper::shouldCancelCmdInFlow(CommandPtr(), static_cast<EKpUserType>(100),
                                                            ORDER_COMMAND_STATUS_STOPPED,
                                                            boost::make_shared<CProductWorkFlow>()));
}

// ---- General parameters and stop reason ----------------------------------------------------------------------

TEST(OrderCommandHelperTest, GeneralParameters)
{
    // The field name is the row's label; name2 is the expected instrument name.
    struct Case {
        const char* name;
        std::function<CommandPtr()> make;
        const char* market;
        const char* code;
        const char* name2;
        int operation;
    };
    // Rows that expect "m", "c", "n" or 7 mean that the helper left that output alone, because the
    // loop fills the outputs with these values before each call. A caller therefore has to
    // initialise all four itself: without a record, without a leg or with a null command nothing
    // is written.
    const Case cases[] = {
        {"inter-bank",
         [] {
             auto c = newCommand(TRADER_TYPE_INTER_BANK);
             const auto p = boost::make_shared<CIBankCodeOrderParam>();
             p->m_strInstrumentID = "190001";
             p->m_strInstrumentName = "bond";
             p->m_nOperationType = 1015;
             c->m_ibankParam = p;
             return c;
         },
         "BANK", "190001", "bond", 1015},
        {"inter-bank without parameter", [] { return newCommand(TRADER_TYPE_INTER_BANK); }, "m", "c", "n", 7},
        {"rate transfer: operation only",
         [] {
             // A rate transfer supplies no instrument, so the three texts keep the caller's values
             // and only the operation changes.
             auto c = newCommand(TRADER_TYPE_RATE_TRANSFER);
             const auto p = boost::make_shared<CRateTransferParam>();
             p->m_nOperationType = 1100;
             putRecord(c, "rtfparam", p);
             return c;
         },
         "m", "c", "n", 1100},
        {"bond tender",
         [] {
             auto c = newCommand(TRADER_TYPE_BOND_TENDER);
             const auto p = boost::make_shared<CBondTendersParam>();
             // The market is given as the number 2 and comes out as the text "SZ". No operation is
             // set on the record here, yet 1097 is expected in the output.
             p->m_nTenderMarket = 2;
             p->m_strInstrumentID = "T1";
             p->m_strInstrumentName = "tender";
             putRecord(c, "btdparam", p);
             return c;
         },
         "SZ", "T1", "tender", 1097},
        {"OTC 209 keeps its market",
         [] {
             auto c = newCommand(TRADER_TYPE_OTC);
             const auto p = boost::make_shared<COTCOrderParam>();
             p->m_strExchangeID = "OF";
             p->m_strInstrumentID = "F1";
             p->m_strInstrumentName = "fund";
             // The business type becomes the operation, and it also decides about the market: with
             // 209 the record's "OF" is handed on.
             p->m_nBusinessType = 209;
             putRecord(c, "otcParam", p);
             return c;
         },
         "OF", "F1", "fund", 209},
        {"OTC 206 clears the market",
         [] {
             auto c = newCommand(TRADER_TYPE_OTC);
             const auto p = boost::make_shared<COTCOrderParam>();
             p->m_strExchangeID = "OF";
             p->m_strInstrumentID = "F1";
             // With 206 the market is emptied: the result is neither the record's "OF" nor the
             // caller's "m". The name is also "", since the record's unset name overwrites the
             // caller's "n".
             p->m_nBusinessType = 206;
             putRecord(c, "otcParam", p);
             return c;
         },
         "", "F1", "", 206},
        {"offline IPO keeps the market",
         [] {
             auto c = newCommand(TRADER_TYPE_OFFLINE_IPO);
             const auto p = boost::make_shared<COfflineIPOParam>();
             // The record's code and name are handed over but no market is, so the caller's "m"
             // stays. That differs from the OTC row above, where the market is actively cleared.
             p->m_strInstrumentID = "I1";
             p->m_strInstrumentName = "ipo";
             p->m_nOperationType = 1114;
             putRecord(c, "offIpoParam", p);
             return c;
         },
         "m", "I1", "ipo", 1114},
        {"first leg",
         [] {
             auto c = newCommand(TRADER_TYPE_ALGO);
             CCodeOrderParam p;
             p.m_instrument.m_strExchangeID = "SH";
             p.m_instrument.m_strInstrumentID = "600000";
             p.m_instrument.m_strInstrumentName = "bank";
             p.m_nOperationType = 23;
             c->m_vecOrderParams.push_back(p);
             // A second, blank leg makes sure the values come from the first; reading the last leg
             // would give empty texts.
             c->m_vecOrderParams.push_back(CCodeOrderParam());
             return c;
         },
         "SH", "600000", "bank", 23},
        {"no leg", [] { return newCommand(TRADER_TYPE_ALGO); }, "m", "c", "n", 7},
        {"null", [] { return CommandPtr(); }, "m", "c", "n", 7},
    };
    for (const Case& c : cases) {
        // Set anew for every row, because an output the helper doesn't touch would otherwise carry
        // over from the row before.
        std::string market = "m";
        std::string code = "c";
        std::string name = "n";
        EOperationType operation = static_cast<EOperationType>(7);
        COrderCommandHelper::getGeneralParam(c.make(), market, code, name, operation);
        EXPECT_EQ(c.market, market) << c.name;
        EXPECT_EQ(c.code, code) << c.name;
        EXPECT_EQ(c.name2, name) << c.name;
        EXPECT_EQ(c.operation, static_cast<int>(operation)) << c.name;
    }
}

TEST(OrderCommandHelperTest, StopReason)
{
    struct Case {
        const char* name;
        int status;
        bson::BSONObj params;
        int expected;
    };
    // Only a command in status 5 has a stop reason; with status 4 the stored 3 is ignored. Numbers
    // of any width are accepted and cut to an int, so 3.9 reads as 3. Text reads as 0, the same
    // answer as for an absent field, so 0 can't tell the two apart.
    const Case cases[] = {
        {"stopped", 5, BSON("fk_2003" << 3), 3},
        {"not stopped", 4, BSON("fk_2003" << 3), 0},
        {"double truncated", 5, BSON("fk_2003" << 3.9), 3},
        {"64-bit", 5, BSON("fk_2003" << 6LL), 6},
        {"text reads 0", 5, BSON("fk_2003" << "3"), 0},
        {"absent", 5, BSON("other" << 3), 0},
    };
    for (const Case& c : cases) {
        auto command = newCommand();
        command->m_nStatus = c.status;
        command->m_params = c.params;
        EXPECT_EQ(c.expected, static_cast<int>(COrderCommandHelper::getStopReason(command))) << c.name;
    }
    EXPECT_EQ(0, static_cast<int>(COrderCommandHelper::getStopReason(CommandPtr())));

    auto command = newCommand();
    command->m_nStatus = 5;
    // Starts with a reason already stored and a second field beside it, so that setting has
    // something to replace and something to preserve.
    command->m_params = BSON("fk_2003" << 1 << "keep" << "x");
    COrderCommandHelper::setStopReason(command, static_cast<ECmdStopReason>(4));
    // The second call runs on the document the first one wrote, which catches a setter that
    // replaces only the original field or appends another.
    COrderCommandHelper::setStopReason(command, static_cast<ECmdStopReason>(2));
    EXPECT_EQ(2, static_cast<int>(COrderCommandHelper::getStopReason(command)));
    // The reason is written as a 32-bit integer, whatever type the field had before.
    EXPECT_EQ(bson::kNumberInt, command->m_params["fk_2003"].type());
    EXPECT_EQ("x", command->m_params["keep"].String());
    int named = 0;
    // Looking a field up by name gives only one match, so a duplicate would go unnoticed. The
    // fields are counted one by one instead.
    bson::BSONObjIterator it(command->m_params);
    while (it.more()) {
        named += std::string("fk_2003") == it.next().fieldName() ? 1 : 0;
    }
    EXPECT_EQ(1, named);
    COrderCommandHelper::setStopReason(CommandPtr(), static_cast<ECmdStopReason>(2));  // nothing to do
}

// ---- Texts and copies ----------------------------------------------------------------------------------------

TEST(OrderCommandHelperTest, DeepCopySharesNoAccount)
{
    // The copy of a null command is null, so a caller has to test the result before using it.
    EXPECT_FALSE(COrderCommandHelper::deepCopy(CommandPtr()));
    auto command = newCommand(TRADER_TYPE_INTER_BANK);
    command->m_nCommandId = 12;
    command->m_vecOrderParams.push_back(leg(account("a1")));
    // The leg without an account sits between two that have one. The copy must keep it null and in
    // place, not skip it or give it an empty account.
    command->m_vecOrderParams.push_back(leg(boost::shared_ptr<CAccountInfo>()));
    command->m_vecOrderParams.push_back(leg(account("a3")));
    command->m_ibankParam = withAccount<CIBankCodeOrderParam>("bank");

    const CommandPtr copy = COrderCommandHelper::deepCopy(command);
    // Ends the test here on failure, since the lines below dereference the copy.
    ASSERT_TRUE(copy);
    EXPECT_NE(command.get(), copy.get());
    // Equal in content although the two commands share no account record: isEqual accepts distinct
    // account pointers with the same data behind them.
    EXPECT_TRUE(copy->isEqual(*command));
    ASSERT_EQ(3u, copy->m_vecOrderParams.size());
    EXPECT_NE(command->m_vecOrderParams[0].m_accountInfo.get(), copy->m_vecOrderParams[0].m_accountInfo.get());
    EXPECT_FALSE(copy->m_vecOrderParams[1].m_accountInfo);
    EXPECT_NE(command->m_vecOrderParams[2].m_accountInfo.get(), copy->m_vecOrderParams[2].m_accountInfo.get());
    // The command's inter-bank parameter has to be cast to its concrete type before its account
    // can be reached. If the copy lost that type, bankCopy would be null, which the assertion
    // below catches.
    const auto bank = boost::dynamic_pointer_cast<CIBankCodeOrderParam>(command->m_ibankParam);
    const auto bankCopy = boost::dynamic_pointer_cast<CIBankCodeOrderParam>(copy->m_ibankParam);
    ASSERT_TRUE(bankCopy);
    EXPECT_NE(bank->m_accountInfo.get(), bankCopy->m_accountInfo.get());

    // Changing the copy's accounts leaves the command's as they were.
    copy->m_vecOrderParams[0].m_accountInfo->m_strAccountID = "changed";
    // Comparing pointers shows that the records are distinct; writing through the copy also shows
    // that the change doesn't reach the command.
    bankCopy->m_accountInfo->m_strAccountID = "changed";
    EXPECT_EQ("a1", command->m_vecOrderParams[0].m_accountInfo->m_strAccountID);
    EXPECT_EQ("bank", bank->m_accountInfo->m_strAccountID);
}

TEST(OrderCommandHelperTest, GbkConversionRoundTrips)
{
    const std::string china = "\xE4\xB8\xAD\xE5\x9B\xBD";  // 中国 in UTF-8
    const std::string escaped = "\\u4e2d";                 // 中 as an escape
    auto command = newCommand();
    command->m_vecUsers = {china, "plain"};
    // The leg is copied into the command below, but both copies point to the same account record.
    // Later checks can therefore read the converted account through param.
    CCodeOrderParam param = leg(account("a"));
    param.m_accountInfo->m_strAccountName = china;
    // Mixes plain UTF-8 with a written-out escape, so conversion has to resolve the escape to its
    // character before encoding: the expected tail is the GBK form of that character, not the six
    // characters of the escape.
    param.m_accountInfo->m_strBrokerName = china + escaped;
    param.m_instrument.m_strInstrumentName = china;
    command->m_vecOrderParams.push_back(param);
    // A leg without an account must be passed over without being dereferenced.
    command->m_vecOrderParams.push_back(leg(boost::shared_ptr<CAccountInfo>()));
    COrderUserParam user;
    user.infoText1 = china;
    command->m_vecUserParams.push_back(user);
    // The pointer is kept so that the record can be inspected after the call; it's the very object
    // the command holds.
    const auto bank = boost::make_shared<CIBankCodeOrderParam>();
    bank->m_strTrader = china;
    bank->m_strInstrumentName = china;
    command->m_ibankParam = bank;
    command->m_strExec = china;

    COrderCommandHelper::convertCmdString2Gbk(command);
    const std::string gbk = utils::utf8ToGbk(china);
    // Guards the checks below: if utf8ToGbk returned its input unchanged, they would pass without
    // any conversion having taken place.
    ASSERT_NE(china, gbk);
    EXPECT_EQ(gbk, command->m_vecUsers[0]);
    // ASCII text has the same bytes in both encodings and must come through unaltered.
    EXPECT_EQ("plain", command->m_vecUsers[1]);
    EXPECT_EQ(gbk, param.m_accountInfo->m_strAccountName);  // the account record itself is converted
    EXPECT_EQ(gbk + utils::utf8ToGbk("\xE4\xB8\xAD"), param.m_accountInfo->m_strBrokerName);
    // Read from the command and not from param: the instrument is a value inside the leg, so param
    // still has its own unconverted copy, unlike the shared account.
    EXPECT_EQ(gbk, command->m_vecOrderParams[0].m_instrument.m_strInstrumentName);
    EXPECT_EQ(gbk, command->m_vecUserParams[0].infoText1);
    EXPECT_EQ(gbk, bank->m_strTrader);
    EXPECT_EQ(gbk, bank->m_strInstrumentName);
    EXPECT_EQ(gbk, command->m_strExec);
    EXPECT_EQ(china, utils::gbkToUtf8(command->m_vecUsers[0]));

    CommandPtr none;
    // A null command is accepted and stays null; no empty command is created in its place.
    COrderCommandHelper::convertCmdString2Gbk(none);
    EXPECT_FALSE(none);
}

TEST(OrderCommandHelperTest, LogLine)
{
    EXPECT_EQ("", COrderCommandHelper::getLogString(CommandPtr()));
    auto command = newCommand(8);
    command->m_nCommandId = 7;
    command->m_nGroupId = 3;
    command->m_nProductId = 11;
    command->m_nStartTime = 93000;
    command->m_nEndTime = 150000;
    command->m_nStatus = 2;
    // The two amounts show the number format: 1.5 keeps its fraction, while 200 is printed without
    // a decimal point.
    command->m_dBizVolume = 1.5;
    command->m_dAmount = 200;
    command->m_nHedgeType = 1;
    command->m_strTradeDate = "20261229";
    command->m_bServerRun = true;
    command->m_strExec = "ex";
    // Users are joined with "|" and nothing follows the last one.
    command->m_vecUsers = {"u1", "u2"};
    command->m_nWorkflowId = 4;
    command->m_nOperationSetting = 32;
    // The whole line is compared, so names, order and spacing are all fixed; anything that parses
    // these logs depends on them. Without legs the list is written as "[]".
    EXPECT_EQ("[cmd|7] [grp|3] [pid|11] ttype: 8 stime: 93000 etime: 150000 status: 2 biz: 1.5 amt: 200 hdg: 1 "
              "day: 20261229 srun: T exec: ex usrs: u1|u2 wkid: 4 lmtf: 32 stks: []",
              COrderCommandHelper::getLogString(command));
    command->m_bServerRun = false;
    // With no users the label stays and its value is empty, which leaves two spaces before "wkid".
    command->m_vecUsers.clear();
    CCodeOrderParam param;
    command->m_vecOrderParams.push_back(param);
    EXPECT_EQ("[cmd|7] [grp|3] [pid|11] ttype: 8 stime: 93000 etime: 150000 status: 2 biz: 1.5 amt: 200 hdg: 1 "
              "day: 20261229 srun: F exec: ex usrs:  wkid: 4 lmtf: 32 stks: " +
                  COrderParamHelper::getLogString(command->m_vecOrderParams),
              COrderCommandHelper::getLogString(command));
}

}  // namespace
