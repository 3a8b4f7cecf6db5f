/*
 * Runs the page that edits one coil source and its list of elements. Opening it builds the
 * controls, fills them from the coil and only then connects the signals. The element on show lives
 * in m_values and the fields until OnUpdate checks them and writes them to the coil, while adding,
 * copying and deleting change the coil's list at once. The enabled state of the Update button
 * doubles as the mark of pending element edits: while it is on, OnClickElement keeps the selection
 * where it is. The coil's own values, such as number, time evolution, motion and potential, are
 * stored by OnApply.
 */
#include "sources/gui/CoilPage.h"

#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "common/gui/ControlNames.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/PageFields.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"
#include "sources/CoilFieldSource.h"
#include "sources/gui/SourcePageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace fieldSource;
using namespace pagefields;

namespace {

// Place of each field in the 3 x 7 block of fields: row, column.
constexpr int kFieldRow[kCoilFieldCount] = {1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2};
// Read together with kFieldRow: fields 1 to 6 fill the top row and 7 to 12 the middle one, both in
// columns 1 to 6, and 13 to 16 start the bottom row. Field 0 sits alone in column 0 of the middle
// row. Both tables need one entry per field, in the same order.
constexpr int kFieldColumn[kCoilFieldCount] = {0, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6, 1, 2, 3, 4};

} // namespace

CCoilDlg::CCoilDlg(CTOLVDoc& doc, int sourceIndex) : CSourcePage(doc, sourceIndex, "CCoilDlg") {}

// Builds the page, copies the coil's state into the members and controls, then connects the
// handlers. Returns false without building anything when there is no coil to show.
bool CCoilDlg::OnInitDialog() {
    CCoilFieldSource* coil = Source();
    if (!coil)
        return false;
    // The coil's values and its element list on the left, the element shown on the right.
    auto* columns = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 1);

    auto* head = NewIdHead();
    m_comboTime = AddCombo(head, 0, 2, "Time evolution:");
    m_comboMotion = AddCombo(head, 1, 2, "Motion:");
    m_comboPotential = AddCombo(head, 1, 0, "Potential:");
    m_checkLineApprox = new QCheckBox("Line approximation:");
    m_editLimit = new QLineEdit;
    m_editLimit->setAccessibleName("Line approximation limit");
    head->addWidget(m_checkLineApprox, 2, 0);
    head->addWidget(m_editLimit, 2, 1);
    layout->addLayout(head);

    auto* middle = new QHBoxLayout;
    m_elements = new CTableCtrl(this);
    m_elements->setAccessibleName("Coil elements");
    m_elements->setMinimumHeight(90);
    m_elements->setMaximumHeight(130);
    middle->addWidget(m_elements, 2);
    auto* listButtons = new QVBoxLayout;
    m_add = new QPushButton("Add");
    m_delete = new QPushButton("Delete");
    m_copy = new QPushButton("Copy");
    for (QPushButton* b : {m_add, m_delete, m_copy})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    middle->addLayout(listButtons);
    m_kinds = new QListWidget(this);
    m_kinds->setAccessibleName("Element kind");
    for (int k = 0; k < kCoilKindChoices; ++k)
        m_kinds->addItem(CoilKindChoice(k));
    m_kinds->setMaximumHeight(130);
    middle->addWidget(m_kinds, 2);
    layout->addLayout(middle);

    auto* elementBox = new QGroupBox("Element", this);
    auto* fields = new QGridLayout(elementBox);
    m_comboCoord = AddCombo(fields, 0, 0, "Coordinate system:");
    // Adding the list to the same grid again gives it a span of three columns.
    fields->addWidget(m_comboCoord, 0, 1, 1, 3);
    for (int i = 0; i < kCoilFieldCount; ++i) {
        m_labels[i] = new QLabel(elementBox);
        m_fields[i] = new QLineEdit(elementBox);
        m_fields[i]->setMinimumWidth(70);
        // Each row of the block takes two grid rows, label above edit, after the coordinate system
        // in grid row 0. Field 8, in block row 1 and column 2, gets its label in grid row 3 and
        // its edit in row 4.
        const int row = 1 + 2 * kFieldRow[i];
        fields->addWidget(m_labels[i], row, kFieldColumn[i]);
        fields->addWidget(m_fields[i], row + 1, kFieldColumn[i]);
        m_labels[i]->setBuddy(m_fields[i]);
    }
    // The A-form of a uniform field takes the place of field 0.
    m_aFormLabel = new QLabel("A - form:", elementBox);
    m_comboAForm = new QComboBox(elementBox);
    m_comboAForm->addItems({"0", "1", "2"});
    controlnames::Caption(m_aFormLabel, m_comboAForm);
    // Grid rows 3 and 4 of column 0 are also the cells of field 0, so the two must not be visible
    // together.
    fields->addWidget(m_aFormLabel, 3, 0);
    fields->addWidget(m_comboAForm, 4, 0);
    auto* elementButtons = new QHBoxLayout;
    m_update = new QPushButton("Update");
    m_default = new QPushButton("Default");
    elementButtons->addStretch(1);
    elementButtons->addWidget(m_default);
    elementButtons->addWidget(m_update);
    fields->addLayout(elementButtons, 7, 0, 1, 7);
    columns->addWidget(elementBox, 2);

    SetApplyButton(pagelayout::ApplyRow(this, layout));

    // Page state from the coil.
    m_seriesNo = coil->m_seriesNo;
    m_limit = coil->m_lineApproxLimit;
    // A limit of 0 stands for line approximation switched off; there is no separate flag in the
    // coil.
    m_lineApprox = m_limit != 0;
    m_potentials = m_doc.PotentialIds();
    // Without potentials the list stays empty and disabled, and the coil's potential becomes 0 as
    // soon as the page opens. OnApply recognises this case by the item count of 0.
    if (m_potentials.empty()) {
        m_comboPotential->setEnabled(false);
        coil->m_potential = 0;
    } else {
        m_comboPotential->addItem("1");
        int selected = 0;
        // Row 0 is the fixed entry "1", so potential i is in row i + 1. With ids 5 and 9, a coil
        // on 9 selects row 2; an id that is not found leaves row 0.
        for (std::size_t i = 0; i < m_potentials.size(); ++i) {
            m_comboPotential->addItem(QString::number(m_potentials[i]));
            if (m_potentials[i] == coil->m_potential)
                selected = static_cast<int>(i) + 1;
        }
        m_comboPotential->setCurrentIndex(selected);
    }
    m_elements->SetColumns("No.,45,0;Type,50,0;Details,100,0");
    for (int i = 0; i < static_cast<int>(coil->m_elements.size()); ++i)
        FillElementRow(i, true);
    FillCoordCombo(m_comboCoord, m_doc.m_coords);
    sourcepages::FillTimeCombo(m_comboTime, m_doc.m_timeEvolutions, true, coil->m_timeId);
    m_comboMotion->addItem("0. No selection");
    // Row 0 means no motion, and it stays selected when the coil's motion id is not in the
    // document.
    int motionRow = 0;
    for (const CMotion& motion : m_doc.m_motions.m_motions) {
        m_comboMotion->addItem(
            QString("%1: %2").arg(motion.m_motionId).arg(motion.m_rotation ? "Rotation" : "Translation"));
        if (motion.m_motionId == coil->m_motionId)
            motionRow = m_comboMotion->count() - 1;
    }
    m_comboMotion->setCurrentIndex(motionRow);
    // A disabled list still keeps its selected row, and OnApply reads that row whether or not the
    // list is enabled.
    m_comboMotion->setEnabled(m_doc.m_simulation.m_motionType != 0);

    if (coil->m_elements.empty()) {
        ShowNoElement();
    } else {
        // The selection signal is not connected yet, so the current element has to be set and
        // shown by hand.
        m_currentElement = 0;
        m_elements->SelectRow(0);
        ShowElement(true);
    }
    m_update->setEnabled(false);
    UpdateElementButtons();

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(m_update, &QPushButton::clicked, this, [this] { OnUpdate(); });
    connect(m_default, &QPushButton::clicked, this, [this] { OnDefault(); });
    connect(m_elements, &QTableWidget::itemSelectionChanged, this, [this] { OnClickElement(); });
    connect(m_kinds, &QListWidget::currentRowChanged, this, [this] { OnSelectKind(); });
    // textEdited, like activated on the two lists below, is sent for user input only. Values
    // written by ShowFields or ShowElement therefore do not count as edits.
    for (QLineEdit* edit : m_fields)
        connect(edit, &QLineEdit::textEdited, this, [this] { FieldChanged(); });
    connect(m_comboCoord, &QComboBox::activated, this, [this] { FieldChanged(); });
    connect(m_comboAForm, &QComboBox::activated, this, [this] { FieldChanged(); });
    connect(m_checkLineApprox, &QCheckBox::toggled, this, [this](bool on) { m_editLimit->setEnabled(on); });
    // The coil's own values: each of them enables Apply.
    for (QWidget* w : {static_cast<QWidget*>(m_editId), static_cast<QWidget*>(m_editLimit),
                       static_cast<QWidget*>(m_comboPotential), static_cast<QWidget*>(m_comboTime),
                       static_cast<QWidget*>(m_comboMotion), static_cast<QWidget*>(m_checkLineApprox)})
        WatchChanges(w);
    const bool ok = COverlapPage::OnInitDialog();
    // Setting an unchecked box to unchecked sends no toggled signal, so the limit's enabled state
    // is set here explicitly.
    m_editLimit->setEnabled(m_lineApprox != 0);
    return ok;
}

// The limit is checked only after the number has passed. It must be within range even while line
// approximation is off.
bool CCoilDlg::DoDataExchange(bool save) {
    ExchangeCheck(save, m_checkLineApprox, m_lineApprox);
    return Integer(save, m_editId, m_seriesNo, 1, 100000) && Number(save, m_editLimit, m_limit, 0, 100000);
}

// Writes one list row from the stored element, with numbers counted from 1. SetTypeName runs first
// so that keyword and description match the element's present data. With insert false the row must
// already exist.
void CCoilDlg::FillElementRow(int row, bool insert) {
    CCoilFieldSource* coil = Source();
    CCoilElem& e = *coil->m_elements[static_cast<std::size_t>(row)];
    e.SetTypeName();
    if (insert)
        m_elements->InsertItemText(row, std::to_string(row + 1));
    else
        m_elements->SetItem(row, 0, std::to_string(row + 1));
    m_elements->SetItem(row, 1, e.m_keyword);
    m_elements->SetItem(row, 2, e.m_description);
}

// Fits labels, visibility and accessible names to a kind, then writes m_values into the fields.
// The visibility set here also decides which fields TakeFields reads. The kind may be one the
// kinds list does not offer, as with a RECT or RACE from a file.
void CCoilDlg::ShowElementFields(int kind) {
    m_shownKind = kind;
    for (int i = 0; i < kCoilFieldCount; ++i) {
        m_labels[i]->setText(CoilFieldLabel(kind, i));
        const bool shown = CoilFieldShown(kind, i);
        m_fields[i]->setVisible(shown);
        m_fields[i]->setAccessibleName(shown ? controlnames::FromCaption(CoilFieldLabel(kind, i)) : QString());
    }
    const bool unif = kind == COIL_UNIF;
    m_aFormLabel->setVisible(unif);
    m_comboAForm->setVisible(unif);
    ShowFields();
}

void CCoilDlg::ShowFields() {
    const QSignalBlocker blocker(this);
    for (int i = 0; i < kCoilFieldCount; ++i)
        Number(false, m_fields[i], m_values[static_cast<std::size_t>(i)]);
}

void CCoilDlg::EnableElementControls(bool on) {
    m_kinds->setEnabled(on);
    m_comboCoord->setEnabled(on);
    m_comboAForm->setEnabled(on);
    for (QLineEdit* e : m_fields)
        e->setEnabled(on);
}

// Loads the current element into m_values and the controls. With combos false the coordinate
// system and A-form lists keep their selection, as after Add and Copy. An index outside the list
// changes nothing.
void CCoilDlg::ShowElement(bool combos) {
    CCoilFieldSource* coil = Source();
    if (!coil || m_currentElement < 0 || m_currentElement >= static_cast<int>(coil->m_elements.size()))
        return;
    const CCoilElem& e = *coil->m_elements[static_cast<std::size_t>(m_currentElement)];
    {
        // Without the blocker, selecting the row would run OnSelectKind, which enables Update as
        // if the user had changed the kind.
        const QSignalBlocker block(m_kinds);
        // A kind beyond the offered choices gets no row and no selection. OnUpdate relies on this
        // to leave such a kind alone.
        m_kinds->setCurrentRow(e.m_kind < kCoilKindChoices ? e.m_kind : -1);
        if (e.m_kind >= kCoilKindChoices)
            m_kinds->clearSelection();
    }
    m_values = GetCoilFields(e);
    ShowElementFields(e.m_kind);
    if (combos) {
        // By the element's id: its position in the list may have changed since it was read.
        SelectCoordId(m_comboCoord, m_doc.m_coords, e.m_coordId);
        m_comboAForm->setCurrentIndex(e.m_aForm >= 0 && e.m_aForm <= 2 ? e.m_aForm : 0);
    }
    EnableElementControls(true);
}

// State for an empty list: the fields of kind 0 with zero values, all locked. The blocker keeps
// the change of row from enabling Update.
void CCoilDlg::ShowNoElement() {
    {
        const QSignalBlocker block(m_kinds);
        m_kinds->setCurrentRow(0);
    }
    m_values = {};
    ShowElementFields(0);
    EnableElementControls(false);
    m_comboCoord->setCurrentIndex(0);
    m_comboAForm->setCurrentIndex(0);
}

void CCoilDlg::UpdateElementButtons() {
    const bool any = Source() && !Source()->m_elements.empty();
    m_delete->setEnabled(any);
    m_copy->setEnabled(any);
    m_default->setEnabled(any);
}

// Called for each user edit of the element. It marks the edit as pending and takes back the
// modified state, which OnUpdate sets again once the element is stored.
void CCoilDlg::FieldChanged() {
    if (IsLoading())
        return;
    m_update->setEnabled(true);
    SetModified(false);
}

void CCoilDlg::Redraw() {
    if (m_doc.Views())
        m_doc.Views()->Redraw3DView();
}

// Reads the visible fields into m_values, all or nothing: the values gather in a copy, so one bad
// field leaves m_values as it was. Hidden fields keep the value they had.
bool CCoilDlg::TakeFields() {
    CoilFields values = m_values;
    for (int i = 0; i < kCoilFieldCount; ++i) {
        // isHidden tells whether the field itself was hidden, so it gives the same answer when the
        // whole page is not on screen; isVisible would not.
        if (m_fields[i]->isHidden())
            continue;
        const std::optional<double> read = numberedits::Take(m_fields[i]);
        if (!read || (CoilFieldPositive(m_shownKind, i) &&
                      !numberedits::InRange(m_fields[i], *read, numberedits::Limits{0, 1e300, true})))
            return false;
        values[static_cast<std::size_t>(i)] = *read;
    }
    m_values = values;
    return true;
}

void CCoilDlg::OnAdd() {
    CCoilFieldSource* coil = Source();
    if (!coil)
        return;
    coil->m_elements.push_back(std::make_unique<CCoilElem>(COIL_LOOP));
    const int row = static_cast<int>(coil->m_elements.size()) - 1;
    {
        // Inserting and selecting rows would otherwise run OnClickElement, which puts the
        // selection back on the old element while Update is enabled.
        const QSignalBlocker block(m_elements);
        FillElementRow(row, true);
        m_elements->SelectRow(row);
    }
    m_currentElement = row;
    ShowElement(false);
    // Has to follow ShowElement, which fills m_values from the new element. The zeros are on the
    // page only and reach the element through OnUpdate.
    m_values = {};
    coil->m_elements.back()->m_conductivity = 0;
    ShowFields();
    m_update->setEnabled(false);
    UpdateElementButtons();
    Redraw();
}

// Removes the selected element from the coil at once, provided the page's own values pass their
// checks, and then shows the first remaining one.
void CCoilDlg::OnDelete() {
    CCoilFieldSource* coil = Source();
    if (!coil || !UpdateData(true))
        return;
    const int row = m_elements->FindNextItem(TC_ITEM_SELECTED);
    if (row < 0 || row >= static_cast<int>(coil->m_elements.size()))
        return;
    coil->m_elements.erase(coil->m_elements.begin() + row);
    {
        const QSignalBlocker block(m_elements);
        m_elements->DeleteItem(row);
        // The rows after the deleted one have moved up and need new numbers: after deleting row 1
        // of four, the old rows 2 and 3 are rewritten as "2" and "3".
        for (int i = row; i < m_elements->rowCount(); ++i)
            FillElementRow(i, false);
        if (!coil->m_elements.empty())
            m_elements->SelectRow(0);
    }
    // With an empty list m_currentElement keeps its old index; the bounds checks in ShowElement
    // and OnUpdate turn it away.
    if (coil->m_elements.empty()) {
        ShowNoElement();
    } else {
        m_currentElement = 0;
        ShowElement(true);
    }
    m_update->setEnabled(false);
    SetModified(false);
    UpdateElementButtons();
    RefreshListRow();
    Redraw();
}

void CCoilDlg::OnCopy() {
    CCoilFieldSource* coil = Source();
    if (!coil)
        return;
    const int row = m_elements->FindNextItem(TC_ITEM_SELECTED);
    if (row < 0 || row >= static_cast<int>(coil->m_elements.size()))
        return;
    // Copies the element as stored in the coil, so field text not yet put through Update is not
    // part of the copy. The copy goes to the end of the list.
    coil->m_elements.push_back(std::make_unique<CCoilElem>(*coil->m_elements[static_cast<std::size_t>(row)]));
    const int added = static_cast<int>(coil->m_elements.size()) - 1;
    {
        const QSignalBlocker block(m_elements);
        FillElementRow(added, true);
        m_elements->SelectRow(added);
    }
    m_currentElement = added;
    ShowElement(false);
    m_update->setEnabled(false);
    SetModified(false);
    UpdateElementButtons();
    RefreshListRow();
    Redraw();
}

void CCoilDlg::OnClickElement() {
    CCoilFieldSource* coil = Source();
    // Edits not yet stored keep the page on their element.
    if (!coil || m_update->isEnabled()) {
        // The user's click has already moved the selection; the blocker lets it be moved back
        // without calling this method again.
        const QSignalBlocker block(m_elements);
        m_elements->SelectRow(m_currentElement);
        return;
    }
    const int row = m_elements->FindNextItem(TC_ITEM_SELECTED);
    if (row < 0 || row >= static_cast<int>(coil->m_elements.size()))
        return;
    m_currentElement = row;
    ShowElement(true);
}

// Shows the fields of the chosen kind, but the element itself keeps its old kind until OnUpdate.
void CCoilDlg::OnSelectKind() {
    const int kind = m_kinds->currentRow();
    if (kind < 0)
        return;
    m_update->setEnabled(true);
    SetModified(false);
    ShowElementFields(kind);
}

// Puts the default values of the selected kind into the fields only; OnUpdate stores them. Does
// nothing for a kind that is not in the list, since no row is then selected.
void CCoilDlg::OnDefault() {
    const int kind = m_kinds->currentRow();
    if (kind < 0 || m_kinds->selectedItems().isEmpty())
        return;
    m_values = DefaultCoilFields(kind);
    ShowFields();
    m_update->setEnabled(true);
}

// Stores the shown element in the coil. Fields and coordinate system are both checked before the
// element is touched, so a refusal leaves it unchanged and Update enabled.
void CCoilDlg::OnUpdate() {
    CCoilFieldSource* coil = Source();
    if (!coil || m_currentElement < 0 || m_currentElement >= static_cast<int>(coil->m_elements.size()))
        return;
    if (!TakeFields())
        return;
    const std::optional<int> coordId = SelectedCoordId(m_comboCoord, m_doc.m_coords);
    if (!coordId) {
        platform::MessageBox("Please select a coordinate system.", platform::MB_ICONEXCLAMATION);
        m_comboCoord->setFocus();
        return;
    }
    CCoilElem& e = *coil->m_elements[static_cast<std::size_t>(m_currentElement)];
    // While a file's RECT or RACE is shown the kinds list has no selection: the kind stays.
    if (!m_kinds->selectedItems().isEmpty() && m_kinds->currentRow() >= 0)
        e.m_kind = m_kinds->currentRow();
    e.SetTypeName();
    e.m_coordIndex = m_comboCoord->currentIndex();
    e.m_coordId = *coordId;
    e.m_aForm = m_comboAForm->currentIndex();
    // The kind must be assigned before this call, because it is passed along with the values. The
    // row is refilled afterwards to show the new description.
    SetCoilFields(e, e.m_kind, m_values);
    FillElementRow(m_currentElement, false);
    m_update->setEnabled(false);
    SetModified(true);
    Redraw();
}

bool CCoilDlg::OnApply() {
    CCoilFieldSource* coil = SourceToApply();
    if (!coil)
        return false;
    if (m_lineApprox)
        coil->m_lineApproxLimit = m_limit;
    // A negative result, meaning no usable choice, is stored as 0.
    const int time = sourcepages::SelectedTimeId(m_comboTime, m_doc.m_timeEvolutions, true);
    coil->m_timeId = time < 0 ? 0 : time;
    const int motionRow = m_comboMotion->currentIndex();
    const auto& motions = m_doc.m_motions.m_motions;
    // Row 0 is "No selection", so row 2 is motions[1]; row 0 or a row past the list gives motion
    // 0.
    coil->m_motionId = motionRow >= 1 && motionRow <= static_cast<int>(motions.size())
                           ? motions[static_cast<std::size_t>(motionRow - 1)].m_motionId
                           : 0;
    coil->m_seriesNo = m_seriesNo;
    // Reverses the filling in OnInitDialog: an empty list gives 0, the first row or no selection
    // gives 1, and row 2 gives m_potentials[1].
    const int potentialRow = m_comboPotential->currentIndex();
    if (m_comboPotential->count() == 0)
        coil->m_potential = 0;
    else if (potentialRow <= 0)
        coil->m_potential = 1;
    else
        coil->m_potential = m_potentials[static_cast<std::size_t>(potentialRow - 1)];
    UpdateData(false);
    RefreshListRow();
    Redraw();
    return true;
}
