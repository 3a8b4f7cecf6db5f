#pragma once
// The two panel views side by side in a window of their own, partnered as the main frame
// partners them: what the page walks and list tests open their pages in.

#include "app/TOLVDoc.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"

#include <QHBoxLayout>
#include <QSize>
#include <QWidget>

namespace testsupport {

struct PanelPair {
    CPanelView* panel = nullptr;
    CSecondPanelView* second = nullptr;
};

// Fills `window` with the two views on `doc` and shows it at `size`.
inline PanelPair ShowPanels(QWidget& window, CTOLVDoc& doc, QSize size) {
    auto* layout = new QHBoxLayout(&window);
    PanelPair views{new CPanelView(&doc, &window), new CSecondPanelView(&doc, &window)};
    views.panel->SetPartner(views.second);
    views.second->SetPartner(views.panel);
    layout->addWidget(views.panel);
    layout->addWidget(views.second);
    window.resize(size);
    window.show();
    return views;
}

} // namespace testsupport
