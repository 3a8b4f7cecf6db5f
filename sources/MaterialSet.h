#pragma once
// Volume and surface materials with their B-H curves: the material list section (with
// THIN_CRITERION) and the B-H curve section of the solver input file.

#include "common/Table.h"
#include "common/ValueTypes.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mesh {
class CMeshData;
}

// Written curve numbers: a material refers to a curve by the curve's own id, while the
// file numbers the curves by their position. Maps an id to position + 1; 0 for none.
class CBHCurveNumbering {
public:
    CBHCurveNumbering() = default;
    explicit CBHCurveNumbering(const std::vector<std::unique_ptr<CTable>>* curves) : m_curves(curves) {}
    int Number(int curveId) const;

private:
    // Without a curve list the ids are written as they stand.
    const std::vector<std::unique_ptr<CTable>>* m_curves = nullptr;
};

class CMaterialIronLoss {
public:
    int Read(std::FILE* file);
    int Write(std::FILE* file) const;

    int m_coordId = 0;
    double m_massDensity = 0.0;
    double m_ke = 0.0;
    double m_kh = 0.0;
};

enum MaterialKind { MATERIAL_VOLUME = 0, MATERIAL_SURFACE = 1 };

class CMaterialProperty {
public:
    virtual ~CMaterialProperty() = default;

    // The ANISOTROPY SIGMA block, when the conductivity carries it.
    int WriteSigmaAnisotropy(std::FILE* file) const;

    int m_id = 0;
    int m_kind = MATERIAL_VOLUME;
    std::string m_typeName = "Volume";
    int m_outputInPostFile = 1;
    int m_bIntegMaterial = 0;
    int m_nodalForceRegion = -1;
    double m_sigma = 0.0;
    double m_mu = 1.0;
    int m_sigmaAniso = 0;
    int m_sigmaAnisoCoordId = 0;
    CPoints m_sigmaAnisoFactors;
    int m_bhCurveId = -1;

protected:
    CMaterialProperty() = default;
};

class CMaterialPropertyVolume : public CMaterialProperty {
public:
    explicit CMaterialPropertyVolume(int id = 0) { m_id = id; }

    // analysisType switches between the magnetic layout (0..3) and the EPS / SIGMA one (4, 5).
    // potentialIds collects the POTENTIAL numbers above 1.
    int Read(std::FILE* file, int analysisType, std::vector<int>* potentialIds);
    int Write(std::FILE* file, int analysisType, const CBHCurveNumbering& curves = {}) const;
    // The lines a volume block reads; raise the text of a bad line.
    void ReadLines(std::FILE* file, int analysisType, std::vector<int>* potentialIds);
    // "REDUCED" or "TOTAL", as the material list shows the potential kind.
    std::string GetPotentialText() const;

    int m_reducedPotential = 0;
    int m_potentialNo = 0;
    int m_nonlinear = 0;
    int m_deformable = 0;
    int m_rigid = 0;
    int m_dynamicForce = 0;
    int m_ironLossOn = 0;
    CMaterialIronLoss m_ironLoss;
    int m_thin = 0;
    int m_muAniso = 0;
    int m_muAnisoCoordId = 0;
    CPoints m_muAnisoFactors;
    int m_packing = 0;
    double m_packingFactor = 1.0;
    int m_packingCoordId = 0;
    CPoints m_packingDirection;
    int m_bhMuAniso = 0;
    int m_bhCurveIdX = 0;
    int m_bhCurveIdY = 0;
    int m_bhCurveIdZ = 0;
};

enum SurfaceMaterialType { SURFACE_IMPEDANCE = 1, SURFACE_GAP = 2, SURFACE_PLATE = 3 };
// IMP_TYPE of a surface impedance: 0 linear to 4 linear plus nonlinear with sinusoidal E.
inline constexpr int kMaxImpType = 4;

class CMaterialPropertySurface : public CMaterialProperty {
public:
    explicit CMaterialPropertySurface(int id = 0) {
        m_id = id;
        m_kind = MATERIAL_SURFACE;
        m_typeName = "Surface";
        m_sigma = 1000000.0;
    }

    int Read(std::FILE* file);
    int Write(std::FILE* file, const CBHCurveNumbering& curves = {}) const;
    void ReadLines(std::FILE* file);
    // The surface TYPE as the material list shows it; empty for an unknown type.
    std::string GetTypeText() const;

    int m_surfaceType = SURFACE_PLATE;
    int m_impType = 0;
    double m_thickness = 0.0;
    double m_agarwal = 0.0;
    double m_kFactor = 0.0;
    double m_hKnee = 1000.0;
};

class CMaterialSet {
public:
    CMaterialSet() = default;
    virtual ~CMaterialSet() = default;
    CMaterialSet(const CMaterialSet&) = delete;
    CMaterialSet& operator=(const CMaterialSet&) = delete;

    // Empties the set: EXTEND_TOTAL 0, every material and curve deleted.
    void Reset();

    // The material list section and, with thin elements, the THIN_CRITERION block.
    // Read returns 1, or 0 after its message; materials read before a failure stay.
    int Read(std::FILE* file, int analysisType, bool thinElement, std::vector<int>* potentialIds);
    int Write(std::FILE* file, int analysisType, bool thinElement);
    int ReadBHCurves(std::FILE* file);
    // Each (material id, curve id) where a material names a B-H curve that the set does not hold.
    std::vector<std::pair<int, int>> MissingCurves() const;
    int WriteBHCurves(std::FILE* file) const;
    int ReadThinCriterion(std::FILE* file);
    int WriteThinCriterion(std::FILE* file);

    // One volume material per mesh domain of a new project (two for a block mesh).
    void CreateDefaultMaterials(mesh::CMeshData& mesh, int geometryKind, int inputMeshFile);

    int GetVolumeMaterialCount() const;
    CMaterialPropertyVolume* GetVolumeMaterial(int n) const;
    int GetSurfaceMaterialCount() const;
    CMaterialProperty* FindMaterial(int kind, int id) const;
    // Another material of m's kind with m's id, or nullptr.
    const CMaterialProperty* OtherWithId(const CMaterialProperty& m) const;
    // "volume" or "surface".
    static const char* KindWord(int kind);
    // "More than one volume material has the ID 3" for each id that materials of one kind share:
    // the file holds them, but the solver would take one for the other.
    std::vector<std::string> SharedIdProblems() const;
    // Deletes the material at a valid index; an index outside the list changes nothing.
    void RemoveAt(int index);

    std::vector<std::unique_ptr<CMaterialProperty>> m_materials;
    std::vector<std::unique_ptr<CTable>> m_bhCurves;
    int m_extendTotal = 0;
    double m_thinCriterion = 0.0;
    int m_thinCount = 0;
};
