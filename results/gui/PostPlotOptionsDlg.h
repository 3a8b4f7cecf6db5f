#pragma once
// "Plot options" of the result plot pages: time response or amplitude spectrum, logarithmic
// axes and the number of harmonics of a spectrum (0: the default 50).

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace postProcessorGUI {

class CPostPlotOptionsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPostPlotOptionsDlg(QWidget* parent = nullptr);

    // Shows the values, runs the dialog; on OK the values are taken back.
    int DoModal();
    void accept() override;

    int m_analysisKind = 0; // 0 time response, 1 power spectrum
    int m_logX = 0;
    int m_logY = 0;
    int m_harmonicCount = 0;

    QRadioButton* m_timeRadio = nullptr;
    QRadioButton* m_spectrumRadio = nullptr;
    QCheckBox* m_logXCheck = nullptr;
    QCheckBox* m_logYCheck = nullptr;
    QLineEdit* m_countEdit = nullptr;
};

} // namespace postProcessorGUI
