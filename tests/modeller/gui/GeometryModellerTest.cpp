// The geometry modeller driven through its commands, its dialogs and clicks in the 3D view.

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "app/gui/MainFrame.h"
#include "modeller/GeometryModel.h"
#include "modeller/gui/GeometryCreateDlgs.h"
#include "modeller/gui/GeometrySelectionDlgs.h"
#include "platform/RecordingPlatform.h"
#include "view/gui/TOLVView.h"

#include "ScratchFolder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QAbstractButton>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

using namespace geometryModelGUI;
using geometryModel::CGeometryPoint;

class GeometryModellerTest : public QObject {
    Q_OBJECT

    struct Fixture {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        // The view in its main window, as the program shows it.
        std::unique_ptr<CMainFrame> frame;
        CTOLVView* view = nullptr;
        bool ok = false;
        Fixture() {
            frame = std::make_unique<CMainFrame>(&doc);
            view = static_cast<CTOLVView*>(frame->TOLVView());
            frame->resize(900, 700);
            frame->show();
            ok = QTest::qWaitForWindowExposed(frame.get());
        }
        void Command(int id) { QVERIFY(view->RunCommand(id)); }
        // Ends the mode the dialog asked to end (a queued call).
        void Settle() { QTRY_COMPARE(view->m_editMode, 0); }
        QPoint At(double x, double y) const {
            const auto p = view->Project({x, y, 0.0}, view->SceneWidth(), view->height(), false);
            return {static_cast<int>(std::lround(p[0])), static_cast<int>(std::lround(p[1]))};
        }
        void Click(double x, double y) { QTest::mouseClick(view, Qt::LeftButton, {}, At(x, y)); }
        void AddPoint(double x, double y) {
            m_pointDlg()->m_editX->setText(QString::number(x));
            m_pointDlg()->m_editY->setText(QString::number(y));
            m_pointDlg()->accept();
        }
        CGeometryPointDlg* m_pointDlg() const { return view->m_pPointDlg; }
        // The square 0..0.5 of points 1-4 and its four lines 1-4, drawn through the dialogs.
        void Square() {
            Command(ID_POINT_ADD);
            for (auto [x, y] : {std::pair{0.0, 0.0}, {0.5, 0.0}, {0.5, 0.5}, {0.0, 0.5}})
                AddPoint(x, y);
            view->m_pPointDlg->reject();
            Settle();
            Command(ID_CURVE_ADD_LINE);
            for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}}) {
                view->m_pLineDlg->AddPickedPoint(a);
                view->m_pLineDlg->AddPickedPoint(b);
                view->m_pLineDlg->accept();
            }
            view->m_pLineDlg->reject();
            Settle();
        }
    };

    // Runs `act` on the next modal dialog once it is shown.
    template <class Dlg>
    static void OnNextModal(std::function<void(Dlg*)> act) {
        QTimer::singleShot(0, [act] {
            if (auto* dlg = qobject_cast<Dlg*>(QApplication::activeModalWidget()))
                act(dlg);
        });
    }

    static std::string WriteModel(CTOLVDoc& doc, platform::RecordingPlatform& rec, const std::filesystem::path& p) {
        rec.paths.push_back(p.string());
        doc.OnExportModel();
        return ReadFileBytes(p);
    }

private slots:
    void pointDialogAddsPointsAndRefusesDuplicates() {
        Fixture f;
        QVERIFY(f.ok);
        f.Command(ID_POINT_ADD);
        QCOMPARE(f.view->m_editMode, int(kEditAddPoint));
        CGeometryPointDlg* dlg = f.view->m_pPointDlg;
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->m_editId->text(), QString("1"));
        // Another mode command does nothing while one runs.
        f.Command(ID_CURVE_ADD_LINE);
        QCOMPARE(f.view->m_editMode, int(kEditAddPoint));

        dlg->m_editX->setText("0.25");
        dlg->m_editY->setText("-0.5");
        dlg->m_editZ->setText("0");
        dlg->accept();
        QCOMPARE(f.doc.m_points.GetCount(), 1);
        const CGeometryPoint p = f.doc.m_points.GetAt(0);
        QCOMPARE(p.m_x, 0.25);
        QCOMPARE(p.m_y, -0.5);
        QCOMPARE(p.m_nId, 1);
        // The dialog stays, keeps X, Y and Z and proposes the next id.
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->m_editX->text(), QString("0.25"));
        QCOMPARE(dlg->m_editId->text(), QString("2"));
        dlg->accept();
        QCOMPARE(f.doc.m_points.GetCount(), 1);
        QCOMPARE(f.rec.LastText(), std::string("Duplicate point.\n\nSelect different location."));
        // A typed id out of range is refused before anything is stored.
        dlg->m_editX->setText("1");
        dlg->m_editId->setText("10001");
        dlg->accept();
        QCOMPARE(f.doc.m_points.GetCount(), 1);
        QCOMPARE(f.rec.LastText(), std::string("ID: Enter an integer between 1 and 10000."));
        // A click in the view fills X and Y.
        f.Click(0.5, 0.25);
        QVERIFY(std::abs(dlg->m_dX - 0.5) < 0.01 && std::abs(dlg->m_dY - 0.25) < 0.01);
        dlg->reject();
        f.Settle();
        QVERIFY(!dlg->isVisible());
    }

    void pickingADrawnPointSelectsIt() {
        Fixture f;
        QVERIFY(f.ok);
        f.doc.m_points.Add(CGeometryPoint(-0.5, 0.25, 0, 1));
        f.doc.m_points.Add(CGeometryPoint(0.4, -0.3, 0, 2));
        f.doc.m_points.m_nNextId = 3;
        // The point is drawn where the view projects it: green on the white background.
        f.view->update();
        const QImage image = f.view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        const QRgb drawn = image.pixel(f.At(0.4, -0.3));
        QVERIFY2(qGreen(drawn) > 200 && qRed(drawn) < 60 && qBlue(drawn) < 60, qPrintable(QString::number(drawn, 16)));
        QVERIFY(qRed(image.pixel(f.At(0.0, 0.0))) > 200); // background

        f.Command(ID_CURVE_ADD_LINE);
        CGeometryLineDlg* dlg = f.view->m_pLineDlg;
        f.Click(0.4, -0.3);
        QCOMPARE(dlg->m_nFrom, 2);
        QCOMPARE(f.doc.m_points.GetById(2).m_bSelected, 1);
        // A picked point is not picked again: a second click there takes the next nearest.
        f.Click(0.4, -0.3);
        QCOMPARE(dlg->m_nTo, 1);
        QCOMPARE(dlg->m_editTo->text(), QString("1"));
        dlg->accept();
        QCOMPARE(f.doc.m_lines.GetCount(), 1);
        const auto line = f.doc.m_lines.GetAt(0);
        QCOMPARE(line.m_nFrom, 2);
        QCOMPARE(line.m_nTo, 1);
        // After OK the fields and their values start empty, and the selection is cleared.
        QVERIFY(dlg->m_editFrom->text().isEmpty() && dlg->m_editTo->text().isEmpty());
        QCOMPARE(f.doc.m_points.GetById(2).m_bSelected, 0);
        f.Click(-0.5, 0.25);
        QCOMPARE(dlg->m_editFrom->text(), QString("1"));
        QVERIFY(dlg->m_editTo->text().isEmpty());
        dlg->accept(); // an empty To is refused
        QCOMPARE(f.doc.m_lines.GetCount(), 1);
        dlg->reject();
        f.Settle();

        // Drag && Drop: the picked point moves to where the button is released.
        f.Command(ID_POINT_DRAG);
        QCOMPARE(f.view->m_editMode, int(kEditDragPoint));
        QTest::mousePress(f.view, Qt::LeftButton, {}, f.At(-0.5, 0.25));
        QTest::mouseRelease(f.view, Qt::LeftButton, {}, f.At(-0.25, 0.5));
        const CGeometryPoint moved = f.doc.m_points.GetById(1);
        QVERIFY(std::abs(moved.m_x + 0.25) < 0.01 && std::abs(moved.m_y - 0.5) < 0.01);
        QCOMPARE(moved.m_bSelected, 0);
        f.Command(ID_POINT_DRAG);
        QCOMPARE(f.view->m_editMode, 0);
    }

    // A line from a point to itself, to a point that does not exist, or over an existing line
    // is refused with its reason, and nothing is added.
    void lineDialogRefusesWhatMakesNoNewLine() {
        Fixture f;
        QVERIFY(f.ok);
        f.Square();
        f.Command(ID_CURVE_ADD_LINE);
        CGeometryLineDlg* line = f.view->m_pLineDlg;
        for (auto [from, to, text] : {std::tuple{"1", "1", "Select two different points"},
                                      {"3", "3", "Select two different points"},
                                      {"1", "77", "Select two valid point indices"},
                                      {"77", "1", "Select two valid point indices"},
                                      {"1", "2", "Line exists.\n\nSelect different points."}}) {
            const std::size_t boxes = f.rec.messages.size();
            line->m_editFrom->setText(from);
            line->m_editTo->setText(to);
            line->accept();
            QCOMPARE(f.rec.messages.size(), boxes + 1);
            QCOMPARE(f.rec.LastText(), std::string(text));
            QCOMPARE(f.doc.m_lines.GetCount(), 4);
        }
        line->m_editFrom->setText("1");
        line->m_editTo->setText("3");
        line->accept();
        QCOMPARE(f.doc.m_lines.GetCount(), 5);
        line->reject();
        f.Settle();
    }

    void arcAndSurfaceDialogs() {
        Fixture f;
        QVERIFY(f.ok);
        f.Square();
        QCOMPARE(f.doc.m_lines.GetCount(), 4);

        // Arc about point 1 from point 2 to a point off the circle: it ends on its projection.
        f.doc.m_points.Add(CGeometryPoint(0.0, 0.6, 0, 5));
        f.doc.m_points.m_nNextId = 6;
        f.Command(ID_CURVE_ADD_ARC);
        CGeometryArcDlg* arc = f.view->m_pArcDlg;
        QCOMPARE(arc->m_editCentre->text(), QString("1"));
        arc->AddPickedPoint(1);
        arc->AddPickedPoint(2);
        arc->AddPickedPoint(5);
        QCOMPARE(arc->m_editTo->text(), QString("5"));
        arc->accept();
        QCOMPARE(f.doc.m_lines.GetCount(), 5);
        const auto a = f.doc.m_lines.GetById(5);
        QCOMPARE(a.m_nKind, 1);
        QCOMPARE(a.m_nFrom, 2);
        QCOMPARE(a.m_nTo, 6);
        const CGeometryPoint end = f.doc.m_points.GetById(6);
        QVERIFY(std::abs(end.m_x) < 1e-12 && std::abs(end.m_y - 0.5) < 1e-12);
        QVERIFY(std::abs(a.m_dEndAngle - M_PI / 2) < 1e-12 && std::abs(a.m_dRadius - 0.5) < 1e-12);
        // Two equal fields, and an id no point has, are refused.
        for (auto [c, s, e, text] : {std::tuple{"1", "2", "2", "Select different points"},
                                     {"1", "2", "77", "Select valid point indices"},
                                     {"1", "2", "6", "Arc/line exists.\n\nSelect different points."}}) {
            arc->m_editCentre->setText(c);
            arc->m_editFrom->setText(s);
            arc->m_editTo->setText(e);
            arc->accept();
            QCOMPARE(f.rec.LastText(), std::string(text));
            QCOMPARE(f.doc.m_lines.GetCount(), 5);
        }
        arc->reject();
        f.Settle();

        // Boundary surface from the four lines picked in any order.
        f.Command(ID_SURFACE_FROM_EDGES);
        CGeometrySurfaceDlg* surf = f.view->m_pSurfaceDlg;
        surf->AddPickedEdge(3);
        surf->AddPickedEdge(1);
        surf->accept();
        QCOMPARE(f.rec.LastText(), std::string("Not enough edges for surface definition"));
        QCOMPARE(surf->m_list->count(), 0); // list and ids agree after the refusal
        for (int id : {3, 1, 4})
            surf->AddPickedEdge(id);
        surf->m_editEdge->setText("2");
        surf->OnMore();
        QCOMPARE(surf->m_list->item(3)->text(), QString("+2,"));
        surf->accept();
        QCOMPARE(f.doc.m_surfaces.GetCount(), 1);
        auto s = f.doc.m_surfaces.GetAt(0);
        QCOMPARE(s.m_nKind, 1);
        QCOMPARE(s.m_nEdgeCount, 4);
        const int loop[4][2] = {{3, 1}, {4, 1}, {1, 1}, {2, 1}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(s.m_edges[i].m_nLineId, loop[i][0]);
            QCOMPARE(s.m_edges[i].m_nOrientation, loop[i][1]);
        }
        // A typed id no curve has is refused before the loop is looked at.
        for (int id : {1, 2, 99})
            surf->AddPickedEdge(id);
        surf->accept();
        QCOMPARE(f.doc.m_surfaces.GetCount(), 1);
        QVERIFY(f.rec.LastText().find("99") != std::string::npos);
        surf->reject();
        f.Settle();

        // Parametric surface: the picks make it, whatever the fields show.
        f.Command(ID_SURFACE_PARAMETRIC);
        CGeometrySurfaceParamDlg* param = f.view->m_pSurfaceParamDlg;
        for (int id : {1, 2, 3, 4, 2})
            param->AddPickedEdge(id);
        QCOMPARE(param->m_nPicked, 4);
        param->m_editEdge2->setText("9");
        param->accept();
        QCOMPARE(f.doc.m_surfaces.GetCount(), 2);
        s = f.doc.m_surfaces.GetAt(1);
        QCOMPARE(s.m_nKind, 0);
        QCOMPARE(s.m_nEdgeCount, 4);
        QCOMPARE(s.m_edges[1].m_nLineId, 2);
        QCOMPARE(param->m_nPicked, 0);
        QVERIFY(param->m_editEdge1->text().isEmpty());
        param->reject();
        f.Settle();
        QCOMPARE(f.doc.m_lines.GetById(1).m_bSelected, 0);
    }

    void selectionDialogsActOnTheListedEntities() {
        Fixture f;
        QVERIFY(f.ok);
        f.Square();
        f.doc.m_points.Add(CGeometryPoint(-0.5, -0.5, 0, 5));
        f.doc.m_points.m_nNextId = 6;

        // Delete: a point at the end of a line survives; the free one goes. Duplicates count.
        f.Command(ID_POINT_DELETE);
        CGeometryDeleteDlg* sel = f.view->m_pSelectionDlg;
        QCOMPARE(sel->windowTitle(), QString("Entity selection - Point(s) to delete"));
        f.Click(-0.5, -0.5);
        QCOMPARE(sel->m_list->item(0)->text(), QString("+5,"));
        sel->m_editId->setText("1");
        sel->OnMore();
        sel->OnMore();
        f.rec.answers.push_back(platform::IDYES);
        sel->accept();
        QCOMPARE(f.rec.LastText(), std::string("Delete 3 point(s) ?"));
        f.Settle();
        QCOMPARE(f.doc.m_points.GetCount(), 4);
        QCOMPARE(f.doc.m_points.FindIndex(5), -1);

        // Translate: copies of the listed points; the originals stay. An unknown id is skipped.
        f.Command(ID_POINT_TRANSLATE);
        sel->AddPickedEntity(1);
        sel->AddPickedEntity(42);
        OnNextModal<CGeometryRotationTranslationDefinitionDlg>([](auto* dlg) {
            dlg->m_edits[3]->setText("0.125"); // end X, Y and Z, each a value of its own
            dlg->m_edits[4]->setText("0.25");
            dlg->m_edits[5]->setText("0.375");
            dlg->accept();
        });
        sel->accept();
        f.Settle();
        QCOMPARE(f.doc.m_points.GetCount(), 5);
        const CGeometryPoint copy = f.doc.m_points.GetAt(4);
        QCOMPARE(copy.m_x, 0.125);
        QCOMPARE(copy.m_y, 0.25);
        QCOMPARE(copy.m_z, 0.375);
        QCOMPARE(copy.m_nId, 6); // ids are never reused
        QVERIFY(f.rec.Texts().end() != std::find(f.rec.Texts().begin(), f.rec.Texts().end(),
                                                 "No point has the id 42;\nskipped."));

        // Mesh density: the first listed curve's values shown, each in its own control, the
        // dialog's applied to all; Delete takes the entry chosen out of the list.
        f.doc.m_lines.SetMeshDensity(1, 7, 1, 0, 1.5);
        f.Command(ID_MESH_DENSITY_ON_LINE);
        QCOMPARE(sel->windowTitle(), QString("Entity selection - Line(s) to set mesh density"));
        sel->OnSelectAll();
        QCOMPARE(sel->m_ids, (std::vector<int>{1, 2, 3, 4}));
        sel->m_list->setCurrentRow(1);
        sel->OnDeleteEntry();
        QCOMPARE(sel->m_ids, (std::vector<int>{1, 3, 4}));
        QString shown;
        OnNextModal<CGeometryMeshDensityDlg>([&shown](auto* dlg) {
            shown = QString("%1/%2, progression %3, concentration %4")
                        .arg(dlg->m_editDivisions->text(), dlg->m_editFactor->text())
                        .arg(dlg->m_progression->checkedId())
                        .arg(dlg->m_concentration->checkedId());
            dlg->m_editDivisions->setText("4");
            dlg->accept();
        });
        sel->accept();
        f.Settle();
        QCOMPARE(shown, QString("7/1.5, progression 1, concentration 0"));
        for (int id : {1, 3, 4}) {
            const auto l = f.doc.m_lines.GetById(id);
            QCOMPARE(l.m_nDivisions, 4);
            QCOMPARE(l.m_nProgression, 1);
            QCOMPARE(l.m_nConcentration, 0);
            QCOMPARE(l.m_dRatio, 1.5);
        }
        QCOMPARE(f.doc.m_lines.GetById(2).m_nDivisions, 1);

        // Arithmetic with a ratio outside 1..2 from a file: OK is not blocked by the hidden factor.
        f.doc.m_lines.m_array[0].m_dRatio = 5.0;
        f.doc.m_lines.m_array[0].m_nProgression = 0;
        f.Command(ID_MESH_DENSITY_ON_LINE);
        sel->AddPickedEntity(1);
        OnNextModal<CGeometryMeshDensityDlg>([](auto* dlg) {
            dlg->m_editDivisions->setText("3");
            dlg->accept();
        });
        sel->accept();
        f.Settle();
        QCOMPARE(f.doc.m_lines.GetById(1).m_nDivisions, 3);

        // Material: a new property gets the largest id + 1 and is assigned.
        f.doc.m_surfaces.Add([] {
            geometryModel::CGeometrySurface s;
            s.m_nId = 1;
            s.m_edges[0] = {1, 1};
            s.m_edges[1] = {2, 1};
            s.m_edges[2] = {3, 1};
            s.m_edges[3] = {4, 1};
            s.m_nEdgeCount = 4;
            return s;
        }());
        f.doc.m_pMesh->FindOrAddProperty(7, 2);
        f.doc.m_pMesh->FindOrAddProperty(3, 2);
        f.Command(ID_SURFACE_ASSIGN_MATERIAL);
        sel->OnSelectAll();
        OnNextModal<CGeometrySetPropertyDlg>([](auto* dlg) {
            dlg->OnNewProperty();
            dlg->accept();
        });
        sel->accept();
        f.Settle();
        const int index = f.doc.m_surfaces.GetAt(0).m_nProperty;
        QVERIFY(index >= 0);
        QCOMPARE(f.doc.m_pMesh->m_properties[static_cast<std::size_t>(index)].m_propId, 8);

        // OK with an empty list ends the mode without a question.
        const std::size_t boxes = f.rec.messages.size();
        f.Command(ID_SURFACE_DELETE);
        sel->accept();
        f.Settle();
        QCOMPARE(f.rec.messages.size(), boxes);
        QCOMPARE(f.doc.m_surfaces.GetCount(), 1);
    }

    // The mesh density's fields at the limits of their ranges: the limit is taken, a step past
    // it refused with one message and the dialog's values kept (the factor counts when geometric).
    void meshDensityAtItsLimits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        for (auto [field, text, taken] : {std::tuple{"Divisions", "1", true}, {"Divisions", "90", true},
                                          {"Divisions", "0", false}, {"Divisions", "91", false},
                                          {"Factor", "1", true}, {"Factor", "2", true},
                                          {"Factor", "0.999", false}, {"Factor", "2.001", false}})
            QTest::addRow("%s at %s", field, text) << QString(field) << QString(text) << taken;
    }
    void meshDensityAtItsLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        platform::RecordingPlatform rec;
        CGeometryMeshDensityDlg dlg;
        dlg.m_nDivisions = 5;
        dlg.m_nProgression = 1;
        dlg.m_nConcentration = 0;
        dlg.m_dFactor = 1.5;
        dlg.show();
        const bool divisions = field == "Divisions";
        (divisions ? dlg.m_editDivisions : dlg.m_editFactor)->setText(text);
        dlg.accept();
        QCOMPARE(dlg.result() == QDialog::Accepted, taken);
        QCOMPARE(rec.messages.size(), std::size_t(taken ? 0 : 1));
        QCOMPARE(divisions ? double(dlg.m_nDivisions) : dlg.m_dFactor, taken ? text.toDouble() : divisions ? 5.0 : 1.5);
    }

    // Each choice of the mesh density dialog, clicked as the user does away from what it was
    // opened on, is what OK leaves in the dialog's values; the others keep theirs.
    void meshDensityChoicesReachTheirValues_data() {
        QTest::addColumn<int>("progression"); // opened on
        QTest::addColumn<int>("concentration");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<int>("progressionAfter");
        QTest::addColumn<int>("concentrationAfter");
        QTest::newRow("to geometric") << 0 << 0 << "Geometric" << 1 << 0;
        QTest::newRow("to arithmetic") << 1 << 1 << "Arithmetic" << 0 << 1;
        QTest::newRow("to the end") << 1 << 0 << "Concentrated at end" << 1 << 1;
        QTest::newRow("to the start") << 1 << 1 << "Concentrated at start" << 1 << 0;
    }
    void meshDensityChoicesReachTheirValues() {
        QFETCH(int, progression);
        QFETCH(int, concentration);
        QFETCH(QString, clicked);
        QFETCH(int, progressionAfter);
        QFETCH(int, concentrationAfter);
        platform::RecordingPlatform rec;
        CGeometryMeshDensityDlg dlg;
        dlg.m_nDivisions = 5;
        dlg.m_nProgression = progression;
        dlg.m_nConcentration = concentration;
        dlg.m_dFactor = 1.5;
        dlg.show();
        QAbstractButton* button = nullptr;
        for (auto* b : dlg.findChildren<QAbstractButton*>())
            if (b->text() == clicked)
                button = b;
        QVERIFY(button);
        // On the round mark: a radio button takes clicks on its mark and text only.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QVERIFY(button->isChecked());
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(rec.messages.empty());
        QCOMPARE(dlg.m_nProgression, progressionAfter);
        QCOMPARE(dlg.m_nConcentration, concentrationAfter);
        QCOMPARE(dlg.m_nDivisions, 5);
        QCOMPARE(dlg.m_dFactor, 1.5);
    }

    // Translate and Rotate add a moved copy of each listed point: Translate by the shift from the
    // origin to the end point in each axis of its own, Rotate about the centre in the X-Y plane.
    void transformsCopyThePointsWhereTheDialogSays_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("fields"); // origin or centre X, Y, Z; end X, Y, Z or angle
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("z");
        QTest::newRow("translate") << int(ID_POINT_TRANSLATE) << QStringList{"1", "2", "4", "1.125", "2.25", "4.375"}
                                   << 0.625 << 0.25 << 0.375;
        QTest::newRow("translate back") << int(ID_POINT_TRANSLATE) << QStringList{"-3", "5", "-7", "-3.5", "4.5", "-8"}
                                        << 0.0 << -0.5 << -1.0;
        QTest::newRow("rotate a quarter") << int(ID_POINT_ROTATE) << QStringList{"0.5", "0.5", "3", "90", "0", "0"}
                                          << 1.0 << 0.5 << 0.0;
        QTest::newRow("rotate back") << int(ID_POINT_ROTATE) << QStringList{"0", "0", "0", "-90", "0", "0"}
                                     << 0.0 << -0.5 << 0.0;
    }
    void transformsCopyThePointsWhereTheDialogSays() {
        QFETCH(int, command);
        QFETCH(QStringList, fields);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, z);
        Fixture f;
        QVERIFY(f.ok);
        f.Square();
        f.Command(command);
        f.view->m_pSelectionDlg->AddPickedEntity(2); // at (0.5, 0, 0)
        OnNextModal<CGeometryRotationTranslationDefinitionDlg>([fields](auto* dlg) {
            for (int i = 0; i < 6; ++i)
                dlg->m_edits[i]->setText(fields[i]);
            dlg->accept();
        });
        f.view->m_pSelectionDlg->accept();
        f.Settle();
        QCOMPARE(f.doc.m_points.GetCount(), 5);
        const CGeometryPoint original = f.doc.m_points.GetById(2);
        QCOMPARE(original.m_x, 0.5);
        QCOMPARE(original.m_y, 0.0);
        const CGeometryPoint copy = f.doc.m_points.GetById(5);
        QVERIFY2(std::abs(copy.m_x - x) < 1e-12 && std::abs(copy.m_y - y) < 1e-12 && std::abs(copy.m_z - z) < 1e-12,
                 qPrintable(QString("(%1, %2, %3)").arg(copy.m_x).arg(copy.m_y).arg(copy.m_z)));
    }

    // Every command on a list of entities acts on each id listed and on no other one. The ids are
    // picked out of order and leave one entity between them untouched.
    void everyListCommandActsOnEachIdListed() {
        using Doc = CTOLVDoc;
        auto hasPoint = [](Doc& d, double x, double y) {
            for (const CGeometryPoint& p : d.m_points.m_array)
                if (std::abs(p.m_x - x) < 1e-12 && std::abs(p.m_y - y) < 1e-12)
                    return true;
            return false;
        };
        struct Case {
            const char* what;
            int command;
            bool surfaces; // three surfaces 1-3 over the square (their lines cannot go then)
            std::vector<int> chosen, others;
            std::function<void()> dialog; // answers the modal dialog the command opens, if any
            std::function<bool(Doc&, platform::RecordingPlatform&, int)> acted;
        };
        auto translate = [] {
            OnNextModal<CGeometryRotationTranslationDefinitionDlg>([](auto* dlg) {
                for (int i = 0; i < 6; ++i)
                    dlg->m_edits[i]->setText(i == 4 ? "2" : "0"); // shift by 2 in y
                dlg->accept();
            });
        };
        auto rotate = [] {
            OnNextModal<CGeometryRotationTranslationDefinitionDlg>([](auto* dlg) {
                for (int i = 0; i < 6; ++i)
                    dlg->m_edits[i]->setText(i == 3 ? "180" : "0"); // half a turn about the origin
                dlg->accept();
            });
        };
        auto newProperty = [] {
            OnNextModal<CGeometrySetPropertyDlg>([](auto* dlg) {
                dlg->OnNewProperty();
                dlg->accept();
            });
        };
        // Square corners: 1 (0,0), 2 (0.5,0), 3 (0.5,0.5), 4 (0,0.5); free points 5-7 at x = -1..-3.
        const auto corner = [](int id) { return std::pair{id == 2 || id == 3 ? 0.5 : 0.0, id >= 3 ? 0.5 : 0.0}; };
        const std::vector<Case> cases = {
            {"delete points", ID_POINT_DELETE, false, {7, 5}, {6}, {},
             [](Doc& d, auto&, int id) { return d.m_points.FindIndex(id) < 0; }},
            {"delete lines", ID_CURVE_DELETE, false, {3, 1}, {2, 4}, {},
             [](Doc& d, auto&, int id) { return d.m_lines.FindIndex(id) < 0; }},
            {"delete surfaces", ID_SURFACE_DELETE, true, {3, 1}, {2}, {},
             [](Doc& d, auto&, int id) { return d.m_surfaces.FindIndex(id) < 0; }},
            {"translate points", ID_POINT_TRANSLATE, false, {3, 2}, {1, 4}, translate,
             [&](Doc& d, auto&, int id) { return hasPoint(d, corner(id).first, corner(id).second + 2); }},
            {"rotate points", ID_POINT_ROTATE, false, {3, 2}, {4}, rotate,
             [&](Doc& d, auto&, int id) { return hasPoint(d, -corner(id).first, -corner(id).second); }},
            {"assign material", ID_SURFACE_ASSIGN_MATERIAL, true, {3, 1}, {2}, newProperty,
             [](Doc& d, auto&, int id) { return d.m_surfaces.GetById(id).m_nProperty >= 0; }},
            {"check parametric surfaces", ID_MESH_STRUCTURED, true, {3, 1}, {2}, newProperty,
             [](Doc&, platform::RecordingPlatform& rec, int id) {
                 const auto texts = rec.Texts();
                 return std::find(texts.begin(), texts.end(),
                                  "Surface: " + std::to_string(id) + " not valid\nfor parametric mesh generation.") !=
                        texts.end();
             }},
        };
        for (const Case& c : cases) {
            Fixture f;
            QVERIFY(f.ok);
            f.Square();
            for (int id = 5; id <= 7; ++id)
                f.doc.m_points.Add(CGeometryPoint(-(id - 4), -1, 0, id));
            f.doc.m_points.m_nNextId = 8;
            if (c.surfaces)
                for (int id = 1; id <= 3; ++id) {
                    geometryModel::CGeometrySurface s;
                    s.m_nId = id;
                    for (int e = 0; e < 4; ++e)
                        s.m_edges[e] = {e + 1, 1};
                    s.m_nEdgeCount = 4;
                    f.doc.m_surfaces.Add(s);
                }
            f.Command(c.command);
            for (int id : c.chosen)
                f.view->m_pSelectionDlg->AddPickedEntity(id);
            f.rec.answers.push_back(platform::IDYES);
            if (c.dialog)
                c.dialog();
            f.view->m_pSelectionDlg->accept();
            f.Settle();
            for (int id : c.chosen)
                QVERIFY2(c.acted(f.doc, f.rec, id), qPrintable(QString("%1: id %2 listed").arg(c.what).arg(id)));
            for (int id : c.others)
                QVERIFY2(!c.acted(f.doc, f.rec, id), qPrintable(QString("%1: id %2 not listed").arg(c.what).arg(id)));
        }
    }

    // Each delete asks first, naming how many of what it deletes; No keeps them all.
    void eachDeleteAsksFirst() {
        struct Case {
            int command;
            const char* question;
            std::function<int(CTOLVDoc&)> count;
            int kept;
        };
        const Case cases[] = {
            {ID_POINT_DELETE, "Delete 4 point(s) ?", [](CTOLVDoc& d) { return d.m_points.GetCount(); }, 4},
            {ID_CURVE_DELETE, "Delete 4 line(s) ?", [](CTOLVDoc& d) { return d.m_lines.GetCount(); }, 4},
            {ID_SURFACE_DELETE, "Delete 1 surface(s) ?", [](CTOLVDoc& d) { return d.m_surfaces.GetCount(); }, 1},
        };
        for (const Case& c : cases) {
            Fixture f;
            QVERIFY(f.ok);
            f.Square();
            geometryModel::CGeometrySurface surface;
            surface.m_nId = 1;
            for (int e = 0; e < 4; ++e)
                surface.m_edges[e] = {e + 1, 1};
            surface.m_nEdgeCount = 4;
            f.doc.m_surfaces.Add(surface);
            f.Command(c.command);
            f.view->m_pSelectionDlg->OnSelectAll();
            f.rec.answers.push_back(platform::IDNO);
            f.view->m_pSelectionDlg->accept();
            f.Settle();
            QCOMPARE(f.rec.LastText(), std::string(c.question));
            QCOMPARE(c.count(f.doc), c.kept);
        }
    }

    // The entries that act on entities are enabled by the counts of the model; a new model
    // can always take its first point.
    void modelEntriesFollowTheCounts() {
        Fixture f;
        QVERIFY(f.ok);
        const int ids[] = {ID_POINT_ADD,      ID_POINT_DELETE,  ID_POINT_TRANSLATE,      ID_POINT_ROTATE,
                           ID_POINT_DRAG,     ID_CURVE_ADD_LINE, ID_CURVE_ADD_ARC,       ID_CURVE_DELETE,
                           ID_MESH_DENSITY_ON_LINE, ID_SURFACE_FROM_EDGES, ID_SURFACE_DELETE, ID_SURFACE_ASSIGN_MATERIAL};
        struct Case {
            std::size_t points, curves, surfaces;
            const char* enabled; // one mark per entry above
        };
        for (const Case& c : {Case{0, 0, 0, "x..........."}, Case{1, 0, 0, "xxxxx......."},
                              Case{2, 0, 0, "xxxxxxx....."}, Case{2, 2, 0, "xxxxxxxxx..."},
                              Case{3, 3, 0, "xxxxxxxxxx.."}, Case{3, 3, 1, "xxxxxxxxxxxx"},
                              Case{0, 0, 1, "x.........xx"}}) {
            f.doc.m_points.m_array.assign(c.points, CGeometryPoint());
            f.doc.m_lines.m_array.assign(c.curves, geometryModel::CGeometryLine());
            f.doc.m_surfaces.m_array.assign(c.surfaces, geometryModel::CGeometrySurface());
            QString states;
            for (int id : ids) {
                CCmdUI ui(id);
                ui.Enable(false); // as the menu holds them
                QVERIFY(f.view->RunUpdate(ui));
                states += ui.m_bEnabled ? 'x' : '.';
            }
            QCOMPARE(states, QString(c.enabled));
        }
    }

    // The whole road: a model drawn, given densities and a material through the dialogs,
    // saved, reopened unchanged, and meshed by the stand-in mesher.
    void modelSavedReopenedAndMeshed() {
        ScratchDir dir;
        Fixture f;
        QVERIFY(f.ok);
        f.Square();
        f.Command(ID_SURFACE_FROM_EDGES);
        for (int id : {1, 2, 3, 4})
            f.view->m_pSurfaceDlg->AddPickedEdge(id);
        f.view->m_pSurfaceDlg->accept();
        f.view->m_pSurfaceDlg->reject();
        f.Settle();
        f.Command(ID_MESH_DENSITY_ON_LINE);
        f.view->m_pSelectionDlg->OnSelectAll();
        OnNextModal<CGeometryMeshDensityDlg>([](auto* dlg) {
            dlg->m_editDivisions->setText("3");
            dlg->accept();
        });
        f.view->m_pSelectionDlg->accept();
        f.Settle();
        f.Command(ID_SURFACE_ASSIGN_MATERIAL);
        f.Click(0.25, 0.25);
        QCOMPARE(f.view->m_pSelectionDlg->m_ids, std::vector<int>{1});
        OnNextModal<CGeometrySetPropertyDlg>([](auto* dlg) {
            dlg->OnNewProperty();
            dlg->accept();
        });
        f.view->m_pSelectionDlg->accept();
        f.Settle();
        QCOMPARE(f.doc.m_surfaces.GetAt(0).m_nProperty, 0);

        const std::string first = WriteModel(f.doc, f.rec, dir / "model.vdm");
        QVERIFY(!first.empty());
        CTOLVDoc other;
        f.rec.paths.push_back((dir / "model.vdm").string());
        other.OnImportModel();
        QCOMPARE(other.m_surfaces.GetCount(), 1);
        QCOMPARE(other.m_lines.GetById(2).m_nDivisions, 3);
        const std::string second = WriteModel(other, f.rec, dir / "again.vdm");
        QCOMPARE(QByteArray::fromStdString(second), QByteArray::fromStdString(first));

        std::filesystem::create_directories(dir / "run");
        std::filesystem::copy_file((QCoreApplication::applicationDirPath() + "/fakemesher/tolv_fakemesher").toStdString(),
                                   dir / "run" / "tri.exe");
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        const int meshed = other.RunInternalMesher();
        std::filesystem::current_path(old);
        QCOMPARE(meshed, 1);
        QCOMPARE(other.m_pMesh->m_nodeCount, 12); // 4 corners and 2 inner nodes on each line
        QCOMPARE(other.m_pMesh->TotalElementCount(), 10);
    }
};

QTEST_MAIN(GeometryModellerTest)
#include "GeometryModellerTest.moc"
