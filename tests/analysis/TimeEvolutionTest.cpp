/*
 * Tests single time-evolution blocks and the definition of the dynamic motion apart from any
 * document. ReadTimeEvolution reads the head of a block and then the lines its option calls for; a
 * dynamic block fills a separate CTimeEvolutionDynamic and a list of material ids that the caller
 * passes in, and the writer needs the same two again. Golden text must come back byte for byte.
 * Damage gives a message and the result 0, while values that are only out of range are corrected
 * and reported as notes.
 */
#include "analysis/TimeEvolution.h"
#include "analysis/TimeEvolutionDynamic.h"

#include "NotesText.h"
#include "SectionFiles.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

using namespace sectiontest;

namespace {
// Reads time-evolution blocks until the stream ends.
std::vector<CTimeEvolution> ReadAll(std::FILE* f, CTimeEvolutionDynamic& dynamic, std::vector<int>& ids) {
    std::vector<CTimeEvolution> list;
    for (;;) {
        // Looks one character ahead and puts it back. Calling the reader at the end of the stream
        // would raise its TYPE error, and the tests expect no message for a sound file.
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        std::ungetc(c, f);
        CTimeEvolution te;
        // A damaged block also just ends the list, so the caller has to check the number of
        // records to notice it.
        if (!te.ReadTimeEvolution(f, dynamic, ids))
            break;
        list.push_back(te);
    }
    return list;
}

std::string WriteAll(const std::vector<CTimeEvolution>& list, const CTimeEvolutionDynamic& dynamic,
                     const std::vector<int>& ids) {
    return Written([&](std::FILE* f) {
        for (const auto& te : list)
            te.WriteTimeEvolution(f, dynamic, ids);
    });
}
} // namespace

TEST(TimeEvolution, EveryKindRoundTripsByteForByte) {
    platform::RecordingPlatform rec;
    const std::string golden = Golden("time_evolutions.txt");
    CTimeEvolutionDynamic dynamic;
    std::vector<int> ids;
    auto in = TextStream(golden);
    const auto list = ReadAll(in.get(), dynamic, ids);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(WriteAll(list, dynamic, ids), golden);

    EXPECT_EQ(list[0].m_label, "  2. EQUATION[1]");
    // The number in front of the label is the argument plus 1, and the id stands in the brackets:
    // id 1 gives "  2. EQUATION[1]". For the largest int the sum 2147483648 no longer fits an int,
    // so it has to be formed in a wider type.
    CTimeEvolution largest = list[0];
    largest.m_timeId = 2147483647;
    largest.UpdateLabel(largest.m_timeId);
    EXPECT_EQ(largest.m_label, "2147483648. EQUATION[2147483647]");
    EXPECT_DOUBLE_EQ(list[1].m_cycle, 0.04);
    EXPECT_EQ(list[2].GetDetailsText(), "No. Values: 2");
    EXPECT_DOUBLE_EQ(list[3].m_period, 0.02);
    // Hand-written text comes back exactly: percent signs and braces are only text.
    ASSERT_EQ(list[4].GetLineCount(), 3);
    EXPECT_EQ(list[4].m_lines[0], "F(t)=100%*sin(2*PI*50*t)");
    EXPECT_EQ(list[4].GetKindText(), "Handwritten");
    EXPECT_EQ(list[5].GetKindText(), "PSIM");
}

TEST(TimeEvolution, DynamicDefinitionRoundTripsWithItsMaterials) {
    platform::RecordingPlatform rec;
    const std::string golden = Golden("dynamic.txt");
    CTimeEvolutionDynamic dynamic;
    std::vector<int> ids;
    auto in = TextStream(golden);
    CTimeEvolution marker;
    ASSERT_EQ(marker.ReadTimeEvolution(in.get(), dynamic, ids), 1) << rec.LastText();
    // The material ids are returned beside the definition, not in it, because the marks belong to
    // the materials; the writer gets the same list back.
    EXPECT_EQ(ids, (std::vector<int>{3, 12}));
    EXPECT_EQ(dynamic.m_forceType, 0);
    ASSERT_EQ(dynamic.m_springs.size(), 2u);
    // Springs and dampers are kept as full records, so each has its own option, and a table-type
    // one also has its own table.
    EXPECT_EQ(dynamic.m_springs[1].m_option, TIME_EVOLUTION_SPRING_TABLE);
    EXPECT_EQ(dynamic.m_springs[1].m_pTable->GetRowCount(), 3);
    ASSERT_EQ(dynamic.m_dampers.size(), 3u);
    EXPECT_EQ(dynamic.m_dampers[2].m_option, TIME_EVOLUTION_DAMPER_VELOCITY);
    ASSERT_EQ(dynamic.m_forces.size(), 2u);
    EXPECT_EQ(dynamic.m_forces[0].GetLineCount(), 2);
    // Force lines are written as held, with no blank put before them.
    EXPECT_EQ(dynamic.m_forces[1].m_lines, (std::vector<std::string>{"F(x,v)=0.5*v;;"}));
    EXPECT_EQ(Written([&](std::FILE* f) { marker.WriteTimeEvolution(f, dynamic, ids); }), golden);
}

TEST(TimeEvolution, DynamicDefinitionEdges) {
    platform::RecordingPlatform rec;
    CTimeEvolutionDynamic dynamic;
    dynamic.m_psimId = 4;
    dynamic.m_springs.push_back(CTimeEvolution());
    dynamic.Reset();
    EXPECT_EQ(dynamic.m_psimId, 0);
    EXPECT_TRUE(dynamic.m_springs.empty());

    // No records: three zeros, then straight to the force-type line; FORCE_TYPE 1 writes no ids.
    const std::string empty = Written([&](std::FILE* f) { dynamic.WriteDynamic(f, {5, 6}); });
    EXPECT_NE(empty.find("      0        0        0\n* FORCE_TYPE"), std::string::npos);
    EXPECT_NE(empty.find("      1             1.0000000         0\n"), std::string::npos);
    EXPECT_EQ(empty.find("* MAT_IDS *\n"), std::string::npos);

    // FORCE_TYPE 1 with a stated id line: the ids are consumed, so what follows stays in place.
    const std::string block = "0 0\n0 0\n1 0 0\n0 0 0\n1 1.0 2\n 4\n 9\nNEXT\n";
    auto in = TextStream(block);
    std::vector<int> ids;
    ASSERT_EQ(dynamic.ReadDynamic(in.get(), ids), 1) << rec.LastText();
    EXPECT_EQ(ids, (std::vector<int>{4, 9}));
    EXPECT_EQ(Rest(in.get()), "NEXT\n");

    // FORCE_TYPE without ids is read as it stands; stated ids mean the marked materials.
    const struct {
        const char* line;
        int forceType;
    } lines[] = {{"1 1.0 0", 1}, {"0 1.0 0", 0}, {"0 1.0", 0}, {"1 1.0 1\n 5", 0}, {"0 1.0 1\n 5", 0}};
    for (const auto& c : lines) {
        SCOPED_TRACE(c.line);
        CTimeEvolutionDynamic read;
        std::vector<int> marked;
        auto text = TextStream(std::string("0 0\n0 0\n1 0 0\n0 0 0\n") + c.line + "\n");
        ASSERT_EQ(read.ReadDynamic(text.get(), marked), 1) << rec.LastText();
        EXPECT_EQ(read.m_forceType, c.forceType);
    }
}

TEST(TimeEvolution, BrokenBlocksGiveTheirExactMessage) {
    struct Case {
        const char* text;
        const char* message;
        unsigned icon;
    };
    // Every line must have the number of values its kind needs. For example, the equation takes 7
    // coefficients, so both 6 and 8 are refused. In a table that states 3 points but holds 2, the
    // reader runs out of lines. The last case has a spring of an unknown kind, 6, inside a dynamic
    // block.
    const Case cases[] = {
        {" 1\n", "Error reading file: \n TYPE", platform::MB_ICONERROR},
        {"", "Error reading file: \n TYPE", platform::MB_ICONERROR},
        {"1 0\n1 2 3 4 5 6\n", "Error reading file: \n EQUATION; COEFS.: Not enough parameters on line.",
         platform::MB_ICONERROR},
        {"1 0\n1 0 0 0 0 0 0\n0.5\n", "Error reading file: \n EQUATION; TIME CONSTANTS: Not enough parameters on line.",
         platform::MB_ICONERROR},
        {"1 1\n3\n0 1\n1 2\n", "Error reading file: \n TABLE: Not enough parameters on line.", platform::MB_ICONERROR},
        {"1 2\n1 0.02\n", "Error reading file: \n AC: Not enough parameters on line.", platform::MB_ICONERROR},
        {"1 2\n1 x 0\n", "Error reading file: \n AC: Not enough parameters on line.", platform::MB_ICONERROR},
        // A value too many, or a table count one too large, is damage, never read shifted.
        {"1 2 0\n", "Error reading file: \n TYPE", platform::MB_ICONERROR},
        {"1 2\n1 0.02 0 0\n", "Error reading file: \n AC: Not enough parameters on line.", platform::MB_ICONERROR},
        {"1 0\n1 0 0 0 0 0 0 0\n", "Error reading file: \n EQUATION; COEFS.: Not enough parameters on line.",
         platform::MB_ICONERROR},
        {"1 1\n2 0.5\n0 1\n1 2 3\n", "Error reading file: \n TABLE: Not enough parameters on line.", platform::MB_ICONERROR},
        {"1 1\n3\n0 1\n1 2\n2\n", "Error reading file: \n TABLE: Not enough parameters on line.", platform::MB_ICONERROR},
        // An OPTION the reader knows no lines for.
        {"1 7\n", "Error reading file: \n TYPE", platform::MB_ICONERROR},
        {"1 -1\n", "Error reading file: \n TYPE", platform::MB_ICONERROR},
        {"1 11\n F(t)=1;\n G(t)=2;\n", "Error reading file: \n HANDWRITTEN FUNCTIONS: End of file before the line ending with \";;\".",
         platform::MB_ICONERROR},
        {"1 3\n0 0\n0 0\n0 0 0\n1 0 0\n 6 0 1\n",
         "Error reading file: \n DYNAMIC: Drop parse operation due to previous errors.", platform::MB_ICONERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CTimeEvolutionDynamic dynamic;
        std::vector<int> ids;
        CTimeEvolution te;
        auto in = TextStream(c.text);
        EXPECT_EQ(te.ReadTimeEvolution(in.get(), dynamic, ids), 0);
        // Not a count of one: a fault inside a dynamic block first raises a message of its own and
        // then the general one, so only the last is compared here.
        ASSERT_FALSE(rec.messages.empty());
        EXPECT_EQ(rec.LastText(), c.message);
        EXPECT_EQ(rec.messages.back().type & platform::MB_ICONMASK, c.icon);
    }
}

// Calls ReadDynamic directly, so the texts begin with the initial position and have no id and
// option line in front, and only the inner message is raised.
TEST(TimeEvolution, BrokenDynamicBlocksGiveTheirOwnMessageFirst) {
    struct Case {
        const char* text;
        const char* raised;
    };
    // The third count on the springs line may be missing: four lines of "0 0" get past it and fail
    // only at the material ids, which are not there. One value alone, or four, is refused.
    const Case cases[] = {
        {"0\n", "DYNAMIC MOTION:  [* INITIAL_POSITION ...] Not enough parameters on line"},
        {"0 0\n0\n", "DYNAMIC MOTION: [* LOWER_LIMIT...] Not enough parameters on line"},
        {"0 0\n0 0\n0\n", "DYNAMIC MOTION: [* MASS...] Not enough parameters on line"},
        {"0 0\n0 0\n0 0\n1\n", "DYNAMIC MOTION: [* SPRINGS...] Not enough parameters on line"},
        {"0 0\n0 0\n0 0\n1 0 0\n 5 0 1\n", "DYNAMIC MOTION: SPRINGS"},
        {"0 0\n0 0\n0 0\n1 0 0\n 1 0 1\n 2\n 0 1\n", "DYNAMIC MOTION: SPRINGS: TABLE: Not enough parameters on line."},
        {"0 0\n0 0\n0 0\n0 1 0\n 0 0 1\n 1 2 3\n", "DYNAMIC MOTION: DAMPERS:  Not enough parameters on line."},
        {"0 0\n0 0\n0 0\n0 1 0\n 2 0 1\n 1\n 5\n", "DYNAMIC MOTION: DAMPERS: TABLE:  Not enough parameters on line."},
        {"0 0\n0 0\n0 0\n0 0\n", "DYNAMIC MOTION: MAT IDS.:  Not enough parameters on line."},
        {"0 0\n0 0\n0 0\n0 0\n0 1.0 3\n 4 5\n", "DYNAMIC MOTION: MATERIAL LIST:  Not enough parameters on line."},
        // The id list ends with its line.
        {"0 0\n0 0\n0 0\n0 0 0\n0 1.0 2\n 4 5 6\n", "DYNAMIC MOTION: MATERIAL LIST:  Not enough parameters on line."},
        {"0 0\n0 0\n0 0\n0 0 0 0\n", "DYNAMIC MOTION: [* SPRINGS...] Not enough parameters on line"},
        {"0 0\n0 0 0 0 0\n", "DYNAMIC MOTION: [* LOWER_LIMIT...] Not enough parameters on line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CTimeEvolutionDynamic dynamic;
        std::vector<int> ids;
        auto in = TextStream(c.text);
        EXPECT_EQ(dynamic.ReadDynamic(in.get(), ids), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.LastText(), std::string("Error reading input file :\n ") + c.raised);
        // The inner message carries no icon, unlike the error icon of the message that
        // ReadTimeEvolution adds.
        EXPECT_EQ(rec.messages.back().type, platform::MB_OK);
    }
}

// Counts below 0 read no record, a CYCLE below 0 is not written back, another FORCE_TYPE is read
// by its ids: as the solver reads them, each told.
TEST(TimeEvolution, CountsAndTypesOutOfRangeAreReadAsTheSolverAndTold) {
    struct Case {
        const char* text;
        int forceType;
        const char* notes;
    } cases[] = {
        {"1 1\n-1\n", 1, "line 2: NO_TIME_POINTS -1: read as 0"},
        {"1 1\n1 -0.5\n0 1\n", 1, "line 2: CYCLE -0.5: read as 0"},
        {"1 3\n0 0\n0 0\n0 0\n-1 0 0\n1 1.0 0\n", 1, "line 5: SPRINGS -1: read as 0"},
        {"1 3\n0 0\n0 0\n0 0\n1 0 0\n 1 0 1\n -2\n1 1.0 0\n", 1, "line 7: NO_POINTS -2: read as 0"},
        {"1 3\n0 0\n0 0\n0 0\n0 0 0\n2 1.0 0\n", 1, "line 6: FORCE_TYPE 2: read as 1"},
        {"1 3\n0 0\n0 0\n0 0\n0 0 0\n-1 1.0 2\n 4 5\n", 0, "line 6: FORCE_TYPE -1: read as 0"},
        {"1 3\n0 0\n0 0\n0 0\n0 0 0\n0 1.0 -1\n", 0, "line 6: NO_MAT_IDS -1: read as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        CTimeEvolutionDynamic dynamic;
        std::vector<int> ids;
        CTimeEvolution te;
        auto in = TextStream(c.text);
        int read = 0;
        EXPECT_EQ(testsupport::ToldWhile(in.get(), [&] { return te.ReadTimeEvolution(in.get(), dynamic, ids); }, read),
                  c.notes);
        EXPECT_EQ(read, 1) << rec.LastText();
        EXPECT_EQ(dynamic.m_forceType, c.forceType);
    }
}

TEST(TimeEvolution, HandWrittenLinesEndAtDoubleSemicolonOrTwentyLines) {
    platform::RecordingPlatform rec;
    {
        // Comment lines are skipped and not counted; CR LF line ends are not kept.
        auto in = TextStream(" a;\r\n* note\n\t b;\r\n c;; d\r\n NEXT\n");
        CTimeEvolution te;
        ASSERT_EQ(te.ReadHandWrittenLines(in.get()), 1);
        // Blanks at the start of a line are dropped. The last line ends the function although more
        // text follows the double semicolon, and that text is kept.
        EXPECT_EQ(te.m_lines, (std::vector<std::string>{"a;", "b;", "c;; d"}));
        EXPECT_EQ(Rest(in.get()), " NEXT\n");
    }
    {
        std::string text;
        for (int i = 0; i < 25; ++i)
            text += " L" + std::to_string(i) + "\n";
        auto in = TextStream(text);
        CTimeEvolution te;
        ASSERT_EQ(te.ReadHandWrittenLines(in.get()), 1);
        // None of the 25 lines ends the function, so reading stops after 20 lines, L0 to L19, and
        // still counts as successful.
        EXPECT_EQ(te.GetLineCount(), 20);
        EXPECT_EQ(te.m_lines.back(), "L19");
    }
    {
        // A hand-written line longer than 200 characters goes on as a line of its own.
        auto in = TextStream(std::string(200, 'a') + "bbb;;\n NEXT\n");
        // The reader takes at most 200 characters at a time. The 200 letters become the first
        // line, and the rest, "bbb;;", the second, which also ends the function.
        CTimeEvolution te;
        ASSERT_EQ(te.ReadHandWrittenLines(in.get()), 1);
        EXPECT_EQ(te.m_lines, (std::vector<std::string>{std::string(200, 'a'), "bbb;;"}));
        EXPECT_EQ(Rest(in.get()), " NEXT\n");
    }
}

// The check refuses whatever the reader would cut, skip or split, so that a saved function comes
// back with the same lines. An empty answer means that it can be saved.
TEST(TimeEvolution, HandWrittenFunctionsThatCouldNotBeReadBackAreReported) {
    struct Case {
        std::vector<std::string> lines;
        const char* reason;
    };
    const std::vector<std::string> twentyOne(21, "x;;");
    const Case cases[] = {
        {{"F(t)=1;", "G(t)=F(t);;"}, ""},
        {{"F(t)=1;"}, "The last line does not end the function with \";;\"."},
        {{}, "The function has no line."},
        {twentyOne, "The function holds more than 20 lines."},
        {{"F(t)=1;;", "G(t)=2;;"}, "Line 1 holds \";;\" before the last line."},
        {{"a;", " *b;;"}, "Line 2 begins with \"*\"."},
        {{std::string(199, 'a') + ";;"}, "Line 1 is longer than 199 characters."},
        {{std::string(198, 'a') + ";;"}, "Line 1 is longer than 199 characters."}, // 200 characters
        {{std::string(197, 'a') + ";;"}, ""},                                        // 199 characters
        {{"a\nb;;"}, "Line 1 holds a line break."},
    };
    // The double semicolon counts towards the length: 197 letters and 2 characters make 199 and
    // pass, while 198 letters make 200 and are reported. A blank in front of "*" does not hide it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(CheckHandWrittenLines(c.lines), c.reason);
    }
}

// A new record has the id -1 and option 0, and it can be written as it stands.
TEST(TimeEvolution, NewRecordDefaultsAndCopiesOwnTheirData) {
    CTimeEvolution fresh;
    const std::string text = Written([&](std::FILE* f) { fresh.WriteTimeEvolution(f, CTimeEvolutionDynamic(), {}); });
    EXPECT_NE(text.find("\t   -1         0\t \n"), std::string::npos);
    EXPECT_NE(text.find("             1              0\t             0"), std::string::npos);

    CTimeEvolution original;
    original.m_option = TIME_EVOLUTION_TABLE;
    original.SetPoint(0, 0.0, 1.0);
    original.AddLine(0, "F;;");
    // The table is held through a pointer, so copying a record must duplicate the table and not
    // share it. Otherwise the 5.0 set in the copy would show up in the original.
    CTimeEvolution copy = original;
    copy.SetPoint(0, 5.0, 5.0);
    copy.AddLine(0, "G;;");
    EXPECT_DOUBLE_EQ(original.m_pTable->GetValue(0, 0), 0.0);
    EXPECT_EQ(original.m_lines[0], "F;;");

    // The dynamic definition's lists hold records by value as well.
    CTimeEvolutionDynamic dynamic;
    dynamic.m_springs.push_back(original);
    // Copying the definition copies its lists and, through each record, their tables: the second
    // point goes into the copy's spring only, and the first keeps 1 row.
    CTimeEvolutionDynamic other = dynamic;
    other.m_springs[0].SetPoint(1, 2.0, 2.0);
    EXPECT_EQ(dynamic.m_springs[0].m_pTable->GetRowCount(), 1);
}
