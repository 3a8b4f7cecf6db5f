// Every page the two panels show, for every kind registered: its "Apply" button has one
// receiver, and a click runs the page's Apply once (a page that connected the button again ran
// it twice: refusals shown twice, a good Apply done twice).

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/OverlapPage.h"
#include "platform/RecordingPlatform.h"
#include "PanelWindow.h"

#include "FormWalk.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QtTest>

#include <set>
#include <string>

namespace {

// The number of connections to a signal of `object` (QObject keeps the count protected).
struct Connections : QObject {
    static int Of(const QObject* object, const char* signal) {
        using Count = int (QObject::*)(const char*) const;
        const Count count = &Connections::receivers;
        return (object->*count)(signal);
    }
};

} // namespace

class PageApplySweepTest : public QObject {
    Q_OBJECT

    std::set<int> m_panelKindsShown;
    std::set<int> m_editorKindsShown;

    // Checks the page now shown by `host`; `what` names it in a failure.
    static void CheckPage(COverlapPage* page, const QString& what) {
        for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Apply"))
                QVERIFY2(Connections::Of(b, SIGNAL(clicked(bool))) == 1, qPrintable(what + ": Apply connected twice"));
        QAbstractButton* apply = page->ApplyButton();
        if (!apply)
            return;
        QSignalSpy runs(page, &COverlapPage::applyDone);
        page->SetModified(true);
        QVERIFY2(apply->isEnabled(), qPrintable(what));
        apply->click();
        QVERIFY2(runs.count() == 1, qPrintable(what + ": " + QString::number(runs.count()) + " runs of Apply"));
    }

private slots:
    void everyPageRunsApplyOncePerClick_data() {
        QTest::addColumn<int>("analysisType");
        QTest::newRow("transient") << int(analysis::ANALYSIS_TRANSIENT);
        QTest::newRow("electrostatic") << 4;
        QTest::newRow("current flow") << 5;
    }
    void everyPageRunsApplyOncePerClick() {
        QFETCH(int, analysisType);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        formwalk::NoViews views;
        RegisterPanelPages();
        doc.SetViews(&views);
        doc.OnNewDocument();
        doc.m_simulation.m_analysisType = analysisType;
        formwalk::FillLists(doc);
        QWidget window;
        auto [panel, second] = testsupport::ShowPanels(window, doc, {1400, 900});

        for (int kind : CPanelView::RegisteredKinds()) {
            panel->ShowPanel(kind);
            if (!panel->Page())
                continue;
            m_panelKindsShown.insert(kind);
            CheckPage(panel->Page(), QStringLiteral("panel kind %1").arg(kind));
            if (QTest::currentTestFailed())
                return;
        }
        panel->ShowPanel(PANEL_NONE);
        for (int kind : CSecondPanelView::RegisteredKinds()) {
            const int size = CSecondPanelView::ListSize(doc, kind);
            for (int index = 0; index < std::max(size, 1); ++index) {
                second->ShowItem(kind, index);
                if (!second->Page())
                    continue;
                m_editorKindsShown.insert(kind);
                CheckPage(second->Page(), QStringLiteral("editor kind %1, item %2").arg(kind).arg(index));
                if (QTest::currentTestFailed())
                    return;
            }
        }
        second->ShowItem(EDITOR_NONE, 0);
        doc.SetViews(nullptr);
    }

    // The sweep reached every editor, and every first-panel page but those that need results.
    void theSweepReachedEveryPage() {
        for (int kind : CSecondPanelView::RegisteredKinds())
            QVERIFY2(m_editorKindsShown.count(kind), qPrintable(QStringLiteral("editor kind %1 never shown").arg(kind)));
        const std::set<int> needResults{PANEL_POST_VIEW_SELECTION, PANEL_POST_PLOT, PANEL_OUTPUT_PLOT,
                                        PANEL_MOTION_PLOT};
        for (int kind : CPanelView::RegisteredKinds())
            if (!needResults.count(kind))
                QVERIFY2(m_panelKindsShown.count(kind), qPrintable(QStringLiteral("panel kind %1 never shown").arg(kind)));
    }
};

QTEST_MAIN(PageApplySweepTest)
#include "PageApplySweepTest.moc"
