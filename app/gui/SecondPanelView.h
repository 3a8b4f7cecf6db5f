#pragma once
// The item-editor row: the editor of one item of a list (EditorKind and the item's position),
// and the pages of the two tree items that need more room (expansion and dynamic motion).

#include "app/gui/PanelView.h"

class CSecondPanelView : public CPageHost {
    Q_OBJECT
public:
    // Makes the editor of the item at `index` of its list (checked by the view before); null
    // to show nothing.
    using EditorFactory = std::function<COverlapPage*(CTOLVDoc& doc, int kind, int index)>;
    static void RegisterEditor(int kind, EditorFactory factory);
    static void UnregisterEditor(int kind);
    // The kinds that have an editor, in ascending order.
    static std::vector<int> RegisteredKinds();

    explicit CSecondPanelView(CTOLVDoc* doc, QWidget* parent = nullptr);

    // Replaces the page by the editor of the item at `index` of the kind's list (the index is
    // ignored for the dynamic motion and the expansion). An index outside the list shows
    // nothing. Returns 1.
    int ShowItem(int kind, int index, const QString& caption = {});
    // The position in its list of the item whose editor is shown; -1 when none.
    int Index() const { return Page() ? m_nIndex : -1; }

    // The number of items in the list an EditorKind edits; -1 for the kinds that have no list.
    static int ListSize(const CTOLVDoc& doc, int kind);

    // The first panel beside this row; null when the frame set none.
    CPanelView* FirstPanel() const;

private:
    int m_nIndex = -1;
};

// From an item editor: the page of the first panel (the list page that opened the editor,
// whose row the editor refreshes after its Apply); null when there is none.
COverlapPage* FirstPanelPageOf(const QWidget* editor);

