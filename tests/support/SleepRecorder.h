#pragma once
// Records the pauses of utils::sleep instead of waiting, for the lifetime of the object. An optional action
// runs on each pause (to change a setting, throw, or wake a stop test).

#include <functional>
#include <mutex>
#include <vector>

#include "utils/DateTime.h"

namespace qnservice {
namespace test {

class CSleepRecorder {
public:
    explicit CSleepRecorder(std::function<void(double)> onPause = {}) : m_onPause(std::move(onPause))
    {
        m_previous = utils::setSleepFunction([this](double seconds, const std::function<bool()>&) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_pauses.push_back(seconds);
            }
            if (m_onPause) {
                m_onPause(seconds);
            }
        });
    }
    ~CSleepRecorder() { utils::setSleepFunction(m_previous); }
    CSleepRecorder(const CSleepRecorder&) = delete;
    CSleepRecorder& operator=(const CSleepRecorder&) = delete;

    std::vector<double> pauses() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_pauses;
    }

private:
    std::function<void(double)> m_onPause;
    utils::SleepFunction m_previous;
    mutable std::mutex m_mutex;
    std::vector<double> m_pauses;
};

}  // namespace test
}  // namespace qnservice
