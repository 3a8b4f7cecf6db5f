#pragma once
// Small helpers of the result pages' controls: a control named by its template id, the caption
// that gives its control an accessible name, and an entry of a check list.

#include "common/gui/ControlNames.h"

#include <QLabel>
#include <QListWidget>
#include <QString>

namespace postProcessorGUI {

template <class W>
W* Named(W* w, const char* id) {
    w->setObjectName(id);
    return w;
}

using controlnames::NewCaption;

inline void AddCheckEntry(QListWidget* list, const QString& text, bool checked = false) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace postProcessorGUI
