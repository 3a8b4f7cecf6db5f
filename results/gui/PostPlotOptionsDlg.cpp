/*
 * Lets the user choose the kind of plot, the axis scales and the number of harmonics. The
 * constructor only builds the controls; DoModal loads them from the public members, and accept
 * writes them back on OK, so a caller sets the members first and reads them afterwards. After
 * Cancel the members are unchanged.
 */
#include "results/gui/PostPlotOptionsDlg.h"

#include "common/gui/NumberEdits.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace postProcessorGUI {

CPostPlotOptionsDlg::CPostPlotOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Plot options");
    auto* outer = new QVBoxLayout(this);
    auto* space = new QGroupBox("Analysis space type", this);
    auto* sl = new QVBoxLayout(space);
    m_timeRadio = new QRadioButton("Time response", space);
    m_timeRadio->setObjectName("1185");
    m_spectrumRadio = new QRadioButton("Power spectrum (frequency response)", space);
    m_spectrumRadio->setObjectName("1186");
    sl->addWidget(m_timeRadio);
    sl->addWidget(m_spectrumRadio);
    outer->addWidget(space);

    auto* scale = new QGroupBox("Scale type", this);
    auto* cl = new QVBoxLayout(scale);
    m_logXCheck = new QCheckBox("(X) is logarithmic", scale);
    m_logXCheck->setObjectName("1176");
    // The box still carries its value while disabled: DoModal ticks it for a nonzero m_logX and
    // accept reads the tick back, so 1 stays 1.
    m_logXCheck->setEnabled(false); // the abscissa stays linear
    m_logYCheck = new QCheckBox("(Y) is logarithmic", scale);
    m_logYCheck->setObjectName("1177");
    cl->addWidget(m_logXCheck);
    cl->addWidget(m_logYCheck);
    outer->addWidget(scale);

    auto* count = new QGridLayout;
    auto* countLabel = new QLabel("No. spectrum :", this);
    m_countEdit = new QLineEdit(this);
    m_countEdit->setObjectName("1236");
    countLabel->setBuddy(m_countEdit);
    count->addWidget(countLabel, 0, 0);
    count->addWidget(m_countEdit, 0, 1);
    count->addWidget(new QLabel("(0=: default 50)", this), 0, 2);
    outer->addLayout(count);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
}

// Loads the controls on every call, so edits left over from a cancelled run do not reappear. Any
// kind other than 1 shows as time response.
int CPostPlotOptionsDlg::DoModal() {
    (m_analysisKind == 1 ? m_spectrumRadio : m_timeRadio)->setChecked(true);
    m_logXCheck->setChecked(m_logX != 0);
    m_logYCheck->setChecked(m_logY != 0);
    m_countEdit->setText(QString::number(m_harmonicCount));
    return exec();
}

void CPostPlotOptionsDlg::accept() {
    // The count is read before anything is stored. Without a number the dialog stays open and no
    // member changes. An entered 0 is stored as 0; the default is not filled in here.
    const std::optional<int> count = numberedits::TakeInt(m_countEdit);
    if (!count)
        return;
    m_analysisKind = m_spectrumRadio->isChecked() ? 1 : 0;
    m_logX = m_logXCheck->isChecked() ? 1 : 0;
    m_logY = m_logYCheck->isChecked() ? 1 : 0;
    m_harmonicCount = *count;
    QDialog::accept();
}

} // namespace postProcessorGUI
