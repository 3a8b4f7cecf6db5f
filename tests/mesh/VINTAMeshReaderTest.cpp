/*
 * Builds files of the column-bound VINTA form in memory and checks how they are read: node order,
 * units, coordinate width, appending, messages and the agreement of the chunked with the
 * line-by-line reading. Small helpers write the header, integer fields and node lines, and the
 * tests join them into sound files or change single lines of these. A file is a header, a line
 * with the node and element counts, the nodes, then each element as a head line followed by its
 * node lines. Since lines are found by counting, one line too many or too few shifts the meaning
 * of all that follow.
 */
#include <gtest/gtest.h>

#include "ChunkedLoads.h"
#include "MeshDump.h"
#include "MeshFiles.h"
#include "mesh/FEMAPMeshReader.h"
#include "mesh/VINTAMeshReader.h"
#include "platform/RecordingPlatform.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace mesh;
using namespace meshfiles;

namespace {

std::string Header(const char* tag) {
    // The 76 blanks place the tag in columns 77 to 80. The replacement puts nine characters over
    // nine blanks, so the tag does not move.
    std::string h(76, ' ');
    h.replace(10, 9, "EX8D here"); // the letters elsewhere on the line do not count
    return h + tag + "\n";
}

// `text` right-aligned in a 24-column field.
std::string Wide(const std::string& text) { return std::string(24 - text.size(), ' ') + text; }

std::string Ints(std::initializer_list<int> v) {
    std::string s;
    // Eight columns are the minimum width; an int needs at most 11 characters and the closing
    // zero, so 16 are enough.
    char field[16];
    for (int x : v) {
        std::snprintf(field, sizeof field, "%8d", x);
        s += field;
    }
    return s + "\n";
}

std::string Node(int id, double x, double y, double z, int w) {
    char line[128];
    // The * takes each coordinate's width from the argument before it. With w = 24 the line has 8
    // + 3 * 24 = 80 columns, with w = 13 it has 47.
    std::snprintf(line, sizeof line, "%8d%*.4f%*.4f%*.4f\n", id, w, x, w, y, w, z);
    return line;
}

// 20 nodes on a 24-column layout: a hexahedron (code field 3081), a tetrahedron, a 205 record of
// no stored kind, a 20-node hexahedron over two node lines and a triangle.
std::string Sample(const char* tag = "ex8d", int w = 24) {
    std::string s = Header(tag) + Ints({20, 5});
    for (int i = 1; i <= 20; ++i)
        s += Node(10 + i, i * 1500.0, 0, i % 2, w);
    // The code field holds ten times the element code plus one more digit: 3081 is read as 308 and
    // 3040 as 304.
    s += Ints({1, 3081, 4}) + Ints({11, 12, 13, 14, 15, 16, 17, 18});
    s += Ints({2, 3040, 4}) + Ints({11, 12, 13, 14});
    s += Ints({3, 2050, 4}) + Ints({11, 12, 13, 14, 15});
    // A node line takes at most 12 ids, so the 20 nodes are split into 12 and 8.
    s += Ints({4, 3200, 5}) + Ints({11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}) +
         Ints({23, 24, 25, 26, 27, 28, 29, 30});
    s += Ints({5, 2030, 6}) + Ints({11, 12, 13});
    return s;
}

// Turns stored positions back into the ids of the file, so the expected lists can be written in
// the numbers that the sample uses.
std::vector<int> IdsOf(const CMeshData& m, const CMeshElement& e) {
    std::vector<int> ids;
    for (int p : e.m_pNodeList)
        ids.push_back(m.m_pNodeIdByPos[static_cast<std::size_t>(p)]);
    return ids;
}

// The coordinate sum of `path` read by a Reader of the project's length unit `unit`, told or not
// to leave the unit aside.
template <class Reader>
double SumReadWithUnit(const fs::path& path, int unit, bool ignoreUnit) {
    Reader reader;
    reader.m_unit = unit;
    reader.m_ignoreUnit = ignoreUnit;
    // The file is closed on every way out of the function. unique_ptr does not call its deleter
    // for a null pointer, so a failed fopen does not lead to fclose.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"), std::fclose);
    CMeshData m;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function
    // returning double cannot do.
    EXPECT_EQ(reader.LoadMesh(m, file.get(), nullptr, 0), 1);
    return CoordinateSum(m);
}

} // namespace

// The result meshes the solver writes are in metres: a reader told to leave the project's unit
// aside keeps the coordinates as they stand, whichever road it reads by; otherwise it scales them.
TEST(VINTAMeshReader, EveryReaderToldToIgnoreTheUnitDoesSoOnEitherRoad) {
    struct Case {
        const char* name;
        // std::function lets two instantiations of the template, one for each reader class, share
        // one table and one loop.
        std::function<double(const fs::path&, int, bool)> sum;
        fs::path file;
    };
    const Case cases[] = {
        {"VINTA", SumReadWithUnit<parsers::CVINTAMeshReader>, WriteText("unit.vtn", Sample())},
        {"FEMAP", SumReadWithUnit<parsers::CFEMAPMeshReader>, kFixtures / "tet.neu"},
    };
    for (const Case& c : cases)
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fast ? ", fast road" : ", line by line"));
            // Sets the chunk settings for the length of this scope; `fast` decides which road the
            // three loads below take.
            meshtest::SmallChunks chunks(fast);
            platform::RecordingPlatform rec;
            // Unit 0 leaves the coordinates alone and serves as the reference for the two other
            // sums.
            const double metres = c.sum(c.file, 0, false);
            // With a sum of zero the scaled and the unscaled result would be equal, and the checks
            // below would prove nothing.
            ASSERT_NE(metres, 0.0);
            EXPECT_DOUBLE_EQ(c.sum(c.file, 1, true), metres);
            // Scaled coordinates are rounded one by one, so the sum is compared with a tolerance
            // relative to its size.
            EXPECT_NEAR(c.sum(c.file, 1, false), metres * 0.001, std::abs(metres) * 1e-6);
            // Three loads were made in this scope. The count shows that each took the road meant
            // for it, without which equal sums could come from the same road twice.
            EXPECT_EQ(parsers::ChunkedTextSettings().fastLoads, fast ? 3 : 0);
            EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        }
}

TEST(VINTAMeshReader, ReadsRecordsIntoTheSystemNodeOrder) {
    platform::RecordingPlatform rec;
    CMeshData m;
    // The last argument is the project's length unit, 1 for millimetres. The sample's tag is in
    // lower case here, which has to select the wide columns just as EX8D does.
    ASSERT_EQ(Load(m, MFF_VINTA, WriteText("sample.vtn", Sample()), false, false, 1), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty());
    ASSERT_EQ(m.m_nodeCount, 20);
    ASSERT_EQ(m.m_volumeCount, 3);
    ASSERT_EQ(m.m_surfaceCount, 1);
    // millimetres: 1500.0 is 1.5 m
    EXPECT_FLOAT_EQ(m.m_pNodes[0].m_x, 1.5f);
    EXPECT_EQ(m.m_pVolumes[0].m_type, 308);
    // The file lists 11 to 18; the second four are stored in front of the first four.
    EXPECT_EQ(IdsOf(m, m.m_pVolumes[0]), (std::vector<int>{15, 16, 17, 18, 11, 12, 13, 14}));
    // The last two nodes change places: 11, 12, 13, 14 becomes 11, 12, 14, 13.
    EXPECT_EQ(IdsOf(m, m.m_pVolumes[1]), (std::vector<int>{11, 12, 14, 13}));
    // The file gives eight corners and then twelve further nodes. Stored are corners 5 to 8, each
    // followed by one of nodes 13 to 16, then nodes 17 to 20, then corners 1 to 4, each followed
    // by one of nodes 9 to 12. The first id is 11, so corner 5 is 15 and node 13 is 23.
    EXPECT_EQ(IdsOf(m, m.m_pVolumes[2]), (std::vector<int>{15, 23, 16, 24, 17, 25, 18, 26, 27, 28, 29, 30, 11, 19,
                                                           12, 20, 13, 21, 14, 22}));
    // the record of no stored kind is passed over whole and keeps its sequence number
    EXPECT_EQ(m.ElemSeqById(3), 2);
    // The triangle is the fifth record and gets 4, counted from 0, although four elements are
    // stored.
    EXPECT_EQ(m.ElemSeqById(5), 4);
    EXPECT_EQ(m.m_pSurfaces[0].m_propertyId, 6);
    EXPECT_EQ(m.m_pElemKindById[4], MEK_SURFACE);
}

TEST(VINTAMeshReader, CoordinateWidthComesFromTheHeaderTag) {
    platform::RecordingPlatform rec;
    CMeshData wide, narrow;
    ASSERT_EQ(Load(wide, MFF_VINTA, WriteText("wide.vtn", Sample("EX8D", 24))), 1) << rec.LastText();
    // The blank tag selects 13 columns. This header also has EX8D further left, so a search over
    // the whole line would choose 24 and misread the nodes.
    ASSERT_EQ(Load(narrow, MFF_VINTA, WriteText("narrow.vtn", Sample("    ", 13))), 1) << rec.LastText();
    EXPECT_EQ(meshtest::Dump(wide), meshtest::Dump(narrow));
    // Guards against both files being misread alike: the third node has x = 3 * 1500 and z = 3 % 2
    // = 1, with no unit applied.
    EXPECT_FLOAT_EQ(wide.m_pNodes[2].m_x, 4500.f);
    EXPECT_FLOAT_EQ(wide.m_pNodes[2].m_z, 1.f);
}

TEST(VINTAMeshReader, AppendShiftsIdsAndContinuesSequenceNumbers) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, MFF_VINTA, WriteText("first.vtn", Sample())), 1) << rec.LastText();
    // Taken before the append, which raises both. The sample's largest ids are 30 for nodes and 5
    // for elements.
    const int maxNode = m.m_maxNodeId, maxElement = m.m_maxElementId;
    // This file numbers its nodes and its element from 1 again. Ids are shifted by the largest one
    // held, so node 1 becomes 31 and element 1 becomes 6. The NUBRA form, in contrast, refuses
    // repeated ids.
    const std::string second = Header("EX8D") + Ints({4, 1}) + Node(1, 0, 0, 9, 24) + Node(2, 1, 0, 9, 24) +
                               Node(3, 0, 1, 9, 24) + Node(4, 0, 0, 10, 24) + Ints({1, 3040, 9}) + Ints({1, 2, 3, 4});
    ASSERT_EQ(Load(m, MFF_VINTA, WriteText("second.vtn", second), true, true), 1) << rec.LastText();
    EXPECT_EQ(m.m_nodeCount, 24);
    // The 20 nodes of the first file fill positions 0 to 19.
    EXPECT_EQ(m.NodePosById(maxNode + 1), 20);
    EXPECT_EQ(m.m_maxElementId, maxElement + 1);
    // the appended element follows the five records of the first file
    EXPECT_EQ(m.ElemSeqById(maxElement + 1), 4 + 1);
    EXPECT_EQ(m.GetPropertyMeshNumber(9), 2);
    EXPECT_FLOAT_EQ(m.m_maxZ, 10.f);
}

TEST(VINTAMeshReader, BrokenFilesShowTheirMessageAndKeepTheMesh) {
    const std::string nodes = Header("EX8D") + Ints({4, 1}) + Node(1, 0, 0, 0, 24) + Node(2, 1, 0, 0, 24) +
                              Node(3, 0, 1, 0, 24) + Node(4, 0, 0, 1, 24);
    const std::string nodeHead = "Error reading input file at node index : ";
    const std::string elemHead = "Error reading input file at elem index :";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // A node line too short for its code is refused and not continued on the next line. A line of
    // blanks is quoted as an empty text. For the repeated element id the counts have to change:
    // the header line is 81 characters long, so the search from 81 finds the end of the counts
    // line, and the text behind it is the four node lines alone.
    const Case cases[] = {
        {"empty file", "", "Null mesh data or wrong mesh file format."},
        {"bad counts", Header("") + "     abc       1\n", nodeHead + "0, line 2 (\"     abc       1\")\nThe counts line is malformed."},
        {"blank node id", Header("EX8D") + Ints({1, 0}) + "        " + std::string(24, ' ') + "\n",
         nodeHead + "0, line 3 (\"\")\nThe node id is out of range."},
        {"garbage coordinate", Header("EX8D") + Ints({1, 0}) + "       1" + std::string(20, ' ') + "x.5y" + Wide("0") + Wide("0") + "\n",
         nodeHead + "1, line 3 (\"       1                    x.5y        ...\")\nThe node record is malformed."},
        {"fewer nodes than announced", Header("EX8D") + Ints({3, 0}) + Node(1, 0, 0, 0, 24),
         nodeHead + "1, line 3 (\"       1                  0.0000        ...\")\nThe file ends inside the node block."},
        {"element without node line", nodes + Ints({1, 3040, 1}), elemHead + "1, line 7 (\"       1    3040       1\")\nThe file ends inside the element record."},
        {"short node line", nodes + Ints({1, 3040, 1}) + Ints({1, 2, 3}), elemHead + "1, line 7 (\"       1    3040       1\")\nThe element record is incomplete."},
        {"blank node in element", nodes + Ints({1, 3040, 1}) + Ints({1, 2, 3}).substr(0, 24) + "        \n",
         elemHead + "1, line 7 (\"       1    3040       1\")\nNode id 0 is out of range."},
        {"unknown node", nodes + Ints({1, 3040, 1}) + Ints({1, 2, 3, 9}), elemHead + "1, line 7 (\"       1    3040       1\")\nNode id 9 is out of range."},
        {"element id 0", nodes + Ints({0, 3040, 1}) + Ints({1, 2, 3, 4}), elemHead + "0, line 7 (\"       0    3040       1\")\nThe element id is out of range."},
        {"element count 0 before elements", ReadText(kFixtures / "damaged" / "zero_element_count.vtn"),
         "Error reading VINTA file: the counts line announces 20 nodes and 0 elements, but line 23 (\"       1    3081 "
         "      4\") holds another record."},
        {"repeated element id", Header("EX8D") + Ints({4, 2}) + nodes.substr(nodes.find('\n', 81) + 1) +
                                    Ints({1, 2030, 1}) + Ints({1, 2, 3}) + Ints({1, 2030, 1}) + Ints({2, 3, 4}),
         elemHead + "1, line 9 (\"       1    2030       1\")\nElement id 1 is used twice."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CMeshData m;
        // Extraction is on, so the surfaces derived from the good mesh must survive as well.
        ASSERT_EQ(Load(m, MFF_VINTA, WriteText("good.vtn", Sample()), true), 1);
        const std::string before = meshtest::Dump(m);
        rec.messages.clear();
        EXPECT_EQ(Load(m, MFF_VINTA, WriteText("broken.vtn", c.text), true), 0);
        // Exactly one message: a refused file must not be reported again by a later stage of the
        // load.
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.message);
        EXPECT_EQ(meshtest::Dump(m), before);
    }
}

namespace {


// `text` with `what` put in front of the line that begins with `before`.
std::string InsertBefore(std::string text, const std::string& before, const std::string& what) {
    // The line break in front ties the match to the start of a line, so digits inside a line are
    // not taken for it. For the same reason the first line of a text cannot be found.
    const std::size_t at = text.find("\n" + before);
    // Without a match the text comes back unchanged, so a caller has to name a line that exists.
    // The + 1 places the insertion behind the line break.
    return at == std::string::npos ? text : text.insert(at + 1, what);
}

// The sample with the counts line announcing more records than there are, the blocks ending
// early at their -1 lines, and blank and -1 lines behind.
std::string EndedEarly() {
    std::string s = Sample();
    // Two fields of 8 columns and the line end are 17 characters, replaced by as many, so nothing
    // behind them moves.
    s.replace(s.find(Ints({20, 5})), 17, Ints({25, 9}));
    // This -1 stands in front of the first element head and ends the node block after 20 of the 25
    // nodes announced. The substr drops the line end from the searched text.
    s = InsertBefore(s, Ints({1, 3081, 4}).substr(0, 24), Ints({-1}));
    // The first -1 ends the elements after 5 of 9. The blank lines and the second -1, set in other
    // columns, stand behind both blocks and must not count as another record.
    return s + Ints({-1}) + "\n   -1\n\n";
}

} // namespace

// Well-formed files are parsed in chunks on threads; what that reading does not take exactly as
// the line-by-line reading does is left to it. Either way the mesh and every message are those of
// the line-by-line reading, chunk limits falling inside the two- and three-line records.
TEST(VINTAMeshReader, ChunkedReadingGivesTheLineByLineMesh) {
    const std::string sample = Sample();
    const std::string nodes = Header("EX8D") + Ints({4, 2}) + Node(1, 0, 0, 0, 24) + Node(2, 1, 0, 0, 24) +
                              Node(3, 0, 1, 0, 24) + Node(4, 0, 0, 1, 24);
    struct Case {
        const char* name;
        std::string text;
        bool fast;
    };
    // `fast` is about form, not success: an unknown or repeated node id still goes the fast road
    // and is refused there with the same message. The outside notation covers exponents without a
    // letter or with D, signs in front and blanks inside a number. For the repeated node the place
    // of the counts line is looked up in the untouched sample; it still holds after the insertion,
    // which comes further behind.
    const Case cases[] = {
        {"wide", sample, true},
        {"narrow", Sample("    ", 13), true},
        {"CRLF", meshtest::Crlf(sample), true},
        {"no line end at the end", sample.substr(0, sample.size() - 1), true},
        {"comments everywhere",
         InsertBefore(InsertBefore(InsertBefore(InsertBefore(sample, "      12", "* a node\n"), "      23", "* x\n"),
                                   Ints({5, 2030, 6}).substr(0, 24), "* last\n*\n"),
                      Ints({11, 12, 13, 14}).substr(0, 32), "* between head and nodes\n") +
             "* end\n",
         true},
        {"blocks ended early", EndedEarly(), true},
        {"numbers of the outside notation",
         Header("EX8D") + Ints({3, 1}) + "      +1" + Wide("1.5-3") + Wide(" 2 . 5") + Wide("1.0D+03") + "\n       2" +
             Wide("\t3.0") + Wide("-0.5E1") + Wide("7") + "\n  3     " + Wide("1e22") + Wide("123456789012345678901") +
             Wide("+.5") + "\n" + Ints({1, 2030, 1}) + "      +1 2        3\n",
         true},
        {"nodes only", Header("EX8D") + Ints({2, 0}) + Node(1, 0, 0, 0, 24) + Node(2, 1, 0, 0, 24), true},
        {"unknown node", nodes + Ints({1, 3040, 1}) + Ints({1, 2, 3, 9}) + Ints({2, 3040, 1}) + Ints({1, 2, 3, 4}), true},
        {"repeated node id", InsertBefore(sample, "      14", Node(12, 0, 0, 0, 24)).replace(sample.find(Ints({20, 5})), 17,
                                                                                           Ints({21, 5})),
         true},
        {"short node line", nodes + Ints({1, 3040, 1}) + Ints({1, 2, 3}) + Ints({2, 3040, 1}) + Ints({1, 2, 3, 4}), false},
        {"fewer nodes than announced", Header("EX8D") + Ints({3, 0}) + Node(1, 0, 0, 0, 24), false},
        {"element without node line", nodes + Ints({1, 3040, 1}) + Ints({2, 3040, 1}) + Ints({1, 2, 3, 4}), false},
        {"record behind the blocks", sample + Ints({6, 2030, 6}) + Ints({11, 12, 13}), false},
        {"element count 0 before elements", ReadText(kFixtures / "damaged" / "zero_element_count.vtn"), false},
        {"garbage coordinate", Header("EX8D") + Ints({1, 0}) + "       1" + std::string(20, ' ') + "x.5y" +
                                   std::string(48, ' ') + "\n",
         false},
        {"NUL byte", sample.substr(0, 700) + '\0' + sample.substr(700), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meshtest::ExpectChunkedLoadsLikeLineByLine(MFF_VINTA, WriteText("chunked.vtn", c.text), c.fast);
    }
}

// The first file has 24-column coordinates and the second 13-column ones, so the width has to be
// taken from each header anew. Both use the same ids, which the append has to shift.
TEST(VINTAMeshReader, ChunkedReadingAppendsLikeTheLineByLineReading) {
    meshtest::ExpectChunkedAppendLikeLineByLine(MFF_VINTA, WriteText("first.vtn", Sample()),
                                                WriteText("second.vtn", Sample("    ", 13)));
}

// Files with two faults far apart: whatever the thread count, the message names the first.
TEST(VINTAMeshReader, AFaultIsToldAsOneThreadMeetsItFirst) {
    auto file = [](bool nodeFaults, int twiceAt, int twiceId, int badAt) {
        std::string text = Header("EX8D") + Ints({40, 40});
        for (int i = 1; i <= 40; ++i)
            text += Node(nodeFaults && i == 12 ? 7 : nodeFaults && i == 30 ? 3 : i, i, 0, 0, 24);
        // The node ids stay within 1 to 10, 13 to 21, 31 to 38 and 40, so no element refers to
        // node 12 or 30, the two that `nodeFaults` takes away.
        for (int e = 1; e <= 40; ++e)
            text += Ints({e == twiceAt ? twiceId : e, 3040, 1}) + Ints({1 + e % 10, 13 + e % 9, 31 + e % 8, e == badAt ? 77 : 40});
        return text;
    };
    meshtest::ExpectTheFirstOfTwoFaultsOnAnyThreadCount(MFF_VINTA, "faults.vtn", 64, file,
                                                        {", line 14 (\"       7                 12.0000        ...\")",
                                                         ", line 61 (\"      10    3040       1\")",
                                                         ", line 61 (\"       5    3040       1\")"});
}

// A sound file with one line damaged in each way a file meets: refused, naming the record, by
// either reading.
TEST(VINTAMeshReader, DamagedLinesAreRefused) {
    const std::string nodes = Node(1, 0, 0, 0, 24) + Node(2, 1, 0, 0, 24) + Node(3, 0, 1, 0, 24) + Node(4, 0, 0, 1, 24);
    const std::string elements = Ints({1, 3040, 1}) + Ints({1, 2, 3, 4}) + Ints({2, 2030, 1}) + Ints({1, 2, 3});
    const std::string sound = Header("EX8D") + Ints({4, 2}) + nodes + elements;
    const std::string& nodeHead = meshtest::kNodeHead;
    const std::string& elemHead = meshtest::kElemHead;
    const std::string counts = nodeHead + "0, line 2 (\"";
    // This message has no record id: it is told when both blocks are complete by count and a
    // further record still follows.
    const std::string another = "Error reading VINTA file: the counts line announces ";
    using meshtest::Replaced;
    meshtest::ExpectDamageRefused(
        MFF_VINTA, "damaged.vtn",
        {
            // a blank code reads 0: the record is passed over with its node line, and the line behind is one too many
            {"element code blank", Replaced(sound, Ints({2, 2030, 1}), Ints({2}) + "        " + Ints({1})),
             another + "4 nodes and 2 elements, but line 11 (\"       1       2       3\") holds another record."},
            {"element code damaged", Replaced(sound, Ints({2, 2030, 1}), Ints({2, 20, 1})),
             elemHead + "2, line 9 (\"       2      20       1\")\nThe element code 2 is no element code."},
            {"element node line doubled", Replaced(sound, Ints({1, 2, 3, 4}), Ints({1, 2, 3, 4}) + Ints({1, 2, 3, 4})),
             another + "4 nodes and 2 elements, but line 11 (\"       1       2       3\") holds another record."},
            {"element node line with an id too few", Replaced(sound, Ints({1, 2, 3, 4}), Ints({1, 2, 3})),
             elemHead + "1, line 7 (\"       1    3040       1\")\nThe element record is incomplete."},
            {"node count one too many", Replaced(sound, Ints({4, 2}), Ints({5, 2})),
             elemHead + "1, line 10 (\"       1       2       3\")\nThe file ends inside the element record."},
            {"node count one too few", Replaced(sound, Ints({4, 2}), Ints({3, 2})),
             another + "3 nodes and 2 elements, but line 10 (\"       1       2       3\") holds another record."},
            {"element count one too many", Replaced(sound, Ints({4, 2}), Ints({4, 3})),
             elemHead + "2, line 9 (\"       2    2030       1\")\nThe file ends inside the element block."},
            {"element count one too few", Replaced(sound, Ints({4, 2}), Ints({4, 1})),
             another + "4 nodes and 1 elements, but line 9 (\"       2    2030       1\") holds another record."},
            {"counts line with a value too many", Replaced(sound, Ints({4, 2}), Ints({4, 2, 2})),
             counts + "       4       2       2\")\nThe counts line is malformed."},
            {"element count blank", Replaced(sound, Ints({4, 2}), Ints({4})), counts + "       4\")\nThe counts line is malformed."},
            {"node doubled", Replaced(sound, Node(2, 1, 0, 0, 24), Node(2, 1, 0, 0, 24) + Node(2, 1, 0, 0, 24)),
             another + "4 nodes and 2 elements, but line 11 (\"       1       2       3\") holds another record."},
        });
}

// A blank field reads 0, as the format's reader reads it, and what stands behind a line's layout
// is not read: both are told.
TEST(VINTAMeshReader, BlankFieldsReadZeroAndAreTold) {
    const std::string nodes = Node(1, 0, 0, 0, 24) + Node(2, 1, 0, 0, 24) + Node(3, 0, 1, 0, 24) + Node(4, 0, 0, 1, 24);
    const std::string elements = Ints({1, 3040, 1}) + Ints({1, 2, 3, 4}) + Ints({2, 2030, 1}) + Ints({1, 2, 3});
    const std::string sound = Header("EX8D") + Ints({4, 2}) + nodes + elements;
    using meshtest::Replaced;
    // A head line has three fields and ends at column 24; a wide node line ends at column 80.
    // Cutting a node line at 56 = 8 + 2 * 24 leaves out the third coordinate. Cutting at 80
    // removes the line end alone, so that another field can be added behind the layout.
    meshtest::ExpectReadAndTold(
        MFF_VINTA, "told.vtn",
        {
            {"element code blank in a file", ReadText(kFixtures / "damaged" / "element_code_blank.vtn"),
             "line 68: \"      20               2\": element 20: the code is blank, read as 0: the element is passed over"},
            {"property id blank", Replaced(sound, Ints({2, 2030, 1}), Ints({2, 2030})),
             "line 9: \"       2    2030\": element 2: the property id is blank, read as 0"},
            {"head line with a value too many", Replaced(sound, Ints({2, 2030, 1}), Ints({2, 2030, 1, 1})),
             "line 9: \"       2    2030       1       1\": element 2: what stands behind column 24 is passed over"},
            {"node line with an id too many", Replaced(sound, Ints({1, 2, 3, 4}), Ints({1, 2, 3, 4, 4})),
             "line 8: \"       1       2       3       4       4\": element 1: the node ids behind the 4 its code takes are "
             "passed over"},
            {"coordinate blank", Replaced(sound, Node(2, 1, 0, 0, 24), Node(2, 1, 0, 0, 24).substr(0, 56) + "\n"),
             "line 4: \"       2                  1.0000                  0.0000\": node 2: a blank coordinate read as 0"},
            {"node with a value too many", Replaced(sound, Node(2, 1, 0, 0, 24), Node(2, 1, 0, 0, 24).substr(0, 80) + "       7\n"),
             "line 4: \"       2                  1.0000                  0.0000    ...\": node 2: what stands behind column 80 is "
             "passed over"},
        });
    // the blank coordinate and property id are 0
    platform::RecordingPlatform rec;
    CMeshData m;
    // Both blanks are put into one file, so a single load shows the values stored for them.
    const std::string zero = Replaced(Replaced(sound, Node(2, 1, 0, 0, 24), Node(2, 1, 0, 0, 24).substr(0, 56) + "\n"),
                                      Ints({2, 2030, 1}), Ints({2, 2030}));
    ASSERT_EQ(Load(m, MFF_VINTA, WriteText("zero.vtn", zero)), 1);
    EXPECT_FLOAT_EQ(m.m_pNodes[1].m_z, 0.f);
    EXPECT_EQ(m.m_pSurfaces[0].m_propertyId, 0);
}

// Each kind whose nodes the file lists in another order than the system's, one element over file
// ids 1..n: every stored place is checked, so a single swapped pair shows.
TEST(VINTAMeshReader, EveryReorderedKindStoresEachNodeAtItsPlace) {
    struct Case {
        int code;
        std::vector<int> ids; // the stored node ids, place by place
    };
    // Read each list as place to file node: for 208 the place behind the fifth node holds the
    // file's eighth, followed by its sixth and seventh. For 306 and 308 the two halves of the
    // file's list change places.
    const Case cases[] = {
        {208, {1, 2, 3, 4, 5, 8, 6, 7}},
        {304, {1, 2, 4, 3}},
        {306, {4, 5, 6, 1, 2, 3}},
        {308, {5, 6, 7, 8, 1, 2, 3, 4}},
        {320, {5, 13, 6, 14, 7, 15, 8, 16, 17, 18, 19, 20, 1, 9, 2, 10, 3, 11, 4, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The list has one entry for each node, so its length is the node count of the kind and of
        // the whole file.
        const int n = static_cast<int>(c.ids.size());
        std::string s = Header("EX8D") + Ints({n, 1});
        for (int i = 1; i <= n; ++i)
            s += Node(i, i, i % 3, i % 2, 24);
        std::string line;
        char field[16];
        // The digit 1 at the end is not part of the code and must be dropped in reading: 3081 is
        // stored as 308.
        s += Ints({1, c.code * 10 + 1, 4});
        for (int i = 1; i <= n; ++i) {
            std::snprintf(field, sizeof field, "%8d", i);
            line += field;
            // For 20 nodes this writes lines of 12 and 8 ids. The other kinds have at most 8 nodes
            // and end on their first line through i == n.
            if (i == 12 || i == n) { // the 20-node kind goes on over a second line
                s += line + "\n";
                line.clear();
            }
        }
        // The same text is read by both roads, so a kind reordered by one of them alone would fail
        // here.
        for (bool fast : {false, true}) {
            SCOPED_TRACE(fast ? "chunked" : "line by line");
            meshtest::SmallChunks chunks(fast);
            platform::RecordingPlatform rec;
            CMeshData m;
            ASSERT_EQ(Load(m, MFF_VINTA, WriteText("kind.vtn", s)), 1) << rec.LastText();
            // The file has a single element, which is either a volume or a surface; the volume
            // count tells which list holds it.
            const auto& list = m.m_volumeCount > 0 ? m.m_pVolumes : m.m_pSurfaces;
            // Has to hold before list[0] is read, since an element that was passed over would
            // leave the list empty.
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].m_type, c.code);
            EXPECT_EQ(IdsOf(m, list[0]), c.ids);
        }
    }
}
