/*
 * Drives the analysis part of a CTOLVDoc through whole files: a test fills a document, writes it
 * to a scratch folder, opens the result in a second document, and compares chosen fields and then
 * the bytes of a second save. Damaged files and old layouts are made by editing freshly written
 * text, so they follow the current writer without fixture files. The RecordingPlatform in each
 * test is created before its documents and collects the messages that opens and saves raise. Two
 * saves of one model must agree byte for byte, which also covers the fields no test names.
 */
#include "app/TOLVDoc.h"

#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Appends a record that is at its defaults apart from the id. Neither order nor duplicates are
// checked, so a test can build any list of ids; the document owns the record afterwards.
void AddTimeEvolution(CTOLVDoc& doc, int id) {
    auto te = std::make_unique<CTimeEvolution>();
    te->m_timeId = id;
    doc.m_timeEvolutions.push_back(std::move(te));
}
} // namespace

// The expected values fit one rule: one past the last id in the list if that is free, otherwise
// one past the largest id but at least 1000. So {1, 2, 3} gives 4, while {4, 3} gives 1000 because
// 4 is taken, and {7, 1000, 2000, 6} gives 2001 because 7 is taken.
TEST(DocumentAnalysis, NextTimeEvolutionIdNeverRepeatsAnId) {
    struct Case {
        std::vector<int> ids;
        int next;
    };
    const Case cases[] = {
        {{}, 1}, {{1, 2, 3}, 4}, {{4, 3}, 1000}, {{1000, 999}, 1001}, {{7, 1000, 2000, 6}, 2001},
        // The largest id there is: no overflow, the smallest free id.
        {{INT_MAX}, 1000}, {{1000, INT_MAX}, 1}, {{1, 1000, INT_MAX}, 2},
    };
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    for (const Case& c : cases) {
        // One document serves all cases, so the ids of the case before must go first or they would
        // count as taken.
        doc.m_timeEvolutions.clear();
        for (int id : c.ids)
            AddTimeEvolution(doc, id);
        EXPECT_EQ(doc.NextTimeEvolutionId(), c.next);
    }
}

// Each setting is moved off its default or each list filled before the reset, so the checks
// afterwards show the work of OnNewDocument and not merely how a document is constructed.
TEST(DocumentAnalysis, NewDocumentSetsTheAnalysisModelBack) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    AddTimeEvolution(doc, 1);
    doc.m_dynamicTimeEvolution.m_springs.push_back(CTimeEvolution());
    doc.m_motions.m_motions.push_back(CMotion());
    doc.m_motions.m_thetaMotion = 0.9;
    doc.m_stepAndInit.SetStep(0, 5, 0.1);
    doc.m_iccg.m_theta = 0.1;
    doc.m_steadyCurrent.m_regularMeshes.resize(2);
    // Guards the test itself: if nothing had been added, the check for an empty list after the
    // reset would prove nothing.
    ASSERT_TRUE(doc.HasTimeEvolution());

    doc.OnNewDocument();
    EXPECT_FALSE(doc.HasTimeEvolution());
    EXPECT_TRUE(doc.m_dynamicTimeEvolution.m_springs.empty());
    EXPECT_TRUE(doc.m_motions.m_motions.empty());
    EXPECT_DOUBLE_EQ(doc.m_motions.m_thetaMotion, 0.5);
    EXPECT_FALSE(doc.m_stepAndInit.m_pSteps.has_value());
    // The default is this seven-digit decimal and not 2.0 / 3. EXPECT_DOUBLE_EQ allows only 4
    // units in the last place, so the exact fraction, about 3e-8 away, would fail.
    EXPECT_DOUBLE_EQ(doc.m_iccg.m_theta, 0.6666667);
    EXPECT_TRUE(doc.m_steadyCurrent.m_regularMeshes.empty());
}

namespace {
namespace fs = std::filesystem;

// A folder of its own for one test, removed with everything in it when the object goes out of
// scope. Keep it a plain local: a copy would remove the same folder a second time, and perhaps
// while the first is still in use.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // mkdtemp overwrites the six X characters in place with a unique ending, so it needs a
        // writable buffer that ends with them; a string literal or a const string would not do.
        std::string name = (fs::temp_directory_path() / "tolv-analysis-XXXXXX").string();
        path = ::mkdtemp(name.data());
    }
    ~ScratchFolder() {
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Binary mode keeps line ends as they are, which the byte comparisons rely on. A file that cannot
// be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the next line opens it.
void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Changes the first occurrence only and works on its own copy of the text. If `from` is not found
// the test is marked as failed and the text comes back unchanged; without that, a change in the
// writer's layout would quietly turn a damaged file into a good one.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Analysis settings, time evolutions of every kind with the dynamic definition, and motions.
void FillAnalysis(CTOLVDoc& doc) {
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
    doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
    doc.m_simulation.m_dynamicMotion = 1;
    doc.m_calcOptions.m_treeGauge = 2;
    doc.m_calcOptions.m_parallelNo = 8;
    doc.m_iccg.m_theta = 0.5;
    doc.m_nonlinear.m_noIterations = 35;
    doc.m_stepAndInit.SetStep(0, 10, 0.001);
    doc.m_stepAndInit.SetStep(1, 20, 0.0025);
    doc.m_stepAndInit.m_outputLastStep = 30;
    // This 0.75 ends the settings line that the round-trip test searches for in the file, and it
    // is checked again after reading.
    doc.m_motions.m_thetaMotion = 0.75;

    // The reference returned points to the heap object held by the unique_ptr, not into the
    // vector, so it stays valid when a later add makes the vector grow.
    auto add = [&](int id, int kind) -> CTimeEvolution& {
        auto te = std::make_unique<CTimeEvolution>();
        te->m_timeId = id;
        te->m_option = kind;
        doc.m_timeEvolutions.push_back(std::move(te));
        return *doc.m_timeEvolutions.back();
    };
    // Ids run from 1 to 5 in list order, so id n sits at index n - 1. Later tests count on this:
    // index 3 is the hand-written function with id 4, and id 5 is the dynamic marker.
    add(1, TIME_EVOLUTION_EQUATION).m_c[1] = 2.5;
    CTimeEvolution& table = add(2, TIME_EVOLUTION_TABLE);
    table.SetPoint(0, 0.0, 0.0);
    table.SetPoint(1, 0.01, 1.0);
    add(3, TIME_EVOLUTION_HARMONIC).m_phase = 30;
    CTimeEvolution& hand = add(4, TIME_EVOLUTION_HANDWRITTEN);
    // The percent sign must come back as plain text; a writer that passed the line on as a printf
    // format would damage it.
    hand.AddLine(0, "F(t)=50%*t;");
    // The double semicolon ends the function, so it belongs on the last line only. Other tests cut
    // the file at this line or remove it to get a function without an end.
    hand.AddLine(1, "G(t)=F(t);;");
    // This record only marks the place of the dynamic motion in the list. The definition itself is
    // held once per document in m_dynamicTimeEvolution, which is filled next.
    add(5, TIME_EVOLUTION_DYNAMIC);

    CTimeEvolutionDynamic& dyn = doc.m_dynamicTimeEvolution;
    dyn.m_mass = 2.0;
    dyn.m_constForceTimeId = 1;
    // Springs and additional forces are CTimeEvolution records too; m_option tells which kind, and
    // the lists hold them by value.
    CTimeEvolution spring;
    spring.m_option = TIME_EVOLUTION_SPRING_TABLE;
    spring.SetPoint(0, 0.0, 0.0);
    spring.SetPoint(1, 0.01, -3.0);
    dyn.m_springs.push_back(spring);
    CTimeEvolution force;
    force.m_option = TIME_EVOLUTION_ADDITIONAL_FORCE;
    force.AddLine(0, "F(x,v)=-2*v;;");
    dyn.m_forces.push_back(force);

    CMotion motion;
    motion.m_xTimeId = 3;
    doc.m_motions.m_motions.push_back(motion);
    // Exactly one global motion, because that is what MOTION_SOURCE takes; a second one makes
    // CheckAnalysisBeforeSave complain.
    CMotionGlobal global;
    global.m_id = 1;
    doc.m_motions.m_globalMotions.push_back(global);
}
} // namespace

TEST(DocumentAnalysis, WholeAnalysisModelSavesAndOpensUnchanged) {
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    // The user's locale may write decimal commas; the file never does.
    struct LocaleGuard {
        // The string returned by setlocale may be overwritten by the next call, so it is copied
        // before the locale is changed.
        std::string saved = std::setlocale(LC_ALL, nullptr);
        // Being a destructor, this also runs when an ASSERT leaves the test early, so the German
        // locale does not leak into the tests that follow.
        ~LocaleGuard() { std::setlocale(LC_ALL, saved.c_str()); }
    } guard;
    // Systems spell this locale in two ways. If neither is installed setlocale leaves the locale
    // alone, and the test goes on as a plain round trip without decimal commas in play.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        std::setlocale(LC_ALL, "de_DE.utf8");
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK; // opens without a mesh file
    FillAnalysis(doc);
    EXPECT_EQ(doc.CheckAnalysisBeforeSave(), "");
    const fs::path first = folder.path / "model.vdr";
    ASSERT_TRUE(doc.WriteInputFile(first.string()));
    const std::string text = ReadAll(first);
    // The numbers must stand with decimal points although the locale may ask for commas: a writer
    // that followed it would give 1,02 here, and the search would fail.
    EXPECT_NE(text.find("\n     1e-06       1.02            10          10         0          0.5        0.5       0.75\n"),
              std::string::npos);

    CTOLVDoc read;
    ASSERT_TRUE(read.OnOpenDocument(first.string())) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty());
    ASSERT_EQ(read.m_timeEvolutions.size(), 5u);
    EXPECT_EQ(read.m_timeEvolutions[3]->m_lines[0], "F(t)=50%*t;");
    EXPECT_EQ(read.m_simulation.m_dynamicMotion, 1);
    EXPECT_EQ(read.m_dynamicTimeEvolution.m_springs.size(), 1u);
    EXPECT_EQ(read.m_stepAndInit.GetStepCount(), 2);
    EXPECT_DOUBLE_EQ(read.m_motions.m_thetaMotion, 0.75);
    ASSERT_EQ(read.m_motions.m_motions.size(), 1u);
    // FillAnalysis sets no name for the motion; the reader supplies this one.
    EXPECT_EQ(read.m_motions.m_motions[0].m_name, "GlobalMotion [1]");

    const fs::path second = folder.path / "again.vdr";
    ASSERT_TRUE(read.WriteInputFile(second.string()));
    // Compares everything the file holds, including the settings that have no check of their own
    // above.
    EXPECT_EQ(ReadAll(second), text);
}

// The model holds no motion and no global motion, yet the reader of these types expects one global
// line. The writer must therefore supply it, or the open would take the following text for that
// line.
TEST(DocumentAnalysis, MotionTypeWithoutMotionSavesASectionThatOpens) {
    for (int type : {analysis::MOTION_SOURCE, analysis::MOTION_MESH_DEFORM}) {
        SCOPED_TRACE(type);
        platform::RecordingPlatform rec;
        ScratchFolder folder;
        CTOLVDoc doc;
        doc.OnNewDocument();
        doc.m_geometry.m_inputMeshFile = MESH_BLOCK; // opens without a mesh file
        doc.m_simulation.m_motionType = type;
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        const fs::path path = folder.path / "m.vdr";
        ASSERT_TRUE(doc.WriteInputFile(path.string()));
        CTOLVDoc read;
        ASSERT_TRUE(read.OnOpenDocument(path.string())) << rec.LastText();
        // One global motion comes back although none was saved from the model: it is the line the
        // writer filled in.
        EXPECT_EQ(read.m_motions.m_globalMotions.size(), 1u);
    }
}

// Builds one current file, then changes its release mark and layout to imitate older ones. The
// current text stays untouched in `current`, so each variant starts from the same bytes.
TEST(DocumentAnalysis, OldReleaseLayoutsOpenAsTheyWereMeant) {
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK; // opens without a mesh file
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_AC;
    doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
    doc.m_stepAndInit.m_frequency = 60.0;
    auto harmonic = std::make_unique<CTimeEvolution>();
    harmonic->m_timeId = 1;
    harmonic->m_option = TIME_EVOLUTION_HARMONIC;
    // A period of 0.02 means 1 / 0.02 = 50 Hz, on purpose not the 60 Hz set above. The frequency
    // read back thus shows whether it came from the stated value or from the time evolution.
    harmonic->m_period = 0.02;
    doc.m_timeEvolutions.push_back(std::move(harmonic));
    CMotion motion;
    motion.m_xTimeId = 1;
    doc.m_motions.m_motions.push_back(motion);
    CMotionGlobal global;
    global.m_id = 1;
    global.m_suberiS = 0.25;
    doc.m_motions.m_globalMotions.push_back(global);
    const fs::path path = folder.path / "ac.vdr";
    ASSERT_TRUE(doc.WriteInputFile(path.string()));
    const std::string current = ReadAll(path);

    // Release 8.0 keeps the frequency it states.
    WriteAll(path, Replace(current, "r11.1\n", "r8.0\n"));
    CTOLVDoc eight;
    ASSERT_TRUE(eight.OnOpenDocument(path.string())) << rec.LastText();
    EXPECT_DOUBLE_EQ(eight.m_stepAndInit.m_frequency, 60.0);

    // Release 7.6: the frequency comes from the first, harmonic time evolution, and the motion
    // section has one more line after the motion rows.
    std::string old = Replace(current, "r11.1\n", "r7.6\n");
    // Puts the additional line between the motion rows and the header of the global motions. A
    // reader that did not consume it would take these zeros for the global motion.
    old = Replace(old, "* GLOBAL_MOTION_ID", "   0   0\n* GLOBAL_MOTION_ID");
    WriteAll(path, old);
    CTOLVDoc seven;
    ASSERT_TRUE(seven.OnOpenDocument(path.string())) << rec.LastText();
    EXPECT_DOUBLE_EQ(seven.m_stepAndInit.m_frequency, 50.0);
    ASSERT_EQ(seven.m_motions.m_globalMotions.size(), 1u);
    // The row's own value shows that the right line was read and not the inserted zeros.
    EXPECT_DOUBLE_EQ(seven.m_motions.m_globalMotions[0].m_suberiS, 0.25);
    // Saved again, it is a current file.
    ASSERT_TRUE(seven.WriteInputFile(path.string()));
    // Only the frequency may differ: the release mark is the current one again and the additional
    // line is gone.
    EXPECT_EQ(ReadAll(path), Replace(current, "      60.00000\n", "      50.00000\n"));
}

TEST(DocumentAnalysis, BrokenTimeEvolutionSectionsStopTheOpen) {
    // Takes whatever filling and saving the model may say, while each case below has its own
    // recorder. The count of one message per case therefore concerns that open alone.
    platform::RecordingPlatform setup;
    ScratchFolder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    FillAnalysis(doc);
    const fs::path good = folder.path / "good.vdr";
    ASSERT_TRUE(doc.WriteInputFile(good.string()));
    const std::string text = ReadAll(good);
    // Three kinds of damage to one good file: the number of time evolutions replaced by an empty
    // line, the file cut off before the line that ends a hand-written function, and a MOTION line
    // without its count as the last line.
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {Replace(text, "* NO_DATA *\n\t  5\n", "* NO_DATA *\n\n"), "Error reading file: TIME EVOL."},
        {text.substr(0, text.find("G(t)=F(t);;")), "Error reading file: \n HANDWRITTEN FUNCTIONS: End of file before the line ending with \";;\"."},
        {text.substr(0, text.find("* MOTION *")) + "MOTION\n", "Error reading input file:MOTION: not enough parameters"},
    };
    for (const Case& c : cases) {
        platform::RecordingPlatform rec;
        const fs::path path = folder.path / "broken.vdr";
        WriteAll(path, c.text);
        CTOLVDoc read;
        EXPECT_FALSE(read.OnOpenDocument(path.string()));
        ASSERT_EQ(rec.Texts().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix: the message, an empty line, and then further text that is not compared.
        EXPECT_EQ(rec.Texts().front().rfind(c.message + "\n\n", 0), 0u) << rec.Texts().front();
        // A failed open must not leave part of a list behind, whatever was read before the
        // failure.
        EXPECT_FALSE(read.HasTimeEvolution());
    }
}

// The check returns one message at a time, so each step repairs the fault before it makes the next
// one; otherwise the earlier message would still be the answer.
TEST(DocumentAnalysis, SaveCheckNamesWhatCouldNotBeReadBack) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    FillAnalysis(doc);
    // Removes "G(t)=F(t);;" and leaves "F(t)=50%*t;", which ends with a single semicolon.
    doc.m_timeEvolutions[3]->m_lines.pop_back();
    EXPECT_EQ(doc.CheckAnalysisBeforeSave(),
              "Time evolution 4: The last line does not end the function with \";;\".");
    doc.m_timeEvolutions[3]->AddLine(1, "G;;");
    doc.m_dynamicTimeEvolution.m_forces[0].AddLine(0, "*F=0;;");
    EXPECT_EQ(doc.CheckAnalysisBeforeSave(),
              "Time evolution 5: Additional force 1 of the dynamic motion: Line 1 begins with \"*\".");
    doc.m_dynamicTimeEvolution.m_forces.clear();
    doc.m_motions.m_globalMotions.resize(2);
    EXPECT_EQ(doc.CheckAnalysisBeforeSave(), "The model has 2 global motions; its motion type takes 1.");
}

// The rigid, deformable and force marks live in the volume materials: the MOTION section and the
// dynamic block write them from there and set them again on opening, on a meshless block-mesh model.
TEST(DocumentAnalysis, MaterialMarksOfMotionAndDynamicForceRoundTrip) {
    platform::RecordingPlatform rec;
    ScratchFolder folder;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_geometry.m_inputMeshFile = MESH_BLOCK; // opens without a mesh file
    doc.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM;
    for (int id : {3, 4, 5})
        doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
    // Takes the position in the list, not the id: positions 0, 1 and 2 hold the ids 3, 4 and 5. As
    // the two never agree, a mix-up shows in the checks.
    auto volume = [](CTOLVDoc& d, int n) { return d.m_materials.GetVolumeMaterial(n); };
    volume(doc, 0)->m_rigid = 1;
    volume(doc, 2)->m_rigid = 1;
    volume(doc, 1)->m_deformable = 1;
    // The third material is rigid as well as marked for the force, so the marks must be kept
    // independently of each other.
    volume(doc, 2)->m_dynamicForce = 1;
    auto marker = std::make_unique<CTimeEvolution>();
    marker->m_timeId = 1;
    marker->m_option = TIME_EVOLUTION_DYNAMIC;
    doc.m_timeEvolutions.push_back(std::move(marker));
    // Type 0 is the one that works with the marked materials; with type 1 no ids are written and
    // the mark would not reach the file.
    doc.m_dynamicTimeEvolution.m_forceType = 0;
    EXPECT_EQ(doc.DynamicForceMaterialIds(), std::vector<int>{5});
    const fs::path path = folder.path / "deform.vdr";
    // Unlike WriteInputFile in the other tests, this goes through the full save, which may raise
    // messages; a sound model must raise none.
    ASSERT_TRUE(doc.OnSaveDocument(path.string())) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    const std::string text = ReadAll(path);
    EXPECT_NE(text.find("* RIGID_MAT_IDS *\n      3      5\n"), std::string::npos);
    EXPECT_NE(text.find("* DEFORM_MAT_IDS *\n      4\n"), std::string::npos);
    EXPECT_NE(text.find("* MAT_IDS *\n  5 \n"), std::string::npos);

    CTOLVDoc read;
    ASSERT_TRUE(read.OnOpenDocument(path.string())) << rec.LastText();
    ASSERT_EQ(read.m_materials.GetVolumeMaterialCount(), 3);
    const int marks[3][3] = {{1, 0, 0}, {0, 1, 0}, {1, 0, 1}}; // rigid, deformable, force per material
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(volume(read, n)->m_rigid, marks[n][0]);
        EXPECT_EQ(volume(read, n)->m_deformable, marks[n][1]);
        EXPECT_EQ(volume(read, n)->m_dynamicForce, marks[n][2]);
    }
    EXPECT_EQ(read.m_dynamicTimeEvolution.m_forceType, 0);
    const fs::path again = folder.path / "again.vdr";
    ASSERT_TRUE(read.WriteInputFile(again.string()));
    EXPECT_EQ(ReadAll(again), text);

    // An id that names no volume material marks nothing, as in the solver; the next save drops it,
    // so the open says so, naming the line.
    const struct {
        const char* from;
        const char* to;
        const char* note;
    } damaged[] = {
        {"* RIGID_MAT_IDS *\n      3      5\n", "* RIGID_MAT_IDS *\n      3      7\n",
         "\"RIGID_MAT_IDS 7\": names no volume material: not used"},
        {"* DEFORM_MAT_IDS *\n      4\n", "* DEFORM_MAT_IDS *\n      8\n",
         "\"DEFORM_MAT_IDS 8\": names no volume material: not used"},
        {"* MAT_IDS *\n  5 \n", "* MAT_IDS *\n  9 \n", "\"MAT_IDS 9\": names no volume material: not used"},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.to);
        // While this recorder lives it receives the messages in place of `rec`, which takes over
        // again after each pass. That is why `rec` still counts only one message further down.
        platform::RecordingPlatform told;
        const fs::path damagedPath = folder.path / "damaged.vdr";
        WriteAll(damagedPath, Replace(text, d.from, d.to));
        const std::string before = text.substr(0, text.find(d.from));
        const long line = static_cast<long>(std::count(before.begin(), before.end(), '\n')) + 2;
        CTOLVDoc opened;
        EXPECT_TRUE(opened.OnOpenDocument(damagedPath.string())) << told.LastText();
        ASSERT_EQ(told.Texts().size(), 1u);
        EXPECT_NE(told.LastText().find("line " + std::to_string(line) + ": " + d.note), std::string::npos)
            << told.LastText();
    }

    // FORCE_TYPE 0 with no marked material is written as 0 (the solver then takes no material's
    // force, not the predefined ones) and comes back as 0: save, open and save give the same
    // bytes. The save says once that no material is marked.
    volume(read, 2)->m_dynamicForce = 0;
    ASSERT_TRUE(read.OnSaveDocument(again.string()));
    // The earlier saves and opens under this recorder were silent, so the one message comes from
    // the save just made.
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.LastText(), "Dynamic motion: no material is marked for the force computation.");
    const std::string none = ReadAll(again);
    EXPECT_NE(none.find("* FORCE_TYPE   *  REGION_FACTOR  *  NO_MAT_IDS *\n      0             1.0000000         0\n"),
              std::string::npos);
    // With a count of 0 the header of the id list is left out as well, not just the ids.
    EXPECT_EQ(none.find("* MAT_IDS *"), std::string::npos);
    CTOLVDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(again.string())) << rec.LastText();
    EXPECT_EQ(reopened.m_dynamicTimeEvolution.m_forceType, 0);
    EXPECT_TRUE(reopened.DynamicForceMaterialIds().empty());
    const fs::path third = folder.path / "third.vdr";
    ASSERT_TRUE(reopened.WriteInputFile(third.string()));
    EXPECT_EQ(ReadAll(third), none);
}
