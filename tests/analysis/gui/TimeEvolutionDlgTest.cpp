// The time evolution page: opening shows the values exactly and changes nothing, Apply stores the
// grid of the chosen kind (refusing lines the reader would misread), the graph reaches the
// document, and a table file is imported into the grid.
#include "ScratchFolder.h"
#include "TextFile.h"
#include "UserDriver.h"
#include "analysis/TimeEvolutionDynamic.h"
#include "analysis/gui/TimeEvolutionDlg.h"
#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <fstream>

namespace {

// Returns the time evolution as the text it would be saved as. Tests take it before and after an
// action and compare the two, which covers every saved value at once without naming the members; a
// member that is not written would not show up.
std::string Block(const CTimeEvolution& te, CTOLVDoc& doc) {
    std::FILE* f = std::tmpfile();
    te.WriteTimeEvolution(f, doc.m_dynamicTimeEvolution, {});
    std::string text;
    // C streams need a repositioning between writing and reading, and the text has to be read from
    // its start.
    std::rewind(f);
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
}

// A new document holding exactly one time evolution, with ID 4. rec comes first so that the
// platform is in place while the document is set up and outlives it.
struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    // Points into doc.m_timeEvolutions, which owns the object. It stays valid when a test appends
    // another entry, because the vector moves only the unique_ptr and not what it points to.
    CTimeEvolution* te = nullptr;
    Fixture() {
        doc.OnNewDocument();
        // Drops whatever a new document starts with, so that the tests know every entry and ID.
        doc.m_timeEvolutions.clear();
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        te = doc.m_timeEvolutions.back().get();
        te->m_timeId = 4;
    }
};

// The members a kind's parameter rows edit, in the order of its rows.
std::vector<double*> ParameterMembers(CTimeEvolution& te, int kind) {
    // Any kind but harmonic gets the ten equation members, so pass only these two kinds. The
    // pointers lead into te itself: a test sets starting values through them and later reads
    // through the same pointers what Apply stored.
    if (kind == TIME_EVOLUTION_HARMONIC)
        return {&te.m_amplitude, &te.m_period, &te.m_phase};
    return {&te.m_c[0], &te.m_c[1], &te.m_c[2], &te.m_c[3],  &te.m_c[4],
            &te.m_c[5], &te.m_c[6], &te.m_texp, &te.m_tcycle, &te.m_phase4};
}

} // namespace

// Each test fills the time evolution before it calls Create on the page, which shows the values
// found then. A slot whose name ends in _data supplies rows, and Qt Test runs the slot of the same
// name once for each of them.
class TimeEvolutionDlgTest : public QObject {
    Q_OBJECT
private slots:
    void openingChangesNothingAndApplyStoresOneChange() {
        Fixture f;
        // 1.23456789 has nine digits, so a display or an Apply that rounds to the usual six would
        // be noticed.
        f.te->m_c = {0.1, 1.23456789, 0, 0, 0, 0, 0};
        // Taken before the page exists, so the comparison below covers both its construction and
        // Create.
        const std::string before = Block(*f.te, f.doc);
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(0, 1)), QString("0.1"));
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(1, 1)), QString("1.23456789"));
        QCOMPARE(page.PlotPointsShown().size(), size_t(50));
        QVERIFY(!f.doc.m_graphPicture.empty()); // the graph went to the graph view
        QCOMPARE(Block(*f.te, f.doc), before);

        page.Grid()->SetItem(2, 1, "2.5"); // C2
        page.IdEdit()->setText("7");
        QVERIFY(page.Apply());
        QCOMPARE(f.te->m_c[2], 2.5);
        // Storing C2 must not shorten the untouched neighbour to fewer digits.
        QCOMPARE(f.te->m_c[1], 1.23456789);
        QCOMPARE(f.te->m_timeId, 7);
    }

    // Every parameter row of a kind shows its own member, and a value of its own typed into it
    // reaches that member alone, its column of the saved lines with all eight digits, and the
    // same member again when the lines are read back.
    void everyParameterRowReachesItsMemberAndColumn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("savedLines"); // printed from the typed texts by the column widths
        // Every text has eight significant digits and a value of its own, so two swapped columns
        // or a lost digit show up. The longest, such as 3.4567891e-05, take 13 characters and
        // still fit the 14-wide columns.
        const char* e[10] = {"-1.2345678", "2.3456789", "3.4567891e-05", "456.78912", "5.6789123",
                             "-6.7891234", "7.8912345e+12", "8.9123456", "0.091234567", "-10.123457"};
        // Seven coefficients share the first line, and the last three values follow under their
        // own heading. Each text is right-aligned: -1.2345678 has ten characters and gets four
        // blanks in front.
        QTest::newRow("equation") << int(TIME_EVOLUTION_EQUATION) << QStringList(std::begin(e), std::end(e))
                                  << QString::fromStdString(userdriver::Printed(
                                         "%14s %14s\t%14s %14s\t%14s %14s\t%14s\n*  TEXP\t *  TCYCLE\t*    PHASE4   *\n"
                                         "%14s %14s %14s\n",
                                         e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9]));
        const char* h[3] = {"-12.345678", "0.023456789", "-345.67891"};
        // The harmonic line starts with one more blank before its first column.
        QTest::newRow("harmonic") << int(TIME_EVOLUTION_HARMONIC) << QStringList(std::begin(h), std::end(h))
                                  << QString::fromStdString(userdriver::Printed(" %14s %14s %14s\n", h[0], h[1], h[2]));
    }
    void everyParameterRowReachesItsMemberAndColumn() {
        QFETCH(int, kind);
        QFETCH(QStringList, typed);
        QFETCH(QString, savedLines);
        Fixture f;
        f.te->m_option = kind;
        std::vector<double*> members = ParameterMembers(*f.te, kind);
        // Starts at 1.5 and rises by 0.25, up to 3.75 in the tenth row. Quarters are exact in
        // binary, and a row that showed another row's member would show a wrong number.
        for (size_t i = 0; i < members.size(); ++i)
            *members[i] = 1.5 + 0.25 * double(i); // each row a value of its own
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        page.show();
        QCOMPARE(page.Grid()->GetItemCount(), int(members.size()));
        // The expected text comes from the table's own number format, so this checks which member
        // a row shows and not how numbers are written.
        for (int i = 0; i < typed.size(); ++i)
            QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(i, 1)),
                     QString::fromStdString(CTableCtrl::FormatNumber(1.5 + 0.25 * i)));

        // The text names row, column and new value: "2 1=3.4567891e-05" types into the value
        // column of the third row.
        for (int i = 0; i < typed.size(); ++i)
            DRIVE(userdriver::Set(&page, "Values", QString("%1 1=%2").arg(i).arg(typed[i])));
        QVERIFY(page.Apply());
        QVERIFY(f.rec.messages.empty());
        // Compared with == on purpose, since QCOMPARE lets doubles differ slightly. Both sides
        // come from the same decimal text and have to match exactly. The failure message is the
        // row's label.
        for (int i = 0; i < typed.size(); ++i)
            QVERIFY2(*members[size_t(i)] == typed[i].toDouble(), page.Grid()->GetItemText(i, 0).c_str());
        const std::string saved = Block(*f.te, f.doc);
        HOLDS_LINES(saved, savedLines.toStdString());

        // Reads the saved text into an empty object, so that a value written to one column and
        // read from another is caught. dynamic and forceIds are there only because the reader
        // takes them.
        CTimeEvolution back;
        CTimeEvolutionDynamic dynamic;
        std::vector<int> forceIds;
        testsupport::FilePtr in(std::tmpfile());
        std::fputs(saved.c_str(), in.get());
        std::rewind(in.get());
        QVERIFY(back.ReadTimeEvolution(in.get(), dynamic, forceIds));
        const std::vector<double*> read = ParameterMembers(back, kind);
        for (size_t i = 0; i < read.size(); ++i)
            QCOMPARE(*read[i], *members[i]);

        // Shown again as stored when the page opens anew.
        CTimeEvolutionDlg again(&f.doc, f.te);
        // This page is filled from the time evolution and not from the first page's grid, so it
        // shows what was really stored.
        again.Create(nullptr);
        for (int i = 0; i < typed.size(); ++i)
            QCOMPARE(QString::fromStdString(again.Grid()->GetItemText(i, 1)).toDouble(), typed[i].toDouble());
    }

    // Opened on a table or on hand-written lines, the page shows each point and line in its
    // own row and cell, and an Apply of another field keeps them as they were.
    void reopenedOnFilledRowsKeepsThem() {
        Fixture f;
        f.te->m_option = TIME_EVOLUTION_TABLE;
        f.te->m_cycle = 0.012345678;
        f.te->SetPoint(0, 0.5, 9.25);
        f.te->SetPoint(1, 1.2345678, -3.4567891);
        {
            // The inner scope ends this page before the kind is changed below, so the second page
            // opens afresh on the hand-written lines.
            CTimeEvolutionDlg page(&f.doc, f.te);
            page.Create(nullptr);
            page.show();
            QCOMPARE(page.KindList()->currentRow(), 1);
            QCOMPARE(page.Grid()->GetItemCount(), 2);
            QCOMPARE(page.Grid()->GetItemText(0, 0) + " " + page.Grid()->GetItemText(0, 1), std::string("0.5 9.25"));
            QCOMPARE(page.Grid()->GetItemText(1, 0) + " " + page.Grid()->GetItemText(1, 1),
                     std::string("1.2345678 -3.4567891"));
            QCOMPARE(page.findChild<QLineEdit*>("cycle")->text(), QString("0.012345678"));
            // Only the ID is edited, yet Apply deals with the whole page; the checks below make
            // sure that the rows and the cycle survive it in full precision.
            page.IdEdit()->setText("8");
            QVERIFY(page.Apply());
        }
        QCOMPARE(f.te->m_timeId, 8);
        QCOMPARE(f.te->m_cycle, 0.012345678);
        QCOMPARE(f.te->m_pTable->GetRowCount(), 2);
        // GetValue takes the column first, while SetPoint and the grid take the row first: (0, 1)
        // is the time of the second point, 1.2345678, and (1, 0) the value of the first, 9.25.
        QCOMPARE(f.te->m_pTable->GetValue(0, 1), 1.2345678);
        QCOMPARE(f.te->m_pTable->GetValue(1, 1), -3.4567891);
        QCOMPARE(f.te->m_pTable->GetValue(1, 0), 9.25);

        f.te->m_option = TIME_EVOLUTION_HANDWRITTEN;
        // The last line ends with ";;" because Apply refuses lines that don't close the function.
        f.te->m_lines = {"a = t;", "f(t) = a;;"};
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        QCOMPARE(page.KindList()->currentRow(), 3);
        QCOMPARE(page.Grid()->GetItemCount(), 2);
        QCOMPARE(page.Grid()->GetItemText(1, 0), std::string("f(t) = a;;"));
        page.IdEdit()->setText("9");
        QVERIFY(page.Apply());
        QCOMPARE(f.te->m_lines, (std::vector<std::string>{"a = t;", "f(t) = a;;"}));
    }

    void kindChangeWaitsForApply() {
        Fixture f;
        // An equation coefficient, set to see that it outlives the change to a table.
        f.te->m_c[0] = 3;
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        page.KindList()->setCurrentRow(1); // data table
        QVERIFY(page.ApplyButton()->isEnabled());
        // Adds the row whose cells are then filled; SetItem needs it to be there.
        QTest::mouseClick(page.findChild<QPushButton*>("add"), Qt::LeftButton);
        page.Grid()->SetItem(0, 0, "0.5");
        page.Grid()->SetItem(0, 1, "9");
        QTest::mouseClick(page.findChild<QPushButton*>("add"), Qt::LeftButton);
        page.Grid()->SetItem(1, 0, "0.25"); // out of order: drawn sorted
        QCOMPARE(f.te->m_option, int(TIME_EVOLUTION_EQUATION));
        page.Plot();
        QCOMPARE(page.PlotPointsShown().front().m_x, 0.25);
        // Checked again after Plot: the curve has to come from the grid alone, without storing the
        // new kind on the way.
        QCOMPARE(f.te->m_option, int(TIME_EVOLUTION_EQUATION));
        QVERIFY(!f.te->m_pTable);
        QVERIFY(page.Apply());
        QCOMPARE(f.te->m_option, int(TIME_EVOLUTION_TABLE));
        QCOMPARE(f.te->m_pTable->GetRowCount(), 2);
        // 9 was typed in the first row and is still in row 0, although its time 0.5 is later than
        // 0.25. Sorting is for drawing only; the table is stored in the order typed.
        QCOMPARE(f.te->m_pTable->GetValue(1, 0), 9.0);
        QCOMPARE(f.te->m_c[0], 3.0);
    }

    void applyRefusesAndLeavesTheTimeEvolution_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("id out of range") << 0 << "0" << QStringList{} << "ID: Enter an integer between 1 and 100000000.";
        // 0 lies just below the allowed range. The other two rows use the fixture's own ID 4, so
        // that only their lines give a reason to refuse.
        QTest::newRow("no end") << 3 << "4" << QStringList{"f(t)=t;"}
                                << "The lines cannot be read back as written:\nThe last line does not end the function with \";;\".";
        // The last line closes the function properly, which leaves the leading "*" as the only
        // fault. Lines are counted from 1 in the message.
        QTest::newRow("comment line") << 3 << "4" << QStringList{"* f", "f(t)=t;;"}
                                      << "The lines cannot be read back as written:\nLine 1 begins with \"*\".";
    }
    void applyRefusesAndLeavesTheTimeEvolution() {
        QFETCH(int, kind);
        QFETCH(QString, id);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        Fixture f;
        const std::string before = Block(*f.te, f.doc);
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        // Here kind is a row of the page's list, 0 for the equation and 3 for hand-written lines,
        // and not a TIME_EVOLUTION constant.
        page.KindList()->setCurrentRow(kind);
        for (const QString& l : lines)
            page.Grid()->InsertItemText(page.Grid()->GetItemCount(), l.toStdString());
        page.IdEdit()->setText(id);
        QVERIFY(!page.Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        // Nothing may be stored from a refused page, neither the new kind nor the ID nor the
        // lines.
        QCOMPARE(Block(*f.te, f.doc), before);
    }

    // Apply stores an ID another time evolution has, and says that what refers to it takes the
    // first of them; an ID of its own is stored without a word.
    void anIdAnotherHasIsStoredWithAWarning_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("another's") << "9" << "Another time evolution has the ID 9; what refers to it will take the first of them.";
        // An empty message means that Apply must stay silent.
        QTest::newRow("its own") << "4" << QString();
        QTest::newRow("free") << "11" << QString();
    }
    void anIdAnotherHasIsStoredWithAWarning() {
        QFETCH(QString, id);
        QFETCH(QString, message);
        Fixture f;
        f.doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        f.doc.m_timeEvolutions.back()->m_timeId = 9;
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        page.IdEdit()->setText(id);
        // Setting a line edit to the text it already shows emits no change signal, as with "4"
        // here, so the page is marked as changed by hand.
        page.SetModified(true);
        QVERIFY(page.Apply());
        QCOMPARE(f.te->m_timeId, id.toInt());
        // The whole list of messages is compared, so a second or unexpected one fails too.
        QCOMPARE(f.rec.Texts(), message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
    }

    void harmonicPeriodMustBeAboveZero_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-1") << "-1" << false;
        // A tiny positive period is still accepted: the limit is strictly 0, with no tolerance
        // around it.
        QTest::newRow("smallest") << "1e-300" << true;
        QTest::newRow("0.5") << "0.5" << true;
    }
    void harmonicPeriodMustBeAboveZero() {
        QFETCH(QString, period);
        QFETCH(bool, accepted);
        Fixture f;
        f.te->m_option = TIME_EVOLUTION_HARMONIC;
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        // The period the page opens with does give a picture, so the empty one at the end shows
        // that the refused period removed it.
        QVERIFY(!f.doc.m_graphPicture.empty());
        const std::string before = Block(*f.te, f.doc);
        // Row 1 of the harmonic kind is the period.
        page.Grid()->SetItem(1, 1, period.toStdString());
        page.SetModified();
        f.rec.messages.clear();
        QCOMPARE(page.Apply(), accepted);
        if (accepted) {
            QCOMPARE(f.te->m_period, period.toDouble());
            QVERIFY(f.rec.messages.empty());
            return;
        }
        // One word, the range, and nothing stored or drawn from the refused period.
        QCOMPARE(f.rec.Texts(), std::vector<std::string>{"Period [s]: Enter a number greater than 0."});
        QCOMPARE(Block(*f.te, f.doc), before);
        page.Plot();
        QVERIFY(f.doc.m_graphPicture.empty());
        // Plot meets the same bad period but must not repeat the message, so the one from Apply is
        // still the only one.
        QCOMPARE(f.rec.messages.size(), size_t(1));
    }

    // For a kind missing from the list no row is selected, and Apply must not take that as a
    // choice of another kind: the ID is stored and the kind stays.
    void aKindThePageDoesNotEditStays() {
        Fixture f;
        f.te->m_option = TIME_EVOLUTION_PSIM;
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        QCOMPARE(page.KindList()->currentRow(), -1);
        page.IdEdit()->setText("12");
        QVERIFY(page.Apply());
        QCOMPARE(f.te->m_option, int(TIME_EVOLUTION_PSIM));
        QCOMPARE(f.te->m_timeId, 12);
    }

    void tableImport() {
        Fixture f;
        ScratchDir dir;
        const std::string path = (dir / "t.txt").string();
        // Two rows are taken, "0 1" and "0.5 2.5". The heading and the "*" line are skipped
        // without being counted, "abc def" is the one line reported as left out, and "1 7" is
        // never reached because it follows the blank line.
        std::ofstream(path) << "TimeStep Value\n* comment\n0 1\nabc def\n0.5 2.5\n\n1 7\n";
        f.rec.paths = {path};
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        // The table kind is chosen first, so that the grid has the time and value columns the
        // import fills.
        page.KindList()->setCurrentRow(1);
        page.OnLoadTable();
        QCOMPARE(page.Grid()->GetItemCount(), 2); // the blank line ends the import
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(1, 1)), QString("2.5"));
        QCOMPARE(f.rec.LastText(), std::string("1 lines without two numbers were left out."));
        // The path is remembered in the profile as soon as the file is imported, without waiting
        // for Apply.
        QCOMPARE(f.rec.profile.GetString("Settings", "Table data", ""), path);
        QVERIFY(!f.te->m_pTable); // stored only by Apply
    }
};

QTEST_MAIN(TimeEvolutionDlgTest)
#include "TimeEvolutionDlgTest.moc"
