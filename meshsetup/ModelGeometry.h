#pragma once
// meshsetup/: the geometry kind, block mesh, 2D-to-3D expansion, boundaries and symmetry;
// meshsetup/gui/ their pages.
//
// What kind of model the solver builds and where its mesh comes from: the
// INPUT_MESH_FILE and GEOMETRY sections, and whether the block-mesh section is present.

#include "meshsetup/Expansion.h"
#include "meshsetup/ModelAutoMesh.h"

#include <array>
#include <cstdio>
#include <string>

enum GeometryKind {
    GEOMETRY_3D = 0,
    GEOMETRY_2D_Z_INVARIANT = 1,
    GEOMETRY_2D_AXISYMMETRIC = 2,
    GEOMETRY_3D_AXISYM_360 = 3,
    GEOMETRY_3D_FROM_2D_EXPANSION = 4,
};

enum LengthUnit { UNIT_M = 0, UNIT_MM = 1, UNIT_UM = 2 };

// Mesh format 0: the solver builds the block mesh itself and no mesh file is read.
constexpr int MESH_BLOCK = 0;
constexpr int MESH_PRELK = 4;

// The texts of the geometry kinds, as the geometry page lists them.
extern const char* const GeometryKindTexts[5];

class CModelGeometry {
public:
    CModelGeometry();
    virtual ~CModelGeometry() = default;

    // Every default but the mesh file names, which File > New still needs.
    void Reset();

    // motionType is the analysis' motion type: NO_MESHES is written only for a slide motion.
    int WriteInputMeshFile(std::FILE* file, int motionType);
    int ReadInputMeshFile(std::FILE* file, int motionType);
    int WriteGeometry(std::FILE* file) const;
    int ReadGeometry(std::FILE* file);
    // Present only for the block mesh of a model that is not meshless; otherwise 1.
    int WriteAutoMeshSection(std::FILE* file) const;
    int ReadAutoMeshSection(std::FILE* file);
    bool HasAutoMeshSection() const { return m_inputMeshFile == MESH_BLOCK && m_meshless == 0; }

    static bool IsKnownMeshFormat(int format);

    CModelAutoMesh m_autoMesh;
    expansion::CExpansion m_expansion;
    std::array<std::string, 4> m_meshFiles;
    int m_geometryKind = GEOMETRY_3D;
    int m_inputMeshFile = 5;
    int m_unit = UNIT_M;
    double m_deltaZ = 1.0;
    double m_distanceJudge = 0.00001;
    int m_noMeshes = 1;
    int m_meshless = 0;
};
