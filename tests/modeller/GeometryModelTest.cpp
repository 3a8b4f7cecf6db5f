/*
 * Checks the geometry model of points, lines and surfaces: its text file, its editing rules, arc
 * construction, edge loops and picking. Most tests fill a Model, whose sets refer to each other by
 * id, so points come before the lines that use them and lines before the surfaces. The file tests
 * write to a stream or read from text and compare bytes, counts and next ids. Messages are caught
 * by a RecordingPlatform, so a test can demand exact texts or none.
 */
#include "TextFile.h"
#include "mesh/MeshData.h"
#include "modeller/GeometryModel.h"
#include "platform/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

using namespace geometryModel;
using testsupport::StreamText;
using testsupport::StreamWithText;

namespace {

constexpr double kPi = std::numbers::pi;

// The three sets and the mesh travel together because writing and reading a model file need all
// four: surfaces refer to mesh properties, which the file names by id.
struct Model {
    CGeometryPointSet points;
    CGeometryLineSet lines;
    CGeometrySurfaceSet surfaces;
    mesh::CMeshData mesh;

    int AddPoint(double x, double y, double z = 0) {
        // Asking for the next id does not use it up; the successful Add does. A point at a place
        // already held makes Add return 0 and fails the expectation here.
        const int id = points.GetNextId();
        EXPECT_EQ(points.Add(CGeometryPoint(x, y, z, id)), 1);
        return id;
    }
    // The line is taken by value, so the caller's object keeps its own id and only the stored copy
    // gets the new one.
    int AddLine(CGeometryLine line) {
        line.m_nId = lines.GetNextId();
        EXPECT_EQ(lines.Add(line), 1);
        return line.m_nId;
    }
    std::string Write() {
        auto f = StreamWithText("");
        EXPECT_EQ(WriteModelFile(f.get(), points, lines, surfaces, mesh), 1);
        return StreamText(f.get());
    }
    // Returns the reader's result unchecked, because some tests expect 0. The records are added to
    // what the model already holds.
    int Read(const std::string& text) {
        auto f = StreamWithText(text);
        return ReadModelFile(f.get(), points, lines, surfaces, mesh);
    }
};

// The property is an index into the mesh's m_properties, not an id, and -1 stands for none.
CGeometrySurface Surface(int id, int kind, std::initializer_list<CGeometryEdge> edges, int property = -1) {
    CGeometrySurface s;
    s.m_nId = id;
    s.m_nKind = kind;
    int i = 0;
    for (const CGeometryEdge& e : edges)
        s.m_edges[i++] = e;
    // The edge count is derived from the slots, so this must follow the filling. An empty list
    // gives a surface without edges.
    s.RecountEdges();
    s.m_nProperty = property;
    return s;
}

// A square of four points and four straight lines with an arc of radius 25 on top of it, and
// a boundary surface of the square (property 7) and a parametric one without property.
void BuildSample(Model& m) {
    const int a = m.AddPoint(0, 0), b = m.AddPoint(40, 0), c = m.AddPoint(40, 40), d = m.AddPoint(0, 40);
    const int centre = m.AddPoint(20, 40), top = m.AddPoint(20, 65, 0);
    const int l1 = m.AddLine(CGeometryLine(a, b)), l2 = m.AddLine(CGeometryLine(b, c));
    const int l3 = m.AddLine(CGeometryLine(c, d)), l4 = m.AddLine(CGeometryLine(d, a));
    // Point c is 20 from the centre but the radius is 25, so the constructor adds a seventh point
    // at (45, 40) and ends the arc there. The start angle pi/2 is above the end angle 0 and
    // becomes -3 pi/2.
    CGeometryLine arc(top, c, centre, m.points);
    arc.m_nDivisions = 8;
    arc.m_bSelected = 1;
    m.AddLine(arc);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(m.lines.SetMeshDensity(l2, 12, 1, 1, 12.5));
    // The first property of an empty mesh gets index 0, which is what the boundary surface below
    // is given.
    m.mesh.FindOrAddProperty(7, 3);
    CGeometrySurface boundary = Surface(m.surfaces.GetNextId(), kBoundarySurface, {{l1, 1}, {l2, 1}, {l3, 1}, {l4, 1}}, 0);
    // The points are looked up through the edges' line ids, so all four lines must be in the set
    // by now.
    boundary.BuildBoundaryPoints(m.lines);
    m.surfaces.Add(boundary);
    m.surfaces.Add(Surface(m.surfaces.GetNextId(), kParametricSurface, {{l3, -1}, {l1, 1}}));
}

} // namespace

TEST(GeometryModelFile, EmptySetsAndRecordLayouts) {
    platform::RecordingPlatform rec;
    Model empty;
    // Each block is a three-line heading followed by the count and the next id, which starts at 1.
    EXPECT_EQ(empty.Write(), "*********************\n*      Points       *\n*********************\n0 1\n"
                             "*********************\n*      Lines       *\n*********************\n0 1\n"
                             "*********************\n*      Surfaces      *\n*********************\n0 1\n");

    Model m;
    m.points.Add(CGeometryPoint(1.5, -2.25, 0, 1));
    CGeometryLine arc(3, 2);
    arc.m_nId = 4;
    arc.m_nKind = kArc;
    arc.m_nCentre = 1;
    arc.m_dStartAngle = -kPi / 2;
    arc.m_dEndAngle = kPi / 2;
    arc.m_dRadius = 2.5;
    arc.m_bSelected = 1;
    m.lines.Add(arc);
    m.surfaces.Add(Surface(9, kBoundarySurface, {{4, 1}, {5, -1}}));
    const std::string text = m.Write();
    EXPECT_NE(text.find("\n1 2\n       1        0  1.500000000 -2.250000000  0.000000000\n"), std::string::npos) << text;
    // The end point's id comes before the start point's.
    EXPECT_NE(text.find("\n1 2\n       4       1       2       3       1       0       0 1.000000000\n"
                        "       1       0-1.570796327 1.570796327 2.500000000       1\n"),
              std::string::npos)
        << text;
    // No property: written as property 1.
    EXPECT_NE(text.find("\n1 2\n*Start surface        9\n       9       1       1       2       0\n"
                        "       4       1\n       5      -1\n*end surface*\n"),
              std::string::npos)
        << text;
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
}

TEST(GeometryModelFile, RoundTripGivesTheSameBytesAndModel) {
    platform::RecordingPlatform rec;
    Model m;
    BuildSample(m);
    const std::string first = m.Write();

    Model back;
    ASSERT_EQ(back.Read(first), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    // Writing the model read back must give the same bytes, which covers every field the file
    // holds; the checks below look at the model itself.
    EXPECT_EQ(back.Write(), first);

    ASSERT_EQ(back.points.GetCount(), m.points.GetCount());
    ASSERT_EQ(back.lines.GetCount(), m.lines.GetCount());
    EXPECT_EQ(back.points.GetNextId(), m.points.GetNextId());
    EXPECT_EQ(back.lines.GetNextId(), m.lines.GetNextId());
    EXPECT_EQ(back.surfaces.GetNextId(), m.surfaces.GetNextId());
    // The arc (radius 25, wider than its column) and its selected flag come back.
    const CGeometryLine arc = back.lines.GetAt(4);
    EXPECT_EQ(arc.m_nKind, kArc);
    EXPECT_NEAR(arc.m_dRadius, 25.0, 1e-9);
    EXPECT_NEAR(arc.m_dStartAngle, m.lines.GetAt(4).m_dStartAngle, 1e-9);
    EXPECT_NEAR(arc.m_dEndAngle, m.lines.GetAt(4).m_dEndAngle, 1e-9);
    EXPECT_EQ(arc.m_bSelected, 1);
    // The ratio wider than its column too.
    EXPECT_DOUBLE_EQ(back.lines.GetAt(1).m_dRatio, 12.5);
    EXPECT_EQ(back.lines.GetAt(1).m_nConcentration, 1);
    EXPECT_EQ(back.lines.GetAt(0).m_nFrom, 1);
    EXPECT_EQ(back.lines.GetAt(0).m_nTo, 2);
    // Properties by id: 7 is found, the surface without one gets property 1, added to the mesh.
    ASSERT_EQ(back.mesh.m_properties.size(), 2u);
    // The file holds property ids while m_nProperty is an index, so the reader has to turn each id
    // into an index of its own mesh.
    EXPECT_EQ(back.mesh.m_properties[size_t(back.surfaces.GetAt(0).m_nProperty)].m_propId, 7);
    EXPECT_EQ(back.mesh.m_properties[size_t(back.surfaces.GetAt(1).m_nProperty)].m_propId, 1);
    EXPECT_EQ(back.mesh.m_properties[size_t(back.surfaces.GetAt(1).m_nProperty)].m_dimension, 2);
    // The boundary of the square is a closed list that repeats its first point: four corners give
    // five entries.
    EXPECT_EQ(back.surfaces.GetAt(0).m_nBoundaryPoints, 5);
    EXPECT_EQ(back.surfaces.GetAt(1).m_edges[0].m_nOrientation, -1);
    // Points are not selected after a read.
    EXPECT_EQ(back.points.GetAt(0).m_bSelected, 0);

    // A stale property index (another mesh loaded since) is written as property 1.
    Model stale;
    // Index 3 lies past the end of this model's empty property list. The record expected below
    // reads id 1, kind 1, property 1, one edge.
    stale.surfaces.Add(Surface(1, kBoundarySurface, {{1, 1}}, 3));
    EXPECT_NE(stale.Write().find("       1       1       1       1       0\n"), std::string::npos);
}

TEST(GeometryModelFile, BadRecordsAreSkippedAndReported) {
    const std::string head = "*********************\n*      Points       *\n*********************\n";
    // Headings may be one line of asterisks instead of three, and several cases below have none at
    // all.
    const std::string noLines = "***\n0 1\n";
    const std::string noSurfaces = "***\n0 1\n";
    // The counts are what the sets hold after the read, and the messages must match completely and
    // in order.
    struct Case {
        const char* name;
        std::string text;
        int result;
        int points, lines, surfaces;
        std::vector<std::string> messages;
    };
    // A bad record costs only itself: the result stays 1 and the reading goes on. A bad header or
    // a file that ends too early gives 0, and the message then names the set. A curve record has
    // two lines, so when the first is bad its second must be skipped too, or the records after it
    // would be read out of step. In that case the first line lacks its eighth value, and curves 2
    // and 3 still arrive.
    const Case cases[] = {
        {"bad point skipped", head + "2 3\n 1 0 0 0 0\n 2 x\n" + noLines + noSurfaces, 1, 1, 0, 0,
         {"Error reading file: read points"}},
        {"bad first curve line takes its second line along",
         "0 1\n3 4\n 1 0 2 1 1 0 0\n 0 0 0 0 0 0\n 2 0 3 2 1 0 0 1.0\n 0 0 0 0 0 0\n 3 0 1 3 1 0 0 1.0\n 0 0 0 0 0 "
         "1\n" +
             noSurfaces,
         1, 0, 2, 0, {"Error reading file: read line-1"}},
        {"bad second curve line", "0 1\n1 2\n 1 0 2 1 1 0 0 1.0\n 0 0 0\n0 1\n", 1, 0, 0, 0,
         {"Error reading file: read line-2"}},
        {"51 edges refused and their lines skipped",
         "0 1\n0 1\n2 3\n 1 1 1 51 0\n" + [] {
             // The 51 edge lines are really present, so surface 2 is found only if the reader
             // passes over all of them.
             std::string s;
             for (int i = 0; i < 51; ++i)
                 s += " 1 1\n";
             return s;
         }() + " 2 1 1 1 0\n 5 1\n",
         1, 0, 0, 1, {"Error reading file: read surfaces"}},
        {"negative edge count refused", "0 1\n0 1\n2 3\n 1 1 1 -2 0\n 2 1 1 1 0\n 5 1\n", 1, 0, 0, 1,
         {"Error reading file: read surfaces"}},
        {"file ends inside a block: what was read stays", head + "3 4\n 1 0 0 0 0\n 2 0 1 0 0\n", 0, 2, 0, 0,
         {"Error reading file: CGeometryPointSet"}},
        {"header without next id", head + "0\n", 0, 0, 0, 0, {"Error reading file: CGeometryPointSet"}},
        {"empty curve block missing", head + "0 1\n", 0, 0, 0, 0, {"Error reading file: CGeometryLineSet"}},
        {"Windows line ends", "0 1\r\n1 2\r\n 1 0 2 1 1 0 0 1.0\r\n 0 0 0 0 0 0\r\n0 1\r\n", 1, 0, 1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case keeps the messages of one case out of the next.
        platform::RecordingPlatform rec;
        Model m;
        EXPECT_EQ(m.Read(c.text), c.result);
        EXPECT_EQ(m.points.GetCount(), c.points);
        EXPECT_EQ(m.lines.GetCount(), c.lines);
        EXPECT_EQ(m.surfaces.GetCount(), c.surfaces);
        EXPECT_EQ(rec.Texts(), c.messages);
    }
}

TEST(GeometryModelFile, ReadAddsAndKeepsIdsUnique) {
    platform::RecordingPlatform rec;
    // A header next id of 0 gives 1; the records are added to what the set holds.
    Model m;
    ASSERT_EQ(m.Read("0 0\n0 -3\n0 0\n"), 1);
    EXPECT_EQ(m.points.GetNextId(), 1);
    EXPECT_EQ(m.lines.GetNextId(), 1);
    EXPECT_EQ(m.surfaces.GetNextId(), 1);

    for (int i = 0; i < 5; ++i)
        m.AddPoint(i, 0);
    ASSERT_EQ(m.points.GetNextId(), 6);
    // The file's points 1 and 2 with next id 3: a new point must not take an id held.
    ASSERT_EQ(m.Read("2 3\n 1 0 9 9 0\n 2 0 8 8 0\n0 1\n0 1\n"), 1);
    EXPECT_EQ(m.points.GetCount(), 7);
    // The larger next id wins: the set stood at 6 and the file says 3, so it stays 6.
    EXPECT_EQ(m.points.GetNextId(), 6);
    // Reading does not test for duplicates.
    EXPECT_EQ(m.points.GetById(1).m_x, 0.0);

    // Ids with gaps, the highest ones deleted before the save: the file's next id stands, so a
    // new entity never takes an id that was given out before.
    Model gaps;
    const std::string gapText = "2 8\n       2        0  0.000000000  0.000000000  0.000000000\n"
                                "       5        0  1.000000000  0.000000000  0.000000000\n0 4\n0 3\n";
    ASSERT_EQ(gaps.Read(gapText), 1) << rec.LastText();
    EXPECT_EQ(gaps.points.GetNextId(), 8);
    EXPECT_EQ(gaps.lines.GetNextId(), 4);
    EXPECT_EQ(gaps.surfaces.GetNextId(), 3);
    EXPECT_EQ(gaps.AddPoint(2, 0), 8);
    EXPECT_EQ(gaps.points.GetById(2).m_x, 0.0);
    EXPECT_EQ(gaps.points.GetById(5).m_x, 1.0);
}

TEST(GeometryModel, AddDeleteAndLookups) {
    platform::RecordingPlatform rec;
    Model m;
    const int a = m.AddPoint(0, 0), b = m.AddPoint(1, 0), c = m.AddPoint(1, 1);
    // Exactly the same place is refused; any difference is not.
    EXPECT_EQ(m.points.Add(CGeometryPoint(1, 0, 0, 99)), 0);
    // The test for equal places has no tolerance, so a z of 1e-12 is enough to make another point.
    // The next id goes from 4 to 5, as the refused point used none and the 99 is not counted from.
    EXPECT_EQ(m.points.Add(CGeometryPoint(1, 0, 1e-12, 99)), 1);
    EXPECT_EQ(m.points.GetNextId(), 5);

    const int ab = m.AddLine(CGeometryLine(a, b));
    // Lines with the same two ends count as equal in either direction, and the arc below shows
    // that the kind makes no difference.
    EXPECT_EQ(m.lines.Add(CGeometryLine(b, a)), 0);
    CGeometryLine arcBA(b, a);
    arcBA.m_nKind = kArc;
    EXPECT_EQ(m.lines.Add(arcBA), 0);
    const int bc = m.AddLine(CGeometryLine(b, c));
    m.surfaces.Add(Surface(1, kBoundarySurface, {{ab, 1}}));

    // In use: nothing happens.
    m.points.Delete(a, m.lines);
    EXPECT_TRUE(m.points.Contains(a));
    m.lines.Delete(ab, m.surfaces);
    EXPECT_GE(m.lines.FindIndex(ab), 0);
    m.lines.Delete(bc, m.surfaces);
    EXPECT_EQ(m.lines.FindIndex(bc), -1);
    // Point c could go only because its last line, bc, was deleted just before.
    m.points.Delete(c, m.lines);
    EXPECT_FALSE(m.points.Contains(c));
    m.points.Delete(77, m.lines);
    // Four points were added, one of them at z = 1e-12, and only c has gone; the unknown id 77
    // changed nothing.
    EXPECT_EQ(m.points.GetCount(), 3);

    // The surface set's Delete takes the last surface with the id.
    m.surfaces.Add(Surface(1, kParametricSurface, {}));
    m.surfaces.Delete(1);
    ASSERT_EQ(m.surfaces.GetCount(), 1);
    EXPECT_EQ(m.surfaces.GetAt(0).m_nKind, kBoundarySurface);

    // Looking up or moving something that is not there throws, unlike Delete, which ignores it,
    // and FindIndex, which returns -1.
    EXPECT_THROW(m.points.GetById(77), std::invalid_argument);
    EXPECT_THROW(m.lines.GetAt(5), std::invalid_argument);
    EXPECT_THROW(m.points.MovePoint(77, CGeometryPoint()), std::invalid_argument);
    m.points.MovePoint(b, CGeometryPoint(3, 4, 5, 1));
    EXPECT_EQ(m.points.GetById(b).m_y, 4.0);
    // MovePoint takes over the coordinates only; the id 1 of the point passed in is dropped.
    EXPECT_EQ(m.points.GetById(b).m_nId, b);
}

TEST(GeometryModel, ArcsAndAngles) {
    platform::RecordingPlatform rec;
    Model m;
    const int centre = m.AddPoint(0, 0), start = m.AddPoint(2, 0), onCircle = m.AddPoint(0, 2.0001e-5 + 2);
    const int below = m.AddPoint(0, -2), off = m.AddPoint(-3, 0);

    // Within radius / 10000 of the circle: the end point stays.
    CGeometryLine keep(start, onCircle, centre, m.points);
    EXPECT_EQ(keep.m_nTo, onCircle);
    EXPECT_EQ(keep.m_nKind, kArc);
    EXPECT_EQ(keep.m_nId, -1);
    EXPECT_NEAR(keep.m_dRadius, 2.0, 1e-12);
    EXPECT_NEAR(keep.m_dEndAngle, kPi / 2, 1e-9);

    // Farther off: a new point on the circle, with the next id; again: the same point.
    const int next = m.points.GetNextId();
    // The end point is 3 from the centre, 1 too far, and is moved along its ray to (-2, 0). The
    // constructor itself adds that point to the set, which is why it needs the set and not just
    // coordinates.
    CGeometryLine projected(start, off, centre, m.points);
    EXPECT_EQ(projected.m_nTo, next);
    EXPECT_NEAR(m.points.GetById(next).m_x, -2.0, 1e-12);
    CGeometryLine again(start, off, centre, m.points);
    EXPECT_EQ(again.m_nTo, next);
    // Only one id was used up by the two arcs.
    EXPECT_EQ(m.points.GetNextId(), next + 1);

    // Start angle above the end angle: start - 2 pi, so the arc runs anticlockwise.
    CGeometryLine wrap(below, start, centre, m.points);
    // Polar angles run from 0 up to 2 pi, so the point below the centre is at 1.5 pi. That is
    // above the end angle 0, and the start becomes -pi/2.
    EXPECT_NEAR(wrap.m_dStartAngle, 1.5 * kPi - 2 * kPi, 1e-9);
    EXPECT_NEAR(wrap.m_dEndAngle, 0.0, 1e-12);

    const CGeometryPoint c(0, 0, 0, 1);
    EXPECT_EQ(c.PolarAngle(c), 0.0);
    // A tiny negative y must give pi and not -pi.
    EXPECT_NEAR(c.PolarAngle(CGeometryPoint(-1, -1e-300, 0, 1)), kPi, 1e-9);
    CGeometryPoint p(1, 0, 7, 1);
    // This one takes degrees and keeps z. The offset (0, -1) from the centre turns anticlockwise
    // into (1, 0), which gives (2, 1).
    p.RotateAbout(CGeometryPoint(1, 1, 0, 1), 90);
    EXPECT_NEAR(p.m_x, 2.0, 1e-12);
    EXPECT_NEAR(p.m_y, 1.0, 1e-12);
    EXPECT_EQ(p.m_z, 7.0);
    // The free function takes radians and has the centre first. The result has z 0 and id 1 like
    // the centre, not the 5 and 9 of the turned point.
    const CGeometryPoint r = RotatePointAbout(c, CGeometryPoint(1, 0, 5, 9), kPi);
    EXPECT_NEAR(r.m_x, -1.0, 1e-12);
    EXPECT_EQ(r.m_z, 0.0);
    EXPECT_EQ(r.m_nId, 1);

    CGeometryLine density;
    // With 0 as the second argument the ratio passed in is ignored and set to 1; with 1 it is
    // kept.
    density.SetMeshDensity(4, 0, 1, 3.0);
    EXPECT_EQ(density.m_dRatio, 1.0);
    density.SetMeshDensity(4, 1, 1, 3.0);
    EXPECT_EQ(density.m_dRatio, 3.0);
}

TEST(GeometryModel, EdgeLoopsAndParametricSurfaces) {
    platform::RecordingPlatform rec;
    Model m;
    const int a = m.AddPoint(0, 0), b = m.AddPoint(1, 0), c = m.AddPoint(1, 1), d = m.AddPoint(0, 1);
    const int ab = m.AddLine(CGeometryLine(a, b)), cb = m.AddLine(CGeometryLine(c, b));
    const int cd = m.AddLine(CGeometryLine(c, d)), ad = m.AddLine(CGeometryLine(a, d));
    const int ac = m.AddLine(CGeometryLine(a, c));

    // Any order and direction that closes: loop order with orientations.
    CGeometrySurface loop = Surface(1, kBoundarySurface, {{ab, 1}, {cd, 1}, {ad, 1}, {cb, 1}});
    EXPECT_EQ(CheckEdgeLoop(loop, m.lines), 1);
    // From a, ab leads to b. There cb is followed backwards to c, cd forwards to d, and ad
    // backwards to a.
    const int expected[4][2] = {{ab, 1}, {cb, -1}, {cd, 1}, {ad, -1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(loop.m_edges[i].m_nLineId, expected[i][0]) << i;
        EXPECT_EQ(loop.m_edges[i].m_nOrientation, expected[i][1]) << i;
    }
    // A loop closing before every edge is used, and a gap: 0, edges as they were.
    CGeometrySurface early = Surface(2, kBoundarySurface, {{ab, 1}, {cb, 1}, {ac, 1}, {cd, 1}});
    EXPECT_EQ(CheckEdgeLoop(early, m.lines), 0);
    CGeometrySurface gap = Surface(3, kBoundarySurface, {{ab, 1}, {cd, 1}});
    EXPECT_EQ(CheckEdgeLoop(gap, m.lines), 0);
    EXPECT_EQ(gap.m_edges[1].m_nLineId, cd);

    // Needs the edge order and orientations that CheckEdgeLoop has just set, since the points are
    // listed along the loop.
    loop.BuildBoundaryPoints(m.lines);
    EXPECT_EQ(loop.m_pBoundaryPoints, (std::vector<int>{a, b, c, d, a}));
    EXPECT_EQ(loop.m_nBoundaryPoints, 5);
    CGeometrySurface copy = loop; // the list is a value: copies own their own
    copy.m_pBoundaryPoints.clear();
    EXPECT_EQ(loop.m_nBoundaryPoints, 5);

    // Opposite sides must have equal divisions: ab matches cd with 4, and cb matches ad with 3.
    // Changing ad to 2 breaks the second pair.
    m.lines.SetMeshDensity(ab, 4, 0, 0, 1);
    m.lines.SetMeshDensity(cd, 4, 0, 0, 1);
    m.lines.SetMeshDensity(cb, 3, 0, 0, 1);
    m.lines.SetMeshDensity(ad, 3, 0, 0, 1);
    loop.m_nKind = kParametricSurface;
    EXPECT_EQ(loop.IsParametricValid(m.lines), 1);
    m.lines.SetMeshDensity(ad, 2, 0, 0, 1);
    EXPECT_EQ(loop.IsParametricValid(m.lines), 0);
    m.surfaces.Add(loop);
    CGeometrySurface boundary = loop;
    boundary.m_nId = 8;
    boundary.m_nKind = kBoundarySurface;
    m.surfaces.Add(boundary);
    EXPECT_EQ(boundary.IsParametricValid(m.lines), 0);
    m.surfaces.ReportParametricValidity(8, m.lines);
    EXPECT_EQ(rec.Texts(), std::vector<std::string>{"Surface: 8 not valid\nfor parametric mesh generation."});
}

TEST(GeometryModel, PickingTakesTheNearestUnselected) {
    platform::RecordingPlatform rec;
    Model m;
    const int a = m.AddPoint(0, 0), b = m.AddPoint(10, 0), c = m.AddPoint(10, 10);
    const int ab = m.AddLine(CGeometryLine(a, b)), bc = m.AddLine(CGeometryLine(b, c));
    const CGeometryPoint near(9, 2, 0, 1);
    // The distances from (9, 2) are about 2.2 to b, 8.1 to c and 9.2 to a. A pick also selects
    // what it finds, so the second call passes over b.
    EXPECT_EQ(m.points.PickNearest(near), b);
    EXPECT_EQ(m.points.PickNearest(near), c); // b is selected now: successive picks
    m.points.ClearSelection();
    // A curve is not picked from beyond its ends, nor from a position on it.
    EXPECT_EQ(m.lines.PickNearest(CGeometryPoint(9, 2, 0, 1), m.points), bc);
    EXPECT_EQ(m.lines.PickNearest(CGeometryPoint(5, 0, 0, 1), m.points), -1);
    EXPECT_EQ(m.lines.PickNearest(CGeometryPoint(-5, 1, 0, 1), m.points), -1);
    // A segment of no length is treated as a point, which avoids dividing by zero: the 3-4-5
    // triangle gives 5.
    EXPECT_EQ(PointToSegmentDistance(CGeometryPoint(3, 4, 0, 1), CGeometryPoint(), CGeometryPoint()), 5.0);
    (void)ab;
    m.surfaces.Add(Surface(1, kBoundarySurface, {{ab, 1}}));
    // The 5 is the distance to the middle of ab at (5, 0); measured to the edge itself it would be
    // 0, since the position is its end point.
    EXPECT_NEAR(SurfacePickDistance(CGeometryPoint(0, 0, 0, 1), m.surfaces.GetAt(0), m.lines, m.points), 5.0, 1e-12);
    // The surface's id comes back, not its position, which is 0.
    EXPECT_EQ(m.surfaces.PickNearest(CGeometryPoint(0, 0, 0, 1), m.lines, m.points), 1);
    // A surface without edges has no place to measure to, and -1 says so because a distance cannot
    // be negative.
    EXPECT_EQ(SurfacePickDistance(CGeometryPoint(), CGeometrySurface(), m.lines, m.points), -1.0);
}
