#pragma once
// The base of every page shown in the two panels of the main window. The pattern each page
// follows:
//   - OnInitDialog builds the controls, then UpdateData(false) shows the model's values;
//     nothing done while the page opens or while values are shown counts as a change.
//   - The page's "Apply" button (SetApplyButton) is disabled at open. Any change of a watched
//     control (WatchChanges) enables it.
//   - Apply() calls OnApply: the page takes its controls (UpdateData(true)), checks, writes
//     the model and returns true; Apply then disables the button again. A failed OnApply
//     (a refused value, say) returns false and the button stays enabled.
//   - A dialog the page opens changes the page only when it ends with OK (DialogChanged).
//   - The wheel over a page scrolls it: a combo or spin box turns with the wheel only while it
//     has the focus, and what it changes then is a change like any other.
//   - A page that is closed (PrepareClose, done by the panel views before they delete it)
//     commits nothing: its controls' signals are blocked first, so a focused field's
//     "editing finished" cannot reach the model, which may already be gone.

#include <QAbstractButton>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <type_traits>

class QComboBox;
class QLineEdit;
class QListWidget;

class COverlapPage : public QWidget {
    Q_OBJECT
public:
    explicit COverlapPage(QWidget* parent = nullptr);
    ~COverlapPage() override;

    // Builds the page as a child of `parent` (the panel view): OnInitDialog with changes not
    // counted. Returns what OnInitDialog returns.
    bool Create(QWidget* parent);
    // Moves the page's top-left corner to `point` of its parent, keeping its size.
    void MoveTo(const QPoint& point);

    // Controls to values (save) or values to controls (!save) through DoDataExchange. Showing
    // values never counts as a change. False when a control holds a refused value.
    bool UpdateData(bool saveAndValidate = true);

    // ---- the Apply rule ----
    void SetApplyButton(QAbstractButton* button);
    QAbstractButton* ApplyButton() const { return m_applyButton; }
    // Enables Apply; ignored while the page opens, shows values, or closes.
    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }
    // The end of a dialog the page opened, as exec() or DoModal() returned it: OK (Accepted) is a
    // change of the page and enables Apply; Cancel, Escape or the close box leave the page as it
    // was. True for OK. A dialog that edits the page's values works on a copy taken back on OK.
    bool DialogChanged(int result);
    // Runs OnApply; on success disables Apply. Returns OnApply's result. The button given to
    // SetApplyButton runs it once per click: a page never connects that button itself.
    bool Apply();
    // Connects the change signals of `control` (and every control inside it) to SetModified:
    // line and text edits, spin boxes, combo boxes, check and radio buttons, sliders and the
    // models of item views (grids: cell edits, inserted and removed rows).
    void WatchChanges(QWidget* control);
    // A list whose row is a value (a kind, a format, a type) rather than a place to look:
    // choosing another row is an edit. Lists that only pick what the page shows are not watched.
    void WatchChoice(QListWidget* list);

    // ---- closing ----
    // Blocks the signals of the page and its controls and hides it: nothing the controls do
    // from now on reaches the model. The panel views call it before deleting the page.
    void PrepareClose();
    bool IsClosing() const { return m_closing; }

    // A page whose panel never makes it smaller than its minimum size (a list, whose buttons and
    // first rows stay in reach while an item's editor takes the room it can).
    virtual bool KeepsItsHeight() const { return false; }

    // Number shown in the shortest form that reads back to the same double.
    static QString FormatNumber(double value);
    // A value held as float, shown in the shortest form that reads back to the same float
    // (0.1, not the 0.10000000149011612 of its widening to double).
    static QString FormatNumber(float value);
    // Whole numbers take the double form (an int would otherwise fit both overloads).
    template <typename T>
        requires std::is_integral_v<T>
    static QString FormatNumber(T value) { return FormatNumber(static_cast<double>(value)); }

signals:
    // After every run of OnApply through Apply, with its result.
    void applyDone(bool ok);

protected:
    // Builds the controls; the base shows the values (UpdateData(false)) and returns true.
    virtual bool OnInitDialog();
    // Moves values between the controls and the page's members or the model; false when a
    // control holds a value that is refused (the helpers below have shown why).
    virtual bool DoDataExchange(bool /*saveAndValidate*/) { return true; }
    // Writes the page back: the base takes the controls (UpdateData(true)) and returns the result.
    virtual bool OnApply();

    // Exchange helpers for DoDataExchange. Reading a field that is not a number shows "Enter a
    // number." ("Enter an integer."), selects the field and returns false, the value untouched.
    bool ExchangeDouble(bool save, QLineEdit* edit, double& value);
    // For members held as float: shown in the float's shortest form, read as a double, stored rounded.
    bool ExchangeFloat(bool save, QLineEdit* edit, float& value);
    bool ExchangeInt(bool save, QLineEdit* edit, int& value);
    // The same, a value outside low..high refused with "Enter a number between %1 and %2."
    // ("Enter an integer between %1 and %2.").
    bool ExchangeDouble(bool save, QLineEdit* edit, double& value, double low, double high);
    bool ExchangeFloat(bool save, QLineEdit* edit, float& value, double low, double high);
    bool ExchangeInt(bool save, QLineEdit* edit, int& value, int low, int high);
    bool ExchangeText(bool save, QLineEdit* edit, std::string& value);
    bool ExchangeCheck(bool save, QAbstractButton* check, int& value);
    bool ExchangeCombo(bool save, QComboBox* combo, int& index);

    // True while the page opens or shows values (changes are not counted).
    bool IsLoading() const { return m_loading > 0; }

private:
    void UpdateApplyButton();

    QPointer<QAbstractButton> m_applyButton;
    bool m_modified = false;
    bool m_closing = false;
    int m_loading = 0;
};
