// The coil page: elements added, edited and deleted at once, the coil's values on Apply, the
// COIL block that results, and every element kind added on the page drawn in the 3D view.

#include "PageFixture.h"

#include "../../view/ViewFixtures.h"
#include "common/gui/ControlNames.h"
#include "common/gui/TableCtrl.h"
#include "analysis/MotionSet.h"
#include "sources/CoilFieldSource.h"
#include "sources/MaterialSet.h"
#include "sources/gui/CoilPage.h"
#include "view/gui/TOLVView.h"

#include <QComboBox>
#include <QListWidget>

using namespace fieldSource;

namespace {

// Takes the place of the document's views and counts the redraws asked of them. The document is
// handed a plain pointer to it, so a test that passes one in must take it back with
// SetViews(nullptr) before the counter goes out of scope.
struct RedrawCounter : IDocumentViews {
    int redraws = 0;
    void Redraw3DView() override { ++redraws; }
};

// Puts a coil straight into the document's source list, past the page and its ID check, so a test
// picks the series number itself. The list owns the coil. The returned pointer stays good when
// more coils are added, since the list holds unique pointers, but not after the coil is removed.
CCoilFieldSource* AddCoil(CTOLVDoc& doc, int seriesNo) {
    auto coil = std::make_unique<CCoilFieldSource>();
    coil->m_seriesNo = seriesNo;
    auto* p = coil.get();
    doc.m_fieldSources.m_sources.push_back(std::move(coil));
    return p;
}

// Adds an element on the page: Add, its kind, its defaults, Update.
void AddElement(CCoilDlg* page, int kind) {
    // The order matters: Add makes the new element the current one, Default fills in the values of
    // the kind selected at that moment, and Update stores the controls into the element. Choosing
    // the kind after Default would leave the values of another kind in the fields.
    page->OnAdd();
    page->m_kinds->setCurrentRow(kind);
    page->OnDefault();
    page->OnUpdate();
}

// The coil's text as its own Write gives it with the document's context. The index is the position
// in the source list, not the series number. Taken before and after a step, it shows whether
// anything in the written block has changed.
std::string CoilBlock(CTOLVDoc& doc, int index) {
    return Written([&](std::FILE* file) { doc.m_fieldSources.GetAt(index)->Write(file, doc.SourceContext()); });
}

} // namespace

class CoilPageTest : public QObject {
    Q_OBJECT
private slots:
    // Follows one LOOP from Add to the written text and keeps two stages apart: the element
    // reaches the document through Add and Update, the coil's own values through Apply.
    void elementsAndCoilValuesReachTheBlock() {
        PageFixture f;
        RedrawCounter views;
        f.doc.SetViews(&views);
        CCoord local;
        // The id 7 differs from the system's row 1 in the combo box, so storing the row instead of
        // the id would show up in the checks below.
        local.m_id = 7;
        f.doc.m_coords.push_back(local);
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        QVERIFY(page);
        // A coil without elements has nothing to delete, and a document without potential numbers
        // leaves nothing to choose, so both controls start disabled.
        QVERIFY(!page->m_delete->isEnabled());
        QVERIFY(!page->m_comboPotential->isEnabled());
        QCOMPARE(coil->m_potential, 0); // no potential numbers: 0 at once

        page->OnAdd();
        QCOMPARE(coil->m_elements.size(), std::size_t(1)); // no Apply needed
        QCOMPARE(page->m_fields[0]->text(), QString("0"));
        page->m_kinds->setCurrentRow(COIL_LOOP);
        page->OnDefault();
        QCOMPARE(page->m_fields[1]->text(), QString("0.1"));
        page->m_fields[0]->setText("2.5");
        page->m_comboCoord->setCurrentIndex(1); // the system with id 7
        page->OnUpdate();
        QVERIFY(!page->m_update->isEnabled());
        QVERIFY(page->ApplyButton()->isEnabled());
        QCOMPARE(coil->m_elements[0]->m_coordId, 7);
        // Asks for at least one redraw and leaves the number open, so that a step may redraw once
        // or several times without breaking the test.
        QVERIFY(views.redraws > 0);

        page->m_editId->setText("4");
        QVERIFY(page->Apply());
        // The counter was declared after the fixture and is therefore destroyed before it.
        // Detaching it here keeps the document from holding a pointer to a dead object.
        f.doc.SetViews(nullptr);
        // The typed 2.5 is the first LOOP value and the default 0.1 the second. SERIES_NO is the
        // new 4, COORDID the id 7, and with potential 0 the header has no POTENTIAL column, unlike
        // the block in the next test.
        QCOMPARE(QString::fromStdString(CoilBlock(f.doc, 0)),
                 QString("*COIL * SERIES_NO * TIME_ID * NO_ELEMENTS * MOTION_ID * IN_ROTOR *\n"
                         "COIL           4          0          1         0          0\n"
                         "*COORDINATE\t*\n"
                         "COORDID\t   7\n"
                         "LOOP\t2.50000000e+00\t1.00000000e-01\t0.00000000e+00\t5.00000000e-02\t5.00000000e-02\n"
                         "END\n"));
    }

    // Every coil value a choice of its own, the last of each list: each reaches its member and
    // its column of the COIL block that File > Save writes.
    void everyControlReachesItsMemberAndLine() {
        PageFixture f;
        f.doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
        // The ids 3 and 9 stand in rows 1 and 2 of the motion list, after the row for no motion.
        // Choosing row 2 must therefore store 9, which cannot be mistaken for the row.
        for (int id : {3, 9}) {
            CMotion motion;
            motion.m_motionId = id;
            motion.m_rotation = id == 9;
            f.doc.m_motions.m_motions.push_back(motion);
        }
        // Row 0 means no time evolution, so row 2 is the id 6. As with the motions, ids and rows
        // differ to tell a stored id from a stored row.
        for (int id : {1, 6}) {
            auto t = std::make_unique<CTimeEvolution>();
            t->m_timeId = id;
            f.doc.m_timeEvolutions.push_back(std::move(t));
        }
        f.doc.m_materials.Reset();
        // Two materials with a reduced potential give the coil numbers to choose from. Row 2 must
        // store 7, while row 0 stands for potential 1, as the last check of this test shows.
        for (int potential : {5, 7}) {
            auto m = std::make_unique<CMaterialPropertyVolume>(potential);
            m->m_reducedPotential = 1;
            m->m_potentialNo = potential;
            f.doc.m_materials.m_materials.push_back(std::move(m));
        }
        // The materials were put into the list directly, so the document's potential ids are
        // worked out again here. This has to come after the materials are in place and before the
        // page is built.
        f.doc.m_potentialIds = f.doc.PotentialIds();
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        AddElement(page, COIL_DIPO);
        // The kind of value decides how a control is set: a number chooses a row, true ticks a box
        // and text is typed. The rows here are 2, the last in their lists.
        PAGETEST_GIVE(page, ({{"ID", "4"},
                              {"Time evolution", 2},
                              {"Motion", 2},
                              {"Potential", 2},
                              {"Line approximation", true},
                              {"Line approximation limit", "0.125"}}));
        QVERIFY(PressApply(page));
        QVERIFY(f.rec.messages.empty());
        QCOMPARE(coil->m_seriesNo, 4);
        QCOMPARE(coil->m_timeId, 6);
        QCOMPARE(coil->m_motionId, 9);
        QCOMPARE(coil->m_potential, 7);
        QCOMPARE(coil->m_lineApproxLimit, 0.125);
        const std::string saved = f.Saved();
        // The text searched for runs on to the *COORDINATE line, which also pins the LINE_APPROX
        // lines between the coil's values and its first element. The limit 0.125 is written there
        // as 1.25000e-01.
        QVERIFY2(HoldsLines(saved, "*COIL * SERIES_NO * TIME_ID * NO_ELEMENTS * MOTION_ID * IN_ROTOR * POTENTIAL *\n"
                                   "COIL           4          6          1         9          0          7\n"
                                   "*LINE_APPROX * LIMIT *\n"
                                   "LINE_APPROX  1.25000e-01\n"
                                   "*COORDINATE\t*\n"),
                 saved.c_str());

        // The first rows store their own ids: no motion, no time, potential 1.
        PAGETEST_GIVE(page, ({{"Time evolution", 0}, {"Motion", 0}, {"Potential", 0}}));
        QVERIFY(PressApply(page));
        QCOMPARE(coil->m_timeId, 0);
        QCOMPARE(coil->m_motionId, 0);
        QCOMPARE(coil->m_potential, 1);
    }

    // Each range check of the coil values at both of its limits.
    void rangeChecksAtTheirLimits_data() {
        // A row gives the caption, the lowest and highest values taken, then one value just below
        // and one just above the range. For the ID these are 1 and 100000, then 0 and 100001.
        pagetest::RangeRows({{"ID", "1", "100000", "0", "100001"},
                             {"Line approximation limit", "0", "100000", "-0.001", "100000.1"}});
    }
    void rangeChecksAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        PageFixture f;
        // The starting values 2 and 0.5 are none of the texts typed, so a refused value that was
        // stored anyway, or an accepted one that was lost, cannot pass unnoticed.
        CCoilFieldSource* coil = AddCoil(f.doc, 2);
        coil->m_lineApproxLimit = 0.5;
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        PAGETEST_APPLY_LIMIT(page, f.rec, field, text, taken);
        // The ID is an integer member, widened to double so that one comparison serves both
        // fields. The text 100001 for the ID must leave 2, and the text 0 for the limit must store
        // 0.
        const double stored = field == "ID" ? coil->m_seriesNo : coil->m_lineApproxLimit;
        QCOMPARE(stored, taken ? text.toDouble() : field == "ID" ? 2.0 : 0.5);
    }

    // Every field of an element kind a value of its own, typed by its caption, then Update: each
    // reaches the element and shows in its own field again; an arc's lines in the saved block
    // carry each value in its column.
    void everyElementFieldReachesItsMember_data() {
        QTest::addColumn<int>("kind");
        // The rows come from the same kind and field tables that give the captions, so a kind
        // added to those tables is tested without a change here.
        for (int kind = 0; kind < kCoilKindChoices; ++kind)
            QTest::newRow(CoilKindChoice(kind)) << kind;
    }
    void everyElementFieldReachesItsMember() {
        QFETCH(int, kind);
        PageFixture f;
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        QVERIFY(pagetest::Press(page, "Add"));
        PAGETEST_GIVE(page, ({{"Element kind", kind}}));
        QVERIFY(pagetest::Press(page, "Default"));
        CoilFields typed{};
        for (int i = 0; i < kCoilFieldCount; ++i) {
            if (!CoilFieldShown(kind, i))
                continue;
            // Field 3 gets 3.25 and field 12 gets 12.25, while fields 13 to 16 get the whole
            // numbers 3 to 6 because they hold counts. Quarters are exact in binary and survive
            // the trip through text, so the checks below can compare with ==.
            typed[static_cast<std::size_t>(i)] = i >= 13 ? i - 10 : i + 0.25; // the last four count
            // The caption belongs to the pair of kind and field, and the control is looked up by
            // the name made from it. A field that shows the wrong caption for the kind is
            // therefore not found under its name.
            const QString name = controlnames::FromCaption(QString::fromLatin1(CoilFieldLabel(kind, i)));
            PAGETEST_GIVE(page, ({{name, QString::number(typed[static_cast<std::size_t>(i)])}}));
        }
        // The A-form is a combo box outside the numbered fields, so the loop above does not reach
        // it and it has to be set and checked separately.
        if (kind == COIL_UNIF)
            PAGETEST_GIVE(page, ({{"A - form", 2}}));
        QVERIFY(pagetest::Press(page, "Update"));
        QVERIFY2(f.rec.messages.empty(), f.rec.LastText().c_str());
        const CoilFields stored = GetCoilFields(*coil->m_elements.at(0));
        // Fields that the kind does not show are left out: nothing was typed into them, and what
        // they hold is no concern of this test.
        for (int i = 0; i < kCoilFieldCount; ++i)
            if (CoilFieldShown(kind, i))
                QVERIFY2(stored[static_cast<std::size_t>(i)] == typed[static_cast<std::size_t>(i)],
                         qPrintable(QString("field %1 (%2) holds %3").arg(i).arg(CoilFieldLabel(kind, i))
                                        .arg(stored[static_cast<std::size_t>(i)])));
        if (kind == COIL_UNIF)
            QCOMPARE(coil->m_elements[0]->m_aForm, 2);
        // A page opened afresh shows the element as stored: each field and the A-form.
        page->hide();
        // Apply has not been pressed yet, so the second page can show the values only because
        // Update stored them in the document. The first page is hidden and not deleted, as the ARC
        // case below still presses its Apply.
        auto* again = f.Show(new CCoilDlg(f.doc, 0));
        for (int i = 0; i < kCoilFieldCount; ++i)
            if (CoilFieldShown(kind, i)) {
                const QString name = controlnames::FromCaption(QString::fromLatin1(CoilFieldLabel(kind, i)));
                auto* edit = pagetest::Named<QLineEdit>(again, name);
                QVERIFY2(edit && edit->text().toDouble() == typed[static_cast<std::size_t>(i)],
                         qPrintable(name + " shown again as " + (edit ? edit->text() : "nothing")));
            }
        if (kind == COIL_UNIF)
            QCOMPARE(pagetest::Named<QComboBox>(again, "A - form")->currentIndex(), 2);
        if (kind != COIL_ARC)
            return;
        QVERIFY(PressApply(page));
        const std::string saved = f.Saved();
        // Page order and file order differ here. The first line holds field 0 (0.25), the second
        // holds fields 2, 3, 4, 1, 5 and 6, so the radius 1.25 comes fourth, and the third holds
        // fields 7 to 10, ending with 10.25.
        QVERIFY2(HoldsLines(saved, "ARC\t\t2.50000000e-01\n"
                                   "2.25000000e+00\t3.25000000e+00\t4.25000000e+00\t1.25000000e+00\t5.25000000e+00\t"
                                   "6.25000000e+00\n"
                                   "7.25000000e+00\t8.25000000e+00\t9.25000000e+00  \t1.02500000e+01\n"),
                 pagetest::From(saved, "*COIL").c_str());
    }

    // Update with a field of any kind that is not a number refuses: it names the field, stores
    // nothing (neither the kind chosen nor another value), and leaves Update on and Apply off.
    void updateRefusesANonNumberAndStoresNothing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("field");
        // One row for each pair of kind and shown field, named by both, so a failure says at once
        // which field of which kind let the bad text through.
        for (int kind = 0; kind < kCoilKindChoices; ++kind)
            for (int i = 0; i < kCoilFieldCount; ++i)
                if (CoilFieldShown(kind, i))
                    QTest::addRow("%s %s", CoilKindChoice(kind), CoilFieldLabel(kind, i)) << kind << i;
    }
    void updateRefusesANonNumberAndStoresNothing() {
        QFETCH(int, kind);
        QFETCH(int, field);
        PageFixture f;
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        {
            auto* first = f.Show(new CCoilDlg(f.doc, 0));
            // The element starts as a kind other than the one tested: a DIPO, or a LOOP when DIPO
            // is the one tested. If the refused Update stored the chosen kind, the block compared
            // below would change.
            AddElement(first, kind == COIL_DIPO ? COIL_LOOP : COIL_DIPO);
            // Applying here settles the first page's changes. The page opened next must start with
            // Apply disabled, or the last check could not tell whether the refused Update had
            // switched it on.
            QVERIFY(PressApply(first));
            first->hide();
        }
        const std::string before = CoilBlock(f.doc, 0);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        QVERIFY(!page->ApplyButton()->isEnabled());
        // Choosing a kind and pressing Default change the controls alone. The other fields then
        // hold valid numbers, so the x typed next is the one reason left for a refusal.
        PAGETEST_GIVE(page, ({{"Element kind", kind}}));
        QVERIFY(pagetest::Press(page, "Default"));
        const QString name = controlnames::FromCaption(QString::fromLatin1(CoilFieldLabel(kind, field)));
        PAGETEST_GIVE(page, ({{name, QString("x")}}));
        QVERIFY(page->m_update->isEnabled());
        // Emptied right before the button is pressed, so the count of one below covers the
        // messages of this Update and nothing earlier.
        f.rec.messages.clear();
        QVERIFY(pagetest::Press(page, "Update"));
        QCOMPARE(f.rec.Texts().size(), size_t(1));
        QCOMPARE(QString::fromStdString(f.rec.LastText()), name + ": Enter a number.");
        QCOMPARE(CoilBlock(f.doc, 0), before);
        QVERIFY(page->m_update->isEnabled());
        QVERIFY(!page->ApplyButton()->isEnabled());
    }

    // Every element chosen in the list shows its own values in every control beside it (kind,
    // fields, coordinate system, A-form), whichever element was shown before; Update with nothing
    // changed stores them back as they were.
    void everyElementChosenShowsItsOwnValues() {
        PageFixture f;
        for (int id : {7, 9}) {
            CCoord c;
            c.m_id = id;
            f.doc.m_coords.push_back(c);
        }
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        // What an element holds and what the page must show for it: coordId is the id stored in
        // the element, coordIndex the row of that system in the combo box. Id 9 is row 2, id 7 is
        // row 1, and 0 is the global system in row 0.
        struct Element {
            int kind, coordId, coordIndex, aForm;
        };
        // The two UNIF elements differ in coordinate system and A-form, so a control left over
        // from the other one is noticed even though the kind stays the same.
        const Element elements[] = {{COIL_UNIF, 9, 2, 1}, {COIL_LOOP, 0, 0, 0}, {COIL_UNIF, 7, 1, 2}, {COIL_ARC, 9, 2, 0}};
        std::vector<CoilFields> fields;
        for (std::size_t i = 0; i < std::size(elements); ++i) {
            auto e = std::make_unique<CCoilElem>(elements[i].kind);
            CoilFields v = DefaultCoilFields(elements[i].kind);
            // For any one field the four elements get different values: field 2 is 12.5 in the
            // first element and 22.5 in the second. The counts from field 13 on keep their
            // defaults, since a fraction would not suit them.
            for (int k = 0; k < kCoilFieldCount; ++k)
                if (CoilFieldShown(elements[i].kind, k) && k < 13)
                    v[static_cast<std::size_t>(k)] = 10.0 * (i + 1) + k + 0.5;
            SetCoilFields(*e, elements[i].kind, v);
            e->m_coordId = elements[i].coordId;
            e->m_coordIndex = elements[i].coordIndex;
            e->m_aForm = elements[i].aForm;
            // The expected values are read back from the element and not taken from v, so fields
            // that the kind does not use compare as the element really holds them.
            fields.push_back(GetCoilFields(*e));
            coil->m_elements.push_back(std::move(e));
        }
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        // QVERIFY2 inside the lambda returns from the lambda alone. The loop below therefore asks
        // currentTestFailed() after calling it and stops there, before Update can store wrong
        // values.
        auto shows = [&](int i) {
            const Element& e = elements[i];
            const QString at = QString("element %1 ").arg(i);
            QVERIFY2(page->m_kinds->currentRow() == e.kind, qPrintable(at + "kind"));
            QVERIFY2(page->m_comboCoord->currentIndex() == e.coordIndex, qPrintable(at + "coordinate system"));
            QVERIFY2(page->m_comboAForm->currentIndex() == e.aForm, qPrintable(at + "A-form"));
            for (int k = 0; k < kCoilFieldCount; ++k)
                if (CoilFieldShown(e.kind, k))
                    QVERIFY2(page->m_fields[k]->text().toDouble() == fields[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)],
                             qPrintable(at + CoilFieldLabel(e.kind, k) + " shows " + page->m_fields[k]->text()));
        };
        shows(0);
        // The first step goes from one UNIF to the other, the later ones change the kind. The ARC
        // is reached twice, once from the LOOP and once from a UNIF, so leftovers of different
        // kinds would show.
        for (int i : {2, 1, 3, 0, 3}) {
            page->m_elements->SelectRow(i);
            QCOMPARE(page->m_currentElement, i);
            shows(i);
            if (QTest::currentTestFailed())
                return;
            // Called directly because nothing was edited, so it does not depend on the button
            // being enabled. A control showing another element's value would be written into this
            // element here and caught by the comparisons that follow.
            page->OnUpdate();
            QVERIFY2(f.rec.messages.empty(), f.rec.LastText().c_str());
            const CCoilElem& stored = *coil->m_elements[static_cast<std::size_t>(i)];
            QCOMPARE(stored.m_kind, elements[i].kind);
            QCOMPARE(stored.m_coordId, elements[i].coordId);
            QCOMPARE(stored.m_aForm, elements[i].aForm);
            QVERIFY(GetCoilFields(stored) == fields[static_cast<std::size_t>(i)]);
        }
    }

    // The element list shows each element in a row of its own: its number, its keyword and its
    // description, each in its own column, for an element of every kind the page offers.
    void elementListShowsEachKindInItsColumns() {
        PageFixture f;
        AddCoil(f.doc, 1);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        // The count is read from the page's own list, whose rows are the kind numbers. Adding the
        // kinds in that order makes row and kind the same in the element list too.
        const int kinds = page->m_kinds->count();
        QVERIFY(kinds > 1);
        for (int kind = 0; kind < kinds; ++kind)
            AddElement(page, kind);
        QCOMPARE(page->m_elements->GetItemCount(), kinds);
        auto text = [page](int row, int column) { return QString::fromStdString(page->m_elements->GetItemText(row, column)); };
        for (int kind = 0; kind < kinds; ++kind) {
            const CCoilElem shown(kind);
            // Were the keyword empty or equal to the description, two swapped columns could pass,
            // so the test first makes sure that the texts can tell the columns apart.
            QVERIFY(!shown.m_keyword.empty() && shown.m_keyword != shown.m_description);
            QCOMPARE(text(kind, 0), QString::number(kind + 1));
            QCOMPARE(text(kind, 1), QString::fromStdString(shown.m_keyword));
            QCOMPARE(text(kind, 2), QString::fromStdString(shown.m_description));
        }
    }

    // An edit that has not been stored ties the page to its element: selecting another row is
    // undone until Update is pressed. Without this, the typed value would be lost or end up in the
    // wrong element.
    void editsNotUpdatedKeepThePageOnTheirElement() {
        PageFixture f;
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        AddElement(page, COIL_LOOP);
        AddElement(page, COIL_DIPO);
        QCOMPARE(page->m_currentElement, 1);
        page->m_fields[0]->setText("9");
        // QLineEdit sends textEdited when a user types but not on setText, so the signal is sent
        // by hand. It is what tells the page that an edit is waiting and enables Update.
        emit page->m_fields[0]->textEdited("9");
        QVERIFY(page->m_update->isEnabled());
        page->m_elements->SelectRow(0);
        QCOMPARE(page->m_currentElement, 1);
        QCOMPARE(page->m_fields[0]->text(), QString("9"));
        // Update stores the 9 in the second element and ends the waiting edit. The same selection
        // of row 0 is then accepted, and Delete removes the LOOP and not the DIPO.
        page->OnUpdate();
        QCOMPARE(coil->m_elements[1]->m_params[0], 9.0);
        page->m_elements->SelectRow(0);
        page->OnDelete();
        QCOMPARE(coil->m_elements.size(), std::size_t(1));
        QCOMPARE(coil->m_elements[0]->m_kind, int(COIL_DIPO));
        // The remaining DIPO was number 2 and is now number 1: the list counts positions, so it
        // has to be renumbered after a deletion.
        QCOMPARE(page->m_elements->GetItemText(0, 0), std::string("1"));
    }

    // An element whose coordinate system is gone shows none; Update, until one is chosen, is
    // refused with a prompt, takes the user to the list and stores nothing.
    void updateWithoutACoordinateSystemAsksForOne() {
        PageFixture f;
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        auto e = std::make_unique<CCoilElem>(COIL_LOOP);
        SetCoilFields(*e, COIL_LOOP, DefaultCoilFields(COIL_LOOP));
        e->m_coordId = 42; // names no system
        coil->m_elements.push_back(std::move(e));
        const std::string before = CoilBlock(f.doc, 0);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        QVERIFY(page);
        QCOMPARE(page->m_comboCoord->currentIndex(), -1);
        // Changes one value so that Update is enabled and has something to store. The unchanged
        // block below then proves that this value was held back together with the coordinate
        // system.
        page->m_fields[1]->setText("2.5");
        emit page->m_fields[1]->textEdited("2.5");
        f.rec.messages.clear();
        QVERIFY(pagetest::Press(page, "Update"));
        QCOMPARE(f.rec.Texts(), std::vector<std::string>{"Please select a coordinate system."});
        QCOMPARE(page->focusWidget(), static_cast<QWidget*>(page->m_comboCoord));
        QCOMPARE(CoilBlock(f.doc, 0), before);
        QVERIFY(page->m_update->isEnabled());
        // Row 0 is the global system with id 0. The edit was kept through the refusal, so this
        // Update stores the 2.5 typed earlier along with the new id.
        page->m_comboCoord->setCurrentIndex(0);
        f.rec.messages.clear();
        QVERIFY(pagetest::Press(page, "Update"));
        QVERIFY2(f.rec.messages.empty(), f.rec.LastText().c_str());
        QCOMPARE(coil->m_elements[0]->m_coordId, 0);
        QCOMPARE(coil->m_elements[0]->m_params[1], 2.5);
    }

    // Two reasons to refuse an ID, with their full messages: it belongs to another source, or it
    // lies outside 1 to 100000. The text must match character for character.
    void applyRefusesATakenIdAndARange_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken") << "2" << "Field source ID allready existent.\nPlease insert different field source ID";
        QTest::newRow("zero") << "0" << "ID: Enter an integer between 1 and 100000.";
        QTest::newRow("too big") << "100001" << "ID: Enter an integer between 1 and 100000.";
    }
    void applyRefusesATakenIdAndARange() {
        QFETCH(QString, id);
        QFETCH(QString, message);
        PageFixture f;
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        // The second coil holds ID 2 and makes the row "taken" fail, though 2 is inside the
        // allowed range.
        AddCoil(f.doc, 2);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        page->m_editId->setText(id);
        QVERIFY(page->ApplyButton()->isEnabled()); // the ID alone enables Apply
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QCOMPARE(coil->m_seriesNo, 1);
    }

    // The rule belongs to the kind and not to the field's position: field 1 is a radius in a LOOP,
    // LOOP- and ARC, but a coordinate in a GCE. The 1e-9 row shows that the limit is zero itself
    // and not some small positive number.
    void loopAndArcRadiusMustBeAboveZero_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("radius");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("LOOP 0") << int(COIL_LOOP) << "0" << false;
        QTest::newRow("LOOP -1") << int(COIL_LOOP) << "-1" << false;
        QTest::newRow("LOOP- 0") << int(COIL_LOOP_INT) << "0" << false;
        QTest::newRow("ARC -0.5") << int(COIL_ARC) << "-0.5" << false;
        QTest::newRow("LOOP 1e-9") << int(COIL_LOOP) << "1e-9" << true;
        // Fields of other kinds in that place may be 0 or below.
        QTest::newRow("GCE X(A) -1") << int(COIL_GCE) << "-1" << true;
    }
    void loopAndArcRadiusMustBeAboveZero() {
        QFETCH(int, kind);
        QFETCH(QString, radius);
        QFETCH(bool, accepted);
        PageFixture f;
        CCoilFieldSource* coil = AddCoil(f.doc, 1);
        auto* page = f.Show(new CCoilDlg(f.doc, 0));
        // The element is stored with its defaults first, so there is a valid radius for the
        // refused one to leave in place.
        AddElement(page, kind);
        const std::string before = CoilBlock(f.doc, 0);
        page->m_fields[1]->setText(radius);
        f.rec.messages.clear();
        page->OnUpdate();
        if (!accepted) {
            QCOMPARE(f.rec.Texts(), std::vector<std::string>{"Radius [m]: Enter a number greater than 0."});
            QCOMPARE(CoilBlock(f.doc, 0), before);
            QVERIFY(coil->m_elements[0]->m_params[1] != radius.toDouble());
            return;
        }
        QVERIFY(f.rec.messages.empty());
        QCOMPARE(coil->m_elements[0]->m_params[1], radius.toDouble());
    }

    // Every kind of the list, added on the page, changes the 3D view's frame (DIPO has no shape).
    void everyElementKindDraws() {
        PageFixture f;
        *f.doc.m_pMesh = viewtest::TwoQuads();
        f.doc.m_viewOptions.m_showEdges = 0;
        f.doc.m_viewOptions.m_showAxes = 0;
        CTOLVView view(&f.doc);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Fitted once, before the reference frame is taken. The frames are compared pixel by
        // pixel, so the camera has to stay as it is for the rest of the test.
        view.FitView();
        // Draws the view and reads it back. The conversion to RGB32 drops the alpha channel, so
        // the comparison is one of colours.
        auto frame = [&view] {
            view.update();
            return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        };
        const QImage before = frame();
        for (int kind = 0; kind < kCoilKindChoices; ++kind) {
            if (kind == COIL_DIPO)
                continue;
            // Leaves the document with one coil holding one element, so the difference from the
            // first frame comes from this kind alone. The page of the previous turn is already
            // deleted and no longer refers to the removed coil.
            f.doc.m_fieldSources.RemoveAll();
            AddCoil(f.doc, 1);
            auto* page = new CCoilDlg(f.doc, 0);
            f.Show(page);
            AddElement(page, kind);
            if (kind == COIL_UNIF) // along x, not towards the viewer
                page->m_fields[1]->setText("1");
            // AddElement has already updated once. This second Update is needed for UNIF, whose
            // field 1 was changed afterwards; for the other kinds it stores the same values again.
            page->OnUpdate();
            QVERIFY(page->Apply());
            const QImage after = frame();
            int changed = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    changed += after.pixel(x, y) != before.pixel(x, y);
            // The comparison adds 1 for a pixel that differs and 0 otherwise. Asking for more than
            // 10 in the whole frame keeps a few stray pixels from counting as a drawn shape.
            QVERIFY2(changed > 10, qPrintable(QString("%1: %2 pixels").arg(CoilKindChoice(kind)).arg(changed)));
            page->PrepareClose();
            delete page;
        }
    }
};

QTEST_MAIN(CoilPageTest)
#include "CoilPageTest.moc"
