/*
 * Keeps a mesh's nodes and elements in arrays by position, with tables that turn file ids into
 * those positions. A loader first sets the counts and the largest ids, then has the arrays and
 * tables sized, fills them, and has FixNodeIndexes replace the node ids in the elements by
 * positions. Ids start at 1, so the entry for an id lies at id - 1, and -1 marks an id with no
 * record. The Allocate calls start the tables afresh; the Reallocate calls keep what is held, so
 * that a second mesh can be added behind the first. Failed allocations show a message box and come
 * back as 0 rather than as an exception.
 */
#include "mesh/MeshData.h"

#include "common/ParallelRun.h"
#include "mesh/MeshProgress.h"
#include "platform/Platform.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace mesh {

namespace {

// A table sized by the largest id may hold this many entries per record (plus a fixed
// allowance) before the ids count as too sparse to allocate for.
constexpr long long kSparseFactor = 16;
constexpr long long kSparseAllowance = 1 << 20;

// With 1000 records the largest id may reach 16 x 1000 + 1048576 = 1064576; one more counts as too
// sparse. The fixed allowance lets small meshes use high ids.
bool TooSparse(long long maxId, long long count) {
    return maxId > kSparseFactor * std::max(0LL, count) + kSparseAllowance;
}

void AllocError(const char* text) { platform::MessageBox(text, platform::MB_ICONERROR); }

// Both exceptions are needed: length_error comes when n exceeds what the vector can ever hold,
// bad_alloc when memory runs out.
template <class V> bool Resize(V& v, std::size_t n, const char* message) {
    try {
        v.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    AllocError(message);
    return false;
}

template <class V, class T> bool Assign(V& v, std::size_t n, const T& value, const char* message) {
    try {
        v.assign(n, value);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    AllocError(message);
    return false;
}

// Unlike Resize, does not shrink: a table already longer than n keeps its length and entries, and
// only added entries get the value.
template <class V, class T> bool Grow(V& v, std::size_t n, const T& value, const char* message) {
    try {
        if (v.size() < n)
            v.resize(n, value);
        return true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    AllocError(message);
    return false;
}

// A negative count cast straight to size_t would become a huge size, so it is taken as 0.
std::size_t Count(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

} // namespace

CMeshData::CMeshData() = default;

CMeshData::~CMeshData() = default;

// Leaves the counts as they are, so a caller must zero them too, as FreeMesh does; otherwise they
// would describe arrays that are now empty.
void CMeshData::ReleaseArrays() {
    // swap with empties so the memory really goes back
    auto release = [](auto& v) { std::remove_reference_t<decltype(v)>().swap(v); };
    release(m_pNodes);
    release(m_pVolumes);
    release(m_pSurfaces);
    release(m_pEdges);
    release(m_pFreeSurfaces);
    release(m_pFreeEdges);
    release(m_pNormals);
    release(m_pNodePosById);
    release(m_pElemSeqById);
    release(m_pElemPosById);
    release(m_pElemKindById);
    release(m_pNodeIdByPos);
    release(m_ppNodeIncidence);
}

// The properties, largest ids, previous counts, unit scale and bounding box survive this;
// ResetMesh clears those as well.
void CMeshData::FreeMesh() {
    m_ready = 0;
    ReleaseArrays();
    m_nodeCount = m_volumeCount = m_surfaceCount = m_edgeCount = 0;
    m_freeSurfaceCount = m_freeEdgeCount = 0;
    m_workFaceCount = m_workEdgeCount = 0;
}

void CMeshData::ResetMesh() {
    FreeMesh();
    m_properties.clear();
    m_ready = 1;
    m_unitScale = 1.f;
    // -1 means no id seen yet, and makes the sizing methods return 0 until a reader has set the
    // real maxima.
    m_maxNodeId = m_maxElementId = -1;
    m_prevNodeCount = m_prevEdgeCount = m_prevSurfaceCount = m_prevVolumeCount = 0;
    m_minX = m_minY = m_minZ = m_maxX = m_maxY = m_maxZ = 0;
}

// Without nodes the box stays inverted (minimum 1e30, maximum -1e30), unlike the zeros ResetMesh
// leaves.
void CMeshData::ComputeBoundingBox() {
    m_minX = m_minY = m_minZ = 1e30;
    m_maxX = m_maxY = m_maxZ = -1e30;
    for (const CMeshNode& n : m_pNodes) {
        m_minX = std::min<double>(m_minX, n.m_x);
        m_minY = std::min<double>(m_minY, n.m_y);
        m_minZ = std::min<double>(m_minZ, n.m_z);
        m_maxX = std::max<double>(m_maxX, n.m_x);
        m_maxY = std::max<double>(m_maxY, n.m_y);
        m_maxZ = std::max<double>(m_maxZ, n.m_z);
    }
}

bool CMeshData::HasNoElements() const {
    return m_volumeCount <= 0 && m_surfaceCount <= 0 && m_edgeCount <= 0 && m_freeSurfaceCount <= 0 &&
           m_freeEdgeCount <= 0;
}

bool CMeshData::HasNoSurfaceElements() const { return m_surfaceCount <= 0; }

// Sets the counts only; the arrays keep their old sizes until AllocateElements or
// ReallocateElements runs.
void CMeshData::SetElementCounts(int volumes, int surfaces, int edges) {
    m_volumeCount = volumes;
    m_surfaceCount = surfaces;
    m_edgeCount = edges;
}

namespace {

// The message for ids too sparse to allocate their tables for ("Node", "nodes"); false then.
bool DenseEnough(long long maxId, long long count, const char* kind, const char* records) {
    if (!TooSparse(maxId, count))
        return true;
    platform::MessageBox(std::string(kind) + " ids are too sparse: largest id " + std::to_string(maxId) + " for " +
                             std::to_string(count) + " " + records,
                         platform::MB_ICONERROR);
    return false;
}

// An id table at its size: filled afresh, or grown with the held entries kept.
template <class V, class T> bool SizeTable(bool grow, V& v, std::size_t n, const T& value, const std::string& message) {
    return grow ? Grow(v, n, value, message.c_str()) : Assign(v, n, value, message.c_str());
}

} // namespace

int CMeshData::AllocateNodes() { return SizeNodes(false); }
int CMeshData::ReallocateNodes() { return SizeNodes(true); }
int CMeshData::AllocateElements() { return SizeElements(false); }
int CMeshData::ReallocateElements() { return SizeElements(true); }

// Needs m_nodeCount and m_maxNodeId set beforehand. With 200 nodes and largest id 500, the node
// list and the id-by-position table get 200 entries, the position-by-id table 500. A failure
// midway leaves the parts already sized as they are.
int CMeshData::SizeNodes(bool grow) {
    if (m_maxNodeId < 0 || !DenseEnough(m_maxNodeId, m_nodeCount, "Node", "nodes"))
        return 0;
    const std::string error = grow ? "Realloc error : " : "Alloc error : ";
    if (grow || m_nodeCount > 0) {
        // Emptied first so that the resize builds fresh nodes instead of keeping old contents in
        // the leading ones.
        if (!grow)
            m_pNodes.clear();
        if (!Resize(m_pNodes, Count(m_nodeCount), (error + "node list").c_str()))
            return 0;
    }
    return SizeTable(grow, m_pNodePosById, Count(m_maxNodeId), -1, error + "node <<position by index>> table") &&
           SizeTable(grow, m_pNodeIdByPos, Count(m_nodeCount), 0, error + "node <<index by position>> table");
}

// Volumes, surfaces and edges share one id space, so the three tables are sized by the one largest
// element id, and the kind table tells which array a position belongs to.
int CMeshData::SizeElements(bool grow) {
    if (m_maxElementId < 0 || !DenseEnough(m_maxElementId, TotalElementCount(), "Element", "elements"))
        return 0;
    if (!grow) {
        m_pVolumes.clear();
        m_pSurfaces.clear();
        m_pEdges.clear();
    }
    const std::string error = grow ? " CMeshElement realloc error" : " CMeshElement alloc error";
    if (m_volumeCount > 0 && !Resize(m_pVolumes, Count(m_volumeCount), ("Volume" + error).c_str()))
        return 0;
    if (m_surfaceCount > 0 && !Resize(m_pSurfaces, Count(m_surfaceCount), ("Surface" + error).c_str()))
        return 0;
    if (m_edgeCount > 0 && !Resize(m_pEdges, Count(m_edgeCount), ("Edge" + error).c_str()))
        return 0;
    const std::size_t n = Count(m_maxElementId);
    const std::string table = grow ? "Realloc error : elem index table" : "Alloc error : elem index table";
    return SizeTable(grow, m_pElemSeqById, n, -1, table) && SizeTable(grow, m_pElemPosById, n, -1, table) &&
           SizeTable(grow, m_pElemKindById, n, static_cast<int>(MEK_NONE), table);
}

// Starts behind the previous counts, so only elements added since then are cut into parts. The
// ranges hold as long as the element arrays keep their sizes.
std::vector<CMeshData::CElementPart> CMeshData::NewElementParts() {
    std::vector<CElementPart> parts;
    auto cut = [&](CMeshArray<CMeshElement>& elements, int from) {
        for (const CIndexRange& r : CutIndexRange(Count(from), elements.size()))
            parts.push_back({&elements, r.from, r.to});
    };
    cut(m_pVolumes, m_prevVolumeCount);
    cut(m_pSurfaces, m_prevSurfaceCount);
    cut(m_pEdges, m_prevEdgeCount);
    return parts;
}

// Overwrites each node id in place, so it may run only once over an element: a second run would
// take positions for ids. If id 7 sits at position 2, entry 6 of the table holds 2 and the 7 in
// the list becomes 2. Returns 0 when all ids were found; after a failure some elements are already
// converted and others not.
int CMeshData::FixNodeIndexes(long long* badNodeId) {
    // in parts on threads; the first bad element of the first part that has one is the first
    // in the order volumes, surfaces, edges
    struct Part : CElementPart {
        int badElement = 0;
        long long badNode = 0;
    };
    std::vector<Part> parts;
    for (const CElementPart& p : NewElementParts())
        parts.push_back({p});
    CMeshProgress progress("Fix indexes :");
    CParallelRun run(progress.Tick(static_cast<long long>(parts.size()), "Fix indexes of nodes in elements: %3d%% complete"));
    run.Run(parts.size(), [&](std::size_t p) {
        run.Add(1);
        Part& part = parts[p];
        for (std::size_t k = part.from; k < part.to; ++k) {
            CMeshElement& e = (*part.elements)[k];
            for (int& n : e.m_pNodeList) {
                const int pos = NodePosById(n);
                if (pos < 0) {
                    part.badNode = n;
                    // An element whose own id is 0 is reported as -1, since 0 stands for "no bad
                    // element".
                    part.badElement = e.m_elementId != 0 ? e.m_elementId : -1;
                    // Ends this part only; the others run on, so the element reported does not
                    // depend on thread timing.
                    return;
                }
                n = pos;
            }
        }
    });
    for (const Part& part : parts)
        if (part.badElement != 0) {
            if (badNodeId)
                *badNodeId = part.badNode;
            return part.badElement;
        }
    return 0;
}

void CMeshData::AddNodePropertyId(int nodeId, int propertyId) {
    const int pos = NodePosById(nodeId);
    if (pos < 0 || static_cast<std::size_t>(pos) >= m_pNodes.size())
        return;
    CPropertyIdList& ids = m_pNodes[static_cast<std::size_t>(pos)].m_pPropertyIds;
    if (std::find(ids.begin(), ids.end(), propertyId) == ids.end())
        ids.push_back(propertyId);
}

// Gives -1 both for an id outside the table and for one inside it that no node uses. The test for
// id < 1 comes first, so the unsigned cast cannot turn a negative id into a large one.
int CMeshData::NodePosById(long long id) const {
    if (id < 1 || static_cast<unsigned long long>(id) > m_pNodePosById.size())
        return -1;
    return m_pNodePosById[static_cast<std::size_t>(id - 1)];
}

int CMeshData::ElemSeqById(long long id) const {
    if (id < 1 || static_cast<unsigned long long>(id) > m_pElemSeqById.size())
        return -1;
    return m_pElemSeqById[static_cast<std::size_t>(id - 1)];
}

// Null means either an unknown node or one without properties. The pointer leads into the node
// list, so it is valid only until that list is resized or released.
const CPropertyIdList* CMeshData::GetNodePropertyIds(int nodeId) const {
    const int pos = NodePosById(nodeId);
    if (pos < 0 || static_cast<std::size_t>(pos) >= m_pNodes.size())
        return nullptr;
    const CPropertyIdList& ids = m_pNodes[static_cast<std::size_t>(pos)].m_pPropertyIds;
    return ids.empty() ? nullptr : &ids;
}

// Answers for surfaces and free surfaces only; volumes, edges and unknown ids give -1.
int CMeshData::GetElementPropertyId(int elementId) const {
    if (elementId < 1 || static_cast<std::size_t>(elementId) > m_pElemKindById.size() ||
        static_cast<std::size_t>(elementId) > m_pElemPosById.size())
        return -1;
    const std::size_t i = static_cast<std::size_t>(elementId - 1);
    const int pos = m_pElemPosById[i];
    if (pos < 0)
        return -1;
    switch (m_pElemKindById[i]) {
    case MEK_SURFACE:
        return static_cast<std::size_t>(pos) < m_pSurfaces.size() ? m_pSurfaces[static_cast<std::size_t>(pos)].m_propertyId : -1;
    case MEK_FREE_SURFACE:
        return static_cast<std::size_t>(pos) < m_pFreeSurfaces.size()
                   ? m_pFreeSurfaces[static_cast<std::size_t>(pos)].m_propertyId
                   : -1;
    default:
        return -1;
    }
}

// Returns an index into m_properties. For a known property the dimension is only ever raised: 2
// followed by 3 gives 3, and 3 followed by 2 stays 3.
int CMeshData::FindOrAddProperty(int propertyId, int dimension) {
    const int found = FindPropertyIndex(propertyId);
    if (found >= 0) {
        CMeshPropertyData& p = m_properties[static_cast<std::size_t>(found)];
        if (dimension > p.m_dimension)
            p.m_dimension = dimension;
        return found;
    }
    CMeshPropertyData p;
    p.m_propId = propertyId;
    p.m_dimension = dimension;
    p.m_meshNumber = 1;
    p.m_visible = 1;
    m_properties.push_back(p);
    const std::size_t index = m_properties.size() - 1;
    // Colours repeat after twelve properties: index 12 takes the colour of index 0 again.
    m_properties.back().m_colour = PropertyColourCycle[index % 12];
    return static_cast<int>(index);
}

// The mesh number is overwritten even when the property already existed, so the last mesh to use a
// property owns it.
int CMeshData::FindOrAddMeshProperty(int propertyId, int dimension, int meshNumber) {
    const int index = FindOrAddProperty(propertyId, dimension);
    m_properties[static_cast<std::size_t>(index)].m_meshNumber = meshNumber;
    return index;
}

int CMeshData::FindPropertyIndex(int propertyId) const {
    for (std::size_t i = 0; i < m_properties.size(); ++i)
        if (m_properties[i].m_propId == propertyId)
            return static_cast<int>(i);
    return -1;
}

int CMeshData::GetPropertyDimension(int propertyId) const {
    const int i = FindPropertyIndex(propertyId);
    return i < 0 ? -1 : m_properties[static_cast<std::size_t>(i)].m_dimension;
}

int CMeshData::GetPropertyMeshNumber(int propertyId) const {
    const int i = FindPropertyIndex(propertyId);
    return i < 0 ? -1 : m_properties[static_cast<std::size_t>(i)].m_meshNumber;
}

void CMeshData::ShowAllProperties() {
    for (CMeshPropertyData& p : m_properties)
        p.m_visible = 1;
}

COLORREF CMeshData::PropertyColour(int propertyIndex) const {
    if (propertyIndex < 0 || static_cast<std::size_t>(propertyIndex) >= m_properties.size())
        return PropertyColourCycle[0];
    return m_properties[static_cast<std::size_t>(propertyIndex)].m_colour;
}

COLORREF CMeshData::InversePropertyColour(int propertyIndex) const {
    // The mask drops the top byte, and each colour byte is then taken from 0xFF without a borrow:
    // 0x0000FF becomes 0xFFFF00.
    return 0xFFFFFFu - (PropertyColour(propertyIndex) & 0xFFFFFFu);
}

} // namespace mesh
