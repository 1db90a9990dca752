// The logging centre: switches and the asynchronous writer.

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/CapturingAppender.h"
#include "support/RoundsAcrossThreads.h"
#include "utils/LogCenter.h"

namespace qnservice {
namespace {

using test::CLogCapture;
using test::CLogEntry;

TEST(LogCenter, DefaultsAndAreaSwitches)
{
    utils::CLogCenter centre;
    EXPECT_TRUE(centre.logEnabled());
    EXPECT_FALSE(centre.isAsyncLog());
    for (int area : {0, 94, 103, 105, 107, -1}) {
        EXPECT_FALSE(centre.fileLogEnabled(area)) << area;
    }
    centre.setFileLogEnabled(94, true);
    centre.setFileLogEnabled(103, true);
    centre.setFileLogEnabled(103, false);
    EXPECT_TRUE(centre.fileLogEnabled(94));
    EXPECT_FALSE(centre.fileLogEnabled(103));
    EXPECT_FALSE(centre.fileLogEnabled(95));
}

// Areas of the quick bits (0 to 255) and beyond them, switched in any order: each answers its own switch.
TEST(LogCenter, AreaSwitchesAnswerEachArea)
{
    utils::CLogCenter centre;
    const int areas[] = {0, 1, 63, 64, 103, 127, 128, 255, 256, 1000, -1, -64, 2147483647, -2147483647 - 1};
    std::set<int> on;
    auto check = [&](const char* step) {
        for (int area : areas) {
            EXPECT_EQ(on.count(area) != 0, centre.fileLogEnabled(area)) << step << ", area " << area;
        }
    };
    for (int area : areas) {
        centre.setFileLogEnabled(area, true);
        on.insert(area);
        check("switched on");
    }
    centre.setFileLogEnabled(64, true);   // twice on, then off once: off
    for (int area : {63, 64, 256, -1}) {
        centre.setFileLogEnabled(area, false);
        on.erase(area);
        check("switched off");
    }
    centre.setFileLogEnabled(65, false);  // off when it was never on
    check("switched off twice");
}

// One thread switches areas; threads that learn of a switch afterwards see it at once, while all of them ask.
TEST(LogCenter, AreaSwitchesReachOtherThreads)
{
    utils::CLogCenter centre;
    // Odd rounds have areas 103 (quick bits) and 300 (beyond them) on; area 94 stays off.
    const test::CRoundsResult result = test::runRoundsAgainstReaders(
        300, 4,
        [&](int round) {
            centre.setFileLogEnabled(103, round % 2 == 1);
            centre.setFileLogEnabled(300, round % 2 == 1);
        },
        [&](int round) {
            const bool on = round % 2 == 1;
            return centre.fileLogEnabled(103) != on || centre.fileLogEnabled(300) != on || centre.fileLogEnabled(94);
        });
    EXPECT_TRUE(result.inTime) << "readers did not answer every round within 60 s";
    EXPECT_EQ(0, result.wrong);
}

// Texts from many threads all arrive, each thread's in its own order, at the level they were queued with.
TEST(LogCenter, AsyncLogWritesEveryTextInOrderPerThread)
{
    CLogCapture capture("qn.test.centre.async");
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("qn.test.centre.async");
    utils::CLogCenter centre;
    const int threads = 4;
    const int perThread = 500;
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                centre.asyncLog(logger, i % 2 == 0 ? 20000 : 40000, std::to_string(t) + ":" + std::to_string(i));
            }
        });
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    centre.flush();

    const std::vector<CLogEntry> entries = capture.entries();
    ASSERT_EQ(static_cast<std::size_t>(threads * perThread), entries.size());
    std::vector<int> next(threads, 0);
    for (const CLogEntry& entry : entries) {
        const std::size_t colon = entry.message.find(':');
        const int t = std::stoi(entry.message.substr(0, colon));
        const int i = std::stoi(entry.message.substr(colon + 1));
        EXPECT_EQ(next[t], i);
        next[t] = i + 1;
        EXPECT_EQ(i % 2 == 0 ? 20000 : 40000, entry.level);
    }
}

TEST(LogCenter, DestructorWritesWhatIsQueued)
{
    CLogCapture capture("qn.test.centre.shutdown");
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("qn.test.centre.shutdown");
    {
        utils::CLogCenter centre;
        for (int i = 0; i < 300; ++i) {
            centre.asyncLog(logger, 30000, "line " + std::to_string(i));
        }
    }
    const std::vector<std::string> messages = capture.messages();
    ASSERT_EQ(300u, messages.size());
    EXPECT_EQ("line 299", messages.back());
}

TEST(LogCenter, StopThenLogAgainStartsANewWorker)
{
    CLogCapture capture("qn.test.centre.restart");
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("qn.test.centre.restart");
    utils::CLogCenter centre;
    centre.flush();   // nothing queued yet: returns at once
    centre.stop();
    centre.asyncLog(logger, 20000, "first");
    centre.stop();
    EXPECT_EQ((std::vector<std::string>{"first"}), capture.messages());
    centre.asyncLog(logger, 20000, "second");
    centre.flush();
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), capture.messages());
}

// Producers keep logging while another thread stops the worker: no text is lost or written twice.
TEST(LogCenter, StopWhileLoggingLosesNothing)
{
    CLogCapture capture("qn.test.centre.race");
    const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("qn.test.centre.race");
    utils::CLogCenter centre;
    const int perThread = 400;
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t) {
        producers.emplace_back([&] {
            for (int i = 0; i < perThread; ++i) {
                centre.asyncLog(logger, 20000, "x");
            }
        });
    }
    std::thread stopper([&] {
        for (int i = 0; i < 20; ++i) {
            centre.stop();
            std::this_thread::yield();
        }
    });
    for (std::thread& producer : producers) {
        producer.join();
    }
    stopper.join();
    centre.stop();
    EXPECT_EQ(static_cast<std::size_t>(3 * perThread), capture.appender().size());
}

TEST(LogCenter, EmptyLoggerIsIgnored)
{
    utils::CLogCenter centre;
    EXPECT_NO_THROW(centre.asyncLog(log4cxx::LoggerPtr(), 20000, "nowhere"));
    centre.flush();
}

}  // namespace
}  // namespace qnservice
