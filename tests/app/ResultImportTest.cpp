// File > Import of post data, 'output' and 'motion' files: the remembered file per purpose,
// the result items of the command tree, and a failed read that keeps the results held before.

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/RecordingPlatform.h"
#include "results/OutputReader.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

struct ItemViews : IDocumentViews {
    std::vector<std::string> calls;
    void AddPostPlotItems() override { calls.push_back("post"); }
    void AddOutputPlotItems() override { calls.push_back("output"); }
    void AddMotionPlotItems() override { calls.push_back("motion"); }
};

bool Enabled(CTOLVDoc& doc, int id) {
    CCmdUI ui(id);
    doc.RunUpdate(ui);
    return ui.m_bEnabled;
}

fs::path Fixture(const std::string& name) { return fs::path(TOLV_FIXTURES) / "results" / name; }

// A document holding the mesh the result fixtures are numbered by.
struct ImportSetup {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    ItemViews views;
    ScratchDir dir;
    ImportSetup() { doc.SetViews(&views); }
    void LoadMesh() {
        ASSERT_EQ(parsers::LoadMeshFile(*doc.m_pMesh, mesh::MFF_NUBRA, Fixture("post_mesh.nbl").string(), &doc, true),
                  1);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // Runs a command with the file the dialog returns.
    void Import(int command, const fs::path& path) {
        rec.paths.push_back(path.string());
        doc.RunCommand(command);
    }
};

// What an import holds, written out so that two holdings compare.
std::string Written(const std::vector<postProcessor::CPostOutputStep>& steps) {
    std::ostringstream s;
    for (const auto& step : steps) {
        s << "step " << step.m_stepNumber << " t " << step.m_time << '\n';
        for (const auto& set : step.m_sets)
            for (const auto& group : set.m_groups) {
                s << "  " << set.m_kind << ' ' << group.m_id << ':';
                for (const auto& c : group.m_components)
                    s << ' ' << c.m_column << '=' << c.m_value;
                s << '\n';
            }
    }
    return s.str();
}

std::string Written(const postProcessor::CConvergenceData& c) {
    std::ostringstream s;
    s << "totals " << c.m_totalIccgIterations << ' ' << c.m_totalNonlinearIterations << '\n';
    for (const auto& step : c.m_steps)
        s << "step " << step.m_stepNumber << ' ' << step.m_iccgIterations << ' ' << step.m_nonlinearIterations << ' '
          << step.m_iccgConverged << ' ' << step.m_nonlinearConverged << '\n';
    return s.str();
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

// Each import replaces all it reads: after a second file nothing of the first is left, only what
// the reader gives for the second. A file the reader refuses midway changes nothing held, not
// even by the steps read before its fault.
TEST(ResultImport, AnImportReplacesAllHeldAndARefusedOneNothing) {
    struct Case {
        const char* name;
        int command;
        fs::path first;
        std::string second;
        std::string refused; // a whole step, then a value no number field holds
        std::function<std::string(CTOLVDoc&)> held;
        std::function<std::string(std::FILE*)> read; // the reader's own result for a file
    };
    const Case cases[] = {
        {"output", ID_IMPORT_OUTPUT, Fixture("output"),
         "----- Time step        1   t = 0.000\nNon_linear iteration No.   1\n*** ICCG converges\n"
         "   7  iterations, residual 1.0E-9\n**** Total number of ICCG interations:         7\n"
         "**** Total number of nonlinear interations:    1\n"
         "*                            Step No.       1  TIME= 2.0000E-03\n"
         "**********************************************\n***   Total J*B Forces (N)\n*   column titles\n"
         "  Domain      Fx      Fy      Fz      Mx      My      Mz\n   MAT    9   1.0 2.0 3.0 4.0 5.0 6.0\n"
         " Total   1.0 2.0 3.0 4.0 5.0 6.0\n\n  end of run\n",
         "*                            Step No.       1  TIME= 5.0000E-03\n"
         "**********************************************\n***   Total J*B Forces (N)\n*   column titles\n"
         "  Domain      Fx      Fy      Fz      Mx      My      Mz\n   MAT    4   9.0 9.0 9.0 9.0 9.0 9.0\n"
         " Total   9.0 9.0 9.0 9.0 9.0 9.0\n\n"
         "*                            Step No.       2  TIME= 6.0000E-03\n"
         "**********************************************\n***   Total J*B Forces (N)\n*   column titles\n"
         "  Domain      Fx      Fy      Fz      Mx      My      Mz\n   MAT    4   9.0 nan 9.0 9.0 9.0 9.0\n"
         " Total   9.0 9.0 9.0 9.0 9.0 9.0\n\n  end of run\n",
         [](CTOLVDoc& d) { return Written(d.m_pPostOutputData->m_steps) + Written(*d.m_pConvergence); },
         [](std::FILE* f) {
             postProcessor::CPostOutputData output;
             postProcessor::CConvergenceData convergence;
             parsers::COutputReader().ReadOutputFile(&output, &convergence, f);
             return Written(output.m_steps) + Written(convergence);
         }},
        {"motion", ID_IMPORT_MOTION, Fixture("motion"), "* other\n    2    2\n  TIME  POSITION\n0.0 1.0\n0.5 2.0\n",
         "* other\n    2    2\n  TIME  POSITION\n0.0 7.0\n0.5 nan\n",
         [](CTOLVDoc& d) { return Written(d.m_pPostMotionData->m_steps); },
         [](std::FILE* f) {
             postProcessor::CPostMotionData motion;
             parsers::CMotionReader().ReadMotionFile(&motion, f);
             return Written(motion.m_steps);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImportSetup s;
        const fs::path second = s.Write(std::string("second_") + c.name, c.second);
        const std::string expected = c.read(FilePtr(std::fopen(second.c_str(), "r")).get());
        const std::string firstRead = c.read(FilePtr(std::fopen(c.first.c_str(), "r")).get());
        s.Import(c.command, c.first);
        EXPECT_EQ(c.held(s.doc), firstRead);
        s.Import(c.command, second);
        EXPECT_TRUE(s.rec.messages.empty()) << s.rec.LastText();
        EXPECT_NE(expected, firstRead);
        EXPECT_EQ(c.held(s.doc), expected);

        const fs::path refused = s.Write(std::string("refused_") + c.name, c.refused);
        EXPECT_NE(c.read(FilePtr(std::fopen(refused.c_str(), "r")).get()), expected); // it reads a step first
        s.rec.messages.clear();
        s.Import(c.command, refused);
        ASSERT_EQ(s.rec.Texts().size(), 1u) << ::testing::PrintToString(s.rec.Texts());
        EXPECT_EQ(s.rec.Texts()[0].rfind("Error reading", 0), 0u) << s.rec.Texts()[0];
        EXPECT_EQ(c.held(s.doc), expected);
    }
}

TEST(ResultImport, PostDataOfEachFormatAndABrokenFileKeepsWhatWasRead) {
    struct Case {
        const char* file;
        const char* profileValue;
        int formatCode;
        int row; // of the dialog's filters
        const char* lastValue; // a value of the last step
    };
    const Case cases[] = {
        {"Magnetic.nbl", "NUBRA-Post", 2, 1, "32.0"},
        {"femap_post.neu", "FEMAP-Post", 5, 3, "0.25"},
        {"magnetic.unv", "IDEAS-Post", 1, 0, "1.00000E+01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImportSetup s;
        s.LoadMesh();
        s.rec.profile.WriteInt("Settings", "FileFormat", c.formatCode);
        s.rec.profile.WriteString("Settings", c.profileValue, "/last/used");
        s.Import(ID_IMPORT_POST, Fixture(c.file));
        EXPECT_EQ(s.rec.Texts(), std::vector<std::string>{});
        ASSERT_EQ(s.rec.dialogRequests.size(), 1u);
        EXPECT_EQ(s.rec.dialogRequests[0].title, "Open Post data file");
        EXPECT_EQ(s.rec.dialogRequests[0].initialPath, "/last/used");
        EXPECT_EQ(s.rec.dialogRequests[0].selectedFilter, c.row);
        EXPECT_EQ(s.rec.profile.GetString("Settings", c.profileValue, ""), Fixture(c.file).string());
        EXPECT_EQ(s.rec.profile.GetInt("Settings", "FileFormat", 0), c.formatCode);
        EXPECT_EQ(s.doc.GetTitle(), Fixture(c.file).parent_path().string() + "/");
        EXPECT_EQ(s.views.calls, std::vector<std::string>{"post"});
        const int steps = s.doc.m_pPostData->m_stepCount;
        const int components = s.doc.m_pPostData->m_componentCount;
        EXPECT_GT(steps, 0);

        // Cut off inside its first step, as a stopped run leaves it: one warning naming the file,
        // and what was read of the cut step added.
        const std::string whole = ReadFileBytes(Fixture(c.file));
        const fs::path cut = s.Write(std::string("cut") + fs::path(c.file).extension().string(),
                                     whole.substr(0, whole.size() / 2 + 3));
        s.Import(ID_IMPORT_POST, cut);
        ASSERT_EQ(s.rec.Texts().size(), 1u);
        EXPECT_EQ(s.rec.Texts()[0].rfind("The post file '" + cut.string() + "' ends inside step ", 0), 0u);
        EXPECT_EQ(s.doc.m_pPostData->m_stepCount, steps);
        EXPECT_GT(s.doc.m_pPostData->m_componentCount, components);

        // A value of its last step no number field holds: refused, and nothing of it is added.
        std::string spoiled = whole;
        const std::size_t at = spoiled.rfind(c.lastValue);
        ASSERT_NE(at, std::string::npos);
        spoiled.replace(at, std::string(c.lastValue).size(), "nan");
        const fs::path refused = s.Write(std::string("refused") + fs::path(c.file).extension().string(), spoiled);
        const int held = s.doc.m_pPostData->m_componentCount;
        s.rec.messages.clear();
        s.Import(ID_IMPORT_POST, refused);
        EXPECT_EQ(s.rec.Texts().size(), 1u) << ::testing::PrintToString(s.rec.Texts());
        EXPECT_EQ(s.doc.m_pPostData->m_stepCount, steps);
        EXPECT_EQ(s.doc.m_pPostData->m_componentCount, held);
        EXPECT_EQ(s.views.calls.size(), 2u);
    }
}

TEST(ResultImport, PostDataRefusals) {
    ImportSetup s;
    // Before a mesh: no dialog at all, and the command is grayed.
    EXPECT_FALSE(Enabled(s.doc, ID_IMPORT_POST));
    s.doc.OnImportPostData();
    EXPECT_EQ(s.rec.Texts(), std::vector<std::string>{"Mesh data not initialized.\nPlease load first a mesh data file."});
    EXPECT_TRUE(s.rec.dialogRequests.empty());

    s.LoadMesh();
    EXPECT_TRUE(Enabled(s.doc, ID_IMPORT_POST));
    s.doc.m_bBusy.Set();
    EXPECT_FALSE(Enabled(s.doc, ID_IMPORT_POST));
    s.doc.m_bBusy.Clear();

    // A mesh format that has no post reader, and a file that is not there.
    s.rec.messages.clear();
    s.Import(ID_IMPORT_POST, s.Write("mesh.vtn", "x"));
    s.Import(ID_IMPORT_POST, s.dir / "gone.neu");
    EXPECT_EQ(s.rec.Texts(), (std::vector<std::string>{"File extension error.",
                                                       "Couldn't open FEMAP type post-processing file"}));
    EXPECT_TRUE(s.views.calls.empty());
    // Cancel changes nothing.
    s.rec.paths.push_back(std::nullopt);
    s.doc.OnImportPostData();
    EXPECT_EQ(s.rec.Texts().size(), 2u);
}

TEST(ResultImport, OutputAndMotionFilesAndFailuresThatKeepEarlierResults) {
    ImportSetup s;
    s.rec.profile.WriteString("Settings", "Post-output", "/runs/output");
    s.Import(ID_IMPORT_OUTPUT, Fixture("output"));
    EXPECT_EQ(s.rec.dialogRequests.back().title, "Open Vendralume 'output' file");
    EXPECT_EQ(s.rec.dialogRequests.back().initialPath, "/runs/output");
    EXPECT_EQ(s.rec.profile.GetString("Settings", "Post-output", ""), Fixture("output").string());
    const std::size_t outputSteps = s.doc.m_pPostOutputData->m_steps.size();
    const std::size_t convergence = s.doc.m_pConvergence->m_steps.size();
    ASSERT_GT(outputSteps, 0u);

    s.Import(ID_IMPORT_MOTION, Fixture("motion"));
    EXPECT_EQ(s.rec.dialogRequests.back().title, "Open Vendralume 'motion' file");
    EXPECT_EQ(s.rec.profile.GetString("Settings", "Post-motion", ""), Fixture("motion").string());
    const std::size_t motionSteps = s.doc.m_pPostMotionData->m_steps.size();
    ASSERT_GT(motionSteps, 0u);
    EXPECT_EQ(s.rec.Texts(), std::vector<std::string>{});
    EXPECT_EQ(s.views.calls, (std::vector<std::string>{"output", "motion"}));

    // Missing files, a file of another kind, and a broken motion file: each says so, and the
    // results read before stay.
    s.Import(ID_IMPORT_OUTPUT, s.dir / "none");
    s.Import(ID_IMPORT_OUTPUT, s.Write("notes.txt", "shopping list\nmilk\n"));
    s.Import(ID_IMPORT_MOTION, s.dir / "none");
    const fs::path broken = s.Write("motion", "3 4\ntitles\n0 1 2 3\n1 nan 1 1\n2 2 2 2\n");
    s.Import(ID_IMPORT_MOTION, broken);
    const std::vector<std::string> texts = s.rec.Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Couldn't open output file.");
    EXPECT_EQ(texts[1], "No results found in the 'output' file.");
    EXPECT_EQ(texts[2], "Couldn't open motion file.");
    EXPECT_EQ(texts[3].rfind("Error reading output file '" + broken.string() + "' at line no: 4", 0), 0u);
    EXPECT_EQ(s.doc.m_pPostOutputData->m_steps.size(), outputSteps);
    EXPECT_EQ(s.doc.m_pConvergence->m_steps.size(), convergence);
    EXPECT_EQ(s.doc.m_pPostMotionData->m_steps.size(), motionSteps);
    EXPECT_EQ(s.views.calls.size(), 2u);
    // The motion import leaves the title alone; the output import names the folder.
    s.Import(ID_IMPORT_MOTION, Fixture("motion"));
    EXPECT_EQ(s.doc.GetTitle(), s.dir.path().string() + "/");
}

// The animation bar moves through the steps of the post data read, and stops at either end.
TEST(ResultImport, TheAnimationBarStepsThroughThePostSteps) {
    ImportSetup s;
    s.LoadMesh();
    s.Import(ID_IMPORT_POST, Fixture("Magnetic.nbl"));
    const int last = static_cast<int>(s.doc.m_pPostData->m_steps.size()) - 1;
    ASSERT_GE(last, 1);
    s.doc.m_viewOptions.m_animationMode = 1;
    struct Case {
        int from;
        int command;
        int to;
    };
    const Case cases[] = {
        {0, ID_ANIM_NEXT, 1},    {last, ID_ANIM_PREV, last - 1}, {0, ID_ANIM_PREV, 0},
        {last, ID_ANIM_NEXT, last}, {0, ID_ANIM_LAST, last},     {last, ID_ANIM_FIRST, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by command " + std::to_string(c.command));
        s.doc.m_pPostData->m_firstStep = c.from;
        s.doc.RunCommand(c.command);
        EXPECT_EQ(s.doc.m_pPostData->m_firstStep, c.to);
    }
    EXPECT_EQ(s.rec.Texts(), std::vector<std::string>{});
}
