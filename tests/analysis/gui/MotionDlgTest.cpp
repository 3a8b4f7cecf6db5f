// The motion page (time evolutions per component, the rotation's coordinate system by its id)
// and the global motion page (binding, positions, theta, control volume).
#include "analysis/gui/MotionDlg.h"
#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"
#include "UserDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

// A document with few, known ids: evolutions 3 and 8, one motion driven in X by evolution 8, and
// one global motion. The evolution ids differ from their rows 0 and 1, so a page that stored a
// combo row in place of an id would be caught. The recorder is declared before the document, so it
// is in place first and goes last.
struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Fixture() {
        // This comes first because it gives the document its own starting content; the evolutions
        // and motions are then replaced so that their ids are known.
        doc.OnNewDocument();
        doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
        doc.m_timeEvolutions.clear();
        for (int id : {3, 8}) {
            doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
            doc.m_timeEvolutions.back()->m_timeId = id;
        }
        // Coordinate systems whose ids are not their places in the list.
        doc.m_coords.resize(1);
        // The resize leaves one system in front, so id 5 stands at place 1 and id 2 at place 2.
        for (int id : {5, 2}) {
            CCoord c;
            c.m_id = id;
            doc.m_coords.push_back(c);
        }
        // The motion keeps the id of a default CMotion, which is 1, and the global motion is bound
        // to it through m_id 1 below.
        doc.m_motions.m_motions.assign(1, CMotion());
        doc.m_motions.m_motions[0].m_xTimeId = 8;
        doc.m_motions.m_motions[0].m_coordId = 2;
        doc.m_motions.m_globalMotions.assign(1, CMotionGlobal());
        doc.m_motions.m_globalMotions[0].m_id = 1;
    }
};

// Appends to what the document already has: with {11, 14} a Fixture ends up with 3, 8, 11 and 14,
// enough to give each of the four components an id of its own. It has to run before a page is
// created, since the combos list the evolutions.
void AddTimeEvolutions(CTOLVDoc& doc, std::initializer_list<int> ids) {
    for (int id : ids) {
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        doc.m_timeEvolutions.back()->m_timeId = id;
    }
}

// The row of a time-evolution list that shows the evolution `id`.
QString TimeText(CTOLVDoc& doc, int id) {
    // For id 8 in a Fixture this gives "8 : Equation". An id the document lacks gives an empty
    // string, which no filled row can match.
    for (const auto& te : doc.m_timeEvolutions)
        if (te->m_timeId == id)
            return QString("%1 : %2").arg(id).arg(QString::fromStdString(te->GetKindText()));
    return {};
}

using userdriver::SavedInput;

// What the control named `name` shows: a field's text, a box "on" or "off", a combo's or a
// list's current row.
QString Shown(QWidget* page, const QString& name) {
    // The kinds are tried in turn. A null pointer fails every qobject_cast and ends in the "no
    // control" text, so a wrong name is readable in the failed comparison.
    QWidget* w = userdriver::Find(page, name);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? "on" : "off";
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    // A list without a current row gives an empty text, since there is no item to ask.
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->currentItem() ? list->currentItem()->text() : QString();
    return "no control " + name;
}

} // namespace

// Opens the two pages on a Fixture document without a main window. The tests compare what the
// controls show with what Apply puts into the document and, through SavedInput, with the text
// written to the input file. A page is always built, then given Create, then edited. Some tests
// use the page's own accessors; those with userdriver reach a control by its name, as a user
// would.
class MotionDlgTest : public QObject {
    Q_OBJECT
private slots:
    void motionPageChoosesSystemsById() {
        Fixture f;
        // The 0 is the motion's place in m_motions, not its id, which is 1 here.
        CMotionDlg page(&f.doc, 0);
        int applied = 0;
        // Counts the notifications. Creating the page and changing its controls must raise none,
        // so one successful Apply leaves exactly 1.
        page.SetOnApplied([&] { ++applied; });
        page.Create(nullptr);
        QVERIFY(page.ComponentBox(0)->isChecked());
        QCOMPARE(page.ComponentCombo(0)->currentText(), QString("8 : Equation"));
        // The fixture drives only X, so Y starts unticked and its combo is disabled.
        QVERIFY(!page.ComponentCombo(1)->isEnabled());
        QCOMPARE(page.CoordCombo()->currentText(), QString("COORD[2]"));

        page.ComponentBox(3)->setChecked(true);
        page.ComponentCombo(3)->setCurrentIndex(0); // time id 3
        page.CoordCombo()->setCurrentIndex(1);      // COORD[5], second in the list
        QVERIFY(page.Apply());
        const CMotion& m = f.doc.m_motions.m_motions[0];
        QCOMPARE(m.m_phiTimeId, 3);
        QCOMPARE(m.m_xTimeId, 8);
        QCOMPARE(m.m_yTimeId, 0);
        QCOMPARE(m.m_coordId, 5);
        // No control shows this flag by itself: ticking box 3 with an evolution sets it together
        // with m_phiTimeId.
        QCOMPARE(m.m_rotation, 1);
        QCOMPARE(applied, 1);
    }

    // A component ticked takes an evolution, and is never dropped for want of one.
    void aComponentTickedIsDrivenOrRefused() {
        Fixture f;
        {
            // The scope ends this page before the evolutions listed in its combos are destroyed
            // below.
            CMotionDlg page(&f.doc, 0);
            page.Create(nullptr);
            page.ComponentBox(1)->setChecked(true);
            // Ticking alone picks the first evolution, id 3; nothing else chose it.
            QCOMPARE(page.ComponentCombo(1)->currentText(), QString("3 : Equation"));
            QVERIFY(page.Apply());
            QCOMPARE(f.doc.m_motions.m_motions[0].m_yTimeId, 3);
        }
        f.doc.m_timeEvolutions.clear();
        CMotionDlg page(&f.doc, 0);
        page.Create(nullptr);
        // X and Y are cleared so that Z is the only component asked for, and the refusal has to
        // name it.
        page.ComponentBox(0)->setChecked(false);
        page.ComponentBox(1)->setChecked(false);
        page.ComponentBox(2)->setChecked(true);
        QVERIFY(!page.Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), QString("Z: no time evolution is chosen to drive it."));
        // This refusal stores nothing: Z stays 0, and X keeps 8 although its box was cleared. With
        // no component ticked at all the page acts differently, as motionPageRefusals shows.
        QCOMPARE(f.doc.m_motions.m_motions[0].m_zTimeId, 0);
        QCOMPARE(f.doc.m_motions.m_motions[0].m_xTimeId, 8);
    }

    void motionPageKeepsASystemItCannotShow() {
        Fixture f;
        f.doc.m_motions.m_motions[0].m_coordId = 7; // no such system
        CMotionDlg page(&f.doc, 0);
        page.Create(nullptr);
        // No entry matches id 7, so the combo shows none. Apply must then keep the 7 instead of
        // writing the id of some system that does exist, while the edited motion ID still goes in.
        QCOMPARE(page.CoordCombo()->currentIndex(), -1);
        page.IdEdit()->setText("3");
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_motions.m_motions[0].m_coordId, 7);
        QCOMPARE(f.doc.m_motions.m_motions[0].m_motionId, 3);
    }

    void motionPageRefusals() {
        Fixture f;
        CMotionDlg page(&f.doc, 0);
        page.Create(nullptr);
        page.IdEdit()->setText("100001");
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("ID: Enter an integer between 1 and 100000."));
        QCOMPARE(f.doc.m_motions.m_motions[0].m_motionId, 1);
        // The ID is put right first, so the next refusal can only be about the missing components.
        page.IdEdit()->setText("2");
        page.ComponentBox(0)->setChecked(false);
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("Set at least one motion"));
        QCOMPARE(f.doc.m_motions.m_motions[0].m_xTimeId, 0); // stored all the same
        // Though the values were stored, the edit still counts as open: the button stays enabled
        // after a failed Apply.
        QVERIFY(page.ApplyButton()->isEnabled());
    }

    void globalMotionPage() {
        Fixture f;
        // The ids run 4, then 1, so the list reads: row 0 coil, row 1 motion 4, row 2 motion 1. A
        // global motion bound to id 1 must select row 2; taking the id as a row would give row 1.
        f.doc.m_motions.m_motions[0].m_motionId = 4;
        f.doc.m_motions.m_motions.push_back(CMotion());
        f.doc.m_motions.m_motions[1].m_motionId = 1;
        CMotionGlobalDlg page(&f.doc);
        page.Create(nullptr);
        QCOMPARE(page.MotionList()->count(), 3);
        QCOMPARE(page.MotionList()->item(0)->text(), QString("0. COIL motion"));
        QCOMPARE(page.MotionList()->currentRow(), 2); // the motion with id 1
        QVERIFY(!page.SlipEdit()->isEnabled());       // not an AC analysis
        // Column 1 of the grid holds the bound motion's id and column 2 the slip, which is 1 in a
        // default CMotionGlobal.
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(0, 2)), QString("1"));

        // With the coil motion chosen the binding stays, the other values are stored.
        page.MotionList()->setCurrentRow(0);
        page.findChild<QLineEdit*>("thetaMotion")->setText("0.75");
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_motions.m_globalMotions[0].m_id, 1);
        QCOMPARE(f.doc.m_motions.m_thetaMotion, 0.75);

        // Choosing the motion alone is an edit; showing a global motion's row is not.
        QVERIFY(!page.ApplyButton()->isEnabled());
        page.Grid()->SelectRow(0);
        // The list still stands on the coil row; the click moves it to the bound motion, id 1.
        // That move comes from the page itself, so it must not enable Apply.
        page.OnClickGrid();
        QVERIFY(!page.ApplyButton()->isEnabled());
        page.MotionList()->setCurrentRow(1);
        QVERIFY(page.ApplyButton()->isEnabled());
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_motions.m_globalMotions[0].m_id, 4);
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(0, 1)), QString("4"));

        // Refusals store nothing.
        page.ControlVolumeBox()->setChecked(true);
        // 0.5 is a valid theta, so finding 0.75 afterwards shows that the missing control volume
        // ID held back the whole Apply, including the fields that were in order.
        page.findChild<QLineEdit*>("thetaMotion")->setText("0.5");
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("Set Control Volume ID when it's checked"));
        QCOMPARE(f.doc.m_motions.m_thetaMotion, 0.75);
        // The control volume is completed and theta made wrong, so the complaint has to move on to
        // theta.
        page.findChild<QLineEdit*>("controlVolumeId")->setText("3");
        page.findChild<QLineEdit*>("thetaMotion")->setText("2");
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("Theta Motion: Enter a number between 0 and 1."));
        page.findChild<QLineEdit*>("thetaMotion")->setText("0.5");
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_motions.m_controlVolumeId, 3);
    }

    // Every control of the motion page a value of its own reaches its member and its place in
    // the motion line.
    void motionPageEveryControlReachesItsMemberAndLine() {
        using namespace userdriver;
        Fixture f;
        // Four different ids go to four components, so two swapped fields cannot pass unnoticed.
        AddTimeEvolutions(f.doc, {11, 14});
        CMotionDlg page(&f.doc, 0);
        page.Create(nullptr);
        page.show();
        // X is not ticked here because the fixture already has it on. The boxes come before the
        // combos, since the combo of an unticked component is disabled.
        DRIVE(SetAll(&page, {{"ID", "6"},
                             {"Y", "on"},
                             {"Z", "on"},
                             {"Rotation", "on"},
                             {"X time evolution", TimeText(f.doc, 3)},
                             {"Y time evolution", TimeText(f.doc, 8)},
                             {"Z time evolution", TimeText(f.doc, 11)},
                             {"Rotation time evolution", TimeText(f.doc, 14)},
                             {"Coordinate system for def. of rot. motion", "COORD[5]"}}));
        // Pressed as a button, so its connection to Apply is covered too.
        DRIVE(Press(&page, "Apply"));
        const CMotion& m = f.doc.m_motions.m_motions[0];
        QCOMPARE(m.m_motionId, 6);
        QCOMPARE(m.m_xTimeId, 3);
        QCOMPARE(m.m_yTimeId, 8);
        QCOMPARE(m.m_zTimeId, 11);
        QCOMPARE(m.m_phiTimeId, 14);
        QCOMPARE(m.m_coordId, 5);
        QCOMPARE(m.m_rotation, 1);
        // The line takes six members in the order id, X, Y, Z, phi, coordinate system. The
        // rotation flag is not among them.
        HOLDS_LINES(SavedInput(f.doc), "* MOTION_ID * X_TIME_ID * Y_TIME_ID * Z_TIME_ID * PHI_TIME_ID * COORD_ID\n"
                                       "    6           3          8         11           14           5\n");
    }

    // The motion ID at both of its limits.
    void motionIdAtItsLimits_data() {
        // An entry gives a field, the lowest and highest values taken, then one value below and
        // one above that are refused. They become rows with the columns field, text and taken.
        pagetest::RangeRows({{"ID", "1", "100000", "0", "100001"}});
    }
    void motionIdAtItsLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        // 7 is none of the values tried, so an untouched id can be told from a stored one.
        f.doc.m_motions.m_motions[0].m_motionId = 7;
        CMotionDlg page(&f.doc, 0);
        page.Create(nullptr);
        DRIVE(userdriver::Set(&page, field, text));
        QCOMPARE(page.Apply(), taken);
        QCOMPARE(f.doc.m_motions.m_motions[0].m_motionId, taken ? text.toInt() : 7);
        // A refusal says so exactly once, and an accepted value says nothing.
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
    }

    // Every control of the global motion page a value of its own: with a deforming mesh the
    // positions, theta and control volume; in an AC analysis the slip of the bound motion.
    void globalMotionPageEveryControlReachesItsMemberAndLine() {
        using namespace userdriver;
        Fixture f;
        f.doc.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM;
        // The motion has id 4 while the global motion still holds 1, so an m_id of 4 afterwards
        // can only come from the choice made on the page.
        f.doc.m_motions.m_motions[0].m_motionId = 4;
        CMotionGlobalDlg page(&f.doc);
        page.Create(nullptr);
        page.show();
        // The row is chosen first because it decides which global motion takes the binding.
        // "Control VolumeID" is the check box and "Control Volume ID" the number beside it; the
        // names differ by one blank, and the box is ticked before the number is typed.
        DRIVE(SetAll(&page, {{"Global motions", "row 0"},
                             {"Motions", "4: Translation"},
                             {"Position 1", "0.25"},
                             {"Position 2", "-0.5"},
                             {"Theta Motion", "0.75"},
                             {"Control VolumeID", "on"},
                             {"Control Volume ID", "9"}}));
        DRIVE(Press(&page, "Apply"));
        const CMotionSet& set = f.doc.m_motions;
        QCOMPARE(set.m_globalMotions[0].m_id, 4);
        QCOMPARE(set.m_position0, 0.25);
        QCOMPARE(set.m_position1, -0.5);
        QCOMPARE(set.m_thetaMotion, 0.75);
        QCOMPARE(set.m_controlVolumeId, 9);
        const std::string saved = SavedInput(f.doc);
        HOLDS_LINES(saved, "* GLOBAL_MOTION_ID * SUBERI_S *\n       4             1.00000000000000\n");
        HOLDS_LINES(saved, "*  POSITION0   *  POSITION1  * NO_RIGID_MAT_IDS *  NO_DEFORM_MAT_IDS * CONTROL_VOLUME_ID *\n"
                           "            0.25            -0.5           0                 0       9\n");
        // THETA_MOTION closes the ICCG line.
        const size_t theta = saved.find("THETA_MOTION *\n");
        QVERIFY(theta != std::string::npos);
        // The header text searched for is 15 characters long with its newline, so theta + 15 is
        // the start of the value line. The length is the distance to the next newline plus one,
        // which keeps that newline in the result.
        const std::string iccg = saved.substr(theta + 15, saved.find('\n', theta + 15) - theta - 14);
        // The last 11 characters are six blanks, "0.75" and the newline. The size is tested first
        // because size() - 11 would wrap around on a shorter line.
        QVERIFY2(iccg.size() > 11 && iccg.compare(iccg.size() - 11, 11, "      0.75\n") == 0, iccg.c_str());

        // In an AC analysis the slip reaches the global motion whether or not a motion has its id;
        // with no global motion there is nothing to hold it, so it cannot be typed.
        for (const int globalId : {1, 7, 0}) {
            // A fresh document for each case: id 1 belongs to the fixture's motion, 7 to no
            // motion, and 0 stands for having no global motion at all.
            Fixture ac;
            ac.doc.m_simulation.m_analysisType = analysis::ANALYSIS_AC;
            if (globalId)
                ac.doc.m_motions.m_globalMotions[0].m_id = globalId;
            else
                ac.doc.m_motions.m_globalMotions.clear();
            CMotionGlobalDlg acPage(&ac.doc);
            acPage.Create(nullptr);
            acPage.show();
            if (!globalId) {
                QVERIFY(!acPage.SlipEdit()->isEnabled());
                // The list is empty in this case, so the index 0 used below would be out of range.
                continue;
            }
            DRIVE(Set(&acPage, "Slip coefficient", "0.03"));
            DRIVE(Press(&acPage, "Apply"));
            // Only the slip was edited, so the binding must survive, even the 7 that matches no
            // motion in the list.
            QCOMPARE(ac.doc.m_motions.m_globalMotions[0].m_id, globalId);
            QCOMPARE(ac.doc.m_motions.m_globalMotions[0].m_suberiS, 0.03);
            QCOMPARE(QString::fromStdString(acPage.Grid()->GetItemText(0, 2)), QString("0.03"));
            // The id is right-aligned in eight columns, so 7 is written as seven blanks and the
            // digit.
            HOLDS_LINES(SavedInput(ac.doc), QStringLiteral("* GLOBAL_MOTION_ID * SUBERI_S *\n%1             0.03000000000000\n")
                                                .arg(globalId, 8)
                                                .toStdString());
        }
    }

    // The slip and theta at both of their limits, and a control volume ID that must be set.
    void globalMotionRangesAtTheirLimits_data() {
        // A nullptr stands where there is no upper end to try: the control volume ID is tested
        // only from below, with 1 taken and 0 refused.
        pagetest::RangeRows({{"Slip coefficient", "0", "1", "-0.001", "1.001"},
                             {"Theta Motion", "0", "1", "-0.001", "1.001"},
                             {"Control Volume ID", "1", nullptr, "0", nullptr}});
    }
    void globalMotionRangesAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        // Outside an AC analysis the slip field is disabled and could not be typed into.
        f.doc.m_simulation.m_analysisType = analysis::ANALYSIS_AC;
        // Theta and the slip start at 0.5, a value no row tries, so a refusal can be seen to leave
        // them alone.
        f.doc.m_motions.m_thetaMotion = 0.5;
        f.doc.m_motions.m_globalMotions[0].m_suberiS = 0.5;
        CMotionGlobalDlg page(&f.doc);
        page.Create(nullptr);
        page.show();
        // An ID is required only once its box is ticked, so the box goes on first. The other two
        // fields need no such step.
        if (field == "Control Volume ID")
            DRIVE(userdriver::Set(&page, "Control VolumeID", "on"));
        DRIVE(userdriver::Set(&page, field, text));
        QCOMPARE(page.Apply(), taken);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        const CMotionSet& set = f.doc.m_motions;
        // The three members are read as double, so one comparison serves all of them; the integer
        // ID converts exactly.
        const double stored = field == "Slip coefficient" ? set.m_globalMotions[0].m_suberiS
                              : field == "Theta Motion"   ? set.m_thetaMotion
                                                          : set.m_controlVolumeId;
        // A taken text must be stored as its number. A refused one leaves the starting value, 0
        // for the control volume ID and 0.5 for the slip and theta.
        QCOMPARE(stored, taken ? text.toDouble() : field == "Control Volume ID" ? 0.0 : 0.5);
    }

    // The motion page opened on a stored motion shows each component's own evolution and box,
    // and Apply without an edit leaves the motion as it was.
    void motionPageOpenedAgainShowsEveryValue_data() {
        QTest::addColumn<QList<int>>("times"); // X, Y, Z, rotation; 0 for none
        QTest::newRow("Y and rotation") << QList<int>{0, 8, 0, 14};
        QTest::newRow("X and Z") << QList<int>{3, 0, 11, 0};
        // In list order the evolutions are 3, 8, 11, 14. None of the four components gets the one
        // at its own place, so combos filled by position would show wrong rows.
        QTest::newRow("all four") << QList<int>{14, 11, 3, 8};
    }
    void motionPageOpenedAgainShowsEveryValue() {
        QFETCH(QList<int>, times);
        Fixture f;
        AddTimeEvolutions(f.doc, {11, 14});
        CMotion& m = f.doc.m_motions.m_motions[0];
        m.m_motionId = 6;
        m.m_xTimeId = times[0];
        m.m_yTimeId = times[1];
        m.m_zTimeId = times[2];
        m.m_phiTimeId = times[3];
        // The flag is set in step with the rotation's evolution, the state Apply itself leaves, so
        // the unedited Apply has nothing to correct.
        m.m_rotation = times[3] > 0 ? 1 : 0;
        m.m_coordId = 5;
        // This is a copy, while m refers into the document: after Apply, m shows what was written
        // and before what was there.
        const CMotion before = m;
        CMotionDlg page(&f.doc, 0);
        page.Create(nullptr);
        page.show();
        QCOMPARE(Shown(&page, "ID"), QString("6"));
        const char* names[4] = {"X", "Y", "Z", "Rotation"};
        for (int n = 0; n < 4; ++n) {
            QCOMPARE(Shown(&page, names[n]), QString(times[n] > 0 ? "on" : "off"));
            // For a component that is off only the box is checked, since it has no evolution to
            // compare with.
            if (times[n] > 0)
                QCOMPARE(Shown(&page, QString(names[n]) + " time evolution"), TimeText(f.doc, times[n]));
        }
        QCOMPARE(Shown(&page, "Coordinate system for def. of rot. motion"), QString("COORD[5]"));
        QVERIFY(page.Apply());
        // Seven members are compared as one list, the rotation flag included, though no field
        // shows it by itself.
        QCOMPARE(QList<int>({m.m_motionId, m.m_xTimeId, m.m_yTimeId, m.m_zTimeId, m.m_phiTimeId, m.m_coordId, m.m_rotation}),
                 QList<int>({before.m_motionId, before.m_xTimeId, before.m_yTimeId, before.m_zTimeId, before.m_phiTimeId,
                             before.m_coordId, before.m_rotation}));
    }

    // The global motion page opened on stored values shows each in its own field, and Apply
    // without an edit leaves them as they were.
    void globalMotionPageOpenedAgainShowsEveryValue() {
        Fixture f;
        f.doc.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM;
        f.doc.m_motions.m_motions[0].m_motionId = 4;
        CMotionSet& set = f.doc.m_motions;
        set.m_globalMotions[0] = {};
        set.m_globalMotions[0].m_id = 4;
        set.m_globalMotions[0].m_suberiS = 0.75;
        set.m_position0 = 0.125;
        set.m_position1 = -2.5;
        set.m_thetaMotion = 0.25;
        set.m_controlVolumeId = 9;
        CMotionGlobalDlg page(&f.doc);
        page.Create(nullptr);
        page.show();
        QCOMPARE(Shown(&page, "Motions"), QString("4: Translation"));
        // This is not an AC analysis, so the slip cannot be typed, but it is still shown, and
        // Apply must not put it back to the default of 1.
        QCOMPARE(Shown(&page, "Slip coefficient"), QString("0.75"));
        QCOMPARE(Shown(&page, "Position 1"), QString("0.125"));
        QCOMPARE(Shown(&page, "Position 2"), QString("-2.5"));
        QCOMPARE(Shown(&page, "Theta Motion"), QString("0.25"));
        QCOMPARE(Shown(&page, "Control VolumeID"), QString("on"));
        QCOMPARE(Shown(&page, "Control Volume ID"), QString("9"));
        QVERIFY(page.Apply());
        QCOMPARE(set.m_globalMotions[0].m_id, 4);
        QCOMPARE(set.m_globalMotions[0].m_suberiS, 0.75);
        // All three values have exact binary forms, so going through the fields' text and back
        // loses nothing.
        QCOMPARE(QList<double>({set.m_position0, set.m_position1, set.m_thetaMotion}), QList<double>({0.125, -2.5, 0.25}));
        QCOMPARE(set.m_controlVolumeId, 9);
    }

    // With two global motions (a slide model of three meshes) a row clicked shows its own motion
    // and slip, and Apply changes that row alone: its motion, or in an AC analysis its slip.
    void globalMotionRowClickedIsTheRowEdited() {
        using namespace userdriver;
        // The same document is used twice. The first pass changes the motion of the clicked row,
        // the second, in an AC analysis, its slip.
        for (const bool ac : {false, true}) {
            Fixture f;
            f.doc.m_simulation.m_motionType = analysis::MOTION_SLIDE;
            if (ac)
                f.doc.m_simulation.m_analysisType = analysis::ANALYSIS_AC;
            f.doc.m_geometry.m_noMeshes = 3;
            f.doc.m_motions.m_motions[0].m_motionId = 4;
            f.doc.m_motions.m_motions.push_back(CMotion());
            f.doc.m_motions.m_motions[1].m_motionId = 1;
            // A reference to the document's own list, so the checks after Apply read what the page
            // wrote.
            auto& globals = f.doc.m_motions.m_globalMotions;
            globals.assign(2, CMotionGlobal());
            globals[0].m_id = 4;
            globals[0].m_suberiS = 0.2;
            globals[1].m_id = 1;
            globals[1].m_suberiS = 0.6;
            CMotionGlobalDlg page(&f.doc);
            page.Create(nullptr);
            page.show();
            // The second row is clicked, so an Apply that wrote to the first entry would show up
            // in globals[0].
            DRIVE(Set(&page, "Global motions", "row 1"));
            QCOMPARE(Shown(&page, "Motions"), QString("1: Translation"));
            QCOMPARE(Shown(&page, "Slip coefficient"), QString("0.6"));
            // Motion 4 is already bound to the first global motion. Choosing it for the second as
            // well is accepted, and both then hold 4.
            DRIVE(Set(&page, ac ? "Slip coefficient" : "Motions", ac ? "0.3" : "4: Translation"));
            DRIVE(Press(&page, "Apply"));
            QCOMPARE(globals[0].m_id, 4);
            QCOMPARE(globals[0].m_suberiS, 0.2);
            QCOMPARE(globals[1].m_id, ac ? 1 : 4);
            QCOMPARE(globals[1].m_suberiS, ac ? 0.3 : 0.6);
            // Two blocks are expected in list order. The first is the same in both passes, 4 with
            // 0.2; the second is 4 with 0.6 after the motion edit and 1 with 0.3 after the slip
            // edit.
            HOLDS_LINES(SavedInput(f.doc), "* GLOBAL_MOTION_ID * SUBERI_S *\n       4             0.20000000000000\n"
                                           "* GLOBAL_MOTION_ID * SUBERI_S *\n" +
                                               std::string(ac ? "       1             0.30000000000000\n"
                                                              : "       4             0.60000000000000\n"));
        }
    }
};

QTEST_MAIN(MotionDlgTest)
#include "MotionDlgTest.moc"
