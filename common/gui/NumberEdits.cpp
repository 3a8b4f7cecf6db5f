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

namespace {

void Refuse(QLineEdit* edit, const std::string& text)
{
    platform::MessageBox(text, platform::MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
}

} // namespace

std::optional<int> TakeInt(QLineEdit* edit)
{
    std::optional<int> value = ToInt(edit->text().toStdString());
    if (!value)
        Refuse(edit, "Enter an integer.");
    return value;
}

QString Shortest(double value) { return QString::fromStdString(ShortestText(value)); }

bool InRange(QLineEdit* edit, double value, double low, double high)
{
    if (value >= low && value <= high)
        return true;
    Refuse(edit, QString::asprintf("Enter a number between %.15g and %.15g.", low, high).toStdString());
    return false;
}

bool InRange(QLineEdit* edit, int value, int low, int high)
{
    if (value >= low && value <= high)
        return true;
    Refuse(edit, "Enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".");
    return false;
}

} // namespace numberedits
