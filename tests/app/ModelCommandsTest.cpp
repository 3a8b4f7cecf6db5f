/*
 * Drives the document's model import and export, output-data export and coincident-node check, by
 * command id or by direct call, with a RecordingPlatform standing in for dialogs, message boxes
 * and stored settings. A test queues in rec.paths what the file dialogs will return, runs the
 * command, then compares the recorded requests and messages, the settings and the files on disk.
 * An empty queue makes a dialog act as cancelled. The recorder is declared before the documents,
 * so it outlives them, and real files go into a scratch folder.
 */
#include "ScratchFolder.h"
#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/TOLVDoc.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/RecordingPlatform.h"
#include "results/OutputExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace geometryModel;

namespace {

// A command the document does not route fails the expectation here, but the test goes on and still
// gets the state held in ui.
bool Enabled(CTOLVDoc& doc, int id) {
    CCmdUI ui(id);
    EXPECT_TRUE(doc.RunUpdate(ui)) << id;
    return ui.m_bEnabled;
}

// Three points, an arc and two lines closing it, one surface on mesh property 4.
void FillModel(CTOLVDoc& doc) {
    // The ids come from the sets themselves, while the lines and surface below name them as 1, 2
    // and 3. This therefore needs a document whose sets never held anything: File > New empties
    // them without restarting the ids.
    doc.m_points.Add(CGeometryPoint(0, 0, 0, doc.m_points.GetNextId()));
    doc.m_points.Add(CGeometryPoint(30, 0, 0, doc.m_points.GetNextId()));
    doc.m_points.Add(CGeometryPoint(0, 30, 0, doc.m_points.GetNextId()));
    CGeometryLine arc(2, 3, 1, doc.m_points);
    arc.m_nId = doc.m_lines.GetNextId();
    doc.m_lines.Add(arc);
    for (CGeometryLine line : {CGeometryLine(3, 1), CGeometryLine(1, 2)}) {
        line.m_nId = doc.m_lines.GetNextId();
        doc.m_lines.Add(line);
    }
    CGeometrySurface s;
    s.m_nId = doc.m_surfaces.GetNextId();
    // The three edges run head to tail, 2 to 3, 3 to 1 and 1 to 2, so they share the same second
    // value.
    s.m_edges[0] = {1, 1};
    s.m_edges[1] = {2, 1};
    s.m_edges[2] = {3, 1};
    s.RecountEdges();
    // The surface keeps what FindOrAddProperty returns, an index into the mesh's property list,
    // not the property id 4.
    s.m_nProperty = doc.m_pMesh->FindOrAddProperty(4, 3);
    doc.m_surfaces.Add(s);
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next command reads it.
void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

} // namespace

TEST(ModelCommands, ExportThenImportGivesTheSameModel) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    FillModel(doc);
    const fs::path file = dir / "model.vdm";
    rec.profile.WriteString("Recent File List", "FileMod", "/last/one.vdm");
    rec.paths = {file.string()};
    ASSERT_TRUE(doc.RunCommand(ID_EXPORT_MODEL));
    ASSERT_EQ(rec.dialogRequests.size(), 1u);
    EXPECT_EQ(rec.dialogRequests[0].initialPath, "/last/one.vdm");
    EXPECT_EQ(rec.dialogRequests[0].defaultSuffix, "vdm");
    EXPECT_EQ(rec.profile.GetString("Recent File List", "FileMod", ""), file.string());
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    const std::string written = ReadFileBytes(file);
    ASSERT_FALSE(written.empty());

    // Into a new project: the model comes back, its property added to the empty mesh.
    CTOLVDoc other;
    rec.paths = {file.string()};
    ASSERT_TRUE(other.RunCommand(ID_IMPORT_MODEL));
    EXPECT_EQ(rec.dialogRequests.back().initialPath, file.string());
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_EQ(other.m_points.GetCount(), 3);
    EXPECT_EQ(other.m_lines.GetCount(), 3);
    ASSERT_EQ(other.m_surfaces.GetCount(), 1);
    // The index is followed to its property because two meshes may hold property 4 at different
    // places.
    EXPECT_EQ(other.m_pMesh->m_properties.at(size_t(other.m_surfaces.GetAt(0).m_nProperty)).m_propId, 4);
    EXPECT_EQ(other.m_pMesh->m_ready, 1);
    const fs::path again = dir / "again.vdm";
    rec.paths = {again.string()};
    other.OnExportModel();
    // Comparing bytes also covers coordinates, edges and ids, which the counts above would let
    // slip.
    EXPECT_EQ(ReadFileBytes(again), written);

    // File > New empties the model; the ids go on.
    const int nextPoint = other.m_points.GetNextId();
    other.OnNewDocument();
    EXPECT_EQ(other.m_points.GetCount() + other.m_lines.GetCount() + other.m_surfaces.GetCount(), 0);
    EXPECT_EQ(other.m_points.GetNextId(), nextPoint);

    // Cancel changes nothing.
    rec.paths.clear();
    other.OnImportModel();
    EXPECT_EQ(other.m_points.GetCount(), 0);
}

TEST(ModelCommands, ImportAndExportFailuresAreReported) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    FillModel(doc);

    rec.paths = {(dir / "missing.vdm").string()};
    doc.OnImportModel();
    EXPECT_EQ(rec.LastText(), "Couldn't read from specified file (model)");
    rec.paths = {dir.path().string()}; // a folder is no model file
    doc.OnImportModel();
    EXPECT_EQ(rec.LastText(), "Couldn't read from specified file (model)");

    // A file cut short: its blocks say so, what was read before stays.
    WriteText(dir / "short.vdm", "***\n2 3\n 1 0 5 5 0\n");
    rec.paths = {(dir / "short.vdm").string()};
    rec.messages.clear();
    doc.OnImportModel();
    // The document held 3 points from FillModel. The one complete point record of the short file
    // is added before the error, which makes 4.
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error reading file: CGeometryPointSet"});
    EXPECT_EQ(doc.m_points.GetCount(), 4);
    EXPECT_EQ(doc.m_pMesh->m_ready, 1);

    rec.paths = {(dir / "no" / "such" / "folder.vdm").string()};
    doc.OnExportModel();
    EXPECT_EQ(rec.LastText(), "Couldn't write to specified file (model)");
    // Opening this device succeeds and writing to it fails for lack of space, so the failure comes
    // after the open. Systems without it skip the step.
    if (fs::exists("/dev/full")) {
        rec.messages.clear();
        rec.paths = {"/dev/full"};
        doc.OnExportModel();
        EXPECT_EQ(rec.LastText(), "Couldn't write to specified file (model)");
    }
    // A full disk keeps the previous model file whole.
    WriteText(dir / "previous.vdm", "previous");
    rec.paths = {(dir / "previous.vdm").string()};
    // The test's own output may be a file beyond the limit: its writes fail, they do not end the test.
    auto previousXfsz = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Lowering the soft limit alone leaves the hard one in place, so the saved value can be put
    // back without privileges. 16 bytes are too few for the model.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    doc.OnExportModel();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The signal action returns after the limit is lifted; the other way round, a write in between
    // could end the test run.
    std::signal(SIGXFSZ, previousXfsz);
    EXPECT_EQ(rec.LastText(), "Couldn't write to specified file (model)");
    EXPECT_EQ(ReadFileBytes(dir / "previous.vdm"), "previous");
}

TEST(ModelCommands, OutputDataExportNeedsResults) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    EXPECT_FALSE(Enabled(doc, ID_EXPORT_OUTPUT));
    // Without results: a message, no dialog and no file.
    doc.OnExportOutputData();
    EXPECT_EQ(rec.LastText(), postProcessor::kNoOutputToExportText);
    EXPECT_TRUE(rec.dialogRequests.empty());

    // The smallest result that enables the export: one step holding one set, one group and one
    // component. The step is filled first and then added to the document.
    postProcessor::CPostOutputStep step(1, 0.001);
    step.m_sets.emplace_back(postProcessor::kMagneticEnergy);
    step.m_sets[0].m_groups.emplace_back(1);
    step.m_sets[0].m_groups[0].m_components.emplace_back(2.5, postProcessor::kMagneticEnergy, 0);
    doc.m_pPostOutputData->m_steps.push_back(step);
    EXPECT_TRUE(Enabled(doc, ID_EXPORT_OUTPUT));

    rec.messages.clear();
    const fs::path xls = dir / "out.xls";
    rec.paths = {xls.string()};
    ASSERT_TRUE(doc.RunCommand(ID_EXPORT_OUTPUT));
    ASSERT_EQ(rec.dialogRequests.size(), 1u);
    EXPECT_EQ(rec.dialogRequests[0].title, "Save Vendralume 'output' file as xls format");
    EXPECT_EQ(rec.dialogRequests[0].defaultSuffix, "xls");
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    const std::string bytes = ReadFileBytes(xls);
    ASSERT_GE(bytes.size(), 4u);
    // The length is passed because a plain literal would end at its zero byte. The two bytes are
    // the little-endian record type 0x0009.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x09\x00", 2)); // a BIFF record opens the workbook

    rec.paths = {(dir / "no" / "folder.xls").string()};
    doc.OnExportOutputData();
    EXPECT_EQ(rec.LastText(), postProcessor::kCouldNotOpenOutputText);
}

TEST(ModelCommands, StatesOfCommandsThatNeedAMeshAndTheCoincidentNodeCheck) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    EXPECT_FALSE(Enabled(doc, ID_IMPORT_POST));
    EXPECT_FALSE(Enabled(doc, ID_COLOR_OPTION));

    // Two triangles that touch along an edge whose nodes are held twice.
    WriteText(dir / "two.nbl", "GRID\n 1 0 0 0\n 2 1 0 0\n 3 0 1 0\n 4 1 0 0\n 5 1 1 0\n 6 0 1 0\n -1\n"
                               "CONC\n 1 203 1 1 2 3\n 2 203 1 4 5 6\n -1\n");
    ASSERT_TRUE(parsers::LoadMeshFile(*doc.m_pMesh, MESH_FORMAT_NUBRA, (dir / "two.nbl").string(), &doc, true))
        << rec.LastText();
    EXPECT_TRUE(Enabled(doc, ID_IMPORT_POST));
    EXPECT_TRUE(Enabled(doc, ID_COLOR_OPTION));
    // Busy grays the post import but not the colour options, so the two states must not be tied to
    // one condition.
    doc.m_bBusy.Set();
    EXPECT_FALSE(Enabled(doc, ID_IMPORT_POST));
    EXPECT_TRUE(Enabled(doc, ID_COLOR_OPTION));
    doc.m_bBusy.Clear();

    rec.messages.clear();
    ASSERT_TRUE(doc.RunCommand(ID_CHECK_COINCIDENT_NODES));
    // The 6 free edges are counted before merging, 3 for each triangle. Merging 2 couples makes
    // one edge common, which takes 2 away and leaves 4.
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Number of free edges: 6", "Number of nodes eliminated: 2",
                                                      "Number of coincidence couples: 2"}));
    // Merged: the shared edge is no longer free.
    EXPECT_EQ(doc.m_pMesh->m_freeEdgeCount, 4);
}
