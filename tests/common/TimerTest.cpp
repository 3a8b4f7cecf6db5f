#include <gtest/gtest.h>

#include "common/Timer.h"
#include "platform/RecordingPlatform.h"

#include <chrono>

TEST(Timer, WaitsOnTheSteadyClockAndKeepsPumping) {
    platform::RecordingPlatform rec;
    CTimer timer;
    const auto t0 = std::chrono::steady_clock::now();
    timer.Start();
    EXPECT_TRUE(timer.WaitUntil(0.05f));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(waited, 0.05);
    EXPECT_GE(timer.m_nowClock - timer.m_startClock, 50.0);
    EXPECT_GE(rec.pumpCount, 2); // events handled while waiting, not a dead spin

    // A stop request ends the wait at once; a wait already over returns at once too.
    timer.Start();
    int asked = 0;
    EXPECT_FALSE(timer.WaitUntil(30.0f, [&] { return ++asked == 3; }));
    EXPECT_LT(timer.Elapsed(), 5.0);
    timer.Start();
    EXPECT_TRUE(timer.WaitUntil(0.0f));
}
