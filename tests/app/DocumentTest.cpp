/*
 * Exercises how the document resets, closes, exits, takes a graph from the clipboard and guards
 * its busy flag. A test scripts the user's side through RecordingPlatform (answers, profile
 * values, clipboard), calls one document method, then compares the recorded message texts and the
 * view calls with the expected ones. Where a platform is used it is declared before the document,
 * so it outlives it. Order matters in the view checks, because FakeViews appends each recorded
 * call to one list and whole lists are compared.
 */
#include "app/TOLVDoc.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records what the document asks of the frame, tree and views.
struct FakeViews : IDocumentViews {
    // Both answers stay true in these tests, so the document takes the paths for a present tree
    // and 3D view.
    bool tree = true;
    bool view3D = true;
    std::vector<std::string> calls;
    bool HasCommandTree() const override { return tree; }
    void ClearTree() override { calls.push_back("ClearTree"); }
    void CreateTreeImages() override { calls.push_back("CreateTreeImages"); }
    void ShowFirstPanel(bool show, bool large) override {
        // std::to_string promotes a bool to int, and the two digits are joined without a space:
        // show false and large false gives "ShowFirstPanel 00".
        calls.push_back("ShowFirstPanel " + std::to_string(show) + std::to_string(large));
    }
    void ShowSecondPanel(bool show) override { calls.push_back("ShowSecondPanel " + std::to_string(show)); }
    void ShowAnimationBar(bool show) override { calls.push_back("ShowAnimationBar " + std::to_string(show)); }
    void CloseMainWindow() override { calls.push_back("CloseMainWindow"); }
    bool Has3DView() const override { return view3D; }
    void RefreshCommandState() override { calls.push_back("RefreshCommandState"); }
    void ResetView() override { calls.push_back("ResetView"); }
    void GraphChanged() override { calls.push_back("GraphChanged"); }
    void Show3DView() override { calls.push_back("Show3DView"); }
};

TEST(Document, NewDocumentResetsAndDrivesTheViewsInOrder) {
    platform::RecordingPlatform rec;
    // The reset reads the solver path from this profile entry, which is why "old" below must give
    // way to it rather than to an empty string.
    rec.profile.WriteString("Settings", "Solver", "/opt/solver/bin/run");
    CTOLVDoc doc;
    FakeViews views;
    doc.SetViews(&views);
    doc.m_potentialIds = {2, 3};
    doc.m_colourMap = -3;
    doc.m_strSolverPath = "old";
    doc.SetPathName("/tmp/p/model.vdr");

    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(TheDoc(), &doc);
    EXPECT_TRUE(doc.m_potentialIds.empty());
    EXPECT_EQ(doc.m_colourMap, 1);
    EXPECT_EQ(doc.m_strSolverPath, "/opt/solver/bin/run");
    EXPECT_EQ(doc.GetPathName(), "");
    // The graph of the project before goes with it: the pane shows the 3D view again.
    EXPECT_EQ(views.calls, (std::vector<std::string>{"ClearTree", "ShowFirstPanel 00", "ShowSecondPanel 0",
                                                     "CreateTreeImages", "GraphChanged", "Show3DView",
                                                     "RefreshCommandState", "ResetView", "ShowAnimationBar 0"}));

    // Once the tree has been built, a later File > New does not create its images again.
    doc.m_bInitTree = 0;
    // Dropping the first run's calls makes the count below cover the second OnNewDocument alone.
    views.calls.clear();
    doc.OnNewDocument();
    EXPECT_EQ(std::count(views.calls.begin(), views.calls.end(), "CreateTreeImages"), 0);
}

TEST(Document, ResetForOpenLeavesTreePanelsAndColourMapAlone) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    FakeViews views;
    doc.SetViews(&views);
    doc.m_potentialIds = {4};
    doc.m_colourMap = 2;
    doc.m_strSolverPath = "old";
    doc.ResetForOpen();
    EXPECT_TRUE(doc.m_potentialIds.empty());
    EXPECT_EQ(doc.m_colourMap, 2);
    EXPECT_EQ(doc.m_strSolverPath, ""); // absent value
    // The two calls come in the opposite order to OnNewDocument, where RefreshCommandState
    // precedes ResetView.
    EXPECT_EQ(views.calls, (std::vector<std::string>{"ResetView", "RefreshCommandState"}));
}

// SetViews is not called here, so both resets run with no views attached and must neither fail nor
// raise a message.
TEST(Document, ResetsWithoutViewsTouchNothingElse) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    doc.ResetForOpen();
    EXPECT_TRUE(rec.messages.empty());
}

TEST(Document, CloseWhileSolverRunsAsksFirst) {
    struct Case {
        int answer;
        bool closes;
    };
    for (Case c : {Case{platform::IDYES, true}, Case{platform::IDNO, false}}) {
        platform::RecordingPlatform rec;
        rec.answers = {c.answer};
        CTOLVDoc doc;
        // The model is empty and would close without a question, so the one message counted below
        // can come only from the busy flag.
        doc.m_bBusy.Set();
        EXPECT_EQ(doc.CanCloseFrame(), c.closes);
        ASSERT_EQ(rec.messages.size(), 1u);
        EXPECT_EQ(rec.LastText(), kCloseWhileRunningText);
    }
}

TEST(Document, CloseOfAModelWithTimeEvolutionAndMaterialAsksToSave) {
    const std::string folder = ::testing::TempDir() + "tolv-close-decision";
    std::filesystem::create_directories(folder);
    struct Case {
        int answer;
        bool withPath; // a refused save (no file to save to) keeps the window
        bool closes;
        bool saved;
    };
    // Cancel keeps the window and writes nothing; No closes without a file; Yes with a path writes
    // the file and closes; Yes without a path has nowhere to save, so the window stays.
    for (Case c : {Case{platform::IDCANCEL, true, false, false}, Case{platform::IDNO, true, true, false},
                   Case{platform::IDYES, true, true, true}, Case{platform::IDYES, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.answer) + (c.withPath ? " with path" : " without path"));
        platform::RecordingPlatform rec;
        rec.answers = {c.answer};
        CTOLVDoc doc;
        doc.OnNewDocument();
        // One time evolution and one material make the model worth saving; a document with neither
        // closes without a question.
        auto te = std::make_unique<CTimeEvolution>();
        te->m_timeId = 1;
        doc.m_timeEvolutions.push_back(std::move(te));
        doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        const std::string path = folder + "/model" + std::to_string(c.answer) + ".vdr";
        // The file name is built from the answer, so both Yes cases share one path. Without this
        // removal the file saved by the third case would still exist in the fourth, which expects
        // none, and files of an earlier run would mislead as well.
        std::filesystem::remove(path);
        if (c.withPath)
            doc.SetPathName(path);
        EXPECT_EQ(doc.CanCloseFrame(), c.closes);
        // Only the first message is pinned down, so a save that reports something further does not
        // fail the test.
        ASSERT_FALSE(rec.messages.empty());
        EXPECT_EQ(rec.messages[0].text, kSavePromptText);
        // The mask keeps the button set and drops the icon and other flag bits, so those can
        // change freely.
        EXPECT_EQ(rec.messages[0].type & platform::MB_TYPEMASK, unsigned(platform::MB_YESNOCANCEL));
        EXPECT_EQ(std::filesystem::exists(path), c.saved);
        // While a solver run is under way the save prompt gives way to the running question.
        rec.messages.clear();
        // The answers are replaced so that No meets the running question; the exact text list then
        // proves the save prompt did not appear as well.
        rec.answers = {platform::IDNO};
        doc.m_bBusy.Set();
        EXPECT_FALSE(doc.CanCloseFrame());
        EXPECT_EQ(rec.Texts(), std::vector<std::string>{kCloseWhileRunningText});
    }
}

TEST(Document, CloseOfAnEmptyModelDoesNotAsk) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    EXPECT_TRUE(doc.CanCloseFrame());
    EXPECT_TRUE(rec.messages.empty());
}

TEST(Document, ExitAsksAlwaysAndClosesOnNoOrSavedYes) {
    struct Case {
        int answer;
        std::vector<std::string> calls;
        std::vector<std::string> texts;
    };
    const std::vector<std::string> closed{"CloseMainWindow"};
    const std::vector<std::string> asked{kSavePromptText};
    for (const Case& c : {Case{platform::IDNO, closed, asked}, Case{platform::IDCANCEL, {}, asked},
                          // An unnamed model asks for a name first; no name given, the window stays.
                          Case{platform::IDYES, {}, asked}}) {
        platform::RecordingPlatform rec;
        rec.answers = {c.answer};
        // The document stays empty, a state in which CanCloseFrame asks nothing, yet OnAppExit
        // must still prompt.
        CTOLVDoc doc;
        FakeViews views;
        doc.SetViews(&views);
        doc.OnAppExit();
        EXPECT_EQ(rec.Texts(), c.texts);
        EXPECT_EQ(rec.messages[0].type & platform::MB_TYPEMASK, unsigned(platform::MB_YESNOCANCEL));
        EXPECT_EQ(views.calls, c.calls) << "answer " << c.answer;
    }
}

TEST(Document, GraphHandOff) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    FakeViews views;
    doc.SetViews(&views);

    // No picture on the clipboard: failure, and the graph view shows nothing.
    doc.m_graphPicture = {1, 2};
    // Text alone does not count as a graph: the paste returns 0 and the picture bytes held before
    // are dropped.
    rec.clipboard["text/plain"] = {'1'};
    EXPECT_EQ(doc.PasteGraphFromClipboard(), 0);
    EXPECT_TRUE(doc.m_graphPicture.empty());
    EXPECT_EQ(doc.SetGraph({}, nullptr), 0);

    rec.BeginSet();
    rec.AddData(kGraphPictureMime, {7, 8, 9});
    const std::string bounds = "0 10 -1.5 2.5e3";
    rec.AddData("text/plain", std::vector<std::uint8_t>(bounds.begin(), bounds.end()));
    rec.EndSet();
    EXPECT_EQ(doc.PasteGraphFromClipboard(), 1);
    EXPECT_EQ(doc.m_graphPicture, (std::vector<std::uint8_t>{7, 8, 9}));
    EXPECT_EQ(doc.m_bGraphBoundsValid, 1);
    // The four numbers in the text are not stored in reading order: the first goes to index 2, the
    // second to 1, the third to 3 and the fourth to 0. So "0 10 -1.5 2.5e3" puts 2500 at index 0,
    // which also shows that exponent notation is read.
    EXPECT_DOUBLE_EQ(doc.m_graphBounds[2], 0);
    EXPECT_DOUBLE_EQ(doc.m_graphBounds[1], 10);
    EXPECT_DOUBLE_EQ(doc.m_graphBounds[3], -1.5);
    EXPECT_DOUBLE_EQ(doc.m_graphBounds[0], 2500);
    // The user's clipboard keeps the graph.
    EXPECT_TRUE(rec.GetData(kGraphPictureMime).has_value());
    EXPECT_EQ(views.calls.back(), "GraphChanged");
}

TEST(BusyFlag, GuardsAndOutlivesTheDocumentForAWorker) {
    // Declared outside the block so that this reference keeps the atomic alive once the document
    // is destroyed.
    std::shared_ptr<std::atomic<int>> cell;
    {
        CTOLVDoc doc;
        {
            CBusyGuard first(doc.m_bBusy);
            EXPECT_TRUE(first.Acquired());
            // A second guard on a flag already held does not acquire it, and the flag stays set.
            // The check after the block runs once both guards are gone.
            CBusyGuard second(doc.m_bBusy);
            EXPECT_FALSE(second.Acquired());
            EXPECT_TRUE(doc.m_bBusy.IsSet());
        }
        EXPECT_FALSE(doc.m_bBusy.IsSet());
        // Set again without a guard, so the cell still holds a nonzero value when the document
        // goes and the worker's store of 0 is a real change.
        doc.m_bBusy.Set();
        cell = doc.m_bBusy.Share();
    }
    // A worker ending after the document is gone still clears its own cell safely.
    std::thread worker([cell] { cell->store(0); });
    // Joining first orders the worker's store before the load below.
    worker.join();
    EXPECT_EQ(cell->load(), 0);
}

} // namespace
