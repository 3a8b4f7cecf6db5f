/*
 * Creates buttons and hands them back unconnected, apart from OK and Cancel, which call the
 * dialog's accept and reject, overrides included.
 */
#include "common/gui/PageLayout.h"

#include "common/gui/ControlNames.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace pagelayout {

QPushButton* Button(QWidget* parent, const QString& text, QBoxLayout* row)
{
    auto* button = new QPushButton(text, parent);
    controlnames::Name(button, text);
    if (row)
        row->addWidget(button);
    return button;
}

QPushButton* ApplyRow(QWidget* page, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* apply = Button(page, QStringLiteral("Apply"), row);
    layout->addLayout(row);
    // This stretch takes the spare height, so anything added to the layout later lands below the
    // gap.
    layout->addStretch(1);
    return apply;
}

// The returned box is in no layout yet; the caller has to add it.
QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace pagelayout
