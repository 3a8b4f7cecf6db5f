#pragma once
// What the material and field-source pages share: ids shown in their mesh domain's colour,
// the combos of time evolutions and B-H curves, the grid of volume materials and the lists
// around it, and the refresh of the list row after an Apply.

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CColorEdit;
class CTable;
class CTableCtrl;
class CTimeEvolution;
class CTOLVDoc;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace fieldSource {
class CFieldSource;
}
namespace mesh {
class CMeshData;
}

namespace sourcepages {

// Background the domain's colour (registered with that dimension when the mesh lacks it),
// text its complement; an id of -1 on light grey.
void ShowIdColour(CColorEdit* edit, mesh::CMeshData& mesh, int id, int dimension);
// The colour an id is shown on, registering the domain as ShowIdColour does.
unsigned IdColour(mesh::CMeshData& mesh, int id, int dimension);

// "%d: %s" per time evolution, after "0. No selection" when `noneEntry`; selects the last entry
// with that time id, else the first.
void FillTimeCombo(QComboBox* combo, const std::vector<std::unique_ptr<CTimeEvolution>>& evolutions, bool noneEntry,
                   int timeId);
// Time id of the selected entry (0 for "0. No selection"); -1 when nothing is selected.
int SelectedTimeId(const QComboBox* combo, const std::vector<std::unique_ptr<CTimeEvolution>>& evolutions,
                   bool noneEntry);

// "%d.:%s" per curve (1-based position, type text), after "0.:No selection" when `noneEntry`;
// selects the curve whose id is `curveId` (the none entry, or nothing, when none has it).
void FillCurveCombo(QComboBox* combo, const std::vector<std::unique_ptr<CTable>>& curves, bool noneEntry,
                    int curveId);
// Id of the selected curve; 0 for the none entry, -1 for no selection.
int SelectedCurveId(const QComboBox* combo, const std::vector<std::unique_ptr<CTable>>& curves, bool noneEntry);

// One "ID" column, a row per volume material on its domain colour; row 0 selected.
void FillVolumeMaterialGrid(CTableCtrl* grid, CTOLVDoc& doc);
// A grid of ids in the narrow column of a source page, named `name`.
CTableCtrl* IdGrid(QWidget* parent, const char* name);
// In rows 0 to 3 of `grid`: the grid of volume materials under "Material properties:", "Add -->"
// and "Delete" right of it, and right of them the list of the materials the source includes,
// under `includedCaption`.
struct MaterialLists {
    CTableCtrl* materials = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QLabel* includedLabel = nullptr;
    QListWidget* included = nullptr;
};
MaterialLists AddMaterialLists(QWidget* page, QGridLayout* grid, const QString& includedCaption);
// The same for every entry of the mesh's property list.
void FillPropertyGrid(CTableCtrl* grid, mesh::CMeshData& mesh);
// Id in column 0 of the grid's selected row; false when no row is selected.
bool SelectedGridId(const CTableCtrl* grid, int& id);

// True (after "Field source ID allready existent...", the field focused) when another source
// than the one at `index` has this SERIES_NO: the circuit finds its sources by it.
bool SeriesNoTaken(CTOLVDoc& doc, int index, int seriesNo, QWidget* field);
// True (after "Surface not existent in the mesh", the field focused) when a loaded mesh has
// no domain with this id.
bool SurfaceMissing(CTOLVDoc& doc, int id, QWidget* field);

// Asks for an editor data file, starting from the one remembered under "Settings"/`profileEntry`,
// and remembers the answer there; nullopt on Cancel, and for a save also when the user declines
// to replace a read-only file.
struct EditorFileKind {
    const char* filterName;   // "Two column text data file (*.bh)"
    const char* pattern;      // "*.bh"; its upper-case form is offered too
    const char* suffix;       // "bh"
    const char* profileEntry; // "BH Curves"
};
std::optional<std::string> AskEditorFile(const EditorFileKind& kind, bool save, const char* title);

// The field source at `index` of the document's list; null outside it.
fieldSource::CFieldSource* SourceAt(CTOLVDoc& doc, int index);

// After an editor's Apply: its row in the list page of `listKind` is rewritten.
void RefreshRow(QWidget* page, int listKind, int index);

} // namespace sourcepages
