#include "app/gui/PanelView.h"

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/SecondPanelView.h"
#include "common/gui/OverlapPage.h"
#include "platform/Platform.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <map>

namespace {

std::map<int, CPanelView::PageFactory>& PageRegistry() {
    static std::map<int, CPanelView::PageFactory> registry;
    return registry;
}

// A scroll area shows screen readers its viewport and scroll bars only; a panel view also holds
// the page's Apply under the viewport, so it lists every child.
QAccessibleInterface* PageHostAccessible(const QString& /*className*/, QObject* object) {
    if (auto* host = qobject_cast<CPageHost*>(object))
        return new QAccessibleWidget(host, QAccessible::Pane);
    return nullptr;
}

} // namespace

// ---- CPageHost ----

CPageHost::CPageHost(CTOLVDoc* doc, QWidget* parent) : QScrollArea(parent), m_pDoc(doc) {
    // Pages with layouts fill the panel; a panel smaller than a page scrolls.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(10, 10);
    static const bool accessible = (QAccessible::installFactory(PageHostAccessible), true);
    Q_UNUSED(accessible);
}

CPageHost::~CPageHost() {
    // The page may edit an object the document has already dropped: it goes muted.
    if (m_pPage) {
        ReturnApply();
        m_pPage->PrepareClose();
    }
}

CPageHost* CPageHost::HostOf(const QWidget* widget) {
    for (const QObject* o = widget; o; o = o->parent())
        if (auto* host = qobject_cast<const CPageHost*>(o))
            return const_cast<CPageHost*>(host);
    return nullptr;
}

void CPageHost::ClosePage() {
    COverlapPage* page = m_pPage;
    m_pPage = nullptr;
    m_nKind = 0;
    if (!page) {
        ReturnApply();
        return;
    }
    // Its Apply back on it, so that it is muted and goes with the page.
    ReturnApply();
    // Mute first: taking the page out ends the editing of a focused field.
    page->PrepareClose();
    if (widget() == page)
        takeWidget();
    // Kept as a hidden child, so it is never leaked, and deleted once the call that closed it
    // (which may be one of its own) has returned.
    page->setParent(this);
    page->hide();
    page->deleteLater();
    UpdateApplyBar();
    KeepPageHeight();
}

bool CPageHost::HasPendingEdits() const { return m_pPage && !m_pPage->IsClosing() && m_pPage->IsModified(); }

bool CPageHost::ResolvePendingEdits() {
    if (!HasPendingEdits())
        return true;
    const QString caption = m_caption.isEmpty() ? QStringLiteral("this page") : m_caption;
    const std::string text = "Apply the changes to " + caption.toStdString() + "?";
    switch (platform::MessageBox(text, platform::MB_APPLYDISCARDCANCEL | platform::MB_ICONQUESTION)) {
    case platform::IDYES:
        // A refused value has said why; the page stays for the user to mend it.
        return m_pPage->Apply();
    case platform::IDNO:
        m_pPage->SetModified(false);
        return true;
    default:
        return false;
    }
}

void CPageHost::SetPage(COverlapPage* page, int kind, const QString& caption) {
    ClosePage();
    if (!page) {
        UpdateApplyBar();
        return;
    }
    m_pPage = page;
    m_nKind = kind;
    m_caption = caption;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    setWidget(page);
    page->MoveTo(QPoint(0, 0));
    page->raise();
    page->show();
    KeepPageHeight();
    emit PageShown(page);
    UpdateApplyBar();
}

QAbstractButton* CPageHost::ShownApply() const {
    if (m_heldApply)
        return m_heldApply;
    return m_pPage ? ApplyOf(m_pPage) : nullptr;
}

void CPageHost::KeepPageHeight() {
    // The splitters give no pane less than its minimum size.
    const bool keep = m_pPage && m_pPage->KeepsItsHeight();
    setMinimumHeight(keep ? m_pPage->minimumSizeHint().height() + 2 * frameWidth() : 10);
}

void CPageHost::HoldApply(QAbstractButton* apply) {
    QWidget* owner = apply->parentWidget();
    // A widget of the button's size keeps its place, so that the page's layout does not move.
    auto* place = new QWidget(owner);
    place->setObjectName("applyPlace");
    place->setFixedSize(apply->size().expandedTo(apply->sizeHint()));
    QLayout* layout = owner ? owner->layout() : nullptr;
    if (!layout) {
        delete place;
        return;
    }
    delete layout->replaceWidget(apply, place);
    // A child made after its parent showed stays hidden, and a layout gives a hidden widget no room.
    place->show();
    m_applyPlace = place;
    m_heldApply = apply;
    m_applyBar->layout()->addWidget(apply);
    apply->show();
}

void CPageHost::ReturnApply() {
    QPointer<QAbstractButton> apply = m_heldApply;
    m_heldApply = nullptr;
    if (apply && m_applyPlace) {
        QWidget* owner = m_applyPlace->parentWidget();
        m_applyBar->layout()->removeWidget(apply);
        apply->setParent(owner);
        if (QLayout* layout = owner->layout())
            delete layout->replaceWidget(m_applyPlace, apply);
        apply->show();
    } else if (apply) {
        // Its page is gone: a button of no page is no Apply.
        apply->deleteLater();
    }
    delete m_applyPlace;
    if (m_applyBar && m_applyBar->isVisible()) {
        m_applyBar->hide();
        setViewportMargins(0, 0, 0, 0);
    }
}

void CPageHost::UpdateApplyBar() {
    // Placing the bar resizes the viewport and so the page, which calls here again.
    if (m_bPlacingApply)
        return;
    const QScopedValueRollback<bool> placing(m_bPlacingApply, true);
    if (m_heldApply && (!m_pPage || !m_applyPlace || !m_pPage->isAncestorOf(m_applyPlace)))
        ReturnApply();
    QAbstractButton* apply = m_heldApply ? m_heldApply.data() : (m_pPage ? ApplyOf(m_pPage) : nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Called while the page's layout request is on its way too: the layout is settled first.
    if (m_pPage && m_pPage->layout())
        m_pPage->layout()->activate();
    // Where the page, laid out in the view, puts its Apply, against the view's height.
    QWidget* place = m_heldApply ? m_applyPlace.data() : apply;
    bool needed = false;
    if (place && (m_heldApply || place->isVisibleTo(m_pPage))) {
        const int bottom = place->mapTo(m_pPage, QPoint(0, place->height())).y();
        int room = height() - 2 * frameWidth();
        if (horizontalScrollBar()->isVisible())
            room -= horizontalScrollBar()->height();
        needed = bottom > room;
    }
    if (!needed) {
        ReturnApply();
        return;
    }
    if (!m_applyBar) {
        m_applyBar = new QWidget(this);
        m_applyBar->setObjectName("applyBar");
        auto* row = new QHBoxLayout(m_applyBar);
        row->setContentsMargins(6, 3, 6, 3);
        row->addStretch(1);
    }
    if (!m_heldApply)
        HoldApply(apply);
    if (!m_heldApply)
        return;
    const int barHeight = m_applyBar->sizeHint().height();
    // Right under the viewport: above a horizontal scroll bar, beside no vertical one.
    setViewportMargins(0, 0, 0, barHeight);
    const QRect view = viewport()->geometry();
    m_applyBar->setGeometry(view.left(), view.bottom() + 1, view.width(), barHeight);
    m_applyBar->show();
    m_applyBar->raise();
}

void CPageHost::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    if (m_pPage)
        UpdateApplyBar();
}

bool CPageHost::eventFilter(QObject* watched, QEvent* event) {
    // The scroll area sizes the page to its layout here; then its Apply's place is known.
    const bool done = QScrollArea::eventFilter(watched, event);
    if (m_pPage && watched == m_pPage && event->type() == QEvent::LayoutRequest)
        UpdateApplyBar();
    return done;
}


QSize CPageHost::NeededSize(const COverlapPage* page) const {
    const QSize hint = page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize());
    return hint + QSize(2 * frameWidth(), 2 * frameWidth());
}

QAbstractButton* CPageHost::ApplyOf(const COverlapPage* page) {
    if (page->ApplyButton())
        return page->ApplyButton();
    if (CPageHost* host = HostOf(page); host && host->Page() == page && host->m_heldApply)
        return host->m_heldApply;
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Apply"))
            return b;
    return nullptr;
}

// ---- CPanelView ----

void CPanelView::RegisterPage(int kind, PageFactory factory) { PageRegistry()[kind] = std::move(factory); }

void CPanelView::UnregisterPage(int kind) { PageRegistry().erase(kind); }

std::vector<int> CPanelView::RegisteredKinds() { return KindsWithFactory(PageRegistry()); }

CPanelView::CPanelView(CTOLVDoc* doc, QWidget* parent) : CPageHost(doc, parent) { setObjectName("CPanelView"); }

int CPanelView::ShowPanel(int kind, const QString& caption) {
    ClosePage();
    if (COverlapPage* page = MakePage(kind))
        SetPage(page, kind, caption);
    emit PanelShown();
    return 1;
}

COverlapPage* CPanelView::MakePage(int kind) {
    if (!m_pDoc)
        return nullptr;
    // The 3D view's boundary display follows the boundary page's flag on every selection.
    m_pDoc->m_viewOptions.m_showBoundary = m_pDoc->m_boundary.m_showInMeshView;

    // The mesh item of a meshless block-mesh model has no page.
    if (kind == PANEL_MESH_SOURCE && m_pDoc->m_geometry.m_inputMeshFile == MESH_BLOCK &&
        m_pDoc->m_geometry.m_meshless != 0)
        return nullptr;
    auto it = PageRegistry().find(kind);
    if (it == PageRegistry().end() || !it->second)
        return nullptr;
    COverlapPage* page = it->second(*m_pDoc, kind, *this);
    if (page)
        page->Create(this);
    return page;
}

CSecondPanelView* CPanelView::SecondPanel() const { return qobject_cast<CSecondPanelView*>(Partner()); }

CSecondPanelView* SecondPanelOf(const QWidget* page) {
    auto* panel = qobject_cast<CPanelView*>(CPageHost::HostOf(page));
    return panel ? panel->SecondPanel() : nullptr;
}
