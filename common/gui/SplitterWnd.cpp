/*
 * Arranges two stacks of views in a splitter and moves their sizes between the widget, m_paneSize
 * and the profile. Create must run first, because adding a view or hiding a pane needs its stack.
 * Sizes come in through LoadPaneSizes or SetPaneSizes and reach the widget in ApplySizes;
 * CaptureSizes reads them back for SavePaneSizes. Loading, setting and saving also walk down the
 * nested splitters. While a pane is hidden, a splitter neither captures nor applies its own sizes,
 * so the wanted ones survive until the pane returns.
 */
#include "common/gui/SplitterWnd.h"

#include "common/SplitterLayout.h"
#include "platform/Platform.h"

#include <QResizeEvent>
#include <QStackedWidget>

#include <algorithm>

ST_SplitterWnd::ST_SplitterWnd(int level, QWidget* parent) : QSplitter(parent), m_level(level) {
    setChildrenCollapsible(false);
}

// The base class deletes the child widgets only after this body, so the panes and nested splitters
// can still be measured here.
ST_SplitterWnd::~ST_SplitterWnd() {
    if (!m_saved)
        SavePaneSizes();
}

bool ST_SplitterWnd::Create(QWidget* firstView, QWidget* secondView, bool vertical) {
    m_vertical = vertical;
    setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
    for (int pane = 0; pane < 2; ++pane) {
        m_panes[pane] = new QStackedWidget(this);
        addWidget(m_panes[pane]);
    }
    // The last pane takes what remains when the splitter grows or shrinks.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    if (firstView)
        AddView(0, firstView);
    if (secondView)
        AddView(1, secondView);
    return true;
}

ST_SplitterWnd* ST_SplitterWnd::AddSubDivision(int pane, QWidget* firstView, QWidget* secondView, bool vertical) {
    if (pane < 0 || pane > 1 || !m_panes[pane])
        return nullptr;
    auto* sub = new ST_SplitterWnd(m_level + 1);
    sub->Create(firstView, secondView, vertical);
    // The nested splitter goes onto the stack but not into m_views, so view indexes and
    // SwitchToView do not count it.
    m_pSubSplitter[pane] = sub;
    Pane(pane)->addWidget(sub);
    Pane(pane)->setCurrentWidget(sub);
    return sub;
}

int ST_SplitterWnd::AddView(int pane, QWidget* view) {
    if (pane < 0 || pane > 1 || !m_panes[pane] || !view)
        return -1;
    Pane(pane)->addWidget(view);
    Pane(pane)->setCurrentWidget(view);
    m_views[pane].push_back(view);
    m_currentView[pane] = static_cast<int>(m_views[pane].size()) - 1;
    return m_currentView[pane];
}

bool ST_SplitterWnd::SwitchToView(int pane, int index) {
    if (pane < 0 || pane > 1 || m_views[pane].empty())
        return false;
    const int count = static_cast<int>(m_views[pane].size());
    // With three views and the last one current, (2 + 1) % 3 gives 0, the first.
    if (index == -1)
        index = (m_currentView[pane] + 1) % count;
    if (index < 0 || index >= count)
        return false;
    Pane(pane)->setCurrentWidget(m_views[pane][index]);
    m_currentView[pane] = index;
    return true;
}

QWidget* ST_SplitterWnd::View(int pane, int index) const {
    if (pane < 0 || pane > 1 || index < 0 || index >= static_cast<int>(m_views[pane].size()))
        return nullptr;
    return m_views[pane][index];
}

int ST_SplitterWnd::ViewCount(int pane) const {
    return pane < 0 || pane > 1 ? 0 : static_cast<int>(m_views[pane].size());
}

QWidget* ST_SplitterWnd::CurrentView(int pane) const { return View(pane, CurrentViewIndex(pane)); }

bool ST_SplitterWnd::IsPaneHidden(int pane) const { return Hidden() == pane; }

void ST_SplitterWnd::ShowPane(int pane, bool show) {
    if (pane < 0 || pane > 1 || !m_panes[pane])
        return;
    if (!show) {
        if (Hidden() != -1)
            return;
        // Must come before the pane is marked hidden, since CaptureSizes skips a splitter with a
        // hidden pane. The second pane cannot be hidden as well.
        CaptureSizes();
        Hidden() = pane;
        Pane(pane)->hide();
    } else {
        if (Hidden() != pane)
            return;
        // Cleared first, because ApplySizes returns early while a pane counts as hidden.
        Hidden() = -1;
        Pane(pane)->show();
        ApplySizes();
    }
}

void ST_SplitterWnd::TogglePane(int pane) {
    if (Hidden() == -1)
        ShowPane(pane, false);
    else if (Hidden() == pane)
        ShowPane(pane, true);
}

void ST_SplitterWnd::CaptureSizes() {
    for (ST_SplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->CaptureSizes();
    if (Hidden() != -1 || !m_panes[0])
        return;
    const QList<int> s = sizes();
    // Sizes of 0 and 0 mean no layout yet, and while an apply is pending the widget does not show
    // the wanted sizes; neither may overwrite m_paneSize.
    if (s.size() == 2 && (s[0] > 0 || s[1] > 0) && !m_applyPending) {
        m_paneSize[0] = s[0];
        m_paneSize[1] = s[1];
    }
}

void ST_SplitterWnd::ApplySizes() {
    if (!m_panes[0] || Hidden() != -1)
        return;
    const int extent = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
    if (extent <= 0) {
        // Not laid out yet: the first real size applies them.
        m_applyPending = true;
        return;
    }
    // While the window is still smaller than the wanted pane, keep trying as it grows.
    m_applyPending = extent <= m_paneSize[0];
    // A wanted 250 in an extent of 200 asks for 200 and 0 and stays pending; at 600 it asks for
    // 250 and 350 and is done.
    const int first = std::clamp(m_paneSize[0], 0, extent);
    setSizes({first, extent - first});
}

void ST_SplitterWnd::resizeEvent(QResizeEvent* event) {
    // Read before the base class shares out the new extent, or the old proportion would be lost.
    const QList<int> before = sizes();
    QSplitter::resizeEvent(event);
    if (m_applyPending) {
        ApplySizes();
        return;
    }
    if (!m_keepShare || Hidden() != -1 || before.size() != 2)
        return;
    const int oldExtent = before[0] + before[1];
    const int extent = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
    if (oldExtent <= 0 || extent <= 0 || extent == oldExtent)
        return;
    // Panes of 200 and 600 growing to 1000 become 250 and 750. The product is taken in 64 bits so
    // that it cannot overflow an int.
    const int first = static_cast<int>(static_cast<long long>(before[0]) * extent / oldExtent);
    setSizes({first, extent - first});
}

void ST_SplitterWnd::SetPaneSizes(int size0, int size1) {
    // The nested splitters are captured first: this splitter's new sizes must not read as theirs.
    for (ST_SplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->CaptureSizes();
    m_paneSize = {size0, size1};
    ApplySizes();
    // A column the user widened stays as wide when a panel row opens or closes.
    for (ST_SplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->KeepSizes();
}

void ST_SplitterWnd::KeepSizes() {
    ApplySizes();
    for (ST_SplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->KeepSizes();
}

void ST_SplitterWnd::LoadPaneSizes() {
    SplitterLayout l = ParseSplitterLayout(
        platform::Profile().GetString(kSplitterSection, SplitterEntry(m_level), "-1 150 -1 150"));
    // The stored hidden index of the other orientation is ignored.
    const int hidden = m_vertical ? l.hiddenCol : l.hiddenRow;
    if (hidden >= 0) {
        if (Hidden() == -1)
            ShowPane(hidden, false);
    } else if (Hidden() != -1) {
        ShowPane(Hidden(), true);
    }
    // Set after the hiding above, because ShowPane captures the current sizes into m_paneSize and
    // would replace the loaded ones.
    m_paneSize = {l.size0, l.size1};
    ApplySizes();
    for (ST_SplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->LoadPaneSizes();
}

void ST_SplitterWnd::SavePaneSizes() {
    CaptureSizes();
    SplitterLayout l;
    l.hiddenCol = m_hiddenCol;
    l.size0 = m_paneSize[0];
    l.hiddenRow = m_hiddenRow;
    l.size1 = m_paneSize[1];
    // With 200 stored for a shown 400 and panes of 400 and 600, the profile gets 200 and 800. Once
    // the user drags pane 0 to 450, 450 is written. The initial -1 turns this off.
    if (m_storedWhile[0] >= 0 && m_paneSize[0] == m_storedWhile[1]) {
        l.size0 = m_storedWhile[0];
        l.size1 = std::max(m_paneSize[0] + m_paneSize[1] - l.size0, 0);
    }
    platform::Profile().WriteString(kSplitterSection, SplitterEntry(m_level), FormatSplitterLayout(l));
    m_saved = true;
    for (ST_SplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->SavePaneSizes();
}
