/*
 * Collects a solver run's output in a read-only, non-modal window: Begin empties and shows it,
 * Append adds text at the end and End writes a closing line.
 */
#include "app/gui/SolverConsole.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

CSolverConsole::CSolverConsole(QWidget* parent) : QDialog(parent), m_pText(new QPlainTextEdit(this)) {
    setWindowTitle(tr("Vendralume solver"));
    setModal(false);
    m_pText->setReadOnly(true);
    m_pText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Beyond 20000 lines the oldest are dropped, so Text() may lack the start of a long run.
    m_pText->setMaximumBlockCount(20000);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pText);
    layout->addWidget(buttons);
    resize(720, 420);
}

void CSolverConsole::Begin() {
    m_pText->clear();
    show();
    raise();
}

void CSolverConsole::Append(const QString& text) {
    // Text goes in at the cursor, which the user may have moved by clicking or selecting.
    m_pText->moveCursor(QTextCursor::End);
    m_pText->insertPlainText(text);
    m_pText->verticalScrollBar()->setValue(m_pText->verticalScrollBar()->maximum());
}

void CSolverConsole::End(bool started) {
    Append(started ? tr("\n--- end of run ---\n") : tr("\n--- the solver did not start ---\n"));
}

QString CSolverConsole::Text() const { return m_pText->toPlainText(); }
