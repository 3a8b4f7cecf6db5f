#include "mesh/MeshLoadFrame.h"

#include "mesh/MeshProgress.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

namespace parsers {

namespace {

std::string Fmt(const char* format, long long a, long long b) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool IsStored(int code) { return mesh::IsKnownElementType(code); }

} // namespace

int CMeshLoadFrame::Load(mesh::CMeshData& target, bool append, const std::function<int()>& passes) {
    m_append = append;
    m_browseNodes = m_browseVolumes = m_browseSurfaces = m_browseEdges = 0;
    m_browseMaxNodeId = m_browseMaxElementId = -1;
    try {
        mesh::CMeshData work;
        if (append) {
            work = target;
        } else {
            work.m_properties = target.m_properties;
            work.m_unitScale = target.m_unitScale;
        }
        work.m_ready = 0;
        m_work = &work;
        mesh::CMeshStatus status("Load mesh data ...");
        int ok = passes();
        m_work = nullptr;
        if (!ok)
            return 0;
        work.m_ready = 1;
        target = std::move(work);
        return 1;
    } catch (const CMeshReadError& e) {
        m_work = nullptr;
        platform::MessageBox(e.what(), platform::MB_ICONERROR);
    } catch (const std::bad_alloc&) {
        m_work = nullptr;
        platform::MessageBox("Alloc Error !", platform::MB_ICONERROR);
    }
    return 0;
}

int CMeshLoadFrame::LoadOrAdd(mesh::CMeshData& target, bool append, int extractFreeSurfaces,
                              const std::function<int()>& passes) {
    CMeshLoadFrame::ResetCounters();
    m_extractFreeSurfaces = extractFreeSurfaces;
    m_meshNumber = append ? 2 : 1;
    return Load(target, append, passes);
}

void CMeshLoadFrame::ResetCounters() {
    m_nodeCounter = m_elementCounter = m_edgeCounter = m_surfaceCounter = m_volumeCounter = 0;
    m_baseNodeCount = 0;
}

std::string CMeshLoadFrame::NodeErrorHead(long long id) const {
    return "Error reading input file at node index : " + std::to_string(id);
}

std::string CMeshLoadFrame::ElementErrorHead(long long id) const {
    return "Error reading input file at elem index :" + std::to_string(id);
}

void CMeshLoadFrame::NodeError(long long id, const std::string& reason) const {
    throw CMeshReadError(NodeErrorHead(id) + "\n" + reason);
}

void CMeshLoadFrame::ElementError(long long id, const std::string& reason) const {
    throw CMeshReadError(ElementErrorHead(id) + "\n" + reason);
}

void CMeshLoadFrame::NulByteError(long long line) {
    throw CMeshReadError("Error reading mesh file: line " + std::to_string(line) +
                         " holds a NUL byte. The file is damaged or not a text file.");
}

void CMeshLoadFrame::BeginBrowse() {
    mesh::CMeshData& m = Work();
    if (m_append) {
        m.m_prevNodeCount = m.m_nodeCount;
        m.m_prevEdgeCount = m.m_edgeCount;
        m.m_prevSurfaceCount = m.m_surfaceCount;
        m.m_prevVolumeCount = m.m_volumeCount;
    } else {
        m.m_prevNodeCount = m.m_prevEdgeCount = m.m_prevSurfaceCount = m.m_prevVolumeCount = 0;
    }
    m_browseMaxNodeId = m.m_maxNodeId;
    m_browseMaxElementId = m.m_maxElementId;
}

void CMeshLoadFrame::CountNode(long long id) {
    if (id < 1 || id > INT_MAX)
        NodeError(id, "The node id is out of range.");
    if (++m_browseNodes + Work().m_nodeCount > INT_MAX)
        NodeError(id, "The mesh holds too many nodes.");
    m_browseMaxNodeId = std::max(m_browseMaxNodeId, id);
}

bool CMeshLoadFrame::CountElement(long long id, int code) {
    if (id < 1 || id > INT_MAX)
        ElementError(id, "The element id is out of range.");
    m_browseMaxElementId = std::max(m_browseMaxElementId, id);
    if (!IsStored(code))
        return false;
    switch (mesh::ElementDimension(code)) {
    case 1: ++m_browseEdges; break;
    case 2: ++m_browseSurfaces; break;
    default: ++m_browseVolumes; break;
    }
    if (m_browseEdges + m_browseSurfaces + m_browseVolumes + Work().TotalElementCount() > INT_MAX)
        ElementError(id, "The mesh holds too many elements.");
    return true;
}

int CMeshLoadFrame::EndBrowse() {
    mesh::CMeshData& m = Work();
    m.SetNodeCount(m.m_nodeCount + static_cast<int>(m_browseNodes));
    m.m_maxNodeId = static_cast<int>(m_browseMaxNodeId);
    m.SetElementCounts(m.m_volumeCount + static_cast<int>(m_browseVolumes),
                       m.m_surfaceCount + static_cast<int>(m_browseSurfaces),
                       m.m_edgeCount + static_cast<int>(m_browseEdges));
    m.m_maxElementId = static_cast<int>(m_browseMaxElementId);
    char text[80];
    std::snprintf(text, sizeof text, "Nodes: %10d Elements: %10d\n", m.m_nodeCount, m.TotalElementCount());
    mesh::ShowStatus(text);
    if (m.m_nodeCount <= 0) {
        platform::MessageBox("Null mesh data or wrong mesh file format.", platform::MB_ICONERROR);
        return 0;
    }
    // A file of nodes alone is a mesh too: there is simply nothing to allocate for elements.
    const bool elements = m.m_maxElementId >= 0;
    if (m_append)
        return m.ReallocateNodes() && (!elements || m.ReallocateElements());
    return m.AllocateNodes() && (!elements || m.AllocateElements());
}

void CMeshLoadFrame::BeginReadPass() {
    mesh::CMeshData& m = Work();
    ResetCounters();
    m_baseNodeCount = m.m_prevNodeCount;
    m_nodeCounter = m.m_prevNodeCount;
    m_volumeCounter = m.m_prevVolumeCount;
    m_surfaceCounter = m.m_prevSurfaceCount;
    m_edgeCounter = m.m_prevEdgeCount;
    // Sequence numbers run on after every record held, those of no stored kind included, so
    // element results of an appended file never land on the elements of the first.
    m_elementCounter = m.m_prevVolumeCount + m.m_prevSurfaceCount + m.m_prevEdgeCount;
    if (m_append)
        for (int seq : m.m_pElemSeqById)
            m_elementCounter = std::max(m_elementCounter, seq + 1);
}

void CMeshLoadFrame::StoreNode(long long id, float x, float y, float z) {
    mesh::CMeshData& m = Work();
    if (id < 1 || id > m.m_maxNodeId)
        NodeError(id, "The node id is out of range.");
    if (m_nodeCounter >= m.m_nodeCount)
        NodeError(id, "The file holds more nodes than its first reading counted.");
    // nan, inf and values beyond the float range would poison the box, the normals and the view
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        NodeError(id, "A coordinate is not a number within the range of the mesh (about 3.4e38).");
    int& slot = m.m_pNodePosById[static_cast<std::size_t>(id - 1)];
    if (slot >= 0)
        NodeError(id, Fmt("Node id %lld is used twice.", id, 0));
    const int p = m_nodeCounter++;
    slot = p;
    m.m_pNodeIdByPos[static_cast<std::size_t>(p)] = static_cast<int>(id);
    mesh::CMeshNode& n = m.m_pNodes[static_cast<std::size_t>(p)];
    n.m_nodeId = static_cast<int>(id);
    n.m_x = x;
    n.m_y = y;
    n.m_z = z;
}

void CMeshLoadFrame::SkipElement(long long id) {
    mesh::CMeshData& m = Work();
    if (id < 1 || id > m.m_maxElementId)
        ElementError(id, "The element id is out of range.");
    int& seq = m.m_pElemSeqById[static_cast<std::size_t>(id - 1)];
    if (seq >= 0)
        ElementError(id, Fmt("Element id %lld is used twice.", id, 0));
    seq = m_elementCounter++;
}

void CMeshLoadFrame::StoreElement(long long id, int code, int propertyId, std::span<const int> nodeIds) {
    mesh::CMeshData& m = Work();
    const int dim = mesh::ElementDimension(code);
    mesh::CMeshArray<mesh::CMeshElement>* array = nullptr;
    int* counter = nullptr;
    int count = 0;
    switch (dim) {
    case 1: array = &m.m_pEdges; counter = &m_edgeCounter; count = m.m_edgeCount; break;
    case 2: array = &m.m_pSurfaces; counter = &m_surfaceCounter; count = m.m_surfaceCount; break;
    case 3: array = &m.m_pVolumes; counter = &m_volumeCounter; count = m.m_volumeCount; break;
    default: ElementError(id, Fmt("Element type %lld is unknown.", code, 0));
    }
    if (*counter >= count || static_cast<std::size_t>(*counter) >= array->size())
        ElementError(id, "The file holds more elements than its first reading counted.");
    if (static_cast<int>(nodeIds.size()) != mesh::ElementNodeCount(code))
        ElementError(id, "The element record is incomplete.");
    for (int n : nodeIds)
        if (n < 1 || n > m.m_maxNodeId)
            ElementError(id, Fmt("Node id %lld is out of range.", n, 0));
    SkipElement(id);

    const int pos = (*counter)++;
    mesh::CMeshElement& e = (*array)[static_cast<std::size_t>(pos)];
    e.m_type = code;
    e.m_elementId = static_cast<int>(id);
    e.m_propertyIndex = m.FindOrAddMeshProperty(propertyId, dim, m_meshNumber);
    // a line element's property is known through its index alone
    e.m_propertyId = dim == 1 ? 0 : propertyId;
    e.AllocateNodeList();
    std::copy(nodeIds.begin(), nodeIds.end(), e.m_pNodeList.begin());
    const std::size_t slot = static_cast<std::size_t>(id - 1);
    if (dim != 1)
        m.m_pElemPosById[slot] = pos;
    if (dim == 2)
        m.m_pElemKindById[slot] = mesh::MEK_SURFACE;
}

int CMeshLoadFrame::EndRead() {
    mesh::CMeshData& m = Work();
    if (m_nodeCounter != m.m_nodeCount)
        NodeError(m_nodeCounter, "The file holds fewer nodes than its first reading counted.");
    if (m_volumeCounter != m.m_volumeCount || m_surfaceCounter != m.m_surfaceCount || m_edgeCounter != m.m_edgeCount)
        ElementError(m_elementCounter, "The file holds fewer elements than its first reading counted.");

    mesh::ShowStatus("Fix indexes of nodes in elements ...");
    long long badNode = 0;
    if (const int bad = m.FixNodeIndexes(&badNode))
        ElementError(bad, Fmt("Node %lld does not exist in the mesh.", badNode, 0));

    // Each node lists the properties of its elements in the order the file names them.
    auto note = [&](const mesh::CMeshElement& e) {
        for (int p : e.m_pNodeList) {
            std::vector<int>& ids = m.m_pNodes[static_cast<std::size_t>(p)].m_pPropertyIds;
            if (std::find(ids.begin(), ids.end(), e.m_propertyId) == ids.end())
                ids.push_back(e.m_propertyId);
        }
    };
    std::size_t v = static_cast<std::size_t>(m.m_prevVolumeCount);
    std::size_t s = static_cast<std::size_t>(m.m_prevSurfaceCount);
    auto seqOf = [&](const mesh::CMeshElement& e) { return m.ElemSeqById(e.m_elementId); };
    while (v < m.m_pVolumes.size() || s < m.m_pSurfaces.size()) {
        if (s >= m.m_pSurfaces.size() || (v < m.m_pVolumes.size() && seqOf(m.m_pVolumes[v]) < seqOf(m.m_pSurfaces[s])))
            note(m.m_pVolumes[v++]);
        else
            note(m.m_pSurfaces[s++]);
    }

    if (m_extractFreeSurfaces) {
        if (m.m_volumeCount > 0 && !m.m_pVolumes.empty()) {
            mesh::ShowStatus("Extract free surfaces data ...");
            if (!m.ExtractFreeSurfaces() || !m.BuildNodeElementIncidence())
                return 0;
            m.PrepareNormals();
        } else if (m.m_surfaceCount > 0) {
            m.PrepareNormals();
        }
    }
    mesh::ShowStatus("Mesh data read completed ");
    m.ComputeBoundingBox();
    return 1;
}

} // namespace parsers
