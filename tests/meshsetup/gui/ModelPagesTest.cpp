// The geometry, input mesh and block mesh pages: values reach the model only on Apply, are
// saved as the sections lay them out, and refused inputs leave the model as it was.

#include "app/DocumentViews.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/gui/ModelAutoMeshDlg.h"
#include "meshsetup/gui/ModelGeometryDlg.h"
#include "platform/RecordingPlatform.h"

#include "MainWindow.h"
#include "PageTestHelpers.h"
#include "ScratchFolder.h"
#include "UserDriver.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <memory>

using namespace pagetest;
namespace fs = std::filesystem;

namespace {
const fs::path kNubra = fs::path(TOLV_FIXTURES) / "mesh" / "all_codes.nbl";
const fs::path kFemap = fs::path(TOLV_FIXTURES) / "mesh" / "tet.neu";
} // namespace

namespace {

class RecordingViews : public IDocumentViews {
public:
    std::vector<std::string> calls;
    void ShowExpansionItem(bool show) override { calls.push_back("expansion " + std::to_string(show)); }
    void SetMeshItem(bool fromFile) override { calls.push_back("mesh " + std::to_string(fromFile)); }
    void Redraw3DView() override { calls.push_back("redraw"); }
};

struct Fixture : PanelFixture<RecordingViews> {
    Fixture() { views.calls.clear(); }
};

} // namespace

class ModelPagesTest : public QObject {
    Q_OBJECT
private slots:
    void geometryPageAppliesKindAndDelta() {
        Fixture f;
        auto* page = f.Show<CModelGeometryDlg>(PANEL_GEOMETRY);
        QVERIFY(page);
        QCOMPARE(page->KindList()->count(), 5);
        QCOMPARE(page->KindList()->item(4)->text(), QStringLiteral("4. 3D from 2D Expansion"));
        QVERIFY(!page->DeltaEdit()->isEnabled());
        QVERIFY(!page->ApplyButton()->isEnabled());

        page->KindList()->setCurrentRow(1);
        QVERIFY(page->DeltaEdit()->isEnabled());
        QVERIFY(page->ApplyButton()->isEnabled()); // the kind alone is an edit
        page->DeltaEdit()->setText("0.025");
        QCOMPARE(f.doc.m_geometry.m_geometryKind, 0); // not before Apply
        QVERIFY(page->ApplyButton()->isEnabled());
        QTest::mouseClick(page->ApplyButton(), Qt::LeftButton);
        QVERIFY(!page->ApplyButton()->isEnabled());
        QCOMPARE(f.doc.m_geometry.m_geometryKind, 1);
        QCOMPARE(f.doc.m_geometry.m_deltaZ, 0.025);
        QCOMPARE(Written([&](std::FILE* file) { f.doc.m_geometry.WriteGeometry(file); }),
                 std::string("* GEOMETRY * DELTA_Z(m) or DELTA_THETA(deg)*\n     1           0.025000\n"));
        QCOMPARE(f.views.calls.front(), std::string("expansion 0"));

        // Kind 4 shows the expansion item; a refused thickness stores nothing at all.
        page->KindList()->setCurrentRow(4);
        QVERIFY(!page->DeltaEdit()->isEnabled());
        page->DeltaEdit()->setText("2000");
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Expansion [m]: Enter a number between 0 and 1000."));
        QCOMPARE(f.doc.m_geometry.m_geometryKind, 1);
        page->DeltaEdit()->setText("1000");
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_geometry.m_geometryKind, 4);
        QVERIFY(std::find(f.views.calls.begin(), f.views.calls.end(), "expansion 1") != f.views.calls.end());
    }

    // The thickness of a 2D model and the distance judge at both limits of their ranges: the
    // limit is stored, a step past it refused with the range and nothing of the page stored.
    void geometryAndMeshRangesAtTheirLimits_data() {
        pagetest::RangeRows({{"Expansion [m]", "0", "1000", "-0.001", "1000.001"},
                             {"Distance judge [m]", "1e-12", "1", "9.9e-13", "1.000001"}});
    }
    void geometryAndMeshRangesAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        const bool geometry = field == "Expansion [m]";
        COverlapPage* page = geometry ? static_cast<COverlapPage*>(f.Show<CModelGeometryDlg>(PANEL_GEOMETRY))
                                      : f.Show<CModelMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        if (geometry)
            DRIVE(userdriver::Set(page, "Model dimension and type", "1. 2D Z-invariant"));
        const double before = geometry ? f.doc.m_geometry.m_deltaZ : f.doc.m_geometry.m_distanceJudge;
        DRIVE(userdriver::Set(page, field, text));
        QCOMPARE(page->Apply(), taken);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        QCOMPARE(geometry ? f.doc.m_geometry.m_deltaZ : f.doc.m_geometry.m_distanceJudge, taken ? text.toDouble() : before);
        if (geometry)
            QCOMPARE(f.doc.m_geometry.m_geometryKind, taken ? 1 : 0);
    }

    void meshPageShowsAndStoresFormat12AndUnits() {
        Fixture f;
        f.doc.m_geometry.m_inputMeshFile = 12;
        f.doc.m_geometry.m_noMeshes = 0;
        auto* page = f.Show<CModelMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        QCOMPARE(page->FormatList()->currentRow(), 7);
        // The format can be chosen again, but not the block mesh nor the format without reader.
        QVERIFY(page->FormatList()->isEnabled());
        QVERIFY(!(page->FormatList()->item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(!(page->FormatList()->item(4)->flags() & Qt::ItemIsEnabled));
        QCOMPARE(page->MeshesList()->currentText(), QStringLiteral("1"));
        QVERIFY(!page->MeshesList()->isEnabled()); // no slide motion

        // Choosing another format alone is an edit that Apply can store.
        QVERIFY(!page->ApplyButton()->isEnabled());
        page->FormatList()->setCurrentRow(5);
        QVERIFY(page->ApplyButton()->isEnabled());
        page->FormatList()->setCurrentRow(7);

        page->UnitButtons()->button(1)->click();
        page->MeshlessCheck()->setChecked(true);
        page->DistanceEdit()->setText("2e-6");
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_geometry.m_inputMeshFile, 12);
        QCOMPARE(f.doc.m_geometry.m_noMeshes, 1);
        QCOMPARE(Written([&](std::FILE* file) { f.doc.m_geometry.WriteInputMeshFile(file, 0); }),
                 std::string("* INPUT_MESH_FILE *  UNIT  *   NO_MESHES * MESHLESS *\n"
                             "        12            1          0               1\n"));
        QCOMPARE(f.doc.m_geometry.m_distanceJudge, 2e-6);
        QCOMPARE(f.views.calls.front(), std::string("mesh 1"));

        // Refused: the distance outside its range; nothing of the page is stored.
        page->UnitButtons()->button(2)->click();
        page->DistanceEdit()->setText("5");
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Distance judge [m]: Enter a number between 1e-12 and 1."));
        QCOMPARE(f.doc.m_geometry.m_unit, 1);
    }

    // Another format chosen with no mesh file to read it from: Apply asks for the file and keeps
    // the format.
    void meshPageWithoutAFileAsksForOne() {
        Fixture f;
        f.doc.m_geometry.m_inputMeshFile = 12;
        auto* page = f.Show<CModelMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        QVERIFY(page->MeshFileEdit()->text().isEmpty());
        page->FormatList()->setCurrentRow(5);
        // A refused Apply applies none of the page's other settings either.
        const double distance = f.doc.m_geometry.m_distanceJudge;
        const int meshless = f.doc.m_geometry.m_meshless;
        page->DistanceEdit()->setText("0.25");
        page->MeshlessCheck()->setChecked(!meshless);
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Choose the mesh file."));
        QCOMPARE(f.rec.messages.size(), size_t(1));
        QCOMPARE(f.doc.m_geometry.m_inputMeshFile, 12);
        QCOMPARE(f.doc.m_geometry.m_distanceJudge, distance);
        QCOMPARE(f.doc.m_geometry.m_meshless, meshless);
        QVERIFY(page->ApplyButton()->isEnabled());
    }

    void meshPageOffersMeshesWithSlideMotion() {
        Fixture f;
        f.doc.m_simulation.m_motionType = 2;
        f.doc.m_geometry.m_noMeshes = 2;
        auto* page = f.Show<CModelMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page->MeshesList()->isEnabled());
        QCOMPARE(page->MeshesList()->currentIndex(), 1);
        page->MeshesList()->setCurrentIndex(2);
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_geometry.m_noMeshes, 3);
    }

    // A slide motion takes a global motion per mesh after the first: fewer meshes applied drop
    // the global motions beyond and say which, more meshes add global motions without a word.
    void meshCountFitsTheGlobalMotions_data() {
        QTest::addColumn<int>("meshes");
        QTest::addColumn<QString>("message");
        QTest::newRow("as many") << 3 << QString();
        QTest::newRow("one fewer")
            << 2 << "The motion type takes 1 global motion; these are dropped:\n- global motion 2: motion ID 5, slip coefficient 0.5";
        QTest::newRow("one more") << 4 << QString();
    }
    void meshCountFitsTheGlobalMotions() {
        QFETCH(int, meshes);
        QFETCH(QString, message);
        Fixture f;
        f.doc.m_simulation.m_motionType = 2;
        f.doc.m_geometry.m_noMeshes = 3;
        f.doc.m_motions.m_globalMotions.resize(2);
        f.doc.m_motions.m_globalMotions[0].m_id = 4;
        f.doc.m_motions.m_globalMotions[0].m_suberiS = 0.25;
        f.doc.m_motions.m_globalMotions[1].m_id = 5;
        f.doc.m_motions.m_globalMotions[1].m_suberiS = 0.5;
        auto* page = f.Show<CModelMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        page->MeshesList()->setCurrentIndex(meshes - 1);
        page->SetModified(true);
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_geometry.m_noMeshes, meshes);
        QCOMPARE(f.doc.m_motions.m_globalMotions.size(), size_t(meshes - 1));
        QCOMPARE(f.doc.m_motions.m_globalMotions[0].m_id, 4);
        QCOMPARE(f.rec.Texts(), message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
    }

    // A project saved with the default format over a mesh of another opens without its mesh;
    // the page reads the file again in the format chosen, and in another file, into the project.
    void meshPageReadsTheFileAgainInTheChosenFormat() {
        Fixture f;
        ScratchDir dir;
        const fs::path path = dir / "model.vdr";
        f.doc.m_geometry.m_geometryKind = GEOMETRY_2D_Z_INVARIANT;
        f.doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        QVERIFY(f.doc.WriteInputFile(path.string()));
        fs::copy_file(kNubra, dir / "pre_geom2D.neu");
        QVERIFY(f.doc.OnOpenDocument(path.string()));
        QCOMPARE(f.rec.messages.size(), size_t(1));
        QCOMPARE(f.doc.m_pMesh->m_nodeCount, 0);

        auto* page = f.Show<CModelMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        QCOMPARE(page->FormatList()->currentRow(), 5);
        QCOMPARE(page->MeshFileEdit()->text(), QString::fromStdString((dir / "pre_geom2D.neu").string()));
        QCOMPARE(page->MeshFileButton()->accessibleName(), QStringLiteral("Choose the mesh file"));

        // The same file as NUBRA: read, copied under the NUBRA name, default materials made.
        page->FormatList()->setCurrentRow(2);
        QVERIFY(page->Apply());
        QCOMPARE(f.rec.messages.size(), size_t(1));
        QCOMPARE(f.doc.m_geometry.m_inputMeshFile, 2);
        QVERIFY(f.doc.m_pMesh->m_nodeCount > 0);
        QVERIFY(f.doc.HasMaterial());
        QCOMPARE(ReadFileBytes(dir / "pre_geom2D"), ReadFileBytes(kNubra));
        QCOMPARE(page->MeshFileEdit()->text(), QString::fromStdString((dir / "pre_geom2D").string()));

        // A file that cannot be read in the format chosen changes nothing and says why once,
        // without first asking whether it may replace the project's file.
        fs::copy_file(kFemap, dir / "tet.dat");
        f.rec.paths = {(dir / "tet.dat").string()};
        QTest::mouseClick(page->MeshFileButton(), Qt::LeftButton);
        QVERIFY(page->ApplyButton()->isEnabled());
        const int nodes = f.doc.m_pMesh->m_nodeCount;
        const double distance = f.doc.m_geometry.m_distanceJudge;
        page->DistanceEdit()->setText("0.25");
        QVERIFY(!page->Apply());
        QCOMPARE(f.doc.m_geometry.m_distanceJudge, distance);
        QCOMPARE(f.rec.messages.size(), size_t(2));
        QVERIFY(f.rec.LastText().find("tet.dat, read as NUBRA:") != std::string::npos);
        for (const std::string& problem : f.doc.SolverProblems(true))
            QVERIFY2(problem.find("could not be read") == std::string::npos, problem.c_str());
        QCOMPARE(f.doc.m_pMesh->m_nodeCount, nodes);
        QCOMPARE(ReadFileBytes(dir / "pre_geom2D"), ReadFileBytes(kNubra));
        QCOMPARE(f.doc.m_geometry.m_inputMeshFile, 2);

        // In its own format it is read and becomes the project's mesh; saved, it opens again.
        page->FormatList()->setCurrentRow(5);
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_pMesh->m_nodeCount, 4);
        QCOMPARE(ReadFileBytes(dir / "pre_geom2D.neu"), ReadFileBytes(kFemap));
        f.doc.OnFileSave();
        f.rec.messages.clear();
        QVERIFY(f.doc.OnOpenDocument(path.string()));
        QVERIFY(f.rec.messages.empty());
        QCOMPARE(f.doc.m_geometry.m_inputMeshFile, 5);
        QCOMPARE(f.doc.m_pMesh->m_nodeCount, 4);
    }

    // Every limit and division of a model that holds a value of its own in each stands in its
    // own cell: row by segment, column by axis.
    void blockMeshPageShowsEachValueInItsCell() {
        Fixture f;
        f.doc.m_geometry.m_inputMeshFile = 0;
        CModelAutoMesh& m = f.doc.m_geometry.m_autoMesh;
        for (int a = 0; a < 3; ++a) {
            for (int r = 0; r < 4; ++r)
                m.m_limits[a][r] = 10 * a + r + 0.5;
            for (int r = 0; r < 3; ++r)
                m.m_divisions[a][r] = 10 * a + r + 1;
        }
        auto* page = f.Show<CModelAutoMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        for (int a = 0; a < 3; ++a) {
            for (int r = 0; r < 4; ++r)
                QCOMPARE(page->LimitsGrid()->GetItemDouble(r, a + 1), m.m_limits[a][r]);
            for (int r = 0; r < 3; ++r)
                QCOMPARE(page->DivisionsGrid()->GetItemInt(r, a + 1), m.m_divisions[a][r]);
        }
    }

    // A division ratio at the limits of its range: Update takes the limit, and refuses a step
    // past it (or a ratio of nothing) with one message, the ratio kept.
    void divisionRatioAtItsLimits_data() {
        pagetest::RangeRows({{"Division ratio", "1e-5", "10000", "9.9e-6", "10000.1"}});
        QTest::addRow("Division ratio at 0") << QString("Division ratio") << QString("0") << false;
        QTest::addRow("Division ratio at -1") << QString("Division ratio") << QString("-1") << false;
    }
    void divisionRatioAtItsLimits() {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        platform::RecordingPlatform rec;
        std::vector<double> ratios{1.0, 2.0};
        std::array<std::array<int, 3>, 3> divisions{};
        divisions[0][0] = -2;
        CModelAutoMeshRatioDlg dlg(ratios, divisions);
        QCOMPARE(dlg.RatioEdit()->text().toDouble(), 1.0); // opens on the first row's ratio
        dlg.RatioList()->setCurrentRow(1);
        dlg.RatioEdit()->setText(text);
        dlg.OnUpdate();
        QCOMPARE(rec.messages.size(), std::size_t(taken ? 0 : 1));
        QCOMPARE(ratios, (std::vector<double>{1.0, taken ? text.toDouble() : 2.0}));
    }

    // In the ratio dialog the block mesh page opens, choosing each ratio (by a click, then by
    // the arrow keys down and back up) shows that ratio in the edit beside the list.
    void choosingEachRatioShowsItsValue() {
        Fixture f;
        f.doc.m_geometry.m_inputMeshFile = 0;
        CModelAutoMesh& m = f.doc.m_geometry.m_autoMesh;
        m.m_divisions[0][0] = -2;
        m.m_divisions[0][2] = -1;
        m.m_ratios = {1.5, 2.5, 3.5};
        auto* page = f.Show<CModelAutoMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        QVERIFY(page->SetRatioButton()->isEnabled());
        QStringList problems;
        bool opened = false;
        WhenModal<QDialog>([&](QDialog* dialog) {
            auto* ratios = dynamic_cast<CModelAutoMeshRatioDlg*>(dialog);
            QVERIFY(ratios);
            opened = true;
            QListWidget* list = ratios->RatioList();
            QLineEdit* edit = ratios->RatioEdit();
            const QStringList expected{"1.5", "2.5", "3.5"};
            QCOMPARE(list->count(), int(expected.size()));
            auto check = [&](int row, const char* how) {
                QApplication::processEvents();
                if (list->currentRow() != row || edit->text().toDouble() != expected[row].toDouble())
                    problems << QString("%1 row %2: row %3 chosen, edit shows %4, not %5")
                                    .arg(how).arg(row + 1).arg(list->currentRow() + 1).arg(edit->text(), expected[row]);
            };
            for (int row : {2, 1, 0, 1}) {
                list->scrollToItem(list->item(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
                check(row, "click");
            }
            list->setFocus();
            list->setCurrentRow(0);
            for (int row : {1, 2}) {
                QTest::keyClick(list, Qt::Key_Down);
                check(row, "key down");
            }
            for (int row : {1, 0}) {
                QTest::keyClick(list, Qt::Key_Up);
                check(row, "key up");
            }
            dialog->reject();
        });
        page->OnSetRatio();
        QVERIFY(opened);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n  ")));
    }

    void blockMeshPageAppliesGridsAndRatios() {
        Fixture f;
        f.doc.m_geometry.m_inputMeshFile = 0;
        auto* page = f.Show<CModelAutoMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page);
        CTableCtrl* limits = page->LimitsGrid();
        CTableCtrl* divisions = page->DivisionsGrid();
        QCOMPARE(limits->GetItemText(2, 0), std::string("Upper material limit"));
        QCOMPARE(limits->GetItemText(3, 1), std::string("0.2"));
        QCOMPARE(divisions->GetItemText(1, 2), std::string("3"));
        QVERIFY(!page->SetRatioButton()->isEnabled());

        // x: limits 0, 1, 2, 3 and divisions (-2, 3, -1): three ratios are asked for.
        for (int r = 0; r < 4; ++r)
            EditCell(limits, r, 1, QString::number(r));
        EditCell(divisions, 0, 1, "-2");
        EditCell(divisions, 2, 1, "-1");
        QVERIFY(page->SetRatioButton()->isEnabled());
        QCOMPARE(f.doc.m_geometry.m_autoMesh.m_limits[0][3], 0.2); // copies until Apply

        // Apply before the ratios match is refused, and stores nothing.
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(),
                 std::string("Divisions and Division Ratios unmatching\nEdit the Division Ratios before exit"));
        QCOMPARE(f.doc.m_geometry.m_autoMesh.m_divisions[0][0], 0);

        f.rec.answers.push_back(platform::IDYES);
        QStringList lines;
        WhenModal<QDialog>([&lines](QDialog* dialog) {
            auto* ratios = dynamic_cast<CModelAutoMeshRatioDlg*>(dialog);
            QVERIFY(ratios);
            for (int i = 0; i < ratios->RatioList()->count(); ++i)
                lines << ratios->RatioList()->item(i)->text();
            ratios->RatioList()->setCurrentRow(1);
            ratios->RatioEdit()->setText("3");
            ratios->OnUpdate();
            dialog->accept(); // OK keeps the updated ratio; Cancel would drop it
        });
        page->OnSetRatio();
        QCOMPARE(f.rec.LastText(), std::string("Ratio number changed(  3 -->   0)\nIf you continue, old Ratio list will be "
                                               "deleted\nSelect 'No' if you want to stop\nSelect 'Yes' if you want "
                                               "to continue"));
        QCOMPARE(lines, QStringList({"nDiv[ X ][ Lower air ], Ratio[ 1] =            1",
                                     "nDiv[ X ][ Lower air ], Ratio[ 2] =            1",
                                     "nDiv[ X ][ Upper air ], Ratio[ 1] =            1"}));
        QVERIFY(page->Apply());
        const CModelAutoMesh& m = f.doc.m_geometry.m_autoMesh;
        QCOMPARE(m.m_ratios, (std::vector<double>{1, 3, 1}));
        // The grid follows Apply: the lower air segment split 1 : 3.
        QCOMPARE(m.m_gridX, (std::vector<double>{0, 0.25, 1, 1 + 1.0 / 3, 1 + 2.0 / 3, 2}));
        const std::string section = Written([&](std::FILE* file) { m.WriteAutoMesh(file); });
        QVERIFY2(section.find("* XDIV_AIR_LOWER * XDIV_MAT * XDIV_AIR_UPPER *\n   -2     3    -1 \n") !=
                     std::string::npos,
                 section.c_str());
        QVERIFY(section.find("* DIVISION RATIO *\n             1              3 \n* DIVISION RATIO *\n"
                             "             1 \n") != std::string::npos);
        QVERIFY(std::find(f.views.calls.begin(), f.views.calls.end(), "redraw") != f.views.calls.end());

        // Counts the reader would refuse are refused here too.
        EditCell(divisions, 1, 2, "20000");
        QVERIFY(!page->Apply());
        // The refusal names the cell among the grid's many.
        QVERIFY2(QString::fromStdString(f.rec.LastText()).endsWith(", row 2: Enter an integer between -10000 and 10000."),
                 f.rec.LastText().c_str());
        QCOMPARE(m.m_divisions[1][1], 3);

        // Another count of ratios, and 'Yes': the list starts over, all at 1, none kept.
        EditCell(divisions, 1, 2, "3");
        EditCell(divisions, 2, 1, "1");
        f.rec.answers.push_back(platform::IDYES);
        QStringList renewed;
        WhenModal<QDialog>([&renewed](QDialog* dialog) {
            auto* ratios = dynamic_cast<CModelAutoMeshRatioDlg*>(dialog);
            QVERIFY(ratios);
            for (int i = 0; i < ratios->RatioList()->count(); ++i)
                renewed << ratios->RatioList()->item(i)->text();
            dialog->reject();
        });
        page->OnSetRatio();
        QCOMPARE(renewed, QStringList({"nDiv[ X ][ Lower air ], Ratio[ 1] =            1",
                                       "nDiv[ X ][ Lower air ], Ratio[ 2] =            1"}));
    }

    void setRatioWithoutNegativeCountsSaysSo() {
        Fixture f;
        f.doc.m_geometry.m_inputMeshFile = 0;
        f.doc.m_geometry.m_autoMesh.m_ratios = {2.0};
        auto* page = f.Show<CModelAutoMeshDlg>(PANEL_MESH_SOURCE);
        QVERIFY(page->SetRatioButton()->isEnabled());
        page->OnSetRatio();
        QCOMPARE(f.rec.LastText(), std::string("Empty vector @!!"));
        // No negative count: Apply empties the ratios.
        page->ShowCheck()->setChecked(false);
        QVERIFY(page->Apply());
        QVERIFY(f.doc.m_geometry.m_autoMesh.m_ratios.empty());
        QCOMPARE(f.doc.m_geometry.m_autoMesh.m_showInMeshView, 0);
    }

    // The document's block-mesh dialog: the page under OK and Cancel, only for a block mesh.
    void blockMeshPageAsModalDialog() {
        platform::RecordingPlatform rec;
        auto w = testsupport::StartMainWindow();
        QVERIFY(w.frame);
        CTOLVDoc& doc = *w.doc;
        const CModelAutoMesh& m = doc.m_geometry.m_autoMesh;
        const auto limits = m.m_limits;

        doc.m_geometry.m_inputMeshFile = 5;
        doc.OnBlockMeshDialog();
        QCOMPARE(rec.LastText(), std::string("Valid only when 'Internaly generated' mesh option selected"));

        doc.m_geometry.m_inputMeshFile = 0;
        auto button = [](QDialog* dialog, QDialogButtonBox::StandardButton which) {
            return dialog->findChild<QDialogButtonBox*>()->button(which);
        };
        struct Step {
            int divisionsCell; // the lower air divisions along X, or 0 to keep them
            const char* limit; // the upper air limit along X
            QDialogButtonBox::StandardButton button;
            bool closes;
            double stored;
        };
        const int divisions = m.m_divisions[0][0];
        // Cancel stores nothing; OK refuses what the page refuses (a ratio missing) and stays
        // open; OK stores.
        for (const Step& step : {Step{0, "7", QDialogButtonBox::Cancel, true, limits[0][3]},
                                 Step{-2, "7", QDialogButtonBox::Ok, false, limits[0][3]},
                                 Step{0, "7", QDialogButtonBox::Ok, true, 7.0}}) {
            bool open = false, closed = false;
            QString title;
            WhenModal<QDialog>([&](QDialog* dialog) {
                title = dialog->windowTitle();
                auto* page = dialog->findChild<CModelAutoMeshDlg*>();
                QVERIFY(page && page->isVisible());
                EditCell(page->LimitsGrid(), 3, 1, step.limit);
                if (step.divisionsCell)
                    EditCell(page->DivisionsGrid(), 0, 1, QString::number(step.divisionsCell));
                QTest::mouseClick(button(dialog, step.button), Qt::LeftButton);
                open = dialog->isVisible();
                if (open)
                    dialog->reject();
                closed = true;
            });
            doc.OnBlockMeshDialog();
            QVERIFY(closed);
            QCOMPARE(title, QString("Block mesh"));
            QCOMPARE(open, !step.closes);
            QCOMPARE(m.m_limits[0][3], step.stored);
            QCOMPARE(m.m_divisions[0][0], divisions);
            if (!step.closes)
                QCOMPARE(rec.LastText(),
                         std::string("Divisions and Division Ratios unmatching\nEdit the Division Ratios before exit"));
        }
    }
};

QTEST_MAIN(ModelPagesTest)
#include "ModelPagesTest.moc"
