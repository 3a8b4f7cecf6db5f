/*
 * Edits an expansion through three grids and a few fields that act as working copies. OnInitDialog
 * loads them, the Add, Insert and Delete handlers change grid rows only, and OnApply checks
 * everything before writing to the expansion, the mesh properties and the document's materials,
 * then refills the grids. Layer column j + 1, m_baseMaterialIds[j] and m_materialIndex[j] belong
 * together. The grid shows property ids while the expansion stores positions in the mesh's
 * property list, so FillGrids and OnApply translate in opposite directions.
 */
#include "meshsetup/gui/ExpansionDlg.h"

#include "app/TOLVDoc.h"
#include "common/gui/ControlNames.h"
#include "common/gui/PageLayout.h"
#include "common/gui/TableCtrl.h"
#include "meshsetup/Expansion.h"
#include "platform/Platform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using expansion::CExpansion;
using controlnames::NewCaption;

namespace {
constexpr COLORREF kWhite = 0xFFFFFF;

// White stands for id 0, an id not in the list and a missing mesh. The mask keeps 24 bits, so the
// callers' 0xFFFFFF - bk is an exact complement: 0x0000FF gives text colour 0xFFFF00.
COLORREF PropertyColour(const mesh::CMeshData* mesh, int id)
{
    if (!mesh || id == 0)
        return kWhite;
    const int pos = mesh->FindPropertyIndex(id);
    return pos >= 0 ? static_cast<COLORREF>(mesh->m_properties[static_cast<size_t>(pos)].m_colour & 0xFFFFFF) : kWhite;
}

// Null entries in the list are skipped. OnApply asks this before adding a volume material, so that
// an id does not get a second one.
bool HasMaterial(const CMaterialSet& set, int id)
{
    for (const auto& m : set.m_materials)
        if (m && m->m_id == id)
            return true;
    return false;
}
} // namespace

// The expansion is held by reference and must outlive the page. The document may be null; the page
// then opens without coordinate systems, and OnApply refuses to store layers.
CExpansionDlg::CExpansionDlg(CExpansion& expansion, CTOLVDoc* doc) : m_expansion(expansion), m_pDoc(doc)
{
    setObjectName(QStringLiteral("CExpansionDlg"));
}

bool CExpansionDlg::OnInitDialog()
{
    auto* layout = new QHBoxLayout(this);
    const char* captions[3] = {"Coordinate in expansion direction:", "Material layers:", "Surfaces.:"};
    const char* names[3] = {"z intervals", "layer rows", "copy surfaces"};
    QVBoxLayout* columns[3];
    for (int g = 0; g < 3; ++g) {
        columns[g] = new QVBoxLayout;
        m_grids[g] = new CTableCtrl(this);
        // Only the layer grid has check boxes; they carry the m_visible flag of each layer.
        m_grids[g]->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | (g == GRID_LAYERS ? unsigned(LVS_EX_CHECKBOXES) : 0u));
        m_grids[g]->m_editable = 1;
        m_grids[g]->setMinimumSize(g == GRID_LAYERS ? 260 : 190, 100);
        columns[g]->addWidget(NewCaption(QString::fromLatin1(captions[g]), m_grids[g], this));
        columns[g]->addWidget(m_grids[g]);
        auto* buttons = new QHBoxLayout;
        m_add[g] = pagelayout::Button(this, QStringLiteral("Add"), buttons);
        m_insert[g] = pagelayout::Button(this, QStringLiteral("Insert"), buttons);
        m_delete[g] = pagelayout::Button(this, QStringLiteral("Delete"), buttons);
        // The buttons of the three grids have the same captions, so the description tells them
        // apart.
        m_add[g]->setAccessibleDescription(QStringLiteral("Add ") + QString::fromLatin1(names[g]));
        m_insert[g]->setAccessibleDescription(QStringLiteral("Insert ") + QString::fromLatin1(names[g]));
        m_delete[g]->setAccessibleDescription(QStringLiteral("Delete ") + QString::fromLatin1(names[g]));
        columns[g]->addLayout(buttons);
        // The grid number is captured by value, because g has moved on by the time a button is
        // clicked.
        connect(m_add[g], &QPushButton::clicked, this, [this, g] { OnAdd(g); });
        connect(m_insert[g], &QPushButton::clicked, this, [this, g] { OnInsert(g); });
        connect(m_delete[g], &QPushButton::clicked, this, [this, g] { OnDelete(g); });
    }
    layout->addLayout(columns[GRID_Z]);
    layout->addLayout(columns[GRID_LAYERS], 1);
    layout->addLayout(columns[GRID_SURFACES]);
    auto* right = new QVBoxLayout;
    m_coordList = new QComboBox(this);
    right->addWidget(NewCaption(QStringLiteral("Coordinate system ID:"), m_coordList, this));
    right->addWidget(m_coordList);
    m_baseEdit = new QLineEdit(this);
    right->addWidget(NewCaption(QStringLiteral("Base plane:"), m_baseEdit, this));
    right->addWidget(m_baseEdit);
    m_rotationCheck = new QCheckBox(QStringLiteral("Is rotation"), this);
    right->addWidget(m_rotationCheck);
    SetApplyButton(pagelayout::ApplyRow(this, right));
    layout->addLayout(right);

    m_rotation = m_expansion.m_rotation;
    m_baseZ = m_expansion.m_baseZ;
    m_baseMaterialIds = m_expansion.m_baseMaterialIds;
    if (m_baseMaterialIds.empty() && m_pDoc && m_pDoc->m_pMesh) {
        // Taken on a scratch copy: the expansion changes only by Apply.
        CExpansion scratch;
        // If nothing can be collected the list stays empty and the layer grid has just its
        // Division column.
        if (scratch.CollectBaseMaterials(*m_pDoc->m_pMesh))
            m_baseMaterialIds = scratch.m_baseMaterialIds;
    }
    if (m_pDoc) {
        std::vector<int> ids;
        for (CCoord& coord : m_pDoc->m_coords) {
            // The name is written into the document's coordinate system as well as the list: id 0
            // gets the global name, id 3 becomes "COORD[3]".
            coord.m_name = coord.m_id == 0 ? "Global coord. sys." : "COORD[" + std::to_string(coord.m_id) + "]";
            m_coordList->addItem(QString::fromStdString(coord.m_name));
            ids.push_back(coord.m_id);
        }
        // The ids are gathered in the order of the list items and of m_coords, so one index serves
        // for both the combo box and OnApply.
        m_coordIndex = m_expansion.ResolveCoordIndex(ids);
    }
    FillGrids();
    EnableButtons();
    WatchChanges(this);
    // Pressing a cell marks the page as modified even if no value changes.
    for (CTableCtrl* grid : m_grids)
        connect(grid, &QTableWidget::cellPressed, this, [this] { SetModified(true); });
    return COverlapPage::OnInitDialog();
}

// Rebuilds the grids from the stored expansion, with the layer columns taken from the page's
// m_baseMaterialIds. It runs at opening and again after a completed Apply.
void CExpansionDlg::FillGrids()
{
    CTableCtrl* z = m_grids[GRID_Z];
    z->SetColumns("Division,55,1;Ratio,60,1;Top,60,1");
    z->SetColumnKind(0, CTableCtrl::ColumnKind::Integer);
    z->SetColumnKind(1, CTableCtrl::ColumnKind::Real);
    z->SetColumnKind(2, CTableCtrl::ColumnKind::Real);
    for (int k = 0; k < static_cast<int>(m_expansion.m_zDivisions.size()); ++k) {
        const auto& d = m_expansion.m_zDivisions[static_cast<size_t>(k)];
        z->InsertItemText(k, std::to_string(d.m_divisions));
        z->SetItemDouble(k, 1, d.m_ratio);
        z->SetItemDouble(k, 2, d.m_zEnd);
    }

    CTableCtrl* layers = m_grids[GRID_LAYERS];
    // Base materials 5 and 7 give "Division,55,1;5,40,1;7,40,1": the id is the column title, and
    // the order fixes which column belongs to which material.
    std::string columns = "Division,55,1";
    for (int id : m_baseMaterialIds)
        columns += ";" + std::to_string(id) + ",40,1";
    layers->SetColumns(columns);
    layers->SetAllColumnsKind(CTableCtrl::ColumnKind::Integer);
    const mesh::CMeshData* mesh = m_pDoc ? m_pDoc->m_pMesh.get() : nullptr;
    for (int i = 0; i < static_cast<int>(m_expansion.m_layers.size()); ++i) {
        const auto& row = m_expansion.m_layers[static_cast<size_t>(i)];
        std::vector<int> ids;
        for (size_t j = 0; j < m_baseMaterialIds.size(); ++j) {
            // The stored position is turned into a property id. A negative position, one past the
            // list or a missing mesh shows as 0, which OnApply stores as -1, meaning no material.
            const int pos = row.m_materialIndex[j];
            ids.push_back(pos >= 0 && mesh && pos < static_cast<int>(mesh->m_properties.size())
                              ? mesh->m_properties[static_cast<size_t>(pos)].m_propId
                              : 0);
        }
        SetLayerRow(i, row.m_layerCount, row.m_visible != 0, ids, true);
    }

    CTableCtrl* surfaces = m_grids[GRID_SURFACES];
    surfaces->SetColumns("BaseID,55,1;ID,50,1;Layer,50,1;+/-,25,1");
    surfaces->SetAllColumnsKind(CTableCtrl::ColumnKind::Integer);
    for (int m = 0; m < static_cast<int>(m_expansion.m_copySurfaces.size()); ++m) {
        const auto& s = m_expansion.m_copySurfaces[static_cast<size_t>(m)];
        SetSurfaceRow(m, s.m_baseMaterialId, s.m_materialId, s.m_layerPosition, s.m_sign, true);
    }
    // Selecting the first row gives Insert and Delete a row to work on straight away.
    for (CTableCtrl* grid : m_grids)
        if (grid->GetItemCount() > 0)
            grid->SelectRow(0);
}

// Writes the count into column 0 and ids[j] into column j + 1. Colouring comes last because it
// reads the ids back from the cells.
void CExpansionDlg::SetLayerRow(int row, int count, bool visible, const std::vector<int>& ids, bool insert)
{
    CTableCtrl* grid = m_grids[GRID_LAYERS];
    if (insert)
        grid->InsertItem(row, std::to_string(count));
    else
        grid->SetItem(row, 0, std::to_string(count));
    for (size_t j = 0; j < ids.size(); ++j)
        grid->SetItem(row, static_cast<int>(j) + 1, std::to_string(ids[j]));
    grid->SetCheck(row, visible);
    ColourLayerCells(row);
}

void CExpansionDlg::ColourLayerCells(int row)
{
    CTableCtrl* grid = m_grids[GRID_LAYERS];
    const mesh::CMeshData* mesh = m_pDoc ? m_pDoc->m_pMesh.get() : nullptr;
    for (int c = 1; c < grid->GetColumnCount(); ++c) {
        const COLORREF bk = PropertyColour(mesh, grid->GetItemInt(row, c));
        grid->SetItemBkColor(row, c, bk, false);
        grid->SetItemTextColor(row, c, 0xFFFFFF - bk, false);
    }
    grid->viewport()->update();
}

void CExpansionDlg::SetSurfaceRow(int row, int base, int id, int layer, int sign, bool insert)
{
    CTableCtrl* grid = m_grids[GRID_SURFACES];
    if (insert)
        grid->InsertItem(row, std::to_string(base));
    else
        grid->SetItem(row, 0, std::to_string(base));
    grid->SetItem(row, 1, std::to_string(id));
    grid->SetItem(row, 2, std::to_string(layer));
    grid->SetItem(row, 3, std::to_string(sign));
    ColourSurfaceCells(row);
}

// Only the first two columns hold material ids, so the layer position and the sign keep their
// normal colours.
void CExpansionDlg::ColourSurfaceCells(int row)
{
    CTableCtrl* grid = m_grids[GRID_SURFACES];
    const mesh::CMeshData* mesh = m_pDoc ? m_pDoc->m_pMesh.get() : nullptr;
    for (int c = 0; c < 2; ++c) {
        const COLORREF bk = PropertyColour(mesh, grid->GetItemInt(row, c));
        grid->SetItemBkColor(row, c, bk, false);
        grid->SetItemTextColor(row, c, 0xFFFFFF - bk, false);
    }
    grid->viewport()->update();
}

// Has to be called after each change of row count or of m_layerAddLocked. The lock disables Add
// for layers but leaves Insert available.
void CExpansionDlg::EnableButtons()
{
    for (int g = 0; g < 3; ++g) {
        const bool columns = m_grids[g]->GetColumnCount() > 0;
        m_add[g]->setEnabled(columns && !(g == GRID_LAYERS && m_layerAddLocked));
        m_insert[g]->setEnabled(columns);
        m_delete[g]->setEnabled(m_grids[g]->GetItemCount() > 0);
    }
}

// The offset of 10 marks an append: 11 adds to the layer grid, 1 inserts into it.
void CExpansionDlg::OnAdd(int grid) { OnInsert(grid + 10); }

void CExpansionDlg::OnInsert(int which)
{
    // Add is an insert after the last row; Insert without a selected row appends as Add does.
    const bool add = which >= 10;
    const int g = add ? which - 10 : which;
    if (g < 0 || g > 2)
        return;
    CTableCtrl* grid = m_grids[g];
    // An edit in progress is ended first, because the cells of the source row are read below.
    grid->EndEdit(true);
    const int count = grid->GetItemCount();
    // This is the row to copy from, and the new one goes right after it. With three rows and the
    // first selected, Insert creates row 1 and Add row 3. An empty grid gives -1, so the new row
    // is row 0 and default values are used.
    int from = add ? count - 1 : grid->GetSelectionMark();
    if (from < 0 || from >= count)
        from = count - 1;
    const int row = from + 1;
    if (g == GRID_Z) {
        // The new interval ends 1.0 above the Top of the source row, so 2.5 leads to 3.5; in an
        // empty grid it ends at 1.0. The rows after it keep their Top.
        const double start = from >= 0 ? grid->GetItemDouble(from, 2) : 0.0;
        grid->InsertItem(row, "1");
        grid->SetItemDouble(row, 1, 1.0);
        grid->SetItemDouble(row, 2, start + 1.0);
    } else if (g == GRID_LAYERS) {
        std::vector<int> ids;
        int layers = 1;
        if (from >= 0) {
            for (size_t j = 0; j < m_baseMaterialIds.size(); ++j)
                ids.push_back(grid->GetItemInt(from, static_cast<int>(j) + 1));
            // Both commands copy the material ids, but the count differs: after a row with count
            // 4, Insert proposes 5 and Add proposes 1.
            if (!add)
                layers = grid->GetItemInt(from, 0) + 1;
        } else {
            // A base material not in the property list becomes no material.
            const mesh::CMeshData* mesh = m_pDoc ? m_pDoc->m_pMesh.get() : nullptr;
            for (int id : m_baseMaterialIds)
                ids.push_back(mesh && mesh->FindPropertyIndex(id) >= 0 ? id : 0);
        }
        SetLayerRow(row, layers, true, ids, true);
        // Further layer Adds are blocked until OnApply has stored the rows.
        m_layerAddLocked = true;
    } else {
        if (from >= 0)
            SetSurfaceRow(row, grid->GetItemInt(from, 0), grid->GetItemInt(from, 1), grid->GetItemInt(from, 2),
                          grid->GetItemInt(from, 3), true);
        else
            SetSurfaceRow(row, 1, 1, 1, 1, true);
    }
    grid->SelectRow(row);
    SetModified(true);
    EnableButtons();
}

// Removes the row from the grid only. Without a valid selection nothing happens and the page is
// not marked as modified.
void CExpansionDlg::OnDelete(int g)
{
    if (g < 0 || g > 2)
        return;
    CTableCtrl* grid = m_grids[g];
    grid->EndEdit(false);
    const int row = grid->GetSelectionMark();
    if (row < 0 || row >= grid->GetItemCount())
        return;
    grid->DeleteItem(row);
    if (grid->GetItemCount() > 0)
        grid->SelectRow(0);
    SetModified(true);
    EnableButtons();
}

// Covers the rotation flag, the coordinate system and the base plane, and stops at the first that
// fails. The grids are not exchanged here; OnApply reads their cells itself.
bool CExpansionDlg::DoDataExchange(bool save)
{
    if (!ExchangeCheck(save, m_rotationCheck, m_rotation))
        return false;
    if (!ExchangeCombo(save, m_coordList, m_coordIndex))
        return false;
    return ExchangeDouble(save, m_baseEdit, m_baseZ);
}

// Also locks Add for layers, whichever grid held the refused value, until a later Apply completes
// its store.
void CExpansionDlg::RefuseDivision(int g, int row, const std::string& message)
{
    platform::MessageBox(message);
    m_grids[g]->SetItem(row, 0, "1");
    m_grids[g]->SelectRow(row);
    m_layerAddLocked = true;
    EnableButtons();
}

// Returning false means the input was refused, with the expansion still unchanged. All refusals
// therefore have to come before the store begins.
bool CExpansionDlg::OnApply()
{
    for (CTableCtrl* grid : m_grids)
        grid->EndEdit(true);
    if (!UpdateData(true))
        return false;
    CTableCtrl* z = m_grids[GRID_Z];
    CTableCtrl* layers = m_grids[GRID_LAYERS];
    CTableCtrl* surfaces = m_grids[GRID_SURFACES];
    const int layerRows = layers->GetItemCount();
    // Without layer rows just the rotation flag and the emptied layer list are stored. The z rows,
    // surfaces, base plane and coordinate system on the page do not reach the expansion.
    if (layerRows == 0) {
        m_expansion.m_rotation = m_rotation;
        // Layer rows the user deleted stay deleted: kept, the save would write them back.
        if (!m_expansion.m_layers.empty()) {
            m_expansion.m_layers.clear();
            m_expansion.m_noLayersData = 0;
            if (m_pDoc && m_pDoc->Views()) {
                m_pDoc->Views()->RefreshCommandState();
                m_pDoc->Views()->Redraw3DView();
            }
        }
        return true;
    }
    // From here on the document is known to exist and m_coordIndex is a valid position in
    // m_coords; the store relies on both.
    if (m_coordIndex < 0 || !m_pDoc || m_coordIndex >= static_cast<int>(m_pDoc->m_coords.size())) {
        platform::MessageBox("Select the coordinate system of the expansion.", platform::MB_ICONEXCLAMATION);
        return false;
    }
    if (z->GetItemCount() == 0) {
        platform::MessageBox("Add a coordinate in expansion direction before Apply.", platform::MB_ICONEXCLAMATION);
        return false;
    }

    // Every row is checked before anything is stored.
    const int baseCount = static_cast<int>(m_baseMaterialIds.size());
    for (int i = 0; i < layerRows; ++i) {
        // An empty optional means the cell holds no integer. 1 and 99 are accepted, 0 and 100 are
        // refused.
        std::optional<int> d = layers->TryGetItemInt(i, 0);
        if (!d || *d < 1 || *d > 99) {
            RefuseDivision(GRID_LAYERS, i,
                           QString::asprintf("Layer [%d] division: \nPlease enter an integer between 1 and 99", i + 1)
                               .toStdString());
            return false;
        }
        // Material cells only have to be integers here; what an id means is decided during the
        // store. Unlike a bad division, a bad cell is left as typed.
        for (int j = 0; j < baseCount; ++j)
            if (!layers->TryGetItemInt(i, j + 1)) {
                platform::MessageBox(
                    QString::asprintf("Layer [%d] material: \nPlease enter an integer", i + 1).toStdString());
                layers->SelectRow(i);
                return false;
            }
    }
    for (int k = 0; k < z->GetItemCount(); ++k) {
        std::optional<int> d = z->TryGetItemInt(k, 0);
        if (!d || *d < 1 || *d > 99) {
            RefuseDivision(GRID_Z, k,
                           QString::asprintf("Z Division [%d]: \nPlease enter an integer between 1 and 99", k + 1)
                               .toStdString());
            return false;
        }
        if (!z->TryGetItemDouble(k, 1) || !z->TryGetItemDouble(k, 2)) {
            platform::MessageBox(QString::asprintf("Z Division [%d]: \nPlease enter a number", k + 1).toStdString());
            z->SelectRow(k);
            return false;
        }
    }
    // All four cells must parse, but their ranges are not refused: the sign and the layer position
    // are adjusted when stored.
    for (int m = 0; m < surfaces->GetItemCount(); ++m)
        for (int c = 0; c < 4; ++c)
            if (!surfaces->TryGetItemInt(m, c)) {
                platform::MessageBox(QString::asprintf("Surface [%d]: \nPlease enter an integer", m + 1).toStdString());
                surfaces->SelectRow(m);
                return false;
            }

    // Store.
    mesh::CMeshData* mesh = m_pDoc->m_pMesh.get();
    CExpansion& e = m_expansion;
    e.m_rotation = m_rotation;
    e.m_coordIndex = m_coordIndex;
    e.m_coordId = m_pDoc->m_coords[static_cast<size_t>(m_coordIndex)].m_id;
    e.m_baseMaterialIds = m_baseMaterialIds;
    e.m_noBaseMatIds = baseCount;
    // Copied first, because the assign below resets every layer to a default row. Old and new rows
    // are matched by position.
    std::vector<expansion::CExpansionLayer> oldLayers = e.m_layers;
    e.m_layers.assign(static_cast<size_t>(layerRows), expansion::CExpansionLayer());
    for (int i = 0; i < layerRows; ++i) {
        auto& row = e.m_layers[static_cast<size_t>(i)];
        row.m_visible = layers->GetCheck(i) ? 1 : 0;
        row.m_layerCount = *layers->TryGetItemInt(i, 0);
        for (int j = 0; j < baseCount && j < expansion::kMaxBaseMaterials; ++j) {
            int& entry = row.m_materialIndex[static_cast<size_t>(j)];
            // A cell that cannot be registered keeps what the row held at that place.
            if (i < static_cast<int>(oldLayers.size()))
                entry = oldLayers[static_cast<size_t>(i)].m_materialIndex[static_cast<size_t>(j)];
            const int value = *layers->TryGetItemInt(i, j + 1);
            // 0 is a valid entry and means that this base material produces nothing in the layer.
            // It needs no property, so it is handled before the mesh is looked at.
            if (value == 0) {
                entry = -1;
                continue;
            }
            if (!mesh)
                continue;
            // Expansion raises the dimension by one, so the base material's dimension d decides
            // how the typed id is registered. If base material 5 is a surface (2) and the unknown
            // id 12 is typed, property 12 is requested with dimension 3 and marked as a volume;
            // over a line (1) it would get dimension 2.
            const int d = mesh->GetPropertyDimension(m_baseMaterialIds[static_cast<size_t>(j)]);
            const int f = mesh->FindPropertyIndex(value);
            bool volume = false;
            if (f < 0) {
                if (d >= 2) {
                    entry = mesh->FindOrAddProperty(value, d + 1);
                    volume = true;
                } else if (d == 1) {
                    entry = mesh->FindOrAddProperty(value, 2);
                }
            } else if (d == 2) {
                // A known id over a surface is requested again with dimension 3 instead of using
                // f, and also counts as a volume. With d below 1 neither branch applies and the
                // entry stays as it was.
                entry = mesh->FindOrAddProperty(value, 3);
                volume = true;
            } else if (d == 1 || d > 2) {
                entry = f;
            }
            // A volume also needs a material in the document, which is created once for each id.
            if (volume && !HasMaterial(m_pDoc->m_materials, value))
                m_pDoc->m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(value));
        }
    }
    // The counters m_noLayersData, m_noZData and m_noSurfaces are set beside their lists and must
    // match their sizes.
    e.m_noLayersData = layerRows;

    const int zRows = z->GetItemCount();
    e.m_zDivisions.assign(static_cast<size_t>(zRows), expansion::CExpansionZDivision());
    for (int k = 0; k < zRows; ++k) {
        auto& d = e.m_zDivisions[static_cast<size_t>(k)];
        // The optionals are dereferenced without a test because the checking loops have refused
        // every cell that does not parse.
        d.m_divisions = *z->TryGetItemInt(k, 0);
        d.m_ratio = *z->TryGetItemDouble(k, 1);
        d.m_zEnd = *z->TryGetItemDouble(k, 2);
    }
    e.m_noZData = zRows;
    e.m_baseZ = m_baseZ;
    // The grid supplies only the end of each interval, so this runs once the base plane and all
    // ends are in place.
    e.ChainZStarts();

    // Taken after the new layers are stored, since it limits the surface positions below.
    const int total = e.GetTotalLayers();
    const int surfaceRows = surfaces->GetItemCount();
    e.m_copySurfaces.assign(static_cast<size_t>(surfaceRows), expansion::CExpansionCopySurface());
    for (int m = 0; m < surfaceRows; ++m) {
        auto& s = e.m_copySurfaces[static_cast<size_t>(m)];
        s.m_baseMaterialId = *surfaces->TryGetItemInt(m, 0);
        s.m_materialId = *surfaces->TryGetItemInt(m, 1);
        s.m_layerPosition = *surfaces->TryGetItemInt(m, 2);
        // Any negative number becomes -1 and everything else 1, so -3 is stored as -1 and 0 as 1.
        s.m_sign = *surfaces->TryGetItemInt(m, 3) < 0 ? -1 : 1;
        // A new surface id is registered with dimension 2, but only over a base material of
        // dimension 2 or more; id 0 is never registered.
        if (mesh && mesh->GetPropertyDimension(s.m_baseMaterialId) >= 2 && s.m_materialId != 0 &&
            mesh->FindPropertyIndex(s.m_materialId) < 0)
            mesh->FindOrAddProperty(s.m_materialId, 2);
        // Positions 0 to total + 1 are kept. With 5 layers in total, 6 stays while 7 and -1 become
        // 1, without a message.
        if (s.m_layerPosition < 0 || s.m_layerPosition > total + 1)
            s.m_layerPosition = 1;
    }
    e.m_noSurfaces = surfaceRows;

    // The grids show what was stored.
    FillGrids();
    // The rows are stored now, so another layer may be added.
    m_layerAddLocked = false;
    EnableButtons();
    if (m_pDoc->Views()) {
        m_pDoc->Views()->RefreshCommandState();
        m_pDoc->Views()->Redraw3DView();
    }
    return true;
}
