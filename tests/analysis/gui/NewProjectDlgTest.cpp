// The new-project dialog: its OK rule as the user fills it in, and what OK hands to File > New.
#include "ScratchFolder.h"
#include "analysis/gui/NewProjectDlg.h"
#include "common/gui/PathDialog.h"
#include "platform/RecordingPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <fstream>

namespace {

// Stands in for the real dialog with the folder chooser cut out: BrowseFolder answers at once with
// whatever the test put in folder, so clicking projectPathButton opens no modal window that would
// block the run. Left unset, folder hands back no choice.
class TestDlg : public analysisGUI::CNewProjectDlg {
public:
    std::optional<QString> folder;
    std::optional<QString> BrowseFolder(const QString& start) override {
        // Kept so that a test can check which folder the dialog proposes as the starting point.
        lastStart = start;
        return folder;
    }
    QString lastStart;
};

// Controls are found by Qt object name, so renaming one in the dialog breaks the tests at run
// time, not at compile time. qFatal then ends the run with the name instead of letting a null
// pointer be used.
template <class T> T* Child(QDialog& dlg, const char* name) {
    T* w = dlg.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("missing control %s", name);
    return w;
}

bool OkEnabled(QDialog& dlg) {
    return dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
}

// A simulated mouse click takes the same way as a user's: a disabled button does not react to it,
// which calling the slot directly would hide.
void Click(QDialog& dlg, const char* name) { QTest::mouseClick(Child<QPushButton>(dlg, name), Qt::LeftButton); }

} // namespace

class NewProjectDlgTest : public QObject {
    Q_OBJECT
private slots:
    void okRuleFollowsWhatIsFilledIn() {
        // The dialog is never handed rec, yet its messages, chosen paths and profile entries go
        // through it. Declared first, it is there before the dialog is built and is destroyed
        // after it.
        platform::RecordingPlatform rec;
        ScratchDir dir;
        std::ofstream(dir / "a.neu") << "x";
        std::ofstream(dir / "b.neu") << "x";
        std::ofstream(dir / "c.neu") << "x";
        rec.profile.WriteString("Files", "project", "/remembered");
        TestDlg dlg;
        dlg.show();
        QVERIFY(!OkEnabled(dlg));
        QCOMPARE(Child<QLineEdit>(dlg, "fileName")->text(), QString("input.vdr"));

        // The chosen folder must also replace "/remembered" in the profile, so that the next
        // dialog starts from it.
        dlg.folder = QString::fromStdString(dir.path().string());
        Click(dlg, "projectPathButton");
        QCOMPARE(dlg.lastStart, QString("/remembered"));
        QCOMPARE(QString::fromStdString(rec.profile.GetString("Files", "project", "")), *dlg.folder);
        QVERIFY(!OkEnabled(dlg)); // no mesh yet

        // A mesh path that names no file is refused.
        rec.paths = {(dir / "none.neu").string()};
        Click(dlg, "meshFileButton");
        QCOMPARE(QString::fromStdString(rec.LastText()), QString("Mesh file not existent."));
        QVERIFY(!OkEnabled(dlg));
        // A good path after a refused one turns OK on, so a refusal leaves no lasting block.
        rec.paths = {(dir / "a.neu").string()};
        Click(dlg, "meshFileButton");
        QVERIFY(OkEnabled(dlg));

        // One user action and the OK state expected after it. The steps share one dialog and build
        // on each other, so their order matters.
        struct Step {
            const char* what;
            std::function<void()> act;
            bool ok;
        };
        auto* fileName = Child<QLineEdit>(dlg, "fileName");
        auto* motion = Child<QComboBox>(dlg, "motion");
        auto* count = Child<QComboBox>(dlg, "meshCount");
        auto* additional = Child<QListWidget>(dlg, "additionalMeshes");
        // Motion index 2 with the mesh count at index 0 needs one mesh besides the main one; count
        // index 1 needs two. So b.neu turns OK on, raising the count turns it off again, and c.neu
        // turns it back on. The lambdas hold references to the locals above and must run within
        // this function.
        const std::vector<Step> steps = {
            {"no file name", [&] { fileName->clear(); }, false},
            {"a path as file name", [&] { fileName->setText("../out.vdr"); }, false},
            {"plain file name", [&] { fileName->setText("motor.vdr"); }, true},
            {"slide needs the second mesh", [&] { motion->setCurrentIndex(2); }, false},
            {"second mesh chosen", [&] { rec.paths = {(dir / "b.neu").string()}; Click(dlg, "additionalMeshButton"); }, true},
            {"three meshes: one still missing", [&] { count->setCurrentIndex(1); }, false},
            {"third mesh chosen", [&] { rec.paths = {(dir / "c.neu").string()}; Click(dlg, "additionalMeshButton"); }, true},
        };
        for (const Step& s : steps) {
            s.act();
            // The first mismatch leaves the test and prints the step's text, so later steps don't
            // run on a wrong state.
            QVERIFY2(OkEnabled(dlg) == s.ok, s.what);
        }
        QVERIFY(additional->isVisible());
        QCOMPARE(additional->count(), 2);
        // The Nonlinear box is handed on as it stands, turned either way.
        auto* nonlinear = Child<QCheckBox>(dlg, "nonlinear");
        // Turning the box from its opening state makes the test fail if the dialog handed on the
        // opening value, whichever that is.
        nonlinear->click();
        const int nonlinearChosen = nonlinear->isChecked() ? 1 : 0;

        QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const NewProjectChoice& c = dlg.Choice();
        QCOMPARE(c.noMeshes, 3);
        QCOMPARE(c.nonLinear, nonlinearChosen);
        QCOMPARE(c.motionType, 2);
        // Nothing in this test sets this value or the next two, so they are what an otherwise
        // untouched dialog hands on.
        QCOMPARE(c.inputMeshFile, 5);
        QCOMPARE(c.geometryKind, 1);
        QCOMPARE(c.externalConnection, 1);
        QCOMPARE(c.fileName, std::string("motor.vdr"));
        QCOMPARE(c.meshFile, (dir / "a.neu").string());
        // meshFiles leaves out the main mesh: index 1 is the third mesh of three.
        QCOMPARE(c.meshFiles[1], (dir / "c.neu").string());
    }

    // Every browsed mesh path that names no file is refused the same way, whichever field it was
    // browsed for: message, OK off, and the path not taken into the choice.
    void everyMeshFieldRefusesAMissingFile() {
        // The two fields show their path in different widgets, so each entry brings its own way to
        // read it.
        struct Field {
            const char* button;
            std::function<QString(QDialog&)> shown;
        };
        const std::vector<Field> fields = {
            {"meshFileButton", [](QDialog& d) { return Child<QLineEdit>(d, "meshFile")->text(); }},
            {"additionalMeshButton",
             [](QDialog& d) { return Child<QListWidget>(d, "additionalMeshes")->item(0)->text(); }},
        };
        // Platform, folder and dialog are new for each field, so one refusal cannot affect the
        // next check.
        for (const Field& f : fields) {
            platform::RecordingPlatform rec;
            ScratchDir dir;
            std::ofstream(dir / "a.neu") << "x";
            std::ofstream(dir / "b.neu") << "x";
            TestDlg dlg;
            dlg.show();
            dlg.folder = QString::fromStdString(dir.path().string());
            Click(dlg, "projectPathButton");
            Child<QComboBox>(dlg, "motion")->setCurrentIndex(2); // slide: both fields in use
            rec.paths = {(dir / "a.neu").string()};
            Click(dlg, "meshFileButton");
            rec.paths = {(dir / "b.neu").string()};
            Click(dlg, "additionalMeshButton");
            // OK has to be on here, otherwise finding it off after the missing file would prove
            // nothing.
            QVERIFY2(OkEnabled(dlg), f.button);
            const size_t before = rec.messages.size();

            const std::string missing = (dir / "none.neu").string();
            rec.paths = {missing};
            Click(dlg, f.button);
            QVERIFY2(rec.messages.size() == before + 1, f.button);
            QCOMPARE(QString::fromStdString(rec.LastText()), QString("Mesh file not existent."));
            QVERIFY2(!OkEnabled(dlg), f.button);
            QVERIFY2(f.shown(dlg) != QString::fromStdString(missing), f.button);
            dlg.accept(); // refused by the OK button or not, accept must not hand the missing file on
            // All three places are checked for either button, which also catches a path stored
            // under the wrong field.
            QVERIFY2(dlg.Choice().meshFile != missing && dlg.Choice().meshFiles[0] != missing &&
                         dlg.Choice().meshFiles[1] != missing,
                     f.button);
        }
    }

    void blockMeshAndFormatRows() {
        platform::RecordingPlatform rec;
        TestDlg dlg;
        dlg.show();
        auto* format = Child<QListWidget>(dlg, "meshFormat");
        // The unsupported row cannot be chosen.
        QVERIFY(!(format->item(4)->flags() & Qt::ItemIsSelectable));
        QVERIFY(!(format->item(4)->flags() & Qt::ItemIsEnabled));

        // Set away from 0 first, so that finding 0 below shows that the format row put it back.
        Child<QComboBox>(dlg, "motion")->setCurrentIndex(1);
        format->setCurrentRow(0);
        QVERIFY(!Child<QLineEdit>(dlg, "meshFile")->isVisible());
        QCOMPARE(Child<QComboBox>(dlg, "motion")->currentIndex(), 0);
        QCOMPARE(Child<QListWidget>(dlg, "modelDimension")->currentRow(), 0);
        // The test creates no such folder, and OK still comes on: the rule here asks for a path,
        // not for an existing folder.
        dlg.folder = QString("/some/folder");
        Click(dlg, "projectPathButton");
        QVERIFY(OkEnabled(dlg)); // no mesh needed

        // Going from row 0 to a format that needs a mesh brings the field back and turns OK off
        // until a file is chosen.
        format->setCurrentRow(7);
        QVERIFY(!OkEnabled(dlg));
        QVERIFY(Child<QLineEdit>(dlg, "meshFile")->isVisible());
        ScratchDir meshDir;
        std::ofstream(meshDir / "mesh.csv") << "x";
        rec.paths = {(meshDir / "mesh.csv").string()};
        Click(dlg, "meshFileButton");
        // Comes after the format change because row 0 had reset the motion. Unlike index 2, this
        // motion leaves OK on with a single mesh file, though the choice counts two meshes.
        Child<QComboBox>(dlg, "motion")->setCurrentIndex(1);
        Child<QComboBox>(dlg, "circuit")->setCurrentIndex(2); // not the circuit it opens with
        QVERIFY(OkEnabled(dlg));
        dlg.accept();
        // The format's row number is not handed on as it is: row 7 gives 12.
        QCOMPARE(dlg.Choice().inputMeshFile, 12);
        QCOMPARE(dlg.Choice().externalConnection, 2);
        QCOMPARE(dlg.Choice().noMeshes, 2); // source motion, box hidden
        QCOMPARE(dlg.Choice().nonLinear, Child<QCheckBox>(dlg, "nonlinear")->isChecked() ? 1 : 0);
    }

    void folderChooserTakesTheTypedFolder() {
        platform::RecordingPlatform rec;
        ScratchDir dir;
        CPathDialog dlg("Folder:", "Select the path for the project", QString::fromStdString(dir.path().string()));
        dlg.show();
        auto* edit = Child<QLineEdit>(dlg, "folderEdit");
        auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        edit->clear();
        QVERIFY(!ok->isEnabled());
        // This folder does not exist yet, which is why OK asks before it closes the dialog.
        const QString wanted = QString::fromStdString((dir / "new").string());
        edit->setText(wanted);
        QVERIFY(ok->isEnabled());
        // The answer has to be in place before the click, as the question is asked and answered
        // while the click is handled.
        rec.answers = {platform::IDNO};
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dlg.isVisible()); // declined: stays open
        rec.answers = {platform::IDYES};
        QTest::mouseClick(ok, Qt::LeftButton);
        // The dialog was opened with show(), so there is no exec() return value and the outcome is
        // read from result().
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetPathName(), wanted);
        QVERIFY(std::filesystem::is_directory((dir / "new")));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(NewProjectDlgTest)
#include "NewProjectDlgTest.moc"
