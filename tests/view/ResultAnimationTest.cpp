#include "app/BusyFlag.h"
#include "results/PostData.h"
#include "view/ResultAnimation.h"
#include "view/ViewOptions.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

namespace {

using postProcessor::CPostData;

// Steps numbered 10, 20, ... each with the components of `names` (a "-" leaves one out).
CPostData MakeResults(const std::vector<std::vector<std::string>>& namesPerStep) {
    CPostData data;
    int number = 10;
    for (const auto& names : namesPerStep) {
        data.m_steps.push_back({"step", number, 0.0});
        for (const auto& n : names) {
            if (n == "-")
                continue;
            postProcessor::CPostComponentData c;
            c.m_name = n;
            c.m_stepNumber = number;
            data.m_components.push_back(c);
        }
        number += 10;
    }
    data.m_stepCount = static_cast<int>(data.m_steps.size());
    data.m_componentCount = static_cast<int>(data.m_components.size());
    return data;
}

const std::vector<std::string> kXYZC = {"Bx", "By", "Bz", "|B|"};

} // namespace

TEST(ResultAnimation, ResetAnimationRangeChoosesDefaultsByComponentCount) {
    struct Case {
        std::vector<std::string> names;
        int result, contour, x;
    };
    const Case cases[] = {{kXYZC, 1, 3, 0}, {{"A"}, 1, 0, 7}, {{"Bx", "By", "Bz"}, 0, 0, 7}};
    for (const Case& c : cases) {
        CPostData data = MakeResults({c.names});
        data.m_vectorComponentX = 7;
        EXPECT_EQ(data.ResetAnimationRange(), c.result);
        EXPECT_EQ(data.m_lastStep, 0);
        EXPECT_EQ(data.m_userRange, 0);
        EXPECT_EQ(data.m_visibleMaterialRange, 0);
        EXPECT_EQ(data.m_contourComponent, c.contour);
        EXPECT_EQ(data.m_vectorComponentX, c.x);
    }
    // A component chosen before stays.
    CPostData data = MakeResults({kXYZC, kXYZC, kXYZC});
    data.m_firstStep = 2;
    EXPECT_EQ(data.ResetAnimationRange(), 1);
    EXPECT_EQ(data.m_firstStep, 0);
    EXPECT_EQ(data.m_lastStep, 2);
    data.m_contourComponent = 2;
    EXPECT_EQ(data.ResetAnimationRange(), 0);
    EXPECT_EQ(data.m_contourComponent, 2);
}

// Every step is shown with its own components; at the end the start step comes back and the
// screen is drawn once more to show it.
TEST(ResultAnimation, PlayShowsEachStepAndRestoresTheStart) {
    CPostData data = MakeResults({kXYZC, {"Bx", "-", "Bz", "|B|"}, {"|B|", "Bz", "By", "Bx"}});
    data.ResetAnimationRange();
    CViewOptions options;
    options.m_frameDelay = 0.0f;
    options.m_animationStopped = 0;
    CBusyFlag busy;
    busy.Set();
    std::vector<std::array<int, 3>> frames; // step, contour, vector y
    resultAnimation::AnimateResults(
        data, options, busy, [&] { frames.push_back({data.m_firstStep, data.m_contourComponent, data.m_vectorComponentY}); },
        {}, {});
    // Step 1 lacks "By": the vector component is none there; step 2 has the names reordered.
    EXPECT_EQ(frames, (std::vector<std::array<int, 3>>{{0, 3, 1}, {1, 6, -1}, {2, 7, 9}, {0, 3, 1}}));
    EXPECT_FALSE(busy.IsSet());
    EXPECT_EQ(options.m_animationStopped, 1);
}

// Stop during a long frame delay ends the wait at once and keeps the step reached; the next
// Play goes on from there.
TEST(ResultAnimation, StopEndsTheWaitAtOnce) {
    CPostData data = MakeResults({kXYZC, kXYZC, kXYZC});
    data.ResetAnimationRange();
    CViewOptions options;
    options.m_frameDelay = 30.0f;
    options.m_animationStopped = 0;
    CBusyFlag busy;
    busy.Set();
    data.m_firstStep = 1;
    int pumps = 0;
    const auto start = std::chrono::steady_clock::now();
    resultAnimation::AnimateResults(
        data, options, busy, {},
        [&] {
            if (++pumps == 3) // the user presses Stop while step 1 is on the screen
                options.m_animationStopped = 1;
        },
        {});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(data.m_firstStep, 1);
    EXPECT_FALSE(busy.IsSet());

    // A quit request ends it the same way.
    options.m_animationStopped = 0;
    options.m_frameDelay = 0.0f;
    int frames = 0;
    resultAnimation::AnimateResults(data, options, busy, [&] { ++frames; }, {}, [] { return true; });
    EXPECT_EQ(data.m_firstStep, 1);
}

TEST(ResultAnimation, StepCommandsMoveWithinTheStepsAndKeepMissingComponents) {
    CPostData data = MakeResults({kXYZC, {"Bx", "-", "Bz", "|B|"}});
    data.ResetAnimationRange();
    using resultAnimation::StepMove;
    EXPECT_FALSE(resultAnimation::MoveStep(data, StepMove::Previous));
    EXPECT_TRUE(resultAnimation::MoveStep(data, StepMove::Next));
    EXPECT_EQ(data.m_firstStep, 1);
    EXPECT_EQ(data.m_contourComponent, 6);
    EXPECT_EQ(data.m_vectorComponentY, 1); // missing at step 1: kept
    EXPECT_FALSE(resultAnimation::MoveStep(data, StepMove::Next));
    EXPECT_TRUE(resultAnimation::MoveStep(data, StepMove::First));
    EXPECT_EQ(data.m_contourComponent, 3);
    // A current step outside the list is brought back in.
    data.m_firstStep = 9;
    EXPECT_TRUE(resultAnimation::MoveStep(data, StepMove::Previous));
    EXPECT_EQ(data.m_firstStep, 0);
    CPostData empty;
    EXPECT_FALSE(resultAnimation::MoveStep(empty, StepMove::Last));
}

// Each move from each step of four, as the toolbar's step buttons give them.
TEST(ResultAnimation, EveryStepMoveFromEveryStep) {
    using resultAnimation::StepMove;
    struct Case {
        StepMove move;
        const char* name;
        std::array<int, 4> to; // the step reached from steps 0..3 (the same step: no move)
    };
    const Case cases[] = {
        {StepMove::First, "first", {0, 0, 0, 0}},
        {StepMove::Previous, "previous", {0, 0, 1, 2}},
        {StepMove::Next, "next", {1, 2, 3, 3}},
        {StepMove::Last, "last", {3, 3, 3, 3}},
    };
    CPostData data = MakeResults({kXYZC, kXYZC, kXYZC, kXYZC});
    data.ResetAnimationRange();
    for (const Case& c : cases)
        for (int from = 0; from < 4; ++from) {
            SCOPED_TRACE(std::string(c.name) + " from step " + std::to_string(from));
            data.m_firstStep = from;
            const bool always = c.move == StepMove::First || c.move == StepMove::Last;
            EXPECT_EQ(resultAnimation::MoveStep(data, c.move), always || c.to[static_cast<std::size_t>(from)] != from);
            EXPECT_EQ(data.m_firstStep, c.to[static_cast<std::size_t>(from)]);
        }
}

// The displacement follows the step by code, not by place: each step lists its Disp X/Y/Z in
// another order, among other components, and each axis must land on its own code.
TEST(ResultAnimation, SteppingFindsEachDisplacementAxisByItsCode) {
    struct Comp {
        const char* name;
        int code;
    };
    const std::vector<std::vector<Comp>> steps = {
        {{"|B|", 1}, {"Disp X", 101}, {"Disp Y", 102}, {"Disp Z", 103}},
        {{"Disp Z", 103}, {"|B|", 1}, {"Disp X", 101}, {"Disp Y", 102}},
        {{"Disp Y", 102}, {"Disp Z", 103}, {"Disp X", 101}, {"|B|", 1}},
    };
    CPostData data;
    int number = 10;
    for (const auto& comps : steps) {
        data.m_steps.push_back({"step", number, 0.0});
        for (const Comp& k : comps) {
            postProcessor::CPostComponentData c;
            c.m_name = k.name;
            c.m_code = k.code;
            c.m_stepNumber = number;
            data.m_components.push_back(c);
        }
        number += 10;
    }
    data.m_stepCount = static_cast<int>(data.m_steps.size());
    data.m_componentCount = static_cast<int>(data.m_components.size());
    data.m_hasDisplacement = 1;
    data.ResetAnimationRange();

    using resultAnimation::StepMove;
    const std::pair<StepMove, int> moves[] = {{StepMove::Next, 1}, {StepMove::Next, 2}, {StepMove::First, 0}};
    for (const auto& [move, step] : moves) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(resultAnimation::MoveStep(data, move));
        ASSERT_EQ(data.m_firstStep, step);
        const int axes[3] = {data.m_dispComponentX, data.m_dispComponentY, data.m_dispComponentZ};
        for (int a = 0; a < 3; ++a) {
            ASSERT_GE(axes[a], 0);
            ASSERT_LT(axes[a], data.m_componentCount);
            const auto& c = data.m_components[static_cast<std::size_t>(axes[a])];
            EXPECT_EQ(c.m_code, 101 + a) << "axis " << a;
            EXPECT_EQ(c.m_stepNumber, data.m_steps[static_cast<std::size_t>(step)].m_stepNumber) << "axis " << a;
        }
    }
}
