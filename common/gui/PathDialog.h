#pragma once
// The folder chooser: a folder tree with an edit box above it, so that a folder may also be
// typed, one that does not exist yet included; a missing folder is created after a question.
// The text of the edit box is what counts, whatever the tree shows.

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

class CPathDialog : public QDialog {
    Q_OBJECT
public:
    // `caption` is the window caption, `title` the text above the edit box; an empty initial
    // folder starts at the current directory.
    CPathDialog(const QString& caption, const QString& title, const QString& initialFolder,
                QWidget* parent = nullptr);

    // IDOK (1) when a folder was chosen, else -1.
    int DoModal();
    QString GetPathName() const { return m_path; }

public slots:
    void accept() override;

private:
    void SelectionChanged();
    void EditChanged(const QString& text);

    QLineEdit* m_edit = nullptr;
    QTreeView* m_tree = nullptr;
    QFileSystemModel* m_model = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QString m_path;
};
