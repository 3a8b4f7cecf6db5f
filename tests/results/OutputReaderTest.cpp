#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PostMeshFixture.h"
#include "platform/RecordingPlatform.h"
#include "results/OutputReader.h"

using namespace postProcessor;

namespace {

struct Loaded {
    CPostOutputData output;
    CConvergenceData convergence;
    int result = 0;
    int version = 0;
};

Loaded ReadOutputText(const std::string& text) {
    Loaded l;
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    parsers::COutputReader reader;
    l.result = reader.ReadOutputFile(&l.output, &l.convergence, f);
    l.version = reader.m_solverVersion;
    std::fclose(f);
    return l;
}

std::string ReadFixture(const std::string& name) {
    std::FILE* f = std::fopen(ResultFixture(name).c_str(), "rb");
    std::string text;
    if (!f)
        return text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    return text;
}

int ReadMotionText(const std::string& text, CPostMotionData& motion) {
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    parsers::CMotionReader reader;
    const int result = reader.ReadMotionFile(&motion, f);
    std::fclose(f);
    return result;
}

std::vector<int> GroupIds(const CPostOutputSet& set) {
    std::vector<int> ids;
    for (const auto& g : set.m_groups)
        ids.push_back(g.m_id);
    return ids;
}

std::vector<double> Values(const CPostOutputGroup& group) {
    std::vector<double> values;
    for (const auto& c : group.m_components)
        values.push_back(c.m_value);
    return values;
}

const std::string kStep = "*                            Step No.";

} // namespace

TEST(OutputReader, ReadsEveryBlockOfTheFixture) {
    platform::RecordingPlatform rec;
    Loaded l;
    {
        UniqueFile f = OpenRead(ResultFixture("output"));
        ASSERT_TRUE(f);
        parsers::COutputReader reader;
        l.result = reader.ReadOutputFile(&l.output, &l.convergence, f.get());
        EXPECT_EQ(reader.m_solverVersion, 11);
    }
    ASSERT_EQ(l.result, 1);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_FALSE(rec.progressActive);

    // Convergence: 3 nonlinear iterations and 12 + 15 + 9 ICCG iterations in step 1.
    ASSERT_EQ(l.convergence.m_steps.size(), 2u);
    const auto& c1 = l.convergence.m_steps[0];
    EXPECT_EQ(c1.m_stepNumber, 1);
    EXPECT_EQ(c1.m_nonlinearIterations, 3);
    EXPECT_EQ(c1.m_iccgIterations, 36);
    EXPECT_EQ(c1.m_iccgConverged, 0);
    EXPECT_EQ(c1.m_nonlinearConverged, 1);
    const auto& c2 = l.convergence.m_steps[1];
    EXPECT_EQ(c2.m_stepNumber, 2);
    EXPECT_EQ(c2.m_iccgIterations, 20);
    EXPECT_EQ(c2.m_nonlinearIterations, 1);
    EXPECT_EQ(c2.m_nonlinearConverged, 0);
    EXPECT_EQ(l.convergence.m_totalIccgIterations, 56);
    EXPECT_EQ(l.convergence.m_totalNonlinearIterations, 4);

    ASSERT_EQ(l.output.m_steps.size(), 2u);
    const auto& s1 = l.output.m_steps[0];
    EXPECT_EQ(s1.m_stepNumber, 1);
    EXPECT_DOUBLE_EQ(s1.m_time, 1.0e-3);
    std::vector<int> kinds;
    for (const auto& set : s1.m_sets)
        kinds.push_back(set.m_kind);
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    EXPECT_EQ(GroupIds(s1.m_sets[0]), (std::vector<int>{3, 12, 0}));
    EXPECT_EQ(Values(s1.m_sets[0].m_groups[0]), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(s1.m_sets[0].m_groups[2]), (std::vector<double>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(GroupIds(s1.m_sets[1]), (std::vector<int>{1, 2, 4, 0, -1, -2, -3}));
    EXPECT_DOUBLE_EQ(s1.m_sets[1].m_groups[5].m_components[0].m_value, 1.0);
    EXPECT_EQ(GroupIds(s1.m_sets[2]), (std::vector<int>{1, 2, 0}));
    EXPECT_DOUBLE_EQ(s1.m_sets[2].m_groups[2].m_components[0].m_value, 31.0);
    EXPECT_EQ(GroupIds(s1.m_sets[3]), (std::vector<int>{1, 2}));
    EXPECT_EQ(Values(s1.m_sets[4].m_groups[1]), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(Values(s1.m_sets[5].m_groups[1]), (std::vector<double>{2.0e-3, 0.25}));
    EXPECT_EQ(GroupIds(s1.m_sets[6]), (std::vector<int>{7}));
    EXPECT_EQ(Values(s1.m_sets[6].m_groups[0]), (std::vector<double>{100.0}));
    EXPECT_EQ(Values(s1.m_sets[7].m_groups[0]), (std::vector<double>{2.0, 0.0, 0.0}));
    EXPECT_EQ(Values(s1.m_sets[7].m_groups[1]), (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(GroupIds(s1.m_sets[8]), (std::vector<int>{5}));
    EXPECT_EQ(Values(s1.m_sets[8].m_groups[0]), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(Values(s1.m_sets[9].m_groups[0]), (std::vector<double>{1.0, 2.0, 0.0}));
    EXPECT_EQ(Values(s1.m_sets[10].m_groups[0]), (std::vector<double>{0, 0, 0, 0.1, 0.2, 0.3, 0.374}));
    for (const auto& set : s1.m_sets)
        for (const auto& group : set.m_groups)
            for (std::size_t c = 0; c < group.m_components.size(); ++c) {
                EXPECT_EQ(group.m_components[c].m_kind, set.m_kind);
                EXPECT_EQ(group.m_components[c].m_column, static_cast<int>(c));
            }

    const auto& s2 = l.output.m_steps[1];
    EXPECT_EQ(s2.m_stepNumber, 2);
    ASSERT_EQ(s2.m_sets.size(), 2u);
    EXPECT_EQ(Values(s2.m_sets[0].m_groups[0]), (std::vector<double>{3.0e-3})); // one value per loop
    EXPECT_EQ(Values(s2.m_sets[1].m_groups[0]), (std::vector<double>{4.0, 0.0, 0.0}));
}

TEST(OutputReader, OlderLayoutsFollowTheBannerVersion) {
    struct Case {
        const char* banner;
        int version;
    };
    for (Case c : {Case{"r9.4", 9}, Case{"r10.2", 10}, Case{"10", 10}, Case{"r11.1", 11}}) {
        SCOPED_TRACE(c.banner);
        platform::RecordingPlatform rec;
        const bool old = c.version <= 9;
        const std::string text = std::string("                        VENDR ") + c.banner + "\n" + kStep +
                                 "       1  T= 0.5\n***\n"
                                 "***   Force J*B (N) of regions\n  titles\n"
                                 "   MAT    3   1 1 1 1 1 1\n" +
                                 (old ? "      Total   2 2 2 2 2 2\n" : " Total   3 3 3 3 3 3\n") +
                                 "***   Force to nodes (N)\n  titles\n" +
                                 (old ? "   MAT No.  5   1 1 1 1 1 1\n   Total   4 4 4 4 4 4\n   Stator   5 5 5 5 5 5\n"
                                      : "   MAT  5   1 1 1 1 1 1\n Total   6 6 6 6 6 6\n Stator   7 7 7 7 7 7\n") +
                                 "\n";
        Loaded l = ReadOutputText(text);
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        ASSERT_EQ(l.result, 1);
        EXPECT_EQ(l.version, c.version);
        ASSERT_EQ(l.output.m_steps.size(), 1u);
        const auto& sets = l.output.m_steps[0].m_sets;
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(GroupIds(sets[0]), (std::vector<int>{3, 0}));
        EXPECT_EQ(GroupIds(sets[1]), (std::vector<int>{5, 0, -1}));
        EXPECT_DOUBLE_EQ(sets[0].m_groups[1].m_components[0].m_value, old ? 2.0 : 3.0);
        EXPECT_DOUBLE_EQ(sets[1].m_groups[2].m_components[0].m_value, old ? 5.0 : 7.0);
    }
    // A Total line of the other layout is a line of values that names no item of the block.
    platform::RecordingPlatform rec;
    Loaded other = ReadOutputText(kStep + "       1  T= 0.5\n***\n***   Force J*B (N)\n  titles\n"
                                          "      Total   2 2 2 2 2 2\n Total   3 3 3 3 3 3\n");
    EXPECT_EQ(other.result, 0);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading output file at line no: 5\nForce J*B (N): a line of values that names no item of the block."});
    rec.messages.clear();
    // the older material line in a newer file: the word "No." stands where the id does
    Loaded l = ReadOutputText(kStep + "       1  T= 0.5\n***\n***   Force to nodes (N)\n  titles\n"
                                      "   MAT No.  5   1 1 1 1 1 1\n Total   6 6 6 6 6 6\n\n");
    EXPECT_EQ(l.result, 0);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading output file at line no: 5\nForce to nodes (N): \"No.\" is no whole number."});
}

TEST(OutputReader, ConvergenceEdgesAndCrLf) {
    // Two time-step lines in a row: the first keeps zero counts and the rest up to the
    // next step line is passed over; CR LF line ends; a linear run ends at the ICCG total.
    const std::string text = "----- Time step        1\r\n"
                             "----- Time step        2\r\n"
                             "Non_linear iteration No. 1\r\n" +
                             kStep + "       4  T= 0.5\r\n***\r\n"
                             "*** Joule loss in sources\r\n  titles\r\n   1  5.0\r\n\r\n  a remark\r\n"
                             "----- Time step        3\r\n"
                             "x\r\n"
                             "*** ICCG converges\r\n  7\r\n"
                             "**** Total number of ICCG interations:         7\r\n";
    Loaded l = ReadOutputText(text);
    ASSERT_EQ(l.result, 1);
    ASSERT_EQ(l.convergence.m_steps.size(), 1u);
    EXPECT_EQ(l.convergence.m_steps[0].m_iccgIterations, 0);
    ASSERT_EQ(l.output.m_steps.size(), 1u);
    EXPECT_EQ(l.output.m_steps[0].m_stepNumber, 4);
    // The empty line ends the block even with CR LF ends.
    ASSERT_EQ(l.output.m_steps[0].m_sets.size(), 1u);
    EXPECT_EQ(GroupIds(l.output.m_steps[0].m_sets[0]), (std::vector<int>{1}));

    const std::string linear = "----- Time step        1\r\nx\r\n*** ICCG converges\r\n  7\r\n"
                               "**** Total number of ICCG interations:         7\r\n" +
                               kStep + "       1  T= 0.5\r\n";
    Loaded lin = ReadOutputText(linear);
    ASSERT_EQ(lin.convergence.m_steps.size(), 1u);
    EXPECT_EQ(lin.convergence.m_steps[0].m_iccgIterations, 7);
    EXPECT_EQ(lin.convergence.m_totalIccgIterations, 7);
    EXPECT_EQ(lin.convergence.m_totalNonlinearIterations, 0);
    EXPECT_EQ(lin.output.m_steps.size(), 1u);
}

TEST(OutputReader, IccgCountsBeyondAnIntAreRefusedWithTheirLine) {
    platform::RecordingPlatform rec;
    CPostOutputData output;
    CConvergenceData convergence;
    UniqueFile f = OpenRead(ResultFixture("output_iccg_overflow"));
    parsers::COutputReader reader;
    // its time-step line holds no step number, which is refused first
    EXPECT_EQ(reader.ReadOutputFile(&output, &convergence, f.get()), 0);
    EXPECT_EQ(rec.LastText(), "Error reading output file at line no: 1\ncolumns 17 to 24 hold no number.");

    Loaded one = ReadOutputText("----- Time step        1\n\n*** ICCG converges\n11111111111\n");
    EXPECT_EQ(one.result, 0);
    EXPECT_EQ(rec.LastText(), "Error reading output file at line no: 4");

    // Two counts that each fit but whose sum does not.
    Loaded sum = ReadOutputText("----- Time step        1\nx\n*** ICCG converges\n2147483000\n"
                                "*** ICCG converges\n1000\n");
    EXPECT_EQ(sum.result, 0);
    EXPECT_EQ(rec.LastText(), "Error reading output file at line no: 6");
}

TEST(OutputReader, AWordWhereANumberStandsIsRefusedWithItsLineAndBlock) {
    struct Case {
        std::string text;
        std::string message; // after "Error reading output file at line no: "
    };
    std::vector<Case> refused;
    const std::string network = kStep + "       2  T= 0.5\n***\n***  Network elements\n  titles\n   4  ";
    for (const char* word : {"1x", "nan", "-inf", "1e400", "0x10", "abc", "--"})
        refused.push_back({network + word + " 2.5\n", "5\nNetwork elements: \"" + std::string(word) + "\" is no number."});
    refused.push_back({kStep + "       2  T= 0.5\n***\n*** Joule loss in sources\n  titles\n   99999999999  1.0\n",
                       "5\nJoule loss in sources: \"99999999999\" is no whole number."});
    refused.push_back({kStep + "       2  T= 1e999\n", "1\n\"1e999\" is no number."});
    refused.push_back({kStep + "      2x  T= 0.5\n", "1\n\"2x\" is no whole number."});
    refused.push_back({"\n----- Time step       1x\n", "2\n\"1x\" is no whole number."});
    refused.push_back({"----- Time step        1\nx\n*** ICCG converges\n 7\n"
                       "**** Total number of ICCG interations:       12y\n",
                       "5\n\"12y\" is no whole number."});
    // fewer values than the block takes, here and in the fixture: the missing ones are not
    // taken from the lines below, nor read as 0
    refused.push_back({kStep + "       2  T= 0.5\n***\n*** Total magnetic energy in regions\n  titles\n   1  1.0 2.0\n"
                               "   2  1.0 2.0 3.0\n        Total  4.0 5.0 6.0\n",
                       "5\nTotal magnetic energy in regions: the line holds fewer values than the block takes."});
    refused.push_back({ReadFixture("damaged/output_short_jxb_line"),
                       "29\nTotal J*B Forces: the line holds fewer values than the block takes."});
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text.substr(0, 200));
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText(c.text);
        EXPECT_EQ(l.result, 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.LastText(), "Error reading output file at line no: " + c.message);
        EXPECT_EQ(rec.messages[0].type & platform::MB_ICONERROR, platform::MB_ICONERROR);
    }
    // "*****" is what the solver prints where a number overflowed its field: it reads as 0, and
    // the file says so once
    platform::RecordingPlatform rec;
    Loaded l = ReadOutputText(network + "***** 2.5\n   5  1.0 ******\n");
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                               "2 values of the output file overflowed their fields (\"*****\"): they read as 0."});
    EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
    ASSERT_EQ(l.output.m_steps.size(), 1u);
    EXPECT_EQ(Values(l.output.m_steps[0].m_sets.at(0).m_groups.at(0)), (std::vector<double>{0.0, 2.5, 0.0}));
    EXPECT_EQ(Values(l.output.m_steps[0].m_sets.at(0).m_groups.at(1)), (std::vector<double>{1.0, 0.0, 0.0}));
}

TEST(OutputReader, UnknownLinesAndACutOffBlockAreNotRefused) {
    platform::RecordingPlatform rec;
    // No banner, lines that match no marker, a block cut off by the end of the file.
    const std::string text = "garbage\n" + kStep + "       2  T= 0.5\n***\nnothing known\n"
                             "***  Network elements\n  titles\n   3  1.0 -2.5D+01\n   4  2.0";
    Loaded l = ReadOutputText(text);
    EXPECT_EQ(l.result, 1);
    EXPECT_TRUE(rec.messages.empty());
    ASSERT_EQ(l.output.m_steps.size(), 1u);
    EXPECT_EQ(l.output.m_steps[0].m_time, 0.5);
    const auto& set = l.output.m_steps[0].m_sets.at(0);
    EXPECT_EQ(GroupIds(set), (std::vector<int>{3, 4}));
    EXPECT_EQ(Values(set.m_groups[0]), (std::vector<double>{1.0, -25.0, 0.0}));
    EXPECT_TRUE(ReadOutputText("").output.m_steps.empty());
}

TEST(OutputReader, ARunStoppedInsideAStepKeepsTheStepsBeforeIt) {
    struct Case {
        std::string text;
        std::size_t steps;   // finished steps kept
        std::string warning; // the one message
    };
    const std::string step1 = kStep + "       1  T= 0.5\n***\n***   Total J*B Forces\n  titles\n   MAT    3   1 2 3 4 5 6\n"
                                      " Total   7 8 9 10 11 12\n";
    const std::string inside2 = "The output file ends inside step 2: the results of the steps before it are read.";
    const Case cases[] = {
        // the solver's file: ends after the first item of step 2's J*B block
        {ReadFixture("damaged/output_run_stopped_in_step2"), 1, inside2},
        // inside a nodal block, behind its header, inside an item line cut in the middle, and
        // inside an item whose values run on to the next line
        {step1 + kStep + "       2  T= 1.0\n***\n***   Total NODAL\n  titles\n   MAT   1   1 0 0 0 0 0\n", 1, inside2},
        {step1 + kStep + "       2  T= 1.0\n***\n*** Total magnetic energy in regions\n", 1, inside2},
        {step1 + kStep + "       2  T= 1.0\n***\n***   Total J*B Forces\n  titles\n   MAT    3   1 2", 1, inside2},
        {step1 + kStep + "       2  T= 1.0\n***\n***   Total J*B Forces\n  titles\n   MAT    3   1 2 3\n", 1, inside2},
        // the first step unfinished: no step, the convergence history stays
        {"----- Time step        1\n  x\n" + kStep + "       1  T= 0.5\n***\n*** Total Joule heatin loss in regions\n"
                                                    "  titles\n     1   10.5\n",
         0, "The output file ends inside step 1: the results of the steps before it are read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText(c.text);
        EXPECT_EQ(l.result, 1);
        ASSERT_EQ(l.output.m_steps.size(), c.steps);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.warning});
        EXPECT_EQ(rec.messages.at(0).type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
        if (c.steps > 0) {
            EXPECT_EQ(l.output.m_steps[0].m_stepNumber, 1);
            EXPECT_FALSE(l.output.m_steps[0].m_sets.empty());
        }
    }
    // The fixture's first step is whole, and so is its convergence history.
    Loaded l = ReadOutputText(ReadFixture("damaged/output_run_stopped_in_step2"));
    EXPECT_EQ(l.output.m_steps.at(0).m_sets.size(), 11u);
    EXPECT_EQ(l.convergence.m_steps.size(), 2u);
}

TEST(OutputReader, ItemValuesMayRunOnToTheNextLine) {
    platform::RecordingPlatform rec;
    Loaded l = ReadOutputText(kStep + "       1  T= 0.5\n***\n***   Total J*B Forces\n  titles\n"
                                      "   MAT    3   1 2 3\n      4 5\n   6\n Total   7 8 9 10 11\n  12\n"
                                      "*   B by v_element integration (T)\n l1\n l2\n l3\n l4\n   1  0 0 0\n 0.1 0.2 0.3 0.374\n\n");
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    ASSERT_EQ(l.result, 1);
    const auto& sets = l.output.m_steps.at(0).m_sets;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(Values(sets[0].m_groups.at(0)), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Values(sets[0].m_groups.at(1)), (std::vector<double>{7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(Values(sets[1].m_groups.at(0)), (std::vector<double>{0, 0, 0, 0.1, 0.2, 0.3, 0.374}));
}

// Damaged lines of every block: a value too many or too few, a line doubled or deleted, an item
// word, a Total line or a header damaged. Each is refused with its line and block.
TEST(OutputReader, DamagedLinesAreRefusedWithTheirLineAndBlock) {
    struct Case {
        std::string text;
        std::string message; // after "Error reading output file at line no: "
    };
    const std::string h = kStep + "       1  T= 0.5\n***\n"; // lines 1 and 2
    const std::string jxb = "***   Total J*B Forces\n  titles\n";
    const std::string nodal = "***   Total NODAL\n  titles\n";
    const std::string regions = "*** Total Joule heatin loss in regions\n  titles\n";
    const std::string energy = "*** Total magnetic energy in regions\n  titles\n";
    const std::string loops = "*            Magnetic fluxes of flux loops\n l1\n l2\n l3\n  loop name flux\n";
    const std::string sources = "***  Sources   *\n  titles\n";
    const std::string network = "***  Network elements\n  titles\n";
    const std::string bint = "*   B by v_element integration (T)\n l1\n l2\n l3\n l4\n";
    const std::string more = ": the line holds more values than the block takes.";
    const std::string fewer = ": the line holds fewer values than the block takes.";
    const Case cases[] = {
        // the reproducers: an item word damaged, and a force line with 7 values for 6
        {ReadFixture("damaged/output_item_word_damaged"), "37\nTotal NODAL: a line of values that names no item of the block."},
        {ReadFixture("damaged/output_item_extra_value"), "37\nTotal NODAL" + more},
        // a value too many
        {h + jxb + "   MAT    3   1 2 3 4 5 6 7\n Total 1 1 1 1 1 1\n", "5\nTotal J*B Forces" + more},
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1 1\n", "6\nTotal J*B Forces" + more},
        {h + regions + "     1   10.5 3\n        Total   31.0\n", "5\nTotal Joule heatin loss in regions" + more},
        {h + energy + "   1  1.0 2.0 3.0 4.0\n        Total  4.0 5.0 6.0\n", "5\nTotal magnetic energy in regions" + more},
        {h + loops + "   1  loopA  1.0e-3  0.5\n\n", "8\nMagnetic fluxes of flux loops" + more},
        {h + sources + "   1  1.0 2.0 3.0 4.0\n\n", "5\nSources" + more},
        {h + network + "   3  1.0 2.0 3.0 4.0\n\n", "5\nNetwork elements" + more},
        {h + bint + "   1  0 0 0 0.1 0.2 0.3 0.374 9\n\n", "8\nB by v_element integration (T)" + more},
        // a value too few: not taken from the next item, nor read as 0
        {h + jxb + "   MAT    3   1 2 3 4 5\n   MAT    4   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n", "5\nTotal J*B Forces" + fewer},
        {h + regions + "     1\n     2   20.5\n        Total   31.0\n", "5\nTotal Joule heatin loss in regions" + fewer},
        {h + bint + "   1  0 0 0 0.1 0.2 0.3\n   2  0 0 0 0.1 0.2 0.3 0.4\n\n", "8\nB by v_element integration (T)" + fewer},
        // a line doubled
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         "6\nTotal J*B Forces: item 3 is given twice in the block."},
        {h + network + "   3  1.0 2.0\n   3  1.0 2.0\n\n", "6\nNetwork elements: item 3 is given twice in the block."},
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n Total 1 1 1 1 1 1\n",
         "7\na line of values behind the end of the block."},
        {h + nodal + "   MAT   1   1 0 0 0 0 0\n Total 1 1 1 1 1 1\n Stator 1 1 1 1 1 1\n Stator 1 1 1 1 1 1\n",
         "8\na line of values behind the end of the block."},
        // a line deleted: the Total line, or the empty line that ends a block inserted
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n" + energy + "   1  1.0 2.0 3.0\n        Total  4.0 5.0 6.0\n",
         "6\nTotal J*B Forces: the block ends without its Total line."},
        {h + regions + "     1   10.5\n" + kStep + "       2  T= 0.5\n", "6\nTotal Joule heatin loss in regions: the block ends without its Total line."},
        {h + network + "   3  1.0 2.0\n\n   4  1.0 2.0\n\n", "7\na line of values behind the end of the block."},
        // a keyword damaged: an item word, the Total line, a Stator line, a block or step header
        {h + jxb + "   MA7    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n", "5\nTotal J*B Forces: a line of values that names no item of the block."},
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n Tota1 1 1 1 1 1 1\n", "6\nTotal J*B Forces: a line of values that names no item of the block."},
        {h + regions + "     1   10.5\n        Tota1   31.0\n", "6\nTotal Joule heatin loss in regions: \"Tota1\" is no whole number."},
        {h + nodal + "   MAT   1   1 0 0 0 0 0\n Total 1 1 1 1 1 1\n Stat0r 1 1 1 1 1 1\n",
         "7\na line of values behind the end of the block."},
        {h + "***   Tota1 J*B Forces\n  titles\n   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         "3\nthe line is a damaged step or block header."},
        {h + "*** Total Joule heatin loss in regoins\n  titles\n     1   10.5\n        Total   31.0\n",
         "3\nthe line is a damaged step or block header."},
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n*                            Stap No.       2  T= 1.0\n",
         "7\nthe line is a damaged step or block header."},
        {"----- Time step        1\n  x\n----- Tine step        2\n  x\n", "3\nthe line is a damaged step header."},
        // a header damaged past recognition: the items of its block stand outside any block
        {h + "*** Total Joule heatin loss in x\n  titles\n     1   10.5\n        Total   31.0\n",
         "5\na line of values outside any block: its block header may be damaged."},
        {h + "x  Sources   *\n  titles\n   1  2.0\n\n", "5\na line of values outside any block: its block header may be damaged."},
        {h + "***   Total J*B x\n  titles\n   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         "5\na line of values outside any block: its block header may be damaged."},
        {h + "*            Magnetic fluxes of x\n l1\n l2\n l3\n  loop name flux\n   1  loopA  1.0e-3\n\n",
         "8\na line of values outside any block: its block header may be damaged."},
        // a title line deleted, or swapped with the header: the first item would be read as a title
        {h + "***   Total J*B Forces\n   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         "4\nTotal J*B Forces: a line of values where the block's titles stand: a title line is missing."},
        {h + "  titles\n*** Total Joule heatin loss in regions\n     1   10.5\n     2   20.5\n        Total   31.0\n",
         "5\nTotal Joule heatin loss in regions: a line of values where the block's titles stand: a title line is missing."},
        {h + "*            Magnetic fluxes of flux loops\n l1\n l2\n  loop name flux\n   1  loopA  1.0e-3\n   2  loopB  2.0e-3\n\n",
         "7\nMagnetic fluxes of flux loops: a line of values where the block's titles stand: a title line is missing."},
        // the step header deleted: the blocks behind it stand in no step, or in the step before
        {h + sources + "   1  2.0\n\n" + sources + "   1  4.0\n\n",
         "7\nthe block is given twice in the step: the step header before it is missing or damaged."},
        {"  a line\n" + jxb + "   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         "2\na block outside any step: the step header before it is missing or damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 300));
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText(c.text);
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading output file at line no: " + c.message});
    }
}

// "*****" is what the solver prints where a number overflowed its field: read as 0 with one
// warning, in a value and in an integer field alike. A blank integer field is a number missing.
TEST(OutputReader, OverflowedAndBlankFields) {
    const std::string sources = "***  Sources   *\n  titles\n";
    {
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText(kStep + "       1  T= 0.5\n***\n" + sources + "   1  ***** 2.0\n\n");
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"1 value of the output file overflowed its field (\"*****\"): it reads as 0."});
        EXPECT_EQ(Values(l.output.m_steps.at(0).m_sets.at(0).m_groups.at(0)), (std::vector<double>{0.0, 2.0, 0.0}));
    }
    {
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText("----- Time step ********\n  x\n" + kStep + "********  T= 0.5\n***\n" + sources + "   1  1.0\n\n");
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                                   "2 values of the output file overflowed their fields (\"*****\"): they read as 0."});
        EXPECT_EQ(l.convergence.m_steps.at(0).m_stepNumber, 0);
        EXPECT_EQ(l.output.m_steps.at(0).m_stepNumber, 0);
        EXPECT_DOUBLE_EQ(l.output.m_steps.at(0).m_time, 0.5);
    }
    {
        // Ids that overflowed read as 0 and are no item given twice; an ICCG count that
        // overflowed adds 0 to its step.
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText("----- Time step        1\n  x\n*** ICCG converges\n*****\n*** ICCG converges\n   12\n"
                                  "**** Total number of ICCG interations:        12\n" +
                                  kStep + "       1  T= 0.5\n***\n" + sources + "*****  1.0\n******  2.0 3.0\n   4  4.0\n\n");
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{
                                   "3 values of the output file overflowed their fields (\"*****\"): they read as 0."});
        ASSERT_EQ(l.convergence.m_steps.size(), 1u);
        EXPECT_EQ(l.convergence.m_steps[0].m_iccgIterations, 12);
        const auto& set = l.output.m_steps.at(0).m_sets.at(0);
        EXPECT_EQ(GroupIds(set), (std::vector<int>{0, 0, 4}));
        EXPECT_EQ(Values(set.m_groups.at(1)), (std::vector<double>{2.0, 3.0, 0.0}));
    }
    {
        // A run stopped after an overflowed value: both are told, each once.
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText(kStep + "       1  T= 0.5\n***\n" + sources + "   1  ***** 2.0\n\n" + kStep +
                                  "       2  T= 1.0\n***\n*** Total magnetic energy in regions\n  titles\n   1  1.0 *****");
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(rec.Texts(), (std::vector<std::string>{
                                   "The output file ends inside step 2: the results of the steps before it are read.",
                                   "2 values of the output file overflowed their fields (\"*****\"): they read as 0."}));
        EXPECT_EQ(l.output.m_steps.size(), 1u);
    }
    struct Blank {
        std::string text;
        std::string message;
    };
    const Blank blanks[] = {
        {kStep + "          T= 0.5\n", "1\ncolumns 38 to 45 hold no number."},
        {kStep + "\n", "1\ncolumns 38 to 45 hold no number."},
        {"----- Time step           t = 0.1\n", "1\ncolumns 17 to 24 hold no number."},
        {"----- Time step        1\nx\n*** ICCG converges\n 7\n**** Total number of ICCG interations:           \n",
         "5\ncolumns 40 to 49 hold no number."},
    };
    for (const Blank& b : blanks) {
        SCOPED_TRACE(b.text);
        platform::RecordingPlatform rec;
        EXPECT_EQ(ReadOutputText(b.text).result, 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading output file at line no: " + b.message});
    }
}

TEST(MotionReader, ReadsRecordsOfFourColumns) {
    platform::RecordingPlatform rec;
    UniqueFile f = OpenRead(ResultFixture("motion"));
    ASSERT_TRUE(f);
    CPostMotionData motion;
    parsers::CMotionReader reader;
    ASSERT_EQ(reader.ReadMotionFile(&motion, f.get()), 1);
    EXPECT_TRUE(rec.messages.empty());
    ASSERT_EQ(motion.m_steps.size(), 3u);
    std::vector<std::vector<double>> expected = {{0, 0, 0}, {0.01, 10.0, 5.5}, {0.02, 20.0, 6.5}};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& step = motion.m_steps[i];
        EXPECT_EQ(step.m_stepNumber, static_cast<int>(i));
        EXPECT_DOUBLE_EQ(step.m_time, 0.001 * static_cast<double>(i));
        ASSERT_EQ(step.m_sets.size(), 1u);
        EXPECT_EQ(step.m_sets[0].m_kind, kMotion);
        ASSERT_EQ(step.m_sets[0].m_groups.size(), 1u);
        EXPECT_EQ(step.m_sets[0].m_groups[0].m_id, 1);
        EXPECT_EQ(Values(step.m_sets[0].m_groups[0]), expected[i]);
    }
}

TEST(MotionReader, HeaderVariantsAndFailures) {
    struct Case {
        const char* text;
        int result;
        std::size_t steps;
        std::size_t columns;
    };
    const Case cases[] = {
        {"2\ntitles\n0 1 2 3\n1 4 5 6\n", 1, 2, 3},           // only R: four columns
        {"3 6\ntitles\n0 1 2 3 4 5\n1 1 1 1 1 1\n2 2 2 2 2 2\n", 1, 3, 5},
        {"0\ntitles\n0 1 2 3\n", 1, 1, 3},                   // R of 0 reads one record
        {"1 2\ntitles\n0 9\n", 1, 1, 1},
        {"* only comments\n", 0, 0, 0},                      // no header
        {"x y\ntitles\n", 0, 0, 0},                          // header without numbers
        {"2 4\n", 0, 0, 0},                                  // no title line
        {"2 4\ntitles\n0 1\n", 0, 0, 0},                     // first record of two numbers
        {"2 2000000000\ntitles\n0 1\n1 1\n", 0, 1, 3},       // a column count beyond the file fails at its end
        {"2 4\ntitles\n0 1 2 3\n1 1 1 1\n2 2 2 2\n", 0, 2, 3}, // more records than the header counts
        {"1 4\ntitles\n0 1 2 3\n\n* end\n", 1, 1, 3},        // blank and comment lines behind them
        {"-1 4\ntitles\n0 1 2 3\n1 1 1 1\n", 0, 0, 0},      // counts out of range
        {"2 -4\ntitles\n0 1 2 3\n1 1 1 1\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), c.result);
        EXPECT_EQ(motion.m_steps.size(), c.steps);
        if (!motion.m_steps.empty()) {
            EXPECT_EQ(motion.m_steps[0].m_sets[0].m_groups[0].m_components.size(), c.columns);
        }
        if (c.result == 0) {
            ASSERT_EQ(rec.messages.size(), 1u);
            EXPECT_EQ(rec.messages[0].text.rfind("Error reading output file at line no: ", 0), 0u);
        } else {
            EXPECT_TRUE(rec.messages.empty());
        }
    }
}

TEST(MotionReader, AValueThatIsNoWholeNumberIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        int line; // named in the message
    };
    const Case cases[] = {
        {"* comment\n2 x\ntitles\n0 1 2 3\n1 1 1 1\n", 2},  // header: a word where C stands
        {"2 1x\ntitles\n0 1 2 3\n1 1 1 1\n", 1},
        {"99999999999 4\ntitles\n0 1 2 3\n", 1},
        {"2 4\ntitles\n* comment\n0 1 2 abc\n1 1 1 1\n", 4}, // first record: the force a word
        {"2 4\ntitles\n0 nan 2 3\n1 1 1 1\n", 3},
        {"2 4\ntitles\n0 1 2 3\n1 1 inf 1\n", 4},          // later records, token by token
        {"2 4\ntitles\n0 1 2 3\n1 1 1e400 1\n", 4},
        {"2 4\ntitles\n0 1 2 3\n1 1 ***** 1\n", 4},
        {"3 4\ntitles\n0 1 2 3\nabc 1 1 1\n2 2 2 2\n", 4},
        {"2 4\ntitles\n0 1 2 3\n1 1\n2x\n", 5},            // a value lent by the next line
        {"2 3\ntitles\n0 -1.5 NaN\n1 1 1\n", 3},           // C other than 4: first record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        const std::string text = rec.LastText();
        EXPECT_EQ(text.substr(0, text.find('\n')), "Error reading output file at line no: " + std::to_string(c.line));
    }
}

// A run that stopped early leaves fewer records than its header announces, the last perhaps cut
// in the middle: the whole records are read, with one warning.
TEST(MotionReader, ARunStoppedEarlyKeepsItsWholeRecords) {
    struct Case {
        const char* text;
        std::size_t steps;
        const char* warning;
    };
    const Case cases[] = {
        {"3 4\ntitles\n0 1 2 3\n1 1 1 1\n", 2, "The motion file ends after 2 of its 3 records: the records before its end are read."},
        {"3 4\ntitles\n0 1 2 3\n1 1 1\n", 1, "The motion file ends after 1 of its 3 records: the records before its end are read."},
        {"5 3\ntitles\n0 1 2\n1 1 1\n2 2\n", 2, "The motion file ends after 2 of its 5 records: the records before its end are read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), 1);
        EXPECT_EQ(motion.m_steps.size(), c.steps);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{c.warning});
    }
    // a file that ends inside its first record holds nothing to show
    platform::RecordingPlatform rec;
    CPostMotionData motion;
    EXPECT_EQ(ReadMotionText("3 3\ntitles\n0 1\n", motion), 0);
}

TEST(MotionReader, HeaderCountsAreCheckedAgainstTheRecords) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {ReadFixture("damaged/motion_records_m1"), "1\nThe header's record count -1 is out of range."},
        {"2 1\ntitles\n0\n1\n", "1\nThe header's column count 1 is out of range."},
        // a record a value short would take the next record's time in its place
        {"3 4\ntitles\n0 1 2 3\n1 1 1\n2 2 2 2\n", "4\nThe record does not end with its line: the header announces 4 columns."},
        {"2 3\ntitles\n0 1 2\n1 1 1 1\n", "4\nThe record does not end with its line: the header announces 3 columns."},
        {"2 4\ntitles\n0 1 2 3 4\n1 1 1 1\n", "3\nThe record does not end with its line: the header announces 4 columns."},
        {"2 4\ntitles\n0 1 2 3\n1 1 1 1\n2 2 2 2\n", "5\nThe header announces 2 records; the file holds more."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading output file at line no: " + c.message});
    }
}
