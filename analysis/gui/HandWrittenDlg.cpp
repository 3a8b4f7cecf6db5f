/*
 * Edits a list of text lines through one edit field, with a combo box to choose the line. Combo
 * item i stands for m_lines[i], and the field holds the text of the selected line. The line
 * commands change m_lines first, repeat the change in the combo and finish in Select, which
 * refreshes the field. While code writes to the controls, m_showing is set so that the change
 * handlers return at once. OK closes the dialog only when accept finds the lines readable.
 */
#include "analysis/gui/HandWrittenDlg.h"

#include "platform/Platform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Reads the text as UTF-8; OnEditChanged writes UTF-8 back through toStdString, so characters
// outside ASCII survive the trip between m_lines and the controls.
QString FromStd(const std::string& text) { return QString::fromStdString(text); }

} // namespace

CHandWrittenDlg::CHandWrittenDlg(int mode, QWidget* parent) : QDialog(parent), m_mode(mode) {
    setWindowTitle(QStringLiteral("Hand written functions"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("helpText"));
    m_help->setWordWrap(true);
    // QLabel by default guesses whether a text is rich text; fixed to plain, characters such as <
    // appear as written.
    m_help->setTextFormat(Qt::PlainText);
    m_help->setMinimumWidth(420);
    layout->addWidget(m_help);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("lineEdit"));
    m_edit->setAccessibleName(QStringLiteral("Selected line"));
    m_edit->setMaxLength(1000);
    layout->addWidget(m_edit);

    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("lines"));
    m_list->setAccessibleName(QStringLiteral("Lines"));
    layout->addWidget(m_list);

    auto* grid = new QGridLayout;
    // One row per command button: object name, caption, click handler and grid cell. A new command
    // needs only a row here and a handler without parameters.
    struct Button {
        const char* name;
        const char* text;
        void (CHandWrittenDlg::*handler)();
        int row, column;
    };
    const Button buttons[] = {
        {"newLine", "New line", &CHandWrittenDlg::OnNewLine, 0, 0},
        {"shiftUp", "Shift line Up", &CHandWrittenDlg::OnShiftUp, 0, 1},
        {"removeLine", "Remove line", &CHandWrittenDlg::OnRemoveLine, 0, 2},
        {"copyLine", "Copy line", &CHandWrittenDlg::OnCopyLine, 1, 0},
        {"shiftDown", "Shift line Down", &CHandWrittenDlg::OnShiftDown, 1, 1},
        {"removeAll", "Remove all", &CHandWrittenDlg::OnRemoveAll, 1, 2},
    };
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.text), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // A button in a QDialog is auto-default unless told otherwise and takes over Enter while
        // it has the focus; with that off, OK stays the default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.handler);
        grid->addWidget(button, b.row, b.column);
    }
    layout->addLayout(grid);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &CHandWrittenDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CHandWrittenDlg::reject);
    layout->addWidget(box);

    // textEdited fires for typing but not for setText, so refreshing the field does not come back
    // as an edit. The combo's currentIndexChanged fires for changes made in code too, hence the
    // m_showing guard.
    connect(m_edit, &QLineEdit::textEdited, this, &CHandWrittenDlg::OnEditChanged);
    connect(m_list, &QComboBox::currentIndexChanged, this, &CHandWrittenDlg::OnSelectionChanged);
}

void CHandWrittenDlg::showEvent(QShowEvent* event) {
    // The lines are not there yet in the constructor, so the controls are filled on the first
    // show. The flag keeps a later show from filling them again.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CHandWrittenDlg::OnInitDialog() {
    // Adding the first item to an empty combo makes it current and emits the signal, so the guard
    // must be up before the list is filled.
    m_showing = true;
    m_list->clear();
    for (const std::string& line : m_lines)
        m_list->addItem(FromStd(line));
    if (!m_lines.empty()) {
        m_list->setCurrentIndex(0);
        m_editText = FromStd(m_lines[0]);
    }
    m_helpText = FromStd(HandWrittenHelpText(m_mode));
    m_help->setText(m_helpText);
    m_edit->setText(m_editText);
    m_edit->setEnabled(!m_lines.empty());
    m_showing = false;
}

// Returns -1 when nothing is selected or the combo's index has no line behind it; callers must
// test for that before indexing m_lines.
int CHandWrittenDlg::Selected() const {
    const int index = m_list->currentIndex();
    return index >= 0 && index < static_cast<int>(m_lines.size()) ? index : -1;
}

// Expects -1 or a valid index into m_lines, with the combo already holding the matching item. -1
// empties the field, which is enabled only while there are lines.
void CHandWrittenDlg::Select(int index) {
    m_showing = true;
    m_list->setCurrentIndex(index);
    m_editText = index >= 0 ? FromStd(m_lines[static_cast<size_t>(index)]) : QString();
    m_edit->setText(m_editText);
    m_edit->setEnabled(!m_lines.empty());
    m_showing = false;
}

void CHandWrittenDlg::OnEditChanged(const QString& text) {
    const int index = Selected();
    if (m_showing || index < 0)
        return;
    m_editText = text;
    m_lines[static_cast<size_t>(index)] = text.toStdString();
    m_showing = true;
    m_list->setItemText(index, text);
    m_showing = false;
}

void CHandWrittenDlg::OnSelectionChanged(int) {
    if (m_showing)
        return;
    const int index = Selected();
    if (index >= 0)
        Select(index);
}

void CHandWrittenDlg::OnNewLine() {
    m_lines.push_back("<Edit this line>");
    m_showing = true;
    m_list->addItem(FromStd(m_lines.back()));
    m_showing = false;
    Select(static_cast<int>(m_lines.size()) - 1);
}

void CHandWrittenDlg::OnCopyLine() {
    const int index = Selected();
    if (index < 0)
        return;
    m_lines.push_back(m_lines[static_cast<size_t>(index)]);
    m_showing = true;
    m_list->addItem(FromStd(m_lines.back()));
    m_showing = false;
    Select(static_cast<int>(m_lines.size()) - 1);
}

void CHandWrittenDlg::OnRemoveLine() {
    if (platform::MessageBox("This command will remove the current line\nPress OK to continue or press Cancel to stop",
                             platform::MB_OKCANCEL) == platform::IDCANCEL)
        return;
    // The index is read after the question is answered. Afterwards the first line becomes current,
    // whichever was removed, or none when the list is now empty.
    const int index = Selected();
    if (index >= 0) {
        m_lines.erase(m_lines.begin() + index);
        m_showing = true;
        m_list->removeItem(index);
        m_showing = false;
    }
    Select(m_lines.empty() ? -1 : 0);
}

void CHandWrittenDlg::OnRemoveAll() {
    if (platform::MessageBox("This command will remove all lines\nPress OK to continue or press Cancel to stop",
                             platform::MB_OKCANCEL) == platform::IDCANCEL)
        return;
    m_lines.clear();
    m_showing = true;
    m_list->clear();
    m_showing = false;
    Select(-1);
}

void CHandWrittenDlg::Swap(int a, int b) {
    std::swap(m_lines[static_cast<size_t>(a)], m_lines[static_cast<size_t>(b)]);
    m_showing = true;
    m_list->setItemText(a, FromStd(m_lines[static_cast<size_t>(a)]));
    m_list->setItemText(b, FromStd(m_lines[static_cast<size_t>(b)]));
    m_showing = false;
    Select(b);
}

void CHandWrittenDlg::OnShiftDown() {
    const int index = Selected();
    if (index < 0)
        return;
    if (index + 1 == static_cast<int>(m_lines.size())) {
        platform::MessageBox("Line in bottom position");
        return;
    }
    Swap(index, index + 1);
}

void CHandWrittenDlg::OnShiftUp() {
    const int index = Selected();
    if (index < 0)
        return;
    if (index == 0) {
        platform::MessageBox("Line in top position");
        return;
    }
    Swap(index, index - 1);
}

void CHandWrittenDlg::accept() {
    // No line at all takes the function away; the page that uses the lines says what it needs.
    const std::string reason = m_lines.empty() ? std::string() : CheckFunctionLines(m_lines, HandWrittenRuleOf(m_mode));
    // Returning without calling QDialog::accept keeps the dialog open with the lines as typed, so
    // they can be corrected.
    if (!reason.empty()) {
        platform::MessageBox("The lines cannot be read back as written:\n" + reason,
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    QDialog::accept();
}
