// The dynamic motion page: records listed by class, the law editor and its graph, the law grid's
// Add and Delete, and Apply storing the page's copy whole (or nothing).
#include "analysis/gui/TimeEvolutionDynamicDlg.h"
#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"
#include "PageTestHelpers.h"
#include "UserDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

// The recorder is declared before the document, so it is built first and destroyed last and is in
// place for as long as the document lives. Messages of the page land in it, where the tests count
// and read them.
struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Fixture() {
        doc.OnNewDocument();
        // Whatever time functions a new document brings are dropped, so the ids in the list are
        // exactly 2 and 9 and the counts below can be exact.
        doc.m_timeEvolutions.clear();
        for (auto [id, kind] : {std::pair{2, 0}, std::pair{9, 3}}) {
            doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
            doc.m_timeEvolutions.back()->m_timeId = id;
            doc.m_timeEvolutions.back()->m_option = kind;
        }
    }
};

// Reads a cell as the text the grid shows, turned into a QString so that QCOMPARE gets the same
// type on both sides.
QString Cell(CTableCtrl* grid, int row, int column) { return QString::fromStdString(grid->GetItemText(row, column)); }

using userdriver::Printed;
using userdriver::SavedInput;

// A definition with a value of its own in every field and a record of each class: a linear
// spring, a position-dependent damper with two points, a hand-written force.
void FillDynamic(CTimeEvolutionDynamic& d) {
    d.m_initialPosition = 1.5;
    d.m_initialVelocity = -2.5;
    d.m_mass = 3.25;
    d.m_positionError = 0.001;
    d.m_lowerLimit = -7;
    d.m_upperLimit = 8;
    d.m_lowerReflection = 0.25;
    d.m_upperReflection = 0.75;
    d.m_constForce = 12.5;
    d.m_staticFriction = 0.5;
    d.m_regionFactor = 2;
    // Type 0 is the state in which the page shows the button "forceTypeList" checked.
    d.m_forceType = 0;
    // The id has to be one the fixture's document holds, since the page shows this value by
    // selecting an entry of its time function combo.
    d.m_constForceTimeId = 2;
    CTimeEvolution spring;
    spring.m_option = TIME_EVOLUTION_SPRING_LINEAR;
    // For a linear spring the slots are lower range, upper range, spring constant and equilibrium
    // position, so this one acts from -1 to 2 with constant 40 around 0.5.
    spring.m_c = {-1, 2, 40, 0.5, 0, 0, 0};
    CTimeEvolution damper;
    damper.m_option = TIME_EVOLUTION_DAMPER_POSITION;
    // A position damper takes only its range from the slots. The law itself lies in the points set
    // next, each given as row, position and value.
    damper.m_c = {-3, 4, 0, 0, 0, 0, 0};
    damper.SetPoint(0, -1, 5);
    damper.SetPoint(1, 2, 6);
    CTimeEvolution force;
    force.m_option = TIME_EVOLUTION_ADDITIONAL_FORCE;
    // The closing ";;" is required: the page refuses to store a function whose last line lacks it.
    force.m_lines = {"F(x,v)=-2*x;;"};
    d.m_springs = {spring};
    d.m_dampers = {damper};
    d.m_forces = {force};
}

// Writes the definition's block and returns it as text. The second argument is the same at each
// call, so two results differ only when the definitions do.
std::string Section(const CTimeEvolutionDynamic& d) {
    return pagetest::Written([&](std::FILE* f) { d.WriteDynamic(f, {1}); });
}

// A missing field gives a text naming it instead of a null access, so the failed comparison tells
// which label was not found.
QString Text(QWidget* page, const QString& name) {
    auto* edit = qobject_cast<QLineEdit*>(userdriver::Find(page, name));
    return edit ? edit->text() : "no field " + name;
}

// The name by which the driver finds the record grid. A value such as "row 1" selects a row
// counted from 0 across all three classes.
const QString kRecords = "Springs, dampers and additional force equations";

} // namespace

// Qt Test runs each private slot as a test and takes a slot of the same name ending in _data as
// the source of its rows. Each test builds its own fixture and page, so no state passes from one
// to the next.
class TimeEvolutionDynamicDlgTest : public QObject {
    Q_OBJECT
private slots:
    // One page is carried through the whole sequence, so each step depends on the records and the
    // selection left by the steps before it.
    void recordsAndLaws() {
        Fixture f;
        CTimeEvolutionDynamicDlg page(&f.doc, &f.doc.m_dynamicTimeEvolution);
        page.Create(nullptr);
        page.show();
        // With no record there is no law to edit, hence the hidden list and the disabled button.
        QVERIFY(!page.LawTypeList()->isVisible());
        QVERIFY(!page.findChild<QPushButton*>("deleteRecord")->isEnabled());
        // The combo offers time functions only, not the marker of this definition.
        QCOMPARE(page.ForceTimeCombo()->count(), 2);

        // The classes keep a fixed order in the list, so adding spring, damper, spring shows
        // spring, spring, damper. The spring added last stands in row 1 and is selected, and the
        // law fields set below therefore belong to it.
        page.OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_SPRING);
        page.OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_DAMPER);
        page.OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_SPRING);
        QCOMPARE(Cell(page.RecordList(), 0, 0), QString("Spring"));
        QCOMPARE(Cell(page.RecordList(), 1, 0), QString("Spring"));
        QCOMPARE(Cell(page.RecordList(), 2, 0), QString("Damper"));
        QCOMPARE(page.LawEdit(0)->text(), QString("1")); // a new spring's lower range

        // Linear spring: F = -C2 (x - C3) from the lower range over 2000 when the range is empty.
        page.LawEdit(2)->setText("4");
        page.LawEdit(3)->setText("0.5");
        // Update takes the law fields into the page's own copy and renews the graph; the document
        // is reached only through Apply.
        QVERIFY(page.OnUpdate());
        const auto& pts = page.PlotPointsShown();
        QCOMPARE(pts.size(), size_t(50));
        // An empty range is drawn over 2000 in steps of 2000 / 50 = 40, so the second point lies
        // at x = 1 + 40 = 41 and its force is -4 * (41 - 0.5) = -162.
        QCOMPARE(pts[1].m_x, 1 + 2000.0 / 50);
        QCOMPARE(pts[1].m_y, -4 * (pts[1].m_x - 0.5));
        QCOMPARE(f.doc.m_dynamicTimeEvolution.m_springs.size(), size_t(0)); // not before Apply

        // The damper: polynomial of velocity.
        page.RecordList()->SelectRow(2);
        // The click handler is called by hand after the row is selected, so that the law editor
        // turns to the damper before its fields are set.
        page.OnClickRecord();
        // A damper has three laws, in list order: polynomial, position table and velocity table.
        QCOMPARE(page.LawTypeList()->count(), 3);
        page.LawEdit(2)->setText("1");
        page.LawEdit(4)->setText("0.5");
        QVERIFY(page.OnUpdate());
        QCOMPARE(page.PlotPointsShown().front().m_x, -50.0);
        // Slot 2 is the constant term and slot 4 the factor of the squared velocity. At -50 this
        // gives -(1 + 0.5 * 2500) = -1251.
        QCOMPARE(page.PlotPointsShown().front().m_y, -(1 + 0.5 * 2500));
        // The plain polynomial 1 + 0.5 * v * v has no zero, so a force of exactly 0 here shows
        // that the constant term is not simply added at every point.
        QCOMPARE(page.PlotPointsShown()[25].m_y, 0.0);

        // A spring table: the law grid's Delete deletes, the graph draws the rows sorted.
        page.RecordList()->SelectRow(0);
        page.OnClickRecord();
        // Row 1 of a spring's law list is the table law, which brings up the grid for its points.
        page.LawTypeList()->setCurrentRow(1);
        QVERIFY(page.LawGrid()->isVisible());
        page.OnAddLawRow();
        page.OnAddLawRow();
        page.OnAddLawRow();
        QCOMPARE(page.LawGrid()->GetItemCount(), 3);
        page.LawGrid()->SetItem(1, 0, "2");
        // Twelve decimals are typed so that rounding anywhere between the grid's text and the
        // stored table would show in the comparison after Apply.
        page.LawGrid()->SetItem(1, 1, "0.123456789012");
        page.LawGrid()->SetItem(2, 0, "-1");
        page.LawGrid()->SelectRow(0);
        // Removing row 0 leaves the rows at 2 and -1, in that order. The graph must start at -1
        // all the same.
        page.OnDeleteLawRow();
        QCOMPARE(page.LawGrid()->GetItemCount(), 2);
        QVERIFY(page.OnUpdate());
        QCOMPARE(page.PlotPointsShown().front().m_x, -1.0);
        QCOMPARE(Cell(page.RecordList(), 0, 1), QString("Nonlinear force-position law."));

        // Entry 1 stands for time function 2, as the id checked after Apply shows. Selecting it
        // disables the field for the constant force.
        page.ForceTimeCombo()->setCurrentIndex(1);
        QVERIFY(!page.findChild<QLineEdit*>("constForce")->isEnabled());
        QVERIFY(page.Apply());
        const CTimeEvolutionDynamic& d = f.doc.m_dynamicTimeEvolution;
        QCOMPARE(d.m_springs.size(), size_t(2));
        QCOMPARE(d.m_springs[0].m_option, int(TIME_EVOLUTION_SPRING_TABLE));
        // GetValue takes the column first. The value typed beside position 2 is found in row 0,
        // ahead of the row at -1, so the table keeps the order of the grid and sorting concerns
        // the graph alone.
        QCOMPARE(d.m_springs[0].m_pTable->GetValue(1, 0), 0.123456789012);
        // The constant 4 was entered for the second spring before the damper and the table were
        // edited, so switching records must have kept it.
        QCOMPARE(d.m_springs[1].m_c[2], 4.0);
        QCOMPARE(d.m_dampers[0].m_c[4], 0.5);
        QCOMPARE(d.m_constForceTimeId, 2);
    }

    void applyRefusesWithoutStoring() {
        Fixture f;
        CTimeEvolutionDynamicDlg page(&f.doc, &f.doc.m_dynamicTimeEvolution);
        page.Create(nullptr);
        page.show();
        page.OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_FORCE);
        page.OnAddLawRow();
        // A new row of a force starts as a complete function, so adding a row alone does not make
        // Apply refuse the record.
        QCOMPARE(Cell(page.LawGrid(), 0, 0), QString("f(t)=0.0;;"));
        page.LawGrid()->SetItem(0, 0, "F(x,v)=-2*x;"); // no end of function
        // Update is not called here: Apply itself takes in what the law editor holds and checks
        // it.
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(),
                 std::string("The lines cannot be read back as written:\nThe last line does not end the function with \";;\"."));
        QVERIFY(f.doc.m_dynamicTimeEvolution.m_forces.empty());
        // The law is put right before the region factor is spoiled, so the second refusal can come
        // from the factor alone. The valid force must still stay out of the document, because the
        // copy is stored whole or not at all.
        page.LawGrid()->SetItem(0, 0, "F(x,v)=-2*x;;");
        page.findChild<QLineEdit*>("regionFactor")->setText("0.5");
        QVERIFY(!page.Apply());
        QCOMPARE(f.rec.LastText(), std::string("Region factor: Enter a number between 1 and 1000."));
        QVERIFY(f.doc.m_dynamicTimeEvolution.m_forces.empty());
        page.findChild<QLineEdit*>("regionFactor")->setText("2");
        // The same page stores everything once both entries are valid, which shows that a refusal
        // leaves the user's edits in place.
        QVERIFY(page.Apply());
        QCOMPARE(f.doc.m_dynamicTimeEvolution.m_forces[0].m_lines, std::vector<std::string>{"F(x,v)=-2*x;;"});
        QCOMPARE(f.doc.m_dynamicTimeEvolution.m_regionFactor, 2.0);
    }

    // Every field of the dynamic motion page a value of its own reaches its member and its place
    // in the dynamic motion block.
    void everyFieldReachesItsMemberAndLine() {
        using namespace userdriver;
        Fixture f;
        CTimeEvolutionDynamicDlg page(&f.doc, &f.doc.m_dynamicTimeEvolution);
        page.Create(nullptr);
        page.show();
        // The fields are found by their labels. All eleven values differ, so two fields wired to
        // each other's members cannot go unnoticed.
        DRIVE(SetAll(&page, {{"Initial position", "1.5"},
                             {"Initial velocity", "-2.5"},
                             {"Inertial mass", "3.25"},
                             {"Position error", "0.001"},
                             {"Position lower limit", "-7"},
                             {"Position upper limit", "8"},
                             {"Lower reflexion", "0.25"},
                             {"Upper reflexion", "0.75"},
                             {"Additional force", "12.5"},
                             {"Static friction", "0.5"},
                             {"Region factor", "2"}}));
        DRIVE(Press(&page, "Apply"));
        const CTimeEvolutionDynamic& d = f.doc.m_dynamicTimeEvolution;
        const QList<double> stored = {d.m_initialPosition, d.m_initialVelocity, d.m_mass,       d.m_positionError,
                                      d.m_lowerLimit,      d.m_upperLimit,      d.m_lowerReflection, d.m_upperReflection,
                                      d.m_constForce,      d.m_staticFriction,  d.m_regionFactor};
        QCOMPARE(stored, (QList<double>{1.5, -2.5, 3.25, 0.001, -7, 8, 0.25, 0.75, 12.5, 0.5, 2}));
        const std::string saved = SavedInput(f.doc);
        // The heading is compared letter for letter along with the values. It names more columns
        // than are checked: the expected text stops after the third value, and the rest of that
        // line is left open.
        HOLDS_LINES(saved, "* INITIAL_POSITION * INITIAL_VELOCITY * POSIITON_ERROR * PSIM_ID * PSIM_FORCE * PSIM_POSITION *\n" +
                               Printed("%19.14lf %19.14lf %19.14lf ", 1.5, -2.5, 0.001));
        HOLDS_LINES(saved, "* LOWER_LIMIT * UPPER_LIMIT * LOWER_REFLECTION * UPPER_REFLECTION *\n" +
                               Printed("%19.14lf %19.14lf %19.14lf %19.14lf\n", -7.0, 8.0, 0.25, 0.75));
        HOLDS_LINES(saved, "* MASS * CONST_FORCE * STATIC_FRICTION * TIME_CONST_FORCE *\n" +
                               Printed("%19.14lf %19.14lf %19.14lf", 3.25, 12.5, 0.5));
        // The force type is written as 0 or 1, so the expected text turns any value other than 0
        // into 1.
        HOLDS_LINES(saved, "* FORCE_TYPE   *  REGION_FACTOR  *  NO_MAT_IDS *\n" + Printed("    %3d            %10.7lf ",
                                                                                         d.m_forceType != 0 ? 1 : 0, 2.0));
    }

    // The ranged fields of the page at both of their limits; a refused Apply stores nothing.
    void rangesAtTheirLimits_data() {
        // Each row gives a label, the lowest and the highest value taken, and then one value just
        // below and one just above them that must be refused.
        pagetest::RangeRows({{"Initial position", "-999", "999", "-999.001", "999.001"},
                             {"Position lower limit", "-999", "999", "-999.001", "999.001"},
                             {"Position upper limit", "-999", "999", "-999.001", "999.001"},
                             {"Lower reflexion", "0", "1", "-0.001", "1.001"},
                             {"Upper reflexion", "0", "1", "-0.001", "1.001"},
                             {"Region factor", "1", "1000", "0.999", "1000.001"}});
    }
    void rangesAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        CTimeEvolutionDynamic& d = f.doc.m_dynamicTimeEvolution;
        // The starting values lie inside the ranges and equal none of the limits tried, so a value
        // that was stored can be told from one left alone. They are set before the page is built,
        // because the page works on a copy.
        d.m_initialPosition = d.m_lowerLimit = d.m_upperLimit = 5;
        d.m_lowerReflection = d.m_upperReflection = 0.5;
        d.m_regionFactor = 5;
        CTimeEvolutionDynamicDlg page(&f.doc, &d);
        page.Create(nullptr);
        page.show();
        DRIVE(userdriver::Set(&page, field, text));
        // Each field is checked on its own: a lower limit of 999 is taken although the upper limit
        // is 5.
        QCOMPARE(page.Apply(), taken);
        // A refusal shows exactly one message and a successful Apply shows none.
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        // The map is filled after Apply, so it holds what the document has now and not what the
        // page shows.
        const std::map<QString, double> stored = {{"Initial position", d.m_initialPosition},
                                                  {"Position lower limit", d.m_lowerLimit},
                                                  {"Position upper limit", d.m_upperLimit},
                                                  {"Lower reflexion", d.m_lowerReflection},
                                                  {"Upper reflexion", d.m_upperReflection},
                                                  {"Region factor", d.m_regionFactor}};
        // A refused entry must leave the starting value: 1.001 for "Upper reflexion" leaves 0.5,
        // and 1000.001 for "Region factor" leaves 5.
        QCOMPARE(stored.at(field), taken ? text.toDouble() : field.contains("reflexion") ? 0.5 : 5.0);
    }

    // The page opened on a filled definition shows every value in its own field and each record
    // clicked in the law editor; Apply without an edit leaves the definition as it was.
    void openedAgainShowsEveryValueAndAppliesItUnchanged() {
        using namespace userdriver;
        Fixture f;
        CTimeEvolutionDynamic& d = f.doc.m_dynamicTimeEvolution;
        FillDynamic(d);
        // The block is written before the page exists, which gives a text to compare with after
        // Apply.
        const std::string before = Section(d);
        CTimeEvolutionDynamicDlg page(&f.doc, &d);
        page.Create(nullptr);
        page.show();
        const QStringList scalars = {"Initial position", "Initial velocity", "Inertial mass", "Position error",
                                     "Position lower limit", "Position upper limit", "Lower reflexion",
                                     "Upper reflexion", "Additional force", "Static friction", "Region factor"};
        QStringList shown;
        for (const QString& name : scalars)
            shown << Text(&page, name);
        // Numbers appear in their shortest form, without padding zeros, although the input file
        // writes them with fixed decimals.
        QCOMPARE(shown, (QStringList{"1.5", "-2.5", "3.25", "0.001", "-7", "8", "0.25", "0.75", "12.5", "0.5", "2"}));
        QVERIFY(page.findChild<QAbstractButton*>("forceTypeList")->isChecked());
        // An entry starts with the id and a colon. Only that part is compared, so the rest of its
        // wording is free to change.
        QVERIFY(page.ForceTimeCombo()->currentText().startsWith("2: "));
        QCOMPARE((QStringList{Cell(page.RecordList(), 0, 0), Cell(page.RecordList(), 1, 0), Cell(page.RecordList(), 2, 0)}),
                 (QStringList{"Spring", "Damper", "Add. force"}));

        // The first record is already in the law editor when the page opens, without a click on
        // its row.
        QCOMPARE(page.LawTypeList()->currentRow(), 0);
        QCOMPARE((QStringList{Text(&page, "Lower range"), Text(&page, "Upper range"), Text(&page, "Spring const."),
                              Text(&page, "Equilibrium pos.")}),
                 (QStringList{"-1", "2", "40", "0.5"}));
        // Moving to another row changes what the law editor holds. Visiting all three records
        // before Apply also tests that leaving a record does not alter it.
        DRIVE(Set(&page, kRecords, "row 1"));
        QCOMPARE(page.LawTypeList()->currentRow(), 1);
        QCOMPARE((QStringList{Text(&page, "Lower range"), Text(&page, "Upper range")}), (QStringList{"-3", "4"}));
        QCOMPARE((QStringList{Cell(page.LawGrid(), 0, 0), Cell(page.LawGrid(), 0, 1), Cell(page.LawGrid(), 1, 0),
                              Cell(page.LawGrid(), 1, 1)}),
                 (QStringList{"-1", "5", "2", "6"}));
        DRIVE(Set(&page, kRecords, "row 2"));
        QCOMPARE(Cell(page.LawGrid(), 0, 0), QString("F(x,v)=-2*x;;"));
        QVERIFY(page.Apply());
        // Comparing the written text covers everything the block carries in a single check,
        // including the laws of the three records.
        QCOMPARE(Section(d), before);
        QCOMPARE(d.m_forceType, 0);
        QCOMPARE(d.m_regionFactor, 2.0);
    }

    // A record added goes to the end of its class, before the records of the classes after it;
    // Delete removes the record of the row selected and no other.
    void addAndDeleteKeepEachRecordInItsPlace() {
        using namespace userdriver;
        Fixture f;
        CTimeEvolutionDynamic& d = f.doc.m_dynamicTimeEvolution;
        FillDynamic(d);
        CTimeEvolutionDynamicDlg page(&f.doc, &d);
        page.Create(nullptr);
        page.show();
        page.OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_FORCE);
        QCOMPARE(page.RecordList()->GetSelectionMark(), 3); // after the stored force, shown empty
        // The grid must be empty for the new force; a line here would be left over from the stored
        // force shown before.
        QCOMPARE(page.LawGrid()->GetItemCount(), 0);
        page.OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_DAMPER);
        page.OnAddRecord(CTimeEvolutionDynamicDlg::RECORD_SPRING);
        QStringList rows;
        for (int r = 0; r < page.RecordList()->GetItemCount(); ++r)
            rows << Cell(page.RecordList(), r, 0);
        QCOMPARE(rows, (QStringList{"Spring", "Spring", "Damper", "Damper", "Add. force", "Add. force"}));
        // The new spring goes in at row 1, behind the stored one, and the selection follows it
        // although four records stand below.
        QCOMPARE(page.RecordList()->GetSelectionMark(), 1); // the spring just added
        QCOMPARE(Text(&page, "Lower range"), QString("1"));

        // The new spring, the stored damper and the new force deleted.
        for (int row : {1, 1, 3}) {
            // Rows move up after each deletion. Six rows lose the new spring at 1, the stored
            // damper then moves up to 1 and goes next, and of the four rows left the new force is
            // at 3.
            DRIVE(Set(&page, kRecords, QString("row %1").arg(row)));
            // The button itself is clicked, so the test also needs it to be enabled and connected.
            page.findChild<QPushButton*>("deleteRecord")->click();
        }
        QCOMPARE(page.RecordList()->GetItemCount(), 3);
        QVERIFY(page.Apply());
        QCOMPARE(d.m_springs.size(), size_t(1));
        QCOMPARE(d.m_springs[0].m_c[2], 40.0); // the stored spring
        QCOMPARE(d.m_dampers.size(), size_t(1));
        // The stored damper was a position damper and a new one starts as a polynomial, so the
        // code tells which of the two was kept.
        QCOMPARE(d.m_dampers[0].m_option, int(TIME_EVOLUTION_DAMPER_POLYNOMIAL)); // the new damper
        QCOMPARE(d.m_forces.size(), size_t(1));
        QCOMPARE(d.m_forces[0].m_lines, std::vector<std::string>{"F(x,v)=-2*x;;"});
    }

    // Every law of every record class chosen in the list and stored by Update keeps its own code,
    // in the definition and through the saved block read back.
    void everyLawStoredAndReadBackUnderItsCode_data() {
        QTest::addColumn<int>("cls");
        // "type" is the row in the law list and "option" the code that must end up in the record.
        // A force has a single law, and its type is not used.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("option");
        using D = CTimeEvolutionDynamicDlg;
        QTest::newRow("linear spring") << int(D::RECORD_SPRING) << 0 << int(TIME_EVOLUTION_SPRING_LINEAR);
        QTest::newRow("spring table") << int(D::RECORD_SPRING) << 1 << int(TIME_EVOLUTION_SPRING_TABLE);
        QTest::newRow("polynomial damper") << int(D::RECORD_DAMPER) << 0 << int(TIME_EVOLUTION_DAMPER_POLYNOMIAL);
        QTest::newRow("position damper") << int(D::RECORD_DAMPER) << 1 << int(TIME_EVOLUTION_DAMPER_POSITION);
        QTest::newRow("velocity damper") << int(D::RECORD_DAMPER) << 2 << int(TIME_EVOLUTION_DAMPER_VELOCITY);
        QTest::newRow("additional force") << int(D::RECORD_FORCE) << 0 << int(TIME_EVOLUTION_ADDITIONAL_FORCE);
    }
    void everyLawStoredAndReadBackUnderItsCode() {
        QFETCH(int, cls);
        QFETCH(int, type);
        QFETCH(int, option);
        using D = CTimeEvolutionDynamicDlg;
        Fixture f;
        CTimeEvolutionDynamic& d = f.doc.m_dynamicTimeEvolution;
        CTimeEvolutionDynamicDlg page(&f.doc, &d);
        page.Create(nullptr);
        page.show();
        page.OnAddRecord(static_cast<D::RecordClass>(cls));
        if (cls != D::RECORD_FORCE)
            page.LawTypeList()->setCurrentRow(type);
        if (cls == D::RECORD_FORCE) {
            // A table or a force needs content before it is stored, while the laws in row 0 of the
            // spring and damper lists are stored with the values a new record starts with.
            page.OnAddLawRow();
            page.LawGrid()->SetItem(0, 0, "F(x,v)=-2*x;;");
        } else if (type > 0) {
            QVERIFY(page.LawGrid()->isVisible());
            page.OnAddLawRow();
            page.OnAddLawRow();
            // The two points are (1, 2) and (2, 5), with rising positions and no value repeated
            // within a column.
            for (int r = 0; r < 2; ++r) {
                page.LawGrid()->SetItem(r, 0, std::to_string(r + 1));
                page.LawGrid()->SetItem(r, 1, std::to_string(3 * r + 2));
            }
        }
        QVERIFY(page.OnUpdate());
        QVERIFY(page.Apply());
        const std::vector<CTimeEvolution>& stored =
            cls == D::RECORD_SPRING ? d.m_springs : cls == D::RECORD_DAMPER ? d.m_dampers : d.m_forces;
        QCOMPARE(stored.size(), size_t(1));
        QCOMPARE(stored[0].m_option, option);

        // The stored block is read into a new definition, so the record found there can only have
        // come from the text.
        auto in = testsupport::StreamWithText(Section(d));
        CTimeEvolutionDynamic read;
        std::vector<int> ids;
        QCOMPARE(read.ReadDynamic(in.get(), ids), 1);
        const std::vector<CTimeEvolution>& back =
            cls == D::RECORD_SPRING ? read.m_springs : cls == D::RECORD_DAMPER ? read.m_dampers : read.m_forces;
        QCOMPARE(back.size(), size_t(1));
        QCOMPARE(back[0].m_option, option);
    }

    // The law fields of a linear spring at both of their limits, each stored in its own member
    // and the others kept; a refused Apply stores nothing. The rest position has no limits.
    void lawRangesAtTheirLimits_data() {
        // The null entries mean that no value is refused, so the equilibrium position is tried
        // only with the two large values it must take.
        pagetest::RangeRows({{"Lower range", "-999", "999", "-999.001", "999.001"},
                             {"Upper range", "-999", "999", "-999.001", "999.001"},
                             {"Spring const.", "0", "1000000000000", "-0.001", "1000000000001"},
                             {"Equilibrium pos.", "-1e6", "1e6", nullptr, nullptr}});
    }
    void lawRangesAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        CTimeEvolutionDynamic& d = f.doc.m_dynamicTimeEvolution;
        CTimeEvolution spring;
        spring.m_option = TIME_EVOLUTION_SPRING_LINEAR;
        // Four different values, none of them a limit, so a field stored in its neighbour's slot
        // changes the list compared at the end.
        spring.m_c = {5, 6, 7, 8, 0, 0, 0};
        d.m_springs = {spring};
        CTimeEvolutionDynamicDlg page(&f.doc, &d);
        page.Create(nullptr);
        page.show();
        // No row has to be clicked first: the page opens with the only spring in its law editor,
        // and Apply takes the edited field from there.
        DRIVE(userdriver::Set(&page, field, text));
        QCOMPARE(page.Apply(), taken);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
        // The position of the field's value in m_c.
        const int n = field == "Lower range" ? 0 : field == "Upper range" ? 1 : field == "Spring const." ? 2 : 3;
        std::vector<double> expected = {5, 6, 7, 8};
        if (taken)
            expected[static_cast<size_t>(n)] = text.toDouble();
        // All four slots are compared at once. "999" for the upper range must give 5, 999, 7, 8,
        // and "999.001" must leave 5, 6, 7, 8.
        QCOMPARE(std::vector<double>(d.m_springs[0].m_c.begin(), d.m_springs[0].m_c.begin() + 4), expected);
    }
};

// Supplies main with the application object that widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TimeEvolutionDynamicDlgTest)
#include "TimeEvolutionDynamicDlgTest.moc"
