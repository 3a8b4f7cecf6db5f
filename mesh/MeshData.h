#pragma once
// mesh/: the mesh model and its topology, and one reader per mesh format on one load frame.
//
// The one finite-element mesh of the project: nodes, volume, surface and edge elements, the
// property list, the id tables, and what the topology derives from them (free surfaces, free
// edges, normals, per-node face incidence). The drawing code reads the members directly.

#include "mesh/MeshAllocator.h"
#include "mesh/MeshElement.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace mesh {

// Mesh file format codes.
enum MeshFileFormat : int {
    MFF_IDEAS = 1,
    MFF_NUBRA = 2,
    MFF_NASTRAN = 3,
    MFF_FEMAP = 5,
    MFF_VINTA = 6,
    MFF_NUBRA_CSV = 12,
};

// Face numbers using each node, in one block: node n's are faces[start[n]] up to
// faces[start[n + 1]]. Empty until built; then size() is the node count.
struct CNodeIncidence {
    CMeshArray<std::uint32_t> start;
    CMeshArray<int> faces;
    std::size_t size() const { return start.empty() ? 0 : start.size() - 1; }
    bool empty() const { return start.empty(); }
    void swap(CNodeIncidence& other) noexcept {
        start.swap(other.start);
        faces.swap(other.faces);
    }
};

class CMeshData {
public:
    CMeshData();
    CMeshData(const CMeshData&) = default;
    CMeshData& operator=(const CMeshData&) = default;
    CMeshData(CMeshData&&) noexcept = default;
    CMeshData& operator=(CMeshData&&) noexcept = default;
    virtual ~CMeshData();

    // --- lifecycle
    // Releases nodes, elements, derived data and tables; keeps the property list, the unit
    // scale, the largest ids, the previous counts and the bounding box. Ready becomes 0.
    void FreeMesh();
    // Back to the constructed state.
    void ResetMesh();
    void ComputeBoundingBox();
    bool HasNoElements() const;
    bool HasNoSurfaceElements() const;

    // --- filling (used by the readers)
    void SetNodeCount(int count) { m_nodeCount = count; }
    void SetElementCounts(int volumes, int surfaces, int edges);
    void SetUnitScale(float scale) { m_unitScale = scale; }
    // Allocation at the counts and largest ids of a browse pass; 1 on success, 0 after a
    // message. Tables are sized by the largest id, so ids far sparser than the records they
    // number are refused rather than allocated.
    int AllocateNodes();
    int AllocateElements();
    // Growth for a file appended behind the mesh held (the counts already raised).
    int ReallocateNodes();
    int ReallocateElements();
    // Turns the node ids of the elements added since the previous counts into node positions.
    // Returns the id of the first element naming a node that does not exist (with that node
    // id in *badNodeId), or 0 when every node was found.
    int FixNodeIndexes(long long* badNodeId = nullptr);
    // The elements added since the previous counts, volumes then surfaces then edges, in
    // pieces that threads may work on.
    struct CElementPart {
        CMeshArray<CMeshElement>* elements;
        std::size_t from, to;
    };
    std::vector<CElementPart> NewElementParts();
    void AddNodePropertyId(int nodeId, int propertyId);

    // --- queries
    // Position of a node / sequence number of an element by id; -1 for an id not held.
    int NodePosById(long long id) const;
    int ElemSeqById(long long id) const;
    const CPropertyIdList* GetNodePropertyIds(int nodeId) const;
    int GetElementPropertyId(int elementId) const;
    int TotalElementCount() const { return m_volumeCount + m_surfaceCount + m_edgeCount; }

    // --- property list (linear searches, the first entry with the id wins)
    int FindOrAddProperty(int propertyId, int dimension);
    int FindOrAddMeshProperty(int propertyId, int dimension, int meshNumber);
    int FindPropertyIndex(int propertyId) const;
    int GetPropertyDimension(int propertyId) const;
    int GetPropertyMeshNumber(int propertyId) const;
    void ShowAllProperties();
    // Colour of a property entry and its inverse for outlines (0xFFFFFF - colour).
    COLORREF PropertyColour(int propertyIndex) const;
    COLORREF InversePropertyColour(int propertyIndex) const;

    // --- topology (MeshTopology.cpp)
    // Face f of the volume element at position pos: code 203 or 204 and its node positions
    // (the fourth -1 for a triangle); -1 when the code has no such face.
    int GetVolumeFace(int pos, int f, int nodes[4]) const;
    static int VolumeFaceCount(int code);
    // Replaces the volume elements by their free surfaces (outer faces and both sides of
    // faces between different properties), then releases the volume array. 1 done, 0 failed.
    // The faces are matched a range of nodes at a time, each range listing at most about
    // facesPerPass elements (an element once for each of its faces' smallest nodes), the ranges
    // on several threads (the result depends on neither). 0 chooses about 16 ranges a thread.
    int ExtractFreeSurfaces(std::size_t facesPerPass = 0);
    // Free edges of the surface elements: the outline and the lines between properties.
    int ExtractFreeEdges();
    int BuildNodeElementIncidence();
    // Faces (free surface i, then surface element j as m_freeSurfaceCount + j) using a node.
    std::span<const int> GetNodeIncidence(int nodePos) const;
    void PrepareNormals();
    float NodeDistance(int a, int b) const;
    int CheckCoincidentNodes();

    // --- export (MeshWriter.cpp): the NUBRA layout. Closes the file; 1 written, 0 failed.
    int WriteMeshFile(std::FILE* file) const;
    int WriteMeshFile(const std::filesystem::path& path) const;

    // --- members, read directly by drawing, lists and results
    int m_ready = 1;
    int m_nodeCount = 0;
    int m_volumeCount = 0; // kept after extraction released the volume array
    int m_surfaceCount = 0;
    int m_edgeCount = 0;
    int m_freeSurfaceCount = 0;
    int m_freeEdgeCount = 0;
    int m_workFaceCount = 0; // distinct faces met by the last free-surface extraction
    int m_workEdgeCount = 0; // distinct edges met by the last free-edge extraction
    float m_unitScale = 1.f;
    int m_maxNodeId = -1;
    int m_maxElementId = -1;
    double m_minX = 0, m_minY = 0, m_minZ = 0, m_maxX = 0, m_maxY = 0, m_maxZ = 0;

    CMeshArray<CMeshNode> m_pNodes;
    CMeshArray<int> m_pNodePosById;   // [id-1]: node position, -1 when unused
    CMeshArray<int> m_pElemSeqById;   // [id-1]: sequence number among all element records
    CMeshArray<int> m_pElemPosById;   // [id-1]: position in the array m_pElemKindById names
    CMeshArray<int> m_pElemKindById; // [id-1]: MeshElementKind
    CMeshArray<int> m_pNodeIdByPos;   // [pos]: node id

    CNodeIncidence m_ppNodeIncidence; // face numbers using each node

    CMeshArray<CMeshElement> m_pVolumes;
    CMeshArray<CMeshElement> m_pFreeSurfaces;
    CMeshArray<CMeshElement> m_pSurfaces;
    CMeshArray<CMeshElement> m_pFreeEdges;
    CMeshArray<CMeshElement> m_pEdges;

    int m_prevNodeCount = 0;
    int m_prevEdgeCount = 0;
    int m_prevSurfaceCount = 0;
    int m_prevVolumeCount = 0;

    std::vector<CMeshPropertyData> m_properties;
    // One unit normal per free surface, then per surface element (m_freeSurfaceCount + j).
    CMeshArray<std::array<float, 3>> m_pNormals;

private:
    void ReleaseArrays();
    // Allocate (grow false: fresh arrays) or Reallocate (grow true: held entries kept).
    int SizeNodes(bool grow);
    int SizeElements(bool grow);
};

// The unit normal (c - b) x (a - b); false, leaving out as it was, for a zero length.
bool TriangleNormal(const float a[3], const float b[3], const float c[3], float out[3]);

} // namespace mesh
