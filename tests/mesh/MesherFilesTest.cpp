// Files written by an outside mesher (tests/fixtures/mesh/gmsh, made by make_fixtures.sh there):
// every form loads whole, with the counts and coordinate sum the mesher reports for the mesh.
#include <gtest/gtest.h>

#include "MeshFiles.h"
#include "platform/RecordingPlatform.h"

using namespace mesh;
using namespace meshfiles;

namespace {

struct Reference {
    const char* name;
    int nodes;
    int volumes;
    double coordinateSum;
    int code; // what the volume elements are stored as
};

// From the mesher's own output of the same meshes.
const Reference kMeshes[] = {
    {"tet1", 51, 111, 113.65289658651737, 304},   {"tet2", 261, 111, 581.1417479215332, 304},
    {"hex1", 18, 4, 36.00000000000451, 308},      {"hex2", 75, 4, 150.00000000001242, 308},
    {"hexs", 51, 4, 102.00000000001079, 308},     {"prism1", 24, 14, 22.80000000000271, 306},
    {"prism2", 110, 14, 103.00000000001035, 306},
};

void Check(const Reference& r, int format, const std::string& file, int code, double tolerance) {
    SCOPED_TRACE(file);
    platform::RecordingPlatform rec;
    CMeshData m;
    ASSERT_EQ(Load(m, format, kFixtures / "gmsh" / file), 1) << rec.LastText();
    EXPECT_TRUE(rec.messages.empty()) << rec.LastText();
    EXPECT_EQ(m.m_nodeCount, r.nodes);
    EXPECT_EQ(m.m_volumeCount, r.volumes);
    EXPECT_NEAR(CoordinateSum(m), r.coordinateSum, tolerance);
    for (const auto& e : m.m_pVolumes)
        ASSERT_EQ(e.m_type, code);
    // the volume property is where the mesher put it: its volume entity 1
    ASSERT_FALSE(m.m_properties.empty());
    EXPECT_EQ(m.m_properties[0].m_propId, 1);
    EXPECT_EQ(m.ElemSeqById(m.m_maxElementId), m.TotalElementCount() - 1);

    CMeshData extracted;
    ASSERT_EQ(Load(extracted, format, kFixtures / "gmsh" / file, true), 1) << rec.LastText();
    EXPECT_GT(extracted.m_freeSurfaceCount, 0);
    EXPECT_NEAR(extracted.m_maxX, r.name[0] == 'h' ? 2.0 : 1.0, 1e-5);
}

} // namespace

TEST(MesherFiles, UniversalFilesLoadWhole) {
    for (const Reference& r : kMeshes) {
        // second-order tetrahedra keep their ten nodes; the other higher-order solids their corners
        const int code = std::string(r.name) == "tet2" ? 310 : std::string(r.name) == "hexs" ? 320 : r.code;
        Check(r, MFF_IDEAS, std::string(r.name) + ".unv", code, 1e-4);
    }
}

TEST(MesherFiles, BulkDataFilesLoadWholeInEveryFieldForm) {
    for (const Reference& r : kMeshes)
        for (const char* form : {"_f0", "_f1", "_f2"})
            // small fields hold eight characters: the sum of a few hundred coordinates moves a little
            Check(r, MFF_NASTRAN, std::string(r.name) + form + ".bdf", r.code, 1e-3 * r.nodes);
}
