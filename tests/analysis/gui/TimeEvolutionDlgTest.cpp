// The time evolution page: opening shows the values exactly and changes nothing, Apply stores the
// grid of the chosen kind (refusing lines the reader would misread), the graph reaches the
// document, and a table file is imported into the grid.
#include "ScratchFolder.h"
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

std::string Block(const CTimeEvolution& te, CTOLVDoc& doc) {
    std::FILE* f = std::tmpfile();
    te.WriteTimeEvolution(f, doc.m_dynamicTimeEvolution, {});
    std::string text;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fclose(f);
    return text;
}

struct Fixture {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    CTimeEvolution* te = nullptr;
    Fixture() {
        doc.OnNewDocument();
        doc.m_timeEvolutions.clear();
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        te = doc.m_timeEvolutions.back().get();
        te->m_timeId = 4;
    }
};

} // namespace

class TimeEvolutionDlgTest : public QObject {
    Q_OBJECT
private slots:
    void openingChangesNothingAndApplyStoresOneChange() {
        Fixture f;
        f.te->m_c = {0.1, 1.23456789, 0, 0, 0, 0, 0};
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
        QCOMPARE(f.te->m_c[1], 1.23456789);
        QCOMPARE(f.te->m_timeId, 7);
    }

    void kindChangeWaitsForApply() {
        Fixture f;
        f.te->m_c[0] = 3;
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        page.KindList()->setCurrentRow(1); // data table
        QVERIFY(page.ApplyButton()->isEnabled());
        QTest::mouseClick(page.findChild<QPushButton*>("add"), Qt::LeftButton);
        page.Grid()->SetItem(0, 0, "0.5");
        page.Grid()->SetItem(0, 1, "9");
        QTest::mouseClick(page.findChild<QPushButton*>("add"), Qt::LeftButton);
        page.Grid()->SetItem(1, 0, "0.25"); // out of order: drawn sorted
        QCOMPARE(f.te->m_option, int(TIME_EVOLUTION_EQUATION));
        page.Plot();
        QCOMPARE(page.PlotPointsShown().front().m_x, 0.25);
        QCOMPARE(f.te->m_option, int(TIME_EVOLUTION_EQUATION));
        QVERIFY(!f.te->m_pTable);
        QVERIFY(page.Apply());
        QCOMPARE(f.te->m_option, int(TIME_EVOLUTION_TABLE));
        QCOMPARE(f.te->m_pTable->GetRowCount(), 2);
        QCOMPARE(f.te->m_pTable->GetValue(1, 0), 9.0);
        QCOMPARE(f.te->m_c[0], 3.0);
    }

    void applyRefusesAndLeavesTheTimeEvolution_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("id out of range") << 0 << "0" << QStringList{} << "Enter an integer between 1 and 100000000.";
        QTest::newRow("no end") << 3 << "4" << QStringList{"f(t)=t;"}
                                << "The lines cannot be read back as written:\nThe last line does not end the function with \";;\".";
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
        page.KindList()->setCurrentRow(kind);
        for (const QString& l : lines)
            page.Grid()->InsertItemText(page.Grid()->GetItemCount(), l.toStdString());
        page.IdEdit()->setText(id);
        QVERIFY(!page.Apply());
        QCOMPARE(QString::fromStdString(f.rec.LastText()), message);
        QCOMPARE(Block(*f.te, f.doc), before);
    }

    void harmonicPeriodMustBeAboveZero_data() {
        QTest::addColumn<QString>("period");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-1") << "-1" << false;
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
        QVERIFY(!f.doc.m_graphPicture.empty());
        const std::string before = Block(*f.te, f.doc);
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
        QCOMPARE(f.rec.messages.size(), size_t(1));
    }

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
        std::ofstream(path) << "TimeStep Value\n* comment\n0 1\nabc def\n0.5 2.5\n\n1 7\n";
        f.rec.paths = {path};
        CTimeEvolutionDlg page(&f.doc, f.te);
        page.Create(nullptr);
        page.KindList()->setCurrentRow(1);
        page.OnLoadTable();
        QCOMPARE(page.Grid()->GetItemCount(), 2); // the blank line ends the import
        QCOMPARE(QString::fromStdString(page.Grid()->GetItemText(1, 1)), QString("2.5"));
        QCOMPARE(f.rec.LastText(), std::string("1 lines without two numbers were left out."));
        QCOMPARE(f.rec.profile.GetString("Settings", "Table data", ""), path);
        QVERIFY(!f.te->m_pTable); // stored only by Apply
    }
};

QTEST_MAIN(TimeEvolutionDlgTest)
#include "TimeEvolutionDlgTest.moc"
