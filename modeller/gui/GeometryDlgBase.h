#pragma once
// Base of the geometry modeller's modeless dialogs. The view builds one of each with itself
// as m_pView and shows it for the edit mode; Start() is what opening the window does. OK and
// Cancel (also Escape and the close box) call OnOK and OnCancel and leave the window open:
// the dialog ends its mode by telling the view (EndMode), which then hides it. Built without a
// view, OK and Cancel are the plain ones of a dialog.

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

class CTOLVDoc;
class CTOLVView;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;

namespace geometryModelGUI {

class CGeometryDlgBase : public QDialog {
    Q_OBJECT
public:
    CGeometryDlgBase(CTOLVView* view, QWidget* parent, const QString& caption);

    // Opening the window: fields set as the dialog starts them, controls shown.
    virtual void Start() {}
    // Values to the controls (false) or back (true); false when a field was refused.
    bool UpdateData(bool save);

    void accept() override;
    void reject() override;

    CTOLVView* m_pView = nullptr;

protected:
    virtual bool DoDataExchange(bool /*save*/) { return true; }
    virtual void OnOK() {}
    virtual void OnCancel() {}
    CTOLVDoc* Doc() const;
    // Asks the view to end the edit mode once this call has returned.
    void EndMode();
    void Repaint();
    // A labelled edit in row `row` of `grid`; the label is its buddy, so its accessible name.
    QLineEdit* AddField(QGridLayout* grid, int row, const QString& label, const char* objectName,
                        QLabel** labelOut = nullptr);
    // The OK and Cancel buttons, below what the dialog holds.
    void AddOkCancel(QBoxLayout* layout);
    // A list of ids, one "+%d," entry each, with a row of buttons under it.
    QListWidget* AddIdList(QBoxLayout* layout, const QString& name,
                           const std::vector<std::pair<QString, std::function<void()>>>& buttons);
    static void AppendId(QListWidget* list, std::vector<int>& ids, int id);
    // Removes the current entry and its id, then makes the first entry current; false when
    // there is no current entry.
    static bool RemoveCurrentId(QListWidget* list, std::vector<int>& ids);
};

} // namespace geometryModelGUI
