#pragma once
// What the list panel does to the document's lists, without any widget: the rows it shows,
// adding an item with a fresh id, deleting one, and which editor a row opens. The Qt page
// (app/gui/ListEditDlg) shows these rows in its grid and calls these operations.

#include "mesh/MeshElement.h" // COLORREF

#include <array>
#include <optional>
#include <string>
#include <vector>

class CTOLVDoc;

namespace listEdit {

// The lists, by the id of their command-tree item.
enum ListKind : int {
    LIST_MATERIALS = 23,
    LIST_FIELD_SOURCES = 24,
    LIST_COORDINATES = 26,
    LIST_MOTIONS = 27,
    LIST_TIME_EVOLUTIONS = 28,
    LIST_BH_CURVES = 231,
};
bool IsListKind(int kind);

// The item editors of the second panel that the rows open.
enum ItemEditorKind : int {
    EDIT_COORDINATE = 26,
    EDIT_MOTION = 27,
    EDIT_TIME_EVOLUTION = 28,
    EDIT_DYNAMIC_MOTION = 53,
    EDIT_BH_CURVE = 231,
    EDIT_VOLUME_MATERIAL = 232,
    EDIT_SURFACE_MATERIAL = 233,
    EDIT_PERMITTIVITY = 234,
    EDIT_CONDUCTIVITY = 235,
    EDIT_FIELD_SOURCE = 241, // plus the source's kind (0 COIL ... 6 EPOTSUF)
};

inline constexpr mesh::COLORREF kWhite = 0xFFFFFF;

// Texts of one row, with the background of its first cell (the others are white).
struct CListRow {
    std::array<std::string, 3> texts;
    mesh::COLORREF idBackground = kWhite;
};

// One entry of the Add popup; a separator has the command 0.
struct CAddChoice {
    std::string text;
    int command = 0;
};

// Popup commands of the new-item menus.
enum AddCommand : int {
    CMD_NEW_ELMCUR = 32810,
    CMD_NEW_SDEFCOIL = 32811,
    CMD_NEW_SUFCUR = 32812,
    CMD_NEW_PHICOIL = 32813,
    CMD_NEW_MAGNET = 32814,
    CMD_NEW_COIL = 32815,
    CMD_NEW_VOLUME_MATERIAL = 32816,
    CMD_NEW_SURFACE_MATERIAL = 32817,
};

class CListEdit {
public:
    CListEdit(CTOLVDoc& doc, int kind);

    int Kind() const { return m_kind; }
    const char* Title() const;
    // The grid's column texts ("ID,35,0;Type,60,0;Details,120,0").
    std::string Columns() const;
    int Count() const;

    // The row of item `index`. Listing also registers a material's id among the mesh
    // properties (for its colour), a REDUCED material's POTENTIAL number among the document's
    // potential ids, and names a local coordinate system after its id.
    CListRow Row(int index);

    // Id of the item `index` (its material id, series number, time id ...); -1 outside the list.
    int ItemId(int index) const;
    // The id a new item gets: the largest id of the list plus 1, or the list's start id when
    // the list is empty (ids read from a file need not ascend).
    int NextId() const;
    // A new material's id: the first domain of the mesh without a material, of the dimension
    // of a volume or surface material where there is one; else NextId.
    int NewMaterialId(bool volume) const;

    // The Add popup: empty when Add creates its item at once (coordinates, motions, time
    // evolutions, B-H curves, and the EPOTSUF source of the electrostatic and current-flow
    // analyses).
    std::vector<CAddChoice> AddChoices() const;
    // Appends a new item with its defaults and the next id; `command` picks the material or
    // source kind (0: the list's only kind). Returns the new item's index, -1 when the command
    // makes nothing in this list.
    int Add(int command = 0);

    // Deletes item `index`; false (nothing changed) for an index outside the list, the global
    // coordinate system and the dynamic motion definition.
    bool Delete(int index);
    bool CanDelete(int index) const;

    // The editor a click on row `index` opens; 0 for none.
    int EditorKind(int index) const;
    // The editor the (hidden) Edit button opens: only coils and current elements among the
    // field sources.
    int EditEditorKind(int index) const;

    // State of "Delete" on the page after each action; nullopt leaves it as it was.
    bool DeleteEnabledAtOpen() const;
    std::optional<bool> DeleteEnabledAfterAdd(int index) const;
    std::optional<bool> DeleteEnabledAfterClick(int index) const;
    bool DeleteEnabledAfterDelete() const;
    bool DeleteEnabledAfterUpdate() const { return Count() > 0; }

    // The materials' "Extend total" flag.
    bool ShowsExtendTotal() const { return m_kind == LIST_MATERIALS; }
    bool ExtendTotal() const;
    void SetExtendTotal(bool on);

private:
    bool IsDynamic(int index) const;
    void RecomputePotentialIds();
    void DeleteCoordinate(int index);

    CTOLVDoc& m_doc;
    int m_kind;
};

} // namespace listEdit
