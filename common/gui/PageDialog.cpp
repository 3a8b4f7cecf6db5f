/*
 * Puts a page in a modal dialog built on the stack. The constructor makes the page a child of the
 * dialog, so the page must come from the heap, and it is deleted with the dialog when
 * RunPageAsDialog returns.
 */
#include "common/gui/PageDialog.h"

#include "common/gui/OverlapPage.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

class CPageDialog : public QDialog {
public:
    CPageDialog(COverlapPage* page, const QString& title, QWidget* parent) : QDialog(parent), m_page(page) {
        setObjectName(QStringLiteral("CPageDialog"));
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        page->Create(this);
        layout->addWidget(page);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        // Enter in a grid cell ends the cell's edit; only the button itself closes the dialog.
        for (QAbstractButton* b : buttons->buttons())
            if (auto* push = qobject_cast<QPushButton*>(b))
                push->setAutoDefault(false);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    void accept() override {
        // An unchanged page skips Apply, so its OnApply does not run; a failed Apply keeps the
        // dialog open with the page still live.
        if (m_page->IsModified() && !m_page->Apply())
            return;
        // Must come before the base call, which hides the dialog and so ends the edit of a focused
        // field.
        m_page->PrepareClose();
        QDialog::accept();
    }
    void reject() override {
        m_page->PrepareClose();
        QDialog::reject();
    }

private:
    COverlapPage* m_page;
};

} // namespace

int RunPageAsDialog(COverlapPage* page, const QString& title, QWidget* parent) {
    CPageDialog dialog(page, title, parent);
    return dialog.exec();
}
