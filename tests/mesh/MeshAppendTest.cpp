#include <gtest/gtest.h>

#include "ChunkedLoads.h"
#include "MeshFiles.h"
#include "platform/RecordingPlatform.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace mesh;
using namespace meshfiles;

namespace {

// One tetrahedron and one triangle over four nodes (ids first..first+3, element ids elem and
// elem+1) at height z, in the layout of a format.
using FileText = std::function<std::string(int first, int elem, double z)>;

std::string Printf(const char* format, auto... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

std::string Nastran(int n, int e, double z) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += Printf("GRID,%d,,%g,%g,%g\n", n + i, double(i == 1), double(i == 2), z + (i == 3));
    return s + Printf("CTETRA,%d,7,%d,%d,%d,%d\n", e, n, n + 1, n + 2, n + 3) +
           Printf("CTRIA3,%d,8,%d,%d,%d\n", e + 1, n, n + 1, n + 2);
}

std::string Ideas(int n, int e, double z) {
    std::string s = "    -1\n  2411\n";
    for (int i = 0; i < 4; ++i)
        s += Printf("%10d%10d%10d%10d\n%25.16E%25.16E%25.16E\n", n + i, 1, 1, 11, double(i == 1), double(i == 2),
                    z + (i == 3));
    s += "    -1\n    -1\n  2412\n";
    s += Printf("%10d%10d%10d%10d%10d%10d\n%10d%10d%10d%10d\n", e, 111, 1, 7, 7, 4, n, n + 1, n + 2, n + 3);
    s += Printf("%10d%10d%10d%10d%10d%10d\n%10d%10d%10d\n", e + 1, 91, 1, 8, 7, 3, n, n + 1, n + 2);
    return s + "    -1\n";
}

std::string Vinta(int n, int e, double z) {
    std::string s(76, ' ');
    s += "EX8D\n" + Printf("%8d%8d\n", 4, 2);
    for (int i = 0; i < 4; ++i)
        s += Printf("%8d%24.4f%24.4f%24.4f\n", n + i, double(i == 1), double(i == 2), z + (i == 3));
    return s + Printf("%8d%8d%8d\n%8d%8d%8d%8d\n", e, 3040, 7, n, n + 1, n + 2, n + 3) +
           Printf("%8d%8d%8d\n%8d%8d%8d\n", e + 1, 2030, 8, n, n + 1, n + 2);
}

std::string Femap(int n, int e, double z) {
    std::string s = "   -1\n   100\n<NULL>\n8.3,\n   -1\n   -1\n   403\n";
    for (int i = 0; i < 4; ++i)
        s += Printf("%d,0,0,1,46,0,0,0,0,0,0,%g,%g,%g,0,\n", n + i, double(i == 1), double(i == 2), z + (i == 3));
    return s + "   -1\n   -1\n   404\n" + FemapElement(e, 7, 6, {n, n + 1, n + 2, 0, n + 3}) +
           FemapElement(e + 1, 8, 2, {n, n + 1, n + 2}) + "   -1\n";
}

std::string Nubra(int n, int e, double z, const char* sep) {
    std::string s = std::string("GRID") + (*sep == ',' ? ",\n" : "\n");
    for (int i = 0; i < 4; ++i)
        s += Printf("%d%s%g%s%g%s%g\n", n + i, sep, double(i == 1), sep, double(i == 2), sep, z + (i == 3));
    s += std::string("-1\nCONC") + (*sep == ',' ? ",\n" : "\n");
    s += Printf("%d%s304%s7%s%d%s%d%s%d%s%d\n", e, sep, sep, sep, n, sep, n + 1, sep, n + 2, sep, n + 3);
    s += Printf("%d%s203%s8%s%d%s%d%s%d\n", e + 1, sep, sep, sep, n, sep, n + 1, sep, n + 2);
    return s + "-1\n";
}

// The node positions an element names, sorted (readers may reorder a kind's nodes).
std::vector<int> Positions(const CMeshElement& e) {
    std::vector<int> p(e.m_pNodeList.begin(), e.m_pNodeList.end());
    std::sort(p.begin(), p.end());
    return p;
}

} // namespace

// A mesh added to a held one keeps to its own nodes, whether the format's ids are shifted past
// the held ones (the second file may then reuse them) or continue them: every element of each
// file names that file's nodes, line by line and chunked alike.
TEST(MeshAppend, EveryFormatLinksTheAddedElementsToTheAddedNodes) {
    struct Case {
        const char* name;
        int format;
        bool shifts; // the second file numbers from 1 again
        FileText text;
    };
    const Case cases[] = {
        {"NASTRAN", MFF_NASTRAN, true, Nastran},
        {"IDEAS", MFF_IDEAS, true, Ideas},
        {"VINTA", MFF_VINTA, true, Vinta},
        {"FEMAP", MFF_FEMAP, false, Femap},
        {"NUBRA", MFF_NUBRA, false, [](int n, int e, double z) { return Nubra(n, e, z, " "); }},
        {"NUBRA comma", MFF_NUBRA_CSV, false, [](int n, int e, double z) { return Nubra(n, e, z, ","); }},
    };
    for (const Case& c : cases)
        for (bool fast : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fast ? ", chunked" : ", line by line"));
            meshtest::SmallChunks chunks(fast);
            platform::RecordingPlatform rec;
            CMeshData m;
            ASSERT_EQ(Load(m, c.format, WriteText("append_first", c.text(1, 1, 0.0))), 1) << rec.LastText();
            const std::string second = c.shifts ? c.text(1, 1, 9.0) : c.text(5, 3, 9.0);
            ASSERT_EQ(Load(m, c.format, WriteText("append_second", second), false, true), 1) << rec.LastText();
            ASSERT_EQ(m.m_nodeCount, 8);
            // both files took the chunked road where the format has one (NASTRAN reads its own ranges)
            EXPECT_EQ(parsers::ChunkedTextSettings().fastLoads, fast && c.format != MFF_NASTRAN ? 2 : 0);
            ASSERT_EQ(m.m_pVolumes.size(), 2u);
            ASSERT_EQ(m.m_pSurfaces.size(), 2u);
            for (int k = 0; k < 2; ++k) {
                SCOPED_TRACE(k == 0 ? "first file" : "second file");
                const std::vector<int> tet = Positions(m.m_pVolumes[static_cast<std::size_t>(k)]);
                const std::vector<int> tri = Positions(m.m_pSurfaces[static_cast<std::size_t>(k)]);
                EXPECT_EQ(tet, (std::vector<int>{4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3}));
                EXPECT_EQ(tri, (std::vector<int>{4 * k, 4 * k + 1, 4 * k + 2}));
                // the positions after the held nodes hold the added file's coordinates
                for (int p : tri)
                    EXPECT_EQ(m.m_pNodes[static_cast<std::size_t>(p)].m_z > m.m_pNodes[3].m_z, k == 1);
                // element ids go on after the held elements (not after the held nodes: each file has
                // more nodes than elements), each naming its own record
                for (int j = 0; j < 2; ++j) {
                    const int id = 2 * k + j + 1;
                    const auto at = static_cast<std::size_t>(id - 1);
                    SCOPED_TRACE("element id " + std::to_string(id));
                    EXPECT_EQ(m.ElemSeqById(id), 2 * k + j);
                    ASSERT_LT(at, m.m_pElemPosById.size());
                    EXPECT_EQ(m.m_pElemPosById[at], k);
                    EXPECT_EQ(m.m_pElemKindById[at] == MEK_SURFACE, j == 1);
                }
            }
            EXPECT_EQ(m.m_maxElementId, 4);
        }
}
