#include "app/CommandIds.h"
#include "app/SolverProcess.h"
#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"
#include "sources/CoilFieldSource.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A UI thread of its own: posted calls wait in a queue until the test runs them.
struct QueueViews : IDocumentViews {
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> calls;
    };
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    std::vector<std::string> calls;
    std::string console;
    bool finished = false;

    std::function<void(std::function<void()>)> UIThreadPoster() override {
        auto q = queue;
        return [q](std::function<void()> fn) {
            std::lock_guard lock(q->mutex);
            q->calls.push_back(std::move(fn));
            q->wake.notify_all();
        };
    }
    void SolverStarted() override { calls.push_back("SolverStarted"); }
    void SolverOutput(const std::string& text) override { console += text; }
    void SolverFinished(bool started) override {
        calls.push_back(started ? "SolverFinished 1" : "SolverFinished 0");
        finished = true;
    }
    void AddPostPlotItems() override { calls.push_back("AddPostPlotItems"); }
    void AddOutputPlotItems() override { calls.push_back("AddOutputPlotItems"); }
    void AddMotionPlotItems() override { calls.push_back("AddMotionPlotItems"); }

    // Runs posted calls until the run has ended; false on a time-out.
    bool RunUntilFinished() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!finished) {
            std::function<void()> fn;
            {
                std::unique_lock lock(queue->mutex);
                if (!queue->wake.wait_until(lock, deadline, [&] { return !queue->calls.empty(); }))
                    return false;
                fn = std::move(queue->calls.front());
                queue->calls.pop_front();
            }
            fn();
        }
        return true;
    }
};

void WriteScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

// What a save needs: a time evolution and a material.
void AddTimeEvolution(CTOLVDoc& doc) {
    doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
    auto te = std::make_unique<CTimeEvolution>();
    te->m_timeId = 1;
    doc.m_timeEvolutions.push_back(std::move(te));
}

// The request of a run that writes a NUBRA mesh and the magnetic results only.
void RequestMagneticOnly(CTOLVDoc& doc) {
    auto& r = doc.m_postOutput;
    r.m_postFileFormat = 2;
    r.m_meshFile = 1;
    r.m_magneticFile = 1;
    r.m_currentFile = r.m_forceJBFile = r.m_forceNodalFile = r.m_displacementFile = 0;
    r.m_heatFile = r.m_magnetizationFile = r.m_ironLossFile = r.m_coilForceFile = 0;
}

void CopyResultFixtures(const fs::path& folder) {
    const fs::path src = fs::path(TOLV_FIXTURES) / "results";
    fs::copy_file(src / "output", folder / "output");
    fs::copy_file(src / "motion", folder / "motion");
    fs::copy_file(src / "post_mesh.nbl", folder / "post_geom");
    fs::copy_file(src / "Magnetic.nbl", folder / "magnetic");
}

} // namespace

TEST(SolverRun, CommandLinesKeepEveryArgumentWhole) {
    auto run = solverRun::MakeRunCommand("/opt/s/solver", "/home/a b/my proj/a model.vdr");
    EXPECT_EQ(run.program, "/opt/s/solver");
    EXPECT_EQ(run.args, (std::vector<std::string>{"-m", "-f", "a model.vdr", "-d", "/home/a b/my proj/", "-b"}));
    // A name without a folder: an empty folder and the whole path as the name.
    EXPECT_EQ(solverRun::MakeRunCommand("s", "a.vdr").args,
              (std::vector<std::string>{"-m", "-f", "a.vdr", "-d", "", "-b"}));
    EXPECT_EQ(solverRun::MakeAboutCommand("s").args, (std::vector<std::string>{"-b", "-h"}));
}

// The arguments reach the process unsplit and unexpanded; the output lands in the log and in
// the callback; the end is reported by exit code, signal or start error.
TEST(SolverRun, ProcessOutputExitCodeAndCrash) {
    ScratchDir dir;
    const fs::path solver = dir / "sol ver";
    WriteScript(solver, "for a in \"$@\"; do echo \"[$a]\"; done\necho oops >&2\nexit 3\n");
    std::string seen;
    auto result = solverRun::RunSolverProcess({solver.string(), {"a b", "$HOME", ";ls"}}, (dir / "log").string(),
                                              [&](const std::string& t) { seen += t; });
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(seen, "[a b]\n[$HOME]\n[;ls]\noops\n");
    EXPECT_EQ(ReadFileBytes(dir / "log"), seen);
    EXPECT_EQ(solverRun::RunEndText(result, "VENDRALUME"), "VENDRALUME run ended with exit code 3.");

    WriteScript(dir / "crash", "kill -SEGV $$\n");
    result = solverRun::RunSolverProcess({(dir / "crash").string(), {}}, "", {});
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.signal, SIGSEGV);
    EXPECT_EQ(solverRun::RunEndText(result, "VENDRALUME").rfind("VENDRALUME run ended by signal 11", 0), 0u);

    result = solverRun::RunSolverProcess({(dir / "missing").string(), {}}, "", {});
    EXPECT_FALSE(result.started);
    EXPECT_EQ(solverRun::RunEndText(result, "VENDRALUME"), "Error: File/path not found.");
}

TEST(SolverRun, CommandsThatStopBeforeTheSolverStarts) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnRunSolver();
    EXPECT_EQ(rec.LastText(), "A data file must be loaded,\nor the current data must be saved.");

    ScratchDir dir;
    AddTimeEvolution(doc);
    doc.SetPathName((dir / "m.vdr").string());
    doc.m_strSolverPath = (dir / "nothing").string();
    doc.OnRunSolver();
    // The box says where the path is set, and which path it tried.
    const std::string setPath = ": choose the program with Tools > \"Set Vendralume path...\".";
    EXPECT_EQ(rec.LastText(),
              "External program Vendralume not found.\nThere is no file at " + doc.m_strSolverPath + setPath);
    EXPECT_FALSE(doc.m_bBusy.IsSet());
    EXPECT_TRUE(fs::exists(dir / "m.vdr")); // saved before the check
    doc.m_strSolverPath.clear();
    doc.OnAboutSolver();
    EXPECT_EQ(rec.LastText(), "External program Vendralume not found.\nNo path is set for it" + setPath);
    EXPECT_FALSE(doc.m_bBusy.IsSet());

    // A restart needs the 'solutions' of the earlier run.
    doc.m_stepAndInit.m_restartStep = 2;
    doc.OnRunSolver();
    EXPECT_EQ(rec.LastText(), "Cannot start from a previous run.\n\nThe 'solutions' file is not found.");
    EXPECT_FALSE(doc.m_bBusy.IsSet());

    // An existing copy is replaced only on Yes.
    std::ofstream(dir / "solutions") << "new";
    std::ofstream(dir / "old_solutions") << "old";
    rec.answers = {platform::IDNO};
    doc.OnRunSolver();
    EXPECT_EQ(ReadFileBytes(dir / "old_solutions"), "old");
    rec.answers = {platform::IDYES};
    doc.OnRunSolver();
    EXPECT_EQ(ReadFileBytes(dir / "old_solutions"), "new");
    EXPECT_EQ(rec.LastText(), "External program Vendralume not found.\nNo path is set for it" + setPath);

    // A path set is kept in the settings and taken by the next About and Run at once.
    const std::string chosen = (dir / "chosen solver").string();
    rec.paths = {chosen};
    doc.RunCommand(ID_SET_SOLVER_PATH);
    EXPECT_EQ(rec.profile.GetString("Settings", "Solver", ""), chosen);
    const std::string notThere = "External program Vendralume not found.\nThere is no file at " + chosen + setPath;
    doc.OnAboutSolver();
    EXPECT_EQ(rec.LastText(), notThere);
    rec.answers = {platform::IDYES};
    doc.OnRunSolver();
    EXPECT_EQ(rec.LastText(), notThere);
    EXPECT_FALSE(doc.m_bBusy.IsSet());
}

// The whole road without a window: save, start with blanks in folder and file name, the log
// in the project folder, the end reported on the UI thread, and the results loaded.
TEST(SolverRun, RunLoadsTheResultsOfTheProjectFolder) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    const fs::path project = dir / "my project";
    fs::create_directories(project);
    const fs::path solver = dir / "solver";
    const fs::path src = fs::path(TOLV_FIXTURES) / "results";
    // $3 the file name, $5 the folder.
    WriteScript(solver, "echo \"run $1 $2 [$3] $4 [$5] $6\"\ntest -f \"$5$3\" || exit 9\n"
                        "cp '" + (src / "output").string() + "' \"$5output\"\n"
                        "cp '" + (src / "motion").string() + "' \"$5motion\"\n"
                        "cp '" + (src / "post_mesh.nbl").string() + "' \"$5post_geom\"\n"
                        "cp '" + (src / "Magnetic.nbl").string() + "' \"$5magnetic\"\n");
    CTOLVDoc doc;
    QueueViews views;
    doc.SetViews(&views);
    AddTimeEvolution(doc);
    RequestMagneticOnly(doc);
    doc.SetPathName((project / "coil model.vdr").string());
    doc.m_strSolverPath = solver.string();

    doc.OnRunSolver();
    EXPECT_TRUE(doc.m_bBusy.IsSet());
    doc.OnAboutSolver(); // refused while the run goes on
    ASSERT_TRUE(views.RunUntilFinished());
    EXPECT_FALSE(doc.m_bBusy.IsSet());
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{});
    const std::string line = "run -m -f [coil model.vdr] -d [" + project.string() + "/] -b\n";
    EXPECT_EQ(views.console, line);
    EXPECT_EQ(ReadFileBytes(project / "solver.log"), line);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"SolverStarted", "AddPostPlotItems", "AddOutputPlotItems",
                                                     "AddMotionPlotItems", "SolverFinished 1"}));
    EXPECT_EQ(doc.m_pMesh->m_nodeCount, 5);
    EXPECT_EQ(doc.m_pPostData->m_stepCount, 2);
    EXPECT_EQ(doc.m_pPostData->m_lastStep, 1);
    EXPECT_FALSE(doc.m_pPostOutputData->m_steps.empty());
    EXPECT_FALSE(doc.m_pPostMotionData->m_steps.empty());
    EXPECT_EQ(doc.m_viewOptions.m_resultStyle, ResultStyleContour);
    EXPECT_EQ(doc.m_pMesh->m_ready, 1);
}

TEST(SolverRun, FailedAndNonZeroRunsAreReportedAndLoadNothing) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CTOLVDoc doc;
    QueueViews views;
    doc.SetViews(&views);
    AddTimeEvolution(doc);
    doc.SetPathName((dir / "m.vdr").string());

    // Exists but cannot be run: the start fails, nothing is loaded, the commands are free again.
    std::ofstream(dir / "notexec") << "x";
    doc.m_strSolverPath = (dir / "notexec").string();
    doc.OnRunSolver();
    ASSERT_TRUE(views.RunUntilFinished());
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Error: Access denied."});
    EXPECT_EQ(views.calls.back(), "SolverFinished 0");
    EXPECT_FALSE(doc.m_bBusy.IsSet());

    // Started but ended with an error code: reported, then what it left is read.
    rec.messages.clear();
    views.finished = false;
    WriteScript(dir / "fails", "exit 4\n");
    doc.m_strSolverPath = (dir / "fails").string();
    doc.OnRunSolver();
    ASSERT_TRUE(views.RunUntilFinished());
    EXPECT_EQ(rec.Texts(),
              (std::vector<std::string>{"VENDRALUME run ended with exit code 4.", "Couldn't open output file."}));

    // The about run loads nothing and leaves the project's log alone.
    fs::remove(dir / "solver.log");
    rec.messages.clear();
    views.finished = false;
    WriteScript(dir / "about", "echo solver 1.0\n");
    doc.m_strSolverPath = (dir / "about").string();
    doc.OnAboutSolver();
    ASSERT_TRUE(views.RunUntilFinished());
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{});
    EXPECT_EQ(views.console, "solver 1.0\n");
    EXPECT_FALSE(fs::exists(dir / "solver.log"));
}

// Which post files a run reads follows the request and the analysis type: each result asked
// for alone is read from its own file (here missing, so the message names it) onto the result
// mesh; a request without any result leaves the post data alone.
TEST(SolverRun, PostFilesFollowTheRequest) {
    using Flag = int postProcessor::CPostOutput::*;
    using postProcessor::CPostOutput;
    struct Case {
        int analysisType;
        int format;
        Flag flag; // the one result asked for; nullptr: none
        std::vector<std::string> messages;
        bool loaded = true;
    };
    const Case cases[] = {
        {5, 2, &CPostOutput::m_currentFile, {"Couldn't open post file 'electric'"}},
        {2, 2, &CPostOutput::m_currentFile, {"Couldn't open post file 'current'"}},
        {2, 3, &CPostOutput::m_currentFile, {"Format not supported."}, false}, // no result mesh reader of that index
        {2, 2, nullptr, {}, false},
        {2, 2, &CPostOutput::m_magneticFile, {}},
        {2, 2, &CPostOutput::m_forceJBFile, {"Couldn't open post file 'force_J_B'"}},
        {2, 2, &CPostOutput::m_forceNodalFile, {"Couldn't open post file 'force'"}},
        {2, 2, &CPostOutput::m_displacementFile, {"Couldn't open post file 'disp'"}},
        {2, 2, &CPostOutput::m_heatFile, {"Couldn't open post file 'heat'"}},
        {2, 2, &CPostOutput::m_magnetizationFile, {"Couldn't open post file 'magnetization'"}},
        {2, 2, &CPostOutput::m_ironLossFile, {"Couldn't open post file 'iron_loss'"}},
        {2, 2, &CPostOutput::m_coilForceFile, {}}, // its forces come with the output file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.analysisType) + " " + std::to_string(c.format) + " " +
                     (c.messages.empty() ? "" : c.messages[0]));
        platform::RecordingPlatform rec;
        ScratchDir dir;
        CopyResultFixtures(dir.path());
        CTOLVDoc doc;
        RequestMagneticOnly(doc);
        doc.m_postOutput.m_magneticFile = 0;
        doc.m_simulation.m_analysisType = c.analysisType;
        doc.m_postOutput.m_postFileFormat = c.format;
        if (c.flag)
            doc.m_postOutput.*c.flag = 1;
        doc.SetPathName((dir / "m.vdr").string());
        doc.LoadRunResults();
        EXPECT_EQ(rec.Texts(), c.messages);
        if (c.loaded) {
            EXPECT_GT(doc.m_pMesh->m_nodeCount, 0);
            EXPECT_EQ(doc.m_pPostData->Mesh().m_nodeCount, doc.m_pMesh->m_nodeCount);
        } else {
            EXPECT_EQ(doc.m_pPostData->Mesh().m_nodeCount, 0);
        }
        EXPECT_EQ(doc.m_pPostData->m_stepCount > 0, c.flag == &CPostOutput::m_magneticFile);
    }
}

TEST(SolverRun, MissingResultMeshKeepsTheOutputAndTheMesh) {
    platform::RecordingPlatform rec;
    ScratchDir dir;
    CopyResultFixtures(dir.path());
    fs::remove(dir / "post_geom");
    CTOLVDoc doc;
    RequestMagneticOnly(doc);
    doc.SetPathName((dir / "m.vdr").string());
    doc.LoadRunResults();
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Couldn't open mesh file"});
    EXPECT_FALSE(doc.m_pPostOutputData->m_steps.empty());
    EXPECT_EQ(doc.m_pMesh->m_nodeCount, 0);
    EXPECT_EQ(doc.m_pPostData->m_stepCount, 0);
}

// A result mesh in a format of its own: read by the mesh reader of the post format index, the
// formats without a unit of their own in metres whatever the project's unit; a broken one
// keeps the project's mesh.
TEST(SolverRun, ResultMeshOfEachFormat) {
    auto vinta = [] {
        std::string s = std::string(76, ' ') + "ex8d\n";
        char line[128];
        std::snprintf(line, sizeof line, "%8d%8d\n", 3, 1);
        s += line;
        for (int i = 1; i <= 3; ++i) {
            std::snprintf(line, sizeof line, "%8d%24.4f%24.4f%24.4f\n", i, i == 2 ? 1500.0 : 0.0, i == 3 ? 1.0 : 0.0,
                          0.0);
            s += line;
        }
        return s + "       1    2030       4\n       1       2       3\n";
    };
    const std::string femap = "   -1\n   100\n<NULL>\n8.3,\n   -1\n   -1\n   403\n"
                              "1,0,0,1,46,0,0,0,0,0,0,0.,0.,0.,0,\n2,0,0,1,46,0,0,0,0,0,0,1500.,0.,0.,0,\n"
                              "3,0,0,1,46,0,0,0,0,0,0,0.,1.,0.,0,\n   -1\n   -1\n   404\n"
                              "1,124,4,25,2,1,0,0,0,0,0,0,0,\n1,2,3,0,0,0,0,0,0,0,\n0,0,0,0,0,0,0,0,0,0,\n"
                              "0.,0.,0.,\n0.,0.,0.,\n0.,0.,0.,\n0,0,0,0,0,0,0,0,0,0,0,0,\n0,0,0,0,\n   -1\n";
    const std::string ideas = ReadFileBytes(fs::path(TOLV_FIXTURES) / "mesh" / "gmsh" / "tet1.unv");
    struct Case {
        int format;
        std::string text;
        bool magnetic;
        float x; // largest x of the result mesh, project in millimetres
    };
    const Case cases[] = {
        {5, vinta(), true, 1500.0f}, // no post data file is read for this format
        {4, femap, false, 1500.0f},
        {1, ideas, false, 0.001f},   // this format takes the project's unit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        platform::RecordingPlatform rec;
        ScratchDir dir;
        CopyResultFixtures(dir.path());
        std::ofstream(dir / "post_geom", std::ios::binary) << c.text;
        CTOLVDoc doc;
        RequestMagneticOnly(doc);
        doc.m_postOutput.m_postFileFormat = c.format;
        doc.m_postOutput.m_magneticFile = c.magnetic;
        doc.m_geometry.m_unit = 1;
        doc.SetPathName((dir / "m.vdr").string());
        doc.LoadRunResults();
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{});
        ASSERT_GT(doc.m_pMesh->m_nodeCount, 0);
        float largest = 0;
        for (int i = 0; i < doc.m_pMesh->m_nodeCount; ++i)
            largest = std::max(largest, doc.m_pMesh->m_pNodes[static_cast<std::size_t>(i)].m_x);
        EXPECT_FLOAT_EQ(largest, c.x);
        EXPECT_EQ(doc.m_pPostData->m_stepCount, 0);
        EXPECT_EQ(doc.m_pMesh->m_ready, 1);

        // A result mesh without nodes leaves the mesh just read alone and ends the load there:
        // no post file is read onto it.
        const int nodes = doc.m_pMesh->m_nodeCount;
        std::ofstream(dir / "post_geom", std::ios::binary) << "no mesh here\n";
        doc.m_postOutput.m_magneticFile = 1;
        doc.LoadRunResults();
        EXPECT_EQ(rec.Texts().size(), 1u);
        EXPECT_EQ(doc.m_pMesh->m_nodeCount, nodes);
        EXPECT_EQ(doc.m_pPostData->m_stepCount, 0);
    }
}

// The example project reads without a message and asks for the results a run loads.
TEST(SolverRun, ExampleProjectOpensWithoutAMessage) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    const fs::path example = fs::path(TOLV_FIXTURES).parent_path().parent_path() / "examples" / "coil_in_air";
    ASSERT_TRUE(doc.OpenDocumentFile((example / "coil_in_air.vdr").string()));
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{});
    EXPECT_EQ(doc.m_timeEvolutions.size(), 1u);
    EXPECT_EQ(doc.m_materials.m_materials.size(), 3u);
    EXPECT_EQ(doc.m_postOutput.m_postFileFormat, 2);
    EXPECT_TRUE(doc.m_postOutput.m_meshFile && doc.m_postOutput.m_magneticFile);
    // One coil around the iron core, driven by the time evolution.
    ASSERT_EQ(doc.m_fieldSources.GetCount(), 1);
    const auto* coil = dynamic_cast<const fieldSource::CCoilFieldSource*>(doc.m_fieldSources.m_sources[0].get());
    ASSERT_NE(coil, nullptr);
    EXPECT_EQ(coil->m_timeId, 1);
    ASSERT_EQ(coil->m_elements.size(), 1u);
    EXPECT_EQ(coil->m_elements[0]->m_kind, fieldSource::COIL_RECT);
    // The file is the one our writer makes of it.
    ScratchDir dir;
    ASSERT_TRUE(doc.OnSaveDocument((dir / "again.vdr").string()));
    EXPECT_EQ(ReadFileBytes(dir / "again.vdr"), ReadFileBytes(example / "coil_in_air.vdr"));
}
