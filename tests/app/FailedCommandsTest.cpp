// Every command that can fail says so, leaves the model, its files and the results held as they
// were, and is not taken for done by what follows it (Save As naming the model, Run Solver
// starting the solver, the result items of the tree). One row per way a command fails.

#include "ScratchFolder.h"
#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/NewProject.h"
#include "app/TOLVDoc.h"
#include "mesh/MeshLoadFrame.h"
#include "meshsetup/Expansion.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr const char* kNotFound = "External program Vendralume not found.\n";
constexpr const char* kNotStarted = "The solver is not started. The model needs these mended first:";

struct ItemViews : IDocumentViews {
    std::vector<std::string> calls;
    void AddPostPlotItems() override { calls.push_back("post"); }
    void AddOutputPlotItems() override { calls.push_back("output"); }
    void AddMotionPlotItems() override { calls.push_back("motion"); }
    void SolverStarted() override { calls.push_back("solver"); }
};

fs::path Fixture(const std::string& folder, const std::string& name) { return fs::path(TOLV_FIXTURES) / folder / name; }

struct Env {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    ScratchDir inputs; // the files a command is given, apart from what it may change
    CTOLVDoc doc;
    ItemViews views;
    fs::path project;

    Env() { doc.SetViews(&views); }
    ~Env() { doc.SetViews(nullptr); }

    fs::path Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A saved project whose mesh is the result fixtures' mesh, with the results of each kind
    // imported, so that a failing command has something to lose.
    void SavedProjectWithResults() {
        fs::copy_file(Fixture("results", "post_mesh.nbl"), dir / "pre_geom");
        project = dir / "model.vdr";
        doc.SetPathName(project.string());
        ASSERT_TRUE(doc.LoadMeshFiles({0, MESH_FORMAT_NUBRA, 1, false, false})) << rec.LastText();
        doc.m_geometry.m_inputMeshFile = MESH_FORMAT_NUBRA;
        doc.CreateDefaultMaterials();
        if (doc.m_materials.m_materials.empty())
            doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        auto te = std::make_unique<CTimeEvolution>();
        te->m_timeId = 1;
        doc.m_timeEvolutions.push_back(std::move(te));
        ASSERT_TRUE(doc.OnSaveDocument(project.string())) << rec.LastText();
        doc.m_strSolverPath = (dir / "no-solver").string();
        Import(ID_IMPORT_POST, Fixture("results", "Magnetic.nbl"));
        Import(ID_IMPORT_OUTPUT, Fixture("results", "output"));
        Import(ID_IMPORT_MOTION, Fixture("results", "motion"));
        ASSERT_EQ(rec.Texts(), std::vector<std::string>{});
        ASSERT_GT(doc.m_pPostData->m_componentCount, 0);
        views.calls.clear();
    }
    // The mesh the project reads lives elsewhere: the next save into this folder copies it.
    void MeshFromElsewhere() {
        const fs::path source = Write(dir / "elsewhere" / "mesh.nbl", ReadFileBytes(dir / "pre_geom"));
        doc.m_meshSources = {source.string()};
    }
    // File > New of a NUBRA mesh project into the folder "new", where a folder stands in place
    // of the copy of mesh `held` (0 the first, 1 and on the further meshes of a slide motion).
    void NewProjectWithCopyHeld(int motion, int meshes, int held) {
        NewProjectChoice c;
        c.motionType = motion;
        c.noMeshes = meshes;
        c.geometryKind = 0;
        c.inputMeshFile = MESH_FORMAT_NUBRA;
        c.projectPath = (dir / "new").string();
        c.meshFile = (dir / "pre_geom").string();
        for (int i = 0; i + 1 < meshes; ++i)
            c.meshFiles[static_cast<std::size_t>(i)] = c.meshFile;
        Write(dir / "new" / ProjectMeshFileName(0, MESH_FORMAT_NUBRA, held) / "held", "a folder stands where the copy goes");
        doc.SetNewProjectDialog([c](CTOLVDoc&) { return std::optional<NewProjectChoice>(c); });
        rec.answers = {platform::IDNO}; // the model held is not saved first
    }
    void Import(int command, const fs::path& path) {
        rec.paths.push_back(path.string());
        doc.RunCommand(command);
    }
};

// What a failed command must leave as it was.
struct Snapshot {
    std::string pathName;
    std::vector<std::string> meshSources;
    int postSteps = 0;
    int postComponents = 0;
    std::size_t outputSteps = 0;
    std::size_t convergenceSteps = 0;
    std::size_t motionSteps = 0;
    int meshNodes = 0;
    std::map<std::string, std::string> files; // every file under the scratch folder, by path

    explicit Snapshot(Env& e)
        : pathName(e.doc.GetPathName()), meshSources(e.doc.m_meshSources),
          postSteps(e.doc.m_pPostData->m_stepCount), postComponents(e.doc.m_pPostData->m_componentCount),
          outputSteps(e.doc.m_pPostOutputData->m_steps.size()), convergenceSteps(e.doc.m_pConvergence->m_steps.size()),
          motionSteps(e.doc.m_pPostMotionData->m_steps.size()), meshNodes(e.doc.m_pMesh->m_nodeCount) {
        for (const auto& entry : fs::recursive_directory_iterator(e.dir.path()))
            if (entry.is_regular_file())
                files[entry.path().string()] = ReadFileBytes(entry.path());
    }
    bool operator==(const Snapshot&) const = default;
};

struct Failure {
    const char* name;
    std::function<void(Env&)> arrange;         // after the saved project with results
    std::function<void(Env&)> command;         // the command that fails
    std::vector<std::string> said;             // texts each of which some message holds
    std::vector<std::string> mayWrite = {};    // files the command writes before it fails
};

const Failure kFailures[] = {
    {"Save, the mesh copy fails",
     [](Env& e) {
         e.MeshFromElsewhere();
         fs::create_directory(e.dir / "pre_geom.dir");
         fs::remove(e.dir / "pre_geom");
         fs::rename(e.dir / "pre_geom.dir", e.dir / "pre_geom"); // a folder stands where the copy goes
         e.rec.answers = {platform::IDYES};
     },
     [](Env& e) { EXPECT_FALSE(e.doc.OnSaveDocument(e.project.string())); },
     {"Couldn't copy the mesh file"},
     {"model.vdr"}},
    // Each reason the reader could not read the file back refuses the save before anything is written.
    {"Save, a regular mesh with more material ids than the file carries",
     [](Env& e) {
         e.doc.m_simulation.m_analysisType = analysis::ANALYSIS_STEADY_STATE;
         e.doc.m_steadyCurrent.m_regularMeshes.resize(1);
         e.doc.m_steadyCurrent.m_regularMeshes[0].m_matIds.assign(21, 1);
     },
     [](Env& e) { EXPECT_FALSE(e.doc.OnSaveDocument(e.project.string())); },
     {"File not saved !", "more than 20 material ids"}},
    {"Save, more global motions than the motion type takes",
     [](Env& e) {
         e.doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
         e.doc.m_motions.m_globalMotions.resize(3);
     },
     [](Env& e) { EXPECT_FALSE(e.doc.OnSaveDocument(e.project.string())); },
     {"File not saved !", "3 global motions"}},
    {"Save, an electrostatic model with an infinite far boundary",
     [](Env& e) {
         e.doc.m_simulation.m_analysisType = analysis::ANALYSIS_ELECTROSTATIC;
         e.doc.m_boundary.m_farBoundaryType = FAR_INFINITE;
     },
     [](Env& e) { EXPECT_FALSE(e.doc.OnSaveDocument(e.project.string())); },
     {"File not saved !", "not taken by the electrostatic analysis"}},
    {"Run Solver, a regular mesh with more material ids than the file carries",
     [](Env& e) {
         e.doc.m_simulation.m_analysisType = analysis::ANALYSIS_STEADY_STATE;
         e.doc.m_steadyCurrent.m_regularMeshes.resize(1);
         e.doc.m_steadyCurrent.m_regularMeshes[0].m_matIds.assign(21, 1);
     },
     [](Env& e) { e.doc.OnRunSolver(); },
     {"more than 20 material ids"}},
    {"Save As, the mesh copy fails",
     [](Env& e) {
         fs::create_directories(e.dir / "other" / "pre_geom");
         e.rec.paths = {(e.dir / "other" / "model.vdr").string()};
         e.rec.answers = {platform::IDYES};
     },
     [](Env& e) { e.doc.OnFileSaveAs(); },
     {"Couldn't copy the mesh file"},
     {"other/model.vdr"}},
    {"Run Solver, the mesh copy fails",
     [](Env& e) {
         e.MeshFromElsewhere();
         fs::remove(e.dir / "pre_geom");
         fs::create_directory(e.dir / "pre_geom");
         e.rec.answers = {platform::IDYES};
     },
     [](Env& e) { e.doc.OnRunSolver(); },
     {kNotStarted, "Couldn't copy the mesh file"},
     {"model.vdr"}},
    {"Run Solver, the mesh to carry along is gone",
     [](Env& e) { e.doc.m_meshSources = {(e.dir / "gone" / "mesh.nbl").string()}; },
     [](Env& e) { e.doc.OnRunSolver(); },
     {kNotStarted, "is gone"},
     {"model.vdr"}},
    {"Run Solver, a layer material no longer in the mesh",
     [](Env& e) {
         e.doc.m_geometry.m_geometryKind = GEOMETRY_3D_FROM_2D_EXPANSION;
         fs::copy_file(e.dir / "pre_geom", e.dir / "pre_geom2D");
         e.doc.m_meshSources = {(e.dir / "pre_geom2D").string()};
         expansion::CExpansion& x = e.doc.m_geometry.m_expansion;
         x.m_zDivisions = {{0, 10, 2, 1.0}};
         x.m_baseMaterialIds = {1};
         expansion::CExpansionLayer layer;
         layer.m_layerCount = 2;
         layer.m_materialIndex[0] = 999;
         x.m_layers = {layer};
     },
     [](Env& e) { e.doc.OnRunSolver(); },
     {kNotStarted, "no longer in the mesh"},
     {"model.vdr", "2D_to_3D"}},
    {"Run Solver, a dynamic motion with no material for its force",
     [](Env& e) {
         auto te = std::make_unique<CTimeEvolution>();
         te->m_timeId = 2;
         te->m_option = TIME_EVOLUTION_DYNAMIC;
         e.doc.m_timeEvolutions.push_back(std::move(te));
         e.doc.m_dynamicTimeEvolution.m_forceType = 0;
     },
     [](Env& e) { e.doc.OnRunSolver(); },
     {kNotStarted, "no material is marked for the force computation"}},
    {"Run Solver, the project file cannot be written",
     [](Env& e) {
         fs::remove(e.project);
         fs::create_directories(e.project / "held"); // a folder stands where the file goes
     },
     [](Env& e) { e.doc.OnRunSolver(); },
     {"Couldn't write"}},
    {"Run Solver from a restart, the solutions of the run before cannot be kept",
     [](Env& e) {
         e.doc.m_stepAndInit.m_restartStep = 1;
         e.Write(e.dir / "solutions", "solutions of the run before\n");
         fs::create_directories(e.dir / "old_solutions" / "held"); // a folder stands where the copy goes
         e.rec.answers = {platform::IDYES};
     },
     [](Env& e) { e.doc.OnRunSolver(); },
     {"Error: copy solutions file."},
     {"model.vdr"}},
    {"Run Solver, a model without time evolution",
     [](Env& e) { e.doc.m_timeEvolutions.clear(); },
     [](Env& e) { e.doc.OnRunSolver(); },
     {kNotStarted, "Define at least one time evolution"}},
    {"Import post data, a FEMAP file without output set",
     [](Env&) {},
     [](Env& e) { e.Import(ID_IMPORT_POST, e.Write(e.inputs / "empty.neu", "   -1\n   100\n<NULL>\n4.41,\n   -1\n")); },
     {}},
    {"Import post data, a NUBRA file without step",
     [](Env&) {},
     [](Env& e) { e.Import(ID_IMPORT_POST, e.Write(e.inputs / "magnetic.nbl", "* no step was written\n")); },
     {}},
    {"Import post data, an empty file",
     [](Env&) {},
     [](Env& e) { e.Import(ID_IMPORT_POST, e.Write(e.inputs / "magnetic.unv", "")); },
     {"is empty"}},
    {"Import post data, a mesh format without results",
     [](Env&) {},
     [](Env& e) { e.Import(ID_IMPORT_POST, e.Write(e.inputs / "mesh.vtn", "x")); },
     {"File extension error."}},
    {"Import output, a file without step",
     [](Env&) {},
     [](Env& e) { e.Import(ID_IMPORT_OUTPUT, e.Write(e.inputs / "output", "* nothing was run\n")); },
     {"No results found"}},
    {"Import motion, a file without step",
     [](Env&) {},
     [](Env& e) {
         e.Import(ID_IMPORT_MOTION, e.Write(e.inputs / "motion", "    3    4\n  TIME  POSITION  VELOCITY  MAG_FORCE\n"));
     },
     {}},
    {"Import mesh, a file that cannot be read",
     [](Env& e) { e.rec.profile.WriteInt("Settings", "FileFormat", MESH_FORMAT_NUBRA); },
     [](Env& e) { e.Import(ID_IMPORT_MESH, e.Write(e.inputs / "broken.nbl", "this is no mesh\n")); },
     {"The mesh is left as it was."}},
    {"Export mesh, a folder nobody can write",
     [](Env&) {},
     [](Env& e) { e.Import(ID_EXPORT_MESH, "/proc/tolv-mesh.nbl"); },
     {"Couldn't write"}},
    {"Export model, a folder nobody can write",
     [](Env&) {},
     [](Env& e) { e.Import(ID_EXPORT_MODEL, "/proc/tolv-model.vdm"); },
     {"Couldn't write"}},
    {"Export output, a folder nobody can write",
     [](Env&) {},
     [](Env& e) { e.Import(ID_EXPORT_OUTPUT, "/proc/tolv-output.xls"); },
     {}},
    {"New project, the mesh cannot be copied in",
     [](Env& e) { e.NewProjectWithCopyHeld(analysis::MOTION_NONE, 1, 0); },
     [](Env& e) { e.doc.RunCommand(ID_FILE_NEW); },
     {"Error: copy mesh file."}},
    {"New project, the second slide mesh cannot be copied in",
     [](Env& e) { e.NewProjectWithCopyHeld(analysis::MOTION_SLIDE, 2, 1); },
     [](Env& e) { e.doc.RunCommand(ID_FILE_NEW); },
     {"Error: copy 2nd mesh file."},
     {"new/" + ProjectMeshFileName(0, MESH_FORMAT_NUBRA, 0)}},
    {"New project, the third slide mesh cannot be copied in",
     [](Env& e) { e.NewProjectWithCopyHeld(analysis::MOTION_SLIDE, 3, 2); },
     [](Env& e) { e.doc.RunCommand(ID_FILE_NEW); },
     {"Error: copy 2nd mesh file."},
     {"new/" + ProjectMeshFileName(0, MESH_FORMAT_NUBRA, 0), "new/" + ProjectMeshFileName(0, MESH_FORMAT_NUBRA, 1)}},
    // A write that fails after the file was opened (a full disk) is said like one that cannot open.
    {"Export mesh, the disk is full",
     [](Env&) {},
     [](Env& e) { e.Import(ID_EXPORT_MESH, "/dev/full"); },
     {"Couldn't write"}},
    {"Export model, the disk is full",
     [](Env&) {},
     [](Env& e) { e.Import(ID_EXPORT_MODEL, "/dev/full"); },
     {"Couldn't write"}},
    {"Export output, the disk is full",
     [](Env&) {},
     [](Env& e) { e.Import(ID_EXPORT_OUTPUT, "/dev/full"); },
     {"Couldn't write output file:\n/dev/full"}},
    {"Import motion, a file that is not there",
     [](Env&) {},
     [](Env& e) { e.Import(ID_IMPORT_MOTION, e.inputs / "none"); },
     {"Couldn't open motion file."}},
};

} // namespace

TEST(FailedCommands, EachFailureIsSaidAndChangesNothing) {
    for (const Failure& f : kFailures) {
        SCOPED_TRACE(f.name);
        Env e;
        e.SavedProjectWithResults();
        if (HasFatalFailure())
            return;
        f.arrange(e);
        Snapshot before(e);
        e.rec.messages.clear();
        f.command(e);

        // Said, in as many words as the row asks for, and never as a start of the solver.
        const std::vector<std::string> texts = e.rec.Texts();
        EXPECT_FALSE(texts.empty());
        std::string all;
        for (const std::string& t : texts)
            all += t + "\n";
        for (const std::string& words : f.said)
            EXPECT_NE(all.find(words), std::string::npos) << all;
        EXPECT_EQ(all.find(kNotFound), std::string::npos) << "the solver would have been started";
        EXPECT_EQ(e.views.calls, std::vector<std::string>{});
        EXPECT_FALSE(e.doc.m_bBusy.IsSet());

        // Nothing else changed: model name, mesh sources, results, files.
        Snapshot after(e);
        for (const std::string& written : f.mayWrite) {
            before.files.erase((e.dir / written).string());
            after.files.erase((e.dir / written).string());
        }
        EXPECT_EQ(after.pathName, before.pathName);
        EXPECT_EQ(after.meshSources, before.meshSources);
        EXPECT_EQ(after.postSteps, before.postSteps);
        EXPECT_EQ(after.postComponents, before.postComponents);
        EXPECT_EQ(after.outputSteps, before.outputSteps);
        EXPECT_EQ(after.convergenceSteps, before.convergenceSteps);
        EXPECT_EQ(after.motionSteps, before.motionSteps);
        EXPECT_EQ(after.meshNodes, before.meshNodes);
        std::vector<std::string> changed;
        for (const auto& [path, bytes] : after.files)
            if (!before.files.count(path) || before.files.at(path) != bytes)
                changed.push_back(path);
        for (const auto& [path, bytes] : before.files)
            if (!after.files.count(path))
                changed.push_back(path);
        EXPECT_EQ(changed, std::vector<std::string>{});
    }
}

// A post file without extension (the solver's own "magnetic", "current" ...) is read in the post
// format the project's output request asks the solver for, whatever the dialog started on.
TEST(FailedCommands, APostFileWithoutExtensionIsReadInTheProjectsFormat) {
    struct Case {
        int request; // the output request's post file format
        const char* fixture;
    };
    const Case cases[] = {{1, "magnetic.unv"}, {2, "Magnetic.nbl"}, {7, "Magnetic.nbl"}, {4, "femap_post.neu"}};
    const int otherStarts[] = {mesh::MFF_IDEAS, mesh::MFF_NUBRA, mesh::MFF_FEMAP};
    for (const Case& c : cases)
        for (int start : otherStarts) {
            SCOPED_TRACE(std::string(c.fixture) + ", dialog on " + std::to_string(start));
            Env e;
            ASSERT_EQ(parsers::LoadMeshFile(*e.doc.m_pMesh, mesh::MFF_NUBRA, Fixture("results", "post_mesh.nbl").string(),
                                            &e.doc, true),
                      1);
            e.doc.m_postOutput.m_postFileFormat = c.request;
            e.rec.profile.WriteInt("Settings", "FileFormat", start);
            const fs::path file = e.Write(e.dir / "run" / "magnetic", ReadFileBytes(Fixture("results", c.fixture)));
            e.Import(ID_IMPORT_POST, file);
            EXPECT_EQ(e.rec.Texts(), std::vector<std::string>{});
            EXPECT_GT(e.doc.m_pPostData->m_componentCount, 0);
            EXPECT_EQ(e.views.calls, std::vector<std::string>{"post"});
        }
}

// A mesh imported into a project whose copy of it cannot be made is read from where it was
// chosen, not from the project's file name that the copy did not fill.
TEST(FailedCommands, AMeshImportWhoseCopyFailsReadsTheChosenFile) {
    Env e;
    e.SavedProjectWithResults();
    ASSERT_FALSE(HasFatalFailure());
    e.rec.profile.WriteInt("Settings", "FileFormat", MESH_FORMAT_NUBRA);
    const fs::path chosen = e.Write(e.inputs / "mesh.nbl", ReadFileBytes(e.dir / "pre_geom"));
    fs::remove(e.dir / "pre_geom");
    e.Write(e.dir / "pre_geom" / "held", "a folder stands where the copy goes");
    e.rec.answers = {platform::IDYES, platform::IDYES, platform::IDYES};
    e.rec.messages.clear();
    e.Import(ID_IMPORT_MESH, chosen);
    EXPECT_NE(e.rec.LastText().find("Couldn't copy " + chosen.string()), std::string::npos) << e.rec.LastText();
    ASSERT_FALSE(e.doc.m_meshSources.empty());
    EXPECT_EQ(e.doc.m_meshSources.front(), chosen.string());
}
