// The internal mesher run: its data file, the run of a stand-in mesher and the mesh read back.

#include "app/TOLVDoc.h"
#include "modeller/MesherData.h"
#include "platform/RecordingPlatform.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <sstream>

namespace fs = std::filesystem;
using namespace geometryModel;

namespace {

std::string DataOf(const CTOLVDoc& doc) {
    std::FILE* f = std::tmpfile();
    EXPECT_TRUE(internalMesher::WriteMesherData(f, doc.m_points, doc.m_lines, doc.m_surfaces));
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(f);
    return text;
}

void Line(CTOLVDoc& doc, int from, int to, int divisions, int progression = 0, double ratio = 1.0) {
    CGeometryLine l(from, to);
    l.m_nId = doc.m_lines.GetNextId();
    l.SetMeshDensity(divisions, progression, 0, ratio);
    ASSERT_TRUE(doc.m_lines.Add(l));
}

// The unit square on points 1, 2, 3 and 5 (point 4 was deleted), one surface of four lines:
// 2, 3 (geometric), 1 and 2 divisions, the last line run backwards.
void Square(CTOLVDoc& doc) {
    const double xy[5][2] = {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {0, 1}};
    for (int i = 0; i < 5; ++i)
        doc.m_points.Add(CGeometryPoint(xy[i][0], xy[i][1], 0, doc.m_points.GetNextId()));
    doc.m_points.Delete(4, doc.m_lines);
    Line(doc, 1, 2, 2);
    Line(doc, 2, 3, 3, 1, 2.0);
    Line(doc, 3, 5, 1);
    Line(doc, 1, 5, 2);
    CGeometrySurface s;
    s.m_nId = 1;
    const int edges[4][2] = {{1, 1}, {2, 1}, {3, 1}, {4, -1}};
    for (int i = 0; i < 4; ++i)
        s.m_edges[i] = {edges[i][0], edges[i][1]};
    s.m_nEdgeCount = 4;
    doc.m_surfaces.Add(s);
}

class ChangeDir {
public:
    explicit ChangeDir(const fs::path& to) : old_(fs::current_path()) { fs::current_path(to); }
    ~ChangeDir() { fs::current_path(old_); }

private:
    fs::path old_;
};

fs::path FakeMesher() { return fs::canonical("/proc/self/exe").parent_path() / "fakemesher" / "tolv_fakemesher"; }

} // namespace

TEST(MesherData, SmallModelAsTheHandWrittenFile) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Square(doc);
    EXPECT_EQ(internalMesher::CheckModel(doc.m_points, doc.m_lines, doc.m_surfaces), "");
    // Point 5 is node 4: the lists number points by their place, as the coordinates are written.
    EXPECT_EQ(DataOf(doc), ReadFileBytes(fs::path(TOLV_FIXTURES) / "modeller" / "square_data.txt"));
}

// Each surface's node list walks its boundary once round, whichever way each edge runs: the steps
// between the nodes listed add up to the perimeter, and a node out of turn would make it longer.
TEST(MesherData, EachBoundaryListWalksItsEdgesInTurn) {
    struct Case {
        const char* name;
        int edges[4][2]; // line id, orientation
    };
    const Case cases[] = {
        {"the last edge backwards", {{1, 1}, {2, 1}, {3, 1}, {4, -1}}},
        {"round the other way", {{4, 1}, {3, -1}, {2, -1}, {1, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        Square(doc);
        doc.m_lines.SetMeshDensity(4, 3, 0, 0, 1.0);
        CGeometrySurface& s = doc.m_surfaces.m_array.at(0);
        for (int i = 0; i < 4; ++i)
            s.m_edges[i] = {c.edges[i][0], c.edges[i][1]};

        std::istringstream in(DataOf(doc));
        int surfaces = 0, zero = 0, count = 0, nodes = 0;
        ASSERT_TRUE(in >> surfaces >> zero >> count >> zero);
        ASSERT_EQ(surfaces, 1);
        std::vector<int> list(static_cast<std::size_t>(count));
        for (int& node : list)
            in >> node;
        in >> nodes >> zero;
        std::vector<std::pair<double, double>> xy(static_cast<std::size_t>(nodes));
        for (auto& [x, y] : xy)
            in >> x >> y;
        ASSERT_TRUE(in);
        double walked = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& [x0, y0] = xy.at(static_cast<std::size_t>(list[i] - 1));
            const auto& [x1, y1] = xy.at(static_cast<std::size_t>(list[(i + 1) % list.size()] - 1));
            walked += std::hypot(x1 - x0, y1 - y0);
        }
        EXPECT_EQ(count, 9);
        EXPECT_NEAR(walked, 4.0, 1e-3);
    }
}

TEST(MesherData, BoundaryCountsBreakAfterTheEleventhSurface) {
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Square(doc);
    for (int id = 2; id <= 12; ++id) {
        CGeometrySurface s = doc.m_surfaces.GetAt(0);
        s.m_nId = id;
        doc.m_surfaces.Add(s);
    }
    std::istringstream in(DataOf(doc));
    std::vector<std::string> lines(4);
    for (std::string& line : lines)
        std::getline(in, line);
    EXPECT_EQ(lines[0], "   12    0");
    std::string eleven;
    for (int i = 0; i < 11; ++i)
        eleven += "    8";
    EXPECT_EQ(lines[1], eleven);
    EXPECT_EQ(lines[2], "    8");
    EXPECT_EQ(lines[3], "    0");
}

// Each line kind on points off the origin with x and y different, so that a node
// taking a coordinate from the wrong axis or the wrong point lands elsewhere.
TEST(MesherData, InteriorNodesOfEachLineKindAndNoSurface) {
    const double cx = 3, cy = -7, r = 2;
    struct Case {
        const char* name;
        bool arc;
        double x[3], y[3];
    };
    const double a[3] = {std::numbers::pi / 8, std::numbers::pi / 4, 3 * std::numbers::pi / 8};
    const Case cases[] = {
        {"straight", false, {cx + 1.5, cx + 1.0, cx + 0.5}, {cy + 0.5, cy + 1.0, cy + 1.5}},
        {"arc", true,
         {cx + r * std::cos(a[0]), cx + r * std::cos(a[1]), cx + r * std::cos(a[2])},
         {cy + r * std::sin(a[0]), cy + r * std::sin(a[1]), cy + r * std::sin(a[2])}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        doc.m_points.Add(CGeometryPoint(cx, cy, 0, 1));
        doc.m_points.Add(CGeometryPoint(cx + r, cy, 0, 2));
        doc.m_points.Add(CGeometryPoint(cx, cy + r, 0, 3));
        doc.m_points.m_nNextId = 4;
        CGeometryLine l = c.arc ? CGeometryLine(2, 3, 1, doc.m_points) : CGeometryLine(2, 3);
        l.m_nId = 1;
        l.m_nDivisions = 4;
        doc.m_lines.Add(l);
        std::istringstream in(DataOf(doc));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[0], "    0    0");
        EXPECT_EQ(lines[1], "    0");
        EXPECT_EQ(lines[2], "    6    0");
        const double px[3] = {cx, cx + r, cx}, py[3] = {cy, cy, cy + r};
        for (int i = 0; i < 6; ++i) {
            double x = 0, y = 0;
            ASSERT_EQ(std::sscanf(lines[static_cast<std::size_t>(3 + i)].c_str(), "%lf %lf", &x, &y), 2);
            const bool point = i < 3;
            EXPECT_NEAR(x, point ? px[i] : c.x[i - 3], 1e-4) << "node " << i + 1;
            EXPECT_NEAR(y, point ? py[i] : c.y[i - 3], 1e-4) << "node " << i + 1;
        }
        EXPECT_EQ(lines[9], "  12"); // 6 x 6 / 3, without a line end
    }
}

// A line's nodes crowd at the end its concentration names, whichever way the line runs; a
// uniform line ignores the side. Ratio 3 over 4 divisions: intervals 1, 3, 9, 27 fortieths.
TEST(MesherData, LineNodesCrowdAtTheConcentrationSide) {
    struct Case {
        const char* name;
        int from, to, progression, concentration;
        double x[3];
    };
    const Case cases[] = {
        {"at the start", 1, 2, 1, 0, {0.025, 0.1, 0.325}},
        {"at the end", 1, 2, 1, 1, {0.675, 0.9, 0.975}},
        {"at the start of a line run backwards", 2, 1, 1, 0, {0.975, 0.9, 0.675}},
        {"at the end of a line run backwards", 2, 1, 1, 1, {0.325, 0.1, 0.025}},
        {"uniform", 1, 2, 0, 1, {0.25, 0.5, 0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::RecordingPlatform rec;
        CTOLVDoc doc;
        doc.m_points.Add(CGeometryPoint(0, 0, 0, 1));
        doc.m_points.Add(CGeometryPoint(1, 0, 0, 2));
        doc.m_points.m_nNextId = 3;
        CGeometryLine l(c.from, c.to);
        l.m_nId = 1;
        l.SetMeshDensity(4, c.progression, c.concentration, 3.0);
        ASSERT_TRUE(doc.m_lines.Add(l));
        std::istringstream in(DataOf(doc));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        ASSERT_EQ(lines.size(), 9u);
        EXPECT_EQ(lines[2], "    5    0");
        for (int i = 0; i < 3; ++i) {
            double x = -1, y = -1;
            ASSERT_EQ(std::sscanf(lines[static_cast<std::size_t>(5 + i)].c_str(), "%lf %lf", &x, &y), 2);
            EXPECT_NEAR(x, c.x[i], 1e-4) << "node " << i + 1;
            EXPECT_NEAR(y, 0.0, 1e-9);
        }
    }
}

TEST(MesherRun, StandInMesherMeshesTheModel) {
    ScratchDir dir;
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Square(doc);
    fs::create_directories(dir / "run");
    fs::copy_file(FakeMesher(), dir / "run" / "tri.exe");
    ChangeDir cd(dir.path());
    ASSERT_EQ(doc.RunInternalMesher(), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_GT(rec.pumpCount, 0); // the window was kept painted while it ran
    EXPECT_EQ(doc.m_pMesh->m_nodeCount, 8);
    EXPECT_EQ(doc.m_pMesh->TotalElementCount(), 6);
    EXPECT_EQ(ReadFileBytes(dir / "run" / "data.txt"), ReadFileBytes(fs::path(TOLV_FIXTURES) / "modeller" / "square_data.txt"));
}

TEST(MesherRun, FailuresAreReported) {
    ScratchDir dir;
    platform::RecordingPlatform rec;
    CTOLVDoc doc;
    Square(doc);
    ChangeDir cd(dir.path());
    // No "run" folder: the data file cannot be written, and nothing starts.
    EXPECT_EQ(doc.RunInternalMesher(), 0);
    EXPECT_EQ(rec.LastText(), "Couldn't write the mesher data file 'run/data.txt'");
    // No mesher: the data file stays written.
    fs::create_directories(dir / "run");
    EXPECT_EQ(doc.RunInternalMesher(), 0);
    EXPECT_EQ(rec.LastText().rfind("Mesher not found\n", 0), 0u) << rec.LastText();
    EXPECT_TRUE(fs::exists(dir / "run" / "data.txt"));
    // No mesh left behind by the mesher: the mesh stays as it was.
    EXPECT_FALSE(doc.LoadMesherResult("run/mesh.msh"));
    EXPECT_EQ(rec.LastText(), "Couldn't open input file");
    EXPECT_EQ(doc.m_pMesh->m_nodeCount, 0);
    // A curve end that names no point is refused before anything is written.
    fs::remove(dir / "run" / "data.txt");
    doc.m_lines.m_array[2].m_nTo = 99;
    EXPECT_EQ(doc.RunInternalMesher(), 0);
    EXPECT_EQ(rec.LastText(), "Line 3 ends at point 99, which the model does not have.");
    EXPECT_FALSE(fs::exists(dir / "run" / "data.txt"));
}
