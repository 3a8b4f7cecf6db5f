// The output request pages and their dialogs on the example project: what they store, the
// loop node text, the nodal-force regions, and the request saved, read back and saved again
// to the same bytes.

#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "platform/RecordingPlatform.h"
#include "results/LoopNodeText.h"
#include "results/PostOutput.h"
#include "results/gui/PostOutputDialogs.h"
#include "results/gui/PostOutputPages.h"
#include "sources/FieldSource.h"
#include "sources/MaterialSet.h"
#include "ScratchFolder.h"
#include "StandInRun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace postProcessorGUI;
using Page205 = CPostOutputOutputFileDlg;

namespace {

template <class Page>
std::unique_ptr<Page> MakePage(CTOLVDoc& doc) {
    auto page = std::make_unique<Page>(&doc.m_postOutput, &doc);
    page->Create(nullptr);
    return page;
}

void SetCheck(QListWidget* list, int row, bool on) { list->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }

} // namespace

class OutputRequestPagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<platform::RecordingPlatform> rec;

private slots:
    void init() { rec = std::make_unique<platform::RecordingPlatform>(); }
    void cleanup() { rec.reset(); }

    // Both pages and the dialogs change the request; the file saved from it opens to pages that
    // show the same, and saving again gives the same bytes.
    void requestRoundTripsThroughTheSavedFile() {
        ScratchDir dir;
        CTOLVDoc doc;
        QVERIFY(doc.OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        auto& q = doc.m_postOutput;
        {
            auto page = MakePage<CPostDataCreateSelectionDlg>(doc);
            QCOMPARE(page->MaterialGrid()->GetItemCount(), 3);
            QCOMPARE(page->FilesList()->item(1)->text(), QString("current"));
            QVERIFY(!page->ApplyPushButton()->isEnabled());
            page->MaterialGrid()->SetCheck(1, false);
            page->FormatCombo()->setCurrentIndex(7);
            SetCheck(page->FilesList(), 3, true);    // magnetic
            SetCheck(page->DetailsList(), 0, false); // induced only: 2
            SetCheck(page->FilesList(), 6, true);    // element
            SetCheck(page->DetailsList(), 5, true);  // with property numbers
            SetCheck(page->MiscList(), 2, true);     // Joule losses averaged
            QVERIFY(page->ApplyPushButton()->isEnabled());
            QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
            QVERIFY(!page->ApplyPushButton()->isEnabled());
        }
        QCOMPARE(q.m_postFileFormat, 7);
        QCOMPARE(q.m_magneticFile, 2);
        QCOMPARE(q.m_elementFile, 2);
        QCOMPARE(q.m_average, 1);
        QCOMPARE(doc.m_materials.GetVolumeMaterial(1)->m_outputInPostFile, 0);
        {
            auto page = MakePage<Page205>(doc);
            QVERIFY(!page->DefineButton(Page205::Flux)->isEnabled());
            for (auto c : {Page205::Flux, Page205::Currents, Page205::NodalForce, Page205::Integral, Page205::Energy})
                page->CheckBox(c)->setChecked(true);
            QVERIFY(page->DefineButton(Page205::Flux)->isEnabled());
            page->IronLossCombo()->setCurrentIndex(1);
            QVERIFY(page->IronLossButton()->isEnabled());
            QTest::mouseClick(page->ApplyPushButton(), Qt::LeftButton);
        }
        QCOMPARE(q.m_magneticFlux, 1);
        QCOMPARE(q.m_currentFlux, 1);
        QCOMPARE(q.m_ironLossKind, 1);

        // Loops by nodes, typed with commas and semicolons.
        {
            CPostOutputLoopDlg loops(&q.m_loops, 0);
            loops.OnAdd();
            loops.m_nodeEdit->setPlainText("11, 12; 13\n14");
            loops.OnAdd();
            loops.m_grid->SelectRow(1);
            loops.m_nodeEdit->setPlainText("21 22 23");
            loops.accept();
            QCOMPARE(loops.result(), int(QDialog::Accepted));
        }
        QCOMPARE(q.m_loops.size(), size_t(2));
        QCOMPARE(q.m_loops[0].m_nodeCount, 4);
        QCOMPARE(q.m_loops[0].m_nodeIds[3], 14);
        // Surfaces, with the "current_flux file".
        {
            CPostOutputCurrentFluxDlg surfaces(&q, &doc);
            QVERIFY(surfaces.m_properties->GetItemCount() > 0);
            surfaces.m_properties->SelectRow(0);
            surfaces.OnAdd();
            surfaces.OnAdd(); // the same surface twice is written twice
            surfaces.m_fileCheck->setChecked(true);
            surfaces.accept();
        }
        QCOMPARE(q.m_fluxSurfaces.size(), size_t(2));
        QCOMPARE(q.m_currentFlux, 2);
        // Integration points, material 3 and the coil.
        {
            CPostOutputIntegralDlg integral(&q, &doc);
            integral.m_add->click();
            integral.m_grid->SetItemText(0, 1, "0.25");
            integral.m_add->click();
            integral.m_grid->SetItemText(1, 2, "-1e-3");
            integral.m_domains->item(2)->setCheckState(Qt::Checked);
            integral.m_coils->item(0)->setCheckState(Qt::Checked);
            integral.m_symmetry[2][2]->setChecked(true);
            integral.m_meshInputCheck->setChecked(true);
            integral.accept();
        }
        QCOMPARE(q.m_integPoints.size(), size_t(2));
        QCOMPARE(q.m_integPoints[1].m_y, 0.25);
        QCOMPARE(q.m_symmetryZ, 2);
        QCOMPARE(q.m_meshInput, 1);
        // One nodal-force region holding materials 1 and 2.
        {
            CPostOutputNodalForceDlg regions(&q, &doc);
            regions.OnNewRegion();
            regions.m_domains->setCurrentRow(0);
            regions.OnAddDomain();
            regions.m_domains->setCurrentRow(1);
            regions.OnAddDomain();
            QCOMPARE(regions.m_domains->item(1)->text(), QString("2: [Region  1]"));
            regions.accept();
            QCOMPARE(regions.result(), int(QDialog::Accepted));
        }
        QCOMPARE(q.m_nodalForceMode, 2);
        q.m_ironLossFrequency = 60.0;

        const auto first = dir / "first.vdr";
        QVERIFY(doc.SaveDocument(first.string(), false));
        const std::string saved = ReadFileBytes(first);
        QVERIFY(saved.find("* NO_FORCE_REGIONS *") != std::string::npos);
        QVERIFY(saved.find("* IRON_LOSS = 1 *") != std::string::npos);

        CTOLVDoc again;
        QVERIFY(again.OpenDocumentFile(first.string()));
        {
            auto page = MakePage<CPostDataCreateSelectionDlg>(again);
            QVERIFY(!page->MaterialGrid()->GetCheck(1));
            QCOMPARE(page->FormatCombo()->currentIndex(), 7);
            QCOMPARE(page->DetailsList()->item(0)->checkState(), Qt::Unchecked);
            QCOMPARE(page->FilesList()->item(3)->checkState(), Qt::Checked);
            QVERIFY(page->Apply()); // unchanged page: the same values again
            auto out = MakePage<Page205>(again);
            QVERIFY(out->CheckBox(Page205::Currents)->isChecked());
            QVERIFY(out->Apply()); // keeps the "current_flux file" choice
        }
        QCOMPARE(again.m_postOutput.m_currentFlux, 2);
        QCOMPARE(again.m_postOutput.m_loops.size(), size_t(2));
        const auto second = dir / "second.vdr";
        QVERIFY(again.SaveDocument(second.string(), false));
        QCOMPARE(ReadFileBytes(second), saved);
    }

    // A loop chosen in the grid shows its own id, and OK keeps each loop's id (the handler
    // once read the previous loop's mark and wrote its id into the chosen loop).
    void choosingALoopShowsItsOwnId_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("click") << true;
        QTest::newRow("assistive tool") << false;
    }
    void choosingALoopShowsItsOwnId() {
        QFETCH(bool, byClick);
        std::vector<postProcessor::CPostOutputLoop> loops(2);
        loops[0].m_materialId = 3;
        loops[1].m_materialId = 12;
        CPostOutputLoopDlg dlg(&loops, 1);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.m_idEdit->text(), QStringLiteral("3"));
        if (byClick)
            QTest::mouseClick(dlg.m_grid->viewport(), Qt::LeftButton, {},
                              dlg.m_grid->visualRect(dlg.m_grid->model()->index(1, 1)).center());
        else
            dlg.m_grid->selectionModel()->select(dlg.m_grid->model()->index(1, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCOMPARE(dlg.m_idEdit->text(), QStringLiteral("12"));
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(loops[0].m_materialId, 3);
        QCOMPARE(loops[1].m_materialId, 12);
    }

    // The loop dialog refuses node texts with other characters or more than 100 ids, and
    // keeps the dialog open; fewer than 3 nodes are refused as before.
    void loopNodeTextIsCheckedBeforeItIsStored() {
        std::vector<postProcessor::CPostOutputLoop> loops(1);
        CPostOutputLoopDlg dlg(&loops, 0);
        dlg.m_grid->SelectRow(0);
        struct Case {
            QString text;
            std::string message;
        };
        std::string many;
        for (int i = 1; i <= 101; ++i)
            many += std::to_string(i) + " ";
        const Case cases[] = {{"1, 2 x 3", postProcessor::kLoopNodeBadText},
                              {QString::fromStdString(many), postProcessor::kLoopNodeTooManyText},
                              {"1;2", "Input at least 3 pairs of data !"}};
        for (const Case& c : cases) {
            rec->messages.clear();
            dlg.m_nodeEdit->setPlainText(c.text);
            dlg.accept();
            QCOMPARE(rec->LastText(), c.message);
            QVERIFY(dlg.result() != QDialog::Accepted);
        }
        dlg.m_nodeEdit->setPlainText("1;2;3");
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(loops[0].m_nodeCount, 3);
    }

    void nodalForceRegionsRenumberAndAsk() {
        ScratchDir dir;
        CTOLVDoc doc;
        QVERIFY(doc.OpenDocumentFile(CopyExampleProject(dir.path()).string()));
        auto& q = doc.m_postOutput;
        CPostOutputNodalForceDlg dlg(&q, &doc);
        for (int r = 0; r < 3; ++r)
            dlg.OnNewRegion();
        dlg.m_regions->setCurrentRow(2);
        dlg.m_domains->setCurrentRow(2);
        dlg.OnAddDomain(); // material 3 in region 3
        dlg.m_regions->setCurrentRow(1);
        dlg.OnDeleteRegion(); // empty: no question
        QVERIFY(rec->messages.empty());
        QCOMPARE(dlg.m_regions->count(), 2);
        QCOMPARE(dlg.m_regions->item(1)->text(), QString("2"));
        QCOMPARE(doc.m_materials.GetVolumeMaterial(2)->m_nodalForceRegion, 1);
        QCOMPARE(dlg.m_domains->item(2)->text(), QString("3: [Region  2]"));
        dlg.m_regions->setCurrentRow(1);
        dlg.m_domains->setCurrentRow(2);
        dlg.OnAddDomain();
        QCOMPARE(rec->LastText(), std::string("Domain is allready part of the region"));

        // Two empty regions: both asked about when the first answer is Yes.
        dlg.OnNewRegion();
        rec->messages.clear();
        rec->answers = {platform::IDYES, platform::IDYES};
        dlg.accept();
        QCOMPARE(rec->messages.size(), size_t(2));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        // Deleting the last region with a domain asks, and Yes frees the domain.
        dlg.setResult(0);
        dlg.m_regions->setCurrentRow(1);
        rec->answers = {platform::IDYES};
        dlg.OnDeleteRegion();
        QVERIFY(QString::fromStdString(rec->LastText()).contains("Remove all domains from this region and reorder ?"));
        QCOMPARE(doc.m_materials.GetVolumeMaterial(2)->m_nodalForceRegion, -1);
        QCOMPARE(dlg.m_domains->item(2)->text(), QString("3: <No Region>"));
    }
};

QTEST_MAIN(OutputRequestPagesTest)
#include "OutputRequestPagesTest.moc"
