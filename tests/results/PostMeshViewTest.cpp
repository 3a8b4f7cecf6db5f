/*
 * A mesh file is read first, its numbering and properties are attached to the result store, and
 * only then are results read, because values are placed through the mesh's id tables.
 */
#include <gtest/gtest.h>

#include "PostMeshFixture.h"
#include "mesh/MeshData.h"
#include "mesh/NUBRAMeshReader.h"
#include "platform/RecordingPlatform.h"
#include "results/NUBRAPostReader.h"
#include "results/PostMeshView.h"

using postProcessor::CPostData;

// The post readers meet a mesh read by the mesh reader: values land by the mesh's own id
// tables and the material ranges follow its property list.
TEST(PostMeshView, ResultsOfAMeshFromFileByIdAndMaterial) {
    platform::RecordingPlatform rec;
    mesh::CMeshData mesh;
    {
        UniqueFile f = OpenRead(ResultFixture("post_mesh.nbl"));
        ASSERT_TRUE(f);
        parsers::CNUBRAMeshReader reader;
        ASSERT_EQ(reader.LoadMesh(mesh, f.get(), nullptr, 0), 1) << rec.LastText();
    }
    CPostData data;
    postProcessor::SetPostMeshFromMesh(data, mesh);
    EXPECT_EQ(data.Mesh().m_nodeCount, 5);
    EXPECT_EQ(data.Mesh().m_elementCount, 3);
    EXPECT_EQ(data.Mesh().m_maxNodeId, 6);
    {
        UniqueFile f = OpenRead(ResultFixture("Magnetic.nbl"));
        parsers::CNUBRAPostReader reader;
        ASSERT_EQ(reader.ReadPostData(&data, f.get(), ResultFixture("Magnetic.nbl")), 1) << rec.LastText();
    }
    ASSERT_EQ(data.m_componentCount, 7);
    EXPECT_NEAR(data.GetValue(2, 1, 0), 0.15, 1e-7);
    EXPECT_DOUBLE_EQ(data.GetValue(4, 2, 4), 12.0);
    EXPECT_DOUBLE_EQ(data.GetValue(5, 2, 4), 0.0); // no node 5
    const auto& e1 = data.m_components[0];
    ASSERT_EQ(e1.m_propertyCount, 2);
    EXPECT_EQ(e1.m_propertyRanges[0].m_propertyId, 1);
    EXPECT_EQ(e1.m_propertyRanges[0].m_max, 1.0f);
    EXPECT_EQ(e1.m_propertyRanges[1].m_min, -2.0f);
    // The store sees this change without another SetPostMeshFromMesh call, so the mesh has to
    // outlive its use there. With the second material hidden, the minimum rises from -2 to 1.
    mesh.m_properties[1].m_visible = 0;
    EXPECT_EQ(data.GetVisibleMin(0), 1.0f);
    // After the reset no id can be looked up, so the read that gave 12 before now gives 0.
    data.ResetMesh();
    EXPECT_DOUBLE_EQ(data.GetValue(4, 2, 4), 0.0);
}
