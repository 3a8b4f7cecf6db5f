// Changes typed on a page and not applied yet are never dropped without a word: leaving the page
// (another tree item, another list row, exit, File > Open) asks whether to apply them first.

#include "analysis/gui/AnalysisDlg.h"
#include "analysis/gui/TimeEvolutionDlg.h"
#include "app/CommandIds.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/CommandTreeView.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/MainFrame.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include "MainWindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QUrl>
#include <QtTest>

#include <memory>

using testsupport::StartMainWindow;

namespace {

// Drives a real main window with mouse clicks and menu commands while an edited page still holds
// an unapplied change, and checks which questions appear and what the document holds afterwards.
// The recording platform supplies the answers queued in `answers` and keeps the texts in
// `messages`, so a test first makes its edit, then clears the messages and queues answers, and
// only then tries to leave. Each way out is judged by the same three things: the page shown, the
// selection, and the stored value.
constexpr const char* kAskAnalysis = "Apply the changes to Analysis?";

// The cast gives null if the view is of another class; the callers use the result unchecked.
CCommandTreeView* Tree(const testsupport::MainWindow& s) {
    return qobject_cast<CCommandTreeView*>(s.frame->CommandTreeView());
}
CPanelView* First(const testsupport::MainWindow& s) { return qobject_cast<CPanelView*>(s.frame->PanelView()); }
CSecondPanelView* Second(const testsupport::MainWindow& s) {
    return qobject_cast<CSecondPanelView*>(s.frame->SecondPanelView());
}

// Selects a tree item as a click does, and lets a question asked after the click run.
void SelectItem(const testsupport::MainWindow& s, int id) {
    CCommandTreeView* tree = Tree(s);
    // A freshly started window has an empty tree, so it is filled on first use. Expanding matters
    // because an item under a collapsed parent has no visible rectangle to click.
    if (!tree->FindItem(PANEL_ANALYSIS)) {
        tree->ResetCommandTree();
        tree->ExpandAll();
    }
    QTreeWidgetItem* item = tree->FindItem(id);
    // QVERIFY returns from this helper only: a missing item marks the test failed, but the caller
    // runs on.
    QVERIFY(item);
    // visualItemRect is in viewport coordinates, so an item scrolled out of view would put the
    // click outside the viewport.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCoreApplication::processEvents();
}

// The analysis page shown, with "Nonlinear" checked but not applied.
analysisGUI::CAnalysisDlg* EditAnalysis(const testsupport::MainWindow& s) {
    SelectItem(s, PANEL_ANALYSIS);
    auto* page = dynamic_cast<analysisGUI::CAnalysisDlg*>(First(s)->Page());
    if (page) {
        // Toggles instead of setting, so the page differs from the document whatever the stored
        // value is. Tests therefore expect 1 - stored after Apply.
        page->NonlinearBox()->setChecked(!page->NonlinearBox()->isChecked());
        // An edit that did not enable Apply is no pending change; null makes the caller's QVERIFY
        // stop the test here.
        if (!page->ApplyButton()->isEnabled())
            return nullptr;
    }
    return page;
}

// Two time evolutions, ids 1 and 2, and their list shown.
CListEditDlg* ShowTimeEvolutions(const testsupport::MainWindow& s) {
    // Cleared and refilled before the page is selected, so that row 0 is id 1 and row 1 is id 2.
    s.doc->m_timeEvolutions.clear();
    for (int id : {1, 2}) {
        s.doc->m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        s.doc->m_timeEvolutions.back()->m_timeId = id;
    }
    SelectItem(s, PANEL_TIME_EVOLUTIONS);
    return dynamic_cast<CListEditDlg*>(First(s)->Page());
}

// The three answers to the question.
void AnswerRows() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Apply") << int(platform::IDYES);
        QTest::newRow("Discard") << int(platform::IDNO);
        QTest::newRow("Cancel") << int(platform::IDCANCEL);
}

// The row must have an item in column 0, whose centre is clicked.
void ClickRow(CTableCtrl* grid, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    QCoreApplication::processEvents();
}

} // namespace

// The recorder must exist before the window starts, hence init. Each test keeps its window in a
// local, which goes out of scope before cleanup drops the recorder.
class PendingEditsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;

private slots:
    // Runs before each data row too, so no answer or message carries over from Apply to Discard or
    // Cancel.
    void init() { rec = std::make_unique<platform::RecordingPlatform>(); }
    void cleanup() { rec.reset(); }

    void leavingATreeItemAsks_data() {
        AnswerRows();
    }
    void leavingATreeItemAsks() {
        QFETCH(int, answer);
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        const int stored = s.doc->m_nonlinear.m_nonLinear;
        analysisGUI::CAnalysisDlg* page = EditAnalysis(s);
        QVERIFY(page);
        // Drops whatever was recorded during start-up and editing, so the comparison below sees
        // only the question about leaving.
        rec->messages.clear();
        rec->answers = {answer};
        SelectItem(s, PANEL_COORDINATES);
        QCOMPARE(rec->Texts(), std::vector<std::string>{kAskAnalysis});
        // The mask isolates the button set from the other bits of the message type.
        QCOMPARE(rec->messages[0].type & platform::MB_TYPEMASK, unsigned(platform::MB_APPLYDISCARDCANCEL));
        if (answer == platform::IDCANCEL) {
            // Still on the page, its change still there, the tree back on its item.
            QCOMPARE(First(s)->Page(), page);
            QVERIFY(page->ApplyButton()->isEnabled());
            QCOMPARE(CCommandTreeView::ItemId(Tree(s)->currentItem()), int(PANEL_ANALYSIS));
            // Current item and selection are separate states in a Qt tree, so both have to return
            // to the old item.
            QCOMPARE(Tree(s)->selectedItems(), QList<QTreeWidgetItem*>{Tree(s)->currentItem()});
            QCOMPARE(s.doc->m_nonlinear.m_nonLinear, stored);
            return;
        }
        QCOMPARE(First(s)->Kind(), int(PANEL_COORDINATES));
        // With 0 stored, Apply leaves 1 in the document and Discard leaves 0.
        QCOMPARE(s.doc->m_nonlinear.m_nonLinear, answer == platform::IDYES ? 1 - stored : stored);
        // The page left is asked about once: going on asks nothing more.
        SelectItem(s, PANEL_ANALYSIS);
        QCOMPARE(rec->messages.size(), size_t(1));
    }

    // Answering Apply is not enough to leave: when the page refuses its value, the move is called
    // off just as with Cancel.
    void aRefusedValueKeepsThePage() {
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CListEditDlg* list = ShowTimeEvolutions(s);
        QVERIFY(list);
        ClickRow(list->List(), 0);
        auto* editor = dynamic_cast<CTimeEvolutionDlg*>(Second(s)->Page());
        QVERIFY(editor);
        // Zero lies just below the accepted range of 1 to 100000000.
        editor->IdEdit()->setText("0");
        rec->messages.clear();
        rec->answers = {platform::IDYES};
        SelectItem(s, PANEL_ANALYSIS);
        // The order counts: question first, refusal second. The outer parentheses keep the macro
        // from splitting the braced list at its comma.
        QCOMPARE(rec->Texts(), (std::vector<std::string>{"Apply the changes to Time evolutions 1?",
                                                         "ID: Enter an integer between 1 and 100000000."}));
        QCOMPARE(Second(s)->Page(), editor);
        QCOMPARE(CCommandTreeView::ItemId(Tree(s)->currentItem()), int(PANEL_TIME_EVOLUTIONS));
    }

    void leavingAListRowAsks_data() {
        AnswerRows();
    }
    // Here the first panel's list stays and only the editor in the second panel changes, so the
    // question comes from moving between rows.
    void leavingAListRowAsks() {
        QFETCH(int, answer);
        auto s = StartMainWindow();
        QVERIFY(s.frame);
        CListEditDlg* list = ShowTimeEvolutions(s);
        QVERIFY(list);
        QCOMPARE(list->List()->rowCount(), 2);
        ClickRow(list->List(), 0);
        auto* editor = dynamic_cast<CTimeEvolutionDlg*>(Second(s)->Page());
        QVERIFY(editor);
        editor->IdEdit()->setText("77");
        rec->messages.clear();
        rec->answers = {answer};
        ClickRow(list->List(), 1);
        QCOMPARE(rec->Texts(), std::vector<std::string>{"Apply the changes to Time evolutions 1?"});
        if (answer == platform::IDCANCEL) {
            QCOMPARE(Second(s)->Page(), editor);
            // On Cancel the editor's index and the list's mark must agree on row 0, although row 1
            // was clicked.
            QCOMPARE(Second(s)->Index(), 0);
            QCOMPARE(list->List()->GetSelectionMark(), 0);
            QCOMPARE(s.doc->m_timeEvolutions[0]->m_timeId, 1);
            return;
        }
        QCOMPARE(Second(s)->Index(), 1);
        // Row 0 becomes 77 with Apply and keeps 1 with Discard; either way the editor moves to row
        // 1.
        QCOMPARE(s.doc->m_timeEvolutions[0]->m_timeId, answer == platform::IDYES ? 77 : 1);
        // Apply must also refresh the list's own cell, not just the document.
        if (answer == platform::IDYES)
            QCOMPARE(QString::fromStdString(list->List()->GetItemText(0, 0)), QString("77"));
    }

    void exitAndOpenAskFirst() {
        {
            // Exit: Cancel keeps the program and the page; Apply stores, then the program's own
            // question follows.
            auto s = StartMainWindow();
            QVERIFY(s.frame);
            const int stored = s.doc->m_nonlinear.m_nonLinear;
            QVERIFY(EditAnalysis(s));
            rec->messages.clear();
            rec->answers = {platform::IDCANCEL};
            // The command reports true even when the answer is Cancel, so the window's visibility
            // tells whether the exit happened.
            QVERIFY(s.frame->ExecuteCommand(ID_APP_EXIT));
            QVERIFY(s.frame->isVisible());
            QCOMPARE(rec->Texts(), std::vector<std::string>{kAskAnalysis});
            rec->messages.clear();
            // Answers are used in order: Yes applies the page still pending from the cancelled
            // exit, No declines saving the project.
            rec->answers = {platform::IDYES, platform::IDNO};
            QVERIFY(s.frame->ExecuteCommand(ID_APP_EXIT));
            QVERIFY(!s.frame->isVisible());
            QCOMPARE(rec->Texts(), (std::vector<std::string>{kAskAnalysis, kSavePromptText}));
            QCOMPARE(s.doc->m_nonlinear.m_nonLinear, 1 - stored);
        }
        {
            // File > Open: Cancel asks for no file; Discard goes on to the file dialog.
            auto s = StartMainWindow();
            QVERIFY(s.frame);
            const int stored = s.doc->m_nonlinear.m_nonLinear;
            QVERIFY(EditAnalysis(s));
            rec->messages.clear();
            rec->answers = {platform::IDCANCEL};
            QVERIFY(s.frame->ExecuteCommand(ID_FILE_OPEN));
            // No dialog request recorded means the Cancel took effect before the file dialog was
            // reached.
            QVERIFY(rec->dialogRequests.empty());
            QCOMPARE(rec->Texts(), std::vector<std::string>{kAskAnalysis});
            rec->messages.clear();
            rec->answers = {platform::IDNO, platform::IDNO};
            QVERIFY(s.frame->ExecuteCommand(ID_FILE_OPEN));
            // Only the first text is checked, since another question may follow; the second No is
            // queued for it.
            QCOMPARE(rec->Texts().front(), std::string(kAskAnalysis));
            QCOMPARE(rec->dialogRequests.size(), size_t(1));
            QCOMPARE(s.doc->m_nonlinear.m_nonLinear, stored);
        }
        {
            // A project file dropped on the window: Cancel keeps the page and its change.
            auto s = StartMainWindow();
            QVERIFY(s.frame);
            const std::string path = s.doc->GetPathName();
            analysisGUI::CAnalysisDlg* page = EditAnalysis(s);
            QVERIFY(page);
            rec->messages.clear();
            rec->answers = {platform::IDCANCEL};
            // The file need not exist: Cancel has to stop the opening, and an error about it would
            // show up as a second text.
            s.frame->OpenDroppedFiles({QUrl::fromLocalFile("/nonexistent/dropped.vdr")});
            QCOMPARE(rec->Texts(), std::vector<std::string>{kAskAnalysis});
            QCOMPARE(First(s)->Page(), page);
            QVERIFY(page->ApplyButton()->isEnabled());
            QCOMPARE(s.doc->GetPathName(), path);
        }
    }
};

// The generated .moc is included after this because the Q_OBJECT class is defined in a source
// file, not a header.
QTEST_MAIN(PendingEditsTest)
#include "PendingEditsTest.moc"
