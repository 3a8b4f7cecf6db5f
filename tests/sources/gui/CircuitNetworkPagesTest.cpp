// The circuit and network pages with their dialogs: a circuit and a network of every element
// kind built on the pages are saved as the CIRCUIT and NETWORK blocks lay them out; refused
// inputs leave the model as it was; a removed series entry takes its matrix rows and columns.

#include "analysis/TimeEvolution.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"
#include "sources/CircuitEdit.h"
#include "sources/gui/CircuitDlg.h"
#include "sources/gui/NetworkDlg.h"

#include "PageDriver.h"
#include "PageTestHelpers.h"
#include "UserDriver.h"
#include "analysis/gui/HandWrittenDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace externalCircuitConnection;

using namespace pagetest;

namespace {

// Members are built in this order and destroyed in reverse: the panel goes before the document it
// points to, and the recording platform outlives both. A test builds its own Fixture, so messages,
// document and pages start fresh each time.
struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    CPanelView panel{&doc};

    // Pages are registered before a test asks ShowPanel for one. The panel is really shown because
    // Qt reports a child widget as visible only when its ancestors are, and several tests check
    // isVisible() on parts of a page.
    Fixture() {
        RegisterPanelPages();
        doc.OnNewDocument();
        panel.resize(600, 700);
        panel.show();
    }
    // The series number is the ID by which circuit entries point to a source (CThreeInt::m_first).
    // Its position in the list is a separate thing: with sources 1, 2, 3, the one at position 0
    // has number 1. The tests add their sources before they show the page.
    void AddSource(int type, int seriesNo) {
        auto source = fieldSource::CreateFieldSource(type);
        source->m_seriesNo = seriesNo;
        doc.m_fieldSources.Append(std::move(source));
    }
    void AddTimeEvolution(int id) {
        auto t = std::make_unique<CTimeEvolution>();
        t->m_timeId = id;
        doc.m_timeEvolutions.push_back(std::move(t));
    }
    // Yields null when the panel holds a page of another type, which is why tests check the
    // pointer before they use it. After a document has been opened, call it again to get the page.
    template <class Page> Page* Show(int kind) {
        panel.ShowPanel(kind);
        return dynamic_cast<Page*>(panel.Page());
    }
    std::string Saved() { return pagetest::Saved(doc, rec); }
};

// Types `count` lines into the hand-written lines dialog the page opens, the last ending the
// function, and presses OK; `closed` tells whether the dialog took them.
void TypeEquation(int count, bool* closed) {
    // The handler is only armed here and runs once the dialog opens, so call TypeEquation before
    // the action that opens it and keep `closed` alive until then. If a check inside fails,
    // `closed` keeps its old value, because QVERIFY leaves just this lambda.
    WhenModal<CHandWrittenDlg>([count, closed](CHandWrittenDlg* d) {
        // Declared before the first check, so its destructor also runs when a failing QVERIFY
        // returns early from the lambda; a modal dialog left open would hold up the test.
        CloseLeftOpen closer(d);
        for (int i = 0; i < count; ++i) {
            QVERIFY(Press(d, "New line"));
            // For a count of 3 the lines are "V0 = 0*I;", "V1 = 1*I;" and "V = I;;". The last one
            // ends with the double semicolon and defines V itself; arg(i) fills both places marked
            // %1.
            const QString line = i + 1 < count ? QString("V%1 = %1*I;").arg(i) : QString("V = I;;");
            PAGETEST_GIVE(d, ({{"Selected line", line}}));
        }
        *closed = PressOk(d);
    });
}

// A current-voltage table of the network, rows of (current, voltage).
void AddIvTable(CExternalConnectionNetwork& network, int id, const std::vector<std::pair<double, double>>& rows) {
    // The type is set by hand because this bypasses the dialog. Rows are read back as
    // GetValue(column, row): for {{0, 0}, {1, 2}} the voltage of the second row is GetValue(1, 1),
    // which is 2.
    auto t = std::make_unique<CTable>();
    t->m_type = TABLE_CURRENT_VOLTAGE;
    t->m_id = id;
    for (int r = 0; r < int(rows.size()); ++r)
        t->SetRow(r, rows[size_t(r)].first, rows[size_t(r)].second);
    network.m_tables.push_back(std::move(t));
}

// Flattens the grid row by row, so two rows of two columns come out as (0,0), (0,1), (1,0), (1,1).
// It compares the text shown, which means lost digits in the display fail a test as well as wrong
// values.
std::vector<std::string> Cells(CTableCtrl* grid) {
    std::vector<std::string> cells;
    for (int row = 0; row < grid->GetItemCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            cells.push_back(grid->GetItemText(row, column));
    return cells;
}

// Opens the connectivity dialog of the page and runs `act` on it.
void OnConnectivity(CExternalConnectionCircuitDlg* page,
                    std::function<void(CExternalConnectionCircuitConectivityDlg*)> act) {
    // The handler has to be armed first, because OnConnectivity runs the dialog modally and comes
    // back only after it closes. For the same reason `act` must end with OK or reject.
    WhenModal<CExternalConnectionCircuitConectivityDlg>(std::move(act));
    page->OnConnectivity();
}

} // namespace

// QtTest runs the private slots in turn, and a slot whose name ends in _data supplies the rows for
// the slot of the same name without it. The line editor set through SetLineEditor is static and
// outlasts a test, so a test that replaces it puts the default back with an empty function before
// the locals its lambda captured go away.
class CircuitNetworkPagesTest : public QObject {
    Q_OBJECT
private slots:
    void circuitBuiltOnThePageIsSavedAsLaidOut() {
        Fixture f;
        f.AddSource(0, 1); // COIL
        f.AddSource(1, 2); // ELMCUR
        f.AddSource(5, 3); // MAGNET: never in a circuit
        f.AddTimeEvolution(1);
        f.AddTimeEvolution(5);
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page);
        // Three sources exist but two are offered: type 5 is left out of the list, so grid row 1
        // is the ELMCUR source with number 2.
        QCOMPARE(page->SourceGrid()->GetItemCount(), 2);
        for (int row : {0, 1}) {
            page->SourceGrid()->SelectRow(row);
            page->OnAddSeries();
        }
        page->OnAddSeries(); // already there: nothing
        QCOMPARE(page->SeriesGrid()->GetItemCount(), 2);
        QCOMPARE(page->SeriesGrid()->GetItemText(1, 1), std::string("ELMCUR"));

        // The two time evolutions are listed in order, so index 1 is the one with id 5. The grid
        // shows that id in column 2 and the drive in column 1.
        WhenModal<CExternalConnectionCircuitPowerSourceDlg>([](auto* d) {
            QCOMPARE(d->TimeList()->count(), 2);
            d->TimeList()->setCurrentIndex(1);
            d->VoltageButton()->setChecked(true);
            PressOk(d);
        });
        page->OnAddSupply();
        QCOMPARE(page->SupplyGrid()->GetItemText(0, 1), std::string("Voltage"));
        QCOMPARE(page->SupplyGrid()->GetItemText(0, 2), std::string("5"));
        QVERIFY(f.doc.m_circuit.m_powerSupplies.empty()); // not before Apply

        // One call sets the mode of both matrices: the resistance list follows to 0 here, and the
        // saved header shows 0 for IN_IND and IN_RES. Mode 0 keeps the lower triangle with mutual
        // terms, which is 2*3/2 = 3 values for two series entries.
        page->OnModeChosen(0);
        QCOMPARE(page->ResistanceModeList()->currentIndex(), 0);
        // No values have been defined for mode 0 yet, so the size check fails, with the
        // inductances reported first. Apply checks the working copy before it stores anything,
        // hence the document's series list is still empty.
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), QString::fromStdString(std::string("Inductance matrix dimension is wrong; please redefine")));
        QVERIFY(f.doc.m_circuit.m_series.empty());

        WhenModal<CExternalConnectionCircuitConectDlg>([](auto* d) {
            // List 0 holds resistances and list 1 inductances. The rows follow the lower triangle:
            // row 0 is [1][1], row 1 is [2][1], row 2 is [2][2]. Row 1 of the inductances is
            // therefore the mutual term.
            QCOMPARE(d->List(1)->count(), 3);
            QCOMPARE(d->List(1)->item(1)->text(), QStringLiteral("L [ 2] [ 1] =            0 H"));
            d->List(1)->setCurrentRow(1);
            d->Edit(1)->setText("2.5e-3");
            d->OnUpdate(1);
            QCOMPARE(d->List(1)->item(1)->text(), QStringLiteral("L [ 2] [ 1] =       0.0025 H"));
            d->List(0)->setCurrentRow(2);
            d->Edit(0)->setText("4");
            d->OnUpdate(0);
            d->reject(); // Cancel drops the updates: the page is as it was
        });
        page->OnDefineRL();
        // Three zeros are left: the vectors have the size that mode 0 needs for two entries, while
        // the 0.0025 and the 4 typed before Cancel are gone. The same edits are then repeated and
        // kept with OK.
        QCOMPARE(page->m_work.m_inductances, (std::vector<double>{0, 0, 0}));
        QCOMPARE(page->m_work.m_resistances, (std::vector<double>{0, 0, 0}));
        WhenModal<CExternalConnectionCircuitConectDlg>([](auto* d) {
            d->List(1)->setCurrentRow(1);
            d->Edit(1)->setText("2.5e-3");
            d->OnUpdate(1);
            d->List(0)->setCurrentRow(2);
            d->Edit(0)->setText("4");
            d->OnUpdate(0);
            PressOk(d);
        });
        page->OnDefineRL();
        // The grid has a row for each series entry and a column for each power supply, here two
        // rows and one column. It opens on the unit matrix, so cell (0, 0) already shows 1.
        WhenModal<CExternalConnectionCircuitConectivityDlg>([](auto* d) {
            QCOMPARE(d->Grid()->GetItemText(0, 0), std::string("1"));
            // A typed -0.5 ends up as -1 in the model, as the check of m_connections and the saved
            // matrix below show.
            EditCell(d->Grid(), 1, 0, "-0.5");
            PressOk(d);
        });
        page->OnConnectivity();
        page->RegionParallelEdit()->setText("2");
        QVERIFY(page->ApplyButton()->isEnabled());
        QVERIFY(page->Apply());

        CExternalConnectionCircuit& c = f.doc.m_circuit;
        QCOMPARE(c.m_connections, (std::vector<double>{1, -1}));
        // The header comment names six columns but the line under it has seven values: 2 series, 1
        // supply, region factor 1, three modes of 0, and last the region parallel value 2 typed
        // above. In the supply line the TYPE is 1 for a voltage supply.
        QCOMPARE(Written([&](std::FILE* file) { c.Write(file); }),
                 std::string("* CIRCUIT *\n"
                             "CIRCUIT\n"
                             "* NO_SERIES * NO_POWER_SUPPLIES * REGION_FACTOR * IN_IND * IN_RES * IN_CON*\n"
                             "    2              1                 1      0      0      0                 2\n"
                             "* SERIES_IDS * \n"
                             "  1   2 \n"
                             "* SERIES_EXTERNAL_INDUCTANCE *\n"
                             "             0 \n"
                             "        0.0025              0 \n"
                             "* SERIES_EXTERNAL_RESISTANCE *\n"
                             "             0 \n"
                             "             0              4 \n"
                             "* CONNEXION MATRIX *\n"
                             "             1 \n"
                             "            -1 \n"
                             "* POWER_SUPPLY_ID * TYPE * TIME_ID * INITIAL_CURRENT*\n"
                             "    1     1     5              0\n"
                             "END\n"));

        // Taking the first field source out takes its row and column out of every matrix.
        page->SeriesGrid()->SelectRow(0);
        // With the first entry gone, the inductances {0, 0.0025, 0} lose [1][1] and [2][1] and
        // keep the single 0, the resistances {0, 0, 4} keep 4, and the connections {1, -1} keep
        // -1. The entry that stays still refers to source 2; entries are not renumbered.
        page->OnDeleteSeries();
        QCOMPARE(page->m_work.m_inductances, (std::vector<double>{0}));
        QCOMPARE(page->m_work.m_resistances, (std::vector<double>{4}));
        QCOMPARE(page->m_work.m_connections, (std::vector<double>{-1}));
        QVERIFY(page->Apply());
        QCOMPARE(c.m_series.size(), size_t(1));
        QCOMPARE(c.m_series[0].m_first, 2);
    }

    // A field source deleted from its list leaves the circuit when the page opens, whichever
    // position its entry holds, and takes its matrix rows and columns with it.
    void deletedFieldSourceLeavesTheCircuit_data() {
        QTest::addColumn<int>("gone");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("inductances");
        QTest::newRow("first") << 0 << "2 3" << "0.22 0.32 0.33";
        // The values spell out their own place: 0.31 is row 3, column 1. Taking entry 2 away drops
        // row 2 (0.21, 0.22) and column 2 of row 3 (0.32), which leaves 0.11, 0.31 and 0.33.
        QTest::newRow("middle") << 1 << "1 3" << "0.11 0.31 0.33";
        QTest::newRow("last") << 2 << "1 2" << "0.11 0.21 0.22";
    }
    void deletedFieldSourceLeavesTheCircuit() {
        QFETCH(int, gone);
        QFETCH(QString, kept);
        QFETCH(QString, inductances);
        Fixture f;
        for (int no : {1, 2, 3})
            f.AddSource(0, no);
        CExternalConnectionCircuit& c = f.doc.m_circuit;
        c.m_series.resize(3);
        for (int i = 0; i < 3; ++i)
            c.m_series[static_cast<size_t>(i)].m_first = i + 1;
        // Mode 0 is needed here because it alone keeps the mutual terms. Three entries then take
        // 3*4/2 = 6 values, enough to tell a wrongly removed row from a wrongly removed column.
        c.m_inductanceMode = 0;
        c.m_inductances = {0.11, 0.21, 0.22, 0.31, 0.32, 0.33}; // lower triangle, row by row
        // Names are given while all three sources still exist, because the result of
        // FindBySeriesNo is used without a check. The number in the name lets the test tell below
        // which source a grid row took its name from.
        for (int no : {1, 2, 3})
            f.doc.m_fieldSources.FindBySeriesNo(no)->m_name = "Source " + std::to_string(no);
        // `gone` counts positions from 0, so 1 removes source number 2. The circuit entry is left
        // in place on purpose: it is the page that drops the orphan from its working copy when it
        // opens.
        f.doc.m_fieldSources.RemoveAt(gone);
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page);
        QStringList ids, grid, names, values;
        for (const auto& s : page->m_work.m_series)
            ids << QString::number(s.m_first);
        // Each row names the source its own ID points to, not the one at its position.
        for (int row = 0; row < page->SeriesGrid()->GetItemCount(); ++row) {
            grid << QString::fromStdString(page->SeriesGrid()->GetItemText(row, 0));
            names << QString::fromStdString(page->SeriesGrid()->GetItemText(row, 1)).remove("Source ");
        }
        for (double v : page->m_work.m_inductances)
            values << QString::number(v);
        QCOMPARE(ids.join(' '), kept);
        QCOMPARE(grid.join(' '), kept);
        QCOMPARE(names.join(' '), kept);
        QCOMPARE(values.join(' '), inductances);
    }

    // With external L and R the file carries the matrix's rows: the unit one a new circuit gets
    // is written as IN_CON 0 with its rows, not as the assumed unit matrix of IN_CON 1.
    void aCircuitWithExternalMatricesWritesItsConnectionRows() {
        Fixture f;
        f.AddSource(0, 1);
        f.AddTimeEvolution(1);
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        page->SourceGrid()->SelectRow(0);
        page->OnAddSeries();
        // OK on the untouched dialog gives a current supply on the first time evolution with
        // initial current 0, which is the line "1 0 1 0" in the block below.
        WhenModal<CExternalConnectionCircuitPowerSourceDlg>([](auto* d) { PressOk(d); });
        page->OnAddSupply();
        page->OnModeChosen(1);
        // OK without an edit is enough here: the dialog leaves one zero in either matrix, the size
        // mode 1 needs for one entry, so the size check in Apply passes.
        WhenModal<CExternalConnectionCircuitConectDlg>([](auto* d) { PressOk(d); });
        page->OnDefineRL();
        QVERIFY(page->Apply());
        CExternalConnectionCircuit& c = f.doc.m_circuit;
        QCOMPARE(c.m_connectionMode, 0);
        QCOMPARE(Written([&](std::FILE* file) { c.Write(file); }),
                 std::string("* CIRCUIT *\n"
                             "CIRCUIT\n"
                             "* NO_SERIES * NO_POWER_SUPPLIES * REGION_FACTOR * IN_IND * IN_RES * IN_CON*\n"
                             "    1              1                 1      1      1      0               1\n"
                             "* SERIES_IDS * \n"
                             "  1 \n"
                             "* SERIES_EXTERNAL_INDUCTANCE *\n"
                             "             0 \n"
                             "* SERIES_EXTERNAL_RESISTANCE *\n"
                             "             0 \n"
                             "* CONNEXION MATRIX *\n"
                             "             1 \n"
                             "* POWER_SUPPLY_ID * TYPE * TIME_ID * INITIAL_CURRENT*\n"
                             "    1     0     1              0\n"
                             "END\n"));
        // Both neglected: the unit matrix is assumed (IN_CON 1).
        page->OnModeChosen(2);
        QVERIFY(page->Apply());
        QCOMPARE(c.m_connectionMode, 1);
    }

    // Each range check of the circuit page at both of its limits.
    void circuitRangeChecksAtTheirLimits_data() {
        QTest::addColumn<bool>("parallel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        // Two fields with four texts give eight rows, named such as "factor at 0.999999". The
        // texts are the two limits, which are taken, and a value just past either of them, which
        // is refused.
        for (bool parallel : {false, true})
            for (auto [text, taken] : {std::pair{"1", true}, {"1000000", true}, {"0.999999", false}, {"1000000.1", false}})
                QTest::addRow("%s at %s", parallel ? "parallel" : "factor", text) << parallel << QString(text) << taken;
    }
    void circuitRangeChecksAtTheirLimits() {
        QFETCH(bool, parallel);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        (parallel ? page->RegionParallelEdit() : page->RegionFactorEdit())->setText(text);
        // An empty circuit can be applied, so the range check is the only thing that decides the
        // outcome. A refused value must leave the default 1.0 in the model and give exactly one
        // message; a taken one gives none.
        QCOMPARE(page->Apply(), taken);
        const double stored = parallel ? f.doc.m_circuit.m_regionParallel : f.doc.m_circuit.m_regionFactor;
        QCOMPARE(stored, taken ? text.toDouble() : 1.0);
        QCOMPARE(f.rec.messages.size(), size_t(taken ? 0 : 1));
    }

    // A matrix entry of the resistances and inductances dialog at both limits of its range: Update
    // takes the limit, and refuses a step past it with the range, the entry as it was.
    void matrixEntryAtItsLimits_data() {
        // A row names the field, its lower and upper limit, and then a value beyond either.
        // RangeRows turns this into the field, text and taken columns that the test fetches.
        pagetest::RangeRows({{"Resistance", "-1e12", "1e12", "-1.5e12", "1.5e12"},
                             {"Inductance", "-1e12", "1e12", "-1.5e12", "1.5e12"}});
    }
    void matrixEntryAtItsLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        platform::RecordingPlatform rec;
        CExternalConnectionCircuit circuit;
        CThreeInt entry;
        entry.m_first = 1;
        AddCircuitSeries(circuit, entry);
        // Mode 1 keeps one value per entry, so with a single entry the vectors of one element
        // below have the right size. Their start values differ, 0.5 and 0.25, so a mix-up of the
        // two matrices would show.
        circuit.m_resistanceMode = circuit.m_inductanceMode = 1;
        circuit.m_resistances = {0.5};
        circuit.m_inductances = {0.25};
        CExternalConnectionCircuitConectDlg dialog(circuit);
        dialog.show();
        const int which = field == "Resistance" ? 0 : 1;
        dialog.List(which)->setCurrentRow(0);
        PAGETEST_GIVE(&dialog, ({{field, text}}));
        dialog.OnUpdate(which);
        QCOMPARE(rec.messages.size(), size_t(taken ? 0 : 1));
        if (!taken)
            QCOMPARE(QString::fromStdString(rec.LastText()), field + ": Enter a number between -1e12 and 1e12.");
        // OK still succeeds after a refused Update: text left in the edit field is not an entry
        // until Update takes it, so a refused 1.5e12 leaves the resistance at 0.5.
        QVERIFY(PressOk(&dialog));
        const std::vector<double>& values = which == 0 ? circuit.m_resistances : circuit.m_inductances;
        QCOMPARE(values, (std::vector<double>{taken ? text.toDouble() : which == 0 ? 0.5 : 0.25}));
    }

    // The initial current counts only for a voltage-driven supply of a transient run that starts
    // from step 0: anywhere else its field is off.
    void powerSourceInitialCurrentOnlyForAVoltageFromStepZero_data() {
        QTest::addColumn<int>("analysisType");
        QTest::addColumn<int>("restartStep");
        QTest::addColumn<bool>("voltage");
        QTest::addColumn<bool>("enabled");
        // A restart step of -1 is a start from step 0, while 3 is a restarted run. The first row
        // meets all the conditions and each of the others breaks just one: the drive, the restart
        // step, or the analysis type.
        QTest::newRow("transient from step 0, voltage") << 2 << -1 << true << true;
        QTest::newRow("transient from step 0, current") << 2 << -1 << false << false;
        QTest::newRow("transient restarted, voltage") << 2 << 3 << true << false;
        QTest::newRow("static, voltage") << 0 << -1 << true << false;
    }
    void powerSourceInitialCurrentOnlyForAVoltageFromStepZero() {
        QFETCH(int, analysisType);
        QFETCH(int, restartStep);
        QFETCH(bool, voltage);
        QFETCH(bool, enabled);
        Fixture f;
        f.doc.m_simulation.m_analysisType = analysisType;
        f.doc.m_stepAndInit.m_restartStep = restartStep;
        f.doc.m_simulation.m_externalConnection = 1;
        f.AddSource(0, 1);
        f.AddTimeEvolution(1);
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page);
        page->SourceGrid()->SelectRow(0);
        QVERIFY(Press(page, "Add -->"));
        // The checks sit in the dialog's handler, which would never run if the dialog did not
        // open. This flag makes that case fail instead of passing unnoticed.
        bool shown = false;
        WhenModal<CExternalConnectionCircuitPowerSourceDlg>([&](auto* d) {
            CloseLeftOpen closer(d);
            shown = true;
            // The drive is chosen before the field is looked at, because the enabled state follows
            // the chosen button as well as the run settings.
            PAGETEST_GIVE(d, ({{voltage ? "Voltage" : "Current", true}}));
            QCOMPARE(d->CurrentEdit()->isEnabled(), enabled);
            d->reject();
        });
        QVERIFY(Press(page, "Add"));
        QVERIFY(shown);
    }

    // Every control of the power source dialog, opened from the circuit page, a value of its
    // own: each reaches its member and its column of the supply line File > Save writes.
    void powerSourceEveryControlReachesItsMemberAndLine() {
        Fixture f;
        f.doc.m_simulation.m_analysisType = 2; // transient from step 0: the initial current counts
        f.doc.m_stepAndInit.m_restartStep = -1;
        f.doc.m_simulation.m_externalConnection = 1;
        f.AddSource(0, 1);
        // Two sources are needed because Apply refuses more power supplies than there are series
        // entries, and this test adds two supplies.
        f.AddSource(0, 2);
        f.AddTimeEvolution(1);
        f.AddTimeEvolution(6);
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        for (int row : {0, 1}) {
            page->SourceGrid()->SelectRow(row);
            QVERIFY(Press(page, "Add -->"));
        }
        // The first supply keeps the dialog's defaults and the second changes every control, so a
        // value that reached the wrong supply would be noticed. A handler is armed before each
        // press of Add.
        for (bool voltage : {false, true}) {
            WhenModal<CExternalConnectionCircuitPowerSourceDlg>([voltage](auto* d) {
                CloseLeftOpen closer(d);
                // Voltage has to come first in the list: the initial current field is off for a
                // current supply and could not take the 0.75.
                if (voltage)
                    PAGETEST_GIVE(d, ({{"Voltage", true}, {"Time evolution", 1}, {"Initial current [A]", "0.75"}}));
                QVERIFY(PressOk(d));
            });
            QVERIFY(Press(page, "Add"));
        }
        QVERIFY(PressApply(page));
        const auto& supplies = f.doc.m_circuit.m_powerSupplies;
        QCOMPARE(supplies.size(), size_t(2));
        // The member and the file count in opposite senses: m_currentDriven 0 is written as TYPE 1
        // for the voltage supply, and 1 is written as TYPE 0 for the current supply.
        QCOMPARE(supplies[1].m_currentDriven, 0);
        QCOMPARE(supplies[1].m_timeId, 6);
        QCOMPARE(supplies[1].m_initialCurrent, 0.75);
        QCOMPARE(supplies[0].m_currentDriven, 1);
        QCOMPARE(supplies[0].m_timeId, 1);
        const std::string saved = f.Saved();
        QVERIFY2(HoldsLines(saved, "* POWER_SUPPLY_ID * TYPE * TIME_ID * INITIAL_CURRENT*\n"
                                   "    1     0     1              0\n"
                                   "    2     1     6           0.75\n"),
                 pagetest::From(saved, "CIRCUIT").c_str());
    }

    // Edit opens the power source dialog on the row chosen, showing that supply's values, and
    // OK replaces that supply alone; Delete removes the row chosen.
    void powerSourceEditOpensOnTheRowChosen() {
        Fixture f;
        f.doc.m_simulation.m_analysisType = 2;
        f.doc.m_stepAndInit.m_restartStep = -1;
        f.doc.m_simulation.m_externalConnection = 1;
        for (int no : {1, 2, 3})
            f.AddSource(0, no);
        for (int id : {1, 6, 8})
            f.AddTimeEvolution(id);
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        for (int row : {0, 1, 2}) {
            page->SourceGrid()->SelectRow(row);
            QVERIFY(Press(page, "Add -->"));
        }
        // A row holds voltage or not, the index in the time list, and the initial current. With
        // evolutions 1, 6 and 8 the indexes 1, 2 and 0 pick the ids 6, 8 and 1. The "0" of the
        // first row is never typed, as its supply is driven by current.
        const QList<QList<QVariant>> typed = {{false, 1, "0"}, {true, 2, "0.75"}, {true, 0, "-1.5"}};
        for (const auto& t : typed) {
            WhenModal<CExternalConnectionCircuitPowerSourceDlg>([t](auto* d) {
                CloseLeftOpen closer(d);
                PAGETEST_GIVE(d, ({{t[0].toBool() ? "Voltage" : "Current", true}, {"Time evolution", t[1].toInt()}}));
                if (t[0].toBool())
                    PAGETEST_GIVE(d, ({{"Initial current [A]", t[2].toString()}}));
                QVERIFY(PressOk(d));
            });
            QVERIFY(Press(page, "Add"));
        }
        QVERIFY(PressApply(page));

        // Row 1 is the supply with evolution 8 and 0.75. Being in the middle, it shows whether
        // Edit wrongly opens on the first or the last supply.
        page->SupplyGrid()->SelectRow(1);
        WhenModal<CExternalConnectionCircuitPowerSourceDlg>([](auto* d) {
            CloseLeftOpen closer(d);
            QVERIFY(d->VoltageButton()->isChecked());
            QVERIFY(d->TimeList()->currentText().startsWith("8: "));
            QCOMPARE(d->CurrentEdit()->text(), QString("0.75"));
            PAGETEST_GIVE(d, ({{"Time evolution", 1}, {"Initial current [A]", "1.25"}}));
            QVERIFY(PressOk(d));
        });
        QVERIFY(Press(page, "Edit"));
        // The grid follows as soon as OK is pressed, index 1 being evolution 6, while the document
        // gets the change only with the Apply that follows.
        QCOMPARE(page->SupplyGrid()->GetItemText(1, 2), std::string("6"));
        QVERIFY(PressApply(page));
        // This refers to the document's vector itself and not to its elements, so it still reads
        // the current contents after the next Apply has changed their number.
        const auto& supplies = f.doc.m_circuit.m_powerSupplies;
        QCOMPARE(supplies[1].m_timeId, 6);
        QCOMPARE(supplies[1].m_initialCurrent, 1.25);
        QCOMPARE(supplies[1].m_currentDriven, 0);
        QCOMPARE(supplies[0].m_timeId, 6);
        QCOMPARE(supplies[0].m_currentDriven, 1);
        QCOMPARE(supplies[2].m_initialCurrent, -1.5);

        // Of the initial currents 0, 1.25 and -1.5 the middle one goes. The POWER_SUPPLY_ID in the
        // file is the position in the list, so the former third supply is saved with ID 2.
        page->SupplyGrid()->SelectRow(1);
        page->OnDeleteSupply();
        QVERIFY(PressApply(page));
        QCOMPARE(supplies.size(), size_t(2));
        QCOMPARE((QList<double>{supplies[0].m_initialCurrent, supplies[1].m_initialCurrent}), (QList<double>{0, -1.5}));
        const std::string saved = f.Saved();
        QVERIFY2(HoldsLines(saved, "* POWER_SUPPLY_ID * TYPE * TIME_ID * INITIAL_CURRENT*\n"
                                   "    1     0     6              0\n"
                                   "    2     1     1           -1.5\n"),
                 pagetest::From(saved, "CIRCUIT").c_str());
    }

    // The table dialog's Table ID at both of its limits.
    void networkTableIdAtItsLimits_data() { pagetest::RangeRows({{"Table ID", "1", "1000000", "0", "1000001"}}); }
    // The dialog on an empty network starts with a table of its own that is not in the network
    // until OK. That is why a refused id leaves m_tables empty, while a taken one leaves exactly
    // one table there.
    void networkTableIdAtItsLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        platform::RecordingPlatform rec;
        CExternalConnectionNetwork network;
        CNetworkTableDlg dialog(network, 0);
        dialog.show();
        dialog.TableList()->setCurrentRow(0);
        PAGETEST_GIVE(&dialog, ({{field, text}}));
        QCOMPARE(PressOk(&dialog), taken);
        QCOMPARE(rec.messages.size(), size_t(taken ? 0 : 1));
        QCOMPARE(network.m_tables.size(), size_t(taken ? 1 : 0));
        if (taken)
            QCOMPARE(network.m_tables[0]->m_id, text.toInt());
    }

    // An id typed into Table ID goes to the chosen table only when OK could take it: the one the
    // user typed in by keys, then another table chosen and OK pressed, stores what the row says.
    void networkTableIdTypedThenAnotherTableChosen_data() {
        // `typed` is what the keys enter, `listed` what the list row then shows, and `stored` the
        // id kept after OK. The tables have the ids 1 and 5, so 5 is a duplicate for the first one
        // and its row stays at 1.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("stored");
        QTest::newRow("taken") << "7" << "7" << 7;
        QTest::newRow("zero") << "0" << "1" << 1;
        QTest::newRow("negative") << "-3" << "1" << 1;
        QTest::newRow("the other table's") << "5" << "1" << 1;
        QTest::newRow("not a number") << "x" << "1" << 1;
        // Each keystroke is taken while in range: the last digit is the one left out.
        QTest::newRow("above the limit") << "1000001" << "100000" << 100000;
    }
    void networkTableIdTypedThenAnotherTableChosen() {
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        QFETCH(int, stored);
        platform::RecordingPlatform rec;
        CExternalConnectionNetwork network;
        for (int id : {1, 5})
            AddIvTable(network, id, {{0.0, 0.0}});
        CNetworkTableDlg dialog(network, 1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Selecting the text and deleting it empties the field first, so the keys replace the old
        // id instead of extending it. The empty field is no id either, and the row keeps its 1
        // until a usable number is there.
        dialog.IdEdit()->selectAll();
        QTest::keyClick(dialog.IdEdit(), Qt::Key_Backspace);
        QTest::keyClicks(dialog.IdEdit(), typed);
        QCOMPARE(dialog.TableList()->item(0)->text(), listed);
        dialog.TableList()->setCurrentRow(1);
        // By now the other table is chosen, so the unusable text no longer stands in the way of
        // OK. The first table is stored with the id its row showed.
        QVERIFY(PressOk(&dialog));
        QCOMPARE(network.m_tables.size(), size_t(2));
        QCOMPARE(network.m_tables[0]->m_id, stored);
        QCOMPARE(network.m_tables[1]->m_id, 5);
    }

    void circuitRefusals() {
        Fixture f;
        f.AddSource(0, 1);
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        // No time evolution in the model: the supply cannot be confirmed.
        WhenModal<CExternalConnectionCircuitPowerSourceDlg>([&f](auto* d) {
            // OK is refused for lack of a time evolution, so the dialog is still open afterwards.
            // The reject() is what ends it and lets OnAddSupply return, with no row added.
            PressOk(d);
            QCOMPARE(QString::fromStdString(f.rec.LastText()), QString::fromStdString(std::string("A Time evolution must be\nselected from list or\ncreated before Exit !")));
            QVERIFY(d->isVisible());
            d->reject();
        });
        page->OnAddSupply();
        QCOMPARE(page->SupplyGrid()->GetItemCount(), 0);

        // More power sources than field sources, and factors out of range.
        f.AddTimeEvolution(1);
        // The evolution was added after the page was shown and the dialog still finds it, so its
        // list is read when it opens. That leaves one supply and no series entry, the 1 against 0
        // that Apply refuses next.
        WhenModal<CExternalConnectionCircuitPowerSourceDlg>([](auto* d) { PressOk(d); });
        page->OnAddSupply();
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), QString::fromStdString(std::string("Error: The number of power sources\nexceeds the number of field elements")));
        // With one series entry for the one supply the counts are right, so the next refusal can
        // only come from the region factor.
        page->SourceGrid()->SelectRow(0);
        page->OnAddSeries();
        page->RegionFactorEdit()->setText("0.5");
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), QString::fromStdString(std::string("Region factor: Enter a number between 1 and 1000000.")));
        // Two refusals later the document still has no supply, although the page's working copy
        // has one. Correcting the factor is then enough for Apply to store it.
        QVERIFY(f.doc.m_circuit.m_powerSupplies.empty());
        page->RegionFactorEdit()->setText("3");
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_circuit.m_regionFactor, 3.0);
    }

    // A matrix the file gives that no longer fits the field sources in the circuit (one was
    // added since) is refused by Apply, with its message, and the model stays as it was.
    void matrixThatNoLongerFitsIsRefused_data() {
        QTest::addColumn<int>("inductanceMode");
        QTest::addColumn<int>("resistanceMode");
        QTest::addColumn<QString>("message");
        // The other matrix is set to mode 2, neglected, so that it cannot be the cause of the
        // refusal and the message belongs to the matrix under test.
        QTest::newRow("inductances") << 0 << 2 << "Inductance matrix dimension is wrong; please redefine";
        QTest::newRow("resistances") << 2 << 0 << "Resistance matrix dimension is wrong: please redefine";
    }
    void matrixThatNoLongerFitsIsRefused() {
        QFETCH(int, inductanceMode);
        QFETCH(int, resistanceMode);
        QFETCH(QString, message);
        Fixture f;
        f.AddSource(0, 1);
        f.AddSource(0, 2);
        f.AddTimeEvolution(1);
        CExternalConnectionCircuit& c = f.doc.m_circuit;
        CThreeInt entry;
        entry.m_first = 1;
        AddCircuitSeries(c, entry);
        c.m_inductanceMode = inductanceMode;
        c.m_resistanceMode = resistanceMode;
        // Both sizes are worked out for one entry. Once the second source is added, mode 0 needs 3
        // values where there is only 1, and adding an entry does not stretch a mode 0 matrix.
        c.m_inductances.assign(CircuitMatrixSize(inductanceMode, 1), 0.5);
        c.m_resistances.assign(CircuitMatrixSize(resistanceMode, 1), 1.5);
        // Taken before the page opens, so comparing it with a save at the end covers the whole
        // file and not just the circuit block.
        const std::string saved = f.Saved();
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page);
        // Finds the source by the number in column 0 instead of relying on its row; source 1 is
        // already in the circuit.
        for (int row = 0; row < page->SourceGrid()->GetItemCount(); ++row)
            if (page->SourceGrid()->GetItemInt(row, 0) == 2)
                page->SourceGrid()->SelectRow(row);
        page->OnAddSeries();
        QCOMPARE(page->SeriesGrid()->GetItemCount(), 2);
        QVERIFY(!page->Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QCOMPARE(f.Saved(), saved);
    }

    // Without external inductances and resistances the file declares the unit connection
    // matrix; the page shows that one, locked, and what it shows is what opens again.
    void connectionMatrixIsTheUnitOneWhileBothMatricesAreNeglected() {
        Fixture f;
        f.AddSource(0, 1);
        f.AddSource(1, 2);
        // The third source is left out of the circuit until the last step, where adding it shows
        // that existing connections are kept.
        f.AddSource(0, 3);
        f.AddTimeEvolution(1);
        f.doc.m_geometry.m_inputMeshFile = MESH_BLOCK; // opens without a mesh file
        f.doc.CreateDefaultMaterials();
        f.doc.m_simulation.m_externalConnection = 1;
        CExternalConnectionCircuit& c = f.doc.m_circuit;
        c.m_series.resize(2);
        c.m_series[0].m_first = 1;
        c.m_series[1].m_first = 2;
        c.m_powerSupplies.resize(2);
        c.m_inductanceMode = c.m_resistanceMode = 1;
        c.m_inductances = {0.1, 0.2};
        c.m_resistances = {1.0, 2.0};
        c.m_connectionMode = 0;
        // The values go row by row, with a row for each series entry and a column for each supply.
        // Not being the unit matrix, they show whether the page displays stored values or assumed
        // ones.
        c.m_connections = {0, 1, -1, 0}; // crossed over
        QTemporaryDir folder;
        const std::string path = folder.filePath("circuit.vdr").toStdString();
        // A failing QVERIFY2 in here leaves only the lambda. `c` stays valid across the reopening
        // because it refers to the circuit member of the same document, which the read fills
        // again.
        auto saveAndOpen = [&] {
            QVERIFY2(f.doc.OnSaveDocument(path), f.rec.LastText().c_str());
            QVERIFY2(f.doc.OnOpenDocument(path), f.rec.LastText().c_str());
        };
        const std::vector<std::string> unit{"1", "0", "0", "1"};

        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page);
        QVERIFY(!page->UnitConnectionsNote()->isVisible());
        OnConnectivity(page, [](auto* d) {
            QVERIFY(!d->Locked());
            QCOMPARE(Cells(d->Grid()), (std::vector<std::string>{"0", "1", "-1", "0"}));
            d->reject();
        });

        // Mode 2 makes the page show the unit matrix at once, although the document still holds
        // the crossed one until Apply.
        page->OnModeChosen(2);
        QVERIFY(page->UnitConnectionsNote()->isVisible());
        QVERIFY(page->UnitConnectionsNote()->text().contains("unit matrix"));
        OnConnectivity(page, [&](auto* d) {
            QVERIFY(d->Locked());
            QCOMPARE(Cells(d->Grid()), unit);
            QVERIFY(!d->Grid()->StartEdit(0, 1));
            // In a generic lambda the type of `d` depends on a template parameter, so C++ needs
            // the word `template` before findChild<...>.
            auto* note = d->template findChild<QLabel*>("unitConnectionsNote");
            QVERIFY(note && note->isVisible());
            PressOk(d);
        });
        QVERIFY(page->Apply());
        QCOMPARE(c.m_connections, (std::vector<double>{1, 0, 0, 1}));
        saveAndOpen();
        QCOMPARE(c.m_inductanceMode, 2);
        QCOMPARE(c.m_connections, (std::vector<double>{1, 0, 0, 1}));
        // The page is asked for again after the reopening, so what it shows comes from the file
        // just read.
        page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page->UnitConnectionsNote()->isVisible());
        OnConnectivity(page, [&](auto* d) {
            QVERIFY(d->Locked());
            QCOMPARE(Cells(d->Grid()), unit);
            d->reject();
        });

        // Another mode unlocks it, and an edited matrix goes through a save as it was edited.
        page->OnModeChosen(1);
        QVERIFY(!page->UnitConnectionsNote()->isVisible());
        // Opening Define R&L sizes both matrices for the new mode even when it is cancelled, as
        // the first test shows. Mode 1 needs two values in either matrix here, and the Apply below
        // would otherwise refuse them.
        WhenModal<CExternalConnectionCircuitConectDlg>([](auto* d) { d->reject(); });
        page->OnDefineRL();
        OnConnectivity(page, [](auto* d) {
            QVERIFY(!d->Locked());
            QVERIFY(!d->template findChild<QLabel*>("unitConnectionsNote"));
            // Starting from the unit matrix {1, 0, 0, 1}, three cells are changed and (1, 1) keeps
            // its 1, which gives {0, -1, 1, 1}. This is no unit matrix, so a save that fell back
            // to the assumed one would be noticed.
            EditCell(d->Grid(), 0, 0, "0");
            EditCell(d->Grid(), 0, 1, "-1");
            EditCell(d->Grid(), 1, 0, "1");
            PressOk(d);
        });
        QVERIFY(page->Apply());
        saveAndOpen();
        QCOMPARE(c.m_connections, (std::vector<double>{0, -1, 1, 1}));
        page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(!page->UnitConnectionsNote()->isVisible());
        OnConnectivity(page, [](auto* d) {
            QVERIFY(!d->Locked());
            QCOMPARE(Cells(d->Grid()), (std::vector<std::string>{"0", "-1", "1", "1"}));
            d->reject();
        });
        // A field source added to the circuit keeps the connections set before.
        page->SourceGrid()->SelectRow(2);
        // The new entry adds a third row of zeros below the two rows, so the grid becomes 3 by 2
        // with the first four values unchanged.
        page->OnAddSeries();
        OnConnectivity(page, [](auto* d) {
            QCOMPARE(Cells(d->Grid()), (std::vector<std::string>{"0", "-1", "1", "1", "0", "0"}));
            d->reject();
        });
    }

    void networkOfEveryKindIsSavedAsLaidOut() {
        Fixture f;
        f.AddTimeEvolution(1);
        f.AddTimeEvolution(7);
        std::vector<std::string> editorSaw;
        std::vector<std::string> editorGives = {"V = R*I", "R = 2 ;;"};
        // Stands in for the modal line dialog: it notes the lines it was given, hands back others
        // and returns true for OK. It captures locals by reference, so it has to be removed again
        // before the test ends.
        CExternalConnectionNetworkDlg::SetLineEditor([&](QWidget*, std::vector<std::string>& lines) {
            editorSaw = lines;
            lines = editorGives;
            return true;
        });
        auto* page = f.Show<CExternalConnectionNetworkDlg>(PANEL_NETWORK);
        QVERIFY(page);
        auto make = [page](int kind, const char* id, const char* start, const char* end, const char* f1,
                           const char* f2, const char* i1) {
            // Setting the list's index from code opens no dialog; the tests call OnKindChosen for
            // that. Fields 0 to 2 are id, start and end node, 3 and 4 real values, and 5 an
            // integer whose use depends on the kind, such as the time id of CPS or the table id of
            // TAB.
            page->KindList()->setCurrentIndex(kind);
            page->Field(0)->setText(id);
            page->Field(1)->setText(start);
            page->Field(2)->setText(end);
            page->Field(3)->setText(f1);
            page->Field(4)->setText(f2);
            page->Field(5)->setText(i1);
            page->OnNew();
        };
        make(NET_FEM, "1", "1", "2", "0", "0", "3");
        make(NET_R, "2", "2", "3", "1.5", "0", "0");
        make(NET_L, "3", "3", "4", "1e-3", "0", "0");
        make(NET_M, "4", "3", "4", "2e-4", "0", "0");
        make(NET_C, "5", "4", "0", "1e-6", "0", "0");
        make(NET_CPS, "6", "1", "0", "0", "0", "7");
        make(NET_VPS, "7", "2", "0", "0", "0", "1");
        make(NET_D1, "8", "1", "2", "0.01", "1e6", "0");
        make(NET_D2, "9", "1", "2", "0.7", "1e-9", "0");
        // A new EQ element takes its lines from the page's working lines, so filling them here
        // gives the element its equation without opening the editor.
        page->m_workingLines = {"V = I", ";;"};
        make(NET_EQ, "10", "5", "6", "0", "0", "0");
        make(NET_SETV, "11", "9", "9", "12", "0", "0");
        make(NET_SETI, "12", "0", "0", "0.25", "0", "0");
        make(NET_SWITCH, "13", "6", "7", "0.001", "1e5", "0");
        WhenModal<CExternalConnectionNetworkElementSwitchDlg>([](auto* d) {
            // The list starts with an entry for no selection, so index 2 is the second evolution,
            // the one with id 7. The file shows that 7 in the TIME_ID column.
            QCOMPARE(d->TimeList()->currentText(), QStringLiteral("0: No selection"));
            d->CycleEdit()->setText("0.02");
            d->PhaseList()->setCurrentIndex(1);
            d->TimeList()->setCurrentIndex(2);
            // The switch had no times, so this makes the first row and the file shows NO_DATA 1.
            // The long on time checks that its digits survive: it is written with 14 decimals as
            // 0.00123456789010.
            d->OnAddRow();
            EditCell(d->Grid(), 0, 0, "0.0012345678901");
            EditCell(d->Grid(), 0, 1, "0.005");
            PressOk(d);
        });
        page->OnKindChosen(NET_SWITCH);
        make(NET_TAB, "14", "7", "8", "0", "0", "0");
        WhenModal<CNetworkTableDlg>([](auto* d) {
            QCOMPARE(d->TableList()->count(), 1);
            d->Grid()->AddRow();
            EditCell(d->Grid(), 1, 0, "2");
            EditCell(d->Grid(), 1, 1, "0.5");
            // The added table gets the next id, 2, and becomes the chosen one. OK hands that id to
            // the page, which is why field 5 shows 2 afterwards and the TAB line ends in 2.
            d->OnAddTable(); // id 2
            QCOMPARE(d->TableList()->item(1)->text(), QStringLiteral("2"));
            PressOk(d);
        });
        page->OnKindChosen(NET_TAB);
        QCOMPARE(page->Field(5)->text(), QStringLiteral("2"));
        make(NET_VR, "15", "8", "0", "7", "0", "0");
        page->ThetaEdit()->setText("0.75");
        QVERIFY(page->Apply());

        const CExternalConnectionNetwork& n = f.doc.m_network;
        QCOMPARE(n.m_elements.size(), size_t(15));
        QCOMPARE(n.m_theta, 0.75);
        // The tables' own text is produced by their Write and joined in, so this comparison fixes
        // where the tables stand in the block without repeating their layout. The rest is compared
        // to the letter, column widths included.
        QCOMPARE(QString::fromStdString(Written([&](std::FILE* file) { n.Write(file); })), QString::fromStdString(
                 std::string("* NETWORK * REGION_FACTOR *\n"
                             "NETWORK 1.000000   1.000000\n"
                             "TABLE     2\n") +
                     Written([&](std::FILE* file) {
                         for (std::size_t i = 0; i < n.m_tables.size(); ++i)
                             n.m_tables[i]->Write(file, TABLE_CURRENT_VOLTAGE, static_cast<int>(i));
                     }) +
                     "FEM     1     1     2     3\n"
                     "R       2     2     3            1.5\n"
                     "L       3     3     4          0.001\n"
                     "M       4     3     4         0.0002\n"
                     "C       5     4     0          1e-06\n"
                     "CPS     6     1     0     7\n"
                     "VPS     7     2     0     1\n"
                     "D1     8     1     2           0.01        1000000\n"
                     "D2     9     1     2            0.7          1e-09\n"
                     "EQ    10     5     6\n"
                     "V = I\n"
                     ";;\n"
                     "SETV    11   12.00000000000000\n"
                     "SETI    12    0.25000000000000\n"
                     "SWITCH    13     6     7    0.00100000000000 100000.00000000000000\n"
                     "* NO_DATA * CYCLE * PHASE_OP * TIME_ID *\n"
                     "    1  0.0200000     1     7\n"
                     "* ON_TIME   *   OFF_TIME  *\n"
                     "   0.00123456789010    0.00500000000000\n"
                     "TAB    14     7     8     2\n"
                     "VR    15     8     0     7\n"
                     "* END NETWORK *\n"
                     "END\n"));
        QCOMPARE(n.m_tables[0]->GetRowCount(), 2);

        // An existing EQ element's own lines are edited and stored back.
        page->ElementList()->setCurrentRow(9);
        QCOMPARE(editorSaw, (std::vector<std::string>{"V = I", ";;"}));
        QVERIFY(page->Apply());
        QCOMPARE(n.m_elements[9]->m_equationLineCount, 2);
        QCOMPARE(n.m_elements[9]->m_equationLines[1], std::string("R = 2 ;;"));
        CExternalConnectionNetworkDlg::SetLineEditor({});
        // A set value joins no nodes, whatever the hidden node fields still held.
        for (std::size_t i : {10, 11}) {
            QCOMPARE(n.m_elements[i]->m_startNode, 0);
            QCOMPARE(n.m_elements[i]->m_endNode, 0);
        }
    }

    // The switch dialog opened on a switch that has its times shows them all; Add copies the
    // last row and keeps the selection; Delete takes the selected row; OK stores exactly what
    // the dialog shows, and Cancel nothing.
    void switchDialogReopenedOnFilledTimes() {
        Fixture f;
        f.AddTimeEvolution(3);
        f.AddTimeEvolution(9);
        CExternalConnectionNetworkElement e;
        e.m_kind = NET_SWITCH;
        e.m_cycle = 0.012345678;
        e.m_phaseOp = 1;
        e.m_timeId = 9;
        e.m_switchTimes = {{0.0012345678, 0.0023456789}, {0.0034567891, 0.0045678912}};
        // The count is kept apart from the vector, so both are set to match. The values have more
        // digits than a six-digit format would show, to catch shortened text.
        e.m_switchCount = 2;
        {
            CExternalConnectionNetworkElementSwitchDlg d(e, &f.doc);
            d.show();
            QCOMPARE(d.CycleEdit()->text(), QString("0.012345678"));
            QCOMPARE(d.PhaseList()->currentIndex(), 1);
            QVERIFY(d.TimeList()->currentText().startsWith("9: "));
            QCOMPARE(Cells(d.Grid()),
                     (std::vector<std::string>{"0.0012345678", "0.0023456789", "0.0034567891", "0.0045678912"}));
            QVERIFY(Named(&d, "Delete"));
            // Cancel keeps the element as it was.
            d.Grid()->SelectRow(1);
            QVERIFY(Press(&d, "Delete"));
            d.reject();
        }
        QCOMPARE(e.m_switchTimes.size(), size_t(2));

        CExternalConnectionNetworkElementSwitchDlg d(e, &f.doc);
        d.show();
        // Row 0 is selected while the copied row is the last one, so the result tells apart
        // copying the last row from copying the selected one.
        d.Grid()->SelectRow(0);
        QVERIFY(Press(&d, "Add"));
        // Appended below the rows it had, which stay as they were.
        QCOMPARE(Cells(d.Grid()), (std::vector<std::string>{"0.0012345678", "0.0023456789", "0.0034567891",
                                                            "0.0045678912", "0.0034567891", "0.0045678912"}));
        QCOMPARE(d.Grid()->GetSelectionMark(), 0);
        EditCell(d.Grid(), 2, 1, "0.0056789123");
        // The rows are now A, B and B with the edited off time. Deleting row 0 twice leaves the
        // edited B alone, and Add doubles it, so both stored rows must be 0.0034567891 and
        // 0.0056789123.
        d.Grid()->SelectRow(0);
        QVERIFY(Press(&d, "Delete"));
        QCOMPARE(d.Grid()->GetItemCount(), 2);
        d.Grid()->SelectRow(0);
        QVERIFY(Press(&d, "Delete"));
        QCOMPARE(d.Grid()->GetItemCount(), 1);
        QVERIFY(!Named(&d, "Delete")); // the last row stays
        QVERIFY(Press(&d, "Add"));
        QVERIFY(PressOk(&d));
        QCOMPARE(e.m_switchCount, 2);
        QCOMPARE(e.m_switchTimes.size(), size_t(2));
        for (const CSwitchOnOffTime& t : e.m_switchTimes) {
            QCOMPARE(t.m_onTime, 0.0034567891);
            QCOMPARE(t.m_offTime, 0.0056789123);
        }
        QCOMPARE(e.m_cycle, 0.012345678);
        QCOMPARE(e.m_phaseOp, 1);
        QCOMPARE(e.m_timeId, 9);
    }

    // A switch element chosen on the page opens its dialog on its own times; Add on the filled
    // grid appends a row and keeps the rows it had; OK and Apply store and save all of them.
    void switchElementChosenOnThePageKeepsItsTimes() {
        Fixture f;
        f.AddTimeEvolution(3);
        CExternalConnectionNetwork& n = f.doc.m_network;
        // The resistance comes first so that the switch is at row 1 and has to be chosen. A page
        // that always used the first element would fail here.
        for (int kind : {NET_R, NET_SWITCH}) {
            auto e = std::make_unique<CExternalConnectionNetworkElement>();
            e->m_kind = kind;
            e->m_id = kind == NET_R ? 1 : 2;
            e->m_startNode = 1;
            e->m_endNode = 2;
            e->m_value1 = 0.5;
            e->m_value2 = 2e5;
            n.m_elements.push_back(std::move(e));
        }
        CExternalConnectionNetworkElement& sw = *n.m_elements[1];
        sw.m_cycle = 0.02;
        sw.m_phaseOp = 1;
        sw.m_timeId = 3;
        sw.m_switchTimes = {{0.00125, 0.0025}, {0.00375, 0.005}};
        sw.m_switchCount = 2;
        auto* page = f.Show<CExternalConnectionNetworkDlg>(PANEL_NETWORK);
        QVERIFY(page);
        bool shown = false;
        // Armed before the selection, because choosing the row already opens the dialog. `shown`
        // becomes true only when the handler has run to its end and OK was taken.
        userdriver::WhenModal<CExternalConnectionNetworkElementSwitchDlg>([&](auto* d) {
            QCOMPARE(Cells(d->Grid()), (std::vector<std::string>{"0.00125", "0.0025", "0.00375", "0.005"}));
            QCOMPARE(d->TimeList()->currentData().toInt(), 3);
            d->Grid()->SelectRow(1);
            QVERIFY(Press(d, "Add"));
            QCOMPARE(Cells(d->Grid()),
                     (std::vector<std::string>{"0.00125", "0.0025", "0.00375", "0.005", "0.00375", "0.005"}));
            // The added row starts as a copy of the last one, 0.00375 and 0.005, and gets times of
            // its own here, so the three rows stored later can be told apart.
            EditCell(d->Grid(), 2, 0, "0.00625");
            EditCell(d->Grid(), 2, 1, "0.0075");
            shown = PressOk(d);
        });
        page->ElementList()->setCurrentRow(1);
        QVERIFY(shown);
        QVERIFY(page->Apply());
        // The element is looked up afresh and not read through `sw`, so the check holds whether or
        // not Apply replaces the element objects.
        const CExternalConnectionNetworkElement& stored = *n.m_elements[1];
        QCOMPARE(stored.m_switchCount, 3);
        QCOMPARE(stored.m_switchTimes.size(), size_t(3));
        const double times[3][2] = {{0.00125, 0.0025}, {0.00375, 0.005}, {0.00625, 0.0075}};
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(stored.m_switchTimes[size_t(r)].m_onTime, times[r][0]);
            QCOMPARE(stored.m_switchTimes[size_t(r)].m_offTime, times[r][1]);
        }
        HOLDS_LINES(Written([&](std::FILE* file) { n.Write(file); }),
                    "* NO_DATA * CYCLE * PHASE_OP * TIME_ID *\n"
                    "    3  0.0200000     1     3\n"
                    "* ON_TIME   *   OFF_TIME  *\n"
                    "   0.00125000000000    0.00250000000000\n"
                    "   0.00375000000000    0.00500000000000\n"
                    "   0.00625000000000    0.00750000000000\n");
    }

    // The tables dialog opened on a network that has two tables shows the asked one, each table
    // shows its own rows when chosen, an edit stays with its table, and OK stores both.
    void tablesDialogReopenedOnFilledTables() {
        Fixture f;
        CExternalConnectionNetwork& n = f.doc.m_network;
        AddIvTable(n, 1, {{0, 0}, {1, 2}});
        AddIvTable(n, 5, {{0.5, 1.2345678}, {2.5, -3.25}});
        // The second argument is the id asked for, not a row: 5 belongs to the second table, hence
        // current row 1.
        CNetworkTableDlg d(n, 5);
        d.show();
        QCOMPARE(d.TableList()->count(), 2);
        QCOMPARE(d.TableList()->currentRow(), 1);
        QCOMPARE(d.IdEdit()->text(), QString("5"));
        const std::vector<std::string> second{"0.5", "1.2345678", "2.5", "-3.25"};
        QCOMPARE(Cells(d.Grid()), second);
        d.TableList()->setCurrentRow(0);
        QCOMPARE(d.IdEdit()->text(), QString("1"));
        QCOMPARE(Cells(d.Grid()), (std::vector<std::string>{"0", "0", "1", "2"}));
        // Going to the other table and back must bring this edit along: leaving a table puts its
        // grid into the dialog's copy, and choosing it loads the grid from there.
        EditCell(d.Grid(), 1, 1, "2.75");
        d.TableList()->setCurrentRow(1);
        QCOMPARE(Cells(d.Grid()), second);
        d.TableList()->setCurrentRow(0);
        QCOMPARE(Cells(d.Grid()), (std::vector<std::string>{"0", "0", "1", "2.75"}));
        // A row added to the filled table goes below its rows, which stay.
        d.Grid()->SelectRow(0);
        // The path names the group box and the button, and an empty result means the press worked.
        // The new row copies the last one, 1 and 2.75, although row 0 is selected; only its
        // current is then changed to 1.5.
        QCOMPARE(userdriver::Press(&d, "Network table definition/Add"), QString());
        QCOMPARE(Cells(d.Grid()), (std::vector<std::string>{"0", "0", "1", "2.75", "1", "2.75"}));
        EditCell(d.Grid(), 2, 0, "1.5");
        QVERIFY(PressOk(&d));
        QCOMPARE(d.ChosenId(), 1);
        QCOMPARE(n.m_tables.size(), size_t(2));
        // The column comes first in GetValue, so (1, 1) is the voltage in the second row and (0,
        // 2) the current in the third. ChosenId above is 1 because the first table was the one
        // shown when OK was pressed.
        QCOMPARE(n.m_tables[0]->GetValue(1, 1), 2.75);
        QCOMPARE(n.m_tables[0]->GetRowCount(), 3);
        QCOMPARE(n.m_tables[0]->GetValue(0, 2), 1.5);
        QCOMPARE(n.m_tables[0]->GetValue(1, 2), 2.75);
        QCOMPARE(n.m_tables[1]->m_id, 5);
        QCOMPARE(n.m_tables[1]->GetValue(1, 0), 1.2345678);
        QCOMPARE(n.m_tables[1]->GetValue(0, 1), 2.5);
    }

    // Every table the dialog makes (the one it starts an empty network with, one added) is an
    // I-V table once kept, as those the file reads are.
    void tablesMadeInTheDialogAreCurrentVoltageTables_data() {
        QTest::addColumn<int>("given");
        QTest::addColumn<bool>("add");
        QTest::newRow("first of an empty network") << 0 << false;
        QTest::newRow("added to an empty network") << 0 << true;
        QTest::newRow("added beside one read") << 1 << true;
    }
    void tablesMadeInTheDialogAreCurrentVoltageTables() {
        QFETCH(int, given);
        QFETCH(bool, add);
        Fixture f;
        CExternalConnectionNetwork& n = f.doc.m_network;
        if (given)
            AddIvTable(n, 3, {{0, 0}, {1, 2}});
        CNetworkTableDlg d(n, 0);
        d.show();
        // The button is found by its accessible description, since this dialog also has an Add for
        // table rows.
        if (add)
            for (QPushButton* b : d.findChildren<QPushButton*>())
                if (b->accessibleDescription() == "Add table")
                    b->click();
        if (!add) { // OK takes the table chosen, by an id of its own
            d.TableList()->setCurrentRow(0);
            PAGETEST_GIVE(&d, ({{"Table ID", "1"}}));
        }
        QVERIFY(PressOk(&d));
        // An empty network starts with one table, so the expected numbers are 1 for the untouched
        // case, 2 with one added, and 2 for one table read plus one added.
        QCOMPARE(int(n.m_tables.size()), std::max(given, 1) + (add ? 1 : 0));
        for (const auto& table : n.m_tables)
            QCOMPARE(table->m_type, int(TABLE_CURRENT_VOLTAGE));
    }

    // A cell that is not a finite number (a stored value out of range; typing cannot put one
    // there) stops every way out of the shown table (OK, another table, Add table): its column
    // and row are named and nothing is stored; mended, OK stores it into its own table.
    void networkTableBadCellIsRefusedWithAMessage_data() {
        QTest::addColumn<QString>("action");
        for (const char* a : {"OK", "another table", "Add table"})
            QTest::newRow(a) << QString(a);
    }
    void networkTableBadCellIsRefusedWithAMessage() {
        QFETCH(QString, action);
        platform::RecordingPlatform rec;
        CExternalConnectionNetwork network;
        // The first table gets an infinite voltage in its second row, the other one the value 5.
        // Writing it into the network directly is the way to have such a value in the grid.
        for (int id : {1, 5})
            AddIvTable(network, id, {{0.0, 0.0}, {1.0, id == 1 ? std::numeric_limits<double>::infinity() : id}});
        CNetworkTableDlg d(network, 1);
        d.show();
        const std::vector<std::string> shown = Cells(d.Grid());
        if (action == "OK") {
            QVERIFY(!PressOk(&d));
        } else if (action == "another table") {
            d.TableList()->setCurrentRow(1);
        } else {
            QPushButton* add = nullptr;
            for (auto* b : d.findChildren<QPushButton*>())
                if (b->accessibleDescription() == "Add table")
                    add = b;
            QVERIFY(add);
            add->click();
        }
        QCOMPARE(rec.Texts().size(), size_t(1));
        // Rows in the message count from 1, so index 1 is "row 2". Only the end of the text is
        // compared, which leaves the name of the column open.
        QVERIFY2(QString::fromStdString(rec.LastText()).endsWith("row 2: Enter a number."), rec.LastText().c_str());
        QCOMPARE(d.TableList()->count(), 2);
        // The refused step must leave the bad table in view: had the grid changed to the other
        // table, its cells would differ from those noted before the step.
        QCOMPARE(Cells(d.Grid()), shown);
        QVERIFY(std::isinf(network.m_tables[0]->GetValue(1, 1)));
        EditCell(d.Grid(), 1, 1, "3");
        // The first row is chosen explicitly because one of the actions had tried to leave it.
        // After OK the 3 must be in table 1 and the 5 still in table 5, so no grid went into the
        // wrong table.
        d.TableList()->setCurrentRow(0);
        QVERIFY(PressOk(&d));
        QCOMPARE(network.m_tables.size(), size_t(2));
        QCOMPARE(network.m_tables[0]->GetValue(1, 1), 3.0);
        QCOMPARE(network.m_tables[1]->GetValue(1, 1), 5.0);
    }

    // Define R&L opens on the values stored, each in its own row, in every mode that keeps a
    // matrix; OK with nothing changed keeps them.
    void definedMatricesOpenAsStored_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("with mutual") << 0;
        QTest::newRow("self only") << 1;
    }
    void definedMatricesOpenAsStored() {
        QFETCH(int, mode);
        Fixture f;
        f.AddSource(0, 1);
        f.AddSource(0, 2);
        CExternalConnectionCircuit& c = f.doc.m_circuit;
        c.m_series.resize(2);
        c.m_series[0].m_first = 1;
        c.m_series[1].m_first = 2;
        c.m_inductanceMode = c.m_resistanceMode = mode;
        // For two entries this is 3 values in mode 0 and 2 in mode 1. The values set from it all
        // differ, such as 0.125, 0.25, 0.375 for the inductances, so a swapped row or matrix shows
        // up.
        const std::size_t size = CircuitMatrixSize(mode, 2);
        for (std::size_t i = 0; i < size; ++i) {
            c.m_inductances.push_back(0.125 * (i + 1));
            c.m_resistances.push_back(2.5 * (i + 1));
        }
        const std::vector<double> inductances = c.m_inductances, resistances = c.m_resistances;
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page);
        WhenModal<CExternalConnectionCircuitConectDlg>([&](auto* d) {
            for (int which : {0, 1}) {
                const std::vector<double>& values = which ? inductances : resistances;
                QCOMPARE(d->List(which)->count(), int(values.size()));
                for (int row = 0; row < d->List(which)->count(); ++row) {
                    const QString text = d->List(which)->item(row)->text();
                    // The spaces around the number keep a short value from matching inside a
                    // longer one, for instance 5 inside 7.5.
                    QVERIFY2(text.contains(QString(" %1 ").arg(values[size_t(row)])), qPrintable(text));
                }
            }
            PressOk(d);
        });
        page->OnDefineRL();
        QCOMPARE(page->m_work.m_inductances, inductances);
        QCOMPARE(page->m_work.m_resistances, resistances);
        QVERIFY(page->Apply());
        QCOMPARE(c.m_inductances, inductances);
        QCOMPARE(c.m_resistances, resistances);
    }

    // A stored circuit whose connection matrix does not fit its size (none given with IN_CON 1):
    // Apply, as opened or after a power source is added, gives it the unit matrix of the size
    // the circuit now has, and the circuit is whole.
    void connectionMatrixOfTheWrongSizeIsRemadeOnApply_data() {
        QTest::addColumn<bool>("addSupply");
        QTest::newRow("as opened") << false;
        QTest::newRow("power source added") << true;
    }
    void connectionMatrixOfTheWrongSizeIsRemadeOnApply() {
        QFETCH(bool, addSupply);
        Fixture f;
        f.AddSource(0, 1);
        f.AddSource(0, 2);
        f.AddTimeEvolution(1);
        CExternalConnectionCircuit& c = f.doc.m_circuit;
        c.m_series.resize(2);
        c.m_series[0].m_first = 1;
        c.m_series[1].m_first = 2;
        c.m_powerSupplies.resize(1);
        c.m_powerSupplies[0].m_timeId = 1;
        c.m_inductanceMode = c.m_resistanceMode = 1;
        c.m_inductances = {0.1, 0.2};
        c.m_resistances = {1.0, 2.0};
        // Mode 1 means the unit matrix is assumed and no rows are given, so a circuit can hold an
        // empty vector here although two entries and one supply call for two values.
        c.m_connectionMode = 1;
        c.m_connections.clear();
        auto* page = f.Show<CExternalConnectionCircuitDlg>(PANEL_CIRCUIT);
        QVERIFY(page);
        if (addSupply) {
            WhenModal<CExternalConnectionCircuitPowerSourceDlg>([](auto* d) { PressOk(d); });
            page->OnAddSupply();
        }
        const std::size_t m = addSupply ? 2 : 1;
        // In the "as opened" row nothing has been edited, so the page is marked as changed by hand
        // before Apply.
        page->SetModified(true);
        QVERIFY(page->Apply());
        QVERIFY2(f.rec.messages.empty(), f.rec.LastText().c_str());
        QCOMPARE(c.m_powerSupplies.size(), m);
        QCOMPARE(c.m_connections.size(), 2 * m);
        // The unit matrix has a row for each entry and a column for each supply. With one supply
        // it is 2 by 1, {1, 0}; with two it is 2 by 2, {1, 0, 0, 1}. An empty text from Problem()
        // means the circuit is consistent.
        QCOMPARE(c.m_connections, addSupply ? (std::vector<double>{1, 0, 0, 1}) : (std::vector<double>{1, 0}));
        QVERIFY2(c.Problem().empty(), c.Problem().c_str());
    }

    // The network's own values and an element typed in as the user does: each reaches its member
    // and its place in the file File > Save writes (THETA_NETWORK on the ICCG line).
    void networkValuesReachTheirMembersAndLines() {
        Fixture f;
        f.doc.m_simulation.m_externalConnection = 2;
        auto* page = f.Show<CExternalConnectionNetworkDlg>(PANEL_NETWORK);
        // The type is given first because labels such as "R [Ohm]" go with the chosen kind; the
        // same field carries another label for another kind.
        PAGETEST_GIVE(page, ({{"Type", "R Resistance"}, {"ID", "4"}, {"Start", "3"}, {"End", "5"}, {"R [Ohm]", "1.5"}}));
        QVERIFY(Press(page, "New"));
        PAGETEST_GIVE(page, ({{"Region factor", "2.5"}, {"Region parallel", "3"}, {"Theta Network", "0.625"}}));
        QVERIFY(PressApply(page));
        const CExternalConnectionNetwork& n = f.doc.m_network;
        QCOMPARE(n.m_regionFactor, 2.5);
        QCOMPARE(n.m_regionParallel, 3.0);
        QCOMPARE(n.m_theta, 0.625);
        QCOMPARE(n.m_elements.size(), size_t(1));
        QCOMPARE(n.m_elements[0]->m_kind, int(NET_R));
        QCOMPARE(n.m_elements[0]->m_id, 4);
        QCOMPARE(n.m_elements[0]->m_startNode, 3);
        QCOMPARE(n.m_elements[0]->m_endNode, 5);
        QCOMPARE(n.m_elements[0]->m_value1, 1.5);
        const std::string saved = f.Saved();
        QVERIFY2(HoldsLines(saved, "* NETWORK * REGION_FACTOR *\n"
                                   "NETWORK 2.500000   3.000000\n"
                                   "R       4     3     5            1.5\n"
                                   "* END NETWORK *\n"),
                 saved.c_str());
        // Finds the comment line that starts the ICCG values, takes the line below it and splits
        // it at blanks. Theta is the seventh value, index 6; value() gives an empty string on a
        // shorter line, so the comparison fails without reading out of range.
        const std::size_t iccg = saved.find("* ICCG_CONV ");
        QVERIFY(iccg != std::string::npos);
        const std::size_t line = saved.find('\n', iccg) + 1;
        const QStringList values =
            QString::fromStdString(saved.substr(line, saved.find('\n', line) - line)).split(' ', Qt::SkipEmptyParts);
        QCOMPARE(values.value(6), QString("0.625"));
    }

    // Each range check of the network's values at both of its limits.
    void networkRangeChecksAtTheirLimits_data() {
        pagetest::RangeRows({{"Region factor", "1", "1000000", "0.999999", "1000000.1"},
                             {"Region parallel", "1", "1000000", "0.999999", "1000000.1"},
                             {"Theta Network", "0", "1", "-0.001", "1.001"}});
    }
    void networkRangeChecksAtTheirLimits() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        Fixture f;
        auto* page = f.Show<CExternalConnectionNetworkDlg>(PANEL_NETWORK);
        PAGETEST_APPLY_LIMIT(page, f.rec, field, text, taken);
        const CExternalConnectionNetwork& n = f.doc.m_network;
        const double stored = field == "Region factor" ? n.m_regionFactor
                              : field == "Region parallel" ? n.m_regionParallel
                                                           : n.m_theta;
        // After a refusal the model must still hold the defaults, which are 0.5 for theta and 1.0
        // for the two region values.
        QCOMPARE(stored, taken ? text.toDouble() : field == "Theta Network" ? 0.5 : 1.0);
    }

    // An equation takes 20 lines, typed in the hand-written lines dialog, and not one more.
    void anEquationTakesTwentyLinesAndNoMore() {
        Fixture f;
        f.doc.m_simulation.m_externalConnection = 2;
        auto* page = f.Show<CExternalConnectionNetworkDlg>(PANEL_NETWORK);
        bool closed = false;
        // Armed before the type is given, since choosing EQ opens the lines dialog at once. The
        // lines are the 19 from V0 to V18 and the closing "V = I;;".
        TypeEquation(20, &closed);
        PAGETEST_GIVE(page, ({{"Type", "EQ Nonlin"}}));
        QVERIFY(closed);
        QVERIFY2(f.rec.messages.empty(), f.rec.LastText().c_str());
        QVERIFY(Press(page, "New"));
        // Either Apply takes the page or its button is off because nothing is left to apply. In
        // both cases the element must be in the document: at(0) throws if it is not.
        QVERIFY(PressApply(page) || !page->ApplyButton()->isEnabled());
        const auto& eq = *f.doc.m_network.m_elements.at(0);
        QCOMPARE(eq.m_equationLineCount, 20);
        QCOMPARE(eq.m_equationLines[19], std::string("V = I;;"));
        const std::string saved = f.Saved();
        QVERIFY2(HoldsLines(saved, "EQ     1     1     2\nV0 = 0*I;\n"), saved.c_str());
        QVERIFY2(HoldsLines(saved, "V18 = 18*I;\nV = I;;\n* END NETWORK *\n"), saved.c_str());

        // One line more is refused once; the element keeps its 20 lines.
        f.rec.messages.clear();
        page->ElementList()->setCurrentRow(0);
        // `closed` is still true from the first run, so finding it false afterwards proves that
        // the handler ran and that OK was refused.
        TypeEquation(21, &closed);
        PAGETEST_GIVE(page, ({{"Type", "EQ Nonlin"}}));
        QVERIFY(!closed);
        QCOMPARE(f.rec.Texts(), std::vector<std::string>{"The lines cannot be read back as written:\n"
                                                          "The function holds more than 20 lines."});
        QCOMPARE(page->m_work.m_elements.at(0)->m_equationLineCount, 20);

        // An editor that hands back more lines than an equation holds: the first 20 are kept,
        // the rest left out with one warning.
        f.rec.messages.clear();
        std::vector<std::string> many;
        for (int i = 0; i < 25; ++i)
            many.push_back("W" + std::to_string(i) + " = I;");
        // This editor skips the limit that the lines dialog enforces itself, so it reaches the
        // page's own cut. Of the lines W0 to W24 the last one kept is W19, index 19.
        CExternalConnectionNetworkDlg::SetLineEditor([&many](QWidget*, std::vector<std::string>& lines) {
            lines = many;
            return true;
        });
        page->OnKindChosen(NET_EQ);
        CExternalConnectionNetworkDlg::SetLineEditor({});
        QCOMPARE(f.rec.messages.size(), std::size_t(1));
        const auto& cut = *page->m_work.m_elements.at(0);
        QCOMPARE(cut.m_equationLineCount, 20);
        QCOMPARE(cut.m_equationLines[19], many[19]);
    }

    // Choosing EQ for an element of another kind starts the editor from the working lines (the
    // lines last typed), and OK stores what the editor hands back.
    void eqForAnotherKindStartsFromTheWorkingLines() {
        Fixture f;
        f.doc.m_simulation.m_externalConnection = 2;
        auto* page = f.Show<CExternalConnectionNetworkDlg>(PANEL_NETWORK);
        std::vector<std::string> seen;
        std::vector<std::string> handed{"V1 = 2*I;", "V = V1;;"};
        CExternalConnectionNetworkDlg::SetLineEditor([&](QWidget*, std::vector<std::string>& lines) {
            seen = lines;
            lines = handed;
            return true;
        });
        page->OnKindChosen(NET_EQ); // nothing selected: the working lines only
        page->KindList()->setCurrentIndex(NET_R);
        page->OnNew();
        QCOMPARE(page->m_work.m_elements.size(), size_t(1));
        page->ElementList()->setCurrentRow(0);
        // Cleared so that the next comparison can only see what the coming call passes in. The new
        // `handed` differs from the old one, which keeps the start text and the result apart.
        seen.clear();
        handed = {"V1 = 2*I;", "V2 = V1;", "V = V2;;"};
        page->OnKindChosen(NET_EQ);
        QCOMPARE(seen, (std::vector<std::string>{"V1 = 2*I;", "V = V1;;"}));
        const auto& e = *page->m_work.m_elements.at(0);
        QCOMPARE(e.m_kind, int(NET_EQ));
        QCOMPARE(e.m_equationLineCount, 3);
        QCOMPARE(e.m_equationLines[2], std::string("V = V2;;"));

        // Selecting an EQ element again opens its own lines, not those typed since.
        page->KindList()->setCurrentIndex(NET_R);
        // A second element is turned into EQ so that the working lines become "V = 4*I;;". If
        // selecting the first element used the working lines, `seen` would hold that line and not
        // its own three.
        page->OnNew();
        page->ElementList()->setCurrentRow(1);
        handed = {"V = 4*I;;"};
        page->OnKindChosen(NET_EQ);
        seen.clear();
        page->ElementList()->setCurrentRow(0);
        CExternalConnectionNetworkDlg::SetLineEditor({});
        QCOMPARE(seen, (std::vector<std::string>{"V1 = 2*I;", "V2 = V1;", "V = V2;;"}));
    }

    void networkPageEditsAndRefusals() {
        Fixture f;
        auto* page = f.Show<CExternalConnectionNetworkDlg>(PANEL_NETWORK);
        page->KindList()->setCurrentIndex(NET_R);
        page->Field(3)->setText("10");
        page->OnNew();
        page->KindList()->setCurrentIndex(NET_C);
        page->OnNew();
        // Choosing another kind turns the selected element into it, values kept.
        page->ElementList()->setCurrentRow(0);
        page->OnKindChosen(NET_L);
        QCOMPARE(page->ElementList()->item(0)->text(), QStringLiteral("L       1     1     2             10"));
        // The key adds to the text already there, so id 1 becomes 17. The working element changes
        // with the keystroke, without New or Apply.
        QTest::keyClicks(page->Field(0), "7");
        QCOMPARE(page->m_work.m_elements[0]->m_id, 17);
        page->OnShift(true);
        QCOMPARE(QString::fromStdString(f.rec.LastText()), QString::fromStdString(std::string("Element in top position")));
        // The element moves down and the selection goes with it, so a second shift acts on the
        // same element and meets the bottom end.
        page->OnShift(false);
        QCOMPARE(page->ElementList()->currentRow(), 1);
        QCOMPARE(page->m_work.m_elements[1]->m_id, 17);
        page->OnShift(false);
        QCOMPARE(QString::fromStdString(f.rec.LastText()), QString::fromStdString(std::string("Element in bottom position")));
        QVERIFY(f.doc.m_network.m_elements.empty()); // not before Apply

        for (auto [field, text, message] :
             {std::tuple{page->RegionParallelEdit(), "0", "Region parallel: Enter a number between 1 and 1000000."},
              std::tuple{page->ThetaEdit(), "1.5", "Theta Network: Enter a number between 0 and 1."},
              std::tuple{page->ThetaEdit(), "x", "Theta Network: Enter a number."}}) {
            // The good text is put back after each refusal, so the next case fails on its own
            // field only. Once all are restored, Apply takes both elements together with the 4.
            const QString before = field->text();
            field->setText(text);
            QVERIFY(!page->Apply());
            QCOMPARE(QString::fromStdString(f.rec.LastText()), QString::fromStdString(std::string(message)));
            QVERIFY(f.doc.m_network.m_elements.empty());
            field->setText(before);
        }
        page->RegionParallelEdit()->setText("4");
        QVERIFY(page->Apply());
        QCOMPARE(f.doc.m_network.m_regionParallel, 4.0);
        QCOMPARE(f.doc.m_network.m_elements.size(), size_t(2));
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included below
// because a class with Q_OBJECT is defined in this .cpp and its meta-object code has to see the
// full definition.
QTEST_MAIN(CircuitNetworkPagesTest)
#include "CircuitNetworkPagesTest.moc"
