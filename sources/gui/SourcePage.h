#pragma once
// The base of the item editors of field sources: the document, the index of the source edited in
// its list, and the "ID:" field of the source's SERIES_NO at the head of every such page, which
// the circuit finds the source by and so must stay unique.

#include "app/PanelKinds.h"
#include "common/gui/OverlapPage.h"
#include "common/gui/PageFields.h"
#include "sources/gui/SourcePageParts.h"

#include <QGridLayout>
#include <QLineEdit>

class CTOLVDoc;

template <class TSource>
class CSourcePage : public COverlapPage {
public:
    QLineEdit* m_editId = nullptr;

protected:
    CSourcePage(CTOLVDoc& doc, int sourceIndex, const char* name) : m_doc(doc), m_sourceIndex(sourceIndex) {
        setObjectName(name);
    }

    // The source edited, null once the list no longer holds one of this kind at the index.
    TSource* Source() const { return dynamic_cast<TSource*>(sourcepages::SourceAt(m_doc, m_sourceIndex)); }

    // A grid whose first row starts with the "ID:" field.
    QGridLayout* NewIdHead() {
        auto* head = new QGridLayout;
        m_editId = pagefields::AddEdit(head, 0, 0, "ID:");
        return head;
    }

    // What every Apply starts with: the source, once the page's values are read and its ID is
    // not another source's; null (after the message) otherwise.
    TSource* SourceToApply() {
        TSource* source = Source();
        if (!source || !UpdateData(true) || sourcepages::SeriesNoTaken(m_doc, m_sourceIndex, m_seriesNo, m_editId))
            return nullptr;
        return source;
    }

    // The source's row in the list of field sources shows what was stored.
    void RefreshListRow() { sourcepages::RefreshRow(this, PANEL_FIELD_SOURCES, m_sourceIndex); }

    CTOLVDoc& m_doc;
    int m_sourceIndex;
    int m_seriesNo = 1;
};
