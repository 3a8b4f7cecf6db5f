// The MAGNET page and its distribution dialog: each input type stored into the block, the
// coordinate system kept by its id, and distribution files written, read and refused.

#include "PageFixture.h"
#include "ScratchFolder.h"
#include "UserDriver.h"

#include "common/gui/ColorEdit.h"
#include "analysis/TimeEvolution.h"
#include "common/gui/TableCtrl.h"
#include "sources/EditorFiles.h"
#include "sources/MagnetFieldSource.h"
#include "sources/gui/MagnetPage.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include <fstream>

using namespace fieldSource;

namespace {

// Puts a magnet straight into the document, which owns it; the returned pointer serves the checks.
// The type is set by hand here. The magnet starts without materials, and tests add them through
// the page or directly.
CFieldSourceMAGNET* AddMagnet(CTOLVDoc& doc, int seriesNo = 1) {
    auto magnet = std::make_unique<CFieldSourceMAGNET>();
    magnet->m_type = SOURCE_MAGNET;
    magnet->m_seriesNo = seriesNo;
    auto* p = magnet.get();
    doc.m_fieldSources.m_sources.push_back(std::move(magnet));
    return p;
}

// Replaces the document's materials with ids 1 and 2. In the page's list these are rows 0 and 1,
// so row 1 stands for id 2, and a stored row could not pass for an id.
void Materials(CTOLVDoc& doc) {
    doc.m_materials.Reset();
    for (int id : {1, 2})
        doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(id));
}

// Writes the first source of the document, so it fits tests that have one magnet. The text comes
// from the same Write and context that the magnet has in the document.
std::string Block(CTOLVDoc& doc) {
    return Written([&](std::FILE* file) { doc.m_fieldSources.GetAt(0)->Write(file, doc.SourceContext()); });
}

} // namespace

class MagnetPageTest : public QObject {
    Q_OBJECT
private slots:
    // The coordinate combo lists systems by position; the material keeps the system's id.
    void regularMagnetStoresTheCoordinateId() {
        PageFixture f;
        Materials(f.doc);
        CCoord local;
        local.m_id = 5;
        f.doc.m_coords.push_back(local);
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc);
        auto* page = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        QVERIFY(page);
        // Nothing is included in the magnet yet, so there is no material to delete.
        QVERIFY(!page->m_deleteMaterial->isEnabled());
        page->m_materials->SelectRow(1);
        page->OnAddMaterial();
        QCOMPARE(magnet->m_materials.size(), std::size_t(1)); // at once
        // A newly added material starts magnetised along z with the components 0, 0 and 1. The
        // page must show these values at once, which the next line checks on its Mz field.
        QCOMPARE(magnet->m_materials[0].m_m[2], 1.0);
        QCOMPARE(page->m_editM[2]->text(), QString("1"));
        // Row 1 is the system with id 5, row 0 the global one. Unlike the added material, this
        // choice is checked after Apply.
        page->m_comboCoord->setCurrentIndex(1);
        page->m_editM[0]->setText("0.1");
        QVERIFY(page->Apply());
        QCOMPARE(magnet->m_materials[0].m_coordId, 5);
        // The material line reads id 2, system id 5, the typed 0.1, and the untouched components 0
        // and 1 of the new material.
        QCOMPARE(QString::fromStdString(Block(f.doc)),
                 QString("* MAGNET * SERIES_ID * TIME_ID * NO_MAT_ID * INPUT_TYPE *\n"
                         "MAGNET           1             0           1       0\n"
                         "*  MAT_ID * COORD_ID *  MX or MR  *   MY or MT  *    MZ   *\n"
                         "     2      5            0.1              0              1\n"));
        // Shown again by its id, also after the list moved.
        f.doc.m_coords.insert(f.doc.m_coords.begin() + 1, CCoord());
        // The inserted system takes position 1 and pushes the one with id 5 to position 2. The
        // material still holds 5, so a page that looks the system up by its id must now select row
        // 2.
        f.doc.m_coords[1].m_id = 3;
        auto* again = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        QCOMPARE(again->m_comboCoord->currentIndex(), 2);
    }

    // Each field of a magnet shows its own member, and a value of its own typed into it reaches
    // that member alone and its column of the block.
    void everyFieldReachesItsMemberAndColumn_data() {
        // Five fields, six rows: Mz is tried in both input types, since it is written in both,
        // while poles and angle are tried in the orders type, whose block has a line for them.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("member"); // Mx, My, Mz, poles, angle
        QTest::addColumn<QString>("typed");
        // The components have eight significant digits, as many as the block's %14.8g prints. A
        // value with more would be rounded on the way out. Signs and sizes vary to try plain and
        // exponent notation.
        QTest::newRow("Mx") << "Mx [T]" << int(MAGNET_REGULAR) << 0 << "-1.2345678";
        QTest::newRow("My") << "My [T]" << int(MAGNET_REGULAR) << 1 << "2.3456789e-05";
        QTest::newRow("Mz") << "Mz [T]" << int(MAGNET_REGULAR) << 2 << "34567.891";
        QTest::newRow("Mz of orders") << "Mz [T]" << int(MAGNET_ORDERS) << 2 << "-0.45678912";
        QTest::newRow("poles") << "Orders/No. poles" << int(MAGNET_ORDERS) << 3 << "12";
        QTest::newRow("angle") << "Orders/Angle" << int(MAGNET_ORDERS) << 4 << "-45.678912";
    }
    void everyFieldReachesItsMemberAndColumn() {
        QFETCH(QString, field);
        QFETCH(int, type);
        QFETCH(int, member);
        QFETCH(QString, typed);
        PageFixture f;
        Materials(f.doc);
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc);
        // The type is set before the page is built, so the page opens in it and the test need not
        // choose it.
        magnet->m_inputType = type;
        magnet->m_materials.push_back({});
        magnet->m_materials[0].m_matId = 2;
        magnet->m_materials[0].m_m = {0.125, -0.25, 0.375};
        magnet->m_noPoles = 6;
        magnet->m_angle = 7.5;
        // The expected state of all five members in the order of the member column. The start
        // values differ from one another, so a field connected to the wrong member is noticed
        // before anything is typed.
        std::array<double, 5> v{0.125, -0.25, 0.375, 6, 7.5};
        auto* page = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        const char* captions[5] = {"Mx [T]", "My [T]", "Mz [T]", "Orders/No. poles", "Orders/Angle"};
        // All five fields are read in both input types, including those that the block of the
        // current type does not carry.
        for (int i = 0; i < 5; ++i) {
            auto* edit = qobject_cast<QLineEdit*>(userdriver::Find(page, captions[i]));
            QVERIFY(edit);
            QCOMPARE(edit->text().toDouble(), v[size_t(i)]);
        }
        DRIVE(userdriver::Set(page, field, typed));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());
        // One entry is replaced and then all five are compared, so a value that also leaked into a
        // neighbouring member fails the test. Typing 12 for the poles, for instance, must leave
        // 0.125, -0.25, 0.375 and 7.5 as they were.
        v[size_t(member)] = typed.toDouble();
        const CFieldSourceMagnetElement& m = magnet->m_materials[0];
        QCOMPARE((std::array<double, 5>{m.m_m[0], m.m_m[1], m.m_m[2], double(magnet->m_noPoles), magnet->m_angle}), v);
        std::string lines = userdriver::Printed(" %5d  %5d %14.8g %14.8g %14.8g\n", 2, 0, v[0], v[1], v[2]);
        // In the orders type the line with the number of orders, the poles and the angle comes
        // before the materials. With no orders the table of orders is absent, so the material
        // header follows directly. For the poles row the line holds 0, 12 and 7.5.
        if (type == MAGNET_ORDERS)
            lines = userdriver::Printed("%5d %5d %19.14lf\n", 0, int(v[3]), v[4]) +
                    "*  MAT_ID * COORD_ID *  MX or MR  *   MY or MT  *    MZ   *\n" + lines;
        HOLDS_LINES(Block(f.doc), lines);
    }

    // A magnet of two materials: the page shows the material chosen in the list, and a value of
    // its own typed into every field reaches that material and the magnet alone, its column of
    // the block, and the same field when the page is opened again on that material.
    void everyFieldOfTheChosenMaterialRoundTrips_data() {
        // The second material is tried in both types and the first in the regular one. A page that
        // worked on the first material whatever the selection would pass the first row and fail
        // the others.
        QTest::addColumn<int>("material"); // row of "Included in MAGNET"
        QTest::addColumn<int>("type");
        QTest::newRow("first material, regular") << 0 << int(MAGNET_REGULAR);
        QTest::newRow("second material, regular") << 1 << int(MAGNET_REGULAR);
        QTest::newRow("second material, orders") << 1 << int(MAGNET_ORDERS);
    }
    void everyFieldOfTheChosenMaterialRoundTrips() {
        QFETCH(int, material);
        QFETCH(int, type);
        PageFixture f;
        Materials(f.doc);
        CCoord local;
        local.m_id = 5;
        f.doc.m_coords.push_back(local);
        auto evolution = std::make_unique<CTimeEvolution>();
        evolution->m_timeId = 4;
        f.doc.m_timeEvolutions.push_back(std::move(evolution));
        // The ID 3 and the time id 1 set here differ from the 17 and 4 entered later, so a field
        // that is not stored is noticed.
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc, 3);
        magnet->m_timeId = 1;
        magnet->m_inputType = type;
        magnet->m_noPoles = 6;
        magnet->m_angle = 7.5;
        magnet->m_materials.resize(2);
        // The first material stays in the global system and the second gets id 5. Material number
        // i thus starts with the name coordNames[i], which the lookups below rely on.
        magnet->m_materials[0].m_matId = 1;
        magnet->m_materials[0].m_m = {0.125, -0.25, 0.375};
        magnet->m_materials[1].m_matId = 2;
        magnet->m_materials[1].m_coordId = 5;
        magnet->m_materials[1].m_m = {-0.5, 0.625, -0.75};
        // A copy and not a reference, taken before the page is touched. It is what the material
        // that was not chosen must still equal after Apply.
        const CFieldSourceMagnetElement other = magnet->m_materials[size_t(1 - material)];
        const bool orders = type == MAGNET_ORDERS;
        const char* coordNames[2] = {"Global coord. sys.", "COORD[5]"};

        // The fields of the chosen material: what it holds, then what is typed.
        const QStringList captions{"Mx [T]", "My [T]", "Mz [T]", "Orders/No. poles", "Orders/Angle"};
        // Compares numbers and not text, so 34567.891 may be shown in another notation. Poles and
        // angle are left out for a regular magnet. A failed check here returns from the lambda
        // alone, but the test is still marked as failed.
        auto check = [&](CFieldSourceMagnetDlg* page, const QStringList& expected, const QString& coord) {
            for (int i = 0; i < (orders ? 5 : 3); ++i) {
                auto* edit = qobject_cast<QLineEdit*>(userdriver::Find(page, captions[i]));
                QVERIFY2(edit, qPrintable(captions[i]));
                QVERIFY2(edit->text().toDouble() == expected[i].toDouble(), qPrintable(captions[i] + ": " + edit->text()));
            }
            QCOMPARE(page->m_comboCoord->currentText(), coord);
        };
        auto* page = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        // The entry is named by its material id, which in this test is the row plus one: row 0 is
        // material 1.
        DRIVE(userdriver::Set(page, "Included in MAGNET", QString::number(material + 1)));
        // Refers to the live element, so the values have to be turned into expected text now,
        // before the typing and Apply change it.
        const CFieldSourceMagnetElement& held = magnet->m_materials[size_t(material)];
        check(page, {QString::number(held.m_m[0]), QString::number(held.m_m[1]), QString::number(held.m_m[2]), "6", "7.5"},
              coordNames[material]);

        const QStringList typed{"-1.2345678", "2.3456789e-05", "34567.891", "12", "-45.678912"};
        // The two materials swap roles with their systems: the first moves from global to id 5,
        // the second from id 5 to global. Both directions, to an id and back to 0, are covered
        // that way.
        DRIVE(userdriver::SetAll(page, {{"ID", "17"},
                                        {"Time evolution", "4: Equation"},
                                        {"Coordinate system", coordNames[1 - material]},
                                        {captions[0], typed[0]},
                                        {captions[1], typed[1]},
                                        {captions[2], typed[2]}}));
        // The fields for poles and angle belong to the orders type, so they are filled in that
        // case alone.
        if (orders)
            DRIVE(userdriver::SetAll(page, {{captions[3], typed[3]}, {captions[4], typed[4]}}));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());

        QCOMPARE(magnet->m_seriesNo, 17);
        QCOMPARE(magnet->m_timeId, 4);
        const CFieldSourceMagnetElement& m = magnet->m_materials[size_t(material)];
        // The system is chosen by name but stored by id: COORD[5] gives 5 and the global system
        // gives 0.
        QCOMPARE(m.m_coordId, material == 0 ? 5 : 0);
        QCOMPARE((std::vector<double>{m.m_m[0], m.m_m[1], m.m_m[2]}),
                 (std::vector<double>{typed[0].toDouble(), typed[1].toDouble(), typed[2].toDouble()}));
        // An Apply that wrote the fields into the wrong row, or into both, would show up in this
        // material.
        const CFieldSourceMagnetElement& kept = magnet->m_materials[size_t(1 - material)];
        QCOMPARE(kept.m_coordId, other.m_coordId);
        QCOMPARE(kept.m_m, other.m_m);
        // For a regular magnet, Apply must not disturb the poles and the angle, so they keep the 6
        // and 7.5 set at the start.
        QCOMPARE(magnet->m_noPoles, orders ? 12 : 6);
        QCOMPARE(magnet->m_angle, orders ? -45.678912 : 7.5);
        // The columns are the ID 17, the time id 4, the number of materials 2 and the input type.
        std::string lines = userdriver::Printed("MAGNET       %5d         %5d       %5d   %5d\n", 17, 4, 2, type);
        if (orders)
            lines += userdriver::Printed("*  NO_ORDERS   *    NO_POLES  *   ANGLE(deg)   *\n%5d %5d %19.14lf\n", 0, 12, -45.678912);
        HOLDS_LINES(Block(f.doc), lines);
        // The expected lines are built from the members in list order, which checks that both
        // materials are written, one after the other, directly below their header.
        const CFieldSourceMagnetElement* inOrder[2] = {&magnet->m_materials[0], &magnet->m_materials[1]};
        std::string materialLines = "*  MAT_ID * COORD_ID *  MX or MR  *   MY or MT  *    MZ   *\n";
        for (const CFieldSourceMagnetElement* e : inOrder)
            materialLines += userdriver::Printed(" %5d  %5d %14.8g %14.8g %14.8g\n", e->m_matId, e->m_coordId, e->m_m[0],
                                                 e->m_m[1], e->m_m[2]);
        HOLDS_LINES(Block(f.doc), materialLines);
        // The same line once more, now built from the typed text and not from the members. It ties
        // what the user entered to the file without relying on what the magnet holds.
        HOLDS_LINES(Block(f.doc), userdriver::Printed(" %5d  %5d %14.8g %14.8g %14.8g\n", material + 1,
                                                      material == 0 ? 5 : 0, typed[0].toDouble(), typed[1].toDouble(),
                                                      typed[2].toDouble()));

        // Opened again on the same material, every field shows what was stored.
        auto* again = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        QCOMPARE(qobject_cast<QLineEdit*>(userdriver::Find(again, "ID"))->text(), QString("17"));
        QVERIFY(again->m_comboTime->currentText().startsWith("4: "));
        // The material is chosen again because the new page has a selection of its own and takes
        // nothing over from the first page.
        DRIVE(userdriver::Set(again, "Included in MAGNET", QString::number(material + 1)));
        // Expects the system that the material was moved to. A regular magnet shows 6 and 7.5 for
        // poles and angle in the list, though check() does not compare them in that case.
        check(again, {typed[0], typed[1], typed[2], orders ? typed[3] : "6", orders ? typed[4] : "7.5"},
              coordNames[1 - material]);
    }

    // Amplitudes go from the grid's text to the magnet without losing digits, and orders outlive a
    // change of the input type.
    void ordersAreStoredExactly() {
        PageFixture f;
        Materials(f.doc);
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc);
        magnet->m_materials.push_back({});
        auto* page = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        // The rows of the type list are the type numbers, so the constant serves as the row.
        // Choosing it enables the field for the poles.
        page->m_inputType->setCurrentRow(MAGNET_ORDERS);
        QVERIFY(page->m_editPoles->isEnabled());
        page->OnAddOrder();
        page->OnAddOrder();
        page->m_orders->SetCellText(0, 0, "3");
        // Fifteen significant digits, enough to reveal a stop at single precision or at a
        // shortened text on the way.
        page->m_orders->SetCellText(0, 1, "0.123456789012345");
        page->m_orders->SetCellText(1, 0, "5");
        page->m_orders->SetCellText(1, 1, "0.1");
        page->m_editPoles->setText("4");
        QVERIFY(page->Apply());
        QCOMPARE(magnet->m_inputType, int(MAGNET_ORDERS));
        QCOMPARE(magnet->m_noPoles, 4);
        QCOMPARE(magnet->m_orders[0].m_order, 3);
        QCOMPARE(magnet->m_orders[0].m_amplitude, 0.123456789012345);
        QCOMPARE(magnet->m_orders[1].m_amplitude, 0.1);
        // Applied again, nothing drifts; another type leaves the orders alone.
        page->SetModified(true);
        // Nothing was edited since the last Apply, so the page is marked as modified by hand to
        // make it store again. An amplitude rounded when shown in the grid would come back changed
        // from this second pass.
        QVERIFY(page->Apply());
        QCOMPARE(magnet->m_orders[0].m_amplitude, 0.123456789012345);
        page->m_inputType->setCurrentRow(MAGNET_REGULAR);
        QVERIFY(page->Apply());
        QCOMPARE(magnet->m_orders[1].m_order, 5);
    }

    // Orders typed, then a material added: the grid keeps what was typed (it is refilled only
    // when the input type changes), assistive tools read its cells, and Apply stores them.
    void addingAMaterialKeepsTheTypedOrders() {
        PageFixture f;
        Materials(f.doc);
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc);
        // The magnet holds one order before the page opens, so there are both an old row to change
        // and a new row to fill, and a refill from the magnet would undo both.
        magnet->m_orders.resize(1);
        magnet->m_orders[0].m_order = 3;
        magnet->m_orders[0].m_amplitude = 0.5;
        auto* page = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        page->m_inputType->setCurrentRow(MAGNET_ORDERS);
        QCOMPARE(page->m_orders->GetItemCount(), 1);
        page->OnAddOrder();
        // Edits go into the amplitude of the old row and into both cells of the new one. None of
        // this is in the magnet yet, so the grid is the one place that has it.
        pagetest::EditCell(page->m_orders, 0, 1, "0.75");
        pagetest::EditCell(page->m_orders, 1, 0, "5");
        pagetest::EditCell(page->m_orders, 1, 1, "0.25");
        page->m_materials->SelectRow(1);
        // Adding a material refreshes parts of the page while the typed orders are still waiting
        // for Apply. This is the step at which they could be lost.
        page->OnAddMaterial();
        QCOMPARE(page->m_orders->GetItemText(1, 0) + "/" + page->m_orders->GetItemText(1, 1), std::string("5/0.25"));
        // Reads the grid as a screen reader would, through Qt's accessibility interface. It must
        // report the two rows and the text of the cell just typed.
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(page->m_orders);
        QVERIFY(grid && grid->tableInterface());
        QCOMPARE(grid->tableInterface()->rowCount(), 2);
        QAccessibleInterface* cell = grid->tableInterface()->cellAt(1, 1);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("0.25"));
        QVERIFY(page->Apply());
        // The old order 3 is written with the typed 0.75 and not its former 0.5, the new order 5
        // with 0.25. The count of orders is 2, and poles and angle are 0 because nobody set them.
        QCOMPARE(QString::fromStdString(Block(f.doc)),
                 QString("* MAGNET * SERIES_ID * TIME_ID * NO_MAT_ID * INPUT_TYPE *\n"
                         "MAGNET           1             0           1       2\n"
                         "*  NO_ORDERS   *    NO_POLES  *   ANGLE(deg)   *\n"
                         "    2     0    0.00000000000000\n"
                         "* ORDER * AMPLITUDE *\n"
                         "     3      0.75000000000000\n"
                         "     5      0.25000000000000\n"
                         "*  MAT_ID * COORD_ID *  MX or MR  *   MY or MT  *    MZ   *\n"
                         "     2      0              0              0              1\n"));
    }

    // The MAGNET ID's range check at both of its limits.
    void idRangeCheckAtItsLimits() {
        // The limits 1 and 1000000 are taken and their neighbours 0 and 1000001 refused, as are a
        // text and a fraction. The fixture is made anew in each turn, so messages and IDs do not
        // carry over to the next.
        for (auto [text, taken] :
             {std::pair{"1", true}, {"1000000", true}, {"0", false}, {"1000001", false}, {"x", false}, {"2.5", false}}) {
            PageFixture f;
            Materials(f.doc);
            // Starts from 5, which is none of the texts tried, so a refused ID can be told from a
            // stored one.
            CFieldSourceMAGNET* magnet = AddMagnet(f.doc, 5);
            auto* page = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
            page->m_editId->setText(text);
            QVERIFY2(page->Apply() == taken, text);
            QCOMPARE(magnet->m_seriesNo, taken ? QString(text).toInt() : 5);
            QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
            // A refusal leaves the change waiting and Apply enabled, so the user can correct the
            // ID. After a successful Apply nothing is waiting and the button is off.
            QCOMPARE(page->ApplyButton()->isEnabled(), !taken);
        }
    }

    // What the block could not carry is refused before anything is stored.
    void typesTheBlockCannotCarryAreRefused() {
        PageFixture f;
        Materials(f.doc);
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc);
        auto* page = f.Show(new CFieldSourceMagnetDlg(f.doc, 0));
        // The magnet has no material at this point, while a distribution belongs to exactly one.
        // Apply has to refuse, and the button for the distribution dialog is enabled all the same.
        page->m_inputType->setCurrentRow(MAGNET_DISTRIBUTED);
        QVERIFY(page->m_set->isEnabled());
        QCOMPARE(page->m_set->text(), QString("Set Distributed..."));
        QVERIFY(!page->Apply());
        QCOMPARE(f.rec.LastText(), std::string("A distributed magnet needs exactly one material."));
        page->OnSet(); // no material: the dialog is not opened
        QCOMPARE(f.rec.LastText(), std::string("Please add the magnet's material first."));
        page->m_inputType->setCurrentRow(MAGNET_HANDWRITTEN);
        QCOMPARE(page->m_set->text(), QString("Set Handwritten..."));
        // A handwritten magnet needs its lines, and none have been entered yet.
        QVERIFY(!page->Apply());
        // Checked after both refusals: neither the distributed nor the handwritten choice has
        // reached the magnet, which is still regular.
        QCOMPARE(magnet->m_inputType, int(MAGNET_REGULAR));
        // Sets the lines on the page directly in place of going through its dialog. With them
        // present the same Apply succeeds, even though the magnet still has no material.
        page->m_handLines = {"MX = 1.0;;", "MY = 0.0;;", "MZ = 0.0;;"};
        QVERIFY(page->Apply());
        QCOMPARE(magnet->m_handLineCount, 3);
        QCOMPARE(magnet->m_handLines[2], std::string("MZ = 0.0;;"));
    }

    // One dialog is taken through its whole life: an empty Apply, rows added, Save, a bad file, a
    // file of another material, an empty Save, a reload and the final Apply. Later steps build on
    // what earlier ones left in the grid and on disk.
    void distributionFileRoundTripAndBadLine() {
        PageFixture f;
        ScratchDir dir;
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc);
        magnet->m_materials.push_back({});
        magnet->m_materials[0].m_matId = 8;
        // The dialog is built on the magnet and its methods are called directly; it is not run as
        // a modal window, which would block the test.
        CFieldSourceMagnetDistributionDlg dialog(*magnet);
        QCOMPARE(dialog.m_editMaterial->text(), QString("8"));
        QCOMPARE(dialog.m_checkInRotor->isChecked(), magnet->m_inRotor != 0);
        {
            // The box must follow the magnet's value in both states, so a second dialog is opened
            // with the value 1. It is set back to 0 so that the tick made at the end of the test
            // is a real change.
            magnet->m_inRotor = 1;
            CFieldSourceMagnetDistributionDlg inRotor(*magnet);
            QVERIFY(inRotor.m_checkInRotor->isChecked());
            magnet->m_inRotor = 0;
        }
        QVERIFY(!dialog.m_apply->isEnabled());
        // The button is disabled, but the method can still be called and has to check for missing
        // rows itself.
        dialog.OnApply();
        QCOMPARE(f.rec.LastText(), std::string("no data set!"));
        dialog.OnAdd();
        QVERIFY(dialog.m_apply->isEnabled()); // any change of the rows can be applied
        dialog.m_grid->SetCellText(0, 0, "12");
        // Column 0 is the element id and column 3 is MZ. The second Add below takes its components
        // from the row before it: element 13 appears in the file with 1.25 although only its id
        // was typed.
        dialog.m_grid->SetCellText(0, 3, "1.25");
        dialog.OnAdd();
        dialog.m_grid->SetCellText(1, 0, "13");
        // The recorder hands this path to the dialog in place of a file chosen by the user, so it
        // must be queued before OnSave is called.
        f.rec.paths.push_back((dir / "dist.txt").string());
        dialog.OnSave();
        QCOMPARE(ReadFileBytes(dir / "dist.txt"),
                 std::string("* MAT_ID  * NO_ELEMENTS  *\n"
                             "\t    8              2\n"
                             "* ELEM_ID * MX * MY * MZ *\n"
                             "        12     0.00000000     0.00000000     1.25000000\n"
                             "        13     0.00000000     0.00000000     1.25000000\n"));
        // The path of the saved file is remembered in the profile under this key.
        QCOMPARE(f.rec.profile.GetString("Settings", "Magnet distributions", ""), (dir / "dist.txt").string());

        std::ofstream(dir / "bad.txt") << "* MAT_ID  * NO_ELEMENTS  *\n 8 2\n 12 0 0 1\n 13 0 x 1\n";
        f.rec.paths.push_back((dir / "bad.txt").string());
        dialog.OnLoad();
        QCOMPARE(f.rec.LastText(), std::string("Line 4 of the file does not hold an element id and three numbers."));
        QCOMPARE(magnet->m_distribution.GetRowCount(), 2);
        // A file of another material is the magnet's material's once read.
        std::ofstream(dir / "other.txt") << "* MAT_ID  * NO_ELEMENTS  *\n 9 1\n 14 0 0 1\n";
        // This file names material 9. Its data are accepted, but the id is changed to the magnet's
        // 8 and the user is told. Element 14 in row 0 shows that the new rows did arrive.
        f.rec.paths.push_back((dir / "other.txt").string());
        dialog.OnLoad();
        QCOMPARE(f.rec.LastText(), std::string("The file is the distribution of material 9; it is set to material 8."));
        QCOMPARE(magnet->m_distribution.m_id, 8);
        QCOMPARE(magnet->m_distribution.GetId(0), 14);

        dialog.m_grid->DeleteAllItems();
        // Saved without rows, the distribution is still one of magnetisations.
        f.rec.paths.push_back((dir / "empty.txt").string());
        dialog.OnSave();
        QCOMPARE(magnet->m_distribution.m_type, int(TABLE_MAGNETIZATION));
        QCOMPARE(magnet->m_distribution.GetRowCount(), 0);
        // Loading the first file again brings back its two rows after the grid was emptied, which
        // closes the circle of writing and reading.
        f.rec.paths.push_back((dir / "dist.txt").string());
        dialog.OnLoad();
        QCOMPARE(dialog.m_grid->rowCount(), 2);
        QCOMPARE(dialog.m_grid->GetItemText(1, 0), std::string("13"));
        dialog.m_checkInRotor->setChecked(true);
        dialog.OnApply();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(magnet->m_inRotor, 1);
        QCOMPARE(magnet->m_distribution.m_id, 8);
        QCOMPARE(magnet->m_distribution.GetId(1), 13);
        // Value columns are counted without the element id, so MZ is column 2 here but column 3 in
        // the grid. The 1.25 has come through the saved file.
        QCOMPARE(magnet->m_distribution.GetValue(2, 0), 1.25);
    }

    // Save asks before it replaces a read-only file: No keeps the file, Yes replaces it.
    void distributionSaveAsksBeforeReplacingAReadOnlyFile_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("no") << int(platform::IDNO);
        QTest::newRow("yes") << int(platform::IDYES);
    }
    void distributionSaveAsksBeforeReplacingAReadOnlyFile() {
        QFETCH(int, answer);
        PageFixture f;
        ScratchDir dir;
        const auto path = dir / "kept.txt";
        std::ofstream(path) << "earlier\n";
        // Takes away the write permission after the file has its earlier content, as it could not
        // be filled the other way round.
        std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
        CFieldSourceMAGNET* magnet = AddMagnet(f.doc);
        magnet->m_materials.push_back({});
        magnet->m_materials[0].m_matId = 8;
        CFieldSourceMagnetDistributionDlg dialog(*magnet);
        dialog.OnAdd();
        dialog.m_grid->SetCellText(0, 0, "12");
        f.rec.paths.push_back(path.string());
        // The answer is queued before Save asks. With No the file must keep its bytes, with Yes it
        // must hold the new table.
        f.rec.answers = {answer};
        dialog.OnSave();
        // Compares the whole list of messages, so exactly one question is allowed, and no further
        // message after either answer.
        QCOMPARE(f.rec.Texts(), std::vector<std::string>{"The file " + path.string() + " is read-only.\nReplace it?"});
        // The new text has one row: element 12 with three zeros, since a first row has none before
        // it to take values from and just the id was typed.
        QCOMPARE(ReadFileBytes(path), answer == platform::IDYES
                                          ? std::string("* MAT_ID  * NO_ELEMENTS  *\n\t    8              1\n"
                                                        "* ELEM_ID * MX * MY * MZ *\n"
                                                        "        12     0.00000000     0.00000000     0.00000000\n")
                                          : std::string("earlier\n"));
    }
};

QTEST_MAIN(MagnetPageTest)
#include "MagnetPageTest.moc"
