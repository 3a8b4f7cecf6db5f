/*
 * Lets the user pick a folder in a tree or by typing, with the text field as the source of the
 * result. A move in the tree writes its path into the field, and a change of the field updates
 * m_path and the OK button; nothing flows back from field to tree, so the two cannot loop. OK
 * closes the dialog only when ValidateOrCreateFolder returns 0.
 */
#include "common/gui/PathDialog.h"

#include "app/FolderChooser.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

CPathDialog::CPathDialog(const QString& caption, const QString& title, const QString& initialFolder,
                         QWidget* parent)
    : QDialog(parent) {
    if (!caption.isEmpty())
        setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(title, this));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("folderEdit");
    layout->addWidget(m_edit);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setObjectName("folderTree");
    m_tree->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CPathDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &CPathDialog::EditChanged);
    // setModel creates the selection model, so this connection has to come after it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { SelectionChanged(); });

    const QString start = initialFolder.isEmpty() ? QDir::currentPath() : initialFolder;
    const QModelIndex index = m_model->index(start);
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    // Selecting the index has already put the model's form of the path in the field; this restores
    // the text as given, and is the only fill when the model has no such folder.
    m_edit->setText(start);
    resize(420, 480);
}

int CPathDialog::DoModal() { return exec() == QDialog::Accepted ? 1 : -1; }

void CPathDialog::SelectionChanged() {
    const QString path = m_model->filePath(m_tree->currentIndex());
    m_edit->setText(path);
}

void CPathDialog::EditChanged(const QString& text) {
    // m_path follows the typing even if the dialog is then cancelled, so it counts as a choice
    // only after DoModal has returned 1.
    m_path = text;
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty());
}

void CPathDialog::accept() {
    m_path = m_edit->text();
    if (folderChooser::ValidateOrCreateFolder(m_path.toStdString()) != 0) {
        m_edit->setFocus();
        return;
    }
    QDialog::accept();
}
