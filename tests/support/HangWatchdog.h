#pragma once
// A bound on how long one step of a test may take: a step that hangs (a
// reader going round a loop in a damaged file, a picture decoding for
// minutes) ends the test program within seconds, with a message naming the
// step, instead of holding the whole run until CTest's own limit. A Qt
// timer cannot do this: the hang holds the thread the timer would fire in.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace qvtest {

class HangWatchdog {
public:
    HangWatchdog(std::string what, std::chrono::milliseconds limit)
        : m_what(std::move(what)), m_thread([this, limit] { watch(limit); })
    {
    }
    ~HangWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_woken.notify_all();
        m_thread.join();
    }
    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    void watch(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_woken.wait_for(lock, limit, [this] { return m_done; }))
            return;
        std::fprintf(stderr, "FAIL!  : %s did not finish within %lld ms: the test program ends here\n",
                     m_what.c_str(), static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(3);
    }

    std::string m_what;
    std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_done = false;
    std::thread m_thread;   // last: started once the rest stands
};

} // namespace qvtest
