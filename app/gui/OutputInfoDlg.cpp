/*
 * Shows a run's convergence data in two read-only-by-use tables, one row per step and one row of
 * totals, and offers them as a csv file. The constructor fills both tables once through the
 * infotable helpers; the save does not read the tables back but works from the data itself.
 */
#include "app/gui/OutputInfoDlg.h"

#include "app/OutputInfo.h"
#include "app/gui/InfoTable.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// m_data is a reference, not a copy, so the caller's data must outlive the dialog: OnSaveCsv reads
// it at the click.
COutputInfoDlg::COutputInfoDlg(const postProcessor::CConvergenceData& data, QWidget* parent)
    : QDialog(parent), m_data(data) {
    setWindowTitle(QStringLiteral("Output information"));
    resize(640, 520);

    m_list = infotable::Create(this, "m_list",
                               {{"Step No.", 60}, {"No. of ICCG", 70}, {"No. of Nonlinear", 90},
                                {"ICCG convergence", 120}, {"Nonlinear convergence", 130}});
    for (const auto& row : ConvergenceRows(data))
        infotable::AddRow(m_list, row);
    infotable::SelectFirstRow(m_list);
    m_list->setAccessibleName(QStringLiteral("Convergence of the steps"));

    m_totals = infotable::Create(this, "m_totals",
                                 {{"Total No. of ICCG", 100}, {"Total No. of Nonlinear", 120},
                                  {"Total ICCG doesn't convergence", 170}, {"Total Nonlinear doesn't convergence", 190}});
    // The totals are counted from the same data as the rows above, so the two tables agree.
    const ConvergenceTotals t = CountConvergence(data);
    infotable::AddRow(m_totals, {std::to_string(t.iccgIterations), std::to_string(t.nonlinearIterations),
                                 std::to_string(t.iccgNotConverged), std::to_string(t.nonlinearNotConverged)});
    infotable::SelectFirstRow(m_totals);
    m_totals->setAccessibleName(QStringLiteral("Totals"));
    // Room for exactly the header, the one row and the frame's two edges: 24 + 30 + 2 * 1 gives
    // 56. The row must already be in the table, as rowHeight(0) is 0 without it.
    m_totals->setFixedHeight(m_totals->horizontalHeader()->height() + m_totals->rowHeight(0) + 2 * m_totals->frameWidth());

    m_saveCsv = new QPushButton(QStringLiteral("output csv..."), this);
    m_saveCsv->setObjectName(QStringLiteral("outputCsv"));
    connect(m_saveCsv, &QPushButton::clicked, this, &COutputInfoDlg::OnSaveCsv);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_saveCsv);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_totals);
    layout->addLayout(bottom);
}

void COutputInfoDlg::OnSaveCsv() { SaveConvergenceCsv(m_data); }
