/*
 * Runs the project commands, File > New, Open, Save and Save As, and the mesh import and export
 * against real scratch folders, with a RecordingPlatform supplying the answers a user would give.
 * Queued paths feed the file dialogs, queued answers feed the message boxes, and a callback
 * replaces the new-project dialog. Most checks come in pairs: what the command should have
 * changed, and what must stay as it was after a cancel, a failure or a busy document. Smaller
 * tests cover the helpers that name, copy and recognise mesh files.
 */
#include "ScratchFolder.h"
#include "app/CommandIds.h"
#include "app/MeshFileNames.h"
#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A model that a save accepts: the fixture mesh, its default materials, one time evolution.
void MakeSaveable(CTOLVDoc& doc, const ScratchDir& dir) {
    // The mesh is looked up under its project name, so the fixture is copied as pre_geom, without
    // its extension.
    fs::copy_file(fs::path(TOLV_FIXTURES) / "mesh" / "all_codes.nbl", dir / "pre_geom",
                  fs::copy_options::overwrite_existing);
    // LoadMeshFiles gets no path and works from the document's folder, so the name must be set
    // before it. The name is cleared at the end, and tests start with an unnamed project.
    doc.SetPathName((dir / "model.vdr").string());
    // A failure here leaves this helper only; the calling test goes on with a model that is not
    // complete.
    ASSERT_TRUE(doc.LoadMeshFiles({0, MESH_FORMAT_NUBRA, 1, false, false}));
    doc.m_geometry.m_inputMeshFile = MESH_FORMAT_NUBRA;
    doc.CreateDefaultMaterials();
    auto te = std::make_unique<CTimeEvolution>();
    te->m_timeId = 1;
    doc.m_timeEvolutions.push_back(std::move(te));
    doc.SetPathName(std::string());
}

bool Enabled(CTOLVDoc& doc, int id) {
    CCmdUI ui(id);
    EXPECT_TRUE(doc.RunUpdate(ui));
    return ui.m_bEnabled;
}

} // namespace

TEST(ProjectCommands, SaveAsRemembersThePathAndSaveWritesThereAgain) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    MakeSaveable(doc, dir);
    rec.profile.WriteString("Recent File List", "File1", "/start/here.vdr");
    const std::string target = (dir / "first.vdr").string();

    // Save without a name asks for one, starting at the remembered file.
    rec.paths = {target};
    ASSERT_TRUE(doc.RunCommand(ID_FILE_SAVE));
    ASSERT_EQ(rec.dialogRequests.size(), 1u);
    EXPECT_EQ(rec.dialogRequests[0].initialPath, "/start/here.vdr");
    EXPECT_EQ(rec.dialogRequests[0].title, "Save Vendralume project file(s)");
    EXPECT_EQ(rec.dialogRequests[0].defaultSuffix, "vdr");
    EXPECT_EQ(rec.profile.GetString("Recent File List", "File1", ""), target);
    EXPECT_EQ(doc.GetPathName(), target);
    const std::string saved = ReadFileBytes(target);
    ASSERT_FALSE(saved.empty()) << rec.LastText();

    // With a name, Save writes the same file without a dialog.
    fs::remove(target);
    // The file was removed just before, so finding it again proves that this call wrote it. The
    // request count staying at 1 shows that no dialog came up.
    doc.OnFileSave();
    EXPECT_EQ(rec.dialogRequests.size(), 1u);
    EXPECT_EQ(ReadFileBytes(target), saved);
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_FALSE(doc.m_bBusy.IsSet());

    // Cancel in the dialog changes nothing.
    doc.OnFileSaveAs();
    // The single queued path was used by the first save, so this dialog had no answer left and
    // counted as cancelled.
    EXPECT_EQ(doc.GetPathName(), target);
}

TEST(ProjectCommands, SaveAsIntoAReadOnlyFolderReportsAndLosesNothing) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    MakeSaveable(doc, dir);
    const std::string first = (dir / "first.vdr").string();
    rec.paths = {first};
    doc.OnFileSaveAs();
    // These bytes are the reference for the failed save below, which must neither truncate nor
    // rewrite the first file.
    const std::string before = ReadFileBytes(first);
    ASSERT_FALSE(before.empty());

    // Root writes into any folder whose mode forbids it, but into /proc nobody creates files.
    const bool root = ::geteuid() == 0;
    const fs::path locked = root ? fs::path("/proc") : dir / "locked";
    if (!root) {
        fs::create_directory(locked);
        // Without the write permission the folder can be entered and listed, but no file can be
        // created in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    rec.paths = {(locked / "other.vdr").string()};
    doc.OnFileSaveAs();
    // The permissions return before the checks, so that the folder can be looked into and removed
    // afterwards, also when an expectation fails.
    if (!root)
        fs::permissions(locked, fs::perms::owner_all);

    EXPECT_EQ(rec.LastText(), "Couldn't write to specified file");
    EXPECT_FALSE(fs::exists(locked / "other.vdr"));
    // The model keeps its name and file, so File > Save still writes the project.
    EXPECT_EQ(doc.GetPathName(), first);
    EXPECT_EQ(ReadFileBytes(first), before);
    EXPECT_FALSE(doc.m_timeEvolutions.empty());
}

TEST(ProjectCommands, OpenAsksBeforeReplacingASaveableModel) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    MakeSaveable(doc, dir);
    const std::string project = (dir / "model.vdr").string();
    rec.paths = {project};
    doc.OnFileSaveAs();
    ASSERT_TRUE(fs::exists(project));
    // Forgets the Save As dialog above, so that an empty list below means Open showed none.
    rec.dialogRequests.clear();

    // Cancel keeps the model and shows no file dialog.
    rec.answers = {platform::IDCANCEL};
    doc.OnFileOpen();
    EXPECT_EQ(rec.LastText(), kSavePromptText);
    EXPECT_TRUE(rec.dialogRequests.empty());
    EXPECT_FALSE(doc.m_timeEvolutions.empty());
    EXPECT_FALSE(doc.m_bBusy.IsSet());

    // No: the open dialog starts at the remembered project; Open reads it.
    rec.answers = {platform::IDNO};
    rec.paths = {project};
    doc.OnFileOpen();
    ASSERT_EQ(rec.dialogRequests.size(), 1u);
    EXPECT_EQ(rec.dialogRequests[0].initialPath, project);
    EXPECT_EQ(rec.dialogRequests[0].title, "Open Vendralume project file(s)");
    EXPECT_EQ(doc.GetPathName(), project);
    EXPECT_EQ(doc.GetTitle(), project);
    EXPECT_EQ(doc.m_timeEvolutions.size(), 1u);
    const std::string folder = dir.path().string() + "/";
    // Opening points the remembered mesh paths of both formats at the project's folder. The test
    // put just pre_geom there, so the paths are set whether or not such files exist.
    EXPECT_EQ(rec.profile.GetString("Settings", "FEMAP", ""), folder + "pre_geom2D.neu");
    EXPECT_EQ(rec.profile.GetString("Settings", "NUBRA", ""), folder + "pre_geom2D");
    EXPECT_FALSE(doc.m_bBusy.IsSet());

    // Yes saves first: a save that fails (file replaced by a folder) keeps the model.
    fs::remove(project);
    fs::create_directory(project);
    // The file inside keeps the folder from being replaced or removed as an empty one, so the save
    // is sure to fail.
    std::ofstream(fs::path(project) / "keep") << "x";
    rec.answers = {platform::IDYES};
    rec.dialogRequests.clear();
    doc.OnFileOpen();
    // The failed save stops the command before the file dialog, so the model that could not be
    // saved is not replaced.
    EXPECT_TRUE(rec.dialogRequests.empty());
    EXPECT_EQ(rec.LastText(), "Couldn't write to specified file");
    EXPECT_FALSE(doc.m_timeEvolutions.empty());
}

TEST(ProjectCommands, CommandStatesFollowBusyAndSaveable) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    doc.OnNewDocument();
    // Save, Save As and Run Solver want a time evolution and a material (or a meshless model).
    struct Case {
        const char* name;
        bool timeEvolution, material, meshless, busy, enabled;
    };
    // Either part alone is not enough: a time evolution needs a material beside it, unless the
    // model is meshless. Busy overrides a model that is otherwise complete.
    const Case cases[] = {
        {"fresh window", false, false, false, false, false},
        {"time evolution only", true, false, false, false, false},
        {"material only", false, true, false, false, false},
        {"time evolution and material", true, true, false, false, true},
        {"meshless with a time evolution", true, false, true, false, true},
        {"busy", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        // All cases share one document, so each starts by emptying both lists; otherwise the
        // material of one row would enable the next.
        doc.m_timeEvolutions.clear();
        doc.m_materials.m_materials.clear();
        if (c.timeEvolution)
            doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        if (c.material)
            doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        doc.m_geometry.m_meshless = c.meshless;
        if (c.busy)
            doc.m_bBusy.Set();
        for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_RUN_SOLVER})
            EXPECT_EQ(Enabled(doc, id), c.enabled) << c.name << " " << id;
        // Open depends on the busy flag alone, since it replaces the model whatever that lacks.
        EXPECT_EQ(Enabled(doc, ID_FILE_OPEN), !c.busy) << c.name;
        // Grayed for what the model lacks, yet reached by a shortcut or a direct call: a named
        // project's file stays as it is, no name is asked for and nothing else is written.
        if (!c.enabled && !c.busy) {
            const fs::path project = dir / "model.vdr";
            std::ofstream(project, std::ios::binary) << "held\n";
            doc.SetPathName(project.string());
            // A path is queued so that a dialog shown by mistake would be accepted and leave a
            // second file behind.
            rec.paths = {(dir / "other.vdr").string()};
            for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_RUN_SOLVER}) {
                // True means the command was routed to its handler, not that a file was written.
                EXPECT_TRUE(doc.RunCommand(id));
                EXPECT_EQ(ReadFileBytes(project), "held\n") << c.name << " " << id;
                // The one entry is model.vdr itself; other.vdr or a solver input would raise the
                // count.
                EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.name << " " << id;
            }
            EXPECT_TRUE(rec.dialogRequests.empty()) << c.name;
            // The name, the path and the messages are dropped, so the next case starts unnamed and
            // with nothing queued.
            doc.SetPathName(std::string());
            rec.paths.clear();
            rec.messages.clear();
        }
        doc.m_bBusy.Clear();
    }
    // Ctrl+S in a fresh window writes nothing and asks for no name.
    doc.m_timeEvolutions.clear();
    doc.m_materials.m_materials.clear();
    doc.m_geometry.m_meshless = 0;
    // With this path waiting, a dialog would succeed and create x.vdr, which the last check would
    // find.
    rec.paths = {(dir / "x.vdr").string()};
    doc.OnFileSave();
    doc.OnFileSaveAs();
    EXPECT_TRUE(rec.dialogRequests.empty());
    EXPECT_FALSE(fs::exists(dir / "x.vdr"));

    doc.m_bBusy.Set();
    for (int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_IMPORT_MESH, ID_FILE_SAVE, ID_FILE_SAVE_AS})
        EXPECT_FALSE(Enabled(doc, id)) << id;
    // Busy: Open and Save do nothing.
    doc.OnFileOpen();
    // No time evolution or material is left at this point, so Save would do nothing even when
    // idle; Open is the call that depends on the busy flag here.
    doc.OnFileSave();
    EXPECT_TRUE(rec.dialogRequests.empty());
    EXPECT_TRUE(doc.m_bBusy.IsSet());
}

namespace {

const fs::path kMeshFixture = fs::path(TOLV_FIXTURES) / "mesh" / "all_codes.nbl";

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A small second mesh whose ids follow `base`.
std::string RotorMesh(int base) {
    // With base 900 the nodes are 901 to 904, and the element, numbered 900 itself, names those
    // four. Bases 900 and 950 give ranges that do not overlap.
    const std::string n = std::to_string(base);
    auto id = [&](int k) { return std::to_string(base + k); };
    return "GRID\n " + id(1) + " 0 0 5\n " + id(2) + " 1 0 5\n " + id(3) + " 0 1 5\n " + id(4) +
           " 0 0 6\n -1\nCONC\n " + n + " 304 7 " + id(1) + " " + id(2) + " " + id(3) + " " + id(4) +
           "\n -1\n";
}

} // namespace

TEST(ProjectCommands, NewBuildsAModelThatOpensAgain) {
    // One row holds the dialog's choices, then the expected number of motions and the expected
    // mesh files. The geometry comes last with a default, so the 3D rows can leave it out.
    struct Case {
        const char* name;
        int format;
        int motion;
        int noMeshes;
        int analysis;
        size_t motions;
        std::vector<std::string> files; // mesh files in the folder afterwards
        int geometry = GEOMETRY_3D;
    };
    // A slide gets one motion for each mesh beyond the first, so three meshes give 2. Source
    // motion gives 1 and still copies a single mesh, although its row asks for 2.
    const Case cases[] = {
        {"block mesh", 0, 0, 1, analysis::ANALYSIS_AC, 0, {}},
        {"one mesh", MESH_FORMAT_NUBRA, 0, 1, analysis::ANALYSIS_TRANSIENT, 0, {"pre_geom"}},
        {"source motion", MESH_FORMAT_NUBRA, 1, 2, 0, 1, {"pre_geom"}},
        {"slide, three meshes", MESH_FORMAT_NUBRA, 2, 3, 0, 2, {"pre_geom", "rotor_mesh", "rotor_mesh2"}},
        {"2D, one mesh", MESH_FORMAT_NUBRA, 0, 1, 0, 0, {"pre_geom2D"}, GEOMETRY_2D_Z_INVARIANT},
        {"2D slide, two meshes", MESH_FORMAT_NUBRA, 2, 2, 0, 1, {"pre_geom2D", "rotor_mesh2D"}, GEOMETRY_2D_Z_INVARIANT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        // Sources and project have separate folders, so whatever mesh file turns up in the project
        // folder was put there by the command.
        ScratchDir sources;
        ScratchDir project;
        fs::copy_file(kMeshFixture, sources / "stator.nbl");
        WriteText(sources / "rotor_a.nbl", RotorMesh(900));
        WriteText(sources / "rotor_b.nbl", RotorMesh(950));

        NewProjectChoice choice;
        choice.analysisType = c.analysis;
        choice.motionType = c.motion;
        choice.noMeshes = c.noMeshes;
        choice.geometryKind = c.geometry;
        choice.inputMeshFile = c.format;
        choice.projectPath = project.path().string();
        choice.fileName = "motor.vdr";
        if (c.format != 0)
            choice.meshFile = (sources / "stator.nbl").string();
        // Both rotor files are offered in every case, also where one mesh or none is wanted. The
        // file list below then shows that unneeded ones are not copied.
        choice.meshFiles = {(sources / "rotor_a.nbl").string(), (sources / "rotor_b.nbl").string(), "", ""};

        CTOLVDoc doc;
        // The callback stands in for the dialog and returns the finished choice. It refers to the
        // local variable, which lives until the end of the pass.
        doc.SetNewProjectDialog([&](CTOLVDoc&) { return std::optional<NewProjectChoice>(choice); });
        doc.OnFileNew();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        EXPECT_FALSE(doc.m_bBusy.IsSet());
        const fs::path input = project / "motor.vdr";
        EXPECT_EQ(doc.GetPathName(), input.string());
        ASSERT_TRUE(fs::exists(input));
        ASSERT_EQ(doc.m_timeEvolutions.size(), 1u);
        EXPECT_EQ(doc.m_timeEvolutions[0]->m_timeId, 1);
        EXPECT_EQ(doc.m_stepAndInit.GetStepCount(), 1);
        // The factor follows the analysis type: the block mesh row is the AC one and expects 1.2,
        // the others 1.02.
        EXPECT_DOUBLE_EQ(doc.m_iccg.m_accelFactor, c.analysis == analysis::ANALYSIS_AC ? 1.2 : 1.02);
        EXPECT_EQ(doc.m_motions.m_motions.size(), c.motions);
        EXPECT_EQ(doc.m_motions.m_globalMotions.size(), c.motions);
        // Both lists are numbered from 1 in step, so the motion at index 0 and the global motion
        // at index 0 carry id 1.
        for (size_t i = 0; i < doc.m_motions.m_motions.size(); ++i) {
            EXPECT_EQ(doc.m_motions.m_motions[i].m_motionId, int(i) + 1);
            EXPECT_EQ(doc.m_motions.m_globalMotions[i].m_id, int(i) + 1);
        }
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(project.path()))
            if (entry.path().extension() != ".vdr")
                files.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before comparing with
        // the sorted lists in the table.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
        const int nodes = doc.m_pMesh->m_nodeCount;
        const size_t materials = doc.m_materials.m_materials.size();
        // The block mesh row reads no file, so nothing is asked of its node count.
        if (c.format != 0) {
            EXPECT_GT(nodes, 0);
        }
        const std::string saved = ReadFileBytes(input);

        // File > Open of the new project reads the same model and finds its meshes.
        CTOLVDoc reopened;
        rec.paths = {input.string()};
        reopened.OnFileOpen();
        EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
        EXPECT_EQ(reopened.m_simulation.m_analysisType, c.analysis);
        EXPECT_EQ(reopened.m_simulation.m_motionType, c.motion);
        EXPECT_EQ(reopened.m_geometry.m_inputMeshFile, c.format);
        EXPECT_EQ(reopened.m_geometry.m_geometryKind, c.geometry);
        EXPECT_EQ(reopened.m_materials.m_materials.size(), materials);
        if (c.format != 0) {
            // Opening a project does not by itself give the mesh this check needs, so it is loaded
            // here from the settings just read back.
            MeshFileRequest request{reopened.m_geometry.m_geometryKind, reopened.m_geometry.m_inputMeshFile,
                                    reopened.m_geometry.m_noMeshes, false, c.motion == analysis::MOTION_SLIDE};
            // Only a slide has rotor files. The source motion row stores 2 meshes but has just
            // pre_geom on disk, so the count is set to 1 for the load.
            if (c.motion != analysis::MOTION_SLIDE)
                request.noMeshes = 1;
            ASSERT_TRUE(reopened.LoadMeshFiles(request)) << rec.LastText();
            // The same node count as after File > New shows that the copied files, found by their
            // project names, hold the meshes that were chosen.
            EXPECT_EQ(reopened.m_pMesh->m_nodeCount, nodes);
        }
        // And saves it back to the same bytes.
        fs::remove(input);
        reopened.OnFileSave();
        // The file was removed first, so these bytes come from the reopened model. A field lost in
        // reading or writing would show up as a difference.
        EXPECT_EQ(ReadFileBytes(input), saved);
    }
}

TEST(ProjectCommands, MeshCopyNeverCopiesAFileOntoItself) {
    ScratchDir dir;
    // The folder must exist for the path through sub and back to resolve, although nothing is put
    // in it.
    fs::create_directory(dir / "sub");
    const std::string mesh = RotorMesh(900);
    WriteText(dir / "pre_geom", mesh);
    WriteText(dir / "other.nbl", RotorMesh(950));
    fs::create_symlink(dir / "pre_geom", dir / "link");
    struct Case {
        fs::path source;
        std::string expected;
    };
    const Case cases[] = {
        {dir / "pre_geom", mesh},                      // already in the folder
        {dir / "sub" / ".." / "pre_geom", mesh},       // the same file by another path
        {dir / "link", mesh},                          // the same file under another name
        {dir / "other.nbl", RotorMesh(950)},           // elsewhere: copied over
    };
    for (const Case& c : cases) {
        // Written anew for each row, so damage done by one does not reach the next. Opening the
        // target for writing before noticing that it is the source would leave it empty, which the
        // content check catches.
        WriteText(dir / "pre_geom", mesh);
        EXPECT_TRUE(CopyMeshIntoProject(c.source, dir / "pre_geom")) << c.source;
        EXPECT_EQ(ReadFileBytes(dir / "pre_geom"), c.expected) << c.source;
    }
    // First the source is missing, then the folder of the target; both must return false.
    EXPECT_FALSE(CopyMeshIntoProject(dir / "missing", dir / "pre_geom"));
    EXPECT_FALSE(CopyMeshIntoProject(dir / "other.nbl", dir / "no-folder" / "pre_geom"));
}

TEST(ProjectCommands, NewKeepsTheModelOnCancelAndAsksBeforeReplacingAnInputFile) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    MakeSaveable(doc, dir);
    const size_t materials = doc.m_materials.m_materials.size();
    // Holding no value, it means Cancel in the dialog. The callback refers to this variable, so
    // assigning it later changes what the next File > New receives.
    std::optional<NewProjectChoice> answer;
    int shown = 0;
    doc.SetNewProjectDialog([&](CTOLVDoc&) { ++shown; return answer; });

    rec.answers = {platform::IDNO}; // do not save; then Cancel in the dialog
    doc.OnFileNew();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(doc.m_materials.m_materials.size(), materials);
    EXPECT_EQ(doc.m_timeEvolutions.size(), 1u);

    // An input file of that name exists: No keeps both it and the model.
    NewProjectChoice choice;
    choice.inputMeshFile = 0;
    choice.projectPath = dir.path().string();
    choice.fileName = "old.vdr";
    WriteText(dir / "old.vdr", "keep me\n");
    answer = choice;
    // Two prompts come in this run: the first No declines saving the current model, the second
    // declines replacing old.vdr.
    rec.answers = {platform::IDNO, platform::IDNO};
    doc.OnFileNew();
    EXPECT_EQ(rec.LastText(), "The file\n\n" + (dir / "old.vdr").string() + "\n\nalready exists. Replace it ?");
    EXPECT_EQ(ReadFileBytes(dir / "old.vdr"), "keep me\n");
    EXPECT_EQ(doc.m_materials.m_materials.size(), materials);

    // A mesh that cannot be copied is reported.
    choice.fileName = "new.vdr";
    choice.inputMeshFile = MESH_FORMAT_NUBRA;
    choice.meshFile = (dir / "missing.nbl").string();
    answer = choice;
    // One answer is enough now, because new.vdr does not exist and no replace prompt comes after
    // the save prompt.
    rec.answers = {platform::IDNO};
    doc.OnFileNew();
    EXPECT_EQ(rec.LastText(), "Error: copy mesh file.");
    // The busy flag must be released on the failure path too; left set, it would block the other
    // file commands.
    EXPECT_FALSE(doc.m_bBusy.IsSet());
}

TEST(ProjectCommands, NewProjectOkRuleAndNames) {
    NewProjectChoice base;
    base.projectPath = "/p";
    base.fileName = "input.vdr";
    base.inputMeshFile = MESH_FORMAT_FEMAP;
    base.meshFile = "/m/x.neu";
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(NewProjectChoice&);
        bool ok;
    };
    // Each row alters a copy of the valid base, so a refusal comes from that change. A slide with
    // 3 meshes needs two files beside the main one, so "/a" alone is refused and "/a", "/b" pass.
    // Source motion passes with a count of 2 and no further files.
    const Case cases[] = {
        {"complete", [](NewProjectChoice&) {}, true},
        {"no folder", [](NewProjectChoice& c) { c.projectPath.clear(); }, false},
        {"no file name", [](NewProjectChoice& c) { c.fileName.clear(); }, false},
        {"file name with a folder", [](NewProjectChoice& c) { c.fileName = "../x.vdr"; }, false},
        {"file name dot-dot", [](NewProjectChoice& c) { c.fileName = ".."; }, false},
        {"no mesh", [](NewProjectChoice& c) { c.meshFile.clear(); }, false},
        {"block mesh needs no mesh", [](NewProjectChoice& c) { c.meshFile.clear(); c.inputMeshFile = 0; }, true},
        {"unsupported format 4", [](NewProjectChoice& c) { c.inputMeshFile = 4; }, false},
        {"slide missing a mesh", [](NewProjectChoice& c) { c.motionType = 2; c.noMeshes = 3; c.meshFiles[0] = "/a"; }, false},
        {"slide complete", [](NewProjectChoice& c) { c.motionType = 2; c.noMeshes = 3; c.meshFiles = {"/a", "/b", "", ""}; }, true},
        {"source motion needs one mesh", [](NewProjectChoice& c) { c.motionType = 1; c.noMeshes = 2; }, true},
    };
    for (const Case& c : cases) {
        NewProjectChoice choice = base;
        c.change(choice);
        EXPECT_EQ(NewProjectOkAllowed(choice), c.ok) << c.name;
    }
    // Index 0 is the main mesh, 1 the first rotor and 2 the second, which gets the digit. "2D"
    // goes before the format's extension, and NUBRA names have none.
    EXPECT_EQ(ProjectMeshFileName(GEOMETRY_2D_Z_INVARIANT, MESH_FORMAT_FEMAP, 0), "pre_geom2D.neu");
    EXPECT_EQ(ProjectMeshFileName(GEOMETRY_3D, MESH_FORMAT_NUBRA, 1), "rotor_mesh");
    EXPECT_EQ(ProjectMeshFileName(GEOMETRY_3D, MESH_FORMAT_VINTA, 2), "rotor_mesh2.vtn");
    // The two functions must undo each other: row 7 gives the CSV format, and that format gives
    // row 7.
    EXPECT_EQ(MeshFormatOfRow(7), MESH_FORMAT_NUBRA_CSV);
    EXPECT_EQ(RowOfMeshFormat(MESH_FORMAT_NUBRA_CSV), 7);
    EXPECT_EQ(NewProjectMeshCount(0, 1), 1);
    EXPECT_EQ(NewProjectMeshCount(1, 0), 2);
    EXPECT_EQ(NewProjectMeshCount(2, 1), 3);
}

TEST(ProjectCommands, MeshImportRemembersFormatAndFilesAndExportWritesNubra) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    // The extension is in upper case on purpose; the import must accept it all the same.
    fs::copy_file(kMeshFixture, dir / "stator.NBL");
    CTOLVDoc doc;
    doc.OnNewDocument();

    // An unknown remembered format is refused before any dialog.
    rec.profile.WriteInt("Settings", "FileFormat", 4);
    doc.OnImportMeshData();
    EXPECT_EQ(rec.LastText(), "Valid only for NUBRA,\n IDEAS,\n MSC.NASTRAN and\n FEMAP-type\n VINTA-type\n input files");
    EXPECT_TRUE(rec.dialogRequests.empty());

    // A 2D-to-3D model needs a named document.
    rec.profile.WriteInt("Settings", "FileFormat", MESH_FORMAT_FEMAP);
    doc.m_geometry.m_geometryKind = GEOMETRY_3D_FROM_2D_EXPANSION;
    doc.OnImportMeshData();
    EXPECT_EQ(rec.LastText(), "For expandable geometries, an active document is required");
    // Puts the kind back, as the import below would otherwise be refused again.
    doc.m_geometry.m_geometryKind = GEOMETRY_3D;

    // The dialog starts at the last FEMAP file on the FEMAP row; the NUBRA file chosen with
    // the NUBRA row is read as NUBRA and remembered as such.
    rec.profile.WriteString("Settings", "FEMAP", "/last/mesh.neu");
    rec.paths = {(dir / "stator.NBL").string()};
    // Stands for the user switching the file type to row 1. The dialog opened on row 3, the FEMAP
    // one, so the format read must come from the row chosen and not from the one remembered.
    rec.filterRows = {1};
    doc.OnImportMeshData();
    ASSERT_EQ(rec.dialogRequests.size(), 1u);
    EXPECT_EQ(rec.dialogRequests[0].initialPath, "/last/mesh.neu");
    EXPECT_EQ(rec.dialogRequests[0].filters.size(), 6u);
    EXPECT_EQ(rec.dialogRequests[0].selectedFilter, 3);
    EXPECT_EQ(rec.profile.GetInt("Settings", "FileFormat", 0), MESH_FORMAT_NUBRA);
    EXPECT_EQ(rec.profile.GetString("Settings", "NUBRA", ""), (dir / "stator.NBL").string());
    // The import also derives where results are looked for: the name magnetic in the folder of the
    // chosen mesh.
    EXPECT_EQ(rec.profile.GetString("Settings", "NUBRA-Post", ""), dir.path().string() + "/magnetic");
    EXPECT_EQ(doc.m_geometry.m_inputMeshFile, MESH_FORMAT_NUBRA);
    const int nodes = doc.m_pMesh->m_nodeCount;
    EXPECT_GT(nodes, 0) << rec.LastText();
    EXPECT_FALSE(doc.m_bBusy.IsSet());

    // Export writes the NUBRA layout that imports back to the same mesh.
    const std::string exported = (dir / "out.nbl").string();
    rec.paths = {exported};
    doc.OnExportMeshData();
    EXPECT_EQ(rec.profile.GetString("Settings", "NUBRA", ""), exported);
    // A new document knows no format of its own; it finds NUBRA because the settings belong to the
    // platform, which both documents share.
    CTOLVDoc again;
    rec.paths = {exported};
    again.OnImportMeshData(); // the NUBRA row, remembered
    EXPECT_EQ(again.m_pMesh->m_nodeCount, nodes);
    rec.paths = {(dir / "again.nbl").string()};
    again.OnExportMeshData();
    // Two exports are compared, not an export with the fixture, since a fixture may be laid out
    // differently and still hold the same mesh.
    EXPECT_EQ(ReadFileBytes(dir / "again.nbl"), ReadFileBytes(exported));

    // A write that fails is reported.
    rec.paths = {(dir / "no-folder" / "x.nbl").string()};
    doc.OnExportMeshData();
    EXPECT_EQ(rec.LastText(), "Couldn't write to specified file (model)");
    // The extension decides without regard to case, so ".Neu" wins over the fallback 0. A name
    // without an extension takes the fallback.
    EXPECT_EQ(MeshFormatOfFileName("a/b.Neu", 0), MESH_FORMAT_FEMAP);
    EXPECT_EQ(MeshFormatOfFileName("a/pre_geom", MESH_FORMAT_NUBRA), MESH_FORMAT_NUBRA);
}

// Every file extension the mesh import offers on a format's row is known as that format, in
// either case; a name without one takes the fallback.
TEST(ProjectCommands, EveryExtensionOfAnImportRowIsKnownAsItsFormat) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    int checked = 0;
    for (int format : {MESH_FORMAT_IDEAS, MESH_FORMAT_NUBRA, MESH_FORMAT_NASTRAN, MESH_FORMAT_FEMAP, MESH_FORMAT_VINTA,
                       MESH_FORMAT_NUBRA_CSV}) {
        SCOPED_TRACE(format);
        // Leaves just this pass's request in the list, so index 0 below is the right one.
        rec.dialogRequests.clear();
        rec.profile.WriteInt("Settings", "FileFormat", format);
        doc.OnImportMeshData(); // cancelled: only the row the format starts on is wanted
        ASSERT_EQ(rec.dialogRequests.size(), 1u) << rec.LastText();
        const auto& request = rec.dialogRequests[0];
        ASSERT_GE(request.selectedFilter, 0);
        // Both bounds are checked with fatal assertions because the row is used as an index next.
        ASSERT_LT(request.selectedFilter, static_cast<int>(request.filters.size()));
        for (const std::string& pattern : request.filters[static_cast<std::size_t>(request.selectedFilter)].patterns) {
            // A pattern of another form carries no extension to test.
            if (!pattern.starts_with("*."))
                continue;
            // Drops the star and keeps the dot: "*.neu" gives ".neu", tested as dir/mesh.neu and
            // then as dir/mesh.NEU.
            std::string upper = pattern.substr(1);
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            // The fallback -1 is none of the formats in the loop, so a match can only come from
            // the extension.
            EXPECT_EQ(MeshFormatOfFileName("dir/mesh" + pattern.substr(1), -1), format) << pattern;
            EXPECT_EQ(MeshFormatOfFileName("dir/mesh" + upper, -1), format) << upper;
            ++checked;
        }
    }
    // Without this lower bound the test would pass even if no row offered an extension.
    EXPECT_GE(checked, 9); // .unv .ids .nbl .msh .nas .bdf .neu .vtn .csv at least
    EXPECT_EQ(MeshFormatOfFileName("dir/pre_geom", -1), -1);
    // The dot belongs to the folder name, so it must not be taken for the file's extension.
    EXPECT_EQ(MeshFormatOfFileName("dir.vtn/pre_geom", -1), -1);
}
