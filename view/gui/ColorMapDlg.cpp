/*
 * Edits a signed map number through a list and a hidden check box: the size less one is the list
 * index, the sign is the box. So -2 selects index 1 with the box ticked, and closing writes -2
 * back through the reference, which must outlive the dialog.
 */
#include "view/gui/ColorMapDlg.h"

#include "view/ColourRamp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

CColorMapDlg::CColorMapDlg(int& colourMap, QWidget* parent) : QDialog(parent), m_colourMap(colourMap) {
    setWindowTitle("ColorMap");
    auto* layout = new QVBoxLayout(this);
    m_combo = new QComboBox(this);
    m_combo->setAccessibleName("Color map");
    for (int i = 0; i < colourRamp::kMapCount; ++i)
        m_combo->addItem(QString::fromLatin1(colourRamp::MapNames()[i]));
    layout->addWidget(m_combo);
    m_levelContour = new QCheckBox("Level Contour", this);
    m_levelContour->setEnabled(false);
    m_levelContour->hide();
    layout->addWidget(m_levelContour);
    auto* buttons = new QHBoxLayout;
    auto* close = new QPushButton("Close", this);
    close->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &CColorMapDlg::OnClose);

    // Zero gives -1, and a number past the last map is also out of range; both select the first
    // map.
    int index = std::abs(colourMap) - 1;
    if (index < 0 || index >= colourRamp::kMapCount)
        index = 0;
    m_combo->setCurrentIndex(index);
    m_levelContour->setChecked(colourMap < 0);
}

void CColorMapDlg::OnClose() {
    const int i = m_combo->currentIndex();
    // An empty list reports -1, and the caller's number then stays unchanged.
    if (i >= 0)
        m_colourMap = m_levelContour->isChecked() ? -(i + 1) : i + 1;
    accept();
}
