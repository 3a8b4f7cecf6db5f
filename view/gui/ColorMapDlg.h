#pragma once
// "ColorMap": chooses the colour map of the result colours. Close stores the choice; Escape
// leaves the map as it was. The "Level Contour" box stays hidden, so the dialog yields the
// maps 1 to 3; a negative map given to it keeps its level form.

#include <QDialog>

class QCheckBox;
class QComboBox;

class CColorMapDlg : public QDialog {
    Q_OBJECT
public:
    CColorMapDlg(int& colourMap, QWidget* parent = nullptr);

    QComboBox* m_combo;
    QCheckBox* m_levelContour;

private:
    void OnClose();
    int& m_colourMap;
};
