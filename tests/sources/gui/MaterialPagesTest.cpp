// The material pages store what the user sets into the material and so into the material list
// section; values the section could not carry are refused with the material left as it was.

#include "PageFixture.h"

#include "common/gui/ColorEdit.h"
#include "sources/gui/MaterialDialogs.h"
#include "sources/CoilFieldSource.h"
#include "sources/gui/CoilPage.h"
#include "sources/gui/MaterialPages.h"
#include "ScratchFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

CMaterialPropertyVolume* AddVolume(CTOLVDoc& doc, int id) {
    doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
    return static_cast<CMaterialPropertyVolume*>(doc.m_materials.m_materials.back().get());
}

void AddCurve(CTOLVDoc& doc, int id) {
    auto curve = std::make_unique<CTable>();
    curve->m_id = id;
    curve->SetRow(0, 0, 0);
    curve->SetRow(1, 1000, 1.5);
    doc.m_materials.m_bhCurves.push_back(std::move(curve));
}

std::string MaterialSection(CTOLVDoc& doc, int analysisType = 0) {
    return Written([&](std::FILE* f) { doc.m_materials.Write(f, analysisType, false); });
}

} // namespace

class MaterialPagesTest : public QObject {
    Q_OBJECT
private slots:
    void volumePageWritesANonlinearMaterial() {
        PageFixture f;
        f.doc.m_materials.Reset();
        AddVolume(f.doc, 1);
        AddCurve(f.doc, 1);
        AddCurve(f.doc, 2);
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        QVERIFY(page);
        QVERIFY(!page->ApplyButton()->isEnabled());
        QVERIFY(!page->m_comboCurve->isEnabled());
        QCOMPARE(page->m_editPotential->text(), QString("1")); // POTENTIAL 0 shows 1

        page->m_checkNonlinear->setChecked(true);
        QVERIFY(page->m_comboCurve->isEnabled());
        QVERIFY(!page->m_editMu->isEnabled());
        page->m_comboCurve->setCurrentIndex(1);
        page->m_editSigma->setText("0.1");
        QVERIFY(page->ApplyButton()->isEnabled());
        QVERIFY(page->Apply());
        QVERIFY(!page->ApplyButton()->isEnabled());
        QCOMPARE(page->m_editSigma->text(), QString("0.1"));

        QCOMPARE(QString::fromStdString(MaterialSection(f.doc)),
                 QString("* NO_MAT_IDS *  EXTEND_TOTAL *  NO_SMAT_IDS\n"
                         "         1                0                 0\n"
                         "* MAT_ID  *  POTENTIAL * B_H_CURVE_ID   *  SIGMA  *       MU       * PACKING * "
                         "ANISOTROPY * IRON_LOSS \n"
                         "     1        0           2                  0.1             1         1    0      0\n"));
    }

    // Values the file would read back otherwise, or not at all: refused, the material unchanged.
    void volumePageRefusesWhatTheFileCannotCarry_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("nonlinear");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative conductivity") << "sigma" << "-5" << false
                                               << "Enter a number between 0 and 1e24.";
        QTest::newRow("zero permeability") << "mu" << "0" << false << "Enter a number between 1e-6 and 1e10.";
        QTest::newRow("id 0") << "id" << "0" << false << "Enter an integer between 1 and 1000000.";
        QTest::newRow("not a number") << "sigma" << "1,5" << false << "Enter a number.";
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
        const std::string before = MaterialSection(f.doc);
        page->m_checkNonlinear->setChecked(nonlinear);
        QLineEdit* edit = field == "mu" ? page->m_editMu : field == "id" ? static_cast<QLineEdit*>(page->m_editId)
                                                                          : page->m_editSigma;
        edit->setText(text);
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QVERIFY(page->ApplyButton()->isEnabled());
        QCOMPARE(MaterialSection(f.doc), before);
    }

    void reducedPotentialKeepsThePotentialList() {
        PageFixture f;
        f.doc.m_materials.Reset();
        AddVolume(f.doc, 1);
        CMaterialPropertyVolume* other = AddVolume(f.doc, 2);
        other->m_reducedPotential = 1;
        other->m_potentialNo = 5;
        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        page->m_checkReduced->setChecked(true);
        page->m_editPotential->setText("5");
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_potentialIds, std::vector<int>({5}));
        // Switching it off leaves 5 in the list, since material 2 still uses it; the number stays.
        page->m_checkReduced->setChecked(false);
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_potentialIds, std::vector<int>({5}));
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
        auto coil = std::make_unique<fieldSource::CCoilFieldSource>();
        coil->m_potential = 7;
        coil->m_elements.push_back(std::make_unique<fieldSource::CCoilElem>(fieldSource::COIL_DIPO));
        f.doc.m_fieldSources.m_sources.push_back(std::move(coil));
        QCOMPARE(f.doc.PotentialIds(), std::vector<int>({7}));

        auto* page = f.Show(new CMaterialVolumeDlg(f.doc, 0));
        QCOMPARE(page->m_editPotential->text(), QString("7"));
        page->m_checkReduced->setChecked(false);
        QVERIFY(page->Apply());
        QCOMPARE(m->m_potentialNo, 7); // kept for the page
        QVERIFY(f.doc.PotentialIds().empty());
        QVERIFY(f.doc.m_potentialIds.empty());
        auto* coilPage = f.Show(new CCoilDlg(f.doc, 0));
        QVERIFY(!coilPage->m_comboPotential->isEnabled());

        QTemporaryDir folder;
        const std::string once = folder.filePath("once.vdr").toStdString();
        const std::string twice = folder.filePath("twice.vdr").toStdString();
        QVERIFY2(f.doc.OnSaveDocument(once), f.rec.LastText().c_str());
        const std::string text = ReadFileBytes(once);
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
        f.doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertySurface>(7));
        auto* page = f.Show(new CMaterialSurfaceDlg(f.doc, 0));
        QVERIFY(page->m_more->isEnabled()); // a plate
        page->m_editThickness->setText("0");
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Please insert a strictly positive number."));
        page->m_comboType->setCurrentIndex(1); // gap: 0 is fine
        QVERIFY(!page->m_more->isEnabled());
        QVERIFY(!page->m_comboImpType->isEnabled());
        QVERIFY(page->Apply());
        QCOMPARE(QString::fromStdString(MaterialSection(f.doc)),
                 QString("* NO_MAT_IDS *  EXTEND_TOTAL *  NO_SMAT_IDS\n"
                         "         0                0                 1\n"
                         "* SMAT_ID *  TYPE * SIGMA  *  MUR   * IMP_TYPE/THICKNESS *\n"
                         "     7       2   1000000.000000    1.000000                0\n"));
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
        page->m_checkAniso->setChecked(true);
        page->m_comboCoord->setCurrentIndex(1);
        page->m_editFactor[0]->setText("0.5");
        page->m_editFactor[1]->setText("1");
        page->m_editFactor[2]->setText("2");
        QVERIFY(page->Apply());
        const std::string section = MaterialSection(f.doc, 5);
        QVERIFY2(section.find("    -1\n* ANISOTROPY EPS *\n") != std::string::npos, section.c_str());
        QVERIFY2(section.find("       9                      0.5               1              2\n") !=
                     std::string::npos,
                 section.c_str());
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
        dialog.accept();
        QCOMPARE(f.rec.LastText(), std::string("Please select a coordinate system."));
        QCOMPARE(m.m_muAniso, 0);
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

QTEST_MAIN(MaterialPagesTest)
#include "MaterialPagesTest.moc"
