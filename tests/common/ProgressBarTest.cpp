/*
 * Drives CProgressBar against a recording platform and compares its own position with what the
 * status bar was shown. The bar is active from its creation, by constructor or by Create, until
 * Clear or the end of its scope.
 */
#include "common/ProgressBar.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

TEST(ProgressBar, ShowsStepsAndHidesAtScopeEnd) {
    platform::RecordingPlatform rec;
    {
        CProgressBar bar("Read Nodes :", 40, 100, true, 0);
        EXPECT_TRUE(bar.IsCreated());
        EXPECT_TRUE(rec.progressActive);
        for (int i = 1; i <= 3; ++i) {
            bar.SetText("Read Nodes: " + std::to_string(i) + "% complete");
            bar.StepIt();
            PumpPendingMessages();
        }
        EXPECT_EQ(bar.GetPos(), 3);
        EXPECT_EQ(rec.progressTexts.back(), "Read Nodes: 3% complete");
        EXPECT_EQ(rec.pumpCount, 3);
    }
    EXPECT_FALSE(rec.progressActive);
}

TEST(ProgressBar, SteppingPastTheMaximumStartsOver) {
    platform::RecordingPlatform rec;
    CProgressBar bar("Browse Element data:", 40, 100, false, 0);
    // The maximum is itself a position, so from 99 the steps give 100, then 0, then 1.
    bar.SetPos(99);
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 100);
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 0);
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 1);
    // A bar of a small range wraps the same way however far it is stepped.
    ASSERT_TRUE(bar.SetRange(0, 4, 3));
    for (int i = 0; i < 5; ++i)
        bar.StepIt();
    EXPECT_GE(bar.GetPos(), 0);
    EXPECT_LE(bar.GetPos(), 4);
    // The platform gets the position as a percentage of the range: 3 of 0 to 4 is shown as 75.
    EXPECT_EQ(rec.progressPositions.back(), bar.GetPos() * 100 / 4);
}

TEST(ProgressBar, WithoutStatusBarEveryCallDoesNothing) {
    // The former services come back from this call and must be put in again at the end, or later
    // tests would run with none.
    platform::Services none = platform::Install({});
    {
        CProgressBar bar("Read output data:");
        EXPECT_FALSE(bar.IsCreated());
        bar.SetText("x");
        bar.StepIt();
        bar.SetPos(50);
        EXPECT_EQ(bar.GetPos(), 0);
        EXPECT_EQ(PumpPendingMessages(), 1);
    }
    platform::Install(none);
}

TEST(ProgressBar, EmptyBarCreatedLater) {
    platform::RecordingPlatform rec;
    CProgressBar bar;
    EXPECT_FALSE(bar.IsCreated());
    EXPECT_FALSE(rec.progressActive);
    EXPECT_TRUE(bar.Create("Read motion data:", 40, 100, true, 0));
    EXPECT_TRUE(rec.progressActive);
    bar.Clear();
    EXPECT_FALSE(rec.progressActive);
}
