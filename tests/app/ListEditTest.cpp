/*
 * Tests that drive CListEdit, one list kind at a time, against a CTOLVDoc and check both what the
 * list reports and what it leaves in the document. Each case creates the recording platform first,
 * then a document reset with OnNewDocument, and often fills the model directly so that ids arrive
 * in an order Add would not produce. The list works on the document by reference, so a field
 * changed in the model shows in the next call on the same list object. Drawing a row can also
 * change the model, which makes the order of calls matter in several tests.
 */
#include "app/ListEdit.h"
#include "app/TOLVDoc.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <set>

using namespace listEdit;

namespace {

// Drawing a row is not passive: Row can write default names and mesh properties into the document,
// so calling this is a step of the test and not just a read.
std::vector<std::string> Texts(CListEdit& list, int row) {
    // The row is kept in a local so that both iterators below come from the same container; two
    // calls to Row would give iterators of two different objects.
    const CListRow r = list.Row(row);
    return {r.texts.begin(), r.texts.end()};
}

// Keeps list order and duplicates, so comparing its size with that of a set built from it reveals
// a repeated id.
std::vector<int> Ids(const CListEdit& list) {
    std::vector<int> ids;
    for (int i = 0; i < list.Count(); ++i)
        ids.push_back(list.ItemId(i));
    return ids;
}

// Puts the material straight into the model, bypassing CListEdit::Add, so the caller chooses the
// id and nothing else is registered. The document owns the material; the returned pointer is good
// only until that material is deleted.
CMaterialPropertyVolume* AddVolume(CTOLVDoc& doc, int id, int reduced = 0, int potential = 0) {
    auto m = std::make_unique<CMaterialPropertyVolume>(id);
    m->m_reducedPotential = reduced;
    m->m_potentialNo = potential;
    doc.m_materials.m_materials.push_back(std::move(m));
    return static_cast<CMaterialPropertyVolume*>(doc.m_materials.m_materials.back().get());
}

// The lists whose items carry a default name after their id, and that name in the model.
bool NamedAfterId(int kind) { return kind == LIST_COORDINATES || kind == LIST_TIME_EVOLUTIONS; }

// Any kind other than coordinates is read from the time evolutions, so call it only for kinds that
// NamedAfterId accepts. The index is not checked.
std::string DefaultName(const CTOLVDoc& doc, int kind, int index) {
    const auto i = static_cast<std::size_t>(index);
    return kind == LIST_COORDINATES ? doc.m_coords[i].m_name : doc.m_timeEvolutions[i]->m_label;
}

// A new item's name is its own id's before any row is drawn (the editors show the model's name).
void ExpectNamedAfter(const CTOLVDoc& doc, int kind, int index, int id) {
    // Other kinds return without a check, which lets the loops call this for every list.
    if (!NamedAfterId(kind))
        return;
    const std::string name = DefaultName(doc, kind, index);
    // Only the suffix is compared, since the text before it differs by kind. The opening bracket
    // is part of it, so for id 5 a name ending in "[15]" fails.
    EXPECT_TRUE(name.ends_with("[" + std::to_string(id) + "]")) << kind << ": " << name;
}

} // namespace

// With ids 4 and 3, last plus one would give 4, a duplicate, while largest plus one gives 5.
// Removing 3 afterwards leaves 4 and 5, so the next id is 6.
TEST(ListEdit, NewIdsFollowTheLargestIdNotTheLast) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    // Lists read from a file in no particular order: 4 then 3.
    for (int id : {4, 3}) {
        AddVolume(doc, id);
        auto s = fieldSource::CreateFieldSource(fieldSource::SOURCE_COIL);
        s->m_seriesNo = id;
        doc.m_fieldSources.Append(std::move(s));
        CCoord c;
        c.m_id = id;
        doc.m_coords.push_back(c);
        CMotion m;
        m.m_motionId = id;
        doc.m_motions.m_motions.push_back(m);
        auto t = std::make_unique<CTimeEvolution>();
        t->m_timeId = id;
        doc.m_timeEvolutions.push_back(std::move(t));
        auto curve = std::make_unique<CTable>();
        curve->m_id = id;
        doc.m_materials.m_bhCurves.push_back(std::move(curve));
    }
    for (int kind : {LIST_MATERIALS, LIST_FIELD_SOURCES, LIST_COORDINATES, LIST_MOTIONS, LIST_TIME_EVOLUTIONS,
                     LIST_BH_CURVES}) {
        CListEdit list(doc, kind);
        EXPECT_EQ(list.NextId(), 5) << kind;
        // Field sources need a command that says which source to create; the other lists accept 0
        // here.
        const int index = list.Add(kind == LIST_FIELD_SOURCES ? CMD_NEW_COIL : 0);
        // New items go to the end. This is an assertion because the index addresses the model
        // below.
        ASSERT_EQ(index, list.Count() - 1) << kind;
        EXPECT_EQ(list.ItemId(index), 5) << kind;
        ExpectNamedAfter(doc, kind, index, 5);
        // Delete in the middle, add again: ids stay unique.
        ASSERT_TRUE(list.Delete(index - 1)) << kind;
        const int again = list.Add(kind == LIST_FIELD_SOURCES ? CMD_NEW_COIL : 0);
        const auto ids = Ids(list);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << kind;
        EXPECT_EQ(list.ItemId(again), 6) << kind;
        ExpectNamedAfter(doc, kind, again, 6);
    }
}

TEST(ListEdit, EmptyListsStartAtTheirStartId) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    for (int kind : {LIST_MATERIALS, LIST_FIELD_SOURCES, LIST_MOTIONS, LIST_TIME_EVOLUTIONS, LIST_BH_CURVES})
        EXPECT_EQ(CListEdit(doc, kind).NextId(), 1) << kind;
    // The coordinate list always holds the global system (id 0).
    CListEdit coords(doc, LIST_COORDINATES);
    EXPECT_EQ(coords.Count(), 1);
    // The largest id is the global system's 0, so the next is 1, the same start as the empty
    // lists.
    EXPECT_EQ(coords.NextId(), 1);
}

TEST(ListEdit, CoordinateRowsAndTheirDeleteRules) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    CListEdit list(doc, LIST_COORDINATES);
    EXPECT_STREQ(list.Title(), "Coordinates:");
    EXPECT_EQ(list.Columns(), "ID,35,0;Type,80,0;Details,120,0");
    EXPECT_EQ(Texts(list, 0), (std::vector<std::string>{"0", "Carthesian", "Global coord. sys."}));
    // Checked after the row was drawn, because drawing rewrites the names of local systems, as
    // shown further down.
    EXPECT_EQ(doc.m_coords[0].m_name, kGlobalCoordName); // the global system keeps its own name
    EXPECT_FALSE(list.CanDelete(0));
    // Delete refuses by itself, without relying on the caller to ask CanDelete first; the next Add
    // returning 1 shows that the global system is still there.
    EXPECT_FALSE(list.Delete(0));

    ASSERT_EQ(list.Add(), 1);
    EXPECT_EQ(doc.m_coords[1].m_id, 1);
    // An empty result means the button keeps its current state, which is different from an
    // explicit false.
    EXPECT_FALSE(list.DeleteEnabledAfterAdd(1).has_value()); // the first local system leaves Delete off
    EXPECT_EQ(list.DeleteEnabledAfterClick(0), false);
    EXPECT_EQ(list.DeleteEnabledAfterClick(1), true);
    EXPECT_EQ(list.EditorKind(0), EDIT_COORDINATE);

    doc.m_coords[1].m_type = 1;
    doc.m_coords[1].m_id = 7;
    doc.m_coords[1].m_name = "renamed";
    // Drawing the row replaces "renamed" in the model with the default name built from the current
    // id 7, so this call must come before the check of m_name.
    EXPECT_EQ(Texts(list, 1), (std::vector<std::string>{"7", "Cylindrical", "COORD[7]"}));
    EXPECT_EQ(doc.m_coords[1].m_name, "COORD[7]");
    ASSERT_EQ(list.Add(), 2);
    EXPECT_EQ(list.DeleteEnabledAfterAdd(2), true);
    EXPECT_TRUE(list.Delete(2));
    // One local system is still left here, so Delete stays enabled.
    EXPECT_TRUE(list.DeleteEnabledAfterDelete());
    EXPECT_TRUE(list.Delete(1));
    EXPECT_FALSE(list.DeleteEnabledAfterDelete()); // only the global system left
}

// Removing position 2 moves position 3 down to 2, so an expansion on 3 must follow to 2 and one on
// 1 stays. An expansion on the deleted system falls back to the global one at 0, with a message
// for geometry kind 4 but none for kind 0.
TEST(ListEdit, DeletingACoordinateSystemKeepsTheExpansionOnItsSystem) {
    struct Case {
        int expansionIndex;
        int geometryKind;
        int wantIndex;
        bool message;
    };
    // Systems at positions 0 (global), 1, 2, 3; position 2 is deleted.
    const Case cases[] = {{3, 4, 2, false}, {1, 4, 1, false}, {2, 4, 0, true}, {2, 0, 0, false}, {0, 4, 0, false}};
    for (const Case& c : cases) {
        // A new platform for each case starts the message count from zero.
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
    doc.OnNewDocument();
        CListEdit list(doc, LIST_COORDINATES);
        for (int i = 0; i < 3; ++i)
            list.Add();
        doc.m_geometry.m_geometryKind = c.geometryKind;
        auto& e = doc.m_geometry.m_expansion;
        e.m_coordIndex = c.expansionIndex;
        e.m_coordId = doc.m_coords[static_cast<std::size_t>(c.expansionIndex)].m_id;
        ASSERT_TRUE(list.Delete(2));
        EXPECT_EQ(e.m_coordIndex, c.wantIndex) << c.expansionIndex;
        // Index and id must name the same system after the delete. For the first case the index
        // goes from 3 to 2 while the id remains that of the moved system.
        EXPECT_EQ(e.m_coordId, doc.m_coords[static_cast<std::size_t>(e.m_coordIndex)].m_id) << c.expansionIndex;
        EXPECT_EQ(rec.messages.size(), c.message ? 1u : 0u) << c.expansionIndex;
        // The system that was at position 3 must have its stored list position renumbered as well.
        EXPECT_EQ(doc.m_coords[2].m_listIndex, 2);
    }
}

TEST(ListEdit, MaterialRowsColoursAndPotentialNumbers) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    doc.m_simulation.m_analysisType = 1; // AC
    AddVolume(doc, 2, 1, 3);
    AddVolume(doc, 5, 1, 3);
    auto surface = std::make_unique<CMaterialPropertySurface>(9);
    surface->m_surfaceType = SURFACE_GAP;
    doc.m_materials.m_materials.push_back(std::move(surface));
    AddVolume(doc, 6);
    // The mesh holds id 9 as a volume domain already.
    doc.m_pMesh->FindOrAddProperty(9, 3);

    CListEdit list(doc, LIST_MATERIALS);
    EXPECT_EQ(list.Columns(), "ID,35,0;Type,60,0;Details,120,0");
    EXPECT_EQ(Texts(list, 0), (std::vector<std::string>{"2", "Volume", "REDUCED"}));
    EXPECT_EQ(Texts(list, 1), (std::vector<std::string>{"5", "Volume", "REDUCED"}));
    EXPECT_EQ(Texts(list, 2), (std::vector<std::string>{"9", "Surface", "Gap"}));
    EXPECT_EQ(Texts(list, 3), (std::vector<std::string>{"6", "Volume", "TOTAL"}));
    // Listing registered the ids as mesh properties and takes their colours.
    const int p2 = doc.m_pMesh->FindPropertyIndex(2);
    ASSERT_GE(p2, 0);
    // The row's id cell takes the colour of the mesh property with the same id, so the property
    // must exist, hence the assertion on its index above.
    EXPECT_EQ(list.Row(0).idBackground, doc.m_pMesh->PropertyColour(p2));
    EXPECT_EQ(doc.m_pMesh->GetPropertyDimension(9), 3); // a surface material does not lower it
    // Two materials use potential 3 but it is listed once. AddVolume does not touch this list, so
    // it was collected by the list itself.
    EXPECT_EQ(doc.m_potentialIds, std::vector<int>{3});

    // Another REDUCED material still uses 3: deleting one keeps it; deleting both drops it.
    ASSERT_TRUE(list.Delete(0));
    EXPECT_EQ(doc.m_potentialIds, std::vector<int>{3});
    // Positions shifted after the first delete: the list now holds 5, 9, 6, so index 1 is id 9.
    ASSERT_TRUE(list.Delete(1)); // the surface material
    EXPECT_EQ(doc.m_potentialIds, std::vector<int>{3});
    // Index 0 is now id 5, the last user of potential 3, so the number goes with it.
    ASSERT_TRUE(list.Delete(0));
    EXPECT_TRUE(doc.m_potentialIds.empty());
    EXPECT_EQ(Ids(list), std::vector<int>{6});

    doc.m_simulation.m_analysisType = 4;
    // The same list object follows the new analysis type: the Details column narrows from 120 to
    // 60 and its text is blank.
    EXPECT_EQ(list.Columns(), "ID,35,0;Type,60,0;Details,60,0");
    EXPECT_EQ(Texts(list, 0), (std::vector<std::string>{"6", "Volume", ""}));
}

TEST(ListEdit, MaterialAddAndEditorsFollowTheAnalysis) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    CListEdit list(doc, LIST_MATERIALS);
    const auto choices = list.AddChoices();
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].text, "Volume");
    EXPECT_EQ(choices[1].text, "Surface");
    EXPECT_FALSE(list.DeleteEnabledAtOpen());

    ASSERT_EQ(list.Add(CMD_NEW_VOLUME_MATERIAL), 0);
    EXPECT_FALSE(list.DeleteEnabledAfterAdd(0).has_value()); // one material: Delete stays off
    ASSERT_EQ(list.Add(CMD_NEW_SURFACE_MATERIAL), 1);
    EXPECT_EQ(list.DeleteEnabledAfterAdd(1), true);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
    // A command that belongs to another list is rejected with -1.
    EXPECT_EQ(list.Add(CMD_NEW_COIL), -1);

    const struct {
        int analysisType;
        int volumeEditor;
    } cases[] = {{0, EDIT_VOLUME_MATERIAL}, {1, EDIT_VOLUME_MATERIAL}, {4, EDIT_PERMITTIVITY}, {5, EDIT_CONDUCTIVITY}};
    for (const auto& c : cases) {
        doc.m_simulation.m_analysisType = c.analysisType;
        EXPECT_EQ(list.EditorKind(0), c.volumeEditor) << c.analysisType;
        EXPECT_EQ(list.EditorKind(1), EDIT_SURFACE_MATERIAL) << c.analysisType;
        // EditEditorKind keeps the plain volume editor in each of these analyses, while EditorKind
        // above switches with the analysis type.
        EXPECT_EQ(list.EditEditorKind(0), EDIT_VOLUME_MATERIAL) << c.analysisType;
    }

    EXPECT_FALSE(list.ExtendTotal());
    list.SetExtendTotal(true);
    // The flag is stored in the document, not in the list object.
    EXPECT_EQ(doc.m_materials.m_extendTotal, 1);
}

TEST(ListEdit, FieldSourceKindsFollowTheAnalysis) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    CListEdit list(doc, LIST_FIELD_SOURCES);
    // Asks the list again at each call, so the result reflects the analysis type set just before.
    auto texts = [&] {
        std::vector<std::string> t;
        for (const CAddChoice& c : list.AddChoices())
            t.push_back(c.text);
        return t;
    };
    doc.m_simulation.m_analysisType = 0;
    EXPECT_EQ(texts(), (std::vector<std::string>{"COIL", "", "ELMCUR", "SDEFCOIL", "PHICOIL", "", "MAGNET"}));
    // The refused command adds nothing: the next accepted Add returns index 0.
    EXPECT_EQ(list.Add(CMD_NEW_SUFCUR), -1); // not offered in a magnetostatic analysis
    doc.m_simulation.m_analysisType = 2;
    EXPECT_EQ(texts(),
              (std::vector<std::string>{"COIL", "", "ELMCUR", "SDEFCOIL", "PHICOIL", "SUFCUR", "", "MAGNET"}));
    ASSERT_EQ(list.Add(CMD_NEW_SUFCUR), 0);
    ASSERT_EQ(list.Add(CMD_NEW_MAGNET), 1);
    EXPECT_EQ(doc.m_fieldSources.m_sources[1]->m_type, fieldSource::SOURCE_MAGNET);
    // Source editors are numbered as an offset, the base kind plus the source type.
    EXPECT_EQ(list.EditorKind(1), int(EDIT_FIELD_SOURCE) + fieldSource::SOURCE_MAGNET);
    EXPECT_EQ(list.EditEditorKind(1), 0); // Edit opens coils and current elements only

    doc.m_simulation.m_analysisType = 4;
    EXPECT_TRUE(list.AddChoices().empty()); // Add makes an EPOTSUF source at once
    ASSERT_EQ(list.Add(), 2);
    const auto& s = *doc.m_fieldSources.m_sources[2];
    EXPECT_EQ(s.m_type, fieldSource::SOURCE_EPOTSUF);
    // The two earlier sources took ids 1 and 2, so this one has 3.
    EXPECT_EQ(Texts(list, 2), (std::vector<std::string>{"3", s.m_name, "1"}));
    EXPECT_EQ(list.EditorKind(2), 247);
}

TEST(ListEdit, TimeEvolutionsKeepTheDynamicDefinition) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    auto dynamic = std::make_unique<CTimeEvolution>();
    dynamic->m_option = TIME_EVOLUTION_DYNAMIC;
    dynamic->m_timeId = 8;
    doc.m_timeEvolutions.push_back(std::move(dynamic));
    CListEdit list(doc, LIST_TIME_EVOLUTIONS);
    EXPECT_FALSE(list.DeleteEnabledAtOpen());
    EXPECT_EQ(list.EditorKind(0), EDIT_DYNAMIC_MOTION);
    EXPECT_EQ(list.EditEditorKind(0), EDIT_TIME_EVOLUTION);
    // The dynamic definition is protected twice, by the button state and by Delete itself.
    EXPECT_EQ(list.DeleteEnabledAfterClick(0), false);
    EXPECT_FALSE(list.Delete(0));

    ASSERT_EQ(list.Add(), 1);
    const CTimeEvolution& t = *doc.m_timeEvolutions[1];
    // The dynamic definition's id counts towards the largest, so 8 leads to 9.
    EXPECT_EQ(t.m_timeId, 9);
    EXPECT_EQ(t.m_option, TIME_EVOLUTION_EQUATION);
    EXPECT_EQ(Texts(list, 1), (std::vector<std::string>{"9", "Equation", ""}));
    EXPECT_EQ(list.DeleteEnabledAfterClick(1), true);
    EXPECT_EQ(list.EditorKind(1), EDIT_TIME_EVOLUTION);
    // This destroys the item that t refers to, so t must not be used from here on.
    EXPECT_TRUE(list.Delete(1));
    // An item remains, but it is the dynamic one, which cannot be deleted.
    EXPECT_FALSE(list.DeleteEnabledAfterDelete());
}

TEST(ListEdit, MotionAndCurveRows) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    doc.OnNewDocument();
    CListEdit motions(doc, LIST_MOTIONS);
    ASSERT_EQ(motions.Add(), 0);
    EXPECT_EQ(Texts(motions, 0), (std::vector<std::string>{"1", "Translation", "Translation"}));
    doc.m_motions.m_motions[0].m_rotation = 1;
    EXPECT_EQ(Texts(motions, 0), (std::vector<std::string>{"1", "Rotation", "Rotation"}));

    CListEdit curves(doc, LIST_BH_CURVES);
    EXPECT_STREQ(curves.Title(), "B-H Curves:");
    ASSERT_EQ(curves.Add(), 0);
    CTable& curve = *doc.m_materials.m_bhCurves[0];
    EXPECT_EQ(curve.GetColumnCount(), 2);
    // Writing row index 2 makes the last cell of the list row read 3, one more than the highest
    // index.
    curve.SetRow(2, 100.0, 1.2);
    EXPECT_EQ(Texts(curves, 0), (std::vector<std::string>{"1", "Isotropic", "3"}));
    for (auto [type, text] : {std::pair{4, "Magnet Distribution"}, std::pair{1, "Anisotropic"}}) {
        curve.m_type = type;
        EXPECT_EQ(curve.GetTypeText(), text);
    }
}

TEST(ListEdit, PagesAreClosedBeforeTheModelIsReset) {
    platform::RecordingPlatform rec;
    struct Views : IDocumentViews {
        CTOLVDoc* doc = nullptr;
        std::vector<std::size_t> coordsAtClose;
        // Records how many systems exist at the moment of the call. A value of 2 means the pages
        // closed before the reset; closing afterwards would record 1, the global system alone.
        void ClosePanelPages() override { coordsAtClose.push_back(doc->m_coords.size()); }
    } views;
    CTOLVDoc doc;
    doc.OnNewDocument();
    views.doc = &doc;
    // Attached after the first OnNewDocument, so only the later resets are recorded.
    doc.SetViews(&views);
    CListEdit(doc, LIST_COORDINATES).Add();
    doc.OnNewDocument();
    // The pages went while the edited system still existed.
    ASSERT_FALSE(views.coordsAtClose.empty());
    EXPECT_EQ(views.coordsAtClose.front(), 2u);
    CListEdit(doc, LIST_COORDINATES).Add();
    // Drops earlier records so that front() below belongs to ResetForOpen.
    views.coordsAtClose.clear();
    doc.ResetForOpen();
    ASSERT_FALSE(views.coordsAtClose.empty());
    EXPECT_EQ(views.coordsAtClose.front(), 2u);
    // Detached before the document is destroyed, so that its teardown does not call back into
    // views, which reads the document.
    doc.SetViews(nullptr);
}

TEST(ListEdit, MaterialAddTakesAFreeMeshDomainOfItsOwnKind) {
    // Domains of the other kind are listed first, and one domain is taken already, so taking the
    // first free domain regardless of its dimension gives the wrong one.
    const struct {
        int geometryKind;
        int command;
        // Volume materials take domains of dimension 3 in 3D and 2 in the 2D kinds; surfaces take
        // one dimension less. For a 3D volume, domain 3 is in use, 5 and 4 have the wrong
        // dimension, so 7 is chosen.
        int expectedId;
    } cases[] = {
        {GEOMETRY_3D, CMD_NEW_VOLUME_MATERIAL, 7},
        {GEOMETRY_3D, CMD_NEW_SURFACE_MATERIAL, 4},
        {GEOMETRY_2D_Z_INVARIANT, CMD_NEW_VOLUME_MATERIAL, 4},
        {GEOMETRY_2D_Z_INVARIANT, CMD_NEW_SURFACE_MATERIAL, 5},
        {GEOMETRY_2D_AXISYMMETRIC, CMD_NEW_VOLUME_MATERIAL, 4},
        {GEOMETRY_2D_AXISYMMETRIC, CMD_NEW_SURFACE_MATERIAL, 5},
    };
    for (const auto& c : cases) {
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        doc.OnNewDocument();
        doc.m_geometry.m_geometryKind = c.geometryKind;
        // Occupies domain 3, so the 3D volume case must skip it.
        AddVolume(doc, 3);
        for (auto [id, dimension] : {std::pair{3, 3}, {5, 1}, {4, 2}, {7, 3}, {8, 2}})
            doc.m_pMesh->FindOrAddProperty(id, dimension);
        CListEdit list(doc, LIST_MATERIALS);
        const int index = list.Add(c.command);
        ASSERT_GE(index, 0) << c.geometryKind << " " << c.command;
        EXPECT_EQ(list.ItemId(index), c.expectedId) << c.geometryKind << " " << c.command;
        // With every domain of its kind taken, the next Add still yields an unused id.
        const int again = list.Add(c.command);
        const auto ids = Ids(list);
        // Only uniqueness is checked here, not which id the second Add picks.
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << c.geometryKind << " " << again;
    }
}
