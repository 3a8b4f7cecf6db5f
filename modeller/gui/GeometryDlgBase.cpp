/*
 * Routes OK and Cancel of the modeller's modeless dialogs to their own handlers and supplies the
 * building blocks they share. With a view set, accept and reject call OnOK and OnCancel and do not
 * close the window; the handler calls EndMode when the view should leave its mode. The id list
 * helpers change the list widget and the id vector together, because a row number is used as an
 * index into both.
 */
#include "modeller/gui/GeometryDlgBase.h"

#include "app/TOLVDoc.h"
#include "common/gui/PageFields.h"
#include "view/gui/TOLVView.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

// The call is queued, so the rest of the handler still runs before the view acts. The slot is
// found by its name at run time, so renaming it in the view would not fail to compile.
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
    QLineEdit* edit = pagefields::AddEdit(grid, row, 0, label);
    edit->setObjectName(QString::fromLatin1(objectName));
    // Relies on AddEdit placing the label in column 0 of the row.
    if (labelOut)
        *labelOut = qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget());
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

QListWidget* CGeometryDlgBase::AddIdList(QBoxLayout* layout, const QString& name,
                                         const std::vector<std::pair<QString, std::function<void()>>>& buttons) {
    auto* list = new QListWidget(this);
    list->setAccessibleName(name);
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    for (const auto& [text, action] : buttons) {
        auto* b = new QPushButton(text, this);
        // Push buttons in a dialog are auto-default; without this, Enter could press one of these
        // instead of OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        row->addWidget(b);
    }
    layout->addLayout(row);
    return list;
}

void CGeometryDlgBase::AppendId(QListWidget* list, std::vector<int>& ids, int id) {
    ids.push_back(id);
    list->addItem(QString::asprintf("+%d,", id));
}

bool CGeometryDlgBase::RemoveCurrentId(QListWidget* list, std::vector<int>& ids) {
    const int row = list->currentRow();
    if (row < 0 || row >= static_cast<int>(ids.size()))
        return false;
    // takeItem hands ownership to the caller, hence the delete. With ids 4, 7, 9 and row 1
    // current, 4 and 9 remain.
    delete list->takeItem(row);
    ids.erase(ids.begin() + row);
    if (list->count() > 0)
        list->setCurrentRow(0);
    return true;
}

} // namespace geometryModelGUI
