// The mesh and output information dialogs.
#include "app/CommandIds.h"
#include "app/gui/GetInfoDlg.h"
#include "app/gui/OutputInfoDlg.h"
#include "mesh/MeshData.h"
#include "platform/RecordingPlatform.h"
#include "results/PostOutputData.h"

#include "MainWindow.h"
#include "ScratchFolder.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {
// Gives one text per column: a cell that has no item becomes an empty string, so a missing cell
// shows up as a failed comparison instead of a null dereference.
QStringList Row(QTableWidget* t, int row) {
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return out;
}
// Needs a header item set for every column, since the text is read from it directly.
QStringList Header(QTableWidget* t) {
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->horizontalHeaderItem(c)->text();
    return out;
}
} // namespace

class InfoDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void meshInformation();
    void outputInformation();
    void outputInformationRightAfterStartUp();
    void toolsCommandsOpenTheDialogs();
};

void InfoDialogsTest::meshInformation() {
    mesh::CMeshData mesh;
    mesh.SetNodeCount(8);
    // Only this limit is set, so row 7 must show 0.5 as 5.000000e-01, while row 9, left at its
    // default, shows zero in the same format.
    mesh.m_maxX = 0.5;
    CGetInfoDlg dlg(mesh);
    QCOMPARE(dlg.windowTitle(), QString("Mesh information"));
    QCOMPARE(Header(dlg.m_list), (QStringList{"Parameter", "Value"}));
    QCOMPARE(dlg.m_list->rowCount(), 10);
    QCOMPARE(Row(dlg.m_list, 0), (QStringList{"Nodes", "8"}));
    QCOMPARE(Row(dlg.m_list, 7), (QStringList{"Max X [m]:", "5.000000e-01"}));
    QCOMPARE(Row(dlg.m_list, 9), (QStringList{"Max Z [m]:", "0.000000e+00"}));
    QVERIFY(dlg.m_list->item(0, 0)->isSelected());
    QCOMPARE(dlg.m_list->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void InfoDialogsTest::outputInformation() {
    postProcessor::CConvergenceData data;
    postProcessor::CConvergenceStep one(1), two(2);
    one.m_iccgIterations = 30;
    one.m_nonlinearIterations = 4;
    two.m_iccgIterations = 27;
    two.m_nonlinearIterations = 5;
    // The one flag changed from its default: it turns the ICCG column of step 2 to N, and the
    // other three flags stay Y.
    two.m_iccgConverged = 0;
    data.m_steps = {one, two};
    // The totals are fields of their own, filled in here to agree with the steps: 30 + 27 = 57 and
    // 4 + 5 = 9.
    data.m_totalIccgIterations = 57;
    data.m_totalNonlinearIterations = 9;

    COutputInfoDlg dlg(data);
    QCOMPARE(dlg.windowTitle(), QString("Output information"));
    QCOMPARE(Header(dlg.m_list), (QStringList{"Step No.", "No. of ICCG", "No. of Nonlinear", "ICCG convergence",
                                              "Nonlinear convergence"}));
    QCOMPARE(Row(dlg.m_list, 0), (QStringList{"1", "30", "4", "Y", "Y"}));
    QCOMPARE(Row(dlg.m_list, 1), (QStringList{"2", "27", "5", "N", "Y"}));
    // The last two cells count the steps that did not converge: one for ICCG (step 2), none for
    // the nonlinear iteration.
    QCOMPARE(Row(dlg.m_totals, 0), (QStringList{"57", "9", "1", "0"}));

    // "output csv..." asks for a file and writes it.
    ScratchDir dir;
    platform::RecordingPlatform rec;
    // The path has to be queued before the click, because it is the answer the recorded file
    // dialog gives during it.
    rec.paths = {(dir / "conv.csv").string()};
    dlg.m_saveCsv->click();
    QCOMPARE(rec.dialogRequests.size(), size_t(1));
    const std::string csv = ReadFileBytes(dir / "conv.csv");
    QVERIFY(csv.find("2,   27,   5,      N,      Y\n") != std::string::npos);
    QVERIFY(rec.messages.empty());
}

// Without any steps the list has no rows, but the totals table still has its one row, filled with
// zeros.
void InfoDialogsTest::outputInformationRightAfterStartUp() {
    postProcessor::CConvergenceData empty;
    COutputInfoDlg dlg(empty);
    QCOMPARE(dlg.m_list->rowCount(), 0);
    QCOMPARE(Row(dlg.m_totals, 0), (QStringList{"0", "0", "0", "0"}));
}

void InfoDialogsTest::toolsCommandsOpenTheDialogs() {
    platform::RecordingPlatform rec;
    auto w = testsupport::StartMainWindow();
    QVERIFY(w.frame);
    CMainFrame* frame = w.frame;
    // A value only this document holds, so finding 12 in the dialog shows that the command passed
    // it the document's own data.
    w.doc->m_pConvergence->m_totalIccgIterations = 12;
    for (int id : {ID_MESH_INFO, ID_OUTPUT_INFO}) {
        QString title, totals;
        // Must be armed before the command runs: the modal dialog blocks ExecuteCommand, and the
        // timer fires inside the dialog's event loop. If no dialog is open by then, title stays
        // empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            title = dlg->windowTitle();
            if (auto* out = qobject_cast<COutputInfoDlg*>(dlg))
                totals = Row(out->m_totals, 0).join(",");
            // Ends the modal loop, which lets ExecuteCommand return while the captured locals are
            // still alive.
            dlg->accept();
        });
        // Whatever view is active.
        frame->SetActiveView(id == ID_MESH_INFO ? frame->TOLVView() : frame->CommandTreeView());
        QVERIFY(frame->ExecuteCommand(id));
        QCOMPARE(title, QString(id == ID_MESH_INFO ? "Mesh information" : "Output information"));
        if (id == ID_OUTPUT_INFO)
            QCOMPARE(totals, QString("12,0,0,0"));
    }
}

QTEST_MAIN(InfoDialogsTest)
#include "InfoDialogsTest.moc"
