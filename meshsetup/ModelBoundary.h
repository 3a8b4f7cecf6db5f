#pragma once
// Far boundary, BN0 / HT0 planes and AT0 lines: the FAR_BOUNDARY_CONDITION section,
// which carries the CYCLIC section of its cyclic symmetry at its end.

#include "common/ValueTypes.h"
#include "meshsetup/ModelCyclic.h"

#include <cstdio>
#include <vector>

enum FarBoundaryType { FAR_DIRICHLET = 0, FAR_NEUMANN = 1, FAR_INFINITE = 2, FAR_NEUMANN_COIL = 3 };

class CModelBoundary {
public:
    CModelBoundary();
    virtual ~CModelBoundary() = default;

    void Reset();

    // distanceJudge is the geometry's DISTANCE_JUDGE, written and read in this section.
    int WriteBoundary(std::FILE* file, double distanceJudge, double release);
    // Returns 1 when this section and the CYCLIC section read; 0 after the message.
    int ReadBoundary(std::FILE* file, int analysisType, double release, double& distanceJudge);

    int WriteCyclicSection(std::FILE* file, double release) { return m_cyclic.WriteCyclic(file, release); }
    int ReadCyclicSection(std::FILE* file, double release) { return m_cyclic.ReadCyclic(file, release); }

    std::vector<CPlane> m_bn0Planes;
    std::vector<CPlane> m_ht0Planes;
    std::vector<CLine> m_at0Lines;
    CModelCyclic m_cyclic;
    int m_farBoundaryType = FAR_DIRICHLET;
    int m_noBeTerms = 3;
    double m_beCenterX = 1.0;
    double m_beCenterY = 1.0;
    double m_beCenterZ = 1.0;
    int m_showInMeshView = 0;

private:
    void ReadLines(std::FILE* file, int analysisType, double& distanceJudge);
};
