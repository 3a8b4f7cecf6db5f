#include <gtest/gtest.h>

#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "sources/CoilFieldSource.h"
#include "sources/MeshFieldSources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Folder {
    fs::path path;
    Folder() {
        std::string name = (fs::temp_directory_path() / "tolv-sources-XXXXXX").string();
        path = ::mkdtemp(name.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A block-mesh model needs no mesh file, so it opens on its own.
void MakeModel(CTOLVDoc& doc) {
    doc.OnNewDocument();
    doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
    doc.CreateDefaultMaterials();
}

} // namespace

TEST(SourceDocument, CoilsAndCircuitSaveAndOpenAgain) {
    platform::RecordingPlatform rec;
    Folder folder;
    CTOLVDoc doc;
    MakeModel(doc);
    auto coil = std::make_unique<fieldSource::CCoilFieldSource>();
    auto loop = std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_LOOP);
    loop->m_params[fieldSource::P_CURRENT] = 1000;
    loop->m_params[fieldSource::P_RADIUS] = 0.05;
    coil->m_elements.push_back(std::move(loop));
    coil->m_bIntegCoil = 1;
    doc.m_postOutput.m_integral = 1; // the request lists its integration coils
    doc.m_fieldSources.Append(std::move(coil));
    doc.m_simulation.m_externalConnection = 1;
    doc.m_circuit.m_series.resize(1);
    doc.m_circuit.m_series[0].m_first = 1;
    doc.m_circuit.m_powerSupplies.resize(1);
    doc.m_circuit.MakeUnitConnections();

    const fs::path first = folder.path / "model.vdr";
    ASSERT_TRUE(doc.OnSaveDocument(first.string())) << rec.LastText();
    CTOLVDoc read;
    ASSERT_TRUE(read.OnOpenDocument(first.string())) << rec.LastText();
    ASSERT_EQ(read.m_fieldSources.CountCoils(), 1);
    EXPECT_EQ(read.m_fieldSources.GetCoil(0)->m_bIntegCoil, 1); // the output request's coil list
    EXPECT_EQ(read.m_simulation.m_externalConnection, 1);
    EXPECT_EQ(read.m_circuit.SeriesCount(), 1);
    const fs::path second = folder.path / "again.vdr";
    ASSERT_TRUE(read.OnSaveDocument(second.string())) << rec.LastText();
    EXPECT_EQ(ReadAll(first), ReadAll(second));

    read.OnNewDocument();
    EXPECT_EQ(read.m_fieldSources.GetCount(), 0);
    EXPECT_EQ(read.m_circuit.SeriesCount(), 0);
}

TEST(SourceDocument, SaveRefusesWhatCouldNotBeReadBack) {
    platform::RecordingPlatform rec;
    Folder folder;
    CTOLVDoc doc;
    MakeModel(doc);
    auto sufcur = std::make_unique<fieldSource::CFieldSourceSUFCUR>();
    sufcur->m_surfaceMatId = 4;
    doc.m_fieldSources.Append(std::move(sufcur)); // magnetostatic: the reader would refuse it
    const fs::path path = folder.path / "model.vdr";
    EXPECT_FALSE(doc.OnSaveDocument(path.string()));
    EXPECT_EQ(rec.LastText(), "File not saved !\nSUFCUR 1 is not allowed in this analysis type");
    EXPECT_FALSE(fs::exists(path));

    doc.m_simulation.m_analysisType = 1;
    doc.m_simulation.m_externalConnection = 2; // a network without elements would be left out
    EXPECT_FALSE(doc.OnSaveDocument(path.string()));
    EXPECT_EQ(rec.LastText(), "File not saved !\nNETWORK input: the network has no element");
}
