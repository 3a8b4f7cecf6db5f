// The result saves a user reaches from the pages and dialogs ask before they replace a file
// made read-only: No leaves it as it was and says nothing more, Yes writes what a save to a new
// file writes.

#include "app/TOLVDoc.h"
#include "app/gui/OutputInfoDlg.h"
#include "platform/RecordingPlatform.h"
#include "results/PostData.h"
#include "results/PostOutputData.h"
#include "results/gui/OutputPlotSelectionDlg.h"
#include "results/gui/PostDataPlotSelectionDlg.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using postProcessorGUI::CPostMotionDataPlotSelectionDlg;
using postProcessorGUI::CPostOutputDataPlotSelectionDlg;
using postProcessorGUI::PostDataPlotSelectionDlg;

namespace fs = std::filesystem;

namespace {

// Sets each row, not just the first, so exactly one item stays checked whatever the page started
// with. An empty list is left alone.
void CheckFirst(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
}

// A page shown, its graph drawn and its Save button clicked.
template <class Page, class Data>
void SavePage(CTOLVDoc& doc, Data* data, int kind, const std::function<void(Page&)>& choose) {
    // The page lives only for this call, so a choice made for one save reaches the next one only
    // through the document.
    Page page(data, &doc);
    page.Create(nullptr);
    choose(page);
    // Set before OnApply1243 so that the graph is drawn for this kind: the roads below use 0 for
    // the curves and 1 for the spectrum.
    page.m_analysisKind = kind;
    page.OnApply1243();
    // A failed QVERIFY returns from this helper only. The test records the failure but carries on
    // in the caller, where the file checks still run.
    QVERIFY(page.SaveButton()->isEnabled());
    QTest::mouseClick(page.SaveButton(), Qt::LeftButton);
}

void SavePostPage(CTOLVDoc& doc, int kind) {
    SavePage<PostDataPlotSelectionDlg>(doc, doc.m_pPostData.get(), kind,
                                       [](PostDataPlotSelectionDlg& p) { p.IdEdit()->setText("7"); });
}

void SaveOutputPage(CTOLVDoc& doc, int kind) {
    SavePage<CPostOutputDataPlotSelectionDlg>(doc, doc.m_pPostOutputData.get(), kind,
                                              [](CPostOutputDataPlotSelectionDlg& p) {
                                                  CheckFirst(p.GroupList());
                                                  CheckFirst(p.ComponentList());
                                              });
}

void SaveMotionPage(CTOLVDoc& doc, int kind) {
    SavePage<CPostMotionDataPlotSelectionDlg>(doc, doc.m_pPostMotionData.get(), kind,
                                              [](CPostMotionDataPlotSelectionDlg& p) { CheckFirst(p.ComponentList()); });
}

// One way to save. The test joins `file` to a folder of its own choosing, so the same road can
// write to a new file and to a protected one.
struct Road {
    const char* name;
    const char* file;
    std::function<void(CTOLVDoc&)> save;
};

// The data rows hold an index into this table. Each entry gives two of them, one per answer, so
// the 8 roads here make 16 rows.
const Road kRoads[] = {
    {"post time series", "series.csv", [](CTOLVDoc& d) { SavePostPage(d, 0); }},
    {"post spectrum", "spectrum.txt", [](CTOLVDoc& d) { SavePostPage(d, 1); }},
    {"output curves", "output.csv", [](CTOLVDoc& d) { SaveOutputPage(d, 0); }},
    {"output spectrum", "output.txt", [](CTOLVDoc& d) { SaveOutputPage(d, 1); }},
    {"motion curves", "motion.csv", [](CTOLVDoc& d) { SaveMotionPage(d, 0); }},
    {"motion spectrum", "motion_spectrum.csv", [](CTOLVDoc& d) { SaveMotionPage(d, 1); }},
    {"convergence table", "convergence.csv",
     [](CTOLVDoc& d) {
         // The dialog is neither shown nor executed. The click goes straight to its button, so no
         // modal loop waits for a user.
         COutputInfoDlg dlg(*d.m_pConvergence);
         QTest::mouseClick(dlg.m_saveCsv, Qt::LeftButton);
     }},
    {"output sheet", "output.xls", [](CTOLVDoc& d) { d.OnExportOutputData(); }},
};

} // namespace

// One solved run serves all the rows. Each row saves twice from the same document, first to a new
// file to learn the expected bytes, then over a read-only one to see what the answer does.
class ResultSaveReadOnlyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<StandInResults> run;

private slots:
    void initTestCase() {
        run = std::make_unique<StandInResults>();
        QVERIFY(run->Run(16));
        // The convergence road writes these steps. If this fails, Qt Test skips the rows instead
        // of running them without results.
        QVERIFY(!run->doc.m_pConvergence->m_steps.empty());
    }
    void cleanupTestCase() { run.reset(); }

    // Qt Test pairs this with the test by the _data suffix. Passing the index keeps the column a
    // plain int, which needs no metatype for Road.
    void everySaveAsksBeforeReplacingAReadOnlyFile_data() {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("answer");
        for (int r = 0; r < int(std::size(kRoads)); ++r)
            for (int answer : {platform::IDNO, platform::IDYES})
                QTest::newRow((std::string(kRoads[r].name) + (answer == platform::IDYES ? ", Yes" : ", No")).c_str())
                    << r << answer;
    }
    void everySaveAsksBeforeReplacingAReadOnlyFile() {
        QFETCH(int, road);
        QFETCH(int, answer);
        const Road& r = kRoads[road];
        platform::RecordingPlatform& rec = run->rec;

        // What the road writes into a file of its own.
        const fs::path fresh = run->dir.path() / "fresh" / r.file;
        fs::create_directories(fresh.parent_path());
        // Both answers of a road share this name. Without the removal, the Yes row could read the
        // file left by the No row and miss a save that wrote nothing.
        fs::remove(fresh);
        rec.messages.clear();
        rec.paths = {fresh.string()};
        r.save(run->doc);
        const std::string written = ReadFileBytes(fresh);
        QVERIFY2(!written.empty(), r.name);
        // The output must differ from the placeholder text, or an untouched file and a replaced
        // one could not be told apart below.
        QVERIFY2(written.find("earlier") == std::string::npos, r.name);

        const fs::path path = run->dir.path() / "protected" / r.file;
        fs::create_directories(path.parent_path());
        // A row that failed halfway may have left this file read-only, and then the stream below
        // could not open it for writing.
        fs::remove(path);
        { std::ofstream(path) << "earlier"; }
        // Comes after the inner braces have closed the stream, so the text is on disk before write
        // permission goes.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        rec.messages.clear();
        rec.paths = {path.string()};
        rec.answers = {answer};
        r.save(run->doc);

        const std::string question = "The file " + path.string() + " is read-only.\nReplace it?";
        const std::vector<std::string> said = rec.Texts();
        QVERIFY2(!said.empty(), r.name);
        QCOMPARE(said.front(), question);
        // The question has to come first and only once. A Yes may be followed by other messages,
        // so their number is checked for No alone.
        QCOMPARE(std::count(said.begin(), said.end(), question), 1);
        if (answer == platform::IDNO) {
            // Nothing written, and neither a success nor a failure told.
            QCOMPARE(said.size(), size_t(1));
            QCOMPARE(ReadFileBytes(path), std::string("earlier"));
        } else {
            // Byte for byte, so a file's content must not depend on its path or on the time of
            // saving.
            QCOMPARE(ReadFileBytes(path), written);
        }
        // The queued answer must have been used up, or the next question would take it.
        QVERIFY(rec.answers.empty());
        rec.answers.clear();
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
};

QTEST_MAIN(ResultSaveReadOnlyTest)
#include "ResultSaveReadOnlyTest.moc"
