// The list page in the first panel with its item editors in the second: ids stay unique, an
// open editor never outlives the item it edits, Edit opens the chosen item's editor, a refresh
// without an index redraws the chosen row, and the coordinate page's Apply rule.

#include "analysis/TimeEvolution.h"
#include "app/DocumentViews.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/CoordDlg.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"
#include "sources/MaterialSet.h"
#include "PanelWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Answers the document's calls to its views by writing them down and moves no panel itself. Tests
// look in the log for what the document asked for, while the panels in the window are checked on
// their own.
class RecordingViews : public IDocumentViews {
public:
    // Entries stay in call order and pile up for the fixture's whole life, so a search finds a
    // match from any earlier step, not just the latest one.
    std::vector<std::string> calls;
    void ShowFirstPanel(bool show, bool large) override {
        // The two flags are written side by side as digits, so ShowFirstPanel(true, false) is
        // logged as "first 10".
        calls.push_back("first " + std::to_string(show) + std::to_string(large));
    }
    // Gives "second 1" for show and "second 0" for hide; the tests search for these exact texts.
    void ShowSecondPanel(bool show) override { calls.push_back("second " + std::to_string(show)); }
    void RefreshCommandState() override { calls.push_back("refresh"); }
    void Redraw3DView() override { calls.push_back("redraw"); }
};

// A window holding the two panel views, as the main frame does.
struct Fixture {
    // Members are destroyed in reverse order: the window goes first, while the document is still
    // there, and the recorder goes last. Keep this order when adding members. `rec` holds the
    // queued answers to message boxes and the messages that were asked.
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    RecordingViews views;
    QWidget window;
    // Both pointers come from ShowPanels and are not deleted here.
    CPanelView* panel = nullptr;
    CSecondPanelView* second = nullptr;

    Fixture() {
        RegisterPanelPages();
        // Set before OnNewDocument, so that whatever the new document asks of its views lands in
        // the log.
        doc.SetViews(&views);
        doc.OnNewDocument();
        const testsupport::PanelPair shown = testsupport::ShowPanels(window, doc, {1000, 500});
        panel = shown.panel;
        second = shown.second;
        // Clicks and row rectangles need a window that is really on screen, and isVisible() is
        // false for every child of an unshown one.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    ~Fixture() {
        // `views` is destroyed before `doc`, so the document lets go of it first and is not left
        // with a dangling pointer during its own destruction.
        doc.SetViews(nullptr);
    }

    // Shows the page of this kind and returns it as a list page, or null if the page is of another
    // class. Items a test puts straight into the document must be there before this call, so that
    // the list is filled with them.
    CListEditDlg* ShowList(int kind) {
        panel->ShowPanel(kind);
        return dynamic_cast<CListEditDlg*>(panel->Page());
    }
    // Looks the page up anew on every call. Null means either an empty second panel or a page of
    // another class, so a test that wants the panel empty asks second->Page() instead.
    CCoordDlg* Editor() const { return dynamic_cast<CCoordDlg*>(second->Page()); }
};

// Sends a real click, which runs the page's own click handling and opens the row's editor, as
// SelectRow alone is not relied on to do.
void ClickRow(CListEditDlg* page, int row) {
    CTableCtrl* list = page->List();
    // visualRect is in the viewport's coordinates, which is why the click goes to the viewport and
    // not to the table. The row must exist, since an invalid index gives an empty rectangle.
    const QRect rect = list->visualRect(list->model()->index(row, 1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Chooses the row in code and then presses Delete. If the button is disabled, Qt drops the click
// and OnDelete does not run.
void SelectAndDelete(CListEditDlg* page, int row) {
    page->List()->SelectRow(row);
    QTest::mouseClick(page->DeleteButton(), Qt::LeftButton);
}

// Lets the closed pages go (they are deleted once control is back in the event loop).
void FlushDeletes() {
    // processEvents() alone does not deliver deleteLater() requests made outside a running event
    // loop, so these events are sent by name first. Without this a QPointer to a closed page would
    // still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Returns the first three columns, such as "1", "Carthesian", "COORD[1]". The id comes first, and
// callers take it with [0] or front().
QStringList RowTexts(CListEditDlg* page, int row) {
    QStringList texts;
    for (int c = 0; c < 3; ++c)
        texts << QString::fromStdString(page->List()->GetItemText(row, c));
    return texts;
}

// `first` is the field of the x component: 0 for the origin, 3 for the x axis, 6 for the z axis.
// QString::number keeps six significant digits, so 0.1234567 would be typed as 0.123457; a test
// that needs more digits sets the texts itself.
void SetVector(CCoordDlg* page, int first, double x, double y, double z) {
    page->ValueEdit(first)->setText(QString::number(x));
    page->ValueEdit(first + 1)->setText(QString::number(y));
    page->ValueEdit(first + 2)->setText(QString::number(z));
}

// Three items of each list, each of an id of its own; `renumber` gives the middle one another id.
struct EditCase {
    const char* name;
    int kind;
    // Must leave the list with exactly three rows, counting what a new document already holds,
    // because the tests check for three and work on row 1.
    std::function<void(CTOLVDoc&)> setup;
    // Changes the document alone and tells no page, so the list keeps the old id until it is
    // refreshed.
    std::function<void(CTOLVDoc&, int)> renumber;
};

// Built once and kept until the program ends, so references into it stay valid. The data tables
// carry just an index into this vector, and the test looks the functions up here.
const std::vector<EditCase>& EditCases() {
    static const std::vector<EditCase> cases = {
        {"materials", PANEL_MATERIALS,
         [](CTOLVDoc& doc) {
             doc.m_materials.m_materials.clear();
             // The middle id, 5, is neither its row (1) nor its row plus one (2), so an editor
             // named by position instead of by id would be noticed.
             for (int id : {3, 5, 7})
                 doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
         },
         [](CTOLVDoc& doc, int id) { doc.m_materials.m_materials[1]->m_id = id; }},
        {"field sources", PANEL_FIELD_SOURCES,
         [](CTOLVDoc& doc) {
             for (int n : {4, 7, 9}) {
                 // The middle source also differs from its neighbours in type, so mixing up rows
                 // shows in more than the number.
                 auto source = fieldSource::CreateFieldSource(n == 7 ? fieldSource::SOURCE_ELMCUR : fieldSource::SOURCE_COIL);
                 source->m_seriesNo = n;
                 doc.m_fieldSources.Append(std::move(source));
             }
         },
         [](CTOLVDoc& doc, int id) { doc.m_fieldSources.GetAt(1)->m_seriesNo = id; }},
        {"coordinates", PANEL_COORDINATES,
         [](CTOLVDoc& doc) {
             // Two are enough here: a new document already holds the global system in row 0, which
             // makes the id 2 the middle of three.
             for (int id : {2, 4}) {
                 CCoord c;
                 c.m_id = id;
                 // Taken before the push, so it equals the position the item is about to get: 1
                 // for id 2, then 2 for id 4.
                 c.m_listIndex = int(doc.m_coords.size());
                 doc.m_coords.push_back(c);
             }
         },
         [](CTOLVDoc& doc, int id) { doc.m_coords[1].m_id = id; }},
        {"motions", PANEL_MOTIONS,
         [](CTOLVDoc& doc) {
             for (int id : {2, 3, 5}) {
                 CMotion m;
                 m.m_motionId = id;
                 doc.m_motions.m_motions.push_back(m);
             }
         },
         [](CTOLVDoc& doc, int id) { doc.m_motions.m_motions[1].m_motionId = id; }},
        {"time evolutions", PANEL_TIME_EVOLUTIONS,
         [](CTOLVDoc& doc) {
             for (int id : {5, 6, 8}) {
                 auto t = std::make_unique<CTimeEvolution>();
                 t->m_timeId = id;
                 doc.m_timeEvolutions.push_back(std::move(t));
             }
         },
         [](CTOLVDoc& doc, int id) { doc.m_timeEvolutions[1]->m_timeId = id; }},
        {"B-H curves", PANEL_BH_CURVES,
         [](CTOLVDoc& doc) {
             for (int id : {2, 4, 7}) {
                 auto curve = std::make_unique<CTable>();
                 curve->m_id = id;
                 curve->SetRow(0, 0, 0);
                 doc.m_materials.m_bhCurves.push_back(std::move(curve));
             }
         },
         [](CTOLVDoc& doc, int id) { doc.m_materials.m_bhCurves[1]->m_id = id; }},
    };
    return cases;
}

} // namespace

// Each test builds a Fixture of its own, so no document, panel or queued answer passes from one to
// the next. Qt Test calls a slot ending in _data first and then runs the matching test once for
// each row it added.
class ListEditDlgTest : public QObject {
    Q_OBJECT
private slots:
    void coordinateListKeepsTheGlobalRow() {
        Fixture f;
        CListEditDlg* page = f.ShowList(PANEL_COORDINATES);
        QVERIFY(page);
        QCOMPARE(page->Title()->text(), QString("Coordinates:"));
        QCOMPARE(page->List()->rowCount(), 1);
        QCOMPARE(RowTexts(page, 0), QStringList({"0", "Carthesian", "Global coord. sys."}));
        QVERIFY(!page->ExtendTotalBox()->isVisible());

        // Row 0 opens the global system's page with every input disabled; Delete is off.
        ClickRow(page, 0);
        QVERIFY(!page->DeleteButton()->isEnabled());
        CCoordDlg* global = f.Editor();
        QVERIFY(global);
        QVERIFY(!global->IdEdit()->isEnabled());
        QVERIFY(!global->ValueEdit(0)->isEnabled());
        QVERIFY(!global->CartesianButton()->isEnabled());
        QVERIFY(!global->ApplyButton()->isEnabled());

        // The first local system gets id 1, its editor opens, Delete stays off.
        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        QCOMPARE(page->List()->rowCount(), 2);
        QCOMPARE(RowTexts(page, 1), QStringList({"1", "Carthesian", "COORD[1]"}));
        QCOMPARE(page->List()->GetSelectionMark(), 1);
        QVERIFY(!page->DeleteButton()->isEnabled());
        QVERIFY(f.Editor());
        QVERIFY(f.Editor()->IdEdit()->isEnabled());
        QVERIFY(f.views.calls.size() >= 2);

        // Add has already marked this row but left Delete off; it is the click that turns Delete
        // on.
        ClickRow(page, 1);
        QVERIFY(page->DeleteButton()->isEnabled());
        ClickRow(page, 0);
        QVERIFY(!page->DeleteButton()->isEnabled());
        // Delete on the global row does nothing, even when forced.
        SelectAndDelete(page, 0);
        // The click above stops at the disabled button, so the handler is called directly to show
        // that it refuses row 0 by itself.
        page->OnDelete();
        QCOMPARE(f.doc.m_coords.size(), std::size_t(2));
        QCOMPARE(page->List()->rowCount(), 2);
    }

    void deleteAndAddCloseTheOpenEditorAndKeepIdsUnique() {
        Fixture f;
        CListEditDlg* page = f.ShowList(PANEL_COORDINATES);
        // Calls the handler directly. The ids become 1, 2 and 3 in rows 1 to 3, below the global
        // system.
        for (int i = 0; i < 3; ++i)
            page->OnAdd();
        QCOMPARE(f.doc.m_coords.size(), std::size_t(4));
        // A copy and not a reference, so that it keeps the old values whatever happens to the
        // vector.
        const CCoord keptBefore = f.doc.m_coords[1];

        // Edit system 2 without applying, then delete it while its editor is open.
        ClickRow(page, 2);
        // QPointer turns null when the page is destroyed, which lets the test tell a page taken
        // out of the panel from one that is really gone.
        QPointer<CCoordDlg> editor = f.Editor();
        QVERIFY(editor);
        editor->ValueEdit(0)->setFocus();
        QTest::keyClicks(editor->ValueEdit(0), "9");
        QVERIFY(editor->ApplyButton()->isEnabled());
        SelectAndDelete(page, 2);
        // The panel is empty at once, but the page object itself goes with the flush below, so the
        // two are checked separately.
        QVERIFY(!f.second->Page());
        FlushDeletes();
        QVERIFY(editor.isNull());
        QCOMPARE(f.doc.m_coords.size(), std::size_t(3));
        QCOMPARE(page->List()->rowCount(), 3);
        // The item behind the deleted one moves up a row and keeps its id 3: deleting does not
        // renumber.
        QCOMPARE(RowTexts(page, 2), QStringList({"3", "Carthesian", "COORD[3]"}));
        QCOMPARE(f.doc.m_coords[1].m_origin.m_x, keptBefore.m_origin.m_x); // nothing committed anywhere
        QVERIFY(std::find(f.views.calls.begin(), f.views.calls.end(), "second 0") != f.views.calls.end());

        // An editor open on a system while Add grows the list: its unapplied change is asked
        // about (here discarded), then it closes and the new one opens.
        ClickRow(page, 1);
        editor = f.Editor();
        QTest::keyClicks(editor->ValueEdit(1), "5");
        // Queued before the Add, because the question is asked and answered inside that call.
        f.rec.answers = {platform::IDNO};
        page->OnAdd();
        QCOMPARE(f.rec.LastText(), std::string("Apply the changes to Coordinates ") + RowTexts(page, 1)[0].toStdString() + "?");
        FlushDeletes();
        QVERIFY(editor.isNull());
        QCOMPARE(f.doc.m_coords[1].m_origin.m_y, 0.0);
        QVERIFY(f.Editor());

        // Ids: the largest plus 1, never a repeat, whatever was deleted.
        std::set<int> ids;
        for (const CCoord& c : f.doc.m_coords)
            ids.insert(c.m_id);
        // A set drops repeats, so equal sizes mean that no id occurs twice. Here the ids are 0, 1,
        // 3 and 4.
        QCOMPARE(ids.size(), f.doc.m_coords.size());
        // The largest id before the Add was 3. The freed 2 is not handed out again.
        QCOMPARE(f.doc.m_coords.back().m_id, 4);
        QCOMPARE(page->List()->rowCount(), int(f.doc.m_coords.size()));
    }

    // Every list command that leaves an item whose editor holds an unapplied change asks about
    // it first; Cancel keeps that editor, its change and its row, and the command does nothing.
    void listCommandsAwayFromAnEditedItemAsk_data() {
        // The numbers are the cases of the switch in the test below; its default branch is "add".
        QTest::addColumn<int>("command");
        QTest::newRow("click another row") << 0;
        QTest::newRow("delete another row") << 1;
        QTest::newRow("edit another row") << 2;
        QTest::newRow("add") << 3;
    }
    void listCommandsAwayFromAnEditedItemAsk() {
        QFETCH(int, command);
        Fixture f;
        CListEditDlg* page = f.ShowList(PANEL_COORDINATES);
        for (int i = 0; i < 3; ++i)
            page->OnAdd();
        ClickRow(page, 1);
        QPointer<CCoordDlg> editor = f.Editor();
        QVERIFY(editor);
        editor->ValueEdit(0)->setFocus();
        QTest::keyClicks(editor->ValueEdit(0), "9");
        QVERIFY(editor->ApplyButton()->isEnabled());
        // The whole list is copied, so the count and the edited item's origin can be compared
        // after the cancelled command.
        const std::vector<CCoord> before = f.doc.m_coords;
        // Leaves the command's own question as the one message, so the exact comparison below also
        // proves it is not asked twice.
        f.rec.messages.clear();
        f.rec.answers = {platform::IDCANCEL};
        switch (command) {
        case 0: ClickRow(page, 3); break;
        case 1: SelectAndDelete(page, 3); break;
        case 2:
            // This moves the mark to row 3 before Edit is pressed, so the check for mark 1 further
            // down shows that Cancel brings it back to the edited row.
            page->List()->SelectRow(3);
            QTest::mouseClick(page->EditButton(), Qt::LeftButton);
            break;
        default: QTest::mouseClick(page->AddButton(), Qt::LeftButton); break;
        }
        // Had the command closed the editor, its deletion would happen here. Without the flush,
        // the check that it still exists could pass for a page already on its way out.
        FlushDeletes();
        QCOMPARE(f.rec.Texts(), std::vector<std::string>{"Apply the changes to Coordinates " +
                                                         RowTexts(page, 1)[0].toStdString() + "?"});
        QCOMPARE(f.doc.m_coords.size(), before.size());
        QCOMPARE(page->List()->rowCount(), int(before.size()));
        QVERIFY(!editor.isNull());
        // The same object as before, not a new page opened on the same item, which would have lost
        // the typed change.
        QCOMPARE(f.Editor(), editor.data());
        QCOMPARE(f.second->Index(), 1);
        QVERIFY(editor->ApplyButton()->isEnabled());
        QCOMPARE(page->List()->GetSelectionMark(), 1);
        QCOMPARE(f.doc.m_coords[1].m_origin.m_x, before[1].m_origin.m_x);
    }

    // The coordinate page opened on a system shows each of its nine values in its own field;
    // a value of its own typed into each reaches its member (an axis made of unit length) and its
    // column of the saved lines.
    void coordinateFieldsReachTheirMembersAndColumns() {
        Fixture f;
        // Goes in after the global system, so it has index 1 although its id is 3. ShowItem below
        // takes the index.
        CCoord local;
        local.m_id = 3;
        local.m_origin = Pt(1.5, -2.5, 3.25);
        local.m_ex = Pt(0, 1, 0);
        local.m_ez = Pt(1, 0, 0);
        f.doc.m_coords.push_back(local);
        f.ShowList(PANEL_COORDINATES);
        f.second->ShowItem(EDITOR_COORD, 1);
        CCoordDlg* editor = f.Editor();
        QVERIFY(editor);
        QStringList shown;
        for (int i = 0; i < 9; ++i)
            shown << editor->ValueEdit(i)->text();
        // The fields run origin 0 to 2, x axis 3 to 5, z axis 6 to 8. The parentheses around the
        // braced list keep its commas from splitting the macro's arguments.
        QCOMPARE(shown, (QStringList{"1.5", "-2.5", "3.25", "0", "1", "0", "1", "0", "0"}));
        // The x axis (0, 3, 4) divided by 5 gives (0, 0.6, 0.8), and the z axis (0, -4, 3) gives
        // (0, -0.8, 0.6). Their product is -12 + 12 = 0, so they are perpendicular already and
        // scaling is all that changes them.
        const char* typed[9] = {"0.1234567", "-2.345678", "34.56789", "0", "3", "4", "0", "-4", "3"}; // axes of length 5
        for (int i = 0; i < 9; ++i)
            editor->ValueEdit(i)->setText(typed[i]);
        QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
        QVERIFY(!editor->ApplyButton()->isEnabled());
        const CCoord& c = f.doc.m_coords[1];
        // Vectors are compared with ==, so every value must match exactly; QCOMPARE on two single
        // doubles would allow a small difference.
        QCOMPARE((std::vector<double>{c.m_origin.m_x, c.m_origin.m_y, c.m_origin.m_z, c.m_ex.m_x, c.m_ex.m_y, c.m_ex.m_z,
                                      c.m_ez.m_x, c.m_ez.m_y, c.m_ez.m_z}),
                 (std::vector<double>{0.1234567, -2.345678, 34.56789, 0, 0.6, 0.8, 0, -0.8, 0.6}));
        std::FILE* file = std::tmpfile();
        f.doc.WriteInputSections(file);
        // After writing, the file position is the length of the text, so it must be read before
        // the rewind. The rewind is also needed between writing to and reading from the same
        // stream.
        std::string saved(static_cast<size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        // Cuts the string to what was really read, so that a short read leaves no zero bytes at
        // the end.
        saved.resize(std::fread(saved.data(), 1, saved.size(), file));
        std::fclose(file);
        // The first line has two columns of 8 characters and three of 11. The last line ends in a
        // space before its line break, and the search needs that too.
        const std::string lines = "       3       1  0.1234567  -2.345678   34.56789\n"
                                  "*                   *   EX_X   *   EX_Y   *   EX_Z  *\n"
                                  "                          0        0.6        0.8\n"
                                  "*                   *   EZ_X   *   EZ_Y   *   EZ_Z  *\n"
                                  "                          0       -0.8        0.6 \n";
        QVERIFY2(saved.find(lines) != std::string::npos, saved.c_str());
    }

    // The page opened on a cylindrical system shows its index and type; Apply without an edit
    // keeps both, and the saved line still gives type 2.
    void coordinatePageOpenedOnACylindricalSystemKeepsItsIndexAndType() {
        Fixture f;
        CCoord local;
        local.m_id = 6;
        local.m_type = 1;
        local.m_origin = Pt(2, 0.5, -1);
        f.doc.m_coords.push_back(local);
        f.ShowList(PANEL_COORDINATES);
        f.second->ShowItem(EDITOR_COORD, 1);
        CCoordDlg* editor = f.Editor();
        QVERIFY(editor);
        QCOMPARE(editor->IdEdit()->text(), QString("6"));
        QVERIFY(editor->CylindricalButton()->isChecked());
        QVERIFY(!editor->CartesianButton()->isChecked());
        QCOMPARE((QStringList{editor->OriginCaption(0)->text(), editor->OriginCaption(1)->text()}),
                 (QStringList{"R:", "Theta:"}));
        // Apply stays off until something changes, so one value is edited to make it usable. The
        // key lands behind the "-1" because the cursor stands at the end of a text that was set.
        QTest::keyClicks(editor->ValueEdit(2), "5"); // origin Z -1 becomes -15
        QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
        QVERIFY(!editor->ApplyButton()->isEnabled());
        const CCoord& c = f.doc.m_coords[1];
        QCOMPARE(c.m_id, 6);
        QCOMPARE(c.m_type, 1);
        QCOMPARE(c.m_origin.m_z, -15.0);
        std::FILE* file = std::tmpfile();
        f.doc.WriteInputSections(file);
        std::string saved(static_cast<size_t>(std::ftell(file)), '\0');
        std::rewind(file);
        saved.resize(std::fread(saved.data(), 1, saved.size(), file));
        std::fclose(file);
        // The member's type 1 is written as 2 in the second column; the 2 after it is the origin's
        // R.
        QVERIFY2(saved.find("       6       2          2        0.5        -15\n") != std::string::npos, saved.c_str());
    }

    void coordinatePageAppliesNormalisedAxesAndRefusesDegenerateOnes() {
        Fixture f;
        CListEditDlg* page = f.ShowList(PANEL_COORDINATES);
        page->OnAdd();
        page->OnAdd();
        ClickRow(page, 1); // the selection is on row 1; the editor will be row 2's
        f.second->ShowItem(EDITOR_COORD, 2);
        CCoordDlg* editor = f.Editor();
        QVERIFY(editor);
        QVERIFY(!editor->ApplyButton()->isEnabled());

        // Length 5, so Apply must store (0.6, 0.8, 0).
        SetVector(editor, 3, 3, 4, 0);
        QVERIFY(editor->ApplyButton()->isEnabled());
        QTest::mouseClick(editor->CylindricalButton(), Qt::LeftButton);
        QCOMPARE(editor->OriginCaption(1)->text(), QString("Theta:"));
        editor->IdEdit()->setText("7");
        QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
        QVERIFY(!editor->ApplyButton()->isEnabled());
        // This reference stays valid to the end of the test, since no coordinate system is added
        // or deleted from here on.
        const CCoord& c = f.doc.m_coords[2];
        QCOMPARE(c.m_ex.m_x, 0.6);
        QCOMPARE(c.m_ex.m_y, 0.8);
        QCOMPARE(c.m_type, 1);
        QCOMPARE(c.m_id, 7);
        // After Apply the field shows the stored value, not the 3 that was typed.
        QCOMPARE(editor->ValueEdit(3)->text(), QString("0.6"));
        // The editor's own row is refreshed, not the selected one.
        QCOMPARE(RowTexts(page, 2), QStringList({"7", "Cylindrical", "COORD[7]"}));
        QCOMPARE(RowTexts(page, 1), QStringList({"1", "Carthesian", "COORD[1]"}));

        struct Refusal {
            double ex[3], ez[3];
            const char* id;
            const char* message;
        };
        // The system's own id, 7, does not count as taken, so the first three cases fail on their
        // axes alone. (0, 0, 2) and (0, 0, 1) are parallel despite their different lengths, and id
        // 1 belongs to the system in row 1.
        const Refusal refusals[] = {
            {{0, 0, 0}, {0, 0, 1}, "7", "The local unit vector x must not be zero."},
            {{1, 0, 0}, {0, 0, 0}, "7", "The local unit vector z must not be zero."},
            {{0, 0, 2}, {0, 0, 1}, "7", "The local unit vectors x and z must not be parallel."},
            {{1, 0, 0}, {0, 0, 1}, "1", "The index 1 is already used by another coordinate system."},
            {{1, 0, 0}, {0, 0, 1}, "0", "The index of a local coordinate system must be 1 or more."},
        };
        for (const Refusal& r : refusals) {
            // Each round clears the messages and sets both axes and the id anew, so nothing is
            // left over from the refusal before.
            f.rec.messages.clear();
            SetVector(editor, 3, r.ex[0], r.ex[1], r.ex[2]);
            SetVector(editor, 6, r.ez[0], r.ez[1], r.ez[2]);
            editor->IdEdit()->setText(r.id);
            QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
            QCOMPARE(QString::fromStdString(f.rec.LastText()), QString(r.message));
            // A refused change is still pending, so the user can correct it and apply again.
            QVERIFY(editor->ApplyButton()->isEnabled());
            QCOMPARE(c.m_ex.m_x, 0.6); // nothing stored
            QCOMPARE(c.m_id, 7);
        }

        // Another list replaced the coordinates in the first panel: its rows are left alone.
        f.doc.m_motions.m_motions.resize(3);
        CListEditDlg* motions = f.ShowList(PANEL_MOTIONS);
        SetVector(editor, 3, 1, 0, 0);
        SetVector(editor, 6, 0, 0, 1);
        editor->IdEdit()->setText("8");
        QTest::mouseClick(editor->ApplyButton(), Qt::LeftButton);
        QCOMPARE(c.m_id, 8);
        QCOMPARE(RowTexts(motions, 2), QStringList({"1", "Translation", "Translation"}));
    }

    // Edit, on the middle of three rows, opens the editor of that item, named by its id.
    void editOpensTheEditorOfTheChosenItem_data() {
        QTest::addColumn<int>("caseRow");
        // One row per list kind, carrying the index into EditCases(). The refresh test below takes
        // the same table.
        for (int c = 0; c < int(EditCases().size()); ++c)
            QTest::newRow(EditCases()[c].name) << c;
    }
    void editOpensTheEditorOfTheChosenItem() {
        QFETCH(int, caseRow);
        const EditCase& c = EditCases()[caseRow];
        Fixture f;
        c.setup(f.doc);
        CListEditDlg* page = f.ShowList(c.kind);
        QVERIFY(page);
        QCOMPARE(page->List()->rowCount(), 3);
        // Chosen without a click, since a click could open the editor by itself and the test is
        // about the Edit button.
        page->List()->SelectRow(1);
        page->EditButton()->click();
        QVERIFY2(f.second->Page(), "no editor opened");
        QCOMPARE(f.second->Index(), 1);
        const QString id = QString::fromStdString(page->List()->GetItemText(1, 0));
        // The space in front makes the whole number count: with id 5, a caption ending in "15"
        // does not pass.
        QVERIFY2(f.second->PageCaption().endsWith(" " + id), qPrintable(f.second->PageCaption()));
    }

    // A refresh that names no row (an item changed behind the list) redraws the row chosen by a
    // click, the middle of three, and leaves the others as they were.
    void aRefreshWithoutAnIndexRedrawsTheChosenRow_data() { editOpensTheEditorOfTheChosenItem_data(); }
    void aRefreshWithoutAnIndexRedrawsTheChosenRow() {
        QFETCH(int, caseRow);
        const EditCase& c = EditCases()[caseRow];
        Fixture f;
        c.setup(f.doc);
        CListEditDlg* page = f.ShowList(c.kind);
        QVERIFY(page);
        QCOMPARE(page->List()->rowCount(), 3);
        ClickRow(page, 1);
        FlushDeletes();
        QCOMPARE(page->List()->GetSelectionMark(), 1);
        // Read before the item changes, to compare the neighbouring rows with afterwards.
        const QStringList first = RowTexts(page, 0), last = RowTexts(page, 2);
        // No case uses 42 as an id, so finding it in the row proves that the row was drawn again.
        c.renumber(f.doc, 42);
        page->UpdateItem();
        QCOMPARE(RowTexts(page, 1).front(), QString("42"));
        QCOMPARE(RowTexts(page, 0), first);
        QCOMPARE(RowTexts(page, 2), last);
    }

    void materialPopupAddsInAnAcAnalysis() {
        Fixture f;
        f.doc.m_simulation.m_analysisType = 1;
        CListEditDlg* page = f.ShowList(PANEL_MATERIALS);
        QCOMPARE(page->List()->rowCount(), 0);
        QVERIFY(!page->DeleteButton()->isEnabled());
        QVERIFY(page->ExtendTotalBox()->isVisible());

        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        // The click returns while the menu is open, so the test can read its entries and trigger
        // one.
        QMenu* popup = page->Popup();
        QVERIFY(popup);
        QStringList texts;
        for (QAction* a : popup->actions())
            texts << a->text();
        QCOMPARE(texts, QStringList({"Volume", "Surface"}));
        popup->actions()[0]->trigger();
        QCOMPARE(f.doc.m_materials.m_materials.size(), std::size_t(1));
        QCOMPARE(RowTexts(page, 0), QStringList({"1", "Volume", "TOTAL"}));
        // Looks up the property of material 1. A negative result means there is none, so it is
        // checked before the colour is asked for.
        const int property = f.doc.m_pMesh->FindPropertyIndex(1);
        QVERIFY(property >= 0);
        QCOMPARE(page->List()->GetItemBkColor(0, 0), f.doc.m_pMesh->PropertyColour(property));
        QVERIFY(!page->DeleteButton()->isEnabled()); // one material
        QVERIFY(std::find(f.views.calls.begin(), f.views.calls.end(), "second 1") != f.views.calls.end());
        QCOMPARE(f.second->Page()->objectName(), QString("CMaterialVolumeDlg")); // the new material's editor

        QTest::mouseClick(page->AddButton(), Qt::LeftButton);
        // The menu is fetched again after the second click rather than reusing the earlier
        // pointer, which may be stale.
        page->Popup()->actions()[1]->trigger();
        QCOMPARE(RowTexts(page, 1), QStringList({"2", "Surface", "Non-magnetic plate"}));
        // With two materials one may go; with a single one Delete was off, so the list cannot be
        // emptied from here.
        QVERIFY(page->DeleteButton()->isEnabled());

        QTest::mouseClick(page->ExtendTotalBox(), Qt::LeftButton);
        QCOMPARE(f.doc.m_materials.m_extendTotal, 1);

        // In an electrostatic analysis a source is added at once, without a menu.
        f.doc.m_simulation.m_analysisType = 4;
        CListEditDlg* sources = f.ShowList(PANEL_FIELD_SOURCES);
        QTest::mouseClick(sources->AddButton(), Qt::LeftButton);
        QVERIFY(!sources->Popup());
        QCOMPARE(f.doc.m_fieldSources.GetCount(), 1);
        QCOMPARE(f.doc.m_fieldSources.GetAt(0)->m_type, int(fieldSource::SOURCE_EPOTSUF));
        QCOMPARE(sources->List()->rowCount(), 1);
    }
};

// Provides main() with an application object and runs the slots. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ListEditDlgTest)
#include "ListEditDlgTest.moc"
