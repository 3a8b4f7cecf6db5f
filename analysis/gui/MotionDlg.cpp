/*
 * Two pages that edit the motions held in the document: one for the time evolutions and coordinate
 * system of a single motion, one for the global motions and the values shared by the whole set. In
 * both, OnInitDialog builds the controls from the document and loads the members that
 * DoDataExchange shows in the number fields. OnApply runs the other way: UpdateData(true) brings
 * the fields into the members, further checks follow, and then the values go into the document.
 * References between motions, evolutions and coordinate systems are kept as ids, so the code
 * translates between list rows and ids in both directions.
 */
#include "analysis/gui/MotionDlg.h"
#include "common/gui/ControlNames.h"

#include "app/TOLVDoc.h"
#include "common/gui/FieldExchange.h"
#include "common/gui/TableCtrl.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Hands the button to the page through SetApplyButton; no click handler is connected here.
QPushButton* AddApply(COverlapPage* page, QGridLayout* grid, int row, int column) {
    auto* apply = new QPushButton(QStringLiteral("Apply"), page);
    apply->setObjectName(QStringLiteral("apply"));
    grid->addWidget(apply, row, column);
    page->SetApplyButton(apply);
    return apply;
}

// Id 0 stands for the global system; another id, say 3, gives "COORD[3]".
std::string CoordName(const CCoord& coord) {
    return coord.m_id == 0 ? std::string("Global coord. sys.") : "COORD[" + std::to_string(coord.m_id) + "]";
}

} // namespace

// ---------------------------------------------------------------- one motion

CMotionDlg::CMotionDlg(CTOLVDoc* doc, int index) : m_doc(doc), m_index(index) {}

// m_index must name an existing motion when the page is opened, because the motion is read before
// anything else is built.
bool CMotionDlg::OnInitDialog() {
    const CMotion& motion = m_doc->m_motions.m_motions[static_cast<size_t>(m_index)];
    auto* grid = new QGridLayout(this);
    m_idEdit = fields::AddField(grid, 0, 0, "ID:", "motionId");
    auto* group = new QGroupBox(QStringLiteral("Time evolutions describing motion on components"), this);
    auto* groupGrid = new QGridLayout(group);
    const char* captions[4] = {"X ", "Y", "Z", "Rotation"};
    // X, Y, Z, rotation is the order of the captions, the checks, the combos and the targets array
    // in OnApply. Changing it in one place would store an evolution under the wrong component.
    const int timeIds[4] = {motion.m_xTimeId, motion.m_yTimeId, motion.m_zTimeId, motion.m_phiTimeId};
    for (int n = 0; n < 4; ++n) {
        m_checks[n] = new QCheckBox(QString::fromLatin1(captions[n]), group);
        m_checks[n]->setObjectName(QStringLiteral("component%1").arg(n));
        m_combos[n] = new QComboBox(group);
        m_combos[n]->setObjectName(QStringLiteral("timeEvolution%1").arg(n));
        m_combos[n]->setAccessibleName(QStringLiteral("%1 time evolution").arg(QString::fromLatin1(captions[n]).trimmed()));
        // Combo rows follow m_timeEvolutions, so i is also the row, while the item data carries
        // the time id that OnApply stores. An id with no matching evolution leaves selected at -1.
        int selected = -1;
        for (size_t i = 0; i < m_doc->m_timeEvolutions.size(); ++i) {
            const CTimeEvolution& te = *m_doc->m_timeEvolutions[i];
            m_combos[n]->addItem(QStringLiteral("%1 : %2").arg(te.m_timeId).arg(QString::fromStdString(te.GetKindText())),
                                 te.m_timeId);
            if (te.m_timeId == timeIds[n])
                selected = static_cast<int>(i);
        }
        // Adding items to an empty combo selects its first row by itself, so -1 has to be set
        // explicitly to show that no evolution is chosen.
        m_combos[n]->setCurrentIndex(selected);
        // Only an id above 0 counts as driven. With ids 0, 4, 0, 0 only Y starts ticked, its combo
        // standing on evolution 4. The enabled state is set by hand because the toggled connection
        // is made only afterwards.
        m_checks[n]->setChecked(timeIds[n] > 0);
        m_combos[n]->setEnabled(timeIds[n] > 0);
        connect(m_checks[n], &QCheckBox::toggled, m_combos[n], &QComboBox::setEnabled);
        // A component ticked shows the evolution it will take; left empty, Apply would store none.
        connect(m_checks[n], &QCheckBox::toggled, m_combos[n], [combo = m_combos[n]](bool on) {
            // An evolution chosen earlier is kept when the box is ticked again. If the document
            // has no evolutions the combo stays empty, and OnApply refuses the ticked component.
            if (on && combo->currentIndex() < 0 && combo->count() > 0)
                combo->setCurrentIndex(0);
        });
        groupGrid->addWidget(m_checks[n], n, 0);
        groupGrid->addWidget(m_combos[n], n, 1);
    }
    grid->addWidget(group, 1, 0, 1, 2);
    auto* coordGroup = new QGroupBox(QStringLiteral("Coordinate system for def. of rot. motion"), this);
    auto* coordLayout = new QGridLayout(coordGroup);
    m_coord = new QComboBox(coordGroup);
    m_coord->setObjectName(QStringLiteral("coordinateSystem"));
    m_coord->setAccessibleName(coordGroup->title());
    int coordRow = -1;
    for (size_t i = 0; i < m_doc->m_coords.size(); ++i) {
        // The item data carries the coordinate system's id, which OnApply reads back; the row
        // serves only for the selection.
        m_coord->addItem(QString::fromStdString(CoordName(m_doc->m_coords[i])), m_doc->m_coords[i].m_id);
        if (m_doc->m_coords[i].m_id == motion.m_coordId)
            coordRow = static_cast<int>(i);
    }
    m_coord->setCurrentIndex(coordRow);
    coordLayout->addWidget(m_coord, 0, 0);
    grid->addWidget(coordGroup, 2, 0, 1, 2);
    AddApply(this, grid, 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
    m_motionId = motion.m_motionId;
    WatchChanges(this);
    return COverlapPage::OnInitDialog();
}

bool CMotionDlg::DoDataExchange(bool save) {
    if (!save) {
        fields::Show(m_idEdit, m_motionId);
        return true;
    }
    // The range starts at 1, so 0 is not accepted as a motion ID; the other page lists 0 as the
    // coil motion.
    return fields::Take(m_idEdit, m_motionId, fields::Range{1, 100000});
}

bool CMotionDlg::OnApply() {
    if (!UpdateData(true))
        return false;
    auto& motions = m_doc->m_motions.m_motions;
    // The document's list may have become shorter since the page was opened, so the index is
    // tested again before it is used.
    if (m_index < 0 || m_index >= static_cast<int>(motions.size()))
        return false;
    CMotion& motion = motions[static_cast<size_t>(m_index)];
    // All four components are checked before the loop below writes the first one, so a missing
    // choice for Rotation cannot leave X, Y and Z already changed.
    for (int n = 0; n < 4; ++n)
        if (m_checks[n]->isChecked() && m_combos[n]->currentIndex() < 0) {
            platform::MessageBox(m_checks[n]->text().trimmed().toStdString() +
                                 ": no time evolution is chosen to drive it.");
            return false;
        }
    int* targets[4] = {&motion.m_xTimeId, &motion.m_yTimeId, &motion.m_zTimeId, &motion.m_phiTimeId};
    // An unticked component is stored as 0, whatever its combo still shows. With only Y ticked on
    // evolution 4, the ids become 0, 4, 0, 0.
    for (int n = 0; n < 4; ++n)
        *targets[n] = m_checks[n]->isChecked() && m_combos[n]->currentIndex() >= 0
                          ? m_combos[n]->currentData().toInt()
                          : 0;
    // The system is kept by its id; with none chosen the motion keeps the one it has.
    if (m_coord->currentIndex() >= 0)
        motion.m_coordId = m_coord->currentData().toInt();
    motion.m_motionId = m_motionId;
    // The rotation flag is derived from the rotation's evolution and must change with it: id 4
    // gives 1, id 0 gives 0.
    motion.m_rotation = motion.m_phiTimeId > 0 ? 1 : 0;
    if (motion.m_xTimeId == 0 && motion.m_yTimeId == 0 && motion.m_zTimeId == 0 && motion.m_phiTimeId == 0) {
        platform::MessageBox("Set at least one motion");
        return false;
    }
    // The callback is optional and runs last, when the motion already holds the new values; a
    // refused apply does not reach it.
    if (m_onApplied)
        m_onApplied();
    return true;
}

// ---------------------------------------------------------------- global motions

CMotionGlobalDlg::CMotionGlobalDlg(CTOLVDoc* doc) : m_doc(doc) {}

// The grid, the motions list and the slip field all start on the first global motion: FillGrid
// selects row 0, MotionRowOf(0) picks the list row and m_slipValue comes from element 0.
bool CMotionGlobalDlg::OnInitDialog() {
    const CMotionSet& set = m_doc->m_motions;
    // One column: the first panel is narrow.
    auto* grid = new QGridLayout(this);
    auto* gridLabel = new QLabel(QStringLiteral("Global motions:"), this);
    m_grid = new CTableCtrl(this);
    m_grid->setObjectName(QStringLiteral("globalMotions"));
    controlnames::Name(m_grid, gridLabel->text());
    gridLabel->setBuddy(m_grid);
    m_grid->SetColumns("No.,55,0;Motion ID,65,0;Slip coef.,65,0");
    // Slip and motion are edited in the controls below the grid; OnApply then writes them into the
    // selected row.
    m_grid->m_editable = 0;
    m_grid->setMinimumSize(200, 100);
    m_grid->setMaximumHeight(140);
    grid->addWidget(gridLabel, 0, 0, 1, 2);
    grid->addWidget(m_grid, 1, 0, 1, 2);
    auto* listLabel = new QLabel(QStringLiteral("Motions:"), this);
    m_motions = new QListWidget(this);
    m_motions->setObjectName(QStringLiteral("motions"));
    controlnames::Name(m_motions, listLabel->text());
    listLabel->setBuddy(m_motions);
    m_motions->setMaximumHeight(100);
    grid->addWidget(listLabel, 2, 0, 1, 2);
    grid->addWidget(m_motions, 3, 0, 1, 2);
    m_slip = fields::AddField(grid, 4, 0, "Slip coefficient:", "slip", &m_slipLabel);
    m_positions[0] = fields::AddField(grid, 5, 0, "Position 1:", "position0", &m_positionLabels[0]);
    m_positions[1] = fields::AddField(grid, 6, 0, "Position 2:", "position1", &m_positionLabels[1]);
    m_thetaEdit = fields::AddField(grid, 7, 0, "Theta Motion:", "thetaMotion");
    m_controlBox = new QCheckBox(QStringLiteral("Control VolumeID"), this);
    m_controlBox->setObjectName(QStringLiteral("controlVolume"));
    m_controlEdit = new QLineEdit(this);
    m_controlEdit->setObjectName(QStringLiteral("controlVolumeId"));
    m_controlEdit->setAccessibleName(QStringLiteral("Control Volume ID"));
    grid->addWidget(m_controlBox, 8, 0);
    grid->addWidget(m_controlEdit, 8, 1);
    AddApply(this, grid, 9, 1);
    grid->setRowStretch(10, 1);

    const bool fewMeshes = m_doc->m_geometry.m_noMeshes < 2;
    // The stored control volume is shown only with fewer than two meshes. An id of 7 with one mesh
    // gives a ticked box and 7; with three meshes the box starts unticked and the field at 0.
    m_controlChecked = set.m_controlVolumeId != 0 && fewMeshes ? 1 : 0;
    m_controlVolume = m_controlChecked ? set.m_controlVolumeId : 0;
    m_controlEdit->setEnabled(m_controlChecked != 0);
    connect(m_controlBox, &QCheckBox::toggled, m_controlEdit, &QLineEdit::setEnabled);
    FillGrid();
    if (!set.m_motions.empty()) {
        // The coil entry takes row 0, so motion i stands on row i + 1. MotionRowOf and OnApply
        // both rely on this offset. With no motions the list stays empty, without the coil entry.
        m_motions->addItem(QStringLiteral("0. COIL motion"));
        for (const CMotion& m : set.m_motions)
            m_motions->addItem(QStringLiteral("%1: %2").arg(m.m_motionId).arg(QString::fromStdString(m.GetKindText())));
        m_motions->setCurrentRow(MotionRowOf(0));
    }
    // With no global motion to read from, the disabled slip field shows 1.
    m_slipValue = set.m_globalMotions.empty() ? 1.0 : set.m_globalMotions[0].m_suberiS;
    m_position0 = set.m_position0;
    m_position1 = set.m_position1;
    m_theta = set.m_thetaMotion;

    const bool ac = m_doc->m_simulation.m_analysisType == analysis::ANALYSIS_AC;
    // A slip typed with no global motion to hold it would be lost.
    const bool slip = ac && !set.m_globalMotions.empty();
    m_slip->setEnabled(slip);
    m_slipLabel->setEnabled(slip);
    // An AC analysis edits the slip and locks the choice of motion; other analyses do the reverse.
    m_motions->setEnabled(!ac);
    // The two positions can be edited only for the mesh-deforming motion type.
    const bool deform = m_doc->m_simulation.m_motionType == analysis::MOTION_MESH_DEFORM;
    for (int i = 0; i < 2; ++i) {
        m_positions[i]->setEnabled(deform);
        m_positionLabels[i]->setEnabled(deform);
    }
    connect(m_grid, &QTableWidget::cellClicked, this, &CMotionGlobalDlg::OnClickGrid);
    WatchChanges(this);
    WatchChoice(m_motions);
    return COverlapPage::OnInitDialog();
}

// Rebuilds the rows in the order of m_globalMotions, so a row number is also an index into that
// vector; OnClickGrid and OnApply depend on it. Only the first column counts from 1.
void CMotionGlobalDlg::FillGrid() {
    const auto& globals = m_doc->m_motions.m_globalMotions;
    m_grid->DeleteAllItems();
    for (int i = 0; i < static_cast<int>(globals.size()); ++i) {
        m_grid->InsertItemText(i, std::to_string(i + 1));
        m_grid->SetItem(i, 1, std::to_string(globals[static_cast<size_t>(i)].m_id));
        m_grid->SetItem(i, 2, CTableCtrl::FormatNumber(globals[static_cast<size_t>(i)].m_suberiS));
    }
    if (!globals.empty())
        m_grid->SelectRow(0);
}

// Finds the list row of the motion that a global motion refers to by id. With motion ids 5 and 8,
// a global motion holding 8 gives row 2, and one holding 3 gives row 0, the coil entry. An index
// out of range also gives 0, and with repeated ids the last motion wins.
int CMotionGlobalDlg::MotionRowOf(int globalIndex) const {
    const auto& set = m_doc->m_motions;
    if (globalIndex < 0 || globalIndex >= static_cast<int>(set.m_globalMotions.size()))
        return 0;
    int row = 0;
    for (size_t i = 0; i < set.m_motions.size(); ++i)
        if (set.m_motions[i].m_motionId == set.m_globalMotions[static_cast<size_t>(globalIndex)].m_id)
            row = static_cast<int>(i) + 1;
    return row;
}

void CMotionGlobalDlg::OnClickGrid() {
    const int row = m_grid->GetSelectionMark();
    const auto& globals = m_doc->m_motions.m_globalMotions;
    if (row < 0 || row >= static_cast<int>(globals.size()))
        return;
    if (m_motions->count() > 0) {
        const QSignalBlocker showing(m_motions); // showing a row's motion is not an edit
        m_motions->setCurrentRow(MotionRowOf(row));
    }
    // Only the field changes here; m_slipValue follows when OnApply takes the fields.
    fields::Show(m_slip, globals[static_cast<size_t>(row)].m_suberiS);
}

bool CMotionGlobalDlg::DoDataExchange(bool save) {
    if (!save) {
        fields::Show(m_slip, m_slipValue);
        fields::Show(m_positions[0], m_position0);
        fields::Show(m_positions[1], m_position1);
        fields::Show(m_thetaEdit, m_theta);
        fields::Show(m_controlEdit, m_controlVolume);
        return ExchangeCheck(false, m_controlBox, m_controlChecked);
    }
    // The && chain stops at the first field refused, so the members after it keep their former
    // values. OnApply then returns before writing to the document. Slip and theta must lie between
    // 0 and 1.
    return fields::Take(m_slip, m_slipValue, fields::Range{0, 1}) && fields::Take(m_positions[0], m_position0) &&
           fields::Take(m_positions[1], m_position1) && fields::Take(m_thetaEdit, m_theta, fields::Range{0, 1}) &&
           fields::Take(m_controlEdit, m_controlVolume) && ExchangeCheck(true, m_controlBox, m_controlChecked);
}

bool CMotionGlobalDlg::OnApply() {
    if (!UpdateData(true))
        return false;
    // A ticked box needs an id of at least 1. This is tested before the first write, so a refusal
    // here leaves the whole motion set unchanged.
    if (m_controlChecked && m_controlVolume < 1) {
        platform::MessageBox("Set Control Volume ID when it's checked");
        return false;
    }
    CMotionSet& set = m_doc->m_motions;
    // The binding needs a motion row and a global-motion row; the other values are stored anyway.
    const int motionRow = m_motions->currentRow();
    const int row = m_grid->GetSelectionMark();
    // Row 0, the coil entry, and -1, no selection, do not bind. Row 2 binds to m_motions[1].
    // Without a binding the slip is still stored if its field is enabled; otherwise the global
    // motion stays as it was.
    const bool bound = motionRow >= 1 && motionRow <= static_cast<int>(set.m_motions.size());
    // In an AC analysis the motions list is off, so the slip goes to the chosen row as it is bound.
    if (row >= 0 && row < static_cast<int>(set.m_globalMotions.size()) && (bound || m_slip->isEnabled())) {
        CMotionGlobal& global = set.m_globalMotions[static_cast<size_t>(row)];
        if (bound)
            global.m_id = set.m_motions[static_cast<size_t>(motionRow - 1)].m_motionId;
        global.m_suberiS = m_slipValue;
        // The grid keeps its own text, so both cells are rewritten to match the stored values; the
        // selection and the row number stay.
        m_grid->SetItem(row, 1, std::to_string(global.m_id));
        m_grid->SetItem(row, 2, CTableCtrl::FormatNumber(global.m_suberiS));
    }
    set.m_position0 = m_position0;
    set.m_position1 = m_position1;
    set.m_thetaMotion = m_theta;
    set.m_controlVolumeId = m_controlVolume;
    return true;
}
