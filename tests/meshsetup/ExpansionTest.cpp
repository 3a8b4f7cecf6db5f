/*
 * Writes expansions to a 2D_to_3D file in a scratch directory, reads them back, and compares the
 * rows, the messages and the file's bytes. Layer rows hold indices into a mesh's property list
 * while the file holds property ids, so each expansion is meaningful only with a mesh that lists
 * its materials in the same order. Reading can add materials to the mesh it is given, and writing
 * the result back needs that mesh. A recorder created before the calls collects the messages they
 * raise. The tests at the end that use no file check layer positions and base materials on objects
 * built in memory.
 */
#include <gtest/gtest.h>

#include "TextFile.h"
#include "mesh/MeshData.h"
#include "meshsetup/Expansion.h"
#include "platform/RecordingPlatform.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using expansion::CExpansion;
using expansion::CExpansionCopySurface;
using expansion::CExpansionLayer;

namespace {

// Gives each test its own directory and file path. The process id and the test name are both in
// the directory name, so tests running at the same time, even in separate processes, do not
// overwrite each other's file.
class ExpansionFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tolv-expansion-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // Only the path is set here. The file does not exist until a test writes it, either
        // through the expansion or with SetFileText.
        path_ = dir_ / "2D_to_3D";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string FileText() const {
        // Binary mode keeps the line endings as they are on disk, so the text can be compared byte
        // for byte.
        std::ifstream in(path_, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it.
    void SetFileText(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

    // A 2D mesh's property list: base materials 1 and 2 (surfaces), then 3 and 4.
    static mesh::CMeshData Mesh() {
        // The order of these calls fixes the zero-based indices that layer rows use: id 1 is index
        // 0 and id 4 is index 3. Changing the order changes what TwoIntervals refers to.
        mesh::CMeshData m;
        m.FindOrAddProperty(1, 2);
        m.FindOrAddProperty(2, 2);
        m.FindOrAddProperty(3, 3);
        m.FindOrAddProperty(4, 3);
        return m;
    }

    // Builds six layers counted two ways that must agree: divisions 2 + 4 in the intervals and
    // layer counts 2 + 4 in the rows. Its material indices assume the property list made by
    // Mesh().
    static CExpansion TwoIntervals() {
        CExpansion e;
        // Each entry is start z, end z, number of divisions and ratio. The second interval starts
        // at the z where the first ends.
        e.m_zDivisions = {{0, 10, 2, 1.0}, {10, 30, 4, 1.5}};
        e.m_baseMaterialIds = {1, 2};
        CExpansionLayer low;
        low.m_layerCount = 2;
        // Only base material 1 gets a volume material in this row. The slot for base material 2
        // stays at -1, which the file shows as 0.
        low.m_materialIndex[0] = 2; // property id 3
        CExpansionLayer high;
        high.m_layerCount = 4;
        high.m_materialIndex[0] = 3; // id 4
        high.m_materialIndex[1] = 1; // id 2
        e.m_layers = {low, high};
        // The values are base material id, new material id, layer position and sign. The file
        // holds sign times position, so the first becomes -3, while position 0 has no sign to
        // store.
        e.m_copySurfaces = {{1, 5, 3, -1}, {2, 6, 0, -1}};
        e.m_coordId = 7;
        return e;
    }

    std::filesystem::path dir_;
    std::filesystem::path path_;
};

} // namespace

TEST_F(ExpansionFile, WritesTheLayoutAndReadsBackTheSameExpansion) {
    platform::RecordingPlatform rec;
    mesh::CMeshData mesh = Mesh();
    CExpansion e = TwoIntervals();
    ASSERT_EQ(e.WriteExpansionFile(path_, mesh), 1);
    const std::string first = FileText();
    // The layer numbers in section 2 are running sums of the divisions: 1, then 1 + 2 = 3, then 3
    // + 4 = 7. The last line only closes the second interval, so it has no ratio. In section 3 the
    // rows cover layers 1 to 2 and 3 to 6, and indices 3 and 1 are written as ids 4 and 2.
    EXPECT_EQ(first,
              "* 2D_to_3D file - <<Created using TOLV The Vendralume Interface>>\n"
              "*------------------------------------------------------------------------TOLV-*\n"
              "* 1. GENERAL DIVISION DATA\n"
              "*-----------------------------------------------------------------------------*\n"
              "* NO_LAYERS * NO_BASE_MAT_IDS * NO_LAYERS_DATA * NO_Z_DATA * COORD_ID * NO_SURFACES * EX_DIREC *\n"
              "    6               2             2                2              7           2          0\n"
              "*------------------------------------------------------------------------TOLV-*\n"
              "* 2. EXPANSION COORDINATES\n"
              "*-----------------------------------------------------------------------------*\n"
              "* LAYER_NO * Z_COORDINATE * DIVISION RATIO  *\n"
              "    1                    0                    1\n"
              "    3                   10                  1.5\n"
              "    7                   30\n"
              "*------------------------------------------------------------------------TOLV-*\n"
              "* 3. EXPANSION OF MODEL MATERIALS\n"
              "*-----------------------------------------------------------------------------*\n"
              "* BASE MAT_IDS (NO_BASE_MAT_IDS_DATA)  *\n"
              "                        1    2\n"
              "* LAYERS_FROM * TO * MAT_IDS  * (NO_LAYERS_DATA data)  *\n"
              "         1      2       3    0\n"
              "         3      6       4    2\n"
              "*------------------------------------------------------------------------TOLV-*\n"
              "* 4. COPY-CREATED COMPUTATION SURFACES ALONG Z\n"
              "*-----------------------------------------------------------------------------*\n"
              "* BASE_MAT_ID * MAT_ID * LAYER_POSITION (NO_SURFACE data)  *\n"
              "    1        5       -3\n"
              "    2        6        0\n");

    CExpansion back;
    mesh::CMeshData readMesh = Mesh();
    // The list holds the known coordinate ids. The file names id 7, found at position 2 of {0, 3,
    // 7}, which is the value expected in m_coordIndex.
    ASSERT_EQ(back.ReadExpansionFile(path_, readMesh, {0, 3, 7}), 1);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_EQ(back.m_coordIndex, 2);
    ASSERT_EQ(back.m_zDivisions.size(), 2u);
    EXPECT_EQ(back.m_zDivisions[1].m_zStart, 10);
    EXPECT_EQ(back.m_zDivisions[1].m_zEnd, 30);
    EXPECT_EQ(back.m_zDivisions[1].m_divisions, 4);
    EXPECT_EQ(back.m_zDivisions[1].m_ratio, 1.5);
    EXPECT_EQ(back.m_baseZ, 0);
    ASSERT_EQ(back.m_layers.size(), 2u);
    EXPECT_EQ(back.m_layers[1].m_layerCount, 4);
    // Id 0 in the file means no material and comes back as index -1, not as index 0, which is a
    // real property.
    EXPECT_EQ(back.m_layers[0].m_materialIndex[1], -1);
    EXPECT_EQ(back.m_layers[1].m_materialIndex[0], 3);
    ASSERT_EQ(back.m_copySurfaces.size(), 2u);
    EXPECT_EQ(back.m_copySurfaces[0].m_layerPosition, 3);
    EXPECT_EQ(back.m_copySurfaces[0].m_sign, -1);
    EXPECT_EQ(back.m_copySurfaces[1].m_layerPosition, 0);
    // A position of 0 reads back with sign -1, matching the sign TwoIntervals gave it. A sign of 1
    // there could not be recovered from the file.
    EXPECT_EQ(back.m_copySurfaces[1].m_sign, -1);
    EXPECT_EQ(back.m_copySurfaces[1].m_materialId, 6);
    EXPECT_EQ(readMesh.FindPropertyIndex(6), 5); // copy surfaces register their ids
    // The new surface takes the dimension of its base material 2, unlike a new layer material,
    // which gets one more. Ids 5 and 6 follow the four existing properties, hence index 5 for id
    // 6.
    EXPECT_EQ(readMesh.GetPropertyDimension(6), 2);
    EXPECT_EQ(back.m_noZData + back.m_noLayersData + back.m_noSurfaces + back.m_noBaseMatIds, 8);

    // Writing from the object just read, with the mesh that now also holds ids 5 and 6, must give
    // the same bytes as the first file.
    ASSERT_EQ(back.WriteExpansionFile(path_, readMesh), 1);
    EXPECT_EQ(FileText(), first);
}

// Each count of the header line is written from its own rows, so expansions whose row counts
// all differ (and differ from the coordinate id) read back to the same rows and bytes.
TEST_F(ExpansionFile, EveryHeaderCountIsWrittenFromItsOwnRows) {
    struct Shape {
        int bases, intervals, layerRows, surfaces;
    };
    // Within each row the four counts differ, so a count written in another's column shows up. The
    // third shape also covers a file without copy-created surfaces.
    const Shape shapes[] = {{1, 2, 3, 4}, {4, 3, 1, 2}, {3, 4, 2, 0}, {2, 1, 4, 3}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.bases) + " bases, " + std::to_string(s.intervals) + " intervals, " +
                     std::to_string(s.layerRows) + " layer rows, " + std::to_string(s.surfaces) + " surfaces");
        platform::RecordingPlatform rec;
        mesh::CMeshData mesh;
        // Ids 1 to 8 get indices 0 to 7. The first four are surfaces for the base plane, and the
        // last four are volumes for the layer rows.
        for (int id = 1; id <= 8; ++id)
            mesh.FindOrAddProperty(id, id <= 4 ? 2 : 3);
        CExpansion e;
        // Twelve layers in all, cut into intervals on one side and layer rows on the other.
        int z = 0;
        for (int i = 0; i < s.intervals; ++i) {
            // Each interval but the last has one division and the last takes the rest. Four
            // intervals give 1, 1, 1 and 9, which is 12.
            const int divisions = i + 1 < s.intervals ? 1 : 12 - (s.intervals - 1);
            // The ratio grows with the interval number, so intervals read back in another order
            // would not match.
            e.m_zDivisions.push_back({double(z), double(z + 10), divisions, 1.0 + i});
            z += 10;
        }
        for (int b = 0; b < s.bases; ++b)
            e.m_baseMaterialIds.push_back(b + 1);
        for (int r = 0; r < s.layerRows; ++r) {
            CExpansionLayer row;
            // Rows split the same twelve layers differently: two layers each, with the rest in the
            // last. Four rows give 2, 2, 2 and 6, so the row bounds need not fall on interval
            // bounds.
            row.m_layerCount = r + 1 < s.layerRows ? 2 : 12 - 2 * (s.layerRows - 1);
            // The index stays within 4 to 7, the volume ids 5 to 8. Row 1 with base 3 gives 4 + (4
            // % 4) = 4, which is id 5. The shift by row makes neighbouring rows differ.
            for (int b = 0; b < s.bases; ++b)
                row.m_materialIndex[static_cast<size_t>(b)] = 4 + (r + b) % 4;
            e.m_layers.push_back(row);
        }
        // Surface ids from 20 up are new to the mesh. Positions start at 1 so that the alternating
        // sign survives in the file, and the modulo lets several surfaces share a base material
        // when there are more surfaces than bases.
        for (int k = 0; k < s.surfaces; ++k)
            e.m_copySurfaces.push_back({1 + k % s.bases, 20 + k, k + 1, k % 2 ? -1 : 1});
        e.m_coordId = 9;
        ASSERT_EQ(e.WriteExpansionFile(path_, mesh), 1) << rec.LastText();
        const std::string written = FileText();

        std::istringstream lines(written);
        std::string line;
        // Skips to the line of column titles, matched at its very start, because the counts stand
        // on the line after it.
        while (std::getline(lines, line) && line.rfind("* NO_LAYERS", 0) != 0) {
        }
        std::getline(lines, line);
        std::istringstream header(line);
        int total = 0, bases = 0, layerRows = 0, intervals = 0, coord = 0, surfaces = 0;
        header >> total >> bases >> layerRows >> intervals >> coord >> surfaces;
        EXPECT_EQ(total, 12);
        EXPECT_EQ(bases, s.bases);
        EXPECT_EQ(layerRows, s.layerRows);
        EXPECT_EQ(intervals, s.intervals);
        EXPECT_EQ(coord, 9);
        EXPECT_EQ(surfaces, s.surfaces);

        CExpansion back;
        // Reading registers the surface ids in the mesh it is given, so it works on a copy and the
        // mesh used for writing stays as it was.
        mesh::CMeshData readMesh = mesh;
        ASSERT_EQ(back.ReadExpansionFile(path_, readMesh, {0, 9}), 1) << rec.LastText();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        EXPECT_EQ(back.m_baseMaterialIds, e.m_baseMaterialIds);
        // The sizes are asserted before the loops, since a shorter list would be indexed past its
        // end.
        ASSERT_EQ(back.m_zDivisions.size(), e.m_zDivisions.size());
        for (size_t i = 0; i < e.m_zDivisions.size(); ++i) {
            EXPECT_EQ(back.m_zDivisions[i].m_divisions, e.m_zDivisions[i].m_divisions);
            EXPECT_EQ(back.m_zDivisions[i].m_ratio, e.m_zDivisions[i].m_ratio);
            EXPECT_EQ(back.m_zDivisions[i].m_zEnd, e.m_zDivisions[i].m_zEnd);
        }
        ASSERT_EQ(back.m_layers.size(), e.m_layers.size());
        for (size_t r = 0; r < e.m_layers.size(); ++r) {
            EXPECT_EQ(back.m_layers[r].m_layerCount, e.m_layers[r].m_layerCount);
            EXPECT_EQ(back.m_layers[r].m_materialIndex, e.m_layers[r].m_materialIndex);
        }
        ASSERT_EQ(back.m_copySurfaces.size(), e.m_copySurfaces.size());
        for (size_t k = 0; k < e.m_copySurfaces.size(); ++k) {
            EXPECT_EQ(back.m_copySurfaces[k].m_materialId, e.m_copySurfaces[k].m_materialId);
            EXPECT_EQ(back.m_copySurfaces[k].m_baseMaterialId, e.m_copySurfaces[k].m_baseMaterialId);
            EXPECT_EQ(back.m_copySurfaces[k].m_layerPosition, e.m_copySurfaces[k].m_layerPosition);
            EXPECT_EQ(back.m_copySurfaces[k].m_sign, e.m_copySurfaces[k].m_sign);
        }
        ASSERT_EQ(back.WriteExpansionFile(path_, readMesh), 1);
        EXPECT_EQ(FileText(), written);
    }
}

// Ids of five digits keep a blank before them, so that they read back as written.
TEST_F(ExpansionFile, FiveDigitMaterialIdsReadBackAsWritten) {
    platform::RecordingPlatform rec;
    mesh::CMeshData mesh;
    mesh.FindOrAddProperty(12345, 2);
    mesh.FindOrAddProperty(23456, 2);
    mesh.FindOrAddProperty(34567, 3);
    CExpansion e = TwoIntervals();
    e.m_baseMaterialIds = {12345, 23456};
    // The indices from TwoIntervals belong to another mesh. This one has just three properties, so
    // index 3 in the second row would match nothing, and both rows are set to index 2, id 34567.
    e.m_layers[0].m_materialIndex.fill(-1);
    e.m_layers[0].m_materialIndex[0] = 2;
    e.m_layers[0].m_materialIndex[1] = 2;
    e.m_layers[1].m_materialIndex = e.m_layers[0].m_materialIndex;
    // These surfaces name base materials 1 and 2, which are not base materials here.
    e.m_copySurfaces.clear();
    ASSERT_EQ(e.WriteExpansionFile(path_, mesh), 1);
    EXPECT_NE(FileText().find(" 12345 23456\n"), std::string::npos) << FileText();
    EXPECT_NE(FileText().find(" 34567 34567\n"), std::string::npos) << FileText();
    CExpansion back;
    ASSERT_EQ(back.ReadExpansionFile(path_, mesh, {0}), 1);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_EQ(back.m_baseMaterialIds, (std::vector<int>{12345, 23456}));
    EXPECT_EQ(back.m_layers[1].m_materialIndex[1], 2);
}

// The z lines start at layer 11 and the rows at 21, yet both give six layers: 13 - 11 = 2 and 17 -
// 13 = 4, then 22 - 21 + 1 = 2 and 26 - 23 + 1 = 4.
TEST_F(ExpansionFile, LayerNumbersOnlyCountByTheirDifferences) {
    platform::RecordingPlatform rec;
    // The text has none of the lines starting with an asterisk that the writer puts in, so the
    // reader does not depend on them.
    SetFileText("  6  1  2  2  0  0  1\n"
                " 11  0  1\n 13  90  2\n"   // rotation: angles
                " 17 180\n"
                "   1\n"
                " 21 22   6\n 23 26  0\n");
    mesh::CMeshData mesh = Mesh();
    CExpansion e;
    ASSERT_EQ(e.ReadExpansionFile(path_, mesh, {0}), 1);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_EQ(e.m_rotation, 1);
    EXPECT_EQ(e.m_zDivisions[0].m_divisions, 2);
    EXPECT_EQ(e.m_zDivisions[1].m_divisions, 4);
    EXPECT_EQ(e.m_layers[0].m_layerCount, 2);
    EXPECT_EQ(e.m_layers[1].m_layerCount, 4);
    EXPECT_EQ(e.m_layers[1].m_materialIndex[0], -1);
    // A new material takes the dimension of its base material plus one.
    EXPECT_EQ(mesh.GetPropertyDimension(6), 3);
    EXPECT_EQ(e.GetTotalLayers(), 6);
}

// A z count of 0 with three layers selects this form. Four z values follow, one per plane, and
// each neighbouring pair becomes an interval of one division: 0 to 1, 1 to 3 and 3 to 6.
TEST_F(ExpansionFile, OldFormReadsOneZPerLine) {
    platform::RecordingPlatform rec;
    SetFileText("  3  0  0  0\n 0\n 1\n 3\n 6\n");
    mesh::CMeshData mesh = Mesh();
    CExpansion old;
    ASSERT_EQ(old.ReadExpansionFile(path_, mesh, {0}), 1);
    ASSERT_EQ(old.m_zDivisions.size(), 3u);
    EXPECT_EQ(old.m_zDivisions[1].m_zStart, 1);
    EXPECT_EQ(old.m_zDivisions[2].m_zEnd, 6);
    EXPECT_EQ(old.m_zDivisions[2].m_divisions, 1);
    // The count is taken from the intervals built, not from the 0 in the header.
    EXPECT_EQ(old.m_noZData, 3);

    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
}

// A section that fails says so with the file and its line, and the sections after it are
// still read; what the solver reads otherwise than it stands (a value on the next line, a value
// after a record, a gap between layer rows) is read so and listed in one message.
TEST_F(ExpansionFile, BrokenSectionsReportAndTheRestIsStillRead) {
    const std::string header = "Error reading 2D_to_3D file: Header";
    const std::string z = "Error reading 2D_to_3D file: Z coordinates";
    const std::string base = "Error reading 2D_to_3D file: Base materials list";
    const std::string surfaces = "Error reading 2D_to_3D file: Copy-created surfaces list";
    // Each case is a small file with the messages it must raise. A z line that repeats layer
    // number 3 would give an interval of no layers, so it fails the z section. A row from layer 2
    // to 1 fails too, while a row from -1 to 0 holds two layers and is accepted with a note.
    // Broken layer rows are reported under the base materials heading.
    struct Case {
        std::string text;
        // A broken header also brings a z coordinate failure, so those cases expect two messages.
        std::vector<std::string> messages; // the first line of each failure message, in order
        // When this is empty, the last failure message must still name the file's path.
        std::string where;                 // what the last failure message says of the line
        std::string note;                  // in the one message of lines read otherwise
    } cases[] = {
        {"  1  2  3\n", {header, z}, ", line 1: \"  1  2  3\"", ""},
        {"  0 501  0  0\n", {header, z}, "", ""},
        {"  0  0  0  2\n 1 0 1\n", {z}, ": the file ends early", ""},
        {"  0  0  0  1\n 1 0 1\n 2 x\n", {z}, ", line 3: \" 2 x\"", ""},
        {"  0  0  0  1\n 1 nan 1\n 2 1\n", {z}, ", line 2: \" 1 nan 1\"", ""},
        {"  0  0  0  1\n 1 0 inf\n 2 1\n", {z}, ", line 2: \" 1 0 inf\"", ""},
        {"  1  2  1  1\n 1 0 1\n 2 1\n 1 2\n 1 1\n", {base}, ": the file ends early", ""},
        {"  1  0  0  1  0  2\n 1 0 1\n 2 1\n 1 2 3\n", {surfaces}, "", ""},
        {"  6  0  0  2\n 99999999 0 1\n 3 10 1\n 7 30\n", {z}, ", line 3: \" 3 10 1\"", ""},
        {"  6  0  0  2\n 1 0 1\n 3 10 1\n 3 30\n", {z}, "", ""},
        {"  2  1  1  1\n 1 0 1\n 3 1\n 1\n 2 1 3\n", {base}, "", ""},
        {"  6  0  0  2  0 -1\n 1 0 1\n 3 10 1\n 7 30\n", {header, z}, "", ""},
        // read as the solver reads them, and told
        {"  0  0  0  2  5\n 1 0\n 2.5\n 3 1 1\n 5 2\n", {}, "",
         "line 3: \" 2.5\": read as the rest of the record on the line before"},
        {"  0  0  0  1\n 1 0 1 7\n 2 1\n", {}, "", "line 2: \" 1 0 1 7\": the values after the record's are passed over"},
        {"  0  0  0  1\n 1 0 1\n 2 1 1\n", {}, "", "the values after the record's are passed over"},
        {"  0  0  0  1  0  0  2\n 1 0 1\n 2 1\n", {}, "", "EX_DIREC 2: read as 0 (an extrusion along z)"},
        {"  0  0  0  1  0  0  0  9\n 1 0 1\n 2 1\n", {}, "", "\"9\" after the line's values is ignored"},
        {"  1  1  1  1\n 1 0 1\n 2 1\n 1 2\n 1 1 3\n", {}, "", "line 4: \" 1 2\": the values after the record's"},
        {"  2  1  2  1\n 1 0 1\n 3 1\n 1\n 1 1 3\n 3 3 4\n", {}, "",
         "line 6: \" 3 3 4\": LAYERS_FROM 3: the row's 1 layers are written back from layer 2"},
        {"  2  1  1  1\n 1 0 1\n 3 1\n 1\n -1 0 3\n", {}, "",
         "LAYERS_FROM -1: the row's 2 layers are written back from layer 1"},
        {"  1  0  0  1  0  1\n 1 0 1\n 2 1\n 1 2 3 4\n", {}, "", "the values after the record's are passed over"},
        {"  1  0  0  1  0  1\n 1 0 1\n 2 1\n 1 2\n 3\n", {}, "", "line 5: \" 3\": read as the rest of the record"},
        {"  7  0  0  2\n 1 0 1\n 3 10 1\n 7 30\n", {}, "",
         "the z lines hold 6 layers where NO_LAYERS says 7: NO_LAYERS is written back from the z lines"},
        {"  1  0  0  1  0  1\n 1 0 1\n 2 1\n 1 2 3\n 1 2 3\n", {}, "",
         "line 5: \" 1 2 3\": passed over: after the last copy-created surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::RecordingPlatform rec;
        SetFileText(c.text);
        mesh::CMeshData mesh = Mesh();
        CExpansion e;
        // A failed section does not change the return value, which is 1 here. A file that cannot
        // be opened gives 0, as checked at the end of this test.
        EXPECT_EQ(e.ReadExpansionFile(path_, mesh, {0}), 1);
        std::vector<std::string> texts = rec.Texts();
        // The note arrives as the last message, so it is taken off before the failures are
        // counted. If no message came at all, the text stays empty and the search for the note
        // below fails.
        const std::string notes = !c.note.empty() && !texts.empty() ? texts.back() : "";
        if (!c.note.empty() && !texts.empty())
            texts.pop_back();
        ASSERT_EQ(texts.size(), c.messages.size());
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].substr(0, texts[i].find('\n')), c.messages[i]);
        if (!texts.empty()) {
            EXPECT_NE(texts.back().find("\n" + path_.string() + c.where), std::string::npos) << texts.back();
        }
        // An empty expected note is found in any text, so cases without one pass here. An
        // unexpected note has already failed the count of messages above.
        EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        // A file that could not be read wholly is kept by the next save.
        EXPECT_EQ(e.KeepsUnreadFile(), !c.messages.empty());
        // After a failure the counts must describe the rows actually held, not what the header
        // announced.
        EXPECT_EQ(e.m_noZData, static_cast<int>(e.m_zDivisions.size()));
        EXPECT_EQ(e.m_noSurfaces, static_cast<int>(e.m_copySurfaces.size()));
    }
    {
        // The ratio on the following line is the solver's reading of an older file.
        platform::RecordingPlatform rec;
        // The first z record needs a layer number, a z and a ratio, and the 2.5 on the next line
        // completes it. The following lines are then the second record and the closing plane, so
        // the second interval has 5 - 3 = 2 divisions.
        SetFileText("  4  0  0  2\n 1 0\n 2.5\n 3 1 1\n 5 2\n");
        mesh::CMeshData mesh = Mesh();
        CExpansion e;
        ASSERT_EQ(e.ReadExpansionFile(path_, mesh, {0}), 1);
        ASSERT_EQ(e.m_zDivisions.size(), 2u);
        EXPECT_EQ(e.m_zDivisions[0].m_ratio, 2.5);
        EXPECT_EQ(e.m_zDivisions[1].m_zStart, 1.0);
        EXPECT_EQ(e.m_zDivisions[1].m_divisions, 2);
    }

    platform::RecordingPlatform rec;
    mesh::CMeshData mesh = Mesh();
    CExpansion e;
    EXPECT_EQ(e.ReadExpansionFile(dir_ / "missing", mesh, {0}), 0);
    EXPECT_EQ(rec.LastText(), "Couldn't open 2D_to_3D file");
}

TEST_F(ExpansionFile, NothingToWriteLeavesTheFileAlone) {
    platform::RecordingPlatform rec;
    mesh::CMeshData mesh = Mesh();
    SetFileText("old\n");
    CExpansion noRows = TwoIntervals();
    // An expansion without layer rows is refused, and so is one without intervals below. Each
    // refusal returns 0 and adds one message.
    noRows.m_layers.clear();
    EXPECT_EQ(noRows.WriteExpansionFile(path_, mesh), 0);
    CExpansion noIntervals = TwoIntervals();
    noIntervals.m_zDivisions.clear();
    EXPECT_EQ(noIntervals.WriteExpansionFile(path_, mesh), 0);
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>(2, "Extrusion file 2D_to_3D was not created")));
    EXPECT_EQ(FileText(), "old\n");

    // A layer material the mesh no longer holds is written as no material, with a warning.
    CExpansion stale = TwoIntervals();
    // Index 40 is far beyond the four properties of the mesh. It is written as 0, giving the same
    // row as an unset slot, and the write still succeeds.
    stale.m_layers[0].m_materialIndex[1] = 40;
    EXPECT_EQ(stale.WriteExpansionFile(path_, mesh), 1);
    EXPECT_NE(FileText().find("         1      2       3    0\n"), std::string::npos);
    // The mask keeps just the icon bits of the message type, so its button flags do not matter.
    EXPECT_EQ(rec.messages.back().type & platform::MB_ICONMASK, unsigned(platform::MB_ICONWARNING));
}

// Rows and intervals share one running layer count but are cut independently. The rows hold 2 + 1
// + 2 = 5 layers and the intervals 6, which leaves the last layer without a row.
TEST(Expansion, LayerRowsAndPlanesFollowTheGradedIntervals) {
    CExpansion e;
    e.m_zDivisions = {{0, 10, 2, 1.0}, {10, 30, 4, 1.5}};
    CExpansionLayer a, b, c;
    a.m_layerCount = 2;
    b.m_layerCount = 1;
    b.m_visible = 0;
    c.m_layerCount = 2;
    e.m_layers = {a, b, c};
    // The arguments are the interval and the layer within it, both from zero. Interval 1, layer 2
    // is layer 4 overall, after the two divisions of interval 0, and row 2 covers layers 3 and 4.
    EXPECT_EQ(e.FindLayerRow(0, 1), 0);
    EXPECT_EQ(e.FindLayerRow(1, 0), -1); // hidden row
    EXPECT_EQ(e.FindLayerRow(1, 2), 2);
    EXPECT_EQ(e.FindLayerRow(1, 3), -1); // beyond the last row
    // The four steps grow by 1.5 and must fill 20, so the first is 20 / 8.125, about 2.46.
    const double first = 20.0 / (1 + 1.5 + 2.25 + 3.375);
    EXPECT_DOUBLE_EQ(e.GetLayerRowZ(0, 1), 10);
    // The second argument picks the lower plane with 0 and the upper with 1. The hidden row still
    // takes up its layer, so row 2 starts one step above z = 10.
    EXPECT_DOUBLE_EQ(e.GetLayerRowZ(2, 0), 10 + first);
    EXPECT_DOUBLE_EQ(e.GetLayerRowZ(2, 1), 10 + first * (1 + 1.5 + 2.25));
    // Six layers have planes 0 to 6. Plane 6 is the end of the last interval, and an index outside
    // that range gives 0.0.
    EXPECT_DOUBLE_EQ(e.GetLayerPlaneZ(6), 30);
    EXPECT_EQ(e.GetLayerPlaneZ(7), 0.0);
    EXPECT_EQ(e.GetLayerPlaneZ(-1), 0.0);

    e.m_baseZ = -5;
    // A start that disagrees with the interval before it is replaced by that interval's end, so 99
    // becomes 10. The first start comes from m_baseZ.
    e.m_zDivisions[1].m_zStart = 99;
    e.ChainZStarts();
    EXPECT_EQ(e.m_zDivisions[0].m_zStart, -5);
    EXPECT_EQ(e.m_zDivisions[1].m_zStart, 10);
}

TEST(Expansion, BaseMaterialsComeFromThePropertyList) {
    platform::RecordingPlatform rec;
    mesh::CMeshData empty;
    CExpansion e;
    EXPECT_EQ(e.CollectBaseMaterials(empty), 0);
    EXPECT_EQ(rec.LastText(), "Internal error: 2D mesh not existent");

    mesh::CMeshData mesh;
    // Id 8 is added before 3 to show that the ids are collected in the order of the property list,
    // not sorted.
    mesh.FindOrAddProperty(8, 2);
    mesh.FindOrAddProperty(3, 2);
    EXPECT_EQ(e.CollectBaseMaterials(mesh), 1);
    EXPECT_EQ(e.m_baseMaterialIds, (std::vector<int>{8, 3}));
    EXPECT_EQ(e.m_noBaseMatIds, 2);
    EXPECT_EQ(rec.LastText(), "    2 materials added in base plane");

    // With the two above this makes 602 surface materials, more than the limit. The list is cut at
    // the limit, its count follows, and the call still returns 1.
    for (int id = 100; id < 700; ++id)
        mesh.FindOrAddProperty(id, 2);
    EXPECT_EQ(e.CollectBaseMaterials(mesh), 1);
    EXPECT_EQ(e.m_noBaseMatIds, expansion::kMaxBaseMaterials);
    EXPECT_EQ(e.m_baseMaterialIds.size(), size_t(expansion::kMaxBaseMaterials));
}

TEST_F(ExpansionFile, NumbersUseThePointWhateverTheLocale) {
    platform::RecordingPlatform rec;
    // The returned pointer may be overwritten by the next setlocale call, so the name is copied
    // into a string.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // The same locale is spelled differently on different systems. If neither name is known,
    // setlocale changes nothing and the round trip runs under the current locale.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE.utf8");
    mesh::CMeshData mesh = Mesh();
    CExpansion e = TwoIntervals();
    ASSERT_EQ(e.WriteExpansionFile(path_, mesh), 1);
    CExpansion back;
    ASSERT_EQ(back.ReadExpansionFile(path_, mesh, {0}), 1);
    // The locale applies to the whole process, so it is put back before the remaining checks and
    // before other tests run.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_NE(FileText().find("    3                   10                  1.5\n"), std::string::npos);
    EXPECT_EQ(back.m_zDivisions[1].m_ratio, 1.5);
    // The skip comes last so that the checks above run even without the locale. It only marks that
    // a decimal comma was not tried.
    if (!comma)
        GTEST_SKIP() << "no comma-decimal locale installed";
}
