#pragma once
// A bound on one step of a test that could hang: a card text that freezes
// the layout, a picture decoding for minutes or a reader going round a loop
// in a damaged file keeps the test's own thread busy, where no QTest wait or
// Qt timer can end it. While a Watchdog lives, a thread of its own waits; if
// the step has not ended within its seconds, the test program reports which
// step it was and ends at once with a failure, rather than hanging until
// CTest gives up.
#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace qvtest {

class Watchdog {
public:
    Watchdog(int seconds, const QByteArray& what)
        : m_thread([this, seconds, what] {
              std::unique_lock lock(m_mutex);
              if (m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_done; }))
                  return;
              std::fprintf(stderr, "FAIL!  : %s did not end within %d s; the test is stopped\n", what.constData(),
                           seconds);
              std::fprintf(stdout, "FAIL!  : %s did not end within %d s; the test is stopped\n", what.constData(),
                           seconds);
              std::fflush(stderr);
              std::fflush(stdout);
              std::_Exit(1);
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;   // last: it starts once the rest is made
};

// The seconds a step that shows one text may take: at once in every real
// case, and far more than a loaded machine needs.
inline constexpr int kShowTextSeconds = 10;

} // namespace qvtest
