#include <gtest/gtest.h>

#include "TextFile.h"
#include "analysis/AnalysisSimulation.h"
#include "platform/RecordingPlatform.h"

#include <fstream>
#include <sstream>

using namespace analysis;
using testsupport::StreamText;
using testsupport::StreamWithText;

namespace {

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
    platform::RecordingPlatform rec;
    std::string golden = Fixture("header_ac.vdr");
    ASSERT_FALSE(golden.empty());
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
        double release;
        const char* message; // "" for none
    } cases[] = {
        {"*RLS_NO\nr11.1\n", 1, 11.1, ""},
        {"*RLS_NO\nr7.6\n", 1, 7.6, ""},
        {"*RLS_NO\n  r8\n", 1, 8.0, ""},
        {"*RLS_NO\nr11.2\n", 0, 11.2, "Release > 11.1 not supported"},
        {"*RLS_NO\nR11.1\n", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
        {"*RLS_NO\nrabc\n", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
        {"*RLS_NO\nr\n", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
        {"", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
        {"*RLS_NO\n", 0, 11.1, "Error reading data file: Not a valid Vendralume input file"},
    };
    for (const auto& c : cases) {
        platform::RecordingPlatform rec;
        auto in = StreamWithText(c.text);
        CAnalysisSimulation sim;
        EXPECT_EQ(sim.ReadRelease(in.get()), c.result) << c.text;
        EXPECT_DOUBLE_EQ(sim.m_fileRelease, c.release) << c.text;
        EXPECT_EQ(rec.LastText(), c.message) << c.text;
        if (!rec.messages.empty()) {
            bool release = std::string(c.message).rfind("Release", 0) == 0;
            EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, release ? 0u : unsigned(platform::MB_ICONERROR));
        }
    }
    CAnalysisSimulation sim;
    sim.m_fileRelease = 7.6;
    sim.Reset();
    EXPECT_DOUBLE_EQ(sim.m_fileRelease, 7.6);
    sim.SetCurrentRelease();
    EXPECT_DOUBLE_EQ(sim.m_fileRelease, 11.1);
    EXPECT_EQ(sim.m_strRelease, "r11.1");
}

TEST(AnalysisSimulation, SimulationLines)
{
    struct Case {
        std::string text;
        int result;
        const char* message;
        int type, motion, nonLinear, temp, potential, nodal, phi;
    } cases[] = {
        {Lines("0 0 1 0 0 0", "3"), 1, "", ANALYSIS_AC, 0, 0, 0, 3, 0, 0},
        {Lines("2 0 1 0 0 0 0 0", "0 0 0 0"), 1, "", ANALYSIS_ELECTROSTATIC, 0, 0, 0, 0, 0, 0},
        {Lines("3 0 0 0 0 0 0 0", "0"), 1, "", ANALYSIS_STATIONARY_CURRENT, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 1 0 0 0 1", "0"), 1, "", ANALYSIS_TRANSIENT, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 0 0 0 1", "0"), 1, "", ANALYSIS_STEADY_STATE, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 3 1 1 0", "0"), 1, "", ANALYSIS_MAGNETOSTATIC, 3, 1, 1, 0, 0, 0},
        // A flag outside its range is refused: as 0 it would read the project as another one.
        {Lines("0 0 0 0 5 0 0 0", "0"), 0, "Error reading data file: * DISPLACEMENT *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 -1 0 0 0", "0"), 0, "Error reading data file: * DISPLACEMENT *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 0 2 0 0", "0"), 0, "Error reading data file: * NON_LINEAR *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 0 0 2 0", "0"), 0, "Error reading data file: * TEMP_DEPEND *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 -1 0 0 0 0", "0"), 0, "Error reading data file: * TRANSIENT *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 -1 0 0 0 0 0", "0"), 0, "Error reading data file: * AC *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 0 0 0 0 0 0 -1", "0"), 0, "Error reading data file: * STEADY_CURRENT *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("4 0 0 0 0 0 0 0", "0"), 0, "Error reading data file: * STATIC *", 0, 0, 0, 0, 0, 0, 0},
        {Lines("0 2 0 0 0 0 0 0", "0"), 0, "Error reading data file: * STEP *", 0, 0, 0, 0, 0, 0, 0},
        // A value too many is damage like one too few.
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
        ASSERT_EQ(sim.ReadRelease(in.get()), 1);
        EXPECT_EQ(sim.ReadSimulation(in.get(), nonLinear), c.result) << c.text;
        EXPECT_EQ(rec.LastText(), c.message) << c.text;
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
        sim.m_tempDepend = 5;
        sim.m_phiOption = 9;
        auto out = StreamWithText("");
        sim.WriteSimulation(out.get(), 0);
        std::string text = StreamText(out.get());
        EXPECT_NE(text.find(std::string("\n* ") + c.keyword + " * STEP * AC"), std::string::npos) << c.keyword;
        const std::string steady = c.type == ANALYSIS_STEADY_STATE ? "1" : "0";
        // DISPLACEMENT 0, NON_LINEAR 0, TEMP_DEPEND written 1 for any non-zero value
        const std::string line = std::string(c.values) + "          0            0            1            " + steady;
        EXPECT_NE(text.find("\n" + line + "\n* POTENTIAL"), std::string::npos) << c.type << "\n" << text;
        EXPECT_NE(text.find("\n    0            " "    0               " "    1            " "    0\n"), std::string::npos);
    }
}
