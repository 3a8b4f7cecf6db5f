/*
 * Tests what a mesh derives from its elements: free surfaces of volumes, free edges of surfaces,
 * normals, node incidence lists and the merging of coincident nodes. Most meshes are built in
 * memory from points and node lists, and results are compared with hand-counted values or with two
 * slow reference extractions written here. Extracting free surfaces empties the volume array, so a
 * reference has to be computed from the mesh before that, or from a copy. Tests that set the
 * thread count put it back to 0 at their end, as the setting is shared by the whole program.
 */
#include <gtest/gtest.h>

#include "MeshBuilder.h"
#include "common/ParallelRun.h"
#include "mesh/MeshData.h"
#include "platform/RecordingPlatform.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

using namespace mesh;
using meshtest::Build;
using meshtest::Elem;

namespace {

// A free face in comparable form. The nodes are compared in order, so the same corners started
// elsewhere or run the other way round count as a different face.
struct Face {
    int code;
    std::vector<int> nodes;
    int propertyIndex;
    int elementId;
    bool operator==(const Face&) const = default;
};

std::vector<Face> FacesOf(const CMeshData& m) {
    std::vector<Face> out;
    for (const CMeshElement& e : m.m_pFreeSurfaces)
        out.push_back({e.m_type, {e.m_pNodeList.begin(), e.m_pNodeList.end()}, e.m_propertyIndex, e.m_elementId});
    return out;
}

// Face matching through per-node lists of work numbers, one face at a time: two faces are
// the same when the first three nodes of the later one are all registered on the earlier.
// Slow and literal; the extraction must give the same faces in the same order.
std::vector<Face> ReferenceFreeSurfaces(const CMeshData& m) {
    // One distinct face: pi and id belong to the element that met it first, otherPi and otherId to
    // the latest other one. An otherId of -1 means that no second element has met it.
    struct Work {
        int code;
        std::vector<int> nodes;
        int pi, id, otherPi = -1, otherId = -1;
    };
    // For each node, the numbers of the works that have it as a corner. Works are numbered as they
    // are made, so each list ascends.
    std::vector<std::vector<int>> lists(m.m_pNodes.size());
    std::vector<Work> works;
    for (std::size_t k = 0; k < m.m_pVolumes.size(); ++k) {
        const CMeshElement& e = m.m_pVolumes[k];
        for (int f = 0; f < CMeshData::VolumeFaceCount(e.m_type); ++f) {
            int n[4];
            const int code = m.GetVolumeFace(static_cast<int>(k), f, n);
            // Works that have both of the first two corners; the third corner then picks the match
            // from them. A quadrilateral is registered on all four corners, so three are enough to
            // find it whichever corner the later element starts from.
            std::vector<int> common;
            for (int x : lists[n[0]])
                if (std::count(lists[n[1]].begin(), lists[n[1]].end(), x))
                    common.push_back(x);
            int found = -1;
            for (int x : lists[n[2]])
                if (std::count(common.begin(), common.end(), x)) {
                    found = x;
                    break;
                }
            // A new face gets the next work number and is registered on its corners; a negative
            // fourth node marks a triangle. A face already known only records its other side, and
            // a third element would overwrite the second there.
            if (found < 0) {
                const int w = static_cast<int>(works.size());
                for (int i = 0; i < (n[3] < 0 ? 3 : 4); ++i)
                    lists[n[i]].push_back(w);
                works.push_back({code, {n[0], n[1], n[2]}, e.m_propertyIndex, e.m_elementId});
                if (n[3] >= 0)
                    works.back().nodes.push_back(n[3]);
            } else {
                works[found].otherPi = e.m_propertyIndex;
                works[found].otherId = e.m_elementId;
            }
        }
    }
    std::vector<Face> out;
    for (const Work& w : works) {
        // A face between two elements of one property lies inside the body and is dropped. Between
        // two properties it is kept for both sides.
        if (w.otherId >= 0 && w.otherPi == w.pi)
            continue;
        out.push_back({w.code, w.nodes, w.pi, w.id});
        // The second side sees the face from behind, so its copy runs backwards: 1 3 2 becomes 2 3
        // 1.
        if (w.otherId >= 0)
            out.push_back({w.code, {w.nodes.rbegin(), w.nodes.rend()}, w.otherPi, w.otherId});
    }
    return out;
}

// The mean of all nodes in the element's list, summed in double. The list must not be empty, as
// its size is the divisor.
std::array<double, 3> Centroid(const CMeshData& m, const CMeshElement& e) {
    std::array<double, 3> c{0, 0, 0};
    for (int n : e.m_pNodeList) {
        c[0] += m.m_pNodes[n].m_x;
        c[1] += m.m_pNodes[n].m_y;
        c[2] += m.m_pNodes[n].m_z;
    }
    for (double& v : c)
        v /= e.m_pNodeList.size();
    return c;
}

// Every free-surface normal is a unit vector pointing away from the given point.
void ExpectOutwardNormals(const CMeshData& m, std::array<double, 3> inside) {
    // Normals of free surfaces come first and those of surface elements follow, so index i below
    // serves both arrays. A failed assertion leaves this helper only, and the calling test goes
    // on.
    ASSERT_EQ(m.m_pNormals.size(), m.m_pFreeSurfaces.size() + m.m_pSurfaces.size());
    for (std::size_t i = 0; i < m.m_pFreeSurfaces.size(); ++i) {
        const auto c = Centroid(m, m.m_pFreeSurfaces[i]);
        const auto& n = m.m_pNormals[i];
        EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0, 1e-6);
        // The dot product of the normal with the way from the inner point to the face centre is
        // positive when the normal points outward. This needs a point that lies behind every face,
        // as in the convex bodies used here.
        EXPECT_GT(n[0] * (c[0] - inside[0]) + n[1] * (c[1] - inside[1]) + n[2] * (c[2] - inside[2]), 0) << i;
    }
}

// A block of nx by ny by nz cubes cut into tetrahedra. Cubes with i below splitAtX get property 1
// and the others property 2, so the interface lies between columns splitAtX - 1 and splitAtX; a
// splitAtX of 0 or nx would leave a single property.
CMeshData TetBlock(int nx, int ny, int nz, int splitAtX) {
    std::vector<Elem> elems;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                for (const auto& t : meshtest::CubeTets(meshtest::CubeCorners(nx, ny, i, j, k)))
                    elems.push_back({304, i < splitAtX ? 1 : 2, {t.begin(), t.end()}});
    return Build(meshtest::GridPoints(nx, ny, nz), elems);
}

} // namespace

TEST(MeshTopology, OneTetrahedronGivesFourOutwardFacesAndReleasesTheVolumes) {
    CMeshData m = Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{304, 7, {0, 1, 2, 3}}});
    ASSERT_EQ(m.ExtractFreeSurfaces(), 1);
    // The property is compared by its index, 0 for the only property although its id is 7, and the
    // element by its id, which starts at 1.
    EXPECT_EQ(FacesOf(m), (std::vector<Face>{{203, {0, 1, 2}, 0, 1},
                                             {203, {0, 2, 3}, 0, 1},
                                             {203, {0, 3, 1}, 0, 1},
                                             {203, {1, 3, 2}, 0, 1}}));
    // The volume array is emptied but the count still tells what was loaded, and so the mesh does
    // not pass for one without elements.
    EXPECT_TRUE(m.m_pVolumes.empty());
    EXPECT_EQ(m.m_volumeCount, 1);
    EXPECT_FALSE(m.HasNoElements());
    EXPECT_EQ(m.m_pElemKindById[0], MEK_FREE_SURFACE);
    EXPECT_EQ(m.m_pElemPosById[0], 3); // registered under the last kept face
    m.PrepareNormals();
    ExpectOutwardNormals(m, {0.2, 0.2, 0.2});
}

TEST(MeshTopology, SharedFacesAreDroppedOrKeptTwiceBetweenProperties) {
    // two tetrahedra on the face 1 2 3
    const std::vector<std::array<float, 3>> p{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    {
        // Two tetrahedra have 8 faces, one of them in common: 7 distinct faces, of which the
        // shared one is dropped and 6 stay free.
        CMeshData same = Build(p, {{304, 1, {0, 1, 2, 3}}, {304, 1, {1, 2, 3, 4}}});
        ASSERT_EQ(same.ExtractFreeSurfaces(), 1);
        EXPECT_EQ(same.m_freeSurfaceCount, 6);
        EXPECT_EQ(same.m_workFaceCount, 7);
    }
    CMeshData two = Build(p, {{304, 1, {0, 1, 2, 3}}, {304, 2, {1, 4, 2, 3}}});
    ASSERT_EQ(two.ExtractFreeSurfaces(), 1);
    const auto faces = FacesOf(two);
    // Six outer faces and the shared one twice. Each copy directly follows its original, so the
    // copy stands at place 4, ahead of the second element's own faces.
    ASSERT_EQ(faces.size(), 8u);
    // the shared face (1 3 2 of the first element) and its reversed copy owned by the second
    EXPECT_EQ(faces[3], (Face{203, {1, 3, 2}, 0, 1}));
    EXPECT_EQ(faces[4], (Face{203, {2, 3, 1}, 1, 2}));
    EXPECT_EQ(two.m_pFreeSurfaces[4].m_propertyId, 2);
    // The mesh is built anew because the extraction has already emptied the volumes of the first
    // one.
    EXPECT_EQ(faces, ReferenceFreeSurfaces(Build(p, {{304, 1, {0, 1, 2, 3}}, {304, 2, {1, 4, 2, 3}}})));
}

TEST(MeshTopology, HexahedronBlockHasItsOuterFacesOnly) {
    std::vector<Elem> elems;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const auto c = meshtest::CubeCorners(2, 2, i, j, k);
                elems.push_back({308, 4, {c.begin(), c.end()}});
            }
    CMeshData m = Build(meshtest::GridPoints(2, 2, 2), elems);
    // Copied before the extraction, since the reference needs the volumes that it takes away.
    CMeshData reference = m;
    ASSERT_EQ(m.ExtractFreeSurfaces(), 1);
    // Eight cubes have 48 faces; 12 lie between two cubes and take away both sides, which leaves
    // 48 - 2 * 12 = 24, four squares on each side of the block.
    EXPECT_EQ(m.m_freeSurfaceCount, 24);
    EXPECT_EQ(FacesOf(m), ReferenceFreeSurfaces(reference));
    for (const CMeshElement& f : m.m_pFreeSurfaces)
        EXPECT_EQ(f.m_type, 204);
    m.PrepareNormals();
    ExpectOutwardNormals(m, {1, 1, 1});
}

TEST(MeshTopology, MatchesThePerNodeListOrderOnALargerMeshOfTwoDomains) {
    // one pass over all nodes, and node ranges of a few faces (or of one bucket) per pass, the
    // ranges on one thread or shared by several
    for (int threads : {1, 3})
    for (std::size_t facesPerPass : {std::size_t(1) << 21, std::size_t(40), std::size_t(1)}) {
        SCOPED_TRACE(facesPerPass);
        SCOPED_TRACE(threads);
        SetThreadCount(threads);
        CMeshData m = TetBlock(4, 3, 3, 2);
        // Taken while the volumes are still there. Order is compared too, so neither the size of a
        // pass nor the number of threads may change the sequence of faces.
        const auto expected = ReferenceFreeSurfaces(m);
        ASSERT_EQ(m.ExtractFreeSurfaces(facesPerPass), 1);
        EXPECT_EQ(FacesOf(m), expected);
        // outer boundary 2*(12+12+9)*2 triangles, plus the interface 3x3 squares kept twice
        EXPECT_EQ(m.m_freeSurfaceCount, 2 * (12 + 12 + 9) * 2 + 2 * 9 * 2);
        // An inner face is met twice and an outer one once. The 36 cubes give 36 * 6 * 4 = 864
        // faces and the boundary has 132, so there are (864 + 132) / 2 = 498 distinct ones.
        EXPECT_EQ(m.m_workFaceCount, 4 * 3 * 3 * 6 * 4 / 2 + (2 * (12 + 12 + 9) * 2) / 2);
    }
    SetThreadCount(0);
}

TEST(MeshTopology, MixedPrismPyramidAndTetrahedra) {
    // a prism 0-5 whose quad side 1 4 5 2 carries a pyramid with apex 6, and a tetrahedron on
    // the pyramid's triangle 1 6 2
    const std::vector<std::array<float, 3>> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {1, 0, 1},
                                              {1, 1, 1}, {2, 0.5f, 0.5f}, {1.5f, 0.5f, -1}};
    CMeshData m = Build(p, {{306, 1, {0, 1, 2, 3, 4, 5}}, {305, 1, {1, 2, 5, 4, 6}}, {304, 2, {1, 2, 6, 7}}});
    CMeshData reference = m;
    ASSERT_EQ(m.ExtractFreeSurfaces(), 1);
    // prism 5 + pyramid 5 + tet 4 faces, the quad shared inside one property, the triangle
    // between two properties kept twice
    EXPECT_EQ(m.m_freeSurfaceCount, 5 + 5 + 4 - 2 - 2 + 2);
    EXPECT_EQ(FacesOf(m), ReferenceFreeSurfaces(reference));
    // The prism has three quadrilaterals and the pyramid one. The shared one goes from both sides,
    // which leaves two on the prism.
    int quads = 0;
    for (const CMeshElement& f : m.m_pFreeSurfaces)
        quads += f.m_type == 204;
    EXPECT_EQ(quads, 2);
}

namespace {

// Face with the property id as well, so that a copy carrying the right property index but the
// wrong id is noticed.
struct FullFace {
    int code;
    std::vector<int> nodes;
    int propertyIndex, propertyId, elementId;
    bool operator==(const FullFace&) const = default;
};

// Faces matched through a map of sorted corners, volume by volume: the first element to meet
// a face owns it, the last one is its other side.
std::pair<std::vector<FullFace>, int> MapFreeSurfaces(const CMeshData& m) {
    // The volume that met the face first, the number of the face in that volume, and the volume
    // that met it latest, -1 while there is none.
    struct Met {
        int owner, face, last;
    };
    std::map<std::array<int, 4>, Met> met;
    for (int k = 0; k < static_cast<int>(m.m_pVolumes.size()); ++k)
        for (int f = 0; f < CMeshData::VolumeFaceCount(m.m_pVolumes[k].m_type); ++f) {
            std::array<int, 4> n;
            const int code = m.GetVolumeFace(k, f, n.data());
            const int count = code == ME_TRIA3 ? 3 : 4;
            // Faces without a code or with a node outside the mesh are left out altogether. The
            // code is tested first, so the corners are not looked at when there is none.
            if (code < 0 || std::any_of(n.begin(), n.begin() + count, [&](int x) { return x < 0 || x >= static_cast<int>(m.m_pNodes.size()); }))
                continue;
            // Sorted corners make the key the same whatever corner a face starts from and
            // whichever way it runs. For a triangle just three places are sorted, and the fourth
            // stays behind them as the mark of a triangle.
            std::sort(n.begin(), n.begin() + count);
            // An entry already there is left as it is, so the owner stays the first volume. The
            // last one may be the owner itself: corners 3 3 8 9 give the faces 3 8 9 and 3 9 8,
            // which are one key. If no other volume meets it later, both sides have one property
            // and the face is dropped.
            auto [at, fresh] = met.try_emplace(n, Met{k, f, -1});
            if (!fresh)
                at->second.last = k;
        }
    std::vector<Met> kept;
    for (const auto& [key, x] : met)
        if (x.last < 0 || m.m_pVolumes[x.last].m_propertyIndex != m.m_pVolumes[x.owner].m_propertyIndex)
            kept.push_back(x);
    // The map runs in the order of node numbers, while the extraction lists faces as the volumes
    // first meet them. Owner and face number together are unique, so this order leaves no ties.
    std::sort(kept.begin(), kept.end(), [](const Met& a, const Met& b) { return std::pair(a.owner, a.face) < std::pair(b.owner, b.face); });
    std::vector<FullFace> out;
    for (const Met& x : kept) {
        int n[4];
        // The key has lost the original order of the corners, so they are fetched from the owner
        // again.
        const int code = m.GetVolumeFace(x.owner, x.face, n);
        std::vector<int> nodes(n, n + (code == ME_TRIA3 ? 3 : 4));
        const CMeshElement& a = m.m_pVolumes[x.owner];
        out.push_back({code, nodes, a.m_propertyIndex, a.m_propertyId, a.m_elementId});
        // Faces with the same property on both sides are gone by now, so a second volume here
        // means an interface, and its copy runs backwards.
        if (x.last >= 0) {
            const CMeshElement& b = m.m_pVolumes[x.last];
            out.push_back({code, {nodes.rbegin(), nodes.rend()}, b.m_propertyIndex, b.m_propertyId, b.m_elementId});
        }
    }
    // The number of distinct faces counts the dropped ones too, as the work face count of the
    // extraction does.
    return {out, static_cast<int>(met.size())};
}

} // namespace

// The seed is fixed, so a failing mesh comes back on the next run of the same build.
TEST(MeshTopology, MixedRandomlyNumberedMeshMatchesAPlainMapOnAnyThreadCount) {
    // Cubes cut at random into each volume type, three properties, plus tetrahedra thrown over
    // a few nodes (faces met three times and more), repeated corners, missing nodes and short
    // node lists; nodes and elements in random order.
    std::mt19937 random(7);
    const int nx = 5, ny = 4, nz = 3;
    const auto grid = meshtest::GridPoints(nx, ny, nz);
    const int nodeCount = static_cast<int>(grid.size());
    // A random permutation of the node numbers, so that neighbouring nodes no longer have
    // neighbouring numbers. Ranges of nodes handled in separate passes then cut through the mesh
    // in no regular way.
    std::vector<int> renumber(grid.size());
    std::iota(renumber.begin(), renumber.end(), 0);
    std::shuffle(renumber.begin(), renumber.end(), random);
    auto any = [&] { return static_cast<int>(random() % grid.size()); };
    std::vector<Elem> elems;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                const auto c = meshtest::CubeCorners(nx, ny, i, j, k);
                const int property = 1 + static_cast<int>(random() % 3);
                // Each cube draws its cut and property alone. Where one side shows a quadrilateral
                // and its neighbour two triangles, the faces do not match and remain free on both
                // sides.
                switch (random() % 6) {
                case 0: elems.push_back({308, property, {c.begin(), c.end()}}); break;
                case 1: {
                    std::vector<int> n(20);
                    for (int p = 0; p < 20; ++p)
                        n[p] = any();
                    // The eight corners of a 20-node hexahedron stand at these places. The twelve
                    // others hold random nodes, which must have no influence on the faces.
                    for (int p = 0; p < 8; ++p)
                        n[std::array{0, 2, 4, 6, 12, 14, 16, 18}[p]] = c[p];
                    elems.push_back({320, property, n});
                    break;
                }
                case 2:
                    for (const auto& t : meshtest::CubeTets(c))
                        elems.push_back({304, property, {t.begin(), t.end()}});
                    break;
                case 3:
                    // The same for the 10-node tetrahedron: corners at places 0, 2, 4 and 9,
                    // random nodes between them.
                    for (const auto& t : meshtest::CubeTets(c))
                        elems.push_back({310, property, {t[0], any(), t[1], any(), t[2], any(), any(), any(), any(), t[3]}});
                    break;
                case 4:
                    // Two prisms, from cutting the cube along the diagonal from corner 0 to corner
                    // 2. They have one property, so the cut face between them is dropped.
                    elems.push_back({306, property, {c[0], c[1], c[2], c[4], c[5], c[6]}});
                    elems.push_back({306, property, {c[0], c[2], c[3], c[4], c[6], c[7]}});
                    break;
                default:
                    elems.push_back({305, property, {c[0], c[1], c[2], c[3], c[6]}});
                    elems.push_back({305, property, {c[4], c[7], c[6], c[5], c[0]}});
                    elems.push_back({304, property, {c[0], c[3], c[7], c[6]}});
                    break;
                }
            }
    // All corners come from the first twelve nodes, so faces coincide often, and with properties
    // in turn. Some repeat a corner: t = 6 gives 6, 7 - 1 = 6 and 9.
    for (int t = 0; t < 60; ++t)
        elems.push_back({304, 1 + t % 2, {t % 7, 7 - t % 5, 9 + t % 3, any() % 12}});
    elems.push_back({304, 2, {3, 3, 8, 9}});
    elems.push_back({304, 1, {3, 8, 3, 9}});
    // A negative node, one beyond the last and a list that is too short: only the faces that touch
    // such a place are left out, and the remaining faces of the element still count.
    elems.push_back({304, 3, {1, 2, -1, 4}});
    elems.push_back({308, 3, {0, 1, 2, 3, 4, 5, nodeCount + 2, 7}});
    elems.push_back({310, 1, {0, 1, 2, 3, 4}}); // the rest of its nodes missing
    // Numbers outside the mesh are passed over, both to keep them invalid and because they have no
    // entry in the permutation.
    for (Elem& e : elems)
        for (int& n : e.nodes)
            if (n >= 0 && n < nodeCount)
                n = renumber[static_cast<std::size_t>(n)];
    std::shuffle(elems.begin(), elems.end(), random);
    CMeshData built = Build(grid, elems);
    // two elements whose node lists were cut short
    built.m_pVolumes[3].m_pNodeList.assign(3, 0);
    // With no nodes at all, this volume gives no face, but it keeps its place among the volumes.
    built.m_pVolumes[10].m_pNodeList.assign(0, 0);
    // Computed once, before any extraction; each round below works on its own copy of the built
    // mesh.
    const auto [expected, distinct] = MapFreeSurfaces(built);
    ASSERT_GT(expected.size(), 100u);

    for (int threads : {1, 2, 3, 8})
        for (std::size_t facesPerPass : {std::size_t(0), std::size_t(1), std::size_t(9)}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << facesPerPass << " a pass");
            SetThreadCount(threads);
            CMeshData m = built;
            ASSERT_EQ(m.ExtractFreeSurfaces(facesPerPass), 1);
            std::vector<FullFace> faces;
            for (const CMeshElement& e : m.m_pFreeSurfaces)
                faces.push_back({e.m_type, {e.m_pNodeList.begin(), e.m_pNodeList.end()}, e.m_propertyIndex, e.m_propertyId, e.m_elementId});
            // Order and orientation are part of the comparison, so the threads have to join their
            // results into the sequence that one walk over the volumes gives.
            EXPECT_EQ(faces, expected);
            EXPECT_EQ(m.m_freeSurfaceCount, static_cast<int>(expected.size()));
            EXPECT_EQ(m.m_workFaceCount, distinct);
        }
    SetThreadCount(0);
}

TEST(MeshTopology, QuadraticVolumesGiveTheirCornerFaces) {
    // 10-node tetrahedron: corners at places 0, 2, 4 and 9
    const std::vector<std::array<float, 3>> p{{0, 0, 0},   {.5f, 0, 0},   {1, 0, 0},  {.5f, .5f, 0}, {0, 1, 0},
                                              {0, .5f, 0}, {0, 0, .5f},   {.5f, 0, .5f}, {0, .5f, .5f}, {0, 0, 1}};
    CMeshData tet = Build(p, {{310, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}});
    ASSERT_EQ(tet.ExtractFreeSurfaces(), 1);
    EXPECT_EQ(FacesOf(tet), (std::vector<Face>{{203, {0, 2, 4}, 0, 1},
                                               {203, {0, 4, 9}, 0, 1},
                                               {203, {0, 9, 2}, 0, 1},
                                               {203, {2, 9, 4}, 0, 1}}));
    EXPECT_TRUE(tet.m_pVolumes.empty());
    tet.PrepareNormals();
    ExpectOutwardNormals(tet, {0.2, 0.2, 0.2});

    // Node i stands at place i, so the node numbers in a face are places in the element's list.
    // All points are the same, since this part looks at numbering and not at shape.
    std::vector<int> twenty(20);
    for (int i = 0; i < 20; ++i)
        twenty[static_cast<std::size_t>(i)] = i;
    CMeshData hex = Build(std::vector<std::array<float, 3>>(20, {0, 0, 0}), {{320, 1, twenty}});
    ASSERT_EQ(hex.ExtractFreeSurfaces(), 1);
    ASSERT_EQ(hex.m_freeSurfaceCount, 6);
    // The second face uses places 12, 18, 16 and 14, which are corners; the nodes between them do
    // not appear.
    EXPECT_EQ(hex.m_pFreeSurfaces[1].m_pNodeList, (CNodeList{12, 18, 16, 14}));
}

TEST(MeshTopology, FreeEdgesOfSurfaceMeshes) {
    const std::vector<std::array<float, 3>> p{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    {
        // two triangles on the edge 0 2, different properties: 4 outline edges + 2
        CMeshData m = Build(p, {{203, 1, {0, 1, 2}}, {203, 2, {0, 2, 3}}});
        ASSERT_EQ(m.ExtractFreeEdges(), 1);
        EXPECT_EQ(m.m_freeEdgeCount, 6);
        // The shared edge is last in the first triangle, so it stands at place 2 and its copy at
        // place 3. Unlike the copy of a face, that of an edge is not reversed.
        EXPECT_EQ(m.m_pFreeEdges[2].m_pNodeList, (CNodeList{2, 0}));
        EXPECT_EQ(m.m_pFreeEdges[3].m_pNodeList, (CNodeList{2, 0})); // same order, other side
        EXPECT_EQ(m.m_pFreeEdges[3].m_propertyIndex, 1);
        EXPECT_EQ(m.m_pFreeEdges[3].m_elementId, 2);
        // running it again replaces the edges, quietly
        platform::RecordingPlatform rec;
        ASSERT_EQ(m.ExtractFreeEdges(), 1);
        EXPECT_EQ(m.m_freeEdgeCount, 6);
        EXPECT_TRUE(rec.messages.empty());
    }
    {
        // the closed surface of a tetrahedron has no free edge
        CMeshData m = Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                            {{203, 1, {0, 1, 2}}, {203, 1, {0, 2, 3}}, {203, 1, {0, 3, 1}}, {203, 1, {1, 3, 2}}});
        // Finding no free edge is still a success: each of the six edges lies between two
        // triangles of one property.
        ASSERT_EQ(m.ExtractFreeEdges(), 1);
        EXPECT_EQ(m.m_freeEdgeCount, 0);
        EXPECT_TRUE(m.m_pFreeEdges.empty());
    }
}

TEST(MeshTopology, QuadraticSurfacesHaveCornerOutlinesAndRealNormals) {
    // 208 stored corner, mid, corner, ...; 206 corners first
    const std::vector<std::array<float, 3>> q{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0},
                                              {2, 2, 0}, {1, 2, 0}, {0, 2, 0}, {0, 1, 0}};
    CMeshData quad = Build(q, {{208, 1, {0, 1, 2, 3, 4, 5, 6, 7}}});
    ASSERT_EQ(quad.ExtractFreeEdges(), 1);
    ASSERT_EQ(quad.m_freeEdgeCount, 4);
    // The edge runs from corner to corner, past the middle node 1; the last one closes the outline
    // from 6 back to 0.
    EXPECT_EQ(quad.m_pFreeEdges[0].m_pNodeList, (CNodeList{0, 2}));
    EXPECT_EQ(quad.m_pFreeEdges[3].m_pNodeList, (CNodeList{6, 0}));
    quad.PrepareNormals();
    ASSERT_EQ(quad.m_pNormals.size(), 1u);
    // The corners run counterclockwise seen from +z, and the normal points to -z, against the
    // right-hand rule. The tetrahedron faces above run the same way, which is why their normals
    // point outward.
    EXPECT_EQ(quad.m_pNormals[0], (std::array<float, 3>{0, 0, -1}));

    const std::vector<std::array<float, 3>> t{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    CMeshData tri = Build(t, {{206, 1, {0, 1, 2, 3, 4, 5}}});
    ASSERT_EQ(tri.ExtractFreeEdges(), 1);
    ASSERT_EQ(tri.m_freeEdgeCount, 3);
    // The corners come first here, so the second edge joins 1 and 2 and the middle nodes 3 to 5
    // are not used.
    EXPECT_EQ(tri.m_pFreeEdges[1].m_pNodeList, (CNodeList{1, 2}));
    tri.PrepareNormals();
    EXPECT_EQ(tri.m_pNormals[0], (std::array<float, 3>{0, 0, -1}));

    // a quadrilateral whose first three corners are collinear still gets a normal
    CMeshData bent = Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {{204, 1, {0, 1, 2, 3}}});
    bent.PrepareNormals();
    EXPECT_EQ(bent.m_pNormals[0], (std::array<float, 3>{0, 0, -1}));
    // a degenerate triangle keeps the zero normal
    CMeshData flat = Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{203, 1, {0, 1, 2}}});
    flat.PrepareNormals();
    EXPECT_EQ(flat.m_pNormals[0], (std::array<float, 3>{0, 0, 0}));
}

TEST(MeshTopology, IncidenceListsNumberFreeSurfacesThenSurfaceElements) {
    CMeshData m = Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}},
                        {{304, 1, {0, 1, 2, 3}}, {203, 2, {3, 4, 2}}});
    ASSERT_EQ(m.ExtractFreeSurfaces(), 1);
    ASSERT_EQ(m.BuildNodeElementIncidence(), 1);
    auto list = [&](int n) {
        auto s = m.GetNodeIncidence(n);
        return std::vector<int>(s.begin(), s.end());
    };
    // The tetrahedron's faces take numbers 0 to 3 and the triangle follows as 4. Node 0 is missing
    // from face 3, while node 3 is in faces 1 to 3 and in the triangle.
    EXPECT_EQ(list(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list(3), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list(4), (std::vector<int>{4}));
    // A node number beyond the mesh gives an empty list.
    EXPECT_TRUE(list(99).empty());
}

TEST(MeshTopology, IncidenceListsFaceOnceWhereItRepeatsANodeAndSkipMissingNodes) {
    CMeshData m = Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {5, 5, 5}},
                        {{304, 1, {0, 1, 2, 3}}, {203, 2, {3, 3, 4}}, {204, 2, {4, 2, 4, 2}}, {203, 3, {1, -1, 4}}});
    m.m_pSurfaces[2].m_pNodeList[1] = 17; // no such node
    ASSERT_EQ(m.ExtractFreeSurfaces(), 1);
    ASSERT_EQ(m.BuildNodeElementIncidence(), 1);
    std::vector<std::vector<int>> expected(m.m_pNodes.size());
    auto add = [&](const CMeshElement& e, int face) {
        // Faces are added in ascending order, so a repeated node can only find its own face at the
        // end of the list. For 4 2 4 2 as face 5, the second 4 sees 5 there and adds nothing.
        for (int n : e.m_pNodeList)
            if (n >= 0 && n < static_cast<int>(expected.size()) && (expected[n].empty() || expected[n].back() != face))
                expected[n].push_back(face);
    };
    for (std::size_t i = 0; i < m.m_pFreeSurfaces.size(); ++i)
        add(m.m_pFreeSurfaces[i], static_cast<int>(i));
    for (std::size_t j = 0; j < m.m_pSurfaces.size(); ++j)
        add(m.m_pSurfaces[j], static_cast<int>(m.m_pFreeSurfaces.size() + j));
    for (int n = 0; n < 5; ++n) {
        const auto s = m.GetNodeIncidence(n);
        EXPECT_EQ(std::vector<int>(s.begin(), s.end()), expected[n]) << n;
    }
    // Checks the expected lists themselves against a count by hand: node 4 lies in the three
    // surface elements, which follow the four free faces as 4, 5 and 6.
    EXPECT_EQ(expected[4], (std::vector<int>{4, 5, 6}));
    // Node 5 is the first one beyond the mesh, and -1 lies before it.
    EXPECT_TRUE(m.GetNodeIncidence(5).empty());
    EXPECT_TRUE(m.GetNodeIncidence(-1).empty());
}

TEST(MeshTopology, CoincidentNodesAreMergedAndTheOutlineRebuilt) {
    platform::RecordingPlatform rec;
    // two unit squares side by side whose shared side has its nodes twice (1/4 and 2/5), a line
    // element on the doubled nodes and one away from them
    CMeshData m = Build({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                        {{204, 1, {0, 1, 2, 3}}, {204, 1, {4, 6, 7, 5}}, {102, 2, {4, 5}}, {102, 2, {6, 7}}});
    EXPECT_EQ(m.CheckCoincidentNodes(), 1);
    // Before the merge each square has all four edges free, because the shared side uses different
    // nodes. Nodes 4 and 5 then give way to 1 and 2, the lower numbers.
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Number of free edges: 8", "Number of nodes eliminated: 2",
                                                     "Number of coincidence couples: 2"}));
    EXPECT_EQ(m.m_pSurfaces[1].m_pNodeList, (CNodeList{1, 6, 7, 2}));
    EXPECT_EQ(m.m_pSurfaces[0].m_pNodeList, (CNodeList{0, 1, 2, 3}));
    ASSERT_EQ(m.m_pEdges.size(), 2u);
    EXPECT_EQ(m.m_pEdges[0].m_pNodeList, (CNodeList{1, 2}));
    EXPECT_EQ(m.m_pEdges[1].m_pNodeList, (CNodeList{6, 7}));
    // The count is taken again after the merge: the shared side now joins two elements of one
    // property, so 8 - 2 = 6 edges are left.
    EXPECT_EQ(m.m_freeEdgeCount, 6);

    // nothing to merge: a node shared by two free edges is not a couple with itself
    rec.messages.clear();
    // The result is 1 even when nothing is merged; 0 comes back below, where there is no free edge
    // to look at.
    EXPECT_EQ(m.CheckCoincidentNodes(), 1);
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Number of free edges: 6", "Number of nodes eliminated: 0",
                                                     "Number of coincidence couples: 0"}));

    rec.messages.clear();
    CMeshData closed = Build({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                             {{203, 1, {0, 1, 2}}, {203, 1, {0, 2, 3}}, {203, 1, {0, 3, 1}}, {203, 1, {1, 3, 2}}});
    // On a closed surface the check ends after its first message, without counts of nodes or
    // couples.
    EXPECT_EQ(closed.CheckCoincidentNodes(), 0);
    EXPECT_EQ(rec.Texts(), (std::vector<std::string>{"Number of free edges: 0"}));
}
