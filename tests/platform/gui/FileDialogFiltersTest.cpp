// The filters a file dialog offers: one pattern list per row, each pattern once in each case,
// whatever pattern list the row's name carried already.

#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTimer>
#include <QtTest>

class FileDialogFiltersTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first, then runs rowsShowEachPatternOnce once
    // for each row added here. The columns are fetched by name, so a renamed column has to be
    // renamed in QFETCH too.
    void rowsShowEachPatternOnce_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QString>("shown");
        QTest::newRow("B-H curve") << "Two column text data file (*.bh)" << QStringList{"*.bh", "*.BH"}
                                   << "Two column text data file (*.bh *.BH)";
        // The list in the name is dropped and the shown one built from the patterns alone. That is
        // why "*." disappears, "*.nbl" gains its capital form "*.NBL", and "*", which has no
        // letters, stays single.
        QTest::newRow("mesh import") << "NUBRA format (*.nbl,*.msh,*.)" << QStringList{"*.nbl", "*.msh", "*"}
                                     << "NUBRA format (*.nbl *.NBL *.msh *.MSH *)";
        QTest::newRow("no space before its list") << "NUBRA CSV format(*.csv *.)" << QStringList{"*.csv", "*"}
                                                  << "NUBRA CSV format (*.csv *.CSV *)";
        // Both lists go, not just the last one, and the double space left before the second closes
        // up to one.
        QTest::newRow("mesh export, two lists") << "Vendralume Mesh Files (*.nbl,*.msh,*.) NUBRA format  (*.nbl,*.msh,*.)"
                                                << QStringList{"*.nbl", "*.msh", "*"}
                                                << "Vendralume Mesh Files NUBRA format (*.nbl *.NBL *.msh *.MSH *)";
        QTest::newRow("all files") << "All files  (*.*)" << QStringList{"*"} << "All files (*)";
        QTest::newRow("name without a list") << "Text Files" << QStringList{"*.txt", "*.TXT"}
                                             << "Text Files (*.txt *.TXT)";
        // Brackets that are words, not patterns, stay.
        QTest::newRow("words in brackets") << "Output (CSV) files" << QStringList{"*.csv"}
                                           << "Output (CSV) files (*.csv *.CSV)";
    }

    void rowsShowEachPatternOnce() {
        QFETCH(QString, name);
        QFETCH(QStringList, patterns);
        QFETCH(QString, shown);
        platform::FileDialogRequest request;
        platform::FileFilter filter{name.toStdString(), {}};
        for (const QString& p : patterns)
            filter.patterns.push_back(p.toStdString());
        request.filters = {filter};
        QCOMPARE(platform::qt::FilterString(request), shown);
    }

    // What the user reads in the dialog's file type box.
    void theDialogOffersTheRowsAsBuilt() {
        platform::qt::QtFileDialogs dialogs;
        platform::FileDialogRequest request;
        request.title = "Open B-H curve";
        request.filters = {{"Two column text data file (*.bh)", {"*.bh", "*.BH"}}, {"All Files (*.*)", {"*"}}};
        QStringList offered;
        // OpenFile blocks until its dialog closes, so the look inside has to be queued beforehand.
        // The timer fires in the event loop the dialog runs.
        QTimer::singleShot(200, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            if (auto* types = dlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < types->count(); ++i)
                    offered << types->itemText(i);
            // Rejecting ends the modal loop. OpenFile then returns a result that tests false, as
            // for a user who cancels.
            dlg->reject();
        });
        // This call also runs the timer's callback, so the comparison with the offered rows has to
        // come after it.
        QVERIFY(!dialogs.OpenFile(request));
        QCOMPARE(offered, (QStringList{"Two column text data file (*.bh *.BH)", "All Files (*)"}));
    }
};

// The macro supplies a main with the application object that dialogs need. The .moc include below
// it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(FileDialogFiltersTest)
#include "FileDialogFiltersTest.moc"
