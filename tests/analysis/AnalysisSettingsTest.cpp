/*
 * Checks how the solver settings, the step and initial-value section and the regular meshes of a
 * steady-state analysis are read from text and written back. The tests feed a text stream to the
 * reader, then compare the fields, the unread rest of the stream, the written text and the
 * messages caught by a RecordingPlatform. Bad input is tried in two ways: a plain read, where a
 * broken line must fail with an exact message, and a read under ToldWhile, where odd values are
 * replaced and reported as notes. Readers take lines in sequence from one stream, so sections must
 * be read in the order they are written.
 */
#include "analysis/AnalysisCalculationOptions.h"
#include "analysis/AnalysisSteadyCurrent.h"
#include "analysis/AnalysisStepAndInit.h"

#include "NotesText.h"
#include "SectionFiles.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace analysis;
using namespace sectiontest;

namespace {
// Analysis type numbers handed to the readers and writers of the step and steady-current sections,
// which choose their layout by them.
constexpr int kMagnetostatic = 0;
constexpr int kAC = 1;
constexpr int kTransient = 2;
constexpr int kSteadyState = 3;

// Joins the solver sections that follow each other in a data file, so that a test can read or
// write them as one block.
struct Settings {
    CAnalysisCalculationOptions options;
    CAnalysisICCG iccg;
    CAnalysisNonlinear nonlinear;
    // The two thetas stand on the ICCG line but are not members of CAnalysisICCG, so they are kept
    // here and passed to its reader and writer.
    double thetaNetwork = 0.5;
    double thetaMotion = 0.5;

    // The && chain fixes the order of the lines and stops at the first section that fails, so one
    // broken line gives one message. Integration points come last although they belong to
    // `options`, because their line follows the nonlinear one. The result is 1 or 0.
    int Read(std::FILE* f) {
        return options.ReadOptions(f) && iccg.ReadICCG(f, thetaNetwork, thetaMotion) && nonlinear.ReadNonlinear(f) &&
               options.ReadIntegrationPoints(f);
    }
    // Must call the writers in the same order as Read calls the readers, or the round trip would
    // not give the same text.
    std::string Write() const {
        return Written([&](std::FILE* f) {
            options.WriteOptions(f);
            iccg.WriteICCG(f, thetaNetwork, thetaMotion);
            nonlinear.WriteNonlinear(f);
            options.WriteIntegrationPoints(f);
        });
    }
};
} // namespace

// Reads a stored block and writes it back unchanged. The field checks in between matter because a
// reader and a writer that swapped two columns in the same way would still agree on the text.
TEST(AnalysisSettings, SolverLinesRoundTripByteForByte) {
    platform::RecordingPlatform rec;
    const std::string golden = Golden("calc_options.txt");
    Settings s;
    auto in = TextStream(golden);
    ASSERT_EQ(s.Read(in.get()), 1) << rec.LastText();
    // TREE_GAUGE is held one higher than it stands in the file, so 3 here is a 2 on the line.
    EXPECT_EQ(s.options.m_treeGauge, 3);
    EXPECT_EQ(s.options.m_renumbering, 1);
    EXPECT_EQ(s.options.m_gaussIndex, 10);
    EXPECT_EQ(s.options.m_hammerIndex, 1);
    EXPECT_DOUBLE_EQ(s.thetaNetwork, 0.75);
    EXPECT_DOUBLE_EQ(s.thetaMotion, 1.0);
    EXPECT_EQ(s.Write(), golden);
}

TEST(AnalysisSettings, DefaultsOfANewProject) {
    Settings s;
    // Changed first, so that Reset works on an object that is no longer as it was built.
    s.options.m_matPoints = 0;
    s.options.Reset();
    const std::string text = s.Write();
    // The line breaks at both ends of the searched text make it match a whole line, so column
    // widths and the number of values are checked too.
    EXPECT_NE(text.find("\n   -1               0               0          0               0\n"), std::string::npos);
    EXPECT_NE(text.find("\n         1         1         0         0         0         0         1         0\n"),
              std::string::npos);
    // The last two values are thetaNetwork and thetaMotion, which come from Settings; Reset on the
    // options does not touch them.
    EXPECT_NE(text.find("\n     1e-06       1.02            10          10         0    0.6666667        0.5        0.5\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n     0.001                  1           20          0              0                   0\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n         3               7               1\n"), std::string::npos);
}

TEST(AnalysisSettings, ValuesLeftOutTakeTheirDefaults) {
    platform::RecordingPlatform rec;
    Settings s;
    s.options.m_hammerIndex = -1; // a corrupt index writes the default rule, never outside the table
    EXPECT_NE(s.Write().find("\n         3               7               1\n"), std::string::npos);

    // A valid index other than the expected one, so the check at the end shows that reading -3
    // points really sets the index to 1 and does not just leave the old value.
    s.options.m_hammerIndex = 3;
    auto in = TextStream("3 0 -1 -1 1\n2\n1e-6 1.02 10 10\n0.001 1 20\n12 -3\n");
    ASSERT_EQ(s.Read(in.get()), 1) << rec.LastText();
    // The file's 3 is stored as 4, since -1 is stored as 0.
    EXPECT_EQ(s.options.m_treeGauge, 4);
    EXPECT_EQ(s.options.m_scaling, 1);
    // Node order is stored one lower than in the file: 2 becomes 1.
    EXPECT_EQ(s.options.m_nodeOrder, 1);
    EXPECT_EQ(s.options.m_parallelNo, 1); // a missing PARALLEL_NO reads 0, which is 1
    EXPECT_DOUBLE_EQ(s.iccg.m_theta, 0.6666667);
    EXPECT_DOUBLE_EQ(s.thetaNetwork, 0.5);
    // Stored as an index, not as a number of points: 12 points is index 10.
    EXPECT_EQ(s.options.m_gaussIndex, 10);
    EXPECT_EQ(s.options.m_hammerIndex, 1);
}

TEST(AnalysisSettings, BrokenSolverLinesGiveTheirExactMessage) {
    struct Case {
        const char* text;
        const char* label;
    };
    // The lines before the bad one are valid, so the label shows which section stopped the read.
    // For example "0\n1\n1e-6 1 2 3\n0.001 1 20\n3\n" passes four lines and fails on the fifth,
    // which has one value where two are needed.
    const Case cases[] = {
        {"\n", "* TREE_GAUGE *"},
        {"0 2\n", "* REGULARIZATION *"},
        {"0 0 1 0 0\n", "* RENUMBERING *"},
        {"0 0 0 1 0\n", "* SCALING *"},
        {"0 0 0 0 -1\n", "* LINE_SEARCH *"},
        {"0\n", "* ORDER_OF_SHAPE_FUNCTIONS *"},
        {"0\n1 1 0 0 0 0 1000000000 0\n", "* PARALLEL_NO *"}, // its ten columns leave no blank
        {"0\n1 1 0 0 0 0 -100000000 0\n", "* PARALLEL_NO *"},
        {"0\n1\n1e-6 1.02 10 10 0 x 0.5 0.5\n", "* ICCG_CONV *"}, // a word gives THETA no default
        {"0\n1\n1e-6 1 2\n", "* ICCG_CONV *"},
        {"0\n1\n1e-6 1 2 3\n0.001 1\n", "* NON_LINERAR_CONV * "},
        {"0\n1\n1e-6 1 2 3\n0.001 1 20\n3\n", "* POINTS_IN_1D *"},
        // A value too many on a line, outside an open (a page, a probe).
        {"0 0 0 0 0 0\n", "* TREE_GAUGE *"},
        {"0\n1 1 0 0 0 0 1 0 0\n", "* ORDER_OF_SHAPE_FUNCTIONS *"},
        {"0\n1\n1e-6 1.02 10 10 0 0.5 0.5 0.5 0.5\n", "* ICCG_CONV *"},
        {"0\n1\n1e-6 1 2 3\n0.001 1 20 0 0 0 0\n", "* NON_LINERAR_CONV * "},
        {"0\n1\n1e-6 1 2 3\n0.001 1 20\n3 7 1 1\n", "* POINTS_IN_1D *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new recorder for each case, so that the message count below starts from zero.
        platform::RecordingPlatform rec;
        Settings s;
        auto in = TextStream(c.text);
        EXPECT_EQ(s.Read(in.get()), 0);
        // Exactly one message: the sections after the failed one must not be tried and complain as
        // well.
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.LastText(), std::string("Error reading data file: ") + c.label);
        // The message type also carries button flags, so the icon bits are masked out before the
        // comparison.
        EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, platform::MB_ICONERROR);
    }
}

// Values out of range are kept, mapped or defaulted as the solver does, and each is told.
TEST(AnalysisSettings, OutOfRangeValuesAreReadAsTheSolverReadsThemAndTold) {
    struct Case {
        const char* text;
        // Each case looks at different fields, so it brings its own check.
        std::function<bool(const Settings&)> read;
        const char* notes;
    };
    // Notes are compared as one text, so their order counts. In the third case PARALLEL_OPTION is
    // told before PARALLEL_NO although it stands after it on the line. Values that are left out,
    // such as the thetas after "1e-6 1 2 3", give no note.
    const Case cases[] = {
        {"7 0 0 0 0\n1\n1e-6 1 2 3\n0.001 1 20\n3 7\n", [](const Settings& s) { return s.options.m_treeGauge == 0; },
         "line 1: TREE_GAUGE 7: not taken: stays -1"},
        {"3\n3 0\n1e-6 1 2 3\n0.001 1 20\n3 7\n",
         [](const Settings& s) { return s.options.m_nodeOrder == 0 && s.options.m_edgeOrder == 0; },
         "line 2: NODE_ORDER 3: not taken: stays 1\nline 2: EDGE_ORDER 0: not taken: stays 1"},
        {"0\n1 1 -1 0 0 2 0 5\n1e-6 1 2 3\n0.001 1 20\n3 7\n",
         [](const Settings& s) {
             return s.options.m_metric == 0 && s.options.m_thinElement == 0 && s.options.m_parallelNo == 1 &&
                    s.options.m_parallelOption == 0;
         },
         "line 2: METRIC_MOD -1: not taken: stays 0\nline 2: THIN_ELEM 2: not taken: stays 0\n"
         "line 2: PARALLEL_OPTION 5: not taken: stays 0\nline 2: PARALLEL_NO 0: read as 1"},
        {"0\n1\n1e-6 1.02 10 10 0 -1 1.5 2\n0.001 1 20\n3 7\n",
         [](const Settings& s) { return s.iccg.m_theta == 0.6666667 && s.thetaNetwork == 0.5 && s.thetaMotion == 0.5; },
         "line 3: THETA -1: read as 0.6666667\nline 3: THETA_NETWORK 1.5: read as 0.5\nline 3: THETA_MOTION 2: read as 0.5"},
        {"0\n1\n1e-6 1 2 3\n0.001 1 20 -1\n11 5\n",
         [](const Settings& s) {
             // 11 points are read as 5, which is index 4. A triangle count of 5 is refused and the
             // 7 points already set stay, which is index 5; the index and the refused count being
             // equal is chance.
             return s.nonlinear.m_initOption == 1 && s.options.m_gaussIndex == 4 && s.options.m_hammerIndex == 5;
         },
         "line 4: INIT_OPTION -1: read as 1\nline 5: POINTS_IN_1D 11: read as 5\n"
         "line 5: POINT_IN_TRIANGLE 5: not taken: stays 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        Settings s;
        auto in = TextStream(c.text);
        int read = 0;
        // ToldWhile runs the reader, returns the notes it gave and puts the reader's result in
        // `read`, so the result can be checked separately: an odd value is told but is no failure.
        EXPECT_EQ(testsupport::ToldWhile(in.get(), [&] { return s.Read(in.get()); }, read), c.notes);
        EXPECT_EQ(read, 1) << rec.LastText();
        EXPECT_TRUE(c.read(s));
    }
}

TEST(StepAndInit, SectionsRoundTripByteForByte) {
    struct Case {
        const char* golden;
        int type;
        int stepRows;
    };
    // The AC file must give no step rows, as that layout holds a frequency and a phase in place of
    // a step table.
    for (const Case& c : {Case{"steps_transient.txt", kTransient, 3}, Case{"steps_ac.txt", kAC, 0}}) {
        SCOPED_TRACE(c.golden);
        platform::RecordingPlatform rec;
        const std::string golden = Golden(c.golden);
        CAnalysisStepAndInit steps;
        auto in = TextStream(golden);
        ASSERT_EQ(steps.ReadStepAndInit(in.get(), c.type), 1) << rec.LastText();
        EXPECT_EQ(steps.GetStepCount(), c.stepRows);
        // Written with the type it was read with, because the type decides which lines the section
        // has.
        EXPECT_EQ(Written([&](std::FILE* f) { steps.WriteStepAndInit(f, c.type); }), golden);
    }
}

TEST(StepAndInit, NewAndStepLessModelsWriteADefaultBlock) {
    CAnalysisStepAndInit steps;
    // One step of 0.001 s, which the checks below find as "1 0 0.001" in the step line.
    steps.SetStep(0, 1, 0.001);
    const std::string fresh = Written([&](std::FILE* f) { steps.WriteStepAndInit(f, kMagnetostatic); });
    EXPECT_NE(fresh.find("\n         -1            0               0        0\n"), std::string::npos);
    EXPECT_NE(fresh.find("\n       1                 0               0.001       1       0       0       0       0\n"),
              std::string::npos);
    EXPECT_NE(fresh.find("\n            1             1             1             3                  0\n"),
              std::string::npos);

    // An AC file leaves no step table; switching the type then saving still writes a block.
    platform::RecordingPlatform rec;
    CAnalysisStepAndInit ac;
    auto in = TextStream(Golden("steps_ac.txt"));
    ASSERT_EQ(ac.ReadStepAndInit(in.get(), kAC), 1);
    // The step table is optional: after an AC read it is absent, not an empty table.
    EXPECT_FALSE(ac.m_pSteps.has_value());
    EXPECT_EQ(Written([&](std::FILE* f) { ac.WriteStepAndInit(f, kTransient); }),
              Written([&](std::FILE* f) {
                  // The default is set on a copy, so `ac` itself still has no table when it is
                  // written. Equal texts show that the block written for a missing table is the
                  // one SetStep(0, 1, 0.001) gives.
                  CAnalysisStepAndInit withDefault = ac;
                  withDefault.SetStep(0, 1, 0.001);
                  withDefault.WriteStepAndInit(f, kTransient);
              }));
}

TEST(StepAndInit, ReadRulesAndBrokenLines) {
    platform::RecordingPlatform rec;
    CAnalysisStepAndInit steps;
    // The number of steps is a double here but is written as a whole number, cut and not rounded:
    // 10.7 gives 10.
    steps.SetStep(0, 10.7, 0.1);
    EXPECT_NE(Written([&](std::FILE* f) { steps.WriteStepAndInit(f, kTransient); }).find("\n      10 "),
              std::string::npos);

    // The first line stops after DATA_TYPE, and its missing values are accepted. The last value,
    // TIME_DIFFERENCE 2, selects the two-point scheme, hence m_threePoint 0.
    auto in = TextStream("3 2\n4 0 0.1 1\n1 2 3 2\n");
    ASSERT_EQ(steps.ReadStepAndInit(in.get(), kTransient), 1);
    EXPECT_EQ(steps.m_dataType, 2);
    EXPECT_EQ(steps.m_threePoint, 0);

    struct Case {
        const char* text;
        int type;
        const char* label;
    };
    // The type decides what must follow the first line: a frequency and a phase for AC, a step
    // table for a transient run. With "1 0 0.1 2" the fourth value asks for two rows, so a second
    // row "5" fails for want of its step length; its label is shorter because that row holds two
    // values.
    const Case cases[] = {
        {"\n", kTransient, "* INITIAL_STEP * DATA_TYPE  * INITIAL_PHASE * MULTI *"},
        {"-1\n", kAC, "* FREQUENCY *"},
        {"-1\n50\n0 90\n", kAC, "* INIT_PHASE *"},
        {"-1\n1 0\n", kTransient, "* NO_STEPS * INITIAL_TIME(s) * DELTA_TIME *"},
        {"-1\n1 x 0.1 1\n", kTransient, "* NO_STEPS * INITIAL_TIME(s) * DELTA_TIME *"},
        {"-1\n1 0 0.1 2\n5\n", kTransient, "* NO_STEPS * INITIAL_TIME(s) *"},
        {"-1\n1 0 0.1 1\n1 1 1\n", kTransient, "* INITIAL_STEP * LAST_STEP *  STEP_INTERVAL * DIFF_SCHEME"},
        // A value too many outside an open, a line that is another's: refused, never a default.
        {"-1 2 0 0 0\n", kTransient, "* INITIAL_STEP * DATA_TYPE  * INITIAL_PHASE * MULTI *"},
        {"-1\n1 0 0.1 1\n1 1 1 3 0 0\n", kTransient, "* INITIAL_STEP * LAST_STEP *  STEP_INTERVAL * DIFF_SCHEME"},
        {"-1\n1 0 0.1 2\n5 0.1 7\n", kTransient, "* NO_STEPS * INITIAL_TIME(s) *"},
        {"-1\n8 0 0.0025 1 0 0 0 0\n", kAC, "* FREQUENCY *"}, // a transient step line under AC
        {"-1\n50\n0 90 1 1\n", kAC, "* INIT_PHASE *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // One recorder serves all cases, so the old messages go first; otherwise a case that says
        // nothing could pass on the text of the one before.
        rec.messages.clear();
        CAnalysisStepAndInit s;
        auto f = TextStream(c.text);
        EXPECT_EQ(s.ReadStepAndInit(f.get(), c.type), 0);
        EXPECT_EQ(rec.LastText(), std::string("Error reading data file: ") + c.label);
    }
}

// DATA_TYPE out of range is 0, NO_DATA below 1 reads the first row, a TIME_DIFFERENCE other than
// 3 the two-point scheme; a value after the layout is ignored. Each is told.
TEST(StepAndInit, OutOfRangeValuesAreReadAsTheSolverReadsThemAndTold) {
    // `rows` is the size of the step table and `threePoint` is 1 for the scheme that
    // TIME_DIFFERENCE 3 selects.
    struct Case {
        const char* text;
        int dataType, rows, threePoint;
        const char* notes;
    } cases[] = {
        {"3 5\n1 0 0.1 1\n1 1 1 3\n", 0, 1, 1, "line 1: DATA_TYPE 5: read as 0"},
        {"-1\n1 0 0.1 -2\n1 1 1 3\n", 0, 1, 1, "line 2: NO_DATA -2: read as 1"},
        {"-1\n1 0 0.1 1\n1 1 1 4\n", 0, 1, 0, "line 3: TIME_DIFFERENCE 4: read as 2"},
        {"-1 2 0 0 7\n1 0 0.1 1\n1 1 1 3\n", 2, 1, 1, "line 1: -1 2 0 0 7: \"7\" after the line's values is ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CAnalysisStepAndInit steps;
        auto in = TextStream(c.text);
        int read = 0;
        // An extra value is ignored and told here, while in a plain read the same line would be
        // refused, as the test above shows for "-1 2 0 0 0".
        EXPECT_EQ(testsupport::ToldWhile(in.get(), [&] { return steps.ReadStepAndInit(in.get(), kTransient); }, read),
                  c.notes);
        EXPECT_EQ(read, 1) << rec.LastText();
        EXPECT_EQ(steps.m_dataType, c.dataType);
        // Even NO_DATA -2 must leave a table with one row, so the optional can be dereferenced.
        EXPECT_EQ(steps.m_pSteps->GetRowCount(), c.rows);
        EXPECT_EQ(steps.m_threePoint, c.threePoint);
    }
}

// The section exists for steady state alone: for other types reading takes nothing from the stream
// and writing gives no text.
TEST(SteadyCurrent, RegularMeshesRoundTripOnlyForSteadyState) {
    platform::RecordingPlatform rec;
    const std::string golden = Golden("steady_current.txt");
    CAnalysisSteadyCurrent steady;
    // The last mesh has no material: its empty id line is read with it, not left for the
    // materials that follow in a project file.
    auto in = TextStream(golden + "         3                0                 0\n");
    ASSERT_EQ(steady.ReadRegularMeshes(in.get(), kSteadyState), 1) << rec.LastText();
    // The added line must still be unread. If the reader left the empty id line behind, or took
    // one line too many, this rest would differ.
    EXPECT_EQ(Rest(in.get()), "         3                0                 0\n");
    ASSERT_EQ(steady.m_regularMeshes.size(), 2u);
    EXPECT_EQ(steady.m_regularMeshes[0].m_matIds, (std::vector<int>{3, 4, 7}));
    EXPECT_EQ(Written([&](std::FILE* f) { steady.WriteRegularMeshes(f, kSteadyState); }), golden);
    EXPECT_EQ(Written([&](std::FILE* f) { steady.WriteRegularMeshes(f, kTransient); }), "");

    auto other = TextStream("anything\n");
    // Success without reading: the text is no valid mesh section, yet it stays whole for the next
    // reader.
    EXPECT_EQ(steady.ReadRegularMeshes(other.get(), kAC), 1);
    EXPECT_EQ(Rest(other.get()), "anything\n");

    // Ids may run over several lines.
    CAnalysisSteadyCurrent split;
    // One mesh whose third value, 3, is the number of ids. The reader goes on over line ends and
    // the blank line until it has 3, 4 and 7.
    auto ids = TextStream("1\n2.5 4 3\n 3 4\n\n 7\n");
    ASSERT_EQ(split.ReadRegularMeshes(ids.get(), kSteadyState), 1);
    EXPECT_EQ(split.m_regularMeshes[0].m_matIds, (std::vector<int>{3, 4, 7}));
}

TEST(SteadyCurrent, BrokenSectionsAndMoreThanTwentyIdsAreRefused) {
    struct Case {
        const char* text;
        const char* message;
        size_t meshesKept;
    };
    // A mesh is kept when it has been read completely. In the second case mesh 1 is whole and the
    // line of mesh 2 is empty, so one stays; with "5 x" the ids are incomplete and none does. A
    // count of 21 is refused before ids are looked for.
    const Case cases[] = {
        {"\n", "Error reading file: * NO_REGULAR_MESH *", 0},
        {"2\n1 2 1\n 5\n\n", "Error reading data file: * REGULAR: VELOCITY * ...", 1},
        {"1\n1 2 21\n", "Error reading data file: * REGULAR : MAT_ID_NOS * ", 0},
        {"1\n1 2 2\n 5 x\n", "Error reading data file: * REGULAR : MAT_ID_NOS * ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CAnalysisSteadyCurrent steady;
        auto in = TextStream(c.text);
        EXPECT_EQ(steady.ReadRegularMeshes(in.get(), kSteadyState), 0);
        EXPECT_EQ(rec.LastText(), c.message);
        EXPECT_EQ(steady.m_regularMeshes.size(), c.meshesKept);
    }

    CAnalysisSteadyCurrent steady;
    steady.m_regularMeshes.resize(1);
    // One id over the limit of 20 that the reader accepts, so such a mesh is stopped before it is
    // saved to a file that could not be read again.
    steady.m_regularMeshes[0].m_matIds.assign(21, 1);
    EXPECT_EQ(steady.CheckBeforeSave(kSteadyState), "Regular mesh 1 holds more than 20 material ids.");
    // The same mesh is no obstacle for a transient run, since the section is not written then.
    EXPECT_EQ(steady.CheckBeforeSave(kTransient), "");
}
