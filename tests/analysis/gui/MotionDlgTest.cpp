// The motion page (time evolutions per component, the rotation's coordinate system by its id)
// and the global motion page (binding, positions, theta, control volume).
#include "analysis/gui/MotionDlg.h"
#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Fixture() {
        doc.OnNewDocument();
        doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
        doc.m_timeEvolutions.clear();
        for (int id : {3, 8}) {
            doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
            doc.m_timeEvolutions.back()->m_timeId = id;
        }
        // Coordinate systems whose ids are not their places in the list.
        doc.m_coords.resize(1);
        for (int id : {5, 2}) {
            CCoord c;
            c.m_id = id;
            doc.m_coords.push_back(c);
        }
        doc.m_motions.m_motions.assign(1, CMotion());
        doc.m_motions.m_motions[0].m_xTimeId = 8;
        doc.m_motions.m_motions[0].m_coordId = 2;
        doc.m_motions.m_globalMotions.assign(1, CMotionGlobal());
        doc.m_motions.m_globalMotions[0].m_id = 1;
    }
};

} // namespace

class MotionDlgTest : public QObject {
    Q_OBJECT
private slots:
    void motionPageChoosesSystemsById() {
        Fixture f;
        CMotionDlg page(&f.doc, 0);
        int applied = 0;
        page.SetOnApplied([&] { ++applied; });
        page.Create(nullptr);
        QVERIFY(page.ComponentBox(0)->isChecked());
        QCOMPARE(page.ComponentCombo(0)->currentText(), QString("8 : Equation"));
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
        QCOMPARE(m.m_rotation, 1);
        QCOMPARE(applied, 1);
    }

    void motionPageKeepsASystemItCannotShow() {
        Fixture f;
        f.doc.m_motions.m_motions[0].m_coordId = 7; // no such system
        CMotionDlg page(&f.doc, 0);
        page.Create(nullptr);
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
        QCOMPARE(f.rec.LastText(), std::string("Enter an integer between 1 and 100000."));
        QCOMPARE(f.doc.m_motions.m_motions[0].m_motionId, 1);
        page.IdEdit()->setText("2");
        page.ComponentBox(0)->setChecked(false);
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("Set at least one motion"));
        QCOMPARE(f.doc.m_motions.m_motions[0].m_xTimeId, 0); // stored all the same
        QVERIFY(page.ApplyButton()->isEnabled());
    }

    void globalMotionPage() {
        Fixture f;
        f.doc.m_motions.m_motions[0].m_motionId = 4;
        f.doc.m_motions.m_motions.push_back(CMotion());
        f.doc.m_motions.m_motions[1].m_motionId = 1;
        CMotionGlobalDlg page(&f.doc);
        page.Create(nullptr);
        QCOMPARE(page.MotionList()->count(), 3);
        QCOMPARE(page.MotionList()->item(0)->text(), QString("0. COIL motion"));
        QCOMPARE(page.MotionList()->currentRow(), 2); // the motion with id 1
        QVERIFY(!page.SlipEdit()->isEnabled());       // not an AC analysis
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(0, 2)), QString("1"));

        // With the coil motion chosen the binding stays, the other values are stored.
        page.MotionList()->setCurrentRow(0);
        page.findChild<QLineEdit*>("thetaMotion")->setText("0.75");
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_motions.m_globalMotions[0].m_id, 1);
        QCOMPARE(f.doc.m_motions.m_thetaMotion, 0.75);

        page.MotionList()->setCurrentRow(1);
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_motions.m_globalMotions[0].m_id, 4);
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(0, 1)), QString("4"));

        // Refusals store nothing.
        page.ControlVolumeBox()->setChecked(true);
        page.findChild<QLineEdit*>("thetaMotion")->setText("0.5");
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("Set Control Volume ID when it's checked"));
        QCOMPARE(f.doc.m_motions.m_thetaMotion, 0.75);
        page.findChild<QLineEdit*>("controlVolumeId")->setText("3");
        page.findChild<QLineEdit*>("thetaMotion")->setText("2");
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("Enter a number between 0 and 1."));
        page.findChild<QLineEdit*>("thetaMotion")->setText("0.5");
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_motions.m_controlVolumeId, 3);
    }
};

QTEST_MAIN(MotionDlgTest)
#include "MotionDlgTest.moc"
