// Every real a section prints keeps the digits its layout carries: a value with that many
// significant digits (eight for "%14.8g", seven for "%10.7g" ...) comes back from File > Save
// and File > Open exactly. Every choice of a combo, radio group or check box that reaches the
// file comes back as the one chosen.

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "analysis/AnalysisSimulation.h"
#include "analysis/TimeEvolution.h"
#include "app/TOLVDoc.h"
#include "mesh/MeshData.h"
#include "meshsetup/ModelGeometry.h"
#include "platform/RecordingPlatform.h"
#include "sources/MagnetFieldSource.h"
#include "sources/MaterialSet.h"
#include "sources/CoilFieldSource.h"
#include "sources/MeshFieldSources.h"
#include "sources/Network.h"
#include "meshsetup/ModelCyclic.h"
#include "analysis/MotionSet.h"
#include "analysis/TimeEvolutionDynamic.h"

#include <functional>

using namespace externalCircuitConnection;

namespace {

// Turns the document to an external network and appends one element of the given kind between
// nodes 1 and 2. The list owns the element through a pointer, so the returned reference stays good
// when further elements are added. Callers fill in what their kind needs, and the element's
// FormatLine has to run after that and before the save.
CExternalConnectionNetworkElement& AddElement(CTOLVDoc& doc, int kind) {
    doc.m_simulation.m_externalConnection = analysis::EXTERNAL_NETWORK;
    auto e = std::make_unique<CExternalConnectionNetworkElement>();
    e->m_kind = kind;
    // The size is read before the push, so ids count from 1: an empty list gives 1, a list of one
    // gives 2.
    e->m_id = static_cast<int>(doc.m_network.m_elements.size()) + 1;
    e->m_startNode = 1;
    e->m_endNode = 2;
    doc.m_network.m_elements.push_back(std::move(e));
    // The local pointer is empty after the move, so the element is reached through the list.
    return *doc.m_network.m_elements.back();
}

// Adds a switch with one switching time and formats it on the spot. The test of the reals formats
// the network elements itself before it saves, but the test of the choices does not, so setups
// made for the latter have to call FormatLine on their own.
void AddSwitch(CTOLVDoc& doc) {
    CExternalConnectionNetworkElement& e = AddElement(doc, NET_SWITCH);
    e.m_switchTimes.resize(1);
    e.FormatLine();
}

// The coordinate system is stored by value with the fixed id 2. Callers use the returned reference
// at once to set an axis; later reads go through m_coords.back() again instead of keeping it.
CCoord& AddCoord(CTOLVDoc& doc) {
    CCoord c;
    c.m_id = 2;
    doc.m_coords.push_back(c);
    return doc.m_coords.back();
}

// A circuit of one field source and one power supply.
void AddCircuit(CTOLVDoc& doc) {
    // The parts refer to one another by number: the source has series number 1, and the single
    // series starts at 1. A second call appends another source but leaves one series and one power
    // supply, because both lists are resized to 1 and not extended.
    doc.m_simulation.m_externalConnection = analysis::EXTERNAL_CIRCUIT;
    auto source = fieldSource::CreateFieldSource(0);
    source->m_seriesNo = 1;
    doc.m_fieldSources.Append(std::move(source));
    doc.m_circuit.m_series.resize(1);
    doc.m_circuit.m_series[0].m_first = 1;
    doc.m_circuit.m_powerSupplies.resize(1);
    doc.m_circuit.m_connections = {1};
}

// Builds the magnet directly instead of through CreateFieldSource, so type and series number are
// set by hand here. It gets one material entry naming material id 1, which accessors such as the
// one for MY index without a check.
fieldSource::CFieldSourceMAGNET& AddMagnet(CTOLVDoc& doc) {
    auto magnet = std::make_unique<fieldSource::CFieldSourceMAGNET>();
    magnet->m_type = fieldSource::SOURCE_MAGNET;
    magnet->m_seriesNo = 1;
    magnet->m_materials.resize(1);
    magnet->m_materials[0].m_matId = 1;
    // Taken before the move: the unique_ptr is empty afterwards, but the magnet itself does not
    // change its place in memory, so this reference remains valid.
    auto& added = *magnet;
    doc.m_fieldSources.m_sources.push_back(std::move(magnet));
    return added;
}

// Reads the last source as a magnet. The list must not be empty. A last source of another type
// makes the reference cast throw std::bad_cast, so a file that comes back with the wrong type
// fails the test instead of yielding a foreign value.
fieldSource::CFieldSourceMAGNET& Magnet(CTOLVDoc& doc) {
    return dynamic_cast<fieldSource::CFieldSourceMAGNET&>(*doc.m_fieldSources.m_sources.back());
}

// The front entry is the plain evolution; Dynamic appends its own at the back, so this accessor
// does not change its target after that call.
CTimeEvolution& Evolution(CTOLVDoc& doc) { return *doc.m_timeEvolutions.front(); }

// Volume looks at the front of the material list and Surface at its back. AddSurface appends, so
// both can be used on the same document without getting in each other's way.
CMaterialPropertyVolume& Volume(CTOLVDoc& doc) {
    return dynamic_cast<CMaterialPropertyVolume&>(*doc.m_materials.m_materials.front());
}

// A motion driven by a dynamic time evolution.
CTimeEvolutionDynamic& Dynamic(CTOLVDoc& doc) {
    // Sets up a transient analysis whose motion is driven by an evolution of the dynamic kind, and
    // returns the document's single m_dynamicTimeEvolution, which holds mass, springs and dampers.
    // It has side effects on each call: a second one would append another evolution with id 2,
    // another motion and another global motion. The choices that use it are therefore wrapped in
    // Alone, and code that just wants to read goes to m_dynamicTimeEvolution directly.
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
    doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
    doc.m_simulation.m_dynamicMotion = 1;
    auto dynamic = std::make_unique<CTimeEvolution>();
    // The same number as m_xTimeId of the motion below; that match is what ties the motion to this
    // evolution.
    dynamic->m_timeId = 2;
    dynamic->m_option = TIME_EVOLUTION_DYNAMIC;
    doc.m_timeEvolutions.push_back(std::move(dynamic));
    CMotion motion;
    motion.m_xTimeId = 2;
    doc.m_motions.m_motions.push_back(motion);
    CMotionGlobal global;
    global.m_id = 1;
    doc.m_motions.m_globalMotions.push_back(global);
    return doc.m_dynamicTimeEvolution;
}

// A deforming mesh moved by one motion.
void Deform(CTOLVDoc& doc) {
    // Unlike Dynamic, this adds no evolution of its own: the motion borrows the id of the front
    // one. The evolution list must therefore already hold an entry, which both tests see to before
    // they call prepare.
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
    doc.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM;
    CMotion motion;
    motion.m_xTimeId = doc.m_timeEvolutions.front()->m_timeId;
    doc.m_motions.m_motions.push_back(motion);
    CMotionGlobal global;
    global.m_id = 1;
    doc.m_motions.m_globalMotions.push_back(global);
}

// Makes a bare source of the given type through the factory. The number is the count before the
// append plus one, so the first source gets 1 and the one beside it gets 2.
void AddSource(CTOLVDoc& doc, int type) {
    auto source = fieldSource::CreateFieldSource(type);
    // each its own series number, as the file's coil lists name them
    source->m_seriesNo = static_cast<int>(doc.m_fieldSources.m_sources.size()) + 1;
    doc.m_fieldSources.Append(std::move(source));
}

// The caller names the class it expects at the end of the source list. The list must hold at least
// one source, and a mismatch throws std::bad_cast, which also catches a source that was read back
// as another type.
template <class Source>
Source& LastSource(CTOLVDoc& doc) {
    return dynamic_cast<Source&>(*doc.m_fieldSources.m_sources.back());
}

// An SDEFCOIL or PHICOIL of one part on the first volume material.
void AddPart(CTOLVDoc& doc, int type) {
    AddSource(doc, type);
    // This cast is used for both types, so an SDEFCOIL has to pass as a PHICOIL as well. That is
    // why the narrower class is tried first below: the part goes to m_sdefParts if it matches and
    // to m_parts otherwise.
    auto& source = LastSource<fieldSource::CFieldSourcePHICOIL>(doc);
    fieldSource::CFieldSourceMeshFieldElement part;
    // The id is taken from a material that is in the document, so the part does not depend on how
    // the default materials are numbered.
    part.m_matId = doc.m_materials.m_materials.front()->m_id;
    part.m_surfaceIds = {1, 2, 3, 4};
    if (auto* sdef = dynamic_cast<fieldSource::CFieldSourceSDEFCOIL*>(&source))
        sdef->m_sdefParts.push_back(part);
    else
        source.m_parts.push_back(part);
}

// Valid after AddSurface has run, or on a document read from a file with a surface material at the
// end. With a volume material last, the cast throws.
CMaterialPropertySurface& Surface(CTOLVDoc& doc) {
    return dynamic_cast<CMaterialPropertySurface&>(*doc.m_materials.m_materials.back());
}

// Surface ids start at 7 and go up by one for each surface already in the list: the first plate
// gets 7, a second one beside it gets 8. Volume materials fail the cast and do not count.
void AddSurface(CTOLVDoc& doc) {
    int id = 7;
    for (const auto& m : doc.m_materials.m_materials)
        id += dynamic_cast<const CMaterialPropertySurface*>(m.get()) != nullptr;
    auto plate = std::make_unique<CMaterialPropertySurface>(id);
    // A starting value other than zero; the THICKNESS entry of kReals overwrites it, since Store
    // runs after the setup.
    plate->m_thickness = 1.0e-3;
    doc.m_materials.m_materials.push_back(std::move(plate));
}

// A coil of one element of `kind`.
fieldSource::CCoilElem& AddCoil(CTOLVDoc& doc, int kind) {
    // Adds a coil source and gives it exactly one element. Radius and rectangle sizes are filled
    // in whatever the kind is, so the same helper serves the loop over all element kinds. The
    // element is held by pointer, so the returned reference does not depend on the vector's
    // storage.
    AddSource(doc, fieldSource::SOURCE_COIL);
    auto& coil = dynamic_cast<fieldSource::CCoilFieldSource&>(*doc.m_fieldSources.m_sources.back());
    auto element = std::make_unique<fieldSource::CCoilElem>(kind);
    element->m_params[fieldSource::P_RADIUS] = 0.5;
    element->m_rectA = element->m_rectB = element->m_rectW = element->m_rectH = 0.1;
    coil.m_elements.push_back(std::move(element));
    return *coil.m_elements.back();
}

// Last element of the last source. Both lists must be filled, and the source must be a coil,
// otherwise the cast throws.
fieldSource::CCoilElem& Coil(CTOLVDoc& doc) {
    return *dynamic_cast<fieldSource::CCoilFieldSource&>(*doc.m_fieldSources.m_sources.back()).m_elements.back();
}

CModelCyclic& Cyclic(CTOLVDoc& doc) { return doc.m_boundary.m_cyclic; }

// Brings the document to exactly one cyclic direction, with the count m_nCyclic and the list size
// in step. The resize also cuts off a second direction left by an earlier call, while fields of
// the first one that are not set here, such as angle or distance, keep their values.
MultiCyclic& Direction(CTOLVDoc& doc, int type) {
    Cyclic(doc).m_nCyclic = 1;
    Cyclic(doc).m_directions.resize(1);
    Cyclic(doc).m_directions[0].m_type = type;
    return Cyclic(doc).m_directions[0];
}


// A spring or damper of the dynamic motion whose law is a table of one point.
void AddLawTable(CTOLVDoc& doc, int kind) {
    // Fills a law with the two coefficients -1 and 1 and a single point (0, 0). Through SetPoint
    // the law gets the table that LawTable later hands out, so a real under test has a row 0 to be
    // stored in.
    CTimeEvolution law;
    law.m_option = kind;
    law.m_c[0] = -1.0;
    law.m_c[1] = 1.0;
    law.SetPoint(0, 0.0, 0.0);
    // Just one branch of the conditional is evaluated, so Dynamic builds its motion once per call.
    // The spring table kind goes to the springs; every other kind passed in lands among the
    // dampers.
    auto& laws = kind == TIME_EVOLUTION_SPRING_TABLE ? Dynamic(doc).m_springs : Dynamic(doc).m_dampers;
    laws.push_back(law);
}

// Makes the same choice between springs and dampers as AddLawTable but avoids Dynamic, which would
// add a further evolution and motion with each read. It also works on the reopened document, where
// nothing was set up by hand.
CTable& LawTable(CTOLVDoc& doc, int kind) {
    auto& laws = kind == TIME_EVOLUTION_SPRING_TABLE ? doc.m_dynamicTimeEvolution.m_springs
                                                     : doc.m_dynamicTimeEvolution.m_dampers;
    // Needs at least one law of that family with a table; a law without points may have none to
    // dereference.
    return *laws.back().m_pTable;
}

// A B-H curve of one point and, where `impedance`, a nonlinear surface impedance on it.
void AddCurve(CTOLVDoc& doc, bool impedance = false) {
    // The curve has two columns, H in column 0 and B in column 1, and the one row (100, 1). The
    // B-H entries of kReals replace one of these two numbers and leave the other.
    auto curve = std::make_unique<CTable>();
    curve->AllocateColumns(2);
    curve->SetRow(0, 100.0, 1.0);
    doc.m_materials.m_bhCurves.push_back(std::move(curve));
    if (!impedance)
        return;
    // From here on the surface made by AddSurface is the last material, which is what Surface
    // returns. It is linked to curve number 1, the first one in the list, so the curve has to be
    // in the document too.
    AddSurface(doc);
    Surface(doc).m_surfaceType = SURFACE_IMPEDANCE;
    Surface(doc).m_impType = 2;
    Surface(doc).m_bhCurveId = 1;
}

// One printed real: where it is set before the save and read after the open.
struct Real {
    // Shown as the trace of a failure; the format in brackets tells how many digits the value may
    // have.
    const char* name;
    double value; // with as many significant digits as the layout prints
    // Serves both directions: Store writes through the reference in the first document, ReadBack
    // reads through it in the reopened one. It must therefore find the value without help from
    // prepare, which never runs on the reopened document. Entries that work on a table pass
    // nullptr here and set `table` instead; one of the two has to be present.
    std::function<double&(CTOLVDoc&)> place;
    std::function<void(CTOLVDoc&)> prepare = [](CTOLVDoc&) {};
    // A table hands out no reference: its cell is stored and read through the table's own calls.
    std::function<CTable&(CTOLVDoc&)> table = nullptr;
    // Column 0 or 1. Store treats anything but 0 as column 1, and a table row is written with two
    // values.
    int column = 0;
    int row = 0;
};

// Puts the value under test into the prepared document. A given `place` wins; the table route is
// taken when it is empty.
void Store(const Real& real, CTOLVDoc& doc) {
    if (real.place) {
        real.place(doc) = real.value;
        return;
    }
    CTable& table = real.table(doc);
    // SetRow writes a whole row, so both cells are read first and the one not under test goes back
    // unchanged. For the B-H curve's H, the row (100, 1) becomes (1234.56789012, 1).
    double x = table.GetValue(0, real.row);
    double y = table.GetValue(1, real.row);
    (real.column == 0 ? x : y) = real.value;
    table.SetRow(real.row, x, y);
}

// The counterpart of Store: the same choice between `place` and `table`, applied to the document
// that was opened from the file.
double ReadBack(const Real& real, CTOLVDoc& doc) {
    return real.place ? real.place(doc) : real.table(doc).GetValue(real.column, real.row);
}

// Each value fills its format exactly. With %14.8g that is eight significant digits, as in
// -1.2345678e-03; with %14.8e it is nine, as in 1.23456789e+02, because the 8 counts the digits
// after the point; with %19.14lf it is up to fourteen decimals. Fewer digits would let a layout
// that prints too few go unnoticed, and more would be rounded on writing, so the exact comparison
// would fail. An entry without prepare needs nothing beyond the document both steps start from.
const Real kReals[] = {
    {"deform POSITION0 (%14.8g)", -1.2345678e-03, [](CTOLVDoc& d) -> double& { return d.m_motions.m_position0; },
     [](CTOLVDoc& d) { Deform(d); }},
    {"deform POSITION1 (%14.8g)", 23.456789, [](CTOLVDoc& d) -> double& { return d.m_motions.m_position1; },
     [](CTOLVDoc& d) { Deform(d); }},
    {"global motion SUBERI_S (%19.14lf)", 0.12345678901234,
     [](CTOLVDoc& d) -> double& { return d.m_motions.m_globalMotions[0].m_suberiS; }, [](CTOLVDoc& d) { Deform(d); }},
    {"time evolution C3 (%14.8g)", -3.4567891, [](CTOLVDoc& d) -> double& { return Evolution(d).m_c[3]; }},
    {"time evolution PHASE4 (%14.8g)", 12.345678, [](CTOLVDoc& d) -> double& { return Evolution(d).m_phase4; }},
    {"time evolution TCYCLE (%14.8g)", 0.012345678, [](CTOLVDoc& d) -> double& { return Evolution(d).m_tcycle; }},
    {"harmonic period (%14.8g)", 0.023456789,
     [](CTOLVDoc& d) -> double& { return Evolution(d).m_period; },
     [](CTOLVDoc& d) { Evolution(d).m_option = TIME_EVOLUTION_HARMONIC; }},
    {"table CYCLE (%14.8g)", 1.2345678,
     [](CTOLVDoc& d) -> double& { return Evolution(d).m_cycle; },
     [](CTOLVDoc& d) {
         // CYCLE is tested on an evolution of the table kind, and the point (0, 1) keeps that
         // table from being empty.
         Evolution(d).m_option = TIME_EVOLUTION_TABLE;
         Evolution(d).SetPoint(0, 0.0, 1.0);
     }},
    {"coordinate origin (%10.7g)", -1.234567, [](CTOLVDoc& d) -> double& { return d.m_coords.back().m_origin.m_y; },
     [](CTOLVDoc& d) { AddCoord(d); }},
    {"coordinate EX axis (%10.7g)", 0.7071068, [](CTOLVDoc& d) -> double& { return d.m_coords.back().m_ex.m_x; },
     [](CTOLVDoc& d) { AddCoord(d).m_ex = Pt(0, 0.7071068, 0); }},
    {"coordinate EZ axis (%10.7g)", 0.6123457, [](CTOLVDoc& d) -> double& { return d.m_coords.back().m_ez.m_z; },
     [](CTOLVDoc& d) { AddCoord(d).m_ez = Pt(0.7905694, 0, 0); }},
    {"network mutual inductance (%14.8g)", 2.3456789e-04,
     [](CTOLVDoc& d) -> double& { return d.m_network.m_elements.back()->m_value1; },
     [](CTOLVDoc& d) { AddElement(d, NET_M); }},
    {"network resistance (%14.8g)", 45.678912,
     [](CTOLVDoc& d) -> double& { return d.m_network.m_elements.back()->m_value1; },
     [](CTOLVDoc& d) { AddElement(d, NET_R); }},
    {"network diode (%14.8g)", 5.6789123e+06,
     [](CTOLVDoc& d) -> double& { return d.m_network.m_elements.back()->m_value2; },
     [](CTOLVDoc& d) { AddElement(d, NET_D1); }},
    {"network SETV (%19.14lf)", 12.345678,
     [](CTOLVDoc& d) -> double& { return d.m_network.m_elements.back()->m_value1; },
     [](CTOLVDoc& d) { AddElement(d, NET_SETV); }},
    {"network switch off time (%19.14lf)", 0.0012345678,
     [](CTOLVDoc& d) -> double& { return d.m_network.m_elements.back()->m_switchTimes[0].m_offTime; },
     [](CTOLVDoc& d) { AddElement(d, NET_SWITCH).m_switchTimes.resize(1); }},
    {"network switch CYCLE (%10.7lf)", 0.0123457,
     [](CTOLVDoc& d) -> double& { return d.m_network.m_elements.back()->m_cycle; },
     [](CTOLVDoc& d) { AddElement(d, NET_SWITCH).m_switchTimes.resize(1); }},
    // The two factors share one line: each must come back from its own column.
    {"network region factor (%f)", 1.234567, [](CTOLVDoc& d) -> double& { return d.m_network.m_regionFactor; },
     [](CTOLVDoc& d) { AddElement(d, NET_R).m_value1 = 1.0; }},
    {"network region parallel (%f)", 0.345678, [](CTOLVDoc& d) -> double& { return d.m_network.m_regionParallel; },
     [](CTOLVDoc& d) { AddElement(d, NET_R).m_value1 = 1.0; }},
    {"Bn=0 plane (%14.8g)", -0.34567891, [](CTOLVDoc& d) -> double& { return d.m_boundary.m_bn0Planes.back().m_c; },
     [](CTOLVDoc& d) { d.m_boundary.m_bn0Planes.resize(1); d.m_boundary.m_bn0Planes[0].m_cx = 1; }},
    {"At=0 line (%14.8g)", 4.5678912, [](CTOLVDoc& d) -> double& { return d.m_boundary.m_at0Lines.back().m_end.m_y; },
     [](CTOLVDoc& d) { d.m_boundary.m_at0Lines.resize(1); }},
    {"distance judge (%14.8g)", 1.2345678e-05, [](CTOLVDoc& d) -> double& { return d.m_geometry.m_distanceJudge; }},
    {"auto mesh limit (%14.8g)", 0.56789123, [](CTOLVDoc& d) -> double& { return d.m_geometry.m_autoMesh.m_limits[1][2]; }},
    {"material permeability (%9.5g)", 1234.5,
     [](CTOLVDoc& d) -> double& { return d.m_materials.m_materials.front()->m_mu; }},
    {"transient initial time (%9.7g)", 0.1234567, [](CTOLVDoc& d) -> double& { return d.m_stepAndInit.m_initialTime; },
     [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT; }},
    {"AC initial phase (%12.9g)", 12.3456789, [](CTOLVDoc& d) -> double& { return d.m_stepAndInit.m_initialPhase; },
     [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_AC; }},
    {"steady state mesh velocity (%14.8g)", 12.345678,
     [](CTOLVDoc& d) -> double& { return d.m_steadyCurrent.m_regularMeshes[0].m_velocity; },
     [](CTOLVDoc& d) {
         // One regular mesh with two divisions on material 1. The accessor indexes element 0
         // directly, so the list has to be sized before Store runs.
         d.m_simulation.m_analysisType = analysis::ANALYSIS_STEADY_STATE;
         d.m_steadyCurrent.m_regularMeshes.resize(1);
         d.m_steadyCurrent.m_regularMeshes[0].m_nDiv = 2;
         d.m_steadyCurrent.m_regularMeshes[0].m_matIds = {1};
     }},
    {"circuit region factor (%12.9g)", 1.23456789, [](CTOLVDoc& d) -> double& { return d.m_circuit.m_regionFactor; },
     [](CTOLVDoc& d) { AddCircuit(d); }},
    {"circuit initial current (%14.8g)", -2.3456789,
     [](CTOLVDoc& d) -> double& { return d.m_circuit.m_powerSupplies[0].m_initialCurrent; },
     [](CTOLVDoc& d) { AddCircuit(d); }},
    {"circuit inductance (%14.8g)", 3.4567891e-03, [](CTOLVDoc& d) -> double& { return d.m_circuit.m_inductances[0]; },
     [](CTOLVDoc& d) {
         // AddCircuit sets no inductances. The mode is put to 0 and the list gets one entry,
         // because the accessor refers to m_inductances[0] and Store writes straight into it.
         AddCircuit(d);
         d.m_circuit.m_inductanceMode = 0;
         d.m_circuit.m_inductances = {0};
     }},
    {"magnet MY (%14.8g)", -0.45678912, [](CTOLVDoc& d) -> double& { return Magnet(d).m_materials[0].m_m[1]; },
     [](CTOLVDoc& d) { AddMagnet(d); }},
    {"magnet ANGLE (%19.14lf)", 0.12345678, [](CTOLVDoc& d) -> double& { return Magnet(d).m_angle; },
     [](CTOLVDoc& d) { AddMagnet(d).m_inputType = fieldSource::MAGNET_ORDERS; }},
    {"ICCG acceleration factor (%10.7g)", 1.234567, [](CTOLVDoc& d) -> double& { return d.m_iccg.m_accelFactor; }},
    {"AC frequency (%10.5lf)", 123.45678, [](CTOLVDoc& d) -> double& { return d.m_stepAndInit.m_frequency; },
     [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_AC; }},
    {"restart phase (%9.7g)", 12.34567, [](CTOLVDoc& d) -> double& { return d.m_stepAndInit.m_restartPhase; }},
    {"dynamic mass (%19.14lf)", 1.2345678, [](CTOLVDoc& d) -> double& { return d.m_dynamicTimeEvolution.m_mass; },
     [](CTOLVDoc& d) { Dynamic(d); }},
    {"dynamic upper reflection (%19.14lf)", 0.12345678,
     [](CTOLVDoc& d) -> double& { return d.m_dynamicTimeEvolution.m_upperReflection; }, [](CTOLVDoc& d) { Dynamic(d); }},
    {"dynamic region factor (%10.7lf)", 1.2345678,
     [](CTOLVDoc& d) -> double& { return d.m_dynamicTimeEvolution.m_regionFactor; }, [](CTOLVDoc& d) { Dynamic(d); }},
    {"sliding surface FITNESS (%12.9lf)", 0.123456789,
     [](CTOLVDoc& d) -> double& { return Cyclic(d).m_slidingSurfaces.front().m_fitness; },
     [](CTOLVDoc& d) { Cyclic(d).m_slidingSurfaces.resize(1); }},
    {"sliding line SY (%12.9e)", -1.234567891e-02,
     [](CTOLVDoc& d) -> double& { return Cyclic(d).m_slidingSurfaces.front().m_lineStart.m_y; },
     [](CTOLVDoc& d) {
         // Selects the input by line for the sliding surface. The end point is set to (1, 0, 0)
         // and the start's y is then supplied by Store, so the two points differ.
         Cyclic(d).m_lineInput = 1;
         Cyclic(d).m_slidingSurfaces.resize(1);
         Cyclic(d).m_slidingSurfaces.front().m_lineEnd = Pt(1, 0, 0);
     }},
    {"cyclic DY (%12.7e)", 1.2345678e-01, [](CTOLVDoc& d) -> double& { return Cyclic(d).m_directions[0].m_distance.m_y; },
     [](CTOLVDoc& d) { Direction(d, CYCLIC_TRANSLATIONAL).m_distance = Pt(1, 0, 0); }},
    {"cyclic ANGLE (%12.7e)", 12.345678, [](CTOLVDoc& d) -> double& { return Cyclic(d).m_directions[0].m_angle; },
     [](CTOLVDoc& d) { Direction(d, CYCLIC_ROTATIONAL); }},
    {"helical PITCH (%12.7e)", 2.3456789, [](CTOLVDoc& d) -> double& { return Cyclic(d).m_directions[0].m_pitch; },
     [](CTOLVDoc& d) { Direction(d, CYCLIC_HELICAL).m_distance = Pt(0, 0, 1); }},
    {"iron loss FREQUENCY (%14.8g)", 61.234567, [](CTOLVDoc& d) -> double& { return d.m_postOutput.m_ironLossFrequency; },
     [](CTOLVDoc& d) { d.m_postOutput.m_ironLossKind = 1; }},
    {"iron loss ALPHA (%14.8g)", 1.2345678e-03, [](CTOLVDoc& d) -> double& { return d.m_postOutput.m_ironLossAlpha; },
     [](CTOLVDoc& d) { d.m_postOutput.m_ironLossKind = 1; }},
    {"iron loss BETA (%14.8g)", 1.6789123, [](CTOLVDoc& d) -> double& { return d.m_postOutput.m_ironLossBeta; },
     [](CTOLVDoc& d) { d.m_postOutput.m_ironLossKind = 1; }},
    {"iron loss GAMMA (%14.8g)", 2.3456789, [](CTOLVDoc& d) -> double& { return d.m_postOutput.m_ironLossGamma; },
     [](CTOLVDoc& d) { d.m_postOutput.m_ironLossKind = 1; }},
    {"integration point YP (%14.8g)", -2.3456789,
     [](CTOLVDoc& d) -> double& { return d.m_postOutput.m_integPoints.front().m_y; },
     [](CTOLVDoc& d) {
         // The accessor takes front(), so one point must exist before the save and come back after
         // it. Its x is 1 and its y starts at 0, to be replaced by the value under test.
         d.m_postOutput.m_integral = 1;
         d.m_postOutput.m_integPoints = {Pt(1, 0, 0)};
     }},
    {"material iron loss KE (%14.8e)", 1.23456789e+02, [](CTOLVDoc& d) -> double& { return Volume(d).m_ironLoss.m_ke; },
     [](CTOLVDoc& d) { Volume(d).m_ironLossOn = 1; }},
    {"material MU anisotropy FY (%14.8g)", 0.12345678,
     [](CTOLVDoc& d) -> double& { return Volume(d).m_muAnisoFactors.m_y; },
     [](CTOLVDoc& d) {
         // The factors are tested with the anisotropy switched on. The x factor of 1 stays as it
         // is while Store replaces y.
         Volume(d).m_muAniso = 1;
         Volume(d).m_muAnisoFactors = Pt(1, 0, 0);
     }},
    {"electrostatic EPS (%14.8g)", 2.3456789, [](CTOLVDoc& d) -> double& { return Volume(d).m_mu; },
     [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_ELECTROSTATIC; }},
    {"geometry DELTA_Z (%lf)", 1.234567, [](CTOLVDoc& d) -> double& { return d.m_geometry.m_deltaZ; }},
    {"surface material THICKNESS (%14.8g)", 2.3456789e-04, [](CTOLVDoc& d) -> double& { return Surface(d).m_thickness; },
     [](CTOLVDoc& d) { AddSurface(d); }},
    {"surface material SIGMA (%lf)", 1234567.8, [](CTOLVDoc& d) -> double& { return Surface(d).m_sigma; },
     [](CTOLVDoc& d) { AddSurface(d); }},
    {"surface material MUR (%lf)", 1.234567, [](CTOLVDoc& d) -> double& { return Surface(d).m_mu; },
     [](CTOLVDoc& d) { AddSurface(d); }},
    {"coil LOOP current (%14.8e)", 1.23456789e+03, [](CTOLVDoc& d) -> double& { return Coil(d).m_params[fieldSource::P_CURRENT]; },
     [](CTOLVDoc& d) { AddCoil(d, fieldSource::COIL_LOOP); }},
    {"coil LOOP radius (%14.8e)", 0.123456789, [](CTOLVDoc& d) -> double& { return Coil(d).m_params[fieldSource::P_RADIUS]; },
     [](CTOLVDoc& d) { AddCoil(d, fieldSource::COIL_LOOP); }},
    {"coil RECT W (%11.8e)", 1.23456789e-02, [](CTOLVDoc& d) -> double& { return Coil(d).m_rectW; },
     [](CTOLVDoc& d) { AddCoil(d, fieldSource::COIL_RECT); }},
    {"coil RECT CONDUCTIVITY (%14.8e)", 5.67891234e+07, [](CTOLVDoc& d) -> double& { return Coil(d).m_conductivity; },
     [](CTOLVDoc& d) { AddCoil(d, fieldSource::COIL_RECT); }},
    {"SDEFCOIL part CURENT (%14.8g)", -3.4567891e+03,
     [](CTOLVDoc& d) -> double& { return LastSource<fieldSource::CFieldSourceSDEFCOIL>(d).m_sdefParts[0].m_current; },
     [](CTOLVDoc& d) { AddPart(d, fieldSource::SOURCE_SDEFCOIL); }},
    {"PHICOIL part SIGMA (%14.8g)", 5.8123456e+07,
     [](CTOLVDoc& d) -> double& { return LastSource<fieldSource::CFieldSourcePHICOIL>(d).m_parts[0].m_sigma; },
     [](CTOLVDoc& d) { AddPart(d, fieldSource::SOURCE_PHICOIL); }},
    {"SUFCUR current (%14.8g)", -3.4567891e+03,
     [](CTOLVDoc& d) -> double& { return LastSource<fieldSource::CFieldSourceSUFCUR>(d).m_current; },
     [](CTOLVDoc& d) { AddSource(d, fieldSource::SOURCE_SUFCUR); }},
    {"time step DELTA_TIME (%9.7g)", 1.234567e-04, nullptr,
     [](CTOLVDoc& d) {
         d.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
         // Creates row 0 with 10 and 0.001. Store then overwrites column 1, so the 0.001 becomes
         // 1.234567e-04 and the 10 is kept.
         d.m_stepAndInit.SetStep(0, 10, 0.001);
     },
     [](CTOLVDoc& d) -> CTable& { return *d.m_stepAndInit.m_pSteps; }, 1},
    {"further time step DELTA_TIME (%9.7g)", 2.345678e-05, nullptr,
     [](CTOLVDoc& d) {
         // Two equal rows are made and the entry's last number, row 1, points at the second. Only
         // that one receives the value, so a reader that loses the second row or repeats the first
         // cannot return the expected 2.345678e-05.
         d.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
         d.m_stepAndInit.SetStep(0, 10, 0.001);
         d.m_stepAndInit.SetStep(1, 10, 0.001);
     },
     [](CTOLVDoc& d) -> CTable& { return *d.m_stepAndInit.m_pSteps; }, 1, 1},
    {"B-H curve H (%12.8lf)", 1234.56789012, nullptr, [](CTOLVDoc& d) { AddCurve(d); },
     [](CTOLVDoc& d) -> CTable& { return *d.m_materials.m_bhCurves.back(); }, 0},
    {"B-H curve B (%12.8lf)", 1.23456789, nullptr, [](CTOLVDoc& d) { AddCurve(d); },
     [](CTOLVDoc& d) -> CTable& { return *d.m_materials.m_bhCurves.back(); }, 1},
    {"time evolution table TIME (%14.8g)", 0.012345678, nullptr,
     [](CTOLVDoc& d) {
         // TIME is column 0: Store turns the point (0, 1) into (0.012345678, 1).
         Evolution(d).m_option = TIME_EVOLUTION_TABLE;
         Evolution(d).SetPoint(0, 0.0, 1.0);
     },
     [](CTOLVDoc& d) -> CTable& { return *Evolution(d).m_pTable; }, 0},
    {"time evolution table VALUE (%14.8g)", -1.2345678, nullptr,
     [](CTOLVDoc& d) {
         // VALUE is column 1: here the point (0, 1) becomes (0, -1.2345678).
         Evolution(d).m_option = TIME_EVOLUTION_TABLE;
         Evolution(d).SetPoint(0, 0.0, 1.0);
     },
     [](CTOLVDoc& d) -> CTable& { return *Evolution(d).m_pTable; }, 1},
    {"spring table POSITION (%19.14lf)", 0.12345678901234, nullptr,
     [](CTOLVDoc& d) { AddLawTable(d, TIME_EVOLUTION_SPRING_TABLE); },
     [](CTOLVDoc& d) -> CTable& { return LawTable(d, TIME_EVOLUTION_SPRING_TABLE); }, 0},
    {"spring table FORCE (%19.14lf)", -12.34567890123456, nullptr,
     [](CTOLVDoc& d) { AddLawTable(d, TIME_EVOLUTION_SPRING_TABLE); },
     [](CTOLVDoc& d) -> CTable& { return LawTable(d, TIME_EVOLUTION_SPRING_TABLE); }, 1},
    {"damper position table C1 (%19.14lf)", 1.23456789012345, nullptr,
     [](CTOLVDoc& d) { AddLawTable(d, TIME_EVOLUTION_DAMPER_POSITION); },
     [](CTOLVDoc& d) -> CTable& { return LawTable(d, TIME_EVOLUTION_DAMPER_POSITION); }, 1},
    {"damper velocity table VELOCITY (%19.14lf)", -0.01234567890123, nullptr,
     [](CTOLVDoc& d) { AddLawTable(d, TIME_EVOLUTION_DAMPER_VELOCITY); },
     [](CTOLVDoc& d) -> CTable& { return LawTable(d, TIME_EVOLUTION_DAMPER_VELOCITY); }, 0},
    {"motion POSITION0 (%14.8g)", -1.2345678e-02, [](CTOLVDoc& d) -> double& { return d.m_motions.m_position0; },
     [](CTOLVDoc& d) { d.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM; }},
    {"motion POSITION1 (%14.8g)", 2.3456789e-02, [](CTOLVDoc& d) -> double& { return d.m_motions.m_position1; },
     [](CTOLVDoc& d) { d.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM; }},
    {"surface impedance AGARWAL (%19.14lf)", 0.12345678901234, [](CTOLVDoc& d) -> double& { return Surface(d).m_agarwal; },
     [](CTOLVDoc& d) { AddCurve(d, true); }},
    {"surface impedance K (%19.14lf)", 1.23456789012345, [](CTOLVDoc& d) -> double& { return Surface(d).m_kFactor; },
     [](CTOLVDoc& d) { AddCurve(d, true); }},
    {"surface impedance HK (%19.14lf)", 9.87654321098765, [](CTOLVDoc& d) -> double& { return Surface(d).m_hKnee; },
     [](CTOLVDoc& d) { AddCurve(d, true); }},
    {"nonlinear CONV (%5.2g)", 0.0012, [](CTOLVDoc& d) -> double& { return d.m_nonlinear.m_conv; }},
    {"nonlinear RELAXATION (%6.2g)", 0.88, [](CTOLVDoc& d) -> double& { return d.m_nonlinear.m_relaxation; }},
    {"nonlinear ICCG_CONV_RATIO (%6.3g)", 0.0123, [](CTOLVDoc& d) -> double& { return d.m_nonlinear.m_iccgConvRatio; }},
    {"nonlinear CHECK_B (%6.3g)", 1.23, [](CTOLVDoc& d) -> double& { return d.m_nonlinear.m_checkB; }},
};

} // namespace

// For each entry a new document is prepared, given the value, saved, and opened again in a second
// document. Values set by one entry cannot leak into the next, since both documents are made anew
// each time; just the folder is shared and the file overwritten.
TEST(WriterDigits, EveryPrintedRealReadsBackExactly) {
    ScratchDir dir;
    for (const Real& real : kReals) {
        SCOPED_TRACE(real.name);
        // Takes the place of the real platform for this entry and records message texts, so a
        // refused save or open can print its reason through LastText.
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        doc.OnNewDocument();
        doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
        // A save needs a time evolution and a material. The evolution is added here; the material
        // comes from the defaults, with a plain volume as a fallback if they leave the list empty.
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        doc.CreateDefaultMaterials();
        if (doc.m_materials.m_materials.empty())
            doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        // The setup has to come before Store, because many accessors refer to list items or tables
        // that do not exist until it has run.
        real.prepare(doc);
        Store(real, doc);
        // Done after Store, so an element is formatted with the value just put into it. Without
        // network elements the loop does nothing.
        for (const auto& e : doc.m_network.m_elements)
            e->FormatLine();
        const std::string path = (dir / "digits.vdr").string();
        // A failed save or open ends the whole test, and later entries are not tried. A wrong
        // value, by contrast, is reported below and the loop goes on.
        ASSERT_TRUE(doc.OnSaveDocument(path)) << rec.LastText();
        // A second document, not the one just saved: the value it shows had to pass through the
        // file.
        CTOLVDoc read;
        ASSERT_TRUE(read.OnOpenDocument(path)) << rec.LastText();
        // Compared without a tolerance. A decimal number of at most 15 significant digits that is
        // printed with all of them parses to the same double again, so any difference means digits
        // were lost.
        EXPECT_EQ(ReadBack(real, read), real.value);
    }
}

namespace {

// One choice the user makes (a combo's row, a radio button, a check box) that reaches the file:
// each of its values is stored, saved, opened and must come back as itself.
struct Choice {
    // Appears in the failure trace along with the value being tried.
    const char* name;
    // Must not be empty, and first and last should differ: the run beside another item takes its
    // neighbour's value from one of these ends.
    std::vector<int> values;
    // Either writes to an item that prepare has made, or creates the item itself when the choice
    // is the item's own kind, as with coil elements or network elements.
    std::function<void(CTOLVDoc&, int)> set;
    // Reads from the reopened document. Getters for items that may be missing return a number
    // outside the choice's values in place of indexing an empty list: -1 in general, and -9 for
    // the second cyclic antisymmetry, where -1 is a real value.
    std::function<int(CTOLVDoc&)> get;
    std::function<void(CTOLVDoc&)> prepare = [](CTOLVDoc&) {};
    bool alone = false; // one of its kind in a model: never chosen beside an earlier one
};

// Works on its own copy and hands it back, so it can wrap either a Member call or a choice written
// out in braces.
Choice Alone(Choice c) {
    c.alone = true;
    return c;
}

// A choice held in one int member of the model.
Choice Member(const char* name, std::vector<int> values, std::function<int&(CTOLVDoc&)> place,
              std::function<void(CTOLVDoc&)> prepare = [](CTOLVDoc&) {}) {
    // Both lambdas hold a copy of `place`, since they outlive this call. Writing and reading thus
    // go to the same member by construction. The flag `alone` is not listed and keeps its default
    // of false.
    return {name, std::move(values), [place](CTOLVDoc& d, int v) { place(d) = v; },
            [place](CTOLVDoc& d) { return place(d); }, std::move(prepare)};
}

// Both ends are included: Range(-2, 2) gives -2, -1, 0, 1, 2. If last is below first the result is
// empty, and a choice with it would not be tested at all.
std::vector<int> Range(int first, int last) {
    std::vector<int> values;
    for (int v = first; v <= last; ++v)
        values.push_back(v);
    return values;
}

const std::vector<int> kFlag{0, 1};

// The last source through its base class, for members that do not depend on the type; the list
// must not be empty.
fieldSource::CFieldSource& Source(CTOLVDoc& d) { return *d.m_fieldSources.m_sources.back(); }

postProcessor::CPostOutput& Request(CTOLVDoc& d) { return d.m_postOutput; }

// The list is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. Order matters just for reading the output, as each value gets documents
// of its own.
const std::vector<Choice>& Choices() {
    static const std::vector<Choice> choices = {
        // Formulation and solver settings.
        Member("tree gauging", Range(0, 4), [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_treeGauge; }),
        Member("Gauss points", Range(0, 10), [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_gaussIndex; }),
        Member("Hammer points", Range(0, 6), [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_hammerIndex; }),
        Member("points in nonlinear material", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_matPoints; }),
        Member("quadratic node elements", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_nodeOrder; }),
        Member("quadratic edge elements", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_edgeOrder; }),
        Member("metric", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_metric; }),
        Member("regularization", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_regularization; }),
        Member("scaling", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_scaling; }),
        Member("renumbering", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_renumbering; }),
        Member("line search", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_lineSearch; }),
        Member("triangle-quad coupling", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_quadTri; }),
        Member("calculate inductance", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_calcInductance; }),
        Member("thin element", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_thinElement; }),
        Member("parallel option", kFlag, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_parallelOption; }),
        Member("parallel No", {-5, 1, 2, 99}, [](CTOLVDoc& d) -> int& { return d.m_calcOptions.m_parallelNo; }),
        Member("nonlinear initial value", kFlag, [](CTOLVDoc& d) -> int& { return d.m_nonlinear.m_initOption; },
               [](CTOLVDoc& d) { d.m_nonlinear.m_nonLinear = 1; }),
        Member("nonlinear", kFlag, [](CTOLVDoc& d) -> int& { return d.m_nonlinear.m_nonLinear; }),
        // Analysis.
        Member("analysis type", Range(0, 5), [](CTOLVDoc& d) -> int& { return d.m_simulation.m_analysisType; }),
        Alone(Member("motion type", Range(0, 3), [](CTOLVDoc& d) -> int& { return d.m_simulation.m_motionType; },
                     [](CTOLVDoc& d) { Deform(d); })),
        Member("potential", kFlag, [](CTOLVDoc& d) -> int& { return d.m_simulation.m_potential; }),
        Member("temperature dependence", kFlag, [](CTOLVDoc& d) -> int& { return d.m_simulation.m_tempDepend; }),
        Member("nodal force method", kFlag, [](CTOLVDoc& d) -> int& { return d.m_simulation.m_nodalForceMethod; }),
        Member("phi option", kFlag, [](CTOLVDoc& d) -> int& { return d.m_simulation.m_phiOption; }),
        Member("fixed coordinate", kFlag, [](CTOLVDoc& d) -> int& { return d.m_simulation.m_fixedCoordinate; }),
        Member("external connection", Range(0, 2),
               [](CTOLVDoc& d) -> int& { return d.m_simulation.m_externalConnection; },
               [](CTOLVDoc& d) {
                   // Circuit and network are both filled, so each of the three values meets a
                   // document that has data for it. Both helpers also set m_externalConnection,
                   // but the choice is stored after prepare and replaces what they left.
                   AddCircuit(d);
                   AddElement(d, NET_R);
                   // AddElement leaves its element unformatted, and the test of the choices does
                   // not make up for that, so it is done here.
                   for (const auto& e : d.m_network.m_elements)
                       e->FormatLine();
               }),
        Member("restart data type", Range(0, 2), [](CTOLVDoc& d) -> int& { return d.m_stepAndInit.m_dataType; },
               [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT; }),
        Member("three-point difference", kFlag, [](CTOLVDoc& d) -> int& { return d.m_stepAndInit.m_threePoint; },
               [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT; }),
        Member("restart file option", kFlag, [](CTOLVDoc& d) -> int& { return d.m_stepAndInit.m_restartFileOption; },
               [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT; }),
        Member("cyclic steps", kFlag, [](CTOLVDoc& d) -> int& { return d.m_stepAndInit.m_cyclic; },
               [](CTOLVDoc& d) { d.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT; }),
        // Model geometry, boundaries, mesh settings.
        // every mesh format the project names, the block mesh and the comma form included
        Member("input mesh file format", {MESH_BLOCK, mesh::MFF_IDEAS, mesh::MFF_NUBRA, mesh::MFF_NASTRAN, MESH_PRELK,
                                          mesh::MFF_FEMAP, mesh::MFF_VINTA, mesh::MFF_NUBRA_CSV},
               [](CTOLVDoc& d) -> int& { return d.m_geometry.m_inputMeshFile; }),
        Member("length unit", Range(0, 2), [](CTOLVDoc& d) -> int& { return d.m_geometry.m_unit; }),
        Member("meshless", kFlag, [](CTOLVDoc& d) -> int& { return d.m_geometry.m_meshless; }),
        Member("far boundary", Range(0, 3), [](CTOLVDoc& d) -> int& { return d.m_boundary.m_farBoundaryType; }),
        {"first cyclic direction", Range(1, 4),
         [](CTOLVDoc& d, int type) { Direction(d, type).m_angle = 90.0; },
         [](CTOLVDoc& d) { return Cyclic(d).m_directions.empty() ? -1 : Cyclic(d).m_directions[0].m_type; }},
        {"second cyclic direction", Range(1, 4),
         [](CTOLVDoc& d, int type) {
             // A second direction needs a first one. Direction also cuts the list back to one, so
             // when this runs twice on the same document the result is two directions again and
             // not three.
             Direction(d, CYCLIC_ROTATIONAL).m_angle = 90.0;
             // The count is stored apart from the list and has to be raised along with the push
             // below.
             Cyclic(d).m_nCyclic = 2;
             MultiCyclic second;
             second.m_type = type;
             second.m_angle = 45.0;
             Cyclic(d).m_directions.push_back(second);
         },
         [](CTOLVDoc& d) { return Cyclic(d).m_directions.size() < 2 ? -1 : Cyclic(d).m_directions[1].m_type; }},
        Member("first cyclic antisymmetry", kFlag, [](CTOLVDoc& d) -> int& { return Cyclic(d).m_directions[0].m_antisymmetry; },
               [](CTOLVDoc& d) { Direction(d, CYCLIC_ROTATIONAL).m_angle = 90.0; }),
        {"second cyclic antisymmetry", Range(-1, 1),
         [](CTOLVDoc& d, int anti) {
             // The two translations go along x and y, so they are different directions and just
             // the second one carries the antisymmetry under test.
             Direction(d, CYCLIC_TRANSLATIONAL).m_distance = Pt(1, 0, 0);
             Cyclic(d).m_nCyclic = 2;
             MultiCyclic second;
             second.m_type = CYCLIC_TRANSLATIONAL;
             second.m_distance = Pt(0, 1, 0);
             second.m_antisymmetry = anti;
             // The list takes a copy, so type, distance and antisymmetry have to be set before
             // this line.
             Cyclic(d).m_directions.push_back(second);
         },
         [](CTOLVDoc& d) { return Cyclic(d).m_directions.size() < 2 ? -9 : Cyclic(d).m_directions[1].m_antisymmetry; }},
        Member("auto mesh element type", Range(0, 2),
               [](CTOLVDoc& d) -> int& { return d.m_geometry.m_autoMesh.m_elementType; }),
        // Materials.
        Alone({"volume nonlinear", kFlag,
         [](CTOLVDoc& d, int on) {
             // A B-H curve is what makes a material nonlinear in the file.
             if (on) {
                 // AddCurve runs here for the value 1 alone; for 0 the document gets no curve and
                 // the material stays unlinked.
                 AddCurve(d);
                 Volume(d).m_bhCurveId = 1;
             }
             // Written for both values, so the off case does not rely on the default of the flag.
             Volume(d).m_nonlinear = on;
         },
         [](CTOLVDoc& d) { return Volume(d).m_nonlinear; }}),
        Member("volume reduced potential", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_reducedPotential; },
               [](CTOLVDoc& d) { Volume(d).m_potentialNo = 2; }),
        Member("volume thin", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_thin; },
               [](CTOLVDoc& d) { d.m_calcOptions.m_thinElement = 1; }),
        Member("volume anisotropic permeability", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_muAniso; }),
        Member("volume packing", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_packing; },
               [](CTOLVDoc& d) { Volume(d).m_packingFactor = 0.5; }),
        Member("volume anisotropic conductivity", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_sigmaAniso; },
               [](CTOLVDoc& d) { Volume(d).m_sigma = 1.0e6; }),
        Member("volume iron loss", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_ironLossOn; }),
        Member("volume in post file", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_outputInPostFile; }),
        Member("volume integrated", kFlag, [](CTOLVDoc& d) -> int& { return Volume(d).m_bIntegMaterial; },
               [](CTOLVDoc& d) { Request(d).m_integral = 1; }),
        Member("surface type", Range(1, 3), [](CTOLVDoc& d) -> int& { return Surface(d).m_surfaceType; },
               [](CTOLVDoc& d) { AddSurface(d); }),
        Member("surface impedance type", Range(0, 2), [](CTOLVDoc& d) -> int& { return Surface(d).m_impType; },
               [](CTOLVDoc& d) {
                   // Leaves a surface of the impedance type, with impedance type 2 and a curve
                   // behind it. The choice then overwrites the 2 with 0, 1 or 2. Beside another
                   // item, the second surface gets id 8 and refers to curve 1 as well.
                   AddCurve(d, true);
               }),
        // Field sources.
        {"field source type", Range(0, 6),
         [](CTOLVDoc& d, int type) {
             // Types that consist of parts are given one: a material for the magnet, a part for
             // SDEFCOIL and PHICOIL, a loop element for the coil. The remaining types are saved as
             // the factory makes them.
             if (type == fieldSource::SOURCE_MAGNET)
                 AddMagnet(d);
             else if (type == fieldSource::SOURCE_SDEFCOIL || type == fieldSource::SOURCE_PHICOIL)
                 AddPart(d, type);
             else if (type == fieldSource::SOURCE_COIL)
                 AddCoil(d, fieldSource::COIL_LOOP);
             else
                 AddSource(d, type);
         },
         [](CTOLVDoc& d) { return d.m_fieldSources.m_sources.empty() ? -1 : Source(d).m_type; }},
        {"coil element kind", Range(0, fieldSource::kCoilElementKindCount - 1),
         [](CTOLVDoc& d, int kind) { AddCoil(d, kind); }, [](CTOLVDoc& d) { return Coil(d).m_kind; }},
        Member("uniform field A form", Range(0, 2), [](CTOLVDoc& d) -> int& { return Coil(d).m_aForm; },
               [](CTOLVDoc& d) { AddCoil(d, fieldSource::COIL_UNIF); }),
        Member("coil in moving part", kFlag, [](CTOLVDoc& d) -> int& { return Source(d).m_inRotor; },
               [](CTOLVDoc& d) { AddCoil(d, fieldSource::COIL_LOOP); }),
        Member("coil integrated", kFlag, [](CTOLVDoc& d) -> int& { return Source(d).m_bIntegCoil; },
               [](CTOLVDoc& d) {
                   AddCoil(d, fieldSource::COIL_LOOP);
                   // Set together with the coil, because the choice is tried while the integral
                   // output is requested.
                   Request(d).m_integral = 1;
               }),
        Member("magnet input", {fieldSource::MAGNET_REGULAR, fieldSource::MAGNET_ORDERS},
               [](CTOLVDoc& d) -> int& { return Magnet(d).m_inputType; }, [](CTOLVDoc& d) { AddMagnet(d); }),
        Member("ELMCUR current density", kFlag,
               [](CTOLVDoc& d) -> int& {
                   // The class is checked on reading too: if the last source comes back as
                   // something else, the cast throws and the test fails.
                   return dynamic_cast<fieldSource::CFieldSourceELMCUR&>(Source(d)).m_currentDensity;
               },
               [](CTOLVDoc& d) { AddSource(d, fieldSource::SOURCE_ELMCUR); }),
        Member("EPOTSUF potential or charge", kFlag,
               [](CTOLVDoc& d) -> int& {
                   return dynamic_cast<fieldSource::CFieldSourceEPOTSUF&>(Source(d)).m_potOrCharge;
               },
               [](CTOLVDoc& d) { AddSource(d, fieldSource::SOURCE_EPOTSUF); }),
        // Circuits and networks.
        {"network element kind", Range(0, kNetworkElementKindCount - 1),
         [](CTOLVDoc& d, int kind) {
             // All kinds run through the same helper, and two get extra content: a switch needs a
             // switching time and an equation element needs a line of text.
             CExternalConnectionNetworkElement& e = AddElement(d, kind);
             if (kind == NET_SWITCH)
                 e.m_switchTimes.resize(1);
             if (kind == NET_EQ) {
                 e.m_equationLines[0] = "V = R * I;;";
                 // The lines have a count of their own, which must match the number filled in
                 // above.
                 e.m_equationLineCount = 1;
             }
             // Comes last, after the extra content for the kind is in place.
             e.FormatLine();
         },
         [](CTOLVDoc& d) { return d.m_network.m_elements.empty() ? -1 : d.m_network.m_elements.back()->m_kind; }},
        Member("switch phase", kFlag, [](CTOLVDoc& d) -> int& { return d.m_network.m_elements.back()->m_phaseOp; },
               [](CTOLVDoc& d) { AddSwitch(d); }),
        Member("switch time evolution", kFlag, [](CTOLVDoc& d) -> int& { return d.m_network.m_elements.back()->m_timeId; },
               [](CTOLVDoc& d) { AddSwitch(d); }),
        Member("circuit inductance mode", Range(0, 2), [](CTOLVDoc& d) -> int& { return d.m_circuit.m_inductanceMode; },
               [](CTOLVDoc& d) { AddCircuit(d); d.m_circuit.m_inductances = {0}; }),
        Member("circuit resistance mode", Range(0, 2), [](CTOLVDoc& d) -> int& { return d.m_circuit.m_resistanceMode; },
               [](CTOLVDoc& d) { AddCircuit(d); d.m_circuit.m_resistances = {0}; }),
        // The file carries modes 0 and 1, and only beside a mode that is not "none".
        Member("circuit connection mode", kFlag, [](CTOLVDoc& d) -> int& { return d.m_circuit.m_connectionMode; },
               [](CTOLVDoc& d) {
                   AddCircuit(d);
                   // Mode 0 with one inductance supplies the mode other than "none" that the
                   // connection mode needs beside it.
                   d.m_circuit.m_inductanceMode = 0;
                   d.m_circuit.m_inductances = {0};
               }),
        Member("power supply drive", kFlag,
               [](CTOLVDoc& d) -> int& { return d.m_circuit.m_powerSupplies[0].m_currentDriven; },
               [](CTOLVDoc& d) { AddCircuit(d); }),
        // Time evolutions and motions.
        Member("time evolution kind",
               {TIME_EVOLUTION_EQUATION, TIME_EVOLUTION_TABLE, TIME_EVOLUTION_HARMONIC},
               [](CTOLVDoc& d) -> int& { return Evolution(d).m_option; },
               [](CTOLVDoc& d) { Evolution(d).SetPoint(0, 0.0, 1.0); }),
        Alone(Member("dynamic force type", kFlag,
                     [](CTOLVDoc& d) -> int& { return d.m_dynamicTimeEvolution.m_forceType; },
                     [](CTOLVDoc& d) { Dynamic(d); Volume(d).m_dynamicForce = 1; })),
        Alone({"spring law", {TIME_EVOLUTION_SPRING_LINEAR, TIME_EVOLUTION_SPRING_TABLE},
         [](CTOLVDoc& d, int kind) {
             // The table law needs a point and goes through AddLawTable, which calls Dynamic
             // itself. The linear law has no table, so it is pushed as it is after a direct call
             // of Dynamic. Either way the motion is set up once.
             if (kind == TIME_EVOLUTION_SPRING_TABLE) {
                 AddLawTable(d, kind);
             } else {
                 CTimeEvolution law;
                 law.m_option = kind;
                 Dynamic(d).m_springs.push_back(law);
             }
         },
         [](CTOLVDoc& d) { return d.m_dynamicTimeEvolution.m_springs.back().m_option; }}),
        Alone({"damper law",
         {TIME_EVOLUTION_DAMPER_POLYNOMIAL, TIME_EVOLUTION_DAMPER_POSITION, TIME_EVOLUTION_DAMPER_VELOCITY},
         [](CTOLVDoc& d, int kind) {
             // The reverse test of the spring case: two of the three damper laws, position and
             // velocity, are tables, and just the polynomial one is pushed without points.
             if (kind != TIME_EVOLUTION_DAMPER_POLYNOMIAL) {
                 AddLawTable(d, kind);
             } else {
                 CTimeEvolution law;
                 law.m_option = kind;
                 Dynamic(d).m_dampers.push_back(law);
             }
         },
         [](CTOLVDoc& d) { return d.m_dynamicTimeEvolution.m_dampers.back().m_option; }}),
        // The output request.
        Member("post file format", Range(0, 7), [](CTOLVDoc& d) -> int& { return Request(d).m_postFileFormat; }),
        Member("element values", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_elemOut; }),
        Member("node values", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_nodeOut; }),
        Member("surface option", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_surfaceOption; }),
        Member("average", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_average; }),
        Member("wide", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_wide; }),
        Member("mesh file", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_meshFile; }),
        Member("current file", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_currentFile; }),
        Member("magnetic file", Range(0, 2), [](CTOLVDoc& d) -> int& { return Request(d).m_magneticFile; }),
        Member("J x B force file", Range(-2, 2), [](CTOLVDoc& d) -> int& { return Request(d).m_forceJBFile; }),
        Member("nodal force file", Range(-2, 2), [](CTOLVDoc& d) -> int& { return Request(d).m_forceNodalFile; }),
        Member("element file", Range(0, 2), [](CTOLVDoc& d) -> int& { return Request(d).m_elementFile; }),
        Member("magnetization file", Range(-1, 1), [](CTOLVDoc& d) -> int& { return Request(d).m_magnetizationFile; }),
        Member("iron loss file", Range(0, 2), [](CTOLVDoc& d) -> int& { return Request(d).m_ironLossFile; }),
        Member("displacement file", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_displacementFile; }),
        Member("heat file", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_heatFile; }),
        Member("coil force file", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_coilForceFile; }),
        Member("output A", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_outputA; }),
        Member("output V", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_outputV; }),
        Member("magnetic energy", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_magneticEnergy; }),
        Member("Joule loss", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_jouleLoss; }),
        Member("output mesh", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_outputMesh; }),
        Member("iron loss kind", Range(0, 2), [](CTOLVDoc& d) -> int& { return Request(d).m_ironLossKind; }),
        Member("integral B", Range(0, 3), [](CTOLVDoc& d) -> int& { return Request(d).m_integral; }),
        Member("integration option", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_integOption; },
               [](CTOLVDoc& d) { Request(d).m_integral = 1; }),
        Member("mesh input", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_meshInput; },
               [](CTOLVDoc& d) { Request(d).m_integral = 1; }),
        Member("magnetic flux", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_magneticFlux; }),
        Member("current flux", Range(0, 2), [](CTOLVDoc& d) -> int& { return Request(d).m_currentFlux; },
               [](CTOLVDoc& d) { Request(d).m_fluxSurfaces = {-5, 6, 7}; }),
        Member("nodal force", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_nodalForce; }),
        Member("Lorentz force", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_lorentzForce; }),
        Member("symmetry X", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_symmetryX; },
               [](CTOLVDoc& d) { Request(d).m_integral = 1; }),
        Member("symmetry Y", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_symmetryY; },
               [](CTOLVDoc& d) { Request(d).m_integral = 1; }),
        Member("symmetry Z", kFlag, [](CTOLVDoc& d) -> int& { return Request(d).m_symmetryZ; },
               [](CTOLVDoc& d) { Request(d).m_integral = 1; }),
    };
    return choices;
}

} // namespace

// Each value is tried twice, once on its own and once after the same choice was already made with
// another value. The second pass matters for items kept in lists; for a plain member the second
// set simply overwrites the first. After the value is compared, the reopened document is saved
// again and must give the same bytes.
TEST(WriterDigits, EveryChoiceReadsBackAsChosen) {
    ScratchDir dir;
    for (const Choice& choice : Choices())
        for (int value : choice.values)
            for (bool twin : {false, true}) {
                // For these choices a second prepare or set would duplicate things a model has
                // once, such as the motion and evolution made by Dynamic.
                if (twin && choice.alone)
                    continue;
                SCOPED_TRACE(std::string(choice.name) + " = " + std::to_string(value) + (twin ? ", beside another" : ""));
                platform::RecordingPlatform rec;
                CTOLVDoc doc;
                doc.OnNewDocument();
                doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
                doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
                // Given a fixed id so that other items can name it: the switch time evolution
                // choice, for one, stores 0 or 1 as an evolution id.
                doc.m_timeEvolutions.back()->m_timeId = 1;
                doc.CreateDefaultMaterials();
                if (doc.m_materials.m_materials.empty())
                    doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
                // An item of a list chosen beside an earlier one of another value: the file carries
                // each item's own choice, not the first item's for all.
                if (twin) {
                    choice.prepare(doc);
                    // Picks a neighbour that differs from the value under test: the first value,
                    // or the last one if the first is being tested. With the values 0 to 4,
                    // testing 3 puts a 0 beside it, and testing 0 puts a 4.
                    choice.set(doc, value == choice.values.front() ? choice.values.back() : choice.values.front());
                }
                // Run again even after the twin's setup, so that list items are appended a second
                // time. The getters look at the last item, which is the one set on the next line.
                choice.prepare(doc);
                choice.set(doc, value);
                const std::string path = (dir / "choice.vdr").string();
                ASSERT_TRUE(doc.OnSaveDocument(path)) << rec.LastText();
                // Kept in memory, because the second save below goes to the same path and replaces
                // the file.
                const std::string saved = ReadFileBytes(path);
                CTOLVDoc read;
                ASSERT_TRUE(read.OnOpenDocument(path)) << rec.LastText();
                EXPECT_EQ(choice.get(read), value);
                // Saves what was read, not the first document. Equal bytes show that reading kept
                // everything the writer prints, including settings that the getter of this choice
                // does not look at.
                ASSERT_TRUE(read.OnSaveDocument(path)) << rec.LastText();
                EXPECT_EQ(ReadFileBytes(path), saved);
            }
}
