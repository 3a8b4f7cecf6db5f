#pragma once
// Records of the mesh: nodes, elements, the work record of face matching and the property
// entries. Plain data; the containers live in mesh::CMeshData.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace mesh {

using COLORREF = std::uint32_t; // 0x00BBGGRR

// Element type code: 100 x dimension + number of nodes.
enum MeshElementType : int {
    ME_LINE2 = 102,
    ME_TRIA3 = 203,
    ME_QUAD4 = 204,
    ME_TRIA6 = 206,
    ME_QUAD8 = 208,
    ME_TETRA4 = 304,
    ME_PYRAMID5 = 305,
    ME_PRISM6 = 306,
    ME_HEXA8 = 308,
    ME_TETRA10 = 310,
    ME_HEXA20 = 320,
};

// What an element id names in the element tables.
enum MeshElementKind : int { MEK_NONE = -1, MEK_SURFACE = 1, MEK_FREE_SURFACE = 2 };

inline constexpr int ElementNodeCount(int code) { return code > 0 ? code % 100 : 0; }
inline constexpr int ElementDimension(int code) { return code > 0 ? code / 100 : 0; }
bool IsKnownElementType(int code);
// A code as element codes are made (dimension 1 to 3 times 100 plus 1 to 20 nodes), held by the
// mesh or not, or 0 (a record without nodes). Any other number in a code's place is damage.
inline constexpr bool IsElementCodeForm(int code) {
    return code == 0 || (code / 100 >= 1 && code / 100 <= 3 && code % 100 >= 1 && code % 100 <= 20);
}

// Positions, within an element's node list, of the corner nodes (the nodes that shape its
// outline and its normal). Empty for unknown codes.
const std::vector<int>& CornerPositions(int code);

// The node list of one element: up to four entries live inside the record, longer lists on
// the heap. Most elements of a large mesh are tetrahedra or triangles, so this spares one
// allocation per element.
class CNodeList {
public:
    CNodeList() = default;
    explicit CNodeList(int count, int fill = -1) { assign(count, fill); }
    CNodeList(std::initializer_list<int> values);
    CNodeList(const CNodeList& other) { CopyFrom(other); }
    CNodeList(CNodeList&& other) noexcept { MoveFrom(other); }
    CNodeList& operator=(const CNodeList& other);
    CNodeList& operator=(CNodeList&& other) noexcept;
    ~CNodeList() { Release(); }

    void assign(int count, int fill);
    void clear() { Release(); }
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    int* data() { return m_size > kInline ? m_heap : m_inline; }
    const int* data() const { return m_size > kInline ? m_heap : m_inline; }
    int& operator[](int i) { return data()[i]; }
    int operator[](int i) const { return data()[i]; }
    int* begin() { return data(); }
    int* end() { return data() + m_size; }
    const int* begin() const { return data(); }
    const int* end() const { return data() + m_size; }
    bool operator==(const CNodeList& other) const;

private:
    static constexpr int kInline = 4;
    void Release();
    void CopyFrom(const CNodeList& other);
    void MoveFrom(CNodeList& other) noexcept;

    int m_size = 0;
    union {
        int m_inline[kInline] = {};
        int* m_heap;
    };
};

// The distinct property ids of a node in order of first use. Nearly every node has one or
// two, held inside the record: a mesh of a million nodes then makes no million small
// allocations (each of them touching fresh memory) while its lists are built.
class CPropertyIdList {
public:
    using value_type = int;
    using size_type = std::size_t;
    using iterator = const int*;
    using const_iterator = const int*;

    CPropertyIdList() = default;
    CPropertyIdList(const CPropertyIdList& other) { CopyFrom(other); }
    CPropertyIdList(CPropertyIdList&& other) noexcept { MoveFrom(other); }
    CPropertyIdList& operator=(const CPropertyIdList& other);
    CPropertyIdList& operator=(CPropertyIdList&& other) noexcept;
    ~CPropertyIdList() { Release(); }

    void push_back(int id);
    void clear() { Release(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const int* data() const { return m_capacity > kInline ? m_heap : m_inline; }
    const int* begin() const { return data(); }
    const int* end() const { return data() + m_size; }
    int operator[](std::size_t i) const { return data()[i]; }
    bool operator==(const CPropertyIdList& other) const;
    bool operator==(const std::vector<int>& other) const;

private:
    static constexpr std::uint32_t kInline = 2;
    void Release();
    void CopyFrom(const CPropertyIdList& other);
    void MoveFrom(CPropertyIdList& other) noexcept;

    std::uint32_t m_size = 0;
    std::uint32_t m_capacity = kInline;
    union {
        int m_inline[kInline] = {};
        int* m_heap;
    };
};

// Nodes and elements are plain records, millions of them in a large mesh: no virtual
// operations, so no per-record table pointer.
class CMeshNode {
public:
    int m_nodeId = 0;
    // Distinct property ids of the surface and volume elements using this node, in order of
    // first use; empty until the first one is added.
    CPropertyIdList m_pPropertyIds;
    float m_x = 0.f;
    float m_y = 0.f;
    float m_z = 0.f;
};

class CMeshElement {
public:
    // Makes room for (type % 100) node entries, each -1; returns that count.
    int AllocateNodeList();
    void FreeNodeList();

    int m_type = 0;
    int m_propertyIndex = 1;
    int m_propertyId = 0;
    int m_elementId = 0;
    // Node ids as read; node positions once the load has fixed them. Last, so that the four
    // ints pack into 16 bytes and a tetrahedron takes 40.
    CNodeList m_pNodeList;
};

// A face or edge as met by the first element, with the element that met it second.
class CMeshInterfaceElement : public CMeshElement {
public:
    int m_otherPropertyIndex = -1;
    int m_otherPropertyId = -1;
    int m_otherElementId = -1;
};

class CMeshPropertyData {
public:
    virtual ~CMeshPropertyData() = default;

    int m_propId = -1;
    COLORREF m_colour = 0;
    int m_visible = 1;
    int m_dimension = 0; // largest element dimension seen: 1 edge, 2 surface, 3 volume
    int m_meshNumber = 1;
};

// Colour of the n-th property entry: PropertyColourCycle[n % 12].
extern const COLORREF PropertyColourCycle[12];

} // namespace mesh
