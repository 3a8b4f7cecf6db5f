// The output request pages and their dialogs on the example project: what they store, the
// loop node text, the nodal-force regions, and the request saved, read back and saved again
// to the same bytes.

#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"
#include "results/LoopNodeText.h"
#include "results/PostOutput.h"
#include "results/gui/PostOutputDialogs.h"
#include "results/gui/PostOutputPages.h"
#include "sources/FieldSource.h"
#include "sources/MaterialSet.h"
#include "ScratchFolder.h"
#include "StandInRun.h"
#include "UserDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace postProcessorGUI;
using Page205 = CPostOutputOutputFileDlg;

namespace {

// The page is handed pointers to the document and to the request inside it, so the document must
// outlive the returned page. It has no parent window, which leaves the unique_ptr as its owner.
template <class Page>
std::unique_ptr<Page> MakePage(CTOLVDoc& doc) {
    auto page = std::make_unique<Page>(&doc.m_postOutput, &doc);
    page->Create(nullptr);
    return page;
}

void SetCheck(QListWidget* list, int row, bool on) { list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

// The example project opened, with a page of its request shown.
struct Example {
    // The order of these members matters. They are destroyed from the last to the first: the
    // window goes first and deletes the pages it parents, then the document those pages point
    // into, and at the end the folder the project was copied to.
    ScratchDir dir;
    CTOLVDoc doc;
    QWidget window;
    Example() { QVERIFY(doc.OpenDocumentFile(CopyExampleProject(dir.path()).string())); }
    // The window owns the page through its parent pointer, so the caller must not delete what is
    // returned. A test may call this twice on one document: the earlier page stays alive until the
    // window goes, and the new one is built from the values stored by then.
    template <class Page> Page* Show() {
        auto* page = new Page(&doc.m_postOutput, &doc, &window);
        page->Create(&window);
        window.resize(400, 900);
        page->resize(400, 900);
        // A child widget counts as visible only when its parent is shown too, so both the window
        // and the page need their call to show.
        window.show();
        page->show();
        return page;
    }
};

using userdriver::Press;
using userdriver::Printed;
using userdriver::SavedInput;
using userdriver::Set;
using userdriver::SetAll;

} // namespace

// The tests reach the request in two ways. Some create the dialogs directly on it and call their
// handlers, others drive shown pages by the labels of their controls. Either way the outcome is
// read from the request's own members and, in many tests, from the text that would be saved.
class OutputRequestPagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;

private slots:
    // Qt Test runs this before each test function and again before each of its data rows. The
    // checks on the number of messages rely on it, because they count from an empty record.
    void init() { rec = std::make_unique<platform::RecordingPlatform>(); }
    void cleanup() { rec.reset(); }

    // Both pages and the dialogs change the request; the file saved from it opens to pages that
    // show the same, and saving again gives the same bytes.
    void requestRoundTripsThroughTheSavedFile() {
        ScratchDir dir;
        CTOLVDoc doc;
        QVERIFY(doc.OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        // A reference into the document, so the checks after each block below read what that
        // block's page or dialog has just stored.
        auto& q = doc.m_postOutput;
        {
            // The page lives in a block of its own, so it is gone before the request is checked.
            // The comparisons after the block therefore depend on what Apply stored, not on a page
            // still open.
            auto page = MakePage<CPostDataCreateSelectionDlg>(doc);
            QCOMPARE(page->MaterialGrid()->GetItemCount(), 3);
            QCOMPARE(page->FilesList()->item(1)->text(), QString("current"));
            // The Apply button follows unsaved changes: off on a page just opened, on after an
            // edit, and off again once the edits are stored.
            QVERIFY(!page->ApplyPushButton()->isEnabled());
            // Rows count from 0, so this clears the second material. The same index is used later
            // to find its m_outputInPostFile at 0 and to find its row still cleared in the
            // document read back.
            page->MaterialGrid()->SetCheck(1, false);
            page->FormatCombo()->setCurrentIndex(7);
            SetCheck(page->FilesList(), 3, true);    // magnetic
            // For the magnetic file a ticked first detail stands for 1 and a cleared one for 2, so
            // the file box and this row together give the 2 expected below.
            SetCheck(page->DetailsList(), 0, false); // induced only: 2
            SetCheck(page->FilesList(), 6, true);    // element
            // The element file is 1 when ticked alone, and this detail raises it to 2.
            SetCheck(page->DetailsList(), 5, true);  // with property numbers
            SetCheck(page->MiscList(), 2, true);     // Joule losses averaged
            QVERIFY(page->ApplyPushButton()->isEnabled());
            QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
            QVERIFY(!page->ApplyPushButton()->isEnabled());
        }
        QCOMPARE(q.m_postFileFormat, 7);
        QCOMPARE(q.m_magneticFile, 2);
        QCOMPARE(q.m_elementFile, 2);
        QCOMPARE(q.m_average, 1);
        QCOMPARE(doc.m_materials.GetVolumeMaterial(1)->m_outputInPostFile, 0);
        {
            auto page = MakePage<Page205>(doc);
            // The button that opens the loop dialog depends on the state of its box on the page,
            // not on the stored request: it turns on below as soon as the box is checked, before
            // Apply is clicked.
            QVERIFY(!page->DefineButton(Page205::Flux)->isEnabled());
            for (auto c : {Page205::Flux, Page205::Currents, Page205::NodalForce, Page205::Integral, Page205::Energy})
                page->CheckBox(c)->setChecked(true);
            QVERIFY(page->DefineButton(Page205::Flux)->isEnabled());
            // The index in this list is the value stored: entry 1 ends up as m_ironLossKind 1.
            page->IronLossCombo()->setCurrentIndex(1);
            QVERIFY(page->IronLossButton()->isEnabled());
            QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
        }
        QCOMPARE(q.m_magneticFlux, 1);
        QCOMPARE(q.m_currentFlux, 1);
        QCOMPARE(q.m_ironLossKind, 1);

        // Loops by nodes, typed with commas and semicolons.
        {
            // The second argument selects how loops are defined. It is 0 here, where node ids are
            // typed, and 1 in the test further down that works with a single id per loop. The
            // dialog edits the vector it is given.
            CPostOutputLoopDlg loops(&q.m_loops, 0);
            loops.OnAdd();
            loops.m_nodeEdit->setPlainText("11, 12; 13\n14");
            // This second Add does two things: it stores the text shown as the first loop, then
            // appends another loop. That is how loop 0 gets its four nodes 11, 12, 13 and 14
            // although OK is pressed while loop 1 is shown.
            loops.OnAdd();
            loops.m_grid->SelectRow(1);
            loops.m_nodeEdit->setPlainText("21 22 23");
            // Accepting stores the loop on display, so the text typed for loop 1 needs no further
            // Add.
            loops.accept();
            QCOMPARE(loops.result(), int(QDialog::Accepted));
        }
        QCOMPARE(q.m_loops.size(), size_t(2));
        QCOMPARE(q.m_loops[0].m_nodeCount, 4);
        QCOMPARE(q.m_loops[0].m_nodeIds[3], 14);
        // Surfaces, with the "current_flux file".
        {
            CPostOutputCurrentFluxDlg surfaces(&q, &doc);
            QVERIFY(surfaces.m_properties->GetItemCount() > 0);
            // The selection survives an Add, which is why the next two calls take the same
            // property.
            surfaces.m_properties->SelectRow(0);
            surfaces.OnAdd();
            surfaces.OnAdd(); // the same surface twice is written twice
            // The box on the page stored 1 for the currents. Ticking the file here turns that into
            // 2, so one member carries both choices.
            surfaces.m_fileCheck->setChecked(true);
            surfaces.accept();
        }
        QCOMPARE(q.m_fluxSurfaces.size(), size_t(2));
        QCOMPARE(q.m_currentFlux, 2);
        // Integration points, material 3 and the coil.
        {
            CPostOutputIntegralDlg integral(&q, &doc);
            integral.m_add->click();
            integral.m_grid->SetItemText(0, 1, "0.25");
            // Points are not kept in the order they were added. The 0.25 typed while the grid had
            // a single row is found at index 1 after this second Add, as the check on
            // m_integPoints[1] shows.
            integral.m_add->click();
            integral.m_grid->SetItemText(1, 2, "-1e-3");
            integral.m_domains->item(2)->setCheckState(Qt::Checked);
            integral.m_coils->item(0)->setCheckState(Qt::Checked);
            // The first index is the axis and the second the value stored for it: [2][2] is the Z
            // axis with value 2, which ends in m_symmetryZ.
            integral.m_symmetry[2][2]->setChecked(true);
            integral.m_meshInputCheck->setChecked(true);
            integral.accept();
        }
        QCOMPARE(q.m_integPoints.size(), size_t(2));
        QCOMPARE(q.m_integPoints[1].m_y, 0.25);
        QCOMPARE(q.m_symmetryZ, 2);
        QCOMPARE(q.m_meshInput, 1);
        // One nodal-force region holding materials 1 and 2.
        {
            CPostOutputNodalForceDlg regions(&q, &doc);
            // No region is selected by hand afterwards, so both domains go to the region this call
            // creates. The label checked below shows it, with domain number 2 in row 1 and region
            // number 1.
            regions.OnNewRegion();
            regions.m_domains->setCurrentRow(0);
            regions.OnAddDomain();
            regions.m_domains->setCurrentRow(1);
            regions.OnAddDomain();
            QCOMPARE(regions.m_domains->item(1)->text(), QString("2: [Region  1]"));
            regions.accept();
            QCOMPARE(regions.result(), int(QDialog::Accepted));
        }
        QCOMPARE(q.m_nodalForceMode, 2);
        // The dialog for the iron-loss constants is not opened in this test, so the frequency is
        // set directly on the request before saving.
        q.m_ironLossFrequency = 60.0;

        const auto first = dir / "first.vdr";
        QVERIFY(doc.SaveDocument(first.string(), false));
        // The whole file is kept as bytes. Besides the two searches below, it is the reference for
        // the second save at the end.
        const std::string saved = ReadFileBytes(first);
        QVERIFY(saved.find("* NO_FORCE_REGIONS *") != std::string::npos);
        QVERIFY(saved.find("* IRON_LOSS = 1 *") != std::string::npos);

        // A separate document makes the file the only way for the values to get here. A member
        // that is saved but not read back would show up as a difference in the second save.
        CTOLVDoc again;
        QVERIFY(again.OpenDocumentFile(first.string()));
        {
            auto page = MakePage<CPostDataCreateSelectionDlg>(again);
            QVERIFY(!page->MaterialGrid()->GetCheck(1));
            QCOMPARE(page->FormatCombo()->currentIndex(), 7);
            QCOMPARE(page->DetailsList()->item(0)->checkState(), Qt::Unchecked);
            QCOMPARE(page->FilesList()->item(3)->checkState(), Qt::Checked);
            // Apply is called directly because the button is off while a page is unchanged. Every
            // control has to turn back into the value it was loaded from, or the byte comparison
            // at the end fails.
            QVERIFY(page->Apply()); // unchanged page: the same values again
            auto out = MakePage<Page205>(again);
            QVERIFY(out->CheckBox(Page205::Currents)->isChecked());
            // The box has two states but the member has three values in use. A plain write of the
            // checked box would turn the stored 2 into 1, so Apply must leave an existing 2 alone.
            QVERIFY(out->Apply()); // keeps the "current_flux file" choice
        }
        QCOMPARE(again.m_postOutput.m_currentFlux, 2);
        QCOMPARE(again.m_postOutput.m_loops.size(), size_t(2));
        const auto second = dir / "second.vdr";
        QVERIFY(again.SaveDocument(second.string(), false));
        QCOMPARE(ReadFileBytes(second), saved);
    }

    // A loop chosen in the grid shows its own id, and OK keeps each loop's id (the handler
    // once read the previous loop's mark and wrote its id into the chosen loop).
    void choosingALoopShowsItsOwnId_data() {
        // Both rows expect the same outcome. They differ in how the selection arrives: through a
        // mouse event, or through the selection model with no mouse event at all.
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("assistive tool") << false;
    }
    void choosingALoopShowsItsOwnId() {
        QFETCH(bool, byClick);
        // Two different ids, so that showing or storing the wrong loop's id is visible. The dialog
        // writes into this vector, which is checked again after OK.
        std::vector<postProcessor::CPostOutputLoop> loops(2);
        loops[0].m_materialId = 3;
        loops[1].m_materialId = 12;
        CPostOutputLoopDlg dlg(&loops, 1);
        dlg.show();
        // The click below is aimed at a cell's rectangle on screen, and that rectangle is
        // dependable only after the window has been laid out and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.m_idEdit->text(), QStringLiteral("3"));
        // The other branch changes the selection without moving the current index, since select on
        // a Qt selection model leaves that index alone. The dialog therefore has to react to the
        // selection itself, not just to clicks or to a new current cell.
        if (byClick)
            QTest::mouseClick(dlg.m_grid->viewport(), Qt::LeftButton, {},
                              dlg.m_grid->visualRect(dlg.m_grid->model()->index(1, 1)).center());
        else
            dlg.m_grid->selectionModel()->select(dlg.m_grid->model()->index(1, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(dlg.m_idEdit->text(), QStringLiteral("12"));
        // OK writes the id on display into the chosen loop. If the edit still held 3 at this
        // point, loops[1] would lose its 12.
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(loops[0].m_materialId, 3);
        QCOMPARE(loops[1].m_materialId, 12);
    }

    // The loop dialog refuses node texts with other characters or more than 100 ids, and
    // keeps the dialog open; fewer than 3 nodes are refused as before.
    void loopNodeTextIsCheckedBeforeItIsStored() {
        // One loop and one dialog serve every case. A refusal must leave the dialog usable,
        // because the valid text at the end is entered in the same one.
        std::vector<postProcessor::CPostOutputLoop> loops(1);
        CPostOutputLoopDlg dlg(&loops, 0);
        dlg.m_grid->SelectRow(0);
        struct Case {
            QString text;
            std::string message;
        };
        // The ids 1 to 101, one more than a loop may hold.
        std::string many;
        for (int i = 1; i <= 101; ++i)
            many += std::to_string(i) + " ";
        const Case cases[] = {{"1, 2 x 3", postProcessor::kLoopNodeBadText},
                              {QString::fromStdString(many), postProcessor::kLoopNodeTooManyText},
                              {"1;2", "Input at least 3 pairs of data !"}};
        for (const Case& c : cases) {
            // Cleared for each case, so that LastText can only be the message of this case and not
            // one left from the case before.
            rec->messages.clear();
            dlg.m_nodeEdit->setPlainText(c.text);
            dlg.accept();
            QCOMPARE(rec->LastText(), c.message);
            QVERIFY(dlg.result() != QDialog::Accepted);
        }
        // Three ids is the smallest number taken, and semicolons without spaces are enough to
        // separate them.
        dlg.m_nodeEdit->setPlainText("1;2;3");
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(loops[0].m_nodeCount, 3);
    }

    // "Post files": each file, with and without its detail, reaches its own member and its
    // column of the file line, and nothing else.
    void postFilesEachReachItsMemberAndColumn_data() {
        // The members column lists the eleven stored values in the order of the comment above it.
        // Nearly every row has a single value other than 0, so a file that reached the wrong
        // member would be seen in two places.
        QTest::addColumn<QStringList>("files");   // ticked in "Files:"
        QTest::addColumn<QStringList>("details"); // ticked in "Outputted files details:"
        QTest::addColumn<int>("nodalForce");      // the request's "Nodal force [N]"
        // post_geom current magnetic force_J_B force disp element heat magnetization iron_loss COIL_force
        QTest::addColumn<QList<int>>("members");
        QTest::newRow("none") << QStringList{} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("post_geom") << QStringList{"post_geom"} << QStringList{} << 0 << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("current") << QStringList{"current"} << QStringList{} << 0 << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("magnetic induced") << QStringList{"magnetic"} << QStringList{} << 0 << QList<int>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("magnetic total") << QStringList{"magnetic"} << QStringList{"magnetic:  Total flux/Induced only"} << 0
                                        << QList<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("force_J_B density") << QStringList{"force_J_B"} << QStringList{} << 0 << QList<int>{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("force_J_B total") << QStringList{"force_J_B"} << QStringList{"forceJ_B:  Total [N]/Density [N/m3]"} << 0
                                         << QList<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        // "As nodal force" counts only while the request asks for nodal forces.
        QTest::newRow("force_J_B as nodal force, no nodal force") << QStringList{"force_J_B"} << QStringList{"forceJ_B:  Regular/As nodal force"} << 0
                                                                 << QList<int>{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
        // Two details combine in one number. Total alone gives 1, and "As nodal force" turns that
        // into -1. The row before has no nodal force in the request, so the same detail has no
        // effect there and the density value 2 is stored.
        QTest::newRow("force_J_B as nodal force") << QStringList{"force_J_B"}
                                                  << QStringList{"forceJ_B:  Total [N]/Density [N/m3]", "forceJ_B:  Regular/As nodal force"} << 1
                                                  << QList<int>{0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("nodal force alone leaves force_J_B") << QStringList{} << QStringList{"forceJ_B:  Regular/As nodal force"} << 1
                                                            << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("force density") << QStringList{"force"} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
        // This works like the row for force_J_B: total gives 1, and the shell detail makes it -1
        // while the request has nodal forces. Without them the shell detail is ignored, as the
        // next row shows with 2.
        QTest::newRow("force total for shells") << QStringList{"force"}
                                                << QStringList{"force:     Total [N]/Density [N/m3]", "force:     Regular/For shell elem."} << 1
                                                << QList<int>{0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0};
        QTest::newRow("force for shells, no nodal force") << QStringList{"force"} << QStringList{"force:     Regular/For shell elem."} << 0
                                                         << QList<int>{0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
        QTest::newRow("disp") << QStringList{"disp"} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("element") << QStringList{"element"} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
        QTest::newRow("element with property") << QStringList{"element"} << QStringList{"element:   Default/Add Prop.No"} << 0
                                               << QList<int>{0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0};
        QTest::newRow("heat") << QStringList{"heat"} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        QTest::newRow("magnetization M") << QStringList{"magnetization"} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        // Here the sign carries the choice between the two quantities: 1 for M and -1 for H.
        QTest::newRow("magnetization H") << QStringList{"magnetization"} << QStringList{"magnetization: Default:M[T]/H[A/m]"} << 0
                                         << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0};
        QTest::newRow("iron_loss per kg") << QStringList{"iron_loss"} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        QTest::newRow("iron_loss per m3") << QStringList{"iron_loss"} << QStringList{"iron_loss: [W/kg]/[W/m3]"} << 0
                                          << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
        QTest::newRow("COIL_force") << QStringList{"COIL_force"} << QStringList{} << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        // A detail without its file stores nothing.
        QTest::newRow("details alone") << QStringList{}
                                       << QStringList{"magnetic:  Total flux/Induced only", "element:   Default/Add Prop.No",
                                                      "magnetization: Default:M[T]/H[A/m]", "iron_loss: [W/kg]/[W/m3]"}
                                       << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    void postFilesEachReachItsMemberAndColumn() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, details);
        QFETCH(int, nodalForce);
        QFETCH(QList<int>, members);
        Example f;
        auto& q = f.doc.m_postOutput;
        // These three are cleared so that the ticked files alone decide the result. The "none" row
        // expects eleven zeros, which also shows that the example leaves the other eight at 0.
        for (int* m : {&q.m_meshFile, &q.m_currentFile, &q.m_magneticFile})
            *m = 0;
        // Set before the page is built, because two of the details count only while nodal forces
        // are requested.
        q.m_nodalForce = nodalForce;
        auto* page = f.Show<CPostDataCreateSelectionDlg>();
        for (const QString& file : files)
            DRIVE(Set(page, "Files", file + "=on"));
        for (const QString& detail : details)
            DRIVE(Set(page, "Outputted files details", detail + "=on"));
        // In the "none" row nothing has been changed, so the button may be off and there is
        // nothing to press.
        if (page->ApplyPushButton()->isEnabled())
            DRIVE(Press(page, "Apply"));
        // The request is captured by reference, so each call reads its present values. The list is
        // compared once after the first page and once after the second.
        auto stored = [&q] {
            return QList<int>{q.m_meshFile,         q.m_currentFile,       q.m_magneticFile, q.m_forceJBFile,
                              q.m_forceNodalFile,   q.m_displacementFile,  q.m_elementFile,  q.m_heatFile,
                              q.m_magnetizationFile, q.m_ironLossFile,      q.m_coilForceFile};
        };
        QCOMPARE(stored(), members);
        // The page opened again shows what is stored: a change and its undoing keep it.
        auto* again = f.Show<CPostDataCreateSelectionDlg>();
        DRIVE(Set(again, "Miscellaneous", "Element=on"));
        DRIVE(Set(again, "Miscellaneous", "Element=off"));
        if (again->ApplyPushButton()->isEnabled())
            DRIVE(Press(again, "Apply"));
        QCOMPARE(stored(), members);
        const QList<int>& m = members;
        // The file differs from the members in two places. An induced-only magnetic file is stored
        // as 2 but written as -1, and the E column is written as a fixed 0 before the last one, so
        // eleven members fill twelve columns.
        const std::string line = Printed("   %d     %d         %d          %d             %d             %d            "
                                         "%d         %d        %d         %d        %d        %d\n",
                                         m[0], m[1], m[2] == 2 ? -1 : m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], 0, m[10]);
        HOLDS_LINES(SavedInput(f.doc), "* MESH * CURRENT * MAGNETIC * FORCE_J_B* FORCE_NODAL * DISPLACEMENT * ELEMENT *  "
                                       "HEAT * MAGNETIZATION * IRON_LOSS * E * COIL_force *\n" + line);
    }

    // "Post files": the format, the materials and each miscellaneous option reach their members
    // and the format line.
    void postFormatMaterialsAndOptionsReachTheFormatLine_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("option"); // the one "Miscellaneous:" row ticked, -1 none
        QTest::addColumn<int>("cleared"); // the material row cleared, -1 none
        // The code is the number at the start of the text and not the position in this array: "12.
        // NUBRA_CSV" is the sixth entry here and is stored as 12.
        const char* formats[] = {"0. no-result", "1. I-DEAS", "4. PRELK", "6. VINTA", "8. HyperView", "12. NUBRA_CSV"};
        const int codes[] = {0, 1, 4, 6, 8, 12};
        // Six rows, with option running from -1 to 4. The formula for the cleared material gives
        // 1, 2, -1, 0, 1, 2 in that order: option 2 gives 5 % 4 - 1 = 0. Each of the three
        // materials is thus cleared at least once, and one row clears none.
        for (int option = -1; option < 5; ++option)
            QTest::addRow("option %d", option) << formats[option + 1] << codes[option + 1] << option << (option + 3) % 4 - 1;
    }
    void postFormatMaterialsAndOptionsReachTheFormatLine() {
        QFETCH(QString, format);
        QFETCH(int, code);
        QFETCH(int, option);
        QFETCH(int, cleared);
        const char* options[5] = {"Element", "Node", "Joule losses averaged", "VINTA Wide", "Print all surfaces"};
        Example f;
        auto& q = f.doc.m_postOutput;
        auto* page = f.Show<CPostDataCreateSelectionDlg>();
        DRIVE(Set(page, "Post data file format", format));
        // Every option is set explicitly, on or off, so the result does not depend on what the
        // example project had stored.
        for (int o = 0; o < 5; ++o)
            DRIVE(Set(page, "Miscellaneous", QString(options[o]) + (o == option ? "=on" : "=off")));
        if (cleared >= 0) {
            page->MaterialGrid()->SetCheck(cleared, false);
            DRIVE(Set(page, "Materials", QString("row %1").arg(cleared)));
        }
        DRIVE(Press(page, "Apply"));
        const QList<int> stored = {q.m_elemOut, q.m_nodeOut, q.m_average, q.m_wide, q.m_surfaceOption};
        // Same order as the options array above, so the option number is also the index of the
        // single 1.
        QList<int> expected(5, 0);
        if (option >= 0)
            expected[option] = 1;
        QCOMPARE(stored, expected);
        std::string ids;
        // Material ids in the file are the row plus 1, five characters wide. With row 1 cleared
        // the text is "    1    3" and the count is 2. With nothing cleared no ids are collected,
        // and the count written is 0 although all three materials are included.
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(f.doc.m_materials.GetVolumeMaterial(r)->m_outputInPostFile, r == cleared ? 0 : 1);
            if (cleared >= 0 && r != cleared)
                ids += Printed("%5d", r + 1);
        }
        const std::string saved = SavedInput(f.doc);
        // The last part checks what follows the format line. With a material cleared it is the
        // list of ids, otherwise it must be the header of the file line, which shows that no list
        // was written in between.
        HOLDS_LINES(saved, "* POST_DATA_FILE * ELEM_OUT * NODE_OUT *NUMBER_OUTPUT_MATS * AVERAGE * WIDE * SUF_OPTION *\n" +
                               Printed("        %d             %d         %d           %d                %d            %d          %d\n",
                                       code, expected[0], expected[1], cleared >= 0 ? 2 : 0, expected[2], expected[3], expected[4]) +
                               (cleared >= 0 ? "* MATERIAL_ID_NUMBERS *\n" + ids + "\n" : std::string("* MESH * CURRENT")));
    }

    // Result "output" file: each box alone, and each iron-loss kind, reaches its own member and
    // its column of the potential, flux and force lines.
    void outputBoxesEachReachTheirMemberAndColumn_data() {
        // A text beginning with "Iron loss=" names an entry of the iron-loss list, and the other
        // texts are labels of check boxes. An empty text changes nothing.
        QTest::addColumn<QString>("box");     // the one box ticked, or "Iron loss=<kind>"
        // mesh A V joule energy integral flux currents nodal lorentz ironLoss
        QTest::addColumn<QList<int>>("members");
        QTest::newRow("none") << "" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("mesh") << "Mesh" << QList<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("A") << "Vector potential A" << QList<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("V") << "Scalar potential V" << QList<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("joule") << "Joule losses [W]" << QList<int>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("energy") << "Magnetic energy [J]" << QList<int>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
        QTest::newRow("integral") << "Integral B" << QList<int>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        QTest::newRow("fluxes") << "Magnetic fluxes [Wb.]" << QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};
        QTest::newRow("currents") << "Total curents [A]" << QList<int>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
        QTest::newRow("nodal force") << "Nodal force [N]" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0};
        QTest::newRow("lorentz") << "Lorentz force" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        QTest::newRow("peak") << "Iron loss=Peak type" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        QTest::newRow("waveform") << "Iron loss=Waveform type" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    }
    void outputBoxesEachReachTheirMemberAndColumn() {
        QFETCH(QString, box);
        QFETCH(QList<int>, members);
        Example f;
        auto& q = f.doc.m_postOutput;
        auto* page = f.Show<Page205>();
        // The prefix "Iron loss=" is ten characters long, so mid(10) leaves the name of the entry,
        // such as "Peak type".
        if (box.startsWith("Iron loss="))
            DRIVE(Set(page, "Iron loss", box.mid(10)));
        else if (!box.isEmpty())
            DRIVE(Set(page, box, "on"));
        if (!box.isEmpty())
            DRIVE(Press(page, "Apply"));
        // In the order of the members column. The values are not cleared beforehand, so the "none"
        // row also checks that the example starts with all eleven at 0.
        const QList<int> stored = {q.m_outputMesh, q.m_outputA,      q.m_outputV,     q.m_jouleLoss,
                                   q.m_magneticEnergy, q.m_integral, q.m_magneticFlux, q.m_currentFlux,
                                   q.m_nodalForce, q.m_lorentzForce, q.m_ironLossKind};
        QCOMPARE(stored, members);
        const QList<int>& m = members;
        // The columns do not follow the order of the members. Joule losses, m[3], go under HEAT,
        // and the force line starts with the Lorentz force, m[9], before the nodal force, m[8].
        // The B, J_Q and Q_AVERAGE columns stay 0 in every row.
        HOLDS_LINES(SavedInput(f.doc),
                    "*   MESH   *   A   *   V   *   B   *   B_INTEG *    J_Q  *\n" +
                        Printed("      %2d      %2d    %2d      %2d       %2d        %2d\n", m[0], m[1], m[2], 0, m[5], 0) +
                        "*  Q_AVERAGE *  HEAT  *  MAG_FLUX  * CUR_FLUX *\n" +
                        Printed("       %d          %d        %d          %d\n", 0, m[3], m[6], m[7]) +
                        "* FORCE_J_B * FORCE_NODAL *  MAGNETIC_ENERGY * IRON_LOSS *\n" +
                        Printed("    %d           %d         %d         %d\n", m[9], m[8], m[4], m[10]));
    }

    // The integration dialog: every control a value of its own reaches its member and its place
    // in the integration block.
    void integrationEveryControlReachesItsMemberAndLine() {
        Example f;
        auto& q = f.doc.m_postOutput;
        // Each axis a value of its own: each shows its own on opening, and each changes.
        q.m_symmetryX = 0;
        q.m_symmetryY = 1;
        q.m_symmetryZ = 2;
        q.m_rotation = 5;
        // The two check boxes start in opposite states, option off and mesh input on, and both are
        // reversed in the dialog. A mix-up of the two would be seen on opening and again after OK.
        q.m_integPointChoice = 1;
        q.m_integOption = 0;
        q.m_meshInput = 1;
        auto* page = f.Show<Page205>();
        DRIVE(Set(page, "Integral B", "on"));
        DRIVE(Press(page, "Apply"));
        // The steps for the dialog are handed over before the button that opens it is pressed,
        // because that press does not return until the modal dialog has closed.
        userdriver::WhenModal<CPostOutputIntegralDlg>([](CPostOutputIntegralDlg* dlg) {
            for (int axis = 0; axis < 3; ++axis)
                QVERIFY2(dlg->m_symmetry[axis][axis]->isChecked(), qPrintable(QString("axis %1").arg(axis)));
            QCOMPARE(dlg->m_rotationEdit->text(), QString("5"));
            QCOMPARE(dlg->m_pointsCombo->currentIndex(), 1);
            QCOMPARE((QList<bool>{dlg->m_integOptionCheck->isChecked(), dlg->m_meshInputCheck->isChecked()}),
                     (QList<bool>{false, true}));
            // Each axis gets a value different from its old one and from the other two: X goes
            // from 0 to 1, Y from 1 to 2 and Z from 2 to 0. The entry "3. 16" is stored as its
            // index, 2, and domain 2 is the material at index 1.
            DRIVE(SetAll(dlg, {{"X = 0/Symmetry (Bn=0)", "on"},
                               {"Y = 0/Antisymmetry (Ht=0)", "on"},
                               {"Z = 0/No symmetry", "on"},
                               {"Rotational symmetry", "7"},
                               {"Integration points", "3. 16"},
                               {"Integration option", "on"},
                               {"Mesh input", "off"},
                               {"Select domains included in integration", "2=on"},
                               {"Select coils included in integration", "1=on"}}));
            // The new point has to exist before its cells can be filled. The cell texts below give
            // row, column and value, with columns 0 to 2 for x, y and z.
            DRIVE(Press(dlg, "Add"));
            DRIVE(SetAll(dlg, {{"Integration point coordinates", "0 0=0.5"},
                               {"Integration point coordinates", "0 1=-1.5"},
                               {"Integration point coordinates", "0 2=2.25"}}));
            DRIVE(Press(dlg, "OK"));
            // A dialog still visible here would mean that OK refused one of the values.
            QVERIFY(!dlg->isVisible());
        });
        DRIVE(Press(page, "Define  integration"));
        QCOMPARE(q.m_symmetryX, 1);
        QCOMPARE(q.m_symmetryY, 2);
        QCOMPARE(q.m_symmetryZ, 0);
        QCOMPARE(q.m_rotation, 7);
        QCOMPARE(q.m_integPointChoice, 2);
        QCOMPARE(q.m_integOption, 1);
        QCOMPARE(q.m_meshInput, 0);
        QCOMPARE(q.m_integPoints.size(), size_t(1));
        QCOMPARE(q.m_integPoints[0].m_x, 0.5);
        QCOMPARE(q.m_integPoints[0].m_y, -1.5);
        QCOMPARE(q.m_integPoints[0].m_z, 2.25);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.doc.m_materials.GetVolumeMaterial(i)->m_bIntegMaterial, i == 1 ? 1 : 0);
        QCOMPARE(f.doc.m_fieldSources.GetCoil(0)->m_bIntegCoil, 1);
        // The symmetries are written with other numbers than they are stored with: 1 stays 1, 2
        // becomes -1 and 0 stays 0. The counts of points, materials and coils come before their
        // lists, and the ids in those lists start at 1.
        HOLDS_LINES(SavedInput(f.doc), "* X_SYMMETRY * Y_SYMMETRY * Z_SYMMETRY * ROTATION *\n"
                                       "       1         -1           0          7\n"
                                       "* NO_POINTS * NO_MAT_IDS * NO_COIL_SERIES * INTEG_OPT * MESH_INPUT *\n"
                                       "       1         1           1     1     0\n"
                                       "*    XP    *    YP    *    ZP    *\n"
                                       "           0.5           -1.5           2.25\n"
                                       "*  MAT_IDS   *\n"
                                       "    2\n"
                                       "*  COIL_SERIES_NOS   *\n"
                                       "    1\n");
    }

    // The rotational symmetry at both of its limits: the limit is taken, a step past it refused
    // with the range, and a refused OK stores nothing, the symmetries neither.
    void integrationRotationAtItsLimits_data() {
        // The limits 1 and 36000 are taken, and their neighbours 0 and 36001 are refused.
        pagetest::RangeRows({{"Rotational symmetry", "1", "36000", "0", "36001"}});
        // A word is refused for another reason than a number out of range, and its message does
        // not mention the range.
        QTest::newRow("not a number") << "Rotational symmetry" << "two" << false;
    }
    void integrationRotationAtItsLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Example f;
        auto& q = f.doc.m_postOutput;
        // A value inside the range that none of the rows types, so a refused OK can be told from
        // one that stored something.
        q.m_rotation = 5;
        CPostOutputIntegralDlg dlg(&q, &f.doc);
        // Shown without a modal loop, so the test goes on by itself and can ask afterwards whether
        // the dialog has closed.
        dlg.show();
        // The symmetry is changed together with the rotation on purpose. It is valid in every row,
        // so X still being 0 after a refusal shows that the rotation is checked before anything is
        // stored.
        DRIVE(SetAll(&dlg, {{"X = 0/Antisymmetry (Ht=0)", "on"}, {field, text}}));
        DRIVE(Press(&dlg, "OK"));
        QCOMPARE(dlg.isVisible(), !taken);
        QCOMPARE(q.m_rotation, taken ? text.toInt() : 5);
        QCOMPARE(q.m_symmetryX, taken ? 2 : 0);
        QCOMPARE(rec->messages.size(), size_t(taken ? 0 : 1));
        if (!taken)
            QCOMPARE(rec->LastText(), std::string(text == "two" ? "Rotational symmetry: Enter an integer."
                                                                 : "Rotational symmetry: Enter an integer between 1 and 36000."));
    }

    // The loop dialog, opened from the page, for each way of defining the loops: two loops with
    // values of their own reach the request and the loop block.
    void loopsEveryControlReachesItsMemberAndLine_data() {
        // The block is the expected text of the saved file. Its second line holds the number of
        // loops and the read option, "2 0" for nodes. Loops by nodes then give a node count and
        // the ids, the other two kinds one id for each loop under their own header.
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("readOption");
        QTest::addColumn<QString>("block");
        QTest::newRow("nodes") << "defined by nodes" << 0
                               << "*  NO_LOOPS *  READ_OPTION *\n2 0\n* NO_NODES *\n3\n* NODE_IDS *\n    11     12     13 \n"
                                  "* NO_NODES *\n4\n* NODE_IDS *\n    21     22     23     24 \n";
        QTest::newRow("lines") << "defined by line sequences" << 1
                               << "*  NO_LOOPS *  READ_OPTION *\n2 1\n* LINE_MAT_ID *\n    12\n* LINE_MAT_ID *\n     5\n";
        QTest::newRow("surfaces") << "defined by surface sequences" << 2
                                  << "*  NO_LOOPS *  READ_OPTION *\n2 2\n* S_MAT_ID *\n    12\n* S_MAT_ID *\n     5\n";
    }
    void loopsEveryControlReachesItsMemberAndLine() {
        QFETCH(QString, option);
        QFETCH(int, readOption);
        QFETCH(QString, block);
        Example f;
        auto& q = f.doc.m_postOutput;
        auto* page = f.Show<Page205>();
        DRIVE(Set(page, "Magnetic fluxes [Wb.]", "on"));
        DRIVE(Press(page, "Apply"));
        // Captured by value, so the steps carry their own copies of the two settings.
        userdriver::WhenModal<CPostOutputLoopDlg>([option, readOption](CPostOutputLoopDlg* dlg) {
            DRIVE(Press(dlg, "Add"));
            DRIVE(Set(dlg, option, "on"));
            // With nodes, Add and OK store the loop on display, so no Update is needed. The else
            // branch serves both lines and surfaces, which share the "Line ID" field.
            if (readOption == 0) {
                DRIVE(Set(dlg, "Node IDs", "11 12 13"));
                DRIVE(Press(dlg, "Add"));
                // The text mixes Windows line ends with a space, and still has to give the four
                // ids 21 to 24.
                DRIVE(SetAll(dlg, {{"Loops", "row 1"}, {"Node IDs", "21\r\n22\r\n23 24"}}));
            } else {
                DRIVE(Set(dlg, "Line ID", "12"));
                DRIVE(Press(dlg, "Add"));
                DRIVE(SetAll(dlg, {{"Loops", "row 1"}, {"Line ID", "5"}}));
                // Update brings the typed id into the grid while the dialog is still open, and the
                // next check reads it there, before OK could have stored it.
                DRIVE(Press(dlg, "Update"));
                QCOMPARE(dlg->m_grid->GetItemText(1, 2), std::string("5"));
            }
            DRIVE(Press(dlg, "OK"));
            QVERIFY(!dlg->isVisible());
        });
        DRIVE(Press(page, "Define loops"));
        QCOMPARE(q.m_loopReadOption, readOption);
        QCOMPARE(q.m_loops.size(), size_t(2));
        if (readOption == 0) {
            QCOMPARE(q.m_loops[0].m_nodeCount, 3);
            QCOMPARE(q.m_loops[1].m_nodeCount, 4);
            QCOMPARE(q.m_loops[1].m_nodeIds[3], 24);
        } else {
            QCOMPARE(q.m_loops[0].m_materialId, 12);
            QCOMPARE(q.m_loops[1].m_materialId, 5);
        }
        HOLDS_LINES(SavedInput(f.doc), block.toStdString());
    }

    // A loop by nodes takes 3 to 100 node ids. Both OK and Add store the loop shown, and so both check it; a refused Add adds no loop.
    void loopNodeCountAtItsLimits_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("taken");
        // Eight rows: both buttons with the smallest and largest count taken, 3 and 100, and with
        // the counts just outside, 2 and 101.
        for (const char* button : {"OK", "Add"}) {
            QTest::addRow("%s 3", button) << button << 3 << true;
            QTest::addRow("%s 100", button) << button << 100 << true;
            QTest::addRow("%s 2", button) << button << 2 << false;
            QTest::addRow("%s 101", button) << button << 101 << false;
        }
    }
    void loopNodeCountAtItsLimits() {
        QFETCH(QString, button);
        QFETCH(int, count);
        QFETCH(bool, taken);
        // The list starts with one empty loop, which the dialog shows on opening. The ids typed
        // below therefore belong to loops[0], with no row selected first.
        std::vector<postProcessor::CPostOutputLoop> loops(1);
        CPostOutputLoopDlg dlg(&loops, 0);
        dlg.show();
        QStringList ids;
        for (int i = 1; i <= count; ++i)
            ids << QString::number(i);
        DRIVE(Set(&dlg, "Node IDs", ids.join(' ')));
        DRIVE(Press(&dlg, button));
        const bool ok = button == "OK";
        // The dialog closes in one case only: OK with a valid count. Add leaves it open even when
        // it succeeds.
        QCOMPARE(dlg.isVisible(), !(taken && ok));
        QCOMPARE(rec->messages.size(), size_t(taken ? 0 : 1));
        // A successful Add stores the text in the first loop and appends a second. OK, and a
        // refusal by either button, leave the list at one loop, and the grid has to show the same
        // number of rows.
        QCOMPARE(loops.size(), size_t(taken && !ok ? 2 : 1));
        QCOMPARE(dlg.m_grid->GetItemCount(), int(loops.size()));
        if (taken)
            QCOMPARE(loops[0].m_nodeCount, count);
    }

    // The iron-loss constants, from the page, each a value of its own, reach their members and
    // the IRON_LOSS block; a word, or a frequency not above 0, is refused and stores nothing.
    void ironLossConstantsReachTheirMembersAndLine() {
        Example f;
        auto& q = f.doc.m_postOutput;
        auto* page = f.Show<Page205>();
        // The list entry is chosen but not yet applied. The constants can be edited all the same,
        // and the kind itself is stored by the Apply further down.
        DRIVE(Set(page, "Iron loss", "Peak type"));
        // One dialog goes through three attempts. The first fails on Gamma, the second on the
        // frequency and the third is taken. Values from an earlier attempt stay in their fields,
        // so later attempts set only what has to change.
        userdriver::WhenModal<CPostOutputIronLossDlg>([](CPostOutputIronLossDlg* dlg) {
            DRIVE(SetAll(dlg, {{"Frequency", "60"}, {"Alpha", "1.5"}, {"Beta", "2.25"}, {"Gamma", "x"}}));
            DRIVE(Press(dlg, "OK"));
            QVERIFY(dlg->isVisible());
            DRIVE(SetAll(dlg, {{"Gamma", "0.75"}, {"Frequency", "0"}}));
            DRIVE(Press(dlg, "OK"));
            QVERIFY(dlg->isVisible());
            DRIVE(Set(dlg, "Frequency", "60"));
            DRIVE(Press(dlg, "OK"));
        });
        DRIVE(Press(page, "Iron loss constants"));
        // Four fields typed: each refusal names the field refused.
        QCOMPARE(rec->Texts(), (std::vector<std::string>{"Gamma: Enter a number.", "Frequency: Enter a number greater than 0."}));
        DRIVE(Press(page, "Apply"));
        // The kind comes from the page's Apply, the four constants from the dialog. The kind is
        // also part of the block's title, which is why the text below starts with "IRON_LOSS = 1".
        QCOMPARE(q.m_ironLossKind, 1);
        QCOMPARE(q.m_ironLossFrequency, 60.0);
        QCOMPARE(q.m_ironLossAlpha, 1.5);
        QCOMPARE(q.m_ironLossBeta, 2.25);
        QCOMPARE(q.m_ironLossGamma, 0.75);
        HOLDS_LINES(SavedInput(f.doc), "* IRON_LOSS = 1 *\n"
                                       "* FREQUENCY * ALPHA * BETA * GAMMA *\n"
                                       "            60            1.5           2.25           0.75\n");
    }

    // The total-current surfaces, from the page: two properties in the order added and the
    // "current_flux file" reach the request and the NO_SURFACES block.
    void currentSurfacesReachTheirMembersAndLine() {
        Example f;
        auto& q = f.doc.m_postOutput;
        auto* page = f.Show<Page205>();
        DRIVE(Set(page, "Total curents [A]", "on"));
        DRIVE(Press(page, "Apply"));
        // The property ids are read from the grid while the dialog is open, so the test does not
        // depend on the numbers in the example's mesh.
        int ids[2] = {};
        userdriver::WhenModal<CPostOutputCurrentFluxDlg>([&ids](CPostOutputCurrentFluxDlg* dlg) {
            QVERIFY(dlg->m_properties->GetItemCount() >= 2);
            // The rows are taken backwards, row 1 and then row 0. A list kept in grid order
            // instead of the order of adding would fail the comparison below.
            for (int k = 0; k < 2; ++k) {
                DRIVE(Set(dlg, "Mesh property ID's", QString("row %1").arg(1 - k)));
                ids[k] = dlg->m_properties->GetItemInt(1 - k, 0);
                DRIVE(Press(dlg, "Add -->"));
            }
            DRIVE(Set(dlg, "current_flux file", "on"));
            DRIVE(Press(dlg, "OK"));
        });
        DRIVE(Press(page, "Define surfaces"));
        QCOMPARE(q.m_fluxSurfaces, (std::vector<int>{ids[0], ids[1]}));
        QCOMPARE(q.m_currentFlux, 2);
        // The 2 in the last column comes from ticking the file in the dialog. The box on the page
        // alone gives 1 there.
        HOLDS_LINES(SavedInput(f.doc), "*  Q_AVERAGE *  HEAT  *  MAG_FLUX  * CUR_FLUX *\n"
                                       "       0          0        0          2\n");
        HOLDS_LINES(SavedInput(f.doc), "* NO_SURFACES *\n        2\n" + Printed(" %6d %6d\n", ids[0], ids[1]));
    }

    // A region's number is its position plus 1, while a material stores the position itself, with
    // -1 for no region. Deleting a region therefore has to renumber the materials of the regions
    // behind it as well as the list and the labels, and this test follows material 3 through those
    // changes.
    void nodalForceRegionsRenumberAndAsk() {
        ScratchDir dir;
        CTOLVDoc doc;
        QVERIFY(doc.OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        auto& q = doc.m_postOutput;
        CPostOutputNodalForceDlg dlg(&q, &doc);
        for (int r = 0; r < 3; ++r)
            dlg.OnNewRegion();
        // Both lists need a current row, since OnAddDomain puts the chosen domain into the chosen
        // region.
        dlg.m_regions->setCurrentRow(2);
        dlg.m_domains->setCurrentRow(2);
        dlg.OnAddDomain(); // material 3 in region 3
        dlg.m_regions->setCurrentRow(1);
        // Region 3 moves up to take the place of the deleted region 2. Material 3 goes with it:
        // its stored index drops from 2 to 1 and its label now says region 2.
        dlg.OnDeleteRegion(); // empty: no question
        QVERIFY(rec->messages.empty());
        QCOMPARE(dlg.m_regions->count(), 2);
        QCOMPARE(dlg.m_regions->item(1)->text(), QString("2"));
        QCOMPARE(doc.m_materials.GetVolumeMaterial(2)->m_nodalForceRegion, 1);
        QCOMPARE(dlg.m_domains->item(2)->text(), QString("3: [Region  2]"));
        // The domain is already in the region selected here, which gets a different message from
        // the one for a domain of another region further down.
        dlg.m_regions->setCurrentRow(1);
        dlg.m_domains->setCurrentRow(2);
        dlg.OnAddDomain();
        QCOMPARE(rec->LastText(), std::string("Domain is allready part of the region"));
        // A domain of another region is refused: it stays where it is and no count moves.
        const std::vector<int> counts = q.m_regionMaterialCounts;
        dlg.m_regions->setCurrentRow(0);
        dlg.m_domains->setCurrentRow(2);
        dlg.OnAddDomain();
        QCOMPARE(rec->LastText(), std::string("Domain belongs to other region"));
        QCOMPARE(doc.m_materials.GetVolumeMaterial(2)->m_nodalForceRegion, 1);
        QCOMPARE(q.m_regionMaterialCounts, counts);
        QCOMPARE(dlg.m_domains->item(2)->text(), QString("3: [Region  2]"));
        // Deleting the domain frees it, and its region counts one domain less; added back, one more.
        std::vector<int> fewer = counts;
        // Index 1 is region 2, the one that holds material 3, so its count is the one expected to
        // drop.
        --fewer[1];
        dlg.m_domains->setCurrentRow(2);
        dlg.OnDeleteDomain();
        // The exact text matters: deleting a domain writes this label without a space after the
        // colon, while deleting its region, at the end of the test, writes it with one.
        QCOMPARE(dlg.m_domains->item(2)->text(), QString("3:<No Region>"));
        QCOMPARE(q.m_regionMaterialCounts, fewer);
        // The row of the domain list is still 2 from the deletion, so choosing the region is
        // enough before adding the domain back.
        dlg.m_regions->setCurrentRow(1);
        dlg.OnAddDomain();
        QCOMPARE(q.m_regionMaterialCounts, counts);

        // Two empty regions: both asked about when the first answer is Yes.
        dlg.OnNewRegion();
        // Cleared so that the count below covers only the questions asked by OK. The empty regions
        // are the first and the one just added, as the second holds material 3.
        rec->messages.clear();
        rec->answers = {platform::IDYES, platform::IDYES};
        dlg.accept();
        QCOMPARE(rec->messages.size(), size_t(2));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        // Deleting the last region with a domain asks, and Yes frees the domain.
        dlg.setResult(0);
        dlg.m_regions->setCurrentRow(1);
        // The answer has to be in place before the call, because the question is asked while the
        // region is being deleted.
        rec->answers = {platform::IDYES};
        dlg.OnDeleteRegion();
        QVERIFY(QString::fromStdString(rec->LastText()).contains("Remove all domains from this region and reorder ?"));
        QCOMPARE(doc.m_materials.GetVolumeMaterial(2)->m_nodalForceRegion, -1);
        QCOMPARE(dlg.m_domains->item(2)->text(), QString("3: <No Region>"));
    }
};

// The macro supplies a main function with a QApplication, which the widgets in these tests need
// before they can be created.
QTEST_MAIN(OutputRequestPagesTest)
#include "OutputRequestPagesTest.moc"
