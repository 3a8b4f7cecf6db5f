/*
 * Loads small meshes in the NUBRA text form through the common entry point and checks the stored
 * lists, counts, id tables, messages and exported text. Inputs are fixture files or strings
 * written to a temporary folder, and a RecordingPlatform collects the messages that a load shows.
 * The refusal tests dump the mesh as text before a bad load and compare it afterwards, so a
 * half-read file must leave no trace. Later tests send the same texts through the chunked and the
 * line-by-line reading and expect one result from both.
 */
#include <gtest/gtest.h>

#include "ChunkedLoads.h"
#include "MeshDump.h"
#include "mesh/MeshData.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/RecordingPlatform.h"

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace mesh;
namespace fs = std::filesystem;

namespace {

// The build must define TOLV_FIXTURES as a string. The tests here read below this folder and write
// to TempDir(), so the fixtures stay unchanged between runs.
const fs::path kFixtures = fs::path(TOLV_FIXTURES) / "mesh";

// One folder per test run, removed when the run ends.
struct TempFolder {
    // The process id in the name keeps two test programs running at the same time from overwriting
    // each other's files or removing the folder under each other.
    fs::path path = fs::temp_directory_path() / ("tolv_mesh_test_" + std::to_string(::getpid()));
    TempFolder() { fs::create_directories(path); }
    ~TempFolder() {
        // With an error_code, remove_all does not report failure by throwing. An exception leaving
        // a destructor would end the program, and a leftover folder is not worth that.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

fs::path TempDir() {
    // A function-local static is built on the first call and destroyed at program exit, so the
    // folder is made once and is still there for every later test.
    static const TempFolder folder;
    return folder.path;
}

fs::path WriteText(const std::string& name, const std::string& text) {
    const fs::path p = TempDir() / name;
    // Binary mode keeps CR LF pairs and NUL bytes as given, which several cases depend on. The
    // stream is a temporary destroyed at the end of this statement, so the file is flushed and
    // closed before a reader opens it. An existing file of that name is truncated, which lets the
    // loops below reuse one name.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

std::string ReadText(const fs::path& p) {
    // A file that cannot be opened comes back as an empty string, so a missing fixture shows up
    // later as a message that does not match.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tests expect 1 for a mesh that was read and 0 for a refused file. With `append` false the
// file replaces the mesh in `m`; with `extract` true the free surfaces are extracted as part of
// the load.
int Load(CMeshData& m, const fs::path& p, bool extract = false, bool append = false) {
    return parsers::LoadMeshFile(m, MFF_NUBRA, p.string(), nullptr, extract, append);
}

// Four nodes and one tetrahedron: the mesh that must survive every broken load below.
const char* kGoodTet = "GRID\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n-1\nCONC\n1 304 7 1 2 3 4\n-1\n";

// Returns the ids in stored order, so a comparison checks the order of the elements as well as
// which ones are there.
std::vector<int> Ids(const CMeshArray<CMeshElement>& v) {
    std::vector<int> ids;
    for (const auto& e : v)
        ids.push_back(e.m_elementId);
    return ids;
}

} // namespace

TEST(NUBRAMeshReader, ReadsEveryElementCode) {
    platform::RecordingPlatform rec;
    CMeshData m;
    // The last message is streamed into the failure text, so a refused fixture names its own
    // reason in the test log.
    ASSERT_EQ(Load(m, kFixtures / "all_codes.nbl"), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty());
    EXPECT_EQ(m.m_ready, 1);
    EXPECT_EQ(m.m_nodeCount, 20);
    EXPECT_EQ(m.m_maxNodeId, 120);
    EXPECT_EQ(m.m_maxElementId, 40);
    // Together the three lists hold 1 + 4 + 6 = 11 elements. Id 16 is in none of them: it belongs
    // to the 205 record, which is skipped.
    EXPECT_EQ(Ids(m.m_pEdges), (std::vector<int>{11}));
    EXPECT_EQ(Ids(m.m_pSurfaces), (std::vector<int>{12, 13, 14, 15}));
    EXPECT_EQ(Ids(m.m_pVolumes), (std::vector<int>{17, 18, 19, 20, 21, 40}));
    std::vector<int> codes;
    for (const auto* v : {&m.m_pEdges, &m.m_pSurfaces, &m.m_pVolumes})
        for (const auto& e : *v)
            codes.push_back(e.m_type);
    // Same order as the ids above: 11 is the 102, 12 to 15 are the four surface codes, and 17 to
    // 21 and 40 are the six volume codes.
    EXPECT_EQ(codes, (std::vector<int>{102, 203, 204, 206, 208, 304, 305, 306, 308, 310, 320}));

    // node ids became positions; the 20-node element names all of them in order
    CNodeList all(20);
    for (int i = 0; i < 20; ++i)
        all[i] = i;
    // Index 5 is the last volume, id 40 with code 320. Its list holds positions 0 to 19, not the
    // ids of the file.
    EXPECT_EQ(m.m_pVolumes[5].m_pNodeList, all);
    EXPECT_EQ(m.NodePosById(120), 19);
    EXPECT_EQ(m.m_pNodeIdByPos[19], 120);

    // the unit line after the node block scales every node
    EXPECT_FLOAT_EQ(m.m_pNodes[1].m_x, 0.002f);
    // The extent is checked besides the node: had the factor reached the nodes alone, m_maxZ would
    // still be in the unit of the file.
    EXPECT_FLOAT_EQ(m.m_maxZ, 0.002f);

    // the 205 record is skipped but takes its sequence number
    EXPECT_EQ(m.ElemSeqById(15), 4);
    EXPECT_EQ(m.ElemSeqById(16), 5);
    EXPECT_EQ(m.ElemSeqById(17), 6);
    // Sequence numbers start at 0 and follow the records: ids 11 to 21 take 0 to 10, the skipped
    // 16 among them, and 40 takes 11.
    EXPECT_EQ(m.ElemSeqById(40), 11);
    EXPECT_EQ(m.m_pElemKindById[13], MEK_SURFACE);
    // Element positions count from 1, unlike node positions and sequence numbers: 13 is the second
    // of the surfaces 12 to 15 and gives 2.
    EXPECT_EQ(m.m_pElemPosById[13], 2);

    // properties in order of first use, each with its largest dimension; edges keep id 0
    std::vector<std::pair<int, int>> props;
    for (const auto& p : m.m_properties)
        props.push_back({p.m_propId, p.m_dimension});
    // Property 9 comes first with dimension 1: it is the property of the edge record, listed here
    // although the edge itself keeps id 0.
    EXPECT_EQ(props, (std::vector<std::pair<int, int>>{{9, 1}, {5, 2}, {6, 2}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(m.m_pEdges[0].m_propertyId, 0);
    EXPECT_EQ(m.m_pEdges[0].m_propertyIndex, 0);
    // The edge's property 9 is missing from the lists of both nodes, whose entries otherwise
    // follow the order of the property list.
    EXPECT_EQ(*m.GetNodePropertyIds(101), (std::vector<int>{5, 6, 1, 2, 3}));
    EXPECT_EQ(*m.GetNodePropertyIds(120), (std::vector<int>{3}));
}

TEST(NUBRAMeshReader, CommaFormWithCrLfGivesTheSameMesh) {
    platform::RecordingPlatform rec;
    CMeshData fixed, comma;
    ASSERT_EQ(Load(fixed, kFixtures / "all_codes.nbl"), 1);
    ASSERT_EQ(parsers::LoadMeshFile(comma, MFF_NUBRA_CSV, (kFixtures / "all_codes.csv").string(), nullptr, false), 1)
        << rec.LastText();
    // The fixed-form mesh has its details checked in the test above, so an equal dump carries
    // those checks over to the comma form.
    EXPECT_EQ(meshtest::Dump(comma), meshtest::Dump(fixed));
}

TEST(NUBRAMeshReader, RecordsSplitOverLinesAnyWayReadAlike) {
    // a 320 element on three lines, on one line, and a 306 on one line without the comma mark
    std::string grid = "GRID\n";
    // Node i stands at x = i, so every id from 1 to 20 that the 320 element names exists.
    for (int i = 1; i <= 20; ++i)
        grid += std::to_string(i) + " " + std::to_string(i) + " 0 0\n";
    grid += "-1\n";
    // The head line carries id, code, property and the first five nodes, then come eight and seven
    // more: 5 + 8 + 7 = 20, the number that code 320 takes.
    const std::string threeLines = grid +
                                   "CONC\n5 320 1 1 2 3 4 5\n6 7 8 9 10 11 12 13\n14 15 16 17 18 19 20\n"
                                   "6 306 1 1 2 3 4 5 6\n-1\n";
    // The 306 has its sixth node alone on the next line. A reader that took each line for a new
    // record would see the 6 as the id of another element, so the code has to decide how many
    // values belong to the record.
    const std::string oneLine = grid +
                                "CONC\n5 320 1 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n"
                                "6 306 1 1 2 3 4 5\n6\n-1\n";
    platform::RecordingPlatform rec;
    CMeshData a, b;
    ASSERT_EQ(Load(a, WriteText("split3.nbl", threeLines)), 1) << rec.LastText();
    ASSERT_EQ(Load(b, WriteText("split1.nbl", oneLine)), 1) << rec.LastText();
    EXPECT_EQ(meshtest::Dump(a), meshtest::Dump(b));
    // Two equal dumps could both lack a record; the count rules that out.
    EXPECT_EQ(a.m_volumeCount, 2);
}

TEST(NUBRAMeshReader, UnitLines) {
    struct Case {
        const char* unitLine;
        float x;
        bool told; // an unknown unit (the lower-case "mm" among them)
    };
    // The node is at x = 2. MM gives 2 * 0.001 = 0.002 and M leaves 2. Unit names are matched by
    // case, so mm is unknown: one message appears, the load still succeeds and the 2 stays as it
    // stands.
    const Case cases[] = {
        {"UNIT MM\n", 0.002f, false},
        {"UNIT M\n", 2.f, false},
        {"UNIT mm\n", 2.f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitLine);
        platform::RecordingPlatform rec;
        CMeshData m;
        // The empty element block is there on purpose: a file that ends behind its node block is
        // told as possibly cut short, and such a message would upset the count checked below.
        ASSERT_EQ(Load(m, WriteText("unit.nbl", std::string(c.unitLine) + "GRID\n1 2 0 0\n-1\nCONC\n-1\n")), 1);
        EXPECT_EQ(m.m_nodeCount, 1);
        EXPECT_FLOAT_EQ(m.m_pNodes[0].m_x, c.x);
        EXPECT_EQ(rec.messages.size(), c.told ? 1u : 0u) << rec.LastText();
    }
}

TEST(NUBRAMeshReader, BrokenFilesShowTheirMessageAndKeepTheMesh) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string nodes4 = "GRID\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n-1\n";
    const std::string nodeHead = "Error reading input file at node index : ";
    // The node head ends in a blank and this one does not. Messages are compared whole, so the
    // difference matters.
    const std::string elemHead = "Error reading input file at elem index :";
    const std::string notFinite = "A coordinate is not a number within the range of the mesh (about 3.4e38).";
    // A short record shows itself by what is left over. In "1 304 1 1 2 3" followed by "2 203 1 1
    // 2 3", the 304 still needs a fourth node and would find it in the 2 of the next line, leaving
    // five values unused there.
    const std::string oneShort = "The element record holds more values than its code takes: a node id may be missing.";
    // A message gives the id, the line number and the line itself, cut to 40 characters and "..."
    // when longer, then the reason. An id that does not fit an int, such as 99999999999, is shown
    // as 0. 1e39 is a valid double but beyond float and fails the range check, while 1e400 is
    // beyond double as well and counts as malformed. A block without its -1 names the last record
    // read.
    const Case cases[] = {
        {"malformed node", "GRID\n1 0 0 0\n5 1.0 abc 0\n-1\n", nodeHead + "5, line 3 (\"5 1.0 abc 0\")\nThe node record is malformed."},
        {"nan coordinate", "GRID\n1 0 nan 0\n-1\n", nodeHead + "1, line 2 (\"1 0 nan 0\")\n" + notFinite},
        {"infinite coordinate", "GRID\n1 0 0 -inf\n-1\n", nodeHead + "1, line 2 (\"1 0 0 -inf\")\n" + notFinite},
        {"coordinate beyond float", "GRID\n1 1e39 0 0\n-1\n", nodeHead + "1, line 2 (\"1 1e39 0 0\")\n" + notFinite},
        {"coordinate beyond double", "GRID\n1 1e400 0 0\n-1\n", nodeHead + "1, line 2 (\"1 1e400 0 0\")\nThe node record is malformed."},
        {"number with a letter", "GRID\n1 1x 0 0\n-1\n", nodeHead + "1, line 2 (\"1 1x 0 0\")\nThe node record is malformed."},
        {"nan coordinate in a file", ReadText(kFixtures / "damaged" / "nan_coordinate.nbl"), nodeHead + "101, line 3 (\"     101   nan   0.00000e+00   0.00000e+...\")\n" + notFinite},
        {"NUL byte", ReadText(kFixtures / "damaged" / "nul_byte.nbl"),
         "Error reading mesh file: line 3 holds a NUL byte. The file is damaged or not a text file."},
        {"NUL byte in a comment", std::string("* a\0b\n", 6) + nodes4, "Error reading mesh file: line 1 holds a NUL byte. The file is "
                                                         "damaged or not a text file."},
        {"node without z", "GRID\n1 0 0 0\n5 1.0 2.0\n6 0 0 0\n-1\n", nodeHead + "5, line 3 (\"5 1.0 2.0\")\nThe node record is malformed."},
        {"node id 0", "GRID\n1 0 0 0\n0 1 1 1\n-1\n", nodeHead + "0, line 3 (\"0 1 1 1\")\nThe node id is out of range."},
        {"negative node id", "GRID\n-7 1 1 1\n-1\n", nodeHead + "-7, line 2 (\"-7 1 1 1\")\nThe node id is out of range."},
        {"node id too large", "GRID\n1 0 0 0\n99999999999 1 1 1\n-1\n", nodeHead + "0, line 3 (\"99999999999 1 1 1\")\nThe node record is malformed."},
        {"repeated node id", "GRID\n1 0 0 0\n2 0 0 0\n1 5 5 5\n-1\n", nodeHead + "1, line 4 (\"1 5 5 5\")\nNode id 1 is used twice."},
        {"node block without -1", "GRID\n1 0 0 0\n2 1 0 0\n", nodeHead + "2, line 3 (\"2 1 0 0\")\nThe node block ends without its -1 record."},
        {"sparse node ids", "GRID\n1 0 0 0\n2000000000 1 0 0\n-1\n",
         "Node ids are too sparse: largest id 2000000000 for 2 nodes"},
        {"no nodes", "CONC\n1 304 1 1 2 3 4\n-1\n", "Null mesh data or wrong mesh file format."},
        {"element id 0", nodes4 + "CONC\n0 304 1 1 2 3 4\n-1\n", elemHead + "0, line 8 (\"0 304 1 1 2 3 4\")\nThe element id is out of range."},
        {"unknown node", nodes4 + "CONC\n1 304 1 1 2 3 7\n-1\nGRID\n6 0 0 0\n8 0 0 0\n-1\n",
         elemHead + "1, line 8 (\"1 304 1 1 2 3 7\")\nNode 7 does not exist in the mesh."},
        {"node beyond the largest id", nodes4 + "CONC\n1 304 1 1 2 3 9\n-1\n",
         elemHead + "1, line 8 (\"1 304 1 1 2 3 9\")\nNode id 9 is out of range."},
        {"node id 0 in element", nodes4 + "CONC\n1 203 1 1 0 3\n-1\n", elemHead + "1, line 8 (\"1 203 1 1 0 3\")\nNode id 0 is out of range."},
        {"garbage node in element", nodes4 + "CONC\n1 203 1 1 x 3\n-1\n", elemHead + "1, line 8 (\"1 203 1 1 x 3\")\nThe element record is malformed."},
        {"repeated element id", nodes4 + "CONC\n1 203 1 1 2 3\n1 203 1 2 3 4\n-1\n",
         elemHead + "1, line 9 (\"1 203 1 2 3 4\")\nElement id 1 is used twice."},
        {"element block without -1", nodes4 + "CONC\n1 203 1 1 2 3\n",
         elemHead + "1, line 8 (\"1 203 1 1 2 3\")\nThe element block ends without its -1 record."},
        {"file ends inside a record", nodes4 + "CONC\n1 304 1 1 2\n", elemHead + "1, line 8 (\"1 304 1 1 2\")\nThe file ends inside the element record."},
        // A record one node short would take the next record's id as its node and drop that record.
        {"element one node short", nodes4 + "CONC\n1 304 1 1 2 3\n2 203 1 1 2 3\n-1\n", elemHead + "1, line 8 (\"1 304 1 1 2 3\")\n" + oneShort},
        {"element one node short in a file", ReadText(kFixtures / "damaged" / "element_node_missing.nbl"),
         elemHead + "50, line 460 (\"      50     308       1      56      57...\")\n" + oneShort},
        {"second line of a record one node short", nodes4 + "CONC\n1 310 1 1 2 3 4 1\n2 3 4 1\n2 203 1 1 2 3\n-1\n",
         elemHead + "1, line 8 (\"1 310 1 1 2 3 4 1\")\n" + oneShort},
        {"words after an element's nodes", nodes4 + "CONC\n1 203 1 1 2 3 4\n-1\n", elemHead + "1, line 8 (\"1 203 1 1 2 3 4\")\n" + oneShort},
        {"element head over two lines", nodes4 + "CONC\n1 304\n1 1 2 3 4\n-1\n",
         elemHead + "1, line 8 (\"1 304\")\nThe element record's first line lacks its code or property id."},
        // Read as the end of the block, a damaged id of -1 would drop every record behind it.
        {"first element id -1", nodes4 + "CONC\n-1 304 1 1 2 3 4\n2 203 1 1 2 3\n-1\n",
         elemHead + "-1, line 8 (\"-1 304 1 1 2 3 4\")\nThe element id is out of range."},
        {"node id -1 with coordinates", "GRID\n1 0 0 0\n-1 1 1 1\n2 0 0 0\n-1\n", nodeHead + "-1, line 3 (\"-1 1 1 1\")\nThe node id is out of range."},
        {"words after a node's coordinates", "GRID\n1 0 0 0\n2 1 0 0 7\n-1\n",
         nodeHead + "2, line 3 (\"2 1 0 0 7\")\nThe node record holds more than its id and three coordinates."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CMeshData m;
        // Extraction is on, so the derived free surfaces are part of the mesh that the failed load
        // has to leave alone.
        ASSERT_EQ(Load(m, WriteText("good.nbl", kGoodTet), true), 1);
        const std::string before = meshtest::Dump(m);
        // What the good load may have said must not count towards the single message expected from
        // the broken one.
        rec.messages.clear();
        // This load replaces instead of appending, so the old mesh may be given up no earlier than
        // when the new file has proved readable to its end.
        EXPECT_EQ(Load(m, WriteText("broken.nbl", c.text), true), 0);
        // Stops this test when the count is wrong, because messages[0] is read next.
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.message);
        // The type word carries other bits besides the icon; the mask leaves the icon bits for the
        // comparison.
        EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, unsigned(platform::MB_ICONERROR));
        EXPECT_EQ(meshtest::Dump(m), before);
    }
}

TEST(NUBRAMeshReader, MissingFileKeepsTheMesh) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, WriteText("good.nbl", kGoodTet)), 1);
    const std::string before = meshtest::Dump(m);
    EXPECT_EQ(Load(m, TempDir() / "absent.nbl"), 0);
    EXPECT_EQ(rec.LastText(), "Couldn't open mesh file");
    EXPECT_EQ(meshtest::Dump(m), before);
    // On some systems a folder can be opened for reading like a file, so a failed open cannot be
    // relied on to catch it. It has a message of its own.
    EXPECT_EQ(Load(m, TempDir()), 0);
    EXPECT_EQ(rec.LastText(), "The mesh file is a folder, not a file.");
    EXPECT_EQ(meshtest::Dump(m), before);
}

TEST(NUBRAMeshReader, AppendContinuesTheNumberingAndRefusesRepeatedIds) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, WriteText("first.nbl", "GRID\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n-1\n"
                                             "CONC\n1 304 7 1 2 3 4\n2 203 8 1 2 3\n-1\n")),
              1);
    // Element 11 joins nodes 1, 2 and 3 of the first file to node 5 of this one, so node ids must
    // be looked up over both meshes together.
    ASSERT_EQ(Load(m,
                   WriteText("second.nbl", "GRID\n5 0 0 2\n6 1 0 2\n7 0 1 2\n8 0 0 3\n-1\n"
                                           "CONC\n10 304 9 5 6 7 8\n11 304 7 1 2 3 5\n-1\n"),
                   true, true),
              1)
        << rec.LastText();
    EXPECT_EQ(m.m_nodeCount, 8);
    // The two previous counts mark where the appended part begins: nodes from position 4 and
    // volumes from index 1 belong to the second file.
    EXPECT_EQ(m.m_prevNodeCount, 4);
    EXPECT_EQ(m.m_prevVolumeCount, 1);
    // The count stays at 3 although extraction has emptied the volume list, as checked below, so
    // the two must not be taken for the same number.
    EXPECT_EQ(m.m_volumeCount, 3);
    EXPECT_EQ(m.NodePosById(1), 0);
    EXPECT_EQ(m.NodePosById(8), 7);
    EXPECT_EQ(m.ElemSeqById(2), 1);
    // The first file used sequence numbers 0 and 1, so the second goes on with 2 instead of
    // starting again.
    EXPECT_EQ(m.ElemSeqById(10), 2);
    EXPECT_EQ(m.ElemSeqById(11), 3);
    // properties first met in the second file, or met again there, carry mesh number 2
    EXPECT_EQ(m.GetPropertyMeshNumber(8), 1);
    EXPECT_EQ(m.GetPropertyMeshNumber(9), 2);
    EXPECT_EQ(m.GetPropertyMeshNumber(7), 2);
    // extraction ran with the last file over both: the two tetrahedra of property 7 share a face
    EXPECT_TRUE(m.m_pVolumes.empty());
    // Three tetrahedra have 12 faces. Elements 1 and 11 both have property 7 and meet in the face
    // of nodes 1, 2 and 3, which drops out for both of them and leaves 10.
    EXPECT_EQ(m.m_freeSurfaceCount, 4 + 4 + 4 - 2);
    // Node 8 of the second file lies at z = 3; the first file reaches no higher than 1, so the
    // extent has to grow with the append.
    EXPECT_FLOAT_EQ(m.m_maxZ, 3.f);

    // a third file repeating ids of the mesh held is refused, the mesh unchanged
    const std::string before = meshtest::Dump(m);
    rec.messages.clear();
    // Node 9 is new and is read before the repeated 3 stops the load. It must not stay behind in
    // the mesh.
    EXPECT_EQ(Load(m, WriteText("third.nbl", "GRID\n9 0 0 0\n3 5 5 5\n-1\n"), false, true), 0);
    EXPECT_EQ(rec.LastText(), "Error reading input file at node index : 3, line 3 (\"3 5 5 5\")\nNode id 3 is used twice.");
    // Node 9 is accepted here, which it could not be had the third load left it behind. The
    // refused record is an edge, while the mesh holds id 2 as a triangle: element ids are unique
    // across all kinds.
    EXPECT_EQ(Load(m, WriteText("fourth.nbl", "GRID\n9 0 0 0\n-1\nCONC\n2 102 1 9 1\n-1\n"), false, true), 0);
    EXPECT_EQ(rec.LastText(), "Error reading input file at elem index :2, line 5 (\"2 102 1 9 1\")\nElement id 2 is used twice.");
    EXPECT_EQ(meshtest::Dump(m), before);
}

TEST(NUBRAMeshReader, TenNodeTetrahedraStayVisible) {
    platform::RecordingPlatform rec;
    CMeshData m;
    std::string text = "GRID\n";
    // Corners 1 to 4 come out at (1,0,1), (2,0,0), (0,1,1) and (1,1,0), which lie in one plane, so
    // the four faces expected below rest on the node ids and not on a solid shape.
    for (int i = 1; i <= 10; ++i)
        text += std::to_string(i) + " " + std::to_string(i % 3) + " " + std::to_string(i / 3) + " " +
                std::to_string(i % 2) + "\n";
    text += "-1\nCONC\n1 310 1 1 2 3 4 5\n6 7 8 9 10\n-1\n";
    ASSERT_EQ(Load(m, WriteText("tet10.nbl", text), true), 1) << rec.LastText();
    // A single tetrahedron has no neighbour to share a face with, so all four faces are free, with
    // one normal for each.
    EXPECT_EQ(m.m_freeSurfaceCount, 4);
    EXPECT_EQ(m.m_pNormals.size(), 4u);
    // The mesh must not count as empty merely because extraction has turned its volume into
    // surfaces.
    EXPECT_FALSE(m.HasNoElements());
}

TEST(NUBRAMeshReader, NodesWithoutElementsAndProgressTexts) {
    platform::RecordingPlatform rec;
    CMeshData m;
    // A file without an element block is a valid mesh of bare nodes, and the -1 ends the node
    // block even with blanks in front.
    ASSERT_EQ(Load(m, WriteText("nodes.nbl", "GRID\n1 0 0 0\n2 4 5 6\n      -1\n"), true), 1);
    EXPECT_EQ(m.m_nodeCount, 2);
    EXPECT_TRUE(m.HasNoElements());
    EXPECT_TRUE(m.m_pNormals.empty());
    EXPECT_EQ(m.m_maxY, 5.0);
    // Each text has to appear somewhere in the recorded list; their order and any further texts
    // are left open.
    const auto& t = rec.progressTexts;
    for (const char* text : {"Load mesh data ...", "Nodes:          2 Elements:          0\n", "Read Nodes :",
                             "Read Nodes: 100% complete", "Mesh data read completed "})
        EXPECT_NE(std::find(t.begin(), t.end(), text), t.end()) << text;
    // The progress display has to be closed by the time the load returns.
    EXPECT_FALSE(rec.progressActive);
    EXPECT_GT(rec.pumpCount, 0);
}

TEST(NUBRAMeshReader, WriterOutputReadsBackToTheSameMeshAndBytes) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, kFixtures / "all_codes.nbl"), 1);
    // the writer numbers the nodes 1..N in node order; read that back and write again
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The pointer from setlocale may be overwritten by the next call, so the name is copied before
    // the locale changes.
    const std::string saved = previous ? previous : "C";
    // Where the locale is not installed, setlocale returns null and changes nothing; the test then
    // runs in the old locale and checks everything but the comma.
    std::setlocale(LC_ALL, "de_DE.utf8"); // a comma-decimal locale, where installed
    const fs::path first = TempDir() / "export1.nbl";
    ASSERT_EQ(m.WriteMeshFile(first), 1);
    CMeshData back;
    // Reading back happens under the comma locale too, so the reader as well as the writer has to
    // keep to the decimal point.
    ASSERT_EQ(Load(back, first), 1) << rec.LastText();
    const fs::path second = TempDir() / "export2.nbl";
    ASSERT_EQ(back.WriteMeshFile(second), 1);
    // The locale belongs to the whole process, so it is put back before anything else runs.
    std::setlocale(LC_ALL, saved.c_str());

    const std::string bytes = ReadText(first);
    // The first export renumbers the nodes from 1, so exporting the mesh read from it has nothing
    // left to change and must give the same bytes.
    EXPECT_EQ(ReadText(second), bytes);
    // rfind with position 0 can match at the start alone, which makes this a test of the beginning
    // of the file. The id fills 8 columns and each coordinate 14, as the heading says.
    EXPECT_EQ(bytes.rfind("GRID    (I8,3E14.5)\n       1   1.00000e-03   0.00000e+00   0.00000e+00\n", 0), 0u);
    // 206 and 208 keep their node lists, eight values to a line
    EXPECT_NE(bytes.find("      14     206       6       1       2       3       4       5\n       6\n"),
              std::string::npos);
    // The edge is the last record before the closing -1. It holds property id 0 and index 0, and
    // entry 0 of the property list is 9, the id written here.
    EXPECT_NE(bytes.find("      11     102       9       1       2\n      -1\n"), std::string::npos);

    // The loop below indexes both meshes with one count, so unequal sizes must end the test first.
    ASSERT_EQ(back.m_surfaceCount, m.m_surfaceCount);
    ASSERT_EQ(back.m_edgeCount, m.m_edgeCount);
    EXPECT_EQ(back.m_volumeCount, 0); // volume elements are not exported
    // Node lists hold positions, so they agree although the ids changed from the fixture's own to
    // 1..N.
    for (int i = 0; i < m.m_surfaceCount; ++i) {
        EXPECT_EQ(back.m_pSurfaces[i].m_type, m.m_pSurfaces[i].m_type);
        EXPECT_EQ(back.m_pSurfaces[i].m_pNodeList, m.m_pSurfaces[i].m_pNodeList);
        EXPECT_EQ(back.m_pSurfaces[i].m_propertyId, m.m_pSurfaces[i].m_propertyId);
    }
    for (int i = 0; i < m.m_nodeCount; ++i)
        EXPECT_FLOAT_EQ(back.m_pNodes[i].m_y, m.m_pNodes[i].m_y);
}

TEST(NUBRAMeshReader, WriterReportsFailures) {
    CMeshData m;
    m.FindOrAddProperty(3, 2);
    EXPECT_EQ(m.WriteMeshFile(static_cast<std::FILE*>(nullptr)), 0);
    // /dev/full exists on Linux and refuses every write for lack of space. Output this short fits
    // into the stream's buffer, so the failure shows when the buffer is flushed, not at the single
    // prints.
    if (fs::exists("/dev/full")) {
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(m.WriteMeshFile(full), 0);
    }
    // an empty property list writes property 1
    CMeshData bare;
    // The mesh is built by hand, so each count has to be set along with its list.
    bare.m_pNodes.resize(3);
    bare.m_nodeCount = 3;
    CMeshElement e;
    e.m_type = 203;
    e.m_elementId = 4;
    // Positions 0, 1 and 2 are written as node numbers 1, 2 and 3.
    e.m_pNodeList = CNodeList{0, 1, 2};
    bare.m_pSurfaces.push_back(e);
    bare.m_surfaceCount = 1;
    const fs::path p = TempDir() / "bare.nbl";
    ASSERT_EQ(bare.WriteMeshFile(p), 1);
    EXPECT_NE(ReadText(p).find("       4     203       1       1       2       3\n"), std::string::npos);
}

namespace {

// A block of tetrahedra and hexahedra over two properties, with comment lines outside the blocks,
// a record of a code not stored and a unit line after the nodes.
std::string Block(const char* grid, const char* conc, const char* unit) {
    std::string s = "* a block\n" + std::string(grid) + "\n";
    // The longest text is the two-line hexahedron record: eight and three fields of 8 columns with
    // two line ends make 90 characters, and the closing zero makes 91.
    char line[96];
    // A 3 x 3 x 3 grid with a spacing of 0.5, x running fastest and z going down. Node 14 gets
    // (0.5, 0.5, -0.5). For the first nine nodes 0 * -0.5 is minus zero, so the text holds
    // -0.00000e+00 as well.
    for (int i = 1; i <= 27; ++i) {
        std::snprintf(line, sizeof line, "%8d%14.5e%14.5e%14.5e\n", i, (i - 1) % 3 * 0.5, (i - 1) / 3 % 3 * 0.5,
                      (i - 1) / 9 * -0.5);
        s += line;
    }
    s += "      -1\n" + std::string(unit) + "* elements\n" + conc + "\n";
    int id = 1;
    for (int k = 0; k < 18; ++k) {
        std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d\n", id++, 304, 1 + k % 2, 1 + k, 2 + k, 4 + k, 10 + k);
        s += line;
        if (k % 5 == 0) {
            // Eight values fill the first line and three nodes go on over the second, so a chunk
            // limit can fall inside a record.
            std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d\n%8d%8d%8d\n", id++, 308, 3, 1 + k, 2 + k, 5 + k,
                          4 + k, 10 + k, 11 + k, 14 + k, 13 + k);
            s += line;
        }
        // This record is written without padding among the aligned ones, and it uses up an id like
        // the others.
        if (k % 7 == 0)
            s += std::to_string(id++) + " 205 1 1 2 3 4 5\n";
    }
    return s + "      -1\n* end\n";
}

} // namespace

// Well-formed files take the fast road (chunks parsed on threads); anything it does not read
// exactly as the line-by-line reading is left to that reading. Either way the mesh, and every
// message, is the one of the line-by-line reading, whatever the chunk size and thread count.
TEST(NUBRAMeshReader, ChunkedReadingGivesTheLineByLineMesh) {
    const std::string fixed = Block("GRID    (I8,3E14.5)", "CONC    (8I8)", "UNIT MM\n");
    std::string crlf;
    for (char c : fixed)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char* name;
        std::string text;
        bool fast;
    };
    // `fast` tells whether the chunked road is expected to take the file, not whether the load
    // succeeds: a tetrahedron naming node 9 is well formed and goes the fast road, although no
    // such node exists. The false cases hold something that the chunked road leaves alone, such as
    // a comment between nodes or a head broken after its id.
    const Case cases[] = {
        {"fixed form", fixed, true},
        {"CRLF", crlf, true},
        {"comma form", Block("GRID,", "CONC,", ""), true},
        {"no line end at the end", fixed.substr(0, fixed.size() - 1), true},
        {"unknown unit, warned once", Block("GRID", "CONC", "UNIT inch\n"), true},
        {"unknown node", std::string(kGoodTet).replace(std::string(kGoodTet).find("1 2 3 4"), 7, "1 2 3 9"), true},
        {"comment in a block", std::string(kGoodTet).insert(std::string(kGoodTet).find("2 1 0 0"), "* x\n"), false},
        {"blank line in a block", std::string(kGoodTet).insert(std::string(kGoodTet).find("2 1 0 0"), "\n"), false},
        {"record head over two lines",
         std::string(kGoodTet).replace(std::string(kGoodTet).find("1 304"), 5, "1\n304"), false},
        {"block without its end", "GRID\n1 0 0 0\n", false},
        {"garbage coordinate", "GRID\n1 0 x 0\n-1\n", false},
        {"element one node short", std::string(kGoodTet).replace(std::string(kGoodTet).find("1 2 3 4"), 7, "1 2 3\n2 203 7 1 2 3"), false},
        {"first element id -1", std::string(kGoodTet).replace(std::string(kGoodTet).find("1 304"), 1, "-1"), false},
        {"words after a node", std::string(kGoodTet).replace(std::string(kGoodTet).find("2 1 0 0"), 7, "2 1 0 0 0"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meshtest::ExpectChunkedLoadsLikeLineByLine(MFF_NUBRA, WriteText("chunked.nbl", c.text), c.fast);
    }
    // The fixtures bring in codes that the texts above lack, such as 102, 206 and 320.
    meshtest::ExpectChunkedLoadsLikeLineByLine(MFF_NUBRA_CSV, kFixtures / "all_codes.csv", true, false);
    meshtest::ExpectChunkedLoadsLikeLineByLine(MFF_NUBRA, kFixtures / "all_codes.nbl", true, false);
}

// A sound file with one line damaged in each way a file meets: refused, naming the line or the
// record, by either reading.
TEST(NUBRAMeshReader, DamagedLinesAreRefused) {
    const std::string sound = "UNIT MM\nGRID\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n-1\nCONC\n1 304 7 1 2 3 4\n"
                              "2 203 7 1 2 3\n-1\n";
    const std::string& nodeHead = meshtest::kNodeHead;
    const std::string& elemHead = meshtest::kElemHead;
    using meshtest::Replaced;
    // Damage often shows at a later place than where it happened. Without the -1 the word CONC is
    // read as a node, with id 0. With its code lost, "1 7 1 2 3 4" has the property id in the
    // place of the code, so 7 is refused as a code. A deleted node is noticed when the first
    // element asks for it.
    meshtest::ExpectDamageRefused(
        MFF_NUBRA, "damaged.nbl",
        {
            {"node end deleted", Replaced(sound, "-1\nCONC", "CONC"), nodeHead + "0, line 7 (\"CONC\")\nThe node record is malformed."},
            {"node with a value too many", Replaced(sound, "2 1 0 0", "2 1 0 0 0"),
             nodeHead + "2, line 4 (\"2 1 0 0 0\")\nThe node record holds more than its id and three coordinates."},
            {"node with a value too few", Replaced(sound, "2 1 0 0", "2 1 0"), nodeHead + "2, line 4 (\"2 1 0\")\nThe node record is malformed."},
            {"node doubled", Replaced(sound, "2 1 0 0\n", "2 1 0 0\n2 1 0 0\n"), nodeHead + "2, line 5 (\"2 1 0 0\")\nNode id 2 is used twice."},
            {"node deleted", Replaced(sound, "2 1 0 0\n", ""), elemHead + "1, line 8 (\"1 304 7 1 2 3 4\")\nNode 2 does not exist in the mesh."},
            {"element with a value too many", Replaced(sound, "1 2 3 4\n", "1 2 3 4 4\n"),
             elemHead + "1, line 9 (\"1 304 7 1 2 3 4 4\")\nThe element record holds more values than its code takes: a node id may be missing."},
            // the next record's head is no node id of this one
            {"element with a node id too few", Replaced(sound, "1 2 3 4\n", "1 2 3\n"),
             elemHead + "1, line 9 (\"1 304 7 1 2 3\")\nThe element record holds more values than its code takes: a node id may be missing."},
            {"element without its code", Replaced(sound, "1 304 7", "1 7"), elemHead + "1, line 9 (\"1 7 1 2 3 4\")\nThe element code 7 is no element code."},
            {"element code damaged", Replaced(sound, "304", "34"), elemHead + "1, line 9 (\"1 34 7 1 2 3 4\")\nThe element code 34 is no element code."},
            {"element doubled", Replaced(sound, "2 203 7 1 2 3\n", "2 203 7 1 2 3\n2 203 7 1 2 3\n"),
             elemHead + "2, line 11 (\"2 203 7 1 2 3\")\nElement id 2 is used twice."},
        });
}

// Lines outside the blocks are passed over, as the format's reader passes them over: a title
// says nothing, a line that looks like damaged data is told; the unit may stand on the next line.
TEST(NUBRAMeshReader, LinesOutsideTheBlocksAreReadAsTheFormatReadsThem) {
    const std::string sound = "UNIT MM\nGRID\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n-1\nCONC\n1 304 7 1 2 3 4\n"
                              "2 203 7 1 2 3\n-1\n";
    using meshtest::Replaced;
    const std::string metres = ": looks like a damaged UNIT line: passed over, the coordinates are taken as they stand";
    meshtest::ExpectReadAndTold(
        MFF_NUBRA, "told.nbl",
        {
            {"unit keyword", Replaced(sound, "UNIT", "UNlT"), "line 1: \"UNlT MM\"" + metres},
            {"unit keyword in a file", ReadText(kFixtures / "damaged" / "unit_keyword_damaged.nbl"), "line 25: \"UNlT MM\"" + metres},
            {"element block keyword", Replaced(sound, "CONC", "C0NC"),
             "line 8: \"C0NC\": looks like a damaged CONC line: passed over (and the lines after it up to line 11)\n"
             "line 11: the file ends behind its node block, without an element block: it may have been cut short"},
            {"unit missing", Replaced(sound, "UNIT MM", "UNIT"),
             "line 1: \"UNIT\": the length unit is missing: the coordinates are taken as they stand"},
            {"unit line with a value too many", Replaced(sound, "UNIT MM", "UNIT MM MM"),
             "line 1: \"UNIT MM MM\": the values after the length unit are passed over"},
            {"unit line doubled", Replaced(sound, "UNIT MM\n", "UNIT MM\nUNIT MM\n"), "line 2: \"UNIT MM\": a second unit line: read as well"},
            {"unknown unit", Replaced(sound, "UNIT MM", "UNIT mm"),
             "line 1: \"UNIT mm\": unknown length unit \"mm\": the coordinates are taken as they stand"},
            {"block end doubled", Replaced(sound, "-1\nCONC", "-1\n-1\nCONC"), "line 8: \"-1\": values outside the blocks: passed over"},
            {"cut after the node block", sound.substr(0, sound.find("CONC")),
             "line 7: the file ends behind its node block, without an element block: it may have been cut short"},
        });
    // a title says nothing; the unit on the line after UNIT is read
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, WriteText("title.nbl", "Generated block of one tetrahedron\n" + Replaced(sound, "UNIT MM", "UNIT\nMM"))), 1);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    // One millimetre is 0.001. Had the MM on its own line been passed over like the title, x would
    // still be 1.
    EXPECT_FLOAT_EQ(m.m_pNodes[1].m_x, 0.001f);
}
