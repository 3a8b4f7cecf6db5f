#include "common/gui/FieldExchange.h"

#include "common/gui/OverlapPage.h"
#include "common/gui/PageFields.h"
#include "common/gui/PageLayout.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <limits>

namespace fields {

void Show(QLineEdit* edit, double value) { edit->setText(COverlapPage::FormatNumber(value)); }

void Show(QLineEdit* edit, int value) { edit->setText(QString::number(value)); }

// The checks and their messages are the item pages' own, so every field refuses alike.
bool Take(QLineEdit* edit, double& value, std::optional<Range> range) {
    constexpr double kAny = std::numeric_limits<double>::max();
    return pagefields::Number(true, edit, value, range ? range->low : -kAny, range ? range->high : kAny);
}

bool Take(QLineEdit* edit, int& value, std::optional<Range> range) {
    auto bound = [](double v) {
        return static_cast<int>(std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    };
    return pagefields::Integer(true, edit, value, range ? bound(range->low) : std::numeric_limits<int>::min(),
                               range ? bound(range->high) : std::numeric_limits<int>::max());
}

QLineEdit* AddField(QGridLayout* grid, int row, int column, const QString& caption, const char* objectName,
                    QLabel** label) {
    auto* text = new QLabel(caption);
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(objectName));
    text->setBuddy(edit);
    edit->setAccessibleName(caption);
    grid->addWidget(text, row, column);
    grid->addWidget(edit, row, column + 1);
    if (label)
        *label = text;
    return edit;
}

QDialogButtonBox* AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
    QDialogButtonBox* box = pagelayout::OkCancel(dialog);
    layout->addWidget(box);
    return box;
}

} // namespace fields
