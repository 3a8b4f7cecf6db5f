/*
 * Measures time from Start in fractional milliseconds on a clock that changes to the system time
 * do not move.
 */
#include "common/Timer.h"

#include "platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void CTimer::Start() {
    m_startClock = NowMs();
    m_nowClock = m_startClock;
}

double CTimer::Elapsed() {
    m_nowClock = NowMs();
    return (m_nowClock - m_startClock) / 1000.0;
}

bool CTimer::WaitUntil(float seconds, const std::function<bool()>& stopRequested) {
    const double target = static_cast<double>(seconds) * 1000.0;
    for (;;) {
        // The user steers the animation while it waits (Stop), so input goes through; a
        // close request ends the wait.
        platform::PumpAllMessages();
        // Tested before the time, so even an overdue wait handles input once and can be stopped.
        if ((stopRequested && stopRequested()) || platform::QuitRequested())
            return false;
        m_nowClock = NowMs();
        // Counted from Start, so work done since then shortens the wait: 30 ms of drawing leaves
        // 10 of a 40 ms delay.
        const double left = target - (m_nowClock - m_startClock);
        if (left <= 0.0)
            return true;
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(std::min(left, 10.0)));
    }
}
