/*
 * Creates number fields, formats values for them, parses their text and words the refusals. Take
 * and TakeInt turn text into an optional value, InRange tests a value with Within, and these
 * report failure through Refuse, which puts the field's name before the message when the window
 * needs it. RangeText builds its sentence from the same limits that Within tests. No state is
 * kept: the name is looked up in the window when a refusal happens.
 */
#include "common/gui/NumberEdits.h"

#include "common/LineFunctions.h"
#include "common/gui/ControlNames.h"
#include "platform/Platform.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <charconv>
#include <cmath>
#include <limits>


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
    // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3. The number read back can
    // therefore differ from the stored double in its last bits.
    edit->setText(QString::number(value, 'g', 15));
}

void Show(QLineEdit* edit, float value)
{
    // Sent through the double overload, a float 0.1 would show as 0.100000001490116.
    edit->setText(QString::fromStdString(ShortestText(value)));
}

namespace {

QString CaptionOf(const QLabel* label) { return controlnames::FromCaption(label->text()); }

// A control the user types or chooses a value in; the parts of a combo or a spin box are the
// control itself.
bool IsField(const QWidget* w)
{
    for (const QObject* p = w->parent(); p; p = p->parent())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p))
            return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    // A table or list counts only when its cells can be edited.
    if (auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->editTriggers() != QAbstractItemView::NoEditTriggers;
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// True when the window shows a field other than `edit`: a refusal then names its field, so that
// the user knows which one to mend.
bool OtherFields(QLineEdit* edit)
{
    QWidget* window = edit->window();
    // isVisibleTo asks whether a field shows whenever the window does, so fields on a hidden page
    // do not count.
    for (const QWidget* other : window->findChildren<QWidget*>())
        if (other != edit && IsField(other) && other->isVisibleTo(window))
            return true;
    return false;
}

// "Stop error (Nonlinear problem options): " where the window shows two "Stop error:" captions;
// "Radius: " where the window has other fields.
QString FieldPrefix(QLineEdit* edit)
{
    QWidget* window = edit->window();
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    const QLabel* own = nullptr;
    for (const QLabel* label : labels)
        if (label->buddy() == edit)
            own = label;
    // Without a buddy label the accessible name serves, and without either the message goes out
    // with no prefix.
    const QString caption = own ? CaptionOf(own) : edit->accessibleName().trimmed();
    if (caption.isEmpty())
        return {};
    // The field's own label is counted too, so 2 means that another label carries the same
    // caption, even a hidden one.
    int same = 0;
    for (const QLabel* label : labels)
        if (CaptionOf(label) == caption)
            ++same;
    if (same < 2)
        return OtherFields(edit) ? caption + ": " : QString();
    // The nearest titled group box around the field tells equal captions apart.
    for (QWidget* w = edit->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto* group = qobject_cast<QGroupBox*>(w); group && !group->title().isEmpty())
            return caption + " (" + group->title() + "): ";
    return caption + ": ";
}

bool Unbounded(double bound, bool integer)
{
    // The negated comparison makes NaN and infinity count as no bound. For integers the extremes
    // of int do so too: 2147483647 is no bound, 100 is one.
    return !(std::fabs(bound) < (integer ? double(std::numeric_limits<int>::max()) : 1e300));
}

} // namespace

void Refuse(QLineEdit* edit, const std::string& text, bool informationIcon)
{
    platform::MessageBox(FieldPrefix(edit).toStdString() + text,
                         informationIcon ? platform::MB_ICONINFORMATION : platform::MB_ICONEXCLAMATION);
    edit->setFocus();
    edit->selectAll();
}

std::optional<double> Take(QLineEdit* edit)
{
    std::optional<double> value = ToReal(edit->text().trimmed().toStdString());
    if (!value)
        Refuse(edit, "Enter a number.");
    return value;
}

std::optional<int> TakeInt(QLineEdit* edit)
{
    std::optional<int> value = ToInt(edit->text().trimmed().toStdString());
    if (!value)
        Refuse(edit, "Enter an integer.");
    return value;
}

QString Shortest(double value) { return QString::fromStdString(ShortestText(value)); }

QString Typed(double value)
{
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Zero is tested apart because the magnitude test would send it to the scientific form. Plain
    // digits run from 0.0001 up to, but not including, 1e9: 250000 stays "250000", while 1e9 takes
    // the path below.
    if (value == 0 || (magnitude >= 1e-4 && magnitude < 1e9)) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        if (ec == std::errc())
            return QString::fromLatin1(buffer, static_cast<int>(end - buffer));
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return Shortest(value);
    // "1e+05" and "1e-05" are written "1e5" and "1e-5".
    QString text = QString::fromLatin1(buffer, static_cast<int>(end - buffer));
    const qsizetype e = text.indexOf('e');
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith('-');
    exponent.remove(0, (negative || exponent.startsWith('+')) ? 1 : 0);
    // At least one digit must stay: an exponent of "-07" has lost its sign above, becomes "7" here
    // and ends as "2.5e-7".
    while (exponent.size() > 1 && exponent.startsWith('0'))
        exponent.remove(0, 1);
    return text.left(e) + 'e' + (negative ? "-" : "") + exponent;
}

std::string RangeText(const Limits& limits, bool integer)
{
    const auto text = [integer](double v) {
        return integer ? QString::number(static_cast<long long>(v)) : Typed(v);
    };
    const QString kind = integer ? "an integer" : "a number";
    const bool noLow = Unbounded(limits.low, integer), noHigh = Unbounded(limits.high, integer);
    QString message;
    // Limits of 0 and 1 with an open low end read "greater than 0 and not above 1"; 1 and 1e300
    // with a closed one read "not below 1", since 1e300 counts as no bound.
    if (limits.lowOpen && noHigh)
        message = QString("Enter %1 greater than %2.").arg(kind, text(limits.low));
    else if (limits.lowOpen)
        message = QString("Enter %1 greater than %2 and not above %3.").arg(kind, text(limits.low), text(limits.high));
    else if (noHigh && !noLow)
        message = QString("Enter %1 not below %2.").arg(kind, text(limits.low));
    else if (noLow && !noHigh)
        message = QString("Enter %1 not above %2.").arg(kind, text(limits.high));
    else
        message = QString("Enter %1 between %2 and %3.").arg(kind, text(limits.low), text(limits.high));
    return message.toStdString();
}

bool Within(const Limits& limits, double value)
{
    // The high end is accepted in both cases. NaN fails the comparisons and so is out of range.
    const bool aboveLow = limits.lowOpen ? value > limits.low : value >= limits.low;
    return aboveLow && value <= limits.high;
}

bool InRange(QLineEdit* edit, double value, const Limits& limits, bool integer)
{
    if (Within(limits, value))
        return true;
    Refuse(edit, RangeText(limits, integer));
    return false;
}

bool InRange(QLineEdit* edit, double value, double low, double high)
{
    return InRange(edit, value, Limits{low, high}, false);
}

bool InRange(QLineEdit* edit, int value, int low, int high)
{
    // A double holds an int exactly, so the shared check decides as an integer comparison would.
    return InRange(edit, value, Limits{double(low), double(high)}, true);
}

} // namespace numberedits
