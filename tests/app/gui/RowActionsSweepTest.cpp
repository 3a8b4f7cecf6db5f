// Every list and grid with row actions, three rows of values of their own with the middle one
// chosen by a click: each action acts on that row alone (Delete takes it out, Copy copies it, Up and Down
// move it, an edit changes it and no other, each value in its own column, a row inserted takes
// after the chosen row if after any), in a grid kept beside the list row for row too, the row
// left chosen is the one the list's next action is meant for (an edit in the form beside the
// list right after acts on it), a row added through a dialog keeps what was typed into each
// field, a row added to a list split into kinds goes last among its kind, and the page or dialog
// opened again after Apply or OK shows the rows as they were left, in every grid and list there
// (hidden ones too), its "No." column still counting from 1. Cancel in a row's dialog, or in the
// dialog holding the list, leaves the rows as they were. A list joins by a row of `Cases`; a walk of the pages, editors and the dialogs
// they open (by a button or by choosing a row) names any list with row buttons that has none.

#include "analysis/AnalysisSteadyCurrent.h"
#include "analysis/TimeEvolution.h"
#include "analysis/TimeEvolutionDynamic.h"
#include "app/PanelKinds.h"
#include "app/TOLVDoc.h"
#include "app/gui/PageRegistration.h"
#include "app/gui/PanelView.h"
#include "app/gui/SecondPanelView.h"
#include "common/Coord.h"
#include "common/gui/OverlapPage.h"
#include "meshsetup/Expansion.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"
#include "PanelWindow.h"
#include "sources/CircuitEdit.h"
#include "sources/CoilFieldSource.h"
#include "sources/MagnetFieldSource.h"
#include "sources/MaterialSet.h"
#include "sources/MeshFieldSources.h"

#include "FormWalk.h"
#include "PageDriver.h"
#include "PageTestHelpers.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

using namespace formwalk;
using namespace fieldSource;

namespace {

enum Kind {
    Removes,     // the chosen row leaves, the others stay in order
    Copies,      // a row like the chosen one joins, the others stay
    MovesUp,     // the chosen row changes place with the one above
    MovesDown,   // ... with the one below
    Adds,        // one row joins, the others stay; one like a row there is like the last
    Inserts,     // one row joins in the chosen row's place, the others stay
    InsertsAfter, // one row joins right after the chosen row, the others stay
    EditsCells,  // each cell of the chosen row typed over in place
    EditsForm,   // the form beside the list typed over, then the button (if any) pressed
    EditsDialog, // the button opens the row's values in a dialog, typed over there
    AddsDialog,  // the button (and its menu's `choice`) opens a dialog for the new row; `edit` opens it again
    KeepsIds,    // the row's id field (`field`) typed over with the first row's id: no two rows share it
};

// The row chosen after the action. Usual: the new row after an add, copy or insert, the first
// after Delete, the moved row after a move, the edited row after an edit.
enum Left {
    Usual,
    Stays,   // the row chosen before stays chosen (grids whose Add leaves the choice where it is)
    Nothing, // no row is left chosen
};

struct Action {
    const char* button;
    Kind kind;
    const char* choice = nullptr;
    const char* edit = nullptr;
    const char* then = nullptr; // a button the form needs pressed before it takes the rows (Update)
    bool kept = true;           // false: rows the form refuses to keep (a function left unfinished),
                                // checked where they stand and cancelled
    const char* field = nullptr; // KeepsIds: the id field; EditsCells: a column left as it is (one
                                 // that takes a sign or a short range only)
    Left left = Usual;
};

struct Case {
    const char* name;
    std::function<void(CTOLVDoc&)> setup; // three rows of values of their own
    int panelKind;
    int editorKind;
    int index;
    const char* opener; // the page's button that opens the dialog holding the list, if any
    const char* list;
    std::vector<Action> actions;
    bool detail = false; // the list shows a row's values in the form beside it when chosen
    int openerRow = -1;  // the row of the list `opener` whose choice opens the dialog, if not a button
    const char* parallel = nullptr; // a grid that holds more of each row's values, row for row (shown
                                    // or not): an action on a row acts on its row there too
    bool kinds = false; // the list is split into kinds (its first column): the rows of a kind stand
                        // together, and a row added goes last among its kind
};

void Curve(CTOLVDoc& doc) {
    auto curve = std::make_unique<CTable>();
    curve->m_id = 1;
    curve->SetRow(0, 0.5, 0.25);
    curve->SetRow(1, 1500, 1.75);
    curve->SetRow(2, 3100, 2.125);
    doc.m_materials.m_bhCurves.push_back(std::move(curve));
}

// Three curves, each of its own length.
void Curves(CTOLVDoc& doc) {
    for (int id : {2, 4, 7}) {
        auto curve = std::make_unique<CTable>();
        curve->m_id = id;
        for (int r = 0; r < id; ++r)
            curve->SetRow(r, 100.0 * r, 0.25 * r);
        doc.m_materials.m_bhCurves.push_back(std::move(curve));
    }
}

void TableEvolution(CTOLVDoc& doc) {
    auto t = std::make_unique<CTimeEvolution>();
    t->m_timeId = 1;
    t->m_option = TIME_EVOLUTION_TABLE;
    t->SetPoint(0, 0.5, 2.5);
    t->SetPoint(1, 1.25, 3.75);
    t->SetPoint(2, 2.5, 4.125);
    doc.m_timeEvolutions.push_back(std::move(t));
}

void TimeEvolutions(CTOLVDoc& doc) {
    for (int id : {5, 6, 8}) {
        auto t = std::make_unique<CTimeEvolution>();
        t->m_timeId = id;
        doc.m_timeEvolutions.push_back(std::move(t));
    }
}

void Coil(CTOLVDoc& doc) {
    auto source = fieldSource::CreateFieldSource(fieldSource::SOURCE_COIL);
    source->m_seriesNo = 1;
    auto* coil = static_cast<CCoilFieldSource*>(source.get());
    for (int e = 0; e < 3; ++e) {
        auto element = std::make_unique<CCoilElem>(COIL_LOOP);
        for (int i = 0; i < 13; ++i)
            element->m_params[static_cast<std::size_t>(i)] = 0.25 + e + i / 8.0;
        coil->m_elements.push_back(std::move(element));
    }
    doc.m_fieldSources.Append(std::move(source));
}

// Field sources 4, 7 and 9 (and 12 where `sources` is 4) in the circuit with `supplies` power
// sources.
void Circuit(CTOLVDoc& doc, int supplies, int sources = 3) {
    using namespace externalCircuitConnection;
    TimeEvolutions(doc);
    for (int n : {4, 7, 9, 12}) {
        if (n == 12 && sources < 4)
            break;
        auto source = fieldSource::CreateFieldSource(n == 7 ? fieldSource::SOURCE_ELMCUR : fieldSource::SOURCE_COIL);
        source->m_seriesNo = n;
        doc.m_fieldSources.Append(std::move(source));
        CThreeInt entry;
        entry.m_first = n;
        AddCircuitSeries(doc.m_circuit, entry);
        CExternalConnectionCircuitPowerSource supply;
        supply.m_timeId = n == 4 ? 5 : n == 7 ? 6 : 8;
        supply.m_currentDriven = n != 7;
        supply.m_initialCurrent = n / 4.0;
        if (doc.m_circuit.SupplyCount() < supplies)
            AddCircuitSupply(doc.m_circuit, supply);
    }
}

// Network elements of the kinds given, each with values of its own.
void Elements(CTOLVDoc& doc, std::initializer_list<int> kinds) {
    int e = int(doc.m_network.m_elements.size());
    for (int kind : kinds) {
        auto element = std::make_unique<externalCircuitConnection::CExternalConnectionNetworkElement>();
        element->m_kind = kind;
        element->m_id = 11 + e;
        element->m_startNode = 21 + e;
        element->m_endNode = 31 + e;
        element->m_value1 = 1.5 + e;
        element->m_value2 = 4.25 + e;
        doc.m_network.m_elements.push_back(std::move(element));
        ++e;
    }
}

void Network(CTOLVDoc& doc) {
    using namespace externalCircuitConnection;
    Elements(doc, {NET_R, NET_D1, NET_L});
}

// A resistor, then a switch of three on and off times (choosing it opens its dialog).
void SwitchTimes(CTOLVDoc& doc) {
    using namespace externalCircuitConnection;
    Elements(doc, {NET_R, NET_SWITCH});
    CExternalConnectionNetworkElement& s = *doc.m_network.m_elements.back();
    s.m_cycle = 0.125;
    s.m_switchTimes = {{0.5, 0.75}, {1.25, 1.5}, {2.125, 2.5}};
    s.m_switchCount = 3;
}

// A resistor, then an I-V table element on the second of three tables.
void NetworkTables(CTOLVDoc& doc) {
    using namespace externalCircuitConnection;
    Elements(doc, {NET_R, NET_TAB});
    doc.m_network.m_elements.back()->m_value1 = 10;
    for (int id : {5, 10, 20}) {
        auto table = std::make_unique<CTable>();
        table->m_type = TABLE_CURRENT_VOLTAGE;
        table->m_id = id;
        table->SetRow(0, id / 4.0, id / 2.0);
        doc.m_network.m_tables.push_back(std::move(table));
    }
}

// The I-V table the element uses (the second) of three rows, each of values of its own.
void NetworkTableRows(CTOLVDoc& doc) {
    NetworkTables(doc);
    CTable& table = *doc.m_network.m_tables[1];
    table.SetRow(1, 3.5, 6.25);
    table.SetRow(2, 7.125, 9.75);
}

// One network element of each kind that opens a dialog of its own when chosen.
void NetworkDialogs(CTOLVDoc& doc) {
    using namespace externalCircuitConnection;
    NetworkTables(doc);
    Elements(doc, {NET_SWITCH, NET_EQ});
}

CPlane Plane(double a, double b, double c, double d) {
    CPlane p;
    p.m_cx = a;
    p.m_cy = b;
    p.m_cz = c;
    p.m_c = d;
    p.FormatText();
    return p;
}

void Boundary(CTOLVDoc& doc) {
    CModelBoundary& b = doc.m_boundary;
    b.m_bn0Planes.push_back(Plane(1, 0.5, 0.25, 2));
    b.m_ht0Planes.push_back(Plane(0.75, 3, 1.5, 4));
    CLine line;
    line.m_start = Pt(0.5, 1.5, 2.5);
    line.m_end = Pt(3.5, 4.5, 5.5);
    line.FormatText();
    b.m_at0Lines.push_back(line);
}

// Three planes of one kind of condition.
void Planes(std::vector<CPlane>& planes) {
    for (int p = 0; p < 3; ++p)
        planes.push_back(Plane(1 + p, 0.5 + p, 0.25 + p, 2 + p));
}

void Lines(CTOLVDoc& doc) {
    for (int l = 0; l < 3; ++l) {
        CLine line;
        line.m_start = Pt(0.5 + l, 1.25 + l, 2.75 + l);
        line.m_end = Pt(3.5 + l, 4.25 + l, 5.75 + l);
        line.FormatText();
        doc.m_boundary.m_at0Lines.push_back(line);
    }
}

void Directions(CTOLVDoc& doc) {
    for (int d = 0; d < 3; ++d) {
        MultiCyclic direction;
        direction.m_type = d == 1 ? 2 : 1;
        direction.m_antisymmetry = d == 2;
        direction.m_distance = Pt(0.5 + d, 1.25 + d, 2.75 + d);
        direction.m_angle = d == 1 ? 30 : 0;
        direction.m_pitch = 1 + d;
        direction.m_separateAngle = 1 + d;
        doc.m_boundary.m_cyclic.m_directions.push_back(direction);
    }
}

// A slide motion's three sliding surfaces, each of values of its own.
void SlidingSurfaces(CTOLVDoc& doc) {
    doc.m_simulation.m_motionType = 2;
    doc.m_boundary.m_cyclic.m_slidingSurfaces.clear();
    for (int k = 0; k < 3; ++k) {
        CModelSlidingSurface s;
        s.m_slideMat = 3 + 2 * k;
        s.m_slideNdiv = 4 + k;
        s.m_fitness = 0.125 + k / 8.0;
        s.m_lineStart = Pt(0.5 + k, 1.5 + k, 2.5 + k);
        s.m_lineEnd = Pt(3.5 + k, 4.5 + k, 5.5 + k);
        s.m_meshNo = 2 + 3 * k;
        doc.m_boundary.m_cyclic.m_slidingSurfaces.push_back(s);
    }
}

void IntegrationPoints(CTOLVDoc& doc) {
    doc.m_postOutput.m_integPoints = {Pt(0.5, 1.5, 2.5), Pt(3.25, 4.25, 5.25), Pt(6.125, 7.125, 8.125)};
}

void Materials(CTOLVDoc& doc) {
    doc.m_materials.m_materials.clear();
    for (int id : {3, 5, 7}) {
        auto m = std::make_unique<CMaterialPropertyVolume>(id);
        m->m_sigma = id / 4.0;
        doc.m_materials.m_materials.push_back(std::move(m));
    }
}

// Three z intervals of values of their own, over one layer (without a layer Apply keeps only
// the rotation).
void ExpansionIntervals(CTOLVDoc& doc) {
    expansion::CExpansion& e = doc.m_geometry.m_expansion;
    e.m_layers.assign(1, expansion::CExpansionLayer());
    for (int k = 0; k < 3; ++k) {
        expansion::CExpansionZDivision d;
        d.m_divisions = 2 + k;
        d.m_ratio = 1.25 + k;
        d.m_zEnd = 0.5 + 1.25 * k; // none is a top a new interval takes (the one before's + 1)
        e.m_zDivisions.push_back(d);
    }
}

// Three layers (of two base materials, each layer turning them into materials of its own) and
// three copy surfaces beside the intervals, each of values of its own.
void ExpansionGrids(CTOLVDoc& doc) {
    ExpansionIntervals(doc);
    expansion::CExpansion& e = doc.m_geometry.m_expansion;
    for (int id : {3, 5, 7, 9})
        doc.m_pMesh->FindOrAddProperty(id, 2);
    e.m_baseMaterialIds = {3, 5};
    e.m_noBaseMatIds = 2;
    e.m_layers.assign(3, expansion::CExpansionLayer());
    for (int k = 0; k < 3; ++k) {
        e.m_layers[size_t(k)].m_layerCount = 2 + 3 * k;
        e.m_layers[size_t(k)].m_visible = k != 1;
        e.m_layers[size_t(k)].m_materialIndex[0] = doc.m_pMesh->FindPropertyIndex(3 + 2 * k);
        e.m_layers[size_t(k)].m_materialIndex[1] = doc.m_pMesh->FindPropertyIndex(5 + 2 * k);
        expansion::CExpansionCopySurface s;
        s.m_baseMaterialId = 3 + k;
        s.m_materialId = 7 + 2 * k;
        s.m_layerPosition = 2 + k;
        s.m_sign = k == 1 ? -1 : 1;
        e.m_copySurfaces.push_back(s);
    }
}

void Magnet(CTOLVDoc& doc, int inputType) {
    auto source = fieldSource::CreateFieldSource(fieldSource::SOURCE_MAGNET);
    source->m_seriesNo = 1;
    auto* magnet = static_cast<CFieldSourceMAGNET*>(source.get());
    magnet->m_inputType = inputType;
    for (int m = 0; m < 3; ++m) {
        CFieldSourceMagnetElement material;
        material.m_matId = 3 + 2 * m;
        material.m_m = {0.5 + m, 1.25 + m, 2.125 + m};
        magnet->m_materials.push_back(material);
    }
    for (int o = 0; o < 3; ++o) {
        magnet->m_orders.emplace_back();
        magnet->m_orders.back().m_order = 2 + 2 * o;
        magnet->m_orders.back().m_amplitude = 0.5 + o;
    }
    magnet->m_handLines = {"MX = 0.5;;", "MY = 1.25;;", "MZ = 2.125;;"};
    magnet->m_handLineCount = 3;
    doc.m_fieldSources.Append(std::move(source));
}

// A magnet of one material with a distribution of three elements, each of values of its own.
void MagnetDistribution(CTOLVDoc& doc) {
    Magnet(doc, MAGNET_DISTRIBUTED);
    auto* magnet = static_cast<CFieldSourceMAGNET*>(doc.m_fieldSources.GetAt(0));
    magnet->m_materials.resize(1);
    CTable& table = magnet->m_distribution;
    table.m_type = TABLE_MAGNETIZATION;
    table.m_id = magnet->m_materials[0].m_matId;
    table.AllocateColumns(4);
    for (int r = 0; r < 3; ++r)
        table.SetRowWithId(r, 12 + 3 * r, 0.5 + r, 1.25 + r, 2.125 + r);
}

void FieldSources(CTOLVDoc& doc) {
    for (int n : {4, 7, 9}) {
        auto source = fieldSource::CreateFieldSource(n == 7 ? SOURCE_ELMCUR : n == 9 ? SOURCE_MAGNET : SOURCE_COIL);
        source->m_seriesNo = n;
        doc.m_fieldSources.Append(std::move(source));
    }
}

void Motions(CTOLVDoc& doc) {
    for (int id : {2, 3, 5}) {
        CMotion m;
        m.m_motionId = id;
        m.m_rotation = id == 3;
        doc.m_motions.m_motions.push_back(m);
    }
}

void TimeSteps(CTOLVDoc& doc) {
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
    CTable steps;
    steps.SetRow(0, 2, 0.5);
    steps.SetRow(1, 5, 0.25);
    steps.SetRow(2, 9, 0.125);
    doc.m_stepAndInit.m_pSteps = steps;
}

// A table spring and two table dampers, each of values of its own (none reads as a new record
// of its kind does).
void DynamicRecords(CTOLVDoc& doc) {
    CTimeEvolutionDynamic& d = doc.m_dynamicTimeEvolution;
    for (int kind : {TIME_EVOLUTION_SPRING_TABLE, TIME_EVOLUTION_DAMPER_POSITION, TIME_EVOLUTION_DAMPER_VELOCITY}) {
        CTimeEvolution law;
        law.m_option = kind;
        law.m_c[0] = kind / 100.0;
        law.m_c[1] = 1.5;
        law.SetPoint(0, 0.0, 0.5);
        law.SetPoint(1, 1.25, kind / 100.0);
        (kind == TIME_EVOLUTION_SPRING_TABLE ? d.m_springs : d.m_dampers).push_back(law);
    }
}

void SteadyMeshIds(CTOLVDoc& doc) {
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_STEADY_STATE;
    Materials(doc);
    analysis::CAnalysisSteadyCurrentRegularData mesh;
    mesh.m_velocity = 1.5;
    mesh.m_nDiv = 2;
    mesh.m_matIds = {3, 5, 7};
    doc.m_steadyCurrent.m_regularMeshes = {mesh};
}

// Three regular meshes of 2, 1 and 3 materials (counts that do not number the rows), each of
// values of its own.
void SteadyMeshes(CTOLVDoc& doc) {
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_STEADY_STATE;
    Materials(doc);
    doc.m_steadyCurrent.m_regularMeshes.clear();
    for (int m = 0; m < 3; ++m) {
        analysis::CAnalysisSteadyCurrentRegularData mesh;
        mesh.m_velocity = 1.5 + m;
        mesh.m_nDiv = 2 + m;
        for (int k = 0; k < (m == 0 ? 2 : m == 1 ? 1 : 3); ++k)
            mesh.m_matIds.push_back(3 + 2 * k);
        doc.m_steadyCurrent.m_regularMeshes.push_back(mesh);
    }
}

void Loops(CTOLVDoc& doc) {
    doc.m_postOutput.m_magneticFlux = 1;
    doc.m_postOutput.m_loops.assign(3, {});
    for (int l = 0; l < 3; ++l) {
        auto& loop = doc.m_postOutput.m_loops[size_t(l)];
        loop.m_materialId = 3 + l;
        loop.m_nodeCount = 2 + l;
        for (int n = 0; n < loop.m_nodeCount; ++n)
            loop.m_nodeIds[size_t(n)] = 10 * (l + 1) + n;
    }
}

void Coordinates(CTOLVDoc& doc) {
    for (int id : {2, 4}) { // after the global system
        CCoord c;
        c.m_id = id;
        c.m_origin = Pt(id, 0.5, 0.25);
        c.m_listIndex = int(doc.m_coords.size());
        doc.m_coords.push_back(c);
    }
}

// A mesh source (ELMCUR unless given) of three parts, one in each of three materials, each of
// values of its own.
void MeshParts(CTOLVDoc& doc, int kind = SOURCE_ELMCUR) {
    Materials(doc);
    auto source = fieldSource::CreateFieldSource(kind);
    source->m_seriesNo = 1;
    std::vector<CFieldSourceMeshFieldElement>& parts =
        kind == SOURCE_ELMCUR    ? static_cast<CFieldSourceELMCUR*>(source.get())->m_parts
        : kind == SOURCE_PHICOIL ? static_cast<CFieldSourcePHICOIL*>(source.get())->m_parts
                                 : static_cast<CFieldSourceSDEFCOIL*>(source.get())->m_sdefParts;
    for (int k = 0; k < 3; ++k) {
        CFieldSourceMeshFieldElement part;
        part.m_matId = 3 + 2 * k;
        part.m_surfaceIds = {1 + 2 * k, 2 + 2 * k, 0, 0};
        part.m_current = 1.5 + k;
        part.m_sigma = 2.25 + k;
        parts.push_back(part);
    }
    doc.m_fieldSources.Append(std::move(source));
}

const Action kEditCells{"", EditsCells};
// Add of a grid that leaves the chosen row chosen.
const Action kGridAdd{.button = "Add", .kind = Adds, .left = Stays};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"B-H points", Curve, 0, EDITOR_BH_CURVE, 0, nullptr, "B-H points",
         {{"Delete", Removes}, {"Insert", Inserts}, kGridAdd, kEditCells}},
        {"time table", TableEvolution, 0, EDITOR_TIME_EVOLUTION, 0, nullptr, "Values",
         {{"Delete", Removes}, kGridAdd, kEditCells}},
        {"coil elements", Coil, 0, EDITOR_FIELD_SOURCE, 0, nullptr, "Coil elements",
         {{"Delete", Removes}, {"Copy", Copies}, {"Add", Adds}, {"Update", EditsForm}}, true},
        {"circuit sources", [](CTOLVDoc& doc) { Circuit(doc, 1); }, PANEL_CIRCUIT, 0, 0, nullptr, "Field sources in circuit",
         {{"Delete", Removes}}},
        {"circuit power sources", [](CTOLVDoc& doc) { Circuit(doc, 3, 4); }, PANEL_CIRCUIT, 0, 0, nullptr, "Power sources (Assigned to field sources)",
         {{"Delete", Removes}, {"Edit", EditsDialog}, {"Add", AddsDialog, nullptr, "Edit"}}},
        {"network elements", Network, PANEL_NETWORK, 0, 0, nullptr, "Network elements list",
         {{"Delete", Removes}, {"Shift Up", MovesUp}, {"Shift Down", MovesDown}, {"New", Adds}, {"", EditsForm}}, true},
        {"switch times", SwitchTimes, PANEL_NETWORK, 0, 0, "Network elements list", "On/Off time definition",
         {{.button = "Delete", .kind = Removes, .left = Nothing}, kGridAdd, kEditCells}, false, 1},
        {"network tables", NetworkTables, PANEL_NETWORK, 0, 0, "Network elements list",
         "Select table to edit and assign",
         {{"Delete", Removes}, {"", EditsForm}, {.button = "", .kind = KeepsIds, .field = "Table ID"}}, true, 1},
        {"network table rows", NetworkTableRows, PANEL_NETWORK, 0, 0, "Network elements list", "Network table definition",
         {{.button = "Delete", .kind = Removes, .left = Nothing}, kGridAdd, kEditCells}, false, 1},
        {.name = "boundary planes and lines", .setup = Boundary, .panelKind = PANEL_BOUNDARY, .editorKind = 0, .index = 0,
         .opener = nullptr, .list = "Boundary planes and lines",
         .actions = {{"Delete", Removes},
                     {"Edit", EditsDialog},
                     {"Add", AddsDialog, "Dirichlet", "Edit"},
                     {"Add", AddsDialog, "Neumann", "Edit"},
                     {"Add", AddsDialog, "At=0", "Edit"}},
         .kinds = true},
        {"Dirichlet planes", [](CTOLVDoc& doc) { Planes(doc.m_boundary.m_bn0Planes); }, PANEL_BOUNDARY, 0, 0, nullptr,
         "Boundary planes and lines",
         {{"Delete", Removes}, {"Edit", EditsDialog}, {"Add", AddsDialog, "Dirichlet", "Edit"}}},
        {"Neumann planes", [](CTOLVDoc& doc) { Planes(doc.m_boundary.m_ht0Planes); }, PANEL_BOUNDARY, 0, 0, nullptr,
         "Boundary planes and lines",
         {{"Delete", Removes}, {"Edit", EditsDialog}, {"Add", AddsDialog, "Neumann", "Edit"}}},
        {"boundary lines", Lines, PANEL_BOUNDARY, 0, 0, nullptr, "Boundary planes and lines",
         {{"Delete", Removes}, {"Edit", EditsDialog}, {"Add", AddsDialog, "At=0", "Edit"}}},
        {"integration points", IntegrationPoints, PANEL_OUTPUT_FILE, 0, 0, "Define  integration",
         "Integration point coordinates", {{"Delete", Removes}, {"Insert", Inserts}, kGridAdd, kEditCells}},
        {"materials", Materials, PANEL_MATERIALS, 0, 0, nullptr, "Materials", {{"Delete", Removes}}},
        {"time evolutions", TimeEvolutions, PANEL_TIME_EVOLUTIONS, 0, 0, nullptr, "Time evolutions",
         {{"Delete", Removes}}},
        {"field sources", FieldSources, PANEL_FIELD_SOURCES, 0, 0, nullptr, "Field sources", {{"Delete", Removes}}},
        {"motions", Motions, PANEL_MOTIONS, 0, 0, nullptr, "Motions", {{"Delete", Removes}}},
        {"coordinate systems", Coordinates, PANEL_COORDINATES, 0, 0, nullptr, "Coordinates", {{"Delete", Removes}}},
        {"magnet materials",
         [](CTOLVDoc& doc) {
             Materials(doc);
             Magnet(doc, MAGNET_REGULAR);
         },
         0, EDITOR_FIELD_SOURCE + SOURCE_MAGNET, 0, nullptr, "Included in MAGNET", {{"Delete", Removes}, {"Add -->", Adds}},
         true},
        {"magnet function lines", [](CTOLVDoc& doc) { Magnet(doc, MAGNET_HANDWRITTEN); }, 0,
         EDITOR_FIELD_SOURCE + SOURCE_MAGNET, 0, "Set Handwritten...", "Lines",
         {{"Shift line Up", MovesUp},
          {"Shift line Down", MovesDown},
          {"Copy line", Copies, nullptr, nullptr, nullptr, false},
          {"Remove line", Removes, nullptr, nullptr, nullptr, false}}},
        {"magnet distribution", MagnetDistribution, 0, EDITOR_FIELD_SOURCE + SOURCE_MAGNET, 0, "Set Distributed...",
         "Magnet distribution", {{"Delete", Removes}, kGridAdd, kEditCells}},
        {"magnet orders", [](CTOLVDoc& doc) { Magnet(doc, MAGNET_ORDERS); }, 0, EDITOR_FIELD_SOURCE + SOURCE_MAGNET, 0,
         nullptr, "Orders", {{"Delete", Removes}, kGridAdd, kEditCells}},
        {"time steps", TimeSteps, PANEL_ANALYSIS, 0, 0, "Calculation steps...", "Time steps",
         {{"Delete", Removes}, kGridAdd, kEditCells}},
        {"regular meshes", SteadyMeshes, PANEL_ANALYSIS, 0, 0, "Steady state...", "Regular meshes",
         {{"Delete", Removes, nullptr, nullptr, "Update"},
          {"Add", Adds, nullptr, nullptr, "Update", false}, // OK waits for the new mesh's materials
          {"", EditsCells, nullptr, nullptr, "Update"}}},
        {"regular mesh materials", SteadyMeshIds, PANEL_ANALYSIS, 0, 0, "Steady state...", "Materials of the regular mesh",
         {{"Delete", Removes, nullptr, nullptr, "Update"}}},
        {"flux loops", Loops, PANEL_OUTPUT_FILE, 0, 0, "Define loops", "Loops", {{"Delete", Removes}}},
        {"current surfaces",
         [](CTOLVDoc& doc) {
             doc.m_postOutput.m_currentFlux = 1;
             doc.m_postOutput.m_fluxSurfaces = {3, 5, 7};
         },
         PANEL_OUTPUT_FILE, 0, 0, "Define surfaces", "Total current surfaces", {{"Delete", Removes}}},
        {"B-H curves", Curves, PANEL_BH_CURVES, 0, 0, nullptr, "B-H Curves", {{"Delete", Removes}}},
        {"cyclic directions", Directions, PANEL_BOUNDARY, 0, 0, "Cyclic cond.", "Symmetry directions",
         {{"Delete", Removes}, {"Edit", EditsForm}}, true},
        {.name = "sliding surfaces", .setup = SlidingSurfaces, .panelKind = PANEL_BOUNDARY, .editorKind = 0, .index = 0,
         .opener = "Cyclic cond.", .list = "Sliding surfaces",
         .actions = {{"Delete", Removes},
                     {.button = "Add", .kind = Adds, .kept = false, .left = Stays}, // a new surface has no material yet
                     {.button = "", .kind = EditsCells, .field = "Fitness"}},
         .parallel = "Line input of the sliding surfaces"},
        {"sliding surface lines", [](CTOLVDoc& doc) { SlidingSurfaces(doc); doc.m_boundary.m_cyclic.m_lineInput = 1; }, PANEL_BOUNDARY, 0, 0, "Cyclic cond.",
         "Line input of the sliding surfaces", {kEditCells}},
        {"mesh source parts", [](CTOLVDoc& doc) { MeshParts(doc); }, 0, EDITOR_FIELD_SOURCE + SOURCE_ELMCUR, 0, nullptr, "Included in ELMCUR",
         {{"Delete", Removes}, {"Add -->", Adds}}, true},
        {"PHICOIL parts", [](CTOLVDoc& doc) { MeshParts(doc, SOURCE_PHICOIL); }, 0, EDITOR_FIELD_SOURCE + SOURCE_PHICOIL, 0,
         nullptr, "Included in PHICOIL", {{"Delete", Removes}, {"Add -->", Adds}}, true},
        {"SDEFCOIL parts", [](CTOLVDoc& doc) { MeshParts(doc, SOURCE_SDEFCOIL); }, 0, EDITOR_FIELD_SOURCE + SOURCE_SDEFCOIL, 0,
         nullptr, "Included in SDEFCOIL", {{"Delete", Removes}, {"Add -->", Adds}}, true},
        {.name = "dynamic motion records", .setup = DynamicRecords, .panelKind = 0, .editorKind = EDITOR_DYNAMIC_MOTION,
         .index = 0, .opener = nullptr, .list = "Springs, dampers and additional force equations",
         .actions = {{"Delete", Removes},
                     {"Add", Adds, "Spring data"},
                     {"Add", Adds, "Damper data"},
                     {"Add", Adds, "Additional force data", nullptr, nullptr, false}}, // Apply waits for its lines
         .kinds = true},
        {"expansion intervals", ExpansionIntervals, 0, EDITOR_EXPANSION, 0, nullptr, "Coordinate in expansion direction",
         {{"Delete", Removes}, {"Insert", InsertsAfter}, {"Add", Adds}, kEditCells}},
        {"expansion layers", ExpansionGrids, 0, EDITOR_EXPANSION, 0, nullptr, "Material layers",
         {{"Delete", Removes}, {"Insert", InsertsAfter}, {"Add", Adds}, kEditCells}},
        {"expansion copy surfaces", ExpansionGrids, 0, EDITOR_EXPANSION, 0, nullptr, "Surfaces.",
         {{"Delete", Removes}, {"Insert", InsertsAfter}, {"Add", Adds}, {.button = "", .kind = EditsCells, .field = "+/-"}}},
    };
    return cases;
}

struct Fixture {
    platform::RecordingPlatform rec;
    StrayDialogs dialogs;
    CTOLVDoc doc;
    NoViews views;
    QWidget window;
    CPanelView* panel;
    CSecondPanelView* second;

    explicit Fixture(const Case& c) {
        RegisterPanelPages();
        doc.SetViews(&views);
        doc.OnNewDocument();
        doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
        c.setup(doc);
        const testsupport::PanelPair shown = testsupport::ShowPanels(window, doc, {1500, 950});
        panel = shown.panel;
        second = shown.second;
    }
    ~Fixture() {
        second->ShowItem(EDITOR_NONE, 0);
        panel->ShowPanel(PANEL_NONE);
        doc.SetViews(nullptr);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    COverlapPage* Open(const Case& c) {
        if (c.panelKind) {
            panel->ShowPanel(PANEL_NONE);
            panel->ShowPanel(c.panelKind);
            return panel->Page();
        }
        second->ShowItem(EDITOR_NONE, 0);
        second->ShowItem(c.editorKind, c.index);
        return second->Page();
    }
};

// Chooses `text` in the next popup menu.
void WhenMenu(const QString& text) {
    QTimer::singleShot(0, [text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu, "no menu shown");
        for (QAction* action : menu->actions())
            if (action->text().remove('&') == text) {
                action->trigger();
                menu->close();
                return;
            }
        menu->close();
        QFAIL(qPrintable("no menu entry " + text));
    });
}

// Presses OK of a dialog, or the button that stands for it ("Apply" of some).
bool Accept(QDialog* d) {
    if (pagetest::PressOk(d))
        return true;
    auto* box = d->findChild<QDialogButtonBox*>();
    if (!box)
        return false;
    for (QAbstractButton* b : box->buttons())
        if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) {
            b->click();
            return !d->isVisible();
        }
    return false;
}

// Types a value of its own into every field of the next dialog and presses OK; `taken` gets
// what the dialog showed when it took them, `why` why it did not.
void VaryNextDialog(platform::RecordingPlatform& rec, Values* taken, QString* why) {
    *why = "no dialog";
    pagetest::WhenModal<QDialog>([&rec, taken, why](QDialog* d) {
        QList<Change> changes = Vary(d, 0);
        *why = QString();
        if (!Commit(d, changes, rec, [d] { return Accept(d); }, why))
            return;
        *taken = Read(d);
    });
}

// Types over every field of the next dialog and cancels it with its Cancel button.
void CancelNextDialog(bool* shown) {
    *shown = false;
    pagetest::WhenModal<QDialog>([shown](QDialog* d) {
        *shown = true;
        Vary(d, 1);
        auto* box = d->findChild<QDialogButtonBox*>();
        if (box && box->button(QDialogButtonBox::Cancel))
            box->button(QDialogButtonBox::Cancel)->click();
        else
            d->reject();
    });
}

// Reads the next dialog and cancels it.
void ReadNextDialog(Values* shown) {
    pagetest::WhenModal<QDialog>([shown](QDialog* d) { *shown = Read(d); });
}

// The cells two rows have in common, column by column.
int Shared(const QString& x, const QString& y) {
    const QStringList cx = x.split(" | "), cy = y.split(" | ");
    int n = 0;
    for (int i = 0; i < std::min(cx.size(), cy.size()); ++i)
        n += cx[i] == cy[i];
    return n;
}

// Where the row an add, copy or insert made stands among `after` (rows without their numbers).
int NewRow(const QStringList& before, const QStringList& after) {
    int row = 0;
    while (row < after.size() && row < before.size() && after[row] == before[row])
        ++row;
    return row;
}

// A new row `row` (shown as `shown`) that takes cells of row `like` takes each from its own column.
QStringList OwnColumns(const QString& shown, const QString& row, const QString& like) {
    const QStringList cells = row.split(" | "), from = like.split(" | ");
    if (cells.size() != from.size() || Shared(row, like) == 0)
        return {};
    for (int i = 0; i < cells.size(); ++i)
        if (cells[i] != from[i] && from.contains(cells[i]))
            return {QString("the new row \"%1\" takes column %2 from column %3 of \"%4\"")
                        .arg(shown).arg(i + 1).arg(from.indexOf(cells[i]) + 1).arg(like)};
    return {};
}

// What a row action did wrong to `before` (rows of the list, the middle one chosen); `detail`:
// a form beside the list shows the chosen row, which a new row may take.
QStringList Check(Kind kind, const QStringList& before, const QStringList& after, bool detail) {
    const QStringList b = Unnumbered(before), a = Unnumbered(after);
    auto expect = [&](const QStringList& rows) {
        return a == rows ? QStringList() : QStringList{"rows\n    " + after.join("\n    ") + "\n  not\n    " + rows.join("\n    ")};
    };
    switch (kind) {
    case Removes:
        return expect({b[0], b[2]});
    case MovesUp:
        return expect({b[1], b[0], b[2]});
    case MovesDown:
        return expect({b[0], b[2], b[1]});
    case KeepsIds:
        return expect(b);
    case Inserts:
    case InsertsAfter: {
        const int added = kind == Inserts ? 1 : 2;
        if (a.size() != 4 || a[0] != b[0] || a[kind == Inserts ? 2 : 1] != b[1] || a[3] != b[2])
            return kind == Inserts ? expect({b[0], "<new row>", b[1], b[2]}) : expect({b[0], b[1], "<new row>", b[2]});
        // A new row that takes cells of a row takes them of the chosen row it stands by.
        for (int k : {0, 2})
            if (Shared(a[added], b[k]) > Shared(a[added], b[1]))
                return {"the new row \"" + after[added] + "\" takes after \"" + before[k] + "\", not the chosen row \"" +
                        before[1] + "\""};
        return OwnColumns(after[added], a[added], b[1]);
    }
    case Adds:
    case AddsDialog:
    case Copies: {
        if (a.size() != 4)
            return {QString("%1 rows after it").arg(a.size())};
        // The rows that were there stay in order; the one left over is the new one.
        int next = 0, added = -1;
        for (int r = 0; r < 4; ++r)
            if (next < 3 && a[r] == b[next])
                ++next;
            else
                added = r;
        if (next != 3)
            return expect(b + QStringList{"<new row>"});
        // A row added like one that is there is like the last one (or the one the form shows).
        if (kind == Adds && b.contains(a[added]) && a[added] != b[2] && !(detail && a[added] == b[1]))
            return {"the added row \"" + after[added] + "\" copies \"" + before[b.indexOf(a[added])] +
                    "\", not the last row \"" + before[2] + "\""};
        // A row added after one there: the last, or the one the form shows.
        if (kind == Adds)
            if (QStringList mixed = OwnColumns(after[added], a[added],
                                               detail && Shared(a[added], b[1]) > Shared(a[added], b[2]) ? b[1] : b[2]);
                !mixed.isEmpty())
                return mixed;
        if (kind != Copies)
            return {};
        // The copy is like the chosen row: more cells in common with it than with the others.
        const int withChosen = Shared(after[added], before[1]);
        if (withChosen <= Shared(after[added], before[0]) || withChosen <= Shared(after[added], before[2]))
            return {"the copy \"" + after[added] + "\" is not a copy of \"" + before[1] + "\""};
        return {};
    }
    default:
        if (a.size() != 3 || a[0] != b[0] || a[2] != b[2])
            return expect({b[0], "<the chosen row, edited>", b[2]});
        return {};
    }
}

// Keys of the values that only the row action touched (the list itself is compared by rows).
Values Without(Values values, QWidget* list) {
    const QString name = testsupport::sweepdetail::NameOf(list);
    for (auto it = values.begin(); it != values.end();)
        it = it.key().startsWith(name + " #") ? values.erase(it) : std::next(it);
    return values;
}

// The grid of that name under `root`, shown or not.
CTableCtrl* GridNamed(QWidget* root, const QString& name) {
    for (CTableCtrl* grid : root->findChildren<CTableCtrl*>())
        if (testsupport::sweepdetail::NameOf(grid) == name)
            return grid;
    return nullptr;
}

// The rows of the case's list, each with its row of the grid kept beside it (where it has one).
QStringList CaseRows(QWidget* root, QWidget* list, const Case& c) {
    QStringList rows = list ? Rows(list) : QStringList{};
    if (!c.parallel)
        return rows;
    CTableCtrl* grid = GridNamed(root, c.parallel);
    const QStringList more = grid ? GridRows(grid) : QStringList{};
    for (int r = 0; r < rows.size(); ++r)
        rows[r] += " | " + (r < more.size() ? more[r] : QString("<no row in \"%1\">").arg(c.parallel));
    for (int r = int(rows.size()); r < more.size(); ++r)
        rows << QString("<no row> | %1").arg(more[r]);
    return rows;
}

// The rows of every grid and list under `root`, hidden ones too (a grid kept beside a list for
// each of its rows), keyed as `Read` keys them; letter case aside.
Values AllRows(QWidget* root) {
    Values values;
    QMap<QString, int> seen;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!qobject_cast<CTableCtrl*>(w) && !qobject_cast<QListWidget*>(w))
            continue;
        const QString name = testsupport::sweepdetail::NameOf(w);
        values[QString("%1 #%2").arg(name).arg(seen[name]++)] = Rows(w).join("\n").toLower();
    }
    return values;
}

// Where a list is split into kinds by its first column: the rows of a kind that do not stand
// together, and a row `added` that does not go last among its kind.
QStringList KindOrder(const QStringList& rows, int added) {
    auto kind = [&](int r) { return rows[r].section(" | ", 0, 0).trimmed().toLower(); };
    QStringList problems;
    QSet<QString> passed;
    for (int r = 1; r < rows.size(); ++r) {
        if (kind(r) != kind(r - 1))
            passed << kind(r - 1);
        if (passed.contains(kind(r)))
            problems << QString("row %1 \"%2\" stands apart from the rows of its kind").arg(r + 1).arg(rows[r]);
    }
    for (int r = added + 1; added >= 0 && r < rows.size(); ++r)
        if (kind(r) == kind(added)) {
            problems << QString("the added row %1 \"%2\" goes before row %3 of its kind \"%4\", not last among them")
                            .arg(added + 1)
                            .arg(rows[added], QString::number(r + 1), rows[r]);
            break;
        }
    return problems;
}

// Each row of the list with what the form beside it shows while it is chosen (where the case
// has such a form); the chosen row stays chosen.
struct DetailRow {
    QString row;
    Values form;
};

QList<DetailRow> DetailRows(QWidget* root, QWidget* list, const Case& c) {
    QList<DetailRow> rows;
    for (const QString& row : CaseRows(root, list, c))
        rows << DetailRow{row, {}};
    if (!c.detail)
        return rows;
    const int chosen = Chosen(list);
    for (int r = 0; r < rows.size(); ++r) {
        Select(list, r);
        rows[r].form = Without(Read(root), list);
    }
    Select(list, chosen);
    return rows;
}

// The form's controls that show something else for one row than for another: those that
// belong to the rows.
QSet<QString> RowKeys(const QList<DetailRow>& rows) {
    QSet<QString> keys;
    for (const DetailRow& r : rows)
        for (auto it = r.form.begin(); it != r.form.end(); ++it)
            if (rows.front().form.value(it.key()) != it.value())
                keys << it.key();
    return keys;
}

QStringList Signatures(const QList<DetailRow>& rows, const QSet<QString>& keys) {
    QStringList out;
    for (const DetailRow& r : rows) {
        QString text = r.row;
        for (auto it = r.form.begin(); it != r.form.end(); ++it)
            if (keys.contains(it.key()))
                text += " || " + it.key() + "=" + it.value();
        out << text;
    }
    return out;
}

// The list of that name; a grid first, as the group box around a grid may carry its name too.
QWidget* ListNamed(QWidget* root, const QString& name, QString* why = nullptr) {
    if (auto* grid = pagetest::Named<CTableCtrl>(root, name))
        return grid;
    return pagetest::Named(root, name, why);
}

// The rows of every grid and list in `root` with row `chosen` of the case's list chosen (none
// for -1), as the next action would find them.
Values AllRowsWith(QWidget* root, const Case& c, int chosen) {
    if (QWidget* list = ListNamed(root, c.list); list && chosen >= 0) {
        Select(list, chosen);
        // (Some grids show a row's values once it is clicked.)
        if (auto* grid = qobject_cast<CTableCtrl*>(list))
            emit grid->cellClicked(chosen, 0);
    }
    return AllRows(root);
}

// Applies `page` where it waits for Apply, opens it afresh and reads the rows of the list in the
// dialog that holds it (and those of every grid and list there, with row `chosen` chosen); false
// where one of these did not go.
bool DialogRowsAfterApply(Fixture& f, const Case& c, COverlapPage* page, QStringList* rows, int chosen = -1,
                          Values* all = nullptr) {
    if (page->ApplyButton() && page->ApplyButton()->isEnabled() && !pagetest::PressApply(page))
        return false;
    page = f.Open(c);
    pagetest::WhenModal<QDialog>([&](QDialog* d) {
        *rows = CaseRows(d, ListNamed(d, c.list), c);
        if (all)
            *all = AllRowsWith(d, c, chosen);
    });
    return OpenBy(page, c.opener, c.openerRow);
}

// Chooses `row` of a grid or list as the user does, by a click on it. A grid is first left
// showing that row selected by its own selecting, with its mark on another row (as after rows
// it filled or took out itself): the click, not the selection it already showed, must make the
// row the one its actions act on.
void ClickChoose(QWidget* list, int row) {
    auto* view = qobject_cast<QAbstractItemView*>(list);
    if (!view || row >= view->model()->rowCount()) {
        Select(list, row);
        return;
    }
    if (auto* grid = qobject_cast<CTableCtrl*>(list)) {
        grid->SelectRow(row == 0 ? 1 : 0);
        for (int r = 0; r < grid->GetItemCount(); ++r)
            grid->SetItemStates(r, TC_ITEM_UNSELECTED);
        grid->SetItemStates(row, TC_ITEM_SELECTED);
    }
    ClickRow(view, row);
    QApplication::processEvents();
}

// Runs `action` on `list` (a form beside it on the row chosen, a dialog or the cells on the
// middle row); why it could not, what the form or dialog showed once it took what was typed in,
// and the fields typed over.
QStringList Perform(QWidget* root, QWidget* list, const Action& action, platform::RecordingPlatform& rec, Values* taken,
                    QList<Change>* changes) {
    QAbstractButton* button = *action.button ? ButtonOf(list, action.button) : nullptr;
    if (*action.button && !button)
        return {QString("no button \"%1\" by the list").arg(action.button)};
    QString why;
    switch (action.kind) {
    case EditsCells: {
        auto* grid = qobject_cast<CTableCtrl*>(list);
        for (int column = 0; column < grid->columnCount(); ++column)
            if ((!action.field || grid->model()->headerData(column, Qt::Horizontal).toString() != action.field) &&
                grid->StartEdit(1, column)) {
                grid->GetEditControl()->setText(Varied(QString::fromStdString(grid->GetItemText(1, column)), column + 1));
                grid->EndEdit(true);
            }
        break;
    }
    case KeepsIds: {
        auto* edit = pagetest::Named<QLineEdit>(root, action.field);
        if (!edit)
            return {QString("no field \"%1\"").arg(action.field)};
        Type(edit, Rows(list).front().split(" | ").front());
        break;
    }
    case EditsForm: {
        *changes = Vary(root, 0);
        if (changes->isEmpty())
            return {"no field to type in"};
        if (button)
            button->click();
        *taken = Without(Read(root), list);
        break;
    }
    case EditsDialog:
    case AddsDialog: {
        // Cancel first: the dialog typed over and cancelled leaves the rows as they were.
        const QStringList rows = Rows(list);
        bool shown = false;
        if (action.choice)
            WhenMenu(action.choice);
        CancelNextDialog(&shown);
        button->click();
        if (!shown)
            return {"no dialog to cancel"};
        if (Rows(list) != rows)
            return {"after Cancel, the rows are\n    " + Rows(list).join("\n    ") + "\n  not\n    " + rows.join("\n    ")};
        ClickChoose(list, 1);
        if (action.choice)
            WhenMenu(action.choice);
        VaryNextDialog(rec, taken, &why);
        button->click();
        if (!why.isEmpty())
            return {"the dialog: " + why};
        break;
    }
    default:
        if (action.choice)
            WhenMenu(action.choice);
        button->click();
        break;
    }
    if (action.then) {
        QAbstractButton* then = ButtonOf(list, action.then);
        if (!then)
            return {QString("no button \"%1\" by the list").arg(action.then)};
        then->click();
    }
    return {};
}

// The grids of `root` with a "No." column whose rows it does not number 1, 2, ... in order.
QStringList Misnumbered(QWidget* root, const QString& where) {
    QStringList problems;
    for (CTableCtrl* grid : root->findChildren<CTableCtrl*>()) {
        if (grid->columnCount() == 0 || grid->model()->headerData(0, Qt::Horizontal).toString().trimmed() != "No.")
            continue;
        for (int row = 0; row < grid->GetItemCount(); ++row)
            if (QString::fromStdString(grid->GetItemText(row, 0)).trimmed() != QString::number(row + 1)) {
                problems << QString("%1, %2: row %3 is numbered \"%4\"")
                                .arg(where, testsupport::sweepdetail::NameOf(grid))
                                .arg(row + 1)
                                .arg(QString::fromStdString(grid->GetItemText(row, 0)));
                break;
            }
    }
    return problems;
}

// Runs `action` on the middle row of the list in `root`; its problems, the rows it left, and
// the fields it changed.
QStringList Act(QWidget* root, const Case& c, const Action& action, platform::RecordingPlatform& rec,
                QStringList* left, QList<Change>* changes) {
    QString why;
    QWidget* list = ListNamed(root, c.list, &why);
    if (!list)
        return {why};
    const QList<DetailRow> before = DetailRows(root, list, c);
    const QStringList shown = Signatures(before, RowKeys(before));
    if (shown.size() != 3 || QSet<QString>(shown.begin(), shown.end()).size() != 3)
        return {"the case does not show three rows of their own:\n    " + shown.join("\n    ")};
    ClickChoose(list, 1);
    Values taken;
    if (QStringList failed = Perform(root, list, action, rec, &taken, changes); !failed.isEmpty())
        return failed;
    QStringList problems;
    const int chosen = Chosen(list);
    // What the form beside shows right after the action is what its chosen row shows.
    const Values right = Without(Read(root), list);
    const QList<DetailRow> after = DetailRows(root, list, c);
    if (c.detail && action.kind != EditsForm && chosen >= 0 && chosen < after.size())
        for (const QString& moved : Differences(after[chosen].form, right))
            problems << "right after it, " + moved;
    const QSet<QString> keys = RowKeys(before) + RowKeys(after);
    problems << Check(action.kind, Signatures(before, keys), Signatures(after, keys), c.detail);
    problems << Misnumbered(root, "after it");
    *left = CaseRows(root, list, c);
    // The row added, copied or inserted.
    const int added = NewRow(Unnumbered(Signatures(before, keys)), Unnumbered(Signatures(after, keys)));
    if (c.kinds)
        problems << KindOrder(Rows(list), action.kind == Adds || action.kind == AddsDialog ? added : -1);
    // The row the action leaves chosen, so that the next one acts on it.
    int expected = 1;
    if (action.left == Nothing)
        expected = -1;
    else if (action.left == Usual)
        switch (action.kind) {
        case Removes:
        case MovesUp:
            expected = 0;
            break;
        case MovesDown:
        case InsertsAfter:
            expected = 2;
            break;
        case Adds:
        case AddsDialog:
        case Copies:
            expected = added;
            break;
        default:
            break;
        }
    if (chosen != expected)
        problems << QString("after it, row %1 is chosen, not row %2").arg(chosen + 1).arg(expected + 1);
    // The row edited or added shows again what was typed in.
    const int row = action.kind == AddsDialog ? std::min(added, 3) : 1;
    if (action.kind == EditsForm) {
        Select(list, row == 0 ? 2 : 0);
        Select(list, row);
        for (const QString& moved : Differences(taken, Without(Read(root), list)))
            problems << "chosen again, " + moved;
    } else if (action.kind == EditsDialog || action.kind == AddsDialog) {
        Select(list, row);
        Values shown;
        ReadNextDialog(&shown);
        ButtonOf(list, action.edit ? action.edit : action.button)->click();
        for (const QString& moved : Differences(taken, shown))
            problems << "opened again, " + moved;
    }
    return problems;
}

// The case's edit through the form beside the list, if it has one.
const Action* FormEdit(const Case& c) {
    for (const Action& action : c.actions)
        if (action.kind == EditsForm)
            return &action;
    return nullptr;
}

// Runs `action` on the middle row of the list in `root`, then right away the case's edit through
// the form: the edit changes the row the action left chosen, and no other.
QStringList EditAfter(QWidget* root, const Case& c, const Action& action, platform::RecordingPlatform& rec) {
    QString why;
    QWidget* list = ListNamed(root, c.list, &why);
    if (!list)
        return {why};
    ClickChoose(list, 1);
    Values taken;
    QList<Change> changes;
    if (QStringList failed = Perform(root, list, action, rec, &taken, &changes); !failed.isEmpty())
        return failed;
    const int chosen = Chosen(list);
    const QStringList rows = Rows(list);
    if (chosen < 0)
        return {};
    if (QStringList failed = Perform(root, list, *FormEdit(c), rec, &taken, &changes); !failed.isEmpty())
        return failed;
    QStringList problems;
    const QStringList now = Rows(list);
    if (now.size() != rows.size())
        return {"the edit left the rows\n    " + now.join("\n    ") + "\n  not\n    " + rows.join("\n    ")};
    for (int r = 0; r < rows.size(); ++r)
        if (r != chosen && now[r] != rows[r])
            problems << QString("the edit changed row %1 to \"%2\", not the chosen row %3").arg(r + 1).arg(now[r]).arg(chosen + 1);
    Select(list, chosen == 0 ? 1 : 0);
    Select(list, chosen);
    for (const QString& moved : Differences(taken, Without(Read(root), list)))
        problems << "chosen again, " + moved;
    return problems;
}

// The buttons that act on a list's rows; a list beside one of them is a list with row actions.
const char* const kRowButtons[] = {"Delete", "Add", "Add -->", "Insert", "Copy", "New", "Remove line", "Shift Up"};

// Lists beside such a button that no case holds, and why.
const char* const kUncovered[] = {
    // Lists to add from: the model's materials or mesh properties.
    "Material properties", "Volume materials", "Mesh property ID's",
    // Choices: the kind of coil element Add makes, how the magnet is given, what the
    // integration takes in.
    "Element kind", "Input type", "Select domains included in integration", "Select coils included in integration",
};

// A model with items in every list, so that each page and editor shows its lists.
void EveryList(CTOLVDoc& doc, int analysisType) {
    doc.m_simulation.m_analysisType = analysisType;
    Materials(doc);
    TimeEvolutions(doc);
    Coordinates(doc);
    Motions(doc);
    Curves(doc);
    ExpansionGrids(doc);
    Loops(doc);
    NetworkDialogs(doc);
    doc.m_postOutput.m_currentFlux = 1;
    for (int kind = SOURCE_COIL; kind <= SOURCE_EPOTSUF; ++kind) {
        auto source = fieldSource::CreateFieldSource(kind);
        source->m_seriesNo = 1 + kind;
        // The surface sources on a surface of the mesh (no material is a volume of its id).
        if (auto* sufcur = dynamic_cast<CFieldSourceSUFCUR*>(source.get()))
            sufcur->m_surfaceMatId = 9;
        if (auto* epotsuf = dynamic_cast<CFieldSourceEPOTSUF*>(source.get()))
            epotsuf->m_surfaceMatId = 9;
        doc.m_fieldSources.Append(std::move(source));
    }
    // The materials' domains volumes already, as the list of materials makes them.
    for (const auto& m : doc.m_materials.m_materials)
        if (m->m_kind == MATERIAL_VOLUME)
            doc.m_pMesh->FindOrAddProperty(m->m_id, 3);
    // Two field sources in the circuit, with entries of their own in the R and L matrices.
    using namespace externalCircuitConnection;
    for (int n : {1, 2}) {
        CThreeInt entry;
        entry.m_first = n;
        AddCircuitSeries(doc.m_circuit, entry);
    }
    CExternalConnectionCircuitPowerSource supply;
    supply.m_timeId = 5;
    AddCircuitSupply(doc.m_circuit, supply);
    doc.m_circuit.m_resistanceMode = doc.m_circuit.m_inductanceMode = 0;
    doc.m_circuit.m_resistances = {1.5, 2.5, 3.5};
    doc.m_circuit.m_inductances = {0.125, 0.25, 0.375};
    for (int id : {2, 3, 5}) {
        CMotionGlobal global;
        global.m_id = id;
        global.m_suberiS = id / 8.0;
        doc.m_motions.m_globalMotions.push_back(global);
    }
}

// The names of the lists with row actions that the page in `root` shows.
QSet<QString> ListsWithRowActions(QWidget* root) {
    QSet<QString> names;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        auto* choices = qobject_cast<QListWidget*>(w);
        if ((!qobject_cast<CTableCtrl*>(w) && !(choices && !ChoiceList(choices))) || !w->isVisibleTo(root))
            continue;
        for (const char* button : kRowButtons)
            if (QAbstractButton* b = ButtonOf(w, button); b && root->isAncestorOf(b)) {
                names << testsupport::sweepdetail::NameOf(w);
                break;
            }
    }
    return names;
}

// The texts of the edits `root` shows (those inside combos and spin boxes aside).
QStringList EditTexts(QWidget* root) {
    QStringList texts;
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        if (e->isVisibleTo(root) && !qobject_cast<QComboBox*>(e->parentWidget()) &&
            !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            texts << e->text();
    return texts;
}

// Whether the row text `row` holds `value` as one of its words (numbers compared as numbers).
bool Reads(const QString& row, const QString& value) {
    if (value.trimmed().isEmpty())
        return false;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // (The first word, a row's id or number, is left out: an edit showing 0 or 1 reads it by chance.)
    const QStringList words = row.split(QRegularExpression("[\\s\\[\\]=,:;()]+"), Qt::SkipEmptyParts);
    for (const QString& word : words.mid(1)) {
        bool wordIsNumber = false;
        const double w = word.toDouble(&wordIsNumber);
        if (word == value.trimmed() || (isNumber && wordIsNumber && w == number))
            return true;
    }
    return false;
}

// Chooses each row of each list of `root` with edits beside it, by a click and by the arrow
// keys: a row shows the same either way, and an edit showing a value of the row shows it for
// every row.
// Lists whose rows open a dialog are left to the other walks.
QStringList RowsShown(QWidget* root, const QString& where) {
    QStringList problems;
    if (EditTexts(root).isEmpty())
        return problems;
    for (QListWidget* list : root->findChildren<QListWidget*>()) {
        if (!list->isEnabled() || !list->isVisibleTo(root) || ChoiceList(list) || list->count() < 2)
            continue;
        bool opened = false;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != root->window()) {
                // The lists of a dialog a row opens, walked the first time it opens.
                closer.stop();
                if (!opened)
                    problems << RowsShown(d, where + ", " + testsupport::sweepdetail::NameOf(list) + " row " +
                                                 QString::number(list->currentRow() + 1));
                opened = true;
                d->reject();
                closer.start();
            }
        });
        closer.start();
        // What the form shows as opened (or as the list before left it), with its row chosen.
        const QStringList opening = EditTexts(root);
        const int openRow = list->currentRow();
        QList<QStringList> byClick, byKey;
        for (int row = 0; row < list->count(); ++row) {
            list->scrollToItem(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QApplication::processEvents();
            byClick << EditTexts(root);
        }
        list->setFocus();
        list->setCurrentRow(0);
        QApplication::processEvents();
        byKey << EditTexts(root);
        for (int row = 1; row < list->count(); ++row) {
            QTest::keyClick(list, Qt::Key_Down);
            QApplication::processEvents();
            byKey << EditTexts(root);
        }
        closer.stop();
        if (opened)
            continue;
        const QString name = where + ", " + testsupport::sweepdetail::NameOf(list);
        if (openRow >= 0 && opening != byKey[openRow])
            problems << QString("%1 opened on row %2 shows [%3]; that row chosen shows [%4]")
                            .arg(name).arg(openRow + 1).arg(opening.join(" | "), byKey[openRow].join(" | "));
        for (int row = 0; row < list->count(); ++row) {
            if (byClick[row] != byKey[row])
                problems << QString("%1 row %2: a click shows [%3], the keys [%4]")
                                .arg(name).arg(row + 1).arg(byClick[row].join(" | "), byKey[row].join(" | "));
        }
        // An edit that shows a value the first row reads shows, for every row, a value that row reads.
        for (int i = 0; i < byClick[0].size(); ++i) {
            if (!Reads(list->item(0)->text(), byClick[0][i]))
                continue;
            for (int row = 1; row < list->count(); ++row)
                if (i < byClick[row].size() && !Reads(list->item(row)->text(), byClick[row][i]))
                    problems << QString("%1 row %2 \"%3\": the edit shows %4")
                                    .arg(name).arg(row + 1).arg(list->item(row)->text().simplified(), byClick[row][i]);
        }
    }
    return problems;
}

// The lists of `root`, then those of the dialogs its buttons open, and of the dialogs these open.
void VisitRowsShown(QWidget* root, const QString& where, int depth, QStringList* problems) {
    *problems << Misnumbered(root, where);
    *problems << RowsShown(root, where);
    if (depth >= 2)
        return;
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        // Any button but the dialog's own and those acting on rows may open a dialog ("Set ratio").
        const bool rowAction = std::any_of(std::begin(kRowButtons), std::end(kRowButtons),
                                           [b](const char* name) { return b->text() == name; });
        if (rowAction || qobject_cast<QDialogButtonBox*>(b->parentWidget()) || !b->isEnabled() ||
            !b->isVisibleTo(root) || b->isCheckable() || b->text() == "Apply")
            continue;
        const QString opener = where + ", " + testsupport::sweepdetail::NameOf(b);
        QTimer::singleShot(0, [=] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d != root->window()) {
                VisitRowsShown(d, opener, depth + 1, problems);
                d->reject();
            } else if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        });
        b->click();
        QApplication::processEvents();
    }
}

// One data row (case, action) for each action of `Cases` that `take` keeps, named by both.
void ActionRows(const std::function<bool(const Case&, const Action&)>& take) {
    QTest::addColumn<int>("caseRow");
    QTest::addColumn<int>("actionRow");
    for (int c = 0; c < int(Cases().size()); ++c)
        for (int a = 0; a < int(Cases()[c].actions.size()); ++a) {
            const Action& action = Cases()[c].actions[a];
            if (take(Cases()[c], action))
                QTest::addRow("%s: %s%s%s", Cases()[c].name,
                              action.kind == KeepsIds ? "id of another typed in" : *action.button ? action.button : "typed in",
                              action.choice ? " " : "", action.choice ? action.choice : "")
                    << c << a;
        }
}

} // namespace

class RowActionsSweepTest : public QObject {
    Q_OBJECT
private slots:
    void eachActionActsOnTheChosenRowAlone_data() {
        ActionRows([](const Case&, const Action&) { return true; });
    }
    void eachActionActsOnTheChosenRowAlone() {
        QFETCH(int, caseRow);
        QFETCH(int, actionRow);
        const Case& c = Cases()[caseRow];
        const Action& action = c.actions[actionRow];
        Fixture f(c);
        COverlapPage* page = f.Open(c);
        QVERIFY2(page, "no page");
        QStringList problems, left, shownAgain;
        QList<Change> changes;
        QString why;
        // Every grid and list as the page or dialog took them, with the row left chosen, and as
        // they show opened again with that row chosen: a grid kept beside the list, or the rows
        // a chosen row shows, hold what each row held.
        Values taken, again;
        int chosen = -1;
        if (!c.opener) {
            problems = Act(page, c, action, f.rec, &left, &changes);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n  ")));
            if (!action.kept)
                return;
            if (page->ApplyButton() && page->ApplyButton()->isEnabled())
                QVERIFY2(Commit(page, changes, f.rec, [page] { return pagetest::PressApply(page); }, &why),
                         qPrintable("Apply " + why));
            chosen = Chosen(ListNamed(page, c.list));
            taken = AllRowsWith(page, c, chosen);
            page = f.Open(c);
            shownAgain = CaseRows(page, ListNamed(page, c.list), c);
            again = AllRowsWith(page, c, chosen);
        } else {
            bool closed = false;
            pagetest::WhenModal<QDialog>([&](QDialog* d) {
                problems = Act(d, c, action, f.rec, &left, &changes);
                closed = problems.isEmpty() && action.kept &&
                         Commit(d, changes, f.rec, [d] { return Accept(d); }, &why);
                if (QWidget* list = ListNamed(d, c.list))
                    chosen = Chosen(list);
                taken = AllRowsWith(d, c, chosen);
            });
            QVERIFY(OpenBy(page, c.opener, c.openerRow));
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n  ")));
            if (!action.kept)
                return;
            QVERIFY2(closed, qPrintable("OK " + why));
            QVERIFY(DialogRowsAfterApply(f, c, page, &shownAgain, chosen, &again));
        }
        QVERIFY2(f.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + f.dialogs.stray.join(", ")));
        // (A boundary line's type reads "AT=0" once read, "At=0" once added or edited.)
        QVERIFY2(shownAgain.join("\n").compare(left.join("\n"), Qt::CaseInsensitive) == 0, qPrintable("opened again, the rows are\n    " + shownAgain.join("\n    ") +
                                                "\n  not\n    " + left.join("\n    ")));
        const QStringList moved = Differences(taken, again);
        QVERIFY2(moved.isEmpty(), qPrintable("opened again, " + moved.join("\n  ")));
    }

    // Right after each action on a list with a form beside it, the form edits the row the
    // action left chosen.
    void anEditRightAfterEachActionActsOnTheRowLeftChosen_data() {
        ActionRows([](const Case& c, const Action& action) {
            return c.detail && FormEdit(c) && action.kind != EditsForm && action.kept;
        });
    }
    void anEditRightAfterEachActionActsOnTheRowLeftChosen() {
        QFETCH(int, caseRow);
        QFETCH(int, actionRow);
        const Case& c = Cases()[caseRow];
        Fixture f(c);
        COverlapPage* page = f.Open(c);
        QVERIFY2(page, "no page");
        QStringList problems;
        if (!c.opener) {
            problems = EditAfter(page, c, c.actions[actionRow], f.rec);
        } else {
            pagetest::WhenModal<QDialog>([&](QDialog* d) {
                problems = EditAfter(d, c, c.actions[actionRow], f.rec);
                d->reject();
            });
            QVERIFY(OpenBy(page, c.opener, c.openerRow));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n  ")));
    }

    // Every list with row actions on a page or an item editor is held by a case (or named as
    // one that is not, with why).
    void everyListWithRowActionsHasACase() {
        QSet<QString> held;
        for (const Case& c : Cases())
            if (!c.opener)
                held << c.list;
        for (const char* name : kUncovered)
            held << name;
        QStringList missing;
        for (int analysisType : {int(analysis::ANALYSIS_TRANSIENT), int(analysis::ANALYSIS_STEADY_STATE), 4, 5}) {
            const Case none{"", [analysisType](CTOLVDoc& doc) { EveryList(doc, analysisType); }, 0, 0, 0, nullptr, "", {}};
            Fixture f(none);
            auto note = [&](QWidget* root, const QSet<QString>& known, const QString& where) {
                for (const QString& name : ListsWithRowActions(root))
                    if (!known.contains(name) && !missing.contains(name + " (" + where + ")"))
                        missing << name + " (" + where + ")";
            };
            // The page's lists, then those of each dialog its buttons open, or the choice of a
            // row of its lists (cancelled).
            auto look = [&](COverlapPage* page, const QString& where) {
                if (!page)
                    return;
                note(page, held, where);
                auto whenOpened = [&](const QString& opener, const QSet<QString>& inDialog) {
                    QTimer::singleShot(0, [&, opener, inDialog] {
                        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                            note(d, inDialog, where + ", " + opener);
                            d->reject();
                        } else if (QWidget* popup = QApplication::activePopupWidget()) {
                            popup->close();
                        }
                    });
                };
                // The lists known in the dialog that `opener` opens; `named`: a case names it.
                auto inDialogOf = [&](const QString& opener, bool byRow, bool* named = nullptr) {
                    QSet<QString> inDialog(held.begin(), held.end());
                    for (const Case& c : Cases())
                        if (c.opener && opener == c.opener && (c.openerRow >= 0) == byRow) {
                            inDialog << c.list;
                            if (named)
                                *named = true;
                        }
                    return inDialog;
                };
                for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
                    const QString opener = testsupport::sweepdetail::NameOf(b);
                    bool opens = b->text().endsWith("...") || b->text().startsWith("Define");
                    const QSet<QString> inDialog = inDialogOf(opener, false, &opens);
                    if (!opens || !b->isEnabled() || !b->isVisibleTo(page) || b->isCheckable())
                        continue;
                    whenOpened(opener, inDialog);
                    b->click();
                    QApplication::processEvents();
                }
                for (QListWidget* list : page->findChildren<QListWidget*>()) {
                    if (!list->isEnabled() || !list->isVisibleTo(page) || ChoiceList(list))
                        continue;
                    const QString opener = testsupport::sweepdetail::NameOf(list);
                    list->setCurrentRow(-1);
                    for (int row = 0; row < list->count(); ++row) {
                        whenOpened(opener + QString(" row %1").arg(row + 1), inDialogOf(opener, true));
                        list->setCurrentRow(row);
                        QApplication::processEvents();
                    }
                }
            };
            for (int kind : CPanelView::RegisteredKinds()) {
                f.panel->ShowPanel(PANEL_NONE);
                f.panel->ShowPanel(kind);
                look(f.panel->Page(), QString("panel page %1").arg(kind));
            }
            for (int kind : CSecondPanelView::RegisteredKinds())
                for (int index = 0; index < std::max(CSecondPanelView::ListSize(f.doc, kind), 1); ++index) {
                    f.second->ShowItem(EDITOR_NONE, 0);
                    f.second->ShowItem(kind, index);
                    look(f.second->Page(), QString("editor %1").arg(kind));
                }
        }
        QVERIFY2(missing.isEmpty(), qPrintable("lists with row actions no case holds:\n    " + missing.join("\n    ")));
    }

    // Choosing each row of a list with edits beside it shows that row, and the form as opened
    // shows the row chosen then, on the pages, the item editors, the dialogs they open (by a
    // button or a row) and the dialogs those open. There too, a grid's "No." column counts its
    // rows from 1, and a domain whose id a page shows keeps its dimension.
    void choosingEachRowShowsThatRow() {
        QStringList problems;
        for (int analysisType : {int(analysis::ANALYSIS_TRANSIENT), int(analysis::ANALYSIS_STEADY_STATE), 4, 5}) {
            const Case none{"", [analysisType](CTOLVDoc& doc) {
                                EveryList(doc, analysisType);
                                // Ratios of their own, so that each row reads differently.
                                CModelAutoMesh& mesh = doc.m_geometry.m_autoMesh;
                                mesh.m_divisions[0][0] = -2;
                                mesh.m_divisions[0][2] = -1;
                                mesh.m_ratios = {1.5, 2.5, 3.5};
                            }, 0, 0, 0, nullptr, "", {}};
            Fixture f(none);
            // A page showing a domain's id leaves the domain of the dimension it was.
            auto dimensions = [&f] {
                QMap<int, int> of;
                for (const auto& p : f.doc.m_pMesh->m_properties)
                    of[p.m_propId] = p.m_dimension;
                return of;
            };
            auto sameDimensions = [&](const QMap<int, int>& before, const QString& where) {
                const QMap<int, int> after = dimensions();
                for (auto it = before.begin(); it != before.end(); ++it)
                    if (after.value(it.key()) != it.value())
                        problems << QString("%1 turns domain %2 of dimension %3 into one of %4")
                                        .arg(where).arg(it.key()).arg(it.value()).arg(after.value(it.key()));
            };
            for (int kind : CPanelView::RegisteredKinds()) {
                f.panel->ShowPanel(PANEL_NONE);
                const QMap<int, int> before = dimensions();
                f.panel->ShowPanel(kind);
                if (f.panel->Page())
                    VisitRowsShown(f.panel->Page(), QString("panel page %1").arg(kind), 0, &problems);
                sameDimensions(before, QString("panel page %1").arg(kind));
            }
            for (int kind : CSecondPanelView::RegisteredKinds())
                for (int index = 0; index < std::max(CSecondPanelView::ListSize(f.doc, kind), 1); ++index) {
                    f.second->ShowItem(EDITOR_NONE, 0);
                    const QMap<int, int> before = dimensions();
                    f.second->ShowItem(kind, index);
                    if (f.second->Page())
                        VisitRowsShown(f.second->Page(), QString("editor %1").arg(kind), 0, &problems);
                    sameDimensions(before, QString("editor %1 of item %2").arg(kind).arg(index));
                }
        }
        problems.removeDuplicates();
        QVERIFY2(problems.isEmpty(), qPrintable("\n  " + problems.join("\n  ")));
    }

    // An ID field of any page or item editor (every item of every list on it) given 0 is
    // refused by Apply with a word naming it: IDs start at 1.
    void zeroInAnIdFieldIsRefusedWithAWord_data() {
        QTest::addColumn<int>("analysisType");
        QTest::newRow("transient") << int(analysis::ANALYSIS_TRANSIENT);
        QTest::newRow("steady state") << int(analysis::ANALYSIS_STEADY_STATE);
        QTest::newRow("electrostatic") << 4;
        QTest::newRow("current flow") << 5;
    }
    void zeroInAnIdFieldIsRefusedWithAWord() {
        QFETCH(int, analysisType);
        static const QRegularExpression idName("(^|\\s)ID$");
        RegisterPanelPages();
        const Case model{"", [analysisType](CTOLVDoc& doc) {
                             doc.m_simulation.m_analysisType = analysisType;
                             FillLists(doc);
                         }, 0, 0, 0, nullptr, "", {}};
        auto idFields = [](QWidget* page) {
            QList<QLineEdit*> fields;
            for (QLineEdit* edit : page->findChildren<QLineEdit*>())
                if (edit->isVisibleTo(page) && edit->isEnabled() && !edit->isReadOnly() &&
                    testsupport::sweepdetail::NameOf(edit).contains(idName))
                    fields << edit;
            return fields;
        };
        // Each page with its own model, each of its ID fields on a page opened afresh.
        QStringList problems;
        int checked = 0;
        auto each = [&](const Case& where, const QString& what) {
            int count = 0;
            {
                Fixture f(model);
                COverlapPage* page = f.Open(where);
                if (!page || !page->ApplyButton())
                    return;
                count = int(idFields(page).size());
            }
            for (int k = 0; k < count; ++k) {
                Fixture f(model);
                COverlapPage* page = f.Open(where);
                QLineEdit* field = idFields(page).value(k);
                if (!field)
                    continue;
                ++checked;
                Type(field, "0");
                f.rec.messages.clear();
                page->SetModified(true);
                const bool taken = pagetest::PressApply(page);
                // (Refused for another field, the ID was not what stopped it.)
                const QString name = testsupport::sweepdetail::NameOf(field);
                const bool named = std::any_of(f.rec.messages.begin(), f.rec.messages.end(), [&](const auto& m) {
                    return QString::fromStdString(m.text).startsWith(name + ":");
                });
                if (taken || !named)
                    problems << QString("%1, \"%2\" given 0: %3")
                                    .arg(what, name,
                                         taken ? "taken" : "refused without a word naming it: " +
                                                               QString::fromStdString(f.rec.LastText()));
            }
        };
        // The network page takes its fields into the element as they are typed, with no range.
        for (int kind : CPanelView::RegisteredKinds())
            if (kind != PANEL_NETWORK)
                each(Case{"", model.setup, kind, 0, 0, nullptr, "", {}}, QString("panel page %1").arg(kind));
        for (int kind : CSecondPanelView::RegisteredKinds()) {
            int items = 1;
            {
                Fixture f(model);
                items = std::max(CSecondPanelView::ListSize(f.doc, kind), 1);
            }
            for (int index = 0; index < items; ++index)
                each(Case{"", model.setup, 0, kind, index, nullptr, "", {}},
                     QString("editor %1 of item %2").arg(kind).arg(index));
        }
        QVERIFY2(checked > 0, "no ID field");
        QVERIFY2(problems.isEmpty(), qPrintable("\n  " + problems.join("\n  ")));
    }

    // The dialog holding the list cancelled after the action: opened again, it shows the rows
    // as they were before.
    void eachActionCancelledWithItsDialogLeavesTheRows_data() {
        ActionRows([](const Case& c, const Action&) { return c.opener != nullptr; });
    }
    void eachActionCancelledWithItsDialogLeavesTheRows() {
        QFETCH(int, caseRow);
        QFETCH(int, actionRow);
        const Case& c = Cases()[caseRow];
        Fixture f(c);
        COverlapPage* page = f.Open(c);
        QVERIFY2(page, "no page");
        QStringList problems, before, left, shownAgain;
        QList<Change> changes;
        bool cancelled = false;
        pagetest::WhenModal<QDialog>([&](QDialog* d) {
            before = CaseRows(d, ListNamed(d, c.list), c);
            problems = Act(d, c, c.actions[actionRow], f.rec, &left, &changes);
            auto* box = d->findChild<QDialogButtonBox*>();
            QAbstractButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
            if (cancel)
                cancel->click();
            cancelled = cancel && !d->isVisible();
        });
        QVERIFY(OpenBy(page, c.opener, c.openerRow));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n  ")));
        QVERIFY2(cancelled, "no Cancel closed the dialog");
        QVERIFY(DialogRowsAfterApply(f, c, page, &shownAgain));
        QVERIFY2(f.dialogs.stray.isEmpty(), qPrintable("dialogs no step expected: " + f.dialogs.stray.join(", ")));
        QVERIFY2(shownAgain == before, qPrintable("opened again, the rows are\n    " + shownAgain.join("\n    ") +
                                                  "\n  not\n    " + before.join("\n    ")));
    }
};

QTEST_MAIN(RowActionsSweepTest)
#include "RowActionsSweepTest.moc"
