/*
 * Loads I-DEAS universal files built as strings and checks the mesh, the messages and the
 * agreement of the two ways of reading. I10 and Head write the fixed-width lines, Nodes2411 a node
 * dataset, and Sample and Mixed whole files. The tests damage these texts or swap dataset numbers,
 * and many compare a Dump of the mesh with that of another load. A dataset lies between two "
 * -1" lines, and the cases on lost or doubled delimiters depend on those lines pairing up. Line
 * numbers in the expected messages follow from the lengths of kResults, Nodes2411 and the records.
 */
#include <gtest/gtest.h>

#include "MeshDump.h"
#include "MeshFiles.h"
#include "ChunkedLoads.h"
#include "platform/RecordingPlatform.h"

#include <cstdio>
#include <vector>

using namespace mesh;
using namespace meshfiles;

namespace {

// Each value is right-aligned in ten columns, so cutting the result at 40 leaves four values
// without the line end; some tests use substr in this way to put more on the same line. Even the
// longest int, eleven characters with its sign, fits f together with the end mark.
std::string I10(std::initializer_list<int> v) {
    std::string s;
    char f[16];
    for (int x : v) {
        std::snprintf(f, sizeof f, "%10d", x);
        s += f;
    }
    return s + "\n";
}

std::string Nodes2411(int count, int first = 1) {
    std::string s = "    -1\n  2411\n";
    // Three numbers of 25 characters, the line end and the end mark take 77 bytes.
    char line[96];
    for (int i = first; i < first + count; ++i) {
        s += I10({i, 1, 1, 11});
        std::snprintf(line, sizeof line, "%25.16E%25.16E%25.16E\n", double(i), 0.5, double(i % 2));
        s += line;
    }
    return s + "    -1\n";
}

// Results dataset whose lines begin like dataset numbers: only a line after a delimiter counts.
const char* kResults = "    -1\n    55\n    151234 node label value\n  2412   99\n   781\n    -1\n";

// An element record's head line: label, descriptor, physical and material property, colour and
// node count; dataset 780 puts a table number (one apart from each property) before each property.
std::string Head(bool old780, int label, int descriptor, int physical, int material, int colour, int count) {
    // A reader that took a table number for a property would be off by one, and its dump would
    // differ from that of dataset 2412. Element 1 has 2, 1, 8, 7 in the old layout against 1, 7 in
    // the new one.
    return old780 ? I10({label, descriptor, physical + 1, physical, material + 1, material, colour, count})
                  : I10({label, descriptor, physical, material, colour, count});
}

std::string Sample(bool old780 = false) {
    std::string s = kResults + Nodes2411(20) + (old780 ? "    -1\n   780\n" : "    -1\n  2412\n");
    auto head = [old780](int label, int descriptor, int physical, int material, int colour, int count) {
        return Head(old780, label, descriptor, physical, material, colour, count);
    };
    s += head(1, 111, 1, 7, 7, 4) + I10({1, 2, 3, 4});
    s += head(2, 118, 1, 7, 7, 10) + I10({1, 2, 3, 4, 5, 6, 7, 8}) + I10({9, 10});
    s += head(3, 116, 1, 0, 7, 20) + I10({1, 2, 3, 4, 5, 6, 7, 8}) + I10({9, 10, 11, 12, 13, 14, 15, 16}) +
         I10({17, 18, 19, 20});
    // a kind the model cannot hold, over two label lines whose values look like descriptors
    s += head(4, 44, 1, 7, 7, 9) + I10({5, 91, 94, 111, 112, 115, 116, 95}) + I10({21});
    s += head(5, 21, 1, 8, 7, 2) + I10({0, 1, 1}) + I10({3, 4});
    s += head(6, 91, 1, 9, 7, 3) + I10({1, 2, 3});
    s += head(7, 161, 1, 9, 7, 1) + I10({5});
    // Of these fifteen labels the corners are the 1st, 3rd, 5th, 10th, 12th and 14th; the others
    // are not kept.
    s += head(8, 113, 1, 7, 7, 15) + I10({1, 2, 3, 4, 5, 6, 7, 8}) + I10({9, 10, 11, 12, 13, 14, 15});
    return s + "    -1\n";
}

// Turns the stored node positions back into the labels of the file, so that a test can compare
// them with what it wrote.
std::vector<int> IdsOf(const CMeshData& m, const CMeshElement& e) {
    std::vector<int> ids;
    for (int p : e.m_pNodeList)
        ids.push_back(m.m_pNodeIdByPos[static_cast<std::size_t>(p)]);
    return ids;
}

} // namespace

TEST(IDEASMeshReader, ReadsDatasetsAndSkipsWholeRecords) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("sample.unv", Sample()), false, false, 1), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty());
    ASSERT_EQ(m.m_nodeCount, 20);
    EXPECT_FLOAT_EQ(m.m_pNodes[2].m_x, 0.003f);
    // These are elements 1, 2, 3 and 8. Records 4 and 7, descriptors 44 and 161, end up in none of
    // the three lists.
    ASSERT_EQ(m.m_volumeCount, 4);
    ASSERT_EQ(m.m_surfaceCount, 1);
    ASSERT_EQ(m.m_edgeCount, 1);
    EXPECT_EQ(m.m_pVolumes[1].m_type, 310);
    EXPECT_EQ(m.m_pVolumes[2].m_type, 320);
    // The 20-node kind keeps its mid-side nodes, unlike the prism below, so the last label of its
    // third label line must have arrived.
    EXPECT_EQ(IdsOf(m, m.m_pVolumes[2])[19], 20);
    // a 15-node prism keeps its corners
    EXPECT_EQ(m.m_pVolumes[3].m_type, 306);
    EXPECT_EQ(IdsOf(m, m.m_pVolumes[3]), (std::vector<int>{1, 3, 5, 10, 12, 14}));
    // the line element takes its labels after the beam line
    EXPECT_EQ(IdsOf(m, m.m_pEdges[0]), (std::vector<int>{3, 4}));
    // material property where given, else the physical one
    EXPECT_EQ(m.m_pVolumes[0].m_propertyId, 7);
    EXPECT_EQ(m.m_pVolumes[2].m_propertyId, 1);
    // skipped records keep their sequence numbers
    EXPECT_EQ(m.ElemSeqById(4), 3);
    EXPECT_EQ(m.ElemSeqById(8), 7);
}

TEST(IDEASMeshReader, EveryNodeDatasetReadsLikeDataset2411) {
    platform::RecordingPlatform rec;
    const std::string elements = "    -1\n  2412\n" + I10({1, 111, 1, 7, 7, 4}) + I10({1, 2, 3, 4}) + "    -1\n";
    std::string one = "    -1\n    15\n";
    // The cut at 40 drops the line end, so the coordinates follow the four labels on the same
    // line, which sets dataset 15 apart from the two-line records. The values are those of
    // Nodes2411(4); otherwise the dumps could not agree.
    for (int i = 1; i <= 4; ++i)
        one += I10({i, 0, 0, 11}).substr(0, 40) + "  " + std::to_string(i) + ".0 0.5 " + std::to_string(i % 2) + "\n";
    one += "    -1\n" + elements;
    // dataset 781 has the two-line records of 2411
    std::string old781 = Nodes2411(4);
    // The first match is the number line, as the text begins with the dataset's start. Both
    // strings have six characters, so the number keeps its columns.
    old781.replace(old781.find("  2411"), 6, "   781");
    CMeshData two;
    ASSERT_EQ(Load(two, MFF_IDEAS, WriteText("two.unv", Nodes2411(4) + elements)), 1) << rec.LastText();
    for (const auto& [name, text] : {std::pair{"15", one}, std::pair{"781", old781 + elements}}) {
        SCOPED_TRACE(name);
        CMeshData m;
        ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("nodes.unv", text)), 1) << rec.LastText();
        EXPECT_EQ(m.m_nodeCount, 4);
        EXPECT_EQ(meshtest::Dump(m), meshtest::Dump(two));
    }
}

TEST(IDEASMeshReader, EveryElementDatasetReadsLikeDataset2412) {
    platform::RecordingPlatform rec;
    CMeshData current;
    ASSERT_EQ(Load(current, MFF_IDEAS, WriteText("current.unv", Sample())), 1) << rec.LastText();
    CMeshData old;
    ASSERT_EQ(Load(old, MFF_IDEAS, WriteText("old780.unv", Sample(true))), 1) << rec.LastText();
    // The two files differ in the dataset number and in the table numbers of the head lines, and
    // neither may leave a trace in the mesh.
    EXPECT_EQ(meshtest::Dump(old), meshtest::Dump(current));
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
}

TEST(IDEASMeshReader, AppendShiftsLabels) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("first.unv", Sample())), 1) << rec.LastText();
    // These labels repeat those of the first file, and here they are shifted, not refused. The
    // node labelled 1 becomes 21 behind the twenty old nodes, at position 20, and element 1
    // becomes 9 behind the eight old records, with sequence number 8.
    const std::string second = Nodes2411(4) + "    -1\n  2412\n" + I10({1, 111, 1, 9, 7, 4}) + I10({1, 2, 3, 4}) + "    -1\n";
    ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("second.unv", second), true, true), 1) << rec.LastText();
    EXPECT_EQ(m.m_nodeCount, 24);
    EXPECT_EQ(m.NodePosById(21), 20);
    EXPECT_EQ(m.ElemSeqById(9), 8);
    EXPECT_EQ(m.GetPropertyMeshNumber(9), 2);
    EXPECT_GT(m.m_freeSurfaceCount, 0);
}

TEST(IDEASMeshReader, BrokenFilesShowTheirMessageAndKeepTheMesh) {
    const std::string nodes = Nodes2411(4);
    const std::string elements = nodes + "    -1\n  2412\n";
    const std::string nodeHead = "Error reading input file at node index : ";
    const std::string elemHead = "Error reading input file at elem index :";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // Quoted lines are cut to forty characters with dots behind, so a head of six values shows
    // four of them, while a node's line of four values appears whole. Counts are checked as well
    // as labels: 999999 is out of range by itself, and a count of 3 is refused for descriptor 111
    // even though three labels are there, as that kind needs four. In the two-coordinate case the
    // line behind must not lend the missing number.
    const Case cases[] = {
        {"no nodes", kResults, "Null mesh data or wrong mesh file format."},
        {"node dataset without its end", "    -1\n  2411\n" + I10({1, 1, 1, 11}) + "  0. 0. 0.\n",
         nodeHead + "1, line 3 (\"         1         1         1        11\")\nThe node dataset ends without its -1 line."},
        {"node without coordinates line", "    -1\n  2411\n" + I10({1, 1, 1, 11}) + "    -1\n",
         nodeHead + "1, line 3 (\"         1         1         1        11\")\nThe node record is incomplete."},
        {"two coordinates", "    -1\n  2411\n" + I10({1, 1, 1, 11}) + "  0. 0.\n" + I10({2, 1, 1, 11}) + "  0. 0. 0.\n    -1\n",
         nodeHead + "1, line 3 (\"         1         1         1        11\")\nThe node record is incomplete."},
        {"garbage label", "    -1\n  2411\n" + std::string("       abc") + "\n  0. 0. 0.\n    -1\n",
         nodeHead + "0, line 3 (\"       abc\")\nThe node record is malformed."},
        {"short head line", elements + I10({1, 111, 1, 7}) + I10({1, 2, 3, 4}) + "    -1\n",
         elemHead + "1, line 14 (\"         1       111         1         7\")\nThe element record is incomplete."},
        {"labels cut by the dataset end", elements + I10({1, 111, 1, 7, 7, 4}) + I10({1, 2, 3}) + "    -1\n",
         elemHead + "1, line 14 (\"         1       111         1         7...\")\nThe element record is incomplete."},
        {"fewer labels than the kind needs", elements + I10({1, 111, 1, 7, 7, 3}) + I10({1, 2, 3}) + "    -1\n",
         elemHead + "1, line 14 (\"         1       111         1         7...\")\nThe element record is incomplete."},
        {"absurd node count", elements + I10({1, 111, 1, 7, 7, 999999}) + "    -1\n",
         elemHead + "1, line 14 (\"         1       111         1         7...\")\nThe element's node count is out of range."},
        {"unknown node", elements + I10({1, 111, 1, 7, 7, 4}) + I10({1, 2, 3, 8}) + "    -1\n",
         elemHead + "1, line 14 (\"         1       111         1         7...\")\nNode id 8 is out of range."},
        {"element dataset without its end", elements + I10({1, 111, 1, 7, 7, 4}) + I10({1, 2, 3, 4}),
         elemHead + "1, line 14 (\"         1       111         1         7...\")\nThe element dataset ends without its -1 line."},
        // "3x" is no label 3, in a record kept or passed over
        {"letter in a node label", elements + I10({1, 111, 1, 7, 7, 4}) + "         1         2         3        3x\n    -1\n",
         elemHead + "1, line 14 (\"         1       111         1         7...\")\nThe element record is malformed."},
        {"letter in a label passed over", elements + I10({1, 44, 1, 7, 7, 2}) + "         1        2x\n    -1\n",
         elemHead + "1, line 14 (\"         1        44         1         7...\")\nThe element record is malformed."},
        // a damaged label of -1 is no closing line: read as one, it would drop the records behind it
        {"first element label -1", elements + I10({-1, 111, 1, 7, 7, 4}) + I10({1, 2, 3, 4}) + I10({2, 111, 1, 7, 7, 4}) +
                                       I10({1, 2, 3, 4}) + "    -1\n",
         elemHead + "-1, line 14 (\"        -1       111         1         7...\")\nThe element id is out of range."},
        {"node label -1", "    -1\n  2411\n" + I10({-1, 1, 1, 11}) + "  0. 0. 0.\n" + I10({2, 1, 1, 11}) + "  0. 0. 0.\n    -1\n",
         nodeHead + "-1, line 3 (\"        -1         1         1        11\")\nThe node id is out of range."},
        {"words after the coordinates", "    -1\n  2411\n" + I10({1, 1, 1, 11}) + "  0. 0. 0. 4.\n    -1\n",
         nodeHead + "1, line 3 (\"         1         1         1        11\")\nThe node record holds more than its three coordinates."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CMeshData m;
        ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("good.unv", Sample()), true), 1);
        // Taken while the mesh is filled, so that a refused load that touched it shows in the last
        // comparison.
        const std::string before = meshtest::Dump(m);
        rec.messages.clear();
        EXPECT_EQ(Load(m, MFF_IDEAS, WriteText("broken.unv", c.text), true), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.message);
        EXPECT_EQ(meshtest::Dump(m), before);
    }
}

namespace {

// A mesh of the kinds a mesher writes, with the datasets and records the reader passes over.
std::string Mixed() {
    // The two delimiters in a row are an empty dataset: one opens it and the next closes it. As a
    // pair they leave the delimiters in step, so the element dataset behind them is still read. A
    // single extra one would not, as the doubled dataset start in the last test shows.
    std::string s = kResults + Nodes2411(40) + "    -1\n    -1\n" + "    -1\n  2412\n";
    // Runs on over all kinds of record, so the labels do not repeat and a record that is passed
    // over uses one up too.
    int id = 1;
    // Each extra kind has its own step, so records of two and three lines follow each other in
    // changing order; at k = 0 all five kinds come together. The highest node used in the loop is
    // 33, at k = 29 for instance, which stays within the forty nodes.
    for (int k = 0; k < 30; ++k) {
        s += I10({id++, 111, 1, 3 + k % 2, 7, 4}) + I10({1 + k, 2 + k, 3 + k, 4 + k});
        if (k % 7 == 0)
            s += I10({id++, 91, 1, 5, 7, 3}) + I10({1 + k, 2 + k, 3 + k});
        if (k % 9 == 0)
            s += I10({id++, 11, 1, 6, 7, 2}) + I10({0, 1, 1}) + I10({5 + k, 6 + k});
        if (k % 11 == 0)
            s += I10({id++, 161, 1, 9, 7, 1}) + I10({5});
        if (k % 13 == 0)
            s += I10({id++, 44, 1, 7, 7, 9}) + I10({5, 91, 94, 111, 112, 115, 116, 95}) + I10({21});
    }
    s += I10({id++, 116, 1, 0, 7, 20}) + I10({1, 2, 3, 4, 5, 6, 7, 8}) + I10({9, 10, 11, 12, 13, 14, 15, 16}) +
         I10({17, 18, 19, 20});
    // The first delimiter closes the elements and the second opens dataset 164, so the reader also
    // has to get past a dataset it does not use behind the last one it does.
    return s + "    -1\n    -1\n   164\n  some units\n    -1\n";
}

std::string Crlf(const std::string& text) {
    std::string s;
    for (char c : text) {
        if (c == '\n')
            s += '\r';
        s += c;
    }
    return s;
}

} // namespace

// Well-formed files take the fast road (chunks parsed on threads); files with anything it does not
// read exactly as the line-by-line reading are left to that reading. Either way the mesh, or the
// message, is the one of the line-by-line reading, whatever the chunk size and thread count.
TEST(IDEASMeshReader, ChunkedReadingGivesTheLineByLineMesh) {
    std::string mixed = Mixed();
    std::string noLastLineEnd = mixed.substr(0, mixed.size() - 1);
    std::string commentInLabels = Nodes2411(8) + "    -1\n  2412\n" + I10({1, 111, 1, 3, 7, 4}) + "* note\n" +
                                  I10({1, 2, 3, 4}) + "    -1\n";
    std::string blankBetween = Nodes2411(8) + "    -1\n  2412\n" + I10({1, 111, 1, 3, 7, 4}) + I10({1, 2, 3, 4}) + "\n" +
                               I10({2, 111, 1, 3, 7, 4}) + I10({2, 3, 4, 5}) + "    -1\n";
    std::string letterInLabel = Nodes2411(8) + "    -1\n  2412\n" + I10({1, 111, 1, 3, 7, 4}) + "1 2 3 4x\n    -1\n";
    std::string oneLineNodes = "    -1\n    15\n" + I10({1, 0, 0, 0}).substr(0, 40) + " 0. 0. 0.\n    -1\n";
    std::string unknownNode = Nodes2411(8) + "    -1\n  2412\n" + I10({1, 111, 1, 3, 7, 4}) + I10({1, 2, 3, 99}) + "    -1\n";
    struct Case {
        const char* name;
        std::string text;
        // True where the chunked reading is expected to take the file itself, even if the load
        // then fails, as with the unknown node 99. Dataset 15 is false although its record is
        // sound, because its one-line layout is left to the line-by-line reading.
        bool fast;
    };
    // One case puts twenty labels on a single line, where Sample spreads them over three. The head
    // is cut to its 60 columns there only to drop its line end, since the next text brings one;
    // the count of 20 in it says how many labels belong to the record.
    const Case cases[] = {
        {"mixed", mixed, true},
        {"CRLF", Crlf(mixed), true},
        {"no line end at the end", noLastLineEnd, true},
        {"one-line labels", Nodes2411(30) + "    -1\n  2412\n" + I10({1, 116, 1, 0, 7, 20}).substr(0, 60) +
                                "\n 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n    -1\n", true},
        {"unknown node", unknownNode, true},
        {"comment among labels", commentInLabels, false},
        {"blank line between records", blankBetween, false},
        {"letter in a label", letterInLabel, false},
        {"dataset 15", oneLineNodes, false},
        {"NUL byte", mixed.substr(0, 300) + '\0' + mixed.substr(300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meshtest::ExpectChunkedLoadsLikeLineByLine(MFF_IDEAS, WriteText("chunked.unv", c.text), c.fast);
    }
}

TEST(IDEASMeshReader, ChunkedReadingAppendsLikeTheLineByLineReading) {
    meshtest::ChunkSettings restore;
    const std::string second = Nodes2411(4) + "    -1\n  2412\n" + I10({1, 111, 1, 9, 7, 4}) + I10({1, 2, 3, 4}) + "    -1\n";
    // Indexed by fast: 0 for the line-by-line reading, 1 for the chunked one.
    std::string dumps[2];
    for (bool fast : {false, true}) {
        // The defaults have to come first: assigned after the next line, they would wipe out its
        // choice.
        parsers::ChunkedTextSettings() = {};
        parsers::ChunkedTextSettings().fastRoads = fast;
        SetThreadCount(2);
        // Fifty bytes are less than one coordinate line with its 76 characters, so range limits
        // fall inside records.
        SetRangeBytes(50);
        platform::RecordingPlatform rec;
        CMeshData m;
        ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("first.unv", Mixed())), 1) << rec.LastText();
        ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("second.unv", second), true, true), 1) << rec.LastText();
        dumps[fast] = meshtest::Dump(m);
    }
    EXPECT_EQ(dumps[1], dumps[0]);
}

// A sound file with one line damaged in each way a file meets: refused, naming the line or the
// record, by either reading.
TEST(IDEASMeshReader, DamagedLinesAreRefused) {
    const std::string sound = Sample();
    const std::string& nodeHead = meshtest::kNodeHead;
    const std::string& elemHead = meshtest::kElemHead;
    using meshtest::Replaced;
    meshtest::ExpectDamageRefused(
        MFF_IDEAS, "damaged.unv",
        {
            {"node label line with a value too many", Replaced(sound, I10({3, 1, 1, 11}), I10({3, 1, 1, 11, 0})),
             nodeHead + "3, line 13 (\"         3         1         1        11...\")\nThe node record's first line holds more values than its layout."},
            {"node label line with a value too few", Replaced(sound, I10({3, 1, 1, 11}), I10({3, 1, 1})),
             nodeHead + "3, line 13 (\"         3         1         1\")\nThe node record's first line lacks its coordinate systems or colour."},
            {"node label line doubled", Replaced(sound, I10({3, 1, 1, 11}), I10({3, 1, 1, 11}) + I10({3, 1, 1, 11})),
             nodeHead + "3, line 15 (\"   3.0000000000000000E+00   5.0000000000...\")\nThe node record is malformed."},
            {"element head with a value too many", Replaced(sound, I10({6, 91, 1, 9, 7, 3}), I10({6, 91, 1, 9, 7, 3, 0})),
             elemHead + "6, line 67 (\"         6        91         1         9...\")\nThe element record's first line holds more values than its layout."},
            {"node count one too few", Replaced(sound, I10({6, 91, 1, 9, 7, 3}), I10({6, 91, 1, 9, 7, 2})),
             elemHead + "6, line 67 (\"         6        91         1         9...\")\nThe element record holds more node labels than its node count says."},
            // short of the labels its kind needs, right behind a whole record of that kind whose
            // last label must not fill the gap
            {"node count below the kind's", Replaced(sound, I10({1, 2, 3, 4}), I10({1, 2, 3, 4}) + I10({9, 111, 1, 7, 7, 3}) + I10({5, 6, 7})),
             elemHead + "9, line 54 (\"         9       111         1         7...\")\nThe element record is incomplete."},
            {"node count one too many", Replaced(sound, I10({1, 111, 1, 7, 7, 4}), I10({1, 111, 1, 7, 7, 5})),
             elemHead + "1, line 52 (\"         1       111         1         7...\")\nThe element record holds more node labels than its node count says."},
            {"label line with a label too many", Replaced(sound, I10({1, 2, 3}) + I10({7, 161, 1, 9, 7, 1}), I10({1, 2, 3, 3}) + I10({7, 161, 1, 9, 7, 1})),
             elemHead + "6, line 67 (\"         6        91         1         9...\")\nThe element record holds more node labels than its node count says."},
            {"beam line with a value too many", Replaced(sound, I10({0, 1, 1}), I10({0, 1, 1, 1})),
             elemHead + "5, line 64 (\"         5        21         1         8...\")\nThe beam line of the element record does not hold three integers alone."},
        });
}

// Lines between the datasets are passed over, as the format's reader passes them over; a run
// of them that looks like damaged data is told once, and so is a dataset passed over because
// its number line was lost or damaged, and a file cut inside a dataset.
TEST(IDEASMeshReader, LinesBetweenTheDatasetsArePassedOverAndDamageIsTold) {
    const std::string sound = Sample();
    using meshtest::Replaced;
    meshtest::ExpectReadAndTold(
        MFF_IDEAS, "told.unv",
        {
            {"dataset start damaged in a file", ReadText(kFixtures / "damaged" / "element_dataset_start_damaged.unv"),
             "line 106: \"   nan\": looks like damaged data between the datasets: passed over (and the lines after it up to "
             "line 329)\nline 332: \"  2477\": looks like damaged data between the datasets: passed over (and the lines after "
             "it up to line 390)\nline 391: \"    -1\": the file ends behind a dataset delimiter"},
            {"dataset start doubled", Replaced(sound, "    -1\n  2412\n", "    -1\n    -1\n  2412\n"),
             "line 52: \"  2412\": looks like damaged data between the datasets: passed over (and the lines after it up to line "
             "74)\nline 75: \"    -1\": the file ends behind a dataset delimiter"},
            {"dataset number damaged", Replaced(sound, "  2412\n", "  24l2\n"),
             "line 51: \"  24l2\": holds no dataset number: the dataset is passed over up to line 74"},
            {"element dataset number line deleted", Replaced(sound, "  2412\n", ""),
             "line 51: \"         1       111         1         7         7         4\": holds no dataset number: the dataset "
             "is passed over up to line 73"},
            {"cut inside a dataset passed over", sound + "    -1\n   164\n         1  SI\n",
             "line 76: \"   164\": the file ends inside this dataset: it may have been cut short"},
        });
    // a text line between the datasets says nothing
    platform::RecordingPlatform rec;
    CMeshData m;
    // Plain words ahead of the first dataset do not look like data, so they pass in silence. The
    // volume count shows that the datasets behind them were still read.
    ASSERT_EQ(Load(m, MFF_IDEAS, WriteText("text.unv", "Mesh written by a mesher\n" + sound)), 1);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_GT(m.m_volumeCount, 0);
}
