/*
 * Answers questions about element type codes and implements the two small lists that the mesh
 * records hold. CNodeList and CPropertyIdList keep a short list inside the record and a longer one
 * in a heap block that shares the same union. CNodeList tells the two apart by its size,
 * CPropertyIdList by its capacity, so that number and the storage must change together. Assignment
 * releases the old storage first and then uses the same CopyFrom or MoveFrom as the constructors.
 */
#include "mesh/MeshElement.h"

#include <algorithm>

namespace mesh {

const COLORREF PropertyColourCycle[12] = {
    0x8080FF, 0x80FFFF, 0x80FF80, 0xFFFF80, 0xFF8000, 0xC080FF,
    0x80FF00, 0xFF80FF, 0x0000FF, 0x00FFFF, 0x00FF80, 0x40FF00,
};

// A code can have the right form and still be absent here: 315 passes IsElementCodeForm but gets
// false, and the load then counts its record without storing an element.
bool IsKnownElementType(int code) {
    switch (code) {
    case ME_LINE2:
    case ME_TRIA3:
    case ME_QUAD4:
    case ME_TRIA6:
    case ME_QUAD8:
    case ME_TETRA4:
    case ME_PYRAMID5:
    case ME_PRISM6:
    case ME_HEXA8:
    case ME_TETRA10:
    case ME_HEXA20:
        return true;
    default:
        return false;
    }
}

// The lists are built once and live until the program ends, so a caller may keep the reference.
const std::vector<int>& CornerPositions(int code) {
    // 206 keeps its corners first; 208, 310 and 320 alternate corner and mid-side nodes.
    static const std::vector<int> none;
    static const std::vector<int> line{0, 1};
    static const std::vector<int> tria{0, 1, 2};
    static const std::vector<int> quad{0, 1, 2, 3};
    static const std::vector<int> quad8{0, 2, 4, 6};
    static const std::vector<int> tet{0, 1, 2, 3};
    static const std::vector<int> pyr{0, 1, 2, 3, 4};
    static const std::vector<int> prism{0, 1, 2, 3, 4, 5};
    static const std::vector<int> hexa{0, 1, 2, 3, 4, 5, 6, 7};
    // Positions 0 to 5 run around the base, corners at the even ones; the apex is the last of the
    // ten nodes.
    static const std::vector<int> tet10{0, 2, 4, 9};
    // Two rings of eight, 0 to 7 and 12 to 19, have their corners at the even positions; 8 to 11
    // lie between the rings.
    static const std::vector<int> hexa20{0, 2, 4, 6, 12, 14, 16, 18};
    switch (code) {
    case ME_LINE2: return line;
    case ME_TRIA3:
    case ME_TRIA6: return tria;
    case ME_QUAD4: return quad;
    case ME_QUAD8: return quad8;
    case ME_TETRA4: return tet;
    case ME_PYRAMID5: return pyr;
    case ME_PRISM6: return prism;
    case ME_HEXA8: return hexa;
    case ME_TETRA10: return tet10;
    case ME_HEXA20: return hexa20;
    default: return none;
    }
}

CNodeList::CNodeList(std::initializer_list<int> values) {
    assign(static_cast<int>(values.size()), -1);
    std::copy(values.begin(), values.end(), data());
}

CNodeList& CNodeList::operator=(const CNodeList& other) {
    if (this != &other) {
        // The heap pointer lies in the union that CopyFrom overwrites, so the old block has to go
        // first. Without the self test this would destroy the source.
        Release();
        CopyFrom(other);
    }
    return *this;
}

CNodeList& CNodeList::operator=(CNodeList&& other) noexcept {
    if (this != &other) {
        Release();
        MoveFrom(other);
    }
    return *this;
}

void CNodeList::assign(int count, int fill) {
    Release();
    if (count <= 0)
        return;
    if (count > kInline)
        m_heap = new int[static_cast<std::size_t>(count)];
    // Set after the allocation, so that a failed new leaves an empty list, and before the fill,
    // because data() picks the storage by the size.
    m_size = count;
    std::fill(data(), data() + count, fill);
}

bool CNodeList::operator==(const CNodeList& other) const {
    return m_size == other.m_size && std::equal(begin(), end(), other.begin());
}

void CNodeList::Release() {
    if (m_size > kInline)
        delete[] m_heap;
    m_size = 0;
}

void CNodeList::CopyFrom(const CNodeList& other) {
    if (other.m_size > kInline) {
        m_heap = new int[static_cast<std::size_t>(other.m_size)];
        std::memcpy(m_heap, other.m_heap, sizeof(int) * static_cast<std::size_t>(other.m_size));
    } else {
        std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
    }
    m_size = other.m_size;
}

void CNodeList::MoveFrom(CNodeList& other) noexcept {
    if (other.m_size > kInline)
        m_heap = other.m_heap;
    else
        std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
    m_size = other.m_size;
    // An empty source no longer counts as a heap list, so its destructor leaves the block to the
    // new owner.
    other.m_size = 0;
}

CPropertyIdList& CPropertyIdList::operator=(const CPropertyIdList& other) {
    if (this != &other) {
        Release();
        CopyFrom(other);
    }
    return *this;
}

CPropertyIdList& CPropertyIdList::operator=(CPropertyIdList&& other) noexcept {
    if (this != &other) {
        Release();
        MoveFrom(other);
    }
    return *this;
}

// Capacity goes 2, 4, 8: the third id moves the list from the record to the heap. The old ids are
// copied before m_heap is assigned, since that assignment overwrites the inline ids.
void CPropertyIdList::push_back(int id) {
    if (m_size == m_capacity) {
        const std::uint32_t capacity = 2 * m_capacity;
        int* grown = new int[capacity];
        std::memcpy(grown, data(), sizeof(int) * m_size);
        if (m_capacity > kInline)
            delete[] m_heap;
        m_heap = grown;
        m_capacity = capacity;
    }
    (m_capacity > kInline ? m_heap : m_inline)[m_size++] = id;
}

bool CPropertyIdList::operator==(const CPropertyIdList& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

bool CPropertyIdList::operator==(const std::vector<int>& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

void CPropertyIdList::Release() {
    if (m_capacity > kInline)
        delete[] m_heap;
    m_size = 0;
    m_capacity = kInline;
}

void CPropertyIdList::CopyFrom(const CPropertyIdList& other) {
    if (other.m_size > kInline) {
        m_heap = new int[other.m_size];
        std::memcpy(m_heap, other.m_heap, sizeof(int) * other.m_size);
        // The copy is trimmed to its size: three ids held in a block of four become a block of
        // three, and the next push_back doubles that to six.
        m_capacity = other.m_size;
    } else {
        std::memcpy(m_inline, other.data(), sizeof(int) * other.m_size);
        m_capacity = kInline;
    }
    m_size = other.m_size;
}

void CPropertyIdList::MoveFrom(CPropertyIdList& other) noexcept {
    if (other.m_capacity > kInline)
        m_heap = other.m_heap;
    else
        std::memcpy(m_inline, other.m_inline, sizeof(m_inline));
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_size = 0;
    other.m_capacity = kInline;
}

// m_type must be set before the call: 304 gives four entries, 0 gives an empty list.
int CMeshElement::AllocateNodeList() {
    m_pNodeList.assign(ElementNodeCount(m_type), -1);
    return m_pNodeList.size();
}

void CMeshElement::FreeNodeList() {
    m_pNodeList.clear();
    m_type = 0;
}

} // namespace mesh
