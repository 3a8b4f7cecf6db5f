// A user's road from File > New to a model with a nonlinear material, a coil, a mesh-based source
// and a magnet, all made on the pages of the main window; saved, opened again, the same model.
// With TOLV_SCREENSHOTS set to a folder, the window is saved there as PNG images on the way.

#include "app/PanelKinds.h"
#include "app/gui/ListEditDlg.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"
#include "sources/CoilFieldSource.h"
#include "sources/MagnetFieldSource.h"
#include "sources/MeshFieldSources.h"
#include "sources/gui/BHCurvePage.h"
#include "sources/gui/CoilPage.h"
#include "sources/gui/MagnetPage.h"
#include "sources/gui/MaterialPages.h"
#include "sources/gui/MeshSourcePages.h"
#include "MainWindow.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using testsupport::Screenshot;

namespace {

// Adds an item of the list through its Add button (and the popup entry of that text where it has one).
void AddThroughList(CListEditDlg* list, const QString& entry) {
    // The click comes first and the popup is looked up after it. A list without a popup has
    // already done its work by then, so `entry` goes unused, as with the empty text passed for the
    // curves. A text that matches no action triggers nothing and reports nothing here; the caller
    // notices when its cast of the second panel's page gives null.
    QTest::mouseClick(list->AddButton(), Qt::LeftButton);
    if (QMenu* popup = list->Popup())
        for (QAction* action : popup->actions())
            if (action->text() == entry) {
                action->trigger();
                return;
            }
}

// `row` counts from 0. visualRect answers in viewport coordinates, so the click goes to the
// viewport and not to the grid itself. A row scrolled out of view would give a point outside the
// visible area.
void ClickRow(CListEditDlg* list, int row) {
    CTableCtrl* grid = list->List();
    const QRect rect = grid->visualRect(grid->model()->index(row, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

// The stages share one document and build on each other: the core material needs the curve made
// before it, and the final comparison needs the file holding all of them. A failed QVERIFY or
// QCOMPARE returns from the slot at once, so no later stage runs on a null page.
class NewSourceModelTest : public QObject {
    Q_OBJECT
private slots:
    void modelMadeOnThePagesSurvivesSaveAndOpen() {
        platform::RecordingPlatform rec;
        ScratchDir dir;
        auto w = testsupport::StartMainWindow({}, QSize(1500, 950));
        QVERIFY(w.frame);
        CMainFrame* frame = w.frame;
        CTOLVDoc& doc = *w.doc;

        NewProjectChoice choice;
        choice.analysisType = 0;
        choice.externalConnection = 0;
        choice.geometryKind = 0;
        choice.inputMeshFile = 2; // NUBRA
        choice.projectPath = dir.path().string();
        choice.fileName = "iron.vdr";
        choice.meshFile = (ExampleProject() / "pre_geom").string();
        // Answers the New Project dialog in code, so OnFileNew gets its choice without user input.
        // The lambda holds `choice` by reference, which therefore has to outlive the call.
        doc.SetNewProjectDialog([&](CTOLVDoc&) { return std::optional<NewProjectChoice>(choice); });
        doc.OnFileNew();
        QVERIFY2(rec.messages.empty(), rec.LastText().c_str());
        // The rows picked below depend on these three materials: row 1 for the core, row 2 for the
        // current and row 0 for the magnet.
        QCOMPARE(doc.m_materials.m_materials.size(), std::size_t(3));
        auto* panel = static_cast<CPanelView*>(frame->PanelView());
        auto* second = static_cast<CSecondPanelView*>(frame->SecondPanelView());

        // A B-H curve of four points.
        panel->ShowPanel(PANEL_BH_CURVES);
        auto* curves = dynamic_cast<CListEditDlg*>(panel->Page());
        QVERIFY(curves);
        AddThroughList(curves, "");
        auto* bh = dynamic_cast<CMaterialBHDataDlg*>(second->Page());
        QVERIFY(bh);
        const double points[4][2] = {{0, 0}, {100, 0.5}, {400, 1.2}, {2000, 1.6}};
        for (int i = 0; i < 4; ++i) {
            // Adds a row only where the grid has none yet, so the loop works whether or not the
            // page opens with rows. Starting from one row, i = 0 reuses it and i = 1, 2 and 3 add
            // one each, giving the four rows checked after reopening.
            if (bh->m_grid->rowCount() <= i)
                bh->OnAdd();
            bh->m_grid->SetCellText(i, 0, CTableCtrl::FormatNumber(points[i][0]));
            bh->m_grid->SetCellText(i, 1, CTableCtrl::FormatNumber(points[i][1]));
        }
        QVERIFY(bh->Apply());
        QVERIFY(frame->IsGraphViewShown());
        Screenshot(frame, "1-bh-curve");

        // Material 2, the core, nonlinear on that curve.
        panel->ShowPanel(PANEL_MATERIALS);
        auto* materials = dynamic_cast<CListEditDlg*>(panel->Page());
        ClickRow(materials, 1);
        auto* volume = dynamic_cast<CMaterialVolumeDlg*>(second->Page());
        QVERIFY(volume);
        volume->m_checkNonlinear->setChecked(true);
        // Index 0 is the curve applied above, read back later as curve id 1. On an empty combo
        // this call would select nothing, so the curve has to exist first.
        volume->m_comboCurve->setCurrentIndex(0);
        volume->m_editSigma->setText("2000000");
        QVERIFY(volume->Apply());
        Screenshot(frame, "2-material");

        // A coil of one loop round the core, a current in domain 3, a magnet in domain 1.
        panel->ShowPanel(PANEL_FIELD_SOURCES);
        auto* sources = dynamic_cast<CListEditDlg*>(panel->Page());
        AddThroughList(sources, "COIL");
        auto* coil = dynamic_cast<CCoilDlg*>(second->Page());
        QVERIFY(coil);
        coil->OnAdd();
        // The kind is chosen before the defaults are asked for, and the two edits follow OnDefault
        // so that they stand over its values. OnUpdate then runs before Apply.
        coil->m_kinds->setCurrentRow(fieldSource::COIL_LOOP);
        coil->OnDefault();
        coil->m_fields[0]->setText("1000");
        coil->m_fields[1]->setText("0.06");
        coil->OnUpdate();
        QVERIFY(coil->Apply());
        frame->Show3DView();
        Screenshot(frame, "3-coil");

        AddThroughList(sources, "ELMCUR");
        auto* elmcur = dynamic_cast<CFieldSourceElmcurDlg*>(second->Page());
        QVERIFY(elmcur);
        // Grid rows count from 0 and material ids from 1: row 2 here comes back as m_matId 3, and
        // row 0 on the magnet page as m_matId 1.
        elmcur->m_materials->SelectRow(2);
        elmcur->OnAddPart();
        elmcur->m_editCurrent->setText("250");
        QVERIFY(elmcur->Apply());
        Screenshot(frame, "4-elmcur");

        AddThroughList(sources, "MAGNET");
        auto* magnet = dynamic_cast<CFieldSourceMagnetDlg*>(second->Page());
        QVERIFY(magnet);
        magnet->m_materials->SelectRow(0);
        magnet->OnAddMaterial();
        magnet->m_editM[2]->setText("1.2");
        QVERIFY(magnet->Apply());
        Screenshot(frame, "5-magnet");

        QVERIFY2(doc.OnSaveDocument(doc.GetPathName()), rec.LastText().c_str());
        // Read before the second save, which writes to the same path and would replace these
        // bytes.
        const std::string saved = ReadFileBytes(doc.GetPathName());

        // Opened again: the same model, written back byte for byte.
        const std::string path = doc.GetPathName();
        QVERIFY(doc.OnOpenDocument(path));
        QVERIFY2(doc.OnSaveDocument(path), rec.LastText().c_str());
        // Equal bytes show that opening and saving lose nothing the file holds. A value already
        // missing from the first save would be missing from both, so the checks below compare the
        // model with what was typed.
        QCOMPARE(ReadFileBytes(path), saved);
        // Fetched after opening, since the document has been loaded anew. Index 1 is the material
        // clicked as row 1.
        auto* core = doc.m_materials.GetVolumeMaterial(1);
        QCOMPARE(core->m_nonlinear, 1);
        QCOMPARE(core->m_bhCurveId, 1);
        QCOMPARE(core->m_sigma, 2000000.0);
        QCOMPARE(doc.m_materials.m_bhCurves.size(), std::size_t(1));
        QCOMPARE(doc.m_materials.m_bhCurves[0]->GetRowCount(), 4);
        // The column comes first, then the row, both from 0: column 1 of row 2 is the 1.2 of the
        // point {400, 1.2}.
        QCOMPARE(doc.m_materials.m_bhCurves[0]->GetValue(1, 2), 1.2);
        QCOMPARE(doc.m_fieldSources.GetCount(), 3);
        // The sources come back in the order they were added: coil at 0, current at 1, magnet at
        // 2.
        auto* readCoil = dynamic_cast<fieldSource::CCoilFieldSource*>(doc.m_fieldSources.GetAt(0));
        QVERIFY(readCoil);
        QCOMPARE(readCoil->m_elements.size(), std::size_t(1));
        QCOMPARE(readCoil->m_elements[0]->m_params[0], 1000.0);
        auto* readElmcur = dynamic_cast<fieldSource::CFieldSourceELMCUR*>(doc.m_fieldSources.GetAt(1));
        QVERIFY(readElmcur);
        QCOMPARE(readElmcur->m_parts[0].m_matId, 3);
        QCOMPARE(readElmcur->m_parts[0].m_current, 250.0);
        auto* readMagnet = dynamic_cast<fieldSource::CFieldSourceMAGNET*>(doc.m_fieldSources.GetAt(2));
        QVERIFY(readMagnet);
        QCOMPARE(readMagnet->m_materials[0].m_matId, 1);
        QCOMPARE(readMagnet->m_materials[0].m_m[2], 1.2);
        panel->ShowPanel(PANEL_FIELD_SOURCES);
        Screenshot(frame, "6-reopened");
    }
};

QTEST_MAIN(NewSourceModelTest)
#include "NewSourceModelTest.moc"
