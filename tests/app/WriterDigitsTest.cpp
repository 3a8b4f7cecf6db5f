// Every real a section prints keeps the digits its layout carries: a value with that many
// significant digits (eight for "%14.8g", seven for "%10.7g" ...) comes back from File > Save
// and File > Open exactly.

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "analysis/AnalysisSimulation.h"
#include "analysis/TimeEvolution.h"
#include "app/TOLVDoc.h"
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

CExternalConnectionNetworkElement& AddElement(CTOLVDoc& doc, int kind) {
    doc.m_simulation.m_externalConnection = analysis::EXTERNAL_NETWORK;
    auto e = std::make_unique<CExternalConnectionNetworkElement>();
    e->m_kind = kind;
    e->m_id = static_cast<int>(doc.m_network.m_elements.size()) + 1;
    e->m_startNode = 1;
    e->m_endNode = 2;
    doc.m_network.m_elements.push_back(std::move(e));
    return *doc.m_network.m_elements.back();
}

CCoord& AddCoord(CTOLVDoc& doc) {
    CCoord c;
    c.m_id = 2;
    doc.m_coords.push_back(c);
    return doc.m_coords.back();
}

// A circuit of one field source and one power supply.
void AddCircuit(CTOLVDoc& doc) {
    doc.m_simulation.m_externalConnection = analysis::EXTERNAL_CIRCUIT;
    auto source = fieldSource::CreateFieldSource(0);
    source->m_seriesNo = 1;
    doc.m_fieldSources.Append(std::move(source));
    doc.m_circuit.m_series.resize(1);
    doc.m_circuit.m_series[0].m_first = 1;
    doc.m_circuit.m_powerSupplies.resize(1);
    doc.m_circuit.m_connections = {1};
}

fieldSource::CFieldSourceMAGNET& AddMagnet(CTOLVDoc& doc) {
    auto magnet = std::make_unique<fieldSource::CFieldSourceMAGNET>();
    magnet->m_type = fieldSource::SOURCE_MAGNET;
    magnet->m_seriesNo = 1;
    magnet->m_materials.resize(1);
    magnet->m_materials[0].m_matId = 1;
    auto& added = *magnet;
    doc.m_fieldSources.m_sources.push_back(std::move(magnet));
    return added;
}

fieldSource::CFieldSourceMAGNET& Magnet(CTOLVDoc& doc) {
    return dynamic_cast<fieldSource::CFieldSourceMAGNET&>(*doc.m_fieldSources.m_sources.back());
}

CTimeEvolution& Evolution(CTOLVDoc& doc) { return *doc.m_timeEvolutions.front(); }

CMaterialPropertyVolume& Volume(CTOLVDoc& doc) {
    return dynamic_cast<CMaterialPropertyVolume&>(*doc.m_materials.m_materials.front());
}

// A motion driven by a dynamic time evolution.
CTimeEvolutionDynamic& Dynamic(CTOLVDoc& doc) {
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
    doc.m_simulation.m_motionType = analysis::MOTION_SOURCE;
    doc.m_simulation.m_dynamicMotion = 1;
    auto dynamic = std::make_unique<CTimeEvolution>();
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
    doc.m_simulation.m_analysisType = analysis::ANALYSIS_TRANSIENT;
    doc.m_simulation.m_motionType = analysis::MOTION_MESH_DEFORM;
    CMotion motion;
    motion.m_xTimeId = doc.m_timeEvolutions.front()->m_timeId;
    doc.m_motions.m_motions.push_back(motion);
    CMotionGlobal global;
    global.m_id = 1;
    doc.m_motions.m_globalMotions.push_back(global);
}

void AddSource(CTOLVDoc& doc, int type) {
    auto source = fieldSource::CreateFieldSource(type);
    source->m_seriesNo = 1;
    doc.m_fieldSources.Append(std::move(source));
}

template <class Source>
Source& LastSource(CTOLVDoc& doc) {
    return dynamic_cast<Source&>(*doc.m_fieldSources.m_sources.back());
}

// An SDEFCOIL or PHICOIL of one part on the first volume material.
void AddPart(CTOLVDoc& doc, int type) {
    AddSource(doc, type);
    auto& source = LastSource<fieldSource::CFieldSourcePHICOIL>(doc);
    fieldSource::CFieldSourceMeshFieldElement part;
    part.m_matId = doc.m_materials.m_materials.front()->m_id;
    part.m_surfaceIds = {1, 2, 3, 4};
    if (auto* sdef = dynamic_cast<fieldSource::CFieldSourceSDEFCOIL*>(&source))
        sdef->m_sdefParts.push_back(part);
    else
        source.m_parts.push_back(part);
}

CMaterialPropertySurface& Surface(CTOLVDoc& doc) {
    return dynamic_cast<CMaterialPropertySurface&>(*doc.m_materials.m_materials.back());
}

void AddSurface(CTOLVDoc& doc) {
    auto plate = std::make_unique<CMaterialPropertySurface>(7);
    plate->m_thickness = 1.0e-3;
    doc.m_materials.m_materials.push_back(std::move(plate));
}

// A coil of one element of `kind`.
fieldSource::CCoilElem& AddCoil(CTOLVDoc& doc, int kind) {
    AddSource(doc, fieldSource::SOURCE_COIL);
    auto& coil = dynamic_cast<fieldSource::CCoilFieldSource&>(*doc.m_fieldSources.m_sources.back());
    auto element = std::make_unique<fieldSource::CCoilElem>(kind);
    element->m_params[fieldSource::P_RADIUS] = 0.5;
    element->m_rectA = element->m_rectB = element->m_rectW = element->m_rectH = 0.1;
    coil.m_elements.push_back(std::move(element));
    return *coil.m_elements.back();
}

fieldSource::CCoilElem& Coil(CTOLVDoc& doc) {
    return *dynamic_cast<fieldSource::CCoilFieldSource&>(*doc.m_fieldSources.m_sources.back()).m_elements.back();
}

CModelCyclic& Cyclic(CTOLVDoc& doc) { return doc.m_boundary.m_cyclic; }

MultiCyclic& Direction(CTOLVDoc& doc, int type) {
    Cyclic(doc).m_nCyclic = 1;
    Cyclic(doc).m_directions.resize(1);
    Cyclic(doc).m_directions[0].m_type = type;
    return Cyclic(doc).m_directions[0];
}


// A spring or damper of the dynamic motion whose law is a table of one point.
void AddLawTable(CTOLVDoc& doc, int kind) {
    CTimeEvolution law;
    law.m_option = kind;
    law.m_c[0] = -1.0;
    law.m_c[1] = 1.0;
    law.SetPoint(0, 0.0, 0.0);
    auto& laws = kind == TIME_EVOLUTION_SPRING_TABLE ? Dynamic(doc).m_springs : Dynamic(doc).m_dampers;
    laws.push_back(law);
}

CTable& LawTable(CTOLVDoc& doc, int kind) {
    auto& laws = kind == TIME_EVOLUTION_SPRING_TABLE ? doc.m_dynamicTimeEvolution.m_springs
                                                     : doc.m_dynamicTimeEvolution.m_dampers;
    return *laws.back().m_pTable;
}

// A B-H curve of one point and, where `impedance`, a nonlinear surface impedance on it.
void AddCurve(CTOLVDoc& doc, bool impedance = false) {
    auto curve = std::make_unique<CTable>();
    curve->AllocateColumns(2);
    curve->SetRow(0, 100.0, 1.0);
    doc.m_materials.m_bhCurves.push_back(std::move(curve));
    if (!impedance)
        return;
    AddSurface(doc);
    Surface(doc).m_surfaceType = SURFACE_IMPEDANCE;
    Surface(doc).m_impType = 2;
    Surface(doc).m_bhCurveId = 1;
}

// One printed real: where it is set before the save and read after the open.
struct Real {
    const char* name;
    double value; // with as many significant digits as the layout prints
    std::function<double&(CTOLVDoc&)> place;
    std::function<void(CTOLVDoc&)> prepare = [](CTOLVDoc&) {};
    // A table hands out no reference: its cell is stored and read through the table's own calls.
    std::function<CTable&(CTOLVDoc&)> table = nullptr;
    int column = 0;
    int row = 0;
};

void Store(const Real& real, CTOLVDoc& doc) {
    if (real.place) {
        real.place(doc) = real.value;
        return;
    }
    CTable& table = real.table(doc);
    double x = table.GetValue(0, real.row);
    double y = table.GetValue(1, real.row);
    (real.column == 0 ? x : y) = real.value;
    table.SetRow(real.row, x, y);
}

double ReadBack(const Real& real, CTOLVDoc& doc) {
    return real.place ? real.place(doc) : real.table(doc).GetValue(real.column, real.row);
}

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
    {"iron loss ALPHA (%14.8g)", 1.2345678e-03, [](CTOLVDoc& d) -> double& { return d.m_postOutput.m_ironLossAlpha; },
     [](CTOLVDoc& d) { d.m_postOutput.m_ironLossKind = 1; }},
    {"integration point YP (%14.8g)", -2.3456789,
     [](CTOLVDoc& d) -> double& { return d.m_postOutput.m_integPoints.front().m_y; },
     [](CTOLVDoc& d) {
         d.m_postOutput.m_integral = 1;
         d.m_postOutput.m_integPoints = {Pt(1, 0, 0)};
     }},
    {"material iron loss KE (%14.8e)", 1.23456789e+02, [](CTOLVDoc& d) -> double& { return Volume(d).m_ironLoss.m_ke; },
     [](CTOLVDoc& d) { Volume(d).m_ironLossOn = 1; }},
    {"material MU anisotropy FY (%14.8g)", 0.12345678,
     [](CTOLVDoc& d) -> double& { return Volume(d).m_muAnisoFactors.m_y; },
     [](CTOLVDoc& d) {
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
         d.m_stepAndInit.SetStep(0, 10, 0.001);
     },
     [](CTOLVDoc& d) -> CTable& { return *d.m_stepAndInit.m_pSteps; }, 1},
    {"further time step DELTA_TIME (%9.7g)", 2.345678e-05, nullptr,
     [](CTOLVDoc& d) {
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
         Evolution(d).m_option = TIME_EVOLUTION_TABLE;
         Evolution(d).SetPoint(0, 0.0, 1.0);
     },
     [](CTOLVDoc& d) -> CTable& { return *Evolution(d).m_pTable; }, 0},
    {"time evolution table VALUE (%14.8g)", -1.2345678, nullptr,
     [](CTOLVDoc& d) {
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

TEST(WriterDigits, EveryPrintedRealReadsBackExactly) {
    ScratchDir dir;
    for (const Real& real : kReals) {
        SCOPED_TRACE(real.name);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        doc.OnNewDocument();
        doc.m_geometry.m_inputMeshFile = MESH_BLOCK;
        doc.m_timeEvolutions.push_back(std::make_unique<CTimeEvolution>());
        doc.CreateDefaultMaterials();
        if (doc.m_materials.m_materials.empty())
            doc.m_materials.m_materials.push_back(std::make_unique<CMaterialPropertyVolume>(1));
        real.prepare(doc);
        Store(real, doc);
        for (const auto& e : doc.m_network.m_elements)
            e->FormatLine();
        const std::string path = (dir / "digits.vdr").string();
        ASSERT_TRUE(doc.OnSaveDocument(path)) << rec.LastText();
        CTOLVDoc read;
        ASSERT_TRUE(read.OnOpenDocument(path)) << rec.LastText();
        EXPECT_EQ(ReadBack(real, read), real.value);
    }
}
