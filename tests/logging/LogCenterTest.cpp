// The logging centre: switches and the asynchronous writer.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/CapturingAppender.h"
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
