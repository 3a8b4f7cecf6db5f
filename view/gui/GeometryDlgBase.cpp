/*
 * Gives geometry dialogs shared plumbing: a link to the view and its document, labelled fields and
 * OK/Cancel buttons. With a view, accept and reject hand over to OnOK and OnCancel, which then
 * decide whether the dialog closes; without one, QDialog's own handling closes it.
 */
#include "view/gui/GeometryDlgBase.h"

#include "app/TOLVDoc.h"
#include "view/TOLVView.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace geometryModelGUI {

CGeometryDlgBase::CGeometryDlgBase(CTOLVView* view, QWidget* parent, const QString& caption)
    : QDialog(parent), m_pView(view) {
    setWindowTitle(caption);
}

bool CGeometryDlgBase::UpdateData(bool save) { return DoDataExchange(save); }

void CGeometryDlgBase::accept() {
    if (!m_pView) {
        QDialog::accept();
        return;
    }
    OnOK();
}

void CGeometryDlgBase::reject() {
    if (!m_pView) {
        QDialog::reject();
        return;
    }
    OnCancel();
}

CTOLVDoc* CGeometryDlgBase::Doc() const { return m_pView ? m_pView->GetDocument() : nullptr; }

// Queued, so the slot runs once control is back in the event loop, not inside the dialog's
// handler. It is found by name, so OnEndEditMode must stay callable through Qt's meta-object
// system.
void CGeometryDlgBase::EndMode() {
    if (m_pView)
        QMetaObject::invokeMethod(m_pView, "OnEndEditMode", Qt::QueuedConnection);
}

void CGeometryDlgBase::Repaint() {
    if (m_pView)
        m_pView->update();
}

QLineEdit* CGeometryDlgBase::AddField(QGridLayout* grid, int row, const QString& label, const char* objectName,
                                      QLabel** labelOut) {
    auto* l = new QLabel(label, this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    // The buddy link lets an & shortcut in the label move focus to the edit.
    l->setBuddy(edit);
    edit->setAccessibleName(label.trimmed());
    grid->addWidget(l, row, 0);
    grid->addWidget(edit, row, 1);
    if (labelOut)
        *labelOut = l;
    return edit;
}

void CGeometryDlgBase::AddOkCancel(QBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGeometryDlgBase::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGeometryDlgBase::reject);
    layout->addWidget(buttons);
}

} // namespace geometryModelGUI
