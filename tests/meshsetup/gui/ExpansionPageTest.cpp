// The expansion page: the grids reach the expansion only by Apply, which writes the "2D_to_3D"
// file the preview draws, registers new material ids, and refuses a bad row without storing any.

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/gui/ExpansionDlg.h"
#include "platform/RecordingPlatform.h"

#include "PageTestHelpers.h"
#include "ScratchFolder.h"
#include "UserDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace pagetest;

namespace {

// Holds what one test needs: the recording platform, a fresh document with two base materials of
// dimension 2 (ids 1 and 2), and a shown panel. The panel takes the document's address, so it is
// declared after it and is destroyed first. A test builds a Fixture of its own, so no grid row or
// material id is carried into the next one.
struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    CSecondPanelView panel{&doc};

    Fixture() {
        // The pages are registered before Show can ask the panel for one, and the document is made
        // new before its mesh gets the two properties.
        RegisterPanelPages();
        doc.OnNewDocument();
        doc.m_geometry.m_geometryKind = 4;
        doc.m_pMesh->FindOrAddProperty(1, 2);
        doc.m_pMesh->FindOrAddProperty(2, 2);
        panel.resize(900, 500);
        panel.show();
    }
    // Gives null if the panel shows a page of another type. Whatever a test wants the page to find
    // on opening, such as a coordinate system or a third base material, has to be in the document
    // before this call.
    CExpansionDlg* Show() {
        panel.ShowItem(EDITOR_EXPANSION, 0);
        return dynamic_cast<CExpansionDlg*>(panel.Page());
    }
};

// Two z intervals, two layer rows and two copy surfaces, typed in.
void FillPage(CExpansionDlg* page) {
    // The rows typed here fit together: the intervals hold 2 + 4 = 6 layers up to z 10 and 30, and
    // the layer rows cover 2 + 4 = 6 as well. Other tests build on these numbers, so a change here
    // moves their expected file lines, the top plane (7) and the layer total. QCOMPARE and QVERIFY
    // leave the function by a bare return when they fail, so this helper has to stay void.
    page->OnAdd(CExpansionDlg::GRID_Z);
    EditCell(page->ZGrid(), 0, 0, "2");
    EditCell(page->ZGrid(), 0, 2, "10");
    page->OnAdd(CExpansionDlg::GRID_Z);
    // A new interval is proposed with its top 1 above the last one, here 10 + 1 = 11, before 30 is
    // typed over it.
    QCOMPARE(page->ZGrid()->GetItemText(1, 2), std::string("11"));
    EditCell(page->ZGrid(), 1, 0, "4");
    EditCell(page->ZGrid(), 1, 1, "1.5");
    EditCell(page->ZGrid(), 1, 2, "30");
    page->OnAdd(CExpansionDlg::GRID_LAYERS);
    // Column 0 is the division count and column 1 + i belongs to base material i, so the untouched
    // cell for base material 2 starts with that material's own id.
    QCOMPARE(page->LayerGrid()->GetItemText(0, 2), std::string("2"));
    // With one layer row present Add is switched off. Further rows come from Insert, which needs a
    // chosen row to follow.
    QVERIFY(!page->AddButton(CExpansionDlg::GRID_LAYERS)->isEnabled());
    EditCell(page->LayerGrid(), 0, 0, "2");
    EditCell(page->LayerGrid(), 0, 2, "7");
    page->LayerGrid()->SelectRow(0);
    page->OnInsert(CExpansionDlg::GRID_LAYERS);
    // Insert proposes the chosen row's count plus one, 2 + 1 = 3, and keeps its materials, so the
    // 7 in column 2 is not typed again for this row.
    QCOMPARE(page->LayerGrid()->GetItemText(1, 0), std::string("3"));
    EditCell(page->LayerGrid(), 1, 0, "4");
    EditCell(page->LayerGrid(), 1, 1, "0");
    page->OnAdd(CExpansionDlg::GRID_SURFACES);
    EditCell(page->SurfaceGrid(), 0, 1, "9");
    EditCell(page->SurfaceGrid(), 0, 2, "8"); // beyond the top plane: becomes 1
    page->OnAdd(CExpansionDlg::GRID_SURFACES);
    // Columns 0 and 1 are left as the page proposes them. The file expected later shows 1 and 9
    // there, the same ids as in the row above.
    EditCell(page->SurfaceGrid(), 1, 2, "3");
    EditCell(page->SurfaceGrid(), 1, 3, "-1");
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. The tests type into the page, call Apply and then compare the document's
// expansion, the text written from it and the last message recorded by the platform.
class ExpansionPageTest : public QObject {
    Q_OBJECT
private slots:
    // A field is found by its caption as the user reads it, without the caption's colon.
    void fieldsAreNamedByTheirCaptions() {
        Fixture f;
        auto* page = f.Show();
        QVERIFY(page);
        // The tests that drive the page by caption, through SetAll and Press, pass these same
        // words, so a caption changed on the page has to be changed in those calls too.
        QCOMPARE(page->CoordList()->accessibleName(), QStringLiteral("Coordinate system ID"));
        QCOMPARE(page->BaseEdit()->accessibleName(), QStringLiteral("Base plane"));
    }

    void applyWritesTheFileThePreviewDraws() {
        Fixture f;
        auto* page = f.Show();
        QVERIFY(page);
        // Opening the page finds the two base materials of the fixture and reports them, which
        // gives the layer grid its three columns: the division count and one for each base
        // material.
        QCOMPARE(f.rec.LastText(), std::string("    2 materials added in base plane"));
        QCOMPARE(page->LayerGrid()->GetColumnCount(), 3);
        QVERIFY(f.doc.m_geometry.m_expansion.m_baseMaterialIds.empty()); // only Apply stores
        FillPage(page);
        QVERIFY(f.doc.m_geometry.m_expansion.m_layers.empty());
        QVERIFY(page->Apply());
        // FillPage left this button off after the first layer row; a successful Apply turns it on
        // again.
        QVERIFY(page->AddButton(CExpansionDlg::GRID_LAYERS)->isEnabled());

        // A reference into the document, not a copy, so the checks after the second Apply below
        // see the new state.
        const expansion::CExpansion& e = f.doc.m_geometry.m_expansion;
        QCOMPARE(e.m_layers.size(), size_t(2));
        // The grid has no column for an interval's start. Apply takes it from the top of the
        // interval before, so the second one starts at 10.
        QCOMPARE(e.m_zDivisions[1].m_zStart, 10.0);
        QCOMPARE(e.m_copySurfaces[0].m_layerPosition, 1);
        QCOMPARE(e.m_copySurfaces[1].m_sign, -1);
        // Id 7 on a base material of dimension 2 is a new volume with its material.
        QCOMPARE(f.doc.m_pMesh->GetPropertyDimension(7), 3);
        QVERIFY(f.doc.m_materials.FindMaterial(MATERIAL_VOLUME, 7));
        // A copy surface's material is registered as a surface, unlike the layer material 7, which
        // becomes a volume.
        QCOMPARE(f.doc.m_pMesh->GetPropertyDimension(9), 2);
        QCOMPARE(page->LayerGrid()->GetItemText(1, 1), std::string("0"));
        // The typed 8 was corrected on Apply, and the cell shows the stored 1 rather than the text
        // the user entered.
        QCOMPARE(page->SurfaceGrid()->GetItemText(0, 2), std::string("1"));

        ScratchDir dir;
        QCOMPARE(f.doc.m_geometry.m_expansion.WriteExpansionFile(dir / "2D_to_3D", *f.doc.m_pMesh), 1);
        const std::string file = ReadFileBytes(dir / "2D_to_3D");
        // Leading and trailing line breaks make each text match whole lines only. The z lines
        // carry the number of the first layer above the plane: 1 at z 0, 1 + 2 = 3 at z 10, 3 + 4
        // = 7 at z 30, the last without a ratio. Layer rows become ranges, 1 to 2 and then 3 to 6,
        // followed by one material id per base material. Copy surfaces end in sign times layer, so
        // layer 3 with sign -1 is written as -3.
        for (const char* line : {"\n    6               2             2                2              0           2      "
                                 "    0\n",
                                 "\n    1                    0                    1\n",
                                 "\n    3                   10                  1.5\n", "\n    7                   30\n",
                                 "\n                        1    2\n", "\n         1      2       1    7\n",
                                 "\n         3      6       0    7\n", "\n    1        9        1\n",
                                 "\n    1        9       -3\n"})
            QVERIFY2(file.find(line) != std::string::npos, (file + "\nmissing:[" + line + "]").c_str());

        // The preview's layers: interval 1 begins in the second row; a row switched off leaves a gap.
        QCOMPARE(e.FindLayerRow(0, 1), 0);
        // Row 0 covers the two layers of interval 0, so the first layer of interval 1, the third
        // overall, falls into row 1. That row ends with layer 6 at the top of the stack, z 30.
        QCOMPARE(e.FindLayerRow(1, 0), 1);
        QCOMPARE(e.GetLayerRowZ(1, 1), 30.0);
        // Unchecking only changes the grid; the lookup gives -1 for the row once Apply has stored
        // it as not visible.
        page->LayerGrid()->SetCheck(1, false);
        QVERIFY(page->Apply());
        QCOMPARE(e.FindLayerRow(1, 0), -1);
    }

    // A copy surface's layer and sign as typed: G + 1 (the top plane, G = 6 layers here) and 0
    // are kept, a layer below 0 or above G + 1 becomes 1; a sign below 0 is -1, any other +1.
    void copySurfaceLayerAndSign_data() {
        // The limits in the rows come from the intervals of FillPage: with 2 + 4 = 6 layers, 7 is
        // the last layer number kept and 8 the first one replaced.
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<int>("storedLayer");
        QTest::addColumn<int>("storedSign");
        QTest::newRow("top plane") << "7" << "1" << 7 << 1;
        QTest::newRow("top plane, below") << "7" << "-1" << 7 << -1;
        QTest::newRow("above the top") << "8" << "-1" << 1 << -1;
        QTest::newRow("layer 0") << "0" << "1" << 0 << 1;
        QTest::newRow("below 0") << "-1" << "1" << 1 << 1;
        QTest::newRow("sign 0") << "3" << "0" << 3 << 1;
        QTest::newRow("sign -5") << "3" << "-5" << 3 << -1;
        QTest::newRow("sign 5") << "2" << "5" << 2 << 1;
    }
    void copySurfaceLayerAndSign() {
        QFETCH(QString, layer);
        QFETCH(QString, sign);
        QFETCH(int, storedLayer);
        QFETCH(int, storedSign);
        Fixture f;
        auto* page = f.Show();
        FillPage(page);
        // Only the second surface row is changed, over the 3 and -1 that FillPage typed. The first
        // row serves as a control that must keep its corrected layer 1.
        EditCell(page->SurfaceGrid(), 1, 2, layer);
        EditCell(page->SurfaceGrid(), 1, 3, sign);
        QVERIFY(page->Apply());
        const expansion::CExpansion& e = f.doc.m_geometry.m_expansion;
        QCOMPARE(e.GetTotalLayers(), 6);
        QCOMPARE(e.m_copySurfaces[1].m_layerPosition, storedLayer);
        QCOMPARE(e.m_copySurfaces[1].m_sign, storedSign);
        QCOMPARE(e.m_copySurfaces[0].m_layerPosition, 1); // the other row as it was
        // The cell has to follow the stored value, so a typed 8 reads 1 after Apply.
        QCOMPARE(page->SurfaceGrid()->GetItemText(1, 2), std::to_string(storedLayer));
        ScratchDir dir;
        QCOMPARE(f.doc.m_geometry.m_expansion.WriteExpansionFile(dir / "2D_to_3D", *f.doc.m_pMesh), 1);
        // The file has no column for the sign; it holds the product, 7 with -1 giving -7. For
        // layer 0 the product is 0 whatever the sign, so there only the member check above tells
        // the sign.
        HOLDS_LINES(ReadFileBytes(dir / "2D_to_3D"), userdriver::Printed("    1        9    %5d\n", storedSign * storedLayer));
    }

    // Opened on a filled expansion, every cell and field shows its own value, and an Apply of
    // what is shown stores and writes the expansion exactly as it was.
    void reopenedOnAFilledExpansionShowsEveryValue() {
        Fixture f;
        // The system is appended behind the one a new document already has, so its position is 1
        // while its id is 3. Two different numbers show up a mix of m_coordIndex and m_coordId.
        f.doc.m_coords.emplace_back();
        f.doc.m_coords.back().m_id = 3;
        expansion::CExpansion& e = f.doc.m_geometry.m_expansion;
        e.m_baseMaterialIds = {1, 2};
        // The counts are members apart from the vectors, so filling the expansion by hand means
        // setting both.
        e.m_noBaseMatIds = 2;
        e.m_zDivisions.resize(2);
        // The order is start, top, divisions, ratio. The fractions are exact in binary, so they
        // can be compared and printed without rounding.
        e.m_zDivisions[0] = {0.5, 10.25, 2, 1.5};
        e.m_zDivisions[1] = {10.25, 30.75, 4, 0.625};
        e.m_noZData = 2;
        e.m_baseZ = 0.5;
        e.m_layers.resize(2);
        e.m_layers[0].m_layerCount = 3;
        // A layer stores the index of a mesh property, not its id, one for each base material. The
        // ids are crossed here, 2 over base material 1 and 1 over base material 2, so that swapped
        // columns would be noticed.
        e.m_layers[0].m_materialIndex[0] = f.doc.m_pMesh->FindPropertyIndex(2);
        e.m_layers[0].m_materialIndex[1] = f.doc.m_pMesh->FindPropertyIndex(1);
        e.m_layers[1].m_layerCount = 3;
        e.m_layers[1].m_visible = 0;
        // The entry for the first base material keeps its default, which the grid shows as 0,
        // meaning no material.
        e.m_layers[1].m_materialIndex[1] = f.doc.m_pMesh->FindPropertyIndex(2);
        e.m_noLayersData = 2;
        e.m_copySurfaces = {{1, 2, 3, -1}, {2, 1, 5, 1}};
        e.m_noSurfaces = 2;
        e.m_coordId = 3;
        e.m_coordIndex = 1;
        e.m_rotation = 1;
        ScratchDir dir;
        // Written before the page is opened, so that nothing the page does on loading can slip
        // into the text compared against.
        QCOMPARE(e.WriteExpansionFile(dir / "before", *f.doc.m_pMesh), 1);

        auto* page = f.Show();
        QVERIFY(page);
        auto cells = [](CTableCtrl* grid) {
            std::vector<std::string> texts;
            for (int r = 0; r < grid->GetItemCount(); ++r)
                for (int c = 0; c < grid->GetColumnCount(); ++c)
                    texts.push_back(grid->GetItemText(r, c));
            return texts;
        };
        // Read row by row as divisions, ratio, top. The start of the first interval appears in the
        // base plane field instead.
        QCOMPARE(cells(page->ZGrid()), (std::vector<std::string>{"2", "1.5", "10.25", "4", "0.625", "30.75"}));
        QCOMPARE(cells(page->LayerGrid()), (std::vector<std::string>{"3", "2", "1", "3", "0", "2"}));
        QVERIFY(page->LayerGrid()->GetCheck(0));
        QVERIFY(!page->LayerGrid()->GetCheck(1));
        QCOMPARE(cells(page->SurfaceGrid()), (std::vector<std::string>{"1", "2", "3", "-1", "2", "1", "5", "1"}));
        QCOMPARE(page->BaseEdit()->text(), QString("0.5"));
        QCOMPARE(page->CoordList()->currentText(), QString("COORD[3]"));
        QVERIFY(page->RotationCheck()->isChecked());

        // No cell was edited, so the page is marked as changed by hand before Apply.
        page->SetModified(true);
        QVERIFY(page->Apply());
        QCOMPARE(e.m_zDivisions[1].m_ratio, 0.625);
        QCOMPARE(e.m_copySurfaces[0].m_materialId, 2);
        QCOMPARE(e.m_copySurfaces[0].m_sign, -1);
        QCOMPARE(e.m_layers[1].m_visible, 0);
        QCOMPARE(e.WriteExpansionFile(dir / "after", *f.doc.m_pMesh), 1);
        // Comparing the whole files covers the values that are not checked one by one above.
        QCOMPARE(ReadFileBytes(dir / "after"), ReadFileBytes(dir / "before"));
    }

    void refusedRowsStoreNothing_data() {
        QTest::addColumn<int>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The grid number picks from the grids array in the test, 0 for intervals and 1 for layer
        // rows. Rows and columns count from 0 while the message counts rows from 1, so row 1 is
        // reported as [2].
        QTest::newRow("z division 100") << 0 << 1 << 0 << "100" << "Z Division [2]: \nPlease enter an integer between 1 and 99";
        QTest::newRow("layer division 0") << 1 << 1 << 0 << "0" << "Layer [2] division: \nPlease enter an integer between 1 and 99";
        QTest::newRow("material text") << 1 << 1 << 2 << "abc" << "Layer [2] material: \nPlease enter an integer";
        QTest::newRow("z top text") << 0 << 0 << 2 << "x" << "Z Division [1]: \nPlease enter a number";
    }
    void refusedRowsStoreNothing() {
        QFETCH(int, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        auto* page = f.Show();
        FillPage(page);
        CTableCtrl* grids[2] = {page->ZGrid(), page->LayerGrid()};
        grids[grid]->SetItem(row, column, text.toStdString());
        // The other row is chosen first, so that the selection found at the end can only be right
        // if Apply moved it to the refused row.
        grids[grid]->SelectRow(row == 0 ? 1 : 0);
        const size_t materials = f.doc.m_materials.m_materials.size();
        // Valid changes are made beside the bad cell, to show that a refusal holds back the whole
        // page and not just the row at fault.
        DRIVE(userdriver::SetAll(page, {{"Is rotation", "on"}, {"Base plane", "0.5"}}));
        QVERIFY(!page->Apply());
        QCOMPARE(f.doc.m_geometry.m_expansion.m_rotation, 0);
        QCOMPARE(f.doc.m_geometry.m_expansion.m_baseZ, 0.0);
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QVERIFY(f.doc.m_geometry.m_expansion.m_layers.empty());
        QVERIFY(f.doc.m_geometry.m_expansion.m_zDivisions.empty());
        // FillPage typed id 7 into valid cells too. It must stay unknown to the mesh, so the rows
        // have to be checked before any id is registered.
        QCOMPARE(f.doc.m_pMesh->FindPropertyIndex(7), -1);
        QCOMPARE(f.doc.m_materials.m_materials.size(), materials);
        // The edits are still waiting to be stored, so the button stays on for another try.
        QVERIFY(page->ApplyButton()->isEnabled());
        // The row refused is the one left chosen, for the user to mend.
        QCOMPARE(grids[grid]->GetSelectionMark(), row);
        // A refused division count is replaced by 1 in its cell. The material and z texts are not
        // checked here.
        if (column == 0)
            QCOMPARE(grids[grid]->GetItemText(row, 0), std::string("1"));
    }

    // Each count of the expansion follows the rows of its own grid, whatever the others hold
    // (two base materials here).
    void countsFollowTheirOwnRows_data() {
        QTest::addColumn<int>("layers");
        QTest::addColumn<int>("intervals");
        QTest::addColumn<int>("surfaces");
        // The rows use numbers that differ from the two base materials and mostly from each other,
        // so a count taken from the wrong list fails in at least one of them.
        QTest::newRow("one of each but surfaces") << 1 << 1 << 0;
        QTest::newRow("three layer rows") << 3 << 1 << 1;
        QTest::newRow("three intervals and surfaces") << 1 << 3 << 3;
    }
    void countsFollowTheirOwnRows() {
        QFETCH(int, layers);
        QFETCH(int, intervals);
        QFETCH(int, surfaces);
        Fixture f;
        auto* page = f.Show();
        for (int i = 0; i < intervals; ++i)
            page->OnAdd(CExpansionDlg::GRID_Z);
        page->OnAdd(CExpansionDlg::GRID_LAYERS);
        // The first layer row comes from Add, which then switches itself off, so the loop starts
        // at 1 and inserts the rest. For one layer row it does not run.
        for (int i = 1; i < layers; ++i)
            page->OnInsert(CExpansionDlg::GRID_LAYERS);
        for (int i = 0; i < surfaces; ++i)
            page->OnAdd(CExpansionDlg::GRID_SURFACES);
        QVERIFY2(page->Apply(), f.rec.LastText().c_str());
        const expansion::CExpansion& e = f.doc.m_geometry.m_expansion;
        QCOMPARE(e.m_noBaseMatIds, 2);
        QCOMPARE(e.m_layers.size(), size_t(layers));
        QCOMPARE(e.m_noLayersData, layers);
        QCOMPARE(e.m_zDivisions.size(), size_t(intervals));
        QCOMPARE(e.m_noZData, intervals);
        QCOMPARE(e.m_copySurfaces.size(), size_t(surfaces));
        QCOMPARE(e.m_noSurfaces, surfaces);
    }

    // The controls beside the grids, each a value of its own: the rotation, the base plane and
    // the coordinate system reach their members and their places in the file.
    void everyControlReachesItsMemberAndLine() {
        Fixture f;
        // Added before the page is shown, so that its list can offer COORD[3].
        f.doc.m_coords.emplace_back();
        f.doc.m_coords.back().m_id = 3;
        auto* page = f.Show();
        FillPage(page);
        DRIVE(userdriver::SetAll(page, {{"Is rotation", "on"}, {"Base plane", "0.5"}, {"Coordinate system ID", "COORD[3]"}}));
        DRIVE(userdriver::Press(page, "Apply"));
        expansion::CExpansion& e = f.doc.m_geometry.m_expansion;
        QCOMPARE(e.m_rotation, 1);
        QCOMPARE(e.m_baseZ, 0.5);
        QCOMPARE(e.m_coordId, 3);
        QCOMPARE(e.m_coordIndex, 1);
        // The base plane is kept as m_baseZ and is also where the first interval starts, so 0.5
        // turns up in both places.
        QCOMPARE(e.m_zDivisions[0].m_zStart, 0.5);
        ScratchDir dir;
        QCOMPARE(e.WriteExpansionFile(dir / "2D_to_3D", *f.doc.m_pMesh), 1);
        const std::string file = ReadFileBytes(dir / "2D_to_3D");
        // The two values that differ from a page left alone are COORD_ID, 3 for the id and not the
        // position 1, and the last column, 1 for the rotation.
        HOLDS_LINES(file, "* NO_LAYERS * NO_BASE_MAT_IDS * NO_LAYERS_DATA * NO_Z_DATA * COORD_ID * NO_SURFACES * EX_DIREC *\n"
                          "    6               2             2                2              3           2          1\n");
        // Only the first plane moves with the base plane. The others keep their typed tops, 10 and
        // 30.
        HOLDS_LINES(file, "* LAYER_NO * Z_COORDINATE * DIVISION RATIO  *\n"
                          "    1                  0.5                    1\n"
                          "    3                   10                  1.5\n"
                          "    7                   30\n");
    }

    // The division counts of both grids at both of their limits: 1 and 99 are taken, 0 and 100
    // refused with the row's message, and a refused Apply stores nothing, the rotation neither.
    void divisionsAtTheirLimits_data() {
        // Each entry names a grid by its caption, then the lowest and highest count taken and the
        // two just outside them.
        pagetest::RangeRows({{"Coordinate in expansion direction", "1", "99", "0", "100"},
                             {"Material layers", "1", "99", "0", "100"}});
    }
    void divisionsAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        auto* page = f.Show();
        FillPage(page);
        // The text "1 0=99" puts 99 into row 1, column 0 of the named grid, the second row's
        // division count. The two grids then no longer add up to the same number of layers, 2 + 99
        // = 101 against 6, and Apply is still expected to take it.
        DRIVE(userdriver::SetAll(page, {{field, "1 0=" + text}, {"Is rotation", "on"}}));
        const bool z = field == "Coordinate in expansion direction";
        QCOMPARE(page->Apply(), taken);
        const expansion::CExpansion& e = f.doc.m_geometry.m_expansion;
        // The rotation is switched on in both cases, so it tells whether Apply stored the page or
        // left the document at 0.
        QCOMPARE(e.m_rotation, taken ? 1 : 0);
        if (taken)
            QCOMPARE(z ? e.m_zDivisions[1].m_divisions : e.m_layers[1].m_layerCount, text.toInt());
        else
            QCOMPARE(QString::fromStdString(f.rec.LastText()),
                     QString(z ? "Z Division [2]: \nPlease enter an integer between 1 and 99"
                                       : "Layer [2] division: \nPlease enter an integer between 1 and 99"));
    }

    // The checks come one at a time: the missing interval is reported first, and the coordinate
    // system only once an interval is there.
    void layersWithoutIntervalOrCoordinateAreRefused() {
        Fixture f;
        auto* page = f.Show();
        page->OnAdd(CExpansionDlg::GRID_LAYERS);
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Add a coordinate in expansion direction before Apply."));
        page->OnAdd(CExpansionDlg::GRID_Z);
        // Index -1 leaves a QComboBox with no choice at all.
        page->CoordList()->setCurrentIndex(-1);
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("Select the coordinate system of the expansion."));
        QVERIFY(f.doc.m_geometry.m_expansion.m_layers.empty());
        // Without layer rows only the rotation flag is stored.
        page->OnDelete(CExpansionDlg::GRID_LAYERS);
        page->RotationCheck()->setChecked(true);
        // The interval is still in its grid and no coordinate system is chosen, yet Apply
        // succeeds: both are demanded only when there are layer rows.
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_geometry.m_expansion.m_rotation, 1);
        QVERIFY(f.doc.m_geometry.m_expansion.m_zDivisions.empty());
    }

    // Insert with the middle of three rows chosen adds a row right after it that follows that
    // row in each grid: an interval topping it by 1, a layer row of its materials one division
    // on, a copy of its surface; the other rows stay.
    void insertFollowsTheChosenRow_data() {
        QTest::addColumn<int>("grid");
        QTest::newRow("intervals") << int(CExpansionDlg::GRID_Z);
        QTest::newRow("layers") << int(CExpansionDlg::GRID_LAYERS);
        QTest::newRow("copy surfaces") << int(CExpansionDlg::GRID_SURFACES);
    }
    void insertFollowsTheChosenRow() {
        QFETCH(int, grid);
        Fixture f;
        // The ids must be in the mesh before the loop below, which asks for their property
        // indices.
        for (int id : {3, 5, 7, 9})
            f.doc.m_pMesh->FindOrAddProperty(id, 3);
        expansion::CExpansion& e = f.doc.m_geometry.m_expansion;
        e.m_baseMaterialIds = {1, 2};
        e.m_noBaseMatIds = 2;
        // Gives three rows that differ in each grid: tops 2.5, 5 and 7.5, layer counts 2, 5 and 8,
        // layer materials 3/5, 5/7 and 7/9, and surface materials 3, 5 and 7. Only the middle
        // surface has sign -1, so a copy of a neighbour could not pass for a copy of the chosen
        // row.
        for (int k = 0; k < 3; ++k) {
            e.m_zDivisions.push_back({0, 2.5 * (k + 1), 2 + k, 1.25 + k});
            expansion::CExpansionLayer layer;
            layer.m_layerCount = 2 + 3 * k;
            layer.m_materialIndex[0] = f.doc.m_pMesh->FindPropertyIndex(3 + 2 * k);
            layer.m_materialIndex[1] = f.doc.m_pMesh->FindPropertyIndex(5 + 2 * k);
            e.m_layers.push_back(layer);
            e.m_copySurfaces.push_back({1 + k, 3 + 2 * k, 2 + k, k == 1 ? -1 : 1});
        }
        e.m_noZData = e.m_noLayersData = e.m_noSurfaces = 3;
        auto* page = f.Show();
        QVERIFY(page);
        CTableCtrl* table = grid == CExpansionDlg::GRID_Z ? page->ZGrid()
                            : grid == CExpansionDlg::GRID_LAYERS ? page->LayerGrid() : page->SurfaceGrid();
        auto row = [table](int r) {
            std::vector<std::string> cells;
            for (int c = 0; c < table->GetColumnCount(); ++c)
                cells.push_back(table->GetItemText(r, c));
            return cells;
        };
        QCOMPARE(table->GetItemCount(), 3);
        // The texts are taken before the insertion; the old last row is then looked for at index
        // 3.
        const std::vector<std::string> before[3] = {row(0), row(1), row(2)};
        table->SelectRow(1);
        page->OnInsert(grid);
        QCOMPARE(table->GetItemCount(), 4);
        QCOMPARE(row(0), before[0]);
        QCOMPARE(row(1), before[1]);
        QCOMPARE(row(3), before[2]);
        // The choice moves to the new row, so a further Insert would follow that one.
        QCOMPARE(table->GetSelectionMark(), 2);
        std::vector<std::string> expected = before[1];
        if (grid == CExpansionDlg::GRID_Z) {
            // An interval is not copied: it starts with one division and ratio 1, and its top is
            // the chosen 5 plus 1.
            expected = {"1", "1", "6"};
        } else if (grid == CExpansionDlg::GRID_LAYERS) {
            // The middle layer row 5, 5, 7 gives 6, 5, 7. A copy surface takes neither branch and
            // is expected unchanged as 2, 5, 3, -1.
            expected[0] = std::to_string(std::stoi(before[1][0]) + 1);
        }
        QCOMPARE(row(2), expected);
    }

    // A layer's material id registers in the mesh one dimension above its base material: over
    // a surface a volume (and a volume material), over a line a surface; an id the mesh holds
    // as a surface over a surface becomes a volume. One layer row, so that no other row
    // registers the id again.
    void layerIdsRegisterOneDimensionAboveTheirBase_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("dimension");
        QTest::addColumn<bool>("volumeMaterial");
        QTest::newRow("new id over a surface") << 1 << 7 << 3 << true;
        QTest::newRow("new id over a line") << 3 << 8 << 2 << false;
        QTest::newRow("surface id over a surface") << 1 << 2 << 3 << true;
    }
    void layerIdsRegisterOneDimensionAboveTheirBase() {
        QFETCH(int, column);
        QFETCH(int, id);
        QFETCH(int, dimension);
        QFETCH(bool, volumeMaterial);
        Fixture f;
        f.doc.m_pMesh->FindOrAddProperty(3, 1); // a line base material
        auto* page = f.Show();
        QVERIFY(page);
        QCOMPARE(page->LayerGrid()->GetColumnCount(), 4);
        // Needed only because Apply refuses layer rows without an interval.
        page->OnAdd(CExpansionDlg::GRID_Z);
        page->OnAdd(CExpansionDlg::GRID_LAYERS);
        // The other columns are set to 0, no material, in place of the ids the page proposes, so
        // that only the tested id is registered.
        for (int c = 1; c <= 3; ++c)
            EditCell(page->LayerGrid(), 0, c, c == column ? QString::number(id) : QString("0"));
        QVERIFY(!f.doc.m_materials.FindMaterial(MATERIAL_VOLUME, id));
        QVERIFY2(page->Apply(), f.rec.LastText().c_str());
        QCOMPARE(f.doc.m_pMesh->GetPropertyDimension(id), dimension);
        QCOMPARE(f.doc.m_materials.FindMaterial(MATERIAL_VOLUME, id) != nullptr, volumeMaterial);
        // Column 0 is the division count, so the entry for a base material is one below its
        // column: column 3 is index 2. What is stored is the property's index, which is looked up
        // after Apply because a new id has none before.
        QCOMPARE(f.doc.m_geometry.m_expansion.m_layers[0].m_materialIndex[size_t(column - 1)],
                 f.doc.m_pMesh->FindPropertyIndex(id));
    }

    // Every layer row deleted and applied: the expansion has none, and the page opened again
    // shows none.
    void deletingEveryLayerRowIsApplied() {
        Fixture f;
        auto* page = f.Show();
        FillPage(page);
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_geometry.m_expansion.m_layers.size(), size_t(2));
        // Only the first deletion has its row chosen here. The second relies on the page leaving
        // the remaining row chosen, and the count of 0 proves that it does.
        page->LayerGrid()->SelectRow(1);
        page->OnDelete(CExpansionDlg::GRID_LAYERS);
        page->OnDelete(CExpansionDlg::GRID_LAYERS);
        QCOMPARE(page->LayerGrid()->GetItemCount(), 0);
        QVERIFY(page->Apply());
        QVERIFY(f.doc.m_geometry.m_expansion.m_layers.empty());
        QCOMPARE(f.doc.m_geometry.m_expansion.m_noLayersData, 0);
        // Shows the page again, so the empty grid is read from the document and not left over from
        // the deletions.
        QCOMPARE(f.Show()->LayerGrid()->GetItemCount(), 0);
    }
};

// Supplies main with the application object that widgets need. The moc output is included below it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(ExpansionPageTest)
#include "ExpansionPageTest.moc"
