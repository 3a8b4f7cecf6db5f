// The material pages store what the user sets into the material and so into the material list
// section; values the section could not carry are refused with the material left as it was.

#include "PageFixture.h"

#include "app/ListEdit.h"
#include "app/gui/PageRegistration.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/ControlNames.h"
#include "sources/gui/MaterialDialogs.h"
#include "sources/CoilFieldSource.h"
#include "sources/gui/CoilPage.h"
#include "sources/gui/MaterialPages.h"
#include "PanelWindow.h"
#include "ScratchFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <memory>

namespace {

// The document's list owns the material; the pointer handed back is only for setting and reading
// members. It stays good when more materials are added, since the list holds unique_ptrs and the
// object itself does not move. The id is independent of the position: AddVolume(doc, 4) on an
// emptied list gives material 4 at index 0, and the pages are opened by index.
CMaterialPropertyVolume* AddVolume(CTOLVDoc& doc, int id) {
    doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
    return static_cast<CMaterialPropertyVolume*>(doc.m_materials.m_materials.back().get());
}

// Two rows, (0, 0) and (1000, 1.5), make the curve. The pages' curve boxes choose by position
// while the material stores the id, so with curves 1 and 2 added in order, entry 1 of the box ends
// up as id 2 in the material.
void AddCurve(CTOLVDoc& doc, int id) {
    auto curve = std::make_unique<CTable>();
    curve->m_id = id;
    curve->SetRow(0, 0, 0);
    curve->SetRow(1, 1000, 1.5);
    doc.m_materials.m_bhCurves.push_back(std::move(curve));
}

// The page the materials list opens for material `index`, in `window`, as the user reaches it.
COverlapPage* ListPage(CTOLVDoc& doc, QWidget& window, int index) {
    using namespace listEdit;
    // Done on every call, so a test with two data rows registers the pages twice in one process.
    RegisterPanelPages();
    CSecondPanelView* second = testsupport::ShowPanels(window, doc, {1200, 800}).second;
    // EditorKind decides from the document which page suits the entry, so a caller that checks the
    // type of the page it gets back tests that choice too. The document must be set up, analysis
    // type included, before this call.
    second->ShowItem(CListEdit(doc, LIST_MATERIALS).EditorKind(index), index);
    return second->Page();
}

// Only the material section is written, straight from the material list, so no other part of the
// document and no save messages come into play. The layout follows the analysisType argument and
// not the document's own setting: a test of the permittivity or conductivity columns has to pass
// its type here.
std::string MaterialSection(CTOLVDoc& doc, int analysisType = 0) {
    return Written([&](std::FILE* f) { doc.m_materials.Write(f, analysisType, false); });
}

// The group of a dialog that the check box named `name` heads: the fields under it share
// their captions ("X:") with the other groups'.
QWidget* GroupOf(QWidget* dialog, const QString& name) {
    // Works only for a check box that is a direct child of the widget holding the group's fields.
    // An unknown name gives null, which callers must test before they fill in fields under it.
    auto* box = pagetest::Named<QCheckBox>(dialog, name);
    return box ? box->parentWidget() : nullptr;
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data supplies the rows
// for the slot of the same name without the ending, which then runs once per row. Each run builds
// a new PageFixture, so no document, page or recorded message carries over from one row or test to
// the next.
class MaterialPagesTest : public QObject {
    Q_OBJECT
private slots:
    // The dialogs' controls are named when shown, as in the program.
    void initTestCase() { qApp->installEventFilter(new controlnames::DialogNamer(qApp)); }

    void volumePageWritesANonlinearMaterial() {
        PageFixture f;
        f.doc.m_materials.Reset();
        AddVolume(f.doc, 1);
        AddCurve(f.doc, 1);
        AddCurve(f.doc, 2);
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        QVERIFY(page);
        // A page just opened has nothing to store, so Apply is off. An edit turns it on and a
        // successful Apply turns it off again, which the checks further down follow.
        QVERIFY(!page->ApplyButton()->isEnabled());
        QVERIFY(!page->m_comboCurve->isEnabled());
        QCOMPARE(page->m_editPotential->text(), QString("1")); // POTENTIAL 0 shows 1

        // Nonlinear swaps the two ways of giving the magnetic behaviour: the curve box opens and
        // the permeability field closes. Entry 1 chosen below is the second curve, id 2.
        page->m_checkNonlinear->setChecked(true);
        QVERIFY(page->m_comboCurve->isEnabled());
        QVERIFY(!page->m_editMu->isEnabled());
        page->m_comboCurve->setCurrentIndex(1);
        page->m_editSigma->setText("0.1");
        QVERIFY(page->ApplyButton()->isEnabled());
        QVERIFY(page->Apply());
        QVERIFY(!page->ApplyButton()->isEnabled());
        QCOMPARE(page->m_editSigma->text(), QString("0.1"));

        // The POTENTIAL column holds 0 although the field shows 1, because the material is not a
        // reduced-potential region. B_H_CURVE_ID is 2, the id and not the box's position 1, and MU
        // still carries the permeability 1 that the closed field kept.
        QCOMPARE(QString::fromStdString(MaterialSection(f.doc)),
                 QString("* NO_MAT_IDS *  EXTEND_TOTAL *  NO_SMAT_IDS\n"
                         "         1                0                 0\n"
                         "* MAT_ID  *  POTENTIAL * B_H_CURVE_ID   *  SIGMA  *       MU       * PACKING * "
                         "ANISOTROPY * IRON_LOSS \n"
                         "     1        0           2                  0.1             1         1    0      0\n"));
    }

    // Values the file would read back otherwise, or not at all: refused, the material unchanged.
    void volumePageRefusesWhatTheFileCannotCarry_data() {
        // The values streamed into each row below must follow the order and types of these
        // columns. The field key is a short word that the test turns into one of three edit
        // fields.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nonlinear");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative conductivity") << "sigma" << "-5" << false
                                               << "Conductivity [S/m]: Enter a number between 0 and 1e24.";
        QTest::newRow("zero permeability") << "mu" << "0" << false << "Relative permeability: Enter a number between 1e-6 and 1e10.";
        QTest::newRow("id 0") << "id" << "0" << false << "Material ID: Enter an integer between 1 and 1000000.";
        // A decimal comma is not read as a number at all, so the message names no range, unlike
        // the rows where the number is readable but outside the limits.
        QTest::newRow("not a number") << "sigma" << "1,5" << false << "Conductivity [S/m]: Enter a number.";
        // The conductivity 3 is valid, so the only reason to refuse is the curve. The document of
        // this test has no curves, which leaves nothing selected when Is nonlinear is ticked.
        QTest::newRow("nonlinear without curve") << "sigma" << "3" << true
                                                 << "Please select a B-H curve for a nonlinear material.";
    }
    void volumePageRefusesWhatTheFileCannotCarry() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, nonlinear);
        QFETCH(QString, message);
        PageFixture f;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 4);
        m->m_sigma = 2;
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        // Taken once the page is open but before anything is edited. Comparing the whole section
        // afterwards also catches a refusal that had already stored some other field.
        const std::string before = MaterialSection(f.doc);
        page->m_checkNonlinear->setChecked(nonlinear);
        // Any key other than "mu" and "id" falls through to the conductivity field, so a row for a
        // further field needs its own branch here.
        QLineEdit* edit = field == "mu" ? page->m_editMu : field == "id" ? static_cast<QLineEdit*>(page->m_editId)
                                                                          : page->m_editSigma;
        edit->setText(text);
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        // The refused edit is still pending on the page, so the user can correct it and press
        // Apply again.
        QVERIFY(page->ApplyButton()->isEnabled());
        QCOMPARE(MaterialSection(f.doc), before);
    }

    // Every control of the volume page a value of its own in three rounds, each box set in
    // another pattern of rounds (a reduced-potential region takes no dynamic force, a
    // nonlinear material no permeability): each reaches its member and its column of the
    // material line and THIN_CRITERION block File > Save writes.
    void volumePageEveryControlReachesItsMemberAndLine() {
        PageFixture f;
        f.doc.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM;
        f.doc.m_calcOptions.m_thinElement = 1;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 1);
        AddVolume(f.doc, 2);
        AddCurve(f.doc, 1);
        AddCurve(f.doc, 2);
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        // Given once and expected in all three rounds. It has to come before them, because the
        // first round ticks Is nonlinear and that closes the permeability field.
        PAGETEST_GIVE(page, ({{"Material ID", "8"}, {"Conductivity [S/m]", "0.25"}, {"Relative permeability", "250"}}));
        // Read down the three rounds, the boxes give reduced TFF, nonlinear TFT, thin TTF,
        // deformable FTT, rigid FTF and dynamic force FFT. No two patterns are the same, so two
        // boxes wired to each other's members differ in at least one round. A new box needs a
        // pattern not yet used.
        struct Round {
            bool reduced, nonlinear, thin, deformable, rigid, dynamicForce;
            const char* materialLine;
        };
        // Only two columns change between the rounds: POTENTIAL is 5 with a reduced potential and
        // otherwise 0, B_H_CURVE_ID is 2 for a nonlinear material and otherwise 0. The other boxes
        // do not show in this line and are checked through the members, and Is thin elements also
        // through its block.
        const Round rounds[] = {
            {true, true, true, false, false, false,
             "     8        5           2                 0.25           250         1    0      0\n"},
            {false, false, true, true, true, false,
             "     8        0           0                 0.25           250         1    0      0\n"},
            {false, true, false, true, false, true,
             "     8        0           2                 0.25           250         1    0      0\n"},
        };
        for (const Round& r : rounds) {
            // These two boxes are set first since they decide which other controls can be used in
            // the round: the potential number or the dynamic force, and the curve box.
            PAGETEST_GIVE(page, ({{"Is reduced potential", r.reduced}, {"Is nonlinear", r.nonlinear}}));
            if (r.reduced)
                PAGETEST_GIVE(page, ({{"Potential number", "5"}}));
            else
                PAGETEST_GIVE(page, ({{"Add to computation of force for dynamic motion", r.dynamicForce}}));
            // Asked for anew in each nonlinear round. The linear second round sets the stored
            // curve id to 0, so the third has to choose the curve again to get id 2.
            if (r.nonlinear)
                PAGETEST_GIVE(page, ({{"B-H curve", 1}}));
            PAGETEST_GIVE(page, ({{"Is deformable", r.deformable}, {"Is rigid", r.rigid}, {"Is thin elements", r.thin}}));
            QVERIFY(PressApply(page));
            // Looks at the messages of Apply alone, so it must stand before the save, which adds
            // its own. Those are cleared below, or this check would fail in the next round.
            QVERIFY(f.rec.messages.empty());
            QCOMPARE(m->m_id, 8);
            QCOMPARE(m->m_reducedPotential, int(r.reduced));
            // Stays 5 in the second and third round, where the box is off and the number is not
            // given: switching the reduced potential off keeps the number. The curve id two lines
            // down behaves otherwise and goes to 0 when the material turns linear.
            QCOMPARE(m->m_potentialNo, 5);
            QCOMPARE(m->m_nonlinear, int(r.nonlinear));
            QCOMPARE(m->m_bhCurveId, r.nonlinear ? 2 : 0);
            QCOMPARE(m->m_sigma, 0.25);
            QCOMPARE(m->m_mu, 250.0); // kept while the field is off
            QCOMPARE(m->m_deformable, int(r.deformable));
            QCOMPARE(m->m_rigid, int(r.rigid));
            QCOMPARE(m->m_dynamicForce, int(r.dynamicForce));
            QCOMPARE(m->m_thin, int(r.thin));
            const std::string saved = f.Saved();
            f.rec.messages.clear(); // the save's list of what the solver would not take yet
            // The header is part of the expected text, so the material line must stand directly
            // under it. On failure the saved text from the material section on is printed.
            QVERIFY2(HoldsLines(saved, std::string("* MAT_ID  *  POTENTIAL * B_H_CURVE_ID   *  SIGMA  *       MU       * "
                                                   "PACKING * ANISOTROPY * IRON_LOSS \n") +
                                           r.materialLine),
                     pagetest::From(saved, "* NO_MAT_IDS").c_str());
            // With the box off, as in the third round, the block is still written: its count is 0
            // and an empty line stands where the ids would be.
            QVERIFY2(HoldsLines(saved, std::string("* THIN_CRITERION * NO_MAT_IDS *\n") +
                                           (r.thin ? "  0.000000        1\n* MAT_IDS *\n       8\n"
                                                   : "  0.000000        0\n* MAT_IDS *\n\n")),
                     pagetest::From(saved, "* THIN_CRITERION").c_str());
        }
    }

    // Each range check of the volume page at both of its limits.
    void volumePageRangeChecksAtTheirLimits_data() {
        // Each entry gives the field, its lowest and highest accepted value, then one value just
        // below and one just above the range. The first two must be taken and the last two
        // refused, so one entry makes four rows.
        pagetest::RangeRows({{"Material ID", "1", "1000000", "0", "1000001"},
                             {"Potential number", "1", "1000000", "0", "1000001"},
                             {"Conductivity [S/m]", "0", "1e24", "-1e-9", "1.1e24"},
                             {"Relative permeability", "1e-6", "1e10", "9e-7", "1.1e10"}});
    }
    void volumePageRangeChecksAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 4);
        // Reduced potential is on so that the potential number is in use and its range is checked.
        // The starting values 4, 3, 2 and 3 are none of the values tried, so a refused value that
        // was stored after all cannot pass for the old one.
        m->m_reducedPotential = 1;
        m->m_potentialNo = 3;
        m->m_sigma = 2;
        m->m_mu = 3;
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        PAGETEST_APPLY_LIMIT(page, f.rec, field, text, taken);
        const std::map<QString, double> stored = {{"Material ID", m->m_id},
                                                  {"Potential number", m->m_potentialNo},
                                                  {"Conductivity [S/m]", m->m_sigma},
                                                  {"Relative permeability", m->m_mu}};
        const std::map<QString, double> before = {
            {"Material ID", 4}, {"Potential number", 3}, {"Conductivity [S/m]", 2}, {"Relative permeability", 3}};
        // An accepted text must come back as the same number, a refused one must leave the
        // starting value. QCOMPARE allows doubles a small relative difference, which shrinks to
        // nothing at 0, so a lower limit of 0 has to be stored as exactly 0.
        QCOMPARE(stored.at(field), taken ? text.toDouble() : before.at(field));
    }

    void reducedPotentialKeepsThePotentialList() {
        PageFixture f;
        f.doc.m_materials.Reset();
        AddVolume(f.doc, 1);
        // A second user of potential 5. Without it, the number would leave the document's list
        // when material 1 is switched off.
        CMaterialPropertyVolume* other = AddVolume(f.doc, 2);
        other->m_reducedPotential = 1;
        other->m_potentialNo = 5;
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        page->m_checkReduced->setChecked(true);
        page->m_editPotential->setText("5");
        QVERIFY(page->Apply());
        // Two materials use potential 5 by now, yet the list holds it once.
        QCOMPARE(f.doc.m_potentialIds, std::vector<int>({5}));
        // Switching it off leaves 5 in the list, since material 2 still uses it; the number stays.
        page->m_checkReduced->setChecked(false);
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_potentialIds, std::vector<int>({5}));
        // The material keeps its number while its switch is off, so membership in the potential
        // list depends on the switch and not on the number being set.
        QCOMPARE(static_cast<CMaterialPropertyVolume*>(f.doc.m_materials.m_materials[0].get())->m_potentialNo, 5);
    }

    // Off, the material's number leaves the potential list: the coil lines lose their POTENTIAL
    // column and the coil page stops offering it, so the file saved opens to one that saves the same.
    void reducedPotentialSwitchedOffLeavesAStableFile() {
        PageFixture f;
        f.doc.m_geometry.m_inputMeshFile = MESH_BLOCK; // opens without a mesh file
        f.doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 1);
        m->m_reducedPotential = 1;
        m->m_potentialNo = 7;
        // The coil refers to the potential by its number, 7, and is set up directly in the
        // document. Switching the material off later does not go through the coil, which is how a
        // number nobody defines could end up in the file.
        auto coil = std::make_unique<fieldSource::CCoilFieldSource>();
        coil->m_potential = 7;
        coil->m_elements.push_back(std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_DIPO));
        f.doc.m_fieldSources.m_sources.push_back(std::move(coil));
        // The number is found from the material as set by hand above, before any page has applied
        // a change.
        QCOMPARE(f.doc.PotentialIds(), std::vector<int>({7}));

        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        QCOMPARE(page->m_editPotential->text(), QString("7"));
        page->m_checkReduced->setChecked(false);
        QVERIFY(page->Apply());
        QCOMPARE(m->m_potentialNo, 7); // kept for the page
        // PotentialIds() and the stored m_potentialIds are checked separately, since code may read
        // either and both must have dropped 7.
        QVERIFY(f.doc.PotentialIds().empty());
        QVERIFY(f.doc.m_potentialIds.empty());
        // Opened after the Apply so that it is built from the shortened list. With no potential
        // left there is nothing to choose and its box is off.
        auto* coilPage = f.Show(new CCoilDlg(f.doc, 0));
        QVERIFY(!coilPage->m_comboPotential->isEnabled());

        QTemporaryDir folder;
        const std::string once = folder.filePath("once.vdr").toStdString();
        const std::string twice = folder.filePath("twice.vdr").toStdString();
        // The saved text is the reference for the round trip: it is opened into a second,
        // independent document and written again, and both files must match byte for byte. A
        // column written but not expected on reading would shift the values and show up as a
        // difference.
        QVERIFY2(f.doc.OnSaveDocument(once), f.rec.LastText().c_str());
        const std::string text = ReadFileBytes(once);
        // The coil header must end at IN_ROTOR. The next check rules out a POTENTIAL column at the
        // end of the header directly above the coil line.
        QVERIFY(text.find("*COIL * SERIES_NO * TIME_ID * NO_ELEMENTS * MOTION_ID * IN_ROTOR *\n") != std::string::npos);
        QVERIFY(text.find("POTENTIAL *\nCOIL") == std::string::npos);
        CTOLVDoc reopened;
        QVERIFY2(reopened.OnOpenDocument(once), f.rec.LastText().c_str());
        QVERIFY(reopened.PotentialIds().empty());
        QVERIFY(reopened.WriteInputFile(twice));
        QCOMPARE(QString::fromStdString(ReadFileBytes(twice)), QString::fromStdString(text));
    }

    void surfacePageThicknessRuleAndSection() {
        PageFixture f;
        f.doc.m_materials.Reset();
        // A new surface material is a plate, the one type for which More is open here. Its
        // conductivity of 1000000 and relative permeability of 1 are the defaults seen in the
        // section at the end.
        f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertySurface>(7));
        auto* page = f.Show(new CMaterialSurfaceDlg(f.doc, 0));
        QVERIFY(page->m_more->isEnabled()); // a plate
        // The 0 stays in the field through the refusal and the change of type, so the same input
        // is refused for a plate and taken for a gap. The thickness check therefore has to look at
        // the type shown on the page, not at the stored one.
        page->m_editThickness->setText("0");
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Thickness [m]: Please insert a strictly positive number."));
        page->m_comboType->setCurrentIndex(1); // gap: 0 is fine
        QVERIFY(!page->m_more->isEnabled());
        QVERIFY(!page->m_comboImpType->isEnabled());
        QVERIFY(page->Apply());
        // The type column is the box's position plus one: entry 1, the gap, is written as 2. The
        // last column shares two meanings, and for a gap it holds the thickness, here 0. The
        // surface counts under NO_SMAT_IDS and leaves NO_MAT_IDS at 0.
        QCOMPARE(QString::fromStdString(MaterialSection(f.doc)),
                 QString("* NO_MAT_IDS *  EXTEND_TOTAL *  NO_SMAT_IDS\n"
                         "         0                0                 1\n"
                         "* SMAT_ID *  TYPE * SIGMA  *  MUR   * IMP_TYPE/THICKNESS *\n"
                         "     7       2   1000000.000000    1.000000                0\n"));
    }

    // Every control of the surface page a value of its own: a nonlinear impedance with its
    // curve and factors, then a gap with its thickness; each reaches its member and its place
    // in the surface block File > Save writes.
    void surfacePageEveryControlReachesItsMemberAndLine() {
        PageFixture f;
        f.doc.m_materials.Reset();
        // Volumes and surfaces share one list, so this puts the surface at index 1, the index its
        // page is opened with below.
        AddVolume(f.doc, 1);
        f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertySurface>(7));
        auto* m = static_cast<CMaterialPropertySurface*>(f.doc.m_materials.m_materials.back().get());
        AddCurve(f.doc, 1);
        AddCurve(f.doc, 2);
        auto* page = f.Show(new CMaterialSurfaceDlg(f.doc, 1));
        // A text picks a box entry by its caption and a number picks it by position: "2.
        // Nonlinear, E" is stored as impedance type 2, while entry 1 of the curve box stands for
        // curve id 2.
        PAGETEST_GIVE(page, ({{"Material ID", "9"},
                              {"Type", "1. Surface impedance"},
                              {"Impedance type", "2. Nonlinear, E"},
                              {"Conductivity [S/m]", "3500000"},
                              {"Relative permeability", "2.5"},
                              {"B-H curve", 1},
                              {"Agarwal factor", "0.75"},
                              {"K factor", "1.25"},
                              {"H at knee point [A/m]", "1500"}}));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());
        QCOMPARE(m->m_id, 9);
        QCOMPARE(m->m_surfaceType, 1);
        QCOMPARE(m->m_impType, 2);
        QCOMPARE(m->m_sigma, 3500000.0);
        QCOMPARE(m->m_mu, 2.5);
        QCOMPARE(m->m_bhCurveId, 2);
        QCOMPARE(m->m_agarwal, 0.75);
        QCOMPARE(m->m_kFactor, 1.25);
        QCOMPARE(m->m_hKnee, 1500.0);
        std::string saved = f.Saved();
        // For an impedance the last column is the impedance type, 2, and the nonlinear one adds a
        // block with the curve id and the three factors directly below.
        QVERIFY2(HoldsLines(saved, "* SMAT_ID *  TYPE * SIGMA  *  MUR   * IMP_TYPE/THICKNESS *\n"
                                   "     9       1   3500000.000000    2.500000     2\n"
                                   "* B_H_CURVE * AGARWAL * K * HK*\n"
                                   "\t\t  2         0.75000000000000     1.25000000000000  1500.00000000000000\n"),
                 pagetest::From(saved, "* NO_MAT_IDS").c_str());

        // Only type and thickness are given, so the conductivity and permeability in the line
        // below come from the first Apply. The last column now holds the thickness 0.003 in place
        // of the impedance type.
        PAGETEST_GIVE(page, ({{"Type", "2. Gap"}, {"Thickness [m]", "0.003"}}));
        QVERIFY(PressApply(page));
        QCOMPARE(m->m_surfaceType, 2);
        QCOMPARE(m->m_thickness, 0.003);
        saved = f.Saved();
        QVERIFY2(HoldsLines(saved, "     9       2   3500000.000000    2.500000            0.003\n"), pagetest::From(saved, "* NO_MAT_IDS").c_str());
    }

    // Each range check of the surface page at both of its limits (a gap, whose thickness may be 0).
    void surfacePageRangeChecksAtTheirLimits_data() {
        // The lowest relative permeability of a surface is 1, whereas the volume page goes down to
        // 1e-6. The limits of the two pages are separate and should not be merged.
        pagetest::RangeRows({{"Thickness [m]", "0", "10000000", "-0.001", "10000000.1"},
                             {"Conductivity [S/m]", "0", "1e24", "-1e-9", "1.1e24"},
                             {"Relative permeability", "1", "1e10", "0.999", "1.1e10"},
                             {"Agarwal factor", "0", "1", "-0.001", "1.001"}});
    }
    void surfacePageRangeChecksAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        f.doc.m_materials.Reset();
        auto surface = std::make_unique<CMaterialPropertySurface>(7);
        // The plain pointer is taken before the move below hands the material to the document,
        // which leaves `surface` null. The object itself stays where it is, so `m` can still be
        // read after Apply.
        CMaterialPropertySurface* m = surface.get();
        // A gap for the thickness, a nonlinear impedance for the Agarwal factor.
        m->m_surfaceType = field == "Agarwal factor" ? 1 : 2;
        m->m_impType = 1;
        m->m_thickness = 0.5;
        m->m_sigma = 2;
        m->m_mu = 3;
        m->m_agarwal = 0.5;
        f.doc.m_materials.m_materials.push_back(std::move(surface));
        auto* page = f.Show(new CMaterialSurfaceDlg(f.doc, 0));
        PAGETEST_APPLY_LIMIT(page, f.rec, field, text, taken);
        const std::map<QString, double> stored = {{"Thickness [m]", m->m_thickness},
                                                  {"Conductivity [S/m]", m->m_sigma},
                                                  {"Relative permeability", m->m_mu},
                                                  {"Agarwal factor", m->m_agarwal}};
        const std::map<QString, double> before = {
            {"Thickness [m]", 0.5}, {"Conductivity [S/m]", 2}, {"Relative permeability", 3}, {"Agarwal factor", 0.5}};
        QCOMPARE(stored.at(field), taken ? text.toDouble() : before.at(field));
    }

    // Both modes of the permittivity or conductivity page, every control a value of its own:
    // each reaches its member and its place in the material lines File > Save writes.
    void electrostaticsPageEveryControlReachesItsMemberAndLine_data() {
        // The mode selects what the page edits and is also added to 4 to form the analysis type: 0
        // gives type 4, permittivity, and 1 gives type 5, conductivity.
        QTest::addColumn<int>("mode");
        QTest::newRow("permittivity") << 0;
        QTest::newRow("conductivity") << 1;
    }
    void electrostaticsPageEveryControlReachesItsMemberAndLine() {
        QFETCH(int, mode);
        PageFixture f;
        f.doc.m_simulation.m_analysisType = 4 + mode;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 3);
        // Both modes share the volume material: the permittivity is kept in m_mu and the
        // conductivity in m_sigma. Starting both at 1 lets the test prove that the value of the
        // other mode is left at 1.
        m->m_mu = 1;
        m->m_sigma = 1;
        // The ids 4 and 9 differ from their positions. The box has an entry ahead of them, so
        // entry 2, chosen below, is id 9; storing the position instead of the id would give 2.
        for (int id : {4, 9}) {
            CCoord c;
            c.m_id = id;
            f.doc.m_coords.push_back(c);
        }
        // Declared after the fixture so that it is destroyed first, taking the page down while the
        // document it works on still exists.
        QWidget window;
        COverlapPage* page = ListPage(f.doc, window, 0);
        QVERIFY(dynamic_cast<CMaterialElectrostaticsDlg*>(page));
        // Used as the caption to look up, so it has to match the page's spelling letter by letter.
        // The anisotropy box has the same word followed by " anisotropy".
        const QString value = mode == 0 ? "Permitivity" : "Conductivity";
        PAGETEST_GIVE(page, ({{"Property ID", "6"},
                              {value, "2.5"},
                              {value + " anisotropy", true},
                              {"X", "0.5"},
                              {"Y", "0.75"},
                              {"Z", "1.5"},
                              {"Coordinate system", 2}}));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());
        QCOMPARE(m->m_id, 6);
        QCOMPARE(mode == 0 ? m->m_mu : m->m_sigma, 2.5);
        QCOMPARE(mode == 0 ? m->m_sigma : m->m_mu, 1.0);
        QCOMPARE(mode == 0 ? m->m_muAniso : m->m_sigmaAniso, 1);
        QCOMPARE(mode == 0 ? m->m_sigmaAniso : m->m_muAniso, 0);
        const CPoints& factors = mode == 0 ? m->m_muAnisoFactors : m->m_sigmaAnisoFactors;
        QCOMPARE(factors.m_x, 0.5);
        QCOMPARE(factors.m_y, 0.75);
        QCOMPARE(factors.m_z, 1.5);
        QCOMPARE(mode == 0 ? m->m_muAnisoCoordId : m->m_sigmaAnisoCoordId, 9);
        const std::string saved = f.Saved();
        // The anisotropy flag has no column of its own here: 2.5 is written as -2.5, in EPS for
        // mode 0 and in SIGMA for mode 1, while the member stays positive. The block below is
        // headed ANISOTROPY EPS in both modes.
        QVERIFY2(HoldsLines(saved, std::string("* MAT_ID  *  EPS * SIGMA \n") +
                                       (mode == 0 ? "       6                -2.5                1\n"
                                                  : "       6                   1             -2.5\n") +
                                       "* ANISOTROPY EPS *\n"
                                       "* COORDINATE_ID *    FX    *    FY    *    FZ   *\n"
                                       "       9                      0.5            0.75            1.5\n"),
                 pagetest::From(saved, "* NO_MAT_IDS").c_str());
    }

    // Each range check of the permittivity or conductivity page at both of its limits; an
    // anisotropic value must stay above 0, since its sign carries the flag.
    void electrostaticsPageRangeChecksAtTheirLimits_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("aniso");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Makes one row per value, named for instance "conductivity anisotropic Conductivity at
        // 0", so that a failure names mode, field and value.
        auto rows = [](int mode, bool aniso, const char* field, std::initializer_list<std::pair<const char*, bool>> cases) {
            for (auto [text, taken] : cases)
                QTest::addRow("%s%s %s at %s", mode ? "conductivity" : "permittivity", aniso ? " anisotropic" : "",
                              field, text)
                    << mode << aniso << QString(field) << QString(text) << taken;
        };
        rows(0, false, "Property ID", {{"1", true}, {"1000000", true}, {"0", false}, {"1000001", false}});
        rows(0, false, "Permitivity", {{"1e-6", true}, {"1e10", true}, {"9e-7", false}, {"1.1e10", false}});
        rows(1, false, "Conductivity", {{"0", true}, {"1e24", true}, {"-1e-9", false}, {"1.1e24", false}});
        // An isotropic conductivity of 0 is taken, an anisotropic one is not: 0 has no sign to
        // mark it with. Anything above 0 will do, hence 1e-300. The permittivity row below keeps
        // its usual limit of 1e-6, which is already above 0.
        rows(1, true, "Conductivity", {{"1e-300", true}, {"1e24", true}, {"0", false}, {"1.1e24", false}});
        rows(0, true, "Permitivity", {{"1e-6", true}, {"9e-7", false}});
    }
    void electrostaticsPageRangeChecksAtTheirLimits() {
        QFETCH(int, mode);
        QFETCH(bool, aniso);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        f.doc.m_simulation.m_analysisType = 4 + mode;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 3);
        m->m_mu = 2;
        m->m_sigma = 2;
        auto* page = f.Show(new CMaterialElectrostaticsDlg(f.doc, 0, mode));
        // Ticked before the value is tried, since the box changes which values are allowed. No
        // coordinate system is added for it: the fixture's document already offers one.
        if (aniso)
            PAGETEST_GIVE(page, ({{field + " anisotropy", true}}));
        PAGETEST_APPLY_LIMIT(page, f.rec, field, text, taken);
        const double stored = field == "Property ID" ? m->m_id : mode == 0 ? m->m_mu : m->m_sigma;
        QCOMPARE(stored, taken ? text.toDouble() : field == "Property ID" ? 3.0 : 2.0);
        // The flag belongs to the same Apply as the value, so a refused value must leave the
        // anisotropy off as well.
        QCOMPARE(mode == 0 ? m->m_muAniso : m->m_sigmaAniso, taken && aniso ? 1 : 0);
    }

    // An anisotropy needs the coordinate system it is given in: with none to choose from, Apply
    // asks for one and the material stays as it was.
    void electrostaticsAnisotropyWithoutACoordinateSystemIsRefused_data() {
        // Borrows the two mode rows, so a column or row added to that slot also reaches this test.
        electrostaticsPageEveryControlReachesItsMemberAndLine_data();
    }
    void electrostaticsAnisotropyWithoutACoordinateSystemIsRefused() {
        QFETCH(int, mode);
        PageFixture f;
        f.doc.m_simulation.m_analysisType = 4 + mode;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 3);
        m->m_mu = 2;
        m->m_sigma = 2;
        // Empties the choice a new document starts with. It must happen before the page is built,
        // so that its box has nothing selected.
        f.doc.m_coords.clear();
        auto* page = f.Show(new CMaterialElectrostaticsDlg(f.doc, 0, mode));
        QVERIFY(page);
        page->m_checkAniso->setChecked(true);
        // A valid value, so that only the coordinate system is at fault. The stored 2 at the end
        // shows that the value is not stored ahead of that check.
        page->m_editValue->setText("3");
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Please select a coordinate system."));
        QCOMPARE(f.rec.messages.size(), size_t(1));
        QCOMPARE(mode == 0 ? m->m_muAniso : m->m_sigmaAniso, 0);
        QCOMPARE(mode == 0 ? m->m_mu : m->m_sigma, 2.0);
    }

    void conductivityPageStoresItsAnisotropyById() {
        PageFixture f;
        f.doc.m_simulation.m_analysisType = 5;
        f.doc.m_materials.Reset();
        AddVolume(f.doc, 3)->m_sigma = 1;
        CCoord local;
        local.m_id = 9;
        f.doc.m_coords.push_back(local);
        auto* page = f.Show(new CMaterialElectrostaticsDlg(f.doc, 0, 1));
        QCOMPARE(page->m_valueLabel->text(), QString("Conductivity:"));
        QVERIFY(!page->m_comboCoord->isEnabled());
        // Ticking opens the coordinate box. Its entry 0 is the system a new document has, so entry
        // 1 is the one added above, id 9, and 9 is the number expected in the block.
        page->m_checkAniso->setChecked(true);
        page->m_comboCoord->setCurrentIndex(1);
        page->m_editFactor[0]->setText("0.5");
        page->m_editFactor[1]->setText("1");
        page->m_editFactor[2]->setText("2");
        QVERIFY(page->Apply());
        // The type is passed on purpose: with the default of 0 the section would come out in the
        // layout of the magnetic materials. The conductivity 1 then ends its line as -1, the sign
        // marking the anisotropy, with the block straight below.
        const std::string section = MaterialSection(f.doc, 5);
        QVERIFY2(section.find("    -1\n* ANISOTROPY EPS *\n") != std::string::npos, section.c_str());
        QVERIFY2(section.find("       9                      0.5               1              2\n") !=
                     std::string::npos,
                 section.c_str());
    }

    // Every control of the anisotropy dialog, opened from the volume page, a value of its own:
    // each reaches its member and its place in the blocks under the material line File > Save
    // writes; then the magnetic anisotropy alone.
    void anisotropyDialogEveryControlReachesItsMemberAndLine() {
        PageFixture f;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 1);
        // Nonlinear is set in the material before the page opens, because the dialog offers
        // nonlinear anisotropy and packing for a nonlinear material only.
        m->m_nonlinear = 1;
        m->m_bhCurveId = 1;
        m->m_sigma = 0.25;
        for (int id : {1, 2, 3})
            AddCurve(f.doc, id);
        // One coordinate system for each of the four groups. Entries 1 to 4 of the boxes are ids
        // 4, 9, 11 and 13, so a group that stored another group's choice, or a position, would be
        // noticed.
        for (int id : {4, 9, 11, 13}) {
            CCoord c;
            c.m_id = id;
            f.doc.m_coords.push_back(c);
        }
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        // Has to be arranged before the button is pressed: the press does not return until the
        // modal dialog is closed, so the dialog is filled in and confirmed from within this
        // function.
        pagetest::WhenModal<CMaterialDlg>([](CMaterialDlg* d) {
            // A failed QVERIFY returns from this function at once, which would leave the modal
            // dialog open and the press waiting for it. The guard closes the dialog on such an
            // exit.
            pagetest::CloseLeftOpen closer(d);
            QWidget* sigma = GroupOf(d, "Conductivity anisotropy");
            QWidget* mu = GroupOf(d, "Magnetic  anisotropy");
            QWidget* packing = GroupOf(d, "Packing");
            QVERIFY(sigma && mu && packing);
            // The magnetic box is not given because ticking the nonlinear one ticks it too. The
            // captions with two spaces are those of the dialog and must be kept that way to be
            // found.
            PAGETEST_GIVE(d, ({{"Conductivity anisotropy", true}, {"Nonlinear  anisotropy", true},
                               {"Packing", true}, {"Iron loss", true}}));
            PAGETEST_GIVE(sigma, ({{"X", "0.5"}, {"Y", "0.25"}, {"Z", "2"}, {"Coordinate system", 2}}));
            PAGETEST_GIVE(mu, ({{"X", "1.5"}, {"Y", "2.5"}, {"Z", "3.5"}, {"Coordinate system", 1},
                                {"B-H curve X", 1}, {"B-H curve Y", 2}, {"B-H curve Z", 3}}));
            PAGETEST_GIVE(packing, ({{"DX", "0.1"}, {"DY", "0.2"}, {"DZ", "0.3"}, {"Packing factor", "0.95"},
                                     {"Coordinate system", 3}}));
            PAGETEST_GIVE(d, ({{"Mass density", "7650"}, {"Ke factor", "5e-5"}, {"Kh factor", "0.02"},
                               {"Coordinate system for definition", 4}}));
            QVERIFY(PressOk(d));
        });
        QVERIFY(pagetest::Press(page, "More ..."));
        QVERIFY(f.rec.messages.empty());
        QVERIFY(PressApply(page));
        QCOMPARE(m->m_sigmaAniso, 1);
        QCOMPARE(m->m_sigmaAnisoCoordId, 9);
        QCOMPARE((std::array{m->m_sigmaAnisoFactors.m_x, m->m_sigmaAnisoFactors.m_y, m->m_sigmaAnisoFactors.m_z}),
                 (std::array{0.5, 0.25, 2.0}));
        // The two magnetic flags exclude each other in the material. With both boxes ticked only
        // the nonlinear one is stored; the second visit below unticks it and finds the flags the
        // other way round.
        QCOMPARE(m->m_muAniso, 0);
        QCOMPARE(m->m_bhMuAniso, 1);
        QCOMPARE(m->m_muAnisoCoordId, 4);
        QCOMPARE((std::array{m->m_muAnisoFactors.m_x, m->m_muAnisoFactors.m_y, m->m_muAnisoFactors.m_z}),
                 (std::array{1.5, 2.5, 3.5}));
        QCOMPARE((std::array{m->m_bhCurveIdX, m->m_bhCurveIdY, m->m_bhCurveIdZ}), (std::array{1, 2, 3}));
        QCOMPARE(m->m_packing, 1);
        QCOMPARE(m->m_packingFactor, 0.95);
        QCOMPARE(m->m_packingCoordId, 11);
        QCOMPARE((std::array{m->m_packingDirection.m_x, m->m_packingDirection.m_y, m->m_packingDirection.m_z}),
                 (std::array{0.1, 0.2, 0.3}));
        QCOMPARE(m->m_ironLossOn, 1);
        QCOMPARE(m->m_ironLoss.m_coordId, 13);
        QCOMPARE((std::array{m->m_ironLoss.m_massDensity, m->m_ironLoss.m_ke, m->m_ironLoss.m_kh}),
                 (std::array{7650.0, 5e-5, 0.02}));
        std::string saved = f.Saved();
        f.rec.messages.clear();
        // Conductivity anisotropy shows as the sign of -0.25, but the nonlinear magnetic one as 1
        // in the ANISOTROPY column with MU left positive. The packing column holds the factor
        // 0.95. The blocks follow in a fixed order: conductivity, magnetic, packing, iron loss.
        QVERIFY2(HoldsLines(saved, "     1        0           1                -0.25             1      0.95    1      1\n"
                                   "* ANISOTROPY SIGMA *\n"
                                   "* COORDINATE_ID *      FX   *    FY    *    FZ   *\n"
                                   "       9    0.5             0.25           2             \n"
                                   "* ANISOTROPY BH & MU *\n"
                                   "* COORD_ID * BH_X * BH_Y * BH_Z * MU_X * MU_Y * MU_Z *\n"
                                   "       4      1     2     3              1.5             2.5            3.5\n"
                                   "* PACKING *\n"
                                   "* COORDINATE_ID *   DX   *   DY   *   DZ  *\n"
                                   "      11              0.1            0.2            0.3\n"
                                   "* IRON_LOSS *\n"
                                   "* COORDINATE_ID *  MASS_DENSITY *  KE   *  KH  *\n"
                                   "      13           7.65000000e+03  5.00000000e-05 2.00000000e-02\n"),
                 pagetest::From(saved, "* NO_MAT_IDS").c_str());

        // Only one box is changed, so everything else comes from what the first visit stored. This
        // also tests that the dialog reads the material back correctly.
        pagetest::WhenModal<CMaterialDlg>([](CMaterialDlg* d) {
            pagetest::CloseLeftOpen closer(d);
            PAGETEST_GIVE(d, ({{"Nonlinear  anisotropy", false}}));
            QVERIFY(PressOk(d));
        });
        QVERIFY(pagetest::Press(page, "More ..."));
        QVERIFY(PressApply(page));
        QCOMPARE(m->m_muAniso, 1);
        QCOMPARE(m->m_bhMuAniso, 0);
        saved = f.Saved();
        // The plain magnetic anisotropy is marked by the sign of MU, -1, and the ANISOTROPY column
        // drops to 0. Its block has the three factors and no curve ids.
        QVERIFY2(HoldsLines(saved, "     1        0           1                -0.25            -1      0.95    0      1\n"
                                   "* ANISOTROPY SIGMA *\n"
                                   "* COORDINATE_ID *      FX   *    FY    *    FZ   *\n"
                                   "       9    0.5             0.25           2             \n"
                                   "* ANISOTROPY MU *\n"
                                   "* COORDINATE_ID *   FX   *   FY   *   FZ  *\n"
                                   "       4               1.5             2.5            3.5\n"
                                   "* PACKING *\n"),
                 pagetest::From(saved, "* NO_MAT_IDS").c_str());
    }

    // More... judges the nonlinear fields by Is nonlinear as the page shows it, applied or not:
    // nonlinear anisotropy and packing are open exactly when it is ticked, and OK keeps them then.
    void moreFollowsIsNonlinearAsShown_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("ticked");
        for (bool stored : {false, true})
            for (bool ticked : {false, true})
                QTest::addRow("stored %d ticked %d", stored, ticked) << stored << ticked;
    }
    void moreFollowsIsNonlinearAsShown() {
        QFETCH(bool, stored);
        QFETCH(bool, ticked);
        PageFixture f;
        f.doc.m_materials.Reset();
        CMaterialPropertyVolume* m = AddVolume(f.doc, 1);
        AddCurve(f.doc, 1);
        // The stored and the shown state are set apart on purpose: the tick below is never
        // applied, so in two of the four rows the page and the material disagree.
        m->m_nonlinear = stored;
        m->m_bhCurveId = stored ? 1 : 0;
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        page->m_checkNonlinear->setChecked(ticked);
        // Starts as the opposite of what is expected, so the test fails if the dialog never opens
        // and these are never filled in.
        bool open[2] = {!ticked, !ticked};
        pagetest::WhenModal<CMaterialDlg>([&open](CMaterialDlg* d) {
            pagetest::CloseLeftOpen closer(d);
            open[0] = d->m_checkBhMu->isEnabled();
            open[1] = d->m_checkPacking->isEnabled();
            // setChecked works on a disabled box as well, so in the rows without the tick the two
            // nonlinear boxes are set although the user could not do it. OK must then decide by
            // the page's state and store 0 for both.
            d->m_checkMu->setChecked(true);
            d->m_checkBhMu->setChecked(true);
            d->m_checkPacking->setChecked(true);
            QVERIFY(PressOk(d));
        });
        QVERIFY(pagetest::Press(page, "More ..."));
        QCOMPARE(open[0], ticked);
        QCOMPARE(open[1], ticked);
        QCOMPARE(m->m_bhMuAniso, int(ticked));
        QCOMPARE(m->m_packing, int(ticked));
        QCOMPARE(m->m_nonlinear, int(stored)); // not before Apply
    }

    // The packing factor's range at both of its limits; a refusal keeps the dialog open and
    // the material as it was.
    void anisotropyDialogPackingFactorAtItsLimits_data() {
        pagetest::RangeRows({{"Packing factor", "0", "1", "-0.001", "1.001"}});
    }
    void anisotropyDialogPackingFactorAtItsLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        CMaterialPropertyVolume m(1);
        // The dialog works on a local material here, without a page. Nonlinear is needed for
        // packing to be open, and 0.5 is none of the values tried.
        m.m_nonlinear = 1;
        m.m_packingFactor = 0.5;
        std::vector<std::unique_ptr<CTable>> curves;
        CMaterialDlg dialog(m, f.doc.m_coords, curves);
        // Shown before the fields are filled in, since its controls get the names they are looked
        // up by when it is shown.
        dialog.show();
        PAGETEST_GIVE(&dialog, ({{"Packing", true}, {field, text}}));
        // PressOk tells whether the dialog was accepted. A refusal must give exactly one message
        // and leave both the factor and the packing switch untouched.
        QCOMPARE(PressOk(&dialog), taken);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        QCOMPARE(m.m_packingFactor, taken ? text.toDouble() : 0.5);
        QCOMPARE(m.m_packing, taken ? 1 : 0);
    }

    // The plate's anisotropy dialog, opened from the surface page: every control a value of
    // its own reaches its member and the ANISOTROPY SIGMA block under the plate's line; X and Y
    // are tried at both of their limits.
    void plateAnisotropyEveryControlReachesItsMemberAndLine() {
        PageFixture f;
        f.doc.m_materials.Reset();
        AddVolume(f.doc, 1);
        f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertySurface>(7));
        auto* m = static_cast<CMaterialPropertySurface*>(f.doc.m_materials.m_materials.back().get());
        // A plate needs a thickness above 0, or Apply on the page would be refused after the
        // dialog.
        m->m_thickness = 0.002;
        for (int id : {4, 9}) {
            CCoord c;
            c.m_id = id;
            f.doc.m_coords.push_back(c);
        }
        auto* page = f.Show(new CMaterialSurfaceDlg(f.doc, 1));
        pagetest::WhenModal<CMaterialSurfaceMoreDlg>([](CMaterialSurfaceMoreDlg* d) {
            pagetest::CloseLeftOpen closer(d);
            // Z is 4, outside the 0 to 1 that X and Y are held to: the limit does not apply to Z.
            PAGETEST_GIVE(d, ({{"Conductivity anisotropy", true}, {"X", "0.5"}, {"Y", "0.25"}, {"Z", "4"},
                               {"Coordinate system", 2}}));
            QVERIFY(PressOk(d));
        });
        // The caption has no space before the dots here, unlike "More ..." on the volume page.
        QVERIFY(pagetest::Press(page, "More..."));
        QVERIFY(PressApply(page));
        QCOMPARE(m->m_sigmaAniso, 1);
        QCOMPARE(m->m_sigmaAnisoCoordId, 9);
        QCOMPARE((std::array{m->m_sigmaAnisoFactors.m_x, m->m_sigmaAnisoFactors.m_y, m->m_sigmaAnisoFactors.m_z}),
                 (std::array{0.5, 0.25, 4.0}));
        const std::string saved = f.Saved();
        // Type 3 is the plate. The conductivity is the default 1000000, written negative to mark
        // the anisotropy, as in the volume lines.
        QVERIFY2(HoldsLines(saved, "     7       3   -1000000.000000    1.000000            0.002\n"
                                   "* ANISOTROPY SIGMA *\n"
                                   "* COORDINATE_ID *      FX   *    FY    *    FZ   *\n"
                                   "       9    0.5             0.25           4             \n"),
                 pagetest::From(saved, "* NO_MAT_IDS").c_str());
    }
    void plateAnisotropyRangeChecksAtTheirLimits_data() {
        pagetest::RangeRows({{"X", "0", "1", "-0.001", "1.001"}, {"Y", "0", "1", "-0.001", "1.001"}});
    }
    void plateAnisotropyRangeChecksAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        CMaterialPropertySurface m(7);
        m.m_sigmaAnisoFactors.m_x = m.m_sigmaAnisoFactors.m_y = 0.5;
        CMaterialSurfaceMoreDlg dialog(m, f.doc.m_coords);
        dialog.show();
        PAGETEST_GIVE(&dialog, ({{"Conductivity anisotropy", true}, {field, text}}));
        QCOMPARE(PressOk(&dialog), taken);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        QCOMPARE(field == "X" ? m.m_sigmaAnisoFactors.m_x : m.m_sigmaAnisoFactors.m_y, taken ? text.toDouble() : 0.5);
        QCOMPARE(m.m_sigmaAniso, taken ? 1 : 0);
    }

    // Every switch of the anisotropy dialog that needs a coordinate system, switched on with
    // none chosen: OK is refused with the prompt, the material keeps every switch off and the
    // user is taken to that group's coordinate system.
    void anisotropyDialogRefusesASwitchWithoutItsCoordinateSystem_data() {
        QTest::addColumn<QString>("box");
        // Position of the group's coordinate box in the array at the end of the test. Magnetic and
        // nonlinear share 1, since both use the magnetic group's system.
        QTest::addColumn<int>("combo");
        QTest::newRow("conductivity") << "Conductivity anisotropy" << 0;
        QTest::newRow("magnetic") << "Magnetic  anisotropy" << 1;
        QTest::newRow("nonlinear") << "Nonlinear  anisotropy" << 1;
        QTest::newRow("packing") << "Packing" << 2;
        QTest::newRow("iron loss") << "Iron loss" << 3;
    }
    void anisotropyDialogRefusesASwitchWithoutItsCoordinateSystem() {
        QFETCH(QString, box);
        QFETCH(int, combo);
        PageFixture f;
        CMaterialPropertyVolume m(1);
        m.m_nonlinear = 1;
        // An id that no coordinate system has leaves all four boxes without a selection, although
        // the document does have a system to offer.
        m.m_sigmaAnisoCoordId = m.m_muAnisoCoordId = m.m_packingCoordId = m.m_ironLoss.m_coordId = 42; // no system
        std::vector<std::unique_ptr<CTable>> curves;
        CMaterialDlg dialog(m, f.doc.m_coords, curves);
        dialog.show();
        // The focus is checked at the end, so the window has to be really on screen before OK is
        // pressed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PAGETEST_GIVE(&dialog, ({{box, true}}));
        QVERIFY(!PressOk(&dialog));
        // Exactly one prompt, also for the nonlinear row, where the magnetic box is ticked along
        // with it and needs the same system.
        QCOMPARE(f.rec.Texts(), std::vector<std::string>{"Please select a coordinate system."});
        QCOMPARE((std::array{m.m_sigmaAniso, m.m_muAniso, m.m_bhMuAniso, m.m_packing, m.m_ironLossOn}),
                 (std::array{0, 0, 0, 0, 0}));
        // The order must agree with the combo numbers of the data rows: conductivity, magnetic,
        // packing, iron loss.
        const std::array<QComboBox*, 4> combos{dialog.m_coordSigma, dialog.m_coordMu, dialog.m_coordPacking,
                                               dialog.m_coordIronLoss};
        QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(combos[static_cast<size_t>(combo)]));
    }

    void anisotropyDialogChecksBeforeItStores() {
        PageFixture f;
        CMaterialPropertyVolume m(1);
        m.m_nonlinear = 1;
        m.m_muAnisoCoordId = 42; // names no system
        std::vector<std::unique_ptr<CTable>> curves;
        CMaterialDlg dialog(m, f.doc.m_coords, curves);
        // Nonlinear anisotropy sets the magnetic one, clearing that clears both.
        dialog.m_checkBhMu->setChecked(true);
        QVERIFY(dialog.m_checkMu->isChecked());
        dialog.m_checkMu->setChecked(false);
        QVERIFY(!dialog.m_checkBhMu->isChecked());
        dialog.m_checkMu->setChecked(true);
        // accept() is called directly on a dialog that is never shown, which is enough as the
        // controls are reached through members and not by name. The refusal leaves the dialog
        // usable, and the same one is corrected and accepted below.
        dialog.accept();
        QCOMPARE(f.rec.LastText(), std::string("Please select a coordinate system."));
        QCOMPARE(m.m_muAniso, 0);
        // Entry 0 is the system with id 0, which replaces the 42 in the material once OK succeeds.
        dialog.m_coordMu->setCurrentIndex(0);
        dialog.m_checkPacking->setChecked(true);
        dialog.m_packingFactor->setText("0.9999999");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(m.m_muAniso, 1);
        QCOMPARE(m.m_muAnisoCoordId, 0);
        // Stored as the file prints it: 1, so no packing block is written nor expected.
        QCOMPARE(m.m_packingFactor, 1.0);
    }
};

// Supplies a main with the Qt application that widgets and the qApp of initTestCase need. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(MaterialPagesTest)
#include "MaterialPagesTest.moc"
