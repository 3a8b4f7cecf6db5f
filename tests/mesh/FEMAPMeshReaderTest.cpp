/*
 * Builds small FEMAP neutral files as strings, loads them into a CMeshData and checks the mesh or
 * the messages that come out. Header, NodeBlock, Element and Sample assemble the text, WriteText
 * puts it in a file and Load reads it, while a RecordingPlatform collects what the user would be
 * told. Many expectations name line numbers, so a change to the number of lines these builders
 * write moves them. Meshes are compared as text through meshtest::Dump, before against after or
 * one reading against the other. Tests that switch between chunked and line-by-line reading do so
 * through the shared parsers::ChunkedTextSettings().
 */
#include <gtest/gtest.h>

#include "ChunkedLoads.h"
#include "MeshDump.h"
#include "MeshFiles.h"
#include "mesh/FEMAPMeshReader.h"
#include "platform/RecordingPlatform.h"

#include <string>
#include <vector>

using namespace mesh;
using namespace meshfiles;
using meshtest::Replaced;

namespace {

std::string Header(const char* version) { return std::string("   -1\n   100\n<NULL>\n") + version + ",\n   -1\n"; }

// Writes one line for each node, with ids from 1 to count, at x = id, y = 0.5 and z = id % 2, so
// node 3 lies at (3, 0.5, 1). The differing x values let a test see which node came out. extra
// adds a fifteenth field behind the coordinates, which Sample asks for above version 4.41.
std::string NodeBlock(int count, bool extra) {
    std::string s = "   -1\n   403\n";
    for (int i = 1; i <= count; ++i)
        s += std::to_string(i) + ",0,0,1,46,0,0,0,0,0,0," + std::to_string(i) + ".,0.5," + std::to_string(i % 2) +
             (extra ? ",0,\n" : ",\n");
    return s + "   -1\n";
}

// One element record in the layout of `version`, over seven lines like the files of the format.
std::string Element(int id, int property, int topology, std::vector<int> nodes, double version) {
    // Short lists are filled with 0, an unused slot, up to the twenty slots that the loop below
    // reads. A tetrahedron is passed as {1, 2, 3, 0, 4}: its fourth corner belongs in the fifth
    // slot, so the 0 between has to be written out.
    nodes.resize(20, 0);
    std::string s = std::to_string(id) + ",124," + std::to_string(property) + ",25," + std::to_string(topology) + ",1,0,0";
    // The head line grows with the version: 8 fields below 5, 9 from 5, 12 from 6 and 13 above
    // 7.1. The last of the three tests is a strict one because 7.1 itself still has 12.
    if (version >= 5)
        s += ",0";
    if (version >= 6)
        s += ",0,0,0";
    if (version > 7.1)
        s += ",0";
    s += ",\n";
    for (int i = 0; i < 20; ++i)
        s += std::to_string(nodes[static_cast<std::size_t>(i)]) + (i == 9 || i == 19 ? ",\n" : ",");
    s += "0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0,0,0,\n";
    if (version > 4.1)
        s += "0,0,0,0,\n";
    return s;
}

std::string Sample(const char* version, double v) {
    return Header(version) + NodeBlock(9, v > 4.41) + "   -1\n   401\n1,0,\n   -1\n   -1\n   404\n" +
           Element(1, 3, 6, {1, 2, 3, 0, 4}, v) + Element(2, 3, 3, {1, 2, 3, 0, 5, 6, 7}, v) +
           Element(3, 4, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3}, v) + Element(4, 5, 2, {7, 8, 9}, v) +
           Element(5, 6, 0, {1, 9}, v) + Element(6, 4, 19, {1, 2, 3, 4, 5}, v) + "   -1\n";
}

// An element stores node positions, not ids, so each is turned back into the id it had in the
// file. That makes the result comparable with the list handed to Element.
std::vector<int> IdsOf(const CMeshData& m, const CMeshElement& e) {
    std::vector<int> ids;
    for (int p : e.m_pNodeList)
        ids.push_back(m.m_pNodeIdByPos[static_cast<std::size_t>(p)]);
    return ids;
}

} // namespace

TEST(FEMAPMeshReader, ReadsTheRecordLayoutOfEachVersion) {
    // Holds the dump of the first pass, version 4.41 read in chunks. The other fifteen passes must
    // give the same text, since the versions differ in their fields but not in the mesh they
    // describe.
    std::string first;
    meshtest::ChunkSettings restore;
    // 7.1 and 4.1 are the last versions without the field each adds; both roads read each layout
    for (auto [text, v] : {std::pair{"4.41", 4.41}, std::pair{"8.3", 8.3}, std::pair{"5.0", 5.0}, std::pair{"6.0", 6.0},
                           std::pair{"7.1", 7.1}, std::pair{"7.2", 7.2}, std::pair{"4.1", 4.1}, std::pair{"4.2", 4.2}})
    for (bool chunked : {true, false}) {
        SCOPED_TRACE(std::string(text) + (chunked ? " chunked" : " line by line"));
        // The choice is a shared setting and no argument of Load, so it has to be made before the
        // load of each pass.
        parsers::ChunkedTextSettings().fastRoads = chunked;
        platform::RecordingPlatform rec;
        CMeshData m;
        ASSERT_EQ(Load(m, MFF_FEMAP, WriteText("sample.neu", Sample(text, v)), false, false, 1), 1) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty());
        ASSERT_EQ(m.m_nodeCount, 9);
        // Node 2 has x = 2 in the file and is stored at a thousandth of that.
        EXPECT_FLOAT_EQ(m.m_pNodes[1].m_x, 0.002f);
        // tetrahedron, 20-node hexahedron and pyramid; the topology-3 record is not counted
        ASSERT_EQ(m.m_volumeCount, 3);
        ASSERT_EQ(m.m_surfaceCount, 1);
        ASSERT_EQ(m.m_edgeCount, 1);
        // The corners come from slots 0, 1, 2 and 4; the 0 in slot 3 must not turn up as a node.
        EXPECT_EQ(IdsOf(m, m.m_pVolumes[0]), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(m.m_pVolumes[1].m_type, 308);
        // The record names twelve nodes, but only the first eight slots, the corners, are kept.
        EXPECT_EQ(IdsOf(m, m.m_pVolumes[1]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        EXPECT_EQ(m.m_pVolumes[2].m_type, 305);
        // Sequence numbers count records, including those that are not stored. Element 2 has
        // topology 3 and no entry in the lists, yet it keeps number 1, and so element 6 comes to
        // 5.
        EXPECT_EQ(m.ElemSeqById(2), 1);
        EXPECT_EQ(m.ElemSeqById(6), 5);
        EXPECT_EQ(m.m_pSurfaces[0].m_propertyId, 5);
        if (first.empty())
            first = meshtest::Dump(m);
        else
            EXPECT_EQ(meshtest::Dump(m), first);
    }
}

TEST(FEMAPMeshReader, HeaderGivesTheVersion) {
    parsers::CFEMAPMeshReader reader;
    std::FILE* f = std::fopen(WriteText("h.neu", Header("8.3")).c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_DOUBLE_EQ(reader.ReadHeader(f), 8.3);
    std::fclose(f);
    f = std::fopen(WriteText("h0.neu", Header("0.5")).c_str(), "r");
    // A version below 1 comes back as 0.0 and not as the 0.5 in the file. The broken-file case
    // with 0.9 shows where this leads: it gets the same message as a file with no header at all.
    EXPECT_DOUBLE_EQ(reader.ReadHeader(f), 0.0);
    std::fclose(f);
}

TEST(FEMAPMeshReader, AppendKeepsIdsAndRefusesRepeatedOnes) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, MFF_FEMAP, WriteText("first.neu", Sample("8.3", 8.3))), 1) << rec.LastText();
    // Ids 20, 21 and 30 are free in the first file, so they are appended as they stand. Node 21
    // lands at position 10 behind the nine old nodes and its neighbour 20, and element 30 gets
    // sequence number 6 behind the six old records.
    std::string second = Header("8.3") + "   -1\n   403\n20,0,0,1,46,0,0,0,0,0,0,0.,0.,7.,0,\n"
                                         "21,0,0,1,46,0,0,0,0,0,0,1.,0.,7.,0,\n   -1\n   -1\n   404\n" +
                         Element(30, 9, 0, {20, 21}, 8.3) + "   -1\n";
    ASSERT_EQ(Load(m, MFF_FEMAP, WriteText("second.neu", second), false, true), 1) << rec.LastText();
    EXPECT_EQ(m.m_nodeCount, 11);
    EXPECT_EQ(m.NodePosById(21), 10);
    EXPECT_EQ(m.ElemSeqById(30), 6);
    EXPECT_EQ(m.GetPropertyMeshNumber(9), 2);
    const std::string before = meshtest::Dump(m);
    EXPECT_EQ(Load(m, MFF_FEMAP, WriteText("third.neu", second), false, true), 0);
    EXPECT_EQ(rec.LastText(), "Error reading input file at node index : 20, line 8 (\"20,0,0,1,46,0,0,0,0,0,0,0.,0.,7.,0,\")\nNode id 20 is used twice.");
    EXPECT_EQ(meshtest::Dump(m), before);
}

TEST(FEMAPMeshReader, BrokenFilesShowTheirMessageAndKeepTheMesh) {
    const std::string nodes = Header("8.3") + NodeBlock(4, true);
    const std::string nodeHead = "Error reading input file at node index : ";
    const std::string elemHead = "Error reading input file at elem index :";
    std::string shortRecord = Element(1, 1, 6, {1, 2, 3, 0, 4}, 8.3);
    // Cuts off the record's last line. The search has to run from the end: the head line ends in
    // the same characters, and a search from the front would stop there and keep only part of that
    // head line.
    shortRecord.resize(shortRecord.rfind("0,0,0,0,\n"));
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"no header", NodeBlock(4, true), "Wrong data file format or invalid FEMAP version."},
        {"version below 1", Header("0.9") + NodeBlock(4, true), "Wrong data file format or invalid FEMAP version."},
        {"no nodes", Header("8.3"), "Null mesh data or wrong mesh file format."},
        {"node block without its end", Header("8.3") + "   -1\n   403\n1,0,0,1,46,0,0,0,0,0,0,0.,0.,0.,0,\n",
         nodeHead + "1, line 8 (\"1,0,0,1,46,0,0,0,0,0,0,0.,0.,0.,0,\")\nThe node block ends without its -1 line."},
        {"node without coordinates", Header("8.3") + "   -1\n   403\n1,0,0,1,46,0,0,0,0,0,0,\n   -1\n",
         nodeHead + "1, line 8 (\"1,0,0,1,46,0,0,0,0,0,0,\")\nThe node record is incomplete."},
        {"garbage coordinate", Header("8.3") + "   -1\n   403\n1,0,0,1,46,0,0,0,0,0,0,0.,x,0.,0,\n   -1\n",
         nodeHead + "1, line 8 (\"1,0,0,1,46,0,0,0,0,0,0,0.,x,0.,0,\")\nThe node record is malformed."},
        {"record cut short by the block end", nodes + "   -1\n   404\n" + shortRecord + "   -1\n",
         elemHead + "1, line 15 (\"1,124,1,25,6,1,0,0,0,0,0,0,0,\")\nThe element record is incomplete."},
        {"garbage topology", nodes + "   -1\n   404\n" + Element(1, 1, 6, {1, 2, 3, 0, 4}, 8.3).replace(11, 1, "x") + "   -1\n",
         elemHead + "1, line 15 (\"1,124,1,25,x,1,0,0,0,0,0,0,0,\")\nThe element record is malformed."},
        {"unknown node", nodes + "   -1\n   404\n" + Element(1, 1, 6, {1, 2, 3, 0, 7}, 8.3) + "   -1\n",
         elemHead + "1, line 15 (\"1,124,1,25,6,1,0,0,0,0,0,0,0,\")\nNode id 7 is out of range."},
        {"missing corner", nodes + "   -1\n   404\n" + Element(1, 1, 6, {1, 2, 3, 4}, 8.3) + "   -1\n",
         elemHead + "1, line 15 (\"1,124,1,25,6,1,0,0,0,0,0,0,0,\")\nNode id 0 is out of range."},
        // a damaged id of -1 is no block end: read as one, it would drop the records behind it
        {"first element id -1",
         nodes + "   -1\n   404\n" + Element(-1, 1, 6, {1, 2, 3, 0, 4}, 8.3) + Element(2, 1, 6, {1, 2, 3, 0, 4}, 8.3) + "   -1\n",
         elemHead + "-1, line 15 (\"-1,124,1,25,6,1,0,0,0,0,0,0,0,\")\nThe element record is malformed."},
        {"node id -1", Header("8.3") + "   -1\n   403\n-1,0,0,1,46,0,0,0,0,0,0,0.,0.,0.,0,\n2,0,0,1,46,0,0,0,0,0,0,0.,0.,0.,0,\n   -1\n",
         nodeHead + "-1, line 8 (\"-1,0,0,1,46,0,0,0,0,0,0,0.,0.,0.,0,\")\nThe node record is malformed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CMeshData m;
        // Each case starts from a mesh that is already filled. With an empty one, a failed load
        // that wiped the mesh would go unnoticed.
        ASSERT_EQ(Load(m, MFF_FEMAP, WriteText("good.neu", Sample("8.3", 8.3)), true), 1);
        const std::string before = meshtest::Dump(m);
        // From here on only the broken file's messages count, and there must be exactly one.
        rec.messages.clear();
        EXPECT_EQ(Load(m, MFF_FEMAP, WriteText("broken.neu", c.text), true), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.message);
        EXPECT_EQ(meshtest::Dump(m), before);
    }
}

// Well-formed files are parsed in chunks on threads; what that reading does not take exactly as
// the line-by-line reading does is left to it. Either way the mesh and every message are those of
// the line-by-line reading, chunk limits falling inside the records of seven and more lines.
TEST(FEMAPMeshReader, ChunkedReadingGivesTheLineByLineMesh) {
    const std::string sample = Sample("8.3", 8.3);
    const std::string nodes = Header("8.3") + NodeBlock(4, true);
    const std::string tet = Element(1, 1, 6, {1, 2, 3, 0, 4}, 8.3);
    struct Case {
        const char* name;
        std::string text;
        // Whether the chunked reading is expected to take the file itself. This is not the same as
        // the file being good: an unknown node or a repeated node id is still true, as the records
        // are laid out properly, whereas a comment or a blank line at a record start is false.
        bool fast;
    };
    // The NUL byte is joined on as a char, because a text literal holding it would end there.
    const Case cases[] = {
        {"version 8.3", sample, true},
        {"version 4.41", Sample("4.41", 4.41), true},
        {"version 6.0", Sample("6.0", 6.0), true},
        {"CRLF", meshtest::Crlf(sample), true},
        {"no line end at the end", sample.substr(0, sample.size() - 1), true},
        {"records over other lines",
         Replaced(Replaced(sample, "\n1.,0.5,1,0,\n", ",\n1.,0.5,\n1,0,\n"), ",1,0,0,0,0,0,0,0,\n1,2,3", ",1,0,0,0,0,0,0,0,1,2,3"),
         true},
        {"comment within a record", Replaced(sample, "\n0.,0.,0.,\n", "\n0.,0.,0.,\n* note\n"), true},
        {"block numbered -1", Replaced(sample, "   -1\n   401\n", "   -1\n   -1\n1,0,\n   -1\n"), false},
        {"unknown node", nodes + "   -1\n   404\n" + Element(1, 1, 6, {1, 2, 3, 0, 7}, 8.3) + tet + "   -1\n", true},
        {"missing corner", nodes + "   -1\n   404\n" + Element(1, 1, 6, {1, 2, 3, 4}, 8.3) + "   -1\n", true},
        {"repeated node id", Replaced(sample, "\n3,0,", "\n2,0,"), true},
        {"node block without its end", Header("8.3") + "   -1\n   403\n1,0,0,1,46,0,0,0,0,0,0,0.,0.,0.,0,\n", false},
        {"record cut short by the block end",
         nodes + "   -1\n   404\n" + tet.substr(0, tet.rfind("0,0,0,0,\n")) + "   -1\n", false},
        {"garbage topology", nodes + "   -1\n   404\n" + std::string(tet).replace(11, 1, "x") + "   -1\n", false},
        {"comment at a record start", Replaced(sample, "\n3,0,", "\n* x\n3,0,"), false},
        {"blank line at a record start", Replaced(sample, "\n3,0,", "\n\n3,0,"), false},
        {"record id -1", Replaced(sample, "\n9,0,", "\n-1,0,"), false},
        {"version 7.1", Sample("7.1", 7.1), true},
        {"version 4.1", Sample("4.1", 4.1), true},
        {"NUL byte", sample.substr(0, 300) + '\0' + sample.substr(300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meshtest::ExpectChunkedLoadsLikeLineByLine(MFF_FEMAP, WriteText("chunked.neu", c.text), c.fast);
    }
}

TEST(FEMAPMeshReader, ChunkedReadingAppendsLikeTheLineByLineReading) {
    // The ids are ones the first file does not use, so the append is not refused for a repeated id
    // and there is a joined mesh to compare.
    const std::string second = Header("8.3") + "   -1\n   403\n20,0,0,1,46,0,0,0,0,0,0,0.,0.,7.,0,\n"
                                                "21,0,0,1,46,0,0,0,0,0,0,1.,0.,7.,0,\n   -1\n   -1\n   404\n" +
                               Element(30, 9, 0, {20, 21}, 8.3) + "   -1\n";
    meshtest::ExpectChunkedAppendLikeLineByLine(MFF_FEMAP, WriteText("first.neu", Sample("8.3", 8.3)),
                                                WriteText("second.neu", second));
}

// Files with two faults far apart: whatever the thread count, the message names the first.
TEST(FEMAPMeshReader, AFaultIsToldAsOneThreadMeetsItFirst) {
    auto file = [](bool nodeFaults, int twiceAt, int twiceId, int badAt) {
        std::string text = Header("8.3") + "   -1\n   403\n";
        for (int i = 1; i <= 40; ++i)
            text += std::to_string(nodeFaults && i == 12 ? 7 : nodeFaults && i == 30 ? 3 : i) +
                    ",0,0,1,46,0,0,0,0,0,0," + std::to_string(i) + ".,0.,0.,0,\n";
        text += "   -1\n   -1\n   404\n";
        // The first three corners fall in 1 to 10, 13 to 21 and 31 to 38, and the last is 40. The
        // corners of an element thus differ from each other, and the ids 12 and 30 that go missing
        // with nodeFaults are not used, so no fault arises beside the planned ones.
        for (int e = 1; e <= 40; ++e)
            text += Element(e == twiceAt ? twiceId : e, 1, 6, {1 + e % 10, 13 + e % 9, 31 + e % 8, 0, e == badAt ? 77 : 40}, 8.3);
        return text + "   -1\n";
    };
    meshtest::ExpectTheFirstOfTwoFaultsOnAnyThreadCount(MFF_FEMAP, "faults.neu", 300, file,
                                                        {", line 19 (\"7,0,0,1,46,0,0,0,0,0,0,12.,0.,0.,0,\")",
                                                         ", line 123 (\"10,124,1,25,6,1,0,0,0,0,0,0,0,\")",
                                                         ", line 123 (\"5,124,1,25,6,1,0,0,0,0,0,0,0,\")"});
}

// A sound file with one line damaged in each way a file meets: refused, naming the line or the
// record, by either reading.
TEST(FEMAPMeshReader, DamagedLinesAreRefused) {
    const std::string sound = Sample("8.3", 8.3);
    const std::string& nodeHead = meshtest::kNodeHead;
    const std::string& elemHead = meshtest::kElemHead;
    // The same ending serves a value too many and one too few: all that shows is that the last
    // field does not fall at the end of a line.
    const std::string notItsLine = " record does not end with its line: it holds a value too many, or lacks one.";
    // Has to match what Sample writes for element 1 to the letter, because the cases look it up in
    // the sound text. Damaging this copy first keeps the change inside element 1, although
    // 0.,0.,0., stands in the other records too.
    const std::string element1 = Element(1, 3, 6, {1, 2, 3, 0, 4}, 8.3);
    meshtest::ExpectDamageRefused(
        MFF_FEMAP, "damaged.neu",
        {
            {"node field missing in a file", ReadText(kFixtures / "damaged" / "node_field_missing.neu"),
             nodeHead + "13, line 20 (\"13,0,0,1,46,0,0,0,0,0,0,0,0.5,0,\")\nThe node record is incomplete."},
            {"node field missing", Replaced(sound, "\n3,0,0,1,46,0,", "\n3,0,0,1,46,"), nodeHead + "3, line 10 (\"3,0,0,1,46,0,0,0,0,0,3.,0.5,1,0,\")\nThe node record is incomplete."},
            {"node with a field too many", Replaced(sound, "\n3,0,0,1,46,0,", "\n3,0,0,1,46,0,0,"),
             nodeHead + "3, line 10 (\"3,0,0,1,46,0,0,0,0,0,0,0,3.,0.5,1,0,\")\nThe node" + notItsLine},
            {"node doubled", Replaced(sound, "\n3,0,", "\n3,0,0,1,46,0,0,0,0,0,0,3.,0.5,1,0,\n3,0,"),
             nodeHead + "3, line 11 (\"3,0,0,1,46,0,0,0,0,0,0,3.,0.5,1,0,\")\nNode id 3 is used twice."},
            {"element with a value too many", Replaced(sound, element1, Replaced(element1, "0.,0.,0.,", "0.,0.,0.,0.,")),
             elemHead + "1, line 24 (\"1,124,3,25,6,1,0,0,0,0,0,0,0,\")\nThe element" + notItsLine},
            {"element with a value too few", Replaced(sound, element1, Replaced(element1, "0.,0.,0.,", "0.,0.,")), elemHead + "1, line 24 (\"1,124,3,25,6,1,0,0,0,0,0,0,0,\")\nThe element" + notItsLine},
            {"element line doubled", Replaced(sound, element1, Replaced(element1, "0.,0.,0.,\n", "0.,0.,0.,\n0.,0.,0.,\n")),
             elemHead + "1, line 24 (\"1,124,3,25,6,1,0,0,0,0,0,0,0,\")\nThe element" + notItsLine},
            // the header's end taken for the node block's start: the node block is lost with it
            {"header without its end", Replaced(sound, "8.3,\n   -1\n", "8.3,\n"), "Null mesh data or wrong mesh file format."},
            {"version line with a value too many", Replaced(sound, "8.3,\n", "8.3,1,\n"),
             "Wrong data file format or invalid FEMAP version."},
        });
}

// Lines between the blocks are passed over and a block of no number (or a negative one) is
// skipped to its end, as the format's reader does: each told.
TEST(FEMAPMeshReader, StrayLinesAndBlocksOfNoNumberAreToldAndPassedOver) {
    const std::string sound = Sample("8.3", 8.3);
    using meshtest::Replaced;
    meshtest::ExpectReadAndTold(
        MFF_FEMAP, "told.neu",
        {
            {"block start damaged", Replaced(sound, "   -1\n   404", "   -l\n   404"),
             "line 22: \"   -l\": stands between the blocks: passed over (and the lines after it up to line 71)"},
            {"block start doubled", Replaced(sound, "   -1\n   404", "   -1\n   -1\n   404"),
             "line 23: \"   -1\": block number -1: the block is passed over up to its \"   -1\" line"},
            {"block number damaged", Replaced(sound, "   404", "   4O4"), "line 23: \"   4O4\": holds no block number: the block is passed over up to its \"   -1\" line"},
            {"negative block number", Replaced(sound, "   404", "  -404"),
             "line 23: \"  -404\": block number -404: the block is passed over up to its \"   -1\" line"},
            {"block number with a value too many", Replaced(sound, "   403", "   403 1"),
             "line 7: \"   403 1\": what stands behind the block number is passed over"},
            {"a line between the blocks", Replaced(sound, "   -1\n   404", "stray text\n   -1\n   404"),
             "line 22: \"stray text\": stands between the blocks: passed over"},
        });
}

// Each topology read, one element whose 20 node slots hold ids 1..20: every stored place is
// checked, so a corner taken from the wrong slot shows.
TEST(FEMAPMeshReader, EveryTopologyTakesItsCornersFromTheirSlots) {
    struct Case {
        // topology is the number in the file and code the type stored for it. Several topologies
        // share a code: 6 and 10 both give 304.
        int topology, code;
        std::vector<int> ids; // the stored node ids, place by place
    };
    // Topologies 6 and 10 skip the fourth slot and take node 5 as their last corner; 7 and 11 skip
    // it too and go on with 5, 6 and 7. A reader that took the slots in a row would give {1, 2, 3,
    // 4} for the first of these and fail here.
    const Case cases[] = {
        {0, 102, {1, 2}},
        {2, 203, {1, 2, 3}},
        {4, 204, {1, 2, 3, 4}},
        {6, 304, {1, 2, 3, 5}},
        {7, 306, {1, 2, 3, 5, 6, 7}},
        {8, 308, {1, 2, 3, 4, 5, 6, 7, 8}},
        {10, 304, {1, 2, 3, 5}},
        {11, 306, {1, 2, 3, 5, 6, 7}},
        {12, 308, {1, 2, 3, 4, 5, 6, 7, 8}},
        {19, 305, {1, 2, 3, 4, 5}},
    };
    // The n-th slot holds id n, and the node block below has all twenty ids. A wrong slot
    // therefore gives an existing but different node and shows as a wrong list, not as a refused
    // file.
    std::vector<int> slots(20);
    for (int i = 0; i < 20; ++i)
        slots[static_cast<std::size_t>(i)] = i + 1;
    meshtest::ChunkSettings restore;
    for (const Case& c : cases)
        for (bool chunked : {false, true}) {
            SCOPED_TRACE("topology " + std::to_string(c.topology) + (chunked ? " chunked" : " line by line"));
            parsers::ChunkedTextSettings().fastRoads = chunked;
            platform::RecordingPlatform rec;
            CMeshData m;
            const std::string text =
                Header("8.3") + NodeBlock(20, true) + "   -1\n   404\n" + Element(1, 3, c.topology, slots, 8.3) + "   -1\n";
            ASSERT_EQ(Load(m, MFF_FEMAP, WriteText("kind.neu", text), false, false, 1), 1) << rec.LastText();
            // The hundreds of the code pick the list: 102 is looked for among the edges, 203 among
            // the surfaces and 304 among the volumes. An element stored in another list fails the
            // size check that follows.
            const auto& list = c.code >= 300 ? m.m_pVolumes : c.code >= 200 ? m.m_pSurfaces : m.m_pEdges;
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].m_type, c.code);
            EXPECT_EQ(IdsOf(m, list[0]), c.ids);
        }
}
