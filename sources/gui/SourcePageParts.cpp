/*
 * Fills and reads the controls that source editor pages share: time and curve combos, coloured id
 * grids, material lists, plus the checks on typed ids and the file prompt. The functions keep no
 * state here; they work on the document, mesh and widgets passed in. A combo must be filled and
 * read back with the same list, in the same order, and the same noneEntry flag, because a
 * selection becomes an id again purely by its position. The two field checks return true when the
 * value must be refused, after showing a message and moving the focus to the field.
 */
#include "sources/gui/SourcePageParts.h"

#include "analysis/TimeEvolution.h"
#include "app/TOLVDoc.h"
#include "app/gui/ListEditDlg.h"
#include "common/AtomicFile.h"
#include "common/Table.h"
#include "common/gui/ColorEdit.h"
#include "common/gui/ControlNames.h"
#include "common/gui/PageFields.h"
#include "common/gui/TableCtrl.h"
#include "mesh/MeshData.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace sourcepages {

namespace {
constexpr unsigned kNoSurfaceGrey = 0xE9E9E9;

// Position in the list of the combo's selected item: -1 for the none entry, -2 for no item.
int ItemRow(const QComboBox* combo, int count, bool noneEntry) {
    // With a none entry the list is shifted by one: combo index 0 gives -1 and index 3 gives row
    // 2.
    const int row = combo->currentIndex() - (noneEntry ? 1 : 0);
    // The combo index is tested itself, since without a none entry an empty selection would also
    // give -1. The upper bound covers a list that has shrunk since the combo was filled.
    if (combo->currentIndex() < 0 || row >= count)
        return -2;
    return row;
}

} // namespace

// Looking up a colour can change the mesh, because an id it does not know is added as a property
// of the given dimension. The id -1 returns early and so never becomes a property.
unsigned IdColour(mesh::CMeshData& mesh, int id, int dimension) {
    if (id == -1)
        return kNoSurfaceGrey;
    return mesh.PropertyColour(mesh.FindOrAddProperty(id, dimension));
}

void ShowIdColour(CColorEdit* edit, mesh::CMeshData& mesh, int id, int dimension) {
    const unsigned colour = IdColour(mesh, id, dimension);
    edit->SetBkColor(colour);
    // Subtracting from white inverts each channel, so the grey 0xE9E9E9 gets the dark text
    // 0x161616.
    edit->SetTextColor(0xFFFFFF - colour);
}

void FillTimeCombo(QComboBox* combo, const std::vector<std::unique_ptr<CTimeEvolution>>& evolutions, bool noneEntry,
                   int timeId) {
    combo->clear();
    if (noneEntry)
        combo->addItem("0. No selection");
    // A timeId that matches nothing leaves the first item selected, which is the none entry if
    // there is one.
    int selected = 0;
    for (std::size_t i = 0; i < evolutions.size(); ++i) {
        const CTimeEvolution& e = *evolutions[i];
        combo->addItem(QString("%1: %2").arg(e.m_timeId).arg(QString::fromStdString(e.GetKindText())));
        if (e.m_timeId == timeId)
            selected = combo->count() - 1;
    }
    combo->setCurrentIndex(combo->count() > 0 ? selected : -1);
}

int SelectedTimeId(const QComboBox* combo, const std::vector<std::unique_ptr<CTimeEvolution>>& evolutions,
                   bool noneEntry) {
    const int row = ItemRow(combo, static_cast<int>(evolutions.size()), noneEntry);
    // Adding 1 turns the negative rows into results: the none entry (-1) gives 0 and no selection
    // (-2) gives -1.
    return row < 0 ? row + 1 : evolutions[static_cast<std::size_t>(row)]->m_timeId;
}

// Items are numbered by position, not by curve id. Unlike the time combo, an unmatched id without
// a none entry leaves nothing selected.
void FillCurveCombo(QComboBox* combo, const std::vector<std::unique_ptr<CTable>>& curves, bool noneEntry,
                    int curveId) {
    combo->clear();
    int selected = -1;
    if (noneEntry) {
        combo->addItem("0.:No selection");
        selected = 0;
    }
    for (std::size_t i = 0; i < curves.size(); ++i) {
        combo->addItem(QString("%1.:%2").arg(i + 1).arg(QString::fromStdString(curves[i]->GetTypeText())));
        // An id of 0 or less means no curve, so it must not match a table that carries such an id.
        if (curves[i]->m_id == curveId && curveId > 0)
            selected = combo->count() - 1;
    }
    combo->setCurrentIndex(selected);
}

int SelectedCurveId(const QComboBox* combo, const std::vector<std::unique_ptr<CTable>>& curves, bool noneEntry) {
    const int row = ItemRow(combo, static_cast<int>(curves.size()), noneEntry);
    return row < 0 ? row + 1 : curves[static_cast<std::size_t>(row)]->m_id;
}

void FillVolumeMaterialGrid(CTableCtrl* grid, CTOLVDoc& doc) {
    grid->SetColumns("ID,80,0");
    for (int n = 0; n < doc.m_materials.GetVolumeMaterialCount(); ++n) {
        const int id = doc.m_materials.GetVolumeMaterial(n)->m_id;
        // Dimension 3 marks the id as a volume if the lookup has to add it to the mesh.
        grid->InsertItemText(n, std::to_string(id), 0, IdColour(*doc.m_pMesh, id, 3));
    }
    if (grid->rowCount() > 0)
        grid->SelectRow(0);
}

CTableCtrl* IdGrid(QWidget* parent, const char* name) {
    auto* grid = new CTableCtrl(parent);
    grid->setAccessibleName(name);
    grid->setMinimumHeight(150);
    grid->setMaximumWidth(140);
    return grid;
}

// Takes rows 0 to 3 and columns 0 to 2 of the grid. The lists are returned empty and the buttons
// unconnected, so the caller fills and wires them.
MaterialLists AddMaterialLists(QWidget* page, QGridLayout* grid, const QString& includedCaption) {
    MaterialLists lists;
    grid->addWidget(new QLabel("Material properties:"), 0, 0);
    lists.materials = IdGrid(page, "Material properties");
    grid->addWidget(lists.materials, 1, 0, 3, 1);
    lists.add = new QPushButton("Add -->");
    lists.remove = new QPushButton("Delete");
    grid->addWidget(lists.add, 1, 1);
    grid->addWidget(lists.remove, 2, 1);
    lists.includedLabel = new QLabel(includedCaption);
    lists.included = new QListWidget(page);
    lists.included->setMaximumWidth(140);
    controlnames::Caption(lists.includedLabel, lists.included);
    grid->addWidget(lists.includedLabel, 0, 2);
    grid->addWidget(lists.included, 1, 2, 3, 1);
    return lists;
}

void FillPropertyGrid(CTableCtrl* grid, mesh::CMeshData& mesh) {
    grid->SetColumns("ID,80,0");
    for (std::size_t i = 0; i < mesh.m_properties.size(); ++i)
        grid->InsertItemText(static_cast<int>(i), std::to_string(mesh.m_properties[i].m_propId), 0,
                          mesh.PropertyColour(static_cast<int>(i)));
    if (grid->rowCount() > 0)
        grid->SelectRow(0);
}

// On false, for no selected row or a cell that is not an integer, id keeps its old value.
bool SelectedGridId(const CTableCtrl* grid, int& id) {
    const int row = grid->FindNextItem(TC_ITEM_SELECTED);
    if (row < 0)
        return false;
    auto value = grid->TryGetItemInt(row, 0);
    if (!value)
        return false;
    id = *value;
    return true;
}

bool SeriesNoTaken(CTOLVDoc& doc, int index, int seriesNo, QWidget* field) {
    // The source at index is skipped so that it can keep its own number.
    for (int i = 0; i < doc.m_fieldSources.GetCount(); ++i)
        if (i != index && doc.m_fieldSources.GetAt(i)->m_seriesNo == seriesNo) {
            platform::MessageBox("Field source ID allready existent.\nPlease insert different field source ID",
                                 platform::MB_OK);
            if (field)
                field->setFocus();
            return true;
        }
    return false;
}

bool SurfaceMissing(CTOLVDoc& doc, int id, QWidget* field) {
    // A mesh without elements offers nothing to check against, so every id is accepted then.
    if (doc.m_pMesh->HasNoElements() || doc.m_pMesh->FindPropertyIndex(id) >= 0)
        return false;
    platform::MessageBox("Surface not existent in the mesh", platform::MB_OK);
    if (field)
        field->setFocus();
    return true;
}

// Returns nothing if there is no dialog provider, the user cancels, or replacing the file is
// declined.
std::optional<std::string> AskEditorFile(const EditorFileKind& kind, bool save, const char* title) {
    platform::IFileDialogs* dialogs = platform::FileDialogs();
    if (!dialogs)
        return std::nullopt;
    platform::FileDialogRequest request;
    request.title = title;
    // The pattern is listed in upper case too, so that a case-sensitive match on "*.txt" also
    // finds "*.TXT".
    request.filters = {{kind.filterName, {kind.pattern, QString(kind.pattern).toUpper().toStdString()}}};
    request.defaultSuffix = kind.suffix;
    request.initialPath = platform::ProjectDialogStart(platform::Profile().GetString("Settings", kind.profileEntry, ""));
    request.mustExist = !save;
    std::optional<std::string> path = save ? dialogs->SaveFile(request) : dialogs->OpenFile(request);
    // The path is remembered before the replace question, so a declined save still sets where the
    // next dialog starts.
    if (path)
        platform::Profile().WriteString("Settings", kind.profileEntry, *path);
    // A save asks before it replaces a file the user made read-only, as every export does.
    if (path && save && !MayReplaceFile(*path))
        return std::nullopt;
    return path;
}

// Returns the base type; CSourcePage::Source narrows it with dynamic_cast, which gives null for
// another kind of source.
fieldSource::CFieldSource* SourceAt(CTOLVDoc& doc, int index) { return doc.m_fieldSources.GetAt(index); }

void RefreshRow(QWidget* page, int listKind, int index) { RefreshListRow(page, listKind, index); }

} // namespace sourcepages
