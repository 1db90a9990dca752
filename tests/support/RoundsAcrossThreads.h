#pragma once
// A change made on one thread against questions asked on others: the test thread makes rounds of a change, reader
// threads ask all along. A reader that saw round r made, and no later round begun before it had its answers, must
// have round r's answers; every reader answers every round before the next one begins.
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace qnservice {
namespace test {

struct CRoundsResult {
    bool inTime = true;  // every reader answered every round within the deadline
    int wrong = 0;       // answers that were not those of the round made
};

// `makeRound(r)` makes round r (1 to rounds) on the calling thread; `wrongAnswers(r)`, asked on the readers, is true
// when the answers it gets are not those of round r (round 0: before the first change).
inline CRoundsResult runRoundsAgainstReaders(int rounds, int readers, const std::function<void(int)>& makeRound,
                                             const std::function<bool(int)>& wrongAnswers,
                                             std::chrono::seconds deadline = std::chrono::seconds(60))
{
    // 2r: round r is made; 2r - 1: round r is being made.
    std::atomic<int> version{0};
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::vector<std::atomic<int>> answered(static_cast<std::size_t>(readers));
    for (std::atomic<int>& round : answered) {
        round = 0;
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < readers; ++t) {
        threads.emplace_back([&, t] {
            while (!done.load()) {
                const int before = version.load();
                if (before % 2 != 0) {
                    continue;
                }
                const bool mismatch = wrongAnswers(before / 2);
                if (version.load() == before) {
                    if (mismatch) {
                        ++wrong;
                    }
                    answered[static_cast<std::size_t>(t)] = before / 2;
                }
            }
        });
    }
    CRoundsResult result;
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (int r = 1; r <= rounds && result.inTime; ++r) {
        version = 2 * r - 1;
        makeRound(r);
        version = 2 * r;
        for (std::atomic<int>& round : answered) {
            while (round.load() < r && result.inTime) {
                result.inTime = std::chrono::steady_clock::now() < until;
                std::this_thread::yield();
            }
        }
    }
    done = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    result.wrong = wrong.load();
    return result;
}

}  // namespace test
}  // namespace qnservice
