/*
 * Tracks in m_modified whether the user has edited the page, and moves values between controls and
 * variables. Signals connected by WatchChanges and WatchChoice end in SetModified, which drops
 * them while m_loading is above zero or m_closing is set. A click on the Apply button runs Apply,
 * then by default OnApply, UpdateData(true) and the page's DoDataExchange, whose false travels
 * back up and leaves the mark in place. An application-wide event filter redirects wheel events
 * that would turn an unfocused combo or spin box.
 */
#include "common/gui/OverlapPage.h"

#include "common/LineFunctions.h"
#include "common/gui/ControlNames.h"
#include "common/gui/NumberEdits.h"
#include "platform/Platform.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QWheelEvent>


namespace {

// Counts a load in progress for as long as it lives.
class LoadingScope {
public:
    // A counter and not a flag, because scopes nest: Create raises it to 1, the UpdateData(false)
    // inside OnInitDialog to 2, and the end of that call leaves 1, so the rest of OnInitDialog
    // still counts as loading.
    explicit LoadingScope(int& counter) : m_counter(counter) { ++m_counter; }
    ~LoadingScope() { --m_counter; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    int& m_counter;
};

// The wheel over a page scrolls the page: a combo or spin box of a page turns with the wheel only
// once it has the focus (a click or Tab gives it), so a value never changes under a pointer that
// passes over it. Installed once on the application, it sees every wheel event first.
class WheelGuard : public QObject {
public:
    static void Install() {
        static WheelGuard* guard = nullptr;
        if (!guard && qApp) {
            guard = new WheelGuard(qApp);
            qApp->installEventFilter(guard);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel && event->type() != QEvent::Polish)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* control = GuardedControl(widget);
        if (!control)
            return false;
        if (event->type() == QEvent::Polish) {
            // The wheel would otherwise give the focus on its first notch and turn on the next.
            if (control->focusPolicy() == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
            return false;
        }
        if (control->hasFocus())
            return false;
        // To the page's scroll area, as if the control were not there.
        auto* wheel = static_cast<QWheelEvent*>(event);
        QAbstractScrollArea* area = nullptr;
        for (QWidget* w = control->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QAbstractScrollArea*>(w);
        if (area) {
            QWidget* viewport = area->viewport();
            const QPointF at = viewport->mapFromGlobal(wheel->globalPosition());
            QWheelEvent scroll(at, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            // This event passes through the same filter again, but the viewport's parent is its
            // scroll area and not a combo or spin box, so GuardedControl returns null and the
            // scroll goes through.
            QCoreApplication::sendEvent(viewport, &scroll);
        }
        event->accept();
        return true;
    }

private:
    using QObject::QObject;

    // The combo or spin box of a page that `widget` is or belongs to (the line edit inside it).
    static QWidget* GuardedControl(QWidget* widget) {
        QWidget* control = nullptr;
        // Looks at the widget and then at its direct parent, no further: the line edit of a spin
        // box finds the spin box in the second step. A null widget skips the loop.
        for (QWidget* w = widget; w && !control && w != widget->window(); w = w->parentWidget()) {
            if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
                control = w;
            else if (w != widget)
                break;
        }
        if (!control)
            return nullptr;
        // A control with no page among its ancestors keeps Qt's own wheel behaviour. The walk goes
        // on past windows, so a dialog whose parent is a page is covered too.
        for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
            if (qobject_cast<COverlapPage*>(w))
                return control;
        return nullptr;
    }
};

} // namespace

COverlapPage::COverlapPage(QWidget* parent) : QWidget(parent) {
    WheelGuard::Install();
    controlnames::InstallComboNames();
}

// The derived page's members are already destroyed here, while the child widgets live on until
// QWidget's destructor deletes them; an unblocked signal could still run code that uses those
// members.
COverlapPage::~COverlapPage() {
    // Whatever deletes the page, its controls report nothing more while they go.
    if (!m_closing)
        PrepareClose();
}

// A null parent keeps the one given to the constructor. Naming waits for OnInitDialog to build the
// controls, and the last update disables a button that was handed to SetApplyButton there.
bool COverlapPage::Create(QWidget* parent) {
    if (parent)
        setParent(parent);
    bool ok;
    {
        LoadingScope loading(m_loading);
        ok = OnInitDialog();
    }
    controlnames::NameControls(this);
    m_modified = false;
    UpdateApplyButton();
    return ok;
}

bool COverlapPage::OnInitDialog() { return UpdateData(false); }

void COverlapPage::MoveTo(const QPoint& point) {
    move(point);
    update();
}

bool COverlapPage::UpdateData(bool saveAndValidate) {
    // Reading does not raise the counter, so a control changed by DoDataExchange(true) still marks
    // the page as modified.
    if (saveAndValidate)
        return DoDataExchange(true);
    LoadingScope loading(m_loading);
    return DoDataExchange(false);
}

// The old button's connections to this page are cut first, or a click on it would still run Apply.
// With a null button the page still keeps its m_modified mark.
void COverlapPage::SetApplyButton(QAbstractButton* button) {
    if (m_applyButton)
        disconnect(m_applyButton, nullptr, this, nullptr);
    m_applyButton = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this] { Apply(); });
    UpdateApplyButton();
}

void COverlapPage::SetModified(bool modified) {
    // Only setting the mark is held back; clearing it works at any time. The test relies on
    // signals arriving directly, while the counter is raised: a queued one would come after
    // loading and count as an edit.
    if (modified && (m_loading > 0 || m_closing))
        return;
    m_modified = modified;
    UpdateApplyButton();
}

bool COverlapPage::DialogChanged(int result) {
    if (result != QDialog::Accepted)
        return false;
    SetModified();
    return true;
}

void COverlapPage::UpdateApplyButton() {
    if (m_applyButton)
        m_applyButton->setEnabled(m_modified);
}

// A closing page returns false without emitting applyDone. After a failed OnApply the mark stays
// as it was, so the user can correct the value and click again.
bool COverlapPage::Apply() {
    if (m_closing)
        return false;
    const bool ok = OnApply();
    if (ok)
        SetModified(false);
    emit applyDone(ok);
    return ok;
}

bool COverlapPage::OnApply() { return UpdateData(true); }

// Connects what exists at the time of the call, so controls built later, or a model given to an
// item view later, need another call. A control connected twice just calls SetModified twice, with
// the same result.
void COverlapPage::WatchChanges(QWidget* control) {
    if (!control)
        return;
    auto changed = [this] { SetModified(true); };
    if (control == m_applyButton)
        return;
    if (auto* w = qobject_cast<QLineEdit*>(control)) {
        connect(w, &QLineEdit::textChanged, this, changed);
    } else if (auto* w = qobject_cast<QPlainTextEdit*>(control)) {
        connect(w, &QPlainTextEdit::textChanged, this, changed);
    } else if (auto* w = qobject_cast<QTextEdit*>(control)) {
        connect(w, &QTextEdit::textChanged, this, changed);
    } else if (auto* w = qobject_cast<QSpinBox*>(control)) {
        // There is no return here, so the recursion below also connects the spin box's inner line
        // edit, and typing counts before the value itself changes.
        connect(w, &QSpinBox::valueChanged, this, changed);
    } else if (auto* w = qobject_cast<QDoubleSpinBox*>(control)) {
        connect(w, &QDoubleSpinBox::valueChanged, this, changed);
    } else if (auto* w = qobject_cast<QComboBox*>(control)) {
        connect(w, &QComboBox::currentIndexChanged, this, changed);
        if (w->isEditable())
            connect(w, &QComboBox::editTextChanged, this, changed);
        return; // its line edit and list view are parts of it
    } else if (auto* w = qobject_cast<QAbstractButton*>(control)) {
        // Push buttons act rather than change; checkable ones (checks, radios) change.
        if (w->isCheckable())
            connect(w, &QAbstractButton::toggled, this, changed);
    } else if (auto* w = qobject_cast<QAbstractSlider*>(control)) {
        connect(w, &QAbstractSlider::valueChanged, this, changed);
    } else if (auto* w = qobject_cast<QAbstractItemView*>(control)) {
        // Moving the selection is not among these signals; WatchChoice serves the lists where that
        // is an edit.
        if (QAbstractItemModel* model = w->model()) {
            connect(model, &QAbstractItemModel::dataChanged, this, changed);
            connect(model, &QAbstractItemModel::rowsInserted, this, changed);
            connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
            connect(model, &QAbstractItemModel::modelReset, this, changed);
        }
        return; // its in-place editors come and go; the model tells what changed
    }
    for (QObject* child : control->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            WatchChanges(w);
}

void COverlapPage::WatchChoice(QListWidget* list) {
    if (list)
        connect(list, &QListWidget::currentRowChanged, this, [this] { SetModified(true); });
}

// The flag goes first so that direct calls to SetModified and Apply are refused too, which blocked
// signals do not cover. Nothing here lifts the flag or the blocks, so the page cannot be used
// again.
void COverlapPage::PrepareClose() {
    m_closing = true;
    // Signals first: hiding a focused field ends its editing, which must reach nobody.
    blockSignals(true);
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    // An item view's model is not always a child of a widget of the page.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        if (view->model())
            view->model()->blockSignals(true);
    hide();
}

QString COverlapPage::FormatNumber(double value) {
    return QString::fromStdString(ShortestText(value));
}

QString COverlapPage::FormatNumber(float value) {
    return QString::fromStdString(ShortestText(value));
}

bool COverlapPage::ExchangeDouble(bool save, QLineEdit* edit, double& value) {
    if (!save) {
        edit->setText(FormatNumber(value));
        return true;
    }
    std::optional<double> read = numberedits::Take(edit);
    if (!read)
        return false;
    value = *read;
    return true;
}

bool COverlapPage::ExchangeFloat(bool save, QLineEdit* edit, float& value) {
    if (!save) {
        edit->setText(FormatNumber(value));
        return true;
    }
    double read = value;
    if (!ExchangeDouble(true, edit, read))
        return false;
    value = static_cast<float>(read);
    return true;
}

bool COverlapPage::ExchangeInt(bool save, QLineEdit* edit, int& value) {
    if (!save) {
        edit->setText(QString::number(value));
        return true;
    }
    std::optional<int> read = numberedits::TakeInt(edit);
    if (!read)
        return false;
    value = *read;
    return true;
}

// Works on a copy so that value survives a refusal of the text or the range: with limits 0 and 1,
// typing 5 leaves a stored 0.5 unchanged. Showing skips the range check, so a stored value outside
// the limits still appears.
bool COverlapPage::ExchangeDouble(bool save, QLineEdit* edit, double& value, double low, double high) {
    double read = value;
    if (!ExchangeDouble(save, edit, read))
        return false;
    if (save && !numberedits::InRange(edit, read, low, high))
        return false;
    value = read;
    return true;
}

bool COverlapPage::ExchangeFloat(bool save, QLineEdit* edit, float& value, double low, double high) {
    float read = value;
    if (!ExchangeFloat(save, edit, read))
        return false;
    // The limits are compared with the float already rounded: typing 0.1 tests
    // 0.10000000149011612.
    if (save && !numberedits::InRange(edit, read, low, high))
        return false;
    value = read;
    return true;
}

bool COverlapPage::ExchangeInt(bool save, QLineEdit* edit, int& value, int low, int high) {
    int read = value;
    if (!ExchangeInt(save, edit, read))
        return false;
    if (save && !numberedits::InRange(edit, read, low, high))
        return false;
    value = read;
    return true;
}

bool COverlapPage::ExchangeText(bool save, QLineEdit* edit, std::string& value) {
    if (save)
        value = edit->text().toStdString();
    else
        edit->setText(QString::fromStdString(value));
    return true;
}

// Any nonzero value shows as checked but reads back as 1, so a stored 2 becomes 1 after a save.
bool COverlapPage::ExchangeCheck(bool save, QAbstractButton* check, int& value) {
    if (save)
        value = check->isChecked() ? 1 : 0;
    else
        check->setChecked(value != 0);
    return true;
}

bool COverlapPage::ExchangeCombo(bool save, QComboBox* combo, int& index) {
    if (save)
        index = combo->currentIndex();
    else
        combo->setCurrentIndex(index);
    return true;
}
