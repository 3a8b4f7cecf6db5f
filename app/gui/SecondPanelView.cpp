/*
 * Shows the editor of one list item at a time, made by the factory registered for its kind.
 * ShowItem closes the old page, checks the index against the document's list, then builds the new
 * editor and hands it to the base class, which owns it. An editor reaches the first panel's page
 * back through its host and that host's partner.
 */
#include "app/gui/SecondPanelView.h"

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "common/gui/OverlapPage.h"

#include <map>

namespace {

// A local static is built on first use, so registration works however early it is called.
std::map<int, CSecondPanelView::EditorFactory>& EditorRegistry() {
    static std::map<int, CSecondPanelView::EditorFactory> registry;
    return registry;
}

} // namespace

void CSecondPanelView::RegisterEditor(int kind, EditorFactory factory) {
    // A second registration of a kind replaces the first.
    EditorRegistry()[kind] = std::move(factory);
}

void CSecondPanelView::UnregisterEditor(int kind) { EditorRegistry().erase(kind); }

std::vector<int> CSecondPanelView::RegisteredKinds() { return KindsWithFactory(EditorRegistry()); }

CSecondPanelView::CSecondPanelView(CTOLVDoc* doc, QWidget* parent) : CPageHost(doc, parent) {
    setObjectName("CSecondPanelView");
}

int CSecondPanelView::ListSize(const CTOLVDoc& doc, int kind) {
    switch (kind) {
    case EDITOR_COORD: return static_cast<int>(doc.m_coords.size());
    case EDITOR_MOTION: return static_cast<int>(doc.m_motions.m_motions.size());
    case EDITOR_TIME_EVOLUTION: return static_cast<int>(doc.m_timeEvolutions.size());
    case EDITOR_BH_CURVE: return static_cast<int>(doc.m_materials.m_bhCurves.size());
    // These four kinds edit different properties of the same materials, so they share one list and
    // its size.
    case EDITOR_VOLUME_MATERIAL:
    case EDITOR_SURFACE_MATERIAL:
    case EDITOR_MATERIAL_PERMITTIVITY:
    case EDITOR_MATERIAL_CONDUCTIVITY: return static_cast<int>(doc.m_materials.m_materials.size());
    default:
        if (kind >= EDITOR_FIELD_SOURCE && kind <= EDITOR_FIELD_SOURCE_LAST)
            return static_cast<int>(doc.m_fieldSources.m_sources.size());
        return -1;
    }
}

// The old page is closed before any check, so every early return leaves the row empty.
int CSecondPanelView::ShowItem(int kind, int index, const QString& caption) {
    ClosePage();
    if (!m_pDoc)
        return 1;
    if (kind != EDITOR_DYNAMIC_MOTION && kind != EDITOR_EXPANSION) {
        // An editor on a position that is not in its list would edit nothing, or worse.
        const int size = ListSize(*m_pDoc, kind);
        // With 3 items, 0 to 2 pass and 3 is refused; a size of -1 means no list, and then only a
        // negative index is refused.
        if (index < 0 || (size >= 0 && index >= size))
            return 1;
    }
    auto it = EditorRegistry().find(kind);
    if (it == EditorRegistry().end() || !it->second)
        return 1;
    COverlapPage* page = it->second(*m_pDoc, kind, index);
    if (!page)
        return 1;
    page->Create(this);
    SetPage(page, kind, caption);
    // Early returns leave an old number here, which Index() hides by giving -1 without a page.
    m_nIndex = index;
    return 1;
}

CPanelView* CSecondPanelView::FirstPanel() const { return qobject_cast<CPanelView*>(Partner()); }

COverlapPage* FirstPanelPageOf(const QWidget* editor) {
    auto* second = qobject_cast<CSecondPanelView*>(CPageHost::HostOf(editor));
    CPanelView* first = second ? second->FirstPanel() : nullptr;
    return first ? first->Page() : nullptr;
}
