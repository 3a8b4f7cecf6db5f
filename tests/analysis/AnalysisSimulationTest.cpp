/*
 * Checks the head of an input file: the release line, the flags that decide the analysis type, and
 * the potential line. The tests call ReadRelease and then ReadSimulation on the same stream,
 * because the second goes on where the first stopped. The non-linear flag travels outside
 * CAnalysisSimulation, as an argument of reading and writing. Tables of short texts cover valid,
 * damaged and out-of-range lines, with the messages recorded by a RecordingPlatform and the notes
 * collected by ToldWhile.
 */
#include <gtest/gtest.h>

#include "NotesText.h"
#include "TextFile.h"
#include "analysis/AnalysisSimulation.h"
#include "common/SectionReading.h"
#include "platform/RecordingPlatform.h"

#include <fstream>
#include <sstream>

using namespace analysis;
using testsupport::StreamText;
using testsupport::StreamWithText;

namespace {

// Opened as binary so that line ends arrive unchanged for the byte comparison. A file that cannot
// be opened gives an empty string, which the caller has to check.
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(TOLV_FIXTURES) + "/inputfile/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The simulation lines after a release line, as the solver reads them.
std::string Lines(const std::string& flags, const std::string& potential)
{
    return "r11.1\n1 1\n1 1\n" + flags + "\n" + potential + "\n";
}

} // namespace

TEST(AnalysisSimulation, HeaderReadsAndWritesBackByteForByte)
{
    // Stands outside the loop, so the last check covers both passes.
    platform::RecordingPlatform rec;
    std::string golden = Fixture("header_ac.vdr");
    ASSERT_FALSE(golden.empty());
    // The second pass turns each "\n" into "\r\n". The fields must be the same, and the output is
    // compared with the unconverted text, so a carriage return may not slip into a value or be
    // written back.
    for (bool crlf : {false, true}) {
        std::string text = golden;
        if (crlf) {
            std::string converted;
            for (char c : text)
                converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
            text = converted;
        }
        auto in = StreamWithText(text);
        CAnalysisSimulation sim;
        int nonLinear = 0;
        // Has to come first: it takes the release line from the stream, and ReadSimulation expects
        // to start after it.
        ASSERT_EQ(sim.ReadRelease(in.get()), 1);
        ASSERT_EQ(sim.ReadSimulation(in.get(), nonLinear), 1);
        EXPECT_EQ(sim.m_analysisType, ANALYSIS_AC);
        EXPECT_EQ(sim.m_motionType, 1);
        EXPECT_EQ(sim.m_makeSystemMatrices, 0);
        EXPECT_EQ(nonLinear, 1);
        EXPECT_EQ(sim.m_potential, 3);
        EXPECT_EQ(sim.m_fixedCoordinate, 1);

        auto out = StreamWithText("");
        ASSERT_EQ(sim.WriteSimulation(out.get(), nonLinear), 1);
        EXPECT_EQ(StreamText(out.get()), golden);
    }
    EXPECT_TRUE(rec.messages.empty());
}

TEST(AnalysisSimulation, ReleaseCheck)
{
    struct Case {
        const char* text;
        int result;
        // Value of m_fileRelease after the read, also when it fails. Text that is no number gives
        // 0 and is accepted, while a release that is too new is stored before it is refused, so
        // 11.2 is seen there.
        double release;
        const char* message; // "" for none
    } cases[] = {
        {"*RLS_NO\nr11.1\n", 1, 11.1, ""},
        {"*RLS_NO\nr7.6\n", 1, 7.6, ""},
        // The release begins at the line's second character, as the solver reads it.
        {"*RLS_NO\n  r8\n", 1, 0.0, ""},
        {"*RLS_NO\nr11.1 of today\n", 1, 11.1, ""},
        {"*RLS_NO\nrabc\n", 1, 0.0, ""},
        {"*RLS_NO\nr\n", 1, 0.0, ""},
        {"*RLS_NO\nrnan\n", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
        {"*RLS_NO\nr11.2\n", 0, 11.2, "Release > 11.1 not supported"},
        {"*RLS_NO\nR11.1\n", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
        {"", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
        {"*RLS_NO\n", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
    };
    // The heading alone or an empty file leaves the release at 11.1, the value of a new object,
    // since no release was read.
    for (const auto& c : cases) {
        platform::RecordingPlatform rec;
        auto in = StreamWithText(c.text);
        CAnalysisSimulation sim;
        EXPECT_EQ(sim.ReadRelease(in.get()), c.result) << c.text;
        EXPECT_DOUBLE_EQ(sim.m_fileRelease, c.release) << c.text;
        EXPECT_EQ(rec.LastText(), c.message) << c.text;
        if (!rec.messages.empty()) {
            // rfind with position 0 tests whether the message starts with "Release". That message
            // carries no icon, while the one for an invalid file has the error icon.
            bool release = std::string(c.message).rfind("Release", 0) == 0;
            EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, release ? 0u : unsigned(platform::MB_ICONERROR));
        }
    }
    CAnalysisSimulation sim;
    // A release other than the current one, to show that Reset keeps what the file said and that
    // SetCurrentRelease changes both the number and its text.
    sim.m_fileRelease = 7.6;
    sim.Reset();
    EXPECT_DOUBLE_EQ(sim.m_fileRelease, 7.6);
    sim.SetCurrentRelease();
    EXPECT_DOUBLE_EQ(sim.m_fileRelease, 11.1);
    EXPECT_EQ(sim.m_strRelease, "r11.1");
}

TEST(AnalysisSimulation, SimulationLines)
{
    // The eight flags stand in the order STATIC, STEP, AC, TRANSIENT, DISPLACEMENT, NON_LINEAR,
    // TEMP_DEPEND, STEADY_CURRENT. So "0 0 0 0 3 1 1 0" is magnetostatic with motion 3, non-linear
    // 1 and temperature 1. Transient goes before steady current when both are set.
    struct Case {
        std::string text;
        int result;
        const char* message;
        // Expected fields, also after a failure: what was read before the bad value stays. With "2
        // 1 2 0" the potential 2 and the nodal method 1 are kept, and the bad Phi option leaves 0.
        int type, motion, nonLinear, temp, potential, nodal, phi;
    } cases[] = {
        {Lines("0 0 1 0 0 0", "3"), 1, "", ANALYSIS_AC, 0, 0, 0, 3, 0, 0},
        {Lines("2 0 1 0 0 0 0 0", "0 0 0 0"), 1, "", ANALYSIS_ELECTROSTATIC, 0, 0, 0, 0, 0, 0},
        {Lines("3 0 0 0 0 0 0 0", "0"), 1, "", ANALYSIS_STATIONARY_CURRENT, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 1 0 0 0 1", "0"), 1, "", ANALYSIS_TRANSIENT, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 0 0 0 1", "0"), 1, "", ANALYSIS_STEADY_STATE, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 3 1 1 0", "0"), 1, "", ANALYSIS_MAGNETOSTATIC, 3, 1, 1, 0, 0, 0},
        // Outside an open (a page, a probe), a value too many is damage like one too few.
        {Lines("0 0 0 1 0 0 0 0 0", "0"), 0, "Error reading data file: * STATIC *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 1 0 0 0 0", "0 0 0 0 0"), 0, "Error reading data file: * POTENTIAL *", ANALYSIS_TRANSIENT, 0, 0, 0, 0, 0, 0},
        {"r11.1\n1 1 1\n", 0, "Error reading data file: * PRE_PROCESSING *", 0, 0, 0, 0, 0, 0, 0},
        // Seven flags: the missing STEADY_CURRENT is 0, the others keep their places.
        {Lines("0 0 0 1 2 1 1", "0"), 1, "", ANALYSIS_TRANSIENT, 2, 1, 1, 0, 0, 0},
        {Lines("0 0 0 0 0 0 1", "0"), 1, "", ANALYSIS_MAGNETOSTATIC, 0, 0, 1, 0, 0, 0},
        {Lines("1 0 0 0 3", "0"), 0, "Error reading data file: * STATIC *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("1 0 0 0 0 0", "5 0 0 0"), 0, "Error reading data file: invalid potential", 0, 0, 0, 0, 0, 0, 0},
        {Lines("1 0 0 0 0 0", "2 1 2 0"), 0, "Error reading data file: invalid Phi option", 0, 0, 0, 0, 2, 1, 0},
        {Lines("1 0 0 0 0 0", "2 2"), 0, "Error reading data file: invalid nodal force option", 0, 0, 0, 0, 2, 0, 0},
        {Lines("1 0 0 0 0 0", "2 0 0 7"), 0, "Error reading data file: invalid Fixed coord", 0, 0, 0, 0, 2, 0, 0},
        {Lines("1 0 0 0 0 0", ""), 0, "Error reading data file: * POTENTIAL *", 0, 0, 0, 0, 0, 0, 0},
        {"r11.1\n1\n", 0, "Error reading data file: * PRE_PROCESSING *", 0, 0, 0, 0, 0, 0, 0},
        {"r11.1\n1 1\n", 0, "Error reading data file: * SOLVE_EQUATION *", 0, 0, 0, 0, 0, 0, 0},
        {"r11.1\n1 1\n1 1\n* STATIC\n", 0, "Error reading data file: * STATIC *", 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        platform::RecordingPlatform rec;
        auto in = StreamWithText(c.text);
        CAnalysisSimulation sim;
        int nonLinear = 0;
        // The release line is good in all cases, so a failure here would be one of the test and
        // not of the line under study.
        ASSERT_EQ(sim.ReadRelease(in.get()), 1);
        EXPECT_EQ(sim.ReadSimulation(in.get(), nonLinear), c.result) << c.text;
        EXPECT_EQ(rec.LastText(), c.message) << c.text;
        // A failed read gives one message and a good one none, so neither silence nor a second
        // message can pass.
        EXPECT_EQ(rec.messages.size(), c.message[0] ? 1u : 0u) << c.text;
        EXPECT_EQ(sim.m_analysisType, c.type) << c.text;
        EXPECT_EQ(sim.m_motionType, c.motion) << c.text;
        EXPECT_EQ(nonLinear, c.nonLinear) << c.text;
        EXPECT_EQ(sim.m_tempDepend, c.temp) << c.text;
        EXPECT_EQ(sim.m_potential, c.potential) << c.text;
        EXPECT_EQ(sim.m_nodalForceMethod, c.nodal) << c.text;
        EXPECT_EQ(sim.m_phiOption, c.phi) << c.text;
    }
}

TEST(AnalysisSimulation, FlagLineFollowsTheAnalysisType)
{
    // `values` holds the first four columns, which follow from the type: STATIC 1, 2 or 3 for the
    // static kinds, else a 1 under AC or TRANSIENT. Steady state has zeros in all four and is
    // marked in the last column.
    struct Case {
        int type;
        const char* keyword;
        const char* values;
    } cases[] = {
        {ANALYSIS_MAGNETOSTATIC, "M-STATIC", "      1       0     0          0"},
        {ANALYSIS_AC, "STATIC", "      0       0     1          0"},
        {ANALYSIS_TRANSIENT, "STATIC", "      0       0     0          1"},
        {ANALYSIS_STEADY_STATE, "STATIC", "      0       0     0          0"},
        {ANALYSIS_ELECTROSTATIC, "E-STATIC", "      2       0     0          0"},
        {ANALYSIS_STATIONARY_CURRENT, "C-STATIC", "      3       0     0          0"},
    };
    for (const auto& c : cases) {
        CAnalysisSimulation sim;
        sim.m_analysisType = c.type;
        // Neither 5 nor 9 is a plain flag; both must come out as 1, in the flag line and in the
        // potential line.
        sim.m_tempDepend = 5;
        sim.m_phiOption = 9;
        auto out = StreamWithText("");
        sim.WriteSimulation(out.get(), 0);
        std::string text = StreamText(out.get());
        // The heading changes with the type as well: the first keyword is M-STATIC, E-STATIC,
        // C-STATIC or STATIC.
        EXPECT_NE(text.find(std::string("\n* ") + c.keyword + " * STEP * AC"), std::string::npos) << c.keyword;
        const std::string steady = c.type == ANALYSIS_STEADY_STATE ? "1" : "0";
        // DISPLACEMENT 0, NON_LINEAR 0, TEMP_DEPEND written 1 for any non-zero value
        const std::string line = std::string(c.values) + "          0            0            1            " + steady;
        // The searched text runs from the line break before the values to the next heading, so an
        // extra column would be noticed.
        EXPECT_NE(text.find("\n" + line + "\n* POTENTIAL"), std::string::npos) << c.type << "\n" << text;
        // Adjacent literals form one string, split here by column: potential 0, nodal force 0, Phi
        // option 1 from the 9 set above, fixed coordinate 0.
        EXPECT_NE(text.find("\n    0            " "    0               " "    1            " "    0\n"), std::string::npos);
    }
}

// What the solver reads otherwise than the line stands is read so and told, once per line and value.
TEST(AnalysisSimulation, FlagsOutOfRangeAndShortLinesAreReadAsTheSolverAndTold)
{
    // A flag out of range counts as 0 before the type is chosen: in "4 2 0 1 0 0 0 0" STATIC and
    // STEP drop out and TRANSIENT decides. When two valid flags compete, as STATIC and AC in "1 0
    // 1 0 0 0 0 0", STATIC wins and the whole line is told.
    struct Case {
        std::string text;
        bool currentRelease; // a file of this release: a line shorter than ours is told
        int type, motion, nonLinear, temp;
        const char* notes;
    } cases[] = {
        {Lines("0 0 0 0 5 2 0 0", "0 0 0 0"), true, ANALYSIS_MAGNETOSTATIC, 0, 0, 0,
         "line 4: DISPLACEMENT 5: read as 0\nline 4: NON_LINEAR 2: read as 0"},
        {Lines("0 0 5 -1 0 0 3 -1", "0 0 0 0"), true, ANALYSIS_MAGNETOSTATIC, 0, 0, 0,
         "line 4: AC 5: read as 0\nline 4: TRANSIENT -1: read as 0\nline 4: TEMP_DEPEND 3: read as 0\n"
         "line 4: STEADY_CURRENT -1: read as 0"},
        {Lines("4 2 0 1 0 0 0 0", "0 0 0 0"), true, ANALYSIS_TRANSIENT, 0, 0, 0,
         "line 4: STATIC 4: read as 0\nline 4: STEP 2: read as 0"},
        {Lines("1 0 1 0 0 0 0 0", "0 0 0 0"), true, ANALYSIS_MAGNETOSTATIC, 0, 0, 0,
         "line 4: 1 0 1 0 0 0 0 0: several analyses flagged: read as Magnetostatic"},
        // One flag short: read as the solver reads it, STEADY_CURRENT 0.
        {Lines("0 0 0 1 2 1 1", "0 0 0 0"), true, ANALYSIS_TRANSIENT, 2, 1, 1,
         "line 4: 0 0 0 1 2 1 1: holds 7 of the 8 values this release writes: the values left out are read as their "
         "defaults"},
        {Lines("0 0 0 1 2 1 1", "0"), false, ANALYSIS_TRANSIENT, 2, 1, 1, ""},
        {Lines("0 0 0 1 0 0 0 0 9", "0 0 0 0"), true, ANALYSIS_TRANSIENT, 0, 0, 0,
         "line 4: 0 0 0 1 0 0 0 0 9: \"9\" after the line's values is ignored"},
        {"  r8\n1 1\n1 1\n0 0 0 1 0 0 0 0\n0 0 0 0\n", false, ANALYSIS_TRANSIENT, 0, 0, 0, "line 1:   r8: read as release 0"},
        {"r11.1 of today\n1 1\n1 1\n0 0 0 1 0 0 0 0\n0 0 0 0\n", true, ANALYSIS_TRANSIENT, 0, 0, 0,
         "line 1: r11.1 of today: read as release 11.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        auto in = StreamWithText(c.text);
        CAnalysisSimulation sim;
        int nonLinear = 0;
        int read = 0;
        const std::string notes = testsupport::ToldWhile(in.get(), [&] {
            // Lives until the lambda returns, so it covers both reads. The same seven flags give a
            // note when it is true and none when it is false; the fields read are equal.
            sectionio::ScopedAllValuesNeeded current(c.currentRelease);
            // The && keeps the order and skips the simulation lines if the release is refused.
            return sim.ReadRelease(in.get()) && sim.ReadSimulation(in.get(), nonLinear);
        }, read);
        EXPECT_EQ(notes, c.notes);
        // Read on its own because notes are no failure: each of these files must still load.
        EXPECT_EQ(read, 1) << rec.LastText();
        EXPECT_EQ(sim.m_analysisType, c.type);
        EXPECT_EQ(sim.m_motionType, c.motion);
        EXPECT_EQ(nonLinear, c.nonLinear);
        EXPECT_EQ(sim.m_tempDepend, c.temp);
    }
}
