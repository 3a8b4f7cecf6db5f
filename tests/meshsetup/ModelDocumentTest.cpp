/*
 * Saves a filled document into a temporary folder, opens the result in a second document and
 * compares values, file bytes and recorded messages. The message recorder is set up before the
 * documents, so one list collects what both of them report, and it is cleared before a step whose
 * messages are counted. For geometry kind 4 the project file has a companion named 2D_to_3D in the
 * same folder, and the later tests follow when it is written, kept, copied or able to stop the
 * save.
 */
#include <gtest/gtest.h>

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"

#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Gives a test a directory of its own and removes it with its contents when the test returns, also
// after a failed ASSERT.
struct Folder {
    fs::path path;
    Folder() {
        std::string name = (fs::temp_directory_path() / "tolv-modelsetup-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the directory, so it needs a
        // writable buffer rather than a constant string.
        path = ::mkdtemp(name.data());
    }
    ~Folder() {
        std::error_code ec;
        // The overload with an error code does not report a failed removal by throwing, which in a
        // destructor would end the test program.
        fs::remove_all(path, ec);
    }
};

// Binary mode keeps line ends as they are on disk, so comparing two results compares the files
// byte for byte. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ModelDocument, SetupSectionsSaveOpenAndSaveAgainToTheSameBytes) {
    platform::RecordingPlatform rec;
    Folder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
    doc.m_simulation.m_motionType = analysis::MOTION_SLIDE;
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    doc.m_geometry.m_autoMesh.m_divisions[2] = {2, -2, 1};
    doc.m_geometry.m_autoMesh.m_ratios = {1, 2};
    doc.m_geometry.m_autoMesh.ComputeBlockGrid();
    doc.m_geometry.m_distanceJudge = 3e-6;
    doc.m_boundary.m_farBoundaryType = FAR_NEUMANN;
    doc.m_boundary.m_cyclic.m_slidingSurfaces[0].m_slideNdiv = 20;
    doc.m_boundary.m_cyclic.m_slidingSurfaces[0].m_slideMat = 2;
    doc.CreateDefaultMaterials();
    // Stops the test here if the second material is missing, because the next line dereferences
    // it. Index 1 needs a count of 2.
    ASSERT_EQ(doc.m_materials.GetVolumeMaterialCount(), 2);
    doc.m_materials.GetVolumeMaterial(1)->m_sigma = 5e5;

    const fs::path first = folder.path / "model.vdr";
    ASSERT_TRUE(doc.OnSaveDocument(first.string())) << rec.LastText();
    EXPECT_FALSE(fs::exists(folder.path / "2D_to_3D")); // only geometry kind 4 has one

    CTOLVDoc read;
    ASSERT_TRUE(read.OnOpenDocument(first.string())) << rec.LastText();
    // The test sets no mesh count itself: the 2 comes from saving with a slide motion.
    EXPECT_EQ(read.m_geometry.m_noMeshes, 2);
    EXPECT_EQ(read.m_geometry.m_distanceJudge, 3e-6);
    EXPECT_EQ(read.m_geometry.m_autoMesh.m_ratios, (std::vector<double>{1, 2}));
    EXPECT_EQ(read.m_boundary.m_farBoundaryType, FAR_NEUMANN);
    EXPECT_EQ(read.m_boundary.m_cyclic.m_slidingSurfaces[0].m_slideNdiv, 20);
    ASSERT_EQ(read.m_materials.GetVolumeMaterialCount(), 2);
    EXPECT_EQ(read.m_materials.GetVolumeMaterial(1)->m_sigma, 5e5);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();

    const fs::path second = folder.path / "again.vdr";
    ASSERT_TRUE(read.OnSaveDocument(second.string()));
    // Comparing the bytes also covers values that have no check of their own above, since a value
    // lost on opening would change the second file.
    EXPECT_EQ(ReadAll(second), ReadAll(first));

    // File > New empties the setup again.
    read.OnNewDocument();
    EXPECT_FALSE(read.HasMaterial());
    EXPECT_EQ(read.m_geometry.m_inputMeshFile, 5);
    EXPECT_EQ(read.m_boundary.m_farBoundaryType, FAR_DIRICHLET);
}

TEST(ModelDocument, ExpansionFileTravelsWithAGeometryOfKindFour) {
    platform::RecordingPlatform rec;
    Folder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
    doc.m_geometry.m_geometryKind = GEOMETRY_3D_FROM_2D_EXPANSION;
    doc.m_geometry.m_meshless = 1; // no mesh file is needed to open it again
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    expansion::CExpansion& e = doc.m_geometry.m_expansion;
    doc.m_pMesh->FindOrAddProperty(1, 2);
    doc.m_pMesh->FindOrAddProperty(3, 3);
    e.m_baseMaterialIds = {1};
    e.m_zDivisions = {{0, 0.5, 5, 1.0}};
    expansion::CExpansionLayer row;
    // The five layers of the row match the five divisions of the single z interval above.
    row.m_layerCount = 5;
    row.m_materialIndex[0] = 1;
    e.m_layers = {row};

    const fs::path path = folder.path / "model.vdr";
    ASSERT_TRUE(doc.OnSaveDocument(path.string())) << rec.LastText();
    const std::string expansionText = ReadAll(folder.path / "2D_to_3D");
    // The row holds material index 1, but the file shows 3, the number given when the second
    // property was added. The index is therefore translated through the mesh properties on saving.
    EXPECT_NE(expansionText.find("         1      5       3\n"), std::string::npos) << expansionText;

    CTOLVDoc read;
    ASSERT_TRUE(read.OnOpenDocument(path.string())) << rec.LastText();
    ASSERT_EQ(read.m_geometry.m_expansion.m_layers.size(), 1u);
    EXPECT_EQ(read.m_geometry.m_expansion.m_zDivisions[0].m_divisions, 5);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();

    // A 2D_to_3D file that cannot be written fails the save, and the old one stays whole; the
    // project file is not written without it.
    const fs::path other = folder.path / "other";
    // A directory that is not empty takes the place of the 2D_to_3D file, so it can be neither
    // opened for writing nor replaced by a file.
    fs::create_directories(other / "2D_to_3D" / "blocked");
    EXPECT_FALSE(doc.OnSaveDocument((other / "model.vdr").string()));
    EXPECT_EQ(rec.LastText(), "Couldn't write to 2D_to_3D file");
    EXPECT_FALSE(fs::exists(other / "model.vdr"));
    // Changes the expansion after the first save, so that the accepted save at the end must give a
    // 2D_to_3D text different from the one kept in expansionText.
    e.m_zDivisions[0].m_zEnd = 0.75;

    // A project file the user made read-only is replaced only when the user says so.
    ::chmod(path.c_str(), 0444);
    const std::string before = ReadAll(path);
    rec.messages.clear();
    rec.answers = {platform::IDNO};
    EXPECT_FALSE(doc.OnSaveDocument(path.string()));
    // The question is the only message: answering No makes the save return false without an error
    // text after it.
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.LastText(), "The file " + path.string() + " is read-only.\nReplace it?");
    EXPECT_EQ(ReadAll(path), before);
    rec.answers = {platform::IDYES};
    EXPECT_TRUE(doc.OnSaveDocument(path.string())) << rec.LastText();
    EXPECT_NE(ReadAll(folder.path / "2D_to_3D"), expansionText);
}

// A 2D_to_3D file the open could not read wholly is never replaced by the less that was read:
// the save keeps it (and a Save As elsewhere takes a copy along) until the expansion is changed.
TEST(ModelDocument, AnExpansionFileTheOpenCouldNotReadIsKept) {
    platform::RecordingPlatform rec;
    Folder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
    doc.m_geometry.m_geometryKind = GEOMETRY_3D_FROM_2D_EXPANSION;
    doc.m_geometry.m_meshless = 1;
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    expansion::CExpansion& e = doc.m_geometry.m_expansion;
    doc.m_pMesh->FindOrAddProperty(1, 2);
    doc.m_pMesh->FindOrAddProperty(3, 3);
    e.m_baseMaterialIds = {1};
    e.m_zDivisions = {{0, 0.5, 5, 1.0}};
    expansion::CExpansionLayer row;
    row.m_layerCount = 5;
    row.m_materialIndex[0] = 1;
    e.m_layers = {row};
    const fs::path path = folder.path / "model.vdr";
    ASSERT_TRUE(doc.OnSaveDocument(path.string())) << rec.LastText();

    // A damaged ratio: the z intervals fail, and the rows after them are read.
    std::string text = ReadAll(folder.path / "2D_to_3D");
    const std::size_t at = text.find("                    1\n");
    ASSERT_NE(at, std::string::npos) << text;
    // The replacement has the same 22 characters, 20 spaces, one sign and the line end, so columns
    // and later lines stay where they were and only the number is damaged.
    text.replace(at, 22, "                    x\n");
    {
        // The inner block closes the stream, which flushes the text to disk before the document is
        // opened.
        std::ofstream out(folder.path / "2D_to_3D", std::ios::binary);
        out << text;
    }
    rec.messages.clear();
    CTOLVDoc read;
    ASSERT_TRUE(read.OnOpenDocument(path.string())) << rec.LastText();
    ASSERT_FALSE(rec.messages.empty());
    // rfind from position 0 tests whether the message starts with this text. The line number after
    // it is left open.
    EXPECT_EQ(rec.Texts()[0].rfind("Error reading 2D_to_3D file: Z coordinates\n" + (folder.path / "2D_to_3D").string() +
                                       ", line ",
                                   0),
              0u)
        << rec.Texts()[0];

    rec.messages.clear();
    ASSERT_TRUE(read.OnSaveDocument(path.string())) << rec.LastText();
    // The save succeeds, yet the companion still has the damaged bytes. Rewriting it from memory
    // would have dropped the z intervals that failed to read.
    EXPECT_EQ(ReadAll(folder.path / "2D_to_3D"), text);
    EXPECT_NE(rec.LastText().find("could not be read wholly when the project was opened: it is kept as it stands"),
              std::string::npos)
        << rec.LastText();
    // Where the copy cannot be made, the save fails and writes no input file without it.
    const fs::path blocked = folder.path / "blocked";
    fs::create_directories(blocked / "2D_to_3D" / "held");
    rec.messages.clear();
    EXPECT_FALSE(read.OnSaveDocument((blocked / "model.vdr").string()));
    EXPECT_EQ(rec.LastText(), "Couldn't write to 2D_to_3D file");
    EXPECT_FALSE(fs::exists(blocked / "model.vdr"));
    const fs::path other = folder.path / "other";
    fs::create_directories(other);
    ASSERT_TRUE(read.OnSaveDocument((other / "model.vdr").string())) << rec.LastText();
    EXPECT_EQ(ReadAll(other / "2D_to_3D"), text);

    // Once the user changes the expansion, the save writes it.
    read.m_geometry.m_expansion.m_zDivisions = {{0, 0.5, 5, 1.0}};
    ASSERT_TRUE(read.OnSaveDocument(path.string())) << rec.LastText();
    EXPECT_NE(ReadAll(folder.path / "2D_to_3D"), text);
}
