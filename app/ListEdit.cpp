/*
 * Gives the list panel one interface to six document lists, picked by a kind that each method
 * switches on. Nothing is cached: counts, rows and ids are read from the document on each call, so
 * an index holds only until the list changes. Add works out an id, appends the item and returns
 * its index; Delete asks CanDelete first and then repairs the data that depended on the item. Row
 * is more than a reader, as listing materials and coordinates also updates the document. The
 * DeleteEnabled methods only advise the page, while CanDelete is the rule that Delete enforces.
 */
#include "app/ListEdit.h"

#include "app/TOLVDoc.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>

namespace listEdit {

namespace {

constexpr const char* kGlobalRowName = "Global coord. sys.";

// Splits the analyses in two for this code: for these types volume materials show no potential
// text, and Add makes an EPOTSUF source without a popup.
bool IsFieldAnalysisWithoutMagnets(int analysisType) { return analysisType == 4 || analysisType == 5; }

int SourceTypeOfCommand(int command) {
    switch (command) {
    case CMD_NEW_COIL: return fieldSource::SOURCE_COIL;
    case CMD_NEW_ELMCUR: return fieldSource::SOURCE_ELMCUR;
    case CMD_NEW_SDEFCOIL: return fieldSource::SOURCE_SDEFCOIL;
    case CMD_NEW_PHICOIL: return fieldSource::SOURCE_PHICOIL;
    case CMD_NEW_SUFCUR: return fieldSource::SOURCE_SUFCUR;
    case CMD_NEW_MAGNET: return fieldSource::SOURCE_MAGNET;
    default: return -1;
    }
}

template <class List, class IdOf>
int LargestIdPlusOne(const List& list, IdOf idOf, int startId) {
    if (list.empty())
        return startId;
    int largest = INT_MIN;
    for (const auto& item : list)
        largest = std::max(largest, idOf(item));
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined, so the result stops
    // there.
    return largest == INT_MAX ? INT_MAX : largest + 1;
}

} // namespace

bool IsListKind(int kind) {
    switch (kind) {
    case LIST_MATERIALS:
    case LIST_FIELD_SOURCES:
    case LIST_COORDINATES:
    case LIST_MOTIONS:
    case LIST_TIME_EVOLUTIONS:
    case LIST_BH_CURVES: return true;
    default: return false;
    }
}

// Keeps a reference, so the document must outlive this object. The kind is not checked here; an
// unknown one behaves as an empty list, with count 0 and nothing to add or delete.
CListEdit::CListEdit(CTOLVDoc& doc, int kind) : m_doc(doc), m_kind(kind) {}

const char* CListEdit::Title() const {
    switch (m_kind) {
    case LIST_MATERIALS: return "Materials:";
    case LIST_FIELD_SOURCES: return "Field sources:";
    case LIST_COORDINATES: return "Coordinates:";
    case LIST_MOTIONS: return "Motions:";
    case LIST_TIME_EVOLUTIONS: return "Time evolutions:";
    case LIST_BH_CURVES: return "B-H Curves:";
    default: return "";
    }
}

std::string CListEdit::Columns() const {
    switch (m_kind) {
    case LIST_MATERIALS:
        // The details column is narrower for the analysis types where Row leaves a volume
        // material's details empty. The answer follows the current analysis type, so it has to be
        // asked for again when that changes.
        return IsFieldAnalysisWithoutMagnets(m_doc.m_simulation.m_analysisType) ? "ID,35,0;Type,60,0;Details,60,0"
                                                                                 : "ID,35,0;Type,60,0;Details,120,0";
    case LIST_FIELD_SOURCES: return "ID,35,0;Type,70,0;No.Elem.,60,0";
    case LIST_COORDINATES:
    case LIST_MOTIONS: return "ID,35,0;Type,80,0;Details,120,0";
    case LIST_TIME_EVOLUTIONS: return "ID,35,0;Type,100,0;Details,120,0";
    case LIST_BH_CURVES: return "ID,35,0;Type,60,0;No.points,60,0";
    default: return "";
    }
}

// This is the bound for each index check in the class. An unknown kind counts 0, so every index is
// then out of range.
int CListEdit::Count() const {
    std::size_t n = 0;
    switch (m_kind) {
    case LIST_MATERIALS: n = m_doc.m_materials.m_materials.size(); break;
    case LIST_FIELD_SOURCES: n = m_doc.m_fieldSources.m_sources.size(); break;
    case LIST_COORDINATES: n = m_doc.m_coords.size(); break;
    case LIST_MOTIONS: n = m_doc.m_motions.m_motions.size(); break;
    case LIST_TIME_EVOLUTIONS: n = m_doc.m_timeEvolutions.size(); break;
    case LIST_BH_CURVES: n = m_doc.m_materials.m_bhCurves.size(); break;
    default: break;
    }
    return static_cast<int>(n);
}

// An index outside the list gives three empty texts on a white background. For a valid one the
// call may change the document, which is why it is not const.
CListRow CListEdit::Row(int index) {
    CListRow row;
    if (index < 0 || index >= Count())
        return row;
    const auto i = static_cast<std::size_t>(index);
    auto& texts = row.texts;
    switch (m_kind) {
    case LIST_MATERIALS: {
        CMaterialProperty& m = *m_doc.m_materials.m_materials[i];
        texts[0] = std::to_string(m.m_id);
        const bool volume = m.m_kind == MATERIAL_VOLUME;
        // The property has to exist before its colour can be read, so a material id the mesh does
        // not know yet is added to it here.
        const int property = m_doc.m_pMesh->FindOrAddProperty(m.m_id, volume ? 3 : 2);
        row.idBackground = m_doc.m_pMesh->PropertyColour(property);
        texts[1] = m.m_typeName;
        if (auto* v = dynamic_cast<CMaterialPropertyVolume*>(&m)) {
            if (!IsFieldAnalysisWithoutMagnets(m_doc.m_simulation.m_analysisType))
                texts[2] = v->GetPotentialText();
            auto& ids = m_doc.m_potentialIds;
            // Only numbers above 1 are recorded, each once, so listing the same rows again adds no
            // duplicates. This step only ever adds; RecomputePotentialIds is what drops a number
            // no longer used.
            if (v->m_reducedPotential && v->m_potentialNo > 1 &&
                std::find(ids.begin(), ids.end(), v->m_potentialNo) == ids.end())
                ids.push_back(v->m_potentialNo);
        } else if (auto* s = dynamic_cast<CMaterialPropertySurface*>(&m)) {
            texts[2] = s->GetTypeText();
        }
        break;
    }
    case LIST_FIELD_SOURCES: {
        const fieldSource::CFieldSource& s = *m_doc.m_fieldSources.m_sources[i];
        texts = {std::to_string(s.m_seriesNo), s.m_name, std::to_string(s.GetPartCount())};
        break;
    }
    case LIST_COORDINATES: {
        CCoord& c = m_doc.m_coords[i];
        texts[0] = std::to_string(c.m_id);
        texts[1] = c.m_type ? "Cylindrical" : "Carthesian";
        // The first row is the global system by position: it shows the fixed name whatever id or
        // name is stored, and the stored name is left as it is.
        if (index == 0) {
            texts[2] = kGlobalRowName;
        } else {
            // For the other rows the stored name itself is replaced on each listing, so a name set
            // elsewhere does not survive this call.
            if (c.m_id == 0)
                c.m_name = kGlobalRowName;
            else
                c.SetDefaultName(c.m_id);
            texts[2] = c.m_name;
        }
        break;
    }
    case LIST_MOTIONS: {
        const CMotion& m = m_doc.m_motions.m_motions[i];
        texts = {std::to_string(m.m_motionId), m.GetKindText(), m.GetKindText()};
        break;
    }
    case LIST_TIME_EVOLUTIONS: {
        const CTimeEvolution& t = *m_doc.m_timeEvolutions[i];
        texts = {std::to_string(t.m_timeId), t.GetKindText(), t.GetDetailsText()};
        break;
    }
    case LIST_BH_CURVES: {
        const CTable& t = *m_doc.m_materials.m_bhCurves[i];
        texts = {std::to_string(t.m_id), t.GetTypeText(), std::to_string(t.m_rowCount)};
        break;
    }
    default: break;
    }
    return row;
}

int CListEdit::ItemId(int index) const {
    if (index < 0 || index >= Count())
        return -1;
    const auto i = static_cast<std::size_t>(index);
    switch (m_kind) {
    case LIST_MATERIALS: return m_doc.m_materials.m_materials[i]->m_id;
    case LIST_FIELD_SOURCES: return m_doc.m_fieldSources.m_sources[i]->m_seriesNo;
    case LIST_COORDINATES: return m_doc.m_coords[i].m_id;
    case LIST_MOTIONS: return m_doc.m_motions.m_motions[i].m_motionId;
    case LIST_TIME_EVOLUTIONS: return m_doc.m_timeEvolutions[i]->m_timeId;
    case LIST_BH_CURVES: return m_doc.m_materials.m_bhCurves[i]->m_id;
    default: return -1;
    }
}

// The result is above every id now in the list, and nothing is reserved: two calls without an
// append between them return the same id.
int CListEdit::NextId() const {
    switch (m_kind) {
    case LIST_MATERIALS:
        return LargestIdPlusOne(m_doc.m_materials.m_materials, [](const auto& m) { return m->m_id; }, 1);
    case LIST_FIELD_SOURCES:
        return LargestIdPlusOne(m_doc.m_fieldSources.m_sources, [](const auto& s) { return s->m_seriesNo; }, 1);
    // Coordinates start at 0, the id that stands for the global system; the other lists start at
    // 1.
    case LIST_COORDINATES: return LargestIdPlusOne(m_doc.m_coords, [](const CCoord& c) { return c.m_id; }, 0);
    case LIST_MOTIONS:
        return LargestIdPlusOne(m_doc.m_motions.m_motions, [](const CMotion& m) { return m.m_motionId; }, 1);
    case LIST_TIME_EVOLUTIONS:
        return LargestIdPlusOne(m_doc.m_timeEvolutions, [](const auto& t) { return t->m_timeId; }, 1);
    case LIST_BH_CURVES:
        return LargestIdPlusOne(m_doc.m_materials.m_bhCurves, [](const auto& t) { return t->m_id; }, 1);
    default: return 1;
    }
}

std::vector<CAddChoice> CListEdit::AddChoices() const {
    if (m_kind == LIST_MATERIALS)
        return {{"Volume", CMD_NEW_VOLUME_MATERIAL}, {"Surface", CMD_NEW_SURFACE_MATERIAL}};
    if (m_kind != LIST_FIELD_SOURCES)
        return {};
    const int type = m_doc.m_simulation.m_analysisType;
    // An empty result means that Add needs no choice from the user. Add tests the analysis type
    // itself before it consults this list.
    if (IsFieldAnalysisWithoutMagnets(type))
        return {};
    std::vector<CAddChoice> choices{{"COIL", CMD_NEW_COIL},       {"", 0},
                                    {"ELMCUR", CMD_NEW_ELMCUR},   {"SDEFCOIL", CMD_NEW_SDEFCOIL},
                                    {"PHICOIL", CMD_NEW_PHICOIL}, {"SUFCUR", CMD_NEW_SUFCUR},
                                    {"", 0},                      {"MAGNET", CMD_NEW_MAGNET}};
    // Counting from 0 with the separators included, SUFCUR is entry 5: COIL, separator, ELMCUR,
    // SDEFCOIL, PHICOIL, SUFCUR. A change to the entries before it must change this offset too.
    if (type == 0)
        choices.erase(choices.begin() + 5); // no surface currents in a magnetostatic analysis
    return choices;
}

int CListEdit::NewMaterialId(bool volume) const {
    const int kind = m_doc.m_geometry.m_geometryKind;
    const int volumeDimension = kind == GEOMETRY_3D ? 3 : 2;
    // Surfaces have one dimension less than volumes: 3 and 2 in a 3D geometry, 2 and 1 in the
    // others.
    const int wanted = volume ? volumeDimension : volumeDimension - 1;
    const auto& materials = m_doc.m_materials.m_materials;
    // A domain is free when its id is positive and no material has that id, whether volume or
    // surface, since both kinds share one list and one range of ids.
    auto free = [&](const mesh::CMeshPropertyData& p) {
        return p.m_propId > 0 && std::none_of(materials.begin(), materials.end(),
                                               [&](const auto& m) { return m->m_id == p.m_propId; });
    };
    // The mesh's own domains first, those of the kind asked for before the others: a material
    // the mesh has no domain for is of no use to the solver.
    const auto& properties = m_doc.m_pMesh->m_properties;
    // The first pass wants the matching dimension, the second takes any free domain. With free
    // domains 1 (dimension 2) and 2 (dimension 3) in a 3D geometry, a new volume gets 2, and the
    // volume after it gets 1.
    for (bool sameKind : {true, false})
        for (const mesh::CMeshPropertyData& p : properties)
            if ((!sameKind || p.m_dimension == wanted) && free(p))
                return p.m_propId;
    return NextId();
}

int CListEdit::Add(int command) {
    // The id is taken before anything is appended. Any command but the surface one asks for a
    // volume id here; an unknown command is turned down below, before the list changes.
    const int id = m_kind == LIST_MATERIALS ? NewMaterialId(command != CMD_NEW_SURFACE_MATERIAL) : NextId();
    switch (m_kind) {
    case LIST_MATERIALS: {
        std::unique_ptr<CMaterialProperty> m;
        if (command == 0 || command == CMD_NEW_VOLUME_MATERIAL)
            m = std::make_unique<CMaterialPropertyVolume>(id);
        else if (command == CMD_NEW_SURFACE_MATERIAL)
            m = std::make_unique<CMaterialPropertySurface>(id);
        else
            return -1;
        m_doc.m_materials.m_materials.push_back(std::move(m));
        break;
    }
    case LIST_FIELD_SOURCES: {
        int type = -1;
        // The command is ignored for these analyses, as there is only one kind of source to make.
        if (IsFieldAnalysisWithoutMagnets(m_doc.m_simulation.m_analysisType)) {
            type = fieldSource::SOURCE_EPOTSUF;
        } else {
            const auto choices = AddChoices();
            // Checking against the popup's own entries also refuses a source the current analysis
            // does not offer, such as SUFCUR for type 0. The test for a nonzero command keeps
            // command 0 from matching a separator.
            const bool offered = std::any_of(choices.begin(), choices.end(),
                                             [&](const CAddChoice& c) { return c.command && c.command == command; });
            if (offered)
                type = SourceTypeOfCommand(command);
        }
        auto source = fieldSource::CreateFieldSource(type);
        // Nothing has been appended yet, so a refused command leaves the list as it was.
        if (!source)
            return -1;
        source->m_seriesNo = id;
        m_doc.m_fieldSources.Append(std::move(source));
        break;
    }
    case LIST_COORDINATES: {
        CCoord c;
        c.m_id = id;
        // Count() is read before the push, so it equals the position the new system will have.
        c.m_listIndex = Count();
        c.SetDefaultName(id);
        m_doc.m_coords.push_back(c);
        break;
    }
    case LIST_MOTIONS: {
        CMotion m;
        m.m_motionId = id;
        m_doc.m_motions.m_motions.push_back(m);
        break;
    }
    case LIST_TIME_EVOLUTIONS: {
        auto t = std::make_unique<CTimeEvolution>();
        // A new item is always an equation, so Add never makes the dynamic definition that Delete
        // refuses to remove.
        t->m_option = TIME_EVOLUTION_EQUATION;
        t->m_timeId = id;
        t->UpdateLabel(id);
        m_doc.m_timeEvolutions.push_back(std::move(t));
        break;
    }
    case LIST_BH_CURVES: {
        auto t = std::make_unique<CTable>();
        t->AllocateColumns(2);
        t->m_id = id;
        m_doc.m_materials.m_bhCurves.push_back(std::move(t));
        break;
    }
    default: return -1;
    }
    // Valid because each branch puts its item at the end of the list.
    return Count() - 1;
}

// Checks the list kind and the bounds itself, so callers may pass any index, even for another list
// or an empty one.
bool CListEdit::IsDynamic(int index) const {
    return m_kind == LIST_TIME_EVOLUTIONS && index >= 0 && index < Count() &&
           m_doc.m_timeEvolutions[static_cast<std::size_t>(index)]->m_option == TIME_EVOLUTION_DYNAMIC;
}

bool CListEdit::CanDelete(int index) const {
    if (index < 0 || index >= Count())
        return false;
    // The global system is recognised by its position, not its id, so it must stay first in the
    // list.
    if (m_kind == LIST_COORDINATES && index == 0)
        return false;
    return !IsDynamic(index);
}

// Rebuilds the list from the materials that remain, with the same conditions as Row. If two
// materials use number 3 and one is deleted, 3 stays; when the second goes, 3 goes with it.
// Numbers that no material backs are dropped as well.
void CListEdit::RecomputePotentialIds() {
    // Another REDUCED material may still use the number of the one deleted.
    auto& ids = m_doc.m_potentialIds;
    ids.clear();
    for (const auto& m : m_doc.m_materials.m_materials) {
        const auto* v = dynamic_cast<const CMaterialPropertyVolume*>(m.get());
        if (v && v->m_reducedPotential && v->m_potentialNo > 1 &&
            std::find(ids.begin(), ids.end(), v->m_potentialNo) == ids.end())
            ids.push_back(v->m_potentialNo);
    }
}

void CListEdit::DeleteCoordinate(int index) {
    m_doc.m_coords.erase(m_doc.m_coords.begin() + index);
    // Each system stores its own position, and those behind the deleted one have moved down by
    // one.
    for (std::size_t i = 0; i < m_doc.m_coords.size(); ++i)
        m_doc.m_coords[i].m_listIndex = static_cast<int>(i);
    // The expansion holds a position in this list: keep it on the same system.
    expansion::CExpansion& e = m_doc.m_geometry.m_expansion;
    // With the expansion on position 3, deleting 1 moves it to 2, deleting 5 changes nothing, and
    // deleting 3 sends it to the global system at 0. In the first case the stored id stays,
    // because the system is still the same one.
    if (e.m_coordIndex > index) {
        --e.m_coordIndex;
    } else if (e.m_coordIndex == index) {
        e.m_coordIndex = 0;
        e.m_coordId = 0;
        // The reset is done for every geometry kind, but the user is told only for kind 4.
        if (m_doc.m_geometry.m_geometryKind == 4)
            platform::MessageBox("The 2D to 3D expansion used the deleted coordinate system; it now uses the "
                                 "global coordinate system.",
                                 platform::MB_ICONINFORMATION);
    }
}

bool CListEdit::Delete(int index) {
    // This check also guards the begin() + index arithmetic below, which is undefined for an index
    // outside the list.
    if (!CanDelete(index))
        return false;
    switch (m_kind) {
    case LIST_MATERIALS:
        // The material must be gone before the potential ids are recomputed, or its own number
        // would be collected again.
        m_doc.m_materials.RemoveAt(index);
        RecomputePotentialIds();
        break;
    case LIST_FIELD_SOURCES: m_doc.m_fieldSources.RemoveAt(index); break;
    case LIST_COORDINATES: DeleteCoordinate(index); break;
    case LIST_MOTIONS: m_doc.m_motions.m_motions.erase(m_doc.m_motions.m_motions.begin() + index); break;
    case LIST_TIME_EVOLUTIONS: m_doc.m_timeEvolutions.erase(m_doc.m_timeEvolutions.begin() + index); break;
    case LIST_BH_CURVES: m_doc.m_materials.m_bhCurves.erase(m_doc.m_materials.m_bhCurves.begin() + index); break;
    default: return false;
    }
    return true;
}

int CListEdit::EditorKind(int index) const {
    if (index < 0 || index >= Count())
        return 0;
    const auto i = static_cast<std::size_t>(index);
    switch (m_kind) {
    case LIST_MATERIALS: {
        if (m_doc.m_materials.m_materials[i]->m_kind != MATERIAL_VOLUME)
            return EDIT_SURFACE_MATERIAL;
        const int type = m_doc.m_simulation.m_analysisType;
        // The same volume material opens a different editor depending on the current analysis
        // type, so the result must not be kept across a change of analysis.
        return type == 4 ? EDIT_PERMITTIVITY : type == 5 ? EDIT_CONDUCTIVITY : EDIT_VOLUME_MATERIAL;
    }
    case LIST_FIELD_SOURCES: {
        const int type = m_doc.m_fieldSources.m_sources[i]->m_type;
        // Field source editors are numbered from 241 by source type, so type 6 opens 247. The
        // range check keeps an unknown type from turning into the number of some other editor.
        return (type >= 0 && type < fieldSource::kFieldSourceTypeCount) ? EDIT_FIELD_SOURCE + type : 0;
    }
    case LIST_COORDINATES: return EDIT_COORDINATE;
    case LIST_MOTIONS: return EDIT_MOTION;
    case LIST_TIME_EVOLUTIONS: return IsDynamic(index) ? EDIT_DYNAMIC_MOTION : EDIT_TIME_EVOLUTION;
    case LIST_BH_CURVES: return EDIT_BH_CURVE;
    default: return 0;
    }
}

// Differs from EditorKind in three lists: volume materials ignore the analysis type, a dynamic
// time evolution gets the ordinary editor, and field sources other than COIL and ELMCUR give 0.
// Coordinates, motions and B-H curves share EditorKind's answer.
int CListEdit::EditEditorKind(int index) const {
    if (index < 0 || index >= Count())
        return 0;
    const auto i = static_cast<std::size_t>(index);
    switch (m_kind) {
    case LIST_MATERIALS:
        return m_doc.m_materials.m_materials[i]->m_kind == MATERIAL_VOLUME ? EDIT_VOLUME_MATERIAL
                                                                          : EDIT_SURFACE_MATERIAL;
    case LIST_FIELD_SOURCES: {
        const int type = m_doc.m_fieldSources.m_sources[i]->m_type;
        return (type == fieldSource::SOURCE_COIL || type == fieldSource::SOURCE_ELMCUR) ? EDIT_FIELD_SOURCE + type
                                                                                        : 0;
    }
    case LIST_TIME_EVOLUTIONS: return EDIT_TIME_EVOLUTION;
    default: return EditorKind(index);
    }
}

bool CListEdit::DeleteEnabledAtOpen() const {
    if (Count() == 0)
        return false;
    // Only the first row is looked at; in a time evolution list the button starts disabled when
    // that row is the dynamic definition.
    return !IsDynamic(0);
}

// Can only switch the button on or leave it alone, never off. Field sources and motions always
// leave it alone.
std::optional<bool> CListEdit::DeleteEnabledAfterAdd(int index) const {
    switch (m_kind) {
    case LIST_MATERIALS: return Count() >= 2 ? std::optional<bool>(true) : std::nullopt;
    case LIST_BH_CURVES:
    case LIST_TIME_EVOLUTIONS: return index > 0 ? std::optional<bool>(true) : std::nullopt;
    case LIST_COORDINATES: return index > 1 ? std::optional<bool>(true) : std::nullopt;
    default: return std::nullopt;
    }
}

// Only the two lists with a row that cannot be deleted need an answer per click: the global system
// and the dynamic definition.
std::optional<bool> CListEdit::DeleteEnabledAfterClick(int index) const {
    if (m_kind == LIST_COORDINATES)
        return index != 0;
    if (m_kind == LIST_TIME_EVOLUTIONS)
        return !IsDynamic(index) && Count() > 0;
    return std::nullopt;
}

bool CListEdit::DeleteEnabledAfterDelete() const {
    // One system left means only the global one remains, and that cannot be deleted.
    if (m_kind == LIST_COORDINATES)
        return Count() > 1;
    return DeleteEnabledAtOpen();
}

bool CListEdit::ExtendTotal() const { return m_doc.m_materials.m_extendTotal != 0; }

// The document keeps this flag as an int: writing stores exactly 1 or 0, while reading takes any
// nonzero value as on.
void CListEdit::SetExtendTotal(bool on) { m_doc.m_materials.m_extendTotal = on ? 1 : 0; }

} // namespace listEdit
