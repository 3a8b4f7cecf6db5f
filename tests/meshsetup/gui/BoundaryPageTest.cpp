// The boundary page with its plane and line dialogs and the cyclic symmetry dialog: rows map to
// the three lists, values reach the model on Apply (or the dialog's OK) and are saved as the
// sections lay them out; refused inputs leave the model as it was.

#include "app/DocumentViews.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "common/gui/LineDlg.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/gui/ModelBoundaryDlg.h"
#include "meshsetup/gui/ModelCyclicDlg.h"
#include "platform/RecordingPlatform.h"

#include "PageTestHelpers.h"
#include "UserDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace pagetest;

namespace {

// Stands in for the document's views and counts the redraw requests, so a test can tell that
// applying the page refreshed the 3D view.
class RecordingViews : public IDocumentViews {
public:
    int redraws = 0;
    void Redraw3DView() override { ++redraws; }
};

// Shows the boundary page on the fixture's own document. A test that needs rows in the grid fills
// the document's lists before calling Show.
struct Fixture : PanelFixture<RecordingViews> {
    CModelBoundaryDlg* Show() { return PanelFixture::Show<CModelBoundaryDlg>(PANEL_BOUNDARY); }
};

// Builds a plane from its four coefficients. FormatText comes last because it forms the text shown
// in the grid's second column from the values just set.
CPlane Plane(double cx, double cy, double cz, double c) {
    CPlane p;
    p.m_cx = cx;
    p.m_cy = cy;
    p.m_cz = cz;
    p.m_c = c;
    p.FormatText();
    return p;
}

// Fills the next modal dialog's named fields and presses OK (or Cancel).
void AnswerDialog(std::vector<std::pair<const char*, const char*>> fields, bool ok = true) {
    // The zero timer fires in the next event loop, which is the one the modal dialog runs.
    // AnswerDialog must therefore be called before the action that opens the dialog. The lambda
    // keeps copies, since this function has returned by the time it runs. Fields that are not
    // named keep what the dialog shows.
    QTimer::singleShot(0, [fields, ok] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (auto [name, text] : fields) {
            auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(edit);
            edit->setText(QString::fromLatin1(text));
        }
        if (ok)
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        else
            dialog->reject();
    });
}

// Edit on the selected row: the dialog's fields `names` as it shows them, each then typed
// over with `typed`, and OK.
QStringList EditSelectedRow(CModelBoundaryDlg* page, const std::vector<const char*>& names,
                            const std::vector<const char*>& typed) {
    QStringList shown;
    // Capturing by reference is possible here because OnEdit below does not return until the
    // dialog is closed, so the arguments and the result list are still alive when the lambda runs.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (size_t i = 0; i < names.size(); ++i) {
            auto* edit = dialog->findChild<QLineEdit*>(names[i]);
            QVERIFY(edit);
            // The shown text is taken before the field is typed over, so the result holds what the
            // dialog offered for the row and not the new value.
            shown << edit->text();
            edit->setText(typed[i]);
        }
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    page->OnEdit();
    return shown;
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot of the same name. The tests build a new fixture each, so no model state passes
// from one to the next.
class BoundaryPageTest : public QObject {
    Q_OBJECT
private slots:
    // Follows one page through edit, add, cancel, delete and two applies. The grid lists the BN0
    // planes first, then the HT0 planes, then the AT0 lines, so a row number is an index into the
    // three lists laid end to end. The page edits its own copies, and the document changes only on
    // Apply.
    void rowsMapToTheListsAndApplyStoresThem() {
        Fixture f;
        CModelBoundary& b = f.doc.m_boundary;
        b.m_bn0Planes = {Plane(1, 0, 0, 0), Plane(0, 1, 0, 0), Plane(0, 0, 1, 0)};
        b.m_ht0Planes = {Plane(1, 1, 0, 2), Plane(0, 0, 1, 5)};
        CLine line;
        line.m_end.m_x = 1;
        line.FormatText();
        b.m_at0Lines = {line};
        auto* page = f.Show();
        QVERIFY(page);
        // Three BN0 planes, two HT0 planes and one line give six rows: 0 to 2, 3 to 4, and 5.
        QCOMPARE(page->Grid()->GetItemCount(), 6);
        QCOMPARE(page->Grid()->GetItemText(3, 0), std::string("Neumann"));
        QCOMPARE(page->Grid()->GetItemText(5, 0), std::string("AT=0"));
        // A COLORREF holds red in its lowest byte, then green, then blue. So 255 is red, 61695 is
        // red 255 with green 240, a yellow, and 15793920 is green 255 with blue 240, a cyan.
        QCOMPARE(page->Grid()->GetItemBkColor(0, 0), COLORREF(255));
        QCOMPARE(page->Grid()->GetItemBkColor(4, 1), COLORREF(61695));
        QCOMPARE(page->Grid()->GetItemBkColor(5, 1), COLORREF(15793920));

        // The fourth row edits the first HT0 plane.
        page->Grid()->SelectRow(3);
        // Only two fields are typed over. The plane 1, 1, 0, 2 becomes 2, 1, 0, 7, which is the
        // row looked for in the saved section at the end.
        AnswerDialog({{"cx", "2"}, {"c", "7"}});
        page->OnEdit();
        QCOMPARE(page->m_ht0Planes[0].m_cx, 2.0);
        QCOMPARE(page->Grid()->GetItemText(3, 1), page->m_ht0Planes[0].m_text);
        QCOMPARE(b.m_ht0Planes[0].m_cx, 1.0); // not before Apply

        // A Neumann plane goes between the last HT0 row and the first AT0 row.
        AnswerDialog({{"cx", "0"}, {"cz", "1"}, {"c", "-0.5"}});
        // The new plane becomes the third HT0 plane, so its row is 3 + 2 = 5. It is selected, and
        // the line that was in row 5 moves to row 6.
        page->OnAdd(CModelBoundaryDlg::ADD_NEUMANN);
        QCOMPARE(page->Grid()->GetItemCount(), 7);
        QCOMPARE(page->Grid()->GetItemText(5, 0), std::string("Neumann"));
        QCOMPARE(page->Grid()->GetSelectionMark(), 5);
        QCOMPARE(page->Grid()->GetItemText(6, 0), std::string("AT=0"));
        // A cancelled Add leaves the lists as they were.
        AnswerDialog({}, false);
        page->OnAdd(CModelBoundaryDlg::ADD_AT0);
        QCOMPARE(page->Grid()->GetItemCount(), 7);

        // Row 0 is the first BN0 plane, so that list shrinks from three to two while the others
        // stay.
        page->Grid()->SelectRow(0);
        page->OnDelete();
        QCOMPARE(page->m_bn0Planes.size(), size_t(2));

        QVERIFY(page->Apply());
        // Apply disables its button once the edits are stored. This gives the next lines a clean
        // start to show that choosing another far boundary type enables it again.
        QVERIFY(!page->ApplyButton()->isEnabled());
        page->TypeList()->setCurrentRow(2);
        QVERIFY(page->ApplyButton()->isEnabled()); // the far boundary alone is an edit
        QVERIFY(page->OrderEdit()->isEnabled());
        page->OrderEdit()->setText("5");
        // Only the X centre is typed. The expected line below therefore has 5 and 0.5 from the
        // test, followed by the 1 and 1 that the page already held for Y and Z.
        page->CentreEdit(0)->setText("0.5");
        page->ShowCheck()->setChecked(true);
        QVERIFY(page->ApplyButton()->isEnabled());
        QVERIFY(page->Apply());
        QCOMPARE(b.m_bn0Planes.size(), size_t(2));
        QCOMPARE(b.m_ht0Planes.size(), size_t(3));
        QCOMPARE(f.doc.m_viewOptions.m_showBoundary, 1);
        QVERIFY(f.views.redraws > 0);
        const std::string section =
            Written([&](std::FILE* file) { b.WriteBoundary(file, f.doc.m_geometry.m_distanceJudge, 11.1); });
        QVERIFY2(section.rfind("* FAR_BOUNDARY_CONDITION * IMP_BOUNDARY *\n     2\n"
                               "* NO_BE_TERMS * BE_CENTER_X * BE_CENTER_Y * BE_CENTER_Z *\n"
                               "        5                     0.5                       1                      1\n",
                               0) == 0,
                 section.c_str());
        // Two HT0 planes from the start and the one added make three.
        QVERIFY(section.find("* NO_HT0_PLANES *\n    3\n") != std::string::npos);
        QVERIFY2(section.find("              2                   1                  0                 7\n") !=
                     std::string::npos,
                 section.c_str());
        QVERIFY(section.find("              0                   0                  1              -0.5\n") !=
                std::string::npos);
    }

    // Each row has one bad field and the message expected for it. A number outside the range and a
    // text that is no number are told apart by their messages.
    void refusedFieldsStoreNothing_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("centreX");
        QTest::addColumn<QString>("message");
        QTest::newRow("order 7") << "7" << "1" << "Expansion order: Enter an integer between 1 and 6.";
        QTest::newRow("order 0") << "0" << "1" << "Expansion order: Enter an integer between 1 and 6.";
        QTest::newRow("order text") << "x" << "1" << "Expansion order: Enter an integer.";
        QTest::newRow("centre 11") << "3" << "11" << "Cnt. X [m]: Enter a number between 0 and 10.";
        QTest::newRow("centre -1") << "3" << "-1" << "Cnt. X [m]: Enter a number between 0 and 10.";
    }
    // The far boundary type and the check box are changed as well, and both are valid. That they
    // remain 0 in the model shows that the fields are checked before anything is stored, so a
    // refused Apply leaves no half of the form behind.
    void refusedFieldsStoreNothing() {
        QFETCH(QString, order);
        QFETCH(QString, centreX);
        QFETCH(QString, message);
        Fixture f;
        auto* page = f.Show();
        page->TypeList()->setCurrentRow(2);
        page->OrderEdit()->setText(order);
        page->CentreEdit(0)->setText(centreX);
        page->ShowCheck()->setChecked(true);
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QCOMPARE(f.doc.m_boundary.m_farBoundaryType, 0);
        QCOMPARE(f.doc.m_boundary.m_showInMeshView, 0);
        QCOMPARE(f.doc.m_viewOptions.m_showBoundary, 0);
    }

    // Every control a value of its own: each reaches its member and its place in the section.
    void everyControlReachesItsMemberAndLine() {
        Fixture f;
        auto* page = f.Show();
        // The order and the centre fields are used together with far boundary type 2, so the type
        // is chosen before they are filled.
        page->TypeList()->setCurrentRow(2);
        page->OrderEdit()->setText("4");
        // The three centre values differ from each other, so two coordinates swapped on the way to
        // the model or to the file would show.
        page->CentreEdit(0)->setText("0.25");
        page->CentreEdit(1)->setText("0.5");
        page->CentreEdit(2)->setText("0.75");
        page->ShowCheck()->setChecked(true);
        QVERIFY(page->Apply());
        const CModelBoundary& b = f.doc.m_boundary;
        QCOMPARE(b.m_farBoundaryType, 2);
        QCOMPARE(b.m_noBeTerms, 4);
        QCOMPARE(b.m_beCenterX, 0.25);
        QCOMPARE(b.m_beCenterY, 0.5);
        QCOMPARE(b.m_beCenterZ, 0.75);
        QCOMPARE(b.m_showInMeshView, 1);
        const std::string section = Written(
            [&](std::FILE* file) { f.doc.m_boundary.WriteBoundary(file, f.doc.m_geometry.m_distanceJudge, 11.1); });
        QVERIFY2(section.rfind("* FAR_BOUNDARY_CONDITION * IMP_BOUNDARY *\n     2\n"
                               "* NO_BE_TERMS * BE_CENTER_X * BE_CENTER_Y * BE_CENTER_Z *\n"
                               "        4                    0.25                     0.5                   0.75\n",
                               0) == 0,
                 section.c_str());
    }

    // Each range check at both of its limits: the limit is taken, a step past it refused.
    void rangeChecksAtTheirLimits_data() {
        QTest::addColumn<int>("field"); // 0 expansion order, 1 to 3 the centre
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Four fields with four texts each give sixteen rows. The order accepts 1 to 6 and is
        // tried with 0 and 7. The centre accepts 0 to 10 and is tried just outside, with -1e-9 and
        // 10.000001.
        for (int field = 0; field < 4; ++field) {
            const bool order = field == 0;
            const QString low = order ? "1" : "0", high = order ? "6" : "10";
            const QString belowLow = order ? "0" : "-1e-9", aboveHigh = order ? "7" : "10.000001";
            QTest::addRow("%d at %s", field, qPrintable(low)) << field << low << true;
            QTest::addRow("%d at %s", field, qPrintable(high)) << field << high << true;
            QTest::addRow("%d at %s", field, qPrintable(belowLow)) << field << belowLow << false;
            QTest::addRow("%d at %s", field, qPrintable(aboveHigh)) << field << aboveHigh << false;
        }
    }
    void rangeChecksAtTheirLimits() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        auto* page = f.Show();
        page->TypeList()->setCurrentRow(2);
        // Field 0 is the order, and fields 1 to 3 are the centre edits 0 to 2, hence the
        // subtraction.
        QLineEdit* edit = field == 0 ? page->OrderEdit() : page->CentreEdit(field - 1);
        edit->setText(text);
        QCOMPARE(page->Apply(), taken);
        // The far boundary type serves as the sign that the form was stored: it becomes 2 when the
        // value is taken and keeps its start value 0 when it is refused.
        QCOMPARE(f.doc.m_boundary.m_farBoundaryType, taken ? 2 : 0);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
    }

    void electrostaticListsTwoTypes() {
        Fixture f;
        f.doc.m_simulation.m_analysisType = 4;
        // With this analysis type the list has two entries, so the stored type 3 has no row of its
        // own. The page then selects none, and the current row is -1.
        f.doc.m_boundary.m_farBoundaryType = 3;
        auto* page = f.Show();
        QCOMPARE(page->TypeList()->count(), 2);
        QCOMPARE(page->TypeList()->currentRow(), -1);
        // Edit and Delete without a row do nothing.
        page->OnEdit();
        page->OnDelete();
        QVERIFY(f.rec.messages.empty());
    }

    // Cancel keeps the model as it was; OK refuses a form value the field cannot take.
    void cyclicDialogCancelStoresNothingAndOkChecksTheForm() {
        Fixture f;
        f.doc.m_simulation.m_motionType = 2;
        CModelCyclic& c = f.doc.m_boundary.m_cyclic;
        // The section text serves as a picture of the whole cyclic model, so one comparison covers
        // its directions and its surfaces.
        const std::string before = Written([&](std::FILE* file) { c.WriteCyclic(file, 11.1); });
        {
            // The first dialog lives in an inner block and is gone before the second one is opened
            // on the same model.
            CModelCyclicDlg dlg(c, &f.doc);
            dlg.DistanceEdit(0)->setText("1");
            dlg.OnAddDirection();
            dlg.OnAddSurface();
            QCOMPARE(dlg.DirectionGrid()->GetItemCount(), 1);
            dlg.reject();
        }
        QCOMPARE(Written([&](std::FILE* file) { c.WriteCyclic(file, 11.1); }), before);
        CModelCyclicDlg dlg(c, &f.doc);
        // Material and divisions must be at least 1 for OK to succeed. They are filled in here so
        // that the pitch field is the only thing left to refuse.
        EditCell(dlg.SurfaceGrid(), 0, 1, "1");
        EditCell(dlg.SurfaceGrid(), 0, 2, "1");
        dlg.TypeCombo()->setCurrentIndex(3); // helical: its pitch field takes 1e-5 to 100
        for (const char* refused : {"200", "0", "x"}) {
            // The messages are cleared on each pass, so the count of 1 belongs to this value. The
            // same dialog is used again after a refusal, and no direction has to be added for OK
            // to check the form.
            f.rec.messages.clear();
            dlg.PitchEdit()->setText(refused);
            dlg.accept();
            QVERIFY2(dlg.result() != QDialog::Accepted, refused);
            QCOMPARE(f.rec.messages.size(), size_t(1));
        }
        dlg.PitchEdit()->setText("1e-5");
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    // Edit replaces its row: with two planes the grid keeps two rows, and Delete then takes the
    // plane of the row chosen. A row added on the page says "At=0".
    void editReplacesItsRowAndDeleteTakesTheChosenPlane() {
        Fixture f;
        CModelBoundary& b = f.doc.m_boundary;
        b.m_bn0Planes = {Plane(1, 0, 0, 0), Plane(0, 1, 0, 0)};
        auto* page = f.Show();
        page->Grid()->SelectRow(1);
        AnswerDialog({{"cy", "2"}});
        page->OnEdit();
        QCOMPARE(page->Grid()->GetItemCount(), 2);
        QCOMPARE(page->Grid()->GetItemText(1, 1), page->m_bn0Planes[1].m_text);
        page->Grid()->SelectRow(0);
        page->OnDelete();
        QCOMPARE(page->Grid()->GetItemCount(), 1);
        // With no fields named, the dialog is accepted with the values it opened with.
        AnswerDialog({});
        page->OnAdd(CModelBoundaryDlg::ADD_AT0);
        QCOMPARE(page->Grid()->GetItemText(1, 0), std::string("At=0"));
        QVERIFY(page->Apply());
        QCOMPARE(b.m_bn0Planes.size(), size_t(1));
        QCOMPARE(b.m_bn0Planes[0].m_cy, 2.0);
        const std::string section =
            Written([&](std::FILE* file) { b.WriteBoundary(file, f.doc.m_geometry.m_distanceJudge, 11.1); });
        QVERIFY2(section.find("* NO_BN0_PLANES *\n    1\n") != std::string::npos, section.c_str());
        QVERIFY2(section.find("              0                   2                  0                 0\n") !=
                     std::string::npos,
                 section.c_str());
        QVERIFY2(section.find("* NO_AT_LINES *\n    1\n") != std::string::npos, section.c_str());
    }

    // Edit on an At=0 row opens the line of that row with all its digits, and OK replaces that
    // line alone: its row, its member and its line of the section.
    void editOfAnAt0RowReplacesThatLine() {
        Fixture f;
        CModelBoundary& b = f.doc.m_boundary;
        b.m_bn0Planes = {Plane(1, 0, 0, 0)};
        b.m_ht0Planes = {Plane(0, 1, 0, 0)};
        CLine first, second;
        first.m_start = Pt(0.5, 0.25, 0.125);
        first.m_end = Pt(1, 2, 3);
        second.m_start = Pt(1.2345678, -2.3456789, 3.4567891);
        second.m_end = Pt(-4.5678912, 5.6789123, -6.7891234);
        for (CLine* l : {&first, &second})
            l->FormatText();
        b.m_at0Lines = {first, second};
        auto* page = f.Show();
        QCOMPARE(page->Grid()->GetItemCount(), 4);
        page->Grid()->SelectRow(3);
        const QStringList shown =
            EditSelectedRow(page, {"startX", "startY", "startZ", "endX", "endY", "endZ"},
                            {"7.8912345", "-8.9123456", "9.1234567", "0.12345678", "-0.23456789", "34567.891"});
        // The dialog shows the stored numbers in full. The grid text has only two decimals, so
        // filling the dialog from that text would lose digits on every edit.
        QCOMPARE(shown, (QStringList{"1.2345678", "-2.3456789", "3.4567891", "-4.5678912", "5.6789123", "-6.7891234"}));
        QCOMPARE(page->Grid()->GetItemCount(), 4);
        // A row filled from the document reads "AT=0", but one that was added or edited on the
        // page reads "At=0".
        QCOMPARE(page->Grid()->GetItemText(3, 0), std::string("At=0"));
        QCOMPARE(page->Grid()->GetItemText(3, 1), std::string("(7.89, -8.91, 9.12)-(0.12, -0.23, 34567.89)"));
        QCOMPARE(page->Grid()->GetItemText(2, 1), first.m_text);
        QVERIFY(page->Apply());
        QCOMPARE(b.m_at0Lines.size(), size_t(2));
        // The first line is compared with its start values, which shows that the edit did not
        // reach the wrong entry of the list.
        QCOMPARE(b.m_at0Lines[0].m_start.m_x, 0.5);
        QCOMPARE(b.m_at0Lines[0].m_end.m_z, 3.0);
        const CLine& l = b.m_at0Lines[1];
        QCOMPARE((std::vector<double>{l.m_start.m_x, l.m_start.m_y, l.m_start.m_z, l.m_end.m_x, l.m_end.m_y, l.m_end.m_z}),
                 (std::vector<double>{7.8912345, -8.9123456, 9.1234567, 0.12345678, -0.23456789, 34567.891}));
        QCOMPARE(b.m_bn0Planes.size() + b.m_ht0Planes.size(), size_t(2));
        const std::string section =
            Written([&](std::FILE* file) { b.WriteBoundary(file, f.doc.m_geometry.m_distanceJudge, 11.1); });
        // The typed values have no more than eight significant digits, so they appear in the saved
        // line without rounding.
        HOLDS_LINES(section, "      7.8912345         -8.9123456        9.1234567       0.12345678"
                             "        -0.23456789         34567.891\n");
    }

    // Edit on a plane row opens the plane of that row with all its digits, and OK replaces that
    // plane alone: its row, its member and its line of the section; the other planes stay.
    void editOfAPlaneRowReplacesThatPlane_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("dirichlet");
        // With two planes in each list, row 1 is the second BN0 plane and row 3 = 2 + 1 is the
        // second HT0 plane.
        QTest::newRow("second Dirichlet") << 1 << true;
        QTest::newRow("second Neumann") << 3 << false;
    }
    void editOfAPlaneRowReplacesThatPlane() {
        QFETCH(int, row);
        QFETCH(bool, dirichlet);
        Fixture f;
        CModelBoundary& b = f.doc.m_boundary;
        b.m_bn0Planes = {Plane(1.5, -2.5, 3.5, -4.5), Plane(0.125, -0.25, 0.375, -0.5)};
        b.m_ht0Planes = {Plane(5.5, -6.5, 7.5, -8.5), Plane(1.2345678, -2.3456789, 3.4567891, -4.5678912)};
        // Copies taken before the page opens. They are what the dialog should show and what the
        // three untouched planes are compared with later.
        const std::vector<CPlane> bn0 = b.m_bn0Planes, ht0 = b.m_ht0Planes;
        auto* page = f.Show();
        QCOMPARE(page->Grid()->GetItemCount(), 4);
        page->Grid()->SelectRow(row);
        const QStringList shown =
            EditSelectedRow(page, {"cx", "cy", "cz", "c"}, {"7.8912345", "-8.9123456", "9.1234567", "-34567.891"});
        const CPlane& before = dirichlet ? bn0[1] : ht0[1];
        QCOMPARE(shown.size(), 4);
        // The shown texts are compared as numbers, so the check is about the digits kept and not
        // about how the field formats them.
        QCOMPARE((std::vector<double>{shown[0].toDouble(), shown[1].toDouble(), shown[2].toDouble(), shown[3].toDouble()}),
                 (std::vector<double>{before.m_cx, before.m_cy, before.m_cz, before.m_c}));
        QCOMPARE(page->Grid()->GetItemCount(), 4);
        QCOMPARE(page->Grid()->GetItemText(row, 0), std::string(dirichlet ? "Dirichlet" : "Neumann"));
        QVERIFY(page->Apply());
        const CPlane& p = dirichlet ? b.m_bn0Planes[1] : b.m_ht0Planes[1];
        QCOMPARE((std::vector<double>{p.m_cx, p.m_cy, p.m_cz, p.m_c}),
                 (std::vector<double>{7.8912345, -8.9123456, 9.1234567, -34567.891}));
        QCOMPARE(page->Grid()->GetItemText(row, 1), p.m_text);
        auto values = [](const CPlane& q) { return std::vector<double>{q.m_cx, q.m_cy, q.m_cz, q.m_c}; };
        QCOMPARE(values(b.m_bn0Planes[0]), values(bn0[0]));
        QCOMPARE(values(b.m_ht0Planes[0]), values(ht0[0]));
        // Looks at the second plane of the list that was not edited. An edit sent to the right
        // index but the wrong list would be found here.
        QCOMPARE(values(dirichlet ? b.m_ht0Planes[1] : b.m_bn0Planes[1]), values(dirichlet ? ht0[1] : bn0[1]));
        const std::string section =
            Written([&](std::FILE* file) { b.WriteBoundary(file, f.doc.m_geometry.m_distanceJudge, 11.1); });
        // The expected block starts with the edited list's heading and its count of 2, followed by
        // the untouched first plane and then the new one, so the order within the list is checked
        // too.
        HOLDS_LINES(section, std::string(dirichlet ? "* NO_BN0_PLANES *\n" : "* NO_HT0_PLANES *\n") + "    2\n" +
                                 "*     CX        *       CY        *      CZ       *      C(m)   *\n" +
                                 userdriver::Printed(" %14.8g      %14.8g     %14.8g    %14.8g\n", (dirichlet ? bn0 : ht0)[0].m_cx,
                                                     (dirichlet ? bn0 : ht0)[0].m_cy, (dirichlet ? bn0 : ht0)[0].m_cz,
                                                     (dirichlet ? bn0 : ht0)[0].m_c) +
                                 userdriver::Printed(" %14.8g      %14.8g     %14.8g    %14.8g\n", 7.8912345, -8.9123456,
                                                     9.1234567, -34567.891));
    }

    // The cyclic form's checks at both of their limits: field 1395 takes 1e-5 to 100 (on Add and
    // on OK), a rotational angle above 0 and up to 360 (on Add).
    void cyclicFormChecksAtTheirLimits_data() {
        QTest::addColumn<int>("type"); // combo row
        QTest::addColumn<QString>("angle");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("taken");
        QTest::newRow("pitch 1e-5") << 3 << "0" << "1e-5" << true;
        QTest::newRow("pitch 100") << 3 << "0" << "100" << true;
        QTest::newRow("pitch 9.9e-6") << 3 << "0" << "9.9e-6" << false;
        QTest::newRow("pitch 100.001") << 3 << "0" << "100.001" << false;
        QTest::newRow("angle 360") << 1 << "360" << "1" << true;
        QTest::newRow("angle 1e-9") << 1 << "1e-9" << "1" << true;
        QTest::newRow("angle 0") << 1 << "0" << "1" << false;
        QTest::newRow("angle 360.001") << 1 << "360.001" << "1" << false;
    }
    void cyclicFormChecksAtTheirLimits() {
        QFETCH(int, type);
        QFETCH(QString, angle);
        QFETCH(QString, field);
        QFETCH(bool, taken);
        Fixture f;
        CModelCyclic& c = f.doc.m_boundary.m_cyclic;
        CModelCyclicDlg dlg(c, &f.doc);
        dlg.TypeCombo()->setCurrentIndex(type);
        // A helix needs a distance that is not zero, so one is given here. Otherwise Add would
        // refuse the direction for a reason that is not being tried.
        dlg.DistanceEdit(2)->setText("0.5");
        dlg.AngleEdit()->setText(angle);
        dlg.PitchEdit()->setText(field);
        dlg.OnAddDirection();
        QCOMPARE(dlg.DirectionGrid()->GetItemCount(), taken ? 1 : 0);
        const bool angleCase = type == 1;
        dlg.accept();
        // A bad pitch is refused on Add and again on OK, while the angle is checked on Add alone.
        // With angle 0, for example, the grid stays empty, OK is still accepted and the model ends
        // up with 0 directions.
        QCOMPARE(dlg.result() == QDialog::Accepted, taken || angleCase);
        QCOMPARE(c.m_nCyclic, taken ? 1 : 0);
    }

    // Values the solver cannot use are refused with their range, by name: a translation or a
    // helix of no length on Add, and a sliding surface's material, divisions, fitness and mesh
    // number on OK; the values at the limits are taken.
    void cyclicRefusesWhatTheSolverCannotUse_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("distance"); // X Y Z
        QTest::addColumn<QString>("cell");     // sliding surface cell "column=text", or empty
        QTest::addColumn<QString>("message");  // empty: taken
        const QString noLength = "Enter a periodicity distance greater than 0: X, Y and Z cannot all be 0.";
        QTest::newRow("translation 0 0 0") << "1. Translational symmetry" << "0 0 0" << "" << noLength;
        QTest::newRow("helix 0 0 0") << "4. Helical" << "0 -0 0" << "" << noLength;
        QTest::newRow("translation 0 0 1e-9") << "1. Translational symmetry" << "0 0 1e-9" << "" << "";
        QTest::newRow("fitness 0.5") << "1. Translational symmetry" << "1 0 0" << "3=0.5"
                                     << "Sliding surface 1, Fitness: Enter a number not below 0 and below 0.5.";
        QTest::newRow("fitness 0.4999") << "1. Translational symmetry" << "1 0 0" << "3=0.4999" << "";
        QTest::newRow("fitness -0.01") << "1. Translational symmetry" << "1 0 0" << "3=-0.01"
                                       << "Sliding surface 1, Fitness: Enter a number not below 0 and below 0.5.";
        QTest::newRow("material 0") << "1. Translational symmetry" << "1 0 0" << "1=0"
                                    << "Sliding surface 1, Mat. ID: Enter an integer not below 1.";
        QTest::newRow("divisions 0") << "1. Translational symmetry" << "1 0 0" << "2=0"
                                     << "Sliding surface 1, No. Div.: Enter an integer not below 1.";
        QTest::newRow("mesh number -1") << "1. Translational symmetry" << "1 0 0" << "mesh=-1"
                                        << "Sliding surface 1, Mesh No.: Enter an integer not below 0.";
    }
    void cyclicRefusesWhatTheSolverCannotUse() {
        QFETCH(QString, type);
        QFETCH(QString, distance);
        QFETCH(QString, cell);
        QFETCH(QString, message);
        Fixture f;
        // A slide motion is set because most of the rows are about sliding surfaces.
        f.doc.m_simulation.m_motionType = 2;
        CModelCyclic& c = f.doc.m_boundary.m_cyclic;
        const std::string before = Written([&](std::FILE* file) { c.WriteCyclic(file, 11.1); });
        CModelCyclicDlg dlg(c, &f.doc);
        const QStringList xyz = distance.split(' ');
        DRIVE(userdriver::SetAll(&dlg, {{"Type", type}, {"X", xyz[0]}, {"Y", xyz[1]}, {"Z", xyz[2]}}));
        // Row 0 first gets a valid material and a valid number of divisions. The cell from the
        // data row is written afterwards and may replace one of them, so it is the only bad value
        // left.
        DRIVE(userdriver::SetAll(&dlg, {{"Sliding surfaces/Sliding surfaces", "0 1=2"},
                                        {"Sliding surfaces/Sliding surfaces", "0 2=3"},
                                        {"Sliding surfaces/Line input", "on"}}));
        // The mesh number is column 6 of the second grid, not of the surface grid. Taking the text
        // from position 5 drops "mesh=" and leaves the number.
        if (cell.startsWith("mesh="))
            DRIVE(userdriver::Set(&dlg, "Sliding surfaces/Line input of the sliding surfaces", "0 6=" + cell.mid(5)));
        else if (!cell.isEmpty())
            DRIVE(userdriver::Set(&dlg, "Sliding surfaces/Sliding surfaces", "0 " + cell));
        // A message without a cell can only be about the distance, so such a row expects the
        // refusal on Add and no direction in the grid.
        const bool directionRefused = cell.isEmpty() && !message.isEmpty();
        dlg.OnAddDirection();
        QCOMPARE(dlg.DirectionGrid()->GetItemCount(), directionRefused ? 0 : 1);
        dlg.accept();
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        // One message at most is recorded over Add and OK together, so a refused value is reported
        // once.
        QCOMPARE(f.rec.messages.size(), std::size_t(message.isEmpty() ? 0 : 1));
        if (!message.isEmpty()) {
            // When only the direction was refused, OK may still close the dialog, as nothing was
            // added. A bad surface cell must keep it open and leave the section text unchanged.
            QVERIFY(dlg.result() != QDialog::Accepted || directionRefused);
            if (!directionRefused)
                QCOMPARE(Written([&](std::FILE* file) { c.WriteCyclic(file, 11.1); }), before);
        }
        if (directionRefused)
            QCOMPARE(c.m_nCyclic, 0);
    }

    // Every control of the direction form a value of its own, stored and saved as laid out.
    void cyclicEveryControlReachesItsMemberAndLine() {
        Fixture f;
        CModelCyclic& c = f.doc.m_boundary.m_cyclic;
        CModelCyclicDlg dlg(c, &f.doc);
        dlg.TypeCombo()->setCurrentIndex(3);
        dlg.AntisymmetryCheck()->setChecked(true);
        dlg.DistanceEdit(0)->setText("0.5");
        dlg.DistanceEdit(1)->setText("-1.5");
        dlg.DistanceEdit(2)->setText("2.25");
        dlg.AngleEdit()->setText("30");
        dlg.PitchEdit()->setText("0.125");
        dlg.OnAddDirection();
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(c.m_nCyclic, 1);
        const MultiCyclic& d = c.m_directions[0];
        QCOMPARE(d.m_type, 4);
        QCOMPARE(d.m_antisymmetry, 1);
        QCOMPARE(d.m_distance.m_x, 0.5);
        QCOMPARE(d.m_distance.m_y, -1.5);
        QCOMPARE(d.m_distance.m_z, 2.25);
        QCOMPARE(d.m_pitch, 0.125);
        const std::string section = Written([&](std::FILE* file) { c.WriteCyclic(file, 11.1); });
        CModelCyclic back;
        // A further line follows the section, as it would in a project file, so the reader meets
        // text that does not belong to it.
        testsupport::FilePtr in(testsupport::StreamWithText(section + "NEXT\n"));
        QCOMPARE(back.ReadCyclic(in.get(), 11.1), 1);
        QCOMPARE(back.m_directions[0].m_pitch, 0.125);
        QCOMPARE(back.m_directions[0].m_distance.m_y, -1.5);
        QCOMPARE(back.m_directions[0].m_antisymmetry, 1);
    }

    // Each sliding surface and its line: every column shows its own value when the dialog opens,
    // and a value of its own typed into each reaches its member, its column of the section and
    // the same member when read back; the other surface stays as it was.
    void slidingLineColumnsReachTheirMembers() {
        Fixture f;
        f.doc.m_simulation.m_motionType = 2;
        CModelCyclic& c = f.doc.m_boundary.m_cyclic;
        c.m_lineInput = 1;
        c.m_slidingSurfaces.resize(2);
        for (int r = 0; r < 2; ++r) {
            CModelSlidingSurface& s = c.m_slidingSurfaces[size_t(r)];
            s.m_slideMat = 3 + r;
            s.m_slideNdiv = 5 + r;
            s.m_fitness = 0.125 + 0.25 * r;
            s.m_lineStart = Pt(10.0 * r + 1, 10.0 * r + 2, 10.0 * r + 3);
            s.m_lineEnd = Pt(10.0 * r + 4, 10.0 * r + 5, 10.0 * r + 6);
            s.m_meshNo = r + 1;
        }
        CModelCyclicDlg dlg(c, &f.doc);
        dlg.show();
        QVERIFY(dlg.LineInputCheck()->isChecked());
        // Columns 0 to 5 hold the six coordinates and column 6 the mesh number. Row 1, column 2
        // should read 10 + 2 + 1 = 13, and row 1, column 6 should read 2.
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 7; ++col)
                QCOMPARE(dlg.LineGrid()->GetItemText(r, col), std::to_string(col < 6 ? 10 * r + col + 1 : r + 1));
        for (int r = 0; r < 2; ++r) {
            const std::vector<std::string> row{std::to_string(r + 1), std::to_string(3 + r), std::to_string(5 + r)};
            for (int col = 0; col < 3; ++col)
                QCOMPARE(dlg.SurfaceGrid()->GetItemText(r, col), row[size_t(col)]);
            // The fitness is compared as a number because its number of decimals in the cell is
            // not what matters here.
            QCOMPARE(QString::fromStdString(dlg.SurfaceGrid()->GetItemText(r, 3)).toDouble(), 0.125 + 0.25 * r);
        }
        EditCell(dlg.SurfaceGrid(), 1, 1, "8");
        EditCell(dlg.SurfaceGrid(), 1, 2, "11");
        EditCell(dlg.SurfaceGrid(), 1, 3, "0.4375");
        // The values differ in sign and size, from about 1e-5 to 1e8, so a fixed number of
        // decimals anywhere between cell and file would lose digits.
        const char* typed[6] = {"1.2345678", "-2.3456789", "3.4567891e-05", "-456.78912", "5.6789123e+08", "0.067891234"};
        for (int col = 0; col < 6; ++col)
            EditCell(dlg.LineGrid(), 1, col, typed[col]);
        EditCell(dlg.LineGrid(), 1, 6, "7");
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        auto coordinates = [](const CModelSlidingSurface& s) {
            return std::vector<double>{s.m_lineStart.m_x, s.m_lineStart.m_y, s.m_lineStart.m_z,
                                       s.m_lineEnd.m_x,   s.m_lineEnd.m_y,   s.m_lineEnd.m_z};
        };
        const std::vector<double> expected{1.2345678, -2.3456789, 3.4567891e-05, -456.78912, 5.6789123e+08, 0.067891234};
        QCOMPARE(coordinates(c.m_slidingSurfaces[1]), expected);
        QCOMPARE(c.m_slidingSurfaces[1].m_meshNo, 7);
        QCOMPARE(coordinates(c.m_slidingSurfaces[0]), (std::vector<double>{1, 2, 3, 4, 5, 6}));
        auto surface = [](const CModelSlidingSurface& s) {
            return std::vector<double>{double(s.m_slideMat), double(s.m_slideNdiv), s.m_fitness, double(s.m_meshNo)};
        };
        QCOMPARE(surface(c.m_slidingSurfaces[1]), (std::vector<double>{8, 11, 0.4375, 7}));
        QCOMPARE(surface(c.m_slidingSurfaces[0]), (std::vector<double>{3, 5, 0.125, 1}));
        const std::string section = Written([&](std::FILE* file) { c.WriteCyclic(file, 11.1); });
        // The section puts the divisions before the material, the reverse of the grid's columns.
        // The cells 8 and 11 therefore come out as 11 and 8.
        HOLDS_LINES(section, "* SLIDE_NDIV * SLIDE_MAT * FITNESS *\n" +
                                 userdriver::Printed("     %4d         %4d          %12.9lf\n", 11, 8, 0.4375));
        // Nine decimals in exponent form keep the typed digits of large and small coordinates
        // alike.
        HOLDS_LINES(section, " 1.234567800e+00 -2.345678900e+00 3.456789100e-05 -4.567891200e+02 "
                             "5.678912300e+08 6.789123400e-02    7\n");
        CModelCyclic back;
        testsupport::FilePtr in(testsupport::StreamWithText(section + "NEXT\n"));
        QCOMPARE(back.ReadCyclic(in.get(), 11.1), 1);
        QCOMPARE(back.m_slidingSurfaces.size(), size_t(2));
        // Exact equality after reading back shows that the written form loses nothing of these
        // values.
        QCOMPARE(coordinates(back.m_slidingSurfaces[1]), expected);
        QCOMPARE(back.m_slidingSurfaces[1].m_meshNo, 7);
        QCOMPARE(coordinates(back.m_slidingSurfaces[0]), (std::vector<double>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(surface(back.m_slidingSurfaces[1]), (std::vector<double>{8, 11, 0.4375, 7}));
        QCOMPARE(surface(back.m_slidingSurfaces[0]), (std::vector<double>{3, 5, 0.125, 1}));
    }

    // The cyclic dialog opened on two directions shows each in its own row, and the form of the
    // row clicked; Edit changes that direction alone and OK stores both as shown.
    void cyclicDialogReopenedOnFilledDirections() {
        Fixture f;
        CModelCyclic& c = f.doc.m_boundary.m_cyclic;
        MultiCyclic helical, rotational;
        helical.m_type = CYCLIC_HELICAL;
        helical.m_antisymmetry = 1;
        helical.m_distance = Pt(1.25, -2.5, 3.75);
        helical.m_pitch = 0.5;
        rotational.m_type = CYCLIC_ROTATIONAL;
        rotational.m_angle = 180;
        rotational.m_separateAngle = 45;
        c.m_directions = {helical, rotational};
        c.m_nCyclic = 2;
        CModelCyclicDlg dlg(c, &f.doc);
        dlg.show();
        auto row = [&](int r) {
            std::vector<std::string> cells;
            for (int col = 0; col < 8; ++col)
                cells.push_back(dlg.DirectionGrid()->GetItemText(r, col));
            return cells;
        };
        QCOMPARE(row(0), (std::vector<std::string>{"4:Helical", "ON", "1.25", "-2.5", "3.75", "", "", "0.5"}));
        QCOMPARE(row(1), (std::vector<std::string>{"2:Rotational", "OFF", "", "", "", "180", "45", ""}));
        DRIVE(userdriver::Set(&dlg, "Symmetry directions", "row 1"));
        QCOMPARE(dlg.TypeCombo()->currentIndex(), 1);
        QCOMPARE(dlg.AngleEdit()->text(), QString("180"));
        // One edit field serves two members: it shows the separate angle, 45, for the rotational
        // row and the pitch, 0.5, for the helical one. Selecting a row must therefore reload it
        // along with the type.
        QCOMPARE(dlg.PitchEdit()->text(), QString("45"));
        DRIVE(userdriver::Set(&dlg, "Symmetry directions", "row 0"));
        QCOMPARE(dlg.TypeCombo()->currentIndex(), 3);
        QVERIFY(dlg.AntisymmetryCheck()->isChecked());
        QCOMPARE(dlg.DistanceEdit(0)->text() + " " + dlg.DistanceEdit(1)->text() + " " + dlg.DistanceEdit(2)->text(),
                 QString("1.25 -2.5 3.75"));
        QCOMPARE(dlg.PitchEdit()->text(), QString("0.5"));
        dlg.DistanceEdit(1)->setText("-2.75");
        // Edit writes the form into the selected row, so row 0 has to be the selected one at this
        // point. Row 1 is checked right after to show that it kept its angle.
        dlg.OnEditDirection();
        QCOMPARE(row(0)[3], std::string("-2.75"));
        QCOMPARE(row(1)[5], std::string("180"));
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(c.m_nCyclic, 2);
        QCOMPARE(c.m_directions[0].m_distance.m_y, -2.75);
        QCOMPARE(c.m_directions[0].m_distance.m_z, 3.75);
        QCOMPARE(c.m_directions[0].m_pitch, 0.5);
        QCOMPARE(c.m_directions[0].m_antisymmetry, 1);
        QCOMPARE(c.m_directions[1].m_type, int(CYCLIC_ROTATIONAL));
        QCOMPARE(c.m_directions[1].m_angle, 180.0);
        QCOMPARE(c.m_directions[1].m_separateAngle, 45.0);
    }

    // Walks through one dialog from refused input to a saved section: the directions first, then
    // the sliding surfaces, then an OK that fails and one that succeeds. Until the last OK the
    // model must stay as it was, whatever the grids show.
    void cyclicDialogEditsDirectionsAndSurfaces() {
        Fixture f;
        f.doc.m_simulation.m_motionType = 2;
        CModelCyclic& c = f.doc.m_boundary.m_cyclic;
        CModelCyclicDlg dlg(c, &f.doc);
        dlg.TypeCombo()->setCurrentIndex(1);
        QCOMPARE(dlg.PitchLabel()->text(), QStringLiteral("Separate Angle(deg):"));
        // An angle of 0 is outside the accepted range, so this Add is refused and the direction
        // list stays empty.
        dlg.AngleEdit()->setText("0");
        dlg.OnAddDirection();
        QCOMPARE(f.rec.LastText(), std::string("Angle (deg): Enter a number greater than 0 and not above 360."));
        QVERIFY(c.m_directions.empty());
        dlg.AngleEdit()->setText("180");
        dlg.PitchEdit()->setText("45");
        dlg.OnAddDirection();
        QCOMPARE(dlg.DirectionGrid()->GetItemCount(), 1);
        QCOMPARE(c.m_nCyclic, 0); // not before OK
        QCOMPARE(dlg.DirectionGrid()->GetItemText(0, 0), std::string("2:Rotational"));
        QCOMPARE(dlg.DirectionGrid()->GetItemText(0, 6), std::string("45"));
        dlg.TypeCombo()->setCurrentIndex(0);
        dlg.DistanceEdit(0)->setText("0.125");
        dlg.OnAddDirection();
        // The new direction goes last, under the one before.
        QCOMPARE(dlg.DirectionGrid()->GetItemText(0, 0), std::string("2:Rotational"));
        QCOMPARE(dlg.DirectionGrid()->GetItemText(1, 2), std::string("0.125"));
        // Two directions exist already. The first of these calls adds the third, using the form as
        // it stands, and the second is refused, so the grid stays at three.
        dlg.OnAddDirection();
        dlg.OnAddDirection();
        QCOMPARE(f.rec.LastText(), std::string("Unable to set cyclic condition more than 3 directions!"));
        QCOMPARE(dlg.DirectionGrid()->GetItemCount(), 3);
        dlg.DirectionGrid()->SelectRow(2);
        dlg.OnDeleteDirection();
        QCOMPARE(dlg.DirectionGrid()->GetItemCount(), 2);

        // Sliding surfaces: the last one cannot go; typed cells reach the model on OK only when
        // all are numbers.
        dlg.OnDeleteSurface();
        QCOMPARE(f.rec.LastText(), std::string("At least one sliding surface is defined"));
        dlg.OnAddSurface();
        QCOMPARE(dlg.SurfaceGrid()->GetItemCount(), 2);
        // Both surfaces need a material and divisions of at least 1 for the final OK, the one just
        // added as well as the one the dialog began with.
        EditCell(dlg.SurfaceGrid(), 1, 1, "7");
        EditCell(dlg.SurfaceGrid(), 1, 2, "12");
        EditCell(dlg.SurfaceGrid(), 1, 3, "0.25");
        EditCell(dlg.SurfaceGrid(), 0, 1, "3");
        EditCell(dlg.SurfaceGrid(), 0, 2, "4");
        dlg.LineInputCheck()->setChecked(true);
        // A text that is no number in row 0 makes the whole OK fail. The message counts surfaces
        // from 1, so row 0 is called surface 1.
        dlg.LineGrid()->SetItem(0, 6, "x");
        // The count is kept so that the check after the failed OK can show that the surface added
        // in the dialog has not reached the model.
        const std::size_t surfaces = c.m_slidingSurfaces.size();
        dlg.accept();
        QCOMPARE(f.rec.LastText(), std::string("Sliding surface 1: please enter numbers."));
        QCOMPARE(c.m_slidingSurfaces.size(), surfaces);
        QCOMPARE(c.m_nCyclic, 0);
        QCOMPARE(c.m_lineInput, 0);
        dlg.LineGrid()->SetItem(0, 6, "2");
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(c.m_nCyclic, 2);
        QCOMPARE(c.m_directions[0].m_separateAngle, 45.0);
        // For a rotational direction the shared field is stored twice, so the 45 typed as separate
        // angle is found in the pitch member too.
        QCOMPARE(c.m_directions[0].m_pitch, 45.0);
        QCOMPARE(c.m_slidingSurfaces[1].m_slideMat, 7);
        QCOMPARE(c.m_slidingSurfaces[0].m_meshNo, 2);
        QCOMPARE(c.m_lineInput, 1);

        // Saved and read back to the same model.
        const std::string section = Written([&](std::FILE* file) { c.WriteCyclic(file, 11.1); });
        CModelCyclic back;
        testsupport::FilePtr in(testsupport::StreamWithText(section + "NEXT\n"));
        QCOMPARE(back.ReadCyclic(in.get(), 11.1), 1);
        // Comparing the text written from the read model with the first text covers members that
        // are not checked one by one.
        QCOMPARE(Written([&](std::FILE* file) { back.WriteCyclic(file, 11.1); }), section);
        QCOMPARE(back.m_directions[1].m_distance.m_x, 0.125);
        QCOMPARE(back.m_slidingSurfaces.size(), size_t(2));
    }
};

// Supplies the main function with an application object, which the widgets and the timers that
// answer the dialogs depend on. The moc file is included afterwards because the test class is
// declared in a source file and not in a header.
QTEST_MAIN(BoundaryPageTest)
#include "BoundaryPageTest.moc"
