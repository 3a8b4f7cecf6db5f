#pragma once
// "Hand written functions": the modal editor of the lines of a hand-written function (a network
// element's V(I), the dynamic motion's additional force, a MAGNET source's Mx, My, Mz). The
// caller fills m_lines, runs exec() and takes m_lines back when it returns Accepted. OK refuses
// lines the input-file reader of the kind would not read back as the same function.

#include "analysis/HandWrittenFunction.h"

#include <QDialog>
#include <QString>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CHandWrittenDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHandWrittenDlg(int mode, QWidget* parent = nullptr);

    // The lines being edited: filled by the caller before exec(), read after Accepted.
    std::vector<std::string> m_lines;
    QString m_editText;
    QString m_helpText;
    int m_mode;

    QLineEdit* LineEdit() const { return m_edit; }
    QComboBox* LineList() const { return m_list; }
    QLabel* HelpLabel() const { return m_help; }

    void OnNewLine();
    void OnCopyLine();
    void OnRemoveLine();
    void OnRemoveAll();
    void OnShiftDown();
    void OnShiftUp();

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnEditChanged(const QString& text);
    void OnSelectionChanged(int index);
    int Selected() const;
    void Select(int index);
    void Swap(int a, int b);

    QLabel* m_help = nullptr;
    QLineEdit* m_edit = nullptr;
    QComboBox* m_list = nullptr;
    bool m_initialised = false;
    bool m_showing = false; // values being written to the controls: no edit handler runs
};
