#include "common/gui/PageLayout.h"

#include "common/gui/PageFields.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace pagelayout {

QLabel* Caption(QWidget* parent, const QString& text, QWidget* field)
{
    auto* label = new QLabel(text, parent);
    if (field) {
        label->setBuddy(field);
        field->setAccessibleName(pagefields::CaptionName(text));
    }
    return label;
}

QPushButton* Button(QWidget* parent, const QString& text, QBoxLayout* row)
{
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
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
    layout->addStretch(1);
    return apply;
}

QDialogButtonBox* OkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace pagelayout
