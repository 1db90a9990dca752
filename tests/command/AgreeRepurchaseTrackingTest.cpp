// Agreed-repurchase memory: commands, orders and deals fed in, contract statuses corrected from it, also
// with threads feeding and correcting at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AgreeRepurchaseTestSupport.h"
#include "support/Watchdog.h"
#include "command/CAgreeRepurchaseHelper.h"

namespace qnservice {
namespace {

// Feeds commands, orders and deals into the helper's static calls, then reads its memory back by
// correcting a newly built contract record. Two kinds of entry meet there: holds, which show as 64
// while a running command names the contract, and final marks, which show as 'A' to 'D' and
// override a hold. Entries are found by account, market and contract id, and since they outlast a
// test, contract ids may repeat only under different accounts. Feeding must come before
// correcting, because a record takes its status at the moment of the call.
typedef CAgreeRepurchaseHelper H;
using test::agreeAccount;
using test::agreeLeg;
using test::agreement;
using test::contract;
using test::contractCommand;
using test::fixedAccount;
using test::trade;

// Not the only statuses in play: 202 also ends a hold, and 7 starts none.
const int kRunning = 2;
const int kCompleted = 4;

// The status a fresh record of the contract gets corrected to.
int corrected(const boost::shared_ptr<CAccountInfo>& account, const std::string& market, const std::string& id,
              int status = '1')
{
    // A new record for each reading keeps one correction from leaking into the next. The default
    // '1' is the starting status that a hold turns into 64, so '1' coming back means neither a
    // hold nor a final mark applied.
    const auto info = contract(account, market, id, status);
    H::fixContractInfo(info);
    return info->m_nStatus;
}

TEST(AgreeRepurchaseTracking, RunningCommandsHoldTheContractUntilEachCompletes)
{
    const auto account = agreeAccount(10004, "b");
    const CCodeOrderParam leg = agreeLeg(account, "SZ", 1048, agreement("K1", ""));

    EXPECT_EQ('1', corrected(account, "SZ", "K1"));
    H::processCommand(contractCommand(11, kRunning, leg));
    EXPECT_EQ(64, corrected(account, "SZ", "K1"));
    // Other statuses are never marked as held.
    EXPECT_EQ('A', corrected(account, "SZ", "K1", 'A'));
    EXPECT_EQ('2', corrected(account, "SZ", "K1", '2'));

    // Two commands now hold K1. Completing 11 must leave the hold of 12 in place, so holders have
    // to be told apart by command id; a plain flag would already fall back to '1' here.
    H::processCommand(contractCommand(12, kRunning, leg));
    H::processCommand(contractCommand(11, kCompleted, leg));
    EXPECT_EQ(64, corrected(account, "SZ", "K1"));
    H::processCommand(contractCommand(12, 202, leg));
    EXPECT_EQ('1', corrected(account, "SZ", "K1"));

    // A completed command never seen running holds nothing; a command id seen again as running does.
    H::processCommand(contractCommand(13, 7, leg));
    EXPECT_EQ('1', corrected(account, "SZ", "K1"));
    // Id 11 has already completed, so a later running report for it does not hold the contract
    // again. The unused id 14 does, which shows that the contract itself is not blocked.
    H::processCommand(contractCommand(11, kRunning, leg));
    EXPECT_EQ('1', corrected(account, "SZ", "K1"));
    H::processCommand(contractCommand(14, kRunning, leg));
    EXPECT_EQ(64, corrected(account, "SZ", "K1"));
}

TEST(AgreeRepurchaseTracking, OnlyContractOperationsOfTheFirstLegAreTracked)
{
    const auto account = agreeAccount(10005, "b");
    struct Case {
        int operationType;
        bool tracked;
    };
    // Most rows sit in pairs on the two sides of an edge: 1051 is tracked and 1052 is not, and the
    // same change happens at 1064/1065, 1077/1078, 1091/1092 and 1096/1097.
    const std::vector<Case> cases = {
        {1045, false}, {1047, true},  {1051, true},  {1052, false}, {1064, false}, {1065, true},
        {1077, true},  {1078, false}, {1091, false}, {1092, true},  {1096, true},  {1097, false},
    };
    int commandId = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operationType);
        // These commands never complete, so their holds stay. With one shared contract id, an
        // untracked row after a tracked one would still read 64.
        const std::string id = "op" + std::to_string(c.operationType);
        H::processCommand(contractCommand(++commandId, kRunning, agreeLeg(account, "SZ", c.operationType,
                                                                           agreement(id, ""))));
        EXPECT_EQ(c.tracked ? 64 : '1', corrected(account, "SZ", id));
    }

    // The second leg is not looked at; a command without legs, and empty pointers, change nothing.
    auto command = contractCommand(200, kRunning, agreeLeg(account, "SZ", 1045, agreement("two", "")));
    // The first leg's 1045 is untracked while 1048 is tracked, so contract "two" would read 64 if
    // the second leg counted.
    command->m_vecOrderParams.push_back(agreeLeg(account, "SZ", 1048, agreement("two", "")));
    H::processCommand(command);
    // contractCommand puts in one leg by itself, so it has to be cleared to get a command without
    // legs.
    auto empty = contractCommand(201, kRunning, CCodeOrderParam());
    empty->m_vecOrderParams.clear();
    H::processCommand(empty);
    H::processCommand(boost::shared_ptr<COrderCommand>());
    H::processOrder(boost::shared_ptr<COrderDetail>());
    H::processDeal(boost::shared_ptr<CDealDetail>());
    H::fixContractInfo(boost::shared_ptr<CRepurchaseAgreementContractInfo>());
    EXPECT_EQ('1', corrected(account, "SZ", "two"));
}

TEST(AgreeRepurchaseTracking, OrdersAndDealsOfTheFixedPlatformSetTheFinalStatus)
{
    struct Case {
        int brokerPriceType;
        int status;  // '1': left alone
    };
    // Several price types share one final status, for example 147, 148 and 159 all give 'B'. The
    // last two rows, 150 and 50, leave no mark, so the record keeps its '1'.
    const std::vector<Case> cases = {
        {146, 'A'}, {147, 'B'}, {148, 'B'}, {159, 'B'}, {161, 'C'},
        {162, 'C'}, {149, 'D'}, {154, 'D'}, {150, '1'}, {50, '1'},
    };
    const auto account = fixedAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brokerPriceType);
        // Order and deal get separate contract ids; with a common id, a mark from one would hide
        // that the other was ignored.
        const std::string orderId = "o" + std::to_string(c.brokerPriceType);
        const std::string dealId = "d" + std::to_string(c.brokerPriceType);
        H::processOrder(trade<COrderDetail>(account, "SZ", orderId, c.brokerPriceType));
        H::processDeal(trade<CDealDetail>(account, "SZ", dealId, c.brokerPriceType));
        EXPECT_EQ(c.status, corrected(account, "SZ", orderId));
        EXPECT_EQ(c.status, corrected(account, "SZ", dealId));
    }
}

TEST(AgreeRepurchaseTracking, RenewedWinsThenEarlyThenReleasedThenFinished)
{
    const auto account = fixedAccount();
    const auto order = [&](const std::string& id, int brokerPriceType) {
        H::processOrder(trade<COrderDetail>(account, "SH", id, brokerPriceType));
    };
    // Each of the first four orders brings a stronger mark: 146 gives 'A', 161 gives 'C', 147
    // gives 'B' and 149 gives 'D'. The strength does not follow the letters, as 'B' beats 'C'.
    order("c1", 146);
    EXPECT_EQ('A', corrected(account, "SH", "c1"));
    order("c1", 161);
    EXPECT_EQ('C', corrected(account, "SH", "c1"));
    order("c1", 147);
    EXPECT_EQ('B', corrected(account, "SH", "c1"));
    order("c1", 149);
    EXPECT_EQ('D', corrected(account, "SH", "c1"));
    // Repeating the weakest type after the strongest shows that rank decides, not the latest
    // order.
    order("c1", 146);
    EXPECT_EQ('D', corrected(account, "SH", "c1", 'A'));

    // The final status overrides a running command, and applies whatever status the record had.
    const CCodeOrderParam leg = agreeLeg(account, "SH", 1048, agreement("c2", ""));
    H::processCommand(contractCommand(21, kRunning, leg));
    EXPECT_EQ(64, corrected(account, "SH", "c2"));
    H::processDeal(trade<CDealDetail>(account, "SH", "c2", 162));
    EXPECT_EQ('C', corrected(account, "SH", "c2"));
    // A hold leaves '2' alone, but a final mark replaces it.
    EXPECT_EQ('C', corrected(account, "SH", "c2", '2'));
}

TEST(AgreeRepurchaseTracking, OnlyThePlatformWithItsBrokerTextIsCorrectedFromTrades)
{
    EXPECT_TRUE(H::isNeedFixAccount(fixedAccount()));
    EXPECT_TRUE(H::isHentouAccount(fixedAccount()));
    // Platform number and broker id must both match; this line and the next break one of them at a
    // time.
    EXPECT_FALSE(H::isNeedFixAccount(agreeAccount(10212, "other")));
    EXPECT_FALSE(H::isNeedFixAccount(agreeAccount(10213, "10212")));
    EXPECT_FALSE(H::isHentouAccount(agreeAccount(11212, "10212")));
    EXPECT_FALSE(H::isNeedFixAccount(boost::shared_ptr<CAccountInfo>()));

    // Trades of other accounts are not tracked, and marks on their keys are not applied.
    const auto other = agreeAccount(10212, "other");
    H::processOrder(trade<COrderDetail>(other, "SZ", "n1", 146));
    EXPECT_EQ('1', corrected(other, "SZ", "n1"));
    // Marking the key directly bypasses the filter in processOrder, so the '1' that follows shows
    // that the correction checks the account as well.
    H::finishContract(H::genKey(other, "SZ", "n1", 0));
    EXPECT_EQ('1', corrected(other, "SZ", "n1"));
    // Running commands count on every account.
    H::frozenContract(H::genKey(other, "SZ", "n1", 0), 5);
    EXPECT_EQ(64, corrected(other, "SZ", "n1"));
}

TEST(AgreeRepurchaseTracking, PendingQuotesAreNeitherLookedUpNorChanged)
{
    auto pending = boost::make_shared<CRepurchasePendingOrder>();
    // With an account that does qualify for correction, an unchanged quote cannot be put down to
    // the account check.
    pending->m_accountInfo = fixedAccount();
    pending->m_strConfirmText = "a|b";
    const bson::BSONObj before = pending->toBson();
    EXPECT_FALSE(H::getContractInfoByConfirmInfo(pending));
    EXPECT_FALSE(H::getContractInfoByConfirmInfo(boost::shared_ptr<CRepurchasePendingOrder>()));
    H::fixConfirmInfo(pending);
    H::fixConfirmInfo(boost::shared_ptr<CRepurchasePendingOrder>());
    // Comparing the whole serialized documents catches a change in any serialized field, not just
    // in the confirm text.
    EXPECT_TRUE(before.binaryEqual(pending->toBson()));
}

// Feeding threads record commands and trades on their own contracts while correcting threads wait for the
// statuses those must produce; every correction must see a consistent memory.
TEST(AgreeRepurchaseTracking, ThreadsTrackAndCorrectAtOnce)
{
    // Set longer than the correcting threads' 60 seconds, so a status that never arrives is
    // reported through the failed flag first.
    test::CWatchdog watchdog(std::chrono::seconds(120));
    const int kFeeders = 4;
    const int kContracts = 50;
    std::vector<boost::shared_ptr<CAccountInfo>> accounts;
    for (int i = 0; i < kFeeders; ++i) {
        // Filled before the first thread starts and only read afterwards, so the threads can share
        // the vector without a lock.
        accounts.push_back(fixedAccount());
    }
    std::atomic<int> startedCommands{0};
    std::atomic<bool> failed{false};

    std::vector<std::thread> threads;
    for (int f = 0; f < kFeeders; ++f) {
        // The index is captured by value because the loop goes on changing it. The other captures
        // are references, valid because every thread is joined before the test returns.
        threads.emplace_back([&, f] {
            for (int c = 0; c < kContracts; ++c) {
                const std::string id = "t" + std::to_string(c);
                const CCodeOrderParam leg = agreeLeg(accounts[f], "SZ", 1050, agreement(id, ""));
                H::processCommand(contractCommand(c, kRunning, leg));
                ++startedCommands;
                H::processCommand(contractCommand(c, kCompleted, leg));
                // Type 149 gives 'D', the strongest mark. It stays once set, so a correcting
                // thread that arrives late still finds it.
                H::processDeal(trade<CDealDetail>(accounts[f], "SZ", id, 149));
            }
        });
    }
    for (int f = 0; f < kFeeders; ++f) {
        threads.emplace_back([&, f] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            for (int c = 0; c < kContracts && !failed; ++c) {
                const std::string id = "t" + std::to_string(c);
                int status = '1';
                // Successive polls may see '1', then 64, then '1' again between completion and
                // deal, and finally 'D'. A thread may also miss the hold altogether, so 64 is
                // allowed but not required.
                while ((status = corrected(accounts[f], "SZ", id)) != 'D') {
                    // On the way only the held status can show.
                    if ((status != '1' && status != 64) || std::chrono::steady_clock::now() > deadline) {
                        // The flag also ends the other correcting threads at their next contract,
                        // and the main thread checks it after the joins.
                        failed = true;
                        return;
                    }
                    std::this_thread::yield();
                }
            }
        });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_FALSE(failed);
    // 4 feeders times 50 contracts makes 200, which confirms that no feeder stopped early.
    EXPECT_EQ(kFeeders * kContracts, startedCommands.load());
    for (int f = 0; f < kFeeders; ++f) {
        for (int c = 0; c < kContracts; ++c) {
            EXPECT_EQ('D', corrected(accounts[f], "SZ", "t" + std::to_string(c)));
            // The same contract ids of an account nothing was fed for stay open.
            EXPECT_EQ('1', corrected(agreeAccount(10006, "b"), "SZ", "t" + std::to_string(c)));
        }
    }
}

}  // namespace
}  // namespace qnservice
