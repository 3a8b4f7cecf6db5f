#pragma once
// Tools > Output info...: the solver's convergence per time step and in total, with its
// comma-separated save.

#include <QDialog>

class QPushButton;
class QTableWidget;
namespace postProcessor {
class CConvergenceData;
}

class COutputInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit COutputInfoDlg(const postProcessor::CConvergenceData& data, QWidget* parent = nullptr);

    // Button "output csv...": asks for a file and writes the two tables into it.
    void OnSaveCsv();

    QTableWidget* m_list = nullptr;   // one row per step
    QTableWidget* m_totals = nullptr; // one row of totals
    QPushButton* m_saveCsv = nullptr;

private:
    const postProcessor::CConvergenceData& m_data;
};
