#include "common/gui/NumberEdits.h"

#include "common/LineFunctions.h"
#include "platform/Platform.h"

namespace numberedits {

QLineEdit* Make(QWidget* parent, const char* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    edit->setMinimumWidth(90);
    return edit;
}

void Show(QLineEdit* edit, double value)
{
    edit->setText(QString::number(value, 'g', 15));
}

void Show(QLineEdit* edit, float value)
{
    edit->setText(QString::fromStdString(ShortestText(value)));
}

std::optional<double> Take(QLineEdit* edit)
{
    std::optional<double> value = ToReal(edit->text().toStdString());
    if (!value) {
        platform::MessageBox("Please enter a number.", platform::MB_ICONEXCLAMATION);
        edit->setFocus();
        edit->selectAll();
    }
    return value;
}

} // namespace numberedits
