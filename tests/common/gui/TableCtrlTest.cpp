// The editable grid: columns from their text, in-place editing with the keys, refused numbers,
// rows, colours, check boxes, and exact round trips of numeric tables; the colour edit field.
#include "common/Table.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/GridRows.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <clocale>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A shown page with one grid and one button next to it.
struct Page {
    // Owns the grid and the button as child widgets, so the two pointers below are valid for as
    // long as the Page lives.
    QWidget window;
    CTableCtrl* grid = nullptr;
    QPushButton* button = nullptr;

    Page()
    {
        auto* layout = new QVBoxLayout(&window);
        grid = new CTableCtrl(&window);
        button = new QPushButton(QStringLiteral("Apply"), &window);
        layout->addWidget(grid);
        layout->addWidget(button);
        window.resize(400, 300);
        window.show();
        // The window has to be active for focus changes to reach the edit box, and some tests
        // depend on them. The result of the wait is ignored, so a slow display does not stop the
        // test at this point.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }

    // The point is in the coordinates of the viewport, not of the grid: the header lies outside
    // them. Clicks and screenshots must both use the viewport to match it.
    QPoint CellCentre(int row, int column) const
    {
        return grid->visualRect(grid->model()->index(row, column)).center();
    }
    // Item views receive their mouse events on the viewport, so a click sent to the grid itself
    // would miss the cell.
    void Click(int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCentre(row, column));
    }
};

// Builds a two-column table with x in column 0 and y in column 1. Rows are set in rising order
// from 0, and the table grows with them.
CTable CurveOf(std::initializer_list<std::pair<double, double>> rows)
{
    CTable table;
    table.AllocateColumns(2);
    int i = 0;
    for (auto [x, y] : rows)
        table.SetRow(i++, x, y);
    return table;
}

// Joins the texts of one row with "|", so a whole row can be compared at once, such as "3|4".
std::string Row(const CTableCtrl& grid, int row)
{
    std::string text;
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        text += (c ? "|" : "") + grid.GetItemText(row, c);
    return text;
}

// Renders the widget through its own painting code, so the picture does not depend on other
// windows covering it.
QImage Shot(QWidget* widget)
{
    return widget->grab().toImage();
}

using GridRefusal = std::function<bool(CTableCtrl&)>;

} // namespace

Q_DECLARE_METATYPE(GridRefusal)

class TableCtrlTest : public QObject {
    Q_OBJECT
private slots:
    void columnText_data()
    {
        QTest::addColumn<QString>("text");
        // The result expected of SetColumns: 1 when it made at least one column, 0 when the text
        // held none.
        QTest::addColumn<int>("made");
        // heading/width/format of each column, "|" between columns
        QTest::addColumn<QString>("columns");
        QTest::newRow("two right-aligned") << "Time,75,1;Value,75,1" << 1 << "Time/75/1|Value/75/1";
        QTest::newRow("heading alone") << "Name" << 1 << "Name/100/0";
        // The empty field between the commas is skipped, so the 2 moves up and becomes the width;
        // the format falls back to 0.
        QTest::newRow("empty field dropped") << "heading,,2" << 1 << "heading/2/0";
        // An empty heading in first place is kept, unlike an empty field further on, so 60 is
        // still the width here.
        QTest::newRow("no heading") << ",60,1" << 1 << "/60/1";
        // The empty column between the two semicolons is dropped, and the unknown format 7 turns
        // into 0.
        QTest::newRow("centred and unknown format") << "A,10,2;;B,20,7" << 1 << "A/10/2|B/20/0";
        QTest::newRow("magnetisation") << "ELEM_ID,100,0;MX[T],75,0;MY[T],75,0;MZ[T],75,0" << 1
                                       << "ELEM_ID/100/0|MX[T]/75/0|MY[T]/75/0|MZ[T]/75/0";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("separators only") << ";;,;" << 0 << "";
    }
    void columnText()
    {
        QFETCH(QString, text);
        QFETCH(int, made);
        QFETCH(QString, columns);
        CTableCtrl grid;
        // Starts from two columns and a row, so the checks also show that SetColumns clears what
        // was there, even when the new text makes no column at all.
        grid.SetColumns("Old,10,0;Older,10,0");
        grid.InsertItemText(0, "x");
        QCOMPARE(grid.SetColumns(text.toStdString()), made);
        QCOMPARE(grid.GetItemCount(), 0);
        QStringList got;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            got << QStringLiteral("%1/%2/%3")
                       .arg(grid.horizontalHeaderItem(c)->text())
                       .arg(grid.columnWidth(c))
                       .arg(grid.GetColumnFormat(c));
        QCOMPARE(got.join(QLatin1Char('|')), columns);
    }

    void secondClickEditsAndKeysMoveTheEdit()
    {
        Page page;
        CTableCtrl& grid = *page.grid;
        CTable curve = CurveOf({{0, 0}, {1, 10}, {2, 20}});
        QVERIFY(grid.LoadTable("Time,75,1;Value,75,1", &curve, 1, 1));
        QSignalSpy edited(&grid, &CTableCtrl::cellEdited);

        // LoadTable has left row 0 selected, so this first click only moves the selection.
        page.Click(1, 1); // selects row 1
        QVERIFY(!grid.IsEditing());
        page.Click(1, 1); // edits the cell
        QVERIFY(grid.IsEditing());
        QLineEdit* edit = grid.GetEditControl();
        QCOMPARE(edit->text(), QStringLiteral("10"));
        // Format 1 of the column is right alignment, and the edit box follows it, so the digits
        // stay in place when the edit opens.
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

        // The old text is replaced, not extended: typing over "10" gives "12.5" and not "1012.5".
        QTest::keyClicks(edit, "12.5");
        QTest::keyClick(edit, Qt::Key_Down); // commits, edits the row below
        QCOMPARE(grid.GetItemText(1, 1), std::string("12.5"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toInt(), 1);
        QCOMPARE(edited.at(0).at(1).toInt(), 1);
        // The pointer taken above stays good: the same edit box is moved to the next cell instead
        // of being made anew.
        QCOMPARE(std::make_pair(grid.GetEditRow(), grid.GetEditColumn()), std::make_pair(2, 1));

        QTest::keyClick(edit, Qt::Key_Down); // last row: the key goes to the edit box
        QCOMPARE(grid.GetEditRow(), 2);
        QTest::keyClick(edit, Qt::Key_Tab); // last column wraps to column 0, nothing changed
        QCOMPARE(std::make_pair(grid.GetEditRow(), grid.GetEditColumn()), std::make_pair(2, 0));
        // Tab left an unchanged cell, so the count stays at 1: cellEdited tells of changed values,
        // not of every edit that ends.
        QCOMPARE(edited.count(), 1);

        QTest::keyClicks(edit, "99");
        QTest::keyClick(edit, Qt::Key_Escape); // cancels
        QVERIFY(!grid.IsEditing());
        QCOMPARE(grid.GetItemText(2, 0), std::string("2"));

        grid.StartEdit(0, 1);
        // There is no row above, so the edit stays where it is, and the text typed next still goes
        // into row 0.
        QTest::keyClick(grid.GetEditControl(), Qt::Key_Up); // row 0: stays
        QCOMPARE(grid.GetEditRow(), 0);
        QTest::keyClicks(grid.GetEditControl(), "7");
        QTest::keyClick(grid.GetEditControl(), Qt::Key_Return);
        QVERIFY(!grid.IsEditing());
        QCOMPARE(grid.GetItemText(0, 1), std::string("7"));
        // The two signals are those for 12.5 and 7. The cancelled 99 gave none.
        QCOMPARE(edited.count(), 2);

        // Column 0 locked: a click there opens nothing, Tab from the last column just ends.
        grid.m_firstColumnEditable = 0;
        // Row 1 is selected and focused beforehand, so one click is enough to open an edit.
        // Otherwise the click on column 0 would open nothing for the wrong reason, namely that it
        // was only the first.
        grid.SelectRow(1);
        grid.SetItemStates(1, TC_ITEM_FOCUSED);
        page.Click(1, 0);
        QVERIFY(!grid.IsEditing());
        page.Click(1, 1);
        QVERIFY(grid.IsEditing());
        QTest::keyClick(grid.GetEditControl(), Qt::Key_Tab);
        QVERIFY(!grid.IsEditing());

        // A non-editable grid never edits.
        grid.m_editable = 0;
        QVERIFY(!grid.StartEdit(1, 1));
    }

    // Every key of a cell edit, pressed after typing: whether the cell takes the text and which
    // cell is edited after (-1: the edit ended). Up on the first row and Down on the last are
    // the edit box's own keys.
    void everyEditKeyLeavesItsCell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextColumn");
        QTest::newRow("up") << 1 << 1 << int(Qt::Key_Up) << true << 0 << 1;
        QTest::newRow("up from the last row") << 2 << 0 << int(Qt::Key_Up) << true << 1 << 0;
        // The edit stays open on its cell and nothing is committed, so the cell still holds its
        // old text while the box shows the new one.
        QTest::newRow("up on the first row") << 0 << 1 << int(Qt::Key_Up) << false << 0 << 1;
        QTest::newRow("down") << 1 << 1 << int(Qt::Key_Down) << true << 2 << 1;
        QTest::newRow("down from the first row") << 0 << 0 << int(Qt::Key_Down) << true << 1 << 0;
        QTest::newRow("down on the last row") << 2 << 1 << int(Qt::Key_Down) << false << 2 << 1;
        QTest::newRow("tab") << 1 << 0 << int(Qt::Key_Tab) << true << 1 << 1;
        // Tab goes round within the row, from column 1 back to column 0, and never on to the next
        // row.
        QTest::newRow("tab from the last column") << 1 << 1 << int(Qt::Key_Tab) << true << 1 << 0;
        QTest::newRow("return") << 1 << 1 << int(Qt::Key_Return) << true << -1 << -1;
        QTest::newRow("enter") << 2 << 0 << int(Qt::Key_Enter) << true << -1 << -1;
        QTest::newRow("escape") << 1 << 1 << int(Qt::Key_Escape) << false << -1 << -1;
    }
    void everyEditKeyLeavesItsCell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, key);
        QFETCH(bool, committed);
        QFETCH(int, nextRow);
        QFETCH(int, nextColumn);
        Page page;
        CTableCtrl& grid = *page.grid;
        CTable curve = CurveOf({{0, 0}, {1, 10}, {2, 20}});
        QVERIFY(grid.LoadTable("Time,75,1;Value,75,1", &curve, 1, 1));
        const std::string old = grid.GetItemText(row, column);
        QVERIFY(grid.StartEdit(row, column));
        QLineEdit* edit = grid.GetEditControl();
        // No cell of the curve holds 42.5, so the text of the cell shows without doubt whether the
        // edit was taken.
        edit->setText(QStringLiteral("42.5"));
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(grid.GetItemText(row, column), committed ? std::string("42.5") : old);
        QCOMPARE(grid.IsEditing(), nextRow >= 0);
        if (nextRow >= 0) {
            QCOMPARE(std::make_pair(grid.GetEditRow(), grid.GetEditColumn()), std::make_pair(nextRow, nextColumn));
            // The box opened on the next cell shows that cell's own text.
            if (committed)
                QCOMPARE(edit->text().toStdString(), grid.GetItemText(nextRow, nextColumn));
        }
    }

    // Every refusal of a grid cell: the message names the cell (or the caption given), nothing
    // is taken, and the row of the bad cell is the one selected, wherever the selection was.
    void aRefusedCellSelectsItsRow_data()
    {
        QTest::addColumn<QString>("cell");
        // Each closure returns the result of the call it makes, which has to be false for the row
        // to pass.
        QTest::addColumn<GridRefusal>("refuse");
        QTest::addColumn<QString>("message");
        // The true shuts out the lower bound, so the message reads "greater than 0" and does not
        // mention the huge upper limit.
        const numberedits::Limits positive{0, 1e300, true};
        // Messages count rows from 1, so index 2 is "row 3". The name in front is the heading of
        // column 1.
        QTest::newRow("number, not one") << "x" << GridRefusal([](CTableCtrl& g) { return bool(TakeGridNumber(g, 2, 1)); })
                                         << "Value, row 3: Enter a number.";
        QTest::newRow("number, out of range")
            << "-1" << GridRefusal([=](CTableCtrl& g) { return bool(TakeGridNumber(g, 2, 1, positive)); })
            << "Value, row 3: Enter a number greater than 0.";
        // The empty limits only fill the place before the caption. A caption replaces both the
        // heading and the row number.
        QTest::newRow("number, captioned")
            << "x" << GridRefusal([](CTableCtrl& g) { return bool(TakeGridNumber(g, 2, 1, std::nullopt, "Period [s]")); })
            << "Period [s]: Enter a number.";
        QTest::newRow("integer, a fraction")
            << "1.5" << GridRefusal([](CTableCtrl& g) { return bool(TakeGridInteger(g, 2, 1)); })
            << "Value, row 3: Enter an integer.";
        QTest::newRow("integer, out of range")
            << "9" << GridRefusal([](CTableCtrl& g) { return bool(TakeGridInteger(g, 2, 1, numberedits::Limits{1, 8})); })
            << "Value, row 3: Enter an integer between 1 and 8.";
        // RefuseBadCell runs only after SaveToTable has failed. The save finds the bad cell, and
        // this call turns it into a message and a selection.
        QTest::newRow("table save") << "x" << GridRefusal([](CTableCtrl& g) {
            CTable t;
            return g.SaveToTable(t) || g.RefuseBadCell();
        }) << "Value, row 3: Enter a number.";
    }
    void aRefusedCellSelectsItsRow()
    {
        QFETCH(QString, cell);
        QFETCH(GridRefusal, refuse);
        QFETCH(QString, message);
        platform::RecordingPlatform rec;
        Page page;
        CTableCtrl& grid = *page.grid;
        CTable curve = CurveOf({{0, 0}, {1, 10}, {2, 20}});
        QVERIFY(grid.LoadTable("Time,75,1;Value,75,1", &curve, 1, 1));
        // Set from code, the text passes by the check made on typing. That is how a cell can hold
        // a bad value at all by the time it is read.
        grid.SetCellText(2, 1, cell.toStdString());
        // Puts the selection on another row first, so that the move to row 2 can be seen.
        grid.SelectRow(0);
        QVERIFY(!refuse(grid));
        // Compares the whole list, so a second message for the same cell would fail too.
        QCOMPARE(rec.Texts(), std::vector<std::string>{message.toStdString()});
        QCOMPARE(grid.GetSelectionMark(), 2);
        QCOMPARE(grid.GetItemText(2, 1), cell.toStdString());
    }

    void focusLeavingForAnotherControlCommits()
    {
        Page page;
        CTable curve = CurveOf({{1, 2}});
        page.grid->LoadTable("Time,75,1;Value,75,1", &curve, 1, 1);
        QVERIFY(page.grid->StartEdit(0, 1));
        QTest::keyClicks(page.grid->GetEditControl(), "3.25");
        // Leaving the edit box for another control ends the edit and keeps the text, so a user who
        // types a value and goes straight to the button does not lose it.
        page.button->setFocus(Qt::MouseFocusReason);
        QVERIFY(!page.grid->IsEditing());
        QCOMPARE(page.grid->GetItemText(0, 1), std::string("3.25"));
    }

    void notANumberIsRefused()
    {
        platform::RecordingPlatform rec;
        Page page;
        CTableCtrl& grid = *page.grid;
        CTable curve = CurveOf({{1, 2}, {3, 4}});
        // The heading with its inner spaces has to appear in the message just as it is written
        // here.
        grid.LoadTable("H [A/m],75,0;B [ T ],75,0", &curve, 1, 1);
        QSignalSpy edited(&grid, &CTableCtrl::cellEdited);
        QSignalSpy refused(&grid, &CTableCtrl::editRefused);

        // By key: the box stays open with the typed text, the cell keeps its own.
        grid.StartEdit(0, 1);
        QLineEdit* edit = grid.GetEditControl();
        QTest::keyClicks(edit, "1,5");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(rec.Texts(), std::vector<std::string>{"B [ T ], row 1: Enter a number."});
        QVERIFY(grid.IsEditing());
        QCOMPARE(edit->text(), QStringLiteral("1,5"));
        QCOMPARE(grid.GetItemText(0, 1), std::string("2"));
        // A second try is refused with a second message, and the edit does not move on: column 1
        // is still being edited.
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(rec.messages.size(), size_t(2));
        QCOMPARE(grid.GetEditColumn(), 1);
        page.Click(1, 0); // a click elsewhere in the grid is refused the same way
        QCOMPARE(rec.messages.size(), size_t(3));
        QCOMPARE(std::make_pair(grid.GetEditRow(), grid.GetEditColumn()), std::make_pair(0, 1));
        // Escape is the way out of a refused edit. It does not check the text, so it gives no
        // further message.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(grid.GetItemText(0, 1), std::string("2"));

        // Any other commit: the edit ends, the old text stays.
        const char* bad[] = {"abc", "", "1.5x", "nan", "-NaN", "inf", "+Infinity", "-inf", "1e999", "-1e400"};
        // Besides plain nonsense, the list has forms that C number parsing accepts: nan and
        // infinity in several spellings, and numbers such as 1e999 that are too large for a
        // double. EndEdit returns false for them, and no message is shown.
        for (const char* text : bad) {
            grid.StartEdit(1, 0);
            edit->setText(QString::fromLatin1(text));
            QVERIFY2(!grid.EndEdit(true), text);
            QCOMPARE(grid.GetItemText(1, 0), std::string("3"));
        }
        // Three refusals came from the keys and the click, and one from each of the ten texts,
        // which makes 13. Both kinds emit editRefused; only the first three showed a message.
        QCOMPARE(refused.count(), 3 + int(std::size(bad)));
        QCOMPARE(edited.count(), 0);

        // Accepted forms; the id column of a magnetisation grid takes whole numbers only.
        grid.StartEdit(1, 0);
        // Blanks around the number are accepted, and so is an exponent.
        edit->setText(QStringLiteral(" -2.5e-3 "));
        QVERIFY(grid.EndEdit(true));
        QCOMPARE(grid.GetItemDouble(1, 0), -2.5e-3);

        // Without a table, LoadTable only sets up the columns, so a row has to be added before
        // there is a cell to edit.
        grid.LoadTable("ELEM_ID,100,0;MX[T],75,0;MY[T],75,0;MZ[T],75,0", nullptr, 1, 1);
        grid.AddRow();
        grid.StartEdit(0, 0);
        // The same text would do in the other columns, but column 0 holds element ids, so a
        // fraction is refused there.
        edit->setText(QStringLiteral("1.5"));
        QVERIFY(!grid.EndEdit(true));
        grid.StartEdit(0, 0);
        edit->setText(QStringLiteral("17"));
        QVERIFY(grid.EndEdit(true));

        // A text column takes anything.
        grid.LoadTable("Handwritten value,160,1", nullptr, 1, 1);
        // The kind is set after LoadTable has made the columns. Without it, the formula typed
        // below would be refused as not being a number.
        grid.SetColumnKind(0, CTableCtrl::ColumnKind::Text);
        grid.InsertItemText(0, "f = 1;;");
        grid.StartEdit(0, 0);
        edit->setText(QStringLiteral("f = 2*t;;"));
        QVERIFY(grid.EndEdit(true));
        // Still the three messages from the start: none of the refusals through EndEdit added one.
        QCOMPARE(rec.messages.size(), size_t(3));
    }

    void valuesRoundTripExactly()
    {
        // The decimal point stays "." under a comma locale too.
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        // A copy is needed because the next setlocale call may overwrite the string that the
        // pointer leads to.
        const std::string saved = previous ? previous : "C";
        // If this locale is not installed, the call changes nothing and the test runs under the
        // locale it started with.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

        // Chosen for what tends to get lost in text: long fractions, negative zero, the smallest
        // normal double and the largest finite one. 10.0 shows that no needless ".0" is written.
        const double values[] = {0.1, 1e-300, 123456789.123, 7957.747154594767, 1.0 / 3.0, -0.0,
                                 2.2250738585072014e-308, 1.7976931348623157e308, 10.0, -273.15};
        CTable curve;
        curve.AllocateColumns(2);
        for (int i = 0; i < int(std::size(values)); ++i)
            curve.SetRow(i, values[i], values[i] / -3);
        CTableCtrl grid;
        QVERIFY(grid.LoadTable("H [A/m],75,0;B [ T ],75,0", &curve, 1, 1));
        QCOMPARE(grid.GetItemText(0, 0), std::string("0.1"));
        QCOMPARE(grid.GetItemText(1, 0), std::string("1e-300"));
        QCOMPARE(grid.GetItemText(2, 0), std::string("123456789.123"));
        QCOMPARE(grid.GetItemText(8, 0), std::string("10"));
        // Loading selects and marks the first row, which other tests build on when they count
        // selected rows.
        QVERIFY(grid.HasStates(0, TC_ITEM_SELECTED));
        QCOMPARE(grid.GetSelectionMark(), 0);

        // Twelve rows against the ten in the grid, so the save has to shorten the table as well as
        // overwrite it.
        CTable back = CurveOf({{9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9}, {9, 9},
                               {9, 9}, {9, 9}, {9, 9}});
        QVERIFY2(grid.SaveToTable(back), grid.GetItemText(grid.GetBadCell().first, grid.GetBadCell().second).c_str());
        QCOMPARE(back.GetRowCount(), int(std::size(values)));
        for (int i = 0; i < int(std::size(values)); ++i) {
            // Compares the bits. QCOMPARE allows doubles a small difference, and even == takes
            // -0.0 and 0.0 for equal.
            QVERIFY2(std::memcmp(&values[i], &back.m_columns[0][size_t(i)], sizeof(double)) == 0,
                     grid.GetItemText(i, 0).c_str());
            QCOMPARE(back.GetValue(1, i), values[i] / -3);
        }

        // Magnetisation: id column and three values.
        CTable magnet;
        // The type makes column 0 an id. SetRowWithId takes the id first and then the three
        // values.
        magnet.m_type = TABLE_MAGNETIZATION;
        magnet.AllocateColumns(4);
        magnet.SetRowWithId(0, 12, 0.1, 1e-300, 1.23456789012345678);
        magnet.SetRowWithId(1, 40000, -1.1, 0, 2);
        grid.LoadTable("ELEM_ID,100,0;MX[T],75,0;MY[T],75,0;MZ[T],75,0", &magnet, 1, 1);
        // The literal has more digits than a double can hold. The text is the shortest one that
        // reads back as the same double.
        QCOMPARE(Row(grid, 0), std::string("12|0.1|1e-300|1.2345678901234567"));
        CTable magnetBack;
        // Set before the save, because the type of the target decides which grid columns fit it.
        magnetBack.m_type = TABLE_MAGNETIZATION;
        QVERIFY(grid.SaveToTable(magnetBack));
        QCOMPARE(magnetBack.GetRowCount(), 2);
        QCOMPARE(magnetBack.GetId(1), 40000);
        // GetValue takes the value column first and then the row, and does not count the id, so
        // column 2 is MZ.
        QCOMPARE(magnetBack.GetValue(2, 0), 1.23456789012345678);
        QCOMPARE(magnetBack.GetValue(0, 1), -1.1);

        // The locale belongs to the whole process, so it is put back for the tests that follow.
        std::setlocale(LC_NUMERIC, saved.c_str());
    }

    void saveRefusesBadGridsAndEmptiesOnEmptyGrid()
    {
        CTable curve = CurveOf({{1, 2}, {3, 4}});
        CTableCtrl grid;
        grid.LoadTable("Time,75,1;Value,75,1", &curve, 1, 1);

        // A cell that is not a number (set by code, not typed): nothing is stored.
        grid.SetCellText(1, 0, "3,5");
        // Filled with values that the grid does not hold, so a partly stored table would show.
        CTable target = CurveOf({{7, 8}});
        QVERIFY(!grid.SaveToTable(target));
        // The pair is row, then column, and it is set by the save that just failed.
        QCOMPARE(grid.GetBadCell(), std::make_pair(1, 0));
        QCOMPARE(target.GetRowCount(), 1);
        QCOMPARE(target.GetValue(0, 0), 7.0);
        // A cell that cannot be read gives 0 here, the same as a true zero. TryGetItemDouble tells
        // the two apart.
        QCOMPARE(grid.GetItemDouble(1, 0), 0.0);
        QVERIFY(!grid.TryGetItemDouble(1, 0));

        // Three columns: refused, the table unchanged.
        grid.LoadTable("a;b;c", nullptr, 1, 1);
        grid.AddRow();
        QVERIFY(!grid.SaveToTable(target));
        QCOMPARE(target.GetRowCount(), 1);

        // Two columns into a magnetisation table (id and three values): refused, the table unchanged.
        grid.LoadTable("Time,75,1;Value,75,1", &curve, 1, 1);
        CTable magnet;
        magnet.m_type = TABLE_MAGNETIZATION;
        // Four columns are expected for this type, and the grid offers two. The row below must
        // come through the refused save unchanged.
        magnet.AllocateColumns(4);
        magnet.SetRowWithId(0, 5, 1, 2, 3);
        QVERIFY(!grid.SaveToTable(magnet));
        QCOMPARE(magnet.GetRowCount(), 1);
        QCOMPARE(magnet.GetId(0), 5);
        QCOMPARE(magnet.GetValue(2, 0), 3.0);

        // Rows deleted one by one, then all: the table follows, down to no rows.
        grid.LoadTable("Time,75,1;Value,75,1", &curve, 1, 1);
        grid.AddRow();
        QCOMPARE(grid.GetItemCount(), 3);
        // The row above goes, so the row 3|4 moves up to index 0. Together with the added row, two
        // are left to save.
        QVERIFY(grid.DeleteItem(0));
        QCOMPARE(Row(grid, 0), std::string("3|4"));
        QVERIFY(grid.SaveToTable(target));
        QCOMPARE(target.GetRowCount(), 2);
        // Returns the number of rows removed. Saving the empty grid afterwards succeeds and leaves
        // the table without rows; it is not taken for a bad grid.
        QCOMPARE(grid.DeleteAllItems(TC_ITEM_ALL), 2);
        QVERIFY(grid.SaveToTable(target));
        QCOMPARE(target.GetRowCount(), 0);
    }

    void deleteSelectedRowsAndTheEditedRow()
    {
        Page page;
        CTableCtrl& grid = *page.grid;
        CTable curve = CurveOf({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
        grid.LoadTable("Time,75,1;Value,75,1", &curve, 1, 1);
        // Adds to the selection instead of replacing it. Row 0 is still selected from loading, so
        // rows 0, 1 and 3 make the three counted below.
        grid.SetItemStates(1, TC_ITEM_SELECTED);
        grid.SetItemStates(3, TC_ITEM_SELECTED);
        QCOMPARE(grid.GetItemCount(TC_ITEM_SELECTED), 3);
        grid.SetItemStates(0, TC_ITEM_UNSELECTED);
        // The search starts behind the given row, so -1 includes row 0 and passing the last hit
        // finds the next one.
        QCOMPARE(grid.FindNextItem(TC_ITEM_SELECTED, -1), 1);
        QCOMPARE(grid.FindNextItem(TC_ITEM_SELECTED, 1), 3);
        // Rows 1 and 3 go and two are left, 0|0 and 2|2. Deleting moves the later rows up, so the
        // second deletion must not hit the wrong one.
        QCOMPARE(grid.DeleteAllItems(TC_ITEM_SELECTED), 2);
        QCOMPARE(Row(grid, 0) + "/" + Row(grid, 1), std::string("0|0/2|2"));

        // Deleting the row being edited drops the edit; another row's edit is committed.
        grid.StartEdit(1, 1);
        grid.GetEditControl()->setText(QStringLiteral("5"));
        // The edit must not outlive its row: committed late, the 5 would go into whatever row had
        // moved to that place.
        grid.DeleteItem(1);
        QVERIFY(!grid.IsEditing());
        QCOMPARE(grid.GetItemCount(), 1);
        grid.AddRow();
        grid.StartEdit(0, 1);
        grid.GetEditControl()->setText(QStringLiteral("6"));
        // Row 1 goes while row 0 is being edited. The open edit is taken first, so the 6 is not
        // lost.
        grid.DeleteItem(1);
        QCOMPARE(grid.GetItemText(0, 1), std::string("6"));
    }

    void addAndInsertRows()
    {
        CTableCtrl grid;
        grid.SetColumns("a;b;c;d");
        QCOMPARE(grid.AddRow(), 1);
        // With four columns the first is taken for an id and starts as the whole number 0; with
        // two columns, as below, both start as 0.0.
        QCOMPARE(Row(grid, 0), std::string("0|0.0|0.0|0.0"));
        grid.SetColumns("x;y");
        grid.AddRow();
        QCOMPARE(Row(grid, 0), std::string("0.0|0.0"));

        grid.SetCellText(0, 0, "1.5");
        grid.SetCellText(0, 1, "2.0");
        grid.AddRow();
        grid.SelectRow(0);
        grid.AddRow();
        // A row added to a grid that has rows takes over existing values instead of zeros, here
        // 1.5 and 2.0.
        QCOMPARE(Row(grid, 2), std::string("1.5|2.0"));
        // Adding a row leaves both the mark and the selection where they were, on row 0.
        QCOMPARE(grid.GetSelectionMark(), 0);
        QVERIFY(grid.HasStates(0, TC_ITEM_SELECTED));
        QVERIFY(!grid.HasStates(2, TC_ITEM_SELECTED));

        grid.SetColumns("x;y");
        for (const char* r : {"a", "c", "e"}) {
            const int row = grid.InsertItemText(grid.GetItemCount(), r);
            // The second column gets the letter after the first, so the three rows read a|b, c|d
            // and e|f.
            grid.SetItemText(row, 1, std::string(1, char(r[0] + 1)));
        }
        QVERIFY(!grid.InsertRow(-1));
        // Puts a copy of row 2 in its place and moves the old one down, so e|f stands twice. The
        // copy becomes the only selected row and the marked one.
        QVERIFY(grid.InsertRow(2));
        QCOMPARE(grid.GetItemCount(), 4);
        QCOMPARE(Row(grid, 2) + "/" + Row(grid, 3), std::string("e|f/e|f"));
        QCOMPARE(grid.GetSelectionMark(), 2);
        QCOMPARE(grid.GetItemCount(TC_ITEM_SELECTED), 1);
        QVERIFY(grid.HasStates(2, TC_ITEM_SELECTED));
        // Typed setters.
        grid.SetItemDouble(0, 0, 2.5);
        grid.SetItemDouble(0, 1, 10.0);
        // The last argument is the number of decimals, so 1.5 with 3 becomes 1.500. Without it the
        // shortest form is written.
        grid.SetItemDouble(1, 0, 1.5, 3);
        grid.SetItemDouble(1, 1, 1e-7);
        QCOMPARE(Row(grid, 0) + "/" + Row(grid, 1), std::string("2.5|10/1.500|1e-07"));
        grid.SetItemInt(2, 1, -42);
        QCOMPARE(grid.GetItemInt(2, 1), -42);
        grid.SetCellText(2, 1, "");
        // An empty cell reads as 0.
        QCOMPARE(grid.GetItemDouble(2, 1), 0.0);
        grid.DeleteAllItems();
        // An empty grid has no row 0 to insert in front of, so the call is refused. The first row
        // has to come from AddRow or InsertItemText.
        QVERIFY(!grid.InsertRow(0));
        QCOMPARE(grid.GetItemCount(), 0);
    }

    // Only the insert call adds rows: setting the first cell of a row replaces its text. SetItem
    // sets the whole cell, SetItemText its text alone.
    void setItemTextNeverInserts()
    {
        CTableCtrl grid;
        grid.SetColumns("Type,60,0;Description,185,0");
        for (int i = 0; i < 2; ++i) {
            // Returns the index of the new row. The last argument is the background as a COLORREF,
            // with red in the lowest byte, so 0x0000FF is red.
            QCOMPARE(grid.InsertItemText(i, "Dirichlet", 0, 0x0000FF), i);
            QVERIFY(grid.SetItem(i, 1, "plane " + std::to_string(i), 0, 0x0000FF));
        }
        QVERIFY(grid.SetItem(1, 0, "Neumann", 7, 0x00F0FF));
        QCOMPARE(grid.GetItemCount(), 2);
        QCOMPARE(Row(grid, 0) + "/" + Row(grid, 1), std::string("Dirichlet|plane 0/Neumann|plane 1"));
        QCOMPARE(grid.GetItemBkColor(1, 0), COLORREF(0x00F0FF));
        // When only a background is given, the text gets its inverse: 0xFFFFFF minus 0x00F0FF is
        // 0xFF0F00.
        QCOMPARE(grid.GetItemTextColor(1, 0), COLORREF(0xFF0F00));
        QCOMPARE(grid.GetItemData(1), std::uint64_t(7));

        QVERIFY(grid.SetItemText(1, 0, "Dirichlet"));
        QCOMPARE(grid.GetItemCount(), 2);
        QCOMPARE(Row(grid, 1), std::string("Dirichlet|plane 1"));
        // SetItemText has left the colours and the row's data alone; SetItem would have set them
        // again.
        QCOMPARE(grid.GetItemBkColor(1, 0), COLORREF(0x00F0FF));
        QCOMPARE(grid.GetItemTextColor(1, 0), COLORREF(0xFF0F00));
        QCOMPARE(grid.GetItemData(1), std::uint64_t(7));
        // One row past the end, one before the start and one column past the end. Both setters
        // refuse them and add nothing.
        for (auto [row, column] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, 2}}) {
            QVERIFY(!grid.SetItemText(row, column, "x"));
            QVERIFY(!grid.SetItem(row, column, "x"));
        }
        QCOMPARE(grid.GetItemCount(), 2);
    }

    // A page's selection handler reads the row just chosen as the mark, however it was chosen.
    void theMarkIsTheChosenRowWhenTheSelectionIsTold_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("click") << 0;
        QTest::newRow("key") << 1;
        QTest::newRow("assistive tool") << 2;
        QTest::newRow("the page") << 3;
    }
    void theMarkIsTheChosenRowWhenTheSelectionIsTold()
    {
        QFETCH(int, way);
        Page page;
        CTableCtrl& grid = *page.grid;
        grid.SetColumns("No.,55,0;ID,100,0");
        for (int i = 0; i < 3; ++i)
            grid.InsertItemText(i, std::to_string(i + 1));
        grid.SelectRow(0);
        // The arrow key starts from the current cell, which is separate from the selection and the
        // mark, so it is set here as well.
        grid.setCurrentCell(0, 0);
        std::vector<int> told;
        connect(&grid, &QTableWidget::itemSelectionChanged, &grid, [&] {
            // Steps at which nothing is selected are skipped, since there is no chosen row to read
            // at that moment.
            if (grid.GetItemCount(TC_ITEM_SELECTED) > 0)
                told.push_back(grid.GetSelectionMark());
        });
        if (way == 0)
            page.Click(1, 1);
        else if (way == 1)
            QTest::keyClick(&grid, Qt::Key_Down);
        else if (way == 2)
            grid.selectionModel()->select(grid.model()->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            grid.SelectRow(1);
        // One entry, and already the new row: the mark is moved before the page's handler runs,
        // not after.
        QCOMPARE(told, std::vector<int>{1});
        QCOMPARE(grid.GetSelectionMark(), 1);
        // The grid's own selecting leaves the mark to its caller.
        told.clear();
        grid.SetItemStates(2, TC_ITEM_SELECTED);
        QCOMPARE(grid.GetSelectionMark(), 1);
    }

    // An arrow key onto a row that is already one of several selected rows adds no row to the
    // selection, only takes the others out: the page still hears of it with the mark on that row.
    void keysMoveTheMarkOntoARowAlreadySelected_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("down") << 0 << int(Qt::Key_Down) << 1;
        QTest::newRow("up") << 2 << int(Qt::Key_Up) << 1;
    }
    void keysMoveTheMarkOntoARowAlreadySelected()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Page page;
        CTableCtrl& grid = *page.grid;
        grid.SetColumns("No.,55,0;ID,100,0");
        for (int i = 0; i < 3; ++i)
            grid.InsertItemText(i, std::to_string(i + 1));
        grid.SelectRow(from);
        grid.setCurrentCell(from, 0);
        // Sets up the case: for "down", rows 0 and 1 are both selected while the current cell and
        // the mark are on row 0. The key then only takes row 0 out of the selection.
        grid.SetItemStates(to, TC_ITEM_SELECTED);
        std::vector<int> told;
        connect(&grid, &QTableWidget::itemSelectionChanged, &grid, [&] { told.push_back(grid.GetSelectionMark()); });
        QTest::keyClick(&grid, Qt::Key(key));
        // The list must hold one entry with the new row, so the mark may not wait for a row to be
        // newly selected.
        QCOMPARE(told, std::vector<int>{to});
        QCOMPARE(grid.GetItemCount(TC_ITEM_SELECTED), 1);
        QCOMPARE(grid.GetItemStates(to) & TC_ITEM_SELECTED, unsigned(TC_ITEM_SELECTED));
        QCOMPARE(grid.GetSelectionMark(), to);
    }

    // Rows that come or go around the chosen row leave the mark on that row, not on its place; a row
    // inserted at the chosen row's place pushes the chosen row down. A row deleted with "select
    // next" leaves the row that followed it selected, and marked where it was the marked row.
    void theMarkFollowsItsRowWhenRowsComeAndGo_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("selectNext");
        QTest::addColumn<QString>("marked");   // empty: no mark left
        QTest::addColumn<QString>("selected"); // the rows selected after, by their ids
        QTest::newRow("delete above") << false << 0 << false << "c" << "c";
        QTest::newRow("insert above") << true << 0 << false << "c" << "c";
        // The new row takes index 2 and "c" moves to 3, so the mark has to go from 2 to 3 to stay
        // on it.
        QTest::newRow("insert at the mark") << true << 2 << false << "c" << "c";
        QTest::newRow("insert below") << true << 3 << false << "c" << "c";
        QTest::newRow("append") << true << 4 << false << "c" << "c";
        QTest::newRow("delete below") << false << 3 << false << "c" << "c";
        // With its row gone, the mark becomes -1 instead of passing to the row that moves into its
        // place.
        QTest::newRow("delete the marked row") << false << 2 << false << "" << "";
        QTest::newRow("delete the marked row, the next selected") << false << 2 << true << "d" << "d";
        // "b" followed the deleted row and is selected as well, but the mark was on "c" and stays
        // there: two rows are selected and only one is marked.
        QTest::newRow("delete above, the next selected") << false << 0 << true << "c" << "b c";
        // No row follows the last one, so nothing more is selected.
        QTest::newRow("delete the last row, the next selected") << false << 3 << true << "c" << "c";
    }
    void theMarkFollowsItsRowWhenRowsComeAndGo()
    {
        QFETCH(bool, insert);
        QFETCH(int, at);
        QFETCH(bool, selectNext);
        QFETCH(QString, marked);
        QFETCH(QString, selected);
        CTableCtrl grid;
        grid.SetColumns("ID,100,0");
        for (const char* id : {"a", "b", "c", "d"})
            grid.InsertItemText(grid.GetItemCount(), id);
        // Index 2 is the row "c", which the expected texts refer to.
        grid.SelectRow(2);
        if (insert)
            grid.InsertItemText(at, "new");
        else
            grid.DeleteItem(at, selectNext);
        // The mark is checked for -1 first, since there would be no cell text to read.
        if (marked.isEmpty())
            QCOMPARE(grid.GetSelectionMark(), -1);
        else
            QCOMPARE(QString::fromStdString(grid.GetItemText(grid.GetSelectionMark(), 0)), marked);
        // Rows are named by their ids and not by their indexes, which shift with each insertion
        // and deletion.
        QStringList ids;
        for (int row = 0; row < grid.GetItemCount(); ++row)
            if (grid.GetItemStates(row) & TC_ITEM_SELECTED)
                ids << QString::fromStdString(grid.GetItemText(row, 0));
        QCOMPARE(ids.join(" "), selected);
    }

    // A click on a row makes it the mark, also where the row was already shown selected by the
    // grid's own selecting (which leaves the mark where it was): the row actions then act on the
    // row clicked, not on the one marked before.
    void aClickMakesTheRowTheMark_data()
    {
        QTest::addColumn<bool>("alreadySelected");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("another row selected") << false << false;
        QTest::newRow("the row selected by the grid") << true << false;
        QTest::newRow("the row selected by the grid, several allowed") << true << true;
    }
    void aClickMakesTheRowTheMark()
    {
        QFETCH(bool, alreadySelected);
        QFETCH(bool, multiple);
        Page page;
        CTableCtrl& grid = *page.grid;
        grid.SetColumns("No.,55,0;ID,100,0");
        if (multiple)
            grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (int i = 0; i < 3; ++i)
            grid.InsertItemText(i, std::to_string(i + 1));
        grid.SelectRow(0);
        if (alreadySelected) {
            // Moves the selection to row 1 without moving the mark, so the two disagree before the
            // click.
            grid.SetItemStates(0, TC_ITEM_UNSELECTED);
            grid.SetItemStates(1, TC_ITEM_SELECTED);
            QCOMPARE(grid.GetSelectionMark(), 0);
        }
        // Where row 1 is already the only one selected, the click changes no selection, so the
        // mark cannot rely on a selection signal and has to follow the click itself.
        page.Click(1, 1);
        QCOMPARE(grid.GetSelectionMark(), 1);
        QCOMPARE(grid.GetItemCount(TC_ITEM_SELECTED), 1);
    }

    void cellColoursAreDrawn()
    {
        Page page;
        CTableCtrl& grid = *page.grid;
        grid.SetColumns("ID,60,0;Name,80,0");
        for (int i = 0; i < 5; ++i) {
            // The third argument is data kept for the row, the fourth the background. Row 1 is red
            // and the others are white.
            grid.InsertItemText(i, std::to_string(i), 100 + std::uint64_t(i), i == 1 ? 0x0000FF : 0xFFFFFF);
            grid.SetItem(i, 1, "", 0, 0xFFFFFF);
        }
        // SetItem on column 1 passed 0 as data, yet the row keeps its 103: only column 0 sets the
        // data of a row.
        QCOMPARE(grid.GetItemData(3), std::uint64_t(103));
        QCOMPARE(grid.GetItemBkColor(1, 0), COLORREF(0x0000FF));
        // Inverse of the background again: red gives 0xFFFF00, and the white cell below gives
        // black, 0.
        QCOMPARE(grid.GetItemTextColor(1, 0), COLORREF(0xFFFF00));
        QCOMPARE(grid.GetItemTextColor(2, 1), COLORREF(0));

        // Column -1 means every cell of the row.
        grid.SetItemBkColor(3, -1, 0x00FF00);
        CItemData record = grid.GetRowRecord(3);
        QCOMPARE(record.m_bkColors, (std::vector<COLORREF>{0x00FF00, 0x00FF00}));
        QCOMPARE(record.m_data, std::uint64_t(103));
        // The highlight of a selected row would cover the colours to be measured.
        grid.clearSelection();
        QImage shot = Shot(grid.viewport());
        // Reads beside the centre, to keep clear of the text. The columns are 60 and 80 wide, so
        // offsets of 20 and 30 still lie inside their cells.
        QCOMPARE(shot.pixelColor(page.CellCentre(1, 0) + QPoint(20, 0)), QColor(255, 0, 0));
        QCOMPARE(shot.pixelColor(page.CellCentre(3, 1) + QPoint(30, 0)), QColor(0, 255, 0));

        // This value takes the cell's own colour away. The getter then answers with the base
        // colour of the palette, packed as a COLORREF with blue in the high byte.
        grid.SetItemBkColor(3, 1, 0xFFFFFFFF);
        const QColor base = grid.palette().color(QPalette::Base);
        QCOMPARE(grid.GetItemBkColor(3, 1),
                 COLORREF(base.red() | (base.green() << 8) | (base.blue() << 16)));
        shot = Shot(grid.viewport());
        QCOMPARE(shot.pixelColor(page.CellCentre(3, 1) + QPoint(30, 0)),
                 grid.palette().color(QPalette::Base));

        // Row -1: the column in every row.
        grid.SetItemTextColor(-1, 1, 0x123456);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(grid.GetItemTextColor(i, 1), COLORREF(0x123456));
        // A column inserted later gets entries in every row.
        QCOMPARE(grid.InsertColumn(1, "Mid", LVCFMT_CENTER, 40), 1);
        // The colours move along with their columns: the old column 1 is now column 2 and keeps
        // its text colour, and the record of each row has grown to three entries.
        QCOMPARE(grid.GetRowRecord(4).m_bkColors.size(), size_t(3));
        QCOMPARE(grid.GetItemTextColor(4, 2), COLORREF(0x123456));
    }

    void checkBoxModes()
    {
        Page page;
        CTableCtrl& grid = *page.grid;
        grid.SetColumns("Shown,120,0;Name,80,0");
        for (int i = 0; i < 3; ++i)
            grid.InsertItemText(i, "row" + std::to_string(i));
        QVERIFY(!grid.SetCheck(0)); // no check boxes yet
        // The state always spells out both sides: a row that is not selected, checked or focused
        // carries the three "UN" flags and not 0.
        QCOMPARE(grid.GetItemStates(0), unsigned(TC_ITEM_UNSELECTED | TC_ITEM_UNCHECKED | TC_ITEM_UNFOCUSED));

        grid.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
        QCOMPARE(grid.GetCheckMode(), 1);
        // More comes back than was set: the grid adds full row selection and sub-item images of
        // its own accord.
        QCOMPARE(grid.GetExtendedStyle(), unsigned(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT |
                                                   LVS_EX_SUBITEMIMAGES));
        QSignalSpy toggled(&grid, &CTableCtrl::checkToggled);
        const QRect cell = grid.visualRect(grid.model()->index(2, 0));
        // Ten pixels from the left edge of the cell falls on the check box and not on the text
        // beside it.
        const QPoint box(cell.left() + 10, cell.center().y());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, box);
        QVERIFY(grid.GetCheck(2));
        QCOMPARE(toggled.count(), 1);
        QCOMPARE(toggled.at(0).at(0).toInt(), 2);
        // One click on the box ticks the row and also selects and focuses it, but opens no edit.
        QCOMPARE(grid.GetItemStates(2), unsigned(TC_ITEM_SELECTED | TC_ITEM_CHECKED | TC_ITEM_FOCUSED));
        // The ticked row is also the one the row actions act on.
        QCOMPARE(grid.GetSelectionMark(), 2);
        QVERIFY(!grid.IsEditing());

        // Space neither reaches the list nor toggles.
        QTest::keyClick(&grid, Qt::Key_Space);
        QVERIFY(grid.GetCheck(2));

        // One row checked at most.
        grid.SetCheck(0, true);
        QCOMPARE(grid.GetItemCount(TC_ITEM_CHECKED), 2);
        // Mode 2 allows one tick. Rows 0 and 2 were ticked, and the switch keeps the first of
        // them.
        grid.SetCheckboxes(2);
        QCOMPARE(grid.FindNextItem(TC_ITEM_CHECKED), 0);
        QCOMPARE(grid.GetItemCount(TC_ITEM_CHECKED), 1);
        const QRect cell1 = grid.visualRect(grid.model()->index(1, 0));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(cell1.left() + 10, cell1.center().y()));
        // Ticking row 1 takes the tick from row 0, so the count stays at one.
        QCOMPARE(grid.FindNextItem(TC_ITEM_CHECKED), 1);
        QCOMPARE(grid.GetItemCount(TC_ITEM_CHECKED), 1);
        QCOMPARE(grid.GetSelectionMark(), 1);
        QCOMPARE(grid.GetItemCount(TC_ITEM_SELECTED), 1);
        // The tick lands on the release: a mark moved while the button is down goes to the ticked row.
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, box);
        // Stands for a handler that moves the mark between press and release.
        grid.SetSelectionMark(0);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, box);
        QVERIFY(grid.GetCheck(2));
        QCOMPARE(grid.GetSelectionMark(), 2);
        QCOMPARE(grid.GetItemCount(TC_ITEM_SELECTED), 1);
        // Every row accepts the call, so 3 is returned, but the mode still leaves only one of them
        // ticked.
        QCOMPARE(grid.SetAllItemStates(TC_ITEM_ALL, TC_ITEM_CHECKED), 3);
        QCOMPARE(grid.GetItemCount(TC_ITEM_CHECKED), 1);

        // Read-only: the click is undone and nothing is told.
        grid.SetCheckboxes(3);
        toggled.clear();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, box);
        QVERIFY(!grid.GetCheck(2));
        QCOMPARE(toggled.count(), 0);

        grid.SetCheckboxes(0);
        QCOMPARE(grid.GetItemCount(TC_ITEM_CHECKED), 0);
        // With mode 0 the cells hold no check state at all. Even an unticked value would still
        // make the view draw a box.
        QVERIFY(!grid.item(0, 0)->data(Qt::CheckStateRole).isValid());
    }

    void colourEditField()
    {
        QWidget window;
        auto* edit = new CColorEdit(&window);
        edit->setGeometry(10, 10, 120, 26);
        window.resize(200, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The middle of the 120 by 26 field. It holds no text, so this pixel shows the background.
        const QPoint inside(60, 13);
        // Until a background is set, the field is painted in the button colour of the palette.
        QCOMPARE(Shot(edit).pixelColor(inside), edit->palette().color(QPalette::Button));
        QCOMPARE(edit->GetTextColor(), COLORREF(0));

        edit->SetBkColor(0x0000FF);
        QCOMPARE(Shot(edit).pixelColor(inside), QColor(255, 0, 0));
        // Switching to read-only keeps the colour that was set.
        edit->SetReadOnly(true);
        QCOMPARE(Shot(edit).pixelColor(inside), QColor(255, 0, 0));
        QVERIFY(edit->isReadOnly());
        edit->SetReadOnly(false);
        // Switching back does not bring the red back: the background becomes white, both in the
        // getter and on screen.
        QCOMPARE(edit->GetBkColor(), COLORREF(0xFFFFFF));
        QCOMPARE(Shot(edit).pixelColor(inside), QColor(255, 255, 255));
        QVERIFY(!edit->isReadOnly());
    }
};

QTEST_MAIN(TableCtrlTest)
#include "TableCtrlTest.moc"
