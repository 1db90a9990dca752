// A host's modules push, subscribe, log and look instruments up from the destructors of their thread-locals and of
// their statics, when the library's own per-thread objects of that thread may already be gone and, at process
// exit, after the main thread's ones are. Such calls must be served like any other.

#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "account/CAccountData.h"
#include "account/DataCenter.h"
#include "records/MarketRecords.h"
#include "records/OrderRecords.h"
#include "records/RecordIds.h"
#include "support/AccountStoreTestRecords.h"
#include "support/CapturingAppender.h"
#include "support/TraderCenterScope.h"
#include "support/Watchdog.h"
#include "utils/LogCenter.h"
#include "utils/QNLog.h"

namespace qnservice {
namespace test {
namespace {

constexpr int kOrdersAtEnd = 6;

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// What the threads of the test reach: the data center and store, and what their subscribers saw.
struct CScene {
    boost::shared_ptr<DataCenter> dataCenter;
    std::string key;
    boost::shared_ptr<CAccountInfo> account;
    // Another account's orders pushed into the store: their keys are built from the thread's own memo.
    boost::shared_ptr<CAccountInfo> otherAccount;
    boost::shared_ptr<CAccountData> store;
    std::atomic<int> subscribed{0};
    std::atomic<int> signalled{0};
    std::atomic<int> subscribedByKey{0};
    std::atomic<int> lookedUp{0};
};
CScene* g_scene = nullptr;

// Pushes, subscribes, logs and looks up when its thread ends, once armed.
class CPushAtThreadEnd {
public:
    void arm(int thread) { m_nThread = thread; }

    ~CPushAtThreadEnd()
    {
        if (m_nThread < 0) {
            return;
        }
        CScene& scene = *g_scene;
        const std::string prefix = "end-" + std::to_string(m_nThread) + "-";
        const boost::shared_ptr<IDataCenter> dataCenter = TraderCenter::instance()->getDataCenter();
        const boost::shared_ptr<COrderDetail> first = unnamedOrder(scene.account, prefix + "0");
        const boost::shared_ptr<IDataCenter::DataSubTable::SubRequest> handle = scene.dataCenter->subscribe(
            scene.key, RECORD_ORDER_DETAIL, first->getKey(),
            [&scene](const boost::shared_ptr<IData>&) { ++scene.subscribedByKey; });
        for (int i = 0; i < kOrdersAtEnd; ++i) {
            const boost::shared_ptr<CAccountInfo>& account = i % 2 == 0 ? scene.account : scene.otherAccount;
            scene.dataCenter->updateData(scene.key, i == 0 ? first : unnamedOrder(account, prefix + std::to_string(i)));
        }
        if (dataCenter && dataCenter->getInstrument("SH", "600000")) {
            ++scene.lookedUp;
        }
        QN_LOG_FMT(QN_LOG_INFO, "[exit-test] thread {} ended", m_nThread);
    }

private:
    int m_nThread = -1;
};
thread_local CPushAtThreadEnd t_pushAtEnd;

std::string threadName(int thread)
{
    return "pusher-with-a-name-longer-than-inline-" + std::to_string(thread);
}

// Where the test's thread-local is made among the library's own per-thread objects, and so where its destructor
// runs among theirs: last (after all of them), first, or between the thread name and the look-up caches.
void runShortThread(int thread)
{
    CScene& scene = *g_scene;
    const auto push = [&] {
        for (int i = 0; i < 4; ++i) {
            const boost::shared_ptr<CAccountInfo>& account = i % 2 == 0 ? scene.account : scene.otherAccount;
            scene.dataCenter->updateData(scene.key,
                                         unnamedOrder(account, "life-" + std::to_string(thread) + "-" +
                                                                   std::to_string(i)));
        }
    };
    const auto name = [&] {
        utils::setThreadName(threadName(thread));
        QN_LOG_FMT(QN_LOG_INFO, "[exit-test] thread {} started", thread);
    };
    switch (thread % 3) {
    case 0:
        t_pushAtEnd.arm(thread);
        name();
        push();
        break;
    case 1:
        name();
        push();
        t_pushAtEnd.arm(thread);
        break;
    default:
        push();
        t_pushAtEnd.arm(thread);
        name();
        break;
    }
}

// Lines logged on the caller's thread or handed to the logging centre's worker: the thread name goes into the
// text only in the second case.
void runThreadEnds(bool asyncLog)
{
    constexpr int kShortThreads = 96;
    constexpr int kAtOnce = 8;
    constexpr int kPushers = 3;
    CTraderCenterScope traderCenter;
    CLogCenterGuard logCenter;
    CLogCapture capture(::g_QNStdLogger, log4cxx::Level::getInfo());
    qnlog::center().setAsyncLog(asyncLog);

    const boost::shared_ptr<CInstrumentDetail> instrument = boost::make_shared<CInstrumentDetail>();
    instrument->ExchangeID = "SH";
    instrument->InstrumentID = "600000";
    instrument->InstrumentName = "PFYH";
    CTraderCenterScope::instCenter()->updateInstruments({instrument});

    CScene scene;
    g_scene = &scene;
    scene.dataCenter = boost::make_shared<DataCenter>();
    TraderCenter::instance()->setDataCenter(scene.dataCenter);
    scene.account = testAccount(2, "8800001");
    scene.otherAccount = testAccount(2, "8800001", "sub-account-of-the-test");
    scene.key = scene.account->getKey();
    scene.store = newStore();
    scene.store->setAccountInfo(scene.account);
    scene.dataCenter->addAccount(scene.key, scene.store);
    scene.store->setCloseInitiaized(true);
    const boost::shared_ptr<CAccountData::SubRequest> everyOrder = scene.store->subscribe(
        RECORD_ORDER_DETAIL, std::string(), [&scene](const boost::shared_ptr<IData>& record) {
            if (startsWith(boost::static_pointer_cast<COrderDetail>(record)->m_strOrderSysID, "end-")) {
                ++scene.subscribed;
            }
        });
    const boost::signals2::scoped_connection slot = scene.dataCenter->onDataUpdate.connect(
        [&scene](boost::shared_ptr<CAccountInfo>, boost::shared_ptr<IData> record, utils::QNError) {
            if (startsWith(boost::static_pointer_cast<COrderDetail>(record)->m_strOrderSysID, "end-")) {
                ++scene.signalled;
            }
        });

    // Pushers that keep using the registry copy the ending threads share with them, renewed now and then.
    const std::string passingKey = testAccount(2, "8800002")->getKey();
    const boost::shared_ptr<CAccountData> passing = newStore();
    std::atomic<bool> stop{false};
    std::vector<std::thread> pushers;
    for (int p = 0; p < kPushers; ++p) {
        pushers.emplace_back([&, p] {
            for (int i = 0; !stop.load(); ++i) {
                scene.dataCenter->updateData(scene.key, unnamedOrder(scene.account, "busy-" + std::to_string(p) +
                                                                                    "-" + std::to_string(i % 64)));
                if (p == 0 && i % 97 == 0) {
                    scene.dataCenter->addAccount(passingKey, passing);
                    scene.dataCenter->removeAccount(passingKey);
                }
            }
        });
    }
    for (int wave = 0; wave < kShortThreads / kAtOnce; ++wave) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kAtOnce; ++t) {
            threads.emplace_back(runShortThread, wave * kAtOnce + t);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    stop = true;
    for (std::thread& pusher : pushers) {
        pusher.join();
    }
    qnlog::center().flush();

    EXPECT_EQ(kShortThreads * kOrdersAtEnd, scene.subscribed.load());
    EXPECT_EQ(kShortThreads * kOrdersAtEnd, scene.signalled.load());
    EXPECT_EQ(kShortThreads, scene.subscribedByKey.load());
    EXPECT_EQ(kShortThreads, scene.lookedUp.load());
    std::vector<std::string> missing;
    for (int thread = 0; thread < kShortThreads; ++thread) {
        for (int i = 0; i < kOrdersAtEnd; ++i) {
            const boost::shared_ptr<CAccountInfo>& account = i % 2 == 0 ? scene.account : scene.otherAccount;
            const std::string id = "end-" + std::to_string(thread) + "-" + std::to_string(i);
            const boost::shared_ptr<COrderDetail> stored = boost::dynamic_pointer_cast<COrderDetail>(
                scene.store->getData(RECORD_ORDER_DETAIL, unnamedOrder(account, id)->getKey()));
            if (!stored || stored->m_strInstrumentName != "PFYH") {
                missing.push_back(id);
            }
        }
        // The line of its ending, with the name the thread was given when the worker writes it.
        const std::string ended = "[exit-test] thread " + std::to_string(thread) + " ended";
        const std::string name = asyncLog ? "[" + threadName(thread) + "] " : std::string();
        bool logged = false;
        for (const std::string& message : capture.messages()) {
            logged = logged || (message.find(ended) != std::string::npos && startsWith(message, name));
        }
        EXPECT_TRUE(logged) << ended;
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " orders pushed at thread end not stored and named, e.g. "
                                 << missing.front();
    TraderCenter::instance()->setDataCenter(boost::shared_ptr<IDataCenter>());
    g_scene = nullptr;
}

TEST(ExitHookTest, ThreadLocalDestructorsPushSubscribeLogAndLookUpWhileOtherThreadsPush)
{
    CWatchdog watchdog(std::chrono::seconds(240));
    for (const bool asyncLog : {true, false}) {
        SCOPED_TRACE(asyncLog ? "logged through the worker" : "logged on the caller's thread");
        runThreadEnds(asyncLog);
    }
}

// The program beside this one whose static object pushes, subscribes and logs from its destructor at exit.
std::string exitHostPath()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return std::string();
    }
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/') + 1) + "varnel_exit_host";
}

TEST(ExitHookTest, AStaticDestructorPushesSubscribesAndLogsAtProcessExit)
{
    const std::string host = exitHostPath();
    ASSERT_EQ(0, ::access(host.c_str(), X_OK)) << host;
    FILE* output = ::popen((host + " 2>&1").c_str(), "r");
    ASSERT_NE(nullptr, output);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), output)) > 0;) {
        text.append(buffer, n);
    }
    const int status = ::pclose(output);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(0, WEXITSTATUS(status)) << text;
    EXPECT_NE(std::string::npos,
              text.find("at exit: stored 6 of 6, named 6, subscribed 6, by key 1, signalled 7, looked up 1, "
                        "logged 1 with the thread's name\n"))
        << text;
}

}  // namespace
}  // namespace test
}  // namespace qnservice
