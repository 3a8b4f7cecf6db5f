/*
 * Writes NASTRAN bulk data as text, loads it as MFF_NASTRAN and checks both the mesh that comes
 * back and the messages shown on the way. Three builders describe one mesh of eight grids and
 * eight elements in small, free and large fields, so their loads can be compared dump for dump;
 * later tests cut, replace or insert lines in those texts. A RecordingPlatform has to exist before
 * a load to collect its messages. Load returns 1 even when cards were left out with a warning, and
 * 0 when the file is refused.
 */
#include <gtest/gtest.h>

#include "ChunkedLoads.h"
#include "MeshDump.h"
#include "MeshFiles.h"
#include "platform/RecordingPlatform.h"

#include <cstdio>
#include <tuple>
#include <vector>

using namespace mesh;
using namespace meshfiles;

namespace {

// Small-field card: name and fields, 8 columns each.
std::string Small(std::initializer_list<std::string> fields) {
    std::string s;
    // A field has to fit in eight characters: the format pads short text but does not cut long
    // text, so a longer field would push all later ones out of their columns.
    char f[16];
    for (const std::string& x : fields) {
        std::snprintf(f, sizeof f, "%-8s", x.c_str());
        s += f;
    }
    return s + "\n";
}

// The name takes 8 columns and each field 16, so four fields fill the line up to column 72. A card
// with more values has to go on in a second call, whose name is the marker that ended the first.
std::string Large(const std::string& name, std::initializer_list<std::string> fields, const std::string& marker = "") {
    char f[32];
    std::snprintf(f, sizeof f, "%-8s", name.c_str());
    std::string s = f;
    for (const std::string& x : fields) {
        std::snprintf(f, sizeof f, "%-16s", x.c_str());
        s += f;
    }
    if (!marker.empty()) {
        // Pads a line of fewer than four fields, so that the marker still starts in column 73.
        // CTRIA3 and CBAR carry four fields and reach 72 without padding.
        s.resize(72, ' ');
        s += marker;
    }
    return s + "\n";
}

// Eight grids and the same elements in the three field forms, with comments and a bulk-data
// start; higher-order solids keep their corners.
std::string SmallFile() {
    std::string s = "$ comment\nSOL 101\nCEND\nBEGIN BULK\n";
    // Grid i stands at x = i, y = 0.1, and z = 0 for odd or 0.25 for even ids. The number forms
    // are mixed on purpose of the later checks: 1.0D-1 has a D exponent, and 2.5-1 means 2.5e-1.
    for (int i = 1; i <= 8; ++i)
        s += Small({"GRID", std::to_string(i), "", std::to_string(i) + ".0", "1.0D-1", i % 2 ? "0." : "2.5-1"});
    // The name and eight fields fill 72 columns, so the tenth entry, +T1, lands in columns 73-80
    // as the continuation marker. The card lists eight nodes, more than the four corners, and is
    // expected back as type 304.
    s += Small({"CTETRA", "1", "7", "1", "2", "3", "4", "5", "6", "+T1"}) + Small({"+T1", "7", "8"});
    // Corners 7 and 8 of the hexahedron stand on the continuation line, so losing that line loses
    // the element. The 1 and 2 behind them are midside nodes and must not reach the node list.
    s += Small({"CHEXA", "2", "8", "1", "2", "3", "4", "5", "6", "+H2"}) + Small({"+H2", "7", "8", "1", "2"});
    s += Small({"CPYRAM", "3", "8", "1", "2", "3", "4", "5", "0"});
    s += Small({"CPENTA", "4", "8", "1", "2", "3", "4", "5", "6"});
    s += Small({"CTRIA3", "5", "9", "1", "2", "3"}) + Small({"CQUAD4", "6", "9", "1", "2", "3", "4"});
    // The mass element is not stored among edges, surfaces or volumes, but its id 8 still counts
    // for the largest id and the sequence numbers.
    s += Small({"CBAR", "7", "3", "1", "2"}) + Small({"CMASS1", "8", "1", "1"});
    // passed over: second-order surfaces, longer names that begin like element cards
    s += Small({"CQUAD8", "9", "9", "1", "2", "3", "4", "5", "6"}) + Small({"CBARAO", "10", "1", "1"});
    return s + "ENDDATA\n";
}

// Must give the same mesh as SmallFile although the grid name is in lower case, the hexahedron is
// continued by a bare + and the pyramid ends after its fifth node instead of carrying a 0.
std::string FreeFile() {
    std::string s = "BEGIN BULK\n";
    for (int i = 1; i <= 8; ++i)
        s += "grid," + std::to_string(i) + ",," + std::to_string(i) + ".0,1.0D-1," + (i % 2 ? "0." : "2.5-1") + "\n";
    s += "CTETRA,1,7,1,2,3,4,5,6,+T1\n+T1,7,8\nCHEXA,2,8,1,2,3,4,5,6,+\n+,7,8\nCPYRAM,3,8,1,2,3,4,5\n"
         "CPENTA,4,8,1,2,3,4,5,6\nCTRIA3,5,9,1,2,3\nCQUAD4,6,9,1,2,3,4\nCBAR,7,3,1,2\nCMASS1,8,1,1\n"
         "CQUAD8,9,9,1,2,3,4,5,6\nCBARAO,10,1,1\n";
    return s + "ENDDATA\n";
}

// With four fields to a line, a grid holds its id, coordinate system, x and y on the first line
// and z on the second; the tetrahedron and hexahedron need three lines. The cards that are passed
// over are absent here, so equal dumps also show that they leave nothing in the mesh.
std::string LargeFile() {
    std::string s;
    for (int i = 1; i <= 8; ++i)
        s += Large("GRID*", {std::to_string(i), "", std::to_string(i) + ".0", "1.0D-1"}, "*G" + std::to_string(i)) +
             Large("*G" + std::to_string(i), {i % 2 ? "0." : "2.5-1"});
    s += Large("CTETRA*", {"1", "7", "1", "2"}, "*T") + Large("*T", {"3", "4", "5", "6"}, "*U") + Large("*U", {"7", "8"});
    s += Large("CHEXA*", {"2", "8", "1", "2"}, "*A") + Large("*A", {"3", "4", "5", "6"}, "*B") + Large("*B", {"7", "8"});
    s += Large("CPYRAM*", {"3", "8", "1", "2"}, "*C") + Large("*C", {"3", "4", "5", "0"});
    s += Large("CPENTA*", {"4", "8", "1", "2"}, "*D") + Large("*D", {"3", "4", "5", "6"});
    s += Large("CTRIA3*", {"5", "9", "1", "2"}, "*E") + Large("*E", {"3"});
    s += Large("CQUAD4*", {"6", "9", "1", "2"}, "*F") + Large("*F", {"3", "4"});
    s += Large("CBAR*", {"7", "3", "1", "2"}) + Large("CMASS1*", {"8", "1", "1"});
    return s + "ENDDATA\n";
}

} // namespace

TEST(NASTRANMeshReader, EveryFieldFormReadsTheSameMesh) {
    platform::RecordingPlatform rec;
    CMeshData small, free, large, crlf;
    // The last argument, 1, brings the coordinates in scaled by a thousandth: y is 0.1 in the file
    // and 1e-4 in the checks below. Loads without it keep the file's values, as in the cylindrical
    // test.
    ASSERT_EQ(Load(small, MFF_NASTRAN, WriteText("small.bdf", SmallFile()), false, false, 1), 1) << rec.LastText();
    ASSERT_EQ(Load(free, MFF_NASTRAN, WriteText("free.bdf", FreeFile()), false, false, 1), 1) << rec.LastText();
    ASSERT_EQ(Load(large, MFF_NASTRAN, WriteText("large.bdf", LargeFile()), false, false, 1), 1) << rec.LastText();
    // Windows line ends, the continuation markers in columns 73-80 included
    std::string windows;
    // On a continued line the added carriage return comes directly behind the marker. Were it
    // taken as part of the marker, *G1 would no longer match the *G1 that opens the next line.
    for (char c : LargeFile())
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_EQ(Load(crlf, MFF_NASTRAN, WriteText("crlf.bdf", windows), false, false, 1), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_EQ(meshtest::Dump(free), meshtest::Dump(small));
    EXPECT_EQ(meshtest::Dump(large), meshtest::Dump(small));
    EXPECT_EQ(meshtest::Dump(crlf), meshtest::Dump(small));

    const CMeshData& m = small;
    ASSERT_EQ(m.m_nodeCount, 8);
    EXPECT_FLOAT_EQ(m.m_pNodes[1].m_y, 1e-4f); // millimetres, D exponent
    EXPECT_FLOAT_EQ(m.m_pNodes[1].m_z, 2.5e-4f); // exponent without its letter
    // Types are gathered as edges, then surfaces, then volumes, each in file order: that is why
    // 308 for the hexahedron comes before 305 for the pyramid. The mass element adds no code.
    std::vector<int> codes;
    for (const auto* v : {&m.m_pEdges, &m.m_pSurfaces, &m.m_pVolumes})
        for (const auto& e : *v)
            codes.push_back(e.m_type);
    EXPECT_EQ(codes, (std::vector<int>{102, 203, 204, 304, 308, 305, 306}));
    // The node list holds positions, not ids: grid 1 is position 0. Six corners come from the
    // card's first line and two from its continuation.
    EXPECT_EQ(m.m_pVolumes[1].m_pNodeList, (CNodeList{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m.m_pVolumes[0].m_propertyId, 7);
    // sequence numbers for every element card, the mass element's included
    EXPECT_EQ(m.ElemSeqById(1), 0);
    // Sequence numbers count from 0 over all element kinds together, so the eighth card, the mass
    // element, gets 7.
    EXPECT_EQ(m.ElemSeqById(8), 7);
    EXPECT_EQ(m.m_maxElementId, 8);
}

TEST(NASTRANMeshReader, CylindricalGridsAndFormPerCard) {
    platform::RecordingPlatform rec;
    // Grid 1 names coordinate system 1, and its fields are then radius 2, angle 90 degrees and
    // height 5, which gives x = 0, y = 2, z = 5. Grids 2 and 3 leave the system blank and are read
    // as x, y, z.
    CMeshData m;
    // a free-field card after fixed ones and a fixed one after it: each read in its own form
    const std::string text = Small({"GRID", "1", "1", "2.0", "90.0", "5.0"}) + "GRID,2,,0.,0.,0.\n" +
                             Small({"GRID", "3", "", "1.0", "0.", "0."}) + "CTRIA3,4,1,1,2,3\n" +
                             Small({"CBEAM", "5", "2", "1", "3"});
    ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("mixed.bdf", text)), 1) << rec.LastText();
    // Compared with a tolerance because the cosine of 90 degrees does not come out as an exact
    // zero in floating point.
    EXPECT_NEAR(m.m_pNodes[0].m_x, 0.f, 1e-6);
    EXPECT_FLOAT_EQ(m.m_pNodes[0].m_y, 2.f);
    EXPECT_FLOAT_EQ(m.m_pNodes[0].m_z, 5.f);
    EXPECT_EQ(m.m_surfaceCount, 1);
    EXPECT_EQ(m.m_edgeCount, 1);
    EXPECT_EQ(m.m_maxElementId, 5);
}

TEST(NASTRANMeshReader, RefusedContinuationsAreReportedOnce) {
    platform::RecordingPlatform rec;
    CMeshData m;
    std::string text = LargeFile();
    // two grids and one element whose continuation carries another marker
    for (const char* from : {"*G3     ", "*G5     ", "*B      "}) {
        // The leading newline finds the line that opens with the marker, not the line before it,
        // which announces the same marker at its end.
        const std::size_t at = text.find(std::string("\n") + from);
        // Eight columns are replaced by eight, so the fields behind them keep their places and the
        // marker is the one thing wrong with the line.
        text.replace(at + 1, 8, "*X      ");
    }
    ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("refused.bdf", text)), 1) << rec.LastText();
    ASSERT_EQ(rec.messages.size(), 1u);
    // Searching backwards from position 0 matches at the very start or not at all, so this tests
    // how the message begins and leaves its remaining text open.
    EXPECT_EQ(rec.messages[0].text.rfind("Error reading NASTRAN file.\n3 cards", 0), 0u) << rec.messages[0].text;
    EXPECT_EQ(m.m_nodeCount, 8);
    EXPECT_EQ(m.m_pNodes[2].m_z, 0.f);
    // the hexahedron is left out and leaves no empty element behind
    EXPECT_EQ(m.m_volumeCount, 3);
    // The count and the array are checked separately, as an element dropped halfway could leave an
    // entry behind that the count does not show.
    EXPECT_EQ(m.m_pVolumes.size(), 3u);

    // A free-field element card one node short: the same warning, and the next card is read as
    // its own, not as the missing node.
    platform::RecordingPlatform shortRec;
    CMeshData shortCard;
    // The triangle names two grids of three. Reading on into the next line for the third would
    // swallow the CBAR card; instead the triangle is dropped and bar 2 is kept.
    ASSERT_EQ(Load(shortCard, MFF_NASTRAN,
                   WriteText("short.bdf", "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,0.,1.,0.\n"
                                          "CTRIA3,1,1,1,2\nCBAR,2,1,3,1\n")),
              1);
    ASSERT_EQ(shortRec.messages.size(), 1u);
    EXPECT_EQ(shortRec.messages[0].text.rfind("Error reading NASTRAN file.\n1 cards", 0), 0u) << shortRec.messages[0].text;
    EXPECT_EQ(shortCard.m_surfaceCount, 0);
    ASSERT_EQ(shortCard.m_edgeCount, 1);
    EXPECT_EQ(shortCard.m_pEdges[0].m_elementId, 2);

    // A large-field grid whose continuation line was lost altogether: told the same way.
    platform::RecordingPlatform lostRec;
    CMeshData lost;
    std::string lostText = LargeFile();
    // The added 1 steps over the newline that ends the line before, so the erase takes the
    // continuation line with its own newline and leaves the GRID* line for grid 4 whole.
    const std::size_t at = lostText.find("\n*G4") + 1;
    lostText.erase(at, lostText.find('\n', at) + 1 - at);
    ASSERT_EQ(Load(lost, MFF_NASTRAN, WriteText("lost.bdf", lostText)), 1);
    ASSERT_EQ(lostRec.messages.size(), 1u);
    EXPECT_EQ(lostRec.messages[0].text.rfind("Error reading NASTRAN file.\n1 cards", 0), 0u) << lostRec.messages[0].text;
    // Grid 4 has an even id, so the lost line held 0.25; the 0 shows that the grid was kept
    // without it.
    EXPECT_EQ(lost.m_pNodes[3].m_z, 0.f);
}

TEST(NASTRANMeshReader, AppendShiftsIds) {
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("first.bdf", SmallFile())), 1) << rec.LastText();
    const std::string second = "GRID,1,,0.,0.,9.\nGRID,2,,1.,0.,9.\nGRID,3,,0.,1.,9.\nCTRIA3,1,4,1,2,3\n";
    // The first flag is the surface extraction, the second appends to the mesh already held
    // instead of replacing it.
    ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("second.bdf", second), true, true), 1) << rec.LastText();
    // Grids 1 to 3 of the second file become 9 to 11 behind the eight held, and its element 1
    // becomes 9. Had the passed-over CQUAD8 and CBARAO cards counted with their ids 9 and 10, the
    // element would have moved further.
    EXPECT_EQ(m.m_nodeCount, 11);
    EXPECT_EQ(m.NodePosById(9), 8);
    // ids shift by the largest held: 8 grids, 8 element cards (the passed-over cards name none)
    EXPECT_EQ(m.m_maxElementId, 9);
    EXPECT_EQ(m.ElemSeqById(9), 8);
    EXPECT_FLOAT_EQ(m.m_maxZ, 9.f);
}

TEST(NASTRANMeshReader, BrokenFilesShowTheirMessageAndKeepTheMesh) {
    const std::string grids = "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,0.,1.,0.\n";
    const std::string nodeHead = "Error reading input file at node index : ";
    const std::string elemHead = "Error reading input file at elem index :";
    const std::string kNotFinite = "A coordinate is not a number within the range of the mesh (about 3.4e38).";
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"no grids", "CTRIA3,1,1,1,2,3\n", "Null mesh data or wrong mesh file format."},
        {"garbage grid id", "GRID,x1,,0.,0.,0.\n", nodeHead + "0, line 1 (\"GRID,x1,,0.,0.,0.\")\nThe GRID card is malformed."},
        {"garbage coordinate", "GRID,1,,0.,abc,0.\n", nodeHead + "1, line 1 (\"GRID,1,,0.,abc,0.\")\nThe GRID card is malformed."},
        {"garbage coordinate system", "GRID,1,1x,0.,0.,0.\n", nodeHead + "1, line 1 (\"GRID,1,1x,0.,0.,0.\")\nThe GRID card is malformed."},
        {"nan coordinate", "GRID,1,,nan,0.,0.\n", nodeHead + "1, line 1 (\"GRID,1,,nan,0.,0.\")\n" + kNotFinite},
        {"coordinate beyond float", "GRID,1,,0.,1.0+39,0.\n", nodeHead + "1, line 1 (\"GRID,1,,0.,1.0+39,0.\")\n" + kNotFinite},
        {"NUL byte", grids + std::string("GRID,4,,0.,0.\0,1.\n", 19),
         "Error reading mesh file: line 4 holds a NUL byte. The file is damaged or not a text file."},
        {"blank grid id", Small({"GRID", "", "", "1.0", "0.", "0."}), nodeHead + "0, line 1 (\"GRID                    1.0     0.      ...\")\nThe node id is out of range."},
        {"repeated grid", grids + "GRID,2,,5.,5.,5.\n", nodeHead + "2, line 4 (\"GRID,2,,5.,5.,5.\")\nNode id 2 is used twice."},
        {"element id 0", grids + "CTRIA3,0,1,1,2,3\n", elemHead + "0, line 4 (\"CTRIA3,0,1,1,2,3\")\nThe element id is out of range."},
        {"unknown grid", grids + "CTRIA3,1,1,1,2,7\n", elemHead + "1, line 4 (\"CTRIA3,1,1,1,2,7\")\nNode id 7 is out of range."},
        {"blank grid field", grids + "CTRIA3,1,1,1,,3\n", elemHead + "1, line 4 (\"CTRIA3,1,1,1,,3\")\nNode id 0 is out of range."},
        {"garbage grid field", grids + "CTRIA3,1,1,1,2x,3\n", elemHead + "1, line 4 (\"CTRIA3,1,1,1,2x,3\")\nThe element card is malformed."},
        {"repeated element", grids + "CTRIA3,1,1,1,2,3\nCBAR,1,1,1,2\n", elemHead + "1, line 5 (\"CBAR,1,1,1,2\")\nElement id 1 is used twice."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CMeshData m;
        // A whole mesh is loaded first, so that the refused load has something to damage; the
        // dumps before and after must agree.
        ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("good.bdf", SmallFile()), true), 1);
        const std::string before = meshtest::Dump(m);
        // Leaves the count below to the broken file alone.
        rec.messages.clear();
        EXPECT_EQ(Load(m, MFF_NASTRAN, WriteText("broken.bdf", c.text), true), 0);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.message);
        EXPECT_EQ(meshtest::Dump(m), before);
    }
}

// Blank fields are 0 in bulk data: a blank coordinate is 0.0 without a word; a blank property
// id (as a widely used mesh library writes its element cards) reads as property 0, told once
// with the number of such cards.
TEST(NASTRANMeshReader, BlankFieldsReadAsZero) {
    const std::string grids = "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,0.,1.,0.\n";
    struct Case {
        const char* name;
        std::string text;
        std::string notes; // the message's list; "" for no message
        float y;           // of the first node
    };
    const Case cases[] = {
        {"blank X2", Small({"GRID", "1", "", "1.0", "", "0."}) + "ENDDATA\n", "", 0.f},
        {"free-field grid without X3", "GRID,1,,0.,2.\nENDDATA\n", "", 2.f},
        {"large-field grid with a blank X3", Large("GRID*", {"1", "", "1.0", "2.0"}, "*G") + Large("*G", {""}) + "ENDDATA\n", "",
         2.f},
        {"blank property ids", grids + "CTRIA3,1,,1,2,3\nCTRIA3,2,5,1,2,3\nCTRIA3,3,,1,2,3\nENDDATA\n",
         "line 4: \"CTRIA3,1,,1,2,3\": the property id is blank: read as property 0 (2 element cards leave it blank)", 0.f},
        // small fields, as a widely used mesh library writes its cards
        {"blank small-field property ids",
         grids + Small({"CTRIA3", "1", "", "1", "2", "3"}) + Small({"CTRIA3", "2", "5", "1", "2", "3"}) + "ENDDATA\n",
         "line 4: \"CTRIA3  1               1       2       3\": the property id is blank: read as property 0 (1 element "
         "card leaves it blank)",
         0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CMeshData m;
        const fs::path path = WriteText("blank.bdf", c.text);
        ASSERT_EQ(Load(m, MFF_NASTRAN, path), 1) << rec.LastText();
        EXPECT_FLOAT_EQ(m.m_pNodes[0].m_y, c.y);
        if (c.notes.empty()) {
            EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
            // The cases without a message hold grids and no elements, so the surface checks below
            // would index an empty array.
            continue;
        }
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{"The mesh file " + path.string() +
                                                        " was read otherwise than it stands in 1 place:\n\n" + c.notes});
        // In both remaining cases the first triangle leaves the property blank and the second
        // names 5, which shows that the 0 does not spread to the next card.
        EXPECT_EQ(m.m_pSurfaces[0].m_propertyId, 0);
        EXPECT_EQ(m.m_pSurfaces[1].m_propertyId, 5);
    }
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, MFF_NASTRAN, kFixtures / "damaged" / "grid_coordinates_blank.bdf"), 1);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_FLOAT_EQ(m.m_pNodes[static_cast<std::size_t>(m.NodePosById(11))].m_x, 0.f);
}

TEST(NASTRANMeshReader, CutFilesAndDamagedCardNamesAreTold) {
    struct Case {
        fs::path file;
        std::string message;
        unsigned icon;
        int volumes;
    };
    const std::string cut = "The file ends without ENDDATA: it may have been cut short, and the mesh may be incomplete.";
    // cards behind ENDDATA are no bulk data: they are not read, and said once
    std::string after = LargeFile();
    // Runs on the text before the extra cards are appended, since it captures the string by
    // reference; moving the append above it would spoil the reference count. Its own
    // RecordingPlatform keeps this load's messages apart from those of the cases.
    const int volumesBefore = [&] {
        platform::RecordingPlatform quiet;
        CMeshData m;
        Load(m, MFF_NASTRAN, WriteText("whole.bdf", after));
        return m.m_volumeCount;
    }();
    // Both cards stand behind ENDDATA. If they were read, the tetrahedron would raise the volume
    // count by one above volumesBefore.
    after += "GRID    9001            0.      0.      0.\nCTETRA  9001    1       1       2       3       9001\n";
    const Case cases[] = {
        {kFixtures / "damaged" / "cut.bdf", "NASTRAN file: " + cut, platform::MB_ICONWARNING, 93},
        {WriteText("after_enddata.bdf", after), "NASTRAN file: 2 cards after ENDDATA were not read.",
         platform::MB_ICONWARNING, volumesBefore},
        {kFixtures / "damaged" / "damaged_card_name.bdf",
         "The mesh file " + (kFixtures / "damaged" / "damaged_card_name.bdf").string() +
             " was read otherwise than it stands in 1 place:\n\nline 53: \"CTETRA -3       1       34      45      44      33\": "
             "no card (its name is damaged or lost): passed over",
         platform::MB_ICONWARNING, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        platform::RecordingPlatform rec;
        CMeshData m;
        ASSERT_EQ(Load(m, MFF_NASTRAN, c.file), 1) << rec.LastText();
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.messages[0].text, c.message);
        // The recorded type can combine several message box flags; the mask leaves the icon bits
        // for the comparison.
        EXPECT_EQ(rec.messages[0].type & platform::MB_ICONMASK, c.icon);
        EXPECT_EQ(m.m_volumeCount, c.volumes);
    }
    // A file cut inside its last card, in either field form, says so rather than naming a node 0.
    for (const auto& [name, whole, cutAfter] :
         {std::tuple{"small fields", SmallFile(), std::string("CPENTA  4       8       1       2       3")},
          std::tuple{"free fields", FreeFile(), std::string("CPENTA,4,8,1,2,3,4,5,")}}) {
        SCOPED_TRACE(name);
        platform::RecordingPlatform rec;
        CMeshData m;
        // Keeps the text up to and including the search string, so the file stops inside the wedge
        // card with no newline: after its third node in small fields, and after the comma before
        // its sixth in free fields.
        const std::string text = whole.substr(0, whole.find(cutAfter) + cutAfter.size());
        // Here the load fails, whereas a card that is short of a node but followed by another card
        // is dropped with a warning and the load succeeds.
        EXPECT_EQ(Load(m, MFF_NASTRAN, WriteText("cut_in_card.bdf", text)), 0);
        ASSERT_EQ(rec.messages.size(), 1u) << rec.LastText();
        EXPECT_NE(rec.LastText().find("The file ends inside the element card."), std::string::npos) << rec.LastText();
    }
    // A card whose name was lost reads as a continuation of the card before it: behind a grid,
    // or behind a solid whose first line leaves fields blank, it is told; the card before it stays.
    for (const char* before : {"CTETRA", "CPENTA"}) {
        SCOPED_TRACE(before);
        platform::RecordingPlatform rec;
        CMeshData m;
        // the pyramid's first line without its ninth field
        std::string text = meshtest::Replaced(SmallFile(), Small({"CPYRAM", "3", "8", "1", "2", "3", "4", "5", "0"}),
                                              Small({"CPYRAM", "3", "8", "1", "2", "3", "4", "5"}));
        // Inserted before CTETRA the nameless line follows grid 8, and before CPENTA it follows
        // the pyramid. The blank ninth field made above matters for the second place: it leaves
        // room in which the line could pass for the pyramid's continuation.
        text.insert(text.find(before), Small({"", "11", "9", "1", "2", "3"}));
        ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("blank_name.bdf", text)), 1) << rec.LastText();
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_NE(rec.LastText().find("continues no card (its card name is lost): passed over"), std::string::npos)
            << rec.LastText();
        EXPECT_EQ(m.m_nodeCount, 8);
        // Grid 8 still has its own x, and all four solids remain, so nothing from the nameless
        // line was taken into the card before it.
        EXPECT_FLOAT_EQ(m.m_pNodes[7].m_x, 8.f);
        EXPECT_EQ(m.m_volumeCount, 4);
    }
    // A name one letter off a card the reader takes and a free-field card without a name are
    // damaged names; other cards of the format are passed over.
    struct Named {
        const char* name;
        std::string from, to;
        int damaged;
    };
    // CQUADR is one letter away from CQUAD4 as well, but it is a card of the format and so brings
    // no message, while CPENTB is reported as damaged.
    const Named named[] = {
        {"one letter off", "CPENTA  4", "CPENTB  4", 1},
        {"free field without a name", "CTRIA3  5       9       1       2       3",
         "      ,5,9,1,2,3", 1},
        {"another card of the format", "CQUAD4  6", "CQUADR  6", 0},
    };
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        platform::RecordingPlatform rec;
        CMeshData m;
        const std::string text = meshtest::Replaced(SmallFile(), n.from, n.to);
        // Guards the case itself: if the search text no longer occurred in SmallFile, the
        // unchanged file would load and the case would test nothing.
        ASSERT_NE(text, SmallFile());
        ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("named.bdf", text)), 1) << rec.LastText();
        ASSERT_EQ(rec.messages.size(), n.damaged ? 1u : 0u);
        if (n.damaged) {
            EXPECT_NE(rec.LastText().find(n.to), std::string::npos) << rec.LastText();
            EXPECT_NE(rec.LastText().find("no card (its name is damaged or lost): passed over"), std::string::npos);
        }
    }
    // without a BEGIN BULK the executive lines are cards too; a refused card and a cut file share one message
    platform::RecordingPlatform rec;
    CMeshData m;
    std::string text = LargeFile();
    // Breaks the link to the hexahedron's third line, which holds corners 7 and 8, so that card is
    // the one counted as refused.
    text.replace(text.find("\n*B ") + 1, 8, "*X      ");
    text.erase(text.find("ENDDATA"));
    // SmallFile has the same SOL 101 line ahead of its BEGIN BULK and loads without a word;
    // LargeFile has no BEGIN BULK, so here the line is judged as a card.
    ASSERT_EQ(Load(m, MFF_NASTRAN, WriteText("both.bdf", "SOL 101\n" + text)), 1) << rec.LastText();
    // The refused card and the missing ENDDATA come together in the first message; the list of
    // lines read otherwise than they stand follows as the second.
    ASSERT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(rec.messages[0].text, "Error reading NASTRAN file.\n1 cards were read without a continuation line they "
                                    "announced: nodes among them keep z = 0, elements among them were left out.\n" + cut);
    EXPECT_EQ(rec.messages[1].text, "The mesh file " + (TempDir() / "both.bdf").string() +
                                        " was read otherwise than it stands in 1 place:\n\nline 1: \"SOL 101\": no card (its "
                                        "name is damaged or lost): passed over");
}
