/*
 * Builds five modal dialogs in which the user sets up post-processing: Biot-Savart integration,
 * flux loops, total-current surfaces, nodal-force regions and iron-loss coefficients. Constructors
 * lay out the widgets and fill them from the request, loop list or document that the caller passes
 * as a pointer, so those objects must outlive the dialog. The integration dialog writes back on
 * Apply or OK and the iron-loss one on OK, both after checking the input. The loop, surface and
 * region dialogs change the caller's data while the user works, so their accept methods do only
 * the last checks and set the mode values. List rows are tied to data by index alone, so a list
 * and the container behind it must change together and keep the same order.
 */
#include "results/gui/PostOutputDialogs.h"
#include "common/gui/NumberEdits.h"
#include "common/gui/GridRows.h"
#include "common/gui/ControlNames.h"
#include "common/gui/NumberEdits.h"
#include "results/gui/ResultControls.h"

#include "app/TOLVDoc.h"
#include "common/gui/TableCtrl.h"
#include "mesh/MeshData.h"
#include "platform/Platform.h"
#include "results/LoopNodeText.h"
#include "results/PostOutput.h"
#include "sources/FieldSource.h"
#include "sources/MaterialSet.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <climits>
#include <cstdio>
#include <optional>

namespace postProcessorGUI {

namespace {

// QDialog::accept is virtual, so connecting to the base member still runs the accept override of
// the dialog passed in. That is where each dialog validates, and one that returns without calling
// QDialog::accept stays open.
QDialogButtonBox* OkCancel(QDialog* dlg, bool cancel = true) {
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok;
    if (cancel)
        buttons |= QDialogButtonBox::Cancel;
    auto* box = new QDialogButtonBox(buttons, dlg);
    QObject::connect(box, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    return box;
}

QString Number(int value) { return QString::number(value); }

// The caller's value is written only after both the parse and the range check succeed, so on false
// it still holds what it had before.
bool ReadInt(QLineEdit* edit, int& value, int low, int high) {
    const std::optional<int> read = numberedits::TakeInt(edit);
    if (!read || !numberedits::InRange(edit, *read, low, high))
        return false;
    value = *read;
    return true;
}

} // namespace

// ---------------------------------------------------------------- integration (181)

CPostOutputIntegralDlg::CPostOutputIntegralDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc, QWidget* parent)
    : QDialog(parent), m_pRequest(request), m_pDoc(doc) {
    // The widgets start from the request's current values. Nothing is written to the request until
    // OnApply or accept runs.
    setWindowTitle("Integration using Biot-Savart");
    auto* outer = new QVBoxLayout(this);
    const char* axes[3] = {"X = 0", "Y = 0", "Z = 0"};
    // Rows are axes and columns are symmetry values. The ids don't run in sequence across the
    // table, so they can't be computed from a and v.
    const char* ids[3][3] = {{"1279", "1280", "1282"}, {"1281", "1283", "1284"}, {"1285", "1286", "1287"}};
    const char* texts[3] = {"No symmetry", "Symmetry (Bn=0)", "Antisymmetry (Ht=0)"};
    const int symmetry[3] = {request->m_symmetryX, request->m_symmetryY, request->m_symmetryZ};
    auto* symmetries = new QHBoxLayout;
    for (int a = 0; a < 3; ++a) {
        auto* box = new QGroupBox(axes[a], this);
        auto* bl = new QVBoxLayout(box);
        // One button group per axis makes the three choices exclusive within that axis, while the
        // axes stay independent of each other.
        auto* group = new QButtonGroup(box);
        for (int v = 0; v < 3; ++v) {
            m_symmetry[a][v] = Named(new QRadioButton(texts[v], box), ids[a][v]);
            m_symmetry[a][v]->setAccessibleDescription(QString("%1 %2").arg(axes[a], texts[v]));
            group->addButton(m_symmetry[a][v], v);
            bl->addWidget(m_symmetry[a][v]);
        }
        // A stored value outside 0 to 2 falls back to button 0. One button per axis is therefore
        // checked from the start, which OnApply counts on when it reads them.
        m_symmetry[a][symmetry[a] >= 0 && symmetry[a] < 3 ? symmetry[a] : 0]->setChecked(true);
        symmetries->addWidget(box);
    }
    outer->addLayout(symmetries);

    auto* options = new QGridLayout;
    m_rotationEdit = Named(new QLineEdit(Number(request->m_rotation), this), "1288");
    options->addWidget(NewCaption("Rotational symmetry:", m_rotationEdit, this), 0, 0);
    options->addWidget(m_rotationEdit, 0, 1);
    m_pointsCombo = Named(new QComboBox(this), "1263");
    m_pointsCombo->addItems({"1.  6", "2.  9", "3. 16"});
    // The request holds the position in this list, not the number of points: the entry with 16
    // points is stored as 2. An index outside the list shows the first entry.
    m_pointsCombo->setCurrentIndex(request->m_integPointChoice >= 0 && request->m_integPointChoice < 3
                                       ? request->m_integPointChoice
                                       : 0);
    options->addWidget(NewCaption("Integration points:", m_pointsCombo, this), 1, 0);
    options->addWidget(m_pointsCombo, 1, 1);
    m_integOptionCheck = Named(new QCheckBox("Integration option:", this), "1176");
    m_integOptionCheck->setChecked(request->m_integOption != 0);
    m_meshInputCheck = Named(new QCheckBox("Mesh input:", this), "1177");
    m_meshInputCheck->setChecked(request->m_meshInput != 0);
    options->addWidget(m_integOptionCheck, 2, 0);
    options->addWidget(m_meshInputCheck, 2, 1);
    outer->addLayout(options);

    auto* lists = new QGridLayout;
    m_domains = Named(new QListWidget(this), "1262");
    m_coils = Named(new QListWidget(this), "1261");
    lists->addWidget(NewCaption("Select domains included in integration", m_domains, this), 0, 0);
    lists->addWidget(NewCaption("Select coils included in integration", m_coils, this), 0, 1);
    lists->addWidget(m_domains, 1, 0);
    lists->addWidget(m_coils, 1, 1);
    outer->addLayout(lists);
    if (doc) {
        // Row i of the list stands for volume material i, and row i of the coil list below for
        // coil i. OnApply maps the check marks back by that index and never reads the labels, so
        // sorting or filtering these lists would set flags on the wrong objects.
        for (int i = 0; i < doc->m_materials.GetVolumeMaterialCount(); ++i) {
            const auto* m = doc->m_materials.GetVolumeMaterial(i);
            AddCheckEntry(m_domains, Number(m->m_id), m->m_bIntegMaterial != 0);
        }
        for (int i = 0; i < doc->m_fieldSources.CountCoils(); ++i) {
            const auto* coil = doc->m_fieldSources.GetCoil(i);
            AddCheckEntry(m_coils, Number(coil->m_seriesNo), coil->m_bIntegCoil != 0);
        }
    }
    if (m_domains->count())
        m_domains->setCurrentRow(0);
    if (m_coils->count())
        m_coils->setCurrentRow(0);

    m_grid = Named(new CTableCtrl(this), "1045");
    m_grid->SetColumns("X  [m],70,0;Y  [m],70,0;Z  [m],70,0");
    m_grid->SetAllColumnsKind(CTableCtrl::ColumnKind::Real);
    m_grid->SetGridLines(true);
    m_grid->m_editable = 1;
    m_grid->m_firstColumnEditable = 1;
    m_grid->setAccessibleName("Integration point coordinates");
    // %g writes six significant digits, so 0.12345678 appears as 0.123457. The longest results,
    // such as -1.23457e-308, fit easily in 32 characters.
    for (const CPoints& p : request->m_integPoints) {
        char x[32], y[32], z[32];
        std::snprintf(x, sizeof x, "%g", p.m_x);
        std::snprintf(y, sizeof y, "%g", p.m_y);
        std::snprintf(z, sizeof z, "%g", p.m_z);
        const int row = m_grid->InsertItemText(m_grid->GetItemCount(), x);
        m_grid->SetItem(row, 1, y);
        m_grid->SetItem(row, 2, z);
    }
    if (m_grid->GetItemCount())
        m_grid->SelectRow(0);
    outer->addWidget(m_grid);

    auto* buttons = new QHBoxLayout;
    m_add = Named(new QPushButton("Add", this), "1108");
    m_insert = Named(new QPushButton("Insert", this), "1110");
    m_delete = Named(new QPushButton("Delete", this), "1098");
    auto* apply = Named(new QPushButton("Apply", this), "1243");
    for (QPushButton* b : {m_add, m_insert, m_delete, apply})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    outer->addWidget(OkCancel(this));
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_insert, &QPushButton::clicked, this, [this] { OnInsert(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    // Apply stores the input and leaves the dialog open. The redraw is skipped when OnApply
    // rejects something or when there is no document or view to draw in.
    connect(apply, &QPushButton::clicked, this, [this] {
        // The points are drawn in the 3D view.
        if (OnApply() && m_pDoc && m_pDoc->Views())
            m_pDoc->Views()->Redraw3DView();
    });
    UpdateButtons();
}

// Must run after every change in the number of rows, since Delete and Insert are enabled only
// while the grid has one.
void CPostOutputIntegralDlg::UpdateButtons() {
    const bool rows = m_grid->GetItemCount() > 0;
    m_delete->setEnabled(rows);
    m_insert->setEnabled(rows);
}

// Appends a copy of the last row, or a row of zeros when the grid is empty, so a series of nearby
// points needs only small edits. The cells hold valid numbers from the start and pass OnApply
// unchanged.
void CPostOutputIntegralDlg::OnAdd() {
    const int mark = m_grid->GetSelectionMark();
    if (m_grid->GetItemCount() == 0) {
        const int row = m_grid->InsertItemText(0, "0.0");
        m_grid->SetItem(row, 1, "0.0");
        m_grid->SetItem(row, 2, "0.0");
    } else {
        const int last = m_grid->GetItemCount() - 1;
        const int row = m_grid->InsertItemText(last + 1, m_grid->GetItemText(last, 0));
        m_grid->SetItem(row, 1, m_grid->GetItemText(last, 1));
        m_grid->SetItem(row, 2, m_grid->GetItemText(last, 2));
    }
    // The selection goes back to where it was before the append, not to the new row. With three
    // rows and row 1 marked, row 3 becomes a copy of row 2 and row 1 stays selected; with no valid
    // mark, row 0 is selected.
    m_grid->SelectRow(mark >= 0 && mark < m_grid->GetItemCount() ? mark : 0);
    UpdateButtons();
}

// Acts from the second row on. With row 0 or no row marked, the grid stays as it is.
void CPostOutputIntegralDlg::OnInsert() {
    const int row = m_grid->GetSelectionMark();
    if (row >= 1 && row < m_grid->GetItemCount())
        m_grid->InsertRow(row);
    UpdateButtons();
}

// After a deletion the selection returns to the first row, if one is left. Removing the last
// remaining row also disables Delete and Insert through UpdateButtons.
void CPostOutputIntegralDlg::OnDelete() {
    const int row = m_grid->GetSelectionMark();
    if (row >= 0 && row < m_grid->GetItemCount()) {
        m_grid->DeleteItem(row);
        if (m_grid->GetItemCount())
            m_grid->SelectRow(0);
    }
    UpdateButtons();
}

// Works in two phases: first it reads the rotation and every grid cell, then it writes to the
// request and the document. Any early return therefore leaves both untouched. It serves both the
// Apply button and accept, and an empty grid is valid and stores an empty point list.
bool CPostOutputIntegralDlg::OnApply() {
    int rotation = 1;
    if (!ReadInt(m_rotationEdit, rotation, 1, 36000))
        return false;
    // Every cell is checked before anything is stored: a text is never taken as 0.
    std::vector<CPoints> points;
    for (int r = 0; r < m_grid->GetItemCount(); ++r) {
        double v[3];
        for (int c = 0; c < 3; ++c) {
            const auto value = TakeGridNumber(*m_grid, r, c);
            if (!value)
                return false;
            v[c] = *value;
        }
        CPoints p;
        p.m_x = v[0], p.m_y = v[1], p.m_z = v[2];
        points.push_back(p);
    }
    int symmetry[3] = {0, 0, 0};
    // The button's position v is itself the stored symmetry value. Exclusive groups mean at most
    // one match per axis.
    for (int a = 0; a < 3; ++a)
        for (int v = 0; v < 3; ++v)
            if (m_symmetry[a][v]->isChecked())
                symmetry[a] = v;
    m_pRequest->m_symmetryX = symmetry[0];
    m_pRequest->m_symmetryY = symmetry[1];
    m_pRequest->m_symmetryZ = symmetry[2];
    m_pRequest->m_rotation = rotation;
    m_pRequest->m_integPointChoice = m_pointsCombo->currentIndex();
    m_pRequest->m_integPoints = points;
    if (m_pDoc) {
        // Both counts bound the loop, so a list and a document of different length can't lead to
        // an index past the end of either. The coil loop does the same.
        for (int i = 0; i < m_pDoc->m_materials.GetVolumeMaterialCount() && i < m_domains->count(); ++i)
            m_pDoc->m_materials.GetVolumeMaterial(i)->m_bIntegMaterial =
                m_domains->item(i)->checkState() == Qt::Checked ? 1 : 0;
        for (int i = 0; i < m_pDoc->m_fieldSources.CountCoils() && i < m_coils->count(); ++i)
            m_pDoc->m_fieldSources.GetCoil(i)->m_bIntegCoil = m_coils->item(i)->checkState() == Qt::Checked ? 1 : 0;
    }
    return true;
}

// Closes only if OnApply succeeds. The two check boxes are stored here and not in OnApply, so
// pressing Apply alone does not change these options in the request.
void CPostOutputIntegralDlg::accept() {
    if (!OnApply())
        return;
    m_pRequest->m_integOption = m_integOptionCheck->isChecked() ? 1 : 0;
    m_pRequest->m_meshInput = m_meshInputCheck->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---------------------------------------------------------------- loops (145)

CPostOutputLoopDlg::CPostOutputLoopDlg(std::vector<postProcessor::CPostOutputLoop>* loops, int readOption,
                                       QWidget* parent)
    : QDialog(parent), m_readOption(readOption), m_loops(loops) {
    // The dialog edits the caller's vector in place through m_loops. Cancel closes the window but
    // does not restore loops already added, deleted or changed.
    setWindowTitle("List of surfaces for magnetic flux");
    auto* outer = new QVBoxLayout(this);
    const char* texts[3] = {"defined by nodes", "defined by line sequences", "defined by surface sequences"};
    const char* ids[3] = {"1046", "1047", "1050"};
    auto* options = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_option[i] = Named(new QRadioButton(texts[i], this), ids[i]);
        options->addWidget(m_option[i]);
        // The clicked signal comes from user action and not from setChecked, so checking the
        // initial button below does not call OnOption before the grid and edits exist.
        connect(m_option[i], &QRadioButton::clicked, this, [this, i] { OnOption(i); });
    }
    // A read option outside 0 to 2 leaves all three buttons unchecked, and UpdateEnabling then
    // keeps both edit fields disabled.
    if (m_readOption >= 0 && m_readOption < 3)
        m_option[m_readOption]->setChecked(true);
    outer->addLayout(options);

    m_grid = Named(new CTableCtrl(this), "1045");
    m_grid->SetColumns("No.,55,0;Type,60,0;No./ID,100,0");
    m_grid->SetGridLines(true);
    m_grid->m_editable = 0;
    m_grid->setAccessibleName("Loops");
    outer->addWidget(m_grid);

    auto* edits = new QGridLayout;
    m_nodeEdit = Named(new QPlainTextEdit(this), "1051");
    controlnames::Name(m_nodeEdit, "Node IDs:");
    m_idEdit = Named(new QLineEdit(this), "1052");
    m_idLabel = Named(NewCaption(m_readOption == 2 ? "Surface ID:" : "Line ID:", m_idEdit, this), "1240");
    edits->addWidget(NewCaption("Node IDs:", m_nodeEdit, this), 0, 0);
    edits->addWidget(m_nodeEdit, 1, 0, 2, 1);
    edits->addWidget(m_idLabel, 0, 1);
    edits->addWidget(m_idEdit, 1, 1);
    outer->addLayout(edits);

    auto* buttons = new QHBoxLayout;
    m_add = Named(new QPushButton("Add", this), "1048");
    m_delete = Named(new QPushButton("Delete", this), "1049");
    m_update = Named(new QPushButton("Update", this), "1056");
    for (QPushButton* b : {m_add, m_delete, m_update})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    outer->addWidget(OkCancel(this));
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_update, &QPushButton::clicked, this, [this] { OnUpdate(); });
    // Selecting a row loads that loop into the edit field. While m_filling is set the rows are
    // being changed by code, and the handler must not react to the selection changes this may
    // cause.
    connect(m_grid, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && SelectedLoop() >= 0)
            ShowLoop(SelectedLoop());
    });
    // textEdited is emitted for typing but not for setText, so this handler needs no m_filling
    // check. Text that is not an integer, such as a lone minus sign, is passed over and the loop
    // keeps its last valid id.
    connect(m_idEdit, &QLineEdit::textEdited, this, [this] {
        const int loop = SelectedLoop();
        bool ok = false;
        const int id = m_idEdit->text().trimmed().toInt(&ok);
        if (loop >= 0 && ok)
            (*m_loops)[static_cast<std::size_t>(loop)].m_materialId = id;
    });
    // Unlike textEdited, textChanged also fires when code sets the text, so without the m_filling
    // test ShowLoop would write the loop back while displaying it. Passing false suppresses
    // message boxes, because a half-typed list is normal here.
    connect(m_nodeEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            StoreNodeText(false);
    });

    // Rows are added in ascending order because RefreshRow can append just one row at the end of
    // the grid.
    m_filling = true;
    for (std::size_t i = 0; i < m_loops->size(); ++i)
        RefreshRow(static_cast<int>(i));
    m_filling = false;
    if (!m_loops->empty()) {
        m_grid->SelectRow(0);
        ShowLoop(0);
    }
    UpdateEnabling();
}

// Returns an index that is valid in both the vector and the grid, or -1. Checking both matters
// because handlers can run while one of them has already changed and the other has not.
int CPostOutputLoopDlg::SelectedLoop() const {
    const int row = m_grid->GetSelectionMark();
    return row >= 0 && row < static_cast<int>(m_loops->size()) && row < m_grid->GetItemCount() ? row : -1;
}

// Writes loop number row into the grid and appends the row if it is just past the end. The third
// column depends on the read option: with option 0 and five nodes the first row reads 1, List, 5,
// while with option 2 and id 7 it reads 1, Surface, 7.
void CPostOutputLoopDlg::RefreshRow(int row) {
    const auto& loop = (*m_loops)[static_cast<std::size_t>(row)];
    const char* type = m_readOption == 0 ? "List" : m_readOption == 2 ? "Surface" : "Line";
    const int third = m_readOption == 0 ? loop.m_nodeCount : loop.m_materialId;
    if (row >= m_grid->GetItemCount())
        m_grid->InsertItemText(row, std::to_string(row + 1));
    m_grid->SetItem(row, 1, type);
    m_grid->SetItem(row, 2, std::to_string(third));
}

// Copies one loop into the field that matches the read option. An invalid row, including the -1
// from SelectedLoop, is ignored, so callers may pass that result directly.
void CPostOutputLoopDlg::ShowLoop(int row) {
    if (row < 0 || row >= static_cast<int>(m_loops->size()))
        return;
    const auto& loop = (*m_loops)[static_cast<std::size_t>(row)];
    // Setting the node text emits textChanged, and the flag keeps that from reaching
    // StoreNodeText.
    m_filling = true;
    if (m_readOption == 0)
        m_nodeEdit->setPlainText(QString::fromStdString(postProcessor::LoopNodeText(loop.m_nodeIds.data(), loop.m_nodeCount)));
    else
        m_idEdit->setText(Number(loop.m_materialId));
    m_filling = false;
    UpdateEnabling();
}

// The read option can be changed only while there is at least one loop. At most one of the two
// edit fields is enabled, and which one follows from m_readOption, so call this after changing
// either the option or the number of loops.
void CPostOutputLoopDlg::UpdateEnabling() {
    const bool any = !m_loops->empty();
    for (QRadioButton* r : m_option)
        r->setEnabled(any);
    m_nodeEdit->setEnabled(any && m_readOption == 0);
    m_idEdit->setEnabled(any && (m_readOption == 1 || m_readOption == 2));
}

// m_readOption must be set first, since RefreshRow, ShowLoop and UpdateEnabling all read it. A
// loop holds its node list and its id side by side, so switching only changes which one is shown,
// and switching back brings the other into view again.
void CPostOutputLoopDlg::OnOption(int option) {
    m_readOption = option;
    for (std::size_t i = 0; i < m_loops->size(); ++i)
        RefreshRow(static_cast<int>(i));
    ShowLoop(SelectedLoop());
    UpdateEnabling();
}

// Parses the node text into a temporary list and replaces the selected loop's nodes only if the
// whole text is valid. It returns true when no loop is selected, as there is nothing to store;
// callers that need a loop must check SelectedLoop themselves.
bool CPostOutputLoopDlg::StoreNodeText(bool report) {
    const int loop = SelectedLoop();
    if (loop < 0)
        return true;
    std::vector<int> ids;
    const auto result = postProcessor::ParseLoopNodeText(m_nodeEdit->toPlainText().toStdString(), ids);
    if (result != postProcessor::LoopNodeTextResult::Ok) {
        if (report) {
            platform::MessageBox(result == postProcessor::LoopNodeTextResult::TooMany ? postProcessor::kLoopNodeTooManyText
                                                                                      : postProcessor::kLoopNodeBadText,
                                 platform::MB_ICONEXCLAMATION);
            m_nodeEdit->setFocus();
        }
        return false;
    }
    auto& l = (*m_loops)[static_cast<std::size_t>(loop)];
    // Clearing first removes ids left from a longer list: going from five nodes to three leaves
    // slots 3 and 4 at 0 with a count of 3. The copy relies on an Ok result meaning that the ids
    // fit in the array, as longer input is reported as TooMany.
    l.m_nodeIds.fill(0);
    std::copy(ids.begin(), ids.end(), l.m_nodeIds.begin());
    l.m_nodeCount = static_cast<int>(ids.size());
    return true;
}

// For loops defined by nodes, the selected loop must parse and have at least three nodes before
// another can be added. The first loop skips this, since the list is still empty.
void CPostOutputLoopDlg::OnAdd() {
    if (m_readOption == 0 && !m_loops->empty()) {
        if (!StoreNodeText(true))
            return;
        const int loop = SelectedLoop();
        if (loop >= 0 && (*m_loops)[static_cast<std::size_t>(loop)].m_nodeCount < 3) {
            platform::MessageBox("Input at least 3 pairs of data !", platform::MB_OK);
            return;
        }
        if (loop >= 0)
            RefreshRow(loop);
    }
    m_loops->emplace_back();
    const int row = static_cast<int>(m_loops->size()) - 1;
    // At this point row equals the number of grid rows, so RefreshRow appends a new line and does
    // not overwrite one.
    RefreshRow(row);
    if (m_readOption == 1 || m_readOption == 2)
        m_idEdit->setText(Number(row == 0 ? 1 : (*m_loops)[static_cast<std::size_t>(row - 1)].m_materialId + 1));
    if (SelectedLoop() < 0)
        m_grid->SelectRow(0);
    if (m_readOption == 0)
        ShowLoop(SelectedLoop());
    UpdateEnabling();
}

void CPostOutputLoopDlg::OnDelete() {
    const int loop = SelectedLoop();
    if (loop < 0)
        return;
    // The vector entry goes first and the grid row second. m_filling covers the grid changes so
    // that no loop is loaded while rows are being removed and renumbered.
    m_loops->erase(m_loops->begin() + loop);
    m_filling = true;
    m_grid->DeleteItem(loop);
    // The loops below move up one place: their numbers with them.
    for (int row = loop; row < m_grid->GetItemCount(); ++row)
        m_grid->SetItem(row, 0, std::to_string(row + 1));
    m_filling = false;
    if (!m_loops->empty()) {
        m_grid->SelectRow(0);
        m_idEdit->setText(Number(m_loops->front().m_materialId));
    }
    UpdateEnabling();
}

// Commits the edit field to the selected loop and then refreshes its row. The handlers for typing
// change the loop but not the grid, so the third column catches up here.
void CPostOutputLoopDlg::OnUpdate() {
    const int loop = SelectedLoop();
    if (loop < 0)
        return;
    if (m_readOption == 0) {
        if (!StoreNodeText(true))
            return;
    } else {
        int id = 0;
        // The limits span the whole int range, so any integer that can be read is accepted,
        // negative ones included.
        if (!ReadInt(m_idEdit, id, INT_MIN, INT_MAX))
            return;
        (*m_loops)[static_cast<std::size_t>(loop)].m_materialId = id;
    }
    RefreshRow(loop);
}

// An empty list closes at once. Otherwise the text in the edit field is stored into the selected
// loop first, and input that is rejected keeps the dialog open.
void CPostOutputLoopDlg::accept() {
    if (!m_loops->empty()) {
        const int loop = SelectedLoop();
        if (m_readOption == 0) {
            if (!StoreNodeText(true))
                return;
            if (loop >= 0 && (*m_loops)[static_cast<std::size_t>(loop)].m_nodeCount < 3) {
                platform::MessageBox("Input at least 3 pairs of data !", platform::MB_OK);
                return;
            }
        } else {
            if (loop < 0)
                return;
            int id = 0;
            if (!ReadInt(m_idEdit, id, INT_MIN, INT_MAX))
                return;
            (*m_loops)[static_cast<std::size_t>(loop)].m_materialId = id;
        }
    }
    QDialog::accept();
}

// ---------------------------------------------------------------- total-current surfaces (184)

CPostOutputCurrentFluxDlg::CPostOutputCurrentFluxDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc,
                                                     QWidget* parent)
    : QDialog(parent), m_pRequest(request) {
    // Row i of the right-hand grid mirrors entry i of m_fluxSurfaces. Add and Delete change both
    // together, so the list in the request is already current before OK is pressed, and Cancel
    // does not undo it.
    setWindowTitle("List of surfaces for total current");
    auto* outer = new QVBoxLayout(this);
    m_fileCheck = Named(new QCheckBox("current_flux file", this), "1176");
    m_fileCheck->setChecked(request->m_currentFlux == 2);
    outer->addWidget(m_fileCheck);
    auto* grids = new QGridLayout;
    m_properties = Named(new CTableCtrl(this), "1104");
    m_surfaces = Named(new CTableCtrl(this), "1143");
    for (CTableCtrl* g : {m_properties, m_surfaces}) {
        g->SetColumns("ID,55,0");
        g->SetGridLines(true);
        g->m_editable = 0;
    }
    controlnames::Name(m_properties, "Mesh property ID's:");
    controlnames::Name(m_surfaces, "Total current surfaces:");
    grids->addWidget(NewCaption("Mesh property ID's:", m_properties, this), 0, 0);
    grids->addWidget(NewCaption("Total current surfaces:", m_surfaces, this), 0, 2);
    grids->addWidget(m_properties, 1, 0, 2, 1);
    grids->addWidget(m_surfaces, 1, 2, 2, 1);
    m_addButton = Named(new QPushButton("Add -->", this), "1307");
    m_deleteButton = Named(new QPushButton("Delete", this), "1144");
    grids->addWidget(m_addButton, 1, 1);
    grids->addWidget(m_deleteButton, 2, 1);
    outer->addLayout(grids);
    outer->addWidget(OkCancel(this));

    // Without a document or mesh the property grid stays empty, which also leaves the Add button
    // disabled below.
    if (doc && doc->m_pMesh)
        for (const auto& p : doc->m_pMesh->m_properties)
            m_properties->InsertItemText(m_properties->GetItemCount(), std::to_string(p.m_propId), 0, p.m_colour);
    for (int id : request->m_fluxSurfaces)
        m_surfaces->InsertItemText(m_surfaces->GetItemCount(), std::to_string(id));
    for (CTableCtrl* g : {m_properties, m_surfaces})
        if (g->GetItemCount())
            g->SelectRow(0);
    m_deleteButton->setEnabled(!request->m_fluxSurfaces.empty());
    m_addButton->setEnabled(m_properties->GetItemCount() > 0);
    connect(m_addButton, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
}

// Appends the id of the selected property to the request and to the right-hand grid. The property
// stays in the left-hand grid, and adding it twice gives two entries.
void CPostOutputCurrentFluxDlg::OnAdd() {
    const int row = m_properties->GetSelectionMark();
    if (row < 0 || row >= m_properties->GetItemCount())
        return;
    const int id = m_properties->GetItemInt(row, 0);
    m_pRequest->m_fluxSurfaces.push_back(id);
    m_surfaces->InsertItemText(m_surfaces->GetItemCount(), std::to_string(id));
    m_deleteButton->setEnabled(true);
}

// Removes by position rather than by id, so with equal ids in the list only the selected entry
// goes. The row is checked against both the grid and the vector before either is changed.
void CPostOutputCurrentFluxDlg::OnDelete() {
    const int row = m_surfaces->GetSelectionMark();
    if (row < 0 || row >= m_surfaces->GetItemCount() ||
        row >= static_cast<int>(m_pRequest->m_fluxSurfaces.size()))
        return;
    m_pRequest->m_fluxSurfaces.erase(m_pRequest->m_fluxSurfaces.begin() + row);
    m_surfaces->DeleteItem(row);
    if (m_surfaces->GetItemCount())
        m_surfaces->SelectRow(0);
    m_deleteButton->setEnabled(!m_pRequest->m_fluxSurfaces.empty());
}

// The mode becomes 2 with the file option checked and 1 without it. It is set only on OK, unlike
// the surface list.
void CPostOutputCurrentFluxDlg::accept() {
    m_pRequest->m_currentFlux = m_fileCheck->isChecked() ? 2 : 1;
    QDialog::accept();
}

// ---------------------------------------------------------------- nodal-force regions (183)

CPostOutputNodalForceDlg::CPostOutputNodalForceDlg(postProcessor::CPostOutput* request, CTOLVDoc* doc,
                                                   QWidget* parent)
    : QDialog(parent), m_pRequest(request), m_pDoc(doc) {
    // Regions exist only as entries of m_regionMaterialCounts: entry r is the number of domains
    // whose m_nodalForceRegion equals r. Indices start at 0 while the labels start at 1, and every
    // handler below has to keep the counts in step with the domains.
    setWindowTitle("Set nodal force regions");
    auto* outer = new QGridLayout(this);
    m_regions = Named(new QListWidget(this), "1296");
    m_domains = Named(new QListWidget(this), "1303");
    outer->addWidget(NewCaption("Regions:", m_regions, this), 0, 0);
    outer->addWidget(NewCaption("Domains in regions:", m_domains, this), 0, 1);
    outer->addWidget(m_regions, 1, 0);
    outer->addWidget(m_domains, 1, 1);
    auto* buttons = new QVBoxLayout;
    const char* texts[4] = {"New region", "Add domain to region", "Delete domain from region", "Delete region"};
    const char* ids[4] = {"1299", "1300", "1301", "1302"};
    QPushButton* b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = Named(new QPushButton(texts[i], this), ids[i]);
        buttons->addWidget(b[i]);
    }
    outer->addLayout(buttons, 1, 2);
    // There is only an OK button, because each button press changes the request and the materials
    // immediately.
    outer->addWidget(OkCancel(this, false), 2, 0, 1, 3);
    connect(b[0], &QPushButton::clicked, this, [this] { OnNewRegion(); });
    connect(b[1], &QPushButton::clicked, this, [this] { OnAddDomain(); });
    connect(b[2], &QPushButton::clicked, this, [this] { OnDeleteDomain(); });
    connect(b[3], &QPushButton::clicked, this, [this] { OnDeleteRegion(); });

    // The counts follow the domains that are in each region.
    auto& counts = m_pRequest->m_regionMaterialCounts;
    // The number of regions is kept and only their contents are recounted. With two regions and
    // domains assigned to 0, 0, 1 and 4, the counts become 2 and 1; the domain with 4 belongs to
    // no existing region and is not counted.
    std::fill(counts.begin(), counts.end(), 0);
    if (m_pDoc)
        for (int i = 0; i < m_pDoc->m_materials.GetVolumeMaterialCount(); ++i) {
            const int r = m_pDoc->m_materials.GetVolumeMaterial(i)->m_nodalForceRegion;
            if (r >= 0 && r < static_cast<int>(counts.size()))
                ++counts[static_cast<std::size_t>(r)];
        }
    RenumberRegions();
    if (m_pDoc)
        for (int i = 0; i < m_pDoc->m_materials.GetVolumeMaterialCount(); ++i) {
            // RewriteDomain sets the text of an existing item, so an empty one must be added
            // first.
            m_domains->addItem(QString());
            RewriteDomain(i);
        }
    if (m_regions->count())
        m_regions->setCurrentRow(0);
    if (m_domains->count())
        m_domains->setCurrentRow(0);
}

// Requires a document and an existing list item at row, which is also the material index. Material
// 12 in region index 0 shows as "12: [Region  1]", with the number padded to two places; an index
// outside the current regions shows as having none.
void CPostOutputNodalForceDlg::RewriteDomain(int row) {
    const auto* m = m_pDoc->m_materials.GetVolumeMaterial(row);
    const int r = m->m_nodalForceRegion;
    char text[64];
    if (r >= 0 && r < static_cast<int>(m_pRequest->m_regionMaterialCounts.size()))
        std::snprintf(text, sizeof text, "%d: [Region %2d]", m->m_id, r + 1);
    else
        std::snprintf(text, sizeof text, "%d: <No Region>", m->m_id);
    m_domains->item(row)->setText(text);
}

// Clearing the list also drops its selection, so callers choose a current row again afterwards.
void CPostOutputNodalForceDlg::RenumberRegions() {
    m_regions->clear();
    for (std::size_t r = 0; r < m_pRequest->m_regionMaterialCounts.size(); ++r)
        m_regions->addItem(Number(static_cast<int>(r) + 1));
}

void CPostOutputNodalForceDlg::OnNewRegion() {
    // The count is added before the label is made, so the new size is the label: with two regions
    // present, the new one has index 2 and is shown as 3.
    m_pRequest->m_regionMaterialCounts.push_back(0);
    m_regions->addItem(Number(static_cast<int>(m_pRequest->m_regionMaterialCounts.size())));
    m_regions->setCurrentRow(m_regions->count() - 1);
}

// A domain can be in one region at most, so it has to be taken out of its old region before it can
// join another. A region index past the end of the counts is treated as no region and may be
// overwritten.
void CPostOutputNodalForceDlg::OnAddDomain() {
    const int r = m_regions->currentRow(), d = m_domains->currentRow();
    if (!m_pDoc || r < 0 || d < 0 || d >= m_pDoc->m_materials.GetVolumeMaterialCount() ||
        r >= static_cast<int>(m_pRequest->m_regionMaterialCounts.size()))
        return;
    auto* m = m_pDoc->m_materials.GetVolumeMaterial(d);
    if (m->m_nodalForceRegion == r) {
        platform::MessageBox("Domain is allready part of the region", platform::MB_ICONWARNING);
        return;
    }
    if (m->m_nodalForceRegion >= 0 && m->m_nodalForceRegion < static_cast<int>(m_pRequest->m_regionMaterialCounts.size())) {
        platform::MessageBox("Domain belongs to other region", platform::MB_ICONWARNING);
        return;
    }
    m->m_nodalForceRegion = r;
    ++m_pRequest->m_regionMaterialCounts[static_cast<std::size_t>(r)];
    RewriteDomain(d);
}

void CPostOutputNodalForceDlg::OnDeleteDomain() {
    const int d = m_domains->currentRow();
    if (!m_pDoc || d < 0 || d >= m_pDoc->m_materials.GetVolumeMaterialCount())
        return;
    auto* m = m_pDoc->m_materials.GetVolumeMaterial(d);
    auto& counts = m_pRequest->m_regionMaterialCounts;
    if (m->m_nodalForceRegion < 0 || m->m_nodalForceRegion >= static_cast<int>(counts.size()))
        return;
    // The count must be lowered before the region is set to -1, because the domain's old region is
    // the index into the counts.
    --counts[static_cast<std::size_t>(m->m_nodalForceRegion)];
    m->m_nodalForceRegion = -1;
    char text[64];
    std::snprintf(text, sizeof text, "%d:<No Region>", m->m_id);
    m_domains->item(d)->setText(text);
}

// Removes a region and closes the gap in the numbering. Deleting index 1 of three turns domains in
// 1 to -1 and domains in 2 to 1, and leaves those in 0 alone. An empty region is deleted without a
// question.
void CPostOutputNodalForceDlg::OnDeleteRegion() {
    const int r = m_regions->currentRow();
    auto& counts = m_pRequest->m_regionMaterialCounts;
    if (r < 0 || r >= static_cast<int>(counts.size()))
        return;
    // This only selects the wording: deleting the last region leaves no higher numbers to move
    // down.
    const bool last = r == static_cast<int>(counts.size()) - 1;
    if (counts[static_cast<std::size_t>(r)] > 0) {
        const char* question =
            last ? "There are domains asigned to this region.\n\nRemove all domains from this region ?\n"
                   "Press 'YES' to proceed, Press 'NO' to cancel ..."
                 : "There are domains asigned to this region.\n\nRemove all domains from this region and reorder ?\n"
                   "Press 'YES' to proceed, Press 'NO' to cancel ...";
        if (platform::MessageBox(question, platform::MB_YESNO) != platform::IDYES)
            return;
    }
    // Erasing shifts the later counts down by one, exactly as the loop below shifts the domains'
    // indices, so nothing has to be recounted. It must come before RewriteDomain, which compares
    // against the new number of regions.
    counts.erase(counts.begin() + r);
    if (m_pDoc)
        for (int i = 0; i < m_pDoc->m_materials.GetVolumeMaterialCount(); ++i) {
            auto* m = m_pDoc->m_materials.GetVolumeMaterial(i);
            if (m->m_nodalForceRegion == r)
                m->m_nodalForceRegion = -1;
            else if (m->m_nodalForceRegion > r)
                --m->m_nodalForceRegion;
            RewriteDomain(i);
        }
    RenumberRegions();
    if (m_domains->count())
        m_domains->setCurrentRow(0);
    if (m_regions->count())
        m_regions->setCurrentRow(0);
}

// With no regions the mode becomes 1 once the user confirms, and refusing keeps the dialog open
// with the mode unchanged. With regions the mode is set to 2 before the questions about empty
// ones, so it stays 2 even if the dialog remains open.
void CPostOutputNodalForceDlg::accept() {
    const auto& counts = m_pRequest->m_regionMaterialCounts;
    if (counts.empty()) {
        if (platform::MessageBox("No region defined.\nThis corresponds to option 'FORCE_NODAL = 1'!\nExit anyway ?",
                                 platform::MB_YESNO) != platform::IDYES)
            return;
        m_pRequest->m_nodalForceMode = 1;
        QDialog::accept();
        return;
    }
    m_pRequest->m_nodalForceMode = 2;
    // Each empty region is asked about in turn; a Yes before the first No still closes.
    bool empty = false, yes = false;
    for (int count : counts) {
        if (count != 0)
            continue;
        empty = true;
        if (platform::MessageBox("Regions without domains defined.\nOption 'FORCE_NODAL = 2' may be inconsistent with "
                                 "current settings.\n\nExit anyway ?",
                                 platform::MB_YESNO) != platform::IDYES)
            break;
        yes = true;
    }
    // With counts 3 and 1 no question comes up and the dialog closes; with 3 and 0 the single
    // answer decides.
    if (!empty || yes)
        QDialog::accept();
}

// ---------------------------------------------------------------- iron loss (186)

CPostOutputIronLossDlg::CPostOutputIronLossDlg(QWidget* parent) : QDialog(parent) {
    // The edits are addressed by position, so the order here must match the value arrays in
    // DoModal and accept: frequency, alpha, beta, gamma.
    setWindowTitle("Dialog");
    auto* grid = new QGridLayout(this);
    const char* texts[4] = {"Frequency:", "Alpha:", "Beta:", "Gamma:"};
    const char* ids[4] = {"1214", "1215", "1216", "1217"};
    for (int i = 0; i < 4; ++i) {
        m_edits[i] = Named(new QLineEdit(this), ids[i]);
        grid->addWidget(NewCaption(texts[i], m_edits[i], this), i, 0);
        grid->addWidget(m_edits[i], i, 1);
    }
    grid->addWidget(OkCancel(this), 4, 0, 1, 2);
}

// Fills the edits from the members on each call, so text left over from a cancelled run is
// replaced. Callers should open the dialog through this method, as exec alone would not load the
// values.
int CPostOutputIronLossDlg::DoModal() {
    const double values[4] = {m_frequency, m_alpha, m_beta, m_gamma};
    for (int i = 0; i < 4; ++i)
        m_edits[i]->setText(QString::fromStdString(CTableCtrl::FormatNumber(values[i])));
    return exec();
}

// All four fields must hold numbers, and only the frequency has a range check. The members are
// assigned together at the end, so a rejected field never leaves a mix of old and new values.
void CPostOutputIronLossDlg::accept() {
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> value = numberedits::Take(m_edits[i]);
        if (!value)
            return;
        values[i] = *value;
    }
    // The losses are computed at this frequency: at 0 or below there are none to compute.
    if (!numberedits::InRange(m_edits[0], values[0], numberedits::Limits{0, 1e300, true}))
        return;
    m_frequency = values[0], m_alpha = values[1], m_beta = values[2], m_gamma = values[3];
    QDialog::accept();
}

} // namespace postProcessorGUI
