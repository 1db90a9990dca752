// The service locator: defaults without a host, services installed through the setters, reset, and use from
// several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include "records/Records.h"
#include "support/FakeExprEvalAdaptor.h"
#include "support/FakePrimitive.h"
#include "support/RecordingCalculator.h"
#include "support/TraderCenterScope.h"
#include "tradercenter/TraderCenter.h"

namespace qnservice {
namespace {

using test::CTraderCenterScope;

// Implements no more than getAccount, which finds nothing. The tests need it as a data center they
// can install, compare by pointer and connect slots to through the signals it inherits.
class CMinimalDataCenter : public IDataCenter {
public:
    boost::shared_ptr<CAccountData> getAccount(const std::string&) override { return {}; }
};

TEST(TraderCenterDefaults, InMemoryServicesWithoutAHostAndNoneOfTheOthers)
{
    CTraderCenterScope scope;
    // Holding the instance in a variable also lets the next check compare it with a second call,
    // which has to return the same object.
    const boost::shared_ptr<TraderCenter> center = TraderCenter::instance();
    ASSERT_TRUE(center);
    EXPECT_EQ(center, TraderCenter::instance());

    EXPECT_TRUE(CTraderCenterScope::primitive());
    EXPECT_TRUE(CTraderCenterScope::instCenter());
    EXPECT_TRUE(CTraderCenterScope::feeCenter());
    EXPECT_TRUE(CTraderCenterScope::exchangeRateCenter());

    // These four have no built-in default: until a host installs them the getters return an empty
    // pointer, which callers have to test before use.
    EXPECT_FALSE(center->getDataCenter());
    EXPECT_FALSE(center->getCalculator());
    EXPECT_FALSE(center->getCalculatorMgr());
    EXPECT_FALSE(center->getExprEvalAdaptor());
}

TEST(TraderCenterDefaults, DefaultsAnswerEmptyUntilFedAndThenWhatTheyWereGiven)
{
    CTraderCenterScope scope;
    // Left unfilled: the lookups only need some account to pass, and the rate added below is found
    // with it although it was stored without naming an account.
    const auto account = boost::make_shared<CAccountInfo>();
    EXPECT_FALSE(scope->getInstCenter()->getInstrument("SH", "600000"));
    EXPECT_FALSE(scope->getFeeCenter()->getInstrumentFee(account, "SH", "600000"));
    EXPECT_FALSE(scope->getExchangeRateCenter()->getExchangeRateInfo(account, "HKD", "CNY"));
    EXPECT_FALSE(scope->getPrimitive()->getPriceData(10000, "SH", "600000"));
    // The clock is the exception among the defaults: it answers without having been fed.
    EXPECT_GT(scope->getPrimitive()->getCurrentTime(), 0);

    auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "SH";
    instrument->InstrumentID = "600000";
    // The exchange and instrument ids set on the record serve as its key, so they must be filled
    // in before it is handed over.
    CTraderCenterScope::instCenter()->updateInstruments({instrument});
    auto rate = boost::make_shared<CExchangeRateInfo>();
    // The currency pair comes from the arguments; the record itself stays unfilled.
    scope->getExchangeRateCenter()->addExchangeRate(rate, "HKD", "CNY");
    auto price = boost::make_shared<CPriceData>();
    price->m_nPlatformId = 10000;
    price->m_strExchangeID = "SH";
    price->m_strInstrumentID = "600000";
    CTraderCenterScope::primitive()->pushPrice(price);

    // These compare pointers, so each default has to return the very object it was given.
    EXPECT_EQ(scope->getInstCenter()->getInstrument("SH", "600000"), instrument);
    EXPECT_EQ(scope->getExchangeRateCenter()->getExchangeRateInfo(account, "HKD", "CNY"), rate);
    EXPECT_EQ(scope->getPrimitive()->getPriceData(10000, "SH", "600000"), price);
}

TEST(TraderCenterSetters, InstalledServicesReachCallers)
{
    CTraderCenterScope scope;
    auto calculator = boost::make_shared<test::CRecordingCalculator>();
    auto calculatorMgr = boost::make_shared<test::CRecordingCalculatorMgr>();
    auto primitive = boost::make_shared<test::CFakePrimitive>();
    auto adaptor = boost::make_shared<test::CFakeExprEvalAdaptor>();
    auto dataCenter = boost::make_shared<CMinimalDataCenter>();
    // The answer depends on the operation type, 0 for type 2 and 300 otherwise, so the two calls
    // below show that the parameter really reaches the installed calculator.
    calculator->canOrderVolume = [](CalcParameter& param) { return param.m_nOperationType == 2 ? 0 : 300; };
    calculatorMgr->message = "limited by funds";
    calculatorMgr->canOrderVolume = [](CalcParameter&) { return 12; };
    adaptor->orderableVolume = 42.0;

    scope->setCalculator(calculator);
    scope->setCalculatorMgr(calculatorMgr);
    scope->setPrimitive(primitive);
    scope->setExprEvalAdaptor(adaptor);
    scope->setDataCenter(dataCenter);

    // What a caller elsewhere in the library does: ask the locator each time.
    CalcParameter param;
    param.m_strMarket = "IF";
    param.m_strCode = "IF2406";
    param.m_nOperationType = 2;
    // Goes through TraderCenter::instance() instead of scope, to show that what was set through
    // one is seen through the other.
    EXPECT_EQ(TraderCenter::instance()->getCalculator()->getCanOrderVolume(param), 0);
    param.m_nOperationType = 5;
    EXPECT_EQ(TraderCenter::instance()->getCalculator()->getCanOrderVolume(param), 300);
    // An ASSERT, because the two lines after it index the recorded calls and need both to exist.
    ASSERT_EQ(calculator->count("getCanOrderVolume"), 2u);
    // By now param holds type 5, so finding 2 in the first record shows that the calculator kept
    // the parameter as it was at the time of the call.
    EXPECT_EQ(calculator->calls("getCanOrderVolume")[0].param.m_nOperationType, 2);
    EXPECT_EQ(calculator->calls("getCanOrderVolume")[1].code, "IF2406");

    std::string message;
    // The text comes back through the second argument, next to the returned 12.
    EXPECT_EQ(TraderCenter::instance()->getCalculatorMgr()->getCanOrderVolume(param, message), 12);
    EXPECT_EQ(message, "limited by funds");
    EXPECT_EQ(calculatorMgr->params().size(), 1u);

    // The returned price is ignored; the call is made for the query it leaves in the fake.
    TraderCenter::instance()->getPrimitive()->getPriceData(20001, "SF", "cu2405");
    ASSERT_EQ(primitive->priceQueries().size(), 1u);
    EXPECT_EQ(primitive->priceQueries()[0], test::CFakePrimitive::QuoteKey(20001, "SF", "cu2405"));

    std::string note;
    EXPECT_DOUBLE_EQ(TraderCenter::instance()->getExprEvalAdaptor()->getOrderableVolume("SH", "600000", "p", 1, 2,
                                                                                       &note),
                     42.0);
    EXPECT_EQ(TraderCenter::instance()->getDataCenter(), dataCenter);
}

TEST(TraderCenterSetters, AnEmptyServiceRemovesEvenADefault)
{
    CTraderCenterScope scope;
    // An empty pointer is stored as it is: the getter does not fall back to the in-memory default,
    // and services that were not touched stay in place.
    scope->setPrimitive(boost::shared_ptr<IPrimitive>());
    scope->setExchangeRateCenter(boost::shared_ptr<IExchangeRateCenter>());
    EXPECT_FALSE(scope->getPrimitive());
    EXPECT_FALSE(scope->getExchangeRateCenter());
    EXPECT_TRUE(scope->getInstCenter());
}

TEST(TraderCenterSetters, ResetInstallsFreshEmptyDefaultsAndDropsHostServices)
{
    CTraderCenterScope scope;
    // Keeps the old centre alive across the reset. That also makes the pointer comparison below
    // reliable, since a new object cannot take the address of one that still exists.
    auto oldInstCenter = CTraderCenterScope::instCenter();
    auto instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "SZ";
    instrument->InstrumentID = "000001";
    oldInstCenter->updateInstruments({instrument});
    scope->setCalculator(boost::make_shared<test::CRecordingCalculator>());

    // Host services such as the calculator become empty again, while those with a default get a
    // new instance that holds none of the earlier data.
    TraderCenter::instance()->resetToDefaults();

    EXPECT_FALSE(scope->getCalculator());
    ASSERT_TRUE(CTraderCenterScope::instCenter());
    EXPECT_NE(CTraderCenterScope::instCenter(), oldInstCenter);
    EXPECT_FALSE(scope->getInstCenter()->getInstrument("SZ", "000001"));
    // A caller that still holds the replaced centre keeps using it.
    EXPECT_EQ(oldInstCenter->getInstrument("SZ", "000001"), instrument);
}

// A service whose destructor asks the locator again: replacing it must not hold the locator's lock.
class CReentrantPrimitive : public test::CFakePrimitive {
public:
    // Runs when the last reference goes away, in these tests inside setPrimitive or
    // resetToDefaults, and calls back into the locator from there. If the old service were
    // released under a non-recursive lock, this call would never return.
    ~CReentrantPrimitive() override { sawInstCenter = static_cast<bool>(TraderCenter::instance()->getInstCenter()); }
    // Static because it is read after the object that sets it has been destroyed.
    static bool sawInstCenter;
};
bool CReentrantPrimitive::sawInstCenter = false;

TEST(TraderCenterSetters, AReplacedServiceIsReleasedOutsideTheLock)
{
    CTraderCenterScope scope;
    CReentrantPrimitive::sawInstCenter = false;
    // The pointer is passed as a temporary, so the locator is the only owner left and replacing
    // the service on the next line destroys it at once.
    scope->setPrimitive(boost::make_shared<CReentrantPrimitive>());
    scope->setPrimitive(boost::make_shared<test::CFakePrimitive>());
    EXPECT_TRUE(CReentrantPrimitive::sawInstCenter);

    scope->setPrimitive(boost::make_shared<CReentrantPrimitive>());
    // Cleared again because the first half left it true; otherwise the last check would pass even
    // if the reset destroyed nothing.
    CReentrantPrimitive::sawInstCenter = false;
    TraderCenter::instance()->resetToDefaults();
    EXPECT_TRUE(CReentrantPrimitive::sawInstCenter);
}

TEST(TraderCenterConcurrency, GettersRaceSettersAndEveryHolderKeepsItsService)
{
    CTraderCenterScope scope;
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::atomic<int> missing{0};

    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                // The local pointer keeps the calculator alive for the whole call even if the
                // writer replaces it meanwhile. Finding none is normal here, since every other
                // round installs an empty one.
                if (boost::shared_ptr<ICalculator> calculator = TraderCenter::instance()->getCalculator()) {
                    calculator->recalcAccount(boost::shared_ptr<CAccountData>(), true);
                    ++calls;
                }
                // The fee center is only ever replaced by another non-empty one, so a reader that
                // gets nothing has seen a gap in the middle of a replacement.
                if (!TraderCenter::instance()->getFeeCenter()) ++missing;
            }
        });
    }
    std::thread writer([&] {
        for (int round = 0; round < 2000; ++round) {
            // Even rounds remove the calculator and odd rounds install a new one, so readers meet
            // both changes.
            scope->setCalculator(round % 2 ? boost::make_shared<test::CRecordingCalculator>()
                                           : boost::shared_ptr<test::CRecordingCalculator>());
            scope->setFeeCenter(boost::make_shared<CMemoryFeeCenter>());
        }
        // Leaves a calculator installed for certain. The wait after the join ends only when some
        // reader has made a call, which needs one to be there.
        scope->setCalculator(boost::make_shared<test::CRecordingCalculator>());
    });
    writer.join();
    while (calls.load() == 0) std::this_thread::yield();
    // Set only after a call was counted, so the final check on calls does not depend on how early
    // the readers were scheduled.
    stop = true;
    for (std::thread& r : readers) r.join();
    EXPECT_EQ(missing.load(), 0);
    EXPECT_GT(calls.load(), 0);
}

// Threads that keep asking whether the record signal has a slot, while nobody listens, learn of the first slot
// connected on another thread, of a data center installed that has one, and of a locator of their own: once the
// change has returned, every later answer on every thread is yes (and no again for a data center without one).
TEST(TraderCenterConcurrency, AskersLearnOfAConnectedSlotAndOfEveryDataCenterInstalled)
{
    CTraderCenterScope scope;
    const auto quiet = boost::make_shared<CMinimalDataCenter>();
    const auto listened = boost::make_shared<CMinimalDataCenter>();
    const auto later = boost::make_shared<CMinimalDataCenter>();
    std::atomic<int> raised{0};
    const auto slot = [&raised](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData>, utils::QNError) { ++raised; };
    // Used on the batch signal of quiet while that center is installed. The expected answer stays
    // no: a slot on onDatasUpdate does not count as one on onDataUpdate.
    const auto batchSlot = [&raised](boost::shared_ptr<CAccountInfo>, std::vector<boost::shared_ptr<IData>>) {
        ++raised;
    };
    // Connected before the center is installed, so the first change has to bring the yes through
    // setDataCenter alone.
    listened->onDataUpdate.connect(slot);
    scope->setDataCenter(quiet);

    // A change's number is published before it is made (started) and after (done): an asker that saw one done
    // and no later one started must answer as after it.
    struct CChange {
        std::function<void()> make;
        // The answer expected from the moment make has returned until the next change starts.
        bool connected;
    };
    // The expected answers run yes, no, no, no, yes, no. The fifth change connects a slot to a
    // center that is already installed, so the answer must turn to yes without another
    // setDataCenter, and the last one removes the center altogether.
    const std::vector<CChange> changes = {
        {[&] { scope->setDataCenter(listened); }, true},
        {[&] { scope->setDataCenter(quiet); }, false},
        {[&] { quiet->onDatasUpdate.connect(batchSlot); }, false},
        {[&] { scope->setDataCenter(later); }, false},
        {[&] { later->onDataUpdate.connect(slot); }, true},
        {[&] { scope->setDataCenter(boost::shared_ptr<IDataCenter>()); }, false},
    };
    // Starting both at -1 stands for the state before any change, with quiet installed and the
    // answer no.
    std::atomic<int> started{-1};
    std::atomic<int> done{-1};
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::atomic<long> asked{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 3; ++t) {
        askers.emplace_back([&] {
            while (!stop.load()) {
                // The order of the reads matters: done first, then the answers, then started. If
                // started still equals seen at the end, no change overlapped the answers. With
                // seen at 0 and change 1 starting in between, started reads 1 and the sample is
                // skipped.
                const int seen = done.load();
                boost::shared_ptr<IDataCenter> handedOut;
                const bool plain = TraderCenter::instance()->isRecordSignalConnected();
                const bool withCenter = TraderCenter::instance()->isRecordSignalConnected(handedOut);
                // The test for seen >= 0 also keeps -1 from being used as an index.
                const bool expected = seen >= 0 && changes[seen].connected;
                // Both forms of the question must agree, and the second may hand out a center only
                // along with a yes: an installed center without a slot leaves handedOut empty.
                if (started.load() == seen && (plain != expected || withCenter != expected ||
                                               static_cast<bool>(handedOut) != expected)) {
                    ++wrong;
                }
                ++asked;
            }
        });
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const long before = asked.load();
        // Waits for 1000 more answers, counted over the three askers together, so that each state
        // is questioned many times before the next change ends it.
        while (asked.load() < before + 1000) {
            std::this_thread::yield();
        }
        started = static_cast<int>(i);
        changes[i].make();
        done = static_cast<int>(i);
    }
    // The loop above waits before each change, so the last change needs a wait of its own before
    // the askers stop.
    const long before = asked.load();
    while (asked.load() < before + 1000) {
        std::this_thread::yield();
    }
    stop = true;
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(0, wrong.load());
    // Asking about a signal must not raise it, so neither slot has run.
    EXPECT_EQ(0, raised.load());

    // A locator of its own answers for itself, also on a thread that asked another one.
    TraderCenter own;
    // The same center can serve two locators. The shared one ended without a data center, so its
    // no next to the yes of own shows that an answer is not carried over between them on one
    // thread.
    own.setDataCenter(listened);
    EXPECT_TRUE(own.isRecordSignalConnected());
    EXPECT_FALSE(TraderCenter::instance()->isRecordSignalConnected());
}

}  // namespace
}  // namespace qnservice
