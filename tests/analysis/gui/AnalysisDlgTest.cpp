// The analysis page and its five settings dialogs: what Apply and OK store (and nothing more),
// the refused combinations and values, which leave the model as it was, and the tree items.
#include "TextFile.h"
#include "UserDriver.h"
#include "analysis/gui/AnalysisDlg.h"
#include "analysis/gui/AnalysisSettingsDlgs.h"
#include "analysis/gui/AnalysisStepDlgs.h"
#include "app/DocumentViews.h"
#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <sstream>

namespace {

// Stands in for the tree and records the last visibility the document asked for, one key for each
// item. Reading a key that was never set through operator[] adds it as false, so a check for true
// proves that a call was made.
class TreeViews : public IDocumentViews {
public:
    std::map<std::string, bool> shown;
    void ShowBHCurvesItem(bool s) override { shown["bh"] = s; }
    void ShowCircuitItem(bool s) override { shown["circuit"] = s; }
    void ShowNetworkItem(bool s) override { shown["network"] = s; }
    void ShowMotionItems(bool s) override { shown["motion"] = s; }
    void ShowDynamicMotionItem(bool s) override { shown["dynamic"] = s; }
};

// The whole input file as the document writes it, by lines.
std::vector<std::string> InputLines(CTOLVDoc& doc) {
    // The document writes to a C stream, so a temporary file takes the text, which is then read
    // back and cut at the line ends. Two calls around an action show what it changed in the saved
    // input.
    testsupport::FilePtr f(std::tmpfile());
    doc.WriteInputSections(f.get());
    std::istringstream in(testsupport::StreamText(f.get()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lines of `after` that differ from `before` (by position; a changed line count gives all).
std::vector<std::string> Changed(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    // The comparison goes by line number. A line inserted in the middle therefore makes each later
    // line count as changed too, unless it happens to equal the one formerly at its place.
    std::vector<std::string> out;
    for (size_t i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i])
            out.push_back(after[i]);
    return out;
}

// The page under test, with its settings dialogs run without a modal loop. The page opens a dialog
// through RunDialog, which here shows it, lets the test's drive function work on it and returns at
// once, so one button click covers the whole visit to the dialog.
class Page : public analysisGUI::CAnalysisDlg {
public:
    using CAnalysisDlg::CAnalysisDlg;
    // Called with each dialog the page opens. It stays set until it is replaced, so a test that
    // opens several dialogs assigns a new one before each click.
    std::function<void(QDialog&)> drive;
    int RunDialog(QDialog& dialog) override {
        dialog.show();
        if (drive)
            drive(dialog);
        // The result is what the driver left by pressing OK or calling reject. With no driver the
        // dialog was never answered and the result is QDialog's initial 0, which equals Rejected.
        return dialog.result();
    }
};

// Finds a control by object name and type. A missing one ends the whole run through qFatal, so
// callers may dereference the result without a check; the object names in the dialogs are thus
// part of what these tests depend on.
template <class T> T* Child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("missing control %s", name);
    return c;
}

// Clicks the real OK button, so a disabled button does nothing and a refused value leaves the
// dialog open. The caller tells the two outcomes apart by isVisible() or result().
void Ok(QDialog& dlg) {
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Sets the text directly, which also works on a disabled field; tests that care whether the user
// could type there check isEnabled() themselves.
void SetText(QDialog& dlg, const char* name, const char* text) { Child<QLineEdit>(dlg, name)->setText(text); }

// A new document with a recording platform and tree views around it. The order of the members
// matters: rec is built before the document and destroyed after it, so messages have somewhere to
// go throughout the document's life.
struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    TreeViews views;
    Fixture() {
        // The views are attached before the new document is set up, so any calls made during the
        // set-up are recorded as well.
        doc.SetViews(&views);
        doc.OnNewDocument();
        doc.m_stepAndInit.SetStep(0, 1, 0.001); // as File > New leaves it
    }
    // Members are destroyed in reverse order, so views goes before doc. Detaching it here keeps
    // the document from holding a pointer to a destroyed object while it is torn down.
    ~Fixture() { doc.SetViews(nullptr); }
};

} // namespace

// "name=value" into the field of that name; "cell R C=value" into the time-step grid.
void SetSteps(QDialog& dlg, const QStringList& settings) {
    // Applies the settings in the order given. "cell 0 1=-0.0025" splits at '=' into "cell 0 1"
    // and "-0.0025", and the first part at blanks into row 0 and column 1; a value must therefore
    // hold no '=' of its own.
    for (const QString& s : settings) {
        const QStringList kv = s.split('=');
        if (kv[0].startsWith("cell ")) {
            const QStringList rc = kv[0].split(' ');
            dlg.findChild<CTableCtrl*>("timeSteps")->SetItem(rc[1].toInt(), rc[2].toInt(), kv[1].toStdString());
        } else if (auto* box = dlg.findChild<QCheckBox*>(kv[0])) {
            box->setChecked(kv[1] == "1");
        } else {
            dlg.findChild<QLineEdit*>(kv[0])->setText(kv[1]);
        }
    }
}

// Each private slot is a test that Qt Test finds through the meta-object and runs by itself. A
// slot ending in _data runs before the test of the same name and supplies its rows. Each test
// builds its own Fixture, so none depends on what another left in the model.
class AnalysisDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Follows one change from the list to the saved file: the buttons' state before and after, the
    // member that stays untouched until Apply, and the two lines of the file that carry the type.
    void applyStoresOneChange() {
        Fixture f;
        // A potential other than the first row, so the check below shows that the page reads the
        // stored value and does not just start at row 0.
        f.doc.m_simulation.m_potential = 3;
        Page page(&f.doc);
        page.Create(nullptr);
        page.show();
        QCOMPARE(page.PotentialList()->currentRow(), 3);
        QCOMPARE(page.TypeList()->currentRow(), 0);
        QVERIFY(!page.ApplyButton()->isEnabled());
        QVERIFY(!page.SteadyButton()->isEnabled());
        QVERIFY(!page.TempBox()->isEnabled());
        // Taken with the page already open, so that anything opening it might write is not counted
        // as a change made by Apply.
        const auto before = InputLines(f.doc);

        page.TypeList()->setCurrentRow(2); // Transient
        QVERIFY(page.ApplyButton()->isEnabled());
        QVERIFY(page.TempBox()->isEnabled());
        // Nothing is stored before Apply.
        QCOMPARE(f.doc.m_simulation.m_analysisType, 0);
        QVERIFY(page.Apply());
        QVERIFY(!page.ApplyButton()->isEnabled());
        QCOMPARE(f.doc.m_simulation.m_analysisType, 2);
        // Apply sets the acceleration factor anew when the type changes: 1.2 for Transient here,
        // 1.02 for AC in a later test.
        QCOMPARE(f.doc.m_iccg.m_accelFactor, 1.2);
        const auto changed = Changed(before, InputLines(f.doc));
        QVERIFY(!changed.empty());
        // The heading itself is among the changed lines, followed by its values: the 1 stands
        // under TRANSIENT and the other seven columns are 0.
        QCOMPARE(QString::fromStdString(changed[0]), QString("* STATIC * STEP * AC * TRANSIENT * DISPLACEMENT * NON_LINEAR * TEMP_DEPEND * STEADY_CURRENT*"));
        QCOMPARE(QString::fromStdString(changed[1]), QString("      0       0     0          1          0            0            0            0"));
        QCOMPARE(f.views.shown["bh"], false);
        QCOMPARE(f.views.shown["motion"], false);

        // A list left without a selection keeps the stored value, never -1.
        page.PotentialList()->setCurrentRow(-1);
        page.SetModified();
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_simulation.m_potential, 3);
    }

    // The four process boxes show and store their own flags: one box set alone (or cleared
    // alone) changes its own member and its own column of the saved lines.
    void processFlagsReachTheirOwnMembersAndColumns_data() {
        // The flags in the order preprocessor, make system, solver, postprocessor. Eight rows:
        // each flag set alone and each cleared alone, so two boxes wired to each other's members
        // fail in some row.
        QTest::addColumn<QVector<int>>("flags");
        for (int i = 0; i < 4; ++i) {
            QVector<int> alone{0, 0, 0, 0};
            alone[i] = 1;
            QTest::addRow("only flag %d", i) << alone;
            QTest::addRow("all but flag %d", i) << QVector<int>{1 - alone[0], 1 - alone[1], 1 - alone[2], 1 - alone[3]};
        }
    }
    void processFlagsReachTheirOwnMembersAndColumns() {
        QFETCH(QVector<int>, flags);
        const char* boxes[4] = {"Execution control/Preprocessor", "Execution control/Make System",
                                "Execution control/Solver", "Execution control/Postprocessor"};
        Fixture f;
        auto& sim = f.doc.m_simulation;
        int* members[4] = {&sim.m_preProcessing, &sim.m_makeSystemMatrices, &sim.m_solveEquation, &sim.m_postProcessing};
        // Each member starts at the opposite of its wanted value, so every box has to be changed
        // to pass. For flags {1, 0, 0, 0} the model starts as {0, 1, 1, 1}, and a box that stores
        // nothing leaves its old value behind.
        for (int i = 0; i < 4; ++i)
            *members[i] = 1 - flags[i];
        Page page(&f.doc);
        page.Create(nullptr);
        page.show();
        // The page shows the starting values, which are the inverted flags, so a box is ticked
        // exactly where the wanted flag is 0.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(Child<QCheckBox>(page, qPrintable(QString("flag%1").arg(i)))->isChecked() == (flags[i] == 0), boxes[i]);
        for (int i = 0; i < 4; ++i)
            DRIVE(userdriver::Set(&page, boxes[i], flags[i] ? "on" : "off"));
        QVERIFY(page.Apply());
        for (int i = 0; i < 4; ++i)
            QVERIFY2(*members[i] == flags[i], boxes[i]);
        std::string saved;
        for (const std::string& line : InputLines(f.doc))
            saved += line + "\n";
        // The four flags are spread over two headings, two values under each, with the widths of
        // the real line. Values in the wrong column fail here even when the members are right.
        HOLDS_LINES(saved, userdriver::Printed("* PRE_PROCESSING * MAKE_SYSTEM_MATRICES  *\n%10d %20d\n"
                                               "* SOLVE_EQUATION * POST_PROCESSING *\n%10d %10d\n",
                                               flags[0], flags[1], flags[2], flags[3]));
    }

    // "Nonlinear", "Temp. dependence" and "Define Dynamic motion" show and store their own
    // values: one box set alone (or cleared alone) reaches its own member and column, and the
    // page opened again shows each as stored.
    void checkBoxesReachTheirOwnMembersAndColumns_data() {
        QTest::addColumn<QVector<int>>("boxes"); // nonlinear, temperature, dynamic motion
        // As with the process flags, each box is tried alone and left out alone, six rows in all.
        for (int i = 0; i < 3; ++i) {
            QVector<int> alone{0, 0, 0};
            alone[i] = 1;
            QTest::addRow("only box %d", i) << alone;
            QTest::addRow("all but box %d", i) << QVector<int>{1 - alone[0], 1 - alone[1], 1 - alone[2]};
        }
    }
    void checkBoxesReachTheirOwnMembersAndColumns() {
        QFETCH(QVector<int>, boxes);
        const char* names[3] = {"Nonlinear", "Temp. dependence", "Define Dynamic motion"};
        Fixture f;
        auto& sim = f.doc.m_simulation;
        sim.m_analysisType = analysis::ANALYSIS_TRANSIENT; // the temperature box is enabled
        sim.m_motionType = analysis::MOTION_SLIDE;         // and the dynamic motion box
        // The three values live in two objects: the nonlinear flag belongs to the nonlinear
        // settings, the other two to the simulation. The pointers let one loop treat them alike.
        int* members[3] = {&f.doc.m_nonlinear.m_nonLinear, &sim.m_tempDepend, &sim.m_dynamicMotion};
        for (int i = 0; i < 3; ++i)
            *members[i] = 1 - boxes[i];
        // Counts the time evolutions of the dynamic kind. The box does more than set a flag: Apply
        // also has to add or remove one such evolution in the document.
        auto dynamicEvolutions = [&] {
            return std::count_if(f.doc.m_timeEvolutions.begin(), f.doc.m_timeEvolutions.end(),
                                 [](const auto& te) { return te->m_option == TIME_EVOLUTION_DYNAMIC; });
        };
        {
            // The page lives in a block of its own, so it is gone before a second one is opened on
            // the same document below.
            Page page(&f.doc);
            page.Create(nullptr);
            page.show();
            QCheckBox* shown[3] = {page.NonlinearBox(), page.TempBox(), page.DynamicBox()};
            for (int i = 0; i < 3; ++i)
                QVERIFY2(shown[i]->isChecked() == (boxes[i] == 0), names[i]);
            for (int i = 0; i < 3; ++i)
                DRIVE(userdriver::Set(&page, names[i], boxes[i] ? "on" : "off"));
            QVERIFY(page.Apply());
        }
        for (int i = 0; i < 3; ++i)
            QVERIFY2(*members[i] == boxes[i], names[i]);
        // The flag doubles as the expected number: one dynamic evolution with the box on, none
        // with it off. In the rows where the box ends off, the model started with the flag set but
        // without a dynamic evolution, and Apply must cope with that too.
        QCOMPARE(dynamicEvolutions(), boxes[2]);
        std::string saved;
        for (const std::string& line : InputLines(f.doc))
            saved += line + "\n";
        // The 1 stands under TRANSIENT and the 2 under DISPLACEMENT for the sliding motion. The
        // dynamic motion flag has no column here, which is why it is checked through its member
        // and its time evolution.
        HOLDS_LINES(saved, userdriver::Printed("* STATIC * STEP * AC * TRANSIENT * DISPLACEMENT * NON_LINEAR * TEMP_DEPEND * "
                                               "STEADY_CURRENT*\n%7d %7d %5d %10d %10d %12d %12d %12d\n",
                                               0, 0, 0, 1, 2, boxes[0], boxes[1], 0));

        // A fresh page reads the stored model, so the boxes now show the wanted values and no
        // longer the inverted ones.
        Page again(&f.doc);
        again.Create(nullptr);
        QCheckBox* shown[3] = {again.NonlinearBox(), again.TempBox(), again.DynamicBox()};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(shown[i]->isChecked() == (boxes[i] != 0), names[i]);
    }

    // What the solver and formulation dialogs store stays when Apply changes something other
    // than the analysis type; a change of type alone sets the acceleration factor anew.
    void settingsDialogValuesSurviveAnApplyOfOtherFields() {
        Fixture f;
        Page page(&f.doc);
        page.Create(nullptr);
        page.show();
        // Opens the solver dialog through the page's button and stores 1.37, a factor that neither
        // type change checked in these tests would set.
        page.drive = [](QDialog& dlg) {
            SetText(dlg, "accelFactor", "1.37");
            Ok(dlg);
        };
        QTest::mouseClick(Child<QPushButton>(page, "solverSettings"), Qt::LeftButton);
        page.drive = [](QDialog& dlg) {
            Child<QCheckBox>(dlg, "nodalForceMethod")->setChecked(true);
            Ok(dlg);
        };
        QTest::mouseClick(Child<QPushButton>(page, "formulationSettings"), Qt::LeftButton);
        QCOMPARE(f.doc.m_iccg.m_accelFactor, 1.37);
        // Two changes that leave the type alone, one applied after the other. The first element
        // spells out std::pair to fix the type of the list; the second can then be a plain braced
        // pair.
        for (auto [other, value] : {std::pair{"Execution control/Postprocessor", "off"}, {"Nonlinear", "on"}}) {
            DRIVE(userdriver::Set(&page, other, value));
            QVERIFY(page.Apply());
            QCOMPARE(f.doc.m_iccg.m_accelFactor, 1.37);
            QCOMPARE(f.doc.m_simulation.m_nodalForceMethod, 1);
        }
        // The potential is chosen in a list like the type, yet must not touch the factor either.
        page.PotentialList()->setCurrentRow(2);
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_iccg.m_accelFactor, 1.37);
        // Now the type does change, and the typed 1.37 gives way to the value for AC.
        page.TypeList()->setCurrentRow(1); // AC
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_iccg.m_accelFactor, 1.02);
    }

    // AC cannot be combined with source motion or mesh deformation, and which choice is undone
    // depends on which came last: choosing AC takes the type back, choosing the motion resets the
    // motion.
    void acWithSourceMotionOrMeshDeformIsRefused() {
        Fixture f;
        Page page(&f.doc);
        page.Create(nullptr);
        page.MotionCombo()->setCurrentIndex(1);
        page.TypeList()->setCurrentRow(1); // AC
        QCOMPARE(f.rec.LastText(), std::string("Option not allowed\n"));
        // The type falls back to the row that was current before. The temperature box, which
        // Transient enables, stays disabled as for that earlier type.
        QCOMPARE(page.TypeList()->currentRow(), 0);
        QVERIFY(page.TempBox()->isEnabled() == false);

        // Motion row 2 does go with AC, even with dynamic motion ticked, so the type is accepted
        // this time.
        page.MotionCombo()->setCurrentIndex(2);
        page.DynamicBox()->setChecked(true);
        page.TypeList()->setCurrentRow(1);
        QCOMPARE(page.TypeList()->currentRow(), 1);
        // Both refusals have the same text. Clearing the record first makes sure that the text
        // read below comes from the second one.
        f.rec.messages.clear();
        page.MotionCombo()->setCurrentIndex(3);
        QCOMPARE(f.rec.LastText(), std::string("Option not allowed\n"));
        // The motion goes to row 0, not back to row 2 that was chosen before. Without motion the
        // dynamic box has no meaning, so it is cleared and disabled along with it.
        QCOMPARE(page.MotionCombo()->currentIndex(), 0);
        QVERIFY(!page.DynamicBox()->isChecked());
        QVERIFY(!page.DynamicBox()->isEnabled());
        QCOMPARE(f.doc.m_simulation.m_motionType, 0); // nothing stored before Apply
    }

    // The same refusal as above, but started by a real mouse click. In a Qt list the current row
    // and the selection are separate, and a click goes on handling the selection around the change
    // of row, so a reset from within the signal could leave the refused row highlighted.
    void aRefusedTypeClickedLeavesTheStoredTypeShown() {
        Fixture f;
        Page page(&f.doc);
        page.Create(nullptr);
        page.resize(300, 700);
        page.show();
        // The click goes to the centre of the item's rectangle, which needs a window that is laid
        // out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.MotionCombo()->setCurrentIndex(1); // source motion
        QListWidget* types = page.TypeList();
        QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(types->item(1)).center());
        // Lets work that the page or the list has queued run before the state is read.
        QCoreApplication::processEvents();
        QCOMPARE(f.rec.LastText(), std::string("Option not allowed\n"));
        // The list shows the type Apply stores, and no other.
        QCOMPARE(types->currentRow(), 0);
        // Exactly the first row is selected; a second highlighted row would fail as well.
        QCOMPARE(types->selectedItems(), QList<QListWidgetItem*>{types->item(0)});
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_simulation.m_analysisType, 0);
        QCOMPARE(f.doc.m_simulation.m_motionType, 1);
    }

    // Every settings dialog the page opens follows the type chosen in the list, applied or not:
    // each stored type with the other one clicked, the AC-only and the time-stepping controls.
    void typeDependentDialogsFollowTheUnappliedType_data() {
        // Each row names a button on the page, the object name of a control in the dialog it
        // opens, and whether that control should be enabled for AC. A false also says that it is
        // enabled for the other type tried.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("enabledForAc");
        QTest::newRow("steps: frequency") << "calculationSteps" << "frequency" << true;
        QTest::newRow("steps: initial time") << "calculationSteps" << "initialTime" << false;
        QTest::newRow("initial: zero") << "initialConditions" << "zeroInitial" << false;
    }
    void typeDependentDialogsFollowTheUnappliedType() {
        QFETCH(QString, button);
        QFETCH(QString, control);
        QFETCH(bool, enabledForAc);
        // Both directions are needed: a dialog that wrongly read the stored type would show the
        // opposite state in each of them.
        for (int stored : {int(analysis::ANALYSIS_MAGNETOSTATIC), int(analysis::ANALYSIS_AC)}) {
            const int chosen = stored == analysis::ANALYSIS_AC ? analysis::ANALYSIS_MAGNETOSTATIC : analysis::ANALYSIS_AC;
            Fixture f;
            f.doc.m_simulation.m_analysisType = stored;
            Page page(&f.doc);
            page.Create(nullptr);
            // The row number in the list is the analysis type itself. There is no Apply, so the
            // model still holds the stored type when the button is clicked.
            page.TypeList()->setCurrentRow(chosen);
            bool opened = false, enabled = false;
            // A QVERIFY that fails in a lambda returns from the lambda alone. The flag opened is
            // therefore set after it and checked outside, so a missing control or a dialog that
            // never opened stops the test.
            page.drive = [&](QDialog& dlg) {
                auto* w = dlg.findChild<QWidget*>(control);
                QVERIFY(w);
                opened = true;
                enabled = w->isEnabled();
                dlg.reject();
            };
            QTest::mouseClick(Child<QPushButton>(page, qPrintable(button)), Qt::LeftButton);
            QVERIFY(opened);
            // Enabled exactly when "AC is chosen" and "enabled for AC" agree. With AC chosen, the
            // frequency gives true == true, enabled, and the initial time true == false, disabled.
            QCOMPARE(enabled, (chosen == analysis::ANALYSIS_AC) == enabledForAc);
        }
    }

    void dynamicMotionAddsAndRemovesItsTimeEvolution() {
        Fixture f;
        f.doc.m_timeEvolutions.clear();
        // The ids are out of order and have a gap. The number of evolutions plus one, or the last
        // id plus one, would both give 3; the expected 6 can only come from the largest id.
        for (int id : {5, 2}) {
            f.doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
            f.doc.m_timeEvolutions.back()->m_timeId = id;
        }
        Page page(&f.doc);
        page.Create(nullptr);
        page.MotionCombo()->setCurrentIndex(2);
        page.DynamicBox()->setChecked(true);
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_timeEvolutions.size(), size_t(3));
        QCOMPARE(f.doc.m_timeEvolutions[2]->m_option, int(TIME_EVOLUTION_DYNAMIC));
        QCOMPARE(f.doc.m_timeEvolutions[2]->m_timeId, 6); // the largest id + 1, never a taken one
        QVERIFY(f.views.shown["dynamic"]);
        QVERIFY(f.views.shown["motion"]);
        // Applying again without a change must not add a second dynamic evolution.
        page.SetModified();
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_timeEvolutions.size(), size_t(3));
        // Clearing the box removes the one that was added, and the two evolutions from the start
        // remain.
        page.DynamicBox()->setChecked(false);
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_timeEvolutions.size(), size_t(2));
        QVERIFY(!f.views.shown["dynamic"]);
        QCOMPARE(f.doc.m_simulation.m_dynamicMotion, 0);
    }

    // Apply tells the tree what to show. The circuit list chooses between two items: row 2 brings
    // up the network and leaves the circuit hidden.
    void treeItemsFollowTheSettings() {
        Fixture f;
        Page page(&f.doc);
        page.Create(nullptr);
        page.NonlinearBox()->setChecked(true);
        page.CircuitCombo()->setCurrentIndex(2);
        QVERIFY(page.Apply());
        QVERIFY(f.views.shown["bh"]);
        QVERIFY(f.views.shown["network"]);
        QVERIFY(!f.views.shown["circuit"]);
        page.TypeList()->setCurrentRow(4); // Electrostatic hides the B-H curves
        QVERIFY(page.Apply());
        QVERIFY(!f.views.shown["bh"]);
        // Hiding the curves is a matter of display: the nonlinear flag and the external connection
        // stay stored, ready for a type that uses them.
        QCOMPARE(f.doc.m_nonlinear.m_nonLinear, 1);
        QCOMPARE(f.doc.m_simulation.m_externalConnection, 2);
    }

    // One page and three visits to the formulation dialog: a good entry, a refused one, and one
    // that is refused and then corrected before it is closed.
    void formulationDialogThroughThePage() {
        Fixture f;
        Page page(&f.doc);
        page.Create(nullptr);
        page.drive = [](QDialog& dlg) {
            QVERIFY(!Child<QComboBox>(dlg, "materialPoints")->isEnabled()); // linear analysis
            Child<QComboBox>(dlg, "treeGauge")->setCurrentIndex(3);
            Child<QCheckBox>(dlg, "nodalForceMethod")->setChecked(true);
            Child<QCheckBox>(dlg, "thinElement")->setChecked(true);
            SetText(dlg, "thinCriterion", "0.1");
            Ok(dlg);
        };
        QTest::mouseClick(Child<QPushButton>(page, "formulationSettings"), Qt::LeftButton);
        // The dialog's values end in three different objects: the calculation options, the
        // simulation and the materials.
        QCOMPARE(f.doc.m_calcOptions.m_treeGauge, 3);
        QCOMPARE(f.doc.m_simulation.m_nodalForceMethod, 1);
        QCOMPARE(f.doc.m_materials.m_thinCriterion, 0.1);
        // A refused field stores nothing.
        page.drive = [](QDialog& dlg) {
            Child<QComboBox>(dlg, "treeGauge")->setCurrentIndex(1);
            SetText(dlg, "parallelNo", "2.5");
            Ok(dlg);
            QVERIFY(dlg.isVisible());
            dlg.reject();
        };
        QTest::mouseClick(Child<QPushButton>(page, "formulationSettings"), Qt::LeftButton);
        QCOMPARE(f.rec.LastText(), std::string("Parallel No: Enter an integer."));
        QCOMPARE(f.doc.m_calcOptions.m_treeGauge, 3);
        // PARALLEL_NO's ten columns follow another field: a longer number would run into it.
        page.drive = [](QDialog& dlg) {
            SetText(dlg, "parallelNo", "2147483647");
            Ok(dlg);
            QVERIFY(dlg.isVisible());
            SetText(dlg, "parallelNo", "999999999");
            Ok(dlg);
        };
        QTest::mouseClick(Child<QPushButton>(page, "formulationSettings"), Qt::LeftButton);
        // The accepted second OK adds no message, so the refusal is still the last text recorded.
        QCOMPARE(f.rec.LastText(), std::string("Parallel No: Enter an integer between -99999999 and 999999999."));
        QCOMPARE(f.doc.m_calcOptions.m_parallelNo, 999999999);
    }

    // Each row gives one field, a value outside its range or not a number, and the exact message.
    // The message names the limits, so changing a range in the dialog means changing it here.
    void solverDialogRefusesOutOfRange_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("relaxation") << "relaxation" << "0.4" << "Relaxation factor: Enter a number between 0.5 and 1.";
        QTest::newRow("iterations") << "noIterations" << "101" << "Maximum number of iterations: Enter an integer between 1 and 100.";
        // Two fields read "Stop error:": the message says which one refused.
        QTest::newRow("iccg stop") << "iccgConv" << "0.2" << "Stop error (ICCG options): Enter a number between 1e-15 and 0.1.";
        QTest::newRow("iccg stop low") << "iccgConv" << "1e-16" << "Stop error (ICCG options): Enter a number between 1e-15 and 0.1.";
        QTest::newRow("nonlinear stop") << "conv" << "0.11" << "Stop error (Nonlinear problem options): Enter a number between 1e-14 and 0.1.";
        // Theta is a weight between the old and the new time level, so its range is 0 to 1.
        QTest::newRow("theta") << "theta" << "1.5" << "Time integration factor (Theta CrankNicholson): Enter a number between 0 and 1.";
        QTest::newRow("not a number") << "accelFactor" << "fast" << "Acceleration factor: Enter a number.";
    }
    void solverDialogRefusesOutOfRange() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        // Copies of both settings, made before the dialog gets pointers to the originals, to
        // compare with after the refused OK.
        const analysis::CAnalysisICCG iccg = f.doc.m_iccg;
        const analysis::CAnalysisNonlinear nl = f.doc.m_nonlinear;
        // The last argument says whether the analysis is nonlinear: with false, as in the next
        // test, the relaxation field is disabled.
        analysisGUI::CAnalysisSolverDlg dlg(&f.doc.m_iccg, &f.doc.m_nonlinear, true);
        dlg.show();
        SetText(dlg, "divFactor", "12.5"); // a good change that must not be stored either
        Child<QLineEdit>(dlg, field.toLatin1().constData())->setText(text);
        Ok(dlg);
        QVERIFY(dlg.isVisible());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QCOMPARE(f.doc.m_iccg.m_divFactor, iccg.m_divFactor);
        QCOMPARE(f.doc.m_nonlinear.m_relaxation, nl.m_relaxation);
        QCOMPARE(f.doc.m_nonlinear.m_noIterations, nl.m_noIterations);
    }

    void solverDialogStoresExactValues() {
        Fixture f;
        // Opened for a linear analysis. The ICCG options are edited all the same, while the
        // relaxation factor is shown disabled.
        analysisGUI::CAnalysisSolverDlg dlg(&f.doc.m_iccg, &f.doc.m_nonlinear, false);
        dlg.show();
        // The text keeps the short form with an exponent; six fixed decimals could not show much
        // smaller values.
        QCOMPARE(Child<QLineEdit>(dlg, "iccgConv")->text(), QString("1e-06"));
        QVERIFY(!Child<QLineEdit>(dlg, "relaxation")->isEnabled());
        SetText(dlg, "theta", "0.1");
        Ok(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.doc.m_iccg.m_theta, 0.1);
    }

    // Every field of the solver dialog shows its own member, and a value of its own typed into
    // each reaches that member and its column of the ICCG and nonlinear lines.
    void solverDialogEveryFieldReachesItsMemberAndLine() {
        using namespace userdriver;
        Fixture f;
        analysis::CAnalysisICCG& iccg = f.doc.m_iccg;
        analysis::CAnalysisNonlinear& nl = f.doc.m_nonlinear;
        // Ten different values, all within their ranges, so a field that shows its neighbour's
        // member is noticed.
        iccg.m_iccgConv = 1e-07;
        iccg.m_accelFactor = 1.1;
        iccg.m_divFactor = 11;
        iccg.m_divIter = 12;
        iccg.m_theta = 0.13;
        nl.m_conv = 0.014;
        nl.m_relaxation = 0.85;
        nl.m_noIterations = 16;
        nl.m_iccgConvRatio = 0.17;
        nl.m_checkB = 0.18;
        // The path starts with the group's title because "Stop error" appears in both groups. This
        // order is shared by the three arrays of values below and by the final comparison.
        const char* fields[10] = {"ICCG options/Stop error",
                                  "ICCG options/Acceleration factor",
                                  "ICCG options/Divergence factor",
                                  "ICCG options/Divergence iterations",
                                  "ICCG options/Time integration factor (Theta CrankNicholson)",
                                  "Nonlinear problem options/Stop error",
                                  "Nonlinear problem options/Relaxation factor",
                                  "Nonlinear problem options/Maximum number of iterations",
                                  "Nonlinear problem options/ICCG Conv. ratio",
                                  "Nonlinear problem options/Check B"};
        const double shown[10] = {1e-07, 1.1, 11, 12, 0.13, 0.014, 0.85, 16, 0.17, 0.18};
        analysisGUI::CAnalysisSolverDlg dlg(&iccg, &nl, true);
        dlg.show();
        for (int i = 0; i < 10; ++i) {
            auto* edit = qobject_cast<QLineEdit*>(Find(&dlg, fields[i]));
            QVERIFY2(edit, fields[i]);
            // The shown text is turned back into a number and must equal the member exactly, so
            // digits lost in showing it would fail.
            QVERIFY2(edit->text().toDouble() == shown[i], fields[i]);
        }
        // Each typed value differs from the one shown before, so a field that stores nothing
        // cannot pass. The nonlinear ones also have few enough digits for the formats of their
        // line, %5.2g and %6.3g, to print them unrounded.
        const char* typed[10] = {"2.5e-07", "1.375", "12.5", "37", "0.625", "0.0025", "0.75", "42", "0.125", "0.375"};
        for (int i = 0; i < 10; ++i)
            DRIVE(Set(&dlg, fields[i], typed[i]));
        // The choice in the list is stored as a number: "Reset to zero" gives 1, which also
        // appears under INIT_OPTION.
        DRIVE(Set(&dlg, "Nonlinear problem options/Initial value", "Reset to zero"));
        DRIVE(Press(&dlg, "OK"));
        QVERIFY(!dlg.isVisible());
        // Two vectors are compared element by element with ==, which is stricter than QCOMPARE on
        // two doubles, as that allows a small relative difference.
        QCOMPARE((std::vector<double>{iccg.m_iccgConv, iccg.m_accelFactor, iccg.m_divFactor, double(iccg.m_divIter),
                                      iccg.m_theta, nl.m_conv, nl.m_relaxation, double(nl.m_noIterations),
                                      nl.m_iccgConvRatio, nl.m_checkB}),
                 (std::vector<double>{2.5e-07, 1.375, 12.5, 37, 0.625, 0.0025, 0.75, 42, 0.125, 0.375}));
        QCOMPARE(nl.m_initOption, 1);
        const std::string saved = SavedInput(f.doc);
        HOLDS_LINES(saved, "* NON_LINERAR_CONV * RELAXATION * NO_ITERATIONS * INIT_OPTION * ICCG_CONV_RATIO *  CHECK_B *\n" +
                               Printed("     %5.2g             %6.2g          %3d          %1d         %6.3g              %6.3g\n",
                                       0.0025, 0.75, 42, 1, 0.125, 0.375));
        // The ICCG values are found by their heading: the line after it is cut out and split at
        // blanks, so the order of the numbers is checked and their spacing is not.
        const std::size_t at = saved.find("* ICCG_CONV ");
        QVERIFY(at != std::string::npos);
        const std::size_t line = saved.find('\n', at) + 1;
        const QStringList values =
            QString::fromStdString(saved.substr(line, saved.find('\n', line) - line)).split(' ', Qt::SkipEmptyParts);
        // The fifth value is the solver, which no field in this test sets, so it is taken from the
        // model.
        QCOMPARE(values.mid(0, 6), (QStringList{"2.5e-07", "1.375", "12.5", "37", QString::number(iccg.m_solver), "0.625"}));
    }

    void stepsDialogRefusesWithoutStoring_data() {
        // The types are given by number: 0 magnetostatic, 1 AC, 2 transient. The settings go
        // through SetSteps, and each row breaks one rule between fields or one range.
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("settings"); // name=value pairs
        QTest::addColumn<QString>("message");
        // The new document has a single step, so a last step of 3 also lies beyond the grid; the
        // message expected is the one about the order of first and last.
        QTest::newRow("last below first") << 2 << QStringList{"outputFirstStep=5", "outputLastStep=3"}
                                          << "Last outputed step must be greater or equal to initial step";
        QTest::newRow("interval too large") << 2 << QStringList{"outputLastStep=10", "outputStepInterval=11"}
                                            << "Difference between Last Outputted Step and Initial Outputted Step\nis smaller than Step Interval";
        QTest::newRow("AC phases") << 1 << QStringList{"initialPhase=90", "lastPhase=0"}
                                   << "Final phase must be greater or equal to initial phase";
        // The sign of the correction steps decides which option may go with them: N_BACK needs a
        // positive number, simplified TP-EEC a negative one. This row and the next break the rule
        // from either side.
        QTest::newRow("N_BACK with negative corrections") << 0 << QStringList{"nCorrect=-2", "nBack=3"}
                                                          << "N_BACK > 0, Time correction steps must be >0";
        QTest::newRow("TP-EEC with positive corrections") << 0 << QStringList{"nCorrect=2", "tpEec=1"}
                                                         << "Simplified TP-EEC is on, Time correction steps must be <0";
        // FREQUENCY is saved with five decimals: a smaller one would come back as 0.
        QTest::newRow("frequency lost on saving") << 1 << QStringList{"frequency=0.000001"}
                                                  << "Frequency [Hz]: Enter a number between 1e-5 and 1e12.";
        QTest::newRow("out of range") << 0 << QStringList{"outputFirstStep=0"}
                                      << "Initial step: Enter an integer between 1 and 10000000.";
        // The solver steps forward, and writes no step it did not calculate.
        QTest::newRow("time step below 0") << 2 << QStringList{"cell 0 1=-0.0025"}
                                           << "Time step [s], row 1: Enter a number greater than 0.";
        QTest::newRow("time step 0") << 0 << QStringList{"cell 0 1=0"}
                                     << "Time step [s], row 1: Enter a number greater than 0.";
        QTest::newRow("no step") << 2 << QStringList{"cell 0 0=0"} << "No. steps, row 1: Enter an integer not below 1.";
        // The last step is checked against the steps in the grid, here 8, so 100 and also 9 are
        // refused with the actual limit in the message.
        QTest::newRow("last step beyond the steps") << 2 << QStringList{"cell 0 0=8", "outputLastStep=100"}
                                                    << "Last step: Enter an integer between 1 and 8.";
        QTest::newRow("last step one beyond") << 0 << QStringList{"cell 0 0=8", "outputLastStep=9"}
                                              << "Last step: Enter an integer between 1 and 8.";
    }
    void stepsDialogRefusesWithoutStoring() {
        QFETCH(int, type);
        QFETCH(QStringList, settings);
        QFETCH(QString, message);
        Fixture f;
        // The whole saved input serves as the reference, so a change to any saved setting is
        // found, not just to the ones typed here.
        const auto before = InputLines(f.doc);
        analysisGUI::CAnalysisCalculationStepsDlg dlg(&f.doc, type);
        dlg.show();
        // A valid change made beside the refused one. It must not reach the model, neither at the
        // refused OK nor when the dialog is closed.
        SetText(dlg, "initialTime", "0.5");
        SetSteps(dlg, settings);
        Ok(dlg);
        QVERIFY(dlg.isVisible());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        dlg.reject();
        QCOMPARE(f.doc.m_stepAndInit.m_initialTime, 0.0);
        QVERIFY(InputLines(f.doc) == before);
    }

    // The accepted side of the limits refused above: a very small positive time step, and a last
    // step equal to the 8 steps in the grid.
    void stepsDialogTakesTheLimits() {
        Fixture f;
        analysisGUI::CAnalysisCalculationStepsDlg dlg(&f.doc, 2);
        dlg.show();
        SetSteps(dlg, {"cell 0 0=8", "cell 0 1=1e-9", "outputFirstStep=1", "outputLastStep=8", "outputStepInterval=1"});
        Ok(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(f.doc.m_stepAndInit.m_outputLastStep, 8);
        // The table is read as GetValue(column, row), the reverse of the grid's row-first order:
        // column 0 holds the number of steps and column 1 the time step, so (1, 0) is the time
        // step of the first row.
        QCOMPARE(f.doc.m_stepAndInit.m_pSteps->GetValue(1, 0), 1e-9);
    }

    // Every control of "Calculation and outputted steps" a value of its own reaches its member
    // and its place in the step lines: a transient analysis with two step rows, and an AC one.
    void stepsDialogEveryControlReachesItsMemberAndLine_data() {
        // N_BACK and TP-EEC exclude each other through the sign of the corrections, so no single
        // entry can fill both. One row uses -4 with TP-EEC, the other 5 with N_BACK 2.
        QTest::addColumn<int>("nCorrect");
        QTest::addColumn<int>("nBack");
        QTest::addColumn<bool>("tpEec");
        QTest::newRow("TP-EEC") << -4 << 0 << true;
        QTest::newRow("N_BACK") << 5 << 2 << false;
    }
    void stepsDialogEveryControlReachesItsMemberAndLine() {
        using namespace userdriver;
        QFETCH(int, nCorrect);
        QFETCH(int, nBack);
        QFETCH(bool, tpEec);
        Fixture f;
        f.doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
        f.doc.m_stepAndInit.m_threePoint = 1; // so that both radio choices change
        analysisGUI::CAnalysisCalculationStepsDlg dlg(&f.doc, analysis::ANALYSIS_TRANSIENT);
        dlg.show();
        // The first row is filled, then Add makes the second. A cell is given as "row
        // column=value".
        DRIVE(SetAll(&dlg, {{"Initial time", "0.5"}, {"Time steps", "0 0=20"}, {"Time steps", "0 1=0.0025"}}));
        DRIVE(Press(&dlg, "Add"));
        // The two rows give 20 + 10 = 30 steps. The last step, 25, lies beyond the first row, so
        // it is accepted only if the steps of both rows are added up.
        DRIVE(SetAll(&dlg, {{"Time steps", "1 0=10"},
                            {"Time steps", "1 1=0.005"},
                            {"Initial step", "2"},
                            {"Last step", "25"},
                            {"Step interval [s]", "3"},
                            {"At selected steps", "on"},
                            {"2 points", "on"},
                            {"Time correction steps", QString::number(nCorrect)},
                            {"N_BACK corrections", QString::number(nBack)},
                            {"Simplified TP-EEC", tpEec ? "on" : "off"}}));
        DRIVE(Press(&dlg, "OK"));
        QVERIFY(!dlg.isVisible());
        const analysis::CAnalysisStepAndInit& s = f.doc.m_stepAndInit;
        QCOMPARE(s.m_initialTime, 0.5);
        QCOMPARE(s.m_pSteps->GetRowCount(), 2);
        QCOMPARE(s.m_pSteps->GetValue(0, 0), 20.0);
        QCOMPARE(s.m_pSteps->GetValue(1, 0), 0.0025);
        QCOMPARE(s.m_pSteps->GetValue(0, 1), 10.0);
        QCOMPARE(s.m_pSteps->GetValue(1, 1), 0.005);
        QCOMPARE(s.m_outputFirstStep, 2);
        QCOMPARE(s.m_outputLastStep, 25);
        QCOMPARE(s.m_outputStepInterval, 3);
        QCOMPARE(s.m_restartFileOption, 1);
        QCOMPARE(s.m_threePoint, 0);
        QCOMPARE(s.m_nCorrect, nCorrect);
        QCOMPARE(s.m_nBack, nBack);
        QCOMPARE(s.m_tpEecOption, tpEec ? 1 : 0);
        // The first step row shares its line with the initial time and the corrections, and
        // NO_DATA gives the number of rows, 2; the second row follows under a shorter heading. "2
        // points", stored as 0, is written as 2 under TIME_DIFFERENCE.
        HOLDS_LINES(SavedInput(f.doc),
                    "* NO_STEPS * INITIAL_TIME(s) *  DELTA_TIME(s)* NO_DATA * CYCLIC * N_CORRECT * N_BACK * TP_EEC_OPTION *\n" +
                        Printed("      20               0.5              0.0025       2       0   %5d   %5d   %5d\n", nCorrect,
                                nBack, tpEec ? 1 : 0) +
                        "* NO_STEPS * DELTA_TIME(s) *\n"
                        "      10             0.005\n"
                        "* INITIAL_STEP * LAST_STEP *  STEP_INTERVAL * TIME_DIFFERENCE * RESTART_FILE_OPTION *\n"
                        "            2            25             3             2                  1\n");

        // The AC settings need a second document, as frequency and phases belong to another type
        // of analysis and are written under their own headings.
        Fixture ac;
        ac.doc.m_simulation.m_analysisType = analysis::ANALYSIS_AC;
        analysisGUI::CAnalysisCalculationStepsDlg acDlg(&ac.doc, analysis::ANALYSIS_AC);
        acDlg.show();
        // The phases may be negative, provided that the last is not below the first.
        DRIVE(SetAll(&acDlg, {{"Frequency [Hz]", "60"},
                              {"Initial phase [deg]", "-90"},
                              {"Last phase [deg]", "180"},
                              {"Phase interval [deg]", "7.5"}}));
        DRIVE(Press(&acDlg, "OK"));
        QVERIFY(!acDlg.isVisible());
        const analysis::CAnalysisStepAndInit& a = ac.doc.m_stepAndInit;
        QCOMPARE(a.m_frequency, 60.0);
        QCOMPARE(a.m_initialPhase, -90.0);
        QCOMPARE(a.m_lastPhase, 180.0);
        QCOMPARE(a.m_phaseInterval, 7.5);
        HOLDS_LINES(SavedInput(ac.doc), "* FREQUENCY *\n"
                                        "        60.00000\n"
                                        "* INITIAL_PHASE * LAST_PHASE * PHASE_INTERVAL *\n"
                                        "             -90                180                 7.5\n");
    }

    // Each range of the steps dialog at both of its limits; a refused OK stores nothing.
    void stepsDialogRangesAtTheirLimits_data() {
        // Each entry holds a label, the smallest and largest value taken, and one value just
        // outside at either end. The test gets them one at a time as field, text and whether OK
        // should accept it.
        pagetest::RangeRows({{"Initial step", "1", "10000000", "0", "10000001"},
                             {"Last step", "1", "10000000", "0", "10000001"},
                             {"Step interval [s]", "1", "10000000", "0", "10000001"},
                             {"Time correction steps", "-10000000", "10000000", "-10000001", "10000001"},
                             {"N_BACK corrections", "0", "10000000", "-1", "10000001"},
                             {"Frequency [Hz]", "1e-5", "1e12", "9.9e-6", "1.000001e12"},
                             {"Initial phase [deg]", "-360", "360", "-360.001", "360.001"},
                             {"Last phase [deg]", "-360", "360", "-360.001", "360.001"},
                             {"Phase interval [deg]", "1e-5", "360", "9.9e-6", "360.001"}});
    }
    void stepsDialogRangesAtTheirLimits() {
        using namespace userdriver;
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        // The type has to suit the field: frequency and phases are tried in an AC dialog. The
        // comparison ignores case so that "Phase interval" is found as well as "Initial phase".
        const bool ac = field.contains("Frequency") || field.contains("phase", Qt::CaseInsensitive);
        const int type = ac ? analysis::ANALYSIS_AC : analysis::ANALYSIS_TRANSIENT;
        analysisGUI::CAnalysisCalculationStepsDlg dlg(&f.doc, type);
        dlg.show();
        if (ac) {
            // The other phase leaves room for the one tried.
            DRIVE(SetAll(&dlg, {{"Initial phase [deg]", "-360"}, {"Last phase [deg]", "360"}}));
        } else {
            // 10000000 steps in the grid keep the number of steps from refusing a value before the
            // range does. Positive corrections are needed for any N_BACK above 0. A step interval
            // of 10000000 then just fits steps 1 to 10000000, which are that many counting both
            // ends.
            DRIVE(SetAll(&dlg, {{"Time steps", "0 0=10000000"},
                                {"Initial step", field == "Initial step" ? "10000000" : "1"},
                                {"Last step", "10000000"},
                                {"Time correction steps", "5"}}));
        }
        // Set last, so that the value tried replaces whatever the preparation put into the same
        // field.
        DRIVE(Set(&dlg, field, text));
        // The keys are the labels of the fields, so the value under test is looked up by the same
        // name it was typed under.
        auto stored = [](const analysis::CAnalysisStepAndInit& s) {
            return std::map<QString, double>{{"Initial step", double(s.m_outputFirstStep)},
                                             {"Last step", double(s.m_outputLastStep)},
                                             {"Step interval [s]", double(s.m_outputStepInterval)},
                                             {"Time correction steps", double(s.m_nCorrect)},
                                             {"N_BACK corrections", double(s.m_nBack)},
                                             {"Frequency [Hz]", s.m_frequency},
                                             {"Initial phase [deg]", s.m_initialPhase},
                                             {"Last phase [deg]", s.m_lastPhase},
                                             {"Phase interval [deg]", s.m_phaseInterval}};
        };
        const auto before = stored(f.doc.m_stepAndInit);
        DRIVE(Press(&dlg, "OK"));
        QCOMPARE(dlg.isVisible(), !taken);
        // A refusal gives exactly one message, and an accepted value none.
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        const auto after = stored(f.doc.m_stepAndInit);
        if (taken)
            QCOMPARE(after.at(field), text.toDouble());
        else
            QVERIFY(after == before);
    }

    // Every control of the formulation dialog, from the page, a value of its own: the lists,
    // the thin element, PARALLEL_NO and the Maxwell box each reach their member and column, and
    // each switch, ticked alone, its own.
    void formulationEveryControlReachesItsMemberAndLine_data() {
        QTest::addColumn<int>("switchIndex"); // the one switch ticked, -1 none
        // Eleven rows: no switch at all, then each of the ten alone. A switch wired to another's
        // member turns on the wrong place in the list compared below.
        for (int i = -1; i < 10; ++i)
            QTest::addRow("switch %d", i) << i;
    }
    void formulationEveryControlReachesItsMemberAndLine() {
        using namespace userdriver;
        QFETCH(int, switchIndex);
        // The order here must match the list of members named stored, since the position ties a
        // switch to its member.
        const char* switches[10] = {"Quadratic node elements", "Quadratic edge elements", "Regularization", "Scaling",
                                    "Renumbering", "Line search", "Metric", "Allow direct coupling triang.-quads",
                                    "Calculate inductance", "Parallel option"};
        Fixture f;
        // The points in nonlinear material can be chosen only for a nonlinear analysis; in a
        // linear one the list is disabled.
        f.doc.m_nonlinear.m_nonLinear = 1;
        Page page(&f.doc);
        page.Create(nullptr);
        page.drive = [&](QDialog& dlg) {
            DRIVE(SetAll(&dlg, {{"Tree gauging", "Complete oriented Y"},
                                {"Number of Gauss integration points", "5"},
                                {"Number of Hammer integration points", "7"},
                                {"Points in nonlinear material", "All Gauss points"},
                                {"Thin element", "on"},
                                {"Thin element criterion", "0.125"},
                                {"Parallel No", "7"},
                                {"Ignore Maxwell stresses in magnetic bodies", "on"}}));
            // The others are switched off explicitly, so the result does not depend on which
            // switches a new document has on.
            for (int i = 0; i < 10; ++i)
                DRIVE(Set(&dlg, switches[i], i == switchIndex ? "on" : "off"));
            DRIVE(Press(&dlg, "OK"));
        };
        DRIVE(Press(&page, "Formulation settings..."));
        const analysis::CAnalysisCalculationOptions& o = f.doc.m_calcOptions;
        QCOMPARE(o.m_treeGauge, 3);
        // The two integration lists store the row chosen and not the number of points: "5" is row
        // 4 and "7" is row 5. The saved file, checked further down, carries the numbers 5 and 7
        // themselves.
        QCOMPARE(o.m_gaussIndex, 4);
        QCOMPARE(o.m_hammerIndex, 5);
        QCOMPARE(o.m_matPoints, 1);
        QCOMPARE(o.m_thinElement, 1);
        QCOMPARE(o.m_parallelNo, 7);
        QCOMPARE(f.doc.m_materials.m_thinCriterion, 0.125);
        QCOMPARE(f.doc.m_simulation.m_nodalForceMethod, 1);
        const QList<int> stored = {o.m_nodeOrder, o.m_edgeOrder, o.m_regularization, o.m_scaling, o.m_renumbering,
                                   o.m_lineSearch, o.m_metric, o.m_quadTri, o.m_calcInductance, o.m_parallelOption};
        QList<int> on(10, 0);
        if (switchIndex >= 0)
            on[switchIndex] = 1;
        QCOMPARE(stored, on);
        const std::string saved = SavedInput(f.doc);
        // Saved values differ from stored ones: gauge row 3 is written as 2, scaling and
        // renumbering as 0 or -1, the orders as 1 or 2. Renumbering also comes before scaling, the
        // reverse of the switches. With scaling alone (switch 3) the first line reads 2, 0, 0, -1,
        // 0.
        HOLDS_LINES(saved, "* TREE_GAUGE * REGULARIZATION * RENUMBERING * SCALING * LINE_SEARCH *\n" +
                               Printed("%5d %15d %15d %10d %15d\n", 2, on[2], -on[4], -on[3], on[5]) +
                               "* NODE_ORDER * EDGE_ORDER *  METRIC_MOD * QUAD_TRI * CALC_IND *  THIN_ELEM * "
                               "PARALLEL_NO * PARALLEL_OPTION *\n" +
                               Printed("%10d%10d%10d%10d%10d%10d%10d%10d\n", on[0] + 1, on[1] + 1, on[6], on[7], on[8], 1,
                                       7, on[9]));
        HOLDS_LINES(saved, "* POINTS_IN_1D * POINT_IN_TRIANGLE * MAT_POINTS *\n"
                           "         5               7               1\n");
        // The criterion is saved with six decimals; 0.125 is short enough to come through whole.
        HOLDS_LINES(saved, "* THIN_CRITERION * NO_MAT_IDS *\n  0.125000 ");
        HOLDS_LINES(saved, "* POTENTIAL * NODAL_FORCE_METHOD * PHI_OPTION * FIXED_COORDINATE *\n" +
                               Printed("%5d            %5d               %5d            %5d\n",
                                       f.doc.m_simulation.m_potential, 1, 0, 0));
    }

    // PARALLEL_NO at both limits of its columns.
    void formulationParallelNoAtItsLimits_data() {
        // The limits that leave a blank in front of the number, and the first value beyond each of
        // them, which would use all ten characters.
        pagetest::RangeRows({{"Parallel No", "-99999999", "999999999", "-100000000", "1000000000"}});
    }
    void formulationParallelNoAtItsLimits() {
        using namespace userdriver;
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        // Opened directly on the two objects it edits, without the page.
        analysisGUI::CAnalysisFormulationDlg dlg(&f.doc.m_calcOptions, &f.doc.m_materials, false, 0);
        dlg.show();
        DRIVE(SetAll(&dlg, {{"Tree gauging", "Complete random"}, {field, text}}));
        DRIVE(Press(&dlg, "OK"));
        QCOMPARE(dlg.isVisible(), !taken);
        // On a refusal both fields keep what a new document has, 1 and 0. "Complete random" is row
        // 1 of the gauges, a valid choice that must be dropped with the refused number.
        QCOMPARE(f.doc.m_calcOptions.m_parallelNo, taken ? text.toInt() : 1);
        QCOMPARE(f.doc.m_calcOptions.m_treeGauge, taken ? 1 : 0);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
    }

    // Every control of the initial conditions dialog a value of its own, and the step number
    // at both of its limits.
    void initialConditionsEveryControlReachesItsMemberAndLine() {
        using namespace userdriver;
        Fixture f;
        f.doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
        analysisGUI::CAnalysisInitialConditionsDlg dlg(&f.doc.m_stepAndInit, analysis::ANALYSIS_TRANSIENT);
        dlg.show();
        // The five values all differ, so each can be told apart in the members and in the saved
        // line. The entries of the data type list begin with their own number, and "2." is stored
        // as 2.
        DRIVE(SetAll(&dlg, {{"Inital step from previous run", "on"},
                            {"Step no.", "12"},
                            {"Data type", "2. Restart from Steady current"},
                            {"Initial phase", "45"},
                            {"Multi", "3"}}));
        DRIVE(Press(&dlg, "OK"));
        QVERIFY(!dlg.isVisible());
        const analysis::CAnalysisStepAndInit& s = f.doc.m_stepAndInit;
        QCOMPARE(s.m_restartStep, 12);
        QCOMPARE(s.m_dataType, 2);
        QCOMPARE(s.m_restartPhase, 45.0);
        QCOMPARE(s.m_multi, 3);
        HOLDS_LINES(SavedInput(f.doc), "* INITIAL_STEP * DATA_TYPE  * INITIAL_PHASE * MULTI *\n"
                                       "         12            2              45        3\n");
    }
    void initialConditionsStepAtItsLimits_data() {
        pagetest::RangeRows({{"Step no.", "0", "100000", "-1", "100001"}});
    }
    void initialConditionsStepAtItsLimits() {
        using namespace userdriver;
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        analysisGUI::CAnalysisInitialConditionsDlg dlg(&f.doc.m_stepAndInit, analysis::ANALYSIS_TRANSIENT);
        dlg.show();
        DRIVE(SetAll(&dlg, {{"Inital step from previous run", "on"}, {field, text}}));
        DRIVE(Press(&dlg, "OK"));
        QCOMPARE(dlg.isVisible(), !taken);
        // A new document has -1 here, a value the field itself does not take; a refused entry must
        // leave it in place.
        QCOMPARE(f.doc.m_stepAndInit.m_restartStep, taken ? text.toInt() : -1);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
    }

    // Opened on three step rows and the other settings, the dialog shows each in its own place;
    // Delete takes the row chosen, and OK keeps the rest exactly.
    void stepsDialogReopenedOnFilledSteps() {
        Fixture f;
        analysis::CAnalysisStepAndInit& s = f.doc.m_stepAndInit;
        // Three rows with different numbers of steps and time steps that need both a long decimal
        // and an exponent to be shown in full.
        s.SetStep(0, 20, 0.0012345678);
        s.SetStep(1, 10, 0.5);
        s.SetStep(2, 5, 2.5e-05);
        s.m_pSteps->SetRowCount(3);
        s.m_initialTime = 0.25;
        s.m_outputFirstStep = 2;
        // 20 is also a valid last step after the middle row is deleted, when 20 + 5 = 25 steps
        // remain; otherwise OK would refuse.
        s.m_outputLastStep = 20;
        s.m_outputStepInterval = 3;
        s.m_restartFileOption = 1;
        s.m_threePoint = 0;
        analysisGUI::CAnalysisCalculationStepsDlg dlg(&f.doc, analysis::ANALYSIS_TRANSIENT);
        dlg.show();
        CTableCtrl* grid = dlg.StepGrid();
        std::vector<std::string> cells;
        // Read row by row, steps before time step, which gives six texts for the three rows.
        for (int r = 0; r < grid->GetItemCount(); ++r)
            for (int c = 0; c < 2; ++c)
                cells.push_back(grid->GetItemText(r, c));
        QCOMPARE(cells, (std::vector<std::string>{"20", "0.0012345678", "10", "0.5", "5", "2.5e-05"}));
        QStringList shown;
        for (const char* name : {"initialTime", "outputFirstStep", "outputLastStep", "outputStepInterval"})
            shown << Child<QLineEdit>(dlg, name)->text();
        QCOMPARE(shown, (QStringList{"0.25", "2", "20", "3"}));
        QVERIFY(Child<QRadioButton>(dlg, "selectedSteps")->isChecked());
        QVERIFY(Child<QRadioButton>(dlg, "twoPoints")->isChecked());
        // The middle row is chosen because both neighbours must survive: removing the first or the
        // last row by mistake would show in the values below.
        grid->SelectRow(1);
        dlg.OnDelete();
        Ok(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(s.m_pSteps->GetRowCount(), 2);
        // The former third row has moved up to row 1, with its steps and its time step still
        // together.
        QCOMPARE(s.m_pSteps->GetValue(0, 1), 5.0);
        QCOMPARE(s.m_pSteps->GetValue(1, 1), 2.5e-05);
        QCOMPARE(s.m_pSteps->GetValue(1, 0), 0.0012345678);
        QCOMPARE(s.m_initialTime, 0.25);
        QCOMPARE(s.m_outputFirstStep, 2);
        QCOMPARE(s.m_outputLastStep, 20);
        QCOMPARE(s.m_outputStepInterval, 3);
        QCOMPARE(s.m_restartFileOption, 1);
        QCOMPARE(s.m_threePoint, 0);
    }

    void stepsDialogStoresTheGrid() {
        Fixture f;
        analysisGUI::CAnalysisCalculationStepsDlg dlg(&f.doc, 2);
        dlg.show();
        CTableCtrl* grid = dlg.StepGrid();
        // The grid opens with the single row set by the Fixture, whose time step is 0.001.
        QCOMPARE(grid->GetItemCount(), 1);
        QCOMPARE(QString::fromStdString(grid->GetItemText(0, 1)), QString("0.001"));
        grid->SetItem(0, 0, "50");
        grid->SetItem(0, 1, "0.0002");
        dlg.OnAdd();
        // The row added starts with the 50 steps of the row before it, not empty.
        QCOMPARE(QString::fromStdString(grid->GetItemText(1, 0)), QString("50"));
        grid->SetItem(1, 1, "0.123456789012");
        // With 0 corrections the two dependent options are not refused, unlike with a negative
        // number and N_BACK: OK accepts the dialog and stores both as 0.
        SetText(dlg, "nCorrect", "0");
        SetText(dlg, "nBack", "4");
        Child<QCheckBox>(dlg, "tpEec")->setChecked(true);
        Ok(dlg);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const CTable& t = *f.doc.m_stepAndInit.m_pSteps;
        QCOMPARE(t.GetRowCount(), 2);
        QCOMPARE(t.GetValue(0, 1), 50.0);
        // Twelve digits typed must arrive, so the grid's text may not be cut to a few decimals on
        // the way to the table.
        QCOMPARE(t.GetValue(1, 1), 0.123456789012);
        QCOMPARE(f.doc.m_stepAndInit.m_nBack, 0); // no corrections: N_BACK and TP-EEC are cleared
        QCOMPARE(f.doc.m_stepAndInit.m_tpEecOption, 0);
    }

    void initialConditionsOfAnAcRestart() {
        Fixture f;
        // A step number left from another type of analysis. For AC the dialog shows 0 in its place
        // and locks the field, and OK then stores that 0.
        f.doc.m_stepAndInit.m_restartStep = 12;
        analysisGUI::CAnalysisInitialConditionsDlg dlg(&f.doc.m_stepAndInit, 1);
        dlg.show();
        auto* step = Child<QLineEdit>(dlg, "stepNo");
        QCOMPARE(step->text(), QString("0"));
        QVERIFY(!step->isEnabled());
        QVERIFY(!Child<QLineEdit>(dlg, "multi")->isEnabled());
        // "Multi" depends on the data type: it is locked at first and becomes available with row 2
        // of the list.
        Child<QListWidget>(dlg, "dataType")->setCurrentRow(2);
        QVERIFY(Child<QLineEdit>(dlg, "multi")->isEnabled());
        SetText(dlg, "multi", "3");
        Ok(dlg);
        QCOMPARE(f.doc.m_stepAndInit.m_restartStep, 0);
        QCOMPARE(f.doc.m_stepAndInit.m_dataType, 2);
        QCOMPARE(f.doc.m_stepAndInit.m_multi, 3);
    }

    void steadyStateNeedsMaterialsAndLeavesTheModelOnCancel() {
        Fixture f;
        // The id is entered both in the mesh and as a volume material; the dialog's list of volume
        // materials then offers 7.
        f.doc.m_pMesh->FindOrAddProperty(7, 3);
        f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(7));
        {
            // First pass: a mesh added in the dialog and then cancelled. The dialog works on its
            // own copy, so the document must still have no regular mesh.
            analysisGUI::CAnalysisSteadyCurrentDlg dlg(&f.doc);
            dlg.show();
            QTest::mouseClick(Child<QPushButton>(dlg, "addMesh"), Qt::LeftButton);
            QCOMPARE(dlg.MeshGrid()->GetItemCount(), 1);
            dlg.reject();
        }
        QVERIFY(f.doc.m_steadyCurrent.m_regularMeshes.empty());

        analysisGUI::CAnalysisSteadyCurrentDlg dlg(&f.doc);
        dlg.show();
        auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(Child<QPushButton>(dlg, "addMesh"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(dlg, "update"), Qt::LeftButton);
        QVERIFY(!ok->isEnabled()); // no material id yet
        dlg.MaterialGrid()->SelectRow(0);
        QTest::mouseClick(Child<QPushButton>(dlg, "addMaterial"), Qt::LeftButton);
        // The first column of the mesh grid counts the ids of each mesh, here one.
        QCOMPARE(QString::fromStdString(dlg.MeshGrid()->GetItemText(0, 0)), QString("1"));
        // Both id lists show their ids: one column 60 wide.
        for (CTableCtrl* ids : {dlg.MaterialGrid(), dlg.IdGrid()}) {
            QCOMPARE(ids->GetColumnCount(), 1);
            QCOMPARE(ids->columnWidth(0), 60);
            QCOMPARE(ids->GetItemText(0, 0), std::string("7"));
        }
        // Column 1 is the velocity. After an edit, Update checks the meshes again and decides
        // whether OK is enabled.
        dlg.MeshGrid()->SetItem(0, 1, "2.5");
        QTest::mouseClick(Child<QPushButton>(dlg, "update"), Qt::LeftButton);
        QVERIFY(ok->isEnabled());
        Child<QCheckBox>(dlg, "phiOption")->setChecked(true);
        Ok(dlg);
        QCOMPARE(f.doc.m_steadyCurrent.m_regularMeshes.size(), size_t(1));
        QCOMPARE(f.doc.m_steadyCurrent.m_regularMeshes[0].m_velocity, 2.5);
        QCOMPARE(f.doc.m_steadyCurrent.m_regularMeshes[0].m_matIds, std::vector<int>{7});
        // The phi option is edited in this dialog but belongs to the simulation settings, not to
        // the steady current data.
        QCOMPARE(f.doc.m_simulation.m_phiOption, 1);
    }

    // A regular mesh chosen by the keyboard lists its own ids, and Delete takes the id of that mesh.
    void steadyStateMeshChosenByKeysShowsAndEditsItsOwnIds() {
        Fixture f;
        for (int id : {7, 8}) {
            f.doc.m_pMesh->FindOrAddProperty(id, 3);
            f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
        }
        // Two meshes with one different id each, so the list of ids tells which mesh it belongs
        // to.
        for (int id : {7, 8}) {
            analysis::CAnalysisSteadyCurrentRegularData mesh;
            mesh.m_velocity = 1.0;
            mesh.m_nDiv = 1;
            mesh.m_matIds = {id};
            f.doc.m_steadyCurrent.m_regularMeshes.push_back(mesh);
        }
        analysisGUI::CAnalysisSteadyCurrentDlg dlg(&f.doc);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The key goes to the grid as from the keyboard, starting at row 0. Moving by keys raises
        // no click, so the ids must follow the change of the current row.
        dlg.MeshGrid()->setFocus();
        dlg.MeshGrid()->setCurrentCell(0, 0);
        QTest::keyClick(dlg.MeshGrid(), Qt::Key_Down);
        QCOMPARE(dlg.MeshGrid()->GetSelectionMark(), 1);
        QCOMPARE(dlg.IdGrid()->GetItemText(0, 0), std::string("8"));
        // No id is selected by hand. The id removed must be the 8 of the second mesh: the counts
        // become 1 and 0, and the list shown is empty.
        QTest::mouseClick(Child<QPushButton>(dlg, "deleteMaterial"), Qt::LeftButton);
        QCOMPARE(dlg.MeshGrid()->GetItemText(0, 0), std::string("1"));
        QCOMPARE(dlg.MeshGrid()->GetItemText(1, 0), std::string("0"));
        QCOMPARE(dlg.IdGrid()->GetItemCount(), 0);
    }

    // A regular mesh holds at most 20 material ids: a 21st is refused with a message.
    void steadyStateRefusesA21stMaterialId() {
        Fixture f;
        f.doc.m_pMesh->FindOrAddProperty(7, 3);
        f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(7));
        analysis::CAnalysisSteadyCurrentRegularData mesh;
        mesh.m_velocity = 1.0;
        mesh.m_nDiv = 1;
        // The limit counts entries, not different ids: twenty times the same 7 fills the mesh.
        mesh.m_matIds.assign(analysis::CAnalysisSteadyCurrentRegularData::kMaxMaterialIds, 7);
        f.doc.m_steadyCurrent.m_regularMeshes.push_back(mesh);
        analysisGUI::CAnalysisSteadyCurrentDlg dlg(&f.doc);
        dlg.show();
        dlg.MeshGrid()->SelectRow(0);
        dlg.MaterialGrid()->SelectRow(0);
        // Cleared so that the text compared can only come from the click that follows.
        f.rec.messages.clear();
        QTest::mouseClick(Child<QPushButton>(dlg, "addMaterial"), Qt::LeftButton);
        QCOMPARE(f.rec.LastText(), std::string("A regular mesh holds at most 20 material ids."));
        // The refused id changes neither the list nor the count in the first column.
        QCOMPARE(dlg.IdGrid()->GetItemCount(), 20);
        QCOMPARE(dlg.MeshGrid()->GetItemText(0, 0), std::string("20"));
    }

    // Every control of the "Steady state..." dialog a value of its own, from the page: the two
    // flags and two regular meshes reach their members and their lines.
    void steadyStateEveryControlReachesItsMemberAndLine() {
        using namespace userdriver;
        Fixture f;
        f.doc.m_simulation.m_analysisType = analysis::ANALYSIS_STEADY_STATE;
        f.doc.m_simulation.m_fixedCoordinate = 1; // so that each box changes
        // The ids 7 and 9 become rows 0 and 1 of the list of volume materials.
        for (int id : {7, 9}) {
            f.doc.m_pMesh->FindOrAddProperty(id, 3);
            f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
        }
        Page page(&f.doc);
        page.Create(nullptr);
        page.show();
        page.drive = [](QDialog& dlg) {
            DRIVE(SetAll(&dlg, {{"Phi option", "on"}, {"Fixed coordinate", "off"}}));
            DRIVE(Press(&dlg, "Regular meshes/Add"));
            // Row 1 is added before row 0, so the mesh gets 9 and then 7. The ids are kept in the
            // order of adding, not sorted, and are saved that way.
            DRIVE(Set(&dlg, "Volume materials", "row 1"));
            DRIVE(Press(&dlg, "Material ID's/Add"));
            DRIVE(Set(&dlg, "Volume materials", "row 0"));
            DRIVE(Press(&dlg, "Material ID's/Add"));
            DRIVE(SetAll(&dlg, {{"Regular meshes", "0 1=2.5"}, {"Regular meshes", "0 2=4"}}));
            DRIVE(Press(&dlg, "Regular meshes/Add"));
            // The list of materials still stands on row 0, so the second mesh gets 7. The mesh
            // just added is the current one, and no row has to be chosen first.
            DRIVE(Press(&dlg, "Material ID's/Add"));
            DRIVE(SetAll(&dlg, {{"Regular meshes", "1 1=0.125"}, {"Regular meshes", "1 2=12"}}));
            // Update comes after the last edit, since OK becomes available only once the meshes
            // have been checked.
            DRIVE(Press(&dlg, "Update"));
            DRIVE(Press(&dlg, "OK"));
        };
        DRIVE(Press(&page, "Steady state..."));
        const auto& meshes = f.doc.m_steadyCurrent.m_regularMeshes;
        QCOMPARE(meshes.size(), size_t(2));
        QCOMPARE(meshes[0].m_velocity, 2.5);
        QCOMPARE(meshes[0].m_nDiv, 4);
        QCOMPARE(meshes[0].m_matIds, (std::vector<int>{9, 7}));
        QCOMPARE(meshes[1].m_velocity, 0.125);
        QCOMPARE(meshes[1].m_nDiv, 12);
        QCOMPARE(meshes[1].m_matIds, std::vector<int>{7});
        QCOMPARE(f.doc.m_simulation.m_phiOption, 1);
        QCOMPARE(f.doc.m_simulation.m_fixedCoordinate, 0);
        const std::string saved = SavedInput(f.doc);
        char flags[128];
        // The potential and the force method are not set in this dialog, so they are taken from
        // the model; the 1 and the 0 are the two boxes just changed.
        std::snprintf(flags, sizeof flags, "%5d            %5d               %5d            %5d\n",
                      f.doc.m_simulation.m_potential, f.doc.m_simulation.m_nodalForceMethod, 1, 0);
        HOLDS_LINES(saved, std::string("* POTENTIAL * NODAL_FORCE_METHOD * PHI_OPTION * FIXED_COORDINATE *\n") + flags);
        // Each mesh writes its own pair of headings, and REGULAR_NMAT announces how many ids
        // follow: 2 for the first mesh, 1 for the second.
        HOLDS_LINES(saved, "* NO_REGULAR_MESH *\n"
                           "    2\n"
                           "* VELOCITY * REGULAR_NDIV * REGULAR_NMAT *\n"
                           "           2.5     4     2\n"
                           "* MAT_ID_NOS *\n"
                           "    9     7 \n"
                           "* VELOCITY * REGULAR_NDIV * REGULAR_NMAT *\n"
                           "         0.125    12     1\n"
                           "* MAT_ID_NOS *\n"
                           "    7 \n");
    }

    // A regular mesh needs a velocity and a number of divisions above 0: the smallest taken, 0
    // and below kept from OK, which then stores nothing.
    void steadyStateValuesAtTheirLimits_data() {
        // Each row puts one value into column 1, the velocity, or column 2, the number of
        // divisions.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("taken");
        QTest::newRow("velocity 1e-9") << "0 1=1e-9" << true;
        QTest::newRow("velocity 0") << "0 1=0" << false;
        QTest::newRow("velocity -2") << "0 1=-2" << false;
        QTest::newRow("divisions 1") << "0 2=1" << true;
        QTest::newRow("divisions 0") << "0 2=0" << false;
    }
    void steadyStateValuesAtTheirLimits() {
        using namespace userdriver;
        QFETCH(QString, cell);
        QFETCH(bool, taken);
        Fixture f;
        f.doc.m_pMesh->FindOrAddProperty(7, 3);
        f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(7));
        analysisGUI::CAnalysisSteadyCurrentDlg dlg(&f.doc);
        dlg.show();
        DRIVE(Press(&dlg, "Regular meshes/Add"));
        DRIVE(Press(&dlg, "Material ID's/Add"));
        // Both columns first get a valid 3, then the value tried replaces one of them, so a
        // refusal can only be due to that one.
        DRIVE(SetAll(&dlg, {{"Regular meshes", "0 1=3"}, {"Regular meshes", "0 2=3"}, {"Regular meshes", cell}}));
        DRIVE(Press(&dlg, "Update"));
        auto* ok = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->isEnabled(), taken);
        // A disabled OK button cannot be clicked, so accept() is called directly: the dialog
        // itself must also refuse to close and store when the meshes are not valid.
        dlg.accept();
        QCOMPARE(dlg.isVisible(), !taken);
        QCOMPARE(f.doc.m_steadyCurrent.m_regularMeshes.size(), size_t(taken ? 1 : 0));
        if (taken) {
            const auto& mesh = f.doc.m_steadyCurrent.m_regularMeshes[0];
            // The part after '=' is the expected number, and the column in front of it tells which
            // member to compare: "0 1=1e-9" gives 1e-9 for the velocity.
            const double value = cell.section('=', 1).toDouble();
            QCOMPARE(cell.startsWith("0 1") ? mesh.m_velocity : double(mesh.m_nDiv), value);
        }
    }
};

// Supplies main(), creates the application object the widgets need and runs the slots. The class
// is declared in a .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(AnalysisDlgTest)
#include "AnalysisDlgTest.moc"
