/*
 * Edits an external circuit network on a working copy, m_work, which is filled when the page opens
 * and copied back as a whole by OnApply. Row n of the element list stands for element n of m_work,
 * and each typed field goes straight into the selected element and its list text. m_busy is set
 * while code changes the list, so that only the user's selection reaches OnElementSelected, which
 * may open a dialog. Equations, switch times and tables have dialogs of their own; each works on
 * copies and hands its result to m_work on OK, so it still waits for Apply.
 */
#include "sources/gui/NetworkDlg.h"
#include "common/gui/GridRows.h"

#include "analysis/gui/HandWrittenDlg.h"
#include "app/TOLVDoc.h"
#include "common/LineFunctions.h"
#include "common/gui/ControlNames.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace externalCircuitConnection;
using controlnames::NewCaption;
using pagelayout::OkCancel;

namespace {

// Largest table id; OnIdEdited and CNetworkTableDlg::accept both hold to it.
constexpr int kMaxTableId = 1000000;

// The position of a text is its NET_ kind: the combo box row is stored directly as an element's
// m_kind. A new text must therefore sit at the index of its constant.
const char* const kKindTexts[15] = {"FEM Element",
                                    "R Resistance",
                                    "L Inductance",
                                    "M Mutual ind.",
                                    "C Capacitance",
                                    "CPS Current source element",
                                    "VPS Voltage source element",
                                    "D1 Dyode type 1",
                                    "D2 Dyode type 2",
                                    "EQ Nonlin. given by equation",
                                    "SETV Initial applied voltage",
                                    "SETI Initial current of V source",
                                    "SWITCH Switch R",
                                    "TABLE Nonlin. I-V",
                                    "VR Time depend. R"};


// The hand-written function editor in its network-element mode (the V(I) function).
bool EditLinesHandWritten(QWidget* parent, std::vector<std::string>& lines)
{
    CHandWrittenDlg dialog(0, parent);
    // The dialog edits its own copy, so Cancel leaves the caller's lines as they were.
    dialog.m_lines = lines;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    lines = dialog.m_lines;
    return true;
}

// Holds the one line editor shared by all network pages. It is returned by reference so that
// SetLineEditor can replace it, and created on first use, which makes it independent of the
// initialization order of other statics.
CExternalConnectionNetworkDlg::LineEditor& LineEditorHook()
{
    static CExternalConnectionNetworkDlg::LineEditor editor = EditLinesHandWritten;
    return editor;
}

} // namespace

void CExternalConnectionNetworkDlg::SetLineEditor(LineEditor editor)
{
    // An empty function brings back the built-in editor. The hook is thus never empty, and
    // EditEquationLines can call it unchecked.
    LineEditorHook() = editor ? std::move(editor) : LineEditor(EditLinesHandWritten);
}

// The network is held by reference and must outlive the page. The document may be null; the switch
// dialog then offers no time evolutions.
CExternalConnectionNetworkDlg::CExternalConnectionNetworkDlg(CExternalConnectionNetwork& network, CTOLVDoc* doc)
    : m_network(network), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CExternalConnectionNetworkDlg"));
}

// Builds the controls, copies the network, fills the list and connects the list's signals last.
bool CExternalConnectionNetworkDlg::OnInitDialog()
{
    auto* layout = new QVBoxLayout(this);
    m_elementList = new QListWidget(this);
    m_elementList->setMinimumHeight(150);
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    m_elementList->setFont(fixed);
    layout->addWidget(NewCaption(QStringLiteral("Network elements list:"), m_elementList, this));
    layout->addWidget(m_elementList);
    auto* listButtons = new QHBoxLayout;
    QPushButton* add = pagelayout::Button(this, QStringLiteral("New"), listButtons);
    QPushButton* remove = pagelayout::Button(this, QStringLiteral("Delete"), listButtons);
    QPushButton* up = pagelayout::Button(this, QStringLiteral("Shift Up"), listButtons);
    QPushButton* down = pagelayout::Button(this, QStringLiteral("Shift Down"), listButtons);
    listButtons->addStretch(1);
    layout->addLayout(listButtons);

    auto* grid = new QGridLayout;
    m_kindList = new QComboBox(this);
    for (const char* text : kKindTexts)
        m_kindList->addItem(QString::fromLatin1(text));
    grid->addWidget(NewCaption(QStringLiteral("Type:"), m_kindList, this), 0, 0);
    grid->addWidget(m_kindList, 0, 1, 1, 3);
    // Starting captions only; ShowKindFields replaces them according to the element's kind.
    const char* names[F_COUNT] = {"ID:", "Start:", "End:", "", "", "FEM ID:"};
    for (int i = 0; i < F_COUNT; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setMaximumWidth(130);
        m_labels[i] = NewCaption(QString::fromLatin1(names[i]), m_fields[i], this);
        // Two caption and field pairs share a row: field 3 has its caption in row 2, column 2, and
        // its edit in column 3.
        const int row = 1 + i / 2, col = (i % 2) * 2;
        grid->addWidget(m_labels[i], row, col);
        grid->addWidget(m_fields[i], row, col + 1);
        // textEdited reports typing only. LoadFields can therefore set the texts without writing
        // them back into the element.
        connect(m_fields[i], &QLineEdit::textEdited, this, [this, i] { OnFieldEdited(i); });
    }
    grid->setColumnStretch(4, 1);
    layout->addLayout(grid);
    auto* values = new QGridLayout;
    m_regionFactorEdit = new QLineEdit(this);
    m_regionParallelEdit = new QLineEdit(this);
    m_thetaEdit = new QLineEdit(this);
    values->addWidget(NewCaption(QStringLiteral("Region factor:"), m_regionFactorEdit, this), 0, 0);
    values->addWidget(m_regionFactorEdit, 0, 1);
    values->addWidget(NewCaption(QStringLiteral("Region parallel:"), m_regionParallelEdit, this), 1, 0);
    values->addWidget(m_regionParallelEdit, 1, 1);
    values->addWidget(NewCaption(QStringLiteral("Theta Network:"), m_thetaEdit, this), 2, 0);
    values->addWidget(m_thetaEdit, 2, 1);
    values->setColumnStretch(2, 1);
    layout->addLayout(values);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    // From here on every change goes to the copy, and m_network keeps its state until OnApply.
    m_work = m_network;
    m_regionFactor = m_work.m_regionFactor;
    m_regionParallel = m_work.m_regionParallel;
    m_theta = m_work.m_theta;
    for (auto& element : m_work.m_elements) {
        // The list shows m_text, so it is rebuilt from the element's values before it is used.
        element->FormatLine();
        m_elementList->addItem(QString::fromStdString(element->m_text));
    }
    m_busy = true;
    if (m_work.m_elements.empty()) {
        m_elementList->setEnabled(false);
        // With no element to show, the fields get starting values, which OnNew turns into the
        // first element: a FEM element with id 1 between nodes 1 and 2.
        m_fields[F_ID]->setText(QStringLiteral("1"));
        m_fields[F_START]->setText(QStringLiteral("1"));
        m_fields[F_END]->setText(QStringLiteral("2"));
        m_fields[F_INT1]->setText(QStringLiteral("0"));
        m_kindList->setCurrentIndex(NET_FEM);
        ShowKindFields(NET_FEM);
    } else {
        // Opening shows the first element; its dialogs wait for the user's choice.
        m_elementList->setCurrentRow(0);
        LoadFields(*m_work.m_elements.front());
    }
    m_busy = false;

    // New, Delete and Shift change the current row themselves with m_busy set. Without this test
    // they would open the dialog of an equation, switch or table element.
    connect(m_elementList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_busy)
            OnElementSelected(row);
    });
    // activated comes from the user alone, so setCurrentIndex elsewhere opens no dialog. It also
    // comes when the same kind is picked again, which is how the dialog of the selected element
    // can be reopened.
    connect(m_kindList, &QComboBox::activated, this, [this](int kind) { OnKindChosen(kind); });
    connect(add, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(up, &QPushButton::clicked, this, [this] { OnShift(true); });
    connect(down, &QPushButton::clicked, this, [this] { OnShift(false); });
    WatchChanges(m_regionFactorEdit);
    WatchChanges(m_regionParallelEdit);
    WatchChanges(m_thetaEdit);
    return COverlapPage::OnInitDialog();
}

// Covers just the three values of the whole network; the element fields are stored by
// OnFieldEdited as they are typed. The first value out of its range ends the exchange with false.
bool CExternalConnectionNetworkDlg::DoDataExchange(bool save)
{
    if (!ExchangeDouble(save, m_regionFactorEdit, m_regionFactor, 1.0, 1000000.0))
        return false;
    if (!ExchangeDouble(save, m_regionParallelEdit, m_regionParallel, 1.0, 1000000.0))
        return false;
    return ExchangeDouble(save, m_thetaEdit, m_theta, 0.0, 1.0);
}

// The one place that writes the caller's network. If a value is refused, nothing of the working
// copy reaches it.
bool CExternalConnectionNetworkDlg::OnApply()
{
    if (!UpdateData(true))
        return false;
    m_work.m_regionFactor = m_regionFactor;
    m_work.m_regionParallel = m_regionParallel;
    m_work.m_theta = m_theta;
    m_network = m_work;
    return true;
}

// Gives the element of the current row, or null when there is none. The pointer leads into m_work
// and must not be used after that element is deleted.
CExternalConnectionNetworkElement* CExternalConnectionNetworkDlg::Selected()
{
    const int row = m_elementList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_work.m_elements.size()))
        return nullptr;
    return m_work.m_elements[static_cast<size_t>(row)].get();
}

// Starts from ID, Start and End, lets the kind add or hide fields, then applies the result to
// every field, so nothing remains from the kind shown before. A kind without a case, such as TR,
// shows just those three.
void CExternalConnectionNetworkDlg::ShowKindFields(int kind)
{
    const char* labels[F_COUNT] = {"ID:", "Start:", "End:", "", "", ""};
    bool shown[F_COUNT] = {true, true, true, false, false, false};
    switch (kind) {
    case NET_FEM: labels[F_INT1] = "FEM ID:"; shown[F_INT1] = true; break;
    case NET_R: labels[F_FLOAT1] = "R [Ohm]:"; shown[F_FLOAT1] = true; break;
    case NET_L: labels[F_FLOAT1] = "L [H]:"; shown[F_FLOAT1] = true; break;
    case NET_M:
        // A mutual inductance keeps the two inductances it couples in the members that hold the
        // start and end nodes of other kinds.
        labels[F_START] = "L1 :";
        labels[F_END] = "L2 :";
        labels[F_FLOAT1] = "M12 [H]:";
        shown[F_FLOAT1] = true;
        break;
    case NET_C: labels[F_FLOAT1] = "C [F]:"; shown[F_FLOAT1] = true; break;
    case NET_CPS:
    case NET_VPS: labels[F_INT1] = "Time ID:"; shown[F_INT1] = true; break;
    case NET_D1:
        labels[F_FLOAT1] = "+R [Ohm]:";
        labels[F_FLOAT2] = "-R [Ohm]:";
        shown[F_FLOAT1] = shown[F_FLOAT2] = true;
        break;
    case NET_D2:
        labels[F_FLOAT1] = "U [V]:";
        labels[F_FLOAT2] = "I [A]:";
        shown[F_FLOAT1] = shown[F_FLOAT2] = true;
        break;
    case NET_SETV:
    case NET_SETI:
        // An initial value has no nodes, so both fields are hidden; OnNew stores 0 for them.
        labels[F_START] = labels[F_END] = "";
        shown[F_START] = shown[F_END] = false;
        labels[F_FLOAT1] = kind == NET_SETV ? "Vi [V]:" : "Ii [A]:";
        shown[F_FLOAT1] = true;
        break;
    case NET_SWITCH:
        labels[F_FLOAT1] = "R_On [Ohm]:";
        labels[F_FLOAT2] = "R_Off [Ohm]:";
        shown[F_FLOAT1] = shown[F_FLOAT2] = true;
        break;
    case NET_TAB: labels[F_INT1] = "TABLE ID:"; shown[F_INT1] = true; break;
    // Unlike the current and voltage sources, VR has its time id in the first real field, and
    // OnNew reads it from there.
    case NET_VR: labels[F_FLOAT1] = "Time ID:"; shown[F_FLOAT1] = true; break;
    default: break;
    }
    for (int i = 0; i < F_COUNT; ++i) {
        m_labels[i]->setText(QString::fromLatin1(labels[i]));
        // The accessible name has to follow the caption, since the same field means different
        // things from kind to kind.
        controlnames::Name(m_fields[i], QString::fromLatin1(labels[i]));
        m_fields[i]->setVisible(shown[i]);
        m_labels[i]->setVisible(shown[i]);
    }
}

void CExternalConnectionNetworkDlg::LoadFields(const CExternalConnectionNetworkElement& e)
{
    m_fields[F_ID]->setText(QString::number(e.m_id));
    m_fields[F_START]->setText(QString::number(e.m_startNode));
    m_fields[F_END]->setText(QString::number(e.m_endNode));
    m_fields[F_FLOAT1]->setText(numberedits::Shortest(e.m_value1));
    m_fields[F_FLOAT2]->setText(numberedits::Shortest(e.m_value2));
    // m_value1 fills both the real and the whole-number field, because the kind decides later
    // which of them is visible. The whole-number text drops the fraction: 3.0 shows as 3, 2.5 as
    // 2.
    m_fields[F_INT1]->setText(QString::number(static_cast<int>(e.m_value1)));
    // TR has no entry in the list.
    m_kindList->setCurrentIndex(e.m_kind >= 0 && e.m_kind < m_kindList->count() ? e.m_kind : -1);
    ShowKindFields(e.m_kind);
}

// To be called after any change of an element, as the list text does not follow by itself. A row
// outside the list is ignored, so callers can pass the current row unchecked.
void CExternalConnectionNetworkDlg::RefreshRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_work.m_elements.size()))
        return;
    auto& e = *m_work.m_elements[static_cast<size_t>(row)];
    e.FormatLine();
    m_busy = true;
    m_elementList->item(row)->setText(QString::fromStdString(e.m_text));
    m_busy = false;
}

// Runs the line editor on a copy and returns false, with the lines untouched, when it is
// cancelled. A text that is too long is cut after a warning: with two lines over the limit, the
// last two are dropped.
bool CExternalConnectionNetworkDlg::EditEquationLines(std::vector<std::string>& lines)
{
    std::vector<std::string> edited = lines;
    if (!LineEditorHook()(this, edited))
        return false;
    if (static_cast<int>(edited.size()) > kMaxEquationLines) {
        platform::MessageBox("An equation holds at most " + std::to_string(kMaxEquationLines) +
                                 " lines; the lines after line " + std::to_string(kMaxEquationLines) +
                                 " are left out.",
                             platform::MB_ICONWARNING);
        edited.resize(kMaxEquationLines);
    }
    lines = edited;
    return true;
}

// Serves both a choice in the combo box and, through OnElementSelected, the selection of an
// element. It shows the kind's fields, opens the dialog of an equation, switch or table, and
// stores the kind in the selected element. Without a selected element only the fields and the kept
// equation lines can change.
void CExternalConnectionNetworkDlg::OnKindChosen(int kind)
{
    if (kind < 0 || kind >= m_kindList->count())
        return;
    ShowKindFields(kind);
    CExternalConnectionNetworkElement* e = Selected();
    // A dialog's Cancel changes nothing; only another kind or a dialog's OK is a change.
    const int before = e ? e->m_kind : kind;
    if (kind == NET_EQ) {
        if (e) {
            // The selected element's own lines are edited and stored back.
            std::vector<std::string> lines(e->m_equationLines.begin(),
                                           e->m_equationLines.begin() + std::clamp(e->m_equationLineCount, 0, kMaxEquationLines));
            // An element that is only now becoming an equation starts with the lines last edited
            // on this page.
            if (e->m_kind != NET_EQ)
                lines = m_workingLines;
            if (EditEquationLines(lines)) {
                for (int i = 0; i < static_cast<int>(lines.size()); ++i)
                    e->SetEquationLine(i, lines[static_cast<size_t>(i)]);
                // The loop overwrites only as many lines as were edited. Going from five lines to
                // two, the count is what cuts off the other three.
                e->m_equationLineCount = static_cast<int>(lines.size());
                m_workingLines = lines;
                SetModified(true);
            }
        } else {
            // With no element selected the lines are kept in m_workingLines, from which OnNew
            // fills a new equation.
            EditEquationLines(m_workingLines);
        }
    } else if (kind == NET_SWITCH) {
        if (!e)
            return;
        // The dialog gets the element itself and writes to it on OK.
        CExternalConnectionNetworkElementSwitchDlg dialog(*e, m_pDoc, this);
        DialogChanged(dialog.exec());
    } else if (kind == NET_TAB) {
        if (!e)
            return;
        std::optional<int> asked = ToInt(m_fields[F_INT1]->text().toStdString());
        // The dialog works on the tables of m_work, so new or deleted tables also wait for Apply.
        // A field that does not read as a number asks for table 0.
        CNetworkTableDlg dialog(m_work, asked.value_or(0), this);
        if (DialogChanged(dialog.exec())) {
            m_fields[F_INT1]->setText(QString::number(dialog.ChosenId()));
            // setText raises no textEdited, so OnFieldEdited does not run and the element has to
            // be given the chosen id here.
            e->m_value1 = dialog.ChosenId();
        }
    }
    if (e) {
        e->m_kind = kind;
        RefreshRow(m_elementList->currentRow());
        if (kind != before)
            SetModified(true);
    }
}

// Loads the selected element and then passes its own kind to OnKindChosen, which opens the editor
// of an equation, switch or table element. As the kind is unchanged, selecting alone does not mark
// the page as modified. A kind without a list entry stops after loading.
void CExternalConnectionNetworkDlg::OnElementSelected(int row)
{
    if (row < 0 || row >= static_cast<int>(m_work.m_elements.size()))
        return;
    const auto& e = *m_work.m_elements[static_cast<size_t>(row)];
    LoadFields(e);
    if (e.m_kind >= 0 && e.m_kind < m_kindList->count())
        OnKindChosen(e.m_kind);
}

// Runs at each keystroke and writes the value into the selected element, its list row and the
// modified state. Without a selection the text just stays in the field, where OnNew will read it.
void CExternalConnectionNetworkDlg::OnFieldEdited(int field)
{
    CExternalConnectionNetworkElement* e = Selected();
    if (!e)
        return;
    const std::string text = m_fields[field]->text().toStdString();
    // A field that does not read yet keeps the element's value until it does.
    if (field == F_FLOAT1 || field == F_FLOAT2) {
        std::optional<double> v = ToReal(text);
        if (!v)
            return;
        (field == F_FLOAT1 ? e->m_value1 : e->m_value2) = *v;
    } else {
        std::optional<int> v = ToInt(text);
        if (!v)
            return;
        switch (field) {
        case F_ID: e->m_id = *v; break;
        case F_START: e->m_startNode = *v; break;
        case F_END: e->m_endNode = *v; break;
        // The whole-number field shares m_value1 with the first real field, so a typed FEM, time
        // or table id ends up in the same member as a resistance.
        default: e->m_value1 = *v; break;
        }
    }
    RefreshRow(m_elementList->currentRow());
    SetModified(true);
}

// Makes a new element from whatever the fields show, so they act as a template: with an element
// selected, New copies its visible values. Text that does not read counts as 0. Members the kind
// does not use keep the defaults of a fresh element.
void CExternalConnectionNetworkDlg::OnNew()
{
    // No kind shown (a TR element was selected): a new element starts as FEM.
    const int kind = m_kindList->currentIndex() >= 0 ? m_kindList->currentIndex() : NET_FEM;
    auto read = [this](int f) { return ToReal(m_fields[f]->text().toStdString()).value_or(0.0); };
    auto readInt = [this](int f) { return ToInt(m_fields[f]->text().toStdString()).value_or(0); };
    auto e = std::make_unique<CExternalConnectionNetworkElement>();
    e->m_id = readInt(F_ID);
    e->m_startNode = readInt(F_START);
    e->m_endNode = readInt(F_END);
    switch (kind) {
    case NET_D1:
    case NET_D2:
    case NET_SWITCH:
        e->m_value1 = read(F_FLOAT1);
        e->m_value2 = read(F_FLOAT2);
        break;
    case NET_SETV:
    case NET_SETI:
        // The hidden node fields may still hold text from another kind, so the nodes are set to 0
        // instead of being read.
        e->m_startNode = e->m_endNode = 0;
        e->m_value1 = read(F_FLOAT1);
        break;
    case NET_R: case NET_L: case NET_M: case NET_C: case NET_VR: case NET_TR: e->m_value1 = read(F_FLOAT1); break;
    case NET_FEM: case NET_CPS: case NET_VPS: case NET_TAB: e->m_value1 = readInt(F_INT1); break;
    case NET_EQ: {
        // Limits the kept lines to what an element can hold.
        const int count = std::min(static_cast<int>(m_workingLines.size()), kMaxEquationLines);
        for (int i = 0; i < count; ++i)
            e->SetEquationLine(i, m_workingLines[static_cast<size_t>(i)]);
        e->m_equationLineCount = count;
        break;
    }
    default: break;
    }
    e->m_kind = kind;
    // The kind must be set before this, and the text must be taken before the element is moved
    // into the vector below.
    e->FormatLine();
    m_elementList->setEnabled(true);
    // The row is added before its element, and selecting it would open the dialog of an equation,
    // switch or table; m_busy holds the handler back through both steps.
    m_busy = true;
    m_elementList->addItem(QString::fromStdString(e->m_text));
    m_work.m_elements.push_back(std::move(e));
    m_elementList->setCurrentRow(m_elementList->count() - 1);
    m_busy = false;
    // Has an effect when no kind was shown, because the combo box must then change to FEM.
    m_kindList->setCurrentIndex(kind);
    SetModified(true);
}

// Removes the element and its row together and goes to the first remaining element without opening
// its dialog. After the last one is gone the fields keep their text for OnNew, and the list stays
// disabled until then.
void CExternalConnectionNetworkDlg::OnDelete()
{
    const int row = m_elementList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_work.m_elements.size()))
        return;
    m_work.m_elements.erase(m_work.m_elements.begin() + row);
    m_busy = true;
    delete m_elementList->takeItem(row);
    m_elementList->setCurrentRow(m_work.m_elements.empty() ? -1 : 0);
    m_busy = false;
    if (!m_work.m_elements.empty())
        LoadFields(*m_work.m_elements.front());
    else
        m_elementList->setEnabled(false);
    SetModified(true);
}

// Swaps the element with its neighbour and lets the selection follow it. Moving row 2 up swaps it
// with row 1, rebuilds both texts and makes row 1 current. At either end a message is shown and
// the order stays.
void CExternalConnectionNetworkDlg::OnShift(bool up)
{
    const int row = m_elementList->currentRow();
    const int count = static_cast<int>(m_work.m_elements.size());
    if (row < 0 || row >= count)
        return;
    if (up && row == 0) {
        platform::MessageBox("Element in top position");
        return;
    }
    if (!up && row == count - 1) {
        platform::MessageBox("Element in bottom position");
        return;
    }
    const int other = up ? row - 1 : row + 1;
    std::swap(m_work.m_elements[static_cast<size_t>(row)], m_work.m_elements[static_cast<size_t>(other)]);
    RefreshRow(row);
    RefreshRow(other);
    // The moved element is already known to the user, so following it must not open its dialog.
    m_busy = true;
    m_elementList->setCurrentRow(other);
    m_busy = false;
    LoadFields(*m_work.m_elements[static_cast<size_t>(other)]);
    SetModified(true);
}

// ---- switch dialog ----

CExternalConnectionNetworkElementSwitchDlg::CExternalConnectionNetworkElementSwitchDlg(
    CExternalConnectionNetworkElement& element, CTOLVDoc* doc, QWidget* parent)
    : QDialog(parent), m_element(element)
{
    // The controls hold the edited values until accept writes them to the element, which is kept
    // by reference and must outlive the dialog. Cancel leaves it unchanged.
    setObjectName(QStringLiteral("CExternalConnectionNetworkElementSwitchDlg"));
    setWindowTitle(QStringLiteral("Dialog"));
    auto* layout = new QGridLayout(this);
    m_cycle = numberedits::Make(this, "cycle");
    layout->addWidget(NewCaption(QStringLiteral("Cyclic:"), m_cycle, this), 0, 0);
    layout->addWidget(m_cycle, 0, 1);
    m_phase = new QComboBox(this);
    m_phase->addItem(QStringLiteral("0: sec"));
    m_phase->addItem(QStringLiteral("1: deg"));
    layout->addWidget(NewCaption(QStringLiteral("Phase Op:"), m_phase, this), 1, 0);
    layout->addWidget(m_phase, 1, 1);
    m_time = new QComboBox(this);
    layout->addWidget(NewCaption(QStringLiteral("Time ID:"), m_time, this), 2, 0);
    layout->addWidget(m_time, 2, 1);
    auto* group = new QGroupBox(QStringLiteral("On/Off time definition"), this);
    auto* g = new QVBoxLayout(group);
    m_grid = new CTableCtrl(group);
    m_grid->setAccessibleName(QStringLiteral("On/Off time definition"));
    m_grid->SetColumns("On Time [s],77,1;Off Time [s],77,1");
    m_grid->SetAllColumnsKind(CTableCtrl::ColumnKind::Real);
    m_grid->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_grid->m_editable = 1;
    m_grid->setMinimumSize(190, 140);
    g->addWidget(m_grid);
    auto* rowButtons = new QHBoxLayout;
    QPushButton* add = pagelayout::Button(group, QStringLiteral("Add"), rowButtons);
    m_delete = pagelayout::Button(group, QStringLiteral("Delete"), rowButtons);
    g->addLayout(rowButtons);
    layout->addWidget(group, 3, 0, 1, 2);
    layout->addWidget(OkCancel(this), 4, 0, 1, 2);

    numberedits::Show(m_cycle, element.m_cycle);
    m_cycle->setText(numberedits::Shortest(element.m_cycle));
    // Any phase option other than 1 shows as 0, and accept stores it that way.
    m_phase->setCurrentIndex(element.m_phaseOp == 1 ? 1 : 0);
    m_time->addItem(QStringLiteral("0: No selection"), 0);
    // Row 0 stays selected when the element's time id is not among the document's evolutions; OK
    // then stores 0.
    int selected = 0;
    if (doc)
        for (const auto& evolution : doc->m_timeEvolutions) {
            // Taken before the item is added, the count is the row it will get: with two entries
            // present the next one becomes row 2.
            if (evolution->m_timeId == element.m_timeId)
                selected = m_time->count();
            m_time->addItem(QString::asprintf("%d: %s", evolution->m_timeId, evolution->GetKindText().c_str()),
                            evolution->m_timeId);
        }
    m_time->setCurrentIndex(selected);
    for (int r = 0; r < static_cast<int>(element.m_switchTimes.size()); ++r) {
        const auto& t = element.m_switchTimes[static_cast<size_t>(r)];
        m_grid->InsertItemText(r, CTableCtrl::FormatNumber(t.m_onTime));
        m_grid->SetItem(r, 1, CTableCtrl::FormatNumber(t.m_offTime));
    }
    m_delete->setEnabled(m_grid->GetItemCount() > 1);
    connect(add, &QPushButton::clicked, this, [this] { OnAddRow(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDeleteRow(); });
}

// Appends a copy of the last row, so a last row of 0.1 and 0.2 gives another 0.1 and 0.2 to be
// changed; an empty grid gets a row of zeros. The selection stays on its row, or goes to the first
// if there was none.
void CExternalConnectionNetworkElementSwitchDlg::OnAddRow()
{
    m_grid->EndEdit(true);
    const int count = m_grid->GetItemCount();
    const int selected = m_grid->GetSelectionMark();
    if (count == 0) {
        m_grid->InsertItemText(0, "0.0");
        m_grid->SetItem(0, 1, "0.0");
    } else {
        m_grid->InsertItemText(count, m_grid->GetItemText(count - 1, 0));
        m_grid->SetItem(count, 1, m_grid->GetItemText(count - 1, 1));
    }
    m_grid->SelectRow(selected >= 0 ? selected : 0);
    // Deleting is allowed only while more than one row remains.
    m_delete->setEnabled(m_grid->GetItemCount() > 1);
}

void CExternalConnectionNetworkElementSwitchDlg::OnDeleteRow()
{
    m_grid->EndEdit(false);
    // Read after the cell editor is closed; without a selected row nothing is deleted.
    const int row = m_grid->GetSelectionMark();
    if (row >= 0 && row < m_grid->GetItemCount())
        m_grid->DeleteItem(row);
    m_delete->setEnabled(m_grid->GetItemCount() > 1);
}

// Reads everything into locals first and writes the element only when all of it is valid. Each
// early return skips QDialog::accept, so the dialog stays open with the element unchanged.
void CExternalConnectionNetworkElementSwitchDlg::accept()
{
    m_grid->EndEdit(true);
    std::optional<double> cycle = numberedits::Take(m_cycle);
    if (!cycle)
        return;
    std::vector<CSwitchOnOffTime> times;
    for (int r = 0; r < m_grid->GetItemCount(); ++r) {
        std::optional<double> on = TakeGridNumber(*m_grid, r, 0);
        if (!on)
            return;
        std::optional<double> off = TakeGridNumber(*m_grid, r, 1);
        if (!off)
            return;
        CSwitchOnOffTime t;
        t.m_onTime = *on;
        t.m_offTime = *off;
        times.push_back(t);
    }
    m_element.m_switchTimes = times;
    // The count is kept beside the vector and has to be set with it.
    m_element.m_switchCount = static_cast<int>(times.size());
    m_element.m_cycle = *cycle;
    m_element.m_phaseOp = m_phase->currentIndex() == 1 ? 1 : 0;
    // The id comes from the item's data, not from its text or row; the entry for no selection
    // carries 0.
    m_element.m_timeId = m_time->currentData().toInt();
    QDialog::accept();
}

// ---- tables dialog ----

CNetworkTableDlg::CNetworkTableDlg(CExternalConnectionNetwork& network, int askedId, QWidget* parent)
    : QDialog(parent), m_network(network)
{
    // Works on copies of the network's tables in m_tables, whose order matches the list rows.
    // m_shown is the index of the table whose rows are in the grid, or -1 when the grid belongs to
    // none. The network itself changes only in accept.
    setObjectName(QStringLiteral("CNetworkTableDlg"));
    setWindowTitle(QStringLiteral("Network tables"));
    auto* layout = new QGridLayout(this);
    m_list = new QListWidget(this);
    layout->addWidget(NewCaption(QStringLiteral("Select table to edit and assign:"), m_list, this), 0, 0, 1, 2);
    layout->addWidget(m_list, 1, 0, 1, 2);
    QPushButton* addTable = pagelayout::Button(this, QStringLiteral("Add"));
    m_deleteTable = pagelayout::Button(this, QStringLiteral("Delete"));
    addTable->setAccessibleDescription(QStringLiteral("Add table"));
    m_deleteTable->setAccessibleDescription(QStringLiteral("Delete table"));
    layout->addWidget(addTable, 2, 0);
    layout->addWidget(m_deleteTable, 2, 1);
    m_idEdit = new QLineEdit(this);
    layout->addWidget(NewCaption(QStringLiteral("Table ID:"), m_idEdit, this), 3, 0);
    layout->addWidget(m_idEdit, 3, 1);
    auto* group = new QGroupBox(QStringLiteral("Network table definition"), this);
    auto* g = new QVBoxLayout(group);
    m_grid = new CTableCtrl(group);
    m_grid->setAccessibleName(QStringLiteral("Network table definition"));
    m_grid->setMinimumSize(220, 160);
    g->addWidget(m_grid);
    auto* rowButtons = new QHBoxLayout;
    QPushButton* addRow = pagelayout::Button(group, QStringLiteral("Add"), rowButtons);
    m_deleteRow = pagelayout::Button(group, QStringLiteral("Delete"), rowButtons);
    addRow->setAccessibleDescription(QStringLiteral("Add row"));
    m_deleteRow->setAccessibleDescription(QStringLiteral("Delete row"));
    g->addLayout(rowButtons);
    layout->addWidget(group, 0, 2, 4, 1);
    layout->addWidget(OkCancel(this), 4, 0, 1, 3);

    for (const auto& table : network.m_tables)
        m_tables.push_back(*table);
    // The grid needs a table to show, so an empty network gets one with id 1 and a single row of
    // zeros. It reaches the network only through OK.
    if (m_tables.empty()) {
        CTable first;
        first.m_type = TABLE_CURRENT_VOLTAGE;
        first.m_id = 1;
        first.SetRow(0, 0.0, 0.0);
        m_tables.push_back(first);
    }
    int shown = -1;
    for (int i = 0; i < static_cast<int>(m_tables.size()); ++i) {
        m_list->addItem(QString::number(m_tables[static_cast<size_t>(i)].m_id));
        // If several tables have the asked id, the first one is taken.
        if (shown < 0 && m_tables[static_cast<size_t>(i)].m_id == askedId)
            shown = i;
    }
    // When the asked id is not found, the grid shows the first table but no list row is selected
    // and the id reads 0. OK does nothing until the user selects a table.
    m_shown = shown >= 0 ? shown : 0;
    m_grid->LoadTable("Time [s]   ;Value    ", &m_tables[static_cast<size_t>(m_shown)], 1, 1);
    if (shown >= 0) {
        m_list->setCurrentRow(shown);
        m_idEdit->setText(QString::number(askedId));
    } else {
        m_idEdit->setText(QStringLiteral("0"));
    }
    EnableButtons();
    // Connected after the first selection, so opening the dialog does not run OnTableSelected.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { OnTableSelected(row); });
    connect(addTable, &QPushButton::clicked, this, [this] { OnAddTable(); });
    connect(m_deleteTable, &QPushButton::clicked, this, [this] { OnDeleteTable(); });
    connect(m_idEdit, &QLineEdit::textEdited, this, [this] { OnIdEdited(); });
    connect(addRow, &QPushButton::clicked, this, [this] {
        m_grid->AddRow();
        EnableButtons();
    });
    connect(m_deleteRow, &QPushButton::clicked, this, [this] {
        const int row = m_grid->GetSelectionMark();
        if (m_list->currentRow() >= 0 && row >= 0 && row < m_grid->GetItemCount())
            m_grid->DeleteItem(row);
        EnableButtons();
    });
}

// Keeps at least one table and one row in place. Must run after each change of the tables, the
// grid or the table shown.
void CNetworkTableDlg::EnableButtons()
{
    m_deleteTable->setEnabled(m_tables.size() > 1);
    m_deleteRow->setEnabled(m_grid->GetItemCount() > 1);
}

// Puts the grid's rows back into the table they came from; to be called before the grid gets
// another table or the tables are used. With m_shown at -1 there is nothing to store, which counts
// as success.
bool CNetworkTableDlg::StoreGrid()
{
    if (m_shown < 0 || m_shown >= static_cast<int>(m_tables.size()))
        return true;
    m_grid->EndEdit(true);
    // A cell that is not a number is named and opened for editing.
    return m_grid->SaveToTable(m_tables[static_cast<size_t>(m_shown)]) || m_grid->RefuseBadCell();
}

// Runs for the user's choice and for setCurrentRow in OnAddTable and OnDeleteTable. The grid's
// contents are stored before the new table replaces them; if they are refused, the grid keeps
// them. Row -1, which OnDeleteTable passes through, is ignored.
void CNetworkTableDlg::OnTableSelected(int row)
{
    if (row < 0 || row >= static_cast<int>(m_tables.size()))
        return;
    if (!StoreGrid())
        return;
    // If the grid already shows this table it is not filled again; the id and buttons are still
    // brought up to date.
    if (row != m_shown) {
        m_grid->FillFromTable(m_tables[static_cast<size_t>(row)]);
        m_shown = row;
    }
    m_idEdit->setText(QString::number(m_tables[static_cast<size_t>(row)].m_id));
    EnableButtons();
}

void CNetworkTableDlg::OnAddTable()
{
    if (!StoreGrid())
        return;
    // A fresh id: one above the largest in use.
    int id = 0;
    // Tables 3 and 7 lead to id 8; gaps are not filled.
    for (const CTable& t : m_tables)
        id = std::max(id, t.m_id);
    CTable table;
    table.m_type = TABLE_CURRENT_VOLTAGE;
    table.m_id = id + 1;
    table.SetRow(0, 0.0, 0.0);
    m_tables.push_back(table);
    m_list->addItem(QString::number(table.m_id));
    // The grid was stored above. Marking it as belonging to no table keeps OnTableSelected from
    // storing it again and makes it load the new table. The table must be in the vector by then,
    // or its row would be rejected.
    m_shown = -1;
    m_list->setCurrentRow(m_list->count() - 1);
}

void CNetworkTableDlg::OnDeleteTable()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_tables.size()) || m_tables.size() <= 1)
        return;
    m_tables.erase(m_tables.begin() + row);
    // The grid still holds rows of the deleted table. Without this, the selection change caused by
    // takeItem would store them into the table that moved up to its index.
    m_shown = -1;
    delete m_list->takeItem(row);
    // The list may already have moved to row 0 by itself, and selecting it again would raise no
    // signal. Going through -1 makes sure that OnTableSelected runs for row 0 and loads its table.
    m_list->setCurrentRow(-1);
    m_list->setCurrentRow(0);
}

// Stores the id as it is typed, in the table and its list row together. Text that is empty or no
// number changes neither.
void CNetworkTableDlg::OnIdEdited()
{
    const int row = m_list->currentRow();
    std::optional<int> id = ToInt(m_idEdit->text().toStdString());
    // Out of range stays unstored; OK names it.
    if (row < 0 || row >= static_cast<int>(m_tables.size()) || !id || *id < 1 || *id > kMaxTableId)
        return;
    for (int i = 0; i < static_cast<int>(m_tables.size()); ++i)
        if (i != row && m_tables[static_cast<size_t>(i)].m_id == *id) {
            // An id used by another table is not taken, and the field returns to the table's own:
            // with tables 1 and 2, typing 1 for the second puts back 2.
            m_idEdit->setText(QString::number(m_tables[static_cast<size_t>(row)].m_id));
            return;
        }
    m_tables[static_cast<size_t>(row)].m_id = *id;
    m_list->item(row)->setText(QString::number(*id));
}

// Needs a selected table, a valid id and readable grid cells; if one is lacking the dialog stays
// open and the network keeps its tables.
void CNetworkTableDlg::accept()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= static_cast<int>(m_tables.size()))
        return;
    // The field is read only to check it. The id that counts is the one OnIdEdited stored in the
    // table.
    std::optional<int> id = numberedits::TakeInt(m_idEdit);
    if (!id || !numberedits::InRange(m_idEdit, *id, 1, kMaxTableId))
        return;
    if (!StoreGrid())
        return;
    // The whole set is replaced by new objects, so pointers to the network's former tables must
    // not be used after this.
    m_network.m_tables.clear();
    for (const CTable& t : m_tables)
        m_network.m_tables.push_back(std::make_unique<CTable>(t));
    // Kept for the caller: OnKindChosen asks for it after OK and assigns it to the table element.
    m_chosenId = m_tables[static_cast<size_t>(row)].m_id;
    QDialog::accept();
}
