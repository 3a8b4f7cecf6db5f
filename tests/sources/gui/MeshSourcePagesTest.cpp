// The pages of the sources imposed on the mesh: parts added at once, values stored on Apply, and
// surfaces checked against the loaded mesh.

#include "PageFixture.h"

#include "../../view/ViewFixtures.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/TableCtrl.h"
#include "sources/MeshFieldSources.h"
#include "sources/gui/MeshSourcePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <array>

using namespace fieldSource;

namespace {

// Builds a source of the concrete class and hands ownership to the document's list. The raw
// pointer is taken before the move, which empties the unique_ptr, and stays usable only while the
// document keeps that source. Class and type number are given separately and have to match,
// because the tests cast down by the type number.
template <class Source>
Source* AddSource(CTOLVDoc& doc, int type, int seriesNo = 1) {
    auto source = std::make_unique<Source>();
    source->m_type = type;
    source->m_seriesNo = seriesNo;
    auto* p = source.get();
    doc.m_fieldSources.m_sources.push_back(std::move(source));
    return p;
}

// A mesh with domains 1 and 2, and a volume material for each.
void MeshAndMaterials(CTOLVDoc& doc) {
    *doc.m_pMesh = viewtest::TwoQuads();
    doc.m_materials.Reset();
    for (int id : {1, 2})
        doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
}

// Writes one source to a file through its own Write and returns the text, so a test can compare it
// to the last space. The index is the position in the document's list, not the series number: a
// first source with ID 7 is still index 0.
std::string Block(CTOLVDoc& doc, int index) {
    return Written([&](std::FILE* file) { doc.m_fieldSources.GetAt(index)->Write(file, doc.SourceContext()); });
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without the ending. Each test builds its own PageFixture and
// document, so no test depends on what another stored or on the order they run in.
class MeshSourcePagesTest : public QObject {
    Q_OBJECT
private slots:
    // Starts from a source without parts, where Delete and the current field are disabled, and
    // follows one part from the material list to the written block. Adding the part changes the
    // source immediately; the values typed afterwards reach it only through Apply.
    void elmcurPartsAndBlock() {
        PageFixture f;
        MeshAndMaterials(f.doc);
        auto* elmcur = AddSource<CFieldSourceELMCUR>(f.doc, SOURCE_ELMCUR);
        auto* page = f.Show(new CFieldSourceElmcurDlg(f.doc, 0));
        QVERIFY(page);
        QVERIFY(!page->m_deletePart->isEnabled());
        QVERIFY(!page->m_editCurrent->isEnabled());
        QVERIFY(page->m_colour->isHidden());
        QCOMPARE(page->m_materials->rowCount(), 2);

        // Rows count from 0, so row 1 is the second material, whose ID is 2. That is the material
        // ID expected in the new part and in the first column of its line in the block.
        page->m_materials->SelectRow(1);
        page->OnAddPart();
        QCOMPARE(elmcur->m_parts.size(), std::size_t(1)); // at once
        QCOMPARE(elmcur->m_parts[0].m_matId, 2);
        QVERIFY(page->m_deletePart->isEnabled());
        page->m_editCurrent->setText("0.25");
        page->m_surface[1]->setText("7");
        // Surface 7 lies outside 1 to 6, so Apply fails and the message names the field at fault.
        // The same page then succeeds with 4, which shows that a refusal leaves it usable.
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Output surface: Enter an integer between 1 and 6."));
        page->m_surface[1]->setText("4");
        page->m_checkDensity->setChecked(true);
        QVERIFY(page->Apply());
        QCOMPARE(page->m_currentLabel->text(), QString("Current dens.[A/m2]:"));
        // The source line reads series number 1, one part, density flag 1. The input surface was
        // never typed, so its 1 is the value the new part came with, and the unset moving-part
        // flag adds no column of its own.
        QCOMPARE(QString::fromStdString(Block(f.doc, 0)),
                 QString("* ELMCUR * SERIES_NO * NO_MAT_IDS * OPTION *\n"
                         "ELMCUR     1      1   1\n"
                         "* MAT_ID * IN_SURFACE * OUT_SURFACE * CURENT * SIGMA *\n"
                         "       2         1        4                0.25               0\n"));
    }

    // The moving-part flag that the block carries is shown on the ELMCUR page, and cleared there.
    void elmcurMovingPartIsShownAndCleared() {
        PageFixture f;
        MeshAndMaterials(f.doc);
        auto* elmcur = AddSource<CFieldSourceELMCUR>(f.doc, SOURCE_ELMCUR);
        elmcur->m_inRotor = 1;
        auto* page = f.Show(new CFieldSourceElmcurDlg(f.doc, 0));
        QVERIFY(page->m_checkInRotor->isVisible());
        QVERIFY(page->m_checkInRotor->isChecked());
        // With no parts, the block is still written with both headings. The source line holds
        // series 1, 0 parts, density flag 0 and then the moving-part flag 1 as an extra last
        // column.
        QCOMPARE(Block(f.doc, 0), std::string("* ELMCUR * SERIES_NO * NO_MAT_IDS * OPTION *\n"
                                              "ELMCUR     1      0   0   1\n"
                                              "* MAT_ID * IN_SURFACE * OUT_SURFACE * CURENT * SIGMA *\n"));
        // A real click goes through the same path as a user's, including the clicked signal that
        // setChecked does not emit. It is aimed 5 pixels from the left edge, where the indicator
        // sits, because the centre of a check box wider than its box and text may not react to the
        // mouse.
        QTest::mouseClick(page->m_checkInRotor, Qt::LeftButton, {}, QPoint(5, page->m_checkInRotor->height() / 2));
        QVERIFY(!page->m_checkInRotor->isChecked());
        QVERIFY(page->ApplyButton()->isEnabled());
        QVERIFY(page->Apply());
        QCOMPARE(elmcur->m_inRotor, 0);
        // Clearing the flag removes the last column altogether instead of writing a 0 there.
        QCOMPARE(Block(f.doc, 0), std::string("* ELMCUR * SERIES_NO * NO_MAT_IDS * OPTION *\n"
                                              "ELMCUR     1      0   0\n"
                                              "* MAT_ID * IN_SURFACE * OUT_SURFACE * CURENT * SIGMA *\n"));
    }

    // Every control of the ELMCUR page a value of its own: each reaches its member and its place
    // in the block.
    void elmcurEveryControlReachesItsMemberAndLine() {
        PageFixture f;
        MeshAndMaterials(f.doc);
        auto* elmcur = AddSource<CFieldSourceELMCUR>(f.doc, SOURCE_ELMCUR);
        auto* page = f.Show(new CFieldSourceElmcurDlg(f.doc, 0));
        // The part has to exist before the surface, current and conductivity fields are filled,
        // since those values belong to a part and not to the source as a whole.
        page->m_materials->SelectRow(1);
        page->OnAddPart();
        page->m_editId->setText("7");
        page->m_checkDensity->setChecked(true);
        page->m_checkInRotor->setChecked(true);
        page->m_surface[0]->setText("3");
        page->m_surface[1]->setText("5");
        page->m_editCurrent->setText("0.125");
        page->m_editSigma->setText("5.8e7");
        QVERIFY(page->Apply());
        QCOMPARE(elmcur->m_seriesNo, 7);
        QCOMPARE(elmcur->m_currentDensity, 1);
        QCOMPARE(elmcur->m_inRotor, 1);
        QCOMPARE(elmcur->m_parts[0].m_matId, 2);
        QCOMPARE(elmcur->m_parts[0].m_surfaceIds[0], 3);
        QCOMPARE(elmcur->m_parts[0].m_surfaceIds[1], 5);
        QCOMPARE(elmcur->m_parts[0].m_current, 0.125);
        QCOMPARE(elmcur->m_parts[0].m_sigma, 5.8e7);
        // The numbers come out in the writer's own format, so the conductivity typed as 5.8e7
        // appears as 58000000. The surfaces 3 and 5 differ, so input and output written the wrong
        // way round would change the line.
        QCOMPARE(Block(f.doc, 0), std::string("* ELMCUR * SERIES_NO * NO_MAT_IDS * OPTION *\n"
                                              "ELMCUR     7      1   1   1\n"
                                              "* MAT_ID * IN_SURFACE * OUT_SURFACE * CURENT * SIGMA *\n"
                                              "       2         3        5               0.125        58000000\n"));
    }

    // Each range check of the ELMCUR page at both of its limits.
    void elmcurRangeChecksAtTheirLimits_data() {
        QTest::addColumn<int>("field"); // 0 ID, 1 input surface, 2 output surface
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Each row lists the lowest and highest accepted value, then the value just below, the
        // value just above and a text that is no integer. The first two columns are the accepted
        // ones, hence k < 2 below. Three fields of five texts give 15 test rows, named for
        // instance "0 at 100000".
        const char* limits[3][5] = {{"1", "100000", "0", "100001", "x"}, {"1", "6", "0", "7", "1.5"}, {"1", "6", "0", "7", "x"}};
        for (int field = 0; field < 3; ++field)
            for (int k = 0; k < 5; ++k)
                QTest::addRow("%d at %s", field, limits[field][k]) << field << QString(limits[field][k]) << (k < 2);
    }
    void elmcurRangeChecksAtTheirLimits() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        MeshAndMaterials(f.doc);
        auto* elmcur = AddSource<CFieldSourceELMCUR>(f.doc, SOURCE_ELMCUR);
        auto* page = f.Show(new CFieldSourceElmcurDlg(f.doc, 0));
        page->OnAddPart();
        // Field 0 is the ID, and fields 1 and 2 map to the surface edits 0 and 1, hence the
        // subtraction.
        QLineEdit* edit = field == 0 ? page->m_editId : page->m_surface[field - 1];
        edit->setText(text);
        // The current is a valid edit made beside the one under test and shows whether Apply
        // stored anything. It must read 2 after success and still 0 after a refusal, so a bad ID
        // also holds back the values of the part.
        page->m_editCurrent->setText("2");
        QCOMPARE(page->Apply(), taken);
        QCOMPARE(elmcur->m_parts[0].m_current, taken ? 2.0 : 0.0);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        // A refusal leaves Apply on: the edits still wait for it.
        QCOMPARE(page->ApplyButton()->isEnabled(), !taken);
    }

    // Every control of the SDEFCOIL and PHICOIL pages a value of its own: each reaches its
    // member and its column of the block File > Save writes.
    void sdefcoilAndPhicoilEveryControlReachesItsMemberAndLine_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("block");
        QTest::newRow("SDEFCOIL") << int(SOURCE_SDEFCOIL)
                                  << "* SDEFCOIL * SERIES_NO * NO_PARTS * IN_ROTOR *\n"
                                     "SDEFCOIL        6         1   1\n"
                                     "* MAT_ID * S_ID1 * S_ID2 * SID_3 * SID_4 * CURENT * SIGMA *\n"
                                     "       2         3          4          5      6                 2.5        58000000\n";
        QTest::newRow("PHICOIL") << int(SOURCE_PHICOIL)
                                 << "* PHICOIL * SERIES_NO * NO_PARTS * IN_ROTOR *\n"
                                    "PHICOIL        6         1   1\n"
                                    "* MAT_ID * SMAT_ID * CURENT * SIGMA *\n"
                                    "       2       5                 2.5        58000000\n";
    }
    void sdefcoilAndPhicoilEveryControlReachesItsMemberAndLine() {
        QFETCH(int, type);
        QFETCH(QString, block);
        PageFixture f;
        MeshAndMaterials(f.doc);
        // Adds properties 3 to 6 with dimension 2, that is, as surfaces. The page looks up each
        // surface in the mesh, so without them Apply would refuse the IDs given below.
        for (int id : {3, 4, 5, 6})
            f.doc.m_pMesh->FindOrAddProperty(id, 2);
        // The conditional compiles without a cast because CFieldSourceSDEFCOIL derives from
        // CFieldSourcePHICOIL, so both results convert to the base pointer. The members the two
        // kinds share can then be checked through one variable.
        CFieldSourcePHICOIL* source = type == SOURCE_SDEFCOIL
                                          ? AddSource<CFieldSourceSDEFCOIL>(f.doc, SOURCE_SDEFCOIL)
                                          : AddSource<CFieldSourcePHICOIL>(f.doc, SOURCE_PHICOIL);
        auto* page = f.Show(new CFieldSourceSdefcoilDlg(f.doc, 0));
        // The number selects a row, counted from 0, so 1 picks material 2. The parentheses around
        // the braced list keep its commas from splitting the macro argument.
        PAGETEST_GIVE(page, ({{"Material properties", 1}}));
        QVERIFY(pagetest::Press(page, "Add -->"));
        PAGETEST_GIVE(page, ({{"ID", "6"}, {"In moving part", true}, {"Current [A]", "2.5"}, {"Conductivity [S/m]", "5.8e7"}}));
        if (type == SOURCE_SDEFCOIL)
            PAGETEST_GIVE(page, ({{"Surface 1", "3"}, {"Surface 2", "4"}, {"Surface 3", "5"}, {"Surface 4", "6"}}));
        else
            PAGETEST_GIVE(page, ({{"Surface ID", "5"}}));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());
        QCOMPARE(source->m_seriesNo, 6);
        QCOMPARE(source->m_inRotor, 1);
        // SDEFCOIL keeps its parts in m_sdefParts, while PHICOIL uses the inherited m_parts, so
        // the vector is chosen by type. The cast down holds because the object was created under
        // the same condition, and at(0) throws if Add stored nothing instead of reading past the
        // end.
        const CFieldSourceMeshFieldElement& part =
            type == SOURCE_SDEFCOIL ? static_cast<CFieldSourceSDEFCOIL*>(source)->m_sdefParts.at(0) : source->m_parts.at(0);
        QCOMPARE(part.m_matId, 2);
        QCOMPARE(part.m_current, 2.5);
        QCOMPARE(part.m_sigma, 5.8e7);
        // SDEFCOIL fills all four surface slots of a part. PHICOIL uses only the first, so only
        // that one is compared.
        if (type == SOURCE_SDEFCOIL)
            QCOMPARE(part.m_surfaceIds, (std::array<int, 4>{3, 4, 5, 6}));
        else
            QCOMPARE(part.m_surfaceIds[0], 5);
        // This saves the whole document instead of one source and looks for the expected lines in
        // it. On failure the message shows the saved text from *SOURCES on, to be compared with
        // the block.
        const std::string saved = f.Saved();
        QVERIFY2(HoldsLines(saved, block.toStdString()), pagetest::From(saved, "*SOURCES").c_str());
    }

    // Each range check of the SDEFCOIL page at both of its limits.
    void sdefcoilRangeChecksAtTheirLimits_data() {
        // Each entry names a field, then its lowest and highest accepted values, then one value
        // below and one above. A conductivity of 0 is accepted, while even -1e-9 is refused.
        pagetest::RangeRows({{"ID", "1", "100000", "0", "100001"},
                             {"Conductivity [S/m]", "0", "1e24", "-1e-9", "1.1e24"}});
    }
    void sdefcoilRangeChecksAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        MeshAndMaterials(f.doc);
        // The starting ID 2 and the conductivity 3 set below match none of the texts tried, so a
        // refused row can be told from a stored one. The surfaces 1 and 2 exist in the mesh, so
        // the surface check cannot refuse a row that is about a range.
        auto* sdef = AddSource<CFieldSourceSDEFCOIL>(f.doc, SOURCE_SDEFCOIL, 2);
        sdef->m_sdefParts.push_back({});
        sdef->m_sdefParts[0].m_matId = 1;
        sdef->m_sdefParts[0].m_surfaceIds = {1, 2, 1, 2};
        sdef->m_sdefParts[0].m_sigma = 3;
        auto* page = f.Show(new CFieldSourceSdefcoilDlg(f.doc, 0));
        PAGETEST_APPLY_LIMIT(page, f.rec, field, text, taken);
        // Held as a double so that one comparison serves both the integer ID and the conductivity.
        // An accepted row must give the number typed; a refused one must give the starting value,
        // 2 for the ID or 3 for the conductivity.
        const double stored = field == "ID" ? sdef->m_seriesNo : sdef->m_sdefParts[0].m_sigma;
        QCOMPARE(stored, taken ? text.toDouble() : field == "ID" ? 2.0 : 3.0);
    }

    // Every control of the SUFCUR and EPOTSUF pages a value of its own, the last time evolution
    // and a surface set from the list: each reaches its member and its column of the block.
    void sufcurAndEpotsufEveryControlReachesItsMemberAndLine_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("block");
        QTest::newRow("SUFCUR") << int(SOURCE_SUFCUR)
                                << "* SUFCUR * SERIES_NO * TIME_ID * SURFACE_MAT_ID * CURRENT * IN_ROTOR *\n"
                                   "SUFCUR        7         6          5                 2.5  1\n";
        QTest::newRow("EPOTSUF") << int(SOURCE_EPOTSUF)
                                 << "* EPOTSUF * SERIES_NO * SURFACE_MAT_ID * POT_OR_CHARGE * TIME_ID *\n"
                                    "EPOTSUF         7            5             1               6\n";
    }
    void sufcurAndEpotsufEveryControlReachesItsMemberAndLine() {
        QFETCH(int, type);
        QFETCH(QString, block);
        PageFixture f;
        MeshAndMaterials(f.doc);
        f.doc.m_simulation.m_analysisType = type == SOURCE_SUFCUR ? 1 : 4;
        for (int id : {3, 5})
            f.doc.m_pMesh->FindOrAddProperty(id, 2);
        // Two time evolutions with IDs 1 and 6. The list starts with an entry for no selection, so
        // index 2 is the evolution with ID 6. Index and ID differ on purpose of the check: a page
        // that stored the index would leave 2 in m_timeId and fail.
        for (int id : {1, 6}) {
            auto t = std::make_unique<CTimeEvolution>();
            t->m_timeId = id;
            f.doc.m_timeEvolutions.push_back(std::move(t));
        }
        // One result is cast to the base class because pointers to two sibling classes have no
        // common type in a conditional. The other one then converts by itself.
        CFieldSource* source = type == SOURCE_SUFCUR
                                   ? static_cast<CFieldSource*>(AddSource<CFieldSourceSUFCUR>(f.doc, SOURCE_SUFCUR))
                                   : AddSource<CFieldSourceEPOTSUF>(f.doc, SOURCE_EPOTSUF);
        auto* page = f.Show(new CSurfaceSourceDlg(f.doc, 0));
        // The row is looked up from the property ID, since the list on the page follows the order
        // of the properties in the mesh. Set surface then has to turn that row back into ID 5, not
        // store the row number.
        const int surfaceRow = f.doc.m_pMesh->FindPropertyIndex(5);
        PAGETEST_GIVE(page, ({{"ID", "7"}, {"Time evolution", 2}, {"Surface material properties", surfaceRow}}));
        QVERIFY(pagetest::Press(page, "Set surface -->"));
        if (type == SOURCE_SUFCUR)
            PAGETEST_GIVE(page, ({{"Current [A]", "2.5"}, {"In moving part", true}}));
        else
            PAGETEST_GIVE(page, ({{"Type", 1}}));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());
        QCOMPARE(source->m_seriesNo, 7);
        // The actual class decides which members are checked. Only two kinds are created in this
        // test, so whatever is not a SUFCUR must be an EPOTSUF and the static_cast holds.
        if (auto* s = dynamic_cast<CFieldSourceSUFCUR*>(source)) {
            QCOMPARE(s->m_timeId, 6);
            QCOMPARE(s->m_surfaceMatId, 5);
            QCOMPARE(s->m_current, 2.5);
            QCOMPARE(s->m_inRotor, 1);
        } else {
            auto* e = static_cast<CFieldSourceEPOTSUF*>(source);
            QCOMPARE(e->m_timeId, 6);
            QCOMPARE(e->m_surfaceMatId, 5);
            QCOMPARE(e->m_potOrCharge, 1);
        }
        const std::string saved = f.Saved();
        QVERIFY2(HoldsLines(saved, block.toStdString()), pagetest::From(saved, "*SOURCES").c_str());
    }

    // Each range check of the SUFCUR page at both of its limits (every surface id in the mesh).
    void sufcurRangeChecksAtTheirLimits_data() {
        pagetest::RangeRows({{"ID", "1", "100000", "0", "100001"}, {"Surface ID", "1", "1000000", "0", "1000001"}});
    }
    void sufcurRangeChecksAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        MeshAndMaterials(f.doc);
        f.doc.m_simulation.m_analysisType = 1;
        // Both IDs around the upper limit are put in the mesh. The refusal of 1000001 therefore
        // comes from the range check and not from the check for a missing surface, and 1000000 can
        // be accepted.
        for (int id : {1000000, 1000001})
            f.doc.m_pMesh->FindOrAddProperty(id, 2);
        auto* sufcur = AddSource<CFieldSourceSUFCUR>(f.doc, SOURCE_SUFCUR, 2);
        // Surface 2 exists in the mesh, so the rows that vary only the ID are not refused because
        // of the surface. It also serves as the value that must remain after a refused surface ID.
        sufcur->m_surfaceMatId = 2;
        auto* page = f.Show(new CFieldSourceSufcurDlg(f.doc, 0));
        PAGETEST_APPLY_LIMIT(page, f.rec, field, text, taken);
        const double stored = field == "ID" ? sufcur->m_seriesNo : sufcur->m_surfaceMatId;
        QCOMPARE(stored, taken ? text.toDouble() : 2.0);
    }

    // A surface the mesh lacks: the current is stored, the surfaces are not, Apply stays on.
    void sdefcoilSurfacesAreCheckedAgainstTheMesh() {
        PageFixture f;
        MeshAndMaterials(f.doc);
        auto* sdef = AddSource<CFieldSourceSDEFCOIL>(f.doc, SOURCE_SDEFCOIL);
        sdef->m_sdefParts.push_back({});
        sdef->m_sdefParts[0].m_matId = 1;
        sdef->m_sdefParts[0].m_surfaceIds = {1, 2, 1, 2};
        auto* page = f.Show(new CFieldSourceSdefcoilDlg(f.doc, 0));
        page->m_surface[2]->setText("3");
        page->m_editCurrent->setText("5");
        // Surface 3 is a valid number but not in the mesh, and that check comes after the current
        // has been stored. A false result from Apply therefore does not mean that the source is
        // unchanged: the current is already 5, while the third surface is still 1.
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Surface not existent in the mesh"));
        QVERIFY(page->ApplyButton()->isEnabled());
        QCOMPARE(sdef->m_sdefParts[0].m_current, 5.0);
        QCOMPARE(sdef->m_sdefParts[0].m_surfaceIds[2], 1);
        QCOMPARE(page->m_surface[2]->GetBkColor(), COLORREF(0));
        page->m_surface[2]->setText("2");
        QVERIFY(page->Apply());
        QCOMPARE(sdef->m_sdefParts[0].m_surfaceIds[2], 2);
    }

    // SDEFCOIL and PHICOIL share one page class, which adapts its label and surface fields to the
    // source it opens. For PHICOIL the first surface field stays and the second is hidden.
    // isHidden asks about the widget's own state, whether or not its parents are on screen.
    void phicoilShowsOneSurface() {
        PageFixture f;
        MeshAndMaterials(f.doc);
        AddSource<CFieldSourcePHICOIL>(f.doc, SOURCE_PHICOIL);
        auto* page = f.Show(new CFieldSourceSdefcoilDlg(f.doc, 0));
        QCOMPARE(page->m_includedLabel->text(), QString("Included in PHICOIL:"));
        QVERIFY(!page->m_surface[0]->isHidden());
        QVERIFY(page->m_surface[1]->isHidden());
        QVERIFY(!page->m_checkInRotor->isHidden());
    }

    // Takes the surface through both checks in turn. The initial -1 fails the range check, 9 is in
    // range but fails the lookup in the mesh, and a surface set from the list passes both.
    void sufcurNeedsASurfaceOfTheMesh() {
        PageFixture f;
        MeshAndMaterials(f.doc);
        f.doc.m_simulation.m_analysisType = 1;
        auto* sufcur = AddSource<CFieldSourceSUFCUR>(f.doc, SOURCE_SUFCUR);
        auto* page = f.Show(new CFieldSourceSufcurDlg(f.doc, 0));
        QVERIFY(page);
        QCOMPARE(page->m_editSurface->GetBkColor(), COLORREF(0xE9E9E9));
        page->m_editCurrent->setText("3");
        QVERIFY(!page->Apply()); // surface -1
        QCOMPARE(f.rec.LastText(), std::string("Surface ID: Enter an integer between 1 and 1000000."));
        page->m_editSurface->setText("9");
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Surface not existent in the mesh"));
        page->m_properties->SelectRow(1);
        page->OnSetSurface();
        // Choosing no time evolution is valid: it is stored and written as time ID 0. The block
        // also shows a 0 for the unset moving-part flag, a column that the ELMCUR block drops.
        page->m_comboTime->setCurrentIndex(0); // "0. No selection"
        QVERIFY(page->Apply());
        QCOMPARE(QString::fromStdString(Block(f.doc, 0)),
                 QString("* SUFCUR * SERIES_NO * TIME_ID * SURFACE_MAT_ID * CURRENT * IN_ROTOR *\n"
                         "SUFCUR        1         0          2                   3  0\n"));
        QCOMPARE(sufcur->m_timeId, 0);
    }

    // A surface shown on a surface source page, as opened and once set from the list, stays a
    // surface of the mesh (a volume there would draw and count as one).
    void surfaceShownOnASourcePageStaysASurface_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("SUFCUR") << int(SOURCE_SUFCUR);
        QTest::newRow("EPOTSUF") << int(SOURCE_EPOTSUF);
    }
    void surfaceShownOnASourcePageStaysASurface() {
        QFETCH(int, kind);
        PageFixture f;
        MeshAndMaterials(f.doc);
        mesh::CMeshData& mesh = *f.doc.m_pMesh;
        // The index returned here doubles as the row of surface 7 in the property list of the
        // page. The dimension is tested twice, after the page opens and again after the surface is
        // set, so a change at either step is caught.
        const int surface = mesh.FindOrAddProperty(7, 2);
        CTableCtrl* grid = nullptr;
        if (kind == SOURCE_SUFCUR) {
            f.doc.m_simulation.m_analysisType = 1;
            AddSource<CFieldSourceSUFCUR>(f.doc, SOURCE_SUFCUR)->m_surfaceMatId = 7;
            auto* page = f.Show(new CFieldSourceSufcurDlg(f.doc, 0));
            QCOMPARE(mesh.GetPropertyDimension(7), 2);
            grid = page->m_properties;
            grid->SelectRow(surface);
            page->OnSetSurface();
        } else {
            f.doc.m_simulation.m_analysisType = 4;
            AddSource<CFieldSourceEPOTSUF>(f.doc, SOURCE_EPOTSUF)->m_surfaceMatId = 7;
            auto* page = f.Show(new CFieldSourceEpotsufDlg(f.doc, 0));
            QCOMPARE(mesh.GetPropertyDimension(7), 2);
            grid = page->m_properties;
            grid->SelectRow(surface);
            page->OnSetSurface();
        }
        // Confirms that the selected row really was property 7; otherwise the dimension check that
        // follows would say nothing about the surface that was set.
        QCOMPARE(grid->GetItemText(surface, 0), std::string("7"));
        QCOMPARE(mesh.GetPropertyDimension(7), 2);
    }

    void epotsufStoresTypeAndTime() {
        PageFixture f;
        MeshAndMaterials(f.doc);
        f.doc.m_simulation.m_analysisType = 4;
        auto* epot = AddSource<CFieldSourceEPOTSUF>(f.doc, SOURCE_EPOTSUF, 3);
        // A second source with ID 4 is there only to clash with the ID typed below. IDs must
        // differ within the list, so 4 is refused for the first source and 5 is accepted.
        AddSource<CFieldSourceEPOTSUF>(f.doc, SOURCE_EPOTSUF, 4);
        auto* page = f.Show(new CFieldSourceEpotsufDlg(f.doc, 0));
        page->m_type->setCurrentRow(1);
        page->m_editId->setText("4");
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Field source ID allready existent.\nPlease insert different field source ID"));
        page->m_editId->setText("5");
        QVERIFY(page->Apply());
        QCOMPARE(epot->m_seriesNo, 5);
        QCOMPARE(epot->m_potOrCharge, 1);
        QCOMPARE(epot->m_surfaceMatId, 1);
    }

    // A parts page opened on two stored parts shows the selected part's own values; a click on
    // the other part shows its values, and Apply and Delete act on the part selected alone.
    void partsPagesShowAndEditThePartSelected_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("ELMCUR") << int(SOURCE_ELMCUR);
        QTest::newRow("SDEFCOIL") << int(SOURCE_SDEFCOIL);
        QTest::newRow("PHICOIL") << int(SOURCE_PHICOIL);
    }
    void partsPagesShowAndEditThePartSelected() {
        QFETCH(int, type);
        PageFixture f;
        MeshAndMaterials(f.doc);
        for (int id : {3, 4, 5, 6})
            f.doc.m_pMesh->FindOrAddProperty(id, 2);
        // The second part lists the surfaces in reverse, so every position differs between the
        // two: 3 against 6, 4 against 5, and so on. Any field still showing the other part's value
        // is therefore noticed.
        std::vector<CFieldSourceMeshFieldElement> parts(2);
        parts[0].m_matId = 1;
        parts[0].m_surfaceIds = {3, 4, 5, 6};
        parts[0].m_current = 1.5;
        parts[0].m_sigma = 10;
        parts[1].m_matId = 2;
        parts[1].m_surfaceIds = {6, 5, 4, 3};
        parts[1].m_current = -2.5;
        parts[1].m_sigma = 20;
        // Points to the vector inside the source, not to a part. It stays valid when Delete
        // removes a part, whereas a pointer to an element might not.
        std::vector<CFieldSourceMeshFieldElement>* stored = nullptr;
        COverlapPage* page = nullptr;
        QString list;
        if (type == SOURCE_ELMCUR) {
            auto* e = AddSource<CFieldSourceELMCUR>(f.doc, SOURCE_ELMCUR, 4);
            e->m_parts = parts;
            e->m_inRotor = 1;
            e->m_currentDensity = 1;
            stored = &e->m_parts;
            page = f.Show(new CFieldSourceElmcurDlg(f.doc, 0));
            list = "Included in ELMCUR";
        } else {
            CFieldSourcePHICOIL* p = type == SOURCE_SDEFCOIL ? AddSource<CFieldSourceSDEFCOIL>(f.doc, SOURCE_SDEFCOIL, 4)
                                                              : AddSource<CFieldSourcePHICOIL>(f.doc, SOURCE_PHICOIL, 4);
            p->m_inRotor = 1;
            stored = type == SOURCE_SDEFCOIL ? &static_cast<CFieldSourceSDEFCOIL*>(p)->m_sdefParts : &p->m_parts;
            *stored = parts;
            page = f.Show(new CFieldSourceSdefcoilDlg(f.doc, 0));
            list = type == SOURCE_SDEFCOIL ? "Included in SDEFCOIL" : "Included in PHICOIL";
        }
        QVERIFY(page);
        const QStringList surfaces = type == SOURCE_ELMCUR     ? QStringList{"Input surface", "Output surface"}
                                     : type == SOURCE_PHICOIL ? QStringList{"Surface ID"}
                                                              : QStringList{"Surface 1", "Surface 2", "Surface 3", "Surface 4"};
        // The ELMCUR source above has its density flag set, so its field is labelled as a current
        // density, and the lookup by name has to use that label.
        const QString current = type == SOURCE_ELMCUR ? "Current dens.[A/m2]" : "Current [A]";
        // Reads the fields in a fixed order: ID, surfaces, current, conductivity. A field that is
        // not found adds a text naming it, so the comparison fails with a readable difference
        // instead of using a null pointer.
        auto shown = [&] {
            QStringList texts;
            for (const QString& name : QStringList{"ID"} + surfaces + QStringList{current, "Conductivity [S/m]"})
                if (auto* edit = pagetest::Named<QLineEdit>(page, name))
                    texts << edit->text();
                else
                    texts << "no field " + name;
            return texts;
        };
        // Builds the list that shown() should return. The surface IDs are cut to the number of
        // fields on the page: from 3, 4, 5, 6 ELMCUR keeps 3 and 4, PHICOIL keeps 3 and SDEFCOIL
        // keeps all four.
        auto expected = [&](const QStringList& ids, const QString& amps, const QString& sigma) {
            return QStringList{"4"} + ids.mid(0, surfaces.size()) + QStringList{amps, sigma};
        };
        QVERIFY(pagetest::Named<QCheckBox>(page, "In moving part")->isChecked());
        QCOMPARE(shown(), expected({"3", "4", "5", "6"}, "1.5", "10"));
        PAGETEST_GIVE(page, ({{list, 1}}));
        QCOMPARE(shown(), expected({"6", "5", "4", "3"}, "-2.5", "20"));
        PAGETEST_GIVE(page, ({{current, "7.5"}}));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());
        // Only the selected part may take the new current: part 0 keeps 1.5 and part 1 goes from
        // -2.5 to 7.5. The surfaces of both must come through unchanged.
        QCOMPARE((*stored)[0].m_current, 1.5);
        QCOMPARE((*stored)[1].m_current, 7.5);
        QCOMPARE((*stored)[1].m_surfaceIds[0], 6);
        QCOMPARE((*stored)[0].m_surfaceIds[0], 3);

        PAGETEST_GIVE(page, ({{list, 0}}));
        QCOMPARE(shown(), expected({"3", "4", "5", "6"}, "1.5", "10"));
        PAGETEST_GIVE(page, ({{list, 1}}));
        // Delete takes effect on the source at once, without Apply. The remaining part becomes the
        // one shown, so the fields must return to its values instead of keeping those of the
        // deleted part.
        QVERIFY(pagetest::Press(page, "Delete"));
        QCOMPARE(stored->size(), size_t(1));
        QCOMPARE(stored->front().m_matId, 1);
        QCOMPARE(shown(), expected({"3", "4", "5", "6"}, "1.5", "10"));
    }

    // SUFCUR and EPOTSUF opened on a filled source show every value; Apply without an edit writes
    // the block as it was.
    void surfacePagesOpenedAgainShowEveryValue_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("SUFCUR") << int(SOURCE_SUFCUR);
        QTest::newRow("EPOTSUF") << int(SOURCE_EPOTSUF);
    }
    void surfacePagesOpenedAgainShowEveryValue() {
        QFETCH(int, type);
        PageFixture f;
        MeshAndMaterials(f.doc);
        f.doc.m_simulation.m_analysisType = type == SOURCE_SUFCUR ? 1 : 4;
        for (int id : {3, 5})
            f.doc.m_pMesh->FindOrAddProperty(id, 2);
        // The source uses ID 6, which is neither the first nor the last evolution, so a list left
        // at either end would not pass for the right selection.
        for (int id : {1, 6, 8}) {
            auto t = std::make_unique<CTimeEvolution>();
            t->m_timeId = id;
            f.doc.m_timeEvolutions.push_back(std::move(t));
        }
        if (type == SOURCE_SUFCUR) {
            auto* s = AddSource<CFieldSourceSUFCUR>(f.doc, SOURCE_SUFCUR, 7);
            s->m_timeId = 6;
            s->m_surfaceMatId = 5;
            s->m_current = 2.5;
            s->m_inRotor = 1;
        } else {
            auto* e = AddSource<CFieldSourceEPOTSUF>(f.doc, SOURCE_EPOTSUF, 7);
            e->m_timeId = 6;
            e->m_surfaceMatId = 5;
            e->m_potOrCharge = 1;
        }
        const std::string before = Block(f.doc, 0);
        auto* page = f.Show(new CSurfaceSourceDlg(f.doc, 0));
        QVERIFY(page);
        QCOMPARE(page->m_editId->text(), QString("7"));
        QVERIFY2(page->m_comboTime->currentText().startsWith("6"), qPrintable(page->m_comboTime->currentText()));
        QCOMPARE(page->m_editSurface->text(), QString("5"));
        if (type == SOURCE_SUFCUR) {
            QCOMPARE(page->m_editCurrent->text(), QString("2.5"));
            QVERIFY(page->m_checkInRotor->isChecked());
        } else {
            QCOMPARE(page->m_type->currentRow(), 1);
        }
        // Only the ID is edited, which gives Apply something to store. The other columns must then
        // come back from the page as they were loaded, so the block differs from the earlier one
        // in the series number alone, 9 instead of 7.
        page->m_editId->setText("9");
        QVERIFY(page->Apply());
        QCOMPARE(Block(f.doc, 0), type == SOURCE_SUFCUR ? "* SUFCUR * SERIES_NO * TIME_ID * SURFACE_MAT_ID * CURRENT * IN_ROTOR *\n"
                                                          "SUFCUR        9         6          5                 2.5  1\n"
                                                        : "* EPOTSUF * SERIES_NO * SURFACE_MAT_ID * POT_OR_CHARGE * TIME_ID *\n"
                                                          "EPOTSUF         9            5             1               6\n");
        QVERIFY(before != Block(f.doc, 0));
    }
};

// Provides a main function that creates the application object the widgets need and runs the
// slots. The moc file is included below because the class with Q_OBJECT is defined in a source
// file and not in a header.
QTEST_MAIN(MeshSourcePagesTest)
#include "MeshSourcePagesTest.moc"
