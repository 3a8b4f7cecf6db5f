// Free surfaces, free edges, face incidence, normals and the coincident-node check.
//
// Faces and edges are matched on their sorted corner nodes (faces in buckets of their smallest
// node, edges in a hash table), so extraction costs O(faces). The faces come out in the order they were first met, each owned
// by the first element that met it; a face between two properties is kept twice, the second
// copy reversed and owned by the other element.

#include "mesh/MeshData.h"
#include "common/ParallelRun.h"
#include "mesh/MeshProgress.h"

#include "platform/Platform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace mesh {

namespace {

// Face tables: node-list places of each face, oriented so that the normal of
// (first three) points out of the element.
struct FaceDef {
    int count; // 3 or 4
    int places[4];
};

const FaceDef kTetFaces[] = {{3, {0, 1, 2, -1}}, {3, {0, 2, 3, -1}}, {3, {0, 3, 1, -1}}, {3, {1, 3, 2, -1}}};
const FaceDef kPyramidFaces[] = {
    {4, {0, 1, 2, 3}}, {3, {0, 4, 1, -1}}, {3, {1, 4, 2, -1}}, {3, {2, 4, 3, -1}}, {3, {3, 4, 0, -1}}};
const FaceDef kPrismFaces[] = {
    {3, {0, 1, 2, -1}}, {3, {3, 5, 4, -1}}, {4, {0, 3, 4, 1}}, {4, {1, 4, 5, 2}}, {4, {0, 2, 5, 3}}};
const FaceDef kHexaFaces[] = {{4, {0, 1, 2, 3}}, {4, {4, 7, 6, 5}}, {4, {0, 4, 5, 1}},
                              {4, {3, 2, 6, 7}}, {4, {0, 3, 7, 4}}, {4, {1, 5, 6, 2}}};
const FaceDef kHexa20Faces[] = {{4, {0, 2, 4, 6}},     {4, {12, 18, 16, 14}}, {4, {0, 12, 14, 2}},
                                {4, {6, 4, 16, 18}},   {4, {0, 6, 18, 12}},   {4, {2, 14, 16, 4}}};
// The 10-node tetrahedron's corners stand at places 0, 2, 4 and 9.
const FaceDef kTet10Faces[] = {{3, {0, 2, 4, -1}}, {3, {0, 4, 9, -1}}, {3, {0, 9, 2, -1}}, {3, {2, 9, 4, -1}}};

const FaceDef* FaceTable(int code, int& count) {
    switch (code) {
    case ME_TETRA4: count = 4; return kTetFaces;
    case ME_PYRAMID5: count = 5; return kPyramidFaces;
    case ME_PRISM6: count = 5; return kPrismFaces;
    case ME_HEXA8: count = 6; return kHexaFaces;
    case ME_HEXA20: count = 6; return kHexa20Faces;
    case ME_TETRA10: count = 4; return kTet10Faces;
    default: count = 0; return nullptr;
    }
}

std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

struct Key {
    int n[4];
    bool operator==(const Key& o) const { return n[0] == o.n[0] && n[1] == o.n[1] && n[2] == o.n[2] && n[3] == o.n[3]; }
    std::uint64_t Hash() const {
        const std::uint64_t a = (std::uint64_t(std::uint32_t(n[0])) << 32) | std::uint32_t(n[1]);
        const std::uint64_t b = (std::uint64_t(std::uint32_t(n[2])) << 32) | std::uint32_t(n[3]);
        return Mix(a ^ Mix(b + 0x9e3779b97f4a7c15ULL));
    }
};

Key SortedKey(const int* nodes, int count) {
    Key k{{-1, -1, -1, -1}};
    for (int i = 0; i < count; ++i)
        k.n[i] = nodes[i];
    // small fixed sorting network over the used entries
    auto cs = [&](int i, int j) {
        if (k.n[i] > k.n[j])
            std::swap(k.n[i], k.n[j]);
    };
    if (count == 2) {
        cs(0, 1);
    } else if (count == 3) {
        cs(0, 1); cs(1, 2); cs(0, 1);
    } else if (count == 4) {
        cs(0, 1); cs(2, 3); cs(0, 2); cs(1, 3); cs(1, 2);
    }
    return k;
}

// Open-addressing table of record numbers (4 bytes a slot); keys are not stored but computed
// again from the record when a slot is met, through the caller's callback.
class CMatchTable {
public:
    explicit CMatchTable(std::size_t expected) {
        std::size_t cap = 16;
        while (cap < expected + expected / 4 + 1)
            cap <<= 1;
        m_slots.assign(cap, 0);
        m_mask = cap - 1;
    }
    // Returns the record already stored under the key, or stores `record` and returns -1.
    template <class KeyOf> long long FindOrInsert(const Key& key, std::uint32_t record, KeyOf keyOf) {
        for (std::size_t i = key.Hash() & m_mask;; i = (i + 1) & m_mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == 0) {
                m_slots[i] = record + 1;
                return -1;
            }
            if (keyOf(slot - 1) == key)
                return slot - 1;
        }
    }

private:
    CMeshArray<std::uint32_t> m_slots;
    std::size_t m_mask = 0;
};

struct CLargeFree {
    void operator()(void* p) const noexcept { FreeLarge(p, 0); }
};

void ShowOk(const std::string& text) { platform::MessageBox(text, platform::MB_OK); }

} // namespace

int CMeshData::VolumeFaceCount(int code) {
    int count = 0;
    FaceTable(code, count);
    return count;
}

int CMeshData::GetVolumeFace(int pos, int f, int nodes[4]) const {
    if (pos < 0 || static_cast<std::size_t>(pos) >= m_pVolumes.size())
        return -1;
    const CMeshElement& e = m_pVolumes[static_cast<std::size_t>(pos)];
    int count = 0;
    const FaceDef* table = FaceTable(e.m_type, count);
    if (!table || f < 0 || f >= count || e.m_pNodeList.size() < ElementNodeCount(e.m_type))
        return -1;
    const FaceDef& face = table[f];
    for (int i = 0; i < 4; ++i)
        nodes[i] = i < face.count ? e.m_pNodeList[face.places[i]] : -1;
    return face.count == 3 ? ME_TRIA3 : ME_QUAD4;
}

int CMeshData::ExtractFreeSurfaces(std::size_t facesPerPass) {
    CMeshProgress progress("Extract free surfaces :");
    CMeshArray<CMeshElement>().swap(m_pFreeSurfaces);
    m_freeSurfaceCount = 0;
    m_workFaceCount = 0;

    const std::size_t volumes = m_pVolumes.size();
    const std::size_t nodeCount = m_pNodes.size();
    if (volumes >= (std::size_t(1) << 29)) {
        ShowOk("Surface extraction : Work surfaces alloc error");
        return 0;
    }
    // The faces are bucketed by their smallest corner node; inside a bucket, faces with the
    // same corners lie next to each other once sorted. An element is listed under each node
    // that is the smallest of one of its faces (a tetrahedron under its smallest and second
    // smallest node only), and its faces are made again from it while such a bucket is
    // matched: no record per face outlives its bucket, so little fresh memory is touched.
    // The face table of an element, or null when it has none (or too short a node list).
    auto facesOf = [](const CMeshElement& e, int& count) -> const FaceDef* {
        const FaceDef* table = FaceTable(e.m_type, count);
        if (!table || e.m_pNodeList.size() < ElementNodeCount(e.m_type))
            count = 0;
        return count > 0 ? table : nullptr;
    };
    // the sorted corners of a face; false for a face naming no node of the mesh
    auto faceKey = [&](const CMeshElement& e, const FaceDef& face, Key& key) {
        const int* list = e.m_pNodeList.data();
        int nodes[4] = {list[face.places[0]], list[face.places[1]], list[face.places[2]], -1};
        if (face.count == 4)
            nodes[3] = list[face.places[3]];
        key = SortedKey(nodes, face.count);
        const int last = key.n[face.count - 1];
        return key.n[0] >= 0 && static_cast<std::size_t>(last) < nodeCount;
    };
    // Tetrahedra, most of a large mesh, take a path of their own: the four corners sorted once
    // (each entry node * 4 + corner) give all four sorted faces. False for another element, or
    // a tetrahedron naming a node the mesh lacks.
    auto tetSorted = [nodeCount](const CMeshElement& e, std::uint64_t s[4]) {
        const int* list = e.m_pNodeList.data();
        int c[4];
        if (e.m_type == ME_TETRA4 && e.m_pNodeList.size() >= 4) {
            c[0] = list[0], c[1] = list[1], c[2] = list[2], c[3] = list[3];
        } else if (e.m_type == ME_TETRA10 && e.m_pNodeList.size() >= 10) {
            c[0] = list[0], c[1] = list[2], c[2] = list[4], c[3] = list[9];
        } else {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            if (c[i] < 0 || static_cast<std::size_t>(c[i]) >= nodeCount)
                return false;
            s[i] = (static_cast<std::uint64_t>(c[i]) << 2) | static_cast<std::uint64_t>(i);
        }
        auto cs = [s](int i, int j) {
            const std::uint64_t lo = std::min(s[i], s[j]), hi = std::max(s[i], s[j]);
            s[i] = lo;
            s[j] = hi;
        };
        cs(0, 1); cs(2, 3); cs(0, 2); cs(1, 3); cs(1, 2);
        return true;
    };
    // face number (kTetFaces) of the face without the given corner
    static constexpr std::uint32_t kTetFaceWithout[4] = {3, 1, 2, 0};
    constexpr std::ptrdiff_t kAhead = 12;
    // Calls f(node, entry) for each bucket that lists element k: entry = k * 2 + 1 for the
    // bucket of a tetrahedron's second smallest node (which holds only the face without its
    // smallest corner), k * 2 for the others (the faces whose smallest node is the bucket's).
    auto eachBucket = [&](std::size_t k, auto f) {
        const CMeshElement& e = m_pVolumes[k];
        const std::uint32_t entry = static_cast<std::uint32_t>(k << 1);
        std::uint64_t s[4];
        if (tetSorted(e, s)) {
            f(static_cast<std::size_t>(s[0] >> 2), entry);
            f(static_cast<std::size_t>(s[1] >> 2), entry | 1);
            return;
        }
        int faces = 0;
        const FaceDef* table = facesOf(e, faces);
        std::size_t met[6];
        int metCount = 0;
        for (int face = 0; face < faces; ++face) {
            Key key;
            if (!faceKey(e, table[face], key))
                continue;
            const std::size_t node = static_cast<std::size_t>(key.n[0]);
            if (std::find(met, met + metCount, node) == met + metCount) {
                met[metCount++] = node;
                f(node, entry);
            }
        }
    };
    struct Emitted {
        std::uint32_t owner;
        int mate; // volume position of the other side, -1 for none
    };
    std::vector<Emitted> emitted;
    long long workFaces = 0;
    const int threads = ThreadCount();
    const bool shared = threads > 1;
    const std::vector<CIndexRange> chunks = CutIndexRange(0, volumes); // volume elements of the listing tasks
    try {
        // Entries per bucket counted at [node + 1], summed into starts; filling then moves
        // [node] on to the end of its bucket, so that bucket a is [a - 1] (or 0) to [a].
        CMeshArray<std::uint32_t> start(nodeCount + 1, 0);
        auto bump = [shared](std::uint32_t& x) {
            return shared ? std::atomic_ref<std::uint32_t>(x).fetch_add(1, std::memory_order_relaxed) : x++;
        };
        CParallelRun listing(progress.Tick(2 * static_cast<long long>(chunks.size()), "Extract free surfaces: counting %3d%%"));
        listing.Run(chunks.size(), [&](std::size_t c) {
            listing.Add(1);
            for (std::size_t k = chunks[c].from; k < chunks[c].to; ++k)
                eachBucket(k, [&](std::size_t node, std::uint32_t) { bump(start[node + 1]); });
        }, threads);
        for (std::size_t i = 0; i < nodeCount; ++i)
            start[i + 1] += start[i];
        const std::size_t total = start[nodeCount];
        // Each list is filled in whatever order the threads reach it: the matching sorts a
        // bucket's faces on their corners and owners, so the result does not depend on it.
        std::unique_ptr<std::uint32_t, CLargeFree> lists(
            static_cast<std::uint32_t*>(AllocateLarge(std::max<std::size_t>(total, 1) * sizeof(std::uint32_t))));
        std::uint32_t* list = lists.get();
        listing.Run(chunks.size(), [&](std::size_t c) {
            listing.Add(1);
            for (std::size_t k = chunks[c].from; k < chunks[c].to; ++k)
                eachBucket(k, [&](std::size_t node, std::uint32_t entry) { list[bump(start[node])] = entry; });
        }, threads);
        auto bucketBegin = [&](std::size_t a) { return a == 0 ? std::size_t(0) : std::size_t(start[a - 1]); };

        // Node ranges of at most facesPerPass entries each (or one bucket, when a bucket alone
        // is larger), matched on the threads.
        if (facesPerPass == 0)
            facesPerPass = std::max<std::size_t>(std::size_t(1) << 15, total / (16 * static_cast<std::size_t>(threads)));
        std::vector<std::size_t> ranges{0};
        for (std::size_t a = 0; a < nodeCount; ++a)
            if (start[a] - bucketBegin(ranges.back()) > facesPerPass && a > ranges.back())
                ranges.push_back(a);
        ranges.push_back(nodeCount);
        const std::size_t rangeCount = ranges.size() - 1;
        std::vector<std::vector<Emitted>> found(rangeCount);
        std::vector<long long> distinct(rangeCount, 0);
        // A face of a bucket: its other corners k1, k2 in hi, k3 + 1 (0 for a triangle), and its
        // owner (volume position * 8 + face number).
        struct Record {
            std::uint64_t hi;
            std::uint32_t k3, owner;
        };
        // the faces met under one key: the least and the largest owner
        struct Group {
            std::uint64_t hi;
            std::uint32_t k3, first, last;
        };
        CParallelRun matching([&](long long done) {
            if (total > 0)
                progress.Percent(static_cast<int>(done * 100 / static_cast<long long>(total)),
                                 "Extract free surfaces: %3d%% complete");
        });
        matching.Run(rangeCount, [&](std::size_t r) {
            // filled here and handed over at the end: neighbouring entries of found and distinct
            // belong to other threads
            std::vector<Emitted> out;
            std::vector<Record> records;
            std::vector<Group> groups;
            std::vector<std::uint32_t> slots;
            long long faces = 0;
            std::size_t walked = 0;
            const std::uint32_t* rangeEnd = list + (ranges[r + 1] > ranges[r] ? start[ranges[r + 1] - 1] : 0);
            for (std::size_t a = ranges[r]; a < ranges[r + 1]; ++a) {
                const std::uint32_t* from = list + bucketBegin(a);
                const std::uint32_t* to = list + start[a];
                walked += static_cast<std::size_t>(to - from);
                if (walked >= 0x10000) {
                    matching.Add(static_cast<long long>(walked));
                    walked = 0;
                }
                records.clear();
                auto put = [&](int k1, int k2, int k3, std::uint32_t owner) {
                    records.push_back({(static_cast<std::uint64_t>(k1) << 31) | static_cast<std::uint32_t>(k2),
                                       static_cast<std::uint32_t>(k3 + 1), owner});
                };
                for (const std::uint32_t* p = from; p < to; ++p) {
                    // the elements of a bucket lie anywhere in the array: asked for ahead of use
                    if (p + kAhead < rangeEnd) {
                        const char* ahead = reinterpret_cast<const char*>(&m_pVolumes[p[kAhead] >> 1]);
                        __builtin_prefetch(ahead);
                        __builtin_prefetch(ahead + sizeof(CMeshElement) - 1);
                    }
                    const std::size_t k = *p >> 1;
                    const CMeshElement& e = m_pVolumes[k];
                    const std::uint32_t owner = static_cast<std::uint32_t>(k << 3);
                    std::uint64_t s[4];
                    if (tetSorted(e, s)) {
                        const int n1 = static_cast<int>(s[1] >> 2), n2 = static_cast<int>(s[2] >> 2),
                                  n3 = static_cast<int>(s[3] >> 2);
                        if (*p & 1) {
                            put(n2, n3, -1, owner | kTetFaceWithout[s[0] & 3]);
                        } else {
                            put(n2, n3, -1, owner | kTetFaceWithout[s[1] & 3]);
                            put(n1, n3, -1, owner | kTetFaceWithout[s[2] & 3]);
                            put(n1, n2, -1, owner | kTetFaceWithout[s[3] & 3]);
                        }
                        continue;
                    }
                    int count = 0;
                    const FaceDef* table = facesOf(e, count);
                    for (int f = 0; f < count; ++f) {
                        Key key;
                        if (faceKey(e, table[f], key) && static_cast<std::size_t>(key.n[0]) == a)
                            put(key.n[1], key.n[2], key.n[3], owner | static_cast<std::uint32_t>(f));
                    }
                }
                // Equal faces gathered through a small open-addressing table: a bucket holds a
                // few dozen faces, where sorting them would cost more than the hashing.
                std::size_t bits = 2;
                while ((std::size_t(1) << bits) < 2 * records.size())
                    ++bits;
                const std::size_t mask = (std::size_t(1) << bits) - 1;
                slots.assign(mask + 1, 0);
                groups.clear();
                for (const Record& x : records) {
                    std::size_t i = static_cast<std::size_t>(
                        ((x.hi + x.k3 * 0xc2b2ae3d27d4eb4fULL) * 0x9e3779b97f4a7c15ULL) >> (64 - bits));
                    for (;; i = (i + 1) & mask) {
                        if (slots[i] == 0) {
                            groups.push_back({x.hi, x.k3, x.owner, x.owner});
                            slots[i] = static_cast<std::uint32_t>(groups.size());
                            break;
                        }
                        Group& g = groups[slots[i] - 1];
                        if (g.hi == x.hi && g.k3 == x.k3) {
                            g.first = std::min(g.first, x.owner);
                            g.last = std::max(g.last, x.owner);
                            break;
                        }
                    }
                }
                // of the elements sharing a face, the first owns it and the last is its other side
                faces += static_cast<long long>(groups.size());
                for (const Group& g : groups) {
                    if (g.first == g.last)
                        out.push_back({g.first, -1});
                    else if (m_pVolumes[g.last >> 3].m_propertyIndex != m_pVolumes[g.first >> 3].m_propertyIndex)
                        out.push_back({g.first, static_cast<int>(g.last >> 3)});
                }
            }
            matching.Add(static_cast<long long>(walked));
            found[r] = std::move(out);
            distinct[r] = faces;
        }, threads);
        std::size_t emittedCount = 0;
        for (std::size_t r = 0; r < rangeCount; ++r) {
            emittedCount += found[r].size();
            workFaces += distinct[r];
        }
        emitted.reserve(emittedCount);
        for (std::vector<Emitted>& f : found)
            emitted.insert(emitted.end(), f.begin(), f.end());
    } catch (const std::bad_alloc&) {
        ShowOk("Surface extraction : Work surfaces alloc error");
        return 0;
    }
    progress.SetText("Extract free surfaces completed");
    m_workFaceCount = static_cast<int>(workFaces);

    progress.SetText("Preparing to build free surface list...");
    std::sort(emitted.begin(), emitted.end(), [](const Emitted& a, const Emitted& b) { return a.owner < b.owner; });
    std::size_t needed = 0;
    for (const Emitted& x : emitted)
        needed += x.mate < 0 ? 1 : 2;
    CMeshArray<CMeshElement> surfaces;
    try {
        surfaces.resize(needed);
    } catch (const std::bad_alloc&) {
        ShowOk("Alloc error : surface from volume");
        return 0;
    }

    auto registerFace = [&](int elementId, std::size_t at) {
        if (elementId >= 1 && static_cast<std::size_t>(elementId) <= m_pElemPosById.size() &&
            static_cast<std::size_t>(elementId) <= m_pElemKindById.size()) {
            m_pElemPosById[static_cast<std::size_t>(elementId - 1)] = static_cast<int>(at);
            m_pElemKindById[static_cast<std::size_t>(elementId - 1)] = MEK_FREE_SURFACE;
        }
    };
    std::size_t c = 0;
    const std::size_t count = emitted.size();
    for (std::size_t w = 0; w < count; ++w) {
        progress.Step(static_cast<long long>(w), static_cast<long long>(count),
                      "Building free surface list: %3d%% complete");
        const Emitted& x = emitted[w];
        const CMeshElement& first = m_pVolumes[x.owner >> 3];
        const CMeshElement* second = x.mate < 0 ? nullptr : &m_pVolumes[static_cast<std::size_t>(x.mate)];
        int nodes[4];
        const int code = GetVolumeFace(static_cast<int>(x.owner >> 3), static_cast<int>(x.owner & 7), nodes);
        const int n = code == ME_TRIA3 ? 3 : 4;
        CMeshElement& s = surfaces[c];
        s.m_type = code;
        s.m_pNodeList.assign(n, -1);
        std::copy(nodes, nodes + n, s.m_pNodeList.begin());
        s.m_propertyIndex = first.m_propertyIndex;
        s.m_propertyId = first.m_propertyId;
        s.m_elementId = first.m_elementId;
        registerFace(first.m_elementId, c);
        ++c;
        if (second) {
            CMeshElement& t = surfaces[c];
            t.m_type = code;
            t.m_pNodeList.assign(n, -1);
            std::reverse_copy(nodes, nodes + n, t.m_pNodeList.begin());
            t.m_propertyIndex = second->m_propertyIndex;
            t.m_propertyId = second->m_propertyId;
            t.m_elementId = second->m_elementId;
            registerFace(second->m_elementId, c);
            ++c;
        }
    }

    progress.SetText("Cleaning up after build of free surface list");
    CMeshArray<CMeshElement>().swap(m_pVolumes);
    m_pFreeSurfaces = std::move(surfaces);
    m_freeSurfaceCount = static_cast<int>(c);
    return 1;
}

int CMeshData::ExtractFreeEdges() {
    CMeshArray<CMeshElement>().swap(m_pFreeEdges);
    m_freeEdgeCount = 0;
    m_workEdgeCount = 0;

    std::size_t edgeTotal = 0;
    for (const CMeshElement& e : m_pSurfaces)
        edgeTotal += CornerPositions(e.m_type).size();
    if (m_pSurfaces.size() >= (std::size_t(1) << 28)) {
        ShowOk("Edge extraction : Work edges alloc error");
        return 0;
    }

    // Work edge w: owner = surface position * 8 + corner number; mate = the second surface.
    CMeshArray<std::uint32_t> owner;
    CMeshArray<int> mate;
    auto edgeOf = [&](std::uint32_t o, int nodes[2]) {
        const CMeshElement& e = m_pSurfaces[o >> 3];
        const std::vector<int>& corners = CornerPositions(e.m_type);
        const std::size_t k = o & 7;
        nodes[0] = e.m_pNodeList[corners[k]];
        nodes[1] = e.m_pNodeList[corners[(k + 1) % corners.size()]];
    };
    try {
        CMatchTable table(edgeTotal);
        owner.reserve(edgeTotal / 2 + 16);
        mate.reserve(owner.capacity());
        auto keyOf = [&](std::uint32_t w) {
            int nodes[2];
            edgeOf(owner[w], nodes);
            return SortedKey(nodes, 2);
        };
        for (std::size_t j = 0; j < m_pSurfaces.size(); ++j) {
            const CMeshElement& e = m_pSurfaces[j];
            const std::vector<int>& corners = CornerPositions(e.m_type);
            if (e.m_pNodeList.size() < ElementNodeCount(e.m_type))
                continue;
            for (std::size_t k = 0; k < corners.size(); ++k) {
                const std::uint32_t o = static_cast<std::uint32_t>(j << 3) | static_cast<std::uint32_t>(k);
                int nodes[2];
                edgeOf(o, nodes);
                const long long u = table.FindOrInsert(SortedKey(nodes, 2), static_cast<std::uint32_t>(owner.size()), keyOf);
                if (u < 0) {
                    owner.push_back(o);
                    mate.push_back(-1);
                } else {
                    mate[static_cast<std::size_t>(u)] = static_cast<int>(j);
                }
            }
        }
    } catch (const std::bad_alloc&) {
        ShowOk("Edge extraction : Work edges alloc error");
        return 0;
    }
    m_workEdgeCount = static_cast<int>(owner.size());

    std::size_t needed = 0;
    for (std::size_t w = 0; w < owner.size(); ++w) {
        if (mate[w] < 0)
            needed += 1;
        else if (m_pSurfaces[static_cast<std::size_t>(mate[w])].m_propertyIndex != m_pSurfaces[owner[w] >> 3].m_propertyIndex)
            needed += 2;
    }
    CMeshArray<CMeshElement> edges;
    try {
        edges.resize(needed);
    } catch (const std::bad_alloc&) {
        ShowOk("Edge extraction : Edge elements alloc error");
        return 0;
    }
    std::size_t c = 0;
    for (std::size_t w = 0; w < owner.size(); ++w) {
        const CMeshElement& first = m_pSurfaces[owner[w] >> 3];
        const CMeshElement* second = mate[w] < 0 ? nullptr : &m_pSurfaces[static_cast<std::size_t>(mate[w])];
        if (second && second->m_propertyIndex == first.m_propertyIndex)
            continue;
        int nodes[2];
        edgeOf(owner[w], nodes);
        for (const CMeshElement* side : {&first, second}) {
            if (!side)
                continue;
            CMeshElement& e = edges[c++];
            e.m_type = ME_LINE2;
            e.m_pNodeList = CNodeList{nodes[0], nodes[1]};
            e.m_propertyIndex = side->m_propertyIndex;
            e.m_elementId = side->m_elementId;
        }
    }
    m_pFreeEdges = std::move(edges);
    m_freeEdgeCount = static_cast<int>(c);
    return 1;
}

int CMeshData::BuildNodeElementIncidence() {
    const std::size_t nodeCount = m_pNodes.size();
    CNodeIncidence incidence;
    try {
        incidence.start.assign(nodeCount + 1, 0);
    } catch (const std::bad_alloc&) {
        ShowOk("CMeshElement at nodes index list : Work nodes index alloc error");
        return 0;
    }
    CMeshProgress progress("Build list of element incidence on nodes :");
    const char* text = "Build list of element incidence on nodes: %3d%% complete";
    const long long freeCount = static_cast<long long>(m_pFreeSurfaces.size());
    const long long surfCount = static_cast<long long>(m_pSurfaces.size());
    // Calls f(node, face) for the faces in increasing order (the free surfaces, then the
    // surface elements), each node of a face once.
    auto each = [&](bool show, auto f) {
        auto nodesOf = [&](const CMeshElement& e, int face) {
            const int* list = e.m_pNodeList.data();
            for (int k = 0; k < e.m_pNodeList.size(); ++k) {
                const int n = list[k];
                if (n >= 0 && static_cast<std::size_t>(n) < nodeCount && std::find(list, list + k, n) == list + k)
                    f(static_cast<std::size_t>(n), face);
            }
        };
        for (long long i = 0; i < freeCount; ++i) {
            if (show)
                progress.Step(i, freeCount, text, 100, 200);
            nodesOf(m_pFreeSurfaces[static_cast<std::size_t>(i)], static_cast<int>(i));
        }
        for (long long j = 0; j < surfCount; ++j) {
            if (show)
                progress.Step(j, surfCount, text);
            nodesOf(m_pSurfaces[static_cast<std::size_t>(j)], static_cast<int>(freeCount + j));
        }
    };
    CMeshArray<std::uint32_t>& start = incidence.start;
    each(false, [&](std::size_t n, int) { ++start[n + 1]; });
    for (std::size_t n = 0; n < nodeCount; ++n)
        start[n + 1] += start[n];
    try {
        incidence.faces.resize(start[nodeCount]);
    } catch (const std::bad_alloc&) {
        ShowOk("CMeshElement at nodes index list : Work nodes element adj. realloc error");
        return 0;
    }
    // filled through start[n] as a cursor, which leaves it at the start of node n + 1
    each(true, [&](std::size_t n, int face) { incidence.faces[start[n]++] = face; });
    for (std::size_t n = nodeCount; n > 0; --n)
        start[n] = start[n - 1];
    start[0] = 0;
    m_ppNodeIncidence.swap(incidence);
    return 1;
}

std::span<const int> CMeshData::GetNodeIncidence(int nodePos) const {
    if (nodePos < 0 || static_cast<std::size_t>(nodePos) >= m_ppNodeIncidence.size())
        return {};
    const std::size_t n = static_cast<std::size_t>(nodePos);
    const std::uint32_t* start = m_ppNodeIncidence.start.data();
    return {m_ppNodeIncidence.faces.data() + start[n], start[n + 1] - start[n]};
}

bool TriangleNormal(const float a[3], const float b[3], const float c[3], float out[3]) {
    const double u[3] = {double(c[0]) - b[0], double(c[1]) - b[1], double(c[2]) - b[2]};
    const double v[3] = {double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = static_cast<float>(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]));
    if (length == 0.f)
        return false;
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(n[i]) / length;
    return true;
}

void CMeshData::PrepareNormals() {
    CMeshProgress progress("Prepare normals :");
    const std::size_t freeCount = m_pFreeSurfaces.size();
    m_pNormals.assign(freeCount + m_pSurfaces.size(), {0.f, 0.f, 0.f});
    auto point = [&](int pos, float p[3]) {
        if (pos < 0 || static_cast<std::size_t>(pos) >= m_pNodes.size())
            return false;
        const CMeshNode& n = m_pNodes[static_cast<std::size_t>(pos)];
        p[0] = n.m_x;
        p[1] = n.m_y;
        p[2] = n.m_z;
        return true;
    };
    auto normalOf = [&](const CMeshElement& e, std::array<float, 3>& out) {
        const std::vector<int>& corners = CornerPositions(e.m_type);
        if (corners.size() < 3 || e.m_pNodeList.size() < ElementNodeCount(e.m_type))
            return;
        float p[4][3];
        for (std::size_t i = 0; i < std::min<std::size_t>(corners.size(), 4); ++i)
            if (!point(e.m_pNodeList[corners[i]], p[i]))
                return;
        if (TriangleNormal(p[1], p[0], p[2], out.data()) || corners.size() < 4)
            return;
        // a quadrilateral whose first three corners lie on one line: Newell's normal of all
        // four, turned to the same side as the triangle rule
        double n[3] = {0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            const float* a = p[i];
            const float* b = p[(i + 1) % 4];
            n[0] += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
            n[1] += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
            n[2] += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
        }
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0)
            for (int i = 0; i < 3; ++i)
                out[static_cast<std::size_t>(i)] = static_cast<float>(-n[i] / length);
    };
    const char* text = "Prepare normals: %3d%% complete";
    for (std::size_t i = 0; i < freeCount; ++i) {
        if (freeCount >= 200)
            progress.Step(static_cast<long long>(i), static_cast<long long>(freeCount), text);
        normalOf(m_pFreeSurfaces[i], m_pNormals[i]);
    }
    for (std::size_t j = 0; j < m_pSurfaces.size(); ++j) {
        if (m_pSurfaces.size() >= 200)
            progress.Step(static_cast<long long>(j), static_cast<long long>(m_pSurfaces.size()), text);
        normalOf(m_pSurfaces[j], m_pNormals[freeCount + j]);
    }
}

float CMeshData::NodeDistance(int a, int b) const {
    if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= m_pNodes.size() || static_cast<std::size_t>(b) >= m_pNodes.size())
        return 0.f;
    const CMeshNode& p = m_pNodes[static_cast<std::size_t>(a)];
    const CMeshNode& q = m_pNodes[static_cast<std::size_t>(b)];
    const float dx = p.m_x - q.m_x, dy = p.m_y - q.m_y, dz = p.m_z - q.m_z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int CMeshData::CheckCoincidentNodes() {
    if (m_freeEdgeCount <= 0)
        ExtractFreeEdges();
    ShowOk("Number of free edges: " + std::to_string(m_freeEdgeCount));
    if (m_freeEdgeCount <= 0)
        return 0;

    // Each end node once, then grouped by exactly equal coordinates (the tolerance of 1e-10
    // in single precision is equality): every node of a group is merged into the smallest.
    std::vector<int> ends;
    ends.reserve(2 * m_pFreeEdges.size());
    for (const CMeshElement& e : m_pFreeEdges)
        for (int n : e.m_pNodeList)
            if (n >= 0 && static_cast<std::size_t>(n) < m_pNodes.size())
                ends.push_back(n);
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    auto coords = [&](int n) {
        const CMeshNode& p = m_pNodes[static_cast<std::size_t>(n)];
        return std::array<float, 3>{p.m_x, p.m_y, p.m_z};
    };
    std::stable_sort(ends.begin(), ends.end(), [&](int a, int b) { return coords(a) < coords(b); });

    std::vector<int> replace(m_pNodes.size());
    for (std::size_t i = 0; i < replace.size(); ++i)
        replace[i] = static_cast<int>(i);
    int couples = 0;
    for (std::size_t i = 0; i < ends.size();) {
        std::size_t j = i + 1;
        int smallest = ends[i];
        while (j < ends.size() && coords(ends[j]) == coords(ends[i])) {
            smallest = std::min(smallest, ends[j]);
            ++j;
        }
        for (std::size_t k = i; k < j; ++k)
            if (ends[k] != smallest) {
                replace[static_cast<std::size_t>(ends[k])] = smallest;
                ++couples;
            }
        i = j;
    }
    ShowOk("Number of nodes eliminated: " + std::to_string(couples));
    ShowOk("Number of coincidence couples: " + std::to_string(couples));
    if (couples == 0)
        return 1;

    auto renumber = [&](CMeshArray<CMeshElement>& elements) {
        for (CMeshElement& e : elements)
            for (int& n : e.m_pNodeList)
                if (n >= 0 && static_cast<std::size_t>(n) < replace.size())
                    n = replace[static_cast<std::size_t>(n)];
    };
    renumber(m_pSurfaces);
    renumber(m_pEdges);
    renumber(m_pFreeSurfaces);
    // the merged nodes joined surfaces that were apart: their outline changes
    ExtractFreeEdges();
    if (!m_ppNodeIncidence.empty())
        BuildNodeElementIncidence();
    return 1;
}

} // namespace mesh
