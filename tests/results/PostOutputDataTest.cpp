/*
 * The first tests fix the label tables for output quantities, including the one label whose stored
 * bytes differ from its displayed text. The others build a tree of steps, sets, groups and
 * components and check what clearing the selection or the whole data changes and what it leaves.
 */
#include <gtest/gtest.h>

#include "results/PostOutputData.h"

using namespace postProcessor;

TEST(OutputLabels, TablesHoldTheSolverNames) {
    EXPECT_STREQ(OutputQuantityLabel(kFluxLoops, 1), "B [T]");
    EXPECT_STREQ(OutputQuantityLabel(kFluxLoops, 2), "");
    EXPECT_STREQ(OutputQuantityLabel(kBIntegral, 6), "|B| [T]");
    EXPECT_STREQ(OutputQuantityLabel(kNodalForces, 5), "Mz [Nm]");
    EXPECT_STREQ(OutputQuantityLabel(kMotion, 2), "MAG_FORCE");
    // Column 7 lies past the labels of every kind and must give an empty string, as must an
    // unknown kind such as 12, so callers can print the result unchecked.
    for (int kind = 0; kind < kOutputSetKindCount; ++kind)
        EXPECT_STREQ(OutputQuantityLabel(kind, 7), "");
    EXPECT_STREQ(OutputQuantityLabel(12, 0), "");
    EXPECT_STREQ(OutputGroupNames[kJouleRegions], "Joule Heat Q [W]");
    EXPECT_STREQ(OutputGroupNames[kMotion], "motion");
}

TEST(OutputLabels, FluxLabelIsStoredAsCodePageBytesAndShownAsPhi) {
    for (int kind : {kFieldSources, kNetworkElements}) {
        const std::string stored = OutputQuantityLabel(kind, 2);
        // The space after B3 also ends the hex escape; a hex digit there would be taken into it.
        EXPECT_EQ(stored, std::string("\x83\xB3 [Wb]"));
        EXPECT_EQ(OutputQuantityLabelForDisplay(kind, 2), "\u03A6 [Wb]");
    }
    EXPECT_EQ(OutputQuantityLabelForDisplay(kPowerSources, 1), "U [V]");
    // Negative group ids carry the rotor number as -id - 1, so -2 is rotor 1 and -4 is rotor 3.
    EXPECT_EQ(OutputRotorNumber(-2), 1);
    EXPECT_EQ(OutputRotorNumber(-4), 3);
}

namespace {
// Values follow id * 10 + column, so each one tells its place: group -1, column 4 holds -6. The
// ids mix positive, zero and negative on purpose.
CPostOutputData TwoSteps() {
    CPostOutputData data;
    for (int s = 1; s <= 2; ++s) {
        CPostOutputStep step(s, 0.1 * s);
        CPostOutputSet set(kNodalForces);
        for (int id : {3, 0, -1, -2}) {
            CPostOutputGroup group(id);
            for (int c = 0; c < 6; ++c)
                group.m_components.emplace_back(id * 10.0 + c, kNodalForces, c);
            set.m_groups.push_back(group);
        }
        step.m_sets.push_back(set);
        data.m_steps.push_back(step);
    }
    return data;
}
} // namespace

TEST(PostOutputData, ClearSelectionChangesOnlyTheFlags) {
    CPostOutputData data = TwoSteps();
    // One flag is set at each of the four levels, so clearing must go all the way down. Group
    // index 2 is the one with id -1.
    data.m_steps[1].m_selected = 1;
    data.m_steps[1].m_sets[0].m_selected = 1;
    data.m_steps[1].m_sets[0].m_groups[2].m_selected = 1;
    data.m_steps[1].m_sets[0].m_groups[2].m_components[4].m_selected = 1;
    data.ClearSelection();
    // A second build from the same function serves as the untouched reference.
    const CPostOutputData fresh = TwoSteps();
    ASSERT_EQ(data.m_steps.size(), fresh.m_steps.size());
    for (std::size_t s = 0; s < data.m_steps.size(); ++s) {
        const auto& a = data.m_steps[s];
        const auto& b = fresh.m_steps[s];
        EXPECT_EQ(a.m_selected, 0);
        EXPECT_EQ(a.m_stepNumber, b.m_stepNumber);
        for (std::size_t g = 0; g < a.m_sets[0].m_groups.size(); ++g) {
            const auto& ga = a.m_sets[0].m_groups[g];
            EXPECT_EQ(ga.m_selected, 0);
            EXPECT_EQ(ga.m_id, b.m_sets[0].m_groups[g].m_id);
            for (std::size_t c = 0; c < ga.m_components.size(); ++c) {
                EXPECT_EQ(ga.m_components[c].m_selected, 0);
                EXPECT_EQ(ga.m_components[c].m_value, b.m_sets[0].m_groups[g].m_components[c].m_value);
                EXPECT_EQ(ga.m_components[c].m_column, static_cast<int>(c));
            }
        }
    }
}

TEST(PostOutputData, ClearKeepsTheSpectrumCountAndConvergenceClearsItsTotals) {
    CPostOutputData data = TwoSteps();
    data.m_spectrumCount = 20;
    data.Clear();
    // The second call checks that clearing already empty data is harmless.
    data.Clear();
    EXPECT_TRUE(data.m_steps.empty());
    EXPECT_EQ(data.m_spectrumCount, 20);

    CConvergenceData conv;
    conv.m_steps.emplace_back(1);
    conv.m_totalIccgIterations = 40;
    conv.m_totalNonlinearIterations = 3;
    conv.Clear();
    EXPECT_TRUE(conv.m_steps.empty());
    EXPECT_EQ(conv.m_totalIccgIterations, 0);
    EXPECT_EQ(conv.m_totalNonlinearIterations, 0);
}
