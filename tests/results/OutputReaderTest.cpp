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

// The path the messages name (the text is read from a temporary file).
const std::string kPath = "run/output";

Loaded ReadOutputText(const std::string& text) {
    Loaded l;
    std::FILE* f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    parsers::COutputReader reader;
    l.result = reader.ReadOutputFile(&l.output, &l.convergence, f, kPath);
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
    const int result = reader.ReadMotionFile(&motion, f, "run/motion");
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

// A refusal: the file, the line, what stood there and why.
std::string Refused(const std::string& path, int line, const std::string& stood, const std::string& reason) {
    return "Error reading output file '" + path + "' at line no: " + std::to_string(line) +
           (stood.empty() ? std::string() : "\n\"" + stood + "\"") + "\n" + reason;
}

// The one warning of a file read otherwise than it stands; each note "line N: "stood": read".
std::string ToldText(const std::string& file, const std::vector<std::string>& notes) {
    std::string text = file + " was read otherwise than it stands in " +
                       (notes.size() == 1 ? std::string("1 place:\n") : std::to_string(notes.size()) + " places:\n");
    for (const std::string& note : notes)
        text += "\n" + note;
    return text;
}

// The warning of a file cut short: where it ends, what is kept, and the notes before the end.
std::string CutText(const std::string& file, const std::string& where, const std::string& kept,
                    const std::vector<std::string>& notes = {}) {
    std::string text = file + " ends inside " + where + ", where a stopped run would leave it: " + kept;
    if (!notes.empty())
        text += "\n\n" + ToldText("Before its end, the file", notes);
    return text;
}

std::string StepKept(int step) {
    return "the steps before it are read, and step " + std::to_string(step) +
           " as far as it stands (an item cut short is left out).";
}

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
    // A Total line of the other layout is a line of values that names no item of the block: passed
    // over, as the solver's log is read, and told.
    platform::RecordingPlatform rec;
    Loaded other = ReadOutputText(kStep + "       1  T= 0.5\n***\n***   Force J*B (N)\n  titles\n"
                                          "      Total   2 2 2 2 2 2\n Total   3 3 3 3 3 3\n");
    EXPECT_EQ(other.result, 1);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{ToldText(
                               "The output file '" + kPath + "'",
                               {"line 5: \"      Total   2 2 2 2 2 2\": a line of values that names no item of the block: passed over"})});
    EXPECT_EQ(GroupIds(other.output.m_steps.at(0).m_sets.at(0)), (std::vector<int>{0}));
    rec.messages.clear();
    // the older material line in a newer file: the word "No." stands where the id does
    Loaded l = ReadOutputText(kStep + "       1  T= 0.5\n***\n***   Force to nodes (N)\n  titles\n"
                                      "   MAT No.  5   1 1 1 1 1 1\n Total   6 6 6 6 6 6\n\n");
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{ToldText(
                               "The output file '" + kPath + "'",
                               {"line 5: \"   MAT No.  5   1 1 1 1 1 1\": \"No.\": read as 0",
                                "line 5: \"   MAT No.  5   1 1 1 1 1 1\": more values than the block takes (6): those behind them are passed over"})});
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

TEST(OutputReader, UnknownLinesAndACutOffBlockAreNotRefused) {
    platform::RecordingPlatform rec;
    // No banner, lines that match no marker, a block cut off by the end of the file inside its
    // last line (no line end): read, with one warning that its last value may be cut short.
    const std::string text = "garbage\n" + kStep + "       2  T= 0.5\n***\nnothing known\n"
                             "***  Network elements\n  titles\n   3  1.0 -2.5D+01\n   4  2.0";
    Loaded l = ReadOutputText(text);
    EXPECT_EQ(l.result, 1);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{CutText(
                               "The output file '" + kPath + "'", "step 2 (line 8)",
                               "everything is read, but the last value of its last line may be cut short (the line has no line end).")});
    ASSERT_EQ(l.output.m_steps.size(), 1u);
    EXPECT_EQ(l.output.m_steps[0].m_time, 0.5);
    const auto& set = l.output.m_steps[0].m_sets.at(0);
    EXPECT_EQ(GroupIds(set), (std::vector<int>{3, 4}));
    EXPECT_EQ(Values(set.m_groups[0]), (std::vector<double>{1.0, -25.0, 0.0}));
    rec.messages.clear();
    // with its line end the same file is whole
    EXPECT_EQ(ReadOutputText(text + "\n").output.m_steps.size(), 1u);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_TRUE(ReadOutputText("").output.m_steps.empty());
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

// The reader refuses only where a value cannot be held (nan, inf, beyond range) or where values
// would be taken from the next item; the message names the file, the line, what stood there and
// the block.
TEST(OutputReader, RefusedOnlyWhereAValueCannotBeHeld) {
    struct Case {
        std::string text;
        int line;
        std::string stood;
        std::string reason;
    };
    const std::string network = kStep + "       2  T= 0.5\n***\n***  Network elements\n  titles\n   4  ";
    std::vector<Case> refused;
    for (const char* word : {"nan", "-inf", "1e400", "INF"})
        refused.push_back({network + word + " 2.5\n", 5, "   4  " + std::string(word) + " 2.5",
                           "Network elements: \"" + std::string(word) + "\" is no finite number."});
    refused.push_back({kStep + "       2  T= 0.5\n***\n*** Joule loss in sources\n  titles\n   99999999999  1.0\n", 5,
                       "   99999999999  1.0", "Joule loss in sources: \"99999999999\" does not fit an integer."});
    refused.push_back({kStep + "       2  T= 1e999\n", 1, kStep + "       2  T= 1e999", "\"1e999\" is no finite number."});
    // ICCG counts beyond an int, alone or summed over a time step
    refused.push_back({ReadFixture("output_iccg_overflow"), 4, "11111111111", "\"11111111111\" does not fit an integer."});
    refused.push_back({"----- Time step        1\nx\n*** ICCG converges\n2147483000\n*** ICCG converges\n1000\n", 6, "1000",
                       "the ICCG iterations of the time step add up beyond an integer."});
    // fewer values than the block takes: the missing ones are not taken from the next item
    refused.push_back({kStep + "       2  T= 0.5\n***\n*** Total magnetic energy in regions\n  titles\n   1  1.0 2.0\n"
                               "   2  1.0 2.0 3.0\n        Total  4.0 5.0 6.0\n",
                       5, "", "Total magnetic energy in regions: the line holds fewer values than the block takes."});
    refused.push_back({ReadFixture("damaged/output_short_jxb_line"), 29, "",
                       "Total J*B Forces: the line holds fewer values than the block takes."});
    for (const Case& c : refused) {
        SCOPED_TRACE(c.text.substr(0, 200));
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText(c.text);
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{Refused(kPath, c.line, c.stood, c.reason)});
        EXPECT_EQ(rec.messages.at(0).type & platform::MB_ICONERROR, platform::MB_ICONERROR);
    }
}

// No line of the file is refused for what it says: it is read as the solver's log is read, and
// one warning after the read lists each line read otherwise. Lines that match no marker say
// nothing.
TEST(OutputReader, LinesReadOtherwiseAreToldOnce) {
    struct Case {
        std::string text;
        std::vector<std::string> notes;
    };
    const std::string h = kStep + "       1  T= 0.5\n***\n"; // lines 1 and 2
    const std::string jxb = "***   Total J*B Forces\n  titles\n";
    const std::string nodal = "***   Total NODAL\n  titles\n";
    const std::string regions = "*** Total Joule heatin loss in regions\n  titles\n";
    const std::string sources = "***  Sources   *\n  titles\n";
    const std::string energy = "*** Total magnetic energy in regions\n  titles\n";
    const std::string next = kStep + "       2  T= 1.0\n***\n" + sources + "   1  2.0\n\n";
    const std::string network = kStep + "       2  T= 0.5\n***\n***  Network elements\n  titles\n   4  ";
    const std::string iccg = "----- Time step        1\nx\n*** ICCG converges\n";
    const Case cases[] = {
        // a word where a number stands: its leading number, or 0
        {network + "1x 2.5\n", {"line 5: \"   4  1x 2.5\": \"1x\": read as 1"}},
        {network + "abc 2.5\n", {"line 5: \"   4  abc 2.5\": \"abc\": read as 0"}},
        {network + "-- 2.5\n", {"line 5: \"   4  -- 2.5\": \"--\": read as 0"}},
        {network + "***** 2.5\n   5  1.0 ******\n",
         {"line 5: \"   4  ***** 2.5\": \"*****\": read as 0", "line 6: \"   5  1.0 ******\": \"******\": read as 0"}},
        // ids the solver could not print read as 0 and are no item given twice; an ICCG count
        // that overflowed adds 0
        {h + sources + "*****  1.0\n******  2.0 3.0\n   4  4.0\n\n",
         {"line 5: \"*****  1.0\": \"*****\": read as 0", "line 6: \"******  2.0 3.0\": \"******\": read as 0"}},
        {iccg + "*****\n*** ICCG converges\n   12\n**** Total number of ICCG interations:        12\n",
         {"line 4: \"*****\": an ICCG count \"*****\": read as 0"}},
        {kStep + "      2x  T= 0.5\n***\n" + sources + "   1  2.0\n\n",
         {"line 1: \"" + kStep + "      2x  T= 0.5\": step number \"2x\": read as 2"}},
        {kStep + "          T= 0.5\n***\n" + sources + "   1  2.0\n\n",
         {"line 1: \"" + kStep + "          T= 0.5\": step number missing: read as 0"}},
        {"----- Time step       1x\nx\n*** ICCG converges\n 7\n**** Total number of ICCG interations:         7\n",
         {"line 1: \"----- Time step       1x\": time step number \"1x\": read as 1"}},
        {iccg + " 7x\n**** Total number of ICCG interations:       12y\n",
         {"line 4: \" 7x\": an ICCG count \"7x\": read as 7", "line 5: \"**** Total number of ICCG interations:       12y\": the ICCG total \"12y\": read as 12"}},
        // an ICCG total that runs past its field is read as far as the field goes
        {iccg + " 7\n**** Total number of ICCG interations: 123456789012\n",
         {"line 5: \"**** Total number of ICCG interations: 123456789012\": the ICCG total \"123456789012\": read as 1234567890"}},
        {"----- Time step        1\n  x\n----- Tine step        2\n  x\n**** Total number of ICCG interations:         7\n",
         {"line 3: \"----- Tine step        2\": looks like a damaged step header: passed over"}},
        // the reproducers: an item word damaged, a value too many
        {ReadFixture("damaged/output_item_word_damaged"),
         {"line 37: \"   MA7   2   2.0 0 0 0 0 0\": a line of values that names no item of the block: passed over"}},
        {ReadFixture("damaged/output_item_extra_value"),
         {"line 37: \"   MAT   2   2.0 0 7 0 0 0 0\": more values than the block takes (6): those behind them are passed over"}},
        {h + sources + "   1  2.0 3.0 4.0 5.0\n\n",
         {"line 5: \"   1  2.0 3.0 4.0 5.0\": more values than the block takes (3): those behind them are passed over"}},
        // an item given twice: both are read
        {h + sources + "   1  2.0\n   1  3.0\n\n", {"line 6: \"   1  3.0\": item 1 is given twice in the block: both are read"}},
        // a Total line missing or damaged: the block ends at the next header
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n" + energy + "   1  1.0 2.0 3.0\n        Total  4.0 5.0 6.0\n",
         {"line 6: \"*** Total magnetic energy in regions\": the block before this line ends without its Total line: no total is read"}},
        {h + jxb + "   MAT    3   1 2 3 4 5 6\n Tota1 1 1 1 1 1 1\n" + next,
         {"line 6: \" Tota1 1 1 1 1 1 1\": a line of values that names no item of the block: passed over",
          "line 7: \"" + kStep + "       2  T= 1.0\": the block before this line ends without its Total line: no total is read"}},
        {h + regions + "     1   10.5\n        Tota1   31.0\n" + next,
         {"line 6: \"        Tota1   31.0\": \"Tota1\": read as 0",
          "line 7: \"" + kStep + "       2  T= 1.0\": the block before this line ends without its Total line: no total is read"}},
        {h + nodal + "   MAT   1   1 0 0 0 0 0\n Total 1 1 1 1 1 1\n Stat0r 1 1 1 1 1 1\n",
         {"line 7: \" Stat0r 1 1 1 1 1 1\": a line of values behind the end of the block: passed over"}},
        // a header damaged: passed over with its block, told once
        {h + "***   Tota1 J*B Forces\n  titles\n   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         {"line 3: \"***   Tota1 J*B Forces\": looks like a damaged step or block header: passed over with the lines behind it"}},
        {h + "*** Total Joule heatin loss in x\n  titles\n     1   10.5\n        Total   31.0\n",
         {"line 5: \"     1   10.5\": a line of values outside any block: passed over"}},
        // a title line missing: the item where it stood is passed over with it
        {h + "***   Total J*B Forces\n   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         {"line 4: \"   MAT    3   1 2 3 4 5 6\": a line of values where the block's titles stand (a title line may be missing): passed over"}},
        // the step header lost: a block given twice is read into the step before it
        {h + sources + "   1  2.0\n\n" + sources + "   1  4.0\n\n",
         {"line 7: \"***  Sources   *\": the block is given twice in step 1 (the step header before it may be missing or damaged): read into that step"}},
        {"  a line\n" + jxb + "   MAT    3   1 2 3 4 5 6\n Total 1 1 1 1 1 1\n",
         {"line 2: \"***   Total J*B Forces\": a block outside any step (the step header before it may be missing or damaged): passed over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 300));
        platform::RecordingPlatform rec;
        Loaded l = ReadOutputText(c.text);
        EXPECT_EQ(l.result, 1);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{ToldText("The output file '" + kPath + "'", c.notes)});
        EXPECT_EQ(rec.messages.at(0).type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
    }
    // What was read: the leading number, 0 for "*****", both items given twice, the total read in part.
    Loaded words = ReadOutputText(network + "1x 2.5\n   5  ***** 3\n");
    EXPECT_EQ(Values(words.output.m_steps.at(0).m_sets.at(0).m_groups.at(0)), (std::vector<double>{1.0, 2.5, 0.0}));
    EXPECT_EQ(Values(words.output.m_steps.at(0).m_sets.at(0).m_groups.at(1)), (std::vector<double>{0.0, 3.0, 0.0}));
    Loaded twice = ReadOutputText(h + sources + "   1  2.0\n   1  3.0\n\n");
    EXPECT_EQ(GroupIds(twice.output.m_steps.at(0).m_sets.at(0)), (std::vector<int>{1, 1}));
    Loaded total = ReadOutputText(iccg + " 7\n**** Total number of ICCG interations: 123456789012\n");
    EXPECT_EQ(total.convergence.m_totalIccgIterations, 1234567890);
    Loaded other = ReadOutputText(h + jxb + "   MAT    3   1 2 3 4 5 6\n" + energy + "   1  1.0 2.0 3.0\n        Total  4.0 5.0 6.0\n");
    ASSERT_EQ(other.output.m_steps.at(0).m_sets.size(), 2u);
    EXPECT_EQ(GroupIds(other.output.m_steps[0].m_sets[0]), (std::vector<int>{3}));
    EXPECT_EQ(GroupIds(other.output.m_steps[0].m_sets[1]), (std::vector<int>{1, 0}));
}

// The force blocks list volume (MAT) and surface (SMAT) materials: one id under both words is two
// items, while one word given twice with the id is told.
TEST(OutputReader, AVolumeAndASurfaceMaterialOfOneIdAreTwoItems) {
    const std::string h = kStep + "       1  T= 0.5\n***\n";
    struct Pair {
        const char* first;
        const char* second;
        bool twice;
    };
    for (const char* block : {"***   Total J*B Forces\n  titles\n", "***   Total NODAL\n  titles\n"}) {
        for (Pair p : {Pair{"   MAT", "  SMAT", false}, Pair{"  SMAT", "   MAT", false}, Pair{"   MAT", "   MAT", true},
                       Pair{"  SMAT", "  SMAT", true}}) {
            const std::string second = std::string(p.second) + "    3   7 8 9 1 2 3";
            const std::string text = h + block + p.first + "    3   1 2 3 4 5 6\n" + second + "\n Total 1 1 1 1 1 1\n\n";
            SCOPED_TRACE(text);
            platform::RecordingPlatform rec;
            Loaded l = ReadOutputText(text);
            EXPECT_EQ(l.result, 1);
            if (p.twice)
                EXPECT_EQ(rec.Texts(), std::vector<std::string>{ToldText(
                                           "The output file '" + kPath + "'",
                                           {"line 6: \"" + second + "\": item 3 is given twice in the block: both are read"})});
            else
                EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
            EXPECT_EQ(GroupIds(l.output.m_steps.at(0).m_sets.at(0)), (std::vector<int>{3, 3, 0}));
        }
    }
}

// A run that stopped leaves its 'output' file cut anywhere: everything read stays (the finished
// steps, and the unfinished one as far as it stands, without an item cut short), with one warning.
TEST(OutputReader, ARunStoppedAnywhereKeepsWhatWasRead) {
    struct Case {
        std::string text;
        std::size_t steps;    // steps kept
        std::size_t lastSets; // sets of the last step kept
        std::string warning;
    };
    const std::string step1 = kStep + "       1  T= 0.5\n***\n***   Total J*B Forces\n  titles\n   MAT    3   1 2 3 4 5 6\n"
                                      " Total   7 8 9 10 11 12\n"; // lines 1 to 6
    const std::string file = "The output file '" + kPath + "'";
    const Case cases[] = {
        // the solver's file: ends after the first item of step 2's J*B block
        {ReadFixture("damaged/output_run_stopped_in_step2"), 2, 1, CutText(file, "step 2 (line 94)", StepKept(2))},
        // inside a nodal block, behind its header, inside an item line cut in the middle, and
        // inside an item whose values run on to the next line
        {step1 + kStep + "       2  T= 1.0\n***\n***   Total NODAL\n  titles\n   MAT   1   1 0 0 0 0 0\n", 2, 1,
         CutText(file, "step 2 (line 11)", StepKept(2))},
        {step1 + kStep + "       2  T= 1.0\n***\n*** Total magnetic energy in regions\n", 2, 1, CutText(file, "step 2 (line 9)", StepKept(2))},
        {step1 + kStep + "       2  T= 1.0\n***\n***   Total J*B Forces\n  titles\n   MAT    3   1 2", 2, 1,
         CutText(file, "step 2 (line 11)", StepKept(2))},
        {step1 + kStep + "       2  T= 1.0\n***\n***   Total J*B Forces\n  titles\n   MAT    3   1 2 3\n", 2, 1,
         CutText(file, "step 2 (line 11)", StepKept(2))},
        // right after a step header, and inside the step header
        {step1 + kStep + "       2  T= 1.0\n***\n", 2, 0, CutText(file, "step 2 (line 8)", StepKept(2))},
        {step1 + kStep + "       2  T= 1.0\n", 2, 0, CutText(file, "step 2 (line 7)", StepKept(2))},
        {step1 + kStep + "       2  T=", 1, 1, CutText(file, "step 2 (line 7)", StepKept(2))},
        // inside the iteration log: its time steps stay, the counts of the last are not read
        {"----- Time step        1\n  x\n*** ICCG converges\n  7\n", 0, 0,
         CutText(file, "the iteration log of time step 1 (line 4)", "the time steps before it are read; its iteration counts are not.")},
        // the first step unfinished
        {"----- Time step        1\n  x\n**** Total number of ICCG interations:         7\n" + kStep +
             "       1  T= 0.5\n***\n*** Total Joule heatin loss in regions\n  titles\n     1   10.5\n",
         1, 1, CutText(file, "step 1 (line 8)", StepKept(1))},
        // a value that overflowed its field before the cut: told in the same warning
        {step1 + kStep + "       2  T= 1.0\n***\n*** Total magnetic energy in regions\n  titles\n   1  1.0 *****", 2, 1,
         CutText(file, "step 2 (line 11)", StepKept(2), {"line 11: \"   1  1.0 *****\": \"*****\": read as 0"})},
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
            EXPECT_EQ(l.output.m_steps.back().m_sets.size(), c.lastSets);
        }
    }
    // The fixture's first step is whole, and so is its convergence history; step 2 keeps its
    // J*B block with the one item read.
    Loaded l = ReadOutputText(ReadFixture("damaged/output_run_stopped_in_step2"));
    EXPECT_EQ(l.output.m_steps.at(0).m_sets.size(), 11u);
    EXPECT_EQ(l.convergence.m_steps.size(), 2u);
    EXPECT_EQ(GroupIds(l.output.m_steps.at(1).m_sets.at(0)), (std::vector<int>{3}));
    // an item cut short is left out
    Loaded cutItem = ReadOutputText(step1 + kStep + "       2  T= 1.0\n***\n***   Total J*B Forces\n  titles\n   MAT    3   1 2 3\n");
    EXPECT_TRUE(cutItem.output.m_steps.at(1).m_sets.at(0).m_groups.empty());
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
        std::vector<double> first; // the first record as read: its time, then its values
    };
    const Case cases[] = {
        {"2\ntitles\n0.5 1 2 3\n1 4 5 6\n", 1, 2, {0.5, 1, 2, 3}},   // only R: four columns
        {"3 6\ntitles\n0.5 1 2 3 4 5\n1 1 1 1 1 1\n2 2 2 2 2 2\n", 1, 3, {0.5, 1, 2, 3, 4, 5}},
        {"0\ntitles\n0.5 1 2 3\n", 1, 1, {0.5, 1, 2, 3}},             // R of 0 reads one record
        {"1 4\ntitles\n0.5 1 2\n", 1, 1, {0.5, 1, 2, 0}},              // the force left out reads 0
        {"1 2\ntitles\n0.5 9\n", 1, 1, {0.5, 9}},
        {"2 1\ntitles\n0.5\n1\n", 1, 2, {0.5}},                       // the time alone
        {"1 4\ntitles\n0.5 1 2 3\n\n* end\n", 1, 1, {0.5, 1, 2, 3}}, // blank and comment lines behind them
        {"* only comments\n", 0, 0, {}},                              // no header
        {"x y\ntitles\n", 0, 0, {}},                                  // header without numbers
        {"2 4\n", 0, 0, {}},                                          // no title line
        {"2 4\ntitles\n0 1\n", 0, 0, {}},                             // first record of two numbers
        {"3 3\ntitles\n0.5 1\n", 0, 1, {0.5, 1}},                     // the file ends inside the first record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), c.result);
        EXPECT_EQ(motion.m_steps.size(), c.steps);
        if (!motion.m_steps.empty()) {
            std::vector<double> first = {motion.m_steps[0].m_time};
            for (double v : Values(motion.m_steps[0].m_sets[0].m_groups[0]))
                first.push_back(v);
            EXPECT_EQ(first, c.first);
        }
        if (c.result == 0) {
            ASSERT_EQ(rec.messages.size(), 1u);
            EXPECT_EQ(rec.messages[0].text.rfind("Error reading output file 'run/motion' at line no: ", 0), 0u);
        } else {
            EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        }
    }
}

// Refused where a value cannot be held, or where a record a value short would take the next
// record's time: the message names the file, the line and what stood there.
TEST(MotionReader, RefusedOnlyWhereAValueCannotBeHeld) {
    struct Case {
        const char* text;
        int line;
        const char* stood;
        const char* reason;
    };
    const Case cases[] = {
        {"99999999999 4\ntitles\n0 1 2 3\n", 1, "99999999999 4", "\"99999999999\" does not fit an integer."},
        {"2 4\ntitles\n0 nan 2 3\n1 1 1 1\n", 3, "0 nan 2 3", "\"nan\" is no finite number."},
        {"2 4\ntitles\n0 1 2 3\n1 1 inf 1\n", 4, "1 1 inf 1", "\"inf\" is no finite number."},
        {"2 4\ntitles\n0 1 2 3\n1 1 1e400 1\n", 4, "1 1 1e400 1", "\"1e400\" is no finite number."},
        {"2 3\ntitles\n0 -1.5 NaN\n1 1 1\n", 3, "0 -1.5 NaN", "\"NaN\" is no finite number."},
        // a record a value short would take the next record's time in its place
        {"3 4\ntitles\n0 1 2 3\n1 1 1\n2 2 2 2\n", 4, "1 1 1", "The record does not end with its line: the header announces 4 columns."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), 0);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{Refused("run/motion", c.line, c.stood, c.reason)});
    }
}

// Read as the solver's reader reads the file: a word as its leading number, a value after a
// record's layout and the lines behind the header's count passed over, a count out of range as
// it is taken; one warning lists each line.
TEST(MotionReader, LinesReadOtherwiseAreToldOnce) {
    struct Case {
        std::string text;
        std::size_t steps;
        std::size_t columns;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        // the reproducer: a record count of -1 reads one record
        {ReadFixture("damaged/motion_records_m1"), 1, 3,
         {"line 1: \"   -1    4\": record count -1: read as 1",
          "line 4: \"0.001 0.01 10.0 5.5\": the header announces 1 record: the line and the 1 behind it are passed over"}},
        {"-1 4\ntitles\n0 1 2 3\n1 1 1 1\n", 1, 3,
         {"line 1: \"-1 4\": record count -1: read as 1", "line 4: \"1 1 1 1\": the header announces 1 record: the line is passed over"}},
        {"2 4\ntitles\n0 1 2 3\n1 1 1 1\n2 2 2 2\n3 3 3 3\n", 2, 3,
         {"line 5: \"2 2 2 2\": the header announces 2 records: the line and the 1 behind it are passed over"}},
        {"2 -4\ntitles\n0\n1\n", 2, 0, {"line 1: \"2 -4\": column count -4: read as 1 (the time alone)"}},
        {"* comment\n2 x\ntitles\n0 1 2 3\n1 1 1 1\n", 2, 3, {"line 2: \"2 x\": \"x\": read as 0"}},
        {"2 4\ntitles\n* comment\n0 1 2 abc\n1 1 1 1\n", 2, 3, {"line 4: \"0 1 2 abc\": \"abc\": read as 0"}},
        {"3 4\ntitles\n0 1 2 3\nabc 1 1 1\n2 2 2 2\n", 3, 3, {"line 4: \"abc 1 1 1\": \"abc\": read as 0"}},
        {"2 4\ntitles\n0 1 2 3\n1 1 ***** 1\n", 2, 3, {"line 4: \"1 1 ***** 1\": \"*****\": read as 0"}},
        {"2 4\ntitles\n0 1 2 3\n1 1 1\n2x\n", 2, 3, {"line 5: \"2x\": \"2x\": read as 2"}},
        {"2 4\ntitles\n0 1 2 3 4\n1 1 1 1\n", 2, 3, {"line 3: \"0 1 2 3 4\": a value behind the line's 4: passed over"}},
        {"2 3\ntitles\n0 1 2\n1 1 1 1\n", 2, 2,
         {"line 4: \"1 1 1 1\": more values than the header's 3 columns: those behind them are passed over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), 1);
        ASSERT_EQ(motion.m_steps.size(), c.steps);
        EXPECT_EQ(motion.m_steps[0].m_sets[0].m_groups[0].m_components.size(), c.columns);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{ToldText("The motion file 'run/motion'", c.notes)});
    }
}

// A run that stopped early leaves fewer records than its header announces, the last perhaps cut
// in the middle: the whole records are read, with one warning.
TEST(MotionReader, ARunStoppedEarlyKeepsItsWholeRecords) {
    struct Case {
        const char* text;
        std::size_t steps;
        const char* where;
        const char* kept;
    };
    const Case cases[] = {
        {"3 4\ntitles\n0 1 2 3\n1 1 1 1\n", 2, "record 3 of its 3 (line 4)", "the 2 records before it are read."},
        {"3 4\ntitles\n0 1 2 3\n1 1 1\n", 1, "record 2 of its 3 (line 4)", "the record before it is read."},
        {"5 3\ntitles\n0 1 2\n1 1 1\n2 2\n", 2, "record 3 of its 5 (line 5)", "the 2 records before it are read."},
        // the last record without its line end: its last value may be cut short
        {"2 4\ntitles\n0 1 2 3\n1 1 1 1", 2, "record 2 of its 2 (line 4)",
         "every record is read, but the last value of the last may be cut short (its line has no line end)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CPostMotionData motion;
        EXPECT_EQ(ReadMotionText(c.text, motion), 1);
        EXPECT_EQ(motion.m_steps.size(), c.steps);
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{CutText("The motion file 'run/motion'", c.where, c.kept)});
    }
}
