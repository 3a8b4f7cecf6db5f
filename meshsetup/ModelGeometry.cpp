/*
 * Writes and reads back the text sections that say where the mesh comes from and what geometry
 * kind is modelled. Each reader takes one value line, scans it into locals and copies accepted
 * values to the members; a missing line or one without a first number becomes a SectionError,
 * shown as a message and returned as 0. The input mesh section has to be read before the block
 * mesh section, because its format and meshless flag decide whether the latter exists.
 */
#include "meshsetup/ModelGeometry.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"

using sectionio::NeedLine;
using sectionio::SectionError;

namespace {
constexpr int kSlideMotion = 2;
}

// Each text starts with the value of its GeometryKind and stands at that index, so a new kind
// needs its text in the same position.
const char* const GeometryKindTexts[5] = {"0. 3D", "1. 2D Z-invariant", "2. 2D Axisymmetric",
                                          "3. 3D Axisym. from 360 rot.", "4. 3D from 2D Expansion"};

CModelGeometry::CModelGeometry() { Reset(); }

void CModelGeometry::Reset() {
    m_geometryKind = GEOMETRY_3D;
    m_inputMeshFile = 5;
    m_unit = UNIT_M;
    m_deltaZ = 1.0;
    m_distanceJudge = 0.00001;
    m_noMeshes = 1;
    m_meshless = 0;
    m_autoMesh.Reset();
    m_expansion.Clear();
}

bool CModelGeometry::IsKnownMeshFormat(int format) { return (format >= 0 && format <= 6) || format == 12; }

// For a slide motion this raises m_noMeshes itself to at least 2, so saving can change the model.
// For other motions the file gets 0 while the member keeps its value.
int CModelGeometry::WriteInputMeshFile(std::FILE* file, int motionType) {
    int meshes = 0;
    if (motionType == kSlideMotion) {
        if (m_noMeshes < 2)
            m_noMeshes = 2;
        meshes = m_noMeshes;
    }
    std::fputs("* INPUT_MESH_FILE *  UNIT  *   NO_MESHES * MESHLESS *\n", file);
    std::fprintf(file, "       %3d           %2d         %2d               %d\n", m_inputMeshFile, m_unit, meshes,
                 m_meshless);
    // The stream's error flag is sticky, so a failure of an earlier write to the same file also
    // gives 0 here.
    return std::ferror(file) ? 0 : 1;
}

int CModelGeometry::ReadInputMeshFile(std::FILE* file, int motionType) {
    try {
        std::string line = NeedLine(file, "* INPUT_MESH_FILE *");
        // Values the line does not supply stay 0: a line holding only "5" is read as format 5,
        // metres and not meshless.
        int v[4] = {0, 0, 0, 0};
        const int read = ScanLine(line.c_str(), "%d%d%d%d", &v[0], &v[1], &v[2], &v[3]);
        if (read < 1)
            throw SectionError{"* INPUT_MESH_FILE *"};
        sectionio::TellShort(read, 4, line);
        // Format and unit choose the mesh reader, the file name and the scaling: a value
        // outside the known ones is refused and the previous one stays.
        if (IsKnownMeshFormat(v[0]))
            m_inputMeshFile = v[0];
        else
            platform::MessageBox("Wrong input mesh file format", platform::MB_OK);
        if (v[1] >= UNIT_M && v[1] <= UNIT_UM)
            m_unit = v[1];
        else
            platform::MessageBox("Wrong length unit", platform::MB_OK);
        // As the solver reads them: NO_MESHES outside 1..3 is 0 (a slide motion is saved with
        // 2 then), MESHLESS anything but 1 is 0; without a slide motion there is one mesh.
        if (motionType == kSlideMotion)
            m_noMeshes = sectionio::InRangeOr(v[2], 0, 3, 0, "NO_MESHES");
        else
            m_noMeshes = 1;
        m_meshless = sectionio::InRangeOr(v[3], 0, 1, 0, "MESHLESS");
    } catch (const SectionError& e) {
        sectionio::ShowSectionError("Error reading data file: %s", e.text);
        return 0;
    }
    return 1;
}

int CModelGeometry::WriteGeometry(std::FILE* file) const {
    std::fputs("* GEOMETRY * DELTA_Z(m) or DELTA_THETA(deg)*\n", file);
    std::fprintf(file, "    %2d           %lf\n", m_geometryKind, m_deltaZ);
    return std::ferror(file) ? 0 : 1;
}

// A refused kind shows a message and keeps the old one, but the delta is still stored and the
// result is 1.
int CModelGeometry::ReadGeometry(std::FILE* file) {
    try {
        std::string line = NeedLine(file, "* GEOMETRY * DELTA_Z(m) or DELTA_THETA(deg)*");
        int kind = 0;
        double delta = 0.0;
        const int read = ScanLine(line.c_str(), "%d%lf", &kind, &delta);
        if (read < 1)
            throw SectionError{"* GEOMETRY * DELTA_Z(m) or DELTA_THETA(deg)*"};
        sectionio::TellShort(read, 2, line);
        if (kind >= GEOMETRY_3D && kind <= GEOMETRY_3D_FROM_2D_EXPANSION)
            m_geometryKind = kind;
        else
            platform::MessageBox("Wrong geometry type", platform::MB_OK);
        m_deltaZ = delta;
    } catch (const SectionError& e) {
        sectionio::ShowSectionError("Error reading data file: %s", e.text);
        return 0;
    }
    return 1;
}

int CModelGeometry::WriteAutoMeshSection(std::FILE* file) const {
    return HasAutoMeshSection() ? m_autoMesh.WriteAutoMesh(file) : 1;
}

// Returning 1 without touching the file lets the caller treat an absent section as success.
int CModelGeometry::ReadAutoMeshSection(std::FILE* file) {
    return HasAutoMeshSection() ? m_autoMesh.ReadAutoMesh(file) : 1;
}
