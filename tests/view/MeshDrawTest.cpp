#include "ViewFixtures.h"

#include "results/PostMeshView.h"
#include "view/MeshDraw.h"
#include "view/ViewOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

using Rgba = CMeshDraw::Rgba;

Rgba Expected(float r, float g, float b, float alpha = 0.5f) {
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255.f)); };
    return {byte(r), byte(g), byte(b), byte(alpha)};
}

void ExpectColour(const Rgba& c, const Rgba& e) {
    EXPECT_EQ(c.r, e.r);
    EXPECT_EQ(c.g, e.g);
    EXPECT_EQ(c.b, e.b);
    EXPECT_EQ(c.a, e.a);
}

class MeshDrawTest : public testing::Test {
protected:
    CMeshDrawInput Input() {
        CMeshDrawInput in;
        in.mesh = &mesh;
        in.post = post.m_stepCount > 0 ? &post : nullptr;
        in.options = &options;
        in.colourMap = 1;
        return in;
    }
    mesh::CMeshData mesh = viewtest::TwoQuads();
    postProcessor::CPostData post;
    CViewOptions options;
    CMeshDraw draw;
};

TEST_F(MeshDrawTest, FacesTakeTheirPropertyColourWithTheTransparency) {
    draw.Prepare(Input());
    ASSERT_EQ(draw.Faces().size(), 2u);
    EXPECT_EQ(draw.VisibleTriangleCount(), 4);
    // First property: 0x8080FF, red 255, green 128, blue 128.
    ExpectColour(draw.FaceColour(0), {255, 128, 128, 128});
    // Outlines: the shared side of the two quads counts once per domain.
    EXPECT_EQ(draw.LineCount(), 8);
}

TEST_F(MeshDrawTest, LinesOfAQuadFollowItsSidesNotTheDiagonalOfItsTriangles) {
    draw.Prepare(Input());
    const std::vector<unsigned char>& flags = draw.TriangleEdgeFlags();
    const auto pos = draw.TrianglePositions();
    ASSERT_EQ(flags.size() * 3, pos.size());
    int sides = 0;
    for (std::size_t v = 0; v < flags.size(); ++v) {
        // The side from this vertex to the next one of its triangle.
        const std::size_t next = v % 3 == 2 ? v - 2 : v + 1;
        const float dx = pos[3 * next] - pos[3 * v], dy = pos[3 * next + 1] - pos[3 * v + 1];
        const bool diagonal = std::fabs(dx) > 0.5f && std::fabs(dy) > 0.5f; // the unit quads' diagonals
        EXPECT_EQ(flags[v] != 0, !diagonal) << v;
        sides += flags[v] != 0;
    }
    EXPECT_EQ(sides, 8); // four sides of each quad
}

TEST_F(MeshDrawTest, HidingAPropertyRecoloursWithoutRebuildingGeometry) {
    draw.Prepare(Input());
    const float* geometry = draw.TrianglePositions().data();
    mesh.m_properties[1].m_visible = 0;
    draw.Prepare(Input());
    EXPECT_EQ(draw.VisibleTriangleCount(), 2);
    EXPECT_EQ(draw.TrianglePositions().data(), geometry);
    mesh.m_properties[0].m_colour = 0x0000FF;
    draw.Prepare(Input());
    ExpectColour(draw.FaceColour(0), {255, 0, 0, 128});
}

TEST_F(MeshDrawTest, NodeValueContourTakesTheRampAtEachNode) {
    post = viewtest::OneStep();
    post.m_contourComponent = viewtest::AddValues(post, 0, 1, "B", {0.f, 0.5f, 1.f, 0.f, 0.5f, 1.f});
    options.m_resultStyle = ResultStyleContour;
    options.m_transparency = 1.f;
    draw.Prepare(Input());
    Rgba c;
    ASSERT_TRUE(draw.FaceNodeColour(0, 0, c));
    ExpectColour(c, Expected(0, 0, 0.25f, 1));
    ASSERT_TRUE(draw.FaceNodeColour(1, 2, c));
    ExpectColour(c, Expected(1, 0, 0, 1));
    ASSERT_TRUE(draw.FaceNodeColour(0, 1, c));
    ExpectColour(c, Expected(0, 1, 0.5f, 1));
    // Twenty discrete bands: 0.5 shows band 10 of 19, the maximum the colour above the range.
    options.m_discreteColours = 1;
    draw.Prepare(Input());
    ASSERT_TRUE(draw.FaceNodeColour(0, 1, c));
    ExpectColour(c, Expected(0, 1, 3.f - 5.f * (10.f / 19.f), 1));
    // Another colour map changes only the colours.
    options.m_discreteColours = 0;
    CMeshDrawInput in = Input();
    in.colourMap = 3;
    draw.Prepare(in);
    ASSERT_TRUE(draw.FaceNodeColour(1, 2, c));
    ExpectColour(c, Expected(1, 1, 1, 1));
}

TEST_F(MeshDrawTest, EmptyRangeAndUnknownValuesStayFinite) {
    post = viewtest::OneStep();
    // A constant field: maximum equal to minimum.
    post.m_contourComponent = viewtest::AddValues(post, 0, 1, "B", {2.f, 2.f, 2.f, 2.f, 2.f, 2.f});
    options.m_resultStyle = ResultStyleContour;
    options.m_transparency = 1.f;
    draw.Prepare(Input());
    Rgba c;
    ASSERT_TRUE(draw.FaceNodeColour(0, 0, c));
    ExpectColour(c, Expected(0, 0, 0.25f, 1));
    // Results made for a smaller mesh: the nodes past their values show grey.
    post.m_components[0].m_values = {0.f, 1.f, 0.f};
    post.m_components[0].m_valueCount = 2;
    post.m_components[0].m_max = 1.f;
    post.m_components[0].m_min = 0.f;
    post.m_componentCount = 1;
    draw.Invalidate();
    draw.Prepare(Input());
    ASSERT_TRUE(draw.FaceNodeColour(1, 5, c));
    ExpectColour(c, Expected(0.5f, 0.5f, 0.5f, 1));
    ASSERT_TRUE(draw.FaceNodeColour(0, 1, c));
    ExpectColour(c, Expected(1, 0, 0, 1));
}

TEST_F(MeshDrawTest, ElementValuesAverageWithinEachDomainOnASurfaceMesh) {
    post = viewtest::OneStep();
    post.m_contourComponent = viewtest::AddValues(post, 1, 1, "J", {0.f, 1.f});
    options.m_resultStyle = ResultStyleContour;
    options.m_transparency = 1.f;
    draw.Prepare(Input());
    // Node 1 lies on both quads: each domain shows its own value there.
    Rgba left, right;
    ASSERT_TRUE(draw.FaceNodeColour(0, 1, left));
    ASSERT_TRUE(draw.FaceNodeColour(1, 1, right));
    ExpectColour(left, Expected(0, 0, 0.25f, 1));
    ExpectColour(right, Expected(1, 0, 0, 1));
    // An element the results do not know (sequence -1) is skipped: its face shows grey.
    mesh.m_pElemSeqById[1] = -1;
    draw.Invalidate();
    draw.Prepare(Input());
    ASSERT_TRUE(draw.FaceNodeColour(1, 2, right));
    ExpectColour(right, Expected(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(MeshDrawTest, FreeSurfacesOfAVolumeMeshAreDrawn) {
    const auto points = meshtest::GridPoints(2, 1, 1);
    std::vector<meshtest::Elem> elems;
    for (int i = 0; i < 2; ++i) {
        const auto c = meshtest::CubeCorners(2, 1, i, 0, 0);
        elems.push_back({308, i + 1, {c.begin(), c.end()}});
    }
    mesh = meshtest::Build(points, elems);
    ASSERT_EQ(mesh.ExtractFreeSurfaces(), 1);
    mesh.PrepareNormals();
    draw.Prepare(Input());
    // Two cubes of two properties: 10 outer faces and the shared face twice, two triangles each.
    EXPECT_EQ(draw.VisibleTriangleCount(), 24);
}

// The outlines as a set per group would give them: each side once per (property, edge
// elements or faces), in the order the faces and then the edge elements meet them.
std::vector<CMeshDraw::LineGroup> OutlinesBySets(const mesh::CMeshData& m) {
    std::vector<CMeshDraw::LineGroup> groups;
    std::map<std::pair<int, bool>, std::size_t> groupOf;
    std::vector<std::set<std::pair<int, int>>> seen;
    auto add = [&](int property, bool edge, int a, int b) {
        auto [it, added] = groupOf.try_emplace({property, edge}, groups.size());
        if (added) {
            groups.push_back({property, edge, {}});
            seen.emplace_back();
        }
        if (!seen[it->second].insert({std::min(a, b), std::max(a, b)}).second) return;
        groups[it->second].index.push_back(static_cast<std::uint32_t>(a));
        groups[it->second].index.push_back(static_cast<std::uint32_t>(b));
    };
    auto valid = [&](int p) { return p >= 0 && p < m.m_nodeCount; };
    auto face = [&](const mesh::CMeshElement& e) {
        const auto& cp = mesh::CornerPositions(e.m_type);
        std::vector<int> corners;
        for (int k = 0; k < static_cast<int>(cp.size()); ++k) corners.push_back(e.m_pNodeList[cp[k]]);
        if (corners.size() < 3 || !std::all_of(corners.begin(), corners.end(), valid)) return;
        for (std::size_t k = 0; k < corners.size(); ++k)
            add(e.m_propertyIndex, false, corners[k], corners[(k + 1) % corners.size()]);
    };
    for (int i = 0; i < m.m_freeSurfaceCount; ++i) face(m.m_pFreeSurfaces[i]);
    for (int i = 0; i < m.m_surfaceCount; ++i) face(m.m_pSurfaces[i]);
    for (int i = 0; i < m.m_edgeCount; ++i) {
        const mesh::CMeshElement& e = m.m_pEdges[i];
        if (valid(e.m_pNodeList[0]) && valid(e.m_pNodeList[1])) add(e.m_propertyIndex, true, e.m_pNodeList[0], e.m_pNodeList[1]);
    }
    return groups;
}

TEST_F(MeshDrawTest, OutlinesKeepEachSideOncePerGroupInTheOrderMet) {
    // A 4 x 3 grid of points in z = 0 and one point above it.
    std::vector<std::array<float, 3>> points;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i) points.push_back({float(i), float(j), 0.f});
    points.push_back({1.f, 1.f, 1.f});
    // Quads and triangles of two properties sharing sides within and across properties, an
    // eight-node quad (its corners shape the outline), a face with a node outside the mesh
    // (left out), a quad folded onto one side, and line elements repeating sides of faces
    // and each other, one reversed.
    mesh = meshtest::Build(points, {{204, 1, {0, 1, 5, 4}},
                                    {203, 1, {1, 2, 6}},
                                    {203, 1, {1, 6, 5}},
                                    {204, 2, {4, 5, 9, 8}},
                                    {203, 2, {5, 6, 10}},
                                    {203, 2, {5, 10, 9}},
                                    {208, 1, {2, 12, 3, 7, 7, 11, 6, 12}},
                                    {203, 1, {0, 1, 99}},
                                    {204, 1, {8, 9, 8, 9}},
                                    {102, 3, {0, 1}},
                                    {102, 3, {1, 0}},
                                    {102, 3, {6, 5}},
                                    {102, 1, {0, 1}}});
    // Two cubes of two properties: free surfaces, the shared face in each property.
    std::vector<meshtest::Elem> cubes;
    for (int i = 0; i < 2; ++i) {
        const auto c = meshtest::CubeCorners(2, 1, i, 0, 0);
        cubes.push_back({308, i + 1, {c.begin(), c.end()}});
    }
    mesh::CMeshData volume = meshtest::Build(meshtest::GridPoints(2, 1, 1), cubes);
    ASSERT_EQ(volume.ExtractFreeSurfaces(), 1);

    // Property 1's faces 4 + 3 + 1 + 3 + 1 sides (the folded quad one), property 2's 4 + 3 + 1,
    // the line elements 2 of property 3 and 1 of property 1; twelve edges of each cube.
    const std::pair<const mesh::CMeshData*, int> cases[] = {{&mesh, 23}, {&volume, 24}};
    for (const auto& [m, lines] : cases) {
        CMeshDrawInput in = Input();
        in.mesh = m;
        CMeshDraw fresh;
        fresh.Prepare(in);
        EXPECT_EQ(fresh.LineCount(), lines);
        const auto expected = OutlinesBySets(*m);
        const auto& got = fresh.LineGroups();
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t g = 0; g < got.size(); ++g) {
            EXPECT_EQ(got[g].property, expected[g].property) << g;
            EXPECT_EQ(got[g].edgeElements, expected[g].edgeElements) << g;
            EXPECT_EQ(got[g].index, expected[g].index) << g;
        }
    }
}

// The outlines are built on a thread of their own: a drawing dropped, moved or given a new
// mesh while they build must end that first, and what it reads must be what one thread builds.
TEST_F(MeshDrawTest, OutlinesBuiltAlongsideTheCallerSurviveADropAMoveAndANewMesh) {
    constexpr int n = 12;
    std::vector<meshtest::Elem> cubes;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const auto c = meshtest::CubeCorners(n, n, i, j, k);
                cubes.push_back({308, 1 + (i + j + k) % 3, {c.begin(), c.end()}});
            }
    mesh::CMeshData block = meshtest::Build(meshtest::GridPoints(n, n, n), cubes);
    ASSERT_EQ(block.ExtractFreeSurfaces(), 1);
    CMeshDrawInput in = Input();
    in.mesh = &block;
    const auto expected = OutlinesBySets(block);
    auto same = [&](const CMeshDraw& d, const char* what) {
        const auto& got = d.LineGroups();
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (std::size_t g = 0; g < got.size(); ++g) EXPECT_EQ(got[g].index, expected[g].index) << what << " " << g;
    };
    for (int round = 0; round < 3; ++round) {
        {
            CMeshDraw dropped;
            dropped.Prepare(in);
        }
        CMeshDraw first;
        first.Prepare(in);
        CMeshDraw moved(std::move(first));
        same(moved, "moved");
        CMeshDraw assigned;
        assigned.Prepare(in);
        assigned = CMeshDraw();
        assigned.Prepare(in);
        same(assigned, "assigned");
        // Another mesh before the first outlines were read.
        CMeshDraw again;
        again.Prepare(Input());
        again.Prepare(in);
        same(again, "after another mesh");
    }
}

TEST_F(MeshDrawTest, ShadingGivesEveryVertexTheNormalOfItsFace) {
    std::vector<meshtest::Elem> elems;
    for (int i = 0; i < 2; ++i) {
        const auto c = meshtest::CubeCorners(2, 1, i, 0, 0);
        elems.push_back({308, i + 1, {c.begin(), c.end()}});
    }
    elems.push_back({204, 3, {0, 1, 4, 3}}); // a surface element: its normal after the free surfaces'
    mesh = meshtest::Build(meshtest::GridPoints(2, 1, 1), elems);
    ASSERT_EQ(mesh.ExtractFreeSurfaces(), 1);
    mesh.PrepareNormals();
    draw.Prepare(Input());
    EXPECT_TRUE(draw.TriangleNormals().empty());
    options.m_shading = 1;
    draw.Prepare(Input());
    const std::vector<float>& normals = draw.TriangleNormals();
    ASSERT_EQ(normals.size(), draw.TrianglePositions().size());
    for (const CMeshDraw::Face& f : draw.Faces()) {
        const auto& expected = mesh.m_pNormals[f.kind == 0 ? f.index : mesh.m_freeSurfaceCount + f.index];
        for (int v = f.firstVertex; v < f.firstVertex + f.vertexCount; ++v)
            for (int a = 0; a < 3; ++a) EXPECT_EQ(normals[3 * v + a], expected[a]) << v;
    }
    EXPECT_EQ(draw.Faces().back().kind, 1);
}

TEST_F(MeshDrawTest, ArrowsFollowTheChosenComponents) {
    post = viewtest::OneStep();
    post.m_vectorComponentX = viewtest::AddValues(post, 1, 11, "BX", {1.f, 2.f});
    post.m_vectorComponentY = -1;
    post.m_vectorComponentZ = viewtest::AddValues(post, 1, 13, "BZ", {0.f, 0.f});
    post.m_contourComponent = post.m_vectorComponentX;
    options.m_resultStyle = ResultStyleVectors;
    CMeshDrawInput in = Input();
    in.viewScale = 10.0;
    draw.Prepare(in);
    EXPECT_EQ(draw.ArrowCount(), 2);
    // Node values: one arrow per element node.
    post = viewtest::OneStep();
    post.m_vectorComponentX = viewtest::AddValues(post, 0, 11, "BX", {1, 1, 1, 1, 1, 1});
    post.m_vectorComponentY = post.m_vectorComponentZ = -1;
    in = Input();
    draw.Prepare(in);
    EXPECT_EQ(draw.ArrowCount(), 8);
    // All zero: no arrows.
    post.m_components[0].m_values.assign(7, 0.f);
    post.m_components[0].m_max = post.m_components[0].m_min = 0.f;
    draw.Invalidate();
    draw.Prepare(in);
    EXPECT_EQ(draw.ArrowCount(), 0);
}

// Each arrow points along its value, read in the coordinate kind of the result: cartesian
// as x, y, z; cylindrical as radial, tangential, z about the z axis through the origin.
TEST_F(MeshDrawTest, ArrowsPointAlongTheirValueInEachCoordinateKind) {
    const float vx[2] = {1.f, 3.f}, vy[2] = {2.f, -1.f};
    const double centre[2][2] = {{0.5, 0.5}, {1.5, 0.5}}; // the elements' centres
    struct Case {
        const char* name;
        int cylindrical;
    };
    for (const Case c : {Case{"cartesian", 0}, Case{"cylindrical", 1}}) {
        SCOPED_TRACE(c.name);
        post = viewtest::OneStep();
        post.m_vectorComponentX = viewtest::AddValues(post, 1, 11, "BX", {vx[0], vx[1]});
        post.m_vectorComponentY = viewtest::AddValues(post, 1, 12, "BY", {vy[0], vy[1]});
        post.m_vectorComponentZ = -1;
        post.m_contourComponent = post.m_vectorComponentX;
        post.m_cylindrical = c.cylindrical;
        options.m_resultStyle = ResultStyleVectors;
        CMeshDrawInput in = Input();
        draw.Invalidate();
        draw.Prepare(in);
        ASSERT_EQ(draw.ArrowCount(), 2);
        const std::vector<float>& shafts = draw.ArrowLines(3); // tail, tip per arrow
        ASSERT_EQ(shafts.size(), 12u);
        for (int e = 0; e < 2; ++e) {
            const double x = centre[e][0], y = centre[e][1], r = std::hypot(x, y);
            const double cs = c.cylindrical ? x / r : 1.0, sn = c.cylindrical ? y / r : 0.0;
            const double ex = cs * vx[e] - sn * vy[e], ey = sn * vx[e] + cs * vy[e];
            const float* tail = &shafts[6 * e];
            const double dx = tail[3] - tail[0], dy = tail[4] - tail[1];
            EXPECT_NEAR(tail[0], x, 1e-6) << "element " << e + 1;
            EXPECT_NEAR(tail[1], y, 1e-6) << "element " << e + 1;
            EXPECT_NEAR(tail[5] - tail[2], 0.0, 1e-9) << "element " << e + 1;
            // Same direction: no cross product, a positive dot product.
            EXPECT_NEAR(dx * ey - dy * ex, 0.0, 1e-5 * std::hypot(dx, dy) * std::hypot(ex, ey)) << "element " << e + 1;
            EXPECT_GT(dx * ex + dy * ey, 0.0) << "element " << e + 1;
        }
    }
}

TEST_F(MeshDrawTest, DisplacementMovesTheFaces) {
    post = viewtest::OneStep();
    post.m_contourComponent = viewtest::AddValues(post, 0, 1, "B", {0, 0, 0, 0, 0, 0});
    viewtest::AddValues(post, 0, 103, "DZ", {0, 0, 0, 0, 0, 5});
    post.m_hasDisplacement = 1;
    options.m_resultStyle = ResultStyleContour;
    draw.Prepare(Input());
    float maxZ = 0;
    for (size_t i = 2; i < draw.TrianglePositions().size(); i += 3) maxZ = std::max(maxZ, draw.TrianglePositions()[i]);
    EXPECT_FLOAT_EQ(maxZ, 5.f);
    post.m_hasDisplacement = 0;
    draw.Prepare(Input());
    maxZ = 0;
    for (size_t i = 2; i < draw.TrianglePositions().size(); i += 3) maxZ = std::max(maxZ, draw.TrianglePositions()[i]);
    EXPECT_FLOAT_EQ(maxZ, 0.f);
}

// Each displacement code moves its own axis; listed out of axis order with distinct amounts so
// that a code read for the wrong axis shows.
TEST_F(MeshDrawTest, EachDisplacementCodeMovesItsOwnAxis) {
    post = viewtest::OneStep();
    post.m_contourComponent = viewtest::AddValues(post, 0, 1, "B", {0, 0, 0, 0, 0, 0});
    viewtest::AddValues(post, 0, 103, "DZ", {0, 0, 0, 0, 0, 7});
    viewtest::AddValues(post, 0, 101, "DX", {0, 0, 0, 0, 0, 3});
    viewtest::AddValues(post, 0, 102, "DY", {0, 0, 0, 0, 0, 5});
    post.m_hasDisplacement = 1;
    options.m_resultStyle = ResultStyleContour;
    draw.Prepare(Input());
    const auto pos = draw.TrianglePositions();
    ASSERT_FALSE(pos.empty());
    // Node 5 sits at (2, 1, 0), the corner furthest out on every axis.
    const float expected[3] = {2.f + 3.f, 1.f + 5.f, 0.f + 7.f};
    for (int axis = 0; axis < 3; ++axis) {
        float most = -1e9f;
        for (size_t i = static_cast<size_t>(axis); i < pos.size(); i += 3) most = std::max(most, pos[i]);
        EXPECT_FLOAT_EQ(most, expected[axis]) << "axis " << axis;
    }
}

TEST_F(MeshDrawTest, LegendRangeFollowsStyleAndUserRange) {
    post = viewtest::OneStep();
    post.m_contourComponent = viewtest::AddValues(post, 0, 1, "B", {-1, 0, 3, 0, 0, 0});
    post.m_vectorComponentX = -1;
    post.m_vectorComponentY = -1;
    post.m_vectorComponentZ = viewtest::AddValues(post, 0, 13, "BZ", {0, 0, 7, 0, 0, 0});
    float max = 0, min = 0;
    ASSERT_TRUE(CMeshDraw::LegendRange(post, 1, max, min));
    EXPECT_EQ(max, 3.f);
    EXPECT_EQ(min, -1.f);
    ASSERT_TRUE(CMeshDraw::LegendRange(post, 2, max, min));
    EXPECT_EQ(max, 7.f);
    EXPECT_EQ(min, 0.f);
    post.m_userRange = 1;
    post.m_rangeMax = 9;
    post.m_rangeMin = 4;
    ASSERT_TRUE(CMeshDraw::LegendRange(post, 2, max, min));
    EXPECT_EQ(max, 9.f);
    EXPECT_EQ(min, 4.f);
    post.m_userRange = 0;
    post.m_contourComponent = 12;
    EXPECT_FALSE(CMeshDraw::LegendRange(post, 1, max, min));
}

// The contour legend names the range the colours span, however that range is chosen: the
// whole result, the materials on show, or the user's.
TEST_F(MeshDrawTest, ContourLegendIsTheRangeOfItsColours) {
    post = viewtest::OneStep();
    postProcessor::SetPostMeshFromMesh(post, mesh);
    // Element 1 (property 1) spans -4..1, element 2 (property 2) 1..6.
    post.m_contourComponent = viewtest::AddValues(post, 0, 1, "B", {-4, 1, 2, -4, 1, 6});
    auto& ranges = post.m_components[0].m_propertyRanges;
    ranges.resize(2);
    ranges[0].m_propertyId = 1, ranges[0].m_min = -4, ranges[0].m_max = 1;
    ranges[1].m_propertyId = 2, ranges[1].m_min = 1, ranges[1].m_max = 6;
    struct Case {
        const char* name;
        int userRange, visibleRange, hidden; // hidden: index of a hidden property, or -1
        float min, max;
    } cases[] = {
        {"whole result", 0, 0, 0, -4, 6},
        {"visible materials, all shown", 0, 1, -1, -4, 6},
        {"visible materials, first hidden", 0, 1, 0, 1, 6},
        {"visible materials, second hidden", 0, 1, 1, -4, 1},
        {"user range", 1, 1, 0, -2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t p = 0; p < mesh.m_properties.size(); ++p)
            mesh.m_properties[p].m_visible = static_cast<int>(p) != c.hidden;
        post.m_userRange = c.userRange;
        post.m_visibleMaterialRange = c.visibleRange;
        post.m_rangeMin = -2, post.m_rangeMax = 3;
        colourRamp::Range colours;
        ASSERT_TRUE(CMeshDraw::ContourRange(post, post.m_contourComponent, colours));
        EXPECT_FLOAT_EQ(colours.minimum, c.min);
        EXPECT_FLOAT_EQ(colours.minimum + colours.span, c.max);
        float max = 0, min = 0;
        ASSERT_TRUE(CMeshDraw::LegendRange(post, 1, max, min));
        EXPECT_FLOAT_EQ(min, c.min);
        EXPECT_FLOAT_EQ(max, c.max);
    }
}

// ---- the outline segments a frame draws ------------------------------------------------------

using Point = std::array<long, 3>;
using Segment = std::pair<Point, Point>;

// The segments of a frame by property, each as its two ends (whole units), smaller first.
std::map<int, std::set<Segment>> SeenByProperty(const CMeshDraw& draw, const CMeshDraw::SeenLines& seen) {
    std::map<int, std::set<Segment>> out;
    auto at = [&](int v) {
        return Point{std::lround(seen.positions[3 * v]), std::lround(seen.positions[3 * v + 1]),
                     std::lround(seen.positions[3 * v + 2])};
    };
    for (const CMeshDraw::SeenLines::Run& run : seen.runs)
        for (int v = run.firstVertex; v < run.firstVertex + run.vertexCount; v += 2) {
            Point a = at(v), b = at(v + 1);
            if (b < a) std::swap(a, b);
            EXPECT_TRUE(out[draw.LineGroups()[run.group].property].insert({a, b}).second) << "a side twice";
        }
    return out;
}

// The sides of the unit cube at x0 that lie on its faces `faces` ("+x", "-z", ...).
std::set<Segment> CubeSides(long x0, std::initializer_list<const char*> faces) {
    std::set<Segment> out;
    for (const char* face : faces) {
        const int axis = face[1] - 'x';
        const long at = face[0] == '+' ? 1 : 0;
        for (int corner = 0; corner < 8; ++corner) {
            Point p{corner & 1, (corner >> 1) & 1, (corner >> 2) & 1};
            if (p[axis] != at) continue;
            for (int along = 0; along < 3; ++along) {
                if (along == axis || p[along] == 1) continue;
                Point q = p;
                q[along] = 1;
                Point a = p, b = q;
                a[0] += x0;
                b[0] += x0;
                out.insert({a, b});
            }
        }
    }
    return out;
}

// Clip coordinates of a camera on `centre` seen from `eye`: a direction (w = 0, a parallel
// projection from 5 units away) or a point (a perspective); `nearZ` the near plane's distance.
viewMath::Matrix4 Camera(std::array<double, 4> eye, std::array<double, 3> centre, double nearZ = 0.1) {
    std::array<double, 3> back, from;
    for (int a = 0; a < 3; ++a) back[a] = eye[3] == 0 ? eye[a] : eye[a] - centre[a];
    const double length = std::sqrt(back[0] * back[0] + back[1] * back[1] + back[2] * back[2]);
    for (int a = 0; a < 3; ++a) {
        back[a] /= length;
        from[a] = eye[3] == 0 ? centre[a] + 5 * back[a] : eye[a];
    }
    auto cross = [](std::array<double, 3> u, std::array<double, 3> v) {
        return std::array<double, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    };
    std::array<double, 3> right = cross(std::abs(back[2]) > 0.9 ? std::array<double, 3>{0, 1, 0}
                                                                  : std::array<double, 3>{0, 0, 1}, back);
    const double r = std::sqrt(right[0] * right[0] + right[1] * right[1] + right[2] * right[2]);
    for (double& x : right) x /= r;
    const std::array<double, 3> up = cross(back, right);
    viewMath::Matrix4 view;
    const std::array<double, 3>* rows[3] = {&right, &up, &back};
    for (int row = 0; row < 3; ++row) {
        double t = 0;
        for (int a = 0; a < 3; ++a) {
            view(row, a) = (*rows[row])[a];
            t -= (*rows[row])[a] * from[a];
        }
        view(row, 3) = t;
    }
    const viewMath::Matrix4 projection = eye[3] == 0 ? viewMath::Matrix4::Ortho(-3, 3, -3, 3, nearZ, 20)
                                                     : viewMath::Matrix4::Perspective(60, 1, nearZ, 50);
    return projection * view;
}

// A side is left out only where no face beside it can show: faces of a closed surface turned
// away, or between two shown domains; never while a plane cuts the mesh, the eye is inside it,
// the faces do not hide, or the surface is open; whichever way the elements' corners run.
TEST_F(MeshDrawTest, FramesLeaveOutOnlySidesNoFaceCanShow) {
    const auto c = meshtest::CubeCorners(1, 1, 0, 0, 0);
    mesh::CMeshData cube = meshtest::Build(meshtest::GridPoints(1, 1, 1), {{308, 1, {c.begin(), c.end()}}});
    mesh::CMeshData inverted =
        meshtest::Build(meshtest::GridPoints(1, 1, 1), {{308, 1, {c[4], c[5], c[6], c[7], c[0], c[1], c[2], c[3]}}});
    std::vector<meshtest::Elem> pair;
    for (int i = 0; i < 2; ++i) {
        const auto k = meshtest::CubeCorners(2, 1, i, 0, 0);
        pair.push_back({308, i + 1, {k.begin(), k.end()}});
    }
    mesh::CMeshData cubes = meshtest::Build(meshtest::GridPoints(2, 1, 1), pair);
    for (mesh::CMeshData* m : {&cube, &inverted, &cubes}) ASSERT_EQ(m->ExtractFreeSurfaces(), 1);
    mesh::CMeshData sheet = viewtest::TwoQuads();

    const std::set<Segment> all = CubeSides(0, {"+x", "-x", "+y", "-y", "+z", "-z"});
    const std::array<double, 3> middle = {0.5, 0.5, 0.5};
    struct Case {
        const char* name;
        mesh::CMeshData* mesh;
        viewMath::Matrix4 clip;
        bool facesHide;
        std::map<int, std::set<Segment>> seen;
        int hiddenProperty = -1;
    };
    const Case cases[] = {
        {"three faces turned to the eye", &cube, Camera({1, 2, 3, 0}, middle), true, {{0, CubeSides(0, {"+x", "+y", "+z"})}}},
        {"elements turned inside out", &inverted, Camera({1, 2, 3, 0}, middle), true,
         {{0, CubeSides(0, {"+x", "+y", "+z"})}}},
        {"from the other side", &cube, Camera({-1, -2, -3, 0}, middle), true, {{0, CubeSides(0, {"-x", "-y", "-z"})}}},
        // The uprights are seen edge on: their sides fall on the top's and the bottom's.
        {"straight down", &cube, Camera({0, 0, 1, 0}, middle), true, {{0, CubeSides(0, {"+z", "-z"})}}},
        {"a point above", &cube, Camera({0.5, 0.5, 10, 1}, middle), true, {{0, CubeSides(0, {"+z"})}}},
        {"faces not hiding", &cube, Camera({1, 2, 3, 0}, middle), false, {{0, all}}},
        {"near plane through the mesh", &cube, Camera({1, 2, 3, 0}, middle, 5.0), true, {{0, all}}},
        {"eye inside", &cube, Camera({0.5, 0.5, 0.8, 1}, middle), true, {{0, all}}},
        // The face between the cubes is inside while both domains show.
        {"two domains", &cubes, Camera({1, 2, 3, 0}, {1, 0.5, 0.5}), true,
         {{0, CubeSides(0, {"+y", "+z"})}, {1, CubeSides(1, {"+x", "+y", "+z"})}}},
        {"two domains, the second hidden", &cubes, Camera({1, 2, 3, 0}, {1, 0.5, 0.5}), true,
         {{0, CubeSides(0, {"+x", "+y", "+z"})}}, 1},
        {"an open sheet from behind", &sheet, Camera({0.3, 0.2, -1, 0}, {1, 0.5, 0}), true,
         {{0, CubeSides(0, {"-z"})}, {1, CubeSides(1, {"-z"})}}},
    };
    for (const Case& t : cases) {
        CMeshDrawInput in = Input();
        in.mesh = t.mesh;
        for (size_t p = 0; p < t.mesh->m_properties.size(); ++p)
            t.mesh->m_properties[p].m_visible = static_cast<int>(p) != t.hiddenProperty;
        CMeshDraw fresh;
        fresh.Prepare(in);
        const CMeshDraw::SeenLines& seen = fresh.LinesSeen(in, t.clip, t.facesHide);
        EXPECT_EQ(SeenByProperty(fresh, seen), t.seen) << t.name;
        // Asked again from the same place: the same frame, at no cost.
        EXPECT_EQ(&fresh.LinesSeen(in, t.clip, t.facesHide), &seen) << t.name;
        EXPECT_EQ(seen.SegmentCount(), fresh.LinesSeen(in, t.clip, t.facesHide).SegmentCount()) << t.name;
    }
}

} // namespace
