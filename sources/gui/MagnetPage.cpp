/*
 * Two dialogs let the user edit a MAGNET source: a page for its general data, materials and
 * orders, and a modal dialog for the table of element magnetisations. The page keeps working
 * copies of the plain values and hand-written lines and writes them to the source in OnApply,
 * while adding or deleting a material or an order changes the source immediately. List and grid
 * rows are matched to the source's vectors by position, so both sides have to change together.
 * Choosing an input type refills the orders grid and decides which controls can be used. The
 * distribution dialog works directly on the object it is given, so the page hands it a copy and
 * takes that copy back only after the dialog has been accepted.
 */
#include "sources/gui/MagnetPage.h"
#include "common/gui/GridRows.h"

#include "analysis/HandWrittenFunction.h"
#include "analysis/gui/HandWrittenDlg.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "common/gui/ControlNames.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/PageFields.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"
#include "sources/EditorFiles.h"
#include "sources/MagnetFieldSource.h"
#include "sources/gui/SourcePageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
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

// Used both when the dialog opens and after a file is loaded, so the grid keeps the same four
// columns in either case.
constexpr const char* kDistributionColumns = "ELEM_ID,100,0;MX[T],75,0;MY[T],75,0;MZ[T],75,0";
const sourcepages::EditorFileKind kDistributionFile{"Four column text data file (*.txt)", "*.txt", "txt",
                                                    "Magnet distributions"};

} // namespace

// ------------------------------------------------------------------ MAGNET page

CFieldSourceMagnetDlg::CFieldSourceMagnetDlg(CTOLVDoc& doc, int sourceIndex)
    : CSourcePage(doc, sourceIndex, "CFieldSourceMagnetDlg") {}

// Builds the controls, copies the source into them, connects the handlers and then shows the first
// material. Without a source it returns false before any control exists.
bool CFieldSourceMagnetDlg::OnInitDialog() {
    CFieldSourceMAGNET* source = Source();
    if (!source)
        return false;
    auto* layout = new QVBoxLayout(this);
    auto* head = NewIdHead();
    m_comboTime = AddCombo(head, 1, 0, "Time evolution:");
    auto* typeLabel = new QLabel("Input type:");
    m_inputType = new QListWidget(this);
    // The row number is the input type itself: it is compared with the MAGNET_ constants and
    // stored in the source's m_inputType. The order of these entries therefore has to follow those
    // constants.
    m_inputType->addItems({"Regular", "Distributed", "Orders", "Handwritten"});
    m_inputType->setMaximumHeight(80);
    controlnames::Caption(typeLabel, m_inputType);
    head->addWidget(typeLabel, 0, 2);
    head->addWidget(m_inputType, 1, 2, 2, 1);
    m_set = new QPushButton("Set...");
    head->addWidget(m_set, 2, 0, 1, 2);
    layout->addLayout(head);

    auto* lists = new QGridLayout;
    const sourcepages::MaterialLists magnets = sourcepages::AddMaterialLists(this, lists, "Included in MAGNET:");
    m_materials = magnets.materials;
    m_addMaterial = magnets.add;
    m_deleteMaterial = magnets.remove;
    m_included = magnets.included;
    auto* material = new QGridLayout;
    m_colour = new CColorEdit;
    m_colour->SetReadOnly(true);
    m_colour->setAccessibleName("Material colour");
    material->addWidget(m_colour, 0, 1);
    m_comboCoord = AddCombo(material, 1, 0, "Coordinate system:");
    m_editM[0] = AddEdit(material, 2, 0, "Mx [T]:");
    m_editM[1] = AddEdit(material, 3, 0, "My [T]:");
    m_editM[2] = AddEdit(material, 4, 0, "Mz [T]:");
    lists->addLayout(material, 0, 3, 4, 1);
    layout->addLayout(lists);

    auto* ordersBox = new QGroupBox("Orders", this);
    auto* og = new QGridLayout(ordersBox);
    m_editPoles = AddEdit(og, 0, 0, "No. poles:");
    m_editAngle = AddEdit(og, 1, 0, "Angle:");
    m_orders = new CTableCtrl(ordersBox);
    m_orders->setAccessibleName("Orders");
    m_orders->setMinimumHeight(100);
    og->addWidget(m_orders, 0, 2, 3, 1);
    m_addOrder = new QPushButton("Add");
    m_deleteOrder = new QPushButton("Delete");
    og->addWidget(m_addOrder, 0, 3);
    og->addWidget(m_deleteOrder, 1, 3);
    layout->addWidget(ordersBox);
    SetApplyButton(pagelayout::ApplyRow(this, layout));

    // Working copies: edits go into these members and reach the source only in OnApply.
    m_seriesNo = source->m_seriesNo;
    m_noPoles = source->m_noPoles;
    m_angle = source->m_angle;
    // The clamp keeps the end iterator inside the fixed array whatever count the source holds: a
    // count of -2 gives no lines, and one above kMaxMagnetHandLines gives that maximum.
    m_handLines.assign(source->m_handLines.begin(),
                       source->m_handLines.begin() + std::clamp(source->m_handLineCount, 0, kMaxMagnetHandLines));
    sourcepages::FillTimeCombo(m_comboTime, m_doc.m_timeEvolutions, false, source->m_timeId);
    {
        const QSignalBlocker block(m_inputType);
        // A stored type outside 0 to 3 is shown as row 0; a 7, for example, selects "Regular". The
        // source keeps its value until Apply.
        m_inputType->setCurrentRow(source->m_inputType >= 0 && source->m_inputType <= 3 ? source->m_inputType : 0);
    }
    FillCoordCombo(m_comboCoord, m_doc.m_coords);
    sourcepages::FillVolumeMaterialGrid(m_materials, m_doc);
    // One row per material, in the order of the source's vector; SelectedMaterial relies on this
    // to use the row as an index.
    for (const CFieldSourceMagnetElement& m : source->m_materials)
        m_included->addItem(QString::number(m.m_matId));
    m_orders->SetColumns("No. poles,65,0;Amplitude,65,0");
    m_orders->SetColumnKind(0, CTableCtrl::ColumnKind::Integer);
    m_orders->SetColumnKind(1, CTableCtrl::ColumnKind::Real);
    m_orders->m_editable = 1;

    // The handlers are connected only after the lists are filled, so the filling above does not
    // run them.
    connect(m_addMaterial, &QPushButton::clicked, this, [this] { OnAddMaterial(); });
    connect(m_deleteMaterial, &QPushButton::clicked, this, [this] { OnDeleteMaterial(); });
    connect(m_included, &QListWidget::currentRowChanged, this, [this] { OnSelectMaterial(); });
    connect(m_inputType, &QListWidget::currentRowChanged, this, [this] { OnInputType(); });
    connect(m_set, &QPushButton::clicked, this, [this] { OnSet(); });
    connect(m_addOrder, &QPushButton::clicked, this, [this] { OnAddOrder(); });
    connect(m_deleteOrder, &QPushButton::clicked, this, [this] { OnDeleteOrder(); });
    // The input type and the included materials are not in this list because their own handlers
    // already call SetModified(true).
    for (QWidget* w : {static_cast<QWidget*>(m_editId), static_cast<QWidget*>(m_comboTime),
                       static_cast<QWidget*>(m_comboCoord), static_cast<QWidget*>(m_editM[0]),
                       static_cast<QWidget*>(m_editM[1]), static_cast<QWidget*>(m_editM[2]),
                       static_cast<QWidget*>(m_editPoles), static_cast<QWidget*>(m_editAngle),
                       static_cast<QWidget*>(m_orders)})
        WatchChanges(w);
    const bool ok = COverlapPage::OnInitDialog();
    // The first material is selected silently, as ShowMaterial is called directly below. The
    // selection has to exist before OnInputType, because EnableForType asks for the selected
    // material.
    if (!source->m_materials.empty()) {
        const QSignalBlocker block(m_included);
        m_included->setCurrentRow(0);
    }
    ShowMaterial(source->m_materials.empty() ? -1 : 0);
    // Called by hand because the type's row was set before its handler was connected; this fills
    // the orders grid and enables the controls for the first time.
    OnInputType();
    UpdateButtons();
    // This has to come after OnInputType, which marks the page as modified.
    SetModified(false);
    return ok;
}

// Gives the index of the selected material in the source's m_materials, or -1 when there is no
// source, no selection, or a row beyond the vector. Callers can index the vector with any result
// that is not negative.
int CFieldSourceMagnetDlg::SelectedMaterial() const {
    const int row = m_included->currentRow();
    return Source() && row >= 0 && row < static_cast<int>(Source()->m_materials.size()) ? row : -1;
}

// Adding needs at least one volume material in the document, and deleting needs at least one
// material in the magnet.
void CFieldSourceMagnetDlg::UpdateButtons() {
    m_addMaterial->setEnabled(m_doc.m_materials.GetVolumeMaterialCount() > 0);
    m_deleteMaterial->setEnabled(!Source()->m_materials.empty());
}

// Copies the material at this index from the source into the controls and m_m. An index of -1
// hides the colour and disables the coordinate system, leaving the magnetisation fields with their
// last text; any other index must be valid for m_materials.
void CFieldSourceMagnetDlg::ShowMaterial(int index) {
    CFieldSourceMAGNET* source = Source();
    const bool any = index >= 0;
    m_colour->setVisible(any);
    m_comboCoord->setEnabled(any);
    if (!any)
        return;
    const CFieldSourceMagnetElement& m = source->m_materials[static_cast<std::size_t>(index)];
    sourcepages::ShowIdColour(m_colour, *m_doc.m_pMesh, m.m_matId, 3);
    // Signals are blocked while code fills the combo and the fields, so slots that listen for the
    // user's edits are not run by it.
    const QSignalBlocker block(m_comboCoord);
    // The material holds the system's id; the combo lists the systems by position.
    SelectCoordId(m_comboCoord, m_doc.m_coords, m.m_coordId);
    for (int i = 0; i < 3; ++i) {
        m_m[i] = m.m_m[static_cast<std::size_t>(i)];
        const QSignalBlocker b(m_editM[i]);
        Number(false, m_editM[i], m_m[i]);
    }
}

// The new material is read straight from the source and replaces what m_m and the fields held.
// Magnetisation values typed for the previous material are kept only if they were applied before
// the selection changed.
void CFieldSourceMagnetDlg::OnSelectMaterial() {
    ShowMaterial(SelectedMaterial());
    SetModified(true);
}

void CFieldSourceMagnetDlg::FillOrders() {
    // The view (and assistive tools through it) must hear of the new rows: no signal blocker.
    m_orders->DeleteAllItems();
    // For the other input types the grid stays empty, but the source keeps its orders, and they
    // reappear when "Orders" is selected again.
    if (m_inputType->currentRow() != MAGNET_ORDERS)
        return;
    const auto& orders = Source()->m_orders;
    // Grid row i shows orders[i]; OnDeleteOrder and OnApply depend on this match.
    for (std::size_t i = 0; i < orders.size(); ++i) {
        m_orders->InsertItemText(static_cast<int>(i), std::to_string(orders[i].m_order));
        m_orders->SetItem(static_cast<int>(i), 1, CTableCtrl::FormatNumber(orders[i].m_amplitude));
    }
}

// The new type lives only in the list's selection for now; OnApply writes it to the source.
void CFieldSourceMagnetDlg::OnInputType() {
    // Only here (and at opening) is the grid refilled: anywhere else it would drop the orders
    // typed since.
    FillOrders();
    EnableForType();
    SetModified(true);
}

// Sets the controls from two selections, the input type and the material. With "Orders" selected
// and no material, for example, the order controls are enabled but the three magnetisation fields
// are not.
void CFieldSourceMagnetDlg::EnableForType() {
    const int type = m_inputType->currentRow();
    const bool orders = type == MAGNET_ORDERS;
    for (QWidget* w : {static_cast<QWidget*>(m_editPoles), static_cast<QWidget*>(m_editAngle),
                       static_cast<QWidget*>(m_orders), static_cast<QWidget*>(m_addOrder),
                       static_cast<QWidget*>(m_deleteOrder)})
        w->setEnabled(orders);
    m_set->setEnabled(type == MAGNET_DISTRIBUTED || type == MAGNET_HANDWRITTEN);
    m_set->setText(type == MAGNET_DISTRIBUTED ? "Set Distributed..." : type == MAGNET_HANDWRITTEN ? "Set Handwritten..."
                                                                                                : "Set...");
    for (QLineEdit* e : m_editM)
        e->setEnabled(SelectedMaterial() >= 0 && (type == MAGNET_REGULAR || type == MAGNET_ORDERS));
}

// The two editors keep their results in different places. An accepted distribution goes into the
// source at once, while hand-written lines go into m_handLines and reach the source only through
// OnApply, which checks them first.
void CFieldSourceMagnetDlg::OnSet() {
    CFieldSourceMAGNET* source = Source();
    const int type = m_inputType->currentRow();
    if (type == MAGNET_DISTRIBUTED) {
        // The distribution belongs to the magnet's one material.
        if (source->m_materials.empty()) {
            platform::MessageBox("Please add the magnet's material first.", platform::MB_ICONEXCLAMATION);
            return;
        }
        // The dialog loads and takes its table as it goes: it works on a copy, kept on OK.
        CFieldSourceMAGNET edited = *source;
        // The dialog holds a reference to the copy, so the copy is declared first and outlives it.
        CFieldSourceMagnetDistributionDlg dialog(edited, this);
        if (DialogChanged(dialog.exec()))
            *source = edited;
        return;
    }
    if (type == MAGNET_HANDWRITTEN) {
        CHandWrittenDlg dialog(HAND_WRITTEN_MAGNET, this);
        dialog.m_lines = m_handLines;
        if (DialogChanged(dialog.exec()))
            m_handLines = dialog.m_lines;
        return;
    }
    SetModified(true);
}

// Appends the material selected in the grid to the magnet and selects it. There is no test for a
// material already included: a second entry with the same id gets its own row and its own
// magnetisation.
void CFieldSourceMagnetDlg::OnAddMaterial() {
    int matId = 0;
    if (!sourcepages::SelectedGridId(m_materials, matId))
        return;
    CFieldSourceMagnetElement m;
    m.m_matId = matId;
    // A new material starts with 1 T in the third component, the one shown as Mz.
    m.m_m = {0, 0, 1.0};
    // The source grows before the list does, because SelectedMaterial accepts a row only if it
    // lies within the vector. With two materials present, the new row 2 is valid only once the
    // vector holds three.
    Source()->m_materials.push_back(m);
    {
        // With signals blocked, OnSelectMaterial does not run for the new row; ShowMaterial is
        // called once below, when list and vector agree again.
        const QSignalBlocker block(m_included);
        m_included->addItem(QString::number(matId));
        m_included->setCurrentRow(m_included->count() - 1);
    }
    ShowMaterial(SelectedMaterial());
    // The first material makes the magnetisation fields usable, so the enabling is worked out
    // again.
    EnableForType();
    UpdateButtons();
    SetModified(true);
    RefreshListRow();
}

void CFieldSourceMagnetDlg::OnDeleteMaterial() {
    const int row = SelectedMaterial();
    if (row < 0)
        return;
    auto& materials = Source()->m_materials;
    // The entry leaves the vector first and the list second. Signals are blocked during the list
    // change so that OnSelectMaterial cannot run halfway through it.
    materials.erase(materials.begin() + row);
    {
        const QSignalBlocker block(m_included);
        // QListWidget::takeItem hands ownership of the item to the caller, hence the delete.
        delete m_included->takeItem(row);
        // The selection returns to the first material whichever one was deleted, or to -1 when
        // none is left, which makes ShowMaterial hide the colour.
        m_included->setCurrentRow(materials.empty() ? -1 : 0);
    }
    ShowMaterial(SelectedMaterial());
    UpdateButtons();
    SetModified(true);
    RefreshListRow();
}

// Adds an order to the source and a row to the grid together, keeping their positions matched. The
// values typed into the row afterwards reach the source's entry only in OnApply.
void CFieldSourceMagnetDlg::OnAddOrder() {
    Source()->m_orders.push_back({});
    // Taken before the insertion, the row count is the index of the new row: with three rows (0 to
    // 2) the new one is row 3.
    const int row = m_orders->rowCount();
    m_orders->InsertItemText(row, "0");
    m_orders->SetItem(row, 1, "0");
    SetModified(true);
}

void CFieldSourceMagnetDlg::OnDeleteOrder() {
    const int row = m_orders->FindNextItem(TC_ITEM_SELECTED);
    auto& orders = Source()->m_orders;
    // Nothing happens without a selected row, or for a row that has no order behind it in the
    // source.
    if (row < 0 || row >= static_cast<int>(orders.size()))
        return;
    // Both erasures use the same index, so the later rows and orders move up together and stay
    // matched.
    orders.erase(orders.begin() + row);
    m_orders->DeleteItem(row);
    if (m_orders->rowCount() > 0)
        m_orders->SelectRow(0);
    SetModified(true);
}

// Moves values between the fields and the page's members: `save` true reads the fields, false
// shows the members. The first refused field ends the exchange with false, so members read before
// it may already hold new values. The source itself is not touched here.
bool CFieldSourceMagnetDlg::DoDataExchange(bool save) {
    if (!Integer(save, m_editId, m_seriesNo, 1, 1000000) || !Integer(save, m_editPoles, m_noPoles) ||
        !Number(save, m_editAngle, m_angle))
        return false;
    // The magnetisation fields belong to the selected material; without one they are neither read
    // nor written, and whatever text they contain cannot make the exchange fail.
    if (SelectedMaterial() < 0)
        return true;
    for (int i = 0; i < 3; ++i)
        if (!Number(save, m_editM[i], m_m[i]))
            return false;
    return true;
}

// Does all its checks before the first store, so a refusal at any of them leaves the source's
// values as they were. New checks belong above the assignment of m_seriesNo.
bool CFieldSourceMagnetDlg::OnApply() {
    CFieldSourceMAGNET* source = SourceToApply();
    if (!source)
        return false;
    // With no row selected in the list, the type already stored in the source is kept.
    const int type = m_inputType->currentRow() >= 0 ? m_inputType->currentRow() : source->m_inputType;
    // What the block's reader could not read back is refused here, before anything is stored.
    if (type == MAGNET_DISTRIBUTED && source->m_materials.size() != 1) {
        platform::MessageBox("A distributed magnet needs exactly one material.", platform::MB_ICONEXCLAMATION);
        return false;
    }
    if (type == MAGNET_HANDWRITTEN) {
        // An empty string means the lines were accepted; otherwise the text is shown as the reason
        // for the refusal.
        const std::string problem = CheckFunctionLines(m_handLines, HandWrittenRuleOf(HAND_WRITTEN_MAGNET));
        if (!problem.empty()) {
            platform::MessageBox(problem, platform::MB_ICONEXCLAMATION);
            return false;
        }
    }
    // The cells are read into a copy, so a bad cell in the third row does not leave the first two
    // orders changed in the source. For the other input types the grid is empty and the copy is
    // written back unchanged.
    std::vector<CFieldSourceMagnetOrder> orders = source->m_orders;
    if (type == MAGNET_ORDERS) {
        // Bounded by both the orders and the grid rows, so neither is read past its end.
        for (int i = 0; i < static_cast<int>(orders.size()) && i < m_orders->rowCount(); ++i) {
            const std::optional<int> order = TakeGridInteger(*m_orders, i, 0);
            if (!order)
                return false;
            const std::optional<double> amplitude = TakeGridNumber(*m_orders, i, 1);
            if (!amplitude)
                return false;
            orders[static_cast<std::size_t>(i)].m_order = *order;
            orders[static_cast<std::size_t>(i)].m_amplitude = *amplitude;
        }
    }
    source->m_seriesNo = m_seriesNo;
    // Without a time evolution the magnet keeps its TIME_ID; the rest is stored all the same.
    const int timeId = sourcepages::SelectedTimeId(m_comboTime, m_doc.m_timeEvolutions, false);
    if (timeId >= 0)
        source->m_timeId = timeId;
    source->m_inputType = type;
    // Only the selected material receives the coordinate system and magnetisation; the others keep
    // what the source holds for them.
    if (const int row = SelectedMaterial(); row >= 0) {
        CFieldSourceMagnetElement& m = source->m_materials[static_cast<std::size_t>(row)];
        // When the combo yields no coordinate system, the material keeps its former m_coordId.
        if (std::optional<int> coordId = SelectedCoordId(m_comboCoord, m_doc.m_coords))
            m.m_coordId = *coordId;
        for (int i = 0; i < 3; ++i)
            m.m_m[static_cast<std::size_t>(i)] = m_m[i];
    }
    source->m_noPoles = m_noPoles;
    source->m_angle = m_angle;
    source->m_orders = orders;
    // Lines beyond kMaxMagnetHandLines are not stored, and the count is limited in the same way,
    // so it never exceeds the array.
    source->m_handLineCount = static_cast<int>(std::min<std::size_t>(m_handLines.size(), kMaxMagnetHandLines));
    // Runs over the whole array, not just the new lines: slots from the count onwards are emptied,
    // so a shorter function leaves none of the former lines behind.
    for (int i = 0; i < kMaxMagnetHandLines; ++i)
        source->m_handLines[static_cast<std::size_t>(i)] =
            i < source->m_handLineCount ? m_handLines[static_cast<std::size_t>(i)] : std::string();
    RefreshListRow();
    UpdateButtons();
    return true;
}

// ------------------------------------------------------------------ distribution dialog

CFieldSourceMagnetDistributionDlg::CFieldSourceMagnetDistributionDlg(CFieldSourceMAGNET& source, QWidget* parent)
    : QDialog(parent), m_source(source) {
    setWindowTitle("Set Magnet distribution");
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    m_editMaterial = AddEdit(head, 0, 0, "Set Material ID:");
    m_editMaterial->setReadOnly(true);
    m_checkInRotor = new QCheckBox(" in rotor");
    head->addWidget(m_checkInRotor, 0, 2);
    layout->addLayout(head);
    auto* middle = new QHBoxLayout;
    m_grid = new CTableCtrl(this);
    m_grid->setAccessibleName("Magnet distribution");
    m_grid->setMinimumSize(360, 220);
    middle->addWidget(m_grid, 1);
    auto* buttons = new QVBoxLayout;
    m_add = new QPushButton("Add");
    m_delete = new QPushButton("Delete");
    m_load = new QPushButton("Load table");
    m_save = new QPushButton("Save in file");
    for (QPushButton* b : {m_add, m_delete, m_load, m_save})
        buttons->addWidget(b);
    buttons->addStretch(1);
    middle->addLayout(buttons);
    layout->addLayout(middle);
    auto* box = new QDialogButtonBox(this);
    m_apply = box->addButton("Apply", QDialogButtonBox::AcceptRole);
    box->addButton(QDialogButtonBox::Cancel);
    m_apply->setDefault(true);
    layout->addWidget(box);

    // The table takes the id of the magnet's first material; with none it keeps its own. A table
    // with id 5 in a magnet whose first material is 12 becomes a table of material 12. This is
    // written to the given source as soon as the dialog is built, even if the user then cancels,
    // so the caller should pass a copy.
    const int materialId = source.m_materials.empty() ? source.m_distribution.m_id : source.m_materials[0].m_matId;
    source.m_distribution.m_id = materialId;
    m_editMaterial->setText(QString::number(materialId));
    m_checkInRotor->setChecked(source.m_inRotor != 0);
    m_grid->LoadTable(kDistributionColumns, &source.m_distribution, 1, 1);
    m_delete->setEnabled(m_grid->rowCount() > 0);
    m_apply->setEnabled(false);

    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_load, &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    // "Apply" has the accept role, so the button box emits accepted when it is clicked. Nothing
    // may be connected to that signal: the dialog has to be closed by OnApply, which can refuse
    // and leave it open.
    disconnect(box, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_checkInRotor, &QCheckBox::toggled, this, [this] { m_apply->setEnabled(true); });
    // Any change of the rows can be applied.
    auto changed = [this] { m_apply->setEnabled(true); };
    // Connected after the table is loaded, so the first filling of the grid leaves Apply disabled.
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this, changed);
    connect(m_grid->model(), &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_grid->model(), &QAbstractItemModel::rowsRemoved, this, changed);
}

void CFieldSourceMagnetDistributionDlg::OnAdd() {
    m_grid->AddRow();
    m_delete->setEnabled(m_grid->rowCount() > 0);
}

// Deletes the selected row, if there is one, and selects the first of those left, so that repeated
// clicks go on deleting from the top. The button is disabled once the grid is empty.
void CFieldSourceMagnetDistributionDlg::OnDelete() {
    const int row = m_grid->FindNextItem(TC_ITEM_SELECTED);
    if (row < 0)
        return;
    m_grid->DeleteItem(row);
    if (m_grid->rowCount() > 0)
        m_grid->SelectRow(0);
    m_delete->setEnabled(m_grid->rowCount() > 0);
}

bool CFieldSourceMagnetDistributionDlg::GridToTable() {
    // Starting from a copy of the current table keeps what the grid does not show, such as the
    // material id. The copy replaces the source's table only after every cell has been accepted.
    CTable table = m_source.m_distribution;
    table.m_type = TABLE_MAGNETIZATION;
    if (!m_grid->SaveToTable(table))
        return m_grid->RefuseBadCell();
    m_source.m_distribution = table;
    return true;
}

// Replaces the table and the grid with the contents of a file. The file is read into a local table
// first, so a cancelled choice or a read error leaves the rows on screen and the source's table
// untouched.
void CFieldSourceMagnetDistributionDlg::OnLoad() {
    std::optional<std::string> path = sourcepages::AskEditorFile(kDistributionFile, false, "Load magnet distribution");
    if (!path)
        return;
    CTable read;
    const std::string error = ReadMagnetDistributionFile(*path, read);
    if (!error.empty()) {
        platform::MessageBox(error, platform::MB_ICONERROR);
        return;
    }
    // The block names the magnet's material; a file of another material says so.
    const int materialId = m_editMaterial->text().toInt();
    // A file made for another material is still accepted, but its id is changed and the user is
    // told. With a file of material 5 and a magnet of material 12, the loaded table gets id 12.
    if (read.m_id != materialId) {
        char text[200];
        std::snprintf(text, sizeof text, "The file is the distribution of material %d; it is set to material %d.",
                      read.m_id, materialId);
        platform::MessageBox(text, platform::MB_ICONINFORMATION);
        read.m_id = materialId;
    }
    // Stored before the grid is loaded, because LoadTable is given the address of the source's own
    // table rather than of the local one.
    m_source.m_distribution = read;
    m_grid->LoadTable(kDistributionColumns, &m_source.m_distribution, 1, 1);
    m_delete->setEnabled(m_grid->rowCount() > 0);
    m_apply->setEnabled(true);
}

// The rows on screen are taken into m_source's table before writing, so the file holds the latest
// edits. A refused cell ends the save before anything is written. The dialog stays open, and the
// page still drops these rows if the user cancels.
void CFieldSourceMagnetDistributionDlg::OnSave() {
    std::optional<std::string> path = sourcepages::AskEditorFile(kDistributionFile, true, "Save magnet distribution");
    if (!path)
        return;
    if (!GridToTable())
        return;
    if (!WriteTextFileAtomic(*path, FormatMagnetDistributionFile(m_source.m_distribution)))
        platform::MessageBox("problem opening save file", platform::MB_OK);
}

// Closes the dialog with accept() only when there are rows and every cell can be read; otherwise
// it stays open for correction. The "in rotor" choice is stored only here, unlike the table, which
// loading and saving also update.
void CFieldSourceMagnetDistributionDlg::OnApply() {
    if (m_grid->rowCount() == 0) {
        platform::MessageBox("no data set!", platform::MB_OK);
        return;
    }
    if (!GridToTable())
        return;
    m_source.m_inRotor = m_checkInRotor->isChecked() ? 1 : 0;
    m_apply->setEnabled(false);
    accept();
}
